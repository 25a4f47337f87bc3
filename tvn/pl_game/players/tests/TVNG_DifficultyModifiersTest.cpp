// The difficulty modifiers of the harbor mission's agent types: only the
// computer players of a multiplayer match get the data's rates.
#include "TVNG_DifficultyModifiers.h"

#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLG_GameTestSupport.h"
#include "PLG_Player.h"
#include "PLG_RecordingPlayer.h"

#include "Ice.h"

#include <memory>

namespace
{
	struct Rates
	{
		f32 myTA;
		f32 myXPStart;
		f32 myXPGain;
		f32 myAP;
	};
	// Three of the values are rates, where 1 changes nothing; the start value is neutral at 0.
	const Rates locNeutral = {1.0f, 0.0f, 1.0f, 1.0f};

	class TVNG_DifficultyModifiersTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			// The base comes first here, since the mission and the log used below are the base
			// fixture's. TearDown runs the other way round.
			PLG_GameTest::SetUp();
			myFile = Ice::Create(myMission.GetAgentTypesFile());
			ASSERT_NE(myFile, nullptr) << myLog.Joined();
			// myNode points into the tree myFile owns. It is never deleted itself and must not be
			// used once the file is gone.
			myNode = Ice::GetMember(myFile, "DifficultyModifiers", Ice::FAIL_LOG);
			ASSERT_NE(myNode, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			Ice::DeleteOwned(&myFile);
			PLG_GameTest::TearDown();
		}

		// The rates of a player record whose player is of type aKind in the
		// player table and joined with the difficulty value aLevel.
		static Rates Look(const TVNG_DifficultyModifiers& aTable, s32 aKind, s32 aLevel)
		{
			PLCO_PlayerInfoTable table;
			// The type is set before the player is built on the table. Table, teams and player are
			// locals that the record depends on, so all four rates are read before the function
			// returns; their order must match the fields of Rates.
			table.GetPlayer(0)->myPlayerType = aKind;
			PLCO_TeamPair teams;
			PLG_RecordingPlayer player(table, 0, teams, -1.0f);
			const PLG_Player record(&player, aLevel, 0.0f);
			return {aTable.GetTAGainRate(record), aTable.GetXPStartValue(record), aTable.GetXPGainRate(record), aTable.GetAPGainRate(record)};
		}
		static void ExpectRates(const Rates& aGot, const Rates& anExpected)
		{
			EXPECT_FLOAT_EQ(aGot.myTA, anExpected.myTA);
			EXPECT_FLOAT_EQ(aGot.myXPStart, anExpected.myXPStart);
			EXPECT_FLOAT_EQ(aGot.myXPGain, anExpected.myXPGain);
			EXPECT_FLOAT_EQ(aGot.myAP, anExpected.myAP);
		}

		Ice* myFile = nullptr;
		const Ice* myNode = nullptr;
	};
}

TEST_F(TVNG_DifficultyModifiersTest, ComputerPlayersOfAMultiplayerMatchGetTheFirstFourRatesOfEachArray)
{
	// The first argument is 1 for a multiplayer match and 0 for single player.
	std::unique_ptr<TVNG_DifficultyModifiers> table(TVNG_DifficultyModifiers::Create(1, myNode));
	ASSERT_NE(table, nullptr);
	// The tactical-aid array holds six numbers; the last two are not read.
	const Rates expected[4] = {
		{0.5f, 0.0f, 0.7f, 0.6f},
		{0.75f, 0.0f, 0.9f, 0.8f},
		{1.25f, 50.0f, 1.1f, 1.2f},
		{1.5f, 150.0f, 1.3f, 1.4f},
	};
	for (s32 level = 0; level < 4; ++level)
	{
		SCOPED_TRACE(level);
		ExpectRates(Look(*table, 1, level), expected[level]);
		// Only kind 1 is a computer player. Kinds 0 and 2 must stay neutral at the same
		// difficulty, even where the data has other values.
		ExpectRates(Look(*table, 0, level), locNeutral);
		ExpectRates(Look(*table, 2, level), locNeutral);
	}
}

TEST_F(TVNG_DifficultyModifiersTest, SinglePlayerAndMissingDataGiveNeutralRatesEverywhere)
{
	// Each table lacks one condition: the first has the data but no multiplayer match, the second
	// the match but no data. Either alone is enough for neutral rates.
	std::unique_ptr<TVNG_DifficultyModifiers> singlePlayer(TVNG_DifficultyModifiers::Create(0, myNode));
	std::unique_ptr<TVNG_DifficultyModifiers> noData(TVNG_DifficultyModifiers::Create(1, nullptr));
	ASSERT_NE(singlePlayer, nullptr);
	ASSERT_NE(noData, nullptr);
	for (s32 kind = 0; kind < 3; ++kind)
	{
		for (s32 level = 0; level < 4; ++level)
		{
			SCOPED_TRACE(testing::Message() << "kind " << kind << " level " << level);
			ExpectRates(Look(*singlePlayer, kind, level), locNeutral);
			ExpectRates(Look(*noData, kind, level), locNeutral);
		}
	}
}

TEST_F(TVNG_DifficultyModifiersTest, AKindOrLevelOutOfRangeIsLoggedAndAnswersNeutralRates)
{
	std::unique_ptr<TVNG_DifficultyModifiers> table(TVNG_DifficultyModifiers::Create(1, myNode));
	ASSERT_NE(table, nullptr);
	// Valid kinds are 0 to 2 and levels 0 to 3, so 4 and 3 are each the first value past the end,
	// and -1 checks the lower side.
	ExpectRates(Look(*table, 1, 4), locNeutral);
	ExpectRates(Look(*table, 3, 0), locNeutral);
	ExpectRates(Look(*table, -1, 2), locNeutral);
	// Look asks for four rates, and each of the four getters logs its own failed lookup.
	EXPECT_EQ(myLog.CountContaining("no entry for player kind 1 at difficulty 4"), 4);
}
