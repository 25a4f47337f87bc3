/*
 * Drives one outgoing TCP connection at a time through repeated polls. CreateConnection makes the
 * socket and starts resolving the host; AwaitConnection then asks the resolver again, issues the
 * connect and, once the socket is connected, wraps it in a connection object. myConnectingSocket
 * is set for as long as an attempt runs and is owned here until that object takes it over.
 * AwaitConnection returns false both while waiting and after a failure, and myFailedFlag tells the
 * two apart when a name or connect fails.
 */
#include "QN_TcpClientConnectionFactory.h"

#include "QC_Debug.h"
#include "QN_Resolver.h"
#include "QN_TcpConnection.h"
#include "QN_TcpSocket.h"

#include <netinet/in.h>
#include <new>

QN_TcpClientConnectionFactory::QN_TcpClientConnectionFactory()
	: myConnectingSocket(nullptr), myTargetPort(0), myFailedFlag(false)
{
}

QN_TcpClientConnectionFactory::~QN_TcpClientConnectionFactory()
{
	CancelConnection();
	myTargetHost.Assign("");
}

bool QN_TcpClientConnectionFactory::CreateConnection(const char* aHost, u16 aPort)
{
	if (myConnectingSocket)
	{
		QC_LOG("already connecting");
		return false;
	}
	return AttemptConnection(aHost, aPort);
}

// The host and port are stored because later polls resolve them again. True means that the attempt
// is under way, not that a connection exists.
bool QN_TcpClientConnectionFactory::AttemptConnection(const char* aHost, u16 aPort)
{
	if (myConnectingSocket)
	{
		QC_LOG("QN_TcpClientConnectionFactory::AttemptConnection(): already had a connecting socket");
		return false;
	}
	myFailedFlag = false;
	myTargetHost.Assign(aHost);
	myTargetPort = aPort;
	myConnectingSocket = QN_TcpSocket::Create(false);
	if (!myConnectingSocket)
	{
		QC_LOG("failed to create myConnectingSocket");
		return false;
	}
	// A shared port is bound before the connect: a port the connect picks by
	// itself may also be handed to other programs' connects (to other
	// destinations), and then nobody binds it again. A bound port is the
	// socket's own, shared only with sockets that share it too.
	if (mySharePortFlag && (!myConnectingSocket->SharePort() || !myConnectingSocket->Bind(htonl(INADDR_ANY), 0, false)))
	{
		CancelConnection();
		myFailedFlag = true;
		return false;
	}
	sockaddr_in address;
	switch (QN_Resolver::Resolve(myTargetHost.GetText(), myTargetPort, address))
	{
		case QN_Resolver::RESOLVED:
			if (myConnectingSocket->Connect(address))
				return true;
			CancelConnection();
			myFailedFlag = true;
			QC_LOG("QN_TcpClientConnectionFactory::AttemptConnection(): failed to send connection request");
			return false;
		case QN_Resolver::FAILED:
			QC_LOG("QN_TcpClientConnectionFactory::AttemptConnection(): failed to make address from %s:%u", myTargetHost.GetText(),
				u32(myTargetPort));
			CancelConnection();
			myFailedFlag = true;
			return false;
		default:
			// The connect starts in a later poll, once the name is known.
			return true;
	}
}

bool QN_TcpClientConnectionFactory::AwaitConnection(QN_Connection*& aConnectionOut)
{
	aConnectionOut = nullptr;
	if (!myConnectingSocket || myFailedFlag)
	{
		QC_LOG("QN_TcpClientConnectionFactory::AwaitConnection(): no connecting socket");
		return false;
	}
	if (myConnectingSocket->IsConnected())
	{
		myConnectingSocket->DisableNagle();
		aConnectionOut = CreateConnectionObject(myConnectingSocket);
		// Without a connection object nobody has taken the socket over, so it is deleted here. The
		// member is cleared in both cases, which allows a new attempt.
		if (!aConnectionOut)
			delete myConnectingSocket;
		myConnectingSocket = nullptr;
		return aConnectionOut != nullptr;
	}
	sockaddr_in address;
	switch (QN_Resolver::Resolve(myTargetHost.GetText(), myTargetPort, address))
	{
		case QN_Resolver::PENDING:
			return false;
		case QN_Resolver::FAILED:
			QC_LOG("Could not resolve target address %s", myTargetHost.GetText());
			CancelConnection();
			myFailedFlag = true;
			return false;
		default:
			// Runs on each poll until the socket reports connected, so Connect is also called
			// while an earlier connect is still in progress. A connect that succeeds here is
			// picked up by the next poll.
			if (!myConnectingSocket->Connect(address))
			{
				QC_LOG("Connection attempt failed.");
				CancelConnection();
				myFailedFlag = true;
			}
			return false;
	}
}

// Can be called with no attempt running, as deleting null does nothing. It leaves myFailedFlag
// alone, so a cancel by the caller does not count as a failure; the failing paths set the flag
// themselves.
void QN_TcpClientConnectionFactory::CancelConnection()
{
	delete myConnectingSocket;
	myConnectingSocket = nullptr;
}

QN_Connection* QN_TcpClientConnectionFactory::CreateConnectionObject(QN_TcpSocket* aSocket)
{
	// The non-throwing new gives null when memory runs out, which AwaitConnection handles.
	return new (std::nothrow) QN_TcpConnection(aSocket);
}
