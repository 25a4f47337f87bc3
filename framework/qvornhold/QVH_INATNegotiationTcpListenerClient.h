// Who waits on the NAT-negotiation listener for a peer's incoming
// connection (QVH_NATNegotiationTcpListener.h).
#pragma once

class QN_TcpSocket;

class QVH_INATNegotiationTcpListenerClient
{
public:
	virtual ~QVH_INATNegotiationTcpListenerClient() {}
	// An accepted socket from the peer endpoint this client registered
	// (owned by the client from now on).
	virtual void IncomingConnection(QN_TcpSocket* aSocket) = 0;
};
