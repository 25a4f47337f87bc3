/*
 * Implements a navigation cell as a cyclic chain of edges, where an edge can be shared by two
 * cells and records which ones. Construction stores the edges, links them back to the cell, chains
 * them so that neighbours in the list touch, and enters the cell into its container. Vertices,
 * centre, radius, containment and merging read that chain order, so code that changes the list
 * runs ChainEdges or leaves it to its caller. Merging works on scratch lists shared by all cells
 * and touches the mesh only after its tests pass. Some operations delete the cell they are called
 * on, so a caller must not assume that it survives.
 */
#include "TVNO_EdgeTriangle.h"

#include "QC_Debug.h"
#include "TVNO_Edge.h"
#include "TVNO_Edge_Container.h"
#include "TVNO_GeometryPool.h"
#include "TVNO_PlanarGeometry.h"
#include "TVNO_QuadTree.h"
#include "TVNO_Triangle_Container.h"

namespace
{
	typedef TVNO_EdgeTriangle::EdgeList EdgeList;

	// Scratch lists shared by all cells (one thread builds and cuts the mesh;
	// none of the operations using them calls another that does), one for
	// each use: created on first use and never destroyed.
	enum ScratchUse
	{
		SCRATCH_CHAIN,
		SCRATCH_MERGE_OUTLINE,
		SCRATCH_MERGE_REMOVED,
		SCRATCH_OUTLINE,
		SCRATCH_OUTLINE_POINTS,
		SCRATCH_MARKS,
		SCRATCH_RECORDS,
	};
	// Use does not appear in the body: it makes each use its own instantiation with its own static
	// list. MergeOutline and MergeRemoved have the same element type and are filled together, so
	// they depend on this separation.
	template <typename T, ScratchUse Use>
	QC_GrowingArray<T>& Scratch()
	{
		static QC_GrowingArray<T>* ourList = new QC_GrowingArray<T>();
		return *ourList;
	}
	EdgeList& ChainScratch() { return Scratch<TVNO_Edge*, SCRATCH_CHAIN>(); }
	EdgeList& MergeOutline() { return Scratch<TVNO_Edge*, SCRATCH_MERGE_OUTLINE>(); }
	EdgeList& MergeRemoved() { return Scratch<TVNO_Edge*, SCRATCH_MERGE_REMOVED>(); }
	EdgeList& OutlineScratch() { return Scratch<TVNO_Edge*, SCRATCH_OUTLINE>(); }
	QC_GrowingArray<QC_Vector2f>& OutlinePoints() { return Scratch<QC_Vector2f, SCRATCH_OUTLINE_POINTS>(); }
	QC_GrowingArray<u8>& MarkScratch() { return Scratch<u8, SCRATCH_MARKS>(); }

	// One piece of a merge outline for the convexity test.
	struct OutlineRecord
	{
		QC_Vector2f myDirection;
		QC_Vector2f myPoint0;
		QC_Vector2f myPoint1;
	};
	QC_GrowingArray<OutlineRecord>& OutlineRecords() { return Scratch<OutlineRecord, SCRATCH_RECORDS>(); }

	// Makes an empty scratch list with at least the room and grow step given.
	template <typename T>
	void ResetScratch(QC_GrowingArray<T>& aList, s32 aRoom, s32 aStep)
	{
		(void)aList.SetSize(0);
		// Storage from an earlier use is kept when it is large enough, so repeated operations need
		// not allocate again.
		if (aList.GetGrowStep() == 0 || aList.Capacity() < aRoom)
			(void)aList.Init(aRoom, aStep);
	}

	s32 IndexIn(const EdgeList& aList, const TVNO_Edge* anEdge)
	{
		for (s32 i = 0; i < aList.Count(); ++i)
		{
			if (aList.GetData()[i] == anEdge)
				return i;
		}
		return -1;
	}

	// The second addition and remainder are there for negative indices, whose remainder is
	// negative in C++: Wrap(-1, 5) gives ((-1) + 5) % 5 = 4. aCount must not be zero.
	inline s32 Wrap(s32 anIndex, s32 aCount) { return ((anIndex % aCount) + aCount) % aCount; }

	// The end of aCurrent not shared with aPrevious, as the vertex walk
	// decides it.
	QC_Vector2f NextVertex(const TVNO_Edge* aPrevious, const TVNO_Edge* aCurrent)
	{
		if (aPrevious->myPoint0 == aCurrent->myPoint0)
			return aCurrent->myPoint1;
		if (aPrevious->myPoint0 == aCurrent->myPoint1)
			return aCurrent->myPoint0;
		if (aPrevious->myPoint1 == aCurrent->myPoint0)
			return aCurrent->myPoint1;
		// Reached when both edges share their myPoint1, and also when they share no end, so the
		// answer has meaning only for touching edges.
		return aCurrent->myPoint0;
	}

	// The marked entries of a cyclic list of aCount flags form one unbroken
	// run (wrapping past the end allowed). With no unmarked entry they do.
	bool IsOneRun(const u8* aMarks, s32 aCount)
	{
		// Counting starts at an unmarked entry so that a run across the end of the list is not
		// counted in two halves. For 1,0,0,1 the start is index 1, the run begins once at index 3
		// and continues at index 0, giving one run; 1,0,1,0 gives two.
		s32 start = -1;
		for (s32 i = 0; i < aCount && start < 0; ++i)
		{
			if (!aMarks[i])
				start = i;
		}
		if (start < 0)
			return true;
		s32 runs = 0;
		for (s32 i = 1; i <= aCount; ++i)
		{
			if (aMarks[(start + i) % aCount] && !aMarks[(start + i - 1) % aCount])
				++runs;
		}
		return runs <= 1;
	}
}

// --- Pool, construction and destruction ------------------------------------------

void* TVNO_EdgeTriangle::operator new(std::size_t aSize) noexcept
{
	// As this operator is noexcept, a null block makes the new expression yield null without
	// running the constructor. SplitEdge checks its new cells for that reason.
	return TVNO_GeometryPool::GetTrianglePool().Take(aSize);
}

void TVNO_EdgeTriangle::operator delete(void* aBlock)
{
	TVNO_GeometryPool::GetTrianglePool().Give(aBlock);
}

TVNO_EdgeTriangle::TVNO_EdgeTriangle(TVNO_Edge* const anEdges[3], TVNO_Triangle_Container* aContainer)
	: myContainer(aContainer)
{
	PrivConstruct(anEdges, 3);
}

TVNO_EdgeTriangle::TVNO_EdgeTriangle(TVNO_Edge* const* anEdges, s32 aCount, TVNO_Triangle_Container* aContainer)
	: myContainer(aContainer)
{
	PrivConstruct(anEdges, aCount);
}

// Copies the state of a cell onto another set of edges. Unlike the other constructors it neither
// links the edges, chains them nor registers with the container, so these steps stay with the
// caller. anEdges must hold as many entries as the source has edges, in the same chain order,
// since centre and radius are taken over without being computed again.
TVNO_EdgeTriangle::TVNO_EdgeTriangle(const TVNO_EdgeTriangle& aSource, TVNO_Edge* const* anEdges, TVNO_Triangle_Container* aContainer)
	: myCenter(aSource.myCenter)
	, myRadius(aSource.myRadius)
	, myContainer(aContainer)
	, mySearchCost(aSource.mySearchCost)
	, mySearchFlags(aSource.mySearchFlags)
	, myIsBeingCut(aSource.myIsBeingCut)
	, myIsActive(aSource.myIsActive)
{
	const s32 count = aSource.myEdges.Count();
	(void)myEdges.Init(count > 0 ? count : 1, 1, true);
	for (s32 i = 0; i < count; ++i)
		(void)myEdges.Add(anEdges[i]);
}

void TVNO_EdgeTriangle::PrivConstruct(TVNO_Edge* const* anEdges, s32 aCount)
{
	(void)myEdges.Init(aCount > 0 ? aCount : 1, 1, true);
	for (s32 i = 0; i < aCount; ++i)
	{
		(void)myEdges.Add(anEdges[i]);
		// The link goes in before the cell is chained and registered, so the container receives a
		// cell whose edges already know it.
		anEdges[i]->Link(this);
	}
	ChainEdges();
	if (myContainer)
		myContainer->AddPolygon(this);
}

TVNO_EdgeTriangle::~TVNO_EdgeTriangle()
{
	// A container that is being destroyed must not have its cell list changed by the cells it
	// deletes, so both removals are skipped then.
	const bool containerGoesFlag = myContainer && myContainer->myIsDestroying;
	if (myContainer && !containerGoesFlag)
		myContainer->RemovePolygon(this);
	// A container that goes deletes its tree after its cells: searching
	// each cell out of its node's list first would only cost time.
	if (myQuadTreeNode && !containerGoesFlag)
		(void)myQuadTreeNode->RemoveItem(this);
	myQuadTreeNode = nullptr;
	// Edges are only unlinked, not deleted, because a neighbour may still use them. This has to
	// come before Clear, which empties the list it walks.
	PrivUnlinkAll();
	myEdges.Clear();
}

void TVNO_EdgeTriangle::PrivUnlinkAll()
{
	for (s32 i = 0; i < myEdges.Count(); ++i)
		(void)myEdges.GetData()[i]->Unlink(this);
}

s32 TVNO_EdgeTriangle::PrivIndexOf(const TVNO_Edge* anEdge) const
{
	return IndexIn(myEdges, anEdge);
}

// --- Chain, centre, radius and vertices --------------------------------------------

void TVNO_EdgeTriangle::ChainEdges()
{
	// Rebuilds the list as a chain: the first edge stays, and each step appends a remaining edge
	// that touches the last one. It then refreshes all that depends on the edges: radius, centre
	// and the place in the quad tree. The search stops when no remaining edge touches the end of
	// the chain, and edges still waiting then do not return to the list.
	const s32 count = myEdges.Count();
	if (count == 0)
		return;
	EdgeList& rest = ChainScratch();
	ResetScratch(rest, count, 100);
	for (s32 i = 1; i < count; ++i)
		(void)rest.Add(myEdges.GetData()[i]);
	(void)myEdges.SetSize(1);
	bool foundFlag = true;
	while (rest.Count() > 0 && foundFlag)
	{
		foundFlag = false;
		const TVNO_Edge* last = myEdges.GetData()[myEdges.Count() - 1];
		for (s32 i = 0; i < rest.Count(); ++i)
		{
			TVNO_Edge* edge = rest.GetData()[i];
			if (edge->HasEnd(last->myPoint0) || edge->HasEnd(last->myPoint1))
			{
				(void)myEdges.Add(edge);
				(void)rest.RemoveAtIndex(i);
				foundFlag = true;
				break;
			}
		}
	}
	(void)rest.SetSize(0);
	ComputeRadius();
	ComputeCenter();
	// Centre and radius may have changed, so the cell leaves its node and is inserted again from
	// the root of the container's tree. A cell that is not in a tree is not put into one here.
	if (myQuadTreeNode)
	{
		(void)myQuadTreeNode->RemoveItem(this);
		myQuadTreeNode = nullptr;
		if (myContainer && myContainer->myQuadTree)
			(void)myContainer->myQuadTree->Insert(this);
	}
}

void TVNO_EdgeTriangle::ComputeCenter()
{
	const s32 count = myEdges.Count();
	if (count == 0)
		return;
	QC_Vector2f sum;
	for (s32 i = 0; i < count; ++i)
	{
		const TVNO_Edge* edge = myEdges.GetData()[i];
		// In a closed chain each vertex is an end of two edges and is summed twice, which the
		// divisor 2 * count evens out. Corners (0,0), (6,0) and (0,6) sum to (12,12), and divided
		// by 6 give the centre (2,2).
		sum += edge->myPoint0 + edge->myPoint1;
	}
	const float divisor = float(2 * count);
	myCenter.Set(sum.x / divisor, sum.y / divisor);
}

void TVNO_EdgeTriangle::ComputeRadius()
{
	QC_Vector2f vertices[ourMaxEdges];
	const s32 count = GetVertices(vertices, ourMaxEdges);
	QC_Vector2f low(1000000.0f, 1000000.0f);
	QC_Vector2f high(-1000000.0f, -1000000.0f);
	for (s32 i = 0; i < count; ++i)
	{
		low.Set(MinOfTwo(vertices[i].x, low.x), MinOfTwo(vertices[i].y, low.y));
		high.Set(MaxOfTwo(vertices[i].x, high.x), MaxOfTwo(vertices[i].y, high.y));
	}
	// The radius is half the diagonal of the bounding box of the vertices: a cell spanning 6 by 8
	// has halves 3 and 4 and thus radius 5.
	const float halfX = (high.x - low.x) / 2.0f;
	const float halfZ = (high.y - low.y) / 2.0f;
	myRadius = QC_Sqrt(halfX * halfX + halfZ * halfZ);
}

QC_Vector2f& TVNO_EdgeTriangle::GetCenter(QC_Vector2f& aOutPoint)
{
	aOutPoint = myCenter;
	return aOutPoint;
}

// Takes both ends of the first edge and the end of the second edge that is not on the first, so
// the first two edges must touch. The third edge is not read. For a cell with more edges the
// result is just its first three vertices; callers that need the whole outline use GetVertices.
void TVNO_EdgeTriangle::GetTriangleVertices(QC_Vector2f anOut[3])
{
	const s32 count = myEdges.Count();
	if (count == 0)
	{
		anOut[0] = anOut[1] = anOut[2] = QC_Vector2f();
		return;
	}
	const TVNO_Edge* e0 = myEdges.GetData()[0];
	anOut[0] = e0->myPoint0;
	anOut[1] = e0->myPoint1;
	if (count < 2)
	{
		anOut[2] = e0->myPoint1;
		return;
	}
	const TVNO_Edge* e1 = myEdges.GetData()[1];
	anOut[2] = e0->HasEnd(e1->myPoint1) ? e1->myPoint0 : e1->myPoint1;
}

s32 TVNO_EdgeTriangle::GetVertices(QC_Vector2f* anOut, s32 aCapacity)
{
	// Writes one vertex per edge in chain order and returns their number. Zero means an empty cell
	// or one too large for the buffer, so callers must treat it as no outline.
	const s32 count = myEdges.Count();
	if (count > aCapacity)
	{
		QC_ERROR("A navigation cell of %d edges is refused: vertex lists hold %d points", count, aCapacity);
		return 0;
	}
	if (count == 0)
		return 0;
	const TVNO_Edge* e0 = myEdges.GetData()[0];
	if (count == 1)
	{
		anOut[0] = e0->myPoint0;
		return 1;
	}
	if (count == 3)
	{
		GetTriangleVertices(anOut);
		return 3;
	}
	// The walk must leave the first edge through the end that the second edge touches, so that end
	// is written second.
	if (myEdges.GetData()[1]->HasEnd(e0->myPoint1))
	{
		anOut[0] = e0->myPoint0;
		anOut[1] = e0->myPoint1;
	}
	else
	{
		anOut[0] = e0->myPoint1;
		anOut[1] = e0->myPoint0;
	}
	// The last edge adds no vertex, as it leads back to the first one. With four edges, the first
	// gives two vertices and the edges 1 and 2 give one each.
	for (s32 i = 1; i <= count - 2; ++i)
		anOut[i + 1] = NextVertex(myEdges.GetData()[i - 1], myEdges.GetData()[i]);
	return count;
}

// --- Containment and crossing tests ------------------------------------------------

bool TVNO_EdgeTriangle::IsNear(const QC_Vector2f& aPoint, float aMargin)
{
	// Cheap distance filter before the exact tests. With radius 5 and margin 1 the reach is 6 *
	// 1.25 = 7.5, so a centre distance of 7 passes (49 against 56.25) and 8 does not. Points
	// closer than one unit to the centre pass whatever the radius.
	QC_Vector2f center;
	const float distance2 = (GetCenter(center) - aPoint).Length2();
	const float reach = (myRadius + aMargin) * 1.25f;
	return reach * reach >= distance2 || distance2 < 1.0f;
}

bool TVNO_EdgeTriangle::ContainsPoint(const QC_Vector2f& aPoint)
{
	if (!IsNear(aPoint, 1.0f))
		return false;
	const s32 count = myEdges.Count();
	if (count == 3)
	{
		QC_Vector2f corners[3];
		GetTriangleVertices(corners);
		return PointInTriangle(corners[0], corners[1], corners[2], aPoint);
	}
	// Crossings of the ray from the point towards +z. A sloped edge covers
	// its x range without its upper end, so a ray through a vertex where two
	// sloped edges meet counts one crossing there, not two. A vertical edge
	// never counts: the ray runs along it, and the half-open ranges of its
	// neighbours already decide a point on it (inside on a left-hand side,
	// outside on a right-hand side, as its neighbour to the right has it), so
	// that a point on a side shared by two cells lies in exactly one of them.
	s32 crossings = 0;
	for (s32 i = 0; i < count; ++i)
	{
		const TVNO_Edge* edge = myEdges.GetData()[i];
		const QC_Vector2f& p0 = edge->myPoint0;
		const QC_Vector2f& p1 = edge->myPoint1;
		// Skipping edges with equal x also keeps the division below from having a zero divisor.
		if (p0.x == p1.x || aPoint.x < MinOfTwo(p0.x, p1.x) || !(aPoint.x < MaxOfTwo(p0.x, p1.x)))
			continue;
		// The ends are used in the order stored in the edge. Two cells that share it and both take
		// this path therefore get the same z and agree on which side the point lies.
		const float z = p0.y + (p1.y - p0.y) * ((aPoint.x - p0.x) / (p1.x - p0.x));
		// A point exactly on the edge counts as a crossing. In a square from 0 to 10, the point
		// (5,10) crosses only the top side and is inside, while (5,0) crosses bottom and top and
		// is outside, so it belongs to the cell below.
		if (!(aPoint.y > z))
			++crossings;
	}
	return (crossings & 1) != 0;
}

// Reads only the three corners from GetTriangleVertices, so the answer describes the whole cell
// only when it has three edges. CrossesTriangle has the same limit.
bool TVNO_EdgeTriangle::ContainsTriangle(const QC_Vector2f& aP0, const QC_Vector2f& aP1, const QC_Vector2f& aP2)
{
	QC_Vector2f corners[3];
	GetTriangleVertices(corners);
	return TriangleInTriangle(corners[0], corners[1], corners[2], aP0, aP1, aP2);
}

bool TVNO_EdgeTriangle::ContainsEdgeEnd(const TVNO_Edge* anEdge)
{
	return ContainsPoint(anEdge->myPoint0) || ContainsPoint(anEdge->myPoint1);
}

// Checks the other cell's vertices only, not whether its edges leave this cell between them.
bool TVNO_EdgeTriangle::ContainsPolygon(TVNO_EdgeTriangle* anOther)
{
	QC_Vector2f otherCenter;
	if (!IsNear(anOther->GetCenter(otherCenter), anOther->myRadius))
		return false;
	QC_Vector2f vertices[ourMaxEdges];
	const s32 count = anOther->GetVertices(vertices, ourMaxEdges);
	// Without vertices the loops below would find nothing outside and answer true.
	if (count == 0)
		return false;
	if (myEdges.Count() == 3)
	{
		QC_Vector2f corners[3];
		GetTriangleVertices(corners);
		for (s32 i = 0; i < count; ++i)
		{
			if (!PointInTriangle(corners[0], corners[1], corners[2], vertices[i]))
				return false;
		}
		return true;
	}
	for (s32 i = 0; i < count; ++i)
	{
		if (!ContainsPoint(vertices[i]))
			return false;
	}
	return true;
}

bool TVNO_EdgeTriangle::CrossesTriangle(const QC_Vector2f& aP0, const QC_Vector2f& aP1, const QC_Vector2f& aP2)
{
	const QC_Vector2f given[3] = {aP0, aP1, aP2};
	QC_Vector2f corners[3];
	GetTriangleVertices(corners);
	return TrianglesCross(given, corners);
}

// Compares each own edge with each edge of the other cell and stops at the first hit. A cell lying
// wholly inside the other without meeting its edges is not reported; ContainsPolygon answers that
// case.
bool TVNO_EdgeTriangle::EdgesCrossPolygon(TVNO_EdgeTriangle* anOther)
{
	QC_Vector2f otherCenter;
	if (!IsNear(anOther->GetCenter(otherCenter), anOther->myRadius))
		return false;
	for (s32 i = 0; i < myEdges.Count(); ++i)
	{
		const TVNO_Edge* own = myEdges.GetData()[i];
		for (s32 j = 0; j < anOther->myEdges.Count(); ++j)
		{
			const TVNO_Edge* other = anOther->myEdges.GetData()[j];
			if (SegmentsCross(other->myPoint0, other->myPoint1, own->myPoint0, own->myPoint1))
				return true;
		}
	}
	return false;
}

bool TVNO_EdgeTriangle::CrossesEdge(const TVNO_Edge* anEdge)
{
	for (s32 i = 0; i < myEdges.Count(); ++i)
	{
		const TVNO_Edge* own = myEdges.GetData()[i];
		if (SegmentsCross(anEdge->myPoint0, anEdge->myPoint1, own->myPoint0, own->myPoint1))
			return true;
	}
	return false;
}

bool TVNO_EdgeTriangle::CrossesRectangle(const QC_Vector2f& aMin, const QC_Vector2f& aMax) const
{
	// The starts and ends pair up as the left, bottom, top and right sides. Only crossings of
	// outlines are found: a rectangle enclosed by the cell, or a cell enclosed by the rectangle,
	// gives false.
	const QC_Vector2f starts[4] = {QC_Vector2f(aMin.x, aMin.y), QC_Vector2f(aMin.x, aMin.y), QC_Vector2f(aMax.x, aMax.y), QC_Vector2f(aMax.x, aMax.y)};
	const QC_Vector2f ends[4] = {QC_Vector2f(aMin.x, aMax.y), QC_Vector2f(aMax.x, aMin.y), QC_Vector2f(aMin.x, aMax.y), QC_Vector2f(aMax.x, aMin.y)};
	for (s32 i = 0; i < myEdges.Count(); ++i)
	{
		const TVNO_Edge* own = myEdges.GetData()[i];
		for (s32 side = 0; side < 4; ++side)
		{
			if (SegmentsCross(starts[side], ends[side], own->myPoint0, own->myPoint1))
				return true;
		}
	}
	return false;
}

// --- Consistency ---------------------------------------------------------------------

bool TVNO_EdgeTriangle::Validate()
{
	// Checks the links in both directions: every cell that an edge names must list that edge, and
	// each edge listed here must name this cell. It compares pointers and changes nothing.
	for (s32 i = 0; i < myEdges.Count(); ++i)
	{
		const TVNO_Edge* edge = myEdges.GetData()[i];
		if (edge->myPolygonA && !IsInList(edge->myPolygonA->myEdges, edge))
			return false;
		if (edge->myPolygonB && !IsInList(edge->myPolygonB->myEdges, edge))
			return false;
		if (edge->myPolygonA != this && edge->myPolygonB != this)
			return false;
	}
	return true;
}

bool TVNO_EdgeTriangle::IsClosed()
{
	const s32 count = myEdges.Count();
	// Only cells of three edges are examined; larger ones are taken as closed without a test.
	if (count > 3)
		return true;
	if (count < 3)
		return false;
	const TVNO_Edge* e0 = myEdges.GetData()[0];
	const TVNO_Edge* e1 = myEdges.GetData()[1];
	const TVNO_Edge* e2 = myEdges.GetData()[2];
	// Walks round the three edges. For AB, BC and CA, the end of BC away from AB is C and lies on
	// CA, the end of CA away from BC is A and lies on AB, and the end of AB away from CA is B and
	// lies on BC.
	return e2->HasEnd(e1->FarEnd(e0)) && e0->HasEnd(e2->FarEnd(e1)) && e1->HasEnd(e0->FarEnd(e2));
}

// --- Edge list changes -----------------------------------------------------------------

void TVNO_EdgeTriangle::Triangulate()
{
	// Nothing is divided here: the cell is only put on the container's list of changed cells, and
	// without a container the call does nothing.
	if (myContainer)
		(void)myContainer->myChangedPolygons.Add(this);
}

// Takes the edge out of the list but leaves the edge's link to this cell in place, so the caller
// has to unlink it for Validate to hold.
bool TVNO_EdgeTriangle::RemoveEdge(TVNO_Edge* anEdge)
{
	const s32 index = PrivIndexOf(anEdge);
	if (index < 0)
		return false;
	(void)myEdges.RemoveAtIndex(index);
	ChainEdges();
	return true;
}

// Exchanges the pointer in place and keeps the chain position. Links, centre and radius are
// untouched; callers pair it with Link and Unlink, as PrivRemoveSpikeAt does.
void TVNO_EdgeTriangle::ReplaceEdge(TVNO_Edge* aOld, TVNO_Edge* aNew)
{
	const s32 index = PrivIndexOf(aOld);
	if (index >= 0)
		myEdges.GetData()[index] = aNew;
}

TVNO_Edge* TVNO_EdgeTriangle::FindEdge(const QC_Vector2f& aA, const QC_Vector2f& aB) const
{
	for (s32 i = 0; i < myEdges.Count(); ++i)
	{
		TVNO_Edge* edge = myEdges.GetData()[i];
		if (edge->Matches(aA, aB))
			return edge;
	}
	return nullptr;
}

bool TVNO_EdgeTriangle::InsertEdge(TVNO_Edge* anExisting, TVNO_Edge* aNew)
{
	if (!aNew)
		return true;
	const s32 count = myEdges.Count();
	const s32 index = PrivIndexOf(anExisting);
	if (count == 0)
		(void)myEdges.Add(aNew);
	else
	{
		// If the existing edge still touches its successor, the gap in the chain lies before it
		// and the new edge goes there; otherwise it goes after it. An edge not in the list has
		// index -1, so its successor is taken to be entry 0.
		const TVNO_Edge* next = myEdges.GetData()[Wrap(index + 1, count)];
		if (anExisting->Touches(next))
			(void)myEdges.InsertAt(index < 0 ? 0 : index, aNew);
		else
			(void)myEdges.InsertAt(index + 1, aNew);
	}
	aNew->Link(this);
	ChainEdges();
	(void)Validate();
	return true;
}

// Only places the pointer: unlike InsertEdge it neither links the new edge nor chains the list
// again, so the caller does both. An unknown existing edge puts the new one at the end.
void TVNO_EdgeTriangle::InsertEdgeBeside(TVNO_Edge* anExisting, TVNO_Edge* aNew)
{
	const s32 count = myEdges.Count();
	const s32 index = PrivIndexOf(anExisting);
	if (index < 0)
	{
		(void)myEdges.Add(aNew);
		return;
	}
	const TVNO_Edge* next = myEdges.GetData()[Wrap(index + 1, count)];
	const TVNO_Edge* previous = myEdges.GetData()[Wrap(count + index - 1, count)];
	if (next->HasEnd(aNew->myPoint1) && previous->HasEnd(anExisting->myPoint0))
		(void)myEdges.InsertAt(index + 1, aNew);
	else
		(void)myEdges.InsertAt(index, aNew);
}

// Replaces a triangle, one side of which has been cut in two, by two triangles that share a new
// edge from the cut to the opposite corner. The call deletes this cell whenever a piece is given
// and two other edges are found, so the caller must not use it afterwards.
bool TVNO_EdgeTriangle::SplitEdge(TVNO_Edge* anEdge, TVNO_Edge* aPiece, const QC_Vector2f& aDirection)
{
	(void)aDirection;
	if (!aPiece)
		return true;
	TVNO_Edge* others[2] = {nullptr, nullptr};
	s32 found = 0;
	for (s32 i = 0; i < myEdges.Count() && found < 2; ++i)
	{
		if (myEdges.GetData()[i] != anEdge)
			others[found++] = myEdges.GetData()[i];
	}
	if (found < 2)
		return true;
	TVNO_Edge* q = others[0];
	TVNO_Edge* r = others[1];
	// The apex is the corner where the two uncut sides meet; qFar and rFar are the ends of the
	// side that was cut.
	const QC_Vector2f apex = r->HasEnd(q->myPoint0) ? q->myPoint0 : q->myPoint1;
	const QC_Vector2f qFar = q->FarEnd(r);
	const QC_Vector2f rFar = r->FarEnd(q);
	TVNO_Edge* a = anEdge;
	TVNO_Edge* b = aPiece;
	if (a->HasEnd(qFar) && a->HasEnd(rFar))
	{
		TVNO_Edge* swap = a;
		a = b;
		b = swap;
	}
	// Pairs each piece with the uncut side it touches. With corners A, B, C, q = BC, r = CA,
	// anEdge now AM and aPiece MB, qFar is B; AM lacks it, so the two swap and the cells become
	// BC, MB, MC and CA, AM, MC.
	if (!a->HasEnd(qFar))
	{
		TVNO_Edge* swap = a;
		a = b;
		b = swap;
	}
	TVNO_Triangle_Container* container = myContainer;
	const bool beingCutFlag = myIsBeingCut != 0;
	// anEdge must already be shortened so that its myPoint1 is the cut. This and the members above
	// are read now because the object is gone after the delete.
	const QC_Vector2f splitPoint = anEdge->myPoint1;
	PrivUnlinkAll();
	// The old cell goes before the new ones are built because an edge has room for two cells only:
	// its link must be free before a successor takes it. The edges themselves outlive the cell.
	delete this;

	TVNO_Edge* middle = new TVNO_Edge(splitPoint, apex, anEdge->myContainer);
	if (!middle)
		return true;
	TVNO_Edge* const first[3] = {q, a, middle};
	TVNO_Edge* const second[3] = {r, b, middle};
	TVNO_EdgeTriangle* one = new TVNO_EdgeTriangle(first, container);
	TVNO_EdgeTriangle* two = new TVNO_EdgeTriangle(second, container);
	// The halves and the edge between them inherit a cut in progress.
	if (beingCutFlag)
	{
		if (one)
			one->myIsBeingCut = 1;
		if (two)
			two->myIsBeingCut = 1;
		middle->myIsBeingCut = 1;
		middle->myWasCut = 1;
	}
	return true;
}

// --- Spikes and degenerate cells -------------------------------------------------------

void TVNO_EdgeTriangle::PrivRemoveSpikeAt(s32 anIndex, TVNO_Edge*& aFirst, TVNO_Edge*& aSecond)
{
	const s32 count = myEdges.Count();
	aFirst = myEdges.GetData()[anIndex];
	aSecond = myEdges.GetData()[Wrap(anIndex + 1, count)];
	(void)aFirst->Unlink(this);
	(void)aSecond->Unlink(this);
	// The cells beyond the spike become neighbours across its first edge.
	TVNO_EdgeTriangle* beyondFirst = aFirst->AnyPolygon();
	if (beyondFirst)
	{
		TVNO_EdgeTriangle* beyondSecond = aSecond->AnyPolygon();
		// With a cell behind both edges, the first becomes their common edge and the second loses
		// all links. With a cell behind only one, that edge stays as its border.
		if (beyondSecond)
		{
			aFirst->Link(beyondSecond);
			beyondSecond->ReplaceEdge(aSecond, aFirst);
			aSecond->UnlinkAll();
		}
	}
	(void)myEdges.RemoveInOrder(aFirst);
	(void)myEdges.RemoveInOrder(aSecond);
}

void TVNO_EdgeTriangle::RemoveDuplicateEdges()
{
	PrivRemoveSpikes(nullptr);
}

void TVNO_EdgeTriangle::PrivRemoveSpikes(SpikeListener aListener)
{
	// Each removal takes two edges, so the limit of more than four leaves at least three. The scan
	// starts over after a removal because the edges on either side of the gap are now neighbours
	// and may form another spike.
	s32 i = 0;
	while (myEdges.Count() > 4 && i < myEdges.Count())
	{
		const s32 count = myEdges.Count();
		if (myEdges.GetData()[i]->IsSameSegment(myEdges.GetData()[Wrap(i + 1, count)]))
		{
			TVNO_Edge* first = nullptr;
			TVNO_Edge* second = nullptr;
			PrivRemoveSpikeAt(i, first, second);
			if (aListener)
				aListener(this, first, second);
			i = 0;
		}
		else
			++i;
	}
}

// Deletes a cell without area and joins the cells on its two sides. A true answer means that this
// object no longer exists. Cells of five or more edges are left to RemoveDuplicateEdges.
bool TVNO_EdgeTriangle::CollapseIfDegenerate()
{
	const s32 count = myEdges.Count();
	if (count >= 5)
		return false;
	if (count == 4)
	{
		TVNO_Edge* pairs[2][2] = {};
		s32 pairCount = 0;
		for (s32 i = 0; i < 4 && pairCount < 2; ++i)
		{
			TVNO_Edge* first = myEdges.GetData()[i];
			TVNO_Edge* second = myEdges.GetData()[(i + 1) % 4];
			if (first->IsSameSegment(second))
			{
				pairs[pairCount][0] = first;
				pairs[pairCount][1] = second;
				++pairCount;
				// Steps past the second edge so that it cannot belong to two pairs. If edges 0 and
				// 1 match, 2 and 3 are compared next; if 1 and 2 match, 3 and 0 are.
				++i;
			}
		}
		if (pairCount < 2)
			return false;
		for (s32 k = 0; k < pairCount; ++k)
		{
			const s32 index = PrivIndexOf(pairs[k][0]);
			// The first removal shifts positions, so the index is looked up again and the pair
			// must still be adjacent.
			if (index < 0 || myEdges.Count() < 2 || myEdges.GetData()[Wrap(index + 1, myEdges.Count())] != pairs[k][1])
				continue;
			TVNO_Edge* first = nullptr;
			TVNO_Edge* second = nullptr;
			PrivRemoveSpikeAt(index, first, second);
		}
		delete this;
		return true;
	}
	s32 zeroIndex = -1;
	for (s32 i = 0; i < count && zeroIndex < 0; ++i)
	{
		if (myEdges.GetData()[i]->myPoint0 == myEdges.GetData()[i]->myPoint1)
			zeroIndex = i;
	}
	if (zeroIndex < 0)
		return false;
	TVNO_Edge* zero = myEdges.GetData()[zeroIndex];
	TVNO_Edge* next = myEdges.GetData()[Wrap(zeroIndex + 1, count)];
	TVNO_Edge* previous = myEdges.GetData()[Wrap(zeroIndex - 1, count)];
	(void)zero->Unlink(this);
	// In a triangle A, A, B the zero edge is AA and the other two both run between A and B. The
	// next edge stays and takes over the cell beyond the previous one, which is left without
	// links. If there is no such cell, deleting this one is enough.
	TVNO_EdgeTriangle* beyond = previous->OtherPolygon(this);
	// With fewer than three edges, next and previous are the same edge and there is nothing to
	// join.
	if (beyond && next != previous)
	{
		(void)next->Unlink(this);
		next->Link(beyond);
		previous->UnlinkAll();
		beyond->ReplaceEdge(previous, next);
		beyond->ChainEdges();
	}
	delete this;
	return true;
}

void TVNO_EdgeTriangle::DetachEdges()
{
	// Runs backwards because a released edge's slot is filled with the last entry, which has been
	// handled by then. Edges still used by another cell stay in the list, though they no longer
	// link to this one.
	for (s32 i = myEdges.Count() - 1; i >= 0; --i)
	{
		TVNO_Edge* edge = myEdges.GetData()[i];
		(void)edge->Unlink(this);
		if (edge->LinkCount() == 0)
		{
			TVNO_Edge::ReleaseToPool(edge);
			const s32 last = myEdges.Count() - 1;
			myEdges.GetData()[i] = myEdges.GetData()[last];
			(void)myEdges.SetSize(last);
		}
	}
}

// The cell stays allocated and keeps its edges and links; it is recorded in the container and its
// flag makes FindNearest pass over it.
void TVNO_EdgeTriangle::Deactivate()
{
	if (myContainer)
		(void)myContainer->myDeactivatedPolygons.Add(this);
	myIsActive = 0;
}

// --- Merging ---------------------------------------------------------------------------

bool TVNO_EdgeTriangle::PrivMergeOne(TVNO_EdgeTriangle* aNeighbour, TVNO_Edge* aSharedEdge)
{
	// Splices one neighbour into the outline held in the scratch lists, replacing the edges both
	// have in common. A false answer may leave the outline half changed, which does no harm as the
	// caller then drops it and no cell has been altered.
	EdgeList& outline = MergeOutline();
	EdgeList& removed = MergeRemoved();
	const s32 u = IndexIn(outline, aSharedEdge);
	const s32 m = aNeighbour->myEdges.Count();
	const s32 t = IndexIn(aNeighbour->myEdges, aSharedEdge);
	if (u < 0 || t < 0 || m == 0)
		return false;

	// The outline's edges that the neighbour shares must be one run.
	QC_GrowingArray<u8>& marks = MarkScratch();
	const s32 size = outline.Count();
	ResetScratch(marks, size > m ? size : m, 100);
	(void)marks.SetSize(size);
	bool allMarkedFlag = true;
	for (s32 i = 0; i < size; ++i)
	{
		marks.GetData()[i] = IsInList(aNeighbour->myEdges, outline.GetData()[i]) ? 1 : 0;
		allMarkedFlag = allMarkedFlag && marks.GetData()[i];
	}
	// If the neighbour shares every outline edge, nothing would remain to splice into. If the
	// shared edges form several runs, the union would enclose a gap or touch itself.
	if (size == 0 || allMarkedFlag || !IsOneRun(marks.GetData(), size))
		return false;

	// Which way round the neighbour's edges go into the outline.
	const TVNO_Edge* k = aNeighbour->myEdges.GetData()[(t + 1) % m];
	const TVNO_Edge* before = outline.GetData()[Wrap(u - 1, size)];
	const TVNO_Edge* beforeThat = outline.GetData()[Wrap(u - 2, size)];
	// x is the vertex where the outline enters the shared edge, found as the end of the edge
	// before it that its own predecessor does not touch.
	const QC_Vector2f x = before->FarEnd(beforeThat);
	const TVNO_Edge* after = outline.GetData()[Wrap(u + 1, size)];
	const TVNO_Edge* afterThat = outline.GetData()[Wrap(u + 2, size)];
	bool conditionFlag = false;
	// Where the two following edges cover the same segment, FarEnd cannot tell their ends apart,
	// so any contact with the next edge has to do.
	if (after->IsSameSegment(afterThat))
		conditionFlag = k->Touches(after);
	else
		conditionFlag = k->HasEnd(after->FarEnd(afterThat));
	// Forward means that the neighbour's list, read from the shared edge on, leads from x to the
	// edge after. If its next edge touches both sides, forward wins.
	const bool forwardFlag = !conditionFlag || k->HasEnd(x);

	// Splice: the neighbour's own edges go in, the shared ones come out.
	(void)marks.SetSize(m);
	for (s32 i = 0; i < m; ++i)
		marks.GetData()[i] = 0;
	s32 position = u;
	for (s32 i = 0; i < m; ++i)
	{
		TVNO_Edge* edge = aNeighbour->myEdges.GetData()[(t + i) % m];
		if (outline.Count() == 0)
			return false;
		position = Wrap(position, outline.Count());
		const s32 at = IndexIn(outline, edge);
		if (at < 0)
		{
			(void)outline.InsertAt(position, edge);
			// With outline a, s, c and neighbour s, k, l, removing s leaves position 1. Forward, k
			// and l go in at 1 and 2, giving a, k, l, c; otherwise both go in at 1, giving a, l,
			// k, c.
			if (forwardFlag)
				++position;
		}
		else
		{
			marks.GetData()[i] = 1;
			// An edge taken out before the insertion point moves that point back by one.
			if (at < position)
				--position;
			(void)outline.RemoveAtIndex(at);
			(void)removed.Add(edge);
		}
	}
	// The shared edges must also be one run in the neighbour's own order.
	return IsOneRun(marks.GetData(), m);
}

// Unites this cell with neighbours if the result is convex. Entry k must lie behind the own edge
// aFirst + k, counted cyclically, and null entries are skipped but still use up their edge. A
// neighbour sharing several edges may be listed only once: a second entry no longer finds its edge
// in the outline and the merge fails.
bool TVNO_EdgeTriangle::MergeNeighbours(TVNO_EdgeTriangle** aNeighbours, s32 aCount, s32 aFirst)
{
	const s32 count = myEdges.Count();
	EdgeList& outline = MergeOutline();
	EdgeList& removed = MergeRemoved();
	ResetScratch(outline, count + 16, 100);
	ResetScratch(removed, 16, 100);
	for (s32 i = 0; i < count; ++i)
		(void)outline.Add(myEdges.GetData()[i]);
	if (count == 0)
		return false;

	bool processedFlag = false;
	for (s32 k = 0; k < aCount; ++k)
	{
		TVNO_EdgeTriangle* neighbour = aNeighbours[k];
		if (!neighbour)
			continue;
		if (!PrivMergeOne(neighbour, myEdges.GetData()[Wrap(aFirst + k, count)]))
			return false;
		processedFlag = true;
	}
	// Up to here only scratch lists have changed, so every false answer leaves the mesh as it was.
	if (!processedFlag || !IsConvexOutline())
		return false;

	// The neighbours go first: their destructors free the link places on the edges that this cell
	// takes over below. Deleting a null entry has no effect.
	for (s32 k = 0; k < aCount; ++k)
		delete aNeighbours[k];
	(void)myEdges.SetSize(0);
	for (s32 i = 0; i < outline.Count(); ++i)
	{
		TVNO_Edge* edge = outline.GetData()[i];
		(void)myEdges.Add(edge);
		// The cell's own outer edges are still linked to it; only those from the neighbours need a
		// new link.
		if (!edge->IsLinkedTo(this))
			edge->Link(this);
	}
	ChainEdges();
	// Both former owners of these inner edges are out of the way once this cell unlinks, so they
	// can return to the pool.
	for (s32 i = 0; i < removed.Count(); ++i)
	{
		TVNO_Edge* edge = removed.GetData()[i];
		(void)edge->Unlink(this);
		TVNO_Edge::ReleaseToPool(edge);
	}
	(void)outline.SetSize(0);
	(void)removed.SetSize(0);
	// Cleaning up comes last because CollapseIfDegenerate may delete this cell; no member may be
	// used after it.
	RemoveDuplicateEdges();
	(void)CollapseIfDegenerate();
	return true;
}

// Reads the outline that the splices left in the scratch list, not this cell's own edges, so it
// has a meaning only within MergeNeighbours.
bool TVNO_EdgeTriangle::IsConvexOutline()
{
	const EdgeList& outline = MergeOutline();
	QC_GrowingArray<OutlineRecord>& records = OutlineRecords();
	ResetScratch(records, 200, 200);
	for (s32 i = 0; i < outline.Count(); ++i)
	{
		const TVNO_Edge* edge = outline.GetData()[i];
		(void)records.Add(OutlineRecord{edge->myDirection, edge->myPoint0, edge->myPoint1});
	}
	// Pieces of one edge carry its direction bit for bit: they join again.
	for (s32 j = records.Count() - 1; j >= 0; --j)
	{
		for (s32 i = records.Count() - 1; i >= 0; --i)
		{
			if (j >= records.Count())
				break;
			if (i == j || i >= records.Count())
				continue;
			OutlineRecord& p = records.GetData()[j];
			// A copy, since the removal below changes the array that holds it.
			const OutlineRecord q = records.GetData()[i];
			if (!(p.myDirection == q.myDirection))
				continue;
			// Two pieces that meet become one: (0,0)-(4,0) and (4,0)-(9,0) turn into (0,0)-(9,0).
			// The vertex between them then no longer takes part in the side test.
			if (p.myPoint0 == q.myPoint0)
				p.myPoint0 = q.myPoint1;
			else if (p.myPoint0 == q.myPoint1)
				p.myPoint0 = q.myPoint0;
			else if (p.myPoint1 == q.myPoint0)
				p.myPoint1 = q.myPoint1;
			else if (p.myPoint1 == q.myPoint1)
				p.myPoint1 = q.myPoint0;
			else
				continue;
			(void)records.RemoveAtIndex(i);
			if (i < j)
				--j;
		}
	}
	for (s32 r = 0; r < records.Count(); ++r)
	{
		const OutlineRecord& record = records.GetData()[r];
		const QC_Vector2f& d = record.myDirection;
		const QC_Vector2f& s = record.myPoint0;
		float lastSide = 0.0f;
		for (s32 o = 0; o < records.Count(); ++o)
		{
			if (o == r)
				continue;
			const QC_Vector2f ends[2] = {records.GetData()[o].myPoint0, records.GetData()[o].myPoint1};
			for (const QC_Vector2f& x : ends)
			{
				if (x == record.myPoint0 || x == record.myPoint1)
					continue;
				// The sign tells on which side of the record's line the point lies, and in a
				// convex outline all points share one side. For s = (0,0) and d = (1,0), the point
				// (3,5) gives -5 and (3,-2) gives 2, so the outline is refused. Points on the line
				// give zero and decide nothing.
				const float side = (x.x - s.x) * d.y - (x.y - s.y) * d.x;
				if (side == 0.0f)
					continue;
				if ((side > 0.0f && lastSide < 0.0f) || (side < 0.0f && lastSide > 0.0f))
					return false;
				lastSide = side;
			}
		}
	}
	return true;
}

// Tells whether a list of edges encloses no area: spikes are dropped from a copy, then the
// remaining vertices are tested for lying on one line. The given list is not changed and needs to
// be in chain order.
bool TVNO_EdgeTriangle::IsDegenerateOutline(TVNO_Edge* const* anEdges, s32 aCount)
{
	EdgeList& list = OutlineScratch();
	ResetScratch(list, 100, 100);
	for (s32 i = 0; i < aCount; ++i)
		(void)list.Add(anEdges[i]);
	for (s32 i = 1; i - 1 < list.Count(); ++i)
	{
		const s32 count = list.Count();
		if (count > 4 && list.GetData()[i - 1]->IsSameSegment(list.GetData()[i % count]))
		{
			const s32 a = i - 1;
			const s32 b = i % count;
			(void)list.RemoveAtIndex(a > b ? a : b);
			(void)list.RemoveAtIndex(a > b ? b : a);
		}
	}
	const s32 count = list.Count();
	QC_GrowingArray<QC_Vector2f>& points = OutlinePoints();
	ResetScratch(points, count + 3, 100);
	if (count == 3)
	{
		if (aCount >= 3 && anEdges[0]->myDirection == anEdges[1]->myDirection && anEdges[1]->myDirection == anEdges[2]->myDirection)
			return true;
		const TVNO_Edge* e0 = list.GetData()[0];
		const TVNO_Edge* e1 = list.GetData()[1];
		(void)points.Add(e0->myPoint0);
		(void)points.Add(e0->myPoint1);
		(void)points.Add(e0->HasEnd(e1->myPoint1) ? e1->myPoint0 : e1->myPoint1);
	}
	else
	{
		if (count < 3)
			return true;
		const TVNO_Edge* e0 = list.GetData()[0];
		bool sameDirectionFlag = true;
		// The last edge is left out: it closes the chain, so it lies on the same line if all the
		// others do.
		for (s32 i = 1; i <= count - 2 && sameDirectionFlag; ++i)
			sameDirectionFlag = list.GetData()[i]->myDirection == e0->myDirection;
		if (sameDirectionFlag)
			return true;
		if (list.GetData()[1]->HasEnd(e0->myPoint1))
		{
			(void)points.Add(e0->myPoint0);
			(void)points.Add(e0->myPoint1);
		}
		else
		{
			(void)points.Add(e0->myPoint1);
			(void)points.Add(e0->myPoint0);
		}
		for (s32 i = 1; i <= count - 2; ++i)
			(void)points.Add(NextVertex(list.GetData()[i - 1], list.GetData()[i]));
	}
	const QC_Vector2f* p = points.GetData();
	for (s32 i = 1; i <= points.Count() - 2; ++i)
	{
		// Tests the triangles fanned out from the first vertex; one that is not flat is enough to
		// give the outline an area.
		if (!ArePointsCollinear(p[i], p[0], p[i + 1]))
			return false;
	}
	return true;
}

// --- Look-ups and list helpers -----------------------------------------------------------

TVNO_EdgeTriangle* TVNO_EdgeTriangle::FindNearest(TVNO_Triangle_Container* aContainer, const QC_Vector2f& aPoint)
{
	// Compares centres only, so the result need not contain the point. Inactive cells are passed
	// over, the earlier cell wins a tie, and the answer is null if no active cell is found.
	float best = 1e20f;
	TVNO_EdgeTriangle* result = nullptr;
	for (s32 i = 0; i < aContainer->myPolygons.Count(); ++i)
	{
		TVNO_EdgeTriangle* cell = aContainer->myPolygons.GetData()[i];
		if (!cell->myIsActive)
			continue;
		QC_Vector2f center;
		const float distance2 = (cell->GetCenter(center) - aPoint).Length2();
		if (best > distance2)
		{
			best = distance2;
			result = cell;
		}
	}
	return result;
}

TVNO_Edge* TVNO_EdgeTriangle::FindEdgeLinkedTo(const EdgeList& aList, const TVNO_EdgeTriangle* aCell)
{
	for (s32 i = 0; i < aList.Count(); ++i)
	{
		if (aList.GetData()[i]->IsLinkedTo(aCell))
			return aList.GetData()[i];
	}
	return nullptr;
}

// Goes one way only: every segment of aList must occur in anOther, which may hold more. Edges are
// compared by their segments, not by pointer, and an empty aList gives true.
bool TVNO_EdgeTriangle::HaveSameEdges(const EdgeList& aList, const EdgeList& anOther)
{
	for (s32 i = 0; i < aList.Count(); ++i)
	{
		bool foundFlag = false;
		for (s32 j = 0; j < anOther.Count() && !foundFlag; ++j)
			foundFlag = aList.GetData()[i]->IsSameSegment(anOther.GetData()[j]);
		if (!foundFlag)
			return false;
	}
	return true;
}

// Appends to what the list already holds, so calling it for several cells gathers their edges with
// shared ones entered once.
void TVNO_EdgeTriangle::CollectEdges(EdgeList& aList) const
{
	for (s32 i = 0; i < myEdges.Count(); ++i)
	{
		if (!IsInList(aList, myEdges.GetData()[i]))
			(void)aList.Add(myEdges.GetData()[i]);
	}
}

bool TVNO_EdgeTriangle::IsInList(const EdgeList& aList, const TVNO_Edge* anEdge)
{
	return IndexIn(aList, anEdge) >= 0;
}
