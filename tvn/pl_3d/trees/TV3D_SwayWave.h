// TV3D_SwayWave: the push an explosion sends through the trees around it. Its
// front grows from the centre to the full radius over the expansion time; a
// tree it passes gets a short push away from the centre
// (TV3D_SpeedTree::GetWaveWind). Copied whole into the tree manager's sway
// list (TV3D_SpeedTree::AddSwayWave), which owns it until its duration has
// passed.
#pragma once

#include "TV3D_SpeedTreeSource.h"

struct TV3D_SwayWave : TV3D_SpeedTreeSource
{
	enum : s32
	{
		KIND_WAVE = 1,
	};

	TV3D_SwayWave() { myKind = KIND_WAVE; }

	// myRadius is the front's current radius (from 0).
	f32 myStrength = 0.0f;
	f32 myAmplitude = 0.1f;
	f32 myFrequency = 1.0f;
	// Seconds; -1 never ends.
	f32 myDuration = -1.0f;
	// Seconds to the full radius, at least 0.1 once added.
	f32 myExpansionTime = 0.1f;
	f32 myStartTime = 0.0f;
	f32 myFullRadius = 0.0f;
};
