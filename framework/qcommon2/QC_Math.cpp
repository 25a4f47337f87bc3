/*
 * Classifies floats by comparing their bit patterns as integers, and adds a bit count, a
 * line-plane intersection and an inverse square root estimate. The vector checks build on the
 * scalar one and write flushed components straight into the caller's vectors. Nothing is kept
 * between calls.
 */
#include "QC_Math.h"

#include "QC_Vector3.h"

#include <bit>

namespace
{
	const u32 ourSignClearMask = 0x7FFFFFFFu;
	const u32 ourSmallestNormal = 0x00800000u;
	const u32 ourInfinity = 0x7F800000u;
	// 2^127: the largest magnitude accepted.
	const u32 ourLargestAccepted = 0x7F000000u;

	bool IsAcceptedMagnitude(u32 aMagnitudeBits)
	{
		return aMagnitudeBits < ourInfinity && aMagnitudeBits <= ourLargestAccepted;
	}
}

bool QC_IsValidFloat(float aValue)
{
	// With the sign cleared, a larger pattern means a larger magnitude and NaNs sort above
	// infinity, so integer comparisons suffice.
	u32 magnitude = std::bit_cast<u32>(aValue) & ourSignClearMask;
	if (magnitude == 0)
		return true;
	if (magnitude < ourSmallestNormal)
		return false;
	return IsAcceptedMagnitude(magnitude);
}

bool QC_ValidateFloat(float& aValue)
{
	u32 magnitude = std::bit_cast<u32>(aValue) & ourSignClearMask;
	if (magnitude == 0)
		return true;
	if (magnitude < ourSmallestNormal)
	{
		aValue = 0.0f;
		return true;
	}
	return IsAcceptedMagnitude(magnitude);
}

bool QC_ValidateVector3(QC_Vector3f& aVector)
{
	return QC_ValidateFloat(aVector.x) && QC_ValidateFloat(aVector.y) && QC_ValidateFloat(aVector.z);
}

bool QC_ValidateVectors3(QC_Vector3f& aFirst, QC_Vector3f& aSecond, QC_Vector3f& aThird)
{
	// Separate flags, because chaining the calls with && would leave denormals in the vectors
	// after an invalid one.
	bool firstFlag = QC_ValidateVector3(aFirst);
	bool secondFlag = QC_ValidateVector3(aSecond);
	bool thirdFlag = QC_ValidateVector3(aThird);
	return firstFlag && secondFlag && thirdFlag;
}

u32 QC_PopCount(u32 aValue)
{
	u32 v = aValue - ((aValue >> 1) & 0x55555555u);
	v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
	v = (v + (v >> 4)) & 0x0F0F0F0Fu;
	// The multiplication sums the four byte counts into the top byte, where a total of at most 32
	// fits.
	return (v * 0x01010101u) >> 24;
}

bool QC_IntersectLinePlane(const QC_Vector3f& aDirection, QC_Vector3f& aOutPoint, const QC_Vector3f& aPoint, const QC_Plane& aPlane)
{
	const QC_Vector3f normal(aPlane.nx, aPlane.ny, aPlane.nz);
	const float f = aDirection.Dot(normal);
	if (f == 0.0f)
		return false;
	// For the plane y = 2 (ny 1, d -2), point (0, 5, 0) and direction (0, -1, 0), t is 3 / -1 = -3
	// and the result (0, 2, 0).
	const float t = (aPoint.Dot(normal) + aPlane.d) / f;
	aOutPoint = aPoint - aDirection * t;
	return true;
}

float QC_ApproximateInverseSqrt(float aValue)
{
	const float half = 0.5f * aValue;
	float y = std::bit_cast<float>(1597463007u - (std::bit_cast<u32>(aValue) >> 1));
	y = y * (1.5f - half * y * y);
	y = y * (1.5f - half * y * y);
	return y;
}
