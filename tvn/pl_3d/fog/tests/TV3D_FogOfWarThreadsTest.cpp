// The fog of war's worker ("UpdateFOWThread") sweeping the harbor while the
// main thread gathers moving units, adds areas and changes their end times,
// digs a crater into the map, removes and puts back a ground object, moves the
// sight-blocking objects and runs the producer's 100 synchronous steps. Run
// under ThreadSanitizer by `make tsan`: every hand-over is a flag or a lock.
#include "PLCO_DemoMapFixture.h"

#include "TV3D_FogOfWar.h"
#include "TV3D_FowSightTester.h"
#include "PLCO_GameOptions.h"
#include "TVNO_GetYObject.h"
#include "TVNP_FowThread.h"
#include "TestYieldUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace
{
	class TV3D_FogOfWarThreadsTest : public DemoMap
	{
	};

	// Sight blockers the main thread moves while the worker asks: walls
	// across z, guarded as the line-of-sight container guards its objects.
	class locWalls : public TV3D_FowSightTester
	{
	public:
		bool IsSightBlocked(const QC_Vector3f& aFrom, const QC_Vector3f& aTo) override
		{
			std::shared_lock<std::shared_mutex> lock(myLock);
			++myQueries;
			for (f32 z : myWalls)
				if ((aFrom.z - z) * (aTo.z - z) < 0.0f)
					return true;
			return false;
		}
		void Move(f32 aZ)
		{
			std::unique_lock<std::shared_mutex> lock(myLock);
			myWalls.assign(1, aZ);
		}
		std::shared_mutex myLock;
		std::vector<f32> myWalls;
		std::atomic<u64> myQueries{0};
	};
}

TEST_F(TV3D_FogOfWarThreadsTest, TheWorkerSweepsWhileTheMainThreadChangesWhatItReads)
{
	const PLCO_MissionInfo::Bounds& bounds = ourMission->GetPlayfieldBounds();
	const f32 area[4] = {bounds.myMinX, bounds.myMinZ, bounds.myMaxX, bounds.myMaxZ};
	PLCO_GameOptions options;
	options.myQuadCoreLineOfSight.myValue = 1;
	TV3D_FogOfWar* fog = TV3D_FogOfWar::Create(area, &options);
	ASSERT_NE(fog, nullptr);
	ASSERT_TRUE(fog->GetQuality().myRayTestFlag);
	locWalls walls;
	walls.Move(bounds.myMinZ + 10.0f);
	fog->SetTester(&walls);
	fog->SetMap(myMap);
	TVNP_FowThread* worker = TVNP_FowThread::CreateAndStart(&TV3D_FogOfWar::ThreadStep, fog, "UpdateFOWThread");
	ASSERT_NE(worker, nullptr);
	EXPECT_STREQ(worker->GetName(), "UpdateFOWThread");

	// The scene stands around the harbor's prop ground object nearest the
	// playfield's middle: the units' sight cells read its top and the
	// crater's ground.
	ASSERT_FALSE(myMap->GetPropGroundObjects().empty());
	const f32 midX = 0.5f * (bounds.myMinX + bounds.myMaxX);
	const f32 midZ = 0.5f * (bounds.myMinZ + bounds.myMaxZ);
	TVNO_GetYObject* ground = nullptr;
	f32 nearest = 1.0e30f;
	for (const PLCO_Map::PropGroundObject& pair : myMap->GetPropGroundObjects())
	{
		const QC_Vector3f& at = pair.myObject->GetPosition();
		const f32 d = (at.x - midX) * (at.x - midX) + (at.z - midZ) * (at.z - midZ);
		if (d < nearest)
		{
			nearest = d;
			ground = pair.myObject;
		}
	}
	const QC_Vector3f centre = ground->GetPosition();
	myBrush = myMap->GetExplosionBrush(0, 30.0f);
	ASSERT_NE(myBrush, nullptr);
	myCrater = myMap->GetCrater(30.0f, 0, centre, myBrush);
	ASSERT_NE(myCrater, nullptr);
	myMap->AddOverlay(myCrater);

	std::vector<TV3D_FowUnitSample> slots(size_t(TV3D_FogOfWar::NUM_RECORDS));
	for (s32 k = 0; k < 24; ++k)
	{
		TV3D_FowUnitSample& slot = slots[size_t(k * 20)];
		slot.myPresentFlag = true;
		slot.myUnitId = u16(k * 20);
		slot.myTeam = 1 + k % 2;
		slot.myFriendlyFlag = k % 2 == 0;
		slot.mySightRadius = 60.0f;
	}
	TV3D_FowViewer viewer;
	bool groundFlag = true;
	for (s32 frame = 0; frame < 60; ++frame)
	{
		for (s32 k = 0; k < 24; ++k)
		{
			TV3D_FowUnitSample& slot = slots[size_t(k * 20)];
			slot.myPosition[0] = centre.x + f32(k % 6 - 3) * 15.0f + f32(frame % 7);
			slot.myPosition[2] = centre.z + f32(k / 6 - 2) * 15.0f;
		}
		fog->GatherUnits(slots.data(), viewer, QI_Time::ourCurrentTime);
		if (frame % 10 == 0)
		{
			TV3D_LOSArea circle;
			circle.myId = frame;
			circle.myX = centre.x;
			circle.myZ = centre.z;
			circle.myRadius = 50.0f;
			fog->AddArea(circle, QI_Time::ourCurrentTime);
		}
		if (frame % 10 == 5)
			fog->SetAreaEndTime(frame - 5, QI_Time::ourCurrentTime + 0.5f);
		// The worker has taken the gather and sweeps while the main thread
		// changes what it reads.
		ASSERT_TRUE(TestYieldUntil([&] { return !fog->AreRecordsReady(); }));
		walls.Move(centre.z + f32(frame % 9 - 4) * 10.0f);
		// The crater's next step, and the ground object taken away or put
		// back (the map frees it with itself).
		Step();
		if (frame % 4 == 1)
		{
			if (groundFlag)
				myMap->RemoveGroundObject(ground);
			else
				myMap->AddGroundObject(ground);
			groundFlag = !groundFlag;
		}
		// The producer's team switch: all records again, 100 steps at once.
		if (frame == 30)
		{
			fog->Invalidate();
			for (s32 step = 0; step < 100; ++step)
				fog->Step();
		}
	}
	EXPECT_TRUE(TestYieldUntil([&] {
		fog->GatherUnits(slots.data(), viewer, QI_Time::ourCurrentTime);
		fog->UploadSnapshot();
		return fog->GetSweepCount() >= 2;
	}));
	worker->StopAndDelete();
	if (!groundFlag)
		myMap->AddGroundObject(ground);
	EXPECT_GT(walls.myQueries.load(), 0u);
	fog->SetTester(nullptr);
	fog->SetMap(nullptr);
	TV3D_FogOfWar::Destroy();
}
