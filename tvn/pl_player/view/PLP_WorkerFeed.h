// PLP_WorkerFeed: hands data the main thread changes to a worker thread of
// the player view without sharing it. The main thread publishes a copy
// (Publish) after each change; the worker takes the newest copy under the
// lock (WaitForNewer) and works on its own copy only, so neither thread ever
// reads what the other writes. Stop wakes a waiting worker for good.
#pragma once

#include "QC_Types.h"

#include <condition_variable>
#include <mutex>

template <typename Data>
class PLP_WorkerFeed
{
public:
	// Main thread: the newest state for the worker (copied under the lock).
	void Publish(const Data& aData)
	{
		{
			std::lock_guard<std::mutex> lock(myMutex);
			myData = aData;
			++myGeneration;
		}
		myChanged.notify_one();
	}
	// Worker: waits until a state newer than aSeenGeneration is published
	// or Stop is called; copies the newest into aCopy and answers true, or
	// false once stopped.
	bool WaitForNewer(u64& aSeenGeneration, Data& aCopy)
	{
		std::unique_lock<std::mutex> lock(myMutex);
		myChanged.wait(lock, [&] { return myStopFlag || myGeneration != aSeenGeneration; });
		if (myStopFlag)
			return false;
		aCopy = myData;
		aSeenGeneration = myGeneration;
		return true;
	}
	// Wakes the worker and makes every later wait answer false.
	void Stop()
	{
		{
			std::lock_guard<std::mutex> lock(myMutex);
			myStopFlag = true;
		}
		myChanged.notify_all();
	}
	u64 GetGeneration() const
	{
		std::lock_guard<std::mutex> lock(myMutex);
		return myGeneration;
	}

private:
	mutable std::mutex myMutex;
	std::condition_variable myChanged;
	Data myData{};
	u64 myGeneration = 0;
	bool myStopFlag = false;
};
