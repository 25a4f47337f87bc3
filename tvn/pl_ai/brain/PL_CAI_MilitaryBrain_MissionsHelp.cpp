// The help missions: backup, healing support, anti-air support and air
// escort, answering the status posts of the bot's team (and the
// teammates' anti-air and escort orders). A call that teammates already
// answer is worth less: 1 / (2h + 1) for h responders.
#include "PL_CAI_MilitaryBrain.h"

#include "PL_CAI_CombatRatings.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Zone.h"

#include <algorithm>

namespace
{
	constexpr s32 locAirEscortType = 7;
	constexpr s32 locHealingType = 8;
	constexpr s32 locAntiAirType = 10;
	constexpr s32 locHelpBackupType = 11;
	// Order types and mission types are separate number ranges that overlap: 8 is healing as a
	// mission but anti-air as an order, and 10 is anti-air as a mission but air escort as an
	// order. Both are plain s32, so a mix-up would compile without a word.
	constexpr s32 locAntiAirOrder = 8;
	constexpr s32 locAirEscortOrder = 10;
	// A strategic-map order's request is this young.
	constexpr f32 locOrderRequestAge = 9.0f;
	constexpr f32 locHelpNearStrengthRadius = 300.0f;

	// No responder gives 1, one gives 1/3, two give 1/5. The factor never reaches zero, so a call
	// that many answer still stays a weighted candidate.
	f32 locResponderFactor(s32 aCount)
	{
		return 1.0f / (2.0f * f32(aCount) + 1.0f);
	}

	bool locIsBackupOn(const MissionPost& aPost, s32 aLocationId)
	{
		// The target type must be checked along with the id, because myTargetId shares its union
		// with positions and unit ids, whose bytes could match a location id by chance.
		return aPost.myMission.myMissionType == locHelpBackupType && aPost.myMission.myTargetType == 0 && aPost.myMission.myTargetId == aLocationId;
	}

	bool locHasBackupOn(const std::vector<MissionPost>& someCandidates, s32 aLocationId)
	{
		return std::any_of(someCandidates.begin(), someCandidates.end(), [aLocationId](const MissionPost& aPost) { return locIsBackupOn(aPost, aLocationId); });
	}
}

// The common worth of helping at a location, before front line, opponent activity and responders
// are multiplied in. It grows with the share of locations the team does not own: with 2 own, 1
// neutral and 1 enemy location the share is 0.5, and a bonus of 3 makes the first factor 3 * 0.5 +
// 1 = 2.5.
f32 PL_CAI_MilitaryBrain::PrivHelpBase(const PL_CAI_Zone& aZone) const
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const size_t all = data.myOwnVictoryLocations.size() + data.myNeutralVictoryLocations.size() + data.myEnemyVictoryLocations.size();
	// With no locations at all the divisor becomes 1, so the share is 0 and not a division by
	// zero.
	const f32 share = f32(data.myNeutralVictoryLocations.size() + data.myEnemyVictoryLocations.size()) / f32(all > 0 ? all : 1);
	f32 base = (data.myNeutralVLMaxBonus * share + 1.0f) * data.myNeutralVLBaseValue * aZone.myWeight * AreaFactor(aZone.myPosition.x, aZone.myPosition.z);
	// A zero average leaves the base unscaled, as it could not be divided by. Otherwise a zone
	// without perimeter points gets a base of 0.
	if (data.myAverageAPsPerSecond != 0.0f)
		base *= f32(aZone.myPerimeterPoints.size()) / data.myAverageAPsPerSecond;
	return base;
}

// Appends to the list without clearing it. The filter is by team and not by player, so a post of
// one of this bot's own platoons passes too.
void PL_CAI_MilitaryBrain::CollectHelpRequests(std::vector<HelpRequest>& someRequests, s32 aKind) const
{
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	for (const PL_CAI_StatusPost* post : posts)
	{
		if (!post->myIsAreaMission || post->myTeam != myTeam)
			continue;
		// A kind other than the three below leaves the flag false, so nothing is collected for it.
		bool keepFlag = false;
		if (aKind == locAirEscortType)
			keepFlag = post->myAirSupportWanted;
		else if (aKind == locHealingType)
			keepFlag = post->myHealingWanted;
		else if (aKind == locHelpBackupType)
			keepFlag = post->myBackupWanted && post->myTargetType == 0;
		if (!keepFlag)
			continue;
		HelpRequest request;
		request.myTargetId = post->myTargetId;
		request.myRequestingPlayer = post->myPlayerId;
		request.myRequestingPlatoon = post->myPlatoonId;
		request.myRequestTime = post->myRequestTime;
		if (aKind == locHelpBackupType)
			request.myAskerMissionType = post->myMissionType;
		someRequests.push_back(request);
	}
}

// Appends one count per request, in request order. Callers read counts[i] for requests[i], which
// holds only if the count list was empty on entry.
void PL_CAI_MilitaryBrain::CountResponders(std::vector<s32>& someCounts, const std::vector<HelpRequest>& someRequests, s32 aMissionType) const
{
	const size_t first = someCounts.size();
	someCounts.resize(first + someRequests.size(), 0);
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	for (size_t i = 0; i < someRequests.size(); ++i)
	{
		for (const PL_CAI_StatusPost* post : posts)
		{
			// Responders are posts of non-area missions on the same location. This bot's own posts
			// are left out, so its own answers do not lower the worth of the call. Each matching
			// post counts, so two platoons of one teammate make two.
			if (post->myTargetType == 0 && !post->myIsAreaMission && post->myMissionType == aMissionType && post->myTeam == myTeam &&
				post->myPlayerId != myPlayerId && post->myTargetId == someRequests[i].myTargetId)
				++someCounts[first + i];
		}
	}
}

// Takes the first matching post in list order; this bot's own posts are not excluded here.
void PL_CAI_MilitaryBrain::FindTeamAreaPost(AreaPostRecord& aRecord, s32 aLocationId) const
{
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	for (const PL_CAI_StatusPost* post : posts)
	{
		if (post->myTargetType == 0 && post->myIsAreaMission && post->myTeam == myTeam && post->myTargetId == aLocationId)
		{
			aRecord = AreaPostRecord{ aLocationId, post->myPlayerId, post->myPlatoonId, post->myRequestTime };
			return;
		}
	}
	// The record is filled even without a match, with 1000 for player and platoon and a time ten
	// seconds ahead. A caller gets no other sign that nothing was found.
	aRecord = AreaPostRecord{ aLocationId, 1000, 1000, PrivNow() + 10.0f };
}

void PL_CAI_MilitaryBrain::GenerateHealingMissions(std::vector<MissionPost>& someCandidates)
{
	if (myCommanderData->myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_ONLY_REQUEST])
		return;
	std::vector<HelpRequest> requests;
	std::vector<s32> counts;
	CollectHelpRequests(requests, locHealingType);
	CountResponders(counts, requests, locHelpBackupType);
	for (size_t i = 0; i < requests.size(); ++i)
	{
		const PL_CAI_Zone* zone = myCommanderData->FindVictoryLocation(requests[i].myTargetId);
		if (!zone)
			continue;
		const f32 x = zone->myPosition.x;
		const f32 z = zone->myPosition.z;
		MissionPost post = PrivNewCandidate(locHealingType, 0);
		PL_CAI_Mission& mission = post.myMission;
		mission.myTargetId = zone->myId;
		// The factors must be set before the weight, which reads two of them from the mission.
		PrivSetFactors(mission, x, z, 2);
		// The weight scales with the enemy strength near the location. Where that is zero the
		// candidate is still added, with weight 0.
		mission.myOrderWeight = mission.myOpponentActivityFactor * mission.myFrontLineFactor * myCommanderData->EnemyGroupStrengthNear(locHelpNearStrengthRadius, x, z) *
			locResponderFactor(counts[i]);
		mission.myOrderPriority = 1.0f;
		mission.myDesperationFactor = 1.0f;
		mission.myRequestingPlayerId = requests[i].myRequestingPlayer;
		mission.myRequestingPlatoonId = requests[i].myRequestingPlatoon;
		mission.myRequestTime = requests[i].myRequestTime;
		someCandidates.push_back(post);
	}
}

// Tops the list up to aWantedCount in five steps, each weaker in its reason than the one before.
// The count covers the whole list, including what it held on entry. With 10 wanted, 6 present and
// 2 requests on known locations, step 1 makes 8, step 2 makes 10, and steps 3 to 5 are skipped.
void PL_CAI_MilitaryBrain::GenerateBackupMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, s32 aWantedCount)
{
	if (myCommanderData->myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_ONLY_REQUEST])
		return;
	const f32 now = PrivNow();
	// A negative count would turn into a huge size_t and keep the filling loops running. As 0 it
	// leaves just the first answer to the requests.
	const size_t wanted = size_t(std::max(aWantedCount, 0));
	// A backup on the location with the weight's last factor and the
	// requester fields.
	const auto append = [&](const PL_CAI_Zone& aZone, f32 aFactor, s32 aPlayer, s32 aPlatoon, f32 aTime) {
		MissionPost post = PrivNewCandidate(locHelpBackupType, 0);
		PL_CAI_Mission& mission = post.myMission;
		mission.myTargetId = aZone.myId;
		PrivSetFactors(mission, aZone.myPosition.x, aZone.myPosition.z, 2);
		mission.myOrderWeight = mission.myFrontLineFactor * PrivHelpBase(aZone) * mission.myOpponentActivityFactor * aFactor;
		// A backup carries a quarter of the location's importance; the anti-air and escort
		// missions carry all of it.
		mission.myOrderPriority = aZone.myOrderImportance * 0.25f;
		mission.myDesperationFactor = aDesperation;
		mission.myRequestingPlayerId = aPlayer;
		mission.myRequestingPlatoonId = aPlatoon;
		mission.myRequestTime = aTime;
		someCandidates.push_back(post);
	};
	const auto answerRequests = [&](bool aStopFlag) {
		std::vector<HelpRequest> requests;
		std::vector<s32> counts;
		CollectHelpRequests(requests, locHelpBackupType);
		CountResponders(counts, requests, locHelpBackupType);
		for (size_t i = 0; i < requests.size(); ++i)
		{
			// Only the second call stops at the wanted size. The first answers each request on a
			// known location, even if the list grows past it.
			if (aStopFlag && someCandidates.size() >= wanted)
				return;
			// An unanswered request gets 0.5, one with four responders 0.5 / 9 = 0.056. From five
			// responders on (0.5 / 11 = 0.045) it falls below the 0.05 of the filler steps.
			if (const PL_CAI_Zone* zone = myCommanderData->FindVictoryLocation(requests[i].myTargetId))
				append(*zone, locResponderFactor(counts[i]) * 0.5f, requests[i].myRequestingPlayer, requests[i].myRequestingPlatoon, requests[i].myRequestTime);
		}
	};
	// 1, 2: the requests, twice while the list is short.
	answerRequests(false);
	if (someCandidates.size() < wanted)
		answerRequests(true);
	// 3: backup for the area missions already listed.
	if (someCandidates.size() < wanted && !someCandidates.empty())
	{
		// The size is read anew each turn, so backups added here are visited as well; the type
		// check below passes over them.
		for (size_t i = 0; i < someCandidates.size() && someCandidates.size() < wanted; ++i)
		{
			// A copy, because append pushes into this same vector and may move its elements.
			const PL_CAI_Mission candidate = someCandidates[i].myMission;
			if (candidate.myMissionType < 2 || candidate.myMissionType > 4 || candidate.myTargetType != 0)
				continue;
			const PL_CAI_Zone* zone = myCommanderData->FindVictoryLocation(candidate.myTargetId);
			// At most one backup is added per location in this step. It has no requester, hence -1
			// for player and platoon.
			if (zone && !locHasBackupOn(someCandidates, zone->myId))
				append(*zone, 0.05f, -1, -1, now + 20.0f);
		}
	}
	// 4: every victory location without a backup.
	if (someCandidates.size() < wanted)
	{
		const PL_CAI_CommanderAI_Data& data = *myCommanderData;
		// The order decides who gets the remaining places: neutral locations first, then enemy
		// ones, own ones last.
		for (const std::vector<PL_CAI_Zone*>* list : { &data.myNeutralVictoryLocations, &data.myEnemyVictoryLocations, &data.myOwnVictoryLocations })
		{
			for (const PL_CAI_Zone* zone : *list)
			{
				// This leaves only the inner loop; the lists that follow stop at their first zone
				// in the same way.
				if (someCandidates.size() >= wanted)
					break;
				if (locHasBackupOn(someCandidates, zone->myId))
					continue;
				AreaPostRecord record;
				FindTeamAreaPost(record, zone->myId);
				append(*zone, 0.05f, record.myPlayerId, record.myPlatoonId, record.myRequestTime);
			}
		}
	}
	// 5: passes over the list until it holds as many as wanted.
	const auto isSource = [this](const MissionPost& aPost) {
		const s32 type = aPost.myMission.myMissionType;
		return ((type >= 2 && type <= 4) || type == locHelpBackupType) && aPost.myMission.myTargetType == 0;
	};
	if (someCandidates.size() < wanted && std::any_of(someCandidates.begin(), someCandidates.end(), isSource))
	{
		// Ends the loop when a whole pass adds nothing, which happens if no entry's location can
		// be found. Without it the loop would never finish.
		bool grewFlag = true;
		while (someCandidates.size() < wanted && grewFlag)
		{
			grewFlag = false;
			// Entries added during the pass are visited too, and repeated locations are allowed
			// here, so one entry with a known location is enough to fill the list.
			for (size_t i = 0; i < someCandidates.size() && someCandidates.size() < wanted; ++i)
			{
				const PL_CAI_Mission candidate = someCandidates[i].myMission;
				if (candidate.myTargetType != 0)
					continue;
				const PL_CAI_Zone* zone = myCommanderData->FindVictoryLocation(candidate.myTargetId);
				if (!zone)
					continue;
				append(*zone, 0.05f, candidate.myRequestingPlayerId, candidate.myRequestingPlatoonId,
					candidate.myMissionType == locHelpBackupType ? candidate.myRequestTime : candidate.myEstimatedArrivalTime);
				grewFlag = true;
			}
		}
	}
}

// Status post requests come first and order requests are appended behind them; both then go
// through the same weighting. The order type picks the orders, the mission type is what the
// candidates become.
void PL_CAI_MilitaryBrain::PrivGenerateSupportMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, s32 anOrderType, s32 aMissionType)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const f32 now = PrivNow();
	std::vector<HelpRequest> requests;
	CollectHelpRequests(requests, locAirEscortType);
	// Location id and order, borrowed from myStrategicMapOrders, which keeps ownership. The
	// pointers serve only within this call.
	std::vector<std::pair<s32, const PL_CAI_StrategicMap_Order*>> pairs;
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& orderPointer : myCommanderData->myStrategicMapOrders)
	{
		const PL_CAI_StrategicMap_Order& order = *orderPointer;
		if (order.myOrderType != anOrderType)
			continue;
		// An order names a position, not a location, so it is tied to the closest victory location
		// and dropped if there is none.
		const PL_CAI_Zone* zone = data.GetVictoryLocationClosestToPosition(order.myPosition[0], order.myPosition[1]);
		if (!zone)
			continue;
		pairs.emplace_back(zone->myId, &order);
		requests.push_back(HelpRequest{ zone->myId, -1, -1, now + locOrderRequestAge, 0, 0 });
	}
	// Counted only after the order requests are in, so that each request has its count at the same
	// index.
	std::vector<s32> counts;
	CountResponders(counts, requests, locAirEscortType);
	for (size_t i = 0; i < requests.size(); ++i)
	{
		const PL_CAI_Zone* zone = data.FindVictoryLocation(requests[i].myTargetId);
		if (!zone)
			continue;
		const f32 x = zone->myPosition.x;
		const f32 z = zone->myPosition.z;
		MissionPost post = PrivNewCandidate(aMissionType, 0);
		PL_CAI_Mission& mission = post.myMission;
		const PL_CAI_StrategicMap_Order* order = nullptr;
		// The scan does not stop at the first hit: the last order tied to the location applies,
		// also to a request that came from a status post.
		for (const auto& [id, candidate] : pairs)
		{
			if (id == requests[i].myTargetId)
				order = candidate;
		}
		f32 orderFactor = 1.0f;
		if (order)
		{
			orderFactor = order->myWantedRoleHelp == 1 ? 4.0f : 2.0f;
			mission.myOrderId = order->myOrderId;
			mission.mySupportPosition[0] = order->myPosition[0];
			mission.mySupportPosition[1] = order->myPosition[1];
			mission.mySupportReportValue = -1;
		}
		else
		{
			PrivFindPositionReport(zone->myId, mission.mySupportPosition[0], mission.mySupportPosition[1], mission.mySupportReportValue);
		}
		PrivSetFactors(mission, x, z, 3);
		f32 weight = orderFactor * mission.myFrontLineFactor * PrivHelpBase(*zone) * mission.myOpponentActivityFactor * locResponderFactor(counts[i]);
		if (aMissionType == locAntiAirType)
		{
			std::vector<PL_CAI_GameUnit*> enemies;
			data.GetCategory0EnemiesNear(enemies, x, z);
			// Starts at 0.1 so that a call with no enemy near keeps a small weight and is not
			// wiped out. Enemies of strength 2 and 3 give 5.1.
			f32 threat = 0.1f;
			for (const PL_CAI_GameUnit* enemy : enemies)
				threat += data.GetUnitStrength(*enemy);
			weight *= threat;
		}
		mission.myTargetId = zone->myId;
		mission.myOrderWeight = weight;
		mission.myOrderPriority = zone->myOrderImportance;
		mission.myDesperationFactor = aDesperation;
		mission.myRequestingPlayerId = requests[i].myRequestingPlayer;
		mission.myRequestingPlatoonId = requests[i].myRequestingPlatoon;
		mission.myRequestTime = requests[i].myRequestTime;
		someCandidates.push_back(post);
	}
}

void PL_CAI_MilitaryBrain::GenerateAntiAirMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation)
{
	PrivGenerateSupportMissions(someCandidates, aDesperation, locAntiAirOrder, locAntiAirType);
}

void PL_CAI_MilitaryBrain::GenerateAirEscortMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation)
{
	PrivGenerateSupportMissions(someCandidates, aDesperation, locAirEscortOrder, locAirEscortType);
}
