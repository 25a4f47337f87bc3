// Stand-in for the renderer's bitmap font until it exists: the two text
// measurements the console's output wrapping reads of its font. The font
// itself (glyph widths, extra spacing, drawing) replaces this stand-in; the
// console then holds that font instead.
//
// Widths are in pixels. The console does not own the stand-in; it must
// outlive its use by the console.
#pragma once

#include "QC_Types.h"

class QR_ConsoleFontStandIn
{
public:
	virtual ~QR_ConsoleFontStandIn() {}
	// The width of the whole text.
	virtual s32 GetTextWidth(const char* aText) const = 0;
	// How many leading characters of the text fit into aWidthLimit.
	virtual s32 GetFitCount(const char* aText, s32 aWidthLimit) const = 0;
};
