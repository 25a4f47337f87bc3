// The in-match commands around the players themselves: chat, map signals,
// gifts of tactical-aid points, pause, the administrator password and the
// notifications that reach the server script. Every command checks its
// sender first; a refused command changes nothing and logs one line (a chat
// line the flood control drops included).
//
// Who may do what:
// - pause: the host's own player (slot 0), a server administrator, or the
//   player of a single-player game;
// - script events by name (PlayerEvent): any player of the match, remote
//   players as well; the server script's handler decides what a name does;
// - the administrator password: compared exactly in constant time, never
//   logged, and no more tries are looked at from a slot after
//   myMaxAdminPasswordFailures wrong ones.
#include "PLCO_IPlayer.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLG_CloudContainer.h"
#include "PLG_Game.h"
#include "PLG_StatisticsReporter.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_Python.h"
#include "TVNO_GameSetup.h"

namespace
{
	// These kinds are passed to CountCommand for the two chat commands, while MapSignal hands its
	// own to PrivCommandSender. Each command needs its own number so that its count stays
	// separate.
	constexpr u32 locChatCommandKind = 1;
	constexpr u32 locPrivateChatCommandKind = 2;
	constexpr s32 locMapSignalCommandKind = 29;

	// The player actions' names, by action index.
	constexpr const char* locPlayerActions[] = { "AGENT_SELECTED", "AGENT_SELECTED_MULTIPLE", "REINFORCEMENTS_SCREEN_PRESSED",
		"UNIT_BOUGHT", "SPAWNER_DEPLOY", "UNITS_DEPLOYED", "MEGAMAP_PRESSED", "MEGAMAP_CLOSED", "SKIP_CUTSCENE",
		"TACTICAL_AID_SCREEN_PRESSED", "TACTICAL_AID_CHOOSEN", "TACTICAL_AID_EXECUTED", "OBJECTIVE_BROWSER_ACTIVATED",
		"OBJECTIVE_BROWSER_DEACTIVATED", "END_OF_CUTSCENE", "CLICKED_MINIMAP", "CLICKED_RESTARTLESSION", "CLICKED_SKIPLESSION",
		"CLICKED_NEXTLESSION", "CLICKED_FINISHLESSION", "ENTER_DROPZONE_MODE", "DROPZONE_PLACED", "CLICKED_SPECIAL_ABILITY",
		"USED_SPECIAL_ABILITY", "ORDER_OUTSIDE_RESTRICTION_MASK", "TA_OUTSIDE_RESTRICTED_AREA", "ISSUE_LOAD_ORDER", "CAMERA_MOVE",
		"CAMERA_ZOOM_IN", "CAMERA_ZOOM_OUT", "GROUP_SELECT", "SINGLE_SELECT", "COMPANY_CREATED", "UNITPANE_ACTIVATED",
		"UNITPANE_SELECTED", "UNIT_SELECTED", "ENTER_VEHICLE", "EXIT_VEHICLE", "ENTER_BUILDING", "EXIT_BUILDING",
		"DEFENSE_ACTIVATED", "VIEWED_OBJECTIVES", "REINF_ACTIVATED", "DZ_POSITION", "DZ_MOVE", "DZ_CANCEL", "DZ_SET",
		"TA_ACTIVATED", "USED_RESUPPLY", "ATTACK_GROUND", "NO_ACTION" };
	// The position in the table is the index a client sends, so a name added or removed in the
	// middle shifts the meaning of those after it. Index 3, for example, reaches the script as
	// "UNIT_BOUGHT".
	static_assert(sizeof(locPlayerActions) / sizeof(locPlayerActions[0]) == 51, "51 player actions");
}

// Gives the sender's slot, or NUM_SLOTS as the mark of a refusal, so callers test the result with
// >= before they use it as an index. The refusal has been logged by then and the caller just
// returns.
u32 PLG_Game::PrivChatSender(PLCO_IPlayer* aPlayer, u32 aKind, const char16_t* aText)
{
	const u32 slot = PrivSenderSlot(aPlayer);
	const PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
	{
		QC_LOG("PLG_Game: a chat line from a player not in the match ignored");
		return PLG_PlayerContainer::NUM_SLOTS;
	}
	// Counting comes before the checks of text and spectator, so a line refused by those still
	// counts against its sender.
	myPlayers.CountCommand(aPlayer, aKind);
	if (!aText)
	{
		QC_LOG("PLG_Game: a chat line without text ignored (player %u)", slot);
		return PLG_PlayerContainer::NUM_SLOTS;
	}
	// A set mySpectatorChatFlag silences spectators here rather than permitting them to talk. A
	// spectator who is an administrator may write in either case.
	if (record->mySpectatorFlag && mySettings->mySpectatorChatFlag && !record->myAdminFlag)
	{
		QC_LOG("PLG_Game: a spectator's chat line dropped (player %u)", slot);
		return PLG_PlayerContainer::NUM_SLOTS;
	}
	return slot;
}

bool PLG_Game::SendChat(PLCO_IPlayer* aPlayer, const char16_t* aText, bool aTeamOnlyFlag)
{
	const Scope enteredMatch(*this);
	if (PrivChatSender(aPlayer, locChatCommandKind, aText) >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PrivFillMatchView();
	myPlayers.PlayerReceiveChat(aPlayer, aText, aTeamOnlyFlag);
	return true;
}

// The line goes straight to one receiver, which may be on the other team, since no teams are
// compared. A receiver that is not connected ends the command before flood control is asked.
bool PLG_Game::SendChatPrivate(PLCO_IPlayer* aPlayer, const char16_t* aText, u8 aReceiverIndex)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivChatSender(aPlayer, locPrivateChatCommandKind, aText);
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	PLCO_IPlayer* receiver = myPlayers.GetConnectedPlayer(aReceiverIndex);
	if (!receiver)
		return PrivIgnoreMissing("receiving player", aReceiverIndex);
	PrivFillMatchView();
	// This path does not go through PlayerReceiveChat of the container, so it has to ask for flood
	// control itself.
	if (!myPlayers.PassesChatFloodControl(slot))
		return true;
	// A failed delivery is only logged; the receiver stays in the match.
	if (!receiver->PlayerReceiveChatPrivate(myPlayers.GetRecord(slot), aText))
		QC_ERROR("PLCO_IPlayer::PlayerReceiveChatPrivate() failed");
	return true;
}

bool PLG_Game::MapSignal(PLCO_IPlayer* aPlayer, f32 aX, f32 aY, f32 aZ)
{
	const Scope enteredMatch(*this);
	// The coordinates are tested before the sender, so a position that is not finite is refused
	// without the sender being looked at or, as a spectator, removed.
	if (!PrivAreFinite("MapSignal", { aX, aY, aZ }))
		return true;
	if (PrivCommandSender(aPlayer, locMapSignalCommandKind, "ERROR! - recieved command from spectator. Removing Player") <
		PLG_PlayerContainer::NUM_SLOTS)
		myPlayers.MapSignal(aPlayer, aX, aY, aZ);
	return true;
}

bool PLG_Game::GiveAllyTA(PLCO_IPlayer* aPlayer, u8 aReceiverIndex, u8 anAmount)
{
	const Scope enteredMatch(*this);
	const u32 giver = PrivSenderSlot(aPlayer);
	const PLCO_PlayerInfo* giverRecord = myPlayers.GetRecord(giver);
	// The receiver's index comes from the client, so its record is looked up only for a connected
	// player. Null then joins the other reasons for refusal below.
	const PLCO_PlayerInfo* receiverRecord = myPlayers.IsConnected(aReceiverIndex) ? myPlayers.GetRecord(aReceiverIndex) : nullptr;
	if (!giverRecord || !receiverRecord || giver == aReceiverIndex || giverRecord->mySpectatorFlag ||
		receiverRecord->mySpectatorFlag || receiverRecord->myTeam != giverRecord->myTeam)
	{
		QC_LOG("PLG_Game::GiveAllyTA(): illegal client request");
		return true;
	}
	PLG_Player& from = *myPlayers.GetSlot(giver);
	// A gift must be covered in full and is not cut down to what the player has. With 20 points a
	// gift of 20 passes and leaves 0, while a gift of 21 moves nothing.
	if (aPlayer->GetHonors() < f32(anAmount))
	{
		(void)myPlayers.ChangeHonors(from, 0.0f);
		return PrivIgnore("GiveAllyTA", "more points than the player has ignored");
	}
	(void)myPlayers.ChangeHonors(from, -f32(anAmount));
	(void)myPlayers.ChangeHonors(*myPlayers.GetSlot(aReceiverIndex), f32(anAmount));
	myPlayers.ShowPlayerGiveTANotification(giver, aReceiverIndex, anAmount);
	return true;
}

bool PLG_Game::SetPauseState(PLCO_IPlayer* aPlayer, bool aPauseFlag)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "SetPauseState");
	const PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
		return true;
	// In a single-player game the slot does not matter; elsewhere a slot other than 0 needs the
	// administrator flag.
	if (!mySinglePlayerFlag && slot != 0 && !record->myAdminFlag)
	{
		QC_LOG("PLG_Game::SetPauseState(): refused from player %u", slot);
		return true;
	}
	if (PrivIsGameModeOver())
		return PrivIgnore("SetPauseState", "the match is over");
	// The pause is held by the match, the clock and the players, and the three have to change
	// together. A repeated request for the same state is passed on again.
	myPausedFlag = aPauseFlag;
	if (QI_Time* clock = QI_Time::GetInstance())
		clock->myPausedFlag = aPauseFlag;
	myPlayers.SetPauseState(aPauseFlag);
	QC_LOG("Pause state is %s", aPauseFlag ? "TRUE" : "FALSE");
	if (mySinglePlayerFlag && slot == 0)
		PLG_StatisticsReporter::ReportPause(aPauseFlag);
	return true;
}

bool PLG_Game::AdminPassword(PLCO_IPlayer* aPlayer, const char16_t* aPassword)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "AdminPassword");
	PLCO_PlayerInfo* record = myPlayers.GetRecord(slot);
	if (!record)
		return true;
	PLG_Player& entry = *myPlayers.GetSlot(slot);
	// The limit is tested before the password, so after it is reached even the right one is
	// ignored. With a limit of 3, the fourth try is not compared once three were wrong. A correct
	// password does not reset the count.
	if (entry.myAdminPasswordFailures >= mySettings->myMaxAdminPasswordFailures)
	{
		QC_LOG("PLG_Game::AdminPassword(): too many wrong passwords from player %u, the try is ignored", slot);
		return true;
	}
	const bool adminFlag = PLCO_IGame::MatchesAdminPassword(aPassword, mySettings->myAdminPassword);
	if (!adminFlag)
		++entry.myAdminPasswordFailures;
	// The flag follows the latest try, so an administrator who sends a wrong password loses the
	// rights again.
	record->myAdminFlag = adminFlag ? 1 : 0;
	QC_LOG("PLG_Game::AdminPassword(): player %u is %s", slot, adminFlag ? "server admin" : "not server admin");
	myPlayers.SetServerAdmin(static_cast<u8>(slot), adminFlag);
	return true;
}

// The script's handler gets the name and the slot, plus the argument if there is one, so it must
// cope with two and with three values. False comes back only when the script call fails; a match
// without a script counts as success.
bool PLG_Game::PlayerEvent(PLCO_IPlayer* aPlayer, const char* anEventName, const char* anArgument)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivCheckedSenderSlot(aPlayer, "PlayerEvent");
	if (slot >= PLG_PlayerContainer::NUM_SLOTS)
		return true;
	if (!anEventName)
		return PrivIgnore("PlayerEvent", "an event without a name ignored");
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (!script)
		return true;
	// The script's player object stands for the sender by its slot.
	const s32 result = anArgument ? script->CallScriptedEventArgs("OnPlayerEvent", "sis", anEventName, s32(slot), anArgument)
		: script->CallScriptedEventArgs("OnPlayerEvent", "si", anEventName, s32(slot));
	return result != TVNG_Python::CALL_FAILED;
}

bool PLG_Game::PlayerAction(PLCO_IPlayer* aPlayer, u32 anActionIndex)
{
	const Scope enteredMatch(*this);
	const u32 slot = PrivSenderSlot(aPlayer);
	// The index is checked here because it picks an entry of locPlayerActions directly. The script
	// gets the slot first and the name second, the reverse of PlayerEvent.
	if (slot >= PLG_PlayerContainer::NUM_SLOTS || anActionIndex >= sizeof(locPlayerActions) / sizeof(locPlayerActions[0]))
	{
		QC_LOG("PLG_Game::PlayerAction(): illegal client request");
		return true;
	}
	if (TVNG_Python* script = TVNG_Python::ourInstance)
		(void)script->CallScriptedEventArgs("OnPlayerAction", "is", s32(slot), locPlayerActions[anActionIndex]);
	return true;
}

bool PLG_Game::MessageBoxClosed(PLCO_IPlayer* aPlayer, u32 aMessageBoxId)
{
	const Scope enteredMatch(*this);
	TVNG_Python* script = TVNG_Python::ourInstance;
	// The sender is checked before the script pointer, so a refusal is handled even in a match
	// without a script. The handler gets the box's id but not who closed it.
	if (PrivCheckedSenderSlot(aPlayer, "MessageBoxClosed") < PLG_PlayerContainer::NUM_SLOTS && script)
		(void)script->CallScriptedEventArgs("OnMessageBoxClosed", "i", s32(aMessageBoxId));
	return true;
}

bool PLG_Game::EventStringDone(PLCO_IPlayer* aPlayer, u32 anEventStringId)
{
	const Scope enteredMatch(*this);
	TVNG_Python* script = TVNG_Python::ourInstance;
	if (PrivCheckedSenderSlot(aPlayer, "EventStringDone") < PLG_PlayerContainer::NUM_SLOTS && script)
		(void)script->CallScriptedEventArgs("OnEventStringDone", "i", s32(anEventStringId));
	return true;
}

bool PLG_Game::SetPlayerEntryValues(PLCO_IPlayer* aPlayer, f32 anX, f32 aY, f32 aZ)
{
	const Scope enteredMatch(*this);
	// What is stored is the camera position. An unknown sender gives no slot and is passed over
	// without a log line, as in the two methods that follow.
	if (PLG_Player* record = myPlayers.GetSlot(PrivSenderSlot(aPlayer)))
	{
		record->myCameraPosition[0] = anX;
		record->myCameraPosition[1] = aY;
		record->myCameraPosition[2] = aZ;
	}
	return true;
}

bool PLG_Game::SetPlayerEntryFloat(PLCO_IPlayer* aPlayer, f32 aPitch, f32 aHeading)
{
	const Scope enteredMatch(*this);
	if (PLG_Player* record = myPlayers.GetSlot(PrivSenderSlot(aPlayer)))
	{
		record->myCameraPitch = aPitch;
		record->myCameraHeading = aHeading;
	}
	return true;
}

bool PLG_Game::SetPlayerEntryInt(PLCO_IPlayer* aPlayer, f32 aHeightAboveGround)
{
	const Scope enteredMatch(*this);
	// The value is a height in floating point, kept apart from the position and the angles set by
	// the two methods above.
	if (PLG_Player* record = myPlayers.GetSlot(PrivSenderSlot(aPlayer)))
		record->myCameraHeightAboveGround = aHeightAboveGround;
	return true;
}

bool PLG_Game::RemoveAllWarfilters()
{
	const Scope enteredMatch(*this);
	// The match may have no cloud container; the players are told to drop their filters in either
	// case.
	if (myClouds)
		myClouds->RemoveAllClouds();
	myPlayers.RemoveAllWarfilters();
	return true;
}

bool PLG_Game::CallScriptedEvent(const char* anEventName, s32 anArgument)
{
	const Scope enteredMatch(*this);
	TVNG_Python* script = TVNG_Python::ourInstance;
	// No script or no event name counts as success, so false means that a call was made and
	// failed.
	return !script || !anEventName || script->CallScriptedEvent(anEventName, anArgument) != TVNG_Python::CALL_FAILED;
}

bool PLG_Game::CallScriptedEvent(const char* anEventName)
{
	const Scope enteredMatch(*this);
	TVNG_Python* script = TVNG_Python::ourInstance;
	return !script || !anEventName || script->CallScriptedEvent(anEventName) != TVNG_Python::CALL_FAILED;
}
