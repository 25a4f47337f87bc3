// The mission cycle of the military brain: needs, candidates, identity of
// known missions, the platoons' valuations, greedy assignment, and the
// status posts and claims the bots of a team share (see the header).
#include "PL_CAI_MilitaryBrain.h"

#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_UnitView.h"
#include "PL_CAI_Zone.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	// A platoon already on a mission values it this much more.
	constexpr f32 locAlreadyOnItFactor = 1.6f;
	// A victory location a teammate reaches first is worth almost nothing.
	constexpr f32 locClaimedFactor = 0.0001f;
	// No cell scores below this is assigned.
	constexpr f32 locLowestScore = -1.0f;
	// Lies below locLowestScore, so a round that finds no free cell keeps this value and the
	// assignment loop ends there.
	constexpr f32 locStartScore = -100.0f;
	// Claims are looked at only for platoons farther away than this, and
	// made for locations reached within the second.
	constexpr f32 locClaimLookAhead = 25.0f;
	constexpr f32 locClaimReach = 15.0f;
	// A teammate's claim holds against a platoon already on the target for
	// this much longer.
	constexpr f32 locAlreadyOnItBonus = 5.0f;
	constexpr s32 locAttackGroupType = 1;
	constexpr s32 locHoldZoneType = 14;
	constexpr s32 locHoldLineType = 15;
	constexpr s32 locBackupType = 11;

	// Compares the floats exactly: a target moved by the smallest amount counts as another
	// position.
	bool locSamePosition(const PL_CAI_Mission& aFirst, const PL_CAI_Mission& aSecond)
	{
		return aFirst.myTargetPosition[0] == aSecond.myTargetPosition[0] && aFirst.myTargetPosition[1] == aSecond.myTargetPosition[1];
	}

	// The ids must also stand in the same order: the lists 5, 9 and 9, 5 are different targets.
	// Two empty lists are equal.
	bool locSameUnits(const PL_CAI_Mission& aFirst, const PL_CAI_Mission& aSecond)
	{
		if (aFirst.myTargetUnitCount != aSecond.myTargetUnitCount)
			return false;
		// The clamp keeps a count out of range from running past the fixed id arrays. One count
		// serves both missions, because they were just found equal.
		const s32 count = std::clamp(aFirst.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		return std::equal(aFirst.myTargetUnitIds, aFirst.myTargetUnitIds + count, aSecond.myTargetUnitIds);
	}

	// Centres and radii are compared pairwise in their stored order and exactly. Two missions
	// without kill zones count as equal here, so the callers compare other fields as well.
	bool locSameKillZones(const PL_CAI_Mission& aFirst, const PL_CAI_Mission& aSecond)
	{
		if (aFirst.myKillZoneCount != aSecond.myKillZoneCount)
			return false;
		const s32 count = std::clamp(aFirst.myKillZoneCount, 0, s32(PL_CAI_Mission::MAX_POINTS));
		for (s32 i = 0; i < count; ++i)
		{
			if (aFirst.myKillZoneCentres[i][0] != aSecond.myKillZoneCentres[i][0] || aFirst.myKillZoneCentres[i][1] != aSecond.myKillZoneCentres[i][1] ||
				aFirst.myKillZoneRadii[i] != aSecond.myKillZoneRadii[i])
				return false;
		}
		return true;
	}

	f32 locMissionDistance(f32 anX0, f32 aY0, f32 anX1, f32 aY1)
	{
		return std::sqrt((anX0 - anX1) * (anX0 - anX1) + (aY0 - aY1) * (aY0 - aY1));
	}

	// Refresh A (with the objective), B (without) and D (B, marked
	// refreshed).
	enum Refresh { REFRESH_A, REFRESH_B, REFRESH_D };

	// Copies a candidate's fresh valuation into the assigned entry. The entry's id, target and
	// arrival time stay as they were, so the distance rules in locMatches keep measuring from the
	// position the mission was assigned with.
	void locRefresh(PL_CAI_Mission& anEntry, const PL_CAI_Mission& aCandidate, Refresh aKind)
	{
		anEntry.myOrderWeight = aCandidate.myOrderWeight;
		anEntry.myDesperationFactor = aCandidate.myDesperationFactor;
		anEntry.myWeight = aCandidate.myWeight;
		anEntry.myAreaFactor = aCandidate.myAreaFactor;
		anEntry.myFrontLineFactor = aCandidate.myFrontLineFactor;
		anEntry.myTerrainFactor = aCandidate.myTerrainFactor;
		anEntry.myOpponentActivityFactor = aCandidate.myOpponentActivityFactor;
		if (aKind == REFRESH_A)
		{
			anEntry.myIsObjective = aCandidate.myIsObjective;
			anEntry.myObjectiveName = aCandidate.myObjectiveName;
		}
		// The mark keeps further type 11 candidates with target type 0 from matching this entry
		// until the flag is cleared.
		if (aKind == REFRESH_D)
			anEntry.myIsRefreshed = true;
	}

	// Whether an assigned mission is the candidate by the rule of its type;
	// aKind tells the refresh.
	bool locMatches(const PL_CAI_Mission& anEntry, const PL_CAI_Mission& aCandidate, Refresh& aKind)
	{
		// The caller has already found the mission types equal. The target type tested is the
		// candidate's; only case 1 also compares it with the entry's. aKind is written even when
		// the result is false, so it has a meaning only after true.
		const s32 type = aCandidate.myTargetType;
		const bool sameId = anEntry.myTargetId == aCandidate.myTargetId;
		aKind = REFRESH_B;
		switch (aCandidate.myMissionType)
		{
		case 1:
			if (anEntry.myTargetType != type)
				return false;
			if (type == 0 || type == 1 || type == 2)
			{
				aKind = REFRESH_A;
				return sameId;
			}
			if (type == 4)
				return locSameUnits(anEntry, aCandidate);
			if (type == 3)
				return anEntry.myTargetRadius == aCandidate.myTargetRadius && locSamePosition(anEntry, aCandidate);
			if (type == 6)
				return anEntry.myObjectiveName == aCandidate.myObjectiveName;
			return false;
		case 2:
		case 3:
			aKind = REFRESH_A;
			return type == 0 && sameId;
		case 4:
			if (type == 0 || type == 1 || type == 2)
			{
				aKind = REFRESH_A;
				return sameId;
			}
			return anEntry.myTargetRadius == aCandidate.myTargetRadius && locSamePosition(anEntry, aCandidate);
		case 5:
			// Any assigned mission of type 5 takes every candidate of type 5, so once one is
			// assigned, such candidates get its id instead of a new one.
			return true;
		case 6:
		{
			if (type != 5 || anEntry.myTargetPointCount != aCandidate.myTargetPointCount)
				return false;
			const s32 count = std::clamp(aCandidate.myTargetPointCount, 0, s32(PL_CAI_Mission::MAX_POINTS));
			for (s32 i = 0; i < count; ++i)
			{
				if (anEntry.myTargetPointRadii[i] != aCandidate.myTargetPointRadii[i] ||
					(anEntry.myTargetPoints[i][0] != aCandidate.myTargetPoints[i][0] && anEntry.myTargetPoints[i][2] != aCandidate.myTargetPoints[i][2]))
					return false;
			}
			return true;
		}
		case 7:
		case 8:
			return sameId;
		case 9:
			// Lets the target drift a little without becoming a new mission. From (100, 100) to
			// (110, 110) is about 14.1 and matches; to (112, 116) is exactly 20 and does not.
			return locMissionDistance(anEntry.myTargetPosition[0], anEntry.myTargetPosition[1], aCandidate.myTargetPosition[0], aCandidate.myTargetPosition[1]) <
				20.0f;
		case 10:
			return (type == 0 && sameId) || (type == 3 && locSamePosition(anEntry, aCandidate));
		case 11:
			aKind = REFRESH_D;
			// For target type 0 an entry can be matched once while its mark is unset: a second
			// candidate for the same location goes on to the next entry or gets a new id. Unit
			// targets ignore the mark.
			return (type == 0 && sameId && !anEntry.myIsRefreshed) || (type == 4 && locSameUnits(anEntry, aCandidate));
		case 12:
			// The radii must be equal and the new centre must lie strictly inside the circle
			// around the old one. A radius of 0 therefore never matches, even at the same
			// position.
			return type == 3 && anEntry.myTargetRadius == aCandidate.myTargetRadius &&
				locMissionDistance(anEntry.myTargetPosition[0], anEntry.myTargetPosition[1], aCandidate.myTargetPosition[0], aCandidate.myTargetPosition[1]) <
				aCandidate.myTargetRadius;
		case 13:
			aKind = REFRESH_A;
			return type == 0 ? sameId : locSamePosition(anEntry, aCandidate);
		case locHoldZoneType:
			aKind = REFRESH_A;
			return anEntry.myMoveAreaZone[0] == aCandidate.myMoveAreaZone[0] && anEntry.myMoveAreaZone[1] == aCandidate.myMoveAreaZone[1] &&
				anEntry.myMoveAreaZone[2] == aCandidate.myMoveAreaZone[2] && locSameKillZones(anEntry, aCandidate);
		case locHoldLineType:
		{
			aKind = REFRESH_A;
			// All settings of the line must agree before the stripe points are compared. The
			// points are compared in order, so the same line given from its other end is a
			// different mission.
			if (anEntry.myStripeCount != aCandidate.myStripeCount || anEntry.myStripeWidth != aCandidate.myStripeWidth ||
				!locSameKillZones(anEntry, aCandidate) || anEntry.mySpreadOut != aCandidate.mySpreadOut ||
				anEntry.myHeightAdvantage != aCandidate.myHeightAdvantage || anEntry.myFlanking != aCandidate.myFlanking)
				return false;
			const s32 count = std::clamp(aCandidate.myStripeCount, 0, s32(PL_CAI_Mission::MAX_POINTS));
			for (s32 i = 0; i < count; ++i)
			{
				if (anEntry.myStripePoints[i][0] != aCandidate.myStripePoints[i][0] || anEntry.myStripePoints[i][1] != aCandidate.myStripePoints[i][1])
					return false;
			}
			return true;
		}
		default:
			return false;
		}
	}

	// One (mission, platoon) cell of the assignment: the analysis, and
	// whether the cell's mission and platoon are still free.
	struct Cell
	{
		MissionAnalysis myAnalysis = MissionAnalysis();
		// True means still free. The assignment sets the mission's whole row and the platoon's
		// whole column to false.
		bool myUsedFlag = true;
	};
}

f32 PL_CAI_MilitaryBrain::PrivNow() const
{
	return QI_Time::ourCurrentTime;
}

bool PL_CAI_MilitaryBrain::PrivIsArmourOrInfantry() const
{
	// The roles 0 and 1 switch on the work with teammates' targets and claims in UpdateMissions
	// and the hold-area generators in GenerateMissions.
	const s32 role = myCommanderData->GetAIRoleType();
	return role == 0 || role == 1;
}

PL_CAI_PostLists* PL_CAI_MilitaryBrain::GetSharedPosts() const
{
	// Lists set in mySharedPosts take precedence over the container's. The cast gives null when
	// there is no container or it is of another type, so callers must handle a null result.
	PL_CAI_PostLists* lists = mySharedPosts;
	if (!lists)
	{
		PL_CAI_BotContainer* container = dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
		lists = container ? &container->GetSharedPosts() : nullptr;
	}
	if (lists)
	{
		// Relies on the keys from KEY_POSITION_REPORT to KEY_CLAIM being consecutive. Creating the
		// lists here lets callers look them up with FindList straight away.
		for (s32 key = MissionPost::KEY_POSITION_REPORT; key <= MissionPost::KEY_CLAIM; ++key)
			(void)lists->GetOrCreateList(key);
	}
	return lists;
}

// The pointers lead into the list's own vector, so they hold only until a post is added to or
// removed from that list.
void PL_CAI_MilitaryBrain::PrivCollectStatusPosts(std::vector<PL_CAI_StatusPost*>& somePosts) const
{
	PL_CAI_PostLists* lists = GetSharedPosts();
	PL_CAI_PostList* list = lists ? lists->FindList(MissionPost::KEY_STATUS) : nullptr;
	if (!list)
		return;
	const std::vector<s32>& filter = myCommanderData->myVictoryLocationIds;
	for (MissionPost& post : list->myPosts)
	{
		// With an empty filter no post of target type 0 passes, while posts of other target types
		// still do.
		if (post.myStatus.myTargetType != 0 || std::find(filter.begin(), filter.end(), post.myStatus.myTargetId) != filter.end())
			somePosts.push_back(&post.myStatus);
	}
}

void PL_CAI_MilitaryBrain::CollectTeammateVictoryLocationTargets(std::vector<s32>& someIds) const
{
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	for (const PL_CAI_StatusPost* post : posts)
	{
		// This bot's own posts are left out by player id. A location that two teammate platoons
		// are on is added twice.
		if (post->myIsAreaMission && post->myTeam == myTeam && post->myPlayerId != myPlayerId && post->myTargetType == 0)
			someIds.push_back(post->myTargetId);
	}
}

// The first claim of this team on the target decides; later ones are not looked at. The function
// therefore relies on there being one claim per team and target, which the claiming step in
// UpdateMissions maintains by replacing the old one. Without such a claim the target is free.
bool PL_CAI_MilitaryBrain::IsClaimFree(const std::vector<PL_CAI_Claim>& someClaims, f32 anArrivalTime, bool anAlreadyOnItFlag, s32 aTargetId,
	const PL_CAI_Platoon& aPlatoon) const
{
	for (const PL_CAI_Claim& claim : someClaims)
	{
		if (claim.myTeam != myTeam || claim.myTargetId != aTargetId)
			continue;
		if (claim.myPlayerId == myPlayerId && claim.myPlatoonId == aPlatoon.GetId())
			return true;
		// Free when the platoon arrives strictly before the claimant, with five seconds of grace
		// if it is already on the target. Against a claim for 130, an arrival at 128 is free and
		// one at 133 is not; already on it, 133 is free too, because 135 is later.
		return claim.myArrivalTime + (anAlreadyOnItFlag ? locAlreadyOnItBonus : 0.0f) > anArrivalTime;
	}
	return true;
}

// Not a pure query: on a match the assigned entry takes the candidate's values and aMission takes
// the entry's id. The first matching entry in list order wins. Without a match aMission stays
// unchanged.
bool PL_CAI_MilitaryBrain::MatchActiveMission(PL_CAI_Mission& aMission)
{
	for (PL_CAI_Mission& entry : myAssignedMissions)
	{
		if (entry.myMissionType != aMission.myMissionType)
			continue;
		Refresh kind = REFRESH_B;
		if (!locMatches(entry, aMission, kind))
			continue;
		locRefresh(entry, aMission, kind);
		aMission.myMissionId = entry.myMissionId;
		return true;
	}
	return false;
}

void PL_CAI_MilitaryBrain::ReleaseMission(s32 aMissionId, bool aNotifyFlag)
{
	// The id -1 means no mission. Without this return every idle platoon would match and be
	// cleared.
	if (aMissionId == -1)
		return;
	if (myCommanderData)
	{
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : myCommanderData->myPlatoons)
		{
			if (platoon->GetMissionId() != aMissionId)
				continue;
			// The posts go before ClearMission, because the platoon's mission still has to supply
			// the target whose position reports are removed.
			if (aNotifyFlag)
			{
				PrivRemoveStatusPost(platoon->GetId(), aMissionId);
				if (platoon->myMission.myTargetType == 0)
					PrivRemovePositionReports(platoon->GetId(), platoon->myMission.myTargetId);
			}
			platoon->ClearMission();
		}
	}
	for (size_t i = 0; i < myAssignedMissions.size(); ++i)
	{
		if (myAssignedMissions[i].myMissionId == aMissionId)
		{
			// The last entry fills the gap, so the order of myAssignedMissions changes, and
			// references or indices into it must not be kept across a release.
			myAssignedMissions[i] = myAssignedMissions.back();
			myAssignedMissions.pop_back();
			return;
		}
	}
}

void PL_CAI_MilitaryBrain::ReleaseMissionNotify(s32 aMissionId)
{
	ReleaseMission(aMissionId, true);
}

void PL_CAI_MilitaryBrain::PrivRemoveStatusPost(s32 aPlatoonId, s32 aMissionId)
{
	PL_CAI_PostLists* lists = GetSharedPosts();
	PL_CAI_PostList* list = lists ? lists->FindList(MissionPost::KEY_STATUS) : nullptr;
	if (!list)
		return;
	// All three ids must agree, so a post of the same platoon for another mission stays.
	std::erase_if(list->myPosts, [&](const MissionPost& aPost) {
		return aPost.myStatus.myPlayerId == myPlayerId && aPost.myStatus.myPlatoonId == aPlatoonId && aPost.myStatus.myMissionId == aMissionId;
	});
}

void PL_CAI_MilitaryBrain::AssignMission(const PL_CAI_Mission& aMission, const MissionAnalysis& anAnalysis, s32 aPlatoonId)
{
	// The caller passes the platoon's id, while GiveMissionToPlatoon needs its index. An unknown
	// id assigns nothing.
	s32 index = -1;
	for (size_t i = 0; i < myCommanderData->myPlatoons.size(); ++i)
	{
		if (myCommanderData->myPlatoons[i]->GetId() == aPlatoonId)
			index = s32(i);
	}
	if (index < 0)
		return;
	// A copy, because MatchActiveMission below writes the id of the mission it finds into its
	// argument.
	PL_CAI_Mission mission = aMission;
	if (mission.myMissionType == locAttackGroupType && mission.myTargetType == 4 && MatchActiveMission(mission))
	{
		ReleaseMission(mission.myMissionId, true);
		return;
	}
	// The list entry and the platoon's mission carry the same id; ReleaseMission uses it to find
	// and remove both.
	myAssignedMissions.push_back(mission);
	GiveMissionToPlatoon(index, mission);
	TroopRequestRecord request;
	request.myAnalysis = anAnalysis;
	request.myPlatoonId = aPlatoonId;
	myOpenRequests.push_back(request);
}

// Tells the teammates through a status post, then hands the mission to the platoon. The index must
// be valid, since it is not checked here.
void PL_CAI_MilitaryBrain::GiveMissionToPlatoon(s32 aPlatoonIndex, const PL_CAI_Mission& aMission)
{
	PL_CAI_Platoon& platoon = *myCommanderData->myPlatoons[size_t(aPlatoonIndex)];
	MissionPost post(MissionPost::KEY_STATUS);
	PL_CAI_StatusPost& status = post.myStatus;
	const bool areaFlag = PL_CAI_Mission::IsAreaMissionType(aMission.myMissionType);
	status.myPlayerId = myPlayerId;
	status.myPlatoonId = platoon.GetId();
	status.myMissionId = aMission.myMissionId;
	status.myTeam = myTeam;
	status.myMissionType = aMission.myMissionType;
	status.myIsAreaMission = areaFlag;
	status.myTargetType = aMission.myTargetType;
	switch (aMission.myTargetType)
	{
	case 0:
		status.myTargetId = aMission.myTargetId;
		break;
	case 3:
		status.myTargetX = aMission.myTargetPosition[0];
		status.myTargetY = aMission.myTargetPosition[1];
		break;
	case 4:
	{
		// For a list of units X carries no coordinate but the id of the first listed unit the
		// commander data still finds, as a float. With none found both values stay -1.
		status.myTargetX = -1.0f;
		status.myTargetY = -1.0f;
		const s32 count = std::clamp(aMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS));
		for (s32 i = 0; i < count; ++i)
		{
			if (myCommanderData->FindUnit(u16(aMission.myTargetUnitIds[i])))
			{
				status.myTargetX = f32(aMission.myTargetUnitIds[i]);
				break;
			}
		}
		break;
	}
	case 7:
		// The first kill zone gives the position. Without one, type 15 uses its first stripe point
		// and type 14 the centre of its move area, provided the area's third value is above 0. If
		// none of these fits, the post keeps its initial position.
		if (aMission.myKillZoneCount > 0)
		{
			status.myTargetX = aMission.myKillZoneCentres[0][0];
			status.myTargetY = aMission.myKillZoneCentres[0][1];
		}
		else if (aMission.myMissionType == locHoldLineType && aMission.myStripeCount > 0)
		{
			status.myTargetX = aMission.myStripePoints[0][0];
			status.myTargetY = aMission.myStripePoints[0][1];
		}
		else if (aMission.myMissionType == locHoldZoneType && aMission.myMoveAreaZone[2] > 0.0f)
		{
			status.myTargetX = aMission.myMoveAreaZone[0];
			status.myTargetY = aMission.myMoveAreaZone[1];
		}
		break;
	default:
		break;
	}
	// The post holds a fixed array, so a larger platoon reports only its first MAX_UNITS units.
	const size_t count = std::min(platoon.myUnitsId.size(), size_t(PL_CAI_StatusPost::MAX_UNITS));
	status.myUnitCount = s16(count);
	std::copy(platoon.myUnitsId.begin(), platoon.myUnitsId.begin() + std::ptrdiff_t(count), status.myUnitIds);
	status.myAreaMarker = areaFlag ? -1 : 1;
	status.myMarkers[0] = areaFlag ? -1 : 0;
	status.myMarkers[1] = areaFlag ? -1 : 0;
	// For area missions the request time field carries the arrival time, so UpdateMissions has to
	// set that in the mission before it calls AssignMission.
	if (areaFlag)
		status.myRequestTime = aMission.myEstimatedArrivalTime;
	// Without shared lists the teammates learn nothing, but the platoon still gets its mission.
	if (PL_CAI_PostLists* lists = GetSharedPosts())
		(void)lists->Post(post);
	platoon.SetMission(aMission);
}

void PL_CAI_MilitaryBrain::UpdateMissions()
{
	// Emptied before the early return, so that no needs of an earlier update remain when post
	// lists or commander data are missing.
	myNeeds.clear();
	if (!myMissionPosts || !myCommanderData)
		return;
	if (myGameWrapper && myGameWrapper->GetPlayer())
	{
		myPlayerId = myGameWrapper->GetOwnSlot();
		myTeam = myGameWrapper->GetOwnTeam();
	}
	const f32 now = PrivNow();
	// 1, 2: the needs and the desperation.
	f32 desperation = 1.0f;
	// Copied first, because list 0 is cleared a few lines below.
	if (const PL_CAI_PostList* needs = myMissionPosts->FindList(MissionPost::KEY_NEED))
		myNeeds.assign(needs->myPosts.begin(), needs->myPosts.end());
	// With several needs of this type the last one in the list sets the desperation; with none it
	// stays 1.
	for (const MissionPost& need : myNeeds)
	{
		if (need.myNeed.myNeedType == PL_CAI_Need::TYPE_VICTORY_LOCATIONS)
			desperation = need.myNeed.myDesperationFactor;
	}
	myMissionPosts->Clear(MissionPost::KEY_NEED);
	myMissionPosts->Clear(MissionPost::KEY_OFFERED_MISSION);
	// 3: this bot's claims end with the cycle.
	PL_CAI_PostLists* shared = GetSharedPosts();
	// The pointer is used until the end of the cycle, so nothing called in between may remove this
	// list.
	PL_CAI_PostList* claimList = shared ? shared->FindList(MissionPost::KEY_CLAIM) : nullptr;
	if (claimList)
		std::erase_if(claimList->myPosts, [this](const MissionPost& aPost) { return aPost.myClaim.myPlayerId == myPlayerId; });
	// 4: the teammates' targets and claims.
	const bool teamRoleFlag = PrivIsArmourOrInfantry();
	std::vector<s32> teammateTargets;
	// A copy taken after this bot's own claims were erased. Claims made later in this cycle go
	// into the shared list but not into this copy.
	std::vector<PL_CAI_Claim> claims;
	s32 teammateClaimCount = 0;
	if (teamRoleFlag)
	{
		CollectTeammateVictoryLocationTargets(teammateTargets);
		const std::vector<s32>& filter = myCommanderData->myVictoryLocationIds;
		if (claimList)
		{
			for (const MissionPost& post : claimList->myPosts)
			{
				if (std::find(filter.begin(), filter.end(), post.myClaim.myTargetId) != filter.end())
					claims.push_back(post.myClaim);
			}
		}
		for (const PL_CAI_Claim& claim : claims)
		{
			if (claim.myTeam == myTeam && claim.myPlayerId != myPlayerId)
				++teammateClaimCount;
		}
	}
	// 5, 6, 7: the candidates, numbered.
	std::vector<std::unique_ptr<PL_CAI_Platoon>>& platoons = myCommanderData->myPlatoons;
	std::vector<MissionPost> candidates;
	myGeneratedMissions.clear();
	// Teammates' claims raise the wanted number, as those targets may be taken: 4 platoons and 2
	// such claims ask for 6. For roles other than 0 and 1 the claim count is 0.
	GenerateMissions(candidates, desperation, s32(platoons.size()) + teammateClaimCount);
	// Copied before the numbering below, so these records do not show the final ids.
	myGeneratedMissions = candidates;
	for (MissionPost& candidate : candidates)
	{
		// The next id is used up only when no assigned mission matches. With 12 as the next id and
		// three candidates of which the second matches mission 7, the ids become 12, 7 and 13, and
		// the next is 14. The matching also refreshes the assigned entry, so it has to run for
		// each candidate.
		candidate.myMission.myMissionId = myNextMissionId;
		if (!MatchActiveMission(candidate.myMission))
			++myNextMissionId;
		(void)myMissionPosts->Post(candidate);
	}
	myMissions.clear();
	if (const PL_CAI_PostList* offered = myMissionPosts->FindList(MissionPost::KEY_OFFERED_MISSION))
		myMissions.assign(offered->myPosts.begin(), offered->myPosts.end());
	// 8: every platoon values every mission.
	const size_t missionCount = myMissions.size();
	const size_t platoonCount = platoons.size();
	std::vector<std::vector<Cell>> cells(missionCount, std::vector<Cell>(platoonCount));
	for (size_t m = 0; m < missionCount; ++m)
	{
		const PL_CAI_Mission& mission = myMissions[m].myMission;
		for (size_t p = 0; p < platoonCount; ++p)
		{
			const PL_CAI_Platoon& platoon = *platoons[p];
			MissionAnalysis& analysis = cells[m][p].myAnalysis;
			analysis = myMissionAnalyser ? myMissionAnalyser(platoon, mission) : platoon.EvaluateMission(mission);
			const bool onItFlag = platoon.GetMissionId() == mission.myMissionId;
			// Keeps platoons from switching for a small gain: a value of 10 counts as 16, so at
			// equal success probability another mission must be worth more than 16 to win.
			if (onItFlag)
				analysis.myMissionValue *= locAlreadyOnItFactor;
			// Must follow the valuation, as it needs the arrival time found there. A value of 10
			// shrinks to 0.001 but stays above the lowest score, so the mission can still go to a
			// platoon that has nothing better.
			if (teamRoleFlag && PL_CAI_Mission::IsAreaMissionType(mission.myMissionType) &&
				!IsClaimFree(claims, analysis.myArrivalTime, onItFlag, mission.myTargetId, platoon))
				analysis.myMissionValue *= locClaimedFactor;
		}
	}
	// 9: what each platoon is on now.
	std::vector<PL_CAI_Mission> previous;
	previous.reserve(platoonCount);
	for (const std::unique_ptr<PL_CAI_Platoon>& platoon : platoons)
	{
		PL_CAI_Mission current = platoon->myMission;
		// The id comes from the platoon itself, because myMission may still hold the last mission,
		// with its old id, when the platoon is on none.
		current.myMissionId = platoon->GetMissionId();
		previous.push_back(current);
	}
	// 10, 11: greedy assignment.
	s32 rounds = s32(platoonCount);
	// While deploying, one platoon with a mission is enough to stop all further assignment.
	if (myIsDeploying)
	{
		for (const std::unique_ptr<PL_CAI_Platoon>& platoon : platoons)
		{
			if (platoon->GetMissionId() != -1)
				rounds = 0;
		}
	}
	// Each round uses up one mission and one platoon, so the smaller count limits the rounds.
	// Without candidates the loop does not run.
	rounds = std::min(rounds, s32(missionCount));
	while (rounds > 0)
	{
		f32 best = locStartScore;
		size_t bestMission = 0;
		size_t bestPlatoon = 0;
		for (size_t m = 0; m < missionCount; ++m)
		{
			for (size_t p = 0; p < platoonCount; ++p)
			{
				if (!cells[m][p].myUsedFlag)
					continue;
				const MissionAnalysis& analysis = cells[m][p].myAnalysis;
				// A negative value is the score itself, and so is a negative probability when the
				// value is not negative. Otherwise the score is the probability, capped by the
				// platoon's limit, times the value: value 10, probability 0.8 and a limit of 0.5
				// give 5.
				f32 score = analysis.myMissionValue;
				if (score >= 0.0f)
				{
					score = analysis.myCurrentSucessProbability;
					if (score >= 0.0f)
						score = std::min(analysis.myCurrentSucessProbability, platoons[p]->myFitnessMaxValue) * analysis.myMissionValue;
				}
				if (score > best)
				{
					best = score;
					bestMission = m;
					bestPlatoon = p;
				}
			}
		}
		// The best free cell is already too low, so no other can pass and the remaining platoons
		// get nothing new. A score of exactly -1 is still assigned.
		if (best < locLowestScore)
			break;
		// Refers to the copy in myMissions, not to myAssignedMissions, so the releases below,
		// which move entries there, leave it valid.
		PL_CAI_Mission& mission = myMissions[bestMission].myMission;
		const MissionAnalysis& analysis = cells[bestMission][bestPlatoon].myAnalysis;
		PL_CAI_Platoon& platoon = *platoons[bestPlatoon];
		// A platoon that keeps its mission is neither released nor posted again, but it still uses
		// up its row and column below.
		if (platoon.GetMissionId() != mission.myMissionId)
		{
			ReleaseMission(previous[bestPlatoon].myMissionId, true);
			ReleaseMission(mission.myMissionId, true);
			// Set before AssignMission, which copies the mission into the assigned list, the
			// status post and the platoon.
			mission.myEstimatedArrivalTime = analysis.myArrivalTime;
			AssignMission(mission, analysis, platoon.GetId());
			// Only one mission is handed out per cycle while deploying. The decrement at the end
			// of the round then gives -1, which also ends the loop.
			if (myIsDeploying)
				rounds = 0;
		}
		// Claims on teammates' targets this platoon reaches first.
		if (teamRoleFlag && claimList && PL_CAI_Mission::IsAreaMissionType(mission.myMissionType) && analysis.myArrivalTime > now + locClaimLookAhead)
		{
			// A platoon still far from its own target may pass close to a teammate's. At time 100
			// its own arrival must be after 125 and the arrival at the teammate's location before
			// 115, and no earlier claim may stand against it.
			for (s32 target : teammateTargets)
			{
				const PL_CAI_Zone* zone = myCommanderData->FindVictoryLocation(target);
				if (!zone)
					continue;
				f32 distance = 0.0f;
				// A platoon without units gets an arrival far beyond locClaimReach, so it never
				// makes a claim.
				const f32 arrival = platoon.myUnits.empty()
					? now + 2001.0f
					: platoon.GetZoneArrival(*zone, mission.myMissionType == PL_CAI_Platoon::MISSION_CAPTURE ? PL_CAI_Platoon::MISSION_CAPTURE : 0, distance);
				if (arrival < now + locClaimReach && IsClaimFree(claims, arrival, false, target, platoon))
				{
					// The team's older claim on the target goes first, so that one claim per team
					// and target remains. The loop then stops after one claim for this platoon.
					std::erase_if(claimList->myPosts,
						[&](const MissionPost& aPost) { return aPost.myClaim.myTargetId == target && aPost.myClaim.myTeam == myTeam; });
					MissionPost post(MissionPost::KEY_CLAIM);
					post.myClaim = PL_CAI_Claim{ mission.myMissionType, target, myPlayerId, platoon.GetId(), myTeam, arrival };
					claimList->myPosts.push_back(post);
					break;
				}
			}
		}
		// Takes the mission and the platoon out of the later rounds, so neither is chosen twice in
		// one cycle.
		for (size_t p = 0; p < platoonCount; ++p)
			cells[bestMission][p].myUsedFlag = false;
		for (size_t m = 0; m < missionCount; ++m)
			cells[m][bestPlatoon].myUsedFlag = false;
		--rounds;
	}
}

// The order of the generators matters: it sets the order in which new ids are given out and which
// of two equally scored missions wins.
void PL_CAI_MilitaryBrain::GenerateMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, s32 aWantedCount)
{
	using Data = PL_CAI_CommanderAI_Data;
	const bool* on = myCommanderData->myMissionSwitches;
	const s32 role = myCommanderData->GetAIRoleType();
	const bool singlePlayerFlag = myCommanderData->GetSetup().mySinglePlayerFlag;
	// Passed by reference to the victory-location generator and then by value to the hold
	// generators, so that one has to run first. When all three of its switches are off, both stay
	// 1.
	f32 maxWeight = 1.0f;
	f32 maxPriority = 1.0f;
	if (on[Data::GENERATE_CAPTURE] || on[Data::GENERATE_BREAK] || on[Data::GENERATE_DEFEND])
		GenerateVictoryLocationMissions(someCandidates, aDesperation, maxWeight, maxPriority);
	if (PrivIsArmourOrInfantry() && on[Data::GENERATE_REQUEST] && on[Data::GENERATE_HOLD_AREA])
	{
		GenerateHoldAreaMissions(someCandidates, aDesperation, maxWeight, maxPriority);
		if (singlePlayerFlag)
			GenerateScriptedHoldMission(someCandidates, aDesperation, maxWeight, maxPriority);
	}
	if (on[Data::GENERATE_BACKUP])
		GenerateBackupMissions(someCandidates, aDesperation, aWantedCount);
	// Role 2 gets these missions through the request switch as well, even with the fire-support
	// switch off.
	if (on[Data::GENERATE_FIRE_SUPPORT] || (role == 2 && on[Data::GENERATE_REQUEST]))
		GenerateFireSupportMissions(someCandidates);
	if (on[Data::GENERATE_ANTI_AIR])
		GenerateAntiAirMissions(someCandidates, aDesperation);
	if (on[Data::GENERATE_HEALING])
		GenerateHealingMissions(someCandidates);
	if (on[Data::GENERATE_AIR_ESCORT])
		GenerateAirEscortMissions(someCandidates, aDesperation);
	if (on[Data::GENERATE_ENEMY_GROUP] && !singlePlayerFlag)
	{
		// Borrowed pointers: the commander data keeps the groups, and this list lives only for the
		// call.
		std::vector<PL_CAI_EnemyGroup*> groups;
		for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myCommanderData->myEnemyGroups)
			groups.push_back(group.get());
		GenerateEnemyGroupMissions(someCandidates, groups, false);
	}
	if (on[Data::GENERATE_ENEMY_GROUP_BACKUP] && !singlePlayerFlag)
		GenerateEnemyGroupBackupMissions(someCandidates);
	// Runs last and without a switch, so it is handed the list with everything the other
	// generators have added.
	GenerateRoleFallbackMissions(someCandidates);
}

MissionPost PL_CAI_MilitaryBrain::PrivNewCandidate(s32 aMissionType, s32 aTargetType) const
{
	MissionPost post(MissionPost::KEY_OFFERED_MISSION);
	post.myMission.myMissionType = aMissionType;
	// A provisional id: nothing is counted up here, so candidates made in the same cycle share it
	// until UpdateMissions numbers them.
	post.myMission.myMissionId = myNextMissionId;
	post.myMission.myTargetType = aTargetType;
	post.myMission.myOrderId = -1;
	return post;
}

void PL_CAI_MilitaryBrain::PrivBotPosition(f32& anX, f32& aZ) const
{
	// Set first, so that callers find (-1, -1) when there is no bot container.
	anX = -1.0f;
	aZ = -1.0f;
	if (const PL_CAI_BotContainer* container = dynamic_cast<PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance))
		(void)container->GetBotPosition(myCommanderData->GetSetup().myAINumber, anX, aZ);
}

void PL_CAI_MilitaryBrain::PrivFindPositionReport(s32 aLocationId, f32& anX, f32& aZ, s32& aUnitId) const
{
	anX = -1.0f;
	aZ = -1.0f;
	aUnitId = -1;
	const PL_CAI_PostLists* lists = GetSharedPosts();
	if (const PL_CAI_PositionReport* report = lists ? lists->FindPositionReport(myTeam, PL_CAI_PositionReport::KIND_AIR_SUPPORT, aLocationId) : nullptr)
	{
		// The report's position has three components; the middle one is left out, because callers
		// work on the ground plane.
		anX = report->myPosition[0];
		aZ = report->myPosition[2];
		aUnitId = report->myReportedUnitId;
	}
}
