// The pause picture over the renderer owner's frame on GL: captured at the
// frame after its start, shown darkened while the world stands still, gone
// after its stop; and its fades and start and stop rules.
#include "PL3D_PauseMode.h"
#include "PL3D_RenderFrameFixture.h"

#include "QR_Camera.h"
#include "QR_Render.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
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

// While the picture is shown, the main camera's update gives the camera
// the picture's rectangle; before and after, the whole screen.
TEST_F(PL3D_RenderFrameTest, WhileShownTheMainCameraTakesThePicturesRectangle)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	PL3D_PauseMode* pause = PL3D_PauseMode::GetInstance();
	ASSERT_NE(pause, nullptr);
	const QR_Camera& camera = myRender->GetCamera();
	pause->SetRect(10, 20, 330, 260);
	myRender->UpdateCamera(false);
	EXPECT_EQ(camera.myViewportWidth, 640);
	ASSERT_TRUE(pause->Start(0.25f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
	myRender->Render(true, false);
	ASSERT_TRUE(pause->IsActive());
	myRender->UpdateCamera(false);
	EXPECT_EQ(camera.myViewportX, 10);
	EXPECT_EQ(camera.myViewportY, 20);
	EXPECT_EQ(camera.myViewportWidth, 320);
	EXPECT_EQ(camera.myViewportHeight, 240);
	EXPECT_TRUE(pause->Stop());
	myRender->Render(true, false);
	myRender->UpdateCamera(false);
	EXPECT_EQ(camera.myViewportX, 0);
	EXPECT_EQ(camera.myViewportHeight, 480);
}

TEST(PL3D_PauseModeBlur, LevelsSplitIntoPassesOfGaussianWeights)
{
	const struct
	{
		f32 myLevel;
		std::vector<f32> myAmounts;
	} levels[] = {{0.0f, {}}, {0.4f, {0.4f}}, {1.0f, {1.0f}}, {2.5f, {1.0f, 1.0f, 0.5f}}, {3.0f, {1.0f, 1.0f, 1.0f}}};
	for (const auto& c : levels)
		EXPECT_EQ(PL3D_PauseMode::BlurAmounts(c.myLevel), c.myAmounts) << c.myLevel;
	// 2.718^(-0.5 ((i - 5) / 2x)^2) over their sum (worked out apart).
	const struct
	{
		f32 myAmount;
		std::array<f32, 9> myWeights;
	} weights[] = {
		{0.0f, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
		{0.5f, {0.000134f, 0.004434f, 0.054f, 0.241971f, 0.398923f, 0.241971f, 0.054f, 0.004434f, 0.000134f}},
		{1.0f, {0.027635f, 0.066287f, 0.123832f, 0.180168f, 0.204155f, 0.180168f, 0.123832f, 0.066287f, 0.027635f}},
	};
	for (const auto& c : weights)
	{
		const std::array<f32, 9> got = PL3D_PauseMode::BlurWeights(c.myAmount);
		for (size_t i = 0; i < 9; ++i)
			EXPECT_NEAR(got[i], c.myWeights[i], 2e-6f) << c.myAmount << " tap " << i;
	}
}

TEST_F(PL3D_RenderFrameTest, ThePausePictureIsTheCaptureBlurredByItsLevel)
{
	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	// The skyline across the picture: a sharp edge to soften.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {300.0f, 40.0f, 320.0f}, 0.0f, 0.05f);
	myRender->UpdateCamera(false);
	PL3D_PauseMode* pause = PL3D_PauseMode::GetInstance();
	ASSERT_NE(pause, nullptr);
	std::vector<u32> frame(640 * 480);
	auto draw = [&]() {
		myRender->Render(true, false);
		EXPECT_TRUE(QR_Render::ourRenderer->ReadBackBuffer(frame.data(), false));
		return frame;
	};
	// The sum of the colour steps between vertical neighbours, and the mean.
	auto steps = [](const std::vector<u32>& aPixels) {
		s64 sum = 0;
		for (s32 y = 1; y < 480; ++y)
			for (s32 x = 0; x < 640; ++x)
				for (const s32 shift : {16, 8, 0})
					sum += std::abs(s32((aPixels[size_t(y) * 640 + size_t(x)] >> shift) & 0xFFu)
						- s32((aPixels[size_t(y - 1) * 640 + size_t(x)] >> shift) & 0xFFu));
		return sum;
	};
	auto mean = [](const std::vector<u32>& aPixels, s32 aShift) {
		s64 sum = 0;
		for (const u32 pixel : aPixels)
			sum += s64((pixel >> aShift) & 0xFFu);
		return f64(sum) / f64(aPixels.size());
	};
	const std::vector<u32> world = draw();

	// Level 0: the picture is the capture, row for row.
	ASSERT_TRUE(pause->Start(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
	(void)draw();
	const std::vector<u32> unblurred = draw();
	s32 off = 0;
	for (size_t i = 0; i < world.size(); ++i)
		off += (world[i] & 0xFFFFFFu) != (unblurred[i] & 0xFFFFFFu) ? 1 : 0;
	EXPECT_LE(off, 640 * 480 / 1000);
	EXPECT_TRUE(pause->Stop());
	(void)draw();

	// Level 2.5 at once: the edges soften, the colours stay.
	ASSERT_TRUE(pause->Start(1.0f, 0.0f, 2.5f, 0.0f, 1.0f, 0.0f));
	(void)draw();
	const std::vector<u32> blurred = draw();
	EXPECT_LT(f64(steps(blurred)), 0.6 * f64(steps(world)));
	for (const s32 shift : {16, 8, 0})
		EXPECT_NEAR(mean(blurred, shift), mean(world, shift), 1.0) << shift;
	EXPECT_TRUE(pause->Stop());
	(void)draw();
}
