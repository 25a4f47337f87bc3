/*
 * Builds the mover in two stages, construction then spring setup; each update steps the springs
 * first, then compares the speed with the previous one, so animations start only on a crossing.
 */
#include "TVNP_SpringMover.h"

#include "Ice.h"
#include "PLP_Unit.h"
#include "PLP_VisualRep.h"
#include "QC_Debug.h"

TVNP_SpringMover* TVNP_SpringMover::Create(PLP_Unit& aUnit, const Ice* aData)
{
	TVNP_SpringMover* mover = new TVNP_SpringMover(aUnit);
	(void)mover->Reset();
	// Null data gives 0 for both values, and InitSpringVehicle still decides whether the mover
	// survives.
	const s32 config = aData ? Ice::GetMemberValueInt(Ice::FAIL_SILENT, "mySpringConfigId", aData) : 0;
	const s32 pairs = aData ? Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myNumWheelPairs", aData) : 0;
	if (!mover->InitSpringVehicle(pairs, config))
	{
		QC_ERROR("ARTTEAM: Physics data is missing or broken!");
		delete mover;
		return nullptr;
	}
	return mover;
}

void TVNP_SpringMover::Update()
{
	UpdateSpringVehicle();
	SetSpeed(myVelocity.Length());
}

void TVNP_SpringMover::SetSpeed(f32 aSpeed)
{
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	// Exactly 0.5 counts as standing: 0.4 to 0.6 plays WALK, 0.6 to 0.8 plays nothing, 0.8 to 0.5
	// plays STND.
	if (rep && aSpeed > ourMovingSpeed && myLastSpeed <= ourMovingSpeed)
		rep->PlayAnimation("WALK");
	else if (rep && aSpeed <= ourMovingSpeed && myLastSpeed > ourMovingSpeed)
		rep->PlayAnimation("STND"); // the standing state starts the idle wait again
	// Stored even without a visual representation, so a crossing made meanwhile is not replayed
	// later.
	myLastSpeed = aSpeed;
}
