/*
 * Sends a platoon that has a repairer towards its mission's positions, then to a friendly unit
 * that needs healing, or spreads it over the positions when there is none. Each ExecuteState
 * starts afresh from the smallest distance between a platoon unit and a position. myHealedUnit is
 * set with a new patient and cleared by the spread, but keeps its old value while the platoon is
 * still approaching.
 */
#include "PL_CAI_Platoon_State_Healing_Support.h"

#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_Platoon_MissionStates.h"
#include "PL_CAI_PlatoonUnit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// A unit in order state 5 (busy transporting or with an ability) keeps
	// its order.
	bool locCanBeSent(const PL_CAI_GameUnit& aUnit)
	{
		return aUnit.myCurrentOrder != PL_CAI_BaseUnit::ORDER_TRANSPORTING;
	}
}

bool PL_CAI_Platoon_State_Healing_Support::ExecuteState()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (!platoon.HasRepairer())
		return true;
	std::vector<QC_Vector3f> positions;
	platoon.GetPositionsAroundTarget(platoon.myMission, positions);
	for (QC_Vector3f& position : positions)
		position.y = 0.0f;
	if (positions.empty())
		return true;

	// The points lie at height 0: a unit's height counts.
	f32 nearest = 1000000.0f;
	for (const PL_CAI_GameUnit* unit : platoon.myUnits)
	{
		const QC_Vector3f p = Unit::Position(*unit);
		for (const QC_Vector3f& position : positions)
		{
			const f32 dx = p.x - position.x;
			const f32 dy = p.y - position.y;
			const f32 dz = p.z - position.z;
			nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy + dz * dz));
		}
	}
	const std::vector<PL_CAI_GameUnit*> units = platoon.myUnitsToCommand;
	if (nearest > platoon.GetLongestViewRange())
	{
		for (PL_CAI_GameUnit* unit : units)
		{
			if (locCanBeSent(*unit))
				platoon.MoveUnit(positions.front(), unit, false);
		}
		return true;
	}
	// The choice works on a copy, so positions still holds the mission's points for the spread
	// below, whatever the call does with its list.
	std::vector<QC_Vector3f> healers = positions;
	PL_CAI_GameUnit* patient = ChooseUnitToHeal(healers);
	if (patient)
	{
		const QC_Vector3f target = Unit::Position(*patient);
		for (PL_CAI_GameUnit* unit : units)
		{
			if (locCanBeSent(*unit))
				platoon.MoveUnit(target, unit, false);
		}
		myHealedUnit = patient;
		return true;
	}
	const std::vector<QC_Vector3f> points = platoon.DistributeUnitsToPoints(positions, units);
	for (size_t i = 0; i < units.size() && i < points.size(); ++i)
	{
		// A point (-1, -1) means that the unit got no place and keeps its order; both coordinates
		// must be -1 for that.
		if (locCanBeSent(*units[i]) && !(points[i].x == -1.0f && points[i].z == -1.0f))
			platoon.MoveUnit(points[i], units[i], false);
	}
	myHealedUnit = nullptr;
	return true;
}
