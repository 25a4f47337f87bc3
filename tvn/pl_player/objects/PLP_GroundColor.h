// PLP_GetGroundColor: the colour of the ground under a world position, which
// the automatic props take as their tint (the player side installs it as
// AutoProp::ourGroundColour when it starts). Main thread only.
#pragma once

#include "QC_Types.h"

// The current ground's tint under world (x, z), clamped onto its map, as an
// opaque 0xFFRRGGBB; opaque white (all bits set) without a ground.
u32 PLP_GetGroundColor(f32 anX, f32 aZ);
