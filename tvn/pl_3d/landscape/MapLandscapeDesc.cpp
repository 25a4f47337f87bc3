/*
 * Gathers what the landscape renderer needs to know from the mission, the game options and the
 * render device into two plain value structures. Read settles the option-driven settings first and
 * returns early without a mission, so the mission's part then keeps its defaults. Missing texts
 * become empty strings, while missing tilings and colours leave the defaults alone. OfRenderer
 * works independently of Read and turns the device's packed versions and limits into simple
 * numbers.
 */
#include "MapRenderer.h"

#include "Ice.h"
#include "PLCO_GameOptions.h"
#include "PLCO_MissionInfo.h"
#include "QC_CommandLine.h"
#include "QC_Vector3.h"
#include "QR_Render.h"
#include "QR_RenderFactory.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	// A std::string must not be built from a null pointer, so absent mission texts pass through
	// here.
	std::string locDescText(const char* aText) { return aText ? aText : ""; }

	// Rejects a null or empty name as well as the placeholder text, so none of them enters the
	// texture list.
	bool locUsableTileName(const char* aName)
	{
		return aName && *aName && std::strcmp(aName, "<empty>") != 0;
	}

	// A tiling: a number; absent or unreadable leaves the default.
	void locReadTiling(const char* aText, f32& aTilingOut)
	{
		// Scanning into a local keeps the default intact on failure. Text after the number is
		// ignored, so "2.5 x" reads as 2.5.
		f32 value = 0.0f;
		if (aText && std::sscanf(aText, "%f", &value) == 1)
			aTilingOut = value;
	}

	// A colour: red, green and blue 0..255 apart by spaces or commas, each
	// clamped; a text of another form leaves the default.
	void locReadColor(const char* aText, f32 (&aColorOut)[3])
	{
		// All three numbers must be read before anything is stored, so a partial colour never
		// mixes with the default. "300, -5, 20" gives 255, 0, 20, while semicolons as separators
		// are refused.
		f32 rgb[3] = {};
		if (!aText || std::sscanf(aText, " %f%*[ ,] %f%*[ ,] %f", &rgb[0], &rgb[1], &rgb[2]) != 3)
			return;
		for (s32 k = 0; k < 3; ++k)
			aColorOut[k] = std::clamp(rgb[k], 0.0f, 255.0f);
	}
}

MapLandscapeDesc MapLandscapeDesc::Read(const PLCO_MissionInfo* aMission, const PLCO_GameOptions* anOptions)
{
	MapLandscapeDesc desc;
	// The command line outranks the option, and the high-end switch wins if both are present. Mode
	// 2 is high-end and mode 1 is low-end.
	if (QC_CommandLine::IsPresent("maphighend"))
		desc.myMode = 2;
	else if (QC_CommandLine::IsPresent("maplowend"))
		desc.myMode = 1;
	else
		desc.myMode = anOptions && anOptions->myHighQualityTerrainFlag.myValue ? 2 : 1;
	// Without options, craters and very low quality are off, the texture quality is 2 and the
	// pixel shader version is 0.
	desc.myCratersFlag = anOptions && anOptions->myCratersFlag.myValue;
	desc.myTerrainTextureQuality = anOptions ? anOptions->myTerrainTextureQuality.myValue : 2;
	desc.myVeryLowQualityFlag = anOptions && anOptions->myVeryLowQualityFlag.myValue;
	desc.myUsePixelShaderVersion = anOptions ? anOptions->myUsePixelShaderVersion : 0;
	if (!aMission)
		return desc;
	const Ice* tiles = aMission->GetMapTiles();
	const u32 count = Ice::GetNumMembers(tiles, true);
	for (u32 k = 0; k < count; ++k)
	{
		const Ice* tile = Ice::GetMemberAtIndex(tiles, k);
		const char* flag = Ice::GetMemberValue(tile, "myIsTileWithSubTilesFlag", Ice::FAIL_SILENT);
		// The comparison is exact: a missing member, "0" or "false" means a plain tile, and every
		// other text, even an empty one, counts as set.
		if (flag && std::strcmp(flag, "0") != 0 && std::strcmp(flag, "false") != 0)
		{
			// This is the index in the mission's tile list, not in myTileTextures. A sub-tiled
			// tile adds up to four names and unusable names are skipped, so the two lists do not
			// run in step.
			desc.mySubTiledTiles.push_back(s32(k));
			for (u32 sub = 0; sub < 4; ++sub)
			{
				// The longest key, such as "myTexture3", takes 11 bytes with its terminator and
				// fits.
				char key[16];
				std::snprintf(key, sizeof(key), "myTexture%u", sub);
				const char* name = Ice::GetMemberValue(tile, key, Ice::FAIL_SILENT);
				if (locUsableTileName(name))
					desc.myTileTextures.push_back(name);
			}
			continue;
		}
		const char* name = Ice::GetMemberValue(tile, "myTexture0", Ice::FAIL_SILENT);
		if (locUsableTileName(name))
			desc.myTileTextures.push_back(name);
	}
	desc.myDetailTextures[0] = locDescText(aMission->GetDetailTextureFile());
	desc.myDetailTextures[1] = locDescText(aMission->GetDetailTextureFile2());
	desc.myDetailTextures[2] = locDescText(aMission->GetDetailTextureFile3());
	desc.myDetailMaps[0] = locDescText(aMission->GetDetailMapFile());
	desc.myDetailMaps[1] = locDescText(aMission->GetDetailMapFile2());
	desc.mySpecularWeightMap = locDescText(aMission->GetGroundSpecWeightMap());
	desc.myHeightmapLodFile = locDescText(aMission->GetHeightmapLodsFile());
	desc.myLowResGroundTexture = locDescText(aMission->GetGroundLowResTextureFile());
	desc.myHighendWeightMaps[0] = locDescText(aMission->GetHighendDetailMapFile1());
	desc.myHighendWeightMaps[1] = locDescText(aMission->GetHighendDetailMapFile2());
	desc.myHighendWeightMaps[2] = locDescText(aMission->GetHighendDetailMapFile3());
	desc.myWreckTexture = locDescText(aMission->GetHighendWreckTextureFile());
	desc.myWreckObjectsTexture = locDescText(aMission->GetHighendWreckObjectsTextureFile());
	desc.myExplosionTexture = locDescText(aMission->GetExplosionBrushNormalAndAlphaHires());
	desc.myDetailTilings[0] = aMission->GetDetailTexture1TileFactor();
	desc.myDetailTilings[1] = aMission->GetDetailTexture2TileFactor();
	const QC_Vector3f tiling = aMission->GetDetailTexture3TileFactor(desc.myDetail3Tilings[3]);
	desc.myDetail3Tilings[0] = tiling.x;
	desc.myDetail3Tilings[1] = tiling.y;
	desc.myDetail3Tilings[2] = tiling.z;
	for (s32 channel = 0; channel < 4; ++channel)
		desc.myDetail3Mapping[channel] = aMission->GetHighendDetail3Mapping(channel);
	desc.myDeploymentTexture = locDescText(aMission->GetMapText("myDeploymentMask.myTexture"));
	desc.myMegamapDeploymentTexture = locDescText(aMission->GetMapText("myDeploymentMaskMM.myTexture"));
	// The tilings and colours are passed by reference with their defaults already in place, so the
	// readers only overwrite them on success.
	locReadTiling(aMission->GetMapText("myDeploymentMask.myTilingFactor"), desc.myDeploymentTiling);
	locReadTiling(aMission->GetMapText("myDeploymentMaskMM.myTilingFactor"), desc.myMegamapDeploymentTiling);
	locReadColor(aMission->GetMapText("myDeploymentMask.myColor"), desc.myDeploymentColor);
	locReadColor(aMission->GetMapText("myDeploymentMaskMM.myColor"), desc.myMegamapDeploymentColor);
	const char* exponent = aMission->GetMapText("myEnvironment.myHighendSpecularExponent");
	// An absent or empty text keeps the default exponent. The check is needed because atof turns
	// an empty text into 0.
	if (exponent && *exponent)
		desc.mySpecularExponent = f32(std::atof(exponent));
	return desc;
}

// A null renderer yields the default capabilities.
MapRendererCaps MapRendererCaps::OfRenderer(const QR_Render* aRender)
{
	MapRendererCaps caps;
	if (!aRender)
		return caps;
	// The major version sits above the low byte, so 0x0300 gives 3 and the minor version is
	// dropped.
	caps.myPixelShaderMajor = aRender->myPixelShaderVersion >> 8;
	caps.myVertexShaderMajor = aRender->myVertexShaderVersion >> 8;
	// A Direct3D 10 class device reports no versions: it has shader model 4.
	if (QR_Render::ourRendererType == QR_RENDERER_D3D10)
		caps.myPixelShaderMajor = caps.myVertexShaderMajor = 4;
	// The back ends' first limit is their count of texture stages.
	caps.mySimultaneousTextures = aRender->myDeviceLimits[0];
	return caps;
}
