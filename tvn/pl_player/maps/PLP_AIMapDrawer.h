// PLP_AIMapDrawer: the developer's overlay of the AI map image ("map.tga" of
// the map's folder, one pixel per height-grid cell, 0xAARRGGBB, row = z):
// the 32 x 32 cells around the focus cell as flat squares one unit above the
// ground, each in its pixel's colour. A window whose low corner is off the
// grid, or whose high edge is not inside it, draws nothing.
// Owned by the map drawer container; main thread only.
#pragma once

#include "PLP_MapDrawer.h"

#include <vector>

class PLP_AIMapDrawer : public PLP_MapDrawer
{
public:
	static constexpr s32 ourHalfWindow = 16;
	static constexpr f32 ourCellSize = 3.0f;

	PLP_AIMapDrawer(const u32* somePixels, s32 aWidth, s32 aHeight);
	void Draw(QuadRenderer& aRenderer, const s32 aCell[2]) override;

	s32 GetWidth() const { return myWidth; }
	s32 GetHeight() const { return myHeight; }

private:
	std::vector<u32> myPixels;
	s32 myWidth;
	s32 myHeight;
};
