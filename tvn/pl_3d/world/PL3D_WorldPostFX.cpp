// The world's part of the post effects: the light shafts over the view, and
// the void shader's meshes onto the void polygons.
#include "PL3D_World.h"

#include "PL3D_Environment.h"
#include "TV3D_CloudsManager.h"
#include "TV3D_PostFX.h"
#include "TV3D_SkyPasses.h"
#include "TV3D_Void_VShader.h"

#include "QR_Mesh.h"

#include <cstring>

void PL3D_World::PrivRenderLightShafts(const TV3D_SkyFrame& aSky)
{
	TV3D_PostFX* postFX = TV3D_PostFX::ourInstance;
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	if (!myClouds || !postFX || !environment || aSky.myShaftCutoff >= 1.0f || aSky.myMegamapFlag)
		return;
	// The sun's vectors: where its light travels and its colour.
	std::memcpy(postFX->myCloudVectors[1], aSky.myLightDirection, sizeof(aSky.myLightDirection));
	std::memcpy(postFX->myCloudVectors[2], aSky.myLightColor, sizeof(aSky.myLightColor));
	// a: the strength; b: the height the shafts fade out below; c: how much
	// they follow the sun's direction; d: the darkening.
	postFX->RenderLightShafts(myClouds->GetShaftTexture(),
		environment->myLightShaftIntensity * environment->myLightShaftMultiplier,
		environment->myLightShaftCloudAltitude, environment->myLightShaftSunDirDependency,
		environment->myLightShaftDarkening);
}

void PL3D_World::AppendVoidPolygon(const TV3D_VoidPolygonRecord& aRecord)
{
	PL3D_World* world = ourInstance;
	if (!world || !aRecord.myMesh)
		return;
	PL3D_VoidPolygon polygon;
	polygon.myMesh = aRecord.myMesh;
	std::memcpy(&polygon.myMatrix.m[0][0], aRecord.myMatrix, sizeof(aRecord.myMatrix));
	polygon.myVertexCount = s32(aRecord.myMesh->myVertexCount);
	polygon.myIndexCount = s32(aRecord.myMesh->myIndexCount);
	(void)world->myVoidPolygons.Add(polygon); // dropped when the list cannot grow
}
