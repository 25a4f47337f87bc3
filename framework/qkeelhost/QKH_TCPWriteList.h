// The send queue of a Keelhost TCP socket: message chains wait as entries
// and leave in gathered sends of at most 10 chunks, one send in transit at a
// time, without being copied. Each chunk is retained while queued and
// released once sent.
//
// Guarded by its own leaf lock, so any thread may queue. A maximum of queued
// bytes (none unless set) refuses a chain that would pass it: error kind 7.
#pragma once

#include "QKH_Socket_Win.h"

#include "QT_Mutex.h"

#include "QC_Types.h"

#include <atomic>

class QKH_TCPSocket;
class QKH_WriteBuffer;

class QKH_TCPWriteList
{
public:
	static constexpr u32 NO_LIMIT = 0xFFFFFFFF;

	QKH_TCPWriteList() = default;
	~QKH_TCPWriteList();
	QKH_TCPWriteList(const QKH_TCPWriteList&) = delete;
	QKH_TCPWriteList& operator=(const QKH_TCPWriteList&) = delete;

	// Once, by the socket's constructor.
	void Attach(QKH_TCPSocket* aSocket);
	// Queues the chain and starts a send; -1 when refused.
	s32 Add(QKH_WriteBuffer* aHead);
	// After a send finished: releases what it carried and starts the next.
	s32 FinishSend();
	// Starts a send of what waits, unless one is in transit.
	s32 StartSend();
	void SetMaxOutgoing(u32 aBytes);
	// Nothing waits and nothing is in transit.
	bool IsIdle();
	u32 GetQueuedBytes();
	// Gathered sends started so far.
	u32 GetSendCount() const { return mySendCount.load(); }

private:
	struct Entry
	{
		Entry* myNext = nullptr;
		Entry* myPrevious = nullptr;
		// The first chunk not handed to a send yet (the rest follow it).
		QKH_WriteBuffer* myBufferList = nullptr;
		QKH_WriteBuffer* myTransitHead = nullptr;
		QKH_WriteBuffer* myTransitTail = nullptr;
		u32 myBytes = 0;
	};
	struct TransitPair
	{
		Entry* myEntry;
		QKH_WriteBuffer* myBuffer;
	};

	// Recycled entries of every list, under one process-wide lock.
	static Entry* ourFreeEntries;

	static Entry* PrivTakeEntry();
	static void PrivRecycleEntry(Entry* anEntry);
	s32 PrivStartSend();

	QT_Mutex myLock;
	QKH_TCPSocket* myTcpSocket = nullptr;
	Entry* myFirst = nullptr;
	Entry* myLast = nullptr;
	TransitPair myInTransit[QKH_Socket_Win::MAX_GATHER_BUFFERS] = {};
	s32 myInTransitCount = 0;
	QKH_Socket_Win::Operation mySendOperation;
	u32 myMaxOutgoing = NO_LIMIT;
	u32 myQueuedBytes = 0;
	std::atomic<u32> mySendCount{0};
};
