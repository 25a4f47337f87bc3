/*
 * Opens one FreeType face per font and draws UTF-16 text by blending glyph coverage into a canvas
 * of three bytes per pixel. DrawCentred and DrawParagraphs work out positions with Measure and
 * GetLineHeight and leave the pixels to DrawLine. Measure and DrawLine load glyphs into the single
 * slot of the same face, so a glyph's data holds only until the next load and two threads must not
 * use one object at once.
 */
#include "TVN_LauncherText.h"

#include "TVN_LauncherButton.h"

#include "QC_Debug.h"
#include "QC_Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

const char* TVN_LauncherText::ourFaceFolder = "/usr/share/fonts/truetype/dejavu/";

struct TVN_LauncherText::Internals
{
	FT_Library myLibrary = nullptr;
	FT_Face myFaces[FONT_COUNT] = {};
};

namespace
{
	constexpr s32 ourHeights[TVN_LauncherText::FONT_COUNT] = {13, 12, 14};
	// Indexed by Font like ourHeights. Button and large name the same file but get a face each,
	// because a face has one active pixel size at a time.
	constexpr const char* ourFaceFiles[TVN_LauncherText::FONT_COUNT]
		= {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"};

	// The code point at aIndex (a surrogate pair read whole); advances aIndex.
	u32 locNextCodePoint(const std::u16string& aText, size_t& aIndex)
	{
		// The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without
		// its partner is returned as it is. The caller must pass aIndex below the size.
		const u32 first = aText[aIndex++];
		if (first >= 0xD800 && first < 0xDC00 && aIndex < aText.size() && aText[aIndex] >= 0xDC00
			&& aText[aIndex] < 0xE000)
			return 0x10000 + ((first - 0xD800) << 10) + (u32(aText[aIndex++]) - 0xDC00);
		return first;
	}
}

TVN_LauncherText::TVN_LauncherText() : myInternals(new Internals) {}

TVN_LauncherText::~TVN_LauncherText()
{
	// Faces go before the library, which would free them along with itself. Null entries are
	// skipped, so an object that Create gave up halfway is released too.
	for (FT_Face face : myInternals->myFaces)
		if (face)
			FT_Done_Face(face);
	if (myInternals->myLibrary)
		FT_Done_FreeType(myInternals->myLibrary);
	delete myInternals;
}

std::unique_ptr<TVN_LauncherText> TVN_LauncherText::Create()
{
	std::unique_ptr<TVN_LauncherText> text(new TVN_LauncherText);
	Internals& internals = *text->myInternals;
	if (FT_Init_FreeType(&internals.myLibrary) != 0)
	{
		QC_ERROR("Launcher: FreeType did not start");
		return nullptr;
	}
	for (s32 font = 0; font < FONT_COUNT; ++font)
	{
		const std::string path = std::string(ourFaceFolder ? ourFaceFolder : "") + ourFaceFiles[font];
		if (FT_New_Face(internals.myLibrary, path.c_str(), 0, &internals.myFaces[font]) != 0
			|| FT_Set_Pixel_Sizes(internals.myFaces[font], 0, FT_UInt(ourHeights[font])) != 0)
		{
			QC_ERROR("Launcher: no font face %s", path.c_str());
			return nullptr;
		}
	}
	return text;
}

s32 TVN_LauncherText::GetLineHeight(s32 aFont) const
{
	// A font number out of range takes the nearest one, so 7 reads as 2. FreeType gives these
	// metrics in 64ths of a pixel, hence the shift by 6.
	const FT_Face face = myInternals->myFaces[std::clamp(aFont, 0, FONT_COUNT - 1)];
	return s32(face->size->metrics.height >> 6);
}

s32 TVN_LauncherText::Measure(s32 aFont, const std::u16string& aText)
{
	const FT_Face face = myInternals->myFaces[std::clamp(aFont, 0, FONT_COUNT - 1)];
	s32 width = 0;
	// Advances are cut to whole pixels one by one, just as DrawLine moves its pen; a glyph that
	// fails to load adds nothing in either method.
	for (size_t i = 0; i < aText.size();)
		if (FT_Load_Char(face, locNextCodePoint(aText, i), FT_LOAD_DEFAULT) == 0)
			width += s32(face->glyph->advance.x >> 6);
	return width;
}

void TVN_LauncherText::DrawLine(QC_Image& aCanvas, s32 aFont, const std::u16string& aText, s32 aX, s32 aTop,
	const TVN_LauncherRect& aClip, const u8* aColour)
{
	const FT_Face face = myInternals->myFaces[std::clamp(aFont, 0, FONT_COUNT - 1)];
	const s32 baseline = aTop + s32(face->size->metrics.ascender >> 6);
	s32 penX = aX;
	for (size_t i = 0; i < aText.size();)
	{
		if (FT_Load_Char(face, locNextCodePoint(aText, i), FT_LOAD_RENDER) != 0)
			continue;
		const FT_GlyphSlot glyph = face->glyph;
		const FT_Bitmap& bitmap = glyph->bitmap;
		for (u32 row = 0; row < bitmap.rows; ++row)
		{
			const s32 y = baseline - glyph->bitmap_top + s32(row);
			for (u32 column = 0; column < bitmap.width; ++column)
			{
				const s32 x = penX + glyph->bitmap_left + s32(column);
				// The clip may reach past the canvas, so both limits are checked before the
				// pixel's address is formed.
				if (!aClip.Contains(x, y) || x < 0 || y < 0 || x >= aCanvas.myWidth || y >= aCanvas.myHeight)
					continue;
				const u32 coverage = bitmap.buffer[size_t(row) * size_t(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch) + column];
				if (coverage == 0)
					continue;
				u8* pixel = aCanvas.myData + (size_t(y) * size_t(aCanvas.myWidth) + size_t(x)) * 3;
				// Coverage 128 of colour 200 over 100 gives (12700 + 25600 + 127) / 255 = 150; the
				// 127 makes the division round to the nearest value.
				for (s32 channel = 0; channel < 3; ++channel)
					pixel[channel] = u8((pixel[channel] * (255 - coverage) + aColour[channel] * coverage + 127) / 255);
			}
		}
		penX += s32(glyph->advance.x >> 6);
	}
}

void TVN_LauncherText::DrawCentred(QC_Image& aCanvas, s32 aFont, const std::u16string& aText,
	const TVN_LauncherRect& aRect, const u8* aColour)
{
	// A text 140 wide in a box of 100 starts 20 pixels left of it, and the clip then cuts both
	// ends.
	const s32 x = aRect.myX + (aRect.myWidth - Measure(aFont, aText)) / 2;
	const s32 top = aRect.myY + (aRect.myHeight - GetLineHeight(aFont)) / 2;
	DrawLine(aCanvas, aFont, aText, x, top, aRect, aColour);
}

void TVN_LauncherText::DrawParagraphs(QC_Image& aCanvas, s32 aFont, const std::u16string& aText,
	const TVN_LauncherRect& aRect, const u8* aColour)
{
	const s32 lineHeight = std::max(1, GetLineHeight(aFont));
	s32 top = aRect.myY;
	size_t start = 0;
	while (start <= aText.size() && top < aRect.myY + aRect.myHeight)
	{
		size_t end = aText.find(u'\n', start);
		if (end == std::u16string::npos)
			end = aText.size();
		std::u16string paragraph = aText.substr(start, end - start);
		if (!paragraph.empty() && paragraph.back() == u'\r')
			paragraph.pop_back();
		// Words onto lines as wide as the box; a word wider than the box
		// stands alone on its line and is cut.
		std::u16string line;
		size_t word = 0;
		// The <= gives an empty paragraph one pass, so a blank line still moves top down by its
		// height.
		while (word <= paragraph.size())
		{
			size_t blank = paragraph.find(u' ', word);
			if (blank == std::u16string::npos)
				blank = paragraph.size();
			const std::u16string next = paragraph.substr(word, blank - word);
			const std::u16string joined = line.empty() ? next : line + u' ' + next;
			if (!line.empty() && Measure(aFont, joined) > aRect.myWidth)
			{
				DrawLine(aCanvas, aFont, line, aRect.myX, top, aRect, aColour);
				top += lineHeight;
				line = next;
			}
			else
				line = joined;
			word = blank + 1;
		}
		DrawLine(aCanvas, aFont, line, aRect.myX, top, aRect, aColour);
		top += lineHeight;
		start = end + 1;
	}
}
