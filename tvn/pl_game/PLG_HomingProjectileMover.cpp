/*
 * Gives homing projectiles their target, either an object looked up by id or a fixed position, and
 * builds the mover around it. An object target is resolved anew at each request, so the mover
 * follows it as it moves and learns when it is gone.
 */
#include "PLG_HomingProjectileMover.h"

#include "PLG_Unit.h"
#include "PLG_UnitContainer.h"
#include "TVNG_AgentContainer.h"

#include <new>

bool PLG_HomingProjectileMover::UnitTarget::GetPosition(QC_Vector3f& aPositionOut)
{
	// Units through the unit container, other objects through the agents;
	// 512 stands for "no unit" and never resolves.
	const TVNG_GameObject* object = nullptr;
	if (myTargetId < PLG_UnitContainer::MAX_UNITS)
	{
		const PLG_UnitContainer* units = PLG_UnitContainer::ourInstance;
		object = units ? units->GetUnit(myTargetId) : nullptr;
	}
	else if (myTargetId != PLG_UnitContainer::MAX_UNITS && myTargetId != TVNG_AgentContainer::NO_AGENT)
	{
		const TVNG_AgentContainer* agents = TVNG_AgentContainer::ourInstance;
		object = agents ? agents->GetAgent(myTargetId) : nullptr;
	}
	// On false aPositionOut is left untouched, so the caller has to test the result before reading
	// it.
	if (!object)
		return false;
	aPositionOut = object->GetWorldCentre();
	return true;
}

PLG_HomingProjectileMover* PLG_HomingProjectileMover::CreateAtUnit(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, f32 aHomingValue,
	u16 aTargetId, const PLCO_IMapGround& aGround)
{
	// Both allocations return null instead of throwing, so the caller has to expect a null mover.
	UnitTarget* target = new (std::nothrow) UnitTarget(aTargetId);
	if (!target)
		return nullptr;
	PLG_HomingProjectileMover* mover = new (std::nothrow) PLG_HomingProjectileMover(aStart, aVelocity, aGround, aHomingValue, target);
	// When the mover could not be allocated its constructor never ran and nothing took over the
	// target, so it is deleted here. On success the target stays with the mover.
	if (!mover)
		delete target;
	return mover;
}

PLG_HomingProjectileMover* PLG_HomingProjectileMover::CreateAtPosition(const QC_Vector3f& aTarget, const QC_Vector3f& aStart,
	const QC_Vector3f& aVelocity, f32 aHomingValue, const PLCO_IMapGround& aGround)
{
	PositionTarget* target = new (std::nothrow) PositionTarget(aTarget);
	if (!target)
		return nullptr;
	PLG_HomingProjectileMover* mover = new (std::nothrow) PLG_HomingProjectileMover(aStart, aVelocity, aGround, aHomingValue, target);
	// As in CreateAtUnit, the target is still this function's to delete when there is no mover.
	if (!mover)
		delete target;
	return mover;
}
