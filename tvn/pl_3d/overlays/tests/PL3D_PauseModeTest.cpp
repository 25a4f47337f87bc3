// The pause picture's fades and its start and stop rules (the capture, the
// freeze switch and the world's switches).
#include "PL3D_PauseMode.h"

#include <gtest/gtest.h>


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
