// TV3D_ShadowManager_StandIn: the shadow manager of the atmosphere
// (subsystem 27) until it is built: a global pointer, not owned by the world.
// It takes the shadows queued for the frame (recording them) and draws none;
// the stencil rendering for a light records the light and how many queued
// shadows it was handed; its light-direction rule is the one its interface
// states. TV3D_ShadowManager replaces it.
#pragma once

#include "QC_Types.h"

#include <cmath>
#include <utility>
#include <vector>

class TV3D_ShadowManager_StandIn
{
public:
	static inline TV3D_ShadowManager_StandIn* ourInstance = nullptr;
	// On except while an in-engine movie switches it off.
	static inline bool ourFlattenFlag = true;

	void AddForRendering(const void* anInstance, s32 aSubShadow) { myQueued.emplace_back(anInstance, aSubShadow); }
	void ClearInstances() { myQueued.clear(); }
	// Stencil shadows of one light: the start, then the queued shadows
	// (handed over and no longer queued).
	void RenderStencil_Start(const void* aLight)
	{
		myStencilLight = aLight;
		++myStencilStartCount;
	}
	void RenderStencilShadows()
	{
		myStencilRenderedCount += s32(myQueued.size());
		myQueued.clear();
	}
	// The normalised light direction; while flattening, a normalised y below
	// 0.6 becomes the normalised (x, 0.6, z).
	static void LightDirection(const f32 (&aLight)[3], f32 (&aOut)[3])
	{
		f32 length = std::sqrt(aLight[0] * aLight[0] + aLight[1] * aLight[1] + aLight[2] * aLight[2]);
		if (length <= 0.0f)
			length = 1.0f;
		f32 d[3] = {aLight[0] / length, aLight[1] / length, aLight[2] / length};
		if (ourFlattenFlag && d[1] < 0.6f)
		{
			d[1] = 0.6f;
			const f32 l = std::sqrt(d[0] * d[0] + 0.36f + d[2] * d[2]);
			d[0] /= l;
			d[1] /= l;
			d[2] /= l;
		}
		aOut[0] = d[0];
		aOut[1] = d[1];
		aOut[2] = d[2];
	}

	std::vector<std::pair<const void*, s32>> myQueued;
	const void* myStencilLight = nullptr;
	s32 myStencilStartCount = 0;
	s32 myStencilRenderedCount = 0;
};
