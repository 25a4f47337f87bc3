// The owner of every object state of a mission, read once from the states
// file that the mission data names ("myUnitStatesFile"). It applies state
// inputs to game objects (DoInput), ends timed states (UpdateStateTimers) and,
// when its caller asks (once a second), finds which objects have an enemy
// within 3 cells and feeds them ENEMY_NEAR or NO_ENEMY_IN_RANGE
// (UpdateProximity).
//
// One instance on a thread (a match's own while it runs) while a mission is
// loaded: the mission set-up
// creates it (Create) and stores the two playing teams (SetTeamIds); the end
// of the match destroys it (Destroy), after every object that points to its
// states. The caller of UpdateProximity fills the work list (GetWorkList)
// with the objects to enter into the grids: the simulation every live unit,
// the client every unit of its table.
//
// Proximity grids: 256 x 256 cells of 6 world units over x and z from
// (0, 0); objects outside that square are neither entered nor found near an
// enemy. Grid 0 holds the second team's objects, grid 1 every other object;
// an object of the first team looks itself up in grid 0, any other team in
// grid 1, team 0 in none. Distances are city-block cells.
//
// Main thread only. No allocation after construction unless the work list
// outgrows its room.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "TVNO_State.h"

class TVNO_GameObject;

class TVNO_StateManager
{
public:
	static constexpr s32 ourGridSide = 256;
	static constexpr f32 ourGridCellSize = 6.0f; // world units
	static constexpr s32 ourFarDistance = 0xFFFF; // no object within reach
	static constexpr s32 ourEnemyNearDistance = 3; // cells

	// Builds the manager from the states file at aPath (a compiled data file
	// name, already confined to the data folder by the caller, as
	// PLCO_MissionInfo::GetUnitStatesFile gives it). False, with no manager left, when one exists already (which is
	// kept), when the file cannot be read or when a state fails; the reason
	// is logged.
	[[nodiscard]] static bool Create(const char* aPath);
	// Null outside a mission.
	static TVNO_StateManager* GetInstance() { return ourInstance; }
	// Makes anInstance the calling thread's current manager and answers the
	// one current before; nothing is made or deleted. A match installs its
	// own while it runs (each thread starts with none).
	static TVNO_StateManager* ExchangeCurrent(TVNO_StateManager* anInstance);
	static void Destroy();

	virtual ~TVNO_StateManager();
	TVNO_StateManager(const TVNO_StateManager&) = delete;
	TVNO_StateManager& operator=(const TVNO_StateManager&) = delete;

	// Reads the states file; false (logged) on the first problem. The states
	// read before it stay.
	[[nodiscard]] bool Init(const char* aPath);

	// Moves anObject along its current state's transition on anInput and
	// returns that transition; null when the input is not one of 0 to 11,
	// when the object is null, has no state, is
	// in transition (the input is dropped), its state has no transition on
	// the input, or the target state does not exist (logged).
	const TVNO_State::Transition* DoInput(TVNO_GameObject* anObject, s32 anInput);
	// The first state named by aNameHash, or null.
	TVNO_State* FindState(u32 aNameHash) const;
	// Returns every object whose timed state has run out to its previous
	// state, with the state's return transition time. An object without a
	// previous state stays and is visited again on every call.
	void UpdateStateTimers();
	// The proximity pass over the objects of the work list (see above).
	void UpdateProximity();

	// The playing teams: the first team's objects look up grid 0 (where the
	// second team's objects stand).
	void SetTeamIds(s32 aFirstTeam, s32 aSecondTeam);
	void SetClientTimersFlag(bool aFlag) { myClientTimersFlag = aFlag; }
	bool GetClientTimersFlag() const { return myClientTimersFlag; }
	QC_GrowingArray<TVNO_GameObject*>& GetWorkList() { return myWorkList; }
	const QC_GrowingArray<TVNO_State*>& GetStates() const { return myStates; }
	// The states with a transition on anInput (0 to 11), in file order.
	const QC_GrowingArray<TVNO_State*>& GetInputBucket(s32 anInput) const { return myInputBuckets[anInput]; }
	// The distance in cells from the cell at aColumn, aRow (0 to 255) to the
	// nearest object of grid aGrid (0 or 1) at the last proximity pass. The
	// pass itself looks only near its listed objects; the whole distance
	// fields are made here, at the first call after a pass.
	s32 GetGridDistance(s32 aGrid, s32 aColumn, s32 aRow) const;

private:
	TVNO_StateManager();

	// Every cell of both grids at the far distance.
	void PrivClearGrids();
	// Steps of UpdateProximity.
	void PrivFillGrids();
	static void PrivMakeDistanceField(s32* aCells);
	// The value PrivMakeDistanceField would leave in the cell at aRow,
	// aColumn of aCells (holding 0 and the far distance only) when it is
	// ourEnemyNearDistance or less, else a value above it: such a value comes
	// along at most that many steps, so the same two passes over the cells
	// within that many steps give it exactly.
	static s32 PrivNearDistance(const s32* aCells, s32 aRow, s32 aColumn);
	// The grid an object of aTeam looks itself up in; null for team 0.
	const s32* PrivGridForTeam(s32 aTeam) const;
	// The object's cell index in a grid, or -1 outside it.
	static s32 PrivCellIndex(const TVNO_GameObject& anObject);
	// The objects of anInput's bucket whose enemy-near flag, freshly set,
	// equals aNearFlag get anInput.
	void PrivFeedProximityInput(s32 anInput, bool aNearFlag);

	// The calling thread's (a match's while it runs).
	static inline thread_local TVNO_StateManager* ourInstance = nullptr;

	QC_GrowingArray<TVNO_State*> myInputBuckets[STATE_NUM_INPUTS];
	QC_GrowingArray<TVNO_State*> myStates;
	QC_GrowingArray<TVNO_GameObject*> myWorkList;
	// The expired objects of one state, walked by UpdateStateTimers.
	QC_GrowingArray<TVNO_GameObject*> myTimerScratch;
	s32* myProximityGrids[2];
	// The grids hold their distance fields (false: only the objects' cells,
	// since the last pass).
	mutable bool myFieldsMadeFlag = true;
	s32 myTeamIds[2];
	bool myClientTimersFlag;
};
