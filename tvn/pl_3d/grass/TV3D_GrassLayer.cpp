// The grass layer's making: the cells, the texcoord table, the build from
// the weight map and the material.
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassLayerDesc.h"
#include "TV3D_GrassManager.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Random.h"
#include "QC_Vector3.h"
#include "QR_CustomShader.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_Texture.h"
#include "TV3D_GrassWind.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
	// Every build draws its jitters and variants from this start.
	constexpr u32 locBuildSeed = 1;

	// The clamp comes before the cast because converting a float outside the s16 range is
	// undefined. Inside the range the fraction is cut towards zero.
	s16 locPacked(f32 aValue)
	{
		const f32 low = f32(std::numeric_limits<s16>::min());
		const f32 high = f32(std::numeric_limits<s16>::max());
		return s16(std::clamp(aValue, low, high));
	}

	// Packs a component of a unit normal into a byte centred on 127: 0 gives 127, 1 gives 254, -1
	// gives 0 and 0.5 gives 127 + 63 = 190. A component beyond 1 in size would wrap, so the normal
	// must have unit length.
	u8 locSlope(f32 aComponent)
	{
		const s32 magnitude = s32(127.0f * std::fabs(aComponent));
		return u8(aComponent >= 0.0f ? 127 + magnitude : 127 - magnitude);
	}

	// The base grid's height and normal at (x, z); height 0 and straight up
	// where it is not above 0 or without a map.
	f32 locGround(f32 anX, f32 aZ, QC_Vector3f* aNormalOut)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		QC_Vector3f normal(0.0f, 1.0f, 0.0f);
		f32 height = 0.0f;
		if (map && map->GetHeightMap())
			height = map->GetYAndNormal(map->GetHeightMap(), anX, aZ, &normal, false, false);
		// Written as a negated test so that a NaN height also ends up as 0. The normal is reset
		// too, since the map may already have filled it in.
		if (!(height > 0.0f))
		{
			height = 0.0f;
			normal.Set(0.0f, 1.0f, 0.0f);
		}
		if (aNormalOut)
			*aNormalOut = normal;
		return height;
	}
}

TV3D_GrassLayer::TV3D_GrassLayer(s32 aWidth, s32 aHeight)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// One bad dimension is enough to take both from the map. Without a map they become 0 and are
	// raised to 2 below, which keeps the cell sizes above 0 and their inverses finite.
	if (aWidth <= 0 || aHeight <= 0)
	{
		aWidth = map ? map->GetWidth() : 0;
		aHeight = map ? map->GetHeight() : 0;
	}
	myWorldWidth = std::max(aWidth, 2);
	myWorldHeight = std::max(aHeight, 2);
	// Samples lie 3 units apart and 20 cells span the map, hence 3 / 20 = 0.15 a sample step: 513
	// samples give 1536 units and cells of 76.8.
	myCellSizeX = f32(myWorldWidth - 1) * 0.15f;
	myCellSizeZ = f32(myWorldHeight - 1) * 0.15f;
	myInverseCellSizeX = 1.0f / myCellSizeX;
	myInverseCellSizeZ = 1.0f / myCellSizeZ;
	// On a square map this is less than the half diagonal of a cell (0.707 of its side). CullCells
	// widens it by 1.42 against the side planes, to 0.852, which covers the corners.
	myCellRadius = 0.6f * myCellSizeX;
	for (s32 r = 0; r < GRID; ++r)
		for (s32 c = 0; c < GRID; ++c)
		{
			// Row by row along z, the same order CellIndexAt computes; the two must agree or quads
			// land in cells with another centre.
			TV3D_GrassCell& cell = myCells[c + GRID * r];
			cell.myCentreX = (f32(c) + 0.5f) * myCellSizeX;
			cell.myCentreZ = (f32(r) + 0.5f) * myCellSizeZ;
			cell.myGroundY = locGround(cell.myCentreX, cell.myCentreZ, nullptr);
			(void)cell.myQuads.Init(64, 256);
		}
	TV3D_GrassManager::AddLayer(this);
}

TV3D_GrassLayer::~TV3D_GrassLayer()
{
	// A layer without device objects, such as one made directly for a test, is deleted without
	// taking the device lock.
	if (myMaterial || myVertexShader)
	{
		QR_Render::EnterDeviceLock();
		delete myMaterial;
		delete myVertexShader;
		QR_Render::LeaveDeviceLock();
	}
	myMaterial = nullptr;
	myVertexShader = nullptr;
	for (TV3D_GrassCell& cell : myCells)
		(void)cell.myQuads.SetSize(0);
	// Released only when Acquire succeeded in Create, so the shared texture's references stay
	// balanced.
	if (myWindFlag)
		TV3D_GrassWind::Release();
	TV3D_GrassManager::RemoveLayer(this);
}

TV3D_GrassLayer* TV3D_GrassLayer::Create(const TV3D_GrassLayerDesc& aDesc)
{
	// 1. - 2. The shared wind, released with the layer.
	TV3D_GrassLayer* layer = new TV3D_GrassLayer();
	// Taken before the steps that can fail; deleting the layer on failure gives the reference back
	// through this flag.
	layer->myWindFlag = TV3D_GrassWind::Acquire() != nullptr;
	// 3.
	layer->myBladeWidth = aDesc.myWidth;
	layer->myBladeHeight = aDesc.myHeight;
	layer->myFarDistance = aDesc.myFadeDist;
	layer->mySway = aDesc.myWindFactor;
	for (s32 k = 0; k < 3; ++k)
		layer->myTint[k] = f32(aDesc.myColorTint[k]) / 255.0f;
	layer->myTint[3] = 0.0f;
	// Heights of the camera above the ground: a factor of 1 starts the fade at 30 units and ends
	// it at 50.
	layer->myFadeStartHeight = 30.0f * aDesc.myHeightFadeFactor;
	layer->myFadeEndHeight = 50.0f * aDesc.myHeightFadeFactor;
	// 4.
	layer->BuildTexcoordTable(aDesc.myNumBladeQuadsInTexture);
	// 5.
	if (!layer->Build(aDesc.myWeightMapFile, aDesc.myWeightThreshold))
	{
		// The destructor also takes the layer out of the manager and releases the wind, so a
		// failed build leaves nothing behind.
		delete layer;
		return nullptr;
	}
	// 6. - 7.
	layer->MakeMaterial(aDesc);
	std::snprintf(layer->myShaderName, sizeof(layer->myShaderName), "Grass_%s", aDesc.myWeightMapFile);
	// 8.
	const TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	// The constructor has already entered this layer, so the first one counts 1 and gets the red
	// mask. The second gets green, the third blue, and the fourth and later ones red and green
	// together.
	const s32 count = manager ? manager->GetLayers().Count() : 1;
	const f32 masks[4][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
	std::memcpy(layer->myChannelMask, masks[std::clamp(count, 1, 4) - 1], sizeof(layer->myChannelMask));
	return layer;
}

// Must run before the build, which draws its variants from myVariants. Row 2i holds variant i and
// row 2i + 1 its mirror, with the left and right u swapped and the sign -1. With 4 variants,
// variant 1 spans u 0.25 to 0.5.
void TV3D_GrassLayer::BuildTexcoordTable(s32 aVariants)
{
	if (aVariants < 1 || aVariants > MAX_VARIANTS)
	{
		const s32 clamped = std::clamp(aVariants, 1, MAX_VARIANTS);
		QC_LOG("MAPTEAM: TV3D_GrassLayer: %d blade variants in the texture taken as %d (1 to %d)", aVariants, clamped,
			MAX_VARIANTS);
		aVariants = clamped;
	}
	myVariants = aVariants;
	std::memset(myTexcoords, 0, sizeof(myTexcoords));
	auto set = [](f32* aCorner, f32 aU, f32 aV, f32 aSign) {
		aCorner[0] = aU;
		aCorner[1] = aV;
		aCorner[2] = aSign;
		aCorner[3] = 0.0f;
	};
	for (s32 i = 0; i < aVariants; ++i)
	{
		const f32 s = f32(i) / f32(aVariants);
		const f32 e = f32(i + 1) / f32(aVariants);
		f32(*plain)[4] = myTexcoords[2 * i];
		f32(*mirrored)[4] = myTexcoords[2 * i + 1];
		set(plain[0], s, 0.0f, 1.0f);
		set(plain[1], e, 0.0f, 1.0f);
		set(plain[2], e, 1.0f, 1.0f);
		set(plain[3], s, 1.0f, 1.0f);
		set(mirrored[0], e, 0.0f, -1.0f);
		set(mirrored[1], s, 0.0f, -1.0f);
		set(mirrored[2], s, 1.0f, -1.0f);
		set(mirrored[3], e, 1.0f, -1.0f);
	}
}

bool TV3D_GrassLayer::Build(const char* aWeightMap, f32 aWeightThreshold)
{
	// 1.
	QC_Image* image = aWeightMap && aWeightMap[0] ? QC_ImageFactory::LoadImage(aWeightMap, 8, -1, -1) : nullptr;
	if (!image || !image->myData || image->myWidth <= 0 || image->myHeight <= 0)
	{
		QC_ERROR("MAPTEAM: TV3D_GrassLayer::Build(): the weight map '%s' could not be loaded", aWeightMap ? aWeightMap : "");
		QC_Image::Delete(image);
		return false;
	}
	// Bytes from one pixel to the next, at least 1 so that the reading always advances.
	const s32 stride = std::max(s32(image->myBitsPerPixel / 8), 1);
	BuildFromWeights(image->myData, image->myWidth, image->myHeight, stride, aWeightThreshold);
	// 4.
	QC_Image::Delete(image);
	return true;
}

// Adds to the cells and counters without clearing them, so it expects a layer that has no quads
// yet.
void TV3D_GrassLayer::BuildFromWeights(
	const u8* someWeights, s32 aWidth, s32 aHeight, s32 aPixelStride, f32 aWeightThreshold)
{
	myWeightMapWidth = aWidth;
	myWeightMapHeight = aHeight;
	if (!someWeights || aWidth <= 0 || aHeight <= 0)
		return;
	// A layer whose texcoord table was not built has 0 variants, and the modulo below would divide
	// by zero.
	const s32 variants = std::clamp(myVariants, 1, MAX_VARIANTS);
	// 2.
	const f32 m = std::min(0.5f / f32(aWidth), 1.0f / 1024.0f);
	// The jitter is half the margin m. A map 256 pixels wide has m = 1/1024 and a jitter of at
	// most 1/2048, an eighth of a pixel.
	const f32 a = m * 0.5f;
	const f32 sizeX = f32(myWorldWidth - 1) * 3.0f;
	const f32 sizeZ = f32(myWorldHeight - 1) * 3.0f;
	const f32 threshold = aWeightThreshold * 255.0f;
	// Each kept pixel draws three numbers in turn: u, v, variant. Skipped pixels draw none, so
	// changing the order or the threshold changes the layout of the blades that follow.
	QC_Rand15Sequence random(locBuildSeed);
	auto jitter = [&random, a]() { return (2.0f * f32(random.Next()) / 32767.0f - 1.0f) * a; };
	// 3.
	for (s32 i = 0; i < aHeight; ++i)
		for (s32 j = 0; j < aWidth; ++j)
		{
			const s32 p = someWeights[(size_t(i) * size_t(aWidth) + size_t(j)) * size_t(aPixelStride)];
			// A threshold of 0.5 becomes 127.5: weight 127 is dropped and 128 kept.
			if (p < 32 || threshold > f32(p))
				continue;
			// 3.1.
			f32 u = (f32(j) + 0.5f) / f32(aWidth);
			u += jitter();
			f32 v = f32(i) / f32(aHeight) + 0.5f / f32(aWidth);
			v += jitter();
			u = std::clamp(u, m, 1.0f - m);
			v = std::clamp(v, m, 1.0f - m);
			// 3.2.
			const f32 x = u * sizeX;
			const f32 z = v * sizeZ;
			QC_Vector3f normal;
			const f32 y = locGround(x, z, &normal);
			// 3.3.
			const s32 g = random.Next() % variants;
			// Pixels alternate like a chessboard between plain and mirrored blades: with g = 2,
			// equal parities take row 5 and the others row 4.
			const s32 sub = (i % 2) == (j % 2) ? 2 * g + 1 : 2 * g;
			const f32 w = f32(p) / 255.0f;
			TV3D_GrassQuad quad;
			// Fixed point, 18 steps a unit across and 128 in height, which reaches about 1820 and
			// 256 units. Constant 9 of the vertex shader holds the inverses and must change with
			// these factors.
			quad.myX = locPacked(x * 18.0f);
			quad.myY = locPacked(y * 128.0f);
			quad.myZ = locPacked(z * 18.0f);
			quad.myCornerRegister = FIRST_CORNER_REGISTER;
			quad.mySlopeX = locSlope(normal.x);
			// A sine of the distance from the map's origin, mapped to 0 to 255, repeating about
			// every 9.4 units.
			quad.myWindPhase = u8(255.0f * (std::sin(0.667f * std::sqrt(x * x + z * z)) + 1.0f) * 0.5f);
			// From 0.4 to full size on a curve that rises fastest at low weights: weight 128
			// already gives 217 of 255.
			quad.mySize = u8(255.0f * (0.4f + 0.6f * (1.0f - (1.0f - w) * (1.0f - w))));
			quad.mySlopeZ = locSlope(normal.z);
			// Four registers a row: row 5 starts at 26 + 20 = 46. The last possible row, 15, ends
			// at register 89, within the 96 constants.
			quad.myTextureRegister = s16(FIRST_TEXCOORD_REGISTER + 4 * sub);
			quad.myZero = 0;
			// 3.4.
			(void)CellAt(x, z).myQuads.Add(quad);
			++myTotalQuads;
		}
	// 4.
	for (const TV3D_GrassCell& cell : myCells)
		myRamBytes += 16 * cell.myQuads.Count();
}

s32 TV3D_GrassLayer::CellIndexAt(f32 anX, f32 aZ) const
{
	// The far edge itself would give 20 and is held at 19. With cells of 76.8, the point (100,
	// 200) is column 1, row 2, index 41.
	const s32 c = anX > 0.0f ? std::min(s32(anX * myInverseCellSizeX), GRID - 1) : 0;
	const s32 r = aZ > 0.0f ? std::min(s32(aZ * myInverseCellSizeZ), GRID - 1) : 0;
	return c + GRID * r;
}

void TV3D_GrassLayer::MakeMaterial(const TV3D_GrassLayerDesc& aDesc)
{
	if (!QR_Render::ourRenderer)
		return;
	QR_Render::EnterDeviceLock();
	// Stage 1: the ground colour map the world made, else the layer's own,
	// loaded while the material is made.
	QR_Texture* worldGround
		= QR_Texture::GetTexture("$GROUNDCOLORMAP", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_NO_FALLBACK, nullptr, -1);
	QR_Texture* ownGround = nullptr;
	if (!worldGround && aDesc.myGroundColorMapFile[0])
		ownGround = QR_Texture::GetTexture(aDesc.myGroundColorMapFile, nullptr, QR_ALPHA_OPAQUE, 0, nullptr, -1);
	const char* fourth = aDesc.myGroundSpecWeightMapFile;
	if (!fourth[0] || std::strcmp(fourth, "<empty>") == 0)
		fourth = "surfaces/dummy";
	const char* names[TEXTURE_COUNT] = {aDesc.myGrassTextureFile,
		worldGround ? "$GROUNDCOLORMAP" : aDesc.myGroundColorMapFile, aDesc.myFadeTextureFile, fourth,
		"surfaces/textures/black.tga", "pl_grasswind_tex"};
	QR_TextureOverride overrides[TEXTURE_COUNT];
	for (s32 s = 0; s < TEXTURE_COUNT; ++s)
		(void)QR_TextureOverride::SetTexture(&overrides[s], names[s][0] ? names[s] : "surfaces/dummy");
	myMaterial = QR_Surface::GetSurfaceInstance(SURFACE_NAME, TEXTURE_COUNT, overrides);
	// A missing material does not fail Create: the layer stays and Render returns before drawing
	// it.
	if (!myMaterial)
		QC_ERROR("TECHTEAM: TV3D_GrassLayer: the grass surface %s could not be made", SURFACE_NAME);
	// Both ground references are held until the surface is made from the texture names, then
	// dropped.
	if (worldGround)
		worldGround->Release();
	if (ownGround)
		ownGround->Release();
	QR_Render::LeaveDeviceLock();
}
