// PL3D_MovieObjects: what the world's frame asks of the in-engine movie
// player, which lives above the world. The models of an in-map movie page
// stand in the world: the player places and times them, the world updates
// them with its view once a frame, draws them in its object passes with the
// pass and light mask it draws its own objects with, and mirrors them in the
// water reflection when the page asks for it. An out-of-map page (drawn in
// its own room) and no page at all give the world nothing to do.
//
// The player registers itself (ourInstance, one at a time) while it exists.
// Main thread only.
#pragma once

#include "QC_Types.h"

class QR_View;

class PL3D_MovieObjects
{
public:
	// The registered player; null when none.
	static inline PL3D_MovieObjects* ourInstance = nullptr;

	// Updates each visible model of an in-map page with its animation
	// (before the world's frame lists are drawn).
	virtual void UpdateModelsAndEmitters(QR_View* aView) = 0;
	// Gives each model of an in-map page the light mask and submits it to
	// the pass.
	virtual void RenderModels(s32 aPass, s32 aLightMask) = 0;
	// Updates each visible model of an in-map page without an animation step.
	virtual void UpdateModelsForReflection() = 0;
	// Queues the shadows of an in-map page's models with the world's shadow
	// work (with stencil shadows, once a frame while the frame's lists are
	// made).
	virtual void RenderShadowReps() = 0;
	// True when an in-map page shows whose models the water mirrors.
	[[nodiscard]] virtual bool RendersWaterReflections() const = 0;
	// Draws the presentation's timed texts over the whole frame, after the
	// top overlay layer.
	virtual void RenderTexts() = 0;

protected:
	~PL3D_MovieObjects() = default;
};
