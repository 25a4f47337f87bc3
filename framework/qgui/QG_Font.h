// The GUI's TrueType text: the one set of faces (QG_TTFFontCollection), one
// glyph cache per font size (QG_FontCache) and the fonts that skins and text
// commands name (QG_Font: a cache, a colour and a shadow flag).
//
// A size is a fraction of the screen height. A cache keeps, for each screen
// height it was used at, a glyph set: the glyphs rendered by FreeType as
// 8-bit coverage, a character-to-glyph table and one texture holding every
// glyph of the set, white texels whose 4-bit alpha (DXT3) is the coverage.
// Glyphs are rendered when a text first needs them and packed into the
// texture, which grows in powers of two up to 512 x 512; glyphs not drawn
// for more than 3 frames are dropped when it would grow beyond that. When
// the glyphs in use still do not fit, or a glyph finds no free rectangle,
// that glyph is refused with a log line: it stays uncached and draws
// nothing, the rest of the text draws.
//
// Everything here runs on the main thread and has no lock of its own.
// Caches and fonts are reference-counted (Release at the last reference
// deletes them).
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <memory>
#include <vector>

class QR_SurfaceInstance;
struct FT_LibraryRec_;
struct FT_FaceRec_;

struct QG_Glyph
{
	u16 myCharacter = 0;
	u16 myWidth = 0; // bitmap size in pixels
	u16 myHeight = 0;
	u16 myAdvance = 0; // whole pixels
	s16 myLeftOffset = 0; // pen to the bitmap's left edge
	s16 myTopOffset = 0; // line top to the bitmap's top
	u16 myTextureX = 0;
	u16 myTextureY = 0;
	std::vector<u8> myBitmap; // 8-bit coverage, width x height
	bool myBitmapFlag = false; // false: rendering failed, the glyph draws nothing
	u32 myLastUsedFrame = 0;
};

struct QG_GlyphSet
{
	static constexpr u16 NOT_CACHED = 0xFFFF;

	QG_GlyphSet();
	~QG_GlyphSet();
	QG_GlyphSet(const QG_GlyphSet&) = delete;
	QG_GlyphSet& operator=(const QG_GlyphSet&) = delete;

	u32 myScreenHeight = 0;
	f32 myLineHeightFraction = 0.0f;
	u32 myLineHeight = 0;
	std::vector<u16> myCharToGlyph; // 65536 entries
	QR_SurfaceInstance* mySurface = nullptr; // owned
	std::vector<QG_Glyph> myGlyphs;
	// The texture as last built: its size, its alpha (0..15 a texel, row
	// order) and its DXT3 blocks.
	s32 myTextureWidth = 0;
	s32 myTextureHeight = 0;
	std::vector<u8> myAlpha;
	std::vector<u8> myBlocks;
};

class QG_TTFFontCollection
{
public:
	// Hinting modes: FreeType load flags of every glyph.
	enum : s32
	{
		HINT_AUTO = 0,
		HINT_LIGHT = 1,
		HINT_FULL = 2,
	};

	// The face used for an empty face name: this setting when not empty,
	// else DejaVu Sans Bold of the system.
	static QC_Str<char> ourFallbackFace;
	static constexpr const char* SYSTEM_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
	static s32 ourHintingMode;

	static QG_TTFFontCollection* GetInstance() { return ourInstance; }
	// Makes the global collection when there is none; false when FreeType
	// cannot be initialised ("failed to initialize FreeType 2"). A new
	// collection registers the console commands below when there is a
	// console.
	static bool Create();
	// "FontStyle": the next hinting mode (after full comes automatic), the
	// glyph caches flushed; replies "autohint.", "light hint." or "full
	// hint.". "FlushFontCache": the glyph caches flushed; replies "*flush*".
	static bool FontStyleCommand(char* anArguments);
	static bool FlushFontCacheCommand(char* anArguments);
	static void Destroy();

	~QG_TTFFontCollection();

	// Opens a face through the file layer (empty name: the fallback face);
	// false with "failed to load %s" when the file cannot be read or FreeType
	// refuses it.
	bool AddFont(const char* aFileName, u32 aNameHash, f32 aHeightAdjustment);
	// The codes from aFirst up to, not including, anEnd are drawn by the
	// first face of that name hash (face 0 when none has it).
	void SetCharacterRange(u32 aFirst, u32 anEnd, u32 aFaceNameHash);
	// Every face to int(render height x fraction + 0.5) pixels; false when a
	// face refuses.
	bool SetPixelSize(f32 aSizeFraction);
	// Line height in pixels at the current size, from the first face.
	u32 GetLineHeight() const;
	s32 GetFaceCount() const { return s32(myFaces.size()); }
	const char* GetFaceFile(s32 anIndex) const { return myFaces[size_t(anIndex)]->myFileName.GetText(); }
	s32 GetPixelSize() const { return myPixelSize; }

	struct Face
	{
		u32 myNameHash = 0;
		QC_Str<char> myFileName;
		std::vector<u8> myData; // the face file's bytes, kept while the face lives
		FT_FaceRec_* myFace = nullptr;
		f32 mySizeScale = 1.0f;
		f32 myHeightAdjustment = 0.0f;
	};

	// Each face on the heap: FreeType reads its bytes in place.
	std::vector<std::unique_ptr<Face>> myFaces;
	std::vector<u8> myCharFaces; // 65536 face indices
	s32 myPixelSize = 0;
	f32 mySizeFraction = 1.0f;
	FT_LibraryRec_* myLibrary = nullptr;

private:
	QG_TTFFontCollection() = default;
	bool PrivInit();

	static QG_TTFFontCollection* ourInstance;
};

class QG_FontCache
{
public:
	// The largest glyph texture side.
	static constexpr s32 MAX_TEXTURE_SIZE = 512;
	// Glyphs not drawn for more than this many frames may be dropped.
	static constexpr u32 KEEP_FRAMES = 3;

	// The cache of exactly that size with one more reference, else a new one
	// for the current render height; null with "Error in font cache: set
	// size" when the faces refuse the size.
	static QG_FontCache* GetFont(f32 aSizeFraction);
	// Forgets every glyph of every cache (their textures are rebuilt on demand).
	static void FlushCache();
	// Every cache switches to its glyph set of the current render height,
	// kept from an earlier visit to that height or new; other sets stay.
	static void ChangeResolution();

	void AddRef() { ++myReferences; }
	void Release();

	// Makes every character of the text available in the current glyph set;
	// false when the faces refuse the size or the texture cannot be made.
	bool UpdateCache(const char16_t* aText, s32 aLength, bool aRebuildFlag = false);
	QG_GlyphSet* GetGlyphSet() const { return myGlyphSet; }
	f32 GetSizeFraction() const { return mySizeFraction; }
	// The glyph of a character, or null when not cached.
	QG_Glyph* GetGlyph(char16_t aCharacter);

	QG_FontCache* myNext = nullptr;

private:
	QG_FontCache() = default;
	~QG_FontCache();
	bool PrivRebuild(const char16_t* aText, s32 aLength);
	bool PrivBuildTexture();
	void PrivUpdateLineHeight();

	s32 myReferences = 1;
	f32 mySizeFraction = 0.0f;
	u32 myId = 0;
	QG_GlyphSet* myGlyphSet = nullptr;
	std::vector<QG_GlyphSet*> myGlyphSets; // owned
};

class QG_Font
{
public:
	// The font of that size, colour and shadow with one more reference (made
	// when new); null when its cache cannot be made.
	static QG_Font* Get(f32 aSizeFraction, u32 aColor, bool aShadowFlag);

	void AddRef() { ++myReferences; }
	void Release();

	// The widest line (lines end at line feeds) as a fraction of the screen
	// width; aLength -1: the whole text; markup stripped with the flag; 0
	// when the glyphs cannot be made.
	f32 GetTextWidth(const char16_t* aText, s32 aLength, bool aStripMarkupFlag);
	// Breaks the text into lines no wider than the fraction of the screen
	// width; each line is a self-contained markup string. At most
	// aMaxLines lines when positive. False when the glyphs cannot be made.
	bool WrapText(const char16_t* aText, f32 aWidth, std::vector<QC_Str<char16_t>>& aLinesOut, s32 aMaxLines);
	// Line height as a fraction of the screen height.
	f32 GetLineHeight() const;

	QG_FontCache* GetCache() const { return myCache; }
	u32 GetColor() const { return myColor; }
	bool HasShadow() const { return myShadowFlag; }

	QG_Font* myNext = nullptr;
	s32 myNameHash = -1;

private:
	QG_Font() = default;
	~QG_Font();

	s32 myReferences = 1;
	QG_FontCache* myCache = nullptr;
	u32 myColor = 0xFFFFFFFF;
	bool myShadowFlag = false;
};
