// Screen overlays: the fades of their records, and a fade in over the
// renderer owner's frame on GL read back at sampled times.
#include "PL3D_Overlays.h"
#include "PL3D_RenderFrameFixture.h"

#include "QI_Time.h"
#include "QR_Render.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	const PL3D_Overlay* Find(const PL3D_Overlays& someOverlays, s32 anId)
	{
		for (const PL3D_Overlay& overlay : someOverlays.myOverlays)
			if (overlay.myId == anId)
				return &overlay;
		return nullptr;
	}
}

TEST(PL3D_Overlays, FadesStepByTheGameTimeAndEndRemoved)
{
	PL3D_Overlays overlays;
	// Over 2 s with steps of 0.5 s: 0.25, 0.5, 0.75, 1, then it stays.
	overlays.FadeIn(7, 0x102030u, 2.0f, true);
	for (const f32 expected : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f})
	{
		overlays.Update(1, 0.5f);
		ASSERT_NE(Find(overlays, 7), nullptr);
		EXPECT_FLOAT_EQ(Find(overlays, 7)->myAlpha, expected);
	}
	// The other layer's update leaves it alone.
	overlays.FadeOut(7, 1.0f);
	overlays.Update(0, 0.5f);
	EXPECT_FLOAT_EQ(Find(overlays, 7)->myAlpha, 1.0f);
	overlays.Update(1, 0.5f);
	EXPECT_FLOAT_EQ(Find(overlays, 7)->myAlpha, 0.5f);
	// A fade in during the fade out goes on from where it is.
	overlays.FadeIn(7, 0x102030u, 2.0f, true);
	overlays.Update(1, 0.5f);
	EXPECT_FLOAT_EQ(Find(overlays, 7)->myAlpha, 0.75f);
	// A fade out of 0 removes it at the next update of its layer.
	overlays.FadeOut(7, 0.0f);
	EXPECT_EQ(Find(overlays, 7)->myState, 0);
	overlays.Update(1, 0.5f);
	EXPECT_EQ(Find(overlays, 7), nullptr);
	// An unknown id changes nothing; a fade in of 0 shows at once.
	overlays.FadeOut(99, 0.0f);
	overlays.FadeIn(8, 0u, 0.0f, false);
	EXPECT_FLOAT_EQ(Find(overlays, 8)->myAlpha, 1.0f);
	EXPECT_EQ(overlays.myOverlays.size(), 1u);
}

TEST_F(PL3D_RenderFrameTest, AFadeInCoversTheFrameByItsAlphaAtEachTime)
{
	// Without a world the frame is cleared to black: a white overlay reads
	// back as its alpha.
	const f32 savedStep = QI_Time::ourElapsedTime.load();
	QI_Time::ourElapsedTime = 0.5f;
	myRender->OverlayFadeIn(3, 0x00FFFFFFu, 2.0f, true);
	std::vector<u32> frame(640 * 480);
	for (const f32 alpha : {0.25f, 0.5f, 0.75f, 1.0f})
	{
		myRender->Render(true, false);
		ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
		for (const u32 pixel : {frame[10 * 640 + 10], frame[240 * 640 + 320], frame[470 * 640 + 630]})
			for (const s32 shift : {16, 8, 0})
				EXPECT_NEAR(s32((pixel >> shift) & 0xFFu), s32(alpha * 255.0f), 2) << "alpha " << alpha;
	}
	// Faded out at once, gone in the next frame.
	myRender->OverlayFadeOut(3, 0.0f);
	myRender->Render(true, false);
	ASSERT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
	EXPECT_EQ(frame[240 * 640 + 320] & 0xFFFFFFu, 0u);
	QI_Time::ourElapsedTime = savedStep;
}
