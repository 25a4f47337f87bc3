// The commands of the profile context menu every online screen that lists
// players offers (TVNVORN_ContactsScreenHandler::FillProfileContextMenu),
// and the record behind one entry of it.
//
// An entry's value is the index of its record in the contacts screen's
// command table (TVNVORN_ContactsScreenHandler), refilled at every menu:
//
//   field      type  meaning
//   myCommand  u32   TVNVORN_ProfileCommand
//   myValue    u32   profile id, clan id or server id, by command
//   myExtra    u32   ReportAbuse: the clan id; ChallengeClan: the profile id
#pragma once

#include "QC_Types.h"

enum TVNVORN_ProfileCommand : u32
{
	PROFILECOMMAND_SEND_IM = 1,
	PROFILECOMMAND_GOTO_PROFILE = 2,
	PROFILECOMMAND_GOTO_CLAN = 3,
	PROFILECOMMAND_INVITE_TO_CLAN = 4,
	PROFILECOMMAND_INVITE_TO_GANG = 5,
	// myValue: the server the player is on (his online status).
	PROFILECOMMAND_JOIN_SAME_SERVER = 6,
	PROFILECOMMAND_ADD_FRIEND = 7,
	PROFILECOMMAND_REMOVE_FRIEND = 8,
	PROFILECOMMAND_INVITE_TO_SERVER = 12,
	PROFILECOMMAND_REPORT_ABUSE = 14,
	PROFILECOMMAND_IGNORE = 15,
	PROFILECOMMAND_UNIGNORE = 16,
	// myValue: the clan; myExtra: the named member.
	PROFILECOMMAND_CHALLENGE_CLAN = 22,
};

struct TVNVORN_ProfileCommandData
{
	u32 myCommand = 0;
	u32 myValue = 0;
	u32 myExtra = 0;
};
