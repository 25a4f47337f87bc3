// PL_LoadingGate: a gate a play mode's loading task waits at (through the
// scripted play mode's loading step). The test opens it, and so does the
// line that a mode's deletion logs while it waits for its task ("loading
// task still runs"): a log listener, owned by the log once added.
#pragma once

#include "QC_Debug.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

struct PL_LoadingGate : QC_DebugListener
{
	void DebugMessage(const char* aText) override
	{
		if (std::strstr(aText, "loading task still runs"))
			Open();
	}
	void Close() override {}
	void Flush() override {}
	void Wait()
	{
		std::unique_lock<std::mutex> lock(myMutex);
		myCondition.wait(lock, [this] { return myOpenFlag; });
	}
	void Open()
	{
		std::lock_guard<std::mutex> lock(myMutex);
		myOpenFlag = true;
		myCondition.notify_all();
	}
	std::mutex myMutex;
	std::condition_variable myCondition;
	bool myOpenFlag = false;
};
