// PLG_UnitContainer: owns every unit (PLG_Unit) of a match and is the only
// place where units are made and destroyed. It hands out the unit ids 0 to
// 511 (PLG_UnitIds: in rotation, blocked 1 second after they are taken and
// 6 seconds after a removal), places a new unit on free ground, runs every
// unit once per simulation frame in id order, removes dead units and units
// that leave through a role change, and answers the area queries of the
// simulation through its unit grid.
//
// The game embeds one container and the container publishes itself as the
// match's one (ourInstance, installed on the thread while the match runs:
// PLG_MatchContext) while it lives; code that has only a unit
// id reaches units through it.
//
// The unit grid is a point grid (QM_PointGrid) of 96 x 96 cells over world
// x and z from -270 to 1806; the container keeps each unit's cell beside the
// unit's slot. Query results live in one shared buffer (GetQueryResult),
// valid until the next query; each query empties it first.
//
// Agents: the units are the agents 0 to 511 of the match's agent container
// (TVNG_AgentContainer), which looks them up here (UnitSource); the
// container files each unit in the agent container's grid when it is made,
// moves it there after each of its frames and takes it out when it goes.
//
// Squads: the embedded squad index (mySquadIndex) lists the units of each
// squad in the order they joined; a unit is entered with its squad id when
// it is made or loaded and taken out when it is removed.
//
// Persistence: the persistent type "PLG_UnitContainer" saves the unit ids'
// cursor and reuse times (PLG_UnitIds) and one dynamic member of type "PLG_Unit" per unit, keyed by the unit's persistent
// instance id, with the integer parameters "id" (unit id), "type" (the unit
// type's index) and "name" (the unit's name value). Loading re-creates each
// unit, whose own members then replace the construction values.
//
// Ownership: the units are the container's and are deleted through their
// virtual destructor; every service pointer is borrowed from the game.
// Simulation thread only; nothing is locked.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_IPlayerContainerListener.h"
#include "PLG_Unit.h"
#include "PLG_UnitIds.h"
#include "QC_GrowingArray.h"
#include "QC_List.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "QM_PointGrid.h"
#include "TVNG_AgentContainer.h"
#include "TVNG_SquadContainer.h"
#include "TVNG_GameObject.h"

class PLCO_BitArray;
class PLCO_DamageModel;
class PLCO_IPlayer;
class PLCO_Map;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLG_BuildingRelation;
class PLG_Player;
class PLG_PlayerContainer;
class PLG_UnitPredictions;
class PLG_UnitRelation;
struct PLG_PredictedState;
template <s32 N>
class PLG_ObjectGridOf;
using PLG_ObjectGrid = PLG_ObjectGridOf<TVNG_GameObject::GRID_SLOT_OBJECTS>;

class PLG_UnitContainer : public PLCO_Persistent<PLG_UnitContainer>, public TVNG_AgentContainer::UnitSource, public PLG_IPlayerContainerListener
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_UnitContainer";

	enum : u16
	{
		MAX_UNITS = PLG_UnitIds::NUM_IDS,
		NO_UNIT = PLG_UnitIds::NO_UNIT,
	};
	enum : s32
	{
		UNIT_GRID_CELLS = 96,
		// Placement mode of a unit whose spot is searched; any other mode
		// places the unit where it was asked for.
		SEARCH_PLACEMENT = -1,
		// Spawn source of a unit made by a script: it never starts frozen.
		SPAWN_SOURCE_SCRIPT = 4,
	};
	static constexpr f32 ourGridMin = -270.0f;
	static constexpr f32 ourGridMax = 1806.0f;

	// What the container hands to its units and reads itself; borrowed.
	// The player container is required. Without unit types no saved unit
	// can be re-created; without a map (PLCO_Map::GetInstance() is asked
	// when null) placement neither keeps units inside the playable area nor
	// sets them on the ground.
	struct Services
	{
		PLCO_DamageModel* myDamageModel = nullptr;
		PLG_PlayerContainer* myPlayers = nullptr;
		PLCO_UnitTypeSet* myUnitTypes = nullptr;
		PLCO_Map* myMap = nullptr;
		// Relations a removed unit takes part in are deleted (null: none).
		PLG_UnitRelation* myUnitRelations = nullptr;
		PLG_BuildingRelation* myBuildingRelations = nullptr;
		// The match's agents; units are filed in its grid (null: none).
		TVNG_AgentContainer* myAgents = nullptr;
	};

	// Walks the occupied slots in increasing id order, skipping the ids whose
	// bit is set in the exclusion set (bit id % 8 of byte id / 8), if any.
	class Iterator : public QC_Iterator<PLG_Unit*>
	{
	public:
		// Over the match's container; the set is borrowed (null: none).
		explicit Iterator(const u8* anExclusionSet = nullptr);

		bool First() override;
		bool IsDone() const override;
		// The unit at the current id; null once the walk is done.
		PLG_Unit* Get() const override;
		bool Next() override;

	private:
		bool PrivIsAdmitted(u16 anId) const;
		bool PrivSeek(u16 aFrom);

		PLG_UnitContainer* myContainer;
		const u8* myExclusionSet;
		u16 myCurrentId;
		u16 myPassedCount;
	};

	// Without services: no events leave and no saved unit can be re-created.
	PLG_UnitContainer();
	explicit PLG_UnitContainer(const Services& aServices);
	// Deletes every unit without any event and clears ourInstance.
	~PLG_UnitContainer() override;
	PLG_UnitContainer(const PLG_UnitContainer&) = delete;
	PLG_UnitContainer& operator=(const PLG_UnitContainer&) = delete;

	// PLCO_PersistentBase.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	// Beside the units, the order groups (PLG_AttackSubGroup): one
	// record "PLG_AttackSubGroup" per group, keyed 1, 2, ..., after the
	// units, with the parameters "members" (the member unit ids in the
	// group's order, separated by spaces), "spread" and "follow" (0 or 1).
	// A group that names no loaded unit, a unit twice or a unit of another
	// group refuses the load (logged).
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Makes a unit under a free id (anArgs' unit id is not read), placed at
	// or around the position asked for (see the placement search in the
	// source), announced to every player and listed in the unit grid. Null
	// when no id is free, the unit cannot be built or its type's default
	// state is unknown (logged; the unit is then removed again, its players
	// told, and its id blocked as after any removal).
	PLG_Unit* CreateUnit(const PLG_Unit::CreateArgs& anArgs);
	// Whether at least 10 ids are free now.
	bool HasFreeUnitIds() const;
	// Removes the unit: out of the grid, players told (UnitDestroy when
	// aDestroyedFlag, else UnitRemove), deleted, its id blocked for 6
	// seconds. False, nothing changed, for an id of 512 or more or an empty
	// slot.
	bool RemoveUnit(u16 aUnitId, bool aDestroyedFlag);
	// Removes every unit as not destroyed, in id order.
	void RemoveAllUnits();
	// A player leaves the match: in id order, each unit of the player's
	// record
	// lets go of the passengers of other players (unloaded, or retired when
	// they cannot leave) and is removed as not destroyed; no unit keeps the
	// player's record, which goes next.
	void RemoveUnitsOfLeavingPlayer(const PLG_Player* aRecord);
	// The player container's listener in its units' place, while this
	// container lives (with a player container): a leaving player's units
	// go, a squad's score is its units' experience, and a spectator who sees
	// everything is shown every unit.
	void PlayerLeaving(const PLG_Player* aRecord) override { RemoveUnitsOfLeavingPlayer(aRecord); }
	void SquadScored(s32 aSquadId, f32 anAmount) override { AddExperienceToSquad(aSquadId, anAmount); }
	void CollectUnitIds(PLCO_BitArray& someIds) const override;
	// One frame of every unit not frozen, in id order; removes the units
	// that died or leave. False (logged) at once when a unit's update fails.
	[[nodiscard]] bool Update();
	// After the step: every unit that is not frozen sends its frame to every
	// player, in id order. aStep: the step's length in seconds.
	void ReportFrames(f32 aStep);

	// The unit, or null for an id of 512 or more or a free slot.
	PLG_Unit* GetUnit(u16 aUnitId) const { return aUnitId < MAX_UNITS ? myUnitSlots[aUnitId] : nullptr; }
	// TVNG_AgentContainer::UnitSource.
	TVNG_Agent* GetUnitAgent(u16 aUnitId) const override { return GetUnit(aUnitId); }
	// The agent container the units are filed in from now on (null: none).
	// Units already made are filed in it (and out of the one before).
	void SetAgentContainer(TVNG_AgentContainer* anAgents);
	TVNG_AgentContainer* GetAgentContainer() const { return myAgents; }
	// The match's object grid (PLG_ObjectGrid.h), borrowed from the game;
	// null while none is given.
	void SetObjectGrid(PLG_ObjectGrid* aGrid) { myObjectGrid = aGrid; }
	PLG_ObjectGrid* GetObjectGrid() const { return myObjectGrid; }
	// A blower's blast (unless all units are disabled): every unit within
	// aRadius of aPosition (3-D) is handled in query order: a unit with a
	// blower is armed to go off PLG_OrderBlower::ourArmDelay from now, any
	// other living unit takes aDamage in full from no unit, in a random
	// horizontal direction, scored for anAttacker (may be null).
	void Blast(const QC_Vector3f& aPosition, f32 aRadius, s32 aDamage, PLCO_IPlayer* anAttacker);
	// A bridge or path collapses: kills, in id order and without a killer,
	// every living unit that stands strictly inside the rectangle (x and z)
	// and is neither an aircraft nor of a type that cannot be selected; one
	// log line per unit.
	void KillAllUnitsInArea(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ);
	u16 GetNumUnits() const { return myNumUnits; }
	// The slots by unit id; null marks a free id.
	PLG_Unit* const (&GetUnitSlots() const)[MAX_UNITS] { return myUnitSlots; }
	// Number of units whose owner is the player, and the sum of their types'
	// maintenance.
	s32 CountUnitsOfPlayer(const PLCO_IPlayer* aPlayer) const;
	s32 GetMaintenanceOfPlayer(const PLCO_IPlayer* aPlayer) const;

	// Area queries into the shared result (GetQueryResult), boundary
	// included: the units whose position lies within aRadius of aCentre in
	// three dimensions, or on the ground plane, in the order of their unit
	// ids. Nothing while the game is paused.
	const QC_GrowingArray<PLG_Unit*>& GetUnitsInSphere(const QC_Vector3f& aCentre, f32 aRadius) { return PrivFindUnlessPaused(aCentre, aRadius, true); }
	const QC_GrowingArray<PLG_Unit*>& GetUnitsInRadius(const QC_Vector3f& aCentre, f32 aRadius) { return PrivFindUnlessPaused(aCentre, aRadius, false); }
	const QC_GrowingArray<PLG_Unit*>& GetQueryResult() const { return myQueryResult; }
	// Appends to aResult the units GetUnitsInSphere would list whose ids
	// aHeld does not hold, in an order of their own (the grid's, or the
	// ids'), without the shared result: for a caller whose outcome no order
	// changes, such as a seer marking the units it sees in its team's set.
	// When the set holds most units, the few it does not are measured one by
	// one (the grid's own test, the cells its search walks); else the grid
	// is searched, passing over the ids held before their distance is
	// measured. Nothing while the game is paused.
	void CollectUnitsInSphereNotIn(const QC_Vector3f& aCentre, f32 aRadius, const PLCO_BitArray& aHeld, QC_GrowingArray<PLG_Unit*>& aResult);
	// The idle infantry on the ground plane within aRadius of aCentre, into
	// aResult (emptied first; the shared result is overwritten too): the
	// units of GetUnitsInRadius whose type is infantry, whose weapon set is
	// not attacking and whose mover is not moving. A unit that is not idle
	// gives its place to the last unit of the result, so the result starts
	// in id order only. Answers while the game is paused as well: hit units
	// ask it. The count found.
	s32 GetIdleInfantryInRadius(const QC_Vector3f& aCentre, f32 aRadius, QC_GrowingArray<PLG_Unit*>& aResult);
	// Whether every mover entry of the type's part list finds its navigation
	// layer free at the position (TankMover, WalkerMover and VehicleMover
	// need LAND_PATH, HoverMover LAND_WATER_PATH, InfantryMover
	// LAND_WOOD_PATH, a PythonMover the layer its "myPathType" names). True
	// for a type without movers, and while no navigation mesh is loaded.
	static bool CanPlaceUnitTypeAt(const PLCO_UnitType& aType, const QC_Vector3f& aPosition);

	// Gives the unit the next squad id (the first is 1; the counter is the
	// squad index's saved "ourNextSquadId") and moves it to that squad's
	// list; a unit still being made only takes the id and joins the list
	// when it gets its slot. Without a unit: the squad index itself.
	TVNG_SquadContainer* MoveUnitToNewSquad(PLG_Unit* aUnit);
	// The units of a squad, in the order they joined: the count, and the
	// units appended to aResult after it is emptied. A squad id never seen
	// finds nothing and is not entered.
	s32 GetSquadSize(s32 aSquadId) const { return mySquadIndex.GetSquadSize(aSquadId); }
	s32 GetUnitsInSquad(QC_GrowingArray<PLG_Unit*>& aResult, s32 aSquadId) const;
	// The script command: in a match whose game mode has prisoners the unit
	// takes aFlag as its prisoner flag and the mode is told; otherwise the
	// flag is cleared. An id that names no unit changes nothing. True.
	bool SetUnitPrisonerFlag(u16 aUnitId, bool aFlag);
	// Gives anAmount of experience to every unit of the squad.
	void AddExperienceToSquad(s32 aSquadId, f32 anAmount);

	// The predicted states of the units with a mover (PLG_UnitPredictions.h)
	// for the avoidance: every unit, or one unit (aUseBFlag: from its second
	// predicted handler), at game time aTime; and the states near a point,
	// nothing while all units are disabled (aSearcherId: the unit the search
	// is made for, whose answer is kept, or -1; see
	// PLG_UnitPredictions::FindNeighbours).
	void PredictAllUnits(f32 aTime);
	void PredictUnit(u16 aUnitId, bool aUseBFlag, f32 aTime);
	void FindPredictedNeighbours(QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition, s32 aCategory, f32 aRadius,
		s32 aSearcherId);
	PLG_UnitPredictions& GetPredictions() { return *myPredictions; }

	// The relation stores of the match (null: none).
	// The id the next unit is looked for from (the ids' cursor).
	u16 GetNextFreeId() const { return myIds.GetCursor(); }
	PLG_UnitRelation* GetUnitRelations() const { return myUnitRelations; }
	PLCO_DamageModel* GetDamageModel() const { return myDamageModel; }
	PLG_BuildingRelation* GetBuildingRelations() const { return myBuildingRelations; }

	static inline thread_local PLG_UnitContainer* ourInstance = nullptr;

	// What a tool that follows a match hears of it whoever watches, players
	// or none (matchsim's report): each unit destroyed (not one removed
	// without a death), after the players heard of it, before it goes.
	// Outside the match: never saved, and it changes nothing.
	class DestroyObserver
	{
	public:
		virtual void UnitDestroyed(const PLG_Unit& aUnit) = 0;

	protected:
		~DestroyObserver() = default;
	};
	// The thread's observer (null: none), for every match the thread runs.
	static inline thread_local DestroyObserver* ourDestroyObserver = nullptr;

private:
	// A unit as the unit grid sees it: its position and the cell the grid
	// keeps for it.
	struct GridEntry
	{
		const QC_Vector3f* GetPosition() const { return myPosition; }
		bool IsExcludedFromGrid() const { return false; }
		QM_GridCell& GetGridCell() { return myCell; }

		PLG_Unit* myUnit = nullptr;
		const QC_Vector3f* myPosition = nullptr;
		QM_GridCell myCell = QM_GridFrame::ourNoCell;
	};

	// Builds the unit of anArgs under aUnitId (anArgs' id is not read).
	PLG_Unit* Priv_CreateUnit(u16 aUnitId, u32 aPersistentId, const PLG_Unit::CreateArgs& anArgs);
	// The placement search: the base point, then rings around it.
	QC_Vector3f PrivFindPlacement(const PLG_Unit& aUnit, const QC_Vector3f& aRequested, const PLG_Unit::CreateArgs& anArgs);
	bool PrivIsPlaceFree(const PLG_Unit& aUnit, const QC_Vector3f& aCandidate);
	PLCO_Map* PrivMap() const;
	// The queries without the pause check.
	void PrivFind(const QC_Vector3f& aCentre, f32 aRadius, bool aSphereFlag);
	bool PrivPersistOrderGroups(PLCO_PersistenceDatabaseWriteLump& aLump);
	bool PrivLoadOrderGroup(const PLCO_PersistentDynamicMember& aMember);
	const QC_GrowingArray<PLG_Unit*>& PrivFindUnlessPaused(const QC_Vector3f& aCentre, f32 aRadius, bool aSphereFlag);
	bool PrivIsPaused() const;
	// Moves the unit's bit from the row anOldRow to aNewRow of myRowUnits
	// (-1: none).
	void PrivFileRow(u16 aUnitId, s32 anOldRow, s32 aNewRow);
	void PrivReportDestroy(const PLG_Unit& aUnit) const;
	// Takes the unit out of the match as RemoveUnit does and hands it to the
	// caller, who deletes it.
	PLG_Unit* PrivDetachUnit(u16 aUnitId, bool aDestroyedFlag);
	// A dead unit leaves; a dead specialist is then replaced by a member of
	// its squad (unless the match is over), before it is deleted.
	void PrivRemoveDeadUnit(u16 aUnitId);
	// Pays a leaving unit's credit back to its owner (see Update).
	void PrivReimburseLeaving(const PLG_Unit& aUnit);

	PLCO_DamageModel* myDamageModel;
	QC_GrowingArray<PLG_Unit*> myQueryResult;
	PLG_PlayerContainer* myPlayers;
	PLG_Unit* myUnitSlots[MAX_UNITS] = {};
	PLG_UnitIds myIds;
	u16 myNumUnits = 0;
	PLCO_Map* myMap;
	PLCO_UnitTypeSet* myUnitTypes;
	PLG_UnitRelation* myUnitRelations;
	PLG_BuildingRelation* myBuildingRelations;
	TVNG_AgentContainer* myAgents;
	PLG_ObjectGrid* myObjectGrid = nullptr;
	QM_PointGrid<GridEntry*> myUnitGrid;
	// Owned.
	PLG_UnitPredictions* myPredictions;
	GridEntry myGridEntries[MAX_UNITS];
	// Per row of the unit grid, bit n set while the entry of unit id n is
	// filed in a cell of that row.
	u64 myRowUnits[UNIT_GRID_CELLS][MAX_UNITS / 64] = {};
	QC_GrowingArray<GridEntry*> myGridResult;
	TVNG_SquadContainer mySquadIndex;
	// The result buffer of the squad-wide operations.
	mutable TVNG_SquadContainer::UnitList mySquadMembers;
};
