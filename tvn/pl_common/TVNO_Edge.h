// One side of the navigation mesh's cells: the two cells that meet along it
// share this very object, and it names them (at most two) in its links. An
// edge belongs to a TVNO_Edge_Container, which lists it and indexes it by
// its end points in an edge quad tree.
//
// Edges come from the edge pool (TVNO_GeometryPool): `new TVNO_Edge(...)`
// takes one and constructs it in its container; an edge leaves through
// ReleaseToPool (Release, then the memory back to the pool), never through a
// plain delete while it is still listed. Points are world (x, z) in a
// QC_Vector2f; equality is exact.
//
// myDirection is point 1 - point 0 as computed when the edge was first
// made; every piece split off an edge, and the shortened edge itself, keep
// that value bit for bit, so collinear pieces of one edge are recognised by
// comparing directions exactly.
//
// The mesh is built and cut on one thread; nothing here is locked.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"

#include <cstddef>

class TVNO_Edge_Container;
class TVNO_EdgeQuadTree;
class TVNO_EdgeTriangle;

class TVNO_Edge
{
public:
	// Takes the edge's memory from the edge pool; null only when the pool
	// refuses (the new-expression then constructs nothing).
	static void* operator new(std::size_t aSize) noexcept;
	// Gives the memory back to the edge pool.
	static void operator delete(void* aBlock);

	// Sets the points (and the direction point 1 - point 0, or the one
	// given), clears the links, flags and node, and adds the edge to the
	// container (its all and new lists and its quad tree).
	TVNO_Edge(const QC_Vector2f& aPoint0, const QC_Vector2f& aPoint1, TVNO_Edge_Container* aContainer);
	TVNO_Edge(const QC_Vector2f& aPoint0, const QC_Vector2f& aPoint1, const QC_Vector2f& aDirection, TVNO_Edge_Container* aContainer);
	// Loading fills the fields itself: an edge with null links and clear flags
	// and nothing else set, in no container.
	TVNO_Edge() = default;
	TVNO_Edge(const TVNO_Edge&) = delete;
	TVNO_Edge& operator=(const TVNO_Edge&) = delete;

	// Release, then the memory back to the pool. Null is ignored.
	static void ReleaseToPool(TVNO_Edge* anEdge);

	// Takes the edge out of its container's lists (unless the container is
	// being destroyed) and out of its quad-tree node.
	void Release();

	// Fills the first null link with the cell; nothing when both are taken.
	void Link(TVNO_EdgeTriangle* aCell);
	// Clears the link naming the cell; an edge left with no cell goes on its
	// container's orphan list. False (no change) when no link names it.
	bool Unlink(TVNO_EdgeTriangle* aCell);
	// Clears both links and puts the edge on the orphan list.
	void UnlinkAll();
	bool IsLinkedTo(const TVNO_EdgeTriangle* aCell) const { return myPolygonA == aCell || myPolygonB == aCell; }
	s32 LinkCount() const { return (myPolygonA ? 1 : 0) + (myPolygonB ? 1 : 0); }
	// myPolygonB when myPolygonA is the cell, else myPolygonA.
	TVNO_EdgeTriangle* OtherPolygon(const TVNO_EdgeTriangle* aCell) const { return myPolygonA == aCell ? myPolygonB : myPolygonA; }
	TVNO_EdgeTriangle* AnyPolygon() const { return myPolygonA ? myPolygonA : myPolygonB; }
	// Every linked cell lists this edge.
	[[nodiscard]] bool IsConsistent() const;

	// The end of this edge not shared with the neighbour.
	QC_Vector2f FarEnd(const TVNO_Edge* aNeighbour) const;
	// myPoint0 when it is an end of the other edge, else myPoint1.
	QC_Vector2f SharedEnd(const TVNO_Edge* anOther) const;
	// Some end of one equals some end of the other; false for null.
	bool Touches(const TVNO_Edge* anOther) const;
	// The same two end points, in either order.
	bool IsSameSegment(const TVNO_Edge* anOther) const;
	// The end points are (a, b) or (b, a).
	bool Matches(const QC_Vector2f& aA, const QC_Vector2f& aB) const;
	bool HasEnd(const QC_Vector2f& aPoint) const { return myPoint0 == aPoint || myPoint1 == aPoint; }
	QC_Vector2f GetMidpoint() const { return (myPoint0 + myPoint1) * 0.5f; }
	// min(|a - p0| + |b - p1|, |a - p1| + |b - p0|), world units.
	float EndPointDistance(const QC_Vector2f& aA, const QC_Vector2f& aB) const;
	// SegmentsCross of a->b (first) against the edge p0->p1.
	bool CrossesSegment(const QC_Vector2f& aA, const QC_Vector2f& aB) const;
	// The crossing of a->b with the edge (ends included); false when parallel
	// or apart.
	bool IntersectSegment(const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutPoint) const;

	// Cuts the edge where the unbounded line through l0 and l1 crosses it and
	// tells the cells on it (hull cutting). False when the line runs along
	// the edge (same direction, bit for bit) or misses it.
	bool SplitByLine(const QC_Vector2f& aLine0, const QC_Vector2f& aLine1, const QC_Vector2f& aLineDirection);
	// Cuts the edge where the segment s0->s1 crosses it (polygon insertion)
	// and gives the cells the new piece. The new piece, or null when there is
	// none (no crossing, a crossing at an end, or one within 0.01 of an end).
	TVNO_Edge* SplitBySegment(u8 aToleranceMode, const QC_Vector2f& aSegment0, const QC_Vector2f& aSegment1);

	TVNO_Edge_Container* myContainer = nullptr;
	QC_Vector2f myPoint0;
	QC_Vector2f myPoint1;
	QC_Vector2f myDirection;
	TVNO_EdgeTriangle* myPolygonA = nullptr;
	TVNO_EdgeTriangle* myPolygonB = nullptr;
	// Takes part in the current hull cut; cleared when the cut step ends.
	u8 myIsBeingCut = 0;
	// Made or touched by a hull cut; never cleared (debug drawing).
	u8 myWasCut = 0;
	TVNO_EdgeQuadTree* myQuadTreeNode = nullptr;

private:
	// A new piece from aFrom to the old point 1 with this edge's direction and
	// cut flags; this edge then ends at aFrom. Null when the pool refuses.
	TVNO_Edge* PrivSplitOffAt(const QC_Vector2f& aFrom);
	// The first part of both splits: X near point 0 (within aTolerance) swaps
	// the ends and gives no piece, near point 1 gives no piece, else a piece.
	TVNO_Edge* PrivCutAt(const QC_Vector2f& aPoint, float aTolerance);
};
