/*
 * Walks a scene file line by line through the caller's ParseTool, which holds the reading position
 * that NextNull and ReadKeys share. A caller finds a null with NextNull and then takes its
 * channels with ReadKeys. NameIs and ParseInt work on plain text and need no tokenizer.
 */
#include "PLCO_SlotScene.h"

#include "ParseTool.h"
#include "QC_Ascii.h"

#include <charconv>
#include <cstring>

namespace
{
	const char* SkipBlanks(const char* aText)
	{
		while (QC_IsSpaceOrTab(*aText))
			++aText;
		return aText;
	}

	const char* TextEnd(const char* aText)
	{
		const char* end = aText + std::strlen(aText);
		while (end > aText && QC_IsWhiteSpace(end[-1]))
			--end;
		return end;
	}

	// The first number of aText; from_chars is independent of the locale.
	bool ParseFirstFloat(const char* aText, float& aValueOut)
	{
		const char* start = SkipBlanks(aText);
		// from_chars accepts a minus sign but no plus sign.
		if (*start == '+')
			++start;
		const char* end = start + std::strlen(start);
		std::from_chars_result result = std::from_chars(start, end, aValueOut);
		// The number must end at a blank or at the end of the text: "1.5 0 0" gives 1.5, "1.5abc"
		// fails.
		if (result.ec != std::errc() || (result.ptr != end && !QC_IsSpaceOrTab(*result.ptr)))
			return false;
		return true;
	}
}

bool PLCO_SlotScene::NextNull(ParseTool& aTool, QC_Str<char>& aNameOut)
{
	QC_Str<char> line;
	QC_Str<char> word;
	while (aTool.ReadLine(line))
	{
		ParseTool::SplitLine(line, word, aNameOut);
		if (word == "AddNullObject")
			return true;
	}
	// SplitLine wrote the rest of every line passed, so the last one would otherwise be left
	// behind as a name.
	aNameOut = "";
	return false;
}

bool PLCO_SlotScene::ReadKeys(ParseTool& aTool, float* aValuesOut, s32 aCount)
{
	QC_Str<char> line;
	QC_Str<char> word;
	QC_Str<char> rest;
	s32 read = 0;
	while (read < aCount)
	{
		// A null never takes the channels of the one after it.
		if (!aTool.PeekLine(line))
			return false;
		// The line is only peeked at until it is known not to start a null; that leaves it for the
		// next NextNull call.
		ParseTool::SplitLine(line, word, rest);
		if (word == "AddNullObject")
			return false;
		aTool.ReadLine(line);
		if (!(word == "Key"))
			continue;
		// On failure this line is already consumed and the values before it stay written.
		if (!ParseFirstFloat(rest, aValuesOut[read]))
			return false;
		++read;
	}
	return true;
}

bool PLCO_SlotScene::NameIs(const char* aName, const char* aWanted)
{
	for (;; ++aName, ++aWanted)
	{
		unsigned char first = static_cast<unsigned char>(*aName);
		unsigned char second = static_cast<unsigned char>(*aWanted);
		if (first >= 'A' && first <= 'Z')
			first = static_cast<unsigned char>(first + ('a' - 'A'));
		if (second >= 'A' && second <= 'Z')
			second = static_cast<unsigned char>(second + ('a' - 'A'));
		if (first != second)
			return false;
		if (!first)
			return true;
	}
}

bool PLCO_SlotScene::ParseInt(const char* aText, s32& aValueOut)
{
	const char* start = SkipBlanks(aText);
	const char* end = TextEnd(start);
	if (start < end && *start == '+')
		++start;
	std::from_chars_result result = std::from_chars(start, end, aValueOut);
	// The whole text must be used: " 12 " gives 12, while "12x" fails although aValueOut may
	// already hold 12.
	return result.ec == std::errc() && result.ptr == end && start < end;
}
