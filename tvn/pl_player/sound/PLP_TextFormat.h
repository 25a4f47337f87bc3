// Localised texts of the data and the formats they hold.
//
// PLP_FormatText fills a localised format with values. The texts are data, so the format
// is checked against the values given: "%s" takes the next text, "%d",
// "%i" and "%u" the next number ("%0Nd", N one digit: at least N digits,
// padded with zeros), "%f" and "%.Nf" (N one digit) the next
// decimal number, "%%" is a percent sign. A format with any
// other conversion, or a conversion whose value is missing or of the other
// kind, is shown as written.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;

class PLP_TextArg
{
public:
	PLP_TextArg(std::u16string aText) : myText(std::move(aText)) {}
	PLP_TextArg(const char16_t* aText) : myText(aText ? aText : u"") {}
	PLP_TextArg(s32 aNumber) : myNumber(aNumber), myNumberFlag(true) {}
	PLP_TextArg(f64 aDecimal) : myDecimal(aDecimal), myDecimalFlag(true) {}

	std::u16string myText;
	s32 myNumber = 0;
	bool myNumberFlag = false;
	f64 myDecimal = 0.0;
	bool myDecimalFlag = false;
};

std::u16string PLP_FormatText(const std::u16string& aFormat, const std::vector<PLP_TextArg>& someValues);

// A localised text member of a data node; empty when missing.
std::u16string PLP_LocText(const Ice* aNode, const char* aMember);
