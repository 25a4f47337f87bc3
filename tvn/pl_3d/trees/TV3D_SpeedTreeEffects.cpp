/*
 * Thin functions that let the tree code reach the 3D world and the map. Those that need either
 * singleton fetch it afresh on each call and give null, 0, false or no effect when it is absent,
 * so callers need no test of their own. Those that take a model only pass the request on to it.
 * Nothing is kept between calls: for unit movement the caller holds the last records and hands
 * them back in.
 */
#include "TV3D_SpeedTreeEffects.h"

#include "TV3D_SpeedTreeUnit.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QR_MainObject.h"

#include <algorithm>
#include <cmath>

PL3D_Rep* TV3D_SpeedTreeSpawnModel(const char* aFile, const f32 (&aPosition)[3], const f32 (&aDirection)[3])
{
	PL3D_World* world = PL3D_World::ourInstance;
	if (!world || !aFile || !aFile[0])
		return nullptr;
	// Upright, facing the direction across the ground.
	f32 x = aDirection[0], z = aDirection[2];
	// The height part of the direction is ignored, so a direction straight up or of zero length
	// leaves length at 0 and takes the +z default instead of dividing by zero.
	const f32 length = std::sqrt(x * x + z * z);
	if (length > 0.0f)
	{
		x /= length;
		z /= length;
	}
	else
	{
		x = 0.0f;
		z = 1.0f;
	}
	// The third row is the facing, the first the side at right angles to it. A direction of (3, 0,
	// 4) has length 5, giving x = 0.6 and z = 0.8, so the rows are (0.8, 0, -0.6), (0, 1, 0) and
	// (0.6, 0, 0.8).
	const QC_Matrix33 rotation(z, 0.0f, -x, 0.0f, 1.0f, 0.0f, x, 0.0f, z);
	return world->CreateModel(rotation, aFile, aPosition, QI_Time::ourCurrentTime.load());
}

void TV3D_SpeedTreeFadeOutModel(PL3D_Rep& aModel, f32 aSeconds)
{
	(void)aModel.FadeOut(true, aSeconds);
}

void TV3D_SpeedTreeModelCastsNoShadow(PL3D_Rep& aModel)
{
	aModel.myFlags |= PL3D_Rep::FLAG_NO_SHADOW;
}

u32 TV3D_SpeedTreeModelAlpha(const PL3D_Rep& aModel)
{
	return aModel.GetAlpha();
}

void TV3D_SpeedTreeDeleteModel(PL3D_Rep* aModel)
{
	delete aModel;
}

void TV3D_SpeedTreePrecacheModel(const char* aFile)
{
	if (PL3D_World* world = PL3D_World::ourInstance; world && aFile && aFile[0])
		(void)world->PrecacheQRB(aFile);
}

f32 TV3D_SpeedTreeGroundHeight(f32 anX, f32 aZ)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map || !map->GetHeightMap())
		return 0.0f;
	return map->GetY(map->GetHeightMap(), anX, aZ, false, false);
}

s32 TV3D_SpeedTreeUnitCount()
{
	PL3D_World* world = PL3D_World::ourInstance;
	return world ? world->GetUnitReps().Count() : 0;
}

// The output and the previous records must be separate arrays, since the old ones are still
// searched while new ones are written. Skipped representations leave no gaps, so the count can be
// lower than TV3D_SpeedTreeUnitCount.
s32 TV3D_SpeedTreeCollectUnits(TV3D_SpeedTreeUnit* someUnitsOut, s32 aCapacity, const TV3D_SpeedTreeUnit* somePrevious,
	s32 aPreviousCount)
{
	PL3D_World* world = PL3D_World::ourInstance;
	if (!world)
		return 0;
	s32 count = 0;
	for (const PL3D_Rep* rep : world->GetUnitReps())
	{
		if (count >= aCapacity)
			break;
		if (!rep || !rep->myModel || !rep->IsVisibleFlag())
			continue;
		TV3D_SpeedTreeUnit& unit = someUnitsOut[count++];
		unit = TV3D_SpeedTreeUnit();
		unit.myOwner = rep;
		unit.myKind = rep->myClass == 4 || rep->myClass == 5 ? TV3D_SpeedTreeUnit::KIND_BENDS_TREES : TV3D_SpeedTreeUnit::KIND_OTHER;
		// Both places start equal, so a unit without an earlier record shows no movement in its
		// first frame.
		for (s32 k = 0; k < 3; ++k)
			unit.myPosition[k] = unit.myPreviousPosition[k] = rep->myModel->myMatrix.m[3][k];
		unit.myRadius = rep->myUnitRadius > 0.0f ? rep->myUnitRadius : rep->myModel->GetBoundingRadius(false);
		for (s32 p = 0; p < aPreviousCount; ++p)
			if (somePrevious[p].myOwner == rep)
			{
				for (s32 k = 0; k < 3; ++k)
					unit.myPreviousPosition[k] = somePrevious[p].myPosition[k];
				break;
			}
	}
	return count;
}

bool TV3D_SpeedTreeHasWorldCells()
{
	PL3D_World* world = PL3D_World::ourInstance;
	return world && world->GetCells();
}

QC_GrowingArray<void*>* TV3D_SpeedTreeCellList(PL3D_WorldCell* aCell, s32 aList)
{
	return aCell && aList >= 0 && aList < 3 ? &aCell->myLists[aList] : nullptr;
}

const QC_GrowingArray<void*>* TV3D_SpeedTreeCellList(const PL3D_WorldCell* aCell, s32 aList)
{
	return aCell && aList >= 0 && aList < 3 ? &aCell->myLists[aList] : nullptr;
}

void TV3D_SpeedTreeAddToCells(f32 aMinX, f32 aMinZ, f32 aMaxX, f32 aMaxZ, s32 aList, void* anEntry)
{
	PL3D_World* world = PL3D_World::ourInstance;
	// Only lists 0 and 1 are filled here; list 2 is refused.
	if (!world || !world->GetCells() || aList < 0 || aList > 1 || !anEntry)
		return;
	if (!std::isfinite(aMinX) || !std::isfinite(aMinZ) || !std::isfinite(aMaxX) || !std::isfinite(aMaxZ))
		return;
	const f32 low[3] = {aMinX, 0.0f, aMinZ};
	const f32 high[3] = {aMaxX, 0.0f, aMaxZ};
	const s32 columns = world->GetCellCountX();
	if (columns <= 0)
		return;
	const s32 first = world->GetCellIndex(low);
	const s32 last = world->GetCellIndex(high);
	// An index is row * columns + column. With 64 columns, indices 130 and 196 are (column 2, row
	// 2) and (column 4, row 3), so the entry goes into six cells. The min and max below let the
	// corners come in either order.
	const s32 firstColumn = first % columns, firstRow = first / columns;
	const s32 lastColumn = last % columns, lastRow = last / columns;
	PL3D_WorldCell* cells = world->GetCells();
	for (s32 row = std::min(firstRow, lastRow); row <= std::max(firstRow, lastRow); ++row)
		for (s32 column = std::min(firstColumn, lastColumn); column <= std::max(firstColumn, lastColumn); ++column)
			(void)cells[row * columns + column].myLists[aList].Add(anEntry);
}
