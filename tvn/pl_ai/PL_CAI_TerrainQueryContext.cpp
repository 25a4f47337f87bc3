/*
 * Answers small ground questions by mapping world positions to terrain grid cells and then asking
 * the terrain data, the circle lists or the game's sight test. CellOf is the gate for position
 * queries: whatever lies off the grid reads as impassable or without sight. The circle queries
 * share one walker, PrivVisitCircles, and differ in the visitor they pass. Sight queries reduce
 * points to cells, and PrivSightPoint gives each cell one eye point. The platoon-side state
 * (areas, zone, overrides) is only stored here and read back through the getters.
 */
#include "PL_CAI_TerrainQueryContext.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PL_CAI_TerrainData.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr s32 locSide = PL_CAI_TerrainData::ourGridSide;
	constexpr s32 locNoMover = 3;
	constexpr s32 locNearestSteps = 40;
	constexpr f32 locEyeHeight = 1.5f;
	constexpr f32 locBuildingRaise = 1.0f;

	// Extra eye height by path type: 0.5 for type 1, 18 for type 3, nothing for the others.
	f32 locClassOffset(s32 aPathType)
	{
		return aPathType == 1 ? 0.5f : (aPathType == locNoMover ? 18.0f : 0.0f);
	}
}

// The terrain must not be null, since the cell size is read from it in the initialiser list. That
// size is copied once and used by every grid conversion afterwards.
PL_CAI_TerrainQueryContext::PL_CAI_TerrainQueryContext(const Source& aSource, PLCO_IGame* aGame)
	: mySource(aSource)
	, myCircles(aSource.myCircles)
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
		// Replaces the whole-grid rectangle set above when a map is present.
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
	// Nothing in this class lowers the flag again; a later call only replaces the zone.
	myZoneSetFlag = true;
}

bool PL_CAI_TerrainQueryContext::CellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const
{
	// Written as a negated "less than" so that NaN fails too. The limit keeps the casts below
	// within the range of s32, as converting a larger float is undefined.
	if (!(std::fabs(anX) < 1.0e7f && std::fabs(aZ) < 1.0e7f))
	{
		aColumn = -1;
		aRow = -1;
		return false;
	}
	aColumn = s32(anX / myCellWidth);
	aRow = s32(aZ / myCellHeight);
	// When this is false the outputs still hold the computed indices, so callers must test the
	// result before using them.
	return aColumn >= 0 && aColumn < locSide && aRow >= 0 && aRow < locSide;
}

// The half cell moves from the corner to the middle: column 2 with a width of 3 gives x = 7.5. The
// row or column is not checked against the grid.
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
	// Only the value 1 counts as passable. Testing it first also keeps positions off the grid from
	// reaching the terrain id lookup.
	if (PassableAt(aPathType, aPosition.x, aPosition.z) != 1)
		return false;
	const s32 id = aPathType == locNoMover ? 1 : myTerrain->GetTerrainValue(aPathType, aPosition);
	return id == anId;
}

// The given position itself is accepted without a test against the playable rectangle; only the
// points tried after it must lie inside.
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
		// With a cell width of 3 the first ring lies 6 units away on each axis and the last 240.
		// At most 160 points are tested, and nothing between the diagonals is tried.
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

// Without circles, or with a category that has none, this comes down to passability alone.
bool PL_CAI_TerrainQueryContext::IsFreeAndUnrestricted(s32 aPathType, const QC_Vector3f& aPosition, s32 aCategory) const
{
	return PassableAt(aPathType, aPosition.x, aPosition.z) == 1 && !IsInRestrictedCircle(aPosition, aCategory);
}

// Shared walk behind the circle queries. Being a template, its body has to stand in this file,
// where its callers are.
template <typename Visit>
void PL_CAI_TerrainQueryContext::PrivVisitCircles(s32 aCategory, bool aListAFlag, bool aListBFlag, Visit aVisit) const
{
	// The category indexes the arrays below, so it is checked before they are touched.
	if (!myCircles || aCategory < 0 || aCategory >= PL_CAI_ForbiddenCircles::ourNumClasses)
		return;
	const std::vector<PL_CAI_ForbiddenCircles::Centre>* centres[2] = {&myCircles->myFrameCentres[aCategory], &myCircles->myLastingCentres[aCategory]};
	const std::vector<f32>* radii[2] = {&myCircles->myFrameRadii[aCategory], &myCircles->myLastingRadii[aCategory]};
	const bool wanted[2] = {aListAFlag, aListBFlag};
	for (s32 list = 0; list < 2; ++list)
	{
		if (!wanted[list])
			continue;
		// A radius list shorter than its centres ends the list there.
		const size_t count = std::min(centres[list]->size(), radii[list]->size());
		for (size_t i = 0; i < count; ++i)
		{
			// Returns from the whole walk, so a hit in list A also skips list B.
			if (aVisit((*centres[list])[i].myX, (*centres[list])[i].myZ, (*radii[list])[i]))
				return;
		}
	}
}

namespace
{
	f32 locDistance(const QC_Vector3f& aPosition, f32 anX, f32 aZ)
	{
		const f32 dx = aPosition.x - anX;
		const f32 dz = aPosition.z - aZ;
		return std::sqrt(dx * dx + dz * dz);
	}
}

bool PL_CAI_TerrainQueryContext::IsInCircleA(s32 aCategory, const QC_Vector3f& aPosition) const
{
	bool insideFlag = false;
	// The assignment is also the visitor's answer: it records the test and stops the walk at the
	// first circle that holds the position. After a miss it leaves false, so the flag is right at
	// the end too.
	PrivVisitCircles(aCategory, true, false, [&](f32 anX, f32 aZ, f32 aRadius) { return insideFlag = locDistance(aPosition, anX, aZ) <= aRadius; });
	return insideFlag;
}

bool PL_CAI_TerrainQueryContext::IsInCircleB(s32 aCategory, const QC_Vector3f& aPosition) const
{
	bool insideFlag = false;
	PrivVisitCircles(aCategory, false, true, [&](f32 anX, f32 aZ, f32 aRadius) { return insideFlag = locDistance(aPosition, anX, aZ) <= aRadius; });
	return insideFlag;
}

bool PL_CAI_TerrainQueryContext::IsInRestrictedCircle(const QC_Vector3f& aPosition, s32 aCategory) const
{
	return IsInCircleA(aCategory, aPosition) || IsInCircleB(aCategory, aPosition);
}

bool PL_CAI_TerrainQueryContext::FindDeepestCircle(const QC_Vector3f& aPosition, QC_Vector2f& aCentre, f32& aRadius, s32 aCategory) const
{
	// List A first; a later circle replaces the choice only with a strictly
	// larger margin.
	f32 best = -1.0f;
	bool foundFlag = false;
	// Starting from -1 lets a circle with the position right on its rim (margin 0) be chosen. For
	// example radius 10 at distance 4 has margin 6 and beats radius 20 at distance 15 with margin
	// 5, although the latter is larger.
	PrivVisitCircles(aCategory, true, true, [&](f32 anX, f32 aZ, f32 aCircleRadius) {
		const f32 distance = locDistance(aPosition, anX, aZ);
		const f32 margin = aCircleRadius - distance;
		if (distance <= aCircleRadius && margin > best)
		{
			best = margin;
			aCentre = QC_Vector2f(anX, aZ);
			aRadius = aCircleRadius;
			foundFlag = true;
		}
		// Never stops early, since a later circle may hold the position more deeply.
		return false;
	});
	return foundFlag;
}

QC_Vector3f PL_CAI_TerrainQueryContext::PrivSightPoint(s32 aCell, s32 aPathType) const
{
	// Undoes row * 513 + column: cell 1030 is column 4 in row 2.
	const s32 column = aCell % locSide;
	const s32 row = aCell / locSide;
	const QC_Vector2f centre = CentreOf(column, row);
	// Starting from 0 makes ground below zero count as zero; without a map it is the whole ground
	// height.
	f32 height = 0.0f;
	if (const PLCO_Map* map = PLCO_Map::GetInstance())
	{
		f32 objectY = 0.0f;
		if (map->GetObjectY(centre.x, centre.y, objectY))
			height = std::max(height, objectY);
		// The deformed height map is preferred, so sight follows the changed ground where there is
		// one.
		const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
		if (grid)
			height = std::max(height, PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), centre.x, centre.y));
	}
	// On ground at height 10, path type 1 looks from 12 and path type 3 from 29.5; a building cell
	// adds 1 more.
	height += locClassOffset(aPathType) + locEyeHeight;
	if (myTerrain->GetBuildingAt(column, row) != -1)
		height += locBuildingRaise;
	return QC_Vector3f(centre.x, height, centre.y);
}

// Mind the argument order: the path type of S comes first and that of R last, with the cells R and
// S between. All four are s32, so a swap compiles silently.
bool PL_CAI_TerrainQueryContext::LineOfSightBetweenCells(s32 aPathTypeS, s32 aCellR, s32 aCellS, s32 aPathTypeR) const
{
	if (aCellR < 0 || aCellR >= PL_CAI_TerrainData::ourCellCount || aCellS < 0 || aCellS >= PL_CAI_TerrainData::ourCellCount || !myGame)
		return false;
	const QC_Vector3f s = PrivSightPoint(aCellS, aPathTypeS);
	const QC_Vector3f r = PrivSightPoint(aCellR, aPathTypeR);
	// Passed on so that a unit's own building does not block its view; -1 stands for a cell
	// without one.
	const s32 buildingS = myTerrain->GetBuildingAt(aCellS % locSide, aCellS / locSide);
	const s32 buildingR = myTerrain->GetBuildingAt(aCellR % locSide, aCellR / locSide);
	return myGame->LosTestForAI(s.x, s.y, s.z, r.x, r.y, r.z, buildingS, buildingR);
}

// Only the cells count: the points' heights and their places within the cells are dropped, so
// points sharing the same two cells get the same answer.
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
	// Every mode but 0 and 2 lands on the negated side. A test that cannot run, because of a bad
	// cell or no game, counts as blocked and so answers true here.
	return aMode == 0 ? clearFlag : !clearFlag;
}

QC_Vector2f PL_CAI_TerrainQueryContext::GetBuildingPositionXZ(s32 aBuildingId) const
{
	const QC_Vector3f position = myTerrain->GetBuildingPosition(aBuildingId);
	return QC_Vector2f(position.x, position.z);
}
