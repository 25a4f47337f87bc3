/*
 * Poses a helicopter's model from its unit each frame; Create reads the shape once, and Update
 * still eases the angles and samples the velocity when the unit has no visual representation.
 */
#include "PLP_CopterMover.h"

#include "Ice.h"
#include "PLCO_UnitType.h"
#include "PLP_Unit.h"
#include "PLP_VisualRep.h"
#include "QC_Geometry.h"
#include "QI_Time.h"

PLP_CopterMover* PLP_CopterMover::Create(PLP_Unit& aUnit, const Ice* aData)
{
	PLP_CopterMover* mover = new PLP_CopterMover(aUnit);
	(void)mover->Reset();
	mover->PrivReadShape(aData);
	return mover;
}

void PLP_CopterMover::PrivReadShape(const Ice* aData)
{
	// A radius of 14.1 gives a scale of 10, which puts the first probe point at (-4.5, 8.5).
	const f32 scale = myUnit.myUnitType->GetRadius() / 1.41f;
	for (s32 i = 0; i < 3; ++i)
	{
		myProbePoints[i][0] = scale * ourProbePoints[i][0];
		myProbePoints[i][1] = scale * ourProbePoints[i][1];
	}
	const QC_Vector3f size(Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDimensions.myX", aData),
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDimensions.myY", aData),
		Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDimensions.myZ", aData));
	// Only three zeros select the unit cube; (0, 2, 3) is kept as it is.
	myDimensions = size.x == 0.0f && size.y == 0.0f && size.z == 0.0f ? QC_Vector3f(1.0f, 1.0f, 1.0f) : size;
}

void PLP_CopterMover::Update()
{
	PLP_VisualRep* rep = myUnit.GetVisualRep();
	const f32 position[3] = { myUnit.myPosition.x, myUnit.myPosition.y, myUnit.myPosition.z };
	if (rep)
		rep->SetPosition(position);
	// The largest turn for this frame: 0.02 seconds allow about 0.063 radians.
	const f32 maxStep = QI_Time::ourElapsedTime * QC_PI;
	QC_TurnAngleTowardsSmooth(myPitch, myUnit.GetPitch(), maxStep);
	QC_TurnAngleTowardsSmooth(myBank, myUnit.GetBank(), maxStep);
	if (rep)
		rep->SetOrientationHPB(myUnit.myHeading, myPitch, myBank);
	UpdateVelocity();
}
