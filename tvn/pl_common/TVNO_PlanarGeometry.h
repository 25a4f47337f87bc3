// Exact predicates on points of the ground plane, used by the navigation
// mesh (edges, cells, hulls and the quad trees) for every crossing, clipping
// and containment decision. A QC_Vector2f holds world x in x and world z in
// y. All arithmetic is in 32-bit floats and comparisons are exact unless a
// tolerance is named: two cuts of the same mesh must make the same cells bit
// for bit on every machine, so nothing here may be "simplified" algebraically.
//
// cross(u, v) = u.x * v.z - u.z * v.x. The segment a->b is a + t (b - a) for
// t in [0, 1]. Pure functions: any thread, no allocation, no state.
#pragma once

#include "QC_Types.h"
#include "QC_Vector2f.h"

// Segment a0->a1 against segment b0->b1. False for parallel or collinear
// segments and for segments starting at the same point (a0 = b0); an end
// point lying on the other segment counts as a crossing.
[[nodiscard]] bool SegmentsCross(const QC_Vector2f& aA0, const QC_Vector2f& aA1, const QC_Vector2f& aB0, const QC_Vector2f& aB1);

// Where the segment s0->s1 meets the unbounded line through l0 and l1. A
// shared end point is answered exactly (s0 when it equals l0 or l1, s1 when
// it equals l0 or l1); otherwise the point is computed from the segment's
// nearer end. False when the segment is parallel to the line or misses it.
[[nodiscard]] bool ClipSegmentByLine(const QC_Vector2f& aS0, const QC_Vector2f& aS1, const QC_Vector2f& aL0, const QC_Vector2f& aL1, QC_Vector2f& aOutPoint);

// Crossing point of the segments a0->a1 and b0->b1. Shared end points are
// answered exactly. Parameters just outside [0, 1] are snapped onto it: in
// mode 1 within 1e-6; in any other mode the bounds are -1e-10 and
// 1.0000000001, 64-bit constants compared with 32-bit parameters (so the
// upper snap never changes a value). The point is computed from the end
// nearest in parameter. False for parallel segments or no crossing.
[[nodiscard]] bool IntersectSegments(const QC_Vector2f& aA0, const QC_Vector2f& aA1, const QC_Vector2f& aB0, const QC_Vector2f& aB1, u8 aToleranceMode, QC_Vector2f& aOutPoint);

// The closed triangle (a, b, c) contains p (sides and corners included); a
// zero-area triangle contains nothing.
[[nodiscard]] bool PointInTriangle(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC, const QC_Vector2f& aP);

// Some side of the triangle (t0->t1, t1->t2, t2->t0, each as the first
// segment) crosses the segment s0->s1 by SegmentsCross.
[[nodiscard]] bool SegmentCrossesTriangle(const QC_Vector2f& aS0, const QC_Vector2f& aS1, const QC_Vector2f& aT0, const QC_Vector2f& aT1, const QC_Vector2f& aT2);

// All of p0, p1, p2 lie in the triangle (c0, c1, c2) by PointInTriangle.
[[nodiscard]] bool TriangleInTriangle(const QC_Vector2f& aC0, const QC_Vector2f& aC1, const QC_Vector2f& aC2, const QC_Vector2f& aP0, const QC_Vector2f& aP1, const QC_Vector2f& aP2);

// Some side of triangle t crosses triangle u (after a bounding-box
// rejection). One triangle wholly inside the other, without a crossing
// side, gives false.
[[nodiscard]] bool TrianglesCross(const QC_Vector2f aT[3], const QC_Vector2f aU[3]);

// The three points lie on one line, exactly (two equal points count).
[[nodiscard]] bool ArePointsCollinear(const QC_Vector2f& aA, const QC_Vector2f& aB, const QC_Vector2f& aC);

// The first when greater, else the second / the first when smaller, else
// the second.
[[nodiscard]] inline float MaxOfTwo(float aFirst, float aSecond) { return aFirst > aSecond ? aFirst : aSecond; }
[[nodiscard]] inline float MinOfTwo(float aFirst, float aSecond) { return aFirst < aSecond ? aFirst : aSecond; }
