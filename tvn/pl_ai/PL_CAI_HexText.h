// Raw bytes as lower-case hexadecimal text, two digits a byte in memory
// order: how the AI saves records and map layers in the string parameters
// of its dynamic members.
#pragma once

#include "QC_Types.h"

#include <cstring>
#include <string>

// The value of one hexadecimal digit ('0' to '9', 'a' to 'f'); -1 otherwise.
inline s32 PL_CAI_HexDigit(char aChar)
{
	if (aChar >= '0' && aChar <= '9')
		return aChar - '0';
	if (aChar >= 'a' && aChar <= 'f')
		return aChar - 'a' + 10;
	return -1;
}

// Appends aCount bytes from aBytes to aText. The text grows once and the
// digits are written in place: map layers of megabytes go through here on
// every save.
inline void PL_CAI_AppendHex(std::string& aText, const void* aBytes, size_t aCount)
{
	static const char digits[] = "0123456789abcdef";
	const u8* bytes = static_cast<const u8*>(aBytes);
	const size_t start = aText.size();
	aText.resize(start + 2 * aCount);
	char* out = aText.data() + start;
	for (size_t i = 0; i < aCount; ++i)
	{
		out[2 * i] = digits[bytes[i] >> 4];
		out[2 * i + 1] = digits[bytes[i] & 15];
	}
}

// Reads aCount bytes from the first 2 x aCount digits of aText into
// someBytes; false (someBytes partly written) when a digit is missing or not
// hexadecimal.
inline bool PL_CAI_ReadHex(const char* aText, void* someBytes, size_t aCount)
{
	if (!aText)
		return false;
	u8* bytes = static_cast<u8*>(someBytes);
	for (size_t i = 0; i < aCount; ++i)
	{
		const s32 high = PL_CAI_HexDigit(aText[2 * i]);
		const s32 low = high < 0 ? -1 : PL_CAI_HexDigit(aText[2 * i + 1]);
		if (low < 0)
			return false;
		bytes[i] = u8(high * 16 + low);
	}
	return true;
}
