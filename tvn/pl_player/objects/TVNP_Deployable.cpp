/*
 * Builds a deployed object in two steps, first the game object with its collision shape and
 * placement, then its model from the 3D world. Create hands out only objects that have a model,
 * and the destructor frees it.
 */
#include "TVNP_Deployable.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "TVNO_DeployableType.h"

TVNP_Deployable* TVNP_Deployable::Create(const QC_Vector3f& aPosition, s32 anId, const TVNO_DeployableType& aType, f32 aHeading,
	s32 anOwner, void* anExtra)
{
	TVNP_Deployable* deployable = new TVNP_Deployable(aPosition, anId, aType, anOwner, anExtra);
	const QC_Matrix33 rotation = RotationFromAngles(aHeading, 0.0f, 0.0f);
	deployable->Place(aPosition, rotation);
	PL3D_World* world = PL3D_World::ourInstance;
	const char* model = aType.GetModelFile();
	if (world && model && model[0])
	{
		const f32 position[3] = { aPosition.x, aPosition.y, aPosition.z };
		deployable->myRep = world->CreateModel(rotation, model, position, 0.0f);
	}
	// Covers a missing world, an empty model name and a failed creation alike. myRep is still null
	// here, so the destructor has nothing to free.
	if (!deployable->myRep)
	{
		delete deployable;
		return nullptr;
	}
	return deployable;
}

TVNP_Deployable::TVNP_Deployable(const QC_Vector3f& aPosition, s32 anId, const TVNO_DeployableType& aType, s32 anOwner, void* anExtra)
	: TVNP_GameObject_Meshed(aType.GetCollision().GetObject())
	, myType(aType)
	, myId(anId)
	, myOwnerValue(anOwner)
	, myExtra(anExtra)
{
	SetPosition(aPosition);
}

TVNP_Deployable::~TVNP_Deployable()
{
	delete myRep;
	myRep = nullptr;
}
