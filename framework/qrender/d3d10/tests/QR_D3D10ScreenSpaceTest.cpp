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

// FillRect covers its rectangle, and only it, with its colour (colour
// writes as asked: a mask without blue keeps the clear's blue).
TEST_F(QR_D3D10ScreenSpaceTest, FillRectFillsItsRectangleWithItsColour)
{
	struct Case
	{
		u32 myColour;
		s32 myMask;
		u32 myExpected;
	};
	const Case cases[] = {
		{0xff30c050u, 15, 0xff30c050u},
		{0x80e01020u, 15, 0x80e01020u},
		{0xffe01020u, 3, 0xffe010a0u}, // red and green written, blue kept
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.myColour << " mask " << c.myMask);
		ASSERT_TRUE(myRender->BeginScene());
		myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff2060a0u, 1.0f, 0);
		const s32 rect[4] = {16, 8, 40, 20}; // x, y, width, height
		ASSERT_TRUE(myRender->FillRect(rect, c.myColour, c.myMask));
		std::vector<u32> pixels(size_t(theConsoleWidth * theConsoleHeight));
		EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
		myRender->EndScene();
		auto at = [&](s32 aX, s32 aY) { return pixels[size_t(aY * theConsoleWidth + aX)]; };
		// Away from the edges, where the half-pixel offset decides.
		EXPECT_EQ(at(17, 9), c.myExpected);
		EXPECT_EQ(at(54, 26), c.myExpected);
		EXPECT_EQ(at(35, 15), c.myExpected);
		EXPECT_EQ(at(14, 15), 0xff2060a0u);
		EXPECT_EQ(at(57, 15), 0xff2060a0u);
		EXPECT_EQ(at(35, 6), 0xff2060a0u);
		EXPECT_EQ(at(35, 29), 0xff2060a0u);
	}
}

// The device's depth texture is a render target of the screen's size in one
// 32-bit floating-point channel.
TEST_F(QR_D3D10ScreenSpaceTest, DepthTextureIsAFloatTargetOfTheScreenSize)
{
	QR_Texture* depth = myRender->myDepthTexture;
	ASSERT_NE(depth, nullptr);
	EXPECT_EQ(depth->myWidth, theConsoleWidth);
	EXPECT_EQ(depth->myHeight, theConsoleHeight);
	EXPECT_EQ(depth->myRenderTargetParameter, 41);
	EXPECT_NE(depth->myFlags & QR_TEXTURE_RENDER_TARGET, 0u);
}

// Without a window system the renderer has no device window; a second
// Init is refused all the same (error 13), and the device keeps working.
TEST_F(QR_D3D10ScreenSpaceTest, SecondHeadlessInitIsAWindowProblem)
{
	QR_SET_ERROR(0);
	QR_RenderSettings settings = myRender->mySettings;
	EXPECT_FALSE(myRender->Init(settings));
	EXPECT_EQ(QR_Error::GetLastError(), 13);
	QR_SET_ERROR(0);
	ASSERT_TRUE(myRender->BeginScene());
	myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff336699u, 1.0f, 0);
	std::vector<u32> pixels(size_t(theConsoleWidth * theConsoleHeight));
	EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
	myRender->EndScene();
	EXPECT_EQ(pixels[0], 0xff336699u);
}
