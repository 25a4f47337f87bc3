/*
 * Pins down the matrix conventions that callers depend on: vectors are rows multiplied from the
 * left, translation sits in the fourth row, and the left factor of a product acts first. It also
 * fixes the order in which terms are summed, because float addition rounds differently in another
 * order. Many cases start from a default matrix, which is the identity, and change just the
 * elements that matter. The rotation cases use a tolerance, the others mostly exact or bytewise
 * comparison.
 */
#include "QC_Matrix33.h"
#include "QC_Matrix44.h"
#include "QC_Memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	// The fractions have no exact float form, so sums over these elements round, and a change in
	// the order of the arithmetic can show up in a bytewise comparison.
	QC_Matrix44 MakeMatrix(float aFirst)
	{
		QC_Matrix44 matrix;
		for (s32 row = 0; row < 4; ++row)
			for (s32 column = 0; column < 4; ++column)
				matrix.m[row][column] = aFirst + 0.37f * row - 1.21f * column + 0.013f * row * column;
		return matrix;
	}

	bool IsIdentity(const QC_Matrix44& aMatrix) { return aMatrix == QC_Matrix44(); }

	void ExpectNearVector(const QC_Vector3f& aActual, const QC_Vector3f& aExpected, const char* aName)
	{
		EXPECT_NEAR(aActual.x, aExpected.x, 1e-6f) << aName;
		EXPECT_NEAR(aActual.y, aExpected.y, 1e-6f) << aName;
		EXPECT_NEAR(aActual.z, aExpected.z, 1e-6f) << aName;
	}
}

TEST(QC_Matrix44, MultiplyVector4SumsFromTheTranslationRowToTheFirstRow)
{
	// With x * row0 = 1e8, y * row1 = -1e8 and z * row2 = 1, summing from the
	// last row loses the 1 ((1 - 1e8) + 1e8 = 0); summing from the first keeps it.
	QC_Matrix44 matrix;
	matrix.m[0][0] = 1e8f;
	matrix.m[1][0] = -1e8f;
	matrix.m[2][0] = 1.0f;
	matrix.m[3][0] = 0.0f;
	const float v[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	float out[4];
	matrix.MultiplyVector4(v, out);
	// Floats just below 1e8 are 8 apart, so 1 - 1e8 rounds back to -1e8. Reordering the sum, for
	// instance when vectorizing it, would turn this 0 into 1.
	EXPECT_EQ(out[0], 0.0f);
}

TEST(QC_Matrix44, MultiplyVector4MovesPointsByTheFourthRowAndMayWorkInPlace)
{
	QC_Matrix44 matrix;
	matrix.m[0][0] = 2.0f;
	matrix.m[3][0] = 10.0f;
	matrix.m[3][1] = 20.0f;
	matrix.m[3][2] = 30.0f;
	float point[4] = {1.0f, 2.0f, 3.0f, 1.0f};
	// Input and output are the same array, so the inputs must be read before a result overwrites
	// them. With a fourth component of 1, x becomes 1 * 2 + 10 = 12.
	matrix.MultiplyVector4(point, point);
	EXPECT_EQ(point[0], 12.0f);
	EXPECT_EQ(point[1], 22.0f);
	EXPECT_EQ(point[2], 33.0f);
	EXPECT_EQ(point[3], 1.0f);

	// A fourth component of 0 cancels the translation row, so a direction is scaled but not moved.
	float direction[4] = {1.0f, 2.0f, 3.0f, 0.0f};
	matrix.MultiplyVector4(direction, direction);
	EXPECT_EQ(direction[0], 2.0f);
	EXPECT_EQ(direction[1], 2.0f);
	EXPECT_EQ(direction[2], 3.0f);
}

TEST(QC_Matrix44, MultiplyAppliesTheLeftMatrixFirstAndSumsFromTheLastTerm)
{
	QC_Matrix44 scale;
	scale.m[0][0] = 2.0f;
	scale.m[1][1] = 2.0f;
	scale.m[2][2] = 2.0f;
	QC_Matrix44 translate;
	translate.m[3][0] = 5.0f;
	QC_Matrix44 product;
	// The reverse order would move first and give (1 + 5) * 2 = 12 instead of 7.
	QC_Matrix44::Multiply(product, scale, translate);
	const float point[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	float out[4];
	product.MultiplyVector4(point, out);
	EXPECT_EQ(out[0], 7.0f); // scaled to 2, then moved by 5
	EXPECT_EQ(out[1], 2.0f);

	// Element (0, 0) = A00 B00 + A01 B10 + A02 B20 + A03 B30 with the terms
	// 1e8, -1e8, 1, 0: summed from the last term the 1 is lost.
	QC_Matrix44 a;
	// The diagonal already supplies A00 = 1, and A03 stays 0.
	a.m[0][1] = 1.0f;
	a.m[0][2] = 1.0f;
	QC_Matrix44 b;
	b.m[0][0] = 1e8f;
	b.m[1][0] = -1e8f;
	b.m[2][0] = 1.0f;
	QC_Matrix44::Multiply(product, a, b);
	EXPECT_EQ(product.m[0][0], 0.0f);
}

TEST(QC_Matrix44, MultiplyGivesTheSameResultWhenOutIsAnInput)
{
	const QC_Matrix44 a = MakeMatrix(0.5f);
	const QC_Matrix44 b = MakeMatrix(-2.25f);
	QC_Matrix44 separate;
	QC_Matrix44::Multiply(separate, a, b);

	// The output may be the left input, the right input or both at once. Writing straight into it
	// would corrupt elements that later sums still need.
	QC_Matrix44 outIsA = a;
	QC_Matrix44::Multiply(outIsA, outIsA, b);
	QC_Matrix44 outIsB = b;
	QC_Matrix44::Multiply(outIsB, a, outIsB);
	QC_Matrix44 square;
	QC_Matrix44::Multiply(square, a, a);
	QC_Matrix44 squareInPlace = a;
	QC_Matrix44::Multiply(squareInPlace, squareInPlace, squareInPlace);

	// memcmp asks for identical bits, which is stricter than operator==, for which 0 and -0 are
	// equal.
	EXPECT_EQ(std::memcmp(&outIsA, &separate, sizeof(separate)), 0);
	EXPECT_EQ(std::memcmp(&outIsB, &separate, sizeof(separate)), 0);
	EXPECT_EQ(std::memcmp(&squareInPlace, &square, sizeof(square)), 0);
}

TEST(QC_Matrix44, NewArrayAndInitTwoGiveIdentityMatrices)
{
	QC_Matrix44* matrices = QC_Matrix44::NewArray(this, 3);
	ASSERT_NE(matrices, nullptr);
	for (s32 i = 0; i < 3; ++i)
		EXPECT_TRUE(IsIdentity(matrices[i])) << i;
	// The junk fill wipes out the identities from NewArray, so the next two checks can pass only
	// through QC_InitTwoIdentityMatrices. Just two matrices are overwritten, as that is how many
	// it sets.
	std::memset(static_cast<void*>(matrices), 0x5A, 2 * sizeof(QC_Matrix44));
	QC_InitTwoIdentityMatrices(matrices);
	EXPECT_TRUE(IsIdentity(matrices[0]));
	EXPECT_TRUE(IsIdentity(matrices[1]));
	QC_TempFree(matrices);

	// A count of zero or less yields null, so there is nothing to free.
	EXPECT_EQ(QC_Matrix44::NewArray(this, 0), nullptr);
	EXPECT_EQ(QC_Matrix44::NewArray(this, -4), nullptr);
}

TEST(QC_Matrix33, RotationsFollowTheHeadingAndPitchConventions)
{
	const float quarter = QC_PI / 2.0f;
	const struct
	{
		const char* name;
		QC_Matrix33 rotation;
		QC_Vector3f in;
		QC_Vector3f expected;
	} cases[] = {
		{"heading turns forward to +x", QC_Matrix33::YRotation(quarter), {0, 0, 1}, {1, 0, 0}},
		{"heading turns +x to -z", QC_Matrix33::YRotation(quarter), {1, 0, 0}, {0, 0, -1}},
		{"positive pitch points forward down", QC_Matrix33::XRotation(quarter), {0, 0, 1}, {0, -1, 0}},
		{"pitch turns up to forward", QC_Matrix33::XRotation(quarter), {0, 1, 0}, {0, 0, 1}},
		{"z rotation turns +x to +y", QC_Matrix33::ZRotation(quarter), {1, 0, 0}, {0, 1, 0}},
	};
	// The float nearest to a quarter turn has a cosine that is not quite 0, hence the tolerance.
	for (const auto& c : cases)
		ExpectNearVector(c.in * c.rotation, c.expected, c.name);
	EXPECT_EQ(QC_Matrix33::YRotation(0.0f), QC_Matrix33());
}

TEST(QC_Matrix33, ProductAppliesTheLeftRotationFirstAndTransposeInverts)
{
	const QC_Matrix33 pitch = QC_Matrix33::XRotation(0.3f);
	const QC_Matrix33 heading = QC_Matrix33::YRotation(1.1f);
	const QC_Vector3f v(0.2f, -0.7f, 1.5f);
	// With row vectors, v * (pitch * heading) applies pitch first, so composing rotations reads
	// from left to right.
	ExpectNearVector(v * (pitch * heading), (v * pitch) * heading, "product");
	ExpectNearVector((v * heading) * heading.GetTranspose(), v, "transpose");
}
