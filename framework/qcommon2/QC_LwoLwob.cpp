// The LightWave 5 object reader: whole LWOB files, their polygons, and their
// surfaces and textures converted to the records of the LWO2 reader.
#include "QC_LwoLwob.h"

#include "QC_LwoParts.h"
#include "QC_StringUtil.h"
#include "QF_File.h"

#include <cstdlib>
#include <cstring>

using namespace QC_LwoParts;

namespace
{
	constexpr u32 ID_IMAP = QC_LwoID('I', 'M', 'A', 'P');

	// Copies exactly aLength bytes and adds the terminator, so the source need not be terminated.
	// The copy comes from malloc and is released with std::free, like the other strings in these
	// records.
	char* PrivCopyText(const char* aText, std::size_t aLength)
	{
		char* copy = static_cast<char*>(std::malloc(aLength + 1));
		if (!copy)
			return nullptr;
		std::memcpy(copy, aText, aLength);
		copy[aLength] = 0;
		return copy;
	}

	// aLength bytes of text with a terminator added (the file's bytes need
	// not hold one); null on a failure.
	char* PrivReadText(Reader& aReader, u32 aLength)
	{
		char* bytes = static_cast<char*>(QC_LwoReadValueBytes(aReader, aLength));
		// A null block is not a failure when no bytes were asked for and the reader is still good;
		// the result is then an empty string, which keeps null free to mean an error.
		if (!bytes)
			return aLength == 0 && !aReader.HasFailed() ? PrivCopyText("", 0) : nullptr;
		char* text = PrivCopyText(bytes, aLength);
		std::free(bytes);
		return text;
	}

	// Signed 16-bit fixed point with 256 as one: 128 gives 0.5 and 256 gives 1.0.
	f32 PrivFixed(Reader& aReader)
	{
		return f32(QC_LwoReadValueI2(aReader)) / 256.0f;
	}

	// Scales three bytes from 0..255 to 0..1, so 255 gives 1.0 and 51 gives 0.2.
	void PrivReadBytesColour(Reader& aReader, f32* aColour)
	{
		for (s32 i = 0; i < 3; ++i)
			aColour[i] = f32(QC_LwoReadValueU1(aReader)) / 255.0f;
	}

	// The texture list a texture sub-chunk adds to; null for other ids.
	bool PrivTextureList(QC_LwoSurface* aSurface, u32 anId, QC_LwoTexture**& aListOut, s32*& aCountOut)
	{
		// Colour keeps its list and count directly in the surface, while the other channels share
		// the QC_LwoTextured layout. The caller gets pointers to the head and the counter, so it
		// can append to either kind alike. For an unknown id the outputs are left untouched.
		QC_LwoTextured* textured = nullptr;
		switch (anId)
		{
		case QC_LwoID('C', 'T', 'E', 'X'):
			aListOut = &aSurface->myColourTextures;
			aCountOut = &aSurface->myColourTextureCount;
			return true;
		case QC_LwoID('D', 'T', 'E', 'X'): textured = &aSurface->myDiffuse; break;
		case QC_LwoID('S', 'T', 'E', 'X'): textured = &aSurface->mySpecular; break;
		case QC_LwoID('R', 'T', 'E', 'X'): textured = &aSurface->myReflection; break;
		case QC_LwoID('T', 'T', 'E', 'X'): textured = &aSurface->myTransparency; break;
		case QC_LwoID('L', 'T', 'E', 'X'): textured = &aSurface->myLuminosity; break;
		case QC_LwoID('B', 'T', 'E', 'X'): textured = &aSurface->myBump; break;
		default: return false;
		}
		aListOut = &textured->myTextures;
		aCountOut = &textured->myTextureCount;
		return true;
	}

	// Keeps the state of one surface while its sub-chunks are read. A texture or shader is opened
	// by one sub-chunk and described by those after it, so myTexture and myShader point at the
	// latest of each. Both records belong to the surface's lists, not to this struct.
	struct QR_LwobSurfaceReader
	{
		Reader& myReader;
		QC_LwoObject* myObject;
		QC_LwoSurface* mySurface;
		QC_LwoTexture* myTexture = nullptr;
		QC_LwoPlugin* myShader = nullptr;

		bool Surface(u32 anId, u32 aLength);
		bool Texture(u32 anId, u32 aLength);
	};

	bool QR_LwobSurfaceReader::Surface(u32 anId, u32 aLength)
	{
		QC_LwoSurface* surface = mySurface;
		switch (anId)
		{
		case QC_LwoID('C', 'O', 'L', 'R'): PrivReadBytesColour(myReader, surface->myColour); return true;
		case QC_LwoID('F', 'L', 'A', 'G'):
		{
			const u32 flags = QC_LwoReadValueU2(myReader);
			// Only set bits change anything; a clear bit leaves the surface's default. Flags of
			// 0x104 set the smoothing angle and make the sidedness 3. A SMAN later in the file
			// overrides the angle.
			if (flags & 0x4)
				surface->mySmoothingAngle = 1.56207f;
			if (flags & 0x8)
				surface->myColourHighlights.myValue = 1.0f;
			if (flags & 0x10)
				surface->myColourFilter.myValue = 1.0f;
			if (flags & 0x80)
				surface->myDiffuseSharpness.myValue = 0.5f;
			if (flags & 0x100)
				surface->mySidedness = 3;
			if (flags & 0x200)
				surface->myAdditiveTransparency.myValue = 1.0f;
			return true;
		}
		// The fixed-point and float forms of a channel write the same field, so when a file has
		// both, the later one wins.
		case QC_LwoID('L', 'U', 'M', 'I'): surface->myLuminosity.myValue = PrivFixed(myReader); return true;
		case QC_LwoID('V', 'L', 'U', 'M'): surface->myLuminosity.myValue = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('D', 'I', 'F', 'F'): surface->myDiffuse.myValue = PrivFixed(myReader); return true;
		case QC_LwoID('V', 'D', 'I', 'F'): surface->myDiffuse.myValue = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('S', 'P', 'E', 'C'): surface->mySpecular.myValue = PrivFixed(myReader); return true;
		case QC_LwoID('V', 'S', 'P', 'C'): surface->mySpecular.myValue = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('G', 'L', 'O', 'S'):
			surface->myGlossiness.myValue = f32(QC_LwoReadValueU2(myReader)) * 0.0480899f;
			return true;
		case QC_LwoID('R', 'E', 'F', 'L'): surface->myReflection.myValue = PrivFixed(myReader); return true;
		case QC_LwoID('R', 'F', 'L', 'T'): surface->myReflectionOptions = QC_LwoReadValueU2(myReader); return true;
		case QC_LwoID('R', 'I', 'M', 'G'):
		{
			char* name = QC_LwoReadValueS0(myReader);
			if (!name)
				return false;
			// The clip takes its own copy of the name, so this one is freed here. Clip indices
			// start at 1, which leaves 0 to report a failure.
			surface->myReflectionImage = QC_LwoAddImageClip(name, myObject);
			surface->myReflectionOptions = 3;
			std::free(name);
			return surface->myReflectionImage > 0;
		}
		case QC_LwoID('R', 'S', 'A', 'N'): surface->myReflectionSeamAngle = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('T', 'R', 'A', 'N'): surface->myTransparency.myValue = PrivFixed(myReader); return true;
		case QC_LwoID('R', 'I', 'N', 'D'): surface->myRefractionIndex.myValue = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('S', 'M', 'A', 'N'): surface->mySmoothingAngle = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('S', 'H', 'D', 'R'):
		{
			QC_LwoPlugin* shader = New<QC_LwoPlugin>();
			if (!shader)
				return false;
			// Linked before the name is read, so that a failure leaves the shader to be freed with
			// the surface.
			QC_LwoListAppend(reinterpret_cast<void**>(&surface->myShaders), shader);
			++surface->myShaderCount;
			myShader = shader;
			shader->myName = PrivReadText(myReader, aLength);
			return shader->myName != nullptr;
		}
		case QC_LwoID('S', 'D', 'A', 'T'):
			// SDAT belongs to the latest SHDR; without one it is ignored. A second SDAT for the
			// same shader replaces the first block.
			if (!myShader)
				return true;
			std::free(myShader->myData);
			myShader->myDataSize = aLength;
			myShader->myData = QC_LwoReadValueBytes(myReader, aLength);
			return true;
		default:
			break;
		}
		QC_LwoTexture** list = nullptr;
		s32* count = nullptr;
		if (PrivTextureList(surface, anId, list, count))
		{
			// The text passes to QC_LwoCreateLwobTexture, which keeps or frees it even when it
			// fails, so it must not be freed here.
			char* text = PrivReadText(myReader, aLength);
			QC_LwoTexture* texture = text ? QC_LwoCreateLwobTexture(text) : nullptr;
			if (!texture)
				return false;
			QC_LwoListAppend(reinterpret_cast<void**>(list), texture);
			++*count;
			myTexture = texture;
			return true;
		}
		// Ids that belong to neither the surface nor a new texture are tried on the current
		// texture. Before the first texture they are ignored without failing the surface.
		return myTexture ? Texture(anId, aLength) : true;
	}

	bool QR_LwobSurfaceReader::Texture(u32 anId, u32 aLength)
	{
		QC_LwoTexture* texture = myTexture;
		// The kind was fixed when the texture's text was parsed. TCLR, TAMP, TFP0 and TFP1 each
		// apply to one kind only, and their values are left unread for the other.
		const bool imageFlag = texture->myType == ID_IMAP;
		QC_LwoImageMap& image = texture->myImageMap;
		QC_LwoTextureMapping& mapping = texture->myMapping;
		switch (anId)
		{
		case QC_LwoID('T', 'F', 'L', 'G'):
		{
			const u32 flags = QC_LwoReadValueU2(myReader);
			// The highest set axis bit wins: flags of 0x5 select axis 0 and then axis 2, so 2
			// remains. With no axis bit the current axis is kept. The result is then copied to the
			// record of the texture's kind.
			for (s32 axis = 0; axis < 3; ++axis)
				if (flags & (1u << axis))
					texture->myAxis = axis;
			(imageFlag ? image.myAxis : texture->myProcedural.myAxis) = texture->myAxis;
			if (flags & 0x8)
				mapping.myCoordinateSystem = 1;
			if (flags & 0x10)
				texture->myNegative = 1;
			if (flags & 0x20)
				image.myPixelBlending = 1;
			if (flags & 0x40)
			{
				image.myAntialiasingStrength = 1.0f;
				image.myAntialiasingFlags = 1;
			}
			return true;
		}
		case QC_LwoID('T', 'S', 'I', 'Z'): ReadVector(myReader, mapping.mySize.myValue); return true;
		case QC_LwoID('T', 'C', 'T', 'R'): ReadVector(myReader, mapping.myCentre.myValue); return true;
		case QC_LwoID('T', 'F', 'A', 'L'): ReadVector(myReader, mapping.myFalloff.myValue); return true;
		case QC_LwoID('T', 'V', 'E', 'L'):
		{
			f32 velocity[3];
			ReadVector(myReader, velocity);
			// Checked before the vector is used, so that a short read does not add envelopes to
			// the object.
			if (myReader.HasFailed())
				return false;
			// The motion starts from the centre held at this moment, so a TCTR has to come before
			// the TVEL to count. The stored index is that of the first of three consecutive
			// envelopes, one for each axis.
			mapping.myCentre.myEnvelope = QC_LwoAddTextureVelocity(velocity, mapping.myCentre.myValue, myObject);
			return mapping.myCentre.myEnvelope > 0;
		}
		case QC_LwoID('T', 'C', 'L', 'R'):
			if (!imageFlag)
				PrivReadBytesColour(myReader, texture->myProcedural.myValue);
			return true;
		case QC_LwoID('T', 'V', 'A', 'L'): texture->myProcedural.myValue[0] = PrivFixed(myReader); return true;
		case QC_LwoID('T', 'A', 'M', 'P'):
			if (imageFlag)
				image.myAmplitude.myValue = QC_LwoReadValueF4(myReader);
			return true;
		case QC_LwoID('T', 'I', 'M', 'G'):
		{
			char* name = QC_LwoReadValueS0(myReader);
			if (!name)
				return false;
			image.myClip = QC_LwoAddImageClip(name, myObject);
			std::free(name);
			return image.myClip > 0;
		}
		case QC_LwoID('T', 'A', 'A', 'S'):
			image.myAntialiasingStrength = QC_LwoReadValueF4(myReader);
			image.myAntialiasingFlags = 1;
			return true;
		case QC_LwoID('T', 'R', 'E', 'F'):
			// A repeated TREF replaces the name, so the old one is freed first.
			std::free(mapping.myReferenceObject);
			mapping.myReferenceObject = PrivReadText(myReader, aLength);
			return mapping.myReferenceObject != nullptr;
		case QC_LwoID('T', 'O', 'P', 'C'): texture->myOpacity.myValue = QC_LwoReadValueF4(myReader); return true;
		case QC_LwoID('T', 'F', 'P', '0'):
			if (imageFlag)
				image.myWrapAmountWidth.myValue = QC_LwoReadValueF4(myReader);
			return true;
		case QC_LwoID('T', 'F', 'P', '1'):
			if (imageFlag)
				image.myWrapAmountHeight.myValue = QC_LwoReadValueF4(myReader);
			return true;
		default:
			return true;
		}
	}

	// Reads chunks until the form is used up. Polygons refer to points already in the layer, so a
	// PNTS has to precede the POLS that uses it. False leaves the object partly filled for the
	// caller to free.
	bool PrivReadLwobChunks(Reader& aReader, QC_LwoObject* anObject, u32 aFormSize)
	{
		QF_File& file = *aReader.myFile;
		QC_LwoLayer* layer = anObject->myLayers;
		for (;;)
		{
			aReader.myByteCount = 0;
			const u32 id = QC_LwoReadValueID4(aReader);
			u32 length = QC_LwoReadValueU4(aReader);
			if (aReader.HasFailed() || !ChunkFits(file, aFormSize, length))
				return false;
			// Chunks are padded to an even size: a length of 7 takes 8 bytes in the file, while 8
			// stays 8. The fit is tested on the length as stored, before this rounding.
			length += length & 1;
			// The header's 8 bytes are dropped from the count, so from here it measures the
			// chunk's contents alone and can be compared with length.
			aReader.myByteCount = 0;
			bool readFlag = true;
			switch (id)
			{
			case QC_LwoID('P', 'N', 'T', 'S'):
				readFlag = ReadPoints(aReader, layer, length);
				break;
			case QC_LwoID('P', 'O', 'L', 'S'):
				readFlag = QC_LwoReadLwobPolygons(aReader, length, layer);
				break;
			case QC_LwoID('S', 'R', 'F', 'S'):
				readFlag = ReadTags(aReader, anObject->myTags, s32(length));
				break;
			case QC_LwoID('S', 'U', 'R', 'F'):
			{
				QC_LwoSurface* surface = QC_LwoReadLwobSurface(aReader, length, anObject);
				if (!surface)
					return false;
				QC_LwoListAppend(reinterpret_cast<void**>(&anObject->mySurfaces), surface);
				++anObject->mySurfaceCount;
				break;
			}
			default:
				break;
			}
			// Whatever a chunk's reader left is skipped, which for an unknown chunk is all of it.
			// Having read beyond the length fails the file, and that test must come before the
			// subtraction, which would otherwise go negative and turn into a huge skip.
			if (!readFlag || aReader.HasFailed() || aReader.myByteCount > s32(length) ||
				!QC_LwoSkip(aReader, u32(s32(length) - aReader.myByteCount)))
				return false;
			// The form size leaves out the 8 bytes of the form's own id and size. A form of 100
			// bytes therefore ends at file position 108.
			if (u64(file.GetPosition()) - 8 >= aFormSize)
				return true;
		}
	}
}

QC_LwoObject* QC_LwoLoadLwob(const char* aPath)
{
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
		return nullptr;
	Reader reader = {&file, 0};
	const u32 form = QC_LwoReadValueID4(reader);
	const u32 formSize = QC_LwoReadValueU4(reader);
	const u32 type = QC_LwoReadValueID4(reader);
	// Three fields of four bytes each; any other count means that the header was not read whole.
	if (reader.myByteCount != 12 || form != ID_FORM || type != ID_LWOB)
		return nullptr;
	QC_LwoObject* object = New<QC_LwoObject>();
	if (!object)
		return nullptr;
	// The format has no layers of its own, so all points and polygons go into this one. Its
	// allocation is checked below, together with the chunks, so both failures share one way out.
	object->myLayers = New<QC_LwoLayer>();
	object->myLayerCount = 1;
	const bool readFlag = object->myLayers && PrivReadLwobChunks(reader, object, formSize);
	file.Close();
	// FinishObject runs only after all chunks were read, with the file already closed. If either
	// step fails, the whole object is freed, so a caller never gets a partial one.
	if (!readFlag || !FinishObject(object))
	{
		QC_LwoObject::Free(object);
		return nullptr;
	}
	return object;
}

// Reads the chunk twice: once to count, once to store. The arrays are grown a single time between
// the passes, because each polygon keeps a pointer into the shared vertex array and growing it
// during the second pass could leave those pointers dangling.
bool QC_LwoReadLwobPolygons(Reader& aReader, u32 aLength, QC_LwoLayer* aLayer)
{
	const u32 position = aReader.myFile->GetPosition();
	const s32 counted = aReader.myByteCount;
	const s32 end = counted + s32(aLength);

	// First pass: the number of polygons and vertex references.
	s64 polygons = 0;
	s64 vertices = 0;
	while (!aReader.HasFailed() && aReader.myByteCount < end)
	{
		const u32 vertexCount = QC_LwoReadValueU2(aReader);
		for (u32 i = 0; i < vertexCount; ++i)
			QC_LwoReadValueU2(aReader);
		// A negative surface number is followed by one more U2, which is consumed and not kept. A
		// triangle thus takes 10 bytes, or 12 with a negative number. Both passes must step over
		// it alike, or the second would lose its place.
		if (QC_LwoReadValueI2(aReader) < 0)
			QC_LwoReadValueU2(aReader);
		++polygons;
		vertices += vertexCount;
	}
	if (!RewindForPolygons(aReader, end, position, counted) || !GrowPolygons(aLayer, polygons, vertices))
		return false;
	QC_LwoPolygonList& list = aLayer->myPolygons;

	const QC_LwoPointList& points = aLayer->myPoints;
	for (s64 p = 0; p < polygons; ++p)
	{
		QC_LwoPolygon& polygon = list.myPolygons[list.myCount];
		polygon.myType = QC_LwoID('F', 'A', 'C', 'E');
		polygon.myVertexCount = QC_LwoReadValueU2(aReader);
		polygon.myVertices = list.myVertices + list.myVertexCount;
		for (s32 v = 0; v < polygon.myVertexCount; ++v)
		{
			// The sum is formed in 64 bits and checked before it is narrowed. An index of 5 with
			// an offset of 100 means point 105, which needs at least 106 points in the layer.
			const s64 point = s64(QC_LwoReadValueU2(aReader)) + points.myOffset;
			if (point >= points.myCount)
				return false;
			polygon.myVertices[v].myPoint = s32(point);
		}
		const s32 surface = QC_LwoReadValueI2(aReader);
		if (surface < 0)
			QC_LwoReadValueU2(aReader);
		// Surface numbers count from 1; 0 gives -1, which the surface
		// assignment refuses.
		polygon.mySurfaceTag = (surface < 0 ? -surface : surface) - 1;
		// The counts advance only once the polygon is complete, so one refused halfway is not part
		// of the list. They also give the next polygon its slot and the start of its vertices.
		++list.myCount;
		list.myVertexCount += polygon.myVertexCount;
	}
	return !aReader.HasFailed();
}

QC_LwoSurface* QC_LwoReadLwobSurface(Reader& aReader, u32 aLength, QC_LwoObject* anObject)
{
	QC_LwoSurface* surface = DefaultSurface();
	if (!surface)
		return nullptr;
	// Taken before the name is read, since the name is part of aLength.
	const s32 end = aReader.myByteCount + s32(aLength);
	surface->myName = QC_LwoReadValueS0(aReader);
	// Made afresh for each surface, so a texture or shader of the previous surface cannot receive
	// this one's sub-chunks.
	QR_LwobSurfaceReader reader{aReader, anObject, surface};
	if (!surface->myName ||
		!ReadSubChunks(aReader, end, [&](u32 anId, u32 aSubLength) { return reader.Surface(anId, aSubLength); }))
	{
		QC_LwoFreeSurface(surface);
		return nullptr;
	}
	return surface;
}

// Takes over aText, which must come from malloc: a procedural texture keeps it as its name, an
// image map frees it after parsing, and a failed allocation frees it too.
QC_LwoTexture* QC_LwoCreateLwobTexture(char* aText)
{
	QC_LwoTexture* texture = New<QC_LwoTexture>();
	if (!texture)
	{
		std::free(aText);
		return nullptr;
	}
	for (s32 i = 0; i < 3; ++i)
		texture->myMapping.mySize.myValue[i] = 1.0f;
	texture->myOpacity.myValue = 1.0f;
	texture->myEnabled = 1;
	if (!QC_StrStrI(aText, "Image Map"))
	{
		texture->myType = QC_LwoID('P', 'R', 'O', 'C');
		texture->myProcedural.myName = aText;
		return texture;
	}
	texture->myType = ID_IMAP;
	const char* projections[] = {"Planar", "Cylindrical", "Spherical", "Cubic", "Front"};
	// The first word of the table found in the text gives the projection: "Cylindrical Image Map"
	// gives 1. If none is found, the projection keeps its initial value.
	for (s32 i = 0; i < 5; ++i)
	{
		if (std::strstr(aText, projections[i]))
		{
			texture->myImageMap.myProjection = i;
			break;
		}
	}
	texture->myImageMap.myAntialiasingStrength = 1.0f;
	texture->myImageMap.myAmplitude.myValue = 1.0f;
	std::free(aText);
	return texture;
}

s32 QC_LwoAddTextureVelocity(const f32* aVelocity, const f32* aCentre, QC_LwoObject* anObject)
{
	// Indices continue from the envelopes already present. With four on the object, the new ones
	// get 5, 6 and 7, and 5 is returned.
	const s32 first = anObject->myEnvelopeCount + 1;
	for (s32 i = 0; i < 3; ++i)
	{
		QC_LwoEnvelope* envelope = New<QC_LwoEnvelope>();
		QC_LwoKey* start = New<QC_LwoKey>();
		QC_LwoKey* end = New<QC_LwoKey>();
		char* name = PrivCopyText("Position.X", 10);
		// Nothing is linked yet, so plain frees are enough here, and those that are null do no
		// harm. Envelopes finished for earlier axes stay with the object.
		if (!envelope || !start || !end || !name)
		{
			std::free(envelope);
			std::free(start);
			std::free(end);
			std::free(name);
			return 0;
		}
		// Position 9 is the last letter of the name, so the three passes give X, Y and Z.
		name[9] = char('X' + i);
		envelope->myIndex = first + i;
		envelope->myType = 0x0301 + i;
		envelope->myName = name;
		start->myShape = QC_LwoID('L', 'I', 'N', 'E');
		start->myTime = 0.0f;
		start->myValue = aCentre[i];
		end->myShape = QC_LwoID('L', 'I', 'N', 'E');
		end->myTime = 1.0f;
		// The end key lies 30 velocities from the centre at time 1. A centre of 2 and a velocity
		// of 0.1 move from 2 to 5.
		end->myValue = aCentre[i] + 30.0f * aVelocity[i];
		// Appended in time order, the same order that ReadEnvelope keeps for keys from a file.
		QC_LwoListAppend(reinterpret_cast<void**>(&envelope->myKeys), start);
		QC_LwoListAppend(reinterpret_cast<void**>(&envelope->myKeys), end);
		envelope->myKeyCount = 2;
		envelope->myBehavior[0] = 5;
		envelope->myBehavior[1] = 5;
		QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myEnvelopes), envelope);
		++anObject->myEnvelopeCount;
	}
	return first;
}

// Adds a clip for each call without looking for an earlier one of the same name. The result is the
// clip's index, counted from 1, or 0 on a failure.
s32 QC_LwoAddImageClip(const char* aName, QC_LwoObject* anObject)
{
	QC_LwoClip* clip = QC_LwoNewClip();
	if (!clip)
		return 0;
	const char* sequence = std::strstr(aName, "(sequence)");
	// In "walk (sequence)" the mark starts at 5, so the length is 4 and the prefix is "walk". A
	// mark at the very start gives 0, because subtracting one there would wrap to a huge length.
	if (sequence)
	{
		// The name is cut at the character before the mark (its blank).
		const std::size_t length = sequence > aName ? std::size_t(sequence - aName) - 1 : 0;
		clip->myType = QC_LwoID('I', 'S', 'E', 'Q');
		clip->myPrefix = PrivCopyText(aName, length);
		clip->myDigits = 3;
	}
	else
	{
		clip->myType = QC_LwoID('S', 'T', 'I', 'L');
		clip->myName = PrivCopyText(aName, std::strlen(aName));
	}
	// Each branch sets just one of the two, so both null means that the copy failed.
	if (!clip->myPrefix && !clip->myName)
	{
		QC_LwoFreeClip(clip);
		return 0;
	}
	// Counted only once the clip is complete, so a failed one uses up no index.
	clip->myIndex = ++anObject->myClipCount;
	QC_LwoListAppend(reinterpret_cast<void**>(&anObject->myClips), clip);
	return clip->myIndex;
}
