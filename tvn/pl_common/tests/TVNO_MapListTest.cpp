/*
 * A map list finds mission records by path, content id or display name and draws random ones from
 * a pool that is refilled when it runs out. Records are reference counted and shared between
 * lists: adding a map takes one reference, releasing gives it back, and appending from another
 * list only borrows. The tests follow the counts closely, since one release too many would free a
 * record another list still uses. Each test runs on its own copy of the demo data with a captured
 * log.
 */
#include "TVNO_MapList.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_MissionMetaInfo.h"
#include "QC_Random.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
	const char* const locHarbor = "maps/harbor/harbor.ice";
	const char* const locCove = "maps/cove/cove.ice";
	const char* const locIsle = "maps/isle/isle.ice";

	// A copy of the demo data (harbor and cove) with a third small map.
	class TVNO_MapListTest : public testing::Test
	{
	protected:
		// The members are built before this body runs, so the demo data is already in place when
		// the third map is written into it.
		TVNO_MapListTest()
		{
			PLCO_DataFolder::Write("maps/isle/isle.zadiv",
				"INCLUDE types/map.zadiv\nTvnedMap myTvnedMap\n{\n\tmyMissionStats\n\t{\n\t\tmyName \"Isle\"\n\t}\n}\n");
		}

		LogCapture myLog;
		PLCO_DemoHarborMission myData;
	};
}

TEST_F(TVNO_MapListTest, MapsAreFoundByPathHashAndName)
{
	TVNO_MapList list;
	EXPECT_EQ(list.FindMapByName(locHarbor), nullptr);
	EXPECT_EQ(list.FindMapByHash(0, 0), nullptr);
	EXPECT_EQ(list.FindMapByDisplayName(u"Harbor Watch"), nullptr);
	EXPECT_EQ(list.PickRandomMap(), nullptr);

	PLCO_MissionMetaInfo* harbor = list.FindOrAddMap(locHarbor);
	PLCO_MissionMetaInfo* cove = list.FindOrAddMap(locCove);
	ASSERT_NE(harbor, nullptr) << testing::PrintToString(myLog.Lines());
	ASSERT_NE(cove, nullptr);
	EXPECT_EQ(list.GetCount(), 2);
	EXPECT_EQ(list.GetPoolCount(), 2);

	// Listed already: the same record, no new reference.
	const s32 references = harbor->GetReferenceCount();
	EXPECT_EQ(list.FindOrAddMap(locHarbor), harbor);
	EXPECT_EQ(harbor->GetReferenceCount(), references);
	EXPECT_EQ(list.GetCount(), 2);

	EXPECT_EQ(list.FindMapByName(locCove), cove);
	// Paths are compared with their case: a capital H is enough to miss.
	EXPECT_EQ(list.FindMapByName("maps/Harbor/harbor.ice"), nullptr);
	const u64 id = cove->GetContentId();
	// The 64-bit id is passed as its low and high halves. Flipping one bit of the high half below
	// must miss, which shows that the low half alone does not decide.
	EXPECT_EQ(list.FindMapByHash(u32(id), u32(id >> 32)), cove);
	EXPECT_EQ(list.FindMapByHash(u32(id), u32(id >> 32) ^ 1u), nullptr);
	EXPECT_EQ(list.FindMapByDisplayName(u"Harbor Watch"), harbor);
	EXPECT_EQ(list.FindMapByDisplayName(u"harbor watch"), nullptr);

	// A map that cannot be read leaves the list as it was.
	EXPECT_EQ(list.FindOrAddMap("maps/none/none.ice"), nullptr);
	EXPECT_EQ(list.GetCount(), 2);
	EXPECT_EQ(list.GetPoolCount(), 2);
}

TEST_F(TVNO_MapListTest, EveryMapIsDrawnOnceBeforeAnyComesAgainAndNeverTwiceInARow)
{
	for (u32 seed = 1; seed <= 20; ++seed)
	{
		SCOPED_TRACE(seed);
		QC_Random::Seed(seed);
		// A new list for each seed starts with no previous pick and a pool that has not been drawn
		// from.
		TVNO_MapList list;
		ASSERT_NE(list.FindOrAddMap(locHarbor), nullptr);
		ASSERT_NE(list.FindOrAddMap(locCove), nullptr);
		ASSERT_NE(list.FindOrAddMap(locIsle), nullptr);
		const PLCO_MissionMetaInfo* last = nullptr;
		for (s32 round = 0; round < 3; ++round)
		{
			std::set<const PLCO_MissionMetaInfo*> drawn;
			for (s32 i = 0; i < 3; ++i)
			{
				const PLCO_MissionMetaInfo* pick = list.PickRandomMap();
				ASSERT_NE(pick, nullptr);
				// The last pick carries over from one round to the next, so this also covers the
				// seam where the pool is refilled: the third draw of a round and the first of the
				// next must differ.
				EXPECT_NE(pick, last);
				drawn.insert(pick);
				last = pick;
			}
			// Three different records in three draws means each map came exactly once.
			EXPECT_EQ(drawn.size(), 3u);
		}
	}
}

TEST_F(TVNO_MapListTest, AListOfOneMapDrawsItEveryTime)
{
	// With a single map the rule against repeats has to give way, or the draw would find nothing
	// to return.
	TVNO_MapList list;
	PLCO_MissionMetaInfo* harbor = list.FindOrAddMap(locHarbor);
	ASSERT_NE(harbor, nullptr);
	for (s32 i = 0; i < 4; ++i)
		EXPECT_EQ(list.PickRandomMap(), harbor);
}

TEST_F(TVNO_MapListTest, ABorrowingListHoldingOneMapTwiceStillDraws)
{
	TVNO_MapList first;
	TVNO_MapList second;
	PLCO_MissionMetaInfo* harbor = first.FindOrAddMap(locHarbor);
	ASSERT_NE(harbor, nullptr);
	ASSERT_EQ(second.FindOrAddMap(locHarbor), harbor);
	const s32 references = harbor->GetReferenceCount();
	// One reference for each of the two lists.
	EXPECT_EQ(references, 2);

	TVNO_MapList both;
	both.AppendMaps(first);
	both.AppendMaps(second);
	EXPECT_EQ(both.GetCount(), 2);
	// Appending took no references, although the record is now listed twice more.
	EXPECT_EQ(harbor->GetReferenceCount(), references);
	// Only the same map is there to draw: the repeat stands, the draw ends.
	for (s32 i = 0; i < 5; ++i)
		EXPECT_EQ(both.PickRandomMap(), harbor);
	// ReleaseMaps would be wrong here: it would give back two references that belong to the other
	// lists.
	both.EmptyWithoutRelease();
	EXPECT_EQ(both.GetCount(), 0);
	EXPECT_EQ(both.PickRandomMap(), nullptr);

	// Releasing gives one reference back and leaves nothing listed.
	second.ReleaseMaps();
	// The one left is held by the first list.
	EXPECT_EQ(harbor->GetReferenceCount(), 1);
	EXPECT_EQ(second.GetCount(), 0);
}

TEST_F(TVNO_MapListTest, AReleasedListGivesNothingBackAgainWhenItGoes)
{
	// Another list and a reference of the test's own keep the record alive
	// whatever the released list does.
	TVNO_MapList holder;
	PLCO_MissionMetaInfo* harbor = holder.FindOrAddMap(locHarbor);
	ASSERT_NE(harbor, nullptr);
	// Get takes a reference for the caller, paid back by the Release at the end. With the holder's
	// that makes two before the inner list is filled.
	PLCO_MissionMetaInfo* const kept = PLCO_MissionMetaInfo::Get(locHarbor);
	ASSERT_EQ(kept, harbor);
	{
		TVNO_MapList released;
		ASSERT_EQ(released.FindOrAddMap(locHarbor), harbor);
		// Drawing first leaves the list with a used pool and a remembered pick, both of which the
		// release has to deal with.
		ASSERT_EQ(released.PickRandomMap(), harbor);
		EXPECT_EQ(harbor->GetReferenceCount(), 3);
		released.ReleaseMaps();
		EXPECT_EQ(harbor->GetReferenceCount(), 2);
		EXPECT_EQ(released.GetCount(), 0);
		// The pool must be emptied along with the list, or a later draw could return a record the
		// list no longer holds.
		EXPECT_EQ(released.GetPoolCount(), 0);
		EXPECT_EQ(released.FindMapByName(locHarbor), nullptr);
		EXPECT_EQ(released.PickRandomMap(), nullptr);
		// Listed anew after the release, the map takes a reference again.
		ASSERT_EQ(released.FindOrAddMap(locHarbor), harbor);
		EXPECT_EQ(harbor->GetReferenceCount(), 3);
		released.ReleaseMaps();
	}
	// The inner list has now been destroyed after its release. A count still at 2 shows that its
	// destructor gave nothing back a second time.
	EXPECT_EQ(harbor->GetReferenceCount(), 2);
	PLCO_MissionMetaInfo::Release(kept);
}
