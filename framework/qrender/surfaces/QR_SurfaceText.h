// Text helpers of the surface reader: prefix and substring tests, case
// conversion and a scanf-like matcher whose every word is bounded.
//
// The matcher follows the patterns of the surface format: a blank in a
// literal skips any run of blanks (none included), other characters must
// match exactly; a word is a run of non-blank characters. A word longer than
// its room is a failure of its own (QR_SURFACE_WORD_TOO_LONG), which the
// reader turns into a refused file, so no read is ever cut or overruns.
#pragma once

#include "QC_Ascii.h"
#include "QC_Types.h"

#include <string>

enum QR_SurfaceWordResult : s32
{
	QR_SURFACE_WORD_TOO_LONG = -1,
	QR_SURFACE_WORD_NONE = 0,
	QR_SURFACE_WORD_READ = 1,
};

inline bool QR_SurfaceStartsWith(const std::string& aLine, const char* aPrefix)
{
	return aLine.compare(0, std::char_traits<char>::length(aPrefix), aPrefix) == 0;
}

inline bool QR_SurfaceStartsWithNoCase(const std::string& aLine, const char* aPrefix)
{
	u32 length = u32(std::char_traits<char>::length(aPrefix));
	return aLine.size() >= length && QC_CompareNoCaseN(aLine.c_str(), aPrefix, length) == 0;
}

inline bool QR_SurfaceContains(const std::string& aLine, const char* aText)
{
	return aLine.find(aText) != std::string::npos;
}

inline void QR_SurfaceToUpper(std::string& aText)
{
	for (char& c : aText)
		c = QC_UpperAscii(c);
}

// Skips blanks (codes below 33).
inline const char* QR_SurfaceSkipBlanks(const char* aText)
{
	while (*aText && u8(*aText) < 33)
		++aText;
	return aText;
}

// Matches aLiteral at aText (blanks in it skip any blanks); advances aText.
bool QR_SurfaceMatch(const char*& aText, const char* aLiteral);
// Skips blanks and reads one word into anOut (room aCapacity, terminator
// included); advances aText.
QR_SurfaceWordResult QR_SurfaceReadWord(const char*& aText, char* anOut, u32 aCapacity);
// Reads characters up to (not including) aStop, at least one, into anOut;
// advances aText to aStop. NONE when the text is empty there or aStop is
// missing (the pattern fails).
QR_SurfaceWordResult QR_SurfaceReadUntil(const char*& aText, char aStop, char* anOut, u32 aCapacity);
// Reads a decimal integer (leading blanks skipped, clamped to s32); false
// when none.
bool QR_SurfaceReadInt(const char*& aText, s32& aValueOut);
// Reads a float as "%f" does; false when none.
bool QR_SurfaceReadFloat(const char*& aText, f32& aValueOut);
// A copy with the blanks at both ends removed.
std::string QR_SurfaceTrim(const std::string& aText);
