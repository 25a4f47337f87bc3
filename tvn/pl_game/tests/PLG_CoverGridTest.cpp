// The cover file reader, on files written by tools/fixtures/make_cover_files.py,
// and the game's choice of the cover file.
#include "PLG_CoverGrid.h"
#include "PLG_GameTestSupport.h"
#include "QF_File.h"

#include <filesystem>
#include <string>

namespace
{
	std::string Fixture(const char* aName)
	{
		return std::string(TVN_COVER_FIXTURES) + "/" + aName;
	}
}

TEST(PLG_CoverGrid, CoverFilesLoadIntoTheirCellsAndDamagedOnesKeepWhatWasRead)
{
	struct Case
	{
		const char* myFile;
		u32 myMode;
		bool myResult;
		s32 myPoints;
	};
	const Case cases[] = {
		{ "cover_good.nnn", QF_File::MODE_READ, true, 4 },
		{ "cover_short.nnn", QF_File::MODE_READ, false, 2 },
		// Points outside the map's square, and one that is no number, are skipped.
		{ "cover_outside.nnn", QF_File::MODE_READ, true, 1 },
		{ "cover_negative.nnn", QF_File::MODE_READ, false, 0 },
		{ "cover_swapped.nnn", QF_File::MODE_READ | QF_File::MODE_SWAPPED, true, 2 },
		{ "no_such_file.nnn", QF_File::MODE_READ, false, 0 },
	};
	const LogCapture log;
	for (const Case& c : cases)
	{
		PLG_CoverGrid grid(nullptr);
		EXPECT_EQ(grid.Load(Fixture(c.myFile).c_str(), c.myMode), c.myResult) << c.myFile;
		EXPECT_EQ(grid.CountPoints(), c.myPoints) << c.myFile;
	}
	EXPECT_EQ(log.CountContaining("lies outside the map"), 3);

	PLG_CoverGrid grid(nullptr);
	ASSERT_TRUE(grid.Load(Fixture("cover_good.nnn").c_str(), QF_File::MODE_READ));
	// 24 world units a cell: (30, 5) lies in row 1, (1535.5, 0) in the last row.
	ASSERT_EQ(grid.GetCell(1, 0)->Count(), 1);
	EXPECT_EQ((*grid.GetCell(1, 0))[0].myX, 30.0f);
	EXPECT_EQ((*grid.GetCell(1, 0))[0].myTakenFlag, 0);
	EXPECT_EQ(grid.GetCell(63, 0)->Count(), 1);
	EXPECT_EQ(grid.GetCell(4, 41)->Count(), 1);
	EXPECT_EQ(grid.GetCell(64, 0), nullptr);
	EXPECT_EQ(grid.GetCell(0, -1), nullptr);
}

TEST_F(PLG_GameTest, TheGameReadsTheCoverFileFromTheMapFolderWhenThePathFileNamesNone)
{
	// The harbor names no path file: its cover file lies beside the mission.
	std::filesystem::copy_file(Fixture("cover_good.nnn"), "maps/harbor/coverfile.nnn");
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_EQ(myGame->GetCoverGrid().CountPoints(), 4);
	std::filesystem::remove("maps/harbor/coverfile.nnn");
	ASSERT_NE(MakeGame(false), nullptr);
	EXPECT_EQ(myGame->GetCoverGrid().CountPoints(), 0);
}
