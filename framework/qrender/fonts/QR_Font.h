// QR_Font: the renderer's own bitmap font, used by the console window to
// draw its text without the GUI's fonts.
//
// A font is generated from a TrueType face rendered by FreeType at a pixel
// height, for the characters that a glyph list names: the first line of the
// text file "<glyph list name>.txt", one byte a character (Latin-1). The face
// is the file "<face name>.ttf" of the engine's file layer; when that cannot
// be opened, the fallback face ourFallbackFace (a setting), and then DejaVu
// Sans Bold of the system's fonts. Each glyph is a cell as wide as its
// advance, widened over any ink left of its origin or right of the advance,
// and as high as the face's line (ascender to descender), heightened where
// a listed glyph's ink reaches beyond it; no ink is cut. The cells are
// packed left to right in rows into square pages of up to 512 x 512 texels (no more than
// the device's largest texture); each page is a texture of white texels
// whose alpha is the glyph's coverage, shown by an instance of the system
// surface "INTERNAL_ALPHA". A glyph wider or taller than the page is refused:
// the font is not made.
//
// Text is drawn as screen-space quads through the renderer's dynamic
// buffers, one batch per change of page. The glyph table and the text
// measurement are QR_FontMetrics (folder console).
//
// Ownership: GetFont returns one reference, given back with Release (the
// font leaves the font list and releases its pages at the last one).
// Threads: fonts are made and drawn on the rendering thread; the list and
// the counts have no lock of their own.
//
// Failure: GetFont answers null, with a log line, when the face or the glyph
// list cannot be read, a glyph does not fit a page or a page texture or its
// instance cannot be made; everything made so far is freed.
#pragma once

#include "QR_FontMetrics.h"

#include "QC_Debug.h"
#include "QC_Str.h"

#include <vector>

class QR_SurfaceInstance;

class QR_Font : public QR_FontMetrics
{
public:
	// The largest page, and the room of a formatted text.
	static constexpr s32 MAX_PAGE_SIZE = 512;
	static constexpr s32 FORMAT_SIZE = 512;
	// Bytes of one drawn vertex: x, y, z, 1/w, colour, u, v.
	static constexpr s32 VERTEX_SIZE = 28;
	// The face used when none of the others can be read.
	static constexpr const char* SYSTEM_FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

	// The face file used when "<face name>.ttf" cannot be opened; empty: none.
	static QC_Str<char> ourFallbackFace;

	// The font of the face, glyph list and pixel height with one more
	// reference, generated when new; null when it cannot be made. Both names
	// are normalised (upper case, "/" separators, no extension): names that
	// differ only so share one font.
	[[nodiscard]] static QR_Font* GetFont(const char* aFaceName, const char* aGlyphListName, s32 aPixelHeight);
	// The newest font of the list (for the tests' checks); the list runs
	// through myNext.
	static QR_Font* GetFirst();

	~QR_Font() override;

	// Draws one line of text with its top-left corner at the pixel position
	// (within the active view's viewport, when there is one).
	void DrawText(f32 aX, f32 aY, const char* aText);
	// printf-style, cut to FORMAT_SIZE - 1 characters.
	QC_PRINTF_FORMAT(4, 5) void DrawTextFormat(f32 aX, f32 aY, const char* aFormat, ...);

	// The names of the page textures, first to last: "<face>_<glyph list>_
	// <height>__<page>", the last "generated_font_<face>_<glyph list>_
	// <height>_<page>" (normalised names).
	const std::vector<QC_Str<char>>& GetPageNames() const { return myPageNames; }
	s32 GetPageCount() const { return s32(myPages.size()); }
	QR_SurfaceInstance* GetPage(s32 anIndex) const { return myPages[size_t(anIndex)]; }
	const char* GetFaceName() const { return myFaceName; }
	const char* GetGlyphListName() const { return myGlyphListName; }
	s32 GetPixelHeight() const { return myPixelHeight; }
	// The face file the glyphs were rendered from.
	const char* GetFaceFile() const { return myFaceFile; }

	QR_Font* myNext = nullptr;

private:
	QR_Font() = default;
	// Renders and packs the glyphs and makes the pages; false on failure.
	bool PrivGenerate();

	std::vector<QR_SurfaceInstance*> myPages;
	std::vector<QC_Str<char>> myPageNames;
	QC_Str<char> myFaceName;
	QC_Str<char> myGlyphListName;
	QC_Str<char> myFaceFile;
	s32 myPixelHeight = 0;
};
