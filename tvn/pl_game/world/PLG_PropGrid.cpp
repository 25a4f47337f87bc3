/*
 * Sorts props into square cells by position and answers area queries with whole cells. Insert
 * picks one cell from the point and widens that cell's rectangle by the radius; Query compares its
 * square with these rectangles, so it may return objects that lie outside the square themselves.
 */
#include "PLG_PropGrid.h"

#include <algorithm>

namespace
{
	const f32 locGridSize = 1536.0f;
	const s32 locCellRoom = 2;
	const s32 locCellStep = 16;
}

PLG_PropGrid::PLG_PropGrid()
	: myCells()
{
	// Init starts with Clear, which deletes every pointer in myCells; the value-initialised array
	// makes those deletes harmless here.
	Init();
}

PLG_PropGrid::~PLG_PropGrid()
{
	Clear();
}

void PLG_PropGrid::Init()
{
	Clear();
	myOriginX = 0.0f;
	myOriginZ = 0.0f;
	myWidth = locGridSize;
	myDepth = locGridSize;
	myInvCellWidth = 1.0f / (myWidth / f32(CELLS_PER_SIDE));
	myInvCellDepth = 1.0f / (myDepth / f32(CELLS_PER_SIDE));
}

bool PLG_PropGrid::PrivContains(f32 aX, f32 aZ) const
{
	// Written so that NaN is outside.
	return aX >= myOriginX && aX <= myOriginX + myWidth && aZ >= myOriginZ && aZ <= myOriginZ + myDepth;
}

bool PLG_PropGrid::Insert(TVNO_GameObject* anObject, f32 aX, f32 aY, f32 aZ, f32 aRadius)
{
	(void)aY;
	if (!PrivContains(aX, aZ))
		return false;
	// A cell is 1536 / 16 = 96 wide, so x = 100 falls in column 1. The far edge x = 1536 computes
	// to 16 and is clamped to 15.
	const s32 column = std::min(s32((aX - myOriginX) * myInvCellWidth), s32(CELLS_PER_SIDE - 1));
	const s32 row = std::min(s32((aZ - myOriginZ) * myInvCellDepth), s32(CELLS_PER_SIDE - 1));
	Cell*& cell = myCells[column + CELLS_PER_SIDE * row];
	if (!cell)
	{
		cell = new Cell();
		cell->myWidth = myWidth / f32(CELLS_PER_SIDE);
		cell->myDepth = myDepth / f32(CELLS_PER_SIDE);
		cell->myX = myOriginX + f32(column) * cell->myWidth;
		cell->myZ = myOriginZ + f32(row) * cell->myDepth;
		(void)cell->myObjects.Init(locCellRoom, locCellStep);
	}
	(void)cell->myObjects.Add(anObject);

	// All four edges are computed before any is stored, since the far ones need the old myX and
	// myZ. An object at x = 100 with radius 10 moves column 1's left edge from 96 to 90, and its
	// width becomes 102.
	const f32 minX = std::min(cell->myX, aX - aRadius);
	const f32 minZ = std::min(cell->myZ, aZ - aRadius);
	const f32 maxX = std::max(cell->myX + cell->myWidth, aX + aRadius);
	const f32 maxZ = std::max(cell->myZ + cell->myDepth, aZ + aRadius);
	cell->myX = minX;
	cell->myZ = minZ;
	cell->myWidth = maxX - minX;
	cell->myDepth = maxZ - minZ;
	return true;
}

void PLG_PropGrid::Query(ObjectList& aResult, f32 aX, f32 aZ, f32 aHalfSize) const
{
	(void)aResult.SetSize(0);
	if (!PrivContains(aX, aZ))
		return;
	for (const Cell* cell : myCells)
	{
		if (!cell)
			continue;
		if (aX + aHalfSize < cell->myX || aX - aHalfSize > cell->myX + cell->myWidth)
			continue;
		if (aZ + aHalfSize < cell->myZ || aZ - aHalfSize > cell->myZ + cell->myDepth)
			continue;
		for (TVNO_GameObject* object : cell->myObjects)
			(void)aResult.Add(object);
	}
}

void PLG_PropGrid::Clear()
{
	for (Cell*& cell : myCells)
	{
		delete cell;
		// Nulled so that a later Insert makes the cell anew and a second Clear deletes nothing
		// twice.
		cell = nullptr;
	}
}
