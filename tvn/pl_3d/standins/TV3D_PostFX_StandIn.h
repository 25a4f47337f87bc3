// TV3D_PostFX_StandIn: the post-effect module's light-shaft pass until the
// world draws the shafts through the module: it adds the light-shaft texture
// over the 3D view's viewport in the sunlight's colour times the intensity
// ("LightShaftPass" of "surfaces/game/tvn_light_shafts.sur"). The altitude,
// sun-direction and darkening terms of the module's pass are not applied.
// TV3D_PostFX::RenderLightShafts replaces it.
#pragma once

#include "QC_Types.h"

class QR_Texture;

class TV3D_PostFX_StandIn
{
public:
	static void RenderLightShafts(QR_Texture* aTexture, f32 anIntensity, const f32 (&aSunColor)[3]);
	// Drops the surface instance (at the world's end).
	static void Release();
};
