// What a save keeps of path following: the match's path store with its paths
// and next id, a path handler's members and detour points, and the mover
// targets.
#include "PLG_PathHandler.h"
#include "PLG_PathStoreQueries.h"
#include "PLG_UnitMoverTarget.h"
#include "TVNG_PathManager.h"

#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "PLCO_PersistentMember.h"
#include "QC_AABBHull2f.h"
#include "QC_ImageFactory.h"
#include "TVNAI_Path.h"
#include "TVNO_NavMeshManager.h"

#include "PLCO_PersistenceTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
	// Four of the five tests make the same round trip: build state, take its bytes with
	// SaveStream, destroy the objects, call StartLoadFrom, build fresh objects under the same
	// instance ids, then call FinishLoad and compare. The fresh objects have to exist before
	// FinishLoad. What a test compares later is copied out beforehand, since the old pointers die
	// with the store. The remaining test hands records straight to the store.
	class PLG_PathPersistenceTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			Fixture::SetUp();
			ASSERT_TRUE(QC_ImageFactory::Create());
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			ASSERT_NE(TVNO_NavMeshManager::Create(harbor.c_str()), nullptr);
		}
		void TearDown() override
		{
			// The test bodies create the store, not SetUp, so it goes first here. The call does no
			// harm when a test stopped before making one. The rest undoes SetUp in reverse order.
			PLG_PathStore::DestroyPathStore();
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
			Fixture::TearDown();
		}

		// Index 0 is the path's destination and the last index is the point to walk to next. The
		// copy stays usable after the store and its paths are destroyed.
		static std::vector<QC_Vector2f> Points(const TVNAI_Path& aPath)
		{
			std::vector<QC_Vector2f> points;
			for (s32 i = 0; i < aPath.GetWaypointCount(); ++i)
				points.push_back(aPath.GetWaypoint(i));
			return points;
		}
	};
}

TEST_F(PLG_PathPersistenceTest, TheStoreKeepsItsPathsUnderTheirIdsAndGoesOnWithTheNextId)
{
	TVNG_PathManager* store = TVNG_PathManager::Create();
	ASSERT_NE(store, nullptr);
	const QC_Vector2f west(200.0f, 1200.0f);
	const QC_Vector2f east(560.0f, 1200.0f);
	const QC_Vector2f open(800.0f, 800.0f);
	// Ids 0 to 3; id 1 is given back.
	const s32 first = store->CreatePath(east, west, 0);
	const s32 gone = store->CreatePath(open, west, 0);
	const s32 second = store->CreatePath(open, QC_Vector2f(810.0f, 820.0f), 1);
	const s32 third = store->CreatePath(west, east, 2);
	ASSERT_EQ(std::vector<s32>({first, gone, second, third}), std::vector<s32>({0, 1, 2, 3}));
	// The gap makes the number of paths (3) differ from the next id (4), so a load that took the
	// next id from the count would hand out 3 again, which the last path still has.
	store->DeletePath(gone);

	// Three records, in key order, naming each path's instance id.
	PLCO_PersistenceDatabaseWriteLump lump(store->GetInstanceId());
	ASSERT_TRUE(store->PersistDynamicMembers(lump));
	ASSERT_EQ(lump.GetDynamicMemberCount(), 3);
	const s32 expectedIds[] = {first, second, third};
	for (s32 i = 0; i < 3; ++i)
	{
		const PLCO_PersistentDynamicMember& member = lump.GetDynamicMember(i);
		EXPECT_STREQ(member.GetTypeName(), "TVNAI_Path");
		EXPECT_EQ(member.GetIntParameter("id"), expectedIds[i]);
		// The instance id is unsigned but the record holds a signed integer, hence the cast back
		// before comparing.
		EXPECT_EQ(u32(member.GetIntParameter("key")), store->GetPath(expectedIds[i])->GetInstanceId());
		EXPECT_EQ(member.GetKey(), store->GetPath(expectedIds[i])->GetInstanceId());
	}

	// Points and lengths are taken by value now, because DestroyPathStore below frees the paths
	// they come from.
	std::vector<std::vector<QC_Vector2f>> points;
	std::vector<f32> lengths;
	for (const s32 id : expectedIds)
	{
		points.push_back(Points(*store->GetPath(id)));
		lengths.push_back(store->GetPathLength(id));
	}
	const std::string bytes = SaveStream();
	PLG_PathStore::DestroyPathStore();
	ASSERT_TRUE(StartLoadFrom(bytes));
	// The new store starts without the old paths; FinishLoad fills it from the stream. Until
	// ourInstance is read again below, the local pointer still refers to the destroyed store.
	ASSERT_NE(TVNG_PathManager::Create(), nullptr);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	store = TVNG_PathManager::ourInstance;
	EXPECT_EQ(store->GetPathCount(), 3);
	EXPECT_EQ(store->GetPath(gone), nullptr);
	for (s32 i = 0; i < 3; ++i)
	{
		const TVNAI_Path* path = store->GetPath(expectedIds[i]);
		ASSERT_NE(path, nullptr) << expectedIds[i];
		EXPECT_EQ(Points(*path), points[size_t(i)]) << expectedIds[i];
		// The length is compared exactly, without a tolerance, so a load has to give back the same
		// float.
		EXPECT_EQ(path->GetLength(), lengths[size_t(i)]) << expectedIds[i];
	}
	EXPECT_EQ(store->GetPath(third)->GetPathType(), 2);
	EXPECT_EQ(store->CreatePath(open, west, 0), 4) << "no id is used twice";
}

TEST_F(PLG_PathPersistenceTest, ManyPathsGivenBackHereAndThereAreSavedInIdOrderAndComeBackUnderTheirIds)
{
	// The store finds its paths by a hash of the id: the save must still
	// list them by id, whatever the table's order, and a load must give the
	// next id after the largest.
	TVNG_PathManager* store = TVNG_PathManager::Create();
	ASSERT_NE(store, nullptr);
	const s32 first = store->CreatePath(QC_Vector2f(200.0f, 1200.0f), QC_Vector2f(560.0f, 1200.0f), 0);
	ASSERT_EQ(first, 0);
	// Each copy runs from (i, 0) to (0, i), so its destination tells which id it was made under:
	// path 7 ends at (0, 7). The loop also checks that copies draw on the same id counter as
	// CreatePath.
	for (s32 i = 1; i < 90; ++i)
		ASSERT_EQ(store->CopyPath(first, QC_Vector2f(f32(i), 0.0f), QC_Vector2f(0.0f, f32(i))), i);
	std::vector<s32> kept;
	for (s32 id = 0; id < 90; ++id)
	{
		// This drops the 30 multiples of 3 and also 88, leaving 59 of 90 paths. Id 0, the source
		// of all the copies, goes too, and the copies must outlive it. Id 89 stays and is the
		// largest.
		if (id % 3 == 0 || id == 88)
			store->DeletePath(id);
		else
			kept.push_back(id);
	}
	ASSERT_EQ(store->GetPathCount(), s32(kept.size()));

	PLCO_PersistenceDatabaseWriteLump lump(store->GetInstanceId());
	ASSERT_TRUE(store->PersistDynamicMembers(lump));
	std::vector<s32> saved;
	for (s32 i = 0; i < lump.GetDynamicMemberCount(); ++i)
		saved.push_back(lump.GetDynamicMember(i).GetIntParameter("id"));
	// Comparing whole vectors checks the number of records and their order at once.
	EXPECT_EQ(saved, kept);

	const std::string bytes = SaveStream();
	PLG_PathStore::DestroyPathStore();
	ASSERT_TRUE(StartLoadFrom(bytes));
	ASSERT_NE(TVNG_PathManager::Create(), nullptr);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	store = TVNG_PathManager::ourInstance;
	ASSERT_EQ(store->GetPathCount(), s32(kept.size()));
	for (const s32 id : kept)
	{
		const TVNAI_Path* path = store->GetPath(id);
		ASSERT_NE(path, nullptr) << id;
		EXPECT_EQ(path->GetWaypoint(0), QC_Vector2f(0.0f, f32(id))) << id;
	}
	// The largest id loaded is 89, so the next is 90, although only 59 paths are stored.
	EXPECT_EQ(store->CreatePath(QC_Vector2f(800.0f, 800.0f), QC_Vector2f(200.0f, 1200.0f), 0), 90) << "no id is used twice";
}

TEST_F(PLG_PathPersistenceTest, TheStoreRefusesRecordsOfOtherNamesPathsStoredTwiceAndNegativeIds)
{
	TVNG_PathManager* store = TVNG_PathManager::Create();
	ASSERT_NE(store, nullptr);
	// The type name alone decides here: a record that isn't a TVNAI_Path is refused before any id
	// matters.
	PLCO_PersistentDynamicMember other("QC_Vector3f", 1);
	EXPECT_FALSE(store->CreateDynamicMember(other));
	PLCO_PersistentDynamicMember path("TVNAI_Path", 40);
	path.AddIntParameter("key", 40);
	path.AddIntParameter("id", 5);
	EXPECT_TRUE(store->CreateDynamicMember(path));
	ASSERT_NE(store->GetPath(5), nullptr);
	// The record carries just a key and an id, so the path made from it has no type yet and
	// reports -1.
	EXPECT_EQ(store->GetPath(5)->GetPathType(), -1);
	// The key is new but the id is taken, which shows that a path counts as stored twice by its
	// id.
	PLCO_PersistentDynamicMember twice("TVNAI_Path", 41);
	twice.AddIntParameter("key", 41);
	twice.AddIntParameter("id", 5);
	EXPECT_FALSE(store->CreateDynamicMember(twice));
	PLCO_PersistentDynamicMember none("TVNAI_Path", 42);
	none.AddIntParameter("key", 42);
	none.AddIntParameter("id", -1);
	EXPECT_FALSE(store->CreateDynamicMember(none)) << "-1 names no path";
	// None of the three refused records left a path behind.
	EXPECT_EQ(store->GetPathCount(), 1);
}

// A detour under way at a save goes on after the load: its hull (boxes and
// outline) and its exit node come back, so the detour is still active.
TEST_F(PLG_PathPersistenceTest, AHandlerKeepsItsMembersDetourHullAndExitNode)
{
	ASSERT_NE(TVNG_PathManager::Create(), nullptr);
	// Instance id 12, no unit, path type 1. The handler built for the load gets type 0 instead, so
	// the 1 found afterwards can come only from the stream.
	auto handler = std::make_unique<PLG_PathHandler>(12, nullptr, 1);
	ASSERT_TRUE(handler->RequestPath(QC_Vector3f(800.0f, 0.0f, 800.0f), QC_Vector3f(810.0f, 0.0f, 830.0f), 2, -1));
	handler->SetAvoidable(false);
	// Detour points come back from their records.
	PLCO_PersistentDynamicMember a("QC_Vector3f", 1);
	a.AddFloatParameter("x", 801.5f);
	// Detour points are flat and take x and z from the record. This y of 99 is there to be
	// ignored, and the second point has no y at all.
	a.AddFloatParameter("y", 99.0f);
	a.AddFloatParameter("z", 812.25f);
	PLCO_PersistentDynamicMember b("QC_Vector3f", 2);
	b.AddFloatParameter("x", 795.0f);
	b.AddFloatParameter("z", 805.0f);
	// A handler accepts a record of a name it doesn't use and adds nothing for it, unlike the path
	// store, which refuses one. The detour count of 2 below proves it.
	PLCO_PersistentDynamicMember other("TVNAI_Waypoint", 3);
	// The hull round the obstacle: one box, its outline, and the exit node
	// on the path (the destination).
	PLCO_PersistentDynamicMember exit("PLG_PathHandler::ExitNode", 0);
	exit.AddFloatParameter("x", 810.0f);
	exit.AddFloatParameter("z", 830.0f);
	PLCO_PersistentDynamicMember box("QC_AABBHull2f::Box", 1);
	box.AddFloatParameter("minX", 802.0f);
	box.AddFloatParameter("minY", 810.0f);
	box.AddFloatParameter("maxX", 808.5f);
	box.AddFloatParameter("maxY", 816.0f);
	// The corners go round the box in order. In the box and outline records y stands for world z,
	// while the exit node and detour records name it z.
	const QC_Vector2f outline[] = {QC_Vector2f(802.0f, 810.0f), QC_Vector2f(808.5f, 810.0f), QC_Vector2f(808.5f, 816.0f), QC_Vector2f(802.0f, 816.0f)};
	for (const PLCO_PersistentDynamicMember* member : {&a, &b, &other, &exit, &box})
		EXPECT_TRUE(handler->CreateDynamicMember(*member));
	for (u32 i = 0; i < 4; ++i)
	{
		PLCO_PersistentDynamicMember corner("QC_AABBHull2f::Point", i + 1);
		corner.AddFloatParameter("x", outline[i].x);
		corner.AddFloatParameter("y", outline[i].y);
		EXPECT_TRUE(handler->CreateDynamicMember(corner));
	}
	ASSERT_EQ(handler->GetDetour().Count(), 2);
	ASSERT_NE(handler->GetHull(), nullptr);
	EXPECT_TRUE(handler->IsDetourActive());

	// The stream layout: the exit node is written over the path id and type.
	ASSERT_EQ(handler->GetMemberCount(), 6);
	const char* names[] = {"myPathId", "myPathType", "myOverridePathType", "myUseAvoidanceDebugFlag", "myAvoidanbleFlag", "myExitNode"};
	for (s32 i = 0; i < 6; ++i)
		EXPECT_STREQ(handler->GetMember(i)->GetName(), names[i]);
	// The last member is a raw block of 8 bytes starting at the path id, which covers the two
	// 4-byte values there. The exit node's real position travels in its own dynamic record, so
	// moving either of the first two members would change what this block covers.
	const auto* exitNode = dynamic_cast<const PLCO_PersistentMemoryMember*>(handler->GetMember(5));
	ASSERT_NE(exitNode, nullptr);
	EXPECT_EQ(exitNode->GetByteCount(), 8);
	EXPECT_EQ(exitNode->GetAddress(), handler->GetMember(0)->GetAddress());
	PLCO_PersistenceDatabaseWriteLump lump(handler->GetInstanceId());
	ASSERT_TRUE(handler->PersistDynamicMembers(lump));
	// Two detour points, one exit node, one box and four outline corners; the unused waypoint
	// record isn't written again.
	ASSERT_EQ(lump.GetDynamicMemberCount(), 2 + 1 + 1 + 4);
	// The first point came in with y 99 and goes out with its z in both places, so the height is
	// lost.
	EXPECT_EQ(lump.GetDynamicMember(0).GetFloatParameter("y"), 812.25f) << "y holds z";
	EXPECT_EQ(lump.GetDynamicMember(0).GetFloatParameter("z"), 812.25f);

	const s32 pathId = handler->GetPathId();
	const std::string bytes = SaveStream();
	handler.reset();
	PLG_PathStore::DestroyPathStore();
	ASSERT_TRUE(StartLoadFrom(bytes));
	ASSERT_NE(TVNG_PathManager::Create(), nullptr);
	handler = std::make_unique<PLG_PathHandler>(12, nullptr, 0);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	EXPECT_EQ(handler->GetPathId(), pathId);
	// The handler saves just the id. The path is found because the store was saved in the same
	// stream and keeps its ids.
	EXPECT_NE(handler->GetPath(), nullptr);
	EXPECT_EQ(handler->GetPathType(), 1);
	EXPECT_EQ(handler->GetOverridePathType(), 2);
	EXPECT_FALSE(handler->IsAvoidable());
	ASSERT_EQ(handler->GetDetour().Count(), 2);
	EXPECT_EQ(handler->GetDetour()[0], QC_Vector2f(801.5f, 812.25f));
	EXPECT_EQ(handler->GetDetour()[1], QC_Vector2f(795.0f, 805.0f));
	const QC_AABBHull2f* hull = handler->GetHull();
	ASSERT_NE(hull, nullptr);
	ASSERT_EQ(hull->GetMergedBoxCount(), 1);
	EXPECT_EQ(hull->GetMergedBox(0), (QC_AABBHull2f::Box{802.0f, 810.0f, 808.5f, 816.0f}));
	ASSERT_EQ(hull->GetOutlinePointCount(), 4);
	for (s32 i = 0; i < 4; ++i)
		EXPECT_EQ(hull->GetOutlinePoint(i), outline[i]) << i;
	EXPECT_TRUE(hull->IsInsideOpen(QC_Vector2f(805.0f, 813.0f)));
	EXPECT_TRUE(handler->IsDetourActive());
	// The line runs along x = 805, between the box sides 802 and 808.5, and crosses it from y 810
	// to 816, so the way is blocked although both ends lie outside.
	EXPECT_FALSE(handler->IsClearOfHull(QC_Vector2f(805.0f, 800.0f), QC_Vector2f(805.0f, 820.0f)));
}

TEST_F(PLG_PathPersistenceTest, TargetsKeepTheirPointHeadingObjectAndRange)
{
	auto point = std::make_unique<PLG_PositionUnitMoverTarget>(14, QC_Vector3f(1.0f, 2.0f, 3.0f), 0.75f, 2.25f);
	auto follow = std::make_unique<PLG_UnitUnitMoverTarget>(15, u16(600), 12.5f);
	const std::string bytes = SaveStream();
	point.reset();
	follow.reset();
	ASSERT_TRUE(StartLoadFrom(bytes));
	// Both targets are rebuilt from their ids alone, so the saved values checked below must come
	// from the stream.
	point = std::make_unique<PLG_PositionUnitMoverTarget>(14);
	follow = std::make_unique<PLG_UnitUnitMoverTarget>(15);
	ASSERT_TRUE(PLCO_PersistenceManager::FinishLoad()) << AllLines();
	EXPECT_EQ(point->GetPosition().z, 3.0f);
	EXPECT_EQ(point->GetHeading(), 0.75f);
	// The position target doesn't save its radius, while the unit target below does.
	EXPECT_EQ(point->GetArrivalRadiusSquared(), 0.0f) << "its creator sets it again";
	EXPECT_EQ(follow->GetAgentId(), 600);
	EXPECT_EQ(follow->GetArrivalRadius(), 12.5f);
	// The stream holds the agent id, not the pointer.
	EXPECT_EQ(follow->GetObject(), nullptr) << "found again by its first validity test";
}
