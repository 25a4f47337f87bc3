// PLP_DirectControlCamera: the camera of a unit under the user's direct
// control. It follows the unit from behind (the strategy camera's unit
// following), turns with the mouse and the movement keys, zooms in fixed
// steps, and takes its limits and speeds from the unit's direct-fire-mode
// settings. Three control types (0 mouse, 1 keys, 2 keys and mouse-look)
// read their settings from the nodes given at creation.
//
// While current it draws the crosshair (DrawOverlay, through the GUI
// drawer): the fixed cross and two rings in the HUD colour, whose radius
// grows with the weapon's spread over the field of view, and, over a target
// the weapon's ray holds near the centre, marks at the weapon's aim point
// with a ring of the target's health in the view's progress colour.
//
// Owned by the camera manager, made current by its SetActiveCamera when
// direct control starts. Main thread only.
#pragma once

#include "PLP_TvnCamera.h"

class PLP_DirectControlCamera : public PLP_TvnCamera
{
public:
	// Constructs the camera and applies control type 2; null when that
	// fails. Registers no console variables.
	[[nodiscard]] static PLP_DirectControlCamera* Create(const Context& aContext, const Ice* aKeyLook, const Ice* aMouseLook,
		const Ice* aKeyMouseLook);

	// False, with nothing changed, for a type other than 0, 1 or 2.
	[[nodiscard]] bool SetControlType(s32 aType);
	// The FollowUnit slot: the unit's direct-fire-mode settings, then
	// following it. The system pointer is hidden in every case.
	void AttachToUnit(s32 aUnit);

	void FollowUnit(s32 aUnit) override { AttachToUnit(aUnit); }
	void UpdateInput() override;
	void Activate() override;
	void Deactivate() override;
	// Queues the crosshair into the GUI drawer; nothing without a drawer,
	// or while the controlled unit is missing, has no weapon set yet or no
	// direct-fire-mode part. Screen units 0 .. 1 over the render target.
	void DrawOverlay() override;

	s32 GetControlType() const { return myControlType; }
	s32 GetControlledUnit() const { return myControlledUnit; }
	s32 GetZoomStep() const { return myZoomStep; }
	s32 GetZoomSteps() const { return myZoomSteps; }
	f32 GetZoomedInFov() const { return myZoomedInFov; }
	f32 GetZoomedOutFov() const { return myZoomedOutFov; }
	f32 GetPeakRotateSpeed() const { return myPeakRotateSpeed; }
	bool GetRotationFlag(u32 anIndex) const { return myRotationFlags[anIndex & 3]; }

	// The crosshair's colour, the HUD's white.
	static constexpr u32 ourHudColor = 0xFFFFFFFF;
	// The crosshair's geometry, screen units: the half-size of the aim
	// marks, the thickness of the rings, how far from the centre the aim
	// point is marked; line widths in pixels.
	static constexpr f32 ourAimMarkHalfSize = 0.0125f;
	static constexpr f32 ourAimRingThickness = 0.006f;
	static constexpr f32 ourCrosshairRingThickness = 0.002f;
	static constexpr f32 ourAimMarkReach = 0.25f;
	static constexpr f32 ourLineWidth = 1.0f;

	// The direct fire's aim of the frame (the in-world interface's): the
	// point the camera's ray reaches, the point the weapon's reaches (x,
	// y, z each); whether the weapon's ray holds a target (the aim is
	// valid) and that target's health fraction (the aim progress the
	// crosshair's ring shows).
	void SetAimValues(const f32 (&someValues)[6])
	{
		for (s32 i = 0; i < 6; ++i)
			myAimValues[i] = someValues[i];
	}
	const f32 (&GetAimValues() const)[6] { return myAimValues; }
	bool myTargetFlag = false;
	f32 myTargetHealthFraction = 0.0f;

	f32 myHighMouseSensitivity = 0.0f, myLowMouseSensitivity = 0.0f;
	f32 myHighKeySensitivity = 0.0f, myLowKeySensitivity = 0.0f;
	f32 myHighAccelerationRotationTime = 0.0f, myLowAccelerationRotationTime = 0.0f;
	f32 myHighDecayRotationTime = 0.0f, myLowDecayRotationTime = 0.0f;

private:
	explicit PLP_DirectControlCamera(const Context& aContext);
	f32 PrivZoomFraction() const;

	bool myRotationFlags[4] = {false, false, false, false}; // left, right, up, down
	f32 myAimValues[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
	// The weapon's aim point on screen as the last overlay projected it.
	f32 myAimScreenPos[2] = {0.5f, 0.5f};
	s32 myControlType = 2;
	const Ice* mySettings[3] = {nullptr, nullptr, nullptr};
	s32 myControlledUnit = 0;
	s32 myZoomStep = 1;
	s32 myZoomSteps = 0;
	f32 myZoomedInFov = 0.0f, myZoomedOutFov = 0.0f;
	f32 myZoomedInLerpSpeed = 0.0f, myZoomedOutLerpSpeed = 0.0f;
	f32 mySavedFovs[2] = {0.0f, 0.0f};
	f32 myPeakRotateSpeed = 0.0f;
	bool myMouseMovedFlag = false;
	bool myCursorSavedFlag = false;
	f32 myMouseSavedCursor[2] = {0.0f, 0.0f};
};
