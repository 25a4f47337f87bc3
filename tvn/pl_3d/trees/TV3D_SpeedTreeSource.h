// TV3D_SpeedTreeSource: what a world cell's source lists hold for the trees
// standing in it: a kind, a place and a radius. The sway waves
// (TV3D_SwayWave, list 0) and the units that bend trees
// (TV3D_SpeedTreeUnit, list 1) begin with it; TV3D_SpeedTree::RegisterInCells
// lists a source in every cell its square of half side 1.1 x radius
// overlaps, for one frame.
#pragma once

#include "QC_Types.h"

struct TV3D_SpeedTreeSource
{
	// Waves: 1. Units: 0 for one that bends and pushes trees over, else 1.
	s32 myKind = 0;
	f32 myPosition[3] = {};
	f32 myRadius = 0.0f;
};
