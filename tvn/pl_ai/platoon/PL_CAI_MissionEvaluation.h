// How well one platoon suits one mission now: the record a platoon makes
// for every offered mission it bids on (post key 2), for its current
// mission every update (key 4, which the brain takes as the platoon's troop
// request) and for the brain when it re-plans. It is the brain's mission
// analysis (MissionAnalysis, PL_CAI_MissionPost.h): one record, made only
// by PL_CAI_Platoon::EvaluateMission. What the evaluation writes where:
//
//   myMissionId                  the evaluated mission
//   myMissionValue               the fitness, the bid (below 0: the platoon
//                                does not want the mission)
//   myMissionFitness             the distance factor: 1 within the
//                                normalisation distance, falling beyond
//   myCurrentSucessProbability   the strength ratio own / (2 max(enemy, 0) + 1)
//   myRawSucessProbability       the same ratio as units join (AddUnit)
//   myEngageSuccessProbability   own / (2 enemy + 1) without the clamp, or 1
//   myNeededStrength             the strength missing to myFitnessMaxValue
//   myStrength                   the own strength (AddUnit adds to it)
//   myEngageStrength             the enemy strength
//   myMissionImportance          the mission's priority (its order weight)
//   myBaseNeededStrength         the denominator of the live ratio
//   myEnemyStrength              the enemy side of the forces at the target
//   myBaseWantedStrength         the enemy strength again
//   myTroopRequest               the platoon's analysis of the enemy:
//     myNeededMobillity            4 / (distance factor x 4 or 2)
//     myNeededDamageVsTargetingType[c]   the enemy's strength of target
//                                  class c (0 air, 1 ground, 2 infantry)
//     myOpponentDamageVsTargetingType[c] the enemy's fire power against c;
//                                  entry 3 the enemy's total fire power
//     myWantedUnitCount            max(9 - commanded units, 1) (escorts:
//                                  max(4 - commanded units, 1))
//     myArtilleryFlag              1 for a fire-support mission
//     myHasPosition                the mission wants a zone capturer that
//                                  the platoon lacks (at myPosition)
//     myPosition                   the mission's first target (x, 0, z)
//   myArrivalTime                game seconds when the platoon is expected
//                                at the target, no later than now + 2000
// Main thread only.
#pragma once

#include "PL_CAI_MissionPost.h"

using PL_CAI_MissionEvaluation = MissionAnalysis;
