// One mission of a computer player's military brain: what a platoon is asked
// to do (capture, attack, break or defend a zone, attack a position or an
// enemy group, support, escort, hold). The brain makes the record, offers
// it and assigns it through its mission posts (key 1 offered, key 5
// assigned); a platoon keeps a copy of its current mission and bids for the
// offered ones (PL_CAI_Platoon). The record is a plain value copied whole;
// it is never saved (the brain makes its missions anew after a load).
//
// Which target fields hold depends on myTargetType:
//   TARGET_ZONE (0)         myTargetId: the zone's myId
//   TARGET_LIST_ID (1)      myTargetId: an id of a further commander list
//   TARGET_POSITION (3)     myTargetX, myTargetZ; myTargetRadius (10000: not
//                           bound to an area)
//   TARGET_ENEMY_GROUP (4)  myTargetUnitIds[0 .. myTargetUnitCount): the
//                           group's units (ids below 512 name units)
//   TARGET_REQUEST (6)      myTargetId
//   TARGET_REQUEST_AREAS (7) myRequestAreas, myRequestAreaCount (of the
//                           first area)
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <array>

struct PL_CAI_MissionRequestArea
{
	f32 myX = 0.0f;
	f32 myZ = 0.0f;
	f32 myRadius = 0.0f;
};

struct PL_CAI_Mission
{
	enum : s32
	{
		MAX_TARGET_UNITS = 180,
		NUM_REQUEST_AREAS = 3,
	};
	// Mission types (myMissionType).
	enum : s32
	{
		TYPE_ATTACK = 1,
		TYPE_CAPTURE = 2,
		TYPE_BREAK = 3,
		TYPE_DEFEND = 4,
		TYPE_5 = 5,
		TYPE_OBJECTIVE = 6,
		TYPE_AIR_ESCORT = 7,
		TYPE_HEALING_SUPPORT = 8,
		TYPE_FIRE_SUPPORT = 9,
		TYPE_ANTI_AIR_SUPPORT = 10,
		TYPE_BACKUP = 11,
		TYPE_ATTACK_POSITION = 12,
		TYPE_HOLD_AREA = 13,
		TYPE_HOLD_AREA_SP = 14,
		TYPE_HOLD_AREA_SP_LINE = 15,
	};
	// Target kinds (myTargetType).
	enum : s32
	{
		TARGET_ZONE = 0,
		TARGET_LIST_ID = 1,
		TARGET_POSITION = 3,
		TARGET_ENEMY_GROUP = 4,
		TARGET_REQUEST = 6,
		TARGET_REQUEST_AREAS = 7,
	};
	// myTargetRadius of a position attack that is bound to no area.
	static constexpr f32 ourUnboundRadius = 10000.0f;
	// The state kind the hold-area wrapper gives its mission.
	static constexpr s32 ourHoldWrapperStateKind = 13;

	// Sets the unit ids of an enemy-group target; more than 180 ids are cut
	// to the first 180 (logged by the caller that knows where they came
	// from). Returns the count kept.
	s32 SetTargetUnitIds(const u16* someIds, s32 aCount);

	s32 myMissionType = 0;
	s32 myMissionId = -1;
	// A backup mission on a victory location that a new candidate matched.
	bool myIsRefreshed = false;
	s32 myTargetType = TARGET_ZONE;
	// The mission's weight: the priority of the platoon's fitness.
	f32 myOrderWeight = 0.0f;
	// The two engage factors: a platoon engages an enemy group when its
	// strength ratio is at least myOrderPriority x the platoon's engage
	// probability x myDesperationFactor.
	f32 myOrderPriority = 1.0f;
	f32 myDesperationFactor = 1.0f;
	// Target (see the table above).
	s32 myTargetId = -1;
	f32 myTargetX = 0.0f;
	f32 myTargetZ = 0.0f;
	std::array<s16, MAX_TARGET_UNITS> myTargetUnitIds = {};
	s32 myTargetUnitCount = 0;
	f32 myTargetRadius = 0.0f;
	// The mission concerns an objective: the objective's myObjectiveName.
	bool myIsObjective = false;
	s32 myObjectiveName = 0;
	// Valuation factors of the brain's mission generation.
	f32 myAreaFactor = 0.0f;
	f32 myFrontLineFactor = 0.0f;
	f32 myWeight = 0.0f;
	f32 myTerrainFactor = 0.0f;
	f32 myOpponentActivityFactor = 0.0f;
	// The strategic-map order that asked for the mission, -1 none.
	s32 myOrderId = -1;
	// Escort and anti-air missions: the position to circle and the unit to
	// stay with (-1 none).
	f32 mySupportX = -1.0f;
	f32 mySupportZ = -1.0f;
	s32 mySupportReportValue = -1;
	// Attack missions on an enemy group: the group's strength against air,
	// ground and infantry.
	f32 myTargetStrengthAgainst[3] = {};
	s32 myRequestingPlayerId = -1;
	s32 myRequestingPlatoonId = -1;
	f32 myRequestTime = 0.0f;
	// Game seconds by which the mission must be done.
	f32 myExpiryTime = 0.0f;
	// Game seconds; the assignment copies the platoon's estimate.
	f32 myEstimatedArrivalTime = 0.0f;
	// 13 once a hold-area wrapper state was built for the mission, else 0.
	s32 mySubMissionType = 0;
	// Target kind 7: the request's areas; myRequestAreaCount counts the
	// first area's entries (0: the first area is empty).
	PL_CAI_MissionRequestArea myRequestAreas[NUM_REQUEST_AREAS] = {};
	s32 myRequestAreaCount = 0;
};
