// QN_FakeUdpStream: makes a datagram socket look like a byte sink, so that a
// message can be sent with its ordinary SendMe: every piece the message
// hands over goes out as one datagram to the socket's default destination.
//
// The stream does not own its socket, which must outlive it. One thread at a
// time, the socket's.
#pragma once

#include "QN_IWriteableDataStream.h"

class QN_UdpSocket;

class QN_FakeUdpStream : public QN_IWriteableDataStream
{
public:
	explicit QN_FakeUdpStream(QN_UdpSocket* aSocket) : mySocket(aSocket) {}

	// QN_CONN_NODATA for 0 bytes, QN_CONN_BROKEN (logged) when the datagram
	// cannot be sent, else QN_CONN_OK.
	QN_ConnectionStatus Send(const void* aData, u32 aLength) override;
	// One datagram of game traffic.
	u32 GetRecommendedBufferSize() override { return 1364; }
	~QN_FakeUdpStream() override {}

private:
	QN_UdpSocket* mySocket;
};
