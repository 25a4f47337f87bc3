/*
 * Keeps one predicted state per unit and files pointers to those states in two grids, which
 * neighbour searches then walk. PredictAll refreshes every slot at once, with the cells in id
 * order, while Predict and Forget touch one unit and leave notes on the cells they disturbed.
 * Those notes let the next PredictAll repair the order instead of rebuilding the grids. Searches
 * read the grids without changing them; a per-grid version number tells them whether an answer
 * kept from an earlier search still holds.
 */
#include "PLG_UnitPredictions.h"

#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"

// The cast result is range-checked, so callers can compare it with the category constants without
// meeting an unknown value.
s32 PLG_AvoidanceCategory(const PLG_Unit& aUnit)
{
	const s32 category = s32(aUnit.GetType()->GetUnitCategory());
	return category >= CATEGORY_INFANTRY && category <= CATEGORY_NONTARGETABLE ? category : s32(CATEGORY_COPTERS);
}

namespace
{
	// More disordered cells than this and the grid is filed afresh.
	constexpr s32 locMostDisorderedCells = 256;
}

PLG_UnitPredictions::PLG_UnitPredictions(f32 aMin, f32 aMax)
	: myLargestRadius(0.0f)
{
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		myCategories[i] = CATEGORY_COPTERS;
		// Each entry stays tied to the state slot of its own index, so subtracting myStates from
		// the pointer gives back the unit id.
		myMovingEntries[i].myState = &myStates[i];
		myVehicleEntries[i].myState = &myStates[i];
	}
	for (OrderedGrid* grid : {&myMovingGrid, &myVehicleGrid})
	{
		(void)grid->myGrid.Init(aMin, aMin, aMax, aMax, GRID_CELLS);
		grid->myDisorderedCells.Init(16, 16);
	}
	myMovingGrid.myEntries = myMovingEntries;
	myVehicleGrid.myEntries = myVehicleEntries;
}

void PLG_UnitPredictions::PrivFile(OrderedGrid& aGrid, Entry& anEntry, bool aListFlag)
{
	// Taken as a copy because the grid calls below rewrite anEntry.myCell, and both the version
	// and the disorder notes need the old cell.
	const QM_GridCell before = anEntry.myCell;
	if (aListFlag != anEntry.myListedFlag)
		++aGrid.myVersion;
	if (aListFlag && anEntry.myListedFlag)
		aGrid.myGrid.Move(&anEntry);
	else if (aListFlag)
		aGrid.myGrid.Add(&anEntry);
	else if (anEntry.myListedFlag)
		aGrid.myGrid.Remove(&anEntry);
	anEntry.myListedFlag = aListFlag;
	// A newly listed entry can raise the version twice, once for the flag and once for the cell.
	// That does no harm, as versions are compared for equality alone.
	if (before != anEntry.myCell)
		++aGrid.myVersion;
	// A cyclic removal disorders the cell left, an append the cell joined
	// (a move within one cell changes nothing).
	if (before == anEntry.myCell || !aGrid.myInOrderFlag)
		return;
	for (const QM_GridCell& cell : {before, anEntry.myCell})
	{
		// An entry that was just listed has no old cell, and one just removed has no new one, so a
		// single cell is noted for them.
		if (cell == QM_GridFrame::ourNoCell)
			continue;
		// The same cell may be noted more than once, and repeats count toward the limit. Once the
		// flag drops, later filings stop taking notes, because the next PredictAll rebuilds the
		// whole grid.
		if (aGrid.myDisorderedCells.Count() >= locMostDisorderedCells)
			aGrid.myInOrderFlag = false;
		else
			(void)aGrid.myDisorderedCells.Add(cell);
	}
}

// Raises no version and notes no cells: PredictAll has already raised both versions, and the
// ordered grid calls need cells that PrivRestoreOrder has sorted.
void PLG_UnitPredictions::PrivFileInOrder(OrderedGrid& aGrid, Entry& anEntry, bool aListFlag)
{
	const auto idOf = [this](const Entry* anEntry) { return anEntry->myState - myStates; };
	if (aListFlag && anEntry.myListedFlag)
		aGrid.myGrid.MoveInOrder(&anEntry, idOf);
	else if (aListFlag)
		aGrid.myGrid.AddInOrder(&anEntry, idOf);
	else if (anEntry.myListedFlag)
		aGrid.myGrid.RemoveInOrder(&anEntry);
	anEntry.myListedFlag = aListFlag;
}

void PLG_UnitPredictions::PrivRestoreOrder(OrderedGrid& aGrid)
{
	if (!aGrid.myInOrderFlag)
	{
		// After a rebuild the noted cells are empty, so sorting them below costs little and the
		// notes are still cleared.
		PrivEmpty(aGrid);
		aGrid.myInOrderFlag = true;
	}
	const auto idOf = [this](const Entry* anEntry) { return anEntry->myState - myStates; };
	for (s32 i = 0; i < aGrid.myDisorderedCells.Count(); ++i)
		aGrid.myGrid.SortCell(aGrid.myDisorderedCells[i], idOf);
	(void)aGrid.myDisorderedCells.SetSize(0);
}

void PLG_UnitPredictions::PrivEmpty(OrderedGrid& aGrid)
{
	// Every listed entry's cell is emptied, and with it the grid: only these
	// entries are ever filed in it.
	Entry* entries = aGrid.myEntries;
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		if (entries[i].myListedFlag)
			aGrid.myGrid.EmptyCellOf(&entries[i]);
	}
	// The cells are reset in a second pass so that every listed entry still carries its cell while
	// the first pass empties them.
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		entries[i].myCell = QM_GridFrame::ourNoCell;
		entries[i].myListedFlag = false;
	}
}

// The stored state stays in its slot, so GetState goes on returning the last prediction after the
// unit has left the grids.
void PLG_UnitPredictions::Forget(u16 aUnitId)
{
	if (aUnitId >= MAX_UNITS)
		return;
	PrivFile(myMovingGrid, myMovingEntries[aUnitId], false);
	PrivFile(myVehicleGrid, myVehicleEntries[aUnitId], false);
}

void PLG_UnitPredictions::PrivStoreState(const PLG_Unit& aUnit, const PLG_PredictedState& aState)
{
	const u16 id = aUnit.GetUnitId();
	myStates[id] = aState;
	myCategories[id] = PLG_AvoidanceCategory(aUnit);
	// The largest radius grows and is not lowered when a big unit leaves. A value that is too
	// large widens the search, while one too small would miss units.
	if (aState.myRadius > myLargestRadius)
		myLargestRadius = aState.myRadius;
}

void PLG_UnitPredictions::PrivFileUnit(const PLG_Unit& aUnit, const PLG_PredictedState& aState)
{
	const u16 id = aUnit.GetUnitId();
	// This is a reference into the slot that PrivStoreState overwrites, so the comparison has to
	// come before the store.
	const PLG_PredictedState& before = myStates[id];
	// What a search tests of a listed state (a NaN compares as changed).
	if (!(before.myPosition.x == aState.myPosition.x && before.myPosition.z == aState.myPosition.z && before.myRadius == aState.myRadius &&
			before.myUnitId == aState.myUnitId && myCategories[id] == PLG_AvoidanceCategory(aUnit)))
	{
		// An unlisted entry needs no raise here: if it becomes listed, PrivFile raises the version
		// itself.
		if (myMovingEntries[id].myListedFlag)
			++myMovingGrid.myVersion;
		if (myVehicleEntries[id].myListedFlag)
			++myVehicleGrid.myVersion;
	}
	// Stored before filing, because the grid reads the position through the entry's pointer to
	// this slot.
	PrivStoreState(aUnit, aState);
	PrivFile(myMovingGrid, myMovingEntries[id], aState.myMovingFlag);
	PrivFile(myVehicleGrid, myVehicleEntries[id], myCategories[id] != CATEGORY_INFANTRY);
}

void PLG_UnitPredictions::PredictAll(PLG_Unit* const* someUnits, s32 aCount, f32 aTime)
{
	// Every cell ends in id order, listing the units it would list had the
	// grids been emptied and filed in id order: the cells' order never
	// depends on what happened before this horizon. No search kept from
	// before is taken again.
	++myMovingGrid.myVersion;
	++myVehicleGrid.myVersion;
	PrivRestoreOrder(myMovingGrid);
	PrivRestoreOrder(myVehicleGrid);
	// Runs over all slots and not just aCount, so ids beyond the caller's array are taken out of
	// the grids too.
	for (s32 id = 0; id < MAX_UNITS; ++id)
	{
		PLG_Unit* unit = id < aCount ? someUnits[id] : nullptr;
		PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
		bool movingFlag = false;
		bool vehicleFlag = false;
		if (mover)
		{
			const PLG_PredictedState& state = mover->PredictState(aTime, false, false);
			PrivStoreState(*unit, state);
			movingFlag = state.myMovingFlag;
			// The two flags are independent: a standing tank is listed in the vehicle grid alone,
			// walking infantry in the moving grid alone, and a driving tank in both.
			vehicleFlag = myCategories[id] != CATEGORY_INFANTRY;
		}
		PrivFileInOrder(myMovingGrid, myMovingEntries[id], movingFlag);
		PrivFileInOrder(myVehicleGrid, myVehicleEntries[id], vehicleFlag);
	}
}

void PLG_UnitPredictions::Predict(PLG_Unit& aUnit, bool aUseBFlag, f32 aTime)
{
	PLG_Mover* mover = PLG_Mover::Of(aUnit);
	if (!mover)
	{
		Forget(aUnit.GetUnitId());
		return;
	}
	PrivFileUnit(aUnit, mover->PredictState(aTime, aUseBFlag, false));
}

void PLG_UnitPredictions::PrivCollect(const Grid& aGrid, QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition,
	s32 aCategory, f32 aRadius)
{
	// The grid's circle search of the widest reach, walked here cell by cell
	// in its order with both tests on each state at once: the same states in
	// the same order, without the list in between.
	const f32 searchRadius = aRadius + myLargestRadius;
	// With aRadius 5 and a largest radius of 3 the cells are searched out to 8. A state of radius
	// 2 at distance 7.5 passes that first test but fails its own reach of 7.
	const f32 searchRadius2 = searchRadius * searchRadius;
	const auto collect = [&](const Entry* anEntry) {
		const PLG_PredictedState& state = *anEntry->myState;
		const f32 dx = state.myPosition.x - aPosition.x;
		const f32 dz = state.myPosition.z - aPosition.z;
		const f32 distance2 = dx * dx + dz * dz;
		// Written as a negated comparison so that a NaN distance is rejected. Helicopters match
		// helicopters, and the other categories match one another.
		if (!(searchRadius2 >= distance2) || (aCategory == CATEGORY_COPTERS) != (myCategories[state.myUnitId] == CATEGORY_COPTERS))
			return;
		const f32 reach = state.myRadius + aRadius;
		if (distance2 <= reach * reach)
			(void)aList.Add(&state);
	};
	const QC_GrowingArray<Entry*>& globals = aGrid.GetGlobalObjects();
	for (s32 i = 0; i < globals.Count(); ++i)
	{
		// Listed whatever their distance.
		const PLG_PredictedState& state = *globals[i]->myState;
		const s32 category = myCategories[state.myUnitId];
		if ((aCategory == CATEGORY_COPTERS) != (category == CATEGORY_COPTERS))
			continue;
		const f32 dx = state.myPosition.x - aPosition.x;
		const f32 dz = state.myPosition.z - aPosition.z;
		const f32 reach = state.myRadius + aRadius;
		if (dx * dx + dz * dz <= reach * reach)
			(void)aList.Add(&state);
	}
	s32 rows[2];
	s32 columns[2];
	// Matches already taken from the global objects stay in the list when there are no cells to
	// walk.
	if (!aGrid.GetCircleCells(searchRadius, aPosition, rows, columns))
		return;
	for (s32 row = rows[0]; row <= rows[1]; ++row)
	{
		for (s32 column = columns[0]; column <= columns[1]; ++column)
		{
			const QC_GrowingArray<Entry*>& cell = aGrid.GetCellObjects(row, column);
			for (s32 i = 0; i < cell.Count(); ++i)
				collect(cell.GetData()[i]);
		}
	}
}

void PLG_UnitPredictions::FindNeighbours(QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition, s32 aCategory, f32 aRadius,
	s32 aSearcherId)
{
	(void)aList.SetSize(0);
	// Helicopters search the moving grid, so one that hovers without moving is not found even by
	// another helicopter.
	const OrderedGrid& grid = aCategory == CATEGORY_INFANTRY ? myVehicleGrid : myMovingGrid;
	KeptSearch* kept = aSearcherId >= 0 && aSearcherId < MAX_UNITS ? &myKeptSearches[aSearcherId] : nullptr;
	// A NaN centre or radius never matches: it is searched afresh.
	if (kept && kept->myCount >= 0 && kept->myGrid == &grid && kept->myVersion == grid.myVersion && kept->myX == aPosition.x &&
		kept->myZ == aPosition.z && kept->myRadius == aRadius && kept->myLargestRadius == myLargestRadius && kept->myCategory == aCategory)
	{
		// The kept pointers lead into myStates, so they stay valid, and fields that raise no
		// version are read at their present values.
		for (s32 i = 0; i < kept->myCount; ++i)
			(void)aList.Add(kept->myFound[i]);
		return;
	}
	PrivCollect(grid.myGrid, aList, aPosition, aCategory, aRadius);
	if (!kept)
		return;
	// Marked as empty before the size test, so an answer of more than eight states also discards
	// the older one instead of leaving it to be matched later.
	kept->myCount = -1;
	if (aList.Count() > KeptSearch::MOST_FOUND)
		return;
	kept->myGrid = &grid;
	// The two grids count their versions separately, so a version means something only together
	// with the grid pointer stored beside it.
	kept->myVersion = grid.myVersion;
	kept->myX = aPosition.x;
	kept->myZ = aPosition.z;
	kept->myRadius = aRadius;
	kept->myLargestRadius = myLargestRadius;
	kept->myCategory = aCategory;
	for (s32 i = 0; i < aList.Count(); ++i)
		kept->myFound[i] = aList[i];
	kept->myCount = aList.Count();
}
