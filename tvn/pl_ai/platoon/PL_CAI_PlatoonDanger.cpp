// The danger points of the enemy groups a platoon cannot engage, and the
// strength ratio it keeps per target class.
#include "PL_CAI_Platoon.h"

#include <cmath>

namespace
{
	// A ratio that fell by less than this keeps its previous value, so that
	// the platoon does not waver on noise.
	constexpr f32 locRatioHysteresis = 0.03f;
}

f32 PL_CAI_Platoon::KeepRatio(f32 aPrevious, f32 aNew)
{
	const f32 drop = aPrevious - aNew;
	return drop > 0.0f && drop < locRatioHysteresis ? aPrevious : aNew;
}

void PL_CAI_Platoon::MergeDangerPoints(std::vector<DangerPoint>& somePoints)
{
	const size_t count = somePoints.size();
	bool mergedFlag = true;
	while (mergedFlag)
	{
		mergedFlag = false;
		for (size_t i = 0; i < count; ++i)
		{
			DangerPoint& a = somePoints[i];
			if (!a.myAliveFlag)
				continue;
			for (size_t j = i + 1; j < count; ++j)
			{
				DangerPoint& b = somePoints[j];
				if (!b.myAliveFlag || b.myClasses != a.myClasses)
					continue;
				const f32 dx = a.myX - b.myX;
				const f32 dz = a.myZ - b.myZ;
				const f32 squared = dx * dx + dz * dz;
				const f32 d = std::sqrt(squared);
				const f32 ri = a.myRadius;
				const f32 rj = b.myRadius;
				// Two circles this close cover about as much ground as one.
				if (!(2.0f * std::sqrt(ri * ri + rj * rj) - ri - rj > d))
					continue;
				if (ri != rj && ri > rj + d)
				{
					// j lies inside i.
				}
				else if (ri != rj && rj > ri + d)
				{
					a.myX = b.myX;
					a.myZ = b.myZ;
					a.myRadius = rj;
				}
				else
				{
					const f32 radius = (ri + rj + d) * 0.5f;
					f32 x = b.myX;
					f32 z = b.myZ;
					if (squared > 0.00001f)
					{
						const f32 shift = (radius - rj) / d;
						x += dx * shift;
						z += dz * shift;
					}
					a.myX = x;
					a.myZ = z;
					a.myRadius = radius;
				}
				b.myAliveFlag = false;
				mergedFlag = true;
			}
		}
	}
}
