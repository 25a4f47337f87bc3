#include "PL_CAI_SupportTargets.h"

#include "PLCO_Map.h"
#include "PLCO_SupportThing.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "PL_CAI_Type.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_SupportManager.h"

#include <algorithm>
#include <cstring>

namespace
{
	// The top of the type's armour facings.
	constexpr s32 locTopArmor = 4;
}

PL_CAI_StrikeUnit PL_CAI_SupportTargets::MakeStrikeUnit(const PL_CAI_CommanderAI_Data& aData, const PL_CAI_GameUnit& aUnit)
{
	PL_CAI_StrikeUnit unit;
	unit.myId = aUnit.myId;
	unit.myPosition = QC_Vector2f(aUnit.myPosition.x, aUnit.myPosition.z);
	unit.myHeading = aUnit.myHeading;
	unit.mySpeed = aUnit.myMeasuredSpeed;
	unit.myHealth = aUnit.myHealth;
	unit.myTopArmor = aUnit.myType ? aUnit.myType->myArmor[locTopArmor] : 0;
	unit.myValue = aData.GetUnitStrength(aUnit);
	return unit;
}

void PL_CAI_SupportTargets::AddRecord(PL_CAI_CommanderAI_Data& aData, const char* aName)
{
	aData.AddSupportWeapon(aName);
}

PL_CAI_SupportWeaponRecord* PL_CAI_SupportTargets::FindRecord(PL_CAI_CommanderAI_Data& aData, const char* aName)
{
	for (PL_CAI_SupportWeaponRecord& record : aData.mySupportWeapons)
	{
		if (aName && record.myName == aName)
			return &record;
	}
	return nullptr;
}

PL_CAI_StrikeWeapon PL_CAI_SupportTargets::GetStrikeWeapon(const char* aName)
{
	PL_CAI_StrikeWeapon weapon;
	if (!aName)
		return weapon;
	const u32 hash = QC_HashString(aName);
	if (const PL_CAI_BotContainer* container = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance))
	{
		if (const PL_CAI_SupportWeapon* view = container->FindSupportWeapon(hash))
		{
			weapon.myRadius = f32(view->myDeviationRadius);
			weapon.myLargestBlastRadius = view->myLargestBlastRadius;
			weapon.myStrikeLength = view->myTargetAreaLength;
			weapon.myStrikeWidth = view->myTargetAreaWidth;
			weapon.myBlastEfficiency = view->myBlastEfficiency;
			weapon.myDirectEfficiency = view->myDirectEfficiency;
			for (const PL_CAI_SupportWeapon::Payload& payload : view->myPayloads)
				weapon.myPayloads.push_back({ payload.myArmorPiercing, payload.myDamage, payload.myRadius });
		}
	}
	if (const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance())
	{
		if (const PLCO_SupportThing* thing = catalogue->FindSupportThingById(hash))
			weapon.myDelay = thing->GetInitialTimeDelay() + thing->GetTimeBeforeActivation();
	}
	return weapon;
}

void PL_CAI_SupportTargets::CollectUnits(const PL_CAI_CommanderAI_Data& aData, std::vector<PL_CAI_StrikeUnit>& someEnemies,
	std::vector<PL_CAI_StrikeUnit>& someFriends)
{
	someEnemies.clear();
	someFriends.clear();
	for (const std::vector<PL_CAI_GameUnit*>* list : { &aData.myVisibleEnemies, &aData.myRememberedEnemies })
	{
		for (const PL_CAI_GameUnit* unit : *list)
			someEnemies.push_back(MakeStrikeUnit(aData, *unit));
	}
	for (const PL_CAI_GameUnit* unit : aData.myTeammateFortifications)
		someFriends.push_back(MakeStrikeUnit(aData, *unit));
}

f32 PL_CAI_SupportTargets::GetTargetHeight(f32 anX, f32 aZ, bool anObjectsFlag)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return 0.0f;
	f32 height = 0.0f;
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	if (grid)
		height = PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), anX, aZ);
	f32 objectY = 0.0f;
	if (anObjectsFlag && map->GetObjectY(anX, aZ, objectY))
		height = std::max(height, objectY);
	return height;
}

bool PL_CAI_SupportTargets::FindTargetableObject(s32 /*anObjectId*/, QC_Vector3f& /*aPosition*/)
{
	return false;
}

bool PL_CAI_SupportTargets::IsReady(const PL_CAI_CommanderAI_Data& aData, const std::string& aName)
{
	for (const PL_CAI_SupportWeaponRecord& record : aData.mySupportWeapons)
	{
		if (record.myName == aName && record.myReadyFlag)
			return true;
	}
	return false;
}

f32 PL_CAI_SupportTargets::GetEnemyDivisor(const PL_CAI_CommanderAI_Data& aData, s32 aCost)
{
	const size_t known = aData.myVisibleEnemies.size() + aData.myRememberedEnemies.size() + aData.myAssumedEnemies.size();
	return f32(known <= 10 ? 3 * aCost : 2 * aCost) + 750.0f;
}

void PL_CAI_SupportTargets::OrderAndBook(PL_CAI_CommanderAI_Data& aData, PL_CAI_GameWrapper* aWrapper, const std::string& aName,
	const QC_Vector3f& aTarget, s32 aCost, f32& aSpent, PL_CAI_SupportWeaponCooldown& aCooldown)
{
	if (aWrapper)
		(void)aWrapper->UseSupportWeapon(aName.c_str(), aTarget, QC_Vector3f(0.0f, 0.0f, 0.0f));
	for (PL_CAI_SupportWeaponRecord& record : aData.mySupportWeapons)
	{
		if (record.myName != aName)
			continue;
		if (record.myInUseFlag)
		{
			aSpent += PL_CAI_SupportWeaponManager::ourSpentShare * f32(aCost);
			record.myInUseFlag = false;
			return;
		}
		aCooldown.Start(QI_Time::ourCurrentTime);
	}
}

f32 PL_CAI_SupportTargets::ScoutSearch(const PL_CAI_CommanderAI_Data& /*aData*/, QC_Vector3f& /*aPosition*/, s32 /*aTerrainId*/)
{
	return 0.0f;
}

f32 PL_CAI_SupportTargets::GetScoutMean(const PL_CAI_CommanderAI_Data& /*aData*/, const QC_Vector3f& /*aPosition*/, f32 /*aRadius*/)
{
	return 0.0f;
}

bool PL_CAI_SupportTargets::IsFreeAndUnrestricted(const PL_CAI_CommanderAI_Data& /*aData*/, s32 /*aPathType*/, const QC_Vector3f& /*aPosition*/,
	s32 /*aCategory*/)
{
	return true;
}
