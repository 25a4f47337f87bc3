// The player view's developer side: the frame's drawing with the overlays
// the debug menu chooses (only with "dev", the menu active or the player
// overlays latch), and the developer keys read from the keyboard (the menu
// shown and hidden, its presets, the latch).
#include "PLP_PlayerViewTestSupport.h"

#include "FakeInputSource.h"
#include "PLCO_Profile.h"
#include "QI_Input.h"
#include "QI_InputDInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
	const char* const locOverlayCalls[] = { "effect debug", "stats overlay", "building debug", "world debug", "fence debug", "prop debug",
		"building debug details", "sound usage overlay", "debug menu" };

	class PLP_PlayerDevelopTest : public PLP_PlayerViewTest
	{
	protected:
		void TearDown() override
		{
			PLP_Player::ourCallRecord = nullptr;
			PLP_Player::SetProfile(nullptr);
			PLP_PlayerViewTest::TearDown();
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
	enum : s32
	{
		BACK = 0x0E,
		LSHIFT = 0x2A,
		RSHIFT = 0x36,
		F6 = 0x40,
		F8 = 0x42,
		RCONTROL = 0x9D,
	};
	FakeInputSource source;
	FakeDevice& keyboard = source.AddKeyboard();
	QI_InputDInput::SetSource(&source);
	ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
	QI_Input* input = QI_Input::GetInstance();
	input->Update();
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

	myView.reset();
	QI_Input::Destroy();
	QI_InputDInput::SetSource(nullptr);
}
