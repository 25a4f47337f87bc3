// QR_ViewItem: one thing a model, a particle system or a light flare queues
// into a render view for this frame. A typed record: the opaque queue and the
// distance-sorted queue use different fields (below); the unused ones keep
// their defaults. Items are copied into the view's queues; the objects they
// point at must outlive the frame.
#pragma once

#include "QC_Types.h"

class QR_Light;
class QR_MeshInstance;
class QR_ParticleEmittor;
struct QR_LightSet;

// myFlags bits.
enum QR_ViewItemFlag : u16
{
	QR_VIEWITEM_LIT_PER_LIGHT = 1,  // drawn once more per light of its light set
	QR_VIEWITEM_SHADER_SWITCH_1 = 2, // handed to the shaders as a global switch
	QR_VIEWITEM_SHADER_SWITCH_2 = 4, // the second switch
	QR_VIEWITEM_AMBIENT = 8,         // adds the ambient term (and keeps the fog)
};

struct QR_ViewItem
{
	// Opaque queue: material and light-set order, drawn smallest first.
	s32 myOrderKey = 0;
	// Distance-sorted queue: squared distance x squared LOD scale, drawn
	// largest first.
	float myDistanceKey = 0.0f;
	// Null for particles and flares.
	QR_MeshInstance* myMesh = nullptr;
	// Per-bone matrix records of a skinned mesh, or null.
	const void* mySkinning = nullptr;
	s32 myBoneCount = 0;
	// A particle item's emitter (distance-sorted queue only).
	QR_ParticleEmittor* myEmitter = nullptr;
	// Where the emitter wrote the item's vertices into the particle batcher's
	// buffers (-1 while unwritten), and a second word of the emitter's own.
	s32 myParticleFirstVertex = -1;
	s32 myParticleSecondWord = 0;
	// A flare item's light (distance-sorted queue only).
	const QR_Light* myFlareLight = nullptr;
	// 0 = none; moves both planes by near x bias while the item draws.
	float myDepthBias = 0.0f;
	// ARGB, alpha in the top byte.
	u32 myColor = 0xffffffffu;
	float myOpacity = 1.0f;
	// Owned by the view that made it; valid until its next BeginFrame.
	const QR_LightSet* myLightSet = nullptr;
	u16 myFlags = 0;
	u8 myLod = 0;
};
