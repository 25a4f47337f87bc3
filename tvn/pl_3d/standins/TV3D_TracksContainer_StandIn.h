// TV3D_TracksContainer_StandIn: the unit tracks (subsystem 28) until they are
// built: initialised empty, success. TV3D_TracksContainer replaces it.
#pragma once

class TV3D_TracksContainer_StandIn
{
public:
	[[nodiscard]] bool Init() { return true; }
};
