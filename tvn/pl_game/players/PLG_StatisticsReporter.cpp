/*
 * Turns match happenings into events of a kind and three signed numbers, which PrivSend hands to
 * the tracking instance or drops when there is none. Unit and camera reports keep no state;
 * objectives do. ObjectiveStarted records a hash with its start second, and ObjectiveEnded and
 * ObjectiveNameChanged look that entry up to work out a duration, so without an earlier start they
 * send nothing.
 */
#include "PLG_StatisticsReporter.h"

#include <cmath>

PLG_IStatsTracking* PLG_IStatsTracking::ourInstance = nullptr;

namespace
{
	s32 locWholeSeconds(f32 aTime)
	{
		return static_cast<s32>(std::trunc(aTime));
	}
}

PLG_StatisticsReporter::PLG_StatisticsReporter()
{
	myObjectives.Init(8, 8);
}

void PLG_StatisticsReporter::PrivSend(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC)
{
	if (PLG_IStatsTracking* tracking = PLG_IStatsTracking::ourInstance)
		tracking->AddEvent(aKind, aValueA, aValueB, aValueC);
}

void PLG_StatisticsReporter::ReportUnitLost(s32 aUnitTypeKey, s32 aSupportIndex)
{
	// Splits the index into a flag and a value, so that index 0 stays apart from none: 0 sends (1,
	// 0) and -1 sends (0, 0).
	PrivSend(EVENT_UNIT_LOST, aUnitTypeKey, aSupportIndex >= 0 ? 1 : 0, aSupportIndex >= 0 ? aSupportIndex : 0);
}

bool PLG_StatisticsReporter::IsCameraFloat(u32 aPosition)
{
	// The integer values are the 4th, 8th, 10th, 12th and 14th.
	return aPosition < NUM_CAMERA_VALUES && aPosition != 3 && aPosition != 7 && aPosition != 9 && aPosition != 11 &&
		aPosition != 13;
}

s32 PLG_StatisticsReporter::Thousandths(f32 aValue)
{
	// Computed in double and cut, so 1.2345 gives 1234. The first negated comparison also catches
	// NaN, which becomes 0 before it can reach the cast.
	const double scaled = std::trunc(static_cast<double>(aValue) * 1000.0);
	// Values beyond the 32-bit range are held at its ends.
	if (!(scaled > -2147483648.0))
		return scaled != scaled ? 0 : -2147483647 - 1;
	if (!(scaled < 2147483647.0))
		return 2147483647;
	return static_cast<s32>(scaled);
}

void PLG_StatisticsReporter::ReportCameraStatistics(s32 aReportKey, bool aMultiplayerFlag,
	const CameraValue someValues[NUM_CAMERA_VALUES])
{
	for (u32 i = 0; i < NUM_CAMERA_VALUES; ++i)
	{
		const s32 value = IsCameraFloat(i) ? Thousandths(someValues[i].myFloat) : someValues[i].myInt;
		PrivSend(EVENT_CAMERA_FIRST + i, value, aMultiplayerFlag ? 1 : 0, aReportKey);
	}
}

void PLG_StatisticsReporter::ObjectiveStarted(u32 aNameHash, bool aPrimaryFlag, f32 aNow)
{
	bool runningFlag = false;
	for (s32 i = 0; i < myObjectives.Count() && !runningFlag; ++i)
		runningFlag = myObjectives[i].myNameHash == aNameHash;
	// An objective started again while it runs keeps its first start time, yet the event is still
	// sent.
	if (!runningFlag)
		myObjectives.Add(RunningObjective{ aNameHash, locWholeSeconds(aNow) });
	PrivSend(EVENT_OBJECTIVE_STARTED, static_cast<s32>(aNameHash), aPrimaryFlag ? 1 : 0, 0);
}

void PLG_StatisticsReporter::ObjectiveEnded(u32 aNameHash, bool aCompletedFlag, bool aFailedFlag, bool aCanceledFlag,
	bool aRemovedFlag, f32 aNow)
{
	for (s32 i = myObjectives.Count() - 1; i >= 0; --i)
	{
		if (myObjectives[i].myNameHash != aNameHash)
			continue;
		// Both times are cut before subtracting: a start at 10.9 and an end at 15.2 give 5. It
		// must be taken before the last entry overwrites this one.
		const s32 duration = locWholeSeconds(aNow) - myObjectives[i].myStartTime;
		myObjectives[i] = myObjectives[myObjectives.Count() - 1];
		myObjectives.RemoveAtIndex(myObjectives.Count() - 1);
		if (duration == -1)
			return;
		// Completed and removed together give 8 + 1 = 9.
		const s32 bits = (aCompletedFlag ? 8 : 0) + (aFailedFlag ? 4 : 0) + (aCanceledFlag ? 2 : 0) + (aRemovedFlag ? 1 : 0);
		PrivSend(EVENT_OBJECTIVE_ENDED, static_cast<s32>(aNameHash), duration, bits);
		return;
	}
}

void PLG_StatisticsReporter::ObjectiveNameChanged(u32 anOldHash, u32 aNewHash, f32 aNow)
{
	for (s32 i = 0; i < myObjectives.Count(); ++i)
	{
		if (myObjectives[i].myNameHash != anOldHash)
			continue;
		myObjectives[i].myNameHash = aNewHash;
		PrivSend(EVENT_OBJECTIVE_RENAMED, static_cast<s32>(anOldHash), static_cast<s32>(aNewHash),
			locWholeSeconds(aNow) - myObjectives[i].myStartTime);
		return;
	}
}
