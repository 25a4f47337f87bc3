// The unit state feed over client units of the harbor's types: the state
// manager gets the units first 10 seconds after the feed is made and then
// once a second, and an explosion gives its state input to the units near
// it, as the grid finds them and the three-dimensional reach allows.
#include "PLP_UnitHarborTestSupport.h"

#include "PLP_UnitStateFeed.h"
#include "TVNO_StateManager.h"

#include <gtest/gtest.h>

namespace
{
	class PLP_UnitStateFeedTest : public PLP_UnitHarborTest
	{
	};
}

TEST_F(PLP_UnitStateFeedTest, TheStateManagerGetsTheUnitsAfterTenSecondsAndThenEverySecond)
{
	TVNO_StateManager* states = TVNO_StateManager::GetInstance();
	ASSERT_NE(states, nullptr);
	QI_Time::ourCurrentTime = 100.0f;
	PLP_UnitStateFeed feed;
	ASSERT_NE(Make(1, "pierRifles", QC_Vector3f(400.0f, 0.0f, 400.0f)), nullptr);
	ASSERT_NE(Make(7, "pierRifles", QC_Vector3f(410.0f, 0.0f, 400.0f)), nullptr);
	for (f32 now : { 100.0f, 105.0f, 109.9f })
	{
		QI_Time::ourCurrentTime = now;
		states->GetWorkList().Add(nullptr);
		feed.Update(myTable.get());
		// Emptied every frame; no feed yet.
		EXPECT_EQ(states->GetWorkList().Count(), 0) << now;
		EXPECT_EQ(feed.GetFeedCount(), 0u) << now;
	}
	QI_Time::ourCurrentTime = 110.0f;
	feed.Update(myTable.get());
	EXPECT_EQ(feed.GetFeedCount(), 1u);
	EXPECT_EQ(feed.GetLastFedCount(), 2u);
	EXPECT_FLOAT_EQ(feed.GetNextFeedTime(), 111.0f);
	QI_Time::ourCurrentTime = 110.5f;
	feed.Update(myTable.get());
	EXPECT_EQ(feed.GetFeedCount(), 1u);
	ASSERT_NE(Make(9, "pierRifles", QC_Vector3f(420.0f, 0.0f, 400.0f)), nullptr);
	QI_Time::ourCurrentTime = 111.0f;
	feed.Update(myTable.get());
	EXPECT_EQ(feed.GetFeedCount(), 2u);
	EXPECT_EQ(feed.GetLastFedCount(), 3u);
}

// Radius 4 reaches the units the grid finds within 4, tested against 10;
// radius 30 reaches units closer than 30 in three dimensions only. The
// flag the explosion sets lasts until the unit's next frame.
TEST_F(PLP_UnitStateFeedTest, AnExplosionGivesItsInputToTheUnitsWithinItsReach)
{
	struct Case
	{
		QC_Vector3f myUnitAt;
		f32 myBlastHeight;
		f32 myRadius;
		bool myReachedFlag;
	};
	const Case cases[] = {
		{ QC_Vector3f(503.0f, 0.0f, 500.0f), 0.0f, 4.0f, true },
		// Found by the grid within 4, then 8.5 away in three dimensions:
		// the reach is at least 10.
		{ QC_Vector3f(503.0f, 0.0f, 500.0f), 8.0f, 4.0f, true },
		{ QC_Vector3f(506.0f, 0.0f, 500.0f), 0.0f, 4.0f, false },
		{ QC_Vector3f(525.0f, 0.0f, 500.0f), 0.0f, 30.0f, true },
		{ QC_Vector3f(525.0f, 20.0f, 500.0f), 0.0f, 30.0f, false },
		{ QC_Vector3f(520.0f, 0.0f, 500.0f), 25.0f, 30.0f, false },
		{ QC_Vector3f(500.0f, 0.0f, 531.0f), 0.0f, 30.0f, false },
	};
	PLP_UnitStateFeed feed;
	u16 id = 10;
	for (const Case& entry : cases)
	{
		PLP_Unit* unit = Make(id++, "pierRifles", entry.myUnitAt);
		ASSERT_NE(unit, nullptr);
		unit->myPendingAnimation = 0;
		feed.OnExplosion(myTable.get(), QC_Vector3f(500.0f, entry.myBlastHeight, 500.0f), entry.myRadius);
		EXPECT_EQ(unit->myExplosionInputFlag, entry.myReachedFlag ? 1 : 0) << entry.myUnitAt.x << " " << entry.myUnitAt.y;
		EXPECT_EQ(unit->myPendingAnimation, entry.myReachedFlag ? 2 : 0);
		Frame(0.1f);
		EXPECT_EQ(unit->myExplosionInputFlag, 0);
		(void)myTable->RemoveUnit(unit->myId);
	}
}
