/*
 * Keeps an edge's end points, its links to cells and its place in the container in step while the
 * mesh is cut. Both splits run the same way: find the crossing, tidy the linked cells, let
 * PrivCutAt move the crossing to point 1 and perhaps make a piece, then tell each cell. The cells
 * read the cut position from myPoint1, so the edge must be changed before they are called. An edge
 * that loses its last cell goes to the container's orphan list.
 */
#include "TVNO_Edge.h"

#include "QC_Geometry.h"
#include "QC_Vector3.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_GeometryPool.h"
#include "TVNO_PlanarGeometry.h"
#include "TVNO_QuadTree.h"

namespace
{
	// How near an existing end a split point must lie to reuse that end.
	const float locLineSplitTolerance = 0.001f;
	const float locSegmentSplitTolerance = 0.01f;
}

// Being noexcept, a null result makes the new-expression skip the constructor and yield null,
// which is what the check in PrivSplitOffAt relies on.
void* TVNO_Edge::operator new(std::size_t aSize) noexcept
{
	return TVNO_GeometryPool::GetEdgePool().Take(aSize);
}

void TVNO_Edge::operator delete(void* aBlock)
{
	TVNO_GeometryPool::GetEdgePool().Give(aBlock);
}

TVNO_Edge::TVNO_Edge(const QC_Vector2f& aPoint0, const QC_Vector2f& aPoint1, TVNO_Edge_Container* aContainer)
	: TVNO_Edge(aPoint0, aPoint1, aPoint1 - aPoint0, aContainer)
{
}

TVNO_Edge::TVNO_Edge(const QC_Vector2f& aPoint0, const QC_Vector2f& aPoint1, const QC_Vector2f& aDirection, TVNO_Edge_Container* aContainer)
	: myContainer(aContainer)
	, myPoint0(aPoint0)
	, myPoint1(aPoint1)
	, myDirection(aDirection)
{
	if (myContainer)
		myContainer->AddEdge(this);
}

void TVNO_Edge::ReleaseToPool(TVNO_Edge* anEdge)
{
	if (!anEdge)
		return;
	anEdge->Release();
	delete anEdge;
}

// The links to cells are not touched here, so a cell that still lists the edge must drop it first
// or it keeps a dangling pointer. Clearing the node at the end means a second call does not go to
// the tree again.
void TVNO_Edge::Release()
{
	if (myContainer)
		myContainer->RemoveFromLists(this);
	// A container that goes deletes its tree after its edges (see
	// TVNO_EdgeTriangle's destructor).
	if (myQuadTreeNode && !(myContainer && myContainer->myIsDestroying))
		(void)myQuadTreeNode->RemoveItem(this);
	myQuadTreeNode = nullptr;
}

void TVNO_Edge::Link(TVNO_EdgeTriangle* aCell)
{
	if (!myPolygonA)
		myPolygonA = aCell;
	else if (!myPolygonB)
		myPolygonB = aCell;
}

bool TVNO_Edge::Unlink(TVNO_EdgeTriangle* aCell)
{
	if (myPolygonA == aCell)
		myPolygonA = nullptr;
	else if (myPolygonB == aCell)
		myPolygonB = nullptr;
	else
		return false;
	if (!myPolygonA && !myPolygonB && myContainer)
		(void)myContainer->myOrphanEdges.Add(this);
	return true;
}

void TVNO_Edge::UnlinkAll()
{
	myPolygonA = nullptr;
	myPolygonB = nullptr;
	if (myContainer)
		(void)myContainer->myOrphanEdges.Add(this);
}

bool TVNO_Edge::IsConsistent() const
{
	if (myPolygonA && !TVNO_EdgeTriangle::IsInList(myPolygonA->myEdges, this))
		return false;
	if (myPolygonB && !TVNO_EdgeTriangle::IsInList(myPolygonB->myEdges, this))
		return false;
	return true;
}

QC_Vector2f TVNO_Edge::FarEnd(const TVNO_Edge* aNeighbour) const
{
	// Without a shared end the result is point 0. For the edge (0,0)-(1,0) and the neighbour
	// (1,0)-(1,1), point 1 equals the neighbour's point 0, so (0,0) is returned.
	if (myPoint0 == aNeighbour->myPoint0)
		return myPoint1;
	if (myPoint1 == aNeighbour->myPoint0 || myPoint0 != aNeighbour->myPoint1)
		return myPoint0;
	return myPoint1;
}

QC_Vector2f TVNO_Edge::SharedEnd(const TVNO_Edge* anOther) const
{
	return anOther->HasEnd(myPoint0) ? myPoint0 : myPoint1;
}

bool TVNO_Edge::Touches(const TVNO_Edge* anOther) const
{
	return anOther && (anOther->HasEnd(myPoint0) || anOther->HasEnd(myPoint1));
}

bool TVNO_Edge::IsSameSegment(const TVNO_Edge* anOther) const
{
	return Matches(anOther->myPoint0, anOther->myPoint1);
}

bool TVNO_Edge::Matches(const QC_Vector2f& aA, const QC_Vector2f& aB) const
{
	return (myPoint0 == aB && myPoint1 == aA) || (myPoint0 == aA && myPoint1 == aB);
}

float TVNO_Edge::EndPointDistance(const QC_Vector2f& aA, const QC_Vector2f& aB) const
{
	const float straight = (aA - myPoint0).Length() + (aB - myPoint1).Length();
	const float crossed = (aA - myPoint1).Length() + (aB - myPoint0).Length();
	return MinOfTwo(straight, crossed);
}

bool TVNO_Edge::CrossesSegment(const QC_Vector2f& aA, const QC_Vector2f& aB) const
{
	return SegmentsCross(aA, aB, myPoint0, myPoint1);
}

bool TVNO_Edge::IntersectSegment(const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutPoint) const
{
	QC_Vector3f point;
	if (!QC_IntersectSegments2D(QC_Vector3f(aA.x, aA.y, 0.0f), QC_Vector3f(aB.x, aB.y, 0.0f), point, QC_Vector3f(myPoint0.x, myPoint0.y, 0.0f),
			QC_Vector3f(myPoint1.x, myPoint1.y, 0.0f)))
		return false;
	aOutPoint.Set(point.x, point.y);
	return true;
}

TVNO_Edge* TVNO_Edge::PrivSplitOffAt(const QC_Vector2f& aFrom)
{
	// The direction is handed over rather than recomputed from the shorter ends, where rounding
	// could change its bits and break the exact comparison in SplitByLine. Point 1 moves only once
	// the piece exists, so a refusal leaves this edge as it was.
	TVNO_Edge* piece = new TVNO_Edge(aFrom, myPoint1, myDirection, myContainer);
	if (!piece)
		return nullptr;
	if (myIsBeingCut)
	{
		piece->myIsBeingCut = 1;
		piece->myWasCut = 1;
	}
	myPoint1 = aFrom;
	return piece;
}

TVNO_Edge* TVNO_Edge::PrivCutAt(const QC_Vector2f& aPoint, float aTolerance)
{
	// Whether the cut falls on a corner or a piece is made, the cut position ends up at myPoint1.
	// With a tolerance of 0.001, cutting (0,0)-(10,0) at (4,0) leaves (0,0)-(4,0) and the piece
	// (4,0)-(10,0). Cutting it at (0.0005,0) only swaps the ends to (10,0)-(0,0), and myDirection
	// keeps its old sign.
	if ((myPoint0 - aPoint).Length() < aTolerance)
	{
		// The split point is the corner at point 0: it becomes point 1.
		const QC_Vector2f end = myPoint0;
		myPoint0 = myPoint1;
		myPoint1 = end;
		return nullptr;
	}
	if ((myPoint1 - aPoint).Length() < aTolerance)
		return nullptr;
	return PrivSplitOffAt(aPoint);
}

namespace
{
	// Chain order and no spikes in both cells before the edge changes.
	void TidyCells(TVNO_Edge* anEdge)
	{
		if (anEdge->myPolygonA)
		{
			anEdge->myPolygonA->ChainEdges();
			anEdge->myPolygonA->RemoveDuplicateEdges();
		}
		if (anEdge->myPolygonB)
		{
			anEdge->myPolygonB->ChainEdges();
			anEdge->myPolygonB->RemoveDuplicateEdges();
		}
	}
}

bool TVNO_Edge::SplitByLine(const QC_Vector2f& aLine0, const QC_Vector2f& aLine1, const QC_Vector2f& aLineDirection)
{
	if (aLineDirection == myDirection)
		return false;
	QC_Vector2f point;
	// Tested before the tidying, so a line that misses the edge leaves its cells untouched.
	if (!ClipSegmentByLine(myPoint0, myPoint1, aLine0, aLine1, point))
		return false;
	TidyCells(this);
	TVNO_Edge* piece = PrivCutAt(point, locLineSplitTolerance);
	// A cell's split may delete it and link its successors here: both cells
	// are taken before the first one is told.
	TVNO_EdgeTriangle* cellA = myPolygonA;
	TVNO_EdgeTriangle* cellB = myPolygonB;
	if (cellA)
		(void)cellA->SplitEdge(this, piece, aLineDirection);
	if (cellB)
		(void)cellB->SplitEdge(this, piece, aLineDirection);
	// The links are read afresh because a cell that split has deleted itself; cellA and cellB may
	// no longer point to live cells, while the links name the successors.
	if (myPolygonA)
		myPolygonA->RemoveDuplicateEdges();
	if (myPolygonB)
		myPolygonB->RemoveDuplicateEdges();
	return true;
}

TVNO_Edge* TVNO_Edge::SplitBySegment(u8 aToleranceMode, const QC_Vector2f& aSegment0, const QC_Vector2f& aSegment1)
{
	QC_Vector2f point;
	// A crossing exactly on an end stops here and changes nothing. One merely within the tolerance
	// goes on: the result is still null, but the cells are tidied and told, and the edge's ends
	// may have been swapped.
	if (!IntersectSegments(myPoint0, myPoint1, aSegment0, aSegment1, aToleranceMode, point) || point == myPoint0 || point == myPoint1)
		return nullptr;
	TidyCells(this);
	TVNO_Edge* piece = PrivCutAt(point, locSegmentSplitTolerance);
	TVNO_EdgeTriangle* cellA = myPolygonA;
	TVNO_EdgeTriangle* cellB = myPolygonB;
	if (cellA)
		(void)cellA->InsertEdge(this, piece);
	if (cellB)
		(void)cellB->InsertEdge(this, piece);
	return piece;
}
