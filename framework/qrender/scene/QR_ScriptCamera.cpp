/*
 * Moves a scripted camera smoothly towards targets for its position, view angles, bank and field
 * of view. Most calls only set a target or queue an impulse, while those ending in Now change the
 * value at once. Update does the motion, but only after Grab: it draws turbulence, fixes the
 * target angles for the frame and runs short sub-steps in which impulses change velocities and the
 * velocities change the values. ApplyToCamera then writes the result into a QR_Camera, and
 * TakeOverCamera reads one back as the starting state.
 */
#include "QR_ScriptCamera.h"

#include "QR_Camera.h"

#include "QC_Math.h"
#include "QC_Random.h"
#include "QI_Time.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
	constexpr f32 locScriptCamTwoPi = 6.28318530717959f;

	// Corrects by one turn at most, so the input has to lie within three pi of zero to end up
	// between -pi and pi. For example, 3.5 becomes -2.783.
	f32 locScriptCamWrap(f32 anAngle)
	{
		if (anAngle >= QC_PI)
			return anAngle - locScriptCamTwoPi;
		if (anAngle < -QC_PI)
			return anAngle + locScriptCamTwoPi;
		return anAngle;
	}

	f32 locScriptCamRand01()
	{
		return f32(QC_Rand15()) / 32767.0f;
	}

	// min + |m| (max - min) with the sign of m, m in [-1, 1].
	f32 locScriptCamDraw(f32 aMin, f32 aMax)
	{
		// With limits 1 and 3, a random value of 0.25 gives m = -0.5, magnitude 2 and result -2.
		// For limits that are not negative, the size of the result never falls below aMin.
		f32 m = (locScriptCamRand01() - 0.5f) * 2.0f;
		f32 magnitude = aMin + std::fabs(m) * (aMax - aMin);
		return m > 0.0f ? magnitude : -magnitude;
	}

	// One damped spring step of aValue towards aRest: stiffness k, damping c.
	void locScriptCamSpring(f32& aValue, f32& aVelocity, f32 aRest, f32 aStiffness, f32 aDrag, f32 aStep)
	{
		if (aStiffness >= QR_ScriptCamera::RIGID_STIFFNESS)
		{
			aVelocity = 0.0f;
			aValue = aRest;
			return;
		}
		// Dividing by the drag term, instead of subtracting it, keeps a large drag from reversing
		// the velocity. From rest at 0 towards 1 with stiffness 30, drag 10 and a step of 0.05,
		// the velocity becomes 1.5 / 1.5 = 1 and the value 0.05.
		aVelocity = (aVelocity + (aRest - aValue - aVelocity * aStep * 0.5f) * aStiffness * aStep) / (1.0f + aDrag * aStep);
		aValue += aVelocity * aStep;
	}

	f32 locScriptCamImpulseWeight(const QR_ScriptCameraImpulse& anImpulse, f32 aStep)
	{
		// myDuration must be above 0 here; locScriptCamQueue ensures this by queueing only such
		// impulses.
		f32 e = 1.0f - (anImpulse.myRemainingTime + aStep * 0.5f) / anImpulse.myDuration;
		if (e < 0.2f)
			return 5.0f * e;
		f32 weight = 1.0f - 1.25f * e;
		return weight > 0.0f ? weight : 0.0f;
	}

	// Feeds one impulse list into a velocity (aComponents of x, y, z).
	void locScriptCamApplyList(QC_GrowingArray<QR_ScriptCameraImpulse>& aList, f32* aVelocity, s32 aComponents, f32 aStep)
	{
		s32 index = 0;
		while (index < aList.Count())
		{
			QR_ScriptCameraImpulse& impulse = aList[index];
			f32 weight = locScriptCamImpulseWeight(impulse, aStep);
			const f32 value[3] = {impulse.x, impulse.y, impulse.z};
			// An impulse that ends inside this step acts only for the time it has left. One with
			// exactly a step left stays in the list with 0 remaining, and the next step removes it
			// without effect.
			if (aStep > impulse.myRemainingTime)
			{
				for (s32 i = 0; i < aComponents; ++i)
					aVelocity[i] += value[i] * impulse.myRemainingTime * weight;
				// The reference is dead after the removal, so its values are used before it. The
				// index stays put because another entry may now be in this slot.
				aList.RemoveAtIndex(index);
				continue;
			}
			for (s32 i = 0; i < aComponents; ++i)
				aVelocity[i] += value[i] * aStep * weight;
			impulse.myRemainingTime -= aStep;
			++index;
		}
	}

	void locScriptCamQueue(QC_GrowingArray<QR_ScriptCameraImpulse>& aList, f32* aVelocity, s32 aComponents, const f32 (&aValue)[3], f32 aDuration)
	{
		// With a duration the value acts as an acceleration spread over time; without one it is
		// added to the velocity whole, at once.
		if (aDuration > 0.0f)
		{
			QR_ScriptCameraImpulse impulse;
			impulse.x = aValue[0];
			impulse.y = aValue[1];
			impulse.z = aValue[2];
			impulse.myRemainingTime = aDuration;
			impulse.myDuration = aDuration;
			(void)aList.Add(impulse);
			return;
		}
		for (s32 i = 0; i < aComponents; ++i)
			aVelocity[i] += aValue[i];
	}
}

QR_ScriptCamera::QR_ScriptCamera()
	: myHeldFlag(false)
	, myType()
	, myBank(0.0f)
	, myFov(QC_PI / 4.0f)
	, myBankVelocity(0.0f)
	, myFovVelocity(0.0f)
	, myBankTarget(0.0f)
	, myFovTarget(QC_PI / 4.0f)
	, myLookTargetIsAnglesFlag(false)
	, myLookAwayFlag(false)
	, myRealTimeFlag(false)
	, myFovOverrideFlag(true)
	, myTurbulenceNextTime()
	, myTurbulencePeriod()
{
	myType.myMaxSpeed = 100.0f;
	myType.myMaxAcceleration = 100.0f;
	myType.myAngularElasticity = 30.0f;
	myType.myAngularDrag = 10.0f;
	myType.myPositionalElasticity = 30.0f;
	myType.myPositionalDrag = 10.0f;
	myType.myZoomElasticity = 30.0f;
	myType.myZoomDrag = 10.0f;
	(void)myVelocityImpulses.Init(4, 4);
	(void)myZoomImpulses.Init(4, 4);
	(void)myRotationImpulses.Init(4, 4);
	(void)myBankImpulses.Init(4, 4);
}

QR_ScriptCamera::~QR_ScriptCamera() = default;

f64 QR_ScriptCamera::PrivNow() const
{
	return myRealTimeFlag ? QI_Time::ourRealCurrentTime.load() : f64(QI_Time::ourCurrentTime.load());
}

f64 QR_ScriptCamera::PrivFrameTime() const
{
	return myRealTimeFlag ? QI_Time::ourRealElapsedTime.load() : f64(QI_Time::ourElapsedTime.load());
}

// Heading 0 looks along +z and a positive pitch looks down: a pitch of pi/2 gives (0, -1, 0).
// DirectionToAngles is the inverse and has to follow the same signs.
QC_Vector3f QR_ScriptCamera::AnglesToDirection(f32 aPitch, f32 aHeading)
{
	return QC_Vector3f(std::sin(aHeading) * std::cos(aPitch), -std::sin(aPitch), std::cos(aHeading) * std::cos(aPitch));
}

QC_Vector3f QR_ScriptCamera::DirectionToAngles(const QC_Vector3f& aDirection)
{
	f32 length = aDirection.Length();
	// Also catches a length that is NaN. A camera placed exactly on its look target therefore gets
	// angles of 0.
	if (!(length > 0.0f))
		return QC_Vector3f(0.0f, 0.0f, 0.0f);
	// Rounding can put |y| / length a little above 1.
	f32 sine = std::clamp(aDirection.y / length, -1.0f, 1.0f);
	return QC_Vector3f(-std::asin(sine), std::atan2(aDirection.x / length, aDirection.z / length), 0.0f);
}

void QR_ScriptCamera::Grab(bool aUseRealTimeFlag)
{
	// The clock is chosen first, because Reset starts the turbulence schedule with the time
	// PrivNow returns.
	myRealTimeFlag = aUseRealTimeFlag;
	Reset();
	myHeldFlag = true;
}

// Keeps position, rotation and field of view and makes them the new targets, so the camera stands
// still afterwards. The type goes back to the defaults below, which discards one given to
// SetCameraType earlier.
void QR_ScriptCamera::Reset()
{
	myPositionOffset = QC_Vector3f();
	myVelocity = QC_Vector3f();
	myOffsetVelocity = QC_Vector3f();
	myRotationVelocity = QC_Vector3f();
	myBankVelocity = 0.0f;
	myFovVelocity = 0.0f;
	myBank = 0.0f;

	myType = QR_ScriptCameraType();
	for (s32 k = 0; k < TURBULENCE_CHANNELS; ++k)
	{
		myType.myMinTurbulenceTime[k] = 10.0f;
		myType.myMaxTurbulenceTime[k] = 10.0f;
		myTurbulencePosition[k] = QC_Vector3f();
		myTurbulenceRotation[k] = QC_Vector3f();
		myTurbulencePeriod[k] = 10.0;
	}
	myType.myMaxSpeed = 200.0f;
	myType.myMaxAcceleration = 100.0f;
	myType.myAngularElasticity = 30.0f;
	myType.myAngularDrag = 10.0f;
	myType.myMaxRotationSpeed = 1.0f;
	myType.myMaxRotationAcceleration = 0.7f;
	myType.myBankScaleFactor = 1.0f;
	myType.myPositionalElasticity = 30.0f;
	myType.myPositionalDrag = 10.0f;
	myType.myZoomElasticity = 30.0f;
	myType.myZoomDrag = 10.0f;
	RestartTurbulence();

	myTargetPosition = myPosition;
	// The target is a point one unit ahead, not a pair of angles, so a camera that moves
	// afterwards turns to keep facing that point.
	myLookTarget = myPosition + AnglesToDirection(myRotation.x, myRotation.y);
	myLookTargetIsAnglesFlag = false;
	myBankTarget = 0.0f;
	myFovTarget = myFov;
	myLookAwayFlag = false;
}

void QR_ScriptCamera::SetCameraType(const QR_ScriptCameraType& aType)
{
	myType = aType;
	// Makes all channels due again, so the new type's ranges are used soon and not only once the
	// current periods have run out. Impulses already queued carry on.
	RestartTurbulence();
}

void QR_ScriptCamera::RestartTurbulence()
{
	f64 now = PrivNow();
	for (f64& next : myTurbulenceNextTime)
		next = now;
}

void QR_ScriptCamera::GoToPosition(f32 aX, f32 aY, f32 aZ)
{
	myTargetPosition.Set(aX, aY, aZ);
}

void QR_ScriptCamera::GoToPositionNow(f32 aX, f32 aY, f32 aZ)
{
	myPosition.Set(aX, aY, aZ);
	myTargetPosition = myPosition;
	// Without this the old velocity would carry the camera away from the position just set.
	myVelocity = QC_Vector3f();
}

void QR_ScriptCamera::LookAtPosition(f32 aX, f32 aY, f32 aZ)
{
	myLookTarget.Set(aX, aY, aZ);
	myLookTargetIsAnglesFlag = false;
}

void QR_ScriptCamera::LookAngle(f32 aPitch, f32 aHeading, f32 aThird)
{
	myLookTarget.Set(aPitch, aHeading, aThird);
	myLookTargetIsAnglesFlag = true;
}

void QR_ScriptCamera::LookAtPositionNow(f32 aX, f32 aY, f32 aZ)
{
	myLookTarget.Set(aX, aY, aZ);
	// The angles depend on the current position, so a jump that changes both has to call
	// GoToPositionNow first.
	myRotation = DirectionToAngles(myLookTarget - myPosition);
	myRotationVelocity = QC_Vector3f();
	myLookTargetIsAnglesFlag = false;
}

void QR_ScriptCamera::LookAngleNow(f32 aPitch, f32 aHeading, f32 aThird)
{
	myRotation.Set(aPitch, aHeading, aThird);
	myLookTarget = myRotation;
	myRotationVelocity = QC_Vector3f();
	myLookTargetIsAnglesFlag = true;
}

void QR_ScriptCamera::ZoomTo(f32 aFov)
{
	myFovTarget = aFov;
}

void QR_ScriptCamera::ZoomToNow(f32 aFov)
{
	myFov = aFov;
	myFovTarget = aFov;
	myFovVelocity = 0.0f;
}

void QR_ScriptCamera::Bank(f32 anAngle)
{
	myBankTarget = anAngle;
}

void QR_ScriptCamera::BankNow(f32 anAngle)
{
	myBank = anAngle;
	myBankTarget = anAngle;
	myBankVelocity = 0.0f;
}

void QR_ScriptCamera::VelocityImpulse(f32 aX, f32 aY, f32 aZ, f32 aDuration)
{
	// The helper indexes from the address of x, so the vector's x, y and z must lie next to each
	// other in memory. The impulse drives the offset's velocity, not the camera's own position.
	locScriptCamQueue(myVelocityImpulses, &myOffsetVelocity.x, 3, {aX, aY, aZ}, aDuration);
}

void QR_ScriptCamera::ZoomImpulse(f32 aValue, f32 aDuration)
{
	locScriptCamQueue(myZoomImpulses, &myFovVelocity, 1, {aValue, 0.0f, 0.0f}, aDuration);
}

void QR_ScriptCamera::RotationImpulse(f32 aX, f32 aY, f32 aZ, f32 aDuration)
{
	locScriptCamQueue(myRotationImpulses, &myRotationVelocity.x, 3, {aX, aY, aZ}, aDuration);
}

void QR_ScriptCamera::BankImpulse(f32 aValue, f32 aDuration)
{
	locScriptCamQueue(myBankImpulses, &myBankVelocity, 1, {aValue, 0.0f, 0.0f}, aDuration);
}

void QR_ScriptCamera::SetPositionOffset(f32 aX, f32 aY, f32 aZ)
{
	myPositionOffset.Set(aX, aY, aZ);
}

// PrivMoveTowards asks for its goal here in each sub-step, and the wanted target passes through
// unchanged. IsAtTarget compares with myTargetPosition itself, so a goal altered here would not
// count as arrival.
QC_Vector3f QR_ScriptCamera::FilterMoveTarget(const QC_Vector3f& aPosition, const QC_Vector3f& aWantedTarget)
{
	(void)aPosition;
	return aWantedTarget;
}

void QR_ScriptCamera::PrivDrawTurbulence(f64 aNow)
{
	for (s32 k = 0; k < TURBULENCE_CHANNELS; ++k)
	{
		if (!(myTurbulenceNextTime[k] < aNow))
			continue;
		f32 r = locScriptCamRand01();
		f32 period = myType.myMinTurbulenceTime[k] + r * (myType.myMaxTurbulenceTime[k] - myType.myMinTurbulenceTime[k]);
		// Advances from the time the draw was due, not from now, so late frames do not stretch the
		// schedule. After a long stall a channel stays due and catches up by one draw per Update.
		myTurbulenceNextTime[k] += f64(period);
		myTurbulencePeriod[k] = period > 0.001f ? f64(period) : 0.001;
		QC_Vector3f& position = myTurbulencePosition[k];
		position.x = locScriptCamDraw(myType.myMinPosTurbulence[k].x, myType.myMaxPosTurbulence[k].x);
		position.y = locScriptCamDraw(myType.myMinPosTurbulence[k].y, myType.myMaxPosTurbulence[k].y);
		position.z = locScriptCamDraw(myType.myMinPosTurbulence[k].z, myType.myMaxPosTurbulence[k].z);
		QC_Vector3f& rotation = myTurbulenceRotation[k];
		rotation.x = locScriptCamDraw(myType.myMinRotTurbulence[k].x, myType.myMaxRotTurbulence[k].x);
		rotation.y = locScriptCamDraw(myType.myMinRotTurbulence[k].y, myType.myMaxRotTurbulence[k].y);
		rotation.z = locScriptCamDraw(myType.myMinRotTurbulence[k].z, myType.myMaxRotTurbulence[k].z);
		// The period doubles as the impulse's duration, so one push has run its course about when
		// the next is drawn. A period of 0 acts at once.
		VelocityImpulse(position.x, position.y, position.z, period);
		RotationImpulse(rotation.x, rotation.y, rotation.z, period);
		// PrivSubStep turns only the x and y rates into angles, so the roll reaches the picture
		// through the bank.
		BankImpulse(rotation.z, period);
	}
}

QC_Vector3f QR_ScriptCamera::PrivLookTargetAngles() const
{
	QC_Vector3f angles = myLookTargetIsAnglesFlag ? myLookTarget : DirectionToAngles(myLookTarget - myPosition);
	if (myLookAwayFlag)
		angles = -angles;
	// Whole turns, so that the turn takes the short way.
	f32 difference = angles.y - myRotation.y;
	// With a heading of 3 and a target of -3 the difference is -6, which rounds to -1 turn: the
	// target becomes 3.283 and the camera turns by 0.283 instead of 6. The finite check keeps
	// infinities out of the rounding.
	if (std::isfinite(difference) && std::fabs(difference) > QC_PI)
		angles.y -= std::round(difference / locScriptCamTwoPi) * locScriptCamTwoPi;
	return angles;
}

bool QR_ScriptCamera::Update()
{
	if (!myHeldFlag)
		return true;
	// Drawn before the sub-steps, so new impulses already act in this frame. This also runs when
	// the frame time is 0.
	PrivDrawTurbulence(PrivNow());
	QC_Vector3f targetAngles = PrivLookTargetAngles();

	f64 frameTime = PrivFrameTime();
	// Stops on a paused clock and on NaN, so the sub-steps get only positive lengths.
	if (!(frameTime > 0.0))
		return true;
	// A long stall integrates at most MAX_SUBSTEPS sub-steps. The count
	// runs in floats, as the step length does (0.1 is two steps, not three).
	f32 remaining = frameTime < f64(MAX_SUBSTEPS) * SUBSTEP ? f32(frameTime) : f32(MAX_SUBSTEPS) * SUBSTEP;
	for (s32 step = 0; step < MAX_SUBSTEPS && remaining > 0.0f; ++step)
	{
		PrivSubStep(remaining < SUBSTEP ? remaining : SUBSTEP, targetAngles);
		remaining -= SUBSTEP;
	}
	return true;
}

void QR_ScriptCamera::PrivSubStep(f32 aStep, const QC_Vector3f& aTargetAngles)
{
	// Impulses come first, so the velocities they change already move the camera in this sub-step.
	PrivApplyImpulses(aStep);
	PrivTurnTowards(myRotationVelocity.x, myRotation.x, aTargetAngles.x, aStep);
	PrivTurnTowards(myRotationVelocity.y, myRotation.y, aTargetAngles.y, aStep);

	if (myType.myPositionalElasticity >= RIGID_STIFFNESS)
	{
		// A rigid camera drops any offset, including one from SetPositionOffset; otherwise the
		// offset springs back to 0.
		myOffsetVelocity = QC_Vector3f();
		myPositionOffset = QC_Vector3f();
	}
	else
	{
		locScriptCamSpring(myPositionOffset.x, myOffsetVelocity.x, 0.0f, myType.myPositionalElasticity, myType.myPositionalDrag, aStep);
		locScriptCamSpring(myPositionOffset.y, myOffsetVelocity.y, 0.0f, myType.myPositionalElasticity, myType.myPositionalDrag, aStep);
		locScriptCamSpring(myPositionOffset.z, myOffsetVelocity.z, 0.0f, myType.myPositionalElasticity, myType.myPositionalDrag, aStep);
	}

	locScriptCamSpring(myFov, myFovVelocity, myFovTarget, myType.myZoomElasticity, myType.myZoomDrag, aStep);
	if (myFov > MAX_FIELD_OF_VIEW)
	{
		myFov = MAX_FIELD_OF_VIEW;
		// Otherwise the spring would keep pushing against the limit. Only the upper end is held
		// here; ApplyToCamera also applies a lower one.
		myFovVelocity = 0.0f;
	}

	// Leans the camera into its turns, using the heading rate just updated above. A rate of 1 with
	// scale 1 gives 0.3, the lean stops at 0.5, and targets under 0.01 become 0 so that a slow
	// turn leaves no tilt.
	f32 bankTarget = std::clamp(myRotationVelocity.y * myType.myBankScaleFactor * 0.3f, -0.5f, 0.5f);
	myBankTarget = std::fabs(bankTarget) < 0.01f ? 0.0f : bankTarget;
	locScriptCamSpring(myBank, myBankVelocity, myBankTarget, myType.myAngularElasticity, myType.myAngularDrag, aStep);

	PrivMoveTowards(aStep);
}

void QR_ScriptCamera::PrivApplyImpulses(f32 aStep)
{
	locScriptCamApplyList(myVelocityImpulses, &myOffsetVelocity.x, 3, aStep);
	locScriptCamApplyList(myZoomImpulses, &myFovVelocity, 1, aStep);
	locScriptCamApplyList(myRotationImpulses, &myRotationVelocity.x, 3, aStep);
	locScriptCamApplyList(myBankImpulses, &myBankVelocity, 1, aStep);
}

void QR_ScriptCamera::PrivTurnTowards(f32& aRate, f32& anAngle, f32 aTarget, f32 aStep) const
{
	const f32 maxRate = myType.myMaxRotationSpeed;
	const f32 maxAcceleration = myType.myMaxRotationAcceleration;
	f32 error = locScriptCamWrap(anAngle - aTarget);
	f32 change = maxAcceleration * aStep;
	if (error < 0.0f)
		aRate += change;
	else if (error > 0.0f)
		aRate -= change;
	else if (aRate > 0.0f)
		aRate -= change;
	else if (aRate < 0.0f)
		aRate += change;

	// Slows the turn once stopping would take longer than arriving. At rate 1 and acceleration 0.7
	// braking takes 1.43 seconds; with 0.5 radians left the rate drops to 1 / 1.43 x 0.5 = 0.35. A
	// rate of 0 gives a brake time of 0, which the condition below rules out before the division.
	f32 brakeTime = maxAcceleration > 0.0f ? std::fabs(aRate) / maxAcceleration : FLT_MAX;
	f32 arriveTime = -error / (aRate == 0.0f ? 0.001f : aRate);
	if (arriveTime > 0.0f && arriveTime <= brakeTime)
		aRate = aRate / brakeTime * arriveTime;
	aRate = std::clamp(aRate, -maxRate, maxRate);

	// A step that would pass the target lands on it exactly, which prevents swinging back and
	// forth around it.
	if (std::fabs(aRate * aStep) > std::fabs(error))
	{
		aRate = 0.0f;
		anAngle = aTarget;
	}
	else
		anAngle += aRate * aStep;
}

void QR_ScriptCamera::PrivMoveTowards(f32 aStep)
{
	QC_Vector3f goal = FilterMoveTarget(myPosition, myTargetPosition);
	QC_Vector3f toGoal = goal - myPosition;
	f32 distance = toGoal.Length();
	QC_Vector3f direction = distance > 0.0f ? toGoal * (1.0f / distance) : toGoal;

	// Leaves out the stretch the current speed covers in this step, so braking does not start a
	// step late.
	f32 room = distance - myVelocity.Length() * aStep;
	if (room < 0.0f)
		room = 0.0f;
	// Stopping within a distance allows a speed of sqrt(2 x acceleration x distance); 1.9 keeps
	// slightly below that. With 10 units of room and acceleration 100 the speed is 43.6, where the
	// limit would be 44.7.
	f32 wantedSpeed = std::sqrt(room * myType.myMaxAcceleration * 1.9f);
	if (wantedSpeed > myType.myMaxSpeed)
		wantedSpeed = myType.myMaxSpeed;
	// A step that can cover the rest of the way arrives exactly.
	bool arrivingFlag = false;
	if (aStep > 0.0f && wantedSpeed >= distance / aStep)
	{
		wantedSpeed = distance / aStep;
		arrivingFlag = true;
	}

	QC_Vector3f wanted = direction * wantedSpeed;
	QC_Vector3f change = wanted - myVelocity;
	f32 changeLength = change.Length();
	f32 limit = aStep * myType.myMaxAcceleration;
	// The goal is reached only if the acceleration limit allows the wanted velocity in this step.
	// At acceleration 100 a step of 0.05 can change the velocity by 5; a larger change is cut to
	// that length and the camera keeps moving.
	if (changeLength < limit)
	{
		myVelocity = wanted;
		if (arrivingFlag)
		{
			myPosition = goal;
			return;
		}
	}
	else
		myVelocity += changeLength > 0.0f ? change * (limit / changeLength) : change;
	myPosition += myVelocity * aStep;
}

bool QR_ScriptCamera::IsAtTarget() const
{
	// The exact comparison can succeed because PrivMoveTowards assigns the goal itself on arrival.
	// Bank and angles get a tolerance of 0.01 radians, and the field of view is not considered.
	if (myPosition != myTargetPosition || std::fabs(myBank) > 0.01f)
		return false;
	QC_Vector3f angles = PrivLookTargetAngles();
	return std::fabs(locScriptCamWrap(myRotation.x - angles.x)) <= 0.01f
		&& std::fabs(locScriptCamWrap(myRotation.y - angles.y)) <= 0.01f;
}

void QR_ScriptCamera::ApplyToCamera(QR_Camera& aCamera) const
{
	QC_Vector3f forward = AnglesToDirection(myRotation.x, myRotation.y);
	QC_Vector3f right = QC_Vector3f(0.0f, 1.0f, 0.0f).Cross(forward);
	// Straight up or down the cross product vanishes: the heading still
	// gives the right axis.
	if (right.Length2() < 1e-12f)
		right.Set(std::cos(myRotation.y), 0.0f, -std::sin(myRotation.y));
	else
		right.Normalize();
	QC_Vector3f up = forward.Cross(right);
	// A positive bank tips the up axis towards the right one. The right axis is then derived
	// again, so the three rows stay perpendicular.
	QC_Vector3f rolledUp = up * std::cos(myBank) + right * std::sin(myBank);
	QC_Vector3f rolledRight = rolledUp.Cross(forward).GetNormalized();
	QC_Vector3f rolledUpOut = forward.Cross(rolledRight).GetNormalized();
	QC_Vector3f axis = forward.GetNormalized();
	// The offset is added only here, so shaking never changes myPosition or what IsAtTarget
	// reports.
	QC_Vector3f position = myPosition + myPositionOffset;

	const QC_Vector3f* rows[4] = {&rolledRight, &rolledUpOut, &axis, &position};
	for (s32 row = 0; row < 4; ++row)
	{
		aCamera.myWorldMatrix.m[row][0] = rows[row]->x;
		aCamera.myWorldMatrix.m[row][1] = rows[row]->y;
		aCamera.myWorldMatrix.m[row][2] = rows[row]->z;
		aCamera.myWorldMatrix.m[row][3] = row == 3 ? 1.0f : 0.0f;
	}
	if (myFovOverrideFlag)
		aCamera.myFieldOfView = std::clamp(myFov, 0.01f, MAX_FIELD_OF_VIEW);
	// Comes last because it copies the world matrix for culling and builds the projection from the
	// field of view set above.
	aCamera.UpdateProjection(0.0f);
}

void QR_ScriptCamera::TakeOverCamera(const QR_Camera& aCamera)
{
	const auto& m = aCamera.myWorldMatrix.m;
	myPosition.Set(m[3][0], m[3][1], m[3][2]);
	myRotation.y = std::atan2(m[2][0], m[2][2]);
	// Undoes AnglesToDirection on the forward row; the clamp keeps rounding from making the
	// arcsine NaN. The camera's roll is not taken over, since Reset sets the bank to 0.
	myRotation.x = -std::asin(std::clamp(m[2][1], -1.0f, 1.0f));
	myFov = aCamera.myFieldOfView;
	// Has to follow the assignments, since it builds the targets from the position, rotation and
	// field of view just read.
	Reset();
}
