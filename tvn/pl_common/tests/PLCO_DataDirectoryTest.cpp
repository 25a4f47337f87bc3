#include "PLCO_UserFolderFixture.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "ZadivToIce.h"


namespace
{
	class PLCO_DataDirectoryTest : public PLCO_UserFolderTest
	{
	protected:
		// Makes the working folder a copy of one data directory fixture.
		void UseCase(const char* aCase)
		{
			// The working folder itself stays: it is the current one.
			for (const fs::directory_entry& entry : fs::directory_iterator(Work()))
				fs::remove_all(entry.path());
			CopyFolder(FixturePath(std::string("datadir/") + aCase), Work());
		}
	};

	std::string Marker(const Ice* aNode)
	{
		const char* value = Ice::GetMemberValue(aNode, "myMarker", Ice::FAIL_SILENT);
		return value ? value : "<none>";
	}
}

TEST_F(PLCO_DataDirectoryTest, TheDemoDirectoryLoadsWithItsSideFiles)
{
	UseCase("good");
	LogCapture log;
	PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ASSERT_NE(directory, nullptr) << log.Joined();
	EXPECT_EQ(PLCO_DataDirectory::GetInstance(), directory);

	ASSERT_NE(directory->GetRootFile(), nullptr);
	EXPECT_STREQ(Ice::GetMemberValue(directory->GetDataRoot(), "myTutorialMap", Ice::FAIL_LOG), "maps/tutorial/tutorial.ice");
	EXPECT_EQ(Marker(directory->GetFeedbackData()), "FeedbackData");
	EXPECT_EQ(Marker(directory->GetGenericUnitFeedback()), "GenericUnitFeedback");
	EXPECT_EQ(Marker(directory->GetSpawnerDefinitions()), "SpawnerDefinitions");
	EXPECT_EQ(Marker(directory->GetTeams()), "myTeams");
	EXPECT_EQ(Marker(directory->GetGlobalScriptEvents()), "myGlobalScriptEvents");
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "myTickets", directory->GetGameMode("Domination")), 400);
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "myTickets", directory->GetGameMode("Assault")), 250);
	EXPECT_EQ(directory->GetGameMode("NoSuchMode"), nullptr);

	// A second load refuses and changes nothing.
	const Ice* root = directory->GetRootFile();
	const Ice* teams = directory->GetTeams();
	EXPECT_FALSE(directory->Load());
	EXPECT_EQ(directory->GetRootFile(), root);
	EXPECT_EQ(directory->GetTeams(), teams);
}

TEST_F(PLCO_DataDirectoryTest, OnlyTheGeneralFeedbackFileMayBeMissing)
{
	struct Case
	{
		const char* myCase;
		bool myLoadsFlag;
		bool myFeedbackFlag;
	};
	const Case cases[] = {
		{"good", true, true},
		{"nofeedbackmember", true, false},
		{"nofeedbackfile", true, false},
		{"nogamemodefile", false, false},
		// A file name that leaves the data folder is refused, even though the
		// file is there.
		{"escapingname", false, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myCase);
		UseCase(test.myCase);
		CopyFile(FixturePath("datadir/spawners.ice"), myRoot + "/spawners.ice");
		LogCapture log;
		PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		EXPECT_EQ(directory != nullptr, test.myLoadsFlag) << log.Joined();
		if (directory)
		{
			EXPECT_EQ(directory->GetFeedbackData() != nullptr, test.myFeedbackFlag);
			EXPECT_NE(directory->GetGameModes(), nullptr);
		}
		PLCO_DataDirectory::Destroy();
	}
}

TEST_F(PLCO_DataDirectoryTest, AFailedLoadLeavesNoInstanceAndALaterCallTriesAgain)
{
	LogCapture log;
	EXPECT_EQ(PLCO_DataDirectory::GetInstance(), nullptr);
	UseCase("good");
	EXPECT_NE(PLCO_DataDirectory::GetInstance(), nullptr);
}

TEST_F(PLCO_DataDirectoryTest, TheDemoDataDirectoryCompilesFromItsSourcesAndLoads)
{
	// Only the sources: every compiled file is made by the loads below.
	fs::path data = fs::path(TVN_SOURCE_DIR) / "data";
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
	{
		if (entry.is_regular_file() && entry.path().extension() == ".zadiv")
			CopyFile(entry.path().string(), Work() + "/" + fs::relative(entry.path(), data).string());
	}
	ZadivToIce::Install();
	PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	ZadivToIce::Uninstall();
	ASSERT_NE(directory, nullptr);

	EXPECT_STREQ(Ice::GetMemberValue(directory->GetDataRoot(), "myTutorialMap", Ice::FAIL_LOG), "maps\\harbor\\harbor_tutorial.ice");
	EXPECT_NE(Ice::GetMember(directory->GetFeedbackData(), "myUnitLost.mySound", Ice::FAIL_LOG), nullptr);
	EXPECT_NE(Ice::GetMember(directory->GetGenericUnitFeedback(), "myNormalFeedback.infantry.mySelectFeedback.myMediumList", Ice::FAIL_LOG), nullptr);
	EXPECT_EQ(Ice::GetNumMembers(directory->GetSpawnerDefinitions(), true), 2u);
	// The neutral side and the two teams, by team index.
	EXPECT_EQ(Ice::GetNumMembers(directory->GetTeams(), true), 3u);
	// The match's script functions and the objectives' game events.
	EXPECT_STREQ(Ice::GetMemberValue(directory->GetGlobalScriptEvents(), "onMatchStart.myFunction", Ice::FAIL_LOG), "OnMatchStart");
	EXPECT_NE(Ice::GetMember(directory->GetGlobalScriptEvents(), "myObjectivePrimaryCompleted", Ice::FAIL_LOG), nullptr);
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "myTickets", directory->GetGameMode("Assault")), 250);
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "myTickets", directory->GetGameMode("Domination")), 400);
	EXPECT_TRUE(fs::exists(Work() + "/playstate/gamemodes.ice"));
}
