// The cursor and the right-click order over own and allied units: repair,
// boarding a selected carrier, entering the hovered carrier, and the
// select cursor with nothing selected.
#include "PLP_Container.h"
#include "PLP_TangibleTestSupport.h"
#include "PLP_UnitParts.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace
{
	// The unit relations' list of the units a carrier holds.
	constexpr u32 locCarriedList = 2;

	struct ContextCase
	{
		const char* myName;
		// The selected squad and the hovered unit.
		s32 mySquad;
		u16 myHovered;
		bool myDamagedFlag;
		s32 myCursor;
		const char* myOrder; // after a right press, "" none
	};

	class PLP_TangibleContextOrderTest : public PLP_TangibleTest
	{
	protected:
		// Own rifles 1 (squad 10, can board), tank 2 (squad 11, a carrier),
		// tank 3 (squad 12, a repairer), tank 4 (squad 13).
		void PlaceUnits()
		{
			PLP_Unit* rifle = Place(1, "pierRifles", 300.0f, 300.0f, 10);
			PLP_Unit* carrier = Place(2, "breakwaterTank", 400.0f, 400.0f, 11);
			PLP_Unit* repairer = Place(3, "breakwaterTank", 500.0f, 500.0f, 12);
			ASSERT_NE(Place(4, "breakwaterTank", 600.0f, 600.0f, 13), nullptr);
			ASSERT_TRUE(rifle && carrier && repairer);
			rifle->myContainableType = 1;
			myContainer = std::make_unique<PLP_Container>(*carrier, 4, 1, 0.0f, nullptr, nullptr);
			carrier->myContainer = myContainer.get();
			repairer->myRepair = PLP_Repair::Create(nullptr, *repairer);
			repairer->myRepair->myCanRepairVehicleFlag = true;
			repairer->myRepair->myCanRepairInfantryFlag = true;
		}
		void TearDown() override
		{
			if (PLP_Unit* carrier = myTable ? myTable->GetUnit(2) : nullptr)
				carrier->myContainer = nullptr;
			myContainer.reset();
			PLP_TangibleTest::TearDown();
		}
		std::unique_ptr<PLP_Container> myContainer;
	};
}

TEST_F(PLP_TangibleContextOrderTest, TheCursorOverAUnitSaysWhatARightClickOrdersAndTheClickOrdersIt)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	const f32 where[5][2] = { {}, { 300.0f, 300.0f }, { 400.0f, 400.0f }, { 500.0f, 500.0f }, { 600.0f, 600.0f } };
	const ContextCase cases[] = {
		{ "a repairer over a damaged tank", 12, 4, true, PLP_TangibleUI::CURSOR_REPAIR, "repair" },
		{ "a repairer over a sound tank", 12, 4, false, PLP_TangibleUI::CURSOR_STANDARD, "" },
		// Its own squad's unit: the right click moves the squad there.
		{ "a repairer over itself", 12, 3, true, PLP_TangibleUI::CURSOR_STANDARD, "move" },
		{ "a carrier over a rifle that fits", 11, 1, false, PLP_TangibleUI::CURSOR_ENTER, "load 1 2" },
		{ "a carrier over a tank that does not", 11, 4, false, PLP_TangibleUI::CURSOR_STANDARD, "" },
		{ "a rifle over an allied carrier", 10, 2, false, PLP_TangibleUI::CURSOR_ENTER, "enter 1 2" },
		{ "a tank over the carrier", 13, 2, false, PLP_TangibleUI::CURSOR_STANDARD, "" },
		{ "nothing selected over an own unit", 0, 4, false, PLP_TangibleUI::CURSOR_POSSIBLE_TO_SELECT, "" },
	};
	for (const ContextCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		PLP_Unit* hovered = myTable->GetUnit(c.myHovered);
		ASSERT_NE(hovered, nullptr);
		hovered->myHealth = hovered->myUnitType->GetHealth() - (c.myDamagedFlag ? 10 : 0);
		mySelection.mySquads.clear();
		if (c.mySquad)
			mySelection.mySquads.push_back(c.mySquad);
		mySelection.myOrders.clear();
		PointAt(where[c.myHovered][0], where[c.myHovered][1]);
		Step();
		EXPECT_EQ(myUI->GetCursorKind(), c.myCursor);
		myPointer.Press(1);
		Step();
		myPointer.Release(1);
		Step();
		const std::vector<std::string> expected = c.myOrder[0] ? std::vector<std::string>{ c.myOrder } : std::vector<std::string>{};
		EXPECT_EQ(mySelection.myOrders, expected);
		hovered->myHealth = hovered->myUnitType->GetHealth();
	}
}

TEST_F(PLP_TangibleContextOrderTest, AContextOrderGivenInStackModeIsQueuedAndLeavesTheMode)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	PLP_Unit* tank = myTable->GetUnit(4);
	tank->myHealth = tank->myUnitType->GetHealth() - 10;
	mySelection.mySquads = { 12 };
	myOrderMode = PLP_TangibleUI::ORDER_MODE_STACK;
	myQueuedFlag = true;
	PointAt(600.0f, 600.0f);
	Step();
	myPointer.Press(1);
	Step();
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "repair queued" }));
	EXPECT_EQ(mySelection.myAttacked, (std::vector<u16>{ 4 }));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	EXPECT_FALSE(myQueuedFlag);
}

// With nothing selected a right click over the local player's loaded
// carrier unloads it; over an empty one it only offers the selection.
TEST_F(PLP_TangibleContextOrderTest, WithNothingSelectedARightClickOnTheOwnLoadedCarrierUnloadsIt)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	std::vector<std::pair<u16, bool>> unloads;
	myUI.reset();
	PLP_TangibleUI::Links links = MakeLinks();
	links.myContainerUnloadAll = [&unloads](u16 aCarrier, bool aQueuedFlag) { unloads.push_back({ aCarrier, aQueuedFlag }); };
	myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
	ASSERT_NE(myUI, nullptr);

	Click(1, 400.0f, 400.0f);
	EXPECT_TRUE(unloads.empty());
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_POSSIBLE_TO_SELECT);

	// The carrier (2) carries the rifle (1): relation list 2.
	ASSERT_TRUE(myRelations.Add(locCarriedList, 2, 1));
	ASSERT_TRUE(myContainer->HoldsAnyUnit());
	PointAt(400.0f, 400.0f);
	Step();
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_ENTER);
	Click(1, 400.0f, 400.0f);
	EXPECT_EQ(unloads, (std::vector<std::pair<u16, bool>>{ { 2, false } }));
	EXPECT_TRUE(mySelection.myOrders.empty());
	(void)myRelations.Remove(locCarriedList, 2, 1);
}

// A left press on a unit whose icon is lit turns the camera to it; a
// second press on it within half a second focuses the camera on it, and the
// next press starts again. A unit without a lit icon moves no camera.
TEST_F(PLP_TangibleContextOrderTest, PressesOnAUnitWithALitIconLookAtItAndASecondOneFocusesOnIt)
{
	PlaceUnits();
	if (HasFatalFailure())
		return;
	std::vector<std::string> camera;
	myUI.reset();
	PLP_TangibleUI::Links links = MakeLinks();
	links.myCameraLookAt = [&camera](const QC_Vector3f& aPoint, f32 aSeconds) {
		camera.push_back("look " + std::to_string(s32(aPoint.x)) + " " + std::to_string(aSeconds).substr(0, 3));
	};
	links.myFocusCameraOnUnit = [&camera](u16 aUnit) { camera.push_back("focus " + std::to_string(aUnit)); };
	myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
	ASSERT_NE(myUI, nullptr);
	// An own tank under the pointer, a repairer selected: no context rule
	// takes the tank, the focus check runs.
	mySelection.mySquads = { 12 };
	PLP_Unit* tank = myTable->GetUnit(4);
	PointAt(600.0f, 600.0f);
	myPointer.Press(0);
	myUI->HandleDefaultPointer(myUI->PickUnderCursor(false, -1), false, nullptr);
	EXPECT_TRUE(camera.empty());

	tank->myHighlightFlag = true;
	QI_Time::ourCurrentTime = 100.0f;
	for (f32 at : { 100.0f, 100.2f, 100.4f })
	{
		QI_Time::ourCurrentTime = at;
		myPointer.Press(0);
		myUI->HandleDefaultPointer(myUI->PickUnderCursor(false, -1), false, nullptr);
		myPointer.Settle();
	}
	EXPECT_EQ(camera, (std::vector<std::string>{ "look 600 1.5", "focus 4", "look 600 1.5" }));
	tank->myHighlightFlag = false;
}
