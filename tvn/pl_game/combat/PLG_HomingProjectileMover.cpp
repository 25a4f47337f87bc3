/*
 * Both factories allocate the target first and pass it to locCreate, which builds the mover around
 * it, so a failure of either allocation ends in the same place. UnitTarget keeps only an id and
 * looks the object up again on each GetPosition call, so no pointer to a dead unit is held between
 * calls.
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
	// Id 511 is looked up as a unit, 512 falls through both branches, and 600 goes to the agents.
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
	if (!object)
		return false;
	// The output is written only on success; on false the caller's vector keeps its value.
	aPositionOut = object->GetWorldCentre();
	return true;
}

namespace
{
	// The mover flying at aTarget (owned from here on); null, nothing left,
	// when either cannot be made.
	PLG_HomingProjectileMover* locCreate(PLCO_HomingProjectileMover::Target* aTarget, const QC_Vector3f& aStart, const QC_Vector3f& aVelocity,
		f32 aHomingValue, const PLCO_IMapGround& aGround)
	{
		if (!aTarget)
			return nullptr;
		PLG_HomingProjectileMover* mover = new (std::nothrow) PLG_HomingProjectileMover(aStart, aVelocity, aGround, aHomingValue, aTarget);
		// Without a mover nothing else owns the target, so it is freed here.
		if (!mover)
			delete aTarget;
		return mover;
	}
}

PLG_HomingProjectileMover* PLG_HomingProjectileMover::CreateAtUnit(const QC_Vector3f& aStart, const QC_Vector3f& aVelocity, f32 aHomingValue,
	u16 aTargetId, const PLCO_IMapGround& aGround)
{
	return locCreate(new (std::nothrow) UnitTarget(aTargetId), aStart, aVelocity, aHomingValue, aGround);
}

PLG_HomingProjectileMover* PLG_HomingProjectileMover::CreateAtPosition(const QC_Vector3f& aTarget, const QC_Vector3f& aStart,
	const QC_Vector3f& aVelocity, f32 aHomingValue, const PLCO_IMapGround& aGround)
{
	return locCreate(new (std::nothrow) PositionTarget(aTarget), aStart, aVelocity, aHomingValue, aGround);
}
