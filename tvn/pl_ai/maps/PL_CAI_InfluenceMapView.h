// A small descriptor of an n x n map laid over the match's map: the data it
// describes (borrowed, never owned), n and the cell size (the map's world
// size / n). The commander data and the commander describe their forbidden
// circles (PL_CAI_ForbiddenCircles) with one; the platoon keeps one as its
// influence map. Main thread only.
#pragma once

#include "QC_Types.h"

#include <memory>

struct PL_CAI_InfluenceMapView
{
	void* myData = nullptr;
	s32 myResolution = 0;
	f32 myCellWidth = 0.0f;
	f32 myCellHeight = 0.0f;

	// A descriptor of aData with aResolution cells a side over the match's
	// map; null only when it cannot be allocated.
	[[nodiscard]] static std::unique_ptr<PL_CAI_InfluenceMapView> Create(s32 aResolution, void* aData);
	// Sets the four fields (cell sizes 0 without a map or for a resolution
	// that is not positive); true.
	static bool Init(PL_CAI_InfluenceMapView& aView, s32 aResolution, void* aData);
};
