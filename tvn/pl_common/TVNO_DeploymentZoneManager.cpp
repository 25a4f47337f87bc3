#include "TVNO_DeploymentZoneManager.h"

#include "PLCO_Map.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "TVNO_DeploymentZone.h"

#include <cstring>

namespace
{
	const char* const locZoneMember = "TVNO_DeploymentZoneManager::deploymentZone";
	const char* const locTeamZoneMember = "TVNO_DeploymentZoneManager::teamZone";
	constexpr u32 locManagerId = 1;
}

TVNO_DeploymentZoneManager* TVNO_DeploymentZoneManager::ExchangeCurrent(TVNO_DeploymentZoneManager* anInstance)
{
	TVNO_DeploymentZoneManager* previous = ourInstance;
	ourInstance = anInstance;
	return previous;
}

TVNO_DeploymentZoneManager* TVNO_DeploymentZoneManager::GetInstance()
{
	if (!ourInstance)
		ourInstance = new TVNO_DeploymentZoneManager();
	return ourInstance;
}

void TVNO_DeploymentZoneManager::DestroyInstance()
{
	delete ourInstance;
	ourInstance = nullptr;
}

TVNO_DeploymentZoneManager* TVNO_DeploymentZoneManager::CreateDetached()
{
	return new TVNO_DeploymentZoneManager(true);
}

TVNO_DeploymentZoneManager::TVNO_DeploymentZoneManager(bool aDetachedFlag)
	: PLCO_Persistent<TVNO_DeploymentZoneManager>(aDetachedFlag ? 0 : locManagerId)
	, myEmptyTileValue(EMPTY_TILE)
	, myChangedFlag(0)
	, myZonesEnabledFlag(0)
	, myOutOfDateFlags{ true, true }
	, myDetachedFlag(aDetachedFlag)
{
	for (s32 team = 0; team < NUM_TEAMS; ++team)
		myTeamZones[team].Init(4, 4);
	myZones.Init(4, 4);
	std::memset(myTileColors, INITIAL_TILE, sizeof(myTileColors));
	if (aDetachedFlag)
		return;
	// The manager is published before its saved zones load, so that a zone
	// made by the load finds it.
	ourInstance = this;
	AddMemoryMember("myTileColors", &myTileColors);
	AddMemoryMember("myZonesEnabledFlag", &myZonesEnabledFlag);
	(void)LoadMembers();
}

TVNO_DeploymentZoneManager::~TVNO_DeploymentZoneManager()
{
	for (s32 team = 0; team < NUM_TEAMS; ++team)
		myTeamZones[team].SetSize(0);
	myZones.DeleteAll();
	if (ourInstance == this)
		ourInstance = nullptr;
}

s32 TVNO_DeploymentZoneManager::FindZone(const char* aName) const
{
	if (!aName)
		return -1;
	for (s32 i = 0; i < myZones.Count(); ++i)
	{
		if (std::strcmp(myZones[i]->GetName(), aName) == 0)
			return i;
	}
	return -1;
}

TVNO_DeploymentZone* TVNO_DeploymentZoneManager::FindZoneByName(const char* aName) const
{
	return GetZone(FindZone(aName));
}

s32 TVNO_DeploymentZoneManager::AddZone(const char* aName)
{
	const s32 found = FindZone(aName);
	if (found >= 0)
		return found;
	TVNO_DeploymentZone* zone = TVNO_DeploymentZone::Create(aName);
	if (!zone)
		return -1;
	if (!myZones.Add(zone))
	{
		delete zone;
		return -1;
	}
	return myZones.Count() - 1;
}

bool TVNO_DeploymentZoneManager::RemoveZone(const char* aName)
{
	TVNO_DeploymentZone* zone = FindZoneByName(aName);
	if (!zone)
		return false;
	for (s32 team = 0; team < NUM_TEAMS; ++team)
		PrivRemoveFromTeam(zone, team);
	myChangedFlag = 1;
	(void)myZones.RemoveInOrder(zone);
	delete zone;
	return true;
}

void TVNO_DeploymentZoneManager::PrivRemoveFromTeam(TVNO_DeploymentZone* aZone, s32 aTeam)
{
	(void)myTeamZones[aTeam].RemoveInOrder(aZone);
	myOutOfDateFlags[aTeam] = true;
}

s32 TVNO_DeploymentZoneManager::GetIndexForTeam(s32 aTeam) const
{
	if (aTeam == 0 || aTeam == 1)
		return aTeam;
	QC_ERROR("ERROR: Wrong team ID %u", u32(aTeam));
	return -1;
}

void TVNO_DeploymentZoneManager::AddZoneToTeam(s32 aZoneIndex, s32 aTeam)
{
	TVNO_DeploymentZone* zone = GetZone(aZoneIndex);
	if (!zone)
		return;
	if (aTeam == TEAM_NEUTRAL)
	{
		QC_ERROR("trying to assign zone %i to team %i (NEUTRAL)", aZoneIndex, aTeam);
		myChangedFlag = 1;
		return;
	}
	const s32 team = GetIndexForTeam(aTeam);
	if (team < 0)
		return;
	(void)myTeamZones[team].AddUnique(zone);
	myOutOfDateFlags[team] = true;
	myChangedFlag = 1;
}

void TVNO_DeploymentZoneManager::RemoveZoneFromTeam(s32 aZoneIndex, s32 aTeam)
{
	TVNO_DeploymentZone* zone = GetZone(aZoneIndex);
	if (!zone)
		return;
	if (aTeam == TEAM_NEUTRAL)
	{
		for (s32 team = 0; team < NUM_TEAMS; ++team)
			PrivRemoveFromTeam(zone, team);
	}
	else
	{
		const s32 team = GetIndexForTeam(aTeam);
		if (team < 0)
			return;
		PrivRemoveFromTeam(zone, team);
	}
	myChangedFlag = 1;
}

void TVNO_DeploymentZoneManager::RebuildTeamImage(s32 aTeam)
{
	const s32 team = GetIndexForTeam(aTeam);
	if (team < 0)
		return;
	u8* tiles = myTileColors[team];
	std::memset(tiles, u8(myEmptyTileValue), sizeof(myTileColors[team]));
	for (s32 z = 0; z < TILE_SIDE; ++z)
	{
		for (s32 x = 0; x < TILE_SIDE; ++x)
		{
			for (const TVNO_DeploymentZone* zone : myTeamZones[team])
			{
				const u8 value = zone->GetMaskValue(x, z);
				if (value != 0)
					tiles[x + z * TILE_SIDE] = u8(value / 64 + 1);
			}
		}
	}
	myOutOfDateFlags[team] = false;
}

const u8* TVNO_DeploymentZoneManager::GetTeamImage(s32 aTeam)
{
	const s32 team = GetIndexForTeam(aTeam);
	if (team < 0)
		return nullptr;
	if (myOutOfDateFlags[team])
		RebuildTeamImage(team);
	return myTileColors[team];
}

TVNO_DeploymentZoneManager::TeamZoneValues::TeamZoneValues()
{
	for (auto& team : myIds)
		for (QC_GrowingArray<s16>& layer : team)
			(void)layer.Init(16, 16);
}

bool TVNO_DeploymentZoneManager::ComputeTeamZoneValues(const TerrainLayers& aTerrain, TeamZoneValues& someValues)
{
	if (!myChangedFlag)
		return false;
	for (s32 team = 0; team < NUM_TEAMS; ++team)
	{
		const u8* tiles = GetTeamImage(team);
		for (QC_GrowingArray<s16>& layer : someValues.myIds[team])
			(void)layer.SetSize(0);
		for (s32 z = 0; z < TILE_SIDE; ++z)
		{
			for (s32 x = 0; x < TILE_SIDE; ++x)
			{
				if (tiles[x + z * TILE_SIDE] == u8(myEmptyTileValue))
					continue;
				const s32 cellX = s32(f32(x) / f32(TILE_SIDE) * f32(TerrainLayers::GRID_SIDE));
				const s32 cellZ = s32(f32(z) / f32(TILE_SIDE) * f32(TerrainLayers::GRID_SIDE));
				for (s32 layer = 0; layer < TerrainLayers::NUM_LAYERS; ++layer)
				{
					const s16 id = aTerrain.GetTerrainId(layer, cellX, cellZ);
					if (aTerrain.IsPassable(layer, cellX, cellZ) && id > 0)
						(void)someValues.myIds[team][layer].AddUnique(id);
				}
			}
		}
	}
	myChangedFlag = 0;
	return true;
}

bool TVNO_DeploymentZoneManager::GetTeamZones(s32 aTeam, QC_GrowingArray<TVNO_DeploymentZone*>& someZones) const
{
	const s32 team = GetIndexForTeam(aTeam);
	if (team < 0)
		return false;
	someZones = myTeamZones[team];
	return someZones.Count() > 0;
}

bool TVNO_DeploymentZoneManager::IsInsideZone(const QC_Vector3f& aPosition, s32 aTeam) const
{
	const s32 team = GetIndexForTeam(aTeam);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	s32 cell[2];
	if (team < 0 || !map || !map->WorldToCell(aPosition, cell))
		return false;
	if (!map->IsInsidePlayableArea(aPosition.x, aPosition.z))
		return false;
	// The grid has one cell fewer than heights; its last row of cells (the
	// map's far edge) falls on the last tile.
	const s32 cellsX = map->GetWidth() > 1 ? map->GetWidth() - 1 : 1;
	const s32 cellsZ = map->GetHeight() > 1 ? map->GetHeight() - 1 : 1;
	s32 tileX = s32(f32(TILE_SIDE) / f32(cellsX) * f32(cell[0]));
	s32 tileZ = s32(f32(TILE_SIDE) / f32(cellsZ) * f32(cell[1]));
	tileX = tileX < TILE_SIDE ? tileX : TILE_SIDE - 1;
	tileZ = tileZ < TILE_SIDE ? tileZ : TILE_SIDE - 1;
	for (const TVNO_DeploymentZone* zone : myTeamZones[team])
	{
		if (zone->GetMaskValue(tileX, tileZ) != 0)
			return true;
	}
	return false;
}

bool TVNO_DeploymentZoneManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	if (myDetachedFlag)
		return true;
	for (s32 i = 0; i < myZones.Count(); ++i)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locZoneMember, u32(i + 1));
		if (!member)
			return false;
		member->AddStringParameter("zoneImage", myZones[i]->GetName());
	}
	u32 key = 1;
	for (s32 team = 0; team < NUM_TEAMS; ++team)
	{
		for (const TVNO_DeploymentZone* zone : myTeamZones[team])
		{
			PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locTeamZoneMember, key++);
			if (!member)
				return false;
			member->AddIntParameter("zoneIndex", FindZone(zone->GetName()));
			member->AddIntParameter("zoneTeam", team);
		}
	}
	return true;
}

bool TVNO_DeploymentZoneManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locZoneMember) == 0)
	{
		(void)AddZone(aMember.GetParameter("zoneImage"));
		return true;
	}
	if (std::strcmp(aMember.GetTypeName(), locTeamZoneMember) != 0)
		return false;
	s32 index = -1;
	s32 team = -1;
	// A save holds team lists of the two teams only, of zones it holds.
	if (!aMember.FindIntParameter("zoneIndex", index) || !aMember.FindIntParameter("zoneTeam", team) || (team != 0 && team != 1) || !GetZone(index))
	{
		QC_ERROR("TVNO_DeploymentZoneManager: a saved team zone (%s, %s) is refused",
			aMember.GetParameter("zoneIndex") ? aMember.GetParameter("zoneIndex") : "", aMember.GetParameter("zoneTeam") ? aMember.GetParameter("zoneTeam") : "");
		return false;
	}
	AddZoneToTeam(index, team);
	return true;
}
