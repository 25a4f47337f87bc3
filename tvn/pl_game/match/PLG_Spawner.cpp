/*
 * Runs one player's or script's drops: it takes a payload and its price, waits out a delay, then
 * creates the units around the drop point and sends them to the rally point. The usual path is
 * SetSpawnPosition, SetRallyPoint, SetPayload, StartSpawn, and then Update until the time has come
 * and Spawn empties the payload. myIsSpawningFlag marks a drop under way: it locks the payload and
 * is what SpawnNow and Cancel require. Times are absolute values of the game clock, with -1 for no
 * drop pending. The payload's unit types are borrowed pointers, saved by their index.
 */
#include "PLG_Spawner.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamDefinitions.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_GameStatics.h"
#include "PLG_MatchContext.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_CommandPoint.h"
#include "TVNG_CommandPointContainer.h"
#include "TVNG_GameMode.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_StatsManager.h"

#include <cmath>
#include <cstring>

namespace
{
	// Names the payload entries when they are saved and is compared when they are loaded, so a
	// changed text would no longer match entries saved before.
	const char* const locPayloadMember = "PLG_Spawner::myPayload";
	// The map middle the drops come towards, and the script player's drop.
	constexpr f32 locMiddle = 768.0f;
	const f32 locScriptSpawnPosition[3] = { 750.0f, 20.0f, 750.0f };
	// The action a finished drop reports for its owner.
	constexpr u32 locUnitsDeployedAction = 5;
	// Drops land in rows of 5 places, 3 units apart, centred on the drop
	// point.
	constexpr s32 locPatternColumns = 5;
	// Columns 0 to 4 thus lie -7.5, -4.5, -1.5, 1.5 and 4.5 from the drop point.
	constexpr f32 locPatternCentre = 2.5f;
	constexpr f32 locPatternSpacing = 3.0f;
	// A drop's attempts: the spread grows by 2 from 1 and stops below 101,
	// so one drop tries no more than 50 times in all.
	constexpr s32 locSpreadLimit = 101;
	// Deep-water units start their search this far out to sea.
	constexpr f32 locDeepWaterMiddleZ = 750.0f;
	// A candidate at z 900 is tried at 1900, one at z 600 at -400.
	constexpr f32 locDeepWaterShift = 1000.0f;
	// A rally point nearer than 2 units to the drop point gives no move.
	constexpr f32 locMinRallySquared = 4.0f;
	// The rally move: no final heading, the unit's own speed.
	constexpr f32 locNoHeading = 100.0f;
	constexpr f32 locOwnSpeed = 0.0f;

	s32 locSideOfTeam(s32 aTeam)
	{
		return PLG_GameStatics::SideOfTeam(aTeam);
	}

	// The faction (the unit types' team: 1 US, 3 USSR, ...) that the
	// match's team 1 or 2 plays: the mission's allowed teams; 0 for any
	// other team.
	s32 locFactionOfTeam(s32 aTeam)
	{
		// The pair is preset, so without a match or a mission team 1 gives faction 1 and team 2
		// gives faction 2.
		PLCO_TeamPair pair;
		pair.myFirstTeam = 1;
		pair.mySecondTeam = 2;
		PLG_MatchContext* game = PLG_MatchContext::Current();
		if (const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr)
			(void)PLCO_TeamDefinitions::ReadAllowedTeams(pair, mission->GetMissionStats(), !game->IsSinglePlayer());
		return aTeam == 1 ? pair.myFirstTeam : (aTeam == 2 ? pair.mySecondTeam : 0);
	}

	// Null outside a match or when the match keeps no statistics; callers test for it.
	TVNO_StatsManager* locStatistics()
	{
		PLG_MatchContext* game = PLG_MatchContext::Current();
		return game ? game->GetPlayers().myStats : nullptr;
	}

	// Any missing link, from the directory to the Dropship entry, gives 0, which as a delay means
	// no wait.
	f32 locDropshipValue(const char* aMember)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* root = directory ? directory->GetDataRoot() : nullptr;
		const Ice* dropship = root ? Ice::GetMember(root, "Dropship", Ice::FAIL_SILENT) : nullptr;
		return dropship ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aMember, dropship) : 0.0f;
	}
}

PLG_Spawner::PLG_Spawner(u32 anId, PLG_Player* anOwner, const PLCO_UnitTypeSet* aUnitTypes, bool aCostDisabledFlag,
	s32 aScriptKey, bool anInvulnerableFlag, bool aScriptFlag)
	: PLCO_Persistent<PLG_Spawner>(anId)
	, myUnitTypes(aUnitTypes)
	, myPythonKey(aScriptKey)
	, myOwner(anOwner)
	, myCostDisabledFlag(aCostDisabledFlag ? 1 : 0)
	, mySpawnsInvulnerableFlag(anInvulnerableFlag)
	, mySpawnSource(aScriptFlag ? SOURCE_SCRIPT : SOURCE_PLAYER)
{
	// The list needs its Init before SetPayload or CreateDynamicMember adds to it.
	myPayload.Init(15, 15);
	myNextSpawnAvailableTime = QI_Time::ourCurrentTime;
	// The two clock times are registered as time members, the plain values as memory. The payload
	// is absent here because its pointers mean nothing in a save; PersistDynamicMembers writes it
	// entry by entry.
	AddTimeMember("myNextSpawnAvailableTime", &myNextSpawnAvailableTime);
	AddMemoryMember("mySpawnPosition", &mySpawnPosition);
	AddMemoryMember("mySpawnDirection", &mySpawnDirection);
	AddMemoryMember("myRallyPointDiff", &myRallyPointDiff);
	AddTimeMember("mySpawnTime", &mySpawnTime);
	AddMemoryMember("myDelayAfterSpawn", &myDelayAfterSpawn);
	AddMemoryMember("myDelayBeforeSpawn", &myDelayBeforeSpawn);
	AddMemoryMember("myLastCost", &myLastCost);
	AddMemoryMember("myIsSpawningFlag", &myIsSpawningFlag);
	AddMemoryMember("myIsEnabledFlag", &myIsEnabledFlag);
	AddMemoryMember("myCostDisabledFlag", &myCostDisabledFlag);
	AddMemoryMember("myIsDirectionSetFlag", &myIsDirectionSetFlag);
	AddMemoryMember("myTeam", &myTeam);
	AddMemoryMember("mySpawnSource", &mySpawnSource);
	AddMemoryMember("myPythonKey", &myPythonKey);
	(void)LoadMembers();
}

PLG_Spawner::~PLG_Spawner() = default;

void PLG_Spawner::PrivReadDelays()
{
	myDelayAfterSpawn = locDropshipValue("myDelayAfterSpawn");
	myDelayBeforeSpawn = locDropshipValue("myDelayBeforeSpawn");
}

// Reads the delays in every case, since they come from the data and are not among the
// time-critical parts of a saved drop; everything after that is for a fresh spawner only.
void PLG_Spawner::Init()
{
	PrivReadDelays();
	// Only the load itself keeps the saved drop. The script host's flag that
	// the match came from a save stays set for the rest of the match, so a
	// spawner set up after the load (a player changing team) would keep a
	// stale drop and start time that the match that never stopped resets.
	if (PLCO_PersistenceManager::IsLoading())
		return;
	Reset();
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (owner && owner->GetPlayerIndex() == 255)
	{
		SetSpawnPosition(locScriptSpawnPosition[0], locScriptSpawnPosition[1], locScriptSpawnPosition[2]);
		return;
	}
	// A player's drop starts where its slot starts on its team's side (a
	// team other than the second plays the first side), as its starting
	// units do; the origin without a mission.
	PLG_MatchContext* game = PLG_MatchContext::Current();
	const PLCO_MissionInfo* mission = game ? game->GetMissionInfo() : nullptr;
	if (!owner || !mission)
		return;
	const PLCO_PlayerInfo* record = owner->GetPlayerInfo();
	const s32 side = record && record->myTeam == s32(PLG_PlayerContainer::TEAM_2) ? 1 : 0;
	const QC_Vector3f start = mission->GetDropZonePosition(side, game->GetPlayers().GetPlayerTable(), s32(owner->GetPlayerIndex()));
	SetSpawnPosition(start.x, start.y, start.z);
}

// Drops the payload without paying anything back; Cancel is the way that refunds. Position,
// direction, rally offset and team stay as they are.
void PLG_Spawner::Reset()
{
	myLastCost = 0;
	mySpawnTime = -1.0f;
	myIsSpawningFlag = 0;
	// The spawner is available again at once, with no wait left over from an earlier drop.
	myNextSpawnAvailableTime = QI_Time::ourCurrentTime;
	PrivReadDelays();
	myPayload.SetSize(0);
}

// The position is stored even when the check fails, so false tells the caller about the place and
// does not undo the move.
bool PLG_Spawner::SetSpawnPosition(f32 aX, f32 aY, f32 aZ, bool aCheckFlag)
{
	mySpawnPosition[0] = aX;
	mySpawnPosition[1] = aY;
	mySpawnPosition[2] = aZ;
	// The rally point is kept as an offset from the old position, so it is cleared here.
	// SetRallyPoint must therefore follow SetSpawnPosition.
	myRallyPointDiff[0] = myRallyPointDiff[1] = myRallyPointDiff[2] = 0.0f;
	return aCheckFlag ? IsSpawnPositionValid() : true;
}

// Needs a team of the match, enabled zones and a position inside a zone of the team's side; with
// the zones switched off no position is valid.
bool PLG_Spawner::IsSpawnPositionValid() const
{
	if (myTeam != PLG_PlayerContainer::TEAM_1 && myTeam != PLG_PlayerContainer::TEAM_2)
		return false;
	const TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	const QC_Vector3f position(mySpawnPosition[0], mySpawnPosition[1], mySpawnPosition[2]);
	return zones->AreZonesEnabled() && zones->IsInsideZone(position, locSideOfTeam(myTeam));
}

// Kept relative to the drop position so that PrivDeliver can add it to each unit's own point and
// the group keeps its spread. Example: a drop at x 700 with a rally point at x 760 stores 60.
void PLG_Spawner::SetRallyPoint(f32 aX, f32 aZ)
{
	myRallyPointDiff[0] = aX - mySpawnPosition[0];
	myRallyPointDiff[1] = 0.0f;
	myRallyPointDiff[2] = aZ - mySpawnPosition[2];
}

// Takes the payload as a whole or leaves the old one untouched. The entries must not be null, as
// they are priced before anything else is tested. The price is charged here and not when the units
// land.
bool PLG_Spawner::SetPayload(const PLCO_UnitType* const* someTypes, u32 aCount)
{
	// The payload under way is already paid for and announced, so it can't be exchanged before
	// Spawn or Cancel ends the drop.
	if (myIsSpawningFlag)
		return false;
	s32 cost = 0;
	for (u32 i = 0; i < aCount; ++i)
		cost += PrivCostOf(*someTypes[i]);
	// Without a match the single-player exemption does not apply, and a player's payload still has
	// to pass PrivIsPayloadAllowed.
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// A script's drop gives what the script names, whatever the owner's
	// role and team.
	if (!(game && game->GetPlayers().myMatch.mySinglePlayerFlag) && mySpawnSource != SOURCE_SCRIPT && !PrivIsPayloadAllowed(someTypes, aCount))
		return false;
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (aCount == 0)
		QC_LOG("Requested Payload was empty");
	else if (myCostDisabledFlag || (owner && owner->GetAP() >= cost))
	{
		myPayload.SetSize(0);
		for (u32 i = 0; i < aCount; ++i)
			myPayload.Add(someTypes[i]);
		myLastCost = 0;
		// The owner can't be null here: with costs enabled, the branch is entered only if an owner
		// had enough points. Exactly enough will do, so 500 points buy a payload of 500.
		if (!myCostDisabledFlag)
		{
			(void)owner->ChangeAP(-cost);
			myLastCost = cost;
		}
		return true;
	}
	// Reached by an empty payload as well as by one that is too expensive. A payload refused for
	// role or team returned earlier, without this message.
	if (owner)
		(void)owner->SpawnerCantSetPayload(0);
	QC_LOG("Failed to set %d units, cost %d AP", s32(aCount), cost);
	return false;
}

// One forbidden entry refuses the whole payload. Without player info, role and team are both 0, so
// the faction is 0 and a type of any other faction is refused.
bool PLG_Spawner::PrivIsPayloadAllowed(const PLCO_UnitType* const* someTypes, u32 aCount) const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
	const u32 role = info ? info->myRoleId : 0;
	// A unit type names its faction, the player its team of the match.
	const s32 ownFaction = locFactionOfTeam(info ? info->myTeam : 0);
	for (u32 i = 0; i < aCount; ++i)
	{
		const PLCO_UnitType& type = *someTypes[i];
		const QC_GrowingArray<u32>& blackList = type.GetRoleBlackList();
		for (s32 j = 0; j < blackList.Count(); ++j)
		{
			if (blackList[j] == role)
			{
				QC_LOG("Unit not allowed for current Player Role");
				return false;
			}
		}
		if (type.GetPriceTypeForRole(role) == REBATE_LIMITED)
		{
			QC_LOG("Unit not allowed for current Player Role (was LIMITED, not valid in multiplayer matches!)");
			return false;
		}
		if (type.GetTeam() != ownFaction)
		{
			QC_LOG("Unit not allowed for current Player Team (unit was from the other team, not allowed in multiplayer matches!)");
			return false;
		}
	}
	return true;
}

// Starts the clock only; the payload is neither checked nor changed. With 5 seconds before and 10
// after, a start at 100 lands after 105 and allows the next start at 115.
bool PLG_Spawner::StartSpawn()
{
	const f32 now = QI_Time::ourCurrentTime;
	if (myNextSpawnAvailableTime > now || !myIsEnabledFlag)
		return false;
	myNextSpawnAvailableTime = now + myDelayBeforeSpawn + myDelayAfterSpawn;
	mySpawnTime = now + myDelayBeforeSpawn;
	myIsSpawningFlag = 1;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	// Without a match there is nobody to announce the drop to, but it is still scheduled.
	if (!game)
		return true;
	f32 direction[3];
	GetSpawnDirection(direction);
	u32 types[MAX_REPORTED_TYPES];
	const u32 count = PrivPayloadIndices(types);
	// Players get the full delay here; ReportToPlayer sends what is left of it to a player who
	// asks later.
	game->GetPlayers().SetDropImminent(myTeam, PrivOwnerSlot(), mySpawnPosition[0], mySpawnPosition[1], mySpawnPosition[2],
		direction[0], direction[1], direction[2], count, types, myDelayBeforeSpawn);
	return true;
}

bool PLG_Spawner::IsAvailable() const
{
	return !myIsSpawningFlag && QI_Time::ourCurrentTime >= myNextSpawnAvailableTime && myIsEnabledFlag;
}

// The time must be strictly past, so even a drop without delay lands on a later clock value than
// the one it started at.
bool PLG_Spawner::Update()
{
	if (mySpawnTime > 0.0f && QI_Time::ourCurrentTime > mySpawnTime && myIsSpawningFlag)
	{
		// Cleared before Spawn so that the drop lands once.
		mySpawnTime = -1.0f;
		(void)Spawn();
	}
	return true;
}

bool PLG_Spawner::SpawnNow()
{
	if (!myIsSpawningFlag)
		return false;
	// Landing early also lifts the wait after the drop: any clock value from 0 up passes the test
	// for the next start.
	myNextSpawnAvailableTime = 0.0f;
	mySpawnTime = -1.0f;
	(void)Spawn();
	return true;
}

// Empties the payload one entry at a time and is reached from Update and SpawnNow.
// myIsSpawningFlag stays set until the end, so SetPayload is refused while the loop runs.
bool PLG_Spawner::Spawn()
{
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (owner && myPayload.Count() > 0)
		(void)owner->SpawnerSpawning();
	TVNO_StatsManager* stats = locStatistics();
	if (stats)
		stats->ClearPendingUnitTypes();
	// A drop whose deployment zone was lost lands without the zone test.
	s32 source = mySpawnSource;
	if (myOwner && myOwner->myZoneLostFlag)
	{
		// Used up by this drop, so the next one is tested against the zones again. A script's drop
		// keeps its own source.
		myOwner->myZoneLostFlag = false;
		source = source == SOURCE_PLAYER ? SOURCE_ZONE_LOST : source;
	}
	QC_GrowingArray<u16> delivered;
	delivered.Init(15, 15);
	// Shared by all units of the drop: the spread that one unit needed is where the search for the
	// next begins.
	s32 tries = 0;
	while (myPayload.Count() > 0)
	{
		// The payload holds const pointers, while creating a unit takes the set's own changeable
		// entry, hence the way through the index.
		const s32 index = myPayload[0] ? myPayload[0]->GetIndex() : -1;
		PLCO_UnitType* type = myUnitTypes ? myUnitTypes->GetUnitTypeByIndex(index) : nullptr;
		// The count still includes this unit and shrinks with each pass, which gives every unit of
		// the drop its own place in the pattern.
		QC_Vector3f next = GetDropPoint(myPayload.Count());
		PLG_Unit* unit = type ? PrivCreateUnit(*type, source, tries, next) : nullptr;
		if (!unit)
		{
			QC_ERROR("PLG_Spawner::Spawn(): failed to spawn unit of type %d", index);
			if (owner && myPayload[0])
				(void)owner->AddApRegrowth(PrivCostOf(*myPayload[0]));
		}
		// The last entry fills the gap, which avoids shifting the list: A, B, C are dropped as A,
		// C, B. An entry goes whether or not its unit was made, so the loop always ends.
		myPayload[0] = myPayload[myPayload.Count() - 1];
		myPayload.RemoveAtIndex(myPayload.Count() - 1);
		if (!unit)
			continue;
		PrivDeliver(*unit, next);
		// The ids are collected so that the owner hears of the whole drop in one message after the
		// loop.
		delivered.Add(unit->GetUnitId());
		if (stats)
			stats->ClearPendingUnitTypes();
	}
	if (owner && delivered.Count() > 0)
		(void)owner->SpawnerSpawningDone(static_cast<u32>(delivered.Count()), delivered.GetData());
	if (PLG_MatchContext* game = PLG_MatchContext::Current(); game && owner)
		(void)game->GetCommands().PlayerAction(owner, locUnitsDeployedAction);
	myIsSpawningFlag = 0;
	return true;
}

// Tries the pattern place first, then random places around it with a growing spread. aTries goes
// up after a success too. On return aNext holds the last place drawn, not the one the unit was
// created at; PrivDeliver builds the rally target from it.
PLG_Unit* PLG_Spawner::PrivCreateUnit(PLCO_UnitType& aType, s32 aSpawnSource, s32& aTries, QC_Vector3f& aNext)
{
	// With no free unit id left, returning here saves the tries for nothing.
	PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
	if (!units || !units->HasFreeUnitIds())
		return nullptr;
	const QC_Vector3f base = aNext;
	QC_Vector3f candidate = base;
	PLG_Unit* unit = nullptr;
	for (s32 spread = 2 * aTries + 1; spread < locSpreadLimit && !unit; spread += 2, ++aTries)
	{
		const f32 heading = GetDropHeading();
		if (aType.GetUnitCategory() == CATEGORY_DEEP_WATER)
			candidate.z += candidate.z > locDeepWaterMiddleZ ? locDeepWaterShift : -locDeepWaterShift;
		PLG_Unit::CreateArgs args;
		args.myOwner = myOwner;
		args.myNameValue = -1;
		args.myType = &aType;
		args.myPosition = candidate;
		args.myHeading = heading;
		args.mySpawnSource = aSpawnSource;
		args.myPlacementMode = PLG_UnitContainer::SEARCH_PLACEMENT;
		args.mySquadDefinitionKey = 0;
		args.myScriptKey = myPythonKey;
		args.myInvulnerableFlag = mySpawnsInvulnerableFlag;
		unit = units->CreateUnit(args);
		const f32 r1 = QC_Random::GetFloat();
		const f32 r2 = QC_Random::GetFloat();
		const f32 tries = static_cast<f32>(aTries);
		// Always drawn from the base, so offsets and the deep-water shift do not add up over the
		// tries. The spread is 2 * tries + 1: at try 4 it is 9, and a random value of 0.5 gives
		// 4.5 - 4, an offset of 0.5.
		candidate.Set(base.x + static_cast<f32>(spread) * r2 - tries, base.y, base.z + static_cast<f32>(spread) * r1 - tries);
	}
	aNext = candidate;
	return unit;
}

// Gives a created unit its team, sends it off and counts it for the owner.
void PLG_Spawner::PrivDeliver(PLG_Unit& aUnit, const QC_Vector3f& aNext)
{
	PLG_MatchContext* game = PLG_MatchContext::Current();
	PLG_PlayerContainer* players = game ? &game->GetPlayers() : nullptr;
	aUnit.SetTeam(myTeam);
	if (players)
		players->UnitSetTeam(aUnit.GetUnitId(), myTeam);
	const PLCO_UnitType& type = *aUnit.GetType();
	const bool deepWaterFlag = type.GetUnitCategory() == CATEGORY_DEEP_WATER;
	// The squares are compared, which needs no root: an offset of 2 gives 4 and no move, an offset
	// of 3 gives 9 and a move. Deep-water units never get the move.
	const f32 rallySquared = myRallyPointDiff[0] * myRallyPointDiff[0] + myRallyPointDiff[1] * myRallyPointDiff[1]
		+ myRallyPointDiff[2] * myRallyPointDiff[2];
	if (type.GetHealth() == 0)
	{
		// A type without health is killed at once, by nobody.
		aUnit.KillUnattributed();
	}
	else if (rallySquared > locMinRallySquared && !deepWaterFlag)
	{
		// To the rally point, as far from it as the next drop point is from
		// the drop position, at the unit's own speed and without a final
		// heading; a unit without a mover stays where it landed.
		const QC_Vector3f rally(aNext.x + myRallyPointDiff[0], aNext.y, aNext.z + myRallyPointDiff[2]);
		if (!aUnit.MoveToPosition(rally, locNoHeading, locOwnSpeed, false, PLG_Unit::NO_PATH_TYPE, true, rally))
			QC_LOG("PLG_Spawner::Spawn(): unit %d stays at its drop point: it takes no move order", s32(aUnit.GetUnitId()));
	}
	// Only real players' drops count in the statistics; the script's units and fortifications do
	// not.
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (!owner || owner->GetPlayerIndex() == PLG_PlayerContainer::SCRIPT_SLOT || aUnit.myIsFortificationUnitFlag)
		return;
	TVNO_StatsManager* stats = locStatistics();
	TVNO_StatsManager::Stats* record = stats ? stats->GetStatsForPlayer(owner->GetPlayerIndex()) : nullptr;
	if (!record)
		return;
	record->AddReinforcementPointsSpent(PrivCostOf(type));
	record->AddNumLevelUps(type.GetIndex(), 0);
	// Counts the unit types that became pending while this unit was created. Spawn clears that
	// list after delivery, so they are not counted again for the next unit.
	for (s32 i = 0; i < stats->GetNumPendingUnitTypes(); ++i)
		record->AddNumLevelUps(stats->GetPendingUnitType(i), 0);
}

// Pays back the stored price instead of pricing the payload anew, so a role changed since then
// does not alter the sum. The spawning flag and the zeroed cost keep a second call from paying
// again.
void PLG_Spawner::Cancel()
{
	if (!myIsSpawningFlag)
		return;
	PLCO_IPlayer* owner = PrivOwnerPlayer();
	if (!myCostDisabledFlag && owner)
		(void)owner->ChangeAP(myLastCost);
	myLastCost = 0;
	myIsSpawningFlag = 0;
	if (myOwner)
		myOwner->myZoneLostFlag = false;
}

// Tells one player of a drop that is still to come, with the time left: due at 105, it reports 3
// at 102. True also means that there was nothing to tell.
bool PLG_Spawner::ReportToPlayer(PLCO_IPlayer& aPlayer) const
{
	const f32 now = QI_Time::ourCurrentTime;
	if (!(mySpawnTime > 0.0f && mySpawnTime > now))
		return true;
	f32 direction[3];
	GetSpawnDirection(direction);
	u32 types[MAX_REPORTED_TYPES];
	const u32 count = PrivPayloadIndices(types);
	(void)aPlayer.SpawnerDeployed(PrivOwnerSlot(), myTeam, mySpawnPosition[0], mySpawnPosition[1], mySpawnPosition[2],
		direction[0], direction[1], direction[2], count, types, mySpawnTime - now, 0);
	return true;
}

// Gives the set direction or else a level unit vector towards the map middle: from x 468, z 368
// the distances are 300 and 400, the length 500 and the result 0.6, 0, 0.8. Exactly at the middle
// it is zero.
void PLG_Spawner::GetSpawnDirection(f32 aDirection[3]) const
{
	if (myIsDirectionSetFlag)
	{
		for (u32 i = 0; i < 3; ++i)
			aDirection[i] = mySpawnDirection[i];
		return;
	}
	const f32 x = locMiddle - mySpawnPosition[0];
	const f32 z = locMiddle - mySpawnPosition[2];
	const f32 length = std::sqrt(x * x + z * z);
	aDirection[0] = length > 0.0f ? x / length : 0.0f;
	aDirection[1] = 0.0f;
	aDirection[2] = length > 0.0f ? z / length : 0.0f;
}

// Stores the direction at length 1. A zero vector stays zero instead of dividing by zero, and
// still counts as set.
void PLG_Spawner::SetSpawnDirection(f32 aX, f32 aY, f32 aZ)
{
	const f32 length = std::sqrt(aX * aX + aY * aY + aZ * aZ);
	const f32 scale = length > 0.0f ? 1.0f / length : 0.0f;
	mySpawnDirection[0] = aX * scale;
	mySpawnDirection[1] = aY * scale;
	mySpawnDirection[2] = aZ * scale;
	myIsDirectionSetFlag = 1;
}

// Measured from the drop position, not from each unit's place, so a drop faces one way. A
// direction given to SetSpawnDirection has no part in it.
f32 PLG_Spawner::GetDropHeading() const
{
	// Dropped units face the first active command point of a multiplayer
	// Assault or TugOfWar match; otherwise, and without an active point,
	// the map middle.
	f32 targetX = locMiddle;
	f32 targetZ = locMiddle;
	PLG_MatchContext* game = PLG_MatchContext::Current();
	const TVNG_GameMode* mode = game ? game->GetGameMode() : nullptr;
	const TVNG_CommandPointContainer* points = game ? game->GetCommandPoints() : nullptr;
	if (mode && points && !game->IsSinglePlayer() &&
		(mode->myModeType == TVNO_GameMode::MODE_ASSAULT || mode->myModeType == TVNO_GameMode::MODE_TUG_OF_WAR))
	{
		for (s32 i = 0; i < points->GetCount(); ++i)
		{
			const TVNG_CommandPoint* point = points->GetCommandPoint(i);
			if (point && point->IsActive())
			{
				targetX = point->GetPosition().x;
				targetZ = point->GetPosition().z;
				break;
			}
		}
	}
	// With x as the first argument, heading 0 looks along positive z and a quarter turn along
	// positive x.
	return std::atan2(targetX - mySpawnPosition[0], targetZ - mySpawnPosition[2]);
}

// Turns the number of units still to drop into a column (remainder by 5) and a row (quotient).
// With 6 remaining, that is column 1 and row 1, so -4.5 in both x and z. The height is the
// ground's, or 0 without a map.
QC_Vector3f PLG_Spawner::GetDropPoint(s32 aRemaining) const
{
	const f32 x = mySpawnPosition[0] + (static_cast<f32>(aRemaining % locPatternColumns) - locPatternCentre) * locPatternSpacing;
	const f32 z = mySpawnPosition[2] + (static_cast<f32>(aRemaining / locPatternColumns) - locPatternCentre) * locPatternSpacing;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return QC_Vector3f(x, map ? map->GetGroundY(x, z, true, true) : 0.0f, z);
}

s32 PLG_Spawner::GetPayloadCost() const
{
	s32 cost = 0;
	for (s32 i = 0; i < myPayload.Count(); ++i)
		cost += PrivCostOf(*myPayload[i]);
	return cost;
}

// Fills at most MAX_REPORTED_TYPES entries, the size of the callers' arrays, and returns how many
// are valid. A longer payload is reported in part but dropped in full.
u32 PLG_Spawner::PrivPayloadIndices(u32 someIndices[MAX_REPORTED_TYPES]) const
{
	const u32 count = static_cast<u32>(myPayload.Count() < s32(MAX_REPORTED_TYPES) ? myPayload.Count() : s32(MAX_REPORTED_TYPES));
	for (u32 i = 0; i < count; ++i)
		someIndices[i] = static_cast<u32>(myPayload[static_cast<s32>(i)]->GetIndex());
	return count;
}

// Priced for the owner's role at the time of the call, or for role 0 without an owner, so the same
// type can cost differently after a role change.
s32 PLG_Spawner::PrivCostOf(const PLCO_UnitType& aType) const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	const PLCO_PlayerInfo* info = owner ? owner->GetPlayerInfo() : nullptr;
	return aType.GetCostForRole(info ? info->myRoleId : 0);
}

PLCO_IPlayer* PLG_Spawner::PrivOwnerPlayer() const
{
	return myOwner ? myOwner->myPlayer : nullptr;
}

// 255 stands for no owner and is also the index that Init takes for the script player.
u8 PLG_Spawner::PrivOwnerSlot() const
{
	const PLCO_IPlayer* owner = PrivOwnerPlayer();
	return owner ? owner->GetPlayerIndex() : 255;
}

// Entries are numbered from 1 and store the type's index, with -1 for an empty entry. A failure to
// get a member ends the writing at once.
bool PLG_Spawner::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (s32 i = 0; i < myPayload.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locPayloadMember, static_cast<u32>(i + 1));
		if (!member)
			return false;
		member->AddIntParameter("unitType", myPayload[i] ? myPayload[i]->GetIndex() : -1);
	}
	return true;
}

// False means that the entry is not a payload entry. One whose type can't be found is logged and
// dropped but still counts as handled, so the rest of the payload can load.
bool PLG_Spawner::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locPayloadMember) != 0)
		return false;
	const PLCO_UnitType* type = myUnitTypes ? myUnitTypes->GetUnitTypeByIndex(aMember.GetIntParameter("unitType")) : nullptr;
	if (!type)
	{
		QC_ERROR("PLG_Spawner: a saved payload entry names no unit type (%d)", aMember.GetIntParameter("unitType"));
		return true;
	}
	myPayload.Add(type);
	return true;
}
