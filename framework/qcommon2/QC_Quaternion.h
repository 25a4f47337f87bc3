// QC_Quaternion: a rotation as a unit quaternion in double precision
// (x, y, z, w), converted to and from the 3 x 3 part of a row-vector matrix
// (v' = v * M: rows 0 to 2 are the rotated axes). Plain value type; any
// thread.
#pragma once

class QC_Matrix44;

struct QC_Quaternion
{
	double x = 0.0;
	double y = 0.0;
	double z = 0.0;
	double w = 1.0;

	// The rotation of aMatrix's 3 x 3 part, which must be orthonormal.
	static QC_Quaternion FromMatrix(const QC_Matrix44& aMatrix);
	// The rotation as a matrix: rows 0 to 2 the axes, row 3 (0, 0, 0), column
	// 3 (0, 0, 0, 1).
	static void ToMatrix(const QC_Quaternion& aQuaternion, QC_Matrix44& aMatrixOut);
	// Normalised linear blend, aA at 0 and aB at 1, along the shorter arc (aB
	// is negated when the two lie on opposite hemispheres); a zero result
	// becomes the identity.
	static QC_Quaternion Nlerp(const QC_Quaternion& aA, const QC_Quaternion& aB, double aAmount);
};
