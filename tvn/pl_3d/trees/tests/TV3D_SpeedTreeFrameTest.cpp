// The harbor's trees in the world's frame on GL: the world loads its
// forests into its cells, and each frame gives the tree manager the world
// camera, the sun and the wind, culls the fallback cells and walks the trees,
// on the worker pool when there is one.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "PL3D_RenderFrameFixture.h"
#include "PL3D_World.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST_F(PL3D_RenderFrameTest, TheWorldsFrameGivesTheTreesItsCameraAndSun)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	ASSERT_TRUE(world->InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"));
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	ASSERT_NE(trees, nullptr);
	ASSERT_EQ(trees->GetForestCount(), 2) << myLog.Joined();
	// The pines stand in the world's cells, each in the cell of its place.
	const TV3D_SpeedTreeObject* pine = trees->GetForest(0)->GetTree(0);
	ASSERT_NE(pine, nullptr);
	EXPECT_EQ(pine->myCell, world->GetCell(pine->myPosition));
	EXPECT_NE(pine->myCell->myLists[2].Count(), 0);
	// Its cell's tree bounds hold the square around every tree's circle.
	const f32* treeBounds = pine->myCell->myRects[2];
	for (void* entry : pine->myCell->myLists[2])
	{
		const auto* standing = static_cast<const TV3D_SpeedTreeObject*>(entry);
		const f32 r = standing->GetTemplate()->myRadius * standing->mySizeFactor;
		f32 centre[3];
		standing->GetScaledCenter(centre);
		EXPECT_LE(treeBounds[0], standing->myPosition[0] + centre[0] - r + 1e-3f);
		EXPECT_GE(treeBounds[3], standing->myPosition[2] + centre[2] + r - 1e-3f);
	}
	EXPECT_TRUE(pine->myCell->myTreeBoundsValidFlag);

	// Looking at the eastern forest.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {1000.0f, 60.0f, 300.0f}, 0.0f, 0.3f);
	(void)DrawFrame();
	const QC_Matrix44& camera = myRender->GetCamera().myWorldMatrix;
	for (s32 k = 0; k < 3; ++k)
	{
		EXPECT_NEAR(trees->myCameraPosition[k], camera.m[3][k], 1e-3f) << k;
		EXPECT_NEAR(trees->myCameraDirection[k], camera.m[2][k], 1e-3f) << k;
	}
	// The harbor's sun stands 45 degrees high: the light frame turns about
	// its horizontal direction, whose rows are unit length.
	const f32 x = trees->myLightDirection[0], z = trees->myLightDirection[2];
	ASSERT_GT(std::sqrt(x * x + z * z), 0.1f);
	EXPECT_NEAR(trees->myLightFrame.m[2][0] * x + trees->myLightFrame.m[2][2] * z, std::sqrt(x * x + z * z), 1e-4f);
	EXPECT_NEAR(trees->myLightFrame.m[0][0] * trees->myLightFrame.m[2][0]
			+ trees->myLightFrame.m[0][2] * trees->myLightFrame.m[2][2],
		0.0f, 1e-5f);
	// The fallback cells around the map are culled as the world's own cells
	// are: the one beyond the map ahead of the camera is in view.
	for (s32 i = 0; i < 9; ++i)
	{
		const PL3D_WorldCell* cell = trees->GetFallbackCell(f32(i % 3 - 1) * 1536.0f + 768.0f, f32(i / 3 - 1) * 1536.0f + 768.0f);
		ASSERT_NE(cell, nullptr);
		EXPECT_EQ(cell->myFlag, world->IsCellInView(*cell)) << i;
		EXPECT_NEAR(cell->myCameraDistance,
			std::sqrt((cell->myCenter[0] - camera.m[3][0]) * (cell->myCenter[0] - camera.m[3][0])
				+ (cell->myCenter[1] - camera.m[3][1]) * (cell->myCenter[1] - camera.m[3][1])
				+ (cell->myCenter[2] - camera.m[3][2]) * (cell->myCenter[2] - camera.m[3][2])),
			0.01f)
			<< i;
	}
	EXPECT_TRUE(trees->GetFallbackCell(768.0f, 2304.0f)->myFlag);
	// The camera moved from nowhere: not static; the same place again: static.
	EXPECT_FALSE(trees->myCameraStaticFlag);
	(void)DrawFrame();
	EXPECT_TRUE(trees->myCameraStaticFlag);
	// The wind direction is a unit vector.
	EXPECT_NEAR(std::hypot(trees->myWindDirection[0], trees->myWindDirection[2]), 1.0f, 1e-4f);

	// With the worker pool the frame walks the trees as its job
	// (SpeedTreeThreading), waited for before the passes: the same states as
	// the walk on the drawing thread.
	const bool supervisorFlag = QT_Supervisor::GetProcessSupervisor() == nullptr && QT_Supervisor::CreateProcessSupervisor();
	ASSERT_NE(QT_Supervisor::GetProcessSupervisor(), nullptr);
	ASSERT_TRUE(PL3D_World::ourGlobals.mySpeedTreeThreadingFlag);
	(void)DrawFrame();
	const TV3D_SpeedTreeForest* forest = trees->GetForest(0);
	const std::vector<u32> pooled(forest->myTreeStates.begin(), forest->myTreeStates.end());
	EXPECT_EQ(world->GetSpeedTreeJobs().myCount.load(), 0);
	EXPECT_EQ(trees->myCullView, nullptr);
	PL3D_World::ourGlobals.mySpeedTreeThreadingFlag = false;
	(void)DrawFrame();
	PL3D_World::ourGlobals.mySpeedTreeThreadingFlag = true;
	EXPECT_EQ(std::vector<u32>(forest->myTreeStates.begin(), forest->myTreeStates.end()), pooled);
	EXPECT_TRUE(pooled[0] & TV3D_SpeedTreeForest::STATE_IN_VIEW);
	if (supervisorFlag)
		QT_Supervisor::DestroyProcessSupervisor();
}
