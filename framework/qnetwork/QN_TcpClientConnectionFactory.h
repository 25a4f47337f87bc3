// Opens TCP connections: the host name is resolved on the resolver thread
// (a dotted address at once), the connect never blocks, and each poll moves
// the attempt on. A failed attempt is reported once; polls then report "no
// connecting socket" until the next attempt.
#pragma once

#include "QC_StaticString.h"
#include "QN_ConnectionFactory.h"

class QN_TcpSocket;

class QN_TcpClientConnectionFactory : public QN_ClientConnectionFactory
{
public:
	QN_TcpClientConnectionFactory();
	~QN_TcpClientConnectionFactory() override;

	bool IsConnecting() override { return myConnectingSocket != nullptr; }
	bool CreateConnection(const char* aHost, u16 aPort) override;
	bool AwaitConnection(QN_Connection*& aConnectionOut) override;
	// The last attempt failed (its name did not resolve or its connect was
	// refused); cleared by the next attempt.
	bool HasFailed() const { return myFailedFlag; }
	// Deletes the connecting socket (a graceful close).
	void CancelConnection() override;
	// The sockets of later attempts share their port (QN_TcpSocket::SharePort)
	// and bind it before they connect, so that other sockets may bind the
	// endpoint a connection leaves from.
	void SetPortSharing(bool aShareFlag) { mySharePortFlag = aShareFlag; }
	// A new connection owning aSocket, or null.
	virtual QN_Connection* CreateConnectionObject(QN_TcpSocket* aSocket);

private:
	bool AttemptConnection(const char* aHost, u16 aPort);

	QN_TcpSocket* myConnectingSocket;
	QC_StaticString<256> myTargetHost;
	u16 myTargetPort;
	bool myFailedFlag;
	bool mySharePortFlag = false;
};
