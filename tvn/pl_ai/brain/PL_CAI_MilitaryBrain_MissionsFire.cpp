// The fire-support missions (teammates' requests, the bot's own artillery
// targets, artillery orders) and the attacks on and backup for enemy
// groups.
#include "PL_CAI_MilitaryBrain.h"

#include "PLCO_Map.h"
#include "PLG_Unit.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_PostLists.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr s32 locAttackGroupType = 1;
	constexpr s32 locFireSupportType = 9;
	constexpr s32 locBackupType = 11;
	constexpr s32 locArtilleryOrder = 7;
	constexpr f32 locFireSupportRadius = 100.0f;
	constexpr f32 locNearStrengthRadius = 300.0f;
	// Groups below this mean speed count as slow for artillery; a speed of exactly 5 counts as
	// fast.
	constexpr f32 locSlowSpeed = 5.0f;
	constexpr f32 locBlindPointEnemyDistance = 50.0f;
	constexpr s32 locRoleSupport = 2;

	// The ground height at (x, z): the highest of the ground objects there,
	// the height field and the map's lowest height (0).
	f32 locGroundHeight(f32 anX, f32 aZ)
	{
		f32 height = 0.0f;
		const PLCO_Map* map = PLCO_Map::GetInstance();
		if (!map)
			return height;
		f32 objectY = 0.0f;
		if (map->GetObjectY(anX, aZ, objectY))
			height = std::max(height, objectY);
		// The deformed height grid is preferred to the original one whenever the map has it.
		const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
		if (grid)
			height = std::max(height, PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), anX, aZ));
		return height;
	}

	f32 locDistanceSquared(f32 anX0, f32 aZ0, f32 anX1, f32 aZ1)
	{
		return (anX0 - anX1) * (anX0 - anX1) + (aZ0 - aZ1) * (aZ0 - aZ1);
	}
}

// Common end of all three fire-support sources: it drops points outside the allowed zones and
// scores the rest. aWeight is the source's own multiplier, and anOrderId is -1 when no order
// stands behind the target.
void PL_CAI_MilitaryBrain::PrivAppendFireSupport(std::vector<MissionPost>& someCandidates, f32 anX, f32 aZ, f32 aWeight, s32 anOrderId) const
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const std::vector<PL_CAI_Simple_Zone>& zones = data.myParameters.myAllowedArtilleryZones;
	// The zones restrict fire in single player only, and an empty list means no restriction. A
	// point exactly on a zone's edge is allowed.
	if (data.GetSetup().mySinglePlayerFlag && !zones.empty())
	{
		const bool allowedFlag = std::any_of(zones.begin(), zones.end(), [&](const PL_CAI_Simple_Zone& aZone) {
			return locDistanceSquared(aZone.myX, aZone.myY, anX, aZ) <= aZone.myRadius * aZone.myRadius;
		});
		if (!allowedFlag)
			return;
	}
	MissionPost post = PrivNewCandidate(locFireSupportType, 3);
	PL_CAI_Mission& mission = post.myMission;
	mission.myTargetPosition[0] = anX;
	mission.myTargetPosition[1] = aZ;
	mission.myTargetRadius = locFireSupportRadius;
	PrivSetFactors(mission, anX, aZ, 2);
	// Reads the front line and activity factors that PrivSetFactors has just stored, so it must
	// come after that call. Where no enemy strength is found nearby the product is 0, yet the
	// mission is still added.
	mission.myOrderWeight = mission.myFrontLineFactor * mission.myOpponentActivityFactor * data.EnemyGroupStrengthNear(locNearStrengthRadius, anX, aZ) * aWeight;
	mission.myOrderPriority = 1.0f;
	mission.myDesperationFactor = 1.0f;
	mission.myOrderId = anOrderId;
	someCandidates.push_back(post);
}

// Appends three values for each request, with 0 in the middle for the height, so readers must step
// by three.
void PL_CAI_MilitaryBrain::CollectFireSupportRequests(std::vector<f32>& somePoints) const
{
	std::vector<PL_CAI_StatusPost*> posts;
	PrivCollectStatusPosts(posts);
	for (const PL_CAI_StatusPost* post : posts)
	{
		if (post->myIsAreaMission && post->myTeam == myTeam && post->myFireSupportWanted)
		{
			somePoints.push_back(post->myFireSupportPosition[0]);
			somePoints.push_back(0.0f);
			somePoints.push_back(post->myFireSupportPosition[1]);
		}
	}
}

// Fills two lists in step, two coordinates and one weight per target. Enemy groups near the
// teammates' victory locations are taken first, then the remaining groups, then enemy-held points
// where no enemy is in sight.
void PL_CAI_MilitaryBrain::SelectArtilleryTargets(std::vector<f32>& somePositions, std::vector<f32>& someWeights) const
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const PL_CAI_MilitaryBrain_Parameters& parameters = data.myParameters;
	const f32 now = PrivNow();
	std::vector<PL_CAI_EnemyGroup*> candidates;
	candidates.reserve(std::max<size_t>(data.myEnemyGroups.size(), 1));
	// A group qualifies with a hover unit in forest, however long ago it was seen, or when it was
	// seen recently and is not made up wholly of path type 3.
	for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : data.myEnemyGroups)
	{
		// The match's ground map with its forest bit (none: no forest).
		if (group->GroupHasHoverUnitInForest(PLG_Unit::ourForestMap) || (group->GroupSeenRecently(now) && !group->GroupIsAllPathType3()))
			candidates.push_back(group.get());
	}
	const auto target = [&](f32 anX, f32 aZ, f32 aWeight) {
		somePositions.push_back(anX);
		somePositions.push_back(aZ);
		someWeights.push_back(aWeight);
	};
	std::vector<s32> teammateTargets;
	CollectTeammateVictoryLocationTargets(teammateTargets);
	const f32 barrage = parameters.myArtilleryBarrageAreaRadius;
	for (s32 id : teammateTargets)
	{
		const PL_CAI_Zone* zone = data.FindVictoryLocation(id);
		if (!zone)
			continue;
		// Walking backwards allows a used group to be overwritten by the last one and popped: the
		// group moved into slot i was already checked for this location. Removal keeps a group
		// from being targeted again for another location or in the loop below.
		for (size_t i = candidates.size(); i-- > 0;)
		{
			const PL_CAI_EnemyGroup::Centre centre = candidates[i]->GroupCentre();
			if (locDistanceSquared(centre.myX, centre.myZ, zone->myPosition.x, zone->myPosition.z) >= barrage * barrage)
				continue;
			// Slow and fast targets each have their own switch. A group whose speed class is
			// switched off stays in the list, and the later loop turns it down by the same
			// switches.
			const bool slowFlag = candidates[i]->GroupMeanSpeed() < locSlowSpeed;
			if (slowFlag ? !parameters.myArtilleryTargetSlowTargets : !parameters.myArtilleryTargetFastTargets)
				continue;
			// Groups close to a teammate's location weigh more than the same groups elsewhere: 1.5
			// against 1.0 when slow, 0.8 against 0.5 when fast.
			target(centre.myX, centre.myZ, slowFlag ? 1.5f : 0.8f);
			candidates[i] = candidates.back();
			candidates.pop_back();
		}
	}
	for (size_t i = candidates.size(); i-- > 0;)
	{
		const PL_CAI_EnemyGroup::Centre centre = candidates[i]->GroupCentre();
		if (candidates[i]->GroupMeanSpeed() < locSlowSpeed)
		{
			if (parameters.myArtilleryTargetSlowTargets)
				target(centre.myX, centre.myZ, 1.0f);
		}
		else if (parameters.myArtilleryTargetFastTargets)
			target(centre.myX, centre.myZ, 0.5f);
	}
	if (!parameters.myArtilleryTargetBlindEnemyPerimiterPoints)
		return;
	for (const PL_CAI_Zone* zone : data.myNeutralVictoryLocations)
	{
		const PL_CAI_PerimeterPoint* held = nullptr;
		for (const PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
		{
			// A later match replaces an earlier one, so each neutral location offers at most one
			// point, the last that an enemy team owns.
			if (point.myOwnerTeam != 0 && point.myOwnerTeam != myTeam)
				held = &point;
		}
		if (!held)
			continue;
		const f32 x = held->myPosition.x;
		const f32 z = held->myPosition.z;
		// A visible enemy within 50 of the point rules it out, leaving this pass to points whose
		// holders are not seen.
		const bool seenFlag = std::any_of(data.myVisibleEnemies.begin(), data.myVisibleEnemies.end(), [&](const PL_CAI_GameUnit* anEnemy) {
			return locDistanceSquared(PL_CAI_UnitView::X(*anEnemy), PL_CAI_UnitView::Z(*anEnemy), x, z) < locBlindPointEnemyDistance * locBlindPointEnemyDistance;
		});
		if (!seenFlag)
			target(x, z, 1.0f);
	}
}

// The two switches work independently: GENERATE_ONLY_REQUEST silences the requests and own
// targets, while artillery orders depend on GENERATE_REQUEST alone.
void PL_CAI_MilitaryBrain::GenerateFireSupportMissions(std::vector<MissionPost>& someCandidates)
{
	const bool* on = myCommanderData->myMissionSwitches;
	if (!on[PL_CAI_CommanderAI_Data::GENERATE_ONLY_REQUEST])
	{
		std::vector<f32> points;
		CollectFireSupportRequests(points);
		// Steps over the triples of CollectFireSupportRequests, taking x and z and skipping the
		// height between them.
		for (size_t i = 0; i + 2 < points.size(); i += 3)
			PrivAppendFireSupport(someCandidates, points[i], points[i + 2], 1.0f, -1);
		std::vector<f32> positions;
		std::vector<f32> weights;
		SelectArtilleryTargets(positions, weights);
		for (size_t i = 0; i < weights.size(); ++i)
			PrivAppendFireSupport(someCandidates, positions[2 * i], positions[2 * i + 1], weights[i], -1);
	}
	if (on[PL_CAI_CommanderAI_Data::GENERATE_REQUEST])
	{
		for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& orderPointer : myCommanderData->myStrategicMapOrders)
		{
			const PL_CAI_StrategicMap_Order& order = *orderPointer;
			if (order.myOrderType == locArtilleryOrder)
				PrivAppendFireSupport(someCandidates, order.myPosition[0], order.myPosition[1], 1.0f, order.myOrderId);
		}
	}
}

// Builds one mission per enemy group, as an attack or, with aBackupFlag, as backup at 0.8 of the
// weight. Strength is measured against the strongest group in someGroups, so a group's weight
// depends on which others are passed along with it.
void PL_CAI_MilitaryBrain::GenerateEnemyGroupMissions(std::vector<MissionPost>& someCandidates, const std::vector<PL_CAI_EnemyGroup*>& someGroups,
	bool aBackupFlag)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const s32 role = data.GetAIRoleType();
	f32 strongest = 0.0f;
	for (PL_CAI_EnemyGroup* group : someGroups)
		strongest = std::max(strongest, group->GroupStrength());
	f32 willingness = data.myEnemyGroupAttackWillingness;
	// Unless the balance is at least 0.75, willingness is cut by the strength cap: a cap of 1
	// divides it by 11.
	if (data.myBalanceFactor < 0.75f)
		willingness /= data.myParameters.myStrengthFactorCap * 10.0f + 1.0f;
	const size_t own = data.myOwnVictoryLocations.size();
	// Own share of the held locations, counted by location and not by perimeter point. The floor
	// of 0.1 keeps the weights from vanishing when no location is owned.
	f32 ownShare = f32(own) / f32(std::max<size_t>(own + data.myEnemyVictoryLocations.size(), 1));
	ownShare = std::max(ownShare, 0.1f);
	const f32 mapWidth = data.myInfluenceCellSizeX * f32(data.myInfluenceMapResolution);
	const f32 mapDepth = data.myInfluenceCellSizeZ * f32(data.myInfluenceMapResolution);
	// The added 1 keeps the divisor above zero when the influence map has no size.
	const f32 diagonal = std::sqrt(mapWidth * mapWidth + mapDepth * mapDepth) + 1.0f;
	const f32 apFactor = data.myAverageAPsPerSecond > 0.0f ? 20000.0f / data.myAverageAPsPerSecond : 20000.0f;
	for (PL_CAI_EnemyGroup* group : someGroups)
	{
		// Support takes only groups containing path type 3, and from those lists only units whose
		// type has meta category 0.
		if (role == locRoleSupport && !group->GroupHasPathType3())
			continue;
		MissionPost post = PrivNewCandidate(aBackupFlag ? locBackupType : locAttackGroupType, 4);
		PL_CAI_Mission& mission = post.myMission;
		const f32 k = aBackupFlag ? 0.8f : 1.0f;
		s32 count = 0;
		for (const PL_CAI_GameUnit* unit : group->GetUnits())
		{
			if (role == locRoleSupport)
			{
				const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
				if (!type || type->myMetaCategory != 0)
					continue;
			}
			// The target array is fixed in size, so the remaining units are logged and dropped.
			// Strength and circle still come from the whole group.
			if (count == PL_CAI_Mission::MAX_TARGET_UNITS)
			{
				QC_ERROR("PL_CAI_MilitaryBrain::GenerateEnemyGroupMissions(): enemy group %d lists more units than a mission holds, the first %d taken",
					group->GetId(), s32(PL_CAI_Mission::MAX_TARGET_UNITS));
				break;
			}
			mission.myTargetUnitIds[count++] = s16(PL_CAI_UnitView::Id(*unit));
		}
		mission.myTargetUnitCount = count;
		const PL_CAI_EnemyGroup::Circle circle = group->GroupCircle();
		const f32 x = circle.myX;
		const f32 z = circle.myZ;
		const f32 h = locGroundHeight(x, z);
		const f32 area = AreaFactorWithin(x, z, circle.myRadius);
		const PL_CAI_Zone* nearest = nullptr;
		f32 distance = 1.0e9f;
		// Finds the nearest location in three dimensions, which is why the ground height is
		// needed. On equal distances the earlier list wins, neutral before own before enemy.
		for (const std::vector<PL_CAI_Zone*>* list : { &data.myNeutralVictoryLocations, &data.myOwnVictoryLocations, &data.myEnemyVictoryLocations })
		{
			for (const PL_CAI_Zone* zone : *list)
			{
				const f32 dx = zone->myPosition.x - x;
				const f32 dy = zone->myPosition.y - h;
				const f32 dz = zone->myPosition.z - z;
				const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
				if (d < distance)
				{
					distance = d;
					nearest = zone;
				}
			}
		}
		// Groups without any strength stand alike: the strength term is 0.
		const f32 strengthTerm = strongest > 0.0f ? group->GroupStrength() / strongest : 0.0f;
		// Strength counts for a group and distance from the nearest location against it, both
		// relative. Strength term 0.5 at distance 800 with a diagonal of 1000 gives -0.3, so the
		// order weight can turn negative.
		const f32 diff = strengthTerm - distance / diagonal;
		const f32 activity = OpponentActivity(x, z);
		mission.myOrderWeight = diff * area * k * ownShare * willingness * apFactor * (data.myEnemyGroupAttackWillingness * activity) * FrontLineFactor(3, x, z);
		mission.myOrderPriority = nearest ? nearest->myOrderImportance : 0.0f;
		mission.myDesperationFactor = 1.0f;
		mission.myAreaFactor = area;
		// The stored factor uses form 4, which rises with distance from the front line, while the
		// order weight above uses form 3, which looks at the enemy distance only.
		mission.myFrontLineFactor = FrontLineFactor(4, x, z);
		mission.myWeight = 1.0f;
		mission.myTerrainFactor = diff;
		mission.myOpponentActivityFactor = activity;
		for (s32 kind = 0; kind < 3; ++kind)
			mission.myTargetStrengthAgainst[kind] = group->GroupStrengthAgainst(kind);
		someCandidates.push_back(post);
	}
}

// Gathers the unit ids that teammates' area missions attack. Target type 4 is the one
// GenerateEnemyGroupMissions gives its missions, and in such a status myTargetX carries a unit id
// instead of a coordinate.
void PL_CAI_MilitaryBrain::CollectTeamAttackTargets(std::vector<s32>& someIds) const
{
	const PL_CAI_PostLists* lists = GetSharedPosts();
	const PL_CAI_PostList* list = lists ? lists->FindList(MissionPost::KEY_STATUS) : nullptr;
	if (!list)
		return;
	for (const MissionPost& post : list->myPosts)
	{
		if (post.myStatus.myIsAreaMission && post.myStatus.myTargetType == 4 && post.myStatus.myTeam == myTeam)
			someIds.push_back(s32(post.myStatus.myTargetX));
	}
}

void PL_CAI_MilitaryBrain::GenerateEnemyGroupBackupMissions(std::vector<MissionPost>& someCandidates)
{
	std::vector<s32> ids;
	CollectTeamAttackTargets(ids);
	std::vector<PL_CAI_EnemyGroup*> groups;
	for (s32 id : ids)
	{
		// The range check must come before the narrowing to u16, which would turn -1 into 65535.
		if (id < 0 || id >= 512)
			continue;
		if (PL_CAI_EnemyGroup* group = myCommanderData->FindEnemyGroupOfUnit(u16(id)))
			groups.push_back(group);
	}
	if (!groups.empty())
		GenerateEnemyGroupMissions(someCandidates, groups, true);
}
