// How computer players fill a match: not at all, up to even teams, players
// against bots, or by a hand-made list per slot. Held by the lobby screens,
// the network layer and the computer players' container, copied between
// them with operator=, and saved with the match (persistent type
// "TVNO_BotOptions").
//
// Saved members, each its record's raw bytes (little-endian):
//   "myBotMode"              4 bytes    s32 mode (BOT_MODE_...)
//   "myAutoEvenTeamOptions"  8 bytes    s32 players per team to fill up to, s32 second setting
//   "myPvsBOptions"         12 bytes    s32 side flag (non-zero: the bots fill the other team),
//                                       s32 number of bots, s32 third setting
//   "myAdvancedOptions"    256 bytes    two tables of 8 entries, each
//                                       u8 enabled, 3 reserved bytes (0), s32, s32, s32
// The lobby screens and the computer players give the settings without a
// name here their meaning.
//
// Main thread only, like every persistent object.
#pragma once

#include "PLCO_Persistent.h"
#include "QC_Types.h"

#include <cstddef>

class TVNO_BotOptions : public PLCO_Persistent<TVNO_BotOptions>
{
public:
	static constexpr const char* ourPersistentTypeName = "TVNO_BotOptions";

	enum : s32
	{
		BOT_MODE_NONE = 0,
		BOT_MODE_EVEN_TEAMS = 1,
		BOT_MODE_PLAYERS_VS_BOTS = 2,
		BOT_MODE_ADVANCED = 3,
	};

	struct AutoEvenTeamOptions
	{
		s32 myPlayersPerTeam = 4;
		s32 mySecondSetting = 1;
	};

	struct PvsBOptions
	{
		s32 mySideFlag = 0;
		s32 myNumBots = 4;
		s32 myThirdSetting = 1;
	};

	struct AdvancedEntry
	{
		u8 myEnabledFlag = 0;
		u8 myReserved[3] = {0, 0, 0};
		s32 myFirstValue = 1;
		s32 mySecondValue = 0;
		s32 myThirdValue = 0;
	};

	static constexpr u32 ourNumAdvancedTables = 2;
	static constexpr u32 ourNumAdvancedEntries = 8;

	struct AdvancedOptions
	{
		AdvancedEntry myEntries[ourNumAdvancedTables][ourNumAdvancedEntries];
	};

	// The defaults, then the saved values when a load is running and the
	// stream holds this instance id (0: the next free id).
	explicit TVNO_BotOptions(u32 anId = 0);
	~TVNO_BotOptions() override;
	// Copies the mode, both option groups and all 16 advanced entries; the
	// instance id stays.
	TVNO_BotOptions& operator=(const TVNO_BotOptions& aSource);

	s32 myBotMode;
	AutoEvenTeamOptions myAutoEvenTeamOptions;
	PvsBOptions myPvsBOptions;
	AdvancedOptions myAdvancedOptions;
};

static_assert(sizeof(TVNO_BotOptions::AutoEvenTeamOptions) == 8, "saved as its 8 bytes");
static_assert(sizeof(TVNO_BotOptions::PvsBOptions) == 12, "saved as its 12 bytes");
static_assert(sizeof(TVNO_BotOptions::AdvancedEntry) == 16, "an advanced entry is 16 bytes");
static_assert(offsetof(TVNO_BotOptions::AdvancedEntry, myFirstValue) == 4, "three reserved bytes follow the flag");
static_assert(sizeof(TVNO_BotOptions::AdvancedOptions) == 256, "saved as its 256 bytes");
