#include "QVH_AuthToken.h"

#include "QC_ByteReader.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cstring>

namespace
{
	const u32 WORDS_OFFSET = 4;
	const u32 HASH_OFFSET = 24;
	const u32 HASH_LENGTH_OFFSET = 88;
	const u32 HASH_ALGORITHM_OFFSET = 92;

	// The hash with the bytes beyond its length zero.
	void CopyHash(QVH_CryptoHash& aTarget, const QVH_CryptoHash& aSource)
	{
		u32 length = aSource.myLength < sizeof(aSource.myData) ? aSource.myLength : u32(sizeof(aSource.myData));
		QVH_CryptoHash copy = {};
		std::memcpy(copy.myData, aSource.myData, length);
		copy.myLength = length;
		copy.myAlgorithm = aSource.myAlgorithm;
		aTarget = copy;
	}
}

QVH_AuthToken::QVH_AuthToken() : myWords(), myHash()
{
}

QVH_AuthToken::QVH_AuthToken(const QVH_AuthToken& anOther) : myHash()
{
	std::memcpy(myWords, anOther.myWords, sizeof(myWords));
	CopyHash(myHash, anOther.myHash);
}

QVH_AuthToken& QVH_AuthToken::operator=(const QVH_AuthToken& anOther)
{
	if (this != &anOther)
	{
		std::memcpy(myWords, anOther.myWords, sizeof(myWords));
		CopyHash(myHash, anOther.myHash);
	}
	return *this;
}

QVH_AuthToken::~QVH_AuthToken()
{
	PrivClear();
}

void QVH_AuthToken::PrivClear()
{
	volatile u8* bytes = reinterpret_cast<volatile u8*>(&myHash);
	for (u32 i = 0; i < sizeof(myHash); ++i)
		bytes[i] = 0;
}

void QVH_AuthToken::ToStream(QN_WriteMessage& aMessage) const
{
	QVH_WriteHash(aMessage, myHash);
	for (u32 word : myWords)
		aMessage.WriteUInt(word);
}

bool QVH_AuthToken::FromStream(QN_ReadMessage& aMessage)
{
	if (!QVH_ReadHash(aMessage, myHash))
		return false;
	for (u32& word : myWords)
		if (!aMessage.ReadUInt(word))
			return false;
	return true;
}

void QVH_AuthToken::ToImage(u8 (&anImageOut)[IMAGE_SIZE]) const
{
	std::memset(anImageOut, 0, IMAGE_SIZE);
	for (u32 i = 0; i < WORD_COUNT; ++i)
		QC_StoreU32LE(anImageOut + WORDS_OFFSET + 4 * i, myWords[i]);
	u32 length = myHash.myLength < sizeof(myHash.myData) ? myHash.myLength : u32(sizeof(myHash.myData));
	std::memcpy(anImageOut + HASH_OFFSET, myHash.myData, length);
	QC_StoreU32LE(anImageOut + HASH_LENGTH_OFFSET, length);
	QC_StoreU32LE(anImageOut + HASH_ALGORITHM_OFFSET, myHash.myAlgorithm);
}

bool QVH_AuthToken::FromImage(const u8 (&anImage)[IMAGE_SIZE])
{
	u32 length = QC_LoadU32LE(anImage + HASH_LENGTH_OFFSET);
	if (length > sizeof(myHash.myData))
		return false;
	for (u32 i = 0; i < WORD_COUNT; ++i)
		myWords[i] = QC_LoadU32LE(anImage + WORDS_OFFSET + 4 * i);
	QVH_CryptoHash hash = {};
	std::memcpy(hash.myData, anImage + HASH_OFFSET, length);
	hash.myLength = length;
	hash.myAlgorithm = QC_LoadU32LE(anImage + HASH_ALGORITHM_OFFSET);
	myHash = hash;
	return true;
}
