// The rules the mission states share: the lead unit, the blocked tests, the
// arrival rule and the shared forms of their sub-states' actions.
#include "PL_CAI_Platoon_State.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_Type.h"
#include "PL_CAI_Zone.h"

#include <vector>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// The unit's target class; -1 without a type (never forbidden).
	s32 locTargetClass(const PL_CAI_GameUnit& aUnit)
	{
		const PL_CAI_Type* type = Unit::Type(aUnit);
		return type ? type->myTargetClass : -1;
	}

	// Tests the place where the unit stands, not the one it is heading for.
	bool locStandsForbidden(const PL_CAI_Platoon& aPlatoon, const PL_CAI_GameUnit& aUnit)
	{
		const QC_Vector3f p = Unit::Position(aUnit);
		return aPlatoon.IsForbidden(locTargetClass(aUnit), p.x, p.z);
	}
}

// Transporters lead only when there are no units to command. The result is null when both lists
// are empty.
PL_CAI_GameUnit* PL_CAI_Platoon_State::GetLeadUnit() const
{
	if (!myPlatoon->myUnitsToCommand.empty())
		return myPlatoon->myUnitsToCommand.front();
	return myPlatoon->myUnitsTransporters.empty() ? nullptr : myPlatoon->myUnitsTransporters.front();
}

PL_CAI_Zone* PL_CAI_Platoon_State::FindMissionZone() const
{
	return myCommanderData ? Unit::FindZone(*myCommanderData, myPlatoon->myMission.myTargetId) : nullptr;
}

// A single forbidden perimeter point blocks the whole zone, judged by the lead unit's target class
// alone. Without a lead unit or without perimeter points the zone is not blocked.
bool PL_CAI_Platoon_State::IsZoneBlocked(const PL_CAI_Zone& aZone, bool aBothSetsFlag) const
{
	const PL_CAI_GameUnit* lead = GetLeadUnit();
	if (!lead)
		return false;
	const s32 targetClass = locTargetClass(*lead);
	for (const PL_CAI_PerimeterPoint& area : aZone.myPerimeterPoints)
	{
		const f32 x = area.myPosition.x;
		const f32 z = area.myPosition.z;
		if (aBothSetsFlag ? myPlatoon->IsForbidden(targetClass, x, z) : myPlatoon->IsForbiddenInFirstSet(targetClass, x, z))
			return true;
	}
	return false;
}

// Transporters count here too, while the retreat functions below look at the commanded units only.
bool PL_CAI_Platoon_State::IsAnyUnitForbidden() const
{
	for (const std::vector<PL_CAI_GameUnit*>* list : { &myPlatoon->myUnitsToCommand, &myPlatoon->myUnitsTransporters })
	{
		for (const PL_CAI_GameUnit* unit : *list)
		{
			if (unit && locStandsForbidden(*myPlatoon, *unit))
				return true;
		}
	}
	return false;
}

// Either limit is enough. With limits of 20 for distance and 5 for seconds, a platoon 100 away but
// 3 seconds out is already executing; one exactly at both limits is still moving.
s32 PL_CAI_Platoon_State::GetArrivalSubState(f32 aDistance, f32 aSeconds, f32 aSecondsLimit, f32 aDistanceLimit)
{
	return aDistance < aDistanceLimit || aSeconds < aSecondsLimit ? SUBSTATE_EXECUTING : SUBSTATE_MOVING;
}

s32 PL_CAI_Platoon_State::GetZoneArrivalSubState(const PL_CAI_Zone& aZone) const
{
	f32 distance = 0.0f;
	const f32 arrival = myPlatoon->GetZoneArrival(aZone, myPlatoon->myMission.myMissionType, distance);
	// Without commanded units the distance (2002) never passes and the
	// arrival is a game time, not a time from now.
	return GetArrivalSubState(distance, arrival - Unit::Now());
}

// The order of the tests is the priority: no mission or no zone gives nothing, a blocked zone
// comes before arrival, and only an open zone is measured for distance and time.
s32 PL_CAI_Platoon_State::UpdateZoneMissionState(bool aBothSetsFlag) const
{
	if (myPlatoon->myMissionId == PL_CAI_Platoon::NO_MISSION)
		return SUBSTATE_NOTHING;
	const PL_CAI_Zone* zone = FindMissionZone();
	if (!zone)
		return SUBSTATE_NOTHING;
	if (IsZoneBlocked(*zone, aBothSetsFlag))
		return SUBSTATE_BLOCKED;
	return GetZoneArrivalSubState(*zone);
}

void PL_CAI_Platoon_State::ExecuteNothingForm()
{
	ResetTarget();
	RetreatUnitsWithForbiddenDestinations();
}

void PL_CAI_Platoon_State::RetreatUnitsWithForbiddenDestinations()
{
	(void)PrivRetreatForbiddenUnits(true);
}

bool PL_CAI_Platoon_State::RetreatUnitsStandingForbidden()
{
	return PrivRetreatForbiddenUnits(false);
}

// Collects the commanded units whose position or destination is forbidden and sends them out
// together. True means that at least one was found, not that it received an order.
bool PL_CAI_Platoon_State::PrivRetreatForbiddenUnits(bool aDestinationFlag)
{
	std::vector<PL_CAI_GameUnit*> endangered;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
	{
		if (!unit)
			continue;
		const QC_Vector3f p = aDestinationFlag ? unit->myDestination : Unit::Position(*unit);
		if (myPlatoon->IsForbidden(locTargetClass(*unit), p.x, p.z))
			endangered.push_back(unit);
	}
	if (endangered.empty())
		return false;
	// All of them go in one call, so the first one's circle decides where the others retreat from.
	RetreatFromForbiddenAreas(endangered);
	return true;
}

// The target is dropped only on entering the sub-state; later updates keep it, or the units would
// lose it each time.
void PL_CAI_Platoon_State::EnterExecutingForm()
{
	if (myPreviousSubState != SUBSTATE_EXECUTING)
		ResetTarget();
}

// Gathers units that stand in a forbidden area or outside the mission's area, and leaves alone
// those that are inside it and not forbidden.
void PL_CAI_Platoon_State::ExecuteBlockedAtZoneForm(const PL_CAI_Zone* aZone, bool aStopSquadsFlag)
{
	ResetTarget();
	std::vector<PL_CAI_GameUnit*> units;
	bool outsideFlag = false;
	for (PL_CAI_GameUnit* unit : myPlatoon->myUnitsToCommand)
	{
		if (!unit)
			continue;
		const QC_Vector3f p = Unit::Position(*unit);
		const s32 targetClass = locTargetClass(*unit);
		if (myPlatoon->IsForbidden(targetClass, p.x, p.z))
		{
			// A unit already on its way out stays on it.
			const bool leavingFlag = unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING &&
				!myPlatoon->IsForbidden(targetClass, unit->myDestination.x, unit->myDestination.z);
			if (!leavingFlag)
				units.push_back(unit);
		}
		else if (!IsPositionInArea(p.x, p.z))
		{
			// The squad's old orders are cleared before the retreat below gives new ones.
			if (aStopSquadsFlag && myCommanderData)
				myCommanderData->ClearOrdersOfSquad(Unit::SquadId(*unit));
			units.push_back(unit);
			outsideFlag = true;
		}
	}
	if (units.empty())
		return;
	// One unit outside the area is enough to switch the whole list to the zone's perimeter points.
	// Otherwise the circle is looked up from the first unit itself.
	if (!outsideFlag || !aZone)
	{
		RetreatFromForbiddenAreas(units);
		return;
	}
	std::vector<QC_Vector3f> centres;
	for (const PL_CAI_PerimeterPoint& area : aZone->myPerimeterPoints)
		centres.push_back(area.myPosition);
	RetreatFromForbiddenAreas(units, &centres);
}

// The target is handled before the zone lookup, so it is reset on entry even if the zone is gone
// and the action is skipped.
void PL_CAI_Platoon_State::ExecuteAtZoneForm(ZoneAction anAction)
{
	EnterExecutingForm();
	if (const PL_CAI_Zone* zone = FindMissionZone())
		(this->*anAction)(*zone);
}

// Acts on the sub-state already stored in myCurrentSubState and does not work it out here, so that
// must be set before the call.
void PL_CAI_Platoon_State::ExecuteZoneMissionForm(ZoneAction anAction, bool aStopSquadsFlag)
{
	switch (myCurrentSubState)
	{
	case SUBSTATE_MOVING:
		UpdateMovingState();
		break;
	case SUBSTATE_EXECUTING:
		ExecuteAtZoneForm(anAction);
		break;
	case SUBSTATE_BLOCKED:
		ExecuteBlockedAtZoneForm(FindMissionZone(), aStopSquadsFlag);
		break;
	// Every other sub-state, SUBSTATE_NOTHING among them, drops the target and calls back units
	// bound for forbidden ground.
	default:
		ExecuteNothingForm();
		break;
	}
}
