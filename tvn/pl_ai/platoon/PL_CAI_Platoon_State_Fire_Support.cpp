/*
 * Gives the guns of an artillery platoon their move and fire orders for one update at a time.
 * UpdateState only classifies the platoon, and ExecuteState runs UpdateFireSupport whatever the
 * result was. There the mission's target is scattered once and tested against the allowed zones,
 * then each commanded unit is compared with the ranges that locGun reads from its type. An idle
 * gun is moved into range, sent to another place or told to fire, and a unit on forbidden ground
 * is turned back first. Fire at a moving group goes through PrivFindGroupNear and LeadAimPoint.
 */
#include "PL_CAI_Platoon_State_Fire_Support.h"

#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_Distance2D.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_GameWrapper.h"
#include "PL_CAI_Platoon.h"
#include "PL_CAI_PlatoonUnit.h"
#include "PL_CAI_PositionSearch.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TerrainQueryContext.h"
#include "PL_CAI_Type.h"
#include "QC_Random.h"

#include <cmath>

namespace Unit = PL_CAI_PlatoonUnit;

namespace
{
	// A unit whose type has a ballistic best shooter: its ranges.
	struct Gun
	{
		bool myBallisticFlag = false;
		bool myShooterFlag = false;
		f32 myMinRange = 0.0f;
		f32 myMaxRange = 0.0f;
		f32 myProjectileSpeed = 0.0f;
	};

	Gun locGun(const PL_CAI_GameUnit& aUnit)
	{
		Gun gun;
		const PL_CAI_Type* type = Unit::Type(aUnit);
		// A unit without a type gets a Gun with both flags false, and UpdateFireSupport then gives
		// it neither a move nor a fire order.
		if (!type)
			return gun;
		gun.myBallisticFlag = type->myHasBallisticShooterFlag;
		gun.myShooterFlag = type->myHasShooterFlag;
		gun.myMinRange = type->GetMinRange();
		gun.myMaxRange = type->GetMaxRange();
		// Without a shooter for the primary target class the speed stays 0, which GetShellSpeed
		// later replaces by the assumed speed.
		if (const PL_CAI_ShooterEntry* shooter = type->GetBestShooterForClass(type->myPrimaryTargetClass))
			gun.myProjectileSpeed = shooter->myProjectileSpeed;
		return gun;
	}
}

s32 PL_CAI_Platoon_State_Fire_Support::UpdateState()
{
	const std::vector<PL_CAI_GameUnit*>& units = myPlatoon->myUnitsToCommand;
	for (const PL_CAI_GameUnit* unit : units)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		const s32 targetClass = type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
		const QC_Vector3f position = Unit::Position(*unit);
		// Both the place where the unit stands and the place it was sent to must be forbidden: a
		// unit already on its way out of a circle does not block the platoon. One unit that fails
		// both tests is enough.
		if (myPlatoon->IsForbidden(targetClass, position.x, position.z) &&
			myPlatoon->IsForbidden(targetClass, unit->myOrderPosition.x, unit->myOrderPosition.z))
			return SUBSTATE_BLOCKED;
	}
	if (units.empty())
		return SUBSTATE_NOTHING;
	for (const PL_CAI_GameUnit* unit : units)
	{
		if (unit->myCurrentOrder != PL_CAI_BaseUnit::ORDER_IDLE)
			return SUBSTATE_EXECUTING;
	}
	return SUBSTATE_NOTHING;
}

bool PL_CAI_Platoon_State_Fire_Support::ExecuteState()
{
	UpdateFireSupport();
	return true;
}

void PL_CAI_Platoon_State_Fire_Support::SpreadAim(QC_Vector3f& aPosition) const
{
	if (myCommanderData)
		myCommanderData->ScatterPosition(aPosition.x, aPosition.z);
}

f32 PL_CAI_Platoon_State_Fire_Support::GetShellSpeed(f32 aProjectileSpeed)
{
	// Both bounds are kept as they are: 50 and 300 pass through, while 49, 301 and the 0 of a
	// missing shooter become 155. The result is therefore no zero divisor for LeadAimPoint.
	return aProjectileSpeed > ourFastestShell || aProjectileSpeed < ourSlowestShell ? ourAssumedShellSpeed : aProjectileSpeed;
}

QC_Vector3f PL_CAI_Platoon_State_Fire_Support::LeadAimPoint(const QC_Vector3f& aCentre, f32 aSpeed, f32 aHeading, f32 aDistance, f32 aShellSpeed)
{
	// For a distance of 310, a shell speed of 155 and a group speed of 5 this is 310 / 155 x 5 x 2
	// = 20; with heading 0 the aim lies 20 further along +z.
	const f32 travel = aDistance / aShellSpeed * aSpeed * 2.0f;
	return QC_Vector3f(aCentre.x + std::sin(aHeading) * travel, 0.0f, aCentre.z + std::cos(aHeading) * travel);
}

bool PL_CAI_Platoon_State_Fire_Support::PrivOutsideAllowedZones(const QC_Vector3f& aPoint) const
{
	// The allowed zones bind the single-player AI (its range mode) only.
	if (!myCommanderData || !myCommanderData->GetSetup().mySinglePlayerFlag)
		return false;
	const std::vector<PL_CAI_Simple_Zone>& zones = myCommanderData->myParameters.myAllowedArtilleryZones;
	if (zones.empty())
		return false;
	for (const PL_CAI_Simple_Zone& zone : zones)
	{
		// The zone's myY is a world z coordinate. A point on the edge counts as inside, and one
		// zone that holds the point is enough.
		if (PL_CAI_Distance2D(aPoint, QC_Vector3f(zone.myX, 0.0f, zone.myY)) <= zone.myRadius)
			return false;
	}
	return true;
}

bool PL_CAI_Platoon_State_Fire_Support::PrivMoveToFiringPosition(PL_CAI_GameUnit& aUnit, const QC_Vector3f& aTarget, f32 aRange, s32 aMode)
{
	PL_CAI_TerrainData* terrain = PL_CAI_TerrainData::ourInstance;
	const PL_CAI_Type* type = Unit::Type(aUnit);
	if (!terrain || !type)
		return false;
	const PL_CAI_TerrainQueryContext context(
		PL_CAI_TerrainQueryContext::Source{ myCommanderData ? &myCommanderData->myForbiddenCircles : nullptr, terrain },
		myGameWrapper ? myGameWrapper->GetGame() : nullptr);
	const PL_CAI_UnitPlace place{ Unit::Position(aUnit), type->myMovementClass, aUnit.myLastValidTerrainId };
	QC_Vector2f position;
	// The search reports the place as a 2D point whose y is the world z. When it finds nothing the
	// unit gets no order and keeps the one it has.
	if (!PL_CAI_PositionSearch::FindFireSupportPosition(place, context, aTarget.x, aTarget.z, aRange, aMode == 1, position))
		return false;
	myPlatoon->MoveUnit(QC_Vector3f(position.x, 0.0f, position.y), &aUnit, false);
	return true;
}

PL_CAI_EnemyGroup* PL_CAI_Platoon_State_Fire_Support::PrivFindGroupNear(const QC_Vector3f& aTarget) const
{
	if (!myCommanderData)
		return nullptr;
	std::vector<PL_CAI_EnemyGroup*> groups;
	myCommanderData->GetEnemyGroupsNear(groups, aTarget.x, aTarget.z, ourGroupRadius);
	PL_CAI_EnemyGroup* best = nullptr;
	f32 bestStrength = 0.0f;
	for (PL_CAI_EnemyGroup* group : groups)
	{
		const f32 strength = group->GroupStrength();
		// The test for null lets the first group in even when its strength is 0 or less; after
		// that only a strictly stronger group replaces it.
		if (!best || strength > bestStrength)
		{
			best = group;
			bestStrength = strength;
		}
	}
	return best;
}

void PL_CAI_Platoon_State_Fire_Support::UpdateFireSupport()
{
	PL_CAI_Platoon& platoon = *myPlatoon;
	if (platoon.myUnitsToCommand.empty())
		return;
	QC_Vector3f target(platoon.myMission.myTargetPosition[0], 0.0f, platoon.myMission.myTargetPosition[1]);
	// The target is a local copy, so the scatter starts from the mission's own position on each
	// update and does not add up over time.
	SpreadAim(target);
	if (PrivOutsideAllowedZones(target))
	{
		if (myGameWrapper)
		{
			std::vector<u16> ids;
			// The whole platoon is set to fire at will here, not just the commanded units, and
			// nobody gets a move or an attack order in this update.
			for (const PL_CAI_GameUnit* unit : platoon.myUnits)
				ids.push_back(u16(Unit::Id(*unit)));
			(void)myGameWrapper->FireAtWill(ids);
		}
		return;
	}
	const bool rangeModeFlag = myCommanderData && myCommanderData->GetSetup().mySinglePlayerFlag;
	// The orders below may change the list (a unit that leaves the game).
	const std::vector<PL_CAI_GameUnit*> units = platoon.myUnitsToCommand;
	for (PL_CAI_GameUnit* unit : units)
	{
		const PL_CAI_Type* type = Unit::Type(*unit);
		const s32 targetClass = type ? type->myTargetClass : PL_CAI_Type::TARGET_GROUND;
		const QC_Vector3f position = Unit::Position(*unit);
		const QC_Vector3f reference = unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_MOVING ? position : unit->myOrderPosition;
		if (platoon.IsForbidden(targetClass, reference.x, reference.z))
		{
			RetreatFromForbiddenAreas({ unit });
			continue;
		}
		const f32 distance = PL_CAI_Distance2D(position, target);
		const Gun gun = locGun(*unit);
		const bool idleFlag = unit->myCurrentOrder == PL_CAI_BaseUnit::ORDER_IDLE;
		if (idleFlag && gun.myShooterFlag && gun.myBallisticFlag)
		{
			if (distance > gun.myMaxRange)
			{
				(void)PrivMoveToFiringPosition(*unit, target, gun.myMaxRange, 0);
				continue;
			}
			if (distance < gun.myMinRange)
			{
				(void)PrivMoveToFiringPosition(*unit, target, gun.myMinRange, 1);
				continue;
			}
			// The draw stands first, so the generator advances in a single-player match too;
			// swapping the operands would change the sequence of later draws.
			if (QC_Random::GetFloat() > ourRelocateDraw && !rangeModeFlag)
			{
				QC_Vector2f place;
				if (GetPositionForUnit(*unit, position, ourRelocateRadius, place))
					platoon.MoveUnit(QC_Vector3f(place.x, 0.0f, place.y), unit, false);
				// The volley is skipped for this update even when no new place was found.
				continue;
			}
			PL_CAI_EnemyGroup* group = PrivFindGroupNear(target);
			if (!group)
			{
				unit->AttackPosition(target);
				continue;
			}
			const PL_CAI_EnemyGroup::Centre centre = group->GroupCentre();
			const PL_CAI_EnemyGroup::Heading heading = group->GroupHeading();
			// The sine and cosine of the heading go into atan2 in that order, which gives the
			// angle LeadAimPoint expects: 0 along +z, growing towards +x.
			QC_Vector3f aim = LeadAimPoint(QC_Vector3f(centre.myX, 0.0f, centre.myZ), group->GroupMeanSpeed(), std::atan2(heading.mySin, heading.myCos),
				distance, GetShellSpeed(gun.myProjectileSpeed));
			const f32 aimDistance = PL_CAI_Distance2D(position, aim);
			if (PrivOutsideAllowedZones(aim))
				aim = target;
			SpreadAim(aim);
			// A lead point out of the gun's range gives way to the target, which the two distance
			// tests above have already shown to be within range.
			unit->AttackPosition(aimDistance > gun.myMaxRange || aimDistance < gun.myMinRange ? target : aim);
			continue;
		}
		if (!gun.myBallisticFlag)
			continue;
		// A busy gun (or one without a shooter) is sent closer or farther
		// only while its last order did not already bring it nearer.
		const bool notNearerFlag = PL_CAI_Distance2D(unit->myOrderPosition, target) <= distance;
		if (distance > gun.myMaxRange && notNearerFlag)
			(void)PrivMoveToFiringPosition(*unit, target, gun.myMaxRange, 0);
		else if (distance < gun.myMinRange && notNearerFlag)
			(void)PrivMoveToFiringPosition(*unit, target, gun.myMinRange, 1);
	}
}
