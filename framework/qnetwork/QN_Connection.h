// A connection: the game's view of one reliable byte stream to a peer. It
// sends bytes, receives into a 64 KB buffer that its owner reads (GetData,
// GetByteCount) and consumes from the front, and reports the status of its
// last call. QN_CONN_BROKEN from any call means that the owner should drop it.
// A connection belongs to the thread of its owner; nothing in it is locked.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QN_IWriteableDataStream.h"

struct sockaddr_in;

class QN_Connection : public QN_IWriteableDataStream
{
public:
	static constexpr u32 RECEIVE_BUFFER_SIZE = 65536;

	QN_Connection();
	~QN_Connection() override;
	QN_Connection(const QN_Connection&) = delete;
	QN_Connection& operator=(const QN_Connection&) = delete;

	QN_ConnectionStatus Send(const void* aData, u32 aLength) override = 0;
	u32 GetRecommendedBufferSize() override { return RECEIVE_BUFFER_SIZE; }
	// Receives what has arrived behind the bytes held: QN_CONN_OK when bytes
	// are held, QN_CONN_NODATA when none, QN_CONN_BROKEN when the connection
	// is gone.
	virtual QN_ConnectionStatus Receive() = 0;
	virtual void Close() = 0;
	virtual QN_ConnectionStatus GetStatus() { return myStatus; }
	// Drops the first aCount bytes held (no more than there are); the rest
	// moves to the front and the buffer behind it is zeroed.
	virtual void ConsumeData(u32 aCount);
	virtual u8* GetData() { return myBuffer; }
	virtual bool GetLocalAddress(sockaddr_in& anAddressOut);

	u32 GetByteCount() const { return myByteCount; }
	const char* GetName() const { return myName.GetText(); }

	// Closes (unless broken already) and deletes the connection; the pointer
	// becomes null. Nothing for null.
	static void CloseAndDelete(QN_Connection*& aConnection);

protected:
	QC_Str<char> myName;
	u8* myBuffer;
	u32 myByteCount;
	QN_ConnectionStatus myStatus;
};
