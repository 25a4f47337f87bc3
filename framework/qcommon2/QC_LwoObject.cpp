#include "QC_LwoObject.h"

#include "QC_LwoRead.h"
#include "QF_File.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
	typedef QC_LwoReadContext Reader;

	// No list or array of one object grows past this many entries.
	constexpr s64 MAX_COUNT = s64(1) << 28;
	constexpr u32 MAX_CHUNK = 0x7FFFFFF0u;

	std::atomic<QC_LwoObject::LwobReader> ourLwobReader{nullptr};

	constexpr u32 ID_FORM = QC_LwoID('F', 'O', 'R', 'M');
	constexpr u32 ID_LWO2 = QC_LwoID('L', 'W', 'O', '2');
	constexpr u32 ID_LWOB = QC_LwoID('L', 'W', 'O', 'B');

	struct ListNode
	{
		ListNode* myNext;
		ListNode* myPrev;
	};

	template <typename T>
	T* PrivNew()
	{
		return static_cast<T*>(std::calloc(1, sizeof(T)));
	}

	// Resizes a C array, zero-filling the new entries. False (array kept)
	// past MAX_COUNT or without memory.
	template <typename T>
	bool PrivResize(T*& anArray, s64 anOldCount, s64 aNewCount)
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
	void PrivInsert(T** aList, T* aNode, Before aBeforeFlag)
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
	bool PrivReadSubChunks(Reader& aReader, s32 anEnd, Handler aHandler)
	{
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			u32 id = QC_LwoReadValueID4(aReader);
			u32 length = QC_LwoReadValueU2(aReader);
			length += length & 1;
			if (aReader.HasFailed())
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

	// Bytes of a record that ends at anEnd not read yet; none once the reader
	// has failed (its count is then far below any end).
	u32 PrivLeft(const Reader& aReader, s32 anEnd)
	{
		return !aReader.HasFailed() && aReader.myByteCount < anEnd ? u32(anEnd - aReader.myByteCount) : 0;
	}

	void PrivReadVector(Reader& aReader, f32* aVector)
	{
		for (s32 i = 0; i < 3; ++i)
			aVector[i] = QC_LwoReadValueF4(aReader);
	}

	void PrivReadEnveloped(Reader& aReader, QC_LwoEnvelopedValue& aValue)
	{
		aValue.myValue = QC_LwoReadValueF4(aReader);
		aValue.myEnvelope = s32(QC_LwoReadValueVX(aReader));
	}

	void PrivReadEnvelopedVector(Reader& aReader, QC_LwoEnvelopedVector& aVector)
	{
		PrivReadVector(aReader, aVector.myValue);
		aVector.myEnvelope = s32(QC_LwoReadValueVX(aReader));
	}

	void PrivReadTextured(Reader& aReader, QC_LwoTextured& aValue)
	{
		aValue.myValue = QC_LwoReadValueF4(aReader);
		aValue.myEnvelope = s32(QC_LwoReadValueVX(aReader));
	}

	// --- Freeing ---------------------------------------------------------

	void PrivFreeTexture(QC_LwoTexture* aTexture)
	{
		std::free(aTexture->myOrdinal);
		std::free(aTexture->myImageMap.myVMapName);
		std::free(aTexture->myProcedural.myName);
		std::free(aTexture->myProcedural.myData);
		std::free(aTexture->myGradient.myParameterName);
		std::free(aTexture->myGradient.myItemName);
		std::free(aTexture->myGradient.myKeys);
		std::free(aTexture->myGradient.myInterpolations);
		std::free(aTexture->myMapping.myReferenceObject);
		std::free(aTexture);
	}

	template <typename T, typename FreeOne>
	void PrivFreeList(T* aList, FreeOne aFree)
	{
		while (aList)
		{
			T* next = aList->myNext;
			aFree(aList);
			aList = next;
		}
	}

	void PrivFreePlugin(QC_LwoPlugin* aPlugin)
	{
		std::free(aPlugin->myOrdinal);
		std::free(aPlugin->myName);
		std::free(aPlugin->myData);
		std::free(aPlugin);
	}

	void PrivFreeEnvelope(QC_LwoEnvelope* anEnvelope)
	{
		PrivFreeList(anEnvelope->myKeys, [](QC_LwoKey* aKey) { std::free(aKey); });
		PrivFreeList(anEnvelope->myChannels, PrivFreePlugin);
		std::free(anEnvelope->myName);
		std::free(anEnvelope);
	}

	void PrivFreeVMap(QC_LwoVMap* aVMap)
	{
		std::free(aVMap->myName);
		std::free(aVMap->myPointIndices);
		std::free(aVMap->myPolygonIndices);
		std::free(aVMap->myValues);
		std::free(aVMap);
	}

	void PrivFreeLayer(QC_LwoLayer* aLayer)
	{
		for (s32 i = 0; i < aLayer->myPoints.myCount; ++i)
		{
			std::free(aLayer->myPoints.myPoints[i].myPolygons);
			std::free(aLayer->myPoints.myPoints[i].myVMaps);
		}
		std::free(aLayer->myPoints.myPoints);
		for (s32 i = 0; i < aLayer->myPolygons.myVertexCount; ++i)
			std::free(aLayer->myPolygons.myVertices[i].myVMaps);
		std::free(aLayer->myPolygons.myVertices);
		std::free(aLayer->myPolygons.myPolygons);
		PrivFreeList(aLayer->myVMaps, PrivFreeVMap);
		std::free(aLayer->myName);
		std::free(aLayer);
	}

	// --- Chunks ----------------------------------------------------------

	bool PrivReadLayer(Reader& aReader, QC_LwoLayer* aLayer, s32 anEnd)
	{
		aLayer->myNumber = QC_LwoReadValueU2(aReader);
		aLayer->myFlags = QC_LwoReadValueU2(aReader);
		PrivReadVector(aReader, aLayer->myPivot);
		std::free(aLayer->myName);
		aLayer->myName = QC_LwoReadValueS0(aReader);
		aLayer->myParent = PrivLeft(aReader, anEnd) >= 2 ? QC_LwoReadValueU2(aReader) : 0;
		return !aReader.HasFailed();
	}

	bool PrivReadPoints(Reader& aReader, QC_LwoLayer* aLayer, u32 aLength)
	{
		QC_LwoPointList& list = aLayer->myPoints;
		s64 count = aLength / 12;
		if (!PrivResize(list.myPoints, list.myCount, list.myCount + count))
			return false;
		list.myOffset = list.myCount;
		for (s64 i = 0; i < count; ++i)
			PrivReadVector(aReader, list.myPoints[list.myCount + i].myPosition);
		list.myCount += s32(count);
		return !aReader.HasFailed();
	}

	bool PrivReadPolygons(Reader& aReader, QC_LwoLayer* aLayer, s32 anEnd)
	{
		u32 type = QC_LwoReadValueID4(aReader);
		QF_File& file = *aReader.myFile;
		u32 position = file.GetPosition();
		s32 counted = aReader.myByteCount;

		// First pass: the number of polygons and vertices.
		s64 polygons = 0;
		s64 vertices = 0;
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			u32 vertexCount = QC_LwoReadValueU2(aReader) & 0x3FF;
			for (u32 i = 0; i < vertexCount; ++i)
				QC_LwoReadValueVX(aReader);
			++polygons;
			vertices += vertexCount;
		}
		if (aReader.HasFailed() || aReader.myByteCount != anEnd)
			return false;
		file.Seek(s32(position), 0);
		aReader.myByteCount = counted;

		QC_LwoPolygonList& list = aLayer->myPolygons;
		QC_LwoPolygonVertex* oldVertices = list.myVertices;
		if (!PrivResize(list.myPolygons, list.myCount, list.myCount + polygons) ||
			!PrivResize(list.myVertices, list.myVertexCount, list.myVertexCount + vertices))
			return false;
		// The vertex array may have moved: polygons read before point into it.
		for (s32 i = 0; i < list.myCount && oldVertices != list.myVertices; ++i)
			list.myPolygons[i].myVertices = list.myVertices + (list.myPolygons[i].myVertices - oldVertices);
		list.myOffset = list.myCount;
		list.myVertexOffset = list.myVertexCount;

		const QC_LwoPointList& points = aLayer->myPoints;
		for (s64 p = 0; p < polygons; ++p)
		{
			QC_LwoPolygon& polygon = list.myPolygons[list.myCount];
			u32 word = QC_LwoReadValueU2(aReader);
			polygon.myVertexCount = s32(word & 0x3FF);
			polygon.myFlags = s32(word >> 10);
			polygon.myType = type;
			polygon.myVertices = list.myVertices + list.myVertexCount;
			for (s32 v = 0; v < polygon.myVertexCount; ++v)
			{
				s64 point = s64(QC_LwoReadValueVX(aReader)) + points.myOffset;
				if (point >= points.myCount)
					return false;
				polygon.myVertices[v].myPoint = s32(point);
			}
			++list.myCount;
			list.myVertexCount += polygon.myVertexCount;
		}
		return !aReader.HasFailed();
	}

	bool PrivReadTags(Reader& aReader, QC_LwoTagList& aTags, s32 anEnd)
	{
		aTags.myOffset = aTags.myCount;
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			char* name = QC_LwoReadValueS0(aReader, true);
			if (aReader.HasFailed() || !PrivResize(aTags.myNames, aTags.myCount, s64(aTags.myCount) + 1))
			{
				std::free(name);
				return false;
			}
			aTags.myNames[aTags.myCount++] = name;
		}
		return !aReader.HasFailed();
	}

	bool PrivReadPolygonTags(Reader& aReader, QC_LwoLayer* aLayer, const QC_LwoTagList& aTags, s32 anEnd)
	{
		u32 type = QC_LwoReadValueID4(aReader);
		bool surfaceFlag = type == QC_LwoID('S', 'U', 'R', 'F');
		bool partFlag = type == QC_LwoID('P', 'A', 'R', 'T');
		bool groupFlag = type == QC_LwoID('S', 'M', 'G', 'P');
		if (!surfaceFlag && !partFlag && !groupFlag)
			return !aReader.HasFailed();
		QC_LwoPolygonList& list = aLayer->myPolygons;
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			s64 polygon = s64(QC_LwoReadValueVX(aReader)) + list.myOffset;
			s64 tag = s64(QC_LwoReadValueVX(aReader)) + aTags.myOffset;
			if (aReader.HasFailed() || polygon >= list.myCount)
				return false;
			QC_LwoPolygon& target = list.myPolygons[polygon];
			if (surfaceFlag)
				target.mySurfaceTag = s32(tag);
			else if (partFlag)
				target.myPart = s32(tag);
			else
				target.mySmoothingGroup = s32(tag);
		}
		return !aReader.HasFailed();
	}

	bool PrivReadVMap(Reader& aReader, QC_LwoLayer* aLayer, bool aPerPolygonFlag, s32 anEnd)
	{
		QC_LwoVMap* vmap = PrivNew<QC_LwoVMap>();
		if (!vmap)
			return false;
		QC_LwoListAppend(reinterpret_cast<void**>(&aLayer->myVMaps), vmap);
		++aLayer->myVMapCount;
		vmap->myPerPolygonFlag = aPerPolygonFlag;
		vmap->myType = QC_LwoReadValueID4(aReader);
		vmap->myDimension = QC_LwoReadValueU2(aReader);
		vmap->myName = QC_LwoReadValueS0(aReader, true);
		s64 capacity = 0;
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			if (vmap->myCount == capacity)
			{
				s64 grown = capacity ? capacity * 2 : 64;
				if (!PrivResize(vmap->myPointIndices, capacity, grown) ||
					(aPerPolygonFlag && !PrivResize(vmap->myPolygonIndices, capacity, grown)) ||
					!PrivResize(vmap->myValues, capacity * vmap->myDimension, grown * vmap->myDimension))
					return false;
				capacity = grown;
			}
			vmap->myPointIndices[vmap->myCount] = s32(QC_LwoReadValueVX(aReader));
			if (aPerPolygonFlag)
				vmap->myPolygonIndices[vmap->myCount] = s32(QC_LwoReadValueVX(aReader));
			for (s32 d = 0; d < vmap->myDimension; ++d)
				vmap->myValues[s64(vmap->myCount) * vmap->myDimension + d] = QC_LwoReadValueF4(aReader);
			++vmap->myCount;
		}
		return !aReader.HasFailed();
	}

	bool PrivReadMapping(Reader& aReader, QC_LwoTextureMapping& aMapping, s32 anEnd)
	{
		return PrivReadSubChunks(aReader, anEnd, [&](u32 anId, u32) {
			switch (anId)
			{
			case QC_LwoID('C', 'N', 'T', 'R'):
				PrivReadEnvelopedVector(aReader, aMapping.myCentre);
				break;
			case QC_LwoID('S', 'I', 'Z', 'E'):
				PrivReadEnvelopedVector(aReader, aMapping.mySize);
				break;
			case QC_LwoID('R', 'O', 'T', 'A'):
				PrivReadEnvelopedVector(aReader, aMapping.myRotation);
				break;
			case QC_LwoID('F', 'A', 'L', 'L'):
				aMapping.myFalloffType = QC_LwoReadValueU2(aReader);
				PrivReadEnvelopedVector(aReader, aMapping.myFalloff);
				break;
			case QC_LwoID('O', 'R', 'E', 'F'):
				std::free(aMapping.myReferenceObject);
				aMapping.myReferenceObject = QC_LwoReadValueS0(aReader);
				break;
			case QC_LwoID('C', 'S', 'Y', 'S'):
				aMapping.myCoordinateSystem = QC_LwoReadValueU2(aReader);
				break;
			default:
				break;
			}
			return true;
		});
	}

	// The sub-chunks after the block header, by texture type.
	bool PrivReadTextureBody(Reader& aReader, QC_LwoTexture* aTexture, s32 anEnd)
	{
		QC_LwoImageMap& image = aTexture->myImageMap;
		QC_LwoProcedural& procedural = aTexture->myProcedural;
		QC_LwoGradient& gradient = aTexture->myGradient;
		return PrivReadSubChunks(aReader, anEnd, [&](u32 anId, u32 aLength) {
			s32 end = aReader.myByteCount + s32(aLength);
			if (anId == QC_LwoID('T', 'M', 'A', 'P'))
				return PrivReadMapping(aReader, aTexture->myMapping, end);
			if (aTexture->myType == QC_LwoID('I', 'M', 'A', 'P'))
			{
				switch (anId)
				{
				case QC_LwoID('P', 'R', 'O', 'J'):
					image.myProjection = QC_LwoReadValueU2(aReader);
					break;
				case QC_LwoID('A', 'X', 'I', 'S'):
					image.myAxis = QC_LwoReadValueU2(aReader);
					break;
				case QC_LwoID('I', 'M', 'A', 'G'):
					image.myClip = s32(QC_LwoReadValueVX(aReader));
					break;
				case QC_LwoID('V', 'M', 'A', 'P'):
					std::free(image.myVMapName);
					image.myVMapName = QC_LwoReadValueS0(aReader);
					break;
				case QC_LwoID('W', 'R', 'A', 'P'):
					image.myWrapWidth = QC_LwoReadValueU2(aReader);
					image.myWrapHeight = QC_LwoReadValueU2(aReader);
					break;
				case QC_LwoID('W', 'R', 'P', 'W'):
					PrivReadEnveloped(aReader, image.myWrapAmountWidth);
					break;
				case QC_LwoID('W', 'R', 'P', 'H'):
					PrivReadEnveloped(aReader, image.myWrapAmountHeight);
					break;
				case QC_LwoID('A', 'A', 'S', 'T'):
					image.myAntialiasingFlags = QC_LwoReadValueU2(aReader);
					image.myAntialiasingStrength = QC_LwoReadValueF4(aReader);
					break;
				case QC_LwoID('P', 'I', 'X', 'B'):
					image.myPixelBlending = QC_LwoReadValueU2(aReader);
					break;
				case QC_LwoID('S', 'T', 'C', 'K'):
					image.myStickyFlag = QC_LwoReadValueU2(aReader);
					image.myStickyTime.myValue = QC_LwoReadValueF4(aReader);
					break;
				case QC_LwoID('T', 'A', 'M', 'P'):
					PrivReadEnveloped(aReader, image.myAmplitude);
					break;
				default:
					break;
				}
			}
			else if (aTexture->myType == QC_LwoID('P', 'R', 'O', 'C'))
			{
				switch (anId)
				{
				case QC_LwoID('A', 'X', 'I', 'S'):
					procedural.myAxis = QC_LwoReadValueU2(aReader);
					break;
				case QC_LwoID('V', 'A', 'L', 'U'):
					for (u32 i = 0; i < 3 && PrivLeft(aReader, end) >= 4; ++i)
						procedural.myValue[i] = QC_LwoReadValueF4(aReader);
					break;
				case QC_LwoID('F', 'U', 'N', 'C'):
					std::free(procedural.myName);
					std::free(procedural.myData);
					procedural.myName = QC_LwoReadValueS0(aReader);
					procedural.myDataSize = PrivLeft(aReader, end);
					procedural.myData = QC_LwoReadValueBytes(aReader, procedural.myDataSize);
					break;
				default:
					break;
				}
			}
			else
			{
				switch (anId)
				{
				case QC_LwoID('P', 'N', 'A', 'M'):
					std::free(gradient.myParameterName);
					gradient.myParameterName = QC_LwoReadValueS0(aReader);
					break;
				case QC_LwoID('I', 'N', 'A', 'M'):
					std::free(gradient.myItemName);
					gradient.myItemName = QC_LwoReadValueS0(aReader);
					break;
				case QC_LwoID('G', 'R', 'S', 'T'):
					gradient.myStart = QC_LwoReadValueF4(aReader);
					break;
				case QC_LwoID('G', 'R', 'E', 'N'):
					gradient.myEnd = QC_LwoReadValueF4(aReader);
					break;
				case QC_LwoID('G', 'R', 'P', 'T'):
					gradient.myRepeat = QC_LwoReadValueU2(aReader);
					break;
				case QC_LwoID('F', 'K', 'E', 'Y'):
				{
					s64 count = aLength / 20;
					std::free(gradient.myKeys);
					gradient.myKeys = nullptr;
					gradient.myKeyCount = 0;
					if (!PrivResize(gradient.myKeys, 0, count))
						return false;
					gradient.myKeyCount = s32(count);
					for (s64 k = 0; k < count; ++k)
					{
						gradient.myKeys[k].myValue = QC_LwoReadValueF4(aReader);
						for (s32 c = 0; c < 4; ++c)
							gradient.myKeys[k].myRgba[c] = QC_LwoReadValueF4(aReader);
					}
					break;
				}
				case QC_LwoID('I', 'K', 'E', 'Y'):
				{
					s64 count = aLength / 2;
					std::free(gradient.myInterpolations);
					gradient.myInterpolations = nullptr;
					gradient.myInterpolationCount = 0;
					if (!PrivResize(gradient.myInterpolations, 0, count))
						return false;
					gradient.myInterpolationCount = s32(count);
					for (s64 k = 0; k < count; ++k)
						gradient.myInterpolations[k] = s16(QC_LwoReadValueU2(aReader));
					break;
				}
				default:
					break;
				}
			}
			return true;
		});
	}

	// The texture list of a channel, or null for a channel without one.
	QC_LwoTexture** PrivChannelList(QC_LwoSurface* aSurface, u32 aChannel, s32** aCountOut)
	{
		struct Channel
		{
			u32 myId;
			QC_LwoTextured QC_LwoSurface::*myValue;
		};
		static const Channel ourChannels[] = {
			{QC_LwoID('L', 'U', 'M', 'I'), &QC_LwoSurface::myLuminosity},
			{QC_LwoID('D', 'I', 'F', 'F'), &QC_LwoSurface::myDiffuse},
			{QC_LwoID('S', 'P', 'E', 'C'), &QC_LwoSurface::mySpecular},
			{QC_LwoID('G', 'L', 'O', 'S'), &QC_LwoSurface::myGlossiness},
			{QC_LwoID('R', 'E', 'F', 'L'), &QC_LwoSurface::myReflection},
			{QC_LwoID('T', 'R', 'A', 'N'), &QC_LwoSurface::myTransparency},
			{QC_LwoID('R', 'I', 'N', 'D'), &QC_LwoSurface::myRefractionIndex},
			{QC_LwoID('T', 'R', 'N', 'L'), &QC_LwoSurface::myTranslucency},
			{QC_LwoID('B', 'U', 'M', 'P'), &QC_LwoSurface::myBump},
		};
		if (aChannel == QC_LwoID('C', 'O', 'L', 'R'))
		{
			*aCountOut = &aSurface->myColourTextureCount;
			return &aSurface->myColourTextures;
		}
		for (const Channel& channel : ourChannels)
		{
			if (channel.myId == aChannel)
			{
				*aCountOut = &(aSurface->*channel.myValue).myTextureCount;
				return &(aSurface->*channel.myValue).myTextures;
			}
		}
		return nullptr;
	}

	bool PrivReadTexture(Reader& aReader, QC_LwoSurface* aSurface, u32 aType, s32 aHeaderEnd, s32 aBlockEnd)
	{
		QC_LwoTexture* texture = PrivNew<QC_LwoTexture>();
		if (!texture)
			return false;
		texture->myType = aType;
		texture->myOpacity.myValue = 1.0f;
		texture->myEnabled = 1;
		for (s32 i = 0; i < 3; ++i)
			texture->myMapping.mySize.myValue[i] = 1.0f;
		texture->myOrdinal = QC_LwoReadValueS0(aReader);
		bool readFlag = PrivReadSubChunks(aReader, aHeaderEnd, [&](u32 anId, u32) {
			switch (anId)
			{
			case QC_LwoID('C', 'H', 'A', 'N'):
				texture->myChannel = QC_LwoReadValueID4(aReader);
				break;
			case QC_LwoID('E', 'N', 'A', 'B'):
				texture->myEnabled = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('N', 'E', 'G', 'A'):
				texture->myNegative = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('O', 'P', 'A', 'C'):
				texture->myOpacityType = QC_LwoReadValueU2(aReader);
				PrivReadEnveloped(aReader, texture->myOpacity);
				break;
			case QC_LwoID('A', 'X', 'I', 'S'):
				texture->myAxis = QC_LwoReadValueU2(aReader);
				break;
			default:
				break;
			}
			return true;
		}) && PrivReadTextureBody(aReader, texture, aBlockEnd);
		s32* count = nullptr;
		QC_LwoTexture** list = readFlag ? PrivChannelList(aSurface, texture->myChannel, &count) : nullptr;
		if (!list)
		{
			PrivFreeTexture(texture);
			return readFlag;
		}
		const char* ordinal = texture->myOrdinal ? texture->myOrdinal : "";
		PrivInsert(list, texture, [&](QC_LwoTexture* anOther) {
			return std::strcmp(ordinal, anOther->myOrdinal ? anOther->myOrdinal : "") < 0;
		});
		++*count;
		return true;
	}

	bool PrivReadShader(Reader& aReader, QC_LwoSurface* aSurface, s32 aHeaderEnd, s32 aBlockEnd)
	{
		QC_LwoPlugin* shader = PrivNew<QC_LwoPlugin>();
		if (!shader)
			return false;
		shader->myFlags = 1;
		shader->myOrdinal = QC_LwoReadValueS0(aReader);
		bool readFlag = PrivReadSubChunks(aReader, aHeaderEnd, [&](u32 anId, u32) {
			if (anId == QC_LwoID('E', 'N', 'A', 'B'))
				shader->myFlags = QC_LwoReadValueU2(aReader);
			return true;
		}) && PrivReadSubChunks(aReader, aBlockEnd, [&](u32 anId, u32 aLength) {
			if (anId == QC_LwoID('F', 'U', 'N', 'C'))
			{
				s32 end = aReader.myByteCount + s32(aLength);
				std::free(shader->myName);
				std::free(shader->myData);
				shader->myName = QC_LwoReadValueS0(aReader);
				shader->myDataSize = PrivLeft(aReader, end);
				shader->myData = QC_LwoReadValueBytes(aReader, shader->myDataSize);
			}
			return true;
		});
		if (!readFlag)
		{
			PrivFreePlugin(shader);
			return false;
		}
		const char* ordinal = shader->myOrdinal ? shader->myOrdinal : "";
		PrivInsert(&aSurface->myShaders, shader, [&](QC_LwoPlugin* anOther) {
			return std::strcmp(ordinal, anOther->myOrdinal ? anOther->myOrdinal : "") < 0;
		});
		++aSurface->myShaderCount;
		return true;
	}

	bool PrivReadBlock(Reader& aReader, QC_LwoSurface* aSurface, u32 aLength)
	{
		s32 blockEnd = aReader.myByteCount + s32(aLength);
		u32 type = QC_LwoReadValueID4(aReader);
		u32 headerLength = QC_LwoReadValueU2(aReader);
		headerLength += headerLength & 1;
		s32 headerEnd = aReader.myByteCount + s32(headerLength);
		if (aReader.HasFailed() || headerEnd > blockEnd)
			return false;
		if (type == QC_LwoID('I', 'M', 'A', 'P') || type == QC_LwoID('P', 'R', 'O', 'C') || type == QC_LwoID('G', 'R', 'A', 'D'))
			return PrivReadTexture(aReader, aSurface, type, headerEnd, blockEnd);
		if (type == QC_LwoID('S', 'H', 'D', 'R'))
			return PrivReadShader(aReader, aSurface, headerEnd, blockEnd);
		return true;
	}

	QC_LwoSurface* PrivDefaultSurface()
	{
		QC_LwoSurface* surface = PrivNew<QC_LwoSurface>();
		if (!surface)
			return nullptr;
		for (s32 i = 0; i < 3; ++i)
			surface->myColour[i] = 0.78431f;
		surface->myDiffuse.myValue = 1.0f;
		surface->myGlossiness.myValue = 0.4f;
		surface->myRefractionIndex.myValue = 1.0f;
		surface->myBump.myValue = 1.0f;
		surface->mySidedness = 1;
		return surface;
	}

	bool PrivReadSurface(Reader& aReader, QC_LwoObject* anObject, s32 anEnd)
	{
		QC_LwoSurface* surface = PrivDefaultSurface();
		if (!surface)
			return false;
		QC_LwoListAppend(reinterpret_cast<void**>(&anObject->mySurfaces), surface);
		++anObject->mySurfaceCount;
		surface->myName = QC_LwoReadValueS0(aReader);
		surface->mySourceName = QC_LwoReadValueS0(aReader);
		return PrivReadSubChunks(aReader, anEnd, [&](u32 anId, u32 aLength) {
			s32 end = aReader.myByteCount + s32(aLength);
			switch (anId)
			{
			case QC_LwoID('C', 'O', 'L', 'R'):
				PrivReadVector(aReader, surface->myColour);
				surface->myColourEnvelope = s32(QC_LwoReadValueVX(aReader));
				break;
			case QC_LwoID('L', 'U', 'M', 'I'):
				PrivReadTextured(aReader, surface->myLuminosity);
				break;
			case QC_LwoID('D', 'I', 'F', 'F'):
				PrivReadTextured(aReader, surface->myDiffuse);
				break;
			case QC_LwoID('S', 'P', 'E', 'C'):
				PrivReadTextured(aReader, surface->mySpecular);
				break;
			case QC_LwoID('G', 'L', 'O', 'S'):
				PrivReadTextured(aReader, surface->myGlossiness);
				break;
			case QC_LwoID('R', 'E', 'F', 'L'):
				PrivReadTextured(aReader, surface->myReflection);
				break;
			case QC_LwoID('T', 'R', 'A', 'N'):
				PrivReadTextured(aReader, surface->myTransparency);
				break;
			case QC_LwoID('T', 'R', 'N', 'L'):
				PrivReadTextured(aReader, surface->myTranslucency);
				break;
			case QC_LwoID('R', 'I', 'N', 'D'):
				PrivReadTextured(aReader, surface->myRefractionIndex);
				break;
			case QC_LwoID('B', 'U', 'M', 'P'):
				PrivReadTextured(aReader, surface->myBump);
				break;
			case QC_LwoID('S', 'M', 'A', 'N'):
				surface->mySmoothingAngle = QC_LwoReadValueF4(aReader);
				break;
			case QC_LwoID('S', 'I', 'D', 'E'):
				surface->mySidedness = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('R', 'F', 'O', 'P'):
				surface->myReflectionOptions = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('T', 'R', 'O', 'P'):
				surface->myTransparencyOptions = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('R', 'I', 'M', 'G'):
				surface->myReflectionImage = s32(QC_LwoReadValueVX(aReader));
				break;
			case QC_LwoID('T', 'I', 'M', 'G'):
				surface->myTransparencyImage = s32(QC_LwoReadValueVX(aReader));
				break;
			case QC_LwoID('R', 'S', 'A', 'N'):
				surface->myReflectionSeamAngle = QC_LwoReadValueF4(aReader);
				break;
			case QC_LwoID('A', 'L', 'P', 'H'):
				surface->myAlphaMode = QC_LwoReadValueU2(aReader);
				surface->myAlphaValue = QC_LwoReadValueF4(aReader);
				break;
			case QC_LwoID('A', 'V', 'A', 'L'):
				surface->myAlphaValue = QC_LwoReadValueF4(aReader);
				break;
			case QC_LwoID('C', 'L', 'R', 'H'):
				PrivReadEnveloped(aReader, surface->myColourHighlights);
				break;
			case QC_LwoID('C', 'L', 'R', 'F'):
				PrivReadEnveloped(aReader, surface->myColourFilter);
				break;
			case QC_LwoID('A', 'D', 'T', 'R'):
				PrivReadEnveloped(aReader, surface->myAdditiveTransparency);
				break;
			case QC_LwoID('S', 'H', 'R', 'P'):
				PrivReadEnveloped(aReader, surface->myDiffuseSharpness);
				break;
			case QC_LwoID('G', 'V', 'A', 'L'):
				PrivReadEnveloped(aReader, surface->myGlow);
				break;
			case QC_LwoID('L', 'I', 'N', 'E'):
				surface->myLineEnabled = 1;
				surface->myLineFlags = QC_LwoReadValueU2(aReader);
				if (PrivLeft(aReader, end) >= 4)
					PrivReadEnveloped(aReader, surface->myLineSize);
				break;
			case QC_LwoID('B', 'L', 'O', 'K'):
				return PrivReadBlock(aReader, surface, aLength);
			default:
				break;
			}
			return true;
		});
	}

	bool PrivReadEnvelope(Reader& aReader, QC_LwoObject* anObject, s32 anEnd)
	{
		QC_LwoEnvelope* envelope = PrivNew<QC_LwoEnvelope>();
		if (!envelope)
			return false;
		QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myEnvelopes), envelope);
		++anObject->myEnvelopeCount;
		envelope->myIndex = s32(QC_LwoReadValueVX(aReader));
		QC_LwoKey* lastKey = nullptr;
		return PrivReadSubChunks(aReader, anEnd, [&](u32 anId, u32 aLength) {
			s32 end = aReader.myByteCount + s32(aLength);
			switch (anId)
			{
			case QC_LwoID('T', 'Y', 'P', 'E'):
				envelope->myType = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('P', 'R', 'E', ' '):
				envelope->myBehavior[0] = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('P', 'O', 'S', 'T'):
				envelope->myBehavior[1] = QC_LwoReadValueU2(aReader);
				break;
			case QC_LwoID('K', 'E', 'Y', ' '):
			{
				QC_LwoKey* key = PrivNew<QC_LwoKey>();
				if (!key)
					return false;
				key->myTime = QC_LwoReadValueF4(aReader);
				key->myValue = QC_LwoReadValueF4(aReader);
				f32 time = key->myTime;
				PrivInsert(&envelope->myKeys, key, [&](QC_LwoKey* anOther) { return time < anOther->myTime; });
				++envelope->myKeyCount;
				lastKey = key;
				break;
			}
			case QC_LwoID('S', 'P', 'A', 'N'):
			{
				u32 shape = QC_LwoReadValueID4(aReader);
				f32 values[4] = {};
				s32 count = 0;
				while (count < 4 && PrivLeft(aReader, end) >= 4)
					values[count++] = QC_LwoReadValueF4(aReader);
				if (!lastKey)
					break;
				lastKey->myShape = shape;
				if (shape == QC_LwoID('T', 'C', 'B', ' '))
				{
					lastKey->myTension = values[0];
					lastKey->myContinuity = values[1];
					lastKey->myBias = values[2];
				}
				else if (shape == QC_LwoID('B', 'E', 'Z', 'I') || shape == QC_LwoID('B', 'E', 'Z', '2') ||
					shape == QC_LwoID('H', 'E', 'R', 'M'))
				{
					for (s32 i = 0; i < count; ++i)
						lastKey->myParameters[i] = values[i];
				}
				break;
			}
			case QC_LwoID('C', 'H', 'A', 'N'):
			{
				QC_LwoPlugin* channel = PrivNew<QC_LwoPlugin>();
				if (!channel)
					return false;
				QC_LwoListAppend(reinterpret_cast<void**>(&envelope->myChannels), channel);
				++envelope->myChannelCount;
				channel->myName = QC_LwoReadValueS0(aReader);
				channel->myFlags = QC_LwoReadValueU2(aReader);
				channel->myDataSize = PrivLeft(aReader, end);
				channel->myData = QC_LwoReadValueBytes(aReader, channel->myDataSize);
				break;
			}
			case QC_LwoID('N', 'A', 'M', 'E'):
				std::free(envelope->myName);
				envelope->myName = QC_LwoReadValueS0(aReader);
				break;
			default:
				break;
			}
			return true;
		});
	}

	// --- After reading ---------------------------------------------------

	void PrivBoundingBox(QC_LwoLayer* aLayer)
	{
		f32* box = aLayer->myBoundingBox;
		bool emptyFlag = true;
		for (s32 i = 0; i < 6; ++i)
			emptyFlag = emptyFlag && box[i] == 0.0f;
		if (!emptyFlag || aLayer->myPoints.myCount == 0)
			return;
		for (s32 i = 0; i < 3; ++i)
		{
			box[i] = 1e20f;
			box[i + 3] = -1e20f;
		}
		for (s32 p = 0; p < aLayer->myPoints.myCount; ++p)
		{
			const f32* position = aLayer->myPoints.myPoints[p].myPosition;
			for (s32 i = 0; i < 3; ++i)
			{
				box[i] = position[i] < box[i] ? position[i] : box[i];
				box[i + 3] = position[i] > box[i + 3] ? position[i] : box[i + 3];
			}
		}
	}

	void PrivNormalise(f32* aVector)
	{
		f32 length = std::sqrt(aVector[0] * aVector[0] + aVector[1] * aVector[1] + aVector[2] * aVector[2]);
		if (length > 0.0f)
		{
			for (s32 i = 0; i < 3; ++i)
				aVector[i] /= length;
		}
	}

	void PrivPolygonNormals(QC_LwoLayer* aLayer)
	{
		for (s32 i = 0; i < aLayer->myPolygons.myCount; ++i)
		{
			QC_LwoPolygon& polygon = aLayer->myPolygons.myPolygons[i];
			if (polygon.myVertexCount < 3)
				continue;
			const f32* p0 = aLayer->myPoints.myPoints[polygon.myVertices[0].myPoint].myPosition;
			const f32* p1 = aLayer->myPoints.myPoints[polygon.myVertices[1].myPoint].myPosition;
			const f32* pn = aLayer->myPoints.myPoints[polygon.myVertices[polygon.myVertexCount - 1].myPoint].myPosition;
			f32 a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
			f32 b[3] = {pn[0] - p0[0], pn[1] - p0[1], pn[2] - p0[2]};
			polygon.myNormal[0] = a[1] * b[2] - a[2] * b[1];
			polygon.myNormal[1] = a[2] * b[0] - a[0] * b[2];
			polygon.myNormal[2] = a[0] * b[1] - a[1] * b[0];
			PrivNormalise(polygon.myNormal);
		}
	}

	bool PrivLinkPointsToPolygons(QC_LwoLayer* aLayer)
	{
		QC_LwoPointList& points = aLayer->myPoints;
		const QC_LwoPolygonList& polygons = aLayer->myPolygons;
		for (s32 i = 0; i < polygons.myCount; ++i)
		{
			for (s32 v = 0; v < polygons.myPolygons[i].myVertexCount; ++v)
				++points.myPoints[polygons.myPolygons[i].myVertices[v].myPoint].myPolygonCount;
		}
		for (s32 p = 0; p < points.myCount; ++p)
		{
			QC_LwoPoint& point = points.myPoints[p];
			s32 count = point.myPolygonCount;
			point.myPolygonCount = 0;
			if (count && !PrivResize(point.myPolygons, 0, count))
				return false;
		}
		for (s32 i = 0; i < polygons.myCount; ++i)
		{
			for (s32 v = 0; v < polygons.myPolygons[i].myVertexCount; ++v)
			{
				QC_LwoPoint& point = points.myPoints[polygons.myPolygons[i].myVertices[v].myPoint];
				point.myPolygons[point.myPolygonCount++] = i;
			}
		}
		return true;
	}

	// A surface for every tag (found by name, else a new default one), then
	// each polygon's surface from its tag.
	bool PrivResolveSurfaces(QC_LwoObject* anObject, QC_LwoSurface** aTagSurfaces)
	{
		for (s32 t = 0; t < anObject->myTags.myCount; ++t)
		{
			const char* name = anObject->myTags.myNames[t] ? anObject->myTags.myNames[t] : "";
			QC_LwoSurface* surface = anObject->mySurfaces;
			while (surface && std::strcmp(surface->myName ? surface->myName : "", name) != 0)
				surface = surface->myNext;
			if (!surface)
			{
				surface = PrivDefaultSurface();
				if (!surface)
					return false;
				std::size_t length = std::strlen(name);
				surface->myName = static_cast<char*>(std::malloc(length + 1));
				if (!surface->myName)
				{
					QC_LwoFreeSurface(surface);
					return false;
				}
				std::memcpy(surface->myName, name, length + 1);
				QC_LwoListAppend(reinterpret_cast<void**>(&anObject->mySurfaces), surface);
				++anObject->mySurfaceCount;
			}
			aTagSurfaces[t] = surface;
		}
		return true;
	}

	bool PrivAssignSurfaces(QC_LwoLayer* aLayer, const QC_LwoTagList& aTags, QC_LwoSurface** aTagSurfaces)
	{
		if (aTags.myCount == 0)
			return true;
		for (s32 i = 0; i < aLayer->myPolygons.myCount; ++i)
		{
			QC_LwoPolygon& polygon = aLayer->myPolygons.myPolygons[i];
			if (polygon.mySurfaceTag < 0 || polygon.mySurfaceTag >= aTags.myCount || polygon.myPart < 0 ||
				polygon.myPart >= aTags.myCount)
				return false;
			polygon.mySurface = aTagSurfaces[polygon.mySurfaceTag];
		}
		return true;
	}

	void PrivVertexNormals(QC_LwoLayer* aLayer)
	{
		QC_LwoPolygonList& polygons = aLayer->myPolygons;
		for (s32 i = 0; i < polygons.myCount; ++i)
		{
			QC_LwoPolygon& polygon = polygons.myPolygons[i];
			f32 smoothing = polygon.mySurface ? polygon.mySurface->mySmoothingAngle : 0.0f;
			for (s32 v = 0; v < polygon.myVertexCount; ++v)
			{
				QC_LwoPolygonVertex& vertex = polygon.myVertices[v];
				for (s32 c = 0; c < 3; ++c)
					vertex.myNormal[c] = polygon.myNormal[c];
				if (!(smoothing > 0.0f))
					continue;
				const QC_LwoPoint& point = aLayer->myPoints.myPoints[vertex.myPoint];
				for (s32 k = 0; k < point.myPolygonCount; ++k)
				{
					if (point.myPolygons[k] == i)
						continue;
					const QC_LwoPolygon& other = polygons.myPolygons[point.myPolygons[k]];
					if (other.mySmoothingGroup != polygon.mySmoothingGroup)
						continue;
					f32 dot = polygon.myNormal[0] * other.myNormal[0] + polygon.myNormal[1] * other.myNormal[1] +
						polygon.myNormal[2] * other.myNormal[2];
					dot = dot > 1.0f ? 1.0f : (dot < -1.0f ? -1.0f : dot);
					if (std::acos(dot) > smoothing)
						continue;
					for (s32 c = 0; c < 3; ++c)
						vertex.myNormal[c] += other.myNormal[c];
				}
				PrivNormalise(vertex.myNormal);
			}
		}
	}

	bool PrivAddVMapRef(s32& aCount, QC_LwoVMapRef*& aRefs, QC_LwoVMap* aVMap, s32 anIndex)
	{
		if (!PrivResize(aRefs, aCount, s64(aCount) + 1))
			return false;
		aRefs[aCount].myVMap = aVMap;
		aRefs[aCount].myIndex = anIndex;
		++aCount;
		return true;
	}

	// Each value of a VMAP goes to its point, each of a VMAD to the vertex of
	// its polygon at its point; an index outside the layer fails.
	bool PrivAttachVMaps(QC_LwoLayer* aLayer)
	{
		for (QC_LwoVMap* vmap = aLayer->myVMaps; vmap; vmap = vmap->myNext)
		{
			for (s32 i = 0; i < vmap->myCount; ++i)
			{
				s32 point = vmap->myPointIndices[i];
				if (point < 0 || point >= aLayer->myPoints.myCount)
					return false;
				if (!vmap->myPerPolygonFlag)
				{
					QC_LwoPoint& target = aLayer->myPoints.myPoints[point];
					if (!PrivAddVMapRef(target.myVMapCount, target.myVMaps, vmap, i))
						return false;
					continue;
				}
				s32 polygonIndex = vmap->myPolygonIndices[i];
				if (polygonIndex < 0 || polygonIndex >= aLayer->myPolygons.myCount)
					return false;
				QC_LwoPolygon& polygon = aLayer->myPolygons.myPolygons[polygonIndex];
				s32 v = 0;
				while (v < polygon.myVertexCount && polygon.myVertices[v].myPoint != point)
					++v;
				if (v == polygon.myVertexCount)
					return false;
				QC_LwoPolygonVertex& vertex = polygon.myVertices[v];
				if (!PrivAddVMapRef(vertex.myVMapCount, vertex.myVMaps, vmap, i))
					return false;
			}
		}
		return true;
	}

	bool PrivFinish(QC_LwoObject* anObject)
	{
		QC_LwoSurface** tagSurfaces = nullptr;
		if (!PrivResize(tagSurfaces, 0, anObject->myTags.myCount) || !PrivResolveSurfaces(anObject, tagSurfaces))
		{
			std::free(tagSurfaces);
			return false;
		}
		bool doneFlag = true;
		for (QC_LwoLayer* layer = anObject->myLayers; layer && doneFlag; layer = layer->myNext)
		{
			PrivBoundingBox(layer);
			PrivPolygonNormals(layer);
			doneFlag = PrivLinkPointsToPolygons(layer) && PrivAssignSurfaces(layer, anObject->myTags, tagSurfaces);
			if (doneFlag)
			{
				PrivVertexNormals(layer);
				doneFlag = PrivAttachVMaps(layer);
			}
		}
		std::free(tagSurfaces);
		return doneFlag;
	}

	// Reads the chunks of the FORM; false on any failure.
	bool PrivReadChunks(Reader& aReader, QC_LwoObject* anObject, u32 aFormSize)
	{
		QF_File& file = *aReader.myFile;
		QC_LwoLayer* layer = anObject->myLayers;
		s32 layerChunks = 0;
		while (u64(file.GetPosition()) - 8 < aFormSize)
		{
			aReader.myByteCount = 0;
			u32 id = QC_LwoReadValueID4(aReader);
			u32 length = QC_LwoReadValueU4(aReader);
			if (aReader.HasFailed() || length > MAX_CHUNK)
				return false;
			length += length & 1;
			aReader.myByteCount = 0;
			s32 end = s32(length);
			bool readFlag = true;
			switch (id)
			{
			case QC_LwoID('L', 'A', 'Y', 'R'):
				if (layerChunks++ > 0)
				{
					QC_LwoLayer* added = PrivNew<QC_LwoLayer>();
					if (!added)
						return false;
					QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myLayers), added);
					layer = added;
				}
				readFlag = PrivReadLayer(aReader, layer, end);
				break;
			case QC_LwoID('P', 'N', 'T', 'S'):
				readFlag = PrivReadPoints(aReader, layer, length);
				break;
			case QC_LwoID('P', 'O', 'L', 'S'):
				readFlag = PrivReadPolygons(aReader, layer, end);
				break;
			case QC_LwoID('T', 'A', 'G', 'S'):
				readFlag = PrivReadTags(aReader, anObject->myTags, end);
				break;
			case QC_LwoID('P', 'T', 'A', 'G'):
				readFlag = PrivReadPolygonTags(aReader, layer, anObject->myTags, end);
				break;
			case QC_LwoID('V', 'M', 'A', 'P'):
				readFlag = PrivReadVMap(aReader, layer, false, end);
				break;
			case QC_LwoID('V', 'M', 'A', 'D'):
				readFlag = PrivReadVMap(aReader, layer, true, end);
				break;
			case QC_LwoID('S', 'U', 'R', 'F'):
				readFlag = PrivReadSurface(aReader, anObject, end);
				break;
			case QC_LwoID('E', 'N', 'V', 'L'):
				readFlag = PrivReadEnvelope(aReader, anObject, end);
				break;
			case QC_LwoID('C', 'L', 'I', 'P'):
				if (QC_LwoClip::HasReader())
				{
					QC_LwoClip* clip = QC_LwoClip::Read(aReader, length);
					if (!clip)
						return false;
					QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myClips), clip);
					++anObject->myClipCount;
				}
				break;
			case QC_LwoID('B', 'B', 'O', 'X'):
				for (s32 i = 0; i < 6; ++i)
					layer->myBoundingBox[i] = QC_LwoReadValueF4(aReader);
				break;
			default:
				break;
			}
			if (!readFlag || aReader.HasFailed() || aReader.myByteCount > end)
				return false;
			if (!QC_LwoSkip(aReader, u32(end - aReader.myByteCount)))
				return false;
		}
		anObject->myLayerCount = layerChunks > 0 ? layerChunks : 1;
		return true;
	}
}

void QC_LwoListAppend(void** aList, void* aNode)
{
	ListNode* node = static_cast<ListNode*>(aNode);
	node->myNext = nullptr;
	ListNode* last = static_cast<ListNode*>(*aList);
	if (!last)
	{
		node->myPrev = nullptr;
		*aList = node;
		return;
	}
	while (last->myNext)
		last = last->myNext;
	last->myNext = node;
	node->myPrev = last;
}

void QC_LwoFreeSurface(QC_LwoSurface* aSurface)
{
	if (!aSurface)
		return;
	std::free(aSurface->myName);
	std::free(aSurface->mySourceName);
	PrivFreeList(aSurface->myColourTextures, PrivFreeTexture);
	QC_LwoTextured* lists[] = {&aSurface->myLuminosity, &aSurface->myDiffuse, &aSurface->mySpecular,
		&aSurface->myGlossiness, &aSurface->myReflection, &aSurface->myTransparency, &aSurface->myTranslucency,
		&aSurface->myRefractionIndex, &aSurface->myBump};
	for (QC_LwoTextured* list : lists)
		PrivFreeList(list->myTextures, PrivFreeTexture);
	PrivFreeList(aSurface->myShaders, PrivFreePlugin);
	std::free(aSurface);
}

QC_LwoObject* QC_LwoObject::Load(const char* aPath)
{
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
		return nullptr;
	Reader reader = {&file, 0};
	u32 form = QC_LwoReadValueID4(reader);
	u32 formSize = QC_LwoReadValueU4(reader);
	u32 type = QC_LwoReadValueID4(reader);
	if (reader.HasFailed() || form != ID_FORM)
		return nullptr;
	if (type == ID_LWOB)
	{
		file.Close();
		return LoadLwob(aPath);
	}
	if (type != ID_LWO2)
		return nullptr;

	QC_LwoObject* object = PrivNew<QC_LwoObject>();
	if (!object)
		return nullptr;
	object->myLayers = PrivNew<QC_LwoLayer>();
	object->myLayerCount = 1;
	bool loadedFlag = object->myLayers && PrivReadChunks(reader, object, formSize);
	file.Close();
	if (!loadedFlag || !PrivFinish(object))
	{
		Free(object);
		return nullptr;
	}
	return object;
}

void QC_LwoObject::Free(QC_LwoObject* anObject)
{
	if (!anObject)
		return;
	PrivFreeList(anObject->myLayers, PrivFreeLayer);
	PrivFreeList(anObject->myEnvelopes, PrivFreeEnvelope);
	PrivFreeList(anObject->myClips, [](QC_LwoClip* aClip) { QC_LwoClip::Free(aClip); });
	PrivFreeList(anObject->mySurfaces, QC_LwoFreeSurface);
	for (s32 i = 0; i < anObject->myTags.myCount; ++i)
		std::free(anObject->myTags.myNames[i]);
	std::free(anObject->myTags.myNames);
	std::free(anObject);
}

void QC_LwoObject::SetLwobReader(LwobReader aReader)
{
	ourLwobReader.store(aReader);
}

QC_LwoObject* QC_LwoObject::LoadLwob(const char* aPath)
{
	LwobReader reader = ourLwobReader.load();
	return reader ? reader(aPath) : nullptr;
}
