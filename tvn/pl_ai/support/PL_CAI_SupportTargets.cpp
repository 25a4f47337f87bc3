/*
 * Connects the commander data and the game's shared objects with the strike evaluation and the
 * support managers. It turns game units and weapon entries into the plain values a strike reads,
 * looks up and books weapon records, and answers questions about the map, such as a target's
 * height or the best cell for a radar sweep. The functions keep no state of their own: what lasts
 * is written to the commander data, the cooldown or the caller's references. Where a shared object
 * is absent they fall back to a default answer.
 */
#include "PL_CAI_SupportTargets.h"

#include "PLCO_Map.h"
#include "PLCO_SupportThing.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_BotContainer.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_CommanderRecords.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_MapHelpers.h"
#include "PL_CAI_OpponentActivityMap.h"
#include "PL_CAI_ScoutMap.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "QC_Debug.h"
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

// Flattens a game unit to the ground plane: world z becomes the second coordinate. The speed is
// the measured one, on which the predicted positions rest. A unit without a type gets armour 0,
// which the damage estimate treats as 1.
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

// Refuses only when the catalogue knows the weapon and denies it to the bot's role. A name the
// catalogue does not find is still passed on to AddSupportWeapon.
void PL_CAI_SupportTargets::AddRecord(PL_CAI_CommanderAI_Data& aData, const char* aName)
{
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* thing = catalogue && aName ? catalogue->FindSupportThingById(QC_HashString(aName)) : nullptr;
	if (thing && !thing->IsRoleAllowed(aData.GetSetup().myRole))
	{
		QC_LOG("PL_CAI_SupportTargets::AddRecord(): the bot's role may not use the support weapon '%s'; it gets no record", aName);
		return;
	}
	aData.AddSupportWeapon(aName);
}

// Returns the first record of that name, or null. The pointer leads into the commander data, so
// writes through it change the record itself.
PL_CAI_SupportWeaponRecord* PL_CAI_SupportTargets::FindRecord(PL_CAI_CommanderAI_Data& aData, const char* aName)
{
	for (PL_CAI_SupportWeaponRecord& record : aData.mySupportWeapons)
	{
		if (aName && record.myName == aName)
			return &record;
	}
	return nullptr;
}

// Merges two sources under the same name hash: the bot container supplies areas, efficiencies and
// payloads, the catalogue the delay. Whatever is not found keeps its default of 0 or an empty
// payload list, so such a weapon yields no damage value.
PL_CAI_StrikeWeapon PL_CAI_SupportTargets::GetStrikeWeapon(const char* aName)
{
	PL_CAI_StrikeWeapon weapon;
	if (!aName)
		return weapon;
	const u32 hash = QC_HashString(aName);
	// The cast gives null both when there is no container and when it is of another type.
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
			// The values follow the member order of the strike payload: piercing, damage, blast
			// radius. A radius of 0 marks the payload as direct damage.
			for (const PL_CAI_SupportWeapon::Payload& payload : view->myPayloads)
				weapon.myPayloads.push_back({ payload.myArmorPiercing, payload.myDamage, payload.myRadius });
		}
	}
	if (const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance())
	{
		// Both waits count: 5 seconds of initial delay and 3 before activation put the impact at
		// 8.
		if (const PLCO_SupportThing* thing = catalogue->FindSupportThingById(hash))
			weapon.myDelay = thing->GetInitialTimeDelay() + thing->GetTimeBeforeActivation();
	}
	return weapon;
}

// Replaces the contents of both lists. Visible enemies come before remembered ones, and that order
// decides ties between equal values and which unit takes which random draw.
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
	// The deformed grid is preferred because it carries changes made to the ground; the plain one
	// serves when there is none.
	const u16* grid = map->GetDeformedHeightMap() ? map->GetDeformedHeightMap() : map->GetHeightMap();
	if (grid)
		height = PLCO_Map::SampleHeightField(grid, map->GetWidth(), map->GetHeight(), anX, aZ);
	f32 objectY = 0.0f;
	// An object only ever raises the height; one below the ground sample changes nothing.
	if (anObjectsFlag && map->GetObjectY(anX, aZ, objectY))
		height = std::max(height, objectY);
	return height;
}

// Both lookups must succeed, and aPosition is written only then.
bool PL_CAI_SupportTargets::FindTargetableObject(s32 anObjectId, QC_Vector3f& aPosition)
{
	const PL_CAI_BotContainer* container = dynamic_cast<const PL_CAI_BotContainer*>(PL_AIPlayerContainer::ourInstance);
	if (!container || !container->FindTargetableObject(anObjectId))
		return false;
	const PL_CAI_TargetablePosition* object = container->FindTargetablePosition(anObjectId);
	if (!object)
		return false;
	aPosition = object->myPosition;
	return true;
}

// One ready record is enough, even if others of the same name are not.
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
	// Cost 100 gives 3 x 100 + 750 = 1050 with up to 10 known enemies and 2 x 100 + 750 = 950 from
	// 11 on. The constant keeps the divisor above 0 for a weapon that costs nothing.
	return f32(known <= 10 ? 3 * aCost : 2 * aCost) + 750.0f;
}

void PL_CAI_SupportTargets::ClearUsedFlags(PL_CAI_CommanderAI_Data& aData, const std::string& aName)
{
	for (PL_CAI_SupportWeaponRecord& record : aData.mySupportWeapons)
	{
		if (record.myName == aName)
			record.myInUseFlag = false;
	}
}

// Sends the order and reads from the records' in-use flags whether to book its cost. The returned
// value is the wrapper's answer alone, and without a wrapper it is false.
bool PL_CAI_SupportTargets::OrderAndBook(PL_CAI_CommanderAI_Data& aData, PL_CAI_GameWrapper* aWrapper, const std::string& aName,
	const QC_Vector3f& aTarget, s32 aCost, f32& aSpent, PL_CAI_SupportWeaponCooldown& aCooldown)
{
	// Must come before the order: a flag left over from an earlier one would otherwise be booked
	// as this one.
	ClearUsedFlags(aData, aName);
	const bool takenFlag = aWrapper && aWrapper->UseSupportWeapon(aName.c_str(), aTarget, QC_Vector3f(0.0f, 0.0f, 0.0f));
	for (PL_CAI_SupportWeaponRecord& record : aData.mySupportWeapons)
	{
		if (record.myName != aName)
			continue;
		// Raised since the clearing above, so this order used the record. Its share of the cost is
		// booked once, the flag is lowered again for the next order, and the loop ends.
		if (record.myInUseFlag)
		{
			aSpent += PL_CAI_SupportWeaponManager::ourSpentShare * f32(aCost);
			record.myInUseFlag = false;
			return takenFlag;
		}
		// A record of this name that the order left unflagged starts the cooldown, and the loop
		// goes on to the next of that name.
		aCooldown.Start(QI_Time::ourCurrentTime);
	}
	return takenFlag;
}

f32 PL_CAI_SupportTargets::ScoutSearch(const PL_CAI_CommanderAI_Data& aData, QC_Vector3f& aPosition, s32 aTerrainId)
{
	const PL_CAI_ScoutMap* scout = aData.myScoutMap.get();
	const PL_CAI_OpponentActivityMap* activity = aData.myOpponentActivityMap.get();
	const PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	if (!scout || !activity || !terrain || activity->GetSide() <= 0)
		return 0.0f;
	const s32 n = activity->GetSide();
	// The layers built below and the activity map's counts are indexed by the same cell number, so
	// both grids must have the same side.
	if (terrain->GetInfluenceResolution() != n)
	{
		QC_LOG("PL_CAI_SupportTargets::ScoutSearch(): the terrain's influence layers have %d cells a side, the opponent activity map %d; no search",
			terrain->GetInfluenceResolution(), n);
		return 0.0f;
	}
	// These vectors own the data the maps point to, so they have to outlive the search call.
	std::vector<f32> weights;
	std::vector<u16> regionIds;
	BuildSearchLayers(*terrain, n, activity->GetCellWidth(), activity->GetCellHeight(), weights, regionIds);
	PL_CAI_RadarTargetMaps maps;
	maps.myScoutMap = scout;
	maps.myResolution = n;
	maps.myCellWidth = activity->GetCellWidth();
	maps.myCellHeight = activity->GetCellHeight();
	maps.myWeights = weights.data();
	maps.myRegionIds = regionIds.data();
	maps.myRegionCounts = activity->GetDistance().data();
	const PL_CAI_Bounds playable = PL_AIPlayerContainer::GetMapExtent();
	maps.myPlayableMinX = playable.myMinX;
	maps.myPlayableMinZ = playable.myMinZ;
	maps.myPlayableMaxX = playable.myMaxX;
	maps.myPlayableMaxZ = playable.myMaxZ;
	// A cell found moves the centre off this mark (cell 0 answers 0 too).
	QC_Vector3f found(-1.0f, -1.0f, -1.0f);
	(void)FindRadarTargetCell(maps, found, aTerrainId);
	if (found.x < 0.0f)
		return 0.0f;
	// Written only on success; on the returns of 0 the caller's position is unchanged.
	aPosition = found;
	// How much of the full awareness the place has lost: the less it was
	// seen lately, the more the sweep is worth.
	const f32 lost = std::max(0.0f, scout->GetFullValue() - scout->GetAverage(found.x, found.z, maps.myCellWidth));
	// Any place found scores at least ourFoundResult: a full value of 10 and an average of 4 add 6
	// to it.
	return ourFoundResult + lost;
}

// Fills two row-by-row grids of aSide x aSide cells, discarding what the vectors held.
void PL_CAI_SupportTargets::BuildSearchLayers(const PL_CAI_TerrainData& aTerrain, s32 aSide, f32 aCellWidth, f32 aCellHeight, std::vector<f32>& someWeights,
	std::vector<u16>& someIds)
{
	const size_t cells = size_t(aSide) * size_t(aSide);
	someWeights.assign(cells, 0.0f);
	someIds.assign(cells, 0);
	for (s32 row = 0; row < aSide; ++row)
	{
		for (s32 column = 0; column < aSide; ++column)
		{
			// Side 4, row 2, column 3 is cell 2 x 4 + 3 = 11.
			const size_t cell = size_t(row) * size_t(aSide) + size_t(column);
			// Where infantry can stand (the terrain's influence layer), and
			// the infantry terrain id at the cell's centre (0 blocked).
			someWeights[cell] = f32(aTerrain.GetInfluence(ourInfantryPathType, column, row));
			// The half steps to the middle of the cell: column 3 at width 10 samples x = 35.
			const QC_Vector3f centre((f32(column) + 0.5f) * aCellWidth, 0.0f, (f32(row) + 0.5f) * aCellHeight);
			// Negative ids become 0 before the unsigned conversion, which would turn -1 into
			// 65535.
			someIds[cell] = u16(std::max<s16>(aTerrain.GetTerrainValue(ourInfantryPathType, centre), 0));
		}
	}
}

f32 PL_CAI_SupportTargets::GetScoutMean(const PL_CAI_CommanderAI_Data& aData, const QC_Vector3f& aPosition, f32 aRadius)
{
	// Without a scout map the answer is 0, which callers cannot tell from an average of 0.
	return aData.myScoutMap ? aData.myScoutMap->GetAverage(aPosition.x, aPosition.z, aRadius) : 0.0f;
}

bool PL_CAI_SupportTargets::IsFreeAndUnrestricted(const PL_CAI_CommanderAI_Data& aData, s32 aPathType, const QC_Vector3f& aPosition, s32 aCategory)
{
	PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	// Without terrain data there is nothing to rule the place out, so it counts as free.
	if (!terrain)
		return true;
	// Lives for this one query and is given the addresses of the forbidden circles and the
	// terrain.
	const PL_CAI_TerrainQueryContext context(PL_CAI_TerrainQueryContext::Source{ &aData.myForbiddenCircles, terrain }, nullptr);
	return context.IsFreeAndUnrestricted(aPathType, aPosition, aCategory);
}
