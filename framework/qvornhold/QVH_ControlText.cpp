/*
 * Walks one pointer through a tagged text; each successful read leaves it behind the field's
 * separator, so fields must be read in order.
 */
#include "QVH_ControlText.h"

QVH_ControlText::QVH_ControlText(const char16_t* aText)
	: myAt(aText)
{
	// Skips by length without comparing, and stops early at the end of a shorter text.
	for (u32 i = 0; i < TAG_LENGTH && *myAt; ++i)
		++myAt;
}

bool QVH_ControlText::HasTag(const char16_t* aText, const char16_t* aTag)
{
	if (!aText || !aTag)
		return false;
	for (; *aTag; ++aTag, ++aText)
	{
		// A text shorter than the tag differs at its terminator, so the loop never runs past it.
		if (*aText != *aTag)
			return false;
	}
	return true;
}

bool QVH_ControlText::ReadNumber(u32& aValueOut)
{
	const char16_t* at = myAt;
	u64 value = 0;
	for (; *at && *at != u'|'; ++at)
	{
		if (*at < u'0' || *at > u'9')
			return false;
		value = value * 10 + u64(*at - u'0');
		// Tested after every digit, so the u64 cannot overflow: 4294967296 fails at its tenth
		// digit.
		if (value > 0xFFFFFFFFull)
			return false;
	}
	if (at == myAt)
		return false;
	aValueOut = u32(value);
	myAt = at;
	PrivSkipSeparator();
	return true;
}

bool QVH_ControlText::ReadText(char16_t* aBuffer, u32 aCapacity)
{
	if (AtEnd() || aCapacity == 0)
		return false;
	u32 length = 0;
	for (; *myAt && *myAt != u'|'; ++myAt)
	{
		// Characters that do not fit are passed over, so the next read starts at the next field.
		if (length + 1 < aCapacity)
			aBuffer[length++] = *myAt;
	}
	aBuffer[length] = 0;
	PrivSkipSeparator();
	return true;
}

void QVH_ControlText::PrivSkipSeparator()
{
	if (*myAt == u'|')
		++myAt;
}
