// The commander data's map refreshes of influence step B: the opponent
// activity map and the influence grid (the city-block distance in cells
// from the bot's own presence, which the mission generators read as the
// distance to the front line).
#include "PL_CAI_CommanderAI_Data.h"

#include "PL_CAI_GridDistance.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_UnitView.h"
#include "PL_CAI_Zone.h"

#include <cmath>

void PL_CAI_CommanderAI_Data::BuildInfluenceGrid(std::vector<u16>& aGrid, s32 aRes, f32 aCellSizeX, f32 aCellSizeZ,
	const std::vector<f32>& someUnitPositions, const std::vector<PL_CAI_Simple_Zone>& someZones)
{
	if (aRes <= 0)
	{
		aGrid.clear();
		return;
	}
	aGrid.assign(size_t(aRes) * size_t(aRes), PL_CAI_GridDistance::ourFar);
	// A unit off the map (or a position the map does not hold) marks no
	// cell: its row or column would address another cell or none.
	for (size_t i = 0; i + 1 < someUnitPositions.size(); i += 2)
	{
		const s32 index = PL_CAI_GridDistance::CellIndex(someUnitPositions[i], someUnitPositions[i + 1], aCellSizeX, aCellSizeZ, aRes);
		if (index >= 0)
			aGrid[size_t(index)] = 0;
	}
	for (const PL_CAI_Simple_Zone& zone : someZones)
	{
		if (!(aCellSizeX > 0.0f) || !(aCellSizeZ > 0.0f) || !(zone.myRadius >= 0.0f))
			continue;
		const f32 reachX = zone.myRadius / aCellSizeX;
		const f32 reachZ = zone.myRadius / aCellSizeZ;
		const f32 centreColumn = zone.myX / aCellSizeX;
		const f32 centreRow = zone.myY / aCellSizeZ;
		// Far off the map nothing of the disc is on it (and the integer
		// conversions below stay in range).
		if (!(std::fabs(centreColumn) < 4.0f * f32(aRes) + 2.0f && std::fabs(centreRow) < 4.0f * f32(aRes) + 2.0f) || !(reachX < 4.0f * f32(aRes)) ||
			!(reachZ < 4.0f * f32(aRes)))
			continue;
		const s32 nx = s32(reachX);
		const s32 nz = s32(reachZ);
		const s32 column = s32(centreColumn);
		const s32 row = s32(centreRow);
		for (s32 dz = -nz; dz < nz; ++dz)
		{
			const s32 r = row + dz;
			if (r < 0 || r >= aRes)
				continue;
			for (s32 dx = -nx; dx < nx; ++dx)
			{
				const s32 c = column + dx;
				if (c < 0 || c >= aRes)
					continue;
				const f32 cellX = (f32(c) + 0.5f) * aCellSizeX - zone.myX;
				const f32 cellZ = (f32(r) + 0.5f) * aCellSizeZ - zone.myY;
				if (std::sqrt(cellX * cellX + cellZ * cellZ) <= zone.myRadius)
					aGrid[size_t(r) * size_t(aRes) + size_t(c)] = 0;
			}
		}
	}
	PL_CAI_GridDistance::Sweep(aGrid.data(), aRes);
}

u16 PL_CAI_CommanderAI_Data::GetInfluenceAt(f32 anX, f32 aZ) const
{
	const s32 index = PL_CAI_GridDistance::CellIndex(anX, aZ, myInfluenceCellSizeX, myInfluenceCellSizeZ, myInfluenceMapResolution);
	if (index < 0 || size_t(index) >= myInfluenceGrid.size())
		return PL_CAI_GridDistance::ourFar;
	return myInfluenceGrid[size_t(index)];
}

void PL_CAI_CommanderAI_Data::RefreshOpponentActivity()
{
	PL_CAI_OpponentActivityMap* map = myOpponentActivityMap.get();
	if (!map)
		return;
	for (const PL_CAI_Zone* zone : myEnemyLZZones)
		map->StampDisc(zone->myPosition.x, zone->myPosition.z, zone->myRadius);
	for (const PL_CAI_Zone* zone : myEnemyVictoryLocations)
		map->StampDisc(zone->myPosition.x, zone->myPosition.z, zone->myRadius);
	for (const PL_CAI_GameUnit* unit : myVisibleEnemies)
	{
		const PL_CAI_Type* type = PL_CAI_UnitView::Type(*unit);
		if (type && type->myHasMoverFlag && type->myHasShooterFlag)
			map->StampCross(PL_CAI_UnitView::X(*unit), PL_CAI_UnitView::Z(*unit));
	}
	for (const PL_CAI_AssumedEnemy& record : myAssumedEnemies)
		map->StampCross(record.myPosition[0], record.myPosition[2]);
	map->DecayAndRebuild();
}

void PL_CAI_CommanderAI_Data::RebuildInfluenceGrid()
{
	std::vector<f32> positions;
	positions.reserve(myOwnUnits.size() * 2);
	for (const PL_CAI_GameUnit* unit : myOwnUnits)
	{
		positions.push_back(PL_CAI_UnitView::X(*unit));
		positions.push_back(PL_CAI_UnitView::Z(*unit));
	}
	std::vector<PL_CAI_Simple_Zone> zones;
	for (const std::vector<PL_CAI_Zone*>* list : { &myOwnLZZones, &myOwnVictoryLocations })
	{
		for (const PL_CAI_Zone* zone : *list)
			zones.push_back(PL_CAI_Simple_Zone{ zone->myPosition.x, zone->myPosition.z, zone->myRadius });
	}
	BuildInfluenceGrid(myInfluenceGrid, myInfluenceMapResolution, myInfluenceCellSizeX, myInfluenceCellSizeZ, positions, zones);
}
