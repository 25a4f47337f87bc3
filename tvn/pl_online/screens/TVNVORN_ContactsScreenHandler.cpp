/*
 * Runs the contact list of the main menu and of the in-game window, and the queue of unread
 * instant messages they share. Messaging callbacks queue messages or mark the list for a rebuild;
 * Update then blinks the senders and refills the list, at most once a frame. OpenConversation
 * moves a sender's waiting messages from the queue to the message window. Activate must find the
 * widgets before it registers the listeners. Closing the in-game window by a click outside takes
 * two updates: one notes the click, the next hides the window.
 */
#include "TVNVORN_ContactsScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLP_Cursor.h"
#include "PLP_MessageIndicator.h"
#include "PLP_UIHandler.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"
#include "QT_Mutex.h"
#include "QC_Hash.h"
#include "QVH_Clock.h"
#include "QVH_ContactOrder.h"
#include "QVH_Messaging.h"
#include "QVH_OnlineOptions.h"
#include "QVH_Profile.h"
#include "TVNVORN_InstantMessageScreenHandler.h"
#include "TVNVORN_JoinSameServerScreenHandler.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_ProfileFindScreenHandler.h"

#include <algorithm>
#include <set>

TVNVORN_ContactsScreenHandler* TVNVORN_ContactsScreenHandler::ourMain = nullptr;
// Unread messages in order of arrival. The queue outlives the in-game window and is emptied with
// the main menu's one.
std::vector<QVH_InstantMessageListener::InstantMessage> TVNVORN_ContactsScreenHandler::ourPending;
u32 TVNVORN_ContactsScreenHandler::ourNextBlinkMs = 0;
u32 TVNVORN_ContactsScreenHandler::ourLastClickId = 0;
u32 TVNVORN_ContactsScreenHandler::ourLastClickMs = 0;
u32 TVNVORN_ContactsScreenHandler::ourLastSoundMs = 0;
bool TVNVORN_ContactsScreenHandler::ourSoundPlayedFlag = false;
QG_Device* TVNVORN_ContactsScreenHandler::ourPointer = nullptr;

namespace
{
	// The order must match the icon indices: PrivInit fills myIcons from this table by position.
	const char* const locIconKeys[] = {
		"myMessagingIcons.myPendingMessageIcon",
		"myMessagingIcons.myNoIconIcon",
		"myMessagingIcons.myOfflineIcon",
		"myMessagingIcons.myOnlineIcon",
		"myMessagingIcons.myPlayingIcon",
		"myMessagingIcons.myFriendHeadingIcon",
		"myMessagingIcons.myClanMemberHeadingIcon",
		"myMessagingIcons.myAcquaintanceHeadingIcon",
		// The ignored players' heading shares the acquaintances' icon.
		"myMessagingIcons.myAcquaintanceHeadingIcon",
		"myMessagingIcons.myEveryoneHeadingIcon",
	};
	constexpr size_t ICON_NAME_LENGTH = 255;

	void locPlayOnEngine(const char* aFile)
	{
		if (!QS2_Engine::ourEngine || !aFile || !*aFile)
			return;
		// The id is derived from the file name, so the same file gets the same id each time.
		const s32 id = s32(QC_HashString(aFile));
		if (QS2_Utility::AddFileSound(id, aFile))
			(void)QS2_Utility::Play(id);
	}

	std::function<void(const char*)>& locSoundPlayer()
	{
		// Built on first use, so it does not depend on the order in which static objects are
		// initialised.
		static std::function<void(const char*)> ourPlayer = locPlayOnEngine;
		return ourPlayer;
	}

	// Widens character by character without decoding, which is right only for ASCII text such as
	// digits.
	std::u16string locWide(const std::string& aText) { return std::u16string(aText.begin(), aText.end()); }

	u32 locSelf(const QVH_Messaging* aMessaging)
	{
		const QVH_Profile* own = aMessaging ? aMessaging->GetOwnProfile() : nullptr;
		return own ? own->myProfileId : 0;
	}

	// The local player is reported as playing a match of the service: the
	// in-game window works only then.
	bool locPlayingOnline()
	{
		const QVH_Messaging* messaging = QVH_Messaging::GetInstance();
		return messaging && messaging->GetStatus() >= 2;
	}

	// A shown widget of the active GUI aGuiId holds the pointer.
	bool locPointerOver(QG_Manager& aManager, s32 aGuiId, QG_Device& aPointer)
	{
		// A GUI that is not active gives null here, which ends the loop at once: the pointer
		// counts as outside.
		QG_Gui* gui = aManager.FindActiveGui(aGuiId) ? aManager.GetGuiById(aGuiId) : nullptr;
		for (s32 i = 0; gui && i < gui->GetWidgetCount(); ++i)
			if (gui->GetWidgetAt(i)->IsInside(&aPointer))
				return true;
		return false;
	}

	// The cached profiles of aIds in the contact order.
	template <typename Ids> std::vector<QVH_Profile> locSortedProfiles(QVH_Messaging& aMessaging, const Ids& anIds)
	{
		std::vector<QVH_Profile> profiles;
		for (const u32 id : anIds)
		{
			// Ids without a cached profile are left out, so a friend can be missing from the list.
			// When the profile arrives, ReceiveProfileUpdate asks for a rebuild and the row
			// appears.
			QVH_Profile profile;
			if (aMessaging.GetProfile(id, profile))
				profiles.push_back(profile);
		}
		// The stable sort keeps the incoming order of profiles that rank equal.
		std::stable_sort(profiles.begin(), profiles.end(), QVH_ContactOrder());
		return profiles;
	}
} // namespace

TVNVORN_ContactsScreenHandler::TVNVORN_ContactsScreenHandler(
	QG_Manager* aManager, const char* aGuiName, const Ice* aTexts, const Ice* aLook, bool anInGameFlag)
	: QG_Handler(aManager, aGuiName)
	, myTexts(aTexts)
	, myLook(aLook)
	, myInGameFlag(anInGameFlag)
{
	if (ourPending.capacity() < 4)
		ourPending.reserve(4);
	if (!anInGameFlag)
		ourMain = this;
	else
	{
		// The HUD's indicator shows over an online match and opens this
		// window.
		PLP_MessageIndicator::SessionLinks links;
		links.myInSession = [] { return locPlayingOnline(); };
		// The link holds this object's address, so the destructor has to clear the links again.
		links.myOpenContacts = [this] { Hide(false); };
		PLP_MessageIndicator::SetSessionLinks(std::move(links));
	}
}

TVNVORN_ContactsScreenHandler::~TVNVORN_ContactsScreenHandler()
{
	QC_LOG("~TVNVORN_ContactsScreenHandler");
	PrivListen(false);
	if (myInGameFlag)
		PLP_MessageIndicator::SetSessionLinks({});
	// The shared state goes only with the main menu's window. The end of an in-game window must
	// not lose unread messages.
	if (ourMain == this)
	{
		ourMain = nullptr;
		ourPending.clear();
		ourNextBlinkMs = 0;
		ourLastClickId = 0;
		ourSoundPlayedFlag = false;
	}
}

void TVNVORN_ContactsScreenHandler::SetSoundPlayer(std::function<void(const char*)> aPlayer)
{
	// An empty function restores playback on the engine. The time limit between sounds is lifted
	// as well, so the next message can be heard at once.
	locSoundPlayer() = aPlayer ? std::move(aPlayer) : std::function<void(const char*)>(locPlayOnEngine);
	ourSoundPlayedFlag = false;
}

const char16_t* TVNVORN_ContactsScreenHandler::PrivText(const char* aKey) const
{
	// Callers append the result to strings, so a missing text becomes an empty one and not null.
	const char16_t* text = Ice::GetMemberValueLocString(myTexts, aKey, Ice::FAIL_SILENT);
	return text ? text : u"";
}

TVNVORN_InstantMessageScreenHandler* TVNVORN_ContactsScreenHandler::PrivWindow() const
{
	return TVNVORN_InstantMessageScreenHandler::GetInstance(myInGameFlag);
}

void TVNVORN_ContactsScreenHandler::PrivListen(bool aFlag)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return;
	if (aFlag)
	{
		messaging->AddProfileListener(this);
		messaging->AddClanListener(this);
		messaging->AddInstantMessageListener(this);
		messaging->AddSystemMessageListener(this);
	}
	else
	{
		messaging->RemoveClanListener(this);
		messaging->RemoveProfileListener(this);
		messaging->RemoveInstantMessageListener(this);
		messaging->RemoveSystemMessageListener(this);
	}
}

bool TVNVORN_ContactsScreenHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	for (u32 icon = 0; icon < ICON_COUNT; ++icon)
	{
		// A missing icon becomes an empty name, which leaves its cell in the row empty.
		const char* name = Ice::GetMemberValue(myLook, locIconKeys[icon], Ice::FAIL_SILENT);
		myIcons[icon] = std::string(name ? name : "").substr(0, ICON_NAME_LENGTH);
	}
	if (!myGui)
		return false;
	myList = myGui->GetWidget<QG_MultiColumnTextList>(myInGameFlag ? "myMultiColumnTextList_Contacts" : "myContactsList", false);
	// The in-game layout has no search button. The pointer stays null there, and HandleEvent tests
	// it before use.
	if (!myInGameFlag)
		mySearchButton = myGui->GetWidget<QG_Button>("myButton_Search", false);
	if (!myList || (!myInGameFlag && !mySearchButton))
		return false;
	// The three columns are status icon, rank or message icon, and name. PrivAddSection and
	// PrivAddRow must build their rows with two backslashes to match.
	myList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myList->SetColumnType(2, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
	ReadColours(myLook);
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_ContactsScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	// Deactivate does not undo this; the destructor does. Messages therefore still reach the queue
	// while the GUI is not active.
	PrivListen(true);
	Hide(true);
	if (myInGameFlag)
		QC_LOG("TVNVORN_ContactsScreenHandler: in-game contacts ready, hidden");
	return true;
}

bool TVNVORN_ContactsScreenHandler::Deactivate()
{
	if (myInGameFlag)
		QC_LOG("TVNVORN_ContactsScreenHandler: in-game contacts deactivated");
	Hide(true);
	return true;
}

void TVNVORN_ContactsScreenHandler::Hide(bool aHideFlag)
{
	// Update has to run for the in-game window even while it is hidden, so its GUI is made active
	// in both directions.
	if (myInGameFlag && !myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	myRememberedServerId = 0;
	if (aHideFlag)
	{
		if (myGui)
			myGui->SetAllWidgetsState(QG_Widget::STATE_HIDDEN);
		TVNVORN_InstantMessageScreenHandler* window = PrivWindow();
		// The in-game message window closes together with the contacts; the main menu's stays as
		// it is.
		if (myInGameFlag && window && myManager->FindActiveGui(window->GetGuiId()))
			window->Close();
		if (TVNVORN_JoinSameServerScreenHandler* join = TVNVORN_JoinSameServerScreenHandler::GetInstance();
			join && myManager->FindActiveGui(join->GetGuiId()))
			(void)myManager->DeactivateGui(join->GetGuiId());
	}
	else
	{
		// A fresh showing starts without an old close request, and the frame count at 0 keeps
		// PrivUpdate from testing for a click outside in the first frame.
		myCloseRequestedFlag = false;
		myRebuildFlag = true;
		myFramesShown = 0;
		myShownMs = QVH_Clock::Get().GetMilliseconds();
		if (myGui)
			myGui->SetAllWidgetsState(QG_Widget::STATE_NORMAL);
		if (myInGameFlag)
			QC_LOG("TVNVORN_ContactsScreenHandler: in-game contacts shown, %u messages waiting", unsigned(ourPending.size()));
		if (myInGameFlag && !ourPending.empty() && myList)
		{
			// Copied out first, because OpenConversation takes this sender's messages off the
			// queue. The front is the oldest unread message, so its sender is the one opened.
			const u32 sender = ourPending.front().mySender.myProfileId;
			// Rebuilt at once and not in the next update, since the search below needs rows that
			// include the sender.
			RebuildContactsList();
			for (s32 row = 0; row < myList->GetItemCount(); ++row)
				if (u32(myList->GetItemData(row)) == sender)
				{
					(void)myList->SetSelectedIndex(row);
					// Keeps up to five rows visible above the sender: row 12 scrolls to 7, row 3
					// to 0.
					myList->SetScrollPosition(std::max(0, row - 5));
					break;
				}
			OpenConversation(sender);
		}
	}
	myHiddenFlag = aHideFlag;
}

bool TVNVORN_ContactsScreenHandler::HasPendingMessagesFrom(u32 aProfileId)
{
	return std::any_of(ourPending.begin(), ourPending.end(),
		[aProfileId](const InstantMessage& aMessage) { return aMessage.mySender.myProfileId == aProfileId; });
}

// Gives the newest message first and leaves out one sent exactly at aTime. The pointers lead into
// ourPending and hold only until the queue changes.
void TVNVORN_ContactsScreenHandler::GetPendingInstantMessagesAfter(u32 aTime, std::vector<const InstantMessage*>& aMessagesOut)
{
	for (auto at = ourPending.rbegin(); at != ourPending.rend(); ++at)
		if (at->myTime > aTime)
			aMessagesOut.push_back(&*at);
}

void TVNVORN_ContactsScreenHandler::PrivAddSection(const std::string& aHeadingIcon, const char16_t* aHeading)
{
	(void)myList->AddItem(0, 0, u"");
	// Both the blank row and the heading carry 0 as data, which the click and menu code takes as
	// "no player".
	const std::u16string heading = locWide(myIcons[ICON_NONE]) + u"\\" + locWide(aHeadingIcon) + u"\\" + aHeading;
	(void)myList->AddItem(0, 0, heading.c_str());
}

void TVNVORN_ContactsScreenHandler::PrivAddRow(const QVH_Profile& aProfile, Colour anOnline, Colour anOffline,
	bool aPendingFlag, const char16_t* aSuffix, s32& aFirstPending)
{
	const u32 status = aProfile.myOnlineStatus;
	// Status 0 is offline, 1 is online in the menus, and anything higher is playing.
	std::u16string row = locWide(myIcons[status == 0 ? ICON_OFFLINE : status == 1 ? ICON_ONLINE : ICON_PLAYING]) + u"\\";
	// While messages wait, the second column alternates between the message icon and the rank
	// icon; each phase needs a rebuild to show.
	const bool blinkFlag = aPendingFlag && myBlinkPhaseFlag && HasPendingMessagesFrom(aProfile.myProfileId);
	if (blinkFlag)
		row += locWide(myIcons[ICON_PENDING]);
	else if (const PLVORN_Client* session = PLVORN_Client::GetInstance())
	{
		const char* rankIcon = session->GetRankIcon(aProfile.myRank);
		row += locWide(rankIcon ? rankIcon : "");
	}
	row += u"\\";
	row += TVNVORN_PlayerText::Cell(aProfile.myName.GetText());
	if (status > 1)
		row += u" (" + std::u16string(PrivText("myFriendsStrings.Playing")) + u")";
	if (aSuffix)
		row += aSuffix;
	const s32 index = myList->AddItem(ourColours[status != 0 ? anOnline : anOffline], intptr_t(aProfile.myProfileId), row.c_str());
	// Remembers only the first blinking row of the whole list, which RebuildContactsList may
	// select.
	if (blinkFlag && aFirstPending < 0)
		aFirstPending = index;
}

// Empties the list and fills it in the order strangers who wrote, friends, clan mates,
// acquaintances, ignored players. A friend who is also a clan mate has a row in both sections,
// while acquaintances who are either are left out. Rows can move, so the selection is kept by
// profile id and not by index.
void TVNVORN_ContactsScreenHandler::RebuildContactsList()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging || !myList)
		return;
	const s32 selected = myList->GetSelectedIndex();
	// Stays 0 when nothing or a heading is selected, and then nothing is looked for afterwards.
	const intptr_t selectedId = selected >= 0 ? myList->GetItemData(selected) : 0;
	const s32 scroll = myList->myScrollPos;
	myList->Clear();
	s32 firstPending = -1;
	const u32 self = locSelf(messaging);

	// The strangers who wrote.
	std::set<u32> senders;
	for (const InstantMessage& message : ourPending)
		senders.insert(message.mySender.myProfileId);
	bool headingFlag = false;
	for (const u32 sender : senders)
	{
		if (messaging->IsFriend(sender) || messaging->IsClanMember(sender) || messaging->IsAcquaintance(sender)
			|| messaging->IsIgnored(sender))
			continue;
		// The heading waits for the first stranger, so without one the section does not appear at
		// all.
		if (!headingFlag)
		{
			PrivAddSection(myIcons[ICON_EVERYONE_HEADING], PrivText("myFriendsStrings.NotAFriend"));
			headingFlag = true;
		}
		QVH_Profile profile;
		if (messaging->GetProfile(sender, profile))
			PrivAddRow(profile, COLOUR_ACQUAINTANCE_ONLINE, COLOUR_ACQUAINTANCE_OFFLINE, true, nullptr, firstPending);
	}

	PrivAddSection(myIcons[ICON_FRIEND_HEADING], PrivText("myFriendsStrings.Friends"));
	const QVH_ProfileIdSet& friendSet = messaging->GetFriends();
	std::vector<u32> friends(friendSet.GetIds(), friendSet.GetIds() + friendSet.Count());
	for (const QVH_Profile& profile : locSortedProfiles(*messaging, friends))
		if (!messaging->IsIgnored(profile.myProfileId) && profile.myProfileId != self)
			PrivAddRow(profile, COLOUR_FRIEND_ONLINE, COLOUR_FRIEND_OFFLINE, true, nullptr, firstPending);

	const QVH_ProfileIdSet& clanSet = messaging->GetClanMembers();
	// The player's own id is dropped before the test for an empty list, so a clan with no other
	// member shows no heading.
	std::vector<u32> clan;
	for (s32 at = 0; at < clanSet.Count(); ++at)
		if (clanSet[at] != self)
			clan.push_back(clanSet[at]);
	if (!clan.empty())
	{
		PrivAddSection(myIcons[ICON_CLAN_HEADING], PrivText("myFriendsStrings.ClanMembers"));
		for (const QVH_Profile& profile : locSortedProfiles(*messaging, clan))
			if (!messaging->IsIgnored(profile.myProfileId))
				PrivAddRow(profile, COLOUR_CLANMATE_ONLINE, COLOUR_CLANMATE_OFFLINE, true, nullptr, firstPending);
	}

	PrivAddSection(myIcons[ICON_ACQUAINTANCE_HEADING], PrivText("myFriendsStrings.Acquaintances"));
	std::vector<u32> acquaintances;
	for (const QVH_Messaging::Acquaintance& acquaintance : messaging->GetAcquaintances())
		acquaintances.push_back(acquaintance.myProfileId);
	for (const QVH_Profile& profile : locSortedProfiles(*messaging, acquaintances))
	{
		const u32 id = profile.myProfileId;
		if (messaging->IsIgnored(id) || messaging->IsFriend(id) || messaging->IsClanMember(id))
			continue;
		// The sorted profiles do not carry the acquaintance count, so it is looked up again by id.
		// A count of 3 is shown after the name as " (3)".
		u32 count = 0;
		for (const QVH_Messaging::Acquaintance& acquaintance : messaging->GetAcquaintances())
			if (acquaintance.myProfileId == id)
				count = acquaintance.myCount;
		const std::string suffix = " (" + std::to_string(count) + ")";
		const std::u16string wideSuffix = locWide(suffix);
		PrivAddRow(profile, COLOUR_ACQUAINTANCE_ONLINE, COLOUR_ACQUAINTANCE_OFFLINE, true, wideSuffix.c_str(), firstPending);
	}

	QC_GrowingArray<u32> ignoredIds;
	(void)ignoredIds.Init(16, 16);
	messaging->GetIgnoredProfiles(ignoredIds);
	if (ignoredIds.Count() > 0)
	{
		PrivAddSection(myIcons[ICON_IGNORED_HEADING], PrivText("myFriendsStrings.Ignored"));
		std::vector<u32> ignored(ignoredIds.GetData(), ignoredIds.GetData() + ignoredIds.Count());
		// Ignored players are added with the pending flag off, so their rows do not blink even if
		// messages from them wait.
		for (const QVH_Profile& profile : locSortedProfiles(*messaging, ignored))
			PrivAddRow(profile, COLOUR_FRIEND_ONLINE, COLOUR_FRIEND_OFFLINE, false, nullptr, firstPending);
	}

	// The first row with the id wins: someone selected under the clan mates who is now a friend
	// too ends up selected under the friends.
	s32 reselected = -1;
	if (selectedId != 0)
		for (s32 row = 0; row < myList->GetItemCount() && reselected < 0; ++row)
			if (myList->GetItemData(row) == selectedId)
				reselected = row;
	if (reselected >= 0)
	{
		(void)myList->SetSelectedIndex(reselected);
		myList->SetScrollPosition(scroll);
	}
	else if (selected < 0 && firstPending >= 0)
	{
		// Reached only if nothing was selected before, so a blinking sender does not take the
		// selection from the user. Up to 15 rows stay above it: row 40 scrolls to 25, row 9 to 0.
		myList->SetScrollPosition(std::max(0, firstPending - 15));
		(void)myList->SetSelectedIndex(firstPending);
	}
	else
		myList->SetScrollPosition(scroll);
	// Cleared last, so requests made up to here are met by this rebuild.
	myRebuildFlag = false;
}

void TVNVORN_ContactsScreenHandler::PrivPlayMessageSound()
{
	const u32 now = QVH_Clock::Get().GetMilliseconds();
	if (!myManager->FindActiveGui(GetGuiId()))
		return;
	const QVH_OnlineOptions* options = QVH_OnlineOptions::GetInstance();
	// Missing options count as switched off, so the in-game window then stays silent.
	if (myInGameFlag && !(options && options->myMessagesWhilePlaying))
		return;
	// The flag is needed because a last time of 0 could be a real one. The unsigned difference
	// also holds when the clock wraps: from 0xFFFFFF00 to 0x100 it is 512 ms. Both windows share
	// this state, so a message heard by both does not sound twice within the interval.
	if (ourSoundPlayedFlag && now - ourLastSoundMs < SOUND_INTERVAL_MS)
		return;
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const char* sound = Ice::GetMemberValue(directory ? directory->GetDataRoot() : nullptr,
		"myPlayState.myPlayer.myGuiSounds.myInstantMessageSound", Ice::FAIL_SILENT);
	locSoundPlayer()(sound ? sound : "");
	ourLastSoundMs = now;
	ourSoundPlayedFlag = true;
}

// A message from the partner of the open conversation goes straight to the message window. Any
// other is queued once under its message id, and the rebuild shows its sender.
void TVNVORN_ContactsScreenHandler::ReceiveInstantMessage(const InstantMessage& aMessage)
{
	PrivPlayMessageSound();
	const u32 id = aMessage.myMessageId;
	const auto sameId = [id](const InstantMessage& aPending) { return aPending.myMessageId == id; };
	TVNVORN_InstantMessageScreenHandler* window = PrivWindow();
	if (window && window->GetPartnerId() != 0 && window->GetPartnerId() == aMessage.mySender.myProfileId)
	{
		// The other contacts window may already have queued the same message; it would otherwise
		// still count as unread.
		ourPending.erase(std::remove_if(ourPending.begin(), ourPending.end(), sameId), ourPending.end());
		(void)window->AddIncomingMessage(aMessage);
		return;
	}
	if (std::any_of(ourPending.begin(), ourPending.end(), sameId))
		return;
	// A full queue refuses the new message and keeps the older ones.
	if (ourPending.size() >= MAX_PENDING_MESSAGES)
	{
		QC_ERROR("Instant message %u refused: %u unread messages wait", unsigned(id), unsigned(MAX_PENDING_MESSAGES));
		return;
	}
	ourPending.push_back(aMessage);
	QC_LOG("Instant message %u of %u waits to be read", unsigned(id), unsigned(aMessage.mySender.myProfileId));
	myRebuildFlag = true;
}

void TVNVORN_ContactsScreenHandler::ReceiveMessageCapReached()
{
	if (PLVORN_Client* session = PLVORN_Client::GetInstance())
		session->ShowMessage("myInstantMessaging.MessageCapReached", PLVORN_Client::MESSAGE_INFORMATION);
}

bool TVNVORN_ContactsScreenHandler::ReceiveProfileUpdate(const QVH_Profile& aProfile)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	if (!messaging)
		return true;
	const u32 id = aProfile.myProfileId;
	bool shownFlag = false;
	// A row already shown is enough reason to refresh, whichever section it is in. Only the flag
	// is set, so many updates in one frame cost a single rebuild.
	for (s32 row = 0; myList && row < myList->GetItemCount() && !shownFlag; ++row)
		shownFlag = u32(myList->GetItemData(row)) == id;
	if (shownFlag || (messaging->IsFriend(id) && id != locSelf(messaging)) || messaging->IsClanMember(id)
		|| messaging->IsAcquaintance(id) || HasPendingMessagesFrom(id))
		myRebuildFlag = true;
	return true;
}

bool TVNVORN_ContactsScreenHandler::OnCreateClanResponse(u8, u32)
{
	// Clan membership may have changed, and with it the clan section.
	myRebuildFlag = true;
	return true;
}

void TVNVORN_ContactsScreenHandler::ReceiveSystemMessage(const InstantMessage& aMessage)
{
	TVNVORN_GenericQuestion* questions = TVNVORN_GenericQuestion::GetInstance();
	if (!questions)
		return;
	const std::u16string whole = aMessage.myText.GetText();
	// The first six characters are dropped without a look at them; a text of six or fewer leaves
	// nothing.
	const std::u16string text = whole.size() > 6 ? whole.substr(6) : std::u16string();
	using Question = TVNVORN_GenericQuestion;
	// The message id travels with the question and comes back in OnQuestionResponseCookie, which
	// acknowledges the message with it.
	const uintptr_t cookie = aMessage.myMessageId;
	// Two texts are codes that select a fixed question or notice. Only this first one offers
	// "yes"; any other text is shown as written, after Plain.
	if (text == u"gs|rq")
		questions->Ask(PrivText("myConnect.RecruitHeader"), PrivText("myConnect.RecruitedQuestion"), nullptr,
			Question::KIND_YES, Question::KIND_NONE, Question::KIND_NO, this, cookie, false);
	else if (text == u"gs|yrq")
		questions->Ask(PrivText("myConnect.RecruitHeader"), PrivText("myConnect.YouAreRecruiter"), nullptr,
			Question::KIND_NONE, Question::KIND_NONE, Question::KIND_OK, this, cookie, false);
	else
		questions->Ask(PrivText("GenericStrings.systemMessage"), TVNVORN_PlayerText::Plain(text.c_str()).c_str(), nullptr,
			Question::KIND_NONE, Question::KIND_NONE, Question::KIND_OK, this, cookie, false);
}

void TVNVORN_ContactsScreenHandler::OnQuestionResponseCookie(s32 anAnswer, uintptr_t aCookie)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Any answer acknowledges the message, a "no" as much as a "yes".
	if (aCookie && messaging)
		messaging->AcknowledgeInstantMessage(u32(aCookie));
	// Of the questions asked here only the recruiting one can be answered with "yes", so the
	// answer alone tells which it was.
	if (anAnswer == TVNVORN_GenericQuestion::KIND_YES && !myManager->FindActiveGui(s32(QC_HashString("Menu_and_Background_KLX"))))
		(void)myManager->ActivateGui(s32(QC_HashString("Menu_and_Background_KLX")), QG_Event::NoGuiId());
}

void TVNVORN_ContactsScreenHandler::OpenConversation(u32 aProfileId)
{
	static QT_Mutex ourLock;
	QT_MutexLock lock(ourLock);
	TVNVORN_InstantMessageScreenHandler* window = PrivWindow();
	if (!window)
		return;
	// An in-game conversation already open is taken down first and brought up again for the new
	// partner.
	if (myInGameFlag && myManager->FindActiveGui(window->GetGuiId()))
		(void)myManager->DeactivateGui(window->GetGuiId());
	// There is no conversation with oneself. In the game the earlier one is closed by now.
	if (aProfileId == locSelf(QVH_Messaging::GetInstance()))
		return;
	const bool pendingFlag = HasPendingMessagesFrom(aProfileId);
	if (!myManager->FindActiveGui(window->GetGuiId()))
		(void)myManager->ActivateGui(window->GetGuiId(), QG_Event::NoGuiId());
	window->SetupConversation(aProfileId);
	if (!pendingFlag)
		return;
	std::vector<InstantMessage> kept;
	std::vector<InstantMessage> given;
	// Both halves keep the order of arrival, so the window receives the oldest message first.
	for (const InstantMessage& message : ourPending)
		(message.mySender.myProfileId == aProfileId ? given : kept).push_back(message);
	// The queue is replaced before the hand-over, so HasPendingMessagesFrom no longer counts these
	// messages while the window takes them in.
	ourPending = std::move(kept);
	for (const InstantMessage& message : given)
		(void)window->AddIncomingMessage(message);
	myRebuildFlag = true;
}

bool TVNVORN_ContactsScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// myList is used below without a test and is certain to be set only after PrivInit has
	// succeeded.
	if (!myInitialisedFlag)
		return true;
	// Over a match the click is the list's, not the 3D view's.
	if (PLP_UIHandler* input = PLP_UIHandler::GetInstance())
		input->CaptureMouse();
	if (mySearchButton && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == mySearchButton->GetId())
	{
		// The profile search, from which the clan search is reached.
		if (TVNVORN_ProfileFindScreenHandler* search = TVNVORN_ProfileFindScreenHandler::GetInstance();
			search && !myManager->FindActiveGui(search->GetGuiId()))
			(void)myManager->ActivateGui(search->GetGuiId(), QG_Event::NoGuiId());
		return true;
	}
	if (anEvent.myWidgetId == myList->GetId() && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN))
	{
		const s32 row = myList->GetSelectedIndex();
		const u32 id = row >= 0 ? u32(myList->GetItemData(row)) : 0;
		// Headings and blank rows have no player behind them and do not count as a first click.
		if (id == 0)
			return true;
		const u32 now = QVH_Clock::Get().GetMilliseconds();
		// Compares the profile id and not the row, since a blink can rebuild the list between the
		// two clicks.
		const bool doubleFlag = id == ourLastClickId && now - ourLastClickMs < DOUBLE_CLICK_MS;
		// Forgetting the id after a double click makes a third quick click start a new pair
		// instead of opening the conversation again.
		ourLastClickId = doubleFlag ? 0 : id;
		ourLastClickMs = now;
		if (doubleFlag)
			OpenConversation(id);
	}
	return true;
}

bool TVNVORN_ContactsScreenHandler::SetupContextMenu(QG_ContextMenu& aMenu)
{
	if (!myList || aMenu.myOwner != myList)
		return true;
	// The row under the pointer comes first, so a menu can be opened on a player who is not
	// selected.
	const s32 row = myList->myHoverIndex >= 0 ? myList->myHoverIndex : myList->GetSelectedIndex();
	const u32 id = row >= 0 ? u32(myList->GetItemData(row)) : 0;
	// The social entries count only in the main menu: in the game the clan challenge is missing
	// and the gang invitation is greyed.
	if (id != 0)
		FillProfileContextMenu(aMenu, id, !myInGameFlag);
	return true;
}

bool TVNVORN_ContactsScreenHandler::Update()
{
	PrivUpdate();
	// A menu entry chosen in this frame's GUI pass (before this update)
	// counted for this frame only.
	myMenuSelectionFlag = false;
	return true;
}

void TVNVORN_ContactsScreenHandler::PrivUpdate()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	// Outside an online match the in-game window does no work at all, and its blink and pending
	// rebuild wait.
	if (!messaging || (myInGameFlag && !locPlayingOnline()))
		return;
	PLP_UIHandler* input = PLP_UIHandler::GetInstance();
	if (input && !myHiddenFlag)
		input->CaptureMouse();
	if (!ourPending.empty())
	{
		const u32 now = QVH_Clock::Get().GetMilliseconds();
		// 0: no blink yet (a clock past 2^31 ms is "before" 0 on the wrapping
		// comparison).
		if (ourNextBlinkMs == 0 || !QVH_Clock::IsEarlier(now, ourNextBlinkMs))
		{
			// Each turn swaps the icons of all waiting senders, which only a rebuild makes
			// visible.
			myBlinkPhaseFlag = !myBlinkPhaseFlag;
			myRebuildFlag = true;
			// A sum that wraps to exactly 0 would read as "no blink yet", so it becomes 1.
			ourNextBlinkMs = now + BLINK_MS ? now + BLINK_MS : 1;
		}
		// Told every frame: a flash that runs ignores it.
		if (myInGameFlag)
			if (PLP_MessageIndicator* indicator = PLP_MessageIndicator::GetInstance())
				(void)indicator->Flash();
	}
	else
		myBlinkPhaseFlag = false;
	// Carries out the request that the previous update noted in its last step.
	if (myInGameFlag && myCloseRequestedFlag)
	{
		// Hidden, not deactivated: the GUI stays active so that this update
		// keeps telling the indicator of the messages that come later.
		if (myManager->myFocusWidget && myManager->myFocusWidget->IsInGui(GetGuiId()))
			myManager->DropFocus(myManager->myFocusWidget);
		Hide(true);
		myCloseRequestedFlag = false;
		QC_LOG("TVNVORN_ContactsScreenHandler: in-game contacts closed by a click outside");
		return;
	}
	if (myRebuildFlag)
		RebuildContactsList();
	// The count is raised after the comparison, so the first update after showing sees 0 and skips
	// the test; testing starts with the second.
	if (myInGameFlag && !myHiddenFlag && myFramesShown++ > 0 && PrivClickedOutside())
		myCloseRequestedFlag = true;
}

bool TVNVORN_ContactsScreenHandler::PrivClickedOutside() const
{
	// A pointer set in ourPointer takes the place of the game's cursor.
	QG_Device* pointer = ourPointer ? ourPointer : PLP_Cursor::GetInstance();
	if (!pointer || myMenuSelectionFlag)
		return false;
	// A button that went down in this frame: one held since the click that
	// showed the window does not close it.
	bool pressedFlag = false;
	for (u32 button = 0; button < pointer->GetNumButtons(); ++button)
		pressedFlag = pressedFlag || pointer->WasButtonPressed(button);
	// A press on the contacts themselves, or on the message window tested next, belongs to the
	// user's work here and closes nothing.
	if (!pressedFlag || locPointerOver(*myManager, GetGuiId(), *pointer))
		return false;
	if (TVNVORN_InstantMessageScreenHandler* window = PrivWindow();
		window && locPointerOver(*myManager, window->GetGuiId(), *pointer))
		return false;
	// While the join dialog is active, a click anywhere leaves the contacts open.
	TVNVORN_JoinSameServerScreenHandler* join = TVNVORN_JoinSameServerScreenHandler::GetInstance();
	return !join || !myManager->FindActiveGui(join->GetGuiId());
}
