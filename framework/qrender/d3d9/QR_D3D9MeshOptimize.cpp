/*
 * Reorders indexed triangle lists in place, triangles first and then vertices, so that the vertex
 * order follows the final triangle order. Both entry points check the index range and look for
 * repeated triangles before they write, and return true even when they leave the data alone.
 */
#include "QR_D3D9MeshOptimize.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

bool QR_D3D9MeshOptimize::HasRepeatedTriangle(const u16* anIndices, s32 anIndexCount)
{
	std::unordered_set<u64> seen;
	seen.reserve(size_t(anIndexCount / 3));
	for (s32 i = 0; i + 2 < anIndexCount; i += 3)
	{
		u16 corners[3] = {anIndices[i], anIndices[i + 1], anIndices[i + 2]};
		std::sort(corners, corners + 3);
		// Sorted corners fill 16 bits each, so triangles 5, 2, 9 and 9, 5, 2 share one key.
		const u64 key = u64(corners[0]) << 32 | u64(corners[1]) << 16 | corners[2];
		if (!seen.insert(key).second)
			return true;
	}
	return false;
}

namespace
{
	// Every index names one of the vertices (the reordering reads and
	// writes by index).
	bool D3D9IndicesInRange(const u16* anIndices, s32 aCount, s32 aVertexCount)
	{
		return std::all_of(anIndices, anIndices + aCount, [&](u16 anIndex) { return anIndex < aVertexCount; });
	}
}

bool QR_D3D9MeshOptimize::OptimizeFaces(u16* anIndices, s32 anIndexCount, s32 aVertexCount)
{
	// Rounds down to whole triangles: 10 indices give 9, and the last one is not touched.
	const s32 count = anIndexCount / 3 * 3;
	if (count <= 3 || !D3D9IndicesInRange(anIndices, count, aVertexCount) || HasRepeatedTriangle(anIndices, count))
		return true;
	std::vector<u16> reordered(static_cast<size_t>(count));
	meshopt_optimizeVertexCache(reordered.data(), anIndices, size_t(count), size_t(aVertexCount));
	std::memcpy(anIndices, reordered.data(), size_t(count) * 2);
	return true;
}

bool QR_D3D9MeshOptimize::OptimizeMesh(void* aVertices, s32 aVertexCount, s32 aVertexSize, u16* anIndices,
	s32 anIndexCount)
{
	const s32 count = anIndexCount / 3 * 3;
	if (count < 3 || aVertexSize <= 0 || !D3D9IndicesInRange(anIndices, count, aVertexCount)
		|| HasRepeatedTriangle(anIndices, count))
		return true;
	OptimizeFaces(anIndices, count, aVertexCount);

	// newPosition[old]: first use by the triangles, then the unused ones.
	std::vector<u32> indices(anIndices, anIndices + count);
	// Unused vertices come back as ~0u and the call returns the number of used ones. With 4
	// vertices and the triangle 3, 1, 0 the table is 2, 1, ~0u, 0 and next is 3, so vertex 2 moves
	// to position 3.
	std::vector<u32> newPosition(static_cast<size_t>(aVertexCount));
	u32 next = u32(meshopt_optimizeVertexFetchRemap(newPosition.data(), indices.data(), size_t(count),
		size_t(aVertexCount)));
	for (u32& position : newPosition)
		if (position == ~0u)
			position = next++;

	const size_t size = size_t(aVertexSize);
	// The move needs a full copy, since writing in place would overwrite vertices not yet read.
	std::vector<u8> old(static_cast<const u8*>(aVertices), static_cast<const u8*>(aVertices) + size * size_t(aVertexCount));
	u8* vertices = static_cast<u8*>(aVertices);
	for (s32 i = 0; i < aVertexCount; ++i)
		std::memcpy(vertices + size * newPosition[size_t(i)], old.data() + size * size_t(i), size);
	for (s32 i = 0; i < count; ++i)
		anIndices[i] = u16(newPosition[anIndices[i]]);
	return true;
}
