// QR_ScriptCamera: the camera that scripts drive. It moves towards a target
// point with limited speed and acceleration, turns towards a look target with
// limited angular rate and acceleration, zooms and banks through damped
// springs, takes timed impulses and adds a five-channel random shake; then it
// writes its pose into a render camera (ApplyToCamera).
//
// Angles are radians. Heading 0 looks along +z and grows towards +x; pitch is
// positive looking down. The motion is integrated in sub-steps of at most
// 0.05 s on the game clock, or on the real-time clock when grabbed with
// useRealTime (QI_Time's published values); a frame longer than
// MAX_SUBSTEPS sub-steps integrates only that much (the rest of a long
// stall is dropped rather than spent in one frame).
//
// Reaching the target: a move step whose speed is limited by the remaining
// distance lands exactly on the (filtered) target point, so IsAtTarget,
// which compares positions exactly, holds once the camera has arrived.
//
// The shake draws from the engine's process-wide generator (QC_Rand15, 0 to
// 32767): seeding it (QC_SeedRand) makes the shake repeat.
//
// Main thread only; one frame per Update while held. The derived client
// camera (TVNP_ScriptCamera) adds game-object tracking, delayed commands,
// fades and bars.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

class QR_Camera;

// The camera-type block, copied whole by SetCameraType (84 floats).
struct QR_ScriptCameraType
{
	QC_Vector3f myMinPosTurbulence[5];
	QC_Vector3f myMaxPosTurbulence[5];
	QC_Vector3f myMinRotTurbulence[5];
	QC_Vector3f myMaxRotTurbulence[5];
	f32 myMinTurbulenceTime[5]; // seconds
	f32 myMaxTurbulenceTime[5]; // seconds
	f32 myMaxSpeed; // units per second
	f32 myMaxAcceleration;
	f32 myAngularElasticity; // bank spring stiffness
	f32 myAngularDrag;
	f32 myMaxRotationSpeed; // radians per second
	f32 myMaxRotationAcceleration;
	f32 myBankScaleFactor;
	f32 myPositionalElasticity;
	f32 myPositionalDrag;
	f32 myZoomElasticity;
	f32 myZoomDrag;
	QC_Vector3f myCamOffset; // read by the derived camera only
};
static_assert(sizeof(QR_ScriptCameraType) == 84 * 4, "the camera-type block is 84 floats");

// One queued impulse: a value (zoom and bank use x only) spread over a
// duration in seconds.
struct QR_ScriptCameraImpulse
{
	f32 x = 0.0f;
	f32 y = 0.0f;
	f32 z = 0.0f;
	f32 myRemainingTime = 0.0f;
	f32 myDuration = 0.0f;
};

class QR_ScriptCamera
{
public:
	enum : s32
	{
		TURBULENCE_CHANNELS = 5,
		// The most sub-steps one frame runs (5 s of motion).
		MAX_SUBSTEPS = 100,
	};
	static constexpr f32 SUBSTEP = 0.05f;
	// A spring this stiff (or stiffer) is rigid.
	static constexpr f32 RIGID_STIFFNESS = 10000.0f;
	// The field of view stays below a half turn (a projection of pi or more
	// has no finite extent).
	static constexpr f32 MAX_FIELD_OF_VIEW = 3.1f;

	// Not held; spring displacement 0; speed and acceleration limits 100;
	// the three elasticity/drag pairs 30 and 10; position, angles and bank 0;
	// field of view pi/4; empty impulse lists.
	QR_ScriptCamera();
	virtual ~QR_ScriptCamera();
	QR_ScriptCamera(const QR_ScriptCamera&) = delete;
	QR_ScriptCamera& operator=(const QR_ScriptCamera&) = delete;

	virtual void Init() {}
	// One frame (nothing unless held); true.
	virtual bool Update();
	virtual void Grab(bool aUseRealTimeFlag);
	virtual void ReleaseCamera() { myHeldFlag = false; }
	// Keeps position, pitch, heading, field of view and the impulse lists;
	// everything else back to rest and the camera-type defaults.
	virtual void Reset();
	virtual void SetCameraType(const QR_ScriptCameraType& aType);
	virtual void GoToPosition(f32 aX, f32 aY, f32 aZ);
	virtual void GoToPositionNow(f32 aX, f32 aY, f32 aZ);
	virtual void LookAtPosition(f32 aX, f32 aY, f32 aZ);
	virtual void LookAngle(f32 aPitch, f32 aHeading, f32 aThird);
	virtual void LookAtPositionNow(f32 aX, f32 aY, f32 aZ);
	virtual void LookAngleNow(f32 aPitch, f32 aHeading, f32 aThird);
	virtual void ZoomTo(f32 aFov);
	virtual void ZoomToNow(f32 aFov);
	// The next sub-step's automatic bank overwrites the target.
	virtual void Bank(f32 anAngle);
	virtual void BankNow(f32 anAngle);
	// A duration above 0 queues the impulse; otherwise the value changes the
	// velocity at once.
	virtual void VelocityImpulse(f32 aX, f32 aY, f32 aZ, f32 aDuration);
	virtual void ZoomImpulse(f32 aValue, f32 aDuration);
	virtual void RotationImpulse(f32 aX, f32 aY, f32 aZ, f32 aDuration);
	virtual void BankImpulse(f32 aValue, f32 aDuration);
	virtual void SetPositionOffset(f32 aX, f32 aY, f32 aZ);
	virtual void SetLookAway(bool aLookAwayFlag) { myLookAwayFlag = aLookAwayFlag; }
	// Every channel draws on the next frame.
	virtual void RestartTurbulence();
	// The point the move steers to; the base keeps the wanted target.
	virtual QC_Vector3f FilterMoveTarget(const QC_Vector3f& aPosition, const QC_Vector3f& aWantedTarget);
	// Writes the pose into aCamera and recomputes its projection.
	virtual void ApplyToCamera(QR_Camera& aCamera) const;
	// Takes the position, angles and field of view of aCamera, then Reset.
	virtual void TakeOverCamera(const QR_Camera& aCamera);

	// Position, bank and look errors (as Update computes them) at rest.
	bool IsAtTarget() const;

	// (sin h cos p, -sin p, cos h cos p).
	static QC_Vector3f AnglesToDirection(f32 aPitch, f32 aHeading);
	// (pitch, heading, 0) of a direction; all 0 for the zero vector. The
	// sine is clamped to [-1, 1] before the arcsine.
	static QC_Vector3f DirectionToAngles(const QC_Vector3f& aDirection);

	bool myHeldFlag;
	QR_ScriptCameraType myType;
	QC_Vector3f myPosition;
	QC_Vector3f myPositionOffset;
	QC_Vector3f myRotation; // pitch, heading, third (stored, never turns the view)
	f32 myBank;
	f32 myFov;
	QC_Vector3f myVelocity;
	QC_Vector3f myOffsetVelocity;
	QC_Vector3f myRotationVelocity;
	f32 myBankVelocity;
	f32 myFovVelocity;
	QC_Vector3f myTargetPosition;
	QC_Vector3f myLookTarget; // a point, or angles with myLookTargetIsAnglesFlag
	f32 myBankTarget;
	f32 myFovTarget;
	bool myLookTargetIsAnglesFlag;
	bool myLookAwayFlag;
	bool myRealTimeFlag;
	bool myFovOverrideFlag;
	QC_Vector3f myTurbulencePosition[TURBULENCE_CHANNELS];
	QC_Vector3f myTurbulenceRotation[TURBULENCE_CHANNELS];
	f64 myTurbulenceNextTime[TURBULENCE_CHANNELS];
	f64 myTurbulencePeriod[TURBULENCE_CHANNELS];
	QC_GrowingArray<QR_ScriptCameraImpulse> myVelocityImpulses;
	QC_GrowingArray<QR_ScriptCameraImpulse> myZoomImpulses;
	QC_GrowingArray<QR_ScriptCameraImpulse> myRotationImpulses;
	QC_GrowingArray<QR_ScriptCameraImpulse> myBankImpulses;

protected:
	// The chosen clock: now and the frame length, seconds.
	f64 PrivNow() const;
	f64 PrivFrameTime() const;

private:
	void PrivDrawTurbulence(f64 aNow);
	// The target angles of the look target, heading within pi of the current.
	QC_Vector3f PrivLookTargetAngles() const;
	void PrivSubStep(f32 aStep, const QC_Vector3f& aTargetAngles);
	void PrivApplyImpulses(f32 aStep);
	void PrivTurnTowards(f32& aRate, f32& anAngle, f32 aTarget, f32 aStep) const;
	void PrivMoveTowards(f32 aStep);
};
