/*
 * Creates a deployable at full health with zero armour and keys its destroyable record by an
 * offset running number: 7 becomes 0x40000007.
 */
#include "TVNG_Deployable.h"

#include "TVNO_DeployableType.h"

TVNG_Deployable::TVNG_Deployable(u32 aRunningNumber, const TVNO_DeployableType& aType, const QC_Vector3f& aPosition, PLCO_IPlayer* anOwner)
	: TVNG_GameObject_Destroyable(aType.GetCollision().GetObject(), 0, s32(aType.GetHealth()), s32(aType.GetHealth()), aPosition,
		  QC_Vector3f(0.0f, 0.0f, 0.0f), aRunningNumber, ourInstanceIdBase + aRunningNumber)
	, myType(aType)
	, myOwner(anOwner)
	, myObserver(nullptr)
{
}

void TVNG_Deployable::TakeDirectDamage(s32 anAmount, u16, s32, const QC_Vector3f&, PLCO_IPlayer*, bool)
{
	// Health may drop below zero here, and UpdateDamageState is not called.
	myHealth -= anAmount;
}
