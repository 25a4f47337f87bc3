/*
 * Grows one outline polygon from overlapping rectangles and answers crossing, distance and inside
 * queries on it. AddBox only queues boxes; Build offers them to MergeBox in passes, which walks
 * the old outline and the new box together, writes the border of their union to the scratch
 * outline and swaps it in. Segment and nearest-point queries read the outline while the inside
 * tests read the merged boxes, so both arrays have to describe the same shape. The walk relies on
 * counter-clockwise order, on horizontal and vertical edges, and on crossings that copy
 * coordinates instead of computing them, because points are compared exactly.
 */
#include "QC_AABBHull2f.h"

#include "QC_Debug.h"

#include <cmath>
#include <utility>

namespace
{
	const float ourAddTolerance = 0.01f;
	// Start value for the best squared distance in the searches; a candidate at this squared
	// distance or beyond is not picked.
	const float ourFarAway = 1e30f;
	const s32 ourMaxCycles = 50;
	// A box has four corners, so five in a row without a crossing means the walk has gone right
	// round it.
	const s32 ourMaxCornersWithoutCrossing = 5;

	typedef QC_AABBHull2f::Box Box;

	float Distance2(const QC_Vector2f& aA, const QC_Vector2f& aB) { return (aB - aA).Length2(); }

	// Strict comparisons: (0,0,1,1) and (1,0,2,1) share only an edge and do not overlap.
	bool HasPositiveOverlap(const Box& aA, const Box& aB)
	{
		return aA.minX < aB.maxX && aB.minX < aA.maxX && aA.minY < aB.maxY && aB.minY < aA.maxY;
	}

	// aInner within aOuter grown by aMargin on every side (borders included).
	bool IsWithin(const Box& aInner, const Box& aOuter, float aMargin)
	{
		return aInner.minX >= aOuter.minX - aMargin && aInner.maxX <= aOuter.maxX + aMargin && aInner.minY >= aOuter.minY - aMargin
			&& aInner.maxY <= aOuter.maxY + aMargin;
	}

	bool IsInClosedBox(const Box& aBox, const QC_Vector2f& aPoint)
	{
		return aPoint.x >= aBox.minX && aPoint.x <= aBox.maxX && aPoint.y >= aBox.minY && aPoint.y <= aBox.maxY;
	}

	bool IsInOpenBox(const Box& aBox, const QC_Vector2f& aPoint)
	{
		return aPoint.x > aBox.minX && aPoint.x < aBox.maxX && aPoint.y > aBox.minY && aPoint.y < aBox.maxY;
	}

	// aValue between aEnd0 and aEnd1, both included, in either order.
	bool IsBetweenClosed(float aValue, float aEnd0, float aEnd1)
	{
		return aEnd0 <= aEnd1 ? aValue >= aEnd0 && aValue <= aEnd1 : aValue >= aEnd1 && aValue <= aEnd0;
	}

	// aValue strictly between aEnd0 and aEnd1, in either order.
	bool IsBetweenOpen(float aValue, float aEnd0, float aEnd1)
	{
		return aEnd0 <= aEnd1 ? aValue > aEnd0 && aValue < aEnd1 : aValue > aEnd1 && aValue < aEnd0;
	}

	// aValue in the range from aStart (included) to aEnd (excluded).
	bool IsInHalfOpenRange(float aValue, float aStart, float aEnd)
	{
		// The range may run downwards: from 4 to 0 it holds 4 but not 0. A corner thus belongs
		// only to the edge that starts there, not also to the one that ends there.
		return aStart <= aEnd ? aValue >= aStart && aValue < aEnd : aValue <= aStart && aValue > aEnd;
	}

	// Zero counts as not positive, so callers rule out zero components first.
	bool HaveSameSign(float aA, float aB) { return (aA > 0.0f) == (aB > 0.0f); }

	// Whether a segment of direction aSegment passes into the region on the
	// left of an edge of direction aEdge (the inside of a counter-clockwise
	// box or outline).
	bool EntersThrough(const QC_Vector2f& aSegment, const QC_Vector2f& aEdge)
	{
		// Upward movement crosses to the left of an edge that runs towards +x, and downward
		// movement to the left of one that runs towards -x. For vertical edges the signs have to
		// differ: moving towards -x enters through an edge that runs up.
		if (aSegment.y != 0.0f && aEdge.x != 0.0f && HaveSameSign(aSegment.y, aEdge.x))
			return true;
		return aSegment.x != 0.0f && aEdge.y != 0.0f && !HaveSameSign(aSegment.x, aEdge.y);
	}
}

QC_Vector2f QC_AABBHull2f::Box::GetCorner(s32 aIndex) const
{
	switch (aIndex)
	{
	case 0:
		return QC_Vector2f(minX, minY);
	case 1:
		return QC_Vector2f(maxX, minY);
	case 2:
		return QC_Vector2f(maxX, maxY);
	case 3:
		return QC_Vector2f(minX, maxY);
	default:
		return QC_Vector2f(0.0f, 0.0f);
	}
}

QC_AABBHull2f::QC_AABBHull2f()
{
	// Room grows by these steps; a hull of a few dozen boxes needs no more.
	myPendingBoxes.Init(0, 16);
	myMergedBoxes.Init(0, 16);
	myOutline.Init(0, 32);
	myScratchOutline.Init(0, 32);
}
QC_AABBHull2f::~QC_AABBHull2f() = default;

void QC_AABBHull2f::AddBox(const Box& aBox)
{
	for (s32 i = myPendingBoxes.Count(); i-- > 0;)
	{
		Box& pending = myPendingBoxes[i];
		if (IsWithin(aBox, pending, ourAddTolerance))
			return;
		if (!HasPositiveOverlap(aBox, pending))
			continue;
		// Two overlapping boxes with the same x range form a rectangle again, so one box can stand
		// for both: (0,0,4,2) and (0,1,4,5) become (0,0,4,5). The match is exact, as any
		// difference would make the union a different shape.
		if (aBox.minX == pending.minX && aBox.maxX == pending.maxX)
		{
			pending.minY = std::fmin(pending.minY, aBox.minY);
			pending.maxY = std::fmax(pending.maxY, aBox.maxY);
			return;
		}
		if (aBox.minY == pending.minY && aBox.maxY == pending.maxY)
		{
			pending.minX = std::fmin(pending.minX, aBox.minX);
			pending.maxX = std::fmax(pending.maxX, aBox.maxX);
			return;
		}
	}
	for (s32 i = 0; i < myPendingBoxes.Count();)
	{
		// After a removal the former last box sits at i, so i advances only when nothing was
		// removed.
		if (IsWithin(myPendingBoxes[i], aBox, 0.0f))
		{
			PrivRemoveCyclic(myPendingBoxes, i);
		}
		else
			++i;
	}
	myPendingBoxes.Add(aBox);
}

bool QC_AABBHull2f::Build()
{
	if (myPendingBoxes.Count() == 0)
		return false;
	// A box that touches nothing yet may overlap one merged later, so passes repeat as long as one
	// of them merged something. Since the outline is kept between calls, a later Build goes on
	// growing the same hull.
	for (;;)
	{
		bool mergedAnyFlag = false;
		for (s32 i = 0; i < myPendingBoxes.Count();)
		{
			// MergeBox gets a reference into the pending array; this holds because it adds only to
			// the other arrays, and the removal comes after it returns.
			if (MergeBox(myPendingBoxes[i]))
			{
				// The last box takes this place and is offered next.
				PrivRemoveCyclic(myPendingBoxes, i);
				mergedAnyFlag = true;
			}
			else
				++i;
		}
		if (myPendingBoxes.Count() == 0)
			return true;
		if (!mergedAnyFlag)
		{
			// The boxes left here are not connected to the hull. Clearing them keeps them out of
			// the next Build, while the hull merged so far stays.
			myPendingBoxes.SetSize(0);
			return false;
		}
	}
}

void QC_AABBHull2f::PrivRemoveCyclic(QC_GrowingArray<Box>& aBoxes, s32 anIndex)
{
	// Fills the gap with the last box, which is cheap but does not keep the order. The array must
	// not be empty.
	const s32 last = aBoxes.Count() - 1;
	aBoxes[anIndex] = aBoxes[last];
	aBoxes.SetSize(last);
}

bool QC_AABBHull2f::MergeBox(const Box& aBox)
{
	// The first box becomes the outline itself, its corners giving the counter-clockwise order
	// that later walks depend on.
	if (myOutline.Count() == 0)
	{
		myMergedBoxes.Add(aBox);
		for (s32 corner = 0; corner < 4; ++corner)
			myOutline.Add(aBox.GetCorner(corner));
		return true;
	}
	bool overlapFlag = false;
	for (s32 i = myMergedBoxes.Count(); i-- > 0 && !overlapFlag;)
		overlapFlag = HasPositiveOverlap(aBox, myMergedBoxes[i]);
	// Without a shared area the union would not be a single loop, so the box is refused and Build
	// may offer it again.
	if (!overlapFlag)
		return false;
	myMergedBoxes.Add(aBox);
	// The walk reads myOutline to the end, so it writes to the scratch array, and the swap happens
	// only after a complete walk.
	if (MergeBoxWithHullInternal(aBox))
	{
		myOutline.Swap(myScratchOutline);
		myScratchOutline.SetSize(0);
	}
	return true;
}

// Finds a point outside the box, which therefore stays on the border of the union and can start
// the walk. If all four extreme points lie in the box, so does the whole outline, and the result
// is -1.
s32 QC_AABBHull2f::PrivFindStart(const Box& aBox) const
{
	// Outline points with the smallest x, largest x, smallest y and largest
	// y, the first one winning ties.
	s32 extremes[4] = {0, 0, 0, 0};
	for (s32 i = 1; i < GetOutlinePointCount(); ++i)
	{
		const QC_Vector2f& point = myOutline[i];
		if (point.x < GetOutlinePoint(extremes[0]).x)
			extremes[0] = i;
		if (point.x > GetOutlinePoint(extremes[1]).x)
			extremes[1] = i;
		if (point.y < GetOutlinePoint(extremes[2]).y)
			extremes[2] = i;
		if (point.y > GetOutlinePoint(extremes[3]).y)
			extremes[3] = i;
	}
	for (s32 index : extremes)
		if (!IsInClosedBox(aBox, GetOutlinePoint(index)))
			return index;
	return -1;
}

// Follows the outline until it enters the box, then the box until it enters the outline, and so on
// back to the start. With outline (0,0,4,4) and box (2,2,6,6) it starts at (0,0), passes (4,0),
// turns onto the box at (4,2), takes (6,2), (6,6) and (2,6), returns to the outline at (2,4) and
// ends after (0,4): eight points.
bool QC_AABBHull2f::MergeBoxWithHullInternal(const Box& aBox)
{
	myScratchOutline.SetSize(0);
	const s32 start = PrivFindStart(aBox);
	if (start < 0)
	{
		// The box covers the whole outline.
		for (s32 corner = 0; corner < 4; ++corner)
			myScratchOutline.Add(aBox.GetCorner(corner));
		return true;
	}

	const s32 count = GetOutlinePointCount();
	QC_Vector2f current = GetOutlinePoint(start);
	AppendPoint(current);
	s32 index = start;
	for (s32 cycle = 0;; ++cycle)
	{
		// Bounds the alternation between outline and box, so that a walk which never gets back to
		// its start still ends.
		if (cycle >= ourMaxCycles)
		{
			QC_LOG("Hull builder sanity check failed! I give up.");
			return false;
		}

		// Along the outline until it enters the box.
		s32 boxEdge = -1;
		while (boxEdge < 0)
		{
			const s32 nextIndex = (index + 1) % count;
			const QC_Vector2f& next = GetOutlinePoint(nextIndex);
			const QC_Vector2f direction = next - current;
			float bestDistance2 = ourFarAway;
			QC_Vector2f crossing;
			for (s32 edge = 0; edge < 4; ++edge)
			{
				const QC_Vector2f c = aBox.GetCorner(edge);
				const QC_Vector2f d = aBox.GetCorner((edge + 1) & 3);
				QC_Vector2f candidate;
				if (!EntersThrough(direction, d - c) || !IntersectAxisSegments(current, next, c, d, candidate))
					continue;
				const float distance2 = Distance2(current, candidate);
				if (distance2 < bestDistance2)
				{
					bestDistance2 = distance2;
					crossing = candidate;
					boxEdge = edge;
				}
			}
			// Having switched, the walk continues from the crossing, not from the outline point
			// ahead. Without a crossing, reaching the start closes the loop; the start is already
			// the first point and is not added again.
			if (boxEdge >= 0)
			{
				AppendPoint(crossing);
				current = crossing;
			}
			else if (nextIndex == start)
				return true;
			else
			{
				AppendPoint(next);
				current = next;
				index = nextIndex;
			}
		}

		// Along the box until it enters the outline again.
		s32 outlineEdge = -1;
		for (s32 corners = 0; outlineEdge < 0; ++corners)
		{
			if (corners >= ourMaxCornersWithoutCrossing)
				return false;
			const QC_Vector2f corner = aBox.GetCorner((boxEdge + 1) & 3);
			const QC_Vector2f direction = corner - current;
			float bestDistance2 = ourFarAway;
			QC_Vector2f crossing;
			for (s32 j = 0; j < count; ++j)
			{
				const QC_Vector2f& c = GetOutlinePoint(j);
				const QC_Vector2f& d = GetOutlinePoint((j + 1) % count);
				QC_Vector2f candidate;
				if (!EntersThrough(direction, d - c) || !IntersectAxisSegments(current, corner, c, d, candidate))
					continue;
				const float distance2 = Distance2(current, candidate);
				// The outline may be concave, so one box side can enter it at several places; the
				// nearest one is where the walk must turn.
				if (distance2 < bestDistance2)
				{
					bestDistance2 = distance2;
					crossing = candidate;
					outlineEdge = j;
				}
			}
			if (outlineEdge >= 0)
			{
				AppendPoint(crossing);
				current = crossing;
				// Outline edge j starts at point j here, so the next stretch heads for point
				// outlineEdge + 1.
				index = outlineEdge;
			}
			else
			{
				AppendPoint(corner);
				current = corner;
				boxEdge = (boxEdge + 1) & 3;
			}
		}
	}
}

// Keeps the new outline free of repeated points and of points in the middle of a straight run:
// after (0,0), (4,0), adding (6,0) moves the last point to (6,0).
void QC_AABBHull2f::AppendPoint(const QC_Vector2f& aPoint)
{
	const s32 size = myScratchOutline.Count();
	if (size > 0 && myScratchOutline[size - 1] == aPoint)
		return;
	if (size >= 2)
	{
		QC_Vector2f& last = myScratchOutline[size - 1];
		const QC_Vector2f& beforeLast = myScratchOutline[size - 2];
		if (beforeLast.x == last.x && last.x == aPoint.x)
		{
			last.y = aPoint.y;
			return;
		}
		if (beforeLast.y == last.y && last.y == aPoint.y)
		{
			last.x = aPoint.x;
			return;
		}
	}
	myScratchOutline.Add(aPoint);
}

bool QC_AABBHull2f::IntersectAxisSegments(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC, const QC_Vector2f& aD, QC_Vector2f& aOutPoint)
{
	const float segmentWidth = std::fabs(aB.x - aA.x);
	const float segmentHeight = std::fabs(aB.y - aA.y);
	const float edgeWidth = std::fabs(aD.x - aC.x);
	const float edgeHeight = std::fabs(aD.y - aC.y);
	// The longer extent decides which way the segment runs; a parallel edge gives no crossing.
	// Both coordinates of the result are taken unchanged from the inputs, which AppendPoint's
	// exact comparisons need.
	if (segmentWidth > segmentHeight)
	{
		if (!(edgeHeight > edgeWidth))
			return false;
		if (!IsBetweenClosed(aC.x, aA.x, aB.x) || !IsInHalfOpenRange(aA.y, aC.y, aD.y))
			return false;
		aOutPoint = QC_Vector2f(aC.x, aA.y);
		return true;
	}
	if (!(edgeWidth > edgeHeight))
		return false;
	if (!IsInHalfOpenRange(aA.x, aC.x, aD.x) || !IsBetweenClosed(aC.y, aA.y, aB.y))
		return false;
	aOutPoint = QC_Vector2f(aA.x, aC.y);
	return true;
}

bool QC_AABBHull2f::IntersectSegmentEdge(const QC_Vector2f& aP, const QC_Vector2f& aQ, const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutPoint)
{
	if (std::fabs(aQ.x - aP.x) > std::fabs(aQ.y - aP.y))
	{
		const float y = aP.y;
		// Strictly between also means that aA.y and aB.y differ, so the division below cannot be
		// by zero. Edge (0,2)-(4,2) and segment (1,0)-(3,4) give x = 1 + 2 * 2 / 4 = 2.
		if (!IsBetweenOpen(y, aA.y, aB.y))
			return false;
		const float x = aA.x + (aB.x - aA.x) * (y - aA.y) / (aB.y - aA.y);
		if (!IsBetweenClosed(x, aP.x, aQ.x))
			return false;
		aOutPoint = QC_Vector2f(x, y);
		return true;
	}
	const float x = aP.x;
	if (!IsBetweenOpen(x, aA.x, aB.x))
		return false;
	const float y = aA.y + (aB.y - aA.y) * (x - aA.x) / (aB.x - aA.x);
	if (!IsBetweenClosed(y, aP.y, aQ.y))
		return false;
	aOutPoint = QC_Vector2f(x, y);
	return true;
}

bool QC_AABBHull2f::IntersectSegment(const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutPoint, s32* aOutEdge) const
{
	const s32 count = GetOutlinePointCount();
	if (count < 2)
		return false;
	float bestDistance2 = ourFarAway;
	s32 bestEdge = -1;
	QC_Vector2f best;
	for (s32 edge = 0; edge < count; ++edge)
	{
		QC_Vector2f crossing;
		// An edge is named by its end point here, unlike in the merge walk, where it is named by
		// its start point.
		if (!IntersectSegmentEdge(GetOutlinePoint((edge + count - 1) % count), GetOutlinePoint(edge), aA, aB, crossing))
			continue;
		const float distance2 = Distance2(aA, crossing);
		if (distance2 < bestDistance2)
		{
			bestDistance2 = distance2;
			best = crossing;
			bestEdge = edge;
		}
	}
	if (bestEdge < 0)
		return false;
	aOutPoint = best;
	if (aOutEdge)
		*aOutEdge = bestEdge;
	return true;
}

bool QC_AABBHull2f::IntersectSegmentNearFar(const QC_Vector2f& aA, const QC_Vector2f& aB, QC_Vector2f& aOutNear, QC_Vector2f& aOutFar, s32* aOutNearEdge, s32* aOutFarEdge) const
{
	const s32 count = GetOutlinePointCount();
	if (count < 2)
		return false;
	float nearDistance2 = ourFarAway;
	// Below any squared distance, so the first crossing found is taken as the farthest too.
	float farDistance2 = -1.0f;
	s32 nearEdge = -1;
	s32 farEdge = -1;
	QC_Vector2f nearPoint;
	QC_Vector2f farPoint;
	s32 crossings = 0;
	for (s32 edge = 0; edge < count; ++edge)
	{
		QC_Vector2f crossing;
		if (!IntersectSegmentEdge(GetOutlinePoint((edge + count - 1) % count), GetOutlinePoint(edge), aA, aB, crossing))
			continue;
		++crossings;
		const float distance2 = Distance2(aA, crossing);
		if (distance2 < nearDistance2)
		{
			nearDistance2 = distance2;
			nearPoint = crossing;
			nearEdge = edge;
		}
		if (distance2 > farDistance2)
		{
			farDistance2 = distance2;
			farPoint = crossing;
			farEdge = edge;
		}
	}
	// For the outline (0,0,4,4), the segment (-1,2)-(6,2) crosses at x = 0 and x = 4 and succeeds
	// with edges 0 and 2; ending at (2,2) it crosses once and fails.
	if (crossings == 0 || (crossings & 1) != 0)
		return false;
	aOutNear = nearPoint;
	aOutFar = farPoint;
	if (aOutNearEdge)
		*aOutNearEdge = nearEdge;
	if (aOutFarEdge)
		*aOutFarEdge = farEdge;
	return true;
}

bool QC_AABBHull2f::ClosestPoint(const QC_Vector2f& aPoint, QC_Vector2f& aOutPoint, s32* aOutEdge) const
{
	const s32 count = GetOutlinePointCount();
	if (count == 0)
		return false;
	float bestDistance2 = ourFarAway;
	s32 bestEdge = 0;
	QC_Vector2f best = GetOutlinePoint(0);
	for (s32 edge = 0; edge < count; ++edge)
	{
		const QC_Vector2f& from = GetOutlinePoint((edge + count - 1) % count);
		const QC_Vector2f& to = GetOutlinePoint(edge);
		// Starting from an end point fixes the coordinate that is constant along the edge; the
		// other one is clamped to the edge. For (2,-3) and edge (0,0)-(4,0) this gives (2,0), at
		// squared distance 9.
		QC_Vector2f candidate = from;
		if (std::fabs(to.x - from.x) > std::fabs(to.y - from.y))
			candidate.x = std::fmin(std::fmax(aPoint.x, std::fmin(from.x, to.x)), std::fmax(from.x, to.x));
		else
			candidate.y = std::fmin(std::fmax(aPoint.y, std::fmin(from.y, to.y)), std::fmax(from.y, to.y));
		const float distance2 = Distance2(aPoint, candidate);
		if (distance2 < bestDistance2)
		{
			bestDistance2 = distance2;
			best = candidate;
			bestEdge = edge;
		}
	}
	aOutPoint = best;
	if (aOutEdge)
		*aOutEdge = bestEdge;
	return true;
}

bool QC_AABBHull2f::IsInsideOpen(const QC_Vector2f& aPoint) const
{
	// Boxes are tested one by one, so a point on a border shared by two boxes and strictly inside
	// none is not inside.
	for (s32 i = myMergedBoxes.Count(); i-- > 0;)
		if (IsInOpenBox(myMergedBoxes[i], aPoint))
			return true;
	return false;
}

bool QC_AABBHull2f::IsInsideClosed(const QC_Vector2f& aPoint) const
{
	for (s32 i = myMergedBoxes.Count(); i-- > 0;)
		if (IsInClosedBox(myMergedBoxes[i], aPoint))
			return true;
	return false;
}

bool QC_AABBHull2f::OverlapsAnyBox(const Box* aBoxes, s32 aCount, const Box& aBox)
{
	for (s32 i = 0; i < aCount; ++i)
		if (HasPositiveOverlap(aBoxes[i], aBox))
			return true;
	return false;
}

bool QC_AABBHull2f::InsertPoint(const QC_Vector2f& aPoint, s32 aEdge)
{
	const s32 count = GetOutlinePointCount();
	if (count < 2 || aEdge < 0 || aEdge >= count)
		return false;
	if (GetOutlinePoint(aEdge) == aPoint || GetOutlinePoint((aEdge + 1) % count) == aPoint)
		return false;
	// The points from aEdge on move up by one, so edge indices obtained earlier may no longer fit.
	// The merged boxes, and with them the inside tests, are unaffected.
	return myOutline.InsertAt(aEdge, aPoint);
}
