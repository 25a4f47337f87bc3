// Reads the fields of a control text, the instant messages the service
// sends with a tag in front ("|clan|12|Ansgar|Iron Owls|"): after the tag,
// fields separated by "|". A number is decimal digits only, up to the next
// "|" or the end, and no larger than a u32 may hold; a text field is cut to
// its buffer. Anything else fails the read, so a forged or garbled text
// never yields a value that was not written.
#pragma once

#include "QC_Types.h"

class QVH_ControlText
{
public:
	// Characters of a tag: "|clan|".
	static constexpr u32 TAG_LENGTH = 6;

	// The fields of aText after its tag (aText must outlive the reader).
	explicit QVH_ControlText(const char16_t* aText);

	// True when aText starts with aTag.
	static bool HasTag(const char16_t* aText, const char16_t* aTag);

	// The next field as a number; false when it is empty, holds anything
	// but digits or does not fit 32 bits (the reader stays where it was).
	bool ReadNumber(u32& aValueOut);
	// The next field's text, cut to aCapacity - 1 characters; false at the
	// end of the text.
	bool ReadText(char16_t* aBuffer, u32 aCapacity);
	bool AtEnd() const { return *myAt == 0; }

private:
	// Past the field's "|" when there is one.
	void PrivSkipSeparator();

	const char16_t* myAt;
};
