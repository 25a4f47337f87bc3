// Click and box selection (with the box drawn over the drag) and the
// right-button orders of the in-world interface over harbor units seen from
// straight above.
#include "PLP_TangibleTestSupport.h"
#include "PL3D_Rep.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectWorld3D.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
	class PLP_TangibleSelectionTest : public PLP_TangibleTest
	{
	protected:
		// Own rifles in squads 10 (two men) and 11, an own tank in squad 12
		// far off, enemy rifles in squad 20 beside squad 10.
		void PlaceUnits()
		{
			ASSERT_NE(Place(1, "pierRifles", 300.0f, 300.0f, 10), nullptr);
			ASSERT_NE(Place(2, "pierRifles", 304.0f, 300.0f, 10), nullptr);
			ASSERT_NE(Place(3, "pierRifles", 320.0f, 310.0f, 11), nullptr);
			ASSERT_NE(Place(4, "breakwaterTank", 700.0f, 700.0f, 12), nullptr);
			ASSERT_NE(Place(5, "pierRifles", 330.0f, 330.0f, 20, false), nullptr);
			ASSERT_NE(Place(6, "pierRifles", 900.0f, 900.0f, 21, false), nullptr);
		}
	};
}

TEST_F(PLP_TangibleSelectionTest, ABoxSelectsExactlyTheOwnSquadsInsideItAndAClickOnNothingEmptiesTheSelection)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	// The box covers squads 10 and 11 and the enemy squad 20, not the tank.
	Drag(280.0f, 280.0f, 350.0f, 350.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 10, 11 }));
	EXPECT_TRUE(mySelection.myOrders.empty());
	EXPECT_FALSE(myUI->GetPointerBusyFlag());
	EXPECT_FALSE(myUI->GetBoxSelectingFlag());
	EXPECT_EQ(myActions, (std::vector<s32>{ PLP_TangibleUI::ACTION_UNIT_SELECTED, PLP_TangibleUI::ACTION_AGENT_SELECTED_MULTIPLE,
							 PLP_TangibleUI::ACTION_GROUP_SELECT }));

	// A click on one man selects his whole squad, replacing the selection.
	Click(0, 320.0f, 310.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 11 }));
	// With the add modifier a click toggles: squad 10 joins, then leaves.
	myHeld = { "STACK_MODIFIER" };
	Click(0, 300.0f, 300.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 11, 10 }));
	Click(0, 304.0f, 300.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 11 }));
	myHeld.clear();
	// A click on empty ground empties it.
	Click(0, 500.0f, 200.0f);
	EXPECT_TRUE(mySelection.mySquads.empty());
}

TEST_F(PLP_TangibleSelectionTest, WhileTheLeftButtonIsHeldTheBoxOnlyFollowsThePointer)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	PointAt(280.0f, 280.0f);
	myPointer.Press(0);
	Step();
	PointAt(350.0f, 350.0f);
	Step();
	EXPECT_TRUE(myUI->GetPointerBusyFlag());
	EXPECT_TRUE(myUI->GetBoxSelectingFlag());
	EXPECT_TRUE(mySelection.mySquads.empty());
	EXPECT_NEAR(myUI->GetDragRect()[2], 350.0f / 1536.0f, 1e-5f);
}

TEST_F(PLP_TangibleSelectionTest, ABoxOverEnemiesAloneAttacksThemWithTheSelectionAndKeepsIt)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	mySelection.mySquads = { 12 };
	Drag(880.0f, 880.0f, 920.0f, 920.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 12 }));
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "attack" }));
	EXPECT_EQ(mySelection.myAttacked, (std::vector<u16>{ 6 }));
	// Without a selection the same box selects nothing and orders nothing.
	mySelection = PLP_RecordingSelection();
	Drag(880.0f, 880.0f, 920.0f, 920.0f);
	EXPECT_TRUE(mySelection.mySquads.empty());
	EXPECT_TRUE(mySelection.myOrders.empty());
}

TEST_F(PLP_TangibleSelectionTest, ARightClickMovesOnTheGroundAndAttacksAnEnemy)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	mySelection.mySquads = { 10 };
	Click(1, 600.0f, 450.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move" }));
	EXPECT_NEAR(mySelection.myMoveAt.x, 600.0f, 0.01f);
	EXPECT_NEAR(mySelection.myMoveAt.z, 450.0f, 0.01f);
	EXPECT_FALSE(mySelection.myPlanFormationFlag);
	EXPECT_FALSE(myUI->IsGroundOrderArmed());

	// Over an enemy the cursor says attack and the click attacks it.
	mySelection.myOrders.clear();
	PointAt(900.0f, 900.0f);
	Step();
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_ATTACK);
	Click(1, 900.0f, 900.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "attack" }));
	EXPECT_EQ(mySelection.myAttacked, (std::vector<u16>{ 6 }));

	// A unit the selection cannot attack is not picked: the click moves
	// there.
	mySelection.myOrders.clear();
	mySelection.myAttackStatus = 3;
	Click(1, 900.0f, 900.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move" }));

	// Without a selection a right click orders nothing.
	mySelection = PLP_RecordingSelection();
	Click(1, 600.0f, 450.0f);
	EXPECT_TRUE(mySelection.myOrders.empty());
}

TEST_F(PLP_TangibleSelectionTest, ALongRightDragLaysTheFormationAlongIt)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	mySelection.mySquads = { 10, 11 };
	PointAt(600.0f, 450.0f);
	myPointer.Press(1);
	Step();
	for (s32 i = 1; i <= 3; ++i)
	{
		PointAt(600.0f + 40.0f * f32(i), 450.0f);
		Step();
	}
	myPointer.Release(1);
	Step();
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move" }));
	EXPECT_TRUE(mySelection.myPlanFormationFlag);
	EXPECT_NEAR(mySelection.myPlanClick.x, 600.0f, 0.01f);
	EXPECT_NEAR(mySelection.myPlanEnd.x, 720.0f, 0.01f);
}

TEST_F(PLP_TangibleSelectionTest, AnOrderAtAPointTheMaskRefusesIsNotSentAndTheGameHearsItOncePerPress)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	// A 2 x 2 mask: only the top left quarter of the map is allowed.
	const u8 pixels[4] = { 1, 0, 0, 0 };
	ASSERT_TRUE(myUI->GetRestrictions().SetMask(pixels, 2, 2));
	myUI->SetOrderMaskEnabled(true);
	mySelection.mySquads = { 10 };
	myActions.clear();
	Click(1, 1000.0f, 1000.0f);
	EXPECT_TRUE(mySelection.myOrders.empty());
	EXPECT_EQ(myActions, (std::vector<s32>{ PLP_TangibleUI::ACTION_ORDER_OUTSIDE_RESTRICTION_MASK }));
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_MOVE_NOT_ALLOWED);
	// Inside the allowed quarter the move goes.
	Click(1, 600.0f, 450.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move" }));
}

TEST_F(PLP_TangibleSelectionTest, TheForceAttackModeAttacksTheUnitOrGroundClickedAndEndsUnlessAttackIsHeld)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	mySelection.mySquads = { 10 };
	myOrderMode = PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK;
	Click(0, 900.0f, 900.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "attack" }));
	EXPECT_EQ(mySelection.myAttacked, (std::vector<u16>{ 6 }));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 10 }));

	mySelection.myOrders.clear();
	myOrderMode = PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK;
	myHeld = { "ATTACK" };
	Click(0, 500.0f, 500.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "attack ground" }));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK);
}

// The force-attack mode attacks the ground only where a selected weapon
// reaches and may fire at it; elsewhere the cursor refuses and nothing goes.
TEST_F(PLP_TangibleSelectionTest, TheForceAttackModeRefusesGroundNoSelectedWeaponMayAttack)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	mySelection.mySquads = { 10 };
	myHeld = { "ATTACK" };
	for (s32 status : { 0, 3, 1 })
	{
		SCOPED_TRACE(status);
		mySelection.myGroundStatus = status;
		mySelection.myOrders.clear();
		myOrderMode = PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK;
		PointAt(500.0f, 500.0f);
		Step();
		EXPECT_EQ(myUI->GetCursorKind(), status == 0 ? s32(PLP_TangibleUI::CURSOR_MOVE_NOT_ALLOWED) : s32(PLP_TangibleUI::CURSOR_ATTACK));
		Click(0, 500.0f, 500.0f);
		EXPECT_EQ(mySelection.myOrders, status == 0 ? std::vector<std::string>{} : std::vector<std::string>{ "attack ground" });
	}
}

// The frame's drawing: the selection's outlines always, the outline of the
// infantry squad under the pointer while the pointer rests on one of its
// men, and no squad outline over the ground or over a squad that is gone.
TEST_F(PLP_TangibleSelectionTest, TheDrawingOutlinesTheSelectionAndTheInfantrySquadUnderThePointer)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	PointAt(500.0f, 200.0f);
	Step();
	myUI->Draw();
	EXPECT_EQ(mySelection.myDrawn, (std::vector<s32>{ -1 }));
	mySelection.myDrawn.clear();
	PointAt(320.0f, 310.0f);
	Step();
	myUI->Draw();
	EXPECT_EQ(mySelection.myDrawn, (std::vector<s32>{ -1, 11 }));
	mySelection.myDrawn.clear();
	mySquads.RemoveUnit(*myTable->GetUnit(3), true);
	myUI->Draw();
	EXPECT_EQ(mySelection.myDrawn, (std::vector<s32>{ -1 })) << "squad 11 is gone";
}

TEST_F(PLP_TangibleSelectionTest, ASecondClickOnTheSameOwnUnitSelectsItsGroupAndAThirdStartsAgain)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	// Tank 7 is within the group-select radius (20) of tank 4, tank 8 not.
	ASSERT_NE(Place(7, "breakwaterTank", 712.0f, 700.0f, 13), nullptr);
	ASSERT_NE(Place(8, "breakwaterTank", 760.0f, 700.0f, 14), nullptr);
	Click(0, 700.0f, 700.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 12 }));
	EXPECT_EQ(myUI->GetRecentlyClickedUnit(), 4);
	Click(0, 700.0f, 700.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 12, 13 }));
	EXPECT_EQ(myUI->GetRecentlyClickedUnit(), PLP_TangibleUI::MAX_UNITS);
	Click(0, 700.0f, 700.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 12 }));
	// A click on another unit in the window is a single click on it.
	Click(0, 760.0f, 700.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 14 }));
	// Past the window the second click is a single click again.
	Click(0, 700.0f, 700.0f);
	for (s32 i = 0; i < 12; ++i)
		Step();
	Click(0, 700.0f, 700.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 12 }));
}

TEST_F(PLP_TangibleSelectionTest, AGroupSelectShowsTheGreenMarkerAcrossTheGroupRadiusButALitUnitGathersTheMapWithout)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	ASSERT_NE(Place(7, "breakwaterTank", 712.0f, 700.0f, 13), nullptr);
	ASSERT_NE(Place(8, "breakwaterTank", 1200.0f, 700.0f, 14), nullptr);
	// The marker is made hidden in the effects' world (here one without
	// models).
	PLP_EffectWorld3D world(nullptr);
	PLP_EffectContext effects;
	effects.myWorld = &world;
	PLP_TangibleUI::Links links = MakeLinks();
	links.myEffects = &effects;
	myUI.reset();
	myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
	ASSERT_NE(myUI, nullptr);
	const PL3D_Rep* marker = myUI->GetGroupSelectMarker();
	ASSERT_NE(marker, nullptr);
	EXPECT_FALSE(marker->IsVisibleFlag());
	Click(0, 700.0f, 700.0f);
	EXPECT_FALSE(marker->IsVisibleFlag()) << "a single click";
	Click(0, 700.0f, 700.0f);
	EXPECT_EQ(mySelection.mySquads, (std::vector<s32>{ 12, 13 }));
	EXPECT_TRUE(marker->IsVisibleFlag());
	EXPECT_EQ(marker->myScale[0], 40.0f);
	EXPECT_EQ(marker->myScale[2], 40.0f);
	// Its fade's end leaves it shown but inactive; the next group select
	// starts it again.
	const_cast<PL3D_Rep*>(marker)->myFlags &= ~u32(PL3D_Rep::FLAG_ACTIVE);
	Click(0, 700.0f, 700.0f);
	Click(0, 700.0f, 700.0f);
	EXPECT_NE(marker->myFlags & PL3D_Rep::FLAG_ACTIVE, 0u);

	// A lit unit's group is every own unit of its type; it shows no marker.
	// (The icons clear the light every frame: the group select is asked
	// for at once.)
	const_cast<PL3D_Rep*>(marker)->SetVisible(false);
	PLP_Unit* tank = myTable->GetUnit(4);
	tank->myHighlightFlag = true;
	myUI->ShowGroupSelectMarker(*tank);
	tank->myHighlightFlag = false;
	// (The targets still hold the last click's.)
	std::vector<u16> targets = myUI->GetOwnTargets();
	std::sort(targets.begin(), targets.end());
	targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
	EXPECT_EQ(targets, (std::vector<u16>{ 4, 7, 8 }));
	EXPECT_FALSE(marker->IsVisibleFlag());
	myUI.reset();
}

namespace
{
	// The same, with the selection box's drawing recorded.
	class PLP_TangibleSelectionBoxTest : public PLP_TangibleSelectionTest
	{
	protected:
		struct Box
		{
			f32 myRect[4];
			u32 myFrame;
			u32 myFill;
		};
		void ChangeLinks(PLP_TangibleUI::Links& someLinks) override
		{
			someLinks.myDrawScreenRect = [this](const f32 (&aRect)[4], u32 aFrame, u32 aFill) {
				myBoxes.push_back({ { aRect[0], aRect[1], aRect[2], aRect[3] }, aFrame, aFill });
			};
		}
		// One frame of the interface, then its drawing.
		void StepAndDraw()
		{
			Step();
			myBoxes.clear();
			myUI->Draw();
		}
		std::vector<Box> myBoxes;
	};
}

// While a left drag runs the box spans it, a white frame and a faint fill at
// the console's alphas; a press that has not moved and the released drag
// draw none.
TEST_F(PLP_TangibleSelectionBoxTest, TheSelectionBoxIsDrawnOverTheDragOnlyWhileItRuns)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	PointAt(280.0f, 280.0f);
	myPointer.Press(0);
	StepAndDraw();
	EXPECT_TRUE(myUI->GetBoxSelectingFlag());
	EXPECT_TRUE(myBoxes.empty()) << "a press that has not moved is a click";

	PointAt(350.0f, 320.0f);
	StepAndDraw();
	ASSERT_EQ(myBoxes.size(), 1u);
	const f32 expected[4] = { 280.0f / ourMap, 280.0f / ourMap, 350.0f / ourMap, 320.0f / ourMap };
	for (s32 i = 0; i < 4; ++i)
		EXPECT_NEAR(myBoxes[0].myRect[i], expected[i], 1e-5f) << i;
	EXPECT_EQ(myBoxes[0].myFrame, 0xBFFFFFFFu); // 0.75
	EXPECT_EQ(myBoxes[0].myFill, 0x08FFFFFFu); // 0.03

	myPointer.Release(0);
	StepAndDraw();
	EXPECT_FALSE(myUI->GetBoxSelectingFlag());
	EXPECT_TRUE(myBoxes.empty());
}
