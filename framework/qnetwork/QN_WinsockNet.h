// The process-wide socket set-up of the network framework: start and stop,
// the thread that tears connected sockets down gracefully, the socket-call
// layer (qn_socket, qn_send, ...) and the Winsock error codes and texts that
// the log lines name.
//
// Sockets are POSIX sockets. A failed call leaves its error, turned into the
// Winsock code (QN_WSAE...), as the calling thread's last error
// (GetLastError), as Winsock did; a call made on the system directly (connect,
// accept, poll, options) records it with NoteSystemError right after failing.
//
// Network time is GetMilliseconds: a monotonic millisecond clock that wraps
// after 2^32. It and the sleeps of the network threads read one clock source,
// the system's unless a test installs a scripted one (SetClock) before any
// network thread starts.
//
// Create, PostInitialize and Destroy run on the main thread at start-up and
// shutdown, while no other network thread is active; the socket-call layer,
// InitiateGracefulSocketTeardown and the error texts may be used from any
// thread.
#pragma once

#include "QC_Types.h"
#include "QT_Mutex.h"
#include "QT_Thread.h"
#include "QC_GrowingArray.h"

#include <atomic>

struct sockaddr_in;
class QC_ClockSource;

// A socket (a file descriptor); QN_INVALID_SOCKET for none.
typedef s32 QN_SocketHandle;
constexpr QN_SocketHandle QN_INVALID_SOCKET = -1;
// The failure result of the socket calls.
constexpr s32 QN_SOCKET_ERROR = -1;

// The Winsock codes the framework tests for; GetErrorText knows all of them.
enum QN_WinsockError : s32
{
	QN_WSAEINTR = 10004,
	QN_WSAEBADF = 10009,
	QN_WSAEACCES = 10013,
	QN_WSAEFAULT = 10014,
	QN_WSAEINVAL = 10022,
	QN_WSAEMFILE = 10024,
	QN_WSAEWOULDBLOCK = 10035,
	QN_WSAEINPROGRESS = 10036,
	QN_WSAEALREADY = 10037,
	QN_WSAENOTSOCK = 10038,
	QN_WSAEMSGSIZE = 10040,
	QN_WSAEADDRINUSE = 10048,
	QN_WSAEADDRNOTAVAIL = 10049,
	QN_WSAENETDOWN = 10050,
	QN_WSAENETUNREACH = 10051,
	QN_WSAENETRESET = 10052,
	QN_WSAECONNABORTED = 10053,
	QN_WSAECONNRESET = 10054,
	QN_WSAENOBUFS = 10055,
	QN_WSAEISCONN = 10056,
	QN_WSAENOTCONN = 10057,
	QN_WSAESHUTDOWN = 10058,
	QN_WSAETIMEDOUT = 10060,
	QN_WSAECONNREFUSED = 10061,
	QN_WSAEHOSTUNREACH = 10065,
	QN_WSASYSCALLFAILURE = 10107,
	QN_WSAHOST_NOT_FOUND = 11001,
	QN_WSATRY_AGAIN = 11002,
	QN_WSANO_RECOVERY = 11003,
	QN_WSANO_DATA = 11004,
};

class QN_WinsockNet
{
public:
	// Starts the network framework; a second call does nothing. Always true on
	// this system (there is no library to start), false kept for the callers
	// that go on without network.
	static bool Create();
	// Starts the socket teardown thread; logs "Winsock initialization
	// complete.".
	static void PostInitialize();
	// Stops the resolver and teardown threads. Sockets still queued for
	// teardown are closed without draining.
	static bool Destroy();
	static bool IsStarted();

	// The only way a connected socket is closed gracefully: it is shut down
	// at once (the peer sees the end of the stream) and closed by the
	// teardown thread once the peer has closed its side, or after ten reads.
	// Without a running teardown thread the socket is closed at once.
	static void InitiateGracefulSocketTeardown(QN_SocketHandle aSocket);

	// The calling thread's last socket error (a QN_WSAE... code, 0 for none).
	static s32 GetLastError();
	// Sets the calling thread's last error (the induced-latency layer
	// answers for the system).
	static void SetLastError(s32 aCode);
	// Turns errno into the Winsock code, records it as the last error and
	// returns it. Call right after a failing system call.
	static s32 NoteSystemError();
	// The Winsock code of an errno value. A connect in progress (EINPROGRESS)
	// is WSAEWOULDBLOCK, as a non-blocking connect reports it on Winsock.
	static s32 ErrorFromErrno(s32 anErrno);
	// The Winsock code of a getaddrinfo result (EAI_...).
	static s32 ErrorFromAddrInfo(s32 anAddrInfoError);
	// "WSAECONNRESET (10054) : An existing connection was forcibly closed by
	// the remote host.", or "Unknown code: %d" formatted in a buffer of the
	// calling thread (valid until its next call).
	static const char* GetErrorText(s32 aCode);

	// Network milliseconds (wrap after 2^32), and a sleep on the same clock.
	static u32 GetMilliseconds();
	static void Sleep(u32 aMilliseconds);
	// Installs the clock the network reads; null restores the system clock.
	// The caller keeps ownership and the clock must outlive its use.
	static void SetClock(QC_ClockSource* aClock);

	// The network diagnostics report of this machine (QN_NetworkReport),
	// built once by start-up before PostInitialize; the text is handed to
	// the log unchanged.
	static const char* BuildNetworkReport();

	// Wireless and power status (from /proc/net/wireless and
	// /sys/class/power_supply under the system sources' root; main thread).
	// The signal quality of the wireless adapter the report found, 0 to 1,
	// queried at most once a second; a failed query logs, answers 0 and
	// forgets the adapter.
	static f32 GetWirelessSignalStrength();
	// False when the power status cannot be read or there is no battery.
	// aSecondsLeftOut: -1 on mains power, 60 when the system cannot tell;
	// aSignalOut is filled only when a wireless adapter is present.
	static bool GetPowerStatus(s32& aSecondsLeftOut, f32& aBatteryFractionOut, bool& aWirelessFlagOut, f32& aSignalOut);
	static bool HasBattery();
	static bool HasWireless();

	// Reads (up to ten, 100 ms apart, discarding the data) until the peer has
	// closed its side or a read fails with an error other than
	// WSAEWOULDBLOCK, then closes the socket with a hard close. Returns the
	// reads made. The teardown thread's step for one socket.
	static s32 DrainAndCloseSocket(QN_SocketHandle aSocket);

	class SocketTeardownThread : public QT_Thread
	{
	public:
		SocketTeardownThread();
		~SocketTeardownThread() override;

		void Run() override;
		// A real socket is shut down in both directions and queued; -1 wakes
		// the thread for its stop.
		void QueueSocketForDeletion(QN_SocketHandle aSocket);
		s32 GetQueuedCount();

	private:
		QT_Mutex myMutex;
		QC_GrowingArray<QN_SocketHandle> myQueue;
	};

private:
	static std::atomic<bool> ourStartedFlag;
	static SocketTeardownThread* ourTeardownThread;
};

// The socket-call layer: Winsock's arguments and results over the system's
// calls, always the IPv4 family. A failure returns QN_SOCKET_ERROR (or
// QN_INVALID_SOCKET) and sets the last error.
// aType is SOCK_STREAM or SOCK_DGRAM.
QN_SocketHandle qn_socket(s32 aType);
s32 qn_bind(QN_SocketHandle aSocket, const sockaddr_in& anAddress);
// FIONBIO: a non-zero argument makes the socket non-blocking.
s32 qn_ioctlsocket(QN_SocketHandle aSocket, u32 aNonBlocking);
s32 qn_recv(QN_SocketHandle aSocket, void* aBuffer, s32 aLength, s32 aFlags);
// aFromOut receives the sender's address; may be null.
s32 qn_recvfrom(QN_SocketHandle aSocket, void* aBuffer, s32 aLength, s32 aFlags, sockaddr_in* aFromOut);
// Sends with MSG_NOSIGNAL: a closed peer is an error result, never a signal.
s32 qn_send(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags);
s32 qn_sendto(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags, const sockaddr_in& aTo);
// Both directions.
s32 qn_shutdown(QN_SocketHandle aSocket);
s32 qn_closesocket(QN_SocketHandle aSocket);
