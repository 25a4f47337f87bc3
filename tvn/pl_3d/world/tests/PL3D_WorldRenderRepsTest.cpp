// Frames of the harbor with the demo models in it: the death-effect draw
// list stays bounded over many frames, with and without the water
// reflection, and a plain model in view is updated and queued by the frame.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_DeathObjects.h"
#include "PL3D_Rep.h"

#include "PLCO_GameOptions.h"
#include "QC_Matrix33.h"
#include "QR_Camera.h"
#include "QR_MainObject.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	class PL3D_WorldRenderRepsTest : public PL3D_WorldRepsTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldRepsTest::SetUp();
			myOptions.myWaterQuality.myValue = 1;
			PL3D_World::ourGraphicsOptions = &myOptions;
		}
		void TearDown() override
		{
			PL3D_WorldRepsTest::TearDown();
			PL3D_World::ourGraphicsOptions = nullptr;
		}

		// The loaded harbor with its camera at the origin looking along +z.
		PL3D_World& LoadAndPlace()
		{
			PL3D_World& world = LoadWorld();
			QR_Camera camera;
			camera.myWorldMatrix.m[3][1] = 10.0f;
			camera.SetViewport(0, 0, 640, 480, 0.0f);
			world.SetCamera(camera);
			return world;
		}

		PLCO_GameOptions myOptions;
	};
}

TEST_F(PL3D_WorldRenderRepsTest, TheDeathEffectDrawListStaysBoundedOverAThousandFrames)
{
	PL3D_DeathDefinition definition;
	std::strcpy(definition.myModelFile, "models/crate.qrb");
	definition.myLifeTime = 5000.0f;
	for (const bool reflectionFlag : {false, true})
	{
		PL3D_World& world = LoadAndPlace();
		ASSERT_NE(world.GetWaterReflectionTexture(), nullptr);
		world.myRenderReflectionFlag = reflectionFlag;
		PL3D_RenderInstance request;
		request.myDefinition = &definition;
		request.myTransform[3][1] = 10.0f;
		request.myTransform[3][2] = 20.0f;
		ASSERT_TRUE(world.CreateDeathObject(request));
		for (s32 frame = 0; frame < 1000; ++frame)
		{
			++QR_MainObject::ourRenderFrame;
			SetTime(100.0f + f32(frame) * 0.05f);
			world.Render();
			ASSERT_EQ(world.GetDeathEffectDrawList().Count(), 0) << "frame " << frame << " reflection " << reflectionFlag;
		}
		EXPECT_EQ(world.myReflectionPassCount, reflectionFlag ? 1000 : 0);
		EXPECT_EQ(world.GetDeathObjects().Count(), 1);
		myWorld.reset();
	}
}

TEST_F(PL3D_WorldRenderRepsTest, APlainModelInViewIsUpdatedByTheFrame)
{
	PL3D_World& world = LoadAndPlace();
	const f32 inView[3] = {0.0f, 10.0f, 30.0f};
	const f32 behind[3] = {0.0f, 10.0f, -30.0f};
	PL3D_Rep* seen = world.CreateModel(QC_Matrix33(), "models/crate.qrb", inView, 0.0f);
	PL3D_Rep* unseen = world.CreateModel(QC_Matrix33(), "models/crate.qrb", behind, 0.0f);
	ASSERT_NE(seen, nullptr);
	ASSERT_NE(unseen, nullptr);
	++QR_MainObject::ourRenderFrame;
	world.Render();
	EXPECT_EQ(seen->myModel->myLastUpdateFrame, s32(QR_MainObject::ourRenderFrame));
	EXPECT_NE(unseen->myModel->myLastUpdateFrame, s32(QR_MainObject::ourRenderFrame));
	// The frame's lists are empty again at its end.
	EXPECT_EQ(world.GetVisiblePropReps().Count(), 0);
}
