// Ground darkening: craters and building wrecks scorch the per-vertex colour
// field and sink it through the map data's crater depths, push the wreck
// directions and hide the roads under them.
#include "Map.h"

#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "QC_Image.h"
#include "QC_Vector3.h"
#include "QI_Time.h"
#include "QR_Texture.h"
#include "TV3D_GrassManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	// Craters and overlays younger than this are applied again: their height
	// offsets still change.
	constexpr f32 locYoungAge = 1.25f;
	// A brush alpha must exceed this before a crater pushes the stored wreck direction; hiding the
	// road needs the higher alpha of 0.1.
	constexpr f32 locDirectionThreshold = 0.01f;
	// The road mask is square and goes up in eight strips of 64 columns, so a texel's strip is its
	// x divided by 64.
	constexpr s32 locRoadSide = 512;
	constexpr s32 locMaxActiveCraters = 40;

	// Relaxed loading is enough here because only the time value itself is wanted; no other data
	// is read on the strength of it.
	f32 locNow() { return QI_Time::ourCurrentTime.load(std::memory_order_relaxed); }

	// One DXT1 block of a byte mask in three-colour mode (colours 0xFFFE <=
	// 0xFFFF, both white): index 0 white, 3 transparent black, chosen by the
	// texel against aThreshold (transparent at or above it, or below it).
	// Returns the sixteen 2-bit indices.
	u32 locWriteMaskBlock(const u8* aTexels, s32 aSide, s32 aBlockX, s32 aBlockY, u8 aThreshold, bool aTransparentAboveFlag,
		std::vector<u8>& aBlocks)
	{
		// Texel k, counted row by row, owns bits 2k and 2k + 1. A wholly transparent block
		// therefore returns 0xFFFFFFFF, the value UpdateDeploymentMask compares against.
		u32 indices = 0;
		for (s32 k = 0; k < 16; ++k)
		{
			const u8 value = aTexels[size_t(aBlockY * 4 + k / 4) * size_t(aSide) + size_t(aBlockX * 4 + k % 4)];
			const bool transparentFlag = (value >= aThreshold) == aTransparentAboveFlag;
			indices |= (transparentFlag ? 3u : 0u) << (2 * k);
		}
		// Blocks lie row by row, aSide / 4 to a row and 8 bytes each, so aBlocks must already be
		// sized for the whole image.
		u8* block = &aBlocks[(size_t(aBlockY) * size_t(aSide / 4) + size_t(aBlockX)) * 8];
		const u8 bytes[8] = {0xFE, 0xFF, 0xFF, 0xFF, u8(indices), u8(indices >> 8), u8(indices >> 16), u8(indices >> 24)};
		std::memcpy(block, bytes, 8);
		return indices;
	}

	// Maps a byte to -1..1. The neutral byte 0x7f gives 127 / 255 * 2 - 1, about -0.004, so a
	// neutral direction is very short but not exactly zero.
	f32 locUnpack(u32 aTexel, s32 aByte) { return f32((aTexel >> (8 * aByte)) & 0xFFu) / 255.0f * 2.0f - 1.0f; }
	// The cast truncates, so 0 becomes 127.5 and then 127, the same neutral byte the direction
	// buffer starts with. Values outside -1..1 are clamped.
	u32 locPackByte(f32 aValue) { return u32(std::clamp(s32((aValue + 1.0f) / 2.0f * 255.0f), 0, 255)); }
}

// Blends linearly from a dark brown to neutral grey: 0 gives 0x201000, 0.5 gives 0x4F473F and 1
// gives 0x7F7F7F. The top byte stays zero, so callers can OR the depth alpha into it.
u32 Map::EncodeBrightness(f32 aBrightness)
{
	const f32 b = std::clamp(aBrightness, 0.0f, 1.0f);
	return (u32(95.0f * b + 32.0f) << 16) | (u32(111.0f * b + 16.0f) << 8) | u32(127.0f * b);
}

// Stores the crater depth biased by 127: depth 0, or no map data, gives 127, and -10 gives 117.
// Only -127..128 fit; the mask wraps anything beyond.
u8 Map::PrivDepthAlpha(s32 aColumn, s32 aRow) const
{
	const s32 depth = myMapData ? myMapData->GetOffset(aColumn, aRow) : 0;
	return u8((depth + 127) & 0xFF);
}

// Returns null when the request is refused, and until the overlay exists neither the crater list
// nor the map data's overlays have been changed. When the caller passes aHeightOverlayOut it
// receives the overlay's reference and must release it; otherwise the reference is released here.
std::shared_ptr<MapCrater> Map::AddCrater(const MapCraterRequest& aRequest, PLCO_MapOverlay** aHeightOverlayOut)
{
	if (aHeightOverlayOut)
		*aHeightOverlayOut = nullptr;
	if (!myMapData || myVertexColors.empty())
		return nullptr;
	// The brushes and overlays come from the global map data, so it has to be the same object this
	// map reads its depths from.
	PLCO_Map* mapData = PLCO_Map::GetInstance();
	if (mapData != myMapData)
		return nullptr;
	const f32 r = aRequest.myRadius;
	// A near duplicate is refused: same brush, radius within half the new one, and centre no
	// farther away than the new radius. With a new radius of 9, an old crater of radius 5 at
	// distance 8 blocks it, since 4 <= 4.5 and 8 <= 9. The requested radii are compared, not the
	// snapped ones.
	for (const std::shared_ptr<MapCrater>& other : myCraters)
	{
		const f32 dx = other->myPosition[0] - aRequest.myPosition[0];
		const f32 dy = other->myPosition[1] - aRequest.myPosition[1];
		const f32 dz = other->myPosition[2] - aRequest.myPosition[2];
		if (other->myBrushIndex == aRequest.myBrushIndex && std::fabs(r - other->myRequest.myRadius) <= r / 2.0f
			&& dx * dx + dy * dy + dz * dz <= r * r)
			return nullptr;
	}
	// Rounds the radius down to whole cells of 3 units, with one cell as the least: 10 becomes 9
	// and 2 becomes 3.
	const f32 snapped = f32(std::max(1, s32(r / 3.0f)) * 3);
	std::shared_ptr<MapCrater> crater = std::make_shared<MapCrater>();
	std::copy(std::begin(aRequest.myPosition), std::end(aRequest.myPosition), crater->myPosition);
	crater->myRequest = aRequest;
	crater->myRadius = snapped;
	crater->myValue = aRequest.myValue;
	crater->myMaterial = aRequest.myMaterial;
	crater->myBrushIndex = aRequest.myBrushIndex;
	crater->myBrushImage = ourBrushImageHook ? ourBrushImageHook(aRequest.myBrushIndex) : nullptr;
	crater->myCreationTime = locNow();
	crater->myLargeFlag = snapped >= myExplosionTextureBigRadius;
	const f32 span = f32(myGridWidth - 1);
	const QC_Vector3f corner(aRequest.myPosition[0] - snapped, 0.0f, aRequest.myPosition[2] - snapped);
	s32 cell[2] = {};
	(void)myMapData->WorldToCell(corner, cell);
	// The corner moves back by half a cell. With a grid 513 wide the span is 512, so cell 100
	// gives 99.5 / 512, and a snapped radius of 9 gives a size of 6 / 512.
	crater->myU = f32(cell[0]) / span - 0.5f / span;
	crater->myV = f32(cell[1]) / span - 0.5f / span;
	crater->mySize = (2.0f * snapped / 3.0f) / span;
	// Where the crater pass finds the brush in the explosion texture.
	if (!mapData->GetExplosionBrushAtlasRect(aRequest.myBrushIndex, crater->myAtlasRect))
		std::fill(std::begin(crater->myAtlasRect), std::end(crater->myAtlasRect), 0.0f);
	// The height overlay of the crater.
	PLCO_MapOverlay* brush = mapData->GetExplosionBrush(aRequest.myBrushIndex, snapped);
	if (!brush)
		return nullptr;
	const QC_Vector3f position(aRequest.myPosition[0], aRequest.myPosition[1], aRequest.myPosition[2]);
	PLCO_MapOverlay* overlay = mapData->GetCrater(snapped, aRequest.myBrushIndex, position, brush);
	// The brush serves only to build the overlay, so its reference is dropped before the null
	// check and both outcomes release it.
	brush->Release();
	if (!overlay)
		return nullptr;
	mapData->AddOverlay(overlay);
	// PrivApplyCrater later takes the width and height from here as the extent it darkens, but
	// works out the corner again from position and radius.
	crater->myPlacement[0] = overlay->myFirstColumn;
	crater->myPlacement[1] = overlay->myFirstRow;
	crater->myPlacement[2] = overlay->myWidth;
	crater->myPlacement[3] = overlay->myHeight;
	if (aHeightOverlayOut)
		*aHeightOverlayOut = overlay;
	else
		overlay->Release();
	myCraters.push_back(crater);
	myCraterRequests.push_back(aRequest);
	for (MapCraterCell& cell64 : myCraterCells)
	{
		// Overlap of two rectangles in texture space, touching edges included. A crater on a
		// border therefore joins several cells, and each of them is ranked again.
		if (cell64.myStartU <= crater->myU + crater->mySize && crater->myU <= cell64.myStartU + cell64.myDU
			&& cell64.myStartV <= crater->myV + crater->mySize && crater->myV <= cell64.myStartV + cell64.myDV)
		{
			cell64.myCraters.push_back(crater);
			PrivRankCell(cell64);
		}
	}
	// Nothing is darkened yet; UpdateDarkening does that and clears this flag.
	myDarkeningDirtyFlag = true;
	// The decals near the crater's lower corner fade out.
	if (ourDecalFadeHook)
	{
		const f32 corner[3] = {aRequest.myPosition[0] - snapped, aRequest.myPosition[1], aRequest.myPosition[2] - snapped};
		ourDecalFadeHook(corner, snapped);
	}
	return crater;
}

// The mark's inner radius becomes the crater radius. If AddCrater refuses, the mark is not
// recorded either, so a duplicate leaves no trace in the list.
bool Map::AddGroundDarkening(const MapGroundDarkening& aMark, PLCO_MapOverlay** aHeightOverlayOut)
{
	// The sixth word of every crater the world asks for is 6.
	const MapCraterRequest request = {{aMark.myPosition[0], aMark.myPosition[1], aMark.myPosition[2]}, 0, aMark.myCraterBrush,
		aMark.myInnerRadius, 6};
	if (!AddCrater(request, aHeightOverlayOut))
		return false;
	myGroundDarkenings.push_back(aMark);
	return true;
}

// The newest craters of a cell stay active, at most 40; older ones switch off.
void Map::PrivRankCell(MapCraterCell& aCell)
{
	const size_t count = aCell.myCraters.size();
	// Craters are appended, so the oldest come first. With 43 in the cell, first is 3 and indices
	// 0 to 2 are switched off.
	const size_t first = count > size_t(locMaxActiveCraters) ? count - size_t(locMaxActiveCraters) : 0;
	aCell.myActiveCraterCount = 0;
	aCell.mySmallCraterFlag = false;
	for (size_t k = 0; k < count; ++k)
	{
		MapCrater& crater = *aCell.myCraters[k];
		if (k < first)
		{
			// The flag sits in the crater itself, which several cells may share, so switching it
			// off here shows in all of them.
			crater.myActiveFlag = false;
			continue;
		}
		// A crater already switched off through another cell is not counted, so the active count
		// can stay below 40 even in a full cell.
		if (!crater.myActiveFlag)
			continue;
		++aCell.myActiveCraterCount;
		if (crater.myRadius < myExplosionTextureRadiusTooSmallForLod1Mesh)
			aCell.mySmallCraterFlag = true;
	}
}

void Map::AddGroundOverlay(PLCO_MapOverlay* anOverlay)
{
	if (!anOverlay)
		return;
	// The entry holds its own reference, so the overlay outlives the caller's. It starts as not
	// done, which makes the next PrivApplyOverlays treat it as new.
	anOverlay->AddReference();
	myGroundOverlays.push_back({anOverlay, locNow(), false});
	myDarkeningDirtyFlag = true;
}

void Map::AddColorRect(f32 anX0, f32 aZ0, f32 anX1, f32 aZ1)
{
	// The corners may come in any order; sorting them first lets the same area given from opposite
	// corners match in the search below.
	const ColorRect rect = {std::min(anX0, anX1), std::min(aZ0, aZ1), std::max(anX0, anX1), std::max(aZ0, aZ1), 0xffff0000u};
	for (size_t k = 0; k < myColorRects.size(); ++k)
	{
		const ColorRect& other = myColorRects[k];
		if (other.myMinX == rect.myMinX && other.myMinZ == rect.myMinZ && other.myMaxX == rect.myMaxX && other.myMaxZ == rect.myMaxZ)
		{
			// The last rectangle fills the gap, so order is not kept: adding A again to A, B, C
			// leaves C, B, A. One match is enough, since this removal keeps equal rectangles from
			// piling up.
			myColorRects[k] = myColorRects.back();
			myColorRects.pop_back();
			break;
		}
	}
	myColorRects.push_back(rect);
}

// Returns whether the directions are in use. When they are disabled or the shader version is too
// low, a neutral 4 by 4 texture is still made in place of the grid-sized one.
bool Map::CreateWreckDirections(bool anEnabledFlag, s32 aVertexShaderMajor)
{
	const bool enabledFlag = anEnabledFlag && aVertexShaderMajor >= 2 && myGridWidth > 0;
	const size_t count = enabledFlag ? size_t(myGridWidth) * size_t(myGridHeight) : 16;
	// Bytes 1, 0 and 3 hold the x, y and z of the direction, all neutral at 0x7f. Byte 2 holds the
	// overlay amount and starts at zero.
	myWreckDirections.assign(count, 0x7f007f7fu);
	const s32 side[2] = {enabledFlag ? myGridWidth : 4, enabledFlag ? myGridHeight : 4};
	// The old texture may have the other size, 4 by 4 against the grid, so it is dropped rather
	// than refilled.
	if (myWreckDirectionTexture)
	{
		myWreckDirectionTexture->Release();
		myWreckDirectionTexture = nullptr;
	}
	const bool madeFlag = PrivUploadTexture(myWreckDirectionTexture, "tv3d_mapwreckdirections", side[0], side[1], 0,
		myWreckDirections.data(), count * 4);
	myWreckDirectionsFlag = enabledFlag && madeFlag;
	if (myWreckDirectionsFlag)
		myDarkeningDirtyFlag = true;
	return myWreckDirectionsFlag;
}

void Map::PrivClearRoadTexel(s32 aX, s32 aZ, bool aNeighboursFlag)
{
	// The mask is made on first use, filled with 128, the lowest value at which UpdateRoadMask
	// still shows the road.
	if (myRoadMask.empty())
		myRoadMask.assign(size_t(locRoadSide) * locRoadSide, 128);
	// The texel itself comes first, so running only one step clears it without its neighbours.
	const s32 steps[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
	for (s32 k = 0; k < (aNeighboursFlag ? 5 : 1); ++k)
	{
		const s32 x = aX + steps[k][0];
		const s32 z = aZ + steps[k][1];
		if (x < 0 || x >= locRoadSide || z < 0 || z >= locRoadSide)
			continue;
		myRoadMask[size_t(z) * locRoadSide + size_t(x)] = 0;
		// Every strip a cleared texel lies in goes up, neighbours too.
		myRoadMaskDirtyStrips[x / 64] = true;
	}
}

// Scorches the samples under one crater and reports the touched tiles. It may run many times on a
// young crater: colour and depth alpha are rewritten each time, while road clearing with a brush
// and direction pushes happen on the first pass only.
void Map::PrivApplyCrater(MapCrater& aCrater, bool (&aColorChanged)[TILES], bool (&aDirectionChanged)[TILES], bool& aRoadChanged)
{
	const f32 r = aCrater.myRadius;
	const s32 baseX = s32((aCrater.myPosition[0] - r) / 3.0f);
	const s32 baseZ = s32((aCrater.myPosition[2] - r) / 3.0f);
	const s32 x0 = std::max(0, baseX);
	const s32 z0 = std::max(0, baseZ);
	// The end is exclusive and held to the grid width less one, so the last column and row are
	// never touched here.
	const s32 x1 = std::min(baseX + aCrater.myPlacement[2], myGridWidth - 1);
	const s32 z1 = std::min(baseZ + aCrater.myPlacement[3], myGridHeight - 1);
	if (x1 - x0 < 1 || z1 - z0 < 1)
		return;
	const QC_Image* brush = aCrater.myBrushImage;
	// Direction pushes add to what is stored, so repeating them while the crater is young would
	// strengthen them on every update.
	const bool firstFlag = !aCrater.myProcessedFlag;
	for (s32 j = z0; j < z1; ++j)
	{
		for (s32 i = x0; i < x1; ++i)
		{
			// Tiles form an 8 by 8 square. The cap at 7 puts samples past the last full tile into
			// that tile instead of outside the flag arrays.
			const s32 tile = std::min(j / TILE_CELLS, 7) * 8 + std::min(i / TILE_CELLS, 7);
			const size_t at = size_t(j) * size_t(myGridWidth) + size_t(i);
			const u32 alphaBits = u32(PrivDepthAlpha(i, j)) << 24;
			// Without a brush image the whole rectangle is treated as fully scorched: colour zero
			// with the neutral depth byte 127, and the road cleared on every pass.
			if (!brush)
			{
				if (!myWreckDirectionsFlag)
				{
					myDarkening[at] = 0x7f000000u;
					aColorChanged[tile] = true;
				}
				PrivClearRoadTexel(i * locRoadSide / (myGridWidth - 1) % locRoadSide,
					j * locRoadSide / (myGridHeight - 1) % locRoadSide, false);
				aRoadChanged = true;
				continue;
			}
			// The brush's nearest texel: normal from R, G, B, alpha from A.
			const s32 bx = std::min(s32(f32(i - x0) / f32(x1 - x0) * f32(brush->myWidth)), brush->myWidth - 1);
			// Scales the sample's place in the rectangle to the brush: the fourth of 8 rows on a
			// brush 64 high reads row 24. The cap guards against rounding up to the height.
			const s32 bz = std::min(s32(f32(j - z0) / f32(z1 - z0) * f32(brush->myHeight)), brush->myHeight - 1);
			u8 texel[4];
			(void)brush->GetPixelRGBA(bx, bz, texel);
			const f32 n[3] = {f32(texel[0]) / 255.0f * 2.0f - 1.0f, f32(texel[1]) / 255.0f * 2.0f - 1.0f,
				f32(texel[2]) / 255.0f * 2.0f - 1.0f};
			const f32 a = f32(texel[3]) / 255.0f;
			if (!myWreckDirectionsFlag)
			{
				// The darker of the stored and the new brightness wins, so overlapping craters do
				// not add up: alpha 0.6 over a stored 0.7 gives 0.4.
				const f32 brightness = std::min(DecodeBrightness(myDarkening[at]), 1.0f - a);
				myDarkening[at] = alphaBits | EncodeBrightness(brightness);
			}
			else
				myDarkening[at] = alphaBits | 0x7f7f7fu;
			aColorChanged[tile] = true;
			if (firstFlag && a > 0.1f)
			{
				PrivClearRoadTexel(i * locRoadSide / myGridWidth % locRoadSide, j * locRoadSide / myGridHeight % locRoadSide, true);
				aRoadChanged = true;
			}
			if (myWreckDirectionsFlag && firstFlag && a > locDirectionThreshold)
			{
				const u32 old = myWreckDirections[at];
				// The byte order must match the packing further down: x in byte 1, y in byte 0, z
				// in byte 3.
				const f32 o[3] = {locUnpack(old, 1), locUnpack(old, 0), locUnpack(old, 3)};
				f32 d[3] = {o[0] + a * n[0], o[1] + a * n[1], o[2] + a * n[2]};
				const f32 length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
				// A push that cancels the stored direction has no direction of
				// its own: the texel keeps what it had.
				if (length > 1e-6f)
				{
					const f32 oldLength = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
					// The sum is rescaled to the old length plus alpha, at most 1. The push may
					// turn the direction, but its strength grows: an old length of 0.5 with alpha
					// 0.3 ends at 0.8 even if the raw sum is shorter.
					const f32 scale = std::min(1.0f, oldLength + a) / length;
					for (f32& c : d)
						c *= scale;
					// Byte 2 is carried over because it holds the overlay amount that
					// PrivApplyOverlays writes.
					myWreckDirections[at] = (old & 0x00FF0000u) | (locPackByte(d[0]) << 8) | locPackByte(d[1])
						| (locPackByte(d[2]) << 24);
				}
				aDirectionChanged[tile] = true;
			}
		}
	}
	aCrater.myProcessedFlag = true;
}

// Works in two passes: the masks of all new or young overlays are merged into one grid-sized
// buffer, then each touched tile is darkened from it. Merging first lets the road step look at
// neighbouring samples of other overlays.
void Map::PrivApplyOverlays(bool (&aColorChanged)[TILES], bool (&aDirectionChanged)[TILES], bool& aRoadChanged)
{
	const f32 now = locNow();
	const size_t count = size_t(myGridWidth) * size_t(myGridHeight);
	std::vector<u8> scratch;
	bool toProcess[TILES] = {};
	bool newTiles[TILES] = {};
	bool anyNewFlag = false;
	for (GroundOverlayEntry& entry : myGroundOverlays)
	{
		// A finished overlay is taken again only while young: one added at time 10 is skipped from
		// 11.25 on. An unfinished one is taken whatever its age.
		if (entry.myDoneFlag && now - entry.myAddedTime >= locYoungAge)
			continue;
		const PLCO_MapOverlay& overlay = *entry.myOverlay;
		if (scratch.empty())
			scratch.assign(count, 0);
		// The mask is clipped to the grid: a wreck at the map's edge reaches
		// no memory outside it.
		if (overlay.myTextureMask)
		{
			for (s32 y = 0; y < overlay.myHeight; ++y)
			{
				const s32 row = overlay.myFirstRow + y;
				if (row < 0 || row >= myGridHeight)
					continue;
				for (s32 x = 0; x < overlay.myWidth; ++x)
				{
					const s32 column = overlay.myFirstColumn + x;
					if (column < 0 || column >= myGridWidth)
						continue;
					u8& cell = scratch[size_t(row) * size_t(myGridWidth) + size_t(column)];
					// Where overlays overlap the strongest mask value counts, not the sum, so the
					// byte cannot overflow.
					cell = std::max(cell, overlay.myTextureMask[size_t(y) * size_t(overlay.myWidth) + size_t(x)]);
				}
			}
		}
		// The overlay's tiles; the map data fills no flags for some, so the
		// tiles its rectangle touches count as well.
		for (s32 tile = 0; tile < TILES; ++tile)
		{
			const s32 c0 = (tile % 8) * TILE_CELLS;
			const s32 r0 = (tile / 8) * TILE_CELLS;
			const bool touchFlag = overlay.myFirstColumn < c0 + TILE_CELLS && c0 < overlay.myFirstColumn + overlay.myWidth
				&& overlay.myFirstRow < r0 + TILE_CELLS && r0 < overlay.myFirstRow + overlay.myHeight;
			if (!overlay.myChangedTiles[tile] && !touchFlag)
				continue;
			toProcess[tile] = true;
			aColorChanged[tile] = true;
			// Only an overlay not yet applied changes directions and roads; a young one seen again
			// merely refreshes colour and depth alpha.
			if (!entry.myDoneFlag)
			{
				aDirectionChanged[tile] = true;
				newTiles[tile] = true;
				anyNewFlag = true;
			}
		}
	}
	// The buffer is allocated only when some overlay qualifies, so an empty one means there is
	// nothing to do.
	if (scratch.empty())
		return;
	for (s32 tile = 0; tile < TILES; ++tile)
	{
		if (!toProcess[tile])
			continue;
		const s32 c0 = (tile % 8) * TILE_CELLS;
		const s32 r0 = (tile / 8) * TILE_CELLS;
		for (s32 j = r0; j < std::min(r0 + TILE_CELLS, myGridHeight); ++j)
		{
			for (s32 i = c0; i < std::min(c0 + TILE_CELLS, myGridWidth); ++i)
			{
				const size_t at = size_t(j) * size_t(myGridWidth) + size_t(i);
				const u8 m = scratch[at];
				const u32 alphaBits = u32(PrivDepthAlpha(i, j)) << 24;
				if (!myWreckDirectionsFlag)
				{
					const f32 brightness = std::min(DecodeBrightness(myDarkening[at]), 1.0f - f32(m) / 255.0f);
					myDarkening[at] = alphaBits | EncodeBrightness(brightness);
				}
				else
				{
					myDarkening[at] = alphaBits | 0x7f7f7fu;
					if (aDirectionChanged[tile])
					{
						u32& texel = myWreckDirections[at];
						// The amount only ever rises, so applying the same mask twice changes
						// nothing.
						const u32 amount = std::max(u32(m), (texel >> 16) & 0xFFu);
						texel = (texel & 0xFF00FFFFu) | (amount << 16);
					}
				}
				if (!newTiles[tile])
					continue;
				// Takes the strongest mask among the sample and its four neighbours, which widens
				// the hidden road by one sample. At the grid's edge the clamp reads the sample
				// itself again.
				u8 least = u8(255 - m);
				const s32 steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
				for (const auto& step : steps)
				{
					const s32 x = std::clamp(i + step[0], 0, myGridWidth - 1);
					const s32 z = std::clamp(j + step[1], 0, myGridHeight - 1);
					least = std::min(least, u8(255 - scratch[size_t(z) * size_t(myGridWidth) + size_t(x)]));
				}
				if (myRoadMask.empty())
					myRoadMask.assign(size_t(locRoadSide) * locRoadSide, 128);
				const s32 rx = i * locRoadSide / (myGridWidth - 1) % locRoadSide;
				const s32 rz = j * locRoadSide / (myGridHeight - 1) % locRoadSide;
				u8& road = myRoadMask[size_t(rz) * locRoadSide + size_t(rx)];
				// An untouched road holds 128, so hiding starts at a mask value of 128. A mask of
				// 155 leaves 100, which is stored as 50; a later overlay must leave less than 50
				// to change it again.
				if (least < road)
				{
					road = u8(least / 2);
					myRoadMaskDirtyStrips[rx / 64] = true;
					aRoadChanged = true;
				}
			}
		}
	}
	// No unfinished entry was skipped above, so all of them have been merged by now and can be
	// marked together.
	if (anyNewFlag)
	{
		for (GroundOverlayEntry& entry : myGroundOverlays)
			entry.myDoneFlag = true;
	}
}

// Applies craters first, then overlays, and rebuilds the road mask and direction texture once from
// the combined result. The dirty flag is cleared even when there is no colour field to update.
void Map::UpdateDarkening()
{
	myDarkeningDirtyFlag = false;
	if (myDarkening.empty())
		return;
	bool colorChanged[TILES] = {};
	bool directionChanged[TILES] = {};
	bool roadChanged = false;
	const bool firstFlag = !myDarkeningInitialisedFlag;
	if (firstFlag)
		std::fill(myDarkening.begin(), myDarkening.end(), NEUTRAL_COLOR);
	const f32 now = locNow();
	bool newMarkFlag = false;
	for (const std::shared_ptr<MapCrater>& crater : myCraters)
	{
		// This must be read before PrivApplyCrater, which sets the processed flag.
		newMarkFlag = newMarkFlag || !crater->myProcessedFlag;
		if (!crater->myProcessedFlag || now - crater->myCreationTime < locYoungAge)
			PrivApplyCrater(*crater, colorChanged, directionChanged, roadChanged);
	}
	// The grass goes where a new mark darkened the ground: one byte a height
	// sample, how dark (255 scorched black).
	TV3D_GrassManager* grass = TV3D_GrassManager::GetInstance();
	if (newMarkFlag && grass && myDarkening.size() == size_t(myGridWidth) * size_t(myGridHeight))
	{
		std::vector<u8> darkness(myDarkening.size());
		// A brightness of 0.25 becomes 191. The overlays are applied only after this, so their new
		// darkening is not part of what the grass receives.
		for (size_t i = 0; i < darkness.size(); ++i)
			darkness[i] = u8(std::clamp(1.0f - DecodeBrightness(myDarkening[i]), 0.0f, 1.0f) * 255.0f);
		grass->RemoveDarkened(darkness.data(), myGridWidth, myGridHeight);
	}
	if (!myGroundOverlays.empty())
		PrivApplyOverlays(colorChanged, directionChanged, roadChanged);
	if (roadChanged)
		UpdateRoadMask();
	myWreckDirectionRects.clear();
	if (myWreckDirectionsFlag)
	{
		for (s32 tile = 0; tile < TILES; ++tile)
		{
			if (directionChanged[tile] || firstFlag)
				myWreckDirectionRects.push_back(tile);
		}
		// More than 32 rectangles: the whole texture goes at once.
		if (myWreckDirectionRects.size() > 32)
			myWreckDirectionRects.clear();
		// The whole buffer goes up; a failed upload switches the wreck
		// directions off.
		if (!PrivUploadTexture(myWreckDirectionTexture, "tv3d_mapwreckdirections", myGridWidth, myGridHeight, 0,
				myWreckDirections.data(), myWreckDirections.size() * 4))
			myWreckDirectionsFlag = false;
	}
	for (s32 tile = 0; tile < TILES; ++tile)
	{
		// Flags are only added here, so tiles marked by earlier updates stay marked.
		if (colorChanged[tile] || directionChanged[tile])
			myChangedTiles[tile] = true;
	}
	myDarkeningInitialisedFlag = true;
}

// Re-encodes only the strips marked dirty, but uploads the complete block buffer, so blocks of
// clean strips must persist between calls.
void Map::UpdateRoadMask()
{
	if (myRoadMask.empty())
		myRoadMask.assign(size_t(locRoadSide) * locRoadSide, 128);
	if (myRoadMaskBlocks.empty())
		myRoadMaskBlocks.assign(size_t(locRoadSide / 4) * size_t(locRoadSide / 4) * 8, 0);
	myRoadMaskQueuedStrips.clear();
	for (s32 strip = 0; strip < 8; ++strip)
	{
		if (!myRoadMaskDirtyStrips[strip])
			continue;
		// A strip of 64 texels is 16 blocks wide: strip 3 covers blocks 48 to 63, which are
		// columns 192 to 255.
		for (s32 by = 0; by < locRoadSide / 4; ++by)
		{
			// White where the road shows (128 and above), hidden below.
			for (s32 bx = strip * 16; bx < strip * 16 + 16; ++bx)
				(void)locWriteMaskBlock(myRoadMask.data(), locRoadSide, bx, by, 128, false, myRoadMaskBlocks);
		}
		myRoadMaskQueuedStrips.push_back(strip);
		myRoadMaskDirtyStrips[strip] = false;
	}
	if (myRoadMaskQueuedStrips.size() > 7)
		myRoadMaskQueuedStrips.clear();
	(void)PrivUploadTexture(myRoadMaskTexture, "pl3dmap_roadmask", locRoadSide, locRoadSide, QR_TEXTURE_DXT1,
		myRoadMaskBlocks.data(), myRoadMaskBlocks.size());
}

// Expects one byte per texel, 256 by 256. A null image clears the tile flags and leaves an
// existing texture as it is.
void Map::UpdateDeploymentMask(const u8* aZoneImage, u8 aThreshold)
{
	std::fill(std::begin(myDeploymentMaskTiles), std::end(myDeploymentMaskTiles), false);
	constexpr s32 side = 256;
	if (myDeploymentMaskBlocks.empty())
		myDeploymentMaskBlocks.assign(size_t(side / 4) * size_t(side / 4) * 8, 0);
	if (!aZoneImage)
	{
		// Makes the texture once, so that one exists before the first zone image arrives.
		if (!myDeploymentMaskTexture)
			(void)PrivUploadTexture(myDeploymentMaskTexture, "pl3dmap_dzmask", side, side, QR_TEXTURE_DXT1,
				myDeploymentMaskBlocks.data(), myDeploymentMaskBlocks.size());
		return;
	}
	for (s32 by = 0; by < side / 4; ++by)
	{
		for (s32 bx = 0; bx < side / 4; ++bx)
		{
			// Transparent inside the own zone (the threshold and above).
			const u32 indices = locWriteMaskBlock(aZoneImage, side, bx, by, aThreshold, true, myDeploymentMaskBlocks);
			// One visible texel is enough to flag the tile. A tile is 8 blocks, or 32 texels,
			// wide: block column 17 in block row 9 falls in tile 1 * 8 + 2 = 10.
			if (indices != 0xFFFFFFFFu)
				myDeploymentMaskTiles[(by / 8) * 8 + bx / 8] = true;
		}
	}
	(void)PrivUploadTexture(myDeploymentMaskTexture, "pl3dmap_dzmask", side, side, QR_TEXTURE_DXT1,
		myDeploymentMaskBlocks.data(), myDeploymentMaskBlocks.size());
}
