// QR_Surface: the renderer's material, read from one ".sur" text file.
//
// A surface names the textures an object is drawn with (its default textures
// and the texture slots filled from them), the shader configuration chosen
// for the current quality level, how the vertex shader feeds the pixel shader
// (QR_SurfaceVertexShaderDesc) and the render passes (QR_SurfacePass.h).
// QR_Surface::Load reads a file into an empty record; the device back end's
// LoadSurface opens the file, checks its version line and calls it.
//
// Ownership: a surface owns its passes (NORMALPASS, FADEPASS, the pass list)
// and holds one texture reference per filled slot frame; Clear gives all of
// it back. The surface cache and instances (reference counts, the global
// list, define variants) build on this record.
//
// Threads: loads run under the renderer's device lock; the scratch state of
// a load is process-wide and relies on it.
//
// File format (text; every line trimmed, "//" comments and empty lines
// dropped; "{" and "}" count only as the first character of a line):
//
//   VERSION 2                      first line, checked by LoadSurface
//   SUPPORTEDDEFINES { names }     stored only
//   DEFINETEXT <name> { lines }    text for "$INSERTTEXT <name>", case kept
//   DEFAULTTEXTURES { <kind> <file> [NOREPEAT] [NOANIMLOOP] [USEON...] }
//                                  kind TEXTURE 0, BUMPMAP 1, CUBEMAP 2; at
//                                  most MAX_DEFAULT_TEXTURES lines
//   SURFACESETTINGS { SORT | SUPPORTSPROJECTEDLIGHTS | USESRANDOMTEXTURES }
//   CONFIG <tags> { ... }          one or more; the first whose header names
//                                  no current shader define is used
//     VERTEXSHADER { SHADER = n | oD0..oT7 = value | option words }
//     LIGHTCONFIGS { ... }         non-empty: light-type variants on
//     NORMALPASS { ... }           required
//     FADEPASS { ... }
//     <any line with PASS> { ... } named pass
//     $INSERTTEXT <name>
//
// "@ifdef"/"@ifndef"/"@else"/"@endif" and "$if(...)"/"$ifnot(...)" are the
// preprocessor's (QR_SurfacePreprocess.h).
#pragma once

#include "QC_Types.h"
#include "QR_Texture.h"

#include <atomic>
#include <string>
#include <vector>

class QF_File;
class QR_SurfacePass;

// One texture slot of a surface or an instance: its frames, each holding one
// texture reference (null where a texture did not load).
struct QR_SurfaceTextureSlot
{
	std::vector<QR_Texture*> myTextures;
	s32 myFrameCount = 0;
	f32 myFramesPerSecond = 1.0f;
};

// What a caller asks a slot to show; also the surface's default-texture
// record.
struct QR_TextureOverride
{
	enum : u32
	{
		MAX_NAME_LENGTH = 255,
	};

	s32 myKind = QR_TEXTURE_KIND_TEXTURE; // the first word of a DEFAULTTEXTURES line
	s32 myAlphaKind = QR_ALPHA_OPAQUE; // QR_ALPHA_LIGHT for the light texture
	std::vector<std::string> myFrameNames; // each up to MAX_NAME_LENGTH characters
	s32 myFrameCount = 0;
	f32 myFramesPerSecond = 1.0f;

	// Names the override after a texture file: a three-letter extension is
	// dropped; a name ending in "000<b>" is an animation whose frames are the
	// numbers from b on while "<name>.dds" or "<name>.tga" exists (20 frames
	// per second). Always true.
	static bool SetTexture(QR_TextureOverride* anOverride, const char* aName);
	// The creation flags of the record's textures: QR_TEXTURE_SCALE, and
	// QR_TEXTURE_CUBE for a cube map.
	[[nodiscard]] u32 GetTextureFlags() const;
};

// How the generated vertex shader feeds the pixel shader.
struct QR_SurfaceVertexShaderDesc
{
	enum : s32
	{
		OUTPUT_COUNT = 10, // oD0, oD1, oT0 .. oT7
		NAME_SIZE = 48,
	};

	// Option bits (VERTEXSHADER words).
	enum : s32
	{
		OPTION_NORMALIZENORMALS = 1,
		OPTION_OVERBRIGHT = 2,
		OPTION_NOAMBIENCEINLIGHTCALC = 4,
		OPTION_SPECIAL_VCOL = 8,
		OPTION_SPECIAL_WSPOSANDWSNORMAL = 16,
		OPTION_CUSTOM01 = 128,
		OPTION_CUSTOM02 = 256,
		OPTION_CUSTOM03 = 512,
		OPTION_CUSTOM04 = 1024,
		OPTION_OVERBRIGHTHALF = 2048,
		OPTION_DIFFUSEFULLDOT3RANGE = 4096,
		OPTION_FILLLIGHTINAMBPASS = 0x8000,
	};

	s32 myOutputs[OUTPUT_COUNT] = {}; // index into the output-value table
	s32 myOptionBits = 0;
	char myShaderName[NAME_SIZE] = {}; // up to 47 characters
};

// One SETCONSTANT of a pass, or one object constant of a surface.
struct QR_SurfacePassConstant
{
	s32 mySource = 0; // the named-value code (QR_SurfacePass.h)
	s32 myFirstRegister = 0;
	s32 myRegisterCount = 1;
	f32 myValue[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // source 4 only
	f32 myScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class QR_Surface;

// An object's use of a surface: the surface (one reference) and its own
// texture slots (one reference per texture). Made by QR_Surface::GetInstance,
// deleted by its owner.
class QR_SurfaceInstance
{
public:
	QR_SurfaceInstance() = default;
	// Clears the current instance when it is this one, releases the surface
	// and every texture of the slots.
	~QR_SurfaceInstance();
	QR_SurfaceInstance(const QR_SurfaceInstance&) = delete;
	QR_SurfaceInstance& operator=(const QR_SurfaceInstance&) = delete;

	// False when the slot is not below the surface's myNumMaxUsedTextures;
	// otherwise frame 0 of the slot becomes the texture (references moved).
	bool SetTexture(s32 aSlot, QR_Texture* aTexture);
	// The slot's texture at aTime seconds: the first frame of a slot with
	// fewer than 2 frames, else frame (int)(frames per second x aTime) modulo
	// the frame count, held on the last frame once reached when the
	// surface's loop flag of the slot is 0; null for a slot out of range.
	[[nodiscard]] QR_Texture* GetCurrentTexture(s32 aSlot, f32 aTime) const;

	// The instance the device back end draws with (set when it selects one).
	static inline QR_SurfaceInstance* ourCurrentInstance = nullptr;
	// The named-pass selector: the light type (QR_SurfaceLightType) whose
	// variant of the chosen pass set the device back end draws, -1 none. The
	// views set it while they draw the passes of one light and set it back
	// to -1 afterwards.
	static inline s32 ourNamedPassSelector = -1;

	QR_Surface* mySurface = nullptr;
	std::vector<QR_SurfaceTextureSlot> mySlots; // myNumMaxUsedTextures entries
	// -1 automatic, else an index into the pass list; the views set an
	// ambience pass here for the draw of a lit item and reset it afterwards.
	s32 myPassIndex = -1;
	s32 myFlags = 0;
};

class QR_Surface
{
public:
	enum : s32
	{
		MAX_DEFAULT_TEXTURES = 32,
		MAX_OBJECT_CONSTANTS = 3,
		LINE_SIZE = 1024, // line buffer of the reader, terminator included
	};

	QR_Surface();
	// Releases the define variants and the device data (QR_Render::
	// ReleaseSurface), clears the record and leaves the surface list.
	~QR_Surface();
	QR_Surface(const QR_Surface&) = delete;
	QR_Surface& operator=(const QR_Surface&) = delete;

	// Reads the surface's file. aFile may be open (LoadSurface has read the
	// version line) or closed: then the file named by the surface is opened.
	// The file is closed when its lines are read. The surface must be empty
	// (Clear) and carry its name and define text. False on a failure, with the
	// renderer error recorded: 1 file not opened (detail: the name), 5 bad
	// conditional, bad pass, no NORMALPASS or a limit exceeded (logged), 6 no
	// CONFIG fits the quality level.
	[[nodiscard]] static bool Load(QR_Surface* aSurface, QF_File* aFile);
	// The part of Load after the file: the line list as the reader left it.
	[[nodiscard]] static bool LoadLines(QR_Surface* aSurface, std::vector<std::string>& aLines);
	// Appends the file's lines to aLines by the reader's rules.
	static void ReadLines(QF_File& aFile, std::vector<std::string>& aLines);

	// Frees passes, default-texture records, slots (texture references) and
	// the supported defines; zeroes the ten vertex-shader outputs only.
	void Clear();

	// The global "@ifdef" names (exact comparison), kept by the shaders'
	// define list.
	static void AddGlobalDefine(const char* aName);
	[[nodiscard]] static bool RemoveGlobalDefine(const char* aName);
	// "@ifdef" expression on this surface: a name, or "A || B", "A && B".
	[[nodiscard]] bool IsDefined(const char* anExpression) const;

	// The cache (resource lock). The surface of that file name ("\\" and "/"
	// alike, case ignored) and define text (exact; null = empty) with one
	// more reference, loaded through the renderer when new; null when the
	// load fails (the renderer error tells why).
	static QR_Surface* GetSurface(const char* aDefineText, const char* aName);
	// An instance of the surface (or of its define variant for aDefineText,
	// compared ignoring case) whose slots show the overrides; null when a
	// variant or an override's texture cannot be had, or an override names
	// "_rand<k>of0".
	static QR_SurfaceInstance* GetInstance(QR_Surface* aSurface, s32 anOverrideCount,
		const QR_TextureOverride* someOverrides, const char* aDefineText);
	static QR_SurfaceInstance* GetSurfaceInstance(const char* aName, s32 anOverrideCount,
		const QR_TextureOverride* someOverrides);
	static QR_SurfaceInstance* GetInstanceWithTexture(const char* aSurfaceName, const char* aTextureName);
	static void AddRef(QR_Surface* aSurface);
	// Destroys the surface at the last reference.
	static void Release(QR_Surface* aSurface);
	// Device loss: ReleaseSurface on every surface; the reloads read every
	// surface (or the one of that name) again; false at the first failure.
	static void ReleaseAll();
	[[nodiscard]] static bool ReloadAll();
	[[nodiscard]] static bool Reload(const char* aName);

	// Random texture variants: the mode (-1 the name's own variant, 1 or more
	// variant (mode mod n) + 1), the re-roll switch (the next instance draws a
	// new mode), and the preload switch with the textures it keeps.
	static inline s32 ourRandomMode = 1;
	static inline bool ourRerollFlag = false;
	static inline bool ourPreloadFlag = false;
	static inline std::vector<QR_Texture*> ourPreloadList;
	// Level override of every texture fetch of GetInstance; -1 none.
	static inline s32 ourInstanceLevelOverride = -1;
	// Where the slots get their textures (QR_Texture::GetTexture's
	// arguments); tests put a recording source in its place.
	typedef QR_Texture* (*GetTextureFunction)(const char* aName, const char* aKey, s32 anAlphaKind, u32 aFlags,
		QR_TexturePicture* aPicture, s32 aLevelOverride);
	static inline GetTextureFunction ourGetTexture = &QR_Texture::GetTexture;

	// Passes.
	// 0 without default textures; else 1 + the largest remap entry of every pass.
	[[nodiscard]] static s32 CountUsedTextures(const QR_Surface* aSurface);
	// Index in the pass list of the first pass of that name ignoring case; -1.
	[[nodiscard]] static s32 GetPassIndex(const QR_Surface* aSurface, const char* aName);
	static void FindAmbiencePasses(QR_Surface* aSurface);

	std::atomic<s32> myRefCount = 1;
	QR_Surface* myPrevious = nullptr; // the global surface list
	QR_Surface* myNext = nullptr;
	std::string myName; // normalised file name
	s32 myId = 0;

	QR_SurfacePass* myNormalPass = nullptr; // owned
	QR_SurfacePass* myFadePass = nullptr; // owned, may be null
	std::vector<QR_SurfacePass*> myPasses; // owned
	s32 myAmbienceAndFirstLightPassIndex = -1;
	s32 myAmbiencePassIndex = -1;

	bool mySortFlag = false;
	bool myProjectedLightsFlag = false;
	bool myRandomTexturesFlag = false;
	// A combiner instruction of a version-1 file reads a constant register
	// (set by that reader and for the two system surfaces it makes).
	bool myUsesConstantsFlag = false;

	QR_SurfaceInstance myDefaultInstance; // its slots are the surface's own; no surface reference
	s32 myDefaultTextureCount = 0;
	s32 myNumMaxUsedTextures = 0;
	std::vector<QR_TextureOverride> myDefaultTextures;
	std::vector<u8> myWrapMasks; // 7 repeat in u, v, w; 0 clamp
	std::vector<u8> myLoopFlags;
	std::vector<u8> myQualityFlags; // names the current surface detail level

	QR_SurfaceVertexShaderDesc myVertexShaderDesc;

	// Evaluated by the back end for every draw; a new surface has one, the
	// object's colour (source 0) into register 0.
	QR_SurfacePassConstant myObjectConstants[MAX_OBJECT_CONSTANTS];
	s32 myObjectConstantCount = 1;

	std::vector<std::string> mySupportedDefines;
	std::string myDefineText; // comma-separated
	std::vector<QR_Surface*> myDefineVariants;
};
