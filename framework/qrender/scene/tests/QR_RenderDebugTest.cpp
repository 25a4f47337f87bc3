// The base renderer's debug primitives and screen capture through the
// recording renderer: triangle batches of whole triangles, what a failed lock
// leaves queued, the colours of a triangle's corners, the screenshot and the
// screen image of the buffer read. The screenshot files are also decoded by
// Pillow (check_base_screenshot.py runs the test that writes them).
#include "QR_RecordingRender.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Vector3.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	constexpr s32 CAPTURE_WIDTH = 8;
	constexpr s32 CAPTURE_HEIGHT = 4;

	// The pixel the read gives at (x, y): the pattern check_base_screenshot.py
	// expects.
	u32 CapturePixel(s32 anX, s32 aY)
	{
		const u32 r = u32(anX * 31 + 5) & 0xFF;
		const u32 g = u32(aY * 60 + 10) & 0xFF;
		const u32 b = u32((anX + aY) * 17 + 200) & 0xFF;
		return 0xFF000000u | (r << 16) | (g << 8) | b;
	}

	// A recording renderer whose read writes the pattern, or nothing.
	class QR_CaptureRender : public QR_RecordingRender
	{
	public:
		bool ReadBackBuffer(u32* aDestination, bool aFrontBufferFlag) override
		{
			myLog.Add("ReadBackBuffer %d", aFrontBufferFlag);
			if (myWriteFlag)
			{
				for (s32 y = 0; y < mySettings.myHeight; ++y)
					for (s32 x = 0; x < mySettings.myWidth; ++x)
						aDestination[y * mySettings.myWidth + x] = CapturePixel(x, y);
			}
			return myReadResultFlag;
		}
		bool myWriteFlag = true;
		bool myReadResultFlag = true;
	};

	class QR_RenderDebugTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			QR_Render::ourRenderer = &myRender;
			QR_RenderSettings settings;
			settings.myWidth = CAPTURE_WIDTH;
			settings.myHeight = CAPTURE_HEIGHT;
			ASSERT_TRUE(myRender.Init(settings));
			myRender.myMinTextureSize = 1;
			myRender.myMaxTextureSize = 4096;
			myRender.myMaxTextureAspectRatio = 4096;
			myRender.Calls().clear();
		}
		void TearDown() override { QR_Render::ourRenderer = nullptr; }
		std::vector<std::string> Draws()
		{
			std::vector<std::string> draws;
			for (const std::string& call : myRender.Calls())
			{
				if (call.rfind("LockDynamicVertexBuffer", 0) == 0 || call.rfind("DrawVertexBuffer", 0) == 0)
					draws.push_back(call.substr(0, call.find(' ')) + call.substr(call.rfind(' ')));
			}
			return draws;
		}
		QR_CaptureRender myRender;
	};

	std::string CaptureFolder()
	{
		const char* folder = std::getenv("TVN_SCREENSHOT_FOLDER");
		return folder && *folder ? std::string(folder) : std::string(::testing::TempDir()) + "qr_capture";
	}
}

TEST_F(QR_RenderDebugTest, TrianglesDrawInBatchesOfWholeTrianglesAndLinesInOne)
{
	const QC_Vector3<f32> a(1, 2, 3), b(4, 5, 6), c(7, 8, 9);
	for (s32 i = 0; i < 13333; ++i)
		myRender.AddTriangle(a, b, c, 0xFF00FF00u);
	myRender.AddLine(a, b, 0xFFFF0000u, 0xFF0000FFu);
	myRender.RenderLines(nullptr);
	const std::vector<std::string> expected = {"LockDynamicVertexBuffer 32766", "DrawVertexBuffer vertices=32766",
		"LockDynamicVertexBuffer 7233", "DrawVertexBuffer vertices=7233", "LockDynamicVertexBuffer 2",
		"DrawVertexBuffer vertices=2"};
	EXPECT_EQ(Draws(), expected);
	EXPECT_TRUE(myRender.myTriangleVertices.empty());
	EXPECT_TRUE(myRender.myLineVertices.empty());
	EXPECT_EQ(myRender.myDynamicVertexBuffer->myStride, 16);
	const auto* data = reinterpret_cast<const QR_LineVertex*>(
		static_cast<QR_RecordingVertexBuffer*>(myRender.myDynamicVertexBuffer)->myData.data());
	EXPECT_EQ(data[0].myColor, 0xFFFF0000u);
	EXPECT_EQ(data[1].myX, 4.0f);
	EXPECT_EQ(data[1].myColor, 0xFF0000FFu);

	// A triangle fades from its first corner.
	myRender.AddTriangle(a, b, c, 0xFF00FF00u);
	myRender.RenderLines(nullptr);
	EXPECT_EQ(data[0].myX, 1.0f);
	EXPECT_EQ(data[0].myColor, 0xFF00FF00u);
	EXPECT_EQ(data[1].myZ, 6.0f);
	EXPECT_EQ(data[1].myColor, 0u);
	EXPECT_EQ(data[2].myY, 8.0f);
	EXPECT_EQ(data[2].myColor, 0u);

	// Nothing queued: the states are set, nothing is drawn.
	myRender.Calls().clear();
	myRender.RenderLines(nullptr);
	EXPECT_TRUE(Draws().empty());
	bool statesFlag = false;
	for (const std::string& call : myRender.Calls())
		statesFlag = statesFlag || call.rfind("SetRenderStates -1", 0) == 0;
	EXPECT_TRUE(statesFlag);
}

TEST_F(QR_RenderDebugTest, LinesThatDoNotFitTheBufferStayQueued)
{
	// The recording buffer holds 32,768 vertices of 16 bytes; the lines go in
	// one lock, so more than that fails and waits for the next call.
	const QC_Vector3<f32> a(0, 0, 0), b(1, 0, 0);
	for (s32 i = 0; i < 16385; ++i)
		myRender.AddLine(a, b, 1u, 2u);
	myRender.AddTriangle(a, b, a, 3u);
	myRender.RenderLines(nullptr);
	EXPECT_TRUE(myRender.myTriangleVertices.empty());
	EXPECT_EQ(myRender.myLineVertices.size(), 32770u);
	EXPECT_EQ(myRender.myLineVertices[1].myColor, 2u);
}

TEST_F(QR_RenderDebugTest, TheScreenImageIsTheReadWithZerosWhereTheReadWritesNothing)
{
	QC_Image* image = myRender.GetScreenImage(false);
	ASSERT_NE(image, nullptr);
	ASSERT_EQ(image->myWidth, CAPTURE_WIDTH);
	ASSERT_EQ(image->myHeight, CAPTURE_HEIGHT);
	const u32 pixel = CapturePixel(3, 2);
	const u8* at = image->myData + (2 * CAPTURE_WIDTH + 3) * 4;
	EXPECT_EQ(at[0], u8(pixel >> 24)); // A, R, G, B
	EXPECT_EQ(at[1], u8(pixel >> 16));
	EXPECT_EQ(at[2], u8(pixel >> 8));
	EXPECT_EQ(at[3], u8(pixel));
	QC_Image::Delete(image);

	// The device-less renderers answer a read that writes nothing.
	myRender.myWriteFlag = false;
	image = myRender.GetScreenImage(false);
	ASSERT_NE(image, nullptr);
	const std::vector<u8> zeros(size_t(CAPTURE_WIDTH * CAPTURE_HEIGHT * 4), 0);
	EXPECT_EQ(std::memcmp(image->myData, zeros.data(), zeros.size()), 0);
	QC_Image::Delete(image);

	myRender.myReadResultFlag = false;
	EXPECT_EQ(myRender.GetScreenImage(false), nullptr);
}

TEST_F(QR_RenderDebugTest, ScreenshotsAreSavedWithTheReadPixelsUnlessDirect)
{
	const std::string folder = CaptureFolder();
	std::remove((folder + "/base.direct.tga").c_str());
	ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
	EXPECT_FALSE(myRender.SaveScreenshot((folder + "/base.direct.tga").c_str(), true, false));
	EXPECT_EQ(std::fopen((folder + "/base.direct.tga").c_str(), "rb"), nullptr);

	{
		const char* name = "/base.tga";
		ASSERT_TRUE(myRender.SaveScreenshot((folder + name).c_str(), false, false));
		QC_Image* image = QC_ImageFactory::LoadImage((folder + name).c_str(), 24, -1, -1);
		ASSERT_NE(image, nullptr);
		for (s32 y = 0; y < CAPTURE_HEIGHT; ++y)
			for (s32 x = 0; x < CAPTURE_WIDTH; ++x)
			{
				const u8* at = image->myData + (y * CAPTURE_WIDTH + x) * 3;
				const u32 pixel = CapturePixel(x, y);
				EXPECT_EQ((u32(at[0]) << 16) | (u32(at[1]) << 8) | at[2], pixel & 0xFFFFFF) << x << "," << y;
			}
		QC_Image::Delete(image);
	}
	// No saver for the extension: false, with the reason logged.
	EXPECT_FALSE(myRender.SaveScreenshot((folder + "/base.unknownformat").c_str(), false, false));
}

TEST_F(QR_RenderDebugTest, ARampTextureIs256By4FromTheCallersPixels)
{
	std::vector<u32> ramp(256 * 4);
	for (size_t i = 0; i < ramp.size(); ++i)
		ramp[i] = 0xFF000000u | u32(i);
	QR_Texture* texture = myRender.CreateRampTexture("ramps/grade", ramp.data());
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->myWidth, 256);
	EXPECT_EQ(texture->myHeight, 4);
	ASSERT_NE(texture->myPixels, nullptr);
	EXPECT_EQ(std::memcmp(texture->myPixels, ramp.data(), ramp.size() * 4), 0);
	texture->Release();
}
