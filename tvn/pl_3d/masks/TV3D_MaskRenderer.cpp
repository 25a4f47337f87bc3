// The props mask on the processor: buckets of trees and props, the per-pixel
// tests and the mask file.
#include "TV3D_MaskRenderer.h"

#include "PL3D_Instance.h"

#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_Matrix44.h"
#include "QC_ImageFactory.h"
#include "QC_Vector3.h"
#include "QC_LwoObject.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_PolygonTriangulator.h"
#include "QR_Render.h"
#include "QR_Surface.h"
#include "QR_TemplateObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{
	// Clamps a world coordinate to a column or row from 0 to GRID - 1. With cells of 48, 100 gives
	// 2.08 and so 2, while 1536 gives 32, which is past the last cell and becomes 31.
	s32 locBucketCoordinate(f32 aValue)
	{
		// Written as a negated comparison so that NaN also lands in bucket 0; converting NaN to an
		// integer is undefined.
		if (!(aValue > 0.0f))
			return 0;
		const f32 index = aValue / TV3D_MaskRenderer::CELL_SIZE;
		if (index >= f32(TV3D_MaskRenderer::GRID))
			return TV3D_MaskRenderer::GRID - 1;
		return s32(index);
	}

	// The copy is made with new[], terminator included, and belongs to the caller. aText must not
	// be null.
	char* locCopy(const char* aText)
	{
		const size_t length = std::strlen(aText);
		char* copy = new char[length + 1];
		std::memcpy(copy, aText, length + 1);
		return copy;
	}

	// Steps 2 to 6 of a cut-out model: the LightWave object's points and
	// polygons as one positions-only mesh in a one-part template named aName
	// (one reference for the caller); null when the file cannot be read (an
	// error line), a polygon cannot be cut into triangles or the mesh cannot
	// be prepared.
	QR_TemplateObject* locBuildCutOut(const char* aName, const char* aFile)
	{
		QC_LwoObject* lwo = QC_LwoObject::Load(aFile);
		if (!lwo)
		{
			QC_ERROR("Couldn't find cut alpha ground LWO: %s", aFile);
			return nullptr;
		}
		std::vector<f32> positions;
		std::vector<u32> indices;
		f32 radius = 0.0f;
		bool okFlag = true;
		for (const QC_LwoLayer* layer = lwo->myLayers; layer && okFlag; layer = layer->myNext)
		{
			// Point numbers in a polygon count from the start of their own layer, so base shifts
			// them into the joined list. If the first layer has 8 points, point 2 of the second
			// becomes vertex 10.
			const u32 base = u32(positions.size() / 3);
			for (s32 p = 0; p < layer->myPoints.myCount; ++p)
			{
				const f32* point = layer->myPoints.myPoints[p].myPosition;
				positions.insert(positions.end(), point, point + 3);
				// Measured from the object's origin, not from the middle of the points, so an
				// off-centre model gets a larger radius.
				radius = std::max(radius, std::sqrt(point[0] * point[0] + point[1] * point[1] + point[2] * point[2]));
			}
			for (s32 q = 0; q < layer->myPolygons.myCount && okFlag; ++q)
			{
				const QC_LwoPolygon& polygon = layer->myPolygons.myPolygons[q];
				const s32 corners = polygon.myVertexCount;
				// Single points and two-point lines cover no area and are skipped without failing
				// the build.
				if (corners < 3)
					continue;
				if (corners == 3)
				{
					for (s32 k = 0; k < 3; ++k)
						indices.push_back(base + u32(polygon.myVertices[k].myPoint));
					continue;
				}
				std::vector<s32> numbers;
				for (s32 k = 0; k < corners; ++k)
					numbers.push_back(s32(base) + polygon.myVertices[k].myPoint);
				// A polygon of n corners cuts into n - 2 triangles, so 3 * n entries are enough
				// without growing.
				QC_GrowingArray<s32> triangles;
				(void)triangles.Init(3 * corners, 3 * corners);
				QR_PolygonTriangulator triangulator;
				triangulator.Triangulate(positions.data(), numbers.data(), corners, triangles);
				// One polygon that yields no triangle ends both loops through okFlag and gives up
				// the whole model, rather than leaving a hole in it.
				if (triangles.Count() == 0)
					okFlag = false;
				// The triangulator answers with corner positions within this polygon, so numbers
				// turns them back into vertex numbers of the whole mesh.
				for (const s32 corner : triangles)
					indices.push_back(u32(numbers[size_t(corner)]));
			}
		}
		// Freed before the checks below, as the points and indices have been copied out and the
		// early return must not leak the object.
		QC_LwoObject::Free(lwo);
		const u32 vertexCount = u32(positions.size() / 3);
		// The index buffer is 16-bit: with at most 65535 vertices the highest index is 65534, so
		// the cast to u16 below loses nothing.
		if (!okFlag || vertexCount == 0 || vertexCount > 0xFFFF || indices.empty())
			return nullptr;
		// 5. The mesh: positions only, 16-bit indices, one range.
		QR_Mesh* mesh = QR_Mesh::Create(aName);
		if (!mesh)
			return nullptr;
		mesh->myVertexFormat = 1;
		mesh->myVertexSize = 12;
		mesh->myVertexCount = vertexCount;
		mesh->myVertexData = new u8[positions.size() * sizeof(f32)];
		std::memcpy(mesh->myVertexData, positions.data(), positions.size() * sizeof(f32));
		mesh->myIndexCount = u32(indices.size());
		mesh->myIndexData = new u16[indices.size()];
		for (size_t i = 0; i < indices.size(); ++i)
			mesh->myIndexData[i] = u16(indices[i]);
		mesh->myLods = new QR_MeshLod[1];
		mesh->myLodCount = 1;
		mesh->myLods[0].myDistance = 1e15f;
		mesh->myLods[0].myVertexCount = vertexCount;
		mesh->myLods[0].myIndexCount = mesh->myIndexCount;
		mesh->myRadius = radius;
		mesh->mySurface = QR_Surface::GetSurface(nullptr, "INTERNAL_SOLID");
		mesh->myVertexShader = QR_VertexShader::GetVertexShader("NORMAL_MESH");
		if (!QR_Mesh::Prepare(mesh))
		{
			QR_Mesh::Release(mesh);
			return nullptr;
		}
		// 6. The template: one part, a "STND" record without motion.
		QR_TemplateObject* made = QR_TemplateObject::CreateEmpty(aName);
		if (!made)
		{
			// No bone holds the mesh yet, so its reference has to be dropped here.
			QR_Mesh::Release(mesh);
			return nullptr;
		}
		made->myBoneCount = 1;
		made->myBones = new QR_TemplateBone[1];
		QR_TemplateBone& bone = made->myBones[0];
		// The bone needs its own copy, since aName points into a local buffer of
		// CreateDummyMainObjectFromLWO.
		bone.myName = locCopy(aName);
		bone.myMesh = mesh;
		bone.myDrawDistanceLimit = 1e15f;
		bone.myMotions = new QR_TemplateMotion[1];
		bone.myMotionCount = 1;
		bone.myMotions[0].myAnimationId = QR_MakeAnimationId("STND");
		// No path: the part stays at the object's origin; shown (drawn and
		// hit) as a posed part is.
		bone.myMotions[0].myAnimatedFlag = true;
		made->myBoundRadius = radius;
		return made;
	}

	// Looks straight down on the model at one ground point. The second vector is an offset, not an
	// end point, so the segment starts at height 300 and ends at height 0.
	bool locHits(QR_MainObject* aModel, f32 anX, f32 aZ)
	{
		QC_Vector3f hit;
		QC_Vector3f normal;
		return aModel->IntersectSegment(QC_Vector3f(anX, 300.0f, aZ), QC_Vector3f(0.0f, -300.0f, 0.0f), hit, normal);
	}
}

// Lays out the grid once. The neighbour block is clipped at the border: a corner cell gets 4
// entries, an edge cell 6 and an inner one 9. The stored pointers lead into myCells itself, so a
// copied renderer would point into the old one; that is why copying is deleted.
TV3D_MaskRenderer::TV3D_MaskRenderer()
{
	for (s32 column = 0; column < GRID; ++column)
	{
		for (s32 row = 0; row < GRID; ++row)
		{
			// The same column + row * GRID order as in BucketOf; the two must change together.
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

TV3D_MaskRenderer::~TV3D_MaskRenderer() = default;

// The result is a valid index even for points off the map, because each coordinate is clamped
// first. (100, 50) gives column 2 and row 1, so bucket 34.
s32 TV3D_MaskRenderer::BucketOf(f32 anX, f32 aZ)
{
	return locBucketCoordinate(anX) + locBucketCoordinate(aZ) * GRID;
}

void TV3D_MaskRenderer::AddTree(const TV3D_MaskTree* aTree)
{
	if (aTree)
		(void)myCells[BucketOf(aTree->myPosition[0], aTree->myPosition[2])].myTrees.Add(aTree);
}

// The bucket is chosen from the matrix at the time of the call; a model moved afterwards stays in
// its old bucket.
void TV3D_MaskRenderer::AddProp(QR_MainObject* aModel)
{
	if (aModel)
		(void)myCells[BucketOf(aModel->myMatrix.m[3][0], aModel->myMatrix.m[3][2])].myProps.Add(aModel);
}

// Runs trees, props and water in turn over one image. The passes only ever set pixels to 255, so
// the later ones skip those already marked. The caller has to delete the image.
QC_Image* TV3D_MaskRenderer::RenderMaskImage(bool aSkipPropsFlag, bool aSkipTreesFlag, bool aSkipWaterFlag,
	s32 aWidth, s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH)
{
	// 1.
	if (aWidth <= 0 || aHeight <= 0)
		return nullptr;
	if (aWidth > MAX_SIDE || aHeight > MAX_SIDE)
	{
		QC_LOG("GeneratePropsMask: a mask of %d x %d pixels is larger than %d x %d", aWidth, aHeight, MAX_SIDE,
			MAX_SIDE);
		return nullptr;
	}
	QC_Image* image = QC_Image::Create(8, aWidth, aHeight);
	if (!image)
		return nullptr;
	u8* pixels = image->myData;
	std::memset(pixels, myBackground, size_t(aWidth) * size_t(aHeight));
	// The rectangle becomes fractions of the map, to compare with a pixel's own fraction; both
	// ends count as inside. For x 128 and width 256 the range is 0.2495 to 0.7485, which in a mask
	// 1024 wide means columns 256 to 766.
	const f32 minU = f32(anX) / MAP_SPACE;
	const f32 maxU = f32(anX + aW) / MAP_SPACE;
	const f32 minV = f32(aY) / MAP_SPACE;
	const f32 maxV = f32(aY + aH) / MAP_SPACE;
	// Hands each pixel inside the rectangle to aVisit with its world x and z. Pixels outside keep
	// the background, and a return in a visitor ends that pixel only.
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
			// The nine probes can fall into up to nine buckets, as their 50 units span more than a
			// cell: x = 72 probes 47, 72 and 97 in columns 0, 1 and 2.
			for (const f32 dx : {-25.0f, 0.0f, 25.0f})
			{
				for (const f32 dz : {-25.0f, 0.0f, 25.0f})
				{
					const s32 bucket = BucketOf(aPx + dx, aPz + dz);
					// Probes often share a bucket, also through clamping at the border; its trees
					// are tested once.
					if (std::find(seen, seen + seenCount, bucket) != seen + seenCount)
						continue;
					seen[seenCount++] = bucket;
					for (const TV3D_MaskTree* tree : myCells[bucket].myTrees)
					{
						// Half the longer box side, scaled. Extents 6 and 4 with size factor 1.5
						// and radius factor 1 reach 4.5 units.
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
		// Collected once before the pixel loop, as a pixel not yet marked by its neighbourhood
		// tests this whole list.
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
			// The higher of road object and ground decides. With water at 2, ground at -5 is
			// marked, but a road object at 6 above it keeps the pixel clear. Without an object the
			// height is at least 0, so a water level below 0 marks nothing.
			if (std::max(objectTop, ground) <= waterLevel)
				aPixel = 255;
		});
	}
	return image;
}

// Settles the file name, renders, mirrors, saves and deletes the image. False means that no image
// could be made or that saving failed.
bool TV3D_MaskRenderer::GenerateMask(bool aSkipPropsFlag, bool aSkipTreesFlag, bool aSkipWaterFlag, s32 aWidth,
	s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH, const char* aFile)
{
	// 1.
	char file[600];
	const size_t length = aFile ? std::strlen(aFile) : 0;
	// The length test keeps aFile + length - 4 inside the string. "mask.TGA" stays as it is,
	// "mask" becomes "mask.tga".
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
	// After mirroring, the left column holds the highest x, the column order the GPU renderer
	// draws in directly.
	const bool savedFlag = QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), file, image, -1);
	QC_Image::Delete(image);
	return savedFlag;
}

// Looks the template up by name first, so a second call for the same file places another object
// without reading the file again.
QR_MainObject* TV3D_MaskRenderer::CreateDummyMainObjectFromLWO(const char* aFile, const f32* aMatrix)
{
	if (!aFile)
		return nullptr;
	char name[QR_TemplateObject::MAX_NAME_LENGTH + 1];
	// Lookup and build use this same string, cut to the buffer's size, so a later call finds what
	// an earlier one made.
	std::snprintf(name, sizeof(name), "CUTOUT_%s", aFile);
	// 1. Built by an earlier call.
	QR_TemplateObject* made = QR_TemplateObject::FindCached(name);
	if (made)
		QR_TemplateObject::AddRef(made);
	else
	{
		made = locBuildCutOut(name, aFile);
		if (!made)
			return nullptr;
	}
	// 7. The object holds the template; the builder's reference goes.
	QC_Matrix44 matrix;
	// Elements 12 to 14 are the translation, which AddProp later reads from m[3]. Without aMatrix
	// the default matrix is used.
	if (aMatrix)
	{
		for (s32 r = 0; r < 4; ++r)
			for (s32 c = 0; c < 4; ++c)
				matrix.m[r][c] = aMatrix[r * 4 + c];
	}
	return PL3D_CreateInstance(made, matrix);
}
