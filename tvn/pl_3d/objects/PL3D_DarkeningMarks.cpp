/*
 * Two entry points work on one shared set of marks: a time-based fade-out and a ranking that
 * decides which marks give way. The ranking counts active marks into a coarse grid, turns
 * crowding, age and size into a score, and sorts ascending so that the worst candidates stand
 * last. The later steps walk the list from its end and so depend on that sort. The active count is
 * rebuilt by each ranking and only lowered in between.
 */
#include "PL3D_DarkeningMarks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// The crowding-grid cells a mark covers: first column and row, counts.
	struct locCover
	{
		s32 myColumn;
		s32 myRow;
		s32 myColumns;
		s32 myRows;
	};

	// The grid has one cell for two rectangle units. With origin 4, x 13 and width 6, the first
	// column is (13 - 4) >> 1 = 4 and three columns (4 to 6) are covered. The result may lie
	// outside the grid, so callers test each cell with locInside.
	locCover locCoverOf(const GroundDarkeningMark& aMark, const s32 anOrigin[2])
	{
		locCover cover;
		cover.myColumn = (aMark.myRect[0] - anOrigin[0]) >> 1;
		cover.myRow = (aMark.myRect[1] - anOrigin[1]) >> 1;
		cover.myColumns = aMark.myRect[2] / 2;
		cover.myRows = aMark.myRect[3] / 2;
		return cover;
	}

	bool locInside(s32 aColumn, s32 aRow)
	{
		return aColumn >= 0 && aColumn < GroundDarkeningMarkSet::GRID_SIZE && aRow >= 0 &&
			aRow < GroundDarkeningMarkSet::GRID_SIZE;
	}
}

f32 GroundDarkeningMark::SizeForRadius(f32 aRadius)
{
	const f32 size = std::floor(aRadius / 3.0f) * 3.0f;
	return size < 3.0f ? 3.0f : size;
}

GroundDarkeningMarkSet::~GroundDarkeningMarkSet()
{
	for (GroundDarkeningMark* mark : myMarks)
		delete mark;
}

void GroundDarkeningMarkSet::FadeDarkeningMarks(f32 aNow)
{
	for (GroundDarkeningMark* mark : myMarks)
	{
		if (!mark->myActiveFlag || mark->myFadeStartTime < 0.0f)
			continue;
		// Half a second after the start x is 0.25 and the fade 0.75.
		const f32 x = (aNow - mark->myFadeStartTime) * 0.5f;
		if (x >= 1.0f)
		{
			mark->myActiveFlag = 0;
			mark->myFade = 0.0f;
			--myActiveCount;
		}
		else
			mark->myFade = 1.0f - x;
	}
}

void GroundDarkeningMarkSet::RankDarkeningMarks(f32 aNow)
{
	PrivCount();
	PrivScore(aNow);
	// Sorting moves the pointers, so an index into myMarks does not survive a ranking.
	std::stable_sort(myMarks.begin(), myMarks.end(),
		[](const GroundDarkeningMark* a, const GroundDarkeningMark* b) { return a->myScore < b->myScore; });
	if (myActiveCount >= FADE_LIMIT)
		PrivStartOneFade(aNow);
	if (myActiveCount >= SURPLUS_LIMIT)
		PrivSwitchOffSurplus();
	mySmallMarkFlag = 0;
	for (const GroundDarkeningMark* mark : myMarks)
	{
		if (mark->myActiveFlag && mark->mySize < ourTooSmallForLod1Radius)
			mySmallMarkFlag = 1;
	}
}

void GroundDarkeningMarkSet::PrivCount()
{
	std::memset(myGrid, 0, sizeof(myGrid));
	myActiveCount = 0;
	for (const GroundDarkeningMark* mark : myMarks)
	{
		if (!mark->myActiveFlag)
			continue;
		++myActiveCount;
		const locCover cover = locCoverOf(*mark, myOrigin);
		for (s32 row = cover.myRow; row < cover.myRow + cover.myRows; ++row)
		{
			for (s32 column = cover.myColumn; column < cover.myColumn + cover.myColumns; ++column)
			{
				if (!locInside(column, row))
					continue;
				u8& counter = myGrid[row * GRID_SIZE + column];
				// Saturates, because a wrapped counter would make the most crowded cell look
				// empty.
				if (counter < 255)
					++counter;
			}
		}
	}
}

void GroundDarkeningMarkSet::PrivScore(f32 aNow)
{
	for (GroundDarkeningMark* mark : myMarks)
	{
		const locCover cover = locCoverOf(*mark, myOrigin);
		s32 sum = 0;
		for (s32 row = cover.myRow; row < cover.myRow + cover.myRows; ++row)
		{
			for (s32 column = cover.myColumn; column < cover.myColumn + cover.myColumns; ++column)
			{
				if (locInside(column, row))
					sum += myGrid[row * GRID_SIZE + column];
			}
		}
		// A mark narrower or lower than 2 units covers no cell.
		const s32 cells = cover.myRows * cover.myColumns;
		// An active mark counts itself, so one alone inside the grid has density 2. Cells outside
		// add nothing to the sum but still divide it.
		mark->myDensity = cells > 0 ? f32(sum) / f32(cells) * 2.0f : 0.0f;
		f32 score = mark->myBigFlag ? 0.0f : mark->myDensity;
		score = score + std::min((aNow - mark->myBirthTime) * 0.25f, 10.0f) - mark->mySize;
		if (mark->myBigFlag)
			score -= 10.0f;
		// Pushes inactive marks behind the active ones.
		if (!mark->myActiveFlag)
			score += 1000.0f;
		mark->myScore = score * (2.0f - mark->myFade);
	}
}

void GroundDarkeningMarkSet::PrivStartOneFade(f32 aNow)
{
	for (s32 i = myMarks.Count() - 1; i >= 0; --i)
	{
		GroundDarkeningMark* mark = myMarks[i];
		// Marks already fading are passed over, so the next ranking picks another one.
		if (mark->myActiveFlag && mark->myFadeStartTime < 0.0f)
		{
			mark->myFadeStartTime = aNow;
			return;
		}
	}
}

void GroundDarkeningMarkSet::PrivSwitchOffSurplus()
{
	for (s32 i = myMarks.Count() - 1; i >= 0; --i)
	{
		GroundDarkeningMark* mark = myMarks[i];
		if (mark->myActiveFlag)
		{
			mark->myActiveFlag = 0;
			--myActiveCount;
		}
		if (myActiveCount <= KEEP_ACTIVE)
			return;
	}
}
