/*
 * Runs the profile and its manager against real files in a private user folder and compares both
 * the bytes on disk and the values read back. Most tests either write a file by hand and load it,
 * or save with one object and load with a second, so that nothing can pass on values still held in
 * memory. The manager tests add the start-up path: load, fall back to defaults, write the files.
 * The fixture supplies the folder, the log recorder and the working folder from which campaign
 * lists are opened.
 */
#include "PLCO_ProfileTestSupport.h"

#include "Ice.h"
#include "PLCO_DefaultSettings.h"
#include "PLCO_Profile.h"
#include "PLCO_ProfileManager.h"

#include <string>

namespace
{
	using Fixture = PLCO_ProfileTest::Fixture;
	// An own class for each suite, because gtest wants all tests of one suite to share one fixture
	// class and takes the suite name from it.
	class PLCO_Profile_Test : public Fixture
	{
	};
	class PLCO_ProfileManager_Test : public Fixture
	{
	};

	// The UTF-8 byte-order mark. A profile file that does not start with it is refused as a whole,
	// so handwritten files that should load need it in front.
	const std::string ourBom = "\xEF\xBB\xBF";

	// The exact bytes of a profile saved with the names Commander and Skirmish and otherwise
	// default values. Key order, CRLF line ends and spacing all count, since the tests compare the
	// whole file.
	std::string DefaultProfileFile()
	{
		std::string flags;
		// One token for each of the 57 flags, each followed by a blank, so the finished line has a
		// blank before its line end.
		for (int i = 0; i < 57; ++i)
			flags += "0 ";
		return ourBom + "myLastGameName Skirmish\r\n"
			"myPlayerName Commander\r\n"
			"myLANPlayerName Commander\r\n"
			"myLastSelectedDifficulty 1\r\n"
			"myDebugViewFlags " + flags + "\r\n"
			"myHaveDisplayedVoipWarning 0\r\n"
			"myHasDetectedSA 0\r\n"
			"KestruneSaveSettings 1\r\n";
	}

	// Turns null into an empty string, so that EXPECT_EQ compares text instead of pointers and a
	// getter that returns null does not crash the test.
	std::u16string ProfileWide(const char16_t* aText) { return aText ? aText : u""; }
}

TEST_F(PLCO_ProfileManager_Test, TheFirstStartWritesTheProfileAndTheSecondReadsItBackUnchanged)
{
	TVNO_SaveGameManager saves;
	{
		PLCO_ProfileManager manager(&saves, "campaigns.ice", u"Commander", u"Skirmish");
		ASSERT_TRUE(manager.Init());
		EXPECT_EQ(CountLines("Failed to load current profile, initializing with default settings..."), 1);
		EXPECT_EQ(TestTempFolder::Read(UserFile("Player Profile.txt")), DefaultProfileFile());
		EXPECT_EQ(ProfileWide(manager.GetPlayerName()), u"Commander");
	}
	std::string options = TestTempFolder::Read(UserFile("Game Options - Divizizar.txt"));
	std::string bindings = TestTempFolder::Read(UserFile("Controller Options - Divizizar.txt"));
	EXPECT_FALSE(options.empty());
	EXPECT_FALSE(bindings.empty());
	// Drops the lines of the first start; otherwise its load failure would be counted against the
	// second.
	myLog->Clear();
	{
		// Other names than at the first start: the constructor names are mere defaults, and the
		// stored ones must win.
		PLCO_ProfileManager manager(&saves, "campaigns.ice", u"Other", u"Other game");
		ASSERT_TRUE(manager.Init());
		EXPECT_EQ(CountLines("Failed to load current profile"), 0);
		EXPECT_EQ(ProfileWide(manager.GetPlayerName()), u"Commander");
		EXPECT_EQ(ProfileWide(manager.GetLastGameName()), u"Skirmish");
		EXPECT_EQ(TestTempFolder::Read(UserFile("Player Profile.txt")), DefaultProfileFile());
		EXPECT_EQ(TestTempFolder::Read(UserFile("Game Options - Divizizar.txt")), options);
		EXPECT_EQ(TestTempFolder::Read(UserFile("Controller Options - Divizizar.txt")), bindings);
	}
}

TEST_F(PLCO_ProfileManager_Test, AProfileWithoutByteOrderMarkKeepsTheDefaultsAndIsRewritten)
{
	std::filesystem::create_directories(std::filesystem::path(UserFile("Player Profile.txt")).parent_path());
	// The content is well formed apart from the missing mark. Difficulty 3 differs from the
	// default 1, so a partly applied file would show.
	TestTempFolder::Write(UserFile("Player Profile.txt"), "myPlayerName Intruder\r\nmyLastSelectedDifficulty 3\r\n");
	TVNO_SaveGameManager saves;
	PLCO_ProfileManager manager(&saves, "campaigns.ice", u"Commander", u"Skirmish");
	ASSERT_TRUE(manager.Init());
	EXPECT_EQ(CountLines("Failed to load current profile"), 1);
	EXPECT_EQ(ProfileWide(manager.GetPlayerName()), u"Commander");
	EXPECT_EQ(manager.GetLastSelectedDifficulty(), 1);
	EXPECT_EQ(TestTempFolder::Read(UserFile("Player Profile.txt")), DefaultProfileFile());
}

TEST_F(PLCO_ProfileManager_Test, SavingBeforeInitWritesNothing)
{
	TVNO_SaveGameManager saves;
	PLCO_ProfileManager manager(&saves, "campaigns.ice", u"Commander", u"Skirmish");
	// Having nothing to save yet counts as success, so the result does not tell whether a file was
	// written.
	EXPECT_TRUE(manager.SaveIfInitialised());
	EXPECT_FALSE(std::filesystem::exists(UserFile("Player Profile.txt")));
}

TEST_F(PLCO_ProfileManager_Test, GoingAwayReleasesTheDefaultSettingsFileSoTheNextManagerStartsWithout)
{
	TVNO_SaveGameManager saves;
	{
		PLCO_ProfileManager manager(&saves, "campaigns.ice", u"Commander", u"Skirmish");
		Ice* defaults = Ice::Create("teams.ice");
		ASSERT_NE(defaults, nullptr) << AllLines();
		// From here the settings are reached through a static pointer that outlives the block.
		// Destroying the manager resets it to null, so a later manager does not see the old file.
		PLCO_DefaultSettings::Set(defaults);
		ASSERT_TRUE(manager.Init());
		EXPECT_EQ(PLCO_DefaultSettings::Get(), defaults);
	}
	EXPECT_EQ(PLCO_DefaultSettings::Get(), nullptr);
	PLCO_ProfileManager again(&saves, "campaigns.ice", u"Commander", u"Skirmish");
	ASSERT_TRUE(again.Init());
	EXPECT_EQ(ProfileWide(again.GetPlayerName()), u"Commander");
}

TEST_F(PLCO_Profile_Test, WithoutAStartingUnitsFileEveryTeamStartsWithNoUnits)
{
	// The path is relative to the working folder, so this makes sure that the fixtures there do
	// not bring such a file along.
	ASSERT_FALSE(std::filesystem::exists("startingunits.ice"));
	PLCO_Profile profile(nullptr);
	for (s32 team = 0; team < PLCO_StartingUnitSet::NUM_TEAMS; ++team)
		EXPECT_EQ(profile.GetStartingUnits().GetNames(team)->Count(), 0) << team;
	EXPECT_TRUE(profile.Save());
	EXPECT_TRUE(profile.Load());
}

TEST_F(PLCO_Profile_Test, NamesInAnyScriptSurviveASaveAndLoad)
{
	// Covers text outside ASCII, an emoji that takes two UTF-16 units, and double slashes with and
	// without blanks around them, which must not be taken for the start of a comment.
	const char16_t* names[] = {u"张伟", u"山田太郎", u"Ünal // Ødegård", u"😀 smile", u"a//b"};
	for (const char16_t* name : names)
	{
		PLCO_Profile written(nullptr);
		written.SetPlayerName(name);
		written.SetLANPlayerName(name);
		written.GetAccountSettings().SetEmail(u"rook@example.org");
		ASSERT_TRUE(written.Save());
		PLCO_Profile read(nullptr);
		ASSERT_TRUE(read.Load());
		EXPECT_EQ(ProfileWide(read.GetPlayerName()), ProfileWide(name));
		EXPECT_EQ(ProfileWide(read.GetLANPlayerName()), ProfileWide(name));
		EXPECT_EQ(ProfileWide(read.GetAccountSettings().GetEmail()), u"rook@example.org");
	}
}

TEST_F(PLCO_Profile_Test, ALineBreakInANameCannotAddAKey)
{
	PLCO_Profile written(nullptr);
	written.SetPlayerName(u"Eve\r\nmyLastSelectedDifficulty 9");
	ASSERT_TRUE(written.Save());
	PLCO_Profile read(nullptr);
	ASSERT_TRUE(read.Load());
	EXPECT_EQ(read.GetLastSelectedDifficulty(), 1);
	// The carriage return and the line feed each become one blank, hence two blanks after Eve. The
	// text stays on the line of its key, and the difficulty keeps its default of 1.
	EXPECT_EQ(ProfileWide(read.GetPlayerName()), u"Eve  myLastSelectedDifficulty 9");
}

TEST_F(PLCO_Profile_Test, LinesAreReadAsTheirKeysSay)
{
	struct Case
	{
		const char* myName;
		std::string myContent; // after the byte-order mark
		bool myLoadedFlag;
		const char16_t* myPlayerName;
		s32 myDifficulty;
		bool mySADetectedFlag;
	};
	// Each row is judged against the values set before loading: name Before, detected flag true,
	// difficulty 1. A row that leaves these alone shows a line that was skipped, as with an
	// unknown key, a key in other case or a name without value. Digits are read up to the first
	// other character, so 2abc gives 2, and a flag given as x reads as false.
	const Case cases[] = {
		{"difficulty digits then letters", "myLastSelectedDifficulty 2abc\r\n", true, u"Before", 2, true},
		{"flag given as a letter", "myHasDetectedSA x\r\n", true, u"Before", 1, false},
		{"flag given as a number", "myHasDetectedSA 7\r\n", true, u"Before", 1, true},
		{"name without value", "myPlayerName   \r\n", true, u"Before", 1, true},
		{"name keeps double slashes", "myPlayerName a//b\r\n", true, u"a//b", 1, true},
		{"blanks around the value", "  myPlayerName \t Rook \t\r\n", true, u"Rook", 1, true},
		{"later line wins", "myPlayerName One\nmyPlayerName Two\n", true, u"Two", 1, true},
		{"key compared whole", "myPlayerNameX Z\r\nmyplayername Y\r\n", true, u"Before", 1, true},
		{"campaign ignored without list", "myCurrentCampaignName Western Front\r\n", true, u"Before", 1, true},
		{"only the mark", "", true, u"Before", 1, true},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		std::filesystem::create_directories(std::filesystem::path(UserFile("Player Profile.txt")).parent_path());
		TestTempFolder::Write(UserFile("Player Profile.txt"), ourBom + test.myContent);
		PLCO_Profile profile(nullptr);
		profile.SetPlayerName(u"Before");
		// Set to true so that the row with the letter x shows a real change to false.
		profile.SetSADetectedFlag(true);
		EXPECT_EQ(profile.Load(), test.myLoadedFlag);
		EXPECT_EQ(ProfileWide(profile.GetPlayerName()), ProfileWide(test.myPlayerName));
		EXPECT_EQ(profile.GetLastSelectedDifficulty(), test.myDifficulty);
		EXPECT_EQ(profile.GetSADetectedFlag(), test.mySADetectedFlag);
		EXPECT_EQ(ProfileWide(profile.GetCurrentCampaignName()), u"");
	}
}

TEST_F(PLCO_Profile_Test, AFileWithoutTheByteOrderMarkAppliesNothing)
{
	std::filesystem::create_directories(std::filesystem::path(UserFile("Player Profile.txt")).parent_path());
	TestTempFolder::Write(UserFile("Player Profile.txt"), "myPlayerName Intruder\r\n");
	PLCO_Profile profile(nullptr);
	profile.SetPlayerName(u"Before");
	EXPECT_FALSE(profile.Load());
	EXPECT_EQ(ProfileWide(profile.GetPlayerName()), u"Before");
	// A missing file gives the same false as a file without the mark.
	std::filesystem::remove(UserFile("Player Profile.txt"));
	EXPECT_FALSE(profile.Load());
}

TEST_F(PLCO_Profile_Test, DebugViewFlagsTakeTheTokensGivenAndKeepTheRest)
{
	std::filesystem::create_directories(std::filesystem::path(UserFile("Player Profile.txt")).parent_path());
	// Blank and tab both separate tokens. The three tokens go to flags 0, 1 and 2: flag 1 was set
	// and is cleared by its 0, while 3 and 56 lie beyond the tokens and keep their 1.
	TestTempFolder::Write(UserFile("Player Profile.txt"), ourBom + "myDebugViewFlags 1 0\t1\r\n");
	PLCO_Profile profile(nullptr);
	u32 flags[PLCO_Profile::DEBUG_VIEW_FLAG_COUNT] = {};
	flags[1] = 1;
	flags[3] = 1;
	flags[56] = 1;
	profile.SetDebugViewFlags(flags);
	ASSERT_TRUE(profile.Load());
	EXPECT_TRUE(profile.GetDebugViewFlagsLoadedFlag());
	const u32* read = profile.GetDebugViewFlags();
	EXPECT_EQ(read[0], 1u);
	EXPECT_EQ(read[1], 0u);
	EXPECT_EQ(read[2], 1u);
	EXPECT_EQ(read[3], 1u);
	EXPECT_EQ(read[56], 1u);
}

TEST_F(PLCO_Profile_Test, AnEmptyCampaignNameWritesNoLineAndLoadingKeepsTheOldOne)
{
	PLCO_Profile written(nullptr);
	ASSERT_TRUE(written.Save());
	EXPECT_EQ(TestTempFolder::Read(UserFile("Player Profile.txt")).find("myCampaignName"), std::string::npos);
	TVNO_SaveGameManager saves;
	PLCO_Profile read(&saves);
	read.SetCampaignName(u"Kept");
	ASSERT_TRUE(read.Load());
	EXPECT_EQ(ProfileWide(read.GetCampaignName()), u"Kept");
	// The save-game manager holds the name too, so SetCampaignName passes it on and loading must
	// not blank it there either.
	EXPECT_EQ(ProfileWide(saves.GetCampaignName()), u"Kept");
}

TEST_F(PLCO_Profile_Test, TheCurrentCampaignFollowsTheStoredNameOnceTheListIsLoaded)
{
	TVNO_SaveGameManager saves;
	PLCO_Profile profile(&saves);
	// The list has to be there before Load, because the stored campaign name is looked up in it;
	// without a list the line is ignored. Loading the list selects the first campaign.
	ASSERT_TRUE(profile.LoadCampaigns("campaigns.ice"));
	ASSERT_NE(profile.GetCurrentCampaign(), nullptr);
	EXPECT_EQ(profile.GetCurrentCampaignIndex(), 0);
	ASSERT_TRUE(profile.SetCurrentCampaign(1));
	EXPECT_EQ(ProfileWide(profile.GetCurrentCampaignName()), u"Eastern Front");
	ASSERT_TRUE(profile.Save());
	EXPECT_NE(TestTempFolder::Read(UserFile("Player Profile.txt")).find("myCurrentCampaignName Eastern Front\r\n"), std::string::npos);

	PLCO_Profile read(&saves);
	ASSERT_TRUE(read.LoadCampaigns("campaigns.ice"));
	ASSERT_TRUE(read.Load());
	EXPECT_EQ(read.GetCurrentCampaignIndex(), 1);
	// A refused index does not keep the old choice: the current campaign is dropped, with index -1
	// and an empty name.
	EXPECT_FALSE(read.SetCurrentCampaign(2));
	EXPECT_EQ(read.GetCurrentCampaignIndex(), -1);
	EXPECT_EQ(ProfileWide(read.GetCurrentCampaignName()), u"");
}
