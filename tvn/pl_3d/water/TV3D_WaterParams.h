// TV3D_WaterParams: the water's parameter set (waves, ripple layers,
// colours, reflection, foam and the low-end copies), its texture and file
// names, and the console switches that are not parameters. One set serves
// the process's water module: every set-up puts the built-in defaults back,
// registers the console variables ("Water." and the name, "WaterLow." for
// the low-end set; a registration replaces one of the same name) and reads
// the map's water data over them. The switches ("Water.NewGeom",
// "Water.Trails.*") keep their values for the whole run; set-up clears only
// "Water.ReCreateWaterMesh".
//
// Reading (Read): nothing is read from a missing node or one whose
// "myWaterSurface_NormalAndHeight" is missing or empty. A missing numeric
// member reads as 0 unless it has its own value when missing; the six wave
// members are read only when "myWaveHeight1" exists; "myMeanReflectionDist"
// only when present and above 0.00001. An alpha exponent of 0 afterwards
// gives 10, reflection strength and wave reflection 0.5 and reflected alpha
// 1. The low-end values are then copied from the main ones and, with
// "myLowEndValuesOverride" not 0, read from their "myLow..." members.
//
// Main thread.
#pragma once

#include "QC_Types.h"

#include <string>

class Ice;
class QR_Console;

struct TV3D_WaterParams
{
	// Waves.
	f32 myWindDir1[2] = {0.4472136f, 0.8944272f}; // x, z
	f32 myWindDir2[2] = {0.8944272f, 0.4472136f};
	f32 myWaveHeight[2] = {0.12f, 0.171f};
	f32 myWaveLength[2] = {5.7f, 10.4f};
	f32 myTravelSpeed[2] = {3.2f, 5.2f};
	f32 myWaveReflection = 0.5f;
	// Ripple layers (angles in degrees).
	f32 myWaterAngle1 = 200.0f;
	f32 myRelDir[3] = {1.3728f, -0.047f, 4.2169f}; // layers 2, 3, 4
	f32 myWaterScale[4] = {0.0494f, 0.0236f, 0.0304f, 0.0415f};
	f32 myWaterSpeed[4] = {0.1708f, 0.0781f, 0.4452f, 0.3134f};
	f32 myRippleScaler[4] = {0.3373f, 0.6663f, 1.0f, 1.0f};
	f32 myRippleSoftener = 0.38f;
	f32 myRippleReflectionScale = 0.08f;
	// Colour, reflection and transparency.
	f32 myRefractShallowColor[4] = {0.26f, 0.33f, 0.31f, 0.4f};
	f32 myRefractDeepColor[4] = {0.24f, 0.29f, 0.25f, 0.3f};
	f32 myReflectedColorScale[3] = {1.0f, 1.0f, 1.0f};
	f32 myReflectedColorScaleAlpha = 1.0f;
	f32 myFresnelBase = 1.0f;
	f32 myFresnelExponent = 1.0f;
	f32 myFresnelScale = 1.0f;
	f32 myAlphaExponent = 10.0f;
	f32 myAlphaBase = 0.0f;
	f32 myReflectionStrength = 0.5f;
	f32 myMeanReflectionDist = 100.0f;
	f32 mySpecExponent = 313.0f;
	f32 mySunReflectionScale = 3.8f;
	// Foam.
	f32 myFoamDepthOffset = 0.1419f;
	f32 myFoamAlphaScale = 0.8044f;
	f32 myFoamScale[4] = {0.06f, 0.06f, 0.075f, 0.075f}; // U1, V1, U2, V2
	f32 myFoamSpeed[4] = {0.17f, -0.47f, -0.08f, 0.2f};
	f32 myWaveFoamScale[4] = {8.0f, 6.0f, 0.0f, 0.0f};
	f32 myWaveFoamMaskRelDir[2] = {0.0f, 0.4f};
	f32 myWaveFoamMaskScale[2] = {0.009f, 0.007f};
	f32 myWaveFoamMaskSpeed[2] = {-3.6f, -5.0f};
	// The low-end set.
	f32 myLowWaterScale[2] = {0.0494f, 0.0236f};
	f32 myLowWaterSpeed[2] = {0.1708f, 0.0781f};
	f32 myLowWaterAngle1 = 200.0f;
	f32 myLowRelDir2 = 1.3728f;
	f32 myLowRefractShallowColor[4] = {0.26f, 0.33f, 0.31f, 0.4f};
	f32 myLowRefractDeepColor[4] = {0.24f, 0.29f, 0.25f, 0.3f};
	f32 myLowReflectedColorScale[3] = {1.0f, 1.0f, 1.0f};
	f32 myLowReflectedColorScaleAlpha = 1.0f;
	f32 myLowFresnelBase = 1.0f;
	f32 myLowFresnelExponent = 1.0f;
	f32 myLowFresnelScale = 1.0f;
	f32 myLowAlphaExponent = 10.0f;
	f32 myLowAlphaBase = 0.0f;
	f32 myLowReflectionStrength = 0.5f;

	// The built-in defaults (the values above).
	void SetDefaults() { *this = TV3D_WaterParams(); }
	// Registers every parameter's console variable.
	void Register(QR_Console& aConsole);
	// Reads the map's water data over the defaults (see the top). Without
	// high-end water "myLowWaterSurface_Normal" may replace the normal and
	// height map's name in aNames.
	void Read(const Ice* aData, bool aHighEndFlag, struct TV3D_WaterNames& aNames);
};

// The textures' and the mesh file's names.
struct TV3D_WaterNames
{
	std::string myNormalAndHeight = "effects/water/Water_Normal_And_Height.tga";
	std::string myNormalMask = "surfaces/dummy.dds";
	std::string myFoam = "effects/water/Water_Foam.tga";
	std::string myFoamMask;
	std::string myWaveFoamScrollingMask = "surfaces/textures/black.tga";
	std::string myTrailFoam = "effects/water/water_trail_foam.tga";
	std::string myTrailNoise = "effects/water/water_trail_noise.tga";
	std::string myWaterMeshFile;
};

// The console switches that are not parameters (kept for the whole run).
struct TV3D_WaterSwitches
{
	s32 myNewGeom = 2; // 0 camera disc, 1 mesh through per-frame buffers, 2 device buffers
	bool myReCreateWaterMeshFlag = false;
	bool myTrailsEnableFlag = true;
	bool myTrailsTestFlag = false;
	bool myTrailsAddTestBoatsFlag = false;
	s32 myTrailsTriangleCount = 0;

	void Register(QR_Console& aConsole);
};
