// The engine of the Keelhost library: one completion queue per process (on
// Linux an epoll set), worker threads that wait on it and hand every
// finished socket operation back to its socket, and a periodical thread
// that closes accepted connections which stay silent past their grace
// period and checks the datagram channels of connections.
//
// Periodical's Priv steps are public so that a test can run them with a
// clock of its own, without the thread.
//
// Sockets are registered after Start and unregister themselves when closed.
// The queue names a registered socket by a key, not by its address: a worker
// looks the key up and retains the socket under the core's lock, so a socket
// closed and released meanwhile is never touched.
//
// GetInstance creates the core on first use; it is not guarded, so the
// owner makes it before other threads use it (the stats tracking calls Start
// first). Stop runs at program exit. Counters: the context "Keelhost"
// (QKH_Counters.h).
#pragma once

#include "QKH_HybridArray.h"

#include "QC_HashMap.h"
#include "QT_Mutex.h"
#include "QT_Thread.h"

#include "QC_Types.h"

#include <atomic>

class QC_ClockSource;
class QKH_Socket_Win;
class QKH_TCPSocket;
class QKH_UDPSocket;
class QKH_WorkerThread;

class QKH_IoCore
{
public:
	static constexpr u32 GRACE_PERIOD_MS = 180000;
	// Workers are threads per processor, but never more than this.
	static constexpr u32 MAX_WORKER_THREADS = 32;
	// The periodical thread's pause and its purge interval.
	static constexpr u32 PERIODICAL_SLEEP_MS = 100;
	static constexpr u32 PURGE_INTERVAL_MS = 1000;

	// Watches accepted sockets that owe their first section.
	class Periodical : public QT_Thread
	{
	public:
		struct GraceEntry
		{
			// Milliseconds of the clock when added.
			u32 myTimeAdded = 0;
			QKH_TCPSocket* mySocket = nullptr;
			bool operator==(const GraceEntry& anOther) const { return mySocket == anOther.mySocket; }
		};

		struct UdpCheckEntry
		{
			s32 myAttempts = 0;
			// Milliseconds of the clock at the last check sent (or when added).
			u32 myLastAttempt = 0;
			s32 myMaxAttempts = 0;
			// The TCP connection whose datagram channel is being checked, the
			// channel's socket and the connection's client id on it.
			QKH_TCPSocket* myConnection = nullptr;
			QKH_UDPSocket* myUdpSocket = nullptr;
			u32 myClientId = 0;
			bool operator==(const UdpCheckEntry& anOther) const { return myConnection == anOther.myConnection; }
		};

		Periodical(QKH_IoCore& aCore, QC_ClockSource& aClock);
		void Run() override;

		// Retains the socket and starts its grace period.
		void AddToGrace(QKH_TCPSocket* aSocket);
		// True when the socket had an entry (its reference is released).
		bool RemoveFromGrace(QKH_Socket_Win* aSocket);
		// At most once a purge interval: drops entries of closed sockets and
		// of those that received their first section, and closes those whose
		// grace period has passed.
		void PrivPurgeStaleConnections();
		s32 GetGraceCount();
		// Retains both sockets and sends a check about once a second until
		// aMaxAttempts are used up; then the connection is closed.
		void AddUdpCheck(QKH_TCPSocket* aConnection, QKH_UDPSocket* aUdpSocket, u32 aClientId, s32 aMaxAttempts);
		// Sends the checks that are due and drops the connections that used
		// up their attempts.
		void PrivCheckUdpSockets();
		s32 GetUdpCheckCount();

	private:
		QKH_IoCore& myCore;
		QC_ClockSource& myClock;
		QT_Mutex myLock;
		u32 myLastPurge;
		QKH_HybridArray<GraceEntry, 100> myGraceList;
		QKH_HybridArray<UdpCheckEntry, 100> myUdpCheckList;
	};

	static QKH_IoCore& GetInstance();

	// A stopped core; aClock times the grace periods (the system clock when
	// null).
	explicit QKH_IoCore(QC_ClockSource* aClock = nullptr);
	~QKH_IoCore();
	QKH_IoCore(const QKH_IoCore&) = delete;
	QKH_IoCore& operator=(const QKH_IoCore&) = delete;

	// Creates the queue, min(aMaxThreads, aThreadsPerProcessor x processors,
	// MAX_WORKER_THREADS) workers and the periodical thread, and adds the
	// console commands. 0, or 1 / the errno when the queue cannot be made
	// (the core then stays stopped). Started already: 0.
	s32 Start(u32 aMaxThreads, u32 aThreadsPerProcessor);
	// Stops and joins the periodical thread and the workers, closes the
	// queue. Only once, after a successful Start.
	void Stop();
	bool IsStopped() const { return myIsStopped.load(); }
	u32 GetWorkerCount() const { return myNumWorkerThreads; }

	// Attaches the socket to the queue and retains it (the registration
	// reference), then calls its OnRegistered. 0 or an error.
	s32 RegisterSocket(QKH_Socket_Win* aSocket);
	// Drops the registration reference.
	void UnregisterSocket(QKH_Socket_Win* aSocket);
	// Waits up to aTimeout ms for one finished operation and hands it back.
	void WaitCompletion(u32 aTimeout);

	void AddToGrace(QKH_TCPSocket* aSocket);
	// Called by a TCP socket when its first section arrives.
	void RemoveFromGrace(QKH_Socket_Win* aSocket);
	Periodical* GetPeriodical() { return myPeriodical; }

	// Asks the queue for the readiness in aEvents (EPOLLIN, EPOLLOUT) of a
	// registered socket, once. False when the socket is not in the queue.
	bool ArmSocket(s32 aHandle, u64 aKey, u32 aEvents);
	void RemoveSocketHandle(s32 aHandle);

private:
	void PrivAddConsoleCommands();
	// The registered socket of aKey, retained; null when it is gone.
	QKH_Socket_Win* PrivRetainByKey(u64 aKey);

	Periodical* myPeriodical = nullptr;
	s32 myServerHandle = -1;
	u32 myNumWorkerThreads = 0;
	QC_ClockSource* myClock;
	std::atomic<bool> myIsStarted{false};
	std::atomic<bool> myIsStopped{true};
	QKH_WorkerThread** myWorkerThreads = nullptr;
	QT_Mutex mySocketLock;
	QC_HashMap<u64, QKH_Socket_Win*> mySockets;
	u64 myNextKey = 1;
};

class QKH_WorkerThread : public QT_Thread
{
public:
	explicit QKH_WorkerThread(QKH_IoCore& aCore) : myCore(aCore) {}
	void Run() override;

private:
	QKH_IoCore& myCore;
};
