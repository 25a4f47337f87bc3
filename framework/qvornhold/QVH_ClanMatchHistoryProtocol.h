// QVH_ClanMatchHistoryProtocol: a clan's match listing (208) and one
// match's details (210) as the server tracker receives them.
//
//   208  u32 request id, s32 count, count x {u32 match id, u32 winner clan,
//        u32 loser clan, u32 date (s since 1970), wide string map <= 256}
//   210  u32 match id, u32 date, wide string map <= 256, u32 winner clan,
//        u32 loser clan, u16 winner score, u16 loser score, 2 bytes, u16
//        winner and u16 loser critical hits, byte mode; mode 0: u16 winner
//        and u16 loser domination (of 65535); 1: byte winner command points,
//        u32 winner time, byte loser points, u32 loser time; 2: byte winner
//        lines, byte winner perimeter points, the loser's two; other modes
//        nothing; u16 game time (s); byte n and n winners, byte m and m
//        losers, each {u32 profile id, u16 score, byte role}
//
// Counts are read entry by entry (a negative listing count fails), so a
// count the message cannot hold fails at its end.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"

#include <vector>

class QN_ReadMessage;

class QVH_ClanMatchHistoryProtocol
{
public:
	static constexpr u32 MAP_CAPACITY = 257;

	struct ListingEntry
	{
		u32 myMatchId = 0;
		u32 myWinnerClanId = 0;
		u32 myLoserClanId = 0;
		u32 myDatePlayed = 0;
		QC_StaticLocString<MAP_CAPACITY> myMapName;
	};

	struct GetListingRsp
	{
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);
		u32 myRequestId = 0;
		std::vector<ListingEntry> myEntries;
	};

	struct Player
	{
		u32 myProfileId = 0;
		u16 myScore = 0;
		u8 myRole = 0;
	};

	enum : u8
	{
		MODE_DOMINATION = 0,
		MODE_ASSAULT = 1,
		MODE_TUG_OF_WAR = 2,
	};

	struct GetDetailedRsp
	{
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);
		u32 myMatchId = 0;
		u32 myDatePlayed = 0;
		QC_StaticLocString<MAP_CAPACITY> myMapName;
		u32 myWinnerClanId = 0;
		u32 myLoserClanId = 0;
		u16 myWinnerScore = 0;
		u16 myLoserScore = 0;
		u8 myFurther[2] = {};
		u16 myWinnerCriticalHits = 0;
		u16 myLoserCriticalHits = 0;
		u8 myGameMode = 0;
		// Domination.
		u16 myWinnerDomination = 0;
		u16 myLoserDomination = 0;
		// Assault.
		u8 myWinnerCommandPoints = 0;
		u32 myWinnerTime = 0;
		u8 myLoserCommandPoints = 0;
		u32 myLoserTime = 0;
		// TugOfWar.
		u8 myWinnerLines = 0;
		u8 myWinnerPerimeterPoints = 0;
		u8 myLoserLines = 0;
		u8 myLoserPerimeterPoints = 0;
		u16 myGameTime = 0;
		std::vector<Player> myWinners;
		std::vector<Player> myLosers;
	};
};
