// Clears, copies, read-backs and screenshots of the renderer of type 2 on
// llvmpipe. The clear pass draws with a small shader pair of the test's
// own. The screenshots are also decoded by Pillow (check_screenshots.py
// runs ScreenshotsAreWrittenInTheirFormats with TVN_SCREENSHOT_FOLDER set).
// Every GL debug message fails the test (QR_GlTestContext).
#include "QR_D3D10Texture.h"
#include "QR_RenderD3D10.h"

#include "LogCapture.h"
#include "QR_D3D10TestDrawing.h"
#include "QR_D3D10VS_NormalMesh.h"
#include "QR_GlApi.h"
#include "QC_ImageFactory.h"
#include "QR_GlTestContext.h"
#include "QR_ScriptedD3DRender.h"
#include "QR_RenderStates.h"
#include "QR_Texture.h"
#include "QR_VertexElements.h"
#include "QR_VertexShaderKey.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	constexpr s32 theScreenSize = 16;

	// The window system's pointer and gamma calls, logged.
	class ScreenCursorWindows : public QR_ScriptedWindows
	{
	public:
		void* CreateCursor(const u8* aPixels, s32 aWidth, s32 aHeight, s32 aHotX, s32 aHotY) override
		{
			myLog.Add("CreateCursor %dx%d hot %d,%d first %02x%02x%02x%02x", aWidth, aHeight, aHotX, aHotY, aPixels[0],
				aPixels[1], aPixels[2], aPixels[3]);
			return &myCursorByte;
		}
		void FreeCursor(void* aCursor) override { myLog.Add("FreeCursor %s", aCursor == &myCursorByte ? "made" : "?"); }
		void SetCursor(void* aCursor) override { myLog.Add("SetCursor %s", aCursor ? "made" : "none"); }
		void ShowCursor(bool aShowFlag) override { myLog.Add("ShowCursor %d", aShowFlag); }
		bool SetGammaRamp(SDL_Window*, const u16* aRed, const u16* aGreen, const u16* aBlue) override
		{
			myLog.Add("SetGammaRamp %u %u %u %u", aRed[0], aRed[128], aGreen[255], aBlue[64]);
			return true;
		}
		char myCursorByte = 0;
	};

	// A 16 x 16 screen with the clear pass's shaders and a dynamic vertex
	// buffer; the renderer is the global one (QR_Texture talks to it).
	class QR_RenderD3D10ScreenTest : public QR_GlTestRenderFixture
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(PrepareRender(true));
			ASSERT_TRUE(Setup(theScreenSize, theScreenSize));
			// The shared layer's dynamic buffer, of the size it asks for.
			ASSERT_TRUE(myRender->ReserveDynamicVertexBuffer(4096));
			ASSERT_EQ(myRender->myDynamicVertexBuffer->mySize, 4096);
		}
		void TearDown() override { StopRender(); }

		bool Setup(s32 aWidth, s32 aHeight)
		{
			myRender->mySettings.myWidth = aWidth;
			myRender->mySettings.myHeight = aHeight;
			if (!myRender->SetupDevice())
				return false;
			myRender->CreateClearRectShaders();
			return myRender->myClearRectShaders.myPixelShader && myRender->BeginScene();
		}

		std::vector<u32> ReadBack()
		{
			std::vector<u32> pixels(size_t(myRender->mySettings.myWidth * myRender->mySettings.myHeight));
			EXPECT_TRUE(myRender->ReadBackBuffer(pixels.data(), false));
			return pixels;
		}

		QR_Texture* Target(const char* aName, s32 aSize, u32 aFlags = QR_TEXTURE_RENDER_TARGET)
		{
			QR_TexturePicture picture;
			picture.myWidth = aSize;
			picture.myHeight = aSize;
			picture.myParameter = 28;
			return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, aFlags, &picture, -1);
		}

		// A texture's top level as 0xAARRGGBB pixels.
		static std::vector<u32> TexturePixels(QR_Texture* aTexture)
		{
			const QR_D3D10_Texture* data = QR_RenderD3D10::GetTextureData(aTexture);
			std::vector<u32> pixels(size_t(data->myWidth * data->myHeight));
			glGetTextureImage(data->myTexture, 0, GL_BGRA, GL_UNSIGNED_BYTE, GLsizei(pixels.size() * 4), pixels.data());
			return pixels;
		}

		// Four quadrants: red, green / blue, white (top row first).
		void DrawQuadrants()
		{
			const s32 half = theScreenSize / 2;
			const s32 rects[4][4] = {{0, 0, half, half}, {half, 0, theScreenSize, half}, {0, half, half, theScreenSize},
				{half, half, theScreenSize, theScreenSize}};
			for (s32 i = 0; i < 4; ++i)
				myRender->Clear(rects[i], QR_CLEAR_COLOR, theQuadrantColours[i], 1.0f, 0);
		}

		static constexpr u32 theQuadrantColours[4] = {0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0xffffffffu};

	};
}

// Whole-target clears go through GL's clears whatever the masks; a smaller
// rectangle is drawn by the clear pass, which writes the depth value too.
TEST_F(QR_RenderD3D10ScreenTest, ClearsFillTheirRectangleWithColourAndDepth)
{
	struct ClearCase
	{
		s32 myRect[4];
		u32 myColour;
		s32 myInside[2];
		s32 myOutside[2]; // -1: none
		u32 myExpected;
	};
	const ClearCase cases[] = {
		{{0, 0, 16, 16}, 0x80ff0000u, {5, 5}, {-1, -1}, 0x80ff0000u}, // alpha 128: 128/255 kept
		{{0, 0, 15, 15}, 0xff00ff00u, {14, 14}, {15, 15}, 0xff00ff00u},
		{{4, 2, 8, 6}, 0xff0000ffu, {4, 2}, {8, 6}, 0xff0000ffu},
	};
	for (const ClearCase& c : cases)
	{
		myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0xff000000u, 1.0f, 0);
		myRender->Clear(c.myRect, QR_CLEAR_COLOR, c.myColour, 1.0f, 0);
		const std::vector<u32> pixels = ReadBack();
		EXPECT_EQ(pixels[size_t(c.myInside[1] * theScreenSize + c.myInside[0])], c.myExpected) << c.myRect[2];
		if (c.myOutside[0] >= 0)
		{
			EXPECT_EQ(pixels[size_t(c.myOutside[1] * theScreenSize + c.myOutside[0])], 0xff000000u) << c.myRect[2];
		}
	}

	// The pass writes the depth and stencil values inside its rectangle
	// only.
	const s32 rect[4] = {2, 2, 10, 10};
	myRender->Clear(nullptr, QR_CLEAR_DEPTH, 0, 1.0f, 0);
	myRender->Clear(rect, QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0, 0.25f, 7);
	std::vector<f32> depth(theScreenSize * theScreenSize);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, myRender->myBackBufferFramebuffer);
	glReadPixels(0, 0, theScreenSize, theScreenSize, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
	std::vector<u8> stencil(theScreenSize * theScreenSize);
	glPixelStorei(GL_PACK_ALIGNMENT, 1);
	glReadPixels(0, 0, theScreenSize, theScreenSize, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
	EXPECT_NEAR(depth[3 * theScreenSize + 3], 0.25f, 1e-5f);
	EXPECT_NEAR(depth[12 * theScreenSize + 12], 1.0f, 1e-5f);
	EXPECT_EQ(stencil[3 * theScreenSize + 3], 7);
	EXPECT_EQ(stencil[12 * theScreenSize + 12], 0);

	// A clear of the depth alone keeps both stencil values.
	myRender->Clear(nullptr, QR_CLEAR_DEPTH, 0, 0.5f, 0);
	glReadPixels(0, 0, theScreenSize, theScreenSize, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil.data());
	EXPECT_EQ(stencil[3 * theScreenSize + 3], 7);
	EXPECT_EQ(stencil[12 * theScreenSize + 12], 0);
}

// The clear pass measures the rectangle in the bound target's pixels, not
// the screen's: a quarter of an 8 x 8 target is 4 x 4 of its pixels.
TEST_F(QR_RenderD3D10ScreenTest, ClearRectPassUsesTheBoundTargetsSize)
{
	QR_Texture* target = Target("glcleartarget", 8);
	ASSERT_NE(target, nullptr);
	ASSERT_TRUE(myRender->SetRenderTarget(target, false, false));
	myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	const s32 quarter[4] = {0, 0, 4, 4};
	myRender->Clear(quarter, QR_CLEAR_COLOR, 0xffff0000u, 1.0f, 0);
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
	const std::vector<u32> pixels = TexturePixels(target);
	EXPECT_EQ(pixels[3 * 8 + 3], 0xffff0000u);
	EXPECT_EQ(pixels[4 * 8 + 4], 0xff000000u);
	target->Release();
}

// Pre-transformed vertices are pixels of the bound target: the clip
// projection is the reciprocal of a bound target's size, larger than the
// screen or smaller, and of the screen's again once it is unbound.
TEST_F(QR_RenderD3D10ScreenTest, ClipProjectionFollowsTheBoundTargetsSize)
{
	const struct
	{
		const char* myName;
		s32 mySize;
	} targets[] = {{"glcliplarge", 64}, {"glclipsmall", 8}};
	for (const auto& row : targets)
	{
		QR_Texture* target = Target(row.myName, row.mySize);
		ASSERT_NE(target, nullptr) << row.myName;
		const f32* reg = myRender->myShadow.myRegisters[QR_RenderD3D10::FIRST_VERTEX_REGISTER];
		ASSERT_TRUE(myRender->SetRenderTarget(target, false, false));
		QR_D3D10VS_CommitClipProjection(*myRender);
		EXPECT_FLOAT_EQ(reg[0], 1.0f / f32(row.mySize)) << row.myName;
		EXPECT_FLOAT_EQ(reg[1], -1.0f / f32(row.mySize)) << row.myName;
		ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
		QR_D3D10VS_CommitClipProjection(*myRender);
		EXPECT_FLOAT_EQ(reg[0], 1.0f / f32(theScreenSize)) << row.myName;
		EXPECT_FLOAT_EQ(reg[1], -1.0f / f32(theScreenSize)) << row.myName;
		target->Release();
	}
}

// Copies between the screen and textures: the same size is a plain copy,
// another size a stretch; a rectangle of the screen goes to a rectangle of a
// texture; a texture is drawn over a rectangle of the screen.
TEST_F(QR_RenderD3D10ScreenTest, CopiesCarryPixelsBetweenTexturesAndTheScreen)
{
	DrawQuadrants();
	QR_Texture* same = Target("glcopysame", theScreenSize);
	QR_Texture* half = Target("glcopyhalf", theScreenSize / 2);
	ASSERT_TRUE(same && half);
	ASSERT_TRUE(myRender->BackbufferToTexture(same, nullptr));
	EXPECT_EQ(TexturePixels(same), ReadBack());
	ASSERT_TRUE(myRender->BackbufferToTexture(half, nullptr));
	const std::vector<u32> small = TexturePixels(half);
	EXPECT_EQ(small[1 * 8 + 1], theQuadrantColours[0]);
	EXPECT_EQ(small[1 * 8 + 6], theQuadrantColours[1]);
	EXPECT_EQ(small[6 * 8 + 1], theQuadrantColours[2]);
	EXPECT_EQ(small[6 * 8 + 6], theQuadrantColours[3]);

	// The screen's top-left quarter into the texture's top-right quarter,
	// the rest of the texture kept.
	const s32 topLeftQuarter[4] = {0, 0, 8, 8};
	const s32 topRightQuarter[4] = {8, 0, 16, 8};
	ASSERT_TRUE(myRender->BackbufferToTexture(same, topLeftQuarter, topRightQuarter));
	const std::vector<u32> placed = TexturePixels(same);
	EXPECT_EQ(placed[1 * 16 + 1], theQuadrantColours[0]);
	EXPECT_EQ(placed[1 * 16 + 14], theQuadrantColours[0]);
	EXPECT_EQ(placed[14 * 16 + 1], theQuadrantColours[2]);
	EXPECT_EQ(placed[14 * 16 + 14], theQuadrantColours[3]);

	// The half-size texture drawn over the screen's bottom-right quarter.
	myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff000000u, 1.0f, 0);
	const s32 corner[4] = {8, 8, 16, 16};
	ASSERT_TRUE(myRender->TextureToBackbuffer(half, corner));
	std::vector<u32> pixels = ReadBack();
	EXPECT_EQ(pixels[3 * 16 + 3], 0xff000000u);
	EXPECT_EQ(pixels[9 * 16 + 9], theQuadrantColours[0]);
	EXPECT_EQ(pixels[14 * 16 + 14], theQuadrantColours[3]);

	// A part of one texture stretched over another.
	const s32 topLeft[4] = {0, 0, 8, 8};
	ASSERT_TRUE(myRender->TextureToTexture(same, half, topLeft));
	for (u32 pixel : TexturePixels(half))
		ASSERT_EQ(pixel, theQuadrantColours[0]);
	same->Release();
	half->Release();
}

// The 24-bit read-back puts the screen's bottom row first, and reads a
// screen of another size after a reset into a buffer of that size.
TEST_F(QR_RenderD3D10ScreenTest, ReadBackBufferBGRIsBottomUpAndFollowsTheScreensSize)
{
	for (s32 width : {16, 24})
	{
		if (width != theScreenSize)
		{
			myRender->ReleaseDX(false);
			ASSERT_TRUE(Setup(width, theScreenSize));
			ASSERT_TRUE(myRender->ReloadAllVertexBuffers());
		}
		myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff102030u, 1.0f, 0);
		const s32 topRow[4] = {0, 0, width, 1};
		myRender->Clear(topRow, QR_CLEAR_COLOR, 0xffa0b0c0u, 1.0f, 0);
		std::vector<u8> bgr(size_t(width * theScreenSize * 3) + 16, 0xee);
		ASSERT_TRUE(myRender->ReadBackBufferBGR(bgr.data())) << width;
		const size_t last = size_t((theScreenSize - 1) * width * 3);
		EXPECT_EQ(bgr[last + 0], 0xc0) << width; // blue of the top row, written last
		EXPECT_EQ(bgr[last + 1], 0xb0) << width;
		EXPECT_EQ(bgr[last + 2], 0xa0) << width;
		EXPECT_EQ(bgr[0], 0x30) << width;
		EXPECT_EQ(bgr[size_t(width * theScreenSize * 3)], 0xee) << width; // nothing past the end
		EXPECT_EQ(myRender->myReadbackWidth, width);
	}
}

// BMP (the name's extension replaced), JPEG (the name kept) and DDS (the
// name kept, ".dds") files of the four quadrants. Pillow decodes them in
// check_screenshots.py; here the files and the BMP's own pixels are checked.
TEST_F(QR_RenderD3D10ScreenTest, ScreenshotsAreWrittenInTheirFormats)
{
	TestTempFolder temp;
	const char* keep = std::getenv("TVN_SCREENSHOT_FOLDER");
	const std::string folder = (keep && keep[0] ? std::string(keep) : temp.Path()) + "/shots";
	DrawQuadrants();
	ASSERT_TRUE(myRender->SaveScreenshot((folder + "/screen.png").c_str(), false, false));
	ASSERT_TRUE(myRender->SaveScreenshot((folder + "/screen.jpg").c_str(), true, false));
	ASSERT_TRUE(myRender->SaveScreenshot((folder + "/screen.dds").c_str(), true, false));
	EXPECT_FALSE(std::filesystem::exists(folder + "/screen.png"));
	const std::string bmp = TestTempFolder::Read(folder + "/screen.bmp");
	ASSERT_EQ(bmp.size(), 54u + 16u * 16u * 3u);
	// The file's first row is the picture's bottom row: blue, then white.
	EXPECT_EQ(u8(bmp[54]), 0xff);
	EXPECT_EQ(u8(bmp[55]), 0x00);
	EXPECT_EQ(u8(bmp[56]), 0x00);
	const std::string jpeg = TestTempFolder::Read(folder + "/screen.jpg");
	ASSERT_GT(jpeg.size(), 4u);
	EXPECT_EQ(u8(jpeg[0]), 0xff);
	EXPECT_EQ(u8(jpeg[1]), 0xd8);
	EXPECT_EQ(TestTempFolder::Read(folder + "/screen.dds").substr(0, 4), "DDS ");
	LogCapture log;
	EXPECT_FALSE(myRender->SaveScreenshot("/proc/no/such/screen.jpg", true, false));
}

// The gamma ramp: no brightness, contrast or gamma is the identity; the
// offsets move each channel; contrast steepens around the middle.
TEST(QR_RenderD3D10Gamma, RampFollowsBrightnessContrastAndGamma)
{
	struct GammaCase
	{
		f32 myRed, myContrast, myGamma;
		s32 myPoint;
		f32 myExpected; // of the red channel, on 0..1
	};
	const GammaCase cases[] = {
		{0.0f, 0.0f, 0.0f, 0, 0.0f},
		{0.0f, 0.0f, 0.0f, 4, 1.0f},
		{0.0f, 0.0f, 0.0f, 1, 0.25f},
		{0.1f, 0.0f, 0.0f, 2, 0.6f},
		{0.0f, 0.0f, 0.5f, 2, 0.70710677f}, // exponent 2^-1: 0.5^0.5
		{0.0f, 0.5f, 0.0f, 3, (0.75f - 0.5f) * std::tan(1.5f * 0.785398f) + 0.5f},
	};
	for (const GammaCase& c : cases)
	{
		f32 ramp[3 * 5];
		QR_RenderD3D10::ComputeGammaRamp(c.myRed, 0.0f, 0.0f, c.myContrast, c.myGamma, 5, 0.0f, 1.0f, ramp);
		EXPECT_NEAR(ramp[c.myPoint], c.myExpected, 1e-4f) << c.myPoint;
	}
}

// The pointer: the same image is set again only on every 16th call (the
// 1st, 16th and 32nd of 32), made once and kept by name; an image that does
// not load hides the pointer; the display count shows it from 0 up. The
// gamma ramp goes to the device window.
TEST_F(QR_RenderD3D10ScreenTest, CursorIsSetOnEverySixteenthCallOfOneImage)
{
	ASSERT_TRUE(QC_ImageFactory::Create());
	ScreenCursorWindows windows;
	QR_RenderD3D::ourWindows = &windows;
	const std::string image = std::string(TVN_TEXTURE_FIXTURES) + "/padded";
	for (s32 i = 0; i < 32; ++i)
		myRender->SetCursorImage(true, image.c_str(), true);
	myRender->SetCursorImage(true, "no/such/cursor", false);
	EXPECT_EQ(myRender->ShowCursor(false), -1);
	EXPECT_EQ(myRender->ShowCursor(false), -2);
	EXPECT_EQ(myRender->ForceCursorVisibility(true), 0);
	myRender->myWindow = QR_ScriptedWindows::Window(1);
	myRender->SetBrightnessContrastGamma(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
	myRender->myWindow = nullptr;
	myRender->DestroyCursors();
	QR_RenderD3D::ourWindows = nullptr;
	// padded.tga is 5 x 3 texels; the first is (R, G, B) = numpy's first
	// random bytes, alpha 255 (its A, R, G, B bytes are logged).
	const std::vector<std::string>& lines = windows.myLog.myLines;
	ASSERT_EQ(lines.size(), 9u) << ::testing::PrintToString(lines);
	EXPECT_EQ(lines[0].rfind("CreateCursor 5x3 hot 2,1 first ff", 0), 0u) << lines[0];
	EXPECT_EQ(lines[1], "SetCursor made");
	EXPECT_EQ(lines[2], "SetCursor made");
	EXPECT_EQ(lines[3], "SetCursor made");
	EXPECT_EQ(lines[4], "SetCursor none");
	EXPECT_EQ(lines[5], "ShowCursor 0");
	EXPECT_EQ(lines[6], "ShowCursor 1");
	EXPECT_EQ(lines[7], "SetGammaRamp 0 32896 65535 16448"); // the identity ramp
	EXPECT_EQ(lines[8], "FreeCursor made");
}

// A target bound without depth (a colour-only texture) has no depth of its
// own: a whole-target clear of the depth clears the screen's depth, and the
// colour goes into the texture.
TEST_F(QR_RenderD3D10ScreenTest, DepthClearWithAColourOnlyTargetClearsTheScreensDepth)
{
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH | QR_CLEAR_STENCIL, 0xff000000u, 1.0f, 0);
	QR_Texture* target = Target("glcolouronlytarget", 8);
	ASSERT_NE(target, nullptr);
	ASSERT_TRUE(myRender->SetRenderTarget(target, true, false));
	myRender->Clear(nullptr, QR_CLEAR_COLOR | QR_CLEAR_DEPTH, 0xff00ff00u, 0.25f, 0);
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
	EXPECT_EQ(TexturePixels(target)[9], 0xff00ff00u);
	std::vector<f32> depth(theScreenSize * theScreenSize);
	glBindFramebuffer(GL_READ_FRAMEBUFFER, myRender->myBackBufferFramebuffer);
	glReadPixels(0, 0, theScreenSize, theScreenSize, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
	EXPECT_NEAR(depth[0], 0.25f, 1e-5f);
	EXPECT_NEAR(depth[15 * theScreenSize + 15], 0.25f, 1e-5f);
	// The screen's colour is untouched.
	EXPECT_EQ(ReadBack()[0], 0xff000000u);
	target->Release();
}

// The extra depth target is the back buffer's second colour target while it
// is on; it cannot be turned on before one is set, and a texture target is
// bound without it.
TEST_F(QR_RenderD3D10ScreenTest, ExtraDepthTargetIsTheBackBuffersSecondTargetWhileOn)
{
	auto secondTarget = [this]() {
		GLint name = -1;
		glGetNamedFramebufferAttachmentParameteriv(myRender->myBackBufferFramebuffer, GL_COLOR_ATTACHMENT1,
			GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
		return name;
	};
	EXPECT_FALSE(myRender->EnableExtraDepthTarget(true));
	EXPECT_TRUE(myRender->EnableExtraDepthTarget(false));
	QR_Texture* depth = Target("glextradepth", theScreenSize);
	ASSERT_NE(depth, nullptr);
	EXPECT_TRUE(myRender->SetExtraDepthTarget(depth));
	EXPECT_TRUE(myRender->EnableExtraDepthTarget(true));
	EXPECT_EQ(secondTarget(), GLint(QR_RenderD3D10::GetTextureData(depth)->myTexture));

	// Both targets draw: the colour clear reaches only the first.
	myRender->Clear(nullptr, QR_CLEAR_COLOR, 0xff0000ffu, 1.0f, 0);
	EXPECT_EQ(ReadBack()[0], 0xff0000ffu);

	QR_Texture* other = Target("glextradepthother", 8);
	ASSERT_NE(other, nullptr);
	ASSERT_TRUE(myRender->SetRenderTarget(other, false, false));
	GLint drawBuffer = -1;
	glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer);
	EXPECT_EQ(drawBuffer, GLint(GL_NONE));
	ASSERT_TRUE(myRender->SetRenderTarget(nullptr, true, false));
	glGetIntegerv(GL_DRAW_BUFFER1, &drawBuffer);
	EXPECT_EQ(drawBuffer, GLint(GL_COLOR_ATTACHMENT1));

	EXPECT_TRUE(myRender->EnableExtraDepthTarget(false));
	EXPECT_EQ(secondTarget(), 0);
	other->Release();
	depth->Release();

	// The surface of nothing: c0 becomes opaque black at once.
	const f32 grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
	myRender->SetPixelShaderConstants(0, grey, 1);
	myRender->SetNullSurface();
	const f32* c0 = myRender->myShadow.myRegisters[0];
	EXPECT_EQ(std::vector<f32>(c0, c0 + 4), (std::vector<f32>{0.0f, 0.0f, 0.0f, 1.0f}));
}
