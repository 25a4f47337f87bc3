// QN_InducedLatencyHandler: makes a local test network behave like a
// distant one ("-ping <ms>", optionally "-packetloss"). While it exists, the
// socket-call layer (qn_socket, qn_send, ...) hands every call to it: data
// sent on a non-blocking socket is held back and sent by the handler's
// thread half the ping later; data arriving is read early by that thread and
// handed to the game half the ping after it arrived. Each direction adds
// L = ping / 2 and a jitter within +-L/8 milliseconds. With packet loss one
// datagram in four is dropped in each direction; stream data never is.
//
// A socket passes straight to the system until it is made non-blocking
// (blocking sockets keep their behaviour). A socket that never went through
// socket() (one made by accept) has no entry: its calls go straight to the
// system.
//
// Delivered data that is longer than the caller's buffer is cut to the
// buffer: the rest of a stream record stays for the next recv, and a
// datagram ends with WSAEMSGSIZE as the system reports a truncated one.
//
// Time is network time (QN_WinsockNet::GetMilliseconds); the jitter and the
// loss draw from a generator of the handler's own, so the game's random
// sequence does not move.
//
// Threads: the socket calls come from any thread; they and the handler's
// thread share the socket table and both queues under the handler's lock.
// Created and started by the Winsock post-initialisation, stopped and
// deleted at shutdown.
#pragma once

#include "QN_WinsockNet.h"
#include "QC_GrowingArray.h"
#include "QC_Random.h"
#include "QT_Mutex.h"
#include "QT_Thread.h"

class QN_InducedLatencyHandler : public QT_Thread
{
public:
	// aPingMilliseconds: the time there and back (a negative value counts
	// as 0).
	QN_InducedLatencyHandler(s32 aPingMilliseconds, bool aPacketLossFlag, u32 aRandomSeed = 1);
	// Logs the sockets still open and frees what is queued.
	~QN_InducedLatencyHandler() override;

	// The process-wide handler that the socket-call layer uses (null: none).
	static QN_InducedLatencyHandler* Get();
	static void SetInstance(QN_InducedLatencyHandler* aHandler);

	// One pass a millisecond until asked to stop.
	void Run() override;
	// One pass: sends what is due, at most one record per socket, and reads
	// what has arrived on every delayed, bound socket.
	void RunPass();

	// The socket calls, with the results and last errors of the system's.
	QN_SocketHandle socket(s32 aType);
	s32 ioctlsocket(QN_SocketHandle aSocket, u32 aNonBlocking);
	s32 bind(QN_SocketHandle aSocket, const sockaddr_in& anAddress);
	s32 send(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags);
	s32 sendto(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags, const sockaddr_in& aTo);
	s32 recv(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, s32 aFlags);
	s32 recvfrom(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, s32 aFlags, sockaddr_in* aFromOut);
	s32 shutdown(QN_SocketHandle aSocket);
	s32 closesocket(QN_SocketHandle aSocket);

	// L: half the ping, milliseconds.
	s32 GetDelay() const { return myDelay; }
	// Records waiting in each direction, and the datagrams dropped so far
	// (sent and received), for the tests of the layer.
	s32 GetQueuedSendCount();
	s32 GetQueuedReceiveCount();
	u32 GetDroppedCount();

	// The largest record: a send longer than this is refused (WSAEMSGSIZE).
	static constexpr s32 MAX_RECORD = 65536;

private:
	struct SocketEntry
	{
		QN_SocketHandle mySocket = QN_INVALID_SOCKET;
		s32 myLastError = 0;
		bool myPassThroughFlag = true;
		bool myStreamFlag = false;
		bool myClosedFlag = false;
		bool myBoundFlag = false;
	};
	struct DelayRecord
	{
		u32 myQueuedTime = 0;
		QN_SocketHandle mySocket = QN_INVALID_SOCKET;
		// The data not handed on yet: myData + myOffset, myLength bytes.
		u8* myData = nullptr;
		s32 myOffset = 0;
		s32 myLength = 0;
		s32 myFlags = 0;
		sockaddr_in* myAddress = nullptr;
		s32 myResult = 0;
		s32 myError = 0;
	};

	s32 PrivFindEntry(QN_SocketHandle aSocket) const;
	s32 PrivJitter();
	bool PrivIsDue(const DelayRecord& aRecord, u32 aNow, s32 aJitter) const;
	DelayRecord* PrivMakeRecord(QN_SocketHandle aSocket, const void* aData, s32 aLength, const sockaddr_in* anAddress);
	static void PrivFreeRecord(DelayRecord* aRecord);
	void PrivSendDue(u32 aNow, s32 aJitter);
	void PrivReceive(SocketEntry& anEntry, u32 aNow);
	void PrivQueueEnd(SocketEntry& anEntry, u32 aNow, s32 aResult, s32 anError);
	s32 PrivDeliver(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, sockaddr_in* aFromOut);

	QC_GrowingArray<SocketEntry> mySockets;
	QC_GrowingArray<DelayRecord*> mySendQueue;
	QC_GrowingArray<DelayRecord*> myReceiveQueue;
	QT_Mutex myMutex;
	s32 myDelay;
	bool myPacketLossFlag;
	QC_Rand15Sequence myRandom;
	u32 myDroppedCount;
	// The handler thread's read buffer.
	u8* myReadBuffer;
};
