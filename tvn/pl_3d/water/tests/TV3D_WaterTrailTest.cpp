// Vessel wakes on a stepped clock: points laid while the vessel moves and
// dropped after their lifetime, no wake from a slow or faint vessel, the
// geometry of the strips, "Water.Trails.Enable" off emptying every wake,
// the water module going before the vessels that own their wakes, and the
// split of the wakes' batch where 16-bit indices or the buffers end.
#include "TV3D_Water.h"
#include "TV3D_WaterTrail.h"
#include "TV3D_WaterTrailVertex.h"

#include "LogCapture.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
	constexpr f32 locStep = 0.25f;

	// A wake heading along +z; each frame the vessel goes aDistance.
	class TV3D_WaterTrailTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			myTrail.myForward = QC_Vector3f(0.0f, 0.0f, 1.0f);
			myTrail.myRight = QC_Vector3f(1.0f, 0.0f, 0.0f);
		}
		void Step(f32 aDistance)
		{
			myTrail.myPosition.z += aDistance;
			myTrail.Update(locStep, myVertices, myIndices);
			myTrail.myPreviousPosition = myTrail.myPosition;
		}
		s32 Points(s32 aTrail) const { return myTrail.myTrails[aTrail].Count(); }

		LogCapture myLog;
		TV3D_WaterTrail myTrail;
		s32 myVertices = 0;
		s32 myIndices = 0;
	};
}

TEST_F(TV3D_WaterTrailTest, AMovingVesselLaysPointsThatLiveTheirLifetimeAfterItStops)
{
	EXPECT_EQ(myTrail.GetWater(), nullptr) << "no water module: no list";
	// 8 units a second for 5 s: a point about every 6 units, the head
	// following the emitter between them.
	for (s32 i = 0; i < 20; ++i)
		Step(2.0f);
	for (s32 t = 0; t < TV3D_WaterTrail::TRAIL_COUNT; ++t)
	{
		SCOPED_TRACE(t);
		const QC_GrowingArray<TV3D_WaterTrailPoint>& trail = myTrail.myTrails[t];
		ASSERT_GE(trail.Count(), 5);
		EXPECT_LE(trail.Count(), 8);
		// The head sits on the emitter (the default offsets: one unit to
		// each side); laid points keep 5.9 s
		// (3.5 + 0.3 x the emitter's 8 units a second).
		EXPECT_FLOAT_EQ(trail[0].myPosition[0], t == 0 ? -1.0f : 1.0f);
		EXPECT_FLOAT_EQ(trail[0].myPosition[2], 40.0f);
		EXPECT_GT(trail[0].myStrength, 0.8f);
		EXPECT_FLOAT_EQ(trail[1].myLifetime, 5.9f);
		EXPECT_FLOAT_EQ(trail[0].myLeftU, t == 0 ? 1.0f : 0.0f);
		for (s32 i = 1; i < trail.Count(); ++i)
			EXPECT_GT(trail[i].myAge, trail[i - 1].myAge);
	}
	EXPECT_EQ(myVertices, 2 * Points(0) + 2 * Points(1));
	EXPECT_EQ(myIndices, 6 * Points(0) - 6 + 6 * Points(1) - 6);
	EXPECT_TRUE(myTrail.myMovingFlag);

	// Stopped: the head dies at once; the points laid before it live on
	// until their ages reach 5.9 s, then the wake is empty.
	Step(0.0f);
	EXPECT_FALSE(myTrail.myMovingFlag);
	EXPECT_EQ(myTrail.myTrails[0][0].myStrength, 0.0f);
	for (s32 i = 1; i < 20; ++i)
		Step(0.0f);
	EXPECT_TRUE(myTrail.HasLivePoints()) << "5 s after the stop";
	for (s32 i = 0; i < 4; ++i)
		Step(0.0f);
	EXPECT_FALSE(myTrail.HasLivePoints()) << "6 s after the stop";
	EXPECT_EQ(myVertices, 0);
	EXPECT_EQ(myIndices, 0);
}

TEST_F(TV3D_WaterTrailTest, ASlowOrFaintVesselLeavesNoWake)
{
	struct Case
	{
		const char* myName;
		f32 myDistance; // a frame's, over 0.25 s
		f32 myIntensity;
	};
	const Case cases[] = {{"0.6 units a second", 0.15f, 1.0f}, {"intensity 0", 2.0f, 0.0f}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		TV3D_WaterTrail trail;
		trail.myForward = QC_Vector3f(0.0f, 0.0f, 1.0f);
		trail.myIntensity = c.myIntensity;
		s32 vertices = 0;
		s32 indices = 0;
		for (s32 i = 0; i < 12; ++i)
		{
			trail.myPosition.z += c.myDistance;
			trail.Update(locStep, vertices, indices);
		}
		EXPECT_FALSE(trail.HasLivePoints());
		EXPECT_EQ(vertices, 0);
	}
}

TEST_F(TV3D_WaterTrailTest, TheStripsAreBuiltFromTheirPointsAndResetKillsTheHeads)
{
	for (s32 i = 0; i < 8; ++i)
		Step(2.0f);
	const s32 n0 = Points(0);
	const s32 n1 = Points(1);
	ASSERT_GE(n0, 2);
	std::vector<TV3D_WaterTrailVertex> vertices(std::size_t(myVertices) + 1);
	std::vector<u16> indices(std::size_t(myIndices) + 1);
	s32 v = 0;
	s32 i = 0;
	// The wake's vertices start at 100 in its batch.
	myTrail.BuildGeometry(0.0f, 4.0f, vertices.data(), indices.data(), 100, v, i);
	ASSERT_EQ(v, myVertices);
	ASSERT_EQ(i, myIndices);
	EXPECT_EQ(myTrail.myTriangleCount, 2 * (n0 - 1) + 2 * (n1 - 1));
	const u16 firstQuad[6] = {100, 102, 101, 101, 102, 103};
	const u16 secondTrail[6] = {u16(100 + 2 * n0), u16(102 + 2 * n0), u16(101 + 2 * n0), u16(101 + 2 * n0), u16(102 + 2 * n0),
		u16(103 + 2 * n0)};
	for (s32 k = 0; k < 6; ++k)
	{
		EXPECT_EQ(indices[std::size_t(k)], firstQuad[k]);
		EXPECT_EQ(indices[std::size_t(6 * (n0 - 1) + k)], secondTrail[k]);
	}
	// Head of the left trail: the side vector of a trail along +z is
	// (-1, 0, 0), the left vertex at + side x half-width, y the water + 0.08,
	// alpha 0 at age 0.
	const TV3D_WaterTrailPoint& head = myTrail.myTrails[0][0];
	EXPECT_FLOAT_EQ(vertices[0].myX, head.myPosition[0] - head.myStartHalfWidth);
	EXPECT_FLOAT_EQ(vertices[1].myX, head.myPosition[0] + head.myStartHalfWidth);
	EXPECT_FLOAT_EQ(vertices[0].myY, 4.08f);
	EXPECT_EQ(vertices[0].myColor, 0x00FFFFFFu);
	EXPECT_EQ(vertices[0].myU, 1.0f);
	EXPECT_EQ(vertices[1].myU, 0.0f);
	EXPECT_FLOAT_EQ(vertices[0].myNoiseU, vertices[0].myX + myTrail.myTextureOffsets[0][0]);
	// A laid point of some age shows: alpha strength x remaining x 2 x age.
	const TV3D_WaterTrailPoint& laid = myTrail.myTrails[0][1];
	const f32 alpha = laid.myStrength * (1.0f - laid.myAge / laid.myLifetime) * std::min(2.0f * laid.myAge, 0.999f);
	EXPECT_EQ(vertices[2].myColor >> 24, u32(alpha * 255.0f));

	myTrail.Reset();
	EXPECT_EQ(myTrail.myTrails[0][0].myStrength, 0.0f);
	EXPECT_EQ(myTrail.myTrails[1][0].myStrength, 0.0f);
	EXPECT_GT(myTrail.myTrails[0][1].myStrength, 0.0f);
	EXPECT_EQ(myTrail.myTriangleCount, 0);
}

TEST(TV3D_WaterTrailListTest, TheWakesSwitchedOffAreEmptiedAndTheWaterGoingFirstDeletesOnlyItsTestBoats)
{
	LogCapture log;
	TV3D_Water* water = TV3D_Water::Create(nullptr, false, 1, nullptr);
	ASSERT_NE(water, nullptr);
	auto vessel = std::make_unique<TV3D_WaterTrail>();
	auto other = std::make_unique<TV3D_WaterTrail>();
	EXPECT_EQ(vessel->GetWater(), water);
	ASSERT_EQ(water->GetTrails().Count(), 2);
	// Deleting a wake takes it out of the list.
	other.reset();
	ASSERT_EQ(water->GetTrails().Count(), 1);
	EXPECT_EQ(water->GetTrails()[0], vessel.get());

	// The frame updates the wakes (no renderer: nothing drawn); the test
	// boats come with "Water.Trails.Test" and their wakes join the list.
	QI_Time::ourElapsedTime = locStep;
	TV3D_Water::ourSwitches.myTrailsTestFlag = true;
	vessel->myForward = QC_Vector3f(0.0f, 0.0f, 1.0f);
	for (s32 i = 0; i < 8; ++i)
	{
		vessel->myPreviousPosition = vessel->myPosition;
		vessel->myPosition.z += 2.0f;
		water->RenderTrails();
	}
	EXPECT_EQ(water->GetTestBoatCount(), 14);
	EXPECT_EQ(water->GetTrails().Count(), 15);
	EXPECT_TRUE(vessel->HasLivePoints());
	s32 boatsWithPoints = 0;
	for (const TV3D_WaterTrail* trail : water->GetTrails())
		boatsWithPoints += trail != vessel.get() && trail->myTrails[0].Count() >= 2 ? 1 : 0;
	EXPECT_EQ(boatsWithPoints, 14);

	// Switched off: every wake is emptied at once.
	TV3D_Water::ourSwitches.myTrailsEnableFlag = false;
	water->RenderTrails();
	TV3D_Water::ourSwitches.myTrailsEnableFlag = true;
	for (const TV3D_WaterTrail* trail : water->GetTrails())
	{
		EXPECT_FALSE(trail->HasLivePoints());
		EXPECT_FALSE(trail->myMovingFlag);
	}
	EXPECT_EQ(TV3D_Water::ourSwitches.myTrailsTriangleCount, 0);

	// The world goes before the vessel: the module deletes its test boats,
	// unlinks the vessel's wake and leaves it to its owner.
	water->Destroy();
	TV3D_Water::ourSwitches.myTrailsTestFlag = false;
	EXPECT_EQ(vessel->GetWater(), nullptr);
	// A later module does not know the old wake; a new wake joins it.
	TV3D_Water* next = TV3D_Water::Create(nullptr, false, 1, nullptr);
	EXPECT_EQ(next->GetTrails().Count(), 0);
	vessel.reset();
	{
		TV3D_WaterTrail joined;
		EXPECT_EQ(next->GetTrails().Count(), 1);
	}
	EXPECT_EQ(next->GetTrails().Count(), 0);
	next->Destroy();
}

TEST(TV3D_WaterTrailListTest, TheWakesBatchSplitsWhereTheIndicesOrTheBuffersEnd)
{
	// Wakes with given counts (vertices, indices), and the limits.
	struct Case
	{
		const char* myName;
		std::vector<std::pair<s32, s32>> myCounts;
		s32 myVertexLimit;
		s32 myIndexLimit;
		std::vector<TV3D_Water::TrailBatch> myBatches;
	};
	const Case cases[] = {
		{"all in one", {{40, 114}, {20, 54}, {0, 0}}, 65536, 65536, {{0, 3, 60, 168}}},
		{"past the vertices", {{30000, 89994}, {30000, 89994}, {10000, 29994}}, 65536, 1 << 20,
			{{0, 2, 60000, 179988}, {2, 3, 10000, 29994}}},
		{"past the per-frame vertices", {{10000, 29994}, {10000, 29994}}, 16384, 1 << 20, {{0, 1, 10000, 29994}, {1, 2, 10000, 29994}}},
		{"past the indices", {{8000, 23994}, {8000, 23994}, {8000, 23994}}, 65536, 65536,
			{{0, 2, 16000, 47988}, {2, 3, 8000, 23994}}},
		{"a wake past both alone is left out", {{40, 114}, {70000, 209994}, {40, 114}}, 65536, 1 << 20,
			{{0, 1, 40, 114}, {2, 3, 40, 114}}},
		{"nothing to draw", {{2, 0}}, 65536, 65536, {}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		std::vector<std::unique_ptr<TV3D_WaterTrail>> owned;
		QC_GrowingArray<TV3D_WaterTrail*> trails;
		ASSERT_TRUE(trails.Init(4, 4));
		for (const auto& [vertices, indices] : c.myCounts)
		{
			owned.push_back(std::make_unique<TV3D_WaterTrail>());
			owned.back()->myVertexCount = vertices;
			owned.back()->myIndexCount = indices;
			ASSERT_TRUE(trails.Add(owned.back().get()));
		}
		QC_GrowingArray<TV3D_Water::TrailBatch> batches;
		ASSERT_TRUE(batches.Init(4, 4));
		TV3D_Water::SplitTrailBatches(trails, c.myVertexLimit, c.myIndexLimit, batches);
		ASSERT_EQ(batches.Count(), s32(c.myBatches.size()));
		for (s32 b = 0; b < batches.Count(); ++b)
		{
			const TV3D_Water::TrailBatch& want = c.myBatches[std::size_t(b)];
			EXPECT_EQ(batches[b].myFirst, want.myFirst) << b;
			EXPECT_EQ(batches[b].myEnd, want.myEnd) << b;
			EXPECT_EQ(batches[b].myVertexCount, want.myVertexCount) << b;
			EXPECT_EQ(batches[b].myIndexCount, want.myIndexCount) << b;
		}
	}
}
