/*
 * Owns the deployables and keeps the grid and the players informed as they come and go. Create and
 * CreateDynamicMember both add to the list, but only Create hands out ids and sends messages.
 * Remove and Update both delete through PrivRemoveAt, which fills the gap with the last entry.
 * Owners of loaded deployables wait in myPendingOwners as slot numbers until Update finds a player
 * object in the slot, and GetOwnerSlot reads both places so that a save made in between keeps
 * them.
 */
#include "PLG_DeployableContainer.h"

#include "PLCO_IPlayer.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLG_ObjectGrid.h"
#include "PLG_PlayerContainer.h"
#include "PLG_SavedPosition.h"
#include "QC_Debug.h"
#include "TVNG_Deployable.h"
#include "TVNG_IDeployableObservable.h"
#include "TVNO_DeployableType.h"
#include "TVNO_TypeLists.h"

#include <cstring>

namespace
{
	constexpr u32 locInstanceId = 1;
	constexpr const char* locDeployableMember = "PLG_Deployable";
	constexpr const char* locDeployableTypeParameter = "type";
	constexpr const char* locOwnerParameter = "owner";
	constexpr const char* locDeployablePositionParameters[3] = {"x", "y", "z"};
}

PLG_DeployableContainer::PLG_DeployableContainer(const QC_GrowingArray<TVNO_DeployableType*>* someTypes, PLG_ObjectGrid* aGrid,
	PLG_PlayerContainer* somePlayers)
	: PLCO_Persistent<PLG_DeployableContainer>(locInstanceId)
	, myTypes(someTypes)
	, myGrid(aGrid)
	, myPlayers(somePlayers)
	, myNextId(0)
{
	myDeployables.Init(10, 10);
	myPendingOwners.Init(4, 4);
	// The member must be registered before LoadMembers runs, because CreateDynamicMember checks
	// saved ids against the restored myNextId.
	AddMemoryMember("myNextId", &myNextId);
	(void)LoadMembers();
}

PLG_DeployableContainer::~PLG_DeployableContainer()
{
	// This loop bypasses PrivRemoveAt because the players are not to be told when the container
	// goes.
	for (TVNG_Deployable* deployable : myDeployables)
	{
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
	// The id is spent here, so a failed Add below leaves a gap in the numbering.
	const u32 id = myNextId++;
	TVNG_Deployable* deployable = new TVNG_Deployable(id, *type, aPosition, anOwner);
	if (!myDeployables.Add(deployable))
	{
		QC_ERROR("PLG_DeployableContainer::Create(): no room for deployable %u", id);
		delete deployable;
		return nullptr;
	}
	if (myPlayers)
		myPlayers->DeployableCreate(s32(deployable->GetObjectId()), deployable->GetPlayer(), s32(deployable->GetDeployableType().GetName()),
			*deployable->GetPosition(), deployable->GetHeading(), deployable->GetHealth());
	if (myGrid)
		myGrid->Add(deployable);
	return deployable;
}

void PLG_DeployableContainer::PrivRemoveAt(s32 anIndex)
{
	TVNG_Deployable* deployable = myDeployables[anIndex];
	if (myGrid)
		myGrid->Remove(deployable);
	// The id is read from the deployable, so this call has to precede the delete.
	if (myPlayers)
		myPlayers->DeployableRemoved(s32(deployable->GetObjectId()));
	delete deployable;
	// With four entries and index 1 removed, entry 3 moves to index 1 and the count becomes 3.
	// Callers looping over the list must therefore run from the back.
	myDeployables[anIndex] = myDeployables[myDeployables.Count() - 1];
	myDeployables.SetSize(myDeployables.Count() - 1);
}

void PLG_DeployableContainer::Remove(u32 anId)
{
	// The search does not stop at the first match.
	for (s32 i = myDeployables.Count() - 1; i >= 0; --i)
	{
		if (myDeployables[i]->GetObjectId() == anId)
			PrivRemoveAt(i);
	}
}

bool PLG_DeployableContainer::Update()
{
	PrivRestoreOwners();
	for (s32 i = myDeployables.Count() - 1; i >= 0; --i)
	{
		TVNG_Deployable* deployable = myDeployables[i];
		if (deployable->GetHealth() > 0)
			continue;
		// The observer hears of it while the deployable still exists. It must leave the list's
		// order alone, since index i is used again right after.
		if (TVNG_IDeployableObservable* observer = deployable->GetObserver())
			observer->DeployableDestroyed(deployable->GetObjectId());
		PrivRemoveAt(i);
	}
	return true;
}

void PLG_DeployableContainer::PrivRestoreOwners()
{
	for (s32 i = myPendingOwners.Count() - 1; i >= 0; --i)
	{
		const PendingOwner& pending = myPendingOwners[i];
		const PLG_Player* record = myPlayers ? myPlayers->GetSlot(u32(pending.mySlot)) : nullptr;
		// An empty slot keeps its entry for a later step.
		if (!record || !record->myPlayer)
			continue;
		// If the deployable was removed in the meantime, nothing matches and the entry is simply
		// dropped below.
		for (TVNG_Deployable* deployable : myDeployables)
		{
			if (deployable->GetObjectId() == pending.myId)
				deployable->SetOwner(record->myPlayer);
		}
		myPendingOwners[i] = myPendingOwners[myPendingOwners.Count() - 1];
		myPendingOwners.SetSize(myPendingOwners.Count() - 1);
	}
}

s32 PLG_DeployableContainer::GetOwnerSlot(const TVNG_Deployable& aDeployable) const
{
	// A live owner takes precedence; the pending list matters only while the deployable has no
	// player object.
	if (const PLCO_IPlayer* owner = aDeployable.GetPlayer())
		return s32(owner->GetPlayerIndex());
	for (const PendingOwner& pending : myPendingOwners)
	{
		if (pending.myId == aDeployable.GetObjectId())
			return pending.mySlot;
	}
	return ourNoOwnerSlot;
}

s32 PLG_DeployableContainer::PrivTypeIndex(const TVNG_Deployable& aDeployable) const
{
	for (s32 i = 0; myTypes && i < myTypes->Count(); ++i)
	{
		// Types are compared by address, and the index found is what gets saved, so the type list
		// needs the same order when the save is loaded.
		if ((*myTypes)[i] == &aDeployable.GetDeployableType())
			return i;
	}
	return -1;
}

bool PLG_DeployableContainer::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	for (const TVNG_Deployable* deployable : myDeployables)
	{
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locDeployableMember, deployable->GetObjectId());
		if (!member)
			return false;
		member->AddIntParameter(locDeployableTypeParameter, PrivTypeIndex(*deployable));
		member->AddIntParameter(locOwnerParameter, GetOwnerSlot(*deployable));
		// The position is stored through the helper whose counterpart, PLG_FindPositionBits, reads
		// it back under the same three names.
		PLG_AddPositionBits(*member, locDeployablePositionParameters, *deployable->GetPosition());
	}
	return true;
}

bool PLG_DeployableContainer::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	const u32 id = aMember.GetKey();
	if (std::strcmp(aMember.GetTypeName(), locDeployableMember) != 0)
	{
		QC_ERROR("PLG_DeployableContainer::CreateDynamicMember(): unknown member type %s", aMember.GetTypeName());
		return false;
	}
	// With a next id of 5, saved ids 0 to 4 can pass and 5 is refused; otherwise Create would
	// later hand out an id already in use.
	bool takenFlag = id >= myNextId;
	for (const TVNG_Deployable* deployable : myDeployables)
		takenFlag = takenFlag || deployable->GetObjectId() == id;
	s32 typeIndex = -1;
	s32 owner = ourNoOwnerSlot;
	// The null and range tests here are what make the unchecked index into myTypes below valid.
	const bool typeFlag = aMember.FindIntParameter(locDeployableTypeParameter, typeIndex) && myTypes && typeIndex >= 0 && typeIndex < myTypes->Count();
	const bool ownerFlag = aMember.FindIntParameter(locOwnerParameter, owner) &&
		(owner == ourNoOwnerSlot || (owner >= 0 && owner < s32(PLG_PlayerContainer::NUM_SLOTS)));
	QC_Vector3f position;
	const bool positionFlag = PLG_FindPositionBits(aMember, locDeployablePositionParameters, position);
	if (takenFlag || !typeFlag || !ownerFlag || !positionFlag)
	{
		// Only the first failed check is named, in the order id, type, owner, position.
		QC_ERROR("PLG_DeployableContainer::CreateDynamicMember(): deployable %u refused: %s", id,
			takenFlag ? "its id is taken or not below the next id" : (!typeFlag ? "no such type" : (!ownerFlag ? "no such owner" : "no position")));
		return false;
	}
	// The owner starts as null, because the save holds a slot number and not a player object.
	TVNG_Deployable* deployable = new TVNG_Deployable(id, *(*myTypes)[typeIndex], position, nullptr);
	if (!myDeployables.Add(deployable))
	{
		delete deployable;
		return false;
	}
	// The slot is remembered for PrivRestoreOwners; a deployable saved without an owner gets no
	// entry.
	if (owner != ourNoOwnerSlot)
		(void)myPendingOwners.Add(PendingOwner{id, owner});
	if (myGrid)
		myGrid->Add(deployable);
	return true;
}
