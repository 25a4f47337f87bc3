#include "QVH_ContactOrder.h"

#include "QVH_Profile.h"

bool QVH_ContactOrder::IsBefore(const QVH_Profile& aFirst, const QVH_Profile& aSecond)
{
	const bool firstOnlineFlag = aFirst.myOnlineStatus != 0;
	const bool secondOnlineFlag = aSecond.myOnlineStatus != 0;
	if (firstOnlineFlag != secondOnlineFlag)
		return firstOnlineFlag;
	const char16_t* first = aFirst.myName.GetText();
	const char16_t* second = aSecond.myName.GetText();
	for (; *first && *first == *second; ++first, ++second)
	{
	}
	// A name that ends first is the prefix; 0 is below every unit.
	return *first < *second;
}
