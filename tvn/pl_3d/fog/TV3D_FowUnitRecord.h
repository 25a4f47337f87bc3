// TV3D_FowUnitRecord: what the fog of war knows of one client unit: the
// main thread's gather fills the identity, team, sight and position; the
// worker alone keeps the last position it tested from, the margin of the
// current block and the moved counter (2 on creation, 1 after a move,
// counted down once per full sweep). A record's index is its unit's slot in
// the client unit table. Plain data.
#pragma once

#include "QC_Types.h"

struct TV3D_FowUnitRecord
{
	// -1: the record is free.
	s16 myUnitId = -1;
	// The unit's team (0: none, sees nothing).
	s32 myTeam = 0;
	// The unit's team is the local viewer's.
	u8 myFriendlyFlag = 0;
	// Set by the gather for a record it made fresh; the worker clears it when
	// it takes the buffer.
	u8 myFreshFlag = 0;
	f32 mySightRadius = 0.0f;
	f32 myPosition[3] = {};
	f32 myLastPosition[3] = {10000.0f, 10000.0f, 10000.0f};
	// Negative while the sight circle overlaps the current block.
	f32 myMargin = 0.0f;
	s32 myIndex = 0;
	s32 myMovedCounter = 2;

	bool IsFree() const { return myUnitId < 0; }
};
