// PL3D_CableContainer_StandIn: the cables between props (3D world rendering
// and props, subsystem 19) until they are built: initialised from the map's
// cable data, it holds no cable and succeeds. PL3D_CableContainer replaces it.
#pragma once

class Ice;

class PL3D_CableContainer_StandIn
{
public:
	[[nodiscard]] bool Init(const Ice* /*aCableData*/) { return true; }
};
