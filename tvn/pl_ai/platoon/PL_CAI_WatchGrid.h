// A platoon's cover grid around a zone it holds: 41 x 41 cells of the
// terrain data's free-sight table (257 cells a side over the map) centred on
// the zone, each scored by how well it covers the platoon against the enemy
// groups near the zone while it keeps a clear view towards the positions to
// watch. Every platoon owns one (made by its Init); the single-player hold
// state sets it up, the position search reads it through the commander's
// position map, to which the updating platoon lends it.
//
// Sectors: 16 directions around the centre; the sector of a point p seen
// from c comes from t = atan2(c.z - p.z, c.x - p.x) in [0, 2 pi): sector 0
// below pi/16, sector 1 below pi/4, sector k in [k pi/8, (k + 1) pi/8) for
// k = 2 to 15 (2 pi or more: sector 0). Sector m is direction m of the
// free-sight table.
//
// Sector states: 0 towards a watched position, 1 next to such a sector,
// 2 open, 3 towards an enemy group.
//
// A cell's score (a byte): 1 as soon as a direction towards a watched
// position is blocked at once; else the sum, over the directions, of the
// sector's weight (15 towards an enemy, else 1) where the cell is covered
// (within 2 steps towards an enemy, at once in an open direction); a sum of
// 0 scores 1. Cells outside the window keep their last scores. Main thread
// only.
#pragma once

#include "QC_Types.h"

#include <vector>

class PL_CAI_CommanderAI_Data;
class PL_CAI_Platoon;
class PL_CAI_TerrainData;

class PL_CAI_WatchGrid
{
public:
	enum : s32
	{
		GRID_SIZE = 41,
		HALF_GRID = 20,
		NUM_SECTORS = 16,
	};
	enum : s32
	{
		SECTOR_WATCHED = 0,
		SECTOR_NEXT_TO_WATCHED = 1,
		SECTOR_OPEN = 2,
		SECTOR_THREAT = 3,
	};
	// Enemy groups farther than this from the centre are not looked at.
	static constexpr f32 ourThreatDistance = 300.0f;

	struct Point
	{
		f32 myX = 0.0f;
		f32 myZ = 0.0f;
	};

	// The terrain data (borrowed; null: the match has none and the grid
	// stays unset) gives the free-sight table and the map's extent.
	PL_CAI_WatchGrid(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, const PL_CAI_TerrainData* aTerrainData);

	// Scores the grid around aCentre against the commander data's enemy
	// groups (their strength-weighted centres, in list order).
	void Setup(f32 aRadius, const std::vector<Point>& someWatchedPositions, const Point& aCentre);
	// The same against the given enemy-group centres, in order.
	void Setup(f32 aRadius, const std::vector<Point>& someWatchedPositions, const Point& aCentre, const std::vector<Point>& someEnemyGroups);

	// The sector of aPoint seen from aCentre.
	static s32 GetSector(const Point& aCentre, const Point& aPoint);

	bool IsValid() const { return myValidFlag; }
	u8 GetScore(s32 aGridColumn, s32 aGridRow) const { return myGrid[aGridRow * GRID_SIZE + aGridColumn]; }
	s32 GetResolution() const { return myResolution; }
	s32 GetSectorState(s32 aSector) const { return mySectorStates[aSector]; }

	bool myValidFlag = false;
	// First column, first row, last column, last row of the scored window,
	// in cells of the free-sight table.
	s32 myWindow[4] = {};
	s32 myResolution = 0;
	PL_CAI_Platoon* myPlatoon;
	s32 mySectorStates[NUM_SECTORS] = {};
	PL_CAI_CommanderAI_Data* myCommanderData;
	// Row-major, GRID_SIZE x GRID_SIZE.
	u8 myGrid[GRID_SIZE * GRID_SIZE] = {};
	s32 myGridSize = GRID_SIZE;
	// The weight of a threat sector, an open sector, any other.
	u8 myStateWeights[3] = { 15, 1, 1 };
	// Per sector the free-sight cell (column, row) of the nearest enemy
	// group, -1 -1 for none.
	s32 myThreatCells[NUM_SECTORS][2] = {};
	f32 myCentreX = 0.0f;
	f32 myCentreZ = 0.0f;
	f32 myRadius = 0.0f;
	u8 mySectorWeights[NUM_SECTORS] = {};

private:
	void PrivFill();
	void PrivCellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const;

	const PL_CAI_TerrainData* myTerrainData;
	f32 myMapWidth = 0.0f;
	f32 myMapHeight = 0.0f;
};
