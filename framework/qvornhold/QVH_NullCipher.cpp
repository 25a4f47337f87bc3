/*
 * Returns the key hash of a cipher without a key: 15 characters and a closing zero, 16 bytes.
 */
#include "QVH_NullCipher.h"

#include <cstring>

QVH_CryptoHash QVH_NullCipher::GetKeyHash() const
{
	static const u8 FIXED_HASH[16] = {'n', 'u', 'l', 'l', ' ', 'c', 'i', 'p', 'h', 'e', 'r', ' ', 'k', 'e', 'y', 0};
	QVH_CryptoHash hash = {};
	std::memcpy(hash.myData, FIXED_HASH, sizeof(FIXED_HASH));
	hash.myLength = sizeof(FIXED_HASH);
	hash.myAlgorithm = 0;
	return hash;
}
