/*
 * Brings the landscape up from a description and a height grid, and loads its textures and its
 * level-of-detail file. Load and LoadGrid run the same sequence and differ in where the grid comes
 * from: settings and mode first, then the grid, the masks, the dynamic buffers, the patches and
 * last the drawing resources. The chosen mode steers later steps, such as which ground textures
 * are wanted and whether shader defines are added. A step that fails ends the load with false,
 * while a texture that cannot be loaded is only logged.
 */
#include "MapRenderer.h"

#include "MapLodFile.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QF_File.h"
#include "QR_Render.h"
#include "QR_Texture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
	// Indexed by the landscape mode, so the order must follow the mode numbers 0 to 3.
	const char* const locModeLines[4] = {"TVNLandscape: Lowend (editor)", "TVNLandscape: Lowend",
		"TVNLandscape: Highend", "TVNLandscape: Highend (editor)"};
	// Entry k belongs to channel k + 1. The trailing comma lets several entries be joined into one
	// string.
	const char* const locSkipDefines[3] = {"OPTIMIZE_DONT_SAMPLE_DETAILS3_G,", "OPTIMIZE_DONT_SAMPLE_DETAILS3_B,",
		"OPTIMIZE_DONT_SAMPLE_DETAILS3_A,"};
	// Eight patches of 64 cells share their edge vertices: 8 x 64 + 1 = 513 per side.
	constexpr s32 locRequiredSide = 513;
}

MapRenderer::MapRenderer()
{
	ourInstance = this;
	++ourLiveCount;
	mySubGridIndices = BuildGridIndices(32);
}

MapRenderer::~MapRenderer()
{
	DeleteD3DShaders();
	ReleaseSurfaces();
	PrivReleaseBuffers();
	PrivReleaseGroundTextures();
	for (QR_Texture*& texture : myTileTextures)
	{
		if (texture)
			texture->Release();
		texture = nullptr;
	}
	ReleaseBamLod();
	for (QR_Texture* texture : {myGrayTexture, myDummyTexture})
	{
		if (texture)
			texture->Release();
	}
	--ourLiveCount;
	// The constructor overwrites the pointer without a test, so a landscape made later may own it
	// by now; that one must stay published.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool MapRenderer::CreateAndLoad(const MapLandscapeDesc& aDesc, const PLCO_Map* aMap, const MapRendererCaps& aCaps)
{
	if (ourInstance)
		return false;
	// The constructor publishes the object in ourInstance, and that is how the caller reaches it.
	// It stays there when Load returns false, and further calls return false until it is deleted.
	MapRenderer* landscape = new MapRenderer();
	return landscape->Load(aDesc, aMap, aCaps);
}

s32 MapRenderer::ChooseMode(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps)
{
	s32 mode = aDesc.myMode;
	// Only requests for 1 and 2 go through the fallbacks below; 0 and 3 are taken as asked, and a
	// value outside 0..3 becomes 1.
	if (mode != 1 && mode != 2)
		return mode >= 0 && mode <= 3 ? mode : 1;
	// Without a level file the levels must be built on the fly, which keeps the quality: 1 becomes
	// 0 and 2 becomes 3. The later tests lower the quality and keep the source of the levels. A
	// request for 2 with neither level file nor first weight map goes 2, 3, 0.
	if (aDesc.myHeightmapLodFile.empty())
		mode = mode == 1 ? 0 : 3;
	const bool highFlag = mode == 2 || mode == 3;
	if (highFlag && aDesc.myHighendWeightMaps[0].empty())
		mode = mode == 2 ? 1 : 0;
	// The mode is tested afresh because the step above may have left the high-end modes, which
	// highFlag would not show.
	if ((mode == 2 || mode == 3) && (aCaps.mySimultaneousTextures < 8 || aCaps.myPixelShaderMajor < 2))
		mode = mode == 2 ? 1 : 0;
	return mode;
}

bool MapRenderer::Load(const MapLandscapeDesc& aDesc, const PLCO_Map* aMap, const MapRendererCaps& aCaps)
{
	// PrivLoad must run first: it sets the mode that the masks and the drawing set-up read, and
	// the sub-tile flags that the level file is checked against. The grid's size can be checked
	// only once the set-up has filled it in.
	if (!PrivLoad(aDesc, aCaps))
		return false;
	if (!SetupFromMapData(aMap) || !PrivCheckGrid())
		return false;
	PrivCreateMasks(aCaps);
	if (!PrivReserveDynamicBuffers())
		return false;
	if (!UpdateHeightmap(aDesc.myDetailMaps[0].c_str(), aDesc.myDetailMaps[1].c_str(), aDesc.mySpecularWeightMap.c_str(),
			aDesc.myHeightmapLodFile.c_str()))
	{
		QC_ERROR("TECHTEAM: Failed to create vertices.");
		return false;
	}
	return PrivSetUpDrawing(aDesc, aCaps);
}

// Steps 10 to 15: shaders, ground textures, surfaces, tile textures and the
// whole-map mesh's shader and surface.
bool MapRenderer::PrivSetUpDrawing(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps)
{
	// Shaders come first because the shader slots tell the later steps, ReloadMegaTextureTile
	// included, whether there is a device. Without one CreateD3DShaders makes none and still
	// returns true.
	if (!CreateD3DShaders(aCaps))
		return false;
	const u64 texturesBefore = myTextureBytes;
	(void)ReloadDetailsAndWeightTexture(aDesc);
	const bool deviceFlag = myShaders[SHADER_LOWEND] || myShaders[SHADER_HIGHEND];
	if (deviceFlag && !ReloadSurface())
	{
		QC_ERROR("Failed to reload surface!!");
		return false;
	}
	// The result is dropped on purpose: a name that does not parse costs its own tile texture, not
	// the whole load.
	for (const std::string& name : aDesc.myTileTextures)
		(void)ReloadMegaTextureTile(name.c_str());
	if (deviceFlag && (myLandscapeMode == 1 || myLandscapeMode == 2) && !PrivCreateBamLodSurface(aDesc))
		return false;
	myDebugLodLevel = -1;
	myBamLodInReflectionsFlag = true;
	myBamLodInNormalViewFlag = false;
	myLoadTextureBytes = myTextureBytes - texturesBefore;
	return true;
}

bool MapRenderer::LoadGrid(const MapLandscapeDesc& aDesc, const u16* aHeights, s32 aWidth, s32 aHeight,
	const MapRendererCaps& aCaps)
{
	if (!PrivLoad(aDesc, aCaps) || !SetupFromGrid(aHeights, aWidth, aHeight) || !PrivCheckGrid())
		return false;
	PrivCreateMasks(aCaps);
	if (!PrivReserveDynamicBuffers())
		return false;
	if (UpdateHeightmap(aDesc.myDetailMaps[0].c_str(), aDesc.myDetailMaps[1].c_str(), aDesc.mySpecularWeightMap.c_str(),
			aDesc.myHeightmapLodFile.c_str()))
		return PrivSetUpDrawing(aDesc, aCaps);
	QC_ERROR("TECHTEAM: Failed to create vertices.");
	return false;
}

// Steps 1 to 5 and the patch flags of step 8; the grid's own steps follow in
// the callers once the map data is bound.
bool MapRenderer::PrivLoad(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps)
{
	myCratersFlag = aDesc.myCratersFlag;
	myTerrainTextureQuality = aDesc.myTerrainTextureQuality;
	myDeploymentTiling = aDesc.myDeploymentTiling;
	myMegamapDeploymentTiling = aDesc.myMegamapDeploymentTiling;
	for (s32 k = 0; k < 3; ++k)
	{
		myDeploymentColor[k] = aDesc.myDeploymentColor[k];
		myMegamapDeploymentColor[k] = aDesc.myMegamapDeploymentColor[k];
	}
	myLandscapeMode = ChooseMode(aDesc, aCaps);
	QC_LOG("%s", locModeLines[myLandscapeMode]);
	myDetailTilings[0] = aDesc.myDetailTilings[0];
	myDetailTilings[1] = aDesc.myDetailTilings[1];
	for (s32 k = 0; k < 4; ++k)
		myDetail3Tilings[k] = aDesc.myDetail3Tilings[k];
	mySpecularExponent = aDesc.mySpecularExponent;
	// A value below 2 is replaced by the default and not raised to the limit: 1.5 gives 8, while
	// 40 gives 32.
	if (mySpecularExponent < 2.0f)
		mySpecularExponent = 8.0f;
	else if (mySpecularExponent > 32.0f)
		mySpecularExponent = 32.0f;
	PrivBuildDetail3Mapping(aDesc);
	myPatchColumns = 8;
	myPatchRows = 8;
	// The reset must precede the loop below, because it would clear the sub-tile flags set there.
	for (MapPatch& patch : myPatches)
		patch = MapPatch();
	for (s32 tile : aDesc.mySubTiledTiles)
	{
		if (tile < 0 || tile >= PATCHES)
		{
			QC_ERROR("MAPTEAM: Sub-tiled tile %d lies outside the 64 tiles", tile);
			continue;
		}
		myPatches[tile].myHasSubTilesFlag = true;
	}
	myDebugLodLevel = -1;
	return true;
}

// Step 6 after the set-up: the road and deployment masks without data, and
// in mode 2 the wreck directions with the craters option.
void MapRenderer::PrivCreateMasks(const MapRendererCaps& aCaps)
{
	myRoadMask.clear();
	UpdateRoadMask();
	UpdateDeploymentMask(nullptr, 0);
	// The wreck directions exist in every mode, enabled only in mode 2.
	(void)CreateWreckDirections(myLandscapeMode == 2 && myCratersFlag, aCaps.myVertexShaderMajor);
}

// Room in the renderer's dynamic buffers for one tile: 24,576 indices and
// 4,225 vertices of 44 bytes (the streamed draws of the modes built on the
// fly).
bool MapRenderer::PrivReserveDynamicBuffers() const
{
	QR_Render* render = QR_Render::ourRenderer;
	// Having no renderer counts as success, since there is nothing to reserve then. The vertex
	// request is 65 x 65 x 44 = 185,900 bytes.
	if (!render || (render->ReserveDynamicIndexBuffer(6 * TILE_CELLS * TILE_CELLS)
			&& render->ReserveDynamicVertexBuffer((TILE_CELLS + 1) * (TILE_CELLS + 1) * 44)))
		return true;
	QC_ERROR("TECHTEAM: The landscape could not reserve the renderer's dynamic buffers.");
	return false;
}

// The patches are cut for 513 x 513 grids only.
bool MapRenderer::PrivCheckGrid() const
{
	if (myGridWidth == locRequiredSide && myGridHeight == locRequiredSide)
		return true;
	QC_ERROR("TECHTEAM: The landscape needs a 513 x 513 grid, the map's is %d x %d", myGridWidth, myGridHeight);
	return false;
}

void MapRenderer::PrivBuildDetail3Mapping(const MapLandscapeDesc& aDesc)
{
	std::memset(myDetail3Mapping, 0, sizeof(myDetail3Mapping));
	s32 mapping[4];
	for (s32 channel = 0; channel < 4; ++channel)
	{
		// The value picks a row of the 3 x 4 matrix: one outside it is refused
		// and the channel is projected from above.
		mapping[channel] = aDesc.myDetail3Mapping[channel];
		if (mapping[channel] < 0 || mapping[channel] > 2)
		{
			QC_ERROR("MAPTEAM: Wrong detail 3 mapping %d of channel %d (0, 1 or 2), using 0", mapping[channel], channel);
			mapping[channel] = 0;
		}
		// Each channel's column gets a single 1, in the row of its projection. Mappings 0, 2, 0, 1
		// give the rows (1, 0, 1, 0), (0, 0, 0, 1) and (0, 1, 0, 0).
		myDetail3Mapping[mapping[channel]][channel] = 1.0f;
	}
	myShaderDefines.clear();
	if (myLandscapeMode != 2)
		return;
	for (s32 channel = 1; channel < 4; ++channel)
	{
		// Channel 0 is the reference, and a channel with its projection and nearly its tiling gets
		// the define. With equal mappings and tilings 1.0, 1.05, 2.0, 1.0 the defines of channels
		// 1 and 3 are added.
		if (mapping[channel] == mapping[0] && std::fabs(myDetail3Tilings[channel] - myDetail3Tilings[0]) < 0.1f)
			myShaderDefines += locSkipDefines[channel - 1];
	}
}

bool MapRenderer::ParseTileTextureName(const char* aName, s32& aTile, s32& aSubTexture)
{
	if (!aName)
		return false;
	std::string lower(aName);
	// The cast matters for names with bytes above 127: tolower is undefined for a negative char.
	for (char& c : lower)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	const char* fileName = QF_File::GetFileName(lower.c_str());
	s32 tile = -1;
	s32 sub = -1;
	// The result counts the numbers read: "proctex12_3" gives 2, "proctex12.dds" gives 1 and names
	// the whole tile, and another name gives 0 or less.
	const s32 matched = std::sscanf(fileName, "proctex%d_%d", &tile, &sub);
	if (matched < 1)
		return false;
	if (matched < 2)
		sub = -1;
	// The slots hold 64 x 4 textures.
	if (tile < 0 || tile >= PATCHES || sub < -1 || sub > 3)
	{
		QC_ERROR("MAPTEAM: Megatexture tile outside the 64 x 4 slots: %s", aName);
		return false;
	}
	// The outputs are written only on success, so a refused name leaves the caller's values alone.
	aTile = tile;
	aSubTexture = sub;
	return true;
}

bool MapRenderer::ReloadMegaTextureTile(const char* aName)
{
	s32 tile = 0;
	s32 sub = 0;
	if (!ParseTileTextureName(aName, tile, sub))
		return false;
	// A name without a sub-texture stands for the whole tile, so all four slots are emptied and
	// the name goes into the first. For tile 5 these are slots 20 to 23, while "proctex5_2"
	// touches slot 22 alone.
	if (sub < 0)
	{
		for (s32 k = 0; k < 4; ++k)
			myTileTextureSlots[tile * 4 + k].clear();
	}
	else
		myTileTextureSlots[tile * 4 + sub].clear();
	myTileTextureSlots[tile * 4 + (sub > 0 ? sub : 0)] = aName;
	// The textures themselves with a device: the tile's released, the new
	// one loaded with 2 - quality levels skipped.
	if (!myShaders[SHADER_LOWEND] && !myShaders[SHADER_HIGHEND])
		return true;
	// The bounds cover slots 0 to 3 for a whole tile and just the one slot for a sub-texture.
	for (s32 k = (sub < 0 ? 0 : sub); k < (sub < 0 ? 4 : sub + 1); ++k)
	{
		QR_Texture*& texture = myTileTextures[tile * 4 + k];
		if (texture)
			texture->Release();
		texture = nullptr;
	}
	QR_Texture*& slot = myTileTextures[tile * 4 + std::max(sub, 0)];
	slot = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr,
		std::max(0, 2 - myTerrainTextureQuality));
	if (slot)
		myTextureBytes += u64(slot->myWidth) * u64(slot->myHeight) * 4;
	else
		QC_LOG("MAPTEAM: Failed to load megatexture tile: %s", aName);
	return true;
}

void MapRenderer::PrivReleaseGroundTextures()
{
	for (QR_Texture*& texture : myGroundTextures)
	{
		if (texture)
			texture->Release();
		// Cleared because both the destructor and a reload come through here, and a reload may
		// leave a slot unfilled.
		texture = nullptr;
	}
}

bool MapRenderer::ReloadDetailsAndWeightTexture(const MapLandscapeDesc& aDesc)
{
	PrivReleaseGroundTextures();
	// The very-low switch skips two levels whatever the quality; otherwise quality 0 skips one and
	// quality 1 or more none.
	const s32 skipped = aDesc.myVeryLowQualityFlag ? 2 : std::max(0, 1 - aDesc.myTerrainTextureQuality);
	auto named = [](const std::string& aName, const char* aDefault) { return aName.empty() ? std::string(aDefault) : aName; };
	const bool highFlag = myLandscapeMode == 2 || myLandscapeMode == 3;
	// A row's position is its slot in myGroundTextures, so rows must not be reordered alone. Rows
	// without a default may have an empty name, which leaves the slot null and logs the line if
	// the texture is wanted.
	const struct
	{
		std::string myName;
		bool myWantedFlag;
		const char* myMissingLine;
	} textures[GROUND_TEXTURES] = {
		{named(aDesc.myDetailTextures[0], "surfaces/textures/gray.tga"), true, "MAPTEAM: Failed to load (1st) detail texture."},
		{named(aDesc.myDetailTextures[1], "surfaces/textures/gray.tga"), true, "MAPTEAM: Failed to load (2nd) detail texture."},
		{named(aDesc.myDetailTextures[2], "surfaces/textures/gray.tga"), highFlag, "MAPTEAM: Failed to load (3rd) detail texture."},
		{aDesc.myHighendWeightMaps[0], highFlag, "MAPTEAM: Failed to load (1st) highend weights texture."},
		{aDesc.myHighendWeightMaps[1], highFlag, "MAPTEAM: Failed to load (2nd) highend weights texture."},
		{aDesc.myHighendWeightMaps[2], highFlag, "MAPTEAM: Failed to load (3rd) highend weights texture."},
		{named(aDesc.myWreckTexture, "surfaces/textures/bad"), highFlag || aDesc.myUsePixelShaderVersion > 0,
			"MAPTEAM: Failed to load wreck texture."},
		{named(aDesc.myWreckObjectsTexture, "ground/default_housewrecktexture.dds"), highFlag,
			"MAPTEAM: Failed to load wreck objects texture."},
		{named(aDesc.myExplosionTexture, "ground/explosionbrushes/explosion_atlas_texture"), highFlag,
			"MAPTEAM: Fail to load explosion wreck texture 1."},
		{aDesc.myDeploymentTexture, true, "MAPTEAM: Failed to load deployment texture."},
		{aDesc.myMegamapDeploymentTexture, true, "MAPTEAM: Failed to load megamap deployment texture."},
	};
	for (s32 k = 0; k < GROUND_TEXTURES; ++k)
	{
		if (!textures[k].myWantedFlag)
			continue;
		const std::string& name = textures[k].myName;
		myGroundTextures[k] = name.empty() ? nullptr
						   : QR_Texture::GetTexture(name.c_str(), nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, skipped);
		if (!myGroundTextures[k])
			QC_LOG("%s", textures[k].myMissingLine);
	}
	return true;
}

bool MapRenderer::LoadPRLods(const char* aFileName)
{
	QF_File file;
	if (!aFileName || !*aFileName || !file.Open(aFileName, QF_File::MODE_READ))
	{
		QC_ERROR("MAPTEAM: Faild to open heightmap LOD file: %s, re-export map!", aFileName ? aFileName : "");
		return false;
	}
	std::vector<u8> bytes(file.GetSize());
	// An empty file skips the read and goes on to Parse, which reports it as ending in the header.
	const bool readFlag = bytes.empty() || file.Read(bytes.data(), u32(bytes.size()));
	file.Close();
	// These flags come from PrivLoad, and Parse refuses a file whose sub-patch counts disagree
	// with them.
	bool subTiled[PATCHES];
	for (s32 tile = 0; tile < PATCHES; ++tile)
		subTiled[tile] = myPatches[tile].myHasSubTilesFlag;
	MapLodFile lods;
	std::string reason;
	const MapLodFile::Result result = readFlag ? lods.Parse(bytes.data(), u32(bytes.size()), subTiled, reason)
											   : MapLodFile::DAMAGED;
	if (!readFlag)
		reason = "read failed";
	// This result also covers a wrong level count or tiling, so the line can show the same version
	// twice.
	if (result == MapLodFile::WRONG_VERSION)
	{
		QC_ERROR("MAPTEAM: Wrong heighemap LOD version '%s' exe: v%d file: v%d", aFileName, s32(MapLodFile::CURRENT_VERSION),
			s32(lods.myVersion));
		return false;
	}
	if (result != MapLodFile::OK)
	{
		QC_ERROR("MAPTEAM: Damaged heightmap LOD file: '%s' (%s), re-export map!", aFileName, reason.c_str());
		return false;
	}
	// Reached only after the whole file has passed, so a damaged one never alters the patches.
	PrivApplyLods(lods);
	return true;
}
