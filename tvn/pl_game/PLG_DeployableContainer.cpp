/*
 * Creates, tracks and deletes the deployables of a match and keeps the object grid and the players
 * in step with the list. Create looks up the type, lists the new object, then tells the players
 * and adds it to the grid. Remove and Update both walk the list backwards and leave the actual
 * removal to PrivRemoveAt.
 */
#include "PLG_DeployableContainer.h"

#include "PLG_ObjectGrid.h"
#include "PLG_PlayerContainer.h"
#include "QC_Debug.h"
#include "TVNG_Deployable.h"
#include "TVNG_IDeployableObservable.h"
#include "TVNO_DeployableType.h"
#include "TVNO_TypeLists.h"

PLG_DeployableContainer::PLG_DeployableContainer(const QC_GrowingArray<TVNO_DeployableType*>* someTypes, PLG_ObjectGrid* aGrid,
	PLG_PlayerContainer* somePlayers)
	: myTypes(someTypes)
	, myGrid(aGrid)
	, myPlayers(somePlayers)
	, myNextId(0)
{
	myDeployables.Init(10, 10);
}

PLG_DeployableContainer::~PLG_DeployableContainer()
{
	for (TVNG_Deployable* deployable : myDeployables)
	{
		// The grid is borrowed and holds plain pointers, so each object leaves it before it is
		// deleted.
		if (myGrid)
			myGrid->Remove(deployable);
		delete deployable;
	}
	myDeployables.Clear();
}

TVNG_Deployable* PLG_DeployableContainer::Create(const Ice* aDeployableData, const QC_Vector3f& aPosition, PLCO_IPlayer* anOwner)
{
	const TVNO_DeployableType* type = myTypes && aDeployableData ? TVNO_FindDeployableTypeByData(*myTypes, aDeployableData) : nullptr;
	if (!type)
	{
		QC_ERROR("PLG_DeployableContainer::Create(): DESIGNTEAM: no deployable type was made from the data given");
		return nullptr;
	}
	// The id is taken before the object is listed, so a failed Add leaves a gap in the ids and
	// never a reused one.
	const u32 id = myNextId++;
	TVNG_Deployable* deployable = new TVNG_Deployable(id, *type, aPosition, anOwner);
	if (!myDeployables.Add(deployable))
	{
		QC_ERROR("PLG_DeployableContainer::Create(): no room for deployable %u", id);
		delete deployable;
		return nullptr;
	}
	if (myPlayers)
		myPlayers->DeployableCreate(*deployable);
	if (myGrid)
		myGrid->Add(deployable);
	return deployable;
}

void PLG_DeployableContainer::PrivRemoveAt(s32 anIndex)
{
	TVNG_Deployable* deployable = myDeployables[anIndex];
	// The grid and the players get the object itself, so both calls come before the delete.
	if (myGrid)
		myGrid->Remove(deployable);
	if (myPlayers)
		myPlayers->DeployableRemoved(*deployable);
	delete deployable;
	// With four entries, removing index 1 moves entry 3 there and leaves three. The order of the
	// list is not kept, and indexes held by callers may go stale.
	myDeployables[anIndex] = myDeployables[myDeployables.Count() - 1];
	myDeployables.SetSize(myDeployables.Count() - 1);
}

void PLG_DeployableContainer::Remove(u32 anId)
{
	// Going backwards, the entry that PrivRemoveAt moves into place i has already been tested, so
	// none is skipped.
	for (s32 i = myDeployables.Count() - 1; i >= 0; --i)
	{
		if (myDeployables[i]->GetObjectId() == anId)
			PrivRemoveAt(i);
	}
}

bool PLG_DeployableContainer::Update()
{
	for (s32 i = myDeployables.Count() - 1; i >= 0; --i)
	{
		TVNG_Deployable* deployable = myDeployables[i];
		if (deployable->GetHealth() > 0)
			continue;
		// The observer is told first, while the object still exists to supply its id.
		if (TVNG_IDeployableObservable* observer = deployable->GetObserver())
			observer->DeployableDestroyed(deployable->GetObjectId());
		PrivRemoveAt(i);
	}
	return true;
}
