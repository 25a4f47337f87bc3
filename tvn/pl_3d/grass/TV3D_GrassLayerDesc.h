// TV3D_GrassLayerDesc: one grass layer as the map data (or the console's
// "GrassLoad") describes it, a plain record copied by value. The world's
// grass reader fills it; TV3D_GrassLayer::Create builds a layer from it.
#pragma once

#include "QC_Types.h"

struct TV3D_GrassLayerDesc
{
	enum : u32
	{
		NAME_SIZE = 256,
	};

	char myWeightMapFile[NAME_SIZE];
	char myGrassTextureFile[NAME_SIZE];
	char myGroundColorMapFile[NAME_SIZE];
	char myFadeTextureFile[NAME_SIZE];
	// Empty or "<empty>": "surfaces/dummy".
	char myGroundSpecWeightMapFile[NAME_SIZE];
	// Blade variants side by side in the atlas, 1 to 8.
	s32 myNumBladeQuadsInTexture;
	f32 myWidth;
	f32 myHeight;
	f32 myFadeDist;
	s32 myColorTint[3]; // 0 to 255
	f32 myHeightFadeFactor;
	f32 myWeightThreshold; // 0 to 1
	f32 myWindFactor;
};
