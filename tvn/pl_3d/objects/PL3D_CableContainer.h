// PL3D_CableContainer: the map's cables (power and telephone lines strung
// between props) as wires of the verlet wire system, drawn as thin
// camera-facing ribbons. A cable end hangs on a bone of a prop's model, so
// a cable becomes a wire only once every prop it hangs on has its model
// (UpdateAttachments); until then it is pending.
//
// Cable data layout (Ice, the mission's "myCableData"):
//   myMaterials   list   entries naming a texture ("myTexture", or the
//                        entry's own value); none: the two default cable
//                        textures
//   myCables      list   one entry a cable (its name hash is the wire id):
//     myDefaultMass, myStiffness, myResolution, myElasticLimit  decimals (0)
//     myMaterial    number   the material index
//     myPoints      list     points: myPropName (text), myBone (text)
//
// The world makes one in PL3D_World::Init and deletes it with the world;
// client props attach, detach and remove their wires. Main thread only.
#pragma once

#include "QC_Types.h"
#include "TV3D_Verlet.h"

#include <vector>

class Ice;
class QR_MainObject;
class QR_SurfaceInstance;
struct QR_VertexShaderEntry;
class TV3D_VerletIntegrator_StandIn;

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
	bool Init(TV3D_VerletIntegrator_StandIn* anIntegrator, const Ice* aCableData);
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
	// Removes every wire of the owner.
	void RemoveOwnerWires(TV3D_VerletRenderer* anOwner);
	// Makes this the definition's owner and inserts it.
	void InsertWire(TV3D_VerletWireDef& aDefinition);
	// Removes the wires of the id that it inserted (a prop's own wires).
	void RemoveWires(u32 anId);
	void SetViewDistance(f32 aDistance) { myViewDistance = aDistance; }
	f32 GetViewDistance() const { return myViewDistance; }
	// The graphics options' "myWiresQuality" (0 to 3).
	void SetWiresQuality(u32 aQuality) { myWiresQuality = aQuality; }

	void BeginRender() override;
	void EndRender() override;
	void RenderWire(TV3D_VerletWire& aWire) override;
	void OnWireSnapped(TV3D_VerletWire& aWire, s32 aPoint) override;
	void UpdateSnappedWire(TV3D_VerletWire& aWire, s32 aPoint) override;
	// The level of detail from the current view (255: invisible); sets the
	// wire's alpha.
	u8 GetWireLod(TV3D_VerletWire& aWire) override;
	// The same from a camera position, without the view-volume test.
	u8 GetWireLodAt(TV3D_VerletWire& aWire, const f32 aCamera[3]) const;

	s32 GetPendingCount() const { return s32(myPending.size()); }
	const TV3D_VerletWireDef& GetPending(s32 anIndex) const { return *myPending[size_t(anIndex)]; }
	s32 GetMaterialCount() const { return s32(myMaterials.size()); }

private:
	void PrivInsertTestWires();
	void PrivMakeMaterial(const char* aTexture);
	void PrivComplete(TV3D_VerletWireDef& aDefinition) const;

	TV3D_VerletIntegrator_StandIn* myIntegrator = nullptr;
	std::vector<QR_SurfaceInstance*> myMaterials; // owned
	s32 myCurrentMaterial = -1;
	QR_VertexShaderEntry* myShaderEntry = nullptr; // between BeginRender and EndRender
	u32 myColor = 0xFFFFFFFFu;
	std::vector<TV3D_VerletWireDef*> myPending; // owned
	f32 myViewDistance = 350.0f;
	u32 myWiresQuality = 1;
};
