// A player's reinforcement drop: the payload of unit types, the drop
// position and rally point, and the timers of a pending drop. Every player
// record embeds one (the player's own drop, persistent id of the record);
// scripts give a player further one-shot spawners that deliver free units.
//
// This form keeps the drop's state, its timers, its persistence, the
// cancelling and the reports to players. The units themselves are created
// by the unit container, which has no free unit ids yet: until it has, every
// payload entry of a drop fails as a drop with no free ids does (logged, its
// cost given back to the owner's regrowth AP). Choosing the payload and
// starting a drop come with the game's spawner commands.
//
// Times are game seconds of the frame clock (QI_Time::ourCurrentTime). The
// unit type set and the owner record are borrowed. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_IPlayer;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLG_Player;

class PLG_Spawner : public PLCO_Persistent<PLG_Spawner>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Spawner";

	enum : s32
	{
		// Spawn sources of the units a spawner delivers.
		SOURCE_PLAYER = 0,
		SOURCE_SCRIPT = 4,
	};

	// anId 0: the next free id. A script's spawner (aScriptFlag) gives its
	// units the script spawn source.
	PLG_Spawner(u32 anId, PLG_Player* anOwner, const PLCO_UnitTypeSet* aUnitTypes, bool aCostDisabledFlag, s32 aScriptKey,
		bool anInvulnerableFlag, bool aScriptFlag);
	~PLG_Spawner() override;
	PLG_Spawner(const PLG_Spawner&) = delete;
	PLG_Spawner& operator=(const PLG_Spawner&) = delete;

	// Reads the drop delays; outside a load (and a match loaded from a save)
	// resets the spawner and puts the script player's spawner at (750, 20,
	// 750). A player's start position is given with SetSpawnPosition.
	void Init();
	// No drop pending, the payload emptied, the next drop available now.
	void Reset();
	void SetTeam(s32 aTeam) { myTeam = aTeam; }
	void SetSpawnPosition(f32 aX, f32 aY, f32 aZ);
	// True when no drop is pending, the next drop's time has come and the
	// spawner is enabled.
	bool IsAvailable() const;
	// Delivers a pending drop whose time has passed; always true.
	bool Update();
	// Delivers a pending drop at once; false when none is pending.
	bool SpawnNow();
	// Delivers the payload; always true.
	bool Spawn();
	// Cancels a pending drop: its cost goes back to the owner (unless the
	// spawner is free of cost); the payload stays.
	void Cancel();
	// A pending drop still to come, told to aPlayer as SpawnerDeployed;
	// always true.
	bool ReportToPlayer(PLCO_IPlayer& aPlayer) const;
	// The direction the drop comes from: the set one, else the unit vector
	// towards the map middle (768, 0, 768), zero at the middle itself.
	void GetSpawnDirection(f32 aDirection[3]) const;

	bool IsSpawning() const { return myIsSpawningFlag != 0; }
	bool IsCostDisabled() const { return myCostDisabledFlag != 0; }
	bool SpawnsInvulnerableUnits() const { return mySpawnsInvulnerableFlag; }
	s32 GetPythonKey() const { return myPythonKey; }
	f32 GetSpawnTime() const { return mySpawnTime; }
	const QC_GrowingArray<const PLCO_UnitType*>& GetPayload() const { return myPayload; }

	// The payload entries, as "PLG_Spawner::myPayload" members keyed 1, 2,
	// ... with the type index "unitType".
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	// Test and start-up access to the drop's state.
	f32 myDelayAfterSpawn = 0.0f;
	f32 myDelayBeforeSpawn = 0.0f;
	s32 myLastCost = 0;
	f32 myNextSpawnAvailableTime = 0.0f;
	f32 mySpawnTime = -1.0f;
	u8 myIsSpawningFlag = 0;
	u8 myIsEnabledFlag = 1;
	QC_GrowingArray<const PLCO_UnitType*> myPayload;

private:
	void PrivReadDelays();
	// The payload entry's cost for the owner's role.
	s32 PrivCostOf(const PLCO_UnitType& aType) const;
	PLCO_IPlayer* PrivOwnerPlayer() const;
	u8 PrivOwnerSlot() const;

	const PLCO_UnitTypeSet* myUnitTypes;
	s32 myPythonKey;
	s32 myTeam = 0;
	f32 mySpawnPosition[3] = {};
	f32 mySpawnDirection[3] = {};
	f32 myRallyPointDiff[3] = {};
	PLG_Player* myOwner;
	u8 myCostDisabledFlag;
	bool mySpawnsInvulnerableFlag;
	u8 myIsDirectionSetFlag = 0;
	s32 mySpawnSource;
};
