// The edges of one navigation mesh of one layer: every live edge in creation
// (or file) order, the edges made since the cutting code last emptied the
// list, the edges left with no cell, and an edge quad tree over (0, 0) to
// (4000, 4000) for look-ups by end points.
//
// The container owns its edges: its destructor releases every edge still
// listed and gives it back to the edge pool. Cells (TVNO_EdgeTriangle) only
// link to edges. One thread at a time; nothing here is locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_Edge;
class TVNO_EdgeQuadTree;

class TVNO_Edge_Container
{
public:
	typedef QC_GrowingArray<TVNO_Edge*> EdgeList;

	TVNO_Edge_Container();
	// Releases every edge of myAllEdges, the last first, back to the pool.
	~TVNO_Edge_Container();
	TVNO_Edge_Container(const TVNO_Edge_Container&) = delete;
	TVNO_Edge_Container& operator=(const TVNO_Edge_Container&) = delete;

	// Lists the edge in myAllEdges and myNewEdges and indexes it in the tree.
	void AddEdge(TVNO_Edge* anEdge);
	// Unless the container is being destroyed, removes the edge from the
	// three lists (order kept; every occurrence from the orphan list).
	void RemoveFromLists(TVNO_Edge* anEdge);
	// Releases every edge of myAllEdges that names no cell, the last first,
	// whether or not it is on the orphan list.
	void ReleaseOrphans();
	// An edge with these end points that names fewer than two cells, or a new
	// one from point 0 to point 1 in this container; null when the pool
	// cannot supply one.
	TVNO_Edge* FindOrCreate(const QC_Vector2f& aPoint0, const QC_Vector2f& aPoint1);

	// Edges made since the list was last emptied.
	EdgeList myNewEdges;
	// Edges left with no cell (appended without a duplicate check).
	EdgeList myOrphanEdges;
	// Every live edge.
	EdgeList myAllEdges;
	TVNO_EdgeQuadTree* myQuadTree = nullptr;
	u8 myIsDestroying = 0;
};
