// The line-of-sight test the computer players ask of the match.
#include "PLCO_Map.h"
#include "PLG_Game.h"
#include "QC_Debug.h"
#include "TVNG_Building.h"
#include "TVNG_BuildingContainer.h"

// Answers whether one point can be seen from another. The segment is tested against the map's
// ground first and then, through the object grid, against game objects. Up to two buildings are
// left out of the second test by a flag that is set on them just for its duration.
bool PLG_Game::LineHitsGameObject(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
{
	return myObjectGrid.IsSegmentBlocked(aFrom, aTo, true, nullptr);
}

bool PLG_Game::LosTestForAI(f32 aFromX, f32 aFromY, f32 aFromZ, f32 aToX, f32 aToY, f32 aToZ, s32 aBuildingId0, s32 aBuildingId1)
{
	const QC_Vector3f from(aFromX, aFromY, aFromZ);
	const QC_Vector3f to(aToX, aToY, aToZ);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	QC_Vector3f hit;
	if (map && map->IntersectSegment(from, to, PLCO_IMapGround::INTERSECT_GROUND, hit))
		return false;

	// The buildings the looker and the looked-at stand in do not hide them.
	const s32 ids[2] = { aBuildingId0, aBuildingId1 };
	TVNG_Building* excluded[2] = { nullptr, nullptr };
	for (u32 i = 0; i < 2; ++i)
	{
		// The id -1 stands for no building; any other id that finds none ends the test with false.
		if (ids[i] == -1)
			continue;
		excluded[i] = myBuildings ? myBuildings->GetBuilding(ids[i]) : nullptr;
		if (!excluded[i])
		{
			QC_LOG("Building data missing for building %i", ids[i]);
			return false;
		}
	}
	for (TVNG_Building* building : excluded)
		if (building)
			building->SetIgnoreLineTests(true);
	const bool blockedFlag = LineHitsGameObject(from, to);
	// The flag sits on the buildings themselves, so it must come off again before the result is
	// returned.
	for (TVNG_Building* building : excluded)
		if (building)
			building->SetIgnoreLineTests(false);
	return !blockedFlag;
}
