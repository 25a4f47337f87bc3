// The destruction grid: cells of the square, destruction and levels, and
// observers that stay in the cell they were added to.

#include "TVNO_DestructionGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Records each level it is told of, in order. GetPosition hands out the address of myPosition,
	// so a test can move an observer between adding and removing it.
	struct Observer : TVNO_IDestructionGridObservable
	{
		explicit Observer(f32 aX, f32 aZ) : myPosition{ aX, 0.0f, aZ } {}
		void OnDestructionLevelChanged(f32 aLevel) override { myLevels.push_back(aLevel); }
		const QC_Vector3f* GetPosition() override { return &myPosition; }

		QC_Vector3f myPosition;
		std::vector<f32> myLevels;
	};

	// The caller owns the grid. The square is 2076 units a side, which its 16 cells divide into
	// four columns and four rows of 519 units.
	TVNO_DestructionGrid* MakeMatchGrid()
	{
		return new TVNO_DestructionGrid(-270.0f, -270.0f, 1806.0f, 1806.0f);
	}
}

TEST(TVNO_DestructionGrid, PointsFallIntoTheirCellsAndTheUpperCornerIsOutside)
{
	std::unique_ptr<TVNO_DestructionGrid> grid(MakeMatchGrid());
	struct Case
	{
		f32 myX;
		f32 myZ;
		bool myInsideFlag;
		s32 myColumn;
		s32 myRow;
	};
	// With cells of 519 units, x 248 lies 518 from the lower corner and stays in column 0, while z
	// 250 lies 520 from it and falls into row 1. The lower corner belongs to the square and the
	// upper one does not. The huge values do not fit an s32, so the range has to be checked before
	// a coordinate becomes a cell index.
	const Case cases[] = {
		{ -270.0f, -270.0f, true, 0, 0 },
		{ 1806.0f, 1806.0f, false, 0, 0 },
		{ 1805.0f, -270.0f, true, 3, 0 },
		{ 248.0f, 250.0f, true, 0, 1 },
		{ -800.0f, 0.0f, false, 0, 0 },
		{ 1.0e30f, 0.0f, false, 0, 0 },
		{ 0.0f, -1.0e30f, false, 0, 0 },
	};
	for (const Case& c : cases)
	{
		s32 column = -1;
		s32 row = -1;
		EXPECT_EQ(grid->GetCell(c.myX, c.myZ, column, row), c.myInsideFlag) << c.myX << ", " << c.myZ;
		if (c.myInsideFlag)
		{
			EXPECT_EQ(column, c.myColumn) << c.myX;
			EXPECT_EQ(row, c.myRow) << c.myZ;
		}
	}
}

TEST(TVNO_DestructionGrid, AFullCellIgnoresExplosionsButTakesSetValues)
{
	std::unique_ptr<TVNO_DestructionGrid> grid(MakeMatchGrid());
	// The default divisor 10 and maximum 1000: 10 000 units fill a cell.
	grid->AddDestruction(0.0f, 0.0f, 9990.0f);
	// Levels are read after an Update. 9990 / 10 gives 999 of 1000, just short of full, and the
	// next 10 units add the missing 1.
	grid->Update();
	EXPECT_LT(grid->GetCellLevel(0), 1.0f);
	grid->AddDestruction(0.0f, 0.0f, 10.0f);
	grid->Update();
	EXPECT_FLOAT_EQ(grid->GetCellLevel(0), 1.0f);
	grid->AddDestruction(0.0f, 0.0f, 500.0f);
	EXPECT_FLOAT_EQ(grid->GetCellDestruction(0), 1000.0f);
	// A set value is stored as it is, without the divisor: 250 of 1000 is level 0.25. The other
	// fifteen cells are at 0, so the average is 0.25 / 16.
	grid->SetCellDestruction(0, 250.0f);
	grid->Update();
	EXPECT_FLOAT_EQ(grid->GetCellLevel(0), 0.25f);
	EXPECT_FLOAT_EQ(grid->GetAverageLevel(), 0.25f / 16.0f);
	// Outside the square and outside the cell indexes nothing changes.
	grid->AddDestruction(5000.0f, 0.0f, 500.0f);
	grid->SetCellDestruction(16, 9.0f);
	grid->SetCellDestruction(-1, 9.0f);
	for (s32 i = 0; i < TVNO_DestructionGrid::NUM_CELLS; ++i)
		EXPECT_FLOAT_EQ(grid->GetCellDestruction(i), i == 0 ? 250.0f : 0.0f) << i;
}

TEST(TVNO_DestructionGrid, ObserversLearnTheLevelAtOnceAndLeaveTheCellTheyWereAddedTo)
{
	std::unique_ptr<TVNO_DestructionGrid> grid(MakeMatchGrid());
	// The level must be in place before the observers join, since AddObserver itself reports it:
	// 500 of 1000 is 0.5.
	grid->SetCellDestruction(0, 500.0f);
	grid->Update();
	Observer moving(-200.0f, -200.0f);
	Observer staying(-100.0f, -100.0f);
	Observer outside(5000.0f, 0.0f);
	grid->AddObserver(&moving);
	grid->AddObserver(&staying);
	grid->AddObserver(&outside);
	EXPECT_EQ(moving.myLevels, std::vector<f32>{ 0.5f });
	EXPECT_TRUE(outside.myLevels.empty());

	// The observer moves to another cell before it is removed: it must
	// leave cell 0, where it was added.
	moving.myPosition = QC_Vector3f{ 1000.0f, 0.0f, 1000.0f };
	grid->RemoveObserver(&moving);
	grid->SetCellDestruction(0, 1000.0f);
	// The change in cell 15 must reach neither observer; staying gets just one more level, that of
	// cell 0.
	grid->SetCellDestruction(15, 1000.0f);
	grid->Update();
	EXPECT_EQ(moving.myLevels, std::vector<f32>{ 0.5f });
	EXPECT_EQ(staying.myLevels, (std::vector<f32>{ 0.5f, 1.0f }));
	// The observers are locals declared after the grid and so die before it; they are removed
	// first so that it keeps no pointer to them. Removing the one that was outside the square must
	// work too.
	grid->RemoveObserver(&staying);
	grid->RemoveObserver(&outside);
}
