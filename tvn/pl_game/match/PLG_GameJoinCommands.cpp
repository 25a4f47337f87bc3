// Joining the match: teams, spectating, roles, the free role, the starting
// units and LAN names. Every command checks its sender first (a slot of the
// match that is not being removed) and names only teams, roles and unit
// types that exist; a refused command changes nothing and logs one line.
#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLG_APPenaltyTable.h"
#include "PLG_Game.h"
#include "PLG_Spawner.h"
#include "PLG_Support.h"
#include "PLG_Unit.h"
#include "PL_AIPlayerContainer.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_GameMode.h"
#include "TVNO_GameSetup.h"
#include "TVNO_PresetTeamInfo.h"
#include "TVNO_RoleManager.h"

#include <cmath>

namespace
{
	// The kind under which CountCommand books DeployStartingUnits. It is counted before the
	// spectator check, so a refused deployment counts too.
	constexpr u32 locDeployCommandKind = 0;
	// Spawn source of a unit a player paid for.
	constexpr s32 locSpawnSourceBought = 0;

	s32 locProfileId(const PLCO_PlayerInfo& aRecord)
	{
		return aRecord.myProfileId;
	}
}

// ---------------------------------------------------------------------------
// Helpers

bool PLG_Game::PrivHasRoomForPlayer() const
{
	// Counts the seated humans, leaving out spectators. With a maximum of 8, seven seated humans
	// leave room and eight do not. A spectator who asks to join is not in the count, so the
	// comparison is a plain less-than.
	s32 players = 0;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !record || record->mySpectatorFlag)
			continue;
		// Computer players count only while the bots' debug view asks for
		// it; there is no such view yet, so they never take a human's place.
		if (record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_AI)
			++players;
	}
	return players < mySettings->myMaxPlayers;
}

void PLG_Game::PrivRemovePlayerUnits(u32 aSlot)
{
	const PLG_Player* owner = myPlayers.GetSlot(aSlot);
	if (!owner)
		return;
	// The walk goes by unit id, so removing a unit does not disturb it; free ids give null and are
	// passed over. Owners are compared by player object, not by team, so this works before or
	// after the record's team is changed.
	for (u16 id = 0; id < PLG_UnitContainer::MAX_UNITS; ++id)
	{
		const PLG_Unit* unit = myUnits.GetUnit(id);
		if (unit && unit->GetOwnerPlayer() == owner->myPlayer)
			(void)myUnits.RemoveUnit(id, false);
	}
}

// Opens the spawner and asks for the starting units. The slot must hold a player, as nothing here
// tests for null. False means the player has already been removed from the match, so the caller
// must not go on working with it.
bool PLG_Game::PrivStartPlayer(u32 aSlot)
{
	PLG_Player* record = myPlayers.GetSlot(aSlot);
	PLCO_IPlayer* player = record->myPlayer;
	record->mySpawnerEnabledFlag = true;
	player->EnableSpawner(true);
	record->myStartedFlag = true;
	if (!player->SpawnerAvailable(record->GetSpawner().IsAvailable()))
	{
		myPlayers.RemovePlayer(aSlot, "PLG_PlayerContainer::SpawnerAvailable() failed", false);
		return false;
	}
	// The flag is set before the request, because DeployStartingUnits refuses units from a player
	// without it, and an answer that came during the call would be lost.
	record->myStartingUnitsRequestedFlag = true;
	if (!player->RequestStartingUnits())
	{
		myPlayers.RemovePlayer(aSlot, "PLG_PlayerContainer::RequestStartingUnits() failed", false);
		return false;
	}
	return true;
}

// Gives a player its points for the team in its record, so the team must be set first. Callers put
// the points to zero with SetAP before this, as the amounts are added on top of what is there.
bool PLG_Game::SendPlayerDataCommon(PLCO_IPlayer& aPlayer)
{
	const PLCO_PlayerInfo* record = aPlayer.GetPlayerInfo();
	const s32 side = record ? PrivSideOfTeam(record->myTeam) : 2;
	const s32 initial = mySettings->GetTeamInitialAP(side);
	const s32 maximum = mySettings->GetTeamMaxAP(side);
	// The part of the maximum not paid at once comes as regrowth. With 2000 at the start and a
	// maximum of 5000, the player gets 2000 now and 3000 over time.
	if (!aPlayer.ChangeAP(initial) || !aPlayer.AddApRegrowth(maximum - initial))
	{
		QC_ERROR("aPlayer.ChangeAP() failed");
		return false;
	}
	if (!mySettings->myHandicapFlag || !myPlayerPenalties)
		return true;
	const u32 slot = myPlayers.FindSlot(&aPlayer);
	// The penalty is read from the table while the player joins, so its entry may be cleared only
	// after the join, as PrivEnforceSlotTeam does.
	const s32 penalty = myPlayerPenalties->GetPenalty(slot);
	QC_LOG("SendPlayerDataCommon(), player %d: penalty: %d", s32(slot), penalty);
	if (penalty > 0 && !aPlayer.SetAPPenalty(penalty, true))
	{
		QC_ERROR("aPlayer.SetAPPenalty() failed");
		return false;
	}
	return true;
}

// Gives a team number, not a side index. With the handicap the rank strengths decide, without it
// the head count. The flag picks between the comparison of penalties made here and the ChooseTeam
// of the rank balance, which PrivEnforceSlotTeam asks for.
s32 PLG_Game::ChooseTeam(const PLCO_IPlayer& aPlayer, bool aBalanceFlag)
{
	if (mySettings->myHandicapFlag)
	{
		const PLCO_PlayerInfo* own = aPlayer.GetPlayerInfo();
		const PLCO_PlayerInfo* placed[PLG_PlayerContainer::NUM_SLOTS];
		// The player itself is left out, or its strength would count once as placed and again as
		// the one to be added.
		const u32 count = PrivPlacedRecords(placed, myPlayers.FindSlot(&aPlayer));
		const PLCO_RankBalance& balance = myMissionInfo->GetRankBalance();
		const s32 rank = own ? own->myRankIndex : 0;
		s32 side = PLCO_RankBalance::CHOOSE_EITHER_TEAM;
		if (aBalanceFlag)
		{
			// The side whose handicap the player's strength raises less; a
			// side is free when adding the player there does not widen the
			// gap between the strength sums.
			const PLCO_RankBalance::TeamRanks sums = balance.SumTeamRanks(placed, count, PLCO_TeamPair());
			const f32 strength = balance.GetRankValue(rank);
			const f32 before = std::fabs(sums.myFirstSum - sums.mySecondSum);
			s32 penalties[2];
			for (s32 k = 0; k < 2; ++k)
			{
				// Side 0 adds the strength to the signed difference and side 1 takes it off. With
				// sums of 10 and 7 and a strength of 2, the gap of 3 becomes 5 on side 0 and 1 on
				// side 1. Side 1 then costs nothing, and side 0 costs the penalty for a gap of 5.
				const f32 after = std::fabs(sums.myFirstSum - sums.mySecondSum + (k == 0 ? strength : -strength));
				penalties[k] = after > before ? balance.GetRankPenalty(after, mySettings->GetTeamMaxAP(k)) : 0;
			}
			if (penalties[0] != penalties[1])
				side = penalties[0] < penalties[1] ? 0 : 1;
		}
		else
		{
			side = balance.ChooseTeam(placed, count, PLCO_TeamPair(), rank, *mySettings);
		}
		// Neither side being better leaves a value other than 0 and 1, and one random bit settles
		// it.
		if (side != 0 && side != 1)
			side = QC_Rand15() & 1;
		return side == 0 ? s32(PLG_PlayerContainer::TEAM_1) : s32(PLG_PlayerContainer::TEAM_2);
	}

	// Without the handicap: the team with fewer loaded players, a tie
	// decided by one random bit.
	s32 counts[2] = { 0, 0 };
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		// The asking player is not counted, so one who already has a team does not weigh against
		// it. PrivIsActiveSlot stands first because the later tests use the slot's pointer without
		// checking it.
		if (!PrivIsActiveSlot(i) || !myPlayers.GetSlot(i)->myActiveFlag || myPlayers.GetSlot(i)->myPlayer == &aPlayer ||
			!record || record->mySpectatorFlag)
			continue;
		const s32 side = PrivSideOfTeam(record->myTeam);
		if (side < 2)
			++counts[side];
	}
	// Counts of 2 and 3 give side 0. Equal counts give side 1 here for a moment, until the next
	// test replaces it with the random bit.
	s32 side = counts[0] < counts[1] ? 0 : 1;
	if (counts[0] == counts[1])
		side = QC_Rand15() & 1;
	return side == 0 ? s32(PLG_PlayerContainer::TEAM_1) : s32(PLG_PlayerContainer::TEAM_2);
}

// ---------------------------------------------------------------------------
// Teams

bool PLG_Game::PlayerJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam, bool aForcedFlag, bool aRebalanceFlag)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivSenderSlot(aPlayer);
	PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
	{
		QC_LOG("PLG_Game::PlayerJoinTeam(): a player not in the match ignored");
		return true;
	}
	if (myPlayers.IsLeavePending(slot))
		return PrivIgnore("PlayerJoinTeam", "a player who is leaving ignored", false);
	if (mySettings->myTeamsAreLockedFlag)
	{
		QC_LOG("TEAMS ARE LOCKED!!! Player id %u, Vornhold id %u", slot, locProfileId(*record));
		return false;
	}
	// Zero means no change is left; a negative number is never counted down and so sets no limit.
	if (record->myTeamChangesLeft == 0)
	{
		QC_LOG("NOT ALLOWED TO CHANGE TEAM!!! Player id %u, Vornhold id %u", slot, locProfileId(*record));
		return false;
	}
	// A request for -1 lets the match choose. This comes after the lock and the change count, so
	// neither can be avoided by leaving the choice open.
	const s32 team = aTeam == -1 ? ChooseTeam(*aPlayer, true) : aTeam;
	if (PrivSideOfTeam(team) > 1)
	{
		QC_LOG("TRYING TO SET ILLEGAL TEAM (TeamNone). Allowed: %u, %u. Player id %u, Vornhold id %u",
			u32(PLG_PlayerContainer::TEAM_1), u32(PLG_PlayerContainer::TEAM_2), slot, locProfileId(*record));
		return true;
	}
	const bool wasSpectatorFlag = record->mySpectatorFlag != 0;
	if (wasSpectatorFlag && !PrivHasRoomForPlayer())
	{
		QC_LOG("GAME IS FULL!!! Max allowed players: %u. Player id %u, Vornhold id %u", u32(mySettings->myMaxPlayers), slot,
			locProfileId(*record));
		return true;
	}
	if (PrivIsGameModeOver())
	{
		QC_LOG("PLAYER TRIED TO JOIN TEAM WHILE GAME WAS OVER!!!. Player id %u, Vornhold id %u", slot, locProfileId(*record));
		return true;
	}
	PLG_Player& entry = *myPlayers.GetSlot(slot);
	// Asking for the team the player is already on is no change: it costs no team change and keeps
	// the units. The ready, role and joined steps further down still run.
	const bool changeFlag = team != record->myTeam || wasSpectatorFlag;
	// A human who joins a team may take a bot's place there, and leave room
	// for one on the team it left.
	PL_AIPlayerContainer* bots = changeFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN ? PL_AIPlayerContainer::ourInstance : nullptr;
	if (bots)
		(void)bots->KickBotForJoiningPlayer(team, false);
	if (changeFlag && !mySinglePlayerFlag)
	{
		// Taking a side out of spectating uses up a change as well. With one left it drops to 0,
		// and the next request is refused at the top.
		if (record->myTeamChangesLeft > 0)
			--record->myTeamChangesLeft;
		PrivRemovePlayerUnits(slot);
		entry.GetSupport().DeleteAllBarrages();
	}
	// The former team has to be kept before the record is overwritten, as the bots and the team
	// history below compare with it.
	const s32 formerTeam = record->myTeam;
	record->myTeam = team;
	entry.SetTeam(team);
	// The replacement bot is asked for only once the player has left that team in the record. A
	// former spectator left no place behind.
	if (bots && !wasSpectatorFlag && PrivSideOfTeam(formerTeam) <= 1)
		(void)bots->ConnectBotIfApplicable(formerTeam, false);
	if (wasSpectatorFlag)
		myStats.ConnectPlayer(s32(slot));
	// A first entry is written even if the team is unchanged, since the record may name that team
	// before any history exists. Former spectators are connected to the statistics just before, so
	// that there can be an entry to write to.
	if (TVNO_StatsManager::Stats* stats = myStats.GetStatsForPlayer(s32(slot));
		stats && (team != formerTeam || stats->GetTeamHistoryCount() == 0))
		stats->AddTeamHistory(myElapsedTime, team);
	record->mySpectatorFlag = 0;
	if (wasSpectatorFlag)
	{
		// Players added back while a save loads keep their saved points;
		// a player who joins a loaded match later starts like any other.
		if (!PLCO_PersistenceManager::IsLoading())
		{
			(void)aPlayer->SetAP(0, 0, -1.0f);
			if (!SendPlayerDataCommon(*aPlayer))
				return false;
		}
		entry.GetSpawner().Init();
	}
	else if (changeFlag)
	{
		// A running drop is cancelled before the spawner is set up again, and the entry already
		// has its new team by then.
		entry.GetSpawner().Cancel();
		entry.GetSpawner().Init();
	}

	// Until the match is ready the spawner stays shut and the player is not started. PlayerSetRole
	// makes up for that later, once the match runs and a role is chosen.
	if (!mySettings->myMatchReadyToStartFlag || mySpawnersDisabledFlag)
	{
		entry.mySpawnerEnabledFlag = false;
		aPlayer->EnableSpawner(false);
	}
	else if (!PrivStartPlayer(slot))
	{
		// PrivStartPlayer has removed the player, so the notifications below must not run for it.
		// The command itself counts as handled.
		return true;
	}
	// A switch between teams reaches the game mode twice, here as a change and below as a join. A
	// spectator who takes a side is reported only as joining.
	if (changeFlag && !wasSpectatorFlag && myGameMode)
		(void)myGameMode->OnPlayerChangedTeam(s32(slot), team);

	// Waiting ends as soon as a start time is set, even if the match has not begun. A player who
	// joins after that is marked ready at once and does not hold up the others.
	const bool waitingFlag = myWaitingForMatchStartFlag && myMatchStartTime == 0.0f;
	if (!entry.myMatchReadyFlag)
	{
		if (waitingFlag)
		{
			// In match mode the player may not report ready yet; PlayerSetRole gives the
			// permission when a role is chosen.
			if (mySettings->myMatchModeFlag)
				entry.myMatchReadyPermittedFlag = false;
		}
		else
		{
			entry.myMatchReadyPermittedFlag = true;
			myPlayers.CheckMatchReady(entry);
			myPlayers.SetPlayerReady(slot);
		}
	}
	// A role counts as chosen for one team only, so after each join the player has to choose
	// again.
	entry.myRoleChosenFlag = false;
	entry.myJoinedTeamFlag = true;
	myPlayers.PlayerJoinedTeam(slot, team);
	if (myGameMode)
		(void)myGameMode->OnPlayerJoinsTeam(s32(slot), team);
	if (mySettings->myMatchModeFlag && myMatchModeStartedFlag)
		(void)aPlayer->StartGameTime();

	// The player learns where its team mates drop, and they where it does.
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* mate = myPlayers.GetRecord(i);
		if (i == slot || !myPlayers.IsPresent(i) || !mate || mate->mySpectatorFlag || mate->myTeam != team)
			continue;
		const f32* position = myPlayers.GetSlot(i)->GetSpawner().GetSpawnPosition();
		(void)aPlayer->SpawnerSetPosition(position[0], position[1], position[2], static_cast<u8>(i));
	}
	// A forced join passes on how long the game mode has been running. With a mode started at 30
	// and a current time of 120, the support is rebuilt with an offset of 90; a player's own
	// choice gives 0.
	const f32 offset = aForcedFlag && myGameMode ? QI_Time::ourCurrentTime - myGameMode->myGameTimeStart : 0.0f;
	entry.GetSupport().RebuildForTeam(offset);
	const f32* own = entry.GetSpawner().GetSpawnPosition();
	myPlayers.SetSpawnPosition(slot, own[0], own[1], own[2]);
	if (changeFlag && !wasSpectatorFlag)
		myPlayers.ReportSpawners(aPlayer);
	// The handicap comes last because it sums the strengths by the teams in the records, which
	// must already show this join.
	if (aRebalanceFlag && mySettings->myHandicapFlag)
		PrivApplyHandicap(slot, aForcedFlag);
	return true;
}

// Puts a player on a team without asking the team lock or the number of changes left, and without
// using one up. It also gives the first role and asks for starting units, so the player needs no
// further choice. An absent player gives false, a team that is not playing true.
bool PLG_Game::MovePlayerToTeam(u8 aPlayerIndex, s32 aTeam)
{
	const Scope enteredMatch(*this);
	// Computer players are put on a team by the game itself; the script
	// player's record (255) has no place in the match's count.
	PLG_Player* entry = myPlayers.GetPlayerRecord(aPlayerIndex);
	PLCO_IPlayer* player = entry ? entry->myPlayer : nullptr;
	PLCO_PlayerInfo* record = player ? player->GetPlayerInfo() : nullptr;
	// GetPlayerRecord also accepts the script player, so being present is tested on the entry
	// itself. The steps bound to a match slot are guarded by the comparison with NUM_SLOTS below.
	if (!record || entry->myDisconnectedFlag || entry->myLeavePending)
	{
		QC_LOG("PLG_Game::MovePlayerToTeam(): player %u is not in the match", unsigned(aPlayerIndex));
		return false;
	}
	if (PrivSideOfTeam(aTeam) > 1)
	{
		QC_LOG("PLG_Game::MovePlayerToTeam(): team %d is not playing", aTeam);
		return true;
	}
	if (aPlayerIndex < PLG_PlayerContainer::NUM_SLOTS && !PrivHasRoomForPlayer())
		return true;
	if (aPlayerIndex < PLG_PlayerContainer::NUM_SLOTS)
		PrivRemovePlayerUnits(aPlayerIndex);
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* firstRole = roles ? roles->GetFirstRole() : nullptr;
	if (TVNO_StatsManager::Stats* stats = myStats.GetStatsForPlayer(s32(aPlayerIndex)))
	{
		stats->AddTeamHistory(myElapsedTime, aTeam);
		// The history takes the role's myId, while the record further down takes its myKey. The
		// two must not be swapped. Without any role the history gets 0 and the record keeps its
		// role.
		stats->AddRoleHistory(myElapsedTime, firstRole ? firstRole->myId : 0);
	}
	record->myTeam = aTeam;
	entry->SetTeam(aTeam);
	record->mySpectatorFlag = 0;
	entry->myJoinedTeamFlag = true;
	if (aPlayerIndex < PLG_PlayerContainer::NUM_SLOTS)
		myPlayers.PlayerJoinedTeam(aPlayerIndex, aTeam);
	(void)player->SetAP(0, 0, -1.0f);
	(void)SendPlayerDataCommon(*player);
	if (firstRole)
		record->myRoleId = firstRole->myKey;
	if (!player->SpawnerAvailable(entry->GetSpawner().IsAvailable()) || !player->RequestStartingUnits())
		myPlayers.RemovePlayer(player, false, "PLG_Game::MovePlayerToTeam(): the player failed");
	entry->myStartingUnitsRequestedFlag = true;
	entry->myStartedFlag = true;
	return true;
}

bool PLG_Game::SpectatorJoinTeam(PLCO_IPlayer* aPlayer, s32 aTeam)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivSenderSlot(aPlayer);
	PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
	{
		QC_LOG("PLG_Game::SpectatorJoinTeam(): a player not in the match ignored");
		return true;
	}
	if (myPlayers.IsLeavePending(slot))
		return PrivIgnore("SpectatorJoinTeam", "a player who is leaving ignored", false);
	s32 team = aTeam;
	// The side belongs to the team that was asked for and is not worked out again when the request
	// is turned into -1 below. It must be below 2 before it may index the locked teams.
	const s32 side = PrivSideOfTeam(team);
	// Only team 1, team 2, 0 (free spectating) and -1 (forced) are asked for.
	if (team != -1 && team != 0 && side > 1)
	{
		QC_LOG("PLG_Game::SpectatorJoinTeam(): illegal client request (team %d)", team);
		return true;
	}
	// A wish that the settings forbid is not refused but turned into the forced kind, so the
	// player still becomes a spectator.
	if (!mySettings->myAllowSpectatingFlag || (!mySettings->myAllowFreeSpectatingFlag && team == 0) ||
		(side < 2 && mySettings->myLockedSpectatorTeams[side]))
	{
		QC_LOG("FORCING SPECTATOR %u TO SPECLOS_NONE", slot);
		team = -1;
	}
	if (PrivIsGameModeOver())
	{
		QC_LOG("SPECTATOR %u TRIED TO JOIN TEAM WHILE GAME WAS OVER!!!", slot);
		return true;
	}
	PLG_Player& entry = *myPlayers.GetSlot(slot);
	entry.GetSpawner().Cancel();
	entry.mySpawnerEnabledFlag = false;
	aPlayer->EnableSpawner(false);
	(void)aPlayer->SpawnerAvailable(false);

	// Mode 2 watches freely (team 0), mode 1 is tied to the chosen team, and mode 0 is the forced
	// kind. For mode 0 the record still gets team 1, so the team alone does not tell the modes
	// apart.
	s32 mode = 2;
	if (team == -1)
	{
		team = s32(PLG_PlayerContainer::TEAM_1);
		mode = 0;
	}
	else if (team != 0)
	{
		mode = 1;
	}
	// Both values are taken before the record changes. The statistics and the handicap below need
	// to know whether a playing member left, and from which side.
	const bool wasSpectatorFlag = record->mySpectatorFlag != 0;
	const s32 formerSide = PrivSideOfTeam(record->myTeam);
	record->myTeam = team;
	entry.SetTeam(team);
	PrivRemovePlayerUnits(slot);
	entry.GetSupport().DeleteAllBarrages();
	entry.myStartedFlag = false;
	(void)aPlayer->SetSpectator(true);
	(void)aPlayer->SetSpectatorMode(mode);
	(void)aPlayer->SetAP(0, 0, -1.0f);
	entry.myJoinedTeamFlag = true;
	entry.myRoleChosenFlag = false;
	if (myWaitingForMatchStartFlag && mySettings->myMatchModeFlag && !entry.myMatchReadyFlag)
		entry.myMatchReadyPermittedFlag = false;
	myPlayers.SpectatorJoinedTeam(slot, team);
	// Statistics are archived when a player gives up its place. One who only changes what it
	// watches has none to close.
	if (!wasSpectatorFlag && myStats.GetStatsForPlayer(s32(slot)))
		myStats.ArchivePlayerStats(s32(slot));
	if (!wasSpectatorFlag && mySettings->myHandicapFlag)
		PrivHandicapAfterLeaving(slot, formerSide);

	// The spectator learns where the players it may watch drop.
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS && mode > 0; ++i)
	{
		// Mode 1 shows the drop positions of its own team and mode 2 those of both. In mode 0 the
		// loop does not run, so a forced spectator learns none.
		const PLCO_PlayerInfo* other = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !other || other->mySpectatorFlag || (mode == 1 && other->myTeam != team))
			continue;
		const f32* position = myPlayers.GetSlot(i)->GetSpawner().GetSpawnPosition();
		(void)aPlayer->SpawnerSetPosition(position[0], position[1], position[2], static_cast<u8>(i));
	}
	return true;
}

// ---------------------------------------------------------------------------
// Preset teams

void PLG_Game::PrivEnforcePresetTeams()
{
	// Organised match-mode matches place every player by its online
	// profile; other matches by a table that has entries, or whose host
	// made an empty one count.
	const bool organisedFlag = mySettings->myIsClanMatchFlag || mySettings->myIsTournamentMatchFlag;
	// Organised matches need match mode and may lack the table. Others need a table, and one with
	// no presets counts only if the preset flag is set.
	if (organisedFlag ? !mySettings->myMatchModeFlag
					  : !myPresetTeams || (myPresetTeams->GetNumPresets() == 0 && !mySettings->myPresetTeamFlag))
		return;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		PLG_Player* slot = myPlayers.GetSlot(i);
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		// A player is placed once, after it has loaded and while it has
		// neither joined a team nor chosen to spectate.
		if (!PrivIsActiveSlot(i) || !slot->myActiveFlag || !record || !record->mySpectatorFlag || slot->myJoinedTeamFlag ||
			slot->myForcedFlag)
			continue;
		if (organisedFlag)
			PrivEnforceOrganisedTeam(i);
		else
			PrivEnforceSlotTeam(i);
	}
}

void PLG_Game::PrivEnforceOrganisedTeam(u32 aSlot)
{
	PLG_Player& slot = *myPlayers.GetSlot(aSlot);
	PLCO_IPlayer* player = slot.myPlayer;
	const PLCO_PlayerInfo& record = *myPlayers.GetRecord(aSlot);
	// The mark is set before anything can fail, so a player gets a single attempt and the caller's
	// loop does not take it up again.
	slot.myForcedFlag = true;
	// Without a table the team stays -1, and ValidatePresetTeam decides what that means for the
	// player.
	const s32 team = myPresetTeams ? myPresetTeams->GetTeamForPlayer(*player) : -1;
	if (!ValidatePresetTeam(*player, team))
	{
		myPlayers.RemovePlayer(aSlot, "Illegal preset team.", true);
		return;
	}
	// The record keeps no clan id of its own; its clan's content entry
	// carries the clan's id.
	QC_LOG("PRESET TEAMS - FORCING PLAYER ID %u, VORNHOLD ID/CLAN %u/%u, TO TEAM %u", aSlot, u32(record.myProfileId),
		record.myClanContent.myId, u32(team));
	(void)PlayerJoinTeam(player, team, true, false);
	// A negative holder means that nobody on the side has the free role. Otherwise the new player
	// is told who has it, as the announcement went out before it joined.
	const s32 holder = GetFreeRoleHolder(PrivSideOfTeam(team));
	if (mySettings->myESLFreeRoleFlag && holder >= 0)
		(void)player->PlayerSetESLFreeRole(static_cast<u8>(holder), true);
}

void PLG_Game::PrivEnforceSlotTeam(u32 aSlot)
{
	PLG_Player& slot = *myPlayers.GetSlot(aSlot);
	PLCO_IPlayer* player = slot.myPlayer;
	slot.myForcedFlag = true;
	// The table is used without a test for null, because PrivEnforcePresetTeams comes here only
	// when there is one.
	s32 team = myPresetTeams->GetTeam(aSlot);
	// With the handicap a player the table leaves out is placed where it
	// balances the teams.
	const bool chosenFlag = team == -1 && mySettings->myHandicapFlag;
	if (chosenFlag)
		team = ChooseTeam(*player, false);
	// With no team from the table or the handicap the player stays a spectator. It is told so with
	// 1, where a placed player gets 0 at the end.
	if (team < 0)
	{
		(void)player->OnInitialPhaseEnd(1);
		return;
	}
	if (!ValidatePresetTeam(*player, team))
	{
		myPlayers.RemovePlayer(aSlot, "Illegal preset team.", true);
		return;
	}
	(void)PlayerJoinTeam(player, team, true, chosenFlag);
	// The role is cleared after the join, so the player has to choose one for the team it was
	// given.
	if (PLCO_PlayerInfo* record = myPlayers.GetRecord(aSlot))
		record->myRoleId = 0;
	QC_LOG("Stay on team forcing player to join team (%d)", team);
	// An entry that was used is cleared, so it no longer reserves a place for this slot. A player
	// placed by the handicap had none.
	if (!chosenFlag)
		myPresetTeams->ClearEntry(aSlot);
	// The join has read the penalty by now. Clearing it any earlier would let the player in
	// without it.
	if (myPlayerPenalties)
		myPlayerPenalties->Clear(aSlot);
	(void)player->OnInitialPhaseEnd(0);
}

// ---------------------------------------------------------------------------
// The handicap

void PLG_Game::SetPlayerPenalties(PLG_APPenaltyTable* somePenalties)
{
	// The pointer is kept and not freed here, so the table must outlive its use; null ends the use
	// of penalties. The table's flags only switch the balance mark on and never take it away.
	myPlayerPenalties = somePenalties;
	if (!myPlayerPenalties || !mySettings->myHandicapFlag)
		return;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		if (myPlayers.IsPresent(i) && myPlayerPenalties->GetFlag(i))
			myPlayers.GetSlot(i)->myRankBalanceFlag = true;
	}
}

// Collects the players that weigh in the balance and returns their number. The array needs room
// for NUM_SLOTS pointers. Passing NUM_SLOTS as the slot to skip leaves nobody out.
u32 PLG_Game::PrivPlacedRecords(const PLCO_PlayerInfo* someRecords[], u32 aSkipSlot) const
{
	u32 count = 0;
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (i == aSkipSlot || !myPlayers.IsPresent(i) || !record)
			continue;
		// A spectator whose place is reserved by the preset table counts as well. The balance then
		// already allows for players who have yet to be placed.
		const bool presetFlag = myPresetTeams && PrivSideOfTeam(myPresetTeams->GetTeam(i)) < 2;
		if (!record->mySpectatorFlag || presetFlag)
			someRecords[count++] = record;
	}
	return count;
}

void PLG_Game::PrivTeamPenalties(s32 somePenalties[2]) const
{
	const PLCO_PlayerInfo* placed[PLG_PlayerContainer::NUM_SLOTS];
	const u32 count = PrivPlacedRecords(placed, PLG_PlayerContainer::NUM_SLOTS);
	const PLCO_RankBalance& balance = myMissionInfo->GetRankBalance();
	const PLCO_RankBalance::TeamRanks sums = balance.SumTeamRanks(placed, count, PLCO_TeamPair());
	const f32 difference = std::fabs(sums.myFirstSum - sums.mySecondSum);
	somePenalties[0] = 0;
	somePenalties[1] = 0;
	if (sums.myFirstSum == sums.mySecondSum)
		return;
	// Only the stronger side pays. Sums of 40 and 25 give side 0 the penalty for a difference of
	// 15, measured against its own maximum, and side 1 gets 0. Equal sums have returned before
	// this with both at 0.
	const s32 stronger = sums.myFirstSum > sums.mySecondSum ? 0 : 1;
	somePenalties[stronger] = balance.GetRankPenalty(difference, mySettings->GetTeamMaxAP(stronger));
}

void PLG_Game::PrivApplyHandicap(u32 aSlot, bool aForcedFlag)
{
	PLG_Player& entry = *myPlayers.GetSlot(aSlot);
	PLCO_IPlayer& player = *entry.myPlayer;
	const s32 side = PrivSideOfTeam(myPlayers.GetRecord(aSlot)->myTeam);
	// The side indexes two-element arrays below, and 1 - side names the opponent, so both hold
	// only for 0 and 1.
	if (side > 1)
		return;
	s32 penalties[2];
	PrivTeamPenalties(penalties);
	if (aForcedFlag)
	{
		// A player the match put on its team pays nothing for it.
		if (player.GetAPPenalty() > 0)
			(void)player.SetAPPenalty(0, true);
		entry.myRankBalanceFlag = false;
	}
	else
	{
		// The joining player takes the present penalty of its side, whether that is higher or
		// lower than its own. Team mates already seated are not charged for the newcomer.
		if (penalties[side] != player.GetAPPenalty())
			(void)player.SetAPPenalty(penalties[side], true);
		entry.myRankBalanceFlag = true;
	}
	// The join may have narrowed the gap, so the other side is offered its new penalty.
	PrivOfferPenalty(1 - side, penalties[1 - side]);
}

void PLG_Game::PrivOfferPenalty(s32 aSide, s32 aPenalty)
{
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		const PLCO_PlayerInfo* record = myPlayers.GetRecord(i);
		if (!myPlayers.IsPresent(i) || !record)
			continue;
		if (!record->mySpectatorFlag)
		{
			PLCO_IPlayer& player = *myPlayers.GetSlot(i)->myPlayer;
			// An offer can lower a penalty but not raise one. With 300 on offer, a player who pays
			// 500 goes down to 300 and one who pays 200 stays there.
			if (PrivSideOfTeam(record->myTeam) == aSide && aPenalty < player.GetAPPenalty())
				(void)player.SetAPPenalty(aPenalty, true);
		}
		else if (myPresetTeams && myPlayerPenalties && PrivSideOfTeam(myPresetTeams->GetTeam(i)) == aSide)
		{
			// A spectator with a reserved place has not been charged yet, so its entry in the
			// table is changed and not the player.
			myPlayerPenalties->Lower(i, aPenalty);
		}
	}
}

void PLG_Game::PrivHandicapAfterLeaving(u32 aSlot, s32 aFormerSide)
{
	// The entry is cleared before the sums are taken. Otherwise PrivPlacedRecords would still
	// count the leaving player by its reserved place, and the former side would look too strong.
	if (myPresetTeams)
		myPresetTeams->ClearEntry(aSlot);
	if (myPlayerPenalties)
		myPlayerPenalties->Clear(aSlot);
	if (aFormerSide < 2)
	{
		s32 penalties[2];
		PrivTeamPenalties(penalties);
		PrivOfferPenalty(aFormerSide, penalties[aFormerSide]);
	}
	PLCO_IPlayer& player = *myPlayers.GetSlot(aSlot)->myPlayer;
	// A spectator owes nothing, so a penalty left from its time on the team is lifted.
	if (player.GetAPPenalty() != 0)
		(void)player.SetAPPenalty(0, true);
}

// ---------------------------------------------------------------------------
// Roles

bool PLG_Game::PlayerSetRole(PLCO_IPlayer* aPlayer, u32 aRoleId, s32 aValue)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "PlayerSetRole");
	PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
		return true;
	if (myPlayers.IsLeavePending(slot))
		return PrivIgnore("PlayerSetRole", "a player who is leaving ignored", false);
	PLG_Player& entry = *myPlayers.GetSlot(slot);
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRole(aRoleId) : nullptr;
	if (!role)
	{
		QC_ERROR("Failed to validate player role %u for player %u", aRoleId, slot);
		return false;
	}
	if (!mySinglePlayerFlag)
	{
		// A negative number means there is no cap, and FPM mode does not apply one.
		if (!mySettings->myFPMModeFlag && myNumAllowedPlayersPerRole >= 0)
		{
			u32 holders = 0;
			for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
			{
				const PLCO_PlayerInfo* other = myPlayers.GetRecord(i);
				// The player is left out of the count, so choosing its present role again is not
				// blocked by itself. With a cap of 2, two team mates in the role refuse a third
				// player.
				if (i != slot && myPlayers.IsConnected(i) && other && !other->mySpectatorFlag && other->myTeam == record->myTeam &&
					other->myRoleId == aRoleId)
					++holders;
			}
			if (s32(holders) >= myNumAllowedPlayersPerRole)
			{
				QC_LOG("Trying to select role which is capped, Role id: %u, number of players with role: %u, max allowed players with role: %u",
					aRoleId, holders, u32(myNumAllowedPlayersPerRole));
				return true;
			}
		}
		if (role->mySinglePlayerFlag)
		{
			QC_LOG("Player %u joining multiplayer match with SP role!", slot);
			return false;
		}
		if (role->myFPMFlag && !mySettings->myFPMModeFlag)
		{
			QC_LOG("Player %u joining non-FPM multiplayer match with FPM role!", slot);
			return false;
		}
		if (!role->myFPMFlag && mySettings->myFPMModeFlag)
		{
			QC_LOG("Player %u joining FPM multiplayer match with non-FPM role!", slot);
			return false;
		}
		// A drop under way belongs to the former choice, so it is cancelled before the new role
		// takes effect.
		if (entry.GetSpawner().IsSpawning())
		{
			entry.GetSpawner().Cancel();
			const f32* position = entry.GetSpawner().GetSpawnPosition();
			myPlayers.SetDropImminent(record->myTeam, static_cast<u8>(slot), position[0], position[1], position[2], 0.0f, 0.0f, 0.0f, 0,
				nullptr, 0.0f);
		}
	}
	else if (record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN && !role->mySinglePlayerFlag)
	{
		QC_LOG("Player %u joining singleplayer match with non-SP role!", slot);
		return false;
	}

	entry.myRoleChosenFlag = true;
	// The comparison must come before the record gets the new role. Choosing the same role again
	// then leaves the units in place.
	const bool changedFlag = record->myRoleId != aRoleId;
	if (myWaitingForMatchStartFlag)
	{
		// A choice made while match mode waits gives the permission to report ready that
		// PlayerJoinTeam withheld, and asks the player for it. Once a start time is set there is
		// nothing left to ask.
		if (mySettings->myMatchModeFlag && !mySettings->myMatchReadyToStartFlag && myMatchStartTime == 0.0f &&
			!entry.myMatchStartSentFlag && !entry.myMatchReadyFlag)
		{
			entry.myMatchReadyPermittedFlag = true;
			(void)aPlayer->SendMatchReadyCheck();
		}
	}
	else
	{
		(void)aPlayer->SpawnerAvailable(entry.GetSpawner().IsAvailable());
		if (changedFlag)
			PrivRemovePlayerUnits(slot);
	}
	if (TVNO_StatsManager::Stats* stats = myStats.GetStatsForPlayer(s32(slot));
		stats && (changedFlag || stats->GetRoleHistoryCount() == 0))
		stats->AddRoleHistory(myElapsedTime, roles->GetRoleForPlayer(aRoleId));
	record->myRoleId = aRoleId;
	myPlayers.SetRole(aPlayer, s32(aRoleId));
	// A nonzero value asks for the time the game mode has been running, just as the forced flag
	// does in PlayerJoinTeam.
	const f32 offset = aValue != 0 && myGameMode ? QI_Time::ourCurrentTime - myGameMode->myGameTimeStart : 0.0f;
	entry.GetSupport().RebuildForRole(offset);
	// Starts a player whose join came before the match was ready. The started flag keeps one whom
	// PlayerJoinTeam has started from being asked for starting units again.
	if (PrivIsGameModeRunning() && myMatchModeStartedFlag && !entry.myStartedFlag && !mySpawnersDisabledFlag)
		(void)PrivStartPlayer(slot);
	return true;
}

bool PLG_Game::PlayerSetESLFreeRole(PLCO_IPlayer* aPlayer, bool aFreeRoleFlag)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivSenderSlot(aPlayer);
	const PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	// A spectator counts as having no side, even if its record names the team it watches.
	const s32 side = record && !record->mySpectatorFlag ? PrivSideOfTeam(record->myTeam) : 2;
	if (side > 1)
	{
		QC_ERROR("Player %d set ESL Free Role without being on a team?!", s32(aPlayer ? aPlayer->GetPlayerIndex() : 255));
		// An unknown sender is ignored with true, while a known one without a side gives false.
		return record == nullptr;
	}
	// Each side has one holder, kept as a slot or as -1 for nobody. The reference lets the lines
	// below change the stored value directly.
	s32& holder = myFreeRoleHolders[side];
	if (aFreeRoleFlag)
	{
		if (holder >= 0)
		{
			QC_ERROR("Player %d trying to set ESL Free Role, is already set to player %d, probably a sync error.", s32(slot), holder);
			return true;
		}
		holder = s32(slot);
	}
	else
	{
		// Only the holder can give the role back, so a late or mistaken message from a team mate
		// does not free it.
		if (holder != s32(slot))
		{
			QC_ERROR("Player %d trying to unset ESL Free Role, but didn't have it, probably a sync error.", s32(slot));
			return true;
		}
		holder = -1;
	}
	myPlayers.PlayerSetESLFreeRole(aPlayer, aFreeRoleFlag);
	return true;
}

// ---------------------------------------------------------------------------
// Starting units

bool PLG_Game::DeployStartingUnits(PLCO_IPlayer* aPlayer, u32 aCount, const u32* someUnitTypeIds)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "DeployStartingUnits");
	PLG_Player* entry = myPlayers.GetSlot(slot);
	if (!entry)
		return true;
	if (myPlayers.IsLeavePending(slot))
		return PrivIgnore("DeployStartingUnits", "a player who is leaving ignored", false);
	myPlayers.CountCommand(aPlayer, locDeployCommandKind);
	if (aPlayer->IsSpectator())
	{
		myPlayers.RemovePlayer(slot, "ERROR! - recieved command from spectator. Removing Player", true);
		return true;
	}
	// The starting units come once, and only to a player who was asked.
	if (!entry->myStartingUnitsRequestedFlag || entry->myStartingUnitsDeployedFlag)
	{
		QC_LOG("PLG_Game::DeployStartingUnits(): illegal client request (player %u)", slot);
		return true;
	}
	// Set before any unit is placed, so the request is used up even if every type turns out to be
	// unknown or too expensive.
	entry->myStartingUnitsDeployedFlag = true;
	const PLCO_PlayerInfo* record = aPlayer->GetPlayerInfo();
	const s32 side = record && record->myTeam == s32(PLG_PlayerContainer::TEAM_2) ? 1 : 0;
	const QC_Vector3f start = myMissionInfo->GetDropZonePosition(side, myPlayers.GetPlayerTable(), s32(slot));
	const PLCO_Map* map = PLCO_Map::GetInstance();
	f32 middleX = 0.0f;
	f32 middleZ = 0.0f;
	if (map)
	{
		const s32* area = map->GetPlayableArea();
		middleX = f32(area[0] + area[2]) * 1.5f;
		middleZ = f32(area[1] + area[3]) * 1.5f;
	}
	// The arguments are x first and z second, so a heading of 0 looks along positive z and the
	// units face the point worked out above. Without a map that point is the origin.
	const f32 heading = std::atan2(middleX - start.x, middleZ - start.z);
	// The row runs across the facing.
	const f32 rowX = std::cos(heading);
	// The facing is (sin, cos), so (cos, -sin) stands at a right angle to it. With a heading of 0
	// the row runs along x.
	const f32 rowZ = -std::sin(heading);
	f32 offset = 0.0f;
	u32 placed = 0;
	for (u32 i = 0; i < aCount && someUnitTypeIds; ++i)
	{
		PLCO_UnitType* type = myUnitTypes ? myUnitTypes->GetUnitTypeById(someUnitTypeIds[i]) : nullptr;
		if (!type)
		{
			QC_LOG("PLG_Game::DeployStartingUnits(): unknown unit type %u skipped", someUnitTypeIds[i]);
			continue;
		}
		s32 cost = type->GetCostForRole(record ? record->myRoleId : 0);
		// A unit that costs too much is skipped and later ones are still tried. With 1000 points
		// and costs of 600, 500 and 400, the first and the third are placed.
		if (aPlayer->GetCurrentAP() < cost)
			continue;
		if (cost < 0)
			cost = s32(f32(cost) * myMissionInfo->GetUpkeepFactor(myUnits.GetMaintenanceOfPlayer(aPlayer)));
		(void)aPlayer->ChangeAP(-cost);
		++placed;
		// The row grows from the middle to both sides in turn. With a radius of 4 the step is 9,
		// which puts the units at 0, -9, +9, -18 and +18. Skipped types leave no gap, because only
		// placed units are counted.
		const f32 sign = (placed % 2 == 1) ? 1.0f : -1.0f;
		PLG_Unit::CreateArgs args;
		args.myType = type;
		args.myOwner = entry;
		const f32 x = start.x + sign * offset * rowX;
		const f32 z = start.z + sign * offset * rowZ;
		// The offset grows after an odd unit, so the next two units share one distance on opposite
		// sides.
		if (placed % 2 == 1)
			offset += type->GetRadius() * 2.0f + 1.0f;
		// The height is asked for each unit's own place, as the ground may differ along the row.
		// Without a map the units share the height of the drop zone.
		args.myPosition.Set(x, map ? map->GetGroundY(x, z, false, true) : start.y, z);
		args.myHeading = heading;
		args.mySpawnSource = locSpawnSourceBought;
		if (!myUnits.CreateUnit(args))
			QC_ERROR("Failed to create starting unit at xyz(%.2f, %.2f, %.2f)", double(x), double(args.myPosition.y), double(z));
	}
	return true;
}

// ---------------------------------------------------------------------------
// LAN names

bool PLG_Game::SetPlayerLANName(PLCO_IPlayer* aPlayer, const char16_t* aName)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivSenderSlot(aPlayer);
	PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
	{
		QC_LOG("PLG_Game::SetPlayerLANName(): a player not in the match ignored");
		return true;
	}
	if (mySinglePlayerFlag)
	{
		// The removal logs the refusal, once.
		myPlayers.RemovePlayer(slot, "ERROR! - SetPlayerLANName() called in Vornhold or single-player game. Removing Player", true);
		return false;
	}
	// Control characters (below 32 and 127 to 159) never reach a name.
	char16_t name[PLCO_PlayerInfo::ourMaxNameLength + 1] = {};
	u32 length = 0;
	// The limit counts the characters kept, not those read, so removed ones take no room. The
	// array has one more element and starts as zeros, which keeps the name terminated. A null name
	// becomes an empty one.
	for (u32 i = 0; aName && aName[i] != 0 && length < PLCO_PlayerInfo::ourMaxNameLength; ++i)
	{
		const char16_t c = aName[i];
		if (c >= 32 && !(c >= 127 && c < 160))
			name[length++] = c;
	}
	record->SetName(name);
	const u8 index = static_cast<u8>(slot);
	for (u32 i = 0; i < PLG_PlayerContainer::NUM_SLOTS; ++i)
	{
		// The name is sent from the record, so receivers see what was really stored. The sender is
		// among them, and a receiver that cannot be reached is removed.
		if (PLCO_IPlayer* receiver = myPlayers.GetConnectedPlayer(i); receiver && !receiver->SetPlayerLANName(index, record->myName))
			myPlayers.RemovePlayer(i, "SetPlayerLANName() failed", false);
	}
	return true;
}
