// libFuzzer target: any bytes as a connection's received stream, arriving in
// pieces whose sizes the input chooses. The packet decoder splits, inflates
// and takes the whole packets through the connection's receive path; the
// buffer must stay within its 64 KB and every taken byte must have been
// received. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QN_Connection.h"
#include "QN_ReadMessage.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// A connection that receives the fuzz input piece by piece.
	class FuzzConnection : public QN_Connection
	{
	public:
		FuzzConnection(const u8* aData, size_t aSize) : myData(aData), mySize(aSize) {}

		QN_ConnectionStatus Send(const void*, u32) override { return QN_CONN_OK; }
		QN_ConnectionStatus Receive() override
		{
			if (myAt >= mySize)
			{
				myStatus = QN_CONN_BROKEN;
				return myStatus;
			}
			// The first byte of a piece gives its size (1 to 256 bytes).
			size_t piece = size_t(myData[myAt++]) + 1;
			if (piece > mySize - myAt)
				piece = mySize - myAt;
			size_t room = RECEIVE_BUFFER_SIZE - myByteCount;
			if (piece > room)
				piece = room;
			std::memcpy(myBuffer + myByteCount, myData + myAt, piece);
			myAt += piece;
			myByteCount += u32(piece);
			myReceived += piece;
			myStatus = myByteCount > 0 ? QN_CONN_OK : QN_CONN_NODATA;
			return myStatus;
		}
		void Close() override { myStatus = QN_CONN_BROKEN; }

		size_t myReceived = 0;

	private:
		const u8* myData;
		size_t mySize;
		size_t myAt = 0;
	};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	if (aSize < 1)
		return 0;
	QN_Message::SetTypeChecking(false);
	FuzzConnection connection(aData + 1, aSize - 1);
	QN_ReadMessage reader(aData[0] & 1 ? 1364 : 4096);
	for (int call = 0; call < 100000; ++call)
	{
		QN_ConnectionStatus status = reader.ReceiveFromConnection(connection);
		if (connection.GetByteCount() > QN_Connection::RECEIVE_BUFFER_SIZE || connection.GetByteCount() > connection.myReceived)
			std::abort();
		if (status == QN_CONN_BROKEN)
			break;
		// The packets taken are whole: empty the message.
		while (status == QN_CONN_OK && reader.NextPacket())
		{
		}
	}
	return 0;
}
