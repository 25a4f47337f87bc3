// The two kinds of connection factory. A client factory opens one outgoing
// connection at a time and is polled once a frame until it is up or has
// failed; a server factory owns a listening socket and is polled for incoming
// connections. Connections handed out belong to the caller. Used from the
// thread of their owner.
#pragma once

#include "QC_Types.h"

class QN_Connection;

class QN_ClientConnectionFactory
{
public:
	virtual ~QN_ClientConnectionFactory() {}
	// An attempt is running.
	virtual bool IsConnecting() = 0;
	// Starts an attempt at a host name or dotted address and a port (host
	// byte order); false when one is running or it failed at once.
	virtual bool CreateConnection(const char* aHost, u16 aPort) = 0;
	// Called every frame: true exactly once, when the connection is up, with
	// it in aConnectionOut (which is null after every other call).
	virtual bool AwaitConnection(QN_Connection*& aConnectionOut) = 0;
	// Ends the running attempt.
	virtual void CancelConnection() = 0;
};

class QN_ServerConnectionFactory
{
public:
	virtual ~QN_ServerConnectionFactory() {}
	// Replaces any listening socket with one bound to aBindAddress (network
	// byte order: 127.0.0.1 for a local channel, INADDR_ANY for every
	// address) and aPort (host byte order).
	virtual bool EnableListening(u16 aPort, bool aBlockingFlag, u32 aBindAddress) = 0;
	// Always true.
	virtual bool DisableListening() = 0;
	// True with one new connection when one was pending.
	virtual bool AcceptConnection(QN_Connection*& aConnectionOut, bool aDisableNagleFlag) = 0;
	virtual bool IsListening() = 0;
};
