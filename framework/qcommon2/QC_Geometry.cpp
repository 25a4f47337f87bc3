/*
 * Computes segment intersections, clipping, distances, angle turns and steps towards a target,
 * without keeping state between calls. Segments are handled as start + t * (end - start) with t in
 * [0, 1], and distances are mostly compared as squares to spare the root. The turning functions
 * wrap a difference, limit the step and wrap the resulting angle again. Parameter order differs
 * between functions, and many neighbouring parameters share a type, so swapped arguments still
 * compile: QC_ClipSegmentToBox takes the maximum corner before the minimum one.
 */
#include "QC_Geometry.h"

#include <cmath>

namespace
{
	// Below this squared length a segment is treated as a point.
	const float ourShortSegment2 = 1e-7f;

	float Square(float aValue) { return aValue * aValue; }



	float& Component(QC_Vector3f& aVector, s32 aAxis) { return aAxis == 0 ? aVector.x : (aAxis == 1 ? aVector.y : aVector.z); }
	float Component(const QC_Vector3f& aVector, s32 aAxis) { return aAxis == 0 ? aVector.x : (aAxis == 1 ? aVector.y : aVector.z); }

	// A point exactly on the surface counts as outside.
	bool IsStrictlyInside(const QC_Vector3f& aPoint, const QC_Vector3f& aCentre, float aRadius2)
	{
		return (aPoint - aCentre).Length2() < aRadius2;
	}
}

bool QC_IntersectSegmentSphere(const QC_Vector3f& aEnd, const QC_Vector3f& aCentre, float aRadius, const QC_Vector3f& aStart)
{
	const float radius2 = aRadius * aRadius;
	// The ends go first: this accepts short segments and lets the projection below give up when
	// the nearest point is an end.
	if (IsStrictlyInside(aStart, aCentre, radius2) || IsStrictlyInside(aEnd, aCentre, radius2))
		return true;
	const QC_Vector3f d = aEnd - aStart;
	const float length2 = d.Length2();
	if (length2 < ourShortSegment2)
		return false;
	// t places the foot of the perpendicular from the centre. Start (0,0,0), end (10,0,0) and
	// centre (4,1,0) give 40 / 100 = 0.4, the point (4,0,0), at distance 1 from the centre.
	const float t = (aCentre - aStart).Dot(d) / length2;
	if (t < 0.0f || t > 1.0f)
		return false;
	return IsStrictlyInside(aStart + d * t, aCentre, radius2);
}

bool QC_SegmentSphereEntry(const QC_Vector3f& aCentre, const QC_Vector3f& aEnd, QC_Vector3f& aOutPoint, float aRadius, const QC_Vector3f& aStart)
{
	const float radius2 = aRadius * aRadius;
	if (IsStrictlyInside(aStart, aCentre, radius2))
	{
		aOutPoint = aStart;
		return true;
	}
	const QC_Vector3f d = aEnd - aStart;
	const float length2 = d.Length2();
	if (length2 < ourShortSegment2)
		return false;
	const float u = (aCentre - aStart).Dot(d) / length2;
	// With u below 0 the segment leads away from the centre. With u above 1 it is still
	// approaching at its end, so it has entered only if that end is inside.
	if (u < 0.0f || (u > 1.0f && !IsStrictlyInside(aEnd, aCentre, radius2)))
		return false;
	const QC_Vector3f q = aStart + d * u;
	const float h = radius2 - (q - aCentre).Length2();
	if (h < 0.0f)
		return false;
	// h is the squared half chord; its root over the segment length is the way back from q to the
	// entry. Start (0,0,0), end (10,0,0), centre (5,0,0) and radius 3 give u = 0.5, h = 9, a step
	// back of 0.3 and the entry (2,0,0).
	aOutPoint = q - d * QC_Sqrt(h / length2);
	return true;
}

bool QC_IntersectSegmentBox(const QC_Vector3f& aHalfExtents, const QC_Vector3f& aCentre, const QC_Vector3f& aStart, const QC_Vector3f& aEnd, QC_Vector3f& aOutPoint, QC_Vector3f& aOutNormal)
{
	const QC_Vector3f boxMin = aCentre - aHalfExtents;
	const QC_Vector3f boxMax = aCentre + aHalfExtents;
	const QC_Vector3f d = aEnd - aStart;
	float face[3] = {};
	float faceNormal[3] = {}; // -1 for a minimum face, +1 for a maximum face
	// -1 means no face to cross: the start lies within that slab or the segment runs parallel to
	// it. If it stays the largest time, the range test below refuses it.
	float time[3] = {-1.0f, -1.0f, -1.0f};
	bool outsideFlag = false;
	for (s32 axis = 0; axis < 3; ++axis)
	{
		const float start = Component(aStart, axis);
		if (start < Component(boxMin, axis))
		{
			face[axis] = Component(boxMin, axis);
			faceNormal[axis] = -1.0f;
		}
		else if (start > Component(boxMax, axis))
		{
			face[axis] = Component(boxMax, axis);
			faceNormal[axis] = 1.0f;
		}
		else
			continue;
		outsideFlag = true;
		if (Component(d, axis) != 0.0f)
			time[axis] = (face[axis] - start) / Component(d, axis);
	}
	if (!outsideFlag)
	{
		aOutPoint = aStart;
		aOutNormal.Set(0.0f, 1.0f, 0.0f);
		return true;
	}

	// The segment can be in the box only after crossing the last of the faces it starts beyond, so
	// the largest time wins. For a box of -1 to 1, start (-5,-2,0) and end (5,2,0) give x 0.4 and
	// y 0.25: x is chosen and the hit is (-1,-0.4,0). A tie keeps the lower axis.
	s32 chosen = 0;
	if (time[1] > time[chosen])
		chosen = 1;
	if (time[2] > time[chosen])
		chosen = 2;
	const float t = time[chosen];
	if (t < 0.0f || t > 1.0f)
		return false;

	QC_Vector3f hit = aStart + d * t;
	for (s32 axis = 0; axis < 3; ++axis)
	{
		if (axis == chosen)
			continue;
		const float value = Component(hit, axis);
		if (value < Component(boxMin, axis) || value > Component(boxMax, axis))
			return false;
	}
	// Sets the exact face coordinate, so rounding cannot leave the point beside the face.
	Component(hit, chosen) = face[chosen];
	aOutPoint = hit;
	aOutNormal.Set(0.0f, 0.0f, 0.0f);
	Component(aOutNormal, chosen) = faceNormal[chosen];
	return true;
}

bool QC_ClipSegmentToBox(const QC_Vector3f& aMax, const QC_Vector3f& aMin, QC_Vector3f& aOutPoint, const QC_Vector3f& aStart, const QC_Vector3f& aEnd)
{
	bool strictlyInsideFlag = true;
	for (s32 axis = 0; axis < 3; ++axis)
	{
		const float start = Component(aStart, axis);
		strictlyInsideFlag = strictlyInsideFlag && start > Component(aMin, axis) && start < Component(aMax, axis);
	}
	if (strictlyInsideFlag)
	{
		aOutPoint = aStart;
		return true;
	}

	const QC_Vector3f d = aEnd - aStart;
	float t0 = 0.0f;
	float t1 = 1.0f;
	for (s32 axis = 0; axis < 3; ++axis)
	{
		// The minimum face (p = -d, q = start - min), then the maximum face
		// (p = d, q = max - start).
		const float p[2] = {-Component(d, axis), Component(d, axis)};
		const float q[2] = {Component(aStart, axis) - Component(aMin, axis), Component(aMax, axis) - Component(aStart, axis)};
		for (s32 side = 0; side < 2; ++side)
		{
			// Parallel to this face: a negative q puts the whole segment outside it, otherwise the
			// face sets no limit. This also avoids a division by zero.
			if (p[side] == 0.0f)
			{
				if (q[side] < 0.0f)
					return false;
				continue;
			}
			const float r = q[side] / p[side];
			// A negative p enters through the face and may raise t0; a positive p leaves and may
			// lower t1. From x = -2 to 2 against -1 to 1, the minimum face gives -1 / -4 = 0.25
			// and the maximum face 3 / 4 = 0.75.
			if (p[side] < 0.0f)
			{
				if (r > t1)
					return false;
				if (r > t0)
					t0 = r;
			}
			else
			{
				if (r < t0)
					return false;
				if (r < t1)
					t1 = r;
			}
		}
	}
	// No face cut the segment, which also covers a start on the surface with the rest inside.
	if (t0 == 0.0f && t1 == 1.0f)
		return false;
	if (t0 > 0.0f)
	{
		// The loop keeps t0 <= t1, so t1 is taken only when both are equal.
		const float t = t1 < 1.0f && t1 <= t0 ? t1 : t0;
		aOutPoint = aStart + d * t;
		return true;
	}
	// The segment starts on the surface and leaves before its end.
	aOutPoint = aStart + d * t1;
	return true;
}

namespace
{
	// Moves aMoving onto the bound aBound of anAxis (0 = x, 2 = z) along the
	// segment towards aOther. False when aOther lies beyond the same bound
	// (or on it); aSign is -1 for a minimum bound and +1 for a maximum bound.
	// Axis and sign are constants so that the terrain's cell walks, which
	// clip at every cell, get the four bounds inlined.
	template <s32 anAxis, s32 aSign>
	inline bool ClipEndToBound(QC_Vector3f& aMoving, const QC_Vector3f& aOther, float aBound)
	{
		// The sign lets one comparison serve both kinds of bound: a positive product means beyond.
		// For a minimum bound of 2, moving 0 gives (0 - 2) * -1 = 2, and other 4 then gives t = 2
		// / 4 = 0.5.
		const float sign = float(aSign);
		const float moving = Component(aMoving, anAxis);
		if ((moving - aBound) * sign <= 0.0f)
			return true;
		const float other = Component(aOther, anAxis);
		if ((other - aBound) * sign >= 0.0f)
			return false;
		// The ends lie strictly on opposite sides of the bound here, so the divisor is not zero.
		const float t = (aBound - moving) / (other - moving);
		aMoving = aMoving + (aOther - aMoving) * t;
		Component(aMoving, anAxis) = aBound;
		return true;
	}

	inline bool ClipEndToRect(QC_Vector3f& aMoving, const QC_Vector3f& aOther, float aMinZ, float aMinX, float aMaxZ, float aMaxX)
	{
		return ClipEndToBound<0, -1>(aMoving, aOther, aMinX) && ClipEndToBound<0, 1>(aMoving, aOther, aMaxX)
			&& ClipEndToBound<2, -1>(aMoving, aOther, aMinZ) && ClipEndToBound<2, 1>(aMoving, aOther, aMaxZ);
	}
}

bool QC_ClipSegmentToRectXZ(QC_Vector3f& aP, QC_Vector3f& aQ, float aMinZ, float aMinX, float aMaxZ, float aMaxX)
{
	QC_Vector3f p = aP;
	QC_Vector3f q = aQ;
	// The second call measures q against the clipped p. If clipping in z carried p past an x bound
	// that q also lies beyond, this call refuses the segment.
	if (!ClipEndToRect(p, q, aMinZ, aMinX, aMaxZ, aMaxX) || !ClipEndToRect(q, p, aMinZ, aMinX, aMaxZ, aMaxX))
		return false;
	aP = p;
	aQ = q;
	return true;
}

bool QC_IntersectSegments2D(const QC_Vector3f& aA0, const QC_Vector3f& aA1, QC_Vector3f& aOutPoint, const QC_Vector3f& aB0, const QC_Vector3f& aB1)
{
	// The determinant is also zero for overlapping collinear segments and for a segment of no
	// length, so these report no crossing.
	const float g = (aA0.y - aA1.y) * (aB1.x - aB0.x) - (aB1.y - aB0.y) * (aA0.x - aA1.x);
	if (g == 0.0f)
		return false;
	// a(t) = a1 + t (a0 - a1), b(s) = b0 + s (b1 - b0).
	const float t = ((aB0.y - aA1.y) * (aB1.x - aB0.x) - (aB0.x - aA1.x) * (aB1.y - aB0.y)) / g;
	// For a from (0,0) to (4,4) and b from (0,4) to (4,0), g is 32 and t and s are both 16 / 32 =
	// 0.5, crossing at (2,2). The z of a plays no part.
	const float s = ((aB0.y - aA1.y) * (aA0.x - aA1.x) - (aB0.x - aA1.x) * (aA0.y - aA1.y)) / g;
	if (t < 0.0f || t > 1.0f || s < 0.0f || s > 1.0f)
		return false;
	aOutPoint = aB0 + (aB1 - aB0) * s;
	return true;
}

bool QC_IsPointInOrientedRect(float aHalfLength, float aHalfWidth, const QC_Vector2f& aCentre, const QC_Vector2f& aDirection, const QC_Vector2f& aPoint)
{
	const float length2 = aDirection.Length2();
	if (length2 == 0.0f)
		return false;
	const QC_Vector2f v = aPoint - aCentre;
	// Dividing by the squared length makes a unit direction unnecessary. Direction (2,0) and v
	// (3,4) give along2 = 36 / 4 = 9 and across2 = 25 - 9 = 16, so the half length must exceed 3
	// and the half width 4.
	const float along2 = Square(aDirection.Dot(v)) / length2;
	float across2 = v.Length2() - along2;
	if (across2 < 0.0f)
		across2 = 0.0f;
	return aHalfLength > QC_Sqrt(along2) && aHalfWidth > QC_Sqrt(across2);
}

float QC_DistancePointLine(const QC_Vector3f& aPoint, const QC_Vector3f& aDirection, const QC_Vector3f& aLinePoint)
{
	const QC_Vector3f v = aPoint - aLinePoint;
	const float direction2 = aDirection.Length2();
	if (direction2 == 0.0f)
		return v.Length();
	// Rounding can bring this slightly below zero for a point on the line, hence the cut before
	// the root.
	float distance2 = v.Length2() - Square(aDirection.Dot(v)) / direction2;
	if (distance2 < 0.0f)
		distance2 = 0.0f;
	return QC_Sqrt(distance2);
}

float QC_AngleDifference(float aP, float aQ)
{
	float d = aP - aQ;
	if (d != 0.0f)
		d = QC_WrapAngleDifference(d);
	return std::fabs(d);
}

float QC_TurnAngleTowardsByDifference(float& aAngle, float aDifference, float aMaxStep)
{
	// From 0.1 to 6.2 the difference 6.1 wraps to about -0.183, so the turn goes down through 0
	// and the final wrap brings the angle back up to 6.2.
	const float d = QC_WrapAngleDifference(aDifference);
	float step = 0.0f;
	if (d != 0.0f)
	{
		if (std::fabs(d) < aMaxStep)
			step = d;
		else
			step = d < 0.0f ? -aMaxStep : aMaxStep;
	}
	aAngle = QC_WrapAngleOnce(aAngle + step);
	return step;
}

float QC_TurnAngleTowards(float& aAngle, float aTarget, float aMaxStep)
{
	// For two angles in [0, 2 pi) the raw difference stays within one turn, so the single wrap is
	// enough.
	return QC_TurnAngleTowardsByDifference(aAngle, aTarget - aAngle, aMaxStep);
}

void QC_TurnAngleTowardsSmooth(float& aAngle, float aTarget, float aMaxStep)
{
	const float d = QC_WrapAngleDifference(aTarget - aAngle);
	if (d == 0.0f)
		return;
	const float slowZone = QC_PI / 10.0f;
	const float slowFactor = 10.0f / QC_PI;
	float step;
	if (d > 0.0f)
	{
		step = d < slowZone ? d * slowFactor * aMaxStep : aMaxStep;
		// Needed when aMaxStep exceeds pi / 10, where the scaled step would be larger than the
		// difference.
		if (step > d)
			step = d;
	}
	else if (-d < slowZone)
	{
		// Cut to the difference as when turning upwards: a large maximum step
		// must not carry the angle past the target.
		step = -(-d * slowFactor * aMaxStep);
		if (step < d)
			step = d;
	}
	else
		step = aMaxStep > -d ? d / 2.0f : -aMaxStep;
	aAngle = QC_WrapAngleOnce(aAngle + step);
}

void QC_TurnAnglesTowards(QC_Vector3f& aAngles, const QC_Vector3f& aTargets, float aMaxStep)
{
	// The shares come from the unwrapped differences, while each turn wraps its own. Differences
	// of (0.3, 0.4, 0) give shares of about (0.6, 0.8, 0); with aMaxStep 0.1 the steps are 0.06
	// and 0.08, so both arrive after about five calls.
	QC_Vector3f share = aTargets - aAngles;
	share *= QC_ApproximateInverseSqrt(share.Length2());
	QC_TurnAngleTowards(aAngles.x, aTargets.x, aMaxStep * std::fabs(share.x));
	QC_TurnAngleTowards(aAngles.y, aTargets.y, aMaxStep * std::fabs(share.y));
	QC_TurnAngleTowards(aAngles.z, aTargets.z, aMaxStep * std::fabs(share.z));
}

void QC_DirectionToAngles(QC_Vector3f& aOutAngles, const QC_Vector3f& aDirection)
{
	float pitch = 0.0f;
	// The test avoids dividing by zero. A vertical direction thus gets pitch 0 here, whereas
	// QC_UnitDirectionToAngles takes the arcsine of y.
	if (aDirection.x != 0.0f || aDirection.z != 0.0f)
		pitch = std::atan2(aDirection.y / QC_Sqrt(aDirection.x * aDirection.x + aDirection.z * aDirection.z), 1.0f);
	aOutAngles.Set(pitch, -std::atan2(aDirection.x, aDirection.z), 0.0f);
}

void QC_UnitDirectionToAngles(const QC_Vector3f& aDirection, QC_Vector3f& aOutAngles)
{
	// Rounding can leave y of a unit vector just past 1, outside the arcsine's domain.
	float sine = aDirection.y;
	if (sine > 1.0f)
		sine = 1.0f;
	else if (sine < -1.0f)
		sine = -1.0f;
	// For x = 0 and negative z, atan2 would give pi or -pi by the sign of the zero; the separate
	// branch settles on pi.
	float heading;
	if (aDirection.x != 0.0f)
		heading = -std::atan2(aDirection.x, aDirection.z);
	else
		heading = aDirection.z < 0.0f ? QC_PI : 0.0f;
	aOutAngles.Set(QC_ASin(sine), heading, 0.0f);
}

QC_Vector3f QM_AngleUtils::VectorFromPolarAngles(float aPitch, float aHeading)
{
	// Heading 0 points along +z and a growing heading turns towards -x: pitch 0 and heading pi / 2
	// give (-1, 0, 0).
	const float cosPitch = std::cos(aPitch);
	return QC_Vector3f(-std::sin(aHeading) * cosPitch, std::sin(aPitch), std::cos(aHeading) * cosPitch);
}

void QC_MoveTowards(QC_Vector3f& aPoint, const QC_Vector3f& aTarget, float aDistance, bool aSnapOnlyBeyondFlag)
{
	const QC_Vector3f toTarget = aTarget - aPoint;
	const float distance2 = toTarget.Length2();
	const float reach2 = aDistance * aDistance;
	// The flag matters only when both squares are equal. With it clear, a point already on its
	// target is caught here, before a zero vector would be normalised.
	if (aSnapOnlyBeyondFlag ? reach2 > distance2 : reach2 >= distance2)
	{
		aPoint = aTarget;
		return;
	}
	aPoint += toTarget.GetNormalized() * aDistance;
}

void QC_MoveTowardsXZ(QC_Vector3f& aPoint, const QC_Vector3f& aTarget, float aDistance)
{
	// The y of this 2D vector holds the z difference.
	QC_Vector2f toTarget(aTarget.x - aPoint.x, aTarget.z - aPoint.z);
	if (aDistance * aDistance >= toTarget.Length2())
	{
		aPoint = aTarget;
		return;
	}
	// The length is above zero here, since a zero one passes the reach test.
	const float scale = aDistance / toTarget.Length();
	aPoint.x += toTarget.x * scale;
	aPoint.z += toTarget.y * scale;
}

void QC_MoveValueTowards(float aTarget, float& aValue, float aStep)
{
	// The sign of aStep is ignored: value 9, target 10 and step -3 end on 10.
	const float step = std::fabs(aStep);
	if (step >= std::fabs(aTarget - aValue))
		aValue = aTarget;
	else
		aValue += aTarget > aValue ? step : -step;
}
