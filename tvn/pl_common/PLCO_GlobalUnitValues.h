// PLCO_GlobalUnitValues: the tuning numbers that apply to every unit of a
// mission (health and score multipliers, turret seeking times, unloading
// limits, icon movement, repair multipliers), read once per mission from the
// member "GlobalUnitValues" of the mission's unit-type file before the unit
// types, which keep a pointer to them.
//
// The play mode (or the network client) owns the record and keeps it as long
// as the unit type set that points at it. Main thread only while it is made;
// read-only afterwards.
#pragma once

#include "QC_Types.h"

class PLCO_GlobalUnitValues
{
public:
	// A record with every field 0, filled from "GlobalUnitValues" of the Ice
	// file aFileName (a name already resolved against the data root); every
	// missing member is logged and reads 0. The file is released again. Null
	// when the file does not load. The caller deletes the record.
	[[nodiscard]] static PLCO_GlobalUnitValues* Create(const char* aFileName);

	f32 myFormationRadiusVariation = 0.0f;       // GLOBAL_FormationRadiusVariation
	f32 myHealthMultiplier = 0.0f;               // GLOBAL_UnitHealthMultiplier
	f32 myScoreMultiplier = 0.0f;                // GLOBAL_UnitScoreMultiplier
	f32 myHealingScoreMultiplier = 0.0f;         // GLOBAL_UnitHealingScoreMultiplier
	f32 myBridgeLayingScoreMultiplier = 0.0f;    // GLOBAL_UnitBridgeLayingScoreMultiplier
	f32 myScoreToBattleHonorMultiplier = 0.0f;   // GLOBAL_UnitScoreToBattleHonorMultiplier
	f32 myReloadingDelay = 0.0f;                 // GLOBAL_UnitReloadingDelay
	f32 mySeekingTurretSector = 0.0f;            // GLOBAL_UnitSeekingTurretSector
	f32 mySeekingTurretBaseTime = 0.0f;          // GLOBAL_UnitSeekingTurretBaseTime
	f32 mySeekingTurretRandomTime = 0.0f;        // GLOBAL_UnitSeekingTurretRandomTime
	f32 myTriggerProneRadius = 0.0f;             // GLOBAL_UnitTriggerProneRadius
	s32 myUnloadingMaxScore = 0;                 // GLOBAL_UnitUnloadingMaxScore
	s32 myUnloadingTime = 0;                     // GLOBAL_UnitUnloadingTime
	s32 myUnloadingMaxDistance = 0;              // GLOBAL_UnitUnloadingMaxDistance
	f32 myIconSpeedCap = 0.0f;                   // GLOBAL_UnitIconSpeedCap
	f32 myIconLerpTimeModifier = 0.0f;           // GLOBAL_UnitIconLerpTimeModifier
	f32 myRepairRepairerMultiplier = 0.0f;       // GLOBAL_RepairRepairerMultiplier
	f32 myRepairOwnStandardUnitMultiplier = 0.0f; // GLOBAL_RepairOwnStandardUnitMultiplier
};
