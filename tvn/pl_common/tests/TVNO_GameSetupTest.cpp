/*
 * These tests pin down the contract of the game setup record: the values it is built with, what
 * assigning and clearing carry over or leave alone, and the limits of its per-team getters.
 * AssignSettings copies match settings and the main texts, but limits, readiness and the join
 * password stay with the destination. Clear works the other way round: it empties the texts and
 * leaves numbers and flags. The last test covers the fixed-text copy that the others use to fill
 * the record's character arrays, so a fault there would upset them too.
 */
#include "TVNO_GameSetup.h"

#include "PLCO_FixedText.h"

#include <gtest/gtest.h>

#include <memory>

TEST(TVNO_GameSetup, ANewRecordHoldsTheDefaults)
{
	TVNO_GameSetup setup;
	EXPECT_EQ(setup.myMaxPlayers, 16);
	// Exact comparison is fine for these factors, since 1.0 has an exact float form and no
	// arithmetic touches it.
	for (f32 factor : { setup.myGameLengthFactor, setup.myScriptedAPFactor, setup.myZoneTickAPFactor,
		     setup.myUnitKilledAPFactor, setup.myUnitLostAPFactor })
		EXPECT_EQ(factor, 1.0f);
	EXPECT_EQ(setup.myInitialTickets, 1500);
	EXPECT_EQ(setup.myAPRegrowthRate, 1);
	EXPECT_TRUE(setup.myAllowSpectatingFlag);
	EXPECT_TRUE(setup.myAllowFreeSpectatingFlag);
	for (bool flag : { setup.myRankedFlag, setup.myMatchModeFlag, setup.myFPMModeFlag, setup.myIsClanMatchFlag,
		     setup.myIsTournamentMatchFlag, setup.myTeamsAreLockedFlag, setup.myMatchReadyToStartFlag })
		EXPECT_FALSE(flag);
	EXPECT_EQ(setup.myIdleKickTime, 0.0f);
	for (s32 limit : { setup.myChatFloodMaxLines, setup.myChatFloodMuteTime, setup.myRequestFloodMaxRequests,
		     setup.myRequestFloodBlockTime, setup.myFriendlyFireKickScore })
		EXPECT_EQ(limit, -1);
	EXPECT_EQ(setup.myTimedCheckTime, 120.0f);
	EXPECT_EQ(setup.myHostPort, 48000);
	EXPECT_EQ(setup.myJoinPort, 48000);
	EXPECT_EQ(setup.myJoinInfo.myCode, -3);
	EXPECT_EQ(setup.myGameName[0], 0);
}

TEST(TVNO_GameSetup, TeamTwoHasNoInitialOrMaximumAP)
{
	TVNO_GameSetup setup;
	setup.myInitialAp[0] = 300;
	setup.myInitialAp[1] = 400;
	setup.SetTeamMaxAP(0, 1000);
	setup.SetTeamMaxAP(1, 2000);
	// The setter accepts team 2, yet the getter must still answer 0 for it. Storing 5000 first
	// shows that the 0 comes from the team number and not from an untouched slot.
	setup.SetTeamMaxAP(2, 5000);

	const struct
	{
		s32 myTeam;
		s32 myInitial;
		// Team -1 is answered with 0 as well, so a caller without a valid team needs no check of
		// its own before either getter.
		s32 myMax;
	} cases[] = { { 0, 300, 1000 }, { 1, 400, 2000 }, { 2, 0, 0 }, { -1, 0, 0 } };
	for (const auto& c : cases)
	{
		EXPECT_EQ(setup.GetTeamInitialAP(c.myTeam), c.myInitial) << c.myTeam;
		EXPECT_EQ(setup.GetTeamMaxAP(c.myTeam), c.myMax) << c.myTeam;
	}
}

TEST(TVNO_GameSetup, AssignmentCopiesTheSettingsAndKeepsTheHoldersOwnValues)
{
	auto source = std::make_unique<TVNO_GameSetup>();
	source->myMaxPlayers = 8;
	source->myMatchModeFlag = true;
	source->myBotMode = 2;
	source->myMaxAp[1] = 900;
	source->myMapName = "maps/harbour";
	PLCO_AssignFixedText(source->myGameName, u"Friday match");
	PLCO_AssignFixedText(source->myJoinInfo.myText, "10.0.0.7");
	source->myJoinInfo.myCode = 5;
	// Values the destination keeps as its own.
	source->myDifficultyLevel = 3;
	source->myAllowFreeSpectatingFlag = false;
	source->myIdleKickTime = 60.0f;
	source->myChatFloodMaxLines = 5;
	source->myRequestFloodWindow = 9;
	source->myFriendlyFireKickScore = 100;
	source->myMatchReadyToStartFlag = true;
	PLCO_AssignFixedText(source->myJoinPassword, u"secret");

	auto destination = std::make_unique<TVNO_GameSetup>();
	// 1 differs from the source's 3, so the check further down can tell a kept value from a copied
	// one.
	destination->myDifficultyLevel = 1;
	EXPECT_EQ(&destination->AssignSettings(*source), destination.get());

	EXPECT_EQ(destination->myMaxPlayers, 8);
	EXPECT_TRUE(destination->myMatchModeFlag);
	EXPECT_EQ(destination->myBotMode, 2);
	EXPECT_EQ(destination->myMaxAp[1], 900);
	EXPECT_EQ(destination->myMapName, "maps/harbour");
	// The string is built up to the first zero unit, so leftovers behind the terminator do not
	// count. EXPECT_STREQ has no form for char16_t arrays.
	EXPECT_EQ(std::u16string(destination->myGameName), u"Friday match");
	EXPECT_STREQ(destination->myJoinInfo.myText, "10.0.0.7");
	EXPECT_EQ(destination->myJoinInfo.myCode, 5);

	// From here on, each expected value differs from the one given to the source: 0 against 60
	// seconds for the idle kick, -1 against 5 for the chat lines. A member that AssignSettings
	// began to copy would therefore fail here.
	EXPECT_EQ(destination->myDifficultyLevel, 1);
	EXPECT_TRUE(destination->myAllowFreeSpectatingFlag);
	EXPECT_EQ(destination->myIdleKickTime, 0.0f);
	EXPECT_EQ(destination->myChatFloodMaxLines, -1);
	EXPECT_EQ(destination->myRequestFloodWindow, 0);
	EXPECT_EQ(destination->myFriendlyFireKickScore, -1);
	EXPECT_FALSE(destination->myMatchReadyToStartFlag);
	EXPECT_EQ(destination->myJoinPassword[0], 0);
}

TEST(TVNO_GameSetup, AssigningARecordToItselfChangesNothing)
{
	auto setup = std::make_unique<TVNO_GameSetup>();
	setup->myMapName = "maps/harbour";
	PLCO_AssignFixedText(setup->myGameName, u"name");
	// An assignment that emptied its destination before copying would lose both texts here.
	setup->AssignSettings(*setup);
	EXPECT_EQ(setup->myMapName, "maps/harbour");
	EXPECT_EQ(std::u16string(setup->myGameName), u"name");
}

TEST(TVNO_GameSetup, ClearEmptiesTheTextsAndKeepsNumbersAndFlags)
{
	auto setup = std::make_unique<TVNO_GameSetup>();
	setup->myMapName = "maps/harbour";
	setup->myWideText = u"roles";
	PLCO_AssignFixedText(setup->myGameName, u"name");
	PLCO_AssignFixedText(setup->myLongText, "long");
	PLCO_AssignFixedText(setup->myJoinAddress, "10.0.0.7");
	PLCO_AssignFixedText(setup->myJoinPassword, u"secret");
	PLCO_AssignFixedText(setup->myShortText, u"short");
	PLCO_AssignFixedText(setup->myJoinInfo.myText, "join");
	setup->myMaxPlayers = 4;
	setup->myRankedFlag = true;

	setup->Clear();

	EXPECT_TRUE(setup->myMapName.empty());
	EXPECT_TRUE(setup->myWideText.empty());
	EXPECT_EQ(setup->myGameName[0], 0);
	EXPECT_EQ(setup->myLongText[0], 0);
	EXPECT_EQ(setup->myJoinAddress[0], 0);
	EXPECT_EQ(setup->myJoinPassword[0], 0);
	EXPECT_EQ(setup->myShortText[0], 0);
	EXPECT_EQ(setup->myJoinInfo.myText[0], 0);
	EXPECT_EQ(setup->myMaxPlayers, 4);
	EXPECT_TRUE(setup->myRankedFlag);
}

TEST(PLCO_FixedText, ACopyIsCutToTheFieldAndStaysTerminated)
{
	// Four chars hold three characters and the terminator, so "abcdef" becomes "abc". The field is
	// reused without being reset: the empty and the null source must each write a terminator over
	// the text before them.
	char field[4];
	const struct
	{
		const char* mySource;
		const char* myExpected;
	} cases[] = { { "ab", "ab" }, { "abc", "abc" }, { "abcdef", "abc" }, { "", "" }, { nullptr, "" } };
	for (const auto& c : cases)
	{
		PLCO_AssignFixedText(field, c.mySource);
		EXPECT_STREQ(field, c.myExpected);
	}
}
