// The clan wars page and a profile guestbook drawn on GL (headless,
// llvmpipe) over the demo's online GUIs, skin and online texts, as a
// logged-in player sees them: the clan wars page over the online main menu
// with two signed-up clans scored against the player's search and the
// selected one ready to be challenged; the profile pop-up on its guestbook
// with another player's line "<#F00>x</>" shown as the plain text "x".
// With TVN_GOLDEN_FOLDER set the frames go there for check_golden_images.py.
#include "TVNVORN_OnlineGlTest.h"

#include "TVNVORN_ClanWarsMapLists.h"
#include "TVNVORN_ClanWarsScreenHandler.h"
#include "TVNVORN_ClanWarsSignupScreenHandler.h"
#include "TVNVORN_ContactsScreenHandler.h"
#include "TVNVORN_ProfileGuestbookScreenHandler.h"
#include "TVNVORN_ProfilePopUpScreenHandler.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoSources.h"
#include "QC_ImageFactory.h"
#include "QG_Event.h"
#include "QG_Factory.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TextList.h"
#include "QN_WriteMessage.h"
#include "QVH_ClanColosseumListing.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "QVH_ServerTracker.h"
#include "QVH_TestMessages.h"

#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
	class TVNVORN_CommunityGlTest : public TVNVORN_OnlineGlTest
	{
	protected:
		void SetUp() override
		{
			myZone.Set("TZ", "UTC");
			tzset();
			ASSERT_NO_FATAL_FAILURE(OpenStage({"gui/online.ice", "gui/online_menu.ice", "gui/online_contacts.ice",
				"gui/online_clanwars.ice", "gui/online_profile.ice", "gui/online_guestbook.ice"}));
			ASSERT_NO_FATAL_FAILURE(LoadTexts());
			// A leader of clan 31.
			myOwn = QVH_Test::MakeProfile(u"Sturmvogel", 7001, 31, 1, 3, 1);
			ASSERT_NE(QVH_Messaging::Create(myOutgoing, &myOwn), nullptr);
			ASSERT_NE(QVH_ServerTracker::Create(myTrackerOut), nullptr);
		}
		void TearDown() override
		{
			myPopUp.reset();
			myMenu.reset();
			myWars.reset();
			mySignup.reset();
			TVNVORN_ClanWarsMapLists::SetMapSource(nullptr);
			TVNVORN_ClanWarsScreenHandler::SetChallenger(nullptr);
			QVH_ServerTracker::Destroy();
			QVH_Messaging::Destroy();
			CloseStage();
			myZone.Restore();
			tzset();
		}
		std::vector<u32> Draw(const char* aGoldenName)
		{
			const std::vector<u32> frame = Drawn(aGoldenName);
			EXPECT_GT(Lit(frame), 640 * 480 / 4);
			return frame;
		}

		TVNVORN_SavedEnv myZone;
		QN_WriteMessage myOutgoing{QVH_Test::CAPACITY};
		QN_WriteMessage myTrackerOut{QVH_Test::CAPACITY};
		QVH_Profile myOwn;
		std::unique_ptr<TVNVORN_ClanWarsSignupScreenHandler> mySignup;
		std::unique_ptr<TVNVORN_ClanWarsScreenHandler> myWars;
		std::unique_ptr<TVNVORN_VornholdMainScreenHandler> myMenu;
		std::unique_ptr<TVNVORN_ProfilePopUpScreenHandler> myPopUp;
	};
} // namespace

// The clan wars page over the online main menu: two clans, the first (5
// against 5 on Harbor and Cove) selected with its details, scored 97
// against the own 8 against 8; the challenge button starts the challenge
// with that entry's settings.
TEST_F(TVNVORN_CommunityGlTest, TheClanWarsPageIsDrawnAndChallengesTheSelectedClan)
{
	TVNVORN_ClanWarsMapLists::SetMapSource([] {
		return std::vector<TVNVORN_ClanWarsMapLists::Map>{{u"Harbor", 11}, {u"Cove", 22}, {u"Fjord", 33}};
	});
	std::vector<QVH_ClanColosseumEntry> challenged;
	TVNVORN_ClanWarsScreenHandler::SetChallenger([&](const QVH_ClanColosseumEntry& anEntry) { challenged.push_back(anEntry); });
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	messaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Brann", 500, 40, 1, 4, 1));
	messaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Cara", 600, 41, 1, 2, 2));
	for (const auto& [clan, name] : {std::pair{40u, u"Owls"}, std::pair{41u, u"Gulls"}})
	{
		QVH_Test::Payload brief = QVH_Test::Payload().U16(50).Wide(name).Wide(u"T").U32(clan);
		std::unique_ptr<QN_ReadMessage> reader = brief.Reader();
		u16 number = 0;
		ASSERT_TRUE(reader->ReadDelimiter(number));
		ASSERT_TRUE(messaging->HandleMessage(*reader, number));
	}
	mySignup = std::make_unique<TVNVORN_ClanWarsSignupScreenHandler>(myManager.get(), nullptr, myTexts);
	myWars = std::make_unique<TVNVORN_ClanWarsScreenHandler>(myManager.get(), nullptr, myTexts);
	myMenu = std::make_unique<TVNVORN_VornholdMainScreenHandler>(myManager.get(), myTexts);
	myMenu->SetClanWarsPages(mySignup.get(), myWars.get(), [this] { return mySignup->IsSignedUp(); });
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("Menu_and_Background_KLX")), QG_Event::NoGuiId()))
		<< myLog.Joined();
	myMenu->Hide(false);
	myMenu->ShowScreen(myWars.get());
	ASSERT_FALSE(myWars->IsHidden());
	QVH_ClanColosseumSettings own;
	own.myTeamSize = 8;
	myWars->SetSearch(own);
	QVH_ClanColosseumListing listing;
	listing.myListingId = s32(myWars->GetRequestCounter());
	listing.myOwnRating = 1000.0f;
	QVH_ClanColosseumEntry owls;
	owls.myClanId = 40;
	owls.myContactId = 500;
	owls.myLadderPlace = 3;
	owls.myRating = 1000.0f;
	owls.mySettings.myTeamSize = 5;
	(void)owls.mySettings.myWantedMaps.Add(11);
	(void)owls.mySettings.myWantedMaps.Add(22);
	QVH_ClanColosseumEntry gulls = owls;
	gulls.myClanId = 41;
	gulls.myContactId = 600;
	gulls.myLadderPlace = 0;
	gulls.mySettings.myTeamSize = 8;
	gulls.mySettings.myWantedMaps.RemoveAll();
	(void)listing.myEntries.Add(owls);
	(void)listing.myEntries.Add(gulls);
	myWars->ReceiveClanColosseumListing(listing);
	ASSERT_EQ(myWars->GetShown().size(), 2u);
	EXPECT_EQ(myWars->Score(owls), 97u);
	EXPECT_EQ(myWars->Score(gulls), 100u);
	EXPECT_TRUE(myWars->CanChallengeSelected());

	(void)Draw("online_clan_wars");

	QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("VornholdClanWars_Search")));
	QG_Widget* challenge = gui->GetBaseWidget("myButton_Challenge", true);
	ASSERT_NE(challenge, nullptr);
	QG_Event press(myManager.get(), nullptr);
	press.SetGuiId(gui->myId);
	press.myWidgetId = challenge->GetId();
	press.myFlags = QG_Event::FLAG_PRESS_TAKEN;
	EXPECT_TRUE(myWars->HandleEvent(press));
	ASSERT_EQ(challenged.size(), 1u);
	EXPECT_EQ(challenged[0].myClanId, 40);
	EXPECT_EQ(challenged[0].mySettings.myTeamSize, 5);
	EXPECT_EQ(challenged[0].mySettings.myWantedMaps.Count(), 2);
}

// A player's guestbook in the profile pop-up: another player's markup is
// shown as text, its name in its colour.
TEST_F(TVNVORN_CommunityGlTest, TheGuestbookShowsAPlayersMarkupAsText)
{
	// The names' colours, as the contacts screen reads them.
	TVNVORN_ContactsScreenHandler::ReadColours(myTexts);
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	messaging->AddProfileToCache(myOwn);
	messaging->AddProfileToCache(QVH_Test::MakeProfile(u"Brann", 500, 40, 1, 4, 1));
	messaging->AddProfileToCache(QVH_Test::MakeProfile(u"Cara", 600, 0, 1, 2, 0));
	messaging->AddFriend(500);
	myPopUp = std::make_unique<TVNVORN_ProfilePopUpScreenHandler>(myManager.get(), nullptr, myTexts, myTexts);
	ASSERT_TRUE(myManager->ActivateGui(s32(QC_HashString("VornholdProfilePOPUP_WIP")), QG_Event::NoGuiId()))
		<< myLog.Joined();
	myPopUp->DisplayProfile(600);
	myPopUp->RequestGuestbook();
	myPopUp->ShowGuestbook();
	TVNVORN_ProfileGuestbookScreenHandler* book = TVNVORN_ProfileGuestbookScreenHandler::GetInstance();
	ASSERT_NE(book, nullptr);
	QVH_ProfileGuestbookProtocol::Guestbook answer;
	answer.myRequestId = book->GetLines().GetRequestId();
	const std::pair<const char16_t*, u32> posts[] = {{u"Good match last night.", 7001}, {u"<#F00>x</>", 500}};
	u32 id = 9000;
	for (const auto& [text, author] : posts)
	{
		QVH_GuestbookEntry entry;
		entry.myText.Assign(text);
		entry.myTime = 1767225600 + id;
		entry.myAuthorId = author;
		entry.myMessageId = ++id;
		(void)answer.myEntries.Add(entry);
	}
	book->ReceiveProfileGuestbook(answer);
	QG_Gui* gui = myManager->GetGuiById(s32(QC_HashString("VornholdProfileGuestbook_WIP")));
	auto* list = gui->GetWidget<QG_TextList>("myTextList_ChatText", true);
	ASSERT_EQ(list->GetItemCount(), 2);
	QC_Str<char16_t> line;
	ASSERT_TRUE(list->GetItemText(1, line));
	const std::u16string shown(line.GetText());
	EXPECT_EQ(shown.substr(shown.size() - 3), u": x");
	EXPECT_EQ(shown.find(u"<#F00>"), std::u16string::npos);

	(void)Draw("online_guestbook");
}
