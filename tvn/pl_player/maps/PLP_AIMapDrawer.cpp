/*
 * Copies the image's pixels at construction, then on each call paints a window of them around the
 * focus cell, with one ground height per pixel from the base class.
 */
#include "PLP_AIMapDrawer.h"

PLP_AIMapDrawer::PLP_AIMapDrawer(const u32* somePixels, s32 aWidth, s32 aHeight)
	: myPixels(somePixels, somePixels + size_t(aWidth) * size_t(aHeight))
	, myWidth(aWidth)
	, myHeight(aHeight)
{
}

void PLP_AIMapDrawer::Draw(QuadRenderer& aRenderer, const s32 aCell[2])
{
	const s32 x0 = aCell[0] - ourHalfWindow;
	const s32 z0 = aCell[1] - ourHalfWindow;
	// With a width of 512, cells 16 to 495 pass along x, which keeps the pixel index below inside
	// the image without clamping.
	if (x0 < 0 || z0 < 0 || aCell[0] + ourHalfWindow >= myWidth || aCell[1] + ourHalfWindow >= myHeight)
		return;
	for (s32 z = z0; z < z0 + 2 * ourHalfWindow; ++z)
	{
		for (s32 x = x0; x < x0 + 2 * ourHalfWindow; ++x)
		{
			const f32 left = f32(x) * ourCellSize;
			const f32 top = f32(z) * ourCellSize;
			const f32 height = GetGroundHeight(left, top) + 1.0f;
			const f32 corners[4][3] = {
				{left, height, top},
				{left + ourCellSize, height, top},
				{left + ourCellSize, height, top + ourCellSize},
				{left, height, top + ourCellSize},
			};
			aRenderer.DrawColoredQuad(myPixels[size_t(z) * size_t(myWidth) + size_t(x)], corners);
		}
	}
}
