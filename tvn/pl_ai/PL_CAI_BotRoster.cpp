// The roster of the bot container: which bots the match has, how they are
// made, balanced, kicked and removed.
#include "PL_CAI_BotContainer.h"

#include "Ice.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_Game.h"
#include "PLG_PlayerContainer.h"
#include "PL_AIPlayer.h"
#include "PL_CAI_AI.h"
#include "PL_CAI_CommanderAI.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNO_GameSetup.h"

#include <algorithm>
#include <string>

namespace
{
	constexpr u32 locRosterMaxNameLength = PLCO_PlayerInfo::ourMaxNameLength;
}

// Gives null for a slot outside the table. The loops over ourNumSlots in the roster use the result
// unchecked, so the table has to give a record for each slot in that range.
PLCO_PlayerInfo* PL_CAI_BotContainer::PrivRecord(u32 aSlot) const
{
	return aSlot < ourNumSlots ? myMission->GetPlayerTable().GetPlayer(aSlot) : nullptr;
}

// A record counts where the roster counts players unless its player has
// left the match and its record waits to be freed (the joining mark).
bool PL_CAI_BotContainer::PrivIsCounted(const PLCO_PlayerInfo& aRecord) const
{
	// The slot is found from the record's place in the table, so aRecord must be the table's own
	// record and not a copy.
	const u32 slot = myMission->GetPlayerTable().GetIndex(&aRecord);
	return !myGame->GetPlayers().IsLeavePending(slot);
}

// Without game settings the number of slots is the limit. Callers halve it for the room of one
// team, and the division drops an odd place: 15 players give 7 per team.
s32 PL_CAI_BotContainer::PrivMaxPlayers() const
{
	const TVNO_GameSetup* settings = myMission->GetGameSettings();
	return settings ? settings->myMaxPlayers : s32(ourNumSlots);
}

bool PL_CAI_BotContainer::PrivFreeRoleFlag() const
{
	const TVNO_GameSetup* settings = myMission->GetGameSettings();
	return settings && settings->myFPMModeFlag;
}

// In free role mode aRoleIndex is ignored and the first role by id with myFPMFlag set is given;
// otherwise the index counts the selectable roles. The result may be null. PrivRoleFiles accepts
// that null, so callers test only the file list before they use the role.
const TVNO_RoleManager::PlayerRole* PL_CAI_BotContainer::PrivRole(s32 aRoleIndex) const
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	if (!roles)
		return nullptr;
	if (PrivFreeRoleFlag())
	{
		for (s32 id = 0; id < roles->GetNumRoles(); ++id)
		{
			const TVNO_RoleManager::PlayerRole* role = roles->GetRoleById(id);
			if (role && role->myFPMFlag)
				return role;
		}
		return nullptr;
	}
	return roles->GetSelectableRole(aRoleIndex);
}

// A result that is not null promises two things callers rely on without a further test: aRole is
// not null, and the list holds at least one file to draw from.
const QC_GrowingArray<QC_Str<char>>* PL_CAI_BotContainer::PrivRoleFiles(const TVNO_RoleManager::PlayerRole* aRole, s32 aTeam) const
{
	const s32 side = GetTeamIndex(aTeam);
	// A side above 1 is neither of the two teams and has to stop here, before it indexes
	// myFactions.
	if (!aRole || side > 1)
		return nullptr;
	const s32 faction = myFactions[side];
	if (faction < 0 || u32(faction) >= TVNO_RoleManager::ourNumFactions || aRole->myAIDefinitions[faction].Count() == 0)
		return nullptr;
	return &aRole->myAIDefinitions[faction];
}

// The first selectable role of the armour kind, else of the infantry kind,
// else the first.
s32 PL_CAI_BotContainer::PrivArmourRoleIndex() const
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	if (!roles)
		return 0;
	// Each kind is looked for in the whole list before the next kind is tried, so an armour role
	// at index 3 wins over an infantry role at index 0.
	for (s32 kind : { s32(TVNO_RoleManager::AIROLE_ARMOR), s32(TVNO_RoleManager::AIROLE_INFANTRY) })
	{
		for (s32 i = 0; i < roles->GetNumSelectableRoles(); ++i)
		{
			if (roles->GetSelectableRole(i)->myAIRoleType == kind)
				return i;
		}
	}
	return 0;
}

// Turns a role key back into its selectable index. Gives -1 for a key no selectable role has and
// when there is no role manager, so the result must be tested before it indexes an array.
s32 PL_CAI_BotContainer::PrivSelectableRoleIndex(u32 aRoleKey) const
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	for (s32 i = 0; roles && i < roles->GetNumSelectableRoles(); ++i)
	{
		if (roles->GetSelectableRole(i)->myKey == aRoleKey)
			return i;
	}
	return -1;
}

// aCount is a divisor and must be above 0. Callers draw from a list PrivRoleFiles found to be
// non-empty, or test the role count first.
u32 PL_CAI_BotContainer::PrivRandom(u32 aCount)
{
	// The remainder keeps the result within 0 and aCount - 1: a draw of 17 with 5 files gives
	// index 2.
	return u32(QC_Rand15()) % aCount;
}

// Reads the mode from myBotOptions, so new options must be stored before this is called.
void PL_CAI_BotContainer::PrivTellBotMode()
{
	if (!myHasBotOptionsFlag)
		return;
	// The match's settings carry the mode the bots play by.
	if (TVNO_GameSetup* settings = myMission->GetGameSettings())
		settings->myBotMode = myBotOptions.myBotMode;
	myGame->GetPlayers().BotModeChanged(u32(myBotOptions.myBotMode));
}

// ---------------------------------------------------------------------------
// Making a bot

PL_AIPlayer* PL_CAI_BotContainer::CreatePlayer(u8 aSlot, s32 aTeam, s32 aSkillLevel, const char* anAIFile, u32 aRole)
{
	// While a save loads, the slot's restored record is the saved bot's.
	const bool loadingFlag = PLCO_PersistenceManager::IsLoading();
	PLCO_PlayerInfo* record = PrivRecord(aSlot);
	// A ready record that is not a bot's is refused, so a new bot does not push a human out. A
	// bot's record passes, and that bot is kicked before the new one is made. A loading save skips
	// the test because its restored records are ready already.
	if (!record || (!loadingFlag && record->myReadyFlag && record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI))
		return nullptr;
	(void)KickBot(aSlot);

	IceOwner file(anAIFile && *anAIFile ? Ice::Create(anAIFile) : nullptr);
	// Both checks come before the record is changed, so this way out needs no restore.
	if (!file.Get() || !PrivSetUpMap(file.Get()))
		return nullptr;
	const Ice* advanced = Ice::GetMember(file, "Advanced", Ice::FAIL_SILENT);
	const char16_t* uiName = Ice::GetMemberValueLocString(advanced, "myUIName", Ice::FAIL_SILENT);
	std::u16string name = uiName ? uiName : u"";
	// The limit counts char16_t units. A file without myUIName gives an empty name, and the bot is
	// still made.
	if (name.size() > locRosterMaxNameLength)
		name.resize(locRosterMaxNameLength);
	u32 role = aRole;
	if (myGame->IsSinglePlayer())
	{
		// Compiled files hold the member with 0 when the source gives no
		// single-player role: such a bot keeps its role (no role has key 0).
		const Ice* roleType = Ice::GetMember(advanced, "mySinglePlayerRoleType", Ice::FAIL_SILENT);
		if (roleType && Ice::GetValueInt(roleType) != 0)
			role = u32(Ice::GetValueInt(roleType));
	}

	// What the record held, for a bot the game does not take.
	const s32 oldTeam = record->myTeam;
	// Read after the kick above, so for a slot that held a bot this is 0 and a restore leaves the
	// slot free.
	const u8 oldReadyFlag = record->myReadyFlag;
	const std::u16string oldName = record->myName;
	const std::string oldText = record->myText;
	const s32 oldType = record->myPlayerType;
	const u32 oldRole = record->myRoleId;
	const s32 oldValues[2] = { record->myEntryValue, record->myEntryFloatValue };
	const auto restore = [&] {
		record->myTeam = oldTeam;
		record->myReadyFlag = oldReadyFlag;
		record->SetName(oldName.c_str());
		record->myText = oldText;
		record->myPlayerType = oldType;
		record->myRoleId = oldRole;
		record->myEntryValue = oldValues[0];
		record->myEntryFloatValue = oldValues[1];
	};
	// The record describes a ready bot before that bot exists, so each failing path from here on
	// must either restore it or clear its ready flag.
	record->myTeam = aTeam;
	record->myReadyFlag = 1;
	record->SetName(name.c_str());
	record->myText = anAIFile;
	record->myPlayerType = PLCO_PlayerInfoTable::PLAYER_AI;
	record->myRoleId = role;
	record->myEntryValue = 0;
	record->myEntryFloatValue = 0;

	PL_AIPlayer::CreateArgs args;
	args.myGame = myGame;
	args.myMission = myMission;
	args.myTeams = myTeams;
	args.mySlot = aSlot;
	args.myAIFile = anAIFile;
	args.myRole = role;
	args.mySkillLevel = aSkillLevel;
	// The bot only borrows these two through plain pointers; the container keeps ownership, so
	// they must outlive the bot.
	args.myTypes = myTypes.get();
	args.myInfluenceIndex = myInfluenceIndex.get();
	args.myBuildingTypes = myGame->GetBuildingTypes();
	args.myFPMFlag = PrivFreeRoleFlag();
	// std::copy does not check the target's size: myPlatoonCounts needs at least as many elements
	// as myActivePlatoonCounts.
	std::copy(std::begin(myActivePlatoonCounts), std::end(myActivePlatoonCounts), std::begin(args.myPlatoonCounts));
	args.myContainer = this;
	args.myWaitForScriptFlag = myGame->IsSinglePlayer() && !myHasBotOptionsFlag;
	std::unique_ptr<PL_AIPlayer> bot(PL_AIPlayer::Create(args));
	if (!bot)
	{
		QC_LOG("PL_AIPlayerContainer::CreatePlayer(): failed to create ai player for config file '%s'", anAIFile);
		restore();
		return nullptr;
	}
	// Moving the unique_ptr into the vector does not move the bot itself, so this pointer stays
	// good for the calls below.
	PL_AIPlayer* made = bot.get();
	// The bot is stored before the game is asked to take it, so that PrivDeleteBot can find and
	// destroy it if the game refuses.
	myBots.push_back(std::move(bot));
	// A bot the game does not take (or that fails to learn the match)
	// plays no part in it: it leaves the game if it got in, and goes.
	const bool addedFlag = myGame->AddPlayer(made, aSkillLevel);
	// The order matters: a bot that did not get in is not asked to finish loading, and while a
	// save loads that step is left out altogether.
	if (!addedFlag || (!loadingFlag && !myGame->PlayerHaveFinishedLoading(made)))
	{
		QC_LOG("PL_AIPlayerContainer::CreatePlayer(): failed to add player on slot %d", s32(aSlot));
		// The player is removed from the game only if its slot still holds this very bot, so no
		// other player in that slot is thrown out.
		if (addedFlag && myGame->GetPlayers().GetSlot(aSlot) && myGame->GetPlayers().GetSlot(aSlot)->myPlayer == made)
		{
			myGame->GetPlayers().RemovePlayer(u32(aSlot), "Kicking bot as bot options changed", true);
			(void)myGame->GetPlayers().CheckPlayerStatus();
		}
		PrivDeleteBot(aSlot);
		// A bot that got in and left again is treated as in KickBot: the record keeps the new
		// team, role and file, and only the ready flag drops. For a bot that never got in, the
		// record goes back to what it held.
		if (addedFlag)
			record->myReadyFlag = 0;
		else
			restore();
		return nullptr;
	}
	QC_LOG("PL_AIPlayerContainer::CreatePlayer(): created ai player from file %s on slot %d", anAIFile, s32(aSlot));
	// The bots' AI steps are spread over the 5 seconds of a step; a loaded
	// match keeps the timers it saved.
	if (!loadingFlag && !PL_CAI_AI::StartStepTimer(aSlot))
		QC_ERROR("PL_AIPlayerContainer::CreatePlayer(): the step timer of slot %d did not start", s32(aSlot));
	// The failing paths return earlier, so only a bot that was really made moves this time.
	myLastBotCreationTime = QI_Time::ourCurrentTime;
	return made;
}

// Destroys the container's own bot and nothing more. The game's player list and the slot's record
// are left alone, so callers have to deal with those themselves. A slot without a bot changes
// nothing.
void PL_CAI_BotContainer::PrivDeleteBot(u32 aSlot)
{
	for (size_t i = 0; i < myBots.size(); ++i)
	{
		if (myBots[i]->GetPlayerIndex() != aSlot)
			continue;
		// The missions are cleared while the commander still exists, since the erase below
		// destroys the bot. A bot may have no AI or no commander, hence both tests.
		if (PL_CAI_CommanderAI* commander = myBots[i]->GetAI() ? myBots[i]->GetAI()->GetCommander() : nullptr)
			commander->ClearPlatoonMissions();
		myBots.erase(myBots.begin() + std::ptrdiff_t(i));
		ResetOrderLists();
		// The erase has shifted the later bots down by one, so the loop must not go on with the
		// same index.
		return;
	}
}

// ---------------------------------------------------------------------------
// The bot options

bool PL_CAI_BotContainer::ApplyBotOptions()
{
	// The roster starts empty: every bot is kicked, while KickBot refuses the humans. The kicked
	// records keep their kind, team, role and file, which the branch below needs.
	for (u32 slot = 0; slot < ourNumSlots; ++slot)
		(void)KickBot(slot);
	if (!myHasBotOptionsFlag)
	{
		for (u32 slot = 1; slot < ourNumSlots; ++slot)
		{
			const PLCO_PlayerInfo* record = PrivRecord(slot);
			// The ready flag is not tested, as the kicks above have just cleared it. The kind and
			// a stored file path tell which slots get their bot back.
			if (record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI || record->myText.empty())
				continue;
			// A copy is needed because CreatePlayer assigns to record->myText while it still uses
			// the path it was given.
			const std::string file = record->myText;
			if (!CreatePlayer(u8(slot), record->myTeam, mySkillLevel, file.c_str(), record->myRoleId))
				return false;
		}
		return true;
	}
	const s32 half = PrivMaxPlayers() / 2;
	bool madeFlag = true;
	switch (myBotOptions.myBotMode)
	{
	case TVNO_BotOptions::BOT_MODE_NONE:
		break;
	case TVNO_BotOptions::BOT_MODE_EVEN_TEAMS:
	{
		s32 humans[2] = { 0, 0 };
		for (u32 slot = 0; slot < ourNumSlots; ++slot)
		{
			const PLCO_PlayerInfo* record = PrivRecord(slot);
			const s32 side = GetTeamIndex(record->myTeam);
			// Only humans are counted, since the bots are already gone. Players about to leave, or
			// on neither team, take no place.
			if (record->myReadyFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN && PrivIsCounted(*record) && side < 2)
				++humans[side];
		}
		const s32 perTeam = std::min(myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam, half);
		// With a limit of 16, half is 8; 6 players per team against 4 and 7 humans asks for 2 and
		// 0 bots. Without the max the second team would get -1, a request to kick.
		madeFlag = ChangeBotCountOnTeams(std::max(perTeam - humans[0], 0), std::max(perTeam - humans[1], 0), myBotOptions);
		break;
	}
	case TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS:
	{
		const s32 count = std::min(myBotOptions.myPvsBOptions.myNumBots, half);
		madeFlag = myBotOptions.myPvsBOptions.mySideFlag == 0 ? ChangeBotCountOnTeams(count, 0, myBotOptions)
															  : ChangeBotCountOnTeams(0, count, myBotOptions);
		break;
	}
	case TVNO_BotOptions::BOT_MODE_ADVANCED:
		madeFlag = CreateAdvancedBots(myBotOptions);
		break;
	default:
		QC_ERROR("PL_AIPlayerContainer::ApplyBotOptions(): unknown bot mode %d", myBotOptions.myBotMode);
		return false;
	}
	if (!madeFlag)
		return false;
	ResetOrderLists();
	PrivTellBotMode();
	return true;
}

// A new mode rebuilds the whole roster, while the same mode works out only the difference, so bots
// that still fit stay in the match. Gives false for a match without bot options.
bool PL_CAI_BotContainer::ChangeBotOptions(const TVNO_BotOptions& someOptions)
{
	if (!myHasBotOptionsFlag)
		return false;
	(void)myGame->GetPlayers().CheckPlayerStatus();
	if (someOptions.myBotMode != myBotOptions.myBotMode)
	{
		// Stored first, because ApplyBotOptions reads myBotOptions and not an argument.
		myBotOptions = someOptions;
		return ApplyBotOptions();
	}
	const s32 half = PrivMaxPlayers() / 2;
	bool changedFlag = true;
	switch (someOptions.myBotMode)
	{
	case TVNO_BotOptions::BOT_MODE_NONE:
		break;
	case TVNO_BotOptions::BOT_MODE_EVEN_TEAMS:
	{
		s32 players[2] = { 0, 0 };
		for (u32 slot = 0; slot < ourNumSlots; ++slot)
		{
			const PLCO_PlayerInfo* record = PrivRecord(slot);
			const s32 side = GetTeamIndex(record->myTeam);
			if (record->myReadyFlag && PrivIsCounted(*record) && side < 2)
				++players[side];
		}
		const s32 perTeam = std::min(someOptions.myAutoEvenTeamOptions.myPlayersPerTeam, half);
		// Bots are still in place here and count along with the humans, so a change can be
		// negative: 6 per team with 8 and 5 players gives -2 and 1.
		changedFlag = ChangeBotCountOnTeams(perTeam - players[0], perTeam - players[1], someOptions);
		break;
	}
	case TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS:
	{
		s32 bots[2] = { 0, 0 };
		for (u32 slot = 0; slot < ourNumSlots; ++slot)
		{
			const PLCO_PlayerInfo* record = PrivRecord(slot);
			if (record->myReadyFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI && PrivIsCounted(*record))
				++bots[GetTeamIndex(record->myTeam) == 0 ? 0 : 1];
		}
		const s32 count = std::min(someOptions.myPvsBOptions.myNumBots, half);
		// The side that should have no bots loses all of its own. If 5 are wanted on the first
		// side and the sides have 3 and 2, the changes are 2 and -2.
		changedFlag = someOptions.myPvsBOptions.mySideFlag == 0 ? ChangeBotCountOnTeams(count - bots[0], -bots[1], someOptions)
																: ChangeBotCountOnTeams(-bots[0], count - bots[1], someOptions);
		break;
	}
	case TVNO_BotOptions::BOT_MODE_ADVANCED:
		changedFlag = CreateAdvancedBots(someOptions);
		break;
	default:
		QC_ERROR("PL_AIPlayerContainer::ChangeBotOptions(): unknown bot mode %d", someOptions.myBotMode);
		return false;
	}
	if (!changedFlag)
		return false;
	// Reached only when the change succeeded; after a failure the old options stay in force and
	// the mode is not announced.
	myBotOptions = someOptions;
	PrivTellBotMode();
	return true;
}

// Works in three passes: count what each team has, kick from the highest slot down where the
// change is negative, then fill free slots upward where it is positive. The entries of change run
// towards 0 as bots go and come. Only a failing CreatePlayer gives false; a lack of free slots,
// room or definition files still gives true.
bool PL_CAI_BotContainer::ChangeBotCountOnTeams(s32 aFirstChange, s32 aSecondChange, const TVNO_BotOptions& someOptions)
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const bool freeRoleFlag = PrivFreeRoleFlag();
	const s32 armourIndex = PrivArmourRoleIndex();
	const u32 armourKey = roles && roles->GetSelectableRole(armourIndex) ? roles->GetSelectableRole(armourIndex)->myKey : 0;
	s32 change[2] = { aFirstChange, aSecondChange };
	s32 players[2] = { 0, 0 };
	s32 bots[2] = { 0, 0 };
	s32 roleCounts[2][TVNO_RoleManager::ourMaxSelectableRoles] = {};
	// True while a side has no armour bot. Only bots clear the mark, so a human in the armour role
	// does not stand in for one.
	bool armourMark[2] = { true, true };
	for (u32 slot = 0; slot < ourNumSlots; ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		const s32 side = GetTeamIndex(record->myTeam);
		if (!record->myReadyFlag || !PrivIsCounted(*record) || side > 1)
			continue;
		++players[side];
		const s32 roleIndex = PrivSelectableRoleIndex(record->myRoleId);
		// A role that is not selectable has index -1 and must not reach the array. In free role
		// mode all bots share one role, so there is nothing to balance.
		if (!freeRoleFlag && roleIndex >= 0)
			++roleCounts[side][roleIndex];
		if (record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI)
			continue;
		++bots[side];
		if (record->myRoleId == armourKey)
			armourMark[side] = false;
	}
	// Bots leave from the end of the slot order; while some of a team's
	// bots stay, its first armour bot (the lowest slot) is spared. A slot
	// freed here takes no new bot in this call.
	s32 spared[2] = { -1, -1 };
	for (u32 slot = 1; slot < ourNumSlots; ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		const s32 side = GetTeamIndex(record->myTeam);
		// The last test holds only if at least one bot stays. With 3 bots and a change of -3, 3 >
		// 3 fails and none is spared; with -2 the armour bot in the lowest slot is.
		if (record->myReadyFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI && side < 2 && record->myRoleId == armourKey &&
			spared[side] < 0 && bots[side] > -change[side])
			spared[side] = s32(slot);
	}
	bool kickedFlags[ourNumSlots] = {};
	// The slot is unsigned, so the loop has to end at 1; a test for 0 or more would never fail.
	// Slot 0 is not considered for a kick.
	for (u32 slot = ourNumSlots - 1; slot >= 1 && (change[0] < 0 || change[1] < 0); --slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		const s32 side = GetTeamIndex(record->myTeam);
		if (!record->myReadyFlag || record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI || side > 1 || change[side] >= 0 ||
			s32(slot) == spared[side])
			continue;
		(void)KickBot(slot);
		// KickBot clears the ready flag, so without this mark the fill loop below would take the
		// slot for a free one.
		kickedFlags[slot] = true;
		++change[side];
		--players[side];
	}
	const s32 maxPlayers = PrivMaxPlayers();
	for (u32 slot = 1; slot < ourNumSlots && (change[0] > 0 || change[1] > 0); ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		if (record->myReadyFlag || kickedFlags[slot] || players[0] + players[1] >= maxPlayers)
			continue;
		s32 side = 1;
		// The smaller team is served first, the first team on a tie, unless it wants no more. With
		// 3 and 5 players and changes of 4 and 2 the bots go to sides 0, 0, 0, 1, 0, 1 and end at
		// 7 each. As one change is above 0 whenever the loop runs, the side chosen here always
		// wants a bot.
		if (players[0] <= players[1])
			side = change[0] > 0 ? 0 : 1;
		else
			side = change[0] > 0 && change[1] <= 0 ? 0 : 1;
		const s32 team = side == 0 ? myTeams->myFirstTeam : myTeams->mySecondTeam;

		s32 roleIndex = 0;
		if (!freeRoleFlag)
		{
			if (armourMark[side])
			{
				// The team without an armour bot gets one first.
				roleIndex = armourIndex;
				armourMark[side] = false;
			}
			else
			{
				const s32 count = roles ? roles->GetNumSelectableRoles() : 0;
				// Finds the role the team has least of. The strict comparison keeps the lowest
				// index on a tie: counts of 2, 1, 1 give index 1.
				for (s32 i = 1; i < count; ++i)
					roleIndex = roleCounts[side][i] < roleCounts[side][roleIndex] ? i : roleIndex;
			}
			// Counted before the files are looked up, so a role without files for this faction can
			// give way to another role at a later slot instead of being picked each time.
			++roleCounts[side][roleIndex];
		}
		const TVNO_RoleManager::PlayerRole* role = PrivRole(roleIndex);
		const QC_GrowingArray<QC_Str<char>>* files = PrivRoleFiles(role, team);
		if (!files)
			continue;
		const QC_Str<char>& file = (*files)[s32(PrivRandom(u32(files->Count())))];
		if (!file.GetText() || !*file.GetText())
		{
			QC_ERROR("Failed to create AI player due to missing AI definition file for specific faction");
			continue;
		}
		if (someOptions.myBotMode == TVNO_BotOptions::BOT_MODE_EVEN_TEAMS || someOptions.myBotMode == TVNO_BotOptions::BOT_MODE_PLAYERS_VS_BOTS)
		{
			const s32 skill = someOptions.myBotMode == TVNO_BotOptions::BOT_MODE_EVEN_TEAMS ? someOptions.myAutoEvenTeamOptions.mySecondSetting
																								: someOptions.myPvsBOptions.myThirdSetting;
			if (!CreatePlayer(u8(slot), team, skill, file.GetText(), role->myKey))
				return false;
		}
		++players[side];
		--change[side];
	}
	return true;
}

// Compares the bots wished for with those present. A bot that matches an open wish stays, the
// others are kicked, and the wishes still open get new bots. A wish is used up by one bot, so two
// equal wishes can keep two equal bots.
bool PL_CAI_BotContainer::CreateAdvancedBots(const TVNO_BotOptions& someOptions)
{
	s32 perTeam = PrivMaxPlayers() / 2;
	// A match-mode game keeps one place of each team for a human.
	if (myGame->IsMatchMode())
		perTeam = std::min(perTeam, PrivMaxPlayers() / 2 - 1);
	// The clamp keeps the index inside myEntries and lifts a negative count: a match-mode limit of
	// 1 gives 0 - 1 = -1, which becomes 0.
	perTeam = std::clamp(perTeam, 0, s32(TVNO_BotOptions::ourNumAdvancedEntries));

	struct Wish
	{
		s32 mySide;
		// Points into someOptions, so a wish is good only as long as those options live.
		const TVNO_BotOptions::AdvancedEntry* myEntry;
		bool myPlacedFlag;
	};
	std::vector<Wish> wishes;
	for (s32 side = 0; side < 2; ++side)
	{
		for (s32 i = 0; i < perTeam; ++i)
		{
			const TVNO_BotOptions::AdvancedEntry& entry = someOptions.myAdvancedOptions.myEntries[side][i];
			if (entry.myEnabledFlag)
				wishes.push_back(Wish{ side, &entry, false });
		}
	}
	for (u32 slot = 0; slot < ourNumSlots; ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		const s32 side = GetTeamIndex(record->myTeam);
		if (!record->myReadyFlag || record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI || !PrivIsCounted(*record) || side > 1)
			continue;
		const PLG_Player* entry = myGame->GetPlayers().GetSlot(slot);
		// This is compared with the skill level wished for; a slot the game does not list counts
		// as 0.
		const s32 skill = entry ? entry->myValue : 0;
		const s32 roleIndex = PrivSelectableRoleIndex(record->myRoleId);
		bool keptFlag = false;
		for (Wish& wish : wishes)
		{
			// In an entry myFirstValue is the skill level, mySecondValue the selectable role index
			// and myThirdValue the index into that role's definition files.
			if (wish.myPlacedFlag || wish.mySide != side || wish.myEntry->mySecondValue != roleIndex || wish.myEntry->myFirstValue != skill)
				continue;
			const QC_GrowingArray<QC_Str<char>>* files = PrivRoleFiles(PrivRole(roleIndex), record->myTeam);
			const s32 index = wish.myEntry->myThirdValue;
			// The index is checked before the list is read, and a missing text compares as an
			// empty one.
			if (!files || index < 0 || index >= files->Count() || record->myText != ((*files)[index].GetText() ? (*files)[index].GetText() : ""))
				continue;
			wish.myPlacedFlag = true;
			keptFlag = true;
			break;
		}
		// These kicks come before any new bot is made, so AddAdvancedBot can use the slots they
		// free.
		if (!keptFlag)
			(void)KickBot(slot);
	}
	for (const Wish& wish : wishes)
	{
		if (wish.myPlacedFlag)
			continue;
		const s32 team = wish.mySide == 0 ? myTeams->myFirstTeam : myTeams->mySecondTeam;
		if (!AddAdvancedBot(team, wish.myEntry->mySecondValue, wish.myEntry->myFirstValue, wish.myEntry->myThirdValue))
			return false;
	}
	return true;
}

// False means that CreatePlayer failed. A full table or a bad definition index gives true, so the
// caller goes on with its other wishes.
bool PL_CAI_BotContainer::AddAdvancedBot(s32 aTeam, s32 aRoleIndex, s32 aSkillLevel, s32 aDefinitionIndex)
{
	u32 slot = 1;
	while (slot < ourNumSlots && PrivRecord(slot)->myReadyFlag)
		++slot;
	if (slot == ourNumSlots)
		return true;
	const TVNO_RoleManager::PlayerRole* role = PrivRole(aRoleIndex);
	const QC_GrowingArray<QC_Str<char>>* files = PrivRoleFiles(role, aTeam);
	if (!files || aDefinitionIndex < 0 || aDefinitionIndex >= files->Count())
	{
		// Printed as unsigned, so an index of -1 shows as 4294967295.
		QC_ERROR("Invalid AI definition index %u for bot", u32(aDefinitionIndex));
		return true;
	}
	return CreatePlayer(u8(slot), aTeam, aSkillLevel, (*files)[aDefinitionIndex].GetText(), role->myKey) != nullptr;
}

// ---------------------------------------------------------------------------
// Players joining and leaving

s32 PL_CAI_BotContainer::ConnectBotIfApplicable(s32 aTeam, bool aSpectatorFlag)
{
	// Bots are added for balance only in the even teams mode; -1 stands for every case in which no
	// bot came, otherwise the result is the bot's slot.
	if (myBotOptions.myBotMode != TVNO_BotOptions::BOT_MODE_EVEN_TEAMS || aSpectatorFlag || aTeam == 0 || !myHasBotOptionsFlag)
		return -1;
	s32 players = 0;
	s32 onTeam = 0;
	for (u32 slot = 0; slot < ourNumSlots; ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		// A human about to leave is not counted, so a bot can take that place at once.
		const bool countedFlag = record->myReadyFlag && (record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI ||
															(record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN && PrivIsCounted(*record)));
		players += countedFlag ? 1 : 0;
		onTeam += countedFlag && record->myTeam == aTeam ? 1 : 0;
	}
	if (players >= PrivMaxPlayers() || onTeam >= myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam)
		return -1;
	u32 slot = 0;
	// Free means both that the record is not ready and that the game lists nobody there. Unlike
	// the other searches for a bot's slot, this one starts at 0.
	while (slot < ourNumSlots && (PrivRecord(slot)->myReadyFlag || myGame->GetPlayers().IsPresent(slot)))
		++slot;
	if (slot == ourNumSlots)
		return -1;
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const s32 roleCount = roles ? roles->GetNumSelectableRoles() : 0;
	// The role is drawn at random here, without the balance of roles that ChangeBotCountOnTeams
	// keeps.
	const TVNO_RoleManager::PlayerRole* role = PrivRole(roleCount > 0 ? s32(PrivRandom(u32(roleCount))) : 0);
	const QC_GrowingArray<QC_Str<char>>* files = PrivRoleFiles(role, aTeam);
	if (!files)
	{
		QC_ERROR("AI is lacking definitions file for this role");
		return -1;
	}
	const QC_Str<char>& file = (*files)[s32(PrivRandom(u32(files->Count())))];
	if (!file.GetText() || !*file.GetText())
	{
		QC_ERROR("Failed to create AI player due to missing AI definition file for specific faction");
		return -1;
	}
	if (!CreatePlayer(u8(slot), aTeam, myBotOptions.myAutoEvenTeamOptions.mySecondSetting, file.GetText(), role->myKey))
	{
		QC_ERROR("Failed to create AI player for balancing teams");
		return -1;
	}
	return s32(slot);
}

// Makes room for a player who is about to join aTeam. Gives the slot of the kicked bot, or -1 if
// none was kicked, which is also the answer when there is room already.
s32 PL_CAI_BotContainer::KickBotForJoiningPlayer(s32 aTeam, bool aSpectatorFlag)
{
	if (myBotOptions.myBotMode != TVNO_BotOptions::BOT_MODE_EVEN_TEAMS || aSpectatorFlag || !myHasBotOptionsFlag)
		return -1;
	s32 players = 0;
	s32 onTeam = 0;
	s32 ownBot = -1;
	s32 otherBot = -1;
	for (u32 slot = 0; slot < ourNumSlots; ++slot)
	{
		const PLCO_PlayerInfo* record = PrivRecord(slot);
		if (!record->myReadyFlag)
			continue;
		const bool botFlag = record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI;
		if (!botFlag && !(record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN && PrivIsCounted(*record) && GetTeamIndex(record->myTeam) < 2))
			continue;
		++players;
		onTeam += record->myTeam == aTeam ? 1 : 0;
		// The first find is kept, so the candidate on each side is the bot in the lowest slot.
		if (botFlag && record->myTeam == aTeam && ownBot < 0)
			ownBot = s32(slot);
		if (botFlag && record->myTeam != aTeam && otherBot < 0)
			otherBot = s32(slot);
	}
	s32 kicked = -1;
	// A full team gives up its own bot even if the match has room: with 6 per team and 6 on it,
	// one bot goes. Otherwise a bot goes only when the whole match is full, and one of the other
	// team only if aTeam has none.
	if (ownBot >= 0 && onTeam >= myBotOptions.myAutoEvenTeamOptions.myPlayersPerTeam)
		kicked = ownBot;
	else if (players < PrivMaxPlayers())
		return -1;
	else
		kicked = ownBot >= 0 ? ownBot : otherBot;
	return kicked >= 0 && KickBot(u32(kicked)) ? kicked : -1;
}

// Gives false, and changes nothing, for a slot outside the table, one not in use or one that is
// not a bot's.
bool PL_CAI_BotContainer::KickBot(u32 aSlot)
{
	PLCO_PlayerInfo* record = PrivRecord(aSlot);
	if (!record || !record->myReadyFlag || record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI)
		return false;
	// The game lets the player go while the bot still exists, since its player list holds a plain
	// pointer to it; only then is the bot destroyed.
	myGame->GetPlayers().RemovePlayer(aSlot, "Kicking bot as bot options changed", true);
	(void)myGame->GetPlayers().CheckPlayerStatus();
	PrivDeleteBot(aSlot);
	// The slot is out of use and the game's own record of it is gone; the
	// match information keeps the bot's kind, team, role and AI file, from
	// which a match without bot options makes its bots again.
	record->myReadyFlag = 0;
	return true;
}

// Unlike KickBot this destroys only the container's bot and leaves the ready flag and the game's
// player list as they are.
bool PL_CAI_BotContainer::RemovePlayer(u32 aSlot)
{
	const PLCO_PlayerInfo* record = PrivRecord(aSlot);
	if (!record || record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI || !GetBot(aSlot))
		return false;
	PrivDeleteBot(aSlot);
	return true;
}

// The bot stays in the roster and keeps its slot. The observer's index is sorted out before the
// lookup, and the result tells whether a bot was found.
bool PL_CAI_BotContainer::DisableBot(u32 aSlot)
{
	PL_AIPlayer* bot = aSlot == PLCO_PlayerInfoTable::ourObserverIndex ? nullptr : GetBot(aSlot);
	if (bot)
		bot->Disable();
	return bot != nullptr;
}
