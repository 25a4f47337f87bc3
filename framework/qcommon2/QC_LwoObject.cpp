// Geometry of a LightWave object (layers, points, polygons, tags, vertex
// maps), the chunk loop of the FORM and what is worked out after reading.
// Surfaces and envelopes are read in QC_LwoSurface.cpp and QC_LwoEnvelope.cpp.
#include "QC_LwoObject.h"

#include "QC_LwoParts.h"
#include "QF_File.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace QC_LwoParts;

namespace
{
	// Even and below the s32 limit, so a length that passes ChunkFits can still be padded and then
	// held in the s32 end of its chunk.
	constexpr u32 MAX_CHUNK = 0x7FFFFFF0u;

	constexpr u32 ID_LWO2 = QC_LwoID('L', 'W', 'O', '2');

	// The common head of all listed records. QC_LwoListAppend views a record through this type, so
	// the next and previous links must stay its first two members, in this order.
	struct ListNode
	{
		ListNode* myNext;
		ListNode* myPrev;
	};

	// --- Freeing ---------------------------------------------------------

	void PrivFreeVMap(QC_LwoVMap* aVMap)
	{
		std::free(aVMap->myName);
		std::free(aVMap->myPointIndices);
		std::free(aVMap->myPolygonIndices);
		std::free(aVMap->myValues);
		std::free(aVMap);
	}

	// Frees the arrays held by each point and vertex before the arrays that contain them. A
	// polygon's myVertices points into the shared vertex array, so that array is freed once here
	// and not per polygon. The vertex map references only point at maps, which the layer's own
	// list frees.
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
		FreeList(aLayer->myVMaps, PrivFreeVMap);
		std::free(aLayer->myName);
		std::free(aLayer);
	}

	// --- Chunks ----------------------------------------------------------

	bool PrivReadLayer(Reader& aReader, QC_LwoLayer* aLayer, s32 anEnd)
	{
		aLayer->myNumber = QC_LwoReadValueU2(aReader);
		aLayer->myFlags = QC_LwoReadValueU2(aReader);
		ReadVector(aReader, aLayer->myPivot);
		std::free(aLayer->myName);
		aLayer->myName = QC_LwoReadValueS0(aReader);
		// The parent is optional, so it is read only if two bytes of the chunk remain; otherwise
		// it is 0.
		aLayer->myParent = BytesLeft(aReader, anEnd) >= 2 ? QC_LwoReadValueU2(aReader) : 0;
		return !aReader.HasFailed();
	}

	// Appends aLength / 12 points, three F4 each, to those the layer already has. Only the
	// position is set here: PrivLinkPointsToPolygons and PrivAddVMapRef count up from the value
	// already in each point, so new elements must arrive zeroed.
	bool PrivReadPoints(Reader& aReader, QC_LwoLayer* aLayer, u32 aLength)
	{
		QC_LwoPointList& list = aLayer->myPoints;
		s64 count = aLength / 12;
		if (!Resize(list.myPoints, list.myCount, list.myCount + count))
			return false;
		// Point indices in a later POLS chunk count from here. With 8 points read before and 4 in
		// this chunk the offset is 8, and index 1 in POLS means point 9.
		list.myOffset = list.myCount;
		for (s64 i = 0; i < count; ++i)
			ReadVector(aReader, list.myPoints[list.myCount + i].myPosition);
		list.myCount += s32(count);
		return !aReader.HasFailed();
	}

	// Reads the chunk twice: once to count polygons and vertices, then, after a rewind, to fill
	// arrays grown to the exact size. Growing once up front matters because each polygon points
	// into the shared vertex array, which must not move while it is being filled.
	bool PrivReadPolygons(Reader& aReader, QC_LwoLayer* aLayer, s32 anEnd)
	{
		u32 type = QC_LwoReadValueID4(aReader);
		// Position and byte count are taken together, after the type, so that the rewind restores
		// both to the same place.
		u32 position = aReader.myFile->GetPosition();
		s32 counted = aReader.myByteCount;

		// First pass: the number of polygons and vertices.
		s64 polygons = 0;
		s64 vertices = 0;
		// A failed reader's byte count lies far below any end, so the length test alone would not
		// stop this loop.
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			u32 vertexCount = QC_LwoReadValueU2(aReader) & 0x3FF;
			// Indices vary in size, so they must be read to find the next polygon; their values
			// are dropped in this pass.
			for (u32 i = 0; i < vertexCount; ++i)
				QC_LwoReadValueVX(aReader);
			++polygons;
			vertices += vertexCount;
		}
		if (!RewindForPolygons(aReader, anEnd, position, counted) || !GrowPolygons(aLayer, polygons, vertices))
			return false;
		QC_LwoPolygonList& list = aLayer->myPolygons;

		const QC_LwoPointList& points = aLayer->myPoints;
		for (s64 p = 0; p < polygons; ++p)
		{
			QC_LwoPolygon& polygon = list.myPolygons[list.myCount];
			u32 word = QC_LwoReadValueU2(aReader);
			// The word 0x0C04 gives 4 vertices (low ten bits) and flags 3 (the six bits above
			// them).
			polygon.myVertexCount = s32(word & 0x3FF);
			polygon.myFlags = s32(word >> 10);
			polygon.myType = type;
			polygon.myVertices = list.myVertices + list.myVertexCount;
			for (s32 v = 0; v < polygon.myVertexCount; ++v)
			{
				// The sum is formed in 64 bits and checked before it is stored, since the later
				// passes index the point array with myPoint unchecked.
				s64 point = s64(QC_LwoReadValueVX(aReader)) + points.myOffset;
				if (point >= points.myCount)
					return false;
				polygon.myVertices[v].myPoint = s32(point);
			}
			// The counts rise only once a polygon is complete, so they never cover one that failed
			// halfway.
			++list.myCount;
			list.myVertexCount += polygon.myVertexCount;
		}
		return !aReader.HasFailed();
	}

	// Appends names until the chunk ends. The list owns each name once it is stored; a name that
	// cannot be stored is freed here, as nothing else refers to it yet.
	bool PrivReadTags(Reader& aReader, QC_LwoTagList& aTags, s32 anEnd)
	{
		// Tag numbers in a following PTAG chunk count from this position.
		aTags.myOffset = aTags.myCount;
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			char* name = QC_LwoReadValueS0(aReader, true);
			if (aReader.HasFailed() || !Resize(aTags.myNames, aTags.myCount, s64(aTags.myCount) + 1))
			{
				std::free(name);
				return false;
			}
			aTags.myNames[aTags.myCount++] = name;
		}
		return !aReader.HasFailed();
	}

	// Stores a tag index in one field of each listed polygon. Both numbers are relative: polygons
	// count from the last POLS chunk, tags from the last TAGS chunk. After POLS chunks of 10 and 5
	// polygons, polygon 2 here is polygon 12 of the layer.
	bool PrivReadPolygonTags(Reader& aReader, QC_LwoLayer* aLayer, const QC_LwoTagList& aTags, s32 anEnd)
	{
		u32 type = QC_LwoReadValueID4(aReader);
		bool surfaceFlag = type == QC_LwoID('S', 'U', 'R', 'F');
		bool partFlag = type == QC_LwoID('P', 'A', 'R', 'T');
		bool groupFlag = type == QC_LwoID('S', 'M', 'G', 'P');
		// Other types are no error: the rest of the chunk is left unread and PrivReadChunks skips
		// it.
		if (!surfaceFlag && !partFlag && !groupFlag)
			return !aReader.HasFailed();
		QC_LwoPolygonList& list = aLayer->myPolygons;
		while (!aReader.HasFailed() && aReader.myByteCount < anEnd)
		{
			s64 polygon = s64(QC_LwoReadValueVX(aReader)) + list.myOffset;
			s64 tag = s64(QC_LwoReadValueVX(aReader)) + aTags.myOffset;
			if (aReader.HasFailed() || polygon >= list.myCount)
				return false;
			// Only the polygon number is checked here. Surface and part tags are checked in
			// PrivAssignSurfaces, while a smoothing group is only ever compared with another and
			// never used as an index.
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

	// Reads one VMAP or VMAD chunk into a new map. Point and polygon numbers are stored as read,
	// since the chunks they refer to may still follow; PrivAttachVMaps checks them after the whole
	// FORM is read.
	bool PrivReadVMap(Reader& aReader, QC_LwoLayer* aLayer, bool aPerPolygonFlag, s32 anEnd)
	{
		QC_LwoVMap* vmap = New<QC_LwoVMap>();
		if (!vmap)
			return false;
		// Linked before anything is read, so that on a failure the map is released with its layer.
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
				// The number of entries is not in the file, so the arrays double: 64, 128, 256 and
				// so on. The 65th entry of a map of dimension 2 grows the indices to 128 and the
				// values to 256.
				s64 grown = capacity ? capacity * 2 : 64;
				if (!Resize(vmap->myPointIndices, capacity, grown) ||
					(aPerPolygonFlag && !Resize(vmap->myPolygonIndices, capacity, grown)) ||
					!Resize(vmap->myValues, capacity * vmap->myDimension, grown * vmap->myDimension))
					return false;
				capacity = grown;
			}
			vmap->myPointIndices[vmap->myCount] = s32(QC_LwoReadValueVX(aReader));
			if (aPerPolygonFlag)
				vmap->myPolygonIndices[vmap->myCount] = s32(QC_LwoReadValueVX(aReader));
			// The values of one entry lie side by side: with dimension 2, entry 3 takes places 6
			// and 7.
			for (s32 d = 0; d < vmap->myDimension; ++d)
				vmap->myValues[s64(vmap->myCount) * vmap->myDimension + d] = QC_LwoReadValueF4(aReader);
			++vmap->myCount;
		}
		return !aReader.HasFailed();
	}

	// --- After reading ---------------------------------------------------

	void PrivBoundingBox(QC_LwoLayer* aLayer)
	{
		f32* box = aLayer->myBoundingBox;
		// A box read from a BBOX chunk is kept. Six zeros count as no box, and the box is then
		// worked out from the points; a layer without points keeps its zeros.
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
		// A zero vector stays zero instead of being divided by its length.
		if (length > 0.0f)
		{
			for (s32 i = 0; i < 3; ++i)
				aVector[i] /= length;
		}
	}

	// The normal is the cross product of the edges from the first vertex to the second and to the
	// last. For (0,0,0), (1,0,0) and (0,1,0) that is (0,0,1). Polygons with fewer than three
	// vertices are passed over, and their normal is left as it was.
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

	// Gives each point the list of polygons that use it, in three steps: count the uses, allocate
	// each list at its exact size, then fill it. A polygon that names a point twice is listed
	// there twice.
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
			// The count starts again from zero because the last loop uses it as the place to write
			// next; by the end it is back at the counted value.
			point.myPolygonCount = 0;
			if (count && !Resize(point.myPolygons, 0, count))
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
			// A missing name is treated as empty, here and for the surfaces, so strcmp never gets
			// a null pointer.
			const char* name = anObject->myTags.myNames[t] ? anObject->myTags.myNames[t] : "";
			QC_LwoSurface* surface = anObject->mySurfaces;
			// The first surface with the name wins. Surfaces added below join the same list, so a
			// repeated tag finds the one made for its first occurrence.
			while (surface && std::strcmp(surface->myName ? surface->myName : "", name) != 0)
				surface = surface->myNext;
			if (!surface)
			{
				surface = DefaultSurface();
				if (!surface)
					return false;
				std::size_t length = std::strlen(name);
				surface->myName = static_cast<char*>(std::malloc(length + 1));
				if (!surface->myName)
				{
					// The surface is not in the object's list yet, so freeing the object would not
					// reach it.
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

	// Turns each polygon's tag index into a surface pointer. A polygon that no PTAG chunk
	// mentioned still has tag 0 and so gets the surface of the first tag.
	bool PrivAssignSurfaces(QC_LwoLayer* aLayer, const QC_LwoTagList& aTags, QC_LwoSurface** aTagSurfaces)
	{
		// Without tags there is nothing to look up: the polygons keep a null surface, which
		// PrivVertexNormals treats as no smoothing.
		if (aTags.myCount == 0)
			return true;
		for (s32 i = 0; i < aLayer->myPolygons.myCount; ++i)
		{
			QC_LwoPolygon& polygon = aLayer->myPolygons.myPolygons[i];
			// The part is checked along with the surface tag, so a loaded object that has tags
			// holds only valid indices in both fields.
			if (polygon.mySurfaceTag < 0 || polygon.mySurfaceTag >= aTags.myCount || polygon.myPart < 0 ||
				polygon.myPart >= aTags.myCount)
				return false;
			polygon.mySurface = aTagSurfaces[polygon.mySurfaceTag];
		}
		return true;
	}

	// Starts each vertex with its polygon's normal and adds those of other polygons at the same
	// point that share the smoothing group and lie within the smoothing angle. It needs the
	// polygon normals, point links and surfaces to be ready. At a cube corner the faces are about
	// 1.571 radians apart: an angle of 1.5 keeps them flat, while 1.6 averages three normals to
	// about 0.577 per axis.
	void PrivVertexNormals(QC_LwoLayer* aLayer)
	{
		QC_LwoPolygonList& polygons = aLayer->myPolygons;
		for (s32 i = 0; i < polygons.myCount; ++i)
		{
			QC_LwoPolygon& polygon = polygons.myPolygons[i];
			// The angle is that of this polygon's surface, not the neighbour's, so two polygons at
			// one edge can be smoothed differently.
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
					// The polygon's own normal is already in the sum.
					if (point.myPolygons[k] == i)
						continue;
					const QC_LwoPolygon& other = polygons.myPolygons[point.myPolygons[k]];
					if (other.mySmoothingGroup != polygon.mySmoothingGroup)
						continue;
					f32 dot = polygon.myNormal[0] * other.myNormal[0] + polygon.myNormal[1] * other.myNormal[1] +
						polygon.myNormal[2] * other.myNormal[2];
					// Rounding can take the dot product of two unit vectors just past 1, where
					// acos gives NaN. The comparison below would then be false and let the normal
					// through at any angle.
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
		if (!Resize(aRefs, aCount, s64(aCount) + 1))
			return false;
		aRefs[aCount].myVMap = aVMap;
		// The entry number, not a place in the values: the entry's first value is at myIndex times
		// the map's dimension.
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
				// Looks for the vertex by its point. If the polygon uses the point more than once,
				// the first such vertex gets the value; if it does not use it at all, the load
				// fails.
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

	// Runs the passes that need the complete object, since a surface or tag may come after the
	// polygons that use it. The order within a layer matters: vertex normals need the polygon
	// normals, the point links and the surfaces. The tag surface array is temporary; its surfaces
	// belong to the object's list.
	bool PrivFinish(QC_LwoObject* anObject)
	{
		QC_LwoSurface** tagSurfaces = nullptr;
		if (!Resize(tagSurfaces, 0, anObject->myTags.myCount) || !PrivResolveSurfaces(anObject, tagSurfaces))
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
		// Geometry goes to the current layer. Load has already made the first one, so points or
		// polygons that come before any LAYR chunk have a place.
		QC_LwoLayer* layer = anObject->myLayers;
		s32 layerChunks = 0;
		// The FORM size does not count the 8 bytes of its own id and length, hence the
		// subtraction.
		while (u64(file.GetPosition()) - 8 < aFormSize)
		{
			aReader.myByteCount = 0;
			u32 id = QC_LwoReadValueID4(aReader);
			u32 length = QC_LwoReadValueU4(aReader);
			// The failure is tested before the count is set to 0 below, which overwrites the value
			// that marks a failed reader.
			if (aReader.HasFailed() || !ChunkFits(file, aFormSize, length))
				return false;
			length += length & 1;
			// From here the count is relative to the chunk's contents, so the readers can compare
			// it directly with the padded end.
			aReader.myByteCount = 0;
			s32 end = s32(length);
			bool readFlag = true;
			switch (id)
			{
			case QC_LwoID('L', 'A', 'Y', 'R'):
				// The first LAYR chunk describes the layer that already exists; only later ones
				// add a layer. Two LAYR chunks therefore give two layers, not three.
				if (layerChunks++ > 0)
				{
					QC_LwoLayer* added = New<QC_LwoLayer>();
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
				readFlag = ReadSurface(aReader, anObject, end);
				break;
			case QC_LwoID('E', 'N', 'V', 'L'):
				readFlag = ReadEnvelope(aReader, anObject, end);
				break;
			case QC_LwoID('C', 'L', 'I', 'P'):
			{
				QC_LwoClip* clip = QC_LwoReadClip(aReader, length);
				if (!clip)
					return false;
				// Clips, surfaces and envelopes belong to the object, not to the current layer.
				QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myClips), clip);
				++anObject->myClipCount;
				break;
			}
			case QC_LwoID('B', 'B', 'O', 'X'):
				for (s32 i = 0; i < 6; ++i)
					layer->myBoundingBox[i] = QC_LwoReadValueF4(aReader);
				break;
			default:
				break;
			}
			// A reader may stop early but must not pass the end. A BBOX chunk of 20 bytes fails
			// here, because six F4 values take 24.
			if (!readFlag || aReader.HasFailed() || aReader.myByteCount > end)
				return false;
			// Skips whatever the reader left, including the pad byte and the whole of an unknown
			// chunk, so the next header is read from the right place.
			if (!QC_LwoSkip(aReader, u32(end - aReader.myByteCount)))
				return false;
		}
		// The layer made by Load counts even if the file has no LAYR chunk.
		anObject->myLayerCount = layerChunks > 0 ? layerChunks : 1;
		return true;
	}
}

// A chunk's length must fit both the rest of its FORM and the rest of the
// file before anything is read or sized from it (the pad byte is checked when
// the chunk is skipped).
bool QC_LwoParts::ChunkFits(const QF_File& aFile, u32 aFormSize, u32 aLength)
{
	u64 formUsed = u64(aFile.GetPosition()) - 8;
	u64 fileLeft = u64(aFile.GetSize()) - aFile.GetPosition();
	// The test of formUsed must come before the subtraction, which would wrap around once the
	// position is past the FORM. With a FORM size of 100 and a position of 20, 12 bytes are used
	// and a chunk may have up to 88.
	return aLength <= MAX_CHUNK && formUsed <= aFormSize && aLength <= aFormSize - formUsed && aLength <= fileLeft;
}

// Goes back for the second pass over a polygon chunk, but only if the counting pass ended exactly
// at anEnd. A last polygon that runs past the end is refused here, before any array is sized from
// the counts.
bool QC_LwoParts::RewindForPolygons(Reader& aReader, s32 anEnd, u32 aPosition, s32 aCounted)
{
	if (aReader.HasFailed() || aReader.myByteCount != anEnd)
		return false;
	aReader.myFile->Seek(s32(aPosition), 0);
	aReader.myByteCount = aCounted;
	return true;
}

// Makes room for aPolygons and aVertices more without raising the counts; the caller does that as
// it fills them. Both offsets then mark where the new chunk begins, and PTAG polygon numbers count
// from myOffset.
bool QC_LwoParts::GrowPolygons(QC_LwoLayer* aLayer, s64 aPolygons, s64 aVertices)
{
	QC_LwoPolygonList& list = aLayer->myPolygons;
	QC_LwoPolygonVertex* oldVertices = list.myVertices;
	if (!Resize(list.myPolygons, list.myCount, list.myCount + aPolygons) ||
		!Resize(list.myVertices, list.myVertexCount, list.myVertexCount + aVertices))
		return false;
	// The vertex array may have moved: polygons read before point into it.
	for (s32 i = 0; i < list.myCount && oldVertices != list.myVertices; ++i)
		list.myPolygons[i].myVertices = list.myVertices + (list.myPolygons[i].myVertices - oldVertices);
	list.myOffset = list.myCount;
	list.myVertexOffset = list.myVertexCount;
	return true;
}

bool QC_LwoParts::ReadPoints(Reader& aReader, QC_LwoLayer* aLayer, u32 aLength)
{
	return PrivReadPoints(aReader, aLayer, aLength);
}

bool QC_LwoParts::ReadTags(Reader& aReader, QC_LwoTagList& aTags, s32 anEnd)
{
	return PrivReadTags(aReader, aTags, anEnd);
}

bool QC_LwoParts::FinishObject(QC_LwoObject* anObject)
{
	return PrivFinish(anObject);
}

// Bytes of a record that ends at anEnd not read yet; none once the reader
// has failed (its count is then far below any end).
u32 QC_LwoParts::BytesLeft(const Reader& aReader, s32 anEnd)
{
	return !aReader.HasFailed() && aReader.myByteCount < anEnd ? u32(anEnd - aReader.myByteCount) : 0;
}

void QC_LwoParts::ReadVector(Reader& aReader, f32* aVector)
{
	for (s32 i = 0; i < 3; ++i)
		aVector[i] = QC_LwoReadValueF4(aReader);
}

void QC_LwoParts::ReadEnveloped(Reader& aReader, QC_LwoEnvelopedValue& aValue)
{
	aValue.myValue = QC_LwoReadValueF4(aReader);
	aValue.myEnvelope = s32(QC_LwoReadValueVX(aReader));
}

void QC_LwoParts::ReadEnvelopedVector(Reader& aReader, QC_LwoEnvelopedVector& aVector)
{
	ReadVector(aReader, aVector.myValue);
	aVector.myEnvelope = s32(QC_LwoReadValueVX(aReader));
}

void QC_LwoParts::FreePlugin(QC_LwoPlugin* aPlugin)
{
	std::free(aPlugin->myOrdinal);
	std::free(aPlugin->myName);
	std::free(aPlugin->myData);
	std::free(aPlugin);
}

// Walks to the last node, so records keep the order in which they are appended and each append
// takes longer as the list grows. The list links the node itself, so the record must outlive its
// place in the list.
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

// Checks the 12 byte header, reads the chunks and then runs PrivFinish. An object that fails in
// either step is freed whole, so the caller gets a complete object or null.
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
		// The LWOB reader takes the path and not the open file, so this one is closed first.
		file.Close();
		return QC_LwoLoadLwob(aPath);
	}
	if (type != ID_LWO2)
		return nullptr;

	QC_LwoObject* object = New<QC_LwoObject>();
	if (!object)
		return nullptr;
	// The first layer exists before any chunk is read, because PrivReadChunks takes it as the
	// current layer.
	object->myLayers = New<QC_LwoLayer>();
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
	FreeList(anObject->myLayers, PrivFreeLayer);
	FreeList(anObject->myEnvelopes, FreeEnvelope);
	FreeList(anObject->myClips, QC_LwoFreeClip);
	FreeList(anObject->mySurfaces, QC_LwoFreeSurface);
	for (s32 i = 0; i < anObject->myTags.myCount; ++i)
		std::free(anObject->myTags.myNames[i]);
	std::free(anObject->myTags.myNames);
	std::free(anObject);
}
