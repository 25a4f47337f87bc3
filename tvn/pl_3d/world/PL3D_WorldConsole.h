// The renderer-wide tuning values that the world exposes on the console
// (global storage: they outlive the world; a new world registers them again)
// and the world's console sweep (PL3D_WorldConsole.cpp).
#pragma once

#include "QC_Types.h"

struct PL3D_RenderTuning
{
	f32 myRoadsZPlaneZBias = 0.000666667f;
	f32 myRoadsZPlaneZBiasOverlays = 0.001f;
	s32 myWorldDebugVar = 0;
	s32 myRenderUnitPropsPass = 0;
	bool myDebugDisplayReflectionFlag = false;
	bool myDebugDisplayDepthTextureFlag = false;
	f32 myPostFxBlurOffsetScale = 1.5f;
	s32 myMaxCreateDeathEffectPerFrame = 5;
	f32 myOverrideDeathEffectLifeTime = 0.0f;
	f32 myTracksGroundOffset = 0.25f;
	bool myOptimizeRenderingOfFarObjectsFlag = true;
	bool myNonAAPostFxFlag = true;
	// Shadows.
	bool myShadowsDebugBlurOnlyFadeRegionFlag = true;
	s32 myShadowsSoftNumBlurs = 2;
	f32 myShadowsBlurPixelOffset = 0.5f;
	s32 myShadowsDebugVar = 0;
	f32 myShadowsPenumbraLengthFactor = 3.0f;
	bool myShadowsSoftEnabledFlag = false;
	f32 myShadowsScreenFadeStart = 1.0f;
	f32 myShadowsScreenFadeStop = 0.677f;
	bool myShadowsScreenFadeEnableFlag = true;
	bool myShadowsCullOptimize2Flag = true;
	bool myShadowsDrawFadeQuadFlag = false;
	bool myShadowsScissorEnableFlag = true;
	bool myShadowsScissorStatsFlag = false;
	bool myCullShadowsAgainstTerrainFlag = true;
	// Decals.
	f32 myDecalZPlaneZBias = 0.000666667f;
	bool myDecalCullDisplayFlag = false;
	s32 myDecalTotalCount = 0;
	s32 myDecalVertexCount = 0;
	s32 myDecalTriangleCount = 0;
	s32 myDecalVertexReuseMaxTraverse = 30;
	f32 myDecalFadeDistBase = 50.0f;
	f32 myDecalFadeDistScale = 40.0f;
	// Landscape and grass.
	bool myGroundUpdateAllDynVertsFlag = false;
	f32 myGroundDepthBias = 0.0f;
	f32 myGroundDepthBiasSlopeScale = 0.0f;
	f32 myGroundZPlaneZBias = -0.000666667f;
	s32 myGroundDebugLodLevel = -1;
	bool myGroundDebugNoLightColorUploadsFlag = false;
	f32 myGroundDebugHouseWreckGetYFactor = 1.0f;
	f32 myGroundDebugExplosionFillOptimize = 10.0f;
	s32 myGroundDebugChangedGroundTiles = 0;
	bool myGroundDebugMap01TexgenFlag = true;
	bool myGrassUseGPUBuffersFlag = true;
	s32 myGrassDebugVar = 0;

	static PL3D_RenderTuning ourTuning;
};

class QR_Console;
// The world's tuning and statistics commands built so far
// (PL3D_WorldCommands.cpp): "Megamap3DState", "SetFogDistances",
// "SetSkyboxMoveFactor", "SetGlobalSpecModifier",
// "PL3DOverrideDeathEffectLifeTime", "PL3DWorldFovAndLodScale". Their handlers
// look the world up at each call, so they stay harmless after the world goes.
void PL3D_RegisterWorldCommands(QR_Console& aConsole);
