// The per-frame attachments of the world's representations, their shadow
// queueing and the death objects' fade: the rules the render order and the
// water reflection pass apply to each unit, prop and add-on (main thread,
// inside the frame). The representations, their wreck-part, add-on and slot
// lists and the death objects come with the creation Parts; until the render
// order walks them (the next issue) these rules are driven by the tests.
#pragma once

#include "PL3D_RepParts.h"

#include "QC_Types.h"

class TV3D_ShadowInstance;
class TV3D_ShadowManager;

// What the shadow queueing of one representation reads.
struct PL3D_ShadowQuery
{
	TV3D_ShadowInstance* myInstance = nullptr;
	bool myVisibleFlag = true; // the model passed the view test this frame
	bool myNoShadowFlag = false; // the representation's no-shadow bit
	f32 myFadeSpeed = 0.0f; // below 0 fading out, above 0 fading in
	u32 myAlpha = 255; // the model's alpha, 255 without a model
	f32 myPosition[3] = {}; // the model's position
	f32 myRadius = 0.0f; // bounding radius without lights and emitters
	// Frame-wide values.
	bool myShadowsEnabledFlag = true; // "Shadows.Enable"
	bool myMegamapFlag = false;
	bool myCullOptimize2Flag = true; // "Shadows.CullOptimize2"
	bool myRecordingFlag = false; // the video recorder records
	bool mySuperScreenshotFlag = false;
	f32 mySunPosition[3] = {0.0f, 1.0f, 0.0f}; // the sun light's position vector
	f32 myCamera[3] = {};
	f32 myLodScale = 1.0f; // the camera's factor on squared distances
	// The model update rule, applied once before an invisible model's
	// shadow is queued.
	void (*myUpdateModel)(void* aUserValue) = nullptr;
	void* myUserValue = nullptr;
};

// Fading out: alpha 64 and more; fading in: 32 and more; steady: 196 and more.
bool PL3D_ShadowFadeAllows(f32 aFadeSpeed, u32 anAlpha);
// The distance used for culling a stencil shadow with "Shadows.CullOptimize2".
f32 PL3D_ShadowCameraDistance(const f32 (&aCamera)[3], const f32 (&aPosition)[3], f32 aRadius, const f32 (&aSun)[3],
	const f32 (&aSunHorizontal)[3], f32 aLongestReach);
// Queues the representation's shadow with the shadow manager under the
// distance and fade rules.
void PL3D_QueueShadow(const PL3D_ShadowQuery& aQuery, TV3D_ShadowManager& aManager);
// The normalised light direction; while flattening, a normalised y below
// 0.6 becomes the normalised (x, 0.6, z).
void PL3D_ShadowLightDirection(const f32 (&aLight)[3], bool aFlattenFlag, f32 (&aOut)[3]);

// In state 4 a prop's wreck parts (second value 0) stay on for 7 seconds.
void PL3D_UpdateWreckTimer(PL3D_WreckPartList& aList, f32 aNow);
// In state 4 the add-ons stay on for 2 seconds.
void PL3D_UpdateAddonTimer(PL3D_AddonList& aList, f32 aNow);
// Ends timed slot parts 3.5 seconds after their start; clears the list's
// flag when none is active. Returns the active count.
s32 PL3D_UpdateSlotParts(PL3D_SlotList& aList, f32 aNow);
// A death object's alpha while it fades from its fade start to its end time
// plus "OverrideDeathEffectLifeTime".
u32 PL3D_DeathObjectAlpha(f32 aNow, f32 aFadeStart, f32 anEndTime, f32 anOverride);
