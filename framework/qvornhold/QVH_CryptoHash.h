// The result of a hash: the digest bytes, their count and the algorithm that
// made them. Plain data; the bytes beyond the length are zero.
//
//   offset  size  field
//   0       64    digest bytes
//   64      4     number of valid bytes (24 for Tiger)
//   68      4     algorithm (1 = Tiger)
#pragma once

#include "QC_ByteReader.h"
#include "QC_Types.h"

#include <cstddef>

struct QVH_CryptoHash
{
	u8 myData[64];
	u32 myLength;
	u32 myAlgorithm;

	// Digest bytes 4 * aIndex to 4 * aIndex + 3 as a little-endian word
	// (aIndex below 16); word 0 and 1 are the first 8 bytes.
	u32 GetWord(u32 aIndex) const
	{
		return QC_LoadU32LE(myData + 4 * aIndex);
	}
};

static_assert(sizeof(QVH_CryptoHash) == 72 && offsetof(QVH_CryptoHash, myLength) == 64
		&& offsetof(QVH_CryptoHash, myAlgorithm) == 68,
	"hash record layout");

class QN_ReadMessage;
class QN_WriteMessage;

// The stream form of a hash (inside the authentication token):
//
//   field      type
//   length     u8
//   algorithm  u8
//   data       raw data (u16 count, the bytes), no more than the length
//
// Reading fails when a field is missing, the length is above 64 or the data
// is longer than the length; the bytes beyond the data are zero.
void QVH_WriteHash(QN_WriteMessage& aMessage, const QVH_CryptoHash& aHash);
bool QVH_ReadHash(QN_ReadMessage& aMessage, QVH_CryptoHash& aHashOut);
