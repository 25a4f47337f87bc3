/*
 * Waits by polling the pending count, so a finishing task only has to decrement it.
 */
#include "QT_TaskGroup.h"

#include "QT_Thread.h"

QT_TaskGroup::QT_TaskGroup(QT_Supervisor* aSupervisor)
	: mySupervisor(aSupervisor)
	, myPendingCount(0)
{
}

void QT_TaskGroup::Reset(QT_Supervisor* aSupervisor)
{
	// Needs no tasks pending: 2 late ones would take the count to -2 and Wait would spin.
	myPendingCount.exchange(0, std::memory_order_acq_rel);
	mySupervisor = aSupervisor;
}

void QT_TaskGroup::Wait() const
{
	QT_WaitForZero(&myPendingCount);
}

void QT_WaitForZero(const std::atomic<s32>* aCount)
{
	while (aCount->load(std::memory_order_acquire) != 0)
		QT_Sleep(0);
}
