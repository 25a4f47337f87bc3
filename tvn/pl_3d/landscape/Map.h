// Map: the base of the landscape of a loaded map. It holds what changes on
// the ground while a match runs and what the landscape renderer (MapRenderer)
// draws from: the per-vertex colour and height-offset field ("darkening"),
// the tile flag sets, the per-tile crater cells and the visible rectangle.
//
// The landscape works on the map data's height grid: W x H vertices 3 m
// apart, heights u16 in 1/512 m, cut into 8 x 8 tiles of 64 x 64 cells (65 x
// 65 vertices); tile (c, r) covers vertex columns 64c .. 64c + 64 and rows
// 64r .. 64r + 64. Tile flag sets are 64 bytes indexed r x 8 + c.
//
// Vertex colour word (myDarkening, myVertexColors): bits 24-31 alpha, 16-23
// red, 8-15 green, 0-7 blue. alpha = (crater depth + 127) mod 256 (the
// shaders move the vertex by (alpha/255 x 2 - 1) x 8 m); red = int(95 b +
// 32), green = int(111 b + 16), blue = int(127 b) with b the remaining
// brightness (1 untouched, 0 scorched), read back as blue / 127. 0x7f7f7f7f
// is untouched ground with no offset.
//
// Main thread only (the world's frame and the game events that add craters).
#pragma once

#include "QC_Types.h"

#include <memory>
#include <vector>

class PLCO_Map;
class PLCO_MapOverlay;
class QC_Image;
class QR_Light;
class QR_Texture;

// What asks for a crater (28 bytes): an explosion, a nuclear blast, a tree,
// a computer player or a restored save.
struct MapCraterRequest
{
	f32 myPosition[3];
	s32 myMaterial;
	s32 myBrushIndex;
	f32 myRadius;
	u32 myValue;
};
static_assert(sizeof(MapCraterRequest) == 28);

// One ground-darkening mark as the crater or nuclear blast that made it asked
// for it: what a single-player save keeps of the mark (28 bytes). The mark
// itself is the crater of the inner radius and the brush.
struct MapGroundDarkening
{
	f32 myPosition[3];
	s32 myHitEffectIndex; // the map's hit effect, -1 none
	s32 myCraterBrush;    // the map's explosion brush, -1 none
	f32 myInnerRadius;
	f32 myOuterRadius;
};
static_assert(sizeof(MapGroundDarkening) == 28);

// One explosion mark; shared by the landscape and whoever it is handed to.
struct MapCrater
{
	f32 myPosition[3] = {};
	MapCraterRequest myRequest = {};
	// The requested radius rounded down to whole 3 m cells, at least 3 m.
	f32 myRadius = 0.0f;
	u32 myValue = 6;
	s32 myMaterial = 0;
	s32 myBrushIndex = 0;
	// The brush's normal (RGB) and alpha image, or null; owned by the map data.
	const QC_Image* myBrushImage = nullptr;
	// The brush's corner and extent in whole-map texture space.
	f32 myU = 0.0f;
	f32 myV = 0.0f;
	f32 mySize = 0.0f;
	f32 myAtlasRect[4] = {};
	// The height overlay the map data made: first column, first row, width, height.
	s32 myPlacement[4] = {};
	f32 myAlpha = 1.0f;
	f32 myCreationTime = 0.0f;
	f32 myFadeStartTime = -1.0f;
	bool myActiveFlag = true;
	bool myLargeFlag = false;
	bool myProcessedFlag = false;
};

struct MapCraterCell
{
	std::vector<std::shared_ptr<MapCrater>> myCraters;
	s32 myColumn = 0;
	s32 myRow = 0;
	f32 myStartU = 0.0f;
	f32 myStartV = 0.0f;
	f32 myDU = 0.0f;
	f32 myDV = 0.0f;
	s32 myActiveCraterCount = 0;
	// An active crater smaller than "Ground.ExplosionTextureRadiusTooSmallForLod1Mesh".
	bool mySmallCraterFlag = false;
};

class Map
{
public:
	static constexpr s32 TILES = 64;
	static constexpr s32 TILE_CELLS = 64;
	static constexpr u32 NEUTRAL_COLOR = 0x7f7f7f7fu;

	Map();
	virtual ~Map();
	Map(const Map&) = delete;
	Map& operator=(const Map&) = delete;

	virtual void Render() = 0;
	virtual void UpdateVisibleArea() {}

	// The triangle list of an n x n-cell grid over its (n + 1)^2 vertices:
	// per cell (a, d, b) and (a, c, d) with a the cell's corner, b = a + 1,
	// c = a + n + 1, d = a + n + 2; 6 n^2 indices.
	static std::vector<u16> BuildGridIndices(s32 aCells);

	// Binds the map data's grid and allocates the per-vertex buffers.
	[[nodiscard]] bool SetupFromMapData(const PLCO_Map* aMap);
	// The same from a bare grid (borrowed; it must outlive the landscape).
	[[nodiscard]] bool SetupFromGrid(const u16* aHeights, s32 aWidth, s32 aHeight);

	// Copies the tiles flagged to upload or changed from the darkening into
	// the colours of this frame (the per-frame preparation of the normal pass).
	void PrepareFrame(const s32 aColumns[2], const s32 aRows[2]);

	// The grid's brightness encoding: b in 0..1 to red, green, blue.
	static u32 EncodeBrightness(f32 aBrightness);
	static f32 DecodeBrightness(u32 aColor) { return f32(aColor & 0xFFu) / 127.0f; }

	// Adds a crater's mark (null: no map data, a similar crater exists at the
	// place, or the map data makes no height overlay there). aHeightOverlayOut
	// (may be null) gets the new mark's height overlay, registered with the
	// map data, with one reference the caller releases; null with no mark.
	std::shared_ptr<MapCrater> AddCrater(const MapCraterRequest& aRequest, PLCO_MapOverlay** aHeightOverlayOut = nullptr);
	// The crater of aMark (AddCrater of its position, inner radius and
	// brush); a mark it makes joins myGroundDarkenings. False: no mark.
	[[nodiscard]] bool AddGroundDarkening(const MapGroundDarkening& aMark, PLCO_MapOverlay** aHeightOverlayOut = nullptr);
	// A building's wreck: the overlay's texture mask scorches the ground.
	void AddGroundOverlay(PLCO_MapOverlay* anOverlay);
	// A debug rectangle painted red every frame (same bounds: replaced).
	void AddColorRect(f32 anX0, f32 aZ0, f32 anX1, f32 aZ1);
	// (Re)makes the wreck-direction field; enabled only with vertex shaders 2
	// or above (aVertexShaderMajor).
	bool CreateWreckDirections(bool anEnabledFlag, s32 aVertexShaderMajor);
	// Applies new and young craters and overlays to the darkening, the wreck
	// directions and the road mask.
	void UpdateDarkening();
	// Encodes the dirty strips of the road mask as DXT1 blocks.
	void UpdateRoadMask();
	// The deployment-zone mask from the zone manager's 256 x 256 byte image
	// (null: only clears the tile flags): texels at or above the own team's
	// threshold are transparent, the rest white, and every tile with a white
	// texel is flagged in myDeploymentMaskTiles.
	void UpdateDeploymentMask(const u8* aZoneImage, u8 aThreshold);

	// "pl_groundshadow" from the map data's terrain shadow (once; nothing
	// without map data or a renderer) (MapTextures.cpp).
	void CreateGroundShadow();

	// The brush image of a brush index, asked of the map data's explosion
	// brushes; null: craters scorch black without a brush.
	static inline const QC_Image* (*ourBrushImageHook)(s32 aBrushIndex) = nullptr;
	// The world's decal manager's fade of the decals near a point (the
	// world installs it with its decal manager): a new crater fades the
	// decals around it. Null: no decals.
	static inline void (*ourDecalFadeHook)(const f32 (&aPosition)[3], f32 aRadius) = nullptr;

	// Adds red, green and blue with saturation at 255; alpha unchanged.
	static u32 AddSaturated(u32 aColor, u32 anAdded);
	static s32 TileOf(s32 aColumn, s32 aRow) { return (aRow / TILE_CELLS) * 8 + aColumn / TILE_CELLS; }

	std::vector<u16> myGridIndices;
	u32 myGridIndexCount = 0;
	f32 myDetailUVScale = 1.0f / 12.0f;
	s32 myPatchColumns = 0;
	s32 myPatchRows = 0;
	f32 myVisibleMinX = 0.0f;
	f32 myVisibleMaxX = 0.0f;
	f32 myVisibleMinZ = 0.0f;
	f32 myVisibleMaxZ = 0.0f;
	std::vector<u32> myVertexColors;
	std::vector<u32> myDarkening;
	bool myTilesToUpload[TILES] = {};
	bool myChangedTiles[TILES] = {};
	bool myDeployHighlightTiles[TILES] = {};
	MapCraterCell myCraterCells[TILES];
	bool myNormalPassFlag = false;
	bool myReflectionPassFlag = false;
	bool myForceBamLodFlag = false;
	bool myDeployHighlightFlag = false;
	f32 myDeployHighlight = 0.0f;
	f32 myDeployHighlightTarget = 0.0f;
	std::vector<u8> myDeployClasses;
	u32 myDeployColors[256];
	bool myDarkeningDirtyFlag = false;
	// "Ground.DebugChangedGroundTiles": the frame shows which tiles changed.
	bool myDebugChangedTilesFlag = false;
	bool myWreckDirectionsFlag = false;
	const u16* myHeights = nullptr;
	s32 myGridWidth = 0;
	s32 myGridHeight = 0;
	bool myDeploymentMaskTiles[TILES] = {};
	f32 myLodDistanceScale = 1.0f;
	// The map data the landscape was set up from (null for a bare grid).
	const PLCO_Map* myMapData = nullptr;

	struct ColorRect
	{
		f32 myMinX;
		f32 myMinZ;
		f32 myMaxX;
		f32 myMaxZ;
		u32 myColor;
	};
	struct GroundOverlayEntry
	{
		PLCO_MapOverlay* myOverlay;
		f32 myAddedTime;
		bool myDoneFlag;
	};
	std::vector<ColorRect> myColorRects;
	std::vector<std::shared_ptr<MapCrater>> myCraters;
	std::vector<MapCraterRequest> myCraterRequests;
	// The ground-darkening list: every mark AddGroundDarkening made, in the
	// order they were made (a single-player save writes and restores it).
	std::vector<MapGroundDarkening> myGroundDarkenings;
	std::vector<GroundOverlayEntry> myGroundOverlays;
	bool myDarkeningInitialisedFlag = false;
	// Wreck directions (one texel per grid vertex; 4 x 4 while disabled).
	std::vector<u32> myWreckDirections;
	// Road visibility, 512 x 512 (128 everywhere at first), its eight dirty
	// 64-texel strips and its DXT1 blocks (128 KB).
	std::vector<u8> myRoadMask;
	bool myRoadMaskDirtyStrips[8] = {true, true, true, true, true, true, true, true};
	std::vector<u8> myRoadMaskBlocks;
	// "pl3dmap_dzmask": 256 x 256 texels as DXT1 blocks (32 KB).
	std::vector<u8> myDeploymentMaskBlocks;
	// Strips queued for upload by the last UpdateRoadMask; empty after more
	// than 7 (the whole texture goes).
	std::vector<s32> myRoadMaskQueuedStrips;
	// Tiles whose direction rectangles the last update queued (all: empty
	// after more than 32).
	std::vector<s32> myWreckDirectionRects;
	// The textures published under fixed names (null without a renderer):
	// "pl_groundshadow" (DXT5), "pl3dmap_roadmask" and "pl3dmap_dzmask"
	// (DXT1 with transparent black: the RGBA form of S3TC), and
	// "tv3d_mapwreckdirections" (32-bit).
	QR_Texture* myGroundShadowTexture = nullptr;
	QR_Texture* myRoadMaskTexture = nullptr;
	QR_Texture* myDeploymentMaskTexture = nullptr;
	QR_Texture* myWreckDirectionTexture = nullptr;
	f32 myExplosionTextureBigRadius = 7.5f;
	f32 myExplosionTextureRadiusTooSmallForLod1Mesh = 10.0f;

private:
	// Makes the texture of that name from the data on first use, else sends
	// the data (and keeps it for a device reset); false when it cannot be
	// made. aFormatFlag: QR_TEXTURE_DXT1, QR_TEXTURE_DXT5 or 0 (32-bit).
	bool PrivUploadTexture(QR_Texture*& aTexture, const char* aName, s32 aWidth, s32 aHeight, u32 aFormatFlag,
		const void* aData, size_t aBytes);
	void PrivReleaseTextures();
	void PrivCopyTileBlock(s32 aTile);
	void PrivAddDynamicLight(const QR_Light* aLight, const s32 aColumns[2], const s32 aRows[2]);
	void PrivAddColorRects();
	void PrivShowChangedTiles();
	void PrivRankCell(MapCraterCell& aCell);
	void PrivApplyCrater(MapCrater& aCrater, bool (&aColorChanged)[TILES], bool (&aDirectionChanged)[TILES], bool& aRoadChanged);
	void PrivApplyOverlays(bool (&aColorChanged)[TILES], bool (&aDirectionChanged)[TILES], bool& aRoadChanged);
	void PrivClearRoadTexel(s32 aX, s32 aZ, bool aNeighboursFlag);
	u8 PrivDepthAlpha(s32 aColumn, s32 aRow) const;
	void PrivAddDeployHighlight();
};
