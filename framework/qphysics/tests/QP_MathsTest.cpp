/*
 * Checks the physics arithmetic against values worked out by hand, and the random draws by their
 * range over many calls. The explosion cases use fixed unit vectors in place of random ones, so
 * their results are exact up to rounding.
 */
#include "QP_Maths.h"

#include "QC_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(QP_Maths, ThinShapeRuleComparesTheXExtentOnly)
{
	struct
	{
		QC_Vector3f myHalfExtents;
		bool myThinFlag;
	} const cases[] = {
		{{5.0f, 0.2f, 5.0f}, true},    // x/y = 25
		{{6.0f, 0.5f, 0.5f}, true},    // x/y = 12
		{{0.5f, 10.0f, 10.0f}, true},  // x/y = 0.05
		{{5.0f, 0.5f, 0.5f}, false},   // x/y = 10 is not above 10
		{{2.0f, 2.0f, 2.0f}, false},   // every extent at least 1
		{{0.5f, 0.5f, 0.5f}, false},   // small but not flat
		{{0.5f, 0.5f, 0.04f}, true},   // x/z = 12.5
		{{0.5f, 0.04f, 0.04f}, true},  // a rod along x
		{{0.04f, 0.5f, 0.5f}, true},   // x/y = 0.08
		{{0.5f, 4.0f, 0.5f}, false},   // x/y = 0.125: y against z is not compared
	};
	for (const auto& c : cases)
		EXPECT_EQ(QP_IsThinShape(c.myHalfExtents), c.myThinFlag)
			<< c.myHalfExtents.x << ", " << c.myHalfExtents.y << ", " << c.myHalfExtents.z;
}

// The linear length is size * strength * 2 / (distance + 1), as in 2 * 10 * 2 / (1 + 1) = 20 for
// the second case. The angular length is size * strength * 0.1 and ignores distance: 1 * 4 * 0.1 =
// 0.4 for the third.
TEST(QP_Maths, ExplosionImpulseFallsWithDistanceAndScalesWithSize)
{
	struct
	{
		float myStrength;
		float mySize;
		QC_Vector3f myPosition;
		bool myImpulseFlag;
		float myLinear;
		float myAngular;
	} const cases[] = {
		{10.0f, 1.0f, {3.0f, 0.0f, 0.0f}, true, 5.0f, 1.0f},
		{10.0f, 2.0f, {0.0f, 0.0f, -1.0f}, true, 20.0f, 2.0f},
		{4.0f, 1.0f, {0.0f, 7.0f, 0.0f}, true, 1.0f, 0.4f},
		{10.0f, 1.0f, {0.0f, 0.0f, 0.0f}, false, 0.0f, 0.0f},
	};
	const QC_Vector3f jitter = QC_Vector3f(1.0f, 2.0f, -2.0f).GetNormalized();
	const QC_Vector3f spin(0.0f, 0.0f, 1.0f);
	for (const auto& c : cases)
	{
		QC_Vector3f linear;
		QC_Vector3f angular;
		ASSERT_EQ(QP_ExplosionImpulse(QC_Vector3f(), c.myStrength, c.myPosition, c.mySize, jitter, spin, linear, angular), c.myImpulseFlag);
		if (!c.myImpulseFlag)
			continue;
		// The bent direction is normalised before scaling, so the jitter does not change this
		// length.
		EXPECT_NEAR(linear.Length(), c.myLinear, 1e-4f);
		EXPECT_NEAR(angular.Length(), c.myAngular, 1e-5f);
		// Away from the centre, bent by a tenth of the size at most.
		EXPECT_GT(linear.Dot(c.myPosition), 0.0f);
	}
}

TEST(QP_Maths, RandomDrawsStayInTheUnitRangeAndLeaveTheMatchSequenceAlone)
{
	// A known seed in the process-wide generator; finding it unchanged after all draws shows that
	// none of them used that generator.
	QC_SeedRand(1234);
	QP_SeedRandom(7);
	float lowest = 1.0f;
	float highest = 0.0f;
	for (int i = 0; i < 100000; ++i)
	{
		const float value = QP_RandomUnit();
		lowest = std::min(lowest, value);
		highest = std::max(highest, value);
		const QC_Vector3f axis = QP_RandomUnitVector();
		ASSERT_NEAR(axis.Length(), 1.0f, 1e-5f);
	}
	EXPECT_GE(lowest, 0.0f);
	EXPECT_LE(highest, 1.0f);
	// Needs at least one draw of 32735 or more out of 32767.
	EXPECT_GT(highest, 0.999f);
	EXPECT_EQ(QC_GetRandSeed(), 1234u);
}

TEST(QP_Maths, SizeMeasuresOfTheSimpleShapes)
{
	EXPECT_NEAR(QP_SphereSizeMeasure(1.0f), 12.566371f, 1e-5f);
	// Three squares of 0.5 add up to 0.75, times pi.
	EXPECT_NEAR(QP_BoxSizeMeasure(QC_Vector3f(0.5f, 0.5f, 0.5f)), 2.3561945f, 1e-6f);
	// 2 * 2 + 2 * 0.5 * 0.5 = 4.5.
	EXPECT_NEAR(QP_CapsuleSizeMeasure(0.5f, 2.0f), QP_PI * 4.5f, 1e-5f);
}
