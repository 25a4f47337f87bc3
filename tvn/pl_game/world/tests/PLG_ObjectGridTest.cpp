// The match's object grid on the demo harbor's navigation data: segment
// tests through boxes and through the eastern forest, the first hit of a
// projectile's segment and the highest top under a flying unit.
#include "PLG_ObjectGrid.h"

#include "QC_ImageFactory.h"
#include "TVNG_GameObject_Forest.h"
#include "TVNG_GameObject_Static.h"
#include "TVNO_CollisionObject_AABB.h"
#include "TVNO_NavMeshManager.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	const QC_Vector3f locMin(PLG_ObjectGrid::ourMin, 0.0f, PLG_ObjectGrid::ourMin);
	const QC_Vector3f locMax(PLG_ObjectGrid::ourMax, 0.0f, PLG_ObjectGrid::ourMax);

	class PLG_ObjectGridTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::Create(harbor.c_str());
			ASSERT_NE(mesh, nullptr) << myLog.Joined();
			// The harbor's pines stand 14 high.
			mesh->SetTreeLOSHeight(14.0f);
		}
		void TearDown() override
		{
			for (auto& object : myObjects)
				myGrid.Remove(object.get());
			myObjects.clear();
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
		}

		// A box of the half sizes standing with its centre at aCentre, listed.
		TVNG_GameObject_Static& Box(const QC_Vector3f& aCentre, const QC_Vector3f& aHalfExtents)
		{
			myObjects.push_back(std::make_unique<TVNG_GameObject_Static>(
				new TVNO_CollisionObject_AABB(aHalfExtents, QC_Vector3f(0.0f, 0.0f, 0.0f), 0)));
			myObjects.back()->SetPosition(aCentre);
			myGrid.Add(myObjects.back().get());
			return *myObjects.back();
		}

		LogCapture myLog;
		PLG_ObjectGrid myGrid{locMin, locMax, 128};
		std::vector<std::unique_ptr<TVNG_GameObject_Static>> myObjects;
	};
}

TEST_F(PLG_ObjectGridTest, ForestBlocksOnlyLinesOfSight)
{
	// Across the eastern forest (centre (1000, 400), radius 120) from open
	// ground to open ground.
	const QC_Vector3f west(820.0f, 1.0f, 400.0f);
	const QC_Vector3f east(1180.0f, 1.0f, 400.0f);
	EXPECT_TRUE(myGrid.IsSegmentBlocked(west, east, true, nullptr));
	EXPECT_FALSE(myGrid.IsSegmentBlocked(west, east, false, nullptr));
	// Beside the forest nothing blocks.
	EXPECT_FALSE(myGrid.IsSegmentBlocked(QC_Vector3f(820.0f, 1.0f, 100.0f), QC_Vector3f(1180.0f, 1.0f, 100.0f), true, nullptr));
	// The forest asking about itself, or switched off, does not block.
	TVNG_GameObject_Forest& forest = *myGrid.GetForest();
	EXPECT_FALSE(myGrid.IsSegmentBlocked(west, east, true, &forest));
	forest.SetIgnoreLineTests(true);
	EXPECT_FALSE(myGrid.IsSegmentBlocked(west, east, true, nullptr));
	forest.SetIgnoreLineTests(false);
	EXPECT_TRUE(myGrid.IsSegmentBlocked(west, east, true, nullptr));
}

TEST_F(PLG_ObjectGridTest, BoxBlocksUnlessItsLineTestsAreSwitchedOff)
{
	TVNG_GameObject_Static& wall = Box(QC_Vector3f(300.0f, 5.0f, 300.0f), QC_Vector3f(2.0f, 5.0f, 20.0f));
	const QC_Vector3f from(250.0f, 2.0f, 300.0f);
	const QC_Vector3f to(350.0f, 2.0f, 300.0f);
	EXPECT_TRUE(myGrid.IsSegmentBlocked(from, to, true, nullptr));
	// Over the wall.
	EXPECT_FALSE(myGrid.IsSegmentBlocked(QC_Vector3f(250.0f, 12.0f, 300.0f), QC_Vector3f(350.0f, 12.0f, 300.0f), true, nullptr));
	// A seer's target inside the wall's building: the switch is counted.
	wall.SetIgnoreLineTests(true);
	wall.SetIgnoreLineTests(true);
	wall.SetIgnoreLineTests(false);
	EXPECT_FALSE(myGrid.IsSegmentBlocked(from, to, true, nullptr));
	wall.SetIgnoreLineTests(false);
	EXPECT_TRUE(myGrid.IsSegmentBlocked(from, to, true, nullptr));
}

TEST_F(PLG_ObjectGridTest, FirstHitIsTheObjectWhosePositionLiesNearestTheStart)
{
	// The large box's surface is nearer the start (x 210) than the small
	// box's (x 229), but the small box's position is nearer.
	TVNG_GameObject_Static& large = Box(QC_Vector3f(260.0f, 5.0f, 500.0f), QC_Vector3f(50.0f, 5.0f, 5.0f));
	TVNG_GameObject_Static& small = Box(QC_Vector3f(230.0f, 5.0f, 500.0f), QC_Vector3f(1.0f, 5.0f, 1.0f));
	TVNG_GameObject* hit = nullptr;
	QC_Vector3f point;
	QC_Vector3f normal;
	ASSERT_TRUE(myGrid.FindFirstHit(QC_Vector3f(200.0f, 2.0f, 500.0f), QC_Vector3f(400.0f, 2.0f, 500.0f), point, normal, hit, nullptr));
	EXPECT_EQ(hit, &small);
	EXPECT_NEAR(point.x, 229.0f, 0.01f);

	// With the small box switched off the large one is the answer.
	small.SetIgnoreLineTests(true);
	ASSERT_TRUE(myGrid.FindFirstHit(QC_Vector3f(200.0f, 2.0f, 500.0f), QC_Vector3f(400.0f, 2.0f, 500.0f), point, normal, hit, nullptr));
	EXPECT_EQ(hit, &large);
	EXPECT_NEAR(point.x, 210.0f, 0.01f);
	small.SetIgnoreLineTests(false);

	// The forest answers no hit test: a shot through it hits nothing.
	hit = nullptr;
	EXPECT_FALSE(myGrid.FindFirstHit(QC_Vector3f(820.0f, 1.0f, 400.0f), QC_Vector3f(1180.0f, 1.0f, 400.0f), point, normal, hit, nullptr));
	EXPECT_EQ(hit, nullptr);
}

TEST_F(PLG_ObjectGridTest, HighestTopIsTheGroundOrTheTopOfTheBoxBelow)
{
	Box(QC_Vector3f(600.0f, 5.0f, 600.0f), QC_Vector3f(5.0f, 5.0f, 5.0f));
	struct Case
	{
		const char* myName;
		QC_Vector3f myPoint;
		f32 myRadius;
		f32 myTop;
	};
	const Case cases[] = {
		{ "open ground", QC_Vector3f(300.0f, 3.0f, 300.0f), 2.0f, 3.0f },
		{ "over the box", QC_Vector3f(600.0f, 0.0f, 600.0f), 1.0f, 10.0f },
		{ "beside the box, the sphere over its edge", QC_Vector3f(605.5f, 0.0f, 600.0f), 1.0f, 10.0f },
		{ "beside the box, clear of it", QC_Vector3f(608.0f, 0.0f, 600.0f), 1.0f, 0.0f },
		{ "above the box already", QC_Vector3f(600.0f, 30.0f, 600.0f), 1.0f, 30.0f },
	};
	for (const Case& c : cases)
		EXPECT_NEAR(myGrid.GetHighestTop(c.myPoint, c.myRadius), c.myTop, 0.01f) << c.myName;
}
