// Mesh reordering of the type-1 renderer (with meshoptimizer): triangles in
// the order that reuses the post-transform vertex cache best, and vertices
// in the order the triangles first use them. The triangle set stays the
// same; a list in which two triangles use the same three vertices (in any
// order) is left as it is.
#pragma once

#include "QC_Types.h"

class QR_D3D9MeshOptimize
{
public:
	// Whether two triangles of the list use the same three vertices (a hash
	// set of the sorted triples).
	static bool HasRepeatedTriangle(const u16* anIndices, s32 anIndexCount);
	// Reorders the triangles for the vertex cache; nothing for a list with a
	// repeated triangle. Always true.
	static bool OptimizeFaces(u16* anIndices, s32 anIndexCount, s32 aVertexCount);
	// OptimizeFaces, then the vertices (aVertexSize bytes each) in first-use
	// order with the indices rewritten to match; vertices no triangle uses go
	// last, in their old order. Always true.
	static bool OptimizeMesh(void* aVertices, s32 aVertexCount, s32 aVertexSize, u16* anIndices, s32 anIndexCount);
};
