// The base of the Keelhost sockets (TCP and UDP), driven by the I/O core's
// completion queue (QKH_IoCore.h). On Linux the completion port becomes a
// queue over epoll: a socket posts an operation (receive, send, connect),
// the core performs it with non-blocking calls (readv, sendmsg, recvmsg,
// connect) once the socket is ready, and a worker thread hands the finished
// operation back: OnSocketReadReady or OnSocketWriteReady with the bytes
// moved, or OnSocketError when the call failed. A socket has at most one
// receive and one send or connect outstanding.
//
// References: a socket is made with a count of 0 and its owner retains it.
// Registration with the core holds one reference (dropped when Close
// unregisters), each posted operation one (released by the ready callback,
// or by the core when the operation fails or is abandoned at Close), and a
// worker one while it runs a callback. The last Release deletes the socket,
// which must be closed and unlocked by then.
//
// Locks: the socket lock (re-entrant) guards the socket's state and runs
// the handler callbacks. Posting and performing operations take only the
// operation lock, a leaf lock that is never held while any other code runs;
// so a handler of one socket may send on another without a lock cycle (the
// send queues take leaf locks of their own). Closing takes the socket lock:
// a handler closes only its own socket.
//
// Error kinds (SetError): 0 nothing fatal, 1 a section could not be read or
// was refused, 4 a socket call failed, 5 the completion queue reported a
// failed operation, 7 the send queue would exceed its maximum. Error values
// are errno values.
#pragma once

#include "QT_Mutex.h"

#include "QC_Types.h"

#include <atomic>

#include <netinet/in.h>
#include <sys/uio.h>

class QKH_Socket_Win
{
public:
	static constexpr s32 MAX_GATHER_BUFFERS = 10;

	enum ErrorKind
	{
		ERROR_NONE = 0,
		ERROR_SECTION = 1,
		ERROR_SOCKET_CALL = 4,
		ERROR_COMPLETION = 5,
		ERROR_QUEUE_FULL = 7,
	};

	// One outstanding operation: what to do and with which buffers.
	struct Operation
	{
		enum Kind : u8
		{
			KIND_RECEIVE,
			KIND_RECEIVE_FROM,
			KIND_SEND,
			KIND_SEND_TO,
			KIND_CONNECT,
		};

		// 1 for connect and send operations, 0 for receives: it chooses the
		// ready callback.
		u8 myWriteFlag = 0;
		Kind myKind = KIND_RECEIVE;
		iovec myBuffers[MAX_GATHER_BUFFERS] = {};
		s32 myBufferCount = 0;
		// The destination of a send-to; the source of a receive-from.
		sockaddr_in myAddress = {};
		// Bytes moved so far (a send may take several calls).
		u32 myTransferred = 0;
		// Set by ProtPost, cleared when the core finishes the operation.
		bool myPendingFlag = false;
		// Extra data of the socket that posted it (a UDP send's entry).
		void* myContext = nullptr;
	};

	// aSocket: a socket descriptor, or -1 with aDeferredSocketInitFlag when
	// the descriptor comes later. The descriptor is switched to non-blocking.
	QKH_Socket_Win(s32 aSocket, bool aDeferredSocketInitFlag);
	virtual ~QKH_Socket_Win();
	QKH_Socket_Win(const QKH_Socket_Win&) = delete;
	QKH_Socket_Win& operator=(const QKH_Socket_Win&) = delete;

	// Called once the socket is attached to the completion queue.
	virtual s32 OnRegistered() { return 0; }
	virtual s32 OnSocketWriteReady(u32 aBytes, Operation* anOperation);
	virtual s32 OnSocketReadReady(u32 aBytes, Operation* anOperation);
	virtual void OnSocketError(s32 aKind, s32 aSystemError, Operation* anOperation);
	virtual void OnClosed() {}

	void Retain();
	void Release();
	s32 GetRefCount() const { return myRefCount.load(); }

	// Shuts the socket down both ways and closes it; unregisters it and calls
	// OnClosed. Closing a closed socket does nothing more.
	void Close();
	// 0 or the core's error (QKH_IoCore::RegisterSocket).
	s32 RegisterWithIoCore();
	bool IsClosed() const;
	bool IsRegistered() const { return myIsRegistred.load(); }
	void SetError(s32 aKind, s32 aValue);
	s32 GetErrorKind() const;
	s32 GetErrorValue() const;
	void SetLocalAddress(const sockaddr_in& anAddress);
	void SetRemoteAddress(const sockaddr_in& anAddress);
	// "dotted:port" and "dotted"; "Not-yet-set" until set.
	const char* GetLocalAddressText() const { return myLocalAddressText; }
	const char* GetRemoteAddressText() const { return myRemoteAddressText; }
	s32 GetHandle() const { return mySocket; }

	// Used by the I/O core's workers: performs the outstanding operations
	// that can go on now (aEvents: the epoll readiness) and hands back those
	// that finished (at most two,
	// into aFinished; aErrors gets 0 or the errno of a failed one). The
	// socket must be retained by the caller.
	s32 PerformReadyOperations(u32 aEvents, Operation** aFinished, s32* aErrors);
	// Asks the core again for the readiness the outstanding operations need.
	void RearmOperations();

protected:
	// Posts an operation; the core performs it once the socket is ready. The
	// caller retains the socket for it. False (nothing posted) when the
	// socket is closed or the same kind is already outstanding.
	bool ProtPost(Operation& anOperation);
	// Sets the descriptor of a socket made with deferred initialisation.
	void ProtSetHandle(s32 aSocket);
	bool ProtIsClosed() const { return IsClosed(); }
	// Shuts the connection down both ways without closing the descriptor:
	// the outstanding receive then finishes and closes the socket.
	void ProtShutdown();

	QT_Mutex myLock;

private:
	// Arms epoll for the outstanding operations; call under the op lock.
	void PrivArm();
	// One non-blocking attempt at the operation; true when it finished
	// (aError 0 on success).
	bool PrivPerform(Operation& anOperation, s32& aError);

	QT_Mutex myOpLock;
	s32 mySocket;
	std::atomic<s32> myErrorKind{0};
	std::atomic<s32> myErrorValue{0};
	char myLocalAddressText[22];
	char myRemoteAddressText[22];
	sockaddr_in myLocalAddress = {};
	sockaddr_in myRemoteAddress = {};
	std::atomic<s32> myRefCount{0};
	std::atomic<bool> myIsRegistred{false};
	std::atomic<bool> myClosedFlag{false};
	// The outstanding receive and send (or connect).
	Operation* myReadOperation = nullptr;
	Operation* myWriteOperation = nullptr;
	// The core's key of the registered socket.
	u64 myIoKey = 0;

	friend class QKH_IoCore;
};
