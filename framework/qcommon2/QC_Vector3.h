// Three-component vector, a plain value type; QC_Vector3f is the float
// instance used everywhere. y is up, x and z span the ground. Points are row
// vectors (see QC_Matrix33.h). Any thread; no allocation.
#pragma once

#include "QC_Math.h"

template <typename T>
class QC_Vector3
{
public:
	constexpr QC_Vector3() : x(0), y(0), z(0) {}
	constexpr QC_Vector3(T aX, T aY, T aZ) : x(aX), y(aY), z(aZ) {}

	void Set(T aX, T aY, T aZ) { x = aX; y = aY; z = aZ; }

	QC_Vector3 operator+(const QC_Vector3& aOther) const { return QC_Vector3(x + aOther.x, y + aOther.y, z + aOther.z); }
	QC_Vector3 operator-(const QC_Vector3& aOther) const { return QC_Vector3(x - aOther.x, y - aOther.y, z - aOther.z); }
	QC_Vector3 operator-() const { return QC_Vector3(-x, -y, -z); }
	QC_Vector3 operator*(T aScale) const { return QC_Vector3(x * aScale, y * aScale, z * aScale); }
	QC_Vector3& operator+=(const QC_Vector3& aOther) { x += aOther.x; y += aOther.y; z += aOther.z; return *this; }
	QC_Vector3& operator-=(const QC_Vector3& aOther) { x -= aOther.x; y -= aOther.y; z -= aOther.z; return *this; }
	QC_Vector3& operator*=(T aScale) { x *= aScale; y *= aScale; z *= aScale; return *this; }
	bool operator==(const QC_Vector3& aOther) const { return x == aOther.x && y == aOther.y && z == aOther.z; }
	bool operator!=(const QC_Vector3& aOther) const { return !(*this == aOther); }

	T Dot(const QC_Vector3& aOther) const { return x * aOther.x + y * aOther.y + z * aOther.z; }
	QC_Vector3 Cross(const QC_Vector3& aOther) const
	{
		return QC_Vector3(y * aOther.z - z * aOther.y, z * aOther.x - x * aOther.z, x * aOther.y - y * aOther.x);
	}
	T Length2() const { return x * x + y * y + z * z; }
	T Length() const { return QC_Sqrt(Length2()); }

	// v * (1 / |v|) in place. The vector must not be zero (the result would
	// not be finite); callers that cannot rule it out test Length2 first.
	QC_Vector3& Normalize()
	{
		T inverseLength = T(1) / Length();
		x *= inverseLength;
		y *= inverseLength;
		z *= inverseLength;
		return *this;
	}
	// The normalised copy; the same precondition as Normalize.
	QC_Vector3 GetNormalized() const
	{
		QC_Vector3 result(*this);
		return result.Normalize();
	}

	T x;
	T y;
	T z;
};

static_assert(sizeof(QC_Vector3f) == 12, "three packed floats");
