// The trees' sway waves and the units that bend them, on a stepped clock:
// the push of a wave's front on a tree and at a point against values worked
// out from the formulas, the wave's growth and end, the impulse a push
// leaves and the wind it gives a tree standing in the wave's cell, and the
// squash and push-over of a unit over a tree.
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeEffects.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"
#include "TV3D_SpeedTreeUnit.h"
#include "TV3D_SwayWave.h"
#include "TV3D_SpeedTreeTestForest.h"
#include "TV3D_WindEmitter.h"
#include "TV3D_WindSystem.h"

#include "QC_Vector3.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
	constexpr u32 locSwayBit(s32 aBit) { return 1u << aBit; }

	class TV3D_SpeedTreeSwayTest : public TV3D_SpeedTreeTestForest
	{
	protected:
		void SetUp() override
		{
			TV3D_SpeedTreeTestForest::SetUp();
			myTree = NewPine();
			ASSERT_NE(myTree, nullptr) << myLog.Joined();
			// Outside the map: in a cell of the manager's fallback grid,
			// whose lists the test fills as the world's frame would.
			myTree->SetPosition(0.0f, 2050.0f, 0.0f, 2000.0f);
			ASSERT_NE(myTree->myCell, nullptr);
			for (s32 list = 0; list < 2; ++list)
				ASSERT_TRUE(CellList(list).Init(4, 4));
			myTree->myRandomPhase = 0.5f;
			myTree->myLod = 1.0f;
			// No base wind: the disturbances alone.
			TV3D_SpeedTree::ourInstance->myWindStrength = -1.0f;
			// A wave from (2000, 0, 2000), 100 across, strength 10, 2 s long,
			// its front out in 1 s.
			myWave.myPosition[0] = 2000.0f;
			myWave.myPosition[2] = 2000.0f;
			myWave.myRadius = 100.0f;
			myWave.myFullRadius = 100.0f;
			myWave.myStrength = 10.0f;
			myWave.myDuration = 2.0f;
			myWave.myExpansionTime = 1.0f;
			myWave.myStartTime = 0.0f;
		}
		void At(f32 aTime, f32 aStep = 0.0f)
		{
			QI_Time::ourCurrentTime = aTime;
			QI_Time::ourElapsedTime = aStep;
		}
		QC_GrowingArray<void*>& CellList(s32 aList) { return *TV3D_SpeedTreeCellList(myTree->myCell, aList); }

		TV3D_SpeedTreeObject* myTree = nullptr;
		TV3D_SwayWave myWave;
	};
}

TEST_F(TV3D_SpeedTreeSwayTest, AWavesFrontPushesEachTreeItPassesForAFifthOfASecond)
{
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	// The tree 50 out (D = 0.5) is passed at 0.5 s; with phase 0.5 the push
	// lasts I = min((0.5 x 0.2 + 1.5) x 1, 0.2) = 0.2 s and grows as
	// (g / I) x (1 - D^2) x strength.
	struct Row
	{
		f32 myTime;
		f32 myPush;
	};
	const Row rows[] = {{0.4f, 0.0f}, {0.5f, 0.0f}, {0.55f, 1.875f}, {0.65f, 5.625f}, {0.72f, 0.0f}, {1.5f, 0.0f}};
	for (const Row& row : rows)
	{
		At(row.myTime);
		f32 push[3];
		manager.GetWaveWind(myWave, *myTree, push);
		EXPECT_NEAR(push[0], row.myPush, 1e-4f) << row.myTime;
		EXPECT_FLOAT_EQ(push[1], 0.0f);
		EXPECT_FLOAT_EQ(push[2], 0.0f);
	}
	// A push restarts the tree's impulse: now, not active, lasting
	// (2 - (1 x 0.5 + 0.2)) x 1.5 = 1.95 s.
	At(0.6f);
	f32 push[3];
	manager.GetWaveWind(myWave, *myTree, push);
	EXPECT_FLOAT_EQ(myTree->myImpulseStartTime, 0.6f);
	EXPECT_FALSE(myTree->myImpulseActiveFlag);
	EXPECT_NEAR(myTree->myImpulseDuration, 1.95f, 1e-4f);
	// Beyond the front's current radius: nothing.
	myWave.myRadius = 40.0f;
	manager.GetWaveWind(myWave, *myTree, push);
	EXPECT_FLOAT_EQ(push[0], 0.0f);
	// A tree at the centre (D = 0) is pushed along (0, dy / 4, 0): not at
	// all on the wave's height.
	myWave.myRadius = 100.0f;
	myTree->SetPosition(0.0f, 2000.0f, 0.0f, 2000.0f);
	At(0.1f);
	manager.GetWaveWind(myWave, *myTree, push);
	EXPECT_FLOAT_EQ(push[0] * push[0] + push[1] * push[1] + push[2] * push[2], 0.0f);

	// The force at a point 50 out at 1 s: the front came at t = 0.5, v = 0.5;
	// w = (1 - 2 x 0.5 / 1.5) x (1 - 0.25) x 10 = 2.5, times 0.4.
	At(1.0f);
	f32 force[3];
	manager.GetWaveForce({2050.0f, 0.0f, 2000.0f}, myWave, force);
	EXPECT_NEAR(force[0], 1.0f, 1e-4f);
	EXPECT_FLOAT_EQ(force[2], 0.0f);
	At(0.4f);
	manager.GetWaveForce({2050.0f, 0.0f, 2000.0f}, myWave, force);
	EXPECT_FLOAT_EQ(force[0], 0.0f);
}

TEST_F(TV3D_SpeedTreeSwayTest, AWaveGrowsToItsRadiusAndEndsWithItsDuration)
{
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	At(3.0f);
	TV3D_SwayWave wave = myWave;
	wave.myExpansionTime = 0.0f;
	manager.AddSwayWave(wave);
	TV3D_SwayWave endless = myWave;
	endless.myDuration = -1.0f;
	manager.AddSwayWave(endless);
	ASSERT_EQ(manager.mySwayWaves.Count(), 2);
	const TV3D_SwayWave& added = *manager.mySwayWaves[0];
	// Its start now, its front from 0, its expansion at least 0.1 s.
	EXPECT_FLOAT_EQ(added.myStartTime, 3.0f);
	EXPECT_FLOAT_EQ(added.myRadius, 0.0f);
	EXPECT_FLOAT_EQ(added.myFullRadius, 100.0f);
	EXPECT_FLOAT_EQ(added.myExpansionTime, 0.1f);
	At(3.05f);
	manager.UpdateSwayWaves();
	EXPECT_NEAR(manager.mySwayWaves[0]->myRadius, 50.0f, 1e-3f);
	EXPECT_NEAR(manager.mySwayWaves[1]->myRadius, 5.0f, 1e-3f);
	// Past its 2 s the first is gone; the endless one stays.
	At(5.5f);
	manager.UpdateSwayWaves();
	ASSERT_EQ(manager.mySwayWaves.Count(), 1);
	EXPECT_FLOAT_EQ(manager.mySwayWaves[0]->myDuration, -1.0f);
	EXPECT_FLOAT_EQ(manager.mySwayWaves[0]->myRadius, 100.0f);
}

TEST_F(TV3D_SpeedTreeSwayTest, ATreeInTheWavesCellSwaysWithThePushThenItsImpulse)
{
	CellList(0).Add(&myWave);
	const f32 factor = myTree->GetTemplate()->myWindFactor;
	// The push at 0.55 s is the tree's wind (its LOD 1 keeps it whole).
	At(0.55f);
	myTree->UpdateWind();
	EXPECT_NEAR(myTree->myWind[0], 1.875f * factor, 1e-4f);
	EXPECT_FALSE(myTree->myImpulseActiveFlag);
	// The swayed matrix moves the tree by its wind.
	EXPECT_NEAR(myTree->mySwayedWorldMatrix.m[3][0], myTree->myWorldMatrix.m[3][0] + myTree->myWind[0], 1e-4f);
	// At 0.75 s the front has passed: the impulse starts from the last wind
	// and swings: e = 0.2 of 1.95 s, (1 - e / T) x cos(e / T x 12).
	At(0.75f);
	myTree->UpdateWind();
	EXPECT_TRUE(myTree->myImpulseActiveFlag);
	const f32 u = 0.2f / 1.95f;
	EXPECT_NEAR(myTree->myWind[0], 1.875f * factor * (1.0f - u) * std::cos(u * 12.0f) * factor, 1e-4f);
	// After its duration it ends.
	At(2.6f);
	myTree->UpdateWind();
	EXPECT_FALSE(myTree->myImpulseActiveFlag);
	EXPECT_FLOAT_EQ(myTree->myWind[0], 0.0f);

	// A push of length 80 (strength 80 / 0.1875) is cut to 50 before the
	// wind factor; a LOD of 0.1 scales the wind by 0.4.
	TV3D_SwayWave strong = myWave;
	strong.myStrength = 80.0f / 0.1875f;
	CellList(0).SetSize(0);
	CellList(0).Add(&strong);
	At(0.55f);
	myTree->UpdateWind();
	EXPECT_NEAR(myTree->myWind[0], 50.0f * factor, 1e-3f);
	myTree->myLod = 0.1f;
	myTree->myImpulseActiveFlag = false;
	myTree->UpdateWind();
	EXPECT_NEAR(myTree->myWind[0], 50.0f * factor * 0.4f, 1e-3f);
	// A fallen tree (bit 10) takes no wind.
	myTree->myFlags |= locSwayBit(10);
	myTree->UpdateWind();
	EXPECT_FLOAT_EQ(myTree->myWind[0], 0.0f);
}

TEST_F(TV3D_SpeedTreeSwayTest, AUnitSquashesSmallTreesAndPushesKnockableOnesOver)
{
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	TV3D_SpeedTreeUnit tank;
	tank.myKind = TV3D_SpeedTreeUnit::KIND_BENDS_TREES;
	tank.myRadius = 4.0f;
	auto place = [&](f32 aDistance) {
		tank.myPosition[0] = myTree->myPosition[0] - aDistance;
		tank.myPosition[1] = myTree->myPosition[1];
		tank.myPosition[2] = myTree->myPosition[2];
	};
	// (d / r)^8: half the radius 0.0039, twice 256 (no squash); a unit of
	// another kind never squashes.
	place(2.0f);
	EXPECT_NEAR(TV3D_SpeedTree::GetSquashFactor(*myTree, tank), 0.00390625f, 1e-7f);
	place(8.0f);
	EXPECT_FLOAT_EQ(TV3D_SpeedTree::GetSquashFactor(*myTree, tank), 256.0f);
	TV3D_SpeedTreeUnit soldier = tank;
	soldier.myKind = TV3D_SpeedTreeUnit::KIND_OTHER;
	EXPECT_FLOAT_EQ(TV3D_SpeedTree::GetSquashFactor(*myTree, soldier), 1.0f);

	// A small tree under the tank near the camera (mode 0x4) is squashed
	// flat; with the tank gone it rises 0.677 a second.
	myTree->myFlags = locSwayBit(1) | locSwayBit(2);
	CellList(1).Add(&tank);
	place(2.0f);
	At(1.0f, 0.1f);
	myTree->UpdateDeformation(TV3D_SpeedTreeObject::MODE_SQUASH);
	EXPECT_NEAR(myTree->mySquash, 0.00390625f, 1e-6f);
	EXPECT_NEAR(myTree->myWorldMatrix.m[1][1], 0.00390625f * myTree->mySizeFactor, 1e-5f);
	CellList(1).SetSize(0);
	At(1.5f, 0.5f);
	myTree->UpdateDeformation(TV3D_SpeedTreeObject::MODE_SQUASH);
	EXPECT_NEAR(myTree->mySquash, 0.00390625f + 0.3385f, 1e-5f);
	At(1.5f, 0.0f);
	myTree->UpdateDeformation(TV3D_SpeedTreeObject::MODE_SQUASH);
	EXPECT_NEAR(myTree->mySquash, 0.00390625f + 0.3385f, 1e-5f);

	// A knockable tree the tank drives into falls away from it; one already
	// falling is not pushed again, nor by a unit of another kind.
	myTree->myFlags = locSwayBit(2) | locSwayBit(3) | locSwayBit(4) | locSwayBit(8) | locSwayBit(9);
	EXPECT_FALSE(manager.TryPushOver(*myTree, soldier));
	place(5.0f);
	EXPECT_FALSE(manager.TryPushOver(*myTree, tank));
	place(2.0f);
	CellList(1).Add(&tank);
	At(2.0f, 0.1f);
	myTree->UpdateDeformation(0);
	ASSERT_TRUE(myTree->HasFallMotion());
	EXPECT_EQ(myTree->myFlags & (locSwayBit(3) | locSwayBit(8) | locSwayBit(9) | locSwayBit(11) | locSwayBit(25)), locSwayBit(11) | locSwayBit(25));
	EXPECT_FLOAT_EQ(myTree->myFallStartTime, 2.0f);
	EXPECT_NEAR(myTree->myFallDuration, (myTree->GetHeight(true) * 0.01f + 1.0f) * 2.5f, 1e-4f);
	EXPECT_EQ(myTree->myFallHeading, 90);
	EXPECT_FALSE(manager.TryPushOver(*myTree, tank));
}

// With the map's wind field the trees sway in its wind (a field of one
// wind, 72 x 0.33 along +x, everywhere); without it in the manager's.
TEST_F(TV3D_SpeedTreeSwayTest, TheTreesSwayInTheMapsWindFieldWhileTheViewHasOne)
{
	TV3D_WindEmitter::Desc desc;
	desc.myExtentX = desc.myExtentZ = 800.0f;
	desc.myPositionX = desc.myPositionZ = 768.0f;
	desc.myUVTranslationX = 2.0f;
	const std::vector<u8> pixels(16u * 16u, 200);
	TV3D_WindEmitter* emitter = TV3D_WindEmitter::Create(desc, "flat", pixels.data(), 16, 16, 0.0);
	ASSERT_NE(emitter, nullptr);
	std::unique_ptr<TV3D_WindSystem> field(TV3D_WindSystem::Create({emitter}, 1536.0f, 1536.0f, 0.0));
	ASSERT_TRUE(field);
	// One field computed here (the calculation thread does its half), then
	// made the front one.
	field->Update(nullptr);
	ASSERT_TRUE(field->SwapBuffers(nullptr));
	TV3D_SpeedTree& manager = *TV3D_SpeedTree::ourInstance;
	manager.SetWindSystem(field.get());
	EXPECT_EQ(myTree->myWindSource, 1);
	At(5.0f);
	myTree->UpdateWind();
	const f32 factor = myTree->GetTemplate()->myWindFactor;
	EXPECT_NEAR(myTree->myWind[0], 72.0f * 0.33f * factor, 1e-3f);
	EXPECT_NEAR(myTree->myWind[2], 0.0f, 1e-4f);
	// The field gone: the manager's wind (here none).
	manager.SetWindSystem(nullptr);
	EXPECT_EQ(myTree->myWindSource, 0);
	myTree->UpdateWind();
	EXPECT_FLOAT_EQ(myTree->myWind[0], 0.0f);
}
