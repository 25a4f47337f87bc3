// QVH_IStatsListerner: the statistics of a player or a clan over the server
// tracker (QVH_ServerTracker::GetPlayerStats, GetClanStats). Every value is
// a u32, kept in the order below (indices of myValues).
//
// Player (46): 0 profile id, 1 last match time, 2 total score, 3-10 score
// and highest score as infantry, support, armor, air, 11-15 score by
// damaging, tactical aids, capturing, repairing, fortifying, 16 highest
// score in a match, 17 ladder position, 18 not shown, 19-21 time as USA,
// USSR, NATO, 22-25 time as infantry, support, armor, air, 26-28 matches
// played, won, lost, 29 current and 30 best winning streak, 31-36 Assault,
// Domination and TugOfWar played and won, 37 total dominations, 38 perfect
// defences, 39 perfect pushes, 40 units killed, 41 lost, 42 reinforcement
// and 43 tactical-aid points spent, 44 nukes, 45 critical hits. On the wire
// the order is 0-28, 31-36, 29, 30, 37-45.
//
// Clan (39), in memory and on the wire: clan id, last match time, matches
// played, won, best and current winning streak, ladder position (-1: none),
// two values not shown, Domination played, won, total dominations, Assault
// played, won, perfect defences, TugOfWar played, won, perfect pushes, units
// killed, lost, nukes, critical hits, time as USA, USSR, NATO, total score,
// highest score, score by damaging, repairing, tactical aid, fortifying,
// infantry, support, air, armor, highest score as infantry, support, air,
// armor.
#pragma once

#include "QC_Types.h"

class QN_ReadMessage;

class QVH_IStatsListerner
{
public:
	struct PlayerStats
	{
		static constexpr u32 COUNT = 46;
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);
		u32 myValues[COUNT] = {};
	};
	struct ClanStats
	{
		static constexpr u32 COUNT = 39;
		[[nodiscard]] bool FromStream(QN_ReadMessage& aMessage);
		u32 myValues[COUNT] = {};
	};

	virtual ~QVH_IStatsListerner() = default;
	virtual void ReceivePlayerStats(const PlayerStats& aStats) = 0;
	virtual void ReceiveClanStats(const ClanStats& aStats) = 0;
};
