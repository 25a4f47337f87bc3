/*
 * Makes commanders from small AI files written on the spot and checks which settings they accept,
 * what they log when they refuse one and what they hold once made. A test alters the fixture's
 * values and calls Make, which turns them into a constants file and an AI file naming it, and
 * returns the commander or null. Failures are told apart by the captured log, so the loops clear
 * it before each case. The last tests change settings through the commander and compare a loading
 * setup with a fresh one.
 */
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_DecisionTree.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PL_CAI_AIFileFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
	// In the order the commander checks them; the messages of the first test pair with these names
	// by index.
	const char* const locBaseValues[] = { "myLZBaseValue", "myEnemyLZBaseValue", "myNeutralLZBaseValue", "myVLBaseValue", "myEnemyVLBaseValue",
		"myNeutralVLBaseValue" };

	class PL_CAI_CommanderAI_DataTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// Assigning by name overwrites a value a case has changed and brings back one it
			// erased, so tests can call SetUp again between cases. 200 clears the floor of 150.
			for (const char* name : locBaseValues)
				myBrain[name] = "200";
			myConstants = { {"myInfluenceMapResolution", "64"}, {"myScoutMapResolution", "32"} };
		}
		// Runs after the test body, so a commander held in a local of the test is gone before the
		// types are shut down.
		void TearDown() override { PLCO_PersistenceManager::ShutdownTypes(); }

		// Writes the AI file (with the brain and mission sections given)
		// and its constants file, and makes a commander from them.
		std::unique_ptr<PL_CAI_CommanderAI> Make(const PL_CAI_CommanderAI_Data::Setup& aSetup = PL_CAI_CommanderAI_Data::Setup())
		{
			// Fresh names each time: a source rewritten within the second its
			// compiled file was made would pass for compiled.
			const std::string number = std::to_string(++myFileCount);
			WriteAIFile("constants" + number, { { "Constants", myConstants } });
			// The brain section has to stay first: the loop below fills it as sections[0].
			std::vector<AIFileSection> sections = { { "myBrain", {} } };
			for (const std::pair<const std::string, std::string>& value : myBrain)
				sections[0].myMembers.push_back(value);
			// With no mission values the section is left out altogether, not written empty.
			if (!myMissionSection.empty())
				sections.push_back({ "myMissionParameters", myMissionSection });
			WriteAIFile("bot" + number, sections, MinimalTreeTypes(), "FILE ConstantsFile constants" + number + ".ice\n" + MinimalTrees());
			return std::unique_ptr<PL_CAI_CommanderAI>(PL_CAI_CommanderAI::Create(("bot" + number + ".ice").c_str(), aSetup));
		}

		LogCapture myLog;
		PLCO_DataFolder myFolder;
		std::map<std::string, std::string> myBrain;
		std::vector<std::pair<std::string, std::string>> myConstants;
		std::vector<std::pair<std::string, std::string>> myMissionSection;
		// Raised before use, so the first pair is constants1 and bot1.
		s32 myFileCount = 0;
	};
}

TEST_F(PL_CAI_CommanderAI_DataTest, EachBaseValueBelow150FailsWithItsOwnMessageInTheCheckedOrder)
{
	// Matched as exact text: the first has a full stop after 150, the others do not.
	const char* const messages[] = {
		"myBrain.myLZBaseValue is under 150. FIX THIS, MISSION DESIGNERS!",
		"myBrain.myEnemyLZBaseValue is under 150 FIX THIS, MISSION DESIGNERS!",
		"myBrain.myNeutralLZBaseValue is under 150 FIX THIS, MISSION DESIGNERS!",
		"myBrain.myVLBaseValue is under 150 FIX THIS, MISSION DESIGNERS!",
		"myBrain.myEnemyVLBaseValue is under 150 FIX THIS, MISSION DESIGNERS!",
		"myBrain.myNeutralVLBaseValue is under 150 FIX THIS, MISSION DESIGNERS!",
	};
	for (s32 i = 0; i < 6; ++i)
	{
		SetUp();
		// Just under the floor, so a value rounded to the nearest whole number would wrongly pass
		// as 150.
		myBrain[locBaseValues[i]] = "149.9";
		// A later value below 150 too: only the first failure is told.
		if (i < 5)
			myBrain[locBaseValues[5]] = "0";
		myLog.Clear();
		EXPECT_EQ(Make(), nullptr) << locBaseValues[i];
		EXPECT_EQ(myLog.CountContaining("FIX THIS, MISSION DESIGNERS!"), 1) << myLog.Joined();
		EXPECT_TRUE(myLog.Contains(messages[i])) << myLog.Joined();
	}

	SetUp();
	// The floor itself is accepted: only values below 150 fail.
	myBrain["myLZBaseValue"] = "150";
	myLog.Clear();
	EXPECT_NE(Make(), nullptr) << myLog.Joined();
	// A missing base value reads 0.
	myBrain.erase("myVLBaseValue");
	EXPECT_EQ(Make(), nullptr);
	EXPECT_TRUE(myLog.Contains(messages[3])) << myLog.Joined();
}

TEST_F(PL_CAI_CommanderAI_DataTest, AMissingOrHugeMapResolutionFailsInsteadOfDividingByZeroOrExhaustingMemory)
{
	const char* const resolutions[] = { "myInfluenceMapResolution", "myScoutMapResolution" };
	// Null stands for a constant left out of the file. The last value would ask for 4e18 cells, as
	// a grid holds the square of its resolution.
	const char* const values[] = { nullptr, "0", "-3", "2000000000" };
	for (const char* resolution : resolutions)
	{
		for (const char* value : values)
		{
			SetUp();
			for (std::pair<std::string, std::string>& constant : myConstants)
			{
				if (constant.first == resolution)
					constant.second = value ? value : "";
			}
			// For the missing case the loop above has only blanked the value; here the entry
			// itself goes, so no line for it is written.
			if (!value)
				myConstants.erase(std::remove_if(myConstants.begin(), myConstants.end(),
									  [resolution](const std::pair<std::string, std::string>& aValue) { return aValue.first == resolution; }),
					myConstants.end());
			myLog.Clear();
			EXPECT_EQ(Make(), nullptr) << resolution << " " << (value ? value : "missing");
			EXPECT_TRUE(myLog.Contains("must be above 0 and at most 1024")) << myLog.Joined();
		}
	}
	SetUp();
	// Both ends of the allowed range, 1 and 1024, must still make a commander.
	myConstants = { {"myInfluenceMapResolution", "1024"}, {"myScoutMapResolution", "1"} };
	EXPECT_NE(Make(), nullptr) << myLog.Joined();
}

TEST_F(PL_CAI_CommanderAI_DataTest, AnAIFileThatDoesNotLoadYieldsNoCommanderAndSaysWhich)
{
	// No file of this name was written to the test's folder.
	EXPECT_EQ(PL_CAI_CommanderAI::Create("missing.ice", PL_CAI_CommanderAI_Data::Setup()), nullptr);
	EXPECT_EQ(myLog.CountContaining("PL_CAI_CommanderAI::Init(): failed to load 'missing.ice'"), 1) << myLog.Joined();
	// The constants file the AI file names must load as well.
	WriteAIFile("bot", { { "myBrain", { {"myLZBaseValue", "200"} } } }, MinimalTreeTypes(), "FILE ConstantsFile nowhere.ice\n" + MinimalTrees());
	EXPECT_EQ(PL_CAI_CommanderAI::Create("bot.ice", PL_CAI_CommanderAI_Data::Setup()), nullptr);
	EXPECT_TRUE(myLog.Contains("failed to load the constants file 'nowhere.ice'")) << myLog.Joined();
}

TEST_F(PL_CAI_CommanderAI_DataTest, InitReadsTheGridsAndBuildsTheRuleTableOfTheStance)
{
	std::unique_ptr<PL_CAI_CommanderAI> commander = Make();
	ASSERT_NE(commander, nullptr) << myLog.Joined();
	const PL_CAI_CommanderAI_Data& data = *commander->GetData();
	EXPECT_EQ(data.myInfluenceMapResolution, 64);
	// One flat array with a cell for each pair of coordinates: 64 x 64 = 4096.
	EXPECT_EQ(data.myInfluenceGrid.size(), 64u * 64u);
	EXPECT_EQ(commander->GetInfluenceGeometry().myResolution, 64);
	EXPECT_GT(commander->GetInfluenceGeometry().myCellSizeX, 0.0f);
	// Without a mission the mode is none of the four: stance 2's rows with
	// both mode-dependent pairs.
	EXPECT_EQ(data.GetGameMode(), PL_CAI_PositionSetup::MODE_NONE);
	ASSERT_EQ(data.myPositionSetup.GetRules().size(), 15u);
	EXPECT_EQ(data.myPositionSetup.GetRules()[5].myPairs.size(), 3u);
	ASSERT_NE(data.myMainTree, nullptr);
	ASSERT_NE(data.mySupportWeaponTree, nullptr);
	EXPECT_NE(data.myMainTree->GetCurrentRoot(), nullptr);
}

TEST_F(PL_CAI_CommanderAI_DataTest, TheSettersSteerTheSavedMilitarySettings)
{
	std::unique_ptr<PL_CAI_CommanderAI> commander = Make();
	ASSERT_NE(commander, nullptr) << myLog.Joined();
	// A reference into the commander's own data, so each setter's effect shows here without
	// fetching it again.
	PL_CAI_MilitaryBrain_Parameters& parameters = commander->GetData()->myParameters;
	commander->EnableTAUse(true);
	// The stored flag is the reverse of the argument: enabling use clears "only on request".
	EXPECT_FALSE(parameters.myFireTaOnlyOnRequest);
	commander->EnableTAUse(false);
	EXPECT_TRUE(parameters.myFireTaOnlyOnRequest);
	// The two arguments differ so that a swap of offensive and defensive would show.
	commander->EnableSpecialAbilities(false, true);
	EXPECT_FALSE(parameters.myAICanUseOffensiveSpecialAbility);
	EXPECT_TRUE(parameters.myAICanUseDefensiveSpecialAbility);
	commander->SetAISpecialAbilityOffensiveFactor(0.25f);
	EXPECT_FLOAT_EQ(parameters.mySpecialAbilityOffensiveFactor, 0.25f);
	EXPECT_TRUE(myLog.Contains("SINGLEPLAYER: Setting mySpecialAbilityOffensiveFactor to 0.250000 for AI on slot: -1")) << myLog.Joined();
}

TEST_F(PL_CAI_CommanderAI_DataTest, ALoadedMatchKeepsItsSavedSettingsButTakesTheMissionSwitchesFromTheFile)
{
	// Two kinds of value: the first and third are parameters a save holds, the second is a mission
	// switch.
	myMissionSection = { {"myFireTaOnlyOnRequest", "1"}, {"myGenerateCaptureMissions", "1"}, {"myHoldAreaTimeInSeconds", "30"} };
	PL_CAI_CommanderAI_Data::Setup loading;
	loading.myLoadingFlag = true;
	std::unique_ptr<PL_CAI_CommanderAI> loaded = Make(loading);
	ASSERT_NE(loaded, nullptr) << myLog.Joined();
	const PL_CAI_CommanderAI_Data& data = *loaded->GetData();
	// The file's 1 and 30 are not taken while loading: the flag stays false and the hold time
	// stays at 180.
	EXPECT_FALSE(data.myParameters.myFireTaOnlyOnRequest);
	EXPECT_EQ(data.myParameters.myHoldAreaTimeInSeconds, 180);
	EXPECT_TRUE(data.myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_CAPTURE]);
	// The mission section does not name this switch, so it stays off.
	EXPECT_FALSE(data.myMissionSwitches[PL_CAI_CommanderAI_Data::GENERATE_REQUEST]);

	// The same mission values without the loading flag: now the file's 1 and 30 do arrive, so it
	// is the flag that decides.
	std::unique_ptr<PL_CAI_CommanderAI> fresh = Make();
	ASSERT_NE(fresh, nullptr);
	EXPECT_TRUE(fresh->GetData()->myParameters.myFireTaOnlyOnRequest);
	EXPECT_EQ(fresh->GetData()->myParameters.myHoldAreaTimeInSeconds, 30);
}
