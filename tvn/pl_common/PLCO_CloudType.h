// PLCO_CloudType: one kind of cloud (gas, smoke, fire and the like), an area
// that changes the units inside it, read from a cloud definition of the
// support weapons or the unit types (see TVNO_TypeLists.h). Its key is its
// id, the position in the cloud type list, which host and clients agree on.
//
// Every value comes from the definition's member of the same name; a
// missing one reads 0 or false, flags are true for an integer value other
// than 0. The record borrows the definition node and owns its model text.
// Built once per mission on the main thread; read-only afterwards.
#pragma once

#include "PLCO_Named.h"
#include "QC_Str.h"
#include "QC_Types.h"

class Ice;

class PLCO_CloudType : public PLCO_Named<unsigned int>
{
public:
	// Reads aDefinition (null: every member 0).
	PLCO_CloudType(unsigned int anId, const Ice* aDefinition);
	~PLCO_CloudType() override;
	PLCO_CloudType(const PLCO_CloudType&) = delete;
	PLCO_CloudType& operator=(const PLCO_CloudType&) = delete;

	// The record's values, fixed at construction.
	const Ice* const myData;
	const f32 myTimeToLive;
	const bool myBlockLOSFlag;
	const bool myBlockRadarFlag;
	const s32 myHealthChange;
	const f32 myHealthChangeInterval;
	const s32 myEnergyChange;
	const f32 myEnergyChangeInterval;
	const f32 myDamageMultiplier;
	const f32 myAttackDamageMultiplier;
	const f32 myArmorMultiplier;
	const f32 myMaxSpeedMultiplier;
	const f32 myViewRangeMultiplier;
	const f32 myWeaponMaxRangeMultiplier;
	const f32 myWeaponMinRangeMultiplier;
	const f32 myFireRateMultiplier;
	const bool myAffectEnemyFlag;
	const bool myAffectFriendlyFlag;
	const f32 myRadius;
	const QC_Str<char> myModelFile;
	const bool myAffectsInfantryFlag;
	const bool myAffectsVehicleFlag;
	const bool myAffectsTanksFlag;
	const bool myAffectsCoptersFlag;
	const bool myAffectsMiscFlag;
	const bool myAffectsBuildingsFlag;
	const f32 myAirDamageTakenMultiplier;
	const f32 myGroundDamageTakenMultiplier;
	const f32 myInfantryDamageTakenMultiplier;
	const f32 myHeavyArmorDamageTakenMultiplier;
	const f32 myBuildingDamageTakenMultiplier;
	const bool myIgnoreBuildingDamageReductionFlag;
	const s32 myCloudID;
	const bool myDestroyProjectiles;
	const f32 myDestroyProjectilesChangeTimeInterval;
	const f32 myDestroyProjectilesCheckRange;
	const f32 myDestroyProjectilesProbability;
	const f32 myInitialLogicDelay;
	const bool myIgnoreForestDamageReductionFlag;
};
