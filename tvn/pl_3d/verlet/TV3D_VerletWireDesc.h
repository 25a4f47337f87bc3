// TV3D_VerletWireDesc: the description TV3D_VerletIntegrator::InsertWire
// builds a wire from. Its maker fills it, keeps it and destroys it after the
// insertion; the insertion takes the attachments it uses (their entries
// become null). Destroying it deletes the attachments still in it.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class TV3D_VerletRenderer;
struct TV3D_VerletAttachment;

struct TV3D_VerletWireDesc
{
	TV3D_VerletWireDesc() = default;
	~TV3D_VerletWireDesc();
	TV3D_VerletWireDesc(const TV3D_VerletWireDesc&) = delete;
	TV3D_VerletWireDesc& operator=(const TV3D_VerletWireDesc&) = delete;

	// Appends a given point with its mass (0 pins it) and anchor (owned from
	// here on, may be null).
	void AddPoint(const QC_Vector3f& aPosition, f32 aMass, TV3D_VerletAttachment* anAttachment);
	s32 GetPointCount() const { return s32(myPoints.size()); }

	const void* myOwnerProp = nullptr; // copied to the wire
	u32 myUserWord = 0; // copied to the wire
	// The given points (both ends and any corners, in order), one mass and
	// one attachment (or null) each.
	std::vector<QC_Vector3f> myPoints;
	std::vector<f32> myMasses;
	std::vector<TV3D_VerletAttachment*> myAttachments; // owned
	// Rest lengths are the laid-out distances over it; the first sag grows
	// with 1.5 minus it.
	f32 myStiffness = 1.0f;
	f32 mySegmentLength = 1.0f; // the target distance of neighbouring points
	f32 myInteriorMass = 0.0f; // of every point laid between given points
	f32 myElasticLimit = 0.0f;
	s16 myMaterial = 0;
	bool myFlag = false; // the wire's renderer flag is its negation
	TV3D_VerletRenderer* myRenderer = nullptr;
};
