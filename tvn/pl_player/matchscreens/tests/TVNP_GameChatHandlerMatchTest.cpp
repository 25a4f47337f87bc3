// The chat panel of a view in a hosted harbor match (the game calls every
// view as it calls every player; the view is headless, so the panel keeps
// the chat state that a UI handler would): a line typed and entered reaches the
// match's chat log through the host, a team line only the own team, a chat
// command is run and not sent, and after the match is decided the panel
// stays open for the post-game chat.
#include "PLP_HarborMatchTestSupport.h"

#include "PLP_ChatManager.h"
#include "TVNP_GameChatHandler.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_GameMode.h"
#include "TVNP_MessagesTestSupport.h"

#include "PLG_Game.h"
#include "QC_StrConvert.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_TextLabel.h"
#include "QG_TextList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	std::string locChatText(const std::u16string& aText)
	{
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, aText.c_str());
		return narrow.GetText() ? narrow.GetText() : "";
	}

	// PlayerReceiveChat's slot in the event table.
	constexpr u32 locChatArrival = 30;

	class TVNP_GameChatHandlerMatchTest : public PLP_HarborMatchTest
	{
	protected:
		void TearDown() override
		{
			myChat.reset();
			for (std::unique_ptr<PLP_Player>* view : { &myEnemy, &myMate, &myTyper })
				if (*view)
					(*view)->GetUnitTable().DeleteAllUnits();
			myBuilder.reset();
			myEnemy.reset();
			myMate.reset();
			myTyper.reset();
			myGuis.reset();
			PLP_ChatManager::Destroy();
			PLP_ChatManager::ClearChatLog();
			myTextFile.Reset(nullptr);
			PLP_HarborMatchTest::TearDown();
		}
		std::unique_ptr<PLP_Player> Join(u8 aSlot, s32 aTeam)
		{
			auto view = std::make_unique<PLP_Player>(HostedViewSetup(aSlot));
			PLG_Game* game = myBuilder->GetGame();
			EXPECT_TRUE(game->AddPlayer(view.get()));
			EXPECT_TRUE(game->PlayerHaveFinishedLoading(view.get()));
			EXPECT_TRUE(game->PlayerJoinTeam(view.get(), aTeam, false, false));
			return view;
		}
		void BuildMatchWithPanel()
		{
			myTextFile.Reset(Ice::Create("gametext.ice"));
			ASSERT_TRUE(PLP_ChatManager::Create(Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT))) << myLog.Joined();
			ASSERT_NE(BuildHarborMatch(false), nullptr) << myLog.Joined();
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
			myTyper = Join(1, 1);
			myMate = Join(2, 1);
			myEnemy = Join(3, 2);
			ASSERT_FALSE(HasFailure());
			myTyper->GetPlayerTable().GetPlayer(1)->SetName(u"Typer");
			myTyper->SetGuiManager(myGuis->GetManager());
			// The typer's game events screen, shown with the panel as in a
			// match.
			ASSERT_TRUE(myTyper->InitEffects()) << myLog.Joined();
			ASSERT_TRUE(myTyper->InitMessages()) << myLog.Joined();
			ASSERT_NE(myTyper->GetGameEvents(), nullptr);
			ASSERT_TRUE(myGuis->Activate("GameEvents")) << myLog.Joined();
			myChat = std::make_unique<TVNP_GameChatHandler>(myGuis->GetManager(), *myTyper);
			ASSERT_TRUE(myGuis->Activate("GameChat")) << myLog.Joined();
			ASSERT_TRUE(myChat->AreWidgetsFound());
			EXPECT_FALSE(myChat->IsPanelShown());
			PLP_ChatManager::ClearChatLog();
		}
		// The chat state the UI handler keeps in a full view.
		TVNP_GameChatHandler& Input() { return *myChat; }
		// The UI handler opens the panel (chat mode 1 or 2), the user types
		// aLine and presses Enter; one frame of the panel each.
		void TypeLine(const char16_t* aLine, bool aTeamFlag)
		{
			if (Input().GetChatState() != TVNP_GameChatHandler::STATE_OPEN)
			{
				Input().SetChatState(aTeamFlag ? TVNP_GameChatHandler::STATE_OPEN_TEAM : TVNP_GameChatHandler::STATE_OPEN_ALL);
				ASSERT_TRUE(myChat->Update());
				ASSERT_EQ(Input().GetChatState(), TVNP_GameChatHandler::STATE_OPEN);
			}
			QG_TextInput& input = *myChat->GetChatInput();
			input.SetText(aLine);
			ASSERT_TRUE(input.OnKey(QG_Editable::KEY_ENTER));
			ASSERT_TRUE(myChat->Update());
		}
		// The lines a label of the typer's game events screen shows.
		std::vector<std::string> Shown(const char* aLabel)
		{
			std::vector<std::string> lines;
			auto* label = dynamic_cast<QG_TextLabel*>(myGuis->Widget("GameEvents", aLabel));
			if (label)
				for (const QG_TextLine& line : label->myLines)
					lines.push_back(locChatText(line.myText.GetText() ? line.myText.GetText() : u""));
			return lines;
		}
		std::vector<std::string> ChatLog() const
		{
			std::vector<std::string> lines;
			for (const std::u16string& line : PLP_ChatManager::GetChatLog())
				lines.push_back(locChatText(line));
			return lines;
		}

		IceOwner myTextFile;
		std::unique_ptr<TVNP_MessagesGuis> myGuis;
		std::unique_ptr<PLP_Player> myTyper;
		std::unique_ptr<PLP_Player> myMate;
		std::unique_ptr<PLP_Player> myEnemy;
		std::unique_ptr<TVNP_GameChatHandler> myChat;
	};
}

TEST_F(TVNP_GameChatHandlerMatchTest, LinesReachTheHostAndTheirAudienceAndCommandsAreNotSent)
{
	BuildMatchWithPanel();
	ASSERT_FALSE(HasFatalFailure());
	const u32 mateBefore = myMate->GetArrivals(locChatArrival);
	const u32 enemyBefore = myEnemy->GetArrivals(locChatArrival);

	// A line to everyone: every view hears it from the host, the panel
	// closes during the match.
	TypeLine(u"hold the pier", false);
	EXPECT_EQ(myMate->GetArrivals(locChatArrival), mateBefore + 1);
	EXPECT_EQ(myEnemy->GetArrivals(locChatArrival), enemyBefore + 1);
	const std::vector<std::string> log = ChatLog();
	ASSERT_FALSE(log.empty());
	// (The chat prefixes come with the view's loading: empty here.)
	EXPECT_EQ(log.back(), "[]<Typer> hold the pier");
	EXPECT_EQ(Input().GetChatState(), TVNP_GameChatHandler::STATE_CLOSED);
	EXPECT_FALSE(myChat->IsPanelShown());

	// A team line: the mate hears it, the enemy does not.
	TypeLine(u"flank left", true);
	EXPECT_EQ(myMate->GetArrivals(locChatArrival), mateBefore + 2);
	EXPECT_EQ(myEnemy->GetArrivals(locChatArrival), enemyBefore + 1);
	EXPECT_EQ(ChatLog().back(), "[] <Typer> flank left");

	// A command runs (its help lines shown) and is never sent; an empty
	// line sends nothing.
	const size_t linesBefore = ChatLog().size();
	TypeLine(u"/help", false);
	TypeLine(u"", false);
	EXPECT_EQ(myMate->GetArrivals(locChatArrival), mateBefore + 2);
	EXPECT_EQ(myEnemy->GetArrivals(locChatArrival), enemyBefore + 1);
	EXPECT_GT(ChatLog().size(), linesBefore);
	EXPECT_EQ(Input().GetChatState(), TVNP_GameChatHandler::STATE_CLOSED);

	// Text typed and left is there again at the next opening.
	Input().SetChatState(TVNP_GameChatHandler::STATE_OPEN_ALL);
	ASSERT_TRUE(myChat->Update());
	ASSERT_TRUE(myChat->GetChatInput()->OnKey(u'g'));
	ASSERT_TRUE(myChat->Update());
	Input().SetChatState(TVNP_GameChatHandler::STATE_CLOSING);
	ASSERT_TRUE(myChat->Update());
	EXPECT_FALSE(myChat->IsPanelShown());
	Input().SetChatState(TVNP_GameChatHandler::STATE_OPEN_TEAM);
	ASSERT_TRUE(myChat->Update());
	EXPECT_EQ(locChatText(myChat->GetChatInput()->GetText() ? myChat->GetChatInput()->GetText() : u""), "g");
	EXPECT_TRUE(myChat->GetTeamCheck()->IsChecked());
}

// After the match is decided a sent line keeps the panel open, empty and
// for everyone; the team box cannot be ticked then.
TEST_F(TVNP_GameChatHandlerMatchTest, ThePanelStaysOpenAfterTheMatch)
{
	BuildMatchWithPanel();
	ASSERT_FALSE(HasFatalFailure());
	TVNP_GameMode* mode = myTyper->GetClientGameMode();
	ASSERT_NE(mode, nullptr);
	mode->myGameState = TVNO_GameMode::STATE_RUNNING + 1;
	const u32 mateBefore = myMate->GetArrivals(locChatArrival);

	TypeLine(u"gg", true);
	EXPECT_EQ(myMate->GetArrivals(locChatArrival), mateBefore + 1);
	EXPECT_EQ(Input().GetChatState(), TVNP_GameChatHandler::STATE_OPEN);
	EXPECT_TRUE(myChat->IsPanelShown());
	EXPECT_FALSE(myChat->IsTeamAudience());
	EXPECT_TRUE(myChat->GetAllCheck()->IsChecked());
	EXPECT_EQ(std::u16string(myChat->GetChatInput()->GetText() ? myChat->GetChatInput()->GetText() : u""), u"");
	// The history refills in the same frame.
	EXPECT_EQ(myChat->GetHistoryList()->GetItemCount(), s32(PLP_ChatManager::GetChatLog().size()));

	// A second line to everyone, the panel still open.
	TypeLine(u"well played", false);
	EXPECT_EQ(myMate->GetArrivals(locChatArrival), mateBefore + 2);
	EXPECT_TRUE(myChat->IsPanelShown());
	EXPECT_EQ(ChatLog().back(), "[]<Typer> well played");
}

// The lines of the match stay over the 3D view once the panel has closed:
// chat in the chat output (newest at the bottom), a system line in the
// system output, a private line in the game output.
TEST_F(TVNP_GameChatHandlerMatchTest, LinesShowOverTheViewWhileThePanelIsClosed)
{
	BuildMatchWithPanel();
	ASSERT_FALSE(HasFatalFailure());
	const char* const chatOutput = "myText_MessageOutputChat";
	const std::vector<std::string> empty(3, "");
	EXPECT_EQ(Shown(chatOutput), empty);

	TypeLine(u"hold the pier", false);
	TypeLine(u"flank left", true);
	EXPECT_FALSE(myChat->IsPanelShown());
	EXPECT_EQ(Shown(chatOutput), (std::vector<std::string>{ "[]<Typer> hold the pier", "[] <Typer> flank left", "" }));
	const TVNP_GameEventsHandler& events = *myTyper->GetGameEvents();
	const std::vector<TVNP_GameEventsHandler::Message>& chat = events.GetMessages(TVNP_GameEventsHandler::OUTPUT_CHAT);
	ASSERT_EQ(chat.size(), 2u);
	// To all and to the team in their own colours.
	EXPECT_NE(chat[0].myColor, chat[1].myColor);

	// A system line (as a command's reply) goes to the system output.
	ASSERT_TRUE(myTyper->PlayerReceiveSystemMessage(u"There is no player of that name.", true));
	const std::vector<TVNP_GameEventsHandler::Message>& system = events.GetMessages(TVNP_GameEventsHandler::OUTPUT_SYSTEM);
	ASSERT_EQ(system.size(), 1u);
	EXPECT_EQ(Shown("myText_MessageOutputSystem"), (std::vector<std::string>{ ChatLog().back(), "" }));
	EXPECT_EQ(chat.size(), 2u);

	// A private line from the mate: the game output.
	ASSERT_TRUE(myTyper->PlayerReceiveChatPrivate(myTyper->GetPlayerTable().GetPlayer(2), u"psst"));
	ASSERT_EQ(events.GetMessages(TVNP_GameEventsHandler::OUTPUT_GAME).size(), 1u);
	EXPECT_EQ(Shown("myText_MessageOutputGame")[0], ChatLog().back());
}
