// TV3D_WindCalculationThread: the wind system's second thread. While the
// system's updater computes rows 0 to 127 of a field, this computes rows 128
// to 255 of the buffer it was asked for, then marks its half done. It works
// on the system it was made for and runs below normal priority; idle, it
// polls (yields first, then 1 ms sleeps).
//
// Made, started, stopped and deleted by its TV3D_WindSystem.
#pragma once

#include "QT_Thread.h"

#include <atomic>

class TV3D_WindSystem;

class TV3D_WindCalculationThread : public QT_Thread
{
public:
	explicit TV3D_WindCalculationThread(TV3D_WindSystem& aSystem);

	void Run() override;

	// The updater's request: rows 128 to 255 into buffer aBuffer.
	void Request(s32 aBuffer) { myRequestedBuffer.store(aBuffer, std::memory_order_release); }
	// -1 when idle.
	s32 GetRequestedBuffer() const { return myRequestedBuffer.load(std::memory_order_acquire); }

private:
	TV3D_WindSystem& mySystem;
	std::atomic<s32> myRequestedBuffer{-1};
};
