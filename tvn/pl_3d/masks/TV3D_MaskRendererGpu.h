// TV3D_MaskRendererGpu: the props mask of the loaded map drawn on the
// graphics card (the "GeneratePropsMaskGPU" console command): the same kind
// of mask as TV3D_MaskRenderer, with its coordinates, rectangle and water
// rule, made by drawing the props from straight above, each marking its
// pixels through the stencil buffer, and the trees as circle outlines.
//
// Tiles, from the requested width a: m = int(a / 1024 + 0.5); m = 1 draws
// one tile of o = 1024 pixels, m of 2 or more int(m / 2) tiles a side of
// o = 2048; the image is N x N with N = o x tiles, the pixel K = 1536 / N
// world units. Image column j and row i stand for the world point
// (1536 - K - j K, i K), so the image is already mirrored left to right.
//
// On our GL back end a render-target texture cannot be read back as a
// Targa, so each tile is drawn in blocks of BLOCK x BLOCK pixels into the
// corner of the back buffer (between frames: the next frame draws over it)
// and read back from there; the tile files of the original are not made.
//
// The renderer owns nothing it is given or makes: a cut-out object belongs
// to the caller (the command deletes its own list of them), so none is
// deleted twice. Main thread, under the renderer's device lock.
#pragma once

#include "QC_Types.h"

#include <vector>

class QC_Image;
class QR_MainObject;
struct TV3D_MaskTree;

class TV3D_MaskRendererGpu
{
public:
	static constexpr f32 TREE_RADIUS_FACTOR = 0.2f;
	static constexpr s32 BLOCK = 256;

	void AddProp(QR_MainObject* aModel) { myProps.push_back(aModel); }
	void AddTree(const TV3D_MaskTree* aTree) { myTrees.push_back(aTree); }
	// TV3D_MaskRenderer's cut-out model; the caller's to delete.
	QR_MainObject* CreateDummyMainObjectFromLWO(const char* aFile, const f32* aMatrix);

	// The N x N mask (8 bits a pixel; 24 without the 8-bit mode, the props
	// keeping their drawn colours), or null when m is below 1, N is above
	// TV3D_MaskRenderer::MAX_SIDE (logged, nothing drawn), there is no
	// renderer with a back buffer of BLOCK x BLOCK or the image cannot be
	// made. The rectangle (x, y, w, h) is in map space.
	[[nodiscard]] QC_Image* RenderMaskImage(bool aSkipTreesFlag, bool aSkipWaterFlag, bool an8BitFlag, s32 aWidth,
		s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH);
	// RenderMaskImage saved under aFile unchanged; true when written.
	bool GenerateMask(const char* aFile, bool aSkipTreesFlag, bool aSkipWaterFlag, bool an8BitFlag, s32 aWidth,
		s32 aHeight, s32 anX, s32 aY, s32 aW, s32 aH);

	// Tiles a side and tile size in pixels for a requested width (0 tiles
	// when m is below 1).
	static void GetTiling(s32 aWidth, s32& aTilesOut, s32& aTileSizeOut);

	const std::vector<QR_MainObject*>& GetProps() const { return myProps; }

private:
	// One block: camera over the world rectangle whose first pixel centre
	// is (aLeftX, aTopZ), props marking the stencil, trees' circles, the
	// marked pixels filled white (8-bit mode), read back into aBlockOut
	// (0xAARRGGBB, row 0 the top).
	bool PrivDrawBlock(f32 aFirstX, f32 aFirstZ, f32 aPixel, bool aSkipTreesFlag, bool an8BitFlag,
		std::vector<u32>& aBlockOut);
	// Each tree's circle of radius max(box x, box z extent) x size factor x
	// TREE_RADIUS_FACTOR x 0.5 as white lines in world space, with the
	// view's own matrices.
	void PrivDrawTreeCircles();
	void PrivFillStenciledPixels();

	std::vector<QR_MainObject*> myProps;
	std::vector<const TV3D_MaskTree*> myTrees;
};
