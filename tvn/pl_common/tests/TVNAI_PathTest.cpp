/*
 * Checks the way points and the running length of a path, and that both survive a save and load.
 * The length is kept separately from the points: removal from the end reduces it, removal from the
 * front does not. Requests beyond the number of points are cut to what is there.
 */
#include "PLCO_PersistenceTestSupport.h"
#include "PLCO_Persistent.h"
#include "PLCO_PersistentDynamicMember.h"
#include "TVNAI_Path.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
	class TVNAI_PathTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		static std::unique_ptr<TVNAI_Path> Make(std::initializer_list<QC_Vector2f> aPoints, s32 aType = 1)
		{
			auto path = std::make_unique<TVNAI_Path>(0, aType);
			for (const QC_Vector2f& point : aPoints)
				path->AddWaypoint(point);
			return path;
		}
	};
}

TEST_F(TVNAI_PathTest, TheLengthFollowsTheWayPointsAddedAndRemovedFromTheEnd)
{
	auto path = Make({{0, 0}, {3, 4}, {3, 10}});
	// 5 for the step (3, 4) plus 6 for the step (0, 6).
	EXPECT_FLOAT_EQ(path->GetLength(), 11.0f);
	// One point left has length 0. The fourth removal finds the path already empty and changes
	// nothing.
	const float afterEachRemoval[] = {5.0f, 0.0f, 0.0f, 0.0f};
	for (float expected : afterEachRemoval)
	{
		path->RemoveLastWaypoint();
		EXPECT_FLOAT_EQ(path->GetLength(), expected) << path->GetWaypointCount() << " way points left";
	}
	EXPECT_EQ(path->GetWaypointCount(), 0);
}

TEST_F(TVNAI_PathTest, RemovingFromTheFrontKeepsTheLengthAndTheOrder)
{
	auto path = Make({{0, 0}, {3, 4}, {3, 10}});
	path->RemoveFirstWaypoints(1);
	ASSERT_EQ(path->GetWaypointCount(), 2);
	EXPECT_EQ(path->GetWaypoint(0), QC_Vector2f(3, 4));
	EXPECT_EQ(path->GetWaypoint(1), QC_Vector2f(3, 10));
	// The remaining points are 6 apart, but the 5 of the removed step still counts.
	EXPECT_FLOAT_EQ(path->GetLength(), 11.0f);
	path->RemoveFirstWaypoints(7);
	EXPECT_EQ(path->GetWaypointCount(), 0);
}

TEST_F(TVNAI_PathTest, RemovingMoreThanThereAreEmptiesThePath)
{
	auto path = Make({{1, 1}, {2, 2}});
	path->RemoveLastWaypoints(5);
	EXPECT_EQ(path->GetWaypointCount(), 0);
	EXPECT_FLOAT_EQ(path->GetLength(), 0.0f);
}

TEST_F(TVNAI_PathTest, WayPointsCountedFromTheEndStopAtTheFirst)
{
	auto path = Make({{1, 0}, {2, 0}, {3, 0}});
	// With three points, 2 from the end is the first, and larger values stay on it.
	const struct
	{
		s32 myFromEnd;
		float myX;
	} cases[] = {{0, 3.0f}, {1, 2.0f}, {2, 1.0f}, {3, 1.0f}, {100, 1.0f}};
	for (const auto& c : cases)
		EXPECT_EQ(path->GetWaypointFromEnd(c.myFromEnd).x, c.myX) << "from end " << c.myFromEnd;
}

TEST_F(TVNAI_PathTest, ASavedPathComesBackWithItsPointsTypeAndSavedLength)
{
	u32 id = 0;
	{
		auto path = Make({{1.5f, 2.25f}, {7.125f, -3.0f}, {100.0f, 0.1f}}, 2);
		// Shortened from the front: the saved length is not the points' length.
		path->RemoveFirstWaypoints(1);
		id = path->GetInstanceId();
		std::string saved = SaveStream();
		// The old path must be gone before the load recreates its id.
		path.reset();
		ASSERT_TRUE(StartLoadFrom(saved)) << AllLines();
	}
	// The same id ties the new path to its saved record. The type 0 given here is replaced by the
	// saved 2.
	auto loaded = std::make_unique<TVNAI_Path>(id, 0);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	EXPECT_EQ(loaded->GetPathType(), 2);
	ASSERT_EQ(loaded->GetWaypointCount(), 2);
	EXPECT_EQ(loaded->GetWaypoint(0), QC_Vector2f(7.125f, -3.0f));
	EXPECT_EQ(loaded->GetWaypoint(1), QC_Vector2f(100.0f, 0.1f));
	// Both original steps count, including the one from the removed first point.
	EXPECT_FLOAT_EQ(loaded->GetLength(), QC_Vector2f(7.125f - 1.5f, -3.0f - 2.25f).Length() + QC_Vector2f(100.0f - 7.125f, 0.1f + 3.0f).Length());
}

TEST_F(TVNAI_PathTest, AMemberOfAnotherTypeIsRefused)
{
	TVNAI_Path path(0, 0);
	PLCO_PersistentDynamicMember other("TVNAI_Other", 1);
	// The parameter name is not enough: the type name decides, and no way point is added.
	other.AddFloatParameter("wp_x", 1.0f);
	EXPECT_FALSE(path.CreateDynamicMember(other));
	EXPECT_EQ(path.GetWaypointCount(), 0);
}
