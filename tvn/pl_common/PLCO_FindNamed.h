// PLCO_FindNamed: the first record of a list whose narrow name "myName"
// equals aName exactly; null for a null name or when no record has it. The
// record stays the list's. Any thread that owns the list.
#pragma once

#include "QC_GrowingArray.h"

#include <cstring>

template <typename R>
const R* PLCO_FindNamed(const QC_GrowingArray<R*>& aList, const char* aName)
{
	if (!aName)
		return nullptr;
	for (s32 i = 0; i < aList.Count(); ++i)
	{
		if (std::strcmp(aList[i]->myName, aName) == 0)
			return aList[i];
	}
	return nullptr;
}
