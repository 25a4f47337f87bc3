// The records the military brain, the platoons and the other bots of a
// match exchange: the mission record, a platoon's analysis of a mission,
// the troop request a mission or a purchase makes, and the post that
// carries one of them in a post list (PL_CAI_PostLists).
//
// Every record here is a plain value record: copied whole, never holding a
// pointer, all fields explicit (no compiler padding), so that a record made
// as `PL_CAI_Mission mission = PL_CAI_Mission();` is all zero bytes and a
// saved record can be written as its bytes. A cleared record is what every
// generator starts from. Positions are world units on the ground plane
// (x, z; where a record gives "x, y" the second value is the map's z), times
// game seconds. Main thread only.
//
// Post keys (the list a post belongs in):
//   0 need                 PL_CAI_Need
//   1 offered mission      PL_CAI_Mission
//   2 platoon analysis     TroopRequestRecord (not read by the brain)
//   3 withdrawn mission    PL_CAI_Withdrawal
//   4 troop request        TroopRequestRecord
//   5 assigned mission     PL_CAI_Mission
//   6 (created, stays empty)
// The bots' shared lists of the bot container use keys 7, 8 and 9:
//   7 position report      (written by the reports to teammates)
//   8 platoon status       PL_CAI_StatusPost, one per platoon on a mission
//   9 claim                PL_CAI_Claim, a victory location a platoon heads for
#pragma once

#include "QC_Types.h"

#include <cstddef>
#include <cstring>

// The units a mission or a purchase asks for. Target classes index the
// damage arrays: 0 air, 1 ground, 2 infantry (3 unused). Int flags are 1
// when set.
struct TroopRequest
{
	f32 myNeededMobillity;
	f32 myNeededStrength;
	f32 myNeededDamageVsTargetingType[4];
	f32 myBudgetDivisor;
	s32 myWantedUnitCount;
	f32 myOpponentDamageVsTargetingType[4];
	s32 myFirstWaveFlag;
	s32 myArtilleryFlag;
	s32 myRepairFlag;
	s32 myAntiAirFlag;
	s32 myTransportFlag;
	s32 myGroundAttackFlag;
	bool myHasPosition;
	bool myFlagFromCommander;
	u8 myPadding[2];
	// x, y, z.
	f32 myPosition[3];

	// Every field before myPosition to 0; the position stays.
	void Reset() { std::memset(this, 0, offsetof(TroopRequest, myPosition)); }
};
static_assert(sizeof(TroopRequest) == 88 && offsetof(TroopRequest, myPosition) == 76, "a troop request has no hidden padding");

// One platoon's valuation of one mission.
struct MissionAnalysis
{
	s32 myMissionId;
	f32 myMissionValue;
	f32 myMissionFitness;
	f32 myCurrentSucessProbability;
	f32 myRawSucessProbability;
	f32 myEngageSuccessProbability;
	f32 myNeededStrength;
	f32 myRawNeededStrength;
	f32 myEngageNeededStrength;
	f32 myStrength;
	f32 myEngageStrength;
	f32 myMissionImportance;
	f32 myBaseNeededStrength;
	f32 myEnemyStrength;
	f32 myBaseWantedStrength;
	TroopRequest myTroopRequest;
	// Game time of the platoon's arrival.
	f32 myArrivalTime;
};
static_assert(sizeof(MissionAnalysis) == 60 + sizeof(TroopRequest) + 4, "an analysis has no hidden padding");

// An analysis with the platoon that made it (posts of keys 2 and 4; the
// brain's open and accepted troop requests).
struct TroopRequestRecord
{
	MissionAnalysis myAnalysis;
	s32 myPlatoonId;
};
static_assert(sizeof(TroopRequestRecord) == sizeof(MissionAnalysis) + 4, "a troop request record has no hidden padding");

// A need (key 0): what a part of the AI wants the mission cycle to weigh.
// Need type 4: the balance of the victory locations.
struct PL_CAI_Need
{
	enum : s32 { TYPE_VICTORY_LOCATIONS = 4 };

	s32 myNeedType;
	f32 myNeedFactor;
	f32 myDesperationFactor;
};

// A platoon gives up or ends a mission (key 3).
struct PL_CAI_Withdrawal
{
	s32 myMissionId;
	s32 myPlatoonId;
};

// One mission: in post lists, in the brain's assigned missions and as a
// platoon's current mission. The target fields are read by myTargetType:
//   0      a victory location, myTargetId its myId
//   1, 2   an object by myTargetId
//   3      a position myTargetPosition (x, z) with myTargetRadius
//   4      myTargetUnitCount unit ids in myTargetUnitIds
//   5      myTargetPointCount points (x, y, z) with a radius each
//   6      an objective by myObjectiveName
//   7      the zone description (kill zones, move-area zone, stripes)
// Mission types: 1 attack an enemy group, 2 capture, 3 break, 4 defend,
// 7 air escort, 8 healing, 9 fire support, 10 anti-air, 11 backup,
// 12 attack an area, 13 hold an area, 14 scripted hold zone, 15 scripted
// hold line (5 and 6 have no generator). Types 1, 2, 3, 4, 13, 14 and 15
// are the area missions.
struct PL_CAI_Mission
{
	enum : s32
	{
		MAX_TARGET_UNITS = 180,
		MAX_POINTS = 30,
	};

	s32 myMissionType;
	s32 myMissionId;
	bool myIsRefreshed;
	u8 myPadding0[3];
	s32 myTargetType;
	f32 myOrderWeight;
	f32 myOrderPriority;
	f32 myDesperationFactor;
	union
	{
		s32 myTargetId;
		f32 myTargetPosition[2];
		s16 myTargetUnitIds[MAX_TARGET_UNITS];
		f32 myTargetPoints[MAX_POINTS][3];
	};
	union
	{
		f32 myTargetRadius;
		s32 myTargetUnitCount;
		f32 myTargetPointRadii[MAX_POINTS];
	};
	s32 myTargetPointCount;
	bool myIsObjective;
	u8 myPadding1[3];
	s32 myObjectiveName;
	f32 myAreaFactor;
	f32 myFrontLineFactor;
	f32 myWeight;
	f32 myTerrainFactor;
	f32 myOpponentActivityFactor;
	// The strategic-map order the mission answers, -1 for none.
	s32 myOrderId;
	f32 mySupportPosition[2];
	s32 mySupportReportValue;
	// Air, ground, infantry.
	f32 myTargetStrengthAgainst[3];
	s32 myRequestingPlayerId;
	s32 myRequestingPlatoonId;
	f32 myRequestTime;
	f32 myEstimatedArrivalTime;
	s32 mySubMissionType;
	f32 myKillZoneCentres[MAX_POINTS][2];
	f32 myKillZoneRadii[MAX_POINTS];
	s32 myKillZoneCount;
	// Centre x, y and radius.
	f32 myMoveAreaZone[3];
	f32 myStripePoints[MAX_POINTS][2];
	s32 myStripeCount;
	f32 myStripeWidth;
	bool mySpreadOut;
	bool myHeightAdvantage;
	bool myFlanking;
	u8 myPadding2;

	static bool IsAreaMissionType(s32 aType)
	{
		return (aType >= 1 && aType <= 4) || (aType >= 13 && aType <= 15);
	}
};
static_assert(offsetof(PL_CAI_Mission, myTargetId) == 28 && offsetof(PL_CAI_Mission, myTargetRadius) == 388 &&
		offsetof(PL_CAI_Mission, myTargetPointCount) == 508 && offsetof(PL_CAI_Mission, myKillZoneCentres) == 588 &&
		sizeof(PL_CAI_Mission) == 1216,
	"a mission record has no hidden padding");

// What a platoon on a mission tells the bots of the match (key 8). The
// target is read by myTargetType: 0 the victory location's id
// (myTargetId); 3 and 7 a position (myTargetX, myTargetY); 4 the first
// still known unit of the target list as a float (-1 for none, myTargetY
// -1). Area missions carry the markers -1, others 1, 0, 0.
struct PL_CAI_StatusPost
{
	enum : s32 { MAX_UNITS = 50 };

	s32 myPlayerId;
	s32 myPlatoonId;
	s32 myMissionId;
	s32 myTeam;
	s32 myMissionType;
	bool myIsAreaMission;
	u8 myPadding0[3];
	s32 myTargetType;
	union
	{
		s32 myTargetId;
		f32 myTargetX;
	};
	f32 myTargetY;
	bool myBackupWanted;
	bool myAirSupportWanted;
	bool mySpareFlag0;
	bool myFireSupportWanted;
	bool myHealingWanted;
	bool myTacticalAidWanted;
	s16 myUnitCount;
	s16 myUnitIds[MAX_UNITS];
	s32 myAreaMarker;
	s32 myMarkers[2];
	f32 myFireSupportPosition[2];
	f32 myRequestTime;
};
static_assert(offsetof(PL_CAI_StatusPost, myUnitIds) == 44 && sizeof(PL_CAI_StatusPost) == 168, "a status post has no hidden padding");

// Where a platoon that asks for air support is (key 7): its squad nearest
// to its target (for a victory location) or to its first squad, as the
// squad's commanded unit and that unit's position; -1 and (-1, -1, -1) for
// none. The bots keep one report per player, platoon and report kind, and
// look reports up by team, kind and target id.
struct PL_CAI_PositionReport
{
	enum : s32 { KIND_AIR_SUPPORT = 7 };

	s32 myPlayerId;
	s32 myPlatoonId;
	s32 myTeam;
	s32 myReportKind;
	s32 myTargetId;
	s32 myUnused;
	s32 myReportedUnitId;
	f32 myPosition[3];
};
static_assert(sizeof(PL_CAI_PositionReport) == 40, "a position report has no hidden padding");

// A platoon's claim on a victory location it will reach first (key 9).
struct PL_CAI_Claim
{
	s32 myMissionType;
	s32 myTargetId;
	s32 myPlayerId;
	s32 myPlatoonId;
	s32 myTeam;
	f32 myArrivalTime;
};
static_assert(sizeof(PL_CAI_Claim) == 24, "a claim has no hidden padding");

// A post: the key of its list and one of the records above. Made zeroed.
struct MissionPost
{
	enum : s32
	{
		KEY_NEED = 0,
		KEY_OFFERED_MISSION = 1,
		KEY_PLATOON_ANALYSIS = 2,
		KEY_WITHDRAWN_MISSION = 3,
		KEY_TROOP_REQUEST = 4,
		KEY_ASSIGNED_MISSION = 5,
		KEY_UNUSED = 6,
		KEY_POSITION_REPORT = 7,
		KEY_STATUS = 8,
		KEY_CLAIM = 9,
	};

	MissionPost() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }
	explicit MissionPost(s32 aKey) : MissionPost() { myKey = aKey; }

	s32 myKey;
	union
	{
		PL_CAI_Mission myMission;
		PL_CAI_Need myNeed;
		TroopRequestRecord myTroopRequest;
		PL_CAI_Withdrawal myWithdrawal;
		PL_CAI_StatusPost myStatus;
		PL_CAI_PositionReport myReport;
		PL_CAI_Claim myClaim;
	};
};
static_assert(sizeof(MissionPost) == 4 + sizeof(PL_CAI_Mission), "a post is its key and a mission-sized payload");
