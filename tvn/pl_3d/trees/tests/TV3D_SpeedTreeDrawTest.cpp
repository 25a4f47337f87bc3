// The harbor's east forest drawn in the world's frame on GL: near (30
// units) the pines show branches and leaves and lay their ground shadows
// (the ground under a pine darker than beside it), at 150 two blended leaf
// levels, at 600 only billboards; each render mode draws its pass alone
// (the fronds' mode at the palm grove, the processor's billboards far
// out); from the strategic map's top view and in the water's reflection (the
// secondary view) the trees are billboards. With TVN_GOLDEN_FOLDER set the
// pictures go there for check_golden_images.py.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeGroundShadow.h"

#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"
#include "PL3D_WorldConsole.h"
#include "PL3D_WorldLod.h"

#include "PLCO_Map.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
	// The east forest's pines stand on the slope around (1030, 50, 420);
	// the camera looks at them from the south (+z ahead), from a little
	// above the ground and higher the farther it stands.
	void locLookAtForest(PL3D_Render& aRender, const PLCO_Map& aMap, f32 aDistance)
	{
		const f32 z = 420.0f - aDistance;
		const f32 ground = aMap.GetY(aMap.GetHeightMap(), 1030.0f, z, true, false);
		const f32 height = std::max(ground + 6.0f, 50.0f + aDistance * 0.2f);
		PL3D_Render::PlaceCamera(aRender.GetCamera(), {1030.0f, height, z}, 0.0f, std::atan2(height - 56.0f, aDistance));
	}

	enum : s32
	{
		BILLBOARDS,
		FRONDS,
		LEAVES,
		BRANCHES
	};

	// The mean luminance (0 to 255) of the 9 x 9 pixels of a 640 x 480 frame
	// around where a world point is seen; -1 off the screen.
	f32 locLuminanceAt(const std::vector<u32>& aFrame, const PL3D_World& aWorld, const f32 (&aPoint)[3])
	{
		f32 screen[2] = {}, depth = 0.0f;
		if (aWorld.WorldToScreen(aPoint, screen, depth) != PL3D_World::SCREEN_ON || aFrame.size() != 640u * 480u)
			return -1.0f;
		const s32 cx = s32(screen[0] * 640.0f), cy = s32(screen[1] * 480.0f);
		f32 sum = 0.0f;
		s32 count = 0;
		for (s32 y = std::max(cy - 4, 0); y <= std::min(cy + 4, 479); ++y)
			for (s32 x = std::max(cx - 4, 0); x <= std::min(cx + 4, 639); ++x)
			{
				const u32 c = aFrame[size_t(y) * 640 + size_t(x)];
				sum += 0.299f * f32((c >> 16) & 0xFFu) + 0.587f * f32((c >> 8) & 0xFFu) + 0.114f * f32(c & 0xFFu);
				++count;
			}
		return count > 0 ? sum / f32(count) : -1.0f;
	}
}

TEST_F(PL3D_RenderFrameTest, TheEastForestIsDrawnInDetailNearAndAsBillboardsFar)
{
	// With the water's reflection target and the trees' ground shadows.
	PLCO_GameOptions& options = *myRender->GetOptions();
	options.myWaterQuality.myValue = 1;
	options.mySpeedTreeShadowsFlag.myValue = true;
	// The high-quality tree shaders: the billboards blend the side images of
	// the camera's heading.
	options.mySpeedtreeHQShadersFlag.myValue = true;
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	// The tree distance setting of a player who wants the trees in detail
	// far out (2.5: the pines' 3D range runs from 25 to about 265 units).
	const f32 distanceScale = PL3D_AutolodSettings::ourSettings.mySpeedTreeDistanceScale;
	PL3D_AutolodSettings::ourSettings.mySpeedTreeDistanceScale = 2.5f;
	const bool loadedFlag = world->InitAndLoadSpeedTrees("maps/harbor/speedtree.ice");
	PL3D_AutolodSettings::ourSettings.mySpeedTreeDistanceScale = distanceScale;
	ASSERT_TRUE(loadedFlag);
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	ASSERT_NE(trees, nullptr);
	EXPECT_TRUE(trees->myHighQualityShadersFlag);
	const auto frame = [this](const char* aName) {
		QI_Time::ourElapsedTime = 0.1f;
		QI_Time::ourCurrentTime = 12.0f;
		return DrawFrame(aName);
	};

	// 30 units: the pines' branches and leaves, no billboard; the palms of
	// the grove stand far behind the camera.
	locLookAtForest(*myRender, *myMap, 30.0f);
	(void)frame("harbor_trees_30");
	ASSERT_TRUE(trees->PrepareDrawing()) << myLog.Joined();
	EXPECT_GT(trees->myPassDrawCounts[BRANCHES], 0) << myLog.Joined();
	EXPECT_GT(trees->myPassDrawCounts[LEAVES], 0);
	// The pine at (1040, 430) stands ahead, drawn and in view.
	const TV3D_SpeedTreeForest* forest = trees->GetForest(0);
	const TV3D_SpeedTreeObject* pine = forest->GetTree(2);
	ASSERT_NE(pine, nullptr);
	EXPECT_EQ(pine->myPosition[0], 1040.0f);
	EXPECT_GT(pine->myLod, 0.5f);
	EXPECT_EQ(forest->myTreeStates[2] & 0x3u, 0x3u) << "drawn and in view";

	// The pines name a shadow picture: each lays its ground shadow, and the
	// ground halfway along the shadow is darker than as far on the sunny
	// side, and than itself without the shadow pass.
	ASSERT_TRUE(pine->myGroundShadow) << myLog.Joined();
	EXPECT_TRUE(pine->myFlags & TV3D_SpeedTreeObject::FLAG_GROUND_SHADOW);
	EXPECT_GT(trees->myShadowDrawCount, 0);
	{
		const TV3D_SpeedTreeGroundShadow& shadow = *pine->myGroundShadow;
		const f32 dx = trees->myShadowDirection[0], dz = trees->myShadowDirection[2];
		const f32 length = std::hypot(dx, dz);
		ASSERT_GT(length, 0.1f);
		const f32 half = shadow.myLength * 0.5f;
		auto ground = [this](f32 anX, f32 aZ) {
			return std::array<f32, 3>{anX, myMap->GetY(myMap->GetHeightMap(), anX, aZ, false, false), aZ};
		};
		const std::array<f32, 3> under = ground(pine->myPosition[0] + dx / length * half, pine->myPosition[2] + dz / length * half);
		const std::array<f32, 3> beside = ground(pine->myPosition[0] - dx / length * half, pine->myPosition[2] - dz / length * half);
		const f32 underPoint[3] = {under[0], under[1], under[2]}, besidePoint[3] = {beside[0], beside[1], beside[2]};
		const std::vector<u32> shaded = frame(nullptr);
		trees->myTreeShadowFlag = false;
		const std::vector<u32> plain = frame(nullptr);
		trees->myTreeShadowFlag = true;
		EXPECT_EQ(trees->myShadowDrawCount, 0) << "the tree-shadow switch is off";
		const f32 underLuminance = locLuminanceAt(shaded, *world, underPoint);
		ASSERT_GT(underLuminance, 0.0f);
		EXPECT_LT(underLuminance, locLuminanceAt(shaded, *world, besidePoint) - 3.0f);
		EXPECT_LT(underLuminance, locLuminanceAt(plain, *world, underPoint) - 3.0f);
	}

	// Each mode draws its own pass alone; 0 draws nothing.
	const struct
	{
		s32 myMode;
		s32 myPass;
	} modes[] = {{2, BRANCHES}, {4, LEAVES}, {5, BILLBOARDS}, {0, -1}};
	for (const auto& mode : modes)
	{
		trees->myRenderMode = mode.myMode;
		(void)frame(nullptr);
		for (s32 pass = 0; pass < 4; ++pass)
			if (pass != mode.myPass)
				EXPECT_EQ(trees->myPassDrawCounts[pass], 0) << "mode " << mode.myMode << " pass " << pass;
		if (mode.myPass >= 0)
			EXPECT_GT(trees->myPassDrawCounts[mode.myPass], 0) << "mode " << mode.myMode;
		else
			EXPECT_EQ(trees->myShadowDrawCount, 0) << "mode 0 draws no ground shadow either";
	}
	trees->myRenderMode = 1;

	// 150 units: fewer leaves, the 3D trees still drawn.
	locLookAtForest(*myRender, *myMap, 150.0f);
	(void)frame("harbor_trees_150");
	EXPECT_GT(trees->myPassDrawCounts[LEAVES], 0);
	EXPECT_LT(pine->myLod, 0.9f);
	// The forest's own pine at (1000, 400) blends two leaf levels in one
	// draw.
	const TV3D_SpeedTreeObject* own = forest->GetTree(0);
	ASSERT_NE(own, nullptr);
	const TV3D_SpeedTreeTemplateData::LeafLods blended = own->GetTemplate()->GetLeafLods(*own);
	EXPECT_GE(blended.myFirst, 0);
	EXPECT_EQ(blended.mySecond, blended.myFirst + 1);
	EXPECT_GT(blended.mySecondAlpha, 0.333f);

	// 600 units: billboards alone.
	locLookAtForest(*myRender, *myMap, 600.0f);
	(void)frame("harbor_trees_600");
	EXPECT_GT(trees->myPassDrawCounts[BILLBOARDS], 0);
	EXPECT_EQ(trees->myPassDrawCounts[BRANCHES], 0);
	EXPECT_EQ(trees->myPassDrawCounts[LEAVES], 0);
	EXPECT_EQ(pine->myLod, 0.0f);
	// Mode 6: the processor's billboards, in batches, and nothing else.
	trees->myRenderMode = 6;
	(void)frame(nullptr);
	EXPECT_GT(trees->myPassDrawCounts[BILLBOARDS], 0);
	EXPECT_EQ(trees->myPassDrawCounts[FRONDS] + trees->myPassDrawCounts[LEAVES] + trees->myPassDrawCounts[BRANCHES], 0);
	trees->myRenderMode = 1;

	// The strategic map's top view from high above the forest: the
	// billboards' top images, no 3D tree.
	world->SetMegamap3DState(true);
	ASSERT_TRUE(trees->myTopViewFlag && trees->mySecondaryViewFlag);
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {1020.0f, 170.0f, 360.0f}, 0.0f, 1.3f);
	(void)frame("harbor_trees_top");
	EXPECT_GT(trees->myPassDrawCounts[BILLBOARDS], 0);
	EXPECT_EQ(trees->myPassDrawCounts[LEAVES] + trees->myPassDrawCounts[BRANCHES], 0);
	world->SetMegamap3DState(false);
	EXPECT_FALSE(trees->myTopViewFlag || trees->mySecondaryViewFlag);

	// The water's reflection (the secondary view; the world without water
	// draws it when told), shown over two thirds of the view: the pines as
	// billboards, upside down.
	{
		world->myRenderReflectionFlag = true;
		const s32 reflections = world->myReflectionPassCount;
		PL3D_RenderTuning::ourTuning.myDebugDisplayReflectionFlag = true;
		locLookAtForest(*myRender, *myMap, 150.0f);
		(void)frame("harbor_trees_reflection");
		PL3D_RenderTuning::ourTuning.myDebugDisplayReflectionFlag = false;
		world->myRenderReflectionFlag = false;
		EXPECT_GT(world->myReflectionPassCount, reflections);
		EXPECT_FALSE(trees->mySecondaryViewFlag);
	}

	// The palm grove from 25 units south: mode 3 draws the palms' fronds
	// alone.
	{
		const f32 ground = myMap->GetY(myMap->GetHeightMap(), 640.0f, 735.0f, true, false);
		PL3D_Render::PlaceCamera(myRender->GetCamera(), {640.0f, ground + 6.0f, 735.0f}, 0.0f, 0.05f);
	}
	trees->myRenderMode = 3;
	(void)frame(nullptr);
	EXPECT_GT(trees->myPassDrawCounts[FRONDS], 0);
	EXPECT_EQ(trees->myPassDrawCounts[BILLBOARDS] + trees->myPassDrawCounts[LEAVES] + trees->myPassDrawCounts[BRANCHES], 0);
	trees->myRenderMode = 1;
}
