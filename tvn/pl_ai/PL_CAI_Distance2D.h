// Planar distance between two world positions: the height (y) is ignored, as
// the bots measure every reach, radius and walk on the ground plane.
// The expression and its float order are fixed: the bots' decisions, and so
// the matches they play, depend on these exact values.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <cmath>

// World units.
inline f32 PL_CAI_Distance2D(const QC_Vector3f& aFirst, const QC_Vector3f& aSecond)
{
	const f32 dx = aFirst.x - aSecond.x;
	const f32 dz = aFirst.z - aSecond.z;
	return std::sqrt(dx * dx + dz * dz);
}
