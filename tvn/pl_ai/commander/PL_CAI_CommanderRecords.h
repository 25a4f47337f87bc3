// The records the commander data keeps across AI steps: the danger sets,
// assumed enemies, unseen shots, the support-weapon records, the
// platoons' unit and transport state as a save restores it (applied on the
// AI root's first step) and the support-weapon managers' saved state
// (applied by Init). Plain values; main thread only.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class PL_CAI_GameUnit;

// Circles that a bot's units avoid until they expire: three parallel
// growing arrays.
struct PL_CAI_DangerSet
{
	// x, z pairs.
	std::vector<f32> myPositions;
	std::vector<f32> myRadii;
	// Game seconds.
	std::vector<f32> myExpiryTimes;

	void Add(f32 anX, f32 aZ, f32 aRadius, f32 anExpiry);
	// Removes every entry whose expiry is below aNow (the last entry takes
	// its place).
	void Expire(f32 aNow);
	s32 Count() const { return s32(myRadii.size()); }
	void Clear();
};

// An enemy heard (it fired) but not seen.
struct PL_CAI_AssumedEnemy
{
	const PL_CAI_GameUnit* myUnit = nullptr;
	// The unit view's two values at creation.
	f32 myViewValues[2] = {};
	f32 myCreationTime = 0.0f;
	f32 myPosition[3] = {};
	u16 myUnitIndex = 0;
	// The type's current weapon range, 0 without one.
	f32 myWeaponRange = 0.0f;
};

// A shot by a unit the bot does not see, recorded by the AI root and turned
// into an assumed enemy on the next step.
struct PL_CAI_UnseenShot
{
	u16 myUnitIndex = 0;
	f32 myPosition[3] = {};
};

// A support weapon the bot may use (PL_CAI_CommanderAI_Data::AddSupportWeapon).
struct PL_CAI_SupportWeaponRecord
{
	enum : s32
	{
		PAYLOAD_BLAST,
		PAYLOAD_DIRECT,
		PAYLOAD_UNIT_SPAWNER,
		PAYLOAD_CLOUD,
	};
	struct Payload
	{
		s32 myKind = PAYLOAD_BLAST;
		f32 myDamage = 0.0f;
		f32 myRadius = 0.0f;
	};

	std::string myName;
	u32 myNameHash = 0;
	f32 myCost = 0.0f;
	f32 myRadius = 0.0f;
	f32 myCooldown = 0.0f;
	f32 myTypeValue = 0.0f;
	f32 myArea = 0.0f;
	f32 myScoreScale = 1.0f;
	std::string mySpawnedUnitType;
	std::vector<Payload> myPayloads;
	f32 myEfficiency = 0.0f;
	f32 myDirectEfficiency = 0.0f;
	f32 myLargestBlastRadius = 0.0f;
	bool myUnitSpawnerFlag = false;
	bool myInUseFlag = false;
	bool myReadyFlag = false;
	// Aimed at a map object, not at a position (the catalogue marks none).
	bool myUnitTargetedFlag = false;
};

// Saved platoon state ("PL_CAI_TransportRelation" and the other three
// records), kept from the load until the AI root applies it.
struct PL_CAI_SavedTransportRelation
{
	s32 myPlatoonIndex = 0;
	s32 myTransporterId = -1;
	f32 myPosition[3] = {};
	s32 myTransportedSquadId = -1;
	// Where the transport stood: its state, intact flag, the transporter's
	// health at the last update and the time its current leg began. A
	// record without them (an older save) starts loading at the load.
	bool myProgressFlag = false;
	s32 myTransportState = 0;
	bool myTransportIsIntact = true;
	s32 myTransporterLastUpdateHealth = 0;
	f32 myCreationTime = 0.0f;
};
struct PL_CAI_SavedTransportedUnit
{
	s32 myTransporterId = -1;
	s32 myTransportedUnit = -1;
};
struct PL_CAI_SavedPlatoonUnit
{
	s32 myPlatoonIndex = 0;
	s32 myUnitId = -1;
	s32 mySquadId = -1;
	f32 myCreationTimestamp = 0.0f;
};
struct PL_CAI_SavedUnitToCommand
{
	s32 myPlatoonIndex = 0;
	s32 myUnitId = -1;
};
// A platoon's mission state of a load: the mission it was built for and its
// record (PL_CAI_Platoon_State::WriteRecord; empty without a state).
struct PL_CAI_SavedPlatoonState
{
	s32 myPlatoonIndex = 0;
	s32 myMissionId = -1;
	std::string myRecord;
	// The record is of the Idle state a platoon keeps when it takes again
	// the mission whose state it built last: the loaded platoon's own Idle
	// state takes it, and no state is built.
	bool myIdleStateFlag = false;
	// The mission the platoon built its state for last
	// (PL_CAI_Platoon::myStateMissionId): a mission taken again builds no
	// state, so a load keeps it.
	s32 myStateMissionId = -2;
	// What the platoon keeps from one update to the next besides.
	f32 myClassStrengthRatios[3] = {};
	s32 myFrameCounter = 0;
	s32 myEnemiesNearPreviousCount = 0;
	// The enemy lists an update reads before it rebuilds them (near, in fire
	// range, in view), as unit ids in order; a load resolves them once the
	// bot's units are back.
	std::vector<s32> myEnemyIds[3];
};
// What a save keeps of one support-weapon manager of the bot's trees: its
// weapon's name (checked against the manager of the same index when the
// record is applied), its record's ready and used marks, the value spent on
// it and its cooldown (PL_CAI_SupportWeaponCooldown's members).
struct PL_CAI_SavedSupportWeapon
{
	// The manager's place among the support-weapon managers of the AI
	// file, in the order the trees made them.
	s32 myIndex = 0;
	std::string myName;
	bool myReadyFlag = false;
	bool myInUseFlag = false;
	f32 mySpent = 0.0f;
	f32 myLastUse = 0.0f;
	bool myCoolingFlag = true;
	bool myCooldownEndedFlag = false;
	bool myFirstUpdateFlag = true;
	// The last evaluation's target (x, y, z) and fitness, and whether it
	// found the target.
	f32 myTarget[3] = {};
	f32 myFitness = -10.0f;
	bool myHasTargetFlag = false;
};
// The map layers of a load, until applied: each row as its saved text
// (hexadecimal of the row's values), by row index.
struct PL_CAI_SavedMaps
{
	bool myHasScoutTotalsFlag = false;
	f32 myScoutTotal = 0.0f;
	s32 myScoutLastDecayMark = 0;
	f32 myScoutTotalAfterDecay = 0.0f;
	std::vector<std::string> myScoutRows;
	std::vector<std::string> myActivityRows;
	std::vector<std::string> myActivityDistanceRows;
	std::vector<std::string> myInfluenceRows;
};
