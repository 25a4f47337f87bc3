#include "QT_Supervisor.h"

#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Memory.h"
#include "QT_Mutex.h"
#include "QT_TaskGroup.h"
#include "QT_Thread.h"

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
	const u32 MAX_AUTOMATIC_WORKERS = 128;
	const u32 WORKER_NAME_SIZE = 256;

	std::atomic<QT_Supervisor*> ourProcessSupervisor(nullptr);

	QT_Mutex& GetProcessSupervisorMutex()
	{
		static QT_Mutex* mutex = new QT_Mutex(0);
		return *mutex;
	}
}

// The port's records, outside the anonymous namespace: the port is declared in
// the header, and its fields may not have types that only this file can name.

// Task record, one 64-byte block of QC_SmallBlockPool:
//
//   offset  size  field
//   0       8     task function
//   8       52    argument block: copy of the poster's argument
//   60      4     unused
//
// The supervisor is the port's owner and the task group travels in the
// port's packet beside the record, so the argument keeps its 52 bytes
// with 64-bit pointers.
struct QT_TaskRecord
{
	QT_TaskFunction myFunction;
	u8 myArgument[QT_TASK_ARGUMENT_SIZE];
	u8 myUnused[4];
};
static_assert(sizeof(QT_TaskRecord) == 64, "a task record is one small block");
static_assert(offsetof(QT_TaskRecord, myArgument) == 8, "the argument block is 8-byte aligned");

// One completion packet. A byte count of 0 tells the worker that takes it
// to end.
struct QT_TaskPacket
{
	QT_TaskRecord* myRecord;
	QT_TaskGroup* myGroup;
	u32 myByteCount;
};

// The completion port: a first-in first-out queue of packets with a mutex and
// a condition variable. Workers block in Wait without time-out.
struct QT_TaskPort
{
	std::mutex myMutex;
	std::condition_variable myCondition;
	// Ring of packets, grown (doubled) when full.
	QC_GrowingArray<QT_TaskPacket> myRing;
	s32 myHead = 0;
	s32 myCount = 0;
	u32 myRunningWorkerCount = 0;
	// Workers blocked in Wait; a post wakes one only when there is one.
	u32 myWaitingCount = 0;
	bool myClosedFlag = false;

	QT_TaskPort() { myRing.SetSize(64); }

	void PushLocked(const QT_TaskPacket& aPacket)
	{
		const s32 size = myRing.Count();
		if (myCount == size)
		{
			// The packets before the head move to the new upper half, so that
			// the ring runs on from the head without a wrap.
			myRing.SetSize(size * 2);
			for (s32 i = 0; i < myHead; ++i)
				myRing[size + i] = myRing[i];
		}
		myRing[(myHead + myCount) % myRing.Count()] = aPacket;
		++myCount;
	}

	// False when the port takes no more tasks (closed, or no worker to run them).
	bool Post(const QT_TaskPacket& aPacket)
	{
		bool wakeFlag;
		{
			std::lock_guard<std::mutex> lock(myMutex);
			if (myClosedFlag || myRunningWorkerCount == 0)
				return false;
			PushLocked(aPacket);
			wakeFlag = myWaitingCount > 0;
		}
		if (wakeFlag)
			myCondition.notify_one();
		return true;
	}

	// Refuses further tasks and queues one end packet per running worker,
	// behind every task queued so far.
	void Close()
	{
		{
			std::lock_guard<std::mutex> lock(myMutex);
			myClosedFlag = true;
			for (u32 i = 0; i < myRunningWorkerCount; ++i)
				PushLocked(QT_TaskPacket{nullptr, nullptr, 0});
		}
		myCondition.notify_all();
	}

	QT_TaskPacket Wait()
	{
		std::unique_lock<std::mutex> lock(myMutex);
		while (myCount == 0)
		{
			++myWaitingCount;
			myCondition.wait(lock);
			--myWaitingCount;
		}
		QT_TaskPacket packet = myRing[myHead];
		myHead = (myHead + 1) % myRing.Count();
		--myCount;
		return packet;
	}
};

class QT_WorkerThread : public QT_Thread
{
public:
	QT_WorkerThread(QT_TaskPort* aPort, const char* aName, u32 aIndex)
		: myPort(aPort)
	{
		std::snprintf(myName, sizeof(myName), "%s %u", aName, aIndex);
		SetSystemThreadName(myName);
	}

	const char* GetName() const { return myName; }

protected:
	// Ends only on an end packet, not on the stop flag: the end packets queue
	// behind every task posted before Stop, so no accepted task is dropped.
	void Run() override
	{
		for (;;)
		{
			QT_TaskPacket packet = myPort->Wait();
			if (packet.myByteCount == 0)
			{
				Stop();
				break;
			}
			packet.myRecord->myFunction(packet.myRecord->myArgument);
			if (packet.myGroup)
				QT_AtomicDecrement(&packet.myGroup->myPendingCount);
			QC_SmallBlockPool::Free(packet.myRecord);
		}
	}

private:
	QT_TaskPort* myPort;
	char myName[WORKER_NAME_SIZE];
};

QT_Supervisor::QT_Supervisor(const char* aName, u32 aWorkerCount, s32 aValue)
	: myPort(new QT_TaskPort())
	, myWorkers(nullptr)
	, myWorkerCount(aWorkerCount ? aWorkerCount : ComputeWorkerCount(QT_GetProcessorCount()))
	, myValue(aValue)
	, myStoppedFlag(false)
{
	const char* name = aName ? aName : "Task thread";
	myWorkers = new QT_WorkerThread*[myWorkerCount];
	u32 runningCount = 0;
	for (u32 i = 0; i < myWorkerCount; ++i)
	{
		myWorkers[i] = new QT_WorkerThread(myPort, name, i);
		if (myWorkers[i]->Start())
			++runningCount;
		else
			QC_ERROR("Worker thread %s did not start", myWorkers[i]->GetName());
	}
	{
		std::lock_guard<std::mutex> lock(myPort->myMutex);
		myPort->myRunningWorkerCount = runningCount;
	}
	if (runningCount == 0)
		QC_ERROR("No worker thread of %s started: posting tasks fails", name);
}

QT_Supervisor::~QT_Supervisor()
{
	Stop();
	delete[] myWorkers;
	delete myPort;
}

u32 QT_Supervisor::ComputeWorkerCount(u32 aProcessorCount)
{
	u32 count = aProcessorCount > 7 ? aProcessorCount - 2 : aProcessorCount;
	if (count < 1)
		count = 1;
	return count < MAX_AUTOMATIC_WORKERS ? count : MAX_AUTOMATIC_WORKERS;
}

bool QT_Supervisor::PostTask(QT_TaskGroup* aGroup, QT_Supervisor* aSupervisor, QT_TaskFunction aFunction,
	const void* aArgument, u32 aSize)
{
	if (!aSupervisor || !aFunction)
	{
		QC_ERROR("Task posted without %s", aSupervisor ? "a function" : "a supervisor");
		return false;
	}
	if (aSize > QT_TASK_ARGUMENT_SIZE || (aSize > 0 && !aArgument))
	{
		QC_ERROR("Task argument of %u bytes refused (at most %u)", aSize, QT_TASK_ARGUMENT_SIZE);
		return false;
	}
	if (aGroup)
		QT_AtomicIncrement(&aGroup->myPendingCount);
	QT_TaskRecord* record = static_cast<QT_TaskRecord*>(QC_SmallBlockPool::Alloc());
	record->myFunction = aFunction;
	if (aSize > 0)
		std::memcpy(record->myArgument, aArgument, aSize);
	if (aSupervisor->myPort->Post(QT_TaskPacket{record, aGroup, 1}))
		return true;

	QC_SmallBlockPool::Free(record);
	if (aGroup)
		QT_AtomicDecrement(&aGroup->myPendingCount);
	QC_ERROR("Task refused: the supervisor is stopping or has no worker");
	return false;
}

void QT_Supervisor::Stop()
{
	if (myStoppedFlag)
		return;
	myStoppedFlag = true;
	myPort->Close();
	for (u32 i = 0; i < myWorkerCount; ++i)
	{
		myWorkers[i]->StopAndDelete();
		myWorkers[i] = nullptr;
	}
}

u32 QT_Supervisor::GetRunningWorkerCount() const
{
	u32 count = 0;
	for (u32 i = 0; i < myWorkerCount; ++i)
		count += myWorkers[i] && myWorkers[i]->IsRunning() ? 1 : 0;
	return count;
}

const char* QT_Supervisor::GetWorkerName(u32 aIndex) const
{
	return aIndex < myWorkerCount && myWorkers[aIndex] ? myWorkers[aIndex]->GetName() : nullptr;
}

bool QT_Supervisor::CreateProcessSupervisor()
{
	QT_MutexLock lock(GetProcessSupervisorMutex());
	if (ourProcessSupervisor.load(std::memory_order_acquire))
	{
		QC_ERROR("The process-wide supervisor exists already");
		return false;
	}
	ourProcessSupervisor.store(new QT_Supervisor(nullptr, 0, -1), std::memory_order_release);
	return true;
}

void QT_Supervisor::DestroyProcessSupervisor()
{
	QT_MutexLock lock(GetProcessSupervisorMutex());
	QT_Supervisor* supervisor = ourProcessSupervisor.exchange(nullptr, std::memory_order_acq_rel);
	if (!supervisor)
		return;
	supervisor->Stop();
	delete supervisor;
}

QT_Supervisor* QT_Supervisor::GetProcessSupervisor()
{
	return ourProcessSupervisor.load(std::memory_order_acquire);
}
