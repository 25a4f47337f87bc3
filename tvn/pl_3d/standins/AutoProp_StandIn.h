// AutoProp_StandIn: the automatic props (subsystem 19) until they are built:
// initialised from the map's creation data, there are none to place and the
// initialisation succeeds. AutoProp replaces it.
#pragma once

#include "QC_Types.h"

class Ice;

class AutoProp_StandIn
{
public:
	[[nodiscard]] bool Init(const Ice* /*aCreationData*/) { return true; }
	// Removes the automatic props inside a crater: none placed; counted.
	void RemoveInside(const f32 (&/*aPosition*/)[3], f32 /*aRadius*/) { ++myRemoveCount; }

	s32 myRemoveCount = 0;
};
