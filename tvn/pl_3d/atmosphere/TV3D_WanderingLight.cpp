/*
 * Moves the wandering light by one frame's step; the turn is tested before the step, so the point
 * may pass an end by one step and comes back on the next call.
 */
#include "TV3D_WanderingLight.h"

#include <cmath>
#include <numbers>

void TV3D_UpdateWanderingLight(f32 aNow, f32 anElapsed)
{
	if (TV3D_WanderingLightPosition[0] >= 1000.0f && TV3D_WanderingLightDirection > 0.0f)
		TV3D_WanderingLightDirection = -1.0f;
	if (TV3D_WanderingLightPosition[0] <= 0.0f && TV3D_WanderingLightDirection < 0.0f)
		TV3D_WanderingLightDirection = 1.0f;
	const f32 step = (std::sin(aNow * std::numbers::pi_v<f32> / 4.0f) + 2.0f) * (anElapsed * 0.5f) * TV3D_WanderingLightDirection;
	TV3D_WanderingLightPosition[0] += step;
	TV3D_WanderingLightPosition[2] += step;
}
