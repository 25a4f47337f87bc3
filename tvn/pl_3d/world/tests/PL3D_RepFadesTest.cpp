#include "PL3D_WorldTestSupport.h"

#include "PL3D_Rep.h"

#include "QC_Matrix33.h"
#include "QR_MainObject.h"
#include "QR_MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// Representations of the crate model on a loaded harbor world, faded by
	// the world's step at a frame clock the test moves.
	class PL3D_RepFadesTest : public PL3D_WorldTest
	{
	protected:
		PL3D_Rep* Crate(PL3D_World& aWorld)
		{
			const f32 position[3] = {300.0f, 10.0f, 300.0f};
			PL3D_Rep* rep = aWorld.CreateModel(QC_Matrix33(), "models/crate.qrb", position, 0.0f);
			EXPECT_NE(rep, nullptr) << myLog.Joined();
			return rep;
		}
		// aCount frames of aFrameTime seconds.
		void Frames(PL3D_World& aWorld, s32 aCount, f32 aFrameTime)
		{
			for (s32 i = 0; i < aCount; ++i)
			{
				myNow += aFrameTime;
				aWorld.UpdateFadingReps(myNow, aFrameTime);
			}
		}

		QR_RecordingLog myShaderLog;
		QR_MeshTestShader myNormalMesh{&myShaderLog, "NORMAL_MESH"};
		f32 myNow = 0.0f;
	};
}

TEST_F(PL3D_RepFadesTest, FadesOfZeroSecondsTakeOneSecondAndSlowOnesMoveEveryFrame)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* rep = Crate(world);
	ASSERT_NE(rep, nullptr);
	EXPECT_FALSE(rep->FadeIn(0.0f)); // already opaque: not listed
	EXPECT_EQ(world.GetFadingReps().Count(), 0);
	ASSERT_TRUE(rep->FadeOut(false, 0.0f));
	Frames(world, 5, 0.1f);
	EXPECT_NEAR(f32(rep->GetAlpha()), 255.0f - 5 * 25.0f, 1.0f);
	Frames(world, 6, 0.1f);
	EXPECT_EQ(rep->GetAlpha(), 0u);
	EXPECT_EQ(rep->myFlags & PL3D_Rep::FLAG_ACTIVE, 0u);
	EXPECT_EQ(world.GetFadingReps().Count(), 0);
	// A fade of 1000 seconds still moves one unit a frame; a fade-in turns
	// a fade-out around.
	ASSERT_TRUE(rep->FadeIn(1000.0f));
	Frames(world, 3, 0.01f);
	EXPECT_EQ(rep->GetAlpha(), 3u);
	delete rep;
}

TEST_F(PL3D_RepFadesTest, AFadeOutWithDeletionEndsInTheWorldsStepAndRefusesOtherFades)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* doomed = Crate(world);
	PL3D_Rep* other = Crate(world);
	ASSERT_TRUE(doomed && other);
	ASSERT_TRUE(doomed->FadeOut(true, 0.5f));
	EXPECT_FALSE(doomed->FadeOut(false, 1.0f));
	EXPECT_FALSE(doomed->FadeIn(1.0f));
	ASSERT_TRUE(other->FadeOut(false, 0.5f));
	const s32 live = PL3D_Rep::ourLiveCount;
	// Both end in the same frame: the one that moves into the deleted one's
	// slot is still stepped.
	Frames(world, 4, 0.5f);
	EXPECT_EQ(PL3D_Rep::ourLiveCount, live - 1);
	EXPECT_EQ(other->GetAlpha(), 0u);
	EXPECT_EQ(world.GetFadingReps().Count(), 0);
	delete other;
}

TEST_F(PL3D_RepFadesTest, APulseRunsUntilItsEndAndStoppingItMakesTheModelOpaque)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* rep = Crate(world);
	ASSERT_NE(rep, nullptr);
	rep->SetAlphaPulse(true, 0.5f, 1.0f, 0.0f); // never ends
	Frames(world, 1, 0.5f); // half a turn: the brightest
	EXPECT_EQ(rep->myPulse.myValue, s32(2.0f * 0.5f * 127.0f));
	EXPECT_EQ(world.GetFadingReps().Count(), 1);
	QI_Time::ourCurrentTime = myNow;
	rep->SetAlphaPulse(true, 0.5f, 1.0f, 1.0f); // ends in a second
	Frames(world, 3, 0.5f);
	EXPECT_EQ(rep->myPulse.myValue, 0);
	EXPECT_EQ(world.GetFadingReps().Count(), 1);
	rep->myModel->SetAlpha(100, -1);
	rep->SetAlphaPulse(false, 0.0f, 0.0f, 0.0f);
	EXPECT_EQ(rep->GetAlpha(), 255u);
	QI_Time::ourCurrentTime = 0.0f;
	delete rep;
}

TEST_F(PL3D_RepFadesTest, OrientationsFollowHeadingPitchAndDirection)
{
	PL3D_World& world = LoadWorld();
	PL3D_Rep* rep = Crate(world);
	ASSERT_NE(rep, nullptr);
	rep->SetOrientationHPB(0.0f, 0.25f, 0.0f);
	EXPECT_NEAR(rep->GetPitch(), 0.25f, 1e-6f);
	rep->SetDirection({2.0f, 0.0f, 0.0f});
	const QC_Matrix44& m = rep->myModel->myMatrix;
	EXPECT_NEAR(m.m[2][0], 1.0f, 1e-6f); // forward
	EXPECT_NEAR(m.m[1][1], 1.0f, 1e-6f); // up: never rolls
	EXPECT_NEAR(m.m[0][2], -1.0f, 1e-6f); // right
	// A zero direction leaves the forward axis zero.
	rep->SetDirection({0.0f, 0.0f, 0.0f});
	EXPECT_EQ(m.m[2][0], 0.0f);
	EXPECT_EQ(m.m[2][2], 0.0f);
	delete rep;
}
