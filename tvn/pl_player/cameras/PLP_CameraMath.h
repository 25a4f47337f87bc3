// Small angle and vector helpers shared by the cameras' sources.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <cmath>

namespace PLP_CameraMath
{
	constexpr f32 ourPi = 3.14159265358979f;
	constexpr f32 ourTwoPi = 6.28318530717959f;

	inline f32 Lerp(f32 aFrom, f32 aTo, f32 aT) { return aFrom + (aTo - aFrom) * aT; }
	inline f32 Clamp(f32 aValue, f32 aMin, f32 aMax) { return aValue < aMin ? aMin : (aValue > aMax ? aMax : aValue); }

	// Into [-pi, pi] by whole turns.
	inline f32 WrapPi(f32 anAngle)
	{
		while (anAngle > ourPi)
			anAngle -= ourTwoPi;
		while (anAngle < -ourPi)
			anAngle += ourTwoPi;
		return anAngle;
	}

	// Along the shorter arc: with the two more than pi apart the smaller one
	// gains a whole turn first; the result lies in [0, 2 pi).
	inline f32 AngleLerp(f32 aFrom, f32 aTo, f32 aT)
	{
		if (std::fabs(aTo - aFrom) > ourPi)
		{
			if (aFrom < aTo)
				aFrom += ourTwoPi;
			else
				aTo += ourTwoPi;
		}
		f32 result = aFrom + (aTo - aFrom) * aT;
		while (result >= ourTwoPi)
			result -= ourTwoPi;
		while (result < 0.0f)
			result += ourTwoPi;
		return result;
	}

	// A vector of the heading frame (+z forward, +x right) in the world.
	inline QC_Vector3f TurnByHeading(const QC_Vector3f& aVector, f32 aHeading)
	{
		const f32 c = std::cos(aHeading);
		const f32 s = std::sin(aHeading);
		return QC_Vector3f(aVector.x * c + aVector.z * s, aVector.y, aVector.z * c - aVector.x * s);
	}

	// The view direction of a pitch (positive down) and a heading.
	inline QC_Vector3f Forward(f32 aPitch, f32 aHeading)
	{
		return QC_Vector3f(std::cos(aPitch) * std::sin(aHeading), -std::sin(aPitch), std::cos(aPitch) * std::cos(aHeading));
	}

	// The pitch and heading looking along aDirection (the negated angles of
	// QC_DirectionToAngles): pitch = -atan(dy / horizontal length),
	// heading = atan2(dx, dz).
	void LookAngles(const QC_Vector3f& aDirection, f32& aPitchOut, f32& aHeadingOut);
}
