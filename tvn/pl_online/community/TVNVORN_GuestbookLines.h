// TVNVORN_GuestbookLines: what the clan and the profile guestbook pages
// share: the list of posts, a line per post "%.19s %s: %s" (local time
// "%x %X", the author's name in its colour, the text), the authors of the
// last three lines (a visitor posts no more than three lines in a row),
// the request ids (only the answer to the latest request is taken) and the
// reload flag (the next answer replaces the list instead of extending it),
// and the post's text: trimmed, refused above 128 characters, sent cut at
// 127.
//
// Another player's text is shown as text: markup and control characters
// are taken out before the line is formed (TVNVORN_PlayerText::Plain), and
// the author's name is cleaned before it is coloured (MakeColoredName).
// The list is the page's widget, not owned. Main thread only.
#pragma once

#include "QC_Types.h"

#include <cstdint>
#include <functional>
#include <string>

class Ice;
class PLVORN_Client;
class QG_ContextMenu;
class QG_TextList;
class QVH_GuestbookEntry;
class QVH_Profile;

class TVNVORN_GuestbookLines
{
public:
	// Characters of a post sent, at most; longer than TOO_LONG refuses it.
	static constexpr size_t SENT_LENGTH = 127;
	static constexpr size_t TOO_LONG = 128;
	static constexpr u32 VISITOR_POSTS = 3;
	// The row data of a line the local player has just posted.
	static constexpr intptr_t OWN_NEW_LINE = -1;
	// The line menu's command: every post of the line's author.
	static constexpr s32 COMMAND_REMOVE_ALL_BY_PROFILE = 23;
	// Shows a message (the session's message dialog when null).
	using MessageShower = std::function<void(const std::u16string&)>;

	enum class PostCheck
	{
		OK,
		EMPTY,
		TOO_LONG,
		VISITOR_LIMIT,
	};

	void Bind(QG_TextList* aList) { myList = aList; }
	// The list and the last authors emptied.
	void Clear();
	// The next request's id (the ids only grow).
	u32 NextRequest() { return ++myRequestId; }
	u32 GetRequestId() const { return myRequestId; }
	bool IsCurrent(u32 aRequestId) const { return aRequestId == myRequestId; }
	void SetReload(bool aFlag) { myReloadFlag = aFlag; }
	// An answer begins: a reload empties the list first.
	void BeginAnswer();
	// The entry's line, when its author is cached (else nothing).
	void AddEntry(const QVH_GuestbookEntry& anEntry);
	void AddLine(const QVH_Profile& anAuthor, u32 aTime, const char16_t* aText, intptr_t aRowData);
	// aText trimmed, and whether it may be posted by aVisitorFlag's player;
	// aTextOut takes what is sent (at most SENT_LENGTH characters).
	PostCheck CheckPost(const char16_t* aText, bool aVisitorFlag, u32 aLocalProfileId, std::u16string& aTextOut) const;
	// The input's text as a post of aLocalProfileId's: true, with what is
	// sent, when it may go; a text too long shows aTooLongKey's text (of
	// aTexts) through aShower, or aSession's message dialog without one.
	bool TakePost(const char16_t* anInput, bool aVisitorFlag, u32 aLocalProfileId, const Ice* aTexts,
		const char* aTooLongKey, const MessageShower& aShower, PLVORN_Client* aSession, std::u16string& aTextOut) const;
	// The line of a post just sent, at once (it cannot be deleted).
	void AddOwnPost(const QVH_Profile& aLocal, const std::u16string& aText);
	// The message id of the selected line; false for none or a new own one.
	bool GetSelectedMessageId(u32& anIdOut) const;
	// The owner's menu on a line of the service's: one entry, every post of
	// its author; the line's message id is kept for the command.
	void FillMenu(QG_ContextMenu& aMenu, const Ice* aTexts);
	// Whether entry anEntry of the menu is that command, with its id.
	bool TakeMenuCommand(QG_ContextMenu& aMenu, s32 anEntry, u32& anIdOut);
	u32 GetLastAuthorCount() const { return myAuthorCount; }

	// The line a post shows as ("%.19s %s: %s").
	static std::u16string FormatLine(u32 aTime, const std::u16string& aColouredName, const char16_t* aText);
	static std::u16string Trim(const char16_t* aText);

private:
	QG_TextList* myList = nullptr;
	u32 myLastAuthors[VISITOR_POSTS] = {};
	u32 myAuthorCount = 0;
	u32 myRequestId = 0;
	u32 myMenuMessageId = 0;
	bool myReloadFlag = false;
};
