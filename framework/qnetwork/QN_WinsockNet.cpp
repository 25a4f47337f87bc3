/*
 * Gives the network code a Winsock-like socket layer on top of Linux calls. The qn_ functions go
 * to the induced-latency handler when one is installed and to the system otherwise; failures of
 * the direct calls come back as QN_SOCKET_ERROR with a Winsock code in a per-thread last error.
 * Create and then PostInitialize set up statistics, the optional latency handler and the teardown
 * thread; Destroy takes them down, the handler after the thread. Sockets to be ended gracefully
 * are shut down and queued for that thread to drain and close, or closed at once when there is
 * none.
 */
#include "QN_WinsockNet.h"

#include "QC_ClockSource.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QN_InducedLatencyHandler.h"
#include "QN_NetStats.h"
#include "QN_Packet.h"
#include "QN_Resolver.h"

#include <cerrno>
#include <cstdio>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// The entry line of the set-up operations: "qn_winsocknet.cpp(<line>): <function>()".
#define QN_ENTRY_LINE() QC_Debug::Log("%s(%u): %s()", "qn_winsocknet.cpp", u32(__LINE__), __func__)

std::atomic<bool> QN_WinsockNet::ourStartedFlag{false};
// Non-null only between a successful Start in PostInitialize and Destroy.
// InitiateGracefulSocketTeardown takes null as the sign to close sockets by itself.
QN_WinsockNet::SocketTeardownThread* QN_WinsockNet::ourTeardownThread = nullptr;

namespace
{
	struct ErrorText
	{
		s32 myCode;
		const char* myText;
	};

	// Searched from front to back by GetErrorText, so the order does not matter for the result as
	// long as codes are unique. The entries are string literals, so a returned text stays valid
	// for the whole run.
	const ErrorText ourErrorTexts[] = {
		{10004, "WSAEINTR (10004) : A blocking operation was interrupted by a call to WSACancelBlockingCall."},
		{10009, "WSAEBADF (10009) : The file handle supplied is not valid."},
		{10013, "WSAEACCES (10013) : An attempt was made to access a socket in a way forbidden by its access permissions."},
		{10014, "WSAEFAULT (10014) : The system detected an invalid pointer address in attempting to use a pointer argument in a call."},
		{10022, "WSAEINVAL (10022) : An invalid argument was supplied."},
		{10024, "WSAEMFILE (10024) : Too many open sockets."},
		{10035, "WSAEWOULDBLOCK (10035) : A non-blocking socket operation could not be completed immediately."},
		{10036, "WSAEINPROGRESS (10036) : A blocking operation is currently executing."},
		{10037, "WSAEALREADY (10037) : An operation was attempted on a non-blocking socket that already had an operation in progress."},
		{10038, "WSAENOTSOCK (10038L) : An operation was attempted on something that is not a socket."},
		{10039, "WSAEDESTADDRREQ (10039) : A required address was omitted from an operation on a socket."},
		{10040, "WSAEMSGSIZE (10040) : A message sent on a datagram socket was larger than the internal message buffer or some other network limit, or the buffer used to receive a datagram into was smaller than the datagram itself."},
		{10041, "WSAEPROTOTYPE (10041) : A protocol was specified in the socket function call that does not support the semantics of the socket type requested."},
		{10042, "WSAENOPROTOOPT (10042) : An unknown, invalid, or unsupported option or level was specified in a getsockopt or setsockopt call."},
		{10043, "WSAEPROTONOSUPPORT (10043) : The requested protocol has not been configured into the system, or no implementation for it exists."},
		{10044, "WSAESOCKTNOSUPPORT (10044) : The support for the specified socket type does not exist in this address family."},
		{10045, "WSAEOPNOTSUPP (10045) : The attempted operation is not supported for the type of object referenced."},
		{10046, "WSAEPFNOSUPPORT (10046) : The protocol family has not been configured into the system or no implementation for it exists."},
		{10047, "WSAEAFNOSUPPORT (10047) : An address incompatible with the requested protocol was used."},
		{10048, "WSAEADDRINUSE (10048) : Only one usage of each socket address (protocol/network address/port) is normally permitted."},
		{10049, "WSAEADDRNOTAVAIL (10049) : The requested address is not valid in its context."},
		{10050, "WSAENETDOWN (10050) : A socket operation encountered a dead network."},
		{10051, "WSAENETUNREACH (10051) : A socket operation was attempted to an unreachable network."},
		{10052, "WSAENETRESET (10052) : The connection has been broken due to keep-alive activity detecting a failure while the operation was in progress."},
		{10053, "WSAECONNABORTED (10053) : An established connection was aborted by the software in your host machine."},
		{10054, "WSAECONNRESET (10054) : An existing connection was forcibly closed by the remote host."},
		{10055, "WSAENOBUFS (10055) : An operation on a socket could not be performed because the system lacked sufficient buffer space or because a queue was full."},
		{10056, "WSAEISCONN (10056) : A connect request was made on an already connected socket."},
		{10057, "WSAENOTCONN (10057) : A request to send or receive data was disallowed because the socket is not connected and (when sending on a datagram socket using a sendto call) no address was supplied."},
		{10058, "WSAESHUTDOWN (10058) : A request to send or receive data was disallowed because the socket had already been shut down in that direction with a previous shutdown call."},
		{10059, "WSAETOOMANYREFS (10059) : Too many references to some kernel object."},
		{10060, "WSAETIMEDOUT (10060) : A connection attempt failed because the connected party did not properly respond after a period of time, or established connection failed because connected host has failed to respond."},
		{10061, "WSAECONNREFUSED (10061) : No connection could be made because the target machine actively refused it."},
		{10062, "WSAELOOP (10062) : Cannot translate name."},
		{10063, "WSAENAMETOOLONG (10063) : Name component or name was too long."},
		{10064, "WSAEHOSTDOWN (10064) : A socket operation failed because the destination host was down."},
		{10065, "WSAEHOSTUNREACH (10065) : A socket operation was attempted to an unreachable host."},
		{10066, "WSAENOTEMPTY (10066) : Cannot remove a directory that is not empty."},
		{10067, "WSAEPROCLIM (10067) :  A Windows Sockets implementation may have a limit on the number of applications that may use it simultaneously."},
		{10068, "WSAEUSERS (10068) : Ran out of quota."},
		{10069, "WSAEDQUOT (10069) : Ran out of disk quota."},
		{10070, "WSAESTALE (10070) : File handle reference is no longer available."},
		{10071, "WSAEREMOTE (10071) : Item is not available locally."},
		{10091, "WSASYSNOTREADY (10091) : WSAStartup cannot function at this time because the underlying system it uses to provide network services is currently unavailable."},
		{10092, "WSAVERNOTSUPPORTED (10092) : The Windows Sockets version requested is not supported."},
		{10093, "WSANOTINITIALISED (10093) : Either the application has not called WSAStartup, or WSAStartup failed."},
		{10101, "WSAEDISCON (10101) : Returned by WSARecv or WSARecvFrom to indicate the remote party has initiated a graceful shutdown sequence."},
		{10102, "WSAENOMORE (10102) : No more results can be returned by WSALookupServiceNext."},
		{10103, "WSAECANCELLED (10103) : A call to WSALookupServiceEnd was made while this call was still processing. The call has been canceled."},
		{10104, "WSAEINVALIDPROCTABLE (10104) : The procedure call table is invalid."},
		{10105, "WSAEINVALIDPROVIDER (10105) : The requested service provider is invalid."},
		{10106, "WSAEPROVIDERFAILEDINIT (10106) : The requested service provider could not be loaded or initialized."},
		{10107, "WSASYSCALLFAILURE (10107) : A system call that should never fail has failed."},
		{10108, "WSASERVICE_NOT_FOUND (10108) : No such service is known. The service cannot be found in the specified name space."},
		{10109, "WSATYPE_NOT_FOUND (10109) : The specified class was not found."},
		{10110, "WSA_E_NO_MORE (10110) : No more results can be returned by WSALookupServiceNext."},
		{10111, "WSA_E_CANCELLED (10111) : A call to WSALookupServiceEnd was made while this call was still processing. The call has been canceled."},
		{10112, "WSAEREFUSED (10112) : A database query failed because it was actively refused."},
		{11001, "WSAHOST_NOT_FOUND (11001) : No such host is known."},
		{11002, "WSATRY_AGAIN (11002) : This is usually a temporary error during hostname resolution and means that the local server did not receive a response from an authoritative server."},
		{11003, "WSANO_RECOVERY (11003) : A non-recoverable error occurred during a database lookup."},
		{11004, "WSANO_DATA (11004) : The requested name is valid, but no data of the requested type was found."},
		{11005, "WSA_QOS_RECEIVERS (11005) : At least one reserve has arrived."},
		{11006, "WSA_QOS_SENDERS (11006) : At least one path has arrived."},
		{11007, "WSA_QOS_NO_SENDERS (11007) : There are no senders."},
		{11008, "WSA_QOS_NO_RECEIVERS (11008) : There are no receivers."},
		{11009, "WSA_QOS_REQUEST_CONFIRMED (11009) : Reserve has been confirmed."},
		{11010, "WSA_QOS_ADMISSION_FAILURE (11010) : Error due to lack of resources."},
		{11011, "WSA_QOS_POLICY_FAILURE (11011) : Rejected for administrative reasons - bad credentials."},
		{11012, "WSA_QOS_BAD_STYLE (11012) : Unknown or conflicting style."},
		{11013, "WSA_QOS_BAD_OBJECT (11013) : Problem with some part of the filterspec or providerspecific buffer in general."},
		{11014, "WSA_QOS_TRAFFIC_CTRL_ERROR (11014) : Problem with some part of the flowspec."},
		{11015, "WSA_QOS_GENERIC_ERROR (11015) : General QOS error."},
		{11016, "WSA_QOS_ESERVICETYPE (11016) : An invalid or unrecognized service type was found in the flowspec."},
		{11017, "WSA_QOS_EFLOWSPEC (11017) : An invalid or inconsistent flowspec was found in the QOS structure."},
		{11018, "WSA_QOS_EPROVSPECBUF (11018) : Invalid QOS provider-specific buffer."},
		{11019, "WSA_QOS_EFILTERSTYLE (11019) : An invalid QOS filter style was used."},
		{11020, "WSA_QOS_EFILTERTYPE (11020) : An invalid QOS filter type was used."},
		{11021, "WSA_QOS_EFILTERCOUNT (11021) : An incorrect number of QOS FILTERSPECs were specified in the FLOWDESCRIPTOR."},
		{11022, "WSA_QOS_EOBJLENGTH (11022) : An object with an invalid ObjectLength field was specified in the QOS provider-specific buffer."},
		{11023, "WSA_QOS_EFLOWCOUNT (11023) : An incorrect number of flow descriptors was specified in the QOS structure."},
		{11024, "WSA_QOS_EUNKOWNPSOBJ (11024) : An unrecognized object was found in the QOS provider-specific buffer."},
	};

	// Each thread has its own value, as with WSAGetLastError. Direct system calls leave it alone
	// on success, so it means something only right after a failure.
	thread_local s32 ourLastError = 0;
	// Holds the text for a code the table lacks; 14 characters of prefix, at most 11 for an s32
	// and the ending zero make 26 bytes, so 32 are enough.
	thread_local char ourUnknownErrorText[32];

	// Null means the system clock. The pointer is not owned: a clock given to SetClock must
	// outlive its use, as the teardown thread may be sleeping on it.
	std::atomic<QC_ClockSource*> ourClock{nullptr};

	QC_ClockSource& GetClock()
	{
		QC_ClockSource* clock = ourClock.load(std::memory_order_acquire);
		return clock ? *clock : QC_ClockSource::GetSystemClock();
	}

	// The result of a system call in Winsock's form: failures record the
	// last error. Interrupted calls are made again.
	template <typename Call>
	s32 CallSystem(Call aCall)
	{
		// Only EINTR comes round again: a signal that arrived before the call did anything is not
		// a failure the callers should see.
		for (;;)
		{
			s32 result = s32(aCall());
			if (result >= 0)
				return result;
			if (errno != EINTR)
			{
				QN_WinsockNet::NoteSystemError();
				return QN_SOCKET_ERROR;
			}
		}
	}

	// Limits of one drain: at most 10 reads with 9 pauses of 100 ms between them, so about 900 ms
	// for a non-blocking socket that stays silent, and at most 10 * 65536 = 655360 bytes thrown
	// away.
	constexpr s32 TEARDOWN_READS = 10;
	constexpr u32 TEARDOWN_PAUSE_MS = 100;
	constexpr s32 TEARDOWN_READ_SIZE = 65536;
}

bool QN_WinsockNet::Create()
{
	QN_ENTRY_LINE();
	if (ourStartedFlag.load(std::memory_order_acquire))
		return true;
	// There is no socket library to start on this system, nor a version to
	// confirm; the first datagram's warm-up that Winsock needed is not sent.
	ourStartedFlag.store(true, std::memory_order_release);
	QN_NetStats::Create();
	return true;
}

// Second step of the start-up, after Create. The tests for an existing handler and thread let it
// be called again without making a second one.
void QN_WinsockNet::PostInitialize()
{
	QN_ENTRY_LINE();
	s32 ping = 0;
	if (!QN_InducedLatencyHandler::Get() && QC_CommandLine::GetIntValue("ping", ping))
	{
		QN_InducedLatencyHandler* handler = new QN_InducedLatencyHandler(ping, QC_CommandLine::IsPresent("packetloss"));
		handler->SetSystemThreadName("QN_Latency");
		QN_InducedLatencyHandler::SetInstance(handler);
		if (!handler->Start())
			QC_ERROR("The induced-latency thread did not start: delayed data is not sent");
	}
	if (QC_CommandLine::IsPresent("shownetusage"))
		QN_NetStats::SetBandwidthLog(true);
	if (!ourTeardownThread)
	{
		SocketTeardownThread* thread = new SocketTeardownThread();
		thread->SetSystemThreadName("QN_Teardown");
		// The pointer is published only for a running thread. With a thread that failed to start,
		// sockets would be queued and nobody would close them.
		if (thread->Start())
			ourTeardownThread = thread;
		else
			delete thread;
	}
	QC_LOG("Winsock initialization complete.");
}

bool QN_WinsockNet::Destroy()
{
	QN_ENTRY_LINE();
	ourStartedFlag.store(false, std::memory_order_release);
	QN_Resolver::Shutdown();
	// The socket calls stop using the latency layer first; it is deleted
	// once the teardown thread, which may be inside one of its calls, ended.
	QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get();
	QN_InducedLatencyHandler::SetInstance(nullptr);
	if (ourTeardownThread)
	{
		// Stop goes first, so that Run sees the request at its next loop test; the invalid handle
		// queued after it is a marker that Run would only remove, not drain. The thread has to be
		// gone before the handler is deleted.
		ourTeardownThread->Stop();
		ourTeardownThread->QueueSocketForDeletion(QN_INVALID_SOCKET);
		ourTeardownThread->StopAndDelete();
		ourTeardownThread = nullptr;
	}
	if (handler)
		handler->StopAndDelete();
	QN_NetStats::Destroy();
	// No network object is left to take a packet: the free ones go.
	QN_PacketPool::DeleteAll();
	return true;
}

bool QN_WinsockNet::IsStarted()
{
	return ourStartedFlag.load(std::memory_order_acquire);
}

void QN_WinsockNet::InitiateGracefulSocketTeardown(QN_SocketHandle aSocket)
{
	QC_LOG(" %u", u32(aSocket));
	// QN_INVALID_SOCKET is the end marker in the teardown queue, so it must not get there through
	// this function.
	if (aSocket == QN_INVALID_SOCKET)
		return;
	if (ourTeardownThread)
	{
		ourTeardownThread->QueueSocketForDeletion(aSocket);
		return;
	}
	// No teardown thread (before start-up's second step or after shutdown):
	// the socket must not leak, so it ends at once.
	qn_shutdown(aSocket);
	qn_closesocket(aSocket);
}

s32 QN_WinsockNet::GetLastError()
{
	return ourLastError;
}

void QN_WinsockNet::SetLastError(s32 aCode)
{
	ourLastError = aCode;
}

s32 QN_WinsockNet::NoteSystemError()
{
	// errno is easily overwritten, by logging for one, so callers use this directly after the
	// failed call.
	ourLastError = ErrorFromErrno(errno);
	return ourLastError;
}

// Winsock codes let callers compare against one set of values, whichever call failed. Codes given
// here as plain numbers have their texts in ourErrorTexts, like 10039 for EDESTADDRREQ.
s32 QN_WinsockNet::ErrorFromErrno(s32 anErrno)
{
	switch (anErrno)
	{
		case 0: return 0;
		case EINTR: return QN_WSAEINTR;
		case EBADF: return QN_WSAEBADF;
		case EACCES: case EPERM: return QN_WSAEACCES;
		case EFAULT: return QN_WSAEFAULT;
		case EINVAL: return QN_WSAEINVAL;
		case EMFILE: case ENFILE: return QN_WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
		// On Linux the two names have the same value, and a second label with it would not
		// compile.
		case EWOULDBLOCK:
#endif
		// EINPROGRESS joins EAGAIN because Winsock reports a started non-blocking connect as
		// WSAEWOULDBLOCK; QN_TcpSocket::Connect tests for just that.
		case EAGAIN: case EINPROGRESS: return QN_WSAEWOULDBLOCK;
		case EALREADY: return QN_WSAEALREADY;
		case ENOTSOCK: return QN_WSAENOTSOCK;
		case EDESTADDRREQ: return 10039;
		case EMSGSIZE: return QN_WSAEMSGSIZE;
		case EPROTOTYPE: return 10041;
		case ENOPROTOOPT: return 10042;
		case EPROTONOSUPPORT: return 10043;
		case ESOCKTNOSUPPORT: return 10044;
		case EOPNOTSUPP: return 10045;
		case EPFNOSUPPORT: return 10046;
		case EAFNOSUPPORT: return 10047;
		case EADDRINUSE: return QN_WSAEADDRINUSE;
		case EADDRNOTAVAIL: return QN_WSAEADDRNOTAVAIL;
		case ENETDOWN: return QN_WSAENETDOWN;
		case ENETUNREACH: return QN_WSAENETUNREACH;
		case ENETRESET: return QN_WSAENETRESET;
		case ECONNABORTED: return QN_WSAECONNABORTED;
		// A send to a peer that has reset the connection.
		case ECONNRESET: case EPIPE: return QN_WSAECONNRESET;
		case ENOBUFS: case ENOMEM: return QN_WSAENOBUFS;
		case EISCONN: return QN_WSAEISCONN;
		case ENOTCONN: return QN_WSAENOTCONN;
		case ESHUTDOWN: return QN_WSAESHUTDOWN;
		case ETOOMANYREFS: return 10059;
		case ETIMEDOUT: return QN_WSAETIMEDOUT;
		case ECONNREFUSED: return QN_WSAECONNREFUSED;
		case ELOOP: return 10062;
		case ENAMETOOLONG: return 10063;
		case EHOSTDOWN: return 10064;
		case EHOSTUNREACH: return QN_WSAEHOSTUNREACH;
		case ENOTEMPTY: return 10066;
		case EUSERS: return 10068;
		case EDQUOT: return 10069;
		case ESTALE: return 10070;
		case EREMOTE: return 10071;
		// An errno without a counterpart still gives a non-zero code, so a failure cannot pass for
		// success.
		default: return QN_WSASYSCALLFAILURE;
	}
}

s32 QN_WinsockNet::ErrorFromAddrInfo(s32 anAddrInfoError)
{
	switch (anAddrInfoError)
	{
		case 0: return 0;
		case EAI_NONAME: return QN_WSAHOST_NOT_FOUND;
		case EAI_AGAIN: return QN_WSATRY_AGAIN;
		case EAI_FAIL: return QN_WSANO_RECOVERY;
#ifdef EAI_NODATA
		// Not every C library defines these two, hence the guards; both say that the name exists
		// without a usable address and share the return below.
		case EAI_NODATA:
#endif
#ifdef EAI_ADDRFAMILY
		case EAI_ADDRFAMILY:
#endif
			return QN_WSANO_DATA;
		case EAI_MEMORY: return QN_WSAENOBUFS;
		// The true cause is in errno, so this must be called before another call changes it.
		case EAI_SYSTEM: return ErrorFromErrno(errno);
		default: return QN_WSANO_RECOVERY;
	}
}

const char* QN_WinsockNet::GetErrorText(s32 aCode)
{
	for (const ErrorText& entry : ourErrorTexts)
	{
		if (entry.myCode == aCode)
			return entry.myText;
	}
	// Overwrites the thread's earlier unknown text: two such results in one log line would show
	// the same code.
	std::snprintf(ourUnknownErrorText, sizeof(ourUnknownErrorText), "Unknown code: %d", aCode);
	return ourUnknownErrorText;
}

u32 QN_WinsockNet::GetMilliseconds()
{
	return GetClock().ReadMilliseconds();
}

void QN_WinsockNet::Sleep(u32 aMilliseconds)
{
	// Goes through the clock, so a replaced clock also governs the pauses of the teardown thread.
	GetClock().Sleep(aMilliseconds);
}

void QN_WinsockNet::SetClock(QC_ClockSource* aClock)
{
	// The release store pairs with the acquire load in GetClock, so another thread that sees the
	// pointer also sees the finished object behind it. Null brings the system clock back.
	ourClock.store(aClock, std::memory_order_release);
}

// Reads until the peer's end shows, an error comes or the limit is reached, then closes. A peer
// that has already closed, with no data left, gives 1 read and no pause; a silent one on a
// non-blocking socket gives 10 reads, and that count is the return value.
s32 QN_WinsockNet::DrainAndCloseSocket(QN_SocketHandle aSocket)
{
	static thread_local char buffer[TEARDOWN_READ_SIZE];
	s32 reads = 0;
	while (reads < TEARDOWN_READS)
	{
		s32 result = qn_recv(aSocket, buffer, TEARDOWN_READ_SIZE, 0);
		++reads;
		// 0 is the orderly end of the stream and an error other than would-block a broken one.
		// Data or would-block lets the loop go on after a pause.
		bool closedFlag = result == 0 || (result < 0 && GetLastError() != QN_WSAEWOULDBLOCK);
		if (closedFlag || reads == TEARDOWN_READS)
			break;
		Sleep(TEARDOWN_PAUSE_MS);
	}
	linger hardClose = {1, 0};
	// Has to come before the close: a time of 0 makes close drop the connection with a reset
	// instead of leaving the system to finish it.
	setsockopt(aSocket, SOL_SOCKET, SO_LINGER, &hardClose, sizeof(hardClose));
	QC_LOG("Deleting socket %u", u32(aSocket));
	qn_closesocket(aSocket);
	return reads;
}

QN_WinsockNet::SocketTeardownThread::SocketTeardownThread()
{
	myQueue.Init(4, 4);
}

QN_WinsockNet::SocketTeardownThread::~SocketTeardownThread() = default;

void QN_WinsockNet::SocketTeardownThread::QueueSocketForDeletion(QN_SocketHandle aSocket)
{
	if (aSocket != QN_INVALID_SOCKET)
	{
		QC_LOG("Queuing %u for deletion", u32(aSocket));
		// Done at once and before the lock: the peer learns of the end without waiting for its
		// turn in the queue, and no system call is made while the mutex is held.
		qn_shutdown(aSocket);
	}
	else
	{
		QC_LOG("Shutting down QN_WinsockNet::SocketTeardownThread.");
	}
	QT_MutexLock lock(myMutex);
	if (!myQueue.Add(aSocket))
	{
		// Out of memory: the socket must not leak.
		lock.Unlock();
		// Unlocked first, so the close does not hold up other threads; the end marker has nothing
		// to close.
		if (aSocket != QN_INVALID_SOCKET)
			qn_closesocket(aSocket);
	}
}

s32 QN_WinsockNet::SocketTeardownThread::GetQueuedCount()
{
	QT_MutexLock lock(myMutex);
	return myQueue.Count();
}

// Handles one socket at a time: look at the first entry, drain it with the mutex free, then remove
// it. Ten silent non-blocking sockets take about 10 * (900 + 100) ms = 10 s, so a long queue
// delays the last close.
void QN_WinsockNet::SocketTeardownThread::Run()
{
	while (!IsStopRequested())
	{
		QN_SocketHandle socket;
		{
			QT_MutexLock lock(myMutex);
			if (myQueue.Count() == 0)
			{
				// Released before the pause; otherwise QueueSocketForDeletion would block its
				// caller for up to 100 ms.
				lock.Unlock();
				QN_WinsockNet::Sleep(TEARDOWN_PAUSE_MS);
				continue;
			}
			// Only read, not removed. Entry 0 is still this one after the drain because Run alone
			// removes entries, and Add must go on placing new ones behind it.
			socket = myQueue[0];
		}
		if (socket != QN_INVALID_SOCKET)
		{
			DrainAndCloseSocket(socket);
			QN_WinsockNet::Sleep(TEARDOWN_PAUSE_MS);
		}
		QT_MutexLock lock(myMutex);
		// Runs for the end marker as well, or the loop could meet it again and again.
		myQueue.RemoveFirstInOrder();
	}
	QC_LOG("Shutting down thread.");
}

QN_SocketHandle qn_socket(s32 aType)
{
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->socket(aType);
	return CallSystem([&] { return socket(AF_INET, aType | SOCK_CLOEXEC, 0); });
}

s32 qn_bind(QN_SocketHandle aSocket, const sockaddr_in& anAddress)
{
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->bind(aSocket, anAddress);
	return CallSystem([&] { return bind(aSocket, reinterpret_cast<const sockaddr*>(&anAddress), sizeof(anAddress)); });
}

s32 qn_ioctlsocket(QN_SocketHandle aSocket, u32 aNonBlocking)
{
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->ioctlsocket(aSocket, aNonBlocking);
	int value = aNonBlocking != 0 ? 1 : 0;
	return CallSystem([&] { return ioctl(aSocket, FIONBIO, &value); });
}

// On the direct path a negative length is passed on as 0; size_t(-1) would let the system write
// far past the buffer.
s32 qn_recv(QN_SocketHandle aSocket, void* aBuffer, s32 aLength, s32 aFlags)
{
	s32 result;
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		result = handler->recv(aSocket, aBuffer, aLength, aFlags);
	else
		result = CallSystem([&] { return recv(aSocket, aBuffer, size_t(aLength < 0 ? 0 : aLength), aFlags); });
	LogIncomingBandwidth(result);
	return result;
}

s32 qn_recvfrom(QN_SocketHandle aSocket, void* aBuffer, s32 aLength, s32 aFlags, sockaddr_in* aFromOut)
{
	s32 result;
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		result = handler->recvfrom(aSocket, aBuffer, aLength, aFlags, aFromOut);
	else
	{
		// A local address, so that on this path *aFromOut changes only on success and a null
		// aFromOut is fine.
		sockaddr_in from = {};
		socklen_t fromSize = sizeof(from);
		result = CallSystem([&] {
			return recvfrom(aSocket, aBuffer, size_t(aLength < 0 ? 0 : aLength), aFlags, reinterpret_cast<sockaddr*>(&from), &fromSize);
		});
		if (result >= 0 && aFromOut)
			*aFromOut = from;
	}
	LogIncomingBandwidth(result);
	return result;
}

s32 qn_send(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags)
{
	// Gets the length asked for, before the result is known: a send of 1000 bytes that takes 600
	// is logged as 1000, and the later retry as another 400.
	LogOutgoingBandwidth(aLength);
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->send(aSocket, aData, aLength, aFlags);
	// MSG_NOSIGNAL turns the SIGPIPE of a send to a closed connection into EPIPE, which
	// ErrorFromErrno reports as QN_WSAECONNRESET; the signal would end the process by default.
	return CallSystem([&] { return send(aSocket, aData, size_t(aLength < 0 ? 0 : aLength), aFlags | MSG_NOSIGNAL); });
}

s32 qn_sendto(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags, const sockaddr_in& aTo)
{
	LogOutgoingBandwidth(aLength);
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->sendto(aSocket, aData, aLength, aFlags, aTo);
	return CallSystem([&] {
		return sendto(aSocket, aData, size_t(aLength < 0 ? 0 : aLength), aFlags | MSG_NOSIGNAL,
			reinterpret_cast<const sockaddr*>(&aTo), sizeof(aTo));
	});
}

s32 qn_shutdown(QN_SocketHandle aSocket)
{
	QC_LOG(" %u", u32(aSocket));
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->shutdown(aSocket);
	return CallSystem([&] { return shutdown(aSocket, SHUT_RDWR); });
}

s32 qn_closesocket(QN_SocketHandle aSocket)
{
	QC_LOG(" %u", u32(aSocket));
	if (QN_InducedLatencyHandler* handler = QN_InducedLatencyHandler::Get())
		return handler->closesocket(aSocket);
	// close is not repeated after EINTR: the descriptor is gone either way.
	if (close(aSocket) != 0 && errno != EINTR)
	{
		QN_WinsockNet::NoteSystemError();
		return QN_SOCKET_ERROR;
	}
	// Reached after EINTR as well, which counts as closed: a second close could hit a descriptor
	// another thread has just been given.
	return 0;
}
