// The debris manager: its queues, its thread and hand-over, the limits under
// a thousand explosions, the particle push hook beside the debris thread,
// and the physics read hold. These tests run under ThreadSanitizer too
// (make tsan).
#include "PL3D_DebrisSimulator.h"
#include "PL3D_DebrisWorld.h"
#include "PL3D_ExplosionDebris.h"
#include "PL3D_Rep.h"
#include "TV3D_ShadowTestTemplates.h"

#include "Ice.h"
#include "QI_Time.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_MainObject.h"
#include "QT_PooledThread.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// The pooled threads and the worker pool for the debris (made here when
	// the process has none yet).
	class DebrisThreadsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			myPoolFlag = QT_PooledThread::CreatePool();
			mySupervisorFlag = QT_Supervisor::GetProcessSupervisor() == nullptr && QT_Supervisor::CreateProcessSupervisor();
			QI_Time::ourElapsedTime.store(1.0f / 30.0f);
		}
		void TearDown() override
		{
			if (mySupervisorFlag)
				QT_Supervisor::DestroyProcessSupervisor();
			if (myPoolFlag)
				QT_PooledThread::ShutdownPool();
			QI_Time::ourElapsedTime.store(0.0f);
		}

		// The manager's simulator with the debris data of the seeded scene
		// (its thread waits for work until the first Update).
		static void LoadScene(PL3D_ExplosionDebris& aDebris)
		{
			Ice* data = Ice::Create((std::string(TVN_DEBRIS_FIXTURES) + "/explosiondebris_scene.ice").c_str());
			ASSERT_NE(data, nullptr);
			ASSERT_NE(aDebris.GetSimulator(), nullptr);
			EXPECT_TRUE(aDebris.GetSimulator()->LoadDataFrom(data));
			Ice::Delete(data);
		}

		// A building: a model of the given radius at (x, 0, z) with a shadow of
		// the given kind (one box mesh of 4 x 4 x 4).
		PL3D_Rep* MakeHouse(f32 aRadius, s32 aShadowKind, f32 aX, f32 aZ)
		{
			TV3D_ShadowStencilPart mesh;
			mesh.myPositions = {-2, 0, -2, 2, 0, -2, 2, 0, 2, -2, 0, 2, -2, 4, -2, 2, 4, -2, 2, 4, 2, -2, 4, 2};
			mesh.myFaces = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5};
			mesh.myFaceNormals = {0, 0, -1, 0, 0, -1, 1, 0, 0, 1, 0, 0};
			mesh.myEdges = {{{0, 1}, {0, 5}}, {{1, 3}, {1, 5}}, {{2, 3}, {1, 6}}};
			QC_Matrix44 placement;
			placement.m[3][0] = aX;
			placement.m[3][2] = aZ;
			auto* model = new QR_MainObject();
			model->myBoundingRadius = aRadius;
			model->myMatrix = placement;
			TV3D_ShadowInstance* shadow = aShadowKind == TV3D_ShadowTemplate::TYPE_STENCIL
				? TV3D_MakeTestStencil(100.0f, {mesh}, model)
				: TV3D_MakeTestBlob(model);
			auto* rep = new PL3D_Rep(PL3D_Rep::KIND_PROP);
			rep->SetModel(model);
			rep->SetShadowInstance(shadow);
			myReps.emplace_back(rep);
			return rep;
		}

		static void Frame(PL3D_ExplosionDebris& aDebris)
		{
			aDebris.Update(nullptr);
			aDebris.Render();
		}

		bool myPoolFlag = false;
		bool mySupervisorFlag = false;
		std::vector<std::unique_ptr<PL3D_Rep>> myReps;
	};
}

TEST_F(DebrisThreadsTest, AManagerMadeOffNeverStartsAThread)
{
	const u32 poolBefore = QT_PooledThread::GetPoolSize();
	PL3D_ExplosionDebris debris(false);
	debris.AddExplosion({0.0f, 0.0f, 0.0f}, 10.0f, 5.0f, 1.0f, 1.0f);
	Frame(debris);
	EXPECT_EQ(debris.GetSimulator(), nullptr);
	EXPECT_EQ(debris.GetQueuedExplosionCount(), 0);
	EXPECT_EQ(QT_PooledThread::GetPoolSize(), poolBefore);
	EXPECT_EQ(QR_ParticleHooks::ourGetForce, nullptr);
	// Switched on later, the next Update starts it; switched off, stops it.
	debris.SetEnabled(true);
	Frame(debris);
	ASSERT_NE(debris.GetSimulator(), nullptr);
	EXPECT_NE(QR_ParticleHooks::ourGetForce, nullptr);
	debris.SetEnabled(false);
	Frame(debris);
	EXPECT_EQ(debris.GetSimulator(), nullptr);
	EXPECT_EQ(QR_ParticleHooks::ourGetForce, nullptr);
}

TEST_F(DebrisThreadsTest, HousesAreRegisteredAndRemovedAsQueued)
{
	PL3D_ExplosionDebris debris(true);
	PL3D_Rep* house = MakeHouse(5.0f, TV3D_ShadowTemplate::TYPE_STENCIL, 10.0f, 10.0f);
	PL3D_Rep* other = MakeHouse(5.0f, TV3D_ShadowTemplate::TYPE_STENCIL, 20.0f, 10.0f);
	// Not houses: a blob shadow, a radius of 3, no shadow at all.
	PL3D_Rep* blob = MakeHouse(5.0f, TV3D_ShadowTemplate::TYPE_BLOB, 0.0f, 0.0f);
	debris.AddHouse(blob);
	debris.AddHouse(MakeHouse(3.0f, TV3D_ShadowTemplate::TYPE_STENCIL, 0.0f, 0.0f));
	myReps.emplace_back(new PL3D_Rep(PL3D_Rep::KIND_PROP));
	debris.AddHouse(myReps.back().get());
	debris.AddHouse(house);
	debris.AddHouse(house);
	debris.AddHouse(other);
	Frame(debris);
	const auto reps = [&]() {
		std::vector<const PL3D_Rep*> out;
		for (const PL3D_DebrisHouse& h : debris.GetSimulator()->GetHouses())
			out.push_back(h.myRep);
		return out;
	};
	EXPECT_EQ(reps(), (std::vector<const PL3D_Rep*>{house, house, other}));
	// A removal of what is not registered does nothing; one removal takes one
	// registration, later entries keep their order.
	debris.RemoveHouse(blob);
	debris.RemoveHouse(house);
	Frame(debris);
	EXPECT_EQ(reps(), (std::vector<const PL3D_Rep*>{house, other}));
	debris.RemoveHouse(house);
	Frame(debris);
	EXPECT_EQ(reps(), (std::vector<const PL3D_Rep*>{other}));
}

TEST_F(DebrisThreadsTest, AThousandExplosionsStayWithinThePool)
{
	PL3D_ExplosionDebris debris(true);
	LoadScene(debris);
	std::vector<PL3D_Rep*> houses;
	for (s32 i = 0; i < 20; ++i)
	{
		houses.push_back(MakeHouse(4.0f, TV3D_ShadowTemplate::TYPE_STENCIL, 40.0f * f32(i % 5), 40.0f * f32(i / 5)));
		debris.AddHouse(houses.back());
	}
	for (s32 i = 0; i < 1000; ++i)
		debris.AddExplosion({f32((i * 37) % 200), 1.0f, f32((i * 53) % 160)}, 10.0f, 40.0f, 2000.0f, 0.1f);
	s32 highest = 0;
	for (s32 frame = 0; frame < 12; ++frame)
	{
		if (frame == 3)
			for (PL3D_Rep* house : houses)
				debris.HouseChanged(house);
		Frame(debris);
		const PL3D_DebrisSimulator& simulator = *debris.GetSimulator();
		const s32 live = simulator.GetLiveCount();
		highest = std::max(highest, live);
		ASSERT_LT(live, PL3D_DebrisSimulator::POOL_SIZE);
		// The template runs cover the live pieces without a gap.
		ASSERT_EQ(simulator.GetTemplates().front().myFirstParticle, 0);
		ASSERT_EQ(simulator.GetTemplates().back().myEndParticle, live);
	}
	EXPECT_EQ(highest, PL3D_DebrisSimulator::POOL_SIZE - 1);
	// Every explosion has lived its R / v + T = 0.35 seconds by now.
	EXPECT_TRUE(debris.GetSimulator()->GetExplosions().empty());
	EXPECT_EQ(debris.GetSimulator()->GetCycleCount(), 12);
}

TEST_F(DebrisThreadsTest, AFrameWithoutItsDrawingStillLetsTheNextOneWait)
{
	PL3D_ExplosionDebris debris(true);
	LoadScene(debris);
	for (s32 i = 0; i < 200; ++i)
		debris.AddExplosion({f32(i), 1.0f, 0.0f}, 20.0f, 15.0f, 60.0f, 1.5f);
	for (s32 frame = 0; frame < 10; ++frame)
		Frame(debris);
	// Two updates, one drawing: the drawing waits for the second cycle.
	debris.Update(nullptr);
	debris.Update(nullptr);
	debris.Render();
	EXPECT_EQ(debris.GetSimulator()->GetCycleCount(), 12);
	EXPECT_GT(debris.GetSimulator()->GetLiveCount(), 0);
}

TEST_F(DebrisThreadsTest, TheParticlePushHookRunsBesideTheDebrisThread)
{
	// A particle job keeps asking the hook while the manager hands over,
	// runs cycles, stops and starts again.
	std::atomic<bool> doneFlag{false};
	std::thread particles([&]() {
		while (!doneFlag.load())
		{
			const f32 at[3] = {5.0f, 1.0f, 0.0f};
			const f32 still[3] = {0.0f, 0.0f, 0.0f};
			f32 force[3];
			PL3D_DebrisSimulator::ParticlePushHook(at, still, 0.1f, force);
		}
	});
	for (s32 round = 0; round < 3; ++round)
	{
		auto debris = std::make_unique<PL3D_ExplosionDebris>(true);
		LoadScene(*debris);
		for (s32 frame = 0; frame < 20; ++frame)
		{
			if (frame % 5 == 0)
				debris->AddExplosion({0.0f, 1.0f, 0.0f}, 20.0f, 15.0f, 60.0f, 1.5f);
			Frame(*debris);
		}
		// The copy the hook reads pushes where a front is.
		const f32 at[3] = {5.0f, 1.0f, 0.0f};
		const f32 still[3] = {0.0f, 0.0f, 0.0f};
		f32 force[3];
		PL3D_DebrisSimulator::ParticlePushHook(at, still, 0.1f, force);
		EXPECT_GT(force[0], 0.0f) << "round " << round;
		debris.reset();
	}
	doneFlag.store(true);
	particles.join();
	// Without a simulator the hook pushes nothing.
	const f32 at[3] = {5.0f, 1.0f, 0.0f};
	const f32 still[3] = {0.0f, 0.0f, 0.0f};
	f32 force[3] = {1.0f, 1.0f, 1.0f};
	PL3D_DebrisSimulator::ParticlePushHook(at, still, 0.1f, force);
	EXPECT_EQ(force[0], 0.0f);
}

TEST_F(DebrisThreadsTest, NoRayCastRunsWhileThePhysicsWorldSteps)
{
	// The physics world as a pair of counters: a cast checks that no step
	// runs, a step that no cast does.
	static std::atomic<s32> ourCasting{0};
	static std::atomic<bool> ourSteppingFlag{false};
	static std::atomic<s32> ourOverlaps{0};
	struct World
	{
		static bool Cast(void*, const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHit)[3], f32 (&aNormal)[3])
		{
			ourCasting.fetch_add(1);
			if (ourSteppingFlag.load())
				ourOverlaps.fetch_add(1);
			for (s32 k = 0; k < 3; ++k)
				aHit[k] = (aFrom[k] + aTo[k]) * 0.5f;
			aNormal[0] = aNormal[2] = 0.0f;
			aNormal[1] = 1.0f;
			ourCasting.fetch_sub(1);
			return true;
		}
	};
	s32 worldTag = 0;
	PL3D_PhysicsReadHold::Install(&worldTag, &World::Cast);
	PL3D_DebrisWorld world;
	// A cast above the ground hits the physics geometry, pulled back to 90 %.
	{
		bool holdFlag = false;
		const f32 from[3] = {0.0f, 10.0f, 0.0f};
		const f32 to[3] = {10.0f, 10.0f, 0.0f};
		f32 hit[3], normal[3];
		ASSERT_TRUE(world.TestSegment(from, to, hit, normal, true, holdFlag));
		EXPECT_TRUE(holdFlag);
		EXPECT_NEAR(hit[0], 4.5f, 1e-5f);
		PL3D_PhysicsReadHold::EndRead();
		holdFlag = false;
		EXPECT_FALSE(world.TestSegment(from, to, hit, normal, false, holdFlag));
		EXPECT_FALSE(holdFlag);
	}
	std::atomic<bool> doneFlag{false};
	std::thread stepper([&]() {
		for (s32 i = 0; i < 2000; ++i)
		{
			PL3D_PhysicsReadHold::BeginStep();
			ourSteppingFlag.store(true);
			if (ourCasting.load() != 0)
				ourOverlaps.fetch_add(1);
			ourSteppingFlag.store(false);
			PL3D_PhysicsReadHold::EndStep();
		}
		doneFlag.store(true);
	});
	std::vector<std::thread> jobs;
	for (s32 j = 0; j < 2; ++j)
		jobs.emplace_back([&]() {
			while (!doneFlag.load())
			{
				bool holdFlag = false;
				const f32 from[3] = {0.0f, 10.0f, 0.0f};
				const f32 to[3] = {0.0f, 5.0f, 0.0f};
				f32 hit[3], normal[3];
				for (s32 k = 0; k < 4; ++k)
					(void)world.TestSegment(from, to, hit, normal, true, holdFlag);
				if (holdFlag)
					PL3D_PhysicsReadHold::EndRead();
			}
		});
	stepper.join();
	for (std::thread& job : jobs)
		job.join();
	PL3D_PhysicsReadHold::Install(nullptr, nullptr);
	EXPECT_EQ(ourOverlaps.load(), 0);
}

TEST(PL3D_ExplosionDebrisBatches, ARunIsDrawnInBatchesOf2500)
{
	EXPECT_EQ(PL3D_ExplosionDebris::SplitIntoBatches(6000), (std::vector<s32>{2500, 2500, 1000}));
	EXPECT_EQ(PL3D_ExplosionDebris::SplitIntoBatches(2500), (std::vector<s32>{2500}));
	EXPECT_TRUE(PL3D_ExplosionDebris::SplitIntoBatches(0).empty());
}
