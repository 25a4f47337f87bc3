// Small map helpers of the computer players: the blocked-ground test of a
// movement class, the radar's choice of a target cell, the request record
// of the game facade and the sort order of valued ids. Main thread only.
#pragma once

#include "PL_AIPlayerContainer.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PL_CAI_ScoutMap;

// The rectangle of the blocked tests (PL_CAI_Bounds) lives beside the one
// blocked-ground test in the simulation's PL_AIPlayerContainer.

// Movement classes: 0 ground vehicles, 1 infantry, 2 amphibious, 3 none
// (never blocked inside the bounds). A position is blocked outside the
// bounds and where a blocking cell of the class's navigation layer holds
// it (one test, PL_AIPlayerContainer::IsPositionBlocked, which the terrain
// data also asks with its exemption while it recalculates one map's
// analysis).
bool IsPositionBlocked(const QC_Vector3f& aPosition, s32 aMovementClass, const PL_CAI_Bounds& aBounds);

// The maps the radar support-weapon manager owns: its scout map, an
// influence grid of n x n cells with one weight per cell, and a region
// layer (a region id and a count per cell; the radar's scout search gives
// the opponent activity map's distance layer as the count); the scan covers
// the playable rectangle (world units, minimum x, minimum z, maximum x,
// maximum z).
struct PL_CAI_RadarTargetMaps
{
	const PL_CAI_ScoutMap* myScoutMap = nullptr;
	s32 myResolution = 0;
	f32 myCellWidth = 0.0f;
	f32 myCellHeight = 0.0f;
	// n x n each, row by row; null: no candidate.
	const f32* myWeights = nullptr;
	const u16* myRegionIds = nullptr;
	const u16* myRegionCounts = nullptr;
	f32 myPlayableMinX = 0.0f;
	f32 myPlayableMinZ = 0.0f;
	f32 myPlayableMaxX = 0.0f;
	f32 myPlayableMaxZ = 0.0f;
};

// The cell of least non-zero weight (scout value x influence weight) whose
// region differs from anExcludedRegion and counts more than 8; the first
// of equal ones. Its centre goes to anOut (y 0) and its flat index is the
// result (as a float); 0, anOut untouched, when none.
f32 FindRadarTargetCell(const PL_CAI_RadarTargetMaps& someMaps, QC_Vector3f& anOut, s32 anExcludedRegion);

// A request record of the game facade.
struct PL_CAI_RequestRecord
{
	s32 myWords[2] = {0, 0};
	QC_Vector3f myFirst;
	QC_Vector3f myFirstAgain;
	QC_Vector3f mySecond;
	bool myFlags[3] = {false, false, false};
	s32 myMoreWords[2] = {0, 0};
	f32 myValue = 0.0f;
	s32 myId = 0;
};

void MakeRequestRecord(PL_CAI_RequestRecord& aRecord, const QC_Vector3f& aFirst, const QC_Vector3f& aSecond, f32 aValue, s32 anId);

// An id with a value, as the military brain sorts them.
struct PL_CAI_ValuedId
{
	s32 myId = 0;
	f32 myValue = 0.0f;
};

// qsort order: the greater value first; equal values compare equal.
s32 CompareValueDescending(const void* aFirst, const void* aSecond);
