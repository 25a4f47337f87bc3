// The heat-haze pass: how the rectangles of the distortions are clipped,
// dropped, replaced and merged, and what each copy mode copies and counts.
#include "PL3D_WorldFrameTestSupport.h"
#include "PL3D_WorldTestSupport.h"

#include "PL3D_Distort_VShader.h"

#include "PLCO_GameOptions.h"
#include "QR_Console.h"
#include "TV3D_BloomManager.h"
#include "TV3D_WarFilter.h"
#include "QR_Camera.h"
#include "QR_Mesh.h"
#include "QR_Texture.h"
#include "QR_View.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
	using Rect = PL3D_World::HeatHazeRect;

	class PL3D_WorldHeatHazeTest : public PL3D_WorldTest
	{
	protected:
		void SetUp() override
		{
			PL3D_WorldTest::SetUp();
			QR_Render::ourRenderer = &myFrameRender;
			myOptions.myPostFXFlag.myValue = true;
			myOptions.myPostFXHeatHazeFlag.myValue = true;
			PL3D_World::ourGraphicsOptions = &myOptions;
			PL3D_World::ourScreenWidth = 640;
			PL3D_World::ourScreenHeight = 480;
			myFrameRender.mySettings.myWidth = 640;
			myFrameRender.mySettings.myHeight = 480;
			myMesh = QR_Mesh::Create("heathaze_test");
			myMesh->myRadius = 10.0f;
		}
		void TearDown() override
		{
			PL3D_DistortionList::Clear();
			QR_Mesh::Release(myMesh);
			PL3D_WorldTest::TearDown();
			PL3D_World::ourGraphicsOptions = nullptr;
			PL3D_World::ourScreenWidth = 0;
			PL3D_World::ourScreenHeight = 0;
		}

		// A world (not loaded) whose copy is aWidth x aHeight.
		PL3D_World& MakeCopy(s32 aWidth, s32 aHeight)
		{
			PL3D_World& world = MakeWorld();
			world.myHeatHazeWidth = aWidth;
			world.myHeatHazeHeight = aHeight;
			return world;
		}

		static std::vector<std::vector<s32>> Held(const PL3D_World& aWorld)
		{
			std::vector<std::vector<s32>> held;
			for (const Rect& rect : aWorld.GetHeatHazeRects())
				held.push_back({rect.myLeft, rect.myTop, rect.myRight, rect.myBottom});
			return held;
		}

		// The loaded world looking down the z axis from (0, 0, -100), and a
		// distortion mesh queued at each position.
		PL3D_World& LoadedWorldWithQueue(const std::vector<std::array<f32, 3>>& somePositions)
		{
			PL3D_World& world = LoadWorld();
			QR_Camera camera;
			camera.myWorldMatrix.m[3][2] = -100.0f;
			camera.SetViewport(0, 0, 640, 480, 0.0f);
			world.SetCamera(camera);
			for (const std::array<f32, 3>& position : somePositions)
			{
				PL3D_DistortItem item{};
				item.myMesh = myMesh;
				std::copy(position.begin(), position.end(), item.myWorldPosition);
				QC_GrowingArray<PL3D_DistortItem>& items = PL3D_DistortionList::Items();
				if (items.Capacity() == 0)
					(void)items.Init(64, 64);
				EXPECT_TRUE(items.Add(item));
			}
			return world;
		}

		PL3D_FrameRecordingRender myFrameRender;
		PLCO_GameOptions myOptions;
		QR_Mesh* myMesh = nullptr;
	};
}

TEST_F(PL3D_WorldHeatHazeTest, RectanglesAreClippedDroppedReplacedAndMerged)
{
	struct Case
	{
		const char* myWhat;
		std::vector<std::vector<s32>> myAdded;
		std::vector<std::vector<s32>> myHeld;
	};
	const Case cases[] = {
		{"two 100 x 100 ten pixels apart merge", {{0, 0, 100, 100}, {110, 0, 210, 100}}, {{0, 0, 210, 100}}},
		{"two 300 x 300 far apart stay apart", {{0, 0, 300, 300}, {900, 400, 1200, 700}},
			{{0, 0, 300, 300}, {900, 400, 1200, 700}}},
		{"overlapping ones merge however large", {{0, 0, 600, 600}, {500, 100, 1200, 700}}, {{0, 0, 1200, 700}}},
		{"outside the copy is dropped", {{1300, 10, 1400, 50}, {-50, -50, -1, -1}}, {}},
		{"sticking out is clipped", {{-20, 600, 300, 900}}, {{0, 600, 300, 720}}},
		{"contained changes nothing", {{0, 0, 300, 300}, {10, 10, 50, 50}}, {{0, 0, 300, 300}}},
		{"containing replaces", {{10, 10, 50, 50}, {900, 400, 1200, 700}, {0, 0, 400, 300}},
			{{900, 400, 1200, 700}, {0, 0, 400, 300}}},
		{"a merge grows on against the next held one",
			{{0, 0, 300, 300}, {700, 0, 1000, 300}, {350, 0, 650, 300}}, {{0, 0, 1000, 300}}},
		{"empty boxes are dropped", {{10000000, 10000000, -10000000, -10000000}}, {}},
	};
	for (const Case& test : cases)
	{
		PL3D_World& world = MakeCopy(1280, 720);
		for (const std::vector<s32>& rect : test.myAdded)
			world.AddDistortionRect(rect[0], rect[1], rect[2], rect[3]);
		EXPECT_EQ(Held(world), test.myHeld) << test.myWhat;
	}
}

TEST_F(PL3D_WorldHeatHazeTest, EachModeCopiesAndCountsWhatItShould)
{
	// Eleven meshes far apart on screen, two, and none. A copy of 20000 x
	// 20000 pixels makes the meshes' rectangles about 1150 pixels wide and the
	// gaps between them too wide to merge.
	std::vector<std::array<f32, 3>> eleven;
	for (s32 i = 0; i < 11; ++i)
		eleven.push_back({-190.0f + 38.0f * f32(i), (i % 2) ? 60.0f : -60.0f, 100.0f});
	struct Case
	{
		const char* myWhat;
		s32 myMode;
		s32 myCopySize; // 0: the screen's
		std::vector<std::array<f32, 3>> myQueue;
		s32 myCopies;
		s32 myPixels;
		s32 myRects;
	};
	const Case cases[] = {
		{"mode 3 copies the whole picture always", 3, 0, {}, 1, 640 * 480, 1},
		{"mode 2 without a distortion copies nothing", 2, 0, {}, 0, 0, 0},
		{"mode 2 with one copies the whole picture", 2, 0, {{0.0f, 0.0f, 100.0f}}, 1, 640 * 480, 1},
		{"mode 0 copies nothing", 0, 0, {{0.0f, 0.0f, 100.0f}}, 0, 0, 0},
		{"mode 1 with more than ten rectangles copies the whole picture", 1, 20000, eleven, 1, 20000 * 20000, 1},
		{"mode 1 copies the rectangles", 1, 20000, {{-150.0f, 0.0f, 100.0f}, {150.0f, 0.0f, 100.0f}}, 2, -1, 2},
	};
	for (const Case& test : cases)
	{
		PL3D_World& world = LoadedWorldWithQueue(test.myQueue);
		ASSERT_NE(world.Get3DViewTexture(), nullptr);
		world.myPostFXFlag = true;
		world.myHeatHazeMode = test.myMode;
		if (test.myCopySize > 0)
			world.myHeatHazeWidth = world.myHeatHazeHeight = test.myCopySize;
		myFrameRender.myCopyCount = 0;
		world.RenderDistortions();
		EXPECT_EQ(myFrameRender.myCopyCount, test.myCopies) << test.myWhat;
		if (test.myPixels >= 0)
		{
			EXPECT_EQ(world.myHeatHazePixelCount, test.myPixels) << test.myWhat;
		}
		EXPECT_EQ(world.myHeatHazeRectCount, test.myRects) << test.myWhat;
		EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0) << test.myWhat;
		myWorld.reset();
	}
}

TEST_F(PL3D_WorldHeatHazeTest, TheCopiedRectanglesSurroundTheirMeshes)
{
	// 90 degrees wide at 200 units: one world unit is 1.6 pixels across (and
	// upwards, with the 4:3 aspect); the mesh's 11.5-unit half extent gives
	// 18.4 pixels about the centre.
	PL3D_World& world = LoadedWorldWithQueue({{0.0f, 0.0f, 100.0f}});
	world.myPostFXFlag = true;
	world.myHeatHazeMode = 1;
	world.RenderDistortions();
	ASSERT_EQ(Held(world).size(), 1u);
	const std::vector<s32> rect = Held(world)[0];
	EXPECT_NEAR(rect[0], 301.6, 1.0);
	EXPECT_NEAR(rect[2], 338.4, 1.0);
	EXPECT_NEAR(rect[1], 221.6, 1.0);
	EXPECT_NEAR(rect[3], 258.4, 1.0);
	EXPECT_EQ(world.myHeatHazePixelCount, (rect[2] - rect[0]) * (rect[3] - rect[1]));
	// The rectangle goes to the same place of the copy, in the copy's pixels
	// (the recording renderer rounds its size up to powers of two).
	const QR_Texture* target = world.Get3DViewTexture();
	ASSERT_NE(target, nullptr);
	const s32 w = target->myWidth;
	const s32 h = target->myHeight;
	const s32 viewW = world.myHeatHazeWidth;
	const s32 viewH = world.myHeatHazeHeight;
	char copy[96];
	std::snprintf(copy, sizeof(copy), "Copy pl_3dview %d %d %d %d to %d %d %d %d", rect[0], rect[1], rect[2], rect[3],
		rect[0] * w / viewW, rect[1] * h / viewH, rect[2] * w / viewW, rect[3] * h / viewH);
	EXPECT_EQ(myFrameRender.LinesStartingWith("Copy"), std::vector<std::string>{copy});
}

TEST_F(PL3D_WorldHeatHazeTest, WithoutPostEffectsNothingIsCopiedButTheQueueIsEmptied)
{
	myOptions.myPostFXHeatHazeFlag.myValue = false;
	PL3D_World& world = LoadedWorldWithQueue({{0.0f, 0.0f, 100.0f}});
	world.myHeatHazeMode = 3;
	world.RenderDistortions();
	EXPECT_EQ(myFrameRender.myCopyCount, 0);
	EXPECT_EQ(PL3D_DistortionList::Items().Count(), 0);
	EXPECT_TRUE(myFrameRender.LinesStartingWith("Marker").empty());
}

// "PostFX" switches the world's post effects with the bloom and the war
// filter while the world has its copy of the view.
TEST_F(PL3D_WorldHeatHazeTest, ThePostFXCommandSwitchesTheBloomAndTheWarFilterWithTheWorld)
{
	PL3D_World& world = LoadWorld();
	ASSERT_NE(world.Get3DViewTexture(), nullptr);
	TV3D_BloomManager bloom;
	TV3D_BloomManager::ourInstance = &bloom;
	TV3D_WarFilter warFilter;
	ASSERT_EQ(TV3D_WarFilter::GetInstance(), &warFilter);
	for (const bool onFlag : {false, true})
	{
		myConsole.ExecCommand(onFlag ? "PostFX 1" : "PostFX 0", false);
		EXPECT_EQ(world.myPostFXFlag, onFlag);
		EXPECT_EQ(bloom.myEnabledFlag, onFlag);
		EXPECT_EQ(warFilter.IsEnabled(), onFlag);
	}
	TV3D_BloomManager::ourInstance = nullptr;
}
