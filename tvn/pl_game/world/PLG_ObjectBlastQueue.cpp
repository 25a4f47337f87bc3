/*
 * Blasts wait in a queue that Add fills and Update drains by one per call, hitting the grid's
 * objects around the blast.
 */
#include "PLG_ObjectBlastQueue.h"

#include "PLG_ObjectGrid.h"
#include "PLG_Player.h"
#include "QC_Debug.h"

PLG_ObjectBlastQueue::PLG_ObjectBlastQueue(PLG_ObjectGrid* aGrid)
	: myGrid(aGrid)
{
	myBlasts.Init(10, 10);
	myResult.Init(100, 100);
}

void PLG_ObjectBlastQueue::Add(const QC_Vector3f& aPosition, s32 aDamage, f32 aRadius, PLG_Player* anOwner)
{
	PLG_ObjectBlast blast;
	blast.myPosition = aPosition;
	blast.myDamage = aDamage;
	blast.myRadius = aRadius;
	blast.myOwner = anOwner;
	if (!myBlasts.Add(blast))
		QC_ERROR("PLG_ObjectBlastQueue::Add(): no room for the blast");
}

void PLG_ObjectBlastQueue::Update()
{
	if (myBlasts.Count() == 0)
		return;
	// Copied by value, so the loop below keeps its own record whatever happens to myBlasts
	// meanwhile.
	const PLG_ObjectBlast blast = myBlasts[0];
	myResult.SetSize(0);
	if (myGrid)
		myGrid->GetGrid().FindInRadius(myResult, blast.myPosition, blast.myRadius);
	PLCO_IPlayer* player = blast.myOwner ? blast.myOwner->myPlayer : nullptr;
	for (TVNG_GameObject* object : myResult)
	{
		(void)object->GetPosition();
		object->TakeDirectDamage(blast.myDamage, 512, -1, blast.myPosition, player, false);
	}
	// With a single blast this copies the slot onto itself, and the shrink empties the queue.
	myBlasts[0] = myBlasts[myBlasts.Count() - 1];
	myBlasts.SetSize(myBlasts.Count() - 1);
}
