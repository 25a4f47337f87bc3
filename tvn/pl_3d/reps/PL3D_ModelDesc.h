// What the world needs to make the model of a unit or prop: filled from the
// type's game data (or by hand for a spawned model).
#pragma once

#include "QC_Types.h"

struct PL3D_ModelDesc
{
	char myModelFile[256] = {};
	bool myDataFlag = false; // filled from game data
	char myAlternativeTexture[64] = {};
	char myShadowFile[256] = {};
	s32 myDecalLodNumber = 0;
	char myTracksTexture[256] = {};
	f32 myTrackWidth = 0.0f;
	// The names of the particle emitters that take the team colour, the
	// first 16 of the type's list.
	static constexpr s32 MAX_COLORED_EMITTERS = 16;
	char myColoredEmitters[MAX_COLORED_EMITTERS][128] = {};
	s32 myColoredEmitterCount = 0;
	s32 myClass = 0;
};
