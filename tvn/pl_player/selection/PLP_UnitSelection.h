// PLP_UnitSelection: the local player's unit selection of one match. It
// holds squad ids, never units: the current selection, the ten stored
// selections the group keys recall (each with its formation kind), the
// squads of the latest reinforcement drop, and the active unit type whose
// squads the ability orders address first. Every operation looks the squads
// up afresh in the player's squad list; an id the list no longer holds is
// skipped, and a member whose unit slot is empty counts as no unit.
//
// A set (SquadSet) holds at most 16 squads; the first three that joined are
// its leading squads, and a ring of three copies keeps its earlier states
// (entry 1 is the last selection that differed from the current one, which
// the previous-selection key recalls).
//
// The selection's orders go to the game's command interface for the local
// player; observers (the combat HUD, the order palette) hear of every change
// through UpdateObservers. The stored selections are saved with the game as
// the dynamic member "myStoredSelections"; "myEnableDisbandUnitFlag" is a
// saved member.
//
// One per match, made by the player view (Create); main thread only. The
// group-move work lists are the selection's own and make PlanGroupMove
// non-reentrant.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <functional>
#include <memory>
#include <vector>

class Ice;
class PLCO_IGame;
class PLCO_IPlayer;
class PLCO_PlayerInfo;
class PLCO_UnitType;
class PL3D_Rep;
class PLP_CoverMap;
class PLP_FormationGround;
class PLP_PredefinedSquad;
class PLP_SelectionMarkers;
class PLP_SquadContainer;
class PLP_Unit;
class PLP_UnitFeedback;
struct PLP_EffectContext;
struct PLP_FormationSlot;

class PLP_UnitSelection : public PLCO_Persistent<PLP_UnitSelection>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_UnitSelection";
	static constexpr s32 ourMaxSquads = 16;
	static constexpr s32 ourMaxLeadingSquads = 3;
	static constexpr s32 ourStoredSelectionCount = 10;
	// A formation kind: box, line, none chosen.
	enum : s32
	{
		FORMATION_BOX = 0,
		FORMATION_LINE = 1,
		FORMATION_NONE = 3,
	};
	// The facing angle of a group move without a drag (outside atan2's range).
	static constexpr f32 ourNoFacing = 100.0f;

	// A screen that shows the selection. False: it failed, and the later
	// observers are not told.
	class Observer
	{
	public:
		virtual ~Observer() = default;
		virtual bool OnSelectionChanged() = 0;
	};

	// What the selection works on; the player view fills it, tests fill what
	// they use. Absent parts are skipped: no squads, no sending, no voice.
	struct Context
	{
		PLP_SquadContainer* mySquads = nullptr;
		PLCO_IGame* myGame = nullptr;
		// The sender named in every command.
		PLCO_IPlayer* myPlayer = nullptr;
		// The local player's record: an own unit is one it owns.
		const PLCO_PlayerInfo* myLocalPlayer = nullptr;
		PLP_UnitFeedback* myFeedback = nullptr;
		// The first-time tips' squad-selected mark, set whenever a squad is
		// added to a set.
		bool* mySquadSelectedFlag = nullptr;
		// The game clock in seconds (empty: the frame clock).
		std::function<f32()> myClock;
		// The in-world interface's selected buildings: make aBuildingKey the
		// only selected one, clear them.
		std::function<void(s32 aBuildingKey)> mySelectBuilding;
		std::function<void()> myClearSelectedBuildings;
		// The residents of the in-world interface's selected buildings (unit
		// ids): the fire behaviour orders and queries of an empty selection.
		std::function<std::vector<u16>()> mySelectedBuildingResidents;
		// The UI handler: a scripted camera owns the screen; its order mode
		// reset to none and left.
		std::function<bool()> myCinematicFlag;
		// A move target is one of the player's perimeter points (the move's
		// voice line then is the perimeter point's).
		std::function<bool(const QC_Vector3f& aPosition)> myPerimeterPointFlag;
		std::function<void()> myClearOrderMode;
		// The ground the group-move formation fits its slots to (null: the
		// current navigation mesh's obstacles, the map's playable rectangle,
		// the other units and myCoverMap's cover points) and the ground
		// height of a point (null: the map drawer's).
		const PLP_FormationGround* myGround = nullptr;
		PLP_CoverMap* myCoverMap = nullptr;
		f32 (*myGroundHeight)(f32 anX, f32 aZ) = nullptr;
		// The effects' world the order markers are made in (null: none, the
		// markers are read but never shown) and the game data's root, whose
		// strategic map gives the request text colour.
		const PLP_EffectContext* myEffects = nullptr;
		const Ice* myDataRoot = nullptr;
		// Where the building of aBuildingKey stands, its radius and model
		// (for the attack-building and enter-building markers); false or
		// empty: no such building, no marker.
		std::function<bool(u32 aBuildingKey, QC_Vector3f& aPositionOut, f32& aRadiusOut, PL3D_Rep*& aModelOut)> myBuildingPlace;
		// The player object's table of assigned units: the owner record the
		// game handed the unit of an assignment key to (null: none, or no
		// table).
		std::function<const PLCO_PlayerInfo*(u32 anAssignmentKey)> myAssignedOwner;
	};

	// One set of selected squads.
	class SquadSet
	{
	public:
		explicit SquadSet(PLP_UnitSelection& anOwner);
		SquadSet(const SquadSet&) = delete;
		SquadSet& operator=(const SquadSet&) = delete;

		// Appends the squad (below 16 squads; no duplicate test: callers
		// test membership first), and to the leading squads below 3; marks
		// the squad-selected flag. aRecordFlag: NoteChange.
		void AddSquad(const PLP_PredefinedSquad* aSquad, bool aRecordFlag);
		// Removes the squad's id from the squads and the leading squads
		// (order kept).
		void RemoveSquad(const PLP_PredefinedSquad* aSquad, bool aRecordFlag);
		// Empties the squads and the leading squads, recorded.
		void Clear();
		// The history step: rotate the ring when the clock moved, copy the
		// squads into entry 0, keep entry 1 the last differing selection.
		void NoteChange();
		// The previous-selection key: the squads become history entry 1's
		// (squads gone are dropped, squads with a unit in a transport or
		// building skipped), and entries 0 and 1 swap.
		void RevertToPrevious();
		// The unit leaves every squad of the set; squads left empty leave
		// the set, its leading squads and its history; a leading place freed
		// goes to the first squad not yet leading.
		void RemoveUnit(const PLP_Unit& aUnit);

		bool HasSquad(s32 aSquadId) const;
		s32 Count() const { return mySquads.Count(); }
		bool IsEmpty() const { return mySquads.Count() == 0; }
		// History entry anIndex (0 newest, 1 previous, 2 spare).
		const QC_GrowingArray<s32>& GetHistory(s32 anIndex) const { return *myHistory[anIndex]; }

		QC_GrowingArray<s32> mySquads;
		QC_GrowingArray<s32> myLeadingSquads;
		QC_GrowingArray<s32> myHistoryLists[3];
		QC_GrowingArray<QC_GrowingArray<s32>*> myHistory;
		f32 myHistoryTime = -1.0f;

	private:
		PLP_UnitSelection& myOwner;
	};

	// A stored selection (group n + 1) and its formation kind.
	struct StoredSelection
	{
		explicit StoredSelection(PLP_UnitSelection& anOwner)
			: mySelection(anOwner)
		{
		}
		SquadSet mySelection;
		s32 myFormation = FORMATION_NONE;
	};

	// A selection, or null when its set-up from aData fails.
	static PLP_UnitSelection* Create(const Ice* aData, const Context& aContext);
	explicit PLP_UnitSelection(const Context& aContext);
	~PLP_UnitSelection() override;
	// The order markers, the outline and the display values from aData (the
	// in-game input's settings, PLP_SelectionMarkers::Init); false when they
	// are missing.
	bool Init(const Ice* aData);
	Context& GetContext() { return myContext; }

	// Persistence: the stored selections as the dynamic member
	// "myStoredSelections".
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;
	bool Save(PLCO_PersistenceDatabaseWriteLump& aLump) const;
	bool Load(const PLCO_PersistentDynamicMember& aMember);

	// Observers, in registration order.
	void AddObserver(Observer* anObserver);
	void RemoveObserver(Observer* anObserver);
	// Asks each observer; the first failure is logged and ends it (false).
	// Then recomputes the all-infantry mark.
	bool UpdateObservers();

	// The sets.
	SquadSet& GetCurrentSelection() { return myCurrentSelection; }
	const SquadSet& GetCurrentSelection() const { return myCurrentSelection; }
	StoredSelection& GetStoredSelection(s32 anIndex) { return *myStoredSelections[anIndex]; }
	const StoredSelection& GetStoredSelection(s32 anIndex) const { return *myStoredSelections[anIndex]; }
	const SquadSet& GetLastDeliveredSquads() const { return myLastDeliveredSquads; }

	// Selecting. These change the sets only: the caller notifies
	// (UpdateObservers) once its whole change is made.
	void SelectSquad(PLP_PredefinedSquad* aSquad, bool aSelectBuildingFlag, bool aFeedbackFlag);
	void ToggleSquad(PLP_PredefinedSquad* aSquad);
	void RemoveSquad(const PLP_PredefinedSquad* aSquad);
	void Clear();
	void SelectPrevious();
	void SetLastDeliveredSquads(const std::vector<u16>& someUnitIds);
	void SelectLastDeliveredSquads();
	// Stores the current selection into stored selection anIndex (0 to 9)
	// with the formation kind, and notifies.
	void StoreSelection(s32 anIndex);

	// Unit removal: from every set (notifies), or only the member entry.
	void OnUnitRemoved(const PLP_Unit& aUnit);
	void RemoveUnitFromSquads(u16 aUnitId);

	// Other operations.
	void DisbandSelected();
	bool SetFireBehaviour(u8 aBehaviour);
	void UpdateActiveUnitType();
	void CycleActiveUnitType(bool aForwardFlag);
	const PLCO_UnitType* GetActiveUnitType() const { return myActiveUnitType; }
	void SetActiveUnitType(const PLCO_UnitType* aType) { myActiveUnitType = aType; }

	// Queries (the current selection unless a set is named).
	PLP_Unit* GetFirstUnit() const;
	QC_Vector3f GetCenter(const SquadSet& aSet) const;
	QC_Vector3f GetSelectionCenter() const { return GetCenter(myCurrentSelection); }
	PLP_PredefinedSquad* GetLargestSquad(const SquadSet& aSet) const;
	PLP_Unit* GetFirstBridgeLayer(const SquadSet& aSet) const;
	bool ContainsUnit(const SquadSet& aSet, const PLP_Unit& aUnit) const;
	bool ContainsUnit(const SquadSet& aSet, u16 aUnitId) const;
	bool AreAllInContainer(const SquadSet& aSet, const PLP_Unit* aContainer) const;
	bool IsAllInfantry() const;
	bool GetAllInfantryFlag() const { return myAllInfantryFlag; }
	bool HasForeignUnits() const;
	// The selection is one squad of one unit of a script player's record
	// that the game handed to the local player (its assignment key names
	// the local player's record in the table of assigned units), and the
	// local player is no spectator: such a unit takes the player's orders
	// and may be taken under direct fire.
	bool IsCommandableForeignUnit() const;
	// The owner record of every member unit of the selected squads, in
	// order (null for a unit without an owner).
	std::vector<const PLCO_PlayerInfo*> GetSelectedOwners() const;
	bool GetCommonFireBehaviour(s32& aBehaviourOut) const;
	PLP_Unit* GetSingleTransport() const;
	u32 GetLongestOrderQueue() const;
	f32 GetSlowestSpeed() const;
	f32 GetMinWeaponRange() const;
	f32 GetMaxWeaponRange() const;
	bool CanAttackUnit(const PLP_Unit& aTarget) const;
	// 3: nothing to engage the target's class with (or an empty selection);
	// 0: none in range; 1 in range; 2 in range, but a leading squad's first
	// member's weapon cannot take the target.
	s32 GetAttackStatus(const PLP_Unit& aTarget) const;
	// 1: ground attack allowed and some unit in range of (anX, aZ); 3: in
	// range but not allowed; 0: none in range.
	s32 GetAttackGroundStatus(f32 anX, f32 aZ) const;
	bool CanFireAtPosition(const QC_Vector3f& aPosition) const;
	bool HasBallisticShooter() const;
	bool CanBallisticReach(const QC_Vector3f& aPoint) const;
	// Per squad the mean (launch angle, 3D distance) of its members with a
	// weapon, the mean over the squads: tan(angle) x distance / (pi x
	// max(aDivisor, 1)); 0 when no squad gives one. A weapon's launch
	// angle is the low arc's that its largest range reaches at 45 degrees.
	f32 GetBallisticArcHeight(const QC_Vector3f& aPoint, f32 aDivisor) const;
	// False when the point lies in an obstacle of the navigation layer of
	// some selected unit's path type (0 to 5); true without a navigation
	// mesh.
	bool IsPointReachable(const QC_Vector3f& aPoint) const;
	// Units of more than one kind: a type differing from the first unit's
	// (either not infantry), or infantry of a squad of another name.
	bool HasSeveralUnitKinds() const;
	// Every move target that is not a cover place lies on a forest cell of
	// the ground map (true without one to test).
	bool AreMoveTargetsOnMarkedCells() const;
	// The selected units (squad and member order), each once.
	std::vector<u16> GetSelectedUnitIds() const;

	// The group move: each moving squad gets its slot of the formation at
	// aClick and its units' places around it as move targets. Always true.
	bool PlanGroupMove(const QC_Vector3f& aClick, const QC_Vector3f& aDragEnd, s32 aKind, f32 aSpacing, bool aFormationFlag,
		bool aCoverFlag, f32 aCoverRadius);
	// The slot of each moving squad (the j-th squad of the sorted squads
	// takes the j-th sorted slot); someSlotsOut[i] is the slot index of
	// moving squad i.
	static void AssignFormationSlots(const QC_Vector3f& aClick, const std::vector<QC_Vector3f>& someSquadCentres,
		const std::vector<QC_Vector3f>& someSlots, s32 aFormationKind, std::vector<s32>& someSlotsOut);
	void AssignFormationSlots(const QC_Vector3f& aClick);
	// The moving squads and their assigned slots of the last group move.
	const std::vector<PLP_PredefinedSquad*>& GetMovingSquads() const { return myMovingSquads; }
	const std::vector<s32>& GetAssignedSlots() const { return myAssignedSlots; }
	const QC_GrowingArray<PLP_FormationSlot>& GetSquadSlots() const;
	f32 GetGroupMoveFacing() const { return myGroupMoveFacing; }
	// The formation kind of group moves (0 box, 1 line); kind 3 changes
	// nothing.
	s32 GetFormationKind() const { return myFormationKind; }
	void SetFormationKind(s32 aKind);
	f32 myLastGroupMoveX = 0.0f;
	f32 myLastGroupMoveZ = 0.0f;

	// The orders to the selection.
	void Stop();
	void MoveTo(bool aQueuedFlag, bool aBackwardsFlag, f32 aSpeed);
	// aRoutes: one point list (x, y, z each) per squad member.
	void SetPatrolRoute(const std::vector<std::vector<f32>>& aRoutes, bool aQueuedFlag, bool aBackwardsFlag, f32 aSpeed);
	void AttackUnits(const std::vector<u16>& someTargets, bool aQueuedFlag, bool aFromListFlag);
	void AttackBuilding(u32 aBuildingKey, bool aQueuedFlag, bool aFromListFlag);
	void AttackPosition(const QC_Vector3f& aPosition, bool aQueuedFlag, f32 aMarkerRadius);
	void Follow(const PLP_Unit& aTarget);
	bool SquadLoadContainer(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag);
	bool ContainerLoad(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag);
	void Repair(const std::vector<u16>& someTargets, bool aQueuedFlag);
	void LayBridge(f32 anX, f32 aY, f32 aZ, f32 aHeading);
	bool EnterBuilding(u32 aBuildingKey, bool aQueuedFlag);
	bool EnterBuildingWithUnit(const PLP_Unit* aUnit, const SquadSet& aSet, u32 aBuildingKey, bool aQueuedFlag);

	// Special abilities of key aKey (an ability's id), of the squads of the
	// active unit type (all squads with anAllTypesFlag): every ready or
	// pending one without a target; at a target, those of one squad (the
	// nearest with a ready ability, else the one that waited longest);
	// deploying, every processing one.
	void UseAbility(u32 aKey, bool anAllTypesFlag);
	void UseAbilityAtPosition(u32 aKey, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, bool anAllTypesFlag);
	void UseAbilityOnUnit(u32 aKey, const PLP_Unit& aTarget, bool anAllTypesFlag);
	void UseAbilityOnBuilding(u32 aKey, u32 aBuildingKey, const QC_Vector3f& aBuildingPosition, bool anAllTypesFlag);
	void UseAbilityOnProp(u32 aKey, u32 aPropKey, const QC_Vector3f& aPropPosition, bool anAllTypesFlag);
	void DeployAbilities(u32 aKey, bool anAllTypesFlag);
	// The markers of the current selection's orders and its outlines
	// (PLP_UnitSelectionMarkers.cpp; PLP_SelectionMarkers does the work).
	PLP_SelectionMarkers* GetMarkers() const { return myMarkers.get(); }
	void ShowMoveMarker(const QC_Vector3f& aPosition);
	void ShowDeniedMarker(const QC_Vector3f& aPosition);
	void ClearMoveMarkers();
	void ClearCoverPreview();
	void ShowTacticalAidMarker(const QC_Vector3f& aPosition, f32 aDy, f32 aDx);
	void ShowPickupSpotMarker(const QC_Vector3f& aPosition);
	void ShowMoveTargetMarkers();
	void ShowMoveDirectionMarkers();
	void ShowCoverPreview();
	void ShowOrderQueueMarkers();
	// Every frame: the outlines of the selected infantry squads, and of the
	// squad under the pointer (an id the squad list does not hold: none).
	void DrawSelectionOutlines() const;
	void DrawSquadOutline(s32 aSquadId) const;

	// Set by the game's events.
	// Saved: "myEnableDisbandUnitFlag".
	bool myEnableDisbandUnitFlag = true;
	bool myFireBehaviourChangeFlag = true;

	// The context's game clock.
	f32 GetNow() const;

private:
	PLP_PredefinedSquad* PrivSquad(s32 aSquadId) const;
	bool PrivIsOwn(const PLP_Unit* aUnit) const;
	std::vector<PLP_PredefinedSquad*> PrivSelectedSquads() const;
	// The residents of the selected buildings that exist and have an owner.
	std::vector<PLP_Unit*> PrivBuildingResidents() const;
	void PrivPlayerAction(u32 anAction) const;
	bool PrivLoadOrder(const PLP_Unit* aUnit, const PLP_Unit* aTransport, bool aQueuedFlag, bool aContainerFlag);
	bool PrivEnterSquad(const PLP_PredefinedSquad& aSquad, u32 aBuildingKey, bool aQueuedFlag) const;
	// The selected squads of the active unit type (all with anAllTypesFlag).
	std::vector<PLP_PredefinedSquad*> PrivAbilitySquads(bool anAllTypesFlag) const;
	// The squad whose abilities of aKey set off at aPosition; null for none.
	PLP_PredefinedSquad* PrivChooseAbilitySquad(u32 aKey, const QC_Vector3f& aPosition, bool anAllTypesFlag) const;
	// Sets off aUse on the chosen squad's ready and pending abilities.
	void PrivUseChosen(u32 aKey, const QC_Vector3f& aPosition, bool anAllTypesFlag,
		const std::function<void(class TVNP_AbstractAbility&)>& aUse);
	// The orders' own markers: marker aType at every existing unit of
	// someTargets with its unit type's radius (and its heading with
	// aHeadingFlag), each model blinking with the marker's blink; at a
	// building; at a place.
	void PrivMarkUnits(u32 aType, const std::vector<u16>& someTargets, bool aHeadingFlag) const;
	void PrivMarkBuilding(u32 aType, u32 aBuildingKey) const;
	void PrivMarkPlace(u32 aType, const QC_Vector3f& aPosition, f32 aRadius, f32 aHeading) const;

	Context myContext;
	bool myAllInfantryFlag = false;
	std::vector<std::unique_ptr<StoredSelection>> myStoredSelections;
	SquadSet myCurrentSelection;
	SquadSet* myActiveSelection;
	SquadSet myLastDeliveredSquads;
	QC_GrowingArray<Observer*> myObservers;
	s32 myFormationKind = FORMATION_LINE;
	const PLCO_UnitType* myActiveUnitType = nullptr;
	// The group-move work lists.
	std::vector<PLP_PredefinedSquad*> myMovingSquads;
	std::vector<s32> myAssignedSlots;
	std::vector<QC_Vector3f> mySquadSlotPositions;
	f32 myGroupMoveFacing = ourNoFacing;
	// The units that said their offensive ability's deployed line (once a
	// match each).
	std::vector<u16> myDeployedFeedbackUnits;
	std::unique_ptr<PLP_SelectionMarkers> myMarkers;
};
