// A small pool of worker threads for the parts of a match step whose work
// items are independent of each other: each item reads the match and writes
// only what belongs to it, so the result is the same for any number of
// workers, and the same as on the match's thread alone.
//
// Run hands the items 0 .. aCount - 1 out in small contiguous chunks to the
// calling thread and the workers, whichever asks first, and returns once
// every item ran. The calling thread works through the items itself and
// waits only for chunks a worker has begun: a worker that is slow to wake
// (a busy machine) takes no part. While they run, the workers see the
// match installed on the calling thread (PLG_MatchContext::WorkerScope):
// its services, read only, and compute in the caller's floating-point
// environment. An item must not draw from the match's generators; a draw
// made on a worker is reported as an error (its value came from a copy of
// the generator, not from the match's sequence).
//
// With no workers (the default), and for more than 65535 items, Run calls
// the job once on the calling thread for all items. The pool owns its
// threads; the destructor stops and joins them. Run, SetWorkerCount and the
// destructor are called from the match's thread only, one Run at a time.
#pragma once

#include "QC_Types.h"

#include <atomic>
#include <cfenv>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class PLG_WorkerPool
{
public:
	// aBegin to aEnd (exclusive) of the items.
	using Job = std::function<void(s32 aBegin, s32 anEnd)>;
	// The most workers a pool keeps; larger counts are cut to it.
	static constexpr u32 ourMaxWorkers = 15;
	// Chunks a thread's share of a run is cut into.
	static constexpr s32 ourChunksPerThread = 4;

	PLG_WorkerPool() = default;
	~PLG_WorkerPool();
	PLG_WorkerPool(const PLG_WorkerPool&) = delete;
	PLG_WorkerPool& operator=(const PLG_WorkerPool&) = delete;

	// Stops the present workers and starts aCount new ones (0: none).
	void SetWorkerCount(u32 aCount);
	u32 GetWorkerCount() const { return u32(myThreads.size()); }
	// Runs aJob over 0 .. aCount - 1 as the header describes.
	void Run(s32 aCount, const Job& aJob);
	// The runs so far that the workers were woken for.
	u64 GetSharedRunCount() const { return mySharedRuns; }

private:
	void PrivStop();
	// aSeen: the run when the worker started.
	void PrivWork(u64 aSeen);
	// Takes the next chunk of the run aRun (aCount: the run's item count):
	// false when that run has no items left (or is over).
	bool PrivTake(u32 aRun, s32& aBegin, s32& anEnd, s32& aCount);
	// aDone items of the present run (of aRunCount) ran.
	void PrivFinish(s32 aDone, s32 aRunCount);

	std::vector<std::thread> myThreads;
	// A worker and the caller spin a few tens of microseconds for the next
	// run or its last chunk before they sleep on these: the runs of one
	// step follow each other closely and are short.
	std::mutex myMutex;
	std::condition_variable myStart;
	std::condition_variable myDone;
	std::atomic<bool> myStopFlag{false};
	// The run (raised for each Run once its job is set), its item count
	// and the next item to hand out (see the source).
	std::atomic<u64> myCursor{0};
	// The present run's job and chunk size, and the match as the calling
	// thread has it installed, for the workers (a late worker may read the
	// chunk size of the next run, then finds the cursor moved on).
	const Job* myJob = nullptr;
	std::atomic<s32> myChunk{1};
	const void* myView = nullptr;
	std::fenv_t myFloatEnvironment{};
	// The items of the present run that ran.
	std::atomic<s32> myDoneCount{0};
	std::atomic<u32> myDrawErrors{0};
	u64 mySharedRuns = 0;
};
