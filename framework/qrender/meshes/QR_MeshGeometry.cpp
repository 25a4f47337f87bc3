// QR_Mesh geometry helpers: radius, vertex colour insertion, triangle
// sorting and dynamic buffer reservation; QR_MeshBufferGroup layout.
#include "QR_Mesh.h"

#include "QC_Debug.h"
#include "QR_Render.h"
#include "QR_VertexFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	// This array is recognised by its address, never by its values: SortTriangles compares the
	// mode pointer with it before anything reads a direction. A caller's own array of three zeros
	// is therefore still a direction.
	const f32 ourTranslucentMode[3] = {0.0f, 0.0f, 0.0f};

	// The position of a vertex: from the vertex data, else through the vertex
	// shader from its device-format copy.
	void PrivGetPosition(const QR_Mesh* aMesh, u32 aVertex, f32 aPositionOut[3])
	{
		// The position is read from the first 12 bytes of each vertex, so a vertex format used
		// here must begin with it. With neither vertex data nor a usable device copy the result is
		// the origin, not a failure.
		if (aMesh->myVertexData)
			std::memcpy(aPositionOut, aMesh->myVertexData + size_t(aVertex) * aMesh->myVertexSize, 3 * sizeof(f32));
		else if (aMesh->myDeviceVertexData && aMesh->myVertexShader)
			aMesh->myVertexShader->GetVertexPosition(aMesh, s32(aVertex), aPositionOut);
		else
			aPositionOut[0] = aPositionOut[1] = aPositionOut[2] = 0.0f;
	}

	// One triangle of the range being sorted.
	struct QR_SortTriangle
	{
		u16 myIndices[3];
		// Projection for SortAlong, squared distance from the centre for SortAroundCentre.
		f32 myKey;
		bool myFacingFlag;
	};

	// The working state of one sort; each call has its own, so loading
	// threads may sort at once.
	struct QR_TriangleSorter
	{
		const QR_Mesh* myMesh;
		std::vector<QR_SortTriangle> myTriangles;

		// Indices are not checked here; SortTriangles has compared them with the vertex count
		// beforehand.
		void Centroid(const QR_SortTriangle& aTriangle, f32 aCentroidOut[3]) const
		{
			aCentroidOut[0] = aCentroidOut[1] = aCentroidOut[2] = 0.0f;
			for (u16 index : aTriangle.myIndices)
			{
				f32 position[3];
				PrivGetPosition(myMesh, index, position);
				for (s32 a = 0; a < 3; ++a)
					aCentroidOut[a] += position[a] / 3.0f;
			}
		}

		// By decreasing projection of the centroid onto aDirection.
		void SortAlong(const f32 aDirection[3])
		{
			f32 direction[3] = {aDirection[0], aDirection[1], aDirection[2]};
			const f32 length =
				std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
			// A zero direction stays zero instead of being divided by zero. All keys are then 0
			// and the stable sort keeps the existing order.
			if (length != 0.0f)
				for (f32& value : direction)
					value /= length;
			for (QR_SortTriangle& triangle : myTriangles)
			{
				f32 centroid[3];
				Centroid(triangle, centroid);
				triangle.myKey = centroid[0] * direction[0] + centroid[1] * direction[1] + centroid[2] * direction[2];
			}
			// With direction (0, 0, 2), normalised to (0, 0, 1), centroids at z = 1, 5, 3 end up
			// in the order 5, 3, 1. Equal keys keep their order.
			std::stable_sort(myTriangles.begin(), myTriangles.end(),
				[](const QR_SortTriangle& a, const QR_SortTriangle& b) { return a.myKey > b.myKey; });
		}

		// Triangles facing away from the range's centre first, the farthest
		// first; then the others, the nearest first.
		void SortAroundCentre()
		{
			if (myTriangles.empty())
				return;
			// The centre is the mean over triangle corners, so a vertex shared by four triangles
			// weighs four times. It is not the middle of the bounding box.
			f32 centre[3] = {0.0f, 0.0f, 0.0f};
			for (const QR_SortTriangle& triangle : myTriangles)
				for (u16 index : triangle.myIndices)
				{
					f32 position[3];
					PrivGetPosition(myMesh, index, position);
					for (s32 a = 0; a < 3; ++a)
						centre[a] += position[a];
				}
			const f32 count = f32(myTriangles.size() * 3);
			for (f32& value : centre)
				value /= count;
			for (QR_SortTriangle& triangle : myTriangles)
			{
				f32 p[3], q[3], r[3], centroid[3];
				PrivGetPosition(myMesh, triangle.myIndices[0], p);
				PrivGetPosition(myMesh, triangle.myIndices[1], q);
				PrivGetPosition(myMesh, triangle.myIndices[2], r);
				Centroid(triangle, centroid);
				// The normal is (r - q) x (q - p), which points opposite to the counter-clockwise
				// normal. For p = (0,0,0), q = (1,0,0), r = (0,1,0) it is (0,0,-1). Swapping the
				// operands would exchange the two facing groups.
				const f32 rq[3] = {r[0] - q[0], r[1] - q[1], r[2] - q[2]};
				const f32 qp[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
				const f32 normal[3] = {rq[1] * qp[2] - rq[2] * qp[1], rq[2] * qp[0] - rq[0] * qp[2],
					rq[0] * qp[1] - rq[1] * qp[0]};
				const f32 out[3] = {centroid[0] - centre[0], centroid[1] - centre[1], centroid[2] - centre[2]};
				// The squared distance orders like the distance itself, so no root is taken.
				triangle.myKey = out[0] * out[0] + out[1] * out[1] + out[2] * out[2];
				// Zero counts as outward, so edge-on and degenerate triangles join the first
				// group.
				triangle.myFacingFlag = normal[0] * out[0] + normal[1] * out[1] + normal[2] * out[2] >= 0.0f;
			}
			// Outward triangles with keys 4 and 9 and others with keys 16 and 1 come out as 9, 4,
			// 1, 16.
			std::stable_sort(myTriangles.begin(), myTriangles.end(),
				[](const QR_SortTriangle& a, const QR_SortTriangle& b) {
					if (a.myFacingFlag != b.myFacingFlag)
						return a.myFacingFlag;
					return a.myFacingFlag ? a.myKey > b.myKey : a.myKey < b.myKey;
				});
		}
	};

	// The vertex's colour alpha is below 255.
	bool PrivIsTranslucent(const QR_Mesh* aMesh, s32 aColourOffset, u16 aVertex)
	{
		// The caller must have vertex data and a colour offset that is not negative. Alpha is the
		// top byte of the ARGB word: 0x80FFFFFF gives 128 and is translucent, 0xFFFFFFFF gives 255
		// and is not.
		u32 colour;
		std::memcpy(&colour, aMesh->myVertexData + size_t(aVertex) * aMesh->myVertexSize + size_t(aColourOffset),
			sizeof(colour));
		return (colour >> 24) < 255;
	}
}

const f32* const QR_Mesh::SORT_TRANSLUCENT = ourTranslucentMode;

f32 QR_Mesh::GetRadius(QR_Mesh* aMesh)
{
	if (aMesh->myReplacedFlag)
		return 0.1f;
	if (aMesh->myVertexCount == 0)
		return 0.0f;
	// The box starts at vertex 0 rather than at zero, so a mesh far from the origin does not get a
	// box stretched to reach it.
	f32 low[3], high[3];
	PrivGetPosition(aMesh, 0, low);
	std::memcpy(high, low, sizeof(high));
	for (u32 v = 1; v < aMesh->myVertexCount; ++v)
	{
		f32 position[3];
		PrivGetPosition(aMesh, v, position);
		for (s32 a = 0; a < 3; ++a)
		{
			low[a] = std::min(low[a], position[a]);
			high[a] = std::max(high[a], position[a]);
		}
	}
	const f32 size[3] = {high[0] - low[0], high[1] - low[1], high[2] - low[2]};
	// A box of 2 x 4 x 4 has the diagonal 6 and gives 3. Where the box lies does not matter, so
	// this is no bound on the distance from the mesh's origin.
	return 0.5f * std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
}

void QR_Mesh::AddVertexColour(QR_Mesh* aMesh, u32 aColour)
{
	if (aMesh->myVertexFormat & QR_VERTEXFLAG_COLOR)
		return;
	// A mesh without vertices passes this test and still gets the new format and vertex size.
	if (!aMesh->myVertexData && aMesh->myVertexCount > 0)
	{
		QC_LOG("Mesh %s has no vertex data to colour", aMesh->myName);
		return;
	}
	const u32 format = aMesh->myVertexFormat | QR_VERTEXFLAG_COLOR;
	const u32 oldSize = aMesh->myVertexSize;
	const u32 newSize = u32(QR_GetVertexSize(format));
	// The colour's offset in the new format is also the number of bytes before it in the old one,
	// so it splits each old vertex in two. With 32-byte vertices and offset 24, 24 bytes are
	// copied, 4 bytes of colour follow, then the last 8, which makes 36.
	const u32 offset = u32(QR_GetVertexComponentOffset(format, QR_VERTEXCOMP_COLOR));
	u8* vertices = aMesh->myVertexCount > 0 ? new u8[size_t(aMesh->myVertexCount) * newSize] : nullptr;
	for (u32 v = 0; v < aMesh->myVertexCount; ++v)
	{
		const u8* from = aMesh->myVertexData + size_t(v) * oldSize;
		u8* to = vertices + size_t(v) * newSize;
		std::memcpy(to, from, offset);
		std::memcpy(to + offset, &aColour, sizeof(aColour));
		std::memcpy(to + offset + sizeof(aColour), from + offset, oldSize - offset);
	}
	// The old array is freed only after the last copy from it. Data, format and size must change
	// together, because readers step through the data by myVertexSize.
	delete[] aMesh->myVertexData;
	aMesh->myVertexData = vertices;
	aMesh->myVertexFormat = format;
	aMesh->myVertexSize = newSize;
}

void QR_Mesh::SortTriangles(u32 aFirstIndex, const f32* aMode, QR_Mesh* aMesh, u32 anIndexCount)
{
	// The indices are taken as a triangle list, whatever myPrimitiveType says; a strip must not be
	// passed, since its shape depends on the index order. A remainder is left alone: 10 indices
	// sort as 3 triangles and the last index stays.
	const u32 triangleCount = anIndexCount / 3;
	if (triangleCount == 0)
		return;
	// The sum is made in 64 bits so that a large first index cannot wrap and pass. Every index is
	// then tested before any is moved, because the position and colour reads do no checking and a
	// rejected range must stay unchanged.
	bool validFlag = aMesh->myIndexData && u64(aFirstIndex) + u64(triangleCount) * 3 <= aMesh->myIndexCount;
	for (u32 i = 0; validFlag && i < triangleCount * 3; ++i)
		validFlag = aMesh->myIndexData[aFirstIndex + i] < aMesh->myVertexCount;
	if (!validFlag)
	{
		QC_LOG("Mesh %s: triangles %u+%u lie outside its indices or vertices; not sorted", aMesh->myName, aFirstIndex,
			anIndexCount);
		return;
	}

	u16* range = aMesh->myIndexData + aFirstIndex;
	QR_TriangleSorter sorter{aMesh, {}};
	u32 sortedFrom = 0; // triangles before it keep their place
	if (aMode == SORT_TRANSLUCENT)
	{
		// Without a colour component, or when just the device-format copy is left, translucency
		// cannot be read and the order stays as it is.
		const s32 colourOffset = QR_GetVertexComponentOffset(aMesh->myVertexFormat, QR_VERTEXCOMP_COLOR);
		if (colourOffset < 0 || !aMesh->myVertexData)
			return;
		std::vector<QR_SortTriangle> opaque, translucent;
		for (u32 t = 0; t < triangleCount; ++t)
		{
			QR_SortTriangle triangle{{range[3 * t], range[3 * t + 1], range[3 * t + 2]}, 0.0f, false};
			const bool translucentFlag = PrivIsTranslucent(aMesh, colourOffset, triangle.myIndices[0])
				|| PrivIsTranslucent(aMesh, colourOffset, triangle.myIndices[1])
				|| PrivIsTranslucent(aMesh, colourOffset, triangle.myIndices[2]);
			(translucentFlag ? translucent : opaque).push_back(triangle);
		}
		// For triangles A, B, C, D with B and D translucent, A and C are written to places 0 and
		// 1, sortedFrom is 2, and B and D are sorted into places 2 and 3. The triangles were
		// copied out first, so writing into the range loses nothing.
		sortedFrom = u32(opaque.size());
		for (u32 t = 0; t < sortedFrom; ++t)
			std::memcpy(range + 3 * t, opaque[t].myIndices, sizeof(opaque[t].myIndices));
		sorter.myTriangles = std::move(translucent);
		// The centre is that of the translucent triangles alone, as the opaque ones are not in the
		// sorter.
		sorter.SortAroundCentre();
	}
	else
	{
		for (u32 t = 0; t < triangleCount; ++t)
			sorter.myTriangles.push_back({{range[3 * t], range[3 * t + 1], range[3 * t + 2]}, 0.0f, false});
		if (aMode)
			sorter.SortAlong(aMode);
		else
			sorter.SortAroundCentre();
	}
	for (size_t t = 0; t < sorter.myTriangles.size(); ++t)
		std::memcpy(range + 3 * (sortedFrom + t), sorter.myTriangles[t].myIndices,
			sizeof(sorter.myTriangles[t].myIndices));
}

void QR_Mesh::SortAllTriangles(QR_Mesh* aMesh, const f32* aMode)
{
	if (aMesh->myLodCount == 0)
		return;
	const QR_MeshLod& lod = aMesh->myLods[0];
	if (lod.myKind == QR_MESHLOD_SUBRANGES)
	{
		// Each sub-range is sorted within its own bounds because GetDrawRange picks a single one
		// per draw; a sort across them would mix their triangles.
		for (u32 s = 0; s < lod.mySubRangeCount; ++s)
			SortTriangles(lod.myFirstIndex + lod.mySubRanges[s].myFirstIndex, aMode, aMesh,
				lod.mySubRanges[s].myIndexCount);
	}
	else
		SortTriangles(lod.myFirstIndex, aMode, aMesh, lod.myIndexCount);
}

bool QR_Mesh::ReserveDynamicBuffers(QR_Mesh* aMesh)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (!renderer || !renderer->ReserveDynamicIndexBuffer(s32(aMesh->myIndexCount)))
		return false;
	// A mesh of 70000 vertices reserves room for 65535, so success does not mean that all its
	// vertices fit.
	const u32 vertices = std::min<u32>(aMesh->myVertexCount, MAX_DYNAMIC_VERTICES);
	return renderer->ReserveDynamicVertexBuffer(s32(aMesh->myVertexSize * vertices));
}

bool QR_Mesh::GetDrawRange(const QR_Mesh* aMesh, f32 aDistance, u32 aRandom, QR_MeshDrawRange& aRangeOut)
{
	aRangeOut = QR_MeshDrawRange();
	if (aMesh->myLodCount == 0)
		return false;
	u32 level = 0;
	// With level distances 10 and 50, distance 10 gives level 0, 30 gives level 1, and 100 also
	// gives level 1 because the loop stops at the last level.
	while (level + 1 < aMesh->myLodCount && aMesh->myLods[level].myDistance < aDistance)
		++level;
	const QR_MeshLod& lod = aMesh->myLods[level];
	aRangeOut.myFirstVertex = lod.myFirstVertex;
	aRangeOut.myVertexCount = lod.myVertexCount;
	aRangeOut.myFirstIndex = lod.myFirstIndex;
	aRangeOut.myIndexCount = lod.myIndexCount;
	if (lod.myKind == QR_MESHLOD_SUBRANGES && lod.mySubRangeCount > 0)
	{
		const f64 step = std::floor(f64(lod.myInverseSubRangeDistance) * f64(aRandom));
		// The remainder is taken in floating point, as the step may be too large for a u32. An
		// inverse distance of 0.25 and aRandom 30 give 7.5, so step 7, and with 3 sub-ranges pick
		// 1. Zero, negative, infinite or NaN steps pick 0.
		const u32 pick = step > 0.0 && std::isfinite(step) ? u32(std::fmod(step, f64(lod.mySubRangeCount))) : 0;
		aRangeOut.myFirstIndex = lod.myFirstIndex + lod.mySubRanges[pick].myFirstIndex;
		aRangeOut.myIndexCount = lod.mySubRanges[pick].myIndexCount;
	}
	// Twelve indices make 4 primitives as a list and 10 as a strip. The test for 2 indices keeps
	// the unsigned subtraction from wrapping; another primitive type leaves the count 0 and so
	// returns false.
	if (aMesh->myPrimitiveType == QR_PRIM_TRIANGLE_LIST)
		aRangeOut.myPrimitiveCount = s32(aRangeOut.myIndexCount / 3);
	else if (aMesh->myPrimitiveType == QR_PRIM_TRIANGLE_STRIP)
		aRangeOut.myPrimitiveCount = aRangeOut.myIndexCount >= 2 ? s32(aRangeOut.myIndexCount - 2) : 0;
	// The range may already be filled in when this is false, so callers must go by the result and
	// not by aRangeOut.
	return aRangeOut.myPrimitiveCount > 0
		&& u64(aRangeOut.myFirstVertex) + aRangeOut.myVertexCount <= aMesh->myVertexCount
		&& u64(aRangeOut.myFirstIndex) + aRangeOut.myIndexCount <= aMesh->myIndexCount;
}

void QR_MeshBufferGroup::AddMesh(QR_MeshBufferGroup* aGroup, QR_Mesh* aMesh)
{
	aGroup->myMeshes.Add(aMesh);
	// Layout also sets the mesh's group pointer and place, so nothing else is needed to link it.
	Layout(aGroup);
}

void QR_MeshBufferGroup::RemoveMesh(QR_MeshBufferGroup* aGroup, QR_Mesh* aMesh)
{
	for (s32 m = 0; m < aGroup->myMeshes.Count(); ++m)
	{
		if (aGroup->myMeshes[m] != aMesh)
			continue;
		// Filling the gap with the last mesh changes the order: removing B from A, B, C, D leaves
		// A, D, C. The places of the meshes behind the gap change too, hence the new layout.
		aGroup->myMeshes[m] = aGroup->myMeshes[aGroup->myMeshes.Count() - 1];
		(void)aGroup->myMeshes.RemoveAtIndex(aGroup->myMeshes.Count() - 1);
		aMesh->myBufferGroup = nullptr;
		Layout(aGroup);
		return;
	}
}

void QR_MeshBufferGroup::Layout(QR_MeshBufferGroup* aGroup)
{
	QR_Render* renderer = QR_Render::ourRenderer;
	if (aGroup->myVertexBuffer && renderer)
		renderer->ReleaseVertexBuffer(aGroup->myVertexBuffer);
	if (aGroup->myIndexBuffer && renderer)
		renderer->ReleaseIndexBuffer(aGroup->myIndexBuffer);
	aGroup->myVertexBuffer = nullptr;
	aGroup->myIndexBuffer = nullptr;
	aGroup->myVertexBytes = 0;
	aGroup->myIndexCount = 0;
	for (QR_Mesh* mesh : aGroup->myMeshes)
	{
		mesh->myBufferGroup = aGroup;
		// The total is read before this mesh's indices are added: meshes with 30 and 12 indices
		// start at 0 and 30.
		mesh->myFirstIndex = aGroup->myIndexCount;
		aGroup->myIndexCount += mesh->myIndexCount;
		const u32 size = mesh->myVertexSize;
		if (size > 0)
		{
			// Meshes of different vertex sizes share one buffer, and a base vertex counts whole
			// vertices of the mesh's own size. After 100 bytes, a mesh with 36-byte vertices
			// starts at byte 108, which is base vertex 3; 10 vertices then bring the total to 468.
			aGroup->myVertexBytes = (aGroup->myVertexBytes + size - 1) / size * size;
			mesh->myBaseVertex = aGroup->myVertexBytes / size;
		}
		else
			mesh->myBaseVertex = 0;
		aGroup->myVertexBytes += size * mesh->myVertexCount;
	}
}
