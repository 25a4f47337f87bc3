// The tactical-aid markers' effect list: one global list while it exists,
// a marker's entry found by its id, and the removal that moves the last
// entry into the removed one's place; an unlisted id changes nothing.
#include "PLP_SupportMarkerEffects.h"

#include "PLP_EffectContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	std::vector<s32> locMarkerIds(const PLP_SupportMarkerEffects& aList)
	{
		std::vector<s32> ids;
		for (s32 i = 0; i < aList.Count(); ++i)
			ids.push_back(aList.GetAt(i).myMarkerId);
		return ids;
	}
}

TEST(PLP_SupportMarkerEffectsTest, RemovingAnEntryMovesTheLastIntoItsPlaceAndTheListIsGlobalWhileItExists)
{
	EXPECT_EQ(PLP_SupportMarkerEffects::GetInstance(), nullptr);
	{
		PLP_EffectContainer effects(nullptr);
		auto list = std::make_unique<PLP_SupportMarkerEffects>();
		EXPECT_EQ(PLP_SupportMarkerEffects::GetInstance(), list.get());
		// The effects' ids are ones the container does not hold (ended by
		// their lifetime): only the entries go.
		list->Add({ 11, 101 });
		list->Add({ 12, 102 });
		list->Add({ 13, -1 });
		EXPECT_TRUE(list->Contains(12));
		EXPECT_FALSE(list->Contains(14));
		list->Remove(14, &effects);
		EXPECT_EQ(locMarkerIds(*list), (std::vector<s32>{ 11, 12, 13 }));
		list->Remove(11, &effects);
		EXPECT_EQ(locMarkerIds(*list), (std::vector<s32>{ 13, 12 })) << "the former last is first";
		EXPECT_FALSE(list->Contains(11));
		list->Remove(12, nullptr);
		list->Remove(13, &effects);
		EXPECT_EQ(list->Count(), 0);
		list.reset();
		EXPECT_EQ(PLP_SupportMarkerEffects::GetInstance(), nullptr);
	}
}
