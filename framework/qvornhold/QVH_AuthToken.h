// The authentication token the account service hands out at login and at
// every credentials refresh: five words and a hash, never interpreted by the
// client beyond word 2 (the own profile id, the web pages' "p2") and word 3
// (their "p1").
//
// Stream form: the hash's (QVH_CryptoHash.h), then words 1-5 as u32.
//
// The lease file's image of a token (IMAGE_SIZE bytes, little-endian),
// written and read field by field:
//
//   offset  size  field
//   0       4     zero
//   4       20    words 1-5
//   24      64    hash bytes (zero beyond the length)
//   88      4     hash length (at most 64)
//   92      4     hash algorithm
//   96      112   zero
#pragma once

#include "QVH_CryptoHash.h"
#include "QVH_IStreamable.h"

class QVH_AuthToken : public QVH_IStreamable
{
public:
	static constexpr u32 WORD_COUNT = 5;
	static constexpr u32 IMAGE_SIZE = 208;

	QVH_AuthToken();
	QVH_AuthToken(const QVH_AuthToken& anOther);
	QVH_AuthToken& operator=(const QVH_AuthToken& anOther);
	~QVH_AuthToken() override;

	void ToStream(QN_WriteMessage& aMessage) const override;
	bool FromStream(QN_ReadMessage& aMessage) override;

	void ToImage(u8 (&anImageOut)[IMAGE_SIZE]) const;
	// False (the token unchanged) when the hash length is above 64.
	bool FromImage(const u8 (&anImage)[IMAGE_SIZE]);

	// Word 1 to 5 (aNumber - 1 indexes myWords).
	u32 GetWord(u32 aNumber) const { return myWords[aNumber - 1]; }

	u32 myWords[WORD_COUNT];
	QVH_CryptoHash myHash;

private:
	void PrivClear();
};
