// The world's water draw: what the water reads of the frame (the cloud
// shadow and the environment's shadow values) and its draw.
#include "PL3D_World.h"

#include "PL3D_Environment.h"
#include "TV3D_Water.h"

void PL3D_World::RenderWater()
{
	if (!myWater)
		return;
	TV3D_WaterFrame& frame = myWater->myFrame;
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	frame.myValidFlag = environment != nullptr;
	frame.myCloudShadowTexture = myCloudShadowTexture;
	if (environment)
	{
		for (s32 k = 0; k < 3; ++k)
			frame.myShadowColor[k] = environment->myShadowColor[k];
		frame.myShadowFactor = environment->myCurrent.myShadowFactor;
		frame.myCloudShadowDensity = environment->myCloudShadowDensity;
	}
	myWater->Render();
}
