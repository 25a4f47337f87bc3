// The four map overlays of the client game objects' developer views until
// they exist: the AI map image, the navigation path graphs of one path set,
// the wind vectors and the fluid wind vectors. Each keeps what the drawer
// container hands it and counts the draws it is asked for; none draws.
#pragma once

#include "QC_Types.h"

#include <vector>

class PLP_MapDrawContext;
class TVNO_Edge_Container;

// The pixels of "map.tga" (0xAARRGGBB), one per height-grid cell.
class PLP_AIMapDrawer_StandIn
{
public:
	PLP_AIMapDrawer_StandIn(const u32* somePixels, s32 aWidth, s32 aHeight)
		: myPixels(somePixels, somePixels + size_t(aWidth) * size_t(aHeight))
		, myWidth(aWidth)
		, myHeight(aHeight)
	{
	}
	void Draw(PLP_MapDrawContext& /*aContext*/, const s32 /*aCell*/[2]) { ++myDraws; }

	std::vector<u32> myPixels;
	s32 myWidth;
	s32 myHeight;
	u32 myDraws = 0;
};

// The main (free) and secondary (blocking) graphs of one path set; not owned.
class TVNP_NavPathDrawer_StandIn
{
public:
	TVNP_NavPathDrawer_StandIn(s32 aPathSet, const TVNO_Edge_Container* aMainGraph, const TVNO_Edge_Container* aSecondaryGraph)
		: myPathSet(aPathSet)
		, myMainGraph(aMainGraph)
		, mySecondaryGraph(aSecondaryGraph)
	{
	}
	void Draw(PLP_MapDrawContext& /*aContext*/, const s32 /*aCell*/[2]) { ++myDraws; }

	s32 myPathSet;
	const TVNO_Edge_Container* myMainGraph;
	const TVNO_Edge_Container* mySecondaryGraph;
	u32 myDraws = 0;
};

class TVNP_WindVectorDrawer_StandIn
{
public:
	void Draw(PLP_MapDrawContext& /*aContext*/, const s32 /*aCell*/[2]) { ++myDraws; }
	u32 myDraws = 0;
};

class TVNP_FluidVectorDrawer_StandIn
{
public:
	void Draw(PLP_MapDrawContext& /*aContext*/, const s32 /*aCell*/[2]) { ++myDraws; }
	u32 myDraws = 0;
};
