/*
 * Converts SDL's UTF-8 text and turns cursors counted in characters into UTF-16 units.
 */
#include "QI_SdlText.h"

#include "QC_Str.h"
#include "QC_StrConvert.h"

std::u16string QI_SdlUtf8ToUtf16(const char* aText)
{
	if (!aText)
		return std::u16string();
	QC_Str<char16_t> text;
	QC_Utf8ToWide(text, aText);
	return std::u16string(text.GetText());
}

s32 QI_SdlUtf16Units(const std::u16string& aText, s32 aCodePoints)
{
	std::size_t units = 0;
	for (s32 c = 0; c < aCodePoints && units < aText.size(); ++c)
	{
		// Only a high surrogate followed by a low one counts as two units; a lone half counts as
		// one.
		bool pairFlag = aText[units] >= 0xD800 && aText[units] <= 0xDBFF && units + 1 < aText.size()
			&& aText[units + 1] >= 0xDC00 && aText[units + 1] <= 0xDFFF;
		units += pairFlag ? 2 : 1;
	}
	return s32(units);
}
