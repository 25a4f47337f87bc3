// The profile context menu and the name colours of TVNVORN_ContactsScreenHandler.
#include "TVNVORN_ContactsScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_ContextMenu.h"
#include "QG_Event.h"
#include "QG_Manager.h"
#include "QT_Mutex.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_AbuseReportScreenHandler.h"
#include "TVNVORN_JoinSameServerScreenHandler.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_TvNChatScreenHandler.h"
#include "TVNVORN_PlayerText.h"

u32 TVNVORN_ContactsScreenHandler::ourColours[COLOUR_COUNT] = {};

namespace
{
	// The order must match the Colour values: ReadColours uses one index for both this table and
	// ourColours.
	const char* const locColourKeys[TVNVORN_ContactsScreenHandler::COLOUR_COUNT] = {
		"myProfileColors.currentUserColor",
		"myProfileColors.friendOnlineColor",
		"myProfileColors.friendOfflineColor",
		"myProfileColors.clanmateOnlineColor",
		"myProfileColors.clanmateOfflineColor",
		"myProfileColors.acquaintanceOnlineColor",
		"myProfileColors.acquaintanceOfflineColor",
		"myProfileColors.anyoneOnlineColor",
		"myProfileColors.anyoneOfflineColor",
		"myProfileColors.clanSmurfOnline",
		"myProfileColors.clanSmurfOffline",
	};

	bool locIsLeaderOrOfficer(u8 aClanRank)
	{
		return aClanRank == QVH_Profile::CLAN_RANK_LEADER || aClanRank == QVH_Profile::CLAN_RANK_OFFICER;
	}

	u32 locSelf(const QVH_Messaging* aMessaging)
	{
		const QVH_Profile* own = aMessaging ? aMessaging->GetOwnProfile() : nullptr;
		return own ? own->myProfileId : 0;
	}

	// One set of links serves the contacts windows of both kinds. A link that is not set reads as
	// "no" in the two helpers below, so the menu then behaves as if there were no lobby and no
	// clan match.
	TVNVORN_ContactsScreenHandler::ClanMatchLinks locClanMatch;

	bool locIsLobbyShown() { return locClanMatch.myLobbyShown && locClanMatch.myLobbyShown(); }
	bool locIsPlayingClanTourMatch() { return locClanMatch.myPlayingClanMatch && locClanMatch.myPlayingClanMatch(); }
} // namespace

void TVNVORN_ContactsScreenHandler::SetClanMatchLinks(ClanMatchLinks aLinks)
{
	locClanMatch = std::move(aLinks);
}

void TVNVORN_ContactsScreenHandler::ReadColours(const Ice* aLook)
{
	for (u32 colour = 0; colour < COLOUR_COUNT; ++colour)
	{
		const Ice* node = Ice::GetMember(aLook, locColourKeys[colour], Ice::FAIL_SILENT);
		// Each channel is cut to eight bits so that a value out of range cannot spill into its
		// neighbour. Red 255, green 128 and blue 0 pack to 0xFF8000.
		const u32 red = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myR", node)) & 0xFF;
		const u32 green = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myG", node)) & 0xFF;
		const u32 blue = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myB", node)) & 0xFF;
		ourColours[colour] = red << 16 | green << 8 | blue;
	}
}

// The order of the tests sets the precedence: the player's own colour, then friend, clan mate,
// acquaintance and anyone. A clan mate who is also a friend therefore gets the friend colour.
u32 TVNVORN_ContactsScreenHandler::GetProfileRecordColor(const QVH_Profile& aProfile)
{
	const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return ourColours[COLOUR_ANYONE_OFFLINE];
	if (aProfile.myProfileId == locSelf(messaging))
		return ourColours[COLOUR_CURRENT_USER];
	// Every status but 0 counts as online, so a player on a server has the same colour as one in
	// the menus.
	const bool onlineFlag = aProfile.myOnlineStatus != 0;
	const u32 id = aProfile.myProfileId;
	if (messaging->IsFriend(id))
		return ourColours[onlineFlag ? COLOUR_FRIEND_ONLINE : COLOUR_FRIEND_OFFLINE];
	if (messaging->IsClanMember(id))
		return ourColours[onlineFlag ? COLOUR_CLANMATE_ONLINE : COLOUR_CLANMATE_OFFLINE];
	if (messaging->IsAcquaintance(id))
		return ourColours[onlineFlag ? COLOUR_ACQUAINTANCE_ONLINE : COLOUR_ACQUAINTANCE_OFFLINE];
	return ourColours[onlineFlag ? COLOUR_ANYONE_ONLINE : COLOUR_ANYONE_OFFLINE];
}

// Goes by the record messaging holds for the id. A profile it cannot give gets the colour of an
// offline stranger.
u32 TVNVORN_ContactsScreenHandler::GetProfileNameColor(u32 aProfileId)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	if (!messaging || !messaging->GetProfile(aProfileId, profile))
		return ourColours[COLOUR_ANYONE_OFFLINE];
	return GetProfileRecordColor(profile);
}

// The name is taken from aProfile, but the colour is looked up again by id, so the status inside
// aProfile has no influence on it.
std::u16string TVNVORN_ContactsScreenHandler::MakeColoredName(const QVH_Profile& aProfile)
{
	static const char16_t locDigits[] = u"0123456789ABCDEF";
	const u32 colour = GetProfileNameColor(aProfile.myProfileId);
	std::u16string text = u"<#";
	// The tag takes one hex digit a channel, the upper one: 0xFF8040 becomes "<#F84>" and the low
	// digits are lost.
	text.push_back(locDigits[(colour >> 20) & 0xF]);
	text.push_back(locDigits[(colour >> 12) & 0xF]);
	text.push_back(locDigits[(colour >> 4) & 0xF]);
	text += u">";
	text += TVNVORN_PlayerText::Plain(aProfile.myName.GetText());
	text += u"</>";
	return text;
}

bool TVNVORN_ContactsScreenHandler::CanInviteToGang(u32 aProfileId) const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	QVH_Profile profile;
	// A null own profile also covers missing messaging, so the calls after it in this condition
	// always have an object to work on.
	if (!own || !messaging->GetProfile(aProfileId, profile) || aProfileId == own->myProfileId)
		return false;
	// Status 1 means online but on no server, and both players must be in that state.
	// FillProfileContextMenu uses this same test to enable its entry.
	return profile.myOnlineStatus == 1 && own->myOnlineStatus == 1 && !messaging->IsGangMember(aProfileId)
		&& !locIsLobbyShown();
}

void TVNVORN_ContactsScreenHandler::PrivAddCommand(
	QG_ContextMenu& aMenu, const char* aKey, bool anEnabledFlag, u32 aCommand, u32 aValue, u32 anExtra)
{
	// The menu item carries only the position of its record in myCommands, so the third command
	// has the value 2. Disabled entries get a record too, which keeps the positions in step.
	// HandleContextMenuSelection turns the value back into the record.
	TVNVORN_ProfileCommandData command;
	command.myCommand = aCommand;
	command.myValue = aValue;
	command.myExtra = anExtra;
	myCommands.push_back(command);
	(void)aMenu.AddItem(PrivText(aKey), s32(myCommands.size() - 1), anEnabledFlag);
}

void TVNVORN_ContactsScreenHandler::FillProfileContextMenu(QG_ContextMenu& aMenu, u32 aProfileId, bool aSocialFlag)
{
	static QT_Mutex ourLock;
	QT_MutexLock lock(ourLock);
	// The records of the menu filled before are no longer reachable.
	myCommands.clear();
	// The old records are already gone at this point, so a profile that is not known leaves the
	// menu without any profile commands.
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	if (!messaging || !messaging->GetProfile(aProfileId, profile))
		return;
	// A copy, so that the tests below can read its fields even when there is no own profile; they
	// then see the default values.
	QVH_Profile own;
	if (messaging->GetOwnProfile())
		own = *messaging->GetOwnProfile();
	const u32 self = locSelf(messaging);
	const bool selfFlag = aProfileId == self;
	const bool clanMatchFlag = locIsPlayingClanTourMatch();

	PrivAddCommand(aMenu, "myContextMenuStrings.GotoProfile", true, PROFILECOMMAND_GOTO_PROFILE, aProfileId);
	PrivAddCommand(aMenu, "myContextMenuStrings.GotoClan", profile.myClanId != 0, PROFILECOMMAND_GOTO_CLAN, profile.myClanId);
	// Unlike most entries this one is left out, not greyed, when it does not apply. Both players
	// must be at status 1 and be leaders or officers of two different clans, with no lobby shown
	// and no clan match under way. The player's id travels as the extra value beside the clan id.
	if (aSocialFlag && own.myOnlineStatus == 1 && profile.myOnlineStatus == 1 && profile.myClanId != 0 && own.myClanId != 0
		&& profile.myClanId != own.myClanId && locIsLeaderOrOfficer(profile.myClanRank) && locIsLeaderOrOfficer(own.myClanRank)
		&& !locIsLobbyShown() && !clanMatchFlag)
		PrivAddCommand(aMenu, "myClanStrings.ChallengeClan", true, PROFILECOMMAND_CHALLENGE_CLAN, profile.myClanId, aProfileId);
	PrivAddCommand(aMenu, "myContextMenuStrings.InviteToGang", aSocialFlag && CanInviteToGang(aProfileId),
		PROFILECOMMAND_INVITE_TO_GANG, aProfileId);
	PrivAddCommand(aMenu, "myContextMenuStrings.SendIm", !selfFlag, PROFILECOMMAND_SEND_IM, aProfileId);
	if (messaging->IsFriend(aProfileId))
		PrivAddCommand(aMenu, "myContextMenuStrings.RemoveFriend", true, PROFILECOMMAND_REMOVE_FRIEND, aProfileId);
	else if (!selfFlag)
		PrivAddCommand(aMenu, "myContextMenuStrings.AddFriend", true, PROFILECOMMAND_ADD_FRIEND, aProfileId);
	PrivAddCommand(aMenu, "myContextMenuStrings.InviteToClan",
		!selfFlag && profile.myClanId == 0 && messaging->CanInviteToClan(aProfileId), PROFILECOMMAND_INVITE_TO_CLAN,
		aProfileId);
	// A status above 1 is itself the server's id and is passed on as such. With the other player
	// at 57 the entry is enabled unless the own status is 57 too, which means both are already on
	// that server.
	PrivAddCommand(aMenu, "myContextMenuStrings.JoinSameServer",
		!selfFlag && profile.myOnlineStatus > 1 && profile.myOnlineStatus != own.myOnlineStatus && !clanMatchFlag,
		PROFILECOMMAND_JOIN_SAME_SERVER, profile.myOnlineStatus);
	// Offered only from the in-game window, to a player who is online but not on the same server.
	PrivAddCommand(aMenu, "myContextMenuStrings.InviteToServer",
		!selfFlag && profile.myOnlineStatus != 0 && profile.myOnlineStatus != own.myOnlineStatus && myInGameFlag
			&& !clanMatchFlag,
		PROFILECOMMAND_INVITE_TO_SERVER, aProfileId);
	if (!selfFlag)
		PrivAddCommand(aMenu, "myContextMenuStrings.ReportAbuse", true, PROFILECOMMAND_REPORT_ABUSE, aProfileId,
			profile.myClanId);
	if (aProfileId != own.myProfileId)
	{
		const bool ignoredFlag = messaging->IsIgnored(aProfileId);
		PrivAddCommand(aMenu, ignoredFlag ? "myContextMenuStrings.UnIgnore" : "myContextMenuStrings.Ignore", true,
			ignoredFlag ? PROFILECOMMAND_UNIGNORE : PROFILECOMMAND_IGNORE, aProfileId);
	}
}

void TVNVORN_ContactsScreenHandler::HandleContextMenuSelection(QG_ContextMenu& aMenu, s32 anEntry)
{
	// Tells PrivClickedOutside that this frame's click was spent on the menu, which may reach
	// beyond the window, so the in-game window stays open.
	myMenuSelectionFlag = true;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const s32 index = aMenu.GetEntryValue(anEntry);
	const bool knownFlag = index >= 0 && size_t(index) < myCommands.size();
	// Copied, not referenced, because the records are cleared before the command is carried out.
	const TVNVORN_ProfileCommandData command = knownFlag ? myCommands[size_t(index)] : TVNVORN_ProfileCommandData();
	// Every record of the menu goes, chosen or not.
	myCommands.clear();
	// A value left in an entry would point into the records of the next menu filled.
	for (s32 entry = 0; entry < aMenu.myEntries.Count(); ++entry)
		aMenu.ClearEntryValue(entry);
	// Comes after the clearing, so the records go even when the entry is unknown or messaging is
	// missing.
	if (!messaging || !knownFlag)
		return;
	switch (command.myCommand)
	{
	case PROFILECOMMAND_SEND_IM:
		OpenConversation(command.myValue);
		break;
	case PROFILECOMMAND_INVITE_TO_CLAN:
		messaging->InviteToClan(command.myValue);
		break;
	case PROFILECOMMAND_JOIN_SAME_SERVER:
		// Hide sets this back to 0 each time the window is shown or hidden.
		myRememberedServerId = command.myValue;
		if (TVNVORN_JoinSameServerScreenHandler* join = TVNVORN_JoinSameServerScreenHandler::GetInstance())
			join->FindServer(command.myValue, 0);
		break;
	case PROFILECOMMAND_ADD_FRIEND:
		messaging->AddFriend(command.myValue);
		break;
	case PROFILECOMMAND_REMOVE_FRIEND:
		messaging->RemoveFriend(command.myValue);
		break;
	case PROFILECOMMAND_INVITE_TO_SERVER:
		messaging->InviteToServer(command.myValue);
		break;
	case PROFILECOMMAND_REPORT_ABUSE:
		if (TVNVORN_AbuseReportScreenHandler* report = TVNVORN_AbuseReportScreenHandler::GetInstance())
			report->Open(command.myValue);
		break;
	case PROFILECOMMAND_IGNORE:
	case PROFILECOMMAND_UNIGNORE:
		// One call serves both commands, with the flag telling them apart. The player changes
		// sections in the list, hence the rebuild.
		messaging->IgnoreProfile(command.myValue, command.myCommand == PROFILECOMMAND_IGNORE);
		myRebuildFlag = true;
		break;
	case PROFILECOMMAND_INVITE_TO_GANG:
		if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
			chat->InviteToGang(command.myValue);
		break;
	case PROFILECOMMAND_CHALLENGE_CLAN:
		// The challenge is an optional link, so without one the command is only logged.
		if (locClanMatch.myChallengeClan)
			locClanMatch.myChallengeClan(command.myValue, command.myExtra);
		else
			QC_LOG("Profile command %u for %u: no clan match challenge in this session", unsigned(command.myCommand),
				unsigned(command.myValue));
		break;
	case PROFILECOMMAND_GOTO_PROFILE:
		TVNVORN_LadderScreen::OpenProfile(command.myValue);
		break;
	case PROFILECOMMAND_GOTO_CLAN:
		TVNVORN_LadderScreen::OpenClan(command.myValue);
		break;
	default:
		break;
	}
}
