// Block TEA: Corrected Block TEA (XXTEA, Wheeler and Needham) over the whole
// 8-byte groups of a block, taken as little-endian 32-bit words (delta
// 0x9E3779B9, 6 + 52 / words rounds), and the same structure on 8-bit units
// (delta 0x9E, all arithmetic modulo 256, key byte (p & 15) ^ e) over the
// last length mod 8 bytes. A part of fewer than 2 units stays as it is.
//
// The key is 16 bytes (four little-endian words). SetKey derives it from a
// pass phrase: h = Tiger(phrase), key = h[0..15], key hash = Tiger(h and 8
// zero bytes). Identifier 1. The block functions serve every user of the
// cipher (the account messages, the lease file, the remembered password).
#pragma once

#include "QVH_ICipher.h"

class QVH_BlockTEA : public QVH_ICipher
{
public:
	static constexpr u32 IDENTIFIER = 1;
	static constexpr u32 KEY_SIZE = 16;

	QVH_BlockTEA();
	~QVH_BlockTEA() override;
	QVH_BlockTEA(const QVH_BlockTEA& anOther) = default;
	QVH_BlockTEA& operator=(const QVH_BlockTEA& anOther) = default;

	void SetKey(const char* aPassPhrase) override;
	// The first min(length, 16) bytes of aHash; the rest of the key, the key
	// hash and the key-set flag stay.
	void SetKeyFromHash(const QVH_CryptoHash& aHash) override;
	QVH_CryptoHash GetKeyHash() const override { return myKeyHash; }
	void Encrypt(u8* aBytes, u32 aLength) override;
	void Decrypt(u8* aBytes, u32 aLength) override;
	u32 GetIdentifier() const override { return IDENTIFIER; }

	bool IsKeySet() const { return myKeySetFlag; }
	const u8* GetKey() const { return myKey; }

	// The cipher on a block with a given key.
	static void Encipher(u8* aBytes, u32 aLength, const u8 (&aKey)[KEY_SIZE]);
	static void Decipher(u8* aBytes, u32 aLength, const u8 (&aKey)[KEY_SIZE]);

private:
	QVH_CryptoHash myKeyHash;
	u8 myKey[KEY_SIZE];
	bool myKeySetFlag;
};
