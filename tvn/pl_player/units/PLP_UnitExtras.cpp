// The presentation extras of a client unit: its wake on the water and the
// unload and idle animations of a unit that leaves a carrier.
#include "PLP_Unit.h"
#include "PLP_VisualRep.h"
#include "PL3D_Rep.h"

#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "TV3D_WaterTrail.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Normalised; a zero vector stays zero.
	QC_Vector3f locNormalised(const QC_Vector3f& aVector)
	{
		const f32 length = aVector.Length();
		return length > 0.0f ? aVector * (1.0f / length) : aVector;
	}
}

void PLP_Unit::UpdateWaterTrail()
{
	const f32 dt = QI_Time::ourElapsedTime;
	if (!(dt > 0.0f))
		return;
	// 1.-3. The smoothed positions, velocity and direction.
	myTrailOldPosition = myTrailPreviousPosition;
	myTrailPreviousPosition = myTrailPosition;
	const f32 a = std::min(0.25f * dt + 0.01f, 1.0f);
	myTrailPosition += (myPosition - myTrailPosition) * a;
	const f32 b = std::min(dt + 0.05f, 1.0f);
	myTrailVelocity += ((myTrailPosition - myTrailPreviousPosition) * (1.0f / dt) - myTrailVelocity) * b;
	myTrailVelocity = locNormalised(myTrailVelocity);
	myTrailDirection = myTrailVelocity;
	// 4.-6. The model against the water level.
	QC_Vector3f q = myPosition;
	if (myVisualRep)
	{
		const PLP_Pose& pose = myVisualRep->GetPose();
		q = QC_Vector3f(pose.myPosition[0], pose.myPosition[1], pose.myPosition[2]);
	}
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 h = map ? map->GetWaterLevel() : 0.0f;
	if (q.y > h && !myWaterTrail)
		return;
	if (!IsModelShown())
		return;
	if (const PL3D_Rep* model = myVisualRep->GetModel(); model && (model->myFlags & 0x20u))
		return;
	// 7.-8. A wake below the water level.
	const f32 extentX = GetRadius();
	const f32 extentZ = GetRadius();
	f32 w = myUnitType->GetWaterTrailWidth();
	if (h > q.y && w >= 0.0f)
	{
		if (!myWaterTrail)
		{
			myWaterTrail = std::make_unique<TV3D_WaterTrail>();
			myWaterTrail->myPosition = q;
			myWaterTrail->myPreviousPosition = q;
			if (w < 0.01f)
				w = 2.0f * extentX;
			myWaterTrail->SetVesselSize(w, 2.0f * extentZ);
		}
		myWaterTrail->myIntensity = std::min(myWaterTrail->myIntensity + 2.0f * dt, 1.0f);
	}
	if (!myWaterTrail)
		return;
	TV3D_WaterTrail& trail = *myWaterTrail;
	// 10. A turn of more than 60 degrees restarts the wake.
	const f32 t1 = locNormalised(myPosition - myPreviousPosition).Dot(locNormalised(myPreviousPosition - myPrePreviousPosition));
	const f32 t2 = locNormalised(myTrailPosition - myTrailPreviousPosition).Dot(locNormalised(myTrailPreviousPosition - myTrailOldPosition));
	if (t1 < 0.5f || t2 < 0.5f)
	{
		trail.myIntensity = 0.0f;
		trail.Reset();
		myTrailPreviousPosition = myTrailPosition;
		myTrailPosition = myPosition;
		myTrailOldPosition = myTrailPreviousPosition + (myTrailPreviousPosition - myTrailPosition);
		myTrailDirection = locNormalised(myTrailPosition - myTrailPreviousPosition);
		myTrailVelocity = myTrailDirection * 0.01f;
	}
	// 11.-12. Feed the wake.
	trail.myPreviousPosition = trail.myPosition;
	trail.myPosition = q;
	trail.myVelocity = myTrailVelocity;
	const QC_Vector3f direction = locNormalised(QC_Vector3f(myTrailDirection.x, 0.0f, myTrailDirection.z));
	trail.myForward = direction;
	trail.myRight = QC_Vector3f(direction.z, 0.0f, -direction.x);
	trail.myIntensity = std::max(trail.myIntensity - myTrailVelocity.Length() * dt, 0.0f);
	// 13. Gone once its points are and the model is out of the water.
	if (!trail.HasLivePoints() && q.y > h)
		myWaterTrail.reset();
}

bool PLP_Unit::PrivMayPlayAnimation() const
{
	// A unit with an animation table plays from it (the visual
	// representation's column), and nothing plays while the state is in
	// transition.
	return myVisualRep && !HasAnimationTable() && !IsInTransition();
}

void PLP_Unit::PlayUnload(f32 aPitch, f32 aHeading)
{
	if (!IsContainableAndFree() || !myVisualRep)
		return;
	// Along (-sin q cos p, sin p, cos q cos p), upright.
	myVisualRep->SetOrientationHPB(-aHeading, -aPitch, 0.0f);
	if (PrivMayPlayAnimation())
		myVisualRep->PlayAnimation("UNLD");
	myAnimationRestartFlags[1] = true;
	myUnloadFlag = true;
	myPendingAnimation = 10;
}

void PLP_Unit::PlayIdle()
{
	if (IsContainableAndFree() && PrivMayPlayAnimation())
		myVisualRep->PlayAnimation("IDLE");
}
