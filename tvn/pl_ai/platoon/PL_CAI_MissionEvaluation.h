// How well one platoon suits one mission now: the record a platoon makes
// for every offered mission it bids on (mission post key 2), for its
// current mission every update (key 4, which the brain reads as the
// platoon's troop request) and for the brain when it re-plans. The brain
// knows the record as the mission analysis: one record, made only here
// (PL_CAI_Platoon::EvaluateMission).
//
// The embedded PL_CAI_TroopRequest is the platoon's analysis of the enemy
// and what units its mission asks for: the enemy's strength and fire power
// per target class (0 air, 1 ground, 2 infantry) are the damage the
// mission needs and meets, as the agent managers weigh them. A plain value
// record copied whole, never saved. Main thread only.
#pragma once

#include "QC_Types.h"

struct PL_CAI_TroopRequest
{
	// Clears every field before myPosition.
	void Reset();

	// 4.0 divided by (distance factor x 4 or 2): the mission's urgency.
	f32 myNeededMobillity = 0.0f;
	f32 myNeededStrength = 0.0f;
	// The enemy's strength of target class 0, 1, 2 (entry 3 unused):
	// sum of max(health, 0.1) x the type's strength figure.
	f32 myNeededDamageVsTargetingType[4] = {};
	f32 myBudgetDivisor = 0.0f;
	// The units the mission still asks for: max(9 - commanded units, 1),
	// for escorts max(4 - commanded units, 1).
	s32 myWantedUnitCount = 0;
	// The enemy's fire power against target class 0, 1, 2 (entry 3 unused).
	f32 myOpponentDamageVsTargetingType[4] = {};
	// The enemy's total fire power.
	f32 myTotalOpponentDamage = 0.0f;
	s32 myFirstWaveFlag = 0;
	s32 myArtilleryFlag = 0;
	s32 myRepairFlag = 0;
	s32 myAntiAirFlag = 0;
	s32 myTransportFlag = 0;
	s32 myGroundAttackFlag = 0;
	bool myHasPosition = false;
	bool myFlagFromCommander = false;
	// The mission wants a zone capturer: no unit of the platoon captures
	// and the target is a zone (or a list id).
	bool myCaptureFlag = false;
	// The evaluation that filled this request is complete.
	bool myDoneFlag = false;
	f32 myPosition[3] = {};
};

struct PL_CAI_MissionEvaluation
{
	s32 myMissionId = 0;
	// The bid; below 0 the platoon does not want the mission.
	f32 myFitness = 0.0f;
	// 1 within the normalisation distance, falling with distance.
	f32 myDistanceFactor = 0.0f;
	// own strength / (2 x max(enemy strength, 0) + 1).
	f32 myStrengthRatio = 0.0f;
	// The same ratio as units join (PL_CAI_Platoon::AddUnit).
	f32 myLiveStrengthRatio = 0.0f;
	// own strength / (2 x enemy strength + 1) without the clamp, or 1.
	f32 mySecondRatio = 0.0f;
	// myFitnessMaxValue x (2 x enemy + 1) - own while the ratio is below
	// myFitnessMaxValue, else 0.
	f32 myMissingStrength = 0.0f;
	f32 mySpare[2] = {};
	f32 myOwnStrength = 0.0f;
	f32 myEnemyStrength = 0.0f;
	f32 myPriority = 0.0f;
	// Denominator of the live ratio.
	f32 myLiveEnemyStrength = 0.0f;
	// The enemy side of the forces at the target.
	f32 myEnemyCombatValue = 0.0f;
	f32 myEnemyStrengthCopy = 0.0f;
	PL_CAI_TroopRequest myEnemyAnalysis;
	// The mission's first target position (x, 0, z).
	f32 myTargetPosition[3] = {};
	// Between the platoon and the nearest rally point.
	f32 myRallyPosition[3] = {};
	// Game seconds when the platoon is expected at the target (no later
	// than now + 2000).
	f32 myArrivalTime = 0.0f;
};
