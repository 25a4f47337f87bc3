/*
 * Turns guestbook entries into rows of a bound text list and decides whether the local player's
 * input may be posted. Received entries go through AddEntry and own posts through AddOwnPost; both
 * end in AddLine, which formats the row, stores the message id or OWN_NEW_LINE as its row data and
 * records the author. CheckPost reads that author record, and the menu methods read the row data
 * back. Bind has to come first: without a list AddLine drops the line and records no author.
 */
#include "TVNVORN_GuestbookLines.h"

#include "PLVORN_Client.h"
#include "QG_ContextMenu.h"
#include "QG_TextList.h"
#include "QVH_Clock.h"
#include "QVH_GuestbookEntry.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_CommunityPage.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_PlayerText.h"

#include <ctime>

namespace
{
	bool locIsBlank(char16_t aChar)
	{
		return aChar == u' ' || aChar == u'\t' || aChar == u'\r' || aChar == u'\n';
	}
} // namespace

void TVNVORN_GuestbookLines::Clear()
{
	if (myList)
		myList->Clear();
	myAuthorCount = 0;
}

void TVNVORN_GuestbookLines::BeginAnswer()
{
	// One answer uses up the reload: it empties the list, and later answers extend it until
	// SetReload is called again.
	if (!myReloadFlag)
		return;
	Clear();
	myReloadFlag = false;
}

void TVNVORN_GuestbookLines::AddEntry(const QVH_GuestbookEntry& anEntry)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile author;
	if (!messaging || !messaging->GetProfile(anEntry.myAuthorId, author))
		return;
	AddLine(author, anEntry.myTime, anEntry.myText.GetText(), intptr_t(anEntry.myMessageId));
}

std::u16string TVNVORN_GuestbookLines::FormatLine(u32 aTime, const std::u16string& aColouredName, const char16_t* aText)
{
	const std::time_t when = std::time_t(aTime);
	std::tm local{};
	char time[64] = "";
	if (localtime_r(&when, &local))
		(void)std::strftime(time, sizeof(time), "%x %X", &local);
	std::u16string line;
	// The time is widened byte by byte, 19 at most. If the local time cannot be worked out, it
	// stays empty and the line starts with the space before the name.
	for (size_t at = 0; time[at] && at < 19; ++at)
		line.push_back(char16_t(u8(time[at])));
	line += u" " + aColouredName + u": " + TVNVORN_PlayerText::Plain(aText);
	return line;
}

void TVNVORN_GuestbookLines::AddLine(const QVH_Profile& anAuthor, u32 aTime, const char16_t* aText, intptr_t aRowData)
{
	if (!myList)
		return;
	// Read before the row is added, since the new row moves the end of the list; a player who has
	// scrolled up to older posts is not pulled down.
	const bool lastShownFlag = myList->IsScrolledToBottom();
	const std::u16string line = FormatLine(aTime, TVNVORN_ContactsScreenHandler::MakeColoredName(anAuthor), aText);
	(void)myList->AddItem(0, aRowData, line.c_str());
	// The newest author is last. When the record is full the oldest drops out: 5, 7, 9 followed by
	// 4 becomes 7, 9, 4. Lowering the count first keeps the write below inside the array.
	if (myAuthorCount == VISITOR_POSTS)
	{
		for (u32 at = 1; at < VISITOR_POSTS; ++at)
			myLastAuthors[at - 1] = myLastAuthors[at];
		--myAuthorCount;
	}
	myLastAuthors[myAuthorCount++] = anAuthor.myProfileId;
	if (lastShownFlag)
		myList->ScrollToBottom();
}

std::u16string TVNVORN_GuestbookLines::Trim(const char16_t* aText)
{
	std::u16string text(aText ? aText : u"");
	size_t first = 0;
	while (first < text.size() && locIsBlank(text[first]))
		++first;
	size_t last = text.size();
	while (last > first && locIsBlank(text[last - 1]))
		--last;
	return text.substr(first, last - first);
}

TVNVORN_GuestbookLines::PostCheck TVNVORN_GuestbookLines::CheckPost(
	const char16_t* aText, bool aVisitorFlag, u32 aLocalProfileId, std::u16string& aTextOut) const
{
	// The limit is tested before the text and needs a full record: authors 8, 8, 8 stop visitor 8,
	// while 8, 3, 8 or just two lines do not.
	if (aVisitorFlag && myAuthorCount == VISITOR_POSTS)
	{
		bool allOwnFlag = true;
		for (u32 at = 0; at < VISITOR_POSTS; ++at)
			allOwnFlag = allOwnFlag && myLastAuthors[at] == aLocalProfileId;
		if (allOwnFlag)
			return PostCheck::VISITOR_LIMIT;
	}
	const std::u16string text = Trim(aText);
	if (text.empty())
		return PostCheck::EMPTY;
	// Sizes are UTF-16 units after trimming: 129 are refused, while 128 pass and go through the
	// cut to 127. aTextOut is written just for an OK result.
	if (text.size() > TOO_LONG)
		return PostCheck::TOO_LONG;
	aTextOut = TVNVORN_PlayerText::Cut(text, SENT_LENGTH);
	return PostCheck::OK;
}

bool TVNVORN_GuestbookLines::GetSelectedMessageId(u32& anIdOut) const
{
	if (!myList)
		return false;
	const s32 row = myList->GetSelectedIndex();
	if (row < 0 || row >= myList->GetItemCount() || myList->GetItemData(row) == OWN_NEW_LINE)
		return false;
	anIdOut = u32(myList->GetItemData(row));
	return true;
}

bool TVNVORN_GuestbookLines::TakePost(const char16_t* anInput, bool aVisitorFlag, u32 aLocalProfileId, const Ice* aTexts,
	const char* aTooLongKey, const MessageShower& aShower, PLVORN_Client* aSession, std::u16string& aTextOut) const
{
	const PostCheck check = CheckPost(anInput, aVisitorFlag, aLocalProfileId, aTextOut);
	// EMPTY and VISITOR_LIMIT also make the result false, but without a message.
	if (check == PostCheck::TOO_LONG)
	{
		const std::u16string message = TVNVORN_OnlineText(aTexts, aTooLongKey);
		if (aShower)
			aShower(message);
		else if (aSession)
			aSession->ShowMessageText(message.c_str(), PLVORN_Client::MESSAGE_INFORMATION);
	}
	return check == PostCheck::OK;
}

void TVNVORN_GuestbookLines::AddOwnPost(const QVH_Profile& aLocal, const std::u16string& aText)
{
	AddLine(aLocal, u32(QVH_Clock::Get().GetSeconds()), aText.c_str(), OWN_NEW_LINE);
}

void TVNVORN_GuestbookLines::FillMenu(QG_ContextMenu& aMenu, const Ice* aTexts)
{
	// Cleared first because GetSelectedMessageId leaves its output untouched on failure; otherwise
	// the id from an earlier menu could still answer a command.
	myMenuMessageId = 0;
	if (aMenu.myOwner && myList && aMenu.myOwner == static_cast<QG_Widget*>(myList) && GetSelectedMessageId(myMenuMessageId))
		(void)aMenu.AddItem(TVNVORN_OnlineText(aTexts, "myContextMenuStrings.RemoveAllByProfile"), COMMAND_REMOVE_ALL_BY_PROFILE, true);
}

bool TVNVORN_GuestbookLines::TakeMenuCommand(QG_ContextMenu& aMenu, s32 anEntry, u32& anIdOut)
{
	// An id of 0 means that no line is held, so clearing it below lets a filled menu yield its
	// command once.
	if (aMenu.GetEntryValue(anEntry) != COMMAND_REMOVE_ALL_BY_PROFILE || myMenuMessageId == 0)
		return false;
	anIdOut = myMenuMessageId;
	myMenuMessageId = 0;
	return true;
}
