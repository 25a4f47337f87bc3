// The clan wars pages on their GUI file data/gui/online_clanwars.zadiv
// (compiled without its skin, over the GUI tests' logging drawer) with the
// demo's online texts: the sign-up with its map lists, the scores, the
// listing of the signed-up clans and the challenge. The messaging service
// writes into a message of the test's own, read back as the service would;
// answers are laid by hand into the service or the listeners; times come
// from the scripted clock.
#include "TVNVORN_ClanWarsScore.h"
#include "TVNVORN_ClanWarsScreenHandler.h"
#include "TVNVORN_ClanWarsSignupScreenHandler.h"
#include "TVNVORN_OnlineGuiTest.h"
#include "TVNVORN_LadderScreen.h"
#include "TVNVORN_QuestionYesNo.h"
#include "TVNVORN_VornholdMainScreenHandler.h"

#include "Ice.h"
#include "QG_Button.h"
#include "QG_ComboBox.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_MultiColumnTextList.h"
#include "QG_TestSupport.h"
#include "QG_TextList.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_CanPlayClanMatchResponse.h"
#include "QVH_ClanColosseumListing.h"
#include "QN_NetRequester.h"
#include "QVH_Messaging.h"
#include "QVH_PCCCache.h"
#include "QVH_Profile.h"
#include "QVH_TestClock.h"
#include "QVH_TestMessages.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using Payload = QVH_Test::Payload;

	const char* const locSignupGui = "VornholdClanWars_Signup";
	const char* const locWarsGui = "VornholdClanWars_Search";
	const u64 locHarbor = 0x1111000000000001ull;
	const u64 locCove = 0x2222000000000002ull;
	const u64 locFjord = 0x3333000000000003ull;

	class TVNVORN_ClanWarsTest : public TVNVORN_OnlineGuiTest
	{
	protected:
		void SetUp() override
		{
			ASSERT_NO_FATAL_FAILURE(SetUpOnline({"DialogBack", "TitlePlate", "ButtonUp", "ButtonInside", "ButtonDown",
				"ContextSelected", "ContextBack"}));
			ASSERT_NO_FATAL_FAILURE(LoadOnlineGui("online_clanwars"));
			TVNVORN_ClanWarsMapLists::SetMapSource([] {
				return std::vector<TVNVORN_ClanWarsMapLists::Map>{
					{u"Harbor", locHarbor}, {u"Cove", locCove}, {u"Fjord", locFjord}};
			});
			// A leader of clan 31.
			myOwn = QVH_Test::MakeProfile(u"Ansgar", 77, 31, 1, 3, 1);
			myMessaging = QVH_Messaging::Create(myOutgoing, &myOwn);
			ASSERT_NE(myMessaging, nullptr);
			mySignup = std::make_unique<TVNVORN_ClanWarsSignupScreenHandler>(&myManager, nullptr, myTexts);
			myWars = std::make_unique<TVNVORN_ClanWarsScreenHandler>(&myManager, nullptr, myTexts);
			mySignup->SetErrorShower([this](const std::u16string& aText) { myErrors.push_back(TVNVORN_Narrow(aText)); });
			TVNVORN_ClanWarsScreenHandler::SetChallenger(
				[this](const QVH_ClanColosseumEntry& anEntry) { myChallenged.push_back(anEntry); });
			TVNVORN_ClanWarsScreenHandler::SetLobbyBusyQuery([this] { return myLobbyBusyFlag; });
			TVNVORN_LadderScreen::SetClanOpener([this](u32 anId) { myOpened.push_back("clan " + std::to_string(anId)); });
			TVNVORN_LadderScreen::SetProfileOpener(
				[this](u32 anId) { myOpened.push_back("profile " + std::to_string(anId)); });
			for (const char* gui : {locSignupGui, locWarsGui})
				ASSERT_TRUE(myGuis.Activate(gui)) << gui;
			(void)MessagingSent();
		}
		void TearDown() override
		{
			TVNVORN_LadderScreen::SetClanOpener(nullptr);
			TVNVORN_LadderScreen::SetProfileOpener(nullptr);
			TVNVORN_ClanWarsScreenHandler::SetChallenger(nullptr);
			TVNVORN_ClanWarsScreenHandler::SetLobbyBusyQuery(nullptr);
			TVNVORN_ClanWarsMapLists::SetMapSource(nullptr);
			myWars.reset();
			mySignup.reset();
			QVH_Messaging::Destroy();
			TearDownOnline();
		}

		std::vector<u8> MessagingSent() { return Sent(myOutgoing); }
		// The message numbers of what was sent, in order, as far as they
		// are known here (142 and 136 carry fields of known length).
		static u16 Number(const std::vector<u8>& aBytes) { return aBytes.size() >= 2 ? u16(aBytes[0] | (aBytes[1] << 8)) : 0; }
		void Dispatch(const Payload& aPayload)
		{
			std::unique_ptr<QN_ReadMessage> reader = aPayload.Reader();
			while (!reader->AtEnd())
			{
				u16 number = 0;
				ASSERT_TRUE(reader->ReadDelimiter(number));
				EXPECT_TRUE(myMessaging->HandleMessage(*reader, number));
			}
		}
		// The service's brief information of a clan (message 50): its name
		// is cached.
		void KnowClan(u32 aClanId, const std::u16string& aName) { Dispatch(Payload().U16(50).Wide(aName).Wide(u"T").U32(aClanId)); }
		void KnowProfile(const char16_t* aName, u32 anId, u32 aClanId, u32 aStatus)
		{
			myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(aName, anId, aClanId, aStatus, 2, 1));
		}
		void Press(QG_Handler& aHandler, const char* aGui, const char* aName) { myGuis.Press(aHandler, aGui, aName); }
		void Click(QG_Handler& aHandler, const char* aGui, const char* aList, s32 aRow)
		{
			auto* list = static_cast<QG_TextList*>(myGuis.Widget(aGui, aList));
			ASSERT_NE(list, nullptr) << aList;
			ASSERT_TRUE(list->SetSelectedIndex(aRow));
			QG_Event event(&myManager, nullptr);
			event.SetGuiId(s32(QC_HashString(aGui)));
			event.myWidgetId = list->GetId();
			event.myFlags = QG_Event::FLAG_BUTTON_DOWN;
			EXPECT_TRUE(aHandler.HandleEvent(event));
		}
		std::vector<std::string> Rows(const char* aGui, const char* aList)
		{
			return TVNVORN_Rows(static_cast<QG_TextList*>(myGuis.Widget(aGui, aList)));
		}
		s32 State(const char* aGui, const char* aName) { return myGuis.Widget(aGui, aName)->GetState(); }
		std::string ButtonText(const char* aGui, const char* aName)
		{
			auto* button = static_cast<QG_Button*>(myGuis.Widget(aGui, aName));
			return button && button->GetText() ? TVNVORN_Narrow(button->GetText()) : "";
		}
		void AnswerCanPlay(bool aMayFlag, u32 aNumber = 0)
		{
			QVH_CanPlayClanMatchResponse answer;
			answer.myKind = TVNVORN_ClanWarsSignupScreenHandler::CAN_PLAY_KIND;
			answer.myNumber = aNumber;
			QVH_CanPlayClanMatchResponse::Entry entry;
			entry.myProfileId = myOwn.myProfileId;
			entry.myMayPlayFlag = aMayFlag;
			(void)answer.myEntries.Add(entry);
			mySignup->ReceiveCanPlayClanMatchRsp(answer);
		}
		static QVH_ClanColosseumEntry Entry(s32 aClan, s32 aContact, s32 aPlace, f32 aRating, u8 aTeamSize,
			std::vector<u64> aMaps = {})
		{
			QVH_ClanColosseumEntry entry;
			entry.myClanId = aClan;
			entry.myContactId = aContact;
			entry.myLadderPlace = aPlace;
			entry.myRating = aRating;
			entry.mySettings.myTeamSize = aTeamSize;
			for (u64 map : aMaps)
				(void)entry.mySettings.myWantedMaps.Add(map);
			return entry;
		}
		void Listing(s32 anId, std::vector<QVH_ClanColosseumEntry> anEntries, f32 aRating = 1000.0f)
		{
			QVH_ClanColosseumListing listing;
			listing.myListingId = anId;
			listing.myOwnRating = aRating;
			for (const QVH_ClanColosseumEntry& entry : anEntries)
				(void)listing.myEntries.Add(entry);
			myWars->ReceiveClanColosseumListing(listing);
		}
		QG_MultiColumnTextList* ClanList()
		{
			return static_cast<QG_MultiColumnTextList*>(myGuis.Widget(locWarsGui, "myMultiColumnTextList_ClanList"));
		}

		QVH_Messaging* myMessaging = nullptr;
		std::unique_ptr<TVNVORN_ClanWarsSignupScreenHandler> mySignup;
		std::unique_ptr<TVNVORN_ClanWarsScreenHandler> myWars;
		std::vector<std::string> myErrors;
		std::vector<std::string> myOpened;
		std::vector<QVH_ClanColosseumEntry> myChallenged;
		bool myLobbyBusyFlag = false;
	};
} // namespace

// --- the score ----------------------------------------------------------------

TEST(TVNVORN_ClanWarsScoreTest, TheScoreFollowsTheWeightsAndNeverDividesByABadSixth)
{
	using TVNVORN_ClanWarsScore::Side;
	const f32 nan = std::numeric_limits<f32>::quiet_NaN();
	const f32 inf = std::numeric_limits<f32>::infinity();
	struct Case
	{
		const char* myName;
		Side myOwn;
		Side myEntry;
		f32 myWeights[6];
		u32 myScore;
	};
	const Case cases[] = {
		{"sizes 8 and 5", {1000.0f, 8, {}}, {1000.0f, 5, {}}, {1, 1, 1, 1, 1, 1}, 97},
		{"any size on one side", {1000.0f, 0, {}}, {1000.0f, 5, {}}, {1, 1, 1, 1, 1, 1}, 100},
		{"maps A B against B C", {1000.0f, 0, {1, 2}}, {1000.0f, 0, {2, 3}}, {1, 1, 1, 1, 1, 1}, 97},
		{"no maps on one side", {1000.0f, 0, {1, 2}}, {1000.0f, 0, {}}, {1, 1, 1, 1, 1, 1}, 100},
		{"ratings the sixth weight apart", {1000.0f, 0, {}}, {1100.0f, 0, {}}, {1, 1, 1, 1, 1, 100}, 0},
		{"ratings beyond the sixth weight", {1000.0f, 0, {}}, {1000.0f + 2.0f, 0, {}}, {1, 1, 1, 1, 1, 1}, 0},
		{"half the sixth weight apart", {1000.0f, 0, {}}, {1050.0f, 0, {}}, {1, 1, 1, 1, 1, 100}, 75},
		{"sixth weight 0", {1000.0f, 8, {}}, {1000.0f, 8, {}}, {1, 1, 1, 1, 1, 0}, 0},
		{"sixth weight below 0", {1000.0f, 8, {}}, {1000.0f, 8, {}}, {1, 1, 1, 1, 1, -5}, 0},
		{"sixth weight not a number", {1000.0f, 8, {}}, {1000.0f, 8, {}}, {1, 1, 1, 1, 1, nan}, 0},
		{"sixth weight infinite", {1000.0f, 8, {}}, {1000.0f, 8, {}}, {1, 1, 1, 1, 1, inf}, 0},
		{"an infinite rating", {inf, 8, {}}, {1000.0f, 8, {}}, {1, 1, 1, 1, 1, 1}, 0},
		{"below 0 is 0", {1000.0f, 8, {}}, {1000.0f, 2, {}}, {1, 1, 50, 1, 1, 1}, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(TVNVORN_ClanWarsScore::Score(c.myOwn, c.myEntry, c.myWeights), c.myScore) << c.myName;
	u32 missing = 0;
	u32 misplaced = 0;
	TVNVORN_ClanWarsScore::CountDifferences({1, 2}, {2, 3}, missing, misplaced);
	EXPECT_EQ(missing, 1u);
	EXPECT_EQ(misplaced, 2u);
}

// --- the sign-up ------------------------------------------------------------

// Every showing asks whether the player may play clan matches; the answer
// enables the sign-up or shows the refusal with the service's number.
TEST_F(TVNVORN_ClanWarsTest, TheSignUpWaitsForTheServiceToSayThePlayerMayPlay)
{
	mySignup->Hide(false);
	const std::vector<u8> sent = MessagingSent();
	ASSERT_EQ(sent.size(), 2u + 12u);
	EXPECT_EQ(Number(sent), 142);
	EXPECT_EQ(sent[2], TVNVORN_ClanWarsSignupScreenHandler::CAN_PLAY_KIND);
	EXPECT_EQ(sent[10], 77);
	EXPECT_EQ(State(locSignupGui, "myButton_Add"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(State(locSignupGui, "myTextLabel_Info01"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State(locSignupGui, "myButton_Refresh02"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(State(locSignupGui, "myTextInput_From"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(State(locSignupGui, "myCombo_ProRules"), QG_Widget::STATE_HIDDEN);
	EXPECT_EQ(ButtonText(locSignupGui, "myButton_Add"), "Add clan");
	AnswerCanPlay(false, 12);
	EXPECT_EQ(State(locSignupGui, "myButton_Add"), QG_Widget::STATE_DISABLED);
	EXPECT_EQ(myErrors, std::vector<std::string>{"You may not play clan matches for 12 more days."});
	mySignup->Hide(false);
	AnswerCanPlay(true);
	EXPECT_EQ(State(locSignupGui, "myButton_Add"), QG_Widget::STATE_NORMAL);
}

// A leader signs up with three wanted maps: message 134 carries their
// hashes in the wanted list's order; the clan wars page takes the same
// search. Taking the entry off asks first, then sends 135.
TEST_F(TVNVORN_ClanWarsTest, ALeaderSignsUpWithThreeMapsInTheListsOrderAndTakesTheEntryOff)
{
	TVNVORN_QuestionYesNo questions(&myManager);
	mySignup->Hide(false);
	AnswerCanPlay(true);
	// Fjord, then Harbor, then Cove.
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 2);
	Press(*mySignup, locSignupGui, "myButton_AddMap");
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 0);
	Press(*mySignup, locSignupGui, "myButton_AddMap");
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 0);
	Press(*mySignup, locSignupGui, "myButton_AddMap");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), (std::vector<std::string>{"Fjord", "Harbor", "Cove"}));
	auto* sizes = static_cast<QG_ComboBox*>(myGuis.Widget(locSignupGui, "myCombo_MaxPlayers"));
	ASSERT_TRUE(sizes->SetSelectedIndex(2));
	static_cast<QG_TextInput*>(myGuis.Widget(locSignupGui, "myTextInput_From"))->SetText(u"0");
	(void)MessagingSent();
	Press(*mySignup, locSignupGui, "myButton_Add");
	EXPECT_EQ(TVNVORN_Narrow(static_cast<QG_TextInput*>(myGuis.Widget(locSignupGui, "myTextInput_From"))->GetText()), "1");
	std::vector<u8> expected = Payload().U16(134).U8(0xFF).U32(1).U32(0).U8(5).U32(3).myBytes;
	for (u64 map : {locFjord, locHarbor, locCove})
		for (u32 at = 0; at < 8; ++at)
			expected.push_back(u8(map >> (8 * at)));
	const std::vector<u8> sent = MessagingSent();
	ASSERT_GE(sent.size(), expected.size());
	EXPECT_EQ(std::vector<u8>(sent.begin(), sent.begin() + s64(expected.size())), expected);
	EXPECT_TRUE(mySignup->IsSignedUp());
	EXPECT_TRUE(mySignup->IsHidden());
	EXPECT_FALSE(myWars->IsHidden());
	EXPECT_EQ(Rows(locWarsGui, "myTextList_SelectedMaps"), (std::vector<std::string>{"Fjord", "Harbor", "Cove"}));
	EXPECT_EQ(static_cast<QG_ComboBox*>(myGuis.Widget(locWarsGui, "myCombo_MaxPlayers"))->GetSelectedItemData(), 5);

	mySignup->Hide(false);
	EXPECT_EQ(ButtonText(locSignupGui, "myButton_Add"), "Update clan");
	EXPECT_EQ(State(locSignupGui, "myButton_Refresh02"), QG_Widget::STATE_NORMAL);
	(void)MessagingSent();
	Press(*mySignup, locSignupGui, "myButton_Refresh02");
	ASSERT_EQ(questions.GetQueuedCount(), 1);
	EXPECT_EQ(TVNVORN_Narrow(questions.GetFrontText()), "Take your clan off the clan wars list?");
	EXPECT_TRUE(MessagingSent().empty()) << "nothing before the answer";
	questions.Answer(1);
	EXPECT_EQ(MessagingSent(), Payload().U16(135).myBytes);
	EXPECT_FALSE(mySignup->IsSignedUp());
	EXPECT_EQ(ButtonText(locSignupGui, "myButton_Add"), "Add clan");
	EXPECT_EQ(State(locSignupGui, "myButton_Refresh02"), QG_Widget::STATE_DISABLED);
}

// A member (clan rank 3) cannot sign up: the button sends nothing.
TEST_F(TVNVORN_ClanWarsTest, AMemberPressingSignUpSendsNothing)
{
	myOwn.myClanRank = 3;
	mySignup->Hide(false);
	AnswerCanPlay(true);
	(void)MessagingSent();
	Press(*mySignup, locSignupGui, "myButton_Add");
	EXPECT_TRUE(MessagingSent().empty());
	EXPECT_FALSE(mySignup->IsSignedUp());
}

// The wanted list holds the "don't care" row while empty; moving keeps the
// moved map selected; two clicks on one row move it only under 500 ms.
TEST_F(TVNVORN_ClanWarsTest, TheWantedMapsKeepTheirOrderAndADoubleClickMovesAMap)
{
	mySignup->Hide(false);
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), std::vector<std::string>{"Any"});
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 0);
	myClock.myMilliseconds += 400;
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 0);
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), std::vector<std::string>{"Harbor"});
	EXPECT_EQ(Rows(locSignupGui, "myTextList_AvailableMaps"), (std::vector<std::string>{"Cove", "Fjord"}));
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 0);
	myClock.myMilliseconds += 600;
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 0);
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), std::vector<std::string>{"Harbor"});
	Press(*mySignup, locSignupGui, "myButton_AddMap");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), (std::vector<std::string>{"Harbor", "Cove"}));
	auto* wanted = static_cast<QG_TextList*>(myGuis.Widget(locSignupGui, "myTextList_SelectedMaps"));
	EXPECT_EQ(wanted->GetSelectedIndex(), 1);
	Press(*mySignup, locSignupGui, "myButton_MoveDown");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), (std::vector<std::string>{"Harbor", "Cove"}));
	Press(*mySignup, locSignupGui, "myButton_MoveUp");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), (std::vector<std::string>{"Cove", "Harbor"}));
	EXPECT_EQ(wanted->GetSelectedIndex(), 0);
	Press(*mySignup, locSignupGui, "myButton_RemoveMap");
	Click(*mySignup, locSignupGui, "myTextList_SelectedMaps", 0);
	Press(*mySignup, locSignupGui, "myButton_RemoveMap");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), std::vector<std::string>{"Any"});
	Press(*mySignup, locSignupGui, "myButton_RemoveMap");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), std::vector<std::string>{"Any"});
	EXPECT_EQ(Rows(locSignupGui, "myTextList_AvailableMaps").size(), 3u);
	Click(*mySignup, locSignupGui, "myTextList_AvailableMaps", 1);
	Press(*mySignup, locSignupGui, "myButton_AddMap");
	Press(*mySignup, locSignupGui, "myButton_ClearAll");
	EXPECT_EQ(Rows(locSignupGui, "myTextList_SelectedMaps"), std::vector<std::string>{"Any"});
	EXPECT_EQ(Rows(locSignupGui, "myTextList_AvailableMaps"), (std::vector<std::string>{"Harbor", "Cove", "Fjord"}));
}

// --- the list of clans --------------------------------------------------------

// Each showing asks for a fresh listing; an answer to an older request is
// dropped; entries wait for their clan's name and their contact; names are
// shown without markup and with "\" made "/".
TEST_F(TVNVORN_ClanWarsTest, TheListShowsEntriesOnceTheirClanAndContactAreKnown)
{
	KnowClan(40, u"<#F00>Red</>\\Owls");
	KnowProfile(u"Brann", 500, 40, 1);
	myWars->Hide(false);
	const std::vector<u8> sent = MessagingSent();
	EXPECT_EQ(sent, Payload().U16(136).U32(myWars->GetRequestCounter()).myBytes);
	const s32 current = s32(myWars->GetRequestCounter());
	Listing(current - 1, {Entry(40, 500, 3, 1000.0f, 5)});
	EXPECT_TRUE(myWars->GetShown().empty()) << "an older request's answer";
	Listing(current, {Entry(40, 500, 3, 1000.0f, 5), Entry(41, 501, 0, 1000.0f, 8)});
	EXPECT_EQ(myWars->GetShown().size(), 1u);
	EXPECT_EQ(myWars->GetWaiting().size(), 1u);
	std::vector<u8> asked = MessagingSent();
	EXPECT_EQ(std::vector<u8>(asked.begin(), asked.begin() + 10), Payload().U16(49).U32(41).U32(0).myBytes);
	auto rows = [this] {
		std::vector<std::string> texts;
		for (s32 row = 0; row < ClanList()->GetItemCount(); ++row)
		{
			QC_Str<char16_t> text;
			(void)ClanList()->GetItemText(row, text);
			texts.push_back(TVNVORN_Narrow(text.GetText()));
		}
		return texts;
	};
	EXPECT_EQ(rows(), std::vector<std::string>{"    3\\Red/Owls\\Brann\\100"});
	KnowClan(41, u"Gulls");
	EXPECT_EQ(myWars->GetWaiting().size(), 1u) << "the contact is not known yet";
	KnowProfile(u"Cara", 501, 41, 1);
	EXPECT_TRUE(myWars->GetWaiting().empty());
	EXPECT_EQ(rows(), (std::vector<std::string>{"    3\\Red/Owls\\Brann\\100", "-\\Gulls\\Cara\\100"}));
	// The own team size scores the entries: 8 against 5 and 8.
	auto* sizes = static_cast<QG_ComboBox*>(myGuis.Widget(locWarsGui, "myCombo_MaxPlayers"));
	ASSERT_TRUE(sizes->SetSelectedIndex(1));
	Press(*myWars, locWarsGui, "myCombo_MaxPlayers");
	EXPECT_EQ(rows(), (std::vector<std::string>{"    3\\Red/Owls\\Brann\\97", "-\\Gulls\\Cara\\100"}));
	// A contact going offline takes its entry away.
	KnowProfile(u"Cara", 501, 41, 0);
	EXPECT_EQ(rows(), std::vector<std::string>{"    3\\Red/Owls\\Brann\\97"});
	// Changed settings (listing -1) reach the shown entry.
	Listing(-1, {Entry(40, 500, 3, 1000.0f, 8)});
	EXPECT_EQ(rows(), std::vector<std::string>{"    3\\Red/Owls\\Brann\\100"});
	// Refresh twice within a second sends one request.
	(void)MessagingSent();
	Press(*myWars, locWarsGui, "myButton_Refresh");
	Press(*myWars, locWarsGui, "myButton_Refresh");
	EXPECT_TRUE(MessagingSent().empty()) << "the showing asked less than a second ago";
	myClock.Advance(2);
	Press(*myWars, locWarsGui, "myButton_Refresh");
	Press(*myWars, locWarsGui, "myButton_Refresh");
	EXPECT_EQ(MessagingSent(), Payload().U16(136).U32(myWars->GetRequestCounter()).myBytes);
}

// A hostile listing: entries beyond the cap are not kept, an entry's
// wanted maps are cut.
TEST_F(TVNVORN_ClanWarsTest, AHostileListingIsCapped)
{
	myWars->Hide(false);
	std::vector<QVH_ClanColosseumEntry> entries;
	std::vector<u64> maps(TVNVORN_ClanWarsScreenHandler::MAX_WANTED_MAPS + 50, locHarbor);
	for (size_t at = 0; at < TVNVORN_ClanWarsScreenHandler::MAX_ENTRIES + 20; ++at)
		entries.push_back(Entry(s32(100 + at), s32(1000 + at), 0, 1000.0f, 8, maps));
	Listing(s32(myWars->GetRequestCounter()), entries);
	EXPECT_EQ(myWars->GetShown().size() + myWars->GetWaiting().size(), TVNVORN_ClanWarsScreenHandler::MAX_ENTRIES);
	EXPECT_EQ(myWars->GetWaiting()[0].myEntry.mySettings.myWantedMaps.Count(), TVNVORN_ClanWarsScreenHandler::MAX_WANTED_MAPS);
}

// Challenging needs another clan, the rank of leader or officer, a contact
// online and a free match lobby; the challenge takes the entry's settings.
// Its clan and contact open their pop-ups.
TEST_F(TVNVORN_ClanWarsTest, AChallengeFromTheListTakesTheEntrysSettings)
{
	KnowClan(40, u"Owls");
	KnowClan(31, u"Own");
	KnowProfile(u"Brann", 500, 40, 1);
	KnowProfile(u"Hild", 502, 31, 1);
	myWars->Hide(false);
	QVH_ClanColosseumEntry owls = Entry(40, 500, 2, 1000.0f, 5, {locCove, locHarbor});
	owls.mySettings.myProRules = 1;
	Listing(s32(myWars->GetRequestCounter()), {owls, Entry(31, 502, 1, 1000.0f, 5)});
	ASSERT_EQ(ClanList()->GetItemCount(), 2);
	EXPECT_EQ(Rows(locWarsGui, "myTextList_Details"), (std::vector<std::string>{"Team size: 5 against 5", "Maps:", "Harbor", "Cove"}));
	EXPECT_EQ(State(locWarsGui, "myButton_Challenge"), QG_Widget::STATE_NORMAL);
	Press(*myWars, locWarsGui, "myButton_Challenge");
	ASSERT_EQ(myChallenged.size(), 1u);
	EXPECT_EQ(myChallenged[0].myClanId, 40);
	EXPECT_EQ(myChallenged[0].myContactId, 500);
	EXPECT_EQ(myChallenged[0].mySettings.myTeamSize, 5);
	EXPECT_EQ(myChallenged[0].mySettings.myProRules, 1);
	ASSERT_EQ(myChallenged[0].mySettings.myWantedMaps.Count(), 2);
	EXPECT_EQ(myChallenged[0].mySettings.myWantedMaps[0], locCove);
	// Two quick clicks on the row challenge it too.
	Click(*myWars, locWarsGui, "myMultiColumnTextList_ClanList", 0);
	myClock.myMilliseconds += 300;
	Click(*myWars, locWarsGui, "myMultiColumnTextList_ClanList", 0);
	EXPECT_EQ(myChallenged.size(), 2u);
	// The own clan's entry cannot be challenged.
	Click(*myWars, locWarsGui, "myMultiColumnTextList_ClanList", 1);
	EXPECT_EQ(State(locWarsGui, "myButton_Challenge"), QG_Widget::STATE_DISABLED);
	Press(*myWars, locWarsGui, "myButton_Challenge");
	EXPECT_EQ(myChallenged.size(), 2u);
	Click(*myWars, locWarsGui, "myMultiColumnTextList_ClanList", 0);
	myLobbyBusyFlag = true;
	EXPECT_FALSE(myWars->CanChallengeSelected());
	myLobbyBusyFlag = false;
	KnowProfile(u"Brann", 500, 40, 2);
	EXPECT_FALSE(myWars->CanChallengeSelected()) << "a contact playing";
	Press(*myWars, locWarsGui, "myButton_ViewClan");
	QG_ContextMenu menu(ClanList());
	ASSERT_TRUE(myWars->SetupContextMenu(menu));
	ASSERT_EQ(menu.myEntries.Count(), 2);
	myWars->HandleContextMenuSelection(menu, 0);
	myWars->HandleContextMenuSelection(menu, 1);
	EXPECT_EQ(myOpened, (std::vector<std::string>{"clan 40", "profile 500", "clan 40"}));
}

// An officer demoted to member takes the clan's entry off (135) and loses
// the sign-up button.
TEST_F(TVNVORN_ClanWarsTest, ADemotedOfficerTakesTheEntryOffAndLosesTheSignUp)
{
	myOwn.myClanRank = 2;
	mySignup->Hide(false);
	AnswerCanPlay(true);
	Press(*mySignup, locSignupGui, "myButton_Add");
	ASSERT_TRUE(mySignup->IsSignedUp());
	EXPECT_EQ(State(locWarsGui, "myButton_Signup"), QG_Widget::STATE_NORMAL);
	(void)MessagingSent();
	myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Ansgar", 77, 31, 1, 3, 3));
	const std::vector<u8> sent = MessagingSent();
	EXPECT_EQ(sent, Payload().U16(135).myBytes);
	EXPECT_EQ(State(locWarsGui, "myButton_Signup"), QG_Widget::STATE_DISABLED);
	EXPECT_FALSE(mySignup->IsSignedUp());
	// Another update of the member sends nothing more.
	myMessaging->SetUpdatedProfileInfo(QVH_Test::MakeProfile(u"Ansgar", 77, 31, 1, 4, 3));
	EXPECT_TRUE(MessagingSent().empty());
}

// The main menu's clan wars button shows the sign-up to a leader whose
// clan is not signed up, the list otherwise.
TEST_F(TVNVORN_ClanWarsTest, TheMainMenusButtonShowsTheSignUpOrTheList)
{
	ASSERT_TRUE(myFixture.CompileSource("online_menu", TVNVORN_OnlineGuiSource("online_menu.zadiv")));
	myDrawer.myPrefabs.push_back("TVN_logo");
	ASSERT_TRUE(myManager.LoadScript("online_menu.ice", false));
	TVNVORN_VornholdMainScreenHandler menu(&myManager, myTexts);
	menu.SetClanWarsPages(mySignup.get(), myWars.get(), [this] { return mySignup->IsSignedUp(); });
	ASSERT_TRUE(myGuis.Activate("Menu_and_Background_KLX"));
	menu.Hide(false);
	Press(menu, "Menu_and_Background_KLX", "myButton_ClanWars");
	EXPECT_EQ(menu.GetCurrentScreen(), mySignup.get());
	EXPECT_FALSE(mySignup->IsHidden());
	AnswerCanPlay(true);
	Press(*mySignup, locSignupGui, "myButton_Add");
	EXPECT_EQ(menu.GetCurrentScreen(), myWars.get());
	EXPECT_TRUE(mySignup->IsHidden());
	Press(menu, "Menu_and_Background_KLX", "myButton_Home");
	EXPECT_TRUE(myWars->IsHidden());
	Press(menu, "Menu_and_Background_KLX", "myButton_ClanWars");
	EXPECT_EQ(menu.GetCurrentScreen(), myWars.get()) << "signed up";
	myOwn.myClanRank = 3;
	Press(menu, "Menu_and_Background_KLX", "myButton_Home");
	Press(menu, "Menu_and_Background_KLX", "myButton_ClanWars");
	EXPECT_EQ(menu.GetCurrentScreen(), myWars.get());
}

// The selected entry's clan picture: shown from the content cache when it
// is there; else asked for once (107) and shown when the cache says it is
// ready; a picture of another clan than the selected one is not shown, and
// a new listing empties the plate.
TEST_F(TVNVORN_ClanWarsTest, TheSelectedClansPictureComesFromTheContentCache)
{
	TestTempFolder folder;
	// The cache works over the requester (the pictures here are on the disk).
	(void)QN_NetRequester::Create();
	QVH_PCCCache* cache = QVH_PCCCache::Create(folder.Path().c_str());
	ASSERT_NE(cache, nullptr);
	ASSERT_FALSE(cache->IsDisabled());
	std::filesystem::create_directories(folder.Path() + "/pcc");
	// A picture of the service's record (clan, sequence 1) on the disk.
	const auto picture = [&](u32 aClan) {
		char name[64];
		std::snprintf(name, sizeof(name), "/pcc/001_%012u_001.dds", unsigned(aClan));
		return folder.Path() + name;
	};
	const auto arrive = [&](u32 aClan) {
		TestTempFolder::Write(picture(aClan), "DDS ");
		QVH_PCCProtocol::PCCInfo record;
		record.myContentId = aClan;
		record.myContentType = 1;
		record.mySequenceNumber = 1;
		record.myAddress.Assign("http://127.0.0.1:1/clan.dds");
		QVH_PCCCache::AddPCC(record);
	};
	myDrawer.myTextures = {picture(40), picture(41), picture(42)};
	arrive(40);
	KnowClan(40, u"Owls");
	KnowClan(41, u"Gulls");
	KnowProfile(u"Brann", 500, 40, 1);
	KnowProfile(u"Cara", 501, 41, 1);
	myWars->Hide(false);
	(void)MessagingSent();
	const auto shown = [&] { return myGuis.Widget(locWarsGui, "myPlate_ClanPicture")->myImage; };
	const auto rowOf = [&](s32 aClan) {
		for (s32 row = 0; row < ClanList()->GetItemCount(); ++row)
			if (myWars->GetShown()[size_t(ClanList()->GetItemData(row))].myEntry.myClanId == aClan)
				return row;
		return -1;
	};
	const std::vector<u8> askGulls = Payload().U16(107).U32(1).U32(41).U8(1).myBytes;
	Listing(s32(myWars->GetRequestCounter()), {Entry(40, 500, 1, 1000.0f, 5), Entry(41, 501, 2, 1000.0f, 5)});
	ASSERT_EQ(ClanList()->GetItemCount(), 2);

	struct Step
	{
		const char* myName;
		s32 myClan;          // the row clicked
		s32 myArrives;       // a picture that comes into the cache then (0 none)
		s32 myShown;         // the plate's picture: its drawer index, -1 none
		bool myAskedFlag;    // the Gulls' picture asked for by this step
	};
	const Step steps[] = {
		{"the Owls' picture is in the cache", 40, 0, 0, false},
		{"the Gulls' is asked for", 41, 0, -1, true},
		{"and only once", 41, 0, -1, false},
		{"another clan's picture is not shown", 41, 42, -1, false},
		{"the Gulls' arrives", 41, 41, 1, false},
		{"back to the Owls", 40, 0, 0, false},
		{"the Gulls' now from the cache", 41, 0, 1, false},
	};
	for (const Step& step : steps)
	{
		SCOPED_TRACE(step.myName);
		myClock.myMilliseconds += 1000;
		Click(*myWars, locWarsGui, "myMultiColumnTextList_ClanList", rowOf(step.myClan));
		if (step.myArrives)
			arrive(u32(step.myArrives));
		EXPECT_EQ(shown(), step.myShown);
		EXPECT_EQ(MessagingSent(), step.myAskedFlag ? askGulls : std::vector<u8>());
	}
	// A new listing empties the plate.
	myClock.Advance(2);
	Press(*myWars, locWarsGui, "myButton_Refresh");
	EXPECT_EQ(shown(), -1);
	EXPECT_EQ(myWars->GetRequestedPicture(), -1);
	QVH_PCCCache::Destroy();
	QN_NetRequester::Destroy();
}
