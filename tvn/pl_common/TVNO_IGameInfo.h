// Read-only information about the running match (its settings flags, a
// descriptive record, the winner between two participants) that the
// authoritative game and the network game controller offer to code that
// reports on matches: LAN and online announcements and the host's controller.
//
// The operations are declared in their fixed slot order; all are to be
// implemented. Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_PlayerInfoTable;

class TVNO_IGameInfo
{
public:
	// A map's identity: the two words of its map list entry, low word first.
	struct MapId
	{
		u32 myLow = 0;
		u32 myHigh = 0;
	};

	// Filled by GetGameInfo. The player table gives the 16 player records and,
	// through its settings reference, the game settings.
	struct GameInfo
	{
		GameInfo() { myMapCycle.Init(0, 8); }

		const PLCO_PlayerInfoTable* myPlayerTable = nullptr; // not owned
		char16_t myServerName[128] = {};
		MapId myMapId;                // zero when the map is not in the map list
		f32 myGameModeValue = 0.0f;   // a value of the game mode object
		u8 mySettingsByte = 0;
		u8 myNumPlayers = 0;
		u8 myMaxPlayers = 0;
		s32 mySettingsValues[2] = { 0, 0 }; // the local game fills only the second
		QC_GrowingArray<MapId> myMapCycle;  // every map of the map cycle
	};

	TVNO_IGameInfo();

	/* 0 */ virtual bool GetGameInfo(GameInfo& anInfo) = 0;
	/* 1 */ virtual bool IsClanMatch() = 0;
	/* 2 */ virtual bool IsMatchMode() = 0;
	/* 3 */ virtual bool IsFPMMode() = 0;
	// True when the match is set up between two named participants.
	/* 4 */ virtual bool HasFixedParticipants() = 0;
	// 0 when either id is 0; the second id when that participant's player is on
	// the game mode's current winning team; else the first.
	/* 5 */ virtual s32 PickWinner(s32 aFirstParticipant, s32 aSecondParticipant) = 0;
	/* 6 */ virtual ~TVNO_IGameInfo();

	// Set by the host's play mode after it created the game.
	bool myHostedFlag;
};
