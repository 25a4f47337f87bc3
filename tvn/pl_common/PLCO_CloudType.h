// PLCO_CloudType: one kind of cloud (gas, smoke, fire and the like), an area
// that changes the units inside it, read from a cloud definition of the
// support weapons or the unit types (see TVNO_TypeLists.h). Its key is its
// id, the position in the cloud type list, which host and clients agree on.
//
// Every member comes from the definition's member of the same name; a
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

	const Ice* myData;
	f32 myTimeToLive;
	bool myBlockLOSFlag;
	bool myBlockRadarFlag;
	s32 myHealthChange;
	f32 myHealthChangeInterval;
	s32 myEnergyChange;
	f32 myEnergyChangeInterval;
	f32 myDamageMultiplier;
	f32 myAttackDamageMultiplier;
	f32 myArmorMultiplier;
	f32 myMaxSpeedMultiplier;
	f32 myViewRangeMultiplier;
	f32 myWeaponMaxRangeMultiplier;
	f32 myWeaponMinRangeMultiplier;
	f32 myFireRateMultiplier;
	bool myAffectEnemyFlag;
	bool myAffectFriendlyFlag;
	f32 myRadius;
	QC_Str<char> myModelFile;
	bool myAffectsInfantryFlag;
	bool myAffectsVehicleFlag;
	bool myAffectsTanksFlag;
	bool myAffectsCoptersFlag;
	bool myAffectsMiscFlag;
	bool myAffectsBuildingsFlag;
	f32 myAirDamageTakenMultiplier;
	f32 myGroundDamageTakenMultiplier;
	f32 myInfantryDamageTakenMultiplier;
	f32 myHeavyArmorDamageTakenMultiplier;
	f32 myBuildingDamageTakenMultiplier;
	bool myIgnoreBuildingDamageReductionFlag;
	s32 myCloudID;
	bool myDestroyProjectiles;
	f32 myDestroyProjectilesChangeTimeInterval;
	f32 myDestroyProjectilesCheckRange;
	f32 myDestroyProjectilesProbability;
	f32 myInitialLogicDelay;
	bool myIgnoreForestDamageReductionFlag;
};
