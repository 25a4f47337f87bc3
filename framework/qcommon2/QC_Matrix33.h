// 3 x 3 float matrix for rotations, a plain value type, identity when
// constructed. Stored row-major as three rows of three floats. Vectors are
// rows multiplied from the left: v' = v * M = v.x * row0 + v.y * row1 +
// v.z * row2, so a point p of a frame with rotation R and position t lies at
// t + p * R. Any thread; no allocation.
#pragma once

#include "QC_Vector3.h"

class QC_Matrix33
{
public:
	QC_Matrix33() { SetIdentity(); }
	QC_Matrix33(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21, float a22)
	{
		m[0][0] = a00; m[0][1] = a01; m[0][2] = a02;
		m[1][0] = a10; m[1][1] = a11; m[1][2] = a12;
		m[2][0] = a20; m[2][1] = a21; m[2][2] = a22;
	}
	QC_Matrix33(const QC_Matrix33& aOther) = default;
	// Copies the nine floats.
	QC_Matrix33& operator=(const QC_Matrix33& aOther) = default;
	bool operator==(const QC_Matrix33& aOther) const;

	void SetIdentity();

	// Rotations by an angle in radians, built for row vectors:
	//   X: (1, 0, 0), (0, c, s), (0, -s, c)   (a positive pitch turns +z down)
	//   Y: (c, 0, -s), (0, 1, 0), (s, 0, c)   (a heading h turns +z to (sin h, 0, cos h))
	//   Z: (c, s, 0), (-s, c, 0), (0, 0, 1)
	static QC_Matrix33 XRotation(float aAngle);
	static QC_Matrix33 YRotation(float aAngle);
	static QC_Matrix33 ZRotation(float aAngle);

	// this * aOther: applying the result equals applying this, then aOther.
	// Each element is summed from the first term to the last.
	QC_Matrix33 operator*(const QC_Matrix33& aOther) const;
	QC_Matrix33 GetTranspose() const;

	QC_Vector3f GetRow(s32 aRow) const { return QC_Vector3f(m[aRow][0], m[aRow][1], m[aRow][2]); }
	void SetRow(s32 aRow, const QC_Vector3f& aValue) { m[aRow][0] = aValue.x; m[aRow][1] = aValue.y; m[aRow][2] = aValue.z; }

	float m[3][3];
};

static_assert(sizeof(QC_Matrix33) == 36, "nine packed floats");

// v * M: v.x * row0 + v.y * row1 + v.z * row2, summed in that order.
QC_Vector3f operator*(const QC_Vector3f& aVector, const QC_Matrix33& aMatrix);
