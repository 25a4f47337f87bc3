/*
 * Limits the unit list of an enemy-group target and resets a troop request.
 */
#include "PL_CAI_Mission.h"

#include "PL_CAI_MissionEvaluation.h"

s32 PL_CAI_Mission::SetTargetUnitIds(const u16* someIds, s32 aCount)
{
	// A negative count keeps no ids and 200 keep 180; entries past the count hold old ids.
	const s32 count = aCount < 0 ? 0 : (aCount > MAX_TARGET_UNITS ? s32(MAX_TARGET_UNITS) : aCount);
	for (s32 i = 0; i < count; ++i)
		myTargetUnitIds[size_t(i)] = s16(someIds[i]);
	myTargetUnitCount = count;
	return count;
}

void PL_CAI_TroopRequest::Reset()
{
	// Saved first, because the assignment below overwrites the whole record.
	const f32 x = myPosition[0];
	const f32 y = myPosition[1];
	const f32 z = myPosition[2];
	*this = PL_CAI_TroopRequest();
	myPosition[0] = x;
	myPosition[1] = y;
	myPosition[2] = z;
}
