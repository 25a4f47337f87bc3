// The in-world interface's tests over the harbor's unit types: a client unit
// table with the local player's and another player's units, seen by a
// camera straight above the map (screen x and y are world x and z over the
// 1536-unit map; the ground is at height 0), a pointer the test moves and
// clicks, and a selection that records what it is asked.
#pragma once

#include "PLP_TangibleSelection.h"
#include "PLP_TangibleUI.h"
#include "PLP_UnitWorldIcons.h"
#include "PLCO_BitArray.h"
#include "PLP_UnitHarborTestSupport.h"
#include "QG_Device.h"

#include <algorithm>
#include <string>
#include <vector>

// A pointer whose buttons and position the test sets for the next frame.
class PLP_TestPointer : public QG_Device
{
public:
	void Draw() override {}
	u32 GetNumButtons() override { return 2; }
	// Buttons past 1 read as not down, so the three arrays are not indexed beyond their two
	// entries.
	bool IsButtonDown(u32 aButton) override { return aButton < 2 && myDown[aButton]; }
	bool WasButtonPressed(u32 aButton) override { return aButton < 2 && myPressed[aButton]; }
	bool WasButtonReleased(u32 aButton) override { return aButton < 2 && myReleased[aButton]; }
	s32 GetWheelDirection() override { return 0; }
	f32 GetX() override { return myX; }
	f32 GetY() override { return myY; }
	// A null text leaves the tooltip empty, the same as ClearToolTip.
	void SetToolTip(const char16_t* aText) override { myToolTip = aText ? aText : u""; }
	void ClearToolTip() override { myToolTip.clear(); }
	QG_ToolTipInfo* GetToolTipInfo() override { return &myInfo; }
	void Update() override {}

	// Starts a frame: the button went down (held), up, or stays.
	void Press(u32 aButton)
	{
		// Earlier edges go first, so one frame carries the edge of one button. Pressing a second
		// button before Step drops the first one's pressed edge, while its held state stays.
		Settle();
		myDown[aButton] = true;
		myPressed[aButton] = true;
	}
	void Release(u32 aButton)
	{
		Settle();
		myDown[aButton] = false;
		myReleased[aButton] = true;
	}
	// Ends the press and release edges but leaves myDown alone, so a button pressed some frames
	// ago still reads as held during a drag.
	void Settle()
	{
		myPressed[0] = myPressed[1] = false;
		myReleased[0] = myReleased[1] = false;
	}

	// Position as a fraction of the screen, 0 to 1 from edge to edge; 0.5 is world 768 under the
	// fixture's camera.
	f32 myX = 0.5f;
	f32 myY = 0.5f;
	std::u16string myToolTip;
	QG_ToolTipInfo myInfo{ nullptr };
	bool myDown[2] = {};
	bool myPressed[2] = {};
	bool myReleased[2] = {};
};

// A selection that keeps its squads and records the orders.
class PLP_RecordingSelection : public PLP_TangibleSelection
{
public:
	std::vector<s32> GetSquads() const override { return mySquads; }
	bool ContainsSquad(s32 aSquadId) const override { return std::find(mySquads.begin(), mySquads.end(), aSquadId) != mySquads.end(); }
	bool AddSquad(s32 aSquadId) override
	{
		// The seventeenth squad is refused. Duplicates are not checked here: a squad added twice
		// is held twice, and RemoveSquad erases both entries.
		if (mySquads.size() >= 16)
			return false;
		mySquads.push_back(aSquadId);
		return true;
	}
	void RemoveSquad(s32 aSquadId) override { std::erase(mySquads, aSquadId); }
	void Clear() override { mySquads.clear(); }
	bool UpdateObservers() override
	{
		++myNotified;
		return true;
	}
	bool HoldsOtherPlayersUnits() const override { return myOtherPlayersFlag; }
	bool IsCommandableForeignUnit() const override { return myCommandableFlag; }
	// The queries from here on ignore which unit or point is asked about and return the field the
	// test set, so one answer holds for all targets at once.
	s32 GetAttackStatus(const PLP_Unit&) const override { return myAttackStatus; }
	bool IsPointReachable(const QC_Vector3f&) const override { return myReachableFlag; }
	s32 GetAttackGroundStatus(const QC_Vector3f&) const override { return myGroundStatus; }
	// Derived from the ground status, so a test cannot set the two apart: 1 means it can fire, any
	// other value means it cannot.
	bool CanFireAtPosition(const QC_Vector3f&) const override { return myGroundStatus == 1; }
	u32 GetLongestOrderQueue() const override { return myLongestQueue; }
	bool IsAllInfantry() const override { return myAllInfantryFlag; }
	bool AreMoveTargetsOnMarkedCells() const override { return myOnForestFlag; }
	// Only keeps the plan, the last f32 excepted; no order is recorded until MoveTo.
	void PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, bool aFormationFlag, bool aCoverFlag, f32 aCoverRadius,
		f32) override
	{
		myPlanCoverFlag = aCoverFlag;
		myPlanCoverRadius = aCoverRadius;
		myPlanClick = aClick;
		myPlanEnd = aDragEnd;
		myPlanFormationFlag = aFormationFlag;
	}
	bool MoveTo(bool aQueuedFlag, bool) override
	{
		myOrders.push_back(aQueuedFlag ? "move queued" : "move");
		// MoveTo is given no point, so the target is the click of the latest PlanGroupMove.
		// Without a plan before it, this holds whatever myPlanClick held earlier.
		myMoveAt = myPlanClick;
		return true;
	}
	bool AttackUnits(const std::vector<u16>& someUnits, bool, bool) override
	{
		myOrders.push_back("attack");
		myAttacked = someUnits;
		return true;
	}
	bool AttackPosition(const QC_Vector3f&, bool, f32) override
	{
		// The target point is not kept; a test sees only that the order was given.
		myOrders.push_back("attack ground");
		return true;
	}
	bool SetPatrolRoute(const std::vector<std::vector<f32>>& someRoutes, bool aQueuedFlag, bool) override
	{
		myOrders.push_back(aQueuedFlag ? "patrol queued" : "patrol");
		myRoutes = someRoutes;
		return true;
	}
	bool AttackBuilding(s32 aBuildingKey, bool, bool) override
	{
		myOrders.push_back("attack building " + std::to_string(aBuildingKey));
		return true;
	}
	bool Repair(const std::vector<u16>& someUnits, bool aQueuedFlag) override
	{
		myOrders.push_back(aQueuedFlag ? "repair queued" : "repair");
		// Shares myAttacked with AttackUnits, each call replacing the list. The last entry of
		// myOrders tells which order the units belong to.
		myAttacked = someUnits;
		return true;
	}
	bool SquadLoadContainer(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool) override
	{
		// The entering unit's id comes first, then the transport's: unit 3 into transport 7 gives
		// "enter 3 7". ContainerLoad keeps the same order.
		myOrders.push_back("enter " + std::to_string(aUnit.myId) + " " + std::to_string(aTransport.myId));
		return true;
	}
	bool ContainerLoad(const PLP_Unit& aUnit, const PLP_Unit& aTransport, bool) override
	{
		myOrders.push_back("load " + std::to_string(aUnit.myId) + " " + std::to_string(aTransport.myId));
		return true;
	}
	void ShowMoveTargetMarkers() override {}
	void ShowCoverPreview() override { ++myCoverPreviews; }
	void ClearMoveMarkers() override {}
	// Drawing is const in the interface, which is why myDrawn is mutable. The list grows over
	// frames until the test clears it.
	void DrawSelectionOutlines() const override { myDrawn.push_back(-1); }
	void DrawSquadOutline(s32 aSquadId) const override { myDrawn.push_back(aSquadId); }
	QC_Vector3f GetCenter() const override { return myCentre; }
	bool HasBallisticShooter() const override { return myBallisticFlag; }
	f32 GetMaxWeaponRange() const override { return myMaxRange; }
	f32 GetMinWeaponRange() const override { return myMinRange; }
	f32 GetBallisticArcHeight(const QC_Vector3f&, f32) const override { return myArcHeight; }
	PLP_Unit* GetFirstBridgeLayer() const override { return myBridgeLayer; }
	void Follow(const PLP_Unit& aTarget) override { myOrders.push_back("follow " + std::to_string(aTarget.myId)); }
	void LayBridge(const QC_Vector3f& aPoint, f32 aHeading) override
	{
		myOrders.push_back("lay bridge");
		myBridgeAt = aPoint;
		myBridgeHeading = aHeading;
	}
	void ShowDeniedMarker(const QC_Vector3f&) override { ++myDeniedMarkers; }

	std::vector<s32> mySquads;
	bool myOtherPlayersFlag = false;
	bool myCommandableFlag = false;
	s32 myAttackStatus = 1;
	s32 myGroundStatus = 1;
	bool myReachableFlag = true;
	u32 myLongestQueue = 0;
	u32 myNotified = 0;
	QC_Vector3f myPlanClick;
	QC_Vector3f myPlanEnd;
	bool myPlanFormationFlag = false;
	bool myPlanCoverFlag = false;
	f32 myPlanCoverRadius = 0.0f;
	bool myAllInfantryFlag = false;
	bool myOnForestFlag = false;
	u32 myCoverPreviews = 0;
	QC_Vector3f myMoveAt;
	// Orders in the order they came, as plain text. Queued and direct orders differ in the text
	// only for move, patrol and repair.
	std::vector<std::string> myOrders;
	std::vector<u16> myAttacked;
	std::vector<std::vector<f32>> myRoutes;
	// The outlines drawn: -1 the selection's, else the squad's id.
	mutable std::vector<s32> myDrawn;
	// The pointer order modes' answers and orders.
	QC_Vector3f myCentre;
	bool myBallisticFlag = false;
	f32 myMaxRange = 0.0f;
	f32 myMinRange = 0.0f;
	f32 myArcHeight = 0.0f;
	// Borrowed: the test points it at a unit, and the selection does not delete it.
	PLP_Unit* myBridgeLayer = nullptr;
	QC_Vector3f myBridgeAt;
	f32 myBridgeHeading = 0.0f;
	u32 myDeniedMarkers = 0;
};

// Fixture that joins the interface under test to the fakes above. A test places units, moves the
// pointer, runs frames with Step and then reads mySelection, myActions or myUI.
class PLP_TangibleTest : public PLP_UnitHarborTest
{
protected:
	// One map unit is 1/1536 of the screen, or 2/3 of a pixel: world x 300 is about 0.195 of the
	// width, pixel 200.
	static constexpr f32 ourMap = 1536.0f;
	static constexpr f32 ourPixels = 1024.0f;

	void SetUp() override
	{
		PLP_UnitHarborTest::SetUp();
		// A fatal assertion in the base's SetUp only returns from that function, so it is checked
		// here before the unit table is used.
		if (HasFatalFailure())
			return;
		PLP_TangibleUI::Links links = MakeLinks();
		ChangeLinks(links);
		myUI = PLP_TangibleUI::Create(links, nullptr, nullptr, "group.nif", "building.nif", 20.0f);
		ASSERT_NE(myUI, nullptr);
		// The icons over the units, whose rectangles the pick reads (drawn
		// in the frame before the interface's update, as the UI handler
		// draws them).
		PLP_UnitWorldIcons::Links icons;
		icons.myUnits = myTable.get();
		icons.myLocalPlayer = myOwner;
		icons.myLocalTeam = 1;
		icons.myScreenPixels[0] = icons.myScreenPixels[1] = ourPixels;
		// All points report the same distance of 100, so distance cannot make one icon differ from
		// another. The result tells whether the point is on the screen, edges included.
		icons.myProject = [](const QC_Vector3f& aPoint, f32 (&aScreen)[2], f32& aDistance) {
			aScreen[0] = aPoint.x / ourMap;
			aScreen[1] = aPoint.z / ourMap;
			aDistance = 100.0f;
			return aScreen[0] >= 0.0f && aScreen[0] <= 1.0f && aScreen[1] >= 0.0f && aScreen[1] <= 1.0f;
		};
		myIcons = PLP_UnitWorldIcons::Create(
			icons, Ice::GetMember(PLCO_DataDirectory::GetInstance()->GetDataRoot(), "myPlayState.myUnitWorldIcons", Ice::FAIL_SILENT));
		ASSERT_NE(myIcons, nullptr);
		// Icons of a few map units on this camera's far view.
		myIcons->SetScale(0.1f);
	}
	// A fixture's own links over MakeLinks' before the interface is made.
	virtual void ChangeLinks(PLP_TangibleUI::Links& /*someLinks*/) {}
	// The links over the fixture's pointer, selection, units and camera.
	PLP_TangibleUI::Links MakeLinks()
	{
		PLP_TangibleUI::Links links;
		links.myPointer = &myPointer;
		links.mySelection = &mySelection;
		links.myUnits = myTable.get();
		links.mySquads = &mySquads;
		links.myLocalPlayer = myOwner;
		links.myLocalTeam = 1;
		links.myOrderMode = &myOrderMode;
		links.myOrderModeQueuedFlag = &myQueuedFlag;
		links.myScreenSize[0] = links.myScreenSize[1] = ourPixels;
		links.myScreenToWorld = [](f32 aX, f32 aY, QC_Vector3f& aPoint) {
			// Off the screen the point is left untouched and the call fails; the edges 0 and 1
			// still count as on it.
			if (aX < 0.0f || aX > 1.0f || aY < 0.0f || aY > 1.0f)
				return false;
			aPoint = QC_Vector3f(aX * ourMap, 0.0f, aY * ourMap);
			return true;
		};
		// Unlike myScreenToWorld this succeeds off the screen too: at x 1.5 the ray starts at
		// world x 2304 and goes straight down beside the map.
		links.myScreenRay = [](f32 aX, f32 aY, QC_Vector3f& anOrigin, QC_Vector3f& aDirection) {
			anOrigin = QC_Vector3f(aX * ourMap, 500.0f, aY * ourMap);
			aDirection = QC_Vector3f(0.0f, -1.0f, 0.0f);
			return true;
		};
		links.myProject = [](const QC_Vector3f& aPoint, f32 (&aPixel)[2]) {
			aPixel[0] = aPoint.x / ourMap * ourPixels;
			aPixel[1] = aPoint.z / ourMap * ourPixels;
			return aPixel[0] >= 0.0f && aPixel[0] <= ourPixels && aPixel[1] >= 0.0f && aPixel[1] <= ourPixels;
		};
		// Sizes do not depend on the place: 3 map units are 2 pixels everywhere.
		links.myProjectedSize = [](const QC_Vector3f&, f32 aLength) { return aLength / ourMap * ourPixels; };
		// The names are std::string, so the comparison is by text and not by the address of the
		// name passed in.
		links.myIsActionHeld = [this](const char* anAction) { return std::find(myHeld.begin(), myHeld.end(), anAction) != myHeld.end(); };
		links.myPlayerAction = [this](s32 anAction) { myActions.push_back(anAction); };
		return links;
	}
	void TearDown() override
	{
		// The icons and the interface hold the unit table's pointer, so they go before the units.
		// The table may be null when the base's SetUp failed.
		myIcons.reset();
		myUI.reset();
		if (myTable)
			myTable->DeleteAllUnits();
		PLP_UnitHarborTest::TearDown();
	}

	// A unit at world (x, z) of the local player (team 1) or of the other
	// player (team 2), seen.
	PLP_Unit* Place(u16 anId, const char* aType, f32 anX, f32 aZ, s32 aSquadId, bool anOwnFlag = true)
	{
		PLP_UnitContainer::CreateInfo info;
		info.myId = anId;
		info.myOwner = anOwnFlag ? myOwner : myOther;
		info.myTeam = anOwnFlag ? 1 : 2;
		info.myType = Type(aType);
		info.myPosition = QC_Vector3f(anX, 0.0f, aZ);
		// An unknown type name gives health 0 here instead of a null access; CreateUnit then
		// decides what becomes of it.
		info.myHealth = info.myType ? info.myType->GetHealth() : 0;
		info.mySquadId = aSquadId;
		PLP_Unit* unit = myTable->CreateUnit(info);
		if (unit)
		{
			(void)mySquads.AddUnit(*unit);
			// The set grows with each placed unit and is applied whole, so units placed earlier
			// stay seen.
			mySeen.SetBit(anId);
			myTable->ApplyVisibility(mySeen);
		}
		return unit;
	}
	// The pointer over world (x, z).
	void PointAt(f32 anX, f32 aZ)
	{
		myPointer.myX = anX / ourMap;
		myPointer.myY = aZ / ourMap;
	}
	// One frame of the interface.
	void Step()
	{
		// A frame lasts 0.05 seconds, so twenty steps pass one second of game time.
		QI_Time::ourElapsedTime = 0.05f;
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime + 0.05f;
		myIcons->Draw();
		(void)myUI->Update();
		// The edges are cleared after the update, so a press or release is seen in exactly one
		// frame.
		myPointer.Settle();
	}
	// A left drag from world (x0, z0) to (x1, z1), over several frames.
	void Drag(f32 anX0, f32 aZ0, f32 anX1, f32 aZ1)
	{
		PointAt(anX0, aZ0);
		myPointer.Press(0);
		Step();
		for (s32 i = 1; i <= 4; ++i)
		{
			PointAt(anX0 + (anX1 - anX0) * f32(i) / 4.0f, aZ0 + (aZ1 - aZ0) * f32(i) / 4.0f);
			Step();
		}
		myPointer.Release(0);
		Step();
	}
	// Press and release fall in two frames at the same point, so the interface sees them apart and
	// without a drag between them.
	void Click(u32 aButton, f32 anX, f32 aZ)
	{
		PointAt(anX, aZ);
		myPointer.Press(aButton);
		Step();
		myPointer.Release(aButton);
		Step();
	}

	PLCO_BitArray mySeen;
	PLP_TestPointer myPointer;
	PLP_RecordingSelection mySelection;
	// The interface holds the address of this and of myQueuedFlag, so a test switches the order
	// mode by writing here, and a change made by the interface can be read here.
	s32 myOrderMode = PLP_TangibleUI::NO_ORDER_MODE;
	bool myQueuedFlag = false;
	std::vector<std::string> myHeld;
	std::vector<s32> myActions;
	// Declared after the pointer, selection and modes it is linked to, so it is destroyed before
	// them even without TearDown.
	std::unique_ptr<PLP_TangibleUI> myUI;
	std::unique_ptr<PLP_UnitWorldIcons> myIcons;
};
