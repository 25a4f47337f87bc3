// The platoons' position searches on the terrain query context: the ring
// search that collects terrain cells around a centre in four quadrants,
// highest ground first; the filter that drops candidates in restricted
// circles, behind the platoons' areas or without the wanted line of sight;
// and the search for positions in a range band on top of them, which the
// position map of the platoon mission states asks.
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

enum PL_CAI_PositionResult : s32
{
	PL_CAI_POS_LOSBLOCKED = 0,
	PL_CAI_POS_PATHBLOCKED = 1,
	PL_CAI_POS_BLOCKED = 2,
	PL_CAI_POS_OK = 3,
};

// A candidate of the ring search: the height grid's
// value at the cell / 512, truncated (1 in forest mode), the cell, its centre.
struct PL_CAI_QuadrantCandidate
{
	s32 myHeight;
	s32 myCell;
	f32 x;
	f32 myZero;
	f32 z;
};

class PL_CAI_PositionSearch
{
public:
	using Points = QC_GrowingArray<QC_Vector2f>;

	// Exactly one of someCells and somePoints is given. aTerrainId -1: any.
	// A step below 1 searches nothing. Always true.
	static bool GetPositionsInRing(const PL_CAI_TerrainQueryContext& aContext, QC_GrowingArray<s32>* someCells, Points* somePoints,
		const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aPathType, s32 aTerrainId, s32 aStep, s32 aMaxCount, bool aForestFlag);
	// Indexes of the candidates kept; the result code (see the source).
	static PL_CAI_PositionResult FilterCandidates(const QC_Vector2f* aFrom, QC_GrowingArray<s32>& someKept, const PL_CAI_TerrainQueryContext& aContext,
		const Points& someCandidates, f32 aFallbackX, f32 aFallbackZ, s32 aCategory, s32 aPathType, f32 aReferenceX, f32 aReferenceZ,
		bool aKeepAwayFlag, s32 aSightMode);

	static void ShufflePoints(Points& somePoints);
	static PL_CAI_PositionResult GetPositionsForRange(s32 aTerrainId, const PL_CAI_TerrainQueryContext& aContext, Points& anOut,
		const QC_Vector3f& aCentre, f32 aMinRange, f32 aMaxRange, s32 aCategory, s32 aPathType, const QC_Vector3f& aReference, bool aKeepAwayFlag,
		s32 aSightMode, bool aForestFlag, const QC_Vector2f* aFrom);
};
