/*
 * Labels 16 directions around a centre and scores the nearby cells by the cover they give. Setup
 * labels the sectors from the watched positions first and the enemy groups second, because a group
 * may claim only sectors that are still open. PrivFill comes last, since it reads the centre,
 * labels and weights that Setup has just stored.
 */
#include "PL_CAI_WatchGrid.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_TerrainData.h"

#include <cmath>

namespace
{
	constexpr f32 locPi = 3.14159265358979323846f;
	constexpr f32 locTwoPi = 2.0f * locPi;
}

PL_CAI_WatchGrid::PL_CAI_WatchGrid(PL_CAI_Platoon* aPlatoon, PL_CAI_CommanderAI_Data* aCommanderData, const PL_CAI_TerrainData* aTerrainData)
	: myPlatoon(aPlatoon)
	, myCommanderData(aCommanderData)
	, myTerrainData(aTerrainData)
{
	if (aTerrainData)
	{
		myResolution = PL_CAI_TerrainData::ourDirectionSide;
		myMapWidth = aTerrainData->GetCellWidth() * f32(PL_CAI_TerrainData::ourGridSide);
		myMapHeight = aTerrainData->GetCellHeight() * f32(PL_CAI_TerrainData::ourGridSide);
	}
	for (s32 s = 0; s < NUM_SECTORS; ++s)
	{
		// The initialiser's zeros would name the real cell 0, 0, so no threat is written as -1.
		myThreatCells[s][0] = -1;
		myThreatCells[s][1] = -1;
	}
}

s32 PL_CAI_WatchGrid::GetSector(const Point& aCentre, const Point& aPoint)
{
	// The difference runs from the point to the centre: a point straight towards +x gives pi and
	// sector 8, one towards -x gives 0 and sector 0.
	f32 angle = std::atan2(aCentre.myZ - aPoint.myZ, aCentre.myX - aPoint.myX);
	if (angle < 0.0f)
		angle += locTwoPi;
	// Adding 2 pi to a tiny negative angle can round to 2 pi itself; the negated test catches
	// that, and NaN, before the integer cast.
	if (!(angle < locTwoPi) || angle < locPi / 16.0f)
		return 0;
	if (angle < locPi / 4.0f)
		return 1;
	const s32 sector = s32(angle / (locPi / 8.0f));
	return sector < 2 ? 2 : (sector > 15 ? 15 : sector);
}

void PL_CAI_WatchGrid::PrivCellOf(f32 anX, f32 aZ, s32& aColumn, s32& aRow) const
{
	// Integer division of the scaled coordinate by the map's integer extent.
	const s32 width = s32(myMapWidth);
	const s32 height = s32(myMapHeight);
	// With 257 cells over a width of 1536, x = 768 gives 197376 / 1536 = 128. An extent below 1
	// gives -1 instead of a division by zero.
	aColumn = width > 0 ? s32(f32(myResolution) * anX) / width : -1;
	aRow = height > 0 ? s32(f32(myResolution) * aZ) / height : -1;
}

void PL_CAI_WatchGrid::Setup(f32 aRadius, const std::vector<Point>& someWatchedPositions, const Point& aCentre)
{
	std::vector<Point> groups;
	if (myCommanderData)
	{
		for (const std::unique_ptr<PL_CAI_EnemyGroup>& group : myCommanderData->myEnemyGroups)
		{
			const PL_CAI_EnemyGroup::Centre centre = group->GroupCentre();
			groups.push_back({ centre.myX, centre.myZ });
		}
	}
	Setup(aRadius, someWatchedPositions, aCentre, groups);
}

void PL_CAI_WatchGrid::Setup(f32 aRadius, const std::vector<Point>& someWatchedPositions, const Point& aCentre, const std::vector<Point>& someEnemyGroups)
{
	myCentreX = aCentre.myX;
	myCentreZ = aCentre.myZ;
	myRadius = aRadius;
	f32 bestDistance[NUM_SECTORS];
	for (s32 s = 0; s < NUM_SECTORS; ++s)
	{
		mySectorStates[s] = SECTOR_OPEN;
		bestDistance[s] = 1.0e7f;
		myThreatCells[s][0] = -1;
		myThreatCells[s][1] = -1;
	}

	for (const Point& watched : someWatchedPositions)
	{
		const s32 s = GetSector(aCentre, watched);
		if (mySectorStates[s] == SECTOR_WATCHED)
			continue;
		mySectorStates[s] = SECTOR_WATCHED;
		// Neighbours wrap around: sector 0 has 1 and 15. Adding NUM_SECTORS first keeps the
		// remainder from going negative.
		for (const s32 neighbour : { (s + 1) % NUM_SECTORS, (s + NUM_SECTORS - 1) % NUM_SECTORS })
		{
			if (mySectorStates[neighbour] != SECTOR_WATCHED)
				mySectorStates[neighbour] = SECTOR_NEXT_TO_WATCHED;
		}
	}

	for (const Point& group : someEnemyGroups)
	{
		const f32 dx = group.myX - aCentre.myX;
		const f32 dz = group.myZ - aCentre.myZ;
		const f32 distance = std::sqrt(dx * dx + dz * dz);
		if (!(distance < ourThreatDistance))
			continue;
		const s32 s = GetSector(aCentre, group);
		s32 column = 0;
		s32 row = 0;
		PrivCellOf(group.myX, group.myZ, column, row);
		if (mySectorStates[s] == SECTOR_THREAT)
		{
			if (distance < bestDistance[s])
			{
				bestDistance[s] = distance;
				myThreatCells[s][0] = column;
				myThreatCells[s][1] = row;
			}
		}
		else if (mySectorStates[s] == SECTOR_OPEN)
		{
			// The threat spreads sideways only from a sector that was open. A group in sector 5
			// marks 4, 5 and 6 if all are open; a later one in 6 leaves 7 as it was.
			mySectorStates[s] = SECTOR_THREAT;
			bestDistance[s] = distance;
			myThreatCells[s][0] = column;
			myThreatCells[s][1] = row;
			for (const s32 neighbour : { (s + 1) % NUM_SECTORS, (s + NUM_SECTORS - 1) % NUM_SECTORS })
			{
				if (mySectorStates[neighbour] == SECTOR_OPEN || mySectorStates[neighbour] == SECTOR_THREAT)
				{
					mySectorStates[neighbour] = SECTOR_THREAT;
					bestDistance[neighbour] = distance;
					myThreatCells[neighbour][0] = column;
					myThreatCells[neighbour][1] = row;
				}
			}
		}
	}

	for (s32 s = 0; s < NUM_SECTORS; ++s)
		mySectorWeights[s] = mySectorStates[s] == SECTOR_THREAT ? myStateWeights[0] : myStateWeights[1];
	PrivFill();
	myValidFlag = true;
}

void PL_CAI_WatchGrid::PrivFill()
{
	if (!myTerrainData || myResolution <= 0 || !(myMapWidth > 0.0f) || !(myMapHeight > 0.0f))
		return;
	const s32 cx = s32(myCentreX / myMapWidth * f32(myResolution));
	const s32 cz = s32(myCentreZ / myMapHeight * f32(myResolution));
	// At the map's edge the window is cut and grid column 0 is myWindow[0], not the centre less
	// 20. With cx = 5 the window starts at 0 and the centre lies in grid column 5, so readers must
	// subtract the window's start.
	myWindow[0] = cx - HALF_GRID > 0 ? cx - HALF_GRID : 0;
	myWindow[1] = cz - HALF_GRID > 0 ? cz - HALF_GRID : 0;
	myWindow[2] = cx + HALF_GRID < myResolution - 1 ? cx + HALF_GRID : myResolution - 1;
	myWindow[3] = cz + HALF_GRID < myResolution - 1 ? cz + HALF_GRID : myResolution - 1;
	for (s32 z = myWindow[1]; z <= myWindow[3]; ++z)
	{
		for (s32 x = myWindow[0]; x <= myWindow[2]; ++x)
		{
			const s32 gridRow = z - myWindow[1];
			const s32 gridColumn = x - myWindow[0];
			// A window far outside the map (a centre beyond its edge) has
			// cells beyond the grid: they are not scored.
			if (gridRow < 0 || gridRow >= GRID_SIZE || gridColumn < 0 || gridColumn >= GRID_SIZE)
				continue;
			s32 sum = 0;
			bool watchedBlockedFlag = false;
			for (s32 m = 0; m < NUM_SECTORS; ++m)
			{
				const u8 steps = myTerrainData->GetClearance(x, z, m);
				const s32 state = mySectorStates[m];
				if (state == SECTOR_WATCHED && steps == 0)
				{
					watchedBlockedFlag = true;
					break;
				}
				// Three covered threat directions and two blocked open ones give 3 x 15 + 2 = 47.
				// Directions next to a watched one add nothing.
				if ((state == SECTOR_THREAT && steps < 2) || (state == SECTOR_OPEN && steps == 0))
					sum += mySectorWeights[m];
			}
			// The highest sum, 16 x 15 = 240, fits the byte; a threat weight above 15 could
			// overflow it. A scored cell holds at least 1, so 0 means it was never scored.
			myGrid[gridRow * GRID_SIZE + gridColumn] = u8(watchedBlockedFlag || sum == 0 ? 1 : sum);
		}
	}
}
