/*
 * Steers the camera of a directly controlled unit from mouse movement, cursor edges and keys, and
 * draws its aim marks and crosshair. Most tuning values come in pairs, one for fully zoomed in and
 * one for fully zoomed out, and the zoom step blends between them. SetControlType loads the pairs
 * from a settings node, then AttachToUnit lays the unit's own values over them. UpdateInput turns
 * the blended values into rotation, field of view and speeds each frame, and DrawOverlay sizes its
 * rings by the field of view.
 */
#include "PLP_DirectControlCamera.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLP_CameraManager.h"
#include "PLP_CameraMath.h"
#include "PLP_CameraUnitTable.h"
#include "PLP_Cursor.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

using namespace PLP_CameraMath;

namespace
{
	// The cursor shapes of the four turns.
	constexpr s32 locShapes[4] = {PLP_Cursor::KIND_CAM_LEFT, PLP_Cursor::KIND_CAM_RIGHT, PLP_Cursor::KIND_CAM_FORWARD,
		PLP_Cursor::KIND_CAM_BACKWARD};
	constexpr f32 locDegrees = ourPi / 180.0f;

	// A missing member reads as 0, so callers must cope with zero times and sensitivities.
	f32 locFloat(const Ice* aNode, const char* aMember)
	{
		const Ice* member = Ice::GetMember(aNode, aMember, Ice::FAIL_SILENT);
		return member ? Ice::GetValueFloat(member) : 0.0f;
	}

	// Zero in the unit's data means "not given", so the value from the control type stays.
	void locTake(f32 aValue, f32& aField)
	{
		if (aValue != 0.0f)
			aField = aValue;
	}
}

PLP_DirectControlCamera::PLP_DirectControlCamera(const Context& aContext)
	: PLP_TvnCamera(aContext)
{
}

PLP_DirectControlCamera* PLP_DirectControlCamera::Create(const Context& aContext, const Ice* aKeyLook, const Ice* aMouseLook,
	const Ice* aKeyMouseLook)
{
	PLP_DirectControlCamera* camera = new PLP_DirectControlCamera(aContext);
	// The nodes are kept as pointers and read again at each SetControlType, so the settings must
	// outlive the camera.
	camera->mySettings[0] = aKeyLook;
	camera->mySettings[1] = aMouseLook;
	camera->mySettings[2] = aKeyMouseLook;
	if (!camera->SetControlType(2))
	{
		delete camera;
		return nullptr;
	}
	return camera;
}

// Type 0 turns by mouse, 1 by keys, and 2 by keys plus the mouse while the mouse-look action is
// held. A type out of range changes nothing.
bool PLP_DirectControlCamera::SetControlType(s32 aType)
{
	if (aType < 0 || aType > 2)
		return false;
	const Ice* node = mySettings[aType];
	if (!ReadSettings(node))
		return false;
	// UpdateInput overwrites myHighFov, myLowFov and myOrientationLerpSpeed with blended values
	// every frame, so the end values are copied here to fields it only reads.
	myZoomedInFov = myHighFov;
	myZoomedOutFov = myLowFov;
	myZoomedInLerpSpeed = myZoomedOutLerpSpeed = myOrientationLerpSpeed;
	myControlType = aType;
	myHighMouseSensitivity = locFloat(node, "myHighMouseSensitivity");
	myLowMouseSensitivity = locFloat(node, "myLowMouseSensitivity");
	myHighKeySensitivity = locFloat(node, "myHighKeySensitivity");
	myLowKeySensitivity = locFloat(node, "myLowKeySensitivity");
	const Ice* steps = Ice::GetMember(node, "myZoomSteps", Ice::FAIL_SILENT);
	myZoomSteps = steps ? Ice::GetValueInt(steps) : 0;
	myHighAccelerationRotationTime = locFloat(node, "myHighAccelerationRotationTime");
	myLowAccelerationRotationTime = locFloat(node, "myLowAccelerationRotationTime");
	myHighDecayRotationTime = locFloat(node, "myHighDecayRotationTime");
	myLowDecayRotationTime = locFloat(node, "myLowDecayRotationTime");
	return true;
}

// A unit that is absent or has no direct-fire-mode part changes no settings and leaves
// myControlledUnit as it was; only the pointer is hidden.
void PLP_DirectControlCamera::AttachToUnit(s32 aUnit)
{
	const PLP_CameraUnitTable::Unit* unit = myContext.myUnits ? myContext.myUnits->GetUnit(aUnit) : nullptr;
	if (unit && unit->myDirectFireModeFlag)
	{
		// The control type is loaded first and the unit's values after it. In the other order the
		// node would overwrite them, and reloading also clears what an earlier unit left in the
		// sensitivities and ramp times.
		const PLP_CameraUnitTable::DirectFireMode& dfm = unit->myDirectFireMode;
		(void)SetControlType(dfm.myDFMType);
		myHeightAboveGround = 0.0f;
		locTake(dfm.myCameraAngle, myFollowCameraAngleAboveUnit);
		locTake(dfm.myCameraAngleModifier, myFollowCameraCameraAngleModifier);
		locTake(dfm.myCameraDistance, myFollowCameraMinimumDistanceToUnit);
		locTake(dfm.myZoomedInAccelerationTime, myHighAccelerationRotationTime);
		locTake(dfm.myZoomedOutAccelerationTime, myLowAccelerationRotationTime);
		locTake(dfm.myZoomedInDecayTime, myHighDecayRotationTime);
		locTake(dfm.myZoomedOutDecayTime, myLowDecayRotationTime);
		// Speeds are given in degrees per second and kept in radians: 90 becomes about 1.571, for
		// both axes.
		if (dfm.myZoomedInRotationSpeed != 0.0f)
			myHighRotateSpeedX = myHighRotateSpeedY = dfm.myZoomedInRotationSpeed * locDegrees;
		if (dfm.myZoomedOutRotationSpeed != 0.0f)
			myLowRotateSpeedX = myLowRotateSpeedY = dfm.myZoomedOutRotationSpeed * locDegrees;
		locTake(dfm.myZoomedInLerpSpeed, myZoomedInLerpSpeed);
		locTake(dfm.myZoomedOutLerpSpeed, myZoomedOutLerpSpeed);
		locTake(dfm.myMinimumSurfaceClearance, myMinimumSurfaceClearance);
		myZoomedInFov = dfm.myZoomedInFov != 0.0f ? dfm.myZoomedInFov : myHighFov;
		myZoomedOutFov = dfm.myZoomedOutFov != 0.0f ? dfm.myZoomedOutFov : myLowFov;
		locTake(dfm.myFovLerpSpeed, myFovLerpSpeed);
		// A unit without its own count gets three steps, whatever the settings node said.
		myZoomSteps = dfm.myZoomSteps != 0 ? dfm.myZoomSteps : 3;
		if (dfm.myPitchDownLimit != 0.0f)
			myLowPitchDownLimit = myHighPitchDownLimit = dfm.myPitchDownLimit;
		if (dfm.myPitchUpLimit != 0.0f)
			myLowPitchUpLimit = myHighPitchUpLimit = dfm.myPitchUpLimit;
		locTake(dfm.myZoomedInMouseSensitivity, myHighMouseSensitivity);
		locTake(dfm.myZoomedOutMouseSensitivity, myLowMouseSensitivity);
		locTake(dfm.myZoomedInKeySensitivity, myHighKeySensitivity);
		locTake(dfm.myZoomedOutKeySensitivity, myLowKeySensitivity);
		myZoomStep = 0;
		PLP_TvnCamera::FollowUnit(aUnit);
		myControlledUnit = aUnit;
	}
	if (myContext.myCursor)
		myContext.myCursor->ShowPointer(false);
}

void PLP_DirectControlCamera::Activate()
{
	// AttachToUnit may replace these two, so they must be saved before the unit is attached;
	// Deactivate puts them back.
	mySavedFovs[0] = myZoomedInFov;
	mySavedFovs[1] = myZoomedOutFov;
	// Starting from the centre keeps a cursor left at a screen edge from turning the view at once.
	if (myContext.myCursor)
		myContext.myCursor->SetPosition(0.5f, 0.5f);
}

void PLP_DirectControlCamera::Deactivate()
{
	PLP_TvnCamera::Deactivate();
	myZoomedInFov = mySavedFovs[0];
	myZoomedOutFov = mySavedFovs[1];
	// The pointer shows again (which also ends mouse-look's hold of it).
	if (myContext.myCursor)
		myContext.myCursor->ShowPointer(true);
}

// Gives 0 for fully zoomed out up to 1 for fully zoomed in. Both counts become floats before
// dividing: step 1 of 3 gives 0.333, where whole numbers would give 0.
f32 PLP_DirectControlCamera::PrivZoomFraction() const
{
	// No zoom steps (a type without them and no unit yet): fully zoomed out.
	return myZoomSteps > 0 ? f32(myZoomStep) / f32(myZoomSteps) : 0.0f;
}

void PLP_DirectControlCamera::UpdateInput()
{
	PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	PLP_Cursor* cursor = myContext.myCursor;
	if (!controls)
		return;
	// This is the zoom left by the last frame; the steps taken below count only from the second
	// reading of k.
	f32 k = PrivZoomFraction();
	const f32 dt = PrivRealDt();
	// 1. This frame's requests.
	for (bool& flag : myRotationFlags)
		flag = false;
	myMouseMovedFlag = false;
	// 2. and 3. Mouse rotation by the control type.
	const bool mouseFlag = myControlType == 0 || (myControlType == 2 && controls->IsHeld(PLCO_GameActions::SWITCH_MOUSELOOK));
	if (myControlType != 1 && cursor)
	{
		if (mouseFlag)
		{
			const f32 dx = cursor->GetMoveX();
			const f32 dy = cursor->GetMoveY();
			// When mouse-look begins, this frame's movement is taken back off to find where the
			// cursor stood: at 0.52 after a move of 0.02, 0.50 is saved. The cursor is put back
			// there every frame while looking, and once more on release.
			if (!myCursorSavedFlag)
			{
				myCursorSavedFlag = true;
				myMouseSavedCursor[0] = cursor->GetX() - dx;
				myMouseSavedCursor[1] = cursor->GetY() - dy;
			}
			cursor->SetPosition(myMouseSavedCursor[0], myMouseSavedCursor[1]);
			// The threshold only decides which sensitivity the speed ramp uses; smaller movements
			// still turn the view below.
			if (std::fabs(dx) > 0.01f || std::fabs(dy) > 0.01f)
				myMouseMovedFlag = true;
			const f32 s = Lerp(myLowMouseSensitivity, myHighMouseSensitivity, k) * controls->GetMouselookSensitivity();
			const f32 pitchStep = controls->GetInvertMouselookFlag() ? -s * dy : s * dy;
			// No frame time enters here, because the movement is already the distance covered in
			// this frame.
			SetPitchAndHeading(myTargetPitch + pitchStep, myTargetHeading + s * dx);
		}
		else if (myCursorSavedFlag)
		{
			cursor->SetPosition(myMouseSavedCursor[0], myMouseSavedCursor[1]);
			myCursorSavedFlag = false;
		}
		const f32 x = cursor->GetX();
		const f32 y = cursor->GetY();
		// The order left, right, forward, backward must match locShapes, the keys and the turns,
		// which share the index.
		const bool edges[4] = {x < 0.001f, x > 0.999f, y < 0.001f, y > 0.999f};
		for (u32 i = 0; i < 4; ++i)
		{
			if (edges[i])
			{
				myMouseMovedFlag = true;
				myRotationFlags[i] = true;
			}
		}
	}
	// 4. Key rotation.
	if (myControlType != 0)
	{
		const s32 keys[4] = {PLCO_GameActions::CONTROL_LEFT, PLCO_GameActions::CONTROL_RIGHT, PLCO_GameActions::CONTROL_FORWARD,
			PLCO_GameActions::CONTROL_BACK};
		// Edge and key requests are merged, so a direction asked for by both still turns only
		// once.
		for (u32 i = 0; i < 4; ++i)
			myRotationFlags[i] = myRotationFlags[i] || controls->IsHeld(keys[i]);
	}
	// 5. The rotation speed ramp.
	const bool anyFlag = myRotationFlags[0] || myRotationFlags[1] || myRotationFlags[2] || myRotationFlags[3];
	if (anyFlag)
	{
		// The floor of 0.1 seconds prevents a division by zero when the settings give no time.
		const f32 t = std::max(Lerp(myLowAccelerationRotationTime, myHighAccelerationRotationTime, k), 0.1f);
		const f32 sensitivity = myMouseMovedFlag ? Lerp(myLowMouseSensitivity, myHighMouseSensitivity, k)
												 : Lerp(myLowKeySensitivity, myHighKeySensitivity, k);
		// The mean of the two axis speeds times the sensitivity: speeds of 2 and 2 with 0.5 give
		// 1. With t at 0.5 and a frame of 0.02 the ramp then grows by 0.04 a frame, from 0 to 1 in
		// half a second.
		const f32 s = (myRotateSpeedX + myRotateSpeedY) * sensitivity * 0.5f;
		myPeakRotateSpeed = std::max(myPeakRotateSpeed, s);
		// The cap also pulls the ramp down at once when s drops, for example after a zoom step to
		// a slower speed.
		myEdgeRotateRamp = std::min(s, myEdgeRotateRamp + s / t * dt);
	}
	else
	{
		const f32 d = std::max(Lerp(myLowDecayRotationTime, myHighDecayRotationTime, k), 0.1f);
		// Decay runs at the highest speed reached, spread over d, and stops at 0.1, so the next
		// turn starts from there and not from rest.
		myEdgeRotateRamp = std::max(0.1f, myEdgeRotateRamp - dt * myPeakRotateSpeed / d);
	}
	// 6. The turns.
	void (PLP_TvnCamera::*const turns[4])(f32) = {&PLP_TvnCamera::RotateLeft, &PLP_TvnCamera::RotateRight,
		&PLP_TvnCamera::RotateUp, &PLP_TvnCamera::RotateDown};
	for (u32 i = 0; i < 4; ++i)
	{
		if (!myRotationFlags[i])
			continue;
		if (cursor && !cursor->IsLocked())
			cursor->SetCursor(-1, locShapes[i], false);
		(this->*turns[i])(myEdgeRotateRamp);
	}
	// 7. Zoom steps, every frame the action is held.
	const bool invertFlag = controls->GetInvertMouseZoomFlag();
	const s32 inAction = invertFlag ? PLCO_GameActions::CONTROL_DOWN : PLCO_GameActions::CONTROL_UP;
	const s32 outAction = invertFlag ? PLCO_GameActions::CONTROL_UP : PLCO_GameActions::CONTROL_DOWN;
	// The upper bound also covers a camera without zoom steps: min(0 + 1, 0) stays 0.
	if (controls->IsHeld(inAction))
		myZoomStep = std::min(myZoomStep + 1, myZoomSteps);
	if (controls->IsHeld(outAction))
		myZoomStep = std::max(myZoomStep - 1, 0);
	// 8. The zoom step's field of view, speeds and smoothing.
	k = PrivZoomFraction();
	// Both ends get the same value, so a blend between them yields the zoom's own field of view.
	// From 60 zoomed out to 15 zoomed in, step 1 of 3 gives 45.
	myLowFov = myHighFov = Lerp(myZoomedOutFov, myZoomedInFov, k);
	myRotateSpeedX = Lerp(myLowRotateSpeedX, myHighRotateSpeedX, k);
	myRotateSpeedY = Lerp(myLowRotateSpeedY, myHighRotateSpeedY, k);
	myOrientationLerpSpeed = Lerp(myZoomedOutLerpSpeed, myZoomedInLerpSpeed, k);
}

void PLP_DirectControlCamera::DrawOverlay()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	// Without a unit in the table, its weapon set and its direct-fire-mode part, not even the
	// fixed crosshair is drawn.
	const PLP_CameraUnitTable::Unit* unit = myContext.myUnits ? myContext.myUnits->GetUnit(myControlledUnit) : nullptr;
	if (!drawer || !unit || !unit->myMultipleShooterFlag || !unit->myDirectFireModeFlag)
		return;
	const PLP_CameraManager::ViewLinks* links = myContext.myManager ? &myContext.myManager->GetLinks() : nullptr;
	const f32 aspect = links && links->myRenderTargetAspect ? links->myRenderTargetAspect() : 4.0f / 3.0f;
	// The spread as a share of the field of view: the rings' radius.
	const f32 r = myFov > 0.0f ? unit->myWeaponReach / myFov : 0.0f;

	// The weapon's aim point on screen (kept from the last frame it was).
	f32 screen[2] = {0.0f, 0.0f};
	const QC_Vector3f aim(myAimValues[3], myAimValues[4], myAimValues[5]);
	const bool onScreenFlag = links && links->myWorldToScreen && links->myWorldToScreen(aim, screen);
	if (onScreenFlag)
	{
		myAimScreenPos[0] = screen[0];
		myAimScreenPos[1] = screen[1];
	}
	// The offset is measured from the screen centre. Outside ourAimMarkReach the target mark is
	// dropped while the crosshair below is still drawn.
	const f32 dx = myAimScreenPos[0] - 0.5f;
	const f32 dy = myAimScreenPos[1] - 0.5f;
	if (myTargetFlag && onScreenFlag && dx * dx + dy * dy <= ourAimMarkReach * ourAimMarkReach)
	{
		const f32 progress = myTargetHealthFraction;
		const u32 color = links && links->myProgressColor ? links->myProgressColor(progress) : ourHudColor;
		// Three lines through the point, 60 degrees apart, of one length
		// on screen.
		for (s32 i = 0; i < 3; ++i)
		{
			// Angles of 0, 60 and 120 degrees suffice because each line runs through the point to
			// both sides.
			const f32 angle = f32(i) * ourPi / 3.0f;
			const f32 x = ourAimMarkHalfSize * std::cos(angle);
			// Screen heights are fractions of a shorter side, so y is scaled by the aspect: at
			// 4:3, 0.01 of the width is as long as 0.0133 of the height.
			const f32 y = ourAimMarkHalfSize * std::sin(angle) * aspect;
			const f32 line[4] = {myAimScreenPos[0] - x, myAimScreenPos[1] - y, myAimScreenPos[0] + x, myAimScreenPos[1] + y};
			drawer->DrawLine(line, color, ourLineWidth);
		}
		// The arc shows the target's health, half a circle at 0.5 and none at 0. Its radius does
		// not go below 0.021, and the colour's top byte is replaced by 0x7F.
		if (progress != 0.0f)
			drawer->DrawArc(myAimScreenPos, std::max(r - 0.004f, 0.021f), ourAimRingThickness, 0.0f, progress * 2.0f * ourPi,
				(color & 0x00FFFFFFu) | 0x7F000000u);
	}

	// The fixed crosshair at the centre.
	const f32 lines[4][4] = {
		{0.5025f, 0.5f, 0.515f, 0.5f},
		{0.4975f, 0.5f, 0.485f, 0.5f},
		{0.5f, 0.5f + 0.0025f * aspect, 0.5f, 0.5f + 0.015f * aspect},
		{0.5f, 0.5f - 0.0025f * aspect, 0.5f, 0.5f - 0.015f * aspect},
	};
	for (const f32(&line)[4] : lines)
		drawer->DrawLine(line, ourHudColor, ourLineWidth);
	const f32 centre[2] = {0.5f, 0.5f};
	// Two arcs of 135 degrees leave gaps of 45 degrees at the left and right. A spread of 3
	// degrees in a field of view of 60 gives r = 0.05 and a radius of 0.075; without spread it is
	// 0.025.
	drawer->DrawArc(centre, r + 0.025f, ourCrosshairRingThickness, ourPi / 8.0f, 7.0f * ourPi / 8.0f, ourHudColor);
	drawer->DrawArc(centre, r + 0.025f, ourCrosshairRingThickness, 9.0f * ourPi / 8.0f, 15.0f * ourPi / 8.0f, ourHudColor);
}
