/*
 * Turns the map's prop instances into destroyable objects, then finds them by object id and sends
 * their states to a single player. Create walks the instance layers once; the later calls use the
 * list filled by that walk, since nothing is added afterwards. The list owns the objects and the
 * grid only refers to some of them, so a given grid has to outlive the container.
 */
#include "TVNG_GameObject_DestroyableContainer.h"

#include "Ice.h"
#include "PLCO_IPlayer.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceManager.h"
#include "PLG_ObjectGrid.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "TVNG_Bridge.h"
#include "TVNG_GameObject_Destroyable.h"
#include "TVNG_GameObject_Destroyable_Path.h"
#include "TVNO_PropType.h"
#include "TVNO_PropTypeSet.h"

TVNG_GameObject_DestroyableContainer* TVNG_GameObject_DestroyableContainer::Create(const PLCO_MissionInfo& aMission,
	const TVNO_PropTypeSet& aTypes, PLG_ObjectGrid* aGrid)
{
	TVNG_GameObject_DestroyableContainer* container = new TVNG_GameObject_DestroyableContainer(aMission, aTypes, aGrid);
	if (container->PrivInit())
		return container;
	// The destructor also takes back a half-finished walk: objects made before the failure leave
	// the grid and are freed.
	delete container;
	return nullptr;
}

TVNG_GameObject_DestroyableContainer::TVNG_GameObject_DestroyableContainer(const PLCO_MissionInfo& aMission, const TVNO_PropTypeSet& aTypes,
	PLG_ObjectGrid* aGrid)
	: myMission(aMission)
	, myTypes(aTypes)
	, myGrid(aGrid)
{
	(void)myObjects.Init(50, 25, true);
}

TVNG_GameObject_DestroyableContainer::~TVNG_GameObject_DestroyableContainer()
{
	for (s32 i = myObjects.Count() - 1; i >= 0; --i)
	{
		// An object leaves the grid before it is deleted, or the grid would keep a dangling
		// pointer.
		if (myGrid)
			myGrid->Remove(myObjects[i]);
		delete myObjects[i];
	}
	myObjects.Clear();
}

bool TVNG_GameObject_DestroyableContainer::PrivInit()
{
	// Layer order decides the persistent ids, as the numbering runs on across layers: after 4
	// objects from layer 0, the first of layer 1 gets id 5.
	for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
	{
		if (!PrivWalkInstances(myMission.GetPropInstances(layer)))
			return false;
	}
	return true;
}

bool TVNG_GameObject_DestroyableContainer::PrivWalkInstances(const Ice* anInstances)
{
	const u32 count = Ice::GetNumMembers(anInstances, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* instance = Ice::GetMemberAtIndex(anInstances, i);
		const char* typeName = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
		const Ice* typeData = myMission.GetPropTypeByHash(QC_HashString(typeName ? typeName : ""));
		if (!typeData)
		{
			QC_ERROR("TVNG_GameObject_Destroyable_Container::Init(): failed to find building type data '%s'", typeName ? typeName : "");
			return false;
		}
		TVNO_PropType* type = myTypes.FindType(Ice::GetName(typeData));
		// Unlike a type name missing from the mission data, this is no failure: the instance is
		// passed over and uses up no persistent id.
		if (!type || !type->IsDestroyable())
			continue;
		QC_Vector3f position;
		QC_Vector3f degrees;
		Ice::GetPositionAndHPB(instance, position, degrees);
		const QC_Vector3f angles = TVNG_GameObject_Static::MapRadians(degrees);
		TVNO_CollisionObject* shape = TVNG_GameObject_Static::PropTypeShape(*type);
		if (!shape)
		{
			QC_ERROR("TVNG_GameObject_Destroyable_Container::Init(): no shape for the type '%s'", typeName);
			return false;
		}
		// The centre of the type's box: with position x 100, minimum -4 and half extent 5, x
		// becomes 101.
		const QC_Vector3f place = position + type->GetBoundingMin() + type->GetBoundingHalfExtents();
		const u32 objectId = Ice::GetName(instance);
		const u32 instanceId = u32(myObjects.Count() + 1);
		TVNG_GameObject_Destroyable* object = nullptr;
		if (!type->DeathAffectsPathFinding())
		{
			object = new TVNG_GameObject_Destroyable(shape, type->GetArmor(), type->GetHealth(), type->GetHealth(), place, angles, objectId,
				instanceId);
		}
		else if (type->GetRepairLinks().Count() > 0)
		{
			object = TVNG_Bridge::Create(*type, myTypes, objectId, place, angles, shape, instanceId);
			if (!object)
			{
				QC_ERROR("Failed to create Bridge");
				return true;
			}
		}
		else
		{
			// Example for the health lost: maximum 200 and fraction 0.5 leave 100, which is above
			// 66 but not above 132, so state 1.
			TVNG_GameObject_Destroyable_Path* path = new TVNG_GameObject_Destroyable_Path(place, angles, *type, objectId, shape, instanceId);
			// Built whole first, so that a destruction reaches the path
			// object's own handler; a loaded object keeps its saved health.
			if (!PLCO_PersistenceManager::IsLoading())
				path->ApplyHealthLost(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myHealthLostPercentage", instance));
			object = path;
		}
		(void)myObjects.Add(object);
		// The instance's own position is tested, not the box centre. An object left out of the
		// grid still stays in the list.
		if (myGrid && myMission.IsNearPlayfield(position))
			myGrid->Add(object);
	}
	return true;
}

TVNG_GameObject_Destroyable* TVNG_GameObject_DestroyableContainer::FindByObjectId(u32 anObjectId) const
{
	for (s32 i = 0; i < myObjects.Count(); ++i)
	{
		if (myObjects[i]->GetObjectId() == anObjectId)
			return myObjects[i];
	}
	return nullptr;
}

bool TVNG_GameObject_DestroyableContainer::SendStateTo(PLCO_IPlayer& aPlayer) const
{
	for (s32 i = 0; i < myObjects.Count(); ++i)
	{
		// A refusal leaves the earlier objects already sent, and a new call starts again from the
		// first.
		if (!myObjects[i]->SendStateTo(aPlayer))
			return false;
	}
	return true;
}
