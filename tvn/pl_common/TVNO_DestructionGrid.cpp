/*
 * Gathers destruction per map cell and turns it into levels for the observers placed there.
 * AddDestruction and SetCellDestruction only store a value and mark the cell as changed; levels
 * move, and observers hear of it, when Update runs. AddObserver records the cell index in
 * myPlacements, and RemoveObserver finds the cell through that record without asking for the
 * position again.
 */
#include "TVNO_DestructionGrid.h"

TVNO_DestructionGrid::TVNO_DestructionGrid(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ, f32 aForestRadiusMax,
	f32 aMaxCellDestruction)
	: myMin{ aMinX, aMinZ }
	, myMax{ aMaxX, aMaxZ }
	, myCellSize{ (aMaxX - aMinX) / f32(SIDE), (aMaxZ - aMinZ) / f32(SIDE) }
	, myForestRadiusMax(aForestRadiusMax != 0.0f ? aForestRadiusMax : ourDefaultForestRadiusMax)
	, myMaxCellDestruction(aMaxCellDestruction != 0.0f ? aMaxCellDestruction : ourDefaultMaxCellDestruction)
{
	for (TVNO_DestructionGridCell& cell : myCells)
	{
		cell.myMaximum = myMaxCellDestruction;
		cell.myObservers.Init(5, 2);
	}
	myPlacements.Init(16, 16);
}

bool TVNO_DestructionGrid::GetCell(f32 aX, f32 aZ, s32& aColumn, s32& aRow) const
{
	// With a square from 0 to 400 on both axes a cell is 100 wide: the point (250, 130) gives
	// column 2 and row 1, which callers turn into index 1 * 4 + 2 = 6.
	const f32 column = (aX - myMin[0]) / myCellSize[0];
	const f32 row = (aZ - myMin[1]) / myCellSize[1];
	// Compared as floats first so that a point far away cannot overflow the
	// conversion.
	if (!(column > -1.0f && column < f32(mySide) && row > -1.0f && row < f32(mySide)))
		return false;
	aColumn = static_cast<s32>(column);
	aRow = static_cast<s32>(row);
	return aColumn >= 0 && aColumn < mySide && aRow >= 0 && aRow < mySide;
}

void TVNO_DestructionGrid::AddDestruction(f32 aX, f32 aZ, f32 anAmount)
{
	s32 column = 0;
	s32 row = 0;
	if (!GetCell(aX, aZ, column, row))
		return;
	TVNO_DestructionGridCell& cell = myCells[row * mySide + column];
	// The level dates from the last Update, so several additions before the next one can push the
	// sum past the maximum; Update then holds the level at 1. With the default radius of 10, an
	// amount of 50 adds 5.
	if (cell.myLevel >= 1.0f)
		return;
	cell.myDestruction += anAmount / myForestRadiusMax;
	cell.myChangedFlag = true;
}

f32 TVNO_DestructionGrid::GetCellDestruction(s32 anIndex) const
{
	return PrivIsIndex(anIndex) ? myCells[anIndex].myDestruction : 0.0f;
}

void TVNO_DestructionGrid::SetCellDestruction(s32 anIndex, f32 aValue)
{
	if (!PrivIsIndex(anIndex))
		return;
	myCells[anIndex].myDestruction = aValue;
	myCells[anIndex].myChangedFlag = true;
}

void TVNO_DestructionGrid::Update()
{
	for (TVNO_DestructionGridCell& cell : myCells)
	{
		if (!cell.myChangedFlag)
			continue;
		if (cell.myDestruction >= cell.myMaximum)
			cell.myLevel = 1.0f;
		else if (cell.myMaximum == 0.0f)
			cell.myLevel = 0.0f;
		else
			cell.myLevel = cell.myDestruction / cell.myMaximum < 1.0f ? cell.myDestruction / cell.myMaximum : 1.0f;
		// Cleared before the calls, so that an observer which changes this cell's destruction
		// marks it again for the next Update.
		cell.myChangedFlag = false;
		for (s32 i = 0; i < cell.myObservers.Count(); ++i)
			cell.myObservers[i]->OnDestructionLevelChanged(cell.myLevel);
	}
}

f32 TVNO_DestructionGrid::GetAverageLevel() const
{
	f32 sum = 0.0f;
	for (const TVNO_DestructionGridCell& cell : myCells)
		sum += cell.myLevel;
	return sum / f32(NUM_CELLS);
}

void TVNO_DestructionGrid::AddObserver(TVNO_IDestructionGridObservable* anObserver)
{
	const QC_Vector3f* position = anObserver ? anObserver->GetPosition() : nullptr;
	s32 column = 0;
	s32 row = 0;
	if (!position || !GetCell(position->x, position->z, column, row))
		return;
	const s32 index = row * mySide + column;
	myCells[index].myObservers.Add(anObserver);
	myPlacements.Add(Placement{ anObserver, index });
	anObserver->OnDestructionLevelChanged(myCells[index].myLevel);
}

void TVNO_DestructionGrid::RemoveObserver(TVNO_IDestructionGridObservable* anObserver)
{
	for (s32 i = 0; i < myPlacements.Count(); ++i)
	{
		if (myPlacements[i].myObserver != anObserver)
			continue;
		myCells[myPlacements[i].myCell].myObservers.RemoveInOrder(anObserver);
		myPlacements.RemoveAtIndex(i);
		return;
	}
}
