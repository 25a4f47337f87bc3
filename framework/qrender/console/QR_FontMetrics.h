// QR_FontMetrics: the glyph table of the renderer's bitmap font (QR_Font,
// folder fonts) and its text measurement, with the font's reference count.
// The font's texture pages and drawing sit in a higher folder; the console
// wraps its output and accepts typed characters by these widths alone, so
// this half lives here, below the textures.
//
// Widths are in pixels; a glyph width of -1 means the font has no glyph for
// that byte. A blank advances by the width of the "-" glyph (there is no blank
// glyph; a quarter of the glyph height in a font without one), without the
// extra spacing; any other byte by its width plus the
// extra spacing, or not at all without a glyph.
//
// Ownership: the reference count starts at 1; Release deletes the font at 0.
// Fonts are made, drawn and released on the rendering thread.
#pragma once

#include "QC_Types.h"

// One glyph: its rectangle on its page (texture coordinates once the page is
// made), width in texels (-1: none) and page index.
struct QR_FontGlyph
{
	f32 myLeft = 0.0f;
	f32 myTop = 0.0f;
	f32 myRight = 0.0f;
	f32 myBottom = 0.0f;
	s32 myWidth = -1;
	s32 myPage = 0;
};

class QR_FontMetrics
{
public:
	static constexpr s32 GLYPH_COUNT = 256;
	// The blank's advance is this glyph's width.
	static constexpr u8 BLANK_WIDTH_GLYPH = '-';

	QR_FontMetrics() = default;
	virtual ~QR_FontMetrics() {}
	QR_FontMetrics(const QR_FontMetrics&) = delete;
	QR_FontMetrics& operator=(const QR_FontMetrics&) = delete;

	void AddRef() { ++myRefCount; }
	// Drops a reference; deletes the font at the last one.
	void Release();
	s32 GetRefCount() const { return myRefCount; }

	// The advance of one byte of text.
	s32 GetAdvance(u8 aByte) const;
	// The width of the whole text; 0 for null.
	s32 GetTextWidth(const char* aText) const;
	// The number of leading bytes whose advances stay within aWidthLimit.
	s32 GetFitCount(const char* aText, s32 aWidthLimit) const;

	QR_FontGlyph myGlyphs[GLYPH_COUNT];
	// Height of every glyph and of a text line, in pixels.
	s32 myGlyphHeight = 0;
	// Added to every glyph's advance.
	s32 myExtraSpacing = 0;
	// Drawing moves a tab to the next multiple of this.
	s32 myTabWidth = 100;
	// Text colour (ARGB), opaque white at first.
	u32 myColor = 0xFFFFFFFF;

private:
	s32 myRefCount = 1;
};
