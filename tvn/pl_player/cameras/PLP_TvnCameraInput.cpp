// PLP_TvnCamera: reading the user's input each frame while the camera is
// current (mouse-look, zoom, key movement, screen-edge rotation), the orbit
// that swings it around a point ahead while it turns, and the camera-usage
// statistics.
#include "PLP_TvnCamera.h"

#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_GameOptions.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLP_CameraManager.h"
#include "PLP_CameraMath.h"
#include "PLP_Cursor.h"
#include "QC_CommandLine.h"
#include "QI_Input.h"
#include "QI_InputButton.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

using namespace PLP_CameraMath;

namespace
{
	// The game actions the camera reports (PLCO_IGame::PlayerAction).
	constexpr u32 locActionCameraMove = 27;
	constexpr u32 locActionCameraZoomIn = 28;
	constexpr u32 locActionCameraZoomOut = 29;
	// The keyboard's numeric-pad decimal key: the half-speed toggle.
	constexpr s32 locHalfSpeedKey = 0x53;
	// Mouse-look: a right click shorter than this flies to the point.
	constexpr f32 locClickTime = 0.25f;

	// Eases a ramp of 0.1 to 1 into a speed factor: a quarter sine wave squeezed into the range
	// from 0.2 to 1. A ramp of 0.1 gives a sine of 0.156 and so a factor of about 0.33, so a move
	// starts with a visible step instead of creeping; a ramp of 1 gives the full 1.
	f32 locRamp(f32 aRamp)
	{
		const f32 s = std::sin(aRamp * ourPi * 0.5f);
		return s + (1.0f - s) * 0.2f;
	}

	// The half-speed toggle flips when the key goes down.
	void locReadHalfSpeedKey()
	{
		const QI_Input* input = QI_Input::GetInstance();
		for (s32 i = 0; input && i < input->GetDeviceCount(); ++i)
		{
			QI_InputDevice* device = input->GetDevice(i);
			if (!device || device->GetKind() != QI_InputDevice::KIND_KEYBOARD)
				continue;
			const QI_InputButton* key = device->GetButton(locHalfSpeedKey);
			// Needs the key up in the previous state and down in this one, so holding it flips the
			// toggle once. A press marked as blocked is ignored.
			if (key && key->myDownFlag && !key->myPreviousFlag && !key->myBlockedFlag)
				PLP_TvnCamera::ourHalfSpeedToggleFlag = !PLP_TvnCamera::ourHalfSpeedToggleFlag;
			// Stops at the first keyboard found, pressed or not, so further keyboards can't flip
			// the toggle back in the same frame.
			return;
		}
	}
}

// Index 3 is the neutral factor 1.0, which the callers pass when there are no game options.
// Indices above 9 take the last entry, 2.5, so a bad option value can't read past the table.
f32 PLP_TvnCamera::GetSpeedFactor(u32 aModifier)
{
	static const f32 factors[10] = {0.6f, 0.7f, 0.85f, 1.0f, 1.2f, 1.4f, 1.6f, 1.9f, 2.2f, 2.5f};
	return factors[std::min(aModifier, 9u)];
}

void PLP_TvnCamera::PrivCameraSweep()
{
	const PLP_CameraManager* manager = myContext.myManager;
	if (!manager)
		return;
	const PLP_CameraManager::ViewLinks& links = manager->GetLinks();
	// Both callbacks must be set, and the first must answer true, before the notification runs.
	if (links.myIsCameraSweepOn && links.myCameraSweep && links.myIsCameraSweepOn())
		links.myCameraSweep();
}

// The order matters: the statistics' flags are shifted first, the input steps then mark what was
// active, and UpdateStatistics last folds the runs that ended. The helpers called from here use
// the controller options without a check of their own, so the null test below protects them too.
void PLP_TvnCamera::UpdateInput()
{
	PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	if (!controls)
		return;
	locReadHalfSpeedKey();
	// 1. The statistics' frame.
	for (Statistic* statistic : {&myStatistics.myMouseLook, &myStatistics.myEdgeRotation, &myStatistics.myKeyMove})
	{
		statistic->myActiveLastFrameFlag = statistic->myActiveFlag;
		statistic->myActiveFlag = false;
	}
	// 2. Mouse-look.
	bool skipRestFlag = false;
	PrivMouseLook(skipRestFlag);
	// While a right press may still turn out to be a click, zoom, keys, edges and the statistics'
	// folding are all left out for this frame.
	if (skipRestFlag)
		return;
	// 3. Zoom.
	const bool invertFlag = controls->GetInvertMouseZoomFlag();
	// Without inversion CONTROL_DOWN zooms in. ZoomIn and ZoomOut repeat this choice to read the
	// amount of the same action, so the mappings must change together.
	const s32 inAction = invertFlag ? PLCO_GameActions::CONTROL_UP : PLCO_GameActions::CONTROL_DOWN;
	const s32 outAction = invertFlag ? PLCO_GameActions::CONTROL_DOWN : PLCO_GameActions::CONTROL_UP;
	PLCO_IGame* game = myContext.myManager ? myContext.myManager->GetLinks().myGame : nullptr;
	PLCO_IPlayer* player = myContext.myManager ? myContext.myManager->GetLinks().myLocalPlayer : nullptr;
	if (controls->IsPressedOrRepeated(inAction) || controls->IsHeld(inAction))
	{
		ZoomIn();
		if (game)
			(void)game->PlayerAction(player, locActionCameraZoomIn);
	}
	if (controls->IsPressedOrRepeated(outAction) || controls->IsHeld(outAction))
	{
		ZoomOut();
		if (game)
			(void)game->PlayerAction(player, locActionCameraZoomOut);
	}
	// 4. Keys; 5. screen edges.
	PrivKeyMoves();
	PrivScreenEdges();
	// 6. A camera move by keys and edges is reported.
	if (myKeysMovedFlag && myEdgesMovedFlag)
	{
		// The two flags stay set from frame to frame, so a key move and an edge turn in different
		// frames together make one report. Clearing both starts the wait for the next pair.
		myKeysMovedFlag = false;
		myEdgesMovedFlag = false;
		if (game)
			(void)game->PlayerAction(player, locActionCameraMove);
	}
	// 7. The statistics.
	UpdateStatistics(myPitch, myHeightAboveGround);
}

// Runs as a state kept in myMouseLookFlag: entering hides and saves the pointer, leaving restores
// both. In between, the right button held drags the map, and otherwise mouse movement turns the
// view. aSkipRestFlag is only ever set to true here, so the caller must start it at false.
void PLP_TvnCamera::PrivMouseLook(bool& aSkipRestFlag)
{
	PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	PLP_Cursor* cursor = myContext.myCursor;
	if (!cursor)
		return;
	// The strategic-map view and a held left button both suppress mouse-look, and also end one
	// that is already running.
	const bool wantedFlag = controls->IsHeld(PLCO_GameActions::SWITCH_MOUSELOOK) && !myMegamapFlag && !cursor->IsLeftHeld();
	if (!wantedFlag)
	{
		if (myMouseLookFlag)
		{
			myMouseLookFlag = false;
			cursor->SetPosition(mySavedCursor[0], mySavedCursor[1]);
			// The input handler's mouse-look lock is never set without the
			// in-game input: the pointer shows again.
			cursor->ShowPointer(true);
		}
		return;
	}
	const PLCO_Map* map = PLCO_Map::GetInstance();
	// The surface height is never below 0 or the water level, so dragging over deep water doesn't
	// dip the camera towards the sea bed.
	auto heightField = [map](f32 aX, f32 aZ) {
		if (!map)
			return 0.0f;
		f32 g = PLCO_Map::SampleHeightField(map->GetHeightMap(), map->GetWidth(), map->GetHeight(), aX, aZ);
		g = g > 0.0f ? g : 0.0f;
		return std::max(g, map->GetWaterLevel());
	};
	if (!myMouseLookFlag)
	{
		myMouseLookFlag = true;
		cursor->ShowPointer(false);
		mySavedCursor[0] = cursor->GetX();
		mySavedCursor[1] = cursor->GetY();
		myRightButtonTimer = 0.0f;
		// Remembers the height above the surface on entry, for map dragging to keep. A camera at
		// 70 over a surface at 20 stores 50; dragged to where the surface is 35, it asks for 85.
		myMouseLookGroundHeight = myPosition.y - heightField(myPosition.x, myPosition.z);
	}
	const f32 s = controls->GetMouselookSensitivity();
	const f32 dx = cursor->GetMoveX();
	const f32 dy = cursor->GetMoveY();
	if (cursor->IsRightHeld())
	{
		if (myRightButtonTimer < locClickTime)
		{
			// Until the timer reaches locClickTime nothing is dragged. With frames of 0.1 s the
			// timer goes 0.1, 0.2, 0.3, so three frames are skipped and the fourth begins the
			// drag.
			myRightButtonTimer += PrivGameDt();
			aSkipRestFlag = true;
			return;
		}
		// Dragging the map.
		const QC_Vector3f offset = TurnByHeading(QC_Vector3f(dx * s * 160.0f, 0.0f, -dy * s * 160.0f), myHeading);
		// The offset is in world axes already, turned from the heading frame. With a sensitivity
		// of 1, a mouse step of 0.05 to the right moves the camera 8 units to its own right. The
		// height is filled in next, because it depends on the new x and z.
		QC_Vector3f point(myPosition.x + offset.x, 0.0f, myPosition.z + offset.z);
		point.y = heightField(point.x, point.z) + myMouseLookGroundHeight;
		SetPosition(point, false, false, false);
	}
	else
	{
		if (cursor->WasRightReleased())
		{
			const PLP_CameraManager::ViewLinks* links = myContext.myManager ? &myContext.myManager->GetLinks() : nullptr;
			QC_Vector3f point;
			// The timer tells a click from a drag: only a release before locClickTime goes to the
			// point, and only if the screen position maps to a world point. The reset below
			// follows either kind of release.
			if (myRightButtonTimer < locClickTime && links && links->myScreenToWorld
				&& links->myScreenToWorld(cursor->GetX(), cursor->GetY(), point))
				GoToPoint(point);
			myRightButtonTimer = 0.0f;
		}
		PrivStatisticFrame(myStatistics.myMouseLook, std::fabs(dx * s) + std::fabs(dy * s));
		// The old angles must be taken before SetPitchAndHeading, since the orbit needs the view
		// from both before and after the turn.
		const f32 oldPitch = myTargetPitch;
		const f32 oldHeading = myTargetHeading;
		const f32 pitchStep = controls->GetInvertMouselookFlag() ? -dy * s : dy * s;
		SetPitchAndHeading(myTargetPitch + pitchStep, myTargetHeading + dx * s);
		if (myFocusOrbitMLookConfig.myEnableFlag)
		{
			SetPosition(ComputeOrbitPosition(myFocusOrbitMLookConfig, myTargetPosition, oldPitch, oldHeading, myTargetPitch,
							myTargetHeading),
				false, false, false);
		}
	}
	// Putting the hidden pointer back each time keeps it from wandering to a screen edge, and it
	// reappears where the user left it.
	cursor->SetPosition(mySavedCursor[0], mySavedCursor[1]);
}

void PLP_TvnCamera::PrivKeyMoves()
{
	PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	const s32 keys[4] = {PLCO_GameActions::CONTROL_FORWARD, PLCO_GameActions::CONTROL_BACK, PLCO_GameActions::CONTROL_LEFT,
		PLCO_GameActions::CONTROL_RIGHT};
	bool anyFlag = false;
	for (s32 key : keys)
		anyFlag = anyFlag || controls->IsHeld(key);
	const f32 dt = PrivRealDt();
	if (!anyFlag)
	{
		// The ramp decays instead of dropping to its floor, so a key tapped again quickly resumes
		// at nearly the speed it had.
		myKeyMoveRamp = std::max(myKeyMoveRamp - dt * myMoveDecay, 0.1f);
		return;
	}
	// The acceleration counts at half: with myMoveAcceleration at 1, going from 0.1 to 1 takes 1.8
	// seconds.
	myKeyMoveRamp = std::min(myKeyMoveRamp + dt * myMoveAcceleration * 0.5f, 1.0f);
	myKeysMovedFlag = true;
	// The amount is 0 because key moves are measured by duration alone; UpdateStatistics folds
	// this statistic with the duration-only flag to match.
	PrivStatisticFrame(myStatistics.myKeyMove, 0.0f);
	const f32 f = locRamp(myKeyMoveRamp);
	if (controls->IsHeld(keys[0]))
		MoveForward(f);
	if (controls->IsHeld(keys[1]))
		MoveBack(f);
	if (controls->IsHeld(keys[2]))
		MoveLeft(f);
	if (controls->IsHeld(keys[3]))
		MoveRight(f);
}

void PLP_TvnCamera::PrivScreenEdges()
{
	PLP_Cursor* cursor = myContext.myCursor;
	if (!cursor)
		return;
	// Tests the key itself rather than myMouseLookFlag, so the edges stay off even when a held
	// left button keeps mouse-look from running.
	const bool lookFlag = myContext.myControllerOptions->IsHeld(PLCO_GameActions::SWITCH_MOUSELOOK);
	const f32 x = cursor->GetX();
	const f32 y = cursor->GetY();
	// Cursor positions are fractions of the screen. Each edge is a thin band reaching 0.01 beyond
	// the screen, so a cursor farther outside doesn't turn the view. The order left, right, up,
	// down must match the two tables below, which share the index.
	const bool edges[4] = {
		!lookFlag && x < 0.001f && x > -0.01f,
		!lookFlag && x > 0.999f && x < 1.01f,
		!lookFlag && y < 0.001f && y > -0.01f,
		!lookFlag && y > 0.999f && y < 1.01f,
	};
	const f32 dt = PrivRealDt();
	if (!edges[0] && !edges[1] && !edges[2] && !edges[3])
	{
		myEdgeRotateRamp = std::max(myEdgeRotateRamp - dt * myRotationDecaySpeed, 0.1f);
		return;
	}
	myEdgeRotateRamp = std::min(myEdgeRotateRamp + dt * myRotationAccelerationSpeed, 1.0f);
	myEdgesMovedFlag = true;
	const f32 f = locRamp(myEdgeRotateRamp);
	// The cursor kinds of the edge rotations.
	static const s32 shapes[4] = {PLP_Cursor::KIND_CAM_ROTATE_LEFT, PLP_Cursor::KIND_CAM_ROTATE_RIGHT,
		PLP_Cursor::KIND_CAM_ROTATE_UP, PLP_Cursor::KIND_CAM_ROTATE_DOWN};
	void (PLP_TvnCamera::*const turns[4])(f32) = {&PLP_TvnCamera::RotateLeft, &PLP_TvnCamera::RotateRight,
		&PLP_TvnCamera::RotateUp, &PLP_TvnCamera::RotateDown};
	for (u32 i = 0; i < 4; ++i)
	{
		// In a corner two edges hold at once, so the view turns and tilts in the same frame and
		// the later edge's cursor shape wins.
		if (!edges[i])
			continue;
		// A locked cursor keeps its shape, but the turn still takes place.
		if (!cursor->IsLocked())
			cursor->SetCursor(-1, shapes[i], false);
		(this->*turns[i])(f);
	}
}

// ---------------------------------------------------------------------------
// Moves, zoom and turns

f32 PLP_TvnCamera::GetMoveSpeed() const
{
	const u32 modifier = myContext.myGameOptions ? myContext.myGameOptions->myCameraMoveSpeedModifier : 3u;
	const f32 speed = GetSpeedFactor(modifier) * myMoveSpeed;
	// The toggle being true means full speed; false halves it. Modifier 5 with a myMoveSpeed of 40
	// gives 56, or 28 with the toggle off.
	return ourHalfSpeedToggleFlag ? speed : speed * 0.5f;
}

void PLP_TvnCamera::MoveForward(f32 aFactor)
{
	PrivCameraSweep();
	MoveRelative(QC_Vector3f(0.0f, 0.0f, GetMoveSpeed() * PrivRealDt() * aFactor));
}

void PLP_TvnCamera::MoveBack(f32 aFactor)
{
	PrivCameraSweep();
	MoveRelative(QC_Vector3f(0.0f, 0.0f, -GetMoveSpeed() * PrivRealDt() * aFactor));
}

void PLP_TvnCamera::MoveLeft(f32 aFactor)
{
	PrivCameraSweep();
	MoveRelative(QC_Vector3f(-GetMoveSpeed() * PrivRealDt() * aFactor, 0.0f, 0.0f));
}

void PLP_TvnCamera::MoveRight(f32 aFactor)
{
	PrivCameraSweep();
	MoveRelative(QC_Vector3f(GetMoveSpeed() * PrivRealDt() * aFactor, 0.0f, 0.0f));
}

void PLP_TvnCamera::ZoomIn()
{
	PrivCameraSweep();
	const PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	const s32 action = controls && controls->GetInvertMouseZoomFlag() ? PLCO_GameActions::CONTROL_UP : PLCO_GameActions::CONTROL_DOWN;
	// An analogue axis supplies its own amount; a key or button press counts as a fixed 0.1.
	const f32 amount = controls && controls->IsAxisDriven(action) ? controls->GetValue(action) : 0.1f;
	Zoom(amount, -1.0f);
}

void PLP_TvnCamera::ZoomOut()
{
	PrivCameraSweep();
	const PLCO_ControllerOptions* controls = myContext.myControllerOptions;
	const s32 action = controls && controls->GetInvertMouseZoomFlag() ? PLCO_GameActions::CONTROL_DOWN : PLCO_GameActions::CONTROL_UP;
	const f32 amount = controls && controls->IsAxisDriven(action) ? controls->GetValue(action) : 0.1f;
	// Zooming out gets 8 percent more: a press becomes 0.108, which Zoom cuts into five slices of
	// 0.02 and one of 0.008.
	Zoom(amount * 1.08f, 1.0f);
}

// Changes only the chosen height and raises myHeightChangedFlag. While that flag is up further
// zooms are dropped, so if zoom in and zoom out both arrive in one frame, the first one counts.
void PLP_TvnCamera::Zoom(f32 anAmount, f32 aDirection)
{
	if (myHeightChangedFlag)
		return;
	const f32 ground = GetGround(myPosition.x, myPosition.z);
	// A camera above its ceiling is first brought down to it, so the zoom starts from a height
	// within the limit.
	if (myPosition.y > ground + myMaxHeight)
	{
		myPosition.y = ground + myMaxHeight;
		myHeightAboveGround = myMaxHeight;
	}
	// In building-collision mode a step down into a building is undone; the
	// client buildings come with the building container.
	while (anAmount > 0.0001f)
	{
		// The rate grows with the height, so zooming is coarse high up and fine near the ground.
		// Small slices let each step use the height the last one left: at height 30 with
		// myHeightSpeed 100, the first slice inwards takes off 31 * 1.5 * 0.02 = 0.93, the next
		// about 0.90.
		const f32 rate = myHeightAboveGround > 0.0f ? (myHeightAboveGround + 1.0f) * myHeightSpeed * 0.015f : myHeightSpeed * 0.015f;
		myHeightAboveGround += std::min(anAmount, 0.02f) * rate * aDirection;
		anAmount -= 0.02f;
	}
	myHeightAboveGround = Clamp(myHeightAboveGround, myMinimumSurfaceClearance, myMaxHeight);
	myHeightChangedFlag = true;
	// Must follow the clamp, so that the reference height is one the limits allow.
	myReferenceHeight = myHeightAboveGround;
}

// Returns the size of the turn; the callers give it its direction. The statistic takes the
// absolute value, so turns to opposite sides add up rather than cancel.
f32 PLP_TvnCamera::PrivRotateStep(f32 aSpeed, f32 aFactor)
{
	PrivCameraSweep();
	const u32 modifier = myContext.myGameOptions ? myContext.myGameOptions->myCameraRotateSpeedModifier : 3u;
	const f32 step = aSpeed * PrivRealDt() * GetSpeedFactor(modifier) * aFactor;
	PrivStatisticFrame(myStatistics.myEdgeRotation, std::fabs(step));
	return step;
}

void PLP_TvnCamera::PrivTurnHeading(f32 aStep)
{
	const f32 oldHeading = myTargetHeading;
	myTargetHeading += aStep;
	// Keeps the heading within -pi to pi: 3.1 + 0.1 = 3.2 becomes about -3.083. The orbit below
	// works on sines and cosines, so the jump doesn't affect it.
	while (myTargetHeading > ourPi)
		myTargetHeading -= ourTwoPi;
	while (myTargetHeading < -ourPi)
		myTargetHeading += ourTwoPi;
	// Moves only the target and writes it directly, unlike mouse-look, which goes through
	// SetPosition. The pitch is passed twice because only the heading changed.
	if (myFocusOrbitNudgeConfig.myEnableFlag)
		myTargetPosition = ComputeOrbitPosition(myFocusOrbitNudgeConfig, myTargetPosition, myTargetPitch, oldHeading, myTargetPitch, myTargetHeading);
}

void PLP_TvnCamera::RotateRight(f32 aFactor)
{
	PrivTurnHeading(PrivRotateStep(myRotateSpeedX, aFactor));
}

void PLP_TvnCamera::RotateLeft(f32 aFactor)
{
	PrivTurnHeading(-PrivRotateStep(myRotateSpeedX, aFactor));
}

void PLP_TvnCamera::RotateDown(f32 aFactor)
{
	// Positive pitch looks down, so turning down adds and stops at myPitchMax; RotateUp mirrors
	// this with myPitchMin. Neither swings the camera around a point.
	myTargetPitch = std::min(myTargetPitch + PrivRotateStep(myRotateSpeedY, aFactor), myPitchMax);
}

void PLP_TvnCamera::RotateUp(f32 aFactor)
{
	myTargetPitch = std::max(myTargetPitch - PrivRotateStep(myRotateSpeedY, aFactor), myPitchMin);
}

// Keeps the point at distance r ahead of the camera fixed while the heading changes; the height
// stays. From (100, 100) in x and z with r = 20, a turn from heading 0 to pi/2 gives (80, 120):
// the pivot (100, 120) was 20 ahead before and still is.
QC_Vector3f PLP_TvnCamera::ComputeOrbitPosition(const FocusOrbit& aGroup, const QC_Vector3f& aTarget, f32 anOldPitch,
	f32 anOldHeading, f32 aNewPitch, f32 aNewHeading) const
{
	(void)aNewPitch;
	const f32 h = aTarget.y - GetGround(aTarget.x, aTarget.z);
	// The floor avoids a division by zero at the horizon and a negative distance when looking up;
	// the clamp below then limits the huge result to myMaxDist.
	const f32 s = std::max(std::sin(anOldPitch), 0.001f);
	// The distance at which the view ray from the maximum height would meet level ground, scaled
	// and limited. With a maximum of 60, a pitch of 45 degrees and a scale of 0.6 this is 36.
	const f32 d = Clamp(myMaxHeight / s * std::cos(anOldPitch) * aGroup.myDistScale, aGroup.myMinDist, aGroup.myMaxDist);
	// Shrinks the radius with the actual height: at 30 of 60 the 36 becomes 18. It never falls
	// below myMinDist, even at ground level.
	const f32 r = std::max(aGroup.myMinDist, d * Clamp(h / std::max(myMaxHeight, 0.001f), 0.0f, 1.0f));
	auto unit = [](f32 aHeading) {
		QC_Vector3f u(std::sin(aHeading), 0.0f, std::cos(aHeading));
		if (u.Length() < 1e-5f)
			return QC_Vector3f(0.0f, 0.0f, 0.0f);
		return u.Normalize();
	};
	const QC_Vector3f oldUnit = unit(anOldHeading);
	const QC_Vector3f newUnit = unit(aNewHeading);
	return QC_Vector3f(aTarget.x + r * (oldUnit.x - newUnit.x), aTarget.y, aTarget.z + r * (oldUnit.z - newUnit.z));
}

void PLP_TvnCamera::GoToPoint(const QC_Vector3f& aPoint)
{
	// Acts on the manager's current camera, which may be a different object from this one, and
	// falls back to this one.
	PLP_TvnCamera* camera = myContext.myManager && myContext.myManager->GetCurrentCamera() ? myContext.myManager->GetCurrentCamera() : this;
	const f32 h = camera->myTargetHeading;
	const f32 y = camera->myPosition.y;
	// Stands back from the point along the heading by the camera's own y. At y = 50 and heading 0,
	// the point (300, 400) gives (300, 350). Only the target is set, so the position isn't moved
	// at once.
	camera->SetPosition(QC_Vector3f(aPoint.x - std::sin(h) * y, y, aPoint.z - std::cos(h) * y), true, true, false);
}

// ---------------------------------------------------------------------------
// Statistics

void PLP_TvnCamera::PrivStatisticFrame(Statistic& aStatistic, f32 anAmount)
{
	// Entered once a frame per statistic, so two turns in a corner add both amounts but count the
	// frame's time once.
	if (!aStatistic.myActiveFlag)
	{
		// Not active in the last frame either, so a new run begins. The count rises at the start,
		// which is why PrivFoldRun's n already includes the run being folded.
		if (!aStatistic.myActiveLastFrameFlag)
		{
			aStatistic.myRunAmount = 0.0f;
			aStatistic.myRunDuration = 0.0f;
			++aStatistic.myRunCount;
		}
		aStatistic.myRunDuration += PrivGameDt();
		aStatistic.myActiveFlag = true;
	}
	aStatistic.myRunAmount += anAmount;
	aStatistic.myTotal += anAmount;
}

void PLP_TvnCamera::PrivFoldRun(Statistic& aStatistic, bool aDurationOnlyFlag)
{
	// Passes only in the frame in which a run has just ended: active last frame, not in this one.
	// That folds the run once.
	if (!aStatistic.myActiveLastFrameFlag || aStatistic.myActiveFlag || aStatistic.myRunCount <= 0)
		return;
	const f32 n = f32(aStatistic.myRunCount);
	// A running mean that needs no stored samples: with a mean of 3 over two runs, a third of 6
	// gives (2 * 3 + 6) / 3 = 4.
	if (!aDurationOnlyFlag)
		aStatistic.myMeanAmount = ((n - 1.0f) * aStatistic.myMeanAmount + aStatistic.myRunAmount) / n;
	aStatistic.myMeanDuration = ((n - 1.0f) * aStatistic.myMeanDuration + aStatistic.myRunDuration) / n;
}

void PLP_TvnCamera::UpdateStatistics(f32 aPitch, f32 aHeight)
{
	// Must come after the frame's input steps, since it relies on the active flags they set.
	PrivFoldRun(myStatistics.myMouseLook, false);
	PrivFoldRun(myStatistics.myEdgeRotation, false);
	PrivFoldRun(myStatistics.myKeyMove, true);
	const f32 pitches = f32(++myStatistics.myPitchSamples);
	myStatistics.myMeanPitch = ((pitches - 1.0f) * myStatistics.myMeanPitch + aPitch) / pitches;
	const f32 heights = f32(++myStatistics.myHeightSamples);
	myStatistics.myMeanHeight = ((heights - 1.0f) * myStatistics.myMeanHeight + aHeight) / heights;
}

void PLP_TvnCamera::SendCameraStatistics()
{
	if (myStatisticsSentFlag || myLoadedFromSaveFlag)
		return;
	// Set before the game is looked up, so a call without a game also uses up the one attempt.
	myStatisticsSentFlag = true;
	PLCO_IGame* game = myContext.myManager ? myContext.myManager->GetLinks().myGame : nullptr;
	if (!game)
		return;
	const CameraStatistics& s = myStatistics;
	(void)game->SendCameraStatistics(myContext.myManager->GetLinks().myLocalPlayer, s.myMouseLook.myTotal,
		s.myMouseLook.myMeanAmount, s.myMouseLook.myMeanDuration, s.myMouseLook.myRunCount, s.myEdgeRotation.myTotal,
		s.myEdgeRotation.myMeanAmount, s.myEdgeRotation.myMeanDuration, s.myEdgeRotation.myRunCount, s.myMeanPitch,
		s.myPitchSamples, s.myMeanHeight, s.myHeightSamples, s.myKeyMove.myMeanDuration, s.myKeyMove.myRunCount);
}
