// Surfaces of a LightWave object: the SURF chunk with its shading values,
// texture blocks (image maps, procedurals, gradients) and shaders.
#include "QC_LwoParts.h"

#include <cstdlib>
#include <cstring>

using namespace QC_LwoParts;

namespace
{
	// Takes 6 bytes, or 8 with the long index form. Only the value and envelope are written; the
	// texture list and its count stay as they are, so a BLOK sub-chunk may come before or after
	// the channel's own sub-chunk.
	void PrivReadTextured(Reader& aReader, QC_LwoTextured& aValue)
	{
		aValue.myValue = QC_LwoReadValueF4(aReader);
		aValue.myEnvelope = s32(QC_LwoReadValueVX(aReader));
	}

	// Frees the strings and arrays of every texture type whatever myType says. This relies on New
	// zero-filling the record, since members of the other types are then null and std::free
	// ignores null. The texture is not unlinked, so it must be off its list or the whole list must
	// be going away.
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

	// Reads the sub-chunks nested inside a TMAP, up to anEnd. The handler itself never refuses:
	// unknown ids are left to ReadSubChunks to skip, and a short file shows up through the
	// reader's failed state.
	bool PrivReadMapping(Reader& aReader, QC_LwoTextureMapping& aMapping, s32 anEnd)
	{
		return ReadSubChunks(aReader, anEnd, [&](u32 anId, u32) {
			switch (anId)
			{
			case QC_LwoID('C', 'N', 'T', 'R'):
				ReadEnvelopedVector(aReader, aMapping.myCentre);
				break;
			case QC_LwoID('S', 'I', 'Z', 'E'):
				ReadEnvelopedVector(aReader, aMapping.mySize);
				break;
			case QC_LwoID('R', 'O', 'T', 'A'):
				ReadEnvelopedVector(aReader, aMapping.myRotation);
				break;
			case QC_LwoID('F', 'A', 'L', 'L'):
				aMapping.myFalloffType = QC_LwoReadValueU2(aReader);
				ReadEnvelopedVector(aReader, aMapping.myFalloff);
				break;
			case QC_LwoID('O', 'R', 'E', 'F'):
				// A repeated OREF replaces the earlier string, which would leak without this free.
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

	// A sub-chunk of an image-map texture.
	bool PrivReadImageMapChunk(Reader& aReader, QC_LwoImageMap& anImage, u32 anId)
	{
		// The length is not passed in because the enclosing ReadSubChunks guards it: bytes left
		// unread here are skipped, and reading past the sub-chunk makes the whole texture fail.
		switch (anId)
		{
		case QC_LwoID('P', 'R', 'O', 'J'):
			anImage.myProjection = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('A', 'X', 'I', 'S'):
			anImage.myAxis = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('I', 'M', 'A', 'G'):
			anImage.myClip = s32(QC_LwoReadValueVX(aReader));
			break;
		case QC_LwoID('V', 'M', 'A', 'P'):
			std::free(anImage.myVMapName);
			anImage.myVMapName = QC_LwoReadValueS0(aReader);
			break;
		case QC_LwoID('W', 'R', 'A', 'P'):
			anImage.myWrapWidth = QC_LwoReadValueU2(aReader);
			anImage.myWrapHeight = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('W', 'R', 'P', 'W'):
			ReadEnveloped(aReader, anImage.myWrapAmountWidth);
			break;
		case QC_LwoID('W', 'R', 'P', 'H'):
			ReadEnveloped(aReader, anImage.myWrapAmountHeight);
			break;
		case QC_LwoID('A', 'A', 'S', 'T'):
			anImage.myAntialiasingFlags = QC_LwoReadValueU2(aReader);
			anImage.myAntialiasingStrength = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('P', 'I', 'X', 'B'):
			anImage.myPixelBlending = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('S', 'T', 'C', 'K'):
			anImage.myStickyFlag = QC_LwoReadValueU2(aReader);
			// Only the value is read, so the envelope of myStickyTime keeps its zero; further
			// bytes of the sub-chunk are skipped by the caller.
			anImage.myStickyTime.myValue = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('T', 'A', 'M', 'P'):
			ReadEnveloped(aReader, anImage.myAmplitude);
			break;
		default:
			break;
		}
		return true;
	}

	// A sub-chunk of a procedural texture that ends at anEnd.
	bool PrivReadProceduralChunk(Reader& aReader, QC_LwoProcedural& aProcedural, u32 anId, s32 anEnd)
	{
		switch (anId)
		{
		case QC_LwoID('A', 'X', 'I', 'S'):
			aProcedural.myAxis = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('V', 'A', 'L', 'U'):
			// Reads as many of the three values as the sub-chunk holds: 12 bytes fill all three, 4
			// bytes only the first. The loop also ends once the reader has failed, since BytesLeft
			// is then 0.
			for (u32 i = 0; i < 3 && BytesLeft(aReader, anEnd) >= 4; ++i)
				aProcedural.myValue[i] = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('F', 'U', 'N', 'C'):
			// Both pointers are overwritten unconditionally just below, so neither stays dangling;
			// an early return added in between would let PrivFreeTexture free them twice.
			std::free(aProcedural.myName);
			std::free(aProcedural.myData);
			aProcedural.myName = QC_LwoReadValueS0(aReader);
			// Whatever follows the name is the data. In a 20-byte FUNC whose name is "Abc" (4
			// bytes with its terminator), 16 bytes remain. With none left the data is null, which
			// is not a failure.
			aProcedural.myDataSize = BytesLeft(aReader, anEnd);
			aProcedural.myData = QC_LwoReadValueBytes(aReader, aProcedural.myDataSize);
			break;
		default:
			break;
		}
		return true;
	}

	// A sub-chunk of aLength bytes of a gradient texture.
	bool PrivReadGradientChunk(Reader& aReader, QC_LwoGradient& aGradient, u32 anId, u32 aLength)
	{
		switch (anId)
		{
		case QC_LwoID('P', 'N', 'A', 'M'):
			std::free(aGradient.myParameterName);
			aGradient.myParameterName = QC_LwoReadValueS0(aReader);
			break;
		case QC_LwoID('I', 'N', 'A', 'M'):
			std::free(aGradient.myItemName);
			aGradient.myItemName = QC_LwoReadValueS0(aReader);
			break;
		case QC_LwoID('G', 'R', 'S', 'T'):
			aGradient.myStart = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('G', 'R', 'E', 'N'):
			aGradient.myEnd = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('G', 'R', 'P', 'T'):
			aGradient.myRepeat = QC_LwoReadValueU2(aReader);
			break;
		case QC_LwoID('F', 'K', 'E', 'Y'):
		{
			// A key is five 4-byte floats, the value and four colour components. A length of 50
			// gives 2 keys, and the caller skips the 10 bytes over.
			s64 count = aLength / 20;
			std::free(aGradient.myKeys);
			// Must be null before Resize, which passes the pointer to realloc. It also keeps
			// PrivFreeTexture from freeing the old block again if Resize fails.
			aGradient.myKeys = nullptr;
			aGradient.myKeyCount = 0;
			if (!Resize(aGradient.myKeys, 0, count))
				return false;
			// Set only once the array exists, so the count never exceeds the entries allocated.
			aGradient.myKeyCount = s32(count);
			for (s64 k = 0; k < count; ++k)
			{
				aGradient.myKeys[k].myValue = QC_LwoReadValueF4(aReader);
				for (s32 c = 0; c < 4; ++c)
					aGradient.myKeys[k].myRgba[c] = QC_LwoReadValueF4(aReader);
			}
			break;
		}
		case QC_LwoID('I', 'K', 'E', 'Y'):
		{
			// One 2-byte entry each, so 6 bytes give 3. Sub-chunk lengths arrive padded to even,
			// so nothing is left over. The same free, clear and resize order as for FKEY applies.
			s64 count = aLength / 2;
			std::free(aGradient.myInterpolations);
			aGradient.myInterpolations = nullptr;
			aGradient.myInterpolationCount = 0;
			if (!Resize(aGradient.myInterpolations, 0, count))
				return false;
			aGradient.myInterpolationCount = s32(count);
			for (s64 k = 0; k < count; ++k)
				aGradient.myInterpolations[k] = s16(QC_LwoReadValueU2(aReader));
			break;
		}
		default:
			break;
		}
		return true;
	}

	// The sub-chunks after the block header, by texture type.
	bool PrivReadTextureBody(Reader& aReader, QC_LwoTexture* aTexture, s32 anEnd)
	{
		return ReadSubChunks(aReader, anEnd, [&](u32 anId, u32 aLength) {
			// The handler runs with the count at the start of the sub-chunk's payload, so this is
			// where the payload ends. It has to be taken before anything is read.
			s32 end = aReader.myByteCount + s32(aLength);
			// Tested before the type because all texture types share the mapping.
			if (anId == QC_LwoID('T', 'M', 'A', 'P'))
				return PrivReadMapping(aReader, aTexture->myMapping, end);
			if (aTexture->myType == QC_LwoID('I', 'M', 'A', 'P'))
				return PrivReadImageMapChunk(aReader, aTexture->myImageMap, anId);
			if (aTexture->myType == QC_LwoID('P', 'R', 'O', 'C'))
				return PrivReadProceduralChunk(aReader, aTexture->myProcedural, anId, end);
			// Everything else is a gradient: PrivReadBlock lets only IMAP, PROC and GRAD through
			// to here.
			return PrivReadGradientChunk(aReader, aTexture->myGradient, anId, aLength);
		});
	}

	// The texture list of a channel, or null for a channel without one.
	QC_LwoTexture** PrivChannelList(QC_LwoSurface* aSurface, u32 aChannel, s32** aCountOut)
	{
		// Pairs a channel id with the surface member that holds its texture list. A channel added
		// here also needs its member in the list array of QC_LwoFreeSurface, or its textures leak.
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
		// Colour stands apart because its list and count lie directly in the surface, not in a
		// QC_LwoTextured.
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
		// Also the result for a texture whose header had no CHAN, as its channel is then 0. The
		// count pointer is left unset, so the caller must test the list first.
		return nullptr;
	}

	// Reads one texture block: the ordinal string, header sub-chunks up to aHeaderEnd, then the
	// body up to aBlockEnd. The texture belongs to this function until Insert links it into its
	// channel's list; before that, each way out has to free it.
	bool PrivReadTexture(Reader& aReader, QC_LwoSurface* aSurface, u32 aType, s32 aHeaderEnd, s32 aBlockEnd)
	{
		QC_LwoTexture* texture = New<QC_LwoTexture>();
		if (!texture)
			return false;
		// Needed before the body is read, since PrivReadTextureBody picks its handler by this
		// type. The values set here are the non-zero defaults, which stay when the file leaves out
		// their sub-chunks.
		texture->myType = aType;
		texture->myOpacity.myValue = 1.0f;
		texture->myEnabled = 1;
		for (s32 i = 0; i < 3; ++i)
			texture->myMapping.mySize.myValue[i] = 1.0f;
		texture->myOrdinal = QC_LwoReadValueS0(aReader);
		// The body is read only if the header ended exactly at aHeaderEnd; otherwise the count
		// would not stand on a sub-chunk boundary.
		bool readFlag = ReadSubChunks(aReader, aHeaderEnd, [&](u32 anId, u32) {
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
				ReadEnveloped(aReader, texture->myOpacity);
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
		// The channel is known only after the header has been read, so the list cannot be chosen
		// earlier.
		QC_LwoTexture** list = readFlag ? PrivChannelList(aSurface, texture->myChannel, &count) : nullptr;
		if (!list)
		{
			PrivFreeTexture(texture);
			// Two cases meet here. A failed read returns false and stops the surface. A texture
			// with an unknown channel is dropped but returns true, because the block was consumed
			// to its end and reading can go on.
			return readFlag;
		}
		const char* ordinal = texture->myOrdinal ? texture->myOrdinal : "";
		// Keeps the list in ascending ordinal order. The comparison is strict, so a texture goes
		// after those with an equal ordinal and file order decides between them: inserting "b"
		// into "a", "b", "c" puts it just before "c".
		Insert(list, texture, [&](QC_LwoTexture* anOther) {
			return std::strcmp(ordinal, anOther->myOrdinal ? anOther->myOrdinal : "") < 0;
		});
		++*count;
		return true;
	}

	// Follows the same course as PrivReadTexture, with ordinal, header and body in that order, but
	// a surface has a single shader list, so no channel is looked up.
	bool PrivReadShader(Reader& aReader, QC_LwoSurface* aSurface, s32 aHeaderEnd, s32 aBlockEnd)
	{
		QC_LwoPlugin* shader = New<QC_LwoPlugin>();
		if (!shader)
			return false;
		// Holds unless the header carries an ENAB, which replaces the whole value.
		shader->myFlags = 1;
		shader->myOrdinal = QC_LwoReadValueS0(aReader);
		bool readFlag = ReadSubChunks(aReader, aHeaderEnd, [&](u32 anId, u32) {
			if (anId == QC_LwoID('E', 'N', 'A', 'B'))
				shader->myFlags = QC_LwoReadValueU2(aReader);
			return true;
		}) && ReadSubChunks(aReader, aBlockEnd, [&](u32 anId, u32 aLength) {
			if (anId == QC_LwoID('F', 'U', 'N', 'C'))
			{
				s32 end = aReader.myByteCount + s32(aLength);
				std::free(shader->myName);
				std::free(shader->myData);
				shader->myName = QC_LwoReadValueS0(aReader);
				// The data is what the name leaves of the sub-chunk, so the name has to be read
				// first.
				shader->myDataSize = BytesLeft(aReader, end);
				shader->myData = QC_LwoReadValueBytes(aReader, shader->myDataSize);
			}
			return true;
		});
		if (!readFlag)
		{
			FreePlugin(shader);
			return false;
		}
		const char* ordinal = shader->myOrdinal ? shader->myOrdinal : "";
		// Ascending by ordinal, with equal ordinals in file order, as for textures.
		Insert(&aSurface->myShaders, shader, [&](QC_LwoPlugin* anOther) {
			return std::strcmp(ordinal, anOther->myOrdinal ? anOther->myOrdinal : "") < 0;
		});
		++aSurface->myShaderCount;
		return true;
	}

	bool PrivReadBlock(Reader& aReader, QC_LwoSurface* aSurface, u32 aLength)
	{
		// Taken before the type and header length are read, as aLength covers them too. With the
		// count at 100 and a length of 60 the block ends at 160; after those 6 bytes, a 20-byte
		// header ends at 126.
		s32 blockEnd = aReader.myByteCount + s32(aLength);
		u32 type = QC_LwoReadValueID4(aReader);
		u32 headerLength = QC_LwoReadValueU2(aReader);
		headerLength += headerLength & 1;
		s32 headerEnd = aReader.myByteCount + s32(headerLength);
		// Besides a header that is too long, this catches a block shorter than its own 6 leading
		// bytes, as the count has then already passed blockEnd.
		if (aReader.HasFailed() || headerEnd > blockEnd)
			return false;
		if (type == QC_LwoID('I', 'M', 'A', 'P') || type == QC_LwoID('P', 'R', 'O', 'C') || type == QC_LwoID('G', 'R', 'A', 'D'))
			return PrivReadTexture(aReader, aSurface, type, headerEnd, blockEnd);
		if (type == QC_LwoID('S', 'H', 'D', 'R'))
			return PrivReadShader(aReader, aSurface, headerEnd, blockEnd);
		// An unknown block type is no error: the ReadSubChunks loop in ReadSurface skips the rest
		// of it.
		return true;
	}
}

QC_LwoSurface* QC_LwoParts::DefaultSurface()
{
	// Zero-filling leaves the lists empty and the envelopes and counts at 0, so only defaults
	// other than zero are set below. The caller owns the result and releases it with
	// QC_LwoFreeSurface.
	QC_LwoSurface* surface = New<QC_LwoSurface>();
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

bool QC_LwoParts::ReadSurface(Reader& aReader, QC_LwoObject* anObject, s32 anEnd)
{
	QC_LwoSurface* surface = DefaultSurface();
	if (!surface)
		return false;
	// Linked in before anything is read, so a surface that fails halfway stays reachable through
	// the object. For that reason the failing paths below must not free it.
	QC_LwoListAppend(reinterpret_cast<void**>(&anObject->mySurfaces), surface);
	++anObject->mySurfaceCount;
	// The two names stand ahead of the sub-chunks without ids of their own, so both must be read,
	// in this order, before the loop starts. An empty name is stored as "\x01", not as "".
	surface->myName = QC_LwoReadValueS0(aReader);
	surface->mySourceName = QC_LwoReadValueS0(aReader);
	// Sub-chunks may come in any order, and a repeated value overwrites the earlier one. Those
	// that are absent leave the values from DefaultSurface.
	return ReadSubChunks(aReader, anEnd, [&](u32 anId, u32 aLength) {
		s32 end = aReader.myByteCount + s32(aLength);
		switch (anId)
		{
		case QC_LwoID('C', 'O', 'L', 'R'):
			ReadVector(aReader, surface->myColour);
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
			// Writes the same field as ALPH, so the later of the two in the file wins.
			surface->myAlphaValue = QC_LwoReadValueF4(aReader);
			break;
		case QC_LwoID('C', 'L', 'R', 'H'):
			ReadEnveloped(aReader, surface->myColourHighlights);
			break;
		case QC_LwoID('C', 'L', 'R', 'F'):
			ReadEnveloped(aReader, surface->myColourFilter);
			break;
		case QC_LwoID('A', 'D', 'T', 'R'):
			ReadEnveloped(aReader, surface->myAdditiveTransparency);
			break;
		case QC_LwoID('S', 'H', 'R', 'P'):
			ReadEnveloped(aReader, surface->myDiffuseSharpness);
			break;
		case QC_LwoID('G', 'V', 'A', 'L'):
			ReadEnveloped(aReader, surface->myGlow);
			break;
		case QC_LwoID('L', 'I', 'N', 'E'):
			// The mere presence of LINE turns this on; the flags are stored as they come.
			surface->myLineEnabled = 1;
			surface->myLineFlags = QC_LwoReadValueU2(aReader);
			// The size is optional. A 2-byte LINE ends after the flags, and reading on would run
			// into the next sub-chunk and fail the surface.
			if (BytesLeft(aReader, end) >= 4)
				ReadEnveloped(aReader, surface->myLineSize);
			break;
		case QC_LwoID('B', 'L', 'O', 'K'):
			// The one case that can refuse by itself: a malformed block ends the reading of the
			// whole surface.
			return PrivReadBlock(aReader, surface, aLength);
		default:
			break;
		}
		return true;
	});
}

// Releases a surface with its names, textures and shaders; null is accepted. Neighbours in an
// object's list are not relinked, so the caller must unlink the surface first or be discarding the
// whole list.
void QC_LwoFreeSurface(QC_LwoSurface* aSurface)
{
	if (!aSurface)
		return;
	std::free(aSurface->myName);
	std::free(aSurface->mySourceName);
	FreeList(aSurface->myColourTextures, PrivFreeTexture);
	// Has to name every member that PrivChannelList can hand out, since each may own a texture
	// list. Colour is freed separately above.
	QC_LwoTextured* lists[] = {&aSurface->myLuminosity, &aSurface->myDiffuse, &aSurface->mySpecular,
		&aSurface->myGlossiness, &aSurface->myReflection, &aSurface->myTransparency, &aSurface->myTranslucency,
		&aSurface->myRefractionIndex, &aSurface->myBump};
	for (QC_LwoTextured* list : lists)
		FreeList(list->myTextures, PrivFreeTexture);
	FreeList(aSurface->myShaders, FreePlugin);
	// Comes last because the list heads are read from the surface itself.
	std::free(aSurface);
}
