// The player view's cover map: the cover file into its 24-unit buckets (the
// points that have no bucket refused), the harbor's points in the loaded
// view, and the nearest free point on cover ground within a radius.
#include "PLP_CoverMap.h"
#include "PLP_Formation.h"

#include "PLP_PlayerViewTestSupport.h"
#include "LogCapture.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
	// A cover file: the count, then the points as (x, z) floats.
	std::string CoverFile(u32 aCount, const std::vector<std::pair<f32, f32>>& somePoints)
	{
		std::string bytes(reinterpret_cast<const char*>(&aCount), 4);
		for (const auto& point : somePoints)
		{
			bytes.append(reinterpret_cast<const char*>(&point.first), 4);
			bytes.append(reinterpret_cast<const char*>(&point.second), 4);
		}
		return bytes;
	}

	// The points of a bucket as (x, z) pairs.
	std::vector<std::pair<f32, f32>> Points(const PLP_CoverMap& aMap, s32 aBucketX, s32 aBucketZ)
	{
		std::vector<std::pair<f32, f32>> points;
		const QC_GrowingArray<PLP_CoverPoint>* bucket = aMap.GetBucket(aBucketX, aBucketZ);
		for (s32 i = 0; bucket && i < bucket->Count(); ++i)
			points.emplace_back((*bucket)[i].myX, (*bucket)[i].myZ);
		return points;
	}

	constexpr f32 locNaN = std::numeric_limits<f32>::quiet_NaN();
	constexpr f32 locInfinity = std::numeric_limits<f32>::infinity();
}

// Each point lands in bucket (x / 24, z / 24); points that are not numbers
// or lie off the 1536-unit square are refused with a log line, and a file
// that ends before its count keeps what it held.
TEST(PLP_CoverMap, LoadPutsEveryPointOfTheMapInItsBucketAndRefusesTheOthers)
{
	LogCapture log;
	TestTempFolder folder;
	const std::vector<std::pair<f32, f32>> points = {
		{ 0.0f, 0.0f },
		{ 23.9f, 24.0f },
		{ 1535.5f, 100.0f },
		{ locNaN, 10.0f },
		{ 10.0f, locInfinity },
		{ -0.5f, 10.0f },
		{ 10.0f, 1536.0f },
		{ 1.0e30f, 5.0f },
		{ 50.0f, 60.0f },
	};
	const struct
	{
		const char* myCase;
		u32 myCount;
		size_t myWritten;
		bool myCompleteFlag;
		s32 myPoints;
	} cases[] = {
		{ "whole", 9, 9, true, 4 },
		{ "count beyond the end", 20, 9, false, 4 },
		{ "cut inside a point", 9, 9, false, 3 },
		{ "no count", 0, 0, false, 0 },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		std::string bytes = CoverFile(entry.myCount, std::vector<std::pair<f32, f32>>(points.begin(), points.begin() + entry.myWritten));
		if (std::strcmp(entry.myCase, "cut inside a point") == 0)
			bytes.resize(bytes.size() - 4);
		if (entry.myWritten == 0)
			bytes.clear();
		const std::string file = folder.File("coverfile.nnn");
		TestTempFolder::Write(file, bytes);
		PLP_CoverMap map;
		EXPECT_EQ(map.Load(file.c_str()), entry.myCompleteFlag);
		EXPECT_EQ(map.CountPoints(), entry.myPoints);
		if (entry.myPoints == 4)
		{
			EXPECT_EQ(Points(map, 0, 0), (std::vector<std::pair<f32, f32>>{ { 0.0f, 0.0f } }));
			EXPECT_EQ(Points(map, 0, 1), (std::vector<std::pair<f32, f32>>{ { 23.9f, 24.0f } }));
			EXPECT_EQ(Points(map, 63, 4), (std::vector<std::pair<f32, f32>>{ { 1535.5f, 100.0f } }));
			EXPECT_EQ(Points(map, 2, 2), (std::vector<std::pair<f32, f32>>{ { 50.0f, 60.0f } }));
			EXPECT_EQ(log.CountContaining("lies outside the map"), 5) << log.Joined();
		}
		log.Clear();
	}
	PLP_CoverMap map;
	EXPECT_FALSE(map.Load(folder.File("missing.nnn").c_str()));
	EXPECT_EQ(map.GetBucket(64, 0), nullptr);
	EXPECT_EQ(map.GetBucket(0, -1), nullptr);
}

// The loaded view holds the harbor's cover file, point for point, each in
// its bucket.
class PLP_CoverMapViewTest : public PLP_PlayerViewTest
{
};

TEST_F(PLP_CoverMapViewTest, TheLoadedViewHoldsTheHarborsCoverPointsInTheirBuckets)
{
	PLP_Player& view = LoadView(false);
	std::ifstream in(TVN_DEMO_MAP_FOLDER "/coverfile.nnn", std::ios::binary);
	ASSERT_TRUE(in.good());
	u32 count = 0;
	in.read(reinterpret_cast<char*>(&count), 4);
	ASSERT_GT(count, 0u);
	std::vector<std::vector<std::pair<f32, f32>>> expected(64 * 64);
	for (u32 k = 0; k < count; ++k)
	{
		f32 xz[2];
		in.read(reinterpret_cast<char*>(xz), 8);
		ASSERT_TRUE(in.good()) << k;
		expected[size_t(s32(xz[0] / 24.0f) * 64 + s32(xz[1] / 24.0f))].emplace_back(xz[0], xz[1]);
	}
	EXPECT_EQ(view.GetCoverMap().CountPoints(), s32(count));
	for (s32 bx = 0; bx < 64; ++bx)
		for (s32 bz = 0; bz < 64; ++bz)
			ASSERT_EQ(Points(view.GetCoverMap(), bx, bz), expected[size_t(bx * 64 + bz)]) << bx << ", " << bz;
}

// The nearest free point on cover ground (a negative ground byte) strictly
// within the radius takes the slot; what is not found leaves the slot where
// it was.
TEST(PLP_CoverMap, ASlotTakesTheNearestFreePointOnCoverGroundWithinTheRadius)
{
	TestTempFolder folder;
	const std::string file = folder.File("coverfile.nnn");
	// Points: A (100, 100) and B (106, 100) on cover ground, C (101, 103) on
	// open ground, D (400, 400) alone and far away, E (1530, 1530) at the map's
	// far corner.
	TestTempFolder::Write(file, CoverFile(5, { { 100.0f, 100.0f }, { 106.0f, 100.0f }, { 101.0f, 103.0f }, { 400.0f, 400.0f }, { 1530.0f, 1530.0f } }));
	std::vector<u8> ground(512 * 512, 0);
	const auto cover = [&ground](f32 aX, f32 aZ) { ground[size_t(s32(aZ / 3.0f) * 512 + s32(aX / 3.0f))] = 0x80; };
	cover(100.0f, 100.0f);
	cover(106.0f, 100.0f);
	cover(400.0f, 400.0f);
	cover(1530.0f, 1530.0f);

	struct Slot
	{
		f32 myX;
		f32 myZ;
		// The point the slot ends on, or none (the slot stays).
		bool myPlacedFlag;
		f32 myEndX;
		f32 myEndZ;
	};
	const struct
	{
		const char* myCase;
		f32 myRadius;
		std::vector<Slot> mySlots;
		bool myResult;
	} cases[] = {
		{ "nearest of two", 10.0f, { { 104.0f, 101.0f, true, 106.0f, 100.0f } }, true },
		{ "the open-ground point is never taken", 10.0f, { { 101.0f, 103.5f, true, 100.0f, 100.0f } }, true },
		{ "a point exactly at the radius is not taken", 5.0f, { { 395.0f, 400.0f, false, 395.0f, 400.0f } }, false },
		{ "just inside the radius", 5.01f, { { 395.0f, 400.0f, true, 400.0f, 400.0f } }, true },
		{ "two slots, one point: the second stays", 20.0f,
			{ { 398.0f, 400.0f, true, 400.0f, 400.0f }, { 401.0f, 400.0f, false, 401.0f, 400.0f } }, true },
		{ "two slots, two points", 20.0f, { { 100.0f, 99.0f, true, 100.0f, 100.0f }, { 101.0f, 99.0f, true, 106.0f, 100.0f } }, true },
		{ "the map's far corner", 10.0f, { { 1535.0f, 1535.0f, true, 1530.0f, 1530.0f } }, true },
		{ "outside the map", 10.0f, { { -300.0f, 2000.0f, false, -300.0f, 2000.0f } }, false },
		{ "not a number", 10.0f, { { locNaN, 100.0f, false, locNaN, 100.0f } }, false },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		PLP_CoverMap map;
		ASSERT_TRUE(map.Load(file.c_str()));
		std::vector<PLP_FormationSlot> slots(entry.mySlots.size());
		std::vector<PLP_CoverPoint*> held(entry.mySlots.size(), nullptr);
		for (size_t i = 0; i < slots.size(); ++i)
		{
			slots[i].myPosition.x = entry.mySlots[i].myX;
			slots[i].myPosition.y = 7.0f;
			slots[i].myPosition.z = entry.mySlots[i].myZ;
		}
		EXPECT_EQ(map.AssignCoverPoints(entry.myRadius, held.data(), slots.data(), u32(slots.size()), ground.data()), entry.myResult);
		for (size_t i = 0; i < slots.size(); ++i)
		{
			const Slot& expected = entry.mySlots[i];
			EXPECT_EQ(slots[i].myOnCover != 0, expected.myPlacedFlag) << i;
			EXPECT_EQ(held[i] != nullptr, expected.myPlacedFlag) << i;
			if (expected.myPlacedFlag)
			{
				EXPECT_EQ(slots[i].myPosition.x, expected.myEndX) << i;
				EXPECT_EQ(slots[i].myPosition.y, 0.0f) << i;
				EXPECT_EQ(slots[i].myPosition.z, expected.myEndZ) << i;
				EXPECT_EQ(held[i]->myTakenFlag, 1) << i;
			}
			else
			{
				EXPECT_EQ(slots[i].myPosition.y, 7.0f) << i;
				EXPECT_TRUE(slots[i].myPosition.x == expected.myEndX || std::isnan(expected.myEndX)) << i;
			}
		}
	}
}

// A new assignment first gives back the points the units hold: a unit may
// take its own point again, and the point it leaves is free for others.
TEST(PLP_CoverMap, ANewAssignmentGivesBackTheUnitsPointsFirst)
{
	TestTempFolder folder;
	const std::string file = folder.File("coverfile.nnn");
	TestTempFolder::Write(file, CoverFile(2, { { 100.0f, 100.0f }, { 300.0f, 300.0f } }));
	std::vector<u8> ground(512 * 512, 0xFF);
	PLP_CoverMap map;
	ASSERT_TRUE(map.Load(file.c_str()));
	PLP_FormationSlot slot;
	slot.myPosition.x = 101.0f;
	slot.myPosition.z = 100.0f;
	PLP_CoverPoint* held = nullptr;
	ASSERT_TRUE(map.AssignCoverPoints(10.0f, &held, &slot, 1, ground.data()));
	PLP_CoverPoint* first = held;
	// Again at the same place: the unit keeps (retakes) its point.
	ASSERT_TRUE(map.AssignCoverPoints(10.0f, &held, &slot, 1, ground.data()));
	EXPECT_EQ(held, first);
	// Elsewhere: the first point is free again.
	slot.myPosition.x = 299.0f;
	slot.myPosition.z = 300.0f;
	ASSERT_TRUE(map.AssignCoverPoints(10.0f, &held, &slot, 1, ground.data()));
	EXPECT_NE(held, first);
	EXPECT_EQ(first->myTakenFlag, 0);
	// The unit gives its point back (its destruction).
	PLP_CoverMap::ReleasePoint(held, &slot);
	EXPECT_EQ(held, nullptr);
	EXPECT_EQ(slot.myOnCover, 0);
	EXPECT_EQ(map.GetBucket(12, 12)->operator[](0).myTakenFlag, 0);
}

// A group move led by infantry with the check on puts the formation's slots
// on the nearest free cover points first, the units holding the points; a
// vehicle-led move, or one without the check, takes no cover.
TEST(PLP_CoverMap, AnInfantryGroupMoveWithTheCheckPutsItsSlotsOnCoverPoints)
{
	TestTempFolder folder;
	const std::string file = folder.File("coverfile.nnn");
	TestTempFolder::Write(file, CoverFile(2, { { 503.0f, 500.0f }, { 497.0f, 500.0f } }));
	std::vector<u8> grid(512 * 512, 0x80);
	struct Ground : PLP_FormationGround
	{
		bool IsBlocked(s32, const QC_Vector3f&) const override { return false; }
		bool CrossesObstacle(s32, const QC_Vector3f&, const QC_Vector3f&) const override { return false; }
		bool IsPlayable(const QC_Vector3f&) const override { return true; }
		bool IsOccupied(const QC_Vector3f&, const QC_GrowingArray<PLP_FormationUnit>&, const PLP_FormationUnit&) const override
		{
			return false;
		}
		PLP_CoverMap* GetCoverMap() const override { return myMap; }
		const u8* GetCoverGroundGrid() const override { return myGrid; }
		PLP_CoverMap* myMap = nullptr;
		const u8* myGrid = nullptr;
	};
	const struct
	{
		const char* myCase;
		bool myCheckFlag;
		s32 myLeadPathType;
		bool myCoverFlag;
	} cases[] = {
		{ "infantry with the check", true, 0, true },
		{ "infantry without the check", false, 0, false },
		{ "a vehicle leads", true, 1, false },
	};
	for (const auto& entry : cases)
	{
		SCOPED_TRACE(entry.myCase);
		PLP_CoverMap map;
		ASSERT_TRUE(map.Load(file.c_str()));
		Ground ground;
		ground.myMap = &map;
		ground.myGrid = grid.data();
		PLP_CoverPoint* held[2] = { nullptr, nullptr };
		QC_GrowingArray<PLP_FormationUnit> units;
		(void)units.Init(2, 2);
		for (s32 i = 0; i < 2; ++i)
		{
			PLP_FormationUnit unit;
			unit.myPathType = i == 0 ? entry.myLeadPathType : 0;
			unit.myCoverPoint = &held[i];
			(void)units.Add(unit);
		}
		// A line of two facing +z: the slots at x 501 and 499.
		(void)PLP_Formation::Compute(units, QC_Vector3f(500.0f, 0.0f, 500.0f), QC_Vector3f(0.0f, 0.0f, 1.0f), PLP_Formation::TYPE_LINE, 0,
			ground, entry.myCheckFlag, 5.0f);
		const QC_GrowingArray<PLP_FormationSlot>& slots = PLP_Formation::GetSlots();
		ASSERT_EQ(slots.Count(), 2);
		const f32 expected[2] = { entry.myCoverFlag ? 503.0f : 501.0f, entry.myCoverFlag ? 497.0f : 499.0f };
		for (s32 i = 0; i < 2; ++i)
		{
			EXPECT_NEAR(slots[i].myPosition.x, expected[i], 1e-3f) << i;
			EXPECT_EQ(slots[i].myOnCover != 0, entry.myCoverFlag) << i;
			ASSERT_EQ(held[i] != nullptr, entry.myCoverFlag) << i;
			if (held[i])
			{
				EXPECT_EQ(held[i]->myX, expected[i]) << i;
				EXPECT_EQ(held[i]->myTakenFlag, 1) << i;
			}
		}
	}
}
