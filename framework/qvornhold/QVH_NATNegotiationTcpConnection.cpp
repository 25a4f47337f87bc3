/*
 * Packs game data, hellos and keep-alives as typed messages into one TCP stream and unpacks them
 * at the other end. Send cuts the caller's bytes into data messages. Receive takes whole packets
 * from the wrapped connection and runs PrivWalkPacket over each one twice, first to check and
 * measure, then to act, gathering game data in myBuffer until the owner consumes it. ReceiveHello
 * goes through Receive too. Successful sends and arriving bytes renew myLastActivity, by which
 * KeepAlive judges whether the connection is idle.
 */
#include "QVH_NATNegotiationTcpConnection.h"

#include "QC_Debug.h"
#include "QN_ReadMessage.h"
#include "QN_TcpConnection.h"
#include "QN_TcpSocket.h"
#include "QN_WriteMessage.h"
#include "QVH_Clock.h"
#include "QVH_LogEntry.h"
#include "QVH_NATNegotiationKeepAlive.h"
#include "QVH_NATNegotiationProtocol.h"

#include <cstring>

using Protocol = QVH_NATNegotiationProtocol;

namespace
{
	u32 Now()
	{
		return QVH_Clock::Get().GetMilliseconds();
	}
}

QVH_NATNegotiationTcpConnection::QVH_NATNegotiationTcpConnection(QN_TcpSocket* aSocket, u32 aPeerId)
	: myConnection(new QN_TcpConnection(aSocket)), myLastActivity(Now()), myPeerId(aPeerId), myAdoptedFlag(false)
{
	QVH_LOG_ENTRY();
	PrivInit(aSocket);
}

QVH_NATNegotiationTcpConnection::QVH_NATNegotiationTcpConnection(QN_TcpConnection* aConnection, u32 aPeerId)
	: myConnection(aConnection), myLastActivity(Now()), myPeerId(aPeerId), myAdoptedFlag(true)
{
	QVH_LOG_ENTRY();
	// A null connection is accepted: PrivInit then gets no socket and starts the object as broken.
	PrivInit(aConnection ? aConnection->GetSocket() : nullptr);
}

void QVH_NATNegotiationTcpConnection::PrivInit(QN_TcpSocket* aSocket)
{
	if (aSocket)
	{
		(void)aSocket->SetBufferSizes(SOCKET_BUFFER_BYTES);
		// As on the game's direct connections: small messages go at once.
		(void)aSocket->DisableNagle();
	}
	if (myConnection)
		myName = myConnection->GetName();
	myByteCount = 0;
	std::memset(myBuffer, 0, RECEIVE_BUFFER_SIZE);
	myStatus = myConnection ? QN_CONN_NODATA : QN_CONN_BROKEN;
	QVH_NATNegotiationKeepAlive::GetInstance().Add(this);
}

QVH_NATNegotiationTcpConnection::~QVH_NATNegotiationTcpConnection()
{
	QVH_LOG_ENTRY();
	Close();
}

void QVH_NATNegotiationTcpConnection::Close()
{
	QVH_LOG_ENTRY();
	// Off the list before anything is deleted, so the list keeps no pointer to a dead object. The
	// destructor comes through here again after an owner's own Close, hence the null check below.
	if (QVH_NATNegotiationKeepAlive* list = QVH_NATNegotiationKeepAlive::PeekInstance())
		list->Remove(this);
	if (myConnection)
	{
		myConnection->Close();
		delete myConnection;
		myConnection = nullptr;
	}
	myStatus = QN_CONN_BROKEN;
}

bool QVH_NATNegotiationTcpConnection::GetLocalAddress(sockaddr_in& anAddressOut)
{
	return myConnection && myConnection->GetLocalAddress(anAddressOut);
}

QN_ConnectionStatus QVH_NATNegotiationTcpConnection::PrivSend(QN_WriteMessage& aMessage)
{
	if (!myConnection)
		return QN_CONN_BROKEN;
	return aMessage.SendMe(*myConnection, true);
}

QN_ConnectionStatus QVH_NATNegotiationTcpConnection::Send(const void* aData, u32 aLength)
{
	if (aLength == 0 || !aData)
		return QN_CONN_NODATA;
	const u8* bytes = static_cast<const u8*>(aData);
	// Example: 9000 bytes go out as messages of 4000, 4000 and 1000. The first status other than
	// QN_CONN_OK ends the loop, and the blocks after it are not sent.
	for (u32 offset = 0; offset < aLength;)
	{
		u32 chunk = aLength - offset;
		if (chunk > Protocol::MAX_DATA_BLOCK)
			chunk = Protocol::MAX_DATA_BLOCK;
		QN_WriteMessage message(Protocol::DATA_CAPACITY);
		message.WriteDelimiter(Protocol::DATA);
		message.WriteRawData(bytes + offset, u16(chunk));
		// The DATA case of PrivWalkPacket reads this number back after the block; the two must
		// change together.
		message.WriteUInt(0);
		QN_ConnectionStatus status = PrivSend(message);
		if (status != QN_CONN_OK)
		{
			QC_LOG("QVH_NATNegotiationTcpConnection::SendsendStatus: %d", s32(status));
			myStatus = status;
			return status;
		}
		offset += chunk;
	}
	myLastActivity = Now();
	return QN_CONN_OK;
}

bool QVH_NATNegotiationTcpConnection::PrivWalkPacket(QN_ReadMessage& aPacket, bool aHandleFlag, u32& aDataBytesOut)
{
	aDataBytesOut = 0;
	while (!aPacket.AtEnd())
	{
		u16 number = 0;
		if (!aPacket.ReadDelimiter(number))
		{
			QC_LOG("Data connection is broken");
			return false;
		}
		u32 first = 0;
		u32 second = 0;
		bool readFlag = true;
		switch (number)
		{
		case Protocol::HELLO:
			readFlag = aPacket.ReadUInt(first) && aPacket.ReadUInt(second);
			// Only the second walk may act: a packet that is looked at and left for later is
			// looked at again on the next call.
			if (readFlag && aHandleFlag)
			{
				myHelloValue = first;
				myHelloReceivedFlag = true;
			}
			break;
		case Protocol::KEEP_ALIVE:
			readFlag = aPacket.ReadUInt(first);
			if (readFlag && aHandleFlag)
			{
				QN_WriteMessage answer(Protocol::MESSAGE_CAPACITY);
				answer.WriteDelimiter(Protocol::KEEP_ALIVE_ANSWER);
				answer.WriteUInt(Protocol::KEEP_ALIVE_VALUE);
				if (PrivSend(answer) == QN_CONN_BROKEN)
				{
					QC_LOG("Data connection is broken");
					return false;
				}
			}
			break;
		case Protocol::KEEP_ALIVE_ANSWER:
			readFlag = aPacket.ReadUInt(first);
			break;
		case Protocol::DATA:
		{
			u16 length = 0;
			// The look passes no target and a room of -1, and uses only the length. On the second
			// walk each block lands behind the one before it, as myByteCount moves on.
			u8* target = aHandleFlag ? myBuffer + myByteCount : nullptr;
			s32 room = aHandleFlag ? s32(RECEIVE_BUFFER_SIZE - myByteCount) : -1;
			readFlag = aPacket.ReadRawData(target, room, &length) && aPacket.ReadUInt(first);
			if (readFlag)
			{
				aDataBytesOut += length;
				if (aHandleFlag)
					myByteCount += length;
			}
			break;
		}
		default:
			QC_LOG("Received delimiter %d, utterly confused, bailing out", s32(number));
			return false;
		}
		if (!readFlag)
		{
			QC_LOG("Data connection is broken");
			return false;
		}
	}
	return true;
}

QN_ConnectionStatus QVH_NATNegotiationTcpConnection::Receive()
{
	// QN_CONN_OK means that myBuffer holds bytes, new or left from earlier calls.
	if (RECEIVE_BUFFER_SIZE - myByteCount < Protocol::MAX_DATA_BLOCK)
		return myStatus = myByteCount ? QN_CONN_OK : QN_CONN_NODATA;
	QN_ConnectionStatus status = myConnection ? myConnection->Receive() : QN_CONN_BROKEN;
	if (status == QN_CONN_BROKEN)
	{
		QC_LOG("Data connection is broken");
		return myStatus = QN_CONN_BROKEN;
	}
	if (status == QN_CONN_NODATA)
		return myStatus = myByteCount ? QN_CONN_OK : QN_CONN_NODATA;
	myLastActivity = Now();
	const u8* data = myConnection->GetData();
	u32 count = myConnection->GetByteCount();
	u32 offset = 0;
	// A size of 0 means that no whole packet is left. The remaining bytes stay in the wrapped
	// connection, because only offset bytes are consumed at the end.
	for (u32 size = 0; (size = Protocol::CompletePacketSize(data + offset, count - offset)) != 0;)
	{
		// First a look at the packet's game data: a packet whose data does
		// not fit stays, whole, for a call after the owner consumed.
		u32 dataBytes = 0;
		QN_ReadMessage look(Protocol::DATA_CAPACITY);
		if (look.ParseReceivedPackets(data + offset, size) != size)
		{
			QC_LOG("Data connection is broken");
			return myStatus = QN_CONN_BROKEN;
		}
		if (!PrivWalkPacket(look, false, dataBytes))
			return myStatus = QN_CONN_BROKEN;
		// With 4100 bytes free, a packet with 4200 bytes of game data stops the loop here; the
		// packets before it are already in myBuffer and counted in offset.
		if (dataBytes > RECEIVE_BUFFER_SIZE - myByteCount)
			break;
		QN_ReadMessage packet(Protocol::DATA_CAPACITY);
		(void)packet.ParseReceivedPackets(data + offset, size);
		if (!PrivWalkPacket(packet, true, dataBytes))
			return myStatus = QN_CONN_BROKEN;
		offset += size;
	}
	myConnection->ConsumeData(offset);
	return myStatus = myByteCount ? QN_CONN_OK : QN_CONN_NODATA;
}

bool QVH_NATNegotiationTcpConnection::KeepAlive()
{
	u32 now = Now();
	// The unsigned difference survives the clock's wrap: from 4294967290 to 10 it gives 16 ms.
	if (now - myLastActivity <= KEEP_ALIVE_INTERVAL_MS)
		return true;
	// Set before sending, so the next probe waits another full interval whatever the send returns.
	myLastActivity = now;
	QN_WriteMessage message(Protocol::MESSAGE_CAPACITY);
	message.WriteDelimiter(Protocol::KEEP_ALIVE);
	message.WriteUInt(Protocol::KEEP_ALIVE_VALUE);
	return PrivSend(message) != QN_CONN_BROKEN;
}

// The hello flag is not cleared here, so later calls report the same value again, unless the
// connection is broken, which is checked first. Game data that came with the hello stays in
// myBuffer.
QVH_NATNegotiationTcpConnection::HelloResult QVH_NATNegotiationTcpConnection::ReceiveHello(u32& aValueOut)
{
	aValueOut = 0;
	if (Receive() == QN_CONN_BROKEN)
		return HELLO_BROKEN;
	if (!myHelloReceivedFlag)
		return HELLO_NONE;
	aValueOut = myHelloValue;
	return HELLO_RECEIVED;
}

QN_ConnectionStatus QVH_NATNegotiationTcpConnection::SendHello(u32 aSessionCookie)
{
	QN_WriteMessage message(Protocol::MESSAGE_CAPACITY);
	message.WriteDelimiter(Protocol::HELLO);
	message.WriteUInt(aSessionCookie);
	message.WriteUInt(0);
	QN_ConnectionStatus status = PrivSend(message);
	if (status == QN_CONN_OK)
		myLastActivity = Now();
	return status;
}
