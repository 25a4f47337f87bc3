// TV3D_Water_StandIn: the water of the atmosphere subsystem (27) until it is
// built. Made from the map's water data (none: no water); a water without
// its renderer has no reflections. TV3D_Water replaces it.
#pragma once

#include "QC_Types.h"

class Ice;

class TV3D_Water_StandIn
{
public:
	// Null without water data.
	static TV3D_Water_StandIn* Create(const Ice* aWaterData, bool /*aVeryLowQualityFlag*/)
	{
		return aWaterData ? new TV3D_Water_StandIn() : nullptr;
	}
	s32 GetNumReflections() const { return 0; }
};
