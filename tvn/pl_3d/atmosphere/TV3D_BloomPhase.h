// TV3D_BloomPhase: one step of a bloom set-up. It either grades the 3D view
// straight onto the screen (not blurred) or renders a small blurred copy of
// it and composites that back, with its blends (the renderer's QR_BLEND_
// codes) and its colour. Its id is a running number of the module.
#pragma once

#include "QC_Types.h"
#include "TV3D_BloomColorRamp.h"

struct TV3D_BloomPhase
{
	enum : s32
	{
		BLUR_NORMAL = 0,
		BLUR_BLEED_LIGHT = 1,
		BLUR_BLEED_DARK = 2,
		MAX_BLUR_PASSES = 16,
	};

	bool myEnabledFlag = true;
	bool myBlurredFlag = true;
	s32 myBlurPasses = 1; // kept in 0..MAX_BLUR_PASSES
	f32 myExtraPunch = 0.0f;
	s32 myBlurMode = BLUR_NORMAL;
	bool myMaskingFlag = false;
	f32 myMaskFactor = 1.0f;
	bool myDesaturatedFlag = true;
	s32 mySourceBlend = 5;
	s32 myDestBlend = 2;
	f32 myColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
	bool myHasRampFlag = false;
	TV3D_BloomColorRamp myRamp;
	s32 myId = 0;
};
