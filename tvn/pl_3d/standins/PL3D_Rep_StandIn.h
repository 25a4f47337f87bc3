// PL3D_Rep_StandIn: a 3D representation (3D world rendering and props,
// subsystem 19) until representations are built: what the world's lists and
// per-frame operations read of one (its model instance, fade speed, scale,
// flags, shadow instance) and a destructor the world calls when it tears its
// lists down. PL3D_Rep replaces it.
#pragma once

#include "QC_Types.h"

class QR_MainObject;

class PL3D_Rep_StandIn
{
public:
	enum : u32
	{
		FLAG_ACTIVE = 1,
		FLAG_VOID = 16,
		FLAG_NO_SHADOW = 32,
	};

	// Live representations, so that a test sees the world delete them.
	static inline s32 ourLiveCount = 0;

	PL3D_Rep_StandIn() { ++ourLiveCount; }
	virtual ~PL3D_Rep_StandIn() { --ourLiveCount; }
	PL3D_Rep_StandIn(const PL3D_Rep_StandIn&) = delete;
	PL3D_Rep_StandIn& operator=(const PL3D_Rep_StandIn&) = delete;

	QR_MainObject* myModel = nullptr;
	f32 myFadeSpeed = 0.0f; // below 0 fading out, above 0 fading in
	f32 myScale[3] = {1.0f, 1.0f, 1.0f};
	u32 myFlags = FLAG_ACTIVE;
	void* myShadowInstance = nullptr;
};
