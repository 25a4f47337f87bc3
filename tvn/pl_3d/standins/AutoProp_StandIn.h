// AutoProp_StandIn: the automatic props (subsystem 19) until they are built:
// initialised from the map's creation data, there are none to place and the
// initialisation succeeds. AutoProp replaces it.
#pragma once

class Ice;

class AutoProp_StandIn
{
public:
	[[nodiscard]] bool Init(const Ice* /*aCreationData*/) { return true; }
};
