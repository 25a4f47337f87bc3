// The announcer's lines for the match's remaining time, the domination
// trend and thresholds and the assault rounds (from the demo's feedback
// data), and the game-mode data the view keeps: scores with the friendly-
// fire warning, the values of the mode, the screens it closes.
#include "PLCO_DataDirectory.h"
#include "PLP_GameModeData.h"
#include "PLP_GeneralFeedback.h"
#include "PLP_UnitHarborTestSupport.h"
#include "QC_Hash.h"

#include <gtest/gtest.h>

namespace
{
	// Feeds scripted clock readings, balances and scores straight into the announcer and the
	// game-mode data, with no match or sound engine running, and compares what they record. Each
	// announcer test builds a PLP_GeneralFeedback, loads its feedback data before the first
	// Update, and reads the played groups back in order. Time is passed in as an argument, so
	// minute-long intervals are tested without waiting. The game-mode test works the same way: it
	// replays score histories with their times, then checks counters, screen states and requests
	// on a fresh object.
	class PLP_GeneralFeedbackTest : public PLP_UnitHarborTest
	{
	protected:
		struct Step
		{
			f32 myRemaining;
			f32 myBalance;
			f32 myNow;
		};
		// The groups the steps announce, in order.
		std::vector<s32> Run(const std::vector<Step>& someSteps, s32 aMode = 0, f32 aStart = 0.0f)
		{
			// A fresh announcer for each run keeps the last remaining time, the trend and its
			// timer from leaking between cases.
			PLP_GeneralFeedback feedback(aStart);
			feedback.ReadFeedbackData(0, PLCO_DataDirectory::GetInstance()->GetFeedbackData());
			PLP_GeneralFeedback::MatchState state;
			state.myGameModeType = aMode;
			for (const Step& step : someSteps)
				feedback.Update(step.myRemaining, step.myBalance, state, step.myNow);
			std::vector<s32> groups;
			for (const PLP_GeneralFeedback::Played& played : feedback.GetPlayed())
				groups.push_back(played.myGroup);
			return groups;
		}
	};
}

TEST_F(PLP_GeneralFeedbackTest, TheAnnouncerCallsTheRemainingTimeTrendAndThresholds)
{
	using G = PLP_GeneralFeedback;
	struct Case
	{
		const char* myName;
		std::vector<Step> mySteps;
		std::vector<s32> myGroups;
	};
	// A jump over several marks announces only the one reached: 12 to 9 seconds plays
	// REMAIN_10_SEC + 1, the nine-second line, and 0.3 to 0.05 passes 0.25 but plays only the 10
	// percent line. In the rising trend the turn comes at 1, so 62 is 61 s later and announces,
	// while 90 is only 28 s after that and stays silent.
	const Case cases[] = {
		{ "ten minutes, one minute", { { 600.5f, 0.5f, 1.0f }, { 600.2f, 0.5f, 1.1f }, { 60.0f, 0.5f, 2.0f } },
			{ G::REMAIN_10_MIN, G::REMAIN_1_MIN } },
		{ "a jump from 12 to 9 seconds", { { 12.0f, 0.5f, 1.0f }, { 9.0f, 0.5f, 2.0f }, { 9.5f, 0.5f, 2.5f } }, { G::REMAIN_10_SEC + 1 } },
		{ "30 seconds say nothing", { { 30.0f, 0.5f, 1.0f }, { 0.5f, 0.5f, 2.0f } }, {} },
		{ "falling to 0.2", { { 500.0f, 0.3f, 1.0f }, { 500.0f, 0.2f, 2.0f } }, { G::DOMINATION_25_DOWN } },
		{ "falling to 0.05", { { 500.0f, 0.3f, 1.0f }, { 500.0f, 0.05f, 2.0f } }, { G::DOMINATION_10_DOWN } },
		{ "rising to 0.8 then 0.95", { { 500.0f, 0.7f, 1.0f }, { 500.0f, 0.8f, 2.0f }, { 500.0f, 0.95f, 3.0f } },
			{ G::DOMINATION_75_UP, G::DOMINATION_90_UP } },
		{ "a constant balance", { { 500.0f, 0.5f, 1.0f }, { 500.0f, 0.5f, 200.0f }, { 500.0f, 0.5f, 400.0f } }, {} },
		// Rising: the turn restarts the minute, then each minute announces.
		{ "a rising trend", { { 500.0f, 0.51f, 1.0f }, { 500.0f, 0.52f, 30.0f }, { 500.0f, 0.53f, 62.0f }, { 500.0f, 0.54f, 90.0f } },
			{ G::DOMINATION_GOING_UP } },
		{ "a falling trend", { { 500.0f, 0.49f, 130.0f }, { 500.0f, 0.48f, 131.0f } }, { G::DOMINATION_GOING_DOWN } },
	};
	for (const Case& c : cases)
		EXPECT_EQ(Run(c.mySteps), c.myGroups) << c.myName;
	// Outside domination the thresholds are silent.
	EXPECT_TRUE(Run({ { 500.0f, 0.3f, 1.0f }, { 500.0f, 0.05f, 2.0f } }, 2).empty());
}

TEST_F(PLP_GeneralFeedbackTest, AssaultRoundsAreAnnouncedOnceAndTheNextReadyIsSkipped)
{
	using G = PLP_GeneralFeedback;
	G feedback(0.0f);
	feedback.ReadFeedbackData(0, PLCO_DataDirectory::GetInstance()->GetFeedbackData());
	feedback.ReadFeedbackData(1, PLCO_DataDirectory::GetInstance()->GetFeedbackData());
	// This call, made before any round runs, adds no group; the expected list holds a single
	// DROPSHIP_AT_BASE, from the last of the three ready calls.
	feedback.PlaySpawnerReady();
	G::MatchState state;
	state.myGameModeType = 1;
	state.myTeamIndex = 1;
	// Before the round the time is not called; a running round is
	// announced once for the local side, and the next ready is skipped.
	feedback.Update(60.0f, 0.5f, state, 1.0f);
	state.myRoundState = 1;
	feedback.Update(59.0f, 0.5f, state, 2.0f);
	feedback.Update(10.0f, 0.5f, state, 3.0f);
	feedback.PlaySpawnerReady();
	feedback.PlaySpawnerReady();
	// State 2 keeps the countdown going, so 9 seconds is called, but brings no round line of its
	// own.
	state.myRoundState = 2;
	feedback.Update(9.0f, 0.5f, state, 4.0f);
	// The team index is unchanged, yet the side swaps: attacker in round one, defender in round
	// two.
	state.myRoundState = 3;
	feedback.Update(300.0f, 0.5f, state, 5.0f);
	std::vector<s32> groups;
	for (const G::Played& played : feedback.GetPlayed())
		groups.push_back(played.myGroup);
	EXPECT_EQ(groups, (std::vector<s32>{ G::ASSAULT_1_ATTACKER, G::REMAIN_10_SEC, G::DROPSHIP_AT_BASE, G::REMAIN_10_SEC + 1,
						  G::ASSAULT_2_DEFENDER }));
	// Nuclear strikes: only the listed names, only with sounds.
	EXPECT_TRUE(feedback.IsNuke(QC_HashString("nuke")));
	EXPECT_FALSE(feedback.PlayNukeDetected(QC_HashString("artillery"), 1));
	EXPECT_TRUE(feedback.PlayNukeDetected(QC_HashString("nuke"), 1));
	feedback.SetAnnouncementsAllowed(false);
	EXPECT_FALSE(feedback.PlayNukeDetected(QC_HashString("nuke"), 1));
}

TEST(PLP_GameModeDataTest, ScoresWarnOfFriendlyFireAndTheModeClosesItsScreens)
{
	struct Case
	{
		const char* myName;
		std::vector<s32> myScores;
		// Runs parallel to myScores and must be as long, since one index reads both.
		std::vector<f32> myTimes;
		bool myMultiplayerFlag;
		u32 myWarnings;
	};
	// A warning needs an accumulated loss above 3 and then clears the count: falling from 10 to 2
	// one point at a time warns at 6 and again at 2. The last case loses 5 twice, but the second
	// loss comes 1 s after the first warning and is held back.
	const Case cases[] = {
		{ "a loss of 4 in steps", { 10, 9, 8, 7, 6 }, { 0, 1, 2, 3, 4 }, true, 1 },
		{ "the count starts again", { 10, 9, 8, 7, 6, 5, 4, 3, 2 }, { 0, 10, 20, 30, 40, 50, 60, 70, 80 }, true, 2 },
		{ "rising scores", { 1, 5, 9, 20 }, { 0, 1, 2, 3 }, true, 0 },
		{ "single player", { 10, 0 }, { 0, 1 }, false, 0 },
		{ "two losses within 5 s", { 10, 5, 0 }, { 0, 1, 2 }, true, 1 },
	};
	for (const Case& c : cases)
	{
		PLP_GameModeData data;
		for (size_t i = 0; i < c.myScores.size(); ++i)
			(void)data.SetScore(3, c.myScores[i], 3, c.myMultiplayerFlag, c.myTimes[i]);
		EXPECT_EQ(data.GetFriendlyFireWarnings(), c.myWarnings) << c.myName;
		EXPECT_EQ(data.GetScore(3), c.myScores.back()) << c.myName;
	}
	// Other players' scores are only kept.
	PLP_GameModeData data;
	// The score belongs to player 1 while the local player is 3, so even a drop of 50 adds no
	// loss.
	EXPECT_FALSE(data.SetScore(1, -50, 3, true, 0.0f));
	EXPECT_EQ(data.GetScore(1), -50);
	EXPECT_EQ(data.GetScoreLoss(), 0.0f);

	data.SetInt(6, 1);
	EXPECT_FALSE(data.AreDominationPlatesShown());
	EXPECT_EQ(data.GetScreenState(PLP_GameModeData::SCREEN_TACTICAL_AIDS), PLP_GameModeData::SCREEN_STATE_CLOSED_BY_MODE);
	data.SetInt(6, 0);
	EXPECT_TRUE(data.AreDominationPlatesShown());
	EXPECT_EQ(data.GetScreenState(PLP_GameModeData::SCREEN_MINIMAP), PLP_GameModeData::SCREEN_STATE_OPEN);
	// Being set is separate from the value: entry 6 now holds 0 and still counts, while entry 0
	// was never written.
	EXPECT_TRUE(data.IsIntSet(6));
	EXPECT_FALSE(data.IsIntSet(0));
	// A new balance alone takes no snapshot, which stays at -1.
	data.SetBalanceFactor(0.7f);
	EXPECT_EQ(data.GetBalanceSnapshot(), -1.0f);
	// Requests: accepted by their id.
	PLP_GameModeData::Request request;
	request.myId = 12;
	data.AddRequest(request);
	EXPECT_TRUE(data.AcceptRequest(12, 4));
	EXPECT_FALSE(data.AcceptRequest(13, 4));
	// Acceptance is kept as a bit mask, so accepting as 4 gives 16; the refused id 13 leaves it
	// untouched.
	EXPECT_EQ(data.GetRequests()[0].myAcceptedBy, 1u << 4);
}
