/*
 * Finds repeated vertices through a hash table of index lists: the hash picks a bucket, a byte
 * comparison inside it finds an earlier equal vertex, and a new vertex is appended to the data and
 * entered in the bucket. Stored vertices are not rehashed, so a compare mask has to be set before
 * the first vertex is added.
 */
#include "QR_VertexWelder.h"

#include <cstring>

namespace
{
	constexpr s32 VERTEX_CAPACITY = 8192;
	constexpr s32 INDEX_CAPACITY = 4096;
	constexpr s32 BUCKET_GROW_STEP = 8;
}

QR_VertexWelder::QR_VertexWelder(s32 aVertexSize)
	: myVertexSize(aVertexSize)
	, myBuckets(new QC_GrowingArray<s32>[BUCKET_COUNT])
{
	myVertexData.Init(aVertexSize * VERTEX_CAPACITY, aVertexSize * VERTEX_CAPACITY);
	myIndices.Init(INDEX_CAPACITY, INDEX_CAPACITY);
	for (s32 i = 0; i < BUCKET_COUNT; ++i)
		myBuckets[i].Init(0, BUCKET_GROW_STEP);
	myCompareMask.SetSize(aVertexSize);
	std::memset(myCompareMask.GetData(), 0xFF, size_t(aVertexSize));
}

QR_VertexWelder::~QR_VertexWelder() = default;

void QR_VertexWelder::SetCompareMask(const u8* aMask)
{
	std::memcpy(myCompareMask.GetData(), aMask, size_t(myVertexSize));
}

u32 QR_VertexWelder::PrivHash(const u8* aVertex) const
{
	u32 hash = 0;
	for (s32 i = myVertexSize - 1; i >= 0; --i)
	{
		// Skips the same bytes as PrivEqual, so vertices that compare equal share a bucket. Bytes
		// {1, 2} give (0 ^ 2) * 2 = 4, then (4 ^ 1) * 2 = 10.
		if (myCompareMask[i] != 0)
			hash = (hash ^ u32(s32(s8(aVertex[i])))) * 2u;
	}
	return hash;
}

bool QR_VertexWelder::PrivEqual(const u8* aStored, const u8* aVertex) const
{
	for (s32 i = 0; i < myVertexSize; ++i)
	{
		if (myCompareMask[i] != 0 && aStored[i] != aVertex[i])
			return false;
	}
	return true;
}

s32 QR_VertexWelder::AddVertex(const void* aVertex)
{
	const u8* vertex = static_cast<const u8*>(aVertex);
	QC_GrowingArray<s32>& bucket = myBuckets[PrivHash(vertex) % u32(BUCKET_COUNT)];
	for (s32 index : bucket)
	{
		// A match may differ in bytes the mask leaves out; the first vertex's values are the ones
		// kept.
		if (PrivEqual(myVertexData.GetData() + size_t(index) * size_t(myVertexSize), vertex))
			return index;
	}
	const s32 index = GetVertexCount();
	const s32 byteCount = myVertexData.Count();
	if (byteCount + myVertexSize > myVertexData.Capacity())
		myVertexData.Reserve(myVertexData.Capacity() + myVertexData.GetGrowStep());
	if (!myVertexData.SetSize(byteCount + myVertexSize))
		return -1;
	// Without the bucket entry the vertex could not be found again, so the data shrinks back and
	// the vertex count is unchanged.
	if (!bucket.Add(index))
	{
		myVertexData.SetSize(byteCount);
		return -1;
	}
	std::memcpy(myVertexData.GetData() + byteCount, vertex, size_t(myVertexSize));
	return index;
}

void QR_VertexWelder::AddTriangle(const void* aVertexA, const void* aVertexB, const void* aVertexC)
{
	myIndices.Add(AddVertex(aVertexA));
	myIndices.Add(AddVertex(aVertexB));
	myIndices.Add(AddVertex(aVertexC));
}

void QR_VertexWelder::Clear()
{
	myVertexData.SetSize(0);
	myIndices.SetSize(0);
	for (s32 i = 0; i < BUCKET_COUNT; ++i)
		myBuckets[i].SetSize(0);
}

void QR_VertexWelder::GetVertex(s32 anIndex, void* anOutVertex) const
{
	std::memcpy(anOutVertex, myVertexData.GetData() + size_t(anIndex) * size_t(myVertexSize), size_t(myVertexSize));
}

void QR_VertexWelder::CopyVertices(void* anOut) const
{
	// With no vertices nothing is written, and anOut is not touched.
	if (myVertexData.Count() > 0)
		std::memcpy(anOut, myVertexData.GetData(), size_t(myVertexData.Count()));
}

void QR_VertexWelder::GetIndices16(u16* anOut) const
{
	for (s32 i = 0; i < myIndices.Count(); ++i)
		anOut[i] = u16(myIndices[i]);
}
