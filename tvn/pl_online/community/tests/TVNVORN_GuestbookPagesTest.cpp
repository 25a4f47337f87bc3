// The guestbook and edit pages on their GUI file
// data/gui/online_guestbook.zadiv, the profile pages inside the profile
// pop-up (data/gui/online_profile.zadiv) that makes them, the clan pages on
// their own; compiled without their skin over the GUI tests' logging
// drawer, with the demo's online texts. The messaging service writes into
// a message of the test's own, read back as the service would; answers are
// laid by hand into the pages; times come from the scripted clock.
#include "TVNVORN_ClanEditScreenHandler.h"
#include "TVNVORN_ClanGuestbookScreenHandler.h"
#include "TVNVORN_ClanMessageAllScreenHandler.h"
#include "TVNVORN_GuestbookLines.h"
#include "TVNVORN_OnlineGuiTest.h"
#include "TVNVORN_ProfileEditScreenHandler.h"
#include "TVNVORN_ProfileGuestbookScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

#include "Ice.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanGuestbook.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using Payload = QVH_Test::Payload;
	constexpr u32 locOwnId = 77; // leader of clan 31
	constexpr u32 locBrannId = 500; // leader of clan 40
	constexpr u32 locCaraId = 600; // no clan
	const char* const locClanBook = "VornholdClanGuestbook_WIP";
	const char* const locProfileBook = "VornholdProfileGuestbook_WIP";
	const char* const locClanEdit = "VornholdClanEdit_WIP";
	const char* const locProfileEdit = "VornholdProfileEdit_WIP";
	const char* const locMessageAll = "VornholdCLANDialog_WIP";
	const char* const locProfilePopUp = "VornholdProfilePOPUP_WIP";

	// The pages run against the real messaging service, which writes its bytes into myOutgoing. A
	// test drives a page by widget presses, compares what Sent() returns with bytes built by Post,
	// Get and Delete, and lays the answer in with ProfileAnswer or ClanAnswer under the page's
	// current request id.
	class TVNVORN_GuestbookPagesTest : public TVNVORN_OnlineGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(SetUpOnline({"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown",
				"ContextSelected", "ContextBack"}));
			for (const char* gui : {"online_guestbook", "online_profile"})
				ASSERT_NO_FATAL_FAILURE(LoadOnlineGui(gui));
			myOwn = QVH_Test::MakeProfile(u"Ansgar", locOwnId, 31, 1, 3, 1);
			// The service is given the address of myOwn, so the profile is filled in before this
			// call and is a member that lasts until TearDown has destroyed the service.
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			ASSERT_NE(myMessaging, nullptr);
			ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
			// The authors go into the cache before a page shows lines: a guestbook entry whose
			// author is not cached is left out of the list, which one test checks with the id
			// 12345.
			myMessaging->AddProfileToCache(myOwn);
			myMessaging->AddProfileToCache(QVH_Test::MakeProfile(u"Brann", locBrannId, 40, 1, 2, 1));
			myMessaging->AddProfileToCache(QVH_Test::MakeProfile(u"Cara", locCaraId, 0, 1, 2, 0));
			myClanBookPage = std::make_unique<TVNVORN_ClanGuestbookScreenHandler>(&myManager, nullptr, myTexts, myTexts);
			myClanEditPage = std::make_unique<TVNVORN_ClanEditScreenHandler>(&myManager, nullptr, myTexts, myTexts);
			myMessageAllDialog = std::make_unique<TVNVORN_ClanMessageAllScreenHandler>(&myManager, myTexts, myTexts);
			myProfilePopUp = std::make_unique<TVNVORN_ProfilePopUpScreenHandler>(&myManager, nullptr, myTexts, myTexts);
			// GetInstance gives the page only once the pop-up above has made it, so this line has
			// to follow the pop-up's construction.
			myProfileBookPage = TVNVORN_ProfileGuestbookScreenHandler::GetInstance();
			ASSERT_NE(myProfileBookPage, nullptr) << "the profile pop-up makes its guestbook";
			ASSERT_NE(TVNVORN_ProfileEditScreenHandler::GetInstance(), nullptr) << "and its edit page";
			// The profile's guestbook and edit GUIs and the dialog for all members are not
			// activated here; the dialog's GUI is expected to become active through its own
			// Hide(false).
			for (const char* gui : {locClanBook, locClanEdit, locProfilePopUp})
				ASSERT_TRUE(myGuis.Activate(gui)) << gui;
			// Both showers collect into one list, so a test sees the messages of either book in
			// the order they were shown. The lambda holds the fixture's address.
			for (TVNVORN_ClanGuestbookScreenHandler::MessageShower* shower : {&myClanShower, &myProfileShower})
				*shower = [this](const std::u16string& aText) { myMessages.push_back(TVNVORN_Narrow(aText)); };
			myClanBookPage->SetMessageShower(myClanShower);
			myProfileBookPage->SetMessageShower(myProfileShower);
			(void)Sent();
		}
		void TearDown() override
		{
			// Teardown runs against the order of SetUp: the pages first, then the tracker, then
			// messaging, and the GUI manager's side last, because the pages were built on the
			// manager and after both services. myProfileBookPage must not be used once the pop-up
			// is gone.
			myProfilePopUp.reset();
			myMessageAllDialog.reset();
			myClanEditPage.reset();
			myClanBookPage.reset();
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			TearDownOnline();
		}

		// Gives the bytes written since the last call and leaves nothing behind, so a bare call
		// throws away what a test does not care about. The qualified name is needed because this
		// overload hides the base's one.
		std::vector<u8> Sent() { return TVNVORN_OnlineGuiTest::Sent(myOutgoing); }
		// The bytes of a post: number, owner of the book, flag, request id, text. The tests use
		// 118 for a profile's book and 53 for a clan's; the flag is 1 when the book's owner or the
		// clan's leader writes, 0 for a visitor.
		static std::vector<u8> Post(u16 aNumber, u32 anOwner, u32 aFlag, u32 aRequest, const std::u16string& aText)
		{
			return Payload().U16(aNumber).U32(anOwner).U32(aFlag).U32(aRequest).Wide(aText).myBytes;
		}
		// The request for a book's lines, 119 for a profile and 54 for a clan. The request id
		// stands before the owner here, the other way round than in a post.
		static std::vector<u8> Get(u16 aNumber, u32 aRequest, u32 anOwner)
		{
			return Payload().U16(aNumber).U32(aRequest).U32(anOwner).myBytes;
		}
		// The deletion of a post, 121 in a profile's book and 56 in a clan's. Its flag is one
		// byte, where the post's flag takes four.
		static std::vector<u8> Delete(u16 aNumber, u32 aMessageId, u8 aFlag)
		{
			return Payload().U16(aNumber).U32(aMessageId).U8(aFlag).myBytes;
		}
		// Puts several messages behind one another, so that a comparison with Sent() checks their
		// order too and fails on an extra message between them.
		static std::vector<u8> Join(std::initializer_list<std::vector<u8>> aParts)
		{
			std::vector<u8> joined;
			for (const std::vector<u8>& part : aParts)
				joined.insert(joined.end(), part.begin(), part.end());
			return joined;
		}
		// The cast is unchecked: aName has to name a text input of that GUI.
		QG_TextInput* Input(const char* aGui, const char* aName) { return static_cast<QG_TextInput*>(myGuis.Widget(aGui, aName)); }
		QG_TextList* List(const char* aGui, const char* aName) { return static_cast<QG_TextList*>(myGuis.Widget(aGui, aName)); }
		void Type(const char* aGui, const char16_t* aText) { Input(aGui, "myTextInput_MessageInput")->SetText(aText); }
		std::string Typed(const char* aGui, const char* aName = "myTextInput_MessageInput")
		{
			const char16_t* text = Input(aGui, aName)->GetText();
			// An input without text may give null; it counts as empty here, so tests can compare
			// with "".
			return text ? TVNVORN_Narrow(text) : "";
		}
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		s32 State(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName)->GetState(); }
		// The lines' texts after their time (the 19 characters and a blank
		// before the name).
		std::vector<std::string> Lines(const char* aGui, const char* aList = "myTextList_ChatText")
		{
			std::vector<std::string> lines;
			QG_TextList* list = List(aGui, aList);
			// A missing list gives no lines instead of a crash, so a test fails on its count.
			for (s32 row = 0; list && row < list->GetItemCount(); ++row)
			{
				QC_Str<char16_t> text;
				(void)list->GetItemText(row, text);
				const std::string line = TVNVORN_Narrow(text.GetText());
				// The author's name opens with its colour markup, so the first "<#" marks where
				// the time ends. A line without such markup is kept whole.
				const size_t name = line.find("<#");
				lines.push_back(name == std::string::npos ? line : line.substr(name));
			}
			return lines;
		}
		static QVH_GuestbookEntry Entry(const char16_t* aText, u32 anAuthor, u32 aMessageId)
		{
			QVH_GuestbookEntry entry;
			entry.myText.Assign(aText);
			// One fixed time for the entries is enough, since Lines() cuts the time off before a
			// test compares.
			entry.myTime = 1700000000;
			entry.myAuthorId = anAuthor;
			entry.myMessageId = aMessageId;
			return entry;
		}
		// Hands the page an answer directly, without going through the messaging service. The page
		// takes it only under its latest request id, so tests read that id just before the call,
		// or pass an old one to see it dropped.
		void ProfileAnswer(u32 aRequest, std::vector<QVH_GuestbookEntry> anEntries, bool aRefusedFlag = false)
		{
			QVH_ProfileGuestbookProtocol::Guestbook book;
			book.myRequestId = aRequest;
			book.myPostingRefusedFlag = aRefusedFlag;
			for (const QVH_GuestbookEntry& entry : anEntries)
				(void)book.myEntries.Add(entry);
			myProfileBookPage->ReceiveProfileGuestbook(book);
		}
		// The clan book's counterpart to ProfileAnswer; a clan's answer is built without a refusal
		// flag.
		void ClanAnswer(u32 aRequest, std::vector<QVH_GuestbookEntry> anEntries)
		{
			QVH_ClanGuestbook book;
			book.myRequestId = aRequest;
			for (const QVH_GuestbookEntry& entry : anEntries)
				(void)book.myEntries.Add(entry);
			myClanBookPage->ReceiveClanGuestbook(book);
		}
		// The profile pop-up on aProfileId with its guestbook shown.
		void ShowProfileBook(u32 aProfileId)
		{
			// The request for the lines goes out before the page is shown. DisplayProfile may send
			// messages of its own, so a test either looks at the end of the sent bytes or discards
			// them.
			myProfilePopUp->DisplayProfile(aProfileId);
			myProfilePopUp->RequestGuestbook();
			myProfilePopUp->ShowGuestbook();
		}
		// The members are the same whatever aClanId is, so the own player is listed first for clan
		// 40 as well. The guestbook page still treats him as a visitor there: his rights do not
		// come from this list.
		TVNVORN_ClanPopUpScreenHandler::ClanInfo Clan(u32 aClanId)
		{
			TVNVORN_ClanPopUpScreenHandler::ClanInfo clan;
			clan.myClanId = aClanId;
			clan.myName = u"Owls";
			clan.myMotto = u"Old motto";
			clan.myMessageOfTheDay = u"Old news";
			clan.myHomepage = u"owls.example";
			clan.myMembers.push_back({locOwnId, 1, u"Ansgar"});
			clan.myMembers.push_back({locBrannId, 3, u"Brann"});
			// The leader and the player of the week are positions in myMembers, not profile ids: 0
			// is Ansgar and 1 is Brann, whose id 500 the edit page then sends.
			clan.myLeader = 0;
			clan.myPlayerOfTheWeek = 1;
			return clan;
		}

		QVH_Messaging* myMessaging = nullptr;
		std::unique_ptr<TVNVORN_ClanGuestbookScreenHandler> myClanBookPage;
		std::unique_ptr<TVNVORN_ClanEditScreenHandler> myClanEditPage;
		std::unique_ptr<TVNVORN_ClanMessageAllScreenHandler> myMessageAllDialog;
		std::unique_ptr<TVNVORN_ProfilePopUpScreenHandler> myProfilePopUp;
		// Not owned: the profile pop-up made it, and the pointer is good only as long as the
		// pop-up lives.
		TVNVORN_ProfileGuestbookScreenHandler* myProfileBookPage = nullptr;
		TVNVORN_ClanGuestbookScreenHandler::MessageShower myClanShower;
		TVNVORN_ProfileGuestbookScreenHandler::MessageShower myProfileShower;
		// The messages that the two guestbook pages showed the player, oldest first.
		std::vector<std::string> myMessages;
	};
} // namespace

// The post's text: trimmed, refused only above 128 characters, sent cut at
// 127; a visitor whose lines are the last three posts no more.
TEST(TVNVORN_GuestbookLinesTest, APostIsTrimmedCheckedAndCut)
{
	struct Case
	{
		const char* myName;
		std::u16string myText;
		TVNVORN_GuestbookLines::PostCheck myCheck;
		size_t mySentLength;
	};
	// The length is judged after trimming: 128 characters between blanks pass like 128 alone, and
	// both are sent as 127. From 129 on the post is refused, and a refused post leaves the sent
	// text empty.
	const Case cases[] = {
		{"blanks", u"  \t ", TVNVORN_GuestbookLines::PostCheck::EMPTY, 0},
		{"trimmed", u"  hi  ", TVNVORN_GuestbookLines::PostCheck::OK, 2},
		{"127", std::u16string(127, u'a'), TVNVORN_GuestbookLines::PostCheck::OK, 127},
		{"128 is cut", std::u16string(128, u'a'), TVNVORN_GuestbookLines::PostCheck::OK, 127},
		{"128 and blanks", u"   " + std::u16string(128, u'a') + u"   ", TVNVORN_GuestbookLines::PostCheck::OK, 127},
		{"129", std::u16string(129, u'a'), TVNVORN_GuestbookLines::PostCheck::TOO_LONG, 0},
	};
	// The book holds no lines, so the rule about three posts in a row cannot decide a case here.
	TVNVORN_GuestbookLines lines;
	for (const Case& c : cases)
	{
		std::u16string sent;
		EXPECT_EQ(lines.CheckPost(c.myText.c_str(), true, locOwnId, sent), c.myCheck) << c.myName;
		EXPECT_EQ(sent.size(), c.mySentLength) << c.myName;
	}
	// Markup and the control character are taken out of the text, "<#F00>x</>\x01y" becoming "xy",
	// while the name keeps its colour. The escape ends before the y, which is no hex digit.
	const std::string line = TVNVORN_Narrow(TVNVORN_GuestbookLines::FormatLine(0, u"<#FFF>Brann</>", u"<#F00>x</>\x01y"));
	ASSERT_NE(line.find(" <#FFF>"), std::string::npos) << line;
	// The comparison starts at the name, so the formatted time in front of it plays no part.
	EXPECT_EQ(line.substr(line.find(" <#FFF>")), " <#FFF>Brann</>: xy");
}

// A visitor posts three lines in a row, the fourth is refused while the
// input keeps its text; an answer to an older request is dropped; another
// player's markup shows as text.
TEST_F(TVNVORN_GuestbookPagesTest, AVisitorPostsThreeLinesAndTheFourthIsRefused)
{
	ShowProfileBook(locCaraId);
	EXPECT_FALSE(myProfileBookPage->IsHidden());
	std::vector<u8> sent = Sent();
	const std::vector<u8> get = Get(119, myProfileBookPage->GetLines().GetRequestId(), locCaraId);
	ASSERT_GE(sent.size(), get.size());
	// Only the end is compared, as showing the profile may send other messages before the request.
	EXPECT_EQ(std::vector<u8>(sent.end() - s64(get.size()), sent.end()), get);
	// The id of the list request. A post takes the next id, so the three posts below carry first +
	// 1 to first + 3.
	const u32 first = myProfileBookPage->GetLines().GetRequestId();
	EXPECT_EQ(State(locProfileBook, "myButton_ClearPosts"), QG_Widget::STATE_DISABLED) << "not the own book";
	for (const char16_t* text : {u" one ", u"two", u"three"})
	{
		Type(locProfileBook, text);
		Press(*myProfileBookPage, locProfileBook, "myButton_Send");
		EXPECT_EQ(Typed(locProfileBook), "");
	}
	// The blanks around "one" are gone, and no list request follows a visitor's post.
	EXPECT_EQ(Sent(), Join({Post(118, locCaraId, 0, first + 1, u"one"), Post(118, locCaraId, 0, first + 2, u"two"),
						   Post(118, locCaraId, 0, first + 3, u"three")}));
	Type(locProfileBook, u"four");
	Press(*myProfileBookPage, locProfileBook, "myButton_Send");
	// The book now ends with three lines of the player's own, so "four" is stopped in the page and
	// never reaches the service.
	EXPECT_TRUE(Sent().empty());
	EXPECT_EQ(Typed(locProfileBook), "four");
	// The answer to the first request is older than the posts.
	ProfileAnswer(first, {Entry(u"late", locBrannId, 9001)});
	// The page waits for first + 3 by now, so the answer under first is dropped. Had it been
	// taken, the one late line would have replaced the three posts.
	EXPECT_EQ(Lines(locProfileBook).size(), 3u);
	// Someone else's line lets the visitor post again; its markup is text.
	myProfilePopUp->HideSubscreens();
	ShowProfileBook(locCaraId);
	(void)Sent();
	// Brann's line comes last and ends the player's run of three, which is what lets "five"
	// through further down.
	ProfileAnswer(myProfileBookPage->GetLines().GetRequestId(),
		{Entry(u"one", locOwnId, 9001), Entry(u"two", locOwnId, 9002), Entry(u"three", locOwnId, 9003), Entry(u"<#F00>x</>", locBrannId, 9004)});
	const std::vector<std::string> lines = Lines(locProfileBook);
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_NE(lines[3].find("Brann</>: x"), std::string::npos) << lines[3];
	EXPECT_EQ(lines[3].find("<#F00>"), std::string::npos) << lines[3];
	// Too long: the message, and the input keeps its text.
	Type(locProfileBook, std::u16string(129, u'w').c_str());
	Press(*myProfileBookPage, locProfileBook, "myButton_Send");
	// The length is refused with a message, while the fourth post in a row above was refused
	// without one: this is the first message in the list.
	EXPECT_EQ(myMessages, std::vector<std::string>{"That post is too long."});
	EXPECT_EQ(Typed(locProfileBook).size(), 129u);
	EXPECT_TRUE(Sent().empty());
	Type(locProfileBook, u"five");
	Press(*myProfileBookPage, locProfileBook, "myButton_Send");
	EXPECT_FALSE(Sent().empty());
	// A book that refuses the player's posts disables the send button.
	ProfileAnswer(myProfileBookPage->GetLines().GetRequestId(), {}, true);
	// The answer carried no entries, so the three-line rule cannot be what stops "six"; the
	// refusal flag alone does.
	EXPECT_EQ(State(locProfileBook, "myButton_Send"), QG_Widget::STATE_DISABLED);
	Type(locProfileBook, u"six");
	Press(*myProfileBookPage, locProfileBook, "myButton_Send");
	EXPECT_TRUE(Sent().empty());
}

// The owner deletes one post (flag 0) or every post of its author from the
// line's menu (flag 1), and the list is asked for again; a line posted in
// this session cannot be deleted.
TEST_F(TVNVORN_GuestbookPagesTest, TheOwnerDeletesAPostOrEveryPostOfItsAuthor)
{
	ShowProfileBook(locOwnId);
	(void)Sent();
	EXPECT_EQ(State(locProfileBook, "myButton_ClearPosts"), QG_Widget::STATE_NORMAL);
	ProfileAnswer(myProfileBookPage->GetLines().GetRequestId(),
		{Entry(u"hello", locCaraId, 9001), Entry(u"again", locCaraId, 9002), Entry(u"hi", locBrannId, 9003), Entry(u"gone", 12345, 9004)});
	// Shown are rows 0 and 1 by Cara and row 2 by Brann; the selections below count these rows,
	// not the entries of the answer.
	EXPECT_EQ(Lines(locProfileBook).size(), 3u) << "an author not cached is left out";
	QG_TextList* list = List(locProfileBook, "myTextList_ChatText");
	ASSERT_TRUE(list->SetSelectedIndex(2));
	Press(*myProfileBookPage, locProfileBook, "myButton_ClearPosts");
	// Read after the press, because the deletion asks for the list again under a new id.
	u32 request = myProfileBookPage->GetLines().GetRequestId();
	EXPECT_EQ(Sent(), Join({Delete(121, 9003, 0), Get(119, request, locOwnId)}));
	// The deleted line is gone at once, before an answer to the new request has come.
	EXPECT_EQ(Lines(locProfileBook).size(), 2u);
	ASSERT_TRUE(list->SetSelectedIndex(0));
	QG_ContextMenu menu(list);
	ASSERT_TRUE(myProfileBookPage->SetupContextMenu(menu));
	// The menu belongs to the selected line, so the selection has to be made before
	// SetupContextMenu.
	ASSERT_EQ(menu.myEntries.Count(), 1);
	EXPECT_EQ(TVNVORN_Narrow(menu.myEntries[0].myText.GetText()), "Remove every post of this player");
	myProfileBookPage->HandleContextMenuSelection(menu, 0);
	request = myProfileBookPage->GetLines().GetRequestId();
	// The message names one post, 9001, and no author; flag 1 is what widens the deletion to the
	// other posts of that post's author.
	EXPECT_EQ(Sent(), Join({Delete(121, 9001, 1), Get(119, request, locOwnId)}));
	// The reload replaces the list.
	ProfileAnswer(request, {Entry(u"hi", locBrannId, 9005)});
	EXPECT_EQ(Lines(locProfileBook).size(), 1u);
	// The owner's own post: flag 1, shown at once, not deletable.
	Type(locProfileBook, u"mine");
	Press(*myProfileBookPage, locProfileBook, "myButton_Send");
	EXPECT_EQ(Sent(), Post(118, locOwnId, 1, myProfileBookPage->GetLines().GetRequestId(), u"mine"));
	ASSERT_EQ(Lines(locProfileBook).size(), 2u);
	// Row 1 was put there by the page when it posted, not by an answer, so no message id has come
	// for it that a deletion could name.
	ASSERT_TRUE(list->SetSelectedIndex(1));
	Press(*myProfileBookPage, locProfileBook, "myButton_ClearPosts");
	EXPECT_TRUE(Sent().empty());
}

// The clan's book: a visitor's three-line limit, the leader's post flag,
// the delete button only for the clan's leader and officers.
TEST_F(TVNVORN_GuestbookPagesTest, TheClanBookKnowsVisitorsMembersAndItsLeader)
{
	myClanBookPage->ReceiveClanInfo(Clan(40));
	// The clan's page asks for its lines as soon as it gets the clan, and sends nothing else.
	EXPECT_EQ(Sent(), Get(54, myClanBookPage->GetLines().GetRequestId(), 40));
	// For a visitor the button and its plate are hidden, where the profile's book only disables
	// its button.
	EXPECT_EQ(State(locClanBook, "myButton_ClearPosts"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State(locClanBook, "myPlate_ButtonBG01"), QG_Widget::STATE_HIDDEN);
	ClanAnswer(myClanBookPage->GetLines().GetRequestId(), {Entry(u"<b>hail</b>", locBrannId, 7001)});
	for (const char16_t* text : {u"a", u"b", u"c", u"d"})
	{
		Type(locClanBook, text);
		Press(*myClanBookPage, locClanBook, "myButton_Send");
	}
	// Brann's line and the posts a, b and c; d is the fourth in a row and stays in the input.
	EXPECT_EQ(Lines(locClanBook).size(), 4u);
	EXPECT_EQ(Typed(locClanBook), "d");
	QG_ContextMenu visitorMenu(List(locClanBook, "myTextList_ChatText"));
	ASSERT_TRUE(List(locClanBook, "myTextList_ChatText")->SetSelectedIndex(0));
	ASSERT_TRUE(myClanBookPage->SetupContextMenu(visitorMenu));
	// The menu is set up for a visitor too, but stays without entries, even on a selected line.
	EXPECT_EQ(visitorMenu.myEntries.Count(), 0);
	(void)Sent();
	// The own clan: no limit, the leader's flag, deletions.
	myClanBookPage->ReceiveClanInfo(Clan(31));
	EXPECT_EQ(State(locClanBook, "myButton_ClearPosts"), QG_Widget::STATE_NORMAL);
	(void)Sent();
	for (const char16_t* text : {u"1", u"2", u"3", u"4"})
	{
		Type(locClanBook, text);
		Press(*myClanBookPage, locClanBook, "myButton_Send");
	}
	const std::vector<u8> sent = Sent();
	// The id is read after the loop, so it is the one the fourth post took; the three earlier
	// posts stand before it in the sent bytes.
	const std::vector<u8> fourth = Post(53, 31, 1, myClanBookPage->GetLines().GetRequestId(), u"4");
	ASSERT_GE(sent.size(), fourth.size());
	EXPECT_EQ(std::vector<u8>(sent.end() - s64(fourth.size()), sent.end()), fourth);
	ClanAnswer(myClanBookPage->GetLines().GetRequestId(), {Entry(u"x", locBrannId, 7002)});
	// The answer replaces the four lines the page had added itself, leaving one that has an id and
	// can be deleted.
	ASSERT_EQ(Lines(locClanBook).size(), 1u) << "the leader's post reloads";
	ASSERT_TRUE(List(locClanBook, "myTextList_ChatText")->SetSelectedIndex(0));
	Press(*myClanBookPage, locClanBook, "myButton_ClearPosts");
	EXPECT_EQ(Sent(), Join({Delete(56, 7002, 0), Get(54, myClanBookPage->GetLines().GetRequestId(), 31)}));
	// Return in the input posts; a hidden page takes no answer.
	Type(locClanBook, u"by return");
	Input(locClanBook, "myTextInput_MessageInput")->OnKey(QG_Editable::KEY_ENTER);
	// The key goes to the input, not to the page, so the test lets the page run an update before
	// it looks for the post.
	ASSERT_TRUE(myClanBookPage->Update());
	EXPECT_EQ(Sent(), Post(53, 31, 1, myClanBookPage->GetLines().GetRequestId(), u"by return"));
	myClanBookPage->Hide(true);
	ClanAnswer(myClanBookPage->GetLines().GetRequestId(), {});
	myClanBookPage->Hide(false);
	// The deletion emptied the list and "by return" made it one line. The answer without entries
	// carried the right id, so taking it would have left none.
	EXPECT_EQ(Lines(locClanBook).size(), 1u);
}

// The clan's edit page sends the three texts with the player of the week
// (45) and asks for the clan again (47); Tab goes round the three inputs.
TEST_F(TVNVORN_GuestbookPagesTest, TheClanEditPageSendsThePageAndAsksForTheClanAgain)
{
	myClanEditPage->ReceiveClanInfo(Clan(31));
	EXPECT_FALSE(myClanEditPage->IsHidden());
	EXPECT_EQ(Typed(locClanEdit, "myTextInput_ClanMotto"), "Old motto");
	EXPECT_EQ(Typed(locClanEdit, "myTextInput_Motd"), "Old news");
	EXPECT_EQ(Typed(locClanEdit, "myTextInput_HomepageLink"), "owls.example");
	Input(locClanEdit, "myTextInput_ClanMotto")->SetText(u"Onwards");
	Input(locClanEdit, "myTextInput_Motd")->SetText(u"");
	Press(*myClanEditPage, locClanEdit, "myButton_Update");
	// The emptied message of the day goes out as an empty text in its place between motto and
	// homepage. The player of the week goes as a profile id, after the texts.
	EXPECT_EQ(Sent(), Join({Payload().U16(45).Wide(u"Onwards").Wide(u"").Wide(u"owls.example").U32(locBrannId).myBytes,
						   Payload().U16(47).U32(31).U32(0).myBytes}));
	EXPECT_FALSE(myClanEditPage->IsHidden()) << "the page stays open";
	// The first input stands again at the end, so the third Tab has to lead from the homepage back
	// to the motto.
	const char* const inputs[] = {"myTextInput_ClanMotto", "myTextInput_Motd", "myTextInput_HomepageLink", "myTextInput_ClanMotto"};
	(void)myManager.SetFocusWidget(Input(locClanEdit, inputs[0]));
	for (u32 at = 1; at < 4; ++at)
	{
		QG_Event tab(&myManager, nullptr);
		tab.myFlags = QG_Event::FLAG_TAB;
		EXPECT_TRUE(myClanEditPage->HandleEvent(tab));
		EXPECT_TRUE(Input(locClanEdit, inputs[at])->HasFocus()) << inputs[at];
	}
}

// The message to all members: sent and echoed; blanks only send nothing.
TEST_F(TVNVORN_GuestbookPagesTest, AMessageToAllMembersIsEchoedAndBlanksSendNothing)
{
	// SetUp left this dialog's GUI inactive; showing the dialog has to activate it.
	myMessageAllDialog->Hide(false);
	ASSERT_TRUE(myGuis.IsActive(locMessageAll));
	EXPECT_FALSE(myMessageAllDialog->IsHidden());
	QG_TextInput* input = Input(locMessageAll, "myInstantMessageInput");
	input->SetText(u"   ");
	Press(*myMessageAllDialog, locMessageAll, "myButton_Send");
	EXPECT_TRUE(Sent().empty());
	EXPECT_TRUE(Lines(locMessageAll, "myInstantMessageList").empty());
	// A text of exactly the allowed length has to go out whole, unlike a guestbook post of 128
	// characters, which loses its last one.
	const std::u16string longest(TVNVORN_ClanMessageAllScreenHandler::INPUT_LENGTH, u'm');
	for (const std::u16string& text : {std::u16string(u" meet at nine "), longest})
	{
		input->SetText(text.c_str());
		Press(*myMessageAllDialog, locMessageAll, "myButton_Send");
	}
	EXPECT_EQ(Sent(), Join({Payload().U16(61).Wide(u"meet at nine").myBytes, Payload().U16(61).Wide(longest).myBytes}));
	const std::vector<std::string> lines = Lines(locMessageAll, "myInstantMessageList");
	ASSERT_EQ(lines.size(), 2u);
	// The first five characters of the echoed line are skipped; the text behind them is the
	// trimmed one, as it was sent.
	EXPECT_EQ(lines[0].substr(5), ": meet at nine");
	EXPECT_EQ(Typed(locMessageAll, "myInstantMessageInput"), "");
	Press(*myMessageAllDialog, locMessageAll, "myCloseButton");
	EXPECT_TRUE(myMessageAllDialog->IsHidden());
}

// The profile's edit page opens on the own texts; Update sends them (122)
// and the pop-up's header shows them at once.
TEST_F(TVNVORN_GuestbookPagesTest, TheProfileEditSendsItsTextsAndTheHeaderChangesAtOnce)
{
	TVNVORN_ProfileEditScreenHandler* edit = TVNVORN_ProfileEditScreenHandler::GetInstance();
	myProfilePopUp->DisplayProfile(locOwnId);
	// The homepage is passed first and the motto second; the message that Update sends has them
	// the other way round. The motto's input has the same name as on the clan's edit page.
	edit->ShowEdit(u"ansgar.example", u"Steady");
	EXPECT_FALSE(edit->IsHidden());
	EXPECT_TRUE(myProfileBookPage->IsHidden());
	EXPECT_EQ(Typed(locProfileEdit, "myTextInput_ClanMotto"), "Steady");
	EXPECT_EQ(Typed(locProfileEdit, "myTextInput_HomepageLink"), "ansgar.example");
	EXPECT_TRUE(Input(locProfileEdit, "myTextInput_ClanMotto")->HasFocus());
	(void)Sent();
	Input(locProfileEdit, "myTextInput_ClanMotto")->SetText(u"Onwards");
	Input(locProfileEdit, "myTextInput_HomepageLink")->SetText(u"");
	Press(*edit, locProfileEdit, "myButton_Update");
	EXPECT_EQ(Sent(), Payload().U16(122).Wide(u"Onwards").Wide(u"").myBytes);
	// No answer was laid in, so the new texts in the viewed profile come from the page's own
	// update and not from the service.
	EXPECT_EQ(TVNVORN_Narrow(myProfilePopUp->GetViewedProfile().myMotto), "Onwards");
	EXPECT_EQ(TVNVORN_Narrow(myProfilePopUp->GetViewedProfile().myHomepage), "");
	auto* motto = static_cast<QG_TextLabel*>(myGuis.Widget(locProfilePopUp, "myText_MOTTO"));
	ASSERT_NE(motto->GetText(), nullptr);
	EXPECT_NE(TVNVORN_Narrow(motto->GetText()).find("Onwards"), std::string::npos);
	// Return in an input sends again.
	Input(locProfileEdit, "myTextInput_HomepageLink")->OnKey(QG_Editable::KEY_ENTER);
	ASSERT_TRUE(edit->Update());
	// The inputs keep their texts after an update, so the same message goes out a second time.
	EXPECT_EQ(Sent(), Payload().U16(122).Wide(u"Onwards").Wide(u"").myBytes);
	edit->Hide(true);
	// Hiding the page empties its inputs.
	EXPECT_EQ(Typed(locProfileEdit, "myTextInput_ClanMotto"), "");
}

// A pop-up's Close deactivates its pages' GUIs before it hides the pages: a
// page hides without its GUI and shows again once the GUI is back.
TEST_F(TVNVORN_GuestbookPagesTest, APageHidesAfterItsGuiWasDeactivated)
{
	ShowProfileBook(locBrannId);
	TVNVORN_ProfileEditScreenHandler* profileEdit = TVNVORN_ProfileEditScreenHandler::GetInstance();
	struct Case
	{
		const char* myGui;
		// The pages are of different classes, so each case wraps its page's Hide in a function and
		// the loop can treat them alike.
		std::function<void(bool)> myHide;
		const char* myButton;
	};
	const Case cases[] = {
		{locClanBook, [this](bool aHideFlag) { myClanBookPage->Hide(aHideFlag); }, "myButton_Send"},
		{locClanEdit, [this](bool aHideFlag) { myClanEditPage->Hide(aHideFlag); }, "myButton_Update"},
		{locProfileBook, [this](bool aHideFlag) { myProfileBookPage->Hide(aHideFlag); }, "myButton_Send"},
		{locProfileEdit, [profileEdit](bool aHideFlag) { profileEdit->Hide(aHideFlag); }, "myButton_Update"},
	};
	for (const Case& page : cases)
	{
		ASSERT_TRUE(myGuis.IsActive(page.myGui) || myGuis.Activate(page.myGui)) << page.myGui;
		page.myHide(false);
		ASSERT_TRUE(myManager.DeactivateGui(s32(QC_HashString(page.myGui)))) << page.myGui;
		// The GUI is gone at this point: hiding and showing must both get by without its widgets.
		page.myHide(true);
		page.myHide(false);
		ASSERT_TRUE(myGuis.Activate(page.myGui)) << page.myGui;
		// The last call was Hide(false), but it had no widgets to show. The GUI therefore comes
		// back with its button hidden, and the page needs another Hide(false) to appear.
		EXPECT_EQ(State(page.myGui, page.myButton), QG_Widget::STATE_HIDDEN) << page.myGui << " is hidden when it comes back";
		page.myHide(false);
		EXPECT_NE(State(page.myGui, page.myButton), QG_Widget::STATE_HIDDEN) << page.myGui << " shows again";
	}
}

// The profile pop-up shown over a page of a file loaded after its own (the
// clan wars sign-up) comes on top of it, its pages over its back.
TEST_F(TVNVORN_GuestbookPagesTest, TheProfilePopUpShowsOverPagesLoadedAfterIt)
{
	// Loaded here and not in SetUp, so that this file comes after the guestbook's and the
	// profile's.
	ASSERT_TRUE(myFixture.CompileSource("online_clanwars", TVNVORN_OnlineGuiSource("online_clanwars.zadiv")));
	ASSERT_TRUE(myManager.LoadScript("online_clanwars.ice", false));
	const char* const signup = "VornholdClanWars_Signup";
	ASSERT_TRUE(myGuis.Activate(signup));
	ShowProfileBook(locBrannId);
	myProfilePopUp->Hide(false);
	// The place of a GUI among the active ones, higher meaning further on top. An inactive GUI
	// gives -1, so it cannot pass as lying above another.
	const auto position = [this](const char* aGui) {
		s32 at = -1;
		return myManager.FindActiveGui(s32(QC_HashString(aGui)), &at) ? at : -1;
	};
	EXPECT_GT(position(locProfilePopUp), position(signup));
	EXPECT_GT(position(locProfileBook), position(locProfilePopUp));
	EXPECT_GT(position(locProfileEdit), position(locProfilePopUp));
}
