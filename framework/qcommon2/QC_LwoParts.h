// Internal to the LightWave object reader: what its geometry
// (QC_LwoObject.cpp), surface (QC_LwoSurface.cpp) and envelope
// (QC_LwoEnvelope.cpp) sources share. Records come from the C allocator,
// zero-filled; counts in the reader context measure the current chunk.
#pragma once

#include "QC_LwoObject.h"
#include "QC_LwoRead.h"

#include <cstdlib>

class QF_File;
#include <cstring>

namespace QC_LwoParts
{
	typedef QC_LwoReadContext Reader;

	// The outer chunk of an object file and the type of the older format,
	// which both the object reader and the older format's reader check.
	constexpr u32 ID_FORM = QC_LwoID('F', 'O', 'R', 'M');
	constexpr u32 ID_LWOB = QC_LwoID('L', 'W', 'O', 'B');

	// No list or array of one object grows past this many entries.
	constexpr s64 MAX_COUNT = s64(1) << 28;

	// Bytes of a record that ends at anEnd not read yet; none once the reader
	// has failed (its count is then far below any end).
	u32 BytesLeft(const Reader& aReader, s32 anEnd);
	void ReadVector(Reader& aReader, f32* aVector);
	void ReadEnveloped(Reader& aReader, QC_LwoEnvelopedValue& aValue);
	void ReadEnvelopedVector(Reader& aReader, QC_LwoEnvelopedVector& aVector);
	void FreePlugin(QC_LwoPlugin* aPlugin);

	template <typename T>
	T* New()
	{
		return static_cast<T*>(std::calloc(1, sizeof(T)));
	}

	// Resizes a C array, zero-filling the new entries. False (array kept)
	// past MAX_COUNT or without memory.
	template <typename T>
	bool Resize(T*& anArray, s64 anOldCount, s64 aNewCount)
	{
		if (aNewCount < anOldCount || aNewCount > MAX_COUNT)
			return false;
		T* grown = static_cast<T*>(std::realloc(static_cast<void*>(anArray), std::size_t(aNewCount ? aNewCount : 1) * sizeof(T)));
		if (!grown)
			return false;
		std::memset(static_cast<void*>(grown + anOldCount), 0, std::size_t(aNewCount - anOldCount) * sizeof(T));
		anArray = grown;
		return true;
	}

	// Inserts aNode before the first node for which aBeforeFlag(node) holds,
	// or appends it.
	template <typename T, typename Before>
	void Insert(T** aList, T* aNode, Before aBeforeFlag)
	{
		T* previous = nullptr;
		T* at = *aList;
		while (at && !aBeforeFlag(at))
		{
			previous = at;
			at = at->myNext;
		}
		aNode->myPrev = previous;
		aNode->myNext = at;
		if (previous)
			previous->myNext = aNode;
		else
			*aList = aNode;
		if (at)
			at->myPrev = aNode;
	}

	// Reads sub-chunks (ID4, U2 length padded to even) until the count
	// reaches anEnd. aHandler(id, length) reads what it knows; the rest of
	// each sub-chunk is skipped. A handler that reads past its length, or a
	// sub-chunk that passes anEnd, fails.
	template <typename Handler>
	bool ReadSubChunks(Reader& aReader, s32 anEnd, Handler aHandler)
	{
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			u32 id = QC_LwoReadValueID4(aReader);
			u32 length = QC_LwoReadValueU2(aReader);
			length += length & 1;
			if (aReader.HasFailed() || length > BytesLeft(aReader, anEnd))
				return false;
			s32 start = aReader.myByteCount;
			if (!aHandler(id, length) || aReader.HasFailed())
				return false;
			s32 used = aReader.myByteCount - start;
			if (used > s32(length) || !QC_LwoSkip(aReader, length - u32(used)))
				return false;
		}
		return !aReader.HasFailed() && aReader.myByteCount == anEnd;
	}

	template <typename T, typename FreeOne>
	void FreeList(T* aList, FreeOne aFree)
	{
		while (aList)
		{
			T* next = aList->myNext;
			aFree(aList);
			aList = next;
		}
	}

	// A chunk's length fits the rest of its FORM and of the file.
	bool ChunkFits(const QF_File& aFile, u32 aFormSize, u32 aLength);
	// After a polygon chunk's counting pass that ended exactly at anEnd: back
	// to aPosition with the count aCounted for the reading pass.
	bool RewindForPolygons(Reader& aReader, s32 anEnd, u32 aPosition, s32 aCounted);
	// Room for aPolygons more polygons and aVertices more vertices (polygons
	// read before keep pointing into the moved vertex array); the list's
	// offsets become its counts.
	bool GrowPolygons(QC_LwoLayer* aLayer, s64 aPolygons, s64 aVertices);
	// A PNTS chunk of aLength bytes into the layer's point list.
	bool ReadPoints(Reader& aReader, QC_LwoLayer* aLayer, u32 aLength);
	// A TAGS (or LWOB SRFS) chunk ending at anEnd into the tag list.
	bool ReadTags(Reader& aReader, QC_LwoTagList& aTags, s32 anEnd);
	// What is worked out after reading: bounding boxes, normals, links,
	// surfaces of the polygons (tag indices checked), vertex-map values.
	bool FinishObject(QC_LwoObject* anObject);

	// A surface with the default values (grey, diffuse 1.0, ...); null
	// without memory.
	QC_LwoSurface* DefaultSurface();
	// A SURF chunk ending at anEnd, appended to the object's surfaces.
	bool ReadSurface(Reader& aReader, QC_LwoObject* anObject, s32 anEnd);
	// An ENVL chunk ending at anEnd, appended to the object's envelopes.
	bool ReadEnvelope(Reader& aReader, QC_LwoObject* anObject, s32 anEnd);
	void FreeEnvelope(QC_LwoEnvelope* anEnvelope);
}
