/*
 * Turns one set of filter settings into two things: the criteria sent with a search and the test
 * applied to each server that comes back. MakeServerFilter and Accepts read the combos through
 * locIndex, so both treat an index out of range as no filter. Accepts leaves at the first test
 * that fails and compares names through Normalise and locLower. Nothing is kept between calls;
 * what the settings and the server record cannot tell comes in through the Context functions.
 */
#include "TVNVORN_ServerListFilter.h"

#include "QC_StringUtil.h"
#include "QVH_ServerFilter.h"

namespace
{
	using ServerInfo = QVH_IServerTrackerListener::ServerInfo;

	// Both the filter text and the name it is looked for in are cut to this length, so a match
	// beyond the first 128 characters of a name is not found.
	constexpr size_t locCompareLength = 128;

	// The value of a combo, 0 (no filter) when it lies past the combo's items.
	u32 locIndex(const TVNVORN_ServerListFilter::Settings& aSettings, TVNVORN_ServerListFilter::Combo aCombo)
	{
		const u32 index = aSettings.myCombos[aCombo];
		return index < TVNVORN_ServerListFilter::ourComboItemCounts[aCombo] ? index : 0;
	}

	std::u16string locLower(const char16_t* aText)
	{
		std::u16string text(aText ? aText : u"");
		if (text.size() > locCompareLength)
			text.resize(locCompareLength);
		QC_WideLowerCase(text.data(), u32(text.size()));
		return text;
	}

	// A yes/no combo: 1 wants the flag, 2 wants it clear.
	bool locKeepsFlag(u32 anIndex, bool aFlag)
	{
		// With index 2 and a clear flag both sides of the comparison are false, so the server
		// stays; with index 2 and a set flag it goes.
		return anIndex == 0 || (anIndex == 1) == aFlag;
	}

	// An empty filter text keeps every server; otherwise the name must hold it.
	bool locNameHolds(const std::u16string& aFilter, const char16_t* aName)
	{
		// A filter text of blanks alone becomes empty here and keeps every server, even one with a
		// null name.
		const std::u16string wanted = TVNVORN_ServerListFilter::Normalise(aFilter.c_str());
		if (wanted.empty())
			return true;
		return aName && locLower(aName).find(wanted) != std::u16string::npos;
	}
} // namespace

// These counts bound the array look-ups by index in this class and the indexes read from the
// settings file, so they must agree with the items the combos are given.
const u32 TVNVORN_ServerListFilter::ourComboItemCounts[COMBO_COUNT] = {4, 3, 4, 3, 3, 3, 3, 4};

void TVNVORN_ServerListFilter::MakeServerFilter(const Settings& aSettings, QVH_ServerFilter& aFilterOut)
{
	aFilterOut = QVH_ServerFilter();
	if (const u32 mod = locIndex(aSettings, COMBO_MOD))
		aFilterOut.SetFlag(QVH_ServerFilter::MOD, mod == 1);
	// The password combo runs the other way round from its neighbours: its first choice is "no
	// password", so index 2 is the one that sends true.
	if (const u32 password = locIndex(aSettings, COMBO_PASSWORD))
		aFilterOut.SetFlag(QVH_ServerFilter::PASSWORD, password == 2);
	if (const u32 dedicated = locIndex(aSettings, COMBO_DEDICATED))
		aFilterOut.SetFlag(QVH_ServerFilter::DEDICATED, dedicated == 1);
	if (const u32 ranked = locIndex(aSettings, COMBO_RANKED))
		aFilterOut.SetFlag(QVH_ServerFilter::RANKED, ranked == 1);
	if (const u32 balance = locIndex(aSettings, COMBO_RANK_BALANCE))
		aFilterOut.SetFlag(QVH_ServerFilter::RANK_BALANCED, balance == 1);
	if (const u32 mode = locIndex(aSettings, COMBO_GAME_MODE))
	{
		// All three modes are sent, one true and two false: index 2 sends assault true, domination
		// and tug of war false.
		aFilterOut.SetFlag(QVH_ServerFilter::DOMINATION, mode == 1);
		aFilterOut.SetFlag(QVH_ServerFilter::ASSAULT, mode == 2);
		aFilterOut.SetFlag(QVH_ServerFilter::TUG_OF_WAR, mode == 3);
	}
	if (!aSettings.myTexts[TEXT_MAP_NAME].empty())
		aFilterOut.SetText(QVH_ServerFilter::MAP_NAME, aSettings.myTexts[TEXT_MAP_NAME].c_str());
	if (!aSettings.myTexts[TEXT_SERVER_NAME].empty())
		aFilterOut.SetText(QVH_ServerFilter::SERVER_NAME, aSettings.myTexts[TEXT_SERVER_NAME].c_str());
	// Sent even when it is 0; locIndex keeps the value within 0 to 3, so it fits the signed byte.
	aFilterOut.SetNumber(QVH_ServerFilter::POPULATION, s8(locIndex(aSettings, COMBO_POPULATION)));
}

bool TVNVORN_ServerListFilter::ParseMaxPing(const std::u16string& aText, u32& aPingOut)
{
	if (aText.empty())
		return false;
	// As a number field reads it: an optional sign, then digits up to the
	// first other character.
	size_t at = 0;
	bool negative = false;
	if (at < aText.size() && (aText[at] == u'-' || aText[at] == u'+'))
		negative = aText[at++] == u'-';
	u32 value = 0;
	// Once the value has passed 100000000 further digits are swallowed, so the multiplication
	// cannot overflow. "80ms" gives 80.
	for (; at < aText.size() && aText[at] >= u'0' && aText[at] <= u'9'; ++at)
		value = value > 100000000u ? value : value * 10 + u32(aText[at] - u'0');
	// A text without leading digits, such as "abc", leaves the value at 0 and so gives a limit of
	// 1, as "-5" does.
	aPingOut = (negative || value < 1) ? 1 : value;
	return true;
}

std::u16string TVNVORN_ServerListFilter::Normalise(const char16_t* aText)
{
	std::u16string text(aText ? aText : u"");
	size_t first = 0;
	while (first < text.size() && text[first] <= u' ')
		++first;
	size_t last = text.size();
	while (last > first && text[last - 1] <= u' ')
		--last;
	// Trimming comes before the cut, so leading blanks do not use up any of the 128 characters.
	return locLower(text.substr(first, last - first).c_str());
}

bool TVNVORN_ServerListFilter::Accepts(const Settings& aSettings, const ServerInfo& aServer, const Context& aContext)
{
	u32 maxPing = 0;
	// A ping equal to the limit passes; an empty text sets no limit.
	if (ParseMaxPing(aSettings.myTexts[TEXT_MAX_PING], maxPing) && aServer.myPing > maxPing)
		return false;

	const bool friendOn = aContext.myFriendOnServer && aContext.myFriendOnServer(aServer.myServerId);
	switch (locIndex(aSettings, COMBO_FRIENDS))
	{
	case 1:
		if (!friendOn)
			return false;
		break;
	case 2:
		if (!friendOn && !(aContext.myContactOnServer && aContext.myContactOnServer(aServer.myServerId)))
			return false;
		break;
	case 3:
		if (friendOn)
			return false;
		break;
	default:
		break;
	}

	if (!locKeepsFlag(locIndex(aSettings, COMBO_MOD), aServer.myModId != 0))
		return false;
	if (!locKeepsFlag(locIndex(aSettings, COMBO_DEDICATED), aServer.HasFlag(ServerInfo::FLAG_DEDICATED)))
		return false;
	// Index 1 is "no password".
	if (!locKeepsFlag(locIndex(aSettings, COMBO_PASSWORD), !aServer.HasFlag(ServerInfo::FLAG_PASSWORD)))
		return false;

	// The index works as two bits: 1 drops full servers, 2 drops empty ones, and 3 does both. With
	// index 1 a server with 8 of 8 players goes.
	const u32 population = locIndex(aSettings, COMBO_POPULATION);
	if ((population & 1) && aServer.myPlayerCount >= aServer.myMaxPlayers)
		return false;
	if ((population & 2) && aServer.myPlayerCount < 1)
		return false;

	if (!locKeepsFlag(locIndex(aSettings, COMBO_RANKED), aServer.HasFlag(ServerInfo::FLAG_RANKED)))
		return false;
	if (!locKeepsFlag(locIndex(aSettings, COMBO_RANK_BALANCE), aServer.HasFlag(ServerInfo::FLAG_RANK_BALANCED)))
		return false;

	// Each entry holds the flags of the modes that were not chosen. A server is dropped for
	// carrying one of those, so one without any mode flag passes, and index 0 drops none.
	static const u8 locOtherModes[4] = {0, ServerInfo::FLAG_ASSAULT | ServerInfo::FLAG_TUG_OF_WAR,
		ServerInfo::FLAG_DOMINATION | ServerInfo::FLAG_TUG_OF_WAR, ServerInfo::FLAG_DOMINATION | ServerInfo::FLAG_ASSAULT};
	if (aServer.myFlags & locOtherModes[locIndex(aSettings, COMBO_GAME_MODE)])
		return false;

	// A map that is not local has no name to compare, so a map filter drops its servers; without a
	// map filter they stay.
	if (!Normalise(aSettings.myTexts[TEXT_MAP_NAME].c_str()).empty())
	{
		const char16_t* mapName = aContext.myLocalMapName ? aContext.myLocalMapName(aServer.myMapHash) : nullptr;
		if (!mapName || !locNameHolds(aSettings.myTexts[TEXT_MAP_NAME], mapName))
			return false;
	}
	return locNameHolds(aSettings.myTexts[TEXT_SERVER_NAME], aServer.myServerName.GetText());
}
