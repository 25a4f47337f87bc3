// TV3D_CloudLayerDefinition: one cloud layer's set-up as the map's clouds
// data gives it (a "mySystemList" entry) and the layer's console variables
// change it: the placement of its billboards, their size, shading,
// backlight, fade and wind, their share of the sun's cover and the files of
// its textures and surfaces. SetDefaults gives a layer of 400 grouped
// camera-facing billboards over a 4000-unit square.
#pragma once

#include "QC_Types.h"

#include <string>

struct TV3D_CloudLayerDefinition
{
	TV3D_CloudLayerDefinition() { SetDefaults(); }
	void SetDefaults();

	s32 myDisableFlag;
	s32 myDistributionType; // 0 random groups, else a lattice
	s32 myCount;
	s32 myRandomSeed; // negative: the millisecond clock at the build
	s32 myBillboardType; // 0 camera-facing, else flat
	s32 myGroupCountBase;
	s32 myGroupCountSpread;
	f32 myGroupSpacingBaseRelSize;
	f32 myGroupSpacingSpreadRelSize;
	f32 myClusterShade;
	f32 myBacklightBase;
	f32 myBacklightTopLightScale;
	f32 myBacklightAlphaInvertBase;
	f32 myBacklightAlphaInvertScale;
	f32 myBacklightAlphaScale;
	f32 myBacklightExponent;
	f32 myBacklightSideFactor;
	f32 myBacklightColor[3];
	f32 myTransparency;
	f32 myColorLight[3];
	f32 myColorDark[3];
	f32 myBottomShade;
	f32 mySideScale;
	f32 myFarDist;
	f32 myFarFadeStartRelative;
	f32 myYBase;
	f32 myYSpread;
	f32 mySizeBaseX;
	f32 mySizeBaseZ;
	f32 mySizeSpread;
	f32 myWindSpeedScale;
	f32 mySunOcclusionScale;
	f32 mySunOcclusionExponent;
	std::string myCloudsMasksFile;
	std::string myCloudsNoiseFile;
	std::string myStandardSurface;
	std::string myFlatSurface;
};
