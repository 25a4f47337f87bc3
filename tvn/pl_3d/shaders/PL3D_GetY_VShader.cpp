/*
 * Rewrites mesh vertices on the processor so that they follow the map's ground, then draws them
 * from the renderer's dynamic buffers. SetConstants recovers the object's world transform and
 * stores it, and DrawMesh places a copy of the range's vertices with it, so the transform has to
 * be set before the draw. Heights of larger ranges come from a cache that DrawMesh fills and
 * PurgeCache thins by frame number. Shader entries, activation and constants are passed on to the
 * normal-mesh shader, which this object holds for its whole life.
 */
#include "PL3D_GetY_VShader.h"
#include "PL3D_WorldSpaceVertices.h"

#include "PLCO_Map.h"
#include "QI_Time.h"
#include "QR_D3DVS_NormalMesh.h"
#include "QR_Mesh.h"
#include "QR_VertexShaderKey.h"

#include <cstring>

namespace
{
	// Scratch arrays of every draw; they only grow.
	std::vector<u8>& locVertexScratch()
	{
		// Bytes past the current draw's vertices are leftovers of earlier draws, so the copies in
		// DrawMesh take their sizes from the counts and not from size().
		static std::vector<u8> scratch(1024);
		return scratch;
	}
	std::vector<u16>& locIndexScratch()
	{
		static std::vector<u16> scratch(1024);
		return scratch;
	}

	// Row vector times matrix, with the translation in elements 12 to 14: (2, 0.5, 1) under a pure
	// translation of (860, 0, 590) becomes (862, 0.5, 591).
	void locTransform(const f32 aMatrix[16], const f32 aPoint[3], f32 anOut[3])
	{
		for (s32 k = 0; k < 3; ++k)
			anOut[k] = aPoint[0] * aMatrix[k] + aPoint[1] * aMatrix[4 + k] + aPoint[2] * aMatrix[8 + k] + aMatrix[12 + k];
	}

	// The range a key selects: the last from its key on, else the first whose
	// key is not below it, else the first.
	const QR_MeshLod* locChooseRange(const QR_Mesh* aMesh, f32 aKey)
	{
		// Needs at least one range, which DrawMesh checks first. With ranges keyed 10 and 50, key
		// 1 gives the first, 20 the second (50 is the first key not below it) and 60 the last.
		const QR_MeshLod* last = &aMesh->myLods[aMesh->myLodCount - 1];
		if (aKey >= last->myDistance)
			return last;
		if (aKey > aMesh->myLods[0].myDistance)
		{
			for (u32 i = 0; i < aMesh->myLodCount; ++i)
			{
				if (aMesh->myLods[i].myDistance >= aKey)
					return &aMesh->myLods[i];
			}
		}
		return &aMesh->myLods[0];
	}
}

bool PL3D_GetY_VShader::CreateInstance()
{
	if (!ourInstance)
		ourInstance = new PL3D_GetY_VShader();
	return true;
}

void PL3D_GetY_VShader::DestroyInstance()
{
	// The static pointer is cleared before the release, so code that runs during it no longer
	// finds the instance.
	PL3D_GetY_VShader* instance = ourInstance;
	ourInstance = nullptr;
	if (instance)
		instance->Release();
}

PL3D_GetY_VShader::PL3D_GetY_VShader() : QR_VertexShader("GETY", 4)
{
	SetDefineString("PELRANE_GETY");
	// May be null; the forwarding methods below test the pointer before they call through it.
	myNormalMeshShader = QR_VertexShader::GetVertexShader("NORMAL_MESH");
	myCache.reserve(16);
}

PL3D_GetY_VShader::~PL3D_GetY_VShader()
{
	PrivClearCache();
	// Covers a release that did not come through DestroyInstance, which has already cleared the
	// pointer.
	if (ourInstance == this)
		ourInstance = nullptr;
	if (myNormalMeshShader)
		myNormalMeshShader->Release();
}

void PL3D_GetY_VShader::PrivClearCache()
{
	for (PL3D_GetYCacheEntry* entry : myCache)
		delete entry;
	myCache.clear();
}

// The entries belong to the normal-mesh shader, which is why ReleaseCompiledShader gives them back
// to that shader and not to this one.
QR_VertexShaderEntry* PL3D_GetY_VShader::GetCompiledShader(const QR_VertexShaderKey& aKey)
{
	return myNormalMeshShader ? myNormalMeshShader->GetCompiledShader(aKey) : nullptr;
}

void PL3D_GetY_VShader::ReleaseCompiledShader(QR_VertexShaderEntry* anEntry)
{
	if (myNormalMeshShader)
		myNormalMeshShader->ReleaseCompiledShader(anEntry);
}

bool PL3D_GetY_VShader::Activate(QR_VertexShaderEntry* anEntry)
{
	const bool resultFlag = myNormalMeshShader && myNormalMeshShader->Activate(anEntry);
	// Done even when the activation failed; the result reports the activation alone.
	QR_VertexShader::SetCurrentShader(this);
	return resultFlag;
}

bool PL3D_GetY_VShader::SetConstants(const QR_DrawObjectRecord* anObject)
{
	// The object's world transform.
	f32 transform[16];
	// Without a current view or world-view matrix the local array stays unfilled, so the transform
	// set earlier by SetObjectTransform remains in force.
	if (PL3D_GetCurrentObjectWorldMatrix(transform))
		SetObjectTransform(transform);
	// The vertices arrive in world space: the normal-mesh shader takes the
	// view's own matrices.
	QR_D3DVS_NormalMesh::UseWorldSpaceInputs(myNormalMeshShader);
	return myNormalMeshShader && myNormalMeshShader->SetConstants(anObject);
}

void PL3D_GetY_VShader::PrepareKey(const u8* /*anOutputCodes*/, QR_VertexShaderKey& aKey)
{
	// DrawMesh hands the normal-mesh shader the mesh's own vertices, already
	// placed in the world: 32-bit positions in the mesh's format, which the
	// shader must neither unpack (a compressed key reads 16-bit positions
	// from a packed layout) nor skin (a compressed key transforms by the bone
	// palette, and world-space drawing has none).
	aKey.myCompressionMode = 0;
}

bool PL3D_GetY_VShader::AddMesh(QR_Mesh* aMesh)
{
	return QR_Mesh::ReserveDynamicBuffers(aMesh);
}

// No ground height is added here: the caller gets the position as the normal-mesh shader reports
// it, or the origin without that shader.
void PL3D_GetY_VShader::GetVertexPosition(const QR_Mesh* aMesh, s32 anIndex, f32 aPositionOut[3])
{
	if (myNormalMeshShader)
		myNormalMeshShader->GetVertexPosition(aMesh, anIndex, aPositionOut);
	else
		aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
}

void PL3D_GetY_VShader::SetObjectTransform(const f32 aTransform[16])
{
	std::memcpy(myTransform, aTransform, sizeof(myTransform));
}

void PL3D_GetY_VShader::PurgeCache()
{
	const u32 frame = QI_Time::ourFrameCounter.load(std::memory_order_relaxed);
	for (size_t i = 0; i < myCache.size(); ++i)
	{
		// Signed: the first frames do not free entries made in them.
		if (s64(myCache[i]->myLastUsedFrame) < s64(frame) - 2)
		{
			delete myCache[i];
			myCache[i] = myCache.back();
			myCache.pop_back();
		}
	}
}

f32 PL3D_GetY_VShader::PrivGroundHeight(const PLCO_Map* aMap, f32 anX, f32 aZ, bool aWaterFlag) const
{
	if (!aMap)
		return 0.0f;
	f32 objectY = 0.0f;
	if (!aMap->GetObjectY(anX, aZ, objectY))
		objectY = 0.0f;
	// The deformed height map, where the map has one, takes precedence over the original.
	const u16* grid = aMap->GetDeformedHeightMap() ? aMap->GetDeformedHeightMap() : aMap->GetHeightMap();
	f32 y = PLCO_Map::SampleHeightField(grid, aMap->GetWidth(), aMap->GetHeight(), anX, aZ);
	if (objectY > y)
		y = objectY;
	// Applied last, as a lower limit on the higher of object and height field: object 3, field 2
	// and water level 4 give 4.
	if (aWaterFlag && y < aMap->GetWaterLevel())
		y = aMap->GetWaterLevel();
	return y;
}

bool PL3D_GetY_VShader::DrawMesh(QR_Mesh* aMesh, f32 aKey, u32 aTime)
{
	// 1.
	if (ourSuppressFlag || !aMesh || aMesh->myLodCount == 0 || !aMesh->myLods)
		return true;
	// 2.
	const QR_MeshLod* range = locChooseRange(aMesh, aKey);
	// 3. Counts come from model data: an empty variant list draws nothing.
	u32 firstVertex = range->myFirstVertex, vertexCount = range->myVertexCount;
	u32 firstIndex = range->myFirstIndex, indexCount = range->myIndexCount;
	const bool variantFlag = range->myKind == QR_MESHLOD_SUBRANGES;
	if (variantFlag)
	{
		if (range->mySubRangeCount == 0 || !range->mySubRanges)
			return true;
		// Time picks the variant: 0.25 times time 30 is 7.5, cut to 7, and 7 modulo 3 variants is
		// variant 1. The empty list has to be turned away above, or this would divide by zero.
		const u32 variant = u32(s64(range->myInverseSubRangeDistance * f32(aTime))) % range->mySubRangeCount;
		const QR_MeshSubRange& sub = range->mySubRanges[variant];
		// A variant's first index counts from the range's own first index. The vertices stay those
		// of the whole range, since a variant narrows the indices alone.
		firstIndex = range->myFirstIndex + sub.myFirstIndex;
		indexCount = sub.myIndexCount;
	}
	// 4. An unsigned "index count - 2" of a short strip would wrap.
	s32 primitives = 0;
	// Ten indices make 3 triangles as a list and 8 as a strip. Other primitive types leave the
	// count at 0 and draw nothing.
	if (aMesh->myPrimitiveType == QR_PRIM_TRIANGLE_LIST)
		primitives = s32(indexCount / 3);
	else if (aMesh->myPrimitiveType == QR_PRIM_TRIANGLE_STRIP)
		primitives = indexCount >= 3 ? s32(indexCount - 2) : 0;
	const u8* source = QR_Mesh::GetVertexData(aMesh);
	if (primitives <= 0 || !source || !aMesh->myIndexData || vertexCount == 0)
		return true;
	const u32 stride = aMesh->myVertexSize;
	// The position is read from a vertex's first 12 bytes, so a smaller stride cannot be placed.
	// The sums are 64-bit because a 32-bit first plus count could wrap and pass the test.
	if (stride < 12 || u64(firstVertex) + vertexCount > aMesh->myVertexCount
		|| u64(firstIndex) + indexCount > aMesh->myIndexCount)
		return true;
	// 5.
	std::vector<u8>& vertices = locVertexScratch();
	if (vertices.size() < size_t(stride) * vertexCount)
		vertices.resize(size_t(stride) * vertexCount);
	// The mesh's own data stays in local space, so the same mesh can be placed again elsewhere.
	std::memcpy(vertices.data(), source + size_t(firstVertex) * stride, size_t(stride) * vertexCount);
	const bool waterFlag = (aMesh->myVertexFormat & 0x800u) == 0;
	const PLCO_Map* map = myMap ? myMap : PLCO_Map::GetInstance();
	// 7. and 8.
	PL3D_GetYCacheEntry* entry = nullptr;
	if (vertexCount > 4 && !variantFlag)
	{
		// Must come before the lookup, because clearing deletes the entries that the lookup may
		// return. With the last emptying at 0, a change at 1.5 keeps the cache and one at 2.5
		// empties it; the next has to be later than 4.5.
		if (myHeightChangeTime > myLastHeightChangeTime + 2.0f)
		{
			myLastHeightChangeTime = myHeightChangeTime;
			PrivClearCache();
		}
		const u32 frame = QI_Time::ourFrameCounter.load(std::memory_order_relaxed);
		for (PL3D_GetYCacheEntry* candidate : myCache)
		{
			if (candidate->myMesh == aMesh && candidate->myRange == range
				&& std::memcmp(candidate->myTransform, myTransform, sizeof(myTransform)) == 0)
			{
				entry = candidate;
				entry->myLastUsedFrame = frame;
				break;
			}
		}
		if (!entry)
		{
			entry = new PL3D_GetYCacheEntry();
			entry->myMesh = aMesh;
			entry->myRange = range;
			std::memcpy(entry->myTransform, myTransform, sizeof(myTransform));
			entry->myLastUsedFrame = frame;
			entry->myHeights.resize(vertexCount);
			for (u32 v = 0; v < vertexCount; ++v)
			{
				f32 local[3], placed[3];
				std::memcpy(local, vertices.data() + size_t(v) * stride, sizeof(local));
				locTransform(myTransform, local, placed);
				// The stored value is the final height, own y included. It uses the untransformed
				// y, so the transform's vertical part has no effect on the result.
				entry->myHeights[v] = local[1] + PrivGroundHeight(map, placed[0], placed[2], waterFlag);
			}
			myCache.push_back(entry);
		}
	}
	for (u32 v = 0; v < vertexCount; ++v)
	{
		u8* vertex = vertices.data() + size_t(v) * stride;
		f32 local[3], placed[3];
		std::memcpy(local, vertex, sizeof(local));
		locTransform(myTransform, local, placed);
		// x and z are worked out anew at every draw; the cache saves the ground lookups.
		placed[1] = entry ? entry->myHeights[v] : local[1] + PrivGroundHeight(map, placed[0], placed[2], waterFlag);
		std::memcpy(vertex, placed, sizeof(placed));
	}
	// 9.
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer)
		return true;
	std::vector<u16>& indices = locIndexScratch();
	if (indices.size() < indexCount)
		indices.resize(indexCount);
	void* vertexRoom = nullptr;
	u16* indexRoom = nullptr;
	s32 baseVertex = 0;
	// Hands out room for the vertices and indices and the place of the first vertex in the shared
	// buffer; the draw itself follows below, once both are filled.
	if (!renderer->DrawWithBaseIndex(s32(stride), &vertexRoom, s32(vertexCount), &indexRoom, s32(indexCount), &baseVertex))
		return true;
	for (u32 i = 0; i < indexCount; ++i)
		indices[i] = u16(aMesh->myIndexData[firstIndex + i] + u16(baseVertex) - u16(firstVertex));
	std::memcpy(vertexRoom, vertices.data(), size_t(stride) * vertexCount);
	std::memcpy(indexRoom, indices.data(), sizeof(u16) * indexCount);
	renderer->DrawIndexedBuffers(s32(aMesh->myPrimitiveType), s32(vertexCount), primitives);
	return true;
}
