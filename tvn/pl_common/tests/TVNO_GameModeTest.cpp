// Game mode settings read from a mode list fixture for the demo harbor
// mission, and the vote settings and ballots.
#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QI_Time.h"
#include "TVNO_GameMode.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "TVNO_Vote.h"
#include "ZadivToIce.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_DemoHarborMission.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace
{
	// The data types of the fixtures; the data compiler takes them from an
	// included file.
	const char* const locTypes = R"(
CLASS FixtureMode
{
	DECIMAL myGameLength
	DECIMAL myMaxDeploymentZoneSize
	DECIMAL myKillBattleHonorFactor
	TEXT myWarningSoundFile
	NUMBER myMaxTeamImbalanceCount
}
SCRIPTCLASS FixtureModeList
{
	FixtureMode
}
CLASS FixtureVoteSettings
{
	DECIMAL myDuration
	DECIMAL myPlayerCooldown
	DECIMAL myYesWeight
	DECIMAL myNoWeight
	DECIMAL myBlankWeight
	DECIMAL myKickTeamExtraWeight
}
CLASS FixturePlayState
{
	FixtureVoteSettings myVoteSettings
}
CLASS FixtureData
{
	FixturePlayState myPlayState
}
)";

	// Every mode of the list stresses one rule of the settings.
	const char* const locModeList = R"(
INCLUDE fixture_types.zadiv
FixtureModeList Modes
{
	FixtureMode Domination
	{
		myGameLength 10
		myMaxDeploymentZoneSize 42.5
		myKillBattleHonorFactor 0.25
		myWarningSoundFile sounds/warning.wav
		myMaxTeamImbalanceCount 3
	}
	FixtureMode Assault
	{
		myGameLength 0.5
		myKillBattleHonorFactor 1.5
	}
	FixtureMode TugOfWar
	{
		myGameLength 30
		myKillBattleHonorFactor -2
	}
	FixtureMode Skirmish
	{
		myGameLength 5
	}
}
)";

	// myYesWeight is left out on purpose of the vote test, which expects an absent member to read
	// 0 even though a vote without data starts from 1.
	const char* const locVoteSettings = R"(
INCLUDE fixture_types.zadiv
FixtureData TvnData
{
	myPlayState
	{
		myVoteSettings
		{
			myDuration 30.0
			myPlayerCooldown 45.0
			myNoWeight -2.0
			myBlankWeight 0.0
			myKickTeamExtraWeight 0.25
		}
	}
}
)";

	class TVNO_GameModeTest : public ::testing::Test
	{
	protected:
		// The types file has to exist before a file that includes it is loaded, so the three files
		// are written first. The assertions stop the set-up at the first failure, since each later
		// step uses the result of the one before.
		void SetUp() override
		{
			PLCO_DataFolder::Write("fixture_types.zadiv", locTypes);
			PLCO_DataFolder::Write("fixture_modes.zadiv", locModeList);
			PLCO_DataFolder::Write("fixture_votes.zadiv", locVoteSettings);
			ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
			myModeFile = Ice::Create("fixture_modes.ice");
			ASSERT_NE(myModeFile, nullptr) << myLog.Joined();
			myModes = Ice::GetMember(myModeFile, "Modes", Ice::FAIL_LOG);
			ASSERT_NE(myModes, nullptr);
		}
		void TearDown() override { Ice::DeleteOwned(&myModeFile); }

		LogCapture myLog;
		// The two references below are bound to members of this object, so it has to be declared
		// before them. A test that changes mySettings changes the settings of the harbor mission
		// itself.
		PLCO_DemoHarborMission myHarbor;
		TVNO_GameSetup& mySettings = myHarbor.mySettings;
		PLCO_MissionInfo& myMission = myHarbor.myMission;
		Ice* myModeFile = nullptr;
		// Looked up inside myModeFile and not owned: it may be used only until TearDown deletes
		// that file.
		const Ice* myModes = nullptr;
	};
}

TEST_F(TVNO_GameModeTest, ModeSettingsLoadWithOutOfRangeValuesBroughtIntoRange)
{
	// Must be set before the modes are loaded, as the factor goes into the maximum length worked
	// out there.
	mySettings.myGameLengthFactor = 1.5f;
	struct Case
	{
		const char* myName;
		bool myMultiplayerFlag;
		s32 myType;
		f32 myGameLength;
		f32 myMaxGameLength;
		f32 myKillFactor;
		s32 myImbalance;
	};
	// Lengths are minutes in the data and seconds in the mode. Domination: 10 * 60 = 600, times
	// 1.5 = 900. Assault: 0.5 * 60 = 30, times 1.5 = 45, then raised to 60; raising first would
	// have given 90, so the minimum is applied last. In single player the factor is not used, and
	// TugOfWar keeps its 1800.
	const Case cases[] = {
		{ "Domination", true, TVNO_GameMode::MODE_DOMINATION, 600.0f, 900.0f, 0.25f, 3 },
		// 30 seconds is raised to a minute; a factor of 1.5 is cut to 1.
		{ "Assault", true, TVNO_GameMode::MODE_ASSAULT, 30.0f, 60.0f, 1.0f, 0 },
		// A negative factor becomes 0; the harbor has no single-player length,
		// so single player plays the mode's own length.
		{ "TugOfWar", false, TVNO_GameMode::MODE_TUG_OF_WAR, 1800.0f, 1800.0f, 0.0f, 0 },
		// Any name but the four built-in modes is some other mode.
		{ "Skirmish", true, TVNO_GameMode::MODE_OTHER, 300.0f, 450.0f, 0.0f, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		// Built with a type that is none of the modes, so the type checked below can come only
		// from the name loaded.
		TVNO_GameMode mode(-1);
		ASSERT_TRUE(mode.LoadFromMission(myMission, myModes, c.myName, c.myMultiplayerFlag));
		EXPECT_EQ(mode.myModeType, c.myType);
		EXPECT_FLOAT_EQ(mode.myGameLength, c.myGameLength);
		EXPECT_FLOAT_EQ(mode.myMaxGameLength, c.myMaxGameLength);
		EXPECT_FLOAT_EQ(mode.myKillBattleHonorFactor, c.myKillFactor);
		// Modes that leave this member out get 0 from the load, not the 8 that a newly made mode
		// starts with.
		EXPECT_EQ(mode.myMaxTeamImbalanceCount, c.myImbalance);
		// The harbor's playfield in world units, and its team 1 coming from the west.
		EXPECT_FLOAT_EQ(mode.myPlayArea[0], -120.0f);
		EXPECT_FLOAT_EQ(mode.myPlayArea[3], 1500.0f);
		EXPECT_EQ(mode.myTeam1DeploymentDirection, 3);
	}
}

TEST_F(TVNO_GameModeTest, AModeMissingFromTheListIsRefusedAndChangesNothing)
{
	// Names must match exactly, so a trailing space already makes a mode unknown. A null name is
	// refused in the same way.
	for (const char* name : { "Domination ", "NoSuchMode", static_cast<const char*>(nullptr) })
	{
		TVNO_GameMode mode(TVNO_GameMode::MODE_ASSAULT);
		EXPECT_FALSE(mode.LoadFromMission(myMission, myModes, name, true));
		EXPECT_EQ(mode.myModeType, TVNO_GameMode::MODE_ASSAULT);
		// These are the values the constructor gave the mode. Finding them unchanged shows that a
		// failed load does not leave the object half filled.
		EXPECT_FLOAT_EQ(mode.myMaxGameLength, 1200.0f);
		EXPECT_EQ(mode.myMaxTeamImbalanceCount, 8);
	}
}

TEST_F(TVNO_GameModeTest, TheDemoDataModesLoadThroughTheDataDirectory)
{
	TVNO_GameMode mode(-1);
	ASSERT_TRUE(mode.LoadFromMission(myMission, PLCO_DataDirectory::GetInstance()->GetGameModes(), "Domination", true));
	EXPECT_FLOAT_EQ(mode.myMaxGameLength, 900.0f);
	// The list written by this fixture has 42.5 for Domination, so 60 shows that the modes came
	// from the data directory instead.
	EXPECT_FLOAT_EQ(mode.myMaxDeploymentZoneSize, 60.0f);
}

TEST(TVNO_GameModeState, GameStateAndDataItemsFollowTheMatch)
{
	// The clock is shared by the whole program, so the test sets it itself and puts it back to 0
	// at the end.
	QI_Time::ourCurrentTime = 12.0f;
	TVNO_GameMode mode(TVNO_GameMode::MODE_DOMINATION);
	EXPECT_FALSE(mode.IsGameRunning());
	EXPECT_TRUE(mode.StartGameLogic());
	EXPECT_TRUE(mode.IsGameRunning());
	EXPECT_TRUE(mode.StartGameTime());
	QI_Time::ourCurrentTime = 20.0f;
	// Counted from the time of StartGameTime: 20 - 12 = 8.
	EXPECT_FLOAT_EQ(mode.GetCurrentGameLength(), 8.0f);

	// Unknown item indices are taken and ignored.
	EXPECT_TRUE(mode.SetGameModeDataInt(TVNO_GameMode::DATA_GAME_STATE, 2));
	// The return value does not tell whether an item exists: index 5 also gives true. The checks
	// below show that the state, the time left and the mode type were not touched by the unknown
	// items.
	EXPECT_TRUE(mode.SetGameModeDataInt(5, 99));
	EXPECT_TRUE(mode.SetGameModeDataFloat(TVNO_GameMode::DATA_TIME_LEFT, 33.0f));
	EXPECT_TRUE(mode.SetGameModeDataFloat(2, 99.0f));
	// The state set through the data item is the same one the queries read, and 2 is the state in
	// which the game is over.
	EXPECT_TRUE(mode.IsGameOver());
	EXPECT_EQ(mode.GetGameState(), 2);
	EXPECT_FLOAT_EQ(mode.myTimeLeft, 33.0f);
	EXPECT_EQ(mode.myModeType, TVNO_GameMode::MODE_DOMINATION);
	QI_Time::ourCurrentTime = 0.0f;
}

TEST_F(TVNO_GameModeTest, VoteSettingsComeFromTheDataRootAndMissingOnesReadZero)
{
	Ice* root = Ice::Create("fixture_votes.ice");
	ASSERT_NE(root, nullptr) << myLog.Joined();
	const TVNO_Vote fromData(TVNO_VoteParams{ 3, 4, 0.5f, "harbor" }, 14, 2, 10.0f, Ice::GetMember(root, "TvnData", Ice::FAIL_LOG));
	EXPECT_FLOAT_EQ(fromData.myDuration, 30.0f);
	EXPECT_FLOAT_EQ(fromData.myPlayerCooldown, 45.0f);
	// Absent from the data, so it reads 0. The defaults apply only when there is no data at all;
	// they do not fill gaps in data that is given.
	EXPECT_FLOAT_EQ(fromData.myYesWeight, 0.0f);
	EXPECT_FLOAT_EQ(fromData.myNoWeight, -2.0f);
	EXPECT_FLOAT_EQ(fromData.myKickTeamExtraWeight, 0.25f);
	EXPECT_EQ(fromData.myParams.myText, "harbor");
	Ice::Delete(root);

	// Without a data root the vote uses its built-in settings, which the following lines pin down
	// one by one.
	const TVNO_Vote defaults(TVNO_VoteParams{}, 14, 2, 10.0f, nullptr);
	EXPECT_FLOAT_EQ(defaults.myDuration, 60.0f);
	EXPECT_FLOAT_EQ(defaults.myPlayerCooldown, 120.0f);
	EXPECT_FLOAT_EQ(defaults.myYesWeight, 1.0f);
	EXPECT_FLOAT_EQ(defaults.myNoWeight, -1.0f);
	EXPECT_FLOAT_EQ(defaults.myBlankWeight, -0.5f);
	EXPECT_FLOAT_EQ(defaults.myKickTeamExtraWeight, 0.5f);
}

TEST(TVNO_VoteBallots, ABallotIsCastOnceAndSlotsOutsideTheMatchAreRefused)
{
	TVNO_Vote vote(TVNO_VoteParams{}, 13, 0, 0.0f, nullptr);
	EXPECT_TRUE(vote.CastBallot(5, true));
	EXPECT_FALSE(vote.CastBallot(5, false));
	// The refused second ballot must not overwrite the first, so the slot still holds the yes.
	EXPECT_EQ(vote.myBallots[5].myYesFlag, 1);
	for (s32 slot : { -1, 16, 255 })
		EXPECT_FALSE(vote.CastBallot(slot, true)) << slot;
}

TEST(TVNO_VoteTypes, AdminOnlyTypesAndMessageKeys)
{
	struct Case
	{
		s32 myType;
		bool myAdminOnlyFlag;
		const char* myKey;
	};
	// Chosen at the edges of the ranges: the tested types from 0 to 12 are for admins only, 13 to
	// 19 are open to players, and -1 and 20 lie just outside and have no key.
	const Case cases[] = {
		{ -1, false, nullptr },
		{ 0, true, "myVoteMessages.myVoteNoSpectating" },
		{ 10, true, "myVoteMessages.myVoteKickBanFromServer" },
		{ 12, true, "myVoteMessages.myVoteResume" },
		{ 13, false, "myVoteMessages.myVoteKickClientFromServer" },
		{ 15, false, "myVoteMessages.myVoteLockChatFromSpec " },
		{ 19, false, "myVoteMessages.myVoteServerGameOver" },
		{ 20, false, nullptr },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(TVNO_Vote::IsAdminOnlyType(c.myType), c.myAdminOnlyFlag) << c.myType;
		const char* key = TVNO_Vote::GetMessageKey(c.myType, false);
		EXPECT_EQ(key ? std::string(key) : std::string("(none)"), c.myKey ? std::string(c.myKey) : std::string("(none)")) << c.myType;
	}
	// With the second argument set, type 10 gets a key with an added ending; the table above
	// covers the plain form.
	EXPECT_STREQ(TVNO_Vote::GetMessageKey(10, true), "myVoteMessages.myVoteKickBanFromServer_KickOnly");
}
