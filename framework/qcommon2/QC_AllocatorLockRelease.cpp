/*
 * Lets go of the allocator lock and takes it back once: the flag makes later Relock calls, the
 * destructor's included, do nothing.
 */
#include "QC_AllocatorLockRelease.h"

#include "QC_Memory.h"

QC_AllocatorLockRelease::QC_AllocatorLockRelease()
	: myRelease(QC_GetAllocatorMutex())
	, myRelockedFlag(false)
{
}

QC_AllocatorLockRelease::~QC_AllocatorLockRelease()
{
	Relock();
}

void QC_AllocatorLockRelease::Relock()
{
	if (myRelockedFlag)
		return;
	myRelease.Relock();
	myRelockedFlag = true;
}
