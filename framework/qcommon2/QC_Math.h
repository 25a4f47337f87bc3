// Scalar helpers of the math primitives: square root, arc sine, fractional
// part, the float validity tests that guard physics and network input against
// NaNs, infinities and denormals, and a bit count. Plain functions; any thread.
//
// The vector and matrix types are in QC_Vector2f.h, QC_Vector3.h,
// QC_Matrix33.h and QC_Matrix44.h. Host, client and replay must compute the
// same floats: everything here is plain IEEE single precision.
#pragma once

#include "QC_Types.h"

#include <cmath>

template <typename T> class QC_Vector3;
typedef QC_Vector3<float> QC_Vector3f;

// Single-precision pi and 2 pi; angles in code are radians.
constexpr float QC_PI = 3.14159265358979f;
constexpr float QC_2PI = 6.28318530717959f;

// Square root, taken in double precision and rounded once (the same value as
// a correctly rounded single-precision root).
inline float QC_Sqrt(float aValue) { return static_cast<float>(std::sqrt(static_cast<double>(aValue))); }
inline double QC_Sqrt(double aValue) { return std::sqrt(aValue); }

// 1 / sqrt(x) by the bit-level estimate (start value 0x5F3759DF) and two
// Newton-Raphson steps, for normals and shares that need no exact root.
// About 5e-6 relative error for normal positive values.
[[nodiscard]] float QC_ApproximateInverseSqrt(float aValue);

// Arc sine; the caller clamps the argument to [-1, 1].
inline float QC_ASin(float aValue) { return std::asin(aValue); }

// Fractional part of aValue (sign kept); the integer part goes to aOutInteger.
inline float QC_Modf(float aValue, float& aOutInteger) { return std::modf(aValue, &aOutInteger); }

// True for zeros and normal finite values with |x| <= 2^127; false for
// denormals, infinities, NaNs and larger finite values.
[[nodiscard]] bool QC_IsValidFloat(float aValue);
// As QC_IsValidFloat, except that a denormal is replaced by +0 and counts as
// valid.
[[nodiscard]] bool QC_ValidateFloat(float& aValue);
// QC_ValidateFloat on x, then y, then z; false at the first invalid component
// (the components before it may already have been flushed to 0).
[[nodiscard]] bool QC_ValidateVector3(QC_Vector3f& aVector);
// QC_ValidateVector3 on each of the three vectors (all three are visited);
// true only when all three are valid.
[[nodiscard]] bool QC_ValidateVectors3(QC_Vector3f& aFirst, QC_Vector3f& aSecond, QC_Vector3f& aThird);

// Number of set bits, 0 to 32.
u32 QC_PopCount(u32 aValue);

// A plane: the points p with nx * p.x + ny * p.y + nz * p.z + d = 0.
struct QC_Plane
{
	float nx;
	float ny;
	float nz;
	float d;
};

// Intersects the line {aPoint + s * aDirection} with the plane. False when the
// line is parallel to the plane (aOutPoint is then left unchanged).
[[nodiscard]] bool QC_IntersectLinePlane(const QC_Vector3f& aDirection, QC_Vector3f& aOutPoint, const QC_Vector3f& aPoint, const QC_Plane& aPlane);
