// The cover file reader, on files written by tools/fixtures/make_cover_files.py,
// and the game's choice of the cover file.
#include "PLG_CoverGrid.h"
#include "PLG_GameTestSupport.h"
#include "PLG_PlacedUnits.h"
#include "PLG_Mover.h"
#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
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
	// Its own file holds 44 points.
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_EQ(myGame->GetCoverGrid().CountPoints(), 44);
	// In place of the copy's own file, which other tests share (PLCO_DemoSources.h).
	std::filesystem::remove("maps/harbor/coverfile.nnn");
	std::filesystem::copy_file(Fixture("cover_good.nnn"), "maps/harbor/coverfile.nnn");
	ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
	EXPECT_EQ(myGame->GetCoverGrid().CountPoints(), 4);
	std::filesystem::remove("maps/harbor/coverfile.nnn");
	ASSERT_NE(MakeGame(false), nullptr);
	EXPECT_EQ(myGame->GetCoverGrid().CountPoints(), 0);
}

namespace
{
	class PLG_CoverSearchTest : public PLG_GameTest
	{
	protected:
		void SetUp() override
		{
			PLG_GameTest::SetUp();
			LoadUnitTypes();
			ASSERT_NE(MakeGame(false), nullptr) << myLog.Joined();
			myGrid = std::make_unique<PLG_CoverGrid>(&myGame->GetUnits());
			ASSERT_TRUE(myGrid->Load(Fixture("cover_cluster.nnn").c_str(), QF_File::MODE_READ));
		}
		void TearDown() override
		{
			myGrid.reset();
			PLG_GameTest::TearDown();
		}

		PLG_Unit& Spawn(const char* aType, f32 aX, f32 aZ)
		{
			PLG_Unit* unit = PLG_SpawnPlaced(*myGame, *myTypes, aType, 0, aX, aZ);
			EXPECT_NE(unit, nullptr) << myLog.Joined();
			return *unit;
		}
		// Where aUnit is sent asking for cover around aTarget.
		QC_Vector3f Ask(PLG_Unit& aUnit, const QC_Vector3f& aTarget, f32 aRadius)
		{
			QC_Vector3f position = *aUnit.GetPosition();
			EXPECT_TRUE(myGrid->FindCover(aUnit, position, aTarget, aRadius));
			return position;
		}

		std::unique_ptr<PLG_CoverGrid> myGrid;
	};
}

TEST_F(PLG_CoverSearchTest, UnitsAskingAtOnePlaceGetDifferentPointsNearestFirstAndAUnitAskingAgainMayGetItsOwnBack)
{
	const QC_Vector3f target(500.0f, 0.0f, 500.0f);
	PLG_Unit& first = Spawn("duneRifles", 100.0f, 100.0f);
	PLG_Unit& second = Spawn("duneRifles", 130.0f, 100.0f);
	PLG_Unit& third = Spawn("duneRifles", 160.0f, 100.0f);
	// (503, 500) and (497, 500) tie: the first in file order goes first.
	EXPECT_EQ(Ask(first, target, 20.0f), QC_Vector3f(503.0f, 0.0f, 500.0f));
	EXPECT_EQ(Ask(second, target, 20.0f), QC_Vector3f(497.0f, 0.0f, 500.0f));
	EXPECT_EQ(Ask(third, target, 20.0f), QC_Vector3f(500.0f, 0.0f, 505.0f));
	EXPECT_NE(first.myCoverPoint, second.myCoverPoint);
	EXPECT_EQ(Ask(first, target, 20.0f), QC_Vector3f(503.0f, 0.0f, 500.0f));
	// Every point within 20 is held by now but one; the next unit takes it
	// and a fifth finds nothing, keeps its place and holds no point.
	PLG_Unit& fourth = Spawn("duneRifles", 190.0f, 100.0f);
	PLG_Unit& fifth = Spawn("duneRifles", 220.0f, 100.0f);
	EXPECT_EQ(Ask(fourth, target, 20.0f), QC_Vector3f(500.0f, 0.0f, 494.0f));
	EXPECT_EQ(Ask(fifth, target, 10.0f), *fifth.GetPosition());
	EXPECT_EQ(fifth.myCoverPoint, nullptr);
	s32 taken = 0;
	for (s32 i = 0; i < PLG_CoverGrid::NUM_CELLS_PER_SIDE; ++i)
	{
		for (s32 j = 0; j < PLG_CoverGrid::NUM_CELLS_PER_SIDE; ++j)
		{
			for (const PLG_CoverPoint& point : *myGrid->GetCell(i, j))
				taken += point.myTakenFlag;
		}
	}
	EXPECT_EQ(taken, 4);
}

TEST_F(PLG_CoverSearchTest, TheRadiusIsStrictTheTargetsHeightCountsAndAStandingUnitOccupiesItsPoint)
{
	PLG_Unit& asker = Spawn("duneRifles", 100.0f, 100.0f);
	struct Case
	{
		const char* myName;
		QC_Vector3f myTarget;
		f32 myRadius;
		bool myFoundFlag;
	};
	const Case cases[] = {
		{ "at exactly the radius", QC_Vector3f(500.0f, 0.0f, 500.0f), 3.0f, false },
		{ "within the radius", QC_Vector3f(500.0f, 0.0f, 500.0f), 3.01f, true },
		{ "raised by 4: 5 away", QC_Vector3f(503.0f, 4.0f, 503.0f), 5.0f, false },
		{ "raised by 4, radius 5.1", QC_Vector3f(503.0f, 4.0f, 503.0f), 5.1f, true },
	};
	for (const Case& c : cases)
	{
		const QC_Vector3f found = Ask(asker, c.myTarget, c.myRadius);
		EXPECT_EQ(asker.myCoverPoint != nullptr, c.myFoundFlag) << c.myName;
		EXPECT_EQ(found == *asker.GetPosition(), !c.myFoundFlag) << c.myName;
	}
	(void)Ask(asker, QC_Vector3f(100.0f, 0.0f, 100.0f), 1.0f);
	EXPECT_EQ(asker.myCoverPoint, nullptr);

	// A standing rifleman on (503, 500) keeps the point; a beacon, which
	// has no mover, does not.
	PLG_Unit& beacon = Spawn("lighthouseBeacon", 497.5f, 500.0f);
	EXPECT_EQ(PLG_Mover::Of(beacon), nullptr);
	PLG_Unit& rifleman = Spawn("duneRifles", 503.5f, 500.0f);
	ASSERT_NE(PLG_Mover::Of(rifleman), nullptr);
	ASSERT_FALSE(PLG_Mover::Of(rifleman)->IsMoving());
	EXPECT_EQ(Ask(asker, QC_Vector3f(500.0f, 0.0f, 500.0f), 20.0f), QC_Vector3f(497.0f, 0.0f, 500.0f));
	// A huge radius from a script reaches every cell.
	EXPECT_EQ(Ask(asker, QC_Vector3f(900.0f, 0.0f, 900.0f), 1e30f), QC_Vector3f(900.0f, 0.0f, 900.0f));
}
