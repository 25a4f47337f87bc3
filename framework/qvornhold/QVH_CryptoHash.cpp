/*
 * Writes and reads a hash as a length byte, an algorithm byte and the data; a failed read leaves
 * aHashOut as newly constructed.
 */
#include "QVH_CryptoHash.h"

#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

void QVH_WriteHash(QN_WriteMessage& aMessage, const QVH_CryptoHash& aHash)
{
	// Cut to the buffer's size, so that WriteRawData never reads beyond myData.
	u32 length = aHash.myLength < sizeof(aHash.myData) ? aHash.myLength : u32(sizeof(aHash.myData));
	aMessage.WriteUChar(u8(length));
	aMessage.WriteUChar(u8(aHash.myAlgorithm));
	aMessage.WriteRawData(aHash.myData, u16(length));
}

bool QVH_ReadHash(QN_ReadMessage& aMessage, QVH_CryptoHash& aHashOut)
{
	aHashOut = QVH_CryptoHash();
	u8 length = 0;
	u8 algorithm = 0;
	if (!aMessage.ReadUChar(length) || !aMessage.ReadUChar(algorithm) || length > sizeof(aHashOut.myData))
		return false;
	if (!aMessage.ReadRawData(aHashOut.myData, length))
	{
		aHashOut = QVH_CryptoHash();
		return false;
	}
	// Set only once the data is in.
	aHashOut.myLength = length;
	aHashOut.myAlgorithm = algorithm;
	return true;
}
