// Queries over an edge quad tree that the navigation mesh's hull code needs
// beside the tree's own (insert, crossing, exact look-up), and the point
// helpers of the outline collection:
// - Trim: shrinks every node's item array to its size (once per tree after a
//   path level is loaded);
// - Collect: the open edges (linking one cell or none) inside a hull that run
//   parallel to a direction;
// - Snap: the edge end point nearest to a point within a squared distance;
// - AddUniquePoint and SortPointsAlong: an exact-duplicate-free point list,
//   stably sorted by the projection on a direction.
// One thread at a time, as the trees themselves.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector2f.h"

class TVNO_Edge;
class TVNO_EdgeQuadTree;
class TVNO_Hull;

namespace TVNO_EdgeTreeQueries
{
	void Trim(TVNO_EdgeQuadTree& aNode);
	// Appends every edge of the tree that links one cell or none, whose
	// direction equals aRawDirection exactly or whose normalised direction has
	// an absolute dot product of at least 0.95 with aUnitDirection, and whose
	// two end points lie in the hull (TVNO_Hull::ContainsPoint).
	void Collect(const TVNO_EdgeQuadTree& aNode, const TVNO_Hull& aHull, QC_GrowingArray<TVNO_Edge*>& anOut,
		const QC_Vector2f& aUnitDirection, const QC_Vector2f& aRawDirection);
	// An end point equal to aPoint answers at once with distance 0; otherwise
	// the nearest end point closer than aBestDistance2 replaces aOut and
	// aBestDistance2 and the answer is true.
	bool Snap(const TVNO_EdgeQuadTree& aNode, const QC_Vector2f& aPoint, QC_Vector2f& aOut, float& aBestDistance2);

	// Appends the point unless an exactly equal one is present.
	void AddUniquePoint(QC_GrowingArray<QC_Vector2f>& aPoints, const QC_Vector2f& aPoint);
	// Stable sort by ascending (point - aStart) . aDirection (aDirection as given).
	void SortPointsAlong(QC_GrowingArray<QC_Vector2f>& aPoints, const QC_Vector2f& aStart, const QC_Vector2f& aDirection);
}
