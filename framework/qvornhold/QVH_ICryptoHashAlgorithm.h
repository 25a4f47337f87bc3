// A hash algorithm: hashes a byte block into a QVH_CryptoHash and names
// itself with an identifier. Implementations are plain objects without
// shared state; one object serves one thread at a time.
#pragma once

#include "QVH_CryptoHash.h"

class QVH_ICryptoHashAlgorithm
{
public:
	// The digest of aLength bytes at aData into aResultOut.
	virtual void Hash(QVH_CryptoHash& aResultOut, const void* aData, u32 aLength) = 0;
	virtual u32 GetIdentifier() const = 0;

	virtual ~QVH_ICryptoHashAlgorithm() {}
};
