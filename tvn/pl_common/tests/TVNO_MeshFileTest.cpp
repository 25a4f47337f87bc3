/*
 * These tests check that a navigation mesh file is either read whole or refused with nothing kept.
 * Most go through Read with a fixture file, while the byte order test hands a buffer straight to
 * Parse. Refusals are checked through the captured log, and WasOpened tells a damaged file from a
 * missing one.
 */
#include "LogCapture.h"
#include "TVNO_MeshFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string MeshFixturePath(const char* aName) { return std::string(TVN_NAV_FIXTURES) + "/" + aName; }
}

TEST(TVNO_MeshFileTest, AGoodFileGivesItsEdgesAndPolygonsAsStored)
{
	TVNO_MeshFile file;
	ASSERT_TRUE(file.Read(MeshFixturePath("two_squares.p3f").c_str()));
	// Two squares have eight sides, but the shared one is stored once, which leaves 7 edges.
	ASSERT_EQ(file.GetEdgeCount(), 7);
	ASSERT_EQ(file.GetPolygonCount(), 2);
	// The first square's first edge runs from (0, 0) to (10, 0).
	EXPECT_EQ(file.GetEdge(0).myPoint0, QC_Vector2f(0, 0));
	EXPECT_EQ(file.GetEdge(0).myPoint1, QC_Vector2f(10, 0));
	// The direction is the full difference of the two points, not a unit vector.
	EXPECT_EQ(file.GetEdge(0).myDirection, QC_Vector2f(10, 0));
	s32 count = 0;
	const s32* indexes = file.GetPolygon(1, count);
	// A wrong count stops the test here, before the loop reads through the pointer.
	ASSERT_EQ(count, 4);
	for (s32 k = 0; k < count; ++k)
		EXPECT_LT(indexes[k], 7);
}

TEST(TVNO_MeshFileTest, EmptyCountsAndTheLargestPolygonAreAccepted)
{
	// 500 edges is the upper bound itself; the 501 case below is the first size refused.
	for (const char* name : {"empty.p3f", "n_500.p3f"})
	{
		TVNO_MeshFile file;
		EXPECT_TRUE(file.Read(MeshFixturePath(name).c_str())) << name;
	}
}

TEST(TVNO_MeshFileTest, DamagedFilesAreRefusedWithOneErrorLine)
{
	const struct
	{
		const char* myName;
		const char* myMessage;
	} cases[] = {
		{"header_only.p3f", "too short for the edge and polygon counts"},
		{"truncated_edges.p3f", "edge records need"},
		{"truncated_polygons.p3f", "past the end of the file"},
		{"edge_count_past_end.p3f", "edge records need"},
		{"polygon_count_past_end.p3f", "cannot fit"},
		{"negative_edge_count.p3f", "negative count"},
		{"negative_polygon_count.p3f", "negative count"},
		{"index_equal_to_edge_count.p3f", "an index must be below 7"},
		{"negative_index.p3f", "an index must be below 7"},
		{"two_edges.p3f", "n must lie between 3 and 500"},
		{"n_501.p3f", "n must lie between 3 and 500"},
		{"negative_n.p3f", "n must lie between 3 and 500"},
		{"nan_point.p3f", "not a finite number"},
	};
	for (const auto& c : cases)
	{
		// A new capture for each case keeps the message of one file out of the next one's count.
		LogCapture log;
		TVNO_MeshFile file;
		EXPECT_FALSE(file.Read(MeshFixturePath(c.myName).c_str())) << c.myName;
		EXPECT_TRUE(file.WasOpened()) << c.myName;
		EXPECT_EQ(log.CountContaining(c.myMessage), 1) << c.myName << ": " << log.Joined();
		// After a refusal the counts must be 0, also where the damage lies behind records that
		// could be read.
		EXPECT_EQ(file.GetEdgeCount(), 0) << c.myName;
		EXPECT_EQ(file.GetPolygonCount(), 0) << c.myName;
	}
}

TEST(TVNO_MeshFileTest, AMissingFileIsNoErrorButNotRead)
{
	LogCapture log;
	TVNO_MeshFile file;
	EXPECT_FALSE(file.Read(MeshFixturePath("no_such_file.p3f").c_str()));
	EXPECT_FALSE(file.WasOpened());
	EXPECT_EQ(log.CountContaining("TVNO_MeshFile"), 0) << log.Joined();
}

TEST(TVNO_MeshFileTest, ByteSwappedFilesReadTheSameValues)
{
	// One edge and no polygons, every value big-endian.
	const u8 bytes[] = {0, 0, 0, 1, 0, 0, 0, 0, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0, 0x40, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0, 0, 0};
	TVNO_MeshFile file;
	// The third argument asks for the byte swap; the last one is a name for the data, as there is
	// no path.
	ASSERT_TRUE(file.Parse(bytes, sizeof(bytes), true, "swapped"));
	ASSERT_EQ(file.GetEdgeCount(), 1);
	EXPECT_EQ(file.GetEdge(0).myPoint0, QC_Vector2f(1, 2));
	EXPECT_EQ(file.GetEdge(0).myPoint1, QC_Vector2f(3, 4));
	EXPECT_EQ(file.GetEdge(0).myDirection, QC_Vector2f(2, 2));
}
