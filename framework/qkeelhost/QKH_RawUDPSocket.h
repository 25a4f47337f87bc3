// Keelhost datagram sockets. QKH_RawUDPSocket receives datagrams of up to
// 8192 bytes, reads the sections of each, lets its message handler answer
// every one and sends each answer back to the sender. QKH_UDPSocket sends
// to clients known by a 32-bit id, with the client's 4-byte value in front
// of each datagram.
//
// A datagram shorter than 5 bytes is dropped (error kind 0, value -1) and
// receiving goes on; a handler that refuses a section ends the reading of
// that datagram. The handler runs on a worker under the socket lock, so a
// Close waits for a call in progress; SendTo and Send may be called from
// any thread and take the socket lock and the send list's.
#pragma once

#include "QKH_HashTable.h"
#include "QKH_Socket_Win.h"
#include "QKH_UDPWriteList.h"

#include "QC_Types.h"

class QKH_MessageHandler;
class QKH_WriteBuffer;
class QKH_WriteMessage;

class QKH_RawUDPSocket : public QKH_Socket_Win
{
public:
	static constexpr u32 RECEIVE_BUFFER_SIZE = 8192;

	// aSocket: a bound UDP socket descriptor.
	explicit QKH_RawUDPSocket(s32 aSocket);
	~QKH_RawUDPSocket() override;

	void SetMessageHandler(QKH_MessageHandler* aHandler);
	// 0 for an empty message; else 0 or the errno of a failed send.
	s32 SendTo(const sockaddr_in& anAddress, QKH_WriteMessage& aMessage);

	s32 OnRegistered() override;
	s32 OnSocketWriteReady(u32 aBytes, Operation* anOperation) override;
	s32 OnSocketReadReady(u32 aBytes, Operation* anOperation) override;
	void OnSocketError(s32 aKind, s32 aSystemError, Operation* anOperation) override;
	void OnClosed() override;

protected:
	friend class QKH_UDPWriteList;

	s32 PrivPostReceive();
	// Posts a datagram that would block (called by the send list).
	bool PrivPostSend(Operation& anOperation);

	QKH_UDPWriteList mySendList;

private:
	u8 myReceiveBuffer[RECEIVE_BUFFER_SIZE];
	Operation myReceiveOperation;
	QKH_MessageHandler* myMessageHandler = nullptr;
};

class QKH_UDPSocket : public QKH_RawUDPSocket
{
public:
	using QKH_RawUDPSocket::QKH_RawUDPSocket;

	// Adds or replaces the client of anId: its address and the value sent
	// before every datagram to it.
	void AddClient(u32 anId, const sockaddr_in& anAddress, u32 aPrefix);
	// 0, -1 for an unknown client, or the errno of a failed send. Nothing is
	// sent (0) once the socket is closing.
	s32 Send(u32 aClientId, QKH_WriteBuffer* aHead);
	s32 Send(u32 aClientId, QKH_WriteMessage& aMessage);

private:
	struct Client
	{
		sockaddr_in myAddress = {};
		u32 myPrefix = 0;
	};

	QKH_HashTable<u32, Client> myClients;
};
