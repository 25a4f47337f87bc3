/*
 * Keeps the match's players in numbered slots, passes game events on to them and books their
 * scores. AddPlayer fills a slot; events then run through fan-outs that select slots, call each
 * player's event interface and hand a player that answers false to RemovePlayer. RemovePlayer only
 * marks the record as leaving, and CheckPlayerStatus later deletes it through PrivRemoveSlot, so
 * records stay valid while a loop over the slots runs. Scores pass a common gate, change one
 * category of the record and may also bring honors, squad experience and statistics. The rules
 * read the state of the match from myMatch, and names, teams and roles from the borrowed player
 * table.
 */
#include "PLG_PlayerContainer.h"

#include "Ice.h"
#include "PLCO_BitArray.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "PLG_GameStatics.h"
#include "TVNO_DeployableType.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QVH_TrackableServer.h"
#include "PL_AIPlayerContainer.h"
#include "QC_StrConvert.h"
#include "TVNG_DifficultyModifiers.h"
#include "TVNG_Python.h"
#include "TVNO_MapList.h"
#include "TVNR_IClientFactory.h"
#include "TVNO_RoleManager.h"
#include "TVNO_StatsManager.h"
#include "TVNO_Vote.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
	// The square of the match's destruction grid.
	constexpr f32 locDestructionGridMin = -270.0f;
	// Both axes use the same limits, so the grid covers a square of 1806 + 270 = 2076 units a
	// side.
	constexpr f32 locDestructionGridMax = 1806.0f;

	// A setting of the destruction grid in the game data, 0 when absent (the
	// grid's default then applies).
	f32 locDestructionGridSetting(const char* aName)
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		const Ice* settings = directory ? Ice::GetMember(directory->GetDataRoot(), "myDestructionGridSettings", Ice::FAIL_SILENT) : nullptr;
		return settings ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, settings) : 0.0f;
	}

	// A score's amount is also experience for the units of the squad that
	// made it.
	void locGiveSquadExperience(const PLG_PlayerContainer& aPlayers, s32 aSquadId, f32 anAmount)
	{
		// A score without a squad, or a match without a units listener, simply gives no
		// experience; the player's own score does not depend on it.
		PLG_IPlayerContainerListener* units = aPlayers.GetListener(PLG_PlayerContainer::LISTENER_UNITS);
		if (units && aSquadId != PLG_PlayerContainer::NO_SQUAD)
			units->SquadScored(aSquadId, anAmount);
	}

	// The service's answers to a hosting registration's content requests
	// come to the container (a listener already there is not added twice).
	void locListenForContent(QVH_IPCCMessagingListener& aListener)
	{
		if (QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance())
			registration->AddContentListener(&aListener);
	}
}

// The persistent id is the constant 1, so a save knows a single container. All values are
// registered before LoadMembers runs, which lets a load write over the defaults. The player table
// is borrowed and has to outlive the container.
PLG_PlayerContainer::PLG_PlayerContainer(PLCO_PlayerInfoTable& aPlayerTable)
	: PLCO_Persistent<PLG_PlayerContainer>(1)
	, myPlayerTable(&aPlayerTable)
	, myDestructionGrid(locDestructionGridMin, locDestructionGridMin, locDestructionGridMax, locDestructionGridMax,
		  locDestructionGridSetting("myForestRadiusMax"), locDestructionGridSetting("myMaxCellDestruction"))
	, myScriptPlayer(aPlayerTable, myPlayingTeams)
{
	locListenForContent(*this);
	AddMemoryMember("myTeamWords", &myTeamWords);
	AddMemoryMember("myBalanceCountdownFlag", &myBalanceCountdownFlag);
	AddTimeMember("myBalanceDeadline", &myBalanceDeadline);
	AddMemoryMember("myBalanceLastSeconds", &myBalanceLastSeconds);
	AddMemoryMember("mySinglePlayerShutdownFlag", &mySinglePlayerShutdownFlag);
	AddTimeMember("myNextScoreTime", &myNextScoreTime);
	AddTimeMember("myNextSpawnerReportTime", &myNextSpawnerReportTime);
	AddMemoryMember("myNextGenericModelId", &myNextGenericModelId);
	AddMemoryMember("myShowAllDropshipsFlag", &myShowAllDropshipsFlag);
	// The match as the game last told it: the commands given before the
	// first step after a load read it as the saved match did.
	AddMemoryMember("myMatch.myHostedFlag", &myMatch.myHostedFlag);
	AddMemoryMember("myMatch.mySinglePlayerFlag", &myMatch.mySinglePlayerFlag);
	AddMemoryMember("myMatch.myGameModeRunningFlag", &myMatch.myGameModeRunningFlag);
	AddMemoryMember("myMatch.myGameModeOverFlag", &myMatch.myGameModeOverFlag);
	AddMemoryMember("myMatch.myGameEndedFlag", &myMatch.myGameEndedFlag);
	AddMemoryMember("myMatch.myMatchStartedFlag", &myMatch.myMatchStartedFlag);
	AddMemoryMember("myMatch.myMatchStartTime", &myMatch.myMatchStartTime);
	AddMemoryMember("myMatch.myElapsedTime", &myMatch.myElapsedTime);
	AddMemoryMember("myMatch.myNow", &myMatch.myNow);
	AddMemoryMember("myMatch.myIdleKickTime", &myMatch.myIdleKickTime);
	AddMemoryMember("myMatch.myChatFloodWindow", &myMatch.myChatFloodWindow);
	AddMemoryMember("myMatch.myChatFloodMaxLines", &myMatch.myChatFloodMaxLines);
	AddMemoryMember("myMatch.myChatFloodMuteTime", &myMatch.myChatFloodMuteTime);
	AddMemoryMember("myMatch.myUnitOwnerSlots", &myMatch.myUnitOwnerSlots);
	AddMemoryMember("myMatch.myFriendlyFireKickScore", &myMatch.myFriendlyFireKickScore);
	(void)LoadMembers();
}

// The registration must forget this listener before the object goes, or its next content answer
// would call into freed memory. The remaining records are deleted directly, without the leave
// events and bot calls of PrivRemoveSlot; the script player's record is freed by its own
// unique_ptr.
PLG_PlayerContainer::~PLG_PlayerContainer()
{
	if (QVH_TrackableServer* registration = QVH_TrackableServer::GetInstance())
		registration->RemoveContentListener(this);
	for (PLG_Player*& record : mySlots)
	{
		delete record;
		record = nullptr;
	}
}

// The common loop behind the events. aSelect has to accept only occupied slots, because the record
// is dereferenced right after it. A player whose call returns false is passed to RemovePlayer,
// which leaves the record in its slot, so the loop can go on and the player pointer stays usable.
// aReason is used for a false answer only.
template <typename Select, typename Call>
void PLG_PlayerContainer::PrivFanOut(const char* aReason, Select aSelect, Call aCall)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!aSelect(i))
			continue;
		PLCO_IPlayer* player = mySlots[i]->myPlayer;
		if (!aCall(*player))
			RemovePlayer(player, false, aReason);
	}
}

// ---------------------------------------------------------------------------
// Persistence

namespace
{
	const char* const locSlotRecordType = "PLG_PlayerSlot";
	const char* const locLeftPlayerType = "PLG_LeftPlayer";

	// The values of a slot's player-table entry that the match changes, in
	// the order they are saved.
	struct SavedEntryValue
	{
		// The load looks a value up by this name, so renaming a row makes existing saves lose that
		// value.
		const char* myName;
		s32 (*myGet)(const PLCO_PlayerInfo& aRecord);
		void (*mySet)(PLCO_PlayerInfo& aRecord, s32 aValue);
	};
	// One table serves both directions, so a value added here is saved and restored without
	// further code. Flags go out as 0 or 1 and any nonzero number comes back as 1; the role id
	// passes through a signed value and is cast back.
	const SavedEntryValue locSavedEntryValues[] = {
		{ "myReadyFlag", [](const PLCO_PlayerInfo& r) { return s32(r.myReadyFlag); }, [](PLCO_PlayerInfo& r, s32 v) { r.myReadyFlag = u8(v != 0); } },
		{ "myInGameFlag", [](const PLCO_PlayerInfo& r) { return s32(r.myInGameFlag); }, [](PLCO_PlayerInfo& r, s32 v) { r.myInGameFlag = u8(v != 0); } },
		{ "myTeam", [](const PLCO_PlayerInfo& r) { return r.myTeam; }, [](PLCO_PlayerInfo& r, s32 v) { r.myTeam = v; } },
		{ "mySpectatorFlag", [](const PLCO_PlayerInfo& r) { return s32(r.mySpectatorFlag); }, [](PLCO_PlayerInfo& r, s32 v) { r.mySpectatorFlag = u8(v != 0); } },
		{ "mySpectatorMode", [](const PLCO_PlayerInfo& r) { return r.mySpectatorMode; }, [](PLCO_PlayerInfo& r, s32 v) { r.mySpectatorMode = v; } },
		{ "myRoleId", [](const PLCO_PlayerInfo& r) { return s32(r.myRoleId); }, [](PLCO_PlayerInfo& r, s32 v) { r.myRoleId = u32(v); } },
		{ "myTeamChangesLeft", [](const PLCO_PlayerInfo& r) { return r.myTeamChangesLeft; }, [](PLCO_PlayerInfo& r, s32 v) { r.myTeamChangesLeft = v; } },
		{ "myAdminFlag", [](const PLCO_PlayerInfo& r) { return s32(r.myAdminFlag); }, [](PLCO_PlayerInfo& r, s32 v) { r.myAdminFlag = u8(v != 0); } },
	};
}

bool PLG_PlayerContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!mySlots[i])
			continue;
		// The key is the slot number, which CreateDynamicMember uses to find the table entry
		// again. Empty slots write nothing, so a save tells the occupied slots by the records it
		// holds.
		PLCO_PersistentDynamicMember* saved = aLump.PersistDynamicMember(locSlotRecordType, i);
		if (!saved)
			return false;
		// The record itself is saved as its own persistent object; this entry refers to it by type
		// and instance id.
		saved->AddPointer("myRecord", PLG_Player::ourPersistentTypeName, mySlots[i]->GetInstanceId());
		if (const PLCO_PlayerInfo* entry = GetRecord(i))
		{
			for (const SavedEntryValue& value : locSavedEntryValues)
				saved->AddIntParameter(value.myName, value.myGet(*entry));
		}
	}
	// The list position serves as the key. The load appends the entries in the order they arrive
	// and does not read the key.
	for (std::size_t i = 0; i < myLeftPlayers.size(); ++i)
	{
		PLCO_PersistentDynamicMember* saved = aLump.PersistDynamicMember(locLeftPlayerType, static_cast<u32>(i));
		if (!saved)
			return false;
		saved->AddIntParameter("myProfileId", myLeftPlayers[i].myProfileId);
		saved->AddIntParameter("myTeam", myLeftPlayers[i].myTeam);
		saved->AddLocStringParameter("myText", myLeftPlayers[i].myName.c_str());
	}
	return true;
}

bool PLG_PlayerContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const char* type = aMember.GetTypeName();
	if (std::strcmp(type, locLeftPlayerType) == 0)
	{
		const char16_t* name = aMember.GetTextParameter();
		// A missing name becomes an empty string, since a std::u16string cannot be built from a
		// null pointer.
		myLeftPlayers.push_back(
			LeftPlayer{ aMember.GetIntParameter("myProfileId"), std::u16string(name ? name : u""), aMember.GetIntParameter("myTeam") });
		return true;
	}
	// The key is checked before it serves as a shift count and a table index below.
	if (std::strcmp(type, locSlotRecordType) != 0 || aMember.GetKey() >= NUM_SLOTS)
	{
		QC_ERROR("PLG_PlayerContainer::CreateDynamicMember(): unknown record %s(%u)", type, aMember.GetKey());
		return false;
	}
	const u32 slot = aMember.GetKey();
	// The team is none or a team index of the team names: the mission's
	// player table gives a slot its side's index (the harbor's raiders are 3)
	// before the player joins a playing team.
	const s32 team = aMember.GetIntParameter("myTeam");
	// Tested before anything is changed, so a refused record leaves both the restore mask and the
	// table entry as they were.
	if (team < 0 || team >= PLCO_NUM_TEAM_NAMES)
	{
		QC_ERROR("PLG_PlayerContainer::CreateDynamicMember(): slot %u's saved team %d refused", slot, team);
		return false;
	}
	// One bit per slot: slot 3 sets the value 8. AddPlayer reads the bit to tell a returning
	// player from a new one and clears it when the slot is filled during the load.
	mySlotsToRestore = static_cast<u16>(mySlotsToRestore | (1u << slot));
	if (PLCO_PlayerInfo* entry = GetRecord(slot))
	{
		for (const SavedEntryValue& value : locSavedEntryValues)
		{
			// A value the save does not hold leaves the entry's current value in place.
			if (aMember.GetParameter(value.myName))
				value.mySet(*entry, aMember.GetIntParameter(value.myName));
		}
	}
	return true;
}

// ---------------------------------------------------------------------------
// Slots

bool PLG_PlayerContainer::CreateScriptPlayerRecord()
{
	// An existing record is kept, so repeated calls do not lose the script player's state.
	// AddPlayer recognises the script player by its slot number.
	if (!myScriptPlayerRecord)
		AddPlayer(&myScriptPlayer, 1);
	return myScriptPlayerRecord != nullptr;
}

// Returns the new record, or null for a null player, a slot out of range or a slot already taken.
// The container owns the record; the player interface behind it is only borrowed.
PLG_Player* PLG_PlayerContainer::AddPlayer(PLCO_IPlayer* aPlayer, s32 aValue)
{
	if (!aPlayer)
		return nullptr;
	// A host whose registration began after its match did listens from its
	// first player on.
	locListenForContent(*this);
	const u32 slot = aPlayer->GetPlayerIndex();
	if (slot == SCRIPT_SLOT)
	{
		// The script player lives outside the slot array and is active at once. It skips the ready
		// flag, the entry notice and the map cycle, which belong to the slots.
		myScriptPlayerRecord = std::make_unique<PLG_Player>(aPlayer, aValue, myMatch.myNow, myUnitTypes);
		myScriptPlayerRecord->myActiveFlag = true;
		return myScriptPlayerRecord.get();
	}
	if (slot >= NUM_SLOTS)
	{
		QC_ERROR("PLG_PlayerContainer::AddPlayer(): invalid player slot %d", slot);
		return nullptr;
	}
	if (mySlots[slot])
	{
		QC_ERROR("PLG_PlayerContainer::AddPlayer(): slot %d already occupied", slot);
		return nullptr;
	}
	PLG_Player* record = new PLG_Player(aPlayer, aValue, myMatch.myNow, myUnitTypes);
	// The record has to be in its slot before the map cycle is sent, because a failed send calls
	// RemovePlayer, which finds the player by searching the slots.
	mySlots[slot] = record;
	// A player added back into its slot of a loaded save takes its saved
	// record; the others already know it.
	if (PLCO_PersistenceManager::IsLoading() && (mySlotsToRestore & (1u << slot)))
	{
		// The bit is used up, so a later player of this slot is treated as a new one. The early
		// return skips the ready flag, the entry notice and the map cycle.
		mySlotsToRestore = static_cast<u16>(mySlotsToRestore & ~(1u << slot));
		return record;
	}
	if (PLCO_PlayerInfo* info = GetRecord(slot))
		info->myReadyFlag = 1;
	// The other active players learn of the newcomer here; it is not told about itself.
	PlayerEntersGame(slot);
	PrivSendMapCycle(*aPlayer);
	// A computer player becomes active right away. A human's record leaves this method inactive
	// and gets no fan-outs that select active players until the flag is set elsewhere.
	if (const PLCO_PlayerInfo* info = GetRecord(slot); info && info->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI)
		record->myActiveFlag = true;
	return record;
}

void PLG_PlayerContainer::PrivSendMapCycle(PLCO_IPlayer& aPlayer)
{
	if (!aPlayer.ClearMapCycle())
		RemovePlayer(&aPlayer, false, "ClearMapCycle() failed");
	for (s32 i = 0; myMapList && i < myMapList->GetCount(); ++i)
	{
		// The 64-bit content id travels as two halves, the low one first: 0x1122334455667788 is
		// sent as 0x55667788 and 0x11223344.
		const u64 hash = myMapList->GetMap(i)->GetContentId();
		if (!aPlayer.AddToMapCycle(static_cast<u32>(hash), static_cast<u32>(hash >> 32)))
			RemovePlayer(&aPlayer, false, "AddToMapCycle() failed");
	}
}

void PLG_PlayerContainer::RemovePlayer(u32 aSlot, const char* aReason, bool aKickFlag)
{
	if (IsPresent(aSlot))
		RemovePlayer(mySlots[aSlot]->myPlayer, aKickFlag, aReason);
}

// Marks a player as leaving and does what must happen while it still holds its slot. The record is
// not deleted here, so a fan-out or any other loop over the slots can call this for the player it
// is working on. CheckPlayerStatus completes the removal. A null player is logged and otherwise
// ignored.
void PLG_PlayerContainer::RemovePlayer(PLCO_IPlayer* aPlayer, bool aKickFlag, const char* aReason)
{
	const char* reason = aReason ? aReason : "";
	QC_LOG("PLG_PlayerContainer::RemovePlayer(): called with reason '%s'", reason);
	if (!aPlayer)
		return;
	const u32 playerSlot = aPlayer->GetPlayerIndex();
	// In a match that is not hosted, the loss of slot 0 ends the whole game. The player is still
	// marked below like any other.
	if (playerSlot == 0 && !myMatch.myHostedFlag)
	{
		myMatch.myGameEndedFlag = true;
		if (myEndGame)
			myEndGame();
	}
	else if (!aKickFlag && myMatch.mySinglePlayerFlag && !mySinglePlayerShutdownFlag)
	{
		// In single player the script player and the computer players must not drop out by failing
		// a call. If one does, the shutdown flag makes CheckPlayerStatus return false from then
		// on. A kick does not count as such a failure.
		const PLCO_PlayerInfo* info = aPlayer->GetPlayerInfo();
		if (aPlayer == &myScriptPlayer)
		{
			QC_ERROR("Script player disconnected in SP mode (script logic error?) - Shutting down!!!");
			mySinglePlayerShutdownFlag = true;
		}
		else if (playerSlot != 0 && info && info->myPlayerType == PLCO_PlayerInfoTable::PLAYER_AI)
		{
			QC_ERROR("AI player %u disconnected in SP mode (script logic error?) - Shutting down!!!", playerSlot);
			mySinglePlayerShutdownFlag = true;
		}
	}
	// The list of those who left is written before the slot search, so a player without a
	// connected slot is listed as well. PrivHasLeft keeps the same player from being listed twice
	// for the same team.
	if (const PLCO_PlayerInfo* info = aPlayer->GetPlayerInfo(); info && !PrivHasLeft(*info))
		myLeftPlayers.push_back(LeftPlayer{ info->myProfileId, std::u16string(info->myName), info->myTeam });

	// Finds the connected slot that holds this player; NUM_SLOTS means none was found. The script
	// player has no slot, so its removal ends after this search.
	u32 slot = NUM_SLOTS;
	for (u32 i = 0; i < NUM_SLOTS && slot == NUM_SLOTS; ++i)
		slot = IsConnected(i) && mySlots[i]->myPlayer == aPlayer ? i : slot;
	if (slot == NUM_SLOTS)
		return;
	PL_AIPlayerContainer* bots = PL_AIPlayerContainer::ourInstance;
	// The bots hear of the departure while the record is still in place, and get a second call,
	// SlotFreed, once it is gone. After the match is over they are not asked to react.
	if (bots && !myMatch.myGameModeOverFlag && !myMatch.myGameEndedFlag)
		bots->SlotVacating(slot);
	// A kicked player gets no PlayerError. The vote kicks and the friendly-fire kick show their
	// own system message before they come here.
	if (!aKickFlag)
		(void)aPlayer->PlayerError(reason);
	if (PLCO_PlayerInfo* info = GetRecord(slot))
		info->myReadyFlag = 0;
	// The statistics are archived by slot number, so this has to happen before the slot can pass
	// to somebody else.
	if (myStats && myStats->GetStatsForPlayer(static_cast<s32>(slot)))
		myStats->ArchivePlayerStats(static_cast<s32>(slot));
	mySlots[slot]->myLeavePending = 1;
	// Time of the match, not of the frame clock; PrivRemoveSlot sends it to the players with the
	// leave event.
	mySlots[slot]->myLeaveTime = myMatch.myElapsedTime;
}

// Only entries of the same team are compared, so a player who left team 1 and later team 2 is
// listed once for each. A nonzero profile id decides alone; the name counts only when the id is 0.
bool PLG_PlayerContainer::PrivHasLeft(const PLCO_PlayerInfo& aRecord) const
{
	for (const LeftPlayer& left : myLeftPlayers)
	{
		if (left.myTeam != aRecord.myTeam)
			continue;
		if (aRecord.myProfileId != 0 ? left.myProfileId == aRecord.myProfileId : left.myName == aRecord.myName)
			return true;
	}
	return false;
}

// The step that really deletes marked records. It must not run inside a loop that still uses a
// record or its player. The result is false once a script or computer player was lost in single
// player, which tells the caller to shut down.
bool PLG_PlayerContainer::CheckPlayerStatus()
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsConnected(i) || !mySlots[i]->myLeavePending)
			continue;
		QC_LOG("PLG_PlayerContainer::CheckPlayerStatus() - Removing player: %d", i);
		if (!PrivRemoveSlot(i))
			return false;
	}
	return !mySinglePlayerShutdownFlag;
}

bool PLG_PlayerContainer::PrivRemoveSlot(u32 aSlot)
{
	// The player's shots in flight, its units and its clouds go now, before
	// its record (the listeners, in the order of their places).
	PLG_Player* leaving = mySlots[aSlot];
	for (PLG_IPlayerContainerListener* listener : myListeners)
	{
		if (listener)
			listener->PlayerLeaving(leaving);
	}
	const u8 slot = static_cast<u8>(aSlot);
	const f32 leaveTime = leaving->myLeaveTime;
	// The leaving player is still in its slot and connected, so it gets the event too. A receiver
	// that fails is marked in turn: while slot 5 is being removed, a failure in slot 7 is dealt
	// with in the same CheckPlayerStatus pass, one in slot 2 by the next.
	PrivFanOut("PlayerLeavesGame() failed", [this](u32 aSlot) { return IsConnected(aSlot); },
		[slot, leaveTime](PLCO_IPlayer& aPlayer) { return aPlayer.PlayerLeavesGame(slot, leaveTime); });
	const s32 team = PrivTeamOf(aSlot);
	// The script hears of the departure only if the record is not flagged as disconnected. The
	// call comes before the delete, because the flag is read from the record.
	if (TVNG_Python* script = TVNG_Python::ourInstance; script && !leaving->myDisconnectedFlag)
		(void)script->CallScriptedEventArgs("OnPlayerLeave", "ii", static_cast<s32>(aSlot), team);
	const PLCO_PlayerInfo* info = GetRecord(aSlot);
	// The type is copied before the slot is freed, since the bots need it at the end to choose a
	// replacement. Without a table entry the player counts as human.
	const s32 leavingType = info ? info->myPlayerType : PLCO_PlayerInfoTable::PLAYER_HUMAN;
	delete leaving;
	// The slot is emptied before SlotFreed, so the bots find it free when they look.
	mySlots[aSlot] = nullptr;
	PL_AIPlayerContainer* bots = PL_AIPlayerContainer::ourInstance;
	if (bots)
		bots->SlotFreed(aSlot);
	// Looks for anyone else still connected on the same team; the removed player no longer counts
	// because its slot is null. When the last member has gone, the team's word goes back to 0.
	// Other team values have no word, so the index team - 1 is used for TEAM_1 and TEAM_2 only.
	bool teamLeft = false;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
		teamLeft = teamLeft || (IsConnected(i) && PrivTeamOf(i) == team);
	if (!teamLeft && (team == s32(TEAM_1) || team == s32(TEAM_2)))
		myTeamWords[team - 1] = 0;
	QC_LOG("PLG_PlayerContainer::RemovePlayer(): removed player %d", aSlot);
	// Last of all, because a replacement bot needs the empty slot. No bot is brought in once the
	// match is over or the game has ended.
	if (bots && !myMatch.myGameModeOverFlag && !myMatch.myGameEndedFlag)
		bots->ConnectBotIfApplicable(aSlot, leavingType);
	return true;
}

void PLG_PlayerContainer::RemoveIdlePlayers()
{
	const MatchView& match = myMatch;
	// Idle players are removed only in a running, started match, and not before more than one
	// second has passed since its start.
	if (!match.myGameModeRunningFlag || match.myGameModeOverFlag || !match.myMatchStartedFlag ||
		!(match.myMatchStartTime + 1.0f < match.myNow))
		return;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i) || !PrivIsHuman(i) || PrivIsSpectator(i))
			continue;
		// With an idle limit of 120 and the last activity at 30, a player is idle from just after
		// 150. A player whose bit is set in myUnitOwnerSlots is spared however long it has been
		// idle: slot 3 is bit 8.
		if (!(mySlots[i]->myLastActivityTime + match.myIdleKickTime < match.myNow) || (match.myUnitOwnerSlots & (1u << i)))
			continue;
		PLCO_IPlayer* player = mySlots[i]->myPlayer;
		(void)player->ShowSystemMessage(20, 0, true, nullptr);
		RemovePlayer(player, false, "PLG_PlayerContainer::RemoveIdlePlayers() kicked player");
	}
}

// Works as a small state machine around myBalanceDeadline. Without a countdown the deadline is a
// rest period; once it has passed, a difference above 2 starts a countdown of 10 seconds. If the
// teams are still uneven when that ends, one player is moved and a rest of 5 seconds begins. Every
// step depends on being called again, normally each frame, since nothing here waits.
void PLG_PlayerContainer::BalanceTeams(const std::function<void(PLCO_IPlayer&, s32)>& aMove)
{
	const f32 now = myMatch.myNow;
	if (now < myBalanceDeadline && !myBalanceCountdownFlag)
		return;
	// Sets the end of a possible countdown before the teams are counted. If they turn out even,
	// the new deadline simply delays the next check by 10 seconds.
	if (!myBalanceCountdownFlag && now >= myBalanceDeadline)
		myBalanceDeadline = now + 10.0f;
	u32 team1 = 0;
	u32 others = 0;
	PrivCountTeams(team1, others);
	const u32 difference = team1 > others ? team1 - others : others - team1;
	// A difference of 2 is still accepted: 7 against 5 is left alone, 7 against 4 is not. If the
	// teams even out during a countdown, the countdown is dropped.
	if (difference <= 2)
	{
		myBalanceCountdownFlag = false;
		return;
	}
	if (myBalanceDeadline > now)
	{
		const s32 seconds = static_cast<s32>(myBalanceDeadline - now);
		// The first pass only stores the starting number. Later passes announce a second when the
		// truncated rest gets smaller: 10 is stored, 9.98 truncates to 9 and is shown, 9.5 is
		// still 9 and stays quiet. The 0 is not announced.
		if (!myBalanceCountdownFlag)
			myBalanceLastSeconds = seconds;
		else if (seconds < myBalanceLastSeconds)
		{
			myBalanceLastSeconds = seconds;
			if (seconds > 0)
			{
				PrivFanOutAll("ShowSystemMessage() Failed",
					[seconds](PLCO_IPlayer& aPlayer) { return aPlayer.ShowSystemMessage(27, seconds, false, nullptr); });
			}
		}
		myBalanceCountdownFlag = true;
		return;
	}
	// The countdown has run out. The rest period is set before a player is looked for, so a round
	// that finds nobody to move also waits 5 seconds before it starts again.
	const s32 larger = team1 > others ? s32(TEAM_1) : s32(TEAM_2);
	myBalanceCountdownFlag = false;
	myBalanceDeadline = now + 5.0f;
	const u32 slot = PrivPickBalanceMove(larger);
	if (slot >= NUM_SLOTS)
		return;
	aMove(*mySlots[slot]->myPlayer, larger == s32(TEAM_1) ? s32(TEAM_2) : s32(TEAM_1));
	const s32 moved = static_cast<s32>(slot);
	PrivFanOutAll("ShowSystemMessage() Failed",
		[moved](PLCO_IPlayer& aPlayer) { return aPlayer.ShowSystemMessage(28, moved, false, nullptr); });
}

// Counts active human players who are not spectators. Everyone not on the first playing team falls
// into the second count, so an active human without a team adds to it.
void PLG_PlayerContainer::PrivCountTeams(u32& aTeam1Count, u32& anOtherCount) const
{
	aTeam1Count = 0;
	anOtherCount = 0;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i) || PrivIsSpectator(i) || !PrivIsHuman(i))
			continue;
		(PrivTeamOf(i) == myPlayingTeams.myFirstTeam ? aTeam1Count : anOtherCount) += 1;
	}
}

// Chooses the player with the lowest total score on the larger side, among those counted by
// PrivCountTeams who also have a role. It splits the sides in the same way. The comparison is
// strict, so a tie goes to the lower slot: with 40 in slot 2 and 15 in slots 5 and 7, slot 5 is
// moved. NUM_SLOTS means nobody qualifies.
u32 PLG_PlayerContainer::PrivPickBalanceMove(s32 aTeam) const
{
	u32 best = NUM_SLOTS;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* info = GetRecord(i);
		if (!IsActive(i) || PrivIsSpectator(i) || !PrivIsHuman(i) || !info || info->myRoleId == 0)
			continue;
		const bool onTeam = aTeam == myPlayingTeams.myFirstTeam ? PrivTeamOf(i) == aTeam : PrivTeamOf(i) != myPlayingTeams.myFirstTeam;
		if (onTeam && (best == NUM_SLOTS || mySlots[i]->myTotalScore < mySlots[best]->myTotalScore))
			best = i;
	}
	return best;
}

void PLG_PlayerContainer::KickByVote(PLCO_IPlayer* aPlayer)
{
	if (!aPlayer)
		return;
	(void)aPlayer->ShowSystemMessage(22, 0, true, nullptr);
	RemovePlayer(aPlayer, true, "Kicked by vote");
}

// The ban is recorded only in a hosted match with a client factory and for a nonzero time; the
// kick happens in any case. Slot and name are read before RemovePlayer, while both still belong to
// this player.
void PLG_PlayerContainer::KickBanByVote(PLCO_IPlayer* aPlayer, s32 aMinutes, const char* aReason)
{
	if (!aPlayer)
		return;
	const char* reason = aReason ? aReason : "";
	QC_Str<char16_t> text;
	QC_Utf8ToWide(text, reason);
	TVNR_IClientFactory* clients = TVNR_IClientFactory::ourInstance;
	const PLCO_PlayerInfo* info = aPlayer->GetPlayerInfo();
	if (aMinutes != 0 && myMatch.myHostedFlag && clients)
		clients->BanPlayer(aMinutes, aPlayer->GetPlayerIndex(), info ? info->myName : u"", reason);
	(void)aPlayer->ShowSystemMessage(23, aMinutes, true, text);
	RemovePlayer(aPlayer, true, reason);
}

void PLG_PlayerContainer::CheckMatchReady(PLG_Player& aRecord)
{
	// A ready signal counts only if the record was permitted to send one. Otherwise the player is
	// marked as leaving and its ready flag stays as it was.
	if (aRecord.myMatchReadyPermittedFlag)
		aRecord.myMatchReadyFlag = true;
	else
		RemovePlayer(aRecord.myPlayer, false, "CLIENT KICKED DUE TO CHEATING (SetMatchReady)");
}

// ---------------------------------------------------------------------------
// Queries

PLG_Player* PLG_PlayerContainer::FindPlayer(const PLCO_IPlayer* aPlayer) const
{
	if (!aPlayer)
		return nullptr;
	// The script player is recognised by its address because it has no place in mySlots. The
	// result is null as long as its record has not been created.
	if (aPlayer == &myScriptPlayer)
		return myScriptPlayerRecord.get();
	for (PLG_Player* record : mySlots)
	{
		if (record && record->myPlayer == aPlayer)
			return record;
	}
	return nullptr;
}

// NUM_SLOTS stands for not found, and callers test against it before they use the result as an
// index. The script player gives NUM_SLOTS too, as does a null player.
u32 PLG_PlayerContainer::FindSlot(const PLCO_IPlayer* aPlayer) const
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (aPlayer && mySlots[i] && mySlots[i]->myPlayer == aPlayer)
			return i;
	}
	return NUM_SLOTS;
}

PLG_Player* PLG_PlayerContainer::GetPlayerRecord(u32 aSlot) const
{
	return aSlot == SCRIPT_SLOT ? myScriptPlayerRecord.get() : GetSlot(aSlot);
}

PLCO_PlayerInfo* PLG_PlayerContainer::GetRecord(u32 aSlot) const
{
	return myPlayerTable && aSlot < NUM_SLOTS ? myPlayerTable->GetPlayer(aSlot) : nullptr;
}

// Gives 0 when there is no table entry, the same value as a player without a team, so callers need
// no separate test.
s32 PLG_PlayerContainer::PrivTeamOf(u32 aSlot) const
{
	const PLCO_PlayerInfo* info = GetRecord(aSlot);
	return info ? info->myTeam : 0;
}

bool PLG_PlayerContainer::PrivIsSpectator(u32 aSlot) const
{
	const PLCO_PlayerInfo* info = GetRecord(aSlot);
	return info && info->mySpectatorFlag;
}

// Without a table entry a slot is neither human nor spectator, so it drops out of the human
// counts, the idle check and the balancing.
bool PLG_PlayerContainer::PrivIsHuman(u32 aSlot) const
{
	const PLCO_PlayerInfo* info = GetRecord(aSlot);
	return info && info->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN;
}

u32 PLG_PlayerContainer::CountPresent() const
{
	u32 count = 0;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
		count += IsPresent(i) ? 1 : 0;
	return count;
}

u8 PLG_PlayerContainer::CountConnectedPlayers() const
{
	u8 count = 0;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
		count += IsConnected(i) ? 1 : 0;
	return count;
}

u32 PLG_PlayerContainer::CountSpectators() const
{
	u32 count = 0;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
		count += IsConnected(i) && PrivIsSpectator(i) ? 1 : 0;
	return count;
}

u32 PLG_PlayerContainer::CountHumans() const
{
	u32 count = 0;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
		count += IsConnected(i) && PrivIsHuman(i) ? 1 : 0;
	return count;
}

bool PLG_PlayerContainer::HasActiveHuman() const
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (IsActive(i) && PrivIsHuman(i))
			return true;
	}
	return false;
}

void PLG_PlayerContainer::CountCommand(const PLCO_IPlayer* aPlayer, u32 aKind)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		// The kind is checked before it indexes the fixed array of counters; a kind out of range
		// is dropped without a message.
		if (IsConnected(i) && mySlots[i]->myPlayer == aPlayer && aKind < PLG_Player::NUM_COMMAND_KINDS)
		{
			++mySlots[i]->myCommandCounts[aKind];
			return;
		}
	}
}

// ---------------------------------------------------------------------------
// Fan-outs to every active player

void PLG_PlayerContainer::StartGameLogic()
{
	PrivFanOutAll("StartGameLogic() failed", [](PLCO_IPlayer& aPlayer) {
		if (aPlayer.StartGameLogic())
			return true;
		QC_ERROR("failed call StartGame().");
		return false;
	});
}

void PLG_PlayerContainer::StartGameTime()
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i))
			continue;
		// Restarting the idle clock here keeps the wait before the start of the game from counting
		// as idle time.
		mySlots[i]->myLastActivityTime = myMatch.myNow;
		if (mySlots[i]->myPlayer->StartGameTime())
			continue;
		QC_ERROR("failed call StartGameTime().");
		RemovePlayer(mySlots[i]->myPlayer, false, "StartGameTime() failed");
	}
}

// Can be called again and again: the flag in each record limits the event to one success per
// player, so someone who becomes active later gets it on the next call. The flag is set only after
// the call succeeded.
void PLG_PlayerContainer::MatchStarting(f32 anElapsedTime)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i) || mySlots[i]->myMatchStartSentFlag)
			continue;
		if (mySlots[i]->myPlayer->MatchStarting(anElapsedTime))
			mySlots[i]->myMatchStartSentFlag = true;
		else
			RemovePlayer(mySlots[i]->myPlayer, false, "MatchStarting() failed");
	}
}

void PLG_PlayerContainer::SetGameModeData(u8 anItem, s32 aValue)
{
	// The overload chosen by the caller decides between the integer and the float event, so a
	// whole number meant as a float has to be passed as one.
	PrivFanOutAll("SetGameModeData() failed", [anItem, aValue](PLCO_IPlayer& aPlayer) {
		if (aPlayer.SetGameModeData_Int(anItem, aValue))
			return true;
		QC_ERROR("failed to set game mode data %d (%d)", anItem, aValue);
		return false;
	});
}

void PLG_PlayerContainer::SetGameModeData(u8 anItem, f32 aValue)
{
	PrivFanOutAll("SetGameModeData() failed", [anItem, aValue](PLCO_IPlayer& aPlayer) {
		if (aPlayer.SetGameModeData_Float(anItem, aValue))
			return true;
		QC_ERROR("failed to set game mode data %d (%0.2f)", anItem, static_cast<double>(aValue));
		return false;
	});
}

void PLG_PlayerContainer::PlayerEntersGame(u32 aSlot)
{
	const PLCO_PlayerInfo* record = GetRecord(aSlot);
	if (!record)
		return;
	const u8 slot = static_cast<u8>(aSlot);
	// The newcomer is left out of the selection. The others receive its table entry, from which
	// they can take its name and team.
	PrivFanOut("PlayerEntersGame() failed", [this, aSlot](u32 anOther) { return anOther != aSlot && IsActive(anOther); },
		[slot, record](PLCO_IPlayer& aPlayer) { return aPlayer.PlayerEntersGame(slot, *record); });
}

void PLG_PlayerContainer::PlayerJoinedTeam(u32 aSlot, s32 aTeam)
{
	if (!IsPresent(aSlot))
		return;
	const u8 slot = static_cast<u8>(aSlot);
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i))
			continue;
		// Each receiver is sent its own number of remaining team changes, not the joiner's; -1 is
		// sent when it has no table entry. The answer is not looked at.
		const PLCO_PlayerInfo* receiver = GetRecord(i);
		(void)mySlots[i]->myPlayer->PlayerJoinedTeam(slot, aTeam, receiver ? receiver->myTeamChangesLeft : -1);
	}
	PLCO_IPlayer* joiner = mySlots[aSlot]->myPlayer;
	// The second pass goes the other way: the joiner is told the roles its new team mates have
	// already chosen. Mates without a confirmed choice or with role 0 are skipped.
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* mate = GetRecord(i);
		if (i == aSlot || !IsActive(i) || !mate || mate->myTeam != aTeam || !mySlots[i]->myRoleChosenFlag || mate->myRoleId == 0)
			continue;
		if (!joiner->PlayerSetRole(static_cast<u8>(i), static_cast<s32>(mate->myRoleId)))
			RemovePlayer(joiner, false, "SetRole() failed");
	}
}

void PLG_PlayerContainer::SetPlayerReady(u32 aSlot)
{
	const u8 slot = static_cast<u8>(aSlot);
	PrivFanOutAll("SetPlayerReady() failed", [slot](PLCO_IPlayer& aPlayer) { return aPlayer.SetPlayerReady(slot); });
}

// ---------------------------------------------------------------------------
// Broadcasts
//
// The operations that only hand their arguments to one operation of the
// players' event interface, a row each: the method, its parameters, the
// event call, and the reason with which a player that answers false is
// removed. ALL reaches every active player; LOGGED also logs the failure as
// an error; the notices (IGNORING: every active player, PATHING: those that
// want the navigation mesh changes) look at no answer and have no reason.

#define PLG_BROADCAST(aKind, aMethod, someParams, anEventCall, aReason) \
	void PLG_PlayerContainer::aMethod someParams \
	{ \
		PrivBroadcast<Broadcast::aKind>(aReason, [&](PLCO_IPlayer& aPlayer) { return aPlayer.anEventCall; }); \
	}

// In each row the event call uses the parameter names of the same row, so both have to be changed
// together. Three rows send an event of another name: SetWeatherType sends SetWeatherEffect,
// SwitchedDirectControlUnit sends DirectControlSwitched, and DeployableRemoved sends
// DeployableDamaged with a fixed 0. BlinkUnit also adds fixed arguments of its own.
PLG_BROADCAST(ALL, TeamWins, (s32 aTeam, u8 aType), TeamWins(aTeam, aType), "TeamWins() failed")
PLG_BROADCAST(ALL, UnitSetTeam, (u16 aUnit, s32 aTeam), UnitSetTeam(aUnit, aTeam), "UnitSetTeam() failed")
PLG_BROADCAST(ALL, UnitSetMaxSpeedModifier, (u16 aUnit, f32 aModifier), UnitSetMaxSpeedModifier(aUnit, aModifier), "UnitSetMaxSpeedModifier() failed")
PLG_BROADCAST(ALL, UnitSetFireBehaviour, (u16 aUnit, s32 aBehaviour), UnitSetFireBehaviour(aUnit, aBehaviour), "UnitSetFireBehaviour() failed")
PLG_BROADCAST(ALL, UnitStopped, (u16 aUnit), UnitStopped(aUnit), "UnitStopped() failed")
PLG_BROADCAST(ALL, ResumeDispand, (u16 aUnit), ResumeDispand(aUnit), "ResumeDispand() failed")
PLG_BROADCAST(ALL, MoverHalted, (u16 aMover), MoverHalted(aMover), "MoverHalted() failed")
PLG_BROADCAST(ALL, SwitchShooter, (u16 aUnit, u8 aShooter), SwitchShooter(aUnit, aShooter), "SwitchShooter() failed")
PLG_BROADCAST(ALL, SetState_Unit, (u16 aUnit, s32 aState, f32 aTransitionTime), SetState_Unit(aUnit, aState, aTransitionTime), "SetState_Unit() failed")
PLG_BROADCAST(ALL, AntiProjectile, (u32 aProjectile), AntiProjectile(aProjectile), "AntiProjectile() failed")
PLG_BROADCAST(ALL, SetCommandPointCapturable, (s32 aName, bool aCapturableFlag), SetCommandPointCapturable(aName, aCapturableFlag), "PLG_PlayerContainer::SetCommandPointCapturable failed")
PLG_BROADCAST(ALL, SetCommandPointOwner, (s32 aName, s32 aTeam), SetCommandPointOwner(aName, aTeam), "PLG_PlayerContainer::SetCommandPointOwner failed")
PLG_BROADCAST(ALL, SetPerimeterPointOwner, (s32 aName, s32 aTeam), SetPerimeterPointOwner(aName, aTeam), "PLG_PlayerContainer::SetPerimeterPointOwner failed")
PLG_BROADCAST(ALL, SetCommandPointActive, (s32 aName, bool anActiveFlag), SetCommandPointActive(aName, anActiveFlag), "PLG_PlayerContainer::SetCommandPointActive failed")
PLG_BROADCAST(ALL, StartCNMH_Timer, (s32 aZone, s32 aDrop), StartCNMH_Timer(aZone, aDrop), "PLG_PlayerContainer::StartCNMH_Timer failed")
PLG_BROADCAST(ALL, StartCNMH_Arrival, (s32 aZone, s32 aDrop), StartCNMH_Arrival(aZone, aDrop), "PLG_PlayerContainer::StartCNMH_Arrival failed")
PLG_BROADCAST(ALL, StartCNMH_Delivery, (s32 aZone, s32 aDrop), StartCNMH_Delivery(aZone, aDrop), "PLG_PlayerContainer::StartCNMH_Delivery failed")
PLG_BROADCAST(ALL, AbortCNMH, (s32 aZone, s32 aDrop), AbortCNMH(aZone, aDrop), "PLG_PlayerContainer::AbortCNMH failed")
PLG_BROADCAST(ALL, CreateUnitRelation, (u8 aType, u16 aFirstUnit, u16 aSecondUnit), CreateUnitRelation(aType, aFirstUnit, aSecondUnit), "CreateUnitRelation() failed")
PLG_BROADCAST(ALL, DestroyUnitRelations_Unit, (u16 aUnit), DestroyUnitRelations_Unit(aUnit), "DestroyUnitRelations() failed")
PLG_BROADCAST(ALL, DestroyUnitRelations, (u8 aType, u16 aFirstUnit, u16 aSecondUnit), DestroyUnitRelations(aType, aFirstUnit, aSecondUnit), "DestroyUnitRelations() failed")
PLG_BROADCAST(ALL, DestroyBuildingRelations_Unit, (u16 aUnit), DestroyBuildingRelations_Unit(aUnit), "DestroyBuildingRelations() failed")
PLG_BROADCAST(ALL, SetServerAdmin, (u8 aSlot, bool anAdminFlag), SetServerAdmin(aSlot, anAdminFlag), "SetServerAdmin() failed")
PLG_BROADCAST(ALL, BotModeChanged, (u32 aMode), BotModeChanged(aMode), "BotModeChanged() failed")
PLG_BROADCAST(ALL, SetDirectControlMode, (u8 aSlot, u16 aUnit, bool anOnFlag), SetDirectControlMode(aSlot, aUnit, anOnFlag), "SetDirectControlMode() failed")
PLG_BROADCAST(ALL, SendTATaunt, (u8 aFrom, u8 aTaunted, u32 aTAId, u32 anUpgradeLevel), SendTATaunt(aFrom, aTaunted, aTAId, anUpgradeLevel), "SendTATaunt() failed")
PLG_BROADCAST(ALL, SetWeatherType, (const char* aWeatherType), SetWeatherEffect(aWeatherType), "SetWeatherType() failed")
PLG_BROADCAST(LOGGED, AddDeploymentZone, (const char* aZone), AddDeployementZone(aZone), "AddDeploymentZone() failed")
PLG_BROADCAST(LOGGED, RemoveDeploymentZone, (const char* aZone), RemoveDeployementZone(aZone), "RemoveDeploymentZone() failed")
PLG_BROADCAST(LOGGED, AddDeploymentZoneToTeam, (const char* aZone, s32 aTeam), AddDeployementZoneToTeam(aZone, aTeam), "AddDeploymentZoneToTeam() failed")
PLG_BROADCAST(LOGGED, RemoveDeploymentZoneFromTeam, (const char* aZone, s32 aTeam), RemoveDeploymentZoneFromTeam(aZone, aTeam), "RemoveDeploymentZoneFromTeam() failed")
PLG_BROADCAST(ALL, UnitHealth, (u16 aUnit, s32 aHealth, u8 aDirection), UnitHealth(aUnit, aHealth, aDirection), "UnitHealth() failed")
PLG_BROADCAST(ALL, ReportStartUnitFrames, (), StartUnitFrames(), "ReportStartUnitFrames() failed")
PLG_BROADCAST(ALL, ProjectileStraightCreate, (u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit), ProjectileStraightCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aUnit), "ProjectileStraightCreate() failed")
PLG_BROADCAST(ALL, ProjectileBallisticCreate, (u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, u16 aUnit), ProjectileBallisticCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aUnit), "ProjectileBallisticCreate() failed")
PLG_BROADCAST(ALL, ProjectileHomingUnitCreate, (u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, u16 aTarget, u16 aUnit), ProjectileHomingUnitCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aTrackFactor, aTarget, aUnit), "ProjectileHomingCreate() failed")
PLG_BROADCAST(ALL, ProjectileHomingTargetCreate, (u32 anId, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u16 aShooter, f32 aTrackFactor, f32 aTargetX, f32 aTargetY, f32 aTargetZ, u16 aUnit), ProjectileHomingTargetCreate(anId, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aShooter, aTrackFactor, aTargetX, aTargetY, aTargetZ, aUnit), "ProjectileHomingCreate() failed")
PLG_BROADCAST(ALL, ProjectileStraightSupportCreate, (u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel), ProjectileStraightSupportCreate(anId, aSupportThing, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, anUpgradeLevel), "ProjectileStraightSupportCreate() failed")
PLG_BROADCAST(ALL, ProjectileBallisticSupportCreate, (u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, u32 anUpgradeLevel), ProjectileBallisticSupportCreate(anId, aSupportThing, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, anUpgradeLevel), "ProjectileBallisticSupportCreate() failed")
PLG_BROADCAST(ALL, ProjectileHomingSupportCreate_Unit, (u32 anId, s32 aSupportThing, f32 aX, f32 aY, f32 aZ, f32 aVectorX, f32 aVectorY, f32 aVectorZ, f32 aTrackFactor, u16 aUnit, u32 anUpgradeLevel), ProjectileHomingSupportCreate_Unit(anId, aSupportThing, aX, aY, aZ, aVectorX, aVectorY, aVectorZ, aTrackFactor, aUnit, anUpgradeLevel), "ProjectileBallisticSupportCreate() failed")
PLG_BROADCAST(IGNORING, DestroyAllProjectiles, (), DestroyAllProjectiles(), "")
PLG_BROADCAST(ALL, CreateCloud, (u32 aType, f32 aX, f32 aY, f32 aZ, f32 aHeading, f32 aTimeToLive, s32 aTeam), CreateCloud(aType, aX, aY, aZ, aHeading, aTimeToLive, aTeam), "CreateCloud() failed")
PLG_BROADCAST(IGNORING, BlinkUnit, (u16 aUnit), BlinkUnit(aUnit, true, 6.0f, 0.5f), "")
PLG_BROADCAST(ALL, AddCommandPoint, (s32 aName, const char* aDefinition, f32 aX, f32 aY, f32 aZ, s32 aTeam, bool aCapturableFlag), AddCommandPoint(aName, aDefinition, aX, aY, aZ, aTeam, aCapturableFlag), "PLG_PlayerContainer::AddCommandPoint failed")
PLG_BROADCAST(ALL, AddPerimeterPoint, (s32 aName, s32 aParent, f32 aX, f32 aY, f32 aZ, f32 aRadius, s32 aTeam), AddPerimeterPoint(aName, aParent, aX, aY, aZ, aRadius, aTeam), "PLG_PlayerContainer::AddPerimeterPoint failed")
PLG_BROADCAST(ALL, AddCNMH_Zone, (s32 aCommandPointName, s32 aZoneId, s32 aLevel), AddCNMH_Zone(aCommandPointName, aZoneId, aLevel), "PLG_PlayerContainer::AddCNMH_Zone failed")
PLG_BROADCAST(ALL, OffensiveFortificationSetOwner, (s32 aZone, u8 anOwnerSlot), OffensiveFortificationSetOwner(aZone, anOwnerSlot), "PLG_PlayerContainer::OffensiveFortificationSetOwner failed")
PLG_BROADCAST(ALL, SetShooterAmmoType, (u16 aUnit, u16 aShooter, u32 anAmmoName), SetShooterAmmoType(aUnit, aShooter, anAmmoName), "SetShooterAmmoType() failed")
PLG_BROADCAST(ALL, CreateBuildingRelation, (u8 aType, u16 aUnit, s32 aBuilding), CreateBuildingRelation(aType, aUnit, aBuilding), "CreateBuildingRelation() failed")
PLG_BROADCAST(ALL, DestroyBuildingRelations, (u8 aType, u16 aUnit, s32 aBuilding), DestroyBuildingRelations(aType, aUnit, aBuilding), "DestroyBuildingRelations() failed")
PLG_BROADCAST(ALL, SwitchedDirectControlUnit, (u8 aSlot, u16 aUnit), DirectControlSwitched(aSlot, aUnit), "SwitchedDirectControlUnit() failed")
PLG_BROADCAST(IGNORING, PropDamaged, (s32 aName, s32 aState, bool aDeathEffectFlag), PropDamaged(aName, aState, aDeathEffectFlag), "")
PLG_BROADCAST(PATHING, CutPathingHull, (const TVNO_Hull& aHull, s32 aPathType), CutPathingHull(aHull, aPathType), "")
PLG_BROADCAST(PATHING, AddPathingHull, (const TVNO_Hull& aHull, s32 aPathType), AddPathingHull(aHull, aPathType), "")
PLG_BROADCAST(PATHING, BurnForest, (f32 aX, f32 aY, f32 aZ, f32 aRadius), BurnForest(aX, aY, aZ, aRadius), "")
PLG_BROADCAST(IGNORING, BuildingDamaged, (s32 aName, s32 aHealth, s32 aState, bool aFlag), BuildingDamaged(aName, aHealth, aState, aFlag), "")
PLG_BROADCAST(IGNORING, BuildingSetSlotState, (s32 aBuilding, s32 aSlot, bool anOccupyFlag, u16 aUnit), BuildingSetSlotState(aBuilding, aSlot, anOccupyFlag, aUnit), "")
PLG_BROADCAST(IGNORING, SetRoundInfo, (u32 aRound1Count, const f32* someRound1Times, u32 aRound2Count, const f32* someRound2Times), SetRoundInfo(aRound1Count, someRound1Times, aRound2Count, someRound2Times), "")
PLG_BROADCAST(IGNORING, AddScriptEvent, (s32 anEvent, s32 anInstance), AddScriptEvent(anEvent, anInstance), "")
PLG_BROADCAST(IGNORING, RemoveAllWarfilters, (), RemoveAllWarfilters(), "")
PLG_BROADCAST(IGNORING, BridgeLayerWillLayBridge, (u16 aUnit, f32 aHeading, f32 aX, f32 aY, f32 aZ), BridgeLayerWillLayBridge(aUnit, aHeading, aX, aY, aZ), "")
PLG_BROADCAST(IGNORING, BridgeLayerWillRemoveBridge, (u16 aUnit), BridgeLayerWillRemoveBridge(aUnit), "")
PLG_BROADCAST(IGNORING, SetExperienceLevel, (u16 aUnit, u8 aLevel), SetExperienceLevel(aUnit, aLevel), "")
PLG_BROADCAST(LOGGED, DeployableRemoved, (s32 anObjectId), DeployableDamaged(anObjectId, 0), "RemoveDeployable() failed")

#undef PLG_BROADCAST

void PLG_PlayerContainer::UpdateCNMH_BuildPercentage(s32 aZone, s8 aPercentage, s32 aTeam, const std::function<bool(const PLCO_IPlayer&)>& aContributes)
{
	const char* const reason = "PLG_PlayerContainer::UpdateCNMH_BuildPercentage failed";
	PrivFanOut(
		reason,
		[this, aTeam](u32 aSlot) {
			const PLCO_PlayerInfo* record = GetRecord(aSlot);
			return IsActive(aSlot) && record && record->myTeam == aTeam;
		},
		[&](PLCO_IPlayer& aPlayer) {
			// The last argument is worked out for each receiver, so team mates can get different
			// answers. Testing aContributes first lets an empty function stand for false; calling
			// an empty std::function would throw.
			if (aPlayer.UpdateCNMH_BuildPercentage(aZone, aPercentage, aContributes && aContributes(aPlayer)))
				return true;
			QC_ERROR("%s", reason);
			return false;
		});
}

void PLG_PlayerContainer::UnitRemove(u16 aUnit, bool aReplacedFlag)
{
	PrivFanOutAll("UnitRemove() failed", [aUnit, aReplacedFlag](PLCO_IPlayer& aPlayer) { return aPlayer.UnitRemove(aUnit, aReplacedFlag); });
	// The bots keep their own view of the units and are told after the players. UnitDestroy makes
	// the same call, so both ways a unit can disappear reach them.
	if (PL_AIPlayerContainer* bots = PL_AIPlayerContainer::ourInstance)
		bots->UnitGone(aUnit);
}

void PLG_PlayerContainer::ShowSystemMessage(const char16_t* aText)
{
	PrivFanOutAll("ShowSystemMessage() Failed", [aText](PLCO_IPlayer& aPlayer) { return aPlayer.ShowSystemMessage(0, 0, false, aText); });
	// Remote administrators of a hosted match see the text too. It is sent under the script slot
	// because no player wrote it.
	if (TVNR_IClientFactory* clients = TVNR_IClientFactory::ourInstance; clients && myMatch.myHostedFlag)
		clients->SendToRemoteAdmins(SCRIPT_SLOT, aText);
}

void PLG_PlayerContainer::NotifyRankedChange(bool aRankedFlag)
{
	const u8 code = aRankedFlag ? 29 : 30;
	PrivFanOutAll("NotifyRankedChange() Failed", [code](PLCO_IPlayer& aPlayer) { return aPlayer.ShowSystemMessage(code, 0, false, nullptr); });
}

void PLG_PlayerContainer::SpawnExplosion(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 aForce, f32 aForestDestroyRadius)
{
	// The answers are dropped and true is returned, so a player that fails to show an explosion is
	// not removed for it.
	PrivFanOutAll("SpawnExplosion() failed", [=](PLCO_IPlayer& aPlayer) {
		(void)aPlayer.SpawnExplosion(aX, aY, aZ, aRadius, aStrength, aForce, aForestDestroyRadius);
		return true;
	});
	// Added once per explosion, outside the fan-out, so the number of players does not change the
	// damage. The grid lies in the x and z plane and uses the forest radius, not the blast radius.
	// SendDestructionGrid later reads the sums back.
	myDestructionGrid.AddDestruction(aX, aZ, aForestDestroyRadius);
}

void PLG_PlayerContainer::SpawnExplosionWithCrater(f32 aX, f32 aY, f32 aZ, f32 aRadius, f32 aStrength, f32 aForce,
	f32 aForestDestroyRadius, u16 aCraterHitEffectIndex)
{
	PrivFanOutAll("SpawnExplosionWithCrater() failed", [=](PLCO_IPlayer& aPlayer) {
		(void)aPlayer.SpawnExplosionWithCrater(aX, aY, aZ, aRadius, aStrength, aForce, aForestDestroyRadius, aCraterHitEffectIndex);
		return true;
	});
	myDestructionGrid.AddDestruction(aX, aZ, aForestDestroyRadius);
}

// Maps a slot to an index: 0 for the first playing team, 1 for the second. A spectator without a
// team shares the second team's view. Anything else is logged and gives -1, which the callers
// skip.
s32 PLG_PlayerContainer::PrivBalanceSide(u32 aSlot) const
{
	const s32 team = PrivTeamOf(aSlot);
	if (team == myPlayingTeams.myFirstTeam)
		return 0;
	if (team == myPlayingTeams.mySecondTeam || (team == 0 && PrivIsSpectator(aSlot)))
		return 1;
	QC_ERROR("Invalid team");
	return -1;
}

void PLG_PlayerContainer::UpdateBalance(f32 aTeam1Value, f32 aTeam2Value, s32 aTick)
{
	// The shares are parts of the sum, so a sum of 0 has to leave before the division. With 30 and
	// 10 the first side gets 0.75 and the second 0.25; a tick of 5 is sent as 5 to the first side
	// and as -5 to the second.
	const f32 total = aTeam1Value + aTeam2Value;
	if (total == 0.0f)
		return;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		// Inactive slots get -1 without asking PrivBalanceSide, which would otherwise log an error
		// for every empty slot.
		const s32 side = IsActive(i) ? PrivBalanceSide(i) : -1;
		if (side < 0)
			continue;
		PLCO_IPlayer* player = mySlots[i]->myPlayer;
		(void)player->UpdateBalanceFactor((side ? aTeam2Value : aTeam1Value) / total);
		(void)player->UpdateTickSpeed(side ? -aTick : aTick);
	}
}

void PLG_PlayerContainer::UpdateTick(s32 aTeam1Value, s32 aTeam2Value)
{
	// Before the match has started no tick is sent at all. Unlike UpdateBalance, each side has its
	// own value here and no sign is flipped.
	if (!myMatch.myMatchStartedFlag)
		return;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		const s32 side = IsActive(i) ? PrivBalanceSide(i) : -1;
		if (side >= 0)
			(void)mySlots[i]->myPlayer->UpdateTickSpeed(side ? aTeam2Value : aTeam1Value);
	}
}

void PLG_PlayerContainer::UpdateDominationBalance(f32 aTeam1Value, f32 aTeam2Value)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		const s32 side = IsActive(i) ? PrivBalanceSide(i) : -1;
		// The values are passed on as they are; the caller has to supply finished shares, since
		// nothing is divided here as it is in UpdateBalance.
		if (side >= 0)
			(void)mySlots[i]->myPlayer->UpdateBalanceFactor(side ? aTeam2Value : aTeam1Value);
	}
}

void PLG_PlayerContainer::SpectatorJoinedTeam(u32 aSlot, s32 aTeam)
{
	const PLCO_PlayerInfo* info = GetRecord(aSlot);
	if (!info)
		return;
	const u8 slot = static_cast<u8>(aSlot);
	const u8 mode = static_cast<u8>(info->mySpectatorMode);
	PrivFanOutAll("SpectatorJoinedTeam() failed", [slot, aTeam, mode](PLCO_IPlayer& aPlayer) {
		(void)aPlayer.SpectatorJoinedTeam(slot, aTeam, mode);
		return true;
	});
}

void PLG_PlayerContainer::ResetAP(const s32 someInitialAP[2], const s32 someMaxAP[2])
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i))
			continue;
		const s32 team = PrivTeamOf(i);
		// The side is worked out here rather than by PrivBalanceSide, because a player of neither
		// team is an ordinary case: it gets 0 for everything and no error is logged.
		const s32 side = team == myPlayingTeams.myFirstTeam ? 0 : (team == myPlayingTeams.mySecondTeam ? 1 : -1);
		// The second argument is what is still missing to the maximum: an initial 1000 with a
		// maximum of 4000 gives 1000 and 3000.
		if (side < 0)
			(void)mySlots[i]->myPlayer->SetAP(0, 0, 0.0f);
		else
			(void)mySlots[i]->myPlayer->SetAP(someInitialAP[side], someMaxAP[side] - someInitialAP[side], 0.0f);
	}
}

void PLG_PlayerContainer::ReportCreation(const std::function<bool(PLCO_IPlayer&)>& aReport)
{
	PrivFanOutAll("ReportCreation() failed", [&aReport](PLCO_IPlayer& aReceiver) { return aReport(aReceiver); });
}

void PLG_PlayerContainer::UnitFrame(u16 aUnit, f32 aX, f32 aY, f32 aZ, u8 aPackedHeading, u8 aPackedSpeed, u8 aStateFlags, u16 aTargetUnit,
	f32 aLookHeading, f32 aLookPitch, f32 aRoll, u8 aShooterCount, const PLCO_AimRecord* someAimRecords)
{
	PrivBroadcast<Broadcast::ALL>("ReportFrame() failed", [=](PLCO_IPlayer& aReceiver) {
		return aReceiver.UnitFrame(aUnit, aX, aY, aZ, aPackedHeading, aPackedSpeed, aStateFlags, aTargetUnit, aLookHeading, aLookPitch, aRoll,
			aShooterCount, someAimRecords);
	});
}

void PLG_PlayerContainer::UnitDestroy(u16 aUnit, u16 aKiller, u32 aKillerExperience, f32 aHitDirectionX, f32 aHitDirectionY,
	f32 aHitDirectionZ, f32 anExplosionForce, u32 aLastAttacker, s32 aUnitTeam)
{
	// A kill counts while the game mode runs, when the unit had a team and the last attacker,
	// given as a slot, is present on a different one. Losing a unit to its own team adds no kill.
	// The score is booked before the event goes out.
	if (!myMatch.myGameModeOverFlag && aUnitTeam != 0 && IsPresent(aLastAttacker) && PrivTeamOf(aLastAttacker) != aUnitTeam)
		AddKill(mySlots[aLastAttacker]->myPlayer);
	PrivFanOutAll("UnitDestroy() failed", [=](PLCO_IPlayer& aPlayer) {
		return aPlayer.UnitDestroy(aUnit, aKiller, aKillerExperience, aHitDirectionX, aHitDirectionY, aHitDirectionZ,
			anExplosionForce);
	});
	if (PL_AIPlayerContainer* bots = PL_AIPlayerContainer::ourInstance)
		bots->UnitGone(aUnit);
}

void PLG_PlayerContainer::UnitSetOwner(u16 aUnit, u8 aPlayer)
{
	PrivFanOutAll("UnitSetOwner() failed", [aUnit, aPlayer](PLCO_IPlayer& aReceiver) { return aReceiver.UnitSetOwner(aUnit, aPlayer); });
}

void PLG_PlayerContainer::CancelAllSpawners()
{
	// The simulation's own drops are cancelled first; the players are then told to clear what they
	// show.
	PrivCancelSpawners();
	PrivFanOutAll("PLG_PlayerContainer::CancelAllSpawners() failed", [](PLCO_IPlayer& aPlayer) { return aPlayer.RemoveAllSpawners(); });
}

// Works on slot 0 alone. Its pending drops are deployed if it is active, and its view is cleared
// if it is connected. False means that slot 0 is empty.
bool PLG_PlayerContainer::FlushAllSpawners()
{
	if (!IsPresent(0))
		return false;
	if (IsActive(0))
		mySlots[0]->FlushSpawners();
	PrivFanOut("PLG_PlayerContainer::FlushAllSpawners() failed", [this](u32 aSlot) { return aSlot == 0 && IsConnected(aSlot); },
		[](PLCO_IPlayer& aPlayer) { return aPlayer.RemoveAllSpawners(); });
	return true;
}

void PLG_PlayerContainer::ResetSpawnerAvailability()
{
	PrivResetSpawners();
	PrivFanOutAllIgnoring([](PLCO_IPlayer& aPlayer) { return aPlayer.SpawnerAvailable(true); });
}

void PLG_PlayerContainer::CreateGenericModelFromScript(const char* aModelFile, f32 aX, f32 aY, f32 aZ, f32 aTimeToLive,
	f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ)
{
	// The number is read once before the fan-out and advanced only after it, so every player knows
	// the model by the same id.
	const s32 id = myNextGenericModelId;
	PrivFanOutAllIgnoring([=](PLCO_IPlayer& aPlayer) {
		return aPlayer.CreateGenericModelFromScript(aModelFile, aX, aY, aZ, aTimeToLive, aDirectionX, aDirectionY,
			aDirectionZ, "", "", id);
	});
	(void)NextGenericModelId();
}

void PLG_PlayerContainer::RepairablePropDamaged(s32 aName, s32 aState, s32 aHealth, s32 aFaction, bool aDeathEffectFlag)
{
	PrivFanOutAllIgnoring(
		[=](PLCO_IPlayer& aPlayer) { return aPlayer.RepairablePropDamaged(aName, aState, aHealth, aFaction, aDeathEffectFlag); });
}

void PLG_PlayerContainer::SetCoreSystemState(u8 aSystem, s32 aState)
{
	PrivFanOutAllIgnoring([=](PLCO_IPlayer& aPlayer) {
		aPlayer.SetCoreSystemState(aSystem, aState);
		return true;
	});
}

// ---------------------------------------------------------------------------
// Votes and scores

PLG_Player* PLG_PlayerContainer::PrivScoreRecord(const char* aName, const PLCO_IPlayer* aPlayer, bool aBogusIsErrorFlag)
{
	// The common gate of the score methods; null means that nothing is to be booked. After the end
	// of the game mode scores are dropped without a message. aBogusIsErrorFlag decides only
	// whether a null player is logged: AddHealingScore passes false, so healing without a player
	// stays silent. The script player passes through without an error but earns no score.
	if (myMatch.myGameModeOverFlag)
		return nullptr;
	if (!aPlayer)
	{
		if (aBogusIsErrorFlag)
			QC_ERROR("PLG_PlayerContainer::%s() - called with bogus player", aName);
		return nullptr;
	}
	if (!aPlayer->GetPlayerInfo())
	{
		QC_ERROR("PLG_PlayerContainer::%s() - No player or possibly team", aName);
		return nullptr;
	}
	if (aPlayer == &myScriptPlayer)
		return nullptr;
	return FindPlayer(aPlayer);
}

TVNO_StatsManager::Stats* PLG_PlayerContainer::StatsOf(const PLG_Player& aRecord) const
{
	if (!myStats || !aRecord.myPlayer)
		return nullptr;
	return myStats->GetStatsForPlayer(aRecord.myPlayer->GetPlayerIndex());
}

// Gives -1 when there is no role manager or no table entry; otherwise the role manager translates
// the player's role id into the index that the statistics use.
s32 PLG_PlayerContainer::PrivRoleIndex(const PLG_Player& aRecord) const
{
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const PLCO_PlayerInfo* info = aRecord.myPlayer ? aRecord.myPlayer->GetPlayerInfo() : nullptr;
	return roles && info ? roles->GetRoleForPlayer(info->myRoleId) : -1;
}

bool PLG_PlayerContainer::ChangeHonors(PLG_Player& aRecord, f32 anAmount)
{
	PLCO_IPlayer* player = aRecord.myPlayer;
	if (!player)
		return false;
	// A gain is scaled by the player's tactical-aid gain rate, except for
	// what a save hands back while it loads.
	if (anAmount > 0.0f && myDifficultyModifiers && !PLCO_PersistenceManager::IsLoading())
		anAmount *= myDifficultyModifiers->GetTAGainRate(aRecord);
	TVNO_StatsManager::Stats* stats = StatsOf(aRecord);
	if (anAmount > 0.0f && stats && player != &myScriptPlayer && !myMatch.myGameModeOverFlag)
	{
		f32 booked = anAmount;
		// Only what fits under the maximum is booked as earned: with 95 of 100 and a gain of 10,
		// the statistics get 5. A player already above the maximum books 0, and a negative maximum
		// sets no limit. The player's own ChangeHonors below still receives the full amount.
		if (player->GetMaxHonors() >= 0.0f && player->GetHonors() + booked > player->GetMaxHonors())
			booked = player->GetMaxHonors() > player->GetHonors() ? player->GetMaxHonors() - player->GetHonors() : 0.0f;
		stats->AddTAPointsEarned(booked);
	}
	return player->ChangeHonors(anAmount);
}

// aCategory has to be a field of aRecord, because the new total is summed from the record's fields
// right after the addition. The honors are the amount times the factor times the match's
// multiplier: 20 with 0.5 and 0.1 gives 1. A negative unit type leaves the statistics untouched,
// while score and honors still count.
void PLG_PlayerContainer::PrivAddUnitScore(PLG_Player& aRecord, f32& aCategory, f32 anAmount, f32 aFactor, u32 aScoreType,
	s32 aUnitTypeIndex, s32 aSquadId)
{
	locGiveSquadExperience(*this, aSquadId, anAmount);
	aCategory += anAmount;
	aRecord.RecomputeTotalScore();
	(void)ChangeHonors(aRecord, anAmount * aFactor * myMatch.myUnitScoreToTAMultiplier);
	if (TVNO_StatsManager::Stats* stats = StatsOf(aRecord); stats && aUnitTypeIndex >= 0)
		stats->AddScore(PrivRoleIndex(aRecord), aScoreType, aUnitTypeIndex, anAmount);
}

void PLG_PlayerContainer::PrivAddSharedScore(PLG_Player& aRecord, f32& aCategory, f32 anAmount, f32 aFactor, u32 aScoreType,
	const ScoredUnit* someUnits, u32 aCount)
{
	// The player gets the whole amount once, with no unit and no squad named. The loop below then
	// spreads the same amount over the units, which adds experience and statistics but no further
	// score.
	PrivAddUnitScore(aRecord, aCategory, anAmount, aFactor, aScoreType, NO_UNIT, NO_SQUAD);
	if (!someUnits)
		return;
	const u32 slot = aRecord.myPlayer->GetPlayerIndex();
	u32 owned = 0;
	// Only units owned by this player share in the amount; others in the list are skipped in both
	// loops. When three of five units are its own and the amount is 30, each of the three gets 10.
	// With none there is no share, which also avoids a division by zero.
	for (u32 i = 0; i < aCount; ++i)
		owned += someUnits[i].myOwnerSlot == slot ? 1 : 0;
	if (owned == 0)
		return;
	const f32 share = anAmount / static_cast<f32>(owned);
	TVNO_StatsManager::Stats* stats = StatsOf(aRecord);
	const s32 role = stats ? PrivRoleIndex(aRecord) : -1;
	for (u32 i = 0; i < aCount; ++i)
	{
		if (someUnits[i].myOwnerSlot != slot)
			continue;
		locGiveSquadExperience(*this, someUnits[i].mySquadId, share);
		if (stats)
			stats->AddScore(role, aScoreType, someUnits[i].myTypeIndex, share);
	}
}

void PLG_PlayerContainer::AddDamageScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aSupportIndex, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor)
{
	PLG_Player* record = PrivScoreRecord("AddDamageScore", aPlayer, true);
	if (!record || aPlayer->IsSpectator())
		return;
	locGiveSquadExperience(*this, aSquadId, anAmount);
	record->myUnitDamageScore += anAmount;
	record->RecomputeTotalScore();
	// Damage done by a support weapon, with an index of 0 or more, raises the score but brings no
	// honors.
	if (aSupportIndex < 0)
		(void)ChangeHonors(*record, anAmount * aFactor * myMatch.myUnitScoreToTAMultiplier);
	TVNO_StatsManager::Stats* stats = StatsOf(*record);
	if (!stats)
		return;
	const s32 role = PrivRoleIndex(*record);
	if (aSupportIndex >= 0)
	{
		// Support damage is kept twice in the statistics, as tactical-aid score and in the support
		// column. ReportPlayerStats relies on the first to split the record's damage score again.
		stats->AddTAScore(anAmount);
		stats->AddScore(role, 0, SUPPORT_UNIT_TYPE, anAmount);
	}
	else if (aUnitTypeIndex != UNSCORED_UNIT)
		stats->AddScore(role, 0, aUnitTypeIndex == NO_UNIT ? SUPPORT_UNIT_TYPE : aUnitTypeIndex, anAmount);
}

void PLG_PlayerContainer::AddHealingScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor)
{
	// The number passed on is the score type of the statistics. Damage is 0, repair 1,
	// transportation 2, bridge laying 3, fortification 4 and capturing 5, and the methods that
	// follow have to keep to this order.
	if (PLG_Player* record = PrivScoreRecord("AddHealingScore", aPlayer, false))
		PrivAddUnitScore(*record, record->myRepairScore, anAmount, aFactor, 1, aUnitTypeIndex, aSquadId);
}

void PLG_PlayerContainer::AddTransportationScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor)
{
	if (PLG_Player* record = PrivScoreRecord("AddTransportationScore", aPlayer, true))
		PrivAddUnitScore(*record, record->myTransportationScore, anAmount, aFactor, 2, aUnitTypeIndex, aSquadId);
}

void PLG_PlayerContainer::AddBridgeLayingScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aUnitTypeIndex, s32 aSquadId, f32 aFactor)
{
	if (PLG_Player* record = PrivScoreRecord("AddBridgeLayingScore", aPlayer, true))
		PrivAddUnitScore(*record, record->myBridgeLayingScore, anAmount, aFactor, 3, aUnitTypeIndex, aSquadId);
}

void PLG_PlayerContainer::AddFortificationScore(PLCO_IPlayer* aPlayer, f32 anAmount, f32 aFactor, const ScoredUnit* someUnits, u32 aCount)
{
	if (PLG_Player* record = PrivScoreRecord("AddFortificationScore", aPlayer, true))
		PrivAddSharedScore(*record, record->myFortificationScore, anAmount, aFactor, 4, someUnits, aCount);
}

void PLG_PlayerContainer::AddZoneScore(PLCO_IPlayer* aPlayer, f32 anAmount, f32 aFactor, const ScoredUnit* someUnits, u32 aCount)
{
	if (PLG_Player* record = PrivScoreRecord("AddZoneScore", aPlayer, true))
		PrivAddSharedScore(*record, record->myCapturingScore, anAmount, aFactor, 5, someUnits, aCount);
}

void PLG_PlayerContainer::AddFriendlyFireScore(PLCO_IPlayer* aPlayer, f32 anAmount, s32 aSupportIndex)
{
	PLG_Player* record = PrivScoreRecord("AddFriendlyFireScore", aPlayer, true);
	if (!record)
		return;
	// Hits on friends by a support weapon carry no penalty. The penalty is stored as a positive
	// number that RecomputeTotalScore subtracts, while the statistics receive it as a negative
	// damage score.
	if (aSupportIndex < 0)
	{
		record->myFriendlyFirePenalty += anAmount;
		record->RecomputeTotalScore();
		if (TVNO_StatsManager::Stats* stats = StatsOf(*record))
			stats->AddScore(PrivRoleIndex(*record), 0, SUPPORT_UNIT_TYPE, -anAmount);
	}
	const u32 slot = FindSlot(aPlayer);
	// A negative limit turns the kick off. The penalty has to exceed the limit: with 100, a
	// penalty of 100 is still allowed and 100.5 is not. The test for a pending leave keeps further
	// hits from showing the message and starting the removal again before CheckPlayerStatus has
	// run. Computer players are not kicked.
	if (myMatch.myHostedFlag && myMatch.myFriendlyFireKickScore >= 0 &&
		record->myFriendlyFirePenalty > static_cast<f32>(myMatch.myFriendlyFireKickScore) && !record->myLeavePending &&
		slot < NUM_SLOTS && PrivIsHuman(slot))
	{
		(void)aPlayer->ShowSystemMessage(21, 0, true, nullptr);
		RemovePlayer(aPlayer, true, "PLG_PlayerContainer::AddFriendlyFireScore() kicked player");
	}
}

void PLG_PlayerContainer::MakeVote(TVNO_Vote& aVote, const PLCO_IPlayer* aVoter)
{
	const u32 voterSlot = FindSlot(aVoter);
	// A voter without a slot, such as the script player, is announced under the script slot.
	const u8 voter = voterSlot < NUM_SLOTS ? static_cast<u8>(voterSlot) : static_cast<u8>(SCRIPT_SLOT);
	const TVNO_VoteParams& params = aVote.myParams;
	// Only the whole part is sent: 3.7 becomes 3 and -3.7 becomes -3. Infinity and values that are
	// not a number are sent as 0.
	const f32 wholeFloat = std::isfinite(params.myValueFloat) ? std::trunc(params.myValueFloat) : 0.0f;
	const std::string text = params.myText;
	// The vote itself decides who may take part; active players it does not accept are not shown
	// the question.
	PrivFanOut(
		"", [this, &aVote](u32 aSlot) { return IsActive(aSlot) && aVote.CanVote(static_cast<s32>(aSlot)); },
		[&](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.MakeVote(voter, aVote.myVoteType, params.myValueUInt, params.myValueInt, wholeFloat, text.c_str());
			return true;
		});
}

void PLG_PlayerContainer::VoteEnded(s32 aVote, u32 aValueUInt, s32 aValueInt, f32 aValueFloat, const char* aValueString,
	bool aResultFlag)
{
	// A null text is replaced first, because a std::string must not be built from a null pointer.
	const std::string text = aValueString ? aValueString : "";
	PrivFanOutAllIgnoring([&](PLCO_IPlayer& aPlayer) {
		const std::string copy = text;
		return aPlayer.VoteEnded(aVote, aValueUInt, aValueInt, aValueFloat, copy.c_str(), aResultFlag);
	});
}

void PLG_PlayerContainer::Vote(const PLCO_IPlayer* aPlayer, bool aVoteYesFlag)
{
	const u32 slot = FindSlot(aPlayer);
	if (slot >= NUM_SLOTS)
		return;
	const u8 voter = static_cast<u8>(slot);
	PrivFanOutAllIgnoring([voter, aVoteYesFlag](PLCO_IPlayer& aReceiver) { return aReceiver.Vote(voter, aVoteYesFlag); });
}

void PLG_PlayerContainer::DivizizarScores()
{
	// Limits the score updates to about four a second. The next time is counted from now and not
	// from the old deadline, so a long frame is not followed by a burst of updates.
	if (!(myMatch.myNow > myNextScoreTime))
		return;
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i))
			continue;
		const u8 slot = static_cast<u8>(i);
		const s32 score = mySlots[i]->myTotalScore;
		// Every active player is sent the score of every active player, itself included, so 8
		// players mean 64 calls a round.
		PrivFanOutAllIgnoring([slot, score](PLCO_IPlayer& aPlayer) { return aPlayer.SetScore(slot, score); });
	}
	myNextScoreTime = myMatch.myNow + 0.25f;
}

namespace
{
	// The sum of a role's statistics cells, each rounded down; 0 without
	// statistics or for a role the statistics do not keep.
	f32 locRoleScore(const TVNO_StatsManager::Stats* someStats, s32 aRole)
	{
		using Stats = TVNO_StatsManager::Stats;
		if (!someStats || aRole < 0 || aRole >= static_cast<s32>(Stats::NUM_ROLES))
			return 0.0f;
		f32 sum = 0.0f;
		for (s32 unitType = 0; unitType < static_cast<s32>(Stats::NUM_UNIT_TYPES); ++unitType)
		{
			// Each cell is rounded down before it is added: 2.7 and 3.6 give 2 + 3 = 5, not 6. A
			// negative cell, as friendly fire can leave, goes down as well: -1.5 counts as -2.
			for (u32 scoreType = 0; scoreType < Stats::NUM_SCORE_TYPES; ++scoreType)
				sum += std::floor(someStats->GetScore(aRole, scoreType, unitType));
		}
		return sum;
	}

	// The last role with the single-player or FPM flag; -1 when none.
	s32 locFlaggedRole()
	{
		const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
		s32 flagged = -1;
		for (s32 id = 0; roles && id < roles->GetNumRoles(); ++id)
		{
			const TVNO_RoleManager::PlayerRole* role = roles->GetRoleById(id);
			if (role && (role->mySinglePlayerFlag || role->myFPMFlag))
				flagged = id;
		}
		return flagged;
	}

	// A score as the unsigned whole number the event carries; 0 for a
	// negative one.
	u32 locWholeScore(f32 aScore)
	{
		// Converting a negative float to an unsigned number is undefined in C++, so it is caught
		// first. A value that is not a number also fails the comparison and gives 0.
		return aScore > 0.0f ? static_cast<u32>(aScore) : 0u;
	}
}

// Sends one result row for each connected player. A negative aSlot sends the rows to all active
// players; otherwise only that slot receives them, still with the rows of everybody.
void PLG_PlayerContainer::ReportPlayerStats(s32 aSlot)
{
	const s32 flaggedRole = locFlaggedRole();
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsConnected(i))
			continue;
		const PLG_Player& record = *mySlots[i];
		const TVNO_StatsManager::Stats* stats = StatsOf(record);
		const PLCO_PlayerInfo* info = GetRecord(i);
		const s32 role = info ? static_cast<s32>(info->myRoleId) : 0;
		u32 roleScores[4] = {};
		// The role with the single-player or FPM flag has no field of its own in the event, so its
		// score starts the total. Without such a role the index is -1 and locRoleScore gives 0.
		f32 total = locRoleScore(stats, flaggedRole);
		for (s32 r = 0; r < 4; ++r)
		{
			const f32 score = locRoleScore(stats, r);
			roleScores[r] = locWholeScore(score);
			total += score;
		}
		// The record's damage score includes support damage, so this part is taken off and sent in
		// a field of its own: 500 damage with 120 from support is reported as 380 and 120.
		const f32 taScore = stats ? stats->GetTAScore() : 0.0f;
		const u8 slot = static_cast<u8>(i);
		const s32 totalScore = static_cast<s32>(total);
		PrivFanOut(
			"", [this, aSlot](u32 anOther) { return IsActive(anOther) && (aSlot < 0 || anOther == static_cast<u32>(aSlot)); },
			[&](PLCO_IPlayer& aPlayer) {
				(void)aPlayer.SetScoreAtGameEnd(slot, role, totalScore, locWholeScore(record.myCapturingScore),
					locWholeScore(record.myFortificationScore), locWholeScore(record.myTransportationScore),
					locWholeScore(record.myRepairScore), locWholeScore(record.myBridgeLayingScore),
					locWholeScore(record.myUnitDamageScore - taScore), locWholeScore(taScore), roleScores[0], roleScores[1],
					roleScores[2], roleScores[3]);
				return true;
			});
	}
}

// Raises the kill counter that is saved with the record and follows the same conditions as
// PrivScoreRecord. It does not touch the streaks, which UnitKilled and UnitLost keep.
void PLG_PlayerContainer::AddKill(const PLCO_IPlayer* aPlayer)
{
	if (myMatch.myGameModeOverFlag)
		return;
	if (!aPlayer)
	{
		QC_ERROR("PLG_PlayerContainer::AddKill() - called with bogus player");
		return;
	}
	if (!aPlayer->GetPlayerInfo())
	{
		QC_ERROR("PLG_PlayerContainer::AddKill() - No player or possibly team");
		return;
	}
	if (aPlayer == &myScriptPlayer)
		return;
	if (PLG_Player* record = FindPlayer(aPlayer))
		++record->myKills;
}

// ---------------------------------------------------------------------------
// Fan-outs with their own recipients

void PLG_PlayerContainer::SetPauseState(bool aPausedFlag)
{
	// Selected by connection and not by the active flag, so a player who is not active yet still
	// learns that the match is paused.
	PrivFanOut("SetPauseState() failed", [this](u32 aSlot) { return IsConnected(aSlot); },
		[aPausedFlag](PLCO_IPlayer& aPlayer) { return aPlayer.SetPauseState(aPausedFlag); });
}

void PLG_PlayerContainer::AddAdditionalUnitType(PLCO_IPlayer* aPlayer, u32 aValue)
{
	PrivFanOut("AddAdditionalUnitType() failed",
		[this, aPlayer](u32 aSlot) { return IsConnected(aSlot) && mySlots[aSlot]->myPlayer == aPlayer; },
		[aValue](PLCO_IPlayer& aReceiver) { return aReceiver.AddToPlayerList(aValue); });
}

void PLG_PlayerContainer::ResupplyFinished(u32 aSlot, u16 aSquad)
{
	PrivFanOut("ResupplyFinished() failed", [this, aSlot](u32 anOther) { return anOther == aSlot && IsActive(anOther); },
		[aSquad](PLCO_IPlayer& aPlayer) { return aPlayer.ResupplyFinished(aSquad); });
}

void PLG_PlayerContainer::RemoveAdditionalUnitType(PLCO_IPlayer* aPlayer, u32 aValue)
{
	PrivFanOut("RemoveAdditionalUnitType() failed",
		[this, aPlayer](u32 aSlot) { return IsConnected(aSlot) && mySlots[aSlot]->myPlayer == aPlayer; },
		[aValue](PLCO_IPlayer& aReceiver) { return aReceiver.RemoveFromPlayerList(aValue); });
}

void PLG_PlayerContainer::ResupplyReady(u32 aSlot, u16 aSquad)
{
	PrivFanOut("ResupplyReady() failed", [this, aSlot](u32 anOther) { return anOther == aSlot && IsActive(anOther); },
		[aSquad](PLCO_IPlayer& aPlayer) { return aPlayer.ResupplyReady(aSquad); });
}

void PLG_PlayerContainer::SupportThingMarker(u32 aSlot, u32 anEventId, u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel,
	s32 aTeam, f32 aDirectionX, f32 aDirectionY, f32 aDirectionZ, f32 aTime)
{
	// The answer is dropped and true returned, so nobody is removed here and the empty reason is
	// not used.
	PrivFanOut("", [this, aSlot](u32 anOther) { return anOther == aSlot && IsActive(anOther); },
		[=](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.SupportThingMarker(anEventId, anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY,
				aDirectionZ, aTime);
			return true;
		});
}

void PLG_PlayerContainer::ResupplyBegin(s32 aTeam, u8 aPlayer, u16 aSquad, f32 aX, f32 aY, f32 aZ)
{
	PrivFanOut("ResupplyBegin() failed", [this, aTeam](u32 aSlot) { return IsActive(aSlot) && PrivTeamOf(aSlot) == aTeam; },
		[=](PLCO_IPlayer& aReceiver) { return aReceiver.ResupplyBegin(aPlayer, aSquad, aX, aY, aZ); });
}

void PLG_PlayerContainer::SetObjective(s32 aTeam, u32 anObjective, f32 aX, f32 aY, f32 aZ, s32 aState, s32 aType)
{
	PrivFanOut("", [this, aTeam](u32 aSlot) { return IsActive(aSlot) && PrivTeamOf(aSlot) == aTeam; },
		[=](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.SetObjective(anObjective, 0, false, -1, aX, aY, aZ, aState, aType);
			return true;
		});
}

void PLG_PlayerContainer::PlayerSetESLFreeRole(PLCO_IPlayer* aSender, bool aFreeRoleFlag)
{
	// The sender has to hold a slot, since its slot number is part of the event and its team
	// chooses the receivers. The sender receives the event as well. MapSignal works the same way.
	const u32 sender = FindSlot(aSender);
	if (sender >= NUM_SLOTS)
		return;
	const s32 team = PrivTeamOf(sender);
	const u8 slot = static_cast<u8>(sender);
	PrivFanOut("PlayerSetESLFreeRole() failed", [this, team](u32 aSlot) { return IsActive(aSlot) && PrivTeamOf(aSlot) == team; },
		[slot, aFreeRoleFlag](PLCO_IPlayer& aPlayer) { return aPlayer.PlayerSetESLFreeRole(slot, aFreeRoleFlag); });
}

void PLG_PlayerContainer::MoverIsMoving(u32 anOwnerSlot, u16 aMover, f32 aX, f32 aY, f32 aZ, f32 aHeading, bool anAdvanceQueueFlag)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i))
			continue;
		// Only the owner gets the position; everyone else receives zeros with the real heading.
		// The loop is written out because the call differs by slot, which the fan-out does not
		// hand to its call.
		const bool ownerFlag = i == anOwnerSlot;
		PLCO_IPlayer* player = mySlots[i]->myPlayer;
		if (!player->MoverIsMoving(aMover, ownerFlag ? aX : 0.0f, ownerFlag ? aY : 0.0f, ownerFlag ? aZ : 0.0f, aHeading,
				anAdvanceQueueFlag))
			RemovePlayer(player, false, "MoverIsMoving() failed");
	}
}

void PLG_PlayerContainer::DivizizarLongMove(const PLCO_IPlayer* aSender, u16 aUnit, s32 aUnitTeam, f32 aX, f32 aZ)
{
	// A sender without a slot gives NUM_SLOTS, which matches no slot, so only the team part of the
	// selection is left. A unit number of MAX_UNIT_IDS or more switches the team part off, and the
	// event then goes to the sender alone.
	const u32 sender = FindSlot(aSender);
	const bool teamFlag = aUnit < MAX_UNIT_IDS;
	PrivFanOut("DivizizarLongMove() failed",
		[this, sender, teamFlag, aUnitTeam](u32 aSlot) { return IsActive(aSlot) && (aSlot == sender || (teamFlag && PrivTeamOf(aSlot) == aUnitTeam)); },
		[aUnit, aX, aZ](PLCO_IPlayer& aReceiver) { return aReceiver.DivizizarLongMove(aUnit, aX, aZ); });
}

void PLG_PlayerContainer::ResupplyCanceled(s32 aTeam, u8 aPlayer, u16 aSquad)
{
	PrivFanOut("ResupplyCanceled() failed", [this, aTeam](u32 aSlot) { return IsActive(aSlot) && PrivTeamOf(aSlot) == aTeam; },
		[aPlayer, aSquad](PLCO_IPlayer& aReceiver) { return aReceiver.ResupplyCanceled(aPlayer, aSquad); });
}

void PLG_PlayerContainer::MapSignal(PLCO_IPlayer* aSender, f32 aX, f32 aY, f32 aZ)
{
	const u32 sender = FindSlot(aSender);
	if (sender >= NUM_SLOTS)
		return;
	const s32 team = PrivTeamOf(sender);
	const u8 slot = static_cast<u8>(sender);
	PrivFanOut("MapSignal() failed", [this, team](u32 aSlot) { return IsActive(aSlot) && PrivTeamOf(aSlot) == team; },
		[slot, aX, aY, aZ](PLCO_IPlayer& aPlayer) { return aPlayer.MapSignal(slot, aX, aY, aZ); });
}

void PLG_PlayerContainer::SetDropImminent(s32 aTeam, u8 aSlot, f32 aX, f32 aY, f32 aZ, f32 aDirectionX, f32 aDirectionY,
	f32 aDirectionZ, u32 aPayloadCount, const u32* somePayloadTypes, f32 aTimeToDeployment)
{
	PrivFanOut("SetDropImminent() failed",
		[this, aTeam](u32 aSlot) {
			// The drop is shown to its own team and to spectators in mode 2, the mode in which
			// UpdateLOS shows every unit. myShowAllDropshipsFlag opens it to all active players.
			const PLCO_PlayerInfo* info = GetRecord(aSlot);
			return IsActive(aSlot) && (myShowAllDropshipsFlag || PrivTeamOf(aSlot) == aTeam ||
				(info && info->mySpectatorFlag && info->mySpectatorMode == 2));
		},
		[=](PLCO_IPlayer& aPlayer) {
			return aPlayer.SpawnerDeployed(aSlot, aTeam, aX, aY, aZ, aDirectionX, aDirectionY, aDirectionZ, aPayloadCount,
				somePayloadTypes, aTimeToDeployment, 0);
		});
}

void PLG_PlayerContainer::SupportThingFeedback(u32 aSlot, u32 anId, s32 aTeam)
{
	PrivFanOut("SupportThingFeedback() failed", [this, aSlot](u32 anOther) { return anOther != aSlot && IsActive(anOther); },
		[anId, aTeam](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.SupportThingFeedback(anId, aTeam);
			return true;
		});
}

void PLG_PlayerContainer::SupportThingSpawnedDelayed(u32 anId, f32 aX, f32 aY, f32 aZ, u32 anUpgradeLevel, f32 aDirectionX,
	f32 aDirectionY, f32 aDirectionZ, f32 aTimeSinceCreation, s32 aTeam, bool anOwnSideFlag)
{
	PrivFanOut("SupportThingSpawnedDelayed() failed",
		[this, aTeam, anOwnSideFlag](u32 aSlot) {
			const PLCO_PlayerInfo* info = GetRecord(aSlot);
			// Divides the active players into two groups: the team with the spectators in mode 2,
			// and the rest. One call with true and one with false reach each active player exactly
			// once, so the two groups can be sent different values.
			const bool ownSideFlag = PrivTeamOf(aSlot) == aTeam || (info && info->mySpectatorFlag && info->mySpectatorMode == 2);
			return IsActive(aSlot) && ownSideFlag == anOwnSideFlag;
		},
		[=](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.SupportThingSpawnedDelayed(anId, aX, aY, aZ, anUpgradeLevel, aTeam, aDirectionX, aDirectionY, aDirectionZ,
				aTimeSinceCreation);
			return true;
		});
}

void PLG_PlayerContainer::ShowPlayerGiveTANotification(u32 aGiverSlot, u32 aReceiverSlot, u16 anAmount)
{
	if (anAmount == 0 || !IsActive(aGiverSlot) || !IsActive(aReceiverSlot))
		return;
	// The receivers are chosen by the giver's team, so the player who gets the points sees the
	// notice only when both are on that team.
	const s32 team = PrivTeamOf(aGiverSlot);
	const u8 giver = static_cast<u8>(aGiverSlot);
	const u8 receiver = static_cast<u8>(aReceiverSlot);
	PrivFanOut("ShowPlayerGiveTANotification() failed", [this, team](u32 aSlot) { return IsActive(aSlot) && PrivTeamOf(aSlot) == team; },
		[giver, receiver, anAmount](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.ShowPlayerGiveTANotification(giver, receiver, anAmount);
			return true;
		});
}

// Counts the line as well as judging it, so it has to be called once per chat line. An empty slot
// fails, and a match that is not hosted lets everything through without counting.
bool PLG_PlayerContainer::PassesChatFloodControl(u32 aSlot)
{
	if (!IsPresent(aSlot) || !myMatch.myHostedFlag)
		return IsPresent(aSlot);
	PLG_Player& record = *mySlots[aSlot];
	const f32 now = myMatch.myNow;
	// An expired mute is lifted first, so the line that arrives then is judged by the flood count
	// again and not dropped.
	if (record.myChatMutedFlag && now > record.myChatMutedUntil)
		record.myChatMutedFlag = false;
	if (record.myChatMutedFlag)
	{
		QC_LOG("PLG_PlayerContainer: a chat line of muted player %u dropped", aSlot);
		return false;
	}
	// A negative maximum turns the control off, and because it is tested first no time is recorded
	// either. With a maximum of 5 the sixth line within the window mutes the player and is itself
	// dropped. Both sides are widened to 64 bits so that the unsigned count and the signed limit
	// compare by value.
	if (myMatch.myChatFloodMaxLines >= 0 &&
		s64(record.CountChat(f32(myMatch.myChatFloodWindow), now)) > s64(myMatch.myChatFloodMaxLines))
	{
		QC_LOG("PLG_PlayerContainer: player %u muted for flooding the chat", aSlot);
		record.myChatMutedFlag = true;
		record.myChatMutedUntil = now + f32(myMatch.myChatFloodMuteTime);
		// The remembered times are cleared, so the first line after the mute starts a new count
		// and does not mute the player again at once.
		record.myChatTimes.RemoveFirst(record.myChatTimes.Count());
		(void)record.myPlayer->ShowSystemMessage(25, myMatch.myChatFloodMuteTime, false, nullptr);
		return false;
	}
	return true;
}

void PLG_PlayerContainer::PlayerReceiveChat(PLCO_IPlayer* aSender, const char16_t* aText, bool aTeamOnlyFlag)
{
	const u32 sender = FindSlot(aSender);
	// The slot is tested first, and the flood control runs only for a sender that has one.
	if (sender >= NUM_SLOTS || !PassesChatFloodControl(sender))
		return;
	const s32 team = PrivTeamOf(sender);
	const PLCO_PlayerInfo* info = GetRecord(sender);
	// The sender is among the receivers and sees its own line come back. A team line goes to the
	// sender's team only, while the remote administrators of a hosted match get both kinds.
	PrivFanOut("PlayerReceiveChat() failed",
		[this, team, aTeamOnlyFlag](u32 aSlot) { return IsActive(aSlot) && (!aTeamOnlyFlag || PrivTeamOf(aSlot) == team); },
		[info, aText, aTeamOnlyFlag](PLCO_IPlayer& aPlayer) { return aPlayer.PlayerReceiveChat(info, aText, aTeamOnlyFlag); });
	if (TVNR_IClientFactory* clients = TVNR_IClientFactory::ourInstance; clients && myMatch.myHostedFlag)
		clients->SendToRemoteAdmins(sender, aText);
}

void PLG_PlayerContainer::SetSpawnPosition(u32 aSlot, f32 aX, f32 aY, f32 aZ)
{
	if (!IsPresent(aSlot) || PrivIsSpectator(aSlot))
		return;
	const s32 team = PrivTeamOf(aSlot);
	const u8 slot = static_cast<u8>(aSlot);
	PrivFanOut("PLG_PlayerContainer::SetSpawnPosition() failed",
		[this, team](u32 anOther) { return IsActive(anOther) && PrivTeamOf(anOther) == team; },
		[slot, aX, aY, aZ](PLCO_IPlayer& aPlayer) { return aPlayer.SpawnerSetPosition(aX, aY, aZ, slot); });
}

void PLG_PlayerContainer::OnPCCAnswer(const u8* someBytes, u32 aSize)
{
	if (!someBytes)
		return;
	// The data is a row of items of equal size. An incomplete item at the end is logged and cut
	// off, so the reader below only sees whole ones.
	if (aSize % PCC_ITEM_SIZE != 0)
		QC_ERROR("PLG_PlayerContainer::OnPCCAnswer(): %u trailing bytes dropped", aSize % PCC_ITEM_SIZE);
	QC_ByteReader reader(someBytes, aSize - aSize % PCC_ITEM_SIZE);
	while (reader.GetRemaining() >= PCC_ITEM_SIZE)
	{
		const u32 owner = reader.ReadU32LE();
		const u32 sequence = reader.ReadU32LE();
		const u8 type = reader.ReadU8();
		// The first 9 bytes of an item are the two 4-byte numbers, low byte first, and the type
		// byte; the rest is the location text. The reads above have to keep this order because
		// each one moves the reader on.
		const u32 textSize = PCC_ITEM_SIZE - 9;
		const char* text = reinterpret_cast<const char*>(reader.Take(textSize));
		// The location ends at its first zero, and within the item at most.
		PrivTakePCC(owner, sequence, type, text, strnlen(text, textSize));
	}
}

void PLG_PlayerContainer::ReceivePCCInfo(const QC_GrowingArray<QVH_PCCProtocol::PCCInfo>& someRecords)
{
	// The second way in for the same information. The location is cut to the length a packed item
	// can hold, so both ways store the same text.
	for (const QVH_PCCProtocol::PCCInfo& record : someRecords)
	{
		const char* address = record.myAddress.GetText();
		PrivTakePCC(record.myContentId, record.mySequenceNumber, record.myContentType, address,
			strnlen(address, PCC_ITEM_SIZE - 9));
	}
}

void PLG_PlayerContainer::PrivTakePCC(u32 anOwner, u32 aSequence, u8 aType, const char* aLocation, size_t aLength)
{
	PLCO_PlayerInfo* info = nullptr;
	for (u32 i = 0; i < NUM_SLOTS && !info; ++i)
	{
		PLCO_PlayerInfo* candidate = GetRecord(i);
		if (!IsActive(i) || !candidate)
			continue;
		// A joined player's clan id is its record's participant id.
		const u32 id = static_cast<u32>(aType == 0 ? candidate->myProfileId : candidate->myParticipantId);
		if ((aType == 0 || aType == 1) && id != 0 && id == anOwner)
			info = candidate;
	}
	if (!info)
		return;
	PLCO_PlayerInfo::ContentEntry& entry = aType == 0 ? info->myOwnContent : info->myClanContent;
	entry.myId = anOwner;
	entry.mySequence = aSequence;
	entry.myType = aType;
	// The length is passed because text taken from an item may fill its field without a closing
	// zero. The stored string supplies one for the pointer that is forwarded.
	entry.myLocation.assign(aLocation, aLength);
	const char* forwarded = entry.myLocation.c_str();
	PrivFanOutAll("PropagatePCC() failed", [anOwner, aSequence, aType, forwarded](PLCO_IPlayer& aPlayer) {
		(void)aPlayer.PropagatePCC(anOwner, aSequence, aType, forwarded);
		return true;
	});
}

void PLG_PlayerContainer::SendContentOf(const PLCO_PlayerInfo& aRecord, PLCO_IPlayer& aPlayer)
{
	// Brings one player up to date with what PrivTakePCC stored earlier, since that method only
	// reaches the players active at the time. Entries without a location are left out.
	for (const PLCO_PlayerInfo::ContentEntry* entry : {&aRecord.myOwnContent, &aRecord.myClanContent})
		if (!entry->myLocation.empty())
			(void)aPlayer.PropagatePCC(entry->myId, entry->mySequence, entry->myType, entry->myLocation.c_str());
}

void PLG_PlayerContainer::SendDestructionGrid(PLCO_IPlayer* aPlayer)
{
	if (!aPlayer)
		return;
	// All cells are sent, untouched ones too, so the receiver's grid matches this one whatever it
	// held before.
	for (s32 i = 0; i < TVNO_DestructionGrid::NUM_CELLS; ++i)
		(void)aPlayer->SetDestructionCell(i, myDestructionGrid.GetCellDestruction(i));
}

void PLG_PlayerContainer::RegrowAP(u32 aRate, f32 aFrameTime)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (!IsActive(i))
			continue;
		const s32 team = PrivTeamOf(i);
		const bool playingFlag = team == myPlayingTeams.myFirstTeam || team == myPlayingTeams.mySecondTeam;
		const f32 gainRate = myDifficultyModifiers ? myDifficultyModifiers->GetAPGainRate(*mySlots[i]) : 1.0f;
		// A player of neither playing team is given -1 as the team maximum, which UpdateAPRegrowth
		// turns into an AP of 0 once it has a gain to apply. Without difficulty modifiers the gain
		// rate is 1.
		mySlots[i]->UpdateAPRegrowth(aRate, aFrameTime, playingFlag ? mySlots[i]->myPlayer->GetTeamMaxAP() : -1, gainRate);
	}
}

void PLG_PlayerContainer::UpdateTimePlayed(f32 aFrameTime)
{
	for (u32 i = 0; i < NUM_SLOTS; ++i)
	{
		if (IsActive(i) && !PrivIsSpectator(i))
			mySlots[i]->myTimePlayed += aFrameTime;
	}
}

// ---------------------------------------------------------------------------
// Line of sight

bool PLG_PlayerContainer::IsSeeingSlot(u32 aSlot) const
{
	// The script player sees as soon as its record exists. A player in a slot stops seeing when it
	// is marked as leaving, even before its record is deleted.
	if (aSlot == SCRIPT_SLOT)
		return myScriptPlayerRecord != nullptr;
	return IsPresent(aSlot) && !IsLeavePending(aSlot);
}

void PLG_PlayerContainer::AddLOSArea(const TVNG_LOSAreaList::Area& anArea)
{
	// The copy keeps the values fixed for the whole fan-out, whatever happens to the list the
	// reference came from. An area of team 0 is shown to all active players.
	const TVNG_LOSAreaList::Area area = anArea;
	PrivFanOut(
		"AddLOSArea() failed", [this, &area](u32 aSlot) { return IsActive(aSlot) && (area.myTeam == 0 || PrivTeamOf(aSlot) == area.myTeam); },
		[&area](PLCO_IPlayer& aPlayer) {
			// The record in the event's field order: a circle's radius, a
			// rectangle's width and length as the second position and its
			// angle as the second radius.
			(void)aPlayer.AddLOSArea(area.myId, area.myTeam, area.myX, area.myZ, area.myRadius, area.myWidth, area.myLength,
				area.myAngle, area.myKind, area.myTimeToDie);
			return true;
		});
}

void PLG_PlayerContainer::SetLOSAreaTimeToDie(s32 anAreaId, f32 aTimeLeft, s32 aTeam)
{
	// The selection mirrors that of AddLOSArea, so aTeam has to be the area's own team; with
	// another one the change would reach players who were not given the area and miss those who
	// were.
	PrivFanOut(
		"SetLOSAreaTimeToDie() failed", [this, aTeam](u32 aSlot) { return IsActive(aSlot) && (aTeam == 0 || PrivTeamOf(aSlot) == aTeam); },
		[anAreaId, aTimeLeft](PLCO_IPlayer& aPlayer) {
			(void)aPlayer.SetLOSAreaTimeToDie(anAreaId, aTimeLeft);
			return true;
		});
}

void PLG_PlayerContainer::UpdateLOS(const PLCO_BitArray* someTeamSets)
{
	const PLCO_BitArray empty;
	PLCO_BitArray everyUnit;
	// The set of all units is needed only by spectators in mode 2, so it is collected on first use
	// and then shared by all of them in this call.
	bool everyUnitMadeFlag = false;
	PrivFanOut(
		"UpdateLOS() failed", [this](u32 aSlot) { return IsActive(aSlot); },
		[&](PLCO_IPlayer& aPlayer) {
			const u32 slot = aPlayer.GetPlayerIndex();
			const s32 side = PLG_GameStatics::SideOfTeam(PrivTeamOf(slot));
			// A player on neither side gets the empty set, as does everybody when no sets are
			// passed in.
			const PLCO_BitArray* set = someTeamSets && side < 2 ? &someTeamSets[side] : &empty;
			if (PrivIsSpectator(slot))
			{
				// Spectator mode 0 shows no units and mode 2 shows all of them. Any other mode
				// keeps the set chosen by team above.
				const s32 mode = aPlayer.GetSpectatorMode();
				if (mode == 0)
					set = &empty;
				else if (mode == 2)
				{
					// The flag is set even without a units listener, in which case everyUnit stays
					// empty and such a spectator sees nothing.
					if (!everyUnitMadeFlag && myListeners[LISTENER_UNITS])
						myListeners[LISTENER_UNITS]->CollectUnitIds(everyUnit);
					everyUnitMadeFlag = true;
					set = &everyUnit;
				}
			}
			return aPlayer.UpdateLOS(*set);
		});
}

// ---------------------------------------------------------------------------
// Deployables

void PLG_PlayerContainer::DeployableCreate(s32 anObjectId, const PLCO_IPlayer* anOwner, s32 aTypeName, const QC_Vector3f& aPosition,
	f32 aHeading, s32 aHealth)
{
	// NUM_SLOTS tells the players that the object has no owner, since it lies outside the valid
	// slot numbers.
	const u8 slot = anOwner ? anOwner->GetPlayerIndex() : u8(NUM_SLOTS);
	PrivFanOutAllLogged("CreateDeployable() failed", [&](PLCO_IPlayer& aPlayer) {
		return aPlayer.DeployableCreate(anObjectId, slot, aTypeName, aPosition.x, aPosition.y, aPosition.z, aHeading, aHealth);
	});
}

