/*
 * Converts rotations between matrices and unit quaternions and blends two of them. The arithmetic
 * runs in double and is narrowed to float only when ToMatrix stores its result. FromMatrix and
 * ToMatrix share one sign convention, so flipping the signs in just one of them would make a round
 * trip return the inverse rotation.
 */
#include "QC_Quaternion.h"

#include "QC_Matrix44.h"

#include <cmath>

QC_Quaternion QC_Quaternion::FromMatrix(const QC_Matrix44& aMatrix)
{
	const float (&m)[4][4] = aMatrix.m;
	QC_Quaternion result;
	const double trace = double(m[0][0]) + m[1][1] + m[2][2];
	// Here s is 2w, so a positive trace keeps it above 1 and the division well conditioned. The
	// identity has trace 3: s = 2, f = 0.25, w = 1.
	if (trace > 0.0)
	{
		const double s = std::sqrt(trace + 1.0);
		const double f = 0.5 / s;
		result.w = s / 2;
		result.x = (double(m[1][2]) - m[2][1]) * f;
		result.y = (double(m[2][0]) - m[0][2]) * f;
		result.z = (double(m[0][1]) - m[1][0]) * f;
		return result;
	}
	int i = 0;
	if (m[1][1] > m[0][0])
		i = 1;
	if (m[2][2] > m[i][i])
		i = 2;
	// j and k follow i cyclically, which keeps the sign of w right for each axis. A half turn
	// about x has the diagonal (1, -1, -1): i = 0, s = 2, giving (1, 0, 0) and w = 0.
	const int j = (i + 1) % 3;
	const int k = (j + 1) % 3;
	const double s = std::sqrt(double(m[i][i]) - (double(m[j][j]) + m[k][k]) + 1.0);
	const double f = s != 0.0 ? 0.5 / s : 0.0;
	double q[3];
	q[i] = s / 2;
	q[j] = (double(m[j][i]) + m[i][j]) * f;
	q[k] = (double(m[k][i]) + m[i][k]) * f;
	result.x = q[0];
	result.y = q[1];
	result.z = q[2];
	result.w = (double(m[j][k]) - m[k][j]) * f;
	return result;
}

void QC_Quaternion::ToMatrix(const QC_Quaternion& aQuaternion, QC_Matrix44& aMatrixOut)
{
	const double x = aQuaternion.x;
	const double y = aQuaternion.y;
	const double z = aQuaternion.z;
	const double w = aQuaternion.w;
	float (&m)[4][4] = aMatrixOut.m;
	m[0][0] = float(1 - 2 * y * y - 2 * z * z);
	m[0][1] = float(2 * x * y + 2 * z * w);
	m[0][2] = float(2 * x * z - 2 * y * w);
	m[1][0] = float(2 * x * y - 2 * z * w);
	m[1][1] = float(1 - 2 * x * x - 2 * z * z);
	m[1][2] = float(2 * y * z + 2 * x * w);
	m[2][0] = float(2 * x * z + 2 * y * w);
	m[2][1] = float(2 * y * z - 2 * x * w);
	m[2][2] = float(1 - 2 * x * x - 2 * y * y);
	for (int row = 0; row < 3; ++row)
		m[row][3] = 0.0f;
	m[3][0] = 0.0f;
	m[3][1] = 0.0f;
	m[3][2] = 0.0f;
	m[3][3] = 1.0f;
}

QC_Quaternion QC_Quaternion::Nlerp(const QC_Quaternion& aA, const QC_Quaternion& aB, double aAmount)
{
	const double dot = aA.x * aB.x + aA.y * aB.y + aA.z * aB.z + aA.w * aB.w;
	const double sign = dot < 0.0 ? -1.0 : 1.0;
	const double keep = 1.0 - aAmount;
	// q and -q are the same rotation, so at aAmount 1 the result may be -aB.
	const double take = aAmount * sign;
	QC_Quaternion result;
	result.x = aB.x * take + aA.x * keep;
	result.y = aB.y * take + aA.y * keep;
	result.z = aB.z * take + aA.z * keep;
	result.w = aB.w * take + aA.w * keep;
	const double length = std::sqrt(result.x * result.x + result.y * result.y + result.z * result.z + result.w * result.w);
	if (length == 0.0)
		return QC_Quaternion();
	result.x /= length;
	result.y /= length;
	result.z /= length;
	result.w /= length;
	return result;
}
