// The task supervisor: a set of worker threads that all wait on one
// completion port (a queue of our own); a task is a function and a small
// argument block copied into a 64-byte record, and any idle worker picks it up.
// Tasks run in the order they were posted to a free worker; a task group
// counts the tasks still pending so that the poster can wait for them.
//
// Any thread may post, also a task. The supervisor owns its workers and the
// task records; the poster owns its argument (it is copied) and its group.
// One process-wide supervisor lives between CreateProcessSupervisor and
// DestroyProcessSupervisor; others (e.g. a one-worker loader) may be made
// and deleted by their owners.
#pragma once

#include "QC_Types.h"

#include <type_traits>

class QT_TaskGroup;
struct QT_TaskPort;
class QT_WorkerThread;

// Called on a worker with the address of the task's argument block (8-byte
// aligned, QT_TASK_ARGUMENT_SIZE bytes of which the posted ones are valid).
typedef void (*QT_TaskFunction)(void* aArgument);

const u32 QT_TASK_ARGUMENT_SIZE = 52;

class QT_Supervisor
{
public:
	// aName (may be null: "Task thread") names the workers "%s %u" with their
	// index. aWorkerCount 0 picks ComputeWorkerCount(processors). aValue is
	// kept for the owner and not used here.
	QT_Supervisor(const char* aName, u32 aWorkerCount, s32 aValue);
	// Stops the workers first when Stop has not been called.
	~QT_Supervisor();

	QT_Supervisor(const QT_Supervisor&) = delete;
	QT_Supervisor& operator=(const QT_Supervisor&) = delete;

	// Copies aSize bytes of aArgument into a task record and queues it; counts
	// it in aGroup (may be null) until it has run. False (logged, the group's
	// count unchanged, nothing queued) when aSize exceeds
	// QT_TASK_ARGUMENT_SIZE, the supervisor is null, stopping or has no worker.
	[[nodiscard]] static bool PostTask(QT_TaskGroup* aGroup, QT_Supervisor* aSupervisor, QT_TaskFunction aFunction,
		const void* aArgument, u32 aSize);
	// Posts a copy of a plain argument; one that does not fit the record does
	// not compile.
	template <typename T>
	[[nodiscard]] static bool PostTask(QT_TaskGroup* aGroup, QT_Supervisor* aSupervisor, QT_TaskFunction aFunction,
		const T& aArgument)
	{
		static_assert(sizeof(T) <= QT_TASK_ARGUMENT_SIZE, "task argument does not fit the task record");
		static_assert(alignof(T) <= 8, "task argument needs more alignment than the task record gives");
		static_assert(std::is_trivially_copyable_v<T>, "task arguments are copied bytewise");
		return PostTask(aGroup, aSupervisor, aFunction, &aArgument, static_cast<u32>(sizeof(T)));
	}

	// Lets every task queued so far run, then ends and deletes the workers.
	// Posting fails from the call on. Not to be called from a worker.
	void Stop();

	u32 GetWorkerCount() const { return myWorkerCount; }
	// Workers whose thread started.
	u32 GetRunningWorkerCount() const;
	// "%s %u" name of worker aIndex; null when out of range.
	const char* GetWorkerName(u32 aIndex) const;
	s32 GetValue() const { return myValue; }

	// Automatic worker count: the processors, minus 2 above 7 processors, at
	// least 1 and at most 128 (so that the thread registry keeps room).
	static u32 ComputeWorkerCount(u32 aProcessorCount);

	// The process-wide supervisor: no name, automatic count, value -1.
	[[nodiscard]] static bool CreateProcessSupervisor();
	static void DestroyProcessSupervisor();
	// Null before creation and after destruction.
	static QT_Supervisor* GetProcessSupervisor();

private:
	QT_TaskPort* myPort;
	QT_WorkerThread** myWorkers;
	u32 myWorkerCount;
	s32 myValue;
	bool myStoppedFlag;
};
