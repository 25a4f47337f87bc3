// The profile pop-up and its medals, badges and statistics pages with the
// decoration pop-ups, on the GUI file data/gui/online_profile.zadiv
// (compiled without its skin, over the GUI tests' logging drawer) and the
// demo's online texts. The server tracker and the messaging service write
// into messages of the test's own, read back as the service would; answers
// are laid by hand into the listeners.
#include "TVNVORN_OnlineGuiTest.h"
#include "TVNVORN_ProfileBadgePopUpScreenHandler.h"
#include "TVNVORN_ProfileBadgesScreenHandler.h"
#include "TVNVORN_ProfileMedalPopUpScreenHandler.h"
#include "TVNVORN_ProfileMedalsScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"
#include "TVNVORN_ClanStatsScreenHandler.h"
#include "TVNVORN_ProfileStatsScreenHandler.h"

#include "Ice.h"
#include "LogCapture.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextLabel.h"
#include "QN_WriteMessage.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	constexpr u32 OWN = 77;
	constexpr u32 OTHER = 88; // in clan 45, a friend, online
	constexpr u32 LONER = 99; // no clan, offline
	constexpr u32 OWN_CLAN = 31;
	constexpr u32 OTHER_CLAN = 45;
	const char* const locPopUp = "VornholdProfilePOPUP_WIP";
	const char* const locMedals = "VornholdProfileMedals_WIP";
	const char* const locBadges = "VornholdProfileBadges_WIP";
	const char* const locStats = "VornholdProfileStats_WIP";
	const char* const locMedalPopUp = "VornholdMedalsPOPUP_WIP";

	u32 locPopUpWord(const std::vector<u8>& aBytes, size_t anAt)
	{
		return aBytes[anAt] | (aBytes[anAt + 1] << 8) | (aBytes[anAt + 2] << 16) | (u32(aBytes[anAt + 3]) << 24);
	}

	std::string locLabelText(const QG_Widget* aWidget)
	{
		const QG_TextLabel* label = dynamic_cast<const QG_TextLabel*>(aWidget);
		const char16_t* text = label ? label->GetText() : nullptr;
		return text ? TVNVORN_Narrow(text) : std::string("<none>");
	}

	QVH_IDecorationListener::DecorationList locDecorations(u32 anId, size_t aCount, u8 aLevel = 0, u8 aStars = 0)
	{
		QVH_IDecorationListener::DecorationList list;
		list.myId = anId;
		list.myEntries.assign(aCount, {aLevel, aStars});
		return list;
	}

	class TVNVORN_ProfilePopUpTest : public TVNVORN_OnlineGuiTest
	{
	protected:
		void SetUp() override
		{
			myFactory.RegisterKind<QG_Button>("PLP_Button");
			myDrawer.myFonts = {"Small", "Big"};
			myDrawer.myPrefabs = {"DialogBack", "ButtonUp", "ButtonInside", "ButtonDown", "ContextSelected", "TitlePlate", "ContextBack"};
			myTextFile = TVNVORN_CompileOnlineTexts(myFixture);
			ASSERT_NE(myTextFile, nullptr);
			myTexts = Ice::GetMember(myTextFile, "myVornholdText", Ice::FAIL_LOG);
			ASSERT_NE(myTexts, nullptr);
			// The decorations' pictures as the drawer knows them.
			for (const char* group : {"medal", "badge"})
				for (s32 n = 1; n <= 27; ++n)
					for (const char* level : {"empty", "bronze", "silver", "gold"})
					{
						char name[96];
						std::snprintf(name, sizeof(name), "gui/online/decorations/%s_%02d_%s.tga", group, int(n), level);
						myDrawer.myTextures.push_back(name);
					}
			for (const char* star : {"star_1", "star_2", "star_3"})
				myDrawer.myTextures.push_back(std::string("gui/online/decorations/") + star + ".tga");
			ASSERT_NO_FATAL_FAILURE(LoadOnlineGui("online_profile"));
			// The pop-up's guestbook and edit pages.
			ASSERT_NO_FATAL_FAILURE(LoadOnlineGui("online_guestbook"));
			myOwn = QVH_Test::MakeProfile(u"Ansgar", OWN, OWN_CLAN, 1, 3, QVH_Profile::CLAN_RANK_LEADER);
			ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
			ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
			QVH_Messaging* messaging = QVH_Messaging::GetInstance();
			messaging->AddProfileToCache(myOwn);
			messaging->AddProfileToCache(QVH_Test::MakeProfile(u"<#F00>Brid</>", OTHER, OTHER_CLAN, 1, 5, 3));
			messaging->AddProfileToCache(QVH_Test::MakeProfile(u"Cadoc", LONER, 0, 0, 2, 0));
			messaging->AddFriend(OTHER);
			myPopUp = std::make_unique<TVNVORN_ProfilePopUpScreenHandler>(&myManager, nullptr, myTexts, myTexts);
			TVNVORN_ProfilePopUpScreenHandler::SetClanPopUpLinks(
				[this](u32 aClan) { myClanShown.push_back(aClan); }, [this] { ++myClanHidden; });
			ASSERT_TRUE(myGuis.Activate(locPopUp));
			myOutgoing.Clear();
			myTrackerOut.Clear();
		}
		void TearDown() override
		{
			TVNVORN_ProfilePopUpScreenHandler::SetClanPopUpLinks(nullptr, nullptr);
			myPopUp.reset();
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			Ice::DeleteOwned(&myTextFile);
		}

		// The message numbers (and first u32) the tracker sent since the
		// last call, "195:88".
		std::vector<std::string> TrackerSent()
		{
			const std::vector<u8> bytes = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myTrackerOut));
			myTrackerOut.Clear();
			std::vector<std::string> sent;
			for (size_t at = 0; at + 6 <= bytes.size();)
			{
				const u32 number = bytes[at] | (bytes[at + 1] << 8);
				sent.push_back(std::to_string(number) + ":" + std::to_string(locPopUpWord(bytes, at + 2)));
				at += number == 183 ? 18 : 6;
			}
			return sent;
		}
		// DisplayProfile with the ladder answer (first place aPlace) and the
		// editable texts laid in, then a frame.
		void Display(u32 aProfileId, u32 aPlace = 12)
		{
			myPopUp->DisplayProfile(aProfileId);
			Ladder(aProfileId, aPlace);
			Editables(u"Hold the line", u"example.org/brid");
			EXPECT_TRUE(myPopUp->Update());
		}
		void Ladder(u32 aProfileId, u32 aPlace)
		{
			QVH_IPlayerLadderListener::Page page;
			page.myRequestId = LastLadderRequest();
			page.myFirstPlace = aPlace;
			page.myEntries.resize(1);
			page.myEntries[0].myProfile.myProfileId = aProfileId;
			myPopUp->ReceivePlayerLadder(page);
		}
		void Editables(const char16_t* aMotto, const char16_t* aHomepage)
		{
			QVH_ProfileEditableVariablesProtocol::Editables editables;
			editables.myMotto.Assign(aMotto);
			editables.myHomepage.Assign(aHomepage);
			myPopUp->ReceiveProfileEditables(editables);
		}
		u32 LastLadderRequest()
		{
			// The latest request: 183 is 18 bytes, the others 6.
			const std::vector<u8> bytes = QVH_Test::PayloadsOf(QVH_Test::BytesOf(myTrackerOut));
			u32 id = 0;
			for (size_t at = 0; at + 6 <= bytes.size();)
			{
				const bool ladderFlag = (bytes[at] | (bytes[at + 1] << 8)) == 183 && at + 18 <= bytes.size();
				if (ladderFlag)
					id = locPopUpWord(bytes, at + 14);
				at += ladderFlag ? 18 : 6;
			}
			return id;
		}
		// A frame of the pointer resting over aName of aGui (no press), and a
		// left button going down over it.
		void Hover(QG_Handler& aHandler, const char* aGui, const char* aName)
		{
			myGuis.Send(aHandler, aGui, aName, QG_Event::FLAG_POINTER_OVER);
		}
		void MouseDown(QG_Handler& aHandler, const char* aGui, const char* aName)
		{
			myGuis.Send(aHandler, aGui, aName, QG_Event::FLAG_POINTER_OVER | QG_Event::FLAG_BUTTON_DOWN);
		}
		// The texture a widget shows, "" for none.
		std::string Image(const char* aGui, const char* aName)
		{
			QG_Widget* widget = myGuis.Widget(aGui, aName);
			if (!widget || widget->myImage < 0 || size_t(widget->myImage) >= myDrawer.myTextures.size())
				return "";
			const std::string& file = myDrawer.myTextures[size_t(widget->myImage)];
			return file.substr(file.rfind('/') + 1);
		}
		std::vector<std::string> Rows(const char* aList)
		{
			std::vector<std::string> rows;
			auto* list = dynamic_cast<QG_MultiColumnTextList*>(myGuis.Widget(locStats, aList));
			for (s32 i = 0; list && i < list->GetItemCount(); ++i)
			{
				QC_Str<char16_t> text;
				if (list->GetItemText(i, text))
					rows.push_back(TVNVORN_Narrow(text.GetText()));
			}
			return rows;
		}

		std::unique_ptr<TVNVORN_ProfilePopUpScreenHandler> myPopUp;
		std::vector<u32> myClanShown;
		s32 myClanHidden = 0;
	};
} // namespace

// Own and other profiles: which buttons show, and the header once the
// ladder position and the editable texts are in.
TEST_F(TVNVORN_ProfilePopUpTest, TheButtonsFollowWhoseProfileItIs)
{
	const char* const widgets[] = {"myPlate_MenuButtonBG_Others", "myPlate_MenuDOWN_Others", "myPlate_MenuDOWN_Mine",
		"myButton_ViewClan", "myButton_InviteClan", "myButton_FriendAdd", "myButton_FriendRemove",
		"myButton_InviteGroup", "myButton_InstantMessage", "myButton_ViewLadderPos", "myButton_Edit"};
	struct Case
	{
		u32 myProfile;
		std::vector<s32> myStates; // in the order of widgets
	};
	const Case cases[] = {
		// Own: the others' plates, friend, invite and message buttons
		// hidden; Edit shown once all is in.
		{OWN, {2, 2, 0, 0, 2, 2, 2, 2, 2, 0, 0}},
		// A friend in another clan, online.
		{OTHER, {0, 0, 2, 0, 2, 2, 0, 0, 0, 0, 2}},
		// No clan, offline, not a friend: the leader may invite him.
		{LONER, {0, 0, 2, 2, 0, 0, 2, 1, 0, 0, 2}},
	};
	for (const Case& test : cases)
	{
		Display(test.myProfile);
		for (size_t i = 0; i < std::size(widgets); ++i)
			EXPECT_EQ(test.myStates[i], myPopUp->GetWidgetState(widgets[i])) << test.myProfile << " " << widgets[i];
	}
	// The last one's header; markup of the service's texts is not shown.
	myPopUp->DisplayProfile(OTHER);
	Ladder(OTHER, 12);
	Editables(u"<#F00>Hold</> the line", u"example.org/brid");
	EXPECT_TRUE(myPopUp->Update());
	EXPECT_EQ("Brid", locLabelText(myGuis.Widget(locPopUp, "myText_ViewedProfile")));
	EXPECT_EQ("Ladder position: 12", locLabelText(myGuis.Widget(locPopUp, "myText_Ladder")));
	EXPECT_EQ("Motto: Hold the line", locLabelText(myGuis.Widget(locPopUp, "myText_MOTTO")));
	EXPECT_EQ("Homepage: example.org/brid", locLabelText(myGuis.Widget(locPopUp, "myText_Homepage")));
	EXPECT_FALSE(myPopUp->GetViewedProfile().myRefreshPendingFlag);
}

// Edit stays disabled until the ladder position and the editable texts are
// in; a ladder page led by another player puts the profile off the ladder.
TEST_F(TVNVORN_ProfilePopUpTest, TheOwnEditButtonWaitsForTheLadderAndTheTexts)
{
	myPopUp->DisplayProfile(OWN);
	EXPECT_EQ(1, myPopUp->GetWidgetState("myButton_Edit"));
	EXPECT_EQ(1, myPopUp->GetWidgetState("myButton_ViewLadderPos"));
	Ladder(LONER, 1);
	EXPECT_EQ(0, myPopUp->GetViewedProfile().myLadderPosition);
	EXPECT_TRUE(myPopUp->Update());
	EXPECT_EQ(1, myPopUp->GetWidgetState("myButton_Edit")) << "no texts yet";
	Editables(u"", u"");
	EXPECT_TRUE(myPopUp->Update());
	EXPECT_EQ(0, myPopUp->GetWidgetState("myButton_Edit"));
	EXPECT_EQ("", locLabelText(myGuis.Widget(locPopUp, "myText_Ladder")));
	// A ladder answer of an earlier request is not taken.
	QVH_IPlayerLadderListener::Page page;
	page.myRequestId = 0x7FFF;
	page.myFirstPlace = 3;
	page.myEntries.resize(1);
	page.myEntries[0].myProfile.myProfileId = OWN;
	myPopUp->ReceivePlayerLadder(page);
	EXPECT_EQ(0, myPopUp->GetViewedProfile().myLadderPosition);
}

// The editable texts' answer names no profile: after two quick displays the
// first answer is the earlier profile's and is not shown.
TEST_F(TVNVORN_ProfilePopUpTest, OnlyTheLatestRequestsTextsAreTaken)
{
	LogCapture log;
	myPopUp->DisplayProfile(LONER);
	myPopUp->DisplayProfile(OTHER);
	Ladder(OTHER, 4);
	Editables(u"Cadoc's motto", u"cadoc.example");
	EXPECT_TRUE(myPopUp->Update());
	EXPECT_TRUE(myPopUp->GetViewedProfile().myMotto.empty());
	EXPECT_TRUE(myPopUp->GetViewedProfile().myRefreshPendingFlag);
	EXPECT_EQ(1, log.CountContaining("editable texts of an earlier profile"));
	Editables(u"Brid's motto", u"brid.example");
	EXPECT_TRUE(myPopUp->Update());
	EXPECT_EQ("Motto: Brid's motto", locLabelText(myGuis.Widget(locPopUp, "myText_MOTTO")));
	// One that nobody here asked for changes nothing.
	Editables(u"stray", u"stray");
	EXPECT_EQ("Motto: Brid's motto", locLabelText(myGuis.Widget(locPopUp, "myText_MOTTO")));
	EXPECT_EQ(1, log.CountContaining("editable texts nobody here asked for"));
	// Closed before its texts came: their late answer is still the earlier
	// profile's.
	myPopUp->DisplayProfile(LONER);
	myGuis.Press(*myPopUp, locPopUp, "myButton_Close");
	myPopUp->DisplayProfile(OTHER);
	Editables(u"Cadoc, late", u"");
	EXPECT_EQ("Brid's motto", TVNVORN_Narrow(myPopUp->GetViewedProfile().myMotto));
	Editables(u"Brid again", u"");
	EXPECT_EQ("Brid again", TVNVORN_Narrow(myPopUp->GetViewedProfile().myMotto));
}

// The display asks for the editable texts, the ladder place, the medals (the
// clan's first) and the picture; the buttons act on the viewed player.
TEST_F(TVNVORN_ProfilePopUpTest, DisplayingAsksForTheProfilesDataAndTheButtonsAct)
{
	myPopUp->DisplayProfile(OTHER);
	EXPECT_EQ((std::vector<std::string>{"183:0", "203:45", "197:88"}), TrackerSent());
	EXPECT_FALSE(myPopUp->IsHidden());
	EXPECT_EQ(1, myClanHidden) << "showing the profile hides the clan pop-up";
	EXPECT_FALSE(myPopUp->GetMedalsPage()->IsHidden()) << "the first page is the medals";
	myGuis.Press(*myPopUp, locPopUp, "myButton_FriendRemove");
	EXPECT_FALSE(QVH_Messaging::GetInstance()->IsFriend(OTHER));
	EXPECT_EQ(2, myPopUp->GetWidgetState("myButton_FriendAdd"));
	EXPECT_EQ(1, myPopUp->GetWidgetState("myButton_FriendRemove"));
	myGuis.Press(*myPopUp, locPopUp, "myButton_FriendAdd");
	EXPECT_TRUE(QVH_Messaging::GetInstance()->IsFriend(OTHER));
	EXPECT_EQ(1, myPopUp->GetWidgetState("myButton_FriendAdd"));
	EXPECT_EQ(2, myPopUp->GetWidgetState("myButton_FriendRemove"));
	myGuis.Press(*myPopUp, locPopUp, "myButton_ViewClan");
	EXPECT_EQ(std::vector<u32>{OTHER_CLAN}, myClanShown);
	EXPECT_TRUE(myPopUp->IsHidden());
	EXPECT_FALSE(myGuis.IsActive(locPopUp));
	// A profile the cache does not hold: texts only, nothing fetched.
	myTrackerOut.Clear();
	myPopUp->DisplayProfile(12345);
	EXPECT_TRUE(TrackerSent().empty());
	EXPECT_EQ(0u, myPopUp->GetViewedProfile().myProfileId);
	myGuis.Press(*myPopUp, locPopUp, "myButton_Close");
	EXPECT_TRUE(myPopUp->IsHidden());
}

// 19 player medals and 8 clan medals fill the 27 plates; the records keep
// the texts of the data; a press opens the medal pop-up.
TEST_F(TVNVORN_ProfilePopUpTest, MedalsFillTheirPlatesAndOpenThePopUp)
{
	myPopUp->DisplayProfile(OTHER);
	TVNVORN_ProfileMedalsScreenHandler& medals = *myPopUp->GetMedalsPage();
	medals.ReceiveClanMedals(locDecorations(OTHER_CLAN, 8, 3, 3));
	EXPECT_EQ("medal_20_empty.tga", Image(locMedals, "myPlate_Medal_20")) << "shown only by the player's answer";
	QVH_IDecorationListener::DecorationList player = locDecorations(OTHER, 19);
	player.myEntries[1] = {2, 1};
	medals.ReceivePlayerMedals(player);
	EXPECT_EQ("medal_01_empty.tga", Image(locMedals, "myPlate_Medal_1"));
	EXPECT_EQ("medal_02_silver.tga", Image(locMedals, "myPlate_Medal_2"));
	EXPECT_EQ("star_1.tga", Image(locMedals, "myPlate_Star_4"));
	EXPECT_EQ("", Image(locMedals, "myPlate_Star_5"));
	EXPECT_EQ("medal_27_gold.tga", Image(locMedals, "myPlate_Medal_27"));
	EXPECT_EQ("star_3.tga", Image(locMedals, "myPlate_Star_81"));
	EXPECT_EQ("Marksman", TVNVORN_Narrow(medals.GetRecords()[0].myName));
	EXPECT_EQ("Clan Wars", TVNVORN_Narrow(medals.GetRecords()[26].myName));

	MouseDown(medals, locMedals, "myPlate_Medal_2");
	ASSERT_FALSE(TVNVORN_ProfileMedalPopUpScreenHandler::GetInstance()->IsHidden());
	EXPECT_EQ("Engineer", locLabelText(myGuis.Widget(locMedalPopUp, "myText_MedalName")));
	EXPECT_EQ("Next: Gold: 500 repairs made.", locLabelText(myGuis.Widget(locMedalPopUp, "myText_MedalNext")));
	EXPECT_EQ("A star for each further 100 repairs made at silver.",
		locLabelText(myGuis.Widget(locMedalPopUp, "myText_Star1Text")));
	EXPECT_EQ("silver", Image(locMedalPopUp, "myPlate_Medal").substr(9, 6));
	EXPECT_EQ("star_1.tga", Image(locMedalPopUp, "myPlate_Star_1"));
	EXPECT_EQ("", Image(locMedalPopUp, "myPlate_Star_2"));

	MouseDown(medals, locMedals, "myPlate_Medal_27");
	EXPECT_EQ("Next: ", locLabelText(myGuis.Widget(locMedalPopUp, "myText_MedalNext")));
	EXPECT_EQ(QG_Widget::STATE_HIDDEN, myGuis.Widget(locMedalPopUp, "myText_Star1Text")->GetState());
	EXPECT_EQ("star_3.tga", Image(locMedalPopUp, "myPlate_Star_3"));

	// The pop-up hides: the levels are forgotten, the next viewing asks again.
	myGuis.Press(*myPopUp, locPopUp, "myButton_Close");
	EXPECT_EQ(0, medals.GetRecords()[1].myLevel);
	EXPECT_FALSE(medals.IsRequested());
}

// Answers the pages do not await, and levels beyond the four images, change
// nothing and draw nothing; each is logged.
TEST_F(TVNVORN_ProfilePopUpTest, HostileDecorationAnswersAreLoggedAndIgnored)
{
	LogCapture log;
	myPopUp->DisplayProfile(LONER);
	EXPECT_EQ((std::vector<std::string>{"183:0", "197:99"}), TrackerSent()) << "no clan: no clan medals";
	TVNVORN_ProfileMedalsScreenHandler& medals = *myPopUp->GetMedalsPage();
	TVNVORN_ProfileBadgesScreenHandler& badges = *myPopUp->GetBadgesPage();
	medals.ReceivePlayerMedals(locDecorations(LONER, 7, 1, 0));
	medals.ReceivePlayerMedals(locDecorations(OTHER, 19, 1, 0));
	medals.ReceiveClanMedals(locDecorations(OWN_CLAN, 8, 1, 0));
	EXPECT_EQ(1, log.CountContaining("incorrect number of medals from server"));
	EXPECT_EQ(2, log.CountContaining("got data for wrong profile back"));
	EXPECT_EQ(0, medals.GetRecords()[0].myLevel);

	myPopUp->ShowBadges();
	EXPECT_EQ((std::vector<std::string>{"199:99"}), TrackerSent());
	badges.ReceivePlayerBadges(locDecorations(LONER, 13, 2, 2));
	EXPECT_EQ(1, log.CountContaining("incorrect number of badges from server"));
	EXPECT_EQ(0, badges.GetRecords()[0].myLevel);
	EXPECT_EQ("badge_01_empty.tga", Image(locBadges, "myPlate_Badge_1"));
	QVH_IDecorationListener::DecorationList hostile = locDecorations(LONER, 14, 3, 1);
	hostile.myEntries[0] = {9, 7};
	badges.ReceivePlayerBadges(hostile);
	EXPECT_EQ("", Image(locBadges, "myPlate_Badge_1")) << "level 9 has no image";
	EXPECT_EQ("", Image(locBadges, "myPlate_Star_1"));
	EXPECT_EQ("badge_14_gold.tga", Image(locBadges, "myPlate_Badge_14"));
	EXPECT_EQ(1, log.CountContaining("decoration level 9 with 7 stars is not shown"));
	MouseDown(badges, locBadges, "myPlate_Badge_1");
	EXPECT_FALSE(TVNVORN_ProfileBadgePopUpScreenHandler::GetInstance()->IsHidden());
	EXPECT_EQ("", Image("VornholdBadgesPOPUP_WIP", "myPlate_Badge"));
	EXPECT_EQ("Next: ", locLabelText(myGuis.Widget("VornholdBadgesPOPUP_WIP", "myText_BadgeNext")));
	// Answers after the pop-up closed reach pages that await nothing.
	myGuis.Press(*myPopUp, locPopUp, "myButton_Close");
	badges.ReceivePlayerBadges(locDecorations(LONER, 14, 1, 1));
	medals.ReceivePlayerMedals(locDecorations(LONER, 19, 1, 1));
	EXPECT_EQ(0, badges.GetRecords()[3].myLevel);
	EXPECT_EQ(4, log.CountContaining("got data for wrong profile back"));
}

// The pointer over the statistics tab asks for them; the press after the
// answer shows them at once without asking again.
TEST_F(TVNVORN_ProfilePopUpTest, StatisticsFetchedOnHoverShowAtOnceOnTheClick)
{
	myPopUp->DisplayProfile(OTHER);
	(void)TrackerSent();
	TVNVORN_ProfileMedalsScreenHandler& medals = *myPopUp->GetMedalsPage();
	Hover(medals, locMedals, "myTab_Stats");
	Hover(medals, locMedals, "myTab_Stats");
	EXPECT_EQ((std::vector<std::string>{"195:88"}), TrackerSent()) << "one request while the pointer rests";
	QVH_IStatsListerner::PlayerStats stats;
	stats.myValues[0] = OTHER;
	stats.myValues[1] = 1700000000;
	stats.myValues[2] = 1000; // total score
	stats.myValues[17] = u32(-1); // ladder position as received
	stats.myValues[19] = 3725; // time as USA
	stats.myValues[26] = 3; // matches
	stats.myValues[40] = 5; // units killed
	TVNVORN_ProfileStatsScreenHandler& page = *myPopUp->GetStatsPage();
	page.ReceivePlayerStats(stats);
	EXPECT_TRUE(page.IsHidden()) << "kept until its tab is pressed";
	EXPECT_TRUE(Rows("myMultiColumn_ClanMatches").empty());
	myGuis.Press(medals, locMedals, "myTab_Stats");
	EXPECT_TRUE(TrackerSent().empty());
	EXPECT_FALSE(page.IsHidden());
	EXPECT_TRUE(medals.IsHidden());
	const std::vector<std::string> matches = Rows("myMultiColumn_ClanMatches");
	ASSERT_EQ(21u, matches.size());
	EXPECT_EQ("Matches\\3", matches[1]);
	EXPECT_EQ("Ladder position\\-1", matches[6]);
	EXPECT_EQ("Average match length\\00:20:41", matches[7]);
	EXPECT_EQ("Average units killed\\2", matches[19]);
	const std::vector<std::string> scores = Rows("myMultiColumn_ClanScoreboard");
	ASSERT_EQ(16u, scores.size());
	EXPECT_EQ("Average score\\333.33", scores[1]);
	const std::vector<std::string> misc = Rows("myMultiColumn_ClanMisc");
	ASSERT_EQ(11u, misc.size());
	EXPECT_EQ("Time as USA\\01:02:05", misc[4]);
	// An answer for another profile, after the page was filled, is ignored.
	stats.myValues[0] = LONER;
	page.ReceivePlayerStats(stats);
	EXPECT_EQ(21u, Rows("myMultiColumn_ClanMatches").size());
}

// The service's "no statistics" (profile id 0) leaves the lists empty and
// still shows the page; without matches there is no last-match row.
TEST_F(TVNVORN_ProfilePopUpTest, EmptyStatisticsShowAnEmptyPage)
{
	myPopUp->DisplayProfile(LONER);
	myPopUp->ShowStats();
	TVNVORN_ProfileStatsScreenHandler& page = *myPopUp->GetStatsPage();
	page.ReceivePlayerStats(QVH_IStatsListerner::PlayerStats());
	EXPECT_FALSE(page.IsHidden());
	EXPECT_TRUE(Rows("myMultiColumn_ClanMatches").empty());
	myPopUp->HideSubscreens();
	myPopUp->GetStatsPage()->Reset();
	myPopUp->ShowStats();
	QVH_IStatsListerner::PlayerStats stats;
	stats.myValues[0] = LONER;
	page.ReceivePlayerStats(stats);
	const std::vector<std::string> matches = Rows("myMultiColumn_ClanMatches");
	ASSERT_EQ(20u, matches.size());
	EXPECT_EQ("Matches\\0", matches[0]);
}

TEST(TVNVORN_ProfileStatsDurationTest, SecondsAreShownAsHoursMinutesSeconds)
{
	const std::pair<u32, const char*> cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {61, "00:01:01"},
		{3725, "01:02:05"}, {0xFFFFFFFFu, "1000000:28:15"}};
	for (const auto& [seconds, text] : cases)
		EXPECT_EQ(text, TVNVORN_Narrow(TVNVORN_ClanStatsScreenHandler::DurationText(seconds))) << seconds;
}
