/*
 * Looks up the agent or unit behind a target id and, for a shooter that cannot fire, either drops
 * the target or sends its unit to a better place. PrivCannotFire makes that choice and rate-limits
 * the orders through a check time owned by its caller. When the target is inside minimum range it
 * asks PrivFollowPosition for a place. That method remembers the target's and the unit's positions
 * in the shooter, so successive calls work from the same reference points. PrivShot fills the
 * record for a homing shot.
 */
#include "PLG_ShooterTarget.h"

#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLG_AttackSubGroup.h"
#include "PLG_Game.h"
#include "PLG_Mover.h"
#include "PLG_Shooter.h"
#include "PLG_Unit.h"
#include "PLG_UnitRelations.h"
#include "QC_Random.h"
#include "QI_Time.h"
#include "TVNG_Agent.h"
#include "TVNG_AgentContainer.h"
#include "TVNO_NavMeshManager.h"

namespace
{
	f32 locFlatDistance(const QC_Vector3f& aA, const QC_Vector3f& aB)
	{
		const f32 dx = aA.x - aB.x;
		const f32 dz = aA.z - aB.z;
		return QC_Sqrt(dx * dx + dz * dz);
	}

	// The unit that moves for the shooter: the transport it rides in, else
	// the shooter's own unit.
	PLG_Unit* locMovingUnit(PLG_Unit* aShooterUnit)
	{
		PLG_Game* game = PLG_Game::GetCurrent();
		if (!game || !aShooterUnit)
			return aShooterUnit;
		PLG_Unit* transport = game->GetUnitRelations().GetRelatedUnit(PLG_UnitRelation::Contained, aShooterUnit, nullptr);
		return transport ? transport : aShooterUnit;
	}

	// The objects of the game's object grid that could stand between a follow
	// place and the target: this build has no object grid, so nothing blocks.
	bool locIsSegmentBlocked(const QC_Vector3f& /*aFrom*/, const QC_Vector3f& /*aTo*/)
	{
		return false;
	}
}

PLG_ShooterTarget::PLG_ShooterTarget(PLG_Shooter* aShooter, PLG_IShooterProjectiles* aProjectileContainer)
	: myShooter(aShooter)
	, myProjectileContainer(aProjectileContainer)
{
}

QC_Vector3f PLG_ShooterTarget::GetRandomPointNear(f32 aRadius)
{
	const s32 a = QC_Rand15();
	const s32 b = QC_Rand15();
	// Both components run from -50 to 49, so the pair can be (0, 0). It is then left unnormalised
	// and the result is GetPosition itself.
	QC_Vector3f direction(f32(a % 100 - 50), 0.0f, f32(b % 100 - 50));
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	const s32 c = QC_Rand15();
	// The factor stops at 0.99: a remainder of 25 with a radius of 40 gives 10 metres.
	const f32 distance = f32(c % 100) * aRadius * 0.01f;
	return GetPosition() + direction * distance;
}

TVNG_Agent* PLG_ShooterTarget::FindAgent(u16 anId)
{
	// NO_TARGET also lies above FIRST_OTHER_AGENT_ID, so without this test it would be looked up
	// in the agent container.
	if (anId == NO_TARGET)
		return nullptr;
	if (anId < FIRST_OTHER_AGENT_ID)
		return FindUnit(anId);
	const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
	return agents ? agents->GetAgent(anId) : nullptr;
}

PLG_Unit* PLG_ShooterTarget::FindUnit(u16 anId)
{
	if (anId >= FIRST_OTHER_AGENT_ID)
		return nullptr;
	PLG_Game* game = PLG_Game::GetCurrent();
	return game ? game->GetUnits().GetUnit(anId) : nullptr;
}

void PLG_ShooterTarget::PrivDropFromShooter()
{
	myShooter->DropTarget(true);
}

void PLG_ShooterTarget::PrivCannotFire(FollowKind aKind, bool aFollowFlag, f32& aNextCheckTime)
{
	if (!aFollowFlag || !myShooter->myCanMoveAndFireFlag)
	{
		PrivDropFromShooter();
		return;
	}
	const f32 now = QI_Time::ourCurrentTime;
	PLG_Unit* unit = myShooter->GetUnit();
	PLG_Unit* moving = locMovingUnit(unit);
	PLG_Mover* mover = moving ? PLG_Mover::Of(*moving) : nullptr;
	// Until the check time passes the previous order stands. Without a mover nothing is ordered,
	// and the target is kept.
	if (now < aNextCheckTime || !mover)
		return;
	const QC_Vector3f destination = PrivFollowDestination();
	// Measured from the shooter's own unit, even when a transport does the moving.
	const f32 distance = locFlatDistance(*unit->GetPosition(), destination);
	const f32 minRange = myShooter->GetMinRange();
	// Too close to fire: with a minimum range of 30 and the target 20 away, the unit has to back
	// off to a place around the target.
	if (minRange > distance)
	{
		const QC_Vector3f place = PrivFollowPosition(aKind, GetPosition());
		// Only an accepted order moves the check time on; a refused one gives the target up.
		if (mover->MoveToPosition(place, 100.0f, 0.0f, false, -1))
		{
			myShooter->myMovingToAttackFlag = true;
			aNextCheckTime = now + 8.0f;
		}
		else
			PrivDropFromShooter();
		return;
	}
	myShooter->myMovingToAttackFlag = true;
	switch (aKind)
	{
	case FOLLOW_UNIT:
	{
		PLG_Unit* target = PrivFollowedUnit();
		if (!target)
			return;
		const f32 preferred = myShooter->GetPreferredRange();
		f32 range = preferred;
		// Already within preferred range and still unable to fire, so the unit closes in further,
		// but not nearer than the minimum range or the two radii. With preferred 80, minimum 10
		// and radii 3 and 4, a distance of 60 gives 10, while a distance of 100 keeps 80.
		if (distance < preferred)
		{
			const f32 radii = unit->GetType()->GetRadius() + target->GetType()->GetRadius();
			range = minRange > radii ? minRange : radii;
		}
		(void)mover->Follow(*target, range, 0.0f, -1);
		aNextCheckTime = now + 2.0f;
		if (const PLG_Mover* targetMover = PLG_Mover::Of(*target); targetMover && targetMover->IsMoving())
			PLG_AttackSubGroup::OnTargetMoving(*unit, target->GetUnitId());
		break;
	}
	case FOLLOW_POSITION:
		(void)mover->MoveToPosition(destination, 100.0f, 0.0f, false, -1);
		aNextCheckTime = now + 2.0f;
		break;
	case FOLLOW_AGENT:
		(void)mover->MoveToPosition(destination, 0.0f, 0.0f, false, -1);
		aNextCheckTime = now + 8.0f;
		break;
	}
}

QC_Vector3f PLG_ShooterTarget::PrivFollowPosition(FollowKind aKind, const QC_Vector3f& aTarget)
{
	PLG_Shooter& shooter = *myShooter;
	PLG_Unit* unit = shooter.GetUnit();
	const QC_Vector3f unitPosition = *unit->GetPosition();
	bool skipFlanksFlag = false;
	// The remembered target is replaced only once the real one is more than the maximum range away
	// from it. With a range of 100, a target that moved 60 keeps the old reference; one that moved
	// 120 resets it, and this call then skips the flanks.
	if (locFlatDistance(aTarget, shooter.myFollowTargetPosition) > shooter.GetMaxRange())
	{
		shooter.myFollowTargetPosition = aTarget;
		shooter.myFollowShooterPosition = unitPosition;
		skipFlanksFlag = true;
	}
	const QC_Vector3f& remembered = shooter.myFollowTargetPosition;
	QC_Vector3f direction(unitPosition.x - remembered.x, 0.0f, unitPosition.z - remembered.z);
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	const bool segmentTestFlag = aKind != FOLLOW_POSITION;
	const PLG_Mover* mover = PLG_Mover::Of(*locMovingUnit(unit));
	const f32 preferred = shooter.GetPreferredRange();
	if (!skipFlanksFlag && mover)
	{
		// The direction turned by +90 and -90 degrees about the vertical axis.
		QC_Vector3f first = remembered + QC_Vector3f(direction.z, 0.0f, -direction.x) * preferred;
		QC_Vector3f second = remembered + QC_Vector3f(-direction.z, 0.0f, direction.x) * preferred;
		// Nearness counts from where the unit stood when the target was remembered, so its own
		// walk does not shift that reference point.
		if (locFlatDistance(second, shooter.myFollowShooterPosition) < locFlatDistance(first, shooter.myFollowShooterPosition))
		{
			const QC_Vector3f nearer = second;
			second = first;
			first = nearer;
		}
		for (const QC_Vector3f& candidate : {first, second})
		{
			if (mover->IsPassable(candidate) && !(segmentTestFlag && locIsSegmentBlocked(candidate, aTarget)))
				return candidate;
		}
	}
	// Halfway between minimum and preferred range on the unit's side: ranges of 20 and 80 put it
	// 50 from the remembered target.
	const QC_Vector3f middle = remembered + direction * ((preferred + shooter.GetMinRange()) * 0.5f);
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	const s32 layer = mover ? mover->GetPathType() : 0;
	// A missing map, mesh or mesh layer counts as passed, so the middle place is then not refused
	// for lack of data.
	const bool insideFlag = !map || map->IsInsidePlayableArea(middle.x, middle.z);
	const bool onMeshFlag = !mesh || !mesh->HasLayer(layer) || mesh->IsPositionFree(middle, layer);
	if (insideFlag && onMeshFlag && !(segmentTestFlag && locIsSegmentBlocked(middle, aTarget)))
		return middle;
	// The last resort is not tested: one metre from the remembered target toward the unit.
	return remembered + direction;
}

PLG_IShooterProjectiles::Shot PLG_ShooterTarget::PrivShot(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, s32 aShooterIndex,
	u8 aPlayerSlot, const Ice* aParasites) const
{
	PLG_IShooterProjectiles::Shot shot;
	shot.myUnitId = myShooter->GetUnit()->GetUnitId();
	shot.myStart = aStart;
	shot.myVelocity = aVelocity;
	shot.myShooterIndex = aShooterIndex;
	shot.myPlayerSlot = aPlayerSlot;
	shot.myParasites = aParasites;
	shot.myIgnoreForestDamageReductionFlag = myShooter->myIgnoreForestDamageReductionFlag;
	return shot;
}
