// The landscape's drawing on the device: its eight vertex shaders, the
// landscape and overview surfaces with their texture stages, the tile
// textures, and the draw of one pass of a patch (file modes: the patch's
// buffers; modes built on the fly: streamed through the renderer's dynamic
// buffers).
#include "MapRenderer.h"

#include "MapRendererShaders.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QR_Camera.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_RenderFactory.h"
#include "QR_RenderStates.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "QR_View.h"
#include "TV3D_ShaderRegisters.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
	const char* const locMainSurface = "surfaces/game/map_renderer.sur";
	const char* const locMegamapSurface = "surfaces/game/map_renderer_megamap.sur";
	const char* const locDepthSurface = "surfaces/depthtex.sur";
	// The renderer's custom constants the landscape's passes read (c1, c2
	// and c3 of their pixel shaders).
	constexpr s32 locMaterialConstant = 10;
	constexpr s32 locLightConstant = 11;
	constexpr s32 locFogConstant = 12;

	// True when the renderer has a device back end whose custom shaders the
	// factory makes.
	bool locHasDeviceShaders()
	{
		// Direct3D 10 is asked about first; the renderer type matters only when that flag is off.
		// A false result makes CreateD3DShaders succeed without any shaders, and IsDrawable then
		// stays false.
		if (!QR_Render::ourRenderer)
			return false;
		if (QR_RenderFactory::ourDirect3D10ActiveFlag)
			return QR_CustomShader::ourD3D10Constructor != nullptr;
		return QR_Render::ourRendererType == QR_RENDERER_D3D9 && QR_CustomShader::ourD3D9Constructor != nullptr;
	}

	// A texture of the name, or one of a single colour made under that name
	// where no file has it.
	QR_Texture* locFallbackTexture(const char* aName, u32 aColor)
	{
		// The lookup asks for no fallback, so a missing file gives null here and the single-colour
		// picture of 4 x 4 = 16 pixels is made instead.
		if (QR_Texture* texture = QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1))
			return texture;
		u32 pixels[16];
		std::fill(std::begin(pixels), std::end(pixels), aColor);
		QR_TexturePicture picture;
		picture.myWidth = 4;
		picture.myHeight = 4;
		picture.myPixels = pixels;
		return QR_Texture::GetTexture(aName, nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS, &picture, -1);
	}

	// Columns and rows past the end read the last one: in a grid 513 wide, column 520 reads 512.
	// Only the upper side is clamped, so callers must pass values of 0 or more. With no colours at
	// all, each vertex gets the neutral colour.
	u32 locPackedGridColor(const std::vector<u32>& aColors, s32 aWidth, s32 aHeight, s32 aColumn, s32 aRow)
	{
		const s32 column = std::min(aColumn, aWidth - 1);
		const s32 row = std::min(aRow, aHeight - 1);
		return aColors.empty() ? Map::NEUTRAL_COLOR : aColors[size_t(row) * size_t(aWidth) + size_t(column)];
	}
}

// Drawing needs the renderer, the base shader of the current mode and the main surface instance,
// so both CreateD3DShaders and ReloadSurface must have run on a device. Any mode other than 0, 1
// or 2 is checked against the high-end editor shader.
bool MapRenderer::IsDrawable() const
{
	const s32 slot = myLandscapeMode == 0 ? SHADER_LOWEND_EDITORS
		: myLandscapeMode == 1           ? SHADER_LOWEND
		: myLandscapeMode == 2           ? SHADER_HIGHEND
										 : SHADER_HIGHEND_EDITORS;
	return QR_Render::ourRenderer && myShaders[slot] && myMainInstance;
}

// All or nothing: one failed shader, or a missing depth surface, deletes everything made so far
// and returns false. Having no device back end counts as success, which lets a landscape exist
// without being drawn.
bool MapRenderer::CreateD3DShaders(const MapRendererCaps& aCaps)
{
	DeleteD3DShaders();
	if (!locHasDeviceShaders())
		return true;
	bool failedFlag = false;
	for (const MapShaderText& text : MapShaderText::AllShaders(myLandscapeMode))
	{
		// The crater shader exists in mode 2 on vertex shaders 2 and above.
		if (text.mySlot == SHADER_CRATERS && (myLandscapeMode != 2 || aCaps.myVertexShaderMajor < 2))
			continue;
		QR_CustomShader* shader = QR_CustomShader::Create();
		// A shader that fails Init isn't in myShaders yet, so DeleteD3DShaders wouldn't reach it;
		// it is deleted here.
		if (!shader || !shader->Init(text.myName, text.mySource.c_str(), text.myLayout, 0, false))
		{
			delete shader;
			failedFlag = true;
			break;
		}
		myShaders[text.mySlot] = shader;
	}
	if (!failedFlag)
	{
		// The depth surface's instance goes with the depth shader when RenderBamLod is forced to
		// draw the mesh in the normal view's place.
		myDepthSurface = QR_Surface::GetSurface(nullptr, locDepthSurface);
		myDepthInstance = myDepthSurface ? QR_Surface::GetInstance(myDepthSurface, 0, nullptr, nullptr) : nullptr;
		failedFlag = myDepthInstance == nullptr;
	}
	if (!failedFlag)
		return true;
	DeleteD3DShaders();
	QC_ERROR("TECHTEAM: MapRenderer::CreateD3DShaders failed!");
	return false;
}

// Each pointer is cleared once freed, so this can run repeatedly, as CreateD3DShaders does at its
// start and again on failure. The depth instance goes before the surface it was made from.
void MapRenderer::DeleteD3DShaders()
{
	for (QR_CustomShader*& shader : myShaders)
	{
		delete shader;
		shader = nullptr;
	}
	delete myDepthInstance;
	myDepthInstance = nullptr;
	if (myDepthSurface)
		QR_Surface::Release(myDepthSurface);
	myDepthSurface = nullptr;
}

// Frees the instances but keeps the gray and dummy textures, which ReloadSurface uses again.
void MapRenderer::ReleaseSurfaces()
{
	delete myMainInstance;
	myMainInstance = nullptr;
	for (QR_SurfaceInstance*& variant : myCraterInstances)
	{
		delete variant;
		variant = nullptr;
	}
	delete myMegamapInstance;
	myMegamapInstance = nullptr;
	// -1 stands for "no such pass"; PrivDrawPass skips a pass with that index unless it draws with
	// the overview's instance.
	myMainPass = myMainLod2Pass = myWreckPass = myCraterPass = myDeploymentPass = -1;
	myMegamapDeploymentPass = myWireframePass = -1;
}

// Rebuilds the instances and pass indices from the surface files, so changed shader defines or
// ground textures take effect. Instances from before the call are gone afterwards, even when it
// fails.
bool MapRenderer::ReloadSurface()
{
	ReleaseSurfaces();
	if (!myGrayTexture)
		myGrayTexture = locFallbackTexture("surfaces/textures/gray", 0xff808080u);
	if (!myDummyTexture)
		myDummyTexture = locFallbackTexture("surfaces/dummy", 0xff000000u);
	QR_Surface* surface = QR_Surface::GetSurface(myShaderDefines.c_str(), locMainSurface);
	if (!surface)
	{
		QC_ERROR("Failed to load MAP_RENDERER_SURFACE!");
		return false;
	}
	auto pick = [](QR_Texture* aTexture, QR_Texture* aFallback) { return aTexture ? aTexture : aFallback; };
	QR_Texture* const gray = myGrayTexture;
	QR_Texture* const dummy = myDummyTexture;
	// The stage table: detail 1 and 2, the tile (per draw), the deployment
	// texture and mask, the three high-end weights, detail 3, the wreck, wreck
	// objects and explosion textures; then the wreck directions, which the
	// wreck pass reads.
	QR_Texture* const stages[13] = {pick(myGroundTextures[0], gray), pick(myGroundTextures[1], gray), dummy,
		pick(myGroundTextures[9], dummy), pick(myDeploymentMaskTexture, dummy), pick(myGroundTextures[3], dummy), pick(myGroundTextures[4], dummy),
		pick(myGroundTextures[5], dummy), pick(myGroundTextures[2], gray), pick(myGroundTextures[6], gray),
		pick(myGroundTextures[7], gray), pick(myGroundTextures[8], gray), pick(myWreckDirectionTexture, dummy)};
	// A null instance passes straight through, because the loop tests it first. A crater variant
	// that failed to load therefore stays null, and PrivDrawPass skips its draws.
	auto bind = [&](QR_SurfaceInstance* anInstance) {
		for (s32 stage = 0; anInstance && stage < 13; ++stage)
			(void)anInstance->SetTexture(stage, stages[stage]);
		return anInstance;
	};
	myMainInstance = bind(QR_Surface::GetInstance(surface, 0, nullptr, myShaderDefines.c_str()));
	if (myLandscapeMode == 2)
	{
		// The defines add up from one variant to the next: the instance for 1 crater has the plain
		// set, and the one for 3 has TEXTURED_EXPLOSION_2 and TEXTURED_EXPLOSION_3. The variant
		// for n craters sits at index n - 1.
		std::string defines = myShaderDefines;
		for (s32 count = 1; count <= 10; ++count)
		{
			if (count >= 2)
				defines += "TEXTURED_EXPLOSION_" + std::to_string(count) + ",";
			myCraterInstances[count - 1] = bind(QR_Surface::GetInstance(surface, 0, nullptr, defines.c_str()));
		}
	}
	const bool highFlag = myLandscapeMode == 2 || myLandscapeMode == 3;
	myMainPass = QR_Surface::GetPassIndex(surface, highFlag ? "HighendPass" : "LowendPass");
	// Low-end modes have no separate pass for level 2 and use the main one. Their wreck and crater
	// passes keep the -1 from ReleaseSurfaces.
	myMainLod2Pass = highFlag ? QR_Surface::GetPassIndex(surface, "HighendLod2Pass") : myMainPass;
	if (highFlag)
	{
		myWreckPass = QR_Surface::GetPassIndex(surface, "WreckPass");
		myCraterPass = QR_Surface::GetPassIndex(surface, "TexturedExplosionWreckPass");
	}
	myDeploymentPass = QR_Surface::GetPassIndex(surface, "DeploymentZonePass");
	myWireframePass = QR_Surface::GetPassIndex(surface, "WireframePass");
	// Released only after the last instance and pass index has been taken from it.
	QR_Surface::Release(surface);

	QR_Surface* megamap = QR_Surface::GetSurface(nullptr, locMegamapSurface);
	if (megamap)
	{
		myMegamapInstance = QR_Surface::GetInstance(megamap, 0, nullptr, nullptr);
		if (myMegamapInstance)
		{
			(void)myMegamapInstance->SetTexture(0, pick(myGroundTextures[10], dummy));
			(void)myMegamapInstance->SetTexture(1, pick(myDeploymentMaskTexture, dummy));
			(void)myMegamapInstance->SetTexture(2, dummy);
		}
		myMegamapDeploymentPass = QR_Surface::GetPassIndex(megamap, "DeploymentZonePass");
		QR_Surface::Release(megamap);
	}
	// The overview is required too: without its instance or its deployment pass the reload reports
	// failure, even when the main surface loaded.
	if (!myMainInstance || !myMegamapInstance || myMegamapDeploymentPass < 0)
	{
		QC_ERROR("Counldn't load myMegamapSurfaceInstance");
		return false;
	}
	return true;
}

// Each tile owns four slots. Sub-tile 2 of tile 5 uses slot 22; a tile without sub-tiles passes -1
// and uses its first slot, 20. A tile without a low-resolution companion gives its full texture,
// and an empty slot gives the dummy.
QR_Texture* MapRenderer::PrivTileTexture(s32 aTile, s32 aSubTile, bool aLowResFlag) const
{
	QR_Texture* texture = myTileTextures[aTile * 4 + std::max(aSubTile, 0)];
	if (texture && aLowResFlag && texture->myLowResVariant)
		return texture->myLowResVariant;
	return texture ? texture : myDummyTexture;
}

// Sets up what all patches of a draw share: vertex registers, fog and light constants, and render
// states. It returns false before changing any of them when the landscape can't be drawn; after
// true, PrivEndDraw must restore the states.
bool MapRenderer::PrivBeginDraw()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!IsDrawable())
		return false;
	if (const QR_View* view = QR_View::ourCurrentView)
	{
		// The view matrix starts at register 0 and the projection at register 4. With no current
		// view, the registers keep their earlier contents.
		TV3D_SetTransposedRegisters(view->myViewMatrix, &myVertexConstants[0]);
		// The projection with the near plane x (1 + "Ground.ZPlaneZBias") and
		// the far plane moved by as much; the view's own camera stays.
		QR_Camera camera = view->myCamera;
		// With near 1, far 1000 and a bias of 0.01, the planes become 1.01 and 1000.01. The camera
		// is a copy, so other drawing through the view isn't affected.
		const f32 shift = camera.myNearPlane * myZPlaneZBias;
		camera.SetNearFar(camera.myNearPlane + shift, camera.myFarPlane + shift);
		TV3D_SetTransposedRegisters(camera.myRenderProjection, &myVertexConstants[4]);
		// A light scale of zero or below would black out the ground, so 1 is used instead.
		myLightScale = view->myLightScale > 0.0f ? view->myLightScale : 1.0f;
		const u32 fog = view->myFogColor;
		// The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
		// 0xff8000 gives about (1, 0.5, 0). The packed alpha is ignored.
		const f32 fogColor[4] = {f32((fog >> 16) & 0xffu) / 255.0f, f32((fog >> 8) & 0xffu) / 255.0f, f32(fog & 0xffu) / 255.0f, 1.0f};
		std::memcpy(render->myCustomConstants[locFogConstant], fogColor, sizeof(fogColor));
	}
	const f32* light = myVertexConstants[9];
	// The crater pass gets the light with y and z swapped: (1, 2, 3) in register 9 is passed on as
	// (1, 3, 2).
	const f32 craterLight[4] = {light[0], light[2], light[1], 0.0f};
	std::memcpy(render->myCustomConstants[locLightConstant], craterLight, sizeof(craterLight));
	// The default culling; none in the reflection (mirrored).
	QR_RenderStates states;
	if (myReflectionPassFlag)
		states.myCullMode = QR_CULL_NONE;
	states.myDepthBias = myDepthBias;
	states.mySlopeScaleDepthBias = myDepthBiasSlopeScale;
	(void)render->SetRenderStates(states, QR_RENDERSTATES_ALL);
	return true;
}

// Stops at the first shader that exists, so Deactivate is called once, not necessarily on the
// shader that drew last. The default states then remove the culling and depth bias set by
// PrivBeginDraw.
void MapRenderer::PrivEndDraw()
{
	if (QR_Render* render = QR_Render::ourRenderer)
	{
		for (QR_CustomShader* shader : myShaders)
		{
			if (shader)
			{
				shader->Deactivate();
				break;
			}
		}
		(void)render->SetRenderStates(QR_RenderStates(), QR_RENDERSTATES_ALL);
	}
}

// Draws one pass of a patch from its own buffers. It relies on a successful PrivBeginDraw: the
// renderer isn't checked for null, and the shared registers must be filled.
void MapRenderer::PrivDrawPass(MapPatch& aPart, s32 aTile, s32 aSubTile, s32 aLevel, const MapPass& aPass)
{
	QR_Render* render = QR_Render::ourRenderer;
	f32 constants[43][4];
	// A local copy, so the wreck nudge and the crater slots written below don't leak into the next
	// pass or patch.
	std::memcpy(constants, myVertexConstants, sizeof(constants));
	const bool highFlag = myLandscapeMode == 2;
	QR_SurfaceInstance* instance = myMainInstance;
	QR_CustomShader* shader = myShaders[highFlag ? SHADER_HIGHEND : SHADER_LOWEND];
	s32 passIndex = aLevel == 2 ? myMainLod2Pass : myMainPass;
	f32 material[4] = {mySpecularExponent, myLightScale / 2.0f, myLightScale, 0.0f};
	// The deployment colour (the overview's in the overview), alpha the
	// highlight.
	const f32* deployColor = myMegamap3DFlag ? myMegamapDeploymentColor : myDeploymentColor;
	// Colours are held as 0 to 255 and scaled to 0 to 1; the highlight is passed unscaled.
	const f32 deployMaterial[4] = {deployColor[0] / 255.0f, deployColor[1] / 255.0f, deployColor[2] / 255.0f, myDeployHighlight};
	switch (aPass.myKind)
	{
	case MapPass::BASE:
		if (myMegamap3DFlag)
		{
			instance = myMegamapInstance;
			shader = myShaders[SHADER_MEGAMAP];
			// The overview's base draw names no pass. The test after the switch lets -1 through
			// for this instance alone.
			passIndex = -1;
			std::memcpy(material, deployMaterial, sizeof(material));
		}
		break;
	case MapPass::WRECK:
		passIndex = myWreckPass;
		// The nudge goes with c10 only while "Ground.DebugMap01Texgen" is on.
		if (myMap01TexgenFlag)
			constants[10][3] = 1.0f / 512.0f;
		break;
	case MapPass::CRATERS:
		// Variants exist for 1 to 10 craters; any other count leaves the instance null and the
		// pass undrawn.
		instance = aPass.myCraterCount >= 1 && aPass.myCraterCount <= 10 ? myCraterInstances[aPass.myCraterCount - 1] : nullptr;
		shader = myShaders[SHADER_CRATERS];
		passIndex = myCraterPass;
		WriteCraterSlots(aTile, aPass, constants);
		break;
	case MapPass::DEPLOYMENT:
		shader = myShaders[SHADER_DEPLOYMENT];
		instance = myMegamap3DFlag ? myMegamapInstance : myMainInstance;
		passIndex = myMegamap3DFlag ? myMegamapDeploymentPass : myDeploymentPass;
		std::memcpy(material, deployMaterial, sizeof(material));
		break;
	}
	if (!instance || !shader || (passIndex < 0 && instance != myMegamapInstance))
		return;
	// The instance is shared by many draws, so the pass chosen here is set back to -1 at the end.
	instance->myPassIndex = passIndex;
	std::memcpy(render->myCustomConstants[locMaterialConstant], material, sizeof(material));
	render->SetObjectConstants(instance, 0xffffffffu, 0.0f, -1);
	// Level 2 and the overview's base and deployment passes take the tile
	// texture's low-resolution companion where it has one.
	const bool lowResFlag = aLevel == 2 || (myMegamap3DFlag && (aPass.myKind == MapPass::BASE || aPass.myKind == MapPass::DEPLOYMENT));
	// Stage 2 holds only the dummy in the instance; the tile's real texture replaces it for each
	// draw.
	render->SelectTexture(PrivTileTexture(aTile, aSubTile, lowResFlag), 2);
	shader->Activate();
	shader->SetConstants(0, 43, &constants[0][0]);
	// The patch's own light colours are used only if its tile is marked, uploads are allowed and
	// the buffer exists. Otherwise the neutral buffer takes the second stream, so the vertex
	// layout stays the same.
	QR_VertexBuffer* colors = myTilesToUpload[aTile] && !myNoLightColorUploadsFlag && aPart.myColorBuffer ? aPart.myColorBuffer
																										  : myNeutralColorBuffer;
	QR_VertexBuffer* streams[2] = {aPart.myVertexBuffer, colors};
	// Full detail uses one index buffer for all whole tiles and another for all sub-tiles, since
	// their grids are regular. The reduced levels have indices of their own for each patch.
	if (aLevel == 0)
	{
		QR_IndexBuffer* indices = aPart.myIsSubTileFlag ? mySubGridIndexBuffer : myGridIndexBuffer;
		const s32 indexCount = s32(aPart.myIsSubTileFlag ? mySubGridIndices.size() : myGridIndices.size());
		render->DrawIndexedVertexBufferRange(streams, indices, QR_PRIM_TRIANGLE_LIST, 0, aPart.myLevels[0].myVertexCount, 0,
			indexCount / 3);
	}
	else
	{
		// Levels 1 and 2 share the reduced vertices, hence level 1's vertex count for both. Level
		// 2 differs only in where its indices start and how many there are.
		render->DrawIndexedVertexBufferRange(streams, aPart.myIndexBuffer, QR_PRIM_TRIANGLE_LIST, aPart.myReducedVertexOffset,
			aPart.myLevels[1].myVertexCount, aLevel == 1 ? 0 : aPart.myLevel2StartIndex, aPart.myLevels[aLevel].myIndexCount / 3);
	}
	instance->myPassIndex = -1;
}

// Draws a patch whose vertices are kept in memory, copying them into the renderer's dynamic
// buffers at each call. Light colours are merged into the vertices here instead of coming from a
// second stream.
void MapRenderer::PrivDrawStreamed(MapPatch& aPart, s32 aTile, s32 aSubTile, s32 aLevel)
{
	QR_Render* render = QR_Render::ourRenderer;
	const bool highFlag = myLandscapeMode == 3;
	QR_CustomShader* shader = myShaders[highFlag ? SHADER_HIGHEND_EDITORS : SHADER_LOWEND_EDITORS];
	const MapPatch::Level& level = aPart.myLevels[aLevel];
	const std::vector<u16>& indices = aLevel > 0 ? level.myIndices : aPart.myIsSubTileFlag ? mySubGridIndices : myGridIndices;
	const s32 vertexCount = s32(level.myVertices.size());
	if (!shader || vertexCount == 0 || indices.empty())
		return;
	myMainInstance->myPassIndex = aLevel == 2 ? myMainLod2Pass : myMainPass;
	const f32 material[4] = {mySpecularExponent, myLightScale / 2.0f, myLightScale, 0.0f};
	std::memcpy(render->myCustomConstants[locMaterialConstant], material, sizeof(material));
	render->SetObjectConstants(myMainInstance, 0xffffffffu, 0.0f, -1);
	render->SelectTexture(PrivTileTexture(aTile, aSubTile, aLevel == 2), 2);
	shader->Activate();
	shader->SetConstants(0, 43, &myVertexConstants[0][0]);
	const s32 stride = highFlag ? 32 : 44;
	void* vertexMemory = nullptr;
	u16* indexMemory = nullptr;
	// The pass index must be reset on this early way out too, or the shared instance would keep
	// it.
	if (!render->BeginIndexedPrimitives(QR_PRIM_TRIANGLE_LIST, vertexCount, stride, &vertexMemory, s32(indices.size()), &indexMemory))
	{
		myMainInstance->myPassIndex = -1;
		return;
	}
	// Level l's vertex (i, j) stands for grid vertex (i, j) x 2^l of the
	// tile or sub-tile.
	const s32 column0 = (aTile % 8) * TILE_CELLS + (aSubTile >= 0 ? 32 * (aSubTile % 2) : 0);
	// Tiles lie eight to a row, sub-tiles two by two with 32 cells a side. Sub-tile 3 of tile 10
	// starts at column 2 * TILE_CELLS + 32 and row TILE_CELLS + 32.
	const s32 row0 = (aTile / 8) * TILE_CELLS + (aSubTile >= 0 ? 32 * (aSubTile / 2) : 0);
	const s32 step = 1 << aLevel;
	u8* out = static_cast<u8*>(vertexMemory);
	for (s32 k = 0; k < vertexCount; ++k, out += stride)
	{
		const MapVertex& v = level.myVertices[size_t(k)];
		// At least 1, because the vertex number is divided by it. With a side of 33 at level 1,
		// vertex 35 is column 2, row 1, and so reads the colour 4 columns and 2 rows from the
		// start.
		const s32 side = std::max(level.mySide, 1);
		const u32 color = locPackedGridColor(myVertexColors, myGridWidth, myGridHeight, column0 + (k % side) * step,
			row0 + (k / side) * step);
		// The file modes' layout with the colour put in: after the tangent
		// (high-end), or before layer weights A (low-end).
		WritePatchVertex(v, highFlag, out);
		// The weights at byte 36 have to move to 40 first; the colour written next takes their
		// place and would destroy them.
		if (!highFlag)
			std::memcpy(out + 40, out + 36, 4);
		std::memcpy(out + (highFlag ? 28 : 36), &color, 4);
	}
	std::copy(indices.begin(), indices.end(), indexMemory);
	render->EndIndexedPrimitives();
	myMainInstance->myPassIndex = -1;
}

// Missing textures or a surface that doesn't load are only logged and still return true, since the
// landscape can be drawn without this mesh. Only a failed shader returns false.
bool MapRenderer::PrivCreateBamLodSurface(const MapLandscapeDesc& aDesc)
{
	if (aDesc.myLowResGroundTexture.empty() || aDesc.myBamLodSurface.empty())
	{
		QC_LOG("MAPTEAM: Texture missing for bam LOD, to fix this DO A FULL TEXTURE GENERATION IN TVNEd!");
		return true;
	}
	const MapShaderText base = MapShaderText::BamLodBase();
	myBamLodBaseShader = QR_CustomShader::Create();
	if (!myBamLodBaseShader || !myBamLodBaseShader->Init(base.myName, base.mySource.c_str(), base.myLayout, 0, false))
	{
		delete myBamLodBaseShader;
		myBamLodBaseShader = nullptr;
		QC_ERROR("TECHTEAM: Failed to create bam lod base shader.");
		return false;
	}
	// The world's ground colour map where it registered one, else the
	// low-resolution ground texture.
	QR_Texture* colorMap = QR_Texture::GetTexture("$GROUNDCOLORMAP", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	const std::string texture = colorMap ? "$GROUNDCOLORMAP" : aDesc.myLowResGroundTexture;
	// The texture was fetched only to learn whether it exists. The surface is given its name, so
	// this reference is given back.
	if (colorMap)
		colorMap->Release();
	myBamLodInstance = QR_Surface::GetInstanceWithTexture(aDesc.myBamLodSurface.c_str(), texture.c_str());
	if (!myBamLodInstance)
		QC_LOG("MAPTEAM: Failed to load bam lod surface. '%s' using '%s'. Re-export or Generate Properties!",
			aDesc.myBamLodSurface.c_str(), texture.c_str());
	return true;
}

// Draws the whole-map mesh in one call. The mesh is built first when it is marked as needing it,
// which includes the case of lost device buffers; if that fails, both uses of it are switched off.
void MapRenderer::RenderBamLod()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (myBamLodNeedsBuildingFlag && !CreateBamLod())
	{
		myBamLodInReflectionsFlag = false;
		myBamLodInNormalViewFlag = false;
		return;
	}
	QR_CustomShader* shader = myForceBamLodFlag ? myShaders[SHADER_DEPTH] : myBamLodBaseShader;
	QR_SurfaceInstance* instance = myForceBamLodFlag ? myDepthInstance : myBamLodInstance;
	// PrivBeginDraw comes last in the test, so states and constants change only when everything
	// else is ready, and leaving here needs no PrivEndDraw.
	if (!render || !shader || !instance || !myBamLodVertexBuffer || !myBamLodIndexBuffer || !PrivBeginDraw())
		return;
	render->BeginPerfEvent(0xffffffffu, L"Render landscape bam lod");
	// Fresh states replace those of PrivBeginDraw, so the patches' depth bias isn't applied to
	// this mesh.
	QR_RenderStates states;
	states.myCullMode = myReflectionPassFlag ? QR_CULL_NONE : QR_CULL_COUNTER_CLOCKWISE;
	states.myDepthWriteFlag = true;
	(void)render->SetRenderStates(states, QR_RENDERSTATES_ALL);
	render->SetObjectConstants(instance, 0xffffffffu, 0.0f, -1);
	shader->Activate();
	shader->SetConstants(0, 43, &myVertexConstants[0][0]);
	QR_VertexBuffer* streams[1] = {myBamLodVertexBuffer};
	// One stream is enough, as this mesh has no separate light colours.
	render->DrawIndexedVertexBufferRange(streams, myBamLodIndexBuffer, QR_PRIM_TRIANGLE_LIST, 0, s32(myBamLodVertices.size()), 0,
		s32(myBamLodIndices.size() / 3));
	++myDrawCount;
	render->EndPerfEvent();
	PrivEndDraw();
}
