/*
 * Turns the map's list of special meshes into world representations and owns them until they are
 * replaced or the container goes. Create constructs the container and fills it through
 * ReloadSpecMeshes, which first empties it and then asks the world for one representation per
 * entry. The list and the world are kept as plain pointers and used again on each reload, so both
 * must still exist then.
 */
#include "TVNP_SpecMeshContainer.h"

#include "Ice.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "QC_Debug.h"
#include "QC_Matrix33.h"
#include "TVNP_GameObject_Static.h"

#include <cstring>

TVNP_SpecMeshContainer* TVNP_SpecMeshContainer::Create(PL3D_World* aWorld, const Ice* aSpecMeshes)
{
	TVNP_SpecMeshContainer* container = new TVNP_SpecMeshContainer(aWorld, aSpecMeshes);
	if (container->ReloadSpecMeshes())
		return container;
	// The entries made before the failing one are still in myReps; the destructor frees them.
	delete container;
	return nullptr;
}

TVNP_SpecMeshContainer::TVNP_SpecMeshContainer(PL3D_World* aWorld, const Ice* aSpecMeshes)
	: myWorld(aWorld)
	, mySpecMeshes(aSpecMeshes)
{
	(void)myReps.Init(20, 5);
}

TVNP_SpecMeshContainer::~TVNP_SpecMeshContainer()
{
	PrivRelease();
	myReps.Clear();
}

void TVNP_SpecMeshContainer::PrivRelease()
{
	for (PL3D_Rep* rep : myReps)
		delete rep;
	(void)myReps.SetSize(0);
}

bool TVNP_SpecMeshContainer::ReloadSpecMeshes()
{
	PrivRelease();
	const u32 count = Ice::GetNumMembers(mySpecMeshes, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(mySpecMeshes, i);
		QC_Vector3f position;
		QC_Vector3f degrees;
		Ice::GetPositionAndHPB(entry, position, degrees);
		const QC_Matrix33 rotation = TVNP_GameObject_Static::RotationFromAngles(TVNP_GameObject_Static::MapRadians(degrees).x, 0.0f, 0.0f);
		const char* model = Ice::GetMemberValue(entry, "myModel", Ice::FAIL_SILENT);
		const char* type = Ice::GetMemberValue(entry, "myType", Ice::FAIL_SILENT);
		const f32 place[3] = { position.x, position.y, position.z };
		PL3D_Rep* rep = nullptr;
		// With no world, or a missing or empty model name, rep stays null and ends in the same
		// failure as a refusal by the world.
		if (myWorld && model && model[0])
		{
			if (type && std::strcmp(type, "TVN_ROAD") == 0)
			{
				const Ice* data = Ice::GetMember(entry, "mySpecData", Ice::FAIL_SILENT);
				myRoadSpecData = data ? Ice::GetValueInt(data) : 0;
				rep = myWorld->CreateRoad(model, place, rotation);
			}
			else
				rep = myWorld->CreateSurroundMesh(model, place, rotation);
		}
		if (!rep)
		{
			QC_ERROR("TVNP_SpecMeshContainer::ReloadSpecMeshes() : Failed to create rep for '%s'", model ? model : "");
			return false;
		}
		(void)myReps.Add(rep);
	}
	return true;
}
