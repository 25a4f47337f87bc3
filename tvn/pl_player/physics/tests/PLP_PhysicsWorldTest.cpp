// The player side's physics world over the harbor: its bodies, its fixed
// steps, the merging of explosion requests and the detail level.
#include "PLP_PhysicsTestSupport.h"

#include "PL3D_DebrisWorld.h"
#include "QP_AabbPhantom.h"
#include "QP_Engine.h"

TEST_F(PLP_PhysicsTest, TheWorldHoldsTheTerrainTheWaterAndTheMapsGroundObjects)
{
	EXPECT_EQ(PLP_Physics::GetInstance(), myPhysics.get());
	ASSERT_NE(myPhysics->GetTerrainBody(), nullptr);
	EXPECT_EQ(myPhysics->GetTerrainBody()->GetCollisionLayer(), PLP_Physics::LAYER_TERRAIN);
	ASSERT_NE(myPhysics->GetWaterVolume(), nullptr);
	EXPECT_FLOAT_EQ(myPhysics->GetWaterHeight(), myMap->GetWaterLevel());
	// One record per ground object of the map's props, in their order.
	ASSERT_EQ(myPhysics->GetStaticBodies().Count(), s32(myMap->GetPropGroundObjects().size()));
	for (s32 i = 0; i < myPhysics->GetStaticBodies().Count(); ++i)
	{
		const PLP_StaticBody* record = myPhysics->GetStaticBodies()[i];
		ASSERT_NE(record, nullptr);
		EXPECT_EQ(record->myObject, myMap->GetPropGroundObjects()[size_t(i)].myObject);
		EXPECT_EQ(record->myBody->GetCollisionLayer(), PLP_Physics::LAYER_STATIC);
	}
	// The layer pairs: debris meets the ground, the water, static objects and
	// explosions; the terrain never meets the water.
	const QP_GroupFilter& filter = myPhysics->GetWorld()->GetGroupFilter();
	struct
	{
		s32 myA;
		s32 myB;
		bool myCollideFlag;
	} const pairs[] = {
		{1, 20, true}, {1, 4, true}, {1, 5, true}, {1, 9, true}, {8, 1, false}, {8, 20, true},
		{6, 20, true}, {6, 1, false}, {10, 10, true}, {12, 7, true}, {13, 10, false}, {17, 8, true}, {4, 20, false},
	};
	for (const auto& pair : pairs)
		EXPECT_EQ(filter.IsCollisionEnabled(pair.myA, pair.myB), pair.myCollideFlag) << pair.myA << " with " << pair.myB;
	myPhysics->Shutdown();
	EXPECT_EQ(PLP_Physics::GetInstance(), nullptr);
	EXPECT_EQ(myPhysics->GetWorld(), nullptr);
}

TEST_F(PLP_PhysicsTest, FramesAreSteppedInFixedStepsOfAtMostSixPerUpdate)
{
	struct
	{
		f32 myFrame;
		s32 mySteps;
	} const frames[] = {
		{0.01f, 0},  // 0.01 kept
		{0.01f, 1},  // 0.02: one step, 0.004 kept
		{0.5f, 6},   // 0.1 at most: six steps, the rest dropped
		{0.05f, 3},  // 0.05 from nothing: three steps, 0.002 kept
	};
	for (const auto& frame : frames)
	{
		QI_Time::ourElapsedTime = frame.myFrame;
		myPhysics->Step();
		EXPECT_EQ(myPhysics->GetLastStepCount(), frame.mySteps) << frame.myFrame;
	}
	EXPECT_NEAR(myPhysics->GetAccumulatedTime(), 0.002f, 1e-5f);
	// Without the physics thread every step happens inside the update.
	PLP_Physics::SelectThreading();
	EXPECT_FALSE(PLP_Physics::IsThreadingOn());
	QI_Time::ourElapsedTime = 0.032f;
	const u64 before = myPhysics->GetTotalStepCount();
	myPhysics->Update();
	EXPECT_EQ(myPhysics->GetTotalStepCount(), before + 2);
}

TEST_F(PLP_PhysicsTest, NearbyExplosionRequestsMergeAndWeakOnesAreIgnored)
{
	myPhysics->AddExplosion(QC_Vector3f(100.0f, 10.0f, 100.0f), 99.0f, 4.0f);
	EXPECT_EQ(myPhysics->GetPendingExplosions().Count(), 0);
	myPhysics->AddExplosion(QC_Vector3f(100.0f, 10.0f, 100.0f), 200.0f, 4.0f);
	myPhysics->AddExplosion(QC_Vector3f(100.4f, 10.0f, 100.0f), 100.0f, 2.0f);
	ASSERT_EQ(myPhysics->GetPendingExplosions().Count(), 1);
	const PLP_Physics::ExplosionRequest& merged = myPhysics->GetPendingExplosions()[0];
	EXPECT_NEAR(merged.myPosition.x, 100.2f, 1e-4f);
	EXPECT_FLOAT_EQ(merged.myForce, 250.0f);
	EXPECT_FLOAT_EQ(merged.myRadius, 5.0f);
	EXPECT_FLOAT_EQ(merged.myDelay, 0.01f);
	myPhysics->AddExplosion(QC_Vector3f(100.8f, 10.0f, 100.0f), 100.0f, 2.0f);
	EXPECT_EQ(myPhysics->GetPendingExplosions().Count(), 2);
	// Due after their delay: the first update ages them, the next fires them.
	Run(0.02f, 0.02f);
	EXPECT_EQ(myPhysics->GetPendingExplosions().Count(), 2);
	Run(0.02f, 0.02f);
	EXPECT_EQ(myPhysics->GetPendingExplosions().Count(), 0);
}

TEST_F(PLP_PhysicsTest, TheDetailLevelSetsTheFactorAndTheDeathEffectCap)
{
	struct
	{
		s32 myLevel;
		f32 myFactor;
		f32 myCap;
	} const levels[] = {{0, 0.5f, 76.8f}, {1, 0.75f, 76.8f}, {2, 1.0f, 96.0f}, {3, 1.25f, 120.0f}};
	for (const auto& level : levels)
	{
		PLP_Physics::SetDetailLevel(level.myLevel);
		EXPECT_FLOAT_EQ(PLP_Physics::GetDetailFactor(), level.myFactor) << level.myLevel;
		EXPECT_FLOAT_EQ(PLP_PhysRep::GetDeathEffectCap(), level.myCap) << level.myLevel;
	}
}

TEST_F(PLP_PhysicsTest, ShortLivedObjectsAreReleasedAfterTheirFrames)
{
	auto* phantom = new QP_AabbPhantom();
	phantom->AddRef();
	PLP_Physics::AddShortLived(phantom, 2);
	PLP_Physics::AgeShortLived(false);
	EXPECT_EQ(phantom->GetRefCount(), 2);
	PLP_Physics::AgeShortLived(false);
	EXPECT_EQ(PLP_Physics::GetShortLivedCount(), 0);
	EXPECT_EQ(phantom->GetRefCount(), 1);
	PLP_Physics::AddShortLived(phantom, 100);
	myPhysics->Shutdown();
	EXPECT_EQ(PLP_Physics::GetShortLivedCount(), 0);
}

// The explosion debris's segment test reaches the world's geometry while the
// world exists: a world without a height grid of its own, so that only the
// physics terrain can stop the segment, 90 % of the way to the hit.
TEST_F(PLP_PhysicsTest, TheExplosionDebrisCastsAgainstTheWorldUntilItIsShutDown)
{
	const QC_Vector3f place = FindLevelGround();
	const PL3D_DebrisWorld noGrid;
	const f32 from[3] = {place.x, place.y + 5.0f, place.z};
	const f32 to[3] = {place.x, place.y - 1.0f, place.z};
	f32 hit[3] = {};
	f32 normal[3] = {};
	bool holdFlag = false;
	// A frame's step (the bodies take their places in the world's
	// broad phase); the step waits for no reader.
	QI_Time::ourElapsedTime = 0.05f;
	myPhysics->Step();
	ASSERT_GT(myPhysics->GetLastStepCount(), 0);
	const bool hitFlag = noGrid.TestSegment(from, to, hit, normal, true, holdFlag);
	// The hold goes back before anything else: the world's shutdown waits
	// for it.
	if (holdFlag)
		PL3D_PhysicsReadHold::EndRead();
	ASSERT_TRUE(holdFlag);
	ASSERT_TRUE(hitFlag);
	EXPECT_NEAR(hit[1], place.y + 0.5f, 0.2f);
	EXPECT_GT(normal[1], 0.9f);
	// Once the hold is given back the next step runs.
	myPhysics->Step();
	EXPECT_GT(myPhysics->GetLastStepCount(), 0);

	myPhysics->Shutdown();
	holdFlag = false;
	EXPECT_FALSE(noGrid.TestSegment(from, to, hit, normal, true, holdFlag));
	EXPECT_FALSE(holdFlag);
}
