/*
 * Converts text between UTF-8, UTF-16 and Windows-1252. The buffer forms of the two UTF
 * conversions count the whole result while storing only what fits, so the string forms call them
 * twice: once without a buffer to measure, once to fill the block. The Windows-1252 pair skips the
 * measuring conversion because one byte corresponds to one unit. The string forms leave through
 * Clear when the length is 0, before GetBuffer could hand out the shared read-only text, and rely
 * on Reserve's zero fill for the terminator.
 */
#include "QC_StrConvert.h"

#include "QC_Str.h"

namespace
{
	const char16_t ourReplacement = 0xFFFD;

	// Windows-1252 bytes 0x80-0x9F; the unassigned ones keep their value.
	const char16_t ourWindows1252High[32] = {
		0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
		0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
		0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
		0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
	};

	// A given length is taken as it is, so zeros inside the span count as text; only a negative
	// one scans for the terminator. A null text measures 0 whatever length came with it, which
	// keeps the callers' loops from reading it.
	u32 MeasureBytes(const char* aText, s32 aLength)
	{
		if (!aText)
			return 0;
		if (aLength >= 0)
			return u32(aLength);
		u32 length = 0;
		while (aText[length])
			++length;
		return length;
	}

	u32 MeasureUnits(const char16_t* aText, s32 aLength)
	{
		if (!aText)
			return 0;
		if (aLength >= 0)
			return u32(aLength);
		u32 length = 0;
		while (aText[length])
			++length;
		return length;
	}

	// Decodes one code point at aBytes[*aAt] and advances past it, or past
	// the maximal ill-formed part (returning U+FFFD).
	u32 DecodeUtf8(const u8* aBytes, u32 aLength, u32* aAt)
	{
		u32 at = *aAt;
		u8 lead = aBytes[at++];
		*aAt = at;
		if (lead < 0x80)
			return lead;
		u32 needed;
		u32 value;
		// Bounds of the first continuation byte. 0xA0 after 0xE0 and 0x90 after 0xF0 shut out
		// overlong forms, 0x9F after 0xED shuts out surrogates, and 0x8F after 0xF4 shuts out
		// values above U+10FFFF.
		u8 low = 0x80;
		u8 high = 0xBF;
		if (lead >= 0xC2 && lead <= 0xDF)
		{
			needed = 1;
			value = lead & 0x1F;
		}
		else if (lead >= 0xE0 && lead <= 0xEF)
		{
			needed = 2;
			value = lead & 0x0F;
			if (lead == 0xE0)
				low = 0xA0;
			else if (lead == 0xED)
				high = 0x9F;
		}
		else if (lead >= 0xF0 && lead <= 0xF4)
		{
			needed = 3;
			value = lead & 0x07;
			if (lead == 0xF0)
				low = 0x90;
			else if (lead == 0xF4)
				high = 0x8F;
		}
		else
			return ourReplacement;
		for (u32 i = 0; i < needed; ++i)
		{
			if (at >= aLength)
				return ourReplacement;
			// A byte that fails the test is not consumed, as *aAt moves only past accepted ones:
			// E2 82 41 gives one U+FFFD for E2 82, then the next call decodes 41 as 'A'.
			u8 next = aBytes[at];
			// Only the first continuation byte has a narrowed range.
			if (next < (i == 0 ? low : 0x80) || next > (i == 0 ? high : 0xBF))
				return ourReplacement;
			value = (value << 6) | (next & 0x3F);
			*aAt = ++at;
		}
		return value;
	}

	struct WideOut
	{
		char16_t* myBuffer;
		u32 mySize;
		u32 myCount;

		void Put(char16_t aUnit)
		{
			if (myCount < mySize)
				myBuffer[myCount] = aUnit;
			++myCount;
		}
	};
}

u32 QC_Utf8ToWide(char16_t* aBuffer, u32 aSize, const char* aText, s32 aLength)
{
	u32 length = MeasureBytes(aText, aLength);
	const u8* bytes = reinterpret_cast<const u8*>(aText);
	WideOut out = {aBuffer, aBuffer ? aSize : 0, 0};
	for (u32 at = 0; at < length;)
	{
		u32 value = DecodeUtf8(bytes, length, &at);
		if (value >= 0x10000)
		{
			// U+1F600 leaves 0xF600: the top bits 0x3D give 0xD83D, the low ten bits 0x200 give
			// 0xDE00.
			value -= 0x10000;
			out.Put(char16_t(0xD800 + (value >> 10)));
			out.Put(char16_t(0xDC00 + (value & 0x3FF)));
		}
		else
			out.Put(char16_t(value));
	}
	return out.myCount;
}

u32 QC_WideToUtf8(char* aBuffer, u32 aSize, const char16_t* aText, s32 aLength)
{
	u32 length = MeasureUnits(aText, aLength);
	if (!aBuffer)
		aSize = 0;
	u32 count = 0;
	bool fullFlag = false;
	for (u32 at = 0; at < length; ++at)
	{
		u32 value = aText[at];
		// The bound is tested before the look-ahead, so a high surrogate in last place counts as
		// unpaired. The ++at in the sum consumes the second half of a pair.
		if (value >= 0xD800 && value <= 0xDBFF && at + 1 < length && aText[at + 1] >= 0xDC00 && aText[at + 1] <= 0xDFFF)
			value = 0x10000 + ((value - 0xD800) << 10) + (aText[++at] - 0xDC00);
		else if (value >= 0xD800 && value <= 0xDFFF)
			value = ourReplacement;
		u8 bytes[4];
		u32 size;
		if (value < 0x80)
		{
			bytes[0] = u8(value);
			size = 1;
		}
		else if (value < 0x800)
		{
			bytes[0] = u8(0xC0 | (value >> 6));
			bytes[1] = u8(0x80 | (value & 0x3F));
			size = 2;
		}
		else if (value < 0x10000)
		{
			bytes[0] = u8(0xE0 | (value >> 12));
			bytes[1] = u8(0x80 | ((value >> 6) & 0x3F));
			bytes[2] = u8(0x80 | (value & 0x3F));
			size = 3;
		}
		else
		{
			bytes[0] = u8(0xF0 | (value >> 18));
			bytes[1] = u8(0x80 | ((value >> 12) & 0x3F));
			bytes[2] = u8(0x80 | ((value >> 6) & 0x3F));
			bytes[3] = u8(0x80 | (value & 0x3F));
			size = 4;
		}
		// A character that does not fit whole ends the written part.
		if (count + size > aSize)
			fullFlag = true;
		if (!fullFlag)
		{
			for (u32 i = 0; i < size; ++i)
				aBuffer[count + i] = char(bytes[i]);
		}
		// Grows by unwritten characters too, which makes the result the full size a caller must
		// provide.
		count += size;
	}
	return count;
}

void QC_Utf8ToWide(QC_Str<char16_t>& aOut, const char* aText, s32 aLength)
{
	u32 length = QC_Utf8ToWide(nullptr, 0, aText, aLength);
	if (!length)
	{
		aOut.Clear();
		return;
	}
	aOut.Reserve(length);
	QC_Utf8ToWide(aOut.GetBuffer(), length, aText, aLength);
}

void QC_WideToUtf8(QC_Str<char>& aOut, const char16_t* aText, s32 aLength)
{
	u32 length = QC_WideToUtf8(nullptr, 0, aText, aLength);
	if (!length)
	{
		aOut.Clear();
		return;
	}
	aOut.Reserve(length);
	QC_WideToUtf8(aOut.GetBuffer(), length, aText, aLength);
}

char16_t QC_AnsiToWideChar(char aByte)
{
	u8 byte = u8(aByte);
	// The cast to u8 comes first because char may be signed, and a negative value would miss the
	// table range.
	return byte >= 0x80 && byte <= 0x9F ? ourWindows1252High[byte - 0x80] : char16_t(byte);
}

void QC_AnsiToWide(QC_Str<char16_t>& aOut, const char* aText)
{
	u32 length = MeasureBytes(aText, -1);
	if (!length)
	{
		aOut.Clear();
		return;
	}
	aOut.Reserve(length);
	char16_t* out = aOut.GetBuffer();
	for (u32 i = 0; i < length; ++i)
		out[i] = QC_AnsiToWideChar(aText[i]);
}

void QC_WideToAnsi(QC_Str<char>& aOut, const char16_t* aText)
{
	u32 length = MeasureUnits(aText, -1);
	if (!length)
	{
		aOut.Clear();
		return;
	}
	aOut.Reserve(length);
	char* out = aOut.GetBuffer();
	for (u32 i = 0; i < length; ++i)
	{
		char16_t unit = aText[i];
		char byte = '?';
		// Units 0x80-0x9F must go through the table: 0x81 finds itself there and is kept, while
		// 0x80 is absent and becomes '?'. U+20AC is found at k = 0 and gives byte 0x80.
		if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
			byte = char(u8(unit));
		else
		{
			for (u32 k = 0; k < QC_ArraySize(ourWindows1252High); ++k)
			{
				if (ourWindows1252High[k] == unit)
				{
					byte = char(u8(0x80 + k));
					break;
				}
			}
		}
		out[i] = byte;
	}
}
