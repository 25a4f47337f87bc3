// The in-world interface's pointer order modes over the harbor's units: the
// cursor each mode shows, what a click sends, and a right press leaving the
// mode; the force attack's area; a bridge laid across a strip of water; a
// two-click tactical aid, and one taken away while it is aimed.
#include "PLP_TangibleTestSupport.h"

#include "PLCO_DataDirectory.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLP_BridgeLayer.h"
#include "PLP_BridgePreview.h"
#include "QC_Hash.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// Water runs north to south between x 300 and 340; the land beside it is
	// 2 high, the ground the pointer finds under the water 0.
	constexpr f32 locWaterWest = 300.0f;
	constexpr f32 locWaterEast = 340.0f;
	constexpr f32 locLandHeight = 2.0f;

	class PLP_TangibleOrderModesTest : public PLP_TangibleTest
	{
	protected:
		void ChangeLinks(PLP_TangibleUI::Links& someLinks) override
		{
			someLinks.myWaterLevel = 1.0f;
			someLinks.myLeaveModes = [this]() {
				myOrderMode = PLP_TangibleUI::NO_ORDER_MODE;
				myAimingFlag = false;
				++myLeaves;
			};
			someLinks.myBlowerBlow = [this](u16 aUnit) { myBlown.push_back(aUnit); };
			someLinks.myPlaceRallyPoint = [this](const QC_Vector3f& aPoint) { mySent.push_back(aPoint); };
			someLinks.myIsPlacingMapSignal = [this]() { return mySignalFlag; };
			someLinks.mySendMapSignal = [this](const QC_Vector3f& aPoint) { mySent.push_back(aPoint); };
			someLinks.myIsAimingTacticalAid = [this]() { return myAimingFlag; };
			someLinks.myChosenTacticalAid = [this]() { return myAid; };
			someLinks.myUseSupportWeapon = [this](const QC_Vector3f& aFirst, const QC_Vector3f& aPoint) {
				mySent.push_back(aFirst);
				mySent.push_back(aPoint);
			};
			someLinks.myBridgeEndFits = [](QC_Vector3f& aPoint, f32) {
				aPoint.y = locLandHeight;
				return aPoint.x < locWaterWest || aPoint.x > locWaterEast;
			};
			someLinks.myBridgeSpansWater = [](const QC_Vector3f& aStart, const QC_Vector3f& anEnd) {
				return std::min(aStart.x, anEnd.x) < locWaterWest && std::max(aStart.x, anEnd.x) > locWaterEast;
			};
			someLinks.myPathLength = [this](const QC_Vector3f& aFrom, const QC_Vector3f& aTo) {
				return myNoPathFlag ? -1.0f : std::sqrt((aFrom.x - aTo.x) * (aFrom.x - aTo.x) + (aFrom.z - aTo.z) * (aFrom.z - aTo.z));
			};
			someLinks.myStraightWayBlocked = [this](const QC_Vector3f&, const QC_Vector3f&) { return myNoPathFlag; };
		}
		void TearDown() override
		{
			myUI.reset();
			TVNO_SupportManager::Destroy();
			PLP_TangibleTest::TearDown();
		}
		// A frame with the pointer over world (x, z) and a button pressed.
		void PressAt(u32 aButton, f32 anX, f32 aZ)
		{
			PointAt(anX, aZ);
			myPointer.Press(aButton);
			Step();
		}
		void ReleaseAt(u32 aButton, f32 anX, f32 aZ)
		{
			PointAt(anX, aZ);
			myPointer.Release(aButton);
			Step();
		}
		void HoverAt(f32 anX, f32 aZ)
		{
			PointAt(anX, aZ);
			Step();
		}

		bool myAimingFlag = false;
		bool mySignalFlag = false;
		bool myNoPathFlag = false;
		const PLCO_SupportThing* myAid = nullptr;
		u32 myLeaves = 0;
		std::vector<u16> myBlown;
		std::vector<QC_Vector3f> mySent;
	};

	bool locNear(const QC_Vector3f& a, const QC_Vector3f& b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.z - b.z) < 0.01f; }
}

// Repair: a damaged own vehicle shows the repair cursor and its health, and
// a click repairs it and leaves the mode; a vehicle at full health, and one
// of the other team, show the plain repair cursor and a click gives nothing;
// over the ground a right press leaves.
TEST_F(PLP_TangibleOrderModesTest, RepairTakesADamagedOwnVehicleOnly)
{
	PLP_Unit* damaged = Place(20, "tideRunner", 300.0f, 300.0f, 20);
	PLP_Unit* whole = Place(21, "tideRunner", 600.0f, 300.0f, 21);
	PLP_Unit* enemy = Place(22, "tideRunner", 900.0f, 300.0f, 22, false);
	ASSERT_TRUE(damaged && whole && enemy);
	const s32 maximum = damaged->myUnitType->GetHealth();
	damaged->myHealth = maximum / 2;
	enemy->myHealth = maximum / 2;
	myOrderMode = PLP_TangibleUI::ORDER_MODE_REPAIR;
	for (const PLP_Unit* unit : { whole, enemy })
	{
		PressAt(0, unit->myPosition.x, unit->myPosition.z);
		EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_REPAIR) << unit->myId;
		EXPECT_FALSE(myUI->IsCursorColoured()) << unit->myId;
		EXPECT_TRUE(mySelection.myOrders.empty()) << unit->myId;
		EXPECT_EQ(myOrderMode, PLP_TangibleUI::ORDER_MODE_REPAIR);
		ReleaseAt(0, unit->myPosition.x, unit->myPosition.z);
	}
	HoverAt(300.0f, 300.0f);
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_REPAIR);
	EXPECT_TRUE(myUI->IsCursorColoured());
	const std::string digits = " " + std::to_string(maximum / 2) + "/" + std::to_string(maximum);
	const std::u16string health(digits.begin(), digits.end());
	EXPECT_NE(myPointer.myToolTip.find(health), std::u16string::npos);
	PressAt(0, 300.0f, 300.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "repair" }));
	EXPECT_EQ(mySelection.myAttacked, (std::vector<u16>{ 20 }));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);

	myOrderMode = PLP_TangibleUI::ORDER_MODE_REPAIR;
	PressAt(1, 450.0f, 700.0f);
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	EXPECT_EQ(mySelection.myOrders.size(), 1u);
}

// Follow: a unit of the own team that moves is followed on a click; a click
// on another team's unit only leaves the mode; the ground shows the plain
// follow cursor and a right press leaves.
TEST_F(PLP_TangibleOrderModesTest, FollowTakesAMovingUnitOfTheOwnTeam)
{
	PLP_Unit* truck = Place(20, "tideRunner", 300.0f, 300.0f, 20);
	PLP_Unit* enemy = Place(21, "tideRunner", 600.0f, 300.0f, 21, false);
	ASSERT_TRUE(truck && enemy && truck->GetMover());
	myOrderMode = PLP_TangibleUI::ORDER_MODE_FOLLOW;
	HoverAt(450.0f, 700.0f);
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_FOLLOW);
	EXPECT_FALSE(myUI->IsCursorColoured());
	PressAt(0, 600.0f, 300.0f);
	EXPECT_FALSE(myUI->IsCursorColoured());
	EXPECT_TRUE(mySelection.myOrders.empty());
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE) << "a click leaves in every case";
	ReleaseAt(0, 600.0f, 300.0f);

	myOrderMode = PLP_TangibleUI::ORDER_MODE_FOLLOW;
	HoverAt(300.0f, 300.0f);
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_FOLLOW);
	EXPECT_TRUE(myUI->IsCursorColoured());
	PressAt(0, 300.0f, 300.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "follow 20" }));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	ReleaseAt(0, 300.0f, 300.0f);

	myOrderMode = PLP_TangibleUI::ORDER_MODE_FOLLOW;
	PressAt(1, 450.0f, 700.0f);
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
}

// Blow: each selected squad's first unit with charges blows them, once; the
// mode then ends.
TEST_F(PLP_TangibleOrderModesTest, BlowSendsEachSquadsChargesOnce)
{
	PLP_Unit* first = Place(20, "pierRifles", 300.0f, 300.0f, 20);
	PLP_Unit* second = Place(21, "pierRifles", 301.0f, 300.0f, 20);
	PLP_Unit* other = Place(22, "pierRifles", 400.0f, 300.0f, 22);
	ASSERT_TRUE(first && second && other);
	second->myHasBlowerFlag = other->myHasBlowerFlag = true;
	mySelection.mySquads = { 20, 22 };
	myOrderMode = PLP_TangibleUI::ORDER_MODE_BLOW;
	Step();
	Step();
	EXPECT_EQ(myBlown, (std::vector<u16>{ 21, 22 }));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
}

// The force attack's area on the ground: a selection without a ballistic
// weapon whose arc is flat gets the least radius, 2.5, and a click shrinks
// it by 0.5 as it fades; a ballistic selection's area grows with the
// distance over its range.
TEST_F(PLP_TangibleOrderModesTest, TheAttackAreaFollowsTheSelectionsWeapons)
{
	mySelection.mySquads = { 1 };
	myOrderMode = PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK;
	HoverAt(300.0f, 400.0f);
	EXPECT_TRUE(myUI->GetAttackAreaFlag());
	EXPECT_TRUE(myUI->GetRangeRingsFlag());
	EXPECT_FLOAT_EQ(myUI->GetAttackAreaRadius(), PLP_TangibleUI::ourMinAttackAreaRadius);
	EXPECT_TRUE(locNear(myUI->GetAttackAreaCentre(), QC_Vector3f(300.0f, 0.0f, 400.0f)));
	PressAt(0, 300.0f, 400.0f);
	EXPECT_FLOAT_EQ(myUI->GetAttackAreaRadius(), 2.0f);
	EXPECT_GT(myUI->GetAttackAreaFade(), 0.0f);
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "attack ground" }));
	ReleaseAt(0, 300.0f, 400.0f);

	mySelection.myBallisticFlag = true;
	mySelection.myMaxRange = 99.9f;
	myOrderMode = PLP_TangibleUI::ORDER_MODE_FORCE_ATTACK;
	HoverAt(300.0f, 400.0f);
	EXPECT_NEAR(myUI->GetAttackAreaRadius(), 100.0f, 0.01f) << "20 x 500 / 100";
	PressAt(1, 300.0f, 400.0f);
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
}

// The bridge layer by the water: over the water a click finds the two banks
// a bridge of its length spans (the preview shows it) and the layer drives
// to the nearer bank's approach point and lays the bridge toward the far
// one; over land it shows the denied marker; a layer that reaches neither
// bank is given nothing; a right press leaves.
TEST_F(PLP_TangibleOrderModesTest, ABridgeIsLaidAcrossTheWaterFromTheNearerBank)
{
	PLP_Unit* layerUnit = Place(20, "tideLayer", 200.0f, 600.0f, 20);
	ASSERT_NE(layerUnit, nullptr);
	PLP_BridgeLayer* layer = layerUnit->GetBridgeLayer();
	ASSERT_NE(layer, nullptr);
	layer->myBridgeLength = 60.0f;
	layer->myBridgeOffset = 5.0f;
	mySelection.mySquads = { 20 };
	mySelection.myBridgeLayer = layerUnit;
	myOrderMode = PLP_TangibleUI::ORDER_MODE_LAY_BRIDGE;

	HoverAt(100.0f, 600.0f);
	EXPECT_EQ(mySelection.myDeniedMarkers, 1u) << "no water to span there";
	EXPECT_FALSE(myUI->GetBridgePreview().IsShown());

	myNoPathFlag = true;
	PressAt(0, 320.0f, 600.0f);
	EXPECT_TRUE(mySelection.myOrders.empty()) << "neither bank is reachable";
	ReleaseAt(0, 320.0f, 600.0f);
	myNoPathFlag = false;
	myOrderMode = PLP_TangibleUI::ORDER_MODE_LAY_BRIDGE;

	PressAt(0, 320.0f, 600.0f);
	const PLP_BridgePreview& preview = myUI->GetBridgePreview();
	ASSERT_TRUE(preview.IsShown());
	const QC_Vector3f start = preview.GetStart();
	const QC_Vector3f end = preview.GetEnd();
	EXPECT_NEAR(std::hypot(start.x - end.x, start.z - end.z), 60.0f, 0.01f);
	EXPECT_TRUE((start.x < locWaterWest) != (end.x < locWaterWest)) << "one end on each bank";
	EXPECT_EQ(mySelection.myOrders, (std::vector<std::string>{ "move", "lay bridge" }));
	// The west bank is the nearer one to the layer.
	const QC_Vector3f& near = start.x < end.x ? start : end;
	const QC_Vector3f& far = start.x < end.x ? end : start;
	const f32 ux = (far.x - near.x) / 60.0f;
	const f32 uz = (far.z - near.z) / 60.0f;
	EXPECT_TRUE(locNear(mySelection.myBridgeAt, QC_Vector3f(near.x - ux * 5.0f, 0.0f, near.z - uz * 5.0f)));
	EXPECT_NEAR(mySelection.myBridgeHeading, std::atan2(ux, uz), 0.001f);
	EXPECT_TRUE(locNear(mySelection.myPlanEnd, far));
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	ReleaseAt(0, 320.0f, 600.0f);

	myOrderMode = PLP_TangibleUI::ORDER_MODE_LAY_BRIDGE;
	PressAt(1, 320.0f, 600.0f);
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);
	EXPECT_EQ(mySelection.myOrders.size(), 2u);
}

// The rally point goes where the left button points; the map signal too; a
// right press leaves either.
TEST_F(PLP_TangibleOrderModesTest, TheRallyPointAndTheMapSignalGoWhereTheLeftButtonPoints)
{
	myOrderMode = PLP_TangibleUI::ORDER_MODE_RALLY_POINT;
	HoverAt(300.0f, 400.0f);
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_SET_LZ);
	PressAt(0, 300.0f, 400.0f);
	ASSERT_EQ(mySent.size(), 1u);
	EXPECT_TRUE(locNear(mySent[0], QC_Vector3f(300.0f, 0.0f, 400.0f)));
	PressAt(1, 300.0f, 400.0f);
	EXPECT_EQ(myOrderMode, PLP_TangibleUI::NO_ORDER_MODE);

	mySignalFlag = true;
	PressAt(0, 500.0f, 600.0f);
	ASSERT_EQ(mySent.size(), 2u);
	EXPECT_TRUE(locNear(mySent[1], QC_Vector3f(500.0f, 0.0f, 600.0f)));
	myLeaves = 0;
	PressAt(1, 500.0f, 600.0f);
	EXPECT_EQ(myLeaves, 1u);
}

// A two-click tactical aid (a strike along a strip): the first click arms
// it, a right click undoes only that, a first and a second click fire it
// from the first point toward the second, on the release; a press outside
// the mission's area reports "TA_OUTSIDE_RESTRICTED_AREA"; a right click
// with nothing armed leaves; an aid taken away while aimed ends the aim
// and the interface goes on.
TEST_F(PLP_TangibleOrderModesTest, ATwoClickTacticalAidFiresOnItsSecondClick)
{
	ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << myLog.Joined();
	myAid = TVNO_SupportManager::GetInstance()->FindSupportThingById(QC_HashString("duneRocketRun"));
	ASSERT_NE(myAid, nullptr);
	ASSERT_TRUE(myAid->HasRectangularTargetArea());
	myAimingFlag = true;
	PressAt(0, 300.0f, 400.0f);
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_SUPPORT);
	EXPECT_TRUE(myUI->IsAimArmed());
	EXPECT_FALSE(myUI->IsAimClicked());
	ReleaseAt(0, 300.0f, 400.0f);
	EXPECT_TRUE(mySent.empty());
	PressAt(1, 300.0f, 400.0f);
	EXPECT_FALSE(myUI->IsAimArmed()) << "the first click undone";
	EXPECT_TRUE(myAimingFlag) << "the aim goes on";
	ReleaseAt(1, 300.0f, 400.0f);

	PressAt(0, 300.0f, 400.0f);
	ReleaseAt(0, 300.0f, 400.0f);
	PressAt(0, 500.0f, 400.0f);
	EXPECT_TRUE(myUI->IsAimClicked());
	EXPECT_TRUE(mySent.empty());
	ReleaseAt(0, 500.0f, 400.0f);
	ASSERT_EQ(mySent.size(), 2u);
	EXPECT_TRUE(locNear(mySent[0], QC_Vector3f(300.0f, 0.0f, 400.0f)));
	EXPECT_TRUE(locNear(mySent[1], QC_Vector3f(500.0f, 0.0f, 400.0f)));

	myUI->SetTacticalAidArea(QC_Vector3f(0.0f, 0.0f, 0.0f), QC_Vector3f(700.0f, 0.0f, 700.0f));
	PressAt(0, 900.0f, 900.0f);
	EXPECT_EQ(myUI->GetCursorKind(), PLP_TangibleUI::CURSOR_SUPPORT_NOT_ALLOWED);
	EXPECT_EQ(myActions, (std::vector<s32>{ PLP_TangibleUI::ACTION_TA_OUTSIDE_RESTRICTED_AREA }));
	ReleaseAt(0, 900.0f, 900.0f);
	myUI->ClearTacticalAidArea();

	// Armed, the aid is taken away: the aim ends with a line, the next
	// frames run as usual.
	PressAt(0, 300.0f, 400.0f);
	ASSERT_TRUE(myUI->IsAimArmed());
	myAid = nullptr;
	myLog.Clear();
	Step();
	EXPECT_FALSE(myAimingFlag);
	EXPECT_TRUE(myLog.Contains("the tactical aid aimed is no longer the player's")) << myLog.Joined();
	Step();
	EXPECT_FALSE(myUI->IsAimArmed());

	myAid = TVNO_SupportManager::GetInstance()->FindSupportThingById(QC_HashString("duneRocketRun"));
	myAimingFlag = true;
	PressAt(1, 300.0f, 400.0f);
	EXPECT_FALSE(myAimingFlag) << "a right click with nothing armed leaves";
}
