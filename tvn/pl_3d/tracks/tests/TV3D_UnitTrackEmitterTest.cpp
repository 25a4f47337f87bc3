#include "TV3D_UnitTrackEmitter.h"
#include "TV3D_UnitTrackStrip.h"
#include "TV3D_UnitTrackTerrainTable.h"
#include "TV3D_UnitTrackTerrainType.h"
#include "TV3D_UnitTrackTestSupport.h"
#include "TV3D_UnitTracks.h"

#include "QC_Hash.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	class TV3D_UnitTrackEmitterTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			TV3D_UnitTracks::ourMaterialAtHook = nullptr;
			TV3D_UnitTracks::FreeTerrainTypes();
		}

		// Drives the model from its position to (anX, aZ) in steps of aStep,
		// laying once a step.
		static void Drive(TV3D_TrackTestModel& aModel, TV3D_UnitTrackEmitter& anEmitter, f32 anX, f32 aZ, f32 aStep)
		{
			const f32 x0 = aModel.myModel.myMatrix.m[3][0];
			const f32 z0 = aModel.myModel.myMatrix.m[3][2];
			const f32 length = std::hypot(anX - x0, aZ - z0);
			const s32 steps = s32(std::ceil(length / aStep));
			for (s32 i = 1; i <= steps; ++i)
			{
				const f32 t = f32(i) / f32(steps);
				aModel.Place(x0 + (anX - x0) * t, z0 + (aZ - z0) * t);
				anEmitter.Lay();
			}
		}

		// The laid segments, without a pending head.
		static s32 Laid(const TV3D_UnitTrackEmitter& anEmitter)
		{
			return anEmitter.GetCount() - (anEmitter.myPendingFlag ? 1 : 0);
		}
	};
}

TEST_F(TV3D_UnitTrackEmitterTest, ADriveLaysASegmentEveryOneAndAHalfUnits)
{
	struct Case
	{
		f32 myDistance;
		f32 myStep;
	} cases[] = {{100.0f, 0.5f}, {100.0f, 0.2f}, {100.0f, 1.0f}, {100.0f, 2.5f}, {30.0f, 0.7f}};
	for (const Case& c : cases)
	{
		TV3D_TrackTestModel model;
		TV3D_UnitTrackEmitter emitter(&model.myModel, 3.0f, nullptr, false, 200);
		Drive(model, emitter, c.myDistance, 0.0f, c.myStep);
		const s32 expected = s32(c.myDistance / 1.5f);
		EXPECT_NEAR(Laid(emitter), expected, 1) << c.myDistance << " in steps of " << c.myStep;
		// Each segment is the track's width across, on the ground.
		const TV3D_UnitTrackSegment& head = emitter.GetSegment(0);
		EXPECT_NEAR((head.myLeft - head.myRight).Length(), 3.0f, 1e-4f);
		EXPECT_FLOAT_EQ(head.myLeft.y, 0.25f);
		EXPECT_NEAR(head.myLeft.x, c.myDistance, 1e-3f);
	}
}

TEST_F(TV3D_UnitTrackEmitterTest, FourUnitsInOneFrameLayTwoFullSegmentsAndAHeadAtTheModel)
{
	TV3D_TrackTestModel model;
	TV3D_UnitTrackEmitter emitter(&model.myModel, 2.0f, nullptr, false, 40);
	model.Place(0.0f, 4.0f);
	emitter.Lay();
	ASSERT_EQ(emitter.GetCount(), 3);
	EXPECT_TRUE(emitter.myPendingFlag);
	const f32 expected[3] = {4.0f, 3.0f, 1.5f};
	for (s32 age = 0; age < 3; ++age)
	{
		const TV3D_UnitTrackSegment& segment = emitter.GetSegment(age);
		EXPECT_FLOAT_EQ(0.5f * (segment.myLeft.z + segment.myRight.z), expected[age]) << age;
	}
	// Laying again without moving changes nothing.
	emitter.Lay();
	EXPECT_EQ(emitter.GetCount(), 3);
	EXPECT_FLOAT_EQ(0.5f * (emitter.GetSegment(0).myLeft.z + emitter.GetSegment(0).myRight.z), 4.0f);
}

TEST_F(TV3D_UnitTrackEmitterTest, AReversalBreaksTheStripAndItsSegmentsDrawTransparent)
{
	TV3D_TrackTestModel model;
	TV3D_UnitTrackEmitter emitter(&model.myModel, 3.0f, nullptr, false, 100);
	Drive(model, emitter, 30.0f, 0.0f, 0.5f);
	for (s32 age = 0; age < emitter.GetCount(); ++age)
		ASSERT_FALSE(emitter.GetSegment(age).myBreakFlag) << age;
	const s32 before = emitter.GetCount();
	Drive(model, emitter, 27.0f, 0.0f, 3.0f);
	ASSERT_GT(emitter.GetCount(), before);
	// The segments on either side of the turn are breaks.
	s32 breaks = 0;
	for (s32 age = 0; age < emitter.GetCount(); ++age)
		breaks += emitter.GetSegment(age).myBreakFlag ? 1 : 0;
	EXPECT_GE(breaks, 2);
	EXPECT_TRUE(emitter.GetSegment(1).myBreakFlag);

	// The ground strip: each break segment's pair has alpha 0.
	TV3D_TrackTestRender render;
	{
		TV3D_UnitTrackStrip strip(36);
		ASSERT_TRUE(TV3D_UnitTracks::AppendGroundStrip(strip, emitter, 1.0f));
	}
	ASSERT_EQ(render.myDraws.size(), 1u);
	const std::vector<f32>& floats = render.myDraws[0];
	const s32 count = emitter.GetCount();
	ASSERT_EQ(floats.size(), size_t(1 + 2 * (count - 1) + 3) * 9);
	for (s32 k = 0; k + 1 < count; ++k)
	{
		const TV3D_UnitTrackSegment& segment = emitter.GetSegment(count - 1 - k);
		for (s32 side = 0; side < 2; ++side)
		{
			u32 color;
			std::memcpy(&color, &floats[size_t(1 + 2 * k + side) * 9 + 6], 4);
			if (segment.myBreakFlag)
			{
				EXPECT_EQ(color >> 24, 0u) << k;
			}
			else if (k >= 20 && k < count - 3)
			{
				EXPECT_GT(color >> 24, 0u) << k;
			}
		}
	}
}

TEST_F(TV3D_UnitTrackEmitterTest, AFullRingOverwritesItsOldestAndAdvancesTheTextureOffset)
{
	TV3D_TrackTestModel model;
	TV3D_UnitTrackEmitter emitter(&model.myModel, 3.0f, nullptr, false, 10);
	Drive(model, emitter, 13.6f, 0.0f, 0.5f);
	ASSERT_EQ(emitter.GetCount(), 10);
	const f32 offset = emitter.myTextureOffset;
	Drive(model, emitter, 15.1f, 0.0f, 0.5f);
	EXPECT_EQ(emitter.GetCount(), 10);
	// Each dropped segment adds 0.25, kept at most 1.
	const f32 advanced = std::fmod(emitter.myTextureOffset - offset + 2.0f, 1.0f);
	EXPECT_TRUE(std::fabs(advanced - 0.25f) < 1e-5f || std::fabs(advanced - 0.5f) < 1e-5f) << advanced;
	EXPECT_LE(emitter.myTextureOffset, 1.0f);
	// The oldest lies 9 steps behind the head.
	EXPECT_NEAR(emitter.GetSegment(0).myLeft.x - emitter.GetSegment(9).myLeft.x, 13.5f, 1.6f);
}

TEST_F(TV3D_UnitTrackEmitterTest, AFrozenModelLaysNothingAndAStartEmptiesTheRing)
{
	TV3D_TrackTestModel model;
	TV3D_UnitTrackEmitter emitter(&model.myModel, 3.0f, nullptr, false, 0);
	EXPECT_EQ(emitter.GetCapacity(), TV3D_UnitTrackEmitter::MIN_CAPACITY);
	TV3D_UnitTrackEmitter frozen(&model.myModel, 3.0f, nullptr, false, 40);
	model.myModel.myFlags |= QR_OBJECTFLAG_FROZEN;
	Drive(model, frozen, 20.0f, 0.0f, 0.5f);
	EXPECT_EQ(frozen.GetCount(), 0);
	model.myModel.myFlags &= ~u32(QR_OBJECTFLAG_FROZEN);
	Drive(model, frozen, 30.0f, 0.0f, 0.5f);
	EXPECT_GT(frozen.GetCount(), 3);
	frozen.Stop();
	EXPECT_FALSE(frozen.IsActive());
	frozen.Start();
	EXPECT_EQ(frozen.GetCount(), 0);
	EXPECT_FLOAT_EQ(frozen.myLaidPosition.x, 30.0f);
}

TEST_F(TV3D_UnitTrackEmitterTest, MudBlendsTowardsTheGroundsCrudByDistance)
{
	TV3D_UnitTrackTerrainTable& table = TV3D_UnitTrackTerrainTable::GetInstance(nullptr);
	// The default: all zero. A table with one type of buildup 0.5 and brown
	// mud, found through the ground hook.
	EXPECT_EQ(table.GetDefault().myCrudBuildup, 0.0f);
	TV3D_UnitTracks::ourMaterialAtHook = [](f32, f32) { return QC_HashString("SAND"); };
	struct Case
	{
		f32 myBuildup;
		f32 myDistance;
		f32 myAmount; // before
		f32 myExpectedAmount;
		f32 myExpectedRed; // from 0.4 towards 1
	} cases[] = {
		// w = 0.05 d, b = min(buildup / amount x w x 0.6, 1).
		{0.5f, 2.0f, 0.01f, 0.9f * 0.01f + 0.5f * 0.1f, 1.0f},
		{0.5f, 2.0f, 1.0f, 0.9f + 0.05f, 0.4f + 0.6f * 0.03f},
		{0.5f, 40.0f, 0.2f, 0.5f, 1.0f},
		{0.0f, 2.0f, 0.001f, 0.001f, 0.4f},
	};
	for (const Case& c : cases)
	{
		TV3D_UnitTrackTerrainTable::Destroy();
		TV3D_UnitTrackTerrainTable& fresh = TV3D_UnitTrackTerrainTable::GetInstance(nullptr);
		(void)fresh;
		// The hook answers SAND, which the empty table does not know: the
		// default (zero) unless the case gives it a buildup.
		TV3D_UnitTrackEmitter emitter(nullptr, 3.0f, nullptr, false, 10);
		emitter.myCrudAmount = c.myAmount;
		if (c.myBuildup > 0.0f)
		{
			auto& type = const_cast<TV3D_UnitTrackTerrainType&>(fresh.GetDefault());
			type.myCrudBuildup = c.myBuildup;
			type.myCrudColor[0] = 1.0f;
			type.myCrudColor[1] = 0.4f;
			type.myCrudColor[2] = 0.2f;
		}
		emitter.UpdateCrud(c.myDistance, QC_Vector3f(1.0f, 0.0f, 1.0f));
		EXPECT_NEAR(emitter.myCrudAmount, c.myExpectedAmount, 1e-5f) << c.myBuildup << " " << c.myDistance;
		EXPECT_NEAR(emitter.myCrudColor[0], c.myExpectedRed, 1e-5f) << c.myBuildup << " " << c.myDistance;
		EXPECT_NEAR(emitter.myCrudColor[1], 0.4f, 1e-5f);
	}
}

TEST_F(TV3D_UnitTrackEmitterTest, FoldBackRepairPullsTheInnerEdgeOverUpToFiveOlderSegments)
{
	// Segments laid along +x, each 1.5 apart; the head's left edge is made to
	// lie behind the older ones (a sharp turn to the left folds it back).
	struct Case
	{
		s32 mySegments;
		s32 myBreakAge; // -1 none
		f32 myHeadLeftX; // behind the older left edges
		s32 myExpectedPulled; // older segments whose left edge lies on the head's
	} cases[] = {
		{10, -1, 0.0f, 5},
		{10, 3, 0.0f, 2},
		{3, -1, 0.0f, 3},
		{10, -1, 20.0f, 0}, // ahead of them all: nothing to repair
	};
	for (const Case& c : cases)
	{
		TV3D_TrackTestModel model;
		TV3D_UnitTrackEmitter emitter(&model.myModel, 2.0f, nullptr, false, 20);
		for (s32 i = 1; i <= c.mySegments; ++i)
		{
			model.Place(1.5f * f32(i), 0.0f);
			emitter.Lay();
		}
		const s32 count = emitter.GetCount();
		if (c.myBreakAge >= 0)
			emitter.GetSegment(c.myBreakAge).myBreakFlag = true;
		emitter.GetSegment(0).myLeft.x = c.myHeadLeftX;
		const f32 strength = 0.5f;
		const QC_Vector3f rightBefore = emitter.GetSegment(1).myRight;
		emitter.RepairFoldBack(-1.0f, strength);
		const f32 headX = emitter.GetSegment(0).myLeft.x;
		EXPECT_FLOAT_EQ(headX, c.myHeadLeftX + (c.myExpectedPulled > 0 ? strength : 0.0f)) << c.mySegments;
		s32 pulled = 0;
		for (s32 age = 1; age < count; ++age)
			pulled += emitter.GetSegment(age).myLeft.x == headX ? 1 : 0;
		EXPECT_EQ(pulled, std::min(c.myExpectedPulled, count - 1)) << c.mySegments << " " << c.myBreakAge;
		// The other edge stays, the tangent follows the moved edge.
		EXPECT_EQ(emitter.GetSegment(1).myRight, rightBefore);
		EXPECT_EQ(emitter.GetSegment(1).myTangent,
			TV3D_UnitTracks::PackDirection(emitter.GetSegment(1).myLeft - emitter.GetSegment(1).myRight));
	}
}
