// The trees' ground shadows: the 28-byte vertex of a shadow grid (position,
// then u, v, the tree's slot in its batch and the offset weight, 0 at the
// foot growing to 1 at the far end), one tree's grid (TV3D_SpeedTreeObject
// builds it once after loading and owns it) and a batch of up to 64 trees'
// grids of one tree type in static buffers (the type's template owns its
// batches and releases their buffers).
#pragma once

#include "QC_Types.h"

#include <vector>

class QR_IndexBuffer;
class QR_VertexBuffer;

struct TV3D_SpeedTreeGroundShadowVertex
{
	f32 myPosition[3];
	f32 myU;
	f32 myV;
	f32 myTreeIndex;
	f32 myOffsetWeight;
};
static_assert(sizeof(TV3D_SpeedTreeGroundShadowVertex) == 28, "the shadow vertex buffer's stride");

struct TV3D_SpeedTreeGroundShadow
{
	std::vector<TV3D_SpeedTreeGroundShadowVertex> myVertices;
	std::vector<u16> myIndices; // into the tree's own vertices
	s32 myVertexCount = 0;
	s32 myIndexCount = 0;
	f32 myWindOffset[3] = {}; // rewritten by the wind update
	f32 myLength = 0.0f; // N: how far the shadow reaches from the foot
};

struct TV3D_SpeedTreeShadowBatch
{
	enum : s32
	{
		MAX_OBJECTS = 64,
		// The batch's vertices are numbered with 16-bit indices.
		MAX_VERTICES = 65535,
	};
	QR_VertexBuffer* myVertexBuffer = nullptr; // stride 28, static
	QR_VertexBuffer* myColorBuffer = nullptr; // stride 4, dynamic
	QR_IndexBuffer* myIndexBuffer = nullptr; // static
	s32 myVertexCount = 0;
	s32 myIndexCount = 0;
	s32 myObjectCount = 0;
	std::vector<f32> myObjectConstants; // 4 floats per object
	std::vector<s32> myTreeIndices; // in the forest's tree list, slot order
};
