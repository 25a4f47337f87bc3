// MapRenderer_StandIn: the landscape renderer (the landscape Parts of the 3D
// world, issue 126) until it is built. The world creates it once through
// PL3D_World::CreateMapImplementation, keeps it in the renderer-wide
// landscape pointer and deletes it with the world. Loading answers as a
// landscape with nothing to draw: success. The landscape itself replaces it.
#pragma once

#include "QC_Types.h"

class PLCO_Map;

class MapRenderer_StandIn
{
public:
	// The renderer-wide landscape pointer; null while no landscape exists.
	static inline MapRenderer_StandIn* ourInstance = nullptr;
	// Live landscapes (a deleted world leaves none).
	static inline s32 ourLiveCount = 0;

	MapRenderer_StandIn() { ++ourLiveCount; }
	~MapRenderer_StandIn() { --ourLiveCount; }
	MapRenderer_StandIn(const MapRenderer_StandIn&) = delete;
	MapRenderer_StandIn& operator=(const MapRenderer_StandIn&) = delete;

	// Loads the map's landscape: nothing to load, true.
	[[nodiscard]] bool Load(const PLCO_Map* /*aMap*/) { return true; }
	void SetVeryLowQuality(bool aFlag) { myVeryLowQualityFlag = aFlag; }
	// The automatic level of detail's landscape distance scale.
	void SetDistanceScale(f32 aScale) { myDistanceScale = aScale; }

	// Adds a crater's ground mark: a landscape with no ground adds none
	// (false), so nothing downstream of a mark happens.
	[[nodiscard]] bool AddCrater(const f32 (&/*aPosition*/)[3], f32 /*aRadius*/, s32 /*aType*/) { return false; }

	// The landscape's visible footprint of this frame (minimum x, minimum z,
	// maximum x, maximum z); false when it tells none (nothing drawn yet),
	// and the world then takes the whole map.
	bool GetVisibleRect(f32 (&/*aRectOut*/)[4]) const { return false; }

	// Draws the landscape: the water reflection's pass (aReflectionFlag) or
	// the frame's main pass. Nothing to draw; counted for the tests.
	void Render(bool aReflectionFlag) { ++(aReflectionFlag ? myReflectionRenderCount : myMainRenderCount); }
	s32 myReflectionRenderCount = 0;
	s32 myMainRenderCount = 0;

	bool myVeryLowQualityFlag = false;
	f32 myDistanceScale = 1.0f;
	// On while the world shows the 3D overview (megamap).
	bool myMegamapFlag = false;
};
