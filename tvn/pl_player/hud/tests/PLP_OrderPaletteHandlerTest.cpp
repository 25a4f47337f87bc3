// The order palette on the demo's "OrderPalette" GUI over the harbor's
// squads: which order buttons a selection enables, what a click on them
// gives, the order mode a mode button enters and a right press on the
// palette leaves, and an activation that misses a widget.
#include "PLP_HudTestSupport.h"

#include "PLCO_RecordingPlayer.h"
#include "PLCO_TeamPair.h"
#include "PLP_CombatGuiHandler.h"
#include "PLP_OrderPaletteHandler.h"
#include "PLP_TangibleUI.h"
#include "PLP_Unit.h"
#include "QG_Button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{
	using States = std::string;

	class PLP_OrderPaletteHandlerTest : public PLP_HudTest
	{
	protected:
		void SetUp() override
		{
			PLP_HudTest::SetUp();
			if (HasFatalFailure())
				return;
			myPalette.reset(PLP_OrderPaletteHandler::Create(myManager.get(), mySelection.get(), PlayerData(), nullptr, PlayState(), nullptr));
		}
		void TearDown() override
		{
			myPalette.reset();
			PLP_HudTest::TearDown();
		}
		// The order buttons from 1 to 11: 'e' enabled, 'p' pressed (and
		// enabled), '-' disabled; a disabled button carries no order and a
		// dimmed plate.
		States Buttons() const
		{
			States states;
			for (s32 i = 0; i < PLP_OrderPaletteHandler::ourOrderCount; ++i)
			{
				const PLP_OrderPaletteHandler::OrderButton& entry = myPalette->GetOrderButton(i);
				const bool enabledFlag = entry.myButton->GetState() == QG_Widget::STATE_NORMAL;
				EXPECT_EQ(entry.myOrder, enabledFlag ? i : PLP_OrderPaletteHandler::ourNoOrder) << i;
				EXPECT_EQ(entry.myPlate->myAlpha, enabledFlag ? 1.0f : PLP_OrderPaletteHandler::ourDimmedAlpha) << i;
				states.push_back(!enabledFlag ? '-' : (entry.myButton->mySelectedFlag ? 'p' : 'e'));
			}
			return states;
		}
		// A selection change as the selection announces it.
		void SelectAndTell(std::initializer_list<s32> someSquads)
		{
			Select(someSquads);
			mySelection->UpdateActiveUnitType();
			ASSERT_TRUE(mySelection->UpdateObservers());
		}

		std::unique_ptr<PLP_OrderPaletteHandler> myPalette;
	};
}

// The buttons a selection enables: the orders every selected type lists;
// one squad of the active type its own; a squad that holds another
// player's unit none; a garrisoned building of the local player only
// unloading and the fire behaviour; nothing selected none.
TEST_F(PLP_OrderPaletteHandlerTest, TheOrderButtonsShowWhatTheSelectionCanDo)
{
	struct Case
	{
		const char* myName;
		std::function<void()> mySelect;
		// Buttons 1 to 11: stop, attack ground, hold fire, move, move
		// backwards, unload, repair, stack, follow, enter transport, enter
		// building.
		States myButtons;
	};
	const Case cases[] = {
		{ "tanks with infantry",
			[this] {
				ASSERT_NE(Squad(1, "breakwaterTank", 100.0f), nullptr);
				ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 3), nullptr);
				SelectAndTell({ 1, 2 });
			},
			"e-ee---ee--" },
		{ "tanks alone",
			[this] {
				ASSERT_NE(Squad(3, "breakwaterTank", 140.0f), nullptr);
				ASSERT_NE(Squad(4, "breakwaterTank", 160.0f), nullptr);
				SelectAndTell({ 3, 4 });
			},
			"eeeee--ee--" },
		{ "one infantry squad",
			[this] {
				ASSERT_NE(Squad(5, "pierRifles", 180.0f, 200.0f, 3), nullptr);
				SelectAndTell({ 5 });
			},
			"e-ee---ee--" },
		{ "a squad holding another player's unit",
			[this] {
				PLP_PredefinedSquad* squad = Squad(6, "pierRifles", 200.0f, 200.0f, 2);
				ASSERT_NE(squad, nullptr);
				myTable->GetUnit(squad->GetMemberId(1))->myOwner = myOther;
				SelectAndTell({ 6 });
			},
			"-----------" },
		{ "a garrisoned building",
			[this] {
				PLP_Building* office = Garrison("harborOffice", 400, 7, true);
				ASSERT_NE(office, nullptr);
				myHandler->GetTangibleUI()->SelectBuilding(office);
				mySelection->GetContext().mySelectedBuildingResidents = [office] {
					return std::vector<u16>(office->GetOccupants().begin(), office->GetOccupants().end());
				};
			},
			"--e--e-----" },
		{ "nothing", [] {}, "-----------" },
	};
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		mySelection->Clear();
		myHandler->GetTangibleUI()->SelectBuilding(nullptr);
		test.mySelect();
		if (HasFatalFailure())
			return;
		ASSERT_TRUE(myPalette->Update());
		EXPECT_EQ(Buttons(), test.myButtons);
	}
}

// The scripts name an order to flash its button: the first button in use
// whose order's name hashes to the key (0 for button 1); an order the
// selection cannot give, or a name of no order, finds none.
TEST_F(PLP_OrderPaletteHandlerTest, AScriptsOrderNameFindsTheButtonInUseWithThatOrder)
{
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	const char* move = "ORDER_MOVE";
	EXPECT_EQ(myPalette->FindOrderButton(QC_HashString(move)), -1) << "nothing selected";
	ASSERT_NE(Squad(1, "breakwaterTank", 100.0f), nullptr);
	SelectAndTell({ 1 });
	ASSERT_TRUE(myPalette->Update());
	ASSERT_EQ(Buttons(), "eeeee--ee--");
	const struct
	{
		const char* myName;
		s32 myButton;
	} cases[] = {
		{ "ORDER_STOP", 0 },
		{ "ORDER_ATTACK_GROUND", 1 },
		{ move, 3 },
		{ "ORDER_MOVE_BACKWARDS", 4 },
		{ "ORDER_FOLLOW", 8 },
		{ "ORDER_UNLOAD", -1 },
		{ "ORDER_ENTER_BUILDING", -1 },
		{ "order_move", -1 },
		{ "", -1 },
	};
	for (const auto& c : cases)
		EXPECT_EQ(myPalette->FindOrderButton(QC_HashString(c.myName)), c.myButton) << c.myName;
	// Every order has its own name, and only the eleven.
	for (s32 order = 0; order < PLP_OrderPaletteHandler::ourOrderCount; ++order)
	{
		ASSERT_NE(PLP_OrderPaletteHandler::GetOrderName(order), nullptr) << order;
		for (s32 other = 0; other < order; ++other)
			EXPECT_STRNE(PLP_OrderPaletteHandler::GetOrderName(order), PLP_OrderPaletteHandler::GetOrderName(other));
	}
	EXPECT_EQ(PLP_OrderPaletteHandler::GetOrderName(PLP_OrderPaletteHandler::ourNoOrder), nullptr);
}

// The current order mode presses its button; the strategic-map-free
// palette dims everything again once the selection empties.
TEST_F(PLP_OrderPaletteHandlerTest, TheCurrentOrderModePressesItsButton)
{
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 3), nullptr);
	SelectAndTell({ 2 });
	myHandler->ForceOrderMode(PLP_UIHandler::ORDER_MOVE);
	ASSERT_TRUE(myPalette->Update());
	EXPECT_EQ(Buttons(), "e-ep---ee--");
	mySelection->Clear();
	ASSERT_TRUE(mySelection->UpdateObservers());
	EXPECT_EQ(Buttons(), "-----------");
}

// Stop gives the selection's stop orders; the quick orders go to the UI
// handler; a disabled button gives nothing.
TEST_F(PLP_OrderPaletteHandlerTest, TheQuickOrderButtonsGiveTheirOrders)
{
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 3), nullptr);
	ASSERT_NE(Squad(4, "pierRifles", 150.0f, 200.0f, 1, myOther), nullptr);
	SelectAndTell({ 2 });
	myGame.Forget();
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myButton_Order1", ourPressed));
	EXPECT_EQ(myGame.myCalls, (std::vector<std::string>{ "StopSquad" }));
	// The hover alone orders nothing.
	myGame.Forget();
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myButton_Order1", QG_Event::FLAG_POINTER_OVER));
	EXPECT_TRUE(myGame.myCalls.empty());
	// Hold fire asks the game for the squad's fire behaviour; the button
	// looks pressed unless every selected unit fires freely (behaviour 0).
	ASSERT_TRUE(myPalette->Update());
	EXPECT_EQ(Buttons()[2], 'e');
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myButton_Order3", ourPressed));
	EXPECT_EQ(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), std::string("SetUnitFireBehaviour")), 3);
	for (u32 m = 0; m < 3; ++m)
		mySquads.GetSquad(2)->GetMemberUnit(m)->myFireBehaviour = 2;
	ASSERT_TRUE(myPalette->Update());
	EXPECT_EQ(Buttons()[2], 'p');
	// Enter transport is not one a rifle lists: no order.
	const size_t callsBefore = myGame.myCalls.size();
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myButton_Order10", ourPressed));
	EXPECT_EQ(myGame.myCalls.size(), callsBefore);
}

// A mode button puts the UI handler into its order mode with the screens'
// input marked; a right press on the palette leaves it and tells the
// selection's observers.
TEST_F(PLP_OrderPaletteHandlerTest, AModeButtonSetsTheOrderModeAndARightPressOnThePaletteCancelsIt)
{
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 3), nullptr);
	SelectAndTell({ 2 });
	PLP_CountingObserver observer;
	mySelection->AddObserver(&observer);
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myButton_Order8", ourPressed));
	EXPECT_EQ(myHandler->GetOrderMode(), PLP_UIHandler::ORDER_STACK);
	EXPECT_TRUE(myHandler->AreGuisInputBlocked());
	EXPECT_TRUE(myPalette->Update());
	EXPECT_EQ(Buttons(), "e-ee---pe--");
	// A left press elsewhere on the palette keeps the mode.
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myPlate_PaletteBG", ourLeftDown));
	EXPECT_EQ(myHandler->GetOrderMode(), PLP_UIHandler::ORDER_STACK);
	const s32 told = observer.myCalls;
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myPlate_PaletteBG", ourRightHeld));
	EXPECT_EQ(myHandler->GetOrderMode(), PLP_UIHandler::ORDER_NONE);
	EXPECT_TRUE(myHandler->IsLeavingOrderMode());
	EXPECT_GT(observer.myCalls, told);
	EXPECT_EQ(Buttons(), "e-ee---ee--");
	mySelection->RemoveObserver(&observer);
}

// Deactivating and activating again keeps the palette the selection's
// observer exactly while it is shown.
TEST_F(PLP_OrderPaletteHandlerTest, ThePaletteObservesTheSelectionWhileShown)
{
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	EXPECT_TRUE(myPalette->IsObserving());
	ASSERT_TRUE(myManager->DeactivateGui(s32(QC_HashString("OrderPalette"))));
	EXPECT_FALSE(myPalette->IsObserving());
	ASSERT_TRUE(Activate("OrderPalette"));
	EXPECT_TRUE(myPalette->IsObserving());
	ASSERT_NE(Squad(2, "pierRifles", 120.0f, 200.0f, 3), nullptr);
	SelectAndTell({ 2 });
	EXPECT_EQ(Buttons(), "e-ee---ee--");
}

// Resupply: offered while a selected infantry squad of the local player is
// short of men and the player's points pay for them; hidden while the
// combat screen hides the reinforcements.
TEST_F(PLP_OrderPaletteHandlerTest, ResupplyIsOfferedForAShortSquadThePointsPayFor)
{
	PLCO_TeamPair teams;
	PLCO_RecordingPlayer player(myBuilder->GetMission().GetPlayerTable(), u8(0), teams, -1.0f);
	myPalette.reset();
	MakeHandler(&player);
	myPalette.reset(PLP_OrderPaletteHandler::Create(myManager.get(), mySelection.get(), PlayerData(), nullptr, PlayState(), &player));
	ASSERT_TRUE(Activate("OrderPalette")) << myLog.Joined();
	PLP_PredefinedSquad* squad = Squad(2, "pierRifles", 120.0f, 200.0f, 2);
	ASSERT_NE(squad, nullptr);
	SelectAndTell({ 2 });
	auto resupply = [this] {
		EXPECT_TRUE(myPalette->Update());
		return myPalette->GetResupplyButton()->GetState();
	};
	// Full: nothing to resupply.
	squad->myInitialMemberCount = 2;
	ASSERT_TRUE(player.SetAP(1000, 0, -1.0f));
	EXPECT_EQ(resupply(), QG_Widget::STATE_DISABLED);
	// One man short (a rifle costs 150 / 3): paid for with 50 points, not
	// with 49.
	squad->myInitialMemberCount = 3;
	EXPECT_EQ(resupply(), QG_Widget::STATE_NORMAL);
	ASSERT_TRUE(player.SetAP(49, 0, -1.0f));
	EXPECT_EQ(resupply(), QG_Widget::STATE_DISABLED);
	ASSERT_TRUE(player.SetAP(50, 0, -1.0f));
	EXPECT_EQ(resupply(), QG_Widget::STATE_NORMAL);
	// Already being resupplied.
	squad->myIsResupplying = 1;
	EXPECT_EQ(resupply(), QG_Widget::STATE_DISABLED);
	squad->myIsResupplying = 0;
	// A click asks the UI handler to resupply the selection.
	myGame.Forget();
	EXPECT_TRUE(Send(*myPalette, "OrderPalette", "myButton_ResuplyInfantrySquad", ourPressed));
	EXPECT_EQ(std::count(myGame.myCalls.begin(), myGame.myCalls.end(), "ResupplySquad"), 1);

	// The combat screen hides the reinforcements: no resupply either.
	PLP_CombatGuiHandler::Setup setup;
	setup.myGuiManager = myManager.get();
	std::unique_ptr<PLP_CombatGuiHandler> combat(PLP_CombatGuiHandler::Create(setup));
	combat->SetCoreSystemState(PLP_CombatGuiHandler::SYSTEM_REINFORCEMENTS, PLP_CombatGuiHandler::SYSTEM_HIDDEN);
	EXPECT_EQ(resupply(), QG_Widget::STATE_HIDDEN);
	myPalette.reset();
}
