/*
 * Draws the edges of two navigation graphs near a focus cell as raised, half-transparent lines.
 * Draw turns the cell into world units and runs locDrawGraph once per graph, each time with a
 * small function that picks an edge's width and colour.
 */
#include "TVNP_NavPathDrawer.h"

#include "PLP_MapDrawer.h"
#include "PLP_MapDrawerContainer.h"
#include "TVNO_Edge.h"
#include "TVNO_Edge_Container.h"

namespace
{
	constexpr u32 locPathAlpha = 0x80000000u;

	template <typename Style>
	void locDrawGraph(PLP_MapDrawContext& aContext, const TVNO_Edge_Container* aGraph, f32 aFocusX, f32 aFocusZ, Style aStyle)
	{
		// A missing graph draws nothing, so either one may be null.
		if (!aGraph)
			return;
		// Squared distances are compared, which spares a square root per edge.
		const f32 reach2 = TVNP_NavPathDrawer::ourReach * TVNP_NavPathDrawer::ourReach;
		for (const TVNO_Edge* edge : aGraph->myAllEdges)
		{
			const f32 dx = edge->myPoint0.x - aFocusX;
			const f32 dz = edge->myPoint0.y - aFocusZ;
			if (dx * dx + dz * dz > reach2)
				continue;
			// An edge from (0, 0) to (100, 0) gives a pull of (2, 0) and is drawn from 2 to 98, so
			// edges meeting in a point stay apart.
			const QC_Vector2f pull = (edge->myPoint1 - edge->myPoint0) * TVNP_NavPathDrawer::ourPull;
			const QC_Vector2f a = edge->myPoint0 + pull;
			const QC_Vector2f b = edge->myPoint1 - pull;
			f32 width = 0.0f;
			// The style also sets the width, so it must run before the DrawLine call: the order in
			// which arguments are evaluated is not fixed.
			const u32 color = aStyle(*edge, width);
			aContext.DrawLine(QC_Vector3f(a.x, PLP_MapDrawer::GetGroundHeight(a.x, a.y) + TVNP_NavPathDrawer::ourLift, a.y),
				QC_Vector3f(b.x, PLP_MapDrawer::GetGroundHeight(b.x, b.y) + TVNP_NavPathDrawer::ourLift, b.y), width, locPathAlpha | color);
		}
	}
}

TVNP_NavPathDrawer::TVNP_NavPathDrawer(s32 aPathSet, const TVNO_Edge_Container* aMainGraph, const TVNO_Edge_Container* aSecondaryGraph)
	: myPathSet(aPathSet)
	, myMainGraph(aMainGraph)
	, mySecondaryGraph(aSecondaryGraph)
{
}

void TVNP_NavPathDrawer::Draw(PLP_MapDrawContext& aContext, const s32 aCell[2]) const
{
	const f32 x = f32(aCell[0]) * PLP_MapDrawerContainer::ourCellSize;
	const f32 z = f32(aCell[1]) * PLP_MapDrawerContainer::ourCellSize;
	locDrawGraph(aContext, myMainGraph, x, z, [](const TVNO_Edge& anEdge, f32& aWidth) -> u32 {
		switch (anEdge.LinkCount())
		{
		case 1:
			aWidth = 0.3f;
			return 0x00FF00u;
		case 0:
			aWidth = 0.3f;
			return 0x0000FFu;
		default:
			aWidth = 0.5f;
			return anEdge.myWasCut ? 0xFFFFFFu : 0xC8C8C8u;
		}
	});
	locDrawGraph(aContext, mySecondaryGraph, x, z, [](const TVNO_Edge& anEdge, f32& aWidth) -> u32 {
		aWidth = 0.15f;
		return anEdge.myWasCut ? 0xFF0000u : 0xC80000u;
	});
}
