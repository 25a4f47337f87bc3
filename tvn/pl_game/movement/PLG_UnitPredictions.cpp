#include "PLG_UnitPredictions.h"

#include "PLCO_UnitType.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"

s32 PLG_AvoidanceCategory(const PLG_Unit& aUnit)
{
	const s32 category = s32(aUnit.GetType()->GetUnitCategory());
	return category >= CATEGORY_INFANTRY && category <= CATEGORY_NONTARGETABLE ? category : s32(CATEGORY_COPTERS);
}

PLG_UnitPredictions::PLG_UnitPredictions(f32 aMin, f32 aMax)
	: myLargestRadius(0.0f)
{
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		myCategories[i] = CATEGORY_COPTERS;
		myMovingEntries[i].myState = &myStates[i];
		myVehicleEntries[i].myState = &myStates[i];
	}
	(void)myMovingGrid.Init(aMin, aMin, aMax, aMax, GRID_CELLS);
	(void)myVehicleGrid.Init(aMin, aMin, aMax, aMax, GRID_CELLS);
	myGridResult.Init(64, 64);
}

void PLG_UnitPredictions::PrivFile(Grid& aGrid, Entry& anEntry, bool aListFlag)
{
	if (aListFlag && anEntry.myListedFlag)
		aGrid.Move(&anEntry);
	else if (aListFlag)
		aGrid.Add(&anEntry);
	else if (anEntry.myListedFlag)
		aGrid.Remove(&anEntry);
	anEntry.myListedFlag = aListFlag;
}

void PLG_UnitPredictions::PrivEmpty(Grid& aGrid, Entry* someEntries)
{
	// Every listed entry's cell is emptied, and with it the grid: only these
	// entries are ever filed in it.
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		if (someEntries[i].myListedFlag)
			aGrid.EmptyCellOf(&someEntries[i]);
	}
	for (s32 i = 0; i < MAX_UNITS; ++i)
	{
		someEntries[i].myCell = QM_GridFrame::ourNoCell;
		someEntries[i].myListedFlag = false;
	}
}

void PLG_UnitPredictions::Forget(u16 aUnitId)
{
	if (aUnitId >= MAX_UNITS)
		return;
	PrivFile(myMovingGrid, myMovingEntries[aUnitId], false);
	PrivFile(myVehicleGrid, myVehicleEntries[aUnitId], false);
}

void PLG_UnitPredictions::PrivFileUnit(const PLG_Unit& aUnit, const PLG_PredictedState& aState)
{
	const u16 id = aUnit.GetUnitId();
	myStates[id] = aState;
	myCategories[id] = PLG_AvoidanceCategory(aUnit);
	if (aState.myRadius > myLargestRadius)
		myLargestRadius = aState.myRadius;
	PrivFile(myMovingGrid, myMovingEntries[id], aState.myMovingFlag);
	PrivFile(myVehicleGrid, myVehicleEntries[id], myCategories[id] != CATEGORY_INFANTRY);
}

void PLG_UnitPredictions::PredictAll(PLG_Unit* const* someUnits, s32 aCount, f32 aTime)
{
	// Emptied first and filed in id order: the cells' order never depends
	// on what happened before this horizon.
	PrivEmpty(myMovingGrid, myMovingEntries);
	PrivEmpty(myVehicleGrid, myVehicleEntries);
	for (s32 id = 0; id < aCount && id < MAX_UNITS; ++id)
	{
		PLG_Unit* unit = someUnits[id];
		PLG_Mover* mover = unit ? PLG_Mover::Of(*unit) : nullptr;
		if (mover)
			PrivFileUnit(*unit, mover->PredictState(aTime, false, false));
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
	(void)myGridResult.SetSize(0);
	aGrid.FindInCircle(myGridResult, aRadius + myLargestRadius, aPosition);
	for (s32 i = 0; i < myGridResult.Count(); ++i)
	{
		const PLG_PredictedState& state = *myGridResult[i]->myState;
		const s32 category = myCategories[state.myUnitId];
		if ((aCategory == CATEGORY_COPTERS) != (category == CATEGORY_COPTERS))
			continue;
		const f32 dx = state.myPosition.x - aPosition.x;
		const f32 dz = state.myPosition.z - aPosition.z;
		const f32 reach = state.myRadius + aRadius;
		if (dx * dx + dz * dz <= reach * reach)
			(void)aList.Add(&state);
	}
}

void PLG_UnitPredictions::FindNeighbours(QC_GrowingArray<const PLG_PredictedState*>& aList, const QC_Vector3f& aPosition, s32 aCategory, f32 aRadius)
{
	(void)aList.SetSize(0);
	PrivCollect(aCategory == CATEGORY_INFANTRY ? myVehicleGrid : myMovingGrid, aList, aPosition, aCategory, aRadius);
}
