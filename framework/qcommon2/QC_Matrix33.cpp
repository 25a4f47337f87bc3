/*
 * Builds, combines and applies 3 x 3 rotations for row vectors. The rotation builders, the product
 * and the vector operator share one convention, so changing the sign or index order in one of them
 * breaks the others. Results are returned by value and the operands stay untouched.
 */
#include "QC_Matrix33.h"

#include <cmath>

bool QC_Matrix33::operator==(const QC_Matrix33& aOther) const
{
	// Compares as floats, not bytes: -0 equals +0, and a matrix holding a NaN differs even from
	// itself.
	for (s32 row = 0; row < 3; ++row)
		for (s32 column = 0; column < 3; ++column)
			if (m[row][column] != aOther.m[row][column])
				return false;
	return true;
}

void QC_Matrix33::SetIdentity()
{
	for (s32 row = 0; row < 3; ++row)
		for (s32 column = 0; column < 3; ++column)
			m[row][column] = row == column ? 1.0f : 0.0f;
}

QC_Matrix33 QC_Matrix33::XRotation(float aAngle)
{
	// A quarter turn has c = 0 and s = 1, so +z, which picks row 2, becomes (0, -1, 0).
	float c = std::cos(aAngle);
	float s = std::sin(aAngle);
	return QC_Matrix33(1.0f, 0.0f, 0.0f, 0.0f, c, s, 0.0f, -s, c);
}

QC_Matrix33 QC_Matrix33::YRotation(float aAngle)
{
	float c = std::cos(aAngle);
	float s = std::sin(aAngle);
	return QC_Matrix33(c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
}

QC_Matrix33 QC_Matrix33::ZRotation(float aAngle)
{
	float c = std::cos(aAngle);
	float s = std::sin(aAngle);
	return QC_Matrix33(c, s, 0.0f, -s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

QC_Matrix33 QC_Matrix33::operator*(const QC_Matrix33& aOther) const
{
	QC_Matrix33 result;
	for (s32 row = 0; row < 3; ++row)
		for (s32 column = 0; column < 3; ++column)
			result.m[row][column] = m[row][0] * aOther.m[0][column] + m[row][1] * aOther.m[1][column] + m[row][2] * aOther.m[2][column];
	return result;
}

QC_Matrix33 QC_Matrix33::GetTranspose() const
{
	// The constructor takes rows, so each column is passed as a row. For a pure rotation the
	// result is also the inverse.
	return QC_Matrix33(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]);
}

QC_Vector3f operator*(const QC_Vector3f& aVector, const QC_Matrix33& aMatrix)
{
	const float(&m)[3][3] = aMatrix.m;
	return QC_Vector3f(
		aVector.x * m[0][0] + aVector.y * m[1][0] + aVector.z * m[2][0],
		aVector.x * m[0][1] + aVector.y * m[1][1] + aVector.z * m[2][1],
		aVector.x * m[0][2] + aVector.y * m[1][2] + aVector.z * m[2][2]);
}
