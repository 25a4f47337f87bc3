/*
 * Runs a camera steered by scripts: commands act at once or wait in a delay queue, tracks follow a
 * unit, projectile or effect, and the resulting pose is written into a main camera. GrabCamera
 * stores the view to return to, and ReleaseCamera gives it back, directly or after an overlay
 * fade. Update and RenderBars depend on each other: Update advances myFadeState, RenderBars turns
 * that state into myBarAmount, and a cinematic Update holds its queue until the amount is high
 * enough. The rest of the program is reached through function pointers in ourLinks, which are
 * tested for null before use.
 */
#include "TVNP_ScriptCamera.h"

#include "TV3D_CameraHelpers.h"

#include "QG_GuiDrawer.h"
#include "QR_Camera.h"

#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The object kinds taken by the tracking and object methods; a value that is neither unit nor
	// projectile is handled as an effect.
	enum : s32
	{
		locTrackUnit = 0,
		locTrackProjectile = 1,
		locTrackEffect = 2,
	};

	QC_Vector3f locScriptCamForward(f32 aPitch, f32 aHeading)
	{
		return QR_ScriptCamera::AnglesToDirection(aPitch, aHeading);
	}
}

// Members initialise in declaration order, so the class must declare myOwnCamera before
// myMainCamera for the fallback to work. The first camera made becomes ourInstance; later ones
// leave it alone.
TVNP_ScriptCamera::TVNP_ScriptCamera(QR_Camera* aMainCamera)
	: myOwnCamera(new QR_Camera())
	, myMainCamera(aMainCamera ? aMainCamera : myOwnCamera)
{
	(void)myCommands.Init(16, 16);
	if (!ourInstance)
		ourInstance = this;
}

TVNP_ScriptCamera::~TVNP_ScriptCamera()
{
	// Only the registered camera may switch the letterbox off; a second one going away must not
	// disturb it.
	if (ourInstance == this)
	{
		if (myCinematicFlag && ourLinks.mySetLetterbox)
			ourLinks.mySetLetterbox(false, 0.0f);
		ourInstance = nullptr;
	}
	// A main camera passed in from outside is borrowed and is not deleted.
	delete myOwnCamera;
}

// A delay of zero or less runs the command before returning. A longer one is counted down by
// Update, which for a cinematic camera starts only at bar amount 0.6: with bars sliding in from 0,
// a delay of 2 seconds on the real clock ends about 2.6 seconds after the grab.
void TVNP_ScriptCamera::Run(s32 aType, const f32 (&aValues)[3], f32 aValue, f32 aDelay)
{
	Command command;
	command.myType = aType;
	command.myDelay = aDelay;
	command.myValues[0] = aValues[0];
	command.myValues[1] = aValues[1];
	command.myValues[2] = aValues[2];
	command.myValue = aValue;
	if (aDelay > 0.0f)
		(void)myCommands.Add(command);
	else
		PrivRunNow(command);
}

// Position and look commands first drop the matching track, otherwise the next Update would
// overwrite their target with the tracked object's place. Both position jumps may trigger the cut
// fade, while the angle jump does not.
void TVNP_ScriptCamera::PrivRunNow(const Command& aCommand)
{
	const f32* v = aCommand.myValues;
	switch (aCommand.myType)
	{
	case COMMAND_GO_TO_POSITION:
		myGoToTarget.Clear();
		GoToPosition(v[0], v[1], v[2]);
		break;
	case COMMAND_GO_TO_POSITION_NOW:
		myGoToTarget.Clear();
		GoToPositionNow(v[0], v[1], v[2]);
		FadeIfPossible();
		break;
	case COMMAND_LOOK_AT_POSITION:
		myLookAtTarget.Clear();
		LookAtPosition(v[0], v[1], v[2]);
		break;
	case COMMAND_LOOK_AT_POSITION_NOW:
		myLookAtTarget.Clear();
		LookAtPositionNow(v[0], v[1], v[2]);
		FadeIfPossible();
		break;
	case COMMAND_LOOK_ANGLE:
		myLookAtTarget.Clear();
		LookAngle(v[0], v[1], v[2]);
		break;
	case COMMAND_LOOK_ANGLE_NOW:
		myLookAtTarget.Clear();
		LookAngleNow(v[0], v[1], v[2]);
		break;
	case COMMAND_ZOOM_TO:
		// Zoom values arrive in degrees and are scaled to the unit of myFov; bank values are
		// passed on unscaled.
		ZoomTo(aCommand.myValue * DEGREES);
		break;
	case COMMAND_ZOOM_TO_NOW:
		ZoomToNow(aCommand.myValue * DEGREES);
		break;
	case COMMAND_BANK:
		Bank(aCommand.myValue);
		break;
	case COMMAND_BANK_NOW:
		BankNow(aCommand.myValue);
		break;
	default:
		QC_LOG("TVNP_ScriptCamera: unknown command %d", aCommand.myType);
		break;
	}
}

void TVNP_ScriptCamera::PrivTrack(bool aGoToFlag, s32 aKind, s32 anId, const QC_Vector3f& anOffset)
{
	Target& target = aGoToFlag ? myGoToTarget : myLookAtTarget;
	// PrivFind tests unit, then projectile, then effect, so an id left from an earlier track could
	// win over the new one.
	target.Clear();
	if (aKind == locTrackUnit)
		target.myUnitId = anId;
	else if (aKind == locTrackProjectile)
		target.myProjectileId = anId;
	else
		target.myEffectId = anId;
	target.myOffset = anOffset;
	if (!aGoToFlag)
		myLookTargetIsAnglesFlag = false;
}

void TVNP_ScriptCamera::TrackUnit(bool aGoToFlag, s32 anId, const QC_Vector3f& anOffset)
{
	PrivTrack(aGoToFlag, locTrackUnit, anId, anOffset);
}

void TVNP_ScriptCamera::TrackProjectile(bool aGoToFlag, s32 anId, const QC_Vector3f& anOffset)
{
	PrivTrack(aGoToFlag, locTrackProjectile, anId, anOffset);
}

void TVNP_ScriptCamera::TrackEffect(bool aGoToFlag, s32 anId, const QC_Vector3f& anOffset)
{
	PrivTrack(aGoToFlag, locTrackEffect, anId, anOffset);
}

// Looks the target up through its first id that is not negative. False means no target, a unit id
// out of range, a missing link or a lookup that failed; Update then keeps its last target.
bool TVNP_ScriptCamera::PrivFind(const Target& aTarget, QC_Vector3f& aPositionOut) const
{
	QC_Vector3f velocity;
	if (aTarget.myUnitId >= 0)
		return aTarget.myUnitId < UNIT_SLOTS && ourLinks.myUnit && ourLinks.myUnit(aTarget.myUnitId, aPositionOut, velocity);
	if (aTarget.myProjectileId >= 0)
		return ourLinks.myProjectile && ourLinks.myProjectile(aTarget.myProjectileId, aPositionOut, velocity);
	if (aTarget.myEffectId >= 0)
		return ourLinks.myEffect && ourLinks.myEffect(aTarget.myEffectId, aPositionOut);
	return false;
}

bool TVNP_ScriptCamera::GoToObjectNow(s32 aKind, s32 anId, const QC_Vector3f& anOffset)
{
	QC_Vector3f position;
	QC_Vector3f velocity;
	bool foundFlag = false;
	if (aKind == locTrackUnit)
		foundFlag = anId >= 0 && anId < UNIT_SLOTS && ourLinks.myUnit && ourLinks.myUnit(anId, position, velocity);
	else if (aKind == locTrackProjectile)
		foundFlag = ourLinks.myProjectile && ourLinks.myProjectile(anId, position, velocity);
	else
		foundFlag = ourLinks.myEffect && ourLinks.myEffect(anId, position);
	if (!foundFlag)
		return false;
	myPosition = position + anOffset;
	// With the target equal to the position, the camera jumps there and has no distance left to
	// glide.
	myTargetPosition = myPosition;
	myVelocity = velocity;
	if (aKind == locTrackUnit)
		FadeIfPossible();
	return true;
}

bool TVNP_ScriptCamera::LookAtObjectNow(s32 aKind, s32 anId, const QC_Vector3f& anOffset)
{
	Target probe;
	if (aKind == locTrackUnit)
		probe.myUnitId = anId;
	else if (aKind == locTrackProjectile)
		probe.myProjectileId = anId;
	else
		probe.myEffectId = anId;
	QC_Vector3f position;
	// A failed lookup returns before the current look-at track is cleared, so that track goes on.
	if (anId < 0 || !PrivFind(probe, position))
		return false;
	myLookAtTarget.Clear();
	const QC_Vector3f point = position + anOffset;
	LookAtPositionNow(point.x, point.y, point.z);
	if (aKind == locTrackUnit)
		FadeIfPossible();
	return true;
}

// Replaces the pose that the release restores, but not the field of view. It has to follow
// GrabCamera, which refills these values unless it interrupts FADE_AFTER.
void TVNP_ScriptCamera::GoToPositionAfterRelease(const QC_Vector3f& aPosition, const QC_Vector3f& aLookPoint)
{
	mySavedPosition = aPosition;
	const QC_Vector3f angles = DirectionToAngles(aLookPoint - aPosition);
	mySavedPitch = angles.x;
	mySavedHeading = angles.y;
}

// Saves the current view and starts the scripted camera from that same view, so that taking over
// causes no jump by itself.
void TVNP_ScriptCamera::GrabCamera(bool aCinematicFlag, bool aRealTimeDelaysFlag, bool aControlFlag)
{
	QC_LOG("TVNP_ScriptCamera::GrabCamera");
	myClosedDropZoneFlag = false;
	myClosedMegamapFlag = false;
	const s32 mapState = ourLinks.myStrategicMapState ? ourLinks.myStrategicMapState() : 0;
	if (mapState != 0 && ourLinks.mySetStrategicMapState)
	{
		// Remembers which map was open, so that ReleaseCamera can reopen it with the same state
		// number. The map is closed before the pose is read below.
		myClosedDropZoneFlag = mapState == 1;
		myClosedMegamapFlag = mapState == 2;
		ourLinks.mySetStrategicMapState(0);
		if (ourLinks.myUpdateActiveCamera)
			ourLinks.myUpdateActiveCamera();
	}
	// During FADE_AFTER the old view has not been restored yet, so reading the pose now would save
	// the scripted one; the values from the first grab are kept.
	const bool afterFlag = myFadeState == FADE_AFTER;
	if (!afterFlag)
	{
		// The view to return to: the active camera's, else the main camera's.
		if (!ourLinks.myGetActivePose || !ourLinks.myGetActivePose(mySavedPosition, mySavedPitch, mySavedHeading, mySavedFovDegrees))
		{
			const auto& m = myMainCamera->myWorldMatrix.m;
			mySavedPosition.Set(m[3][0], m[3][1], m[3][2]);
			// Row 2 is the forward axis. Forward (1, 0, 0) gives a heading of 90 degrees, and (0,
			// -0.5, 0.866) gives a pitch of +30 degrees, so a positive pitch looks down. The clamp
			// keeps rounding from pushing asin out of its range.
			mySavedHeading = std::atan2(m[2][0], m[2][2]);
			mySavedPitch = -std::asin(std::clamp(m[2][1], -1.0f, 1.0f));
			mySavedFovDegrees = myMainCamera->myFieldOfView / DEGREES;
		}
	}
	myRotation.Set(mySavedPitch, mySavedHeading, 0.0f);
	myPosition = mySavedPosition;
	myFov = mySavedFovDegrees * DEGREES;
	myBank = 0.0f;
	myActiveFlag = true;
	// The flag is set but not cleared here: a plain grab during a cinematic one leaves it
	// cinematic.
	if (aCinematicFlag)
		myCinematicFlag = true;
	myControlFlag = aControlFlag;
	myFovOverrideFlag = true;
	Grab(aRealTimeDelaysFlag);
	if (ourLinks.mySetUnitVoices)
		ourLinks.mySetUnitVoices(false);
	if (myCinematicFlag && ourLinks.mySetInterfaceCinematic)
		ourLinks.mySetInterfaceCinematic(true);
	if (afterFlag)
	{
		// The overlay is already in use from the release. A fade time of 1.0 is past the 0.5
		// limit, so the next Update under script control goes straight to FADE_IN.
		myFadeState = FADE_OUT;
		myFadeTime = 1.0f;
		QC_LOG("TVNP_ScriptCamera::FADE_AFTER->FADE_OUT");
	}
}

void TVNP_ScriptCamera::PrivRestoreSavedView()
{
	if (ourLinks.mySetActivePose)
		ourLinks.mySetActivePose(mySavedPosition, mySavedPitch, mySavedHeading);
	if (myFovOverrideFlag)
	{
		// The lower limit keeps the field of view above zero before the projection is rebuilt from
		// it.
		myMainCamera->myFieldOfView = std::max(mySavedFovDegrees * DEGREES, 0.01f);
		myMainCamera->UpdateProjection(0.0f);
	}
	if (ourLinks.myUpdateActiveCamera)
		ourLinks.myUpdateActiveCamera();
}

// Drops the waiting commands and ends the hold; a second call does nothing. A cinematic camera
// that has moved, outside a replay and with no map to reopen, keeps its view for FADE_AFTER. In
// other cases an active camera restores the saved view at once.
void TVNP_ScriptCamera::ReleaseCamera()
{
	QC_LOG("TVNP_ScriptCamera::ReleaseCamera");
	if (!myHeldFlag)
		return;
	(void)myCommands.SetSize(0);
	const bool movedFlag = myPosition != mySavedPosition;
	const bool replayFlag = ourLinks.myWatchingReplay && ourLinks.myWatchingReplay();
	if (myActiveFlag && movedFlag && !replayFlag && myCinematicFlag && !myClosedDropZoneFlag && !myClosedMegamapFlag)
	{
		myFadeState = FADE_AFTER;
		myFadeTime = 0.0f;
		if (ourLinks.myOverlayFadeIn)
			ourLinks.myOverlayFadeIn(0.4f);
		QC_LOG("TVNP_ScriptCamera::->FADE_AFTER");
	}
	else
	{
		if (myCinematicFlag && ourLinks.mySetInterfaceCinematic)
			ourLinks.mySetInterfaceCinematic(false);
		myCinematicFlag = false;
	}
	if (ourLinks.mySetLetterbox)
		ourLinks.mySetLetterbox(false, 0.0f);
	if (myActiveFlag)
	{
		// In FADE_AFTER this is left to Update, which restores the view once the fade time has run
		// out.
		if (myFadeState != FADE_AFTER)
			PrivRestoreSavedView();
		if (ourLinks.mySetStrategicMapState && (myClosedDropZoneFlag || myClosedMegamapFlag))
			ourLinks.mySetStrategicMapState(myClosedDropZoneFlag ? 1 : 2);
		myClosedDropZoneFlag = false;
		myClosedMegamapFlag = false;
	}
	myHeldFlag = false;
	if (ourLinks.mySetUnitVoices)
		ourLinks.mySetUnitVoices(true);
}

// Hides a jump behind the overlay, but only before the bars have started to move. Commands from
// the queue do not get past this test, since Update runs them in cinematic mode only from bar
// amount 0.6 on.
void TVNP_ScriptCamera::FadeIfPossible()
{
	if (!myCinematicFlag || myBarAmount != 0.0f || myFadeState != FADE_NONE)
		return;
	if (ourLinks.myOverlayFadeIn)
		ourLinks.myOverlayFadeIn(0.4f);
	myFadeState = FADE_OUT;
	myFadeTime = 0.0f;
	QC_LOG("TVNP_ScriptCamera::FadeIfPossible");
}

// Ends the fades first, then waits for the bars, and only then runs due commands, follows tracks,
// moves the camera and applies the pose. The order matters: commands and tracks set the targets
// that the base class's Update works with.
bool TVNP_ScriptCamera::Update()
{
	const f32 dt = f32(QI_Time::ourRealElapsedTime.load());
	// 1.
	if (!myControlFlag)
	{
		// Without script control the pose is left alone and the queue stands still; a fade already
		// begun is just ended.
		if (myFadeState == FADE_OUT)
		{
			if (ourLinks.myOverlayFadeOut)
				ourLinks.myOverlayFadeOut(0.5f);
			myFadeState = FADE_NONE;
		}
		return true;
	}
	// 2. - 3.
	if (myFadeState == FADE_OUT && myCinematicFlag)
	{
		// Fade time grows at twice real time, so the limit of 0.5 takes about a quarter second.
		// With steps of 0.1 seconds it reads 0.2, 0.4, 0.6, and the fourth update switches.
		if (myFadeTime > 0.5f)
		{
			if (ourLinks.myOverlayFadeOut)
				ourLinks.myOverlayFadeOut(0.5f);
			myFadeState = FADE_IN;
			QC_LOG("TVNP_ScriptCamera::FADE_OUT->FADE_IN");
		}
		else
			myFadeTime += 2.0f * dt;
	}
	else if (myFadeState == FADE_AFTER)
	{
		if (myFadeTime > 0.5f)
		{
			if (myCinematicFlag && ourLinks.mySetInterfaceCinematic)
				ourLinks.mySetInterfaceCinematic(false);
			if (ourLinks.myOverlayFadeOut)
				ourLinks.myOverlayFadeOut(0.5f);
			myBarAmount = 0.0f;
			myFadeState = FADE_NONE;
			myCinematicFlag = false;
			PrivRestoreSavedView();
			QC_LOG("TVNP_ScriptCamera::FADE_AFTER->FADE_NONE");
		}
		else
		{
			myFadeTime += 2.0f * dt;
			Apply();
		}
		return true;
	}
	// 4.
	if (myCinematicFlag && myBarAmount < 0.6f)
	{
		// Until the bars reach 0.6 the pose is held still; during FADE_OUT it is not even written,
		// so a jump stays unseen until the fade is over.
		if (myFadeState == FADE_NONE)
			Apply();
		return true;
	}
	if (!myHeldFlag)
		return true;
	// 5.
	if (myBarAmount >= 1.0f)
		myFadeState = FADE_NONE;
	const f32 step = myRealTimeFlag ? dt : f32(QI_Time::ourElapsedTime.load());
	for (s32 index = 0; index < myCommands.Count();)
	{
		myCommands[index].myDelay -= step;
		if (myCommands[index].myDelay <= 0.0f)
		{
			// Copied because the removal invalidates the entry. The index stays, as another
			// command may now occupy this slot.
			const Command command = myCommands[index];
			myCommands.RemoveAtIndex(index);
			PrivRunNow(command);
			continue;
		}
		++index;
	}
	// 6.
	QC_Vector3f position;
	// Looked up anew in each update that gets here, so a moving object is followed. When it is
	// gone, the last target position remains.
	if (PrivFind(myGoToTarget, position))
		myTargetPosition = position + myGoToTarget.myOffset;
	if (PrivFind(myLookAtTarget, position))
	{
		myLookTarget = position + myLookAtTarget.myOffset;
		myLookTargetIsAnglesFlag = false;
	}
	// 7.
	(void)QR_ScriptCamera::Update();
	// 8.
	if ((myPosition - myTargetPosition).Length() < 128.0f && ourLinks.myOnCameraAtTarget)
		ourLinks.myOnCameraAtTarget();
	// 9.
	if (myActiveFlag)
	{
		Apply();
		if (ourLinks.myOnAtPosition)
			ourLinks.myOnAtPosition(myPosition.x, myPosition.y, myPosition.z);
		// Nothing records that this was reported, so the call repeats in each update that meets
		// the test.
		if (myCommands.Count() == 0 && IsAtTarget() && ourLinks.myOnDone)
			ourLinks.myOnDone();
	}
	return true;
}

// Builds the pose from the angles, bank and offsets and writes it to the main camera and the
// active one. The offsets go into the written pose only; myPosition stays as it was.
void TVNP_ScriptCamera::Apply()
{
	const QC_Vector3f D = locScriptCamForward(myRotation.x, myRotation.y);
	// A is the horizontal side axis: D (0, 0, 1) gives A (1, 0, 0) and, without bank, U (0, 1, 0).
	// Looking straight up or down leaves A without length, so it cannot be normalised.
	QC_Vector3f A(D.z, 0.0f, -D.x);
	if (A.Length() > 0.0f)
		A.Normalize();
	const QC_Vector3f U = D.Cross(A) * std::cos(myBank) + A * std::sin(myBank);
	const QC_Vector3f offset = myType.myCamOffset;
	const QC_Vector3f position = myPosition + myPositionOffset + A * offset.x + U * offset.y + D * offset.z;
	QC_Vector3f rows[3];
	TV3D_CameraHelpers::SetPoseFromUpAndForward(*myMainCamera, U, D, position, rows);
	// Uses the same sign convention as GrabCamera, so a pose written here and read back there
	// gives the same angles.
	if (ourLinks.mySetActivePose)
		ourLinks.mySetActivePose(position, -std::asin(std::clamp(rows[2].y, -1.0f, 1.0f)), std::atan2(rows[2].x, rows[2].z));
	if (myFovOverrideFlag)
		myMainCamera->myFieldOfView = std::clamp(myFov, 0.01f, MAX_FIELD_OF_VIEW);
	myMainCamera->UpdateProjection(0.0f);
}

QC_Vector3f TVNP_ScriptCamera::FilterMoveTarget(const QC_Vector3f& aPosition, const QC_Vector3f& aWantedTarget)
{
	return ClampPosition(aPosition, aWantedTarget);
}

// Where the path to the wanted point hits something, the camera is sent to the hit, 40 units above
// the reported top: a top of 200 gives a height of 240. With no hit or no link the wanted point is
// returned unchanged.
QC_Vector3f TVNP_ScriptCamera::ClampPosition(const QC_Vector3f& aFrom, const QC_Vector3f& aWanted) const
{
	QC_Vector3f hit;
	f32 top = 0.0f;
	if (!ourLinks.mySegmentHit || !ourLinks.mySegmentHit(aFrom, aWanted, hit, top))
		return aWanted;
	hit.y = top + 40.0f;
	return hit;
}

void TVNP_ScriptCamera::RenderBars(f32 aStep)
{
	// Fades force the amount: 0 keeps Update waiting, 1 lets it leave FADE_IN, and 0.99 draws
	// nearly full bars without reporting a full letterbox. Otherwise the bars need one second of
	// aStep to slide in or out.
	if (myFadeState == FADE_OUT)
		myBarAmount = 0.0f;
	else if (myFadeState == FADE_IN)
		myBarAmount = 1.0f;
	else if (myFadeState == FADE_AFTER)
		myBarAmount = 0.99f;
	else
		myBarAmount = std::clamp(myBarAmount + (myCinematicFlag ? aStep : -aStep), 0.0f, 1.0f);
	if (myBarAmount <= 0.0f)
	{
		if (ourLinks.mySetLetterbox)
			ourLinks.mySetLetterbox(false, 0.0f);
		return;
	}
	const QR_Camera& camera = *myMainCamera;
	const f32 aspect = camera.myViewportHeight > 0 ? f32(camera.myViewportWidth) / f32(camera.myViewportHeight) : 1.0f;
	// Share of the screen height for one bar. A 1600 x 1200 screen with a bar aspect of 2.0 gives
	// (1 - 1.333 / 2.0) * 0.5, about 0.167; a screen wider than the bar aspect would go negative
	// and gets 0.
	const f32 fraction = std::max((1.0f - aspect / (myBarAspect > 0.0f ? myBarAspect : DEFAULT_BAR_ASPECT)) * 0.5f, 0.0f);
	const f32 height = fraction * myBarAmount;
	if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
	{
		if (height > 0.0f)
		{
			// The drawer's rectangles are their corners, as shares of the
			// screen.
			const f32 top[4] = {0.0f, 0.0f, 1.0f, height};
			const f32 bottom[4] = {0.0f, 1.0f - height, 1.0f, 1.0f};
			drawer->DrawRect(top, 0.0f, 0u, 0xFF000000u);
			drawer->DrawRect(bottom, 0.0f, 0u, 0xFF000000u);
		}
	}
	// The share passed on is one percent smaller than the drawn bar, about 0.165 for a bar of
	// 0.167.
	if (ourLinks.mySetLetterbox)
		ourLinks.mySetLetterbox(myBarAmount >= 1.0f, fraction * myBarAmount * 0.99f);
}
