// A cipher of the online client: keyed from a pass phrase or from a hash,
// enciphering and deciphering a byte block in place, naming itself with an
// identifier (1 Block TEA, 2 the null cipher) that travels in the account
// messages. Deleted by its owner.
#pragma once

#include "QVH_CryptoHash.h"

class QVH_ICipher
{
public:
	virtual ~QVH_ICipher() {}

	// The key derived from a text.
	virtual void SetKey(const char* aPassPhrase) = 0;
	// The key from the first bytes of a hash.
	virtual void SetKeyFromHash(const QVH_CryptoHash& aHash) = 0;
	// The stored fingerprint of the key.
	virtual QVH_CryptoHash GetKeyHash() const = 0;
	virtual void Encrypt(u8* aBytes, u32 aLength) = 0;
	virtual void Decrypt(u8* aBytes, u32 aLength) = 0;
	virtual u32 GetIdentifier() const = 0;
};
