/*
 * Turns text with inline tags into styled characters and back, and measures and wraps it for a
 * font. QG_ReadMarkupTag decides whether a position holds a tag; QG_ParseStyledText and
 * QG_StripMarkup both step through the text with it, so they agree on what is markup.
 * QG_Font::WrapText parses the text, puts line feeds into the character list where the width runs
 * out, then has QG_MarkupWriter write the lines. Both QG_Font methods call UpdateCache with the
 * text before they read an advance.
 */
#include "QG_TextMarkup.h"

#include "QC_StringUtil.h"
#include "QG_Font.h"
#include "QR_Render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
	const char16_t locOpeningMarks[] = {0x0028, 0xFF08, 0x3010, 0x300C, 0xFE5D, 0x301D, 0x005B, 0x3014, 0x3008,
		0xFE59, 0x2018, 0x2035, 0x007B, 0xFF5B, 0x300E, 0xFE5B, 0x201C, 0x005C, 0x0024, 0xFFE1, 0x300A, 0xFF04,
		0xFF3B, 0xFFE6, 0xFFE5};
	const char16_t locClosingMarks[] = {0x0021, 0xFF01, 0x003F, 0xFF1F, 0x3002, 0x3001, 0x002E, 0x002C, 0x30FC,
		0xFF70, 0xFF09, 0x0029, 0xFF9E, 0xFF9F, 0xFF0C, 0xFF0E, 0xFF1A, 0xFE30, 0xFE50, 0x00B7, 0xFE56, 0xFF5D,
		0x300F, 0xFE5C, 0x201D, 0x003A, 0x005D, 0x2022, 0x2027, 0x2026, 0xFE51, 0xFE54, 0xFE57, 0x3011, 0x300D,
		0xFE5E, 0x301E, 0x003B, 0x007D, 0xFF1B, 0xFF01, 0xFE52, 0xFE55, 0x3015, 0x3009, 0xFE5A, 0x2019, 0x2032,
		0x0025, 0x00B0, 0x2033, 0x2103, 0x300B, 0xFF05, 0xFF3D, 0xFFE0, 0x2013, 0x2014};

	template <size_t N>
	bool locIn(const char16_t (&aTable)[N], char16_t aCharacter)
	{
		return std::find(aTable, aTable + N, aCharacter) != aTable + N;
	}

	bool locIdeographic(char16_t c)
	{
		return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3000 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF)
			|| (c >= 0xFF00 && c <= 0xFFDC);
	}

	s32 locHexDigit(char16_t c)
	{
		if (c >= u'0' && c <= u'9')
			return c - u'0';
		if (c >= u'a' && c <= u'f')
			return c - u'a' + 10;
		if (c >= u'A' && c <= u'F')
			return c - u'A' + 10;
		return -1;
	}

	bool locClosingAt(const char16_t* aText, s32 aPosition, s32 aLength)
	{
		if (aPosition + 3 <= aLength && aText[aPosition + 1] == u'/' && aText[aPosition + 2] == u'>')
			return true;
		return aPosition + 4 <= aLength && aText[aPosition + 1] == u'/' && aText[aPosition + 2] == u'i'
			&& aText[aPosition + 3] == u'>';
	}

	// A later closing tag counts even if it belongs to another opening tag. Two opening tags with
	// one closing tag after them are therefore both accepted, and the outer style runs to the end
	// of the text.
	bool locClosingAfter(const char16_t* aText, s32 aPosition, s32 aLength)
	{
		for (s32 i = aPosition; i < aLength; ++i)
			if (aText[i] == u'<' && locClosingAt(aText, i, aLength))
				return true;
		return false;
	}
}

bool QG_IsWhiteSpace(char16_t aCharacter)
{
	return aCharacter == 0x20 || aCharacter == 0x09 || aCharacter == 0x0D || aCharacter == 0x0A;
}

// The order of the tests matters: the marks must forbid a break before the ideographic ranges can
// allow one. U+4E00 followed by U+3002 gives false through the closing table, though both lie in
// those ranges. Elsewhere only white space before the gap allows a break, so "a b" breaks after
// the space, not before it.
bool QG_CanBreakBetween(char16_t aPrevious, char16_t aCharacter)
{
	if (locIn(locOpeningMarks, aPrevious))
		return false;
	if (locIn(locClosingMarks, aCharacter))
		return false;
	if (locIdeographic(aPrevious) || locIdeographic(aCharacter))
		return true;
	return QG_IsWhiteSpace(aPrevious);
}

// Keeps the alpha byte and truncates each scaled channel. 0xFF804020 times 2 gives 256, 128 and
// 64; the 256 is cut to 255 so that it cannot spill into the next byte, and the result is
// 0xFFFF8040.
u32 QG_ScaleBrightness(u32 aColor, f32 aFactor)
{
	u32 result = aColor & 0xFF000000u;
	for (s32 shift = 0; shift <= 16; shift += 8)
	{
		f32 value = f32((aColor >> shift) & 0xFF) * aFactor;
		value = value < 0.0f ? 0.0f : (value > 255.0f ? 255.0f : value);
		result |= u32(value) << shift;
	}
	return result;
}

// aPosition must be below aLength, as the first character is read unchecked. aLength must cover
// the whole text, since an opening tag is accepted only after a search to the end for a closing
// one. aTagOut is written only when the result is true.
bool QG_ReadMarkupTag(const char16_t* aText, s32 aPosition, s32 aLength, QG_MarkupTag& aTagOut)
{
	if (aText[aPosition] != u'<')
		return false;
	const s32 rest = aLength - aPosition;
	if (rest >= 3 && locClosingAt(aText, aPosition, aLength))
	{
		aTagOut.myKind = QG_MarkupTag::CLOSE;
		aTagOut.myLength = aText[aPosition + 2] == u'>' ? 3 : 4;
		return true;
	}
	if (rest < 2)
		return false;
	const char16_t kind = aText[aPosition + 1];
	// Ten is the six characters of the tag, one styled character and the shortest closing tag.
	if (kind == u'#' && rest >= 10)
	{
		s32 digits[3];
		for (s32 i = 0; i < 3; ++i)
			if ((digits[i] = locHexDigit(aText[aPosition + 2 + i])) < 0)
				return false;
		if (aText[aPosition + 5] != u'>' || !locClosingAfter(aText, aPosition + 6, aLength))
			return false;
		aTagOut.myKind = QG_MarkupTag::COLOR;
		aTagOut.myLength = 6;
		// Times 17 doubles a hexadecimal digit: 8 * 17 is 136, or 0x88, so the digits F80 give
		// 0xFFFF8800. The full alpha keeps black distinct from 0, which means no colour.
		aTagOut.myColor = 0xFF000000u | u32(digits[0] * 17) << 16 | u32(digits[1] * 17) << 8 | u32(digits[2] * 17);
		return true;
	}
	if (kind == u'*' && rest >= 9)
	{
		s32 end = aPosition + 2;
		while (end < aLength && aText[end] != u'>')
			++end;
		if (end >= aLength || end == aPosition + 2 || end - aPosition - 2 > 31)
			return false;
		char number[32];
		for (s32 i = aPosition + 2; i < end; ++i)
		{
			// The cast below would cut a wider character down, perhaps to a digit: U+0131 would
			// become "1".
			if (aText[i] > 0x7F)
				return false;
			number[i - aPosition - 2] = char(aText[i]);
		}
		number[end - aPosition - 2] = 0;
		const char* parsedEnd = nullptr;
		const f32 value = QC_ParseFloat(number, &parsedEnd);
		// "nan", "inf" and numbers beyond a float are no brightness.
		if (*parsedEnd != 0 || !std::isfinite(value) || !locClosingAfter(aText, end + 1, aLength))
			return false;
		aTagOut.myKind = QG_MarkupTag::BRIGHTNESS;
		aTagOut.myLength = end - aPosition + 1;
		aTagOut.myBrightness = value;
		return true;
	}
	if ((kind == u'i' || kind == u'b') && rest >= 8 && aText[aPosition + 2] == u'>'
		&& locClosingAfter(aText, aPosition + 3, aLength))
	{
		aTagOut.myKind = kind == u'i' ? QG_MarkupTag::ITALIC : QG_MarkupTag::BOLD;
		aTagOut.myLength = 3;
		return true;
	}
	return false;
}

// An opening tag saves the style in force and changes one property of it; a closing tag brings the
// saved style back. Bold inside a colour thus has both, and the colour outlasts the bold.
bool QG_ParseStyledText(const char16_t* aText, s32 aLength, std::vector<QG_StyledChar>& aCharsOut)
{
	aCharsOut.clear();
	QG_StyledChar style;
	std::vector<QG_StyledChar> stack; // the style before each open tag
	bool tagFlag = false;
	for (s32 i = 0; i < aLength;)
	{
		QG_MarkupTag tag;
		if (QG_ReadMarkupTag(aText, i, aLength, tag))
		{
			tagFlag = true;
			i += tag.myLength;
			if (tag.myKind == QG_MarkupTag::CLOSE)
			{
				// A closing tag with nothing open is still removed from the characters and still
				// counts as markup in the result.
				if (!stack.empty())
				{
					style = stack.back();
					stack.pop_back();
				}
				continue;
			}
			stack.push_back(style);
			if (tag.myKind == QG_MarkupTag::ITALIC)
				style.myStyle |= QG_StyledChar::STYLE_ITALIC;
			else if (tag.myKind == QG_MarkupTag::BOLD)
				style.myStyle |= QG_StyledChar::STYLE_BOLD;
			else if (tag.myKind == QG_MarkupTag::COLOR)
				style.myColor = tag.myColor;
			else
				style.myBrightness = tag.myBrightness;
			continue;
		}
		style.myCharacter = aText[i++];
		aCharsOut.push_back(style);
	}
	return tagFlag;
}

std::u16string QG_StripMarkup(const char16_t* aText, s32 aLength)
{
	std::u16string result;
	for (s32 i = 0; i < aLength;)
	{
		QG_MarkupTag tag;
		if (QG_ReadMarkupTag(aText, i, aLength, tag))
			i += tag.myLength;
		else
			result.push_back(aText[i++]);
	}
	return result;
}

namespace
{
	void locAppend(std::u16string& aOut, const char* aText)
	{
		while (*aText)
			aOut.push_back(char16_t(*aText++));
	}
}

bool QG_MarkupWriter::PrivSets(s32 aKind, const QG_StyledChar& aStyle)
{
	switch (aKind)
	{
	case KIND_ITALIC:
		return (aStyle.myStyle & QG_StyledChar::STYLE_ITALIC) != 0;
	case KIND_BOLD:
		return (aStyle.myStyle & QG_StyledChar::STYLE_BOLD) != 0;
	case KIND_COLOR:
		return aStyle.myColor != 0;
	default:
		return aStyle.myBrightness != 1.0f;
	}
}

bool QG_MarkupWriter::PrivSame(s32 aKind, const QG_StyledChar& aFirst, const QG_StyledChar& aSecond)
{
	switch (aKind)
	{
	case KIND_ITALIC:
		return ((aFirst.myStyle ^ aSecond.myStyle) & QG_StyledChar::STYLE_ITALIC) == 0;
	case KIND_BOLD:
		return ((aFirst.myStyle ^ aSecond.myStyle) & QG_StyledChar::STYLE_BOLD) == 0;
	case KIND_COLOR:
		return aFirst.myColor == aSecond.myColor;
	default:
		return aFirst.myBrightness == aSecond.myBrightness;
	}
}

void QG_MarkupWriter::PrivOpen(s32 aKind, const QG_StyledChar& aStyle, std::u16string& aOut)
{
	char text[48];
	switch (aKind)
	{
	case KIND_ITALIC:
		locAppend(aOut, "<i>");
		break;
	case KIND_BOLD:
		locAppend(aOut, "<b>");
		break;
	case KIND_COLOR:
		// Takes the high half of each colour byte, the reverse of the doubling in
		// QG_ReadMarkupTag: 0xFFFF8800 is written with the digits F80.
		std::snprintf(text, sizeof(text), "<#%1X%1X%1X>", (aStyle.myColor >> 20) & 0xF, (aStyle.myColor >> 12) & 0xF,
			(aStyle.myColor >> 4) & 0xF);
		locAppend(aOut, text);
		break;
	default:
		// One decimal is kept, so 1.23 is written as 1.2. The largest float has 39 digits before
		// the point and needs at most 46 bytes here with sign, tag characters and terminator, so
		// text holds it.
		std::snprintf(text, sizeof(text), "<*%1.1f>", f64(aStyle.myBrightness));
		locAppend(aOut, text);
		break;
	}
}

// Going from italic and bold to bold alone keeps nothing, as italic is the outermost tag: both
// close and bold opens again. Going from italic and red to italic and blue keeps the italic and
// replaces only the colour.
void QG_MarkupWriter::Change(const QG_StyledChar& aTo, std::u16string& aOut)
{
	// The outermost open tag that no longer holds; it and every tag above it close.
	s32 keep = 0;
	while (keep < myOpenCount && PrivSets(myOpen[keep], aTo) && PrivSame(myOpen[keep], myStyle, aTo))
		++keep;
	for (; myOpenCount > keep; --myOpenCount)
		locAppend(aOut, "</>");
	// A kind still in myOpen survived the loop above and is not opened twice, which also holds
	// myOpenCount within the array.
	for (s32 kind = 0; kind < KIND_COUNT; ++kind)
	{
		if (!PrivSets(kind, aTo) || std::find(myOpen, myOpen + myOpenCount, kind) != myOpen + myOpenCount)
			continue;
		PrivOpen(kind, aTo, aOut);
		myOpen[myOpenCount++] = kind;
	}
	myStyle = aTo;
}

// The reset of myStyle lets one writer serve many lines: the next Change opens whatever tags its
// line needs.
void QG_MarkupWriter::Close(std::u16string& aOut)
{
	for (; myOpenCount > 0; --myOpenCount)
		locAppend(aOut, "</>");
	myStyle = QG_StyledChar();
}

// --- Measuring and wrapping (QG_Font) ---

namespace
{
	// Horizontal scale of advances: (W / H) / display aspect.
	f32 locHorizontalScale()
	{
		const QR_Render* render = QR_Render::ourRenderer;
		if (!render || render->mySettings.myHeight <= 0)
			return 1.0f;
		const f32 aspect = QR_Render::GetAspectRatio();
		return aspect > 0.0f ? (f32(render->mySettings.myWidth) / f32(render->mySettings.myHeight)) / aspect : 1.0f;
	}

	f32 locRenderWidth()
	{
		const QR_Render* render = QR_Render::ourRenderer;
		return render && render->mySettings.myWidth > 0 ? f32(render->mySettings.myWidth) : 1.0f;
	}

	// A tab is as wide as one space, and a character without a glyph adds nothing.
	f32 locAdvance(QG_FontCache* aCache, char16_t aCharacter)
	{
		const QG_Glyph* glyph = aCache->GetGlyph(aCharacter == u'\t' ? u' ' : aCharacter);
		return glyph ? f32(glyph->myAdvance) : 0.0f;
	}
}

f32 QG_Font::GetTextWidth(const char16_t* aText, s32 aLength, bool aStripMarkupFlag)
{
	if (!aText)
		return 0.0f;
	if (aLength < 0)
		aLength = s32(std::char_traits<char16_t>::length(aText));
	std::u16string text = aStripMarkupFlag ? QG_StripMarkup(aText, aLength) : std::u16string(aText, size_t(aLength));
	if (!myCache->UpdateCache(text.c_str(), s32(text.size())))
		return 0.0f;
	f32 widest = 0.0f;
	f32 line = 0.0f;
	for (const char16_t character : text)
	{
		if (character == u'\n')
		{
			widest = std::max(widest, line);
			line = 0.0f;
			continue;
		}
		line += locAdvance(myCache, character);
	}
	widest = std::max(widest, line);
	const QR_Render* render = QR_Render::ourRenderer;
	const f32 height = render && render->mySettings.myHeight > 0 ? f32(render->mySettings.myHeight) : 1.0f;
	// The result is a fraction of the screen width: at a height of 1080 and an aspect of 16:9 the
	// divisor is 1920, so a line of 192 gives 0.1. The scale and limit in WrapText come to the
	// same measure.
	return widest / (height * QR_Render::GetAspectRatio());
}

// aWidth is a fraction of the render width; an aMaxLines of 0 or less sets no limit. The first
// loop only edits chars, and the second cuts them into lines at the feeds. With a limit of 50 and
// advances of 10, "abc def" overflows at the e with 60; the search goes back to the space, which
// becomes the feed, and measuring restarts at the d.
bool QG_Font::WrapText(const char16_t* aText, f32 aWidth, std::vector<QC_Str<char16_t>>& aLinesOut, s32 aMaxLines)
{
	aLinesOut.clear();
	if (!aText)
		return false;
	const s32 length = s32(std::char_traits<char16_t>::length(aText));
	if (!myCache->UpdateCache(aText, length))
		return false;
	std::vector<QG_StyledChar> chars;
	const bool tagFlag = QG_ParseStyledText(aText, length, chars);
	const f32 scale = locHorizontalScale();
	const f32 limit = locRenderWidth() * aWidth;
	f32 lineWidth = 0.0f;
	size_t lineStart = 0;
	s32 lineCount = 0;
	for (size_t i = 0; i < chars.size();)
	{
		if (aMaxLines > 0 && lineCount >= aMaxLines)
			break;
		const char16_t character = chars[i].myCharacter;
		if (character == u'\n')
		{
			++lineCount;
			lineWidth = 0.0f;
			lineStart = ++i;
			continue;
		}
		lineWidth += locAdvance(myCache, character) * scale;
		if (lineWidth <= limit)
		{
			++i;
			continue;
		}
		size_t breakAt; // the index of the line feed that ends the line
		if (QG_IsWhiteSpace(character))
		{
			// A run of blanks at the overflow shrinks to its last character, which becomes the
			// feed, so the blanks do not lead the next line. A line feed already in the run ends
			// it and is used itself, which avoids an extra empty line.
			while (i + 1 < chars.size() && QG_IsWhiteSpace(chars[i + 1].myCharacter)
				&& (chars[i].myCharacter == u' ' || chars[i].myCharacter == u'\t' || chars[i].myCharacter == u'\r'))
				chars.erase(chars.begin() + s64(i));
			chars[i].myCharacter = u'\n';
			breakAt = i;
		}
		else if (i == lineStart)
		{
			chars[i].myCharacter = u'\n';
			breakAt = i;
		}
		else
		{
			size_t found = 0;
			for (size_t k = i; k > lineStart; --k)
				if (QG_CanBreakBetween(chars[k - 1].myCharacter, chars[k].myCharacter))
				{
					found = k;
					break;
				}
			if (found > 0)
			{
				// White space gives its place to the feed; otherwise a feed is inserted and both
				// neighbours stay.
				if (QG_IsWhiteSpace(chars[found - 1].myCharacter))
				{
					chars[found - 1].myCharacter = u'\n';
					breakAt = found - 1;
				}
				else
				{
					QG_StyledChar feed = chars[found - 1];
					feed.myCharacter = u'\n';
					chars.insert(chars.begin() + s64(found), feed);
					breakAt = found;
				}
			}
			else if (i == 0 || chars[i - 1].myCharacter == u'\n')
			{
				chars.erase(chars.begin() + s64(i));
				lineWidth = 0.0f;
				continue;
			}
			else
			{
				// With no permitted break in the line, a long word is cut just before the
				// character that did not fit.
				QG_StyledChar feed = chars[i - 1];
				feed.myCharacter = u'\n';
				chars.insert(chars.begin() + s64(i), feed);
				breakAt = i;
			}
		}
		++lineCount;
		lineWidth = 0.0f;
		lineStart = breakAt + 1;
		i = lineStart;
	}

	// The lines, each a self-contained markup string.
	std::u16string line;
	QG_MarkupWriter writer;
	bool openFlag = false;
	auto finishLine = [&]()
	{
		if (tagFlag)
			writer.Close(line);
		aLinesOut.push_back(QC_Str<char16_t>(line.c_str()));
		line.clear();
		openFlag = false;
	};
	for (const QG_StyledChar& styled : chars)
	{
		if (styled.myCharacter == u'\n')
		{
			finishLine();
			// The first loop stops at the same limit, so the characters after this point have not
			// been wrapped.
			if (aMaxLines > 0 && s32(aLinesOut.size()) >= aMaxLines)
				return true;
			continue;
		}
		if (tagFlag)
			writer.Change(styled, line);
		line.push_back(styled.myCharacter);
		openFlag = true;
	}
	// A feed at the very end adds no empty line, while two feeds in a row inside the text do keep
	// one.
	if (openFlag)
		finishLine();
	return true;
}
