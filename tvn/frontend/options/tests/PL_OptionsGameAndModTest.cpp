/*
 * Tests the game options page and the mod page through their widgets. The game page is run with a
 * fake power status, which decides whether its two power boxes can be used, and its changes are
 * read from the live options. The mod page is run over a real mod list holding one stub mod, and
 * its requests are read from the navigator, which receives an event and a mod id. The power hook
 * and the mod list are global, so the fixture clears both after a test.
 */
#include "PL_OptionsTestSupport.h"

#include "PL_OptionsGameHandler.h"

#include "PLCO_ModList.h"
#include "QC_System.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_MultiColumnTextList.h"
#include "QG_Slider.h"
#include "TVNO_Mod.h"

namespace
{
	// Answers in place of the system's power query and returns true, so the page takes the values
	// as a valid reading. The other hook differs in both values and leaves the power boxes usable.
	bool locNoBattery(u8& anACLine, u8& aBatteryFlag)
	{
		anACLine = 1;
		aBatteryFlag = 128;
		return true;
	}
	bool locBattery(u8& anACLine, u8& aBatteryFlag)
	{
		anACLine = 0;
		aBatteryFlag = 1;
		return true;
	}

	// Carries just a name and an id. Activating and deactivating succeed without doing anything,
	// so the mod can be made current with no mod data behind it.
	class locTestMod : public TVNO_Mod
	{
	public:
		locTestMod(const char* aName, u32 anId)
		{
			myName = aName;
			myId = anId;
		}
		bool Activate() override { return true; }
		bool Deactivate() override { return true; }
	};
}

TEST(PL_OptionsGameScale, SliderPositionsAndIconScales)
{
	// Eleven positions cover the scales 0.5 to 1.5 in steps of 0.1, so 1.0 lies at (1.0 - 0.5) *
	// 10 = 5. Positions beyond the ends are clamped: 99 gives 1.5 and -3 gives 0.5.
	EXPECT_EQ(5, PL_OptionsGameHandler::ScaleToSlider(1.0f));
	EXPECT_EQ(0, PL_OptionsGameHandler::ScaleToSlider(0.5f));
	EXPECT_EQ(10, PL_OptionsGameHandler::ScaleToSlider(1.5f));
	EXPECT_FLOAT_EQ(1.5f, PL_OptionsGameHandler::SliderToScale(10));
	EXPECT_FLOAT_EQ(0.5f, PL_OptionsGameHandler::SliderToScale(0));
	EXPECT_FLOAT_EQ(1.5f, PL_OptionsGameHandler::SliderToScale(99));
	EXPECT_FLOAT_EQ(0.5f, PL_OptionsGameHandler::SliderToScale(-3));
}

class PL_OptionsGameTest : public PL_OptionsTest
{
protected:
	void TearDown() override
	{
		// Both outlive a single test, so they are reset here even after tests that never made a
		// mod list.
		QC_SetPowerStatusHook(nullptr);
		PLCO_ModList::Destroy();
		PL_OptionsTest::TearDown();
	}
};

TEST_F(PL_OptionsGameTest, ABoxChangeReachesTheLiveOptionsAndLeavingSavesThem)
{
	// The hook and the live flags must be in place before the screens are made, because the box's
	// state is checked right afterwards with no update in between.
	QC_SetPowerStatusHook(&locBattery);
	myLive.myRotatingMinimapFlag = false;
	myLive.myShowBatteryLevelsFlag = true;
	MakeOptionsScreens("OptionsGame");
	ASSERT_TRUE(IsActive("OptionsGame")) << myLog.Joined();
	EXPECT_EQ(0, State("OptionsGame", "myCheck_ShowBattery"));
	EXPECT_TRUE(Widget<QG_CheckBox>("OptionsGame", "myCheck_ShowBattery")->IsChecked());
	Widget<QG_CheckBox>("OptionsGame", "myCheck_RotatingMinimap")->SetChecked(true);
	Activated("OptionsGame", "myCheck_RotatingMinimap");
	EXPECT_TRUE(myLive.myRotatingMinimapFlag);
	Widget<QG_Slider>("OptionsGame", "mySlider_UnitWorldScaleModifier")->SetValue(10);
	Activated("OptionsGame", "mySlider_UnitWorldScaleModifier");
	EXPECT_FLOAT_EQ(1.5f, myLive.myUnitWorldIconScale);
	// Going to another page is what triggers the save. The check asks for at least one save and
	// leaves the exact number open.
	myScreens->SwitchGui("Menu_Options", "OptionsAudio");
	EXPECT_GE(mySaves, 1);
}

TEST_F(PL_OptionsGameTest, WithoutABatteryThePowerBoxesAreDisabledAndCleared)
{
	QC_SetPowerStatusHook(&locNoBattery);
	// Both options start as true, so the checks below show the page clearing them and not a
	// default that was already false.
	myLive.myShowBatteryLevelsFlag = true;
	myLive.myACOfflineMode = true;
	MakeOptionsScreens("OptionsGame");
	ASSERT_TRUE(IsActive("OptionsGame")) << myLog.Joined();
	for (const char* name : {"myCheck_ShowBattery", "myCheck_Laptop"})
	{
		EXPECT_EQ(1, State("OptionsGame", name)) << name;
		EXPECT_FALSE(Widget<QG_CheckBox>("OptionsGame", name)->IsChecked()) << name;
	}
	// No event was sent: opening the page without a battery is enough to clear the stored options
	// along with the boxes.
	EXPECT_FALSE(myLive.myShowBatteryLevelsFlag);
	EXPECT_FALSE(myLive.myACOfflineMode);
}

TEST_F(PL_OptionsGameTest, TheModPagePostsEachSwitchAndAnActiveModIsNotSwitchedAgain)
{
	ASSERT_TRUE(PLCO_ModList::Create());
	PLCO_ModList* mods = PLCO_ModList::GetInstance();
	ASSERT_TRUE(mods->AddMod(new locTestMod("Harbor Wars", 77)));
	MakeOptionsScreens("Options_SelectMod");
	ASSERT_TRUE(IsActive("Options_SelectMod")) << myLog.Joined();
	QG_MultiColumnTextList* list = Widget<QG_MultiColumnTextList>("Options_SelectMod", "myMultiColumn_ModList");
	ASSERT_NE(nullptr, list);
	ASSERT_EQ(1, list->GetItemCount());
	QG_Handler* page = Handler("Options_SelectMod");
	// Button states follow from Update, not from the selection itself. With no active mod and no
	// selected row both buttons are disabled (1), and selecting a row enables Set Mod on the next
	// update.
	EXPECT_TRUE(page->Update());
	EXPECT_EQ(1, State("Options_SelectMod", "myButton_NoMod"));
	EXPECT_EQ(1, State("Options_SelectMod", "myButton_SetMod"));
	ASSERT_TRUE(list->SetSelectedIndex(0));
	EXPECT_TRUE(page->Update());
	EXPECT_EQ(0, State("Options_SelectMod", "myButton_SetMod"));

	// Set Mod posts the switch; nothing is switched inside the event.
	Activated("Options_SelectMod", "myButton_SetMod");
	EXPECT_EQ(EVENT_SET_ACTIVE_MOD, myNavigator.GetEvent());
	EXPECT_EQ(77u, myNavigator.myNumber);
	EXPECT_EQ(nullptr, mods->GetCurrentMod());

	// Once it is active, Set Mod on it posts nothing; No Mod posts id 0.
	ASSERT_TRUE(mods->SetCurrentMod(77));
	// Overwrites the earlier event, since a leftover switch request would look like a new one in
	// the next check.
	myNavigator.SetEvent(EVENT_OK);
	Activated("Options_SelectMod", "myButton_SetMod");
	EXPECT_EQ(EVENT_OK, myNavigator.GetEvent());
	// An active mod is what enables No Mod, again on the next update.
	EXPECT_TRUE(page->Update());
	EXPECT_EQ(0, State("Options_SelectMod", "myButton_NoMod"));
	Activated("Options_SelectMod", "myButton_NoMod");
	EXPECT_EQ(EVENT_SET_ACTIVE_MOD, myNavigator.GetEvent());
	EXPECT_EQ(0u, myNavigator.myNumber);
}
