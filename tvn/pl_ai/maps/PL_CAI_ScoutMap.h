// How recently each part of the map was seen by one bot's units: the map is
// split into n x n cells (row = z cell, column = x cell, flat index row * n
// + column); a cell a unit sees gets the full awareness value, and every
// decay lowers each cell by the decay step. myTotal is kept equal to the sum
// of the cells by every change.
//
// One per commander data (made at its initialisation from
// "myScoutMapResolution" and "myDefaultAwareness"), which decays it and
// reveals it around its own units each step, and saves its cells and totals
// (a loaded bot weighs its missions by them). GetAverage's answers are kept
// until the cells next change (the bots weigh the same enemy positions for
// every platoon and mission of a step); a kept answer is the float the sum
// gave. Main thread only.
#pragma once

#include "QC_HashMap.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class PL_CAI_ScoutMap
{
public:
	// n x n cells reaching this many cells are refused (2 to the power 30).
	static constexpr u64 ourMaxCells = u64(1) << 30;

	// A map of n x n cells over the match's map (its world size), every
	// cell at the full value; null (logged) when n is not positive, the
	// cells would reach ourMaxCells, or the match has no map. anOwner is
	// kept, never dereferenced here.
	[[nodiscard]] static std::unique_ptr<PL_CAI_ScoutMap> Create(s32 aResolution, f32 aFullValue, const void* anOwner);
	// The same over a map of aWidth x aHeight world units; false (logged)
	// for a resolution or size that gives no cells.
	[[nodiscard]] bool Init(s32 aResolution, f32 aFullValue, f32 aWidth, f32 aHeight);

	// Every cell loses the decay step (1 at creation).
	void Decay();
	// The cells around (x, z) within about aRadius (world units) get the
	// full value: the centre cell, then row offsets -(s + 1) to s and
	// column offsets -(t + 1) to t with s = int(R / (2 cell height)), t =
	// int(R / (2 cell width)). Cells outside the map are skipped: a column
	// past a row's end does not reach into the next row.
	void Reveal(f32 anX, f32 aZ, f32 aRadius);
	// The mean of the cells whose centres lie within aRadius of (x, z); 0
	// outside the map or when no cell counts.
	f32 GetAverage(f32 anX, f32 aZ, f32 aRadius) const;
	// Releases the cells; the map is then empty (resolution 0).
	void Free();
	// A saved state back: the cells (n x n of them, else false and nothing
	// changes), the total and the decay marks as they were saved.
	[[nodiscard]] bool Restore(const std::vector<f32>& someCells, f32 aTotal, s32 aLastDecayMark, f32 aTotalAfterDecay);

	s32 GetResolution() const { return myResolution; }
	f32 GetFullValue() const { return myFullValue; }
	f32 GetDecayStep() const { return myDecayStep; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellHeight() const { return myCellHeight; }
	f32 GetTotal() const { return myTotal; }
	s32 GetLastDecayMark() const { return myLastDecayMark; }
	f32 GetTotalAfterDecay() const { return myTotalAfterDecay; }
	// The cell at a flat index; 0 outside the map.
	f32 GetCell(s32 anIndex) const { return anIndex >= 0 && size_t(anIndex) < myCells.size() ? myCells[size_t(anIndex)] : 0.0f; }
	const void* GetOwner() const { return myOwner; }

private:
	// Sets the cell (column, row) to the full value when it lies on the map.
	void PrivRevealCell(s32 aColumn, s32 aRow);
	// The cell of a position; false off the map.
	bool PrivCellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const;
	// A radius in cells, 0 to n (NaN and negative give 0).
	s32 PrivCellSpan(f32 aCells) const;
	// The mean GetAverage answers, worked out anew.
	f32 PrivAverage(f32 anX, f32 aZ, f32 aRadius) const;
	// Forgets the kept answers (the cells are about to change).
	void PrivForgetAverages();

	// A GetAverage question by the bits of its floats.
	struct AverageKey
	{
		u32 myX;
		u32 myZ;
		u32 myRadius;
		bool operator==(const AverageKey&) const = default;
	};
	// At most this many kept answers; the next one starts them afresh.
	static constexpr u32 ourMaxKeptAverages = 4096;

	s32 myResolution = 0;
	f32 myFullValue = 0.0f;
	f32 myDecayStep = 1.0f;
	f32 myCellWidth = 0.0f;
	f32 myCellHeight = 0.0f;
	f32 myTotal = 0.0f;
	s32 myLastDecayMark = 0;
	f32 myTotalAfterDecay = 0.0f;
	std::vector<f32> myCells;
	const void* myOwner = nullptr;
	mutable QC_HashMap<AverageKey, f32> myAverages;
};
