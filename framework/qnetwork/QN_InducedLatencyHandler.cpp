/*
 * Delays traffic through two queues of copied records. A send on a delayed socket only queues a
 * record, and RunPass later gives it to the system; RunPass also reads arriving data into the
 * receive queue, from which recvfrom answers once the delay is over. A socket takes this path
 * after socket() has entered it in the table and ioctlsocket has made it non-blocking, and it is
 * read early only after bind. One mutex covers the table, both queues and the random generator,
 * and the Priv methods that touch them expect it to be held.
 */
#include "QN_InducedLatencyHandler.h"

#include "QC_Debug.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// The release store and acquire load make sure that a thread which sees the pointer also sees
	// the finished handler. The pointer does not own it.
	std::atomic<QN_InducedLatencyHandler*> ourHandler{nullptr};

	// A system call's result in Winsock's form: a failure records the last
	// error. Interrupted calls are made again.
	template <typename Call>
	s32 CallSystem(Call aCall)
	{
		for (;;)
		{
			const s32 result = s32(aCall());
			if (result >= 0)
				return result;
			if (errno != EINTR)
			{
				QN_WinsockNet::NoteSystemError();
				return QN_SOCKET_ERROR;
			}
		}
	}

	s32 SystemSend(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags, const sockaddr_in* aTo)
	{
		// Without MSG_NOSIGNAL, sending on a stream the peer has closed would raise SIGPIPE, which
		// by default ends the process.
		return CallSystem([&] {
			return aTo ? ::sendto(aSocket, aData, size_t(aLength), aFlags | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(aTo),
							 sizeof(*aTo))
					   : ::send(aSocket, aData, size_t(aLength), aFlags | MSG_NOSIGNAL);
		});
	}

	s32 SystemReceive(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, s32 aFlags, sockaddr_in* aFromOut)
	{
		sockaddr_in from = {};
		socklen_t fromSize = sizeof(from);
		const s32 result = CallSystem([&] {
			return ::recvfrom(aSocket, aBuffer, size_t(aSize < 0 ? 0 : aSize), aFlags, reinterpret_cast<sockaddr*>(&from), &fromSize);
		});
		// The sender goes through a local, so a failed call leaves the caller's address untouched.
		if (result >= 0 && aFromOut)
			*aFromOut = from;
		return result;
	}

	constexpr s32 ourTableRoom = 64;
	constexpr s32 ourQueueRoom = 64;
}

// The ping is halved in whole milliseconds: 200 gives a delay of 100 each way, 5 gives 2.
QN_InducedLatencyHandler::QN_InducedLatencyHandler(s32 aPingMilliseconds, bool aPacketLossFlag, u32 aRandomSeed)
	: myDelay((aPingMilliseconds < 0 ? 0 : aPingMilliseconds) / 2),
	  myPacketLossFlag(aPacketLossFlag),
	  myRandom(aRandomSeed),
	  myDroppedCount(0),
	  myReadBuffer(new u8[MAX_RECORD])
{
	mySockets.Init(ourTableRoom, ourTableRoom);
	mySendQueue.Init(ourQueueRoom, ourQueueRoom);
	myReceiveQueue.Init(ourQueueRoom, ourQueueRoom);
}

QN_InducedLatencyHandler::~QN_InducedLatencyHandler()
{
	if (mySockets.Count() > 0)
	{
		QC_LOG("The following sockets where not closed by the app:");
		for (const SocketEntry& entry : mySockets)
			QC_LOG("%u", u32(entry.mySocket));
	}
	// Sends still waiting are discarded here, not sent.
	for (DelayRecord* record : mySendQueue)
		PrivFreeRecord(record);
	for (DelayRecord* record : myReceiveQueue)
		PrivFreeRecord(record);
	delete[] myReadBuffer;
}

QN_InducedLatencyHandler* QN_InducedLatencyHandler::Get()
{
	return ourHandler.load(std::memory_order_acquire);
}

void QN_InducedLatencyHandler::SetInstance(QN_InducedLatencyHandler* aHandler)
{
	ourHandler.store(aHandler, std::memory_order_release);
}

void QN_InducedLatencyHandler::Run()
{
	while (!IsStopRequested())
	{
		RunPass();
		// The sleep is outside RunPass and so outside the lock, which lets socket calls in between
		// passes.
		QN_WinsockNet::Sleep(1);
	}
}

s32 QN_InducedLatencyHandler::PrivJitter()
{
	const s32 first = myRandom.Next();
	const s32 second = myRandom.Next();
	// The difference of two draws makes small jitters likelier than large ones. With a delay of
	// 100 the scale is 100 >> 3 = 12, so a difference of 16384 gives 6 ms. A delay below 8 gives
	// no jitter.
	return s32(f32(first - second) * (1.0f / 32767.0f) * f32(myDelay >> 3));
}

bool QN_InducedLatencyHandler::PrivIsDue(const DelayRecord& aRecord, u32 aNow, s32 aJitter) const
{
	// Example: queued at 0xFFFFFFF0 with 100 ms to wait, the due time wraps to 0x54. At 0xFFFFFFF8
	// the signed difference is -92, not due; at 0x55 it is 1, due. At exactly 0x54 it is 0 and the
	// record still waits.
	const u32 dueTime = aRecord.myQueuedTime + u32(myDelay + aJitter);
	// Compared across the wrap of the millisecond clock.
	return s32(aNow - dueTime) > 0;
}

// A binary search, valid only while the table is sorted by handle, which the insertion in socket()
// keeps up. Returns -1 for an unknown socket.
s32 QN_InducedLatencyHandler::PrivFindEntry(QN_SocketHandle aSocket) const
{
	s32 low = 0;
	s32 high = mySockets.Count() - 1;
	while (low <= high)
	{
		const s32 middle = (low + high) / 2;
		const QN_SocketHandle found = mySockets[middle].mySocket;
		if (found == aSocket)
			return middle;
		if (found < aSocket)
			low = middle + 1;
		else
			high = middle - 1;
	}
	return -1;
}

// Copies data and address, so the caller may reuse its buffers at once. A length of 0 leaves
// myData null. PrivFreeRecord releases all of it.
QN_InducedLatencyHandler::DelayRecord* QN_InducedLatencyHandler::PrivMakeRecord(
	QN_SocketHandle aSocket, const void* aData, s32 aLength, const sockaddr_in* anAddress)
{
	DelayRecord* record = new DelayRecord;
	record->myQueuedTime = QN_WinsockNet::GetMilliseconds();
	record->mySocket = aSocket;
	record->myLength = aLength;
	record->myResult = aLength;
	if (aLength > 0)
	{
		record->myData = new u8[aLength];
		std::memcpy(record->myData, aData, size_t(aLength));
	}
	if (anAddress)
		record->myAddress = new sockaddr_in(*anAddress);
	return record;
}

void QN_InducedLatencyHandler::PrivFreeRecord(DelayRecord* aRecord)
{
	delete[] aRecord->myData;
	delete aRecord->myAddress;
	delete aRecord;
}

QN_SocketHandle QN_InducedLatencyHandler::socket(s32 aType)
{
	// The lock spans both creating the handle and entering it, and closesocket holds it too, so a
	// reused handle number never meets the old socket's entry.
	QT_MutexLock lock(myMutex);
	const QN_SocketHandle handle = CallSystem([&] { return ::socket(AF_INET, aType | SOCK_CLOEXEC, 0); });
	if (handle == QN_INVALID_SOCKET)
		return handle;
	SocketEntry entry;
	entry.mySocket = handle;
	entry.myStreamFlag = aType == SOCK_STREAM;
	s32 index = 0;
	// Finds the place that keeps the table sorted: with handles 5 and 9 present, 7 goes in at
	// index 1.
	while (index < mySockets.Count() && mySockets[index].mySocket < handle)
		++index;
	if (!mySockets.InsertAt(index, entry))
		QC_ERROR("No room for socket %d in the latency table; its calls pass straight through", handle);
	return handle;
}

s32 QN_InducedLatencyHandler::ioctlsocket(QN_SocketHandle aSocket, u32 aNonBlocking)
{
	QT_MutexLock lock(myMutex);
	// The switch to delayed mode is one way: a later return to blocking changes the system's
	// socket but not the pass-through flag.
	const s32 index = PrivFindEntry(aSocket);
	if (index < 0)
		QC_LOG("Warning: ioctlsocket issued on invalid socket. qn_socket() not used in creation?");
	else if (aNonBlocking != 0)
		mySockets[index].myPassThroughFlag = false;
	int value = aNonBlocking != 0 ? 1 : 0;
	return CallSystem([&] { return ::ioctl(aSocket, FIONBIO, &value); });
}

s32 QN_InducedLatencyHandler::bind(QN_SocketHandle aSocket, const sockaddr_in& anAddress)
{
	QT_MutexLock lock(myMutex);
	const s32 index = PrivFindEntry(aSocket);
	if (index < 0)
	{
		QC_LOG("Warning: trying to bind invalid (not created) socket!");
		QN_WinsockNet::SetLastError(QN_WSAENOTSOCK);
		return QN_SOCKET_ERROR;
	}
	const s32 result = CallSystem([&] { return ::bind(aSocket, reinterpret_cast<const sockaddr*>(&anAddress), sizeof(anAddress)); });
	SocketEntry& entry = mySockets[index];
	if (result == QN_SOCKET_ERROR)
	{
		entry.myClosedFlag = true;
		entry.myLastError = QN_WinsockNet::GetLastError();
	}
	else
		entry.myBoundFlag = true;
	return result;
}

// On a delayed socket the full length is reported when the data is queued, before the system has
// seen it.
s32 QN_InducedLatencyHandler::send(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags)
{
	QT_MutexLock lock(myMutex);
	const s32 index = PrivFindEntry(aSocket);
	if (index < 0 || mySockets[index].myPassThroughFlag)
		return SystemSend(aSocket, aData, aLength, aFlags, nullptr);
	if (aLength < 0 || aLength > MAX_RECORD)
	{
		QN_WinsockNet::SetLastError(QN_WSAEMSGSIZE);
		return QN_SOCKET_ERROR;
	}
	if (!mySendQueue.Add(PrivMakeRecord(aSocket, aData, aLength, nullptr)))
	{
		QN_WinsockNet::SetLastError(QN_WSAENOBUFS);
		return QN_SOCKET_ERROR;
	}
	return aLength;
}

s32 QN_InducedLatencyHandler::sendto(QN_SocketHandle aSocket, const void* aData, s32 aLength, s32 aFlags, const sockaddr_in& aTo)
{
	QT_MutexLock lock(myMutex);
	const s32 index = PrivFindEntry(aSocket);
	if (index < 0 || mySockets[index].myPassThroughFlag)
		return SystemSend(aSocket, aData, aLength, aFlags, &aTo);
	if (aLength < 0 || aLength > MAX_RECORD)
	{
		QN_WinsockNet::SetLastError(QN_WSAEMSGSIZE);
		return QN_SOCKET_ERROR;
	}
	// The stored address also marks the record as a datagram for PrivSendDue, which makes it
	// subject to packet loss and gives it one attempt only.
	if (!mySendQueue.Add(PrivMakeRecord(aSocket, aData, aLength, &aTo)))
	{
		QN_WinsockNet::SetLastError(QN_WSAENOBUFS);
		return QN_SOCKET_ERROR;
	}
	return aLength;
}

s32 QN_InducedLatencyHandler::recv(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, s32 aFlags)
{
	return recvfrom(aSocket, aBuffer, aSize, aFlags, nullptr);
}

s32 QN_InducedLatencyHandler::recvfrom(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, s32 aFlags, sockaddr_in* aFromOut)
{
	QT_MutexLock lock(myMutex);
	const s32 index = PrivFindEntry(aSocket);
	if (index < 0 || mySockets[index].myPassThroughFlag)
		return SystemReceive(aSocket, aBuffer, aSize, aFlags, aFromOut);
	return PrivDeliver(aSocket, aBuffer, aSize, aFromOut);
}

s32 QN_InducedLatencyHandler::PrivDeliver(QN_SocketHandle aSocket, void* aBuffer, s32 aSize, sockaddr_in* aFromOut)
{
	const u32 now = QN_WinsockNet::GetMilliseconds();
	for (s32 i = 0; i < myReceiveQueue.Count(); ++i)
	{
		DelayRecord* record = myReceiveQueue[i];
		if (record->mySocket != aSocket)
			continue;
		// Stops at the socket's first record that is not due instead of looking further. Jitter is
		// drawn anew for each check, so a later record could otherwise overtake an earlier one.
		if (!PrivIsDue(*record, now, PrivJitter()))
			break;
		if (aFromOut && record->myAddress)
			*aFromOut = *record->myAddress;
		// The record of the end of the stream (or of a failure) stays, so
		// that every later call answers the same.
		if (record->myLength == 0 && record->myResult <= 0)
		{
			QN_WinsockNet::SetLastError(record->myError);
			return record->myResult;
		}
		// The index is valid: recvfrom found the entry under the lock that is still held.
		const SocketEntry& entry = mySockets[PrivFindEntry(aSocket)];
		const s32 size = aSize < 0 ? 0 : aSize;
		const s32 copied = record->myLength < size ? record->myLength : size;
		if (copied > 0)
			std::memcpy(aBuffer, record->myData + record->myOffset, size_t(copied));
		if (copied < record->myLength)
		{
			if (entry.myStreamFlag)
			{
				// The rest of the stream waits for the next call.
				record->myOffset += copied;
				// Example: a record of 1000 bytes read into a 400-byte buffer is left with offset
				// 400 and length 600, and the next call starts there.
				record->myLength -= copied;
				QN_WinsockNet::SetLastError(0);
				return copied;
			}
			// A datagram longer than the buffer is cut, as the system cuts it.
			myReceiveQueue.RemoveAtIndex(i);
			PrivFreeRecord(record);
			QN_WinsockNet::SetLastError(QN_WSAEMSGSIZE);
			return QN_SOCKET_ERROR;
		}
		const s32 result = copied;
		QN_WinsockNet::SetLastError(record->myError);
		myReceiveQueue.RemoveAtIndex(i);
		PrivFreeRecord(record);
		return result;
	}
	// Data that is queued but not due looks to the caller like an empty non-blocking socket.
	QN_WinsockNet::SetLastError(QN_WSAEWOULDBLOCK);
	return QN_SOCKET_ERROR;
}

s32 QN_InducedLatencyHandler::shutdown(QN_SocketHandle aSocket)
{
	QT_MutexLock lock(myMutex);
	return CallSystem([&] { return ::shutdown(aSocket, SHUT_RDWR); });
}

s32 QN_InducedLatencyHandler::closesocket(QN_SocketHandle aSocket)
{
	QT_MutexLock lock(myMutex);
	// Queued records go before the handle is closed: the system may give the number to a new
	// socket, which would then inherit them.
	for (QC_GrowingArray<DelayRecord*>* queue : {&myReceiveQueue, &mySendQueue})
	{
		// Backwards, so that a removal does not shift records not yet visited.
		for (s32 i = queue->Count() - 1; i >= 0; --i)
		{
			DelayRecord* record = (*queue)[i];
			if (record->mySocket != aSocket)
				continue;
			queue->RemoveAtIndex(i);
			PrivFreeRecord(record);
		}
	}
	const s32 index = PrivFindEntry(aSocket);
	if (index < 0)
		QC_LOG("Warning: closesocket issued on invalid socket.");
	else
		mySockets.RemoveAtIndex(index);
	// An interrupted close counts as done and is not repeated, unlike in CallSystem: Linux has
	// already released the descriptor, and a second close could hit another one with the same
	// number.
	if (::close(aSocket) != 0 && errno != EINTR)
	{
		QN_WinsockNet::NoteSystemError();
		return QN_SOCKET_ERROR;
	}
	return 0;
}

void QN_InducedLatencyHandler::RunPass()
{
	QT_MutexLock lock(myMutex);
	const u32 now = QN_WinsockNet::GetMilliseconds();
	// One jitter serves all sends of the pass. If a socket's record is not due, its later records
	// are not due either, so sends keep their order.
	const s32 jitter = PrivJitter();
	PrivSendDue(now, jitter);
	for (SocketEntry& entry : mySockets)
	{
		if (!entry.myPassThroughFlag && entry.myBoundFlag)
			PrivReceive(entry, now);
	}
}

void QN_InducedLatencyHandler::PrivSendDue(u32 aNow, s32 aJitter)
{
	// The sockets served in this pass: one record each.
	QC_GrowingArray<QN_SocketHandle> served;
	served.Init(8, 8);
	// The index advances only past records that stay; a removal brings the next one to the same
	// place.
	for (s32 i = 0; i < mySendQueue.Count();)
	{
		DelayRecord* record = mySendQueue[i];
		bool servedFlag = false;
		for (QN_SocketHandle socket : served)
			servedFlag = servedFlag || socket == record->mySocket;
		if (servedFlag || !PrivIsDue(*record, aNow, aJitter))
		{
			++i;
			continue;
		}
		// Marked before sending, so that when a stream's send buffer is full, its next record
		// cannot go out ahead of the rest in this pass.
		if (!served.Add(record->mySocket))
			break;
		const u8* data = record->myData ? record->myData + record->myOffset : nullptr;
		if (record->myAddress)
		{
			if (myPacketLossFlag && myRandom.Next() % 4 == 0)
				++myDroppedCount;
			else
				SystemSend(record->mySocket, data, record->myLength, record->myFlags, record->myAddress);
		}
		else
		{
			const s32 sent = SystemSend(record->mySocket, data, record->myLength, record->myFlags, nullptr);
			// A full send buffer takes the rest later: stream data is never lost.
			const bool laterFlag = sent == QN_SOCKET_ERROR ? QN_WinsockNet::GetLastError() == QN_WSAEWOULDBLOCK : sent < record->myLength;
			if (laterFlag)
			{
				// Example: if 300 of 1000 bytes went out, offset 300 and length 700 remain. The
				// queued time is unchanged, so the rest does not wait the whole delay again.
				if (sent > 0)
				{
					record->myOffset += sent;
					record->myLength -= sent;
				}
				++i;
				continue;
			}
		}
		// Reached by datagrams, whether sent, dropped or failed, and by stream records that are
		// complete or failed with another error than a full buffer.
		mySendQueue.RemoveAtIndex(i);
		PrivFreeRecord(record);
	}
}

void QN_InducedLatencyHandler::PrivQueueEnd(SocketEntry& anEntry, u32 aNow, s32 aResult, s32 anError)
{
	if (anEntry.myClosedFlag)
		return;
	// Set once per socket; otherwise every pass over an ended stream would queue another end
	// record.
	anEntry.myClosedFlag = true;
	// Queued behind the data already received, the end reaches the game after it. Length 0 with a
	// result of 0 or below is how PrivDeliver recognises it.
	DelayRecord* record = PrivMakeRecord(anEntry.mySocket, nullptr, 0, nullptr);
	record->myQueuedTime = aNow;
	record->myResult = aResult;
	record->myError = anError;
	if (!myReceiveQueue.Add(record))
		PrivFreeRecord(record);
}

void QN_InducedLatencyHandler::PrivReceive(SocketEntry& anEntry, u32 aNow)
{
	sockaddr_in from = {};
	s32 result;
	s32 error;
	if (anEntry.myStreamFlag)
	{
		result = SystemReceive(anEntry.mySocket, myReadBuffer, MAX_RECORD, 0, nullptr);
		error = result < 0 ? QN_WinsockNet::GetLastError() : 0;
	}
	else
	{
		result = SystemReceive(anEntry.mySocket, myReadBuffer, MAX_RECORD, 0, &from);
		error = result < 0 ? QN_WinsockNet::GetLastError() : 0;
		// A lost datagram is turned into "nothing there", so the code below queues nothing for it.
		if (result >= 0 && myPacketLossFlag && myRandom.Next() % 4 == 0)
		{
			++myDroppedCount;
			result = QN_SOCKET_ERROR;
			error = QN_WSAEWOULDBLOCK;
		}
	}
	// Data is queued, and an end or a real failure is queued once. WSAEWOULDBLOCK and WSAENOTCONN
	// queue nothing, so an idle or unconnected socket is simply read again in the next pass.
	if (result > 0)
	{
		DelayRecord* record = PrivMakeRecord(anEntry.mySocket, myReadBuffer, result, anEntry.myStreamFlag ? nullptr : &from);
		// Replaces the time set by PrivMakeRecord with that of the pass.
		record->myQueuedTime = aNow;
		if (!myReceiveQueue.Add(record))
			PrivFreeRecord(record);
	}
	else if (result == 0)
		PrivQueueEnd(anEntry, aNow, 0, 0);
	else if (error != QN_WSAEWOULDBLOCK && error != QN_WSAENOTCONN)
		PrivQueueEnd(anEntry, aNow, QN_SOCKET_ERROR, error);
}

s32 QN_InducedLatencyHandler::GetQueuedSendCount()
{
	QT_MutexLock lock(myMutex);
	return mySendQueue.Count();
}

s32 QN_InducedLatencyHandler::GetQueuedReceiveCount()
{
	QT_MutexLock lock(myMutex);
	return myReceiveQueue.Count();
}

u32 QN_InducedLatencyHandler::GetDroppedCount()
{
	QT_MutexLock lock(myMutex);
	return myDroppedCount;
}
