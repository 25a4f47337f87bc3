#include "PLG_UnitIds.h"

#include "QI_Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// A slot table whose occupied entries point at a marker: the ids never
	// look behind the pointers.
	class PLG_UnitIdsTest : public ::testing::Test
	{
	protected:
		void SetUp() override { QI_Time::ourCurrentTime = 100.0f; }
		void TearDown() override { QI_Time::ourCurrentTime = 0.0f; }

		void Occupy(u16 anId) { mySlots[anId] = reinterpret_cast<PLG_Unit*>(&myMarker); }
		void Free(u16 anId) { mySlots[anId] = nullptr; }

		// Takes an id and occupies its slot, as a completed creation does.
		u16 Create(PLG_UnitIds& anIds)
		{
			u16 id = PLG_UnitIds::NO_UNIT;
			EXPECT_TRUE(anIds.TakeFreeId(mySlots, myNumUnits, id));
			if (id < PLG_UnitIds::NUM_IDS)
			{
				Occupy(id);
				++myNumUnits;
			}
			return id;
		}
		void Remove(PLG_UnitIds& anIds, u16 anId)
		{
			Free(anId);
			--myNumUnits;
			anIds.BlockRemovedId(anId);
		}

		char myMarker = 0;
		PLG_Unit* mySlots[PLG_UnitIds::NUM_IDS] = {};
		u32 myNumUnits = 0;
	};
}

TEST_F(PLG_UnitIdsTest, IdsGoOutInRotationAndARemovedIdWaitsForTheCursorAndSixSeconds)
{
	PLG_UnitIds ids;
	for (u16 expected = 0; expected < 10; ++expected)
		EXPECT_EQ(Create(ids), expected);

	// Id 7 is freed: the next creation takes 10, never the lowest free id.
	Remove(ids, 7);
	EXPECT_EQ(Create(ids), 10);

	// Fill up to 511: the cursor wraps to 0 and the search passes the
	// blocked 7 while less than 6 seconds have gone by.
	while (ids.GetCursor() != 0)
		(void)Create(ids);
	EXPECT_EQ(myNumUnits, 511u);
	u16 id = PLG_UnitIds::NO_UNIT;
	QI_Time::ourCurrentTime = 105.9f;
	EXPECT_FALSE(ids.TakeFreeId(mySlots, myNumUnits, id));

	// Strictly after the 6 seconds the id goes out again.
	QI_Time::ourCurrentTime = 106.0f;
	EXPECT_FALSE(ids.TakeFreeId(mySlots, myNumUnits, id));
	QI_Time::ourCurrentTime = 106.01f;
	EXPECT_EQ(Create(ids), 7);
	EXPECT_EQ(ids.GetCursor(), 8);
}

TEST_F(PLG_UnitIdsTest, AnIdTakenWithoutAUnitStaysBlockedForOneSecond)
{
	PLG_UnitIds ids;
	u16 id = PLG_UnitIds::NO_UNIT;
	ASSERT_TRUE(ids.TakeFreeId(mySlots, myNumUnits, id));
	EXPECT_EQ(id, 0);
	// Every other id is taken and freed at once: only id 0 was handed out
	// without a unit, and a second later it is the only one free.
	for (u16 other = 1; other < PLG_UnitIds::NUM_IDS; ++other)
		Occupy(other);
	EXPECT_FALSE(ids.TakeFreeId(mySlots, 511, id));
	QI_Time::ourCurrentTime = 101.0f;
	EXPECT_FALSE(ids.TakeFreeId(mySlots, 511, id));
	QI_Time::ourCurrentTime = 101.001f;
	ASSERT_TRUE(ids.TakeFreeId(mySlots, 511, id));
	EXPECT_EQ(id, 0);
}

TEST_F(PLG_UnitIdsTest, TakingId511MovesTheCursorTo0AndAFullTableFailsAtOnce)
{
	PLG_UnitIds ids;
	for (u16 id = 0; id < 511; ++id)
		Occupy(id);
	u16 id = PLG_UnitIds::NO_UNIT;
	ASSERT_TRUE(ids.TakeFreeId(mySlots, 511, id));
	EXPECT_EQ(id, 511);
	EXPECT_EQ(ids.GetCursor(), 0);

	// With 512 units counted the search does not even start.
	Free(3);
	EXPECT_FALSE(ids.TakeFreeId(mySlots, 512, id));
	EXPECT_EQ(ids.GetCursor(), 0);
}

TEST_F(PLG_UnitIdsTest, HasFreeIdsNeedsTenIdsFreeNowAndKeepsTheCursor)
{
	const struct
	{
		const char* name;
		u16 occupied;
		u16 recentlyRemoved;
		bool expected;
	} cases[] = {
		{"empty table", 0, 0, true},
		{"502 units leave 10 free", 502, 0, true},
		{"503 units leave 9 free", 503, 0, false},
		{"400 units, 100 removed just now", 400, 103, false},
		{"400 units, 102 removed just now", 400, 102, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		PLG_UnitIds ids;
		for (u16 id = 0; id < PLG_UnitIds::NUM_IDS; ++id)
			Free(id);
		for (u16 id = 0; id < c.occupied; ++id)
			Occupy(id);
		for (u16 id = c.occupied; id < c.occupied + c.recentlyRemoved; ++id)
			ids.BlockRemovedId(id);
		EXPECT_EQ(ids.HasFreeIds(mySlots), c.expected);
		EXPECT_EQ(ids.GetCursor(), 0);
	}
}
