// The cipher that leaves data as it is (identifier 2): keys are ignored and
// its key hash is a fixed 16-byte value (algorithm 0).
#pragma once

#include "QVH_ICipher.h"

class QVH_NullCipher : public QVH_ICipher
{
public:
	static constexpr u32 IDENTIFIER = 2;

	void SetKey(const char*) override {}
	void SetKeyFromHash(const QVH_CryptoHash&) override {}
	QVH_CryptoHash GetKeyHash() const override;
	void Encrypt(u8*, u32) override {}
	void Decrypt(u8*, u32) override {}
	u32 GetIdentifier() const override { return IDENTIFIER; }
};
