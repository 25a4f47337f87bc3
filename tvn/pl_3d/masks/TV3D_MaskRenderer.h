// TV3D_MaskRenderer: the props mask of the loaded map worked out on the
// processor (the "GeneratePropsMask" console command). A pixel is 255 where a
// tree, a prop or a road object covers the ground seen from above, or where
// the ground lies at or below the water level, and 0 elsewhere; only a
// rectangle of the map, given in the 513 x 513 map space, is computed.
//
// The world is 1536 x 1536 units (x and z from 0). Trees and props are kept
// in 32 x 32 buckets of 48 units; each pixel tests the trees within 25 units
// and the props of its bucket's 3 x 3 neighbourhood, plus the props whose
// bounding radius exceeds 200 (they reach further than a bucket). The image
// is a pixels wide and b high; computed column i, row j stand for the world
// point (i x 1536 / a, j x 1536 / b); the file is written mirrored left to
// right.
//
// The renderer owns nothing it is given or makes: a cut-out object belongs
// to the caller (the props mask command deletes its own list of them), so no
// cut-out is deleted twice. Main thread.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QC_Image;
class QR_MainObject;

// What the mask reads of a tree: its position, its template's box extents
// and its size factor.
struct TV3D_MaskTree
{
	f32 myPosition[3] = {};
	f32 myBoxExtentX = 0.0f;
	f32 myBoxExtentZ = 0.0f;
	f32 mySizeFactor = 1.0f;
};

struct TV3D_MaskRendererCell
{
	f32 mySquare[4] = {}; // minimum x, minimum z, maximum x, maximum z
	QC_GrowingArray<QR_MainObject*> myProps;
	QC_GrowingArray<const TV3D_MaskTree*> myTrees;
	QC_GrowingArray<TV3D_MaskRendererCell*> myNeighbours; // the 3 x 3 block, itself included
};

class TV3D_MaskRenderer
{
public:
	static constexpr s32 GRID = 32;
	static constexpr f32 CELL_SIZE = 48.0f;
	static constexpr f32 WORLD_SIZE = 1536.0f;
	static constexpr f32 MAP_SPACE = 513.0f;
	static constexpr f32 BIG_PROP_RADIUS = 200.0f;
	// The largest mask side either renderer makes (a square of it is 256 MB
	// at 8 bits a pixel); a larger request is refused with a line.
	static constexpr s32 MAX_SIDE = 16384;

	TV3D_MaskRenderer();
	~TV3D_MaskRenderer();
	TV3D_MaskRenderer(const TV3D_MaskRenderer&) = delete;
	TV3D_MaskRenderer& operator=(const TV3D_MaskRenderer&) = delete;

	// Into the bucket of the tree's position (kept by the caller).
	void AddTree(const TV3D_MaskTree* aTree);
	// Into the bucket of the translation of the model's matrix.
	void AddProp(QR_MainObject* aModel);
	// The mask as a new 8-bit image (computed columns, not mirrored), or
	// null when it cannot be created (a side not positive, or above
	// MAX_SIDE: logged). The rectangle (x, y, w, h) is in map space.
	[[nodiscard]] QC_Image* RenderMaskImage(bool aSkipPropsFlag, bool aSkipTreesFlag, bool aSkipWaterFlag, s32 aWidth,
		s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH);
	// Writes the mirrored mask to aFile (".tga" appended unless it ends in
	// ".tga" in any case) through the image factory; true when written.
	bool GenerateMask(bool aSkipPropsFlag, bool aSkipTreesFlag, bool aSkipWaterFlag, s32 aWidth, s32 aHeight, s32 anX,
		s32 aY, s32 aW, s32 aH, const char* aFile);
	// A model cut out of a LightWave object standing in for a prop, placed
	// by aMatrix (16 floats, row vectors; its rotation rows and translation):
	// a new object of the caller's, on the template "CUTOUT_<file>" (built
	// once: positions only, the polygons cut into triangles, surface
	// "INTERNAL_SOLID", shader "NORMAL_MESH"); null with an error line when
	// the file cannot be read, null when a polygon cannot be cut.
	QR_MainObject* CreateDummyMainObjectFromLWO(const char* aFile, const f32* aMatrix);

	// The bucket of a world point.
	static s32 BucketOf(f32 anX, f32 aZ);
	const TV3D_MaskRendererCell& GetCell(s32 anIndex) const { return myCells[anIndex]; }

	f32 myTreeRadiusFactor = 1.0f;
	u8 myBackground = 0;

private:
	TV3D_MaskRendererCell myCells[GRID * GRID];
};
