// The score sheet of a network view over the demo's "ScoreSheet" GUI: the
// rows by score with eight a side, spectators listed apart, the give
// buttons, the kick vote panel that asks the vote handler first, and the
// names in their online colours, and the player menu of a right click
// with the LAN name panel.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_ScoreSheetHandler.h"
#include "TVNP_FakeOnlineColors.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_VoteHandler.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "QC_StrConvert.h"
#include "QG_Button.h"
#include "QG_ContextMenu.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"
#include "QG_Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
	class PLP_ScoreSheetHandlerTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			PLP_Player& view = MakeView(true);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
			mySheet = std::make_unique<PLP_ScoreSheetHandler>(myGuis->GetManager(), view);
			ASSERT_TRUE(myGuis->Activate("ScoreSheet")) << myLog.Joined();
			ASSERT_TRUE(mySheet->AreWidgetsFound());
		}
		void TearDown() override
		{
			mySheet.reset();
			myView.reset();
			myGuis.reset();
			PLP_PlayerViewTest::TearDown();
		}
		// A player in the game in aSlot of aTeam with aScore.
		void AddPlayer(u32 aSlot, s32 aTeam, s32 aScore, bool aSpectatorFlag = false)
		{
			PLCO_PlayerInfo& record = *myTable->GetPlayer(aSlot);
			const std::u16string name = u"P" + std::u16string(1, char16_t(u'A' + aSlot));
			record.Set(1, aTeam, name.c_str(), "", 0, 0, -1, false);
			record.myInGameFlag = 1;
			record.mySpectatorFlag = aSpectatorFlag ? 1 : 0;
			ASSERT_TRUE(myView->SetScore(u8(aSlot), aScore));
		}
		void Click(QG_Widget* aWidget)
		{
			QG_Event event(myGuis->GetManager(), nullptr);
			event.myWidgetId = aWidget->GetId();
			event.myFlags = QG_Event::FLAG_BUTTON_UP;
			ASSERT_TRUE(mySheet->HandleEvent(event));
		}
		static std::string Text(const QG_TextLabel* aLabel)
		{
			QC_Str<char> narrow;
			QC_WideToUtf8(narrow, aLabel->GetText() ? aLabel->GetText() : u"");
			return narrow.GetText() ? narrow.GetText() : "";
		}

		PLCO_RecordingGame myGame{ false };
		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<PLP_ScoreSheetHandler> mySheet;
	};
}

// Nine players of the own team by score: the eight best fill the own rows,
// highest first, the ninth is not listed; the enemy and a spectator go to
// their own places.
TEST_F(PLP_ScoreSheetHandlerTest, NineInATeamListEightByScore)
{
	for (u32 slot = 0; slot < 9; ++slot)
		AddPlayer(slot, 1, s32(slot) * 10);
	AddPlayer(9, 2, 500);
	AddPlayer(10, 0, 0, true);
	// A hostile host's score for slot 200 changes no row.
	EXPECT_TRUE(myView->SetScore(200, 9999));
	ASSERT_TRUE(mySheet->Update());
	for (s32 row = 0; row < PLP_ScoreSheetHandler::ROWS; ++row)
	{
		EXPECT_EQ(mySheet->GetOwnRow(row).mySlot, 8 - row) << row;
		EXPECT_EQ(mySheet->GetOwnRow(row).myName->GetState(), 0) << row;
	}
	EXPECT_EQ(Text(mySheet->GetOwnRow(0).myScore), "80");
	EXPECT_EQ(Text(mySheet->GetOwnRow(0).myName), "PI");
	EXPECT_EQ(mySheet->GetEnemyRow(0).mySlot, 9);
	EXPECT_EQ(mySheet->GetEnemyRow(1).mySlot, -1);
	EXPECT_EQ(mySheet->GetEnemyRow(1).myName->GetState(), 2);
	EXPECT_EQ(mySheet->GetSpectators()->GetItemCount(), 1);
	// The local player (slot 0, the ninth) has no row; the give buttons of
	// the others are enabled.
	EXPECT_EQ(mySheet->GetOwnRow(0).myGiveFive->GetState(), 0);

	// Five points to the best: sent to the game at once.
	Click(mySheet->GetOwnRow(0).myGiveFive);
	EXPECT_EQ(myGame.myCalls, std::vector<std::string>{ "GiveAllyTA" });
}

// The kick vote lists the other players in the game; a vote starts only
// when the vote handler allows it, and the panel then closes.
TEST_F(PLP_ScoreSheetHandlerTest, TheKickVoteAsksTheVoteHandlerFirst)
{
	AddPlayer(0, 1, 0);
	AddPlayer(1, 1, 0);
	AddPlayer(2, 2, 0);
	myTable->GetPlayer(0)->mySpectatorFlag = 0;
	ASSERT_TRUE(mySheet->Update());
	ASSERT_EQ(mySheet->GetVoteKickButton()->GetState(), 0);
	// No map list reaches the client: no map vote.
	EXPECT_EQ(mySheet->GetVoteMapButton()->GetState(), 1);
	Click(mySheet->GetVoteKickButton());
	ASSERT_TRUE(mySheet->IsVotePanelOpen());
	EXPECT_EQ(mySheet->GetVoteList()->GetItemCount(), 2);
	ASSERT_TRUE(mySheet->Update());
	EXPECT_EQ(mySheet->GetInitiateButton()->GetState(), 0);

	// Nothing selected: nothing sent.
	Click(mySheet->GetInitiateButton());
	EXPECT_TRUE(myGame.myCalls.empty());
	ASSERT_TRUE(mySheet->GetVoteList()->SetSelectedIndex(1));
	// A vote in progress refuses.
	ASSERT_TRUE(myView->MakeVote(2, TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, ""));
	Click(mySheet->GetInitiateButton());
	EXPECT_TRUE(myGame.myCalls.empty());
	EXPECT_TRUE(mySheet->IsVotePanelOpen());
	ASSERT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, "", false));
	Click(mySheet->GetInitiateButton());
	EXPECT_EQ(myGame.myCalls, std::vector<std::string>{ "MakeVote" });
	EXPECT_FALSE(mySheet->IsVotePanelOpen());
}

// Names are white, the local player's in his own colour; while the online
// service is connected, a player whose profile it holds shows the colour
// the contact lists give him, in either column.
TEST_F(PLP_ScoreSheetHandlerTest, NamesTakeTheOnlineColourOfAKnownProfileWhileConnected)
{
	AddPlayer(0, 1, 30);
	AddPlayer(1, 1, 20);
	AddPlayer(2, 1, 10);
	AddPlayer(3, 2, 0);
	const s32 profiles[] = { 70, 71, 72, 73 };
	for (u32 slot = 0; slot < 4; ++slot)
		myTable->GetPlayer(slot)->myProfileId = profiles[slot];
	TVNP_FakeOnlineColors online;
	// The local player, a friend and an enemy clan mate; 72 is not cached.
	online.myColors = { { 70, 0xFFDC60 }, { 71, 0x60E060 }, { 73, 0x60B0FF } };
	const struct
	{
		bool myConnectedFlag;
		u32 myOwnColours[3];
		u32 myEnemyColour;
	} cases[] = {
		{ false, { 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF }, 0xFFFFFFFF },
		{ true, { 0xFFDC60, 0x60E060, 0xFFFFFFFF }, 0x60B0FF },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myConnectedFlag ? "connected" : "not connected");
		online.myConnectedFlag = c.myConnectedFlag;
		ASSERT_TRUE(mySheet->Update());
		for (s32 row = 0; row < 3; ++row)
		{
			ASSERT_EQ(mySheet->GetOwnRow(row).mySlot, row);
			EXPECT_EQ(mySheet->GetOwnRow(row).myName->GetTextColor(), c.myOwnColours[row]) << row;
		}
		ASSERT_EQ(mySheet->GetEnemyRow(0).mySlot, 3);
		EXPECT_EQ(mySheet->GetEnemyRow(0).myName->GetTextColor(), c.myEnemyColour);
	}
}

// Every row shows the no-rank icon until the online service, connected,
// holds the player's profile: then its rank's picture (a spectator's line
// begins with it). A profile it lacks is asked for and shows its rank once
// the answer is in the cache; nothing is asked while not connected.
TEST_F(PLP_ScoreSheetHandlerTest, RanksShowTheCachedProfilesRankIconAndAnUncachedProfileIsAskedFor)
{
	AddPlayer(0, 1, 30);
	AddPlayer(1, 1, 20);
	AddPlayer(2, 2, 10);
	AddPlayer(3, 0, 0, true);
	for (u32 slot = 0; slot < 4; ++slot)
		myTable->GetPlayer(slot)->myProfileId = s32(70 + slot);
	const char* const rankIcon = "gui/icons/objective_open.tga";
	TVNP_FakeOnlineColors online;
	// 70 ranked, 71 cached with a rank that has no icon, 72 not cached, 73
	// a ranked spectator.
	online.myColors = { { 70, 0xFFDC60 }, { 71, 0x60E060 }, { 73, 0x60B0FF } };
	online.myRankIcons = { { 70, rankIcon }, { 73, rankIcon } };
	const s32 noRank = QG_Widget::PrefabNameToIndex("NoRank");
	ASSERT_GT(noRank, 0);
	const auto ranked = [](const QG_Widget* aPlate) { return aPlate->myImage != -1 && aPlate->myPrefab == -1; };
	const auto unranked = [noRank](const QG_Widget* aPlate) { return aPlate->myImage == -1 && aPlate->myPrefab == noRank; };
	const auto spectatorLine = [this] {
		QC_Str<char16_t> line;
		const bool oneFlag = mySheet->GetSpectators()->GetItemCount() == 1 && mySheet->GetSpectators()->GetItemText(0, line);
		return oneFlag && line.GetText() ? std::u16string(line.GetText()) : std::u16string();
	};

	online.myConnectedFlag = false;
	ASSERT_TRUE(mySheet->Update());
	for (s32 row = 0; row < 2; ++row)
		EXPECT_TRUE(unranked(mySheet->GetOwnRow(row).myRank)) << row;
	EXPECT_TRUE(unranked(mySheet->GetEnemyRow(0).myRank));
	EXPECT_EQ(spectatorLine(), u"NoRank\\PD ");
	EXPECT_TRUE(online.myRequests.empty());

	online.myConnectedFlag = true;
	ASSERT_TRUE(mySheet->Update());
	ASSERT_EQ(mySheet->GetOwnRow(0).mySlot, 0);
	EXPECT_TRUE(ranked(mySheet->GetOwnRow(0).myRank));
	EXPECT_TRUE(unranked(mySheet->GetOwnRow(1).myRank));
	ASSERT_EQ(mySheet->GetEnemyRow(0).mySlot, 2);
	EXPECT_TRUE(unranked(mySheet->GetEnemyRow(0).myRank));
	EXPECT_EQ(mySheet->GetEnemyRow(0).myName->GetTextColor(), 0xFFFFFFFFu);
	EXPECT_EQ(spectatorLine(), u"gui/icons/objective_open.tga\\PD ");
	EXPECT_EQ(online.myRequests, std::vector<u32>{ 72 });

	// The answer arrives.
	online.myColors[72] = 0x808080;
	online.myRankIcons[72] = rankIcon;
	ASSERT_TRUE(mySheet->Update());
	EXPECT_TRUE(ranked(mySheet->GetEnemyRow(0).myRank));
	EXPECT_EQ(mySheet->GetEnemyRow(0).myName->GetTextColor(), 0x808080u);
	EXPECT_EQ(online.myRequests, std::vector<u32>{ 72 });
}

// The player menu without the online service: the own name offers the LAN
// name panel, a team mate's name his custom colour, an enemy's nothing. The
// panel starts from the own name and sends only a changed one. With the
// online service the own name offers nothing of this screen, and the
// service adds its entries.
TEST_F(PLP_ScoreSheetHandlerTest, TheOwnNamesMenuOpensTheLanNamePanelThatSendsOnlyAChangedName)
{
	AddPlayer(0, 1, 20);
	AddPlayer(1, 1, 10);
	AddPlayer(2, 2, 0);
	ASSERT_TRUE(mySheet->Update());
	ASSERT_EQ(mySheet->GetOwnRow(0).mySlot, 0);
	ASSERT_EQ(mySheet->GetOwnRow(1).mySlot, 1);
	auto entries = [this](QG_Widget* aName, std::vector<s32>& someValuesOut) {
		QG_ContextMenu menu(aName);
		EXPECT_TRUE(mySheet->SetupContextMenu(menu));
		someValuesOut.clear();
		for (s32 i = 0; i < menu.myEntries.Count(); ++i)
			someValuesOut.push_back(menu.GetEntryValue(i));
		return menu.myEntries.Count() > 0 ? std::u16string(menu.myEntries[0].myText.GetText()) : std::u16string();
	};
	std::vector<s32> values;
	EXPECT_EQ(entries(mySheet->GetOwnRow(0).myName, values), u"Change name");
	EXPECT_EQ(values, std::vector<s32>{ PLP_ScoreSheetHandler::MenuValue(PLP_ScoreSheetHandler::ACTION_LAN_NAME, 0) });
	EXPECT_EQ(entries(mySheet->GetOwnRow(1).myName, values), u"Set colour");
	EXPECT_EQ(values, std::vector<s32>{ PLP_ScoreSheetHandler::MenuValue(PLP_ScoreSheetHandler::ACTION_CUSTOM_COLOR, 1) });
	(void)entries(mySheet->GetEnemyRow(0).myName, values);
	EXPECT_TRUE(values.empty());

	// The panel: the own name, unchanged, sends nothing; a new one is sent.
	QG_ContextMenu menu(mySheet->GetOwnRow(0).myName);
	ASSERT_TRUE(mySheet->SetupContextMenu(menu));
	mySheet->HandleContextMenuSelection(menu, 0);
	ASSERT_TRUE(mySheet->IsLanNamePanelShown());
	QG_Widget* ok = myGuis->Widget("ScoreSheet", "myButton_LANChangeNameOK");
	QG_TextInput* input = dynamic_cast<QG_TextInput*>(myGuis->Widget("ScoreSheet", "myTextInput_LANChangeName"));
	ASSERT_NE(input, nullptr);
	EXPECT_EQ(std::u16string(input->GetText()), u"PA");
	EXPECT_EQ(ok->GetState(), 0);
	Click(ok);
	EXPECT_TRUE(myGame.myCalls.empty());
	EXPECT_FALSE(mySheet->IsLanNamePanelShown());
	EXPECT_EQ(ok->GetState(), 2);
	mySheet->ShowLanNamePanel(true);
	input->SetText(u"Zed");
	Click(ok);
	EXPECT_EQ(myGame.myCalls, std::vector<std::string>{ "SetPlayerLANName" });

	// Online: the service's entries instead of the LAN name.
	myTable->GetPlayer(0)->myProfileId = 700;
	myTable->GetPlayer(1)->myProfileId = 701;
	std::vector<s32> filled;
	PLP_ScoreSheetHandler::OnlineMenu online;
	online.myConnected = [] { return true; };
	online.myFill = [&filled](QG_ContextMenu&, s32 aProfileId) { filled.push_back(aProfileId); };
	PLP_ScoreSheetHandler::SetOnlineMenu(online);
	(void)entries(mySheet->GetOwnRow(0).myName, values);
	EXPECT_TRUE(values.empty());
	EXPECT_EQ(entries(mySheet->GetOwnRow(1).myName, values), u"Set colour");
	EXPECT_EQ(filled, (std::vector<s32>{ 700, 701 }));
	PLP_ScoreSheetHandler::SetOnlineMenu({});
}
