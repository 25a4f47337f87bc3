// MapRenderer: the landscape of a loaded map, drawn as 64 patches of the
// height grid (MapPatch.h), each at one of three levels of detail, over the
// ground state of its base Map.
//
// Quality modes (myLandscapeMode; the line logged at load):
//   0 low-end, levels built on the fly   "TVNLandscape: Lowend (editor)"
//   1 low-end, levels from the file      "TVNLandscape: Lowend"
//   2 high-end, levels from the file     "TVNLandscape: Highend"
//   3 high-end, levels built on the fly  "TVNLandscape: Highend (editor)"
//
// One landscape exists at a time (ourInstance): the world creates it with
// CreateAndLoad while its Init runs on the loading thread and deletes it with
// the world; the frame uses it on the main thread. Load fails (false, nothing
// drawn) on a grid other than 513 x 513 and on a missing or damaged level-of-
// detail file in the file modes; missing detail and weight maps only log.
#pragma once

#include "Map.h"
#include "MapPatch.h"

#include <string>
#include <vector>

class PLCO_GameOptions;
class PLCO_Map;
class PLCO_MissionInfo;
class QR_Console;
class QR_CustomShader;
class QR_IndexBuffer;
class QR_Render;
class QR_Surface;
class QR_SurfaceInstance;
class QR_Texture;
class QR_VertexBuffer;
struct MapLodFile;
struct MapDetailMaps;

// What the player side assembles from the options and the mission's data.
struct MapLandscapeDesc
{
	s32 myMode = 1;
	bool myCratersFlag = false;
	std::vector<std::string> myTileTextures;
	std::vector<s32> mySubTiledTiles;
	std::string myDetailTextures[3];
	std::string myDetailMaps[2];
	std::string mySpecularWeightMap;
	std::string myHeightmapLodFile;
	std::string myBamLodSurface = "INTERNAL_SOLID";
	std::string myLowResGroundTexture;
	std::string myHighendWeightMaps[3];
	std::string myWreckTexture;
	std::string myWreckObjectsTexture;
	std::string myExplosionTexture;
	f32 myDetailTilings[2] = {1.0f, 1.0f};
	f32 myDetail3Tilings[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	f32 mySpecularExponent = 8.0f;
	// Projection of detail texture 3 per channel R, G, B, A: 0 from above,
	// 1 along x, 2 along z.
	s32 myDetail3Mapping[4] = {0, 0, 0, 0};
	bool myWreckDirectionsWantedFlag = false;
	std::string myDeploymentTexture;
	std::string myMegamapDeploymentTexture;
	// The deployment overlays' tilings and colours (0..255), normal view and
	// overview.
	f32 myDeploymentTiling = 1.0f;
	f32 myMegamapDeploymentTiling = 1.0f;
	f32 myDeploymentColor[3] = {255.0f, 255.0f, 255.0f};
	f32 myMegamapDeploymentColor[3] = {255.0f, 255.0f, 255.0f};
	// The options' terrain texture quality (2 without options) and very-low
	// quality switch.
	s32 myTerrainTextureQuality = 2;
	bool myVeryLowQualityFlag = false;
	// The options' pixel shader version (0 without options): above 0 the
	// low-end modes load the wreck texture too.
	s32 myUsePixelShaderVersion = 0;

	// Assembled from the mission's map data and the options (either may be
	// null): the mode 2 with "maphighend", 1 with "maplowend", else 2 with
	// the high-quality terrain option, else 1.
	static MapLandscapeDesc Read(const PLCO_MissionInfo* aMission, const PLCO_GameOptions* anOptions);
};

// What the landscape asks of the renderer's device.
struct MapRendererCaps
{
	s32 myPixelShaderMajor = 3;
	s32 myVertexShaderMajor = 3;
	s32 mySimultaneousTextures = 16;

	// The device's (null: the defaults above).
	static MapRendererCaps OfRenderer(const QR_Render* aRender);
};

// One pass of a patch's draw.
struct MapPass
{
	enum Kind : s32
	{
		BASE = 0,
		WRECK = 1,
		CRATERS = 2,
		DEPLOYMENT = 3,
	};
	Kind myKind = BASE;
	// Crater passes: the first of the tile cell's active craters drawn and
	// how many (at most 10).
	s32 myFirstCrater = 0;
	s32 myCraterCount = 0;
};

// The camera of a landscape draw.
struct MapView
{
	f32 myPosition[3] = {};
	f32 myForward[3] = {0.0f, 0.0f, 1.0f};
	f32 myRight[3] = {1.0f, 0.0f, 0.0f};
	f32 myUp[3] = {0.0f, 1.0f, 0.0f};
	f32 myFarDistance = 1000.0f;
	// Vertical field of view, radians, and width / height.
	f32 myFieldOfView = 1.0f;
	f32 myAspect = 4.0f / 3.0f;
	f32 myLodScaleFactor = 1.0f;
	f32 myNearDistance = 1.0f;
	// The view's fog.
	f32 myFogStart = 500.0f;
	f32 myFogEnd = 3000.0f;
	f32 myFogThreshold = 0.0f;
	f32 myFogExponent = 1.0f;

	// The renderer's current view (QR_View::ourCurrentView); false, aView
	// unchanged, without one.
	static bool ReadCurrentView(MapView& aView);
};

class MapRenderer : public Map
{
public:
	static constexpr s32 PATCHES = 64;

	// The renderer-wide landscape; null while none exists.
	static inline MapRenderer* ourInstance = nullptr;
	// Live landscapes (a deleted world leaves none).
	static inline s32 ourLiveCount = 0;

	MapRenderer();
	~MapRenderer() override;

	// "Ground.LandscapeMode", "Ground.Stats", "Ground.WriteGetYMap" and
	// "Ground.PreviewLowendDetails" (MapRendererCommands.cpp).
	static void RegisterCommands(QR_Console& aConsole);

	// False when a landscape exists; else makes one, publishes it and loads.
	[[nodiscard]] static bool CreateAndLoad(const MapLandscapeDesc& aDesc, const PLCO_Map* aMap, const MapRendererCaps& aCaps);
	[[nodiscard]] bool Load(const MapLandscapeDesc& aDesc, const PLCO_Map* aMap, const MapRendererCaps& aCaps);
	// Loading from a bare grid (borrowed), for the tools and the tests.
	[[nodiscard]] bool LoadGrid(const MapLandscapeDesc& aDesc, const u16* aHeights, s32 aWidth, s32 aHeight,
		const MapRendererCaps& aCaps);

	// The mode that a request becomes (Load's step 2).
	static s32 ChooseMode(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps);
	// "proctex<t>_<s>": tile t (0..63) and sub-texture s (0..3, -1 when the
	// name gives only the tile). False for another name, and for a tile or
	// sub-texture outside the slots (logged).
	static bool ParseTileTextureName(const char* aName, s32& aTile, s32& aSubTexture);
	bool ReloadMegaTextureTile(const char* aName);
	// Loads the detail, weight, wreck, explosion and deployment textures of
	// the description (the previous ones released); a missing one logs its
	// line and loading goes on. True.
	bool ReloadDetailsAndWeightTexture(const MapLandscapeDesc& aDesc);

	// The detail, weight and wreck textures: detail 1, 2, 3, high-end weights
	// 1, 2, 3, wreck, wreck objects, explosion; then the deployment and
	// overview deployment textures. Null where missing.
	static constexpr s32 GROUND_TEXTURES = 11;
	QR_Texture* myGroundTextures[GROUND_TEXTURES] = {};

	// Patches (MapRendererPatches.cpp).
	[[nodiscard]] bool UpdateHeightmap(const char* aDetailMap1, const char* aDetailMap2, const char* aSpecWeightMap,
		const char* aLodFile);
	void ComputeNormals();
	void SplitIntoSubTiles(MapPatch& aPatch);
	[[nodiscard]] bool LoadPRLods(const char* aFileName);
	void BuildFallbackLods(MapPatch& aPatch, s32 aLevelCount, f32 anX0, f32 aZ0, f32 anX1, f32 aZ1);

	// The whole-map mesh that stands in for the patches in the reflection
	// (MapRendererBamLod.cpp): the coarsest triangles of every patch, those
	// wholly at or under the water left out, identical vertices merged, at
	// most 65,000 vertices. False (and both switches off) when nothing is left.
	[[nodiscard]] bool CreateBamLod();
	struct BamLodVertex
	{
		f32 myPosition[3];
		f32 myUV[2];
	};
	std::vector<BamLodVertex> myBamLodVertices;
	std::vector<u16> myBamLodIndices;
	s32 myBamLodWaterTriangles = 0;
	bool myBamLodNeedsBuildingFlag = true;
	// Its device side: buffers (made by CreateBamLod with a renderer), the
	// base shader and surface (made at load in modes 1 and 2 when the
	// low-resolution ground texture and the surface are named), the depth
	// surface's instance.
	QR_VertexBuffer* myBamLodVertexBuffer = nullptr;
	QR_IndexBuffer* myBamLodIndexBuffer = nullptr;
	QR_CustomShader* myBamLodBaseShader = nullptr;
	QR_SurfaceInstance* myBamLodInstance = nullptr;
	QR_SurfaceInstance* myDepthInstance = nullptr;
	void ReleaseBamLod();
	void ReleaseBamLodBuffers();
	// The whole-map draw of the frame (MapRendererDraw.cpp).
	void RenderBamLod();
	bool myBamLodInReflectionsFlag = true;
	bool myBamLodInNormalViewFlag = false;

	// GPU buffers of the file modes (MapRendererGpu.cpp), through the
	// renderer (none without one). Each buffer's refill callback marks what
	// it holds as lost; the next draw fills it again from the CPU patches.
	[[nodiscard]] bool CreateSharedBuffers();
	[[nodiscard]] bool CreateNeutralColorBuffer();
	[[nodiscard]] bool CreatePatchBuffers(MapPatch& aPatch);
	[[nodiscard]] bool FillSharedBuffers();
	[[nodiscard]] bool UploadPatchVertices(MapPatch& aPatch);
	// Bytes per vertex of the mode's patch layout (40 low-end, 28 high-end).
	s32 GetPatchVertexStride() const { return myLandscapeMode == 2 ? 28 : 40; }
	// One vertex in the 40-byte low-end or the 28-byte high-end layout.
	static void WritePatchVertex(const MapVertex& aVertex, bool aHighEndFlag, u8* anOut);
	QR_IndexBuffer* myGridIndexBuffer = nullptr;
	QR_IndexBuffer* mySubGridIndexBuffer = nullptr;
	QR_VertexBuffer* myNeutralColorBuffer = nullptr;
	bool mySharedBuffersNeedRefillFlag = true;
	// The 32-cell grid index list of the sub-tiles.
	std::vector<u16> mySubGridIndices;

	// Shaders, surfaces and textures of the drawing (MapRendererDraw.cpp).
	enum ShaderSlot : s32
	{
		SHADER_LOWEND = 0, // "MapRendererHLSL", mode 1
		SHADER_LOWEND_EDITORS, // "MapLowendEditorsHLSL", mode 0
		SHADER_HIGHEND, // "MapHighendHLSL", mode 2
		SHADER_HIGHEND_EDITORS, // "MapHighendEditorsHLSL", mode 3
		SHADER_DEPTH, // "BamLodDepthTextureHLSL"
		SHADER_CRATERS, // "MapTexturedExplosionsHLSL", mode 2 with vertex shaders 2
		SHADER_MEGAMAP, // "MapRendererMegamap"
		SHADER_DEPLOYMENT, // "MapDeployZoneHLSL"
		SHADER_COUNT
	};
	// The eight shaders through the renderer's custom shader factory and the
	// depth surface; false (all deleted, logged) when one fails. Without a
	// device back end the factory makes none: nothing is made, true.
	[[nodiscard]] bool CreateD3DShaders(const MapRendererCaps& aCaps);
	void DeleteD3DShaders();
	// The landscape surface with its texture stages, the crater-count
	// variants (mode 2) and the overview surface; the passes looked up.
	[[nodiscard]] bool ReloadSurface();
	void ReleaseSurfaces();
	// True when the shaders and the surface exist: the frame draws.
	bool IsDrawable() const;
	QR_CustomShader* myShaders[SHADER_COUNT] = {};
	QR_Surface* myDepthSurface = nullptr;
	QR_SurfaceInstance* myMainInstance = nullptr;
	QR_SurfaceInstance* myCraterInstances[10] = {};
	QR_SurfaceInstance* myMegamapInstance = nullptr;
	// Pass indices of the surfaces (-1: not found).
	s32 myMainPass = -1;
	s32 myMainLod2Pass = -1;
	s32 myWreckPass = -1;
	s32 myCraterPass = -1;
	s32 myDeploymentPass = -1;
	s32 myMegamapDeploymentPass = -1;
	s32 myWireframePass = -1;
	QR_Texture* myTileTextures[PATCHES * 4] = {};
	// "surfaces/textures/gray" and "surfaces/dummy", where the stage table
	// falls back to them.
	QR_Texture* myGrayTexture = nullptr;
	QR_Texture* myDummyTexture = nullptr;
	// The view's light scale (the material constant) and fog colour.
	f32 myLightScale = 1.0f;

	// Frame (MapRendererFrame.cpp).
	void SetView(const MapView& aView) { myView = aView; }
	// The frame's main pass or the water reflection's.
	void Render(bool aReflectionFlag);
	void Render() override;
	// The visible footprint of the last normal pass (minimum x, minimum z,
	// maximum x, maximum z); false before the first.
	bool GetVisibleRect(f32 (&aRectOut)[4]) const;
	void UpdateVisibleArea() override;
	// The level of a visible tile (the patch's centre seen from the view).
	s32 ChooseLevel(s32 aTile) const;
	// The 43 vertex-shader constant registers of a landscape draw from the
	// view, the map and the landscape's settings (c0 .. c7, the matrices, are
	// the device's and left to it).
	void BuildVertexConstants(f32 (&aConstants)[43][4]) const;
	// Crater pass: the two registers of each of its craters from c23 on, the
	// other slots of the ten free (0, 0, 0, 1).
	void WriteCraterSlots(s32 aTile, const MapPass& aPass, f32 (&aConstants)[43][4]) const;
	// File modes: writes the tile's colours of aLevel into the patch's colour
	// buffer when the tile is flagged to upload and the level has not been
	// written this frame; true when it wrote.
	bool UploadPatchColors(MapPatch& aPatch, s32 aTile, s32 aSubTile, s32 aLevel);
	// The passes of a visible tile at aLevel, in drawing order.
	void PlanPasses(s32 aTile, s32 aLevel, std::vector<MapPass>& aPasses) const;
	// Culls the tiles of the visible rectangle against the view pyramid and
	// sets the level of each visible one; the visible tiles, row by row.
	void SelectVisiblePatches(std::vector<s32>& aVisibleTiles);

	void SetVeryLowQuality(bool aFlag) { myVeryLowQualityFlag = aFlag; }
	void SetDistanceScale(f32 aScale) { myLodDistanceScale = aScale; }

	s32 myLandscapeMode = 1;
	s32 myTerrainTextureQuality = 2;
	bool myCratersFlag = false;
	bool myVeryLowQualityFlag = false;
	f32 myDetailTilings[2] = {1.0f, 1.0f};
	f32 myDetail3Tilings[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	f32 mySpecularExponent = 8.0f;
	f32 myDetail3Mapping[3][4] = {};
	std::string myShaderDefines;
	MapPatch myPatches[PATCHES];
	f32 myLodDistance1 = 178.75f;
	f32 myLodDistance2 = 426.25f;
	s32 myLodLevels = 3;
	// "Ground.ZPlaneZBias", "Ground.DebugHouseWreckGetYFactor",
	// "Ground.DebugExplosionFillOptimize".
	f32 myZPlaneZBias = 0.0f;
	f32 myHouseWreckGetYFactor = 1.0f;
	f32 myExplosionFillOptimize = 10.0f;
	// "Ground.DepthBias", "Ground.DepthBiasSlopeScale".
	f32 myDepthBias = 0.0f;
	f32 myDepthBiasSlopeScale = 0.0f;
	// The deployment overlays' tilings and colours (0..255; normal view and
	// overview), from the description.
	f32 myDeploymentTiling = 1.0f;
	f32 myMegamapDeploymentTiling = 1.0f;
	f32 myDeploymentColor[3] = {255.0f, 255.0f, 255.0f};
	f32 myMegamapDeploymentColor[3] = {255.0f, 255.0f, 255.0f};
	// The registers of the last draw.
	f32 myVertexConstants[43][4] = {};
	bool myMegamap3DFlag = false;
	// "Ground.DebugLodLevel": 0..2 forces the level, -1 chooses.
	s32 myDebugLodLevel = -1;
	u32 myFrameNumber = 0;
	// Counts of the last frame: patches drawn, tiles culled.
	s32 myDrawnPatchCount = 0;
	s32 myCulledTileCount = 0;
	// Draws of the last frame (every pass of every patch), and those with
	// full-resolution tile textures (levels 0 and 1) for "Ground.Stats".
	s32 myDrawCount = 0;
	s32 myFullResDrawCount = 0;
	// Colour uploads of the last frame (patch levels written), and whether a
	// colour buffer's lock failed (the frame's draw ended there).
	s32 myColorUploadCount = 0;
	bool myColorLockFailedFlag = false;
	// "Ground.UpdateAllDynVerts", "Ground.DebugNoLightColorUploads".
	bool myUpdateAllDynVertsFlag = false;
	bool myNoLightColorUploadsFlag = false;
	// "Ground.DebugMap01Texgen": the wreck pass's nudge of the whole-map
	// coordinates (c10.w) is sent.
	bool myMap01TexgenFlag = true;
	// "Ground.RenderExplosionPasses", "Ground.RenderWreckPass".
	bool myRenderExplosionPassesFlag = true;
	bool myRenderWreckPassFlag = true;
	// Passes drawn since the load.
	s32 myMainRenderCount = 0;
	s32 myReflectionRenderCount = 0;
	// Statistics: bytes of the CPU patches, of their GPU buffers and of the
	// landscape's textures.
	u64 myCpuMeshBytes = 0;
	u64 myGpuMeshBytes = 0;
	u64 myTextureBytes = 0;
	// The texture bytes the load added.
	u64 myLoadTextureBytes = 0;
	// The tile texture names by slot (tile x 4 + sub-texture).
	std::string myTileTextureSlots[PATCHES * 4];

private:
	[[nodiscard]] bool PrivLoad(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps);
	[[nodiscard]] bool PrivCheckGrid() const;
	[[nodiscard]] bool PrivReserveDynamicBuffers() const;
	void PrivReleaseBuffers();
	void PrivReleaseGroundTextures();
	void PrivReleasePatchBuffers(MapPatch& aPatch);
	void PrivCreateMasks(const MapRendererCaps& aCaps);
	// The shaders, ground textures, surfaces, tile textures and the whole-map
	// mesh's surface (the device parts with a device back end); false when
	// one fails.
	[[nodiscard]] bool PrivSetUpDrawing(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps);
	// The whole-map mesh's base shader and surface (modes 1 and 2 with a
	// device); false when the shader fails.
	[[nodiscard]] bool PrivCreateBamLodSurface(const MapLandscapeDesc& aDesc);
	[[nodiscard]] bool PrivUploadBamLod();
	void PrivBuildDetail3Mapping(const MapLandscapeDesc& aDesc);
	void PrivBuildPatchVertices(const MapDetailMaps& aMaps);
	void PrivApplyLods(const MapLodFile& aLods);
	// Drawing (MapRendererDraw.cpp): the device state of a landscape draw,
	// one pass of a patch part at a level, and the streamed draw of the
	// modes built on the fly.
	[[nodiscard]] bool PrivBeginDraw();
	void PrivEndDraw();
	void PrivDrawPass(MapPatch& aPart, s32 aTile, s32 aSubTile, s32 aLevel, const MapPass& aPass);
	void PrivDrawStreamed(MapPatch& aPart, s32 aTile, s32 aSubTile, s32 aLevel);
	// The tile texture of the slot (its low-resolution companion when asked
	// and it has one; the fallback where none loaded).
	QR_Texture* PrivTileTexture(s32 aTile, s32 aSubTile, bool aLowResFlag) const;

	MapView myView;
	// Whole-grid normals and tangents, kept only while the patches are built.
	std::vector<u32> myGridNormals;
	std::vector<u32> myGridTangents;
};
