// TV3D_Sun_StandIn: the sun of the atmosphere subsystem (27) until it is
// built: its flares and sprites from the map's sun data are none. TV3D_Sun
// replaces it.
#pragma once

class Ice;

class TV3D_Sun_StandIn
{
public:
	void CreateFlaresAndSprites(const Ice* /*aSunData*/) {}
};
