// A player's reinforcement drop: the payload of unit types, the drop
// position and rally point, and the timers of a pending drop. Every player
// record embeds one (the player's own drop, persistent id of the record);
// scripts give a player further one-shot spawners that deliver free units.
//
// The game's spawner commands fill the payload (paying its cost at once),
// set the drop and rally points and start the drop; the player container
// runs the pending drops each step. A drop creates its units through the
// unit container around the drop point, in a 5 x 5 pattern with 3 units
// between places, hands them to the spawner's team and books them in the
// owner's statistics; an entry that cannot be made (no free ids, no free
// spot within the drop's 50 attempts) is logged and its cost goes back to
// the owner's regrowth AP.
//
// Times are game seconds of the frame clock (QI_Time::ourCurrentTime). The
// unit type set and the owner record are borrowed. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class PLCO_IPlayer;
class PLCO_UnitType;
class PLCO_UnitTypeSet;
class PLG_Player;
class PLG_Unit;

class PLG_Spawner : public PLCO_Persistent<PLG_Spawner>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Spawner";

	enum : s32
	{
		// Spawn sources of the units a spawner delivers.
		SOURCE_PLAYER = 0,
		// A player's drop whose deployment zone was lost before it landed.
		SOURCE_ZONE_LOST = 2,
		SOURCE_SCRIPT = 4,
	};
	enum : u32
	{
		// Reports of a drop name its first 15 payload entries.
		MAX_REPORTED_TYPES = 15,
	};

	// anId 0: the next free id. A script's spawner (aScriptFlag) gives its
	// units the script spawn source.
	PLG_Spawner(u32 anId, PLG_Player* anOwner, const PLCO_UnitTypeSet* aUnitTypes, bool aCostDisabledFlag, s32 aScriptKey,
		bool anInvulnerableFlag, bool aScriptFlag);
	~PLG_Spawner() override;
	PLG_Spawner(const PLG_Spawner&) = delete;
	PLG_Spawner& operator=(const PLG_Spawner&) = delete;

	// Reads the drop delays; outside a load (also later in a match loaded
	// from a save) resets the spawner and puts the script player's spawner at (750, 20,
	// 750). A player's start position is given with SetSpawnPosition.
	void Init();
	// No drop pending, the payload emptied, the next drop available now.
	void Reset();
	void SetTeam(s32 aTeam) { myTeam = aTeam; }
	// The drop point; the rally point falls back onto it. With aCheckFlag
	// the result is IsSpawnPositionValid, else true.
	bool SetSpawnPosition(f32 aX, f32 aY, f32 aZ, bool aCheckFlag = false);
	// Whether the drop point lies in a deployment zone of the spawner's
	// side; false for a spawner of neither playing team and while the match
	// uses no deployment zones.
	bool IsSpawnPositionValid() const;
	// The rally point, kept relative to the drop point on the ground plane.
	void SetRallyPoint(f32 aX, f32 aZ);
	// Takes someTypes (aCount entries, none null) as the payload and pays
	// their cost for the owner's role. False, nothing changed, while a drop
	// is pending, for an empty list, a type the owner's role or team may
	// not have in a multiplayer match (logged; a script's spawner may have
	// any type), or too little AP (logged;
	// the owner hears SpawnerCantSetPayload).
	bool SetPayload(const PLCO_UnitType* const* someTypes, u32 aCount);
	// Starts the drop: due after the pre-drop delay, every player of the
	// spawner's team told. False, nothing changed, while the next drop is
	// not yet available or the spawner is disabled.
	bool StartSpawn();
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
	// spawner is free of cost) and the owner's zone-lost mark goes; the
	// payload stays.
	void Cancel();
	// A pending drop still to come, told to aPlayer as SpawnerDeployed;
	// always true.
	bool ReportToPlayer(PLCO_IPlayer& aPlayer) const;
	// The direction the drop comes from: the set one, else the unit vector
	// towards the map middle (768, 0, 768), zero at the middle itself.
	void GetSpawnDirection(f32 aDirection[3]) const;
	// The direction the drop comes from from now on, normalised (a zero
	// vector stays zero).
	void SetSpawnDirection(f32 aX, f32 aY, f32 aZ);
	// The heading (radians) dropped units face: towards the map middle.
	f32 GetDropHeading() const;
	// Where the entry that leaves aRemaining entries in the payload lands
	// (the pattern around the drop point) on the ground, the ground objects
	// or the water, whichever is highest.
	QC_Vector3f GetDropPoint(s32 aRemaining) const;
	// The payload's cost for the owner's role.
	s32 GetPayloadCost() const;

	bool IsSpawning() const { return myIsSpawningFlag != 0; }
	bool IsCostDisabled() const { return myCostDisabledFlag != 0; }
	bool SpawnsInvulnerableUnits() const { return mySpawnsInvulnerableFlag; }
	s32 GetPythonKey() const { return myPythonKey; }
	s32 GetTeam() const { return myTeam; }
	const f32* GetSpawnPosition() const { return mySpawnPosition; }
	const f32* GetRallyPointDiff() const { return myRallyPointDiff; }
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
	// The checks of a payload in a multiplayer match; false (logged) at the
	// first type the owner may not have.
	bool PrivIsPayloadAllowed(const PLCO_UnitType* const* someTypes, u32 aCount) const;
	// One payload entry's unit: up to the drop's remaining attempts (aTries
	// counts them over the whole drop); null when none was made. aNext is
	// the candidate after the last attempt.
	// The payload's first 15 type indices; returns their count.
	u32 PrivPayloadIndices(u32 someIndices[MAX_REPORTED_TYPES]) const;
	PLG_Unit* PrivCreateUnit(PLCO_UnitType& aType, s32 aSpawnSource, s32& aTries, QC_Vector3f& aNext);
	// What a made unit gets: the team, the rally move, the statistics.
	void PrivDeliver(PLG_Unit& aUnit, const QC_Vector3f& aNext);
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
