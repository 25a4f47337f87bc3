// QR_VertexWelder: builds an indexed mesh from triangles given as whole
// vertices. Vertices equal byte for byte (over the bytes the compare mask
// selects) are stored once and referred to by index; the landscape's
// low-detail meshes and the fog-of-war meshes read the unique vertices and
// the index list afterwards.
//
// One thread at a time. The welder owns its arrays; the accessors copy out.
// A growth that fails leaves the welder as it was and AddVertex returns -1.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

#include <memory>

class QR_VertexWelder
{
public:
	explicit QR_VertexWelder(s32 aVertexSize);
	~QR_VertexWelder();
	QR_VertexWelder(const QR_VertexWelder&) = delete;
	QR_VertexWelder& operator=(const QR_VertexWelder&) = delete;

	// The index of a stored vertex equal to aVertex, or of aVertex appended.
	s32 AddVertex(const void* aVertex);
	// Welds the three vertices and appends their indices in the order a, b, c.
	void AddTriangle(const void* aVertexA, const void* aVertexB, const void* aVertexC);
	// Vertices, indices and buckets emptied; capacities kept.
	void Clear();

	// One byte per vertex byte (vertex size bytes); a byte whose mask is 0 is
	// left out of hashing and comparing. All 0xFF at construction.
	void SetCompareMask(const u8* aMask);

	s32 GetVertexCount() const { return myVertexData.Count() / myVertexSize; }
	void GetVertex(s32 anIndex, void* anOutVertex) const;
	void CopyVertices(void* anOut) const;
	s32 GetIndexCount() const { return myIndices.Count(); }
	s32 GetIndex(s32 anIndex) const { return myIndices[anIndex]; }
	// The low 16 bits of every index.
	void GetIndices16(u16* anOut) const;

	static constexpr s32 BUCKET_COUNT = 4001;

private:
	u32 PrivHash(const u8* aVertex) const;
	bool PrivEqual(const u8* aStored, const u8* aVertex) const;

	s32 myVertexSize;
	QC_GrowingArray<u8> myVertexData;
	QC_GrowingArray<s32> myIndices;
	std::unique_ptr<QC_GrowingArray<s32>[]> myBuckets;
	QC_GrowingArray<u8> myCompareMask;
};
