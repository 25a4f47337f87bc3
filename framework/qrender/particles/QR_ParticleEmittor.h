// QR_ParticleEmittor: one placed instance of a particle effect, attached to
// an owner (a model instance and one of its bones) or free. The generic and
// compound emitters (framework/qrender/effects) derive from it; owners
// create them with Create, update them once a frame and delete them. The
// particle batcher (QR_ParticleRender) draws them through FillBuffers and
// Draw. Everything here runs on the render thread, except that an emitter's
// simulation may run as a worker job between frames.
#pragma once

#include "QC_Matrix44.h"
#include "QC_Types.h"

#include <vector>

class QR_MainObject;
class QR_SharedParticleData;
struct QR_ViewItem;

class QR_ParticleEmittor
{
public:
	virtual ~QR_ParticleEmittor() = default;

	// A generic or compound emitter of the definition (which keeps its own
	// reference; the emitter takes another), or null for another kind.
	static QR_ParticleEmittor* Create(QR_SharedParticleData* aData);

	// Takes the definition (a reference), dropping the one before.
	virtual bool SetSharedData(QR_SharedParticleData* aData) = 0;
	// Places the emitter under aParentMatrix (null: its placement is its
	// world matrix) and runs its frame; aVisibleFlag false when the owner is
	// not drawn this frame.
	virtual void Update(const QC_Matrix44* aParentMatrix, bool aVisibleFlag) = 0;
	virtual void Start() = 0;
	virtual void Kill() = 0;
	virtual bool IsActive() const = 0;
	virtual void StopEmitting() = 0;
	// Start for a time within the effect's lifetime (true), else stop emitting.
	virtual bool Trigger(f32 aTime) = 0;
	// The owner and its bone (-1: the owner itself).
	virtual void SetOwner(QR_MainObject* anOwner, s32 /*aBone*/) { myOwner = anOwner; }
	virtual void SpreadDistanceBias() {}
	virtual f32 GetRadius() const = 0;
	virtual s32 GetPostFx() const { return 0; }

	// The shared definition the emitter shows (no reference handed out).
	virtual QR_SharedParticleData* GetSharedData() const = 0;
	// Writes the item's vertices into the locked shared vertex buffer at the
	// running byte count aVertexPosition (of aVertexCapacity bytes) and its
	// indices, when it needs its own, at anIndexPosition; advances both and
	// records in the item where its vertices start (myParticleFirstVertex,
	// a byte offset; -2 when it has nothing to draw) and its start index.
	// False when the buffers are full (nothing written).
	virtual bool FillBuffers(QR_ViewItem& anItem, u8* someVertices, s32& aVertexPosition, s32 aVertexCapacity,
		u16* someIndices, s32& anIndexPosition, s32 anIndexCapacity) = 0;
	// Draws the emitter and the merged emitters with it from the byte
	// offset aFirstVertex of the shared buffer (-1: its vertices are not in
	// the batcher's buffers).
	virtual void Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32 aFirstVertex, s32 aSecondWord) = 0;
	// Advances and prepares the particles for the current view (the shadow
	// pass hands its emitters to it).
	virtual void Simulate() = 0;
	virtual bool UsesNormalMappedShader() const = 0;
	virtual bool UsesSixPointLightShader() const = 0;
	virtual bool UsesClusterLight() const = 0;
	virtual bool IsFogged() const = 0;

	QC_Matrix44 myPlacement; // relative to the owner's bone or the parent
	QC_Matrix44 myWorldMatrix;
	QR_ParticleEmittor* myParent = nullptr; // the compound emitter it belongs to
	QR_MainObject* myOwner = nullptr;
	f32 myAlphaScale = 1.0f;
	f32 myDistanceBias = 0.0f;
	s32 myDrawCount = 1; // draws since the last update
	f32 myPosition[3] = {};
	s32 myNumParticles = 0;
	// The cluster the emitter belongs to (null when none), its index in it
	// and the position of its cluster entry.
	const void* myCluster = nullptr;
	s32 myClusterIndex = 0;
	f32 myClusterPosition[3] = {};
};
