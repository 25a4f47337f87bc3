// A Keelhost TCP socket: non-blocking connect, a chained receive buffer that
// is read section by section (QKH_ReadMessage) and handed to the message
// handler, and a gathered send queue (QKH_TCPWriteList) that sends message
// chains without copying them.
//
// Sections: every complete section is read at once; the handler answers
// with a reply that is sent back, and whatever values it leaves unread are
// skipped. A section that cannot be read or that the handler refuses ends
// the connection: error kind 1, the handler's OnError, then OnClose. A peer
// that closes (a receive of 0 bytes) closes the socket; OnClose comes once.
//
// Threads: workers run the callbacks; any thread may Send (leaf locks only:
// see QKH_Socket_Win.h). CloseAfterSend and Close take the socket lock.
#pragma once

#include "QKH_IStream.h"
#include "QKH_Socket_Win.h"
#include "QKH_TCPWriteList.h"

#include "QC_Types.h"

class QKH_MessageHandler;
class QKH_ReadMessage;
class QKH_WriteBuffer;
class QKH_WriteMessage;

class QKH_TCPSocket : public QKH_Socket_Win
{
public:
	// aSocket: a TCP socket descriptor. A keep-alive time of 0 leaves
	// keep-alive off.
	QKH_TCPSocket(s32 aSocket, u32 aKeepAliveMilliseconds, bool aNoDelayFlag);
	~QKH_TCPSocket() override;

	void SetMessageHandler(QKH_MessageHandler* aHandler);
	// 0 or the errno; a caller error on a connecting socket.
	s32 SetKeepAlive(u32 aMilliseconds);
	s32 SetNoDelay();
	// Starts connecting to the IPv4 address; 0 or the errno. The handler's
	// OnInit runs once connected.
	s32 Connect(const sockaddr_in& anAddress);
	// 0 for an empty message, else SendBuffers of its chain.
	s32 Send(QKH_WriteMessage& aMessage);
	// Queues the chain (retaining its chunks); -1 when the queue refuses it,
	// which ends the connection.
	s32 SendBuffers(QKH_WriteBuffer* aHead);
	void SetMaxOutgoing(u32 aBytes);
	// Gathered sends started so far.
	u32 GetSendCount() const { return myWriteList.GetSendCount(); }
	// Closes once everything queued has left.
	virtual void CloseAfterSend();
	virtual bool HasReceivedFirstMessage() const;
	// Sections with the system flag that the handler did not handle: false.
	virtual bool HandleSystemMessage(QKH_ReadMessage& aReader, QKH_WriteMessage& aReply);

	s32 OnRegistered() override;
	s32 OnSocketWriteReady(u32 aBytes, Operation* anOperation) override;
	s32 OnSocketReadReady(u32 aBytes, Operation* anOperation) override;
	void OnSocketError(s32 aKind, s32 aSystemError, Operation* anOperation) override;
	void OnClosed() override;

private:
	friend class QKH_TCPWriteList;

	// The received bytes: a chain of chunks with a spare one always behind
	// the write chunk, so a receive may take up to two chunks at once.
	class Buffer : public QKH_IStream
	{
	public:
		Buffer();
		~Buffer() override;
		u64 GetUsed() const override { return myAvailable; }
		u32 Read(void* aDestination, u32 aCount) override;
		u32 Peek(void* aDestination, u32 aCount) const override;
		// Points the operation at the free tail of the write chunk and the
		// spare chunk.
		void PrepareReceive(Operation& anOperation);
		// Takes aCount received bytes into the chain.
		void Commit(u32 aCount);

	private:
		u32 PrivCopy(void* aDestination, u32 aCount, bool aConsumeFlag);

		QKH_WriteBuffer* myReadBuffer;
		QKH_WriteBuffer* myWriteBuffer;
		u64 myAvailable = 0;
		u32 myReadOffset = 0;
	};

	s32 PrivPostReceive();
	// One section whose header is read; 0, or -1 / -2 when it ends the
	// connection.
	s32 PrivProcessSection(QKH_ReadMessage& aReader);
	s32 PrivFinishConnect();
	// Posts a gathered send (called by the write list under its lock).
	bool PrivPostSend(Operation& anOperation);

	Buffer myReceiveBuffer;
	Operation myReceiveOperation;
	QKH_TCPWriteList myWriteList;
	Operation myConnectOperation;
	QKH_MessageHandler* myMessageHandler = nullptr;
	bool myIsConnecting = false;
	bool myCloseAfterSendFlag = false;
	bool myErrorReportedFlag = false;
	std::atomic<bool> myAwaitingFirstMessageFlag{true};
};
