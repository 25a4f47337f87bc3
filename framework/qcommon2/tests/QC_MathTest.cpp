/*
 * Checks the math helpers against small tables of hand-worked values and exact bit patterns.
 * Results that pass through a division or square root by Normalize are compared with
 * EXPECT_FLOAT_EQ, while the rest use exact equality because their inputs and answers were picked
 * to be representable or to come out the same both ways. The float validation cases go through
 * FloatFromBits and BitsOf, so denormals, signed zeros and NaNs can be told apart where a plain
 * float comparison could not.
 */
#include "QC_Math.h"
#include "QC_Vector2f.h"
#include "QC_Vector3.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace
{
	float FloatFromBits(u32 aBits) { return std::bit_cast<float>(aBits); }
	u32 BitsOf(float aValue) { return std::bit_cast<u32>(aValue); }
}

TEST(QC_Vector2f, NormalizeScalesToUnitOrZeroesShortVectors)
{
	struct Case
	{
		QC_Vector2f in;
		QC_Vector2f expected;
	};
	// A squared length of 0.000004 has to give exact zeros, not the unit vector (-1, 0), so the
	// cutoff lies above zero. Longer vectors keep their direction: (3, 4) has length 5 and becomes
	// (0.6, 0.8).
	const Case cases[] = {
		{{3.0f, 4.0f}, {0.6f, 0.8f}},
		{{0.001f, 0.001f}, {0.0f, 0.0f}}, // squared length 0.000002
		{{0.0f, 0.0f}, {0.0f, 0.0f}},
		{{-0.002f, 0.0f}, {0.0f, 0.0f}}, // squared length 0.000004
		{{0.0f, -5.0f}, {0.0f, -1.0f}},
	};
	for (const Case& c : cases)
	{
		QC_Vector2f v = c.in;
		v.Normalize();
		EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.in.x << ", " << c.in.y;
		EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.in.x << ", " << c.in.y;
	}
}

TEST(QC_Vector3, NormalizeGivesUnitLengthAndGetNormalizedKeepsTheOriginal)
{
	// 4 + 9 + 36 = 49, so the length is exactly 7 and the expected components are plain sevenths.
	QC_Vector3f v(2.0f, -3.0f, 6.0f);
	QC_Vector3f n = v.GetNormalized();
	EXPECT_EQ(v, QC_Vector3f(2.0f, -3.0f, 6.0f));
	EXPECT_FLOAT_EQ(n.x, 2.0f / 7.0f);
	EXPECT_FLOAT_EQ(n.y, -3.0f / 7.0f);
	EXPECT_FLOAT_EQ(n.z, 6.0f / 7.0f);
	v.Normalize();
	// Exact equality holds the in-place and the copying form to the same arithmetic, down to the
	// last bit.
	EXPECT_EQ(v, n);
}

TEST(QC_Vector3, CrossProductIsRightHanded)
{
	EXPECT_EQ(QC_Vector3f(1, 0, 0).Cross(QC_Vector3f(0, 1, 0)), QC_Vector3f(0, 0, 1));
	EXPECT_EQ(QC_Vector3f(0, 1, 0).Cross(QC_Vector3f(0, 0, 1)), QC_Vector3f(1, 0, 0));
	EXPECT_EQ(QC_Vector3f(0, 0, 1).Cross(QC_Vector3f(1, 0, 0)), QC_Vector3f(0, 1, 0));
}

TEST(QC_IntersectLinePlane, FindsThePointOnThePlaneOrReportsParallel)
{
	struct Case
	{
		const char* name;
		QC_Vector3f direction;
		QC_Vector3f point;
		QC_Plane plane;
		bool hitFlag;
		QC_Vector3f expected;
	};
	const QC_Vector3f untouched(99.0f, 99.0f, 99.0f);
	// A plane {a, b, c, d} holds the points with ax + by + cz + d = 0, so {0, 1, 0, -2} is y = 2.
	// The oblique case needs t = (2 - 5) / 1 = -3, which takes (1, 5, 1) to (-2, 2, 1): a negative
	// t still counts, as this is a line and not a ray.
	const Case cases[] = {
		{"parallel", {1, 0, 1}, {0, 5, 0}, {0, 1, 0, -2}, false, untouched},
		{"through the plane's point along the normal", {0, 1, 0}, {3, 2, 4}, {0, 1, 0, -2}, true, {3, 2, 4}},
		{"oblique from above", {1, 1, 0}, {1, 5, 1}, {0, 1, 0, -2}, true, {-2, 2, 1}},
		{"tilted plane x + z = 4", {0, 0, 1}, {1, 7, 0}, {1, 0, 1, -4}, true, {1, 7, 3}},
	};
	for (const Case& c : cases)
	{
		// The sentinel shows that a parallel line leaves the output alone.
		QC_Vector3f out = untouched;
		EXPECT_EQ(QC_IntersectLinePlane(c.direction, out, c.point, c.plane), c.hitFlag) << c.name;
		EXPECT_EQ(out, c.expected) << c.name;
	}
}

TEST(QC_IsValidFloat, AcceptsZerosAndNormalsUpToTwoToThe127)
{
	struct Case
	{
		const char* name;
		u32 bits;
		bool validFlag;             // QC_IsValidFloat
		bool validatedFlag;         // QC_ValidateFloat
		u32 bitsAfterValidate;
	};
	// The largest accepted magnitude is exactly 2^127, bits 0x7F000000; one bit more is refused
	// even though it is finite. Denormals fail QC_IsValidFloat, but QC_ValidateFloat repairs them
	// to +0 and returns true, dropping the sign of -1e-40. Values it refuses keep their bits.
	const Case cases[] = {
		{"+0", 0x00000000u, true, true, 0x00000000u},
		{"-0", 0x80000000u, true, true, 0x80000000u},
		{"1e-40 (denormal)", BitsOf(1e-40f), false, true, 0x00000000u},
		{"-1e-40 (denormal)", BitsOf(-1e-40f), false, true, 0x00000000u},
		{"largest denormal", 0x007FFFFFu, false, true, 0x00000000u},
		{"smallest normal", 0x00800000u, true, true, 0x00800000u},
		{"1", 0x3F800000u, true, true, 0x3F800000u},
		{"2^127", 0x7F000000u, true, true, 0x7F000000u},
		{"-2^127", 0xFF000000u, true, true, 0xFF000000u},
		{"just above 2^127", 0x7F000001u, false, false, 0x7F000001u},
		{"2^127 x 1.5", 0x7F400000u, false, false, 0x7F400000u},
		{"largest finite", 0x7F7FFFFFu, false, false, 0x7F7FFFFFu},
		{"+infinity", 0x7F800000u, false, false, 0x7F800000u},
		{"-infinity", 0xFF800000u, false, false, 0xFF800000u},
		{"NaN", 0x7FC00000u, false, false, 0x7FC00000u},
		{"negative NaN", 0xFFC00001u, false, false, 0xFFC00001u},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(QC_IsValidFloat(FloatFromBits(c.bits)), c.validFlag) << c.name;
		float value = FloatFromBits(c.bits);
		EXPECT_EQ(QC_ValidateFloat(value), c.validatedFlag) << c.name;
		// Comparing bits is needed here: NaN is unequal to itself, and -0 equals +0.
		EXPECT_EQ(BitsOf(value), c.bitsAfterValidate) << c.name;
	}
}

TEST(QC_ValidateVector3, StopsAtTheFirstInvalidComponent)
{
	const float nan = std::numeric_limits<float>::quiet_NaN();
	// x is repaired before y fails, and z keeps its denormal because the check never reaches it. A
	// caller that gets false may therefore hold a partly repaired vector.
	QC_Vector3f v(1e-40f, nan, 1e-40f);
	EXPECT_FALSE(QC_ValidateVector3(v));
	EXPECT_EQ(BitsOf(v.x), 0u);
	EXPECT_EQ(v.z, 1e-40f);

	QC_Vector3f w(1e-40f, 2.0f, -1e-40f);
	EXPECT_TRUE(QC_ValidateVector3(w));
	EXPECT_EQ(w, QC_Vector3f(0.0f, 2.0f, 0.0f));
}

TEST(QC_ValidateVectors3, IsTrueOnlyWhenAllThreeAreValid)
{
	const float infinity = std::numeric_limits<float>::infinity();
	// The pass with -1 leaves all three vectors good; the denormal in the second must not count as
	// invalid, since it can be repaired.
	for (s32 bad = -1; bad < 3; ++bad)
	{
		QC_Vector3f vectors[3] = {{1, 2, 3}, {1e-40f, 0, 0}, {4, 5, 6}};
		if (bad >= 0)
			vectors[bad].y = infinity;
		EXPECT_EQ(QC_ValidateVectors3(vectors[0], vectors[1], vectors[2]), bad < 0) << "invalid vector " << bad;
	}
}

TEST(QC_PopCount, CountsTheSetBits)
{
	// The digits of 0x12345678 hold 1 + 1 + 2 + 1 + 2 + 2 + 3 + 1 = 13 set bits.
	const struct
	{
		u32 value;
		u32 count;
	} cases[] = {
		{0u, 0}, {1u, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 32}, {0xF0F0F0F0u, 16}, {0x12345678u, 13}, {0x7FFFFFFEu, 30},
	};
	for (const auto& c : cases)
		EXPECT_EQ(QC_PopCount(c.value), c.count) << std::hex << c.value;
}

TEST(QC_Modf, SplitsIntegerAndFractionalPartsKeepingTheSign)
{
	// The split truncates toward zero: -1.5 gives -1 and -0.5, where rounding down would give -2
	// and 0.5.
	const struct
	{
		float value;
		float fraction;
		float integer;
	} cases[] = {{2.75f, 0.75f, 2.0f}, {-1.5f, -0.5f, -1.0f}, {3.0f, 0.0f, 3.0f}, {0.25f, 0.25f, 0.0f}};
	for (const auto& c : cases)
	{
		float integer = 0.0f;
		EXPECT_EQ(QC_Modf(c.value, integer), c.fraction) << c.value;
		EXPECT_EQ(integer, c.integer) << c.value;
	}
}
