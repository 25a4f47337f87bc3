// The messages of NAT negotiation: two players behind address-translating
// routers swap their endpoints through the messaging service, try direct
// TCP connections to each other and fall back to the service's relaying
// server (QVH_NATNegotiationTcpClientConnectionFactory.h).
//
// Values are QN_WriteMessage values; an endpoint's address and port travel
// as the plain values of a socket address (network byte order held in a
// u32 and a u16). An endpoint that is not offered travels as 0 and 0.
//
// Through the messaging service (master connection):
//
//   number  dir  fields
//   109     out  u32 request id, u32 profile id asked, u32 private address,
//                u16 private port, u32 public address, u16 public port,
//                u8 relaying allowed, u32 0
//   110     in   u32 request id, u32 asking profile id, u32 session cookie,
//                u32 private address, u16 private port, u32 public address,
//                u16 public port, u8 relaying allowed, u32 (ignored)
//   111     out  u32 request id, u32 asking profile id, u8 status
//                (1 accepted, 2 refused); with 1: u32 cookie, u32 private
//                address, u16 private port, u32 public address, u16 public
//                port, u8 relaying allowed; u32 0
//   112     in   as 111, the second field the answering profile id
//
// On a connection to the negotiation server (the account host and port):
//
//   256     out  u32 request id, the authentication token (QVH_AuthToken.h),
//                u32 0
//   257     in   u32 request id, u32 public address, u16 public port, u32
//   258     out  u32 request id, u32 cookie, u32 own profile id, u32 peer's
//                profile id, u32 0
//   259     in   u32 request id, u32 result (1 relaying), u32
//
// On a negotiated or relayed connection (never compressed):
//
//   260     u32 cookie, u32 0            hello
//   261     u32 42                       keep-alive
//   262     u32 42                       its answer
//   263     raw block (<= 4000), u32 0   game data
#pragma once

#include "QC_Types.h"

class QN_ReadMessage;
class QN_WriteMessage;
struct sockaddr_in;

class QVH_NATNegotiationProtocol
{
public:
	enum Number : u16
	{
		CONNECT_REQUEST = 109,
		MEDIATED_CONNECT_REQUEST = 110,
		CONNECT_RESPONSE = 111,
		MEDIATED_CONNECT_RESPONSE = 112,
		REGISTER_REQUEST = 256,
		REGISTER_RESPONSE = 257,
		RELAY_REQUEST = 258,
		RELAY_RESPONSE = 259,
		HELLO = 260,
		KEEP_ALIVE = 261,
		KEEP_ALIVE_ANSWER = 262,
		DATA = 263,
	};

	// Writers of 256 to 262; the data message's writer is larger.
	static constexpr u32 MESSAGE_CAPACITY = 1364;
	static constexpr u32 DATA_CAPACITY = 4096;
	static constexpr u32 MAX_DATA_BLOCK = 4000;
	static constexpr u32 KEEP_ALIVE_VALUE = 42;
	static constexpr u8 STATUS_ACCEPTED = 1;
	static constexpr u8 STATUS_REFUSED = 2;

	struct Endpoint
	{
		u32 myAddress = 0; // as in sin_addr.s_addr
		u16 myPort = 0;    // as in sin_port

		bool IsValid() const { return myAddress != 0 && myPort != 0; }
		bool operator==(const Endpoint& anOther) const { return myAddress == anOther.myAddress && myPort == anOther.myPort; }
		void Clear() { *this = Endpoint(); }
		// "%s Address: %d.%d.%d.%d:%d", the port in host order.
		void Print(const char* aLabel) const;
		// "a.b.c.d:port" into aText.
		void Format(char (&aText)[32]) const;
		void ToSocketAddress(sockaddr_in& anAddressOut) const;
		static Endpoint FromSocketAddress(const sockaddr_in& anAddress);
	};

	// 110: a request the service relays to the passive peer.
	struct MediatingToClientConnect
	{
		u32 myRequestId = 0;
		u32 myProfileId = 0; // the asking peer
		u32 mySessionCookie = 0;
		Endpoint myPrivate;
		Endpoint myPublic;
		bool myRelayingFlag = false;

		bool Read(QN_ReadMessage& aMessage);
	};

	// 111 written and 112 read: the passive peer's answer.
	struct MediatingToClientResponseConnect
	{
		u32 myRequestId = 0;
		u32 myProfileId = 0; // 111: the asking peer; 112: the answering one
		u8 myStatus = STATUS_REFUSED;
		u32 mySessionCookie = 0;
		Endpoint myPrivate;
		Endpoint myPublic;
		bool myRelayingFlag = false;

		bool Read(QN_ReadMessage& aMessage);
		void Write(QN_WriteMessage& aMessage) const;
	};

	// 109 into aMessage.
	static void WriteConnectRequest(QN_WriteMessage& aMessage, u32 aRequestId, u32 aPeerId, const Endpoint& aPrivate,
		const Endpoint& aPublic, bool aRelayingFlag);

	// The size (header included) of the packet at the front of aData when it
	// is all there, else 0.
	static u32 CompletePacketSize(const u8* aData, u32 aCount);

	// The two id counters: each call adds 1..32768 and returns the value
	// from before.
	static u32 TakeFactoryRequestId();
	static u32 TakeRelayingRequestId();
	// The factories' counter as it stands (for the logs).
	static u32 PeekFactoryRequestId();
};
