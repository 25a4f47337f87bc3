// TVNG_FortificationPoint: a place inside a perimeter point where the team
// holding the command point gets a defensive structure. While that team
// stands alone in the perimeter point a timer runs; when it runs out the
// structure drops in and, after the drop delay, is spawned as a unit of
// that team (owned by the script player); later it is repaired while the
// team stays. The perimeter point runs the points level by level.
//
// States: idle -> timer -> dropping -> done -> repairing -> done; timer ->
// idle when the command point loses its owner or is captured; done or
// repairing -> idle when the unit is gone. A script may fortify (spawn at
// once) or unfortify (take the unit away).
//
// The id is the name hash of the mission object's name (an area instance
// with "myPosition", "myDirection" and "mySpawnedAgentType", the name of a
// fortification type); it is also the persistent instance id.
// Persistence: the type "TVNG_FortificationPoint"; the time members are
// saved relative to the game time and come back relative to it once.
//
// Times are game seconds of QI_Time::ourCurrentTime. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLG_Unit;
class TVNG_PerimeterPoint;

class TVNG_FortificationPoint : public PLCO_Persistent<TVNG_FortificationPoint>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNG_FortificationPoint";

	enum State : s32
	{
		STATE_IDLE = 0,
		STATE_TIMER = 1,
		STATE_REPAIRING = 2,
		STATE_DROPPING = 3,
		STATE_DONE = 4,
	};
	enum : s32
	{
		NUM_TEAMS = 9,
		NO_UNIT_ID = -1,
		// The build percentage sent when no timer runs or it has finished.
		NO_PERCENTAGE = 255,
	};

	// A point of aPerimeterPoint (not owned) at aLevel; Init fills it from
	// the mission data. While a save game loads the saved members replace
	// the defaults.
	TVNG_FortificationPoint(s32 anId, s32 aLevel, TVNG_PerimeterPoint* aPerimeterPoint);
	~TVNG_FortificationPoint() override;

	// Reads the mission definition and its fortification type; false
	// (logged) when either is missing or the type is unusable.
	bool Init();
	// The per-second step with the perimeter point's current level.
	void UpdateLevel(s32 aCurrentLevel);

	void StartTimer();
	void StartDrop();
	void SetState_Done();
	void StartRepair();
	void Reset();
	// Script: only without a unit; the unit of aTeam (a team number, 0..8)
	// is spawned at once. False when a unit exists.
	bool Fortify(s32 aTeam);
	// Script: takes the unit away (killed with aKillFlag, else removed
	// quietly). False when there is no unit.
	bool Unfortify(bool aKillFlag);
	// Assault: spawns the unit of aTeam at once when there is none.
	void SpawnNow(s32 aTeam);
	void DebugDraw() const;

	s32 GetId() const { return myId; }
	s32 GetLevel() const { return myLevel; }
	TVNG_PerimeterPoint* GetPerimeterPoint() const { return myPerimeterPoint; }
	s32 GetState() const { return myState; }
	s32 GetUnitId() const { return myUnitId; }
	s32 GetUnitTeam() const { return myUnitTeam; }
	s32 GetScore() const { return myScore; }
	f32 GetTimer() const { return myTimer; }
	f32 GetTimeAtLevelStart() const { return myTimeAtLevelStart; }
	f32 GetTimeAtLastRepairBlock() const { return myTimeAtLastRepairBlock; }
	f32 GetPauseTimeStamp() const { return myPauseTimeStamp; }
	f32 GetInitialDelay() const { return myInitialDelay; }
	f32 GetDropDelay() const { return myDropDelay; }
	f32 GetSpeed() const { return myCurrentFortificationSpeed; }
	bool IsPaused() const { return myIsPausedFlag; }
	f32 GetLastUpdateProgress() const { return myLastUpdateProgress; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	// The spawned unit while it exists; null otherwise.
	PLG_Unit* GetUnit() const;

private:
	void PrivTimerTick();
	void PrivRepairTick();
	void PrivReportProgress();
	void PrivEndPause();
	void PrivStartPause();
	void PrivUnitGone();
	bool PrivIsFrozen() const;
	void PrivTellStartTimer() const;
	void PrivTellArrival() const;

	s32 myId;
	s32 myLevel;
	TVNG_PerimeterPoint* myPerimeterPoint;
	f32 myTimer;
	f32 myTimeAtLevelStart;
	f32 myTimeAtLastRepairBlock;
	f32 myPauseTimeStamp;
	f32 myInitialDelay;
	f32 myDropDelay;
	s32 myState;
	s32 myLastState;
	s32 myUnitId;
	s32 myUnitTeam;
	f32 myCurrentFortificationSpeed;
	bool myIsPausedFlag;
	s32 myScore;
	f32 myLastUpdateProgress;
	u32 myFortificationUnitTypes[NUM_TEAMS];
	QC_Vector3f myPosition;
	QC_Vector3f myOrientation;
};
