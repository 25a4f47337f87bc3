// The hosting registration's ping answerer: one datagram socket on the first
// free port from 22993 and a thread that answers the browsers' datagrams of
// whole packets (QN_WriteMessage framing), all messages of one datagram in
// one reply:
//
//   in                       reply
//   168 byte                 169 the byte, the server-list entry's short form
//                            (QVH_IServerTrackerListener::ServerInfo) of the
//                            current full information
//   174                      175 the full information, s32 length of the
//                            extra ping data, the data as a raw block when
//                            the length is not 0
//   another number           logged; the rest of the datagram is not read
//
// The service names the server's map cycle (its 225 answers the cycle the
// host sent): once it did, that value is the cycle hash of both answers, the
// one the service lists the server under.
//
// A reply is gathered in 1024 bytes and not sent when it does not fit. One
// address is answered at most 20 times a second (by the network clock,
// QN_WinsockNet::GetMilliseconds); further datagrams from it are dropped.
//
// Threads: its own; the full information, the extra data and the service's
// value are replaced by the main thread under the handler's lock.
#pragma once

#include "QVH_TrackableServer.h"

#include "QT_Mutex.h"
#include "QT_Thread.h"

#include <vector>

class QN_UdpSocket;

class QVH_TrackableServer::ThreadedPingHandler : public QT_Thread
{
public:
	static constexpr u16 FIRST_PORT = 22993;
	static constexpr u32 PORTS_TRIED = 5001;
	static constexpr u32 MAX_DATAGRAM = 8192;
	static constexpr u32 MAX_REPLY = 1024;
	static constexpr u32 MAX_PING_DATA = 8192;
	static constexpr u32 MAX_ANSWERS_PER_SECOND = 20;
	static constexpr u32 RATE_ADDRESSES = 64;
	static constexpr u32 WAIT_MS = 1000;

	// Binds the socket (the search starts where the last one ended).
	ThreadedPingHandler();
	~ThreadedPingHandler() override;

	bool HasSocket() const { return mySocket != nullptr; }
	u16 GetPort() const { return myPort; }

	void SetInfo(const QVH_TrackableServerFullInfo& anInfo);
	void SetPingData(const u8* someBytes, u32 aLength);
	void SetServiceValue(u64 aValue);
	std::vector<u8> GetPingData();

	// The reply to one datagram from aPeer (a printable address) into
	// aReplyOut (MAX_REPLY bytes); its length, 0 when nothing is to be sent.
	u32 BuildReply(const u8* someBytes, u32 aLength, const char* aPeer, u8* aReplyOut);
	// aAddress (network order) may be answered at aNow; counts the answer.
	bool TakeAnswer(u32 anAddress, u32 aNow);

	void Run() override;

private:
	struct RateEntry
	{
		u32 myAddress = 0;
		u32 myWindowStart = 0;
		u32 myCount = 0;
		bool myUsedFlag = false;
	};

	void PrivAnswerWaiting();

	static u16 ourNextPort;

	QN_UdpSocket* mySocket = nullptr;
	u16 myPort = 0;
	QT_Mutex myLock;
	QVH_TrackableServerFullInfo myInfo;
	std::vector<u8> myPingData;
	u64 myServiceValue = 0;
	RateEntry myRates[RATE_ADDRESSES];
	u32 myNextRate = 0;
};
