// Loose four-way trees over the ground plane of the navigation mesh:
// TVNO_EdgeQuadTree indexes the edges of one edge container by their end
// points, TVNO_PolygonQuadTree the cells of one triangle container by their
// bounding circles (centre and radius).
//
// A tree is its root node. Every node covers its nominal rectangle widened
// by 1 per cent of its size on every side, holds the items that fit in it
// but in none of its children, and splits into four when a leaf holds more
// than its threshold; neighbouring children overlap by about 2 per cent. An
// item records the node that holds it (myQuadTreeNode) and takes itself out
// of that node's list when it is released. The trees do not own their
// items. An item outside the root is not stored (Insert answers false).
//
// The mesh is built, cut and queried on one thread; nothing is locked.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_Edge;
class TVNO_EdgeTriangle;

// The circle (aCentre, aRadius) lies wholly inside the rectangle aMin to
// aMax: its centre is inside (bounds included), no corner lies inside or on
// the circle and no side meets it. An empty side never holds a circle. Shared
// by every tree that files items by their bounding circles.
bool TVNO_CircleInsideRectangle(const QC_Vector2f& aCentre, float aRadius, const QC_Vector2f& aMin, const QC_Vector2f& aMax);

// The node shared by both trees: Node is the tree class itself (children are
// Nodes), Item the indexed class.
template <typename Node, typename Item>
class TVNO_QuadTreeNode
{
public:
	typedef QC_GrowingArray<Item*> ItemList;

	// Deletes the children, the deepest first, and frees the item list; the
	// items stay.
	~TVNO_QuadTreeNode();
	TVNO_QuadTreeNode(const TVNO_QuadTreeNode&) = delete;
	TVNO_QuadTreeNode& operator=(const TVNO_QuadTreeNode&) = delete;

	// The point lies in the node's (widened) rectangle, bounds included.
	bool ContainsPoint(const QC_Vector2f& aPoint) const
	{
		return aPoint.x >= myMin.x && aPoint.x <= myMax.x && aPoint.y >= myMin.y && aPoint.y <= myMax.y;
	}
	// Takes the item out of this node's list (first occurrence, order kept).
	bool RemoveItem(Item* anItem) { return myItems.RemoveInOrder(anItem); }
	bool IsLeaf() const { return myIsLeaf != 0; }
	Node* GetChild(s32 anIndex) const { return myChildren[anIndex]; }
	const ItemList& GetItems() const { return myItems; }
	const QC_Vector2f& GetMin() const { return myMin; }
	const QC_Vector2f& GetMax() const { return myMax; }
	const QC_Vector2f& GetCenter() const { return myCenter; }
	s32 GetSplitThreshold() const { return mySplitThreshold; }

	// Makes this node, which holds no items yet, the copy of aSource: its
	// rectangle and threshold, children where it has them (made as a split
	// makes them) and its items in their order, each replaced by the item
	// aCopyOf gives for it, which is told its node. False when aCopyOf gives
	// null or the node is split where aSource is not.
	template <typename CopyOf>
	[[nodiscard]] bool CopyFrom(const Node& aSource, CopyOf aCopyOf);

protected:
	// A leaf for the nominal rectangle aLow-aHigh.
	TVNO_QuadTreeNode(const QC_Vector2f& aLow, const QC_Vector2f& aHigh, s32 aSplitThreshold);
	// Makes the four children and clears the leaf flag; the items stay here.
	void PrivMakeChildren();
	// Splits a leaf and inserts its items again at this node, so that those
	// that fit a child move down.
	void PrivSplitAndReinsert();

	Node* myChildren[4] = {nullptr, nullptr, nullptr, nullptr};
	u8 myIsLeaf = 1;
	ItemList myItems;
	QC_Vector2f myMin;
	QC_Vector2f myMax;
	QC_Vector2f myCenter;
	s32 mySplitThreshold = 0;
};

template <typename Node, typename Item>
template <typename CopyOf>
bool TVNO_QuadTreeNode<Node, Item>::CopyFrom(const Node& aSource, CopyOf aCopyOf)
{
	const TVNO_QuadTreeNode& source = aSource;
	myMin = source.myMin;
	myMax = source.myMax;
	myCenter = source.myCenter;
	mySplitThreshold = source.mySplitThreshold;
	myItems.Reserve(source.myItems.Count());
	for (s32 i = 0; i < source.myItems.Count(); ++i)
	{
		Item* item = aCopyOf(source.myItems.GetData()[i]);
		if (!item)
			return false;
		(void)myItems.Add(item);
		item->myQuadTreeNode = static_cast<Node*>(this);
	}
	if (source.IsLeaf())
		return IsLeaf();
	if (IsLeaf())
		PrivMakeChildren();
	for (s32 i = 0; i < 4; ++i)
	{
		if (!myChildren[i]->CopyFrom(*source.myChildren[i], aCopyOf))
			return false;
	}
	return true;
}

class TVNO_EdgeQuadTree : public TVNO_QuadTreeNode<TVNO_EdgeQuadTree, TVNO_Edge>
{
public:
	// The root over (0, 0) to (4000, 4000), threshold 20, already split.
	TVNO_EdgeQuadTree();

	// Stores the edge in the deepest node holding both its end points (bounds
	// included) and sets its node; false when it does not fit in this node.
	bool Insert(TVNO_Edge* anEdge);
	// Some edge crosses the segment p->q (SegmentsCross with p->q first and
	// the edge, point 0 to point 1, second).
	bool IntersectsSegment(const QC_Vector2f& aP, const QC_Vector2f& aQ) const;
	// The first edge whose end points are exactly a and b, in either order.
	TVNO_Edge* FindEdge(const QC_Vector2f& aA, const QC_Vector2f& aB) const;

private:
	friend class TVNO_QuadTreeNode<TVNO_EdgeQuadTree, TVNO_Edge>;
	TVNO_EdgeQuadTree(const QC_Vector2f& aLow, const QC_Vector2f& aHigh, s32 aSplitThreshold);
};

class TVNO_PolygonQuadTree : public TVNO_QuadTreeNode<TVNO_PolygonQuadTree, TVNO_EdgeTriangle>
{
public:
	typedef QC_GrowingArray<TVNO_EdgeTriangle*> CellList;

	// The root over (-1000, -1000) to (3000, 3000), threshold 5, already
	// split.
	TVNO_PolygonQuadTree();

	// Stores the cell in the deepest node that holds its bounding circle
	// wholly and sets its node; false when it does not fit in this node.
	bool Insert(TVNO_EdgeTriangle* aCell);
	// The first active cell that contains the point, or null.
	TVNO_EdgeTriangle* FindPolygonAt(const QC_Vector2f& aPoint) const;
	// Detaches and deletes every cell whose centre the given cell contains.
	void RemoveCovered(TVNO_EdgeTriangle* aCell);
	// Appends every cell Q whose edges cross the given cell P, or that
	// contains P's centre, or that P contains.
	void CollectTouching(TVNO_EdgeTriangle* aCell, CellList& aList) const;
	// Deactivates every cell whose centre lies within the radius of the point
	// (its container lists it as deactivated, even when it was already).
	void DeactivateInRadius(float aRadius, const QC_Vector2f& aPoint);

private:
	friend class TVNO_QuadTreeNode<TVNO_PolygonQuadTree, TVNO_EdgeTriangle>;
	TVNO_PolygonQuadTree(const QC_Vector2f& aLow, const QC_Vector2f& aHigh, s32 aSplitThreshold);
	// The child test of RemoveCovered and CollectTouching.
	bool PrivMayHoldTouching(TVNO_EdgeTriangle* aCell, const QC_Vector2f& aCellCenter) const;
};
