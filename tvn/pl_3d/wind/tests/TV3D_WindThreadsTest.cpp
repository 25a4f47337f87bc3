// The wind field's threads: an updater calling Update over and over as the
// player view's "Wind main thread" does, the system's calculation thread and
// the main thread's frames (SwapBuffers, GetWind). Run under
// ThreadSanitizer by `make tsan`.
#include "TV3D_WindCalculationThread.h"
#include "TV3D_WindEmitter.h"
#include "TV3D_WindSystem.h"

#include "QC_Math.h"
#include "QC_Vector3.h"
#include "QT_Thread.h"
#include "TestYieldUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
	class locUpdater : public QT_Thread
	{
	public:
		explicit locUpdater(TV3D_WindSystem& aSystem) : mySystem(aSystem) {}
		void Run() override
		{
			while (!IsStopRequested())
				mySystem.Update(this);
		}

	private:
		TV3D_WindSystem& mySystem;
	};

	// One emitter over the whole 1536 x 1536 map with a picture of one value
	// (200: a wind of 72 x 0.33 along +x in every cell).
	std::unique_ptr<TV3D_WindSystem> locWindySystem()
	{
		TV3D_WindEmitter::Desc desc;
		desc.myExtentX = 800.0f;
		desc.myExtentZ = 800.0f;
		desc.myPositionX = 768.0f;
		desc.myPositionZ = 768.0f;
		desc.myUVTranslationX = 2.0f;
		const std::vector<u8> pixels(16u * 16u, 200);
		TV3D_WindEmitter* emitter = TV3D_WindEmitter::Create(desc, "flat", pixels.data(), 16, 16, 0.0);
		EXPECT_NE(emitter, nullptr);
		return std::unique_ptr<TV3D_WindSystem>(TV3D_WindSystem::Create({emitter}, 1536.0f, 1536.0f, 0.0));
	}

	constexpr f32 locFlatWind = 72.0f * 0.33f;
}

// 600 frames, each taking a newer field than the last while the updater and
// the calculation thread go on; without wind entries the same frames see a
// field of zeros.
TEST(TV3D_WindThreadsTest, SixHundredFramesEachTakeANewerFieldAndWithoutWindEntriesTheFieldStaysZero)
{
	for (const bool windyFlag : {true, false})
	{
		std::unique_ptr<TV3D_WindSystem> system = windyFlag ? locWindySystem() : std::unique_ptr<TV3D_WindSystem>(TV3D_WindSystem::Create(nullptr, 1536.0f, 1536.0f, 0.0));
		ASSERT_TRUE(system);
		ASSERT_TRUE(system->GetCalculationThread()->IsRunning());
		locUpdater* updater = new locUpdater(*system);
		ASSERT_TRUE(updater->Start());
		const u32 frames = windyFlag ? 600u : 60u;
		u64 fields = 0; // the front field's number
		for (u32 frame = 0; frame < frames; ++frame)
		{
			system->SetTime(f64(frame) * 0.02);
			ASSERT_TRUE(system->SwapBuffers(updater)) << frame;
			const u64 now = system->GetFrontSerial();
			EXPECT_GT(now, fields);
			fields = now;
			const QC_Vector3f wind = system->GetWind(QC_Vector3f(100.0f + f32(frame), 0.0f, 1400.0f));
			EXPECT_NEAR(wind.x, windyFlag ? locFlatWind : 0.0f, 1e-4f) << frame;
			EXPECT_NEAR(wind.z, 0.0f, 1e-4f);
		}
		updater->StopAndDelete();
	}
}

// The calculation thread held while the updater waits for its half: the
// updater's stop returns at once (within 100 ms, a bounded wait on its
// running flag), and the frame that follows does not wait for a field.
TEST(TV3D_WindThreadsTest, StoppingTheUpdaterInTheMiddleOfAFieldReturnsAtOnceAndTheFrameGoesOn)
{
	std::unique_ptr<TV3D_WindSystem> system = locWindySystem();
	ASSERT_TRUE(system);
	TV3D_WindCalculationThread* calculation = system->GetCalculationThread();
	calculation->Suspend();
	// Resumed on every way out, so that the system's end can join it.
	struct Resumer
	{
		TV3D_WindCalculationThread* myThread;
		~Resumer() { myThread->Resume(); }
	} resumer{calculation};
	locUpdater* updater = new locUpdater(*system);
	ASSERT_TRUE(updater->Start());
	ASSERT_TRUE(TestYieldUntil([&] { return system->IsWaitingForCalculation(); }));
	const auto start = std::chrono::steady_clock::now();
	const auto deadline = start + std::chrono::milliseconds(100);
	updater->Stop();
	bool endedFlag = false;
	while (!(endedFlag = !updater->IsRunning()) && std::chrono::steady_clock::now() < deadline)
		QT_Sleep(0);
	EXPECT_TRUE(endedFlag) << "the updater still waits for the calculation thread";
	updater->StopAndDelete();
	EXPECT_EQ(system->GetFieldCount(), 0u);
	EXPECT_FALSE(system->SwapBuffers(nullptr));
}

// A calculation thread that ended (or never started): the updater computes
// both halves itself and the frames take its fields.
TEST(TV3D_WindThreadsTest, WithoutTheCalculationThreadTheUpdaterComputesWholeFields)
{
	std::unique_ptr<TV3D_WindSystem> system = locWindySystem();
	ASSERT_TRUE(system);
	system->GetCalculationThread()->Stop();
	ASSERT_TRUE(TestYieldUntil([&] { return !system->GetCalculationThread()->IsRunning(); }));
	locUpdater* updater = new locUpdater(*system);
	ASSERT_TRUE(updater->Start());
	for (u32 frame = 0; frame < 3; ++frame)
		ASSERT_TRUE(system->SwapBuffers(updater));
	updater->StopAndDelete();
	for (const f32 z : {10.0f, 1520.0f})
		EXPECT_NEAR(system->GetWind(QC_Vector3f(700.0f, 0.0f, z)).x, locFlatWind, 1e-4f) << z;
}
