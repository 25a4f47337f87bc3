// PL3D_Overlays: plain colour layers over the whole screen, each known by an
// integer id and faded in and out over given times (scripts' fades, the
// scripted camera's fades, the movie player's events, the benchmark). The
// renderer owner (PL3D_Render) owns one, offers OverlayFadeIn and
// OverlayFadeOut under its own names and runs each layer's update at its
// fixed point of the frame: layer 0 over the world and the GUI, layer 1 over
// everything.
//
// Main thread only.
#pragma once

#include "QC_Types.h"

#include <vector>

struct PL3D_Overlay
{
	s32 myId = 0;
	s32 myState = 0; // 0 off (removed at the next update), 1 fading in or shown, 2 fading out
	u32 myColor = 0; // 0x00RRGGBB
	f32 myAlpha = 0.0f; // 0..1
	f32 myFadeInTime = 0.0f; // seconds; <= 0 at once
	f32 myFadeOutTime = 0.0f;
	bool myTopLayerFlag = false;
};

class PL3D_Overlays
{
public:
	void FadeIn(s32 anId, u32 aColor, f32 aFadeTime, bool aTopLayerFlag);
	void FadeOut(s32 anId, f32 aFadeTime);
	// Steps the records of a layer by aStep game seconds, last to first,
	// drawing each one still on (Draw) and removing the others.
	void Update(s32 aLayer, f32 aStep);
	// One record as a full-screen quad of its colour and alpha (nothing
	// without a renderer).
	static void Draw(const PL3D_Overlay& anOverlay);

	std::vector<PL3D_Overlay> myOverlays;
};
