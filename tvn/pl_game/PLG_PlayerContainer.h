// The match's player slots and the fan-out of game events to the players.
//
// A slot (0 to 15) is present when it holds a player object, and active when
// present and not marked for removal. A fan-out calls one PLCO_IPlayer
// operation on every active player in slot order; a player whose call fails
// is marked for removal with a reason that names the operation. Any code may
// ask for a removal at any time (RemovePlayer, which only marks the slot);
// CheckPlayerStatus, run by the game step, empties the marked slots. Code
// that walks the slots may therefore always call the players it finds.
//
// This is the smallest form the game step and the match flow need: the slots,
// the fan-outs of the match flow and the per-slot readiness and loading
// flags. The rest of the container's operations join it with the player
// Parts that own them.
//
// The player objects are not owned (the play mode owns them); the records
// are. The player table is the play mode's. Main thread only.
#pragma once

#include "PLG_Player.h"
#include "QC_Types.h"

#include <string>

class PLCO_IPlayer;
class PLCO_PlayerInfo;
class PLCO_PlayerInfoTable;

class PLG_PlayerContainer
{
public:
	enum : u32
	{
		NUM_SLOTS = 16,
	};

	struct Slot
	{
		PLCO_IPlayer* myPlayer = nullptr;
		PLG_Player myRecord;
		bool myRemoveFlag = false;
		bool myKickFlag = false;
		bool myLoadedFlag = false;
		bool myMatchReadyFlag = false;
		std::string myRemoveReason;
	};

	explicit PLG_PlayerContainer(PLCO_PlayerInfoTable* aPlayerTable);
	PLG_PlayerContainer(const PLG_PlayerContainer&) = delete;
	PLG_PlayerContainer& operator=(const PLG_PlayerContainer&) = delete;

	// The script player's record; true.
	bool CreateScriptPlayerRecord() { return true; }

	// Puts aPlayer into the slot of its index and marks its table record in
	// use. False (logged, nothing changed) for an index outside 0..15 or a
	// slot that is taken.
	[[nodiscard]] bool AddPlayer(PLCO_IPlayer* aPlayer);
	// Marks the slot for removal with aReason (the first reason is kept).
	void RemovePlayer(u32 aSlot, const char* aReason, bool aKickFlag);
	// Empties every slot marked for removal; false when the match cannot go
	// on without it (never, so far).
	[[nodiscard]] bool CheckPlayerStatus();

	// Slot of aPlayer, or NUM_SLOTS when it holds none.
	u32 FindSlot(const PLCO_IPlayer* aPlayer) const;
	Slot* GetSlot(u32 aSlot) { return aSlot < NUM_SLOTS ? &mySlots[aSlot] : nullptr; }
	bool IsPresent(u32 aSlot) const { return aSlot < NUM_SLOTS && mySlots[aSlot].myPlayer; }
	bool IsActive(u32 aSlot) const { return IsPresent(aSlot) && !mySlots[aSlot].myRemoveFlag; }
	// The table record of a slot, null for an index outside the table.
	PLCO_PlayerInfo* GetRecord(u32 aSlot) const;
	u32 CountPresent() const;

	// Fan-outs of the match flow.
	void StartGameLogic();
	void StartGameTime();
	void MatchStarting(f32 aSecondsToStart);
	void SetGameModeData(u8 anItem, s32 aValue);
	void SetGameModeData(u8 anItem, f32 aValue);
	void PlayerEntersGame(u32 aSlot);
	void PlayerJoinedTeam(u32 aSlot, s32 aTeam, s32 aChangesLeft);
	void SetPlayerReady(u32 aSlot);
	// Per-step services: true.
	bool UpdateSupport() { return true; }
	void ReportStartUnitFrames() {}
	void RemoveIdlePlayers() {}

	PLCO_PlayerInfoTable* GetPlayerTable() const { return myPlayerTable; }

private:
	// Calls aCall on every active player in slot order; a false result marks
	// that player for removal with "PLG_PlayerContainer::<anOperation>() failed".
	template <typename Call>
	void PrivFanOut(const char* anOperation, Call aCall);

	PLCO_PlayerInfoTable* myPlayerTable;
	Slot mySlots[NUM_SLOTS];
};
