/*
 * Answers crossing, clipping and containment questions for segments and triangles on the ground
 * plane, where a vector's y holds z. The segment tests rest on the 2D cross product, whose zero
 * marks parallel or zero-length input and is answered false. The triangle tests are built from
 * SegmentsCross and PointInTriangle. Comparisons are exact, and borders count as inside, except
 * that IntersectSegments first snaps parameters just outside 0 to 1.
 */
#include "TVNO_PlanarGeometry.h"

#include <cmath>

namespace
{
	inline float Cross(const QC_Vector2f& aU, const QC_Vector2f& aV) { return aU.x * aV.y - aU.y * aV.x; }

	// Parameter snapping of IntersectSegments. The bounds are doubles on
	// purpose: compared with a float parameter, 1.0000000001 equals 1 after
	// rounding to float, so only the lower bound of mode 0 ever snaps.
	float SnapParameter(float aValue, u8 aToleranceMode)
	{
		// With mode 1 a parameter of -5e-7 becomes 0 and the segments meet; with any other mode it
		// stays negative and they miss.
		const double lower = aToleranceMode == 1 ? -1e-6 : -1e-10;
		const double upper = aToleranceMode == 1 ? 1.000001 : 1.0000000001;
		if (aValue > lower && aValue < 0.0f)
			return 0.0f;
		if (aValue > 1.0f && aValue < upper)
			return 1.0f;
		return aValue;
	}
}

bool SegmentsCross(const QC_Vector2f& aA0, const QC_Vector2f& aA1, const QC_Vector2f& aB0, const QC_Vector2f& aB1)
{
	const QC_Vector2f d = aB1 - aB0;
	const QC_Vector2f e = aA1 - aA0;
	const float l = Cross(d, e);
	if (l == 0.0f)
		return false;
	const QC_Vector2f w = aB0 - aA0;
	// a / l is the crossing's place along B and b / l its place along A; comparing with l avoids
	// the division. For A (0,0)-(4,0) and B (1,-1)-(1,3), l = -16 and a = b = -4: a quarter along
	// each, so they cross.
	const float a = Cross(e, w);
	const float b = Cross(d, w);
	// Both are zero when the segments start at the same point, and that pair is answered false.
	if (std::fabs(a) + std::fabs(b) == 0.0f)
		return false;
	// The sign of l turns the comparisons round, as it would in multiplying an inequality by it.
	if (l > 0.0f)
		return a >= 0.0f && a <= l && b >= 0.0f && b <= l;
	return a <= 0.0f && a >= l && b <= 0.0f && b >= l;
}

bool ClipSegmentByLine(const QC_Vector2f& aS0, const QC_Vector2f& aS1, const QC_Vector2f& aL0, const QC_Vector2f& aL1, QC_Vector2f& aOutPoint)
{
	const QC_Vector2f line = aL1 - aL0;
	const QC_Vector2f segment = aS1 - aS0;
	const float l = Cross(line, segment);
	if (std::fabs(l) == 0.0f)
		return false;
	// A shared end is returned as it stands, so the result equals that vertex exactly, with no
	// rounding.
	if (aS0 == aL0 || aL1 == aS0)
	{
		aOutPoint = aS0;
		return true;
	}
	if (aL0 == aS1 || aL1 == aS1)
	{
		aOutPoint = aS1;
		return true;
	}
	const QC_Vector2f w = aL0 - aS0;
	const float n1 = Cross(line, w);
	const float n2 = Cross(segment, w);
	if (std::fabs(n1) + std::fabs(n2) == 0.0f)
		return false;
	// Only the place on the segment is limited; the line runs on past aL0 and aL1. Segment
	// (0,0)-(4,0) and line points (3,5), (3,6) give l = -4, n1 = -3, t = 0.75 and the point (3,0).
	const float t = n1 / l;
	if (t < 0.0f || t > 1.0f)
		return false;
	// Measured from the nearer end, which keeps the rounding small and gives aS1 itself at t = 1.
	if (t <= 0.5f)
		aOutPoint = aS0 + segment * t;
	else
		aOutPoint = aS1 - segment * (1.0f - t);
	return true;
}

bool IntersectSegments(const QC_Vector2f& aA0, const QC_Vector2f& aA1, const QC_Vector2f& aB0, const QC_Vector2f& aB1, u8 aToleranceMode, QC_Vector2f& aOutPoint)
{
	const QC_Vector2f d1 = aA1 - aA0;
	const QC_Vector2f d2 = aB1 - aB0;
	const float m = Cross(d1, d2);
	if (std::fabs(m) == 0.0f)
		return false;
	if (aA0 == aB0 || aA1 == aB0)
	{
		aOutPoint = aB0;
		return true;
	}
	if (aA0 == aB1 || aA1 == aB1)
	{
		aOutPoint = aB1;
		return true;
	}
	const QC_Vector2f w = aA0 - aB0;
	const float bigU = Cross(d2, w);
	const float bigV = Cross(d1, w);
	if (std::fabs(bigU) + std::fabs(bigV) == 0.0f)
		return false;
	const float inverse = 1.0f / m;
	// u runs along A and v along B. Snapping must come before the range test, which would
	// otherwise refuse the values it is meant to save.
	const float u = SnapParameter(inverse * bigU, aToleranceMode);
	const float v = SnapParameter(inverse * bigV, aToleranceMode);
	if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
		return false;
	// The point is worked out from whichever of the four ends has the smallest parameter distance.
	// With u = 0.9 and v = 0.3 the distances are 0.9, 0.1, 0.3 and 0.7, so it is aA1 - d1 * 0.1.
	const float w1 = 1.0f - u;
	if (v <= 0.5f)
	{
		if (u < v)
			aOutPoint = aA0 + d1 * u;
		else if (v <= w1)
			aOutPoint = aB0 + d2 * v;
		else
			aOutPoint = aA1 - d1 * w1;
	}
	else
	{
		const float w2 = 1.0f - v;
		if (u < w2)
			aOutPoint = aA0 + d1 * u;
		else if (w2 <= w1)
			aOutPoint = aB1 - d2 * w2;
		else
			aOutPoint = aA1 - d1 * w1;
	}
	return true;
}

bool PointInTriangle(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC, const QC_Vector2f& aP)
{
	const QC_Vector2f e1 = aB - aA;
	const QC_Vector2f e2 = aC - aA;
	const QC_Vector2f q = aP - aA;
	float e = 0.0f;
	float f = 0.0f;
	// Solves q = e1 * e + e2 * f, dividing by e1.x or, when AB has no extent in x, by e2.x and
	// e1.y. Triangle (0,0), (4,0), (0,4) with point (1,1) gives g = 16, f = 0.25, e = 0.25:
	// inside. Either winding works, and a triangle without area holds no point.
	if (e1.x != 0.0f)
	{
		const float g = e2.y * e1.x - e1.y * e2.x;
		if (g == 0.0f)
			return false;
		f = (q.y * e1.x - e1.y * q.x) / g;
		if (f < 0.0f || f > 1.0f)
			return false;
		e = (q.x - e2.x * f) / e1.x;
	}
	else
	{
		if (e2.x == 0.0f)
			return false;
		f = q.x / e2.x;
		if (f < 0.0f || f > 1.0f)
			return false;
		if (e1.y == 0.0f)
			return false;
		e = (q.y - e2.y * f) / e1.y;
	}
	return e >= 0.0f && e + f <= 1.0f;
}

bool SegmentCrossesTriangle(const QC_Vector2f& aS0, const QC_Vector2f& aS1, const QC_Vector2f& aT0, const QC_Vector2f& aT1, const QC_Vector2f& aT2)
{
	// Tests the outline only: a segment lying wholly inside the triangle gives false.
	return SegmentsCross(aT0, aT1, aS0, aS1) || SegmentsCross(aT1, aT2, aS0, aS1) || SegmentsCross(aT2, aT0, aS0, aS1);
}

bool TriangleInTriangle(const QC_Vector2f& aC0, const QC_Vector2f& aC1, const QC_Vector2f& aC2, const QC_Vector2f& aP0, const QC_Vector2f& aP1, const QC_Vector2f& aP2)
{
	// A triangle is convex, so holding the three corners means holding all of the other triangle.
	return PointInTriangle(aC0, aC1, aC2, aP0) && PointInTriangle(aC0, aC1, aC2, aP1) && PointInTriangle(aC0, aC1, aC2, aP2);
}

bool TrianglesCross(const QC_Vector2f aT[3], const QC_Vector2f aU[3])
{
	const float tMaxX = MaxOfTwo(MaxOfTwo(aT[0].x, aT[1].x), aT[2].x);
	const float tMaxZ = MaxOfTwo(MaxOfTwo(aT[0].y, aT[1].y), aT[2].y);
	const float tMinX = MinOfTwo(MinOfTwo(aT[0].x, aT[1].x), aT[2].x);
	const float tMinZ = MinOfTwo(MinOfTwo(aT[0].y, aT[1].y), aT[2].y);
	const float uMaxX = MaxOfTwo(MaxOfTwo(aU[0].x, aU[1].x), aU[2].x);
	const float uMaxZ = MaxOfTwo(MaxOfTwo(aU[0].y, aU[1].y), aU[2].y);
	const float uMinX = MinOfTwo(MinOfTwo(aU[0].x, aU[1].x), aU[2].x);
	const float uMinZ = MinOfTwo(MinOfTwo(aU[0].y, aU[1].y), aU[2].y);
	// Spares up to nine segment tests when the bounding boxes are apart; boxes that merely touch
	// go on to them. A triangle strictly inside the other crosses no edge and gives false, which
	// TriangleInTriangle can tell apart.
	if (tMaxX < uMinX || tMaxZ < uMinZ || tMinX > uMaxX || tMinZ > uMaxZ)
		return false;
	return SegmentCrossesTriangle(aT[2], aT[0], aU[0], aU[1], aU[2]) || SegmentCrossesTriangle(aT[0], aT[1], aU[0], aU[1], aU[2]) ||
		SegmentCrossesTriangle(aT[1], aT[2], aU[0], aU[1], aU[2]);
}

bool ArePointsCollinear(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC)
{
	if (aB == aA || aA == aC || aC == aB)
		return true;
	const QC_Vector2f ab = aA - aB;
	const float d = ab.Length();
	if (d == 0.0f)
		return true;
	const QC_Vector2f n(ab.x / d, ab.y / d);
	const QC_Vector2f cb = aC - aB;
	// What is left of cb after taking away its part along AB; any remainder, however small, means
	// not collinear. With A (4,0) and B (0,0), C (9,0) leaves (0,0) and C (9,1) leaves (0,1).
	const QC_Vector2f r = cb - n * cb.Dot(n);
	return r.Length() == 0.0f;
}
