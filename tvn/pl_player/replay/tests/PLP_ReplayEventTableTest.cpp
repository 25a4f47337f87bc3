// The replay vocabulary: every event a replay keeps has a kind for each of
// its fields, names are told apart by their hashes, and the disband event has
// one name for the recorder and the playback.
#include "PLP_EventTable.h"
#include "PLP_ReplayEventTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

TEST(PLP_ReplayEventTableTest, EveryKeptEventHasOneKindPerFieldAndADistinctHash)
{
	std::set<u32> hashes;
	u32 recorded = 0;
	for (u32 index = 0; index < PLP_ReplayEventTable::GetCount(); ++index)
	{
		const PLP_ReplayEventTable::Event& event = *PLP_ReplayEventTable::GetEvent(index);
		SCOPED_TRACE(event.myName);
		EXPECT_TRUE(hashes.insert(event.myHash).second);
		EXPECT_EQ(PLP_ReplayEventTable::FindByHash(event.myHash), &event);
		EXPECT_EQ(std::strspn(event.myKinds, "ichIubwFfBsW32rtLUA"), std::strlen(event.myKinds));
		const u32 kinds = PLP_ReplayEventTable::CountKinds(event);
		if (event.myKinds[0] == 'U')
			EXPECT_EQ(kinds, 1u);
		else
			EXPECT_EQ(kinds, PLP_EventTable::CountFieldsOf(event.myFields));
		if (event.mySlot != PLP_ReplayEventTable::NO_SLOT && !event.myPlaybackOnlyFlag)
		{
			++recorded;
			EXPECT_EQ(PLP_ReplayEventTable::FindBySlot(event.mySlot), &event);
		}
	}
	u32 kept = 0;
	for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
		kept += PLP_EventTable::IsRecorded(slot) ? 1 : 0;
	EXPECT_EQ(recorded, kept);
}

TEST(PLP_ReplayEventTableTest, TheDisbandEventHasOneName)
{
	const PLP_ReplayEventTable::Event* event = PLP_ReplayEventTable::FindBySlot(PLP_EventTable::FindOperation("ResumeDispand"));
	ASSERT_NE(event, nullptr);
	EXPECT_STREQ(event->myName, "ResumeDispand");
	EXPECT_EQ(PLP_ReplayEventTable::FindByName("ResumeDispand"), event);
}
