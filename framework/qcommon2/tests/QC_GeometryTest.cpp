/*
 * Checks segment intersection and clipping, angle turning, direction conversion and stepwise
 * movement against worked cases. Most tests loop over a local table, call the function under test
 * and compare its result within a small tolerance. Where a function writes a point only on a hit,
 * the output is preset to a marker, so that a miss can be seen to leave it alone. The tests share
 * no changing state and can run in any order.
 */
#include "QC_Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	typedef QC_Vector3f V;

	// The tolerance applies to x, y and z separately. The name is needed in the message because
	// table rows share one call.
	void ExpectNear(const V& aActual, const V& aExpected, const char* aName, float aTolerance = 1e-5f)
	{
		EXPECT_NEAR(aActual.x, aExpected.x, aTolerance) << aName;
		EXPECT_NEAR(aActual.y, aExpected.y, aTolerance) << aName;
		EXPECT_NEAR(aActual.z, aExpected.z, aTolerance) << aName;
	}

	// Output marker lying well away from the expected points. Rows that must miss expect it back,
	// which shows that nothing was written.
	const V ourUntouched(99.0f, 99.0f, 99.0f);
}

// The surface does not count: at height 1.0 the nearest distance equals the radius and the result
// is false. Very short segments are refused even when they cross: with radius 1e-4, length 3e-4
// fails and 4e-4 passes.
TEST(QC_IntersectSegmentSphere, TouchesThroughAnEndOrTheNearestPoint)
{
	const struct
	{
		const char* name;
		V start, end, centre;
		float radius;
		bool hitFlag;
	} cases[] = {
		{"start inside", {0.5f, 0, 0}, {9, 9, 9}, {0, 0, 0}, 1.0f, true},
		{"end inside", {9, 9, 9}, {0, 0.5f, 0}, {0, 0, 0}, 1.0f, true},
		{"passes through", {-3, 0.5f, 0}, {3, 0.5f, 0}, {0, 0, 0}, 1.0f, true},
		{"passes by", {-3, 1.5f, 0}, {3, 1.5f, 0}, {0, 0, 0}, 1.0f, false},
		{"grazes the surface", {-3, 1.0f, 0}, {3, 1.0f, 0}, {0, 0, 0}, 1.0f, false},
		{"stops before the sphere", {-5, 0, 0}, {-2, 0, 0}, {0, 0, 0}, 1.0f, false},
		{"starts beyond the sphere", {2, 0, 0}, {5, 0, 0}, {0, 0, 0}, 1.0f, false},
		{"too short to count, though it crosses", {-1.5e-4f, 0, 0}, {1.5e-4f, 0, 0}, {0, 0, 0}, 1e-4f, false},
		{"long enough to count", {-2e-4f, 0, 0}, {2e-4f, 0, 0}, {0, 0, 0}, 1e-4f, true},
	};
	for (const auto& c : cases)
		EXPECT_EQ(QC_IntersectSegmentSphere(c.end, c.centre, c.radius, c.start), c.hitFlag) << c.name;
}

// A start inside is returned as it is. Otherwise the entry lies half a chord before the point
// nearest the centre: at y = 0.6 that is sqrt(1 - 0.36) = 0.8, so x is -0.8. The segment may end
// before that nearest point and still hit.
TEST(QC_SegmentSphereEntry, GivesTheFirstPointOnTheSphere)
{
	const struct
	{
		const char* name;
		V start, end;
		bool hitFlag;
		V expected;
	} cases[] = {
		// Unit sphere at the origin.
		{"start inside", {0.2f, 0.3f, 0}, {5, 5, 5}, true, {0.2f, 0.3f, 0}},
		{"through the centre", {-3, 0, 0}, {3, 0, 0}, true, {-1, 0, 0}},
		{"off the centre", {-3, 0.6f, 0}, {3, 0.6f, 0}, true, {-0.8f, 0.6f, 0}},
		{"ends inside before the nearest point", {-3, 0.5f, 0}, {-0.5f, 0.5f, 0}, true, {-0.8660254f, 0.5f, 0}},
		{"ends before the sphere", {-5, 0, 0}, {-3, 0, 0}, false, ourUntouched},
		{"points away", {-3, 0, 0}, {-6, 0, 0}, false, ourUntouched},
		{"misses", {-3, 1.2f, 0}, {3, 1.2f, 0}, false, ourUntouched},
		{"too short", {-1.0001f, 0, 0}, {-1.0001f, 0, 1e-4f}, false, ourUntouched},
	};
	for (const auto& c : cases)
	{
		V out = ourUntouched;
		EXPECT_EQ(QC_SegmentSphereEntry(V(0, 0, 0), c.end, out, 1.0f, c.start), c.hitFlag) << c.name;
		ExpectNear(out, c.expected, c.name);
	}
}

// When two faces are reached at once, x goes before y and y before z: (-2, -2, 0) to (2, 2, 0)
// meets both planes a quarter of the way along and reports the x face. Starts inside or on the
// surface give the fixed normal (0, 1, 0).
TEST(QC_IntersectSegmentBox, FindsTheEntryPointAndFaceNormal)
{
	const struct
	{
		const char* name;
		V centre, halfExtents, start, end;
		bool hitFlag;
		V point, normal;
	} cases[] = {
		{"start inside", {0, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, {5, 0, 0}, true, {0.5f, 0, 0}, {0, 1, 0}},
		{"start on the top face going in", {0, 0, 0}, {1, 1, 1}, {0.2f, 1, 0.3f}, {0.2f, -3, 0.3f}, true, {0.2f, 1, 0.3f}, {0, 1, 0}},
		{"start on a side face counts as inside", {0, 0, 0}, {1, 1, 1}, {-1, 0, 0}, {3, 0, 0}, true, {-1, 0, 0}, {0, 1, 0}},
		{"enters the minimum x face", {0, 0, 0}, {1, 1, 1}, {-3, 0, 0}, {3, 0, 0}, true, {-1, 0, 0}, {-1, 0, 0}},
		{"enters the maximum z face", {0, 0, 0}, {1, 1, 1}, {0.5f, 0.2f, 4}, {0.5f, 0.2f, -4}, true, {0.5f, 0.2f, 1}, {0, 0, 1}},
		{"enters the bottom face", {0, 0, 0}, {1, 1, 1}, {0.1f, -5, 0.1f}, {0.1f, 5, 0.1f}, true, {0.1f, -1, 0.1f}, {0, -1, 0}},
		{"x wins a tie with y", {0, 0, 0}, {1, 1, 1}, {-2, -2, 0}, {2, 2, 0}, true, {-1, -1, 0}, {-1, 0, 0}},
		{"y wins a tie with z", {0, 0, 0}, {1, 1, 1}, {0, 3, 3}, {0, -3, -3}, true, {0, 1, 1}, {0, 1, 0}},
		{"off-centre box", {10, 0, 0}, {1, 2, 3}, {10, 0, -8}, {10, 0, 8}, true, {10, 0, -3}, {0, 0, -1}},
		{"stops before the box", {0, 0, 0}, {1, 1, 1}, {-3, 0, 0}, {-2, 0, 0}, false, ourUntouched, ourUntouched},
		{"parallel above the box", {0, 0, 0}, {1, 1, 1}, {-3, 2, 0}, {3, 2, 0}, false, ourUntouched, ourUntouched},
		{"crosses the face plane beside the box", {0, 0, 0}, {1, 1, 1}, {-3, 0, 1.5f}, {3, 0, 1.5f}, false, ourUntouched, ourUntouched},
		{"moves away", {0, 0, 0}, {1, 1, 1}, {-3, 0, 0}, {-5, 0, 0}, false, ourUntouched, ourUntouched},
	};
	for (const auto& c : cases)
	{
		V point = ourUntouched;
		V normal = ourUntouched;
		EXPECT_EQ(QC_IntersectSegmentBox(c.halfExtents, c.centre, c.start, c.end, point, normal), c.hitFlag) << c.name;
		ExpectNear(point, c.point, c.name);
		EXPECT_EQ(normal, c.normal) << c.name;
	}
}

// A start on the surface is neither inside nor outside. From (-1, 0, 0) towards (0, 3, 0) the
// segment reaches y = 1 after a third of its length, so the exit has x = -1 + 1/3 = -2/3. If it
// ends inside, there is no exit and the result is false.
TEST(QC_ClipSegmentToBox, GivesTheStartTheEntryOrTheExitPoint)
{
	const V boxMin(-1, -1, -1);
	const V boxMax(1, 1, 1);
	const struct
	{
		const char* name;
		V start, end;
		bool hitFlag;
		V expected;
	} cases[] = {
		{"start strictly inside", {0.5f, 0, 0}, {5, 0, 0}, true, {0.5f, 0, 0}},
		{"enters from outside", {-3, 0, 0}, {3, 0, 0}, true, {-1, 0, 0}},
		{"enters and stays", {0, 0, -4}, {0.5f, 0.5f, 0}, true, {0.375f, 0.375f, -1}},
		{"misses", {-3, 2, 0}, {3, 2, 0}, false, ourUntouched},
		{"stops before the box", {-3, 0, 0}, {-2, 0, 0}, false, ourUntouched},
		{"starts on the surface and stays inside", {-1, 0, 0}, {0.5f, 0.5f, 0}, false, ourUntouched},
		{"starts on the surface and leaves: the exit point", {-1, 0, 0}, {0, 3, 0}, true, {-2.0f / 3.0f, 1, 0}},
		{"starts on the surface going outwards", {-1, 0, 0}, {-3, 0, 0}, true, {-1, 0, 0}},
	};
	for (const auto& c : cases)
	{
		// The exit point is measured from the start, whatever the output held.
		for (const V& before : {ourUntouched, V(-7, 3, 2)})
		{
			V out = before;
			EXPECT_EQ(QC_ClipSegmentToBox(boxMax, boxMin, out, c.start, c.end), c.hitFlag) << c.name;
			ExpectNear(out, c.hitFlag ? c.expected : before, c.name);
		}
	}
}

// An end may have to move twice. From (-10, 0, 32) to (10, 40, 12), taking x first, p goes to (0,
// 20, 22), still beyond z = 20, and then to (2, 24, 20). The height y is interpolated along with
// it.
TEST(QC_ClipSegmentToRectXZ, MovesEndsOntoTheBoundsOrRejectsTheSegment)
{
	// Rectangle x in [0, 10], z in [0, 20].
	const struct
	{
		const char* name;
		V p, q;
		bool keptFlag;
		// A rejected segment keeps both original ends, even where p would have been moved onto x =
		// 0 before the z bound ruled it out.
		V clippedP, clippedQ;
	} cases[] = {
		{"inside", {1, 5, 2}, {9, 6, 19}, true, {1, 5, 2}, {9, 6, 19}},
		{"p beyond minimum x", {-5, 2, 5}, {5, 4, 5}, true, {0, 3, 5}, {5, 4, 5}},
		{"through both x bounds", {-5, 0, 5}, {15, 20, 15}, true, {0, 5, 7.5f}, {10, 15, 12.5f}},
		{"q beyond maximum z", {5, 0, 10}, {5, 10, 30}, true, {5, 0, 10}, {5, 5, 20}},
		{"p beyond x, then beyond z once moved", {-10, 0, 32}, {10, 40, 12}, true, {2, 24, 20}, {10, 40, 12}},
		{"p moved onto x, then both beyond z", {-10, 0, 15}, {10, 40, 35}, false, {-10, 0, 15}, {10, 40, 35}},
		{"both beyond minimum x", {-5, 0, 1}, {-1, 0, 9}, false, {-5, 0, 1}, {-1, 0, 9}},
		{"other end on the bound counts as beyond", {-5, 0, 1}, {0, 0, 9}, false, {-5, 0, 1}, {0, 0, 9}},
		{"misses the corner", {-5, 0, 16}, {5, 0, 28}, false, {-5, 0, 16}, {5, 0, 28}},
	};
	for (const auto& c : cases)
	{
		V p = c.p;
		V q = c.q;
		// The last two bounds are maximum z, 20, and then maximum x, 10, in that order.
		EXPECT_EQ(QC_ClipSegmentToRectXZ(p, q, 0.0f, 0.0f, 20.0f, 10.0f), c.keptFlag) << c.name;
		ExpectNear(p, c.clippedP, c.name);
		ExpectNear(q, c.clippedQ, c.name);
	}
}

// Only x and y decide the crossing; z comes from segment b. In the first row b crosses y = 0 three
// quarters of the way along, so z = 2 + 0.75 * 4 = 5. Touching an end counts, but parallel
// segments give false even when they overlap.
TEST(QC_IntersectSegments2D, NeedsBothParametersWithinTheSegments)
{
	const struct
	{
		const char* name;
		V a0, a1, b0, b1;
		bool hitFlag;
		V expected;
	} cases[] = {
		{"crossing", {4, 0, 0}, {0, 0, 0}, {1, -3, 2}, {1, 1, 6}, true, {1, 0, 5}},
		{"diagonals", {4, 4, 0}, {0, 0, 0}, {0, 4, 0}, {4, 0, 0}, true, {2, 2, 0}},
		{"touching at an end", {2, 0, 0}, {0, 0, 0}, {2, -1, 0}, {2, 1, 0}, true, {2, 0, 0}},
		{"beyond the end of b", {4, 0, 0}, {0, 0, 0}, {1, 1, 0}, {1, 3, 0}, false, ourUntouched},
		{"beyond the end of a", {0.5f, 0, 0}, {0, 0, 0}, {1, -1, 0}, {1, 1, 0}, false, ourUntouched},
		{"parallel", {4, 0, 0}, {0, 0, 0}, {0, 1, 0}, {4, 1, 0}, false, ourUntouched},
		{"on one line", {4, 0, 0}, {0, 0, 0}, {2, 0, 0}, {6, 0, 0}, false, ourUntouched},
	};
	for (const auto& c : cases)
	{
		V out = ourUntouched;
		EXPECT_EQ(QC_IntersectSegments2D(c.a0, c.a1, out, c.b0, c.b1), c.hitFlag) << c.name;
		ExpectNear(out, c.expected, c.name);
	}
}

// The direction's length does not matter unless it is zero, when not even the centre is inside.
// For direction (1, 1) and point (0, 2.5) the offset (-1, 1.5) lies 2.5 / sqrt(2) = 1.77 across,
// beyond the half width 1.
TEST(QC_IsPointInOrientedRect, IsStrictAlongAndAcrossTheDirection)
{
	const struct
	{
		const char* name;
		QC_Vector2f direction, point;
		bool insideFlag;
	} cases[] = {
		// Centre (1, 1), half length 3, half width 1.
		{"inside near a corner", {2, 0}, {3.9f, 1.9f}, true},
		{"on the end", {2, 0}, {4, 1}, false},
		{"on the side", {2, 0}, {1, 2}, false},
		{"behind the centre", {-5, 0}, {-1.9f, 0.5f}, true},
		{"beyond the width", {2, 0}, {1, -0.5f}, false},
		{"within the width", {2, 0}, {1, 0.1f}, true},
		{"turned rectangle, along", {1, 1}, {3, 3}, true},
		{"turned rectangle, across", {1, 1}, {0, 2.5f}, false},
		{"zero direction", {0, 0}, {1, 1}, false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(QC_IsPointInOrientedRect(3.0f, 1.0f, QC_Vector2f(1, 1), c.direction, c.point), c.insideFlag) << c.name;
}

// A zero direction defines no line, so the distance to the line point is given instead: 5 for the
// offset (3, 4, 0).
TEST(QC_DistancePointLine, MeasuresToTheLineOfAnyDirectionLength)
{
	const struct
	{
		const char* name;
		V point, direction, linePoint;
		float distance;
	} cases[] = {
		{"above an x line", {0, 3, 0}, {5, 0, 0}, {-1, 0, 0}, 3.0f},
		{"on the line", {4, 4, 4}, {0.1f, 0.1f, 0.1f}, {1, 1, 1}, 0.0f},
		{"diagonal line", {0, 2, 0}, {1, 1, 0}, {0, 0, 0}, std::sqrt(2.0f)},
		{"zero direction: the distance to the line point", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5.0f},
	};
	for (const auto& c : cases)
		EXPECT_NEAR(QC_DistancePointLine(c.point, c.direction, c.linePoint), c.distance, 1e-3f) << c.name;
}

TEST(QC_AngleDifference, TakesTheShorterWay)
{
	const struct
	{
		float p, q, difference;
	} cases[] = {
		{0.1f, 6.2f, 0.1831853f}, {6.2f, 0.1f, 0.1831853f}, {1.0f, 1.0f, 0.0f}, {3.0f, 0.5f, 2.5f}, {0.0f, QC_PI, QC_PI}, {QC_PI, 0.0f, QC_PI},
	};
	for (const auto& c : cases)
		EXPECT_NEAR(QC_AngleDifference(c.p, c.q), c.difference, 1e-5f) << c.p << " - " << c.q;
}

// The return value is the signed step actually made; the angle changes in place and is wrapped.
// From 0.05 the step -0.1 gives -0.05, which becomes 6.2331853.
TEST(QC_TurnAngleTowards, StepsAlongTheShorterWayAndReportsTheStep)
{
	const struct
	{
		float angle, target, maxStep, expectedAngle, expectedStep;
	} cases[] = {
		{6.2f, 0.1f, 1.0f, 0.1f, 0.1831853f}, // crosses 2 pi
		{0.1f, 6.2f, 1.0f, 6.2f, -0.1831853f},
		{6.0f, 0.2f, 0.1f, 6.1f, 0.1f},
		{1.0f, 1.05f, 0.1f, 1.05f, 0.05f},
		{2.0f, 1.0f, 0.25f, 1.75f, -0.25f},
		{0.05f, 6.0f, 0.1f, 6.2331853f, -0.1f}, // wraps below 0
		{1.0f, 1.0f, 0.5f, 1.0f, 0.0f},
	};
	for (const auto& c : cases)
	{
		float angle = c.angle;
		EXPECT_NEAR(QC_TurnAngleTowards(angle, c.target, c.maxStep), c.expectedStep, 1e-5f) << c.angle << " to " << c.target;
		EXPECT_NEAR(angle, c.expectedAngle, 1e-5f) << c.angle << " to " << c.target;
	}
}

// The caller's difference may go the long way round and must be reduced before it is limited, or
// 6.0 would turn the angle upwards. Here 6 - 2 pi = -0.283 is cut to -0.1, taking 1.0 to 0.9.
TEST(QC_TurnAngleTowards, DifferenceFormWrapsTheDifferenceFirst)
{
	const struct
	{
		float angle, difference, maxStep, expectedAngle, expectedStep;
	} cases[] = {
		{6.2f, 0.3f, 1.0f, 0.2168147f, 0.3f},
		{1.0f, 6.0f, 0.1f, 0.9f, -0.1f}, // 6 is -0.283 the shorter way
		{1.0f, -6.0f, 0.1f, 1.1f, 0.1f},
		{1.0f, 0.0f, 0.1f, 1.0f, 0.0f},
	};
	for (const auto& c : cases)
	{
		float angle = c.angle;
		EXPECT_NEAR(QC_TurnAngleTowardsByDifference(angle, c.difference, c.maxStep), c.expectedStep, 1e-5f) << c.difference;
		EXPECT_NEAR(angle, c.expectedAngle, 1e-5f) << c.difference;
	}
}

// A maxStep larger than the difference does not act alike in both directions: 1.0 to 1.5 arrives,
// while 1.5 to 1.0 stops halfway at 1.25.
TEST(QC_TurnAngleTowardsSmooth, SlowsDownNearTheTargetWithoutPassingIt)
{
	// Near the target the step is the difference times this factor times maxStep, for example 0.1
	// * 3.183 * 0.05 = 0.0159. Difference times factor reaches 1 at pi / 10, and the far rows lie
	// above that.
	const float slow = 10.0f / QC_PI;
	const struct
	{
		const char* name;
		float angle, target, maxStep, expectedAngle;
	} cases[] = {
		{"near, upwards", 1.0f, 1.1f, 0.05f, 1.0f + 0.1f * slow * 0.05f},
		{"near, downwards", 1.1f, 1.0f, 0.05f, 1.1f - 0.1f * slow * 0.05f},
		{"far, upwards", 1.0f, 2.0f, 0.3f, 1.3f},
		{"far, downwards", 2.0f, 1.0f, 0.3f, 1.7f},
		{"far, upwards, step cut to the difference", 1.0f, 1.5f, 1.0f, 1.5f},
		{"far, downwards, large step halves the difference", 1.5f, 1.0f, 1.0f, 1.25f},
		{"near, upwards, large step cut", 1.0f, 1.1f, 10.0f, 1.1f},
		{"near, downwards, large step cut", 1.1f, 1.0f, 10.0f, 1.0f},
		{"across 2 pi", 6.25f, 0.02f, 0.05f, 6.25f + (0.02f + QC_2PI - 6.25f) * slow * 0.05f},
		{"across 2 pi, wrapping", 6.28f, 0.6f, 0.1f, 6.28f + 0.1f - QC_2PI},
		{"on the target", 2.0f, 2.0f, 0.3f, 2.0f},
	};
	for (const auto& c : cases)
	{
		float angle = c.angle;
		QC_TurnAngleTowardsSmooth(angle, c.target, c.maxStep);
		EXPECT_NEAR(angle, c.expectedAngle, 1e-5f) << c.name;
	}
}

// The limit applies to the combined length of the three differences. Differences 0.15 and 0.2 have
// length 0.25, so a step of 0.1 covers 0.4 of each: 0.06 and 0.08. After two steps 0.05 is left,
// and the third arrives.
TEST(QC_TurnAnglesTowards, TurnsThreeAnglesSoTheyArriveTogether)
{
	QC_Vector3f angles(0.0f, 0.0f, 1.0f);
	const QC_Vector3f targets(0.15f, 0.2f, 1.0f);
	QC_TurnAnglesTowards(angles, targets, 0.1f);
	ExpectNear(angles, V(0.06f, 0.08f, 1.0f), "first step");
	QC_TurnAnglesTowards(angles, targets, 0.1f);
	ExpectNear(angles, V(0.12f, 0.16f, 1.0f), "second step");
	QC_TurnAnglesTowards(angles, targets, 0.1f);
	ExpectNear(angles, targets, "arrived", 1e-6f);

	QC_Vector3f wrapping(6.2f, 0.0f, 0.0f);
	QC_TurnAnglesTowards(wrapping, V(0.1f, 0.0f, 0.0f), 1.0f);
	ExpectNear(wrapping, V(0.1f, 0.0f, 0.0f), "shorter way across 2 pi");

	// The same vector serves as angles and targets. Its distance is zero, which must not be
	// divided by, so the comparison can be exact.
	QC_Vector3f still(1.0f, 2.0f, 3.0f);
	QC_TurnAnglesTowards(still, still, 1.0f);
	EXPECT_EQ(still, V(1.0f, 2.0f, 3.0f));
}

// Pitch is positive towards +y; heading is 0 along +z and -pi/2 along +x. The length does not
// matter: (0, -3, 4) has pitch atan(-3/4) = -0.6435.
TEST(QC_DirectionToAngles, GivesPitchAndHeading)
{
	const float half = QC_PI / 2.0f;
	const struct
	{
		V direction;
		V angles;
	} cases[] = {
		{{0, 0, 1}, {0, 0, 0}},
		{{0, 0, 7}, {0, 0, 0}},
		{{1, 0, 0}, {0, -half, 0}},
		{{-2, 0, 0}, {0, half, 0}},
		{{0, 0, -1}, {0, -QC_PI, 0}},
		{{1, 1, 0}, {QC_PI / 4.0f, -half, 0}},
		{{0, -3, 4}, {-0.6435011f, 0, 0}},
		{{0, 5, 0}, {0, 0, 0}}, // straight up: no horizontal part
	};
	for (const auto& c : cases)
	{
		V angles = ourUntouched;
		QC_DirectionToAngles(angles, c.direction);
		ExpectNear(angles, c.angles, "direction");
	}
}

// Pitch is the arc sine of y, here asin(0.8) = 0.927. Rounding can leave y just above 1, where the
// arc sine is undefined, so it must be clamped. Unlike QC_DirectionToAngles, straight up gives
// pi/2 and -z gives +pi, and the output is the second argument.
TEST(QC_UnitDirectionToAngles, HandlesTheAxesAndClampsTheSine)
{
	const float half = QC_PI / 2.0f;
	const struct
	{
		V direction;
		V angles;
	} cases[] = {
		{{0, 0, 1}, {0, 0, 0}},
		{{0, 0, -1}, {0, QC_PI, 0}},
		{{-1, 0, 0}, {0, half, 0}},
		{{0.6f, 0.8f, 0}, {0.9272952f, -half, 0}},
		{{0, 1.0000001f, 0}, {half, 0, 0}},
		{{0, -1.0000001f, 0}, {-half, 0, 0}},
	};
	for (const auto& c : cases)
	{
		V angles = ourUntouched;
		QC_UnitDirectionToAngles(c.direction, angles);
		ExpectNear(angles, c.angles, "direction");
	}
}

TEST(QM_AngleUtils, VectorFromPolarAnglesInvertsDirectionToAngles)
{
	const float half = QC_PI / 2.0f;
	ExpectNear(QM_AngleUtils::VectorFromPolarAngles(0.0f, 0.0f), V(0, 0, 1), "forward");
	ExpectNear(QM_AngleUtils::VectorFromPolarAngles(0.0f, half), V(-1, 0, 0), "heading a quarter");
	ExpectNear(QM_AngleUtils::VectorFromPolarAngles(half, 0.0f), V(0, 1, 0), "pitch up");
	// Pitches stay within a quarter turn and headings within half a turn, because beyond that
	// another pair of angles describes the same direction and the round trip would not match.
	for (float pitch : {-1.2f, -0.3f, 0.0f, 0.7f, 1.4f})
		for (float heading : {-3.0f, -1.0f, 0.0f, 0.5f, 2.5f})
		{
			const V direction = QM_AngleUtils::VectorFromPolarAngles(pitch, heading);
			EXPECT_NEAR(direction.Length(), 1.0f, 1e-6f);
			V angles;
			QC_DirectionToAngles(angles, direction);
			ExpectNear(angles, V(pitch, heading, 0), "round trip", 1e-5f);
		}
}

// The gap to (3, 4, 0) is 5, so a distance of 1 covers a fifth of it. Larger distances end on the
// target without overshooting.
TEST(QC_MoveTowards, MovesByTheDistanceOrSnapsOntoTheTarget)
{
	const struct
	{
		const char* name;
		V point, target;
		float distance;
		bool snapOnlyBeyondFlag;
		V expected;
	} cases[] = {
		{"short of the target", {0, 0, 0}, {3, 4, 0}, 1.0f, false, {0.6f, 0.8f, 0}},
		{"exactly within reach", {0, 0, 0}, {3, 4, 0}, 5.0f, false, {3, 4, 0}},
		{"beyond reach", {1, 1, 1}, {3, 4, 0}, 50.0f, false, {3, 4, 0}},
		{"replay form, short", {0, 0, 0}, {0, 0, 8}, 3.0f, true, {0, 0, 3}},
		{"replay form, beyond", {0, 0, 0}, {0, 0, 8}, 9.0f, true, {0, 0, 8}},
	};
	for (const auto& c : cases)
	{
		V point = c.point;
		QC_MoveTowards(point, c.target, c.distance, c.snapOnlyBeyondFlag);
		ExpectNear(point, c.expected, c.name);
	}
}

// Reach is measured in x and z only. In the short row the horizontal gap is 5, so a fifth is
// covered and y stays 7; on arrival the target's y is copied however far off it is.
TEST(QC_MoveTowardsXZ, KeepsTheHeightUnlessTheTargetIsReached)
{
	const struct
	{
		const char* name;
		V point, target;
		float distance;
		V expected;
	} cases[] = {
		{"target 2 away, distance 5: copies the height too", {0, 7, 0}, {2, 3, 0}, 5.0f, {2, 3, 0}},
		{"short: y stays", {0, 7, 0}, {3, -2, 4}, 1.0f, {0.6f, 7, 0.8f}},
		{"height difference does not count", {0, 0, 0}, {0, 100, 1}, 1.0f, {0, 100, 1}},
	};
	for (const auto& c : cases)
	{
		V point = c.point;
		QC_MoveTowardsXZ(point, c.target, c.distance);
		ExpectNear(point, c.expected, c.name);
	}
}

// The sign of the step is ignored: -3 still takes 0 to 3 on the way to 10. A step that would pass
// the target stops on it.
TEST(QC_MoveValueTowards, StepsOrSnaps)
{
	const struct
	{
		float target, value, step, expected;
	} cases[] = {
		{10, 0, 3, 3}, {-10, 0, 3, -3}, {1, 0, 3, 1}, {10, 0, -3, 3}, {0, 0, 0, 0}, {5, 2, 3, 5},
	};
	for (const auto& c : cases)
	{
		float value = c.value;
		QC_MoveValueTowards(c.target, value, c.step);
		EXPECT_FLOAT_EQ(value, c.expected) << c.value << " to " << c.target << " by " << c.step;
	}
}
