#include "PLP_MegaMapOverlay.h"

#include "PL3D_World.h"
#include "PLP_MegaMapState.h"
#include "QG_GuiDrawer.h"

namespace
{
	bool locProject(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aPoint)[3], f32 (&aScreenOut)[2])
	{
		f32 depth = 0.0f;
		return aLinks.myWorld && aLinks.myWorld->ProjectToScreen(aPoint, aScreenOut, depth) != PL3D_World::SCREEN_NEAR;
	}

	std::u16string locText(const char* aText)
	{
		std::u16string text;
		for (; aText && *aText; ++aText)
			text.push_back(char16_t(u8(*aText)));
		return text;
	}

	void locDrawGrid(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks)
	{
		if (!aState.IsFilterOn(PLP_MegaMapState::FILTER_SHOW_GRID))
			return;
		// During the producer's corner map only the shadows show.
		const u32 lineColor = aState.IsMini() ? 0u : PLP_MegaMapOverlayStyle::GRID_LINE;
		const s32 n = aState.GetGridSize();
		const f32 side = PLP_MegaMapState::GRID_SIDE;
		const f32 cell = side / f32(n);
		const f32 y = PLP_MegaMapOverlayStyle::HEIGHT;
		const f32 labelEdge = side - 30.0f;
		char label[8];
		// Columns numbered n down to 1 from x = 0.
		for (s32 i = 0; i <= n; ++i)
		{
			const f32 x = f32(i) * cell;
			(void)PLP_MegaMapDrawWorldLine(aLinks, {x, y, 0.0f}, {x, y, side}, lineColor);
			if (i < n)
			{
				std::snprintf(label, sizeof(label), "%u", unsigned(n - i));
				PLP_MegaMapDrawWorldLabel(aLinks, locText(label), {x + cell * 0.5f, y, labelEdge}, PLP_MegaMapOverlayStyle::GRID_LABEL);
			}
		}
		// Rows lettered from z = 0 with the n-th letter down to "A".
		for (s32 i = 0; i <= n; ++i)
		{
			const f32 z = f32(i) * cell;
			(void)PLP_MegaMapDrawWorldLine(aLinks, {0.0f, y, z}, {side, y, z}, lineColor);
			if (i < n)
			{
				std::snprintf(label, sizeof(label), "%c", char('A' + n - i - 1));
				PLP_MegaMapDrawWorldLabel(aLinks, locText(label), {labelEdge, y, z + cell * 0.5f}, PLP_MegaMapOverlayStyle::GRID_LABEL);
			}
		}
	}
}

s32 PLP_MegaMapDrawWorldLine(const PLP_MegaMapOverlayLinks& aLinks, const f32 (&aFrom)[3], const f32 (&aTo)[3], u32 aColor)
{
	f32 a[2] = {0.0f, 0.0f};
	f32 b[2] = {0.0f, 0.0f};
	if (!aLinks.myDrawer || !locProject(aLinks, aFrom, a) || !locProject(aLinks, aTo, b))
		return -1;
	const f32 dx = 1.0f / (aLinks.myScreenSize[0] > 0.0f ? aLinks.myScreenSize[0] : 1.0f);
	const f32 dy = 1.0f / (aLinks.myScreenSize[1] > 0.0f ? aLinks.myScreenSize[1] : 1.0f);
	const f32 shadow[4] = {a[0] + dx, a[1] + dy, b[0] + dx, b[1] + dy};
	aLinks.myDrawer->DrawLine(shadow, PLP_MegaMapOverlayStyle::LINE_SHADOW, PLP_MegaMapOverlayStyle::LINE_WIDTH);
	const f32 line[4] = {a[0], a[1], b[0], b[1]};
	aLinks.myDrawer->DrawLine(line, aColor, PLP_MegaMapOverlayStyle::LINE_WIDTH);
	return 0;
}

void PLP_MegaMapDrawWorldLabel(const PLP_MegaMapOverlayLinks& aLinks, const std::u16string& aText, const f32 (&aPoint)[3], u32 aColor)
{
	f32 screen[2] = {0.0f, 0.0f};
	if (!aLinks.myDrawer || aText.empty() || !locProject(aLinks, aPoint, screen))
		return;
	const f32 width = aLinks.myDrawer->GetTextWidth(aLinks.myFont, aText.c_str(), s32(aText.size()));
	const f32 height = aLinks.myDrawer->GetFontLineHeight(aLinks.myFont);
	const f32 rect[4] = {screen[0] - width * 0.5f, screen[1] - height * 0.5f, screen[0] + width * 0.5f, screen[1] + height * 0.5f};
	aLinks.myDrawer->PrintText(aLinks.myFont, rect, aText.c_str(), rect, aColor, 1.0f, false, false);
}

void PLP_DrawMegaMap(PLP_MegaMapState& aState, const PLP_MegaMapOverlayLinks& aLinks)
{
	if (!aState.IsShown() || !aLinks.myDrawer || !aLinks.myWorld)
		return;
	aState.BeginTypingFrame();
	locDrawGrid(aState, aLinks);
	// Command point names (the link gives the points the filters and the
	// cursor name this frame, in their owners' colours).
	if (aLinks.myPointNames)
	{
		std::vector<PLP_MegaMapOverlayLinks::PointName> names;
		aLinks.myPointNames(names);
		for (const PLP_MegaMapOverlayLinks::PointName& name : names)
			PLP_MegaMapDrawWorldLabel(aLinks, name.myName, name.myPosition, name.myColor);
	}
	aState.EndTypingFrame();
}
