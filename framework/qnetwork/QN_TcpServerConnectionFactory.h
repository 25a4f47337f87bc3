// Accepts TCP connections on a listening socket bound to the address its
// owner chose.
#pragma once

#include "QN_ConnectionFactory.h"

class QN_TcpSocket;

class QN_TcpServerConnectionFactory : public QN_ServerConnectionFactory
{
public:
	QN_TcpServerConnectionFactory();
	~QN_TcpServerConnectionFactory() override;

	bool EnableListening(u16 aPort, bool aBlockingFlag, u32 aBindAddress) override;
	bool DisableListening() override;
	bool AcceptConnection(QN_Connection*& aConnectionOut, bool aDisableNagleFlag) override;
	bool IsListening() override { return myListenSocket != nullptr; }
	// A new connection owning aSocket, or null.
	virtual QN_Connection* CreateConnectionObject(QN_TcpSocket* aSocket);
	// The listening socket's address (its port when 0 was asked for).
	bool GetListenAddress(struct sockaddr_in& anAddressOut);

private:
	QN_TcpSocket* myListenSocket;
};
