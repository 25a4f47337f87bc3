#include "PLG_WorkerPool.h"

#include "PLG_MatchContext.h"
#include "QC_Debug.h"

#include <algorithm>
#include <cfenv>
#include <chrono>

namespace
{
	// How long a thread spins for what it waits for before it sleeps.
	constexpr std::chrono::microseconds locSpinTime{50};

	// Spins until aDone() or the spin time is over; true when done.
	template <typename F>
	bool locSpin(const F& aDone)
	{
		const auto until = std::chrono::steady_clock::now() + locSpinTime;
		for (u32 i = 1;; ++i)
		{
			if (aDone())
				return true;
#if defined(__x86_64__) || defined(__i386__)
			__builtin_ia32_pause();
#endif
			if (i % 64 == 0 && std::chrono::steady_clock::now() > until)
				return aDone();
		}
	}

	// The cursor: the run in the high 32 bits, then the item count of the
	// run and the next item to hand out, 16 bits each, so that a late
	// worker never reads the next run's count as its own.
	constexpr u32 locRunOf(u64 aCursor) { return u32(aCursor >> 32); }
	constexpr s32 locCountOf(u64 aCursor) { return s32((aCursor >> 16) & 0xFFFF); }
	constexpr s32 locItemOf(u64 aCursor) { return s32(aCursor & 0xFFFF); }
	constexpr u64 locCursor(u32 aRun, s32 aCount, s32 anItem) { return (u64(aRun) << 32) | (u64(aCount) << 16) | u64(anItem); }
	constexpr s32 locMostItems = 0xFFFF;
}

PLG_WorkerPool::~PLG_WorkerPool()
{
	PrivStop();
}

void PLG_WorkerPool::SetWorkerCount(u32 aCount)
{
	aCount = std::min(aCount, ourMaxWorkers);
	if (aCount == GetWorkerCount())
		return;
	PrivStop();
	myStopFlag.store(false);
	myThreads.reserve(aCount);
	const u64 seen = myCursor.load() >> 32;
	for (u32 i = 0; i < aCount; ++i)
		myThreads.emplace_back([this, seen] { PrivWork(seen); });
}

void PLG_WorkerPool::PrivStop()
{
	{
		std::lock_guard<std::mutex> lock(myMutex);
		myStopFlag.store(true);
	}
	myStart.notify_all();
	for (std::thread& thread : myThreads)
		thread.join();
	myThreads.clear();
}

bool PLG_WorkerPool::PrivTake(u32 aRun, s32& aBegin, s32& anEnd, s32& aCount)
{
	u64 cursor = myCursor.load(std::memory_order_acquire);
	for (;;)
	{
		const s32 next = locItemOf(cursor);
		const s32 count = locCountOf(cursor);
		if (locRunOf(cursor) != aRun || next >= count)
			return false;
		// The run has items left, so the caller is still in it: its chunk
		// size stands.
		const s32 end = std::min(next + myChunk.load(std::memory_order_relaxed), count);
		if (myCursor.compare_exchange_weak(cursor, locCursor(aRun, count, end), std::memory_order_acq_rel, std::memory_order_acquire))
		{
			aBegin = next;
			anEnd = end;
			aCount = count;
			return true;
		}
	}
}

void PLG_WorkerPool::PrivFinish(s32 aDone, s32 aRunCount)
{
	// The run's count as the cursor gave it: once the last item is done the
	// caller may already have set up the next run.
	if (myDoneCount.fetch_add(aDone, std::memory_order_acq_rel) + aDone != aRunCount)
		return;
	{
		// Under the lock: the caller sleeps or sees the count.
		std::lock_guard<std::mutex> lock(myMutex);
	}
	myDone.notify_one();
}

void PLG_WorkerPool::Run(s32 aCount, const Job& aJob)
{
	const u32 threads = GetWorkerCount() + 1;
	if (threads == 1 || aCount <= 1 || aCount > locMostItems)
	{
		aJob(0, std::max(aCount, 0));
		return;
	}
	++mySharedRuns;
	const PLG_MatchContext::WorkerView view = PLG_MatchContext::ShareInstalled();
	// The workers compute as the caller does (rounding, flushed denormals
	// and the rest of the floating-point environment are per thread).
	(void)std::fegetenv(&myFloatEnvironment);
	const u32 run = locRunOf(myCursor.load()) + 1;
	myJob = &aJob;
	myChunk.store(std::max<s32>(1, aCount / s32(threads * ourChunksPerThread)), std::memory_order_relaxed);
	myView = &view;
	myDoneCount.store(0);
	{
		// Under the lock: a worker that found no new run and is about to
		// sleep sees this one, or is woken by the notification.
		std::lock_guard<std::mutex> lock(myMutex);
		myCursor.store(locCursor(run, aCount, 0), std::memory_order_release);
	}
	myStart.notify_all();
	s32 begin = 0;
	s32 end = 0;
	s32 count = 0;
	while (PrivTake(run, begin, end, count))
	{
		aJob(begin, end);
		PrivFinish(end - begin, count);
	}
	const auto doneFlag = [this, aCount] { return myDoneCount.load(std::memory_order_acquire) == aCount; };
	if (!locSpin(doneFlag))
	{
		std::unique_lock<std::mutex> lock(myMutex);
		myDone.wait(lock, doneFlag);
	}
	if (const u32 draws = myDrawErrors.exchange(0); draws > 0)
		QC_ERROR("PLG_WorkerPool: %u chunk(s) drew from the match's generator on a worker: the results differ from a run without workers", draws);
}

void PLG_WorkerPool::PrivWork(u64 aSeen)
{
	u32 seen = u32(aSeen);
	const auto startFlag = [&] { return myStopFlag.load(std::memory_order_relaxed) || locRunOf(myCursor.load(std::memory_order_acquire)) != seen; };
	for (;;)
	{
		if (!locSpin(startFlag))
		{
			std::unique_lock<std::mutex> lock(myMutex);
			myStart.wait(lock, startFlag);
		}
		if (myStopFlag.load())
			return;
		seen = locRunOf(myCursor.load(std::memory_order_acquire));
		s32 begin = 0;
		s32 end = 0;
		s32 count = 0;
		// The job and the view are the run's while it has items to take:
		// the caller waits for every item taken.
		if (!PrivTake(seen, begin, end, count))
			continue;
		const PLG_MatchContext::WorkerScope scope(*static_cast<const PLG_MatchContext::WorkerView*>(myView));
		std::fenv_t own;
		(void)std::fegetenv(&own);
		(void)std::fesetenv(&myFloatEnvironment);
		const Job& job = *myJob;
		do
		{
			job(begin, end);
			if (scope.HasDrawn())
				myDrawErrors.fetch_add(1, std::memory_order_relaxed);
			PrivFinish(end - begin, count);
		} while (PrivTake(seen, begin, end, count));
		(void)std::fesetenv(&own);
	}
}
