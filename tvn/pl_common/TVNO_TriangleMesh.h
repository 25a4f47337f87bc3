// The mesh-wide operations on a TVNO_Triangle_Container: loading its cells
// and edges from a mesh file (TVNO_MeshFile), cutting a hull into it piece by
// piece, and the duplicate test of cell lists. The container keeps the
// cells, their quad tree and the working lists these operations use.
//
// One thread at a time: cells, edges and their pools are not locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_Edge;
class TVNO_EdgeTriangle;
class TVNO_Hull;
class TVNO_Triangle_Container;

namespace TVNO_TriangleMesh
{
	// Replaces the container's cells and its edge container's edges by the
	// file's. A file that cannot be opened changes nothing (false, no
	// message); a damaged file is refused with one error line and changes
	// nothing (false).
	[[nodiscard]] bool Load(TVNO_Triangle_Container& aContainer, const char* aFileName);

	// A mesh's references as indexes (an edge by its place in its edge
	// container's list of every edge, a cell by its place in the container's
	// list of every cell, -1 for none), made once so that the same mesh can
	// be copied again and again without looking a pointer up.
	struct CopyPlan
	{
		// Two a edge: the cells its links name.
		QC_GrowingArray<s32> myEdgeCells;
		// The edges of every cell in chain order, after one another.
		QC_GrowingArray<s32> myCellEdges;
		// One a cell (a path search's scratch; a parent that is no longer a
		// cell of the mesh is none).
		QC_GrowingArray<s32> mySearchParents;
		// The edge container's new and orphan lists, then the container's
		// changed, step, cut and deactivated lists.
		QC_GrowingArray<s32> myLists[6];
		// The items of the edge and of the cell quad tree, node by node, each
		// node's own before its children's.
		QC_GrowingArray<s32> myEdgeTreeItems;
		QC_GrowingArray<s32> myCellTreeItems;
	};
	// The plan of aSource. False, with one error line, when aSource names an
	// edge or cell that is not its own (a damaged mesh).
	[[nodiscard]] bool PlanCopy(const TVNO_Triangle_Container& aSource, CopyPlan& aPlan);
	// Replaces the container's cells and its edge container's edges by copies
	// of aSource's (its plan aPlan, aSource unchanged since): the same edges
	// and cells in the same order with the same values, links, lists, flags
	// and quad trees (nodes, thresholds and item order), so that the copy
	// answers and changes as aSource would. The copy shares nothing with
	// aSource. False, with an empty container, when the pools refuse.
	[[nodiscard]] bool Copy(TVNO_Triangle_Container& aContainer, const TVNO_Triangle_Container& aSource, const CopyPlan& aPlan);

	// Cuts the cells that the piece (one triangle of a fan over the hull)
	// overlaps along the hull's sides: cells wholly inside are deleted, the
	// others split along the lines through the piece's hull sides.
	void CutPolygon(TVNO_Triangle_Container& aContainer, TVNO_EdgeTriangle* aPiece, const TVNO_Hull& aHull);
	// The cutting loop of CutPolygon over the collected edges.
	void CutAlongOutline(TVNO_Triangle_Container& aContainer, QC_GrowingArray<TVNO_Edge*>& anEdges, TVNO_EdgeTriangle* aPiece,
		const TVNO_Hull& aHull);

	// The working lists of Add, kept by the caller between merges (one merge
	// at a time uses one context).
	struct AddContext
	{
		struct CutSegment
		{
			QC_Vector2f myStart;
			QC_Vector2f myEnd;
		};
		QC_GrowingArray<TVNO_EdgeTriangle*> myTouching;
		QC_GrowingArray<QC_GrowingArray<TVNO_Edge*>> myBoundaries;
		QC_GrowingArray<TVNO_Edge*> myOpenEdges;
		QC_GrowingArray<TVNO_Edge*> myLoopEdges;
		QC_GrowingArray<TVNO_Edge*> myCornerEdges;
		QC_GrowingArray<TVNO_Edge*> myTouchingEdges;
		QC_GrowingArray<TVNO_Edge*> myNewEdges;
		QC_GrowingArray<CutSegment> myCutSegments;
		AddContext();
	};
	// Merges new cells (built in a temporary container over the same edge
	// container) into the mesh: a new cell inside an existing one is dropped,
	// the rest are cut along the open edges of the existing cells they touch
	// and welded to them along aOutline. With 100 or more existing cells
	// touching the new ones nothing is merged. aNewCells loses the dropped cells.
	void Add(TVNO_Triangle_Container& aContainer, QC_GrowingArray<TVNO_EdgeTriangle*>& aNewCells, const TVNO_Hull& aOutline, AddContext& aContext);

	// Another cell of the list has the same edges (by end points) as aCell.
	bool ContainsDuplicateOf(const QC_GrowingArray<TVNO_EdgeTriangle*>& aList, const TVNO_EdgeTriangle* aCell);
}
