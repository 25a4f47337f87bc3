/*
 * Keeps one listening socket and turns pending connections on it into QN_TcpConnection objects.
 * EnableListening replaces the listening socket, AcceptConnection takes one waiting peer at a time
 * and passes its socket to CreateConnectionObject, and DisableListening or the destructor deletes
 * the listener. Between calls, a non-null myListenSocket means a socket that is bound and
 * listening.
 */
#include "QN_TcpServerConnectionFactory.h"

#include "QC_Debug.h"
#include "QN_TcpConnection.h"
#include "QN_TcpSocket.h"

#include <new>

QN_TcpServerConnectionFactory::QN_TcpServerConnectionFactory()
	: myListenSocket(nullptr)
{
}

QN_TcpServerConnectionFactory::~QN_TcpServerConnectionFactory()
{
	DisableListening();
}

bool QN_TcpServerConnectionFactory::EnableListening(u16 aPort, bool aBlockingFlag, u32 aBindAddress)
{
	if (!DisableListening())
	{
		QC_LOG("QN_TcpServerConnectionFactory::EnableListening(): DisableListening() failed");
		return false;
	}
	myListenSocket = QN_TcpSocket::Create(aBlockingFlag);
	if (!myListenSocket)
	{
		QC_LOG("QN_TcpServerConnectionFactory::EnableListening(): failed to create myListenSocket");
		return false;
	}
	if (myListenSocket->BindAndListen(aPort, aBindAddress))
		return true;
	QC_LOG("QN_TcpServerConnectionFactory::EnableListening(): myListenSocket->BindAndListen(%d) failed", s32(aPort));
	// Dropping the socket keeps the rule that a non-null pointer means a listening one, so
	// IsListening answers false.
	delete myListenSocket;
	myListenSocket = nullptr;
	return false;
}

bool QN_TcpServerConnectionFactory::DisableListening()
{
	delete myListenSocket;
	myListenSocket = nullptr;
	return true;
}

bool QN_TcpServerConnectionFactory::AcceptConnection(QN_Connection*& aConnectionOut, bool aDisableNagleFlag)
{
	if (!myListenSocket)
	{
		QC_LOG("QN_TcpServerConnectionFactory::AcceptConnection(): !myListenSocket || !aConnectionTarget");
		return false;
	}
	// From here on, false leaves the caller with null.
	aConnectionOut = nullptr;
	QN_TcpSocket* socket = myListenSocket->Accept();
	if (!socket)
		return false;
	if (aDisableNagleFlag)
		socket->DisableNagle();
	aConnectionOut = CreateConnectionObject(socket);
	if (!aConnectionOut)
	{
		QC_LOG("QN_TcpServerConnectionFactory::AcceptConnection(): failed to create QN_TcpConnection");
		// Without a connection object the accepted socket still belongs here; an override that
		// returns null must leave aSocket undeleted.
		delete socket;
		return false;
	}
	return true;
}

QN_Connection* QN_TcpServerConnectionFactory::CreateConnectionObject(QN_TcpSocket* aSocket)
{
	return new (std::nothrow) QN_TcpConnection(aSocket);
}

bool QN_TcpServerConnectionFactory::GetListenAddress(sockaddr_in& anAddressOut)
{
	return myListenSocket && myListenSocket->GetLocalAddress(anAddressOut);
}
