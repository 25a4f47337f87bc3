/*
 * Fills an online page with the ladder scores of the local player, his friends and his clan mates.
 * Showing the page through Hide sends a numbered request to the server tracker;
 * ReceiveFriendsLadder later takes only the answer with the current number, sorts it and rebuilds
 * the list. PrivInit must have found the widgets first, so Hide, ReceiveFriendsLadder and
 * HandleEvent check myInitialisedFlag before using them. Each row carries its profile id as item
 * data, which HandleEvent reads back to open a profile.
 */
#include "TVNVORN_FriendsLadderScreenHandler.h"

#include "Ice.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QVH_FriendsLadderProtocol.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_PlayerText.h"

#include <string>

TVNVORN_FriendsLadderScreenHandler* TVNVORN_FriendsLadderScreenHandler::ourInstance = nullptr;

namespace
{
	// The order must match the Colour enum, because PrivInit stores the colour read under key n in
	// myColours[n]. A colour added to the enum needs a key here too, else the loop up to
	// COLOUR_COUNT reads past the array.
	const char* const locColourKeys[] = {"myProfileColors.currentUserColor", "myProfileColors.friendOnlineColor",
		"myProfileColors.friendOfflineColor", "myProfileColors.clanmateOnlineColor", "myProfileColors.clanmateOfflineColor",
		"myProfileColors.anyoneOfflineColor"};
} // namespace

TVNVORN_FriendsLadderScreenHandler::TVNVORN_FriendsLadderScreenHandler(
	QG_Manager* aManager, PLVORN_Client* aSession, const Ice* aTexts)
	: QG_Handler(aManager, "VornholdFriendLadder_WIP")
	, mySession(aSession)
	, myTexts(aTexts)
{
	ourInstance = this;
}

TVNVORN_FriendsLadderScreenHandler::~TVNVORN_FriendsLadderScreenHandler()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_FriendsLadderScreenHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myList = myGui->GetWidget<QG_MultiColumnTextList>("myMultiColumn_Ladder", false);
	myViewButton = myGui->GetWidget<QG_Button>("myButton_ViewProfile", false);
	if (!myList || !myViewButton)
	{
		QC_LOG("Failed to find widget '%s'", myList ? "myButton_ViewProfile" : "myMultiColumn_Ladder");
		return false;
	}
	// The column types follow the fields of the row text built in ReceiveFriendsLadder: place,
	// score, rank icon, name. A change to one needs the same change to the other.
	myList->SetColumnType(0, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(1, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_LEFT_MARGIN);
	myList->SetColumnType(2, QG_MultiColumnTextList::COLUMN_TEXTURE, QG_MultiColumnTextList::ALIGN_RIGHT);
	myList->SetColumnType(3, QG_MultiColumnTextList::COLUMN_TEXT, QG_MultiColumnTextList::ALIGN_LEFT);
	for (u32 colour = 0; colour < COLOUR_COUNT; ++colour)
	{
		const Ice* node = Ice::GetMember(myTexts, locColourKeys[colour], Ice::FAIL_SILENT);
		// The mask keeps each channel in its own byte: red 255, green 128 and blue 0 give
		// 0xFFFF8000, and a value of 256 becomes 0 instead of spilling into the next channel.
		const u32 red = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myR", node)) & 0xFF;
		const u32 green = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myG", node)) & 0xFF;
		const u32 blue = u32(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myB", node)) & 0xFF;
		// Every row is drawn opaque: a colour without alpha would hide it.
		myColours[colour] = 0xFF000000u | (red << 16) | (green << 8) | blue;
	}
	// Set only once both widgets were found, so a failed attempt is repeated on the next Activate.
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_FriendsLadderScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	Hide(true);
	return true;
}

void TVNVORN_FriendsLadderScreenHandler::Hide(bool aHideFlag)
{
	if (!aHideFlag && myManager && !myManager->FindActiveGui(myGuiId))
		(void)myManager->ActivateGui(myGuiId, QG_Event::NoGuiId());
	// Set after the activation above: Activate calls Hide(true), and if it runs in there the flag
	// must still end up as asked here.
	myHiddenFlag = aHideFlag;
	if (!myInitialisedFlag || !myGui)
		return;
	myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	if (aHideFlag)
		return;
	myViewButton->SetState(QG_Widget::STATE_DISABLED);
	PrivRequest();
}

void TVNVORN_FriendsLadderScreenHandler::PrivRequest()
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_ServerTracker* tracker = QVH_ServerTracker::GetInstance();
	if (!messaging || !tracker)
		return;
	QVH_FriendsLadderProtocol::FriendsLadderReq request;
	request.myRequestId = ++myRequestNumber;
	if (const QVH_Profile* own = messaging->GetOwnProfile())
		request.AddFriend(own->myProfileId);
	// Friends go in before clan mates, so when the request reaches MAX_FRIENDS the clan mates are
	// left out first. The local profile, added before both, takes one of those places.
	for (const QVH_ProfileIdSet* ids : {&messaging->GetFriends(), &messaging->GetClanMembers()})
		for (s32 at = 0; at < ids->Count() && request.myProfileIds.Count() < QVH_FriendsLadderProtocol::MAX_FRIENDS; ++at)
			request.AddFriend((*ids)[at]);
	mySentCount = u32(request.myProfileIds.Count());
	tracker->GetFriendsLadder(request, this);
}

u32 TVNVORN_FriendsLadderScreenHandler::PrivRowColour(u32 aProfileId, const QVH_Profile& aProfile) const
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	const QVH_Profile* own = messaging ? messaging->GetOwnProfile() : nullptr;
	const bool online = aProfile.myOnlineStatus != 0;
	// The first match wins: the local player keeps his own colour, and a friend who is also a clan
	// mate is coloured as a friend.
	if (own && own->myProfileId == aProfileId)
		return myColours[COLOUR_CURRENT_USER];
	if (messaging && messaging->GetFriends().Contains(aProfileId))
		return myColours[online ? COLOUR_FRIEND_ONLINE : COLOUR_FRIEND_OFFLINE];
	if (messaging && messaging->GetClanMembers().Contains(aProfileId))
		return myColours[online ? COLOUR_CLANMATE_ONLINE : COLOUR_CLANMATE_OFFLINE];
	return myColours[COLOUR_ANYONE];
}

bool TVNVORN_FriendsLadderScreenHandler::ReceiveFriendsLadder(const QVH_FriendsLadderProtocol::FriendsLadderRsp& anAnswer)
{
	if (anAnswer.myRequestId != myRequestNumber)
	{
		QC_LOG("request id mismatch when receiving friends ladder, ignoring response from server");
		return true;
	}
	if (!myInitialisedFlag)
		return false;
	QVH_FriendsLadderProtocol::FriendsLadderRsp sorted;
	// The cut comes before the sorting, so it keeps the first entries as they arrived, not the
	// best ones: with 3 profiles sent and 5 entries received, entries 0 to 2 are taken and then
	// sorted.
	for (s32 at = 0; at < anAnswer.myEntries.Count() && u32(at) < mySentCount; ++at)
		sorted.AddEntry(anAnswer.myEntries[at].myProfileId, anAnswer.myEntries[at].myScore);
	sorted.SortByScore();
	myList->Clear();
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	for (s32 at = 0; at < sorted.myEntries.Count(); ++at)
	{
		const u32 id = sorted.myEntries[at].myProfileId;
		QVH_Profile profile;
		if (!messaging || !messaging->GetProfile(id, profile))
			continue;
		// The place is the sorted index plus one, whatever was skipped before it: of three entries
		// with the second not cached, the rows show places 1 and 3.
		const std::u16string row = TVNVORN_LadderScreen::Number(s64(at + 1)) + u"\\"
			+ TVNVORN_LadderScreen::Number(s64(s32(sorted.myEntries[at].myScore))) + u"\\"
			+ TVNVORN_LadderScreen::RankIcon(mySession, profile.myRank) + u"\\"
			+ TVNVORN_PlayerText::Cell(profile.myName.GetText());
		(void)myList->AddItem(PrivRowColour(id, profile), intptr_t(id), row.c_str());
	}
	return false;
}

bool TVNVORN_FriendsLadderScreenHandler::HandleEvent(QG_Event& anEvent)
{
	if (!myInitialisedFlag || myHiddenFlag)
		return true;
	const s32 row = myList->GetSelectedIndex();
	if ((anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myViewButton->GetId())
	{
		if (row >= 0)
			TVNVORN_LadderScreen::OpenProfile(u32(myList->GetItemData(row)));
		return true;
	}
	if (anEvent.myFlags & QG_Event::FLAG_SELECTION_CHANGED)
		myViewButton->SetState(
			anEvent.myWidgetId == myList->GetId() && row >= 0 ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	if (anEvent.myWidgetId == myList->GetId() && (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
		&& !(anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && row >= 0)
	{
		// Clicks are counted by profile id rather than by row, since a new answer may put another
		// profile on the same row.
		const u32 id = u32(myList->GetItemData(row));
		if (myClicks.Click(id))
			TVNVORN_LadderScreen::OpenProfile(id);
	}
	return true;
}
