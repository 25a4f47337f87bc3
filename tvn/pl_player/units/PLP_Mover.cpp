#include "PLP_Mover.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLP_Unit.h"
#include "PLP_UnitParts_StandIn.h"
#include "PLP_UnitRelations.h"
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
}

PLP_Mover::~PLP_Mover()
{
	if (mySpringVehicle >= 0)
		TV3D_SpringVehicles_StandIn::Get().Destroy(mySpringVehicle);
}

void PLP_Mover::ApplyHit(const QC_Vector3f& aDirection, f32 aStrength)
{
	if (mySpringVehicle >= 0)
		TV3D_SpringVehicles_StandIn::Get().Impulse(
			mySpringVehicle, aStrength, std::sin(myUnit.myHeading), std::cos(myUnit.myHeading), -aDirection.x, -aDirection.z);
}

void PLP_Mover::AddImpulse(const QC_Vector3f& anImpulse, const QC_Vector3f& /*aPosition*/)
{
	myLastImpulse = anImpulse;
	// The spring vehicle takes impulses in units of a hit's strength (a
	// thousandth of the firing impulse).
	const f32 length = anImpulse.Length();
	if (mySpringVehicle >= 0 && length > 0.0f)
		TV3D_SpringVehicles_StandIn::Get().Impulse(mySpringVehicle, length * 0.001f, std::sin(myUnit.myHeading),
			std::cos(myUnit.myHeading), -anImpulse.x / length, -anImpulse.z / length);
}

bool PLP_Mover::InitSpringVehicle(s32 aWheelPairCount, s32 aSpringConfigId)
{
	PLP_PhysRep_StandIn* physics = myUnit.GetPhysRep();
	if (!physics || !physics->HasMainBody())
	{
		if (const char* model = Ice::GetMemberValue(myUnit.myUnitType->GetRep(), "myModel", Ice::FAIL_SILENT))
			QC_ERROR("TECHAD: No rigid body for '%s'. Probably broken export.", model);
		return false;
	}
	const s32 index = TV3D_SpringVehicles_StandIn::Get().Create(
		aWheelPairCount, aSpringConfigId, physics->GetWaterDepthFactor(), physics->GetHalfWidth(), physics->GetHalfLength());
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
	PLP_PhysRep_StandIn* physics = myUnit.GetPhysRep();
	if (mySpringVehicle < 0 || !physics)
		return;
	const f32 h = myUnit.myHeading;
	const f32 px = physics->GetPivotX();
	const f32 pz = physics->GetPivotZ();
	const QC_Vector3f& p = myUnit.myPosition;
	const f32 reference[3] = { p.x - (-std::cos(h)) * px - pz * std::sin(h), p.y, p.z - px * std::sin(h) - std::cos(h) * pz };
	const f32 dx = p.x - oldPosition.x;
	const f32 dz = p.z - oldPosition.z;
	TV3D_SpringVehicles_StandIn& vehicles = TV3D_SpringVehicles_StandIn::Get();
	if (dx * dx + dz * dz > 64.0f)
		physics->TeleportMainPart(vehicles.Reset(mySpringVehicle, reference, h));
	else
		physics->MoveMainPart(vehicles.Step(mySpringVehicle, reference, h, acceleration.x, acceleration.z));
	physics->ResetRestingParts();
}
