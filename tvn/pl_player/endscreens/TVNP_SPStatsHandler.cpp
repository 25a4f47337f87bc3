// TVNP_SPStatsHandler: the single-player statistics page (see the header).
#include "TVNP_SPStatsHandler.h"

#include "TVNP_ScreenWidget.h"
#include "PLP_Player.h"

#include "Ice.h"
#include "PLCO_IGame.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Debug.h"
#include "QC_WideFormat.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_TextList.h"
#include "TVNO_SupportManager.h"

#include <cstdarg>
#include <cwctype>

namespace
{
	using Stats = TVNO_StatsManager::Stats;

	// The conversions of a format, in order ("d" integers, "s" wide texts).
	std::string locConversions(const char16_t* aFormat)
	{
		// Reduces a format to the letters of its conversions, so that locLine can compare it with
		// the values it passes: "%02d:%02d" gives "dd" and "%d%%" gives "d". Length modifiers are
		// not skipped, so "%ld" gives "l" and matches no "d".
		std::string kinds;
		for (const char16_t* at = aFormat; at && *at; ++at)
		{
			if (*at != u'%')
				continue;
			++at;
			while (*at == u'-' || *at == u'+' || *at == u' ' || *at == u'#' || *at == u'.' || (*at >= u'0' && *at <= u'9'))
				++at;
			// A lone percent sign at the end stops the scan here; otherwise the loop's increment
			// would step past the terminator.
			if (!*at)
				break;
			if (*at == u'%')
				continue;
			kinds.push_back(*at == u'i' ? 'd' : char(*at));
		}
		return kinds;
	}

	// The member's text formatted with values of the kinds given; the text
	// as it stands when its conversions are others.
	std::u16string locLine(const Ice* aTexts, const char* aMember, const char* aKinds, ...)
	{
		const std::string path = std::string("mySPStats.") + aMember;
		const char16_t* format = aTexts ? Ice::GetMemberValueLocString(aTexts, path.c_str(), Ice::FAIL_LOG) : nullptr;
		if (!format)
			return std::u16string();
		// The formatter takes its arguments as the text's conversions demand, so a localised text
		// with "%s" where an integer is passed would read that number as a pointer. The comparison
		// therefore comes before any argument is touched.
		if (locConversions(format) != aKinds)
		{
			QC_ERROR("TVNP_SPStatsHandler: the text '%s' does not take the values '%s'", path.c_str(), aKinds);
			return format;
		}
		char16_t buffer[1024];
		va_list arguments;
		va_start(arguments, aKinds);
		(void)QC_WideVFormat(buffer, 1024, format, arguments);
		va_end(arguments);
		return buffer;
	}

	std::u16string locUpper(const char16_t* aText)
	{
		std::u16string text = aText ? aText : u"";
		// Works on single UTF-16 units. Surrogates are left alone because half a pair is no
		// character that could be converted.
		for (char16_t& unit : text)
			if (unit < 0xd800 || unit > 0xdfff)
				unit = char16_t(std::towupper(wint_t(unit)));
		return text;
	}

	// Adds a half and truncates, which rounds to the nearest for values from 0 up: 2.4 gives 2 and
	// 2.5 gives 3.
	s32 locRounded(f64 aValue) { return s32(aValue + 0.5); }

	// The name of entry anIndex in upper case; empty (logged) when there is
	// no such entry.
	std::u16string locName(const TVNP_SPStatsHandler::NameOf& aNames, s32 anIndex, const char* aKind)
	{
		// The function object is tested first because calling an empty std::function throws.
		const char16_t* name = aNames ? aNames(anIndex) : nullptr;
		if (!name)
			QC_ERROR("CODETEAM: Could not fetch %s with index %u", aKind, unsigned(anIndex));
		return locUpper(name);
	}
}

TVNP_SPStatsHandler::TVNP_SPStatsHandler(QG_Manager* aManager, PLP_Player* aView, const Ice* aTexts, const PLCO_UnitTypeSet* aUnitTypes)
	: QG_Handler(aManager, ourGuiName)
	, myView(aView)
	, myTexts(aTexts)
	, myUnitTypes(aUnitTypes)
{
}

TVNP_SPStatsHandler::NameOf TVNP_SPStatsHandler::SupportNames()
{
	// The manager is fetched at each call rather than captured, so the returned function holds no
	// pointer to it.
	return [](s32 anIndex) -> const char16_t* {
		const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
		if (!manager || anIndex < 0 || anIndex >= manager->GetCount())
		{
			QC_ERROR("TVNO_SupportManager::GetSupportThingForId(): invalid support thing index '%d'", anIndex);
			return nullptr;
		}
		const PLCO_SupportThing* thing = manager->GetSupportWeaponForIndex(u32(anIndex));
		return thing ? thing->GetGuiName() : nullptr;
	};
}

TVNP_SPStatsHandler::NameOf TVNP_SPStatsHandler::UnitTypeNames(const PLCO_UnitTypeSet* aUnitTypes)
{
	// Captures the bare pointer, so the unit type set must outlive the returned function.
	return [aUnitTypes](s32 anIndex) -> const char16_t* {
		if (!aUnitTypes || anIndex < 0 || anIndex >= aUnitTypes->GetCount())
			return nullptr;
		const PLCO_UnitType* type = aUnitTypes->GetUnitTypeByIndex(anIndex);
		return type ? type->GetUIName() : nullptr;
	};
}

// Gathers the totals and the leading entries in two passes over the tables, then adds the lines in
// display order. A missing text or name still adds its line, so the number of lines does not
// depend on the record. The name lookups are passed in, which keeps the support manager out of
// this method.
std::vector<std::u16string> TVNP_SPStatsHandler::BuildLines(const Stats& aStats, f32 aMissionTime, const Ice* aTexts,
	const NameOf& aSupportName, const NameOf& aUnitTypeName)
{
	// The sums stay unrounded until they are shown, so the total can differ from its displayed
	// parts: three scores of 10.4 show as 10 each, but their total of 31.2 shows as 31.
	f64 damage = 0.0;
	f64 repair = 0.0;
	for (s32 type = 0; type < s32(Stats::NUM_UNIT_TYPES); ++type)
		for (s32 role = 0; role < s32(Stats::NUM_ROLES); ++role)
		{
			damage += f64(aStats.myScores[type][role][0]);
			repair += f64(aStats.myScores[type][role][1]);
		}
	const f64 aidScore = f64(aStats.GetTAScore());
	s32 crits = 0;
	s32 bestCrit = -1;
	s32 favourite = -1;
	s64 favouriteUses = 0;
	for (s32 entry = 0; entry < s32(Stats::NUM_SUPPORT_THINGS); ++entry)
	{
		crits += aStats.myTACrits[entry];
		// Only a value above 0 can become the best, and the strict comparison leaves a tie with
		// the lower index.
		if (aStats.myBestTACrit[entry] > 0.0f && (bestCrit < 0 || aStats.myBestTACrit[entry] > aStats.myBestTACrit[bestCrit]))
			bestCrit = entry;
		s64 uses = 0;
		for (s32 level = 0; level < s32(Stats::NUM_COST_LEVELS); ++level)
			uses += aStats.myTAUses[level][entry];
		// The uses of all cost levels count together, for example 2 + 0 + 3 = 5. As the best count
		// starts at 0, an unused entry is never the favourite.
		if (uses > favouriteUses)
		{
			favourite = entry;
			favouriteUses = uses;
		}
	}
	s32 ranks[Stats::NUM_LEVELS] = {};
	s32 mostUsed = -1;
	for (s32 type = 0; type < s32(Stats::NUM_UNIT_TYPES); ++type)
	{
		for (s32 level = 0; level < s32(Stats::NUM_LEVELS); ++level)
			ranks[level] += aStats.myLevelUps[type][level];
		// The most used unit type is decided by the count at level 0 alone; the higher levels feed
		// only the rank lines.
		if (aStats.myLevelUps[type][0] > 0 && (mostUsed < 0 || aStats.myLevelUps[type][0] > aStats.myLevelUps[mostUsed][0]))
			mostUsed = type;
	}

	std::vector<std::u16string> lines;
	// The cap keeps the conversion within s32, since converting a float that is out of range is
	// undefined. A time of 3725.8 becomes 3725 seconds and is shown as 1, 2 and 5.
	const s32 seconds = aMissionTime > 0.0f ? s32(std::min(aMissionTime, 1e9f)) : 0;
	lines.push_back(locLine(aTexts, "myMissionTime", "ddd", seconds / 3600, seconds / 60 % 60, seconds % 60));
	lines.push_back(locLine(aTexts, "myTotalScoreEarned", "d", locRounded(damage + repair + aidScore)));
	lines.push_back(locLine(aTexts, "myDamageScore", "d", locRounded(damage)));
	lines.push_back(locLine(aTexts, "myRepairScore", "d", locRounded(repair)));
	lines.push_back(locLine(aTexts, "myTAScore", "d", locRounded(aidScore)));
	lines.push_back(locLine(aTexts, "myReinforcementPointsSpent", "d", aStats.GetReinforcementPointsSpent()));
	lines.push_back(locLine(aTexts, "myUnitsLost", "d", aStats.GetUnitsLost()));
	lines.push_back(locLine(aTexts, "myUnitsKilled", "d", aStats.GetUnitsKilled()));
	lines.push_back(locLine(aTexts, "myFortificationsDestroyed", "d", aStats.GetFortificationsDestroyed()));
	lines.push_back(locLine(aTexts, "myTAPointsEarned", "d", s32(aStats.GetTAPointsEarned())));
	lines.push_back(locLine(aTexts, "myTAPointsSpent", "d", s32(aStats.GetTAPointsSpent())));
	lines.push_back(locLine(aTexts, "myTACrits", "d", crits));
	const std::u16string bestName = bestCrit >= 0 ? locName(aSupportName, bestCrit, "TA") : std::u16string();
	const s32 bestValue = bestCrit >= 0 ? s32(aStats.myBestTACrit[bestCrit]) : 0;
	// The line with a name needs one, so both no critical hit and a failed lookup take the other
	// text, which still receives the value.
	if (!bestName.empty())
		lines.push_back(locLine(aTexts, "myBestTACrit", "ds", bestValue, bestName.c_str()));
	else
		lines.push_back(locLine(aTexts, "myBestTACritEmpty", "d", bestValue));
	const std::u16string favouriteName = favourite >= 0 ? locName(aSupportName, favourite, "TA") : std::u16string();
	// A std::u16string cannot serve as a "%s" argument, so its character pointer is passed; the
	// named local keeps that pointer valid during the call.
	lines.push_back(locLine(aTexts, "myFavoriteTA", "s", favouriteName.c_str()));
	lines.push_back(locLine(aTexts, "myMaxKillStreak", "d", aStats.GetMaxKillStreak()));
	lines.push_back(locLine(aTexts, "myMaxDeathStreak", "d", aStats.GetMaxDeathStreak()));
	const char* const rankMembers[4] = { "myUnitsRank2", "myUnitsRank3", "myUnitsRank4", "myUnitsRank5" };
	// Level 0 has no line of its own: level 1 goes with "myUnitsRank2", hence the index one lower.
	for (s32 level = 1; level < s32(Stats::NUM_LEVELS); ++level)
		lines.push_back(locLine(aTexts, rankMembers[level - 1], "d", ranks[level]));
	const std::u16string unitName = mostUsed >= 0 ? locName(aUnitTypeName, mostUsed, "unit type") : std::u16string();
	lines.push_back(locLine(aTexts, "myMostUsedUnit", "s", unitName.c_str()));
	return lines;
}

const TVNO_StatsManager::Stats* TVNP_SPStatsHandler::MissionStats(TVNO_StatsManager& aManager)
{
	// The running slot goes first, so an archived record is used only when slot 0 has none.
	if (const TVNO_StatsManager::Stats* running = aManager.GetStatsForPlayer(0))
		return running;
	const TVNO_StatsManager::Archive& archived = aManager.GetArchivedStats();
	return archived.Count() > 0 ? &archived[0] : nullptr;
}

bool TVNP_SPStatsHandler::Activate()
{
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myButton_Close", myCloseButton, foundFlag);
	TVNP_FindScreenWidget(myGui, "myTextList_Stats", myList, foundFlag);
	if (!foundFlag)
		return false;
	// Clearing comes before the search for statistics, so a page opened without any shows no rows
	// of an earlier activation.
	myList->Clear();
	TVNO_StatsManager* manager = myView && myView->GetGame() ? myView->GetGame()->GetStatsManager() : nullptr;
	const TVNO_StatsManager::Stats* stats = manager ? MissionStats(*manager) : nullptr;
	if (!stats)
	{
		QC_ERROR("TVNP_SPStatsHandler: there are no statistics of the mission");
		// Still succeeds, so the page opens empty and its close button can be used.
		return true;
	}
	const f32 missionTime = myView ? myView->GetElapsedPlayingTimeOnMap() : 0.0f;
	for (const std::u16string& line : BuildLines(*stats, missionTime, myTexts, SupportNames(), UnitTypeNames(myUnitTypes)))
		(void)myList->AddItem(0xffffffffu, 0, line.c_str());
	return true;
}

bool TVNP_SPStatsHandler::HandleEvent(QG_Event& anEvent)
{
	if (myView)
		myView->CancelWorldMouseInput();
	// The button is null until an activation has found it. The id is compared too, because the
	// flag alone does not tell which widget was pressed.
	if (myCloseButton && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myCloseButton->GetId())
		TVNP_CloseScreenGui(myManager, myGuiId);
	return true;
}
