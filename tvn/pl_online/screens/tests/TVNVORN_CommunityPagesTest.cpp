// The clan, player and friends ladder pages and the clan and profile
// searches on the GUI file
// data/gui/online_community.zadiv (compiled without its skin, over the GUI
// tests' logging drawer) with the demo's online texts. The server tracker
// and the messaging service write into messages of the test's own, read
// back as the service would; answers are laid by hand into the listeners;
// times come from the scripted clock.
#include "TVNVORN_ClanLadderScreenHandler.h"
#include "TVNVORN_ClanSearchScreenHandler.h"
#include "TVNVORN_CreateClanScreenHandler.h"
#include "TVNVORN_FriendsLadderScreenHandler.h"
#include "TVNVORN_OnlineGuiTest.h"
#include "TVNVORN_ProfileFindScreenHandler.h"
#include "TVNVORN_ProfileLadderScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanBriefInfo.h"
#include "QVH_FriendsLadderProtocol.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	u32 locU32(const std::vector<u8>& aBytes, size_t anAt)
	{
		return aBytes[anAt] | (aBytes[anAt + 1] << 8) | (aBytes[anAt + 2] << 16) | (u32(aBytes[anAt + 3]) << 24);
	}

	class TVNVORN_CommunityPagesTest : public TVNVORN_OnlineGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(
				SetUpOnline({"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "ContextSelected"}));
			ASSERT_NO_FATAL_FAILURE(LoadOnlineGui("online_community"));
			myOwn = QVH_Test::MakeProfile(u"Ansgar", 77, 31, 1, 3, 1);
			ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
			ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
			myClan = std::make_unique<TVNVORN_ClanLadderScreenHandler>(&myManager, nullptr, myTexts);
			myPlayers = std::make_unique<TVNVORN_ProfileLadderScreenHandler>(&myManager, nullptr, myTexts);
			myFriends = std::make_unique<TVNVORN_FriendsLadderScreenHandler>(&myManager, nullptr, myTexts);
			myClanSearch = std::make_unique<TVNVORN_ClanSearchScreenHandler>(&myManager, nullptr, myTexts);
			myProfileSearch = std::make_unique<TVNVORN_ProfileFindScreenHandler>(&myManager, nullptr, myTexts);
			for (TVNVORN_SearchScreen* search : {static_cast<TVNVORN_SearchScreen*>(myClanSearch.get()),
					 static_cast<TVNVORN_SearchScreen*>(myProfileSearch.get())})
				search->SetErrorShower([this](const std::u16string& aText) { myErrors.push_back(TVNVORN_Narrow(aText)); });
			for (TVNVORN_LadderScreen* ladder : {static_cast<TVNVORN_LadderScreen*>(myClan.get()),
					 static_cast<TVNVORN_LadderScreen*>(myPlayers.get())})
				ladder->SetErrorShower([this](const std::u16string& aText) { myErrors.push_back(TVNVORN_Narrow(aText)); });
			TVNVORN_LadderScreen::SetClanOpener([this](u32 anId) { myOpened.push_back("clan " + std::to_string(anId)); });
			TVNVORN_LadderScreen::SetProfileOpener(
				[this](u32 anId) { myOpened.push_back("profile " + std::to_string(anId)); });
		}
		void TearDown() override
		{
			TVNVORN_LadderScreen::SetClanOpener(nullptr);
			TVNVORN_LadderScreen::SetProfileOpener(nullptr);
			myProfileSearch.reset();
			myClanSearch.reset();
			myFriends.reset();
			myPlayers.reset();
			myClan.reset();
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			TearDownOnline();
		}

		// Activated (hidden, as the main menu keeps it), then shown.
		void Show(QG_Handler& aHandler, QG_IHideableScreen& aPage, const char* aGui)
		{
			ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString(aGui)), QG_Event::NoGuiId()));
			ASSERT_TRUE(aHandler.myGui) << aGui;
			aPage.Hide(false);
		}
		// What the tracker sent since the last call.
		std::vector<u8> TrackerSent() { return Sent(myTrackerOut); }
		std::vector<u8> MessagingSent() { return Sent(myOutgoing); }
		// The clan-ladder request's first place and clan (after 191, 187).
		std::string ClanRequest()
		{
			const std::vector<u8> bytes = TrackerSent();
			if (bytes.size() != 12)
				return "sent " + std::to_string(bytes.size()) + " bytes";
			return std::to_string(locU32(bytes, 4)) + "," + std::to_string(locU32(bytes, 8));
		}
		// The player-ladder request: first place, profile, places, id.
		std::string PlayerRequest()
		{
			const std::vector<u8> bytes = TrackerSent();
			if (bytes.size() != 18)
				return "sent " + std::to_string(bytes.size()) + " bytes";
			return std::to_string(locU32(bytes, 2)) + "," + std::to_string(locU32(bytes, 6)) + ","
				+ std::to_string(locU32(bytes, 10)) + "," + std::to_string(locU32(bytes, 14));
		}
		QG_Widget* Widget(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName); }
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		// A click on row aRow of the list as the GUI reports it.
		void ClickRow(QG_Handler& aHandler, const char* aGui, QG_MultiColumnTextList* aList, s32 aRow)
		{
			ASSERT_TRUE(aList->SetSelectedIndex(aRow));
			QG_Event event(&myManager, nullptr);
			event.SetGuiId(s32(QC_HashString(aGui)));
			event.myWidgetId = aList->GetId();
			event.myFlags = QG_Event::FLAG_BUTTON_DOWN;
			EXPECT_TRUE(aHandler.HandleEvent(event));
		}
		void Type(const char* aGui, const char* anInput, const char16_t* aText)
		{
			auto* input = static_cast<QG_TextInput*>(Widget(aGui, anInput));
			ASSERT_NE(input, nullptr);
			input->SetText(aText);
		}
		std::string Label(const char* aGui)
		{
			auto* label = static_cast<QG_TextLabel*>(Widget(aGui, "myText_Page"));
			return label && label->GetText() ? TVNVORN_Narrow(label->GetText()) : "";
		}
		s32 State(const char* aGui, const char* aName) { return Widget(aGui, aName)->GetState(); }
		std::vector<std::string> Rows(QG_MultiColumnTextList* aList) { return TVNVORN_Rows(aList); }
		// The clan ladder's places aFirst .. aFirst + aCount - 1 of aTotal.
		void ClanPage(u32 aFirst, u32 aCount, u32 aTotal)
		{
			for (u32 place = aFirst; place < aFirst + aCount; ++place)
			{
				QVH_IClanLadderListener::LadderEntry entry;
				entry.myName.Assign(u"Clan");
				entry.myClanId = 1000 + place;
				myClan->ReceiveClanLadderEntry(place, aTotal, 5000 - place, entry);
			}
			myClan->ReceiveClanLadderEnd();
		}
		QVH_IPlayerLadderListener::Page PlayerPage(u32 aFirst, u32 aCount, u32 aTotal, u32 aRequestId)
		{
			QVH_IPlayerLadderListener::Page page;
			page.myFirstPlace = aFirst;
			page.myTotal = aTotal;
			page.myRequestId = aRequestId;
			page.myDoneFlag = true;
			for (u32 at = 0; at < aCount; ++at)
				page.myEntries.push_back({QVH_Test::MakeProfile(u"Brann", 500 + aFirst + at, 0, 1, 2, 0), 900 - at});
			return page;
		}

		std::unique_ptr<TVNVORN_ClanLadderScreenHandler> myClan;
		std::unique_ptr<TVNVORN_ProfileLadderScreenHandler> myPlayers;
		std::unique_ptr<TVNVORN_FriendsLadderScreenHandler> myFriends;
		std::unique_ptr<TVNVORN_ClanSearchScreenHandler> myClanSearch;
		std::unique_ptr<TVNVORN_ProfileFindScreenHandler> myProfileSearch;
		std::vector<std::string> myErrors;
		std::vector<std::string> myOpened;
	};

	const char* const locClanGui = "VornholdClanLadder_WIP";
	const char* const locPlayerGui = "VornholdProfileLadder_WIP";
	const char* const locFriendsGui = "VornholdFriendLadder_WIP";
	const char* const locClanSearchGui = "VornholdClanFind_WIP";
	const char* const locProfileSearchGui = "VornholdProfilesFind_WIP";
} // namespace

// The page label counts pages of a hundred from the places received and the
// ladder's total; the previous page asks from a hundred below the lowest
// place (from 0 below 100); the next page and previous page buttons follow
// the places received.
TEST_F(TVNVORN_CommunityPagesTest, TheClanLadderPagesAHundredPlacesAtATime)
{
	struct Case
	{
		u32 myFirst;
		u32 myCount;
		u32 myTotal;
		const char* myLabel;
		const char* myPreviousRequest;
		s32 myNextState;
		s32 myPreviousState;
	};
	const Case cases[] = {
		{1, 100, 250, "Page 1 of 3", "0,0", QG_Widget::STATE_NORMAL, QG_Widget::STATE_DISABLED},
		{101, 100, 250, "Page 2 of 3", "1,0", QG_Widget::STATE_NORMAL, QG_Widget::STATE_NORMAL},
		{101, 100, 200, "Page 2 of 3", "1,0", QG_Widget::STATE_DISABLED, QG_Widget::STATE_NORMAL},
		{150, 100, 3000, "Page 2 of 31", "50,0", QG_Widget::STATE_NORMAL, QG_Widget::STATE_NORMAL},
		{99, 2, 3000, "Page 1 of 31", "0,0", QG_Widget::STATE_NORMAL, QG_Widget::STATE_NORMAL},
		{201, 50, 250, "Page 3 of 3", "101,0", QG_Widget::STATE_DISABLED, QG_Widget::STATE_NORMAL},
	};
	Show(*myClan, *myClan, locClanGui);
	// The first showing asks for the page around the own clan.
	EXPECT_EQ(ClanRequest(), "0,31");
	// Not on it: reported, and the next frame asks for the top.
	ClanPage(1, 1, 1);
	ASSERT_TRUE(myClan->Update());
	EXPECT_EQ(ClanRequest(), "1,0");
	ClanPage(1, 1, 1);
	myErrors.clear();
	for (const Case& c : cases)
	{
		Press(*myClan, locClanGui, "myButton_Top100");
		(void)TrackerSent();
		ClanPage(c.myFirst, c.myCount, c.myTotal);
		EXPECT_EQ(Label(locClanGui), c.myLabel) << c.myFirst << " of " << c.myTotal;
		ASSERT_TRUE(myClan->Update());
		EXPECT_EQ(State(locClanGui, "myButton_NextPage"), c.myNextState) << c.myFirst << " of " << c.myTotal;
		EXPECT_EQ(State(locClanGui, "myButton_PreviousPage"), c.myPreviousState) << c.myFirst;
		Press(*myClan, locClanGui, "myButton_PreviousPage");
		EXPECT_EQ(ClanRequest(), c.myPreviousRequest) << c.myFirst;
		// While it runs the buttons wait.
		ASSERT_TRUE(myClan->Update());
		EXPECT_EQ(State(locClanGui, "myButton_Top100"), QG_Widget::STATE_DISABLED);
		ClanPage(c.myFirst, 1, c.myTotal);
	}
	EXPECT_TRUE(myErrors.empty());
}

// A page holds a hundred places at most, and names lose their markup and the
// cell separator; the winning streaks list in their order.
TEST_F(TVNVORN_CommunityPagesTest, TheClanLadderCutsALongPageAndCleansNames)
{
	Show(*myClan, *myClan, locClanGui);
	(void)TrackerSent();
	QVH_IClanLadderListener::LadderEntry entry;
	entry.myName.Assign(u"<#F00>Red</>\\Owls");
	entry.myClanId = 31;
	for (u32 place = 1; place <= 130; ++place)
		myClan->ReceiveClanLadderEntry(place, 500, 10, entry);
	myClan->ReceiveClanLadderEnd();
	const std::vector<std::string> rows = Rows(myClan->GetList());
	ASSERT_EQ(rows.size(), 100u);
	EXPECT_EQ(rows[0], "1\\10\\Red/Owls");
	EXPECT_EQ(myClan->GetHighest(), 100u);
	QVH_IClanLadderListener::WinningStreak first{7, {}, 6};
	first.myName.Assign(u"Harbor\\Rats");
	QVH_IClanLadderListener::WinningStreak second{8, {}, 4};
	second.myName.Assign(u"Owls");
	myClan->ReceiveWinningStreaks({first, second});
	EXPECT_EQ(Rows(myClan->GetStreakList()), (std::vector<std::string>{"1\\6\\Harbor/Rats", "2\\4\\Owls"}));
}

// A clan asked for that is not on its page is reported, and the next frame
// asks for the top page; Go waits for something typed; a name search asks
// for one clan, and its match gives the page around it, selected.
TEST_F(TVNVORN_CommunityPagesTest, TheClanLadderFindsAClanByNameOrReportsItMissing)
{
	Show(*myClan, *myClan, locClanGui);
	EXPECT_EQ(ClanRequest(), "0,31");
	ClanPage(1, 20, 20);
	ASSERT_EQ(myErrors.size(), 1u);
	EXPECT_EQ(myErrors[0], "Your clan is not on the ladder yet.");
	ASSERT_TRUE(myClan->Update());
	EXPECT_EQ(ClanRequest(), "1,0");
	ClanPage(1, 20, 20);
	ASSERT_TRUE(myClan->Update());
	EXPECT_EQ(State(locClanGui, "myButton_Go"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(State(locClanGui, "myButton_ViewProfile"), QG_Widget::STATE_DISABLED);

	Type(locClanGui, "myTextInput_Clan", u"Harbor Rats and a name far too long for a clan");
	ASSERT_TRUE(myClan->Update());
	EXPECT_EQ(State(locClanGui, "myButton_Go"), QG_Widget::STATE_NORMAL);
	(void)MessagingSent();
	Press(*myClan, locClanGui, "myButton_Go");
	const std::vector<u8> search = MessagingSent();
	ASSERT_GE(search.size(), 6u);
	EXPECT_EQ(locU32(search, 2), 1u) << "the search asks for one clan";
	EXPECT_EQ(search[6] | (search[7] << 8), 32) << "the name is cut at 31 characters";
	EXPECT_TRUE(myClan->IsRunning());
	QVH_ClanBriefInfo found;
	found.myClanId = 1005;
	myClan->ReceiveMatchingClan(found);
	myClan->NoMoreMatchingClansFound(true);
	EXPECT_EQ(ClanRequest(), "0,1005");
	ClanPage(1, 20, 20);
	EXPECT_EQ(myClan->GetList()->GetSelectedIndex(), 4);
	EXPECT_EQ(myClan->GetSelectedClan(), 1005u);

	Press(*myClan, locClanGui, "myButton_Go");
	myClan->NoMoreMatchingClansFound(false);
	ASSERT_EQ(myErrors.size(), 2u);
	EXPECT_EQ(myErrors[1], "No clan of that name was found.");
	EXPECT_FALSE(myClan->IsRunning());
}

// Two clicks on the same row less than 500 ms apart open it; 500 ms apart,
// or on another row, they do not.
TEST_F(TVNVORN_CommunityPagesTest, TwoClicksOnARowWithin500MsOpenIt)
{
	struct Case
	{
		u32 myGap;
		s32 mySecondRow;
		bool myOpenedFlag;
	};
	const Case cases[] = {{100, 2, true}, {499, 2, true}, {500, 2, false}, {100, 3, false}};
	Show(*myClan, *myClan, locClanGui);
	Show(*myPlayers, *myPlayers, locPlayerGui);
	ClanPage(1, 10, 10);
	myPlayers->ReceivePlayerLadder(PlayerPage(1, 10, 10, myPlayers->GetLastRequestId()));
	for (const Case& c : cases)
	{
		for (bool clan : {true, false})
		{
			myOpened.clear();
			QG_Handler& handler = clan ? static_cast<QG_Handler&>(*myClan) : *myPlayers;
			QG_MultiColumnTextList* list = clan ? myClan->GetList() : myPlayers->GetList();
			const char* gui = clan ? locClanGui : locPlayerGui;
			myClock.myMilliseconds += 5000;
			ClickRow(handler, gui, list, 2);
			myClock.myMilliseconds += c.myGap;
			ClickRow(handler, gui, list, c.mySecondRow);
			const std::string opened = clan ? "clan 1003" : "profile 503";
			EXPECT_EQ(myOpened, c.myOpenedFlag ? std::vector<std::string>{opened} : std::vector<std::string>{})
				<< c.myGap << " ms, clan " << clan;
		}
	}
	// Opening a row of the player ladder puts its profile in the cache.
	QVH_Profile cached;
	EXPECT_TRUE(QVH_Messaging::GetInstance()->GetProfile(503, cached));
}

// The player ladder: a typed place beyond the ladder's end is reported and
// the input emptied; an answer to an older request is dropped; a search by
// name asks for one profile; Go with nothing typed says so.
TEST_F(TVNVORN_CommunityPagesTest, ThePlayerLadderChecksItsPlacesAndItsAnswers)
{
	Show(*myPlayers, *myPlayers, locPlayerGui);
	const u32 first = myPlayers->GetLastRequestId();
	EXPECT_EQ(PlayerRequest(), "0,77,100," + std::to_string(first));
	QVH_IPlayerLadderListener::Page own = PlayerPage(1, 3, 3000, first);
	own.myEntries[1].myProfile = myOwn;
	own.myEntries[2].myProfile.myProfileId = QVH_IPlayerLadderListener::Page::NO_PROFILE;
	myPlayers->ReceivePlayerLadder(own);
	EXPECT_EQ(myPlayers->GetList()->GetSelectedIndex(), 1);
	EXPECT_EQ(Label(locPlayerGui), "Page 1 of 31");
	EXPECT_FALSE(myPlayers->HasPreviousPage());
	EXPECT_TRUE(myPlayers->HasNextPage());

	Type(locPlayerGui, "myTextInput_Position", u"5000");
	Press(*myPlayers, locPlayerGui, "myButton_Go");
	const u32 second = myPlayers->GetLastRequestId();
	EXPECT_EQ(PlayerRequest(), "5000,0,100," + std::to_string(second));
	// The older answer comes late: dropped, the request still runs.
	myPlayers->ReceivePlayerLadder(PlayerPage(1, 3, 3000, first));
	EXPECT_TRUE(myPlayers->IsRunning());
	EXPECT_EQ(Rows(myPlayers->GetList()).size(), 2u) << "a place without its profile has no row";
	myPlayers->ReceivePlayerLadder(PlayerPage(2901, 100, 3000, second));
	ASSERT_EQ(myErrors.size(), 1u);
	EXPECT_EQ(myErrors[0], "There is no place 5000: the ladder has 3000 places.");
	EXPECT_EQ(TVNVORN_Narrow(static_cast<QG_TextInput*>(Widget(locPlayerGui, "myTextInput_Position"))->GetText()), "");
	EXPECT_EQ(Label(locPlayerGui), "Page 30 of 31");
	EXPECT_TRUE(myPlayers->HasPreviousPage());

	Press(*myPlayers, locPlayerGui, "myButton_Go");
	ASSERT_EQ(myErrors.size(), 2u);
	EXPECT_EQ(myErrors[1], "Type a place or a name to search for.");

	Type(locPlayerGui, "myTextInput_Player", u"Cora");
	(void)MessagingSent();
	Press(*myPlayers, locPlayerGui, "myButton_Go");
	const std::vector<u8> search = MessagingSent();
	ASSERT_GE(search.size(), 6u);
	EXPECT_EQ(locU32(search, 2), 1u) << "the search asks for one profile";
	myPlayers->ReceiveMatchingProfile(QVH_Test::MakeProfile(u"Cora", 3450, 0, 1, 1, 0));
	EXPECT_EQ(PlayerRequest(), "0,3450,100," + std::to_string(myPlayers->GetLastRequestId()));
	myPlayers->ReceivePlayerLadder(PlayerPage(2901, 100, 3000, myPlayers->GetLastRequestId()));
	EXPECT_EQ(myPlayers->GetList()->GetSelectedIndex(), 49);
	EXPECT_EQ(myErrors.size(), 2u);
}

// The friends ladder asks for the own profile, the friends and the clan
// mates; it lists by score with places that keep the gaps of uncached
// profiles, drops an answer to an older request and cuts one longer than
// the profiles sent.
TEST_F(TVNVORN_CommunityPagesTest, TheFriendsLadderKeepsTheGapsOfUncachedProfiles)
{
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	messaging->AddFriend(501);
	messaging->AddFriend(502);
	messaging->AddFriend(503);
	messaging->SetUpdatedProfileInfo(myOwn);
	messaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"<#0F0>Brann</>", 501, 0, 1, 2, 0));
	messaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Dag", 503, 0, 0, 2, 0));
	Show(*myFriends, *myFriends, locFriendsGui);
	const std::vector<u8> sent = TrackerSent();
	// 185, the request number, the count and the four profiles.
	ASSERT_GE(sent.size(), 2u + 4 + 4 + 16);
	EXPECT_EQ(locU32(sent, 2), myFriends->GetRequestNumber());
	Show(*myFriends, *myFriends, locFriendsGui);
	const u32 latest = myFriends->GetRequestNumber();

	QVH_FriendsLadderProtocol::FriendsLadderRsp older;
	older.myRequestId = latest - 1;
	older.AddEntry(77, 1);
	EXPECT_TRUE(myFriends->ReceiveFriendsLadder(older));
	EXPECT_TRUE(Rows(myFriends->GetList()).empty());

	QVH_FriendsLadderProtocol::FriendsLadderRsp answer;
	answer.myRequestId = latest;
	answer.AddEntry(503, 300);
	answer.AddEntry(502, 900);
	answer.AddEntry(77, 500);
	answer.AddEntry(501, 900);
	// Beyond the four profiles sent.
	answer.AddEntry(600, 5000);
	EXPECT_FALSE(myFriends->ReceiveFriendsLadder(answer));
	EXPECT_EQ(Rows(myFriends->GetList()),
		(std::vector<std::string>{"2\\900\\\\Brann", "3\\500\\\\Ansgar", "4\\300\\\\Dag"}));
	QG_MultiColumnTextList* list = myFriends->GetList();
	EXPECT_EQ(list->GetItemData(0), 501);
	using Screen = TVNVORN_FriendsLadderScreenHandler;
	EXPECT_EQ(myFriends->GetColour(Screen::COLOUR_CURRENT_USER), 0xFFFFDC78u);
	EXPECT_EQ(State(locFriendsGui, "myButton_ViewProfile"), QG_Widget::STATE_DISABLED);
	myClock.myMilliseconds += 5000;
	ClickRow(*myFriends, locFriendsGui, list, 2);
	myClock.myMilliseconds += 200;
	ClickRow(*myFriends, locFriendsGui, list, 2);
	EXPECT_EQ(myOpened, std::vector<std::string>{"profile 503"});
}

// --- the searches ------------------------------------------------------------

// Find waits for two characters and for the running search; each search asks
// for a hundred matches at most and lists no more; names lose their markup
// and the cell separator; an end without matches shows the not-found message,
// one with matches none.
TEST_F(TVNVORN_CommunityPagesTest, TheSearchesFindNamesOfTwoCharactersOrMore)
{
	struct Case
	{
		bool myClanFlag;
		const char16_t* myText;
		s32 myFindState;
	};
	const Case cases[] = {
		{true, u"", QG_Widget::STATE_DISABLED},
		{true, u"H", QG_Widget::STATE_DISABLED},
		{true, u"Ha", QG_Widget::STATE_NORMAL},
		{false, u"C", QG_Widget::STATE_DISABLED},
		{false, u"Co", QG_Widget::STATE_NORMAL},
	};
	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString(locClanSearchGui)), QG_Event::NoGuiId()));
	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString(locProfileSearchGui)), QG_Event::NoGuiId()));
	for (const Case& c : cases)
	{
		TVNVORN_SearchScreen& search = c.myClanFlag ? static_cast<TVNVORN_SearchScreen&>(*myClanSearch) : *myProfileSearch;
		const char* gui = c.myClanFlag ? locClanSearchGui : locProfileSearchGui;
		const char* input = c.myClanFlag ? "myTextInput_Clan/Tag" : "myTextInput_Profile/Nick";
		const char* find = c.myClanFlag ? "myButton_FindClan" : "myButton_FindProfile";
		Type(gui, input, c.myText);
		ASSERT_TRUE(search.Update());
		EXPECT_EQ(State(gui, find), c.myFindState) << TVNVORN_Narrow(c.myText);
		(void)MessagingSent();
		// Return and Find, twice: one search at most.
		QG_Event enter(&myManager, nullptr);
		enter.SetGuiId(s32(QC_HashString(gui)));
		enter.myWidgetId = Widget(gui, input)->GetId();
		enter.myFlags = QG_Event::FLAG_ENTER;
		EXPECT_TRUE(search.HandleEvent(enter));
		Press(search, gui, find);
		const std::vector<u8> sent = MessagingSent();
		const bool asked = c.myFindState == QG_Widget::STATE_NORMAL;
		EXPECT_EQ(search.IsSearching(), asked) << TVNVORN_Narrow(c.myText);
		if (asked)
		{
			ASSERT_GE(sent.size(), 6u);
			EXPECT_EQ(locU32(sent, 2), 100u);
			EXPECT_EQ(sent.size(), 2u + 4 + 2 + 2 * (std::u16string(c.myText).size() + 1) + 4) << "one search";
			ASSERT_TRUE(search.Update());
			EXPECT_EQ(State(gui, find), QG_Widget::STATE_DISABLED);
		}
		else
			EXPECT_TRUE(sent.empty());
		if (asked && c.myClanFlag)
		{
			QVH_ClanBriefInfo clan;
			clan.myName.Assign(u"<#F00>Harbor</>\\Rats");
			clan.myTag.Assign(u"HR");
			for (u32 at = 0; at < 120; ++at)
			{
				clan.myClanId = 40 + at;
				myClanSearch->ReceiveMatchingClan(clan);
			}
			myClanSearch->NoMoreMatchingClansFound(true);
			const std::vector<std::string> rows = Rows(myClanSearch->GetList());
			ASSERT_EQ(rows.size(), 100u);
			EXPECT_EQ(rows[0], "HR\\Harbor/Rats");
			EXPECT_TRUE(myErrors.empty());
		}
		else if (asked)
		{
			myProfileSearch->NoMoreMatchingProfilesFound(false);
			ASSERT_EQ(myErrors.size(), 1u);
			EXPECT_EQ(myErrors[0], "No player of that name was found.");
			EXPECT_TRUE(Rows(myProfileSearch->GetList()).empty());
			EXPECT_FALSE(myProfileSearch->IsSearching());
		}
	}
	// A clan search without matches names the clan.
	Press(*myClanSearch, locClanSearchGui, "myButton_FindClan");
	myClanSearch->NoMoreMatchingClansFound(false);
	ASSERT_EQ(myErrors.size(), 2u);
	EXPECT_EQ(myErrors[1], "No clan of that name was found.");
}

// Two clicks on the same match less than 500 ms apart close the search and
// open its pop-up; 500 ms apart, or on two matches, they do not; the tab
// goes to the other search.
TEST_F(TVNVORN_CommunityPagesTest, TwoQuickClicksOnAMatchOpenItsPopUp)
{
	struct Case
	{
		u32 myGap;
		s32 mySecondRow;
		bool myOpenedFlag;
	};
	const Case cases[] = {{0, 1, true}, {499, 1, true}, {500, 1, false}, {100, 0, false}};
	const s32 gui = s32(QC_HashString(locProfileSearchGui));
	for (const Case& c : cases)
	{
		if (!myManager.FindActiveGui(gui))
		{
			ASSERT_TRUE(myManager.ActivateGui(gui, QG_Event::NoGuiId()));
		}
		Type(locProfileSearchGui, "myTextInput_Profile/Nick", u"Brann");
		myProfileSearch->OnFindButton();
		myProfileSearch->ReceiveMatchingProfile(QVH_Test::MakeProfile(u"Brann", 501, 0, 1, 2, 0));
		myProfileSearch->ReceiveMatchingProfile(QVH_Test::MakeProfile(u"Brannor", 502, 0, 1, 2, 0));
		myProfileSearch->NoMoreMatchingProfilesFound(true);
		myOpened.clear();
		myClock.myMilliseconds += 5000;
		ClickRow(*myProfileSearch, locProfileSearchGui, myProfileSearch->GetList(), 1);
		myClock.myMilliseconds += c.myGap;
		ClickRow(*myProfileSearch, locProfileSearchGui, myProfileSearch->GetList(), c.mySecondRow);
		EXPECT_EQ(myOpened, c.myOpenedFlag ? std::vector<std::string>{"profile 502"} : std::vector<std::string>{})
			<< c.myGap << " ms";
		EXPECT_EQ(myManager.FindActiveGui(gui), !c.myOpenedFlag) << c.myGap << " ms";
	}
	Press(*myProfileSearch, locProfileSearchGui, "myTab_Clans");
	EXPECT_FALSE(myManager.FindActiveGui(gui));
	EXPECT_TRUE(myManager.FindActiveGui(s32(QC_HashString(locClanSearchGui))));
}

// --- the clan creation ---------------------------------------------------------

// The tag's previews use the own name; OK waits for a tag and a name of four
// characters after trimming; names and tags that would break the lists or
// the label templates are refused before anything is sent; the third
// preview sends its pattern, and a created clan opens its pop-up.
TEST_F(TVNVORN_CommunityPagesTest, CreatingAClanPreviewsTheTagAndChecksTheNames)
{
	QVH_Profile clanless = myOwn;
	clanless.myClanId = 0;
	clanless.myName.Assign(u"Sam");
	QVH_Messaging::GetInstance()->SetUpdatedProfileInfo(clanless);
	TVNVORN_CreateClanScreenHandler create(&myManager, nullptr, myTexts);
	const char* gui = "VornholdCreateClan_WIP";
	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString(gui)), QG_Event::NoGuiId()));
	auto* displayAs = static_cast<QG_ComboBox*>(Widget(gui, "myDisplayAsComboBox"));
	struct Case
	{
		const char16_t* myName;
		const char16_t* myTag;
		s32 myOkState;
		bool mySentFlag;
	};
	const Case cases[] = {
		{u"Sam", u"AB", QG_Widget::STATE_DISABLED, false},
		{u"  Sam  ", u"AB", QG_Widget::STATE_DISABLED, false},
		{u"Samo", u"", QG_Widget::STATE_DISABLED, false},
		{u"Samo", u"  ", QG_Widget::STATE_DISABLED, false},
		{u"a\\bcd", u"AB", QG_Widget::STATE_NORMAL, false},
		{u"Owls", u"A\\B", QG_Widget::STATE_NORMAL, false},
		{u"__CLANNAME__", u"AB", QG_Widget::STATE_NORMAL, false},
		{u"__PROFILENAME__", u"AB", QG_Widget::STATE_NORMAL, false},
		{u"Owls", u"<i>", QG_Widget::STATE_NORMAL, false},
		{u"<#F00>Owls</>", u"AB", QG_Widget::STATE_NORMAL, false},
		{u" Samo ", u"AB", QG_Widget::STATE_NORMAL, true},
	};
	for (const Case& c : cases)
	{
		Type(gui, "myFullClanNameInput", c.myName);
		Type(gui, "myShortClanTagInput", c.myTag);
		ASSERT_TRUE(create.Update());
		EXPECT_EQ(State(gui, "myOkButton"), c.myOkState) << TVNVORN_Narrow(c.myName) << " " << TVNVORN_Narrow(c.myTag);
		if (std::u16string(c.myTag) == u"AB")
		{
			std::vector<std::string> previews;
			for (s32 at = 0; at < displayAs->GetItemCount(); ++at)
			{
				QC_Str<char16_t> text;
				(void)displayAs->GetList()->GetItemText(at, text);
				previews.push_back(TVNVORN_Narrow(text.GetText()));
			}
			EXPECT_EQ(previews, (std::vector<std::string>{"[AB]Sam", "Sam[AB]", "-=AB=-Sam", "AB^Sam"}));
		}
		else if (!*c.myTag)
		{
			EXPECT_EQ(displayAs->GetItemCount(), 0);
		}
		if (displayAs->GetItemCount() > 2)
		{
			ASSERT_TRUE(displayAs->SetSelectedIndex(2));
		}
		(void)MessagingSent();
		Press(create, gui, "myOkButton");
		const std::vector<u8> sent = MessagingSent();
		EXPECT_EQ(!sent.empty(), c.mySentFlag) << TVNVORN_Narrow(c.myName) << " " << TVNVORN_Narrow(c.myTag);
		EXPECT_EQ(create.IsCreating(), c.mySentFlag);
		if (c.mySentFlag)
		{
			ASSERT_GE(sent.size(), 2u);
			EXPECT_EQ(sent[0] | (sent[1] << 8), 43);
			const std::string bytes(sent.begin(), sent.end());
			EXPECT_NE(bytes.find("-=C=-P"), std::string::npos);
			// A second press sends nothing more.
			Press(create, gui, "myOkButton");
			EXPECT_TRUE(MessagingSent().empty());
		}
	}
	EXPECT_TRUE(create.OnCreateClanResponse(1, 4321));
	EXPECT_EQ(myOpened, std::vector<std::string>{"clan 4321"});
	EXPECT_FALSE(myManager.FindActiveGui(s32(QC_HashString(gui))));
}

// --- in the online main menu -------------------------------------------------

// The leaderboards bar shows one ladder at a time, every ladder's GUI kept
// active while hidden; the first showing of a ladder asks for its page; the
// create-clan button shows the clan creation.
TEST_F(TVNVORN_CommunityPagesTest, TheMainMenuSwitchesBetweenTheLaddersAndShowsTheClanCreation)
{
	myFactory.RegisterKind<QG_Button>("PLP_Button");
	myDrawer.myPrefabs.push_back("TVN_logo");
	ASSERT_TRUE(myFixture.CompileSource("online_menu", TVNVORN_OnlineGuiSource("online_menu.zadiv")));
	ASSERT_TRUE(myManager.LoadScript("online_menu.ice", false));
	TVNVORN_CreateClanScreenHandler create(&myManager, nullptr, myTexts);
	TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("Menu_and_Background_KLX")), QG_Event::NoGuiId()));
	menu.Hide(false);
	for (const char* gui : {locClanGui, locPlayerGui, locFriendsGui})
		EXPECT_TRUE(myManager.FindActiveGui(s32(QC_HashString(gui)))) << gui;
	EXPECT_TRUE(myClan->IsHidden());
	EXPECT_TRUE(myPlayers->IsHidden());
	EXPECT_TRUE(TrackerSent().empty());

	TVNVORN_VornholdMainScreenHandler::MenuScreen& boards = menu.GetBar(TVNVORN_VornholdMainScreenHandler::BAR_LEADERBOARDS);
	ASSERT_TRUE(myManager.ActivateGui(s32(QC_HashString("Menu_VornholdLeaderboards_WIP")), QG_Event::NoGuiId()));
	// The bar's first page, the player ladder, shows at once.
	EXPECT_EQ(menu.GetCurrentScreen(), myPlayers.get());
	EXPECT_FALSE(myPlayers->IsHidden());
	EXPECT_EQ(PlayerRequest(), "0,77,100," + std::to_string(myPlayers->GetLastRequestId()));
	EXPECT_EQ(State(locPlayerGui, "myMultiColumn_Ladder"), QG_Widget::STATE_NORMAL);
	boards.PressPage("myButton_Clans");
	EXPECT_TRUE(myPlayers->IsHidden());
	EXPECT_EQ(State(locPlayerGui, "myMultiColumn_Ladder"), QG_Widget::STATE_HIDDEN);
	EXPECT_FALSE(myClan->IsHidden());
	EXPECT_EQ(ClanRequest(), "0,31");
	boards.PressPage("myButton_Friends");
	EXPECT_TRUE(myClan->IsHidden());
	EXPECT_EQ(State(locFriendsGui, "myMultiColumn_Ladder"), QG_Widget::STATE_NORMAL);
	EXPECT_FALSE(TrackerSent().empty()) << "the friends ladder asks at each showing";

	Press(menu, "Menu_and_Background_KLX", "myButton_CreateClan");
	EXPECT_TRUE(myManager.FindActiveGui(s32(QC_HashString("VornholdCreateClan_WIP"))));
	EXPECT_EQ(State(locFriendsGui, "myMultiColumn_Ladder"), QG_Widget::STATE_HIDDEN);
	Press(menu, "Menu_and_Background_KLX", "myButton_Home");
	EXPECT_FALSE(myManager.FindActiveGui(s32(QC_HashString("VornholdCreateClan_WIP"))));
}
