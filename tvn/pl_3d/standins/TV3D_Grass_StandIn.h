// TV3D_Grass_StandIn: the grass system of the vegetation (subsystem 28) until
// it is built. It takes the layers it is given (counting them, drawing
// nothing) and succeeds. TV3D_Grass replaces it.
#pragma once

#include "QC_Types.h"

struct PL3D_GrassLayerDesc;

class TV3D_Grass_StandIn
{
public:
	static TV3D_Grass_StandIn& Get()
	{
		static TV3D_Grass_StandIn grass;
		return grass;
	}
	void ReleaseGrass() { myLayerCount = 0; }
	[[nodiscard]] bool AddLayer(const PL3D_GrassLayerDesc& /*aLayer*/)
	{
		++myLayerCount;
		return true;
	}
	void ReleaseBeatDownData() {}
	// Beats the grass down inside a crater: there is no grass to beat, the
	// stand-in counts the calls.
	void BeatDown(const f32 (&/*aPosition*/)[3], f32 /*aRadius*/) { ++myBeatDownCount; }

	s32 myLayerCount = 0;
	s32 myBeatDownCount = 0;
};
