// The send list of the Keelhost UDP sockets: each message chain becomes one
// datagram, gathered from at most three buffers (an optional 4-byte
// big-endian prefix and the chain's one or two chunks) without copying. A
// chain of three or more chunks does not fit a datagram: it is refused
// ("Too long UDP WriteMessage.").
//
// Flush sends the waiting datagrams in order with non-blocking calls; one
// that would block is posted to the completion queue and the rest wait
// behind it. Entries are recycled through one process-wide free list, never
// given back to the heap. The list has its own lock (a leaf lock).
#pragma once

#include "QKH_Socket_Win.h"

#include "QT_Mutex.h"

#include "QC_Types.h"

class QKH_RawUDPSocket;
class QKH_WriteBuffer;

class QKH_UDPWriteList
{
public:
	QKH_UDPWriteList() = default;
	~QKH_UDPWriteList();
	QKH_UDPWriteList(const QKH_UDPWriteList&) = delete;
	QKH_UDPWriteList& operator=(const QKH_UDPWriteList&) = delete;

	// Queues the chain as one datagram to anAddress (retaining its chunks);
	// -1 for an empty or too long chain.
	s32 Add(const sockaddr_in& anAddress, QKH_WriteBuffer* aHead);
	s32 Add(u32 aPrefix, const sockaddr_in& anAddress, QKH_WriteBuffer* aHead);
	// Sends what waits, in order; 0 or the errno of the first datagram that
	// failed (it is dropped, those behind it keep waiting).
	s32 Flush(QKH_RawUDPSocket& aSocket);
	// The posted datagram was sent: recycles it and releases the socket's
	// reference for the operation.
	void OnWriteComplete(QKH_Socket_Win::Operation* anOperation, QKH_RawUDPSocket& aSocket);
	// The posted datagram could not be sent: it is dropped (the core
	// releases the operation's reference).
	void OnWriteFailed(QKH_Socket_Win::Operation* anOperation);
	bool HasWaiting();

private:
	struct Entry
	{
		u8 myPrefix[4] = {};
		QKH_WriteBuffer* myHeadBuffer = nullptr;
		QKH_Socket_Win::Operation myOperation;
		bool myHasPrefixFlag = false;
		Entry* myNext = nullptr;
		Entry* myPrevious = nullptr;
	};

	static Entry* ourFreeEntries;
	static Entry* PrivTakeEntry();
	static void PrivRecycle(Entry* anEntry);
	s32 PrivAdd(const u8* aPrefix, const sockaddr_in& anAddress, QKH_WriteBuffer* aHead);
	// Appends to / takes the first out of a list.
	static void PrivAppend(Entry*& aFirst, Entry*& aLast, Entry* anEntry);
	static void PrivUnlink(Entry*& aFirst, Entry*& aLast, Entry* anEntry);

	QT_Mutex myLock;
	Entry* myWaitingFirst = nullptr;
	Entry* myWaitingLast = nullptr;
	Entry* myTransitFirst = nullptr;
	Entry* myTransitLast = nullptr;
};
