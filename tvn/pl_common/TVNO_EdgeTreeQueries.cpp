/*
 * Walks the edge quad tree to find border edges inside a hull or the edge end nearest to a point,
 * with helpers for lists of points. Collect and Snap handle a node's own items first and then
 * descend only into children that pass a position test, passing their results down by reference.
 */
#include "TVNO_EdgeTreeQueries.h"

#include "TVNO_Edge.h"
#include "TVNO_Hull.h"
#include "TVNO_QuadTree.h"

#include "QC_Sort.h"

#include <cmath>

void TVNO_EdgeTreeQueries::Trim(TVNO_EdgeQuadTree& aNode)
{
	// The tree hands its item lists out read-only; shrinking the storage keeps
	// every item and its order, so the node's bookkeeping is unchanged.
	auto& items = const_cast<QC_GrowingArray<TVNO_Edge*>&>(aNode.GetItems());
	items.Resize(items.Count());
	for (s32 i = 0; i < 4; ++i)
		if (TVNO_EdgeQuadTree* child = aNode.GetChild(i))
			Trim(*child);
}

void TVNO_EdgeTreeQueries::Collect(const TVNO_EdgeQuadTree& aNode, const TVNO_Hull& aHull, QC_GrowingArray<TVNO_Edge*>& anOut,
	const QC_Vector2f& aUnitDirection, const QC_Vector2f& aRawDirection)
{
	const auto& items = aNode.GetItems();
	for (s32 i = 0; i < items.Count(); ++i)
	{
		TVNO_Edge* edge = items[i];
		// An edge with two cells lies inside the mesh; only border and unlinked edges are wanted.
		if (edge->LinkCount() > 1)
			continue;
		bool parallelFlag = edge->myDirection == aRawDirection;
		if (!parallelFlag)
		{
			QC_Vector2f unit = edge->myDirection;
			unit.Normalize();
			// The absolute value accepts opposite directions too, and 0.95 allows about 18
			// degrees. Against (1,0), a direction of (10,3) gives 0.958 and passes, while (10,4)
			// gives 0.928 and fails.
			parallelFlag = std::fabs(unit.Dot(aUnitDirection)) >= 0.95f;
		}
		if (parallelFlag && aHull.ContainsPoint(edge->myPoint0) && aHull.ContainsPoint(edge->myPoint1))
			anOut.Add(edge);
	}
	QC_Vector2f mean = aHull.GetCentroid();
	for (s32 i = 0; i < 4; ++i)
	{
		const TVNO_EdgeQuadTree* child = aNode.GetChild(i);
		if (!child)
			continue;
		// The three tests cover a hull lying wholly within the child, a hull covering the child,
		// and a partial overlap.
		if (child->ContainsPoint(mean) || aHull.ContainsPoint(child->GetCenter()) || aHull.CrossesRectangle(child->GetMin(), child->GetMax()))
			Collect(*child, aHull, anOut, aUnitDirection, aRawDirection);
	}
}

bool TVNO_EdgeTreeQueries::Snap(const TVNO_EdgeQuadTree& aNode, const QC_Vector2f& aPoint, QC_Vector2f& aOut, float& aBestDistance2)
{
	bool foundFlag = false;
	const auto& items = aNode.GetItems();
	for (s32 i = 0; i < items.Count(); ++i)
	{
		const TVNO_Edge* edge = items[i];
		for (const QC_Vector2f* end : {&edge->myPoint0, &edge->myPoint1})
		{
			if (*end == aPoint)
			{
				aOut = aPoint;
				aBestDistance2 = 0.0f;
				return true;
			}
			float distance2 = (*end - aPoint).Length2();
			// The caller's starting value acts as a squared search radius: 0.25 accepts only ends
			// nearer than 0.5. On a tie the earlier end stays, and if nothing is nearer aOut is
			// left untouched.
			if (distance2 < aBestDistance2)
			{
				aOut = *end;
				aBestDistance2 = distance2;
				foundFlag = true;
			}
		}
	}
	for (s32 i = 0; i < 4 && aBestDistance2 > 0.0f; ++i)
	{
		const TVNO_EdgeQuadTree* child = aNode.GetChild(i);
		if (child && child->ContainsPoint(aPoint) && Snap(*child, aPoint, aOut, aBestDistance2))
			foundFlag = true;
	}
	return foundFlag;
}

void TVNO_EdgeTreeQueries::AddUniquePoint(QC_GrowingArray<QC_Vector2f>& aPoints, const QC_Vector2f& aPoint)
{
	// An array that cannot grow logs it; the point is then left out.
	(void)aPoints.AddUnique(aPoint);
}

void TVNO_EdgeTreeQueries::SortPointsAlong(QC_GrowingArray<QC_Vector2f>& aPoints, const QC_Vector2f& aStart, const QC_Vector2f& aDirection)
{
	QC_Vector2f* begin = aPoints.GetData();
	if (!begin)
		return;
	QC_StableSort(begin, begin + aPoints.Count(), [&](const QC_Vector2f& a, const QC_Vector2f& b) {
		// Only the order of the projections matters, so the direction need not have unit length.
		// Points with equal projections keep their order.
		return (a - aStart).Dot(aDirection) < (b - aStart).Dot(aDirection);
	});
}
