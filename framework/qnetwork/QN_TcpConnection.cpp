/*
 * Adapts a QN_TcpSocket to the connection interface, turning the socket's results into a status
 * kept in myStatus. Receive gathers incoming bytes in myBuffer behind those already there and also
 * pushes out data left from earlier sends, so it must be called regularly even by a side that
 * mainly sends.
 */
#include "QN_TcpConnection.h"

#include "QN_TcpSocket.h"

QN_TcpConnection::QN_TcpConnection(QN_TcpSocket* aSocket)
	: mySocket(aSocket)
{
	if (mySocket)
	{
		const u8* address = reinterpret_cast<const u8*>(&mySocket->GetPeerAddress().sin_addr.s_addr);
		myName.Format("%d.%d.%d.%d", address[0], address[1], address[2], address[3]);
	}
}

QN_TcpConnection::~QN_TcpConnection()
{
	delete mySocket;
}

QN_ConnectionStatus QN_TcpConnection::Send(const void* aData, u32 aLength)
{
	if (!aData || aLength == 0)
	{
		myStatus = QN_CONN_NODATA;
		return myStatus;
	}
	// The length is checked before the cast, since SendBuffer takes a signed size.
	bool sentFlag = mySocket && aLength <= 0x7FFFFFFF && mySocket->SendBuffer(aData, s32(aLength));
	myStatus = sentFlag ? QN_CONN_OK : QN_CONN_BROKEN;
	return myStatus;
}

QN_ConnectionStatus QN_TcpConnection::Receive()
{
	s32 received = 0;
	// Bytes an earlier send left in the socket's store go out first.
	bool openFlag = mySocket && mySocket->SendStored() &&
		mySocket->RecvBuffer(myBuffer + myByteCount, s32(RECEIVE_BUFFER_SIZE - myByteCount), received);
	if (!openFlag)
	{
		myStatus = QN_CONN_BROKEN;
		return myStatus;
	}
	if (received > 0)
		myByteCount += u32(received);
	// The status reflects all bytes waiting in myBuffer, not just new ones: with 10 unread bytes
	// and nothing received, it is still QN_CONN_OK.
	myStatus = myByteCount > 0 ? QN_CONN_OK : QN_CONN_NODATA;
	return myStatus;
}

void QN_TcpConnection::Close()
{
	if (mySocket)
		mySocket->Close(true);
	myStatus = QN_CONN_BROKEN;
}

bool QN_TcpConnection::GetLocalAddress(sockaddr_in& anAddressOut)
{
	return mySocket && mySocket->GetLocalAddress(anAddressOut);
}
