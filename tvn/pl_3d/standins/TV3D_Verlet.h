// The verlet wire system's interface types (vegetation and terrain detail,
// subsystem 28) that the cables use: the definition a wire is inserted
// from, the wire the integrator keeps, and the renderer interface through
// which the integrator asks its owner to draw and judge its wires. They stay
// when the integrator replaces its stand-in (TV3D_VerletIntegrator_StandIn).
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class QR_MainObject;
class TV3D_VerletRenderer;

// Where a wire point hangs: a bone of a prop's model (null until attached).
struct TV3D_VerletAttachment
{
	QR_MainObject* myModel = nullptr;
	u32 myPropNameHash = 0; // the bone index once attached
	s32 myBone = -1;
	std::string myPropName; // emptied once attached
	std::string myBoneName; // emptied once attached
};

// The definition handed to TV3D_VerletIntegrator::InsertWire. Deleting it
// frees its points, per-point values and attachments.
struct TV3D_VerletWireDef
{
	u32 myId = 0; // the name hash of the cable entry
	std::vector<f32> myPoints; // 3 floats a point
	std::vector<f32> myPointValues; // one a point (0)
	std::vector<TV3D_VerletAttachment*> myAttachments; // one a point, owned
	f32 myStiffness = 0.0f;
	f32 myResolution = 0.0f;
	f32 myMass = 0.0f;
	f32 myElasticLimit = 0.0f;
	u16 myMaterial = 0;
	u8 myByte = 0;
	TV3D_VerletRenderer* myOwner = nullptr;

	TV3D_VerletWireDef() = default;
	~TV3D_VerletWireDef()
	{
		for (TV3D_VerletAttachment* attachment : myAttachments)
			delete attachment;
	}
	TV3D_VerletWireDef(const TV3D_VerletWireDef&) = delete;
	TV3D_VerletWireDef& operator=(const TV3D_VerletWireDef&) = delete;

	s32 GetPointCount() const { return s32(myPoints.size() / 3); }
};

// A wire as the integrator keeps it; its owner reads and writes the fields
// below.
struct TV3D_VerletWire
{
	struct Run
	{
		s32 myFirst; // first point of an unbroken run
		s32 myCount;
	};

	u32 myId = 0;
	std::vector<f32> myPoints; // 3 floats a point
	std::vector<QR_MainObject*> myPointModels; // the model a point hangs on, or null
	std::vector<s32> myPointBones;
	std::vector<Run> myRuns;
	f32 myCentre[3] = {0.0f, 0.0f, 0.0f};
	f32 myRadius = 0.0f;
	f32 myStiffness = 0.0f;
	f32 myResolution = 0.0f;
	f32 myMass = 0.0f;
	f32 myElasticLimit = 0.0f;
	u16 myMaterial = 0;
	u8 myAlpha = 255;
	u8 myLod = 255; // 255: invisible
	bool myVisibleFlag = true;
	bool mySnappedFlag = false;
	f32 mySparkEnergy = 0.0f;
	TV3D_VerletRenderer* myOwner = nullptr;
};

class TV3D_VerletRenderer
{
public:
	virtual ~TV3D_VerletRenderer() = default;
	virtual void BeginRender() = 0;
	virtual void EndRender() = 0;
	virtual void RenderWire(TV3D_VerletWire& aWire) = 0;
	virtual void OnWireSnapped(TV3D_VerletWire& aWire, s32 aPoint) = 0;
	virtual void UpdateSnappedWire(TV3D_VerletWire& aWire, s32 aPoint) = 0;
	virtual u8 GetWireLod(TV3D_VerletWire& aWire) = 0;
};
