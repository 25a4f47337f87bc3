// PL_GameRenderer: the application's debug renderer, through which the
// simulation, the rules and the computer AI draw their developer views. The
// world texts and the screen bitmaps go to the renderer owner (PL3D_Render:
// texts over the world, bitmaps drawn once by the next frame) as do the
// world primitives (ground circles, lines, spheres and boxes: the debug
// primitives of the frame); without a renderer owner nothing is drawn. The
// printed texts are the lines of the script debug screen, of which the last
// MAX_SCRIPT_LINES are kept.
//
// It owns the developer's map overlays (PLP_MapDrawerContainer) and is the
// developer overlays' map drawers: the overlay the developer chose is drawn
// every frame with the world renderer.
//
// Main thread only.
#pragma once

#include "PLP_MapDrawerContainer.h"
#include "PL_AIPlayerRenderer.h"
#include "TVNO_NullDebugRenderer.h"

#include <deque>
#include <string>

class PL_GameRenderer : public TVNO_NullDebugRenderer, public PL_AIPlayerRenderer::MapDrawers
{
public:
	static constexpr size_t MAX_SCRIPT_LINES = 100;

	// Ground circles with an automatic segment count and aLineWidth as the
	// band's half-width; a non-zero flags value draws spheres and boxes
	// double-sided.
	void DrawGroundCircle(const QC_Vector3f& aCentre, float aRadius, float aLineWidth, u32 aColour) override;
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aStartColour, u32 anEndColour,
		bool anOnTopFlag) override;
	void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, float aWidth, u32 aColour) override;
	void DrawSphere(float aX, float aY, float aZ, float aRadius, u32 aColour, u32 aFlags) override;
	void DrawBox(const QC_Matrix44& aWorld, const QC_Vector3f& aHalfExtents, u32 aColour, u32 aFlags) override;
	// A line of the script debug screen; the oldest goes beyond the limit.
	void DebugMessage(const char* aText) override;
	void DrawText(const QC_Vector3f& aPosition, const char* aText) override;
	// aLeft .. aBottom in pixels of the render target.
	void DrawScreenBitmap(const QC_Image* aBitmap, float aLeft, float aTop, float aRight, float aBottom) override;

	const std::deque<std::string>& GetScriptLines() const { return myScriptLines; }

	PLP_MapDrawerContainer& GetMapDrawers() { return myMapDrawers; }
	// The overlay chosen (validated by the container, "dev" only).
	void Select(s32 aChoice) override { myMapDrawers.SelectMode(aChoice); }
	// The chosen overlay through the world renderer (none: nothing).
	void DrawSelected() override;

private:
	std::deque<std::string> myScriptLines;
	PLP_MapDrawerContainer myMapDrawers;
};
