// PL3D_CableContainer: the map's cables (power and telephone lines strung
// between props) and the props' own wires as wires of the verlet integrator
// (TV3D_VerletIntegrator), drawn as thin camera-facing ribbons, one strip
// for each run of points that no broken constraint divides. A cable end
// hangs on a bone of a prop's model, so a cable becomes a wire only once
// every prop it hangs on has its model (UpdateAttachments); until then it is
// pending. The cables' ends are pinned (mass 0); between them the integrator
// lays a point every myResolution units, each of myDefaultMass.
//
// Cable data layout (Ice, the mission's "myCableData"):
//   myMaterials   list   entries naming a texture ("myTexture", or the
//                        entry's own value); none: the two default cable
//                        textures
//   myCables      list   one entry a cable (its name hash is the wire's
//                        user word):
//     myDefaultMass, myStiffness, myResolution, myElasticLimit  decimals (0)
//     myMaterial    number   the material index
//     myPoints      list     points: myPropName (text), myBone (text)
//
// The world makes one in PL3D_World::Init and deletes it with the world;
// client props attach, detach and remove their wires. A snapped wire throws
// sparks while the container has a spark effect (SetSparkEffect, from the
// player side, which reads the death effect: a random death model of it is
// queued as a physics part where the wire broke or lies on the ground).
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "TV3D_VerletRenderer.h"

#include <functional>
#include <vector>

class Ice;
class QR_MainObject;
class QR_SurfaceInstance;
struct PL3D_PhysPartDefinition;
struct QR_VertexShaderEntry;
class TV3D_VerletIntegrator;
class TV3D_VerletWire;
struct TV3D_VerletWireDesc;

class PL3D_CableContainer : public TV3D_VerletRenderer
{
public:
	// The global settings: fade fraction (clamped to [0, 1] on use), view
	// distance, texture repeat along a wire.
	static inline f32 ourFadeFraction = 0.2f;
	static inline f32 ourTextureRepeat = 0.55f;

	PL3D_CableContainer() = default;
	// Releases the materials and deletes the pending definitions.
	~PL3D_CableContainer() override;
	PL3D_CableContainer(const PL3D_CableContainer&) = delete;
	PL3D_CableContainer& operator=(const PL3D_CableContainer&) = delete;

	// Stores the integrator (not owned), reads the cables and makes the
	// materials; true.
	bool Init(TV3D_VerletIntegrator* anIntegrator, const Ice* aCableData);
	// Every cable with points becomes a pending definition; with the
	// command-line option "testcables" the fixed test wires go to the
	// integrator first.
	void ReadCables(const Ice* aCableData);
	// Attaches the pending points that hang on the prop (by name, or by the
	// name's hash when aName is empty) to the model's bones; a cable whose
	// points all hang becomes a wire.
	void UpdateAttachments(u32 aNameHash, const char* aName, QR_MainObject* aModel);
	// The points hung on the model hang free, those of the wires and those of
	// the cables still pending.
	void DetachModel(QR_MainObject* aModel);
	// Clears every wire the renderer draws (the next update deletes them).
	void RemoveOwnerWires(TV3D_VerletRenderer* aRenderer);
	// Makes this the description's renderer and inserts it; the wire's
	// index, or -1 (refused by the integrator).
	s32 InsertWire(TV3D_VerletWireDesc& aDescription);
	// Clears the wires of the prop (its own wires) that it inserted.
	void RemoveWires(const void* anOwnerProp);
	void SetViewDistance(f32 aDistance) { myViewDistance = aDistance; }
	f32 GetViewDistance() const { return myViewDistance; }
	// The graphics options' "myWiresQuality" (0 to 3).
	void SetWiresQuality(u32 aQuality) { myWiresQuality = aQuality; }

	void BeginBatch() override;
	void EndBatch() override;
	// Draws at the level of detail the wire's visibility holds.
	s32 DrawWire(TV3D_VerletWire& aWire) override;
	// A snapping wire throws a spark at the point (its contact energy starts
	// at 1).
	void OnConstraintBroken(TV3D_VerletWire& aWire, s32 aPoint) override;
	// A snapped wire's end on the ground throws sparks at the point, ever
	// fewer (a chance of a tenth of the energy, which then drops by up to
	// 0.1).
	void OnGroundContact(TV3D_VerletWire& aWire, s32 aPoint) override;
	// The spark effect: gives a random death model of it (null: none); it
	// owns what it draws from and goes with the container. Empty: snapped
	// wires throw no sparks.
	void SetSparkEffect(std::function<const PL3D_PhysPartDefinition*()> aRandomModel) { mySparkEffect = std::move(aRandomModel); }
	bool HasSparkEffect() const { return bool(mySparkEffect); }
	// The level of detail from the current view (0 to 3, -1: hidden), also
	// stored in the wire's visibility; sets the wire's alpha.
	s8 GetVisibility(TV3D_VerletWire& aWire) override;
	// The same from a camera position, without the view-volume test.
	s8 GetVisibilityAt(TV3D_VerletWire& aWire, const f32 aCamera[3]) const;

	s32 GetPendingCount() const { return s32(myPending.size()); }
	TV3D_VerletWireDesc& GetPending(s32 anIndex) const { return *myPending[size_t(anIndex)]; }
	s32 GetMaterialCount() const { return s32(myMaterials.size()); }

private:
	void PrivInsertTestWires();
	void PrivMakeMaterial(const char* aTexture);
	void PrivComplete(TV3D_VerletWireDesc& aDescription) const;
	void PrivSpark(const TV3D_VerletWire& aWire, s32 aPoint) const;

	TV3D_VerletIntegrator* myIntegrator = nullptr;
	std::vector<QR_SurfaceInstance*> myMaterials; // owned
	s32 myCurrentMaterial = -1;
	QR_VertexShaderEntry* myShaderEntry = nullptr; // between BeginBatch and EndBatch
	u32 myColor = 0xFFFFFFFFu;
	std::vector<TV3D_VerletWireDesc*> myPending; // owned
	f32 myViewDistance = 350.0f;
	u32 myWiresQuality = 1;
	std::function<const PL3D_PhysPartDefinition*()> mySparkEffect;
};
