// A byte sink that keeps everything sent to it, for tests that look at the
// bytes of a message.
#pragma once

#include "QN_IWriteableDataStream.h"

#include <vector>

struct QVH_TestSink : QN_IWriteableDataStream
{
	std::vector<u8> myBytes;

	QN_ConnectionStatus Send(const void* aData, u32 aLength) override
	{
		myBytes.insert(myBytes.end(), static_cast<const u8*>(aData), static_cast<const u8*>(aData) + aLength);
		return QN_CONN_OK;
	}
	u32 GetRecommendedBufferSize() override { return 4096; }
};
