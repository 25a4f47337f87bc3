// The reinforcements menu on the demo's "Reinforcements_Menu" GUI in a
// single-player game, over the harbor's rifles priced for the single-player
// role, with the UI handler that holds the order's list; and the UI
// handler's hand-over of that list to the spawner with limited types.
#include "PLP_HudTestSupport.h"

#include "TVNP_ReinforcementHandler.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLCO_DataDirectory.h"
#include "TVNO_RoleManager.h"
#include "TVNP_Root.h"
#include "QG_Button.h"
#include "QG_TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	class TVNP_ReinforcementHandlerTest : public PLP_HudTest
	{
	protected:
		static constexpr u32 ourRightDown = QG_Event::FLAG_BUTTON_DOWN << 1;

		void SetUp() override
		{
			PLP_HudTest::SetUp();
			if (HasFatalFailure())
				return;
			myRifles = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierRifles");
			ASSERT_NE(myRifles, nullptr);
			myRecord = myBuilder->GetMission().GetPlayerTable().GetPlayer(0);
			myRecord->myRoleId = PLCO_UnitType::GetSPRoleHash();
			myRecord->myTeam = myRifles->GetTeam();
			(void)myRifles->SetCostForSPRole(60, REBATE_NORMAL);
			myPlayer = std::make_unique<PLCO_RecordingPlayer>(myBuilder->GetMission().GetPlayerTable(), u8(0), myTeams, -1.0f);
			(void)myPlayer->SetAP(100, 0, 0.0f);
			TVNP_ReinforcementHandler::Setup setup;
			setup.myGuiManager = myManager.get();
			setup.myUnitTypes = myBuilder->GetUnitTypes();
			setup.myPlayer = myPlayer.get();
			myMenu = std::make_unique<TVNP_ReinforcementHandler>(setup);
		}
		void TearDown() override
		{
			myMenu.reset();
			myPlayer.reset();
			PLP_HudTest::TearDown();
		}
		s32 RiflesSlot() const
		{
			for (s32 i = 0; i < TVNP_ReinforcementHandler::ourNumBuySlots; ++i)
				if (myMenu->GetSlotUnitType(i) == myRifles)
					return i;
			return -1;
		}
		std::string BuyButton(s32 aSlot) const { return "myButton_Buy" + std::to_string(aSlot); }

		PLCO_TeamPair myTeams;
		PLCO_UnitType* myRifles = nullptr;
		PLCO_PlayerInfo* myRecord = nullptr;
		std::unique_ptr<PLCO_RecordingPlayer> myPlayer;
		std::unique_ptr<TVNP_ReinforcementHandler> myMenu;
	};
}

// With 100 credits and the rifles at 60, the first click buys one, the
// second nothing, and the slot shows disabled; a right click gives it back;
// a fall of the credits empties the order.
TEST_F(TVNP_ReinforcementHandlerTest, TheSecondClickOnATypeTheCreditsDoNotCoverAddsNothing)
{
	ASSERT_TRUE(Activate("Reinforcements_Menu")) << myLog.Joined();
	ASSERT_TRUE(myMenu->AreWidgetsFound());
	const s32 slot = RiflesSlot();
	ASSERT_GE(slot, 0) << "the rifles are offered";
	ASSERT_TRUE(myMenu->Update());
	EXPECT_EQ(myMenu->GetBuyButton(slot)->GetState(), QG_Widget::STATE_NORMAL);
	const QG_TextLabel* price = dynamic_cast<QG_TextLabel*>(Widget("Reinforcements_Menu", ("myText_AllUnitsPrices" + std::to_string(slot)).c_str()));
	ASSERT_NE(price, nullptr);
	EXPECT_EQ(std::u16string(price->GetText()), u"60");

	EXPECT_TRUE(Send(*myMenu, "Reinforcements_Menu", BuyButton(slot).c_str(), ourLeftDown));
	EXPECT_TRUE(Send(*myMenu, "Reinforcements_Menu", BuyButton(slot).c_str(), ourLeftDown));
	EXPECT_EQ(myHandler->GetReinforcementList(), (std::vector<PLCO_UnitType*>{ myRifles }));
	EXPECT_EQ(myHandler->GetReservedCredits(), 60);
	EXPECT_EQ(myMenu->GetOrder().GetUnitsInOrder(myRifles), 1);
	ASSERT_TRUE(myMenu->Update());
	EXPECT_EQ(myMenu->GetBuyButton(slot)->GetState(), QG_Widget::STATE_DISABLED);
	const QG_TextLabel* count = dynamic_cast<QG_TextLabel*>(Widget("Reinforcements_Menu", "myTextLabel_OrderedUnitCount0"));
	ASSERT_NE(count, nullptr);
	EXPECT_EQ(std::u16string(count->GetText()), u"1");

	// A right click gives it back; the button is enabled again.
	EXPECT_TRUE(Send(*myMenu, "Reinforcements_Menu", BuyButton(slot).c_str(), ourRightDown));
	EXPECT_TRUE(myHandler->GetReinforcementList().empty());
	EXPECT_EQ(myHandler->GetReservedCredits(), 0);
	ASSERT_TRUE(myMenu->Update());
	EXPECT_EQ(myMenu->GetBuyButton(slot)->GetState(), QG_Widget::STATE_NORMAL);

	// The credits fall: the order goes.
	EXPECT_TRUE(Send(*myMenu, "Reinforcements_Menu", BuyButton(slot).c_str(), ourLeftDown));
	(void)myPlayer->SetAP(90, 0, 0.0f);
	ASSERT_TRUE(myMenu->Update());
	EXPECT_TRUE(myHandler->GetReinforcementList().empty());
	EXPECT_EQ(myMenu->GetOrder().GetOrderedTypeCount(), 0);
}

// A buy slot's price shows in its availability kind's colour from the role
// data ("RebateColors", the kinds in order: the demo's gives the first kind
// alone a colour); a kind without one is white.
TEST_F(TVNP_ReinforcementHandlerTest, APriceShowsInItsAvailabilityKindsColour)
{
	ASSERT_TRUE(TVNO_RoleManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	ASSERT_GE(TVNO_RoleManager::GetInstance()->GetRoleColors().Count(), 1);
	const u32 first = TVNO_RoleManager::GetInstance()->GetRoleColors()[0].myColor;
	EXPECT_EQ(first, 0xFFFFC800u);
	const struct
	{
		PLCO_PriceType myKind;
		u32 myColor;
	} cases[] = { { REBATE_UNIQUE, first }, { REBATE_NORMAL, 0xFFFFFFFFu }, { REBATE_PREMIUM, 0xFFFFFFFFu } };
	ASSERT_TRUE(Activate("Reinforcements_Menu")) << myLog.Joined();
	for (const auto& c : cases)
	{
		(void)myRifles->SetCostForSPRole(60, c.myKind);
		myMenu->Refresh();
		ASSERT_TRUE(myMenu->Update());
		const s32 slot = RiflesSlot();
		ASSERT_GE(slot, 0) << "the rifles are offered";
		const QG_TextLabel* price = dynamic_cast<QG_TextLabel*>(Widget("Reinforcements_Menu", ("myText_AllUnitsPrices" + std::to_string(slot)).c_str()));
		ASSERT_NE(price, nullptr);
		EXPECT_EQ(price->GetTextColor(), c.myColor) << s32(c.myKind);
	}
	TVNO_RoleManager::Destroy();
}

// The shortcut keys: slot 10 does nothing, a shifted one gives a unit back;
// a single-player game has no tabs, so the category key does nothing.
TEST_F(TVNP_ReinforcementHandlerTest, TheShortcutKeysBuyAndGiveBackAndASinglePlayerGameHasNoTabs)
{
	ASSERT_TRUE(Activate("Reinforcements_Menu")) << myLog.Joined();
	const s32 slot = RiflesSlot();
	ASSERT_GE(slot, 0);
	myMenu->OnShortcut(TVNP_ReinforcementHandler::ourNumBuySlots, false);
	EXPECT_TRUE(myHandler->GetReinforcementList().empty());
	myMenu->OnShortcut(slot, false);
	EXPECT_EQ(myHandler->GetReinforcementList().size(), 1u);
	myMenu->OnShortcut(slot, true);
	EXPECT_TRUE(myHandler->GetReinforcementList().empty());
	for (s32 i = 0; i < TVNP_ReinforcementHandler::ourNumTabs; ++i)
		EXPECT_EQ(Widget("Reinforcements_Menu", ("myButton_Tab" + std::to_string(i)).c_str())->GetState(), QG_Widget::STATE_HIDDEN);
	const s32 category = myMenu->GetCategory();
	myMenu->OnTab(false);
	EXPECT_EQ(myMenu->GetCategory(), category) << "no tabs in a single-player game";
}

// The faction plate shows the flag of the local player's side from the
// root's team list: team 1's on the first playing team, team 2's otherwise.
TEST_F(TVNP_ReinforcementHandlerTest, TheFactionPlateShowsTheIconOfThePlayersSide)
{
	ASSERT_NE(TVNP_Root::Create(), nullptr) << myLog.Joined();
	const struct
	{
		s32 myTeam;
		const char* myPrefab;
	} cases[] = { { 1, "icon_coastal" }, { 2, "icon_inland" } };
	for (const auto& c : cases)
	{
		ASSERT_GE(QG_Widget::PrefabNameToIndex(c.myPrefab), 0) << c.myPrefab;
		myRecord->myTeam = c.myTeam;
		TVNP_ReinforcementHandler::Setup setup;
		setup.myGuiManager = myManager.get();
		setup.myUnitTypes = myBuilder->GetUnitTypes();
		setup.myPlayer = myPlayer.get();
		// The old menu leaves the manager before the new one registers.
		myMenu.reset();
		myMenu = std::make_unique<TVNP_ReinforcementHandler>(setup);
		ASSERT_TRUE(Activate("Reinforcements_Menu")) << myLog.Joined();
		EXPECT_EQ(Widget("Reinforcements_Menu", "myPlate_Faction")->myPrefab, QG_Widget::PrefabNameToIndex(c.myPrefab)) << c.myTeam;
		(void)myManager->DeactivateAllGuis();
	}
	myMenu.reset();
	TVNP_Root::Destroy();
}

// The menu does not open without its command widgets, and says which.
TEST_F(TVNP_ReinforcementHandlerTest, AMissingCommandWidgetKeepsTheMenuClosed)
{
	RemoveWidget("Reinforcements_Menu", "myButton_Deploy");
	EXPECT_FALSE(Activate("Reinforcements_Menu"));
	EXPECT_TRUE(myLog.Contains("Failed to find widget 'myButton_Deploy'")) << myLog.Joined();
	EXPECT_FALSE(myMenu->AreWidgetsFound());
}

// The hand-over to the spawner with two limited types: the counts are
// checked before anything is sent and lowered only when the game takes the
// payload.
TEST_F(TVNP_ReinforcementHandlerTest, ARefusedPayloadLeavesEveryLimitedCountAsItWas)
{
	PLCO_UnitType* tank = myBuilder->GetUnitTypes()->GetUnitTypeByName("pierTank");
	if (!tank)
		tank = myBuilder->GetUnitTypes()->GetUnitTypeByIndex(1);
	ASSERT_NE(tank, nullptr);
	ASSERT_NE(tank, myRifles);
	for (PLCO_UnitType* type : { myRifles, tank })
		(void)type->SetCostForSPRole(10, REBATE_LIMITED);
	struct Case
	{
		const char* myName;
		s32 myRiflesLeft;
		bool myDropZoneFlag;
		bool myAcceptedFlag;
		bool myResult;
		bool mySentFlag;
		s32 myRiflesAfter;
		s32 myTankAfter;
		const char* myLine;
	};
	const Case cases[] = {
		{ "the game refuses the payload", 2, true, false, false, true, 2, 1, "Failed to set payload" },
		{ "the game takes the payload", 2, true, true, true, true, 0, 0, nullptr },
		{ "two rifles with one left", 1, true, true, false, false, 1, 1, "Trying to purchase invalid limited unit" },
		{ "no drop zone yet", 2, false, true, false, false, 2, 1, nullptr },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myLog.Clear();
		myGame.myCalls.clear();
		myGame.myResult = c.myAcceptedFlag;
		myRifles->SetLimitedPurchasesLeft(c.myRiflesLeft);
		tank->SetLimitedPurchasesLeft(1);
		myHandler->SetHasSetDropZone(c.myDropZoneFlag);
		myHandler->GetReinforcementList() = { myRifles, tank, myRifles };
		myHandler->SetReservedCredits(30);
		EXPECT_EQ(myHandler->ConfigureAndSendSpawnerToLandingZone(), c.myResult);
		const bool sentFlag = std::find(myGame.myCalls.begin(), myGame.myCalls.end(), "SpawnerSetPayload") != myGame.myCalls.end();
		EXPECT_EQ(sentFlag, c.mySentFlag);
		EXPECT_EQ(myRifles->GetLimitedPurchasesLeft(), c.myRiflesAfter);
		EXPECT_EQ(tank->GetLimitedPurchasesLeft(), c.myTankAfter);
		EXPECT_EQ(myHandler->GetReinforcementList().empty(), c.myResult) << "the list stays unless taken";
		EXPECT_EQ(myHandler->GetReservedCredits(), c.myResult ? 0 : 30);
		if (c.myLine)
		{
			EXPECT_TRUE(myLog.Contains(c.myLine)) << myLog.Joined();
		}
	}
}
