// TV3D_VerletWire: one wire of the verlet integrator, a chain of mass points
// joined by distance constraints between neighbours. Made and owned by
// TV3D_VerletIntegrator (its index in the integrator's table is its handle);
// a wire without constraints is dead and the next update deletes it. The
// fields marked so belong to the wire's renderer. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class QR_MainObject;
class TV3D_VerletIntegrator;
class TV3D_VerletRenderer;
struct TV3D_VerletAttachment;

struct TV3D_VerletPoint
{
	QC_Vector3f myPosition;
	QC_Vector3f myPreviousPosition;
	QC_Vector3f myForce; // rebuilt every step
	f32 myMass = 0.0f;
	f32 myInverseMass = 0.0f; // 0: pinned
	TV3D_VerletAttachment* myAttachment = nullptr; // owned
};

struct TV3D_VerletConstraint
{
	s32 myPointA = 0;
	s32 myPointB = 0;
	f32 myRestLength = 0.0f;
	f32 myElasticLimit = 0.0f;
};

class TV3D_VerletWire
{
public:
	TV3D_VerletWire(TV3D_VerletIntegrator* anIntegrator, TV3D_VerletRenderer* aRenderer)
		: myIntegrator(anIntegrator), myRenderer(aRenderer) {}
	// Deletes the points' attachments.
	~TV3D_VerletWire();
	TV3D_VerletWire(const TV3D_VerletWire&) = delete;
	TV3D_VerletWire& operator=(const TV3D_VerletWire&) = delete;

	// The attachments go, the points and constraints are emptied and the
	// overstretch count is reset: the next update deletes the wire.
	void Clear();
	// Every point anchored on aModel is released (mass 5); when one was, the
	// wire is changed, awake and tested against the ground.
	void DetachModel(const QR_MainObject* aModel);
	// Room for n points and n - 1 constraints; n < 1 clears the wire.
	void Reserve(s32 aCount);
	// A point at rest at aPosition; its index.
	s32 AddPoint(const QC_Vector3f& aPosition, f32 aMass);
	s32 AddConstraint(s32 aPointA, s32 aPointB, f32 aRestLength, f32 anElasticLimit);

	// The mass below which a point is pinned, and a released point's mass.
	static constexpr f32 PINNED_MASS = 0.00001f;
	static constexpr f32 RELEASED_MASS = 5.0f;
	// Gives the point a mass and the matching inverse mass.
	static void SetMass(TV3D_VerletPoint& aPoint, f32 aMass);

	std::vector<TV3D_VerletPoint> myPoints;
	std::vector<TV3D_VerletConstraint> myConstraints;
	TV3D_VerletIntegrator* myIntegrator;
	TV3D_VerletRenderer* myRenderer; // not owned, may be null
	QC_Vector3f myCentre; // wind is sampled here
	f32 myRadius = 1.0f;
	s32 myOverstretchCount = 0;
	u32 myUserWord = 0;
	f32 myContactEnergy = 0.0f; // the renderer's
	const void* myOwnerProp = nullptr;
	u16 mySettleCount = 0;
	s16 myMaterial = 0;
	u8 myAlpha = 255; // the renderer's
	s8 myVisibility = 0; // the renderer's; negative: hidden
	bool myGroundTestFlag = false;
	bool myAwakeFlag = true;
	bool myRendererFlag = false; // the renderer's
	bool myEnabledFlag = true;
	bool myChangedFlag = false;
};
