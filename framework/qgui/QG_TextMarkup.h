// The inline markup of GUI text and the line-breaking rules.
//
// Tags: "<#RGB>" colour (three hexadecimal digits, each doubled),
// "<*number>" brightness (multiplies red, green and blue), "<i>" italic,
// "<b>" bold, and the closing tags "</>" and "</i>", which end the innermost
// open tag. A tag counts only where a closing tag follows somewhere later in
// the text and enough characters remain; a malformed one (a bad digit, no
// ">", no closing tag) is plain text.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

#include <string>
#include <vector>

struct QG_MarkupTag
{
	enum : s32
	{
		COLOR,
		BRIGHTNESS,
		ITALIC,
		BOLD,
		CLOSE,
	};

	s32 myKind = CLOSE;
	s32 myLength = 0; // characters of the tag
	u32 myColor = 0; // COLOR: 0xFFRRGGBB
	f32 myBrightness = 1.0f; // BRIGHTNESS
};

// One character of a parsed text with the style in force.
struct QG_StyledChar
{
	enum : s32
	{
		STYLE_ITALIC = 1,
		STYLE_BOLD = 2,
	};

	char16_t myCharacter = 0;
	s32 myStyle = 0;
	u32 myColor = 0; // 0: no colour tag applies
	f32 myBrightness = 1.0f;
};

// The tag at aText[aPosition] ("<"), when it is one.
bool QG_ReadMarkupTag(const char16_t* aText, s32 aPosition, s32 aLength, QG_MarkupTag& aTagOut);
// aColor's red, green and blue times aFactor, each clamped to 0..255.
u32 QG_ScaleBrightness(u32 aColor, f32 aFactor);
// A line may break between the two characters.
bool QG_CanBreakBetween(char16_t aPrevious, char16_t aCharacter);
bool QG_IsWhiteSpace(char16_t aCharacter);
// The text's characters with their styles, tags removed; true when any tag
// was seen.
bool QG_ParseStyledText(const char16_t* aText, s32 aLength, std::vector<QG_StyledChar>& aCharsOut);
// The text without its tags.
std::u16string QG_StripMarkup(const char16_t* aText, s32 aLength);
// Writes styled characters back as markup, one style change at a time. A
// closing tag ends the innermost open tag, so the writer keeps the tags it
// opened in their order: a style that ends below others closes those above
// it first and opens again the ones that still hold. Tags opened together
// open in the order italic, bold, colour, brightness.
class QG_MarkupWriter
{
public:
	// Appends the markup that changes the running style to aTo's.
	void Change(const QG_StyledChar& aTo, std::u16string& aOut);
	// Appends a closing tag for every open tag; the running style is plain.
	void Close(std::u16string& aOut);

private:
	enum : s32
	{
		KIND_ITALIC,
		KIND_BOLD,
		KIND_COLOR,
		KIND_BRIGHTNESS,
		KIND_COUNT,
	};

	static bool PrivSets(s32 aKind, const QG_StyledChar& aStyle);
	static bool PrivSame(s32 aKind, const QG_StyledChar& aFirst, const QG_StyledChar& aSecond);
	static void PrivOpen(s32 aKind, const QG_StyledChar& aStyle, std::u16string& aOut);

	QG_StyledChar myStyle;
	s32 myOpen[KIND_COUNT] = {}; // kinds of the open tags, the innermost last
	s32 myOpenCount = 0;
};
