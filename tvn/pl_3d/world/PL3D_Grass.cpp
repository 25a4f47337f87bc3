/*
 * Turns grass settings, from the map's data tree or a console line, into layer descriptions. The
 * map path walks the types and their layers, fills one description per layer through the small
 * member readers and applies the layer's options text last, over the defaults. The console path
 * scans a fixed format straight into one description. Nothing is kept between calls.
 */
#include "PL3D_Grass.h"

#include "Ice.h"
#include "QC_Str.h"

#include <cstdio>
#include <cstring>

void PL3D_ReadGrassText(const Ice* aNode, const char* aName, char (&aOut)[TV3D_GrassLayerDesc::NAME_SIZE])
{
	// Emptied first, so that a missing member leaves an empty string.
	aOut[0] = 0;
	const char* value = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
	if (!value)
		return;
	std::snprintf(aOut, sizeof(aOut), "%s", value);
}

s32 PL3D_ReadGrassInt(const Ice* aNode, const char* aName, s32 aDefault)
{
	// Presence is tested apart from the value, so a stored 0 is kept and only a missing member
	// gives the default.
	return Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueInt(Ice::FAIL_SILENT, aName, aNode)
														  : aDefault;
}

f32 PL3D_ReadGrassFloat(const Ice* aNode, const char* aName, f32 aDefault)
{
	return Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode)
														  : aDefault;
}

void PL3D_ApplyGrassOptions(const char* anOptions, TV3D_GrassLayerDesc& aLayer)
{
	if (!anOptions || !anOptions[0])
		return;
	// Text past 256 characters is cut here, so an option behind that point has no effect.
	char lower[257];
	std::snprintf(lower, sizeof(lower), "%s", anOptions);
	for (char* c = lower; *c; ++c)
	{
		if (*c >= 'A' && *c <= 'Z')
			*c = char(*c - 'A' + 'a');
	}
	// For both options only the first occurrence is tried, and the equals sign must follow the
	// name directly: "WindFactor=0.5" gives 0.5, "windfactor =0.5" leaves the field as it was.
	if (const char* at = std::strstr(lower, "weightthreshold"))
		(void)std::sscanf(at, "weightthreshold=%f", &aLayer.myWeightThreshold);
	if (const char* at = std::strstr(lower, "windfactor"))
		(void)std::sscanf(at, "windfactor=%f", &aLayer.myWindFactor);
}

void PL3D_ReadGrassTypes(const Ice* aGrassData, QC_GrowingArray<TV3D_GrassLayerDesc>& aLayers)
{
	// Layers are appended: an array the caller has already sized is not set up again.
	if (aLayers.Capacity() == 0)
		(void)aLayers.Init(2, 4);
	const Ice* types = Ice::GetMember(aGrassData, "myTypes", Ice::FAIL_SILENT);
	const u32 typeCount = Ice::GetNumMembers(types, true);
	for (u32 t = 0; t < typeCount; ++t)
	{
		const Ice* type = Ice::GetMemberAtIndex(types, t);
		const s32 tint[3] = {PL3D_ReadGrassInt(type, "myColorTintR", 0), PL3D_ReadGrassInt(type, "myColorTintG", 0),
			PL3D_ReadGrassInt(type, "myColorTintB", 0)};
		const Ice* layers = Ice::GetMember(type, "myLayers", Ice::FAIL_SILENT);
		const u32 layerCount = Ice::GetNumMembers(layers, true);
		for (u32 l = 0; l < layerCount; ++l)
		{
			const Ice* node = Ice::GetMemberAtIndex(layers, l);
			TV3D_GrassLayerDesc layer;
			std::memset(&layer, 0, sizeof(layer));
			PL3D_ReadGrassText(node, "myPerMapWeightmap", layer.myWeightMapFile);
			PL3D_ReadGrassText(node, "myGrassTexture", layer.myGrassTextureFile);
			PL3D_ReadGrassText(node, "myPerMapGroundColormap", layer.myGroundColorMapFile);
			PL3D_ReadGrassText(node, "myFadeTexture", layer.myFadeTextureFile);
			PL3D_ReadGrassText(node, "myPerMapGroundSpecWeightMap", layer.myGroundSpecWeightMapFile);
			layer.myNumBladeQuadsInTexture = PL3D_ReadGrassInt(node, "myNumBladeQuadsInTexture", 1);
			layer.myWidth = PL3D_ReadGrassFloat(node, "myWidth", 3.0f);
			layer.myHeight = PL3D_ReadGrassFloat(node, "myHeight", 1.0f);
			layer.myFadeDist = PL3D_ReadGrassFloat(node, "myFadeDist", 100.0f);
			layer.myHeightFadeFactor = PL3D_ReadGrassFloat(node, "myHeightFadeFactor", 1.0f);
			layer.myColorTint[0] = tint[0];
			layer.myColorTint[1] = tint[1];
			layer.myColorTint[2] = tint[2];
			// Set before the options, which may replace it; the weight threshold starts at the 0
			// of the memset.
			layer.myWindFactor = 1.0f;
			PL3D_ApplyGrassOptions(Ice::GetMemberValue(node, "myOptionsString", Ice::FAIL_SILENT), layer);
			(void)aLayers.Add(layer);
		}
	}
}

bool PL3D_ParseGrassLoad(const char* anArguments, TV3D_GrassLayerDesc& aLayer)
{
	std::memset(&aLayer, 0, sizeof(aLayer));
	// Each name is bounded by its 256-byte field.
	const s32 parsed = std::sscanf(anArguments, "%255s %255s %255s %255s BLADES(%d) SIZE(%f,%f) FADE(%f) (%d,%d,%d)",
		aLayer.myWeightMapFile, aLayer.myGrassTextureFile, aLayer.myGroundColorMapFile, aLayer.myFadeTextureFile,
		&aLayer.myNumBladeQuadsInTexture, &aLayer.myWidth, &aLayer.myHeight, &aLayer.myFadeDist,
		&aLayer.myColorTint[0], &aLayer.myColorTint[1], &aLayer.myColorTint[2]);
	aLayer.myHeightFadeFactor = 1.0f;
	aLayer.myWindFactor = 1.0f;
	aLayer.myWeightThreshold = 0.0f;
	// Four names, the blade count, two sizes, the fade and three tints make 11; a line without its
	// FADE part stops at 7 and fails, with aLayer partly filled.
	return parsed == 11;
}
