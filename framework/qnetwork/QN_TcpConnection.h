// A connection over a TCP socket, which it owns; its name is the peer's
// address as "a.b.c.d". Made by the TCP connection factories.
#pragma once

#include "QN_Connection.h"

class QN_TcpSocket;

class QN_TcpConnection : public QN_Connection
{
public:
	static constexpr u32 RECOMMENDED_BUFFER_SIZE = 4096;

	// Takes ownership of a connected or accepted socket.
	explicit QN_TcpConnection(QN_TcpSocket* aSocket);
	~QN_TcpConnection() override;

	// QN_CONN_NODATA for nothing to send; the bytes the socket cannot take at
	// once wait in its store.
	QN_ConnectionStatus Send(const void* aData, u32 aLength) override;
	u32 GetRecommendedBufferSize() override { return RECOMMENDED_BUFFER_SIZE; }
	// Also sends what the socket's store still holds. A graceful close by the
	// peer shows as QN_CONN_NODATA (or QN_CONN_OK with older bytes) once and
	// as QN_CONN_BROKEN on the next call.
	QN_ConnectionStatus Receive() override;
	// Closes gracefully through the teardown thread.
	void Close() override;
	bool GetLocalAddress(sockaddr_in& anAddressOut) override;

	QN_TcpSocket* GetSocket() { return mySocket; }

private:
	QN_TcpSocket* mySocket;
};
