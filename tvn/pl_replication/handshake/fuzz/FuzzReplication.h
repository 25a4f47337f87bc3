// Shared pieces of the network game's fuzz targets: a connection that hands
// out the fuzz input as received bytes and swallows what is sent.
#pragma once

#include "QN_Connection.h"

#include <cstring>

namespace PLR_Fuzz
{
	class Connection : public QN_Connection
	{
	public:
		Connection(const u8* aData, size_t aSize) : myData(aData), mySize(aSize) {}

		QN_ConnectionStatus Send(const void*, u32) override { return myStatus == QN_CONN_BROKEN ? QN_CONN_BROKEN : QN_CONN_OK; }
		// Everything that is left, as far as the buffer takes it; broken once
		// all is given and taken.
		QN_ConnectionStatus Receive() override
		{
			size_t piece = mySize - myAt;
			size_t room = RECEIVE_BUFFER_SIZE - myByteCount;
			if (piece > room)
				piece = room;
			std::memcpy(myBuffer + myByteCount, myData + myAt, piece);
			myAt += piece;
			myByteCount += u32(piece);
			if (myByteCount == 0 && myAt >= mySize)
				myStatus = QN_CONN_BROKEN;
			else
				myStatus = myByteCount > 0 ? QN_CONN_OK : QN_CONN_NODATA;
			return myStatus;
		}
		void Close() override { myStatus = QN_CONN_BROKEN; }

	private:
		const u8* myData;
		size_t mySize;
		size_t myAt = 0;
	};
}
