// The props mask on the processor: buckets of trees and props, the per-pixel
// tests and the mask file.
#include "TV3D_MaskRenderer.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Vector3.h"
#include "QR_MainObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
	s32 locBucketCoordinate(f32 aValue)
	{
		if (!(aValue > 0.0f))
			return 0;
		const f32 index = aValue / TV3D_MaskRenderer::CELL_SIZE;
		if (index >= f32(TV3D_MaskRenderer::GRID))
			return TV3D_MaskRenderer::GRID - 1;
		return s32(index);
	}

	bool locHits(QR_MainObject* aModel, f32 anX, f32 aZ)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		return aModel->IntersectSegment(QC_Vector3f(anX, 300.0f, aZ), QC_Vector3f(0.0f, -300.0f, 0.0f), hit, normal);
	}
}

TV3D_MaskRenderer::TV3D_MaskRenderer()
{
	(void)myCutOuts.Init(16, 16);
	for (s32 column = 0; column < GRID; ++column)
	{
		for (s32 row = 0; row < GRID; ++row)
		{
			TV3D_MaskRendererCell& cell = myCells[column + row * GRID];
			cell.mySquare[0] = f32(column) * CELL_SIZE;
			cell.mySquare[1] = f32(row) * CELL_SIZE;
			cell.mySquare[2] = cell.mySquare[0] + CELL_SIZE;
			cell.mySquare[3] = cell.mySquare[1] + CELL_SIZE;
			(void)cell.myProps.Init(64, 64);
			(void)cell.myTrees.Init(64, 64);
			(void)cell.myNeighbours.Init(9, 9);
			for (s32 c = column - 1; c <= column + 1; ++c)
			{
				for (s32 r = row - 1; r <= row + 1; ++r)
				{
					if (c >= 0 && c < GRID && r >= 0 && r < GRID)
						(void)cell.myNeighbours.Add(&myCells[c + r * GRID]);
				}
			}
		}
	}
}

TV3D_MaskRenderer::~TV3D_MaskRenderer()
{
	for (QR_MainObject* cutOut : myCutOuts)
		delete cutOut;
}

s32 TV3D_MaskRenderer::BucketOf(f32 anX, f32 aZ)
{
	return locBucketCoordinate(anX) + locBucketCoordinate(aZ) * GRID;
}

void TV3D_MaskRenderer::AddTree(const TV3D_MaskTree* aTree)
{
	if (aTree)
		(void)myCells[BucketOf(aTree->myPosition[0], aTree->myPosition[2])].myTrees.Add(aTree);
}

void TV3D_MaskRenderer::AddProp(QR_MainObject* aModel)
{
	if (aModel)
		(void)myCells[BucketOf(aModel->myMatrix.m[3][0], aModel->myMatrix.m[3][2])].myProps.Add(aModel);
}

QC_Image* TV3D_MaskRenderer::RenderMaskImage(bool aSkipPropsFlag, bool aSkipTreesFlag, bool aSkipWaterFlag,
	s32 aWidth, s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH)
{
	// 1.
	if (aWidth <= 0 || aHeight <= 0)
		return nullptr;
	QC_Image* image = QC_Image::Create(8, aWidth, aHeight);
	if (!image)
		return nullptr;
	u8* pixels = image->myData;
	std::memset(pixels, myBackground, size_t(aWidth) * size_t(aHeight));
	const f32 minU = f32(anX) / MAP_SPACE;
	const f32 maxU = f32(anX + aW) / MAP_SPACE;
	const f32 minV = f32(aY) / MAP_SPACE;
	const f32 maxV = f32(aY + aH) / MAP_SPACE;
	auto forInside = [&](auto aVisit) {
		for (s32 j = 0; j < aHeight; ++j)
		{
			const f32 v = f32(j) / f32(aHeight);
			if (v < minV || v > maxV)
				continue;
			for (s32 i = 0; i < aWidth; ++i)
			{
				const f32 u = f32(i) / f32(aWidth);
				if (u < minU || u > maxU)
					continue;
				u8& pixel = pixels[size_t(j) * size_t(aWidth) + size_t(i)];
				aVisit(pixel, f32(i) * WORLD_SIZE / f32(aWidth), f32(j) * WORLD_SIZE / f32(aHeight));
			}
		}
	};
	// 2. Trees.
	if (!aSkipTreesFlag)
	{
		forInside([&](u8& aPixel, f32 aPx, f32 aPz) {
			s32 seen[9];
			s32 seenCount = 0;
			for (const f32 dx : {-25.0f, 0.0f, 25.0f})
			{
				for (const f32 dz : {-25.0f, 0.0f, 25.0f})
				{
					const s32 bucket = BucketOf(aPx + dx, aPz + dz);
					if (std::find(seen, seen + seenCount, bucket) != seen + seenCount)
						continue;
					seen[seenCount++] = bucket;
					for (const TV3D_MaskTree* tree : myCells[bucket].myTrees)
					{
						const f32 reach = std::max(tree->myBoxExtentX, tree->myBoxExtentZ) * tree->mySizeFactor
							* myTreeRadiusFactor * 0.5f;
						if (std::hypot(tree->myPosition[0] - aPx, tree->myPosition[2] - aPz) < reach)
						{
							aPixel = 255;
							return;
						}
					}
				}
			}
		});
	}
	// 3. Props.
	if (!aSkipPropsFlag)
	{
		QC_GrowingArray<QR_MainObject*> bigProps;
		(void)bigProps.Init(16, 16);
		for (const TV3D_MaskRendererCell& cell : myCells)
		{
			for (QR_MainObject* prop : cell.myProps)
			{
				if (prop->GetBoundingRadius(true) > BIG_PROP_RADIUS)
					(void)bigProps.Add(prop);
			}
		}
		forInside([&](u8& aPixel, f32 aPx, f32 aPz) {
			if (aPixel == 255)
				return;
			const TV3D_MaskRendererCell& own = myCells[BucketOf(aPx, aPz)];
			for (const TV3D_MaskRendererCell* cell : own.myNeighbours)
			{
				for (QR_MainObject* prop : cell->myProps)
				{
					if (locHits(prop, aPx, aPz))
					{
						aPixel = 255;
						return;
					}
				}
			}
			for (QR_MainObject* prop : own.myProps)
			{
				if (locHits(prop, aPx, aPz))
				{
					aPixel = 255;
					return;
				}
			}
			for (QR_MainObject* prop : bigProps)
			{
				if (locHits(prop, aPx, aPz))
				{
					aPixel = 255;
					return;
				}
			}
		});
	}
	// 4. Water.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!aSkipWaterFlag && map)
	{
		const f32 waterLevel = map->GetWaterLevel();
		forInside([&](u8& aPixel, f32 aPx, f32 aPz) {
			if (aPixel == 255)
				return;
			f32 objectTop = 0.0f;
			if (!map->GetObjectY(aPx, aPz, objectTop))
				objectTop = 0.0f;
			const f32 ground = map->GetY(map->GetHeightMap(), aPx, aPz, false, false);
			if (std::max(objectTop, ground) <= waterLevel)
				aPixel = 255;
		});
	}
	return image;
}

bool TV3D_MaskRenderer::GenerateMask(bool aSkipPropsFlag, bool aSkipTreesFlag, bool aSkipWaterFlag, s32 aWidth,
	s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH, const char* aFile)
{
	// 1.
	char file[600];
	const size_t length = aFile ? std::strlen(aFile) : 0;
	const bool tgaFlag = length >= 4 && strcasecmp(aFile + length - 4, ".tga") == 0;
	std::snprintf(file, sizeof(file), "%s%s", aFile ? aFile : "", tgaFlag ? "" : ".tga");
	// 2.
	QC_Image* image = RenderMaskImage(aSkipPropsFlag, aSkipTreesFlag, aSkipWaterFlag, aWidth, aHeight, anX, aY, aW, aH);
	if (!image)
	{
		QC_LOG("GeneratePropsMask: Couldn't create image (%s)!", file);
		return false;
	}
	// 3.
	(void)image->MirrorHorizontal();
	const bool savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), file, image, -1);
	QC_Image::Delete(image);
	return savedFlag;
}

QR_MainObject* TV3D_MaskRenderer::CreateDummyMainObjectFromLWO(const char* aFile, const f32* /*aMatrix*/)
{
	// Cut-out models are not built yet: the prop keeps no cut-out and the
	// mask is made without it.
	QC_ERROR("Couldn't find cut alpha ground LWO: %s", aFile ? aFile : "");
	return nullptr;
}
