// The player view's developer side: the frame's drawing with the overlays
// the debug menu chooses (only with "dev", the menu active or the player
// overlays latch), the developer keys read from the keyboard (the menu
// shown and hidden, its presets, the latch), and the low-end machines'
// overview key.
#include "PLP_PlayerViewTestSupport.h"

#include "FakeInputSource.h"
#include "PL3D_Render.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_Profile.h"
#include "QC_CommandLine.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"
#include "QI_Time.h"
#include "QR_Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
	const char* const locOverlayCalls[] = { "effect debug", "stats overlay", "building debug", "world debug", "fence debug", "prop debug",
		"building debug details", "sound usage overlay", "debug menu" };

	class PLP_PlayerDevelopTest : public PLP_PlayerViewTest
	{
	protected:
		// The DirectInput keys of the developer keys.
		enum : s32
		{
			BACK = 0x0E,
			LSHIFT = 0x2A,
			RSHIFT = 0x36,
			F6 = 0x40,
			F8 = 0x42,
			SUBTRACT = 0x4A,
			ADD = 0x4E,
			RCONTROL = 0x9D,
		};

		void TearDown() override
		{
			PLP_Player::ourCallRecord = nullptr;
			PLP_Player::SetProfile(nullptr);
			// The view goes before the input layer it reads.
			myView.reset();
			if (QI_Input::GetInstance())
				QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			PLP_PlayerViewTest::TearDown();
		}
		// The input layer over mySource's devices (added before), updated once.
		QI_Input* StartInput()
		{
			QI_InputDInput::SetSource(&mySource);
			EXPECT_TRUE(QI_InputDInput::Create(FakeWindow()));
			QI_Input* input = QI_Input::GetInstance();
			if (input)
				input->Update();
			return input;
		}
		// The developer calls of one Render.
		std::vector<std::string> RenderOverlays(PLP_Player& aView)
		{
			std::vector<std::string> calls;
			PLP_Player::ourCallRecord = &calls;
			aView.Render();
			PLP_Player::ourCallRecord = nullptr;
			std::vector<std::string> overlays;
			for (const std::string& call : calls)
			{
				if (std::find(std::begin(locOverlayCalls), std::end(locOverlayCalls), call) != std::end(locOverlayCalls))
					overlays.push_back(call);
			}
			return overlays;
		}

		FakeInputSource mySource;
	};
}

// Without "dev" no overlay is drawn whatever the menu holds; with it,
// "Stats", "Buildings", "World" and "Fences" need the menu active, "Props",
// "More Info" and "3D/2D Sound Usage" draw with the latch too, and the
// effects' line draws whenever it is on. Nothing draws while loading.
TEST_F(PLP_PlayerDevelopTest, TheOverlaysDrawByTheDeveloperSwitchTheMenuAndTheLatch)
{
	const std::vector<std::string> all = { "effect debug", "stats overlay", "building debug", "world debug", "fence debug", "prop debug",
		"building debug details", "sound usage overlay", "debug menu" };
	const struct
	{
		const char* myCase;
		bool myDeveloperFlag;
		bool myActiveFlag;
		bool myLatchFlag;
		std::vector<std::string> myOverlays;
	} cases[] = {
		{ "no dev", false, true, true, {} },
		{ "menu inactive", true, false, false, { "effect debug", "debug menu" } },
		{ "menu active", true, true, false, all },
		{ "latch only", true, false, true, { "effect debug", "prop debug", "building debug details", "sound usage overlay", "debug menu" } },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		myDeveloperFlag = entry.myDeveloperFlag;
		PLP_Player& view = LoadView(false);
		PLP_DebugMenu& menu = view.GetDebugMenu();
		for (s32 i = 0; i < PLP_DebugMenu::ourNumItems; ++i)
			menu.SetValue(i, 1);
		menu.SetActive(entry.myActiveFlag);
		if (entry.myLatchFlag != view.ArePlayerOverlaysLatched())
			PLP_PlayerTestAccess::ToggleOverlaysLatch(view);
		EXPECT_EQ(RenderOverlays(view), std::vector<std::string>{}) << "while loading";
		view.SetLoadingDone();
		EXPECT_EQ(RenderOverlays(view), entry.myOverlays);
	}
}

// The keys of developer mode, frame by frame from the keyboard: Left Shift
// with Backspace shows the menu and flips it active; Left Shift with F6
// applies the unit preset (twice: off again), with F8 the map mode steps;
// without Left Shift nothing; Right Shift with Right Ctrl flips the latch.
// The presets reach the profile.
TEST_F(PLP_PlayerDevelopTest, TheDeveloperKeysOpenTheMenuApplyPresetsAndLatchTheOverlays)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	QI_Input* input = StartInput();
	ASSERT_NE(input, nullptr);
	PLCO_Profile profile(nullptr);
	PLP_Player::SetProfile(&profile);
	myDeveloperFlag = true;
	PLP_Player& view = LoadView(false);
	PLP_DebugMenu& menu = view.GetDebugMenu();
	const auto frame = [&](std::initializer_list<std::pair<s32, bool>> someKeys) {
		for (const auto& [key, downFlag] : someKeys)
			keyboard.PushButton(key, downFlag);
		input->Update();
		EXPECT_TRUE(view.TempInput());
	};

	frame({ { BACK, true }, { BACK, false } });
	EXPECT_FALSE(menu.IsActive());
	frame({ { LSHIFT, true }, { BACK, true } });
	EXPECT_TRUE(menu.IsActive());
	EXPECT_TRUE(menu.IsShown());
	frame({ { BACK, false } });
	frame({ { BACK, true } });
	EXPECT_FALSE(menu.IsActive());

	frame({ { F6, true } });
	EXPECT_TRUE(menu.IsActive());
	EXPECT_FALSE(menu.IsShown());
	EXPECT_EQ(menu.GetValue(17), 1);
	EXPECT_EQ(menu.GetValue(23), 1);
	EXPECT_EQ(profile.GetDebugViewFlags()[17], 1u);
	frame({ { F6, false } });
	frame({ { F6, true }, { F6, false } });
	EXPECT_EQ(menu.GetValue(17), 0);
	EXPECT_EQ(menu.GetValue(23), 0);
	EXPECT_EQ(menu.GetValue(14), 1);
	EXPECT_EQ(menu.GetValue(16), 1);
	EXPECT_EQ(profile.GetDebugViewFlags()[17], 0u);
	frame({ { F8, true }, { F8, false } });
	EXPECT_EQ(menu.GetMapViewMode(), 1);
	frame({ { LSHIFT, false } });
	frame({ { F8, true }, { F8, false } });
	EXPECT_EQ(menu.GetMapViewMode(), 1);

	EXPECT_FALSE(view.ArePlayerOverlaysLatched());
	frame({ { RCONTROL, true }, { RCONTROL, false } });
	EXPECT_FALSE(view.ArePlayerOverlaysLatched());
	frame({ { RSHIFT, true }, { RCONTROL, true } });
	EXPECT_TRUE(view.ArePlayerOverlaysLatched());
	frame({ { RCONTROL, false } });
	frame({ { RCONTROL, true } });
	EXPECT_FALSE(view.ArePlayerOverlaysLatched());

}

// Left Shift with numpad minus held widens the world camera's field of view
// by 15 degrees a second up to 140 degrees, with numpad plus narrows it down
// to 3 degrees, and the projection follows; without Left Shift it stays.
TEST_F(PLP_PlayerDevelopTest, TheFieldOfViewKeysWidenAndNarrowTheCameraWithinItsBounds)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	QI_Input* input = StartInput();
	ASSERT_NE(input, nullptr);
	myDeveloperFlag = true;
	PLP_Player& view = LoadView(false);
	PL3D_Render render;
	QR_Camera& camera = render.GetCamera();
	camera.myFieldOfView = 1.0f;
	camera.UpdateProjection(0.0f);
	const f32 elapsed = QI_Time::ourElapsedTime;
	const f32 degree = 0.017453292f;
	const auto frames = [&](s32 aCount, std::initializer_list<std::pair<s32, bool>> someKeys) {
		for (const auto& [key, downFlag] : someKeys)
			keyboard.PushButton(key, downFlag);
		for (s32 i = 0; i < aCount; ++i)
		{
			input->Update();
			// Frames of one second.
			QI_Time::ourElapsedTime = 1.0f;
			EXPECT_TRUE(view.TempInput());
		}
	};

	frames(1, { { SUBTRACT, true } });
	EXPECT_FLOAT_EQ(camera.myFieldOfView, 1.0f);
	const f32 projection = camera.myRenderProjection.m[0][0];
	frames(1, { { LSHIFT, true } });
	EXPECT_FLOAT_EQ(camera.myFieldOfView, 1.0f + 15.0f * degree);
	EXPECT_LT(camera.myRenderProjection.m[0][0], projection);
	frames(10, {});
	EXPECT_FLOAT_EQ(camera.myFieldOfView, 140.0f * degree);
	frames(12, { { SUBTRACT, false }, { ADD, true } });
	EXPECT_FLOAT_EQ(camera.myFieldOfView, 3.0f * degree);
	frames(1, { { LSHIFT, false } });
	frames(1, { { ADD, false }, { SUBTRACT, true } });
	EXPECT_FLOAT_EQ(camera.myFieldOfView, 3.0f * degree);

	QI_Time::ourElapsedTime = elapsed;
	// The view goes before the renderer it was drawn with.
	myView.reset();
}

// With "dev" the frame hands the cursor's clicks to the open menu: a click
// of the left button on "=Effects=" (the first line, at the panel's top
// left) switches it on once, whatever the frames in between; no GUI drawer
// is needed. Without "dev" the same click does nothing.
TEST_F(PLP_PlayerDevelopTest, TheFrameHandsTheCursorsClicksToTheOpenMenu)
{
	FakeDevice& mouse = mySource.AddMouse();
	QI_Input* input = StartInput();
	ASSERT_NE(input, nullptr);
	for (const bool developerFlag : { true, false })
	{
		SCOPED_TRACE(developerFlag ? "dev" : "no dev");
		myDeveloperFlag = developerFlag;
		PLP_Player& view = LoadView(false);
		view.SetLoadingDone();
		PLP_DebugMenu& menu = view.GetDebugMenu();
		menu.SetActive(true);
		menu.SetShown(true);
		// The program's cursor, read by the bindings' mouse defaults and
		// updated after them as the application's frame does.
		PLCO_ControllerOptions options;
		options.ResetToDefaults();
		options.SetReady(true);
		PLP_Cursor cursor(nullptr, &options, false);
		cursor.SetPosition(0.06f, 0.055f);
		const auto frame = [&](bool aDownFlag) {
			mouse.PushButton(0, aDownFlag);
			input->Update();
			options.Update();
			cursor.Update();
			QI_Time::ourElapsedTime = 0.1f;
			QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.1f;
			EXPECT_EQ(view.Update(true), PLP_Player::PLAYER_OK) << myLog.Joined();
		};
		frame(true);
		frame(true);
		frame(true);
		EXPECT_EQ(menu.GetValue(0), developerFlag ? 1 : 0);
		frame(false);
		frame(true);
		frame(false);
		frame(false);
		EXPECT_EQ(menu.GetValue(0), 0);
		myView.reset();
	}
}

// On a low-end machine ("lowperf") the key 24 ("O") of the first input
// device held shows the whole map from straight above: the renderer's camera
// of that frame looks down on the map's middle from high enough to see it
// all; without the option, or with the key up, the frame's camera stays.
TEST_F(PLP_PlayerDevelopTest, HoldingTheOverviewKeyWithLowperfShowsTheMapFromAbove)
{
	FakeDevice& keyboard = mySource.AddKeyboard();
	QI_Input* input = StartInput();
	ASSERT_NE(input, nullptr);
	PLP_Player& view = LoadView(false);
	view.SetLoadingDone();
	PL3D_Render render;
	QR_Camera& camera = render.GetCamera();
	camera.SetViewport(0, 0, 800, 600, -1.0f);
	const struct
	{
		const char* myOptions;
		bool myKeyDownFlag;
		bool myOverviewFlag;
	} cases[] = {
		{ "tvn -lowperf", false, false },
		{ "tvn", true, false },
		{ "tvn -lowperf", true, true },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(std::string(entry.myOptions) + (entry.myKeyDownFlag ? " key down" : " key up"));
		QC_CommandLine::Destroy();
		ASSERT_TRUE(QC_CommandLine::Parse(entry.myOptions));
		keyboard.PushButton(24, entry.myKeyDownFlag);
		input->Update();
		camera.myFieldOfView = 1.0f;
		camera.myWorldMatrix.m[3][0] = 0.0f;
		(void)view.Update(true);
		const bool overviewFlag = camera.myFieldOfView == 0.31415927f;
		EXPECT_EQ(overviewFlag, entry.myOverviewFlag);
		if (!overviewFlag)
			continue;
		EXPECT_EQ(camera.myWorldMatrix.m[3][0], 768.0f);
		EXPECT_EQ(camera.myWorldMatrix.m[3][2], 768.0f);
		const f32 aspect = camera.myViewportHeight > 0 ? f32(camera.myViewportWidth) / f32(camera.myViewportHeight) : 1.0f;
		EXPECT_NEAR(camera.myWorldMatrix.m[3][1], 768.0f * aspect / std::tan(0.15707964f), 0.5f);
		// Looking straight down.
		EXPECT_NEAR(camera.myWorldMatrix.m[2][1], -1.0f, 1e-5f);
	}
	QC_CommandLine::Destroy();
	myView.reset();
}
