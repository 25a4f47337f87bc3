#include "PLP_Mover.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLP_PhysRep.h"
#include "PLP_Pose.h"
#include "PLP_SpringManager.h"
#include "PLP_Unit.h"
#include "PLP_UnitRelations.h"
#include "PLP_VisualRep.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNO_State.h"

#include <cmath>

namespace
{
	f32 locFrameTime()
	{
		return QI_Time::ourElapsedTime;
	}

	f32 locAsin(f32 aValue)
	{
		return std::asin(aValue < -1.0f ? -1.0f : aValue > 1.0f ? 1.0f : aValue);
	}

	// The body's pose from its spring frame: at the reference point (the
	// height the simulation gives the unit), pitched by the forward row's
	// rise (nose up negative), banked by the side row's.
	PLP_Pose locPose(const PLP_SpringFrame& aFrame, const f32 (&aReference)[3], f32 aHeading)
	{
		PLP_Pose pose;
		for (s32 i = 0; i < 3; ++i)
			pose.myPosition[i] = aReference[i];
		pose.myHeading = aHeading;
		pose.myPitch = -locAsin(aFrame.myRows[2][1]);
		pose.myBank = locAsin(aFrame.myRows[0][1]);
		return pose;
	}
}

PLP_Mover::~PLP_Mover()
{
	PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	if (mySpringVehicle >= 0 && springs)
		springs->RemoveVehicle(mySpringVehicle);
}

void PLP_Mover::ApplyHit(const QC_Vector3f& aDirection, f32 aStrength)
{
	PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	if (mySpringVehicle >= 0 && springs)
		springs->ApplyTurnForces(mySpringVehicle, aStrength, aStrength, std::sin(myUnit.myHeading), std::cos(myUnit.myHeading),
			-aDirection.x, -aDirection.z);
}

void PLP_Mover::AddImpulse(const QC_Vector3f& anImpulse, const QC_Vector3f& /*aPosition*/)
{
	myLastImpulse = anImpulse;
	// The spring vehicle takes impulses in units of a hit's strength (a
	// thousandth of the firing impulse).
	const f32 length = anImpulse.Length();
	PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	if (mySpringVehicle >= 0 && springs && length > 0.0f)
		springs->ApplyTurnForces(mySpringVehicle, length * 0.001f, length * 0.001f, std::sin(myUnit.myHeading),
			std::cos(myUnit.myHeading), -anImpulse.x / length, -anImpulse.z / length);
}

bool PLP_Mover::InitSpringVehicle(s32 aWheelPairCount, s32 aSpringConfigId)
{
	const PLP_VisualRep* visual = myUnit.GetVisualRep();
	const PLP_PhysRep* physics = myUnit.GetPhysRep();
	// A physical representation without a main body is a broken export.
	// The vehicle keeps its mover all the same, as one whose type names no
	// physics description (or whose view has no models) does: its springs
	// take the type's radius and the model is placed without a body.
	if (physics && !physics->GetMainBody())
		if (const char* model = Ice::GetMemberValue(myUnit.myUnitType->GetRep(), "myModel", Ice::FAIL_SILENT))
			QC_ERROR("TECHAD: No rigid body for '%s'. Probably broken export.", model);
	// A mover whose data names no wheel pairs (a vehicle that never drives)
	// stands without suspension: its body follows the unit unturned.
	PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	if (mySpringVehicle >= 0 && springs)
		springs->RemoveVehicle(mySpringVehicle);
	mySpringVehicle = -1;
	if (aWheelPairCount < 1 || !visual)
		return true;
	const f32 depthFactor = physics && physics->GetMainBody() ? physics->GetWaterDepthFactor() : 0.0f;
	const s32 index = springs ? springs->AddVehicle(aWheelPairCount, aSpringConfigId, depthFactor, visual->GetBodyHalfWidth(),
									visual->GetBodyHalfLength())
							  : -1;
	if (index < 0)
	{
		QC_ERROR("Failed to create spring vehicle!");
		return false;
	}
	mySpringVehicle = index;
	return true;
}

void PLP_Mover::UpdateVelocity()
{
	const QC_Vector3f old = myLastPosition;
	myLastPosition = myUnit.myPosition;
	myHeading = myUnit.myHeading;
	const f32 dt = locFrameTime();
	myVelocity = dt > 0.0f ? (myLastPosition - old) * (1.0f / dt) : QC_Vector3f(0.0f, 0.0f, 0.0f);
	myVelocityCopy = myVelocity;
	mySpeed = myVelocity.Length();
}

bool PLP_Mover::Reset()
{
	myVelocity = QC_Vector3f(0.0f, 0.0f, 0.0f);
	myLastPosition = myUnit.myPosition;
	myHeading = myUnit.myHeading;
	return true;
}

void PLP_Mover::UpdateSpringVehicle()
{
	if (const QI_Time* clock = QI_Time::GetInstance(); clock && clock->myTimeScale == 0.0f)
		return;
	const QC_Vector3f oldPosition = myLastPosition;
	const QC_Vector3f oldVelocity = myVelocity;
	UpdateVelocity();
	QC_Vector3f acceleration = myVelocity - oldVelocity;
	const f32 length = acceleration.Length();
	if (length > 3.0f)
	{
		acceleration.x *= 3.0f / length;
		acceleration.z *= 3.0f / length;
	}
	PLP_VisualRep* visual = myUnit.GetVisualRep();
	if (!visual)
		return;
	const PLP_PhysRep* physics = myUnit.GetPhysRep();
	const f32 h = myUnit.myHeading;
	const f32 px = physics ? physics->GetPivotOffset().x : 0.0f;
	const f32 pz = physics ? physics->GetPivotOffset().z : 0.0f;
	const QC_Vector3f& p = myUnit.myPosition;
	const f32 reference[3] = { p.x - (-std::cos(h)) * px - pz * std::sin(h), p.y, p.z - px * std::sin(h) - std::cos(h) * pz };
	const f32 dx = p.x - oldPosition.x;
	const f32 dz = p.z - oldPosition.z;
	PLP_SpringManager* springs = PLP_SpringManager::GetInstance();
	if (mySpringVehicle < 0 || !springs)
	{
		// Without suspension the body stands level at the reference.
		PLP_SpringFrame level = {};
		level.myRows[0][0] = level.myRows[1][1] = level.myRows[2][2] = 1.0f;
		visual->PlaceBody(locPose(level, reference, h), false);
		return;
	}
	// A jump of more than 8 units places the springs at rest at the new
	// place; otherwise they follow the ground with the acceleration pushed
	// into them sideways.
	const f32 directionX = std::sin(h);
	const f32 directionZ = std::cos(h);
	if (dx * dx + dz * dz > 64.0f)
	{
		++mySpringResets;
		if (const PLP_SpringFrame* frame = springs->ComputeVehicleFrameAt(mySpringVehicle, reference[0], reference[2], directionX, directionZ))
			visual->PlaceBody(locPose(*frame, reference, h), true);
	}
	else if (const PLP_SpringFrame* frame = springs->ComputeVehicleFrame(
				 mySpringVehicle, reference[0], reference[2], directionX, directionZ, acceleration.x, acceleration.z))
		visual->PlaceBody(locPose(*frame, reference, h), false);
}
