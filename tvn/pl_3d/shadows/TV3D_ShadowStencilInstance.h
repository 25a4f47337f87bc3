// TV3D_ShadowStencilInstance: a stencil shadow template's parts placed on one
// model. Each part state follows the model or one of its bones and holds the
// part's closed shadow volume in world orientation, relative to the followed
// position: the lit faces as the near cap, the silhouette edges extruded away
// from the light, and either a far cap (the full path, with cap and side
// index counts, paired near and far vertices and optional soft vertices) or a
// single far point (the fast path: no soft shadows, a directional light).
//
// Volumes are rebuilt only when the followed rotation, the light vector or
// the light record change; under the full path five unchanged updates in a
// row are followed by one rebuild with terrain-limited extrusion (far
// vertices stop 20 beyond the ground they would pass through).
//
// The light comes from the shadow manager's frame light (TV3D_ShadowManager::
// ourFrameLight), read only. Update writes only this instance's part states
// and extrusion length, so distinct instances may be built on distinct threads.
#pragma once

#include "TV3D_ShadowInstance.h"

#include "QC_Types.h"

#include <vector>

class QC_Matrix44;
class TV3D_ShadowStencilTemplate;
struct TV3D_ShadowStencilPart;

struct TV3D_ShadowStencilPartState
{
	const QC_Matrix44* mySource = nullptr; // the model's or the bone's matrix
	s32 myBoneIndex = -1; // -1: the whole model
	f32 myHardKeys[4] = {1234.5f, 1234.5f, 1234.5f, 1234.5f};
	f32 mySoftKeys[4] = {1234.5f, 1234.5f, 1234.5f, 1234.5f};
	const void* myLightStamp = nullptr;
	s32 myBuiltPath = 1; // the path the volume was built by: -1 fast, 0 full, 1 none yet
	s32 myUnchangedCount = 0;
	std::vector<f32> myVertices; // x, y, z; two per part vertex
	s32 myVertexCount = 0;
	std::vector<u16> myIndices; // 6 x (edges + faces)
	s32 myIndexCount = 0;
	s32 myCapIndexCount = 0;
	s32 mySideIndexCount = 0;
	std::vector<f32> mySoftVertices; // like myVertices, with soft shadows
	s32 mySoftVertexCount = 0;
	bool mySoftFlag = false;
	f32 myFadeAlpha = 1.0f;
};

class TV3D_ShadowStencilInstance : public TV3D_ShadowInstance
{
public:
	enum : s32
	{
		PASS_DEPTH = 0,
		PASS_CAPPED = 1,
		BASE_MEMORY = 64,
		PART_MEMORY = 128,
	};

	// Part states for every part of aTemplate (sources unset; the template's
	// CreateInstance binds them). aSoftFlag sizes the soft vertices.
	TV3D_ShadowStencilInstance(QR_MainObject* aModel, TV3D_ShadowStencilTemplate* aTemplate, bool aSoftFlag);
	// Subtracts its memory, deletes the companion instance.
	~TV3D_ShadowStencilInstance() override;

	void Update(s32 aFirstPart) override;
	// The pass (depth-pass or capped) for the frame light.
	void ChooseCapping();
	// Binds the part states to the model's bones again.
	void RefreshBones();

	TV3D_ShadowStencilTemplate* GetStencilTemplate() const;
	std::vector<TV3D_ShadowStencilPartState>& GetPartStates() { return myParts; }
	const std::vector<TV3D_ShadowStencilPartState>& GetPartStates() const { return myParts; }
	// Whether the part's volume is built and drawn now (whole-model parts
	// always; bone parts while the bone shows a mesh).
	bool IsPartShown(s32 aPart) const;
	// The position a part's volume is relative to.
	void GetPartPosition(s32 aPart, f32 (&aOut)[3]) const;

	s32 myModelBoundsFlag = 0; // the creator's value: capping uses the model's bounds
	u16 myBoneStamp = 0;
	bool myVisibleFlag = true;
	s32 myPass = PASS_DEPTH;
	bool mySoftFlag = false;
	TV3D_ShadowInstance* myCompanion = nullptr; // owned
	f32 myFadeAlpha = 1.0f;
	f32 mySphereCentre[3] = {};
	f32 mySphereRadius = 0.0f; // 0: not computed
	f32 myExtrusionLength = 0.0f;
	s32 myMemorySize = 0;

private:
	void PrivBuildFast(s32 aPart);
	void PrivBuildFull(s32 aPart);
	void PrivComputeSphere();
	// The normalised light vector towards the light for a part at aPosition
	// (elevation clamp applied), in world orientation.
	void PrivLightVector(const f32 (&aPosition)[3], f32 (&aOut)[3]) const;

	std::vector<TV3D_ShadowStencilPartState> myParts;
};
