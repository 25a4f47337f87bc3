// Helpers of the Keelhost tests: the bytes of a chunk chain or a message, and
// a reader over plain bytes.
#pragma once

#include "QKH_MemoryStream.h"
#include "QKH_WriteBuffer.h"
#include "QKH_WriteMessage.h"

#include <vector>

typedef std::vector<u8> QKH_Bytes;

inline QKH_Bytes QKH_ChainBytes(const QKH_WriteBuffer* aFirst)
{
	QKH_Bytes bytes;
	for (const QKH_WriteBuffer* chunk = aFirst; chunk; chunk = chunk->myNext)
		bytes.insert(bytes.end(), chunk->myData, chunk->myData + chunk->myUsed);
	return bytes;
}

inline QKH_Bytes QKH_MessageBytes(QKH_WriteMessage& aMessage)
{
	return QKH_ChainBytes(aMessage.GetHeadBuffer());
}

inline s32 QKH_ChainLength(const QKH_WriteBuffer* aFirst)
{
	s32 count = 0;
	for (; aFirst; aFirst = aFirst->myNext)
		++count;
	return count;
}
