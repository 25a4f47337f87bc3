// A position saved exactly in a dynamic member: each coordinate as the bits
// of its float in an unsigned parameter, under the three names given (x, y
// and z in that order). Used by the parts that save positions they must
// find again to the last bit (a transport's entry spots, deployables).
#pragma once

#include "PLCO_PersistentDynamicMember.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <cmath>
#include <cstring>

inline void PLG_AddPositionBits(PLCO_PersistentDynamicMember& aMember, const char* const someNames[3], const QC_Vector3f& aPosition)
{
	const f32 values[3] = {aPosition.x, aPosition.y, aPosition.z};
	for (s32 k = 0; k < 3; ++k)
	{
		u32 bits = 0;
		std::memcpy(&bits, &values[k], sizeof(bits));
		aMember.AddUIntParameter(someNames[k], bits);
	}
}

// False when a coordinate is missing or is not a finite number; aPosition
// is then left as it was.
inline bool PLG_FindPositionBits(const PLCO_PersistentDynamicMember& aMember, const char* const someNames[3], QC_Vector3f& aPosition)
{
	f32 values[3] = {};
	for (s32 k = 0; k < 3; ++k)
	{
		s32 bits = 0;
		if (!aMember.FindIntParameter(someNames[k], bits))
			return false;
		std::memcpy(&values[k], &bits, sizeof(bits));
		if (!std::isfinite(values[k]))
			return false;
	}
	aPosition.Set(values[0], values[1], values[2]);
	return true;
}
