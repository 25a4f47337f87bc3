// TVNP_SpecMeshContainer: the map's special meshes, neither props nor
// terrain: roads, which the world lays onto the terrain, and the surround
// meshes outside the playable area. Made from the map's "mySpecMeshes"
// list (each entry: position and angles, of which only the heading is
// used, "myModel", "myType" and, for roads, "mySpecData") through the 3D
// world. "myType" exactly "TVN_ROAD" is a road; anything else a surround
// mesh.
//
// Owns the representations (the world lists them until they go). Main
// thread, or the loading thread while a match loads.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class Ice;
class PL3D_Rep;
class PL3D_World;

class TVNP_SpecMeshContainer
{
public:
	// A container filled by ReloadSpecMeshes from aSpecMeshes (null: an
	// empty list) through aWorld, or null when that fails.
	[[nodiscard]] static TVNP_SpecMeshContainer* Create(PL3D_World* aWorld, const Ice* aSpecMeshes);
	virtual ~TVNP_SpecMeshContainer();
	TVNP_SpecMeshContainer(const TVNP_SpecMeshContainer&) = delete;
	TVNP_SpecMeshContainer& operator=(const TVNP_SpecMeshContainer&) = delete;

	// Releases the representations and makes them again; false (logged)
	// at the first entry the world cannot make (those made before stay).
	[[nodiscard]] bool ReloadSpecMeshes();

	const QC_GrowingArray<PL3D_Rep*>& GetReps() const { return myReps; }
	// The last road's "mySpecData" value.
	s32 GetRoadSpecData() const { return myRoadSpecData; }

private:
	TVNP_SpecMeshContainer(PL3D_World* aWorld, const Ice* aSpecMeshes);
	void PrivRelease();

	PL3D_World* myWorld;
	const Ice* mySpecMeshes;
	QC_GrowingArray<PL3D_Rep*> myReps;
	s32 myRoadSpecData = 0;
};
