/*
 * Samples the current map's height field to tell how high the ground is, whether a segment dips
 * below it and how far a ray runs clear of it; the two walks look only at separate points, so a
 * ridge narrower than their spacing can be missed.
 */
#include "TV3D_WaterGetGroundYObject.h"

#include "PLCO_Map.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f32 locMapSize = 1536.0f;
}

f32 TV3D_WaterGetGroundYObject::GetGroundY(f32 aX, f32 aZ, bool anIncludeObjectsFlag)
{
	const PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
		return 0.0f;
	const f32 x = std::clamp(aX, 0.0f, locMapSize);
	const f32 z = std::clamp(aZ, 0.0f, locMapSize);
	f32 result = 0.0f;
	f32 objectY = 0.0f;
	if (anIncludeObjectsFlag && map->GetObjectY(x, z, objectY))
		result = objectY;
	const f32 ground = PLCO_Map::SampleHeightField(map->GetHeightMap(), map->GetWidth(), map->GetHeight(), x, z);
	return ground > result ? ground : result;
}

bool TV3D_WaterGetGroundYObject::IsSegmentBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo, bool anIncludeObjectsFlag)
{
	const QC_Vector3f delta = aTo - aFrom;
	const f32 length = delta.Length();
	// A length of 100 gives 12 samples about 9.1 apart. At least 2 keeps count - 1 from being
	// zero, and a length that isn't finite can't be converted to an integer.
	const s32 count = std::isfinite(length) ? 2 + s32(length / 10.0f) : 2;
	for (s32 i = 0; i < count; ++i)
	{
		const QC_Vector3f p = aFrom + delta * (f32(i) / f32(count - 1));
		if (p.y < GetGroundY(p.x, p.z, anIncludeObjectsFlag))
			return true;
	}
	return false;
}

f32 TV3D_WaterGetGroundYObject::GetFreeDistance(const QC_Vector3f& anOrigin, const QC_Vector3f& aDirection, f32 aMaxDistance)
{
	// A direction without a horizontal part never leaves the origin: the
	// walk looks at the origin once instead of forever.
	const f32 horizontalStep = 3.0f * std::sqrt(aDirection.x * aDirection.x + aDirection.z * aDirection.z);
	for (s32 k = 0;; ++k)
	{
		const QC_Vector3f p = anOrigin + aDirection * (3.0f * f32(k));
		const f32 dx = p.x - anOrigin.x;
		const f32 dz = p.z - anOrigin.z;
		const f32 distance = std::sqrt(dx * dx + dz * dz);
		// The negated comparison also ends the walk when the distance is not a number.
		if (!(distance < aMaxDistance))
			return aMaxDistance;
		if (GetGroundY(p.x, p.z, false) > p.y)
			return distance;
		if (!(horizontalStep > 0.0f))
			return aMaxDistance;
	}
}
