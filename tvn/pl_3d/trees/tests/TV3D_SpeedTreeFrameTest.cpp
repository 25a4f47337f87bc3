// The harbor's trees in the world's frame on GL: the world loads its
// forests into its cells, and each frame gives the tree manager the world
// camera, the sun and the wind, culls the fallback cells and walks the trees,
// on the worker pool when there is one.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeDamage.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeUnit.h"

#include "PL3D_RenderFrameFixture.h"
#include "PL3D_ModelDesc.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "QI_Time.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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

// A tank driven through the east forest in the world's frame: its unit
// record is listed in the cells it covers each frame, the pines it drives
// into (knockable) fall away from it and fade, the small tree it runs over is
// squashed flat and rises again, and the pine it passes by stands.
TEST_F(PL3D_RenderFrameTest, ATankDrivenThroughThePinesPushesOverKnockableTreesAndSquashesSmallOnes)
{
	// The harbor's world with its trees.
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_TRUE(world && InitEnvironment() && world->InitAndLoadSpeedTrees("maps/harbor/speedtree.ice")) << myLog.Joined();
	TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	TV3D_SpeedTreeForest& east = *trees->GetForest(0);
	ASSERT_EQ(east.GetTreeCount(), 5);
	// The pines (1000, 400), (960, 380) and (1040, 430) on the tank's way,
	// (1010, 470) beside it; the dry pine at (1100, 420) the tank runs over,
	// made a small tree here.
	TV3D_SpeedTreeObject* pines[4] = {east.GetTree(0), east.GetTree(1), east.GetTree(2), east.GetTree(3)};
	TV3D_SpeedTreeObject* small = east.GetTree(4);
	for (TV3D_SpeedTreeObject* tree : pines)
	{
		ASSERT_NE(tree, nullptr);
		EXPECT_EQ(tree->myFlags & TV3D_SpeedTreeObject::FLAG_KNOCKABLE, TV3D_SpeedTreeObject::FLAG_KNOCKABLE);
	}
	ASSERT_NE(small, nullptr);
	small->myFlags = (1u << 1) | (1u << 2);

	PL3D_ModelDesc desc;
	std::snprintf(desc.myModelFile, sizeof(desc.myModelFile), "units/coast/tank.qrb");
	desc.myClass = 4;
	const f32 start[3] = {940.0f, 0.0f, 370.0f};
	PL3D_Rep* tank = world->CreateUnit(desc, start, 0.0f, 0.0f, 0.0f);
	ASSERT_NE(tank, nullptr) << myLog.Joined();
	tank->myUnitRadius = 4.0f;
	// Looking at the forest from the south, high enough to see every tree;
	// every tree refreshed every frame although the camera stands still.
	PL3D_Render::PlaceCamera(myRender->GetCamera(), {1030.0f, 130.0f, 200.0f}, 0.0f, 0.4f);
	trees->myForceUpdateFlag = true;

	// The tank two units short of each pine on its way (west of it), then
	// on the small tree, then off the forest.
	const f32 stops[][2] = {{958.0f, 380.0f}, {998.0f, 400.0f}, {1038.0f, 430.0f}, {1100.0f, 420.0f}, {1130.0f, 420.0f}};
	f32 now = 10.0f;
	f32 squashed = 1.0f;
	for (const auto& stop : stops)
	{
		const f32 at[3] = {stop[0], myMap->GetY(myMap->GetHeightMap(), stop[0], stop[1], true, false) + 0.5f, stop[1]};
		tank->SetPosition(at);
		now += 0.1f;
		QI_Time::ourCurrentTime = now;
		QI_Time::ourElapsedTime = 0.1f;
		(void)DrawFrame();
		if (stop[0] == 1100.0f)
			squashed = small->mySquash;
	}
	// One unit record a frame, listed in the tank's cell.
	ASSERT_EQ(trees->myUnits.Count(), 1);
	EXPECT_EQ(trees->myUnits[0].myKind, TV3D_SpeedTreeUnit::KIND_BENDS_TREES);
	// The three pines on its way fall away from it (east: about 90
	// degrees), knocked; the one beside its way stands.
	for (s32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(pines[i]->myFlags & TV3D_SpeedTreeObject::FLAG_KNOCKED, TV3D_SpeedTreeObject::FLAG_KNOCKED);
		EXPECT_EQ(pines[i]->myFlags & TV3D_SpeedTreeObject::FLAG_FALL_FADES, TV3D_SpeedTreeObject::FLAG_FALL_FADES);
		EXPECT_TRUE(pines[i]->HasFallMotion());
		EXPECT_NEAR(pines[i]->myFallHeading, 90, 3);
	}
	EXPECT_EQ(pines[3]->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, 0u);
	EXPECT_FALSE(pines[3]->HasFallMotion());
	// The small tree was squashed flat under it, never pushed over, and
	// rises again once it has gone.
	EXPECT_LT(squashed, 0.05f);
	EXPECT_FALSE(small->HasFallMotion());
	EXPECT_EQ(small->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, 0u);
	EXPECT_GT(small->mySquash, squashed);
	// A type 2 blast burns the pine that stood: its fire model (the
	// harbor's pine fire) takes slot 0 and its fade burns the leaves.
	trees->ApplyExplosion({1010.0f, 63.0f, 460.0f}, 20.2f);
	EXPECT_EQ(pines[3]->myFlags & TV3D_SpeedTreeObject::DAMAGE_STATE_MASK, TV3D_SpeedTreeObject::FLAG_BURNT);
	ASSERT_NE(pines[3]->FindDamage(), nullptr);
	EXPECT_NE(pines[3]->FindDamage()->mySlots[TV3D_SpeedTreeDamage::SLOT_FIRE], nullptr) << myLog.Joined();
	EXPECT_EQ(trees->myEffectTrees.Count(), 1);
	// The fallen pines fade out after their falls, and the fire after its
	// five seconds (10 frames of a second each later).
	// The first pine's fallen trunk (its push-over model) lies beside it for
	// a while at the end of its fall.
	bool trunkFlag = false;
	for (s32 frame = 0; frame < 10; ++frame)
	{
		now += 1.0f;
		QI_Time::ourCurrentTime = now;
		QI_Time::ourElapsedTime = 1.0f;
		(void)DrawFrame();
		const TV3D_SpeedTreeDamage* damage = pines[0]->FindDamage();
		trunkFlag = trunkFlag || (damage && damage->mySlots[TV3D_SpeedTreeDamage::SLOT_PUSH_OVER]);
	}
	EXPECT_TRUE(trunkFlag) << myLog.Joined();
	EXPECT_EQ(pines[0]->myFlags & TV3D_SpeedTreeObject::FLAG_PUSH_OVER_SPAWNED, TV3D_SpeedTreeObject::FLAG_PUSH_OVER_SPAWNED);
	for (s32 i = 0; i < 3; ++i)
	{
		EXPECT_FLOAT_EQ(pines[i]->myFade, 0.0f) << i;
		EXPECT_FALSE(pines[i]->HasFallMotion()) << i;
	}
	EXPECT_FLOAT_EQ(small->mySquash, 1.0f);
	// The world deleted the faded fire: its slot is empty, the tree has left
	// the effect trees, its leaves burnt away.
	EXPECT_EQ(pines[3]->FindDamage()->mySlots[TV3D_SpeedTreeDamage::SLOT_FIRE], nullptr);
	EXPECT_EQ(trees->myEffectTrees.Count(), 0);
	EXPECT_LT(pines[3]->myLeafAmount, 0.25f);
	delete tank;
}
