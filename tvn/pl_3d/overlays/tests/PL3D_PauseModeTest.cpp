// The pause picture over the renderer owner's frame on GL: captured at the
// frame after its start, shown darkened while the world stands still, gone
// after its stop; and its fades and start and stop rules.
#include "PL3D_PauseMode.h"
#include "PL3D_RenderFrameFixture.h"

#include "QR_Render.h"

#include <gtest/gtest.h>

#include <vector>


TEST(PL3D_PauseModeFade, AFadeReachesItsTargetOverItsRemainingTime)
{
	PL3D_PauseMode::Fade fade{1.0f, 1.0f, 0.5f};
	fade.Step(0.25f);
	EXPECT_FLOAT_EQ(fade.myCurrent, 0.875f);
	EXPECT_FLOAT_EQ(fade.myRemaining, 0.75f);
	fade.Step(1.0f);
	EXPECT_FLOAT_EQ(fade.myCurrent, 0.5f);
	EXPECT_FLOAT_EQ(fade.myRemaining, 0.0f);
	PL3D_PauseMode::Fade atOnce{0.0f, 0.0f, 4.0f};
	atOnce.Step(0.01f);
	EXPECT_FLOAT_EQ(atOnce.myCurrent, 4.0f);
}

TEST(PL3D_PauseModeStates, StartAndStopFollowTheActiveState)
{
	bool freeze = false;
	PL3D_PauseMode pause(&freeze);
	EXPECT_FALSE(pause.Stop());
	ASSERT_TRUE(pause.Start(0.5f, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f));
	// A stop before the capture only drops the pending start.
	EXPECT_FALSE(pause.Stop());
	EXPECT_FALSE(pause.IsStartPending());
	ASSERT_TRUE(pause.Start(0.5f, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f));
	pause.PostFrame();
	EXPECT_TRUE(pause.IsActive());
	EXPECT_TRUE(freeze);
	EXPECT_FALSE(pause.Start(0.5f, 1.0f, 4.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_TRUE(pause.Stop());
	pause.PostFrame();
	EXPECT_FALSE(pause.IsActive());
	EXPECT_FALSE(freeze);
}

TEST_F(PL3D_RenderFrameTest, ThePausePictureShowsTheCapturedFrameDarkened)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {768.0f, 160.0f, 600.0f}, 0.0f, 0.7f);
	myRender->UpdateCamera(false);
	PL3D_PauseMode* pause = PL3D_PauseMode::GetInstance();
	ASSERT_NE(pause, nullptr);
	std::vector<u32> frame(640 * 480);
	auto centre = [&]() {
		myRender->Render(true, false);
		EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
		return frame[240 * 640 + 320] & 0xFFFFFFu;
	};
	const u32 world = centre();
	// A white layer over the world when the picture is taken; fade level
	// 0.25 at once, the GUI shown at once.
	myRender->OverlayFadeIn(1, 0x00FFFFFFu, 0.0f, false);
	ASSERT_TRUE(pause->Start(0.25f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
	EXPECT_EQ(centre(), 0xFFFFFFu);
	EXPECT_TRUE(pause->IsActive());
	EXPECT_TRUE(myRender->myWorldPassSuspended);
	myRender->OverlayFadeOut(1, 0.0f);
	for (s32 k = 0; k < 2; ++k)
	{
		const u32 shown = centre();
		for (const s32 shift : {16, 8, 0})
			EXPECT_NEAR(s32((shown >> shift) & 0xFFu), 64, 2) << std::hex << shown;
	}
	// Stopped, the world comes back.
	EXPECT_TRUE(pause->Stop());
	(void)centre();
	EXPECT_FALSE(pause->IsActive());
	EXPECT_FALSE(myRender->myWorldPassSuspended);
	EXPECT_EQ(centre(), world);
}
