// The connection that carries a match's traffic once NAT negotiation found
// a path: over a direct TCP connection to the peer, or over the relaying
// server's connection. Game data travels in messages 263 of no more than
// 4000 bytes (QVH_NATNegotiationProtocol.h), so a message never spans
// packets; 260 is the hello that proves the peer belongs to the
// negotiation, 261 and 262 keep an idle connection alive (the process-wide
// QVH_NATNegotiationKeepAlive list, which every connection joins while it
// lives).
//
// Receive reads the underlying connection only while at least 4000 bytes
// of the receive buffer are free, and takes a packet only when all its game
// data fits: a packet that does not stays for a later call, so no byte is
// dropped. Main thread only.
#pragma once

#include "QN_Connection.h"
#include "QVH_INATNegotiationKeepAlive.h"

class QN_ReadMessage;
class QN_TcpConnection;
class QN_TcpSocket;
class QN_WriteMessage;

class QVH_NATNegotiationTcpConnection : public QN_Connection, public QVH_INATNegotiationKeepAlive
{
public:
	static constexpr u32 KEEP_ALIVE_INTERVAL_MS = 10000;
	static constexpr s32 SOCKET_BUFFER_BYTES = 4096;

	// HELLO_* of ReceiveHello.
	enum HelloResult : s32
	{
		HELLO_RECEIVED = 0,
		HELLO_NONE = 1,
		HELLO_BROKEN = 2,
	};

	// Over a connected socket (owned from now on): a direct path.
	QVH_NATNegotiationTcpConnection(QN_TcpSocket* aSocket, u32 aPeerId);
	// Over an established connection (owned from now on): the relayed path.
	QVH_NATNegotiationTcpConnection(QN_TcpConnection* aConnection, u32 aPeerId);
	~QVH_NATNegotiationTcpConnection() override;

	// In messages 263 of at most 4000 bytes each; QN_CONN_NODATA for none.
	QN_ConnectionStatus Send(const void* aData, u32 aLength) override;
	u32 GetRecommendedBufferSize() override { return 4000; }
	QN_ConnectionStatus Receive() override;
	void Close() override;
	bool GetLocalAddress(sockaddr_in& anAddressOut) override;

	bool KeepAlive() override;

	// HELLO_BROKEN when Receive finds the connection broken, HELLO_RECEIVED
	// with the hello's value once one has come, else HELLO_NONE with 0.
	HelloResult ReceiveHello(u32& aValueOut);
	QN_ConnectionStatus SendHello(u32 aSessionCookie);

	u32 GetPeerId() const { return myPeerId; }
	bool IsAdopted() const { return myAdoptedFlag; }

private:
	void PrivInit(QN_TcpSocket* aSocket);
	QN_ConnectionStatus PrivSend(QN_WriteMessage& aMessage);
	// One packet's messages in order; with aHandleFlag clear only checks them
	// and counts their game data. False when the connection must go
	// (logged).
	bool PrivWalkPacket(QN_ReadMessage& aPacket, bool aHandleFlag, u32& aDataBytesOut);

	QN_TcpConnection* myConnection;
	u32 myLastActivity;
	u32 myHelloValue = 0;
	bool myHelloReceivedFlag = false;
	u32 myPeerId;
	bool myAdoptedFlag;
};
