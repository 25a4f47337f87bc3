// PLP_TangibleUI: the in-world half of the local player's interface, one per
// match, made, driven every frame and deleted by the UI handler. Each frame
// it finds what lies under the pointer (units, the ground, water), sets the
// cursor kind that says what a click does there, and turns left clicks and
// left drags into selections (a click or a box: the own squads of what it
// covers; a box or click over other players' units alone attacks them with
// the selection) and right clicks into orders (over the ground a move, over
// an enemy an attack), through the selection (PLP_TangibleSelection). It
// keeps the mission script's order restrictions (PLP_OrderRestrictions): an
// order at a refused point is not sent, the game hears
// "ORDER_OUTSIDE_RESTRICTION_MASK" (player action 24) instead, once a press.
//
// While a selection drag runs the pointer belongs to the world
// (GetPointerBusyFlag): screens ignore mouse events then. A screen that
// takes the mouse calls DropPendingClick.
//
// Screen positions are fractions (0 .. 1 from the top left), world
// positions map units. Unit ids are client unit table slots (512 or more: no
// unit). The instance is reachable through GetCurrent while it lives.
// Main thread only.
#pragma once

#include "PLP_OrderRestrictions.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <memory>
#include <vector>

class Ice;
class PL3D_Rep;
class PLCO_PlayerInfo;
class PLP_Building;
class PLP_BuildingContainer;
struct PLP_EffectContext;
class PLP_SquadContainer;
class PLP_TangibleSelection;
class PLP_Unit;
class PLP_UnitContainer;
class QG_Device;

class PLP_TangibleUI
{
public:
	enum : s32
	{
		NO_ORDER_MODE = 19,
		ORDER_MODE_FORCE_ATTACK = 1,
		ORDER_MODE_MOVE = 3,
		ORDER_MODE_MOVE_BACKWARDS = 4,
		ORDER_MODE_STACK = 7,
		ORDER_MODE_DROP_ZONE = 14,
		MAX_UNITS = 512,
	};
	// The cursor kinds the pointer asks for.
	enum CursorKind : s32
	{
		CURSOR_STANDARD = 0,
		CURSOR_MOVE = 1,
		CURSOR_ATTACK = 2,
		CURSOR_ATTACK_OOR = 3,
		CURSOR_REPAIR = 5,
		CURSOR_ENTER = 6,
		CURSOR_SET_LZ = 7,
		CURSOR_SET_LZ_OOZ = 8,
		CURSOR_BACKWARDS = 10,
		CURSOR_MOVE_ALLOWED = 25,
		CURSOR_MOVE_NOT_ALLOWED = 26,
		CURSOR_POSSIBLE_TO_SELECT = 27,
		CURSOR_COVER_POSITION = 28,
	};
	// The flags of a pick.
	enum : u32
	{
		PICK_GROUND = 0x2,
		PICK_UNIT = 0x4,
		PICK_WATER = 0x80,
	};
	// The game's player actions the pointer reports.
	enum : s32
	{
		ACTION_AGENT_SELECTED = 0,
		ACTION_AGENT_SELECTED_MULTIPLE = 1,
		ACTION_ORDER_OUTSIDE_RESTRICTION_MASK = 24,
		ACTION_GROUP_SELECT = 30,
		ACTION_SINGLE_SELECT = 31,
		ACTION_UNIT_SELECTED = 35,
	};

	// What the interface reads and asks of the objects around it; the UI
	// handler fills it from the view, tests from their fixtures.
	struct Links
	{
		QG_Device* myPointer = nullptr;
		PLP_TangibleSelection* mySelection = nullptr;
		PLP_UnitContainer* myUnits = nullptr;
		PLP_SquadContainer* mySquads = nullptr;
		// The garrisonable buildings (may be null: none are selected).
		PLP_BuildingContainer* myBuildings = nullptr;
		// PLCO_IGame::BuildingAttackUnits for the local player.
		std::function<void(s32, const std::vector<u16>&)> myBuildingAttackUnits;
		// PLCO_IGame::ContainerUnloadAll for the local player (carrier,
		// queued).
		std::function<void(u16, bool)> myContainerUnloadAll;
		// The camera turns to look at a point over aSeconds; the camera
		// focuses on a unit (the UI handler's FocusCameraOnUnit).
		std::function<void(const QC_Vector3f&, f32)> myCameraLookAt;
		std::function<void(u16)> myFocusCameraOnUnit;
		const PLCO_PlayerInfo* myLocalPlayer = nullptr;
		s32 myLocalTeam = 0;
		// The UI handler's order mode (19: none) and its queue flag.
		s32* myOrderMode = nullptr;
		bool* myOrderModeQueuedFlag = nullptr;
		// The ground point under a screen point; false when the ray misses.
		std::function<bool(f32, f32, QC_Vector3f&)> myScreenToWorld;
		// The camera's position and the unit direction through a screen
		// point.
		std::function<bool(f32, f32, QC_Vector3f&, QC_Vector3f&)> myScreenRay;
		// A world point's screen pixel (false off screen), and the
		// projected length in pixels of a world length at a point.
		std::function<bool(const QC_Vector3f&, f32 (&)[2])> myProject;
		std::function<f32(const QC_Vector3f&, f32)> myProjectedSize;
		// The screen in pixels.
		f32 myScreenSize[2] = { 1024.0f, 768.0f };
		// The key bindings' "held" state of an action by name.
		std::function<bool(const char*)> myIsActionHeld;
		// PLCO_IGame::PlayerAction for the local player.
		std::function<void(s32)> myPlayerAction;
		// The navigation mesh's distance from a point to the nearest forest.
		std::function<s32(const QC_Vector3f&)> myForestDistance;
		// A replay plays.
		std::function<bool()> myIsReplaying;
		// The playable rectangle: min x, min z, max x, max z.
		f32 myPlayfield[4] = { 0.0f, 0.0f, 1536.0f, 1536.0f };
		// The player's texts ("myToolTips", "myTUIText"; may be null).
		const Ice* myTexts = nullptr;
		// The effects' world the group-select marker is made in (null, or
		// no world in it: no marker, as in a test without a view).
		const PLP_EffectContext* myEffects = nullptr;
		// Order mode 14: a ground point lies in the local team's deployment
		// zone (empty: everywhere); the drop zone is placed at a point; the
		// placing is left without one.
		std::function<bool(const QC_Vector3f&)> myIsInDeploymentZone;
		std::function<void(const QC_Vector3f&)> myPlaceDropZone;
		std::function<void()> myCancelDropZone;
	};

	// The interface, or none when Init fails (logged). aData: the
	// "myTangibleUI" node (may be null) with the group-select marker's
	// fade-out time and height; aRoot: the game data's root node with the
	// cover settings (may be null).
	static std::unique_ptr<PLP_TangibleUI> Create(const Links& someLinks, const Ice* aData, const Ice* aRoot,
		const char* aGroupSelectMarkerFile, const char* aBuildingSelectMarkerFile, f32 aGroupSelectRadius);
	explicit PLP_TangibleUI(const Links& someLinks);
	~PLP_TangibleUI();
	PLP_TangibleUI(const PLP_TangibleUI&) = delete;
	PLP_TangibleUI& operator=(const PLP_TangibleUI&) = delete;

	static PLP_TangibleUI* GetCurrent() { return ourCurrent; }

	bool Init(const Ice* aRoot, const char* aGroupSelectMarkerFile, const char* aBuildingSelectMarkerFile);

	// Once a frame while the play layout is active (always true).
	bool Update();
	// The order-mode step alone.
	bool UpdateOrderMode();
	// A screen took the mouse: a pending ground order drag is dropped.
	void DropPendingClick();
	// Once a frame from the UI handler's drawing: the selection's outlines
	// and the outline of the infantry squad under the pointer.
	void Draw() const;
	s32 GetHoverSquad() const { return myHoverSquad; }

	// The pick under the pointer: PICK_ flags. anyUnitFlag false: a unit
	// of another team only when nothing is selected or it can be attacked;
	// aTypeFilter: bits 1 << unit kind, -1 all.
	u32 PickUnderCursor(bool anAnyUnitFlag, s32 aTypeFilter);
	bool IsInsidePlayfield() const;
	// Whether an order at the point (none: the point under the pointer) is
	// refused by the order mask; a refusal sets the cursor to 26.
	bool IsOrderRestricted(const QC_Vector3f* aPoint);
	bool LoadOrderMask(const char* aFileName) { return myRestrictions.LoadMask(aFileName); }
	void SetOrderMaskEnabled(bool anEnabledFlag) { myRestrictions.EnableMask(anEnabledFlag); }
	void SetTacticalAidArea(const QC_Vector3f& aCorner, const QC_Vector3f& anOtherCorner) { myRestrictions.SetTARectangle(aCorner, anOtherCorner); }
	void ClearTacticalAidArea() { myRestrictions.ClearTARectangle(); }
	bool IsOutsideTacticalAidArea(const QC_Vector3f& aPoint) const { return myRestrictions.RefusesTacticalAidAt(aPoint); }
	PLP_OrderRestrictions& GetRestrictions() { return myRestrictions; }

	// The selected garrisoned buildings (a click or a box over the local
	// team's garrisons selects them).
	PLP_Building* GetFirstSelectedBuilding() const { return mySelectedBuildings.empty() ? nullptr : mySelectedBuildings[0]; }
	void SelectBuilding(PLP_Building* aBuilding);
	bool HasSelectedBuildings() const { return !mySelectedBuildings.empty(); }
	const std::vector<PLP_Building*>& GetSelectedBuildings() const { return mySelectedBuildings; }

	// Both sides of the drag rectangle are shorter than 0.01.
	bool IsClick() const;
	bool GetPointerBusyFlag() const { return myPointerBusyFlag; }
	void ClearPointerBusyFlag() { myPointerBusyFlag = false; }
	bool GetBoxSelectingFlag() const { return myBoxSelectingFlag; }
	void GetCursorPosition(f32& aXOut, f32& aYOut) const;
	bool IsStackOrSelectTypeModifierHeld() const;
	// The cursor kind the pointer asked for this frame (the UI handler
	// hands it to the cursor).
	s32 GetCursorKind() const { return myCursorKind; }
	void SetCursorKind(s32 aKind) { myCursorKind = aKind; }

	const QC_Vector3f& GetGroundPoint() const { return myGroundPoint; }
	const QC_Vector3f& GetOrderDragStart() const { return myOrderDragStart; }
	const std::vector<u16>& GetMouseOverUnits() const { return myMouseOverUnits; }
	const std::vector<u16>& GetOwnTargets() const { return myOwnTargets; }
	const std::vector<u16>& GetOtherTargets() const { return myOtherTargets; }
	// x0, y0, x1, y1.
	const f32 (&GetDragRect() const)[4] { return myDragRect; }
	f32 GetDragSpread() const { return myDragSpread; }
	bool IsGroundOrderArmed() const { return myGroundOrderFlag; }
	bool IsTargetOrderArmed() const { return myTargetOrderFlag; }
	f32 GetCoverSystemForestRadius() const { return myCoverSystemForestRadius; }

	// --- Pointer selection and context orders (PLP_TangibleSelect.cpp) ---
	bool UpdateIdlePointer();
	void HandleDefaultPointer(u32 aFlags, bool aFromMinimapFlag, const QC_Vector3f* aTarget);
	bool CommitBuildingSelection();
	bool CommitUnitSelection();
	bool UpdateMoveMode();
	bool UpdateStackMode();
	// Order mode 1: a left click attacks the unit or the ground under the
	// pointer.
	bool UpdateForceAttackMode();
	// Order mode 14 (PLP_TangibleDropZone.cpp): over ground in the local
	// team's deployment zone the cursor is 7 and a left press places the
	// drop zone there; elsewhere the cursor is 8 and a press sends nothing;
	// a right press leaves the mode.
	bool UpdateDropZoneMode();
	void BeginTargetOrder(PLP_Building* aBuilding);
	void BeginGroundOrder();
	void FinishTargetOrder(bool aQueuedFlag, bool aBackwardsFlag);
	void IssueMoveOrder(bool aQueuedFlag, bool aBackwardsFlag);
	// somePoints: x, y, z each; one copy per member of the largest
	// selected squad.
	void IssuePatrolOrder(const std::vector<f32>& somePoints, bool aQueuedFlag, bool aBackwardsFlag);
	void DispatchOrder(const std::vector<u16>* someUnits, PLP_Building* aBuilding, bool aQueuedFlag, bool aFromListFlag,
		f32 anAttackRadius);
	s32 GetUnitAttackStatus(const PLP_Unit& aUnit) const;
	// The cursor and the right-click order over an own, allied or ownerless
	// unit: move onto the one selected squad's own unit, repair, board a
	// selected carrier or have a selected squad enter the unit.
	void UpdateContextCursor(u32 aFlags);
	// The group select: the local player's units of the unit's type within
	// the group-select radius (the whole map for a unit whose icon is lit)
	// join the own targets; but for a lit unit the group-select marker
	// shows around the unit (green, 2 x the radius across, on the ground,
	// water or ground object under it, raised by the marker's height),
	// opaque, and fades out over its fade-out time.
	void ShowGroupSelectMarker(const PLP_Unit& aUnit);
	// The group-select marker (null without an effects' world).
	const PL3D_Rep* GetGroupSelectMarker() const { return myGroupSelectMarker; }
	// The building's own residents leave it: it is evacuated (PLP_Building::
	// EvictAll), and each resident that is a squad of one or a vehicle is
	// sent to the walkable ground nearest to the building. True when one was
	// sent.
	bool EvacuateBuilding(PLP_Building& aBuilding);
	// A left press on a unit whose icon is lit: the camera looks at it (at
	// its building's place for a garrison); a second press on the same unit
	// within 0.5 s focuses the camera on it.
	void CheckFocusDoubleClick(const PLP_Unit& aUnit);
	// The last clicked unit while its double-click window is open, else
	// MAX_UNITS.
	u16 GetRecentlyClickedUnit() const;
	// The pointer's tooltip over a unit of a squad with a living member:
	// its owner's name (or the neutral text), the squad's type name, the
	// health of its first living member, and whether the squad is mostly
	// in the forest. Until the next frame that shows none.
	void ShowUnitTooltip(u16 aUnitId);

private:
	enum class SelectMode
	{
		REPLACE,
		ADD,
		TOGGLE,
	};
	bool PrivHeld(const char* anAction) const;
	bool PrivButtonDown(u32 aButton) const;
	bool PrivButtonPressed(u32 aButton) const;
	// The drag's start, end and rectangle at the cursor's position (given).
	void PrivStartDragAtCursor(f32& aXOut, f32& aYOut);
	bool PrivButtonReleased(u32 aButton) const;
	bool PrivReplaying() const;
	s32 PrivOrderMode() const { return myLinks.myOrderMode ? *myLinks.myOrderMode : s32(NO_ORDER_MODE); }
	bool PrivQueuedFlag() const { return myLinks.myOrderModeQueuedFlag && *myLinks.myOrderModeQueuedFlag; }
	void PrivSetOrderMode(s32 aMode);
	// Places, tints and fades the group-select marker at a unit's place.
	void PrivShowGroupSelectMarker(const QC_Vector3f& aPosition);
	void PrivSetQueuedFlag(bool aFlag);
	bool PrivHasSquads() const;
	// The unit on the ray through a screen point (anyUnit: as the pick).
	PLP_Unit* PrivPickAt(f32 aX, f32 aY, bool anAnyUnitFlag, s32 aTypeFilter);
	// The standing building on the ray through a screen point.
	PLP_Building* PrivPickBuildingAt(f32 aX, f32 aY) const;
	// A click or box that took no unit takes the local team's garrisoned
	// buildings under it; true when it selected one.
	bool PrivSelectBoxBuildings(bool aClickFlag);
	// The residents of the selected buildings become the selection and
	// start a ground order.
	void PrivOrderBuildingResidents();
	bool PrivIsStationary(s32 aSquadId) const;
	void PrivApplySquads(SelectMode aMode);
	// The context rules of one selected squad over aUnit; true when one
	// applied.
	bool PrivRepairRule(s32 aSquadId, const PLP_Unit& aUnit);
	bool PrivLoadRule(s32 aSquadId, const PLP_Unit& aUnit);
	bool PrivEnterRule(s32 aSquadId, const PLP_Unit& aUnit);
	bool PrivContextQueuedFlag() const { return PrivQueuedFlag() || PrivOrderMode() == ORDER_MODE_STACK; }
	void PrivLeaveStackMode();
	// A queued release near a selected unit's waypoint closes its route
	// into a patrol: the waypoints from there on (x, y, z each); false
	// when the release makes no patrol.
	bool PrivCollectPatrolPoints(std::vector<f32>& somePointsOut) const;
	// Infantry over ground near a forest: the cover positions around the
	// pointer are planned and previewed.
	void PrivCoverRule();
	bool PrivFormationTest(f32 aFactor, const QC_Vector3f& aCamera) const;
	void PrivDragPhases(bool aFromMinimapFlag, bool aRestrictedFlag, const QC_Vector3f& aCamera);

	static inline PLP_TangibleUI* ourCurrent = nullptr;

	Links myLinks;
	PLP_OrderRestrictions myRestrictions;
	s32 myCursorKind = CURSOR_STANDARD;

	// Pointer geometry.
	f32 myDragStart[2] = {};
	f32 myDragEnd[2] = {};
	f32 myDragRect[4] = {};
	bool myBoxSelectingFlag = false;
	bool myPointerBusyFlag = false;
	f64 myLeftHeldTime = 0.0;
	bool myRightHeldLastFrameFlag = false;

	// Pick results.
	QC_Vector3f myGroundPoint;
	QC_Vector3f myLastGroundPoint;
	QC_Vector3f myRightPressPoint;
	f32 myDragSpread = 1.0f;
	std::vector<u16> myMouseOverUnits;

	// Target lists.
	std::vector<u16> myOwnTargets;
	std::vector<u16> myOtherTargets;
	std::vector<u16> myOrderTargets;
	PLP_Building* myOrderTargetBuilding = nullptr;
	std::vector<s32> myBoxBuildings;
	std::vector<PLP_Building*> mySelectedBuildings;

	// Order drag.
	bool myGroundOrderFlag = false;
	bool myTargetOrderFlag = false;
	f64 myOrderDragTime = 0.0;
	QC_Vector3f myOrderDragStart;
	bool myFormationDragFlag = false;
	bool myMoveBackwardsFlag = false;
	bool myRefusalNotedFlag = false;

	// Double click.
	u16 myLastClickedUnit = MAX_UNITS;
	f64 myDoubleClickDeadline = 0.0;
	u16 myFocusUnit = MAX_UNITS;
	f64 myFocusDeadline = 0.0;
	bool myTooltipShownFlag = false;
	s32 myHoverSquad = -1;
	f32 myGroupSelectRadius = 0.0f;
	f32 myGroupSelectMarkerFadeoutTime = 0.0f;
	f32 myGroupSelectMarkerHeight = 0.0f;
	// Made by Init in the effects' world, hidden until a group select.
	PL3D_Rep* myGroupSelectMarker = nullptr;

	// Cover settings.
	f32 myCoverSystemRadius = 0.0f;
	f32 myCoverSystemDelay = 0.0f;
	f32 myCoverSystemForestRadius = 0.0f;
	f32 myCoverSystemForestDelay = 0.0f;
	f32 myDeploymentPulseSpeed = 1.0f;
	f32 myDeploymentPulseDepth = 0.5f;
};
