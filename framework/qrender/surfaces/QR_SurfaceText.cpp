/*
 * Scans surface text from a position the caller passes by reference: each reader moves it only on
 * success, so after a failure another pattern can be tried at the same place. Word readers copy
 * into the caller's buffer and refuse a word that does not fit instead of cutting it.
 * QR_SurfaceTrim stands apart and returns a new string.
 */
#include "QR_SurfaceText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

bool QR_SurfaceMatch(const char*& aText, const char* aLiteral)
{
	const char* text = aText;
	for (const char* literal = aLiteral; *literal; ++literal)
	{
		if (u8(*literal) < 33)
		{
			text = QR_SurfaceSkipBlanks(text);
			continue;
		}
		// At the end of the text its terminator differs from the literal's character, so the scan
		// stops there.
		if (*text != *literal)
			return false;
		++text;
	}
	aText = text;
	return true;
}

QR_SurfaceWordResult QR_SurfaceReadWord(const char*& aText, char* anOut, u32 aCapacity)
{
	const char* text = QR_SurfaceSkipBlanks(aText);
	u32 length = 0;
	while (text[length] && u8(text[length]) >= 33)
		++length;
	if (length == 0)
		return QR_SURFACE_WORD_NONE;
	// The terminator needs room too: with a capacity of 4, "abc" fits and "abcd" is too long.
	if (length >= aCapacity)
		return QR_SURFACE_WORD_TOO_LONG;
	std::memcpy(anOut, text, length);
	anOut[length] = 0;
	aText = text + length;
	return QR_SURFACE_WORD_READ;
}

QR_SurfaceWordResult QR_SurfaceReadUntil(const char*& aText, char aStop, char* anOut, u32 aCapacity)
{
	const char* stop = std::strchr(aText, aStop);
	if (!stop || stop == aText)
		return QR_SURFACE_WORD_NONE;
	u32 length = u32(stop - aText);
	if (length >= aCapacity)
		return QR_SURFACE_WORD_TOO_LONG;
	std::memcpy(anOut, aText, length);
	anOut[length] = 0;
	aText = stop;
	return QR_SURFACE_WORD_READ;
}

bool QR_SurfaceReadInt(const char*& aText, s32& aValueOut)
{
	char* end = nullptr;
	errno = 0;
	long value = std::strtol(aText, &end, 10);
	if (end == aText)
		return false;
	// Where long has 64 bits, 3000000000 becomes 2147483647 here; with 32 bits strtol has already
	// clamped.
	if (value > INT_MAX)
		value = INT_MAX;
	if (value < INT_MIN)
		value = INT_MIN;
	aValueOut = s32(value);
	aText = end;
	return true;
}

bool QR_SurfaceReadFloat(const char*& aText, f32& aValueOut)
{
	char* end = nullptr;
	f32 value = std::strtof(aText, &end);
	if (end == aText)
		return false;
	aValueOut = value;
	aText = end;
	return true;
}

std::string QR_SurfaceTrim(const std::string& aText)
{
	size_t first = 0;
	size_t last = aText.size();
	while (first < last && u8(aText[first]) < 33)
		++first;
	while (last > first && u8(aText[last - 1]) < 33)
		--last;
	return aText.substr(first, last - first);
}
