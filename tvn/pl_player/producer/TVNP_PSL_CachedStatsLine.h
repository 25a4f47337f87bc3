// TVNP_PSL_CachedStatsLine<T, Base, N>: a statistics line kind T on the look
// Base (the default or the heading line) that recomputes its values
// (T::Compute) at most once per N milliseconds of the frame clock, and the
// kind's one shared instance (Get / Release).
//
// The throttle compares "now - last > N" in unsigned 32-bit arithmetic, so
// it keeps working across the wrap of the millisecond stamp (about 49 days).
// With N = 0 a line computes at most once per frame-clock millisecond.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QI_Time.h"

#include <new>

template <typename T, typename Base, u32 N>
class TVNP_PSL_CachedStatsLine : public Base
{
public:
	static constexpr u32 REFRESH_PERIOD = N;

	// The kind's shared line with one more reference; created on the first
	// call; null when it cannot be made.
	static T* Get()
	{
		if (ourInstance)
		{
			ourInstance->AddRef();
			return ourInstance;
		}
		ourInstance = new (std::nothrow) T();
		return ourInstance;
	}
	// The shared line without taking a reference (null when there is none).
	static T* Peek() { return ourInstance; }

	void Update() override
	{
		const u32 now = QI_Time::ourLastUpdateStamp.load(std::memory_order_relaxed);
		if (now - myLastUpdateTime > N)
		{
			static_cast<T*>(this)->Compute();
			myLastUpdateTime = now;
		}
	}

	u32 myLastUpdateTime = 0; // frame-clock milliseconds of the last computation

protected:
	TVNP_PSL_CachedStatsLine() = default;
	~TVNP_PSL_CachedStatsLine() override
	{
		if (ourInstance == this)
			ourInstance = nullptr;
	}

private:
	static inline T* ourInstance = nullptr;
};
