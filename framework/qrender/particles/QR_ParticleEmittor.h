// QR_ParticleEmittor: what the particle batcher (QR_ParticleRender) asks of
// an emitter it draws. The emitters of the scene objects derive from it.
// Everything here runs on the render thread, except that an emitter's
// simulation may run as a worker job between frames.
#pragma once

#include "QC_Types.h"

#include <vector>

class QR_SharedParticleData;
struct QR_ViewItem;

class QR_ParticleEmittor
{
public:
	virtual ~QR_ParticleEmittor() = default;

	// The shared definition the emitter shows (no reference handed out).
	virtual QR_SharedParticleData* GetSharedData() const = 0;
	// Writes the item's vertices (the batcher's 32-byte layout) from
	// aVertexPosition and its indices from anIndexPosition into the locked
	// buffers, advances both positions and records in the item its first
	// vertex (myParticleFirstVertex) and its second word. False when the
	// buffers are full (nothing written).
	virtual bool FillBuffers(QR_ViewItem& anItem, u8* someVertices, s32& aVertexPosition, s32 aVertexCapacity,
		u16* someIndices, s32& anIndexPosition, s32 anIndexCapacity) = 0;
	// Draws the emitter and the merged emitters with it (aFirstVertex -1:
	// its vertices are not in the batcher's buffers).
	virtual void Draw(const std::vector<QR_ParticleEmittor*>& someMerged, s32 aFirstVertex, s32 aSecondWord) = 0;
	// Advances and prepares the particles for the current view (the shadow
	// pass hands its emitters to it).
	virtual void Simulate() = 0;
	virtual bool UsesNormalMappedShader() const = 0;
	virtual bool UsesSixPointLightShader() const = 0;
	virtual bool UsesClusterLight() const = 0;
	virtual bool IsFogged() const = 0;

	f32 myPosition[3] = {};
	s32 myNumParticles = 0;
	// The cluster the emitter belongs to (null when none), its index in it
	// and the position of its cluster entry.
	const void* myCluster = nullptr;
	s32 myClusterIndex = 0;
	f32 myClusterPosition[3] = {};
};
