// The spawn searches of the computer players' terrain data (see the header).
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_TerrainData.h"

#include "QC_Debug.h"
#include "QC_Random.h"
#include "TVNO_DeploymentZoneManager.h"

#include <algorithm>
#include <cstdlib>

namespace
{
	// The search code treats the zone image as a square of this many tiles a side, stored row by
	// row, so a tile's byte lies at row * locTiles + column.
	constexpr s32 locTiles = TVNO_DeploymentZoneManager::TILE_SIDE;
	constexpr s32 locLastTile = locTiles - 1;
	constexpr s32 locNoMover = 3;
	constexpr s32 locSpacing = 5;
	constexpr s32 locDirectionalDraws = 20;
	constexpr f32 locFallbackPosition = 750.0f;
	constexpr s32 locFallbackZoneTeam = 1;
	constexpr f32 locCheckHeight = 20.0f;
	constexpr f32 locTileCornerOffset = 3.0f;

	// Scales a tile index onto a grid of 513 cells and cuts the fraction: tile 128 comes to 256.5
	// and gives cell 256, tile 255 gives cell 510.
	s32 locTileToCell(s32 aTile)
	{
		return s32(f32(aTile) * (1.0f / 256.0f) * 513.0f);
	}

	// The team's zone image, null for a team without one.
	const u8* locZones(s32 aTeam)
	{
		TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
		return zones && (aTeam == 0 || aTeam == 1) ? zones->GetTeamImage(aTeam) : nullptr;
	}

	// A team of -1 means no refresh. The searches call this before they read the zone image.
	void locRefresh(s32 aZoneTeam)
	{
		if (aZoneTeam != -1 && PL_AIPlayerContainer::ourInstance)
			PL_AIPlayerContainer::ourInstance->RefreshTeamZoneValues(aZoneTeam);
	}
}

// A tile must pass four tests: marked in the zone image, passable for the path type, carrying the
// wanted terrain id, and inside the playable cells.
bool PL_CAI_TerrainData::PrivIsUsableTile(const u8* aZones, s32 aColumn, s32 aRow, s32 aPathType, s32 aWantedId) const
{
	if (aZones[aRow * locTiles + aColumn] == TVNO_DeploymentZoneManager::EMPTY_TILE)
		return false;
	const s32 column = locTileToCell(aColumn);
	const s32 row = locTileToCell(aRow);
	if (GetPassable(aPathType, column, row) != 1)
		return false;
	// Path type 3 has no id looked up; its fixed 1 meets a wanted id of 1, -1 or -2.
	const s32 id = aPathType == locNoMover ? 1 : GetTerrainValueAtCell(aPathType, column, row);
	// -2 asks for any id of 1 or more, -1 for any id at all.
	if (aWantedId == -2 ? id < 1 : (aWantedId != -1 && id != aWantedId))
		return false;
	// The low bounds are inclusive and the high bounds exclusive, counted in cells and not in
	// tiles.
	return column >= myPlayableCells[0] && column < myPlayableCells[2] && row >= myPlayableCells[1] && row < myPlayableCells[3];
}

// Gives the middle of the tile at height 0: with a width of 1024, column 10 starts at 40 and the
// point lies at 42.
void PL_CAI_TerrainData::PrivTilePoint(s32 aColumn, s32 aRow, QC_Vector3f& anOut) const
{
	anOut.x = f32(aColumn) * myWidth / 256.0f + myWidth / 512.0f;
	anOut.y = 0.0f;
	anOut.z = f32(aRow) * myHeight / 256.0f + myHeight / 512.0f;
}

// Only logs: a position outside the zone is still used by the callers.
void PL_CAI_TerrainData::PrivCheckZone(f32 aX, f32 aZ, s32 aTeam) const
{
	const TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetExisting();
	if (myZoneCheckFlag && zones && !zones->IsInsideZone(QC_Vector3f(aX, locCheckHeight, aZ), aTeam))
		QC_LOG("Invalid spawn position for team: %i, at pos: %f,%f", aTeam, aX, aZ);
}

// Also writes the candidate's point to aPoint. Without a bot container no candidate counts as
// crowded.
bool PL_CAI_TerrainData::PrivIsCrowded(s32 aTeam, s32 anIndex, QC_Vector3f& aPoint) const
{
	const SpawnCandidate& candidate = mySpawnCandidates[anIndex];
	PrivTilePoint(candidate.myColumn, candidate.myRow, aPoint);
	const PL_AIPlayerContainer* container = PL_AIPlayerContainer::ourInstance;
	return container && container->IsNearTeamDrop(aTeam, aPoint.x, aPoint.z);
}

// Collects usable tiles in growing square rings around the start tile, which is not tested itself,
// until the list is full or the rings end.
bool PL_CAI_TerrainData::PrivRingSearch(const u8* aZones, f32 aX, f32 aZ, s32 aPathType, s32 aWantedId, s32 aTeam)
{
	mySpawnCandidates.SetSize(0);
	// NaN fails every comparison, so the negated test turns it away together with huge values
	// before the conversion to s32.
	if (!(aX > -1.0e7f && aX < 1.0e7f && aZ > -1.0e7f && aZ < 1.0e7f))
		return false;
	const s32 cx = s32(aX / myWidth * 256.0f);
	const s32 cz = s32(aZ / myHeight * 256.0f);
	for (s32 r = 1; r <= locLastTile; ++r)
	{
		// Edges: row cz - r, row cz + r, column cx - r, column cx + r.
		for (s32 edge = 0; edge < 4; ++edge)
		{
			const bool rowFlag = edge < 2;
			const s32 line = rowFlag ? (edge == 0 ? cz - r : cz + r) : (edge == 2 ? cx - r : cx + r);
			if (line < 1 || line > locLastTile)
				continue;
			// The column edges leave out the corners, which the row edges have covered: ring 2
			// runs from -2 to 2 on rows and from -1 to 1 on columns.
			const s32 first = rowFlag ? -r : 1 - r;
			const s32 last = rowFlag ? r : r - 1;
			s32 marker = -1;
			for (s32 d = first; d <= last; ++d)
			{
				const s32 along = (rowFlag ? cx : cz) + d;
				// Hits on one edge lie at least five tiles apart: after a hit at 10 the next can
				// be 15.
				if (along < 0 || along > locLastTile || along < marker + locSpacing)
					continue;
				const s32 column = rowFlag ? along : line;
				const s32 row = rowFlag ? line : along;
				if (!PrivIsUsableTile(aZones, column, row, aPathType, aWantedId))
					continue;
				marker = along;
				// The distance is counted in steps along both axes, so ring order is not distance
				// order: a corner of ring 2 has 4, the middle of a ring 3 edge has 3. The caller
				// therefore sorts.
				mySpawnCandidates.Add({column, row, r + std::abs(d)});
				PrivCheckZone(f32(column) * myWidth / 256.0f + locTileCornerOffset, f32(row) * myHeight / 256.0f + locTileCornerOffset, aTeam);
				if (mySpawnCandidates.Count() == ourSpawnCandidateCount)
					return true;
			}
		}
	}
	return mySpawnCandidates.Count() > 0;
}

// Searches first for the start point's own terrain id, then once more for any id. On failure anOut
// is left as it was.
bool PL_CAI_TerrainData::GetValidSpawnPosition(f32 aX, f32 aZ, QC_Vector3f& anOut, s32 aPathType, s32 aTeam, bool anAnyIdFlag, s32 aZoneTeam)
{
	locRefresh(aZoneTeam);
	const u8* zones = locZones(aTeam);
	const s32 startId = aPathType == locNoMover ? 1 : GetTerrainValue(aPathType, QC_Vector3f(aX, 0.0f, aZ));
	if (!zones || !PrivRingSearch(zones, aX, aZ, aPathType, anAnyIdFlag ? -1 : startId, aTeam))
	{
		// The flag set to true ends the recursion after one retry, and the -1 keeps the zone
		// values from being refreshed twice.
		if (!anAnyIdFlag)
			return GetValidSpawnPosition(aX, aZ, anOut, aPathType, aTeam, true, -1);
		QC_ERROR("MAPTEAM: (SINGLEPLAYER TEAM) You need to define valid spawnareas");
		return false;
	}
	// Equal distances keep the order they were found in.
	std::stable_sort(mySpawnCandidates.begin(), mySpawnCandidates.end(),
		[](const SpawnCandidate& aFirst, const SpawnCandidate& aSecond) { return aFirst.myDistance < aSecond.myDistance; });
	QC_Vector3f point;
	s32 chosen = -1;
	// The list is sorted, so the first uncrowded candidate is the nearest one.
	for (s32 i = 0; i < mySpawnCandidates.Count() && chosen < 0; ++i)
	{
		if (!PrivIsCrowded(aTeam, i, point))
			chosen = i;
	}
	// When every candidate is crowded one is drawn at random: with 40 candidates a draw of 0.5
	// gives index 20.
	if (chosen < 0)
		chosen = s32(QC_Random::GetFloat() * f32(mySpawnCandidates.Count()));
	PrivTilePoint(mySpawnCandidates[chosen].myColumn, mySpawnCandidates[chosen].myRow, anOut);
	PrivCheckZone(anOut.x, anOut.z, aTeam);
	return true;
}

bool PL_CAI_TerrainData::GetValidSpawnPositionDirectional(s32 aZoneTeam, QC_Vector3f& anOut, s32 aPathType, s32 aTeam, s32 aSide)
{
	if (aSide < 0 || aSide > 3)
	{
		QC_ERROR("Spawn side %d outside 0 to 3", aSide);
		return false;
	}
	locRefresh(aZoneTeam);
	const u8* zones = locZones(aTeam);
	mySpawnCandidates.SetSize(0);
	// Sides 0 and 1 start next to the low edge, 2 and 3 on the high one.
	const bool rowFlag = aSide == 0 || aSide == 2;
	const s32 start = aSide < 2 ? 1 : locLastTile;
	const s32 step = aSide < 2 ? 1 : -1;
	// Walks lines inward from the chosen side. Without a zone image the loop never runs, and the
	// empty list leads to the fallback below.
	for (s32 line = start; zones && line >= 0 && line <= locLastTile && mySpawnCandidates.Count() < ourSpawnCandidateCount; line += step)
	{
		// Starting at -5 lets tile 0 of the line qualify.
		s32 marker = -locSpacing;
		for (s32 k = 0; k <= locLastTile && mySpawnCandidates.Count() < ourSpawnCandidateCount; ++k)
		{
			const s32 column = rowFlag ? k : line;
			const s32 row = rowFlag ? line : k;
			if (k < marker + locSpacing || !PrivIsUsableTile(zones, column, row, aPathType, -2))
				continue;
			marker = k;
			mySpawnCandidates.Add({column, row, 0});
			PrivCheckZone(f32(column) * myWidth / 256.0f + locTileCornerOffset, f32(row) * myHeight / 256.0f + locTileCornerOffset, aTeam);
		}
	}
	const s32 count = mySpawnCandidates.Count();
	// With no tile found from the side, the ring search around a fixed point takes over and
	// decides the result.
	if (count == 0)
		return GetValidSpawnPosition(locFallbackPosition, locFallbackPosition, anOut, aPathType, aTeam, false, locFallbackZoneTeam);
	QC_Vector3f point;
	s32 chosen = -1;
	// Draws may repeat an index, so an uncrowded candidate can be missed even when the list is
	// short.
	for (s32 draw = 0; draw < std::min(count, locDirectionalDraws) && chosen < 0; ++draw)
	{
		const s32 index = s32(QC_Random::GetFloat() * f32(count));
		if (!PrivIsCrowded(aTeam, index, point))
			chosen = index;
	}
	if (chosen < 0)
		chosen = s32(QC_Random::GetFloat() * f32(count));
	PrivTilePoint(mySpawnCandidates[chosen].myColumn, mySpawnCandidates[chosen].myRow, anOut);
	PrivCheckZone(anOut.x, anOut.z, aTeam);
	return true;
}
