/*
 * Answers the admin console's questions about the running match and passes its requests on to the
 * game, the player container, the host's map list and the connection factory. It keeps no state
 * beyond the two pointers it was given and tests them on use: without a game, slot, map and
 * settings queries come back false, zero, null or empty, and votes and messages do nothing. Map
 * names and map files share one lookup from an index in the map cycle to an entry of the map list.
 */
#include "PLR_GameAdminMatch.h"

#include "PLCO_Map.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_Game.h"
#include "PLG_Player.h"
#include "PLG_PlayerContainer.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNG_ModeAssault.h"
#include "TVNG_ModeDomination.h"
#include "TVNG_ModeTOW.h"
#include "PLCO_MissionMetaInfo.h"
#include "TVNO_MapList.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "TVNR_ClientFactory.h"

#include <cstdio>

bool PLR_GameAdminMatch::GetSlot(u32 aSlot, SlotInfo& anInfoOut)
{
	// Presence is asked first, so the player object read below belongs to an occupied slot. The
	// table or the record may still be missing; the slot is then reported with its score and the
	// defaults of SlotInfo for the rest.
	if (!myGame || !myGame->GetPlayers().IsPresent(aSlot))
		return false;
	const PLG_Player* player = myGame->GetPlayers().GetSlot(aSlot);
	const PLCO_PlayerInfoTable* table = myGame->GetPlayers().GetPlayerTable();
	const PLCO_PlayerInfo* record = table ? table->GetPlayer(aSlot) : nullptr;
	anInfoOut = SlotInfo();
	anInfoOut.myScore = player->myTotalScore;
	if (record)
	{
		anInfoOut.myName = record->myName;
		anInfoOut.myTeam = record->myTeam;
		anInfoOut.mySpectatorFlag = record->mySpectatorFlag != 0;
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		// Role id 0 is taken as no role, and the lookup may find none; in both cases myRole keeps
		// its default.
		const TVNO_RoleManager::PlayerRole* role = roles && record->myRoleId ? roles->GetRole(record->myRoleId) : nullptr;
		if (role)
			anInfoOut.myRole = role->myUIName.GetText();
	}
	return true;
}

std::u16string PLR_GameAdminMatch::GetTeamName(u32 aTeamIndex)
{
	return aTeamIndex == 0 ? u"Team 1" : u"Team 2";
}

u32 PLR_GameAdminMatch::GetNumMaps()
{
	TVNO_IGameInfo::GameInfo info;
	return myGame && myGame->GetGameInfo(info) ? u32(info.myMapCycle.Count()) : 0;
}

// Works in two steps: the index picks a map id from the game's cycle, then the two halves of that
// id are looked up in the host's map list. The index is checked against the cycle just read, so
// one past the end gives null. Callers must test for null.
const PLCO_MissionMetaInfo* PLR_GameAdminMatch::PrivGetMap(u32 anIndex)
{
	TVNO_IGameInfo::GameInfo info;
	if (!myGame || !myFactory || !myFactory->myMapList || !myGame->GetGameInfo(info) || anIndex >= u32(info.myMapCycle.Count()))
		return nullptr;
	const TVNO_IGameInfo::MapId& id = info.myMapCycle[s32(anIndex)];
	return myFactory->myMapList->FindMapByHash(id.myLow, id.myHigh);
}

std::u16string PLR_GameAdminMatch::GetMapName(u32 anIndex)
{
	const PLCO_MissionMetaInfo* map = PrivGetMap(anIndex);
	// A missing entry and an entry without a name both give an empty string. The name is tested
	// because a std::u16string cannot be built from a null pointer.
	return map && map->GetName() ? std::u16string(map->GetName()) : std::u16string();
}

std::string PLR_GameAdminMatch::GetMapFile(u32 anIndex)
{
	const PLCO_MissionMetaInfo* map = PrivGetMap(anIndex);
	return map && map->GetMapFile() ? std::string(map->GetMapFile()) : std::string();
}

bool PLR_GameAdminMatch::ExecuteVote(s32 aType, u32 aValueUInt, s32 aValueInt, const std::string& aText)
{
	if (!myGame)
		return false;
	// The 0.0f fills the float value of a vote, which the console interface does not carry. The
	// settings go out to the consoles whether or not the vote succeeded, and the vote's own result
	// is returned.
	bool doneFlag = myGame->AdminVote(aType, aValueUInt, aValueInt, 0.0f, aText.c_str());
	if (myFactory)
		myFactory->SendSettingsToAdmins();
	return doneFlag;
}

void PLR_GameAdminMatch::ShowSystemMessage(const char16_t* aText)
{
	if (myGame)
		myGame->GetPlayers().ShowSystemMessage(aText);
}

void PLR_GameAdminMatch::NotifyRankedChange(bool aRankedFlag)
{
	if (myGame)
		myGame->GetPlayers().NotifyRankedChange(aRankedFlag);
}

bool PLR_GameAdminMatch::ExportMap()
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	return map && map->WriteDiagnostics(false);
}

std::vector<std::string> PLR_GameAdminMatch::GetSettingsLines()
{
	std::vector<std::string> lines;
	if (!myGame || !myGame->GetPlayers().GetPlayerTable())
		return lines;
	const TVNO_GameSetup& settings = myGame->GetSettings();
	auto yesNo = [](bool aFlag) { return aFlag ? "yes" : "no"; };
	char line[512];
	QC_Str<char> name;
	QC_WideToUtf8(name, settings.myGameName);
	// All lines are formatted in the one buffer; push_back copies it into a string before the next
	// call reuses it. snprintf cuts a line at 511 characters.
	auto add = [&](const char* aFormat, auto... someValues) {
		std::snprintf(line, sizeof(line), aFormat, someValues...);
		lines.push_back(line);
	};
	add("Settings: myGameName %s", name.GetText());
	add("Settings: myAllowSpectatingFlag %s", yesNo(settings.myAllowSpectatingFlag));
	add("Settings: myAllowFreeSpectatingFlag %s", yesNo(settings.myAllowFreeSpectatingFlag));
	add("Settings: myLockedSpectatorTeams[0] %s", yesNo(settings.myLockedSpectatorTeams[0]));
	add("Settings: myLockedSpectatorTeams[1] %s", yesNo(settings.myLockedSpectatorTeams[1]));
	add("Settings: myMatchModeFlag %s", yesNo(settings.myMatchModeFlag));
	add("Settings: myTeamsAreLockedFlag %s", yesNo(settings.myTeamsAreLockedFlag));
	add("Settings: myMapFilename %s", settings.myMapName.c_str());
	add("Settings: myFPMModeFlag %s", yesNo(settings.myFPMModeFlag));
	add("Settings: myMaxPlayers %i", settings.myMaxPlayers);
	s32 players = 0;
	for (u32 slot = 0; slot < PLG_PlayerContainer::NUM_SLOTS; ++slot)
		players += myGame->GetPlayers().IsPresent(slot) ? 1 : 0;
	add("Settings: myCurrentNumberOfPlayers %i", players);
	// The first cast that fits names the type. Any other mode is reported as Mod, and without a
	// mode the line is left out.
	if (TVNG_GameMode* mode = myGame->GetGameMode())
	{
		const char* type = dynamic_cast<TVNG_ModeDomination*>(mode) ? "Domination"
			: dynamic_cast<TVNG_ModeAssault*>(mode) ? "Assault"
			: dynamic_cast<TVNG_ModeTOW*>(mode) ? "TugOfWar" : "Mod";
		add("Settings: myGameType %s", type);
	}
	return lines;
}
