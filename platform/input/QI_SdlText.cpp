#include "QI_SdlText.h"

namespace
{
	const char16_t REPLACEMENT = 0xFFFD;

	void PrivAppend(std::u16string& aText, u32 aCodePoint)
	{
		if (aCodePoint < 0x10000)
		{
			aText += char16_t(aCodePoint);
			return;
		}
		aCodePoint -= 0x10000;
		aText += char16_t(0xD800 + (aCodePoint >> 10));
		aText += char16_t(0xDC00 + (aCodePoint & 0x3FF));
	}
}

std::u16string QI_SdlUtf8ToUtf16(const char* aText)
{
	std::u16string text;
	if (!aText)
		return text;
	const u8* bytes = reinterpret_cast<const u8*>(aText);
	std::size_t i = 0;
	while (bytes[i])
	{
		u8 lead = bytes[i++];
		if (lead < 0x80)
		{
			text += char16_t(lead);
			continue;
		}
		// The continuation bytes a lead byte needs, and the range its first
		// continuation byte must lie in (no overlong forms, no surrogates,
		// nothing past U+10FFFF).
		s32 need = 0;
		u32 codePoint = 0;
		u8 low = 0x80;
		u8 high = 0xBF;
		if (lead >= 0xC2 && lead <= 0xDF)
		{
			need = 1;
			codePoint = lead & 0x1Fu;
		}
		else if (lead >= 0xE0 && lead <= 0xEF)
		{
			need = 2;
			codePoint = lead & 0x0Fu;
			low = lead == 0xE0 ? 0xA0 : 0x80;
			high = lead == 0xED ? 0x9F : 0xBF;
		}
		else if (lead >= 0xF0 && lead <= 0xF4)
		{
			need = 3;
			codePoint = lead & 0x07u;
			low = lead == 0xF0 ? 0x90 : 0x80;
			high = lead == 0xF4 ? 0x8F : 0xBF;
		}
		else
		{
			text += REPLACEMENT;
			continue;
		}
		bool validFlag = true;
		for (s32 k = 0; k < need; ++k)
		{
			u8 next = bytes[i];
			if (next < low || next > high)
			{
				validFlag = false;
				break;
			}
			codePoint = (codePoint << 6) | (next & 0x3Fu);
			low = 0x80;
			high = 0xBF;
			++i;
		}
		if (validFlag)
			PrivAppend(text, codePoint);
		else
			text += REPLACEMENT;
	}
	return text;
}

s32 QI_SdlUtf16Units(const std::u16string& aText, s32 aCodePoints)
{
	std::size_t units = 0;
	for (s32 c = 0; c < aCodePoints && units < aText.size(); ++c)
	{
		bool pairFlag = aText[units] >= 0xD800 && aText[units] <= 0xDBFF && units + 1 < aText.size()
			&& aText[units + 1] >= 0xDC00 && aText[units + 1] <= 0xDFFF;
		units += pairFlag ? 2 : 1;
	}
	return s32(units);
}
