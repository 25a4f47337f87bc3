// What the creation of a unit's or prop's representation reads of its model
// from the game data (PL3D_World::ReadUnitModelDesc, ReadPropModelDesc).
// Texts are owned by the game data (or static) and live as long as it.
#pragma once

#include "QC_Types.h"

struct PL3D_ModelDesc
{
	static constexpr s32 MAX_COLORED_EMITTERS = 16;
	static constexpr s32 EMITTER_NAME_CAPACITY = 128;

	const char* myModelFile = nullptr;
	// 1 when filled from game data.
	u32 myDataFlag = 0;
	const char* myAlternativeTextureSuffix = nullptr;
	// Null for an empty name.
	const char* myShadowFile = nullptr;
	// Written only when the data has the member.
	s32 myDecalLodNumber = 0;
	const char* myTracksTexture = nullptr;
	f32 myTrackWidth = 0.0f;
	char myColoredEmitters[MAX_COLORED_EMITTERS][EMITTER_NAME_CAPACITY] = {};
	s32 myColoredEmitterCount = 0;
	// The unit or prop class, set by the caller (units of class 6 are
	// infantry, props of class 10 explosion props).
	s32 myClass = 10;
	s32 myFurther = -1;
};
