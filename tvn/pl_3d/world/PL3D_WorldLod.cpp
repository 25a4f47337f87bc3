/*
 * Fills the two renderer-wide level-of-detail records from game data and bends the sun vector for
 * shadows. Both loaders pick one source node, the map's before the global one, and read it by
 * member name through locValue. The automatic settings are then patched in a fixed order: zero
 * fill-ins, option factor, low-quality percents, wire scale. The shadow settings are built in a
 * working copy and have no fill-ins. Both loaders write to static records, so a later load
 * replaces what the console set, except where the shadow reset request is off.
 */
#include "PL3D_WorldLod.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"

#include <cmath>

PL3D_AutolodSettings PL3D_AutolodSettings::ourSettings;
PL3D_ShadowLodSettings PL3D_ShadowLodSettings::ourSettings;

namespace
{
	// A used node's value: a number or a text converted to one; missing reads 0.
	f32 locValue(const Ice* aNode, const char* aName)
	{
		return Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode);
	}

	// A null node or a missing switch counts as unused, since a missing member reads 0.
	bool locUsed(const Ice* aNode, const char* aSwitch)
	{
		return aNode && locValue(aNode, aSwitch) == 1.0f;
	}

	void locReadAutolod(const Ice* aNode, PL3D_AutolodSettings& s)
	{
		// Pairs a data name with a pointer to the field it fills, so one loop can read them all. A
		// new setting needs a row here, or it keeps its built-in default whatever the data says.
		// The name must match the data's spelling exactly.
		struct Entry
		{
			const char* myName;
			f32 PL3D_AutolodSettings::*myMember;
		};
		// The order in which the values are read.
		static const Entry entries[] = {
			{"myPropsLargeDetailScale", &PL3D_AutolodSettings::myPropsLargeDetailScale},
			{"myPropsLargeWindowScale", &PL3D_AutolodSettings::myPropsLargeWindowScale},
			{"myPropsLargeScale", &PL3D_AutolodSettings::myPropsLargeScale},
			{"myPropsSmallDetailScale", &PL3D_AutolodSettings::myPropsSmallDetailScale},
			{"myPropsSmallWindowScale", &PL3D_AutolodSettings::myPropsSmallWindowScale},
			{"myPropsSmallScale", &PL3D_AutolodSettings::myPropsSmallScale},
			{"myPropsLargeThreshhold", &PL3D_AutolodSettings::myPropsLargeThreshhold},
			{"myAddonPropScale", &PL3D_AutolodSettings::myAddonPropScale},
			{"myPropsMaxLod4Distance", &PL3D_AutolodSettings::myPropsMaxLod4Distance},
			{"myUnitDetailScale", &PL3D_AutolodSettings::myUnitDetailScale},
			{"myUnitWindowScale", &PL3D_AutolodSettings::myUnitWindowScale},
			{"myUnitScale", &PL3D_AutolodSettings::myUnitScale},
			{"myInfantryDetailScale", &PL3D_AutolodSettings::myInfantryDetailScale},
			{"myInfantryWindowScale", &PL3D_AutolodSettings::myInfantryWindowScale},
			{"myInfantryScale", &PL3D_AutolodSettings::myInfantryScale},
			{"myDeathLargeScale", &PL3D_AutolodSettings::myDeathLargeScale},
			{"myDeathSmallScale", &PL3D_AutolodSettings::myDeathSmallScale},
			{"myDeathLargeThreshold", &PL3D_AutolodSettings::myDeathLargeThreshold},
			{"myWreckFxScale", &PL3D_AutolodSettings::myWreckFxScale},
			{"mySlotRepScale", &PL3D_AutolodSettings::mySlotRepScale},
			{"myProjectileScale", &PL3D_AutolodSettings::myProjectileScale},
			{"myExplosionScale", &PL3D_AutolodSettings::myExplosionScale},
			{"myPropsParticleScale", &PL3D_AutolodSettings::myPropsParticleScale},
			{"myPropsWiresScale", &PL3D_AutolodSettings::myPropsWiresScale},
			{"myUnitParticleScale", &PL3D_AutolodSettings::myUnitParticleScale},
			{"myDeathParticleScale", &PL3D_AutolodSettings::myDeathParticleScale},
			{"myProjectileParticleScale", &PL3D_AutolodSettings::myProjectileParticleScale},
			{"myExplosionParticleScale", &PL3D_AutolodSettings::myExplosionParticleScale},
			{"myWreckFxParticleScale", &PL3D_AutolodSettings::myWreckFxParticleScale},
			{"mySlotRepParticleScale", &PL3D_AutolodSettings::mySlotRepParticleScale},
			{"myPropsLargeLod2Percent", &PL3D_AutolodSettings::myPropsLargeLod2Percent},
			{"myPropsLargeLod3Percent", &PL3D_AutolodSettings::myPropsLargeLod3Percent},
			{"myPropsLargeLod4Percent", &PL3D_AutolodSettings::myPropsLargeLod4Percent},
			{"myPropsSmallLod2Percent", &PL3D_AutolodSettings::myPropsSmallLod2Percent},
			{"myPropsSmallLod3Percent", &PL3D_AutolodSettings::myPropsSmallLod3Percent},
			{"myPropsSmallLod4Percent", &PL3D_AutolodSettings::myPropsSmallLod4Percent},
			{"myUnitLod2Percent", &PL3D_AutolodSettings::myUnitLod2Percent},
			{"myUnitLod3Percent", &PL3D_AutolodSettings::myUnitLod3Percent},
			{"myUnitLod4Percent", &PL3D_AutolodSettings::myUnitLod4Percent},
			{"myInfantryLod2Percent", &PL3D_AutolodSettings::myInfantryLod2Percent},
			{"myInfantryLod3Percent", &PL3D_AutolodSettings::myInfantryLod3Percent},
			{"myInfantryLod4Percent", &PL3D_AutolodSettings::myInfantryLod4Percent},
			{"myOtherLod2Percent", &PL3D_AutolodSettings::myOtherLod2Percent},
			{"myOtherLod3Percent", &PL3D_AutolodSettings::myOtherLod3Percent},
			{"myOtherLod4Percent", &PL3D_AutolodSettings::myOtherLod4Percent},
			{"mySpeedTreeDistanceScale", &PL3D_AutolodSettings::mySpeedTreeDistanceScale},
			{"myLandscapeScale", &PL3D_AutolodSettings::myLandscapeScale},
		};
		// Overwrites each listed field, so a member missing from the node loses its built-in
		// default and becomes 0. locFillZeros later restores some of these, not all.
		for (const Entry& entry : entries)
			s.*entry.myMember = locValue(aNode, entry.myName);
		// The data asks for radius while the record stores volume, hence the inversion. A missing
		// flag reads 0 and gives true, the same as the default.
		s.myUseVolume = locValue(aNode, "myUseRadiusFlag") != 1.0f;
	}

	// Takes 0 to mean "not given", so a node cannot set these members to 0. With no node used, the
	// defaults are all nonzero and nothing changes here.
	void locFillZeros(PL3D_AutolodSettings& s)
	{
		// Borrows from the wreck value just read; if that is 0 too, the result stays 0.
		if (s.mySlotRepScale == 0.0f)
			s.mySlotRepScale = s.myWreckFxScale;
		if (s.mySlotRepParticleScale == 0.0f)
			s.mySlotRepParticleScale = s.myWreckFxParticleScale;
		// The infantry scale alone decides for the whole group: a node that gives infantry
		// percents but no infantry scale gets the unit percents instead.
		if (s.myInfantryScale == 0.0f)
		{
			s.myInfantryDetailScale = s.myUnitDetailScale;
			s.myInfantryWindowScale = s.myUnitWindowScale;
			s.myInfantryScale = s.myUnitScale;
			s.myInfantryLod2Percent = s.myUnitLod2Percent;
			s.myInfantryLod3Percent = s.myUnitLod3Percent;
			s.myInfantryLod4Percent = s.myUnitLod4Percent;
		}
		if (s.mySpeedTreeDistanceScale == 0.0f)
			s.mySpeedTreeDistanceScale = 1.0f;
		if (s.myExplosionScale == 0.0f)
			s.myExplosionScale = 10.0f;
		if (s.myExplosionParticleScale == 0.0f)
			s.myExplosionParticleScale = 40.0f;
		if (s.myPropsMaxLod4Distance == 0.0f)
			s.myPropsMaxLod4Distance = 600.0f;
		if (s.myLandscapeScale == 0.0f)
			s.myLandscapeScale = 1.0f;
		if (s.myAddonPropScale == 0.0f)
			s.myAddonPropScale = 4.0f;
	}
}

void PL3D_LoadAutolodSettings(bool aMissionFlag, const Ice* aMapLods, const Ice* aGlobalTweaks,
	const PLCO_GameOptions* anOptions, f32& aWireDistanceOut)
{
	PL3D_AutolodSettings& s = PL3D_AutolodSettings::ourSettings;
	// Starting from a fresh record keeps the previous map's values from leaking into this one.
	s = PL3D_AutolodSettings();
	// Without a mission the record holds pure defaults, with a distance factor of 1.0, and
	// aWireDistanceOut is left untouched, so the caller must have set it beforehand.
	if (!aMissionFlag)
		return;
	const Ice* mapNode = Ice::GetMember(aMapLods, "myLodsData.myAutolodData", Ice::FAIL_SILENT);
	const Ice* globalNode = Ice::GetMember(aGlobalTweaks, "TweakParameters.myGlobalAutolodData", Ice::FAIL_SILENT);
	// One node wins outright; the two are not merged, so a member missing from the map's node is
	// not looked up in the global one.
	if (locUsed(mapNode, "myOverrideAutolodSettings"))
		locReadAutolod(mapNode, s);
	else if (locUsed(globalNode, "myOverrideAutolodSettings"))
		locReadAutolod(globalNode, s);
	locFillZeros(s);

	static const f32 distanceFactors[5] = {0.25f, 0.25f, 0.5f, 1.0f, 1.0f};
	// Null options count as level 0 and give 0.25, not the record's default of 1.0. Levels above 4
	// are clamped to keep the index inside the table: 7 becomes 4 and gives 1.0.
	u32 level = anOptions ? anOptions->myObjectLODLevelDistance.myValue : 0;
	if (level > 4)
		level = 4;
	s.myObjectLodDistanceFactor = distanceFactors[level];
	if (anOptions && anOptions->myVeryLowQualityFlag.myValue)
	{
		// Comes after the node is read so that it overrides the map's percents as well; unit,
		// infantry and other percents keep theirs.
		s.myPropsLargeLod2Percent = s.myPropsSmallLod2Percent = 0.07f;
		s.myPropsLargeLod3Percent = s.myPropsSmallLod3Percent = 0.15f;
		s.myPropsLargeLod4Percent = s.myPropsSmallLod4Percent = 0.3f;
	}
	// Also catches a node without this member: 0 or 4.9 becomes 350, while 5.0 stays. It must
	// precede the copy to aWireDistanceOut.
	if (s.myPropsWiresScale < 5.0f)
		s.myPropsWiresScale = 350.0f;
	aWireDistanceOut = s.myPropsWiresScale;
}

void PL3D_ReloadShadowLodSettings(bool& aResetRequestFlag, const Ice* aMapLods, const Ice* aGlobalTweaks)
{
	// Without a request this copies the current values, which are written back unchanged below.
	PL3D_ShadowLodSettings working = aResetRequestFlag ? PL3D_ShadowLodSettings() : PL3D_ShadowLodSettings::ourSettings;
	if (aResetRequestFlag)
	{
		const Ice* mapNode = Ice::GetMember(aMapLods, "myLodsData.myShadowData", Ice::FAIL_SILENT);
		const Ice* globalNode = Ice::GetMember(aGlobalTweaks, "TweakParameters.myGlobalShadowData", Ice::FAIL_SILENT);
		const Ice* node = locUsed(mapNode, "myOverrideShadowLodSettings") ? mapNode
			: locUsed(globalNode, "myOverrideShadowLodSettings")         ? globalNode
																		   : nullptr;
		// With neither node in use, the reset leaves the built-in defaults.
		if (node)
		{
			// Nothing fills in zeros afterwards, so a used node has to give each number it does
			// not want to be 0.
			working.mySmallObjectSoftPercent = locValue(node, "mySmallObjectSoftPercent");
			working.mySmallObjectLod1Percent = locValue(node, "mySmallObjectLod1Percent");
			working.myLargeObjectSoftPercent = locValue(node, "myLargeObjectSoftPercent");
			working.myLargeObjectLod1Percent = locValue(node, "myLargeObjectLod1Percent");
			working.mySmallRemoveDistanceScale = locValue(node, "mySmallRemoveDistanceScale");
			working.myLargeRemoveDistanceScale = locValue(node, "myLargeRemoveDistanceScale");
			working.myLargeObjectThreshold = locValue(node, "myLargeObjectThreshold");
			working.myUseShadowOffset = locValue(node, "myUseShadowOffset") == 1.0f;
			working.myUseDistanceFromShadowEdge = locValue(node, "myUseDistanceFromShadowEdge") == 1.0f;
			working.mySmallForceCapRendering = locValue(node, "mySmallForceCapRendering") == 1.0f;
			working.myShadowUseVolume = locValue(node, "myShadowUseVolume") == 1.0f;
			working.myShadowUseHeight = locValue(node, "myShadowUseHeight") == 1.0f;
		}
	}
	PL3D_ShadowLodSettings::ourSettings = working;
	// Clearing the request lets console changes survive the next call, which would otherwise
	// reload the data.
	aResetRequestFlag = false;
}

void PL3D_ShadowDirection(const f32 (&aSun)[3], bool aFlattenFlag, f32 (&aOut)[3])
{
	aOut[0] = aSun[0];
	aOut[1] = aSun[1];
	aOut[2] = aSun[2];
	// A sun at or below -0.6 is steep enough and passes through with its length unchanged.
	if (aFlattenFlag && aSun[1] > -0.6f)
	{
		// 0.36 is 0.6 squared, so the result has length 1 and the root cannot be zero. A sun of
		// (0.8, -0.2, 0) has length 1 here and gives (0.8, -0.6, 0); (0, 0, 0) gives (0, -1, 0).
		const f32 length = std::sqrt(aSun[0] * aSun[0] + aSun[2] * aSun[2] + 0.36f);
		aOut[0] = aSun[0] / length;
		aOut[1] = -0.6f / length;
		aOut[2] = aSun[2] / length;
	}
}
