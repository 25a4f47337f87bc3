// How well the platoon suits a mission now: one evaluation per mission
// type, from the shared steps (target positions, enemy analysis, forces at
// the target, distance, arrival, rally position, request factor).
#include "PL_CAI_Platoon.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include <algorithm>
#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// 2000 (seconds or metres) stands for out of reach.
	constexpr f32 locOutOfReach = 2000.0f;

	// The evaluation's ratios from the type's own and enemy strengths.
	void locSetStrengths(PL_CAI_MissionEvaluation& anEvaluation, f32 anOwn, f32 anEnemy, f32 aFitnessMax)
	{
		// With own 10, enemy 2 and a fitness maximum of 3, the denominator is 2 * 2 + 1 = 5, so
		// the ratio is 2 and the needed strength 3 * 5 - 10 = 5, the amount that would lift the
		// ratio to the maximum. The added 1 keeps the ratio finite when there is no enemy; it then
		// equals the own strength.
		anEvaluation.myStrength = anOwn;
		anEvaluation.myEngageStrength = anEnemy;
		anEvaluation.myBaseNeededStrength = anEnemy;
		anEvaluation.myBaseWantedStrength = anEnemy;
		const f32 ratio = anOwn / (2.0f * std::max(anEnemy, 0.0f) + 1.0f);
		anEvaluation.myCurrentSucessProbability = ratio;
		anEvaluation.myRawSucessProbability = ratio;
		// The enemy strength goes in unclamped here, unlike in the ratio above, so -0.5 would give
		// 0; hence the test before the division.
		const f32 denominator = 2.0f * anEnemy + 1.0f;
		anEvaluation.myEngageSuccessProbability = denominator != 0.0f ? anOwn / denominator : 1.0f;
		anEvaluation.myNeededStrength = ratio < aFitnessMax ? aFitnessMax * denominator - anOwn : 0.0f;
	}
}

// Scores one mission without changing the platoon. The shared steps fill the troop request,
// forces, distance and arrival first; the switch then combines them by type and may replace
// distance, distanceFactor and arrival, which are written to the result at the end. A negative
// value means the platoon should not take the mission, and BidForMissions drops such results.
PL_CAI_MissionEvaluation PL_CAI_Platoon::EvaluateMission(const PL_CAI_Mission& aMission) const
{
	PL_CAI_MissionEvaluation evaluation = PL_CAI_MissionEvaluation();
	const s32 type = aMission.myMissionType;
	// The test relies on the order of the mission enum: a type added inside either range is let
	// through and needs a case in the switch below.
	const bool knownTypeFlag = (type >= MISSION_ATTACK && type <= MISSION_DEFEND) || (type >= MISSION_AIR_ESCORT && type <= MISSION_HOLD_AREA_SP_LINE);
	if (!knownTypeFlag)
		return evaluation;

	evaluation.myMissionId = aMission.myMissionId;
	evaluation.myMissionImportance = aMission.myOrderWeight;
	const f32 now = Unit::Now();
	const f32 priority = aMission.myOrderWeight;
	const s32 commanded = GetUnitsToCommandCount();

	// 1. Target positions.
	std::vector<QC_Vector3f> targets;
	f32 radius = 0.0f;
	GetTargetPositions(aMission, targets, radius);
	// A negative radius is the signal that the mission has no usable target. The value of -1
	// cannot win in BidForMissions, which starts from -1 and takes strictly greater values.
	if (radius < 0.0f)
	{
		evaluation.myMissionValue = -1.0f;
		evaluation.myMissionFitness = -1.0f;
		evaluation.myCurrentSucessProbability = -1.0f;
		evaluation.myEngageSuccessProbability = -1.0f;
		return evaluation;
	}
	// Height is dropped, as the distances below are measured in the ground plane. Without targets
	// the origin stands in, so code that needs a real target must test targets itself, as the
	// anti-air case does.
	const QC_Vector3f target = targets.empty() ? QC_Vector3f(0.0f, 0.0f, 0.0f) : QC_Vector3f(targets.front().x, 0.0f, targets.front().z);
	TroopRequest& request = evaluation.myTroopRequest;
	request.myPosition[0] = target.x;
	request.myPosition[2] = target.z;

	// 2. Enemy analysis; 3. forces at the target.
	AnalyzeEnemies(request);
	request.myNeededMobillity = 4.0f;
	// The goal is 4 units for an escort and 9 otherwise: with 6 commanded, an attack asks for 3
	// more, and with 12 it still asks for 1.
	request.myWantedUnitCount = std::max((type == MISSION_AIR_ESCORT ? 4 : 9) - commanded, 1);
	bool capturerFlag = false;
	for (const PL_CAI_GameUnit* unit : myUnits)
	{
		const PL_CAI_Type* unitType = Unit::Type(*unit);
		capturerFlag = capturerFlag || (unitType && unitType->myIsZoneCapturerFlag);
	}
	// One zone capturer among the units is enough to leave the request without a position.
	request.myHasPosition = !capturerFlag && (aMission.myTargetType == TARGET_ZONE || aMission.myTargetType == TARGET_LIST_ID);
	f32 enemyCombat = 0.0f;
	const f32 ownCombat = TargetForces(aMission, enemyCombat);
	evaluation.myEnemyStrength = enemyCombat;

	// 4. Distance; 5. arrival.
	const PL_CAI_Zone* zone = aMission.myTargetType == TARGET_ZONE ? Unit::FindZone(*myCommanderData, aMission.myTargetId) : nullptr;
	// The floor keeps the divisions by speed finite when the platoon has no speed.
	const f32 speed = std::max(GetSlowestSpeed(), 0.1f);
	f32 distance = locOutOfReach;
	f32 arrival = now + locOutOfReach;
	const auto nearestDistance = [&]() {
		QC_Vector3f position;
		return FindNearestCommandedUnitTo(target, position) >= 0 ? PL_CAI_Distance2D(target, position) : locOutOfReach;
	};
	if (commanded > 0)
	{
		if (zone)
			distance = GetZoneDistance(*zone);
		else if (aMission.myTargetType == TARGET_ENEMY_GROUP)
			arrival = GetEnemyGroupTravelTime(aMission, distance);
		else
			distance = nearestDistance();
		distance = std::min(distance, locOutOfReach);
		// The travel time is capped as well as the distance: 300 m at the minimum speed of 0.1
		// would take 3000 s and counts as 2000.
		if (aMission.myTargetType != TARGET_ENEMY_GROUP)
			arrival = std::min(now + distance / speed, now + locOutOfReach);
	}
	const f32 attackNorm = myAttackFitnessDistanceNormalisationValue;
	// Gives 1 up to the norm and falls off as norm / distance beyond it: with a norm of 100, 50 m
	// gives 1 and 400 m gives 0.25. The tiny floor covers a norm and distance of 0.
	const auto normalised = [](f32 aNorm, f32 aDistance) { return aNorm / std::max(std::max(aNorm, aDistance), 1.0e-6f); };
	f32 distanceFactor = normalised(attackNorm, distance);

	// 7. Rally position (the commander data keeps no rally zones yet: the
	// platoon's centre stands for it).
	QC_Vector3f rally(0.0f, 0.0f, 0.0f);
	f32 rallyRadius = 0.0f;
	// With neither a centre nor a rally zone the platoon counts as unable to arrive in time. Cases
	// that compute their own arrival below override this.
	if (!GetFirePowerCentreAndRadius(rally, rallyRadius))
	{
		if (!FindNearestRallyZone(rally))
			arrival = now + locOutOfReach;
	}

	// 8. Request factor: strategic-map orders come with the commander's
	// orders.
	const f32 requestFactor = 1.0f;
	const auto subAreas = [zone]() { return zone ? s32(zone->myPerimeterPoints.size()) : 0; };
	const auto attackLike = [&](f32 aFactor) {
		// Enemies in view or a zone held by a team halve the needed mobility: at a distance factor
		// of 1 it is 4 / 4 = 1 when busy and 4 / 2 = 2 otherwise. A smaller factor raises it.
		const bool busyFlag = !myEnemiesInView.empty() || (zone && zone->myTeam != 0);
		request.myNeededMobillity = 4.0f / std::max(aFactor * (busyFlag ? 4.0f : 2.0f), 1.0e-6f);
	};

	f32 fitness = 0.0f;
	switch (type)
	{
	case MISSION_ATTACK:
	case MISSION_BACKUP:
	{
		locSetStrengths(evaluation, ownCombat, enemyCombat, myFitnessMaxValue);
		attackLike(distanceFactor);
		if (type == MISSION_BACKUP && aMission.myTargetType != TARGET_ENEMY_GROUP)
		{
			// Backup should arrive near the requested time, early or late alike. A gap under 30 s
			// costs nothing, 100 s gives 0.1, and gaps past 600 s stay at about 0.04.
			const f32 e = std::fabs(aMission.myRequestTime - arrival);
			const f32 timeFactor = e < 30.0f ? 1.0f : 1.0f / std::sqrt(std::min(std::max(e, 1.0f), 600.0f));
			fitness = priority * distanceFactor * timeFactor;
			break;
		}
		const bool ballisticFlag = HasBallisticUnit() && GetLongestBallisticRange() > 0.0f;
		if (aMission.myTargetType == TARGET_ENEMY_GROUP && myCommanderData->GetAIRoleType() == 2 && ballisticFlag)
		{
			fitness = -1.5f;
			break;
		}
		if (!zone && aMission.myTargetType != TARGET_ENEMY_GROUP)
		{
			distance = std::max(enemyCombat, 0.0f);
			distanceFactor = normalised(attackNorm, distance);
		}
		f32 groupFactor = 1.0f;
		if (aMission.myTargetType == TARGET_ENEMY_GROUP && myCommanderData->GetAIRoleType() == 3)
		{
			// For this role the first target unit that can still be found decides: within 100 of
			// the platoon's mean position the factor is 1, otherwise 0. It is also 0 when none is
			// found, which zeroes the fitness.
			groupFactor = 0.0f;
			for (s32 i = 0; i < std::clamp(aMission.myTargetUnitCount, 0, s32(PL_CAI_Mission::MAX_TARGET_UNITS)); ++i)
			{
				if (const PL_CAI_GameUnit* unit = Unit::FindAnyUnit(*myCommanderData, aMission.myTargetUnitIds[i]))
				{
					groupFactor = PL_CAI_Distance2D(Unit::Position(*unit), GetMeanPosition()) <= 100.0f ? 1.0f : 0.0f;
					break;
				}
			}
		}
		// Fewer commanded units than perimeter points, say 3 for 4, cuts the fitness to a
		// hundredth. Without a zone the count is 0 and nothing is cut.
		const f32 coverFactor = commanded < subAreas() ? 0.01f : 1.0f;
		const f32 arrivalFactor = arrival - now > 10.0f ? 0.1f : 1.0f;
		fitness = requestFactor * coverFactor * arrivalFactor * groupFactor * distanceFactor * priority;
		break;
	}
	case MISSION_CAPTURE:
		locSetStrengths(evaluation, ownCombat, enemyCombat, myFitnessMaxValue);
		attackLike(distanceFactor);
		// Coverage is judged by the units the platoon has, not by those it commands as in the
		// attack case, and a shortfall weighs far more.
		fitness = priority * requestFactor * (s32(myUnits.size()) < subAreas() ? 0.0001f : 1.0f) * distanceFactor;
		break;
	case MISSION_BREAK:
		locSetStrengths(evaluation, ownCombat, enemyCombat, myFitnessMaxValue);
		request.myNeededMobillity = 4.0f / std::max(distanceFactor * 4.0f, 1.0e-6f);
		fitness = priority * requestFactor * distanceFactor * (myCommanderData->GetGameMode() == 2 ? 100.0f : 1.0f);
		break;
	case MISSION_DEFEND:
	{
		const f32 defendNorm = myDefendFitnessDistanceNormalisationValue;
		// Just the enemy's surplus over the own forces counts: own 10 against 14 leaves 4, while
		// own 10 against 6 leaves 0 and a ratio of 10.
		locSetStrengths(evaluation, ownCombat, std::max(enemyCombat - ownCombat, 0.0f), myFitnessMaxValue);
		request.myNeededMobillity = 4.0f / std::max(distanceFactor * 4.0f, 1.0e-6f);
		// The needed mobility above still uses the attack norm, so this must come after it. The
		// cap matters for norms below 150: a norm of 75 allows at most 0.5, even on the spot.
		distanceFactor = std::min(normalised(defendNorm, distance), defendNorm / 150.0f);
		fitness = priority * distanceFactor;
		break;
	}
	case MISSION_AIR_ESCORT:
	{
		const f32 own = GetMissionFirePower(aMission);
		locSetStrengths(evaluation, own, ownCombat, myFitnessMaxValue);
		// An escort is measured from the rally position to the target, replacing the distance and
		// arrival of the shared steps. The square root below softens the fall-off: 0.25 becomes
		// 0.5.
		const f32 rallyDistance = std::min(PL_CAI_Distance2D(rally, target), locOutOfReach);
		distance = rallyDistance;
		arrival = now + rallyDistance / speed;
		distanceFactor = std::sqrt(normalised(attackNorm, distance));
		const f32 expiresIn = aMission.myRequestTime - now;
		// A request due within 20 s, or already past, weighs 4; one due within 2000 s weighs 1,
		// and later ones hardly count. A target out of reach overrides even an urgent request.
		f32 urgency = expiresIn < 20.0f ? 4.0f : (expiresIn < locOutOfReach ? 1.0f : 0.01f);
		if (distance >= locOutOfReach)
			urgency = 0.01f;
		const f32 presence = myUnits.empty() ? radius : 1.0f;
		bool groundFlag = !myUnitsToCommand.empty();
		for (const PL_CAI_GameUnit* unit : myUnitsToCommand)
		{
			const PL_CAI_Type* unitType = Unit::Type(*unit);
			groundFlag = groundFlag && unitType && unitType->myCanHitClassFlags[PL_CAI_Type::TARGET_GROUND];
		}
		if (groundFlag)
		{
			// The loop has already shown that the first unit has a type, so it is read without a
			// null test; keep this block behind groundFlag.
			const PL_CAI_Type* first = Unit::Type(*myUnitsToCommand.front());
			groundFlag = first->myOffensiveAbility.myKind == PL_CAI_SpecialAbility::KIND_SHOOTER && first->myOffensiveAbility.myCanTargetGroundFlag;
		}
		// Enemy 9 against own 4 gives 10 / 5 = 2, so heavier opposition raises the score. The
		// added 1 avoids dividing by 0, and the result is then held between 0.1 and the
		// commander's maximum.
		const f32 intensity = (enemyCombat + 1.0f) / (own + 1.0f);
		fitness = std::max(std::min(intensity, myCommanderData->myFitnessMaxValue), 0.1f) * urgency * presence * (groundFlag ? 1.0f : 0.01f) *
			distanceFactor * priority;
		break;
	}
	case MISSION_HEALING_SUPPORT:
	{
		evaluation.myCurrentSucessProbability = 1.0f;
		evaluation.myEngageSuccessProbability = 1.0f;
		distanceFactor = 1.0f;
		// With nobody to command there is no travel or repair rate to weigh, so the order weight
		// alone is the score.
		if (commanded == 0)
		{
			arrival = 2001.0f;
			fitness = priority;
			break;
		}
		const f32 c = enemyCombat > GetAlliedFirePowerNearTarget(aMission) ? 2.0f : 1.0f;
		// Travel of 12.5 s or less gives 2, 25 s gives 1, and 50 s or more gives 0.5.
		const f32 f = std::clamp(25.0f / std::max(arrival - now, 1.0e-6f), 0.5f, 2.0f);
		// A repair rate of 40 is neutral; 20 or less halves the score and 80 or more doubles it.
		const f32 h = std::clamp(0.025f * f32(GetRepairRate()), 0.5f, 2.0f);
		fitness = h * f * c * priority;
		break;
	}
	case MISSION_FIRE_SUPPORT:
	{
		evaluation.myCurrentSucessProbability = 1.0f;
		evaluation.myEngageSuccessProbability = 1.0f;
		request.myArtilleryFlag = 1;
		arrival = 1.0e10f;
		if (myUnits.empty())
		{
			fitness = priority;
			break;
		}
		const f32 d = PL_CAI_Distance2D(GetMeanPosition(), target);
		// The starting -1 turns the score negative for a positive order weight, so a platoon that
		// can neither fire at this distance nor get within 500 of its longest range does not bid.
		f32 c = -1.0f;
		if (GetBallisticFirePower(d) > 0.0f)
			c = 4.0f;
		else if (HasBallisticUnit() && d < GetLongestBallisticRange() + 500.0f)
			c = 1.5f;
		const f32 f = ownCombat < enemyCombat ? 2.0f : 1.0f;
		fitness = f * c * priority;
		break;
	}
	case MISSION_ANTI_AIR_SUPPORT:
	{
		const f32 own = GetMissionFirePower(aMission);
		locSetStrengths(evaluation, own, enemyCombat, myFitnessMaxValue);
		distanceFactor = std::sqrt(normalised(attackNorm, distance));
		bool eligibleFlag = AllUnitsCanHit(PL_CAI_Type::TARGET_AIR);
		const s32 role = myCommanderData->GetAIRoleType();
		// Role 3 also wants the first commanded unit to have a shooter ability against air. With
		// no commanded unit, or one that cannot hit air, the platoon still qualifies unless it is
		// the commander's first.
		if (role == 2 || role == 3)
		{
			if (!myUnitsToCommand.empty() && eligibleFlag)
			{
				const PL_CAI_Type* first = Unit::Type(*myUnitsToCommand.front());
				eligibleFlag = role == 2 ||
					(first && first->myOffensiveAbility.myKind == PL_CAI_SpecialAbility::KIND_SHOOTER && first->myOffensiveAbility.myCanTargetAirFlag);
			}
			else
				eligibleFlag = myCommanderData->myPlatoons.empty() || myCommanderData->myPlatoons.front().get() != this;
		}
		if (!eligibleFlag)
		{
			fitness = -1.5f;
			break;
		}
		// Sums the fire power of known air enemies within 150 of the target. The square root damps
		// it, 16 counting as 4, and the floor of 0.1 leaves a small score when no aircraft is
		// known.
		f32 air = 0.0f;
		for (const std::vector<PL_CAI_GameUnit*>* list : { &myCommanderData->myVisibleEnemies, &myCommanderData->myRememberedEnemies })
		{
			for (const PL_CAI_GameUnit* enemy : *list)
			{
				const PL_CAI_Type* enemyType = Unit::Type(*enemy);
				if (enemyType && enemyType->myTargetClass == PL_CAI_Type::TARGET_AIR && PL_CAI_Distance2D(Unit::Position(*enemy), target) < 150.0f)
					air += Unit::FirePower(*enemy);
			}
		}
		air = std::max(air, 0.1f);
		fitness = distanceFactor * (targets.empty() ? 0.0f : 1.0f) * std::max(std::min(myCommanderData->myFitnessMaxValue, std::sqrt(air)), 0.1f) * priority;
		break;
	}
	case MISSION_ATTACK_POSITION:
		locSetStrengths(evaluation, GetMissionFirePower(aMission), enemyCombat, myFitnessMaxValue);
		attackLike(distanceFactor);
		// Distance does not lower this score; it shows in the needed mobility and the reported
		// distance factor.
		fitness = priority;
		break;
	case MISSION_HOLD_AREA:
	{
		if (commanded == 0)
			arrival = 2001.0f;
		else if (!zone)
		{
			distance = std::min(nearestDistance(), locOutOfReach);
			distanceFactor = normalised(attackNorm, distance);
			arrival = now + distance / speed;
		}
		// A zone wants one unit per perimeter point, any other target 2.
		const s32 needed = zone ? subAreas() : 2;
		fitness = priority * requestFactor * (commanded < needed ? 0.01f : 1.0f) * distanceFactor;
		// Overrides the score above, so a platoon with a ballistic unit does not bid to hold an
		// area.
		if (HasBallisticUnit())
			fitness = -10.0f;
		break;
	}
	case MISSION_HOLD_AREA_SP:
	case MISSION_HOLD_AREA_SP_LINE:
	{
		// The result is an index into myUnitsToCommand and is negative when there is no such unit,
		// which counts as out of reach.
		const s32 nearest = FindNearestCommandedUnit(target.x, target.z);
		distance = nearest >= 0 ? std::min(PL_CAI_Distance2D(Unit::Position(*myUnitsToCommand[size_t(nearest)]), target), locOutOfReach) : locOutOfReach;
		distanceFactor = normalised(attackNorm, distance);
		arrival = now + distance / speed;
		fitness = priority * requestFactor * distanceFactor;
		break;
	}
	default:
		break;
	}
	// BidForMissions compares myMissionValue, which holds the combined score; myMissionFitness
	// carries just the distance factor.
	evaluation.myMissionValue = fitness;
	evaluation.myMissionFitness = distanceFactor;
	evaluation.myArrivalTime = arrival;
	return evaluation;
}
