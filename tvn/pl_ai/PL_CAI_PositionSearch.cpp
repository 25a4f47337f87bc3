/*
 * Finds places for units by sampling terrain cells, ranking them by height and filtering out
 * unsuitable ones. GetPositionsInRing gathers the candidates and hands them on as cells or points;
 * GetPositionsForRange turns such cells into points and runs them through FilterCandidates;
 * GetPositionsForPlatoon combines buildings, forest and open ground until enough places are found.
 * No state is kept here between calls: the input comes from the query context, the map and nav
 * mesh singletons and QC_Random. Since result lists are appended to, tests against a wanted count
 * include what the caller had already put in.
 */
#include "PL_CAI_PositionSearch.h"

#include "PL_CAI_BuildingContainer.h"

#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "QC_Random.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	using Points = PL_CAI_PositionSearch::Points;
	using Candidates = QC_GrowingArray<PL_CAI_QuadrantCandidate>;

	constexpr s32 locSide = PL_CAI_TerrainData::ourGridSide;
	// With this path type a cell's terrain id is taken as 1 and the test for buildings between
	// cell and centre is left out.
	constexpr s32 locNoMover = 3;
	constexpr s32 locForestBit = 0x80;
	constexpr s32 locLastGroundCell = 511;
	constexpr f32 locSin45 = 0.70710677f;
	constexpr f32 locTinySquared = 1.0e-5f;
	constexpr f32 locKeepAway = 20.0f;
	constexpr s32 locCellCount = 40;
	constexpr s32 locDiscCount = 100;
	constexpr s32 locCollectCap = 40;
	constexpr s32 locNearCells = 3;
	constexpr f32 locDiscFactor = 5.6418958f;
	// Bounds coordinates and ranges before they are cast to s32, because casting a float outside
	// the integer's range is undefined in C++.
	constexpr f32 locLimit = 1.0e7f;

	s32 locRandomBelow(s32 aCount)
	{
		// The result is a valid index only while GetFloat stays below 1 and aCount is above 0. A
		// draw of 0.75 with 40 entries gives 30.
		return s32(QC_Random::GetFloat() * f32(aCount));
	}

	QC_Vector2f locUnit(f32 anX, f32 aZ)
	{
		const f32 squared = anX * anX + aZ * aZ;
		// Points closer than about 0.003 units have no usable direction. They give the zero vector
		// instead of a division by almost nothing, and callers' dot products with it become 0.
		if (squared <= locTinySquared)
			return QC_Vector2f(0.0f, 0.0f);
		const f32 length = std::sqrt(squared);
		return QC_Vector2f(anX / length, aZ / length);
	}

	f32 locDistance(f32 anX0, f32 aZ0, f32 anX1, f32 aZ1)
	{
		return std::sqrt((anX1 - anX0) * (anX1 - anX0) + (aZ1 - aZ0) * (aZ1 - aZ0));
	}

	// The deformed height grid's value at the cell / 512, truncated; 0
	// without a map.
	s32 locCellHeight(s32 aColumn, s32 aRow)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return 0;
		// Prefers the deformed grid, so that ground changed during the match is ranked by its
		// present height.
		const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
		if (!grid || aColumn < 0 || aRow < 0 || aColumn >= map->GetWidth() || aRow >= map->GetHeight())
			return 0;
		// A grid value of 5000 gives 9 (9.77 truncated), so small differences in height vanish and
		// many cells tie.
		return s32(f32(grid[aRow * map->GetWidth() + aColumn]) * (1.0f / 512.0f));
	}

	bool locIsForest(s32 aColumn, s32 aRow)
	{
		const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
		// Cells past 511 are read as the last row or column. Without a nav mesh no cell is forest,
		// and a forest search comes back empty.
		return mesh && (mesh->GetGroundCell(std::min(aColumn, locLastGroundCell), std::min(aRow, locLastGroundCell)) & locForestBit) != 0;
	}

	void locOffer(const PL_CAI_TerrainQueryContext& aContext, Candidates& aQuadrant, s32 aRow, s32 aColumn, s32 aPathType, s32 aTerrainId,
		bool aForestFlag)
	{
		// Rows on the playable edge are accepted, columns on it are not: with bounds 10 to 50 both
		// ways, row 10 passes and column 10 fails.
		const s32* playable = aContext.GetPlayable();
		if (aRow < playable[1] || aRow > playable[3] || aColumn <= playable[0] || aColumn >= playable[2])
			return;
		if (aRow < 0 || aRow >= locSide || aColumn < 0 || aColumn >= locSide)
			return;
		const PL_CAI_TerrainData& terrain = aContext.GetTerrain();
		s32 height = 1;
		if (aForestFlag)
		{
			// Forest mode checks neither passability nor buildings here, and the height stays 1,
			// so the later sort leaves the search order as it is.
			if (!locIsForest(aColumn, aRow))
				return;
		}
		else
		{
			const s32 id = aPathType == locNoMover ? 1 : terrain.GetTerrainValueAtCell(aPathType, aColumn, aRow);
			if (terrain.GetPassable(aPathType, aColumn, aRow) != 1 || (aTerrainId != -1 && id != aTerrainId) ||
				terrain.GetBuildingAt(aColumn, aRow) != -1)
				return;
			height = locCellHeight(aColumn, aRow);
		}
		const QC_Vector2f centre = aContext.CentreOf(aColumn, aRow);
		aQuadrant.Add({height, aRow * locSide + aColumn, centre.x, 0.0f, centre.y});
	}

	void locSortByHeight(Candidates& aList)
	{
		// The sort must be stable: cells of equal height keep the order in which the search met
		// them, which makes the choice repeatable for the same terrain.
		std::stable_sort(aList.begin(), aList.end(),
			[](const PL_CAI_QuadrantCandidate& aFirst, const PL_CAI_QuadrantCandidate& aSecond) { return aFirst.myHeight > aSecond.myHeight; });
	}

	// Cell output: per quadrant up to aQuota cells, each more than 3 cells
	// from the ones taken before and reachable from the centre without
	// crossing a building.
	void locTakeCells(const PL_CAI_TerrainQueryContext& aContext, const Candidates* someQuadrants, const QC_Vector3f& aCentre, s32 aCentreCell,
		s32 aPathType, s32 aQuota, QC_GrowingArray<s32>& someCells)
	{
		const PL_CAI_TerrainData& terrain = aContext.GetTerrain();
		// The building the centre stands in is excepted from the line test below; otherwise it
		// could block the way from candidates outside it.
		const s32 ignored = terrain.GetBuildingAt(aCentreCell % locSide, aCentreCell / locSide);
		QC_GrowingArray<s32> taken;
		taken.Init(15, 5);
		for (s32 q = 0; q < 4; ++q)
		{
			// Spacing is judged within one quadrant, so cells of two neighbouring quadrants may
			// lie side by side.
			taken.SetSize(0);
			s32 accepted = 0;
			for (const PL_CAI_QuadrantCandidate& candidate : someQuadrants[q])
			{
				const s32 column = candidate.myCell % locSide;
				const s32 row = candidate.myCell / locSide;
				// Needed for forest candidates, which reach this point without a building test.
				if (terrain.GetBuildingAt(column, row) != -1)
					continue;
				bool nearFlag = false;
				// Near means at most 3 cells off in both directions: beside a taken cell (10, 10),
				// cell (13, 12) is refused and (14, 10) is allowed.
				for (s32 cell : taken)
					nearFlag = nearFlag || (std::abs(cell % locSide - column) <= locNearCells && std::abs(cell / locSide - row) <= locNearCells);
				if (nearFlag)
					continue;
				if (aPathType != locNoMover && terrain.LineCrossesBuilding(candidate.x, candidate.z, aCentre.x, aCentre.z, ignored, -1))
					continue;
				someCells.Add(candidate.myCell);
				taken.Add(candidate.myCell);
				// The quota is tested after adding, so even a quota of 0 lets one cell per
				// quadrant through.
				if (++accepted >= aQuota)
					break;
			}
		}
	}

	// Point output: the quadrants' candidates in turn, whole passes.
	void locTakePoints(const Candidates* someQuadrants, s32 aMaxCount, Points& somePoints)
	{
		s32 total = 0;
		for (s32 q = 0; q < 4; ++q)
			total += someQuadrants[q].Count();
		// Limits the goal to what exists, so the loop can end on it when the quadrants hold fewer
		// than aMaxCount.
		const s32 wanted = std::min(aMaxCount, total);
		s32 appended = 0;
		for (s32 i = 0;; ++i)
		{
			bool anyFlag = false;
			for (s32 q = 0; q < 4; ++q)
			{
				if (i < someQuadrants[q].Count())
				{
					somePoints.Add(QC_Vector2f(someQuadrants[q][i].x, someQuadrants[q][i].z));
					++appended;
					anyFlag = true;
				}
			}
			// Tested after a full pass, so the result may exceed the goal by up to three points:
			// with three long quadrants and a goal of 100, 34 passes give 102.
			if (!anyFlag || appended >= wanted)
				break;
		}
	}

	// Whether an area of the category hides P from the reference point T.
	bool locBehindArea(const PL_CAI_TerrainQueryContext& aContext, const QC_Vector2f& aP, f32 aTX, f32 aTZ, s32 aCategory, bool aKeepAwayFlag)
	{
		const f32 length = locDistance(aTX, aTZ, aP.x, aP.y);
		const QC_Vector2f u = locUnit(aP.x - aTX, aP.y - aTZ);
		for (const PL_CAI_AreaEntry& area : aContext.GetAreas())
		{
			if (area.myCategory != aCategory)
				continue;
			const f32 wx = area.x - aTX;
			const f32 wz = area.z - aTZ;
			const f32 d = std::sqrt(wx * wx + wz * wz);
			const QC_Vector2f w = locUnit(wx, wz);
			// Direction from T to a point on the area's rim, found by going one radius sideways
			// from its centre, at right angles to the line from T to P.
			const QC_Vector2f q = locUnit(wx + area.myRadius * u.y, wz - area.myRadius * u.x);
			// Cosine of the angle between the directions to the area and to P. Below 0 the area
			// lies on the far side of T and is skipped, even with the keep-away flag.
			const f32 c = w.x * u.x + w.y * u.y;
			if (c < 0.0f)
				continue;
			// P is hidden if its direction is no farther from the centre's than the rim's is, and
			// the area's centre is nearer to T than P. With T (0, 0), P (100, 0) and an area at
			// (50, 10) of radius 20, 0.92 <= 0.98 and 51 < 100, so P is hidden. The keep-away test
			// measures from T, not from P.
			if ((q.x * w.x + q.y * w.y <= c && d < length) || (aKeepAwayFlag && d <= area.myRadius + locKeepAway))
				return true;
		}
		return false;
	}

	bool locEnough(const Points& anOut, const QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, s32 aWantedCount)
	{
		return someBuildings.Count() + anOut.Count() >= aWantedCount;
	}

	void locFillUp(Points& anOut, const QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, s32 aWantedCount)
	{
		// With 8 wanted, 2 buildings and 3 points, three copies of the first point are added, so
		// several units may be given the same place. An empty list has nothing to copy and stays
		// empty.
		while (anOut.Count() > 0 && !locEnough(anOut, someBuildings, aWantedCount))
		{
			// Copied first, because adding may move the array's elements while a reference still
			// points at one. A failed Add ends the loop, which could not finish otherwise.
			const QC_Vector2f first = anOut[0];
			if (!anOut.Add(first))
				return;
		}
	}
}

bool PL_CAI_PositionSearch::GetPositionsInRing(const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<s32>* someCells, Points* somePoints,
	const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aPathType, s32 aTerrainId, s32 aStep, s32 aMaxCount, bool aForestFlag)
{
	const f32 cellWidth = aContext.GetCellWidth();
	// The negated comparison also turns away NaN, which fails each of these tests. A step below 1
	// would keep the loops from advancing.
	if (aStep < 1 || !(std::fabs(aCentre.x) < locLimit && std::fabs(aCentre.z) < locLimit && aMaxRange < locLimit && aMinRange < locLimit))
		return true;
	const s32 cx = s32(aCentre.x / cellWidth);
	const s32 cz = s32(aCentre.z / aContext.GetCellHeight());
	const s32 h = s32(f32(s32(aMaxRange)) / cellWidth);
	// Half the side of the square that fits inside the min range circle. With min range 40 and
	// cells 4 wide, 28 / 4 = 7, so offsets 0 to 6 in both directions are skipped without a
	// distance calculation.
	const s32 u = s32(f32(s32(locSin45 * aMinRange)) / cellWidth);
	Candidates quadrants[4];
	for (Candidates& quadrant : quadrants)
		quadrant.Init(350, 150);
	for (s32 k = 0; k < h; k += aStep)
	{
		for (s32 s = 0; s < h; s += aStep)
		{
			// Cells of the inner square lie closer than the min range.
			if (k < u && s < u)
				continue;
			// Measured for the cell of quadrant 0 and applied to its three mirror cells too, whose
			// own centres may be somewhat nearer or farther.
			const f32 distance = locDistance(aCentre.x, aCentre.z, (f32(cx + s) + 0.5f) * cellWidth, (f32(cz + k) + 0.5f) * cellWidth);
			if (!(distance > aMinRange && distance < aMaxRange))
				continue;
			locOffer(aContext, quadrants[0], cz + k, cx + s, aPathType, aTerrainId, aForestFlag);
			// The centre cell is its own mirror and would otherwise be offered four times. Cells
			// straight along a row or column still enter two quadrants: k = 0, s = 2 gives
			// quadrants 0 and 3 the same cell.
			if (k == 0 && s == 0)
				continue;
			locOffer(aContext, quadrants[1], cz + k, cx - s, aPathType, aTerrainId, aForestFlag);
			locOffer(aContext, quadrants[2], cz - k, cx - s, aPathType, aTerrainId, aForestFlag);
			locOffer(aContext, quadrants[3], cz - k, cx + s, aPathType, aTerrainId, aForestFlag);
		}
	}
	for (Candidates& quadrant : quadrants)
		locSortByHeight(quadrant);
	// Cells get an equal quota per quadrant, 10 each for 40. Points skip the spacing and building
	// line tests that cells go through.
	if (someCells)
		locTakeCells(aContext, quadrants, aCentre, cz * locSide + cx, aPathType, aMaxCount / 4, *someCells);
	else if (somePoints)
		locTakePoints(quadrants, aMaxCount, *somePoints);
	return true;
}

bool PL_CAI_PositionSearch::GetPositionsInRingForCells(bool aForestFlag, const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<s32>& someCells,
	const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aPathType, s32 aTerrainId)
{
	return GetPositionsInRing(aContext, &someCells, nullptr, aCentre, aMinRange, aMaxRange, aPathType, aTerrainId, aForestFlag ? 4 : 2,
		locCellCount, aForestFlag);
}

bool PL_CAI_PositionSearch::GetPositionsInDisc(const QC_Vector2f& aCentre, const PL_CAI_TerrainQueryContext& aContext, f32 aRadius, Points& somePoints)
{
	const f32 q = locDiscFactor * aContext.GetCellWidth() / aRadius;
	// The step grows with the radius to keep the sample count down: cells 4 wide and radius 100
	// give q = 0.226 and step 5. Small discs use step 2, as do a zero or negative radius, for
	// which the ring search then finds nothing.
	const s32 step = q >= 1.0f || !(q > 0.0f) ? 2 : s32(1.0f / q) + 1;
	return GetPositionsInRing(aContext, nullptr, &somePoints, QC_Vector3f(aCentre.x, 0.0f, aCentre.y), 0.0f, aRadius, 0, -1, step, locDiscCount,
		false);
}

PL_CAI_PositionResult PL_CAI_PositionSearch::FilterCandidates(const QC_Vector2f* aFrom, QC_GrowingArray<s32>& someKept,
	const PL_CAI_TerrainQueryContext& aContext, const Points& someCandidates, f32 aFallbackX, f32 aFallbackZ, s32 aCategory, s32 aPathType,
	f32 aReferenceX, f32 aReferenceZ, bool aKeepAwayFlag, s32 aSightMode)
{
	s32 referenceColumn;
	s32 referenceRow;
	// A negative x in aFrom counts as no position given, and sight is then judged from the
	// fallback point.
	if (aFrom && aFrom->x >= 0.0f)
		(void)aContext.CellOf(aFrom->x, aFrom->y, referenceColumn, referenceRow);
	else
		(void)aContext.CellOf(aFallbackX, aFallbackZ, referenceColumn, referenceRow);
	// Entries the caller already had stay untouched, and the result code depends on the new ones
	// alone.
	const s32 first = someKept.Count();
	for (s32 i = 0; i < someCandidates.Count(); ++i)
	{
		const QC_Vector2f& p = someCandidates[i];
		if (aContext.IsInRestrictedCircle(QC_Vector3f(p.x, 0.0f, p.y), aCategory))
			continue;
		if (locBehindArea(aContext, p, aReferenceX, aReferenceZ, aCategory, aKeepAwayFlag))
			continue;
		someKept.Add(i);
	}
	if (someKept.Count() == first)
		return PL_CAI_POS_BLOCKED;
	// Mode 2 ignores sight, mode 0 keeps candidates that the reference cell sees, and other modes
	// keep those it does not see.
	if (aSightMode != 2)
	{
		const s32 referenceCell = referenceRow * locSide + referenceColumn;
		for (s32 i = someKept.Count() - 1; i >= first; --i)
		{
			const QC_Vector2f& p = someCandidates[someKept[i]];
			s32 column;
			s32 row;
			const bool insideFlag = aContext.CellOf(p.x, p.y, column, row);
			// A point that CellOf reports as outside counts as unseen: dropped in mode 0, kept in
			// mode 1.
			const bool seesFlag = insideFlag && aContext.LineOfSightBetweenCells(aPathType, referenceCell, row * locSide + column, 0);
			if (seesFlag != (aSightMode == 0))
			{
				// Fills the gap with the last entry, which the backward loop has already tested.
				// The order changes: dropping the second of 0, 1, 2, 3 leaves 0, 3, 2.
				someKept[i] = someKept[someKept.Count() - 1];
				someKept.SetSize(someKept.Count() - 1);
			}
		}
	}
	return someKept.Count() > first ? PL_CAI_POS_OK : PL_CAI_POS_LOSBLOCKED;
}

void PL_CAI_PositionSearch::ShufflePoints(Points& somePoints)
{
	const s32 count = somePoints.Count();
	// Each position swaps with one drawn from the whole list, itself included, which takes one
	// random number per entry.
	for (s32 i = 0; i < count; ++i)
		std::swap(somePoints[i], somePoints[locRandomBelow(count)]);
}

void PL_CAI_PositionSearch::ShuffleIndices(QC_GrowingArray<s32>& someIndices)
{
	const s32 count = someIndices.Count();
	for (s32 i = 0; i < count; ++i)
		std::swap(someIndices[i], someIndices[locRandomBelow(count)]);
}

void PL_CAI_PositionSearch::CollectAreaPositions(const Points* const* someAreas, s32 anAreaCount, const Points& aFlatList, Points& anOut,
	bool aUseAreasFlag, bool aKeepOrderFlag)
{
	QC_GrowingArray<s32> indices;
	indices.Init(16, 64);
	if (!aUseAreasFlag)
	{
		const s32 count = std::min(aFlatList.Count(), locCollectCap);
		if (aKeepOrderFlag)
		{
			for (s32 i = 0; i < count; ++i)
				anOut.Add(aFlatList[i]);
			return;
		}
		// Indexes of the whole list are shuffled before the cut to 40, so points beyond the first
		// 40 can be chosen too.
		for (s32 i = 0; i < aFlatList.Count(); ++i)
			indices.Add(i);
		ShuffleIndices(indices);
		for (s32 i = 0; i < count; ++i)
			anOut.Add(aFlatList[indices[i]]);
		return;
	}
	if (anAreaCount <= 0)
		return;
	// Rounded down: 3 areas give 13 points each, 39 in total, and more than 40 areas give none.
	// What a short area leaves unused is not passed to the others.
	const s32 share = locCollectCap / anAreaCount;
	Points gathered;
	gathered.Init(16, 64);
	for (s32 a = 0; a < anAreaCount; ++a)
	{
		const Points& points = *someAreas[a];
		const s32 count = std::min(points.Count(), share);
		if (aKeepOrderFlag)
		{
			for (s32 i = 0; i < count; ++i)
				anOut.Add(points[i]);
			continue;
		}
		indices.SetSize(0);
		for (s32 i = 0; i < points.Count(); ++i)
			indices.Add(i);
		ShuffleIndices(indices);
		for (s32 i = 0; i < count; ++i)
			gathered.Add(points[indices[i]]);
	}
	// The gathered points leave in random order.
	while (gathered.Count() > 0)
	{
		// Draws from what is left and closes the gap with the last point, so each gathered point
		// leaves once and the areas get mixed.
		const s32 index = locRandomBelow(gathered.Count());
		anOut.Add(gathered[index]);
		gathered[index] = gathered[gathered.Count() - 1];
		gathered.SetSize(gathered.Count() - 1);
	}
}

void PL_CAI_PositionSearch::CollectPositions(const Points& aList, Points& anOut, bool aRandomiseFlag, bool aKeepOrderFlag)
{
	// The cut comes before the shuffle: the first 40 entries are the ones returned, and
	// randomising changes just their order. The keep-order flag overrides the randomise flag.
	const s32 count = std::min(aList.Count(), locCollectCap);
	QC_GrowingArray<s32> indices;
	indices.Init(16, 64);
	for (s32 i = 0; i < count; ++i)
		indices.Add(i);
	if (aRandomiseFlag && !aKeepOrderFlag)
		ShuffleIndices(indices);
	for (s32 index : indices)
		anOut.Add(aList[index]);
}

void PL_CAI_PositionSearch::FindHighGroundInCorridor(const PL_CAI_TerrainQueryContext& aContext, const QC_Vector2f& aFrom, const QC_Vector2f& aTo,
	f32 aWidth, s32 aCount, QC_GrowingArray<PL_CAI_QuadrantCandidate>& someRecords, Points& somePoints)
{
	const f32 cellWidth = aContext.GetCellWidth();
	const f32 length = locDistance(aFrom.x, aFrom.y, aTo.x, aTo.y);
	const QC_Vector2f u = locUnit(aTo.x - aFrom.x, aTo.y - aFrom.y);
	const f32 m = length / cellWidth;
	const f32 o = aWidth / cellWidth;
	// A corridor without length or width has no samples (the sample counts
	// would divide by zero).
	if (!(m > 0.0f && o > 0.0f && m < locLimit && o < locLimit) || aCount <= 0 || !(std::fabs(aFrom.x) < locLimit && std::fabs(aFrom.y) < locLimit))
		return;
	// Chooses sample counts whose product is near aCount, with about equal spacing both ways. A
	// corridor of 100 by 25 cells and aCount 16 gives t = 2, so n = 8 and b = 2, both 12.5 cells
	// apart.
	const f32 t = std::sqrt(f32(aCount) / (m / o));
	if (!(t < locLimit && (m / o) * t < locLimit))
		return;
	const s32 n = s32((m / o) * t);
	const s32 b = s32(t);
	// Starts half a width to one side of aFrom; the outer loop then steps across to the other
	// side.
	const s32 startColumn = s32(-0.5f * o * u.y) + s32(aFrom.x / cellWidth);
	const s32 startRow = s32(0.5f * o * u.x) + s32(aFrom.y / cellWidth);
	// A very wide, short corridor can give n = 0, and a very long, narrow one b = 0; the max
	// prevents a division by zero.
	const f32 along = m / f32(std::max(n, 1));
	const f32 across = o / f32(std::max(b, 1));
	const s32* playable = aContext.GetPlayable();
	const PL_CAI_TerrainData& terrain = aContext.GetTerrain();
	Candidates found;
	found.Init(16, 64);
	for (s32 i = 0; i <= b; ++i)
	{
		for (s32 j = 0; j <= n; ++j)
		{
			const s32 column = s32(f32(j) * along * u.x) + s32(f32(i) * across * u.y) + startColumn;
			const s32 row = s32(f32(j) * along * u.y) + s32(f32(i) * across * -u.x) + startRow;
			if (column <= playable[0] || column >= playable[2] || row <= playable[1] || row >= playable[3])
				continue;
			if (terrain.GetPassable(0, column, row) != 1 || terrain.GetBuildingAt(column, row) != -1)
				continue;
			const QC_Vector2f centre = aContext.CentreOf(column, row);
			// With a spacing below one cell, neighbouring samples can fall on the same cell, which
			// is then recorded more than once.
			found.Add({locCellHeight(column, row), row * locSide + column, centre.x, 0.0f, centre.y});
		}
	}
	locSortByHeight(found);
	for (s32 i = 0; i < std::min(aCount, found.Count()); ++i)
	{
		someRecords.Add(found[i]);
		somePoints.Add(QC_Vector2f(found[i].x, found[i].z));
	}
}

bool PL_CAI_PositionSearch::FindBuildingsInRange(const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<PL_CAI_BuildingRecord>& someRecords,
	f32 anX, f32 aZ, f32 aMinRange, f32 aMaxRange)
{
	const PL_CAI_TerrainData& terrain = aContext.GetTerrain();
	s32 column;
	s32 row;
	(void)aContext.CellOf(anX, aZ, column, row);
	const s32 under = terrain.GetBuildingAt(column, row);
	const s32 before = someRecords.Count();
	const auto offer = [&](const PL_CAI_BuildingRecord& aRecord) {
		const f32 distance = locDistance(anX, aZ, aRecord.myPosition.x, aRecord.myPosition.z);
		// Both range limits are inclusive. The building itself and the one under the point are
		// passed to the line test, since the line begins and ends inside them.
		if (distance >= aMinRange && distance <= aMaxRange &&
			!terrain.LineCrossesBuilding(aRecord.myPosition.x, aRecord.myPosition.z, anX, aZ, s32(aRecord.myId), under))
			someRecords.Add(aRecord);
	};
	// If the context has enterable buildings, they replace the terrain's list, and those that are
	// damaged or have no entries are left out.
	if (const PL_CAI_BuildingContainer* enterable = aContext.GetEnterableBuildings())
	{
		for (s32 i = 0; i < enterable->Count(); ++i)
		{
			const PL_CAI_BuildingContainer::Building& building = enterable->GetBuilding(i);
			if (building.myIntactFlag && !building.myEntries.empty())
				offer(PL_CAI_BuildingRecord{ u32(building.myId), building.myPosition, 0 });
		}
	}
	else
	{
		for (const PL_CAI_BuildingRecord& record : terrain.GetBuildings())
			offer(record);
	}
	return someRecords.Count() > before;
}

bool PL_CAI_PositionSearch::FindFireSupportPosition(const PL_CAI_UnitPlace& aUnit, const PL_CAI_TerrainQueryContext& aContext, f32 aTargetX,
	f32 aTargetZ, f32 aRange, bool aFartherFlag, QC_Vector2f& anOut)
{
	const f32 d0 = locDistance(aUnit.myPosition.x, aUnit.myPosition.z, aTargetX, aTargetZ);
	// A unit 200 from the target with range 120 gets 80 + 10 = 90 and searches the ring from 90 to
	// 120 around itself. The limits keep the move between 50 and 150 at its inner edge.
	const f32 margin = std::clamp(std::fabs(aRange - d0) + 10.0f, 50.0f, 150.0f);
	Points candidates;
	candidates.Init(16, 64);
	if (const Points* given = aContext.GetCandidateOverride())
		candidates = *given;
	else
	{
		QC_GrowingArray<s32> cells;
		cells.Init(16, 64);
		GetPositionsInRingForCells(false, aContext, cells, aUnit.myPosition, margin, margin + 30.0f, aUnit.myPathType, aUnit.myTerrainId);
		for (s32 cell : cells)
			candidates.Add(aContext.CentreOf(cell % locSide, cell / locSide));
	}
	Points kept;
	kept.Init(16, 64);
	for (const QC_Vector2f& p : candidates)
	{
		const f32 distance = locDistance(p.x, p.y, aTargetX, aTargetZ);
		// Strict comparison: a place exactly as far from the target as the unit is now is no
		// improvement either way.
		if (aFartherFlag ? distance > d0 : distance < d0)
			kept.Add(p);
	}
	if (kept.Count() == 0)
		return false;
	f32 best = 100000.0f;
	// Stays at the first kept place if the loop skips them all for being within margin of the
	// target, so a kept place still leads to a result.
	s32 chosen = 0;
	for (s32 i = 0; i < kept.Count(); ++i)
	{
		const f32 distance = locDistance(kept[i].x, kept[i].y, aTargetX, aTargetZ);
		if (distance <= margin)
			continue;
		// Favours places just beyond margin from the target that need a short move. On a tie the
		// earlier place wins.
		const f32 value = distance - margin + locDistance(kept[i].x, kept[i].y, aUnit.myPosition.x, aUnit.myPosition.z);
		if (value < best)
		{
			best = value;
			chosen = i;
		}
	}
	anOut = kept[chosen];
	return true;
}

PL_CAI_PositionResult PL_CAI_PositionSearch::GetPositionsForRange(s32 aTerrainId, const PL_CAI_TerrainQueryContext& aContext, Points& anOut,
	const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aCategory, s32 aPathType, const QC_Vector3f& aReference, bool aKeepAwayFlag,
	s32 aSightMode, bool aForestFlag, const QC_Vector2f* aFrom)
{
	Points candidates;
	candidates.Init(16, 64);
	if (const Points* given = aContext.GetCandidateOverride())
		candidates = *given;
	else
	{
		QC_GrowingArray<s32> cells;
		cells.Init(16, 64);
		GetPositionsInRing(aContext, &cells, nullptr, aCentre, aMinRange, aMaxRange, aForestFlag ? 1 : aPathType, aTerrainId, aForestFlag ? 4 : 2,
			locCellCount, aForestFlag);
		// Reported for a search that found no cell. An empty override list goes on to the filter
		// instead and ends as PL_CAI_POS_BLOCKED.
		if (cells.Count() == 0)
			return PL_CAI_POS_PATHBLOCKED;
		for (s32 cell : cells)
			candidates.Add(aContext.CentreOf(cell % locSide, cell / locSide));
		const PLCO_IGame* game = aContext.GetGame();
		// At short range the places are mixed, so the quadrant and height order does not decide
		// which comes first. The exit flag turns this off.
		if (aMaxRange <= 30.0f && !(game && game->GetExitFlag()))
			ShufflePoints(candidates);
	}
	QC_GrowingArray<s32> kept;
	kept.Init(16, 64);
	const PL_CAI_PositionResult result = FilterCandidates(aFrom, kept, aContext, candidates, aCentre.x, aCentre.z, aCategory, aPathType, aReference.x,
		aReference.z, aKeepAwayFlag, aSightMode);
	if (result == PL_CAI_POS_OK)
	{
		for (s32 index : kept)
			anOut.Add(candidates[index]);
	}
	return result;
}

PL_CAI_PositionResult PL_CAI_PositionSearch::GetPositionsForPlatoon(Points& anOut, const PL_CAI_TerrainQueryContext& aContext,
	QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aCategory, s32 aPathType,
	const QC_Vector3f& aReference, s32 aWantedCount, const PL_CAI_UnitPlace& aUnit, bool aKeepAwayFlag, s32 aSightMode, const QC_Vector2f* aFrom)
{
	// Terrain id 0 on the unit is widened to -1, which accepts cells of any terrain id.
	const s32 terrainId = aUnit.myTerrainId == 0 ? -1 : aUnit.myTerrainId;
	// Path type 2 goes straight to open ground with the unit's own path type, without looking at
	// buildings or forest.
	if (aPathType == 2)
	{
		const PL_CAI_PositionResult result = GetPositionsForRange(terrainId, aContext, anOut, aCentre, aMinRange, aMaxRange, aCategory,
			aUnit.myPathType, aReference, aKeepAwayFlag, aSightMode, false, aFrom);
		if (result != PL_CAI_POS_OK && anOut.Count() == 0)
			return PL_CAI_POS_PATHBLOCKED;
		locFillUp(anOut, someBuildings, aWantedCount);
		return PL_CAI_POS_OK;
	}
	QC_GrowingArray<PL_CAI_BuildingRecord> near;
	near.Init(16, 64);
	// Buildings may lie up to 30 units nearer than the min range: 50 becomes 20, and 20 becomes 0.
	if (FindBuildingsInRange(aContext, near, aCentre.x, aCentre.z, std::max(aMinRange - 30.0f, 0.0f), aMaxRange))
	{
		Points positions;
		positions.Init(16, 64);
		// A building the squad walks into is judged where it goes in.
		const PL_CAI_BuildingContainer* enterable = aContext.GetEnterableBuildings();
		for (const PL_CAI_BuildingRecord& record : near)
		{
			const QC_Vector3f at = enterable ? enterable->GetBuildingEntryPosition(s32(record.myId), aCentre) : record.myPosition;
			positions.Add(QC_Vector2f(at.x, at.z));
		}
		QC_GrowingArray<s32> kept;
		kept.Init(16, 64);
		if (FilterCandidates(aFrom, kept, aContext, positions, aCentre.x, aCentre.z, aCategory, aPathType, aReference.x, aReference.z, aKeepAwayFlag,
				aSightMode) == PL_CAI_POS_OK)
		{
			// The filter returns indexes into positions, which was filled in the order of near, so
			// the same index finds the building.
			for (s32 index : kept)
				someBuildings.Add(near[index]);
		}
	}
	// Buildings come first, then forest, then open ground, and the search stops once the total
	// suffices. The forest result code is dropped because what it added to anOut counts in the
	// next test.
	if (locEnough(anOut, someBuildings, aWantedCount))
		return PL_CAI_POS_OK;
	(void)GetPositionsForRange(terrainId, aContext, anOut, aCentre, aMinRange, aMaxRange, aCategory, 1, aReference, aKeepAwayFlag, aSightMode, true,
		aFrom);
	if (locEnough(anOut, someBuildings, aWantedCount))
		return PL_CAI_POS_OK;
	const PL_CAI_PositionResult result = GetPositionsForRange(terrainId, aContext, anOut, aCentre, aMinRange, aMaxRange, aCategory, 0, aReference,
		aKeepAwayFlag, aSightMode, false, aFrom);
	// Failure is reported when this last search fails and anOut is still empty. Buildings gathered
	// before remain in someBuildings even then.
	if (result != PL_CAI_POS_OK && anOut.Count() == 0)
		return PL_CAI_POS_PATHBLOCKED;
	locFillUp(anOut, someBuildings, aWantedCount);
	return PL_CAI_POS_OK;
}
