// The shared player table of a match: 16 player records (indexes 0 to 15),
// the observer record (index 255) and the match settings they play under.
// The mission information owns the table; the game, every player object and
// the screens refer to it and never own it.
//
// Main thread only.
#pragma once

#include "PLCO_PlayerInfo.h"

class TVNO_GameSetup;

class PLCO_PlayerInfoTable
{
public:
	static constexpr u32 ourNumPlayers = 16;
	static constexpr u32 ourObserverIndex = 255;
	// What GetIndex answers for a record that is not in the table.
	static constexpr u32 ourNotFoundIndex = 16;

	// Record 0 to 15, the observer record for 255, null for any other index.
	PLCO_PlayerInfo* GetPlayer(u32 anIndex);
	const PLCO_PlayerInfo* GetPlayer(u32 anIndex) const;
	// 0 to 15, 255 for the observer record, 16 when the record is not here.
	u32 GetIndex(const PLCO_PlayerInfo* aRecord) const;

	PLCO_PlayerInfo myPlayers[ourNumPlayers];
	PLCO_PlayerInfo myObserver;
	TVNO_GameSetup* myGameSetup = nullptr; // not owned; null until the match has settings
};
