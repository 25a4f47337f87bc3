// The match's reports to the online statistics tracking service: what the
// local player of a single-player match does (map started, match result,
// objectives with their durations, spawns, support weapons, units lost,
// pauses, mission end) and the camera statistics of any player's client.
// Each report is one event (a kind and three signed values) given to the
// match's tracking instance (see PLG_MatchContext).
//
// The tracking service is not part of this program yet: PLG_IStatsTracking
// is the face the reports use, and while no instance is set (the
// "nostatstracking" case) every event is dropped; the list of running
// objectives is kept all the same. The callers test when a report is due.
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLG_IStatsTracking
{
public:
	virtual void AddEvent(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC) = 0;

	// The match's tracking instance (see PLG_MatchContext); null drops every
	// event.
	static inline thread_local PLG_IStatsTracking* ourInstance = nullptr;

protected:
	~PLG_IStatsTracking() = default;
};

// The hosting registration of the online service, as a match's end reports
// to it: the program sets the instance; none, or one that says the match is
// not registered, sends nothing. Main thread only.
class PLG_IServerReports
{
public:
	virtual bool IsRegistered() const = 0;
	// aCount key and value texts as report kind aKind.
	virtual void Send(u8 aKind, const char* const* someKeys, const char* const* someValues, u32 aCount) = 0;

	static inline PLG_IServerReports* ourInstance = nullptr;

protected:
	~PLG_IServerReports() = default;
};

class PLG_StatisticsReporter
{
public:
	enum : u32
	{
		EVENT_PLAYER_ADDED = 0,
		EVENT_MATCH_RESULT = 1,
		EVENT_OBJECTIVE_STARTED = 2,
		EVENT_OBJECTIVE_ENDED = 3,
		EVENT_OBJECTIVE_RENAMED = 4,
		EVENT_SPAWN = 5,
		EVENT_SUPPORT_USE = 6,
		EVENT_UNIT_LOST = 7,
		EVENT_PAUSE = 14,
		EVENT_MISSION_END = 15,
		EVENT_CAMERA_FIRST = 16,
		NUM_CAMERA_VALUES = 14,
	};

	// The time an objective began, in whole seconds of the frame clock.
	struct RunningObjective
	{
		u32 myNameHash;
		s32 myStartTime;
	};

	// A camera statistics report: the command's fourteen values in order;
	// those at the float positions are sent as thousandths, the others as
	// they are.
	struct CameraValue
	{
		f32 myFloat = 0.0f;
		s32 myInt = 0;
	};

	PLG_StatisticsReporter();

	static void ReportPlayerAdded(s32 aMapKey, s32 aDifficulty) { PrivSend(EVENT_PLAYER_ADDED, aMapKey, 0, aDifficulty); }
	static void ReportMatchResult(s32 aMapKey, bool aWonFlag) { PrivSend(EVENT_MATCH_RESULT, aMapKey, 0, aWonFlag ? 1 : 0); }
	static void ReportSpawn(s32 aUnitTypeKey, s32 aCount) { PrivSend(EVENT_SPAWN, aUnitTypeKey, aCount, 0); }
	static void ReportSupportUse(s32 aSupportWeaponId) { PrivSend(EVENT_SUPPORT_USE, aSupportWeaponId, 0, 0); }
	// aSupportIndex: the support weapon's index, -1 when none did it.
	static void ReportUnitLost(s32 aUnitTypeKey, s32 aSupportIndex);
	static void ReportPause(bool aPausedFlag) { PrivSend(EVENT_PAUSE, aPausedFlag ? 1 : 0, 0, 0); }
	static void ReportMissionEnd() { PrivSend(EVENT_MISSION_END, 0, 0, 0); }
	// aMultiplayerFlag: the game is not a single-player one.
	static void ReportCameraStatistics(s32 aReportKey, bool aMultiplayerFlag, const CameraValue someValues[NUM_CAMERA_VALUES]);
	// True for the value positions (0 to 13) sent as thousandths.
	static bool IsCameraFloat(u32 aPosition);
	// A float as a signed count of thousandths, truncated toward zero.
	static s32 Thousandths(f32 aValue);

	// aNow: the frame clock's time in seconds.
	void ObjectiveStarted(u32 aNameHash, bool aPrimaryFlag, f32 aNow);
	void ObjectiveEnded(u32 aNameHash, bool aCompletedFlag, bool aFailedFlag, bool aCanceledFlag, bool aRemovedFlag, f32 aNow);
	void ObjectiveNameChanged(u32 anOldHash, u32 aNewHash, f32 aNow);

	const QC_GrowingArray<RunningObjective>& GetRunningObjectives() const { return myObjectives; }

private:
	static void PrivSend(u32 aKind, s32 aValueA, s32 aValueB, s32 aValueC);

	QC_GrowingArray<RunningObjective> myObjectives;
};
