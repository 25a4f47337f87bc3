// Releases the renderer's device and resource locks completely for a scope,
// so that another thread (a loading job) can take them while this one waits
// for it. The calling thread's depth in each lock is remembered and taken
// back by Relock, or by the destructor when Relock was not called: the device
// lock first, then the resource lock, in the order every thread takes them.
// A thread that holds neither lock releases and takes back nothing.
//
// Use on one thread, within one scope. A wait that also releases the
// allocator lock (QC_AllocatorLockRelease) makes that release first and this
// one after it, so that the render locks are taken back before the allocator
// lock, as the threads that allocate under them do.
#pragma once

#include "QC_Types.h"

class QR_RenderLockRelease
{
public:
	QR_RenderLockRelease();
	~QR_RenderLockRelease();
	QR_RenderLockRelease(const QR_RenderLockRelease&) = delete;
	QR_RenderLockRelease& operator=(const QR_RenderLockRelease&) = delete;

	// Takes both locks back to the depths held before construction; once only.
	void Relock();

	// The calling thread's depth in each lock (0 while it does not hold it).
	static s32 GetDeviceLockDepth();
	static s32 GetResourceLockDepth();

private:
	s32 myDeviceDepth;
	s32 myResourceDepth;
	bool myRelockedFlag;
};
