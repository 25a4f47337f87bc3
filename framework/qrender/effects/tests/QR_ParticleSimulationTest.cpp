#include "LogCapture.h"
#include "QR_GenericParticleEmittor.h"
#include "QR_ParticleBatchTestSupport.h"
#include "QR_ParticleScheduler.h"
#include "QR_ParticleTestWorld.h"
#include "QR_SharedGenericParticleData.h"

#include "QC_Hash.h"
#include "QT_Supervisor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// The clock at a time and frame; every emitter at z = 10 in front of the
	// default camera (origin, looking along +z).
	void SimTestClock(f32 aTime, s32 aFrame, f32 aStep)
	{
		QR_ParticleClock::ourTime = aTime;
		QR_ParticleClock::ourFrame = aFrame;
		QR_ParticleClock::ourStep = aStep;
	}

	struct SimTestEmitter
	{
		explicit SimTestEmitter(const char* aName, u32 aSeed = 7)
		{
			myDefinition = static_cast<QR_SharedGenericParticleData*>(QR_SharedParticleData::GetSharedData(aName));
			EXPECT_NE(myDefinition, nullptr) << aName;
			myEmitter.SetRandomSeed(aSeed);
			myEmitter.myPlacement.m[3][2] = 10.0f;
			if (myDefinition)
				(void)myEmitter.SetSharedData(myDefinition);
		}
		~SimTestEmitter()
		{
			(void)myEmitter.SetSharedData(nullptr);
			if (myDefinition)
				myDefinition->Release();
		}
		// One frame: the update, then the simulations of the frame.
		void Frame(f32 aTime, s32 aFrame, f32 aStep)
		{
			SimTestClock(aTime, aFrame, aStep);
			myEmitter.Update(nullptr, true);
			QR_ParticleScheduler::FinishSimulations();
		}
		// Alpha byte and mean position of quad q of the last vertices.
		u8 QuadAlpha(s32 aQuad) const { return myEmitter.myVertices[size_t(aQuad * 4 * 24 + 15)]; }
		f32 QuadU(s32 aQuad, s32 aCorner) const
		{
			f32 u;
			std::memcpy(&u, myEmitter.myVertices.data() + (aQuad * 4 + aCorner) * 24 + 16, 4);
			return u;
		}
		f32 QuadCentre(s32 aQuad, s32 anAxis) const
		{
			f32 sum = 0.0f;
			for (s32 v = 0; v < 4; ++v)
			{
				f32 value;
				std::memcpy(&value, myEmitter.myVertices.data() + (aQuad * 4 + v) * 24 + anAxis * 4, 4);
				sum += value;
			}
			return sum / 4.0f;
		}
		std::vector<f32> BirthTimes() const
		{
			std::vector<f32> times;
			const s32 capacity = s32(myEmitter.myParticles.size());
			for (s32 i = 0; i < myEmitter.myNumParticles; ++i)
				times.push_back(myEmitter.myParticles[size_t((myEmitter.myOldestIndex + i) % capacity)].myBirthTime);
			return times;
		}

		QR_SharedGenericParticleData* myDefinition = nullptr;
		QR_GenericParticleEmittor myEmitter;
	};

	s32 locWindCalls = 0;
	bool SimTestWindOnce(const f32 (&)[3])
	{
		return locWindCalls++ == 0;
	}
	void SimTestWind(const f32 (&)[3], f32 (&aWind)[3])
	{
		aWind[0] = 10.0f;
		aWind[1] = aWind[2] = 0.0f;
	}
}

// Spawning, alpha, texture frames and wind, one case each: a definition, what
// is done to it and the emitter, and what must come out.
TEST(QR_ParticleSimulation, SpawnAlphaFrameAndWindCases)
{
	struct SimCase
	{
		const char* myName;
		const char* myDefinition;
		std::function<void(SimTestEmitter&)> myRun;
	};
	const SimCase cases[] = {
		{"three due after 0.35 s come 0.1 s apart", "particles/still",
			[](SimTestEmitter& e) {
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f); // the first particle is due at once
				e.Frame(10.35f, 2, 0.35f);
				const std::vector<f32> births = e.BirthTimes();
				ASSERT_EQ(births.size(), 4u);
				EXPECT_NEAR(births[1], 10.15f, 1e-4f);
				EXPECT_NEAR(births[2], 10.25f, 1e-4f);
				EXPECT_NEAR(births[3], 10.35f, 1e-4f);
				EXPECT_NEAR(e.myEmitter.myLastSpawnTime, 10.35f, 1e-4f);
			}},
		{"spawn on move: one particle a mean size of the way, at most the update's maximum", "particles/still",
			[](SimTestEmitter& e) {
				QR_SharedGenericParticleData& d = *e.myDefinition;
				d.myFlags |= QR_PARTICLE_FORCESPAWNONMOVE;
				d.mySizeModifier = 0;
				d.mySizeMin = 0.5f;
				d.mySizeMax = 1.5f; // one particle a unit moved
				d.myMaxSpawnPerUpdate = 4;
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f); // the first update only takes the position
				EXPECT_EQ(e.myEmitter.myNumParticles, 0);
				e.myEmitter.myPlacement.m[3][0] = 3.2f;
				e.Frame(10.3f, 2, 0.3f);
				const std::vector<f32> births = e.BirthTimes();
				ASSERT_EQ(births.size(), 3u);
				// Spread over the 0.4 s since the last spawn time (Start's 9.9).
				EXPECT_NEAR(births[0], 10.3f - 0.8f / 3.0f, 1e-4f);
				EXPECT_NEAR(births[2], 10.3f, 1e-4f);
				e.Frame(10.4f, 3, 0.1f); // standing still spawns nothing
				EXPECT_EQ(e.myEmitter.myNumParticles, 3);
				e.myEmitter.myPlacement.m[3][0] = 13.2f;
				e.Frame(10.5f, 4, 0.1f); // ten units: capped at four
				EXPECT_EQ(e.myEmitter.myNumParticles, 7);
				d.mySizeMin = d.mySizeMax = 0.0f; // no size: no spacing to divide by
				e.myEmitter.myPlacement.m[3][0] = 20.0f;
				e.Frame(10.6f, 5, 0.1f);
				EXPECT_EQ(e.myEmitter.myNumParticles, 7);
			}},
		{"the first particle is due at once at time 100 with interval 0.1", "particles/still",
			[](SimTestEmitter& e) {
				// 100 - 0.1 rounds up in floats; the gap back to 100 must still be a whole interval.
				SimTestClock(100.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(100.0f, 1, 0.0f);
				EXPECT_EQ(e.myEmitter.myNumParticles, 1);
			}},
		{"50 due with at most 20 an update spread over the elapsed time", "particles/still",
			[](SimTestEmitter& e) {
				e.myDefinition->myMaxSpawnPerUpdate = 20;
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				e.Frame(15.0f, 2, 5.0f);
				const std::vector<f32> births = e.BirthTimes();
				ASSERT_EQ(births.size(), 21u);
				EXPECT_NEAR(births[1], 15.0f - 19.0f * 0.25f, 1e-3f);
				e.myDefinition->myMaxSpawnPerUpdate = 400;
			}},
		{"a full ring overwrites its oldest particle", "particles/still",
			[](SimTestEmitter& e) {
				e.myDefinition->myMaxParticles = 10;
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				for (s32 frame = 1; frame <= 40; ++frame)
					e.Frame(10.0f + 0.1f * f32(frame), frame, 0.1f);
				const s32 most = e.myDefinition->myMaxParticles;
				EXPECT_EQ(e.myEmitter.myNumParticles, most);
				// The ten newest remain, oldest first.
				const std::vector<f32> births = e.BirthTimes();
				EXPECT_GT(births.front(), 12.0f);
				EXPECT_TRUE(std::is_sorted(births.begin(), births.end()));
				e.myDefinition->myMaxParticles = 101;
			}},
		{"alpha 7 below the limit 8 draws as 4", "particles/still",
			[](SimTestEmitter& e) {
				e.myDefinition->myAlphaStart = e.myDefinition->myAlphaEnd = 7.0f;
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				ASSERT_EQ(e.myEmitter.myNumVertices, 4);
				EXPECT_EQ(e.QuadAlpha(0), 4);
				e.myDefinition->myAlphaStart = e.myDefinition->myAlphaEnd = 200.0f;
			}},
		{"alpha 6 below the limit 8 is not drawn", "particles/still",
			[](SimTestEmitter& e) {
				e.myDefinition->myAlphaStart = e.myDefinition->myAlphaEnd = 6.0f;
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				EXPECT_EQ(e.myEmitter.myNumParticles, 1);
				EXPECT_EQ(e.myEmitter.myNumVertices, 0);
				e.myDefinition->myAlphaStart = e.myDefinition->myAlphaEnd = 200.0f;
			}},
		{"a looping animation of 4 frames shows frame 1 at frame 5", "particles/still_atlas",
			[](SimTestEmitter& e) {
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				e.myEmitter.StopEmitting();
				e.Frame(11.0f, 2, 1.0f); // 5 frames a second
				ASSERT_EQ(e.myEmitter.myNumVertices, 4);
				EXPECT_FLOAT_EQ(std::min(e.QuadU(0, 0), e.QuadU(0, 1)), 64.0f / 128.0f);
			}},
		{"an animation without looping stays on its last frame", "particles/still_atlas_once",
			[](SimTestEmitter& e) {
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				e.myEmitter.StopEmitting();
				e.Frame(11.0f, 2, 1.0f);
				ASSERT_EQ(e.myEmitter.myNumVertices, 4);
				EXPECT_FLOAT_EQ(std::min(e.QuadU(0, 0), e.QuadU(0, 1)), 64.0f / 128.0f); // frame 3: right column
				EXPECT_FLOAT_EQ(e.myDefinition->myFrames[3].myCorners[0][1], 0.5f);
			}},
		{"two runs in one frame advance the animation once", "particles/still_atlas",
			[](SimTestEmitter& e) {
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				SimTestClock(10.1f, 2, 0.1f);
				e.myEmitter.Simulate();
				e.myEmitter.Simulate();
				EXPECT_NEAR(e.myEmitter.myParticles[0].myFrameTime, 0.5f, 1e-5f);
			}},
		{"a sorted emitter writes its quads far to near", "particles/spread",
			[](SimTestEmitter& e) {
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				for (s32 frame = 1; frame <= 20; ++frame)
					e.Frame(10.0f + 0.05f * f32(frame), frame, 0.05f);
				const s32 quads = e.myEmitter.myNumVertices / 4;
				ASSERT_GT(quads, 10);
				f32 previous = 1e30f;
				for (s32 q = 0; q < quads; ++q)
				{
					f32 squared = 0.0f;
					for (s32 axis = 0; axis < 3; ++axis)
						squared += e.QuadCentre(q, axis) * e.QuadCentre(q, axis);
					EXPECT_LE(squared, previous * 1.0001f) << "quad " << q;
					previous = squared;
				}
			}},
		{"wind reported once keeps acting for 5 seconds", "particles/still",
			[](SimTestEmitter& e) {
				locWindCalls = 0;
				QR_ParticleHooks::ourHasWind = &SimTestWindOnce;
				QR_ParticleHooks::ourGetWind = &SimTestWind;
				SimTestClock(10.0f, 1, 0.0f);
				e.myEmitter.Start();
				e.Frame(10.0f, 1, 0.0f);
				e.myEmitter.StopEmitting();
				e.Frame(14.0f, 2, 0.5f);
				e.Frame(14.5f, 3, 0.5f);
				const f32 moved = e.myEmitter.myParticles[0].myPosition[0];
				EXPECT_GT(moved, 0.0f);
				EXPECT_GT(e.myEmitter.myParticles[0].myWindVelocity[0], 0.0f);
				e.Frame(15.5f, 4, 0.5f);
				EXPECT_FLOAT_EQ(e.myEmitter.myParticles[0].myWindVelocity[0], 0.0f);
				EXPECT_FLOAT_EQ(e.myEmitter.myParticles[0].myPosition[0], moved);
				QR_ParticleHooks::ourHasWind = nullptr;
				QR_ParticleHooks::ourGetWind = nullptr;
			}},
	};
	QR_ParticleTestWorld world;
	for (const SimCase& c : cases)
	{
		SCOPED_TRACE(c.myName);
		SimTestEmitter emitter(c.myDefinition);
		ASSERT_NE(emitter.myDefinition, nullptr);
		c.myRun(emitter);
	}
}

// A huge FASTSTART pre-runs a bounded number of steps; an ordinary one shows
// on the first frame the particles of a run that long.
TEST(QR_ParticleSimulation, FastStartPreRunsAreBounded)
{
	QR_ParticleTestWorld world;
	{
		SimTestEmitter emitter("particles/still_fast_start");
		SimTestClock(10.0f, 5, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 5, 0.0f);
		EXPECT_GE(emitter.myEmitter.myNumParticles, 18);
		EXPECT_LE(emitter.myEmitter.myNumParticles, 22);
		EXPECT_FLOAT_EQ(emitter.myEmitter.myTimeOverride, 0.0f);
	}
	{
		SimTestEmitter emitter("particles/still_fast_start_huge");
		SimTestClock(10.0f, 5, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 5, 0.0f);
		EXPECT_GE(emitter.myEmitter.myNumParticles, 1);
		EXPECT_LE(emitter.myEmitter.myNumParticles, emitter.myDefinition->myMaxParticles);
	}
}

// The large-buffer message counts the particle record's real size.
TEST(QR_ParticleSimulation, LargeParticleBuffersAreReportedByTheirRecordSize)
{
	QR_ParticleTestWorld world;
	for (s32 extra : {0, 1})
	{
		LogCapture log;
		SimTestEmitter emitter("particles/still");
		emitter.myDefinition->myMaxParticles = s32(4194304 / sizeof(QR_Particle)) + extra;
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 1, 0.0f);
		bool reported = false;
		for (const std::string& line : log.Lines())
			reported = reported || line.find("uses more then 4MB of memory") != std::string::npos;
		EXPECT_EQ(reported, extra == 1);
		emitter.myDefinition->myMaxParticles = 1;
		(void)emitter.myEmitter.SetSharedData(nullptr);
	}
}

// Many emitters over several frames: the worker pool writes the same bytes
// as the render thread alone.
TEST(QR_ParticleSimulation, WorkerPoolAndSerialRunsWriteIdenticalVertices)
{
	QR_ParticleTestWorld world;
	auto run = [](QT_Supervisor* aSupervisor) {
		QR_ParticleScheduler::SetSupervisor(aSupervisor);
		std::vector<std::unique_ptr<SimTestEmitter>> emitters;
		for (u32 i = 0; i < 30; ++i)
		{
			emitters.push_back(std::make_unique<SimTestEmitter>("particles/spread", 100 + i));
			emitters.back()->myEmitter.myPlacement.m[3][0] = f32(i) - 15.0f;
			emitters.back()->myEmitter.myPlacement.m[3][2] = 20.0f + f32(i % 7);
		}
		std::vector<u8> bytes;
		SimTestClock(50.0f, 1, 0.0f);
		for (auto& emitter : emitters)
			emitter->myEmitter.Start();
		for (s32 frame = 1; frame <= 30; ++frame)
		{
			SimTestClock(50.0f + 0.05f * f32(frame), frame, 0.05f);
			for (auto& emitter : emitters)
				emitter->myEmitter.Update(nullptr, true);
			QR_ParticleScheduler::FinishSimulations();
			for (auto& emitter : emitters)
			{
				const u8* data = emitter->myEmitter.myVertices.data();
				bytes.insert(bytes.end(), data, data + emitter->myEmitter.myNumVertices * 24);
			}
		}
		QR_ParticleScheduler::SetSupervisor(nullptr);
		return bytes;
	};
	const std::vector<u8> serial = run(nullptr);
	QT_Supervisor pool("Particle test", 4, 0);
	const std::vector<u8> pooled = run(&pool);
	EXPECT_GT(serial.size(), size_t(30 * 24 * 4 * 10));
	EXPECT_TRUE(serial == pooled) << serial.size() << " and " << pooled.size() << " bytes";
	EXPECT_EQ(QR_ParticleScheduler::GetOutstandingJobs(), 0);
}

// Three emitters of one definition queued in a row: the batcher copies their
// quads one after the other and one indexed draw shows them all.
TEST(QR_ParticleSimulation, ThreeEmittersOfOneDefinitionDrawInOneCall)
{
	QR_ParticleTestWorld world;
	QR_ParticleRender batcher;
	ASSERT_TRUE(batcher.Setup());
	world.myRender.myParticleBatcher = &batcher;
	QR_BatchTestDrawer drawer(&batcher);
	std::vector<std::unique_ptr<SimTestEmitter>> emitters;
	for (u32 i = 0; i < 3; ++i)
	{
		emitters.push_back(std::make_unique<SimTestEmitter>("particles/still", 1 + i));
		emitters.back()->myEmitter.myPlacement.m[3][0] = f32(i);
		SimTestClock(10.0f, 1, 0.0f);
		emitters.back()->myEmitter.Start();
		emitters.back()->Frame(10.0f, 1, 0.0f);
		ASSERT_EQ(emitters.back()->myEmitter.myNumVertices, 4);
	}
	QR_View view(nullptr);
	view.BeginFrame(false, 0);
	view.Activate();
	QR_BatchTestQueue(view, {&emitters[0]->myEmitter, &emitters[1]->myEmitter, &emitters[2]->myEmitter});
	world.myRender.myLog.myLines.clear();
	view.RenderObjects();
	const std::vector<std::string> draws = QR_BatchTestLines(world.myRender.myLog, "DrawIndexedVertexBufferRange");
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_NE(draws[0].find("first=0 vertices=12 firstindex=0 primitives=6"), std::string::npos) << draws[0];
	EXPECT_EQ(batcher.myMergedEmitters, 2);
	view.EndFrame(false);
	QR_View::ourCurrentView = nullptr;
	world.myRender.myParticleBatcher = nullptr;
	emitters.clear();
	batcher.Release();
}

// With a view, an emitter is culled beyond its remove distance, faded
// towards it and queues its particle item when it is drawn.
TEST(QR_ParticleSimulation, ViewDistanceCullsFadesAndQueuesTheEmitter)
{
	const struct
	{
		f32 myDistance;
		bool myQueuedFlag;
		f32 myFade;
	} cases[] = {{10.0f, true, 1.0f}, {150.0f, true, 0.5f}, {250.0f, false, 0.0f}};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		view.myLodScaleSquared = 1.0f;
		view.myCamera.SetNearFar(1.0f, 1000.0f);
		SimTestEmitter emitter("particles/still"); // remove distance 200
		emitter.myEmitter.myPlacement.m[3][2] = c.myDistance;
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 1, 0.0f);
		EXPECT_EQ(view.myDepthSortedQueue.size(), c.myQueuedFlag ? 1u : 0u) << c.myDistance;
		if (c.myQueuedFlag)
		{
			EXPECT_NEAR(emitter.myEmitter.myDistanceFade, c.myFade, 0.01f) << c.myDistance;
		}
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
}

// A far emitter that is not drawn updates on one frame in five (its slot),
// dropping the backlog of the frames between; near emitters and a throttle
// switched off (the world's console command "LimitLoddedPEUpdates") update
// every frame.
TEST(QR_ParticleSimulation, FarUndrawnEmittersUpdateOnTheirSlotFramesOnly)
{
	const struct
	{
		f32 myDistance;
		bool myThrottleFlag;
		std::vector<s32> myFrames; // the frames that spawn, one particle each
	} cases[] = {
		{10.0f, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
		{250.0f, true, {1, 5, 10}}, // frame 1: drawn once at creation
		{250.0f, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
	};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myDistance << (c.myThrottleFlag ? " throttled" : " not throttled"));
		QR_GenericParticleEmittor::ourLimitLoddedUpdatesFlag = c.myThrottleFlag;
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		view.myLodScaleSquared = 1.0f;
		view.myCamera.SetNearFar(1.0f, 1000.0f);
		SimTestEmitter emitter("particles/still"); // remove distance 200
		emitter.myEmitter.myPlacement.m[3][2] = c.myDistance;
		emitter.myEmitter.myUpdateSlot = 0;
		// Frames 0.125 s apart (exact in floats), interval 0.1: one particle a frame.
		SimTestClock(10.125f, 1, 0.0f);
		emitter.myEmitter.Start();
		for (s32 frame = 1; frame <= 10; ++frame)
			emitter.Frame(10.0f + 0.125f * f32(frame), frame, 0.125f);
		const std::vector<f32> births = emitter.BirthTimes();
		ASSERT_EQ(births.size(), c.myFrames.size());
		for (size_t i = 0; i < births.size(); ++i)
			EXPECT_FLOAT_EQ(births[i], 10.0f + 0.125f * f32(c.myFrames[i])) << i;
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
	QR_GenericParticleEmittor::ourLimitLoddedUpdatesFlag = true;
}

// An emitter whose sphere is outside its view spawns nothing and drops the
// backlog: back in view, it spawns what is due from then on, not a burst.
TEST(QR_ParticleSimulation, EmittersOutsideTheViewSpawnNothingAndDropTheirBacklog)
{
	const struct
	{
		const char* myName;
		f32 myPlace[3];
		s32 myOutside; // particles after eight frames there
		s32 myBack; // after one more frame in front of the camera
	} cases[] = {
		{"in front", {0.0f, 0.0f, 10.0f}, 8, 9},
		{"behind", {0.0f, 0.0f, -20.0f}, 0, 1},
		{"beside", {100.0f, 0.0f, 10.0f}, 0, 1},
	};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		view.myLodScaleSquared = 1.0f;
		view.myCamera.SetNearFar(1.0f, 1000.0f);
		SimTestEmitter emitter("particles/still");
		for (s32 axis = 0; axis < 3; ++axis)
			emitter.myEmitter.myPlacement.m[3][axis] = c.myPlace[axis];
		SimTestClock(10.125f, 1, 0.0f);
		emitter.myEmitter.Start();
		for (s32 frame = 1; frame <= 8; ++frame)
			emitter.Frame(10.0f + 0.125f * f32(frame), frame, 0.125f);
		EXPECT_EQ(emitter.myEmitter.myNumParticles, c.myOutside);
		emitter.myEmitter.myPlacement.m[3][0] = emitter.myEmitter.myPlacement.m[3][1] = 0.0f;
		emitter.myEmitter.myPlacement.m[3][2] = 10.0f;
		emitter.Frame(11.125f, 9, 0.125f);
		EXPECT_EQ(emitter.myEmitter.myNumParticles, c.myBack);
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
}

// Below particle setting 2 an emitter beyond a tenth of its remove distance
// squared emits at 1.1 - d^2 / remove^2 of the rate (150 of 200: 0.5375).
TEST(QR_ParticleSimulation, LowSettingsThinOutFarEmitters)
{
	const struct
	{
		s32 mySetting;
		f32 myDistance;
		s32 myCount; // after a first frame and one second
	} cases[] = {{3, 150.0f, 11}, {1, 10.0f, 11}, {1, 150.0f, 5}};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "setting " << c.mySetting << " at " << c.myDistance);
		world.myRender.mySettings.myParticlesPerfSetting = c.mySetting;
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		view.myLodScaleSquared = 1.0f;
		view.myCamera.SetNearFar(1.0f, 1000.0f);
		SimTestEmitter emitter("particles/still"); // remove distance 200
		emitter.myEmitter.myPlacement.m[3][2] = c.myDistance;
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 1, 0.0f);
		emitter.Frame(11.0f, 2, 1.0f);
		EXPECT_EQ(emitter.myEmitter.myNumParticles, c.myCount);
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
	world.myRender.mySettings.myParticlesPerfSetting = 3;
}

// A second update in one frame, for another view, queues the emitter's item
// in that view only when its sphere is in it.
TEST(QR_ParticleSimulation, SecondUpdateInAFrameQueuesOnlyInAViewThatSeesTheEmitter)
{
	const struct
	{
		f32 mySecondCameraZ;
		size_t myQueued;
	} cases[] = {{-5.0f, 1u}, {40.0f, 0u}}; // the emitter at z 10 before or behind the second camera
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mySecondCameraZ);
		SimTestEmitter emitter("particles/still");
		QR_View first(nullptr);
		first.myCamera.SetNearFar(1.0f, 1000.0f);
		first.BeginFrame(false, 0);
		first.Activate();
		first.myLodScaleSquared = 1.0f;
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 1, 0.0f);
		ASSERT_EQ(first.myDepthSortedQueue.size(), 1u);
		first.EndFrame(false);
		QR_View second(nullptr);
		second.myCamera.myWorldMatrix.m[3][2] = c.mySecondCameraZ;
		second.myCamera.SetNearFar(1.0f, 1000.0f);
		second.BeginFrame(false, 0);
		second.Activate();
		second.myLodScaleSquared = 1.0f;
		emitter.Frame(10.0f, 1, 0.0f);
		EXPECT_EQ(second.myDepthSortedQueue.size(), c.myQueued);
		second.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
	}
}

namespace
{
	// The ground of the collision tests: the plane y = 0, hit from above.
	s32 theSimGroundEnds = 0;
	bool SimGroundTest(const f32 (&aFrom)[3], const f32 (&aTo)[3], f32 (&aHit)[3], f32 (&aNormal)[3], s32)
	{
		if (aFrom[1] < 0.0f || aTo[1] >= 0.0f)
			return false;
		const f32 s = aFrom[1] / (aFrom[1] - aTo[1]);
		for (s32 k = 0; k < 3; ++k)
		{
			aHit[k] = aFrom[k] + (aTo[k] - aFrom[k]) * s;
			aNormal[k] = k == 1 ? 1.0f : 0.0f;
		}
		return true;
	}
	void SimGroundEnd()
	{
		++theSimGroundEnds;
	}

	// What the ground under a spawn point answers.
	u32 theSimGroundMaterial = 0;
	u32 SimGroundInfo(const f32 (&)[3], u32& aTintOut)
	{
		aTintOut = 0x804020;
		return theSimGroundMaterial;
	}
}

// A PHYSICAL particle (3 units above the ground, falling at 2 a second,
// drifting on x or straight down) without the collision hook falls through;
// with it, it is tested once it has moved (in any coordinate: one falling
// straight down keeps its x), lands, bounces and is never drawn
// below 0.9 of its size over the ground, then rests, fades and dies, and
// every simulation ends the collisions.
TEST(QR_ParticleSimulation, PhysicalParticlesLandBounceAndRestOnTheGround)
{
	const struct
	{
		bool myGroundFlag;
		f32 myDrift; // velocity on x
	} cases[] = {{false, 0.5f}, {true, 0.5f}, {true, 0.0f}};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		const bool groundFlag = c.myGroundFlag;
		SCOPED_TRACE(testing::Message() << (groundFlag ? "ground" : "no ground") << ", drift " << c.myDrift);
		QR_ParticleHooks::ourTestCollision = groundFlag ? &SimGroundTest : nullptr;
		QR_ParticleHooks::ourEndCollisions = groundFlag ? &SimGroundEnd : nullptr;
		theSimGroundEnds = 0;
		SimTestEmitter emitter("particles/falling");
		ASSERT_NE(emitter.myDefinition, nullptr);
		emitter.myDefinition->myVelocityMin[0] = emitter.myDefinition->myVelocityMax[0] = c.myDrift;
		emitter.myEmitter.myPlacement.m[3][1] = 3.0f;
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		f32 lowest = 1e9f;
		bool landed = false;
		s32 simulations = 0;
		s32 frame = 1;
		for (; frame <= 200 && emitter.myEmitter.IsActive(); ++frame)
		{
			const bool alive = frame == 1 || emitter.myEmitter.myNumParticles > 0;
			emitter.Frame(10.0f + 0.1f * f32(frame), frame, 0.1f);
			if (frame == 1)
				emitter.myEmitter.StopEmitting();
			simulations += alive;
			if (emitter.myEmitter.myNumParticles == 0)
				continue;
			landed = landed || (emitter.myEmitter.myParticles[0].myParticleFlags & QR_Particle::FLAG_LANDED);
			if (emitter.myEmitter.myNumVertices > 0)
				lowest = std::min(lowest, emitter.QuadCentre(0, 1));
		}
		EXPECT_EQ(landed, groundFlag);
		if (groundFlag)
		{
			EXPECT_GE(lowest, 0.9f - 1e-4f);
			EXPECT_FALSE(emitter.myEmitter.IsActive()) << "still bouncing after " << frame << " frames";
			EXPECT_EQ(theSimGroundEnds, simulations);
		}
		else
		{
			EXPECT_LT(lowest, -1.0f);
			EXPECT_EQ(theSimGroundEnds, 0);
		}
	}
	QR_ParticleHooks::ourTestCollision = nullptr;
	QR_ParticleHooks::ourEndCollisions = nullptr;
}

// The ground under a spawn point of a definition with MATERIAL grass and
// TINTCOLOR: another material cancels the particle, grass or none spawns it
// tinted by the ground (channel c x tint >> 7, 255 from 32768 on) while the
// renderer's tint switch is on.
TEST(QR_ParticleSimulation, GroundMaterialCancelsSpawnsAndItsTintColoursThem)
{
	const struct
	{
		const char* myMaterial;
		bool myTintSwitch;
		s32 myParticles;
		u8 myBlueGreenRed[3];
	} cases[] = {
		{"grass", true, 1, {63, 127, 255}}, // tint 0x804020 on white
		{"sand", true, 0, {}},
		{nullptr, true, 1, {63, 127, 255}},
		{"grass", false, 1, {255, 255, 255}},
	};
	QR_ParticleTestWorld world;
	QR_ParticleHooks::ourGetGroundInfo = &SimGroundInfo;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << (c.myMaterial ? c.myMaterial : "none") << " switch " << c.myTintSwitch);
		theSimGroundMaterial = c.myMaterial ? QC_HashString(c.myMaterial) : 0;
		QR_GenericParticleEmittor::ourEnableTintColorFlag = c.myTintSwitch;
		SimTestEmitter emitter("particles/tinted");
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		emitter.Frame(10.0f, 1, 0.0f);
		ASSERT_EQ(emitter.myEmitter.myNumParticles, c.myParticles);
		if (c.myParticles == 0)
			continue;
		ASSERT_EQ(emitter.myEmitter.myNumVertices, 4);
		for (s32 k = 0; k < 3; ++k)
			EXPECT_EQ(emitter.myEmitter.myVertices[size_t(12 + k)], c.myBlueGreenRed[k]) << k;
	}
	QR_GenericParticleEmittor::ourEnableTintColorFlag = true;
	QR_ParticleHooks::ourGetGroundInfo = nullptr;
}

// Each spawned particle carries an emitter of every sub-definition, placed
// at the particle's last position and emitting there; Kill deletes them.
TEST(QR_ParticleSimulation, SubEmittersFollowTheirParticlesAndGoWithKill)
{
	QR_ParticleTestWorld world;
	SimTestEmitter emitter("particles/falling_parent");
	emitter.myEmitter.myPlacement.m[3][0] = 3.0f;
	SimTestClock(10.0f, 1, 0.0f);
	emitter.myEmitter.Start();
	for (s32 frame = 1; frame <= 5; ++frame)
		emitter.Frame(10.0f + 0.125f * f32(frame - 1), frame, 0.125f);
	ASSERT_EQ(emitter.myEmitter.myNumParticles, 1);
	ASSERT_EQ(emitter.myEmitter.mySubEmitters.size(), 1u);
	auto* sub = dynamic_cast<QR_GenericParticleEmittor*>(emitter.myEmitter.mySubEmitters[0].myEmitter.get());
	ASSERT_NE(sub, nullptr);
	EXPECT_TRUE(sub->IsActive());
	EXPECT_EQ(sub->GetSharedData(), emitter.myDefinition->mySubDefinitions[0]);
	EXPECT_FLOAT_EQ(sub->myWorldMatrix.m[3][0], 3.0f);
	EXPECT_FLOAT_EQ(sub->myWorldMatrix.m[3][2], 10.0f);
	EXPECT_EQ(sub->myNumParticles, 5); // one a frame (interval 0.1, frames 0.125 s apart)
	emitter.myEmitter.Kill();
	EXPECT_TRUE(emitter.myEmitter.mySubEmitters.empty());
}

// While the world collects heat haze, post-effect emitters append each quad
// to their definition's lists (four vertices with the additive alpha, six
// indices of the quad pattern), which start afresh every frame; without the
// switch nothing is collected. Their particles are not batched.
TEST(QR_ParticleSimulation, HeatHazeQuadsAreCollectedIntoTheDefinitionOncePerFrame)
{
	QR_ParticleTestWorld world;
	for (bool collectFlag : {true, false})
	{
		SCOPED_TRACE(collectFlag ? "collecting" : "not collecting");
		QR_GenericParticleEmittor::ourCollectHeatHazeFlag = collectFlag;
		SimTestEmitter first("particles/heathaze", 1);
		SimTestEmitter second("particles/heathaze", 2);
		second.myEmitter.myPlacement.m[3][0] = 2.0f;
		QR_SharedGenericParticleData& shared = *first.myDefinition;
		ASSERT_EQ(&shared, second.myDefinition);
		shared.myPostFxVertices.clear();
		shared.myPostFxIndices.clear();
		SimTestClock(10.0f, 1, 0.0f);
		first.myEmitter.Start();
		second.myEmitter.Start();
		for (s32 frame = 1; frame <= 2; ++frame)
		{
			first.Frame(10.0f, frame, 0.0f);
			second.Frame(10.0f, frame, 0.0f);
			if (!collectFlag)
			{
				EXPECT_TRUE(shared.myPostFxVertices.empty());
				continue;
			}
			ASSERT_EQ(shared.myPostFxVertices.size(), 8u) << "frame " << frame;
			EXPECT_EQ(shared.myPostFxIndices, (std::vector<u16>{0, 1, 3, 1, 2, 3, 4, 5, 7, 5, 6, 7}));
			EXPECT_EQ(shared.myPostFxVertices[0].myColor >> 24, 100u);
			f32 centres[2] = {};
			for (size_t v = 0; v < 8; ++v)
				centres[v / 4] += shared.myPostFxVertices[v].myPosition[0] / 4.0f;
			EXPECT_NEAR(centres[1] - centres[0], 2.0f, 1e-4f); // the second emitter's quad
		}
		QR_ViewItem item;
		s32 position = 0;
		EXPECT_TRUE(first.myEmitter.FillBuffers(item, nullptr, position, 1000, nullptr, position, 0));
		EXPECT_EQ(item.myParticleFirstVertex, -2);
	}
	QR_GenericParticleEmittor::ourCollectHeatHazeFlag = false;
}

// Streaks of still particles left by an emitter 10 in front of the camera
// moving along x (one particle a frame), size 1 on a 64 x 32 texture:
// STREAK walks from the oldest particle and gives each a pair of vertices
// across the ribbon (y -/+ 1), u running along it by the segment length x
// width / height x 0.5, v the frame's top and bottom, and writes two
// triangles a segment after its vertex offset (a running 100 bytes starts
// at 120, vertex 5); a spawn within 0.2 of the last one moves the newest
// particle. STRETCHSTREAK keeps two particles, the newest following the
// emitter, walks from the newest (so w points the other way), takes corners
// 0, 1 and then 3, 2, starts on a whole quad, and draws nothing while its
// two particles are within 0.01.
TEST(QR_ParticleSimulation, StreaksGiveEachParticleAPairAcrossTheRibbon)
{
	const struct
	{
		const char* myName;
		std::vector<f32> myPlaces; // x of the emitter at each frame
		s32 myParticles;
		f32 myFirstY; // of each pair's first vertex: w turns with the walk
		std::vector<f32> myU; // of the vertices, in order
		std::vector<f32> myV;
		std::vector<u16> myIndices;
	} cases[] = {
		{"particles/streak", {0.0f, 1.0f, 2.0f}, 3, -1.0f, {0, 0, 1, 1, 2, 2}, {0, 1, 0, 1, 0, 1},
			{5, 6, 7, 6, 8, 7, 7, 8, 9, 8, 10, 9}},
		{"particles/streak", {0.0f, 1.0f, 1.1f}, 2, -1.0f, {0, 0, 1.1f, 1.1f}, {0, 1, 0, 1}, {5, 6, 7, 6, 8, 7}},
		{"particles/stretch", {0.0f, 1.0f}, 2, 1.0f, {0, 1, 0, 1}, {0, 0, 1, 1}, {}},
		{"particles/stretch", {0.0f, 1.0f, 2.0f}, 2, 1.0f, {0, 1, 0, 1}, {0, 0, 1, 1}, {}},
		{"particles/stretch", {0.0f, 0.005f}, 2, 1.0f, {}, {}, {}},
	};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.myName << " over " << c.myPlaces.size() << " frames");
		SimTestEmitter emitter(c.myName);
		SimTestClock(10.0f, 1, 0.0f);
		emitter.myEmitter.Start();
		for (size_t frame = 0; frame < c.myPlaces.size(); ++frame)
		{
			emitter.myEmitter.myPlacement.m[3][0] = c.myPlaces[frame];
			emitter.Frame(10.0f + 0.125f * f32(frame), s32(frame) + 1, 0.125f);
		}
		ASSERT_EQ(emitter.myEmitter.myNumParticles, c.myParticles);
		ASSERT_EQ(emitter.myEmitter.myNumVertices, s32(c.myU.size()));
		for (size_t v = 0; v < c.myU.size(); ++v)
		{
			f32 vertex[6];
			std::memcpy(vertex, emitter.myEmitter.myVertices.data() + v * 24, 12);
			std::memcpy(vertex + 4, emitter.myEmitter.myVertices.data() + v * 24 + 16, 8);
			EXPECT_NEAR(vertex[1], v % 2 == 0 ? c.myFirstY : -c.myFirstY, 1e-5f) << v; // across the ribbon
			EXPECT_NEAR(vertex[4], c.myU[v], 1e-5f) << v;
			EXPECT_NEAR(vertex[5], c.myV[v], 1e-5f) << v;
		}
		std::vector<u8> vertices(4096);
		std::vector<u16> indices(64, 0xffff);
		QR_ViewItem item;
		s32 vertexPosition = 100;
		s32 indexPosition = 0;
		ASSERT_TRUE(emitter.myEmitter.FillBuffers(item, vertices.data(), vertexPosition, 4096, indices.data(), indexPosition, 64));
		EXPECT_EQ(indexPosition, s32(c.myIndices.size()));
		EXPECT_EQ(std::vector<u16>(indices.begin(), indices.begin() + indexPosition), c.myIndices);
		EXPECT_EQ(item.myParticleFirstVertex, c.myU.empty() ? -2 : c.myIndices.empty() ? 192 : 120);
	}
}

// Two streak emitters of one definition draw in one call: STREAK ribbons
// through the batcher's particle index buffer from the indices the first one
// wrote (2 x 12 indices, 8 triangles), STRETCHSTREAK quads (one each)
// through the pair quad indices.
TEST(QR_ParticleSimulation, MergedStreaksDrawWithTheirTypesIndices)
{
	const struct
	{
		const char* myName;
		bool myRibbonFlag;
		s32 myVertices; // of each emitter
		s32 myPrimitives;
	} cases[] = {{"particles/streak", true, 6, 8}, {"particles/stretch", false, 4, 4}};
	QR_ParticleTestWorld world;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.myName);
		QR_ParticleRender batcher;
		ASSERT_TRUE(batcher.Setup());
		world.myRender.myParticleBatcher = &batcher;
		QR_BatchTestDrawer drawer(&batcher);
		std::vector<std::unique_ptr<SimTestEmitter>> emitters;
		for (u32 e = 0; e < 2; ++e)
		{
			emitters.push_back(std::make_unique<SimTestEmitter>(c.myName, 1 + e));
			SimTestClock(10.0f, 1, 0.0f);
			emitters.back()->myEmitter.Start();
			for (s32 frame = 0; frame < 3; ++frame)
			{
				emitters.back()->myEmitter.myPlacement.m[3][0] = f32(frame);
				emitters.back()->myEmitter.myPlacement.m[3][1] = f32(e);
				emitters.back()->Frame(10.0f + 0.125f * f32(frame), frame + 1, 0.125f);
			}
			ASSERT_EQ(emitters.back()->myEmitter.myNumVertices, c.myVertices);
		}
		QR_View view(nullptr);
		view.BeginFrame(false, 0);
		view.Activate();
		QR_BatchTestQueue(view, {&emitters[0]->myEmitter, &emitters[1]->myEmitter});
		world.myRender.myLog.myLines.clear();
		view.RenderObjects();
		const std::vector<std::string> draws = QR_BatchTestLines(world.myRender.myLog, "DrawIndexedVertexBufferRange");
		ASSERT_EQ(draws.size(), 1u);
		const QR_IndexBuffer* expected = c.myRibbonFlag ? batcher.myIndexBuffer : batcher.myPairQuadIndices;
		EXPECT_NE(draws[0].find(" " + static_cast<const QR_RecordingIndexBuffer*>(expected)->myLabel + " "), std::string::npos)
			<< draws[0];
		EXPECT_NE(draws[0].find("primitives=" + std::to_string(c.myPrimitives)), std::string::npos) << draws[0];
		// Without prepared vertices (the shadow pass) each emitter's ribbon is
		// locked with its own segment indices and drawn alone.
		if (c.myRibbonFlag)
		{
			world.myRender.myLog.myLines.clear();
			emitters[0]->myEmitter.Draw({&emitters[1]->myEmitter}, -1, -1);
			const std::vector<std::string> direct = QR_BatchTestLines(world.myRender.myLog, "DrawIndexedVertexBuffer ");
			ASSERT_EQ(direct.size(), 2u);
			for (const std::string& line : direct)
				EXPECT_NE(line.find("vertices=6 primitives=4"), std::string::npos) << line;
		}
		view.EndFrame(false);
		QR_View::ourCurrentView = nullptr;
		world.myRender.myParticleBatcher = nullptr;
		emitters.clear();
		batcher.Release();
	}
}
