// PLP_MapDrawerContainer: the developer's overlays of map data drawn into the
// 3D world, one at a time: the wind fields, the AI map image, a navigation
// path set, or the borders between blocked and free cells of the path grid.
// The game's debug renderer owns one for its life and draws it every frame;
// the single-player and host play modes build its drawers when a match
// starts (Init) and take the developer's choice in their update
// (SelectMode). Nothing shows unless the program runs with "dev".
//
// Modes (the choice of the player view's debug menu, "=Map View="):
//   0 nothing
//   1 the fluid wind map ("fluidwind" given), the wind vectors ("wind")
//   2 the AI map ("map.tga" of the map's folder)
//   3 the fluid wind vectors ("fluidwind"), then navigation path set 1
//   4..7 navigation path set 2..5
//   8 the borders between blocked and free cells of the path grid
// A choice whose drawer does not exist (2 to 7) falls back to 0; a choice
// above 8 stays and draws nothing. The command-line options of modes 1 and
// 3 are looked at on every draw.
//
// The path sets are the navigation mesh's levels (TVNO_NavMeshManager), each
// with its free and blocking edges; the path grid is its 512 x 512 ground
// grid, a cell of 3 x 3 world units blocked when its byte is 128 or more.
//
// Main thread only.
#pragma once

#include "PLP_MapDrawer.h"
#include "QC_Vector3.h"

#include <memory>

class PL3D_Render;
class PLP_AIMapDrawer;
class TVNP_FluidVectorDrawer;
class TVNP_NavPathDrawer;
class TVNP_WindVectorDrawer;

// What the overlays draw with: the world renderer's coloured quads (the map
// drawers) and its lines on the ground, in world units.
class PLP_MapDrawContext : public PLP_MapDrawer::QuadRenderer
{
public:
	// A line along the ground from aStart to anEnd (their heights are the
	// terrain's); aTileFlag repeats the surface along the line.
	virtual void DrawGroundLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor, bool aTileFlag) = 0;
	// A debug line between two points in the world (ARGB colour).
	virtual void DrawLine(const QC_Vector3f& aStart, const QC_Vector3f& anEnd, f32 aWidth, u32 aColor) = 0;
};

class PLP_MapDrawerContainer
{
public:
	enum : s32
	{
		MODE_NONE = 0,
		MODE_WIND = 1,
		MODE_AI_MAP = 2,
		MODE_FIRST_NAV_PATHS = 3,
		MODE_LAST_NAV_PATHS = 7,
		MODE_BLOCKED_CELLS = 8,
		NUM_NAV_PATH_DRAWERS = 5,
	};
	static constexpr s32 ourGridSide = 512;
	static constexpr f32 ourCellSize = 3.0f;
	static constexpr u8 ourBlockedValue = 128;
	static constexpr u32 ourBorderColor = 0xFFFF0000u;
	static constexpr f32 ourBorderWidth = 1.0f;

	PLP_MapDrawerContainer();
	~PLP_MapDrawerContainer();
	PLP_MapDrawerContainer(const PLP_MapDrawerContainer&) = delete;
	PLP_MapDrawerContainer& operator=(const PLP_MapDrawerContainer&) = delete;

	// Builds the AI map drawer from aMapFolder's "map.tga" (kept as it was
	// when the image does not load) and one navigation path drawer per path
	// set of the current navigation mesh (kept as they were without one).
	// False when the AI map drawer cannot be made.
	[[nodiscard]] bool Init(const char* aMapFolder);

	// The current player view's overlay choice (none: 0), validated.
	void SelectMode();
	// aChoice validated as the mode; only with "dev" (else nothing changes).
	void SelectMode(s32 aChoice);
	s32 GetMode() const { return myMode; }

	// The current mode's overlay through the world renderer.
	void Draw(PL3D_Render& aRender);
	void Draw(PLP_MapDrawContext& aContext);

	// The point the drawers draw around (world units) and its cell. Until it
	// is set, the world renderer's camera position is the focus.
	void SetFocus(const QC_Vector3f& aPosition);
	const QC_Vector3f& GetFocus() const { return myFocus; }
	void GetFocusCell(s32 aCellOut[2]) const;

	// The borders between blocked and free cells of aGrid (ourGridSide
	// squared bytes, row by row): for each cell (i, j), 1 <= i, j <= 510,
	// a line on its left edge when its left neighbour differs and on its
	// upper edge when the cell above differs.
	static void DrawBlockedCellBorders(const u8* aGrid, PLP_MapDrawContext& aContext);

	const PLP_AIMapDrawer* GetAIMapDrawer() const { return myAIMapDrawer.get(); }
	const TVNP_NavPathDrawer* GetNavPathDrawer(s32 anIndex) const;
	const TVNP_WindVectorDrawer& GetWindVectorDrawer() const { return *myWindVectorDrawer; }
	// The wind simulation's current buffers for the vector overlays (the
	// wind field's 256 x 256 two-component and the fluid field's 1024 x
	// 1024 three-component vectors; null: none, nothing is drawn).
	void SetWindFields(const f32* aWindVectors, const f32* aFluidVectors);
	const TVNP_FluidVectorDrawer& GetFluidVectorDrawer() const { return *myFluidVectorDrawer; }

private:
	s32 myMode = MODE_NONE;
	PLP_HeightMapDrawer myHeightMapDrawer;
	PLP_FluidWindMapDrawer myFluidWindMapDrawer;
	std::unique_ptr<TVNP_FluidVectorDrawer> myFluidVectorDrawer;
	std::unique_ptr<TVNP_WindVectorDrawer> myWindVectorDrawer;
	std::unique_ptr<PLP_AIMapDrawer> myAIMapDrawer;
	std::unique_ptr<TVNP_NavPathDrawer> myNavPathDrawers[NUM_NAV_PATH_DRAWERS];
	QC_Vector3f myFocus;
	s32 myFocusCell[2] = { 0, 0 };
	bool myFocusSetFlag = false;
};
