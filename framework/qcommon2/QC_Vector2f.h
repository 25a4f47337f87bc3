// Two-component float vector, a plain value type. On the ground plane its
// components stand for x and z. Any thread; no allocation.
#pragma once

#include "QC_Math.h"

class QC_Vector2f
{
public:
	constexpr QC_Vector2f() : x(0.0f), y(0.0f) {}
	constexpr QC_Vector2f(float aX, float aY) : x(aX), y(aY) {}

	void Set(float aX, float aY) { x = aX; y = aY; }

	QC_Vector2f operator+(const QC_Vector2f& aOther) const { return QC_Vector2f(x + aOther.x, y + aOther.y); }
	QC_Vector2f operator-(const QC_Vector2f& aOther) const { return QC_Vector2f(x - aOther.x, y - aOther.y); }
	QC_Vector2f operator*(float aScale) const { return QC_Vector2f(x * aScale, y * aScale); }
	QC_Vector2f& operator+=(const QC_Vector2f& aOther) { x += aOther.x; y += aOther.y; return *this; }
	QC_Vector2f& operator-=(const QC_Vector2f& aOther) { x -= aOther.x; y -= aOther.y; return *this; }
	QC_Vector2f& operator*=(float aScale) { x *= aScale; y *= aScale; return *this; }
	bool operator==(const QC_Vector2f& aOther) const { return x == aOther.x && y == aOther.y; }
	bool operator!=(const QC_Vector2f& aOther) const { return !(*this == aOther); }

	float Dot(const QC_Vector2f& aOther) const { return x * aOther.x + y * aOther.y; }
	float Length2() const { return x * x + y * y; }
	float Length() const { return QC_Sqrt(Length2()); }

	// Scales to unit length; a vector whose squared length is not above
	// 0.00001 becomes (0, 0).
	QC_Vector2f& Normalize()
	{
		float lengthSquared = x * x + y * y;
		if (lengthSquared > 0.00001f)
		{
			float length = QC_Sqrt(lengthSquared);
			x /= length;
			y /= length;
		}
		else
		{
			x = 0.0f;
			y = 0.0f;
		}
		return *this;
	}

	// Negates both components in place.
	QC_Vector2f& Negate() { x = -x; y = -y; return *this; }

	float x;
	float y;
};

static_assert(sizeof(QC_Vector2f) == 8, "two packed floats");
