#include "QKH_IoCore.h"

#include "QKH_Console.h"
#include "QKH_Counters.h"
#include "QKH_Log.h"
#include "QKH_Socket_Win.h"
#include "QKH_StatsContext.h"
#include "QKH_RawUDPSocket.h"
#include "QKH_TCPSocket.h"
#include "QKH_WriteMessage.h"
#include "QKH_WriteBuffer.h"

#include "QC_Assert.h"
#include "QC_ClockSource.h"
#include "QC_Debug.h"
#include "QN_WinsockNet.h"

#include <cerrno>
#include <cstdlib>
#include <sys/epoll.h>
#include <unistd.h>

#define QKH_CORE_ERROR(aFunction, ...) \
	::QC_Debug::InternalPosTracer(::QC_Debug::KIND_ERROR, __FILE__, aFunction, __LINE__)(__VA_ARGS__)

namespace
{
	void StopCoreAtExit()
	{
		QKH_IoCore::GetInstance().Stop();
	}
}

QKH_IoCore& QKH_IoCore::GetInstance()
{
	// Lives to the end of the process; stopped at exit.
	static QKH_IoCore* ourInstance = []() {
		QKH_IoCore* core = new QKH_IoCore();
		std::atexit(StopCoreAtExit);
		return core;
	}();
	return *ourInstance;
}

QKH_IoCore::QKH_IoCore(QC_ClockSource* aClock)
	: myClock(aClock ? aClock : &QC_ClockSource::GetSystemClock())
{
	(void)QKH_Counters::Get();
}

QKH_IoCore::~QKH_IoCore()
{
	Stop();
}

s32 QKH_IoCore::Start(u32 aMaxThreads, u32 aThreadsPerProcessor)
{
	(void)QKH_WriteBufferPool::GetInstance();
	if (myIsStarted.load())
		return 0;
	myServerHandle = epoll_create1(EPOLL_CLOEXEC);
	if (myServerHandle < 0)
	{
		s32 error = errno;
		QKH_CORE_ERROR("QKH_IoCore::Start", "Failed to create the completion queue; error=%d", error);
		return error;
	}
	u64 perProcessors = u64(aThreadsPerProcessor) * QT_GetProcessorCount();
	u64 workers = aMaxThreads < perProcessors ? aMaxThreads : perProcessors;
	if (workers > MAX_WORKER_THREADS)
		workers = MAX_WORKER_THREADS;
	if (workers == 0)
		workers = 1;
	myNumWorkerThreads = u32(workers);
	myWorkerThreads = new QKH_WorkerThread*[myNumWorkerThreads];
	for (u32 i = 0; i < myNumWorkerThreads; ++i)
	{
		myWorkerThreads[i] = new QKH_WorkerThread(*this);
		myWorkerThreads[i]->SetSystemThreadName("Keelhost - WorkerThread");
		if (!myWorkerThreads[i]->Start())
			QKH_CORE_ERROR("QKH_IoCore::Start", "Failed to start Keelhost worker %u", i);
	}
	myPeriodical = new Periodical(*this, *myClock);
	myPeriodical->SetSystemThreadName("Keelhost - Periodical");
	if (!myPeriodical->Start())
		QKH_CORE_ERROR("QKH_IoCore::Start", "Failed to start the Keelhost periodical thread");
	myIsStarted = true;
	myIsStopped = false;
	PrivAddConsoleCommands();
	return 0;
}

void QKH_IoCore::Stop()
{
	if (!myIsStarted.load() || myIsStopped.exchange(true))
		return;
	myPeriodical->StopAndDelete();
	myPeriodical = nullptr;
	for (u32 i = 0; i < myNumWorkerThreads; ++i)
		myWorkerThreads[i]->StopAndDelete();
	delete[] myWorkerThreads;
	myWorkerThreads = nullptr;
	::close(myServerHandle);
	myServerHandle = -1;
}

void QKH_IoCore::PrivAddConsoleCommands()
{
	QKH_Console& console = QKH_Console::GetInstance();
	if (!console.FindCommand(QKH_CONSOLE_PING))
		QKH_AddConsoleCommands(console);
}

s32 QKH_IoCore::RegisterSocket(QKH_Socket_Win* aSocket)
{
	if (myServerHandle < 0)
	{
		QC_Assert(__FILE__, __LINE__, "myServerHandle != INVALID_HANDLE_VALUE");
		return EBADF;
	}
	if (myIsStopped.load())
	{
		QC_Assert(__FILE__, __LINE__, "myIsStopped == false");
		return ESHUTDOWN;
	}
	u64 key;
	{
		QT_MutexLock lock(mySocketLock);
		key = myNextKey++;
		epoll_event event = {};
		event.events = EPOLLONESHOT;
		event.data.u64 = key;
		if (epoll_ctl(myServerHandle, EPOLL_CTL_ADD, aSocket->GetHandle(), &event) != 0)
		{
			s32 error = QN_WinsockNet::ErrorFromErrno(errno);
			QKH_CORE_ERROR("QKH_IoCore::RegisterSocket",
				"CreateIoCompletionPort() in QKH_Iocp::RegisterSocket() returned INVALID HANDLE. Error = %d", error);
			aSocket->SetError(QKH_Socket_Win::ERROR_SOCKET_CALL, error);
			return error;
		}
		aSocket->Retain();
		mySockets.GetOrAdd(key) = aSocket;
		aSocket->myIoKey = key;
		// From here on closing the socket unregisters it, also when
		// OnRegistered fails below.
		aSocket->myIsRegistred = true;
	}
	QKH_Counters::Get().myNumRegisteredConnections->Increment();
	s32 result = aSocket->OnRegistered();
	if (result != 0)
		aSocket->OnSocketError(aSocket->GetErrorKind(), result, nullptr);
	return result;
}

void QKH_IoCore::UnregisterSocket(QKH_Socket_Win* aSocket)
{
	{
		QT_MutexLock lock(mySocketLock);
		(void)mySockets.RemoveKey(aSocket->myIoKey);
	}
	QKH_Counters::Get().myNumRegisteredConnections->Decrement();
	aSocket->Release();
}

QKH_Socket_Win* QKH_IoCore::PrivRetainByKey(u64 aKey)
{
	QT_MutexLock lock(mySocketLock);
	QKH_Socket_Win* socket = nullptr;
	if (!mySockets.Find(aKey, socket))
		return nullptr;
	socket->Retain();
	return socket;
}

bool QKH_IoCore::ArmSocket(s32 aHandle, u64 aKey, u32 aEvents)
{
	epoll_event event = {};
	event.events = aEvents | EPOLLONESHOT;
	event.data.u64 = aKey;
	return myServerHandle >= 0 && epoll_ctl(myServerHandle, EPOLL_CTL_MOD, aHandle, &event) == 0;
}

void QKH_IoCore::RemoveSocketHandle(s32 aHandle)
{
	if (myServerHandle >= 0)
		epoll_ctl(myServerHandle, EPOLL_CTL_DEL, aHandle, nullptr);
}

void QKH_IoCore::WaitCompletion(u32 aTimeout)
{
	epoll_event event = {};
	s32 ready = epoll_wait(myServerHandle, &event, 1, s32(aTimeout));
	if (ready <= 0)
	{
		if (ready < 0 && errno != EINTR && !myIsStopped.load())
			QKH_CORE_ERROR("QKH_IoCore::WaitCompletion", "No data from IOCP. Err=%d", errno);
		return;
	}
	QKH_Socket_Win* socket = PrivRetainByKey(event.data.u64);
	if (!socket)
		return;
	QKH_Socket_Win::Operation* finished[2];
	s32 errors[2];
	s32 count = socket->PerformReadyOperations(event.events, finished, errors);
	QKH_SimpleCounterStat* active = QKH_Counters::Get().myNumActiveThreads;
	for (s32 i = 0; i < count; ++i)
	{
		QKH_Socket_Win::Operation* operation = finished[i];
		active->Increment();
		if (errors[i] == 0)
		{
			s32 result = operation->myWriteFlag ? socket->OnSocketWriteReady(operation->myTransferred, operation)
												: socket->OnSocketReadReady(operation->myTransferred, operation);
			if (result != 0)
				socket->OnSocketError(socket->GetErrorKind(), result, operation);
		}
		else
		{
			if (!myIsStopped.load() && !socket->IsClosed() && errors[i] != ECANCELED)
			{
				QKH_CORE_ERROR("QKH_IoCore::WaitCompletion", "Failed in GetQueuedCompletionStatus. Error=%d", errors[i]);
				socket->SetError(QKH_Socket_Win::ERROR_COMPLETION, errors[i]);
				socket->OnSocketError(QKH_Socket_Win::ERROR_COMPLETION, errors[i], operation);
			}
			socket->Release();
		}
		active->Decrement();
	}
	socket->RearmOperations();
	socket->Release();
}

void QKH_IoCore::AddToGrace(QKH_TCPSocket* aSocket)
{
	if (myPeriodical)
		myPeriodical->AddToGrace(aSocket);
}

void QKH_IoCore::RemoveFromGrace(QKH_Socket_Win* aSocket)
{
	if (myPeriodical)
		myPeriodical->RemoveFromGrace(aSocket);
}

void QKH_WorkerThread::Run()
{
	while (!IsStopRequested())
		myCore.WaitCompletion(100);
}

QKH_IoCore::Periodical::Periodical(QKH_IoCore& aCore, QC_ClockSource& aClock)
	: myCore(aCore)
	, myClock(aClock)
	, myLastPurge(aClock.ReadMilliseconds())
{
}

void QKH_IoCore::Periodical::Run()
{
	while (!IsStopRequested())
	{
		myClock.Sleep(PERIODICAL_SLEEP_MS);
		PrivPurgeStaleConnections();
		PrivCheckUdpSockets();
	}
	// Entries still waiting give their references back.
	QT_MutexLock lock(myLock);
	while (myGraceList.Count() > 0)
	{
		GraceEntry entry = myGraceList.Pop();
		entry.mySocket->Release();
		QKH_Counters::Get().myNumGracePeriodConnections->Decrement();
	}
	while (myUdpCheckList.Count() > 0)
	{
		UdpCheckEntry entry = myUdpCheckList.Pop();
		entry.myConnection->Release();
		entry.myUdpSocket->Release();
	}
}

void QKH_IoCore::Periodical::AddToGrace(QKH_TCPSocket* aSocket)
{
	QT_MutexLock lock(myLock);
	aSocket->Retain();
	GraceEntry entry;
	entry.myTimeAdded = myClock.ReadMilliseconds();
	entry.mySocket = aSocket;
	myGraceList.Add(entry);
	QKH_Counters::Get().myNumGracePeriodConnections->Increment();
}

bool QKH_IoCore::Periodical::RemoveFromGrace(QKH_Socket_Win* aSocket)
{
	QT_MutexLock lock(myLock);
	for (s32 i = 0; i < myGraceList.Count(); ++i)
	{
		if (static_cast<QKH_Socket_Win*>(myGraceList[i].mySocket) != aSocket)
			continue;
		QKH_TCPSocket* socket = myGraceList[i].mySocket;
		myGraceList.RemoveCyclicAtIndex(i);
		QKH_Counters::Get().myNumGracePeriodConnections->Decrement();
		socket->Release();
		return true;
	}
	return false;
}

s32 QKH_IoCore::Periodical::GetGraceCount()
{
	QT_MutexLock lock(myLock);
	return myGraceList.Count();
}

void QKH_IoCore::Periodical::PrivPurgeStaleConnections()
{
	u32 now = myClock.ReadMilliseconds();
	if (now - myLastPurge < PURGE_INTERVAL_MS)
		return;
	myLastPurge = now;
	const QKH_Counters& counters = QKH_Counters::Get();
	QT_MutexLock lock(myLock);
	s32 i = 0;
	while (i < myGraceList.Count())
	{
		GraceEntry entry = myGraceList[i];
		QKH_TCPSocket* socket = entry.mySocket;
		if (socket->IsClosed())
		{
			QKH_LOG(2, "Socket closed while waiting for grace period; ip=%s; i = %d; size = %d; socket = %p",
				socket->GetRemoteAddressText(), i, myGraceList.Count(), static_cast<void*>(socket));
			myGraceList.RemoveCyclicAtIndex(i);
			counters.myNumGracePeriodConnections->Decrement();
			socket->Release();
		}
		else if (socket->HasReceivedFirstMessage())
		{
			QKH_LOG(8, "Connection ok; socket=%p", static_cast<void*>(socket));
			myGraceList.RemoveCyclicAtIndex(i);
			counters.myNumGracePeriodConnections->Decrement();
			socket->Release();
		}
		else if (now - entry.myTimeAdded > GRACE_PERIOD_MS)
		{
			QKH_CORE_ERROR("QKH_IoCore::Periodical::PrivPurgeStaleConnections",
				"Connection missed its grace period, closing it; ip=%s; socket=%p", socket->GetRemoteAddressText(),
				static_cast<void*>(socket));
			myGraceList.RemoveCyclicAtIndex(i);
			counters.myNumGracePeriodConnections->Decrement();
			counters.myNumGracePeriodsExpired->Increment();
			socket->Close();
			socket->Release();
		}
		else
		{
			++i;
		}
	}
}

void QKH_IoCore::Periodical::AddUdpCheck(QKH_TCPSocket* aConnection, QKH_UDPSocket* aUdpSocket, u32 aClientId, s32 aMaxAttempts)
{
	QT_MutexLock lock(myLock);
	aConnection->Retain();
	aUdpSocket->Retain();
	UdpCheckEntry entry;
	entry.myLastAttempt = myClock.ReadMilliseconds();
	entry.myMaxAttempts = aMaxAttempts;
	entry.myConnection = aConnection;
	entry.myUdpSocket = aUdpSocket;
	entry.myClientId = aClientId;
	myUdpCheckList.Add(entry);
}

s32 QKH_IoCore::Periodical::GetUdpCheckCount()
{
	QT_MutexLock lock(myLock);
	return myUdpCheckList.Count();
}

void QKH_IoCore::Periodical::PrivCheckUdpSockets()
{
	u32 now = myClock.ReadMilliseconds();
	QT_MutexLock lock(myLock);
	s32 i = 0;
	while (i < myUdpCheckList.Count())
	{
		UdpCheckEntry& entry = myUdpCheckList[i];
		if (entry.myAttempts > entry.myMaxAttempts)
		{
			QKH_CORE_ERROR("QKH_IoCore::Periodical::PrivCheckUdpSockets",
				"Server did not acknowledge our udp within %d attempts, assuming broken", entry.myMaxAttempts);
			UdpCheckEntry dropped = entry;
			myUdpCheckList.RemoveCyclicAtIndex(i);
			dropped.myConnection->Close();
			dropped.myConnection->Release();
			dropped.myUdpSocket->Release();
			continue;
		}
		if (now - entry.myLastAttempt > 1000)
		{
			QKH_WriteMessage check;
			check.SetSystemFlag();
			check.WriteDelimiter(5);
			(void)entry.myUdpSocket->Send(entry.myClientId, check);
			++entry.myAttempts;
			entry.myLastAttempt = now;
		}
		++i;
	}
}
