// The order of the contact lists (a strict weak order for a stable sort):
// online profiles (status not 0) before offline ones, then by name as
// UTF-16 code units, no case folding, a prefix before the longer name.
// Profiles that compare equal keep their order under a stable sort.
#pragma once

class QVH_Profile;

class QVH_ContactOrder
{
public:
	bool operator()(const QVH_Profile& aFirst, const QVH_Profile& aSecond) const { return IsBefore(aFirst, aSecond); }
	static bool IsBefore(const QVH_Profile& aFirst, const QVH_Profile& aSecond);
};
