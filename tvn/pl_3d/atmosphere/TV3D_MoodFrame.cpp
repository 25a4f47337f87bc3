// TV3D_MoodFrame: the sorted variable tables of the mood manager.
#include "TV3D_MoodFrame.h"

#include <algorithm>
#include <cstring>

// Both methods work by binary search on a table sorted by name: Insert keeps that order, and Find
// relies on it, testing for equality because the lower bound may be a greater name.
s32 TV3D_MoodFrame::Find(const std::vector<TV3D_MoodVariable>& aTable, const char* aName)
{
	if (!aName)
		return -1;
	const auto first = std::lower_bound(aTable.begin(), aTable.end(), aName,
		[](const TV3D_MoodVariable& aVariable, const char* aKey) { return aVariable.myName.compare(aKey) < 0; });
	if (first == aTable.end() || first->myName.compare(aName) != 0)
		return -1;
	return s32(first - aTable.begin());
}

void TV3D_MoodFrame::Insert(std::vector<TV3D_MoodVariable>& aTable, const TV3D_MoodVariable& aVariable)
{
	// In a, b, b a further b lands at index 3.
	const auto after = std::upper_bound(aTable.begin(), aTable.end(), aVariable,
		[](const TV3D_MoodVariable& aNew, const TV3D_MoodVariable& anOld) { return aNew.myName < anOld.myName; });
	aTable.insert(after, aVariable);
}
