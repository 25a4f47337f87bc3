/*
 * Compares the constant event table with the interface's own list of operation names, slot by
 * slot, and pins the parts of it that replay files depend on. The lookups by name return a slot,
 * which the field functions then take.
 */
#include "PLP_EventTable.h"

#include "PLG_EventOperations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PLP_EventTableTest, EveryRowNamesTheInterfaceOperationOfItsSlot)
{
	for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
	{
		SCOPED_TRACE(slot);
		// GetRow answers row 0 for a slot out of range, so the stored slot number is what ties a
		// row to its position.
		EXPECT_EQ(PLP_EventTable::GetRow(slot).mySlot, slot);
		EXPECT_STREQ(PLP_EventTable::GetRow(slot).myOperation, PLG_EventOperationNames[slot]);
		EXPECT_LT(PLP_EventTable::GetRow(slot).myHandler, PLP_EventTable::NUM_HANDLERS);
	}
	EXPECT_EQ(PLP_EventTable::NUM_OPERATIONS, PLG_NUM_EVENT_OPERATIONS);
}

TEST(PLP_EventTableTest, ReplayEventNamesAreUniqueAndKeepTheirSpelling)
{
	std::set<std::string> names;
	u32 recorded = 0;
	for (u32 slot = 0; slot < PLP_EventTable::NUM_OPERATIONS; ++slot)
	{
		if (!PLP_EventTable::IsRecorded(slot))
			continue;
		++recorded;
		// The insert reports false for a name already in the set, which is how a duplicate shows.
		EXPECT_TRUE(names.insert(PLP_EventTable::GetRow(slot).myEventName).second) << PLP_EventTable::GetRow(slot).myEventName;
	}
	// 166 of the 267 operations are kept, so adding or dropping a recorded event must change this
	// number too.
	EXPECT_EQ(recorded, 166u);
	// The names a replay holds where the interface names its operation
	// otherwise, and a few fields as a replay spells them.
	EXPECT_EQ(PLP_EventTable::FindEvent("HostShuttingDown"), PLP_EventTable::FindOperation("Error"));
	char field[32];
	const u32 create = PLP_EventTable::FindEvent("UnitCreate");
	// With 16 fields the last index is 15, the one read next.
	EXPECT_EQ(PLP_EventTable::CountFields(create), 16u);
	EXPECT_STREQ(PLP_EventTable::GetFieldName(create, 15, field, sizeof(field)), "aSpawnSource");
	const u32 delayed = PLP_EventTable::FindEvent("SupportThingSpawnedDelayed");
	// The doubled p is part of the name written into replays and must stay.
	EXPECT_STREQ(PLP_EventTable::GetFieldName(delayed, 3, field, sizeof(field)), "aSupportUppgradeLevel");
	EXPECT_STREQ(PLP_EventTable::GetFieldName(delayed, 6, field, sizeof(field)), "");
	EXPECT_EQ(PLP_EventTable::CountFields(PLP_EventTable::FindEvent("RemoveAllSpawners")), 0u);
	EXPECT_FALSE(PLP_EventTable::IsRecorded(PLP_EventTable::FindOperation("ClientPythonCommand")));
}
