// The canvas on the GL back end (headless, llvmpipe): strokes of two colours
// rendered into the canvas texture and the texture drawn over a grey back
// buffer with the dragged arrow on top, read back. The device colours its
// untextured screen pass by the object constant and writes no alpha unless
// told, so this frame holds the strokes' colours and the texture's coverage.
#include "PL3D_RenderFrameFixture.h"

#include "TVNP_ProducerCanvas.h"

#include <vector>

namespace
{
	using TVNP_ProducerCanvasGlTest = PL3D_RenderFrameTest;

	TEST_F(TVNP_ProducerCanvasGlTest, StrokesInTheTextureAndTheArrowShowInTheirColoursOverThePicture)
	{
		QR_Render* renderer = QR_Render::ourRenderer;
		ASSERT_NE(renderer, nullptr);
		TVNP_ProducerCanvas canvas;
		ASSERT_EQ(canvas.GetWidth(), 640);
		// A red stroke across the middle, a blue one crossing it later (on
		// top), a green arrow being dragged above them.
		canvas.AddSegment(0.25f, 0.5f, 0.75f, 0.5f, 0xFFFF0000u, 20.0f);
		canvas.AddSegment(0.5f, 0.4f, 0.5f, 0.6f, 0xFF0000FFu, 10.0f);
		canvas.BeginArrow(0.25f, 0.25f, 0xFF00FF00u, 10.0f);
		canvas.UpdateArrow(0.75f, 0.25f, 0xFF00FF00u, 10.0f);
		ASSERT_TRUE(renderer->BeginDraw(true));
		const s32 screen[4] = {0, 0, 640, 480};
		renderer->Clear(screen, QR_CLEAR_COLOR, 0xFF404040u, 1.0f, 0);
		EXPECT_TRUE(canvas.RenderToTexture()) << myLog.Joined();
		const f32 whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
		canvas.Draw(whole);
		std::vector<u32> pixels(640 * 480);
		ASSERT_TRUE(renderer->ReadBackBuffer(pixels.data(), false));
		renderer->EndDraw(true);
		auto at = [&](s32 anX, s32 aY) { return pixels[size_t(aY) * 640 + size_t(anX)] & 0xFFFFFFu; };
		const struct
		{
			s32 myX, myY;
			u32 myColor;
		} expected[] = {
			{240, 240, 0xFF0000u}, // the red stroke
			{320, 240, 0x0000FFu}, // the blue one where it crosses
			{320, 120, 0x00FF00u}, // the arrow's shaft
			{320, 360, 0x404040u}, // the picture where nothing is drawn
			{100, 240, 0x404040u},
		};
		for (const auto& e : expected)
			EXPECT_EQ(at(e.myX, e.myY), e.myColor) << e.myX << ", " << e.myY << ": " << std::hex << at(e.myX, e.myY);
	}
}
