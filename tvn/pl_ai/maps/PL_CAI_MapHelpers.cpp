/*
 * These helpers keep no state between calls. The blocked test forwards to the simulation's
 * container with the exemption off, the radar search walks the flat grid once and remembers the
 * lightest acceptable cell, and the last two fill a request record and order values for sorting.
 */
#include "PL_CAI_MapHelpers.h"

#include "PL_CAI_ScoutMap.h"

bool IsPositionBlocked(const QC_Vector3f& aPosition, s32 aMovementClass, const PL_CAI_Bounds& aBounds)
{
	return PL_AIPlayerContainer::IsPositionBlocked(aPosition.x, aPosition.z, aMovementClass, aBounds, false);
}

f32 FindRadarTargetCell(const PL_CAI_RadarTargetMaps& someMaps, QC_Vector3f& anOut, s32 anExcludedRegion)
{
	const s32 n = someMaps.myResolution;
	// The negated comparisons also turn away NaN cell sizes, which a plain <= 0 test would let
	// through to the divisions below.
	if (n <= 0 || !(someMaps.myCellWidth > 0.0f) || !(someMaps.myCellHeight > 0.0f) || !someMaps.myScoutMap || !someMaps.myWeights ||
		!someMaps.myRegionIds || !someMaps.myRegionCounts)
		return 0.0f;
	// The scan's bounds in cells, clipped to the grid (a bound off the grid
	// adds only cells that are skipped).
	auto cell = [n](f32 aValue) { return aValue > 0.0f ? (aValue < f32(n) * 6.0f ? s32(aValue) : n * 6) : 0; };
	const s32 firstColumn = cell(6.0f * someMaps.myPlayableMinX / someMaps.myCellWidth);
	const s32 endColumn = cell(6.0f * someMaps.myPlayableMaxX / someMaps.myCellWidth);
	const s32 firstRow = cell(6.0f * someMaps.myPlayableMinZ / someMaps.myCellHeight);
	const s32 endRow = cell(6.0f * someMaps.myPlayableMaxZ / someMaps.myCellHeight);
	const s64 cellCount = s64(n) * s64(n);
	f32 best = 1e14f;
	s64 chosen = -1;
	for (s32 row = firstRow; row < endRow; ++row)
	{
		for (s32 column = firstColumn; column < endColumn; ++column)
		{
			const s64 u = s64(row) * s64(n) + s64(column);
			if (u < 0 || u >= cellCount)
				continue;
			// GetCell answers 0 for an index outside the scout map, so such a cell gets weight 0
			// and is dropped below.
			const f32 w = someMaps.myScoutMap->GetCell(s32(u / 4)) * someMaps.myWeights[u];
			if (w == 0.0f || !(w <= best) || s32(someMaps.myRegionIds[u]) == anExcludedRegion || someMaps.myRegionCounts[u] <= 8)
				continue;
			// Strictly less: a later cell of equal weight does not replace the first one found.
			if (w < best)
			{
				best = w;
				chosen = u;
			}
		}
	}
	if (chosen < 0 || best == 0.0f)
		return 0.0f;
	// Back from flat index to cell centre: with n = 4 and cells of 10 x 10, index 6 is column 2,
	// row 1, so the position is (25, 0, 15).
	anOut = QC_Vector3f((f32(chosen % n) + 0.5f) * someMaps.myCellWidth, 0.0f, (f32(chosen / n) + 0.5f) * someMaps.myCellHeight);
	return f32(chosen);
}

void MakeRequestRecord(PL_CAI_RequestRecord& aRecord, const QC_Vector3f& aFirst, const QC_Vector3f& aSecond, f32 aValue, s32 anId)
{
	// Starting from a default record clears the words and flags a reused record still carries.
	aRecord = PL_CAI_RequestRecord();
	aRecord.myFirst = aFirst;
	aRecord.myFirstAgain = aFirst;
	aRecord.mySecond = aSecond;
	aRecord.myValue = aValue;
	aRecord.myId = anId;
}

s32 CompareValueDescending(const void* aFirst, const void* aSecond)
{
	const f32 first = static_cast<const PL_CAI_ValuedId*>(aFirst)->myValue;
	const f32 second = static_cast<const PL_CAI_ValuedId*>(aSecond)->myValue;
	if (first > second)
		return -1;
	// Equal values give 0, and qsort is not stable, so their order after sorting is unspecified.
	return first < second ? 1 : 0;
}
