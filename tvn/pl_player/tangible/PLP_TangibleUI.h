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
class PLCO_PlayerInfoTable;
class PLCO_SupportThing;
class PLP_BridgeLayer;
class PLP_BridgePreview;
class PLP_DirectControlCamera;
class PLP_Building;
class PLP_BuildingContainer;
struct PLP_EffectContext;
class PLP_SquadContainer;
class PLP_TangibleSelection;
class PLP_Unit;
class PLP_UnitContainer;
class QG_Device;
class QR_SurfaceInstance;

class PLP_TangibleUI
{
public:
	enum : s32
	{
		NO_ORDER_MODE = 19,
		ORDER_MODE_FORCE_ATTACK = 1,
		ORDER_MODE_MOVE = 3,
		ORDER_MODE_MOVE_BACKWARDS = 4,
		ORDER_MODE_REPAIR = 6,
		ORDER_MODE_STACK = 7,
		ORDER_MODE_FOLLOW = 8,
		ORDER_MODE_BLOW = 11,
		ORDER_MODE_LAY_BRIDGE = 12,
		ORDER_MODE_RALLY_POINT = 15,
		ORDER_MODE_REQUEST = 16,
		ORDER_MODE_OFFENSIVE_ABILITY = 17,
		ORDER_MODE_DEFENSIVE_ABILITY = 18,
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
		CURSOR_ATTACK_OOLOF = 4,
		CURSOR_REPAIR = 5,
		CURSOR_ENTER = 6,
		CURSOR_SET_LZ = 7,
		CURSOR_SET_LZ_OOZ = 8,
		CURSOR_FOLLOW = 9,
		CURSOR_BACKWARDS = 10,
		CURSOR_SUPPORT = 11,
		CURSOR_SUPPORT_OUTSIDE = 12,
		CURSOR_SUPPORT_NOT_ALLOWED = 30,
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
		ACTION_TA_OUTSIDE_RESTRICTED_AREA = 25,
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
		// The help box shows the entry of the interface's data at a member
		// path ("myHelpBoxes.myMoveOrder"), or hides (empty: no help box).
		std::function<void(const char* anEntry)> myShowHelpBox;
		std::function<void()> myHideHelpBox;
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

		// --- The in-world markers' drawing (null: nothing is drawn) ---
		// The world renderer's terrain-following line (two points, width,
		// ARGB colour, surface; null surface: the renderer's line) and
		// ground ring (centre, radius, width, ARGB colour, surface).
		std::function<void(const QC_Vector3f&, const QC_Vector3f&, f32, u32, QR_SurfaceInstance*)> myDrawGroundLine;
		std::function<void(const QC_Vector3f&, f32, f32, u32, QR_SurfaceInstance*)> myDrawGroundRing;
		// A rectangle on the screen (min x, min y, max x, max y, fractions
		// of the screen) with a one-pixel frame and a fill (ARGB each).
		std::function<void(const f32 (&)[4], u32, u32)> myDrawScreenRect;
		// The playfield border is not drawn now (the current camera's flag,
		// the strategic map shown, the UI handler's flag).
		std::function<bool()> myPlayfieldBorderHidden;
		// The navigation mesh's forest grid: the byte of cell (column along
		// x, row along z) of 3 units, 128 or more: forest. Null: no forest.
		std::function<u8(s32, s32)> myForestCell;
		// The terrain height at x, z (0 without ground; the water level is
		// myWaterLevel).
		std::function<f32(f32, f32)> myTerrainHeight;
		// The collision world's segment test from aFrom to aTo with the
		// test flags, skipping anIgnored's model: TRACE_NONE, or the first
		// hit (TRACE_GROUND or TRACE_OBJECT) with its point.
		std::function<s32(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, u32 aFlags, const PLP_Unit* anIgnored,
			QC_Vector3f& aHitOut)>
			myTraceSegment;
		// Direct fire: the game's commands for the local player (the unit
		// and on / firing; the aim point).
		std::function<void(u16, bool)> mySetDirectFireMode;
		std::function<void(u16, const QC_Vector3f&)> myDirectAttackAim;
		std::function<void(u16, bool)> myDirectAttackShoot;
		// The full-screen fade overlay comes (true) or goes over seconds.
		std::function<void(bool, f32)> myOverlayFade;
		// The camera: the previous one comes back; the game camera becomes
		// current and focuses a unit; the direct-control camera while it is
		// the current one (null otherwise).
		std::function<void()> myRestorePreviousCamera;
		std::function<void(u16)> mySwitchToGameCamera;
		std::function<PLP_DirectControlCamera*()> myDirectControlCamera;
		// The collision world's first hit on the segment from aStart to
		// anEnd, skipping anIgnoredUnit's model: the point and the unit hit
		// (MAX_UNITS: none, a building's key in aBuildingOut or -1); false
		// when nothing is hit (empty: nothing ever is).
		std::function<bool(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u16 anIgnoredUnit, QC_Vector3f& aHitOut,
			u16& aUnitOut, s32& aBuildingOut)>
			myProbeSegment;
		// Direct control taken: the "TacticalAids" screen closes and the UI
		// handler's current group is cleared.
		std::function<void()> myDirectControlTaken;
		// The player records (slot 255: the no-player record).
		const PLCO_PlayerInfoTable* myPlayers = nullptr;
		f32 myWaterLevel = 0.0f;

		// The pointer order modes.
		// The UI handler leaves its modes and closes the menus of one
		// (ClearModesAndCloseMenus with closing).
		std::function<void()> myLeaveModes;
		// The strategic map is open (the world takes no order then).
		std::function<bool()> myIsStrategicMapOpen;
		// PLCO_IGame::BlowerBlow for the local player.
		std::function<void(u16)> myBlowerBlow;
		// A rally point placed at the point (the UI handler sends it, leaves
		// the mode and opens the reinforcements).
		std::function<void(const QC_Vector3f&)> myPlaceRallyPoint;
		// The UI handler places a map signal, and sends one at a point.
		std::function<bool()> myIsPlacingMapSignal;
		// The selection's lead squad is another player's transport that
		// carries the local player's units (he may order it all the same).
		std::function<bool()> myIsOwnLoadedContainer;
		std::function<void(const QC_Vector3f&)> mySendMapSignal;
		// The UI handler aims a tactical aid: the aid (null: it is gone),
		// the aid fired from the first point toward the point, whether the
		// player's input is blocked, the "TacticalAids" screen closed.
		std::function<bool()> myIsAimingTacticalAid;
		std::function<const PLCO_SupportThing*()> myChosenTacticalAid;
		std::function<void(const QC_Vector3f&, const QC_Vector3f&)> myUseSupportWeapon;
		std::function<bool()> myIsInputBlocked;
		std::function<void()> myCloseTacticalAids;
		// The bridge search's ground: a bridge end at (x, z) of aPoint gets
		// its height; false when it lies in a blocked cell, under the water
		// or steeper than aMaxSlope (radians). A span S-E crosses an
		// obstacle (the water) of the ground layer.
		std::function<bool(QC_Vector3f& aPoint, f32 aMaxSlope)> myBridgeEndFits;
		std::function<bool(const QC_Vector3f& aStart, const QC_Vector3f& anEnd)> myBridgeSpansWater;
		// The ground path's length from a point to another (negative: no
		// path); the straight way between them is blocked.
		std::function<f32(const QC_Vector3f&, const QC_Vector3f&)> myPathLength;
		std::function<bool(const QC_Vector3f&, const QC_Vector3f&)> myStraightWayBlocked;
		// Order mode 14: a ground point lies in the local team's deployment
		// zone (empty: everywhere); the drop zone is placed at a point; the
		// placing is left without one.
		std::function<bool(const QC_Vector3f&)> myIsInDeploymentZone;
		std::function<void(const QC_Vector3f&)> myPlaceDropZone;
		std::function<void()> myCancelDropZone;
	};
	// The full-screen fade in front of a change of direct fire.
	struct OverlayFade
	{
		u32 myRequestedState = 0;
		f32 myDuration = 0.0f;
		f32 myElapsed = 0.0f;
		bool myActiveFlag = false;
	};
	enum : s32
	{
		DIRECT_FIRE_OFF = 0,
		DIRECT_FIRE_ON = 1,
		// The full-screen overlay of the fade.
		FADE_OVERLAY_ID = 1337,
	};
	static constexpr f32 ourOverlayFadeSeconds = 0.2f;
	// What a segment test hit.
	enum : s32
	{
		TRACE_NONE = 0,
		TRACE_GROUND = 1,
		TRACE_OBJECT = 2,
	};
	// A marker's look read from the game data ("myPlayfieldBorder",
	// "myForestBorder", the "myFireRangeBorders" groups): colour with alpha
	// 0, width, fade or animation time, surface (null: the renderer's line).
	struct Border
	{
		u32 myColor = 0x00FFFFFFu;
		f32 myWidth = 1.0f;
		f32 myTime = 0.0f;
		QR_SurfaceInstance* mySurface = nullptr;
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
	// and the outline of the infantry squad under the pointer, then the
	// in-world markers the pointer asked for (PLP_TangibleMarkers.cpp): the
	// playfield border with its fades, the attack area, the range rings and,
	// while "SHOW_ALL_HEALTH_MARKERS" is held, the line-of-fire border.
	void Draw();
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
	void SetCursorKind(s32 aKind) { SetCursorKind(aKind, true); }
	// Uncoloured: the kind's plain look (nothing can be done there).
	void SetCursorKind(s32 aKind, bool aColouredFlag)
	{
		myCursorKind = aKind;
		myCursorColouredFlag = aColouredFlag;
	}
	bool IsCursorColoured() const { return myCursorColouredFlag; }

	const QC_Vector3f& GetGroundPoint() const { return myGroundPoint; }
	const QC_Vector3f& GetOrderDragStart() const { return myOrderDragStart; }
	const std::vector<u16>& GetMouseOverUnits() const { return myMouseOverUnits; }
	// The local player's team once it joins one (the links' copy is the
	// team at the making).
	void SetLocalTeam(s32 aTeam) { myLinks.myLocalTeam = aTeam; }
	s32 GetLocalTeam() const { return myLinks.myLocalTeam; }
	const std::vector<u16>& GetOwnTargets() const { return myOwnTargets; }
	const std::vector<u16>& GetOtherTargets() const { return myOtherTargets; }
	// x0, y0, x1, y1.
	const f32 (&GetDragRect() const)[4] { return myDragRect; }
	f32 GetDragSpread() const { return myDragSpread; }
	bool IsGroundOrderArmed() const { return myGroundOrderFlag; }
	bool IsTargetOrderArmed() const { return myTargetOrderFlag; }
	f32 GetCoverSystemForestRadius() const { return myCoverSystemForestRadius; }

	// --- In-world markers (PLP_TangibleMarkers.cpp) ---
	// Once a console, when the console exists: the selection box's alphas
	// as the console variables "SelectionBox.FrameAlpha" and
	// "SelectionBox.ContentAlpha".
	static void RegisterConsoleVariables();
	static inline f32 ourSelectionBoxFrameAlpha = 0.75f;
	static inline f32 ourSelectionBoxContentAlpha = 0.03f;
	// The order modes ask for them frame by frame: Update clears the attack
	// area and the range rings every frame.
	// The force attack's area this frame: a ring around aCentre.
	void ShowAttackArea(const QC_Vector3f& aCentre, f32 aRadius);
	// The ground attack was given: the area fades out over 0.75 s, its
	// radius 0.5 smaller.
	void FadeAttackArea();
	// The selection's range rings this frame; off the frame before, they
	// grow from the centre again.
	void ShowRangeRings();
	// The pointer asks for the playfield border this frame (its fade-in
	// starts when it was off); LowerPlayfieldBorder: it no longer does and
	// the border fades out.
	void RaisePlayfieldBorder();
	void LowerPlayfieldBorder();
	bool IsPlayfieldBorderRaised() const { return myPlayfieldBorderFlag; }
	bool IsAttackAreaShown() const { return myAttackAreaFlag || myAttackAreaFade > 0.0f; }
	// The four sides of the playable rectangle with the alpha.
	void DrawPlayfieldBorder(s32 anAlpha) const;
	// The forest's edges within 8 cells of aPoint, fading out by 24 units.
	void DrawForestBorder(const QC_Vector3f& aPoint) const;
	// The one selected squad's (or the first selected building's first
	// resident squad's) first alive unit's weapon range, cut where the
	// ground and the objects block the shot; without such a unit the
	// polyline is empty. A building's line-test count is as it was after.
	void BuildLineOfFireBorder();
	void RefineLineOfFireRing(const PLP_Unit& aUnit, const QC_Vector3f& anOrigin, f32 aRange);
	bool TraceLineOfFire(const QC_Vector3f& anOrigin, const QC_Vector3f& aTarget, QC_Vector3f& anOut, u32 aFlags,
		const PLP_Unit* anIgnored) const;
	void DrawLineOfFireBorder() const;
	// x, y, z each.
	const std::vector<f32>& GetLineOfFirePolyline() const { return myLineOfFirePolyline; }
	// The markers' looks (tests set them; Init reads them).
	Border myPlayfieldBorder;
	Border myForestBorder;
	Border myMinRangeBorder;
	Border myMaxRangeBorder;
	Border myLineOfFireBorder;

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

	// --- Pointer order modes (PLP_TangibleOrderModes.cpp) ---
	// Each runs once a frame in its mode; a right press leaves it.
	// Mode 6: a click on a damaged own unit repairs it.
	bool UpdateRepairMode();
	// Mode 8: a click on a unit of the own team that moves follows it.
	bool UpdateFollowMode();
	// Mode 11: every selected squad's charges are blown.
	bool BlowSelected();
	// Mode 12: over water, a click lays a bridge where one fits.
	bool UpdateLayBridgeMode();
	// A start and an end around the ground point that the selection's
	// bridge layer can span (5 rings of 20 candidates); the bridge layer's
	// preview shows it.
	bool FindBridgePlacement(QC_Vector3f& aStartOut, QC_Vector3f& anEndOut);
	// The bridge layer drives to the nearer end and lays the bridge.
	void OrderLayBridge(const QC_Vector3f& aStart, const QC_Vector3f& anEnd);
	// Mode 15: a click on the ground places the rally point.
	bool UpdateRallyPointMode();
	// Mode 16: the request screen places the request; a right press
	// leaves.
	bool UpdatePlaceRequestMode();
	// Modes 17 and 18 (aKind 0 offensive, 1 defensive): the selection's
	// ability aimed and used.
	bool UpdateAbilityMode(s32 aKind);
	// The UI handler's map signal: a click sends it.
	bool UpdateMapSignalMode();
	// The UI handler's tactical aid: false when the aid is gone (the aim
	// ends with a log line, see Update).
	bool UpdateTacticalAidMode();
	// The force attack's area (the in-world markers draw it): its centre,
	// radius, fade timer (seconds left) and whether it shows this frame.
	const QC_Vector3f& GetAttackAreaCentre() const { return myAttackAreaCentre; }
	f32 GetAttackAreaRadius() const { return myAttackAreaRadius; }
	f32 GetAttackAreaFade() const { return myAttackAreaFade; }
	bool GetAttackAreaFlag() const { return myAttackAreaFlag; }
	bool GetRangeRingsFlag() const { return myRangeRingsFlag; }
	f32 GetRangeRingsStart() const { return myRangeRingsStart; }
	static constexpr f32 ourAttackAreaFadeSeconds = 0.75f;
	static constexpr f32 ourMinAttackAreaRadius = 2.5f;
	// The tactical aid's aim: armed (a first click), the click made, the
	// first point.
	bool IsAimArmed() const { return myAimArmedFlag; }
	bool IsAimClicked() const { return myAimClickFlag; }
	const QC_Vector3f& GetAimFirstPoint() const { return myAimFirstPoint; }
	// The bridge the bridge layer would lay (the last placement found).
	const PLP_BridgePreview& GetBridgePreview() const { return *myBridgePreview; }

	// --- Direct fire (PLP_TangibleDirectFire.cpp) ---
	// A key asks to leave: the fade starts while the mode is on and may
	// change.
	void RequestDirectFireToggle();
	// The fade out (0.2 s) before the change; the screens that offer
	// direct control call it once CanToggleDirectFire holds.
	void StartOverlayFade(OverlayFade& aFade);
	void StartOverlayFade() { StartOverlayFade(myOverlayFade); }
	// Steps the fade; true once, when it has run out (the overlay fades
	// back in).
	bool TickOverlayFade(OverlayFade& aFade);
	// At the end of the fade: on, a request to leave (state 0) is sent;
	// off, a request to take the selected commandable unit.
	bool ToggleDirectFire(u32 aRequestedState);
	// On; or off with one selected foreign unit the player may command,
	// owned by the no-player record.
	bool CanToggleDirectFire() const;
	// The game's answers: direct control set for a slot; the controlled
	// unit switched; a unit left direct control.
	void OnDirectControlConfirmed(u8 aPlayerSlot);
	void OnDirectFireUnitSwitched(u16 aUnitId, u8 aPlayerSlot);
	void OnUnitLeftDirectFire(u16 aUnitId);
	// Each frame while on (and no order mode): aim and fire.
	void UpdateDirectFire();
	void LeaveDirectFireCamera(bool aClearStateFlag);
	void ClearDirectFireState() { myDirectFireState = DIRECT_FIRE_OFF; }
	// The first hit along aSegment from aStart (the direct-control camera
	// current only): its point in anOut, the camera's target health.
	bool ProbeAimTarget(const QC_Vector3f& aSegment, const QC_Vector3f& aStart, QC_Vector3f& anOut, u16 anIgnoredUnit);
	s32 GetDirectFireState() const { return myDirectFireState; }
	s32 GetDirectFireUnit() const { return myDirectFireUnit; }
	bool IsDirectShooting() const { return myDirectShootFlag; }
	const OverlayFade& GetOverlayFade() const { return myOverlayFade; }
	// The aim record sent last: the camera's aim point, the weapon's.
	const f32 (&GetAimRecord() const)[6] { return myAimRecord; }

private:
	// The help box entry of an order mode; null: none.
	const char* PrivHelpBoxEntry(s32 aMode) const;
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
	// The move mode's step; aBorderRaisedFlag: it raised the playfield
	// border.
	bool PrivMoveModeStep(bool& aBorderRaisedFlag);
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
	bool myCursorColouredFlag = true;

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

	// In-world markers.
	bool myPlayfieldBorderFlag = false;
	f64 myPlayfieldBorderStartTime = 0.0;
	f64 myPlayfieldBorderEndTime = 0.0;
	// The line of fire's ring (a point and its angle each) and its polyline.
	struct RingPoint
	{
		QC_Vector3f myPoint;
		f32 myAngle;
	};
	std::vector<RingPoint> myLineOfFireRing;
	std::vector<f32> myLineOfFirePolyline;
	bool PrivReadBorders(const Ice* aRoot);

	// Cover settings.
	f32 myCoverSystemRadius = 0.0f;
	f32 myCoverSystemDelay = 0.0f;
	f32 myCoverSystemForestRadius = 0.0f;
	f32 myCoverSystemForestDelay = 0.0f;
	f32 myDeploymentPulseSpeed = 1.0f;
	f32 myDeploymentPulseDepth = 0.5f;

	// Pointer order modes.
	void PrivLeaveMode();
	// Both target lists emptied, the pick made: the unit under the
	// pointer (null: none), the pick's flags.
	const PLP_Unit* PrivPickTarget(u32& aFlagsOut);
	bool PrivOnStrategicMap() const { return myLinks.myIsStrategicMapOpen && myLinks.myIsStrategicMapOpen(); }
	QC_Vector3f myAttackAreaCentre;
	f32 myAttackAreaRadius = 0.0f;
	f32 myAttackAreaFade = 0.0f;
	bool myAttackAreaFlag = false;
	bool myRangeRingsFlag = false;
	bool myRangeRingsLastFlag = false;
	f32 myRangeRingsStart = 0.0f;
	bool myAimArmedFlag = false;
	bool myAimClickFlag = false;
	QC_Vector3f myAimFirstPoint;
	std::unique_ptr<PLP_BridgePreview> myBridgePreview;

	// Direct fire.
	s32 myDirectFireState = DIRECT_FIRE_OFF;
	s32 myDirectFireUnit = -1;
	bool myDirectShootFlag = false;
	OverlayFade myOverlayFade;
	f32 myAimRecord[6] = {};
};
