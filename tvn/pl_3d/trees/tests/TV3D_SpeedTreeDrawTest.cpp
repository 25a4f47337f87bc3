// The harbor's east forest drawn in the world's frame on GL: near (30
// units) the pines show branches and leaves, at 150 two blended leaf
// levels, at 600 only billboards; each render mode draws its pass alone
// (the fronds' mode at the palm grove). With
// TVN_GOLDEN_FOLDER set the three distances go there for
// check_golden_images.py.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"
#include "PL3D_WorldLod.h"

#include "PLCO_Map.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <algorithm>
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
}

TEST_F(PL3D_RenderFrameTest, TheEastForestIsDrawnInDetailNearAndAsBillboardsFar)
{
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
