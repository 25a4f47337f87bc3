// The client vote handler of a network view with the demo's texts and vote
// settings: the vote line's percentage, the kick weights, the local cooldown
// and its refusal, admin votes in the chat log, the settings a passed vote
// changes, the vote keys, and a hostile host's vote type and slots.
#include "PLP_PlayerViewTestSupport.h"

#include "PLP_ChatManager.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_MessagesTestSupport.h"
#include "TVNP_VoteHandler.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_RecordingGame.h"
#include "QC_StrConvert.h"
#include "TVNO_GameSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
	std::string locVoteText(const std::u16string& aText)
	{
		QC_Str<char> narrow;
		QC_WideToUtf8(narrow, aText.c_str());
		return narrow.GetText() ? narrow.GetText() : "";
	}

	class TVNP_VoteHandlerTest : public PLP_PlayerViewTest
	{
	protected:
		void SetUp() override
		{
			PLP_PlayerViewTest::SetUp();
			myTextFile.Reset(Ice::Create("gametext.ice"));
			ASSERT_TRUE(PLP_ChatManager::Create(Ice::GetMember(myTextFile, "myGameText", Ice::FAIL_SILENT))) << myLog.Joined();
			PLP_ChatManager::ClearChatLog();
			myViewControls = &myControls;
			PLP_Player& view = MakeView(true);
			PLP_PlayerTestAccess::SetGame(view, &myGame);
			myGuis = std::make_unique<TVNP_MessagesGuis>();
			ASSERT_TRUE(myGuis->IsLoaded()) << myLog.Joined();
			view.SetGuiManager(myGuis->GetManager());
			ASSERT_TRUE(view.InitMessages()) << myLog.Joined();
			ASSERT_TRUE(myGuis->Activate("GameEvents")) << myLog.Joined();
			// Four players: slots 0 (local) and 1 of team 1, 2 and 3 of
			// team 2; a spectator in slot 4 and a leaving player (state 2)
			// in slot 5, neither of whom may vote.
			const char16_t* names[] = { u"Ann", u"Ben", u"Cid", u"Dot", u"Eve", u"Fay" };
			for (u32 slot = 0; slot < 6; ++slot)
			{
				PLCO_PlayerInfo& record = *myTable->GetPlayer(slot);
				record.Set(1, slot < 2 ? 1 : 2, names[slot], "", 0, 0, s32(slot), false);
				record.mySpectatorFlag = slot == 4 ? 1 : 0;
			}
			myTable->GetPlayer(5)->myStateValue = 2;
		}
		void TearDown() override
		{
			myView.reset();
			myGuis.reset();
			PLP_ChatManager::Destroy();
			PLP_ChatManager::ClearChatLog();
			myTextFile.Reset(nullptr);
			PLP_PlayerViewTest::TearDown();
		}
		TVNP_VoteHandler& Votes() { return myView->GetVoteHandler(); }
		// The game events screen's message lines, narrowed.
		std::vector<std::string> Messages()
		{
			std::vector<std::string> lines;
			for (const TVNP_GameEventsHandler::Message& message :
				myView->GetGameEvents()->GetMessages(TVNP_GameEventsHandler::OUTPUT_SYSTEM))
				lines.push_back(locVoteText(message.myText));
			return lines;
		}
		bool HasMessage(const std::string& aLine)
		{
			const std::vector<std::string> lines = Messages();
			return std::find(lines.begin(), lines.end(), aLine) != lines.end();
		}

		IceOwner myTextFile;
		PLCO_ControllerOptions myControls;
		PLCO_RecordingGame myGame{ false };
		std::unique_ptr<TVNP_MessagesGuis> myGuis;
	};
}

// Four may vote (the spectator and the leaving player not); the starter
// counts as the first yes: one yes and one no with the blank weight -0.5
// give 1 / (1 + 1 + 1) = 33 %, shown in the vote line with the key help
// until the local player answers.
TEST_F(TVNP_VoteHandlerTest, OneYesAndOneNoOfFourVotersShowThirtyThreePercent)
{
	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, "maps/harbor"));
	EXPECT_TRUE(Votes().IsVoteInProgress());
	for (u32 slot = 0; slot < 6; ++slot)
		EXPECT_EQ(Votes().MayVote(slot), slot < 4) << slot;
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), "Ben calls a vote: change the map to an unknown map");
	ASSERT_TRUE(myView->Vote(2, false));
	EXPECT_EQ(Votes().GetPercentage(), 33);
	EXPECT_EQ(locVoteText(Votes().GetVoteLine()).rfind("Ben calls a vote: change the map to an unknown map (33% yes, 2 of 4 voted) ", 0), 0u)
		<< locVoteText(Votes().GetVoteLine());
	EXPECT_NE(locVoteText(Votes().GetVoteLine()).find(": yes, "), std::string::npos);

	// The local player's answer is posted and the help goes.
	ASSERT_TRUE(myView->Vote(0, true));
	// Two yes, one no, one blank: 2 / (2 + 1 + 0.5).
	EXPECT_EQ(Votes().GetPercentage(), 57);
	ASSERT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, "", true));
	EXPECT_FALSE(Votes().IsVoteInProgress());
	EXPECT_EQ(Votes().GetVoteType(), TVNP_VoteHandler::TYPE_NONE);
	EXPECT_EQ(locVoteText(Votes().GetVoteLine()), "Ben calls a vote: change the map to an unknown map (57% yes, 3 of 4 voted)");
	// The line goes five seconds after the end.
	QI_Time::ourCurrentTime += 5.5f;
	EXPECT_TRUE(Votes().Update());
	EXPECT_TRUE(Votes().GetVoteLine().empty());
}

// A kick vote's answer from the target's own team weighs the kick team
// weight (0.5) more for a yes, its negative for a no; the other team's
// answers and the starter of the other team weigh nothing more.
TEST_F(TVNP_VoteHandlerTest, KickAnswersFromTheTargetsTeamWeighMore)
{
	struct Case
	{
		u8 myStarter;
		u8 myVoter;
		bool myYesFlag;
		f32 myYesExtra;
		f32 myNoExtra;
	};
	// The target is slot 2 (team 2).
	const Case cases[] = {
		{ 0, 3, true, 0.5f, 0.0f },
		{ 0, 3, false, 0.0f, -0.5f },
		{ 0, 1, true, 0.0f, 0.0f },
		{ 0, 1, false, 0.0f, 0.0f },
		{ 3, 1, true, 0.5f, 0.0f },
		{ 3, 3, true, 0.5f, 0.0f },
	};
	for (const Case& entry : cases)
	{
		ASSERT_TRUE(myView->MakeVote(entry.myStarter, TVNP_VoteHandler::TYPE_KICK, 2, 0, 0.0f, ""));
		ASSERT_TRUE(myView->Vote(entry.myVoter, entry.myYesFlag));
		const f32 starterExtra = entry.myStarter == 3 && entry.myVoter == 3 ? 0.5f : 0.0f;
		EXPECT_FLOAT_EQ(Votes().GetYesExtraWeight(), entry.myYesExtra + starterExtra) << int(entry.myStarter) << " " << int(entry.myVoter);
		EXPECT_FLOAT_EQ(Votes().GetNoExtraWeight(), entry.myNoExtra) << int(entry.myStarter) << " " << int(entry.myVoter);
		ASSERT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_KICK, 2, 0, 0.0f, "", false));
	}
	// The kick text names the target.
	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_KICK, 2, 0, 0.0f, ""));
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), "Ben calls a vote: kick Cid");
}

// A vote the local player starts holds its next one for the cooldown (120
// s): refused with the seconds left, shown as a message; a vote in progress
// refuses too; an administrator is never held by the cooldown; the host's
// cooldown reset (type 20) ends it.
TEST_F(TVNP_VoteHandlerTest, TheLocalCooldownRefusesWithTheSecondsLeft)
{
	EXPECT_TRUE(myView->CanStartVote());
	ASSERT_TRUE(myView->MakeVote(0, TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, "maps/harbor"));
	EXPECT_TRUE(Votes().HasLocalPlayerVoted());
	EXPECT_FALSE(myView->CanStartVote());
	EXPECT_TRUE(HasMessage("A vote is in progress already.")) << ::testing::PrintToString(Messages());
	ASSERT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, "", false));

	QI_Time::ourCurrentTime += 30.0f;
	EXPECT_FALSE(myView->CanStartVote());
	EXPECT_TRUE(HasMessage("You may call another vote in 90 seconds.")) << ::testing::PrintToString(Messages());
	myTable->GetPlayer(0)->myAdminFlag = 1;
	EXPECT_TRUE(myView->CanStartVote());
	myTable->GetPlayer(0)->myAdminFlag = 0;

	// Another player's reset leaves the local cooldown; the local one's
	// ends it.
	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_COOLDOWN_RESET, 0, 0, 0.0f, ""));
	EXPECT_FALSE(myView->CanStartVote());
	ASSERT_TRUE(myView->MakeVote(0, TVNP_VoteHandler::TYPE_COOLDOWN_RESET, 0, 0, 0.0f, ""));
	EXPECT_TRUE(myView->CanStartVote());
	EXPECT_FALSE(Votes().IsVoteInProgress());

	// The cooldown also runs out by itself.
	ASSERT_TRUE(myView->MakeVote(0, TVNP_VoteHandler::TYPE_KICK, 2, 0, 0.0f, ""));
	ASSERT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_KICK, 2, 0, 0.0f, "", false));
	QI_Time::ourCurrentTime += 120.5f;
	EXPECT_TRUE(myView->CanStartVote());
}

// Admin votes are announced in the chat log only and end without a message,
// but a passed one changes its setting on the client; the host's
// game-over vote shows nothing and its end sets the flag the chat reads.
TEST_F(TVNP_VoteHandlerTest, AdminVotesGoToTheChatAndStillApplyTheirSettings)
{
	TVNO_GameSetup& settings = *myView->GetMission()->GetGameSettings();
	const bool lockedBefore = settings.myTeamsAreLockedFlag;
	settings.myTeamsAreLockedFlag = false;
	const size_t messagesBefore = Messages().size();
	const u32 eventsBefore = myView->GetGameEvents()->GetScriptEventCount();
	ASSERT_TRUE(myView->MakeVote(1, 8, 0, 0, 0.0f, ""));
	ASSERT_FALSE(PLP_ChatManager::GetChatLog().empty());
	EXPECT_EQ(locVoteText(PLP_ChatManager::GetChatLog().back()), "Ben calls a vote: lock the teams");
	EXPECT_TRUE(Votes().GetVoteLine().empty());
	ASSERT_TRUE(myView->VoteEnded(8, 0, 0, 0.0f, "", true));
	EXPECT_TRUE(settings.myTeamsAreLockedFlag);
	EXPECT_EQ(Messages().size(), messagesBefore);
	EXPECT_EQ(myView->GetGameEvents()->GetScriptEventCount(), eventsBefore);
	settings.myTeamsAreLockedFlag = lockedBefore;

	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_SERVER_GAME_OVER, 0, 0, 0.0f, ""));
	EXPECT_FALSE(Votes().IsVoteInProgress());
	EXPECT_FALSE(Votes().IsServerGameOver());
	ASSERT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_SERVER_GAME_OVER, 0, 0, 0.0f, "", true));
	EXPECT_TRUE(Votes().IsServerGameOver());
	EXPECT_EQ(myView->GetGameEvents()->GetScriptEventCount(), eventsBefore);
}

// The vote keys answer once while a vote runs that the local player has not
// answered; after that, and with no vote, they send nothing.
TEST_F(TVNP_VoteHandlerTest, TheVoteKeysAnswerOnce)
{
	myControls.ForceAction(PLCO_GameActions::VOTE_YES);
	myControls.Update();
	EXPECT_TRUE(Votes().Update());
	EXPECT_TRUE(myGame.myCalls.empty());

	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_CHANGE_MAP, 0, 0, 0.0f, ""));
	myControls.ForceAction(PLCO_GameActions::VOTE_NO);
	myControls.Update();
	ASSERT_TRUE(myControls.IsPressed(PLCO_GameActions::VOTE_NO));
	EXPECT_TRUE(Votes().Update());
	EXPECT_EQ(myGame.myCalls, std::vector<std::string>{ "Vote" });
	EXPECT_TRUE(Votes().HasLocalPlayerVoted());
	myControls.ForceAction(PLCO_GameActions::VOTE_YES);
	myControls.Update();
	EXPECT_TRUE(Votes().Update());
	EXPECT_EQ(myGame.myCalls.size(), 1u);
}

// A hostile host: an unknown vote type takes the fallback text, slots past
// the table name no player (logged, "HC: Invalid player"), a starter past
// the table starts no vote; nothing crashes.
TEST_F(TVNP_VoteHandlerTest, AHostileHostsTypeAndSlotsShowTheFallbackText)
{
	ASSERT_TRUE(myView->MakeVote(200, 99, 200, -7, 0.0f, nullptr));
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), TVNP_VoteHandler::ourFallbackText);
	EXPECT_FALSE(Votes().IsVoteInProgress());
	EXPECT_TRUE(myView->Vote(200, true));
	EXPECT_TRUE(myView->VoteEnded(99, 200, 0, 0.0f, nullptr, true));

	ASSERT_TRUE(myView->MakeVote(1, 99, 200, 0, 0.0f, ""));
	EXPECT_TRUE(Votes().IsVoteInProgress());
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), TVNP_VoteHandler::ourFallbackText);
	ASSERT_TRUE(myView->MakeVote(1, -3, 0, 0, 0.0f, ""));
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), TVNP_VoteHandler::ourFallbackText);
	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_KICK, 200, 0, 0.0f, ""));
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), "Ben calls a vote: kick HC: Invalid player");
	EXPECT_TRUE(myView->Vote(200, false));
	EXPECT_FLOAT_EQ(Votes().GetNoExtraWeight(), 0.0f);
	EXPECT_TRUE(myView->VoteEnded(TVNP_VoteHandler::TYPE_KICK, 200, 0, 0.0f, "", true));
	EXPECT_NE(myLog.Joined().find("CODETEAM: Could not find player 200"), std::string::npos);
	EXPECT_EQ(locVoteText(Votes().GetStringForSlot(3)), "Dot");
	// Pause has no start text; the spectator chat lock has its own.
	ASSERT_TRUE(myView->MakeVote(1, TVNP_VoteHandler::TYPE_PAUSE, 0, 0, 0.0f, ""));
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), TVNP_VoteHandler::ourFallbackText);
	ASSERT_TRUE(myView->MakeVote(1, 15, 0, 0, 0.0f, ""));
	EXPECT_EQ(locVoteText(Votes().GetVoteText()), "Ben calls a vote: no chat from spectators");
}
