// TV3D_SkyPasses: the sun's and the clouds' steps of the world's frame, so
// that the world calls each with one line at its place: the mood values
// (the update), the light shafts (early), the clouds' first layers and the
// sun disc (after the sky), the sun's occlusion pass (after the shadows),
// the clouds' second layers (after the water), and the last layers and the
// flares (after the transparent objects; the world draws the shafts over the
// view between them).
// Either the sun or the clouds may be null. Main thread only.
#pragma once

#include "QC_Types.h"

class TV3D_CloudsManager;
class TV3D_Sun;

// The frame's sunlight and wind, as the world has them.
struct TV3D_SkyFrame
{
	f32 myLightDirection[3] = {0.0f, -1.0f, 0.0f}; // where sunlight travels
	f32 myLightColor[3] = {1.0f, 1.0f, 1.0f};
	f32 myWind[2] = {}; // the environment's wind direction x its strength
	f32 myCameraHeight = 0.0f;
	bool myMegamapFlag = false;
	// The light shafts: on while the environment's cutoff is below 1.
	f32 myShaftCutoff = 2.0f;
	f32 myShaftIntensity = 0.0f;
};

struct TV3D_SkyPasses
{
	// While the mood manager is enabled: the sun's two size scales and the
	// clouds' wind speed scale from their mood variables.
	static void ReadMoods(TV3D_Sun* aSun, TV3D_CloudsManager* aClouds);
	static void RenderLightShafts(TV3D_CloudsManager* aClouds, const TV3D_SkyFrame& aFrame);
	// The wind step, the layers of key 0 (unless the camera is above them),
	// the sun's direction and the clouds' cover, then the sun disc.
	static void RenderFirst(TV3D_CloudsManager* aClouds, TV3D_Sun* aSun, const TV3D_SkyFrame& aFrame);
	static void RenderSunOcclusion(TV3D_Sun* aSun);
	static void RenderSecond(TV3D_CloudsManager* aClouds, const TV3D_SkyFrame& aFrame);
	static void RenderLast(TV3D_CloudsManager* aClouds, const TV3D_SkyFrame& aFrame);
	static void RenderFlares(TV3D_Sun* aSun);
};
