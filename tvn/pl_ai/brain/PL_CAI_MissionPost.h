// The post through which a bot's military brain, its platoons and the other
// bots of a match talk: the key of the list it belongs in (PL_CAI_PostLists)
// and one record, copied by value. The mission record (PL_CAI_Mission) and
// a platoon's analysis of a mission with its troop request
// (PL_CAI_MissionEvaluation, PL_CAI_TroopRequest; the brain's
// MissionAnalysis and TroopRequest) are the platoon's records; the need and
// the withdrawal are the brain's.
//
// Post keys (the list a post belongs in):
//   0 need                 myNeed
//   1 offered mission      myMission
//   2 platoon analysis     myTroopRequest (not read by the brain)
//   3 withdrawn mission    myWithdrawal
//   4 troop request        myTroopRequest
//   5 assigned mission     myMission
//   6 (created, stays empty)
// The bots' shared lists of the bot container use keys 7, 8 and 9.
// Main thread only.
#pragma once

#include "PL_CAI_Mission.h"
#include "PL_CAI_MissionEvaluation.h"
#include "QC_Types.h"

#include <cstring>

// The Parts' names of the platoon's records.
using MissionAnalysis = PL_CAI_MissionEvaluation;
using TroopRequest = PL_CAI_TroopRequest;

// An analysis with the platoon that made it (posts of keys 2 and 4; the
// brain's open and accepted troop requests).
struct TroopRequestRecord
{
	MissionAnalysis myAnalysis;
	s32 myPlatoonId = -1;
};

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

// A post: the key of its list and the record its key reads. Made with every
// byte 0; the poster fills the record it posts.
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
	};
};
