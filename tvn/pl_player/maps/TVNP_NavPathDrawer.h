// TVNP_NavPathDrawer: the developer's overlay of one path set of the
// navigation mesh (the main graph of free edges and the secondary graph of
// blocking ones): every edge whose first end lies within 450 units of the
// focus (on the ground plane) as a line five units above the ground, its
// ends pulled 2 % of its length towards each other. Main graph: one link
// green (width 0.3), none blue (0.3), both white when marked (cut), else
// grey (0.5); secondary graph: red when marked, else dark red (0.15). All
// lines at alpha 128.
// The graphs are the navigation mesh's (not owned). Main thread only.
#pragma once

#include "QC_Types.h"

class PLP_MapDrawContext;
class TVNO_Edge_Container;

class TVNP_NavPathDrawer
{
public:
	static constexpr f32 ourReach = 450.0f;
	static constexpr f32 ourLift = 5.0f;
	static constexpr f32 ourPull = 0.02f;

	TVNP_NavPathDrawer(s32 aPathSet, const TVNO_Edge_Container* aMainGraph, const TVNO_Edge_Container* aSecondaryGraph);
	// aCell: the focus cell of the 3-unit height grid.
	void Draw(PLP_MapDrawContext& aContext, const s32 aCell[2]) const;

	s32 GetPathSet() const { return myPathSet; }
	const TVNO_Edge_Container* GetMainGraph() const { return myMainGraph; }
	const TVNO_Edge_Container* GetSecondaryGraph() const { return mySecondaryGraph; }

private:
	s32 myPathSet;
	const TVNO_Edge_Container* myMainGraph;
	const TVNO_Edge_Container* mySecondaryGraph;
};
