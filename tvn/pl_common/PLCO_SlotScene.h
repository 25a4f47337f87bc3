// Reading the null objects of a LightWave scene file (plain text), shared by
// the slot readers. A line whose first word is "AddNullObject" starts a null,
// the rest of the line being its name; a channel's value is the first number
// after the word "Key" on a later line, the channels in order x, y, z,
// heading, pitch, bank. Scene files come from data: every value is checked.
// Plain functions over the caller's tokenizer; one thread at a time.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class ParseTool;

class PLCO_SlotScene
{
public:
	// Skips to the next null object and gives its name. False at the end of
	// the file.
	static bool NextNull(ParseTool& aTool, QC_Str<char>& aNameOut);
	// The first value after each of the next aCount "Key" words of the
	// current null. False when the file ends, the next null starts or a value
	// is not a number before aCount values are read.
	[[nodiscard]] static bool ReadKeys(ParseTool& aTool, float* aValuesOut, s32 aCount);
	// ASCII case-insensitive equality of two names.
	static bool NameIs(const char* aName, const char* aWanted);
	// The whole text (blanks around it allowed) as a 32-bit integer; false
	// when it is something else or out of range.
	[[nodiscard]] static bool ParseInt(const char* aText, s32& aValueOut);
};
