// QR_Texture: a reference-counted texture found by file name.
//
// QR_Texture::GetTexture is the one entry for every part of the program that
// needs a texture: it tries the name with the thread's and the global name
// suffix, returns a cached texture with one more reference or creates one:
// a ".dds" file straight into the device when the device loads block-
// compressed files (QR_Render::LoadSpecialTexture), otherwise "<name>.tga"
// through the image factory; the picture is fitted to the device's limits
// and the texture quality setting, its mip levels are built (a 2 x 2 box
// filter per byte channel) and everything goes to QR_Render::PrepareTexture.
// Textures are also made from a picture in memory (flag 0x2), as render
// targets (0x100) or as cube maps from six files (0x4000).
//
// Ownership: GetTexture returns one reference; the caller gives it back with
// Release. Level-0 pixels handed back through a picture record belong to the
// caller (FreePicturePixels).
//
// Threads: creation, lookup, release and the device calls run under the
// renderer's device lock; the texture list and the lookup table under the
// resource lock (device lock first). Reference counts change atomically.
// Textures are made by the main thread, loading threads and the
// texture-loading task.
//
// Failure: a null or false result; the renderer error (QR_Error) records
// code 1 (the picture file cannot be loaded, names with a folder only; the
// name as detail), 2 (an exact-size texture the device limits would change,
// "File: '%s'") or 3 (PrepareTexture failed, "File: '%s'"). While GetTexture
// tries name variants, error records are suppressed.
//
// Texels are 32-bit values 0xAARRGGBB (bytes B, G, R, A in memory).
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <atomic>

class QF_File;

// Creation flags (GetTexture's aFlags).
enum : u32
{
	QR_TEXTURE_SCALE = 0x1, // a changed size scales the picture; without it a larger size pads with zeros
	QR_TEXTURE_FROM_PICTURE = 0x2, // made from the caller's picture, copied into the kept pixels
	QR_TEXTURE_NO_MIPS = 0x4, // no mip levels (cube maps always; implied by QR_TEXTURE_EXACT_SIZE)
	QR_TEXTURE_NO_DDS = 0x8, // never loaded directly as a ".dds" file
	QR_TEXTURE_KEEP_SIZE = 0x10, // no power-of-two rounding, limits or level skipping; never loaded directly
	QR_TEXTURE_NO_SKIP = 0x80, // no level skipping
	QR_TEXTURE_RENDER_TARGET = 0x100, // device only: size from the picture record, no pixels
	QR_TEXTURE_RENDER_TARGET_DEPTH = 0x200, // only together with QR_TEXTURE_RENDER_TARGET
	QR_TEXTURE_EXACT_SIZE = 0x400, // no rounding, skipping or mips; a size the limits change is an error
	QR_TEXTURE_NO_SKIP_2 = 0x2000, // no level skipping
	QR_TEXTURE_CUBE = 0x4000, // six files "<name>_PX", "_NX", "_PY", "_NY", "_PZ", "_NZ"
	QR_TEXTURE_DXT1 = 0x8000, // kept pixels block-compressed at 4 bits per pixel
	QR_TEXTURE_DXT3 = 0x10000, // kept pixels block-compressed at 8 bits per pixel
	QR_TEXTURE_DXT5 = 0x20000,
	QR_TEXTURE_DXT_OTHER = 0x40000,
	QR_TEXTURE_NO_FALLBACK = 0x80000,
	QR_TEXTURE_RECREATE = 0x200000, // a cached texture of the key is released and loaded again
	QR_TEXTURE_COPY_TARGET = 0x40000000, // device only (CPU-readable copy target)

	QR_TEXTURE_COMPRESSED = QR_TEXTURE_DXT1 | QR_TEXTURE_DXT3 | QR_TEXTURE_DXT5 | QR_TEXTURE_DXT_OTHER,
	QR_TEXTURE_DEVICE_ONLY = QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_COPY_TARGET,
};

// Alpha kinds.
enum : s32
{
	QR_ALPHA_OPAQUE = 0,
	QR_ALPHA_BLEND = 1,
	QR_ALPHA_LIGHT = 2, // supplied by the renderer at draw time, never loaded
};

// Texture kinds, as surfaces set them.
enum : s32
{
	QR_TEXTURE_KIND_TEXTURE = 0,
	QR_TEXTURE_KIND_BUMPMAP = 1,
	QR_TEXTURE_KIND_CUBEMAP = 2,
};

// Variant flags (9.113's streaming variants).
enum : u32
{
	QR_TEXTURE_HAS_LOWRES = 0x1,
	QR_TEXTURE_HAS_LASTLEVEL = 0x2,
	QR_TEXTURE_IS_LOWRES = 0x4,
	QR_TEXTURE_IS_LASTLEVEL = 0x8,
};

// The picture record of GetTexture, Create and UpdateFromImage. For a
// texture made from memory it is input: width, height, bits per pixel (24:
// bytes R, G, B; 32: texels 0xAARRGGBB), the pixels, and for a render target
// the parameter. For a texture loaded from a file without
// QR_TEXTURE_FROM_PICTURE it receives the level-0 texels (32 bits, the
// texture's size), which then belong to the caller (FreePicturePixels).
struct QR_TexturePicture
{
	s32 myWidth = 0;
	s32 myHeight = 0;
	s32 myBitsPerPixel = 32;
	void* myPixels = nullptr;
	s32 myParameter = 0;
};

class QR_Texture
{
public:
	// The texture of the name with one reference, or null. Tries, for a name
	// with a folder, the base name (the name without its extension) with the
	// thread suffix and the global suffix, with the thread suffix, with the
	// global suffix and alone, each without and with the extension, skipping
	// the variants whose suffix is empty; then the unchanged name; then, unless
	// a picture was given or the flags hold 0x40004b00 or
	// QR_TEXTURE_NO_FALLBACK, the fallback texture. aKey null or empty: the
	// normalised name is the lookup key. aLevelOverride: halvings instead of
	// the quality setting, -1 none.
	[[nodiscard]] static QR_Texture* GetTexture(const char* aName, const char* aKey, s32 anAlphaKind, u32 aFlags,
		QR_TexturePicture* aPicture, s32 aLevelOverride);
	// The lookup and creation of one exact name, without suffixes and fallback.
	// A cached texture of the key is reused when its alpha kind is the asked
	// one, or 0 was asked and it has 1.
	[[nodiscard]] static QR_Texture* GetTextureInternal(const char* aName, const char* aKey, s32 anAlphaKind,
		u32 aFlags, QR_TexturePicture* aPicture, s32 aLevelOverride);

	// Loads or builds the levels and prepares the device texture.
	[[nodiscard]] bool Create(QR_TexturePicture* aPicture);
	// The six faces; sets QR_TEXTURE_NO_MIPS.
	[[nodiscard]] bool LoadCube();
	// New pixels of the same size and depth are uploaded; otherwise the
	// texture is made again from the picture (device lock).
	[[nodiscard]] bool UpdateFromImage(QR_TexturePicture* aPicture);
	// True for a light texture; LoadCube for a cube; else Create from its file
	// or kept pixels.
	[[nodiscard]] bool Reload();
	// False for a streaming member; else releases the device texture, takes
	// the name, clears the format and reloads.
	[[nodiscard]] bool Rename(const char* aName);

	void AddRef() { myRefCount.fetch_add(1); }
	s32 GetRefCount() const { return myRefCount.load(); }
	// Drops a reference and destroys the texture at 0 (device lock). A count
	// already at 0 logs "Ref count is ZERO: %s".
	void Release();

	// Releases the streaming variants, the device texture, the kept pixels and
	// the device image (device lock).
	void ReleaseDeviceData();
	// Device loss: QR_Render::ReleaseTexture for every texture (both locks).
	static void ReleaseAll();
	// After device loss: every texture but light textures again; false at the
	// first failure (both locks).
	[[nodiscard]] static bool ReloadAll();
	[[nodiscard]] static bool RecreateAll();

	// Variant flag QR_TEXTURE_IS_LOWRES, or "_lowres" in the name.
	bool IsLowRes() const;

	// The thread's (aGlobalFlag false) or the global name suffix, up to 63
	// characters; null or "" clears it.
	static void SetNameSuffix(const char* aSuffix, bool aGlobalFlag);
	static const char* GetNameSuffix(bool aGlobalFlag);
	// The texture GetTexture falls back to (up to 255 characters; "" none).
	static void SetFallbackName(const char* aName);
	static const char* GetFallbackName();

	// The calling thread's current texture file: while GetTextureInternal
	// creates a texture, a file object is there through which the device back
	// end reads the ".dds" file (and the streaming rewinds it). Null outside.
	static QF_File* GetThreadFile();
	// Answers the previous one.
	static QF_File* SetThreadFile(QF_File* aFile);

	// Streaming (QR_TextureStreaming.h): once per frame at the end of the
	// scene, on the render thread (device lock): drops the full data of
	// members unused for the limit and queues reloads of drawn ones on the
	// renderer's texture task.
	static void UpdateStreaming();
	// The body of a queued reload; aJob is the job record posted by
	// UpdateStreaming. Runs on the texture task's worker.
	static void StreamInJob(void* aJob);

	// Frees level-0 texels handed back through a picture record.
	static void FreePicturePixels(QR_TexturePicture& aPicture);

	// The list's newest texture (resource lock); the list runs through myNext.
	static QR_Texture* GetFirst();
	// The number of listed textures (resource lock).
	static s32 GetCount();

	// --- Fields ---
	QR_Texture* myNext = nullptr; // the texture list, newest first
	QR_Texture* myPrevious = nullptr;
	QC_Str<char> myName; // file name without extension, "/" separators, case kept
	QC_Str<char> myKey; // lookup key; empty: the name
	u8* myPixels = nullptr; // kept picture (QR_TEXTURE_FROM_PICTURE): 32-bit texels or compressed blocks
	u8* myDeviceImage = nullptr; // picture data kept for the back end (new[]); freed with the device data
	s32 myBackEndValue = -1; // the back end's own
	void* myDeviceData = nullptr; // the back end's (PrepareTexture / LoadSpecialTexture to ReleaseTexture)
	s32 myWidth = -1; // current size; -1 until known
	s32 myHeight = -1;
	s32 mySourceWidth = 0; // size of the picture as loaded
	s32 mySourceHeight = 0;
	s32 myBitsPerPixel = 0; // 32 or 24 for pictures; the given value for render targets
	s32 myFormat = 0; // device format of a directly loaded file; 0 otherwise
	s32 myCubeFace = 0; // 1 to 6 while a cube face loads
	u32 myFlags = 0;
	s32 myId = 0;
	s32 myLevelOverride = -1;
	u32 myVariantFlags = 0;
	QR_Texture* myParent = nullptr; // of a low-resolution variant: the full texture
	QR_Texture* myLowResVariant = nullptr; // one reference
	QR_Texture* myLastLevelVariant = nullptr; // one reference
	// Written by the back end on the render thread, read by the streaming job.
	std::atomic<s32> myLastUse{0}; // milliseconds on the streaming clock
	bool myStreamingFlag = false;
	std::atomic<bool> mySwappedOutFlag{false}; // full device data dropped by the streaming
	std::atomic<bool> myInFlightFlag{false}; // a background reload is queued or running
	std::atomic<s32> myRefCount{1};
	s32 myKind = QR_TEXTURE_KIND_TEXTURE;
	s32 myAlphaKind = QR_ALPHA_OPAQUE;
	s32 myRenderTargetParameter = 0;

private:
	// Linked into the list (resource lock) with a new id.
	QR_Texture();
	// Logs a texture still referenced or streaming, unlinks it, removes its
	// key and releases the device data.
	~QR_Texture();
	QR_Texture(const QR_Texture&) = delete;
	QR_Texture& operator=(const QR_Texture&) = delete;

	[[nodiscard]] bool PrivCreateUnderFile(QR_TexturePicture* aPicture);
	// The streaming variants after a load: the low-resolution one of a
	// member (two more halvings), the last-level one while a per-load
	// loader runs.
	void PrivLoadStreamingVariants(s32 anAlphaKind, u32 aFlags, QR_TexturePicture* aPicture);
	[[nodiscard]] bool PrivLoadSource(QR_TexturePicture* aPicture, u32*& aLevelZeroOut, bool& anOwnedFlagOut,
		bool& aDoneFlagOut);
	[[nodiscard]] bool PrivFitSize(s32& aWidthOut, s32& aHeightOut) const;
	void PrivKeepPixels(const QR_TexturePicture& aPicture);
	void PrivEnterInTable();
	void PrivRemoveFromTable();
	bool PrivIsCompressed() const { return (myFlags & QR_TEXTURE_COMPRESSED) != 0; }
};
