// Geometry helpers on 3-component float points (y up; x and z span the
// ground) and on angles in radians, shared by collision shapes, movers,
// cameras and the computer players. All are pure functions of their
// arguments and may be called from any thread. A function with an output
// point (or in-and-out points) writes it only when it reports success.
//
// Angle wrapping adds or subtracts 2 pi once: into [0, 2 pi) for angles and
// into [-pi, pi) for differences.
#pragma once

#include "QC_Math.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

// --- Intersection tests -----------------------------------------------------

// True when the segment aStart-aEnd touches the sphere: an end lies strictly
// inside, or the point of the segment nearest to the centre does. A segment
// with a squared length below 1e-7 only counts through its ends.
[[nodiscard]] bool QC_IntersectSegmentSphere(const QC_Vector3f& aEnd, const QC_Vector3f& aCentre, float aRadius, const QC_Vector3f& aStart);

// The first point of the segment aStart-aEnd on the sphere: aStart itself when
// it lies strictly inside. False when the segment misses the sphere, is
// shorter than about 3e-4, or points away from it.
[[nodiscard]] bool QC_SegmentSphereEntry(const QC_Vector3f& aCentre, const QC_Vector3f& aEnd, QC_Vector3f& aOutPoint, float aRadius, const QC_Vector3f& aStart);

// The segment against the box [aCentre - aHalfExtents, aCentre + aHalfExtents]
// by slabs. A start inside the box or on its surface gives the start with
// the normal (0, 1, 0). Otherwise the entry point and the entry face's
// outward normal (-1 on the axis for a minimum face, +1 for a maximum face).
[[nodiscard]] bool QC_IntersectSegmentBox(const QC_Vector3f& aHalfExtents, const QC_Vector3f& aCentre, const QC_Vector3f& aStart, const QC_Vector3f& aEnd, QC_Vector3f& aOutPoint, QC_Vector3f& aOutNormal);

// Clips the segment aStart-aEnd to the box [aMin, aMax] (Liang-Barsky).
// - aStart strictly inside the box: aOutPoint = aStart, true.
// - The segment misses the box, or lies wholly inside it: false.
// - It enters the box after its start: the entry point, true.
// - It starts on the box's surface and leaves before its end: the exit point
//   aStart + t1 * (aEnd - aStart), true. (The exit point is always measured
//   from aStart; whatever aOutPoint held before plays no part.)
[[nodiscard]] bool QC_ClipSegmentToBox(const QC_Vector3f& aMax, const QC_Vector3f& aMin, QC_Vector3f& aOutPoint, const QC_Vector3f& aStart, const QC_Vector3f& aEnd);

// Clips the segment aP-aQ to the rectangle [aMinX, aMaxX] x [aMinZ, aMaxZ] of
// the x-z plane: an end beyond a bound moves along the segment onto it (y and
// the other coordinate interpolated); aP against x, aP against z, aQ against
// x, aQ against z. False as soon as both ends lie beyond the same bound (an
// end lying on the bound counts as beyond); then neither point is changed.
[[nodiscard]] bool QC_ClipSegmentToRectXZ(QC_Vector3f& aP, QC_Vector3f& aQ, float aMinZ, float aMinX, float aMaxZ, float aMaxX);

// Crossing of the segments aA1-aA0 and aB0-aB1 in (x, y), ends included;
// aOutPoint = aB0 + s * (aB1 - aB0) (all three components) with s the
// parameter on b. False for parallel segments or no crossing.
[[nodiscard]] bool QC_IntersectSegments2D(const QC_Vector3f& aA0, const QC_Vector3f& aA1, QC_Vector3f& aOutPoint, const QC_Vector3f& aB0, const QC_Vector3f& aB1);

// True when aPoint lies strictly inside the rectangle around aCentre whose
// length runs along aDirection (any non-zero length) and whose width runs
// across it. False for a zero direction.
[[nodiscard]] bool QC_IsPointInOrientedRect(float aHalfLength, float aHalfWidth, const QC_Vector2f& aCentre, const QC_Vector2f& aDirection, const QC_Vector2f& aPoint);

// Distance from aPoint to the line through aLinePoint along aDirection (any
// length). A zero direction gives the distance to aLinePoint.
[[nodiscard]] float QC_DistancePointLine(const QC_Vector3f& aPoint, const QC_Vector3f& aDirection, const QC_Vector3f& aLinePoint);

// --- Angles -----------------------------------------------------------------

// |p - q| after wrapping the difference into [-pi, pi).
[[nodiscard]] float QC_AngleDifference(float aP, float aQ);

// A difference of two angles wrapped once into [-pi, pi): pi or more loses
// 2 pi, below -pi gains 2 pi (differences further out stay out). Inline: the
// movers call it several times in every sub-step.
[[nodiscard]] inline float QC_WrapAngleDifference(float aDifference)
{
	if (aDifference >= QC_PI)
		return aDifference - QC_2PI;
	if (aDifference < -QC_PI)
		return aDifference + QC_2PI;
	return aDifference;
}

// One step of 2 pi towards [0, 2 pi): an angle of 2 pi or more loses 2 pi, a
// negative one gains 2 pi (once; angles further out stay out).
[[nodiscard]] inline float QC_WrapAngleOnce(float anAngle)
{
	if (anAngle >= QC_2PI)
		return anAngle - QC_2PI;
	if (anAngle < 0.0f)
		return anAngle + QC_2PI;
	return anAngle;
}

// Turns aAngle towards aTarget along the shorter way by at most aMaxStep, then
// wraps it into [0, 2 pi). Returns the step applied (its sign gives the
// direction; 0 when the angle was on the target).
float QC_TurnAngleTowards(float& aAngle, float aTarget, float aMaxStep);
// As QC_TurnAngleTowards, given the difference (target - angle) instead of
// the target; the difference is wrapped into [-pi, pi) first.
float QC_TurnAngleTowardsByDifference(float& aAngle, float aDifference, float aMaxStep);

// Turns aAngle towards aTarget, slowing down within pi / 10 of it: the step
// is |difference| * (10 / pi) * aMaxStep there and aMaxStep further out,
// never beyond the target. Turning downwards from further out than pi / 10
// the step is half the difference when aMaxStep exceeds the difference.
void QC_TurnAngleTowardsSmooth(float& aAngle, float aTarget, float aMaxStep);

// Turns the three angles together so that they arrive at the same time: each
// turns as QC_TurnAngleTowards with aMaxStep times the absolute value of its
// component of the normalised raw difference (aTargets - aAngles).
void QC_TurnAnglesTowards(QC_Vector3f& aAngles, const QC_Vector3f& aTargets, float aMaxStep);

// (pitch, heading, 0) of a direction of any length: pitch =
// atan2(y / sqrt(x^2 + z^2), 1), 0 when x and z are both 0 (positive up);
// heading = -atan2(x, z).
void QC_DirectionToAngles(QC_Vector3f& aOutAngles, const QC_Vector3f& aDirection);
// (pitch, heading, 0) of a unit direction: pitch = asin(y cut to [-1, 1]);
// heading = -atan2(x, z), or for x = 0: pi when z < 0, else 0.
void QC_UnitDirectionToAngles(const QC_Vector3f& aDirection, QC_Vector3f& aOutAngles);

namespace QM_AngleUtils
{
	// The unit direction of a pitch and a heading, the inverse of
	// QC_DirectionToAngles: (-sin h * cos p, sin p, cos h * cos p).
	[[nodiscard]] QC_Vector3f VectorFromPolarAngles(float aPitch, float aHeading);
}

// --- Movement towards a target ----------------------------------------------

// Moves aPoint by aDistance towards aTarget, or onto the target when it is
// within reach (aDistance^2 >= squared distance). With aSnapOnlyBeyondFlag
// (the replay camera's form) it snaps only when aDistance^2 is strictly
// larger.
void QC_MoveTowards(QC_Vector3f& aPoint, const QC_Vector3f& aTarget, float aDistance, bool aSnapOnlyBeyondFlag = false);
// As QC_MoveTowards measured in the x-z plane: within reach the point becomes
// the target (y included); otherwise x and z move and y stays.
void QC_MoveTowardsXZ(QC_Vector3f& aPoint, const QC_Vector3f& aTarget, float aDistance);
// Moves aValue by |aStep| towards aTarget, or onto it when within reach.
void QC_MoveValueTowards(float aTarget, float& aValue, float aStep);
