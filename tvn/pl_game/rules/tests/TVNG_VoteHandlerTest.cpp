// Votes of a hosted harbor match with the default vote settings: who may
// start and cast them, the weighted results, the ends (decided, timed out,
// aborted), what a passed vote carries out through the game and the host's
// controller (a recording double), the vote commands' announcements, and
// the online service's kick.
#include "PLG_GameTestSupport.h"

#include "PLCO_PlayerInfo.h"
#include "TVNG_VoteHandler.h"
#include "TVNR_IClientFactory.h"

#include <string>
#include <vector>

namespace
{
	class RecordingVoteHost : public TVNG_IVoteHost
	{
	public:
		void SetMatchMode(bool aMatchModeFlag) override { myCalls.push_back(aMatchModeFlag ? "match mode on" : "match mode off"); }
		void SetNextMap(const char* aMapName) override { myCalls.push_back(std::string("next map ") + aMapName); }
		void SetServerGameOver() override { myCalls.push_back("server game over"); }
		bool IsPauseAllowed() const override { return myPauseAllowedFlag; }
		void ReportServerSettings() override { ++myReports; }

		std::vector<std::string> myCalls;
		bool myPauseAllowedFlag = true;
		s32 myReports = 0;
	};

	// The host's client connections, recording each ban a vote hands them.
	class VoteBanClientFactory : public TVNR_IClientFactory
	{
	public:
		VoteBanClientFactory() { ourInstance = this; }
		~VoteBanClientFactory() override { ourInstance = nullptr; }
		void BanPlayer(s32 aMinutes, u32 aSlot, const char16_t*, const char* aReason) override
		{
			myBans.push_back(std::to_string(aMinutes) + " " + std::to_string(aSlot) + " " + aReason);
		}
		void SendToRemoteAdmins(u32, const char16_t*) override {}
		std::vector<std::string> myBans;
	};

	class TVNG_VoteHandlerTest : public PLG_GameTest
	{
	protected:
		// Three players: slots 0 and 2 on team 1, slot 1 on team 2.
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			// The frame clock, whose time scale the pause votes set.
			ASSERT_TRUE(QI_Time::Create());
			QI_Time::ourCurrentTime = 0.0f;
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myGame->myHostedFlag = true;
			myGame->SetVoteHost(&myHost);
			const s32 teams[3] = { 1, 2, 1 };
			for (u8 slot = 0; slot < 3; ++slot)
			{
				myPlayer[slot] = &JoinWithLines(slot);
				ASSERT_TRUE(myGame->PlayerJoinTeam(myPlayer[slot], teams[slot], false, false));
				Info(slot).myProfileId = 100 + slot;
				// Human players: the mission's table has computer players.
				Info(slot).myPlayerType = 0;
			}
			// The game's first step only starts it.
			Step();
		}
		void TearDown() override
		{
			myGame.reset();
			QI_Time::Destroy();
			PLG_GameTest::TearDown();
		}
		PLCO_PlayerInfo& Info(u32 aSlot) { return *myGame->GetPlayers().GetRecord(aSlot); }
		TVNG_VoteHandler& Handler() { return *myGame->GetVoteHandler(); }
		bool Start(u8 aSlot, s32 aType, u32 aTarget = 0, s32 aMinutes = 0, const char* aText = "")
		{
			EXPECT_TRUE(myGame->MakeVote(myPlayer[aSlot], aType, aTarget, aMinutes, 0.0f, aText));
			return myGame->GetVoteHandler() && Handler().GetVote() && Handler().GetVote()->myVoteType == aType;
		}
		// Steps until the vote ends (at most its 60 seconds and one step).
		void RunOut()
		{
			for (s32 i = 0; i < 250 && Handler().GetVote(); ++i)
				Step();
		}
		s32 Count(u8 aSlot, const std::string& aPrefix) const
		{
			s32 count = 0;
			for (const std::string& line : myPlayer[aSlot]->myLines)
				count += line.find(aPrefix) != std::string::npos ? 1 : 0;
			return count;
		}

		RecordingVoteHost myHost;
		PLG_RecordingPlayer* myPlayer[3] = {};
	};
}

TEST_F(TVNG_VoteHandlerTest, TheBallotsAreWeightedAndTheSumMustBeAboveZero)
{
	// Ballots of slots 1 and 2 (-1: none); slot 0 starts the vote (yes).
	struct Case
	{
		const char* myName;
		s32 myType;
		u32 myTarget;
		s32 mySlot1;
		s32 mySlot2;
		bool myPassedFlag;
	};
	const Case cases[] = {
		// 1 - 0.5 - 0.5 = 0
		{ "a yes and two blanks", 14, 0, -1, -1, false },
		// 1 - 0.5 + 1
		{ "two yes and a blank", 14, 0, -1, 1, true },
		// 1 - 1 + 1
		{ "two yes and a no", 14, 0, 0, 1, true },
		// 1 - 1 - 1
		{ "a yes and two no", 14, 0, 0, 0, false },
		// A kick of slot 1 (team 2): its own no counts -1.5, the others'
		// yes 1 each: 1 - 1.5 + 1.
		{ "a kick the target votes against", 13, 1, 0, 1, true },
		// A kick of slot 2 (slot 0's team mate): 1.5 - 1 - 1.5.
		{ "a kick a team mate of the target votes for", 13, 2, 0, 0, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		ASSERT_TRUE(Start(0, c.myType, c.myTarget));
		if (c.mySlot1 >= 0)
		{
			EXPECT_TRUE(myGame->Vote(myPlayer[1], c.mySlot1 == 1));
		}
		if (c.mySlot2 >= 0)
		{
			EXPECT_TRUE(myGame->Vote(myPlayer[2], c.mySlot2 == 1));
		}
		EXPECT_EQ(Handler().GetVote()->IsPassed(), c.myPassedFlag);
		// Neither passed nor failed: drop it without carrying it out.
		Handler().AbortVote();
		Step(121.0f);
	}
}

TEST_F(TVNG_VoteHandlerTest, AVoteEndsWhenAllHaveVotedOrItsTimeIsUpAndTellsThePlayers)
{
	ASSERT_TRUE(Start(0, 14, 0, 0, "dunes"));
	EXPECT_EQ(Count(1, "MakeVote(0, 14, 0, 0, 0, \"dunes\")"), 1);
	EXPECT_TRUE(myGame->Vote(myPlayer[1], true));
	EXPECT_EQ(Count(2, "] Vote(1, true)"), 1);
	EXPECT_TRUE(myGame->Vote(myPlayer[1], false));
	EXPECT_EQ(Count(2, "] Vote("), 1) << "a ballot cannot be changed";
	Step();
	ASSERT_NE(Handler().GetVote(), nullptr) << "slot 2 has not voted";
	EXPECT_TRUE(myGame->Vote(myPlayer[2], false));
	Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Count(1, "VoteEnded(14, 0, 0, 0, \"dunes\", true)"), 1);
	ASSERT_EQ(myHost.myCalls, std::vector<std::string>{ "next map dunes" });
	EXPECT_EQ(myHost.myReports, 1);
	EXPECT_TRUE(myGame->GetGameMode()->IsGameOver()) << "the match ends without a winner";

	// A vote nobody else answers runs its 60 seconds: 1 - 0.5 - 0.5 is not
	// above 0.
	ASSERT_TRUE(Start(2, 17));
	for (s32 i = 0; i < 239; ++i)
		Step();
	ASSERT_NE(Handler().GetVote(), nullptr);
	Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Count(0, "VoteEnded(17, 0, 0, 0, \"\", false)"), 1);
	EXPECT_EQ(myHost.myReports, 1) << "a failed vote is not carried out";
}

TEST_F(TVNG_VoteHandlerTest, AnAdministratorsYesDecidesAtOnceAndHisNoFailsTheVoteAtItsEnd)
{
	Info(2).myAdminFlag = 1;
	ASSERT_TRUE(Start(0, 14, 0, 0, "dunes"));
	EXPECT_TRUE(myGame->Vote(myPlayer[2], false));
	Step();
	ASSERT_NE(Handler().GetVote(), nullptr) << "an administrator's no does not end the vote";
	EXPECT_TRUE(myGame->Vote(myPlayer[1], true));
	RunOut();
	EXPECT_EQ(Count(0, "VoteEnded(14, 0, 0, 0, \"dunes\", false)"), 1) << "two yes, but the administrator said no";
	EXPECT_TRUE(myHost.myCalls.empty());

	Step(121.0f);
	ASSERT_TRUE(Start(0, 13, 1));
	EXPECT_TRUE(myGame->Vote(myPlayer[2], true));
	Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Count(1, "ShowSystemMessage(22, 0, true"), 1);
	Step();
	EXPECT_FALSE(myGame->GetPlayers().IsPresent(1)) << "kicked by the vote";
}

TEST_F(TVNG_VoteHandlerTest, WhoMayStartAVote)
{
	// Admin-only types and the cooldown refuse a player; a running vote
	// refuses a second one.
	myLog.Clear();
	EXPECT_FALSE(Start(0, 8));
	EXPECT_EQ(myLog.CountContaining("Non-admin 0 inited admin-only 'vote' type 8"), 1);
	EXPECT_EQ(myLog.Lines().size(), 1u) << "one line for each refusal: " << myLog.Joined();
	EXPECT_EQ(Count(1, "MakeVote("), 0);
	ASSERT_TRUE(Start(0, 14, 0, 0, "dunes"));
	myLog.Clear();
	EXPECT_FALSE(Start(1, 17));
	EXPECT_EQ(myLog.CountContaining("Another Vote in progress"), 1);
	EXPECT_EQ(myLog.Lines().size(), 1u) << myLog.Joined();
	Handler().AbortVote();
	EXPECT_EQ(Count(1, "VoteEnded(20, 0, 0, 0, \"dunes\", false)"), 1);
	EXPECT_FALSE(Start(0, 17));
	EXPECT_EQ(myLog.CountContaining("Player 0 cooldown is still running."), 1);
	Step(121.0f);
	EXPECT_TRUE(Start(0, 17)) << "the cooldown is over";

	// An administrator aborts the running vote and starts his own.
	Info(1).myAdminFlag = 1;
	EXPECT_TRUE(Start(1, 9));
	EXPECT_EQ(Count(2, "VoteEnded(20,"), 2);

	// Match mode cannot change on a clan server.
	mySettings.myIsClanMatchFlag = true;
	EXPECT_FALSE(Start(1, 6));
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(myLog.CountContaining("Cannot (re)set match mode - Clan match or tournament server"), 1);
}

TEST_F(TVNG_VoteHandlerTest, WhoMayVote)
{
	// An invitation is voted on by the inviter's team only.
	ASSERT_TRUE(Start(0, 18, 1));
	EXPECT_EQ(Handler().GetVote()->myTeamRestriction, 1);
	EXPECT_EQ(Count(1, "MakeVote("), 0) << "the other team does not hear of it";
	EXPECT_TRUE(myGame->Vote(myPlayer[1], true));
	EXPECT_EQ(Count(0, "] Vote("), 0);
	EXPECT_TRUE(myGame->Vote(myPlayer[2], true));
	Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Info(1).myTeam, 1) << "the invited player moved to the inviter's team";

	// A spectator votes only where the settings allow it.
	Step(121.0f);
	ASSERT_TRUE(myGame->SpectatorJoinTeam(myPlayer[2], 0));
	ASSERT_TRUE(Start(0, 14, 0, 0, "dunes"));
	EXPECT_FALSE(Handler().GetVote()->CanVote(2));
	mySettings.mySpectatorVoteFlag = true;
	EXPECT_TRUE(Handler().GetVote()->CanVote(2));
	Info(1).myPlayerType = 1;
	EXPECT_FALSE(Handler().GetVote()->CanVote(1)) << "a computer player";
}

TEST_F(TVNG_VoteHandlerTest, AVoteWhoseInitiatorLeftIsAbortedAndAServerGameOverVotePassesWithoutVotes)
{
	ASSERT_TRUE(Start(1, 14, 0, 0, "dunes"));
	myGame->GetPlayers().RemovePlayer(1, "gone", false);
	for (s32 i = 0; i < 3 && Handler().GetVote(); ++i)
		Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Count(0, "VoteEnded(20,"), 1);

	myGame->StartServerVote(0, 0, 0.0f, "");
	ASSERT_NE(Handler().GetVote(), nullptr);
	EXPECT_EQ(Handler().GetVote()->myDuration, 20.0f);
	EXPECT_EQ(Count(0, "MakeVote(255, 19,"), 1);
	for (s32 i = 0; i < 79; ++i)
		Step();
	ASSERT_NE(Handler().GetVote(), nullptr);
	Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Count(0, "VoteEnded(19, 0, 0, 0, \"\", true)"), 1);
	EXPECT_EQ(myHost.myCalls, std::vector<std::string>{ "server game over" });

	// A vote without a duration never times out.
	ASSERT_TRUE(Start(0, 17));
	Handler().GetVote()->myDuration = 0.0f;
	Step(1000.0f);
	EXPECT_NE(Handler().GetVote(), nullptr);
}

TEST_F(TVNG_VoteHandlerTest, TheRemoteAdministrationCarriesVotesOutAtOnce)
{
	struct Case
	{
		const char* myName;
		s32 myType;
		u32 myTarget;
		s32 myMinutes;
		bool myPauseAllowedFlag;
		const char* myHostCall;
	};
	const Case cases[] = {
		{ "no spectating", 0, 0, 0, true, nullptr },
		{ "lock team 2 from spectators", 4, 2, 0, true, nullptr },
		{ "lock teams", 8, 0, 0, true, nullptr },
		{ "a pause the server does not allow", 11, 0, 0, false, nullptr },
		{ "a pause", 11, 0, 0, true, nullptr },
		{ "lock chat from spectators", 15, 0, 0, true, nullptr },
		{ "a kick with a ban", 10, 1, 30, true, nullptr },
		{ "match mode", 6, 0, 0, true, "match mode on" },
	};
	mySettings.myMatchModeFlag = true;
	VoteBanClientFactory clients;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		myHost.myCalls.clear();
		myPlayer[0]->myLines.clear();
		myHost.myPauseAllowedFlag = c.myPauseAllowedFlag;
		EXPECT_TRUE(myGame->AdminVote(c.myType, c.myTarget, c.myMinutes, 0.0f, "cheating"));
		EXPECT_EQ(Count(0, "MakeVote(255, " + std::to_string(c.myType) + ","), 1);
		EXPECT_EQ(Count(0, "VoteEnded(" + std::to_string(c.myType) + ","), 1);
		EXPECT_EQ(myHost.myCalls.empty(), c.myHostCall == nullptr);
		if (c.myHostCall && !myHost.myCalls.empty())
		{
			EXPECT_EQ(myHost.myCalls[0], c.myHostCall);
		}
	}
	EXPECT_FALSE(mySettings.myAllowSpectatingFlag);
	EXPECT_TRUE(mySettings.myLockedSpectatorTeams[1]);
	EXPECT_FALSE(mySettings.myLockedSpectatorTeams[0]);
	EXPECT_TRUE(mySettings.myTeamsAreLockedFlag);
	EXPECT_TRUE(mySettings.mySpectatorChatFlag);
	EXPECT_EQ(QI_Time::GetInstance()->myTimeScale.load(), 0.0f);
	EXPECT_EQ(Count(1, "ShowSystemMessage(23, 30, true, \"cheating\")"), 1) << "the banned player reads the reason";
	EXPECT_EQ(clients.myBans, std::vector<std::string>{ "30 1 cheating" }) << "the ban goes to the host's client connections";
	EXPECT_EQ(myLog.CountContaining("called with reason 'cheating'"), 1);
	EXPECT_EQ(myHost.myReports, 8);
}

TEST_F(TVNG_VoteHandlerTest, TheOnlineServiceKicksThePlayerWithItsProfileId)
{
	EXPECT_FALSE(myGame->KickClient(999));
	EXPECT_TRUE(myGame->KickClient(102));
	EXPECT_EQ(myLog.CountContaining("Vornhold kicked player 102 on slot 2"), 1);
	EXPECT_EQ(myLog.CountContaining("called with reason 'Kicked by Vornhold'"), 1);
	Step();
	EXPECT_FALSE(myGame->GetPlayers().IsPresent(2));
	EXPECT_TRUE(myGame->GetPlayers().IsPresent(0));
}

TEST_F(TVNG_VoteHandlerTest, HostileVoteCommandsChangeNothing)
{
	// A sender that is not in the match, vote types out of range and a
	// kick of a slot that holds nobody.
	PLG_RecordingPlayer stranger(myMission.GetPlayerTable(), 9, myTeams, -1.0f);
	EXPECT_TRUE(myGame->MakeVote(&stranger, 14, 0, 0, 0.0f, "dunes"));
	EXPECT_TRUE(myGame->Vote(&stranger, true));
	for (const s32 type : { -1, 20, 0x7fffffff })
		EXPECT_TRUE(myGame->MakeVote(myPlayer[0], type, 0, 0, 0.0f, nullptr));
	EXPECT_TRUE(myGame->GetVoteHandler() == nullptr || Handler().GetVote() == nullptr);
	EXPECT_FALSE(myGame->AdminVote(99, 0, 0, 0.0f, nullptr));
	EXPECT_EQ(Count(1, "MakeVote("), 0);

	ASSERT_TRUE(Start(0, 13, 0xffffffffu, 0, nullptr));
	EXPECT_TRUE(myGame->Vote(myPlayer[1], true));
	EXPECT_TRUE(myGame->Vote(myPlayer[2], true));
	Step();
	EXPECT_EQ(Handler().GetVote(), nullptr);
	EXPECT_EQ(Count(0, "VoteEnded(13, 4294967295, 0, 0, \"\", true)"), 1);
	for (u32 slot = 0; slot < 3; ++slot)
		EXPECT_TRUE(myGame->GetPlayers().IsPresent(slot));
}
