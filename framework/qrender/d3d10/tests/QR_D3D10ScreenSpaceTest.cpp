// Screen-space drawing on the GL back end: the console window with a
// generated font, read back and written as a BMP into TVN_GOLDEN_FOLDER for
// check_screen_goldens.py, which compares it with its golden PNG. Run alone,
// the test checks what it can see without the golden: the band and the text
// are drawn.
#include "QR_RenderD3D10.h"

#include "QR_D3D10TestDrawing.h"

#include "QR_Console.h"
#include "QR_Error.h"
#include "QR_Font.h"
#include "QR_GlTestContext.h"
#include "QR_RenderFactory.h"
#include "QR_VertexShaderKey.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theConsoleWidth = 128;
	constexpr s32 theConsoleHeight = 64;

	class QR_D3D10ScreenSpaceTest : public QR_GlTestFactoryFixture
	{
	protected:
		void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartFactoryRender(theConsoleWidth, theConsoleHeight)); }
		void TearDown() override { StopFactoryRender(); }

		// Writes the frame for the golden check when a folder is named.
		void SaveForGolden(const char* aName)
		{
			const char* folder = std::getenv("TVN_GOLDEN_FOLDER");
			if (!folder || !folder[0])
				return;
			const std::string path = std::string(folder) + "/" + aName + ".bmp";
			EXPECT_TRUE(myRender->SaveScreenshot(path.c_str(), false, true)) << path;
		}
	};
}

TEST_F(QR_D3D10ScreenSpaceTest, ConsoleWindowDrawsItsBandAndTextWithAGeneratedFont)
{
	for (QR_VertexShaderEntry* entry : myRender->myDefaultShaders)
		EXPECT_NE(entry, nullptr);

	TestTempFolder fonts;
	std::string characters;
	for (char c = '!'; c <= '~'; ++c)
		characters += c;
	TestTempFolder::Write(fonts.File("console.txt"), characters + "\n");
	QR_Console console;
	ASSERT_TRUE(console.SetFont(fonts.File("console").c_str(), "12"));
	console.AddLine("Torvane");
	console.Print("%cecho 42", QR_Console::ECHO_MARKER);
	console.SetPromptFormat("> %s");
	for (char c : std::string("go"))
		console.OnChar(c);
	console.SetDisplayMode(QR_CONSOLE_FULL);

	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff2060a0u, 1.0f, 0);
	console.Draw();
	std::vector<u32> pixels(size_t(theConsoleWidth * theConsoleHeight));
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	SaveForGolden("console");
	myRender->EndScene();

	// The band darkens the clear colour; the text puts light pixels on it.
	s32 bandPixels = 0;
	s32 lightPixels = 0;
	for (u32 pixel : pixels)
	{
		const u32 red = (pixel >> 16) & 0xff;
		const u32 blue = pixel & 0xff;
		if (blue < 0x80 && red < 0x20)
			++bandPixels;
		if (red > 0x80)
			++lightPixels;
	}
	EXPECT_GT(bandPixels, theConsoleWidth * theConsoleHeight / 4);
	EXPECT_GT(lightPixels, 20);
}
