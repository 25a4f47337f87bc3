#include "PL_CAI_TerrainQueryContext.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PL_CAI_TerrainData.h"

#include <cmath>

namespace
{
	constexpr s32 locSide = PL_CAI_TerrainData::ourGridSide;
	constexpr s32 locNoMover = 3;
	constexpr s32 locNearestSteps = 40;
	constexpr f32 locEyeHeight = 1.5f;
	constexpr f32 locBuildingRaise = 1.0f;

	f32 locClassOffset(s32 aPathType)
	{
		return aPathType == 1 ? 0.5f : (aPathType == locNoMover ? 18.0f : 0.0f);
	}
}

PL_CAI_TerrainQueryContext::PL_CAI_TerrainQueryContext(const Source& aSource, PLCO_IGame* aGame)
	: mySource(aSource)
	, myGrid(aSource.myGrid)
	, myTerrain(aSource.myTerrain)
	, myCellWidth(aSource.myTerrain->GetCellWidth())
	, myCellHeight(aSource.myTerrain->GetCellHeight())
	, myGame(aGame)
	, myPlayable{0, 0, locSide, locSide}
{
	myAreas.Init(20, 5);
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		const s32* playable = map->GetPlayableArea();
		SetPlayable(playable[0], playable[1], playable[2], playable[3]);
	}
}

void PL_CAI_TerrainQueryContext::SetPlayable(s32 aMinColumn, s32 aMinRow, s32 aMaxColumn, s32 aMaxRow)
{
	myPlayable[0] = aMinColumn;
	myPlayable[1] = aMinRow;
	myPlayable[2] = aMaxColumn;
	myPlayable[3] = aMaxRow;
}

void PL_CAI_TerrainQueryContext::AddAreas(const PL_CAI_AreaEntry* someAreas, s32 aCount)
{
	for (s32 i = 0; i < aCount; ++i)
		myAreas.Add(someAreas[i]);
}

void PL_CAI_TerrainQueryContext::SetZone(f32 anX, f32 aY, f32 aRadius)
{
	myZone.myX = anX;
	myZone.myY = aY;
	myZone.myRadius = aRadius;
	myZoneSetFlag = true;
}

bool PL_CAI_TerrainQueryContext::CellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const
{
	if (!(std::fabs(anX) < 1.0e7f && std::fabs(aZ) < 1.0e7f))
	{
		aColumn = -1;
		aRow = -1;
		return false;
	}
	aColumn = s32(anX / myCellWidth);
	aRow = s32(aZ / myCellHeight);
	return aColumn >= 0 && aColumn < locSide && aRow >= 0 && aRow < locSide;
}

QC_Vector2f PL_CAI_TerrainQueryContext::CentreOf(s32 aColumn, s32 aRow) const
{
	return QC_Vector2f((f32(aColumn) + 0.5f) * myCellWidth, (f32(aRow) + 0.5f) * myCellHeight);
}

u8 PL_CAI_TerrainQueryContext::PassableAt(s32 aPathType, f32 anX, f32 aZ) const
{
	s32 column;
	s32 row;
	return CellOf(anX, aZ, column, row) ? myTerrain->GetPassable(aPathType, column, row) : 0;
}

bool PL_CAI_TerrainQueryContext::IsPassableInTerrainId(s32 aPathType, const QC_Vector3f& aPosition, s32 anId) const
{
	if (PassableAt(aPathType, aPosition.x, aPosition.z) != 1)
		return false;
	const s32 id = aPathType == locNoMover ? 1 : myTerrain->GetTerrainValue(aPathType, aPosition);
	return id == anId;
}

QC_Vector2f PL_CAI_TerrainQueryContext::FindNearestValidPosition(const QC_Vector3f& aPosition, s32 anId, s32 aPathType) const
{
	if (IsPassableInTerrainId(aPathType, aPosition, anId))
		return QC_Vector2f(aPosition.x, aPosition.z);
	const f32 minX = 3.0f * f32(myPlayable[0]);
	const f32 minZ = 3.0f * f32(myPlayable[1]);
	const f32 maxX = 3.0f * f32(myPlayable[2]);
	const f32 maxZ = 3.0f * f32(myPlayable[3]);
	for (s32 n = 1; n <= locNearestSteps; ++n)
	{
		const f32 d = 2.0f * f32(n) * myCellWidth;
		const f32 offsets[4][2] = {{d, d}, {-d, -d}, {d, -d}, {-d, d}};
		for (const auto& offset : offsets)
		{
			const QC_Vector3f point(aPosition.x + offset[0], 0.0f, aPosition.z + offset[1]);
			if (point.x >= minX && point.x < maxX && point.z >= minZ && point.z < maxZ && IsPassableInTerrainId(aPathType, point, anId))
				return QC_Vector2f(point.x, point.z);
		}
	}
	return QC_Vector2f(-1.0f, -1.0f);
}

bool PL_CAI_TerrainQueryContext::IsFreeAndUnrestricted(s32 aPathType, const QC_Vector3f& aPosition, s32 aCategory) const
{
	return PassableAt(aPathType, aPosition.x, aPosition.z) == 1 && !IsInRestrictedCircle(aPosition, aCategory);
}

bool PL_CAI_TerrainQueryContext::PrivInCircle(const QC_GrowingArray<PL_CAI_PositionGrid::Circle>* someLists, s32 aCategory,
	const QC_Vector3f& aPosition) const
{
	if (aCategory < 0 || aCategory >= PL_CAI_PositionGrid::ourCategoryCount)
		return false;
	for (const PL_CAI_PositionGrid::Circle& circle : someLists[aCategory])
	{
		const f32 dx = aPosition.x - circle.x;
		const f32 dz = aPosition.z - circle.z;
		if (std::sqrt(dx * dx + dz * dz) <= circle.myRadius)
			return true;
	}
	return false;
}

bool PL_CAI_TerrainQueryContext::IsInCircleA(s32 aCategory, const QC_Vector3f& aPosition) const
{
	return myGrid && PrivInCircle(myGrid->myCirclesA, aCategory, aPosition);
}

bool PL_CAI_TerrainQueryContext::IsInCircleB(s32 aCategory, const QC_Vector3f& aPosition) const
{
	return myGrid && PrivInCircle(myGrid->myCirclesB, aCategory, aPosition);
}

bool PL_CAI_TerrainQueryContext::IsInRestrictedCircle(const QC_Vector3f& aPosition, s32 aCategory) const
{
	return IsInCircleA(aCategory, aPosition) || IsInCircleB(aCategory, aPosition);
}

bool PL_CAI_TerrainQueryContext::FindDeepestCircle(const QC_Vector3f& aPosition, QC_Vector2f& aCentre, f32& aRadius, s32 aCategory) const
{
	if (!myGrid || aCategory < 0 || aCategory >= PL_CAI_PositionGrid::ourCategoryCount)
		return false;
	f32 best = -1.0f;
	bool foundFlag = false;
	for (const QC_GrowingArray<PL_CAI_PositionGrid::Circle>* list : {&myGrid->myCirclesA[aCategory], &myGrid->myCirclesB[aCategory]})
	{
		for (const PL_CAI_PositionGrid::Circle& circle : *list)
		{
			const f32 dx = aPosition.x - circle.x;
			const f32 dz = aPosition.z - circle.z;
			const f32 distance = std::sqrt(dx * dx + dz * dz);
			const f32 margin = circle.myRadius - distance;
			if (distance <= circle.myRadius && margin > best)
			{
				best = margin;
				aCentre = QC_Vector2f(circle.x, circle.z);
				aRadius = circle.myRadius;
				foundFlag = true;
			}
		}
	}
	return foundFlag;
}

QC_Vector3f PL_CAI_TerrainQueryContext::PrivSightPoint(s32 aCell, s32 aPathType) const
{
	const s32 column = aCell % locSide;
	const s32 row = aCell / locSide;
	const QC_Vector2f centre = CentreOf(column, row);
	f32 height = 0.0f;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		f32 objectY = 0.0f;
		if (map->GetObjectY(centre.x, centre.y, objectY))
			height = std::max(height, objectY);
		const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
		if (grid)
			height = std::max(height, PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), centre.x, centre.y));
	}
	height += locClassOffset(aPathType) + locEyeHeight;
	if (myTerrain->GetBuildingAt(column, row) != -1)
		height += locBuildingRaise;
	return QC_Vector3f(centre.x, height, centre.y);
}

bool PL_CAI_TerrainQueryContext::LineOfSightBetweenCells(s32 aPathTypeS, s32 aCellR, s32 aCellS, s32 aPathTypeR) const
{
	if (aCellR < 0 || aCellR >= PL_CAI_TerrainData::ourCellCount || aCellS < 0 || aCellS >= PL_CAI_TerrainData::ourCellCount || !myGame)
		return false;
	const QC_Vector3f s = PrivSightPoint(aCellS, aPathTypeS);
	const QC_Vector3f r = PrivSightPoint(aCellR, aPathTypeR);
	const s32 buildingS = myTerrain->GetBuildingAt(aCellS % locSide, aCellS / locSide);
	const s32 buildingR = myTerrain->GetBuildingAt(aCellR % locSide, aCellR / locSide);
	return myGame->LosTestForAI(s.x, s.y, s.z, r.x, r.y, r.z, buildingS, buildingR);
}

bool PL_CAI_TerrainQueryContext::LineOfSightBetweenPoints(const QC_Vector3f& aS, const QC_Vector3f& aR, s32 aPathTypeR, s32 aPathTypeS) const
{
	s32 columnS;
	s32 rowS;
	s32 columnR;
	s32 rowR;
	if (!CellOf(aS.x, aS.z, columnS, rowS) || !CellOf(aR.x, aR.z, columnR, rowR))
		return false;
	return LineOfSightBetweenCells(aPathTypeS, rowR * locSide + columnR, rowS * locSide + columnS, aPathTypeR);
}

bool PL_CAI_TerrainQueryContext::CheckLineOfSight(s32 aCellR, s32 aCellS, s32 aPathTypeS, s32 aMode) const
{
	if (aMode == 2)
		return true;
	const bool clearFlag = LineOfSightBetweenCells(aPathTypeS, aCellR, aCellS, 0);
	return aMode == 0 ? clearFlag : !clearFlag;
}

QC_Vector2f PL_CAI_TerrainQueryContext::GetBuildingPositionXZ(s32 aBuildingId) const
{
	const QC_Vector3f position = myTerrain->GetBuildingPosition(aBuildingId);
	return QC_Vector2f(position.x, position.z);
}
