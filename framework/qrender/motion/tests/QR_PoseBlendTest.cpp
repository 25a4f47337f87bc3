// Pose blends: quaternions from and to matrices and their blend against
// scipy's Rotation, matrix blends with translation and scale, motion
// cross-fades, and blends of no time.
#include "QC_Matrix44.h"
#include "QC_Quaternion.h"
#include "QR_MotionTable.h"
#include "QR_PoseBlend.h"
#include "QR_SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
	// aNine holds three rows of three, and the translation goes into row 3 because the matrices
	// work on row vectors. The fourth column keeps what the QC_Matrix44 constructor gave it.
	QC_Matrix44 PoseRows(const double* aNine, float aX = 0, float aY = 0, float aZ = 0)
	{
		QC_Matrix44 matrix;
		for (u32 r = 0; r < 3; ++r)
			for (u32 c = 0; c < 3; ++c)
				matrix.m[r][c] = float(aNine[r * 3 + c]);
		matrix.m[3][0] = aX;
		matrix.m[3][1] = aY;
		matrix.m[3][2] = aZ;
		return matrix;
	}

	// The fourth column and the translation are compared too, so a function that disturbs them
	// fails even when its rotation is right.
	void PoseExpectNear(const QC_Matrix44& aActual, const QC_Matrix44& aExpected, float aTolerance, const char* aWhat)
	{
		for (u32 r = 0; r < 4; ++r)
			for (u32 c = 0; c < 4; ++c)
				EXPECT_NEAR(aActual.m[r][c], aExpected.m[r][c], aTolerance) << aWhat << " element " << r << c;
	}

	// Row 0 is where the x axis goes: for 90 degrees it is (0, 1, 0), so x turns towards y.
	QC_Matrix44 PoseAboutZ(float aDegrees)
	{
		const double radians = aDegrees * 3.14159265358979 / 180.0;
		const double nine[9] = {std::cos(radians), std::sin(radians), 0, -std::sin(radians), std::cos(radians), 0, 0, 0, 1};
		return PoseRows(nine);
	}

	// A nine-channel path over one second moving from aFrom to aTo.
	struct PoseMotion
	{
		QR_SplinePath myPath;
		PoseMotion(const float (&aFrom)[9], const float (&aTo)[9])
		{
			QR_SplineKeyframe keys[2];
			// The zeroed record leaves keys[0] at time 0 and the shape parameters at 0.
			std::memset(keys, 0, sizeof(keys));
			for (u32 c = 0; c < 9; ++c)
			{
				keys[0].myValue[c] = aFrom[c];
				keys[1].myValue[c] = aTo[c];
			}
			keys[0].myShape = keys[1].myShape = QR_SPLINE_LINEAR;
			keys[1].myTime = 1.0f;
			EXPECT_TRUE(myPath.SetKeys(keys, 2, 9));
			// With a loop, a sample at exactly 1 s would wrap to aFrom; without one the motion
			// holds aTo.
			myPath.myLoop = 0;
		}
		~PoseMotion() { myPath.FreeKeys(); }
	};
}

TEST(QR_PoseBlend, QuaternionsOfMatricesMatchScipy)
{
	const std::vector<QR_MotionTableRow> rows = QR_ReadMotionTable("quat");
	// A table that cannot be opened yields no rows, and the loop would then pass without testing
	// anything. The minimum count turns that into a failure.
	ASSERT_GE(rows.size(), 12u) << TVN_MOTION_TABLE;
	for (const QR_MotionTableRow& row : rows)
	{
		const QC_Matrix44 matrix = PoseRows(row.myNumbers.data());
		const QC_Quaternion q = QC_Quaternion::FromMatrix(matrix);
		const double* expected = &row.myNumbers[9];
		// A row holds nine matrix elements and then x, y, z and w. A quaternion and its negative
		// are the same rotation, so the dot product may be 1 or -1 and its absolute value is what
		// counts.
		const double dot = q.x * expected[0] + q.y * expected[1] + q.z * expected[2] + q.w * expected[3];
		EXPECT_NEAR(std::fabs(dot), 1.0, 1e-6) << "quaternion " << expected[0] << " " << expected[1] << " "
											   << expected[2] << " " << expected[3];
		QC_Matrix44 back;
		// ToMatrix must overwrite this 9 with 0, as the comparison below includes the translation.
		back.m[3][0] = 9.0f;
		QC_Quaternion::ToMatrix(q, back);
		PoseExpectNear(back, matrix, 1e-6f, "round trip");
	}
}

TEST(QR_PoseBlend, MatrixBlendFollowsTheShortArcOfScipysQuaternions)
{
	const std::vector<QR_MotionTableRow> rows = QR_ReadMotionTable("nlerp");
	ASSERT_GE(rows.size(), 3u) << TVN_MOTION_TABLE;
	for (const QR_MotionTableRow& row : rows)
	{
		const float amount = float(row.myNumbers[0]);
		QR_PoseBlend blend;
		// A row is the amount, then the from, target and blended rotations at 1, 10 and 19. The
		// blend lasts 2 s and is sampled at amount * 2, so an amount of 0.25 means 0.5 s and an x
		// of 4 * 0.25 = 1.
		blend.BeginMatrixBlend(PoseRows(&row.myNumbers[1], 0, 0, 0), PoseRows(&row.myNumbers[10], 4, -8, 2), 2.0f);
		EXPECT_FALSE(blend.myScaledFlag);
		QC_Matrix44 out;
		EXPECT_FALSE(blend.Evaluate(out, amount * 2.0f));
		PoseExpectNear(out, PoseRows(&row.myNumbers[19], 4 * amount, -8 * amount, 2 * amount), 1e-5f, "blend");
	}
}

TEST(QR_PoseBlend, MatrixBlendEndsOnTheTargetAndBlendsRowLengths)
{
	QC_Matrix44 from = PoseAboutZ(0);
	// Only row 0 is lengthened to 2, which shows that row lengths are blended one by one and apart
	// from the rotation.
	for (u32 c = 0; c < 3; ++c)
		from.m[0][c] *= 2.0f;
	QC_Matrix44 target = PoseAboutZ(90);
	target.m[3][1] = 6.0f;
	QR_PoseBlend blend;
	blend.BeginMatrixBlend(from, target, 1.0f);
	EXPECT_TRUE(blend.myScaledFlag);
	QC_Matrix44 out;
	// At half time row 0 has length 1.5 and points 45 degrees round, so its x is 1.5 * 0.7071 =
	// 1.0607. The y translation is half of 6.
	EXPECT_FALSE(blend.Evaluate(out, 0.5f));
	EXPECT_NEAR(std::sqrt(out.m[0][0] * out.m[0][0] + out.m[0][1] * out.m[0][1]), 1.5f, 1e-5f) << "row 0 from 2 to 1";
	EXPECT_NEAR(out.m[0][0], 1.5f * std::cos(3.14159265f / 4), 1e-5f) << "45 degrees";
	EXPECT_NEAR(out.m[3][1], 3.0f, 1e-6f);
	// Past its end the blend returns true and gives the target itself; it does not run on beyond
	// it.
	EXPECT_TRUE(blend.Evaluate(out, 1.5f));
	PoseExpectNear(out, target, 1e-6f, "end");

	QR_PoseBlend unit;
	// Rows made of rounded sines and cosines are not exactly of length 1, and that small
	// difference must not count as scale.
	unit.BeginMatrixBlend(PoseAboutZ(10), PoseAboutZ(80), 1.0f);
	EXPECT_FALSE(unit.myScaledFlag);
}

TEST(QR_PoseBlend, BlendOfNoTimeEndsAtOnceOnTheTarget)
{
	// The last value rounds to the smallest positive float. It is above 0, yet its reciprocal
	// overflows to infinity, so a test for zero or less would not catch it.
	for (float time : {0.0f, -1.0f, 1e-45f})
	{
		QC_Matrix44 target = PoseAboutZ(30);
		target.m[3][0] = 5.0f;
		QR_PoseBlend blend;
		blend.BeginMatrixBlend(PoseAboutZ(0), target, time);
		QC_Matrix44 out;
		EXPECT_TRUE(blend.Evaluate(out, 0.0f)) << "blend time " << time;
		PoseExpectNear(out, target, 1e-6f, "matrix blend of no time");

		const float from[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
		const float to[9] = {1, 2, 3, 0.5f, 0, 0, 1, 1, 1};
		// Both motions stand still, so SetKeys keeps their channels as constants and builds no key
		// array. The blend has to cope with such paths too.
		PoseMotion a(from, from);
		PoseMotion b(to, to);
		QR_PoseBlend motions;
		motions.BeginMotionBlend(&a.myPath, &b.myPath, 0, 0, time);
		EXPECT_TRUE(motions.Evaluate(out, 0.0f)) << "blend time " << time;
		EXPECT_FLOAT_EQ(out.m[3][2], 3.0f);
	}
}

TEST(QR_PoseBlend, MotionBlendCrossFadesAndEndsOnTheIncomingMotion)
{
	const float still[9] = {0, 0, 0, 0, 0, 0, 1, 1, 1};
	const float moved[9] = {10, 0, 0, 0, 0, 0, 1, 1, 1};
	const float turnedFrom[9] = {0, 4, 0, 1.0f, 0, 0, 2, 2, 2};
	const float turnedTo[9] = {0, 4, 2, 1.0f, 0, 0, 2, 2, 2};
	PoseMotion outgoing(still, moved);
	PoseMotion incoming(turnedFrom, turnedTo);
	outgoing.myPath.SetLength(2.0f);
	QR_PoseBlend blend;
	// The outgoing motion starts at its second 1 and the incoming one at 0, and the blend lasts
	// 0.5 s. The length of 2 s must be set before this call, because the speed in force now is the
	// one the blend goes on using.
	blend.BeginMotionBlend(&outgoing.myPath, &incoming.myPath, 1.0f, 0.0f, 0.5f);
	EXPECT_TRUE(blend.myScaledFlag) << "the incoming motion starts at scale 2";
	QR_PoseBlend unscaled;
	unscaled.BeginMotionBlend(&outgoing.myPath, &outgoing.myPath, 0.0f, 0.0f, 0.5f);
	EXPECT_FALSE(unscaled.myScaledFlag);

	// Changing a motion's speed while the blend runs changes nothing.
	outgoing.myPath.myTimeScale = 5.0f;
	QC_Matrix44 out;
	// The weight is 0.25 / 0.5 = 0.5, so y is half of the incoming 4, and the scale is half-way
	// between 1 and 2.
	EXPECT_FALSE(blend.Evaluate(out, 0.25f));
	// Outgoing at 1.25 s of 2: x = 6.25; half-way to the incoming (0, 4, 0).
	EXPECT_NEAR(out.m[3][0], 3.125f, 1e-5f);
	EXPECT_NEAR(out.m[3][1], 2.0f, 1e-5f);
	for (u32 r = 0; r < 3; ++r)
	{
		const float length = std::sqrt(out.m[r][0] * out.m[r][0] + out.m[r][1] * out.m[r][1] + out.m[r][2] * out.m[r][2]);
		EXPECT_NEAR(length, 1.5f, 1e-4f) << "row " << r << ": unit axis times the blended scale 1.5";
	}

	// The speed is spoiled once more, so the 0.5 found below can only have been put back by the
	// ending call.
	outgoing.myPath.myTimeScale = 5.0f;
	EXPECT_TRUE(blend.Evaluate(out, 0.75f));
	QC_Matrix44 expected;
	// The incoming motion started at 0, so after 0.75 s of blending it stands at its own 0.75 s,
	// with nothing left of the outgoing one.
	incoming.myPath.GetMatrix(0.75f, expected);
	PoseExpectNear(out, expected, 1e-6f, "after the end");
	EXPECT_FLOAT_EQ(outgoing.myPath.myTimeScale, 0.5f) << "the saved speed is put back";
}
