/*
 * Measures text byte by byte: both text functions add up GetAdvance, so a width and a fit count
 * for one string agree.
 */
#include "QR_FontMetrics.h"

void QR_FontMetrics::Release()
{
	if (--myRefCount == 0)
		delete this;
}

s32 QR_FontMetrics::GetAdvance(u8 aByte) const
{
	if (aByte == ' ')
	{
		const s32 dashWidth = myGlyphs[BLANK_WIDTH_GLYPH].myWidth;
		return dashWidth == -1 ? myGlyphHeight / 4 : dashWidth;
	}
	const s32 width = myGlyphs[aByte].myWidth;
	return width == -1 ? 0 : width + myExtraSpacing;
}

s32 QR_FontMetrics::GetTextWidth(const char* aText) const
{
	s32 width = 0;
	for (const char* at = aText; at && *at; ++at)
		width += GetAdvance(u8(*at));
	return width;
}

s32 QR_FontMetrics::GetFitCount(const char* aText, s32 aWidthLimit) const
{
	if (!aText)
		return 0;
	s32 total = 0;
	s32 index = 0;
	for (; aText[index]; ++index)
	{
		total += GetAdvance(u8(aText[index]));
		// A total equal to the limit still fits: three 8-pixel advances in 24 give 3, in 23 give
		// 2.
		if (total > aWidthLimit)
			return index;
	}
	return index;
}
