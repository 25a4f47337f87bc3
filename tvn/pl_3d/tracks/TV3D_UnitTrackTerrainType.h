// TV3D_UnitTrackTerrainType: how tracks look on one ground material: the
// strength of their bump and diffuse marks, how fast mud builds up and its
// colour. Members the data leaves out are 0.
#pragma once

#include "QC_Types.h"

#include <string>

struct TV3D_UnitTrackTerrainType
{
	f32 myBumpIntensity = 0.0f;
	f32 myDiffuseIntensity = 0.0f;
	f32 myCrudBuildup = 0.0f;
	f32 myCrudColor[3] = {};
	std::string myMaterial;
};
