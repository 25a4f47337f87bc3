// QN_LoopbackConnection: a byte sink that collects what is sent to it in a
// buffer of Capacity bytes, so that a message's packets can be gathered and
// sent later as one datagram. A send that would pass the capacity appends
// nothing and answers QN_CONN_BROKEN; the sink then stays refused, so that a
// reply is either whole or not sent. One thread at a time.
#pragma once

#include "QN_IWriteableDataStream.h"

#include <cstring>

template <u32 Capacity>
class QN_LoopbackConnection : public QN_IWriteableDataStream
{
public:
	QN_ConnectionStatus Send(const void* aData, u32 aLength) override
	{
		if (myOverflowFlag || aLength > Capacity - myLength)
		{
			myOverflowFlag = true;
			return QN_CONN_BROKEN;
		}
		std::memcpy(myBuffer + myLength, aData, aLength);
		myLength += aLength;
		return QN_CONN_OK;
	}
	u32 GetRecommendedBufferSize() override { return Capacity; }

	const u8* GetData() const { return myBuffer; }
	u32 GetLength() const { return myLength; }
	bool HasOverflowed() const { return myOverflowFlag; }
	void Clear()
	{
		myLength = 0;
		myOverflowFlag = false;
	}

private:
	u8 myBuffer[Capacity];
	u32 myLength = 0;
	bool myOverflowFlag = false;
};
