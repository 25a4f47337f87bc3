/*
 * Runs both sides of a clan match challenge, from picking an opponent clan to handing an agreed
 * match to the lobby screen. A challenger passes through two may-play checks, a clan lookup and a
 * server reservation before the screen opens and a member is asked. A challenged player gets a
 * notification, and pressing it opens the same screen with accept, decline and pass-on buttons.
 * Both paths share one state field, the map list and the faction pair, so replies and lobby setups
 * must be built before PrivReset clears the opponent. Answers arrive through messaging listeners
 * and are matched by cookie, clan id or state.
 */
#include "TVNVORN_ClanMatchChallengeHandler.h"

#include "PLCO_FactionNames.h"
#include "PLCO_MissionMetaInfo.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextLabel.h"
#include "QVH_CanPlayClanMatchRequest.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_ClanColosseumEntry.h"
#include "QVH_ClanColosseumListing.h"
#include "QVH_ClanInfo.h"
#include "QVH_Clock.h"
#include "QVH_GameServerReservation.h"
#include "QVH_MatchChallengeResponse.h"
#include "QVH_MatchServerAck.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNO_MapList.h"
#include "TVNVORN_HangOnTheLockScreenHandler.h"
#include "TVNVORN_MatchLobbyScreenHandler.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"
#include "TVNVORN_TvNChatScreenHandler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace
{
	// Team sizes offered, with their texts, in their order.
	const struct
	{
		const char* myKey;
		// Stored as the combo box item data, so GetTeamSize can read the size back without parsing
		// the text.
		u8 mySize;
	} locTeamSizes[] = {{"myClanStrings.MatchChallenge8x8", 8}, {"myClanStrings.MatchChallenge5x5", 5},
		{"myClanStrings.MatchChallenge4x4", 4}, {"myClanStrings.MatchChallenge2x2", 2}};

	// The order must match the labels array in PrivInit, which fills locTemplates by index.
	enum Template : u32
	{
		TEMPLATE_MAP_NAME,
		TEMPLATE_GAME_MODE,
		TEMPLATE_MATCH_LENGTH,
		TEMPLATE_FACTION_ONE,
		TEMPLATE_FACTION_TWO,
		TEMPLATE_MEMBERS,
		TEMPLATE_PLACE,
		// Sizes both locTemplates and the labels array, so a new entry belongs above it.
		TEMPLATE_COUNT,
	};
	// Label texts with their placeholders still in them, shared by all instances of the handler.
	std::u16string locTemplates[TEMPLATE_COUNT];
	// Set after the first capture. Once the labels have been filled, their text no longer holds
	// the placeholders, so they must not be captured again.
	bool locTemplatesFlag = false;

	QVH_Messaging* locMessaging() { return QVH_Messaging::GetInstance(); }

	// A null widget counts as not pressed, so callers need no check of their own.
	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}

	std::u16string locNumber(u32 aValue)
	{
		// Sixteen characters are enough: the longest int text, -2147483648, takes eleven plus the
		// terminator.
		char text[16];
		std::snprintf(text, sizeof(text), "%d", int(aValue));
		QC_Str<char16_t> wide;
		QC_AnsiToWide(wide, text);
		return wide.GetText() ? wide.GetText() : u"";
	}

	// Fills aProfileOut as a side effect, which PickOpponentMember then uses for the rank. A
	// profile that can't be fetched counts as offline, as does a status other than 1.
	bool locOnline(u32 aProfileId, QVH_Profile& aProfileOut)
	{
		QVH_Messaging* messaging = locMessaging();
		return messaging && messaging->GetProfile(aProfileId, aProfileOut) && aProfileOut.myOnlineStatus == 1;
	}
} // namespace

// The session, texts and lobby are borrowed pointers that the destructor leaves alone. Session and
// lobby may be null, and the methods check for that before using them.
TVNVORN_ClanMatchChallengeHandler::TVNVORN_ClanMatchChallengeHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts, TVNVORN_MatchLobbyScreenHandler* aLobby)
	: QG_Handler(aManager, "VornholdClanChallenge_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
	, myLobby(aLobby)
{
}

// Messaging, the server tracker and the notifications hold pointers to this object, so it has to
// be taken out of all of them before it goes away.
TVNVORN_ClanMatchChallengeHandler::~TVNVORN_ClanMatchChallengeHandler()
{
	PrivStopListening();
	// PrivStopListening leaves the match challenge listener in place, so it is removed separately
	// here and in Deactivate.
	if (QVH_Messaging* messaging = locMessaging())
		messaging->RemoveMatchChallengeListener(this);
	if (TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
		notifications->RemoveNotifications(this);
}

// --- factions and sizes -----------------------------------------------------

const char16_t* TVNVORN_ClanMatchChallengeHandler::GetFactionName(u32 aFaction)
{
	// Falls back to a fixed text, so the result can go straight into a label template without a
	// null check.
	const char16_t* name = PLCO_FactionNames::GetName(aFaction);
	return name ? name : u"unknown";
}

bool TVNVORN_ClanMatchChallengeHandler::IsKnownFaction(u32 aFaction)
{
	return PLCO_FactionNames::IsKnown(aFaction);
}

bool TVNVORN_ClanMatchChallengeHandler::IsTeamSize(u32 aSize)
{
	// The comparison is done on the full u32, so 264 is refused rather than being cut down to 8.
	return std::any_of(
		std::begin(locTeamSizes), std::end(locTeamSizes), [&](const auto& anEntry) { return anEntry.mySize == aSize; });
}

// Takes the size from the combo box selection first, then from valid clan wars settings, then the
// first table entry, which is 8. Since it reads the combo box, it must be called before PrivReset
// refills that box.
u8 TVNVORN_ClanMatchChallengeHandler::GetTeamSize() const
{
	if (myTeamSizes && myTeamSizes->GetSelectedIndex() >= 0)
		return u8(myTeamSizes->GetItemData(myTeamSizes->GetSelectedIndex()));
	if (myClanWarsSettingsFlag && IsTeamSize(myClanWarsSettings.myTeamSize))
		return myClanWarsSettings.myTeamSize;
	return locTeamSizes[0].mySize;
}

// A missing session or text yields an empty string, so callers can use c_str() on the result
// directly.
std::u16string TVNVORN_ClanMatchChallengeHandler::PrivText(const char* aKey) const
{
	const char16_t* text = mySession ? mySession->GetText(aKey) : nullptr;
	return text ? text : u"";
}

// Without a number the key itself goes to the session. With one, the text is looked up here and
// its __REPLACE__ mark is filled before it is shown.
void TVNVORN_ClanMatchChallengeHandler::PrivShowError(const char* aKey, const char16_t* aNumber)
{
	if (!mySession)
		return;
	if (!aNumber)
	{
		mySession->ShowMessage(aKey, PLVORN_Client::MESSAGE_INFORMATION);
		return;
	}
	const std::u16string text = TVNVORN_FillTemplate(PrivText(aKey).c_str(), {{u"__REPLACE__", aNumber}});
	mySession->ShowMessageText(text.c_str(), PLVORN_Client::MESSAGE_INFORMATION);
}

// --- the screen -------------------------------------------------------------

bool TVNVORN_ClanMatchChallengeHandler::PrivInit()
{
	// Repeated calls cost nothing until the flag is cleared. Activate clears it to force a new
	// widget lookup.
	if (myInitFlag)
		return true;
	if (!myGui)
		return false;
	mySendButton = myGui->GetWidget<QG_Button>("myButton_Send", false);
	myCancelButton = myGui->GetWidget<QG_Button>("myButton_Cancel", false);
	mySwitchButton = myGui->GetWidget<QG_Button>("myButton_SwitchFaction", false);
	myPassOnButton = myGui->GetWidget<QG_Button>("myButton_PassOn", false);
	myPreview = myGui->GetBaseWidget("myPlate_MapPreview", false);
	myMapList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_AvailableMaps", false);
	myMapName = myGui->GetWidget<QG_TextLabel>("myText_MapName", false);
	myMatchLength = myGui->GetWidget<QG_TextLabel>("myText_MapMatchLength", false);
	myGameMode = myGui->GetWidget<QG_TextLabel>("myText_MapGameMode", false);
	myFactionOneLabel = myGui->GetWidget<QG_TextLabel>("myText_FactionOne", false);
	myFactionTwoLabel = myGui->GetWidget<QG_TextLabel>("myText_FactionTwo", false);
	myStatus = myGui->GetWidget<QG_TextLabel>("myText_StatusText", false);
	myMembersOnline = myGui->GetWidget<QG_TextLabel>("myTextLabel_MembersOnline", false);
	myLeaderboardPos = myGui->GetWidget<QG_TextLabel>("myTextLabel_LeaderboardPos", false);
	myTeamSizes = myGui->GetWidget<QG_ComboBox>("myCombo_Friends", false);
	myEslCheck = myGui->GetWidget<QG_CheckBox>("myCheck_ESL", false);
	myEslLabel = myGui->GetWidget<QG_TextLabel>("myTextLabel_ESL", false);
	myEslRules = myGui->GetWidget<QG_TextLabel>("myTextLabel_ESL_Rules", false);
	myEslRules2 = myGui->GetWidget<QG_TextLabel>("myTextLabel_ESL_Rules2", false);
	// One missing widget fails the whole init. That is why code guarded by myInitFlag uses these
	// pointers without checking them one by one.
	const QG_Widget* all[] = {mySendButton, myCancelButton, mySwitchButton, myPassOnButton, myPreview, myMapList,
		myMapName, myMatchLength, myGameMode, myFactionOneLabel, myFactionTwoLabel, myStatus, myMembersOnline,
		myLeaderboardPos, myTeamSizes, myEslCheck, myEslLabel, myEslRules, myEslRules2};
	if (std::any_of(std::begin(all), std::end(all), [](const QG_Widget* aWidget) { return !aWidget; }))
	{
		QC_LOG("TVNVORN_ClanMatchChallengeHandler: could not init gui");
		return false;
	}
	if (!locTemplatesFlag)
	{
		// Same order as the Template enum. A swapped pair would put one label's wording into
		// another.
		const QG_TextLabel* labels[TEMPLATE_COUNT] = {
			myMapName, myGameMode, myMatchLength, myFactionOneLabel, myFactionTwoLabel, myMembersOnline, myLeaderboardPos};
		// Null label text becomes an empty template, and longer texts are cut to 64 UTF-16 units.
		for (u32 index = 0; index < TEMPLATE_COUNT; ++index)
			locTemplates[index] = std::u16string(labels[index]->GetText() ? labels[index]->GetText() : u"").substr(0, 64);
		locTemplatesFlag = true;
	}
	myInitFlag = true;
	return true;
}

bool TVNVORN_ClanMatchChallengeHandler::Activate()
{
	// Widget pointers from an earlier activation may be stale, so the lookup is forced to run
	// again.
	myInitFlag = false;
	if (!PrivInit())
		return false;
	if (QVH_Messaging* messaging = locMessaging())
	{
		// Removing before adding keeps the handler registered once even if Activate runs twice in
		// a row.
		messaging->RemoveMatchChallengeListener(this);
		messaging->AddMatchChallengeListener(this);
		messaging->RemoveProfileListener(this);
		messaging->AddProfileListener(this);
		// Without an own profile the ids keep their former values. ChallengeClan and PrivMakeSetup
		// read the profile again when they need it.
		if (const QVH_Profile* own = messaging->GetOwnProfile())
		{
			myProfileId = own->myProfileId;
			myClanId = own->myClanId;
		}
	}
	myStatus->SetText(u"");
	mySendButton->SetState(QG_Widget::STATE_DISABLED);
	myCancelButton->SetState(QG_Widget::STATE_NORMAL);
	PrivFillTeamSizes(0);
	// The screen starts out hidden. GameServerReserved or ShowChallenge brings it up when there is
	// something to show.
	Hide(true);
	return true;
}

// PrivReset has to run while myInitFlag is still set, because it skips restoring the button texts
// otherwise. The flag is cleared last, which also makes HandleEvent ignore later events.
bool TVNVORN_ClanMatchChallengeHandler::Deactivate()
{
	PrivStopListening();
	if (QVH_Messaging* messaging = locMessaging())
		messaging->RemoveMatchChallengeListener(this);
	PrivDeleteAllPending();
	PrivReset();
	myInitFlag = false;
	return true;
}

// Overwrites the state of every widget in the gui, so a state meant for a single widget has to be
// set after this call.
void TVNVORN_ClanMatchChallengeHandler::PrivSetWidgetsState(u32 aState)
{
	if (!myGui)
		return;
	for (s32 index = 0; index < myGui->GetWidgetCount(); ++index)
		myGui->GetWidgetAt(index)->SetState(s32(aState));
}

// Showing activates the gui first if it isn't active. The hidden flag is stored even when no
// widgets are bound, since Update and PrivReset both rely on it.
void TVNVORN_ClanMatchChallengeHandler::Hide(bool aHideFlag)
{
	if (!aHideFlag && myManager && !myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	if (myInitFlag)
	{
		PrivSetWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
		// These four widgets must exist for PrivInit to succeed, yet they stay hidden while the
		// rest of the screen is shown. The loop undoes the blanket state set just above.
		if (!aHideFlag)
			for (QG_Widget* widget : std::initializer_list<QG_Widget*>{myEslCheck, myEslLabel, myEslRules, myEslRules2})
				widget->SetState(QG_Widget::STATE_HIDDEN);
	}
	myHiddenFlag = aHideFlag;
}

void TVNVORN_ClanMatchChallengeHandler::PrivSetSendEnabled(bool anEnabledFlag)
{
	if (mySendButton)
		mySendButton->SetState(anEnabledFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
}

// Zero lists all sizes, while another value lists just that one: 5 leaves a single 5x5 entry. A
// size outside the table would leave the box empty, so callers pass sizes that IsTeamSize has
// already accepted.
void TVNVORN_ClanMatchChallengeHandler::PrivFillTeamSizes(u8 anOnlySize)
{
	if (!myTeamSizes)
		return;
	myTeamSizes->ClearText();
	myTeamSizes->GetList()->Clear();
	for (const auto& entry : locTeamSizes)
		if (anOnlySize == 0 || entry.mySize == anOnlySize)
			myTeamSizes->AddItem(PrivText(entry.myKey).c_str(), intptr_t(entry.mySize));
	(void)myTeamSizes->SetSelectedIndex(0);
}

// Returns the handler to idle and the screen to its challenging look. It sends nothing, leaves no
// chat room and frees no pending record, so callers do those steps themselves. The cookie, server
// id, map hash, factions and clan wars settings survive it.
void TVNVORN_ClanMatchChallengeHandler::PrivReset()
{
	myState = STATE_IDLE;
	myOpponentClanId = 0;
	myOpponentClanName.Assign(u"");
	myOpponentPlace = 0;
	myNamedMemberId = 0;
	myClanWarsFlag = false;
	// Drops just the pointer. The record stays in myPending unless PrivDeletePending was called
	// before.
	myAnswering = nullptr;
	myChallengedId = 0;
	myOpponentMembers.clear();
	// Stops the reservation timeout in Update, which would otherwise fire for a challenge that is
	// already over.
	myTimerFlag = false;
	PrivFillTeamSizes(0);
	if (myInitFlag)
	{
		// Follows the hidden flag, so a reset on a hidden screen doesn't make the combo box appear
		// by itself.
		if (myTeamSizes)
			myTeamSizes->SetState(myHiddenFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
		mySendButton->SetText(PrivText("myClanChallengeStrings.SendChallenge").c_str());
		myCancelButton->SetText(PrivText("myClanChallengeStrings.CancelChallenge").c_str());
	}
	// The hash vector and the visible list are cleared together, because list items hold indexes
	// into the vector.
	myListedMaps.clear();
	if (myMapList)
		myMapList->Clear();
	if (const TVNO_MapList* maps = TVNVORN_MatchLobbyScreenHandler::GetLocalMaps())
		for (s32 index = 0; index < maps->GetCount(); ++index)
			PrivListMap(maps->GetMap(index)->GetContentId());
}

// Ends the listening tied to a running challenge and to profiles. Incoming challenges still get
// through afterwards, because their listener isn't touched here.
void TVNVORN_ClanMatchChallengeHandler::PrivStopListening()
{
	if (QVH_Messaging* messaging = locMessaging())
	{
		messaging->RemoveCanPlayClanMatchListener(this);
		messaging->RemoveClanListener(this);
		messaging->RemoveClanColosseumListener(this);
		messaging->RemoveProfileListener(this);
	}
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance())
		tracker->ClearClanLadderListener(this);
}

void TVNVORN_ClanMatchChallengeHandler::PrivLobbyLeavesRoom()
{
	if (myLobby)
		myLobby->LeaveChatRoom();
}

// --- challenging ------------------------------------------------------------

void TVNVORN_ClanMatchChallengeHandler::ChallengeClan(u32 aClanId, u32 aNamedMemberId, bool aClanWarsFlag)
{
	// Starts the challenger's path. A first request asks whether the own player and the named
	// member, if there is one, may play; the rest continues in ReceiveCanPlayClanMatchRsp.
	QC_LOG("TVNVORN_ClanMatchChallengeHandler::ChallengeClan %u", unsigned(aClanId));
	QVH_Messaging* messaging = locMessaging();
	// A running challenge, whether sent or being answered, blocks a new one, and clan id 0 stands
	// for no clan.
	if (myState != STATE_IDLE || !messaging || aClanId == 0)
		return;
	// Must come before the assignments below, since it zeroes the same fields.
	PrivReset();
	myOpponentClanId = aClanId;
	myNamedMemberId = aNamedMemberId;
	myClanWarsFlag = aClanWarsFlag;
	myState = STATE_CHALLENGING;
	// Marks that no member has been challenged yet. It is the same value PickOpponentMember
	// returns for nobody.
	myChallengedId = u32(-1);
	if (const QVH_Profile* own = messaging->GetOwnProfile())
	{
		myProfileId = own->myProfileId;
		myClanId = own->myClanId;
	}
	QVH_CanPlayClanMatchRequest request;
	request.myKind = KIND_PLAYERS;
	request.myProfileIds.Add(myProfileId);
	// With no named member the request holds just the own id, and the answer is judged on that
	// alone.
	if (aNamedMemberId != 0)
		request.myProfileIds.Add(aNamedMemberId);
	messaging->RemoveCanPlayClanMatchListener(this);
	messaging->AddCanPlayClanMatchListener(this);
	messaging->RequestCanPlayClanMatch(request);
}

void TVNVORN_ClanMatchChallengeHandler::SetClanWarsSettings(const QVH_ClanColosseumEntry& anEntry)
{
	myClanWarsSettings = anEntry.mySettings;
	myClanWarsSettingsFlag = true;
}

// Handles both may-play answers in turn. The first covers the two named players and leads to the
// clan lookup; the second covers the opponent clan's members and leads to the server request.
void TVNVORN_ClanMatchChallengeHandler::ReceiveCanPlayClanMatchRsp(const QVH_CanPlayClanMatchResponse& aResponse)
{
	QVH_Messaging* messaging = locMessaging();
	// An answer that arrives after the challenge was cancelled or reset is dropped here.
	if (!messaging || myState != STATE_CHALLENGING)
		return;
	if (aResponse.myKind == KIND_PLAYERS)
	{
		messaging->RemoveCanPlayClanMatchListener(this);
		// Starts as refused, so an answer without an entry for the own player stops the challenge.
		bool ownFlag = false;
		// With no named member there is nobody to refuse, so this half of the check passes at
		// once.
		bool namedFlag = myNamedMemberId == 0;
		for (const QVH_CanPlayClanMatchResponse::Entry& entry : aResponse.myEntries)
		{
			if (entry.myProfileId == myProfileId)
				ownFlag = entry.myMayPlayFlag;
			if (myNamedMemberId != 0 && entry.myProfileId == myNamedMemberId)
				namedFlag = entry.myMayPlayFlag;
		}
		const std::u16string number = locNumber(aResponse.myNumber);
		// If both players are refused, just the message about the own player is shown.
		if (!ownFlag)
			PrivShowError("myClanStrings.AntiSmurfYouCantPlay", number.c_str());
		else if (!namedFlag)
			PrivShowError("myClanStrings.AntiSmurfOpCantPlay", number.c_str());
		if (!ownFlag || !namedFlag)
		{
			PrivReset();
			return;
		}
		if (TVNVORN_HangOnTheLockScreenHandler* queue = TVNVORN_HangOnTheLockScreenHandler::GetInstance())
			queue->LeaveQueue();
		if (mySession)
			mySession->ShowConnecting("myClanStrings.ChallengePreparing");
		// Settings left from an earlier clan wars challenge would otherwise limit the maps and the
		// team size of this one.
		if (!myClanWarsFlag)
		{
			myClanWarsSettings = QVH_ClanColosseumSettings();
			myClanWarsSettingsFlag = false;
		}
		messaging->RemoveClanListener(this);
		messaging->AddClanListener(this);
		messaging->RequestFullClanInfo(myOpponentClanId);
	}
	else if (aResponse.myKind == KIND_OPPONENT_CLAN)
	{
		messaging->RemoveCanPlayClanMatchListener(this);
		// Moves the cookie on by 0 to 32767. The same value later identifies the reservation, the
		// challenge and its answers, the lobby chat room and the match.
		myCookie += u32(std::rand() & 0x7FFF);
		// Clan and member ids are passed for a clan wars challenge; an ordinary one sends zeros.
		messaging->RequestClanMatchServer(
			myCookie, 255, myClanWarsFlag ? myOpponentClanId : 0, myClanWarsFlag ? myNamedMemberId : 0);
		messaging->RemoveClanColosseumListener(this);
		if (myClanWarsFlag)
			messaging->AddClanColosseumListener(this);
		if (myStatus)
			myStatus->SetText(PrivText("myClanChallengeStrings.WaitingForServer").c_str());
		// Keeps the refused members too, with their flag. PickOpponentMember skips them, while the
		// online count includes them.
		for (const QVH_CanPlayClanMatchResponse::Entry& entry : aResponse.myEntries)
			myOpponentMembers.push_back({entry.myProfileId, entry.myMayPlayFlag});
	}
}

// Serves both sides. A challenger goes on to ask which members may play, while an answering player
// just needs the members for the online count.
void TVNVORN_ClanMatchChallengeHandler::OnFullClanInfoResponse(const QVH_ClanInfo& anInfo)
{
	QVH_Messaging* messaging = locMessaging();
	// Information on some other clan is ignored and the listener stays registered, so the awaited
	// answer can still arrive.
	if (!messaging || anInfo.myClanId != myOpponentClanId)
		return;
	messaging->RemoveClanListener(this);
	// The name is cut to 31 UTF-16 units before it is stored.
	myOpponentClanName.Assign(TVNVORN_PlayerText::Plain(anInfo.myName.GetText()).substr(0, 31).c_str());
	if (myState == STATE_CHALLENGING)
	{
		QVH_CanPlayClanMatchRequest request;
		request.myKind = KIND_OPPONENT_CLAN;
		// Members beyond MAX_IDS are left out of the request. The candidates to challenge are
		// later taken from its answer.
		for (const u32 member : anInfo.myMembers)
			if (u32(request.myProfileIds.Count()) < QVH_CanPlayClanMatchRequest::MAX_IDS)
				request.myProfileIds.Add(member);
		messaging->RemoveCanPlayClanMatchListener(this);
		messaging->AddCanPlayClanMatchListener(this);
		messaging->RequestCanPlayClanMatch(request);
	}
	else if (myState == STATE_ANSWERING)
	{
		// The flag is set without a may-play check, because the answering side uses this list for
		// counting and doesn't pick from it.
		for (const u32 member : anInfo.myMembers)
			myOpponentMembers.push_back({member, true});
		PrivRefreshMemberCount();
	}
}

void TVNVORN_ClanMatchChallengeHandler::PrivListMap(u64 aHash)
{
	const PLCO_MissionMetaInfo* map = TVNVORN_MatchLobbyScreenHandler::FindLocalMap(aHash);
	// Skips maps that aren't installed locally and hashes already listed, so the hashes A, B, A
	// give two rows.
	if (!map || !myMapList || std::find(myListedMaps.begin(), myListedMaps.end(), aHash) != myListedMaps.end())
		return;
	// The size before the push is the new hash's index. It is kept as item data, and readers use
	// it to get from a selected row back to the hash.
	const s32 row = s32(myListedMaps.size());
	myListedMaps.push_back(aHash);
	(void)myMapList->AddItem(0xFFFFFFFF, intptr_t(row), TVNVORN_PlayerText::Cell(map->GetName()).c_str());
}

void TVNVORN_ClanMatchChallengeHandler::GameServerReserved(const QVH_GameServerReservation& aReservation)
{
	// A reservation for an earlier request carries another cookie and is dropped, as is one that
	// arrives after a cancel.
	if (myState != STATE_CHALLENGING || aReservation.myCookie != myCookie)
		return;
	if (mySession)
		mySession->HideConnecting();
	QC_LOG("clanmatch challenge, received");
	std::vector<u64> offered(aReservation.myMapHashes.begin(), aReservation.myMapHashes.end());
	// Keeps the offered maps that are also wanted: wanted A and B with offered B and C leaves B.
	// With no wanted maps, the whole offer stands.
	if (myClanWarsSettings.myWantedMaps.Count() > 0)
	{
		std::vector<u64> wanted(myClanWarsSettings.myWantedMaps.begin(), myClanWarsSettings.myWantedMaps.end());
		offered.erase(std::remove_if(offered.begin(), offered.end(),
						  [&](u64 aHash) { return std::find(wanted.begin(), wanted.end(), aHash) == wanted.end(); }),
			offered.end());
		myClanWarsSettings.myWantedMaps.RemoveAll();
	}
	// The wanted list now holds the maps both sides can use. PrivFillMapList reads it from there.
	for (const u64 hash : offered)
		myClanWarsSettings.myWantedMaps.Add(hash);
	// Both a usable map and a server are needed. The lobby hasn't joined a chat room at this
	// point, so this exit has none to leave.
	if (offered.empty() || aReservation.myServerId == 0)
	{
		QC_LOG("clanmatch challenge num map hashes: %d, server id: %d", int(offered.size()), int(aReservation.myServerId));
		if (myMapList)
			myMapList->Clear();
		myListedMaps.clear();
		PrivSetSendEnabled(false);
		if (myCancelButton)
			myCancelButton->SetState(QG_Widget::STATE_NORMAL);
		if (myStatus)
			myStatus->SetText(PrivText("myClanChallengeStrings.ServerUnavailable").c_str());
		Hide(true);
		PrivShowError("myClanStrings.NoChallengeServer");
		PrivReset();
		return;
	}
	// The room is named by the cookie. The accepting side joins with the same value, so both clans
	// meet in one room.
	if (myLobby)
		myLobby->JoinChatRoom(myCookie);
	myServerId = aReservation.myServerId;
	if (myStatus)
		myStatus->SetText(u"");
	PrivFillMapList();
	// The server's maps may all be missing locally, in which case PrivListMap added no row. Unlike
	// the exit above, this one has to leave the chat room again.
	if (!myMapList || myMapList->GetSelectedIndex() < 0)
	{
		QC_LOG("Server does not have a single map that matches my maps.");
		PrivShowError("myClanStrings.NoChallengeServer");
		PrivLobbyLeavesRoom();
		PrivReset();
		return;
	}
	myMapHash = myListedMaps[size_t(myMapList->GetItemData(myMapList->GetSelectedIndex()))];
	PrivTakeMapFactions();
	// The timeout runs from the reservation. SendChallenge doesn't restart it, so time spent
	// choosing a map and waiting for a reply counts together.
	myTimerFlag = true;
	myTimerStart = QVH_Clock::Get().GetMilliseconds();
	Hide(false);
	// Passing on belongs to the answering side. It has to be disabled after Hide(false), which
	// sets the widgets to normal.
	if (myPassOnButton)
		myPassOnButton->SetState(QG_Widget::STATE_DISABLED);
	PrivRefreshMapInfo();
	PrivRefreshMemberCount();
}

void TVNVORN_ClanMatchChallengeHandler::PrivFillMapList()
{
	// Valid clan wars settings fix the team size, so the combo box is cut down to that single
	// entry.
	if (myClanWarsSettingsFlag && IsTeamSize(myClanWarsSettings.myTeamSize))
	{
		PrivFillTeamSizes(myClanWarsSettings.myTeamSize);
		if (myTeamSizes)
			myTeamSizes->SetState(QG_Widget::STATE_DISABLED);
	}
	if (!myMapList)
		return;
	myMapList->Clear();
	myListedMaps.clear();
	if (myClanWarsSettings.myWantedMaps.Count() > 0)
		for (const u64 hash : myClanWarsSettings.myWantedMaps)
			PrivListMap(hash);
	else if (const TVNO_MapList* maps = TVNVORN_MatchLobbyScreenHandler::GetLocalMaps())
		for (s32 index = 0; index < maps->GetCount(); ++index)
			PrivListMap(maps->GetMap(index)->GetContentId());
	// Gives GameServerReserved a selection to read. With an empty list nothing is selected, and it
	// treats that as no common map.
	if (myMapList->GetItemCount() > 0)
		(void)myMapList->SetSelectedIndex(0);
}

void TVNVORN_ClanMatchChallengeHandler::PrivTakeMapFactions()
{
	// The map's two sides; a map naming another team plays US against USSR.
	const PLCO_MissionMetaInfo* map = TVNVORN_MatchLobbyScreenHandler::FindLocalMap(myMapHash);
	// Both teams must be known and different. A map naming team 2 twice, for example, falls back
	// to 1 against 3.
	const bool knownFlag = map && IsKnownFaction(u32(map->GetAllowedTeam1())) && IsKnownFaction(u32(map->GetAllowedTeam2()))
		&& map->GetAllowedTeam1() != map->GetAllowedTeam2();
	myFactionOne = knownFlag ? u8(map->GetAllowedTeam1()) : 1;
	myFactionTwo = knownFlag ? u8(map->GetAllowedTeam2()) : 3;
}

// Redraws the map details and faction labels from the selected row, and makes that row's map the
// current one. Texts are built from locTemplates, since the labels themselves have lost their
// placeholders.
void TVNVORN_ClanMatchChallengeHandler::PrivRefreshMapInfo()
{
	if (!myInitFlag)
		return;
	const s32 row = myMapList->GetSelectedIndex();
	const PLCO_MissionMetaInfo* map = row >= 0 && size_t(myMapList->GetItemData(row)) < myListedMaps.size()
		? TVNVORN_MatchLobbyScreenHandler::FindLocalMap(myListedMaps[size_t(myMapList->GetItemData(row))])
		: nullptr;
	// With no usable row there is nothing to challenge with, so sending is blocked and the old
	// texts stay.
	if (!map)
	{
		PrivSetSendEnabled(false);
		return;
	}
	myMapHash = map->GetContentId();
	const std::u16string name = TVNVORN_PlayerText::Plain(map->GetName());
	QC_Str<char16_t> modeText;
	QC_AnsiToWide(modeText, map->GetGameMode());
	const std::u16string mode = modeText.GetText() ? modeText.GetText() : u"";
	myMapName->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_MAP_NAME].c_str(), {{u"__MAPNAME__", name.c_str()}}).c_str());
	myGameMode->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_GAME_MODE].c_str(), {{u"__GAMEMODE__", mode.c_str()}}).c_str());
	myMatchLength->SetText(
		TVNVORN_FillTemplate(locTemplates[TEMPLATE_MATCH_LENGTH].c_str(), {{u"__MATCHLENGTH__", u"20"}}).c_str());
	// Enabling sets the button to normal, which would bring a hidden button back into view while
	// answering.
	if (myState != STATE_ANSWERING || mySendButton->GetState() != QG_Widget::STATE_HIDDEN)
		PrivSetSendEnabled(true);
	// A map without an overview file leaves the former image in place.
	if (map->GetOverviewMapFile())
		(void)myPreview->SetImage(map->GetOverviewMapFile());
	const std::u16string ownClan = TVNVORN_PlayerText::Plain(locMessaging() ? locMessaging()->GetOwnClanName() : u"");
	const std::u16string opponent = TVNVORN_PlayerText::Plain(myOpponentClanName.GetText());
	// The own clan goes with faction one on both sides, because ShowChallenge swaps the
	// challenger's pair.
	myFactionOneLabel->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_FACTION_ONE].c_str(),
		{{u"__FACTIONONE__", GetFactionName(myFactionOne)}, {u"__CLANNAME__", ownClan.c_str()}}).c_str());
	myFactionTwoLabel->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_FACTION_TWO].c_str(),
		{{u"__FACTIONTWO__", GetFactionName(myFactionTwo)}, {u"__CLANNAME__", opponent.c_str()}}).c_str());
}

void TVNVORN_ClanMatchChallengeHandler::PrivRefreshMemberCount()
{
	if (!myInitFlag)
		return;
	u32 online = 0;
	for (const OpponentMember& member : myOpponentMembers)
	{
		QVH_Profile profile;
		if (locOnline(member.myProfileId, profile))
			++online;
	}
	const std::u16string count = locNumber(online);
	myMembersOnline->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_MEMBERS].c_str(), {{u"__NUM__", count.c_str()}}).c_str());
	// Stays blank until the ladder request below is answered through ReceiveClanLadderEntry.
	myLeaderboardPos->SetText(u"");
	if (QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance(); tracker && myOpponentClanId != 0)
		tracker->GetClanLadder(u32(-1), myOpponentClanId, this);
}

void TVNVORN_ClanMatchChallengeHandler::ReceiveClanLadderEntry(u32 aPlace, u32, u32, const LadderEntry& anEntry)
{
	// An answer for a clan that was left behind in the meantime must not overwrite the current
	// opponent's place.
	if (anEntry.myClanId != myOpponentClanId || !myInitFlag)
		return;
	myOpponentPlace = aPlace;
	const std::u16string place = locNumber(aPlace);
	myLeaderboardPos->SetText(TVNVORN_FillTemplate(locTemplates[TEMPLATE_PLACE].c_str(), {{u"__NUM__", place.c_str()}}).c_str());
}

void TVNVORN_ClanMatchChallengeHandler::ReceiveClanColosseumListing(const QVH_ClanColosseumListing& aListing)
{
	if (!myClanWarsFlag || aListing.myListingId != -1)
		return;
	// Clan and contact must both match, since a listing can hold entries for other clans and
	// contacts.
	for (const QVH_ClanColosseumEntry& entry : aListing.myEntries)
		if (u32(entry.myClanId) == myOpponentClanId && u32(entry.myContactId) == myNamedMemberId)
			SetClanWarsSettings(entry);
}

// Chooses among members who may play and are online: the named member first, then the first one
// with rank 1, then the rank 2 member with the lowest id. Other ranks are not asked. The chosen
// member is removed, so a further call yields the next: with just rank 2 members 40 and 12 online
// it gives 12, then 40.
u32 TVNVORN_ClanMatchChallengeHandler::PickOpponentMember()
{
	auto picked = myOpponentMembers.end();
	auto leader = myOpponentMembers.end();
	auto officer = myOpponentMembers.end();
	u32 officerId = 0;
	for (auto member = myOpponentMembers.begin(); member != myOpponentMembers.end(); ++member)
	{
		QVH_Profile profile;
		if (!member->myCanPlayFlag || !locOnline(member->myProfileId, profile))
			continue;
		if (myNamedMemberId != 0 && member->myProfileId == myNamedMemberId)
		{
			picked = member;
			// The named member outranks the others, so the search can stop here.
			break;
		}
		if (profile.myClanRank == 1 && leader == myOpponentMembers.end())
			leader = member;
		else if (profile.myClanRank == 2 && (officer == myOpponentMembers.end() || member->myProfileId < officerId))
		{
			officer = member;
			officerId = member->myProfileId;
		}
	}
	// If there is no leader either, this takes officer, which may itself be end() and is tested
	// next.
	if (picked == myOpponentMembers.end())
		picked = leader != myOpponentMembers.end() ? leader : officer;
	if (picked == myOpponentMembers.end())
		return u32(-1);
	// The id is copied first because erasing makes the iterator invalid.
	const u32 id = picked->myProfileId;
	myOpponentMembers.erase(picked);
	return id;
}

// Sends the challenge to the next suitable member. It runs on the send button and again for each
// passed-on answer, and ends the whole challenge when no candidate is left.
void TVNVORN_ClanMatchChallengeHandler::SendChallenge()
{
	QVH_Messaging* messaging = locMessaging();
	if (!messaging || myState != STATE_CHALLENGING)
		return;
	// Reads the hash for the selected row. If nothing valid is selected, the current map hash is
	// kept.
	if (myMapList && myMapList->GetSelectedIndex() >= 0
		&& size_t(myMapList->GetItemData(myMapList->GetSelectedIndex())) < myListedMaps.size())
		myMapHash = myListedMaps[size_t(myMapList->GetItemData(myMapList->GetSelectedIndex()))];
	const u32 member = PickOpponentMember();
	if (member == u32(-1))
	{
		PrivShowError("myClanStrings.MatchChallengeNoSuitable");
		// Must come before PrivReset, which zeroes the challenged member's id that the reply is
		// addressed with.
		RespondToChallenge(QVH_MatchChallengeResponse::CANCELLED);
		Hide(true);
		PrivLobbyLeavesRoom();
		PrivReset();
		return;
	}
	// The went-offline check watches the member the challenge waits on.
	myChallengedId = member;
	if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
		chat->LeaveGang();
	messaging->SetAcceptGangInvites(false);
	QVH_ClanMatchChallenge challenge;
	challenge.myClanName.Assign(messaging->GetOwnClanName() ? messaging->GetOwnClanName() : u"");
	challenge.myMapHash = myMapHash;
	challenge.myCookie = myCookie;
	challenge.myChallengerId = myProfileId;
	challenge.myChallengedId = member;
	challenge.myServerId = myServerId;
	challenge.myFactionOne = myFactionOne;
	challenge.myFactionTwo = myFactionTwo;
	challenge.myTeamSize = GetTeamSize();
	// Tells the challenged player whether others remain to be asked. On the other side it decides
	// whether the pass-on button is enabled.
	challenge.myFurtherByte = myOpponentMembers.empty() ? 0 : 1;
	messaging->MakeClanChallenge(challenge);
	if (myStatus)
		myStatus->SetText(PrivText("myClanChallengeStrings.WaitingForPlayer").c_str());
	// The map, size and factions are now part of a sent challenge, so they are locked while the
	// answer is pending.
	for (QG_Widget* widget : std::initializer_list<QG_Widget*>{mySendButton, myTeamSizes, myMapList, mySwitchButton})
		if (widget)
			widget->SetState(QG_Widget::STATE_DISABLED);
}

u32 TVNVORN_ClanMatchChallengeHandler::PrivDrawPassword()
{
	std::random_device device;
	u32 password = 0;
	// A zero is drawn again, so the returned password is nonzero.
	while (password == 0)
		password = u32(device());
	return password;
}

void TVNVORN_ClanMatchChallengeHandler::PrivRespond(u32 aCookie, u32 aProfileId, u32 aServerId, u8 aCode, u32 aPassword)
{
	QVH_MatchChallengeResponse answer;
	answer.myCookie = aCookie;
	answer.myChallengerId = aProfileId;
	answer.myServerId = aServerId;
	answer.myCode = aCode;
	// Password and factions go out with an acceptance; other codes leave these fields as
	// constructed.
	if (aCode == QVH_MatchChallengeResponse::ACCEPTED)
	{
		// The accepting side draws the match's server password; the
		// challenger's side hosts with it.
		answer.myFurtherValue = aPassword;
		answer.myFactionOne = myFactionOne;
		answer.myFactionTwo = myFactionTwo;
	}
	if (QVH_Messaging* messaging = locMessaging())
		messaging->RespondClanChallenge(answer);
}

// Addresses the challenger when a received challenge is open, and otherwise the member challenged
// last. It relies on myAnswering and myChallengedId, so call it before PrivDeletePending or
// PrivReset.
void TVNVORN_ClanMatchChallengeHandler::RespondToChallenge(u8 aCode)
{
	if (myAnswering)
		PrivRespond(myAnswering->myChallenge.myCookie, myAnswering->myChallenge.myChallengerId,
			myAnswering->myChallenge.myServerId, aCode);
	else
		PrivRespond(myCookie, myChallengedId, myServerId, aCode);
	if (QVH_Messaging* messaging = locMessaging())
		messaging->RemoveClanColosseumListener(this);
}

// Receives replies for both sides. The cookie decides whether one belongs to the own challenge, to
// the challenge now being answered, or to one still waiting in myPending.
void TVNVORN_ClanMatchChallengeHandler::ClanChallengeRspReceived(const QVH_MatchChallengeResponse& aResponse)
{
	const bool ownFlag = myState == STATE_CHALLENGING && aResponse.myCookie == myCookie;
	const bool answeringFlag = myAnswering && aResponse.myCookie == myAnswering->myChallenge.myCookie;
	if (!ownFlag && !answeringFlag)
	{
		// The record is marked rather than deleted, because its notification may still be on
		// screen. ShowChallenge then tells the player that the challenge was cancelled.
		for (const auto& pending : myPending)
			if (pending->myChallenge.myCookie == aResponse.myCookie)
				pending->myCancelledFlag = true;
		// Tells a sender still waiting on a challenge unknown here that it is over. A cancellation
		// isn't answered, as two idle clients would otherwise send cancellations back and forth.
		if (myState == STATE_IDLE && aResponse.myCode != QVH_MatchChallengeResponse::CANCELLED)
			PrivRespond(aResponse.myCookie, aResponse.myChallengerId, aResponse.myServerId,
				QVH_MatchChallengeResponse::CANCELLED);
		return;
	}
	if (answeringFlag)
	{
		// The challenger gave up before the answer.
		if (mySession)
			mySession->ShowMessage("myClanStrings.MatchChallengeOpCancel", PLVORN_Client::MESSAGE_INFORMATION);
		PrivDeletePending(myAnswering);
		Hide(true);
		PrivReset();
		return;
	}
	switch (aResponse.myCode)
	{
	case QVH_MatchChallengeResponse::ACCEPTED:
	{
		if (!IsKnownFaction(aResponse.myFactionOne) || !IsKnownFaction(aResponse.myFactionTwo))
			QC_LOG("clan match accepted with unknown factions %u, %u; keeping mine", unsigned(aResponse.myFactionOne),
				unsigned(aResponse.myFactionTwo));
		// The answer names the challenger; the leader who answered is the
		// member the challenge went to.
		const u32 answering = myChallengedId;
		// Built before PrivReset, which clears the opponent and sets the combo box back to its
		// first entry. A match agreed as 4 against 4 would otherwise be set up with 8.
		const TVNVORN_MatchLobbyScreenHandler::MatchSetup setup =
			PrivMakeSetup(myCookie, aResponse.myFurtherValue, GetTeamSize(), answering, true);
		const u32 boss = answering;
		Hide(true);
		PrivReset();
		if (myLobby)
		{
			myLobby->SetInfo(setup, boss, true);
			myLobby->Hide(false);
		}
		// Skips the shared cleanup below, because the lobby carries on in the chat room it already
		// joined.
		return;
	}
	case QVH_MatchChallengeResponse::PASSED_ON:
		// SendChallenge picks the next member, since the one who passed on was removed from the
		// candidates when chosen.
		SendChallenge();
		return;
	case 2:
		PrivShowError("myClanStrings.CHALLENGE_DECLINED");
		break;
	case 3:
		PrivShowError("myClanStrings.MISSING_MAP");
		break;
	case 4:
		PrivShowError("myClanStrings.BUSY");
		break;
	case 0:
		PrivShowError("myClanStrings.NOT_INITIATED");
		break;
	case 5:
		QC_LOG("broken data in network traffic");
		PrivShowError("myClanStrings.CHALLENGE_CANCELLED");
		break;
	case 6:
		PrivShowError("myClanStrings.CHALLENGE_CANCELLED");
		break;
	default:
		QC_LOG("unknown error when challenging opponent");
		PrivShowError("myClanStrings.CHALLENGE_CANCELLED");
		break;
	}
	// The refusals and errors above end here: the screen closes, the state goes idle and the lobby
	// leaves the challenge's room.
	Hide(true);
	PrivReset();
	PrivLobbyLeavesRoom();
}

void TVNVORN_ClanMatchChallengeHandler::MatchInviteRspReceived(const QVH_MatchInviteResponse& aResponse)
{
	if (myLobby)
		myLobby->HandleMatchInviteRsp(aResponse);
}

void TVNVORN_ClanMatchChallengeHandler::ReceiveMatchServerAck(const QVH_MatchServerAck& anAck)
{
	if (myLobby)
		myLobby->SetServerAck(anAck);
}

// --- answering --------------------------------------------------------------

void TVNVORN_ClanMatchChallengeHandler::PrivDecline(const QVH_ClanMatchChallenge& aChallenge, u8 aCode, const char* aLogLine)
{
	// Nothing is stored for a declined challenge, so it leaves neither a record nor a notification
	// behind.
	QC_LOG("%s", aLogLine);
	PrivRespond(aChallenge.myCookie, aChallenge.myChallengerId, aChallenge.myServerId, aCode);
}

void TVNVORN_ClanMatchChallengeHandler::ClanChallengeReqReceived(const QVH_ClanMatchChallenge& aChallenge)
{
	QC_LOG("Received clan match challenge");
	QVH_Messaging* messaging = locMessaging();
	// An ignored challenger gets the ordinary busy answer, so the reply doesn't show that they are
	// being ignored.
	if (messaging && messaging->IsIgnored(aChallenge.myChallengerId))
		return PrivDecline(aChallenge, QVH_MatchChallengeResponse::BUSY, "clan match declined, 0 ignoring opponent");
	// A visible lobby counts as busy too, because the state is already idle again once a match was
	// handed over.
	if (myState != STATE_IDLE || (myLobby && !myLobby->IsHidden()))
		return PrivDecline(aChallenge, QVH_MatchChallengeResponse::BUSY, "clan match declined, 1 busy");
	if (!TVNVORN_MatchLobbyScreenHandler::FindLocalMap(aChallenge.myMapHash))
		return PrivDecline(aChallenge, QVH_MatchChallengeResponse::MAP_MISSING, "clan match declined, 2 missing map");
	// Checked on arrival, because ShowChallenge later uses the size and factions without testing
	// them again.
	if (!IsTeamSize(aChallenge.myTeamSize) || !IsKnownFaction(aChallenge.myFactionOne)
		|| !IsKnownFaction(aChallenge.myFactionTwo))
		return PrivDecline(aChallenge, QVH_MatchChallengeResponse::BROKEN_DATA, "clan match declined, 3 broken data");
	// Limits how many unanswered challenges and notifications can pile up.
	if (myPending.size() >= MAX_PENDING)
		return PrivDecline(aChallenge, QVH_MatchChallengeResponse::BUSY, "clan match declined, too many waiting");
	// Held by pointer so that the record keeps its address when the vector grows. myAnswering
	// refers to it directly.
	auto record = std::make_unique<ReceivedChallenge>();
	record->myChallenge = aChallenge;
	record->myMayPassOnFlag = aChallenge.myFurtherByte != 0;
	QVH_Profile challenger;
	if (messaging && messaging->GetProfile(aChallenge.myChallengerId, challenger))
		record->myClanId = challenger.myClanId;
	record->myNotificationId = ++myLastNotificationId;
	// Copied out because the record is moved into the vector before the notification is made.
	const u32 notificationId = record->myNotificationId;
	myPending.push_back(std::move(record));
	if (TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
	{
		const std::u16string clan = TVNVORN_PlayerText::Plain(aChallenge.myClanName.GetText());
		const std::u16string text =
			TVNVORN_FillTemplate(PrivText("myClanStrings.MatchChallengeRecv").c_str(), {{u"__CLANNAME__", clan.c_str()}});
		// The notification carries the id instead of a pointer, so one that outlives its record
		// finds no match in OnNotification.
		notifications->AddNotification(text.c_str(), PrivText("myClanStrings.MatchChallengeRecvNotifBut").c_str(), this,
			uintptr_t(notificationId), NOTIFICATION_TAG);
	}
}

void TVNVORN_ClanMatchChallengeHandler::OnNotification(uintptr_t aUserData, s32 anAction)
{
	ReceivedChallenge* challenge = nullptr;
	for (const auto& pending : myPending)
		if (uintptr_t(pending->myNotificationId) == aUserData)
			challenge = pending.get();
	if (!challenge)
		return;
	if (anAction == TVNVORN_Notification::ACTION_PRESSED)
		ShowChallenge(challenge);
	else
	{
		// Dismissing the notification is answered as passing on, so the challenger can go straight
		// to the next member.
		PrivRespond(challenge->myChallenge.myCookie, challenge->myChallenge.myChallengerId,
			challenge->myChallenge.myServerId, QVH_MatchChallengeResponse::PASSED_ON);
		PrivDeletePending(challenge);
	}
}

// Opens a waiting challenge for an answer. While another challenge is running it does nothing, and
// the record stays pending.
void TVNVORN_ClanMatchChallengeHandler::ShowChallenge(ReceivedChallenge* aChallenge)
{
	if (!aChallenge || myState != STATE_IDLE)
		return;
	if (aChallenge->myCancelledFlag)
	{
		PrivShowError("myClanStrings.MatchChallengeOpCancel");
		PrivDeletePending(aChallenge);
		return;
	}
	myAnswering = aChallenge;
	myState = STATE_ANSWERING;
	const QVH_ClanMatchChallenge& challenge = aChallenge->myChallenge;
	myServerId = challenge.myServerId;
	myMapHash = challenge.myMapHash;
	// The pair is swapped so that faction one is the own side: a challenge with 1 and 3 is shown
	// here as 3 and 1.
	myFactionOne = challenge.myFactionTwo;
	myFactionTwo = challenge.myFactionOne;
	myOpponentClanId = aChallenge->myClanId;
	myOpponentClanName.Assign(TVNVORN_PlayerText::Plain(challenge.myClanName.GetText()).substr(0, 31).c_str());
	Hide(false);
	if (myInitFlag)
	{
		mySendButton->SetText(PrivText("myClanChallengeStrings.AcceptChallenge").c_str());
		myCancelButton->SetText(PrivText("myClanChallengeStrings.DeclineChallenge").c_str());
		myMapList->Clear();
		myListedMaps.clear();
		// The challenger has fixed the map, so it is the single row. The challenge was refused on
		// arrival if the map wasn't installed.
		PrivListMap(challenge.myMapHash);
		(void)myMapList->SetSelectedIndex(0);
		PrivFillTeamSizes(challenge.myTeamSize);
		PrivRefreshMapInfo();
		myMembersOnline->SetText(u"");
		myLeaderboardPos->SetText(u"");
		// Set after Hide(false), which would turn the button back to normal.
		myPassOnButton->SetState(aChallenge->myMayPassOnFlag ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	}
	// The clan id stays unset if the challenger's profile couldn't be read on arrival; the member
	// lookup is then left out.
	if (QVH_Messaging* messaging = locMessaging(); messaging && myOpponentClanId != 0)
	{
		messaging->RemoveClanListener(this);
		messaging->AddClanListener(this);
		messaging->RequestFullClanInfo(myOpponentClanId);
	}
}

// Leaves other play, answers with a fresh password, and gives the lobby a setup holding that same
// password, so both sides agree on the match.
void TVNVORN_ClanMatchChallengeHandler::AcceptChallenge()
{
	QVH_Messaging* messaging = locMessaging();
	if (!myAnswering || myState != STATE_ANSWERING)
		return;
	if (TVNVORN_TvNChatScreenHandler* chat = TVNVORN_TvNChatScreenHandler::GetInstance())
		chat->LeaveGang();
	if (messaging)
		messaging->SetGangRoom(u"");
	if (TVNVORN_HangOnTheLockScreenHandler* queue = TVNVORN_HangOnTheLockScreenHandler::GetInstance())
		queue->LeaveQueue();
	if (messaging)
		messaging->SetAcceptGangInvites(false);
	// A copy is needed, because PrivDeletePending frees the record while its values are still used
	// for the lobby.
	const QVH_ClanMatchChallenge challenge = myAnswering->myChallenge;
	const u32 password = PrivDrawPassword();
	PrivRespond(challenge.myCookie, challenge.myChallengerId, challenge.myServerId, QVH_MatchChallengeResponse::ACCEPTED,
		password);
	if (messaging)
		messaging->RemoveClanColosseumListener(this);
	// Must be made before PrivReset, which clears the opponent clan's id and name.
	const TVNVORN_MatchLobbyScreenHandler::MatchSetup setup =
		PrivMakeSetup(challenge.myCookie, password, challenge.myTeamSize, challenge.myChallengerId, false);
	PrivDeletePending(myAnswering);
	Hide(true);
	PrivReset();
	if (myLobby)
	{
		// The match id is the challenger's cookie, so this joins the room the challenger's lobby
		// entered after the reservation.
		myLobby->JoinChatRoom(setup.myMatchId);
		myLobby->SetInfo(setup, challenge.myChallengerId, false);
		myLobby->Hide(false);
	}
}

// Combines the arguments with the current map, server, factions and opponent, so it has to be
// called while those still describe the agreed match.
TVNVORN_MatchLobbyScreenHandler::MatchSetup TVNVORN_ClanMatchChallengeHandler::PrivMakeSetup(
	u32 aMatchId, u32 aPassword, u8 aTeamSize, u32 anOpponentLeaderId, bool aHostFlag) const
{
	TVNVORN_MatchLobbyScreenHandler::MatchSetup setup;
	setup.myMatchType = 1;
	setup.SetMapHash(myMapHash);
	setup.myMatchId = aMatchId;
	setup.myServerId = myServerId;
	setup.myPassword = aPassword;
	setup.myPlayersPerTeam = aTeamSize;
	setup.myFaction = myFactionOne;
	setup.myOpponentFaction = myFactionTwo;
	setup.myOpponentLeaderId = anOpponentLeaderId;
	setup.myOpponentClanId = myOpponentClanId;
	setup.myOpponentClanName.Assign(myOpponentClanName.GetText());
	setup.myProfileId = myProfileId;
	setup.myClanId = myClanId;
	if (QVH_Messaging* messaging = locMessaging())
	{
		setup.myClanName.Assign(messaging->GetOwnClanName() ? messaging->GetOwnClanName() : u"");
		// The current profile takes precedence over the ids cached earlier, which remain as the
		// fallback.
		if (const QVH_Profile* own = messaging->GetOwnProfile())
		{
			setup.myProfileId = own->myProfileId;
			setup.myClanId = own->myClanId;
		}
	}
	// True on the challenger's side, which hosts, and false on the accepting side.
	setup.myHostIsMyClan = aHostFlag;
	return setup;
}

// Frees the record, so the pointer passed in must not be used afterwards. A null or unknown
// pointer removes nothing.
void TVNVORN_ClanMatchChallengeHandler::PrivDeletePending(ReceivedChallenge* aChallenge)
{
	// Cleared first, so myAnswering can't be left pointing at freed memory.
	if (myAnswering == aChallenge)
		myAnswering = nullptr;
	myPending.erase(std::remove_if(myPending.begin(), myPending.end(),
						[&](const std::unique_ptr<ReceivedChallenge>& aRecord) { return aRecord.get() == aChallenge; }),
		myPending.end());
}

void TVNVORN_ClanMatchChallengeHandler::PrivDeleteAllPending()
{
	// Notifications go before the records they refer to.
	if (TVNVORN_Notification* notifications = TVNVORN_Notification::GetInstance())
		notifications->RemoveNotifications(this);
	myAnswering = nullptr;
	myPending.clear();
}

bool TVNVORN_ClanMatchChallengeHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	// Just the change to offline matters here; other updates are passed over.
	if (aProfile.myOnlineStatus != 0)
		return true;
	if (myState == STATE_CHALLENGING && aProfile.myProfileId == myChallengedId)
	{
		// Sent before PrivReset, while the id of the challenged member is still known.
		RespondToChallenge(QVH_MatchChallengeResponse::CANCELLED);
		PrivShowError("myClanChallengeStrings.wentOffline");
		PrivReset();
		Hide(true);
		PrivLobbyLeavesRoom();
		return true;
	}
	// A waiting challenge whose sender went offline is marked, and the player learns of it on
	// opening the notification.
	for (const auto& pending : myPending)
		if (pending->myChallenge.myChallengerId == aProfile.myProfileId)
			pending->myCancelledFlag = true;
	return true;
}

// --- events -----------------------------------------------------------------

bool TVNVORN_ClanMatchChallengeHandler::HandleEvent(QG_Event& anEvent)
{
	// Until PrivInit has succeeded the widget pointers can't be relied on, so events are ignored.
	if (!myInitFlag)
		return true;
	// One button serves both sides, sending while challenging and accepting while answering.
	// PrivReset and ShowChallenge change its text to match.
	if (locPressed(anEvent, mySendButton))
	{
		if (myState == STATE_CHALLENGING)
			SendChallenge();
		else if (myState == STATE_ANSWERING)
			AcceptChallenge();
	}
	else if (locPressed(anEvent, myCancelButton))
	{
		if (myState == STATE_CHALLENGING)
		{
			// The reply goes out first, since the reset further down forgets whom to tell.
			RespondToChallenge(QVH_MatchChallengeResponse::CANCELLED);
			PrivLobbyLeavesRoom();
		}
		else if (myState == STATE_ANSWERING)
		{
			RespondToChallenge(QVH_MatchChallengeResponse::DECLINED);
			PrivDeletePending(myAnswering);
		}
		// In the idle state there is nobody to answer, so cancel simply clears and hides the
		// screen.
		PrivReset();
		Hide(true);
	}
	else if (locPressed(anEvent, myPassOnButton) && myState == STATE_ANSWERING)
	{
		RespondToChallenge(QVH_MatchChallengeResponse::PASSED_ON);
		PrivDeletePending(myAnswering);
		PrivReset();
		Hide(true);
	}
	else if (locPressed(anEvent, mySwitchButton) && myState == STATE_CHALLENGING)
	{
		// The switch is open to the challenger alone; the answering side keeps the pair it was
		// sent.
		std::swap(myFactionOne, myFactionTwo);
		PrivRefreshMapInfo();
	}
	else if ((anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED) && anEvent.myWidgetId == myMapList->GetId()
		&& myState == STATE_CHALLENGING)
	{
		PrivTakeMapFactions();
		PrivRefreshMapInfo();
	}
	return true;
}

bool TVNVORN_ClanMatchChallengeHandler::Update()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	// Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFF0 and a now of
	// 0x10 give 32 ms.
	if (myTimerFlag && now - myTimerStart >= RESERVATION_TIMEOUT_MS)
	{
		myTimerStart = now;
		// A hidden screen gets no message, and its timer just starts another round.
		if (!myHiddenFlag)
		{
			PrivShowError("myClanStrings.MatchChallengeServerTimeout");
			Hide(true);
			PrivReset();
			PrivLobbyLeavesRoom();
		}
	}
	return true;
}
