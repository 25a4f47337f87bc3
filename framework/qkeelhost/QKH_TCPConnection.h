// The client side of a Keelhost TCP connection, for a thread that never
// touches a completion callback: given a host name and a port it resolves
// the name (QKH_Resolver), connects, sends the messages handed to it (those
// sent before the connection is up are stored and sent first, in order) and
// queues every received section for the owner to pop.
//
// References: the creator holds one (dropped by Delete), the pending lookup
// one, the socket's handler one (dropped when the socket closes); the last
// Release deletes the connection. A connection deleted before it connects is
// freed too: when its connect fails, or once it has connected and sent what
// was stored.
//
// Status: 0 while healthy; 3 the name did not resolve; 4 no socket could be
// made; 5 the connect could not start; otherwise the error kind the socket
// reported (QKH_Socket_Win.h). The event is signalled when the first section
// is queued, when the connection closes and when the connect fails.
//
// Threads: the resolver thread, workers and the owner meet here; the
// connection lock guards the fields and both streams, and calls into the
// socket are made after it is released, except the stored sends when the
// connection comes up (made by the worker that already holds the socket's
// lock).
#pragma once

#include "QKH_HybridArray.h"
#include "QKH_MessageHandler.h"
#include "QKH_Resolver.h"
#include "QKH_WriteableMemoryStream.h"

#include "QT_Mutex.h"

#include "QC_Types.h"

#include <atomic>

class QKH_ReadMessage;
class QKH_TCPSocket;
class QKH_WriteBuffer;
class QKH_WriteMessage;

class QKH_TCPConnection : public QKH_Resolver::Callback
{
public:
	static constexpr u32 KEEP_ALIVE_MS = 300000;
	// Queued bytes past which every further section logs the queue's size.
	static constexpr u32 QUEUE_WARNING_BYTES = 524288;

	enum Status
	{
		STATUS_OK = 0,
		STATUS_NOT_RESOLVED = 3,
		STATUS_NO_SOCKET = 4,
		STATUS_CONNECT_FAILED = 5,
	};

	// Starts the lookup; the caller holds one reference.
	QKH_TCPConnection(const char* aHostName, u16 aPort);

	void Retain();
	void Release();

	// Ignored once closed, failed or deleting.
	void Send(QKH_WriteMessage& aMessage);
	// Takes the next received section: the reader then stands after its
	// delimiter. False when none is queued.
	[[nodiscard]] bool GetNextMessage(QKH_ReadMessage& aReaderOut);
	bool IsDisconnected();
	void Close(bool aGracefulFlag);
	// Gives the caller's reference up (once).
	void Delete(bool aGracefulFlag);
	s32 GetStatus();
	// Waits up to aMilliseconds for the event; true when it is signalled.
	bool WaitForEvent(u32 aMilliseconds);

	void OnResolveComplete(const char* aHostName, const sockaddr_in* anAddress, u32 anAddressLength) override;
	// System sections are accepted without being handled.
	virtual s32 OnSystemMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply, bool& aHandledOut);

private:
	class TcpHandler : public QKH_MessageHandler
	{
	public:
		TcpHandler(QKH_TCPSocket* aSocket, QKH_TCPConnection* aConnection);
		bool OnInit(QKH_WriteMessage& aGreeting) override;
		bool OnMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply) override;
		void OnClose() override;
		void OnError(s32 aKind) override;
		s32 OnSystemMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply, bool& aHandledOut) override;

	private:
		QKH_TCPConnection* myConnection;
	};

	~QKH_TCPConnection() override;
	// The connect failed: wakes the owner; a deleted connection gives the
	// creator's reference up (returns true: release it after unlocking).
	bool PrivConnectFailed();
	bool PrivOnInit();
	bool PrivOnMessage(QKH_ReadMessage& aReader);
	void PrivOnError(s32 aKind);

	QKH_WriteableMemoryStream myReceiveQueue;
	QKH_WriteableMemoryStream myBodyStream;
	s32 myNumSectionsReceived = 0;
	QT_Event myEvent;
	QKH_HybridArray<QKH_WriteBuffer*, 4> myStoredMessages;
	QT_Mutex myLock;
	u16 myPort;
	QKH_TCPSocket* myTcpSocket = nullptr;
	TcpHandler* myHandler = nullptr;
	u32 myMaxOutgoing = 0xFFFFFFFF;
	std::atomic<s32> myRefCount{0};
	s32 myStatus = STATUS_OK;
	bool myClosedFlag = false;
	bool myIsDeleting = false;
	bool myCloseGracefullyFlag = false;
	bool myConnectedFlag = false;
	bool myConnectPendingFlag = true;
	// The creator's reference was given up.
	bool myCallerReleasedFlag = false;
};
