// The contact lists' order: online first, then names as UTF-16 code units.
#include "QVH_ContactOrder.h"
#include "QVH_Profile.h"
#include "QVH_TestMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(QVH_ContactOrder, OnlineFirstThenNamesByCodeUnitsStably)
{
	struct Case
	{
		const char16_t* myFirst;
		u32 myFirstStatus;
		const char16_t* mySecond;
		u32 mySecondStatus;
		bool myBeforeFlag;
	};
	// Any status but 0 is online, so 1 and 7 tie and the names decide. Code units put "B" (0x42)
	// before "b" (0x62) and "Ä" (0xC4) after "Z" (0x5A). Equal records must give false, or the
	// order could not be used for sorting.
	const Case cases[] = {
		{u"Zed", 1, u"Alda", 0, true},
		{u"Alda", 0, u"Zed", 5, false},
		{u"Alda", 1, u"Zed", 7, true},
		{u"Brann", 1, u"brann", 1, true},
		{u"Bran", 0, u"Brann", 0, true},
		{u"Brann", 0, u"Bran", 0, false},
		{u"Brann", 0, u"Brann", 0, false},
		{u"\u00c4sa", 1, u"Zed", 1, false},
	};
	for (const Case& c : cases)
	{
		QVH_Profile first = QVH_Test::MakeProfile(c.myFirst, 1, 0, c.myFirstStatus, 0, 0);
		QVH_Profile second = QVH_Test::MakeProfile(c.mySecond, 2, 0, c.mySecondStatus, 0, 0);
		EXPECT_EQ(QVH_ContactOrder::IsBefore(first, second), c.myBeforeFlag) << c.myFirstStatus << " " << c.mySecondStatus;
	}

	// Equal records keep their order under a stable sort.
	std::vector<QVH_Profile> list = {QVH_Test::MakeProfile(u"Cato", 1, 0, 0, 0, 0), QVH_Test::MakeProfile(u"Alda", 2, 0, 0, 0, 0),
		QVH_Test::MakeProfile(u"Cato", 3, 0, 0, 0, 0), QVH_Test::MakeProfile(u"Dara", 4, 0, 1, 0, 0)};
	// Dara is the only one online and comes first, then Alda. The two named Cato compare equal, so
	// 1 stays ahead of 3 as in the list.
	std::stable_sort(list.begin(), list.end(), QVH_ContactOrder());
	std::vector<u32> ids;
	for (const QVH_Profile& profile : list)
		ids.push_back(profile.myProfileId);
	EXPECT_EQ(ids, (std::vector<u32>{4, 2, 1, 3}));
}
