/*
 * Loads an Ice file and copies its GlobalUnitValues numbers into a newly allocated record. Create
 * opens the file, gives up with null if that fails, and otherwise fills the fields one by one
 * through two small readers, one for fractions and one for whole numbers. The record holds plain
 * numbers only, so nothing in it depends on the file once Create has returned.
 */
#include "PLCO_GlobalUnitValues.h"

#include "Ice.h"

namespace
{
	f32 locFloat(const Ice* aRoot, const char* aPath) { return Ice::GetMemberValueFloat(Ice::FAIL_LOG, aPath, aRoot); }
	s32 locInt(const Ice* aRoot, const char* aPath) { return Ice::GetMemberValueInt(Ice::FAIL_LOG, aPath, aRoot); }
}

PLCO_GlobalUnitValues* PLCO_GlobalUnitValues::Create(const char* aFileName)
{
	// A null name leaves the owner empty, so it takes the same exit as a file that does not load.
	IceOwner file(aFileName ? Ice::Create(aFileName) : nullptr);
	if (!file.Get())
		return nullptr;
	const Ice* root = file;
	// Allocated only once the file is open, so the early exit has nothing to free.
	PLCO_GlobalUnitValues* values = new PLCO_GlobalUnitValues();
	values->myFormationRadiusVariation = locFloat(root, "GlobalUnitValues.GLOBAL_FormationRadiusVariation");
	values->myHealthMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_UnitHealthMultiplier");
	values->myScoreMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_UnitScoreMultiplier");
	values->myHealingScoreMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_UnitHealingScoreMultiplier");
	values->myBridgeLayingScoreMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_UnitBridgeLayingScoreMultiplier");
	values->myScoreToBattleHonorMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_UnitScoreToBattleHonorMultiplier");
	values->myReloadingDelay = locFloat(root, "GlobalUnitValues.GLOBAL_UnitReloadingDelay");
	values->mySeekingTurretSector = locFloat(root, "GlobalUnitValues.GLOBAL_UnitSeekingTurretSector");
	values->mySeekingTurretBaseTime = locFloat(root, "GlobalUnitValues.GLOBAL_UnitSeekingTurretBaseTime");
	values->mySeekingTurretRandomTime = locFloat(root, "GlobalUnitValues.GLOBAL_UnitSeekingTurretRandomTime");
	values->myTriggerProneRadius = locFloat(root, "GlobalUnitValues.GLOBAL_UnitTriggerProneRadius");
	// The three unloading limits are s32 fields and so go through the whole-number reader.
	values->myUnloadingMaxScore = locInt(root, "GlobalUnitValues.GLOBAL_UnitUnloadingMaxScore");
	values->myUnloadingTime = locInt(root, "GlobalUnitValues.GLOBAL_UnitUnloadingTime");
	values->myUnloadingMaxDistance = locInt(root, "GlobalUnitValues.GLOBAL_UnitUnloadingMaxDistance");
	values->myIconSpeedCap = locFloat(root, "GlobalUnitValues.GLOBAL_UnitIconSpeedCap");
	values->myIconLerpTimeModifier = locFloat(root, "GlobalUnitValues.GLOBAL_UnitIconLerpTimeModifier");
	values->myRepairRepairerMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_RepairRepairerMultiplier");
	values->myRepairOwnStandardUnitMultiplier = locFloat(root, "GlobalUnitValues.GLOBAL_RepairOwnStandardUnitMultiplier");
	return values;
}
