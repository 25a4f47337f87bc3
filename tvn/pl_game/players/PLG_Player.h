// The simulation's record of one player of a match: the player's event
// interface, its command counters, the flags that steer the event fan-out
// (active, disconnected, match start sent, leave pending), its scores, its
// flood-control and idle timers and the flags of the match flow. The player
// interface keeps the AP and honors values; the record drives them.
//
// Owned by the player container: one per occupied slot and one for the
// script player. The record holds the player's support weapons, its own
// spawner and the one-shot spawners scripts give it. The game keeps the
// spawner's switched-on flag here meanwhile.
// A save game keeps the player's AP and honors values with the record, whose
// instance id is the slot + 2 (1 for the script player) so that a loaded
// match finds each player's values again, and after them the record's own
// flags, counters, scores and timers, so that the loaded match goes on as
// the saved one would have, the chat and request times of the flood control
// included (dynamic members "PLG_FloodTimes", key 0 chat and 1 requests).
// Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLG_Spawner.h"
#include "PLG_Support.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "TVNO_StatsManager.h"

class PLCO_IPlayer;
class PLCO_UnitTypeSet;

class PLG_Player : public PLCO_Persistent<PLG_Player>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLG_Player";

	enum : u32
	{
		NUM_COMMAND_KINDS = 32,
		TIMES_CAPACITY = 10,
		// Script spawners take persistent ids from here up, above the ids
		// of the players' own spawners (slot + 2, 1 for the script player).
		FIRST_SCRIPT_SPAWNER_ID = 18,
	};

	// aValue: the difficulty value (0 to 3); aNow: the creation time, which
	// is the first last-activity time. aUnitTypes (borrowed) resolves the
	// spawners' saved payloads.
	PLG_Player(PLCO_IPlayer* aPlayer, s32 aValue, f32 aNow, const PLCO_UnitTypeSet* aUnitTypes = nullptr);
	PLG_Player(const PLG_Player&) = delete;
	PLG_Player& operator=(const PLG_Player&) = delete;
	~PLG_Player() override;

	// Recomputes the total score from the categories and the friendly-fire
	// penalty (truncated).
	void RecomputeTotalScore();
	// Number of chat lines (requests) within the last aWindow seconds,
	// counting this one at aNow; 0, and nothing kept, for a window of 0 or
	// less.
	u32 CountChat(f32 aWindow, f32 aNow) { return PrivCountTimes(myChatTimes, aWindow, aNow); }
	u32 CountRequest(f32 aWindow, f32 aNow) { return PrivCountTimes(myRequestTimes, aWindow, aNow); }
	// One of the player's units killed an enemy (UnitKilled) or was lost
	// (UnitLost): the streaks, and in someStats (null: none kept) the
	// counts and the longest streaks. The caller skips both once the game
	// mode is over.
	void UnitKilled(TVNO_StatsManager::Stats* someStats);
	void UnitLost(TVNO_StatsManager::Stats* someStats);
	// Grows the player's AP by the whole seconds in the remainder plus
	// aFrameTime at aRate regrowth points a second (a rate of 0 is taken as
	// 1), limited to the player's current maximum and to aTeamMaxAP; a player
	// of neither team (aTeamMaxAP below 0) ends with 0. The points grown are
	// multiplied by aGainRate and rounded toward zero; only a positive
	// result is added.
	void UpdateAPRegrowth(u32 aRate, f32 aFrameTime, s32 aTeamMaxAP, f32 aGainRate = 1.0f);

	// The support weapons' cooldowns (PLG_Support).
	[[nodiscard]] bool StartCooldown(u32 anId) { return mySupport.StartCooldown(anId); }
	[[nodiscard]] bool SetCooldownFinished(u32 anId) { return mySupport.SetCooldownFinished(anId); }
	PLG_Support& GetSupport() { return mySupport; }

	// Spawners
	// A one-shot spawner of a script: free units, the script's key and
	// invulnerable choice; null when it cannot be made.
	PLG_Spawner* AddSpawner(s32 aScriptKey, bool anInvulnerableFlag);
	// Every pending drop, the script spawners' last first, deploys at once.
	void FlushSpawners();
	// Deploys the script spawners' drops whose time has passed and deletes
	// the spawners that have delivered theirs; always true.
	bool UpdateSpawnerQueue();
	// Cancels every pending drop, the script spawners' last first; their
	// costs go back to the player.
	void CancelSpawners();
	void SetTeam(s32 aTeam);
	// A number no other record of this process had: script objects that name
	// the slot check it, so that they never reach a later player of the slot.
	// Not part of the match's state.
	u32 GetScriptGeneration() const { return myScriptGeneration; }
	PLG_Spawner& GetSpawner() { return myDefaultSpawner; }
	const QC_GrowingArray<PLG_Spawner*>& GetScriptSpawners() const { return mySpawners; }

	// The script spawners as dynamic members "PLG_Spawner" (the spawner's
	// id, "disableCost", "spawnsInvulnerableUnits", "pythonKey"); each is
	// made again from them on load.
	[[nodiscard]] bool PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump) override;
	[[nodiscard]] bool CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember) override;

	PLCO_IPlayer* myPlayer;
	PLG_Support mySupport;
	s32 myValue;
	u32 myCommandCounts[NUM_COMMAND_KINDS] = {};
	bool myActiveFlag = false;
	bool myRoleChosenFlag = false;
	bool myDisconnectedFlag = false;
	bool myMatchStartSentFlag = false;
	bool myJoinedTeamFlag = false;
	u32 myKills = 0;
	s32 myTotalScore = 0;
	f32 myFriendlyFirePenalty = 0.0f;
	f32 myCapturingScore = 0.0f;
	f32 myUnusedScore = 0.0f;
	f32 myRepairScore = 0.0f;
	f32 myBridgeLayingScore = 0.0f;
	f32 myUnitDamageScore = 0.0f;
	f32 myTransportationScore = 0.0f;
	f32 myFortificationScore = 0.0f;
	u32 myLeavePending = 0;
	f32 myLeaveTime = 0.0f;
	f32 myAPRegrowthRemainder = 0.0f;
	PLG_Spawner myDefaultSpawner;
	QC_GrowingArray<PLG_Spawner*> mySpawners;
	QC_GrowingArray<f32> myChatTimes;
	QC_GrowingArray<f32> myRequestTimes;
	bool myStartedFlag = false;
	bool myMatchReadyFlag = false;
	bool myMatchReadyPermittedFlag = false;
	bool myForcedFlag = false;
	f32 myLastActivityTime;
	bool myChatMutedFlag = false;
	f32 myChatMutedUntil = 0.0f;
	bool myRequestMutedFlag = false;
	f32 myRequestMutedUntil = 0.0f;
	u32 myKillStreak = 0;
	u32 myDeathStreak = 0;
	bool myRankBalanceFlag = false;
	f32 myTimePlayed = 0.0f;
	// Set when the player's spawner is switched on (kept here until the
	// spawner joins the record).
	bool mySpawnerEnabledFlag = false;
	// Set when the deployment zone of the player's pending drop was lost:
	// the drop then lands without the zone test.
	bool myZoneLostFlag = false;
	// The starting units: asked for (RequestStartingUnits) and deployed; a
	// player deploys them once, and only after it was asked.
	bool myStartingUnitsRequestedFlag = false;
	bool myStartingUnitsDeployedFlag = false;
	// Wrong administrator passwords given from this slot.
	u32 myAdminPasswordFailures = 0;
	// The player's camera as its view last reported it (the command
	// interface's camera report): position in world units, pitch and
	// heading in radians, height above the ground; 0 until the first
	// report. Not saved: the view reports it again every frame.
	f32 myCameraPosition[3] = {};
	f32 myCameraPitch = 0.0f;
	f32 myCameraHeading = 0.0f;
	f32 myCameraHeightAboveGround = 0.0f;

private:
	void PrivAddMatchMembers();
	static u32 PrivPersistentId(const PLCO_IPlayer* aPlayer);
	// The lowest free id of a script spawner.
	static u32 PrivFreeSpawnerId();

	const PLCO_UnitTypeSet* myUnitTypes;
	u32 myScriptGeneration;
	static u32 ourNextScriptGeneration;
	static u32 PrivCountTimes(QC_GrowingArray<f32>& someTimes, f32 aWindow, f32 aNow);
};
