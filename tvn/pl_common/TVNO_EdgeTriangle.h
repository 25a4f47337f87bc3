// A cell of the navigation mesh: a convex polygon on the ground plane whose
// boundary is a closed chain of shared TVNO_Edge objects. Two neighbouring
// cells share one edge object and each edge names the cells on its sides,
// so the path search walks from cell to cell through edges. Despite the
// name a cell may hold any number of edges, up to ourMaxEdges.
//
// Cells live in a TVNO_Triangle_Container, which lists them and indexes them
// in its polygon quad tree; their edges belong to the container's edge
// container. Cells come from the cell pool: `new TVNO_EdgeTriangle(...)`
// takes the memory there and delete gives it back. A cell is deleted by its
// owner (container, cut, merge, split), never by a caller holding it from a
// query.
//
// Points are world (x, z) in a QC_Vector2f; equality is exact and the tests
// are exact unless a tolerance is named. Operations report through their
// results and log nothing, except that more edges than the vertex buffers
// hold are refused with an error line.
//
// One thread builds, cuts and queries the mesh; the merge scratch lists are
// shared by all cells, so nothing here is re-entrant.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

#include <cstddef>

class TVNO_Edge;
class TVNO_PolygonQuadTree;
class TVNO_Triangle_Container;

class TVNO_EdgeTriangle
{
public:
	typedef QC_GrowingArray<TVNO_Edge*> EdgeList;
	typedef QC_GrowingArray<TVNO_EdgeTriangle*> CellList;

	// The most edges (and so vertices) a cell may have: vertex lists are
	// gathered into buffers of this size.
	static constexpr s32 ourMaxEdges = 500;

	// mySearchFlags bits (owned by the polygon path search).
	static constexpr u8 SEARCH_START = 1;
	static constexpr u8 SEARCH_REACHED = 2;
	static constexpr u8 SEARCH_EXPANDED = 4;

	// Memory from the cell pool; null only when the pool refuses.
	static void* operator new(std::size_t aSize) noexcept;
	static void operator delete(void* aBlock);

	// From three edges, or from aCount (at least 1) edges that already exist:
	// lists them, links the cell into each (first empty link; a third cell on
	// an edge is not linked), chains them, inserts the cell into the
	// container's quad tree and lists it in the container.
	TVNO_EdgeTriangle(TVNO_Edge* const anEdges[3], TVNO_Triangle_Container* aContainer);
	TVNO_EdgeTriangle(TVNO_Edge* const* anEdges, s32 aCount, TVNO_Triangle_Container* aContainer);
	// For a copied mesh (TVNO_TriangleMesh::Copy): aSource's values with the
	// given edges (the copies of its edges, in its order) in aContainer. It
	// links to no edge, is in no list and no quad tree, and has no search
	// parent: the copier sets them.
	TVNO_EdgeTriangle(const TVNO_EdgeTriangle& aSource, TVNO_Edge* const* anEdges, TVNO_Triangle_Container* aContainer);
	TVNO_EdgeTriangle(const TVNO_EdgeTriangle&) = delete;
	TVNO_EdgeTriangle& operator=(const TVNO_EdgeTriangle&) = delete;

	// --- Virtual operations, in slot order ---------------------------------

	// Unless the container is being destroyed, takes the cell out of its
	// lists; takes it out of its quad-tree node and unlinks it from every
	// edge (an edge left with no cell goes on the orphan list).
	virtual ~TVNO_EdgeTriangle();
	// Clears the state of a two-step cut (nothing for a plain cell).
	virtual void ClearCut() {}
	virtual bool IsValid() { return true; }
	// Every edge names the cell, and every cell an edge names lists the edge.
	[[nodiscard]] virtual bool Validate();
	// Lists the cell as changed (a polygon replaces itself by a fan).
	virtual void Triangulate();
	// Removes the edge from the list (order kept) and re-chains; the edge's
	// link stays. False when the edge is not the cell's.
	virtual bool RemoveEdge(TVNO_Edge* anEdge);
	// Puts aNew at aOld's index; links and chain order are the caller's.
	virtual void ReplaceEdge(TVNO_Edge* aOld, TVNO_Edge* aNew);
	// After one of the cell's edges was cut in two (anEdge now ends at the
	// split point, aPiece is the other part, null when the split point is a
	// corner): replaces the cell by two triangles. The cell may be deleted.
	virtual bool SplitEdge(TVNO_Edge* anEdge, TVNO_Edge* aPiece, const QC_Vector2f& aDirection);
	// Adds aNew beside anExisting, links the cell into it and re-chains.
	virtual bool InsertEdge(TVNO_Edge* anExisting, TVNO_Edge* aNew);
	// Merges the cells across the edges aFirst, aFirst + 1, ... into this one
	// when the union is convex; the merged neighbours are deleted. False, with
	// nothing changed, when a neighbour does not fit or the union is concave.
	virtual bool MergeNeighbours(TVNO_EdgeTriangle** aNeighbours, s32 aCount, s32 aFirst);
	virtual bool ContainsTriangle(const QC_Vector2f& aP0, const QC_Vector2f& aP1, const QC_Vector2f& aP2);
	virtual bool ContainsEdgeEnd(const TVNO_Edge* anEdge);
	virtual bool ContainsPolygon(TVNO_EdgeTriangle* anOther);
	virtual bool ContainsPoint(const QC_Vector2f& aPoint);
	virtual bool CrossesTriangle(const QC_Vector2f& aP0, const QC_Vector2f& aP1, const QC_Vector2f& aP2);
	virtual bool EdgesCrossPolygon(TVNO_EdgeTriangle* anOther);
	virtual bool CrossesEdge(const TVNO_Edge* anEdge);
	// Quick test: the point lies within 1.25 (radius + margin) of the centre,
	// or closer than 1.
	virtual bool IsNear(const QC_Vector2f& aPoint, float aMargin);
	virtual QC_Vector2f& GetCenter(QC_Vector2f& aOutPoint);
	virtual void ComputeCenter();
	// The vertices in chain order into anOut (room for aCapacity points); the
	// count written. A cell with more edges than aCapacity is refused with an
	// error line and 0 is returned.
	virtual s32 GetVertices(QC_Vector2f* anOut, s32 aCapacity);
	// The first three vertices.
	virtual void GetTriangleVertices(QC_Vector2f anOut[3]);
	// Removes back-and-forth spikes (two consecutive edges on the same segment).
	virtual void RemoveDuplicateEdges();
	virtual bool IsClosed();
	// Deletes a zero-area cell and reconnects its neighbours; true when the
	// cell deleted itself (it must not be touched afterwards).
	virtual bool CollapseIfDegenerate();

	// --- Other operations ----------------------------------------------------

	// Chain order (edges that connect to nothing are dropped from the list),
	// then radius, centre and the quad-tree node.
	void ChainEdges();
	void ComputeRadius();
	// Unlinks the cell from every edge and releases the edges left with no
	// cell. The caller deletes the cell afterwards.
	void DetachEdges();
	TVNO_Edge* FindEdge(const QC_Vector2f& aA, const QC_Vector2f& aB) const;
	// Inserts aNew beside anExisting without linking or re-chaining.
	void InsertEdgeBeside(TVNO_Edge* anExisting, TVNO_Edge* aNew);
	bool CrossesRectangle(const QC_Vector2f& aMin, const QC_Vector2f& aMax) const;
	// Clears myIsActive and lists the cell in its container as deactivated.
	void Deactivate();
	// Convexity of the merge outline (the shared scratch list).
	bool IsConvexOutline();
	// Zero area of an edge outline.
	static bool IsDegenerateOutline(TVNO_Edge* const* anEdges, s32 aCount);

	// The active cell of the container whose centre is nearest to the point
	// (the earlier on ties); null when none is active.
	static TVNO_EdgeTriangle* FindNearest(TVNO_Triangle_Container* aContainer, const QC_Vector2f& aPoint);

	// Edge-list helpers.
	static TVNO_Edge* FindEdgeLinkedTo(const EdgeList& aList, const TVNO_EdgeTriangle* aCell);
	static bool HaveSameEdges(const EdgeList& aList, const EdgeList& anOther);
	void CollectEdges(EdgeList& aList) const;
	static bool IsInList(const EdgeList& aList, const TVNO_Edge* anEdge);

	s32 GetEdgeCount() const { return myEdges.Count(); }
	TVNO_Edge* GetEdge(s32 anIndex) const { return myEdges.GetData()[anIndex]; }

	// The boundary in chain order.
	EdgeList myEdges;
	// Mean of the vertices.
	QC_Vector2f myCenter;
	// Half the diagonal of the vertices' bounding box.
	float myRadius = 0.0f;
	TVNO_Triangle_Container* myContainer = nullptr;
	TVNO_EdgeTriangle* mySearchParent = nullptr;
	TVNO_PolygonQuadTree* myQuadTreeNode = nullptr;
	float mySearchCost = 0.0f;
	u8 mySearchFlags = 0;
	u8 myIsBeingCut = 0;
	u8 myIsActive = 1;

protected:
	// Unlinks the cell from every edge (orphans listed), keeping the list.
	void PrivUnlinkAll();
	// Removes the back-and-forth pair at i, i + 1 as RemoveDuplicateEdges
	// does; the two edges removed.
	void PrivRemoveSpikeAt(s32 anIndex, TVNO_Edge*& aFirst, TVNO_Edge*& aSecond);
	// Removes every back-and-forth pair (while more than four edges are
	// left), telling the listener the two edges of each pair removed.
	typedef void (*SpikeListener)(TVNO_EdgeTriangle* aCell, TVNO_Edge* aFirst, TVNO_Edge* aSecond);
	void PrivRemoveSpikes(SpikeListener aListener);
	// The index of the edge in myEdges, or -1.
	s32 PrivIndexOf(const TVNO_Edge* anEdge) const;

private:
	void PrivConstruct(TVNO_Edge* const* anEdges, s32 aCount);
	bool PrivMergeOne(TVNO_EdgeTriangle* aNeighbour, TVNO_Edge* aSharedEdge);
};
