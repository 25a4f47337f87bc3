// The height field's ground sampling, its max-height pyramid and what a
// changed grid needs. Its segment and sweep answers on real terrain are in
// TVNO_CollisionQueriesTest.cpp.
#include "TVNO_CollisionObject_Heightfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
	const u16 locTen = 10 * 512;

	struct Grid
	{
		Grid(s32 aWidth, s32 aHeight, u16 aSample) : myWidth(aWidth), myHeight(aHeight), mySamples(size_t(aWidth) * size_t(aHeight), aSample) {}

		u16& At(s32 anX, s32 aZ) { return mySamples[size_t(aZ) * size_t(myWidth) + size_t(anX)]; }
		TVNO_CollisionObject_Heightfield* MakeField() const
		{
			return new TVNO_CollisionObject_Heightfield(mySamples.data(), myWidth, myHeight, float(myWidth - 1) * 3.0f, float(myHeight - 1) * 3.0f);
		}

		s32 myWidth;
		s32 myHeight;
		std::vector<u16> mySamples;
	};

	void ExpectNear(const QC_Vector3f& anActual, const QC_Vector3f& anExpected, float aTolerance)
	{
		EXPECT_NEAR(anActual.x, anExpected.x, aTolerance);
		EXPECT_NEAR(anActual.y, anExpected.y, aTolerance);
		EXPECT_NEAR(anActual.z, anExpected.z, aTolerance);
	}
}

TEST(TVNO_CollisionObject_Heightfield, SamplingInterpolatesOnTheCellsTriangleAndContinuesFlatOutside)
{
	const float slope = 1.0f / std::sqrt(10.0f); // one unit up per 3 across
	const struct
	{
		u16 mySamples[4]; // h00, h10, h01, h11 of a 2 x 2 grid
		float myX;
		float myZ;
		float myHeight;
		QC_Vector3f myNormal;
	} cases[] = {
		{{locTen, locTen, locTen, locTen}, 1.0f, 2.0f, 10.0f, QC_Vector3f(0.0f, 1.0f, 0.0f)},
		{{locTen, locTen, locTen, locTen}, -5.0f, 1.0f, 10.0f, QC_Vector3f(0.0f, 1.0f, 0.0f)},
		{{locTen, locTen, locTen, locTen}, 50.0f, 1.0e9f, 10.0f, QC_Vector3f(0.0f, 1.0f, 0.0f)},
		// A slope up along x, at the cell's centre: half way, the normal leaning to -x.
		{{0, 512, 0, 512}, 1.5f, 1.5f, 0.5f, QC_Vector3f(-slope, 3.0f * slope, 0.0f)},
		// A slope up along z, on the triangle of the corner (x0, z1).
		{{0, 0, 512, 512}, 1.0f, 2.0f, 2.0f / 3.0f, QC_Vector3f(0.0f, 3.0f * slope, -slope)},
		// Only the corner (x0, z1) raised: the other triangle stays flat.
		{{0, 0, 1536, 0}, 2.0f, 1.0f, 0.0f, QC_Vector3f(0.0f, 1.0f, 0.0f)},
		{{0, 0, 1536, 0}, 1.0f, 2.0f, 1.0f, QC_Vector3f(1.0f, 1.0f, -1.0f) * (1.0f / std::sqrt(3.0f))},
	};
	for (const auto& c : cases)
	{
		QC_Vector3f normal;
		const float height = TVNO_CollisionObject_Heightfield::SampleHeight(c.mySamples, 2, 2, c.myX, c.myZ, &normal);
		EXPECT_NEAR(height, c.myHeight, 1e-4f) << c.myX << ", " << c.myZ;
		ExpectNear(normal, c.myNormal, 1e-4f);
	}
}

TEST(TVNO_CollisionObject_Heightfield, ThePyramidHalvesEvenLevelsDownToSixtyFourCells)
{
	const struct
	{
		s32 mySamples;
		std::vector<s32> mySides;
	} cases[] = {
		{513, {512, 256, 128, 64}},
		{257, {256, 128, 64}},
		{65, {64}},
		{33, {32}},   // below 64 the base cells are still walked
		{260, {259}}, // an odd side would leave a row uncovered one level up
		{2, {1}},
	};
	for (const auto& c : cases)
	{
		const Grid grid(c.mySamples, c.mySamples, locTen);
		TVNO_CollisionObject_Heightfield* field = grid.MakeField();
		const TVNO_CollisionHeightPyramid& pyramid = field->GetPyramid();
		ASSERT_EQ(pyramid.GetLevelCount(), s32(c.mySides.size())) << c.mySamples;
		for (s32 level = 0; level < pyramid.GetLevelCount(); ++level)
		{
			EXPECT_EQ(pyramid.GetLevel(level).myWidth, c.mySides[level]);
			EXPECT_EQ(pyramid.GetLevel(level).myHeight, c.mySides[level]);
			EXPECT_FLOAT_EQ(pyramid.GetLevel(level).myUnitsPerCellX, 3.0f * float((c.mySamples - 1) / c.mySides[level]));
		}
		field->AddReference();
		field->Release();
	}
}

TEST(TVNO_CollisionObject_Heightfield, ARaisedSampleIsHitOnlyAfterItsCellsAreRefreshed)
{
	Grid grid(513, 513, locTen);
	TVNO_CollisionObject_Heightfield* field = grid.MakeField();
	field->AddReference();
	const QC_Vector3f start(900.0f, 30.0f, 1205.5f);
	const QC_Vector3f end(1000.0f, 30.0f, 1205.5f);
	QC_Vector3f hit;
	QC_Vector3f normal;
	ASSERT_FALSE(field->IntersectSegment(start, end, hit, normal));

	grid.At(310, 402) = 40 * 512; // a spike at (930, 1206); 30 units high at x = 929 on this line
	EXPECT_FALSE(field->TestSegment(start, end)) << "the pyramid still holds the old maxima";
	field->Refresh(310, 402, 310, 402);
	EXPECT_TRUE(field->IntersectSegment(start, end, hit, normal));
	ExpectNear(hit, QC_Vector3f(929.0f, 30.0f, 1205.5f), 1e-3f);
	const TVNO_CollisionHeightPyramid& pyramid = field->GetPyramid();
	const TVNO_CollisionHeightPyramid::Level& coarsest = pyramid.GetLevel(pyramid.GetLevelCount() - 1);
	EXPECT_EQ(coarsest.myCells[(402 / 8) * coarsest.myWidth + 310 / 8], 40 * 512);

	grid.At(310, 402) = locTen;
	field->Refresh(310, 402, 310, 402);
	EXPECT_FALSE(field->TestSegment(start, end)) << "lowering is refreshed too";
	EXPECT_EQ(coarsest.myCells[(402 / 8) * coarsest.myWidth + 310 / 8], locTen);
	field->Release();
}

// A pyramid built again over an equal grid takes the cells of the last one
// (a match built again on its map builds the same pyramid): they must be
// those of the grid given each time, also for a grid changed in place.
TEST(TVNO_CollisionObject_Heightfield, APyramidBuiltAgainHoldsTheMaximaOfTheGridGivenEachTime)
{
	const auto cells = [](const std::vector<u16>& aSamples, s32 aSide) {
		TVNO_CollisionHeightPyramid pyramid;
		EXPECT_TRUE(pyramid.Build(aSamples.data(), aSide, aSide, float(aSide - 1) * 3.0f, float(aSide - 1) * 3.0f));
		std::vector<u16> all;
		for (s32 level = 0; level < pyramid.GetLevelCount(); ++level)
		{
			const TVNO_CollisionHeightPyramid::Level& cellsOf = pyramid.GetLevel(level);
			all.insert(all.end(), cellsOf.myCells, cellsOf.myCells + size_t(cellsOf.myWidth) * size_t(cellsOf.myHeight));
		}
		return all;
	};
	Grid grid(129, 129, locTen);
	const std::vector<u16> flat = cells(grid.mySamples, 129);
	ASSERT_EQ(flat.size(), size_t(128 * 128 + 64 * 64));
	EXPECT_EQ(std::count(flat.begin(), flat.end(), locTen), s64(flat.size()));
	EXPECT_EQ(cells(grid.mySamples, 129), flat) << "built again";

	grid.At(10, 20) = 40 * 512;
	const std::vector<u16> spiked = cells(grid.mySamples, 129);
	// The four level-0 cells around the sample (9 and 10 by 19 and 20) and
	// the four coarse ones above them (4 and 5 by 9 and 10).
	EXPECT_EQ(std::count(spiked.begin(), spiked.end(), u16(40 * 512)), 8);
	EXPECT_EQ(spiked[size_t(20) * 128 + 10], 40 * 512);
	EXPECT_EQ(spiked[size_t(128 * 128) + size_t(10) * 64 + 5], 40 * 512);
	const std::vector<u16> copy = grid.mySamples;
	EXPECT_EQ(cells(copy, 129), spiked) << "the same grid elsewhere";

	grid.At(10, 20) = locTen;
	EXPECT_EQ(cells(grid.mySamples, 129), flat) << "lowered again in place";
}

TEST(TVNO_CollisionObject_Heightfield, TheSegmentQueryGivesTheDistanceAndRejectsTinySegments)
{
	const Grid grid(65, 65, locTen);
	TVNO_CollisionObject_Heightfield* field = grid.MakeField();
	field->AddReference();
	QC_Vector3f hit;
	float distance = -1.0f;
	ASSERT_TRUE(field->IntersectSegment(QC_Vector3f(5.0f, 20.0f, 5.0f), QC_Vector3f(5.5f, 0.0f, 5.5f), hit, &distance));
	ExpectNear(hit, QC_Vector3f(5.25f, 10.0f, 5.25f), 1e-5f);
	EXPECT_NEAR(distance, std::sqrt(100.125f), 1e-4f);

	hit = QC_Vector3f(1.0f, 2.0f, 3.0f);
	EXPECT_FALSE(field->IntersectSegment(QC_Vector3f(30.0f, 10.00002f, 40.0f), QC_Vector3f(30.0f, 9.99998f, 40.0f), hit));
	EXPECT_FALSE(field->IntersectSegment(QC_Vector3f(200.0f, 20.0f, 5.0f), QC_Vector3f(200.0f, 0.0f, 5.0f), hit)) << "beyond the grid";
	// Ends that are not finite points hit nothing.
	const float nan = std::nanf("");
	const float infinity = INFINITY;
	const QC_Vector3f above(30.0f, 20.0f, 40.0f);
	for (const QC_Vector3f& end : {QC_Vector3f(nan, 0.0f, 40.0f), QC_Vector3f(30.0f, 0.0f, nan), QC_Vector3f(30.0f, nan, 40.0f),
			 QC_Vector3f(infinity, 0.0f, 40.0f), QC_Vector3f(30.0f, -infinity, -infinity)})
	{
		EXPECT_FALSE(field->IntersectSegment(above, end, hit)) << end.x << ", " << end.y << ", " << end.z;
		EXPECT_FALSE(field->IntersectSegment(end, above, hit)) << end.x << ", " << end.y << ", " << end.z;
	}
	EXPECT_EQ(hit, QC_Vector3f(1.0f, 2.0f, 3.0f));
	field->Release();
}

TEST(TVNO_CollisionObject_Heightfield, KeptAnswersAreTheQueryOnThePyramidForEveryKindOfQuery)
{
	// Rolling ground from 5 to 35 units, and more segments than the field
	// keeps answers for, so that slots are shared and replaced, also by
	// segments with the same start or the same end: each hub is the start of
	// eight segments and the end of their eight reverses.
	Grid grid(129, 129, 0);
	for (s32 z = 0; z < 129; ++z)
	{
		for (s32 x = 0; x < 129; ++x)
			grid.At(x, z) = u16((20.0f + 15.0f * std::sin(float(x) * 0.21f) * std::cos(float(z) * 0.17f)) * 512.0f);
	}
	TVNO_CollisionObject_Heightfield* field = grid.MakeField();
	field->AddReference();
	std::mt19937 random(84);
	std::uniform_real_distribution<float> across(-20.0f, 400.0f);
	std::uniform_real_distribution<float> up(0.0f, 45.0f);
	std::vector<std::pair<QC_Vector3f, QC_Vector3f>> segments;
	for (s32 i = 0; i < 200; ++i)
	{
		const QC_Vector3f hub(across(random), up(random), across(random));
		for (s32 j = 0; j < 8; ++j)
		{
			const QC_Vector3f other(across(random), up(random), across(random));
			segments.push_back({hub, other});
			segments.push_back({other, hub});
		}
	}
	const QC_Vector3f unset(-1.0f, -2.0f, -3.0f);
	s32 hits = 0;
	for (s32 pass = 0; pass < 2; ++pass)
	{
		for (size_t i = 0; i < segments.size(); ++i)
		{
			// The second pass goes backwards, and swaps the kinds of query.
			const size_t index = pass == 0 ? i : segments.size() - 1 - i;
			const QC_Vector3f& start = segments[index].first;
			const QC_Vector3f& end = segments[index].second;
			QC_Vector3f expectedHit = unset;
			QC_Vector3f expectedNormal = unset;
			const bool expectedFlag = TVNO_CollisionObject_Heightfield::IntersectSegment(field->GetPyramid(), start, end, expectedHit, &expectedNormal);
			hits += expectedFlag ? 1 : 0;
			QC_Vector3f hit = unset;
			QC_Vector3f normal = unset;
			if ((index + size_t(pass)) % 2 == 0)
			{
				ASSERT_EQ(field->IntersectSegment(start, end, hit, normal), expectedFlag) << "pass " << pass << ", segment " << index;
				EXPECT_EQ(normal, expectedNormal) << "pass " << pass << ", segment " << index;
			}
			else
			{
				ASSERT_EQ(field->TestSegment(start, end), expectedFlag) << "pass " << pass << ", segment " << index;
				ASSERT_EQ(field->IntersectSegment(start, end, hit), expectedFlag) << "pass " << pass << ", segment " << index;
			}
			EXPECT_EQ(hit, expectedHit) << "pass " << pass << ", segment " << index;
		}
	}
	// Both answers are common enough to matter.
	EXPECT_GT(hits, 600);
	EXPECT_LT(hits, 5400);
	field->Release();
}

TEST(TVNO_CollisionObject_Heightfield, WithoutAGridTheSweepsStandOnTheGroundPlane)
{
	TVNO_CollisionObject_Heightfield* field = new TVNO_CollisionObject_Heightfield(nullptr, 0, 0, 0.0f, 0.0f);
	field->AddReference();
	QC_Vector3f hit;
	QC_Vector3f normal;
	ASSERT_TRUE(field->IntersectSphereSweep(QC_Vector3f(5.0f, 0.5f, 7.0f), QC_Vector3f(9.0f, 0.5f, 7.0f), 1.0f, hit, normal));
	EXPECT_EQ(hit, QC_Vector3f(5.0f, 0.0f, 7.0f));
	EXPECT_EQ(normal, QC_Vector3f(0.0f, 1.0f, 0.0f));
	EXPECT_TRUE(field->TestSphereSweep(QC_Vector3f(5.0f, -3.0f, 7.0f), QC_Vector3f(9.0f, 0.5f, 7.0f), 0.1f));
	EXPECT_FALSE(field->TestSphereSweep(QC_Vector3f(5.0f, 10.0f, 7.0f), QC_Vector3f(5.0f, -10.0f, 7.0f), 1.0f));
	EXPECT_FALSE(field->TestSegment(QC_Vector3f(5.0f, 10.0f, 7.0f), QC_Vector3f(5.0f, -10.0f, 7.0f)));
	field->Release();
}
