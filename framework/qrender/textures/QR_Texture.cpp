// QR_Texture: lookup, creation, resizing, mip levels, release and the
// device-loss passes of the texture list.
#include "QR_Texture.h"
#include "QR_TextureStreaming.h"

#include "QC_Debug.h"
#include "QC_HashMap.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_File.h"
#include "QR_Error.h"
#include "QR_Render.h"

#include <cstdio>
#include <cstring>

namespace
{
	// The list head and the lookup table, under the resource lock.
	QR_Texture* ourFirstTexture = nullptr;
	// Atomic because the constructor draws the id before it takes the resource lock; ids start at
	// 1.
	std::atomic<s32> ourNextTextureId{0};

	QC_HashMap<const char*, QR_Texture*>& PrivTable()
	{
		// Built on the first call, so it is ready even for a texture made while other statics are
		// still being constructed.
		static QC_HashMap<const char*, QR_Texture*> ourTable;
		return ourTable;
	}

	constexpr u32 SUFFIX_SIZE = 64;
	constexpr u32 NAME_SIZE = 512;
	constexpr u32 EXTENSION_SIZE = 64;
	thread_local char ourThreadSuffix[SUFFIX_SIZE] = "";
	char ourGlobalSuffix[SUFFIX_SIZE] = "";
	char ourFallbackName[256] = "";
	// Borrowed, not owned: it points to a file object of PrivCreateUnderFile or of a SetThreadFile
	// caller.
	thread_local QF_File* ourThreadFile = nullptr;

	// The position plus 1 is the myCubeFace value, so PX is 1 and NZ is 6.
	const char* const ourCubeFaces[6] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};

	// Holds the device lock for a scope, so early returns give it back too. Where both locks are
	// needed, the device lock is taken first; keep that order, or two threads can block each
	// other. Both locks are entered again by a thread that already holds them, for instance when
	// ReloadAll calls Create.
	class PrivDeviceLock
	{
	public:
		PrivDeviceLock() { QR_Render::EnterDeviceLock(); }
		~PrivDeviceLock() { QR_Render::LeaveDeviceLock(); }
		PrivDeviceLock(const PrivDeviceLock&) = delete;
		PrivDeviceLock& operator=(const PrivDeviceLock&) = delete;
	};

	class PrivResourceLock
	{
	public:
		PrivResourceLock() { QR_Render::EnterResourceLock(); }
		~PrivResourceLock() { QR_Render::LeaveResourceLock(); }
		PrivResourceLock(const PrivResourceLock&) = delete;
		PrivResourceLock& operator=(const PrivResourceLock&) = delete;
	};

	void PrivCopyText(char* aDestination, u32 aSize, const char* aText)
	{
		// A null text becomes an empty one, and a long text is cut to aSize - 1 characters.
		std::snprintf(aDestination, aSize, "%s", aText ? aText : "");
	}

	// The index of the extension's "." (the last one after the last
	// separator), or -1.
	s32 PrivExtensionIndex(const char* aName)
	{
		const char* dot = std::strrchr(aName, '.');
		if (!dot)
			return -1;
		// A separator behind the dot means that the dot belongs to a folder: "a.b/c" gives -1,
		// "a/b.tga" gives 3.
		for (const char* at = dot; *at; ++at)
		{
			if (*at == '/' || *at == '\\')
				return -1;
		}
		return s32(dot - aName);
	}

	// "\" becomes "/", the extension goes; the case is kept.
	QC_Str<char> PrivNormalise(const char* aName)
	{
		QC_Str<char> name(aName);
		s32 dot = PrivExtensionIndex(name);
		// Only the last extension is cut: "A\B.v2.tga" becomes "A/B.v2".
		if (dot >= 0)
			name.SetLength(u32(dot));
		name.Replace("\\", "/");
		return name;
	}

	// The next power of two (1 for sides below 1); every side above 2048
	// becomes 4096.
	s32 PrivRoundUp(s32 aSide)
	{
		// 600 becomes 1024 and 512 stays 512. Answering large sides here also keeps the doubling
		// below from overflowing.
		if (aSide > 2048)
			return 4096;
		s32 side = 1;
		while (side < aSide)
			side *= 2;
		return side;
	}

	s32 PrivHalve(s32 aSide)
	{
		// Stopping at 1 lets the other side go on shrinking: 16 x 1 becomes 8 x 1.
		return aSide > 1 ? aSide / 2 : 1;
	}

	// The source index of target index anIndex when aNew indices cover aOld:
	// the nearest (ties up) or the integer part of anIndex x aOld / aNew.
	s32 PrivSourceIndex(s32 anIndex, s32 anOld, s32 aNew, bool aNearestFlag)
	{
		// Index 1 of 4 over 6 source indices lies at 1.5: nearest gives 2, the integer part 1.
		// Rounding up can pass the end, as index 3 of 4 over 2 does, hence the clamp.
		const f64 position = f64(anIndex) * f64(anOld) / f64(aNew);
		s32 index = s32(aNearestFlag ? position + 0.5 : position);
		return index < anOld ? index : anOld - 1;
	}

	// Step 4 of Create: the picture at the target size (new[]).
	u32* PrivResample(const u32* aSource, s32 anOldWidth, s32 anOldHeight, s32 aWidth, s32 aHeight, bool aScaleFlag)
	{
		// The caller owns the array and frees it with delete[].
		u32* target = new u32[size_t(aWidth) * size_t(aHeight)];
		for (s32 row = 0; row < aHeight; ++row)
		{
			u32* out = target + size_t(row) * size_t(aWidth);
			s32 sourceRow = row;
			// Rows are sampled when scaling is asked for or the picture gets lower. Otherwise they
			// are copied one to one, and rows past the source become zero texels.
			if (aScaleFlag || aHeight < anOldHeight)
				sourceRow = PrivSourceIndex(row, anOldHeight, aHeight, true);
			else if (row >= anOldHeight)
			{
				std::memset(out, 0, size_t(aWidth) * sizeof(u32));
				continue;
			}
			const u32* in = aSource + size_t(sourceRow) * size_t(anOldWidth);
			if (aScaleFlag)
			{
				for (s32 column = 0; column < aWidth; ++column)
					out[column] = in[PrivSourceIndex(column, anOldWidth, aWidth, false)];
			}
			else if (aWidth > anOldWidth)
			{
				// Widening without scaling pads on the right: 100 source columns in a width of 128
				// leave 28 zero texels.
				std::memcpy(out, in, size_t(anOldWidth) * sizeof(u32));
				std::memset(out + anOldWidth, 0, size_t(aWidth - anOldWidth) * sizeof(u32));
			}
			else if (aWidth < anOldWidth)
			{
				// Narrowing without scaling takes every step-th column; 1024 to 256 gives a step
				// of 4.
				const s32 step = anOldWidth / aWidth;
				for (s32 column = 0; column < aWidth; ++column)
					out[column] = in[size_t(column) * size_t(step)];
			}
			else
				std::memcpy(out, in, size_t(aWidth) * sizeof(u32));
		}
		return target;
	}

	// The next mip level: each texel is the per-byte mean of the texels of
	// the previous level it covers (2 x 2, or 2 along a side that is already
	// 1), the sum shifted right by 2 or 1.
	u32* PrivNextLevel(const u32* aLevel, s32 aWidth, s32 aHeight, s32 aNewWidth, s32 aNewHeight)
	{
		u32* level = new u32[size_t(aNewWidth) * size_t(aNewHeight)];
		// A side of 1 has no second texel to average, so its span is 1. The shift matches the
		// number of texels summed: 2 for four, 1 for two, 0 for one.
		const s32 spanX = aWidth > 1 ? 2 : 1;
		const s32 spanY = aHeight > 1 ? 2 : 1;
		const s32 shift = (spanX - 1) + (spanY - 1);
		for (s32 y = 0; y < aNewHeight; ++y)
		{
			for (s32 x = 0; x < aNewWidth; ++x)
			{
				u32 sums[4] = {0, 0, 0, 0};
				for (s32 dy = 0; dy < spanY; ++dy)
				{
					for (s32 dx = 0; dx < spanX; ++dx)
					{
						// The new sides are half the old ones rounded down, so the second texel
						// still lies inside; an odd last column or row is left out.
						const u32 texel = aLevel[size_t(y * spanY + dy) * size_t(aWidth) + size_t(x * spanX + dx)];
						// The bytes are summed apart so that no carry runs into the next one. The
						// later shift rounds down: 1 + 2 + 2 + 2 = 7 gives 1.
						for (s32 channel = 0; channel < 4; ++channel)
							sums[channel] += (texel >> (8 * channel)) & 0xFF;
					}
				}
				u32 texel = 0;
				for (s32 channel = 0; channel < 4; ++channel)
					texel |= (sums[channel] >> shift) << (8 * channel);
				level[size_t(y) * size_t(aNewWidth) + size_t(x)] = texel;
			}
		}
		return level;
	}

	// The bit length of aValue (0 for 0).
	s32 PrivBitLength(s32 aValue)
	{
		// 8 gives 4 and 5 gives 3; Create uses this as a number of mip levels.
		s32 length = 0;
		for (u32 value = u32(aValue); value; value >>= 1)
			++length;
		return length;
	}

	// 32-bit A, R, G, B image bytes as texels 0xAARRGGBB (new[]).
	u32* PrivTexelsOfImage(const QC_Image& anImage)
	{
		// Reads 4 bytes per pixel, so the image must already be converted to 32 bits. The bytes 80
		// 10 20 30 (hex) become 0x80102030.
		const size_t count = size_t(anImage.myWidth) * size_t(anImage.myHeight);
		u32* texels = new u32[count];
		for (size_t i = 0; i < count; ++i)
		{
			const u8* pixel = anImage.myData + i * 4;
			texels[i] = (u32(pixel[0]) << 24) | (u32(pixel[1]) << 16) | (u32(pixel[2]) << 8) | u32(pixel[3]);
		}
		return texels;
	}
}

QR_Texture::QR_Texture()
	: myId(ourNextTextureId.fetch_add(1) + 1)
{
	// The texture joins the list at the head here, before it is loaded; the lookup table gets it
	// only after a successful load.
	PrivResourceLock lock;
	myNext = ourFirstTexture;
	if (ourFirstTexture)
		ourFirstTexture->myPrevious = this;
	ourFirstTexture = this;
}

QR_Texture::~QR_Texture()
{
	// Both checks only log; the deletion goes on.
	if (myRefCount.load() != 0)
		QC_ERROR("Deleting texture that is still in use (refcount=%i)! %s", myRefCount.load(), myName.GetText());
	if (myInFlightFlag)
		QC_ERROR("Deleting texture that is still in texture streaming! %s", myName.GetText());
	{
		// Unlinking and leaving the table share one lock, so no other thread can find the texture
		// half removed. The scope ends before the device data is released.
		PrivResourceLock lock;
		if (myPrevious)
			myPrevious->myNext = myNext;
		else if (ourFirstTexture == this)
			ourFirstTexture = myNext;
		if (myNext)
			myNext->myPrevious = myPrevious;
		myNext = myPrevious = nullptr;
		PrivRemoveFromTable();
	}
	ReleaseDeviceData();
}

QR_Texture* QR_Texture::GetTexture(const char* aName, const char* aKey, s32 anAlphaKind, u32 aFlags,
	QR_TexturePicture* aPicture, s32 aLevelOverride)
{
	// Names with a path separator are first tried with the suffixes, then all names as given, then
	// the fallback. A texture returned carries a reference that the caller gives back with
	// Release.
	if (!aName)
		return nullptr;
	if (std::strpbrk(aName, "/\\"))
	{
		// Misses among the variants are expected, so errors are silenced; the previous state is
		// restored on both ways out, as the caller may have silenced them already.
		const bool previousFlag = QR_Error::SetSuppressed(true);
		char base[NAME_SIZE];
		char extension[EXTENSION_SIZE] = "";
		PrivCopyText(base, sizeof(base), aName);
		const s32 dot = PrivExtensionIndex(base);
		if (dot >= 0)
		{
			PrivCopyText(extension, sizeof(extension), base + dot);
			base[dot] = 0;
		}
		const char* threadSuffix = ourThreadSuffix;
		// Bit 0 stands for the thread suffix and bit 1 for the global one. With "_x" and "_y",
		// "a/b.tga" is tried as a/b_x_y, a/b_y, a/b_x and a/b; a mask that needs an empty suffix
		// is skipped.
		for (s32 mask = 3; mask >= 0; --mask)
		{
			if (((mask & 1) && !threadSuffix[0]) || ((mask & 2) && !ourGlobalSuffix[0]))
				continue;
			QC_Str<char> candidate(base);
			candidate += (mask & 1) ? threadSuffix : "";
			candidate += (mask & 2) ? ourGlobalSuffix : "";
			QR_Texture* texture =
				GetTextureInternal(candidate, aKey, anAlphaKind, aFlags, aPicture, aLevelOverride);
			// Normalising cuts one more extension from the candidate. For "a/b.v2.tga" the first
			// try therefore looks for a/b, and putting ".tga" back lets the second one look for
			// a/b.v2.
			if (!texture && extension[0])
				texture = GetTextureInternal(candidate + extension, aKey, anAlphaKind, aFlags, aPicture, aLevelOverride);
			if (texture)
			{
				QR_Error::SetSuppressed(previousFlag);
				return texture;
			}
		}
		QR_Error::SetSuppressed(previousFlag);
	}
	// Tried again with the caller's own error state, so that a real failure is reported here.
	QR_Texture* texture = GetTextureInternal(aName, aKey, anAlphaKind, aFlags, aPicture, aLevelOverride);
	if (texture)
		return texture;
	// A caller's picture and certain flags rule the fallback out. It is loaded as an opaque
	// texture without flags, but keeps the caller's key.
	if (!aPicture && !(aFlags & 0x40004b00u) && !(aFlags & QR_TEXTURE_NO_FALLBACK) && ourFallbackName[0])
		return GetTextureInternal(ourFallbackName, aKey, QR_ALPHA_OPAQUE, 0, nullptr, 0);
	return nullptr;
}

QR_Texture* QR_Texture::GetTextureInternal(const char* aName, const char* aKey, s32 anAlphaKind, u32 aFlags,
	QR_TexturePicture* aPicture, s32 aLevelOverride)
{
	// A depth flag is meaningful only together with the render target flag.
	if (!aName || ((aFlags & QR_TEXTURE_RENDER_TARGET_DEPTH) && !(aFlags & QR_TEXTURE_RENDER_TARGET)))
		return nullptr;
	if (aFlags & QR_TEXTURE_CUBE)
		aLevelOverride = -1;
	if (aFlags & QR_TEXTURE_EXACT_SIZE)
		aFlags |= QR_TEXTURE_NO_MIPS;
	const QC_Str<char> name = PrivNormalise(aName);
	// A key given by the caller takes the place of the name in the table, so one file can have
	// several entries.
	const bool ownKeyFlag = aKey && aKey[0];

	QR_Texture* texture = nullptr;
	{
		PrivDeviceLock deviceLock;
		PrivResourceLock resourceLock;
		QR_Texture* cached = nullptr;
		// An opaque request accepts a blended texture, because Create turns opaque ones with a
		// 32-bit source into blended ones; without this a second request for such a file would
		// miss the entry.
		if (PrivTable().Find(ownKeyFlag ? aKey : name.GetText(), cached)
			&& (cached->myAlphaKind == anAlphaKind
				|| (anAlphaKind == QR_ALPHA_OPAQUE && cached->myAlphaKind == QR_ALPHA_BLEND)))
		{
			// Counted while the locks are held, so another thread's last Release cannot delete the
			// texture in between.
			cached->AddRef();
			if (!(aFlags & QR_TEXTURE_RECREATE))
				return cached;
			// Recreation reuses the object, so pointers held elsewhere stay valid. It leaves the
			// table until it is loaded again, and the width of -1 lets a render target take its
			// size from the new picture.
			cached->ReleaseDeviceData();
			cached->PrivRemoveFromTable();
			cached->myWidth = -1;
			texture = cached;
		}
		else
		{
			texture = new QR_Texture;
			texture->myName = name;
			if (ownKeyFlag)
				texture->myKey = aKey;
			texture->myAlphaKind = anAlphaKind;
			texture->myFlags = aFlags;
			texture->myLevelOverride = aLevelOverride;
		}
	}

	bool loadedFlag = true;
	// Light textures have no file and count as loaded at once; names starting with "$" never load.
	if (anAlphaKind == QR_ALPHA_LIGHT)
		loadedFlag = true;
	else if (texture->myName.GetText()[0] == '$')
		loadedFlag = false;
	else if (aFlags & QR_TEXTURE_CUBE)
		loadedFlag = texture->LoadCube();
	else
		loadedFlag = texture->PrivCreateUnderFile(aPicture);

	if (!loadedFlag)
	{
		// Deletes a new texture. A recreated one loses just the reference added above and lives on
		// for its other holders.
		texture->Release();
		if (aFlags & QR_TEXTURE_RECREATE)
			QC_ERROR("Failed to force recreate texture %s", name.GetText());
		return nullptr;
	}
	texture->myVariantFlags = 0;
	// Runs after the main load, since it relies on the streaming flag and the thread's file as
	// that load left them.
	texture->PrivLoadStreamingVariants(anAlphaKind, aFlags, aPicture);
	texture->PrivEnterInTable();
	return texture;
}

void QR_Texture::PrivLoadStreamingVariants(s32 anAlphaKind, u32 aFlags, QR_TexturePicture* aPicture)
{
	// The low-resolution variant comes from the same file under a key of its own. The per-load
	// flag is off while it loads, so the nested call does not look for a last-level variant, and
	// is put back afterwards.
	if (myStreamingFlag)
	{
		PrivDeviceLock lock;
		// The variant is read from the same file.
		if (ourThreadFile && ourThreadFile->IsOpen())
			(void)ourThreadFile->Seek(0, 0);
		const bool perLoadFlag = QR_TextureStreaming::ourPerLoadFlag.exchange(false);
		const QR_Render* render = QR_Render::ourRenderer;
		// Two halvings more than the main texture: quality 1 gives 3, and a level override of 2
		// gives 4. The number travels as the variant's level override.
		const s32 halvings = (myLevelOverride != -1 ? myLevelOverride : (render ? render->mySettings.myTextureQuality : 0)) + 2;
		const QC_Str<char> key = myName + "_lowres";
		QR_Texture* variant = GetTextureInternal(myName, key, anAlphaKind, aFlags, aPicture, halvings);
		// Without a variant the streaming flag is cleared, so ReleaseDeviceData does not try to
		// remove a member that was never added.
		if (variant)
		{
			QR_TextureStreaming::AddMember(this);
			variant->myParent = this;
			// Holds the reference returned above; ReleaseDeviceData gives it back.
			myLowResVariant = variant;
			myVariantFlags |= QR_TEXTURE_HAS_LOWRES;
			variant->myVariantFlags |= QR_TEXTURE_IS_LOWRES;
		}
		else
			myStreamingFlag = false;
		QR_TextureStreaming::ourPerLoadFlag = perLoadFlag;
	}
	if (QR_TextureStreaming::ourPerLoadFlag.load())
	{
		const bool deferredFlag = QR_TextureStreaming::ourDeferredFlag.exchange(false);
		const QC_Str<char> lastLevel = myName + "_lastlod";
		const QC_Str<char> ddsName = lastLevel + ".dds";
		const QC_Str<char> tgaName = lastLevel + ".tga";
		QF_File probe;
		// Looking for the files first avoids an error for the textures that have no last-level
		// file.
		if (probe.Open(ddsName, QF_File::MODE_READ) || QC_FileExists(tgaName))
		{
			// No key is passed, so the variant is entered under its own name, which is also the
			// file it loads.
			QR_Texture* variant = GetTextureInternal(lastLevel, nullptr, anAlphaKind, aFlags, aPicture, -1);
			if (variant)
			{
				myLastLevelVariant = variant;
				myVariantFlags |= QR_TEXTURE_HAS_LASTLEVEL;
				variant->myVariantFlags |= QR_TEXTURE_IS_LASTLEVEL;
			}
		}
		QR_TextureStreaming::ourDeferredFlag = deferredFlag;
	}
}

bool QR_Texture::PrivCreateUnderFile(QR_TexturePicture* aPicture)
{
	// A file object already set for the thread is shared, and whoever set it remains in charge of
	// it.
	if (ourThreadFile)
		return Create(aPicture);
	QF_File file;
	ourThreadFile = &file;
	const bool createdFlag = Create(aPicture);
	// The file object dies with this call, so the pointer must go first.
	ourThreadFile = nullptr;
	return createdFlag;
}

void QR_Texture::PrivKeepPixels(const QR_TexturePicture& aPicture)
{
	// Overwrites myPixels, so callers make sure that it is null beforehand.
	const size_t texels = size_t(aPicture.myWidth) * size_t(aPicture.myHeight);
	const u8* source = static_cast<const u8*>(aPicture.myPixels);
	if (PrivIsCompressed())
	{
		// DXT1 takes half a byte per texel, the other compressed formats one byte.
		const size_t bytes = (myFlags & QR_TEXTURE_DXT1) ? texels / 2 : texels;
		myPixels = new u8[bytes];
		std::memcpy(myPixels, source, bytes);
		return;
	}
	u32* kept = new u32[texels];
	if (aPicture.myBitsPerPixel == 24)
	{
		for (size_t i = 0; i < texels; ++i)
		{
			const u8* pixel = source + i * 3;
			// The bytes 10 20 30 (hex) become 0xFF102030, with full alpha; 32-bit pictures are
			// copied unchanged.
			kept[i] = 0xFF000000u | (u32(pixel[0]) << 16) | (u32(pixel[1]) << 8) | u32(pixel[2]);
		}
	}
	else
		std::memcpy(kept, source, texels * sizeof(u32));
	myPixels = reinterpret_cast<u8*>(kept);
}

// Step 1 of Create: the source picture. aDoneFlagOut: the back end loaded
// the file directly and made the device texture.
bool QR_Texture::PrivLoadSource(QR_TexturePicture* aPicture, u32*& aLevelZeroOut, bool& anOwnedFlagOut,
	bool& aDoneFlagOut)
{
	// A render target leaves with these defaults: success, but no pixels and nothing to free.
	aLevelZeroOut = nullptr;
	anOwnedFlagOut = false;
	aDoneFlagOut = false;
	if (myFlags & QR_TEXTURE_DEVICE_ONLY)
	{
		// The picture's size is taken only while none is set, so a later reload without a picture
		// keeps it.
		if (myWidth == -1 && aPicture)
		{
			myWidth = aPicture->myWidth;
			myHeight = aPicture->myHeight;
			myBitsPerPixel = aPicture->myBitsPerPixel;
			myRenderTargetParameter = aPicture->myParameter;
		}
		mySourceWidth = myWidth;
		mySourceHeight = myHeight;
		if (myWidth < 1 || myHeight < 1)
		{
			QC_ERROR("Render target %s has no size", myName.GetText());
			return false;
		}
		return true;
	}
	if (myFlags & QR_TEXTURE_FROM_PICTURE)
	{
		// Pixels kept from an earlier call are used again, which is how such a texture reloads
		// with a null picture.
		if (!myPixels)
		{
			// Only 24- and 32-bit pictures and the compressed blocks the flags
			// name are described: anything else would be read past its end.
			if (!aPicture || !aPicture->myPixels || aPicture->myWidth < 1 || aPicture->myHeight < 1
				|| (!PrivIsCompressed() && aPicture->myBitsPerPixel != 24 && aPicture->myBitsPerPixel != 32))
			{
				QC_ERROR("Texture %s: no usable picture", myName.GetText());
				return false;
			}
			PrivKeepPixels(*aPicture);
			mySourceWidth = aPicture->myWidth;
			mySourceHeight = aPicture->myHeight;
			myBitsPerPixel = aPicture->myBitsPerPixel;
		}
		// Still owned by the texture, so anOwnedFlagOut stays false and Create must not free them.
		aLevelZeroOut = reinterpret_cast<u32*>(myPixels);
		return true;
	}
	QR_Render* render = QR_Render::ourRenderer;
	// The back end gets the first try; when it answers false, the ".tga" file is read instead.
	if (!(myFlags & QR_TEXTURE_KEEP_SIZE) && render->mySupportsDXT5Flag && render->LoadSpecialTexture(this, myName))
	{
		aDoneFlagOut = true;
		return true;
	}
	QC_Str<char> path(myName);
	path += ".tga";
	QC_Image* image = QC_ImageFactory::LoadImage(path, -1, -1, -1);
	const bool usableFlag = image && image->myWidth > 0 && image->myHeight > 0;
	// Read before the conversion to 32 bits, because Create decides about blending by the bits of
	// the file itself.
	const s32 sourceBits = image ? s32(image->myBitsPerPixel) : 0;
	// The order of the tests matters: a null image ends the condition before it is dereferenced.
	if (!usableFlag || (sourceBits != 32 && !image->ConvertTo(32)))
	{
		QC_Image::Delete(image);
		if (std::strchr(myName, '/'))
		{
			// The error record keeps the name for the world's report (made
			// only for loads inside its error scopes); the line names the
			// file for every other caller too. Probes of name variants, which
			// run suppressed, stay quiet.
			if (!QR_Error::IsSuppressed())
				QC_ERROR("Texture %s: its picture %s could not be loaded", myName.GetText(), path.GetText());
			QR_SET_ERROR(1);
			QR_Error::SetErrorDetails("%s", myName.GetText());
		}
		return false;
	}
	myBitsPerPixel = sourceBits;
	mySourceWidth = image->myWidth;
	mySourceHeight = image->myHeight;
	// A copy, so the image can be deleted below; the caller now has to free the texels.
	aLevelZeroOut = PrivTexelsOfImage(*image);
	anOwnedFlagOut = true;
	QC_Image::Delete(image);
	return true;
}

// Step 3 of Create: the target size from the source size.
bool QR_Texture::PrivFitSize(s32& aWidthOut, s32& aHeightOut) const
{
	const QR_Render& render = *QR_Render::ourRenderer;
	s32 width = mySourceWidth;
	s32 height = mySourceHeight;
	if (!(myFlags & QR_TEXTURE_EXACT_SIZE))
	{
		// With quality 1, a 300 x 100 source is rounded up to 512 x 128 and then halved to 256 x
		// 64.
		width = PrivRoundUp(width);
		height = PrivRoundUp(height);
		const u32 noSkipping = QR_TEXTURE_NO_SKIP | QR_TEXTURE_EXACT_SIZE | QR_TEXTURE_NO_SKIP_2
			| QR_TEXTURE_RENDER_TARGET_DEPTH | QR_TEXTURE_RENDER_TARGET;
		if (!(myFlags & noSkipping))
		{
			// The texture's own override wins over the quality setting; -1 means that there is
			// none.
			const s32 halvings = myLevelOverride != -1 ? myLevelOverride : render.mySettings.myTextureQuality;
			for (s32 i = 0; i < halvings && (width > 1 || height > 1); ++i)
			{
				width = PrivHalve(width);
				height = PrivHalve(height);
			}
		}
	}
	// The minimum is applied after the maximum, so it wins if the two conflict.
	width = width < render.myMaxTextureSize ? width : render.myMaxTextureSize;
	height = height < render.myMaxTextureSize ? height : render.myMaxTextureSize;
	width = width > render.myMinTextureSize ? width : render.myMinTextureSize;
	height = height > render.myMinTextureSize ? height : render.myMinTextureSize;
	const s32 ratio = render.myMaxTextureAspectRatio;
	if (ratio > 0)
	{
		// Enlarges the shorter side instead of cutting the longer one: 1024 x 64 with a ratio of 8
		// becomes 1024 x 128. The 64-bit products cannot overflow; a ratio of 0 or less means no
		// limit.
		if (s64(width) > s64(ratio) * height)
			height = width / ratio;
		else if (s64(height) > s64(ratio) * width)
			width = height / ratio;
	}
	// An exact-size texture is refused rather than resampled.
	if ((myFlags & QR_TEXTURE_EXACT_SIZE) && (width != mySourceWidth || height != mySourceHeight))
	{
		QR_SET_ERROR(2);
		QR_Error::SetErrorDetails("File: '%s'", myName.GetText());
		return false;
	}
	aWidthOut = width;
	aHeightOut = height;
	return true;
}

bool QR_Texture::Create(QR_TexturePicture* aPicture)
{
	// Picks a source, fits its size, builds the mip levels and hands them to the renderer. It also
	// serves reloads, with a null picture.
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
	{
		QC_ERROR("No renderer to create texture %s", myName.GetText());
		return false;
	}
	u32* levelZero = nullptr;
	bool ownedFlag = false;
	bool doneFlag = false;
	if (!PrivLoadSource(aPicture, levelZero, ownedFlag, doneFlag))
		return false;
	// The back end has made the device texture itself, so no levels are built.
	if (doneFlag)
		return true;

	const bool deviceOnlyFlag = (myFlags & QR_TEXTURE_DEVICE_ONLY) != 0;
	// The change stays on the texture: it is the kind handed to the renderer and the one that
	// later lookups compare.
	if (myBitsPerPixel == 32 && myAlphaKind == QR_ALPHA_OPAQUE && !deviceOnlyFlag)
		myAlphaKind = QR_ALPHA_BLEND;
	// Compressed blocks are handed over as they are: resampling or filtering
	// them as texels would read past their end.
	const bool keepFlag = (myFlags & QR_TEXTURE_KEEP_SIZE) || PrivIsCompressed();
	s32 width = mySourceWidth;
	s32 height = mySourceHeight;
	if (!keepFlag && !PrivFitSize(width, height))
	{
		// The texels of a file belong to this call until the end, so the early return has to free
		// them.
		if (ownedFlag)
			delete[] levelZero;
		return false;
	}
	myWidth = width;
	myHeight = height;

	if (!deviceOnlyFlag && (width != mySourceWidth || height != mySourceHeight))
	{
		u32* resampled = PrivResample(levelZero, mySourceWidth, mySourceHeight, width, height,
			(myFlags & QR_TEXTURE_SCALE) != 0);
		// Pixels kept by the texture are left alone; the resampled copy belongs to this call in
		// either case.
		if (ownedFlag)
			delete[] levelZero;
		levelZero = resampled;
		ownedFlag = true;
	}

	s32 levelCount = 1;
	if (!(myFlags & QR_TEXTURE_NO_MIPS) && !deviceOnlyFlag && !PrivIsCompressed()
		&& render->mySettings.myTextureFilterMethod > 1)
	{
		const s32 larger = width > height ? width : height;
		const s32 minimum = render->myMinTextureSize > 1 ? render->myMinTextureSize : 1;
		// A larger side of 256 with a minimum of 1 gives 9 levels, 256 down to 1; a minimum of 4
		// gives bit length of 64, which is 7 levels, 256 down to 4.
		levelCount = PrivBitLength(larger / minimum);
		levelCount = levelCount > 1 ? levelCount : 1;
	}
	u32** levels = new u32*[size_t(levelCount)];
	levels[0] = levelZero;
	s32 levelWidth = width;
	s32 levelHeight = height;
	// Built from the level before, so the sizes have to advance in step with the pixels.
	for (s32 i = 1; i < levelCount; ++i)
	{
		const s32 nextWidth = PrivHalve(levelWidth);
		const s32 nextHeight = PrivHalve(levelHeight);
		levels[i] = PrivNextLevel(levels[i - 1], levelWidth, levelHeight, nextWidth, nextHeight);
		levelWidth = nextWidth;
		levelHeight = nextHeight;
	}

	bool preparedFlag;
	{
		PrivDeviceLock lock;
		// The level arrays are freed below, so the renderer must be done with them when it
		// returns.
		preparedFlag = render->PrepareTexture(this, levels, levelCount, myAlphaKind);
	}
	if (!preparedFlag)
	{
		// Records the error without returning, so the clean-up below still runs.
		QR_SET_ERROR(3);
		QR_Error::SetErrorDetails("File: '%s'", myName.GetText());
	}

	// Starts at 1 because level 0 may belong to the texture.
	for (s32 i = 1; i < levelCount; ++i)
		delete[] levels[i];
	if (ownedFlag)
	{
		// A caller that passes a picture for a file load receives level 0 in it and becomes its
		// owner; FreePicturePixels frees it.
		if (aPicture && !(myFlags & QR_TEXTURE_FROM_PICTURE))
		{
			aPicture->myWidth = width;
			aPicture->myHeight = height;
			aPicture->myBitsPerPixel = 32;
			aPicture->myPixels = levelZero;
		}
		else
			delete[] levelZero;
	}
	delete[] levels;
	return preparedFlag;
}

bool QR_Texture::LoadCube()
{
	// This texture loads the first face itself, and one helper texture loads the other five in
	// turn.
	myFlags |= QR_TEXTURE_NO_MIPS;
	const QC_Str<char> name = myName;
	// Create derives the file path from myName, so the name changes for the load and is restored
	// below.
	myName.Format("%s_%s", name.GetText(), ourCubeFaces[0]);
	myCubeFace = 1;
	bool loadedFlag = Create(nullptr);
	if (loadedFlag)
	{
		QR_Texture* face = new QR_Texture;
		face->myKind = myKind;
		face->myFlags = myFlags;
		face->myLevelOverride = myLevelOverride;
		face->myAlphaKind = myAlphaKind;
		for (s32 i = 1; i < 6 && loadedFlag; ++i)
		{
			face->myName.Format("%s_%s", name.GetText(), ourCubeFaces[i]);
			face->myCubeFace = i + 1;
			// Forgets the size of the face before.
			face->myWidth = -1;
			loadedFlag = face->Create(nullptr);
		}
		// Drops the helper's only reference, which deletes it, whether or not the faces loaded.
		face->Release();
	}
	// Must come before the table entry, which would otherwise be made under the name of the first
	// face.
	myName = name;
	if (loadedFlag)
		PrivEnterInTable();
	return loadedFlag;
}

bool QR_Texture::UpdateFromImage(QR_TexturePicture* aPicture)
{
	PrivDeviceLock lock;
	QR_Render* render = QR_Render::ourRenderer;
	if (!aPicture || !render)
		return false;
	// The same size and bit count allow an upload into the existing device texture; anything else
	// releases it and goes through Create.
	if (aPicture->myBitsPerPixel == myBitsPerPixel && aPicture->myWidth == myWidth && aPicture->myHeight == myHeight
		&& aPicture->myPixels && (myBitsPerPixel == 24 || myBitsPerPixel == 32 || PrivIsCompressed()))
	{
		delete[] myPixels;
		myPixels = nullptr;
		PrivKeepPixels(*aPicture);
		render->UploadTexture(this, reinterpret_cast<const u32*>(myPixels));
		return true;
	}
	if (myDeviceData)
		render->ReleaseTexture(this);
	myDeviceData = nullptr;
	delete[] myPixels;
	// Null pixels make Create copy the new picture instead of reusing the kept ones.
	myPixels = nullptr;
	return Create(aPicture);
}

bool QR_Texture::Reload()
{
	if (myAlphaKind == QR_ALPHA_LIGHT)
		return true;
	if (myFlags & QR_TEXTURE_CUBE)
		return LoadCube();
	return Create(nullptr);
}

bool QR_Texture::Rename(const char* aName)
{
	if (myStreamingFlag)
		return false;
	{
		// The lock ends with this scope, before the new file is loaded.
		PrivDeviceLock lock;
		if (myDeviceData && QR_Render::ourRenderer)
			QR_Render::ourRenderer->ReleaseTexture(this);
		myDeviceData = nullptr;
	}
	myName = PrivNormalise(aName);
	myFormat = 0;
	return Reload();
}

void QR_Texture::Release()
{
	PrivDeviceLock lock;
	if (myRefCount.load() == 0)
		QC_ERROR("Ref count is ZERO: %s", myName.GetText());
	// fetch_sub returns the count before the decrement, so 1 marks the last reference. A count
	// already at 0 is logged and does not delete a second time.
	if (myRefCount.fetch_sub(1) == 1)
		delete this;
}

void QR_Texture::ReleaseDeviceData()
{
	PrivDeviceLock lock;
	// The variants are owned through one reference apiece. Pointers are cleared as their data
	// goes, so a second call finds nothing left to free.
	if (myLowResVariant)
	{
		myLowResVariant->Release();
		myLowResVariant = nullptr;
	}
	if (myLastLevelVariant)
	{
		myLastLevelVariant->Release();
		myLastLevelVariant = nullptr;
	}
	// A streaming member leaves the streaming list here, for good.
	if (myStreamingFlag)
	{
		QR_TextureStreaming::RemoveMember(this);
		myStreamingFlag = false;
	}
	if (myDeviceData && QR_Render::ourRenderer)
		QR_Render::ourRenderer->ReleaseTexture(this);
	myDeviceData = nullptr;
	// With the kept pixels gone, a texture made from a picture needs a new one before it can be
	// created again.
	delete[] myPixels;
	myPixels = nullptr;
	delete[] myDeviceImage;
	myDeviceImage = nullptr;
}

void QR_Texture::ReleaseAll()
{
	PrivDeviceLock deviceLock;
	PrivResourceLock resourceLock;
	QR_Render* render = QR_Render::ourRenderer;
	if (!render)
		return;
	// Goes straight to the renderer, so kept pixels, variants and reference counts survive for
	// ReloadAll.
	for (QR_Texture* texture = ourFirstTexture; texture; texture = texture->myNext)
		render->ReleaseTexture(texture);
}

bool QR_Texture::ReloadAll()
{
	PrivDeviceLock deviceLock;
	PrivResourceLock resourceLock;
	// Helper textures of cube loads join at the head and are gone again before the next step, so
	// they do not disturb the walk.
	for (QR_Texture* texture = ourFirstTexture; texture; texture = texture->myNext)
	{
		if (texture->myAlphaKind == QR_ALPHA_LIGHT)
			continue;
		// The first failure ends the walk; the textures after it are not reloaded.
		if (!((texture->myFlags & QR_TEXTURE_CUBE) ? texture->LoadCube() : texture->Create(nullptr)))
			return false;
	}
	return true;
}

bool QR_Texture::RecreateAll()
{
	// Both locks are free for a moment between the two passes.
	ReleaseAll();
	return ReloadAll();
}

bool QR_Texture::IsLowRes() const
{
	// The variant made for streaming shares its parent's name and is known by its flag; the name
	// test catches files that are themselves called so.
	return (myVariantFlags & QR_TEXTURE_IS_LOWRES) || std::strstr(myName, "_lowres");
}

void QR_Texture::SetNameSuffix(const char* aSuffix, bool aGlobalFlag)
{
	// A null suffix clears the current one. The thread suffix affects just the calling thread, the
	// global one all threads.
	PrivCopyText(aGlobalFlag ? ourGlobalSuffix : ourThreadSuffix, SUFFIX_SIZE, aSuffix);
}

const char* QR_Texture::GetNameSuffix(bool aGlobalFlag)
{
	// Points into the live buffer, so the text changes with the next SetNameSuffix.
	return aGlobalFlag ? ourGlobalSuffix : ourThreadSuffix;
}

void QR_Texture::SetFallbackName(const char* aName)
{
	PrivCopyText(ourFallbackName, sizeof(ourFallbackName), aName);
}

const char* QR_Texture::GetFallbackName()
{
	return ourFallbackName;
}

QF_File* QR_Texture::GetThreadFile()
{
	return ourThreadFile;
}

QF_File* QR_Texture::SetThreadFile(QF_File* aFile)
{
	// Returned so that the caller can put it back. The file is not owned here and has to outlive
	// its use by this thread.
	QF_File* previous = ourThreadFile;
	ourThreadFile = aFile;
	return previous;
}

void QR_Texture::FreePicturePixels(QR_TexturePicture& aPicture)
{
	// For the level 0 texels that Create hands over in a picture.
	delete[] static_cast<u32*>(aPicture.myPixels);
	aPicture.myPixels = nullptr;
}

QR_Texture* QR_Texture::GetFirst()
{
	// Covers reading the head only, not a walk along the list afterwards.
	PrivResourceLock lock;
	return ourFirstTexture;
}

s32 QR_Texture::GetCount()
{
	PrivResourceLock lock;
	s32 count = 0;
	for (QR_Texture* texture = ourFirstTexture; texture; texture = texture->myNext)
		++count;
	return count;
}

void QR_Texture::PrivEnterInTable()
{
	PrivResourceLock lock;
	// Replaces whatever entry the same key had; the texture it pointed to stays in the list.
	PrivTable().GetOrAdd(myKey.IsEmpty() ? myName.GetText() : myKey.GetText()) = this;
}

// Only the entry that maps to this texture goes: a texture of the same key
// and another alpha kind may hold it now.
void QR_Texture::PrivRemoveFromTable()
{
	PrivResourceLock lock;
	const char* key = myKey.IsEmpty() ? myName.GetText() : myKey.GetText();
	QR_Texture* entry = nullptr;
	// Looking up, comparing and removing happen under one lock, so the entry cannot change in
	// between.
	if (PrivTable().Find(key, entry) && entry == this)
		PrivTable().RemoveKey(key);
}
