// The world's water draw: what the water reads of the frame (the cloud
// shadow's frame and texture, the environment's shadow values) and its draw.
#include "PL3D_World.h"

#include "PL3D_Environment.h"
#include "QR_Light.h"
#include "QR_View.h"
#include "TV3D_Water.h"

#include <algorithm>
#include <cmath>

bool PL3D_World::ComputeCloudShadowFrame(const f32 (&aCamera)[3], const f32 (&aSun)[3], f32 (&aCentreOut)[3],
	f32 (&anAxis1Out)[3], f32 (&anAxis2Out)[3])
{
	// a = normalize(sun x (0, 1, 0)), b = sun x a.
	const f32 length = std::sqrt(aSun[2] * aSun[2] + aSun[0] * aSun[0]);
	if (!(length > 0.0f))
		return false;
	const f32 a[3] = {-aSun[2] / length, 0.0f, aSun[0] / length};
	const f32 b[3] = {aSun[1] * a[2] - aSun[2] * a[1], aSun[2] * a[0] - aSun[0] * a[2], aSun[0] * a[1] - aSun[1] * a[0]};
	// The camera at most 100 high, on the shadow texture's texel grid (4000
	// units over 1024 texels) along each axis in turn.
	f32 o[3] = {aCamera[0], std::min(aCamera[1], 100.0f), aCamera[2]};
	for (const f32* axis : {a, b})
	{
		const f32 along = std::fmod(o[0] * axis[0] + o[1] * axis[1] + o[2] * axis[2], 3.90625f);
		for (s32 k = 0; k < 3; ++k)
			o[k] -= axis[k] * along;
	}
	for (s32 k = 0; k < 3; ++k)
	{
		aCentreOut[k] = o[k];
		anAxis1Out[k] = a[k];
		anAxis2Out[k] = b[k];
	}
	return true;
}

void PL3D_World::UpdateCloudShadowFrame()
{
	if (!myView || !mySunLight)
		return;
	const f32(&m)[4][4] = myView->myCamera.myWorldMatrix.m;
	const f32 camera[3] = {m[3][0], m[3][1], m[3][2]};
	const f32 sun[3] = {mySunLight->myPosition[0], mySunLight->myPosition[1], mySunLight->myPosition[2]};
	(void)ComputeCloudShadowFrame(camera, sun, myCloudShadowCentre, myCloudShadowAxis1, myCloudShadowAxis2);
}

void PL3D_World::RenderWater()
{
	if (!myWater)
		return;
	TV3D_WaterFrame& frame = myWater->myFrame;
	const PL3D_Environment* environment = PL3D_Environment::ourEnvironment;
	frame.myValidFlag = environment != nullptr;
	frame.myCloudShadowTexture = myCloudShadowTexture;
	for (s32 k = 0; k < 3; ++k)
	{
		frame.myCloudShadowCenter[k] = myCloudShadowCentre[k];
		frame.myCloudShadowAxis1[k] = myCloudShadowAxis1[k];
		frame.myCloudShadowAxis2[k] = myCloudShadowAxis2[k];
	}
	if (environment)
	{
		for (s32 k = 0; k < 3; ++k)
			frame.myShadowColor[k] = environment->myShadowColor[k];
		frame.myShadowFactor = environment->myCurrent.myShadowFactor;
		frame.myCloudShadowDensity = environment->myCloudShadowDensity;
	}
	myWater->Render();
}
