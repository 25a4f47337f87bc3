// The wandering light: a point that goes back and forth along the map's
// diagonal (x = z, from 0 to 1000 units), the place of an extra point light
// for meshes whose material asks for one. The world moves it once a frame
// (PL3D_World::Update); y stays 0. Main thread.
#pragma once

#include "QC_Types.h"

// x, y, z; all 0 at start.
inline f32 TV3D_WanderingLightPosition[3] = {0.0f, 0.0f, 0.0f};
// +1 while x grows, -1 while it falls.
inline f32 TV3D_WanderingLightDirection = 1.0f;

// One frame's step at aNow seconds of the frame clock after anElapsed
// seconds (0 while the game is paused: the point stays): it turns at 1000
// and at 0, and its speed along each axis varies between 0.5 and 1.5 units
// a second with sin(aNow * pi / 4).
void TV3D_UpdateWanderingLight(f32 aNow, f32 anElapsed);
