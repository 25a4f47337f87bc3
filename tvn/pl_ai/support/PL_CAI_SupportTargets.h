// What the support-weapon managers read of the commander data and the game
// around a strike: the weapon's record and its strike values, the units a
// strike may hit, and the height of a target point. Main thread only.
#pragma once

#include "PL_CAI_StrikeEvaluation.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>
#include <vector>

class PL_CAI_CommanderAI_Data;
class PL_CAI_GameUnit;
class PL_CAI_GameWrapper;
class PL_CAI_TerrainData;
struct PL_CAI_SupportWeaponCooldown;
struct PL_CAI_SupportWeaponRecord;

namespace PL_CAI_SupportTargets
{
	// Has the commander data build the record of the weapon of that name
	// (its AddSupportWeapon: nothing when it exists or the match's support
	// catalogue has no such weapon). A weapon the bot's role may not use
	// gets no record (logged): the game would refuse every order of it.
	void AddRecord(PL_CAI_CommanderAI_Data& aData, const char* aName);
	// The first support-weapon record of that name, or null.
	PL_CAI_SupportWeaponRecord* FindRecord(PL_CAI_CommanderAI_Data& aData, const char* aName);
	// The strike values of the weapon of that name from the match's support
	// catalogue (the bot container's view of it, and the delay from the
	// order to the first impact: the initial delay and the time before
	// activation); all 0 when the catalogue has no such weapon.
	PL_CAI_StrikeWeapon GetStrikeWeapon(const char* aName);
	PL_CAI_StrikeUnit MakeStrikeUnit(const PL_CAI_CommanderAI_Data& aData, const PL_CAI_GameUnit& aUnit);
	// The enemies a strike may hit (visible, then remembered) and the
	// friends it must spare (the teammates' fortifications), each with its
	// combat strength.
	void CollectUnits(const PL_CAI_CommanderAI_Data& aData, std::vector<PL_CAI_StrikeUnit>& someEnemies, std::vector<PL_CAI_StrikeUnit>& someFriends);
	// The position of the targetable object with that id: false unless the
	// bot container lists it both among its targetable objects and among
	// their positions.
	bool FindTargetableObject(s32 anObjectId, QC_Vector3f& aPosition);
	// Some record of that name has its ready flag set.
	bool IsReady(const PL_CAI_CommanderAI_Data& aData, const std::string& aName);
	// The divisor of the map-aimed weapons' fitness: 3 x cost + 750 while
	// the bot knows of 10 enemies or fewer (visible, remembered and
	// assumed), else 2 x cost + 750.
	f32 GetEnemyDivisor(const PL_CAI_CommanderAI_Data& aData, s32 aCost);
	// Clears the used flag of every record of that name before an order:
	// the game answers an order within the call, and a flag left from
	// before (the game marks every weapon used when it starts all its
	// cooldowns, as at a match's start) must not pass for the order's
	// confirmation.
	void ClearUsedFlags(PL_CAI_CommanderAI_Data& aData, const std::string& aName);
	// Orders a map-aimed weapon at aTarget (no direction) and books it: the
	// first record of the name whose used flag the order set books 0.75 x
	// cost as spent (the flag cleared); each record of the name before it
	// (all of them when none was used) starts the cooldown. True when the
	// game took the order.
	bool OrderAndBook(PL_CAI_CommanderAI_Data& aData, PL_CAI_GameWrapper* aWrapper, const std::string& aName, const QC_Vector3f& aTarget, s32 aCost,
		f32& aSpent, PL_CAI_SupportWeaponCooldown& aCooldown);
	// The radar's scout search over the opponent activity map's grid
	// (FindRadarTargetCell): the cell of least non-zero weight, the weight
	// being the scout map's awareness there (lower the longer unseen) where
	// infantry can stand (the terrain's influence layer of path type 1; 0
	// elsewhere), outside the infantry region aTerrainId and more than 8
	// cells from the enemy's activity (the activity map's distance layer).
	// Found: aPosition becomes the cell's centre and the result is
	// ourFoundResult plus the awareness the place has lost (the scout map's
	// full value minus its mean there); else 0 and aPosition kept. No search
	// (0, logged) when the terrain's influence layers and the activity map
	// differ in size.
	static constexpr f32 ourFoundResult = 10001.0f;
	static constexpr s32 ourInfantryPathType = 1;
	f32 ScoutSearch(const PL_CAI_CommanderAI_Data& aData, QC_Vector3f& aPosition, s32 aTerrainId);
	// The search's layers over an aSide x aSide grid: each cell's weight (1
	// where the terrain's infantry influence layer is free, else 0) and its
	// infantry terrain id at the centre (0 blocked).
	void BuildSearchLayers(const PL_CAI_TerrainData& aTerrain, s32 aSide, f32 aCellWidth, f32 aCellHeight, std::vector<f32>& someWeights,
		std::vector<u16>& someIds);
	// The scout map's mean within aRadius of aPosition (0 without one).
	f32 GetScoutMean(const PL_CAI_CommanderAI_Data& aData, const QC_Vector3f& aPosition, f32 aRadius);
	// The position is free for the path type and outside the restricted
	// circles of the category (the commander data's forbidden circles, as
	// the terrain query context sees them); true without terrain data.
	bool IsFreeAndUnrestricted(const PL_CAI_CommanderAI_Data& aData, s32 aPathType, const QC_Vector3f& aPosition, s32 aCategory);
	// The ground height at (x, z) and, when aObjectsFlag, the larger of it
	// and the height of map objects there; 0 without a map.
	f32 GetTargetHeight(f32 anX, f32 aZ, bool anObjectsFlag);
}
