// The movie player's preloaded pages on the GL renderer owner (headless)
// with the harbor's demo presentation and the process's worker pool: a page
// loads on a worker and the first page of the presentation takes it, and
// its model drawn from buffers a worker made; a preload of the same movie
// (any case) keeps the page; one of another movie waits for the page
// running and replaces it; the main thread's waits, while it holds the
// renderer's and the allocator's locks that the load needs, end. A guard
// thread fails the run instead of letting a deadlock hang it.
#include "PL3D_RenderFrameFixture.h"

#include "TV3D_RAdeziPage.h"
#include "TV3D_RAdeziPlayer.h"

#include "QC_Memory.h"
#include "QI_Time.h"
#include "QM_Movie.h"
#include "QR_Render.h"
#include "QR_RenderLockRelease.h"
#include "QS2_Engine.h"
#include "QS2_MilesEngine.h"
#include "QT_Mutex.h"
#include "QT_Supervisor.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
	// As the demo presentation's pages name it: a page takes a preloaded
	// movie of exactly its own name.
	const char* const locDemoMovie = "movies\\demo\\harbor_demo.lws";
	// The same scene under another name.
	const char* const locOtherMovie = "movies\\demo\\harbor_demo.movie";

	// Ends the process with a message when its scope has not ended within
	// a generous time: a deadlock fails the test instead of hanging it.
	class locDeadlockGuard
	{
	public:
		explicit locDeadlockGuard(const char* aWhat)
			: myThread([this, aWhat] {
				std::unique_lock<std::mutex> lock(myMutex);
				if (!myCondition.wait_for(lock, std::chrono::seconds(120), [this] { return myDoneFlag; }))
				{
					std::fprintf(stderr, "Deadlock: %s did not end within 120 seconds\n", aWhat);
					std::abort();
				}
			})
		{
		}
		~locDeadlockGuard()
		{
			{
				std::lock_guard<std::mutex> lock(myMutex);
				myDoneFlag = true;
			}
			myCondition.notify_one();
			myThread.join();
		}

	private:
		std::mutex myMutex;
		std::condition_variable myCondition;
		bool myDoneFlag = false;
		std::thread myThread;
	};

	class TV3D_RAdeziPreloadTest : public PL3D_RenderFrameTest
	{
	protected:
		void SetUp() override
		{
			PL3D_RenderFrameTest::SetUp();
			TV3D_RAdeziPlayer::ourLinks = TV3D_RAdeziPlayer::Links();
			ASSERT_EQ(QT_Supervisor::GetProcessSupervisor(), nullptr);
			ASSERT_TRUE(QT_Supervisor::CreateProcessSupervisor());
		}
		void TearDown() override
		{
			// The workers end, with their GL contexts, before the renderer.
			QT_Supervisor::DestroyProcessSupervisor();
			QI_Time::ourElapsedTime = 0.0f;
			PL3D_RenderFrameTest::TearDown();
		}

		// The red pixels of the demo's tank in a drawn frame.
		static s32 RedPixels(const std::vector<u32>& aFrame)
		{
			s32 count = 0;
			for (u32 pixel : aFrame)
				count += ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) < 100 ? 1 : 0;
			return count;
		}
	};
}

TEST_F(TV3D_RAdeziPreloadTest, APageLoadsOnAWorkerAndThePresentationsFirstPageTakesIt)
{
	// The page alone: queued on the pool, its movie loaded with the tank.
	{
		TV3D_RAdeziPage page(locDemoMovie, "", nullptr);
		ASSERT_TRUE(page.Start(true, QT_Supervisor::GetProcessSupervisor()));
		EXPECT_FALSE(page.Start(true, QT_Supervisor::GetProcessSupervisor())) << "started once only";
		std::unique_ptr<QM_Movie> movie = page.TakeMovie();
		ASSERT_NE(movie, nullptr) << myLog.Joined();
		EXPECT_EQ(page.TakeMovie(), nullptr) << "taken once";
		EXPECT_EQ(page.TakeSound().mySound, nullptr);
		s32 models = 0;
		for (const QM_MovieItem* item : movie->myItems)
			models += item->myType == QM_ITEM_MODEL && item->GetMainObject() ? 1 : 0;
		EXPECT_EQ(models, 1);
	}
	// A page whose movie cannot be loaded gives none; without a pool the
	// load runs at once. Its narration is made, not started, and taken.
	QS2_MilesEngine::ourRenderOnDemandFlag = true;
	ASSERT_TRUE(QS2_MilesEngine::Create("", 2, nullptr)) << myLog.Joined();
	{
		const std::string narration = std::string(TVN_SOUND_FIXTURES) + "/tone_a_44k.wav";
		TV3D_RAdeziPage page("movies/demo/none.lws", narration.c_str(), nullptr);
		EXPECT_FALSE(page.Start(true, nullptr));
		EXPECT_EQ(page.TakeMovie(), nullptr);
		TV3D_RAdeziSound sound = page.TakeSound();
		ASSERT_NE(sound.mySound, nullptr) << myLog.Joined();
		EXPECT_EQ(sound.myFile, narration);
		EXPECT_FALSE(sound.mySound->IsPlaying());
		sound.mySound->Destroy();
		EXPECT_EQ(page.TakeSound().mySound, nullptr);
	}
	QS2_Engine::Shutdown();
	QS2_MilesEngine::ourRenderOnDemandFlag = false;

	ASSERT_NE(myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr), nullptr) << myLog.Joined();
	TV3D_RAdeziPlayer player;
	player.Preload(locDemoMovie, "", true);
	const TV3D_RAdeziPage* page = player.GetPreloadedPage();
	ASSERT_NE(page, nullptr);
	EXPECT_EQ(page->GetOwner(), &player);
	// The same movie named in another case: the page stays as it is.
	player.Preload("MOVIES\\Demo\\Harbor_Demo.LWS", "", true);
	EXPECT_EQ(player.GetPreloadedPage(), page);
	EXPECT_EQ(player.GetPreloadedFile(), locDemoMovie);

	ASSERT_TRUE(player.Start("movies/demo/harbor_demo.ice", "HarborDemo")) << myLog.Joined();
	EXPECT_EQ(player.GetPreloadedPage(), nullptr) << "the first page took the preloaded one";
	ASSERT_NE(player.GetBriefingRoom(), nullptr);
	ASSERT_NE(player.GetMovie(), nullptr);
	// The start frames hold the movie at its start; the tank, whose buffers
	// a worker made, is drawn by the render thread.
	QI_Time::ourElapsedTime = 0.0f;
	player.Update();
	player.Update();
	static TV3D_RAdeziPlayer* locPlayer = nullptr;
	locPlayer = &player;
	PL3D_Render::ourRenderGuiHook = [](bool) { locPlayer->RenderOutOfMap(); };
	const std::vector<u32> frame = DrawFrame();
	PL3D_Render::ourRenderGuiHook = nullptr;
	locPlayer = nullptr;
	// The tank's red hull and turret (its tracks are dark) over the page's
	// blue backdrop.
	EXPECT_GT(RedPixels(frame), 6000) << myLog.Joined();

	// The page's own preload event brings the next page's movie (the same
	// scene) back in the background.
	const s32 page0 = player.GetCurrentPage();
	EXPECT_EQ(page0, 0);
	player.CheckEvents(0, 1.0f, 1.5f);
	ASSERT_NE(player.GetPreloadedPage(), nullptr);
	EXPECT_EQ(player.GetPreloadedFile(), locDemoMovie);
	player.ChangePage(1);
	EXPECT_EQ(player.GetPreloadedPage(), nullptr);
	EXPECT_NE(player.GetMovie(), nullptr);
	// Unloading waits for and deletes a page still preloaded.
	player.Preload(locOtherMovie, "", true);
	player.Unload();
	EXPECT_EQ(player.GetPreloadedPage(), nullptr);
}

TEST_F(TV3D_RAdeziPreloadTest, WaitsWhileHoldingTheRenderAndAllocatorLocksLetTheLoadFinish)
{
	TV3D_RAdeziPlayer player;
	locDeadlockGuard guard("a preload's wait under the main thread's locks");
	QT_Mutex& allocator = QC_GetAllocatorMutex();
	// As in the frame: the device and resource locks, and the allocator's
	// lock twice over; a page's load takes both render locks for its model.
	QR_Render::EnterDeviceLock();
	QR_Render::EnterResourceLock();
	QR_Render::EnterResourceLock();
	allocator.Lock();
	allocator.Lock();
	player.Preload(locOtherMovie, "", true);
	ASSERT_NE(player.GetPreloadedPage(), nullptr);
	// Another movie: the running page is waited for and deleted.
	player.Preload(locDemoMovie, "", true);
	EXPECT_EQ(player.GetPreloadedFile(), locDemoMovie);
	EXPECT_EQ(QR_RenderLockRelease::GetDeviceLockDepth(), 1);
	EXPECT_EQ(QR_RenderLockRelease::GetResourceLockDepth(), 2);
	EXPECT_EQ(allocator.GetLockCount(), 2);
	// The first page waits for and takes the one running now.
	const bool startedFlag = player.Start("movies/demo/harbor_demo.ice", "HarborDemo");
	EXPECT_EQ(player.GetPreloadedPage(), nullptr);
	EXPECT_NE(player.GetMovie(), nullptr);
	EXPECT_EQ(QR_RenderLockRelease::GetDeviceLockDepth(), 1);
	EXPECT_EQ(QR_RenderLockRelease::GetResourceLockDepth(), 2);
	EXPECT_EQ(allocator.GetLockCount(), 2);
	allocator.Unlock();
	allocator.Unlock();
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveResourceLock();
	QR_Render::LeaveDeviceLock();
	EXPECT_TRUE(startedFlag) << myLog.Joined();
	player.Unload();
}
