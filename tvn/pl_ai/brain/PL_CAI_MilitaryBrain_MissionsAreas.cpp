// The mission generators of the victory locations (capture, break, defend),
// the teammates' hold orders, the scripted hold zone or line and the
// fallback of the support and air roles; and the position factors every
// generator stores.
#include "PL_CAI_MilitaryBrain.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_OpponentActivityMap.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_Zone.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Mission types passed to PrivNewCandidate. They are numbered apart from the order types
	// tested in locIsHoldOrder, so 2 and 4 mean different things in the two places.
	constexpr s32 locCaptureType = 2;
	constexpr s32 locBreakType = 3;
	constexpr s32 locDefendType = 4;
	constexpr s32 locHoldType = 13;
	constexpr s32 locAreaHoldZoneType = 14;
	constexpr s32 locAreaHoldLineType = 15;
	// Victory-location missions expect the platoon this late until one
	// estimates it.
	constexpr f32 locUnknownArrival = 2000.0f;
	// A hold order this near a perimeter point (beyond its radius) holds
	// the point's victory location.
	constexpr f32 locFallbackValue = 0.00001f;
	constexpr f32 locFallbackFactor = 0.1f;
	constexpr f32 locFallbackRadius = 200.0f;
	constexpr s32 locRoleSupport = 2;
	constexpr s32 locRoleAir = 3;

	// The one test for order types that count as holding. GenerateVictoryLocationMissions uses it
	// to leave locations out and the two hold generators use it to pick their orders, so a type
	// added here changes all three together.
	bool locIsHoldOrder(s32 anOrderType)
	{
		return anOrderType == 2 || anOrderType == 4 || anOrderType == 5 || anOrderType == 9;
	}

	// Counts perimeter points owned by aTeam, or by its opponents when anOwnFlag is false. A point
	// with owner 0 counts for neither: owners 1, 2 and 0 seen from team 1 give one own and one
	// enemy point out of three.
	s32 locTeamPoints(const PL_CAI_Zone& aZone, s32 aTeam, bool anOwnFlag)
	{
		s32 count = 0;
		for (const PL_CAI_PerimeterPoint& point : aZone.myPerimeterPoints)
		{
			if (anOwnFlag ? point.myOwnerTeam == aTeam : (point.myOwnerTeam != 0 && point.myOwnerTeam != aTeam))
				++count;
		}
		return count;
	}

	// Adds up perimeter points whoever owns them; the list a location stands in decides which side
	// its points are credited to.
	s32 locPointSum(const std::vector<PL_CAI_Zone*>& someZones)
	{
		s32 sum = 0;
		for (const PL_CAI_Zone* zone : someZones)
			sum += s32(zone->myPerimeterPoints.size());
		return sum;
	}

	// The zone of the list nearest (x, z) on the ground plane; the first of
	// equal distances; null for none.
	const PL_CAI_Zone* locClosest(const std::vector<PL_CAI_Zone*>& someZones, f32 anX, f32 aZ)
	{
		const PL_CAI_Zone* best = nullptr;
		f32 bestDistance = 0.0f;
		for (const PL_CAI_Zone* zone : someZones)
		{
			const f32 dx = zone->myPosition.x - anX;
			const f32 dz = zone->myPosition.z - aZ;
			// Squared distances sort the same way as real ones, so no square root is needed for
			// the comparison.
			const f32 distance = dx * dx + dz * dz;
			if (!best || distance < bestDistance)
			{
				best = zone;
				bestDistance = distance;
			}
		}
		return best;
	}
}

// Scales a place by how little of it is known: 1 at no awareness, 0 where awareness equals the
// base, negative beyond it. With base 100, awareness 25 gives 0.75 and 150 gives -0.5. The result
// is not clamped, and it multiplies straight into the order weights. Without a scout map awareness
// is 0 and the factor is 1.
f32 PL_CAI_MilitaryBrain::AreaFactorWithin(f32 anX, f32 aZ, f32 aRadius) const
{
	const f32 base = myCommanderData->myAwarnessModifierBase;
	// Without a base the factor says nothing: every place counts alike.
	if (base == 0.0f)
		return 1.0f;
	const f32 awareness = myCommanderData->myScoutMap ? myCommanderData->myScoutMap->GetAverage(anX, aZ, aRadius) : 0.0f;
	return (base - awareness) / base;
}

f32 PL_CAI_MilitaryBrain::AreaFactor(f32 anX, f32 aZ) const
{
	return AreaFactorWithin(anX, aZ, myCommanderData->myAwarnessModifierRadius);
}

// Maps activity to a multiplier that is neutral at 1: activity 0, or no map at all, gives 200 *
// 0.005 = 1, and activity 200 gives 2.
f32 PL_CAI_MilitaryBrain::OpponentActivity(f32 anX, f32 aZ) const
{
	const f32 activity = myCommanderData->myOpponentActivityMap ? myCommanderData->myOpponentActivityMap->GetActivityAt(anX, aZ) : 0.0f;
	return (activity + 200.0f) * 0.005f;
}

// Without an activity map the enemy counts as very far away, so FrontLineFactor becomes small but
// not zero: form 3 gives 1 / (0.02 * 65535 + 1), about 0.00076.
f32 PL_CAI_MilitaryBrain::EnemyDistance(f32 anX, f32 aZ) const
{
	return myCommanderData->myOpponentActivityMap ? f32(myCommanderData->myOpponentActivityMap->GetDistanceAt(anX, aZ)) : 65535.0f;
}

f32 PL_CAI_MilitaryBrain::FrontLineDistance(f32 anX, f32 aZ) const
{
	return f32(myCommanderData->GetInfluenceAt(anX, aZ));
}

// Turns the distances to the enemy and the front line into a multiplier, with aForm choosing the
// formula. At enemy distance 100 and front line distance 50 the terms are 3 and 2, so form 1 gives
// 1/3, form 2 gives 1/6, form 3 gives 1/3 and the default gives 2/3. The added 1 keeps the
// divisors at 1 or more for distances of zero and up.
f32 PL_CAI_MilitaryBrain::FrontLineFactor(s32 aForm, f32 anX, f32 aZ) const
{
	const f32 enemy = 0.02f * EnemyDistance(anX, aZ) + 1.0f;
	switch (aForm)
	{
	case 1:
		// The floor of 2 makes every place within 50 of the enemy count alike at 0.5; without it a
		// location right beside the enemy would score up to twice as much.
		return 1.0f / std::max(enemy, 2.0f);
	case 2:
		return 1.0f / enemy * (1.0f / (0.02f * FrontLineDistance(anX, aZ) + 1.0f));
	case 3:
		return 1.0f / enemy;
	default:
		return (0.02f * FrontLineDistance(anX, aZ) + 1.0f) / enemy;
	}
}

// Overwrites all five factors, so a caller that wants a different value for one must assign it
// after this call, as the victory locations do with their area factor. Order weight, priority and
// desperation stay untouched.
void PL_CAI_MilitaryBrain::PrivSetFactors(PL_CAI_Mission& aMission, f32 anX, f32 aZ, s32 aForm) const
{
	aMission.myAreaFactor = AreaFactor(anX, aZ);
	aMission.myFrontLineFactor = FrontLineFactor(aForm, anX, aZ);
	aMission.myWeight = 1.0f;
	aMission.myTerrainFactor = 1.0f;
	aMission.myOpponentActivityFactor = OpponentActivity(anX, aZ);
}

// Offers capture missions for neutral, break missions for enemy and defend missions for own
// locations. It also hands back the highest weight and priority among the captures and breaks, the
// scale on which the hold generators place their orders.
void PL_CAI_MilitaryBrain::GenerateVictoryLocationMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, f32& aMaxWeight,
	f32& aMaxPriority)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const f32 now = PrivNow();
	const s32 ownCount = s32(data.myOwnVictoryLocations.size());
	const s32 neutralCount = s32(data.myNeutralVictoryLocations.size());
	const s32 enemyCount = s32(data.myEnemyVictoryLocations.size());
	// Total number of locations, used below as a divisor, hence 1 when there are none.
	const f32 n = ownCount + neutralCount + enemyCount > 0 ? f32(ownCount + neutralCount + enemyCount) : 1.0f;
	const s32 ownPoints = locPointSum(data.myOwnVictoryLocations);
	const s32 enemyPoints = locPointSum(data.myEnemyVictoryLocations);
	// Share of the perimeter points lying at own locations, with neutral locations left out. Own 6
	// and enemy 6 give 0.5. No points at all give 0 / 1, which the floor lifts to 0.1, so that
	// losing every location does not alone bring dominance to zero.
	f32 share = f32(ownPoints) / f32(std::max(ownPoints + enemyPoints, 1));
	share = std::max(share, 0.1f);
	f32 balance = data.myBalanceFactor;
	// Values near even are snapped to 0.5 so that small swings do not shift the weights between
	// attacking and defending. A balance of 0.65 and a share of 0.55 both become 0.5 and give
	// dominance 0.5; the band limits themselves are not snapped.
	if (balance > 0.4f && balance < 0.7f)
		balance = 0.5f;
	if (share > 0.4f && share < 0.6f)
		share = 0.5f;
	// Geometric mean of the two measures. Captures and breaks are multiplied by 1 - dominance and
	// defends by dominance, so a side that is ahead leans towards keeping what it has.
	const f32 dominance = std::sqrt(share * balance);

	// Locations that get no candidate here because a teammate already targets them or a hold order
	// claims them. A location may be entered twice, which does no harm to the lookup.
	std::vector<const PL_CAI_Zone*> excluded;
	std::vector<s32> teammateTargets;
	CollectTeammateVictoryLocationTargets(teammateTargets);
	for (s32 id : teammateTargets)
	{
		if (const PL_CAI_Zone* zone = data.FindVictoryLocation(id))
			excluded.push_back(zone);
	}
	// Scripted zone and line orders count here as well, unlike in GenerateHoldAreaMissions,
	// because only the order type is tested.
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& orderPointer : myCommanderData->myStrategicMapOrders)
	{
		const PL_CAI_StrategicMap_Order& order = *orderPointer;
		if (locIsHoldOrder(order.myOrderType))
		{
			if (const PL_CAI_Zone* zone = data.GetVictoryLocationClosestToPosition(order.myPosition[0], order.myPosition[1]))
				excluded.push_back(zone);
		}
	}
	// Cleared before the early return so that the caller never keeps old maxima; with both at 0
	// the hold generators fall back to a weight and priority of 1.
	aMaxWeight = 0.0f;
	aMaxPriority = 0.0f;
	if (data.myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_ONLY_REQUEST])
		return;
	// Compares addresses, so the lookups that filled the list must return the very zone objects
	// that the three location lists hold.
	const auto isExcluded = [&](const PL_CAI_Zone* aZone) { return std::find(excluded.begin(), excluded.end(), aZone) != excluded.end(); };
	const auto append = [&](const PL_CAI_Zone& aZone, s32 aType, f32 aWeight, f32 anAreaFactor) {
		MissionPost post = PrivNewCandidate(aType, 0);
		PL_CAI_Mission& mission = post.myMission;
		mission.myTargetId = aZone.myId;
		mission.myOrderWeight = aWeight;
		mission.myOrderPriority = aZone.myOrderImportance;
		PrivSetFactors(mission, aZone.myPosition.x, aZone.myPosition.z, 1);
		// Has to follow PrivSetFactors, which stored the plain area factor. Defend missions pass
		// one already multiplied by dominance, and it would be lost in the other order.
		mission.myAreaFactor = anAreaFactor;
		mission.myRequestTime = now + locUnknownArrival;
		mission.myEstimatedArrivalTime = now + locUnknownArrival;
		mission.myIsObjective = aZone.myIsObjectiveFlag;
		mission.myObjectiveName = aZone.myIsObjectiveFlag ? aZone.myObjectiveName : 0;
		// Objectives keep full desperation whatever the caller passes in.
		mission.myDesperationFactor = aZone.myIsObjectiveFlag ? 1.0f : aDesperation;
		someCandidates.push_back(post);
		// Defend missions stay out of the maxima, so hold orders are scaled against attacks only.
		// When just own locations produce candidates, both maxima remain 0.
		if (aType != locDefendType)
		{
			aMaxWeight = std::max(aMaxWeight, aWeight);
			aMaxPriority = std::max(aMaxPriority, mission.myOrderPriority);
		}
	};
	for (const PL_CAI_Zone* zone : data.myNeutralVictoryLocations)
	{
		if (isExcluded(zone))
			continue;
		const f32 x = zone->myPosition.x;
		const f32 z = zone->myPosition.z;
		// A location without perimeter points has no share of either side.
		const s32 points = s32(zone->myPerimeterPoints.size());
		// Enemy-held points divide the weight by 1 to 3 and own points multiply it by 1 to 2. With
		// 4 points, 2 enemy and 1 own, the terms are 2 and 1.25, which leaves 0.625 of the weight.
		const f32 enemyTerm = points > 0 ? f32(locTeamPoints(*zone, myTeam, false)) / f32(points) * 2.0f + 1.0f : 1.0f;
		const f32 ownTerm = points > 0 ? f32(locTeamPoints(*zone, myTeam, true)) / f32(points) + 1.0f : 1.0f;
		const f32 area = AreaFactor(x, z);
		// The bonus grows with the share of locations that are neutral: a maximum bonus of 1 with
		// 3 neutral out of 6 gives a multiplier of 1.5. The break and defend weights use the same
		// scheme with their own counts and settings.
		const f32 base = (data.myNeutralVLMaxBonus * f32(neutralCount) / n + 1.0f) * data.myNeutralVLBaseValue * (1.0f - dominance) * zone->myWeight * area;
		append(*zone, locCaptureType, OpponentActivity(x, z) / enemyTerm * base * FrontLineFactor(1, x, z) * ownTerm, area);
	}
	for (const PL_CAI_Zone* zone : data.myEnemyVictoryLocations)
	{
		if (isExcluded(zone))
			continue;
		const f32 x = zone->myPosition.x;
		const f32 z = zone->myPosition.z;
		const f32 area = AreaFactor(x, z);
		const f32 base = (data.myEnemyVLMaxBonus * f32(enemyCount) / n + 1.0f) * data.myEnemyVLBaseValue * (1.0f - dominance) * zone->myWeight * area;
		append(*zone, locBreakType, OpponentActivity(x, z) * base * FrontLineFactor(1, x, z), area);
	}
	for (const PL_CAI_Zone* zone : data.myOwnVictoryLocations)
	{
		if (isExcluded(zone))
			continue;
		const f32 x = zone->myPosition.x;
		const f32 z = zone->myPosition.z;
		// The weakest perimeter point decides how well the location is held. Points with 4 of 4
		// and 2 of 4 friendly fortifications give 0.5, while a location without points stays at 1.
		// A point listing no fortifications is divided by 1.
		f32 held = 1.0f;
		for (const PL_CAI_PerimeterPoint& point : zone->myPerimeterPoints)
			held = std::min(held, f32(data.CountFriendlyFortifications(point)) / f32(std::max(s32(point.myFortificationIds.size()), 1)));
		const f32 area = AreaFactor(x, z) * dominance;
		// The better a location is held, the less it needs defending, but the floor of 0.3 keeps a
		// fully fortified one in play.
		const f32 base = (data.myVLMaxBonus * f32(ownCount) / n + 1.0f) * data.myVLBaseValue * zone->myWeight * std::max(1.0f - held, 0.3f) * area;
		append(*zone, locDefendType, OpponentActivity(x, z) * base * FrontLineFactor(1, x, z), area);
	}
}

// Sorts the hold orders into those at a victory location and those at a bare position, then builds
// one mission for each entry. Scripted zone and line orders are passed over here because
// GenerateScriptedHoldMission takes them.
void PL_CAI_MilitaryBrain::GenerateHoldAreaMissions(std::vector<MissionPost>& someCandidates, f32 aDesperation, f32 aMaxWeight, f32 aMaxPriority)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	if (!data.myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_REQUEST])
		return;
	std::vector<std::pair<const PL_CAI_Zone*, s32>> zones;
	std::vector<const PL_CAI_StrategicMap_Order*> positions;
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& orderPointer : myCommanderData->myStrategicMapOrders)
	{
		const PL_CAI_StrategicMap_Order& order = *orderPointer;
		if (order.mySpOrderType == PL_CAI_StrategicMap_Order::SP_HOLD_ZONE || order.mySpOrderType == PL_CAI_StrategicMap_Order::SP_HOLD_LINE || !locIsHoldOrder(order.myOrderType))
			continue;
		const PL_CAI_Zone* zone = data.GetVictorylocationIfCloseToPosition(order.myPosition[0], order.myPosition[1]);
		// Orders that resolve to the same location are merged and the first one's id is kept; bare
		// positions are not merged, so each of those orders gives its own mission.
		if (!zone)
			positions.push_back(&order);
		else if (std::find_if(zones.begin(), zones.end(), [zone](const auto& anEntry) { return anEntry.first == zone; }) == zones.end())
			zones.emplace_back(zone, order.myOrderId);
	}
	// Twice the best attack puts an ordered hold above it: a maximum of 3.2 gives 6.4. A maximum
	// of 0 or below gives 1, so the order still carries a positive weight.
	const f32 weight2 = aMaxWeight * 2.0f > 0.0f ? aMaxWeight * 2.0f : 1.0f;
	const f32 priority2 = aMaxPriority * 2.0f > 0.0f ? aMaxPriority * 2.0f : 1.0f;
	for (const auto& [zone, orderId] : zones)
	{
		MissionPost post = PrivNewCandidate(locHoldType, 0);
		PL_CAI_Mission& mission = post.myMission;
		mission.myTargetId = zone->myId;
		mission.myOrderWeight = weight2;
		mission.myOrderPriority = priority2;
		mission.mySubMissionType = locHoldType;
		mission.myOrderId = orderId;
		mission.myIsObjective = zone->myIsObjectiveFlag;
		mission.myObjectiveName = zone->myIsObjectiveFlag ? zone->myObjectiveName : 0;
		mission.myDesperationFactor = zone->myIsObjectiveFlag ? 1.0f : aDesperation;
		PrivSetFactors(mission, zone->myPosition.x, zone->myPosition.z, 1);
		someCandidates.push_back(post);
	}
	// Position holds rank between the best attack and the holds at victory locations, which use a
	// factor of 2.
	const f32 weight3 = aMaxWeight * 1.5f > 0.0f ? aMaxWeight * 1.5f : 1.0f;
	const f32 priority3 = aMaxPriority * 1.5f > 0.0f ? aMaxPriority * 1.5f : 1.0f;
	for (const PL_CAI_StrategicMap_Order* order : positions)
	{
		// Target type 3 goes with a position and radius, where the location holds above use type 0
		// with a location id.
		MissionPost post = PrivNewCandidate(locHoldType, 3);
		PL_CAI_Mission& mission = post.myMission;
		mission.myTargetPosition[0] = order->myPosition[0];
		mission.myTargetPosition[1] = order->myPosition[1];
		mission.myTargetRadius = order->myHoldAreaRadius;
		mission.myOrderWeight = weight3;
		mission.myOrderPriority = priority3;
		mission.myDesperationFactor = aDesperation;
		mission.mySubMissionType = locHoldType;
		mission.myOrderId = order->myOrderId;
		PrivSetFactors(mission, order->myPosition[0], order->myPosition[1], 1);
		someCandidates.push_back(post);
	}
}

// Gives at most one mission, built from a scripted zone or line order. The factors need a single
// place to be read at, so the first usable point is searched for among the kill zones, then the
// stripe points or the move zone.
void PL_CAI_MilitaryBrain::GenerateScriptedHoldMission(std::vector<MissionPost>& someCandidates, f32 aDesperation, f32 aMaxWeight, f32 aMaxPriority)
{
	if (!myCommanderData->myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_REQUEST])
		return;
	const PL_CAI_StrategicMap_Order* order = nullptr;
	// There is no break, so the last matching order in the list wins.
	for (const std::unique_ptr<PL_CAI_StrategicMap_Order>& candidatePointer : myCommanderData->myStrategicMapOrders)
	{
		const PL_CAI_StrategicMap_Order& candidate = *candidatePointer;
		if (locIsHoldOrder(candidate.myOrderType) && (candidate.mySpOrderType == PL_CAI_StrategicMap_Order::SP_HOLD_ZONE || candidate.mySpOrderType == PL_CAI_StrategicMap_Order::SP_HOLD_LINE))
			order = &candidate;
	}
	if (!order)
		return;
	const bool lineFlag = order->mySpOrderType == PL_CAI_StrategicMap_Order::SP_HOLD_LINE;
	MissionPost post = PrivNewCandidate(lineFlag ? locAreaHoldLineType : locAreaHoldZoneType, 7);
	PL_CAI_Mission& mission = post.myMission;
	// The mission holds its points in fixed arrays, so the copy is cut at MAX_POINTS and the
	// surplus is logged; the stripe points are treated the same way.
	const s32 killZones = std::min(s32(order->myKillZones.size()), s32(PL_CAI_Mission::MAX_POINTS));
	if (killZones < s32(order->myKillZones.size()))
		QC_ERROR("PL_CAI_MilitaryBrain::GenerateScriptedHoldMission(): order %d has %u kill zones, the mission takes the first %d", order->myOrderId,
			u32(order->myKillZones.size()), killZones);
	for (s32 i = 0; i < killZones; ++i)
	{
		mission.myKillZoneCentres[i][0] = order->myKillZones[size_t(i)].myX;
		mission.myKillZoneCentres[i][1] = order->myKillZones[size_t(i)].myY;
		mission.myKillZoneRadii[i] = order->myKillZones[size_t(i)].myRadius;
	}
	mission.myKillZoneCount = killZones;
	bool hasReferenceFlag = killZones > 0;
	f32 x = killZones > 0 ? mission.myKillZoneCentres[0][0] : 0.0f;
	f32 z = killZones > 0 ? mission.myKillZoneCentres[0][1] : 0.0f;
	if (lineFlag)
	{
		const s32 stripes = std::min(s32(order->myMoveStripes.size()), s32(PL_CAI_Mission::MAX_POINTS));
		if (stripes < s32(order->myMoveStripes.size()))
			QC_ERROR("PL_CAI_MilitaryBrain::GenerateScriptedHoldMission(): order %d has %u stripe points, the mission takes the first %d",
				order->myOrderId, u32(order->myMoveStripes.size()), stripes);
		for (s32 i = 0; i < stripes; ++i)
		{
			mission.myStripePoints[i][0] = order->myMoveStripes[size_t(i)].myX;
			mission.myStripePoints[i][1] = order->myMoveStripes[size_t(i)].myZ;
		}
		mission.myStripeCount = stripes;
		mission.myStripeWidth = order->myMoveAreaStripesWidth;
		mission.mySpreadOut = order->myUseSpreadOutPositions;
		mission.myHeightAdvantage = order->myUseHeightAdv;
		mission.myFlanking = order->myUseFlanking;
		// The first kill zone has precedence as the reference place; a stripe point serves only
		// when there are no kill zones.
		if (!hasReferenceFlag && stripes > 0)
		{
			hasReferenceFlag = true;
			x = mission.myStripePoints[0][0];
			z = mission.myStripePoints[0][1];
		}
	}
	else
	{
		mission.myMoveAreaZone[0] = order->myMoveAreaZone.myX;
		mission.myMoveAreaZone[1] = order->myMoveAreaZone.myY;
		mission.myMoveAreaZone[2] = order->myMoveAreaZone.myRadius;
		// A coordinate of -1 marks the zone as unset, and one such coordinate is enough to reject
		// it as the reference place.
		if (!hasReferenceFlag && order->myMoveAreaZone.myX != -1.0f && order->myMoveAreaZone.myY != -1.0f)
		{
			hasReferenceFlag = true;
			x = order->myMoveAreaZone.myX;
			z = order->myMoveAreaZone.myY;
		}
	}
	// Without a place to read the factors at, the order gives no mission.
	if (!hasReferenceFlag)
		return;
	mission.myOrderWeight = aMaxWeight * 2.0f > 0.0f ? aMaxWeight * 2.0f : 1.0f;
	mission.myOrderPriority = aMaxPriority * 2.0f > 0.0f ? aMaxPriority * 2.0f : 1.0f;
	mission.myDesperationFactor = aDesperation;
	mission.myOrderId = order->myOrderId;
	PrivSetFactors(mission, x, z, 1);
	someCandidates.push_back(post);
}

// Gives the support and air roles something to do near the bot's position, at a weight far below
// the 1 that hold orders start from. Other roles get nothing here.
void PL_CAI_MilitaryBrain::GenerateRoleFallbackMissions(std::vector<MissionPost>& someCandidates)
{
	const PL_CAI_CommanderAI_Data& data = *myCommanderData;
	const s32 role = data.GetAIRoleType();
	if (role != locRoleAir && role != locRoleSupport)
		return;
	f32 x = -1.0f;
	f32 z = -1.0f;
	PrivBotPosition(x, z);
	// Fixed values replace PrivSetFactors, so these missions score the same wherever they lie and
	// whatever the maps say.
	const auto fallback = [](PL_CAI_Mission& aMission) {
		aMission.myOrderWeight = locFallbackValue;
		aMission.myOrderPriority = locFallbackValue;
		aMission.myDesperationFactor = locFallbackFactor;
		aMission.myAreaFactor = locFallbackFactor;
		aMission.myFrontLineFactor = locFallbackFactor;
		aMission.myWeight = locFallbackFactor;
		aMission.myTerrainFactor = locFallbackFactor;
		aMission.myOpponentActivityFactor = locFallbackFactor;
		aMission.myTargetRadius = locFallbackRadius;
		aMission.mySubMissionType = locHoldType;
	};
	if (role == locRoleAir)
	{
		// Air looks for an enemy location first, then an own one, then a neutral one; distance
		// only decides within a list, so a far enemy location beats a near own one.
		const PL_CAI_Zone* zone = locClosest(data.myEnemyVictoryLocations, x, z);
		if (!zone)
			zone = locClosest(data.myOwnVictoryLocations, x, z);
		if (!zone)
			zone = locClosest(data.myNeutralVictoryLocations, x, z);
		if (!zone)
			return;
		// One mission for each of the first two perimeter points. A chosen location without points
		// gives none, and no other location is tried.
		const size_t count = std::min(zone->myPerimeterPoints.size(), size_t(2));
		for (size_t i = 0; i < count; ++i)
		{
			MissionPost post = PrivNewCandidate(locHoldType, 3);
			fallback(post.myMission);
			post.myMission.myTargetPosition[0] = zone->myPerimeterPoints[i].myPosition.x;
			post.myMission.myTargetPosition[1] = zone->myPerimeterPoints[i].myPosition.z;
			someCandidates.push_back(post);
		}
		return;
	}
	// Support prefers neutral locations and then its own. Enemy locations are not considered, so
	// when only those exist there is no fallback.
	const PL_CAI_Zone* zone = locClosest(data.myNeutralVictoryLocations, x, z);
	if (!zone)
		zone = locClosest(data.myOwnVictoryLocations, x, z);
	if (!zone)
		return;
	MissionPost post = PrivNewCandidate(locHoldType, 0);
	fallback(post.myMission);
	post.myMission.myTargetId = zone->myId;
	someCandidates.push_back(post);
}
