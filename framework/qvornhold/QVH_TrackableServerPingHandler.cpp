/*
 * Answers server browsers' datagrams on a UDP socket from a thread of its own. Run wakes when data
 * waits or a wait runs out and lets PrivAnswerWaiting empty the socket; each datagram passes
 * TakeAnswer's rate check before BuildReply turns it into one reply. The setters and BuildReply
 * share the full information, the extra data and the service's value under myLock, while the rate
 * table is used without it and so belongs to the answering thread.
 */
#include "QVH_TrackableServerPingHandler.h"

#include "QC_Debug.h"
#include "QN_LoopbackConnection.h"
#include "QN_ReadMessage.h"
#include "QN_UdpSocket.h"
#include "QN_WinsockNet.h"
#include "QN_WriteMessage.h"
#include "QVH_IServerTrackerListener.h"

#include <arpa/inet.h>
#include <cstring>
#include <poll.h>

namespace
{
	enum : u16
	{
		MSG_PING = 168,
		MSG_PING_ANSWER = 169,
		MSG_INFO_REQUEST = 174,
		MSG_INFO_ANSWER = 175,
	};
}

u16 QVH_TrackableServer::ThreadedPingHandler::ourNextPort = FIRST_PORT;

QVH_TrackableServer::ThreadedPingHandler::ThreadedPingHandler()
{
	QN_UdpSocket* socket = QN_UdpSocket::Create(false);
	const u32 first = ourNextPort;
	u32 port = first;
	// The port is counted in 32 bits so that passing 65535 is noticed instead of wrapping to 0.
	// Starting at 22993, the 5001 tries end at 27993.
	for (u32 tried = 0; socket && tried < PORTS_TRIED; ++tried, ++port)
	{
		if (port > 65535)
			break;
		if (socket->Bind(u16(port)))
		{
			mySocket = socket;
			myPort = u16(port);
			// The bound port itself is remembered, not the one after it: a later handler tries it
			// again first and moves on if it is still taken.
			ourNextPort = u16(port);
			return;
		}
	}
	QC_ERROR("ERROR: Failed to bind to a port between %u-%u. SHUTTING DOWN.", unsigned(first), unsigned(port - 1));
	delete socket;
}

QVH_TrackableServer::ThreadedPingHandler::~ThreadedPingHandler()
{
	// Run uses the socket without a lock, so the thread must have ended before this.
	delete mySocket;
}

void QVH_TrackableServer::ThreadedPingHandler::SetInfo(const QVH_TrackableServerFullInfo& anInfo)
{
	QT_MutexLock lock(myLock);
	myInfo = anInfo;
}

void QVH_TrackableServer::ThreadedPingHandler::SetPingData(const u8* someBytes, u32 aLength)
{
	QT_MutexLock lock(myLock);
	const u32 length = aLength < MAX_PING_DATA ? aLength : MAX_PING_DATA;
	// A null pointer gives an empty range and so clears the data, whatever the length says.
	myPingData.assign(someBytes, someBytes + (someBytes ? length : 0));
}

std::vector<u8> QVH_TrackableServer::ThreadedPingHandler::GetPingData()
{
	QT_MutexLock lock(myLock);
	return myPingData;
}

void QVH_TrackableServer::ThreadedPingHandler::SetServiceValue(u64 aValue)
{
	QT_MutexLock lock(myLock);
	myServiceValue = aValue;
}

// Counts datagrams, not messages, in a window of 1000 ms that opens with an address's first
// datagram. The unsigned differences survive the clock's wrap: a start of 0xFFFFFFF0 and a now of
// 5 give 21 ms.
bool QVH_TrackableServer::ThreadedPingHandler::TakeAnswer(u32 anAddress, u32 aNow)
{
	RateEntry* entry = nullptr;
	for (RateEntry& rate : myRates)
		if (rate.myUsedFlag && rate.myAddress == anAddress)
			entry = &rate;
	if (!entry)
	{
		// A free entry, else the one used longest ago in turn.
		for (RateEntry& rate : myRates)
			if (!entry && (!rate.myUsedFlag || aNow - rate.myWindowStart >= 1000))
				entry = &rate;
		// With all 64 entries inside their windows, one is overwritten in rotation, and the
		// address it held starts again from zero when next heard.
		if (!entry)
			entry = &myRates[myNextRate++ % RATE_ADDRESSES];
		*entry = RateEntry();
		entry->myAddress = anAddress;
		entry->myWindowStart = aNow;
		entry->myUsedFlag = true;
	}
	if (aNow - entry->myWindowStart >= 1000)
	{
		entry->myWindowStart = aNow;
		entry->myCount = 0;
	}
	if (entry->myCount >= MAX_ANSWERS_PER_SECOND)
		return false;
	++entry->myCount;
	return true;
}

u32 QVH_TrackableServer::ThreadedPingHandler::BuildReply(const u8* someBytes, u32 aLength, const char* aPeer, u8* aReplyOut)
{
	QN_ReadMessage message(MAX_DATAGRAM + 64);
	// The datagram must consist of whole packets; if any byte is left over, nothing in it is
	// answered.
	if (aLength == 0 || message.BuildMe(someBytes, aLength) != aLength)
		return 0;
	// Gathered whole, so that an answer too long for a reply is refused
	// as a whole.
	QN_WriteMessage reply(MAX_DATAGRAM);
	u32 answers = 0;
	// Leaving this loop early keeps the answers gathered so far: a valid 168 followed by an
	// unknown number still gets its 169.
	while (!message.AtEnd())
	{
		u16 number = 0;
		if (!message.ReadDelimiter(number))
		{
			QC_LOG("Protocol error from peer %s", aPeer);
			break;
		}
		if (number == MSG_PING)
		{
			u8 sequence = 0;
			if (!message.ReadUChar(sequence))
			{
				QC_LOG("protocol error 2 from peer %s", aPeer);
				break;
			}
			QVH_IServerTrackerListener::ServerInfo brief;
			{
				// The lock covers only the copying into brief; the writing below works on that
				// copy.
				QT_MutexLock lock(myLock);
				brief.SetFromFullInfo(myInfo);
				if (myServiceValue)
					brief.myMapCycleHash = myServiceValue;
			}
			reply.WriteDelimiter(MSG_PING_ANSWER);
			reply.WriteUChar(sequence);
			brief.ToShortStream(reply);
			++answers;
		}
		else if (number == MSG_INFO_REQUEST)
		{
			QT_MutexLock lock(myLock);
			reply.WriteDelimiter(MSG_INFO_ANSWER);
			if (myServiceValue)
			{
				// The service's hash goes into a copy, so myInfo keeps the one the host set. A
				// value of 0 means the service has named none.
				QVH_TrackableServerFullInfo info(myInfo);
				info.myMapCycleHash = myServiceValue;
				info.ToStream(reply);
			}
			else
				myInfo.ToStream(reply);
			reply.WriteInt(s32(myPingData.size()));
			if (!myPingData.empty())
				reply.WriteRawData(myPingData.data(), u16(myPingData.size()));
			++answers;
		}
		else
		{
			// The fields of an unknown message cannot be told from the next
			// message: the rest of the datagram goes.
			QC_LOG("Got unknown cmd %u from peer %s", unsigned(number), aPeer);
			break;
		}
	}
	if (answers == 0)
		return 0;
	QN_LoopbackConnection<MAX_REPLY> gathered;
	// The packets are sent into a memory buffer of MAX_REPLY bytes, which shows whether the whole
	// reply fits before anything reaches the socket.
	if (reply.SendMe(gathered, false) != QN_CONN_OK || gathered.HasOverflowed() || gathered.GetLength() == 0)
	{
		QC_LOG("the answer to %s does not fit in %u bytes; not sent", aPeer, unsigned(MAX_REPLY));
		return 0;
	}
	std::memcpy(aReplyOut, gathered.GetData(), gathered.GetLength());
	return gathered.GetLength();
}

void QVH_TrackableServer::ThreadedPingHandler::PrivAnswerWaiting()
{
	static thread_local u8 ourDatagram[MAX_DATAGRAM];
	static thread_local u8 ourReply[MAX_REPLY];
	for (;;)
	{
		sockaddr_in sender = {};
		s32 received = -1;
		if (!mySocket->RecvBuffer(sender, ourDatagram, s32(sizeof(ourDatagram)), received) || received < 0)
			return;
		// Checked before any parsing, so a datagram over the limit costs no more than its receipt
		// and the table lookup.
		if (!TakeAnswer(sender.sin_addr.s_addr, QN_WinsockNet::GetMilliseconds()))
			continue;
		char peer[32] = {};
		inet_ntop(AF_INET, &sender.sin_addr, peer, sizeof(peer));
		const u32 length = BuildReply(ourDatagram, u32(received), peer, ourReply);
		if (length > 0)
			(void)mySocket->SendTo(sender, ourReply, s32(length));
	}
}

void QVH_TrackableServer::ThreadedPingHandler::Run()
{
	QT_SetThreadName("PingHandler");
	// Waits in short steps so that a stop is seen soon.
	constexpr int step = 100;
	// Without a bound socket the thread ends at once. Otherwise up to ten polls of 100 ms pass
	// between two rounds, and a stop request is noticed after one step at most.
	while (!IsStopRequested() && mySocket)
	{
		PrivAnswerWaiting();
		pollfd wait = {mySocket->GetSocket(), POLLIN, 0};
		for (u32 waited = 0; waited < WAIT_MS && !IsStopRequested(); waited += step)
			if (poll(&wait, 1, step) > 0)
				break;
	}
}
