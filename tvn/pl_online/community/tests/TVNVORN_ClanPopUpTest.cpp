// The clan pop-up and its overview, statistics and match log pages on the GUI
// file data/gui/online_clan.zadiv (compiled without its skin, over the GUI
// tests' logging drawer) with the demo's online texts and a small data node
// of medal and star pictures. The messaging service and the server tracker
// write into messages of the test's own; answers are laid by hand into the
// listeners; times come from the scripted clock.
#include "TVNVORN_ClanMatchLogPopupScreenHandler.h"
#include "TVNVORN_ClanMatchLogScreenHandler.h"
#include "TVNVORN_ClanMessageAllScreenHandler.h"
#include "TVNVORN_ClanOverviewScreenHandler.h"
#include "TVNVORN_ClanPopUpScreenHandler.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_OnlineGuiTest.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanInfo.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using PopUp = TVNVORN_ClanPopUpScreenHandler;
	using Overview = TVNVORN_ClanOverviewScreenHandler;

	const char* const locPopUpGui = "VornholdClanPOPUP_WIP";
	const char* const locOverviewGui = "VornholdClanOverview_WIP";
	const char* const locStatsGui = "VornholdClanStats_WIP";
	const char* const locMatchesGui = "VornholdClanMatches_WIP";
	const char* const locDetailsGui = "VornholdClanMatches_POPUP";
	const u32 locViewedClan = 40;
	const u32 locOtherClan = 41;

	std::string locMedalImage(u32 aMedal, u32 aLevel)
	{
		const char* const levels[] = {"empty", "bronze", "silver", "gold"};
		return "gui/online/decorations/medal_" + std::to_string(aMedal) + "_" + levels[aLevel] + ".tga";
	}
	std::string locStarImage(u32 aStar)
	{
		return "gui/online/decorations/star_" + std::to_string(aStar) + ".tga";
	}

	class TVNVORN_ClanPopUpTest : public TVNVORN_OnlineGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(
				SetUpOnline({"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown", "ContextSelected"}));
			myDrawer.myTextures = {"gui/online/decorations/default_clan.dds"};
			for (u32 star = 1; star <= 3; ++star)
				myDrawer.myTextures.push_back(locStarImage(star));
			for (u32 medal = 20; medal <= 27; ++medal)
				for (u32 level = 0; level < 4; ++level)
					myDrawer.myTextures.push_back(locMedalImage(medal, level));
			// The medal pop-up's GUI is the profile pop-up's file's.
			for (const char* gui : {"online_clan", "online_profile", "online_guestbook"})
				ASSERT_NO_FATAL_FAILURE(LoadOnlineGui(gui));
			myOwn = QVH_Test::MakeProfile(u"Ansgar", 77, locViewedClan, 1, 3, PopUp::RANK_LEADER);
			ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
			ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
			myPopUp = std::make_unique<PopUp>(&myManager, nullptr, myTexts, myTexts);
			myOverview = static_cast<Overview*>(myPopUp->GetPage(PopUp::PAGE_OVERVIEW));
			myStats = static_cast<TVNVORN_ClanStatsScreenHandler*>(myPopUp->GetPage(PopUp::PAGE_STATS));
			myMatches = static_cast<TVNVORN_ClanMatchLogScreenHandler*>(myPopUp->GetPage(PopUp::PAGE_MATCH_LOG));
			PopUp::SetLobbyHiddenQuery([this] { return myLobbyHiddenFlag; });
		}
		void TearDown() override
		{
			PopUp::SetLobbyHiddenQuery(nullptr);
			PopUp::SetChallenger(nullptr);
			myPopUp.reset();
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			TearDownOnline();
		}

		// The clan's members into the profile cache, and its full answer.
		void Answer(u32 aClanId, const std::vector<QVH_Profile>& aMembers, u32 aPlayerOfTheWeek = 0)
		{
			QVH_ClanInfo info;
			info.myClanId = aClanId;
			info.myName.Assign(u"<#F00>Iron</> Wolves");
			info.myTag.Assign(u"IW");
			info.myMotto.Assign(u"Hold the line");
			info.myMessageOfTheDay.Assign(u"Practice at eight");
			info.myHomepage.Assign(u"http://wolves.invalid");
			info.myPlayerOfTheWeek = aPlayerOfTheWeek;
			for (const QVH_Profile& member : aMembers)
			{
				QVH_Messaging::GetInstance()->AddProfileToCache(member);
				info.myMembers.Add(member.myProfileId);
			}
			myPopUp->OnFullClanInfoResponse(info);
		}
		std::vector<QVH_Profile> Members(const std::vector<u8>& aRanks, u32 aClanId = locViewedClan)
		{
			std::vector<QVH_Profile> members;
			for (size_t at = 0; at < aRanks.size(); ++at)
				members.push_back(QVH_Test::MakeProfile(
					(u"Member" + std::u16string(1, char16_t(u'A' + at))).c_str(), u32(100 + at), aClanId, 1, 2, aRanks[at]));
			return members;
		}
		static QVH_IDecorationListener::DecorationList Medals(u32 aClanId, u32 aCount, u8 aLevel = 3, u8 aStars = 2)
		{
			QVH_IDecorationListener::DecorationList list;
			list.myId = aClanId;
			for (u32 at = 0; at < aCount; ++at)
				list.myEntries.push_back({u8((aLevel + at) % 4), u8((aStars + at) % 4)});
			return list;
		}
		s32 State(const char* aGui, const char* aName)
		{
			QG_Widget* widget = myGuis.Widget(aGui, aName);
			return widget ? widget->GetState() : -1;
		}
		std::string Image(const char* aGui, const char* aName)
		{
			QG_Widget* widget = myGuis.Widget(aGui, aName);
			if (!widget || widget->myImage < 0 || size_t(widget->myImage) >= myDrawer.myTextures.size())
				return "";
			return myDrawer.myTextures[size_t(widget->myImage)];
		}
		std::string Text(const char* aGui, const char* aName)
		{
			auto* label = dynamic_cast<QG_TextLabel*>(myGuis.Widget(aGui, aName));
			return label && label->GetText() ? TVNVORN_Narrow(label->GetText()) : "";
		}
		static std::vector<std::string> Rows(QG_TextList* aList) { return TVNVORN_Rows(aList); }
		std::vector<u8> TrackerSent() { return Sent(myTrackerOut); }
		std::vector<u8> MessagingSent() { return Sent(myOutgoing); }
		// The pop-up on aClanId with its members answered and its medals.
		void Open(u32 aClanId, const std::vector<QVH_Profile>& aMembers, u32 aPlayerOfTheWeek = 0)
		{
			myPopUp->DisplayClan(aClanId);
			Answer(aClanId, aMembers, aPlayerOfTheWeek);
			myOverview->ReceiveClanMedals(Medals(aClanId, 8));
		}
		void ClickRow(QG_Handler& aHandler, const char* aGui, QG_MultiColumnTextList* aList, s32 aRow)
		{
			ASSERT_TRUE(aList->SetSelectedIndex(aRow));
			QG_Event event(&myManager, nullptr);
			event.SetGuiId(s32(QC_HashString(aGui)));
			event.myWidgetId = aList->GetId();
			event.myFlags = QG_Event::FLAG_BUTTON_DOWN;
			EXPECT_TRUE(aHandler.HandleEvent(event));
		}
		// Whether aBytes hold message aNumber followed by the u32 values.
		static bool Holds(const std::vector<u8>& aBytes, u16 aNumber, std::vector<u32> aValues)
		{
			std::vector<u8> pattern = {u8(aNumber), u8(aNumber >> 8)};
			for (u32 value : aValues)
				for (int shift = 0; shift < 32; shift += 8)
					pattern.push_back(u8(value >> shift));
			return std::search(aBytes.begin(), aBytes.end(), pattern.begin(), pattern.end()) != aBytes.end();
		}
		bool Logged(const char* aText) const
		{
			return std::any_of(myLog.Lines().begin(), myLog.Lines().end(),
				[aText](const std::string& aLine) { return aLine.find(aText) != std::string::npos; });
		}

		LogCapture myLog;
		std::unique_ptr<PopUp> myPopUp;
		Overview* myOverview = nullptr;
		TVNVORN_ClanStatsScreenHandler* myStats = nullptr;
		TVNVORN_ClanMatchLogScreenHandler* myMatches = nullptr;
		bool myLobbyHiddenFlag = true;
	};
} // namespace

// The header's widgets by who looks: the clan's leader sees Edit, Leave, the
// message of the day and the clan message; an officer no Edit; a leader or
// officer of another clan, online with the lobby hidden, may challenge only
// while a leader or officer of the viewed clan is among its members (else
// the tooltip says why); anyone playing on a server has the ladder button
// disabled; a player without a clan can challenge nobody.
TEST_F(TVNVORN_ClanPopUpTest, TheHeaderShowsWhatTheViewerMayDo)
{
	struct Case
	{
		const char* myName;
		u32 myOwnClan;
		u8 myOwnRank;
		u32 myOwnStatus;
		std::vector<u8> myMemberRanks;
		bool myLobbyHiddenFlag;
		// Edit, Leave, MOTD, clan message, challenge, ladder, mine, others.
		std::vector<s32> myStates;
		bool myTooltipFlag;
	};
	const Case cases[] = {
		{"leader of the clan", locViewedClan, 1, 1, {1, 2, 3}, true, {0, 0, 0, 0, 1, 0, 0, 2}, false},
		{"officer of the clan", locViewedClan, 2, 1, {1, 2, 3}, true, {2, 0, 0, 0, 1, 0, 0, 2}, false},
		{"grunt playing on a server", locViewedClan, 3, 7, {1, 3}, true, {2, 0, 0, 0, 1, 1, 0, 2}, false},
		{"leader of another clan, officer there", locOtherClan, 1, 1, {2, 3}, true, {2, 2, 2, 2, 0, 0, 2, 0}, false},
		{"officer of another clan, nobody to answer", locOtherClan, 2, 1, {3, 4}, true, {2, 2, 2, 2, 1, 0, 2, 0}, true},
		{"leader of another clan, lobby open", locOtherClan, 1, 1, {1}, false, {2, 2, 2, 2, 1, 0, 2, 0}, false},
		{"grunt of another clan", locOtherClan, 3, 1, {1}, true, {2, 2, 2, 2, 1, 0, 2, 0}, false},
		{"outsider without a clan", 0, 0, 1, {1}, true, {2, 2, 2, 2, 1, 0, 2, 0}, false},
	};
	const char* const widgets[] = {"myButton_Edit", "myButton_LeaveClan", "myText_MOTD", "myText_ClanMessage",
		"myButton_Challenge", "myButton_ViewLadderPos", "myPlate_MenuBG_Mine", "myPlate_MenuBG_Others"};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		myOwn.myClanId = test.myOwnClan;
		myOwn.myClanRank = test.myOwnRank;
		myOwn.myOnlineStatus = test.myOwnStatus;
		myLobbyHiddenFlag = test.myLobbyHiddenFlag;
		myPopUp->DisplayClan(locViewedClan);
		Answer(locViewedClan, Members(test.myMemberRanks));
		std::vector<s32> states;
		for (const char* widget : widgets)
			states.push_back(State(locPopUpGui, widget));
		EXPECT_EQ(test.myStates, states);
		auto* challenge = static_cast<QG_Button*>(myGuis.Widget(locPopUpGui, "myButton_Challenge"));
		EXPECT_EQ(test.myTooltipFlag, std::u16string(challenge->myToolTip.GetText()) == u"No leader or officer of this clan is online.");
		challenge->SetToolTip(u"");
		EXPECT_EQ("Iron Wolves", Text(locPopUpGui, "myText_ViewedClan"));
	}
}

// The roster's member commands by the viewer's clan rank and the row's: the
// leader promotes grunts and recruits, demotes officers (and makes one
// leader while the lobby is hidden), kicks anyone and names the player of
// the week (also himself); an officer only kicks grunts; a grunt or an
// outsider gets none.
TEST_F(TVNVORN_ClanPopUpTest, TheRosterMenuOffersTheCommandsOfTheViewersRank)
{
	struct Case
	{
		const char* myName;
		u32 myOwnClan;
		u8 myOwnRank;
		u32 myRow; // profile id: 77 self, 100 officer, 101 grunt, 102 recruit
		bool myLobbyHiddenFlag;
		std::vector<std::string> myCommands; // code:value
	};
	const Case cases[] = {
		{"leader on an officer", locViewedClan, 1, 100, true, {"17:1", "19:3", "20:0", "21:0"}},
		{"leader on an officer, lobby open", locViewedClan, 1, 100, false, {"19:3", "20:0", "21:0"}},
		{"leader on a grunt", locViewedClan, 1, 101, true, {"18:2", "20:0", "21:0"}},
		{"leader on a recruit", locViewedClan, 1, 102, true, {"18:3", "20:0", "21:0"}},
		{"leader on himself", locViewedClan, 1, 77, true, {"21:0"}},
		{"leader on the player of the week", locViewedClan, 1, 103, true, {"18:2", "20:0"}},
		{"officer on a grunt", locViewedClan, 2, 101, true, {"20:0"}},
		{"officer on an officer", locViewedClan, 2, 100, true, {}},
		{"officer on a recruit", locViewedClan, 2, 102, true, {}},
		{"grunt on a recruit", locViewedClan, 3, 102, true, {}},
		{"leader of another clan", locOtherClan, 1, 101, true, {}},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		myOwn.myClanId = test.myOwnClan;
		myOwn.myClanRank = test.myOwnRank;
		myLobbyHiddenFlag = test.myLobbyHiddenFlag;
		std::vector<QVH_Profile> members = Members({2, 3, 4, 3});
		QVH_Profile self = myOwn;
		self.myClanId = locViewedClan;
		members.push_back(self);
		Open(locViewedClan, members, 103);
		QG_MultiColumnTextList* roster = myOverview->GetRoster();
		s32 row = -1;
		for (s32 at = 0; at < roster->GetItemCount(); ++at)
			if (u32(roster->GetItemData(at)) == test.myRow)
				row = at;
		ASSERT_GE(row, 0);
		ASSERT_TRUE(roster->SetSelectedIndex(row));
		roster->myHoverIndex = -1;
		QG_ContextMenu menu(roster);
		ASSERT_TRUE(myOverview->SetupContextMenu(menu));
		std::vector<std::string> commands;
		for (const Overview::Command& command : myOverview->GetCommands())
			commands.push_back(std::to_string(command.myCode) + ":" + std::to_string(command.myValue));
		EXPECT_EQ(test.myCommands, commands);
	}
}

// A chosen member command goes to the service as the rank change (message
// 46 with the profile and the new rank); the player of the week sends the
// clan page (45) and asks for the clan again (47).
TEST_F(TVNVORN_ClanPopUpTest, AChosenMemberCommandIsSentToTheService)
{
	Open(locViewedClan, Members({2, 3}));
	QG_MultiColumnTextList* roster = myOverview->GetRoster();
	s32 grunt = -1;
	for (s32 at = 0; at < roster->GetItemCount(); ++at)
		if (u32(roster->GetItemData(at)) == 101)
			grunt = at;
	ASSERT_TRUE(roster->SetSelectedIndex(grunt));
	QG_ContextMenu menu(roster);
	ASSERT_TRUE(myOverview->SetupContextMenu(menu));
	ASSERT_EQ(3, menu.myEntries.Count());
	(void)MessagingSent();
	myOverview->HandleContextMenuSelection(menu, 0);
	EXPECT_TRUE(Holds(MessagingSent(), 46, {101, 2}));

	QG_ContextMenu again(roster);
	ASSERT_TRUE(myOverview->SetupContextMenu(again));
	myOverview->HandleContextMenuSelection(again, 2);
	const std::vector<u8> page = MessagingSent();
	EXPECT_TRUE(Holds(page, 45, {}));
	EXPECT_TRUE(Holds(page, 47, {locViewedClan}));
}

// The roster groups the members under their rank's heading in member order;
// a rank nobody holds has no heading.
TEST_F(TVNVORN_ClanPopUpTest, TheRosterListsTheLeaderThenEachRankHeld)
{
	Open(locViewedClan, Members({3, 1, 3}));
	std::vector<std::string> rows;
	for (s32 at = 0; at < myOverview->GetRoster()->GetItemCount(); ++at)
	{
		QC_Str<char16_t> text;
		(void)myOverview->GetRoster()->GetItemText(at, text);
		rows.push_back(TVNVORN_Narrow(text.GetText()));
	}
	const std::vector<std::string> expected = {"\\Leader", "\\MemberB", "\\Grunts", "\\MemberA", "\\MemberC"};
	EXPECT_EQ(expected, rows);
	EXPECT_EQ("Leader: MemberB", Text(locOverviewGui, "myText_Player_ClanLeader"));
	EXPECT_EQ("Members: 3", Text(locOverviewGui, "myText_NUMBERSOFMEMBERS"));
	EXPECT_EQ("", Text(locOverviewGui, "myText_PlayerOfTheWeek"));
	// The local player is not this clan's leader: no message to all.
	EXPECT_EQ(QG_Widget::STATE_DISABLED, State(locOverviewGui, "myButton_MessageAll"));
}

// The eight plates show medals 20 to 27 at their level with as many stars as
// they have; the page shows only when the medals arrive.
TEST_F(TVNVORN_ClanPopUpTest, TheOverviewShowsTheEightMedalsWithTheirStars)
{
	myPopUp->DisplayClan(locViewedClan);
	Answer(locViewedClan, Members({1}));
	EXPECT_TRUE(myOverview->IsHidden());
	EXPECT_TRUE(Holds(TrackerSent(), 203, {locViewedClan}));
	myOverview->ReceiveClanMedals(Medals(locViewedClan, 8, 0, 0));
	ASSERT_FALSE(myOverview->IsHidden());
	for (u32 medal = 0; medal < 8; ++medal)
	{
		const std::string plate = "myPlate_Medal_" + std::to_string(medal + 1);
		EXPECT_EQ(locMedalImage(medal + 20, medal % 4), Image(locOverviewGui, plate.c_str()));
		for (u32 star = 0; star < 3; ++star)
		{
			const std::string name = "myPlate_Star_" + std::to_string(medal * 3 + star + 1);
			EXPECT_EQ(star < medal % 4 ? locStarImage(star + 1) : "", Image(locOverviewGui, name.c_str()))
				<< name;
		}
	}
}

// Hostile or late medal answers change nothing and are logged: seven
// medals, another clan's, a level beyond gold (no picture, no stars), and
// an answer after the pop-up closed.
TEST_F(TVNVORN_ClanPopUpTest, HostileAndLateMedalAnswersAreLoggedAndIgnored)
{
	myPopUp->DisplayClan(locViewedClan);
	Answer(locViewedClan, Members({1, 2}));
	myOverview->ReceiveClanMedals(Medals(locViewedClan, 7));
	EXPECT_TRUE(Logged("incorrect number of medals from server"));
	myOverview->ReceiveClanMedals(Medals(locOtherClan, 8));
	EXPECT_TRUE(Logged("got data for wrong profile back"));
	EXPECT_TRUE(myOverview->IsHidden());

	QVH_IDecorationListener::DecorationList hostile = Medals(locViewedClan, 8);
	hostile.myEntries[0].myLevel = 9;
	hostile.myEntries[0].myStars = 200;
	myOverview->ReceiveClanMedals(hostile);
	EXPECT_FALSE(myOverview->IsHidden());
	EXPECT_EQ("", Image(locOverviewGui, "myPlate_Medal_1"));
	EXPECT_EQ("", Image(locOverviewGui, "myPlate_Star_1"));
	EXPECT_EQ(locMedalImage(21, 0), Image(locOverviewGui, "myPlate_Medal_2"));
	EXPECT_TRUE(Logged("decoration level 9 with 200 stars is not shown"));

	myLog.Clear();
	myPopUp->DisplayClan(locViewedClan);
	Answer(locViewedClan, Members({1, 2}));
	myPopUp->Close();
	EXPECT_EQ(0u, myOverview->GetAwaitedClan());
	myOverview->ReceiveClanMedals(Medals(locViewedClan, 8));
	EXPECT_TRUE(Logged("got data for wrong profile back"));
	EXPECT_TRUE(myOverview->IsHidden());
	EXPECT_TRUE(myPopUp->IsHidden());
}

// The pages keep their own copy of the members: a member who leaves the
// clan is gone from the pop-up's record and, refreshed, from the overview,
// while the statistics page's older copy stays whole; a profile update that
// changes nothing refreshes nothing; a full answer while hidden is ignored.
TEST_F(TVNVORN_ClanPopUpTest, MemberChangesReachTheVisibleOverviewAndLeaveOtherCopiesWhole)
{
	std::vector<QVH_Profile> members = Members({1, 2, 3});
	Open(locViewedClan, members);
	myStats->ReceiveClanInfo(myPopUp->GetViewedClan());
	QVH_Profile gone = members[1];
	gone.myClanId = 0;
	(void)myPopUp->ReceiveProfileUpdate(gone);
	EXPECT_EQ(2u, myPopUp->GetViewedClan().myMembers.size());
	EXPECT_EQ(2u, myOverview->GetClan().myMembers.size());
	ASSERT_NE(myOverview->GetClan().GetLeader(), nullptr);
	EXPECT_EQ(100u, myOverview->GetClan().GetLeader()->myProfileId);

	myOverview->GetRoster()->Clear();
	(void)myPopUp->ReceiveProfileUpdate(members[2]);
	EXPECT_EQ(0, myOverview->GetRoster()->GetItemCount());

	QVH_Profile promoted = members[2];
	promoted.myClanRank = PopUp::RANK_OFFICER;
	(void)myPopUp->ReceiveProfileUpdate(promoted);
	EXPECT_EQ(4, myOverview->GetRoster()->GetItemCount());

	myPopUp->Close();
	Answer(locViewedClan, members);
	EXPECT_EQ(0u, myPopUp->GetViewedClan().myClanId);
}

// The challenge goes to the clan match challenge with the viewed clan and
// closes the pop-up; Close hides every page.
TEST_F(TVNVORN_ClanPopUpTest, TheChallengeButtonChallengesTheViewedClanAndCloses)
{
	std::vector<u32> challenged;
	PopUp::SetChallenger([&challenged](u32 aClanId) { challenged.push_back(aClanId); });
	myOwn.myClanId = locOtherClan;
	Open(locViewedClan, Members({1}));
	ASSERT_EQ(QG_Widget::STATE_NORMAL, State(locPopUpGui, "myButton_Challenge"));
	myGuis.Press(*myPopUp, locPopUpGui, "myButton_Challenge");
	EXPECT_EQ(std::vector<u32>{locViewedClan}, challenged);
	EXPECT_TRUE(myPopUp->IsHidden());
	EXPECT_TRUE(myOverview->IsHidden());
}

// The duration text of the statistics pages.
TEST_F(TVNVORN_ClanPopUpTest, DurationsShowAsHoursMinutesAndSeconds)
{
	const struct
	{
		u32 mySeconds;
		const char* myText;
	} cases[] = {{3725, "01:02:05"}, {59, "00:00:59"}, {60, "00:01:00"}, {0, "00:00:00"},
		{0xFFFFFFFFu, "1000000:28:15"}};
	for (const auto& test : cases)
		EXPECT_EQ(test.myText, TVNVORN_Narrow(TVNVORN_ClanStatsScreenHandler::DurationText(test.mySeconds)))
			<< test.mySeconds;
}

// A clan without matches has no last-match row and divides by one; a clan
// without ladder position has no ladder row, position 0 shows 1; another
// clan's statistics are logged and leave the page hidden.
TEST_F(TVNVORN_ClanPopUpTest, TheStatisticsRowsFollowTheRecord)
{
	Open(locViewedClan, Members({1}));
	myPopUp->ShowStats();
	EXPECT_TRUE(myStats->IsHidden());
	QVH_IStatsListerner::ClanStats stats;
	stats.myValues[0] = locOtherClan;
	myStats->ReceiveClanStats(stats);
	EXPECT_TRUE(Logged("got stats data for wrong clan from server, wanted: 40, got: 41"));
	EXPECT_TRUE(myStats->IsHidden());

	stats.myValues[0] = locViewedClan;
	stats.myValues[6] = 0xFFFFFFFFu;
	stats.myValues[25] = 7;
	myStats->ReceiveClanStats(stats);
	EXPECT_FALSE(myStats->IsHidden());
	std::vector<std::string> rows = Rows(myStats->GetMatches());
	ASSERT_EQ(15u, rows.size());
	EXPECT_EQ("Matches played\\0", rows[0]);
	EXPECT_EQ("Average match length\\00:00:00", rows[5]);
	EXPECT_EQ("Average score\\7", Rows(myStats->GetScoreboard())[1]);

	stats.myValues[1] = 86400;
	stats.myValues[2] = 4;
	stats.myValues[3] = 3;
	stats.myValues[6] = 0;
	stats.myValues[18] = 11;
	stats.myValues[22] = 3600;
	stats.myValues[23] = 3600;
	stats.myValues[24] = 7700;
	myStats->ReceiveClanStats(stats);
	rows = Rows(myStats->GetMatches());
	ASSERT_EQ(17u, rows.size());
	EXPECT_EQ(0u, rows[0].rfind("Last match\\", 0));
	EXPECT_EQ("Matches lost\\1", rows[3]);
	EXPECT_EQ("Ladder position\\1", rows[6]);
	EXPECT_EQ("Average match length\\01:02:05", rows[7]);
	EXPECT_EQ("Units killed per match\\2", Rows(myStats->GetMisc())[0]);
}

// Two presses on the same row within 500 ms open the details (message 209
// with the row's match); a third quick press does not, nor presses on
// different rows or 500 ms apart. A listing for an older request is
// ignored.
TEST_F(TVNVORN_ClanPopUpTest, ADoubleClickOnAMatchOpensItsDetails)
{
	Open(locViewedClan, Members({1}));
	myPopUp->ShowMatchLog();
	EXPECT_FALSE(myMatches->IsHidden());
	QVH_ClanMatchHistoryProtocol::GetListingRsp listing;
	listing.myRequestId = myMatches->GetRequestId() - 1;
	listing.myEntries.resize(1);
	myMatches->ReceiveClanMatchListing(listing);
	EXPECT_EQ(0, myMatches->GetList()->GetItemCount());
	listing.myRequestId = myMatches->GetRequestId();
	listing.myEntries.resize(2);
	listing.myEntries[0].myMatchId = 9001;
	listing.myEntries[0].myMapName.Assign(u"Harbor");
	listing.myEntries[1].myMatchId = 9002;
	myMatches->ReceiveClanMatchListing(listing);
	ASSERT_EQ(2, myMatches->GetList()->GetItemCount());
	(void)TrackerSent();

	// The match whose details were asked for since the last call (0 none).
	auto opened = [this]() {
		const std::vector<u8> bytes = TrackerSent();
		for (u32 match : {9001u, 9002u})
			if (Holds(bytes, 209, {match}))
				return match;
		return 0u;
	};
	ClickRow(*myMatches, locMatchesGui, myMatches->GetList(), 0);
	myClock.myMilliseconds += 499;
	ClickRow(*myMatches, locMatchesGui, myMatches->GetList(), 0);
	EXPECT_EQ(9001u, opened());
	myClock.myMilliseconds += 10;
	ClickRow(*myMatches, locMatchesGui, myMatches->GetList(), 0);
	EXPECT_EQ(0u, opened());
	myClock.myMilliseconds += 10;
	ClickRow(*myMatches, locMatchesGui, myMatches->GetList(), 1);
	EXPECT_EQ(0u, opened());
	myClock.myMilliseconds += 500;
	ClickRow(*myMatches, locMatchesGui, myMatches->GetList(), 1);
	EXPECT_EQ(0u, opened());
}

// The details: team one the winner, team two the loser, each with its side;
// a side beyond the eight team names shows "unknown" (logged); a domination
// share of 32768 is 50.00 %; tug of war has the winner's line only; an
// answer for another match is ignored.
TEST_F(TVNVORN_ClanPopUpTest, TheMatchDetailsShowTheSummaryOfTheMatch)
{
	TVNVORN_ClanMatchLogPopupScreenHandler* details = myMatches->GetDetailsPopup();
	details->RequestDetails(9001);
	ASSERT_TRUE(details->IsHidden());
	QVH_ClanMatchHistoryProtocol::GetDetailedRsp answer;
	answer.myMatchId = 9000;
	answer.myDatePlayed = 86400;
	details->ReceiveClanMatchDetails(answer);
	EXPECT_TRUE(details->IsHidden());

	answer.myMatchId = 9001;
	answer.myMapName.Assign(u"Harbor");
	answer.myWinnerClanId = locViewedClan;
	answer.myLoserClanId = locOtherClan;
	answer.myFurther[0] = 3;
	answer.myFurther[1] = 200;
	answer.myWinnerDomination = 32768;
	answer.myLoserDomination = 65535;
	answer.myGameTime = 125;
	QVH_Messaging::GetInstance()->AddProfileToCache(QVH_Test::MakeProfile(u"Brann", 300, locViewedClan, 1, 2, 3));
	answer.myWinners.push_back({300, 1200, 9});
	answer.myLosers.push_back({301, 50, 1});
	details->ReceiveClanMatchDetails(answer);
	ASSERT_FALSE(details->IsHidden());
	EXPECT_EQ("Winner: (deleted clan) (USSR)", Text(locDetailsGui, "myTextLabel_TeamOne"));
	EXPECT_EQ("Loser: (deleted clan) (unknown)", Text(locDetailsGui, "myTextLabel_TeamTwo"));
	EXPECT_TRUE(Logged("unknown side 200"));
	EXPECT_TRUE(Logged("failed to look up profile 301 which I should know about by now"));
	EXPECT_EQ(std::vector<std::string>{"\\Brann\\1200"}, Rows(details->GetTeam(0)));
	EXPECT_EQ(0, details->GetTeam(1)->GetItemCount());
	std::vector<std::string> lines = Rows(details->GetDetails());
	ASSERT_EQ(12u, lines.size());
	EXPECT_EQ("Mode: Domination", lines[2]);
	EXPECT_EQ("Length: 02:05", lines[3]);
	EXPECT_EQ("Domination of (deleted clan): 50.00 %", lines[10]);
	EXPECT_EQ("Domination of (deleted clan): 100.00 %", lines[11]);

	details->RequestDetails(9001);
	answer.myGameMode = QVH_ClanMatchHistoryProtocol::MODE_TUG_OF_WAR;
	answer.myWinnerLines = 2;
	answer.myWinnerPerimeterPoints = 5;
	details->ReceiveClanMatchDetails(answer);
	lines = Rows(details->GetDetails());
	ASSERT_EQ(11u, lines.size());
	EXPECT_EQ("(deleted clan) pushed 2 lines and took 5 perimeter points", lines[10]);
}

// The clan pop-up and the profile pop-up exclude each other: showing one
// hides the other.
TEST_F(TVNVORN_ClanPopUpTest, TheClanAndTheProfilePopUpsHideEachOther)
{
	TVNVORN_ProfilePopUpScreenHandler profile(&myManager, nullptr, myTexts, myTexts);
	Open(locViewedClan, Members({1}));
	ASSERT_FALSE(myPopUp->IsHidden());
	profile.DisplayProfile(100);
	EXPECT_FALSE(profile.IsHidden());
	EXPECT_TRUE(myPopUp->IsHidden());
	EXPECT_TRUE(myOverview->IsHidden());
	myPopUp->DisplayClan(locViewedClan);
	EXPECT_FALSE(myPopUp->IsHidden());
	EXPECT_TRUE(profile.IsHidden());
}

// A clan shown again after a page of a later file was opened (the clan wars
// page's View clan after a clan of the ladder was viewed) lies above that
// page with its own pages, instead of under it; the message to all members
// and a match's details shown again lie above the pages raised with it.
TEST_F(TVNVORN_ClanPopUpTest, AClanShownAgainLiesAboveThePagesOpenedSince)
{
	ASSERT_NO_FATAL_FAILURE(LoadOnlineGui("online_clanwars"));
	TVNVORN_ClanMessageAllScreenHandler messageAll(&myManager, myTexts, myTexts);
	messageAll.Hide(true);
	TVNVORN_ClanMatchLogPopupScreenHandler* details = myMatches->GetDetailsPopup();
	QVH_ClanMatchHistoryProtocol::GetDetailedRsp answer;
	answer.myMatchId = 9001;
	answer.myDatePlayed = 86400;
	const auto showDetails = [&] {
		myPopUp->ShowMatchLog();
		details->RequestDetails(answer.myMatchId);
		details->ReceiveClanMatchDetails(answer);
		ASSERT_FALSE(details->IsHidden());
	};
	Open(locViewedClan, Members({1}));
	ASSERT_NO_FATAL_FAILURE(showDetails());
	details->Hide(true);
	myPopUp->Close();
	const char* const search = "VornholdClanWars_Search";
	ASSERT_TRUE(myGuis.Activate(search));
	Open(locOtherClan, Members({1}, locOtherClan));
	const auto position = [this](s32 aGuiId) {
		s32 at = -1;
		return myManager.FindActiveGui(aGuiId, &at) ? at : -1;
	};
	const s32 page = position(s32(QC_HashString(search)));
	ASSERT_GE(page, 0);
	EXPECT_GT(position(myPopUp->GetGuiId()), page);
	EXPECT_GT(position(myOverview->GetGuiId()), position(myPopUp->GetGuiId()));
	messageAll.Hide(false);
	EXPECT_GT(position(s32(QC_HashString("VornholdCLANDialog_WIP"))), position(myOverview->GetGuiId()));
	messageAll.Hide(true);
	ASSERT_NO_FATAL_FAILURE(showDetails());
	EXPECT_GT(position(details->GetGuiId()), position(myMatches->GetGuiId()));
}
