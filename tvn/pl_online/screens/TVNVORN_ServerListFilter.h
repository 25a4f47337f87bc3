// TVNVORN_ServerListFilter: what the server list's filter widgets say, as the
// search the tracker sends (QVH_ServerFilter) and as the tests the list
// applies to each server the search returns, and the row a kept server gets.
//
// Combo indexes (the item index is the filter value):
//
//   combo          0        1                  2                   3
//   friends        any      a friend on it     a contact on it     no friend on it
//   password       any      no password        password
//   population     any      not full           not empty           both
//   dedicated      any      dedicated          not dedicated
//   ranked         any      ranked             unranked
//   mod            any      modded (mod id≠0)  unmodded (mod id 0)
//   rank balance   any      balanced           not balanced
//   game mode      any      domination         assault             tug of war
//
// The mod combo follows its labels: index 1 keeps the servers that run a
// mod and sends the mod criterion true, index 2 the others (false).
// The friends filter and the maximum ping are the list's own: they are not
// sent. Texts of other hosts (server and map names) are shown without
// markup and control characters, and a '\' (the list's column separator)
// becomes '/'.
#pragma once

#include "QC_Types.h"
#include "QVH_IServerTrackerListener.h"

#include <functional>
#include <string>

class QVH_ServerFilter;

class TVNVORN_ServerListFilter
{
public:
	enum Combo : u32
	{
		COMBO_FRIENDS,
		COMBO_PASSWORD,
		COMBO_POPULATION,
		COMBO_DEDICATED,
		COMBO_RANKED,
		COMBO_MOD,
		COMBO_RANK_BALANCE,
		COMBO_GAME_MODE,
		COMBO_COUNT,
	};
	enum Text : u32
	{
		TEXT_MAP_NAME,
		TEXT_SERVER_NAME,
		TEXT_MAX_PING,
		TEXT_COUNT,
	};
	// Items of each combo, in the order of Combo.
	static const u32 ourComboItemCounts[COMBO_COUNT];

	struct Settings
	{
		u32 myCombos[COMBO_COUNT] = {};
		std::u16string myTexts[TEXT_COUNT];
	};

	// What the list knows beyond the server's record (any may be empty).
	struct Context
	{
		// A friend's cached profile plays on the server.
		std::function<bool(u32 aServerId)> myFriendOnServer;
		// An acquaintance, clan member or friend does.
		std::function<bool(u32 aServerId)> myContactOnServer;
		// The local map's display name; null when the map is not local.
		std::function<const char16_t*(u64 aMapHash)> myLocalMapName;
	};

	// The search of aSettings.
	static void MakeServerFilter(const Settings& aSettings, QVH_ServerFilter& aFilterOut);
	// True when the list keeps aServer.
	static bool Accepts(const Settings& aSettings, const QVH_IServerTrackerListener::ServerInfo& aServer,
		const Context& aContext);
	// The maximum ping of the text (values below 1 count as 1); false when
	// the text is empty.
	static bool ParseMaxPing(const std::u16string& aText, u32& aPingOut);
	// aText trimmed of characters up to the blank at both ends and
	// lower-cased, cut to 128 characters.
	static std::u16string Normalise(const char16_t* aText);
};
