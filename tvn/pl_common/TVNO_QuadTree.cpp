/*
 * Files edges and cells in nested rectangles, so that a query visits only the parts of the plane
 * it can touch. Insert checks the node's own rectangle, offers the item to the children in index
 * order and keeps it where no child takes it; a leaf that grows past its threshold splits and
 * files its items again. Queries test a node's own items first and then descend, since an item may
 * rest at any depth. Each item names its node in myQuadTreeNode, so every move between nodes must
 * update that pointer.
 */
#include "TVNO_QuadTree.h"

#include "TVNO_Edge.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_PlanarGeometry.h"

namespace
{
	const s32 locItemStep = 8;
	// A leaf whose squared diagonal is this or less never splits; its
	// threshold becomes locUnsplittableThreshold instead.
	const float locSmallestSplitDiagonal2 = 1.0f;
	const s32 locUnsplittableThreshold = 200000;

	// These are the thresholds of the two roots; every child inherits its parent's value through
	// PrivMakeChildren.
	const s32 locEdgeThreshold = 20;
	const s32 locPolygonThreshold = 5;

	// The four sides of a rectangle: left, bottom, top and right.
	void GetSides(const QC_Vector2f& aMin, const QC_Vector2f& aMax, QC_Vector2f aOutStarts[4], QC_Vector2f aOutEnds[4])
	{
		aOutStarts[0] = QC_Vector2f(aMin.x, aMin.y);
		aOutEnds[0] = QC_Vector2f(aMin.x, aMax.y);
		aOutStarts[1] = QC_Vector2f(aMin.x, aMin.y);
		aOutEnds[1] = QC_Vector2f(aMax.x, aMin.y);
		aOutStarts[2] = QC_Vector2f(aMax.x, aMax.y);
		aOutEnds[2] = QC_Vector2f(aMin.x, aMax.y);
		aOutStarts[3] = QC_Vector2f(aMax.x, aMax.y);
		aOutEnds[3] = QC_Vector2f(aMax.x, aMin.y);
	}

	// The circle (aCenter, radius^2 aRadius2) meets the side from aStart along
	// aDelta, or lies too near one of its ends, or the side is empty.
	bool CircleBlockedBySide(const QC_Vector2f& aCenter, float aRadius2, const QC_Vector2f& aStart, const QC_Vector2f& aDelta)
	{
		const QC_Vector2f toStart = aStart - aCenter;
		// This also catches a side that lies wholly within the circle, where both crossings below
		// would fall outside 0 to 1.
		if (aRadius2 >= toStart.Length2() || aRadius2 >= (aStart + aDelta - aCenter).Length2())
			return true;
		const float a = aDelta.Length2();
		// An empty side has no direction, and a is the divisor below.
		if (a == 0.0f)
			return true;
		const float b = toStart.Dot(aDelta);
		// Points on the side are aStart + t * aDelta, and k is a quarter of the discriminant of
		// the quadratic for the t where they meet the circle. For centre (5, 5) and the side (0,
		// 0) to (0, 10), a is 100 and b is -50. Radius 3 gives k = 2500 - 41 * 100 = -1600, so
		// there is no contact; radius 6 gives k = 1100 and t of about 0.17 and 0.83, so the side
		// blocks.
		const float k = b * b - (toStart.Length2() - aRadius2) * a;
		if (k > 0.0f)
		{
			const float root = QC_Sqrt(k);
			const float t0 = (-b + root) / a;
			const float t1 = (-b - root) / a;
			return (t0 >= 0.0f && t0 <= 1.0f) || (t1 >= 0.0f && t1 <= 1.0f);
		}
		// The line only touches the circle; a touch within the side counts as blocked.
		if (k == 0.0f)
		{
			const float t = -b / a;
			return t >= 0.0f && t <= 1.0f;
		}
		return false;
	}
}

bool TVNO_CircleInsideRectangle(const QC_Vector2f& aCentre, float aRadius, const QC_Vector2f& aMin, const QC_Vector2f& aMax)
{
	// In this negated form a NaN coordinate fails as well, since every comparison with NaN is
	// false.
	if (!(aCentre.x >= aMin.x && aCentre.x <= aMax.x && aCentre.y >= aMin.y && aCentre.y <= aMax.y))
		return false;
	const float radius2 = aRadius * aRadius;
	// This is an early way out for two of the corners. A radius that just reaches a corner passes
	// here but is refused by the side test, which also covers the other two corners.
	if (radius2 > (aCentre - aMin).Length2() || radius2 > (aCentre - aMax).Length2())
		return false;
	QC_Vector2f starts[4];
	QC_Vector2f ends[4];
	GetSides(aMin, aMax, starts, ends);
	for (s32 side = 0; side < 4; ++side)
	{
		if (CircleBlockedBySide(aCentre, radius2, starts[side], ends[side] - starts[side]))
			return false;
	}
	return true;
}

// --- Shared node ---------------------------------------------------------------

template <typename Node, typename Item>
TVNO_QuadTreeNode<Node, Item>::TVNO_QuadTreeNode(const QC_Vector2f& aLow, const QC_Vector2f& aHigh, s32 aSplitThreshold)
	: mySplitThreshold(aSplitThreshold)
{
	// For the edge root, 0 to 4000 becomes -40 to 4040 on each axis, while the centre stays at
	// 2000.
	const QC_Vector2f size = aHigh - aLow;
	myCenter = aLow + size * 0.5f;
	myMin = aLow - size * 0.01f;
	myMax = aHigh + size * 0.01f;
	(void)myItems.Init(0, locItemStep);
}

template <typename Node, typename Item>
TVNO_QuadTreeNode<Node, Item>::~TVNO_QuadTreeNode()
{
	for (Node*& child : myChildren)
	{
		delete child;
		child = nullptr;
	}
}

template <typename Node, typename Item>
void TVNO_QuadTreeNode<Node, Item>::PrivMakeChildren()
{
	// On the edge root r is 4080 * 0.01 = 40.8, so the left children end at 2040.8 and the right
	// ones start at 1959.2 before their constructors widen them again. Without the overlap, even a
	// tiny item on the centre line would have to stay in the parent.
	const float r = (myMax.x - myMin.x) * 0.01f;
	const float h = (myMax.y - myMin.y) * 0.01f;
	const QC_Vector2f& m = myMin;
	const QC_Vector2f& c = myCenter;
	const QC_Vector2f& big = myMax;
	// In the child index, 1 stands for the high x half and 2 for the high y half, so child 3 is
	// high in both.
	myChildren[0] = new Node(QC_Vector2f(m.x, m.y), QC_Vector2f(c.x + r, c.y + h), mySplitThreshold);
	myChildren[1] = new Node(QC_Vector2f(c.x - r, m.y), QC_Vector2f(big.x, c.y + h), mySplitThreshold);
	myChildren[2] = new Node(QC_Vector2f(m.x, c.y - h), QC_Vector2f(c.x + r, big.y), mySplitThreshold);
	myChildren[3] = new Node(QC_Vector2f(c.x - r, c.y - h), QC_Vector2f(big.x, big.y), mySplitThreshold);
	myIsLeaf = 0;
}

template <typename Node, typename Item>
void TVNO_QuadTreeNode<Node, Item>::PrivSplitAndReinsert()
{
	PrivMakeChildren();
	// The items are copied out first because Insert may put some of them straight back into
	// myItems.
	ItemList items;
	(void)items.Init(myItems.Count(), locItemStep);
	for (s32 i = 0; i < myItems.Count(); ++i)
		(void)items.Add(myItems.GetData()[i]);
	(void)myItems.SetSize(0);
	// This node is no longer a leaf, so its own threshold is not tested again, but a child may
	// split in turn. If 21 edges all fit one child, that child passes 20 and splits as well.
	for (s32 i = 0; i < items.Count(); ++i)
	{
		Item* item = items.GetData()[i];
		// It fitted this node before the split, so it fits now; an item whose
		// extent changed without a re-insertion is kept out of the tree rather
		// than left naming this node.
		if (!static_cast<Node*>(this)->Insert(item))
			item->myQuadTreeNode = nullptr;
	}
}

// The member bodies above are visible only in this file, so both trees are instantiated here for
// the code that includes the header. CopyFrom has a template parameter of its own and is therefore
// defined in the header.
template class TVNO_QuadTreeNode<TVNO_EdgeQuadTree, TVNO_Edge>;
template class TVNO_QuadTreeNode<TVNO_PolygonQuadTree, TVNO_EdgeTriangle>;

// --- Edges -----------------------------------------------------------------------

TVNO_EdgeQuadTree::TVNO_EdgeQuadTree()
	: TVNO_QuadTreeNode(QC_Vector2f(0.0f, 0.0f), QC_Vector2f(4000.0f, 4000.0f), locEdgeThreshold)
{
	// Being split from the start, the root never meets the leaf test in Insert and may keep any
	// number of edges that fit none of its children.
	PrivMakeChildren();
}

TVNO_EdgeQuadTree::TVNO_EdgeQuadTree(const QC_Vector2f& aLow, const QC_Vector2f& aHigh, s32 aSplitThreshold)
	: TVNO_QuadTreeNode(aLow, aHigh, aSplitThreshold)
{
}

bool TVNO_EdgeQuadTree::Insert(TVNO_Edge* anEdge)
{
	// A rectangle is convex, so with both end points inside the whole edge is inside;
	// IntersectsSegment relies on this when it skips children.
	if (!ContainsPoint(anEdge->myPoint0) || !ContainsPoint(anEdge->myPoint1))
		return false;
	if (!IsLeaf())
	{
		for (TVNO_EdgeQuadTree* child : myChildren)
		{
			// The first child that accepts wins, so an edge within an overlap goes to the lower
			// index.
			if (child->Insert(anEdge))
				return true;
		}
	}
	(void)myItems.Add(anEdge);
	// This is set before a possible split, whose re-insertion then overwrites it with the deeper
	// node.
	anEdge->myQuadTreeNode = this;
	if (IsLeaf() && myItems.Count() > mySplitThreshold)
	{
		// More than 20 edges crowded into one spot could fit the same child at every level; this
		// limit ends the recursion.
		if ((myMax - myMin).Length2() <= locSmallestSplitDiagonal2)
			mySplitThreshold = locUnsplittableThreshold;
		else
			PrivSplitAndReinsert();
	}
	return true;
}

bool TVNO_EdgeQuadTree::IntersectsSegment(const QC_Vector2f& aP, const QC_Vector2f& aQ) const
{
	for (s32 i = 0; i < myItems.Count(); ++i)
	{
		const TVNO_Edge* edge = myItems.GetData()[i];
		if (SegmentsCross(aP, aQ, edge->myPoint0, edge->myPoint1))
			return true;
	}
	if (IsLeaf())
		return false;
	for (const TVNO_EdgeQuadTree* child : myChildren)
	{
		bool visit = child->ContainsPoint(aP) || child->ContainsPoint(aQ);
		if (!visit)
		{
			// A segment with both ends outside may still pass through the child, so it is tried
			// against the four sides.
			QC_Vector2f starts[4];
			QC_Vector2f ends[4];
			GetSides(child->myMin, child->myMax, starts, ends);
			for (s32 side = 0; side < 4 && !visit; ++side)
				visit = SegmentsCross(aP, aQ, starts[side], ends[side]);
		}
		if (visit && child->IntersectsSegment(aP, aQ))
			return true;
	}
	return false;
}

TVNO_Edge* TVNO_EdgeQuadTree::FindEdge(const QC_Vector2f& aA, const QC_Vector2f& aB) const
{
	for (s32 i = 0; i < myItems.Count(); ++i)
	{
		TVNO_Edge* edge = myItems.GetData()[i];
		if (edge->Matches(aA, aB))
			return edge;
	}
	if (IsLeaf())
		return nullptr;
	for (const TVNO_EdgeQuadTree* child : myChildren)
	{
		// An edge filed in a child has both ends inside it, so a child without aA cannot hold the
		// match. Overlapping children may both contain aA, so a miss in one goes on to the next.
		if (!child->ContainsPoint(aA))
			continue;
		if (TVNO_Edge* edge = child->FindEdge(aA, aB))
			return edge;
	}
	return nullptr;
}

// --- Cells -----------------------------------------------------------------------

TVNO_PolygonQuadTree::TVNO_PolygonQuadTree()
	: TVNO_QuadTreeNode(QC_Vector2f(-1000.0f, -1000.0f), QC_Vector2f(3000.0f, 3000.0f), locPolygonThreshold)
{
	PrivMakeChildren();
}

TVNO_PolygonQuadTree::TVNO_PolygonQuadTree(const QC_Vector2f& aLow, const QC_Vector2f& aHigh, s32 aSplitThreshold)
	: TVNO_QuadTreeNode(aLow, aHigh, aSplitThreshold)
{
}

bool TVNO_PolygonQuadTree::Insert(TVNO_EdgeTriangle* aCell)
{
	QC_Vector2f center;
	aCell->GetCenter(center);
	if (!TVNO_CircleInsideRectangle(center, aCell->myRadius, myMin, myMax))
		return false;
	if (!IsLeaf())
	{
		for (TVNO_PolygonQuadTree* child : myChildren)
		{
			if (child->Insert(aCell))
				return true;
		}
	}
	(void)myItems.Add(aCell);
	aCell->myQuadTreeNode = this;
	// There is no size limit as in the edge tree: a cell moves down only while a child can hold
	// its whole circle, which ends the descent for any radius above zero.
	if (IsLeaf() && myItems.Count() > mySplitThreshold)
		PrivSplitAndReinsert();
	return true;
}

TVNO_EdgeTriangle* TVNO_PolygonQuadTree::FindPolygonAt(const QC_Vector2f& aPoint) const
{
	for (s32 i = 0; i < myItems.Count(); ++i)
	{
		TVNO_EdgeTriangle* cell = myItems.GetData()[i];
		// A cell may be filed here and yet be inactive; such a cell is passed over and the search
		// goes on.
		if (cell->myIsActive && cell->ContainsPoint(aPoint))
			return cell;
	}
	if (IsLeaf())
		return nullptr;
	for (const TVNO_PolygonQuadTree* child : myChildren)
	{
		if (!child->ContainsPoint(aPoint))
			continue;
		if (TVNO_EdgeTriangle* cell = child->FindPolygonAt(aPoint))
			return cell;
	}
	return nullptr;
}

bool TVNO_PolygonQuadTree::PrivMayHoldTouching(TVNO_EdgeTriangle* aCell, const QC_Vector2f& aCellCenter) const
{
	// Two areas overlap when their borders cross or one encloses the other. The first test finds a
	// cell inside the rectangle, the second a rectangle inside the cell, the third crossing
	// borders.
	return ContainsPoint(aCellCenter) || aCell->ContainsPoint(myCenter) || aCell->CrossesRectangle(myMin, myMax);
}

void TVNO_PolygonQuadTree::RemoveCovered(TVNO_EdgeTriangle* aCell)
{
	// Deleting a cell takes it out of this very list, so the loop runs backwards: the entries that
	// move up have already been visited.
	for (s32 i = myItems.Count() - 1; i >= 0; --i)
	{
		// One deletion may shorten the list by more than one entry. If the step at index 4 leaves
		// three items, index 3 no longer exists and is skipped.
		if (i >= myItems.Count())
			continue;
		TVNO_EdgeTriangle* cell = myItems.GetData()[i];
		QC_Vector2f center;
		// The covering cell itself stays: its caller still holds it.
		if (cell == aCell || !aCell->ContainsPoint(cell->GetCenter(center)))
			continue;
		cell->DetachEdges();
		delete cell;
	}
	if (IsLeaf())
		return;
	QC_Vector2f center;
	aCell->GetCenter(center);
	for (TVNO_PolygonQuadTree* child : myChildren)
	{
		if (child->PrivMayHoldTouching(aCell, center))
			child->RemoveCovered(aCell);
	}
}

void TVNO_PolygonQuadTree::CollectTouching(TVNO_EdgeTriangle* aCell, CellList& aList) const
{
	QC_Vector2f center;
	aCell->GetCenter(center);
	for (s32 i = 0; i < myItems.Count(); ++i)
	{
		TVNO_EdgeTriangle* cell = myItems.GetData()[i];
		// Unlike RemoveCovered, this does not leave out aCell itself when it is filed in the tree,
		// and inactive cells are not filtered either.
		if (cell->EdgesCrossPolygon(aCell) || cell->ContainsPoint(center) || aCell->ContainsPolygon(cell))
			(void)aList.Add(cell);
	}
	if (IsLeaf())
		return;
	for (const TVNO_PolygonQuadTree* child : myChildren)
	{
		if (child->PrivMayHoldTouching(aCell, center))
			child->CollectTouching(aCell, aList);
	}
}

void TVNO_PolygonQuadTree::DeactivateInRadius(float aRadius, const QC_Vector2f& aPoint)
{
	const float radius2 = aRadius * aRadius;
	for (s32 i = 0; i < myItems.Count(); ++i)
	{
		TVNO_EdgeTriangle* cell = myItems.GetData()[i];
		QC_Vector2f center;
		if ((cell->GetCenter(center) - aPoint).Length2() <= radius2)
			cell->Deactivate();
	}
	if (IsLeaf())
		return;
	for (TVNO_PolygonQuadTree* child : myChildren)
	{
		// A cell's centre lies inside its node, so growing the rectangle by the radius misses
		// none. For a child from x 0 to 100 and radius 10, a point at x 105 is looked into and one
		// at 111 is not. The grown corners admit slightly too much, which the exact distance test
		// makes up for.
		if (aPoint.x >= child->myMin.x - aRadius && aPoint.x <= child->myMax.x + aRadius && aPoint.y >= child->myMin.y - aRadius &&
			aPoint.y <= child->myMax.y + aRadius)
			child->DeactivateInRadius(aRadius, aPoint);
	}
}
