// The combat screen's and the order palette's GUIs, each copied without one
// widget the screen needs: the activation names the widget in its line and
// fails, and the GUI does not open.
#include "PLP_HudTestSupport.h"

#include "PLP_CombatGuiHandler.h"
#include "PLP_OrderPaletteHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Each row loads the GUI script into a manager of its own, cuts one widget out, creates the
// screen's handler over that manager and then activates the GUI by its name's hash. The log, the
// selection and the factory are the fixture's and are shared by the rows.
TEST_F(PLP_HudTest, AScreensGuiWithoutARequiredWidgetFailsItsActivation)
{
	struct Case
	{
		const char* myGui;
		const char* myWidget;
	};
	// A row must name a widget the loaded GUI really has: a wrong name stops the whole test at the
	// null check, not just its row.
	const Case cases[] = {
		{ "Combat", "myText_CurrentAP" },
		{ "Combat", "myText_MaxAP" },
		{ "Combat", "myPlate_PenaltyBG" },
		{ "Combat", "myTextLabel_Penalty" },
		{ "Combat", "myButton_TacticalAids" },
		{ "Combat", "myText_TacticalAids" },
		{ "Combat", "myProgress_TacticalAidProgress" },
		{ "Combat", "myPlate_FlagDivider" },
		{ "Combat", "myText_DropShipTime" },
		{ "Combat", "myPlate_DropShip" },
		{ "Combat", "myProgress_DropShipProgress" },
		{ "Combat", "myPlate_ObjectiveArrowArea" },
		{ "Combat", "myPlate_UnitBarArea" },
		{ "Combat", "myButton_Reinforcements" },
		{ "Combat", "myButton_SpectatorChangeTeam" },
		{ "Combat", "myPlate_MegaMapFilterBG" },
		{ "Combat", "myPlate_MegaMapFilterBorder" },
		{ "Combat", "myButton_MegaMapFilterEnable" },
		{ "Combat", "myPlate_MegaMapButtonBG" },
		{ "Combat", "myButton_MegaMap" },
		{ "Combat", "DominationBar" },
		{ "Combat", "MapTime" },
		{ "Combat", "myEEPic" },
		{ "OrderPalette", "myButton_Order1" },
		{ "OrderPalette", "myPlate_Order6" },
		{ "OrderPalette", "myButton_Order11" },
		{ "OrderPalette", "myPlate_UnitAbility" },
		{ "OrderPalette", "myButton_PrevAbility" },
		{ "OrderPalette", "myButton_NextAbility" },
		{ "OrderPalette", "myButton_OffensiveAbility" },
		{ "OrderPalette", "myPlate_OffensiveAbility" },
		{ "OrderPalette", "myPlate_OffensiveAbilityState" },
		{ "OrderPalette", "myText_OffensiveSpecialAbilityCount" },
		{ "OrderPalette", "myButton_DefensiveAbility" },
		{ "OrderPalette", "myPlate_DefensiveAbility" },
		{ "OrderPalette", "myPlate_DefensiveAbilityState" },
		{ "OrderPalette", "myText_DefensiveSpecialAbilityCount" },
		{ "OrderPalette", "myProgressBar_OffensiveRechargableReload" },
		{ "OrderPalette", "myProgressBar_DefensiveRechargableReload" },
		{ "OrderPalette", "myButton_ResuplyInfantrySquad" },
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myWidget);
		// A GUI file of its own for each copy.
		QG_Manager manager(myFactory);
		ASSERT_TRUE(manager.LoadScript("gui/ingameslim.ice", false)) << myLog.Joined();
		QG_Gui* gui = manager.GetGuiById(s32(QC_HashString(test.myGui)));
		ASSERT_NE(gui, nullptr);
		QG_Widget* widget = gui->GetBaseWidget(test.myWidget, true);
		ASSERT_NE(widget, nullptr);
		// The pointer has to leave the child list before the delete, or the list would keep a
		// dangling entry.
		for (s32 i = 0; i < gui->myChildren.Count(); ++i)
			if (gui->myChildren[i] == widget)
				(void)gui->myChildren.RemoveAtIndex(i);
		delete widget;
		// Declared after the manager, so that an early return from a failed assertion also
		// destroys the screen first.
		std::unique_ptr<QG_Handler> screen;
		if (std::string(test.myGui) == "Combat")
		{
			PLP_CombatGuiHandler::Setup setup;
			setup.myGuiManager = &manager;
			setup.mySelection = mySelection.get();
			setup.myData = PlayerData();
			screen.reset(PLP_CombatGuiHandler::Create(setup));
		}
		else
			screen.reset(PLP_OrderPaletteHandler::Create(&manager, mySelection.get(), PlayerData(), nullptr, PlayState(), nullptr));
		// Cleared only now, so that a line from loading, from creation or from an earlier row
		// cannot satisfy the check on the log.
		myLog.Clear();
		// These checks do not abort: a screen that opens after all is reported and the remaining
		// rows still run.
		EXPECT_FALSE(manager.ActivateGui(s32(QC_HashString(test.myGui)), 0));
		// The closing quote is part of the search: a line naming 'myPlate_OffensiveAbilityState'
		// does not count for myPlate_OffensiveAbility.
		EXPECT_TRUE(myLog.Contains("Failed to find widget '" + std::string(test.myWidget) + "'")) << myLog.Joined();
		EXPECT_FALSE(manager.FindActiveGui(s32(QC_HashString(test.myGui))));
		screen.reset();
	}
}
