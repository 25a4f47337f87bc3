// Throughput of the task supervisor and the thread pool: tasks per second for
// small tasks posted through a task group and waited for.
#include "QT_PooledThread.h"
#include "QT_Supervisor.h"
#include "QT_TaskGroup.h"

#include <benchmark/benchmark.h>

#include <atomic>

namespace
{
	// Collects what the tasks read from their arguments, so each task has a visible effect.
	std::atomic<u64> ourSink(0);

	void Touch(void* aArgument)
	{
		// Relaxed order is enough: no other data depends on when the sum changes. The argument is
		// read as a u32, so what is posted must be one, as the loop counter is.
		ourSink.fetch_add(*static_cast<u32*>(aArgument), std::memory_order_relaxed);
	}

	void BM_SupervisorGroupOfTasks(benchmark::State& aState)
	{
		QT_Supervisor supervisor("Bench", static_cast<u32>(aState.range(0)), 0);
		const u32 tasks = 10000;
		for (auto _ : aState)
		{
			QT_TaskGroup group(&supervisor);
			for (u32 i = 0; i < tasks; ++i)
			{
				if (!group.Post(&Touch, i))
					aState.SkipWithError("post refused");
			}
			// Waiting inside the iteration makes the time cover running the 10000 tasks as well as
			// posting them.
			group.Wait();
		}
		aState.SetItemsProcessed(aState.iterations() * tasks);
	}
	BENCHMARK(BM_SupervisorGroupOfTasks)->Arg(1)->Arg(4)->UseRealTime();

	std::atomic<u32> ourPoolDone(0);

	void PoolTouch(QT_PooledThread*, void*)
	{
		ourPoolDone.fetch_add(1, std::memory_order_release);
	}

	void BM_PoolTasks(benchmark::State& aState)
	{
		if (!QT_PooledThread::CreatePool())
			aState.SkipWithError("no pool");
		const u32 tasks = 1000;
		for (auto _ : aState)
		{
			// The count can restart here because the previous iteration left its wait only once
			// all 1000 tasks had added to it.
			ourPoolDone = 0;
			for (u32 i = 0; i < tasks; ++i)
			{
				if (!QT_PooledThread::RunTask(&PoolTouch, nullptr))
					aState.SkipWithError("task refused");
			}
			// The acquire load pairs with the tasks' release increments.
			while (ourPoolDone.load(std::memory_order_acquire) != tasks)
				QT_Sleep(0);
		}
		QT_PooledThread::ShutdownPool();
		aState.SetItemsProcessed(aState.iterations() * tasks);
	}
	BENCHMARK(BM_PoolTasks)->UseRealTime();
}
