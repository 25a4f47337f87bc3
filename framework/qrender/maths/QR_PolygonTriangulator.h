// QR_PolygonTriangulator: cuts one planar polygon (any plane in 3D, concave
// allowed, no holes) into triangles by ear clipping, always cutting the ear
// with the shortest diagonal, which keeps the triangles compact.
//
// The polygon is a list of vertex numbers into the caller's point array (the
// point of vertex v is three floats at byte 12 * v). Triangulate appends
// three entries per triangle to the caller's output: positions in the given
// list (0 to count - 1), not vertex numbers, each triangle in polygon order so
// that it keeps the polygon's winding.
//
// No errors: fewer than three corners or a zero normal (every corner on one
// line) give nothing; when no ear is left (self-intersecting corners) the
// triangles found so far are the whole result. O(n^3) per polygon, for the
// small polygons of a model. A short-lived object, usually on the stack; one
// thread at a time; reusable for the next polygon.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class QR_PolygonTriangulator
{
public:
	QR_PolygonTriangulator();

	void Triangulate(const float* aPoints, const s32* aVertexNumbers, s32 aCount, QC_GrowingArray<s32>& anOutput);

	// The steps of Triangulate: the unit normal of the corners left (zero for
	// a degenerate polygon), and one cut (false when the polygon is done or no
	// ear is left).
	void ComputeNormal();
	[[nodiscard]] bool ClipEar(QC_GrowingArray<s32>& anOutput);

	const QC_Vector3f& GetNormal() const { return myNormal; }

private:
	QC_Vector3f PrivPoint(s32 aCorner) const;

	QC_GrowingArray<s32> myCorners;
	QC_GrowingArray<s32> myPositions;
	const float* myPoints;
	s32 myPointStride;
	QC_Vector3f myNormal;
};
