#include "TV3D_VerletWire.h"

#include "TV3D_VerletAttachment.h"

#include <cmath>

TV3D_VerletWire::~TV3D_VerletWire()
{
	for (TV3D_VerletPoint& point : myPoints)
		delete point.myAttachment;
}

void TV3D_VerletWire::SetMass(TV3D_VerletPoint& aPoint, f32 aMass)
{
	aPoint.myMass = aMass;
	aPoint.myInverseMass = std::fabs(aMass) < PINNED_MASS ? 0.0f : 1.0f / aMass;
}

void TV3D_VerletWire::Clear()
{
	for (TV3D_VerletPoint& point : myPoints)
		delete point.myAttachment;
	std::vector<TV3D_VerletPoint>().swap(myPoints);
	myConstraints.clear();
	myOverstretchCount = 0;
}

void TV3D_VerletWire::DetachModel(const QR_MainObject* aModel)
{
	bool releasedFlag = false;
	for (TV3D_VerletPoint& point : myPoints)
	{
		if (!point.myAttachment || point.myAttachment->myModel != aModel)
			continue;
		delete point.myAttachment;
		point.myAttachment = nullptr;
		SetMass(point, RELEASED_MASS);
		releasedFlag = true;
	}
	// A wire without a point on the model keeps its state: one still
	// swinging goes on swinging. A released point falls onto the ground,
	// not through it: the ground pass runs from now on.
	if (releasedFlag)
	{
		myChangedFlag = true;
		myAwakeFlag = true;
		myGroundTestFlag = true;
	}
}

void TV3D_VerletWire::Reserve(s32 aCount)
{
	if (aCount < 1)
	{
		Clear();
		return;
	}
	myPoints.reserve(size_t(aCount));
	if (aCount == 1)
		std::vector<TV3D_VerletConstraint>().swap(myConstraints);
	else
		myConstraints.reserve(size_t(aCount - 1));
}

s32 TV3D_VerletWire::AddPoint(const QC_Vector3f& aPosition, f32 aMass)
{
	TV3D_VerletPoint& point = myPoints.emplace_back();
	point.myPosition = aPosition;
	point.myPreviousPosition = aPosition;
	point.myForce = QC_Vector3f(0.0f, 0.0f, 0.0f);
	SetMass(point, aMass);
	return s32(myPoints.size()) - 1;
}

s32 TV3D_VerletWire::AddConstraint(s32 aPointA, s32 aPointB, f32 aRestLength, f32 anElasticLimit)
{
	myConstraints.push_back({aPointA, aPointB, aRestLength, anElasticLimit});
	return s32(myConstraints.size()) - 1;
}
