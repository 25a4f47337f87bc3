/*
 * Fills localised formats with typed values and reads localised texts out of data nodes. The
 * format is walked once, left to right, with one cursor into the values; a mismatch drops the
 * partial result and hands back the whole format, so a bad translation cannot read past the
 * values. Values left over are ignored.
 */
#include "PLP_TextFormat.h"

#include "Ice.h"

#include <cmath>
#include <cstdio>
#include <cstring>

std::u16string PLP_FormatText(const std::u16string& aFormat, const std::vector<PLP_TextArg>& someValues)
{
	std::u16string result;
	size_t next = 0;
	for (size_t i = 0; i < aFormat.size(); ++i)
	{
		if (aFormat[i] != u'%')
		{
			result += aFormat[i];
			continue;
		}
		// A percent sign at the very end gives a zero conversion, which no branch accepts, so the
		// format comes back as written.
		const char16_t conversion = i + 1 < aFormat.size() ? aFormat[i + 1] : u'\0';
		++i;
		if (conversion == u'%')
		{
			result += u'%';
			continue;
		}
		// "%f" or "%.Nf": a decimal number with N (default 6) places.
		s32 places = -1;
		if (conversion == u'f')
			places = 6;
		else if (conversion == u'.' && i + 2 < aFormat.size() && aFormat[i + 1] >= u'0' && aFormat[i + 1] <= u'9' && aFormat[i + 2] == u'f')
		{
			places = s32(aFormat[i + 1] - u'0');
			// With "%.2f" the index stands on the dot here; two more steps reach the f, and the
			// loop's own step passes it.
			i += 2;
		}
		if (places >= 0)
		{
			if (next >= someValues.size() || !someValues[next].myDecimalFlag)
				return aFormat;
			const f64 value = someValues[next++].myDecimal;
			char digits[64];
			std::snprintf(digits, sizeof(digits), "%.*f", int(places), std::isfinite(value) ? value : 0.0);
			result.append(digits, digits + std::strlen(digits));
			continue;
		}
		// "%0Nd" (N one digit): a whole number of at least N digits, padded
		// with zeros.
		char16_t kind = conversion;
		size_t width = 0;
		if (conversion == u'0' && i + 2 < aFormat.size() && aFormat[i + 1] >= u'1' && aFormat[i + 1] <= u'9'
			&& (aFormat[i + 2] == u'd' || aFormat[i + 2] == u'i' || aFormat[i + 2] == u'u'))
		{
			width = size_t(aFormat[i + 1] - u'0');
			kind = aFormat[i + 2];
			i += 2;
		}
		const bool numberFlag = kind == u'd' || kind == u'i' || kind == u'u';
		if ((kind != u's' && !numberFlag) || next >= someValues.size() || someValues[next].myNumberFlag != numberFlag
			|| someValues[next].myDecimalFlag)
			return aFormat;
		const PLP_TextArg& value = someValues[next++];
		if (!numberFlag)
			result += value.myText;
		else
		{
			const bool negativeFlag = kind != u'u' && value.myNumber < 0;
			// Negating as s64 keeps the lowest s32 from overflowing. Under "%u" a value of -1
			// prints as 4294967295.
			std::string digits = kind == u'u' ? std::to_string(u32(value.myNumber))
				: std::to_string(negativeFlag ? -s64(value.myNumber) : s64(value.myNumber));
			// The sign counts towards the width: "%03d" with -5 gets one zero here, then the
			// minus, giving -05.
			if (digits.size() < width)
				digits.insert(0, width - digits.size() - (negativeFlag && width > digits.size() ? 1 : 0), '0');
			if (negativeFlag)
				digits.insert(0, 1, '-');
			result.append(digits.begin(), digits.end());
		}
	}
	return result;
}

std::u16string PLP_LocText(const Ice* aNode, const char* aMember)
{
	const char16_t* text = Ice::GetMemberValueLocString(aNode, aMember, Ice::FAIL_SILENT);
	return text ? std::u16string(text) : std::u16string();
}
