// The spawner commands (payload, drop point, rally point, starting a drop)
// and the long move of a unit. Every sender is checked first: it holds a
// slot of the match, is no spectator, and names only unit types and units
// that exist and that it may order, at positions that are finite numbers; a
// refused command changes nothing and logs one line.
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_Game.h"
#include "PLG_Spawner.h"
#include "PLG_StatisticsReporter.h"
#include "PLG_Unit.h"
#include "QC_Debug.h"

namespace
{
	// Command kinds counted per slot.
	constexpr u32 locPayloadCommandKind = 20;
	constexpr s32 locLongMoveCommandKind = 30;
	constexpr s32 locPlayerTypeComputer = 1;
	// PrivCommandSender's answer for a spectator it removed.
	constexpr u32 locRefusedSpectator = PLG_PlayerContainer::NUM_SLOTS + 1;
}

u32 PLG_Game::PrivCommandSender(PLCO_IPlayer* aPlayer, s32 aKind, const char* aSpectatorText)
{
	const u32 slot = PrivSenderSlot(aPlayer);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
	{
		QC_LOG("PLG_Game: a command from a player not in the match ignored");
		return PLG_PlayerContainer::NUM_SLOTS;
	}
	if (aKind >= 0)
		myPlayers.CountCommand(aPlayer, static_cast<u32>(aKind));
	if (aPlayer->IsSpectator())
	{
		// The removal logs the refusal, once.
		myPlayers.RemovePlayer(slot, aSpectatorText, true);
		return locRefusedSpectator;
	}
	return slot;
}

bool PLG_Game::SpawnerSetPayload(PLCO_IPlayer* aPlayer, u8 aCount, const u32* someUnitTypeIds)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, -1, "ERROR! - recieved command from spectator. Removing Player");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	myPlayers.CountCommand(aPlayer, locPayloadCommandKind);
	const PLCO_UnitType* types[255];
	for (u32 i = 0; i < aCount; ++i)
	{
		types[i] = myPlayers.myUnitTypes && someUnitTypeIds ? myPlayers.myUnitTypes->GetUnitTypeById(someUnitTypeIds[i]) : nullptr;
		if (!types[i])
		{
			QC_LOG("PLG_Game::SpawnerSetPayload(): illegal client request");
			return true;
		}
	}
	if (!myPlayers.GetSlot(slot)->GetSpawner().SetPayload(types, aCount))
		QC_LOG("PLG_Game::SpawnerSetPayload(): illegal client request");
	return true;
}

bool PLG_Game::SpawnerSetSpawnPosition(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("SpawnerSetSpawnPosition", { aX, aY, aZ }))
		return true;
	const u32 slot = PrivCommandSender(aPlayer, -1, "ERROR! - recieved command from spectator. Removing Player");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return slot == locRefusedSpectator;
	// A drop point off the playable map is refused as a drop from there is
	// (SpawnerStartSpawn): nothing is kept or told to the players.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (map && !map->IsInsidePlayableArea(aX, aZ))
		return PrivIgnore("SpawnerSetSpawnPosition", "a drop position off the map refused");
	PLG_Spawner& spawner = myPlayers.GetSlot(slot)->GetSpawner();
	const f32* position = spawner.GetSpawnPosition();
	if (position[0] == aX && position[1] == aY && position[2] == aZ)
		return true;
	if (!spawner.SetSpawnPosition(aX, aY, aZ, true))
	{
		const PLCO_PlayerInfo* info = aPlayer->GetPlayerInfo();
		QC_ERROR("ERROR - invalid spawn position. Player id: %u, is AI player: %s", slot,
			info && info->myPlayerType == locPlayerTypeComputer ? "yes" : "no");
	}
	myPlayers.SetSpawnPosition(slot, aX, aY, aZ);
	return true;
}

bool PLG_Game::SpawnerSetRallyPoint(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("SpawnerSetRallyPoint", { aX, aY, aZ }))
		return true;
	const u32 slot = PrivCommandSender(aPlayer, -1, "ERROR! - received command from spectator. Removing Player");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return slot == locRefusedSpectator;
	myPlayers.GetSlot(slot)->GetSpawner().SetRallyPoint(aX, aZ);
	return true;
}

bool PLG_Game::SpawnerStartSpawn(PLCO_IPlayer* aPlayer, bool /*aFlag*/)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCommandSender(aPlayer, -1, "ERROR! - recieved command from spectator. Removing Player");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return slot == locRefusedSpectator;
	const PLCO_PlayerInfo* info = aPlayer->GetPlayerInfo();
	if (!info || info->myRoleId == 0)
		return PlayerJoinTeam(aPlayer, info ? info->myTeam : 0, false, false);
	PLG_Spawner& spawner = myPlayers.GetSlot(slot)->GetSpawner();
	const QC_GrowingArray<const PLCO_UnitType*>& payload = spawner.GetPayload();
	if (payload.Count() == 0)
		return PrivIgnore("SpawnerStartSpawn", "an empty payload ignored");
	// The drop's units are placed around its position; when no free point
	// within the search's reach lies on the map, they would stand where it
	// was asked, off the map. Such a drop is refused and keeps its payload.
	const f32* position = spawner.GetSpawnPosition();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (map && !map->IsInsidePlayableArea(position[0], position[2]))
		return PrivIgnore("SpawnerStartSpawn", "a drop position off the map refused", false);
	if (mySinglePlayerFlag && slot == 0)
		PrivReportSpawnedTypes(payload);
	return spawner.StartSpawn() || PrivIgnore("SpawnerStartSpawn", "the drop is not available", false);
}

void PLG_Game::PrivReportSpawnedTypes(const QC_GrowingArray<const PLCO_UnitType*>& somePayload)
{
	// Each type once, with the number of its entries, as it is first met
	// walking from the payload's last entry to its first.
	for (s32 i = somePayload.Count() - 1; i >= 0; --i)
	{
		bool seenFlag = false;
		for (s32 j = i + 1; j < somePayload.Count() && !seenFlag; ++j)
			seenFlag = somePayload[j] == somePayload[i];
		if (seenFlag)
			continue;
		s32 count = 0;
		for (s32 j = 0; j <= i; ++j)
			count += somePayload[j] == somePayload[i] ? 1 : 0;
		PLG_StatisticsReporter::ReportSpawn(static_cast<s32>(somePayload[i]->GetNameHash()), count);
	}
}

bool PLG_Game::DivizizarLongMove(PLCO_IPlayer* aPlayer, u16 aUnitId, f32 aTargetX, f32 aTargetZ)
{
	const Scope enteredMatch(*this);
	if (!PrivAreFinite("DivizizarLongMove", { aTargetX, aTargetZ }))
		return true;
	const u32 slot = PrivCommandSender(aPlayer, locLongMoveCommandKind, "ERROR! - recieved command from spectator. Removing Player");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	const PLG_Unit* unit = PrivCommandUnit(aUnitId);
	if (!unit)
		return PrivIgnoreMissing("unit", aUnitId);
	if (!unit->IsOwnedBy(aPlayer))
	{
		myPlayers.RemovePlayer(slot, "PLG_Game::DivizizarLongMove(): Not units owner", false);
		return false;
	}
	myPlayers.DivizizarLongMove(aPlayer, aUnitId, unit->GetTeam(), aTargetX, aTargetZ);
	return true;
}
