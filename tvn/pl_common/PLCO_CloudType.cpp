/*
 * Builds the constant record of one cloud kind from its definition node. The constructor looks its
 * values up by member name, through three small helpers for floats, integers and flags, and reads
 * the model file directly as text. The fields are const, so all reading ends with construction and
 * a changed definition needs a new record.
 */
#include "PLCO_CloudType.h"

#include "Ice.h"

namespace
{
	// The lookup is silent, so a misspelled member name shows up as a plain 0 and not as a log
	// entry.
	f32 locFloat(const Ice* aNode, const char* aName) { return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode); }
	s32 locInt(const Ice* aNode, const char* aName) { return Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode); }
	// Any integer but 0 counts, so 1, 2 and -1 are all true.
	bool locFlag(const Ice* aNode, const char* aName) { return locInt(aNode, aName) != 0; }
}

// Fields are initialized in the order the class declares them, which this list follows. A new
// const number needs an entry here, since it has no default to fall back on. A multiplier absent
// from the definition becomes 0, not 1. myData keeps the pointer itself, so the node has to
// outlive any use of it through this record.
PLCO_CloudType::PLCO_CloudType(unsigned int anId, const Ice* aDefinition)
	: PLCO_Named<unsigned int>(anId)
	, myData(aDefinition)
	, myTimeToLive(locFloat(aDefinition, "myTimeToLive"))
	, myBlockLOSFlag(locFlag(aDefinition, "myBlockLOSFlag"))
	, myBlockRadarFlag(locFlag(aDefinition, "myBlockRadarFlag"))
	, myHealthChange(locInt(aDefinition, "myHealthChange"))
	, myHealthChangeInterval(locFloat(aDefinition, "myHealthChangeInterval"))
	, myEnergyChange(locInt(aDefinition, "myEnergyChange"))
	, myEnergyChangeInterval(locFloat(aDefinition, "myEnergyChangeInterval"))
	, myDamageMultiplier(locFloat(aDefinition, "myDamageMultiplier"))
	, myAttackDamageMultiplier(locFloat(aDefinition, "myAttackDamageMultiplier"))
	, myArmorMultiplier(locFloat(aDefinition, "myArmorMultiplier"))
	, myMaxSpeedMultiplier(locFloat(aDefinition, "myMaxSpeedMultiplier"))
	, myViewRangeMultiplier(locFloat(aDefinition, "myViewRangeMultiplier"))
	, myWeaponMaxRangeMultiplier(locFloat(aDefinition, "myWeaponMaxRangeMultiplier"))
	, myWeaponMinRangeMultiplier(locFloat(aDefinition, "myWeaponMinRangeMultiplier"))
	, myFireRateMultiplier(locFloat(aDefinition, "myFireRateMultiplier"))
	, myAffectEnemyFlag(locFlag(aDefinition, "myAffectEnemyFlag"))
	, myAffectFriendlyFlag(locFlag(aDefinition, "myAffectFriendlyFlag"))
	, myRadius(locFloat(aDefinition, "myRadius"))
	, myModelFile(Ice::GetMemberValue(aDefinition, "myModelFile", Ice::FAIL_SILENT))
	, myAffectsInfantryFlag(locFlag(aDefinition, "myAffectsInfantryFlag"))
	, myAffectsVehicleFlag(locFlag(aDefinition, "myAffectsVehicleFlag"))
	, myAffectsTanksFlag(locFlag(aDefinition, "myAffectsTanksFlag"))
	, myAffectsCoptersFlag(locFlag(aDefinition, "myAffectsCoptersFlag"))
	, myAffectsMiscFlag(locFlag(aDefinition, "myAffectsMiscFlag"))
	, myAffectsBuildingsFlag(locFlag(aDefinition, "myAffectsBuildingsFlag"))
	, myAirDamageTakenMultiplier(locFloat(aDefinition, "myAirDamageTakenMultiplier"))
	, myGroundDamageTakenMultiplier(locFloat(aDefinition, "myGroundDamageTakenMultiplier"))
	, myInfantryDamageTakenMultiplier(locFloat(aDefinition, "myInfantryDamageTakenMultiplier"))
	, myHeavyArmorDamageTakenMultiplier(locFloat(aDefinition, "myHeavyArmorDamageTakenMultiplier"))
	, myBuildingDamageTakenMultiplier(locFloat(aDefinition, "myBuildingDamageTakenMultiplier"))
	, myIgnoreBuildingDamageReductionFlag(locFlag(aDefinition, "myIgnoreBuildingDamageReductionFlag"))
	, myCloudID(locInt(aDefinition, "myCloudID"))
	, myDestroyProjectiles(locFlag(aDefinition, "myDestroyProjectiles"))
	, myDestroyProjectilesChangeTimeInterval(locFloat(aDefinition, "myDestroyProjectilesChangeTimeInterval"))
	, myDestroyProjectilesCheckRange(locFloat(aDefinition, "myDestroyProjectilesCheckRange"))
	, myDestroyProjectilesProbability(locFloat(aDefinition, "myDestroyProjectilesProbability"))
	, myInitialLogicDelay(locFloat(aDefinition, "myInitialLogicDelay"))
	, myIgnoreForestDamageReductionFlag(locFlag(aDefinition, "myIgnoreForestDamageReductionFlag"))
{
}

// The model text goes with its string member; the borrowed node in myData is left alone.
PLCO_CloudType::~PLCO_CloudType() = default;
