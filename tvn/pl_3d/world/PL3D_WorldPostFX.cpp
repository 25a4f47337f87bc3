// The world's part of the post effects: the light shafts over the view.
#include "PL3D_World.h"

#include "PL3D_Environment.h"
#include "TV3D_CloudsManager.h"
#include "TV3D_PostFX.h"
#include "TV3D_SkyPasses.h"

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
