// The landscape's GPU buffers in the file modes: the shared level-0 index
// lists and neutral colours, and per patch its vertices (level 0, then the
// reduced vertices of levels 1 and 2), its colours and its coarser levels'
// indices. Made while the map loads; refilled from the CPU patches at the
// next draw after the renderer reports them lost.
//
// Patch vertex layouts (stream 0; stream 1 is the 4-byte colour stream):
//   low-end (40 bytes): position (3 x f32), normal (4 bytes), u, v (2 x f32),
//     three weights (3 x f32: bytes 0, 1 and 2 of layer weights B as
//     byte / 127.5 - 1), layer weights A (4 bytes)
//   high-end (28 bytes): position, normal, u, v, tangent (4 bytes)
#include "MapRenderer.h"

#include "QC_Debug.h"
#include "QR_Render.h"

#include <algorithm>
#include <cstring>

namespace
{
	// The pointer comes back from the renderer as it was registered, so the patch must stay at the
	// same address while its buffers live. Resizing the vector that holds a sub-patch would leave
	// this pointer dangling.
	bool locMarkPatchLost(void* aPatch)
	{
		static_cast<MapPatch*>(aPatch)->myGpuDataLostFlag = true;
		return true;
	}

	bool locMarkSharedLost(void* aLandscape)
	{
		static_cast<MapRenderer*>(aLandscape)->mySharedBuffersNeedRefillFlag = true;
		return true;
	}

	// Level 2 adds nothing, since it draws from the first vertices of level 1's list.
	s32 locBufferVertices(const MapPatch& aPatch)
	{
		return aPatch.myLevels[0].myVertexCount + aPatch.myLevels[1].myVertexCount;
	}
}

void MapRenderer::WritePatchVertex(const MapVertex& aVertex, bool aHighEndFlag, u8* anOut)
{
	std::memcpy(anOut, aVertex.myPosition, 12);
	std::memcpy(anOut + 12, &aVertex.myNormal, 4);
	std::memcpy(anOut + 16, aVertex.myUV, 8);
	if (aHighEndFlag)
	{
		std::memcpy(anOut + 24, &aVertex.myTangent, 4);
		return;
	}
	for (s32 k = 0; k < 3; ++k)
	{
		// Maps a byte from 0..255 to -1..1: 0 gives -1, 255 gives 1, and 159 gives about 0.247.
		// The builder stores these weights in the upper half of the range, so they come out close
		// to 0..1.
		const f32 weight = f32((aVertex.myWeightsB >> (8 * k)) & 0xFFu) / 127.5f - 1.0f;
		std::memcpy(anOut + 24 + 4 * k, &weight, 4);
	}
	std::memcpy(anOut + 36, &aVertex.myWeightsA, 4);
}

bool MapRenderer::CreateSharedBuffers()
{
	QR_Render* render = QR_Render::ourRenderer;
	// Running without a renderer counts as success here and in the other create methods, so a map
	// can load with its CPU patches alone.
	if (!render)
		return true;
	myGridIndexBuffer = render->CreateIndexBuffer(s32(myGridIndices.size()), true, &locMarkSharedLost, this);
	mySubGridIndexBuffer = render->CreateIndexBuffer(s32(mySubGridIndices.size()), true, &locMarkSharedLost, this);
	if (!myGridIndexBuffer || !mySubGridIndexBuffer || !CreateNeutralColorBuffer())
	{
		QC_ERROR("TECHTEAM: Failed to create the landscape's shared buffers.");
		return false;
	}
	// The buffers are still empty at this point; the flag makes the next Render that draws patches
	// fill them.
	mySharedBuffersNeedRefillFlag = true;
	return true;
}

bool MapRenderer::CreateNeutralColorBuffer()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return true;
	// One buffer serves patches of different sizes, so it is sized for the largest. The level-1
	// counts must be known by then, which is why UpdateHeightmap loads the levels of detail first.
	s32 largest = 0;
	for (const MapPatch& patch : myPatches)
	{
		largest = std::max(largest, locBufferVertices(patch));
		for (const MapPatch& sub : patch.mySubPatches)
			largest = std::max(largest, locBufferVertices(sub));
	}
	myNeutralColorBuffer = render->CreateVertexBuffer(4, largest, true, &locMarkSharedLost, this);
	return myNeutralColorBuffer != nullptr;
}

bool MapRenderer::CreatePatchBuffers(MapPatch& aPatch)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || aPatch.myIndexBuffer)
		return true;
	// A split tile has no buffers of its own: its four sub-patches get theirs through this same
	// method.
	if (aPatch.myHasSubTilesFlag && !aPatch.mySubPatches.empty())
	{
		for (MapPatch& sub : aPatch.mySubPatches)
		{
			if (!CreatePatchBuffers(sub))
				return false;
		}
		return true;
	}
	const s32 vertices = locBufferVertices(aPatch);
	const s32 indices = aPatch.myLevels[1].myIndexCount + aPatch.myLevels[2].myIndexCount;
	const s32 stride = GetPatchVertexStride();
	aPatch.myIndexBuffer = render->CreateIndexBuffer(indices, true, &locMarkPatchLost, &aPatch);
	aPatch.myVertexBuffer = render->CreateVertexBuffer(stride, vertices, true, &locMarkPatchLost, &aPatch);
	aPatch.myColorBuffer = render->CreateVertexBuffer(4, vertices, false, &locMarkPatchLost, &aPatch);
	aPatch.myGpuDataLostFlag = true;
	if (!aPatch.myIndexBuffer || !aPatch.myVertexBuffer || !aPatch.myColorBuffer)
	{
		QC_ERROR("TECHTEAM: Failed to create the buffers of a landscape patch.");
		return false;
	}
	// Four bytes per vertex are added for the colour stream and two per index. A stride of 40 with
	// 5225 vertices and 6000 indices adds 229900 + 12000 = 241900 bytes.
	myGpuMeshBytes += u64(stride + 4) * u64(vertices) + 2 * u64(indices);
	return true;
}

// The flag is cleared only once the three buffers are filled. A lock that fails part of the way
// leaves it set, and a later Render starts again from the first buffer.
bool MapRenderer::FillSharedBuffers()
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !myGridIndexBuffer || !mySubGridIndexBuffer || !myNeutralColorBuffer)
		return false;
	u16* indices = nullptr;
	if (!render->LockIndexBuffer(myGridIndexBuffer, &indices, 0, -1))
		return false;
	std::copy(myGridIndices.begin(), myGridIndices.end(), indices);
	render->UnlockIndexBuffer(myGridIndexBuffer);
	if (!render->LockIndexBuffer(mySubGridIndexBuffer, &indices, 0, -1))
		return false;
	std::copy(mySubGridIndices.begin(), mySubGridIndices.end(), indices);
	render->UnlockIndexBuffer(mySubGridIndexBuffer);
	void* colors = nullptr;
	const s32 count = myNeutralColorBuffer->mySize / 4;
	if (!render->LockVertexBuffer(myNeutralColorBuffer, &colors, 0, count, false))
		return false;
	std::memset(colors, 0x7f, size_t(count) * 4);
	render->UnlockVertexBuffer(myNeutralColorBuffer);
	mySharedBuffersNeedRefillFlag = false;
	return true;
}

// Writes level 0's vertices and then the reduced ones, followed by the indices of level 1 and
// level 2 in one list. If the index lock fails after the vertices were written, the patch still
// counts as lost, and both are written again on the next attempt.
bool MapRenderer::UploadPatchVertices(MapPatch& aPatch)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (!render || !aPatch.myVertexBuffer || !aPatch.myIndexBuffer)
		return false;
	const std::vector<MapVertex>& level0 = aPatch.myLevels[0].myVertices;
	const std::vector<MapVertex>& level1 = aPatch.myLevels[1].myVertices;
	const s32 vertices = s32(level0.size() + level1.size());
	const s32 stride = GetPatchVertexStride();
	void* memory = nullptr;
	if (!render->LockVertexBuffer(aPatch.myVertexBuffer, &memory, 0, vertices, false))
		return false;
	u8* out = static_cast<u8*>(memory);
	for (const std::vector<MapVertex>* source : {&level0, &level1})
	{
		for (const MapVertex& v : *source)
		{
			WritePatchVertex(v, myLandscapeMode == 2, out);
			out += stride;
		}
	}
	render->UnlockVertexBuffer(aPatch.myVertexBuffer);
	u16* indices = nullptr;
	if (!render->LockIndexBuffer(aPatch.myIndexBuffer, &indices, 0, -1))
		return false;
	// The coarser levels' indices point past level 0's vertices.
	const u16 offset = u16(level0.size());
	for (s32 l = 1; l <= 2; ++l)
	{
		for (u16 index : aPatch.myLevels[l].myIndices)
			*indices++ = u16(index + offset);
	}
	render->UnlockIndexBuffer(aPatch.myIndexBuffer);
	// Level 2's indices begin right after level 1's, so level 1's index count is where a level-2
	// draw starts.
	aPatch.myLevel2StartIndex = aPatch.myLevels[1].myIndexCount;
	aPatch.myReducedVertexOffset = s32(level0.size());
	aPatch.myGpuDataLostFlag = false;
	return true;
}

void MapRenderer::PrivReleasePatchBuffers(MapPatch& aPatch)
{
	QR_Render* render = QR_Render::ourRenderer;
	if (render)
	{
		if (aPatch.myIndexBuffer)
			render->ReleaseIndexBuffer(aPatch.myIndexBuffer);
		if (aPatch.myVertexBuffer)
			render->ReleaseVertexBuffer(aPatch.myVertexBuffer);
		if (aPatch.myColorBuffer)
			render->ReleaseVertexBuffer(aPatch.myColorBuffer);
	}
	// Cleared even without a renderer. A second release then finds nothing to give back, and
	// CreatePatchBuffers, which skips a patch with an index buffer, can build the patch anew.
	aPatch.myIndexBuffer = nullptr;
	aPatch.myVertexBuffer = nullptr;
	aPatch.myColorBuffer = nullptr;
	for (MapPatch& sub : aPatch.mySubPatches)
		PrivReleasePatchBuffers(sub);
}

void MapRenderer::PrivReleaseBuffers()
{
	for (MapPatch& patch : myPatches)
		PrivReleasePatchBuffers(patch);
	QR_Render* render = QR_Render::ourRenderer;
	if (render)
	{
		if (myGridIndexBuffer)
			render->ReleaseIndexBuffer(myGridIndexBuffer);
		if (mySubGridIndexBuffer)
			render->ReleaseIndexBuffer(mySubGridIndexBuffer);
		if (myNeutralColorBuffer)
			render->ReleaseVertexBuffer(myNeutralColorBuffer);
	}
	myGridIndexBuffer = nullptr;
	mySubGridIndexBuffer = nullptr;
	myNeutralColorBuffer = nullptr;
}
