// A task group: the supervisor its tasks go to and the number of them still
// pending. The poster owns the group and must keep it alive until Wait has
// returned. Posting and waiting may happen on any thread; the count changes
// only by atomic operations (up when posted, down when a task has run).
#pragma once

#include "QT_Supervisor.h"

#include <atomic>

class QT_TaskGroup
{
public:
	explicit QT_TaskGroup(QT_Supervisor* aSupervisor = nullptr);

	// Pending count to 0 (atomic exchange) and the supervisor to use from now.
	void Reset(QT_Supervisor* aSupervisor);

	// QT_Supervisor::PostTask with this group and its supervisor.
	[[nodiscard]] bool Post(QT_TaskFunction aFunction, const void* aArgument, u32 aSize)
	{
		return QT_Supervisor::PostTask(this, mySupervisor, aFunction, aArgument, aSize);
	}
	template <typename T>
	[[nodiscard]] bool Post(QT_TaskFunction aFunction, const T& aArgument)
	{
		return QT_Supervisor::PostTask(this, mySupervisor, aFunction, aArgument);
	}

	// Returns once every task posted to the group has run, yielding the
	// processor between checks. Not to be called from one of the group's
	// own tasks on a one-worker supervisor (it would wait for itself).
	void Wait() const;

	s32 GetPendingCount() const { return myPendingCount.load(std::memory_order_acquire); }
	QT_Supervisor* GetSupervisor() const { return mySupervisor; }

private:
	friend class QT_Supervisor;
	friend class QT_WorkerThread;

	QT_Supervisor* mySupervisor;
	std::atomic<s32> myPendingCount;
};

// Yields the processor until *aCount is 0.
void QT_WaitForZero(const std::atomic<s32>* aCount);
