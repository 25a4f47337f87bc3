// The platoons' position searches on the terrain query context: the ring
// search that collects terrain cells around a centre in four quadrants,
// highest ground first; the filter that drops candidates in restricted
// circles, behind the platoons' areas or without the wanted line of sight;
// and the position choices the platoon mission states ask for on top of them
// (ranges, buildings, forest, high ground along a corridor, fire support).
//
// Quadrants of a ring around cell (cx, cz), offsets k (rows) and s (columns):
// 0 (cz + k, cx + s), 1 (cz + k, cx - s), 2 (cz - k, cx - s), 3 (cz - k, cx + s).
// Outputs are appended to, never cleared. Random choices use QC_Random.
// Simulation thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

class PL_CAI_TerrainQueryContext;
struct PL_CAI_BuildingRecord;

enum PL_CAI_PositionResult : s32
{
	PL_CAI_POS_LOSBLOCKED = 0,
	PL_CAI_POS_PATHBLOCKED = 1,
	PL_CAI_POS_BLOCKED = 2,
	PL_CAI_POS_OK = 3,
};

// A candidate of the ring search and a high-ground record: the height grid's
// value at the cell / 512, truncated (1 in forest mode), the cell, its centre.
struct PL_CAI_QuadrantCandidate
{
	s32 myHeight;
	s32 myCell;
	f32 x;
	f32 myZero;
	f32 z;
};

// What the position choices read of a platoon's unit.
struct PL_CAI_UnitPlace
{
	QC_Vector3f myPosition;
	s32 myPathType;
	s32 myTerrainId;
};

class PL_CAI_PositionSearch
{
public:
	using Points = QC_GrowingArray<QC_Vector2f>;

	// Exactly one of someCells and somePoints is given. aTerrainId -1: any.
	// A step below 1 searches nothing. Always true.
	static bool GetPositionsInRing(const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<s32>* someCells, Points* somePoints,
		const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aPathType, s32 aTerrainId, s32 aStep, s32 aMaxCount, bool aForestFlag);
	// Step 4 in forest mode, else 2; at most 40 cells.
	static bool GetPositionsInRingForCells(bool aForestFlag, const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<s32>& someCells,
		const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aPathType, s32 aTerrainId);
	// About 100 cells of the disc, as points.
	static bool GetPositionsInDisc(const QC_Vector2f& aCentre, const PL_CAI_TerrainQueryContext& aContext, f32 aRadius, Points& somePoints);
	// Indexes of the candidates kept; the result code (see the source).
	static PL_CAI_PositionResult FilterCandidates(const QC_Vector2f* aFrom, QC_GrowingArray<s32>& someKept, const PL_CAI_TerrainQueryContext& aContext,
		const Points& someCandidates, f32 aFallbackX, f32 aFallbackZ, s32 aCategory, s32 aPathType, f32 aReferenceX, f32 aReferenceZ,
		bool aKeepAwayFlag, s32 aSightMode);

	static void ShufflePoints(Points& somePoints);
	static void ShuffleIndices(QC_GrowingArray<s32>& someIndices);
	// Up to 40 points: an equal share of each area's points (or the flat
	// list's), in order or at random.
	static void CollectAreaPositions(const Points* const* someAreas, s32 anAreaCount, const Points& aFlatList, Points& anOut, bool aUseAreasFlag,
		bool aKeepOrderFlag);
	static void CollectPositions(const Points& aList, Points& anOut, bool aRandomiseFlag, bool aKeepOrderFlag);
	// The aCount highest free cells of the corridor from aFrom to aTo of
	// aWidth world units; nothing for a corridor of length or width 0.
	static void FindHighGroundInCorridor(const PL_CAI_TerrainQueryContext& aContext, const QC_Vector2f& aFrom, const QC_Vector2f& aTo, f32 aWidth,
		s32 aCount, QC_GrowingArray<PL_CAI_QuadrantCandidate>& someRecords, Points& somePoints);
	static bool FindBuildingsInRange(const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<PL_CAI_BuildingRecord>& someRecords, f32 anX,
		f32 aZ, f32 aMinRange, f32 aMaxRange);
	static bool FindFireSupportPosition(const PL_CAI_UnitPlace& aUnit, const PL_CAI_TerrainQueryContext& aContext, f32 aTargetX, f32 aTargetZ,
		f32 aRange, bool aFartherFlag, QC_Vector2f& anOut);
	static PL_CAI_PositionResult GetPositionsForRange(s32 aTerrainId, const PL_CAI_TerrainQueryContext& aContext, Points& anOut,
		const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aCategory, s32 aPathType, const QC_Vector3f& aReference, bool aKeepAwayFlag,
		s32 aSightMode, bool aForestFlag, const QC_Vector2f* aFrom);
	static PL_CAI_PositionResult GetPositionsForPlatoon(Points& anOut, const PL_CAI_TerrainQueryContext& aContext,
		QC_GrowingArray<PL_CAI_BuildingRecord>& someBuildings, const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aCategory,
		s32 aPathType, const QC_Vector3f& aReference, s32 aWantedCount, const PL_CAI_UnitPlace& aUnit, bool aKeepAwayFlag, s32 aSightMode,
		const QC_Vector2f* aFrom);
};
