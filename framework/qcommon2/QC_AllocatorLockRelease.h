// Releases the allocator lock completely for a scope, so that another thread
// can allocate while this one waits on it (the main thread around a wait on
// a worker job). The depth the calling thread held is restored by Relock, or
// by the destructor when Relock was not called. Use on the thread that holds
// the lock (any depth, 0 included), within one scope.
#pragma once

#include "QT_Mutex.h"

class QC_AllocatorLockRelease
{
public:
	QC_AllocatorLockRelease();
	~QC_AllocatorLockRelease();
	QC_AllocatorLockRelease(const QC_AllocatorLockRelease&) = delete;
	QC_AllocatorLockRelease& operator=(const QC_AllocatorLockRelease&) = delete;

	// Takes the lock back to the depth held before construction; once only.
	void Relock();

private:
	QT_MutexUnlockAll myRelease;
	bool myRelockedFlag;
};
