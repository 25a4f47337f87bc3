// The Tiger hash of Anderson and Biham: 192 bits, three passes, padding with
// a 0x01 byte. The digest is the three chaining words in little-endian byte
// order (24 bytes); the algorithm's identifier is 1.
//
//     QVH_CryptoHash hash = QVH_Tiger::Hash(block, 128);
//     u32 first = hash.GetWord(0);            // digest bytes 0..3
//
// or piece by piece: Init, Update (any lengths), Final. An object serves one
// thread at a time; the S-boxes are shared, made once on first use.
#pragma once

#include "QVH_ICryptoHashAlgorithm.h"

class QVH_Tiger : public QVH_ICryptoHashAlgorithm
{
public:
	static constexpr u32 IDENTIFIER = 1;
	static constexpr u32 DIGEST_SIZE = 24;

	QVH_Tiger() { Init(); }

	// The digest of aLength bytes at aData.
	static QVH_CryptoHash Hash(const void* aData, u32 aLength);
	void Hash(QVH_CryptoHash& aResultOut, const void* aData, u32 aLength) override;
	u32 GetIdentifier() const override { return IDENTIFIER; }

	// Starts a new digest.
	void Init();
	// Adds aLength bytes.
	void Update(const void* aData, u32 aLength);
	// The digest of everything added since Init. Call Init before reusing
	// the object.
	QVH_CryptoHash Final();

private:
	u64 myState[3];
	u8 myBlock[64];
	u32 myBlockLength;
	u64 myTotalLength;
};
