/*
 * Keeps one process-wide callback pointer in an atomic, stored with release and loaded with
 * acquire.
 */
#include "PL_LoadingProgress.h"

#include <atomic>

namespace
{
	std::atomic<PL_LoadingProgress::Callback> locProgressCallback{nullptr};
}

void PL_LoadingProgress::SetCallback(Callback aCallback)
{
	locProgressCallback.store(aCallback, std::memory_order_release);
}

PL_LoadingProgress::Callback PL_LoadingProgress::GetCallback()
{
	return locProgressCallback.load(std::memory_order_acquire);
}

void PL_LoadingProgress::Report(f32 aPercent)
{
	// Loaded once into a local, so a clear between test and call cannot cause a null call.
	if (Callback callback = GetCallback())
		callback(aPercent);
}
