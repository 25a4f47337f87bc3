/*
 * The tests feed the client's game mode with data items, as integers or floats under an id, and
 * check the state it derives: whether the round runs, who dominates, which warning track, alert
 * and text are up, and which assault phase holds. The fixture adds recorders for messages, phase
 * reports and starting-area set-ups to the context. Some effects come at once with the data item,
 * while alerts, hiding the extended text and the end of the match are read after an Update.
 */
#include "TVNP_GameMode.h"

#include "TVNP_ModeTestSupport.h"

#include <gtest/gtest.h>

namespace
{
	class TVNP_GameModeTest : public TVNP_ModeTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			// The expectation sits in the callback, so each message shown in any test must ask for
			// 10 seconds.
			myContext.myShowMessage = [this](const char16_t* aText, f32 aSeconds) {
				myMessages.push_back(aText);
				EXPECT_FLOAT_EQ(aSeconds, 10.0f);
			};
			myContext.mySetupStartingAreas = [this]() { ++mySetups; };
			myContext.myOnAssaultPhase = [this](s32 aPhase) { myPhases.push_back(aPhase); };
			// A path that isn't empty lets the tests tell a playing track from a stopped one,
			// whose file reads as empty.
			myMode->myWarningSoundFile = "sound/warning.ogg";
		}
		std::vector<std::u16string> myMessages;
		std::vector<s32> myPhases;
		s32 mySetups = 0;
	};
}

TEST_F(TVNP_GameModeTest, TheDefaultsAndTheDataItemsMirrorTheGame)
{
	EXPECT_EQ(myMode->GetKind(), 5);
	EXPECT_FLOAT_EQ(myMode->myMaxGameLength, 1200.0f);
	EXPECT_FLOAT_EQ(myMode->myKillBattleHonorFactor, 1.0f);
	EXPECT_EQ(myMode->myMaxTeamImbalanceCount, 8);
	EXPECT_EQ(myMode->GetAssaultPhase(), 0);

	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_TUG_OF_WAR);
	myMode->SetDataInt(TVNO_GameMode::DATA_GAME_STATE, 1);
	myMode->SetDataInt(TVNP_GameMode::DATA_MAX_TEAM_IMBALANCE, 3);
	myMode->SetDataFloat(TVNO_GameMode::DATA_TIME_LEFT, 42.0f);
	myMode->SetDataFloat(TVNO_GameMode::DATA_KILL_HONOR_FACTOR, 0.5f);
	myMode->SetDataFloat(TVNO_GameMode::DATA_MAX_GAME_LENGTH, 900.0f);
	myMode->SetDataFloat(7, 1.0f); // ignored
	EXPECT_EQ(myMode->GetKind(), TVNO_GameMode::MODE_TUG_OF_WAR);
	EXPECT_EQ(myMode->GetGameState(), 1);
	EXPECT_EQ(myMode->myMaxTeamImbalanceCount, 3);
	EXPECT_FLOAT_EQ(myMode->myTimeValue, 42.0f);
	EXPECT_FLOAT_EQ(myMode->myKillBattleHonorFactor, 0.5f);
	EXPECT_FLOAT_EQ(myMode->myMaxGameLength, 900.0f);

	// Game state 1 alone does not make the round run; StartGameLogic does. The hold then pauses
	// and resumes it without a second start.
	EXPECT_FALSE(myMode->IsRoundRunning());
	myMode->StartGameLogic();
	EXPECT_TRUE(myMode->IsRoundRunning());
	myMode->SetDataInt(TVNO_GameMode::DATA_HOLD, 1);
	EXPECT_FALSE(myMode->IsRoundRunning());
	myMode->SetDataInt(TVNO_GameMode::DATA_HOLD, 0);
	EXPECT_TRUE(myMode->IsRoundRunning());
}

TEST_F(TVNP_GameModeTest, DominationSwitchesTheWarningTrackOnceAndStopsItWhenNobodyDominates)
{
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_DOMINATION);
	myMode->StartGameLogic();
	myContext.myLocalTeam = 2;

	myMode->SetDataInt(TVNP_GameMode::DATA_DOMINATING_TEAM, 2);
	EXPECT_EQ(myMode->GetDominationState(), TVNP_GameMode::DOMINATION_LOCAL);
	EXPECT_EQ(myMode->GetTrackFile(), "sound/warning.ogg");
	myMode->SetDataInt(TVNP_GameMode::DATA_DOMINATING_TEAM, 2);
	myMode->SetDataInt(TVNP_GameMode::DATA_DOMINATING_TEAM, 1);
	EXPECT_EQ(myMode->GetDominationState(), TVNP_GameMode::DOMINATION_OTHER);
	// The values 2, 2, 1 each show a message, but the track goes on playing through the repeat and
	// the change of side, so it has started once.
	EXPECT_EQ(myMode->GetTrackStarts(), 1);
	EXPECT_EQ(myMessages.size(), 3u);

	// The local side's alert has the higher priority and takes over at once.
	myMode->Update(0.1f);
	EXPECT_EQ(myMode->GetAlert().myPriority, 6);
	EXPECT_EQ(myMode->GetAlert().myColor, 0xFFFF0000u);
	myMode->SetDataInt(TVNP_GameMode::DATA_DOMINATING_TEAM, 2);
	myMode->Update(0.1f);
	EXPECT_EQ(myMode->GetAlert().myPriority, 7);
	EXPECT_EQ(myMode->GetAlert().myColor, 0xFF00FF00u);

	// The extended text shows once and hides after its display time; team 0
	// stops the track but leaves the text.
	myMode->SetDataInt(TVNP_GameMode::DATA_EXTENDED_TEXT, 1);
	EXPECT_EQ(myMode->GetExtendedTextStatus(), TVNP_GameMode::STATUS_SHOWN);
	myMode->SetDataInt(TVNP_GameMode::DATA_DOMINATING_TEAM, 0);
	EXPECT_EQ(myMode->GetDominationState(), TVNP_GameMode::DOMINATION_NONE);
	EXPECT_TRUE(myMode->GetTrackFile().empty());
	EXPECT_TRUE(myMode->IsExtendedTextShown());
	// With a display time of 0 a single update is enough to hide the text.
	myMode->Update(0.1f);
	EXPECT_FALSE(myMode->IsExtendedTextShown()); // display time 0
	EXPECT_EQ(myMode->GetExtendedTextStatus(), TVNP_GameMode::STATUS_HIDDEN);
	// Once hidden, the text stays hidden when it is asked for again.
	myMode->SetDataInt(TVNP_GameMode::DATA_EXTENDED_TEXT, 1);
	EXPECT_EQ(myMode->GetExtendedTextStatus(), TVNP_GameMode::STATUS_HIDDEN);

	// The game's first flag keeps the texts; the end of the match stops the track.
	myContext.myGameFirstFlag = true;
	myMode->SetDataInt(TVNP_GameMode::DATA_DOMINATING_TEAM, 1);
	// Three messages came from the first values and a fourth from the return to team 2. Neither
	// team 0 nor this change adds one.
	EXPECT_EQ(myMessages.size(), 4u);
	// Team 0 had stopped the track, so domination by team 1 starts it a second time.
	EXPECT_EQ(myMode->GetTrackStarts(), 2);
	myMode->SetDataInt(TVNO_GameMode::DATA_GAME_STATE, 2);
	myMode->Update(0.1f);
	EXPECT_TRUE(myMode->GetTrackFile().empty());
	EXPECT_EQ(myMode->GetDominationState(), TVNP_GameMode::DOMINATION_NONE);
}

TEST_F(TVNP_GameModeTest, AssaultPhasesRunTheRoundAndSetTheStartingAreasUp)
{
	const struct
	{
		const char* myCase;
		std::vector<s32> myPhases;
		bool myRunningFlag;
		// Phases 1 and 2 each set the areas up, and phase 3 does so unless the pause already has:
		// 1, 2, 3 gives two set-ups, 3 alone gives one, and so does 2, 3. Phase 4 adds none.
		s32 mySetups;
	} cases[] = {
		{"round 1", {1}, true, 1},
		{"pause", {1, 2}, false, 2},
		{"round 2 after the pause", {1, 2, 3}, true, 2},
		{"late join in round 2", {3}, true, 1},
		{"late join in the pause", {2, 3}, true, 1},
		{"ended", {1, 4}, false, 1},
	};
	for (const auto& c : cases)
	{
		// The result depends on the phases seen before, so each case needs a fresh mode, and the
		// context must be pointed at it because the old one is destroyed.
		myMode = std::make_unique<TVNP_GameMode>(myContext);
		myContext.myGameMode = myMode.get();
		myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_ASSAULT);
		mySetups = 0;
		myPhases.clear();
		for (s32 phase : c.myPhases)
			myMode->SetDataInt(TVNP_GameMode::DATA_ASSAULT_PHASE, phase);
		EXPECT_EQ(myMode->GetAssaultPhase(), c.myPhases.back()) << c.myCase;
		// StartGameLogic is not called here; in assault the phase alone starts and stops the
		// round.
		EXPECT_EQ(myMode->IsRoundRunning(), c.myRunningFlag) << c.myCase;
		EXPECT_EQ(mySetups, c.mySetups) << c.myCase;
		EXPECT_EQ(myPhases, c.myPhases) << c.myCase;
	}
	// Other modes ignore the phase.
	myMode->SetDataInt(TVNO_GameMode::DATA_MODE_TYPE, TVNO_GameMode::MODE_DOMINATION);
	myMode->SetDataInt(TVNP_GameMode::DATA_ASSAULT_PHASE, 2);
	// The mode is left over from the last case, which ended in phase 4, so 4 shows that the new
	// value was dropped.
	EXPECT_EQ(myMode->GetAssaultPhase(), 4);
}
