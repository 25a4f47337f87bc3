// PLP_TvnCamera: timed flights, unit following, the strategic-map view,
// spline tracks, the orbit, stopping, and the placement helpers.
#include "PLP_TvnCamera.h"

#include "PLP_CameraManager.h"
#include "PLP_CameraMath.h"
#include "PLP_CameraUnitTable.h"
#include "PLP_InputHelpers.h"
#include "PLP_SupportCameraPose.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_Camera.h"
#include "TVNO_SplinePath.h"

#include <algorithm>
#include <cmath>

using namespace PLP_CameraMath;

namespace
{
	// Units of this movement class keep the camera further while they run.
	constexpr s32 locFastMovementClass = 3;
	// The pitches a placement looking at a point keeps: below the lowest it
	// would stand too far back from its point, and straight down it has no
	// heading.
	constexpr f32 locPlacePitchLowest = 0.2f;
	constexpr f32 locPlacePitchHighest = 1.5f;

	// The turn angle comes from the direction's x and z alone, measured from +z: (1, 0, 0) gives
	// atan2(1, 0), a quarter turn. A zero direction means "do not turn", so points recorded in
	// world axes pass through unchanged.
	QC_Vector3f locTurnAbout(const QC_Vector3f& aVector, const QC_Vector3f& aDirection)
	{
		if (aDirection.x == 0.0f && aDirection.y == 0.0f && aDirection.z == 0.0f)
			return aVector;
		return TurnByHeading(aVector, std::atan2(aDirection.x, aDirection.z));
	}
}

// ---------------------------------------------------------------------------
// Timed flights

void PLP_TvnCamera::StartFlyTo(const QC_Vector3f& aPosition, const f32 (&anAngles)[2], f32 aDuration)
{
	// The start pose is copied from the camera as it stands, so a caller that wants another start
	// must move the camera before calling. A zero duration makes end and start equal, and the next
	// UpdateFlyTo lands at once.
	const f32 now = QI_Time::ourCurrentTime;
	myFlyFrom = myPosition;
	myFlyMode = FLY_TO_POSE;
	myFlyTo = aPosition;
	myFlyFromAngles[0] = myPitch;
	myFlyFromAngles[1] = myHeading;
	myFlyToAngles[0] = anAngles[0];
	myFlyToAngles[1] = anAngles[1];
	myFlyStartTime = now;
	myFlyEndTime = now + aDuration;
}

bool PLP_TvnCamera::StartFlyToUnit(s32 aUnit, const QC_Vector3f& aPosition, const f32 (&anOffsets)[2], f32 aDuration)
{
	myFlyMode = FLY_TO_UNIT;
	myFlyUnit = u16(aUnit);
	const PLP_CameraUnitTable::Unit* unit = myContext.myUnits ? myContext.myUnits->GetUnit(aUnit) : nullptr;
	if (!unit)
		return false;
	const f32 now = QI_Time::ourCurrentTime;
	// The end is kept relative to the unit, so that it can move with it. A unit at (100, 0, 100)
	// and a position of (100, 20, 90) store (0, 20, -10), which UpdateFlyTo turns by the heading
	// and adds to the unit's position in that frame.
	myFlyTo = aPosition - QC_Vector3f(unit->myPosition[0], unit->myPosition[1], unit->myPosition[2]);
	myFlyFrom = aPosition;
	myFlyFromAngles[0] = anOffsets[0];
	myFlyFromAngles[1] = anOffsets[1];
	myFlyStartTime = now;
	myFlyEndTime = now + aDuration;
	return true;
}

bool PLP_TvnCamera::IsFlyToDone() const
{
	// A landed or stopped flight has an end time of -1, so this stays true afterwards for any
	// clock at or above zero. It is also true while the camera rides with a unit, because that
	// phase keeps its end time.
	return QI_Time::ourCurrentTime >= myFlyEndTime;
}

void PLP_TvnCamera::UpdateFlyTo()
{
	// A negative end time is the mark for "no flight".
	if (myFlyEndTime < 0.0f)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	const PLP_CameraUnitTable::Unit* unit = nullptr;
	QC_Vector3f unitPoint;
	f32 endAngles[2] = {myFlyToAngles[0], myFlyToAngles[1]};
	if (myFlyMode == FLY_TO_UNIT)
	{
		unit = myContext.myUnits ? myContext.myUnits->GetUnit(myFlyUnit) : nullptr;
		if (!unit)
		{
			// The flight goes on as one to a pose; its end is where the
			// camera is now, since the unit's offset means nothing without
			// the unit (as a point it lies near the map's corner).
			myFlyMode = FLY_TO_POSE;
			// With both ends on the current pose, the blend gives the same pose for any fraction,
			// so the camera holds still until the end time and then lands like any other pose
			// flight.
			myFlyFrom = myFlyTo = myPosition;
			myFlyFromAngles[0] = myFlyToAngles[0] = myPitch;
			myFlyFromAngles[1] = myFlyToAngles[1] = myHeading;
			return;
		}
		// In a unit flight the "from" angles hold the offsets from the unit.
		endAngles[0] = unit->myPitch + myFlyFromAngles[0];
		endAngles[1] = unit->myHeading + myFlyFromAngles[1];
		// The offset turns with the end heading, so the camera keeps its place relative to the
		// unit's facing when the unit turns.
		const QC_Vector3f turned = TurnByHeading(myFlyTo, endAngles[1]);
		unitPoint = QC_Vector3f(unit->myPosition[0], unit->myPosition[1], unit->myPosition[2]) + turned;
	}
	// This guards the division below, and sends a flight without length straight on to the landing
	// or the ride.
	if (myFlyEndTime > myFlyStartTime)
	{
		// The fraction of the flight flown: start 10, end 14 and now 11 give 0.25.
		const f32 c = (now - myFlyStartTime) / (myFlyEndTime - myFlyStartTime);
		if (c < 1.0f)
		{
			if (myFlyMode == FLY_TO_POSE)
			{
				myPosition = myFlyFrom + (myFlyTo - myFlyFrom) * c;
				myPitch = AngleLerp(myFlyFromAngles[0], myFlyToAngles[0], c);
				myHeading = PLP_InterpolateAngle(myFlyFromAngles[1], myFlyToAngles[1], c);
			}
			else if (myFlyMode == FLY_TO_UNIT)
			{
				// The end point is worked out anew each frame from the unit's position, so the
				// flight still meets a unit that moves meanwhile.
				myPosition = myFlyFrom + (unitPoint - myFlyFrom) * c;
				// A unit flight has no stored start angles, since that array holds the offsets.
				// Each frame therefore blends from the angles the camera has already reached.
				myPitch = AngleLerp(myPitch, endAngles[0], c);
				myHeading = PLP_InterpolateAngle(myHeading, endAngles[1], c);
			}
			return;
		}
	}
	if (myFlyMode == FLY_TO_UNIT)
	{
		// The camera rides with the unit until it disappears; its target
		// rides along, so that the smoothing before the ride holds it
		// still.
		myPitch = myTargetPitch = endAngles[0];
		myHeading = myTargetHeading = endAngles[1];
		myPosition = myTargetPosition = unitPoint;
		// The end time is left alone on purpose of the ride: this branch must run again next
		// frame, until the unit is gone, the motion is stopped or another flight replaces it.
		return;
	}
	myFlyEndTime = -1.0f;
	// The ground under the camera follows the camera's own height: read at
	// the height of the flight's last frame, which the frames' timing
	// decides, the height above it (and with it the pose the camera
	// settles in) differed from flight to flight.
	myPosition.y = myFlyTo.y;
	// Landing goes through the normal setters, so the camera's own height and targets are brought
	// in line with the end pose before ordinary control resumes.
	SetPosition(myFlyTo, false, false, false);
	SetPitchAndHeading(myFlyToAngles[0], myFlyToAngles[1]);
	myFollowedUnit = -1;
	PrivEndPathAndOrbit();
}

// ---------------------------------------------------------------------------
// Following a unit

const void* PLP_TvnCamera::PrivFindUnit(s32 aUnit) const
{
	// A carried unit resolves to its carrier, one level deep. If the carrier cannot be found the
	// unit itself is used. The result is null without a table or unit, and callers cast it back to
	// the table's unit type.
	const PLP_CameraUnitTable::Unit* unit = myContext.myUnits ? myContext.myUnits->GetUnit(aUnit) : nullptr;
	if (unit && unit->myCarrier >= 0)
	{
		if (const PLP_CameraUnitTable::Unit* carrier = myContext.myUnits->GetUnit(unit->myCarrier))
			unit = carrier;
	}
	return unit;
}

void PLP_TvnCamera::FollowUnit(s32 aUnit)
{
	const PLP_CameraUnitTable::Unit* unit = myContext.myUnits ? myContext.myUnits->GetUnit(aUnit) : nullptr;
	// An unknown unit changes nothing, so whatever was being followed goes on.
	if (!unit)
		return;
	myFollowedUnit = aUnit;
	// The follow point starts on the unit itself. If the unit is being carried,
	// PrivFollowUnitMotion then eases the point over to the carrier.
	myFollowPoint = QC_Vector3f(unit->myPosition[0], unit->myPosition[1], unit->myPosition[2]);
	PrivEndPathAndOrbit();
}

void PLP_TvnCamera::StopFollowing()
{
	myFollowedUnit = -1;
	PrivEndPathAndOrbit();
}

void PLP_TvnCamera::PrivFollowUnitMotion()
{
	// The orientation step comes first because the position at the end is derived from pitch and
	// heading.
	LerpOrientation(myOrientationLerpSpeed);
	const auto* unit = static_cast<const PLP_CameraUnitTable::Unit*>(PrivFindUnit(myFollowedUnit));
	if (!unit)
	{
		myFollowedUnit = -1;
		// The unit is gone, and the order here matters. The first stop makes the current pose the
		// target but also resets the height from the reference height, so both heights are
		// measured again after it. The second stop then settles the camera with those new heights.
		StopScriptedMotion(true);
		myHeightAboveGround = myPosition.y - GetGround(myPosition.x, myPosition.z);
		myReferenceHeight = myHeightAboveGround;
		StopScriptedMotion(false);
		return;
	}
	const QC_Vector3f unitPosition(unit->myPosition[0], unit->myPosition[1], unit->myPosition[2]);
	// The catch-up speed grows with the gap: a gap of 3 gives 10 units per second, so a game step
	// of 0.03 seconds moves the point 0.3. The point thus eases in as it gets closer.
	const f32 k = 3.3333333f * (unitPosition - myFollowPoint).Length();
	f32 m = 2.0f;
	// For this class k above 0.5, a gap of more than 0.15, counts as running. With a radius of 5
	// the least distance is then 20, against 13 when nearly still and 10 for other classes.
	if (unit->myMovementClass == locFastMovementClass)
		m = 2.0f * (k > 0.5f ? 2.0f : 1.3f);
	myFollowCameraMinimumDistanceToUnit = std::max(4.0f, m * unit->myRadius);
	// The height is only ever raised here, so a player who has zoomed further out keeps that
	// distance.
	if (myFollowCameraMinimumDistanceToUnit > myHeightAboveGround)
		myHeightAboveGround = myFollowCameraMinimumDistanceToUnit;
	const f32 step = PrivGameDt() * k;
	const QC_Vector3f toUnit = unitPosition - myFollowPoint;
	const f32 distance = toUnit.Length();
	// A step that would reach or pass the unit lands on it, which also keeps a zero distance out
	// of the division below.
	if (distance <= step || distance <= 0.0f)
		myFollowPoint = unitPosition;
	else
		myFollowPoint += toUnit * (step / distance);
	// The height serves as the distance back along the view direction, which keeps the follow
	// point in the middle of the view. The target is set too, so no smoothing pulls the camera
	// away.
	myPosition = myTargetPosition = myFollowPoint - Forward(myPitch, myHeading) * myHeightAboveGround;
}

// ---------------------------------------------------------------------------
// The strategic-map view

void PLP_TvnCamera::PrivSaveNormalView(ViewBackup& aBackup) const
{
	// The order inside each group must match the indices PrivApplyView reads, for instance pitch
	// limits as low down, high down, low up, high up. A new setting has to be added in both places
	// and in PrivMegamapView.
	aBackup = {{myLowPitchDownLimit, myHighPitchDownLimit, myLowPitchUpLimit, myHighPitchUpLimit},
		{myLowRotateSpeedX, myHighRotateSpeedX, myLowRotateSpeedY, myHighRotateSpeedY}, {myLowMoveSpeed, myHighMoveSpeed},
		myMinimumSurfaceClearance, myMaxHeight, {myLowFov, myHighFov}};
}

void PLP_TvnCamera::PrivApplyView(const ViewBackup& aView)
{
	myLowPitchDownLimit = aView.myPitchLimits[0];
	myHighPitchDownLimit = aView.myPitchLimits[1];
	myLowPitchUpLimit = aView.myPitchLimits[2];
	myHighPitchUpLimit = aView.myPitchLimits[3];
	myLowRotateSpeedX = aView.myRotateSpeeds[0];
	myHighRotateSpeedX = aView.myRotateSpeeds[1];
	myLowRotateSpeedY = aView.myRotateSpeeds[2];
	myHighRotateSpeedY = aView.myRotateSpeeds[3];
	myLowMoveSpeed = aView.myMoveSpeeds[0];
	myHighMoveSpeed = aView.myMoveSpeeds[1];
	myMinimumSurfaceClearance = aView.myClearance;
	myMaxHeight = aView.myMaxHeight;
	myLowFov = aView.myFovs[0];
	myHighFov = aView.myFovs[1];
}

PLP_TvnCamera::ViewBackup PLP_TvnCamera::PrivMegamapView() const
{
	// Four equal pitch limits pin the view straight down, zero rotate speeds stop it turning, and
	// two equal fields of view make the result of GetFovForHeight the same at any height.
	const f32 half = ourPi * 0.5f;
	return {{half, half, half, half}, {0.0f, 0.0f, 0.0f, 0.0f}, {myMegaMapLowMoveSpeed, myMegaMapHighMoveSpeed},
		myMegaMapMinimumSurfaceClearance, myMegaMapMaximumHeight, {myMegaMapFov, myMegaMapFov}};
}

void PLP_TvnCamera::SetMegamapView(bool anOnFlag, f32 aDuration)
{
	// Besides saving work, this keeps a repeated "on" from storing the map's own limits as the
	// normal view, which would leave nothing to go back to.
	if (anOnFlag == myMegamapFlag)
		return;
	myMegamapFlag = anOnFlag;
	myFollowedUnit = -1;
	PrivEndPathAndOrbit();
	const f32 megamapAngles[2] = {ourPi * 0.5f, ourPi};
	const QC_Vector3f megamapPosition(ourMegamapCentre, myMegaMapMaximumHeight, ourMegamapCentre);
	if (anOnFlag)
	{
		const f32 now = QI_Time::ourCurrentTime;
		const PLP_CameraManager* manager = myContext.myManager;
		QC_Vector3f chosen;
		if (myFlyEndTime >= 0.0f && now > myFlyStartTime && now < myFlyEndTime)
		{
			// If the map is opened again during the flight back from it, the end of that flight is
			// saved rather than the halfway pose, so closing the map still returns to the intended
			// place.
			myMegamapSavedPosition = myMegamapReturnPoint = myFlyTo;
			myMegamapSavedAngles[0] = myFlyToAngles[0];
			myMegamapSavedAngles[1] = myFlyToAngles[1];
		}
		else if (manager && manager->GetLinks().myStrategicMapPoint && manager->GetLinks().myStrategicMapPoint(chosen))
		{
			// The link supplies a point but no angles, so the return uses a fixed pitch of 0.5 and
			// the present heading.
			myMegamapSavedPosition = myMegamapReturnPoint = chosen;
			myMegamapSavedAngles[0] = 0.5f;
			myMegamapSavedAngles[1] = myHeading;
		}
		else
		{
			myMegamapSavedPosition = myMegamapReturnPoint = myPosition;
			myMegamapSavedAngles[0] = myPitch;
			myMegamapSavedAngles[1] = myHeading;
		}
		myMegamapSavedHeight = myHeightAboveGround;
		// The normal limits must be saved before the map's limits overwrite them.
		PrivSaveNormalView(myNormalView);
		PrivApplyView(PrivMegamapView());
		if (aDuration >= 0.0f)
		{
			// The camera jumps halfway first and StartFlyTo takes that as its start, so only the
			// second half is flown in the given time. From height 40 to 1000 the flight begins at
			// 520. A negative duration changes the limits without moving the camera.
			myPosition = (myMegamapSavedPosition + megamapPosition) * 0.5f;
			myPitch = AngleLerp(myMegamapSavedAngles[0], megamapAngles[0], 0.5f);
			myHeading = PLP_InterpolateAngle(myMegamapSavedAngles[1], megamapAngles[1], 0.5f);
			StartFlyTo(megamapPosition, megamapAngles, aDuration);
		}
		return;
	}
	PrivApplyView(myNormalView);
	// The limits and the height come back at once, before the flight and even without one. The
	// flight back also starts from the halfway pose.
	myHeightAboveGround = myMegamapSavedHeight;
	if (aDuration >= 0.0f)
	{
		myPitch = AngleLerp(myPitch, myMegamapSavedAngles[0], 0.5f);
		myHeading = PLP_InterpolateAngle(myHeading, myMegamapSavedAngles[1], 0.5f);
		myPosition = (myPosition + myMegamapReturnPoint) * 0.5f;
		StartFlyTo(myMegamapReturnPoint, myMegamapSavedAngles, aDuration);
	}
}

// ---------------------------------------------------------------------------
// Spline tracks and the orbit

void PLP_TvnCamera::PrivEndPathAndOrbit()
{
	// This drops the orbit and the tracked support only; spline tracks and a timed flight go on.
	// The support is not owned, so its pointer is just cleared.
	myOrbitFlag = false;
	myTrackedSupport = nullptr;
}

void PLP_TvnCamera::PrivDeleteTracks()
{
	for (Track* track : {&myFullSpline, &myPositionSpline, &myOrientationSpline, &myLookAtSpline})
	{
		if (track->myPath)
			track->myPath->Release();
		// A null path is what marks a track as free, both for the conflict check and for the
		// per-frame update.
		track->myPath = nullptr;
	}
}

bool PLP_TvnCamera::SplineFormFile(const char* aPath, s32 aType, f32 aDuration, f32 aFov, const QC_Vector3f& anOrigin,
	const QC_Vector3f& aDirection)
{
	// This comes before the checks, so a call that is refused below has still ended an orbit or a
	// tracked support.
	PrivEndPathAndOrbit();
	const bool full = myFullSpline.myPath != nullptr;
	const bool position = myPositionSpline.myPath != nullptr;
	const bool orientation = myOrientationSpline.myPath != nullptr;
	const bool lookAt = myLookAtSpline.myPath != nullptr;
	bool conflictFlag = false;
	// A full track drives position and angles and so tolerates no other track. A position track
	// can run beside either an orientation or a look-at track, but those two exclude each other
	// because both set the angles.
	switch (aType)
	{
	case TRACK_FULL: conflictFlag = full || position || orientation || lookAt; break;
	case TRACK_POSITION: conflictFlag = full || position; break;
	case TRACK_ORIENTATION:
	case TRACK_LOOK_AT: conflictFlag = full || orientation || lookAt; break;
	default: QC_ERROR("PLP_TvnCamera::SplineFormFile() : Unknown splinetype"); return false;
	}
	if (conflictFlag)
	{
		QC_ERROR("PLP_TvnCamera::SplineFormFile() : A conflicting spline was already started");
		return false;
	}
	TVNO_SplinePath* path = aPath ? TVNO_SplinePath::Load(aPath) : nullptr;
	if (!path)
	{
		QC_ERROR("PLP_TvnCamera::SplineFormFile() : Failed to create spline from file '%s'", aPath ? aPath : "");
		return false;
	}
	// The scale is the inverse of the duration: 4 seconds give 0.25, and the end test turns that
	// back into 4. A duration of zero or less plays in one second.
	path->SetTimeScale(aDuration > 0.0f ? 1.0f / aDuration : 1.0f);
	Track* tracks[4] = {&myFullSpline, &myPositionSpline, &myOrientationSpline, &myLookAtSpline};
	// The index relies on the track constants running from 0 to 3 in the order of this array; the
	// switch above has already turned away other values.
	Track& track = *tracks[aType];
	track.myPath = path;
	track.myStartTime = QI_Time::ourCurrentTime;
	if (aType != TRACK_ORIENTATION)
	{
		track.myOrigin = anOrigin;
		track.myDirection = aDirection;
	}
	// The conflict check lets only one of these two kinds run at a time, so the saved field of
	// view is not overwritten by a second track.
	if ((aType == TRACK_FULL || aType == TRACK_POSITION) && myContext.myManager)
	{
		QR_Camera& camera = myContext.myManager->GetRenderCamera();
		mySavedFov = camera.myFieldOfView;
		camera.myFieldOfView = std::max(aFov, 0.01f);
		camera.UpdateProjection(0.0f);
	}
	return true;
}

bool PLP_TvnCamera::UpdateScriptedMotion()
{
	if (!myFullSpline.myPath && !myPositionSpline.myPath && !myOrientationSpline.myPath && !myLookAtSpline.myPath && !myOrbitFlag &&
		!myTrackedSupport)
		return false;
	const f32 now = QI_Time::ourCurrentTime;
	// 5. A tactical aid's delivery, until its end.
	if (myTrackedSupport)
	{
		QC_Vector3f position;
		f32 angles[2];
		if (now > myTrackEndTime)
			myTrackedSupport = nullptr;
		else if (PLP_GetSupportCameraPose(*myTrackedSupport, myTrackEndTime, myTrackTarget, myTrackDirection, position, angles))
		{
			// The ground is read under the pose just computed, and the camera is lifted to a least
			// height above it. When no pose is available the camera stays where it was for this
			// frame.
			const f32 lowest = GetGround(position.x, position.z) + ourOrbitMinHeight;
			position.y = std::max(position.y, lowest);
			myPosition = myTargetPosition = position;
			myPitch = myTargetPitch = angles[0];
			myHeading = myTargetHeading = angles[1];
		}
	}
	auto ended = [now](const Track& aTrack) {
		// Each track is tested after its pose has been applied, so the last frame still shows. The
		// path must not be null here.
		return now - aTrack.myStartTime > 1.0f / aTrack.myPath->GetTimeScale();
	};
	auto restoreFov = [this]() {
		if (!myContext.myManager)
			return;
		QR_Camera& camera = myContext.myManager->GetRenderCamera();
		camera.myFieldOfView = std::max(mySavedFov, 0.01f);
		camera.UpdateProjection(0.0f);
	};
	// 1. and 2. The full and the position tracks.
	for (Track* track : {&myFullSpline, &myPositionSpline})
	{
		if (!track->myPath)
			continue;
		const f32 t = now - track->myStartTime;
		// Path points are relative to the track's origin and turned to its direction, so one file
		// can be played at any place on the map.
		myPosition = track->myOrigin + locTurnAbout(track->myPath->GetPosition(t), track->myDirection);
		if (track == &myFullSpline)
		{
			const QC_Vector3f angles = track->myPath->GetAngles(t);
			// The path gives heading in x and pitch in y.
			myPitch = angles.y;
			myHeading = angles.x;
		}
		if (ended(*track))
		{
			track->myPath->Release();
			track->myPath = nullptr;
			restoreFov();
		}
	}
	// 3. The orientation track.
	if (Track& track = myOrientationSpline; track.myPath)
	{
		const QC_Vector3f angles = track.myPath->GetAngles(now - track.myStartTime);
		myPitch = angles.y;
		myHeading = angles.x;
		if (ended(track))
		{
			track.myPath->Release();
			track.myPath = nullptr;
		}
	}
	// 4. The look-at track.
	if (Track& track = myLookAtSpline; track.myPath)
	{
		const QC_Vector3f point = track.myOrigin + locTurnAbout(track.myPath->GetPosition(now - track.myStartTime), track.myDirection);
		// The look-at track runs after the position tracks because it needs this frame's camera
		// position.
		LookAngles(point - myPosition, myPitch, myHeading);
		if (ended(track))
		{
			track.myPath->Release();
			track.myPath = nullptr;
		}
	}
	// 6. The orbit.
	if (myOrbitFlag)
	{
		// The angle is taken from the time since the start instead of being summed up per frame,
		// so frame rate does not matter: a speed of 0.5 gives 1 radian after 2 seconds.
		const f32 a = (now - myOrbitStartTime) * myOrbitSpeed;
		myPosition = myOrbitCentre + TurnByHeading(myOrbitStart - myOrbitCentre, a);
		const f32 savedMax = myMaxHeight;
		const f32 savedClearance = myMinimumSurfaceClearance;
		// The normal view's height limits are swapped in just for the ground query and put back
		// straight after, so the orbit gets the same ground whether or not the strategic-map
		// limits are active.
		myMaxHeight = myNormalView.myMaxHeight;
		myMinimumSurfaceClearance = myNormalView.myClearance;
		const f32 lowest = GetGround(myPosition.x, myPosition.z) + ourOrbitMinHeight;
		myMaxHeight = savedMax;
		myMinimumSurfaceClearance = savedClearance;
		myPosition.y = std::max(myPosition.y, lowest);
		// The angles are computed after the lift above the ground, so the centre stays in the
		// middle of the view.
		LookAngles(myOrbitCentre - myPosition, myPitch, myHeading);
		myTargetPitch = myPitch;
		myTargetHeading = myHeading;
		myTargetPosition = myPosition;
	}
	// This is also true in the frame in which the last track ended, since that frame's pose was
	// still written here.
	return true;
}

void PLP_TvnCamera::StartOrbit(const QC_Vector3f& aCentre, const QC_Vector3f& aStartPoint, f32 anAngularSpeed, s32 anActivation)
{
	// Stopping comes first because it clears the orbit flag and would undo the settings below.
	StopScriptedMotion(false);
	myOrbitCentre = aCentre;
	myOrbitStart = aStartPoint;
	myOrbitSpeed = anAngularSpeed;
	myOrbitFlag = anActivation != 0;
	myOrbitOwner = anActivation;
	myOrbitStartTime = QI_Time::ourCurrentTime;
	// This gives the first orbit pose at once. An activation of zero leaves the orbit off.
	Update();
}

void PLP_TvnCamera::StartTracking(const PLCO_SupportThing& aSupport, f32 anEndTime, const QC_Vector3f& aTarget,
	const QC_Vector3f& aDirection)
{
	// Only the address is kept, so the support must outlive the tracking or be dropped through
	// PrivEndPathAndOrbit first.
	myTrackedSupport = &aSupport;
	myTrackEndTime = anEndTime;
	myTrackTarget = aTarget;
	myTrackDirection = aDirection;
	myFollowedUnit = -1;
}

void PLP_TvnCamera::StopScriptedMotion(bool aKeepFlag)
{
	PrivDeleteTracks();
	PrivEndPathAndOrbit();
	myFollowedUnit = -1;
	myFlyEndTime = -1.0f;
	myFlyMode = FLY_NONE;
	PrivCameraSweep();
	Update();
	// With the flag the current pose wins: the targets move to it and the height comes from the
	// reference. Without it the targets win: the camera jumps to them and the reference takes the
	// height. Either way pose and targets agree before the last Update.
	if (aKeepFlag)
	{
		myTargetPitch = myPitch;
		myTargetHeading = myHeading;
		myTargetPosition = myPosition;
		myHeightAboveGround = myReferenceHeight;
	}
	else
	{
		myPitch = myTargetPitch;
		myHeading = myTargetHeading;
		myPosition = myTargetPosition;
		myReferenceHeight = myHeightAboveGround;
	}
	Update();
}

// ---------------------------------------------------------------------------
// Placement helpers

void PLP_TvnCamera::LookAt(const QC_Vector3f& aPoint)
{
	const QC_Vector3f direction = aPoint - myPosition;
	if (direction.x == 0.0f && direction.z == 0.0f)
	{
		// Straight up or down has no heading: the camera keeps its own and
		// looks down (or up) as far as it can.
		if (direction.y != 0.0f)
			myTargetPitch = direction.y < 0.0f ? ourPi * 0.5f : -ourPi * 0.5f;
		return;
	}
	LookAngles(direction, myTargetPitch, myTargetHeading);
}

void PLP_TvnCamera::StepTowardsLookingAt(const QC_Vector3f& aPoint, const QC_Vector3f& aLookAt, bool aNoClampFlag)
{
	QC_Vector3f direction = aLookAt - aPoint;
	if (direction.Length2() > 0.0f)
		direction.Normalize();
	// The camera stands one unit behind the point, seen from the look-at point: point (10, 0, 10)
	// looking at (10, 0, 20) gives z = 9. If both points are equal the direction is zero and no
	// step is made.
	QC_Vector3f point = aPoint - direction;
	point.y = GetGround(point.x, point.z);
	SetPosition(point, true, true, aNoClampFlag);
	LookAt(aLookAt);
}

void PLP_TvnCamera::FramePoint(const QC_Vector3f& aPoint)
{
	const f32 h = std::max(myPosition.y - GetGround(myPosition.x, myPosition.z), 10.0f);
	QC_Vector3f toCentre = QC_Vector3f(ourMegamapCentre, 0.0f, ourMegamapCentre) - aPoint;
	if (toCentre.Length2() > 0.0f)
		toCentre.Normalize();
	else
		// At the centre itself there is no direction to stand back along:
		// the camera stands back along its own heading.
		toCentre = QC_Vector3f(std::sin(myTargetHeading), 0.0f, std::cos(myTargetHeading));
	// Standing back on the side away from the map's centre makes the view run across the point
	// towards the centre. At the least height of 10 the camera stands 18 units back.
	QC_Vector3f point = aPoint - toCentre * (1.8f * h);
	point.y = GetGround(point.x, point.z) + h;
	SetPosition(point, true, true, false);
	LookAt(aPoint);
}

void PLP_TvnCamera::SetPositionAndAngles(const QC_Vector3f& aPosition, const f32 (&anAngles)[2])
{
	const f32 ground = GetGround(aPosition.x, aPosition.z);
	myTargetPosition = aPosition;
	// The height is clamped and the target rebuilt from it: ground 30, an asked height of 32 and a
	// clearance of 5 give a target at 35. The angles below take effect at once, while the position
	// is set only as a target.
	myHeightAboveGround = Clamp(aPosition.y - ground, myMinimumSurfaceClearance, myMaxHeight);
	myTargetPosition.y = myHeightAboveGround + ground;
	myPitch = myTargetPitch = anAngles[0];
	myHeading = myTargetHeading = anAngles[1];
}

PLP_TvnCamera::Pose PLP_TvnCamera::GetPoseLookingAt(f32 aX, f32 aZ, f32 aLeastHeight) const
{
	Pose pose;
	const f32 height = std::max({ myHeightAboveGround, myMinimumSurfaceClearance, aLeastHeight });
	pose.myPitch = Clamp(myPitch, locPlacePitchLowest, locPlacePitchHighest);
	pose.myHeading = myHeading;
	// The distance back that puts the point in the middle of the view. At a pitch of 0.2 it is
	// about 4.9 times the height, at 1.5 about 0.07 times. The height is measured from the ground
	// at the point looked at.
	const f32 back = height / std::tan(pose.myPitch);
	pose.myPosition = QC_Vector3f(aX - std::sin(myHeading) * back, GetGround(aX, aZ) + height, aZ - std::cos(myHeading) * back);
	return pose;
}

f32 PLP_TvnCamera::GetFovForHeight(const QC_Vector3f& aPosition, bool aMegamapFlag) const
{
	const ViewBackup view = aMegamapFlag ? PrivMegamapView() : myNormalView;
	// This is 1 at the clearance height and 0 at the greatest height. Clearance 10, greatest
	// height 110 and a height of 60 give 0.5, which is halfway between the low and the high field
	// of view.
	const f32 l = Clamp((view.myMaxHeight - (aPosition.y - GetGround(aPosition.x, aPosition.z))) / (view.myMaxHeight - view.myClearance),
		0.0f, 1.0f);
	return (view.myFovs[1] - view.myFovs[0]) * (1.0f - l) + view.myFovs[0];
}
