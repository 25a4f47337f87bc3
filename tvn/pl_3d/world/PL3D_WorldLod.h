// The automatic level-of-detail settings and the shadow level-of-detail
// settings of the world: renderer-wide records that the "Autolod." and
// "Shadows." console variables name member by member.
//
// Built-in defaults; a map's levels-of-detail file ("myLodsDataFile" of the
// mission: "myLodsData.myAutolodData", "myLodsData.myShadowData") overrides
// them, else the global tweak parameters ("TweakParameters.myGlobalAutolodData",
// "TweakParameters.myGlobalShadowData"); a node counts only when its
// "myOverrideAutolodSettings" (or "myOverrideShadowLodSettings") is 1.0. A
// member missing from a used node reads 0; a bool is true exactly at 1.0.
// Loading runs on the loading thread in PL3D_World::Init; the shadow
// recalculation on the main thread in the render order.
#pragma once

#include "QC_Types.h"

class Ice;
class PLCO_GameOptions;

struct PL3D_AutolodSettings
{
	f32 myPropsLargeDetailScale = 7.0f;
	f32 myPropsLargeWindowScale = 10.0f;
	f32 myPropsLargeScale = 70.0f;
	f32 myPropsLargeLod2Percent = 0.07f;
	f32 myPropsLargeLod3Percent = 0.25f;
	f32 myPropsLargeLod4Percent = 0.56f;
	f32 myPropsLargeThreshhold = 14.0f;
	f32 myAddonPropScale = 4.0f;
	f32 myPropsMaxLod4Distance = 600.0f;
	f32 myPropsSmallDetailScale = 7.0f;
	f32 myPropsSmallWindowScale = 10.0f;
	f32 myPropsSmallScale = 60.0f;
	f32 myPropsSmallLod2Percent = 0.07f;
	f32 myPropsSmallLod3Percent = 0.25f;
	f32 myPropsSmallLod4Percent = 0.56f;
	f32 myPropsParticleScale = 30.0f;
	f32 myPropsWiresScale = 350.0f;
	f32 myWreckFxScale = 25.0f;
	f32 myWreckFxParticleScale = 30.0f;
	f32 mySlotRepScale = 100.0f;
	f32 mySlotRepParticleScale = 50.0f;
	f32 myProjectileScale = 80.0f;
	f32 myProjectileParticleScale = 90.0f;
	f32 myExplosionScale = 10.0f;
	f32 myExplosionParticleScale = 40.0f;
	f32 myUnitDetailScale = 15.0f;
	f32 myUnitWindowScale = 20.0f;
	f32 myUnitScale = 140.0f;
	f32 myUnitLod2Percent = 0.07f;
	f32 myUnitLod3Percent = 0.25f;
	f32 myUnitLod4Percent = 0.56f;
	f32 myUnitParticleScale = 30.0f;
	f32 myInfantryDetailScale = 15.0f;
	f32 myInfantryWindowScale = 20.0f;
	f32 myInfantryScale = 140.0f;
	f32 myInfantryLod2Percent = 0.07f;
	f32 myInfantryLod3Percent = 0.25f;
	f32 myInfantryLod4Percent = 0.56f;
	f32 myDeathLargeScale = 30.0f;
	f32 myDeathSmallScale = 50.0f;
	f32 myDeathLargeThreshold = 10.0f;
	f32 myDeathParticleScale = 30.0f;
	f32 myOtherLod2Percent = 0.07f;
	f32 myOtherLod3Percent = 0.25f;
	f32 myOtherLod4Percent = 0.56f;
	f32 mySpeedTreeDistanceScale = 1.0f;
	f32 myLandscapeScale = 1.0f;
	bool myUseVolume = true;
	// No console variable: from the option myObjectLODLevelDistance.
	f32 myObjectLodDistanceFactor = 1.0f;

	// The one renderer-wide record.
	static PL3D_AutolodSettings ourSettings;
	// "Autolod.RecalculateLod" and the header entries' shared byte.
	static inline bool ourRecalculateLodFlag = false;
	static inline bool ourHeaderByte = false;
};

struct PL3D_ShadowLodSettings
{
	f32 mySmallObjectSoftPercent = 0.2f;
	f32 mySmallObjectLod1Percent = 0.5f;
	f32 myLargeObjectSoftPercent = 0.12f;
	f32 myLargeObjectLod1Percent = 0.25f;
	f32 mySmallRemoveDistanceScale = 17.0f;
	f32 myLargeRemoveDistanceScale = 14.0f;
	f32 myLargeObjectThreshold = 14.0f;
	bool myUseShadowOffset = false;
	bool myUseDistanceFromShadowEdge = false;
	bool mySmallForceCapRendering = false;
	bool myShadowUseVolume = false;
	bool myShadowUseHeight = false;

	static PL3D_ShadowLodSettings ourSettings;
	// "Shadows.RecalculateShadows".
	static inline bool ourRecalculateFlag = false;
};

// Loads the automatic level-of-detail settings (run once by Init): defaults,
// then (with mission information) the map's node when used, else the global
// node when used; then the zero fill-ins, the object distance factor of
// anOptions (null: option value 0... see the source), the very-low-quality
// percents and the wire scale. aMapLods is the root of the map's levels-of-
// detail file, aGlobalTweaks the global tweak parameters (each may be null).
void PL3D_LoadAutolodSettings(bool aMissionFlag, const Ice* aMapLods, const Ice* aGlobalTweaks,
	const PLCO_GameOptions* anOptions, f32& aWireDistanceOut);

// The shadow settings' part of the recalculation: with the reset request,
// back to the defaults and then the map's shadow node when used, else the
// global one; without it the current (console) values stay. Clears the
// request.
void PL3D_ReloadShadowLodSettings(bool& aResetRequestFlag, const Ice* aMapLods, const Ice* aGlobalTweaks);

// The shadow direction from the sun light's position vector: while the
// flatten flag is on and y is above -0.6, (x, -0.6, z) / sqrt(x² + z² + 0.36).
void PL3D_ShadowDirection(const f32 (&aSun)[3], bool aFlattenFlag, f32 (&aOut)[3]);
