/*
 * Holds the received bytes of a connection and cuts them into packets. A QN_ReceiveFormat has the
 * connection receive, lets BuildMe parse from the front of the buffer, then consumes what was
 * parsed, so an incomplete packet stays at the front until more bytes arrive.
 */
#include "QN_Connection.h"

#include "QC_Memory.h"
#include "QN_Message.h"
#include "QN_Packet.h"

#include <cstring>

QN_Connection::QN_Connection()
	: myBuffer(static_cast<u8*>(QC_Malloc(RECEIVE_BUFFER_SIZE))), myByteCount(0), myStatus(QN_CONN_BROKEN)
{
	std::memset(myBuffer, 0, RECEIVE_BUFFER_SIZE);
}

QN_Connection::~QN_Connection()
{
	QC_Free(myBuffer);
}

void QN_Connection::ConsumeData(u32 aCount)
{
	if (aCount == 0)
		return;
	// Without this limit the unsigned subtraction below would wrap around.
	if (aCount > myByteCount)
		aCount = myByteCount;
	std::memmove(myBuffer, myBuffer + aCount, myByteCount - aCount);
	myByteCount -= aCount;
	std::memset(myBuffer + myByteCount, 0, RECEIVE_BUFFER_SIZE - myByteCount);
}

bool QN_Connection::GetLocalAddress(sockaddr_in&)
{
	return false;
}

void QN_Connection::CloseAndDelete(QN_Connection*& aConnection)
{
	if (!aConnection)
		return;
	if (aConnection->GetStatus() != QN_CONN_BROKEN)
		aConnection->Close();
	delete aConnection;
	aConnection = nullptr;
}

QN_ConnectionStatus QN_ReceiveFormat::ReceiveFromConnection(QN_Connection& aConnection)
{
	QN_ConnectionStatus status = aConnection.Receive();
	if (status != QN_CONN_OK)
		return status;
	u32 count = aConnection.GetByteCount();
	const u8* data = aConnection.GetData();
	// The first two bytes, low byte first, carry the packet's length without these two: a length
	// of 5 needs 7 bytes held, and with 6 the answer is QN_CONN_NODATA.
	if (count < 2 || (u32(data[0] | (data[1] << 8)) & QN_Packet::LENGTH_MASK) + 2 > count)
		return QN_CONN_NODATA;
	u32 consumed = BuildMe(data, count);
	// Nothing taken: the first packet cannot be parsed yet.
	if (AtEnd())
		return QN_CONN_NODATA;
	aConnection.ConsumeData(consumed);
	return consumed > 0 ? QN_CONN_OK : QN_CONN_BROKEN;
}

QN_ConnectionStatus QN_ReceiveFormat::ParseBuffered(QN_Connection& aConnection)
{
	u32 consumed = BuildMe(aConnection.GetData(), aConnection.GetByteCount());
	aConnection.ConsumeData(consumed);
	return consumed > 0 ? QN_CONN_OK : QN_CONN_NODATA;
}
