#include "PLP_TextFormat.h"

#include "Ice.h"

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
		const char16_t conversion = i + 1 < aFormat.size() ? aFormat[i + 1] : u'\0';
		++i;
		if (conversion == u'%')
		{
			result += u'%';
			continue;
		}
		const bool numberFlag = conversion == u'd' || conversion == u'i' || conversion == u'u';
		if ((conversion != u's' && !numberFlag) || next >= someValues.size() || someValues[next].myNumberFlag != numberFlag)
			return aFormat;
		const PLP_TextArg& value = someValues[next++];
		if (!numberFlag)
			result += value.myText;
		else
		{
			const std::string digits = conversion == u'u' ? std::to_string(u32(value.myNumber)) : std::to_string(value.myNumber);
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
