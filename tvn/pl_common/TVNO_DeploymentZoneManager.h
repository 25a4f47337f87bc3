// The deployment zones of the match: every zone (owned; a zone's index in
// the zone array is its zone index), the two team lists (team 0 and team 1
// by side: the first and second team of the match's team definitions; the
// neutral side 2 owns no zones) and one 256 x 256 tile image per team that
// combines the team's zones. It answers whether a world position lies in a
// team's deployment area, for drops and unit placement, and hands the tile
// images to the map display and the computer players.
//
// One manager on a thread (a match's own while it runs), made by the first
// GetInstance and deleted by the
// game's teardown (DestroyInstance); persistent (id 1) so that the zones
// travel in save games:
//   member / dynamic member                         | content
//   ------------------------------------------------+-----------------------------
//   "myTileColors" (raw, 131,072 bytes)             | team 0's then team 1's tiles,
//                                                   | row-major (row = z)
//   "myZonesEnabledFlag" (1 byte)                   | the zones are in use
//   "TVNO_DeploymentZoneManager::deploymentZone" n  | "zoneImage": zone n - 1's name
//   "TVNO_DeploymentZoneManager::teamZone" n        | "zoneIndex", "zoneTeam" (0, 1):
//                                                   | team 0's list first, then team 1's
// Zones are written before team entries and in index order, so the indexes
// match after a load. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class TVNO_DeploymentZone;

class TVNO_DeploymentZoneManager : public PLCO_Persistent<TVNO_DeploymentZoneManager>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNO_DeploymentZoneManager";

	enum : s32
	{
		NUM_TEAMS = 2,
		TEAM_NEUTRAL = 2,
		TILE_SIDE = 256,
		// Tile value where none of the team's zones lies.
		EMPTY_TILE = 5,
		// Tile value of a team image before its first rebuild.
		INITIAL_TILE = 2,
	};

	static TVNO_DeploymentZoneManager* GetInstance();
	// The manager when one exists, else null (nothing made).
	static TVNO_DeploymentZoneManager* GetExisting() { return ourInstance; }
	// Makes anInstance the calling thread's current manager and answers the
	// one current before; nothing is made or deleted. A match installs its
	// own while it runs (each thread starts with none).
	static TVNO_DeploymentZoneManager* ExchangeCurrent(TVNO_DeploymentZoneManager* anInstance);
	static void DestroyInstance();
	// A manager of the caller's own that never becomes a thread's current
	// one: the client shows its zones there without touching the match's
	// (on a host the match's manager is the view thread's current one). It
	// loads nothing from a save and writes nothing into one; the caller owns
	// it.
	static TVNO_DeploymentZoneManager* CreateDetached();

	~TVNO_DeploymentZoneManager() override;
	TVNO_DeploymentZoneManager(const TVNO_DeploymentZoneManager&) = delete;
	TVNO_DeploymentZoneManager& operator=(const TVNO_DeploymentZoneManager&) = delete;

	// The index of the zone named exactly aName, -1 when none.
	s32 FindZone(const char* aName) const;
	TVNO_DeploymentZone* FindZoneByName(const char* aName) const;
	// The index of the zone aName, loaded first when it is new; -1 when it
	// cannot be loaded (logged).
	s32 AddZone(const char* aName);
	// Deletes the zone aName and takes it from both teams (zone indexes
	// above it move down by one); false when there is none.
	bool RemoveZone(const char* aName);
	// aTeam as a team list index; -1 (logged) for any team but 0 and 1.
	s32 GetIndexForTeam(s32 aTeam) const;
	// Nothing for a zone index outside the zones. The neutral side takes no
	// zone (logged); other teams outside 0..2 are refused (logged).
	void AddZoneToTeam(s32 aZoneIndex, s32 aTeam);
	// The neutral side takes the zone from both teams.
	void RemoveZoneFromTeam(s32 aZoneIndex, s32 aTeam);
	// The team's tiles: the empty value, else mask value / 64 + 1 of the
	// last zone of the team's list that covers the tile.
	void RebuildTeamImage(s32 aTeam);
	// The team's tile image, rebuilt when out of date; null for a team
	// other than 0 and 1.
	const u8* GetTeamImage(s32 aTeam);
	// The team's zones into someZones; false when the team has none.
	bool GetTeamZones(s32 aTeam, QC_GrowingArray<TVNO_DeploymentZone*>& someZones) const;
	// True when (x, z) of aPosition lies on the current map's playable
	// rectangle inside one of the team's zones.
	bool IsInsideZone(const QC_Vector3f& aPosition, s32 aTeam) const;

	s32 GetZoneCount() const { return myZones.Count(); }
	TVNO_DeploymentZone* GetZone(s32 anIndex) const { return anIndex >= 0 && anIndex < myZones.Count() ? myZones[anIndex] : nullptr; }
	bool AreZonesEnabled() const { return myZonesEnabledFlag != 0; }
	void SetZonesEnabled(bool anEnabledFlag) { myZonesEnabledFlag = anEnabledFlag ? 1 : 0; }
	// Set whenever a team gains or loses a zone; the computer players clear
	// it once they have read the zones.
	bool IsChanged() const { return myChangedFlag != 0; }
	void ClearChanged() { myChangedFlag = 0; }

	// What ComputeTeamZoneValues reads of the computer players' terrain
	// analysis: per layer a grid of GRID_SIDE x GRID_SIDE cells, row by row
	// in z, each with a passability byte and a 16-bit terrain id.
	class TerrainLayers
	{
	public:
		static constexpr s32 GRID_SIDE = 513;
		static constexpr s32 NUM_LAYERS = 4;
		virtual ~TerrainLayers() = default;
		virtual bool IsPassable(s32 aLayer, s32 aCellX, s32 aCellZ) const = 0;
		virtual s16 GetTerrainId(s32 aLayer, s32 aCellX, s32 aCellZ) const = 0;
	};
	// The terrain ids each team's zones reach, per team and layer; the
	// computer players own it.
	struct TeamZoneValues
	{
		TeamZoneValues();
		QC_GrowingArray<s16> myIds[NUM_TEAMS][TerrainLayers::NUM_LAYERS];
	};
	// Once the zones have changed: for each team, the ids (each once, in
	// tile order) of the passable cells with a positive id under the tiles
	// its zones cover, per layer; the changed flag is then cleared. True when
	// the values were made again (the computer players then refresh their
	// spawn data), false when nothing had changed.
	bool ComputeTeamZoneValues(const TerrainLayers& aTerrain, TeamZoneValues& someValues);

	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

private:
	explicit TVNO_DeploymentZoneManager(bool aDetachedFlag = false);
	void PrivRemoveFromTeam(TVNO_DeploymentZone* aZone, s32 aTeam);

	// The calling thread's (a match's while it runs).
	static inline thread_local TVNO_DeploymentZoneManager* ourInstance = nullptr;

	s32 myEmptyTileValue;
	u8 myChangedFlag;
	QC_GrowingArray<TVNO_DeploymentZone*> myTeamZones[NUM_TEAMS];
	QC_GrowingArray<TVNO_DeploymentZone*> myZones;
	u8 myZonesEnabledFlag;
	bool myOutOfDateFlags[NUM_TEAMS];
	u8 myTileColors[NUM_TEAMS][TILE_SIDE * TILE_SIDE];
	bool myDetachedFlag;
};
