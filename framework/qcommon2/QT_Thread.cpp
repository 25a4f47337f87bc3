#include "QT_Thread.h"

#include "QC_Debug.h"
#include "QC_Memory.h"
#include "QT_Mutex.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

static_assert(sizeof(pthread_t) == sizeof(unsigned long), "pthread_t is kept as unsigned long");

namespace
{
	const u32 MAX_REGISTERED_THREADS = 256;
	const u32 RESEND_SUSPEND_TRIES = 1024;

	struct ThreadRegistry
	{
		QT_Thread* myThreads[MAX_REGISTERED_THREADS];
		u32 myCount;
	};

	std::atomic<bool> ourNoAffinityMaskingFlag(false);
	std::atomic<bool> ourSingleCoreSwitchFlag(false);
	// -1 not yet decided, else 0 / 1.
	std::atomic<s32> ourSingleCoreAnswer(-1);
	std::atomic<u32> ourNextThreadIndex(0);

	thread_local s32 ourThreadIndex = -1;
	// The QT_Thread running on this system thread, read by the suspend signal
	// handler (initial-exec so that the handler never allocates).
	thread_local QT_Thread* ourCurrentThread __attribute__((tls_model("initial-exec"))) = nullptr;

	int ourSuspendSignal = 0;
	int ourResumeSignal = 0;

	QT_Mutex& GetRegistryMutex()
	{
		static QT_Mutex* mutex = new QT_Mutex(0);
		return *mutex;
	}

	ThreadRegistry& GetRegistry()
	{
		static ThreadRegistry registry = {};
		return registry;
	}

	// aHow: SIG_BLOCK or SIG_UNBLOCK for the calling thread.
	void ChangeSuspendSignals(int aHow, sigset_t* aOldMask)
	{
		sigset_t mask;
		sigemptyset(&mask);
		sigaddset(&mask, ourSuspendSignal);
		sigaddset(&mask, ourResumeSignal);
		pthread_sigmask(aHow, &mask, aOldMask);
	}
}

// Private entry points that need the thread object's fields.
struct QT_ThreadInternal
{
	static void* Entry(void* aThread);
	static void OnSuspendSignal(int aSignal);
	static void OnResumeSignal(int) {}
	static void InstallSignalHandlers();
	static void Register(QT_Thread* aThread);
	static void Unregister(QT_Thread* aThread);
	static void RestrictAffinity(pthread_t aHandle);
};

// Suspension uses two real-time signals: the suspend signal's handler parks
// the thread in sigsuspend until its suspend count is back to 0 and the resume
// signal arrives. The resume signal stays blocked inside the handler except
// within sigsuspend, so a resume sent before the thread parks is not lost.
void QT_ThreadInternal::InstallSignalHandlers()
{
	static std::once_flag once;
	std::call_once(once, [] {
		// The registry exists before the first thread starts: a new thread
		// never runs its initialisation (which allocates) itself.
		(void)GetRegistryMutex();
		(void)GetRegistry();
		ourSuspendSignal = SIGRTMIN + 3;
		ourResumeSignal = SIGRTMIN + 4;

		struct sigaction resume = {};
		resume.sa_handler = &QT_ThreadInternal::OnResumeSignal;
		sigemptyset(&resume.sa_mask);
		resume.sa_flags = SA_RESTART;
		sigaction(ourResumeSignal, &resume, nullptr);

		struct sigaction suspend = {};
		suspend.sa_handler = &QT_ThreadInternal::OnSuspendSignal;
		sigemptyset(&suspend.sa_mask);
		sigaddset(&suspend.sa_mask, ourResumeSignal);
		suspend.sa_flags = SA_RESTART;
		sigaction(ourSuspendSignal, &suspend, nullptr);
	});
}

void QT_ThreadInternal::OnSuspendSignal(int)
{
	int savedErrno = errno;
	QT_Thread* self = ourCurrentThread;
	if (self)
	{
		sigset_t waitMask;
		pthread_sigmask(SIG_SETMASK, nullptr, &waitMask);
		sigdelset(&waitMask, ourResumeSignal);
		if (self->mySuspendCount.load(std::memory_order_acquire) > 0)
		{
			self->myFreezeCount.fetch_add(1, std::memory_order_acq_rel);
			while (self->mySuspendCount.load(std::memory_order_acquire) > 0)
				sigsuspend(&waitMask);
		}
	}
	errno = savedErrno;
}

void QT_ThreadInternal::Register(QT_Thread* aThread)
{
	QT_MutexLock lock(GetRegistryMutex());
	ThreadRegistry& registry = GetRegistry();
	if (registry.myCount >= MAX_REGISTERED_THREADS)
	{
		QC_ERROR("Thread registry full (%u threads): thread %u is not listed", MAX_REGISTERED_THREADS,
			aThread->GetThreadId());
		return;
	}
	registry.myThreads[registry.myCount++] = aThread;
}

void QT_ThreadInternal::Unregister(QT_Thread* aThread)
{
	QT_MutexLock lock(GetRegistryMutex());
	ThreadRegistry& registry = GetRegistry();
	for (u32 i = 0; i < registry.myCount; ++i)
	{
		if (registry.myThreads[i] == aThread)
		{
			registry.myThreads[i] = registry.myThreads[--registry.myCount];
			registry.myThreads[registry.myCount] = nullptr;
			return;
		}
	}
}

void QT_ThreadInternal::RestrictAffinity(pthread_t aHandle)
{
	u32 processorCount = QT_GetProcessorCount();
	u32 first = QT_GetFirstThreadProcessor(processorCount, ourNoAffinityMaskingFlag.load(std::memory_order_relaxed));
	if (first == 0)
		return;
	cpu_set_t* set = CPU_ALLOC(processorCount);
	if (!set)
		return;
	std::size_t setSize = CPU_ALLOC_SIZE(processorCount);
	CPU_ZERO_S(setSize, set);
	for (u32 i = first; i < processorCount; ++i)
		CPU_SET_S(i, setSize, set);
	int result = pthread_setaffinity_np(aHandle, setSize, set);
	if (result != 0)
		QC_ERROR("Could not restrict a thread to processors %u to %u (%s)", first, processorCount - 1,
			std::strerror(result));
	CPU_FREE(set);
}

void* QT_ThreadInternal::Entry(void* aThread)
{
	QT_Thread* thread = static_cast<QT_Thread*>(aThread);
	(void)QC_IsTempMemory(nullptr);
	ourCurrentThread = thread;
	thread->myHandle.store(static_cast<unsigned long>(pthread_self()), std::memory_order_release);
	thread->myThreadId.store(QT_GetCurrentThreadId(), std::memory_order_release);
	if (thread->mySystemName[0])
		pthread_setname_np(pthread_self(), thread->mySystemName);

	// The thread starts with the suspend signals blocked, and takes them only
	// while it runs its work: a suspension asked for while it registers (or
	// unregisters) waits until it is past the registry's lock, so that a
	// suspended thread never holds it (the next thread to start would wait for
	// it for ever).
	Register(thread);
	ChangeSuspendSignals(SIG_UNBLOCK, nullptr);
	thread->Run();
	ChangeSuspendSignals(SIG_BLOCK, nullptr);
	Unregister(thread);

	ourCurrentThread = nullptr;
	// Last touch of the object: its owner may delete it from here on.
	thread->myRunningFlag.store(false, std::memory_order_release);
	return nullptr;
}

void QT_InitThreads(const QT_ThreadSettings& aSettings)
{
	ourNoAffinityMaskingFlag.store(aSettings.myNoAffinityMaskingFlag, std::memory_order_relaxed);
	ourSingleCoreSwitchFlag.store(aSettings.mySingleCoreFlag, std::memory_order_relaxed);
	ourSingleCoreAnswer.store(-1, std::memory_order_relaxed);
}

QT_Thread::QT_Thread()
	: myStopFlag(true)
	, myRunningFlag(false)
	, myThreadId(0)
	, mySuspendCount(0)
	, myFreezeCount(0)
	, myJoinableFlag(false)
	, myHandle(0)
	, mySystemName{}
{
}

QT_Thread::~QT_Thread()
{
	if (!myJoinableFlag)
		return;
	myStopFlag.store(true, std::memory_order_release);
	pthread_t handle = static_cast<pthread_t>(myHandle.load(std::memory_order_acquire));
	if (pthread_equal(handle, pthread_self()))
		pthread_detach(handle);
	else
		pthread_join(handle, nullptr);
}

void QT_Thread::SetSystemThreadName(const char* aName)
{
	std::memset(mySystemName, 0, sizeof(mySystemName));
	// The system keeps 15 characters of a thread's name: a longer one is cut.
	if (aName)
		std::memcpy(mySystemName, aName, strnlen(aName, sizeof(mySystemName) - 1));
}

bool QT_Thread::Start()
{
	if (myRunningFlag.load(std::memory_order_acquire))
	{
		QC_ERROR("Thread %u is already running", GetThreadId());
		return false;
	}
	if (myJoinableFlag)
	{
		pthread_join(static_cast<pthread_t>(myHandle.load(std::memory_order_acquire)), nullptr);
		myJoinableFlag = false;
	}
	QT_ThreadInternal::InstallSignalHandlers();

	myStopFlag.store(false, std::memory_order_release);
	mySuspendCount.store(0, std::memory_order_relaxed);
	myThreadId.store(0, std::memory_order_relaxed);
	myRunningFlag.store(true, std::memory_order_release);

	sigset_t oldMask;
	ChangeSuspendSignals(SIG_BLOCK, &oldMask);
	pthread_t handle;
	int result = pthread_create(&handle, nullptr, &QT_ThreadInternal::Entry, this);
	pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
	if (result != 0)
	{
		myRunningFlag.store(false, std::memory_order_release);
		myStopFlag.store(true, std::memory_order_release);
		QC_ERROR("Could not create a thread (%s)", std::strerror(result));
		return false;
	}
	myHandle.store(static_cast<unsigned long>(handle), std::memory_order_release);
	myJoinableFlag = true;
	QT_ThreadInternal::RestrictAffinity(handle);
	return true;
}

void QT_Thread::Stop()
{
	myStopFlag.store(true, std::memory_order_release);
}

void QT_Thread::StopAndDelete()
{
	Stop();
	if (myJoinableFlag)
	{
		pthread_t handle = static_cast<pthread_t>(myHandle.load(std::memory_order_acquire));
		if (pthread_equal(handle, pthread_self()))
		{
			QC_ERROR("A thread cannot stop and delete itself");
			return;
		}
		pthread_join(handle, nullptr);
		myJoinableFlag = false;
	}
	delete this;
}

void QT_Thread::Suspend()
{
	if (!IsRunning() || ourCurrentThread == this)
		return;
	if (mySuspendCount.fetch_add(1, std::memory_order_acq_rel) > 0)
		return;
	// The handle is written by the thread itself before it can be listed, and
	// by Start before it returns.
	pthread_t handle = static_cast<pthread_t>(myHandle.load(std::memory_order_acquire));
	u32 freezeCount = myFreezeCount.load(std::memory_order_acquire);
	// The signal is sent again now and then until the thread has parked: a
	// second one is harmless, and some run-time layers (thread checkers) may
	// hold back or merge a signal that arrives at an awkward moment.
	for (u32 tries = 0; myFreezeCount.load(std::memory_order_acquire) == freezeCount && IsRunning(); ++tries)
	{
		if (tries % RESEND_SUSPEND_TRIES == 0)
		{
			int result = pthread_kill(handle, ourSuspendSignal);
			if (result != 0 && result != EAGAIN)
			{
				mySuspendCount.fetch_sub(1, std::memory_order_acq_rel);
				QC_ERROR("Could not suspend thread %u (%s)", GetThreadId(), std::strerror(result));
				return;
			}
		}
		sched_yield();
	}
}

void QT_Thread::Resume()
{
	s32 count = mySuspendCount.load(std::memory_order_acquire);
	while (count > 0 && !mySuspendCount.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel))
	{
	}
	if (count != 1 || !IsRunning())
		return;
	pthread_t handle = static_cast<pthread_t>(myHandle.load(std::memory_order_acquire));
	while (pthread_kill(handle, ourResumeSignal) == EAGAIN)
		sched_yield();
}

void QT_SuspendOtherThreads(u32 aThreadId)
{
	QT_MutexLock lock(GetRegistryMutex());
	ThreadRegistry& registry = GetRegistry();
	for (u32 i = 0; i < registry.myCount; ++i)
	{
		if (registry.myThreads[i]->GetThreadId() != aThreadId)
			registry.myThreads[i]->Suspend();
	}
}

u32 QT_GetRegisteredThreadCount()
{
	QT_MutexLock lock(GetRegistryMutex());
	return GetRegistry().myCount;
}

u32 QT_GetCurrentThreadId()
{
	return static_cast<u32>(gettid());
}

u32 QT_GetThreadIndex()
{
	if (ourThreadIndex == -1)
		ourThreadIndex = static_cast<s32>(ourNextThreadIndex.fetch_add(1, std::memory_order_relaxed));
	return static_cast<u32>(ourThreadIndex);
}

bool QT_IsSingleCore()
{
	s32 answer = ourSingleCoreAnswer.load(std::memory_order_acquire);
	if (answer < 0)
	{
		answer = ourSingleCoreSwitchFlag.load(std::memory_order_relaxed) ? 1 : 0;
		cpu_set_t set;
		CPU_ZERO(&set);
		if (!answer && sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) == 1)
			answer = 1;
		ourSingleCoreAnswer.store(answer, std::memory_order_release);
	}
	return answer == 1;
}

u32 QT_GetLogicalProcessorsPerPackage()
{
#if defined(__x86_64__) || defined(__i386__)
	unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
	if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
		return 1;
	if (!(edx & (1u << 28)))
		return 1;
	return (ebx >> 16) & 0xFF;
#else
	return 1;
#endif
}

u32 QT_GetProcessorCount()
{
	long count = sysconf(_SC_NPROCESSORS_ONLN);
	return count > 0 ? static_cast<u32>(count) : 1;
}

u32 QT_GetFirstThreadProcessor(u32 aProcessorCount, bool aNoAffinityMaskingFlag)
{
	return aProcessorCount > 7 && !aNoAffinityMaskingFlag ? 2 : 0;
}

void QT_Sleep(s32 aMilliseconds)
{
	if (aMilliseconds <= 0)
	{
		sched_yield();
		return;
	}
	timespec remaining;
	remaining.tv_sec = aMilliseconds / 1000;
	remaining.tv_nsec = static_cast<long>(aMilliseconds % 1000) * 1000000L;
	while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
	{
	}
}

void QT_SetThreadName(const char* aName)
{
	if (!aName)
		return;
	char name[16] = {};
	std::strncpy(name, aName, sizeof(name) - 1);
	pthread_setname_np(pthread_self(), name);
}
