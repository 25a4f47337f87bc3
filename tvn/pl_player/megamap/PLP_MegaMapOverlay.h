// PLP_DrawMegaMap: the strategic map's 2D overlay over the world's overview
// picture: the lettered and numbered grid with its labels and the command
// point names, each placed by projecting a world point to the screen, so
// the overlay follows whatever overview camera the world shows. Drawn
// through the GUI drawer's queue once per frame after the world, only
// while the state is shown.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <functional>
#include <string>
#include <vector>

class PL3D_World;
class PLP_MegaMapState;
class QG_GuiDrawer;

struct PLP_MegaMapOverlayLinks
{
	QG_GuiDrawer* myDrawer = nullptr;
	const PL3D_World* myWorld = nullptr;
	// The UI handler's current font.
	s32 myFont = 0;
	// The render target's size in pixels (the shadows' one-pixel shift).
	f32 myScreenSize[2] = {1280.0f, 720.0f};
	// A command point to name: its UI name, its position and colour.
	struct PointName
	{
		std::u16string myName;
		f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
		u32 myColor = 0xFFFFFFFFu;
	};
	// The command points to name this frame (empty link: none).
	std::function<void(std::vector<PointName>& aNamesOut)> myPointNames;
};

// The overlay's colours and line width.
struct PLP_MegaMapOverlayStyle
{
	static constexpr u32 GRID_LINE = 0x70A0A0A0u;
	static constexpr u32 LINE_SHADOW = 0xBF202020u;
	static constexpr u32 GRID_LABEL = 0xA0A0A0A0u;
	static constexpr f32 LINE_WIDTH = 1.5f;
	// Points of the overlay that are not object positions lie at this height.
	static constexpr f32 HEIGHT = 20.0f;
};

// Draws the overlay; nothing when the state is not shown.
void PLP_DrawMegaMap(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks);
// A world line with its shadow shifted by a pixel right and down: -1 (and
// nothing drawn) when an end does not project, else 0.
s32 PLP_MegaMapDrawWorldLine(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aFrom)[3], const f32 (&aTo)[3], u32 aColor);
// A text centred on a projected world point, in aColor.
void PLP_MegaMapDrawWorldLabel(const PLP_MegaMapOverlayLinks& aLinks, const std::u16string& aText, const f32 (&aPoint)[3], u32 aColor);
