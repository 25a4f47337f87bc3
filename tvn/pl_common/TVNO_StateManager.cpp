/*
 * Loads the states from one file, moves objects between them on inputs and time-outs, and feeds
 * the two enemy-proximity inputs. Create publishes the manager after Init has read the whole file;
 * myStates owns the states and the input buckets merely index them. UpdateProximity marks occupied
 * cells in two grids, tests objects against the grid for their team and passes the input to
 * DoInput. Distances are worked out on demand, in a small window around a cell or, once
 * GetGridDistance is asked, as whole fields in the same grids.
 */
#include "TVNO_StateManager.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_GameObject.h"

// The states file: its top node lists "State" instances only (see
// TVNO_State.cpp for one instance). The data layer refuses a file without
// instances.

TVNO_StateManager* TVNO_StateManager::ExchangeCurrent(TVNO_StateManager* anInstance)
{
	TVNO_StateManager* previous = ourInstance;
	ourInstance = anInstance;
	return previous;
}

namespace
{
	const s32 locBucketStep = 5;
	const s32 locStateStep = 10;
	const s32 locWorkListStep = 100;
	const s32 locGridCells = TVNO_StateManager::ourGridSide * TVNO_StateManager::ourGridSide;

	s32 locMin(s32 aFirst, s32 aSecond)
	{
		return aFirst < aSecond ? aFirst : aSecond;
	}

	// One step of a distance field's pass: a cell that holds no object takes
	// one more than the nearer of its two neighbours already passed, when
	// that is less than it holds.
	void locRelax(s32& aCell, s32 aFirst, s32 aSecond)
	{
		if (aCell == 0)
			return;
		const s32 nearest = locMin(aFirst, aSecond);
		// Never raises a cell: with neighbours 3 and 5 a far cell becomes 4, and a 4 stays 4. Two
		// far neighbours leave a far cell unchanged.
		if (nearest < aCell)
			aCell = nearest + 1;
	}
}

bool TVNO_StateManager::Create(const char* aPath)
{
	if (ourInstance)
	{
		QC_ERROR("TVNO_StateManager::Create(): a state manager exists already");
		return false;
	}
	TVNO_StateManager* manager = new TVNO_StateManager();
	if (!manager->Init(aPath))
	{
		delete manager;
		return false;
	}
	ourInstance = manager;
	return true;
}

void TVNO_StateManager::Destroy()
{
	delete ourInstance;
	ourInstance = nullptr;
}

TVNO_StateManager::TVNO_StateManager()
	: myProximityGrids{ new s32[locGridCells], new s32[locGridCells] }
	, myTeamIds{ -1, -1 }
	, myClientTimersFlag(false)
{
	for (QC_GrowingArray<TVNO_State*>& bucket : myInputBuckets)
		bucket.Init(locBucketStep, locBucketStep);
	myStates.Init(locStateStep, locStateStep);
	myWorkList.Init(locWorkListStep, locWorkListStep);
	myTimerScratch.Init(locWorkListStep, locWorkListStep);
	PrivClearGrids();
}

// The buckets point to the same states as myStates, so deleting through them too would free a
// state twice.
TVNO_StateManager::~TVNO_StateManager()
{
	for (s32 i = myStates.Count() - 1; i >= 0; --i)
		delete myStates[i];
	for (s32* grid : myProximityGrids)
		delete[] grid;
}

bool TVNO_StateManager::Init(const char* aPath)
{
	IceOwner file(aPath ? Ice::Create(aPath) : nullptr);
	if (!file.Get())
	{
		QC_ERROR("Could not read state file %s", aPath ? aPath : "");
		return false;
	}
	static const u32 stateType = QC_HashString("State");
	const u32 count = Ice::GetNumMembers(file.Get(), true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(file.Get(), i);
		if (Ice::GetType(instance) != stateType)
		{
			QC_ERROR("Invalid state type in instance number %u in tvn_states.zadiv", i);
			return false;
		}
		TVNO_State* state = new TVNO_State();
		// A successful Add hands the state to myStates. Before that it must be deleted here;
		// afterwards the manager's destructor frees it, so a bucket failure below just returns.
		if (!state->Init(instance) || !myStates.Add(state))
		{
			delete state;
			QC_ERROR("Failed to create state for state instance number %u in tvn_states.zadiv", i);
			return false;
		}
		// Lists the state once per input it reacts to, however many transitions share that input.
		// Transitions on ENEMY_NEAR and GAME_LAY put it in buckets 2 and 11.
		for (s32 input = 0; input < STATE_NUM_INPUTS; ++input)
		{
			if (state->FindTransition(input) && !myInputBuckets[input].Add(state))
				return false;
		}
	}
	return true;
}

// Returns the transition taken, or null if the object stays as it is. The unsigned comparison also
// rejects negative inputs: -1 becomes 4294967295.
const TVNO_State::Transition* TVNO_StateManager::DoInput(TVNO_GameObject* anObject, s32 anInput)
{
	// Transitions read from an unknown input name carry STATE_INPUT_UNKNOWN
	// and are never taken.
	if (u32(anInput) >= u32(STATE_NUM_INPUTS) || !anObject || !anObject->GetState() || anObject->IsInTransition())
		return nullptr;
	const TVNO_State::Transition* transition = anObject->GetState()->FindTransition(anInput);
	if (!transition)
		return nullptr;
	// A transition may name a state the file lacks; that passes loading and is logged here, on
	// use.
	TVNO_State* target = FindState(transition->myTargetState);
	if (!target)
	{
		QC_ERROR("Invalid target state for state transition: %u", transition->myTargetState);
		return nullptr;
	}
	anObject->SetState(target, transition->myTransitionTime);
	return transition;
}

TVNO_State* TVNO_StateManager::FindState(u32 aNameHash) const
{
	for (TVNO_State* state : myStates)
	{
		if (state->GetName() == aNameHash)
			return state;
	}
	return nullptr;
}

void TVNO_StateManager::UpdateStateTimers()
{
	const f32 now = QI_Time::ourCurrentTime.load(std::memory_order_relaxed);
	for (TVNO_State* state : myStates)
	{
		if (state->GetDuration() == 0.0f)
			continue;
		// Each restore unlists its object from the list walked, so the walk
		// goes over a copy.
		myTimerScratch.SetSize(0);
		for (TVNO_GameObject* object : state->GetObjects())
		{
			if (object->GetStateEndTime() <= now)
				myTimerScratch.Add(object);
		}
		for (TVNO_GameObject* object : myTimerScratch)
			object->RestorePreviousState(state->GetReturnTransitionTime());
	}
	// Drops the pointers, since objects may be destroyed before the next call.
	myTimerScratch.SetSize(0);
}

// The order matters: PrivFillGrids reads myWorkList before the feeds empty and refill it, and it
// overwrites any distance fields, so the flag must drop before a distance is read.
void TVNO_StateManager::UpdateProximity()
{
	PrivFillGrids();
	myFieldsMadeFlag = false;
	PrivFeedProximityInput(STATE_INPUT_ENEMY_NEAR, true);
	PrivFeedProximityInput(STATE_INPUT_NO_ENEMY_IN_RANGE, false);
}

void TVNO_StateManager::SetTeamIds(s32 aFirstTeam, s32 aSecondTeam)
{
	myTeamIds[0] = aFirstTeam;
	myTeamIds[1] = aSecondTeam;
}

// The first valid query after UpdateProximity turns both grids into distance fields in place;
// later ones only read them.
s32 TVNO_StateManager::GetGridDistance(s32 aGrid, s32 aColumn, s32 aRow) const
{
	if (u32(aGrid) > 1u || u32(aColumn) >= u32(ourGridSide) || u32(aRow) >= u32(ourGridSide))
		return ourFarDistance;
	if (!myFieldsMadeFlag)
	{
		for (s32* grid : myProximityGrids)
			PrivMakeDistanceField(grid);
		myFieldsMadeFlag = true;
	}
	return myProximityGrids[aGrid][aRow * ourGridSide + aColumn];
}

void TVNO_StateManager::PrivClearGrids()
{
	for (s32* grid : myProximityGrids)
	{
		for (s32 i = 0; i < locGridCells; ++i)
			grid[i] = ourFarDistance;
	}
}

void TVNO_StateManager::PrivFillGrids()
{
	PrivClearGrids();
	for (const TVNO_GameObject* object : myWorkList)
	{
		const s32 cell = PrivCellIndex(*object);
		if (cell < 0)
			continue;
		// The first team finds its opponents in grid 0. With ids 1 and 2, an object of team 2
		// marks grid 0, which PrivGridForTeam returns for team 1.
		const s32 grid = object->GetTeam() == myTeamIds[1] ? 0 : 1;
		myProximityGrids[grid][cell] = 0;
	}
}

// Two sweeps of a city-block distance transform. Each sweep first resets its
// starting row and column, which it cannot reach from a neighbour, so the
// last row and column hold only 0 or the far distance, and the first row and
// column what the backward sweep gives them.
void TVNO_StateManager::PrivMakeDistanceField(s32* aCells)
{
	const s32 side = ourGridSide;
	for (s32 i = 0; i < side; ++i)
	{
		if (aCells[i] != 0)
			aCells[i] = ourFarDistance;
		if (aCells[i * side] != 0)
			aCells[i * side] = ourFarDistance;
	}
	// This sweep looks left and up, the next one right and down. With an object at row 5, column
	// 5, well inside the grid, (7, 6) gets 3 here, while (4, 6) stays far until the backward sweep
	// gives it 2.
	for (s32 row = 1; row < side; ++row)
	{
		for (s32 column = 1; column < side; ++column)
		{
			locRelax(aCells[row * side + column], aCells[row * side + column - 1], aCells[(row - 1) * side + column]);
		}
	}

	for (s32 i = 0; i < side; ++i)
	{
		if (aCells[(side - 1) * side + i] != 0)
			aCells[(side - 1) * side + i] = ourFarDistance;
		if (aCells[i * side + side - 1] != 0)
			aCells[i * side + side - 1] = ourFarDistance;
	}
	for (s32 row = side - 2; row >= 0; --row)
	{
		for (s32 column = side - 2; column >= 0; --column)
		{
			locRelax(aCells[row * side + column], aCells[row * side + column + 1], aCells[(row + 1) * side + column]);
		}
	}
}

// Runs the sweeps of PrivMakeDistanceField on a copy of the cells around one position, leaving the
// grid's marks alone. A path of at most reach steps cannot leave the window, so results up to
// reach equal the full field's; larger ones may differ.
s32 TVNO_StateManager::PrivNearDistance(const s32* aCells, s32 aRow, s32 aColumn)
{
	constexpr s32 reach = ourEnemyNearDistance;
	// The window with a border of far cells around it: no value within reach
	// comes from beyond it.
	constexpr s32 stride = 2 * reach + 3;
	const s32 side = ourGridSide;
	const s32 top = aRow > reach ? aRow - reach : 0;
	const s32 bottom = aRow < side - 1 - reach ? aRow + reach : side - 1;
	const s32 left = aColumn > reach ? aColumn - reach : 0;
	const s32 right = aColumn < side - 1 - reach ? aColumn + reach : side - 1;
	s32 window[stride * stride];
	for (s32& value : window)
		value = ourFarDistance;
	// Puts cell (top, left) at window cell (1, 1), so neighbour reads meet the border at worst and
	// stay inside the array.
	auto index = [&](s32 aCellRow, s32 aCellColumn) { return (aCellRow - top + 1) * stride + aCellColumn - left + 1; };
	bool objectFlag = false;
	for (s32 row = top; row <= bottom; ++row)
	{
		for (s32 column = left; column <= right; ++column)
		{
			s32 value = aCells[row * side + column];
			objectFlag = objectFlag || value == 0;
			if ((row == 0 || column == 0) && value != 0)
				value = ourFarDistance;
			window[index(row, column)] = value;
		}
	}
	if (!objectFlag)
		return ourFarDistance;
	// Row and column 0 are skipped because the full transform does not relax them forward either.
	for (s32 row = top > 1 ? top : 1; row <= bottom; ++row)
	{
		for (s32 column = left > 1 ? left : 1; column <= right; ++column)
		{
			s32* cell = window + index(row, column);
			locRelax(*cell, cell[-1], cell[-stride]);
		}
	}
	for (s32 row = top; row <= bottom; ++row)
	{
		for (s32 column = left; column <= right; ++column)
		{
			s32& value = window[index(row, column)];
			if ((row == side - 1 || column == side - 1) && value != 0)
				value = ourFarDistance;
		}
	}
	for (s32 row = bottom < side - 2 ? bottom : side - 2; row >= top; --row)
	{
		for (s32 column = right < side - 2 ? right : side - 2; column >= left; --column)
		{
			s32* cell = window + index(row, column);
			locRelax(*cell, cell[1], cell[stride]);
		}
	}
	return window[index(aRow, aColumn)];
}

const s32* TVNO_StateManager::PrivGridForTeam(s32 aTeam) const
{
	if (aTeam == myTeamIds[0])
		return myProximityGrids[0];
	if (aTeam != 0)
		return myProximityGrids[1];
	return nullptr;
}

s32 TVNO_StateManager::PrivCellIndex(const TVNO_GameObject& anObject)
{
	const QC_Vector3f* position = anObject.GetPosition();
	if (!position)
		return -1;
	// Negative coordinates lie outside the grid (the first cell starts at 0).
	const f32 columnF = position->x / ourGridCellSize;
	const f32 rowF = position->z / ourGridCellSize;
	// The negated tests also reject NaN, and they come before the conversion because casting an
	// out-of-range float to an integer is undefined.
	if (!(columnF >= 0.0f && columnF < f32(ourGridSide)) || !(rowF >= 0.0f && rowF < f32(ourGridSide)))
		return -1;
	return s32(rowF) * ourGridSide + s32(columnF);
}

void TVNO_StateManager::PrivFeedProximityInput(s32 anInput, bool aNearFlag)
{
	myWorkList.SetSize(0);
	for (TVNO_State* state : myInputBuckets[anInput])
	{
		for (TVNO_GameObject* object : state->GetObjects())
			myWorkList.Add(object);
	}
	// Backward, because a dropped entry is replaced by the last one, already tested: in A B C D,
	// dropping B moves D to index 1 and A comes next.
	for (s32 i = myWorkList.Count() - 1; i >= 0; --i)
	{
		TVNO_GameObject* object = myWorkList[i];
		object->SetEnemyNearFlag(false);
		const s32* grid = PrivGridForTeam(object->GetTeam());
		const s32 cell = grid ? PrivCellIndex(*object) : -1;
		// Objects without a grid or outside it count as far. The stored value is a distance only
		// once the fields are made; until then the window works it out.
		const s32 distance = cell < 0 ? ourFarDistance
			: myFieldsMadeFlag         ? grid[cell]
									   : PrivNearDistance(grid, cell / ourGridSide, cell % ourGridSide);
		if (distance <= ourEnemyNearDistance)
			object->SetEnemyNearFlag(true);
		if (object->GetEnemyNearFlag() != aNearFlag)
		{
			const s32 last = myWorkList.Count() - 1;
			myWorkList[i] = myWorkList[last];
			myWorkList.SetSize(last);
		}
	}
	// Inputs go out after all tests, from the copied list, because a state change edits the object
	// lists walked above.
	for (s32 i = 0; i < myWorkList.Count(); ++i)
		DoInput(myWorkList[i], anInput);
}
