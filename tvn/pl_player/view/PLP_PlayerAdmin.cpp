// PLP_Player: the administrator's console commands. While the host reports
// the local player as server administrator (SetServerAdmin), the console
// holds fourteen commands that ask the game for votes of the
// administrator-only types; the host accepts them from administrators only.
#include "PLP_Player.h"

#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamDefinitions.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QR_Console.h"
#include "TVNP_Root.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
	// The vote types of the administrator's commands.
	enum : s32
	{
		VOTE_NO_SPECTATING = 0,
		VOTE_ALLOW_SPECTATING = 1,
		VOTE_LOCK_FREE_SPECTATING = 2,
		VOTE_ALLOW_FREE_SPECTATING = 3,
		VOTE_LOCK_TEAM_SPECTATING = 4,
		VOTE_UNLOCK_TEAM_SPECTATING = 5,
		VOTE_SET_MATCH_MODE = 6,
		VOTE_EXIT_MATCH_MODE = 7,
		VOTE_LOCK_TEAMS = 8,
		VOTE_UNLOCK_TEAMS = 9,
		VOTE_KICK_BAN = 10,
		VOTE_PAUSE = 11,
		VOTE_RESUME = 12,
	};

	void locPrint(const char* aText)
	{
		if (QR_Console* console = QR_Console::ourConsole)
			console->Print("%s", aText);
	}

	// The vote check of the client vote handler, then the request; false
	// (the console reports the command failed) when either refuses.
	bool locVote(s32 aVoteType, u32 aTarget, s32 aSecond, const char* aText)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		if (!view || !view->CanStartVote())
			return false;
		PLCO_IGame* game = view->GetGame();
		return game && game->MakeVote(view, aVoteType, aTarget, aSecond, 0.0f, aText);
	}

	bool locDisallowSpec(char*) { return locVote(VOTE_NO_SPECTATING, 0, 0, ""); }
	bool locAllowSpec(char*) { return locVote(VOTE_ALLOW_SPECTATING, 0, 0, ""); }
	bool locDisallowFreeSpec(char*) { return locVote(VOTE_LOCK_FREE_SPECTATING, 0, 0, ""); }
	bool locAllowFreeSpec(char*) { return locVote(VOTE_ALLOW_FREE_SPECTATING, 0, 0, ""); }
	bool locSetMatchMode(char*) { return locVote(VOTE_SET_MATCH_MODE, 0, 0, ""); }
	bool locExitMatchMode(char*) { return locVote(VOTE_EXIT_MATCH_MODE, 0, 0, ""); }
	bool locLockTeams(char*) { return locVote(VOTE_LOCK_TEAMS, 0, 0, ""); }
	bool locUnlockTeams(char*) { return locVote(VOTE_UNLOCK_TEAMS, 0, 0, ""); }
	bool locPauseGame(char*) { return locVote(VOTE_PAUSE, 0, 0, ""); }
	bool locResumeGame(char*) { return locVote(VOTE_RESUME, 0, 0, ""); }

	// A team number 1 or 2; anything else prints the usage with the two
	// teams' names and fails without a vote.
	bool locTeamSpec(const char* anArguments, const char* aCommand, s32 aVoteType)
	{
		const s32 team = std::atoi(anArguments);
		if (team == 1 || team == 2)
			return locVote(aVoteType, u32(team), 0, "");
		QC_Str<char> first;
		QC_Str<char> second;
		if (PLP_Player* view = PLP_Player::GetCurrent())
		{
			QC_WideToUtf8(first, view->GetTeamName(1));
			QC_WideToUtf8(second, view->GetTeamName(2));
		}
		char usage[256];
		std::snprintf(usage, sizeof(usage), "Usage: %s teamNum. teamNum: 1 (%s) or 2 (%s)", aCommand,
			first.GetText() ? first.GetText() : "", second.GetText() ? second.GetText() : "");
		locPrint(usage);
		return false;
	}
	bool locDisallowTeamSpec(char* anArguments)
	{
		return locTeamSpec(anArguments, "AdminDisallowTeamSpec", VOTE_LOCK_TEAM_SPECTATING);
	}
	bool locAllowTeamSpec(char* anArguments)
	{
		return locTeamSpec(anArguments, "AdminAllowTeamSpec", VOTE_UNLOCK_TEAM_SPECTATING);
	}

	bool locKickBanPlayer(char* anArguments)
	{
		PLP_Player* view = PLP_Player::GetCurrent();
		u32 player = 0;
		s32 banTime = 0;
		const s32 read = std::sscanf(anArguments, "%u %i", &player, &banTime);
		const PLCO_PlayerInfo* record = view && player >= 1 && player <= 16 ? view->GetPlayerTable().GetPlayer(player - 1) : nullptr;
		if (read >= 1 && record && record->myReadyFlag)
		{
			// The reason: after as many fields as numbers were read, from the
			// next character that is not a space.
			const char* reason = anArguments;
			for (s32 fields = 0; fields < read && *reason;)
			{
				while (*reason == ' ')
					++reason;
				while (*reason && *reason != ' ')
					++reason;
				++fields;
			}
			while (*reason == ' ')
				++reason;
			const std::string text = reason;
			return locVote(VOTE_KICK_BAN, player - 1, banTime, text.c_str());
		}
		std::string usage = "Usage: AdminKickBanPlayer playerId banTime[optional] reason[optional].\n"
							"playerId: 1-16, pick from list below\n"
							"time: -1: perm ban, 0: kick only, >0: ban time in minutes\n"
							"--------------------------------\n";
		for (u32 slot = 0; view && slot < 16; ++slot)
		{
			const PLCO_PlayerInfo* present = view->GetPlayerTable().GetPlayer(slot);
			if (!present || !present->myReadyFlag)
				continue;
			QC_Str<char> name;
			QC_WideToUtf8(name, present->myName);
			usage += std::to_string(slot + 1) + ". " + (name.GetText() ? name.GetText() : "") + "\n";
		}
		locPrint(usage.c_str());
		return false;
	}

	bool locWhatIsThis(char*)
	{
		locPrint("A last hurrah from Keldrath.\nSee you guys around, it's been a blast!");
		return true;
	}

	struct AdminCommand
	{
		const char* myName;
		bool (*myHandler)(char*);
	};
	// In the order they are registered.
	const AdminCommand locAdminCommands[] = {
		{ "AdminDisallowSpec", &locDisallowSpec },
		{ "AdminAllowSpec", &locAllowSpec },
		{ "AdminDisallowFreeSpec", &locDisallowFreeSpec },
		{ "AdminAllowFreeSpec", &locAllowFreeSpec },
		{ "AdminDisallowTeamSpec", &locDisallowTeamSpec },
		{ "AdminAllowTeamSpec", &locAllowTeamSpec },
		{ "AdminSetMatchMode", &locSetMatchMode },
		{ "AdminExitMatchMode", &locExitMatchMode },
		{ "AdminLockTeams", &locLockTeams },
		{ "AdminUnlockTeams", &locUnlockTeams },
		{ "AdminKickBanPlayer", &locKickBanPlayer },
		{ "AdminWhatIsThis", &locWhatIsThis },
		{ "AdminPauseGame", &locPauseGame },
		{ "AdminResumeGame", &locResumeGame },
	};
}

const char16_t* PLP_Player::GetTeamName(s32 aTeamNumber)
{
	const PLCO_TeamDefinitions* teams = TVNP_Root::GetTeamDefinitions();
	const PLCO_TeamDefinitions::Team* team = teams ? teams->GetTeam(aTeamNumber == 1 ? teams->GetTeam1Id() : teams->GetTeam2Id()) : nullptr;
	return team && team->myTeamName ? team->myTeamName : u"";
}

bool PLP_Player::PrivSetServerAdmin(u8 aSlot, bool anAdminFlag)
{
	// The slot comes from the host: a record's slot or the observer's.
	PLCO_PlayerInfo* record = GetPlayerTable().GetPlayer(aSlot);
	if (!record)
		return true;
	record->myAdminFlag = anAdminFlag ? 1 : 0;
	if (aSlot != GetPlayerIndex())
		return true;
	QR_Console* console = QR_Console::ourConsole;
	if (!console)
		return true;
	for (const AdminCommand& command : locAdminCommands)
	{
		console->Remove(command.myName);
		if (anAdminFlag)
			console->AddCommand(command.myName, command.myHandler);
	}
	return true;
}
