// Where the enemy has lately been seen or is expected, for one computer
// player: a square grid over the map of activity values that fade with
// every refresh, and a distance layer that tells for every cell how many
// cells (city-block) away the nearest active cell is (65535 for none, and
// always on the outer rows and columns of inactive cells).
//
// The commander data owns one (made by its Init with the influence
// resolution and "myOpponentActivityMapDecayRate") and refreshes it on its
// influence steps: enemy landing zones and victory locations as discs,
// armed mobile enemies and assumed enemies as crosses, then
// DecayAndRebuild. Cells are row-major, the row from z and the column from
// x, each map size / n world units wide.
//
// A stamp touches only cells of the grid: rows and columns outside it are
// skipped (a cross at the end of a row does not wrap into the next row).
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <vector>

class PL_CAI_CommanderAI_Data;

class PL_CAI_OpponentActivityMap
{
public:
	// aSide cells per side (1 to 1024) over a map of aSizeX x aSizeZ world
	// units; null (logged) for a side out of range.
	static std::unique_ptr<PL_CAI_OpponentActivityMap> Create(s32 aSide, f32 aDecay, f32 aSizeX, f32 aSizeZ, PL_CAI_CommanderAI_Data* anOwner);

	// Adds 1.0 to the cell of (x, z) and to its four neighbours.
	void StampCross(f32 anX, f32 aZ);
	// Adds 0.85 to every cell whose centre lies within aRadius of (x, z)
	// (the cells of the disc's bounding square, one more row and column on
	// the low side).
	void StampDisc(f32 anX, f32 aZ, f32 aRadius);
	// Every active cell loses the decay (0 at least); then the distance
	// layer is rebuilt.
	void DecayAndRebuild();
	// Saved layers back (side x side cells each, else false and nothing
	// changes).
	[[nodiscard]] bool Restore(const std::vector<f32>& someActivity, const std::vector<u16>& someDistance);

	s32 GetSide() const { return mySide; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellHeight() const { return myCellHeight; }
	f32 GetDecay() const { return myDecay; }
	const std::vector<f32>& GetActivity() const { return myActivity; }
	const std::vector<u16>& GetDistance() const { return myDistance; }
	// The activity or distance of the cell of (x, z); 0 and 65535 off the
	// map.
	f32 GetActivityAt(f32 anX, f32 aZ) const;
	u16 GetDistanceAt(f32 anX, f32 aZ) const;

private:
	PL_CAI_OpponentActivityMap() = default;
	void PrivAdd(s32 aRow, s32 aColumn, f32 aValue);

	f32 myCellWidth = 0.0f;
	f32 myCellHeight = 0.0f;
	s32 mySide = 0;
	std::vector<f32> myActivity;
	f32 myDecay = 0.0f;
	std::vector<u16> myDistance;
	PL_CAI_CommanderAI_Data* myOwner = nullptr;
};
