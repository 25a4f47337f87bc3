// MD5 message digest (RFC 1321) for fingerprinting data. Init, then Update
// with the data in as many pieces as wanted, then Final for the 16 digest
// bytes or HexDigest for the text of 32 upper-case hexadecimal digits
// ("%02X" per byte, in digest order). QC_Md5 does all of it in one call.
//
// A context belongs to one thread at a time; the functions keep no other
// state. A finalised context must be set up again with QC_Md5Init.
#pragma once

#include "QC_Types.h"

struct QC_Md5Context
{
	u32 myBitCount[2]; // number of bits hashed, modulo 2^64, low word first
	u32 myState[4]; // A, B, C, D
	u8 myBuffer[64]; // bytes of the block being filled
};

enum : u32
{
	QC_MD5_DIGEST_SIZE = 16,
	QC_MD5_TEXT_SIZE = 33, // 32 digits and the terminator
};

void QC_Md5Init(QC_Md5Context* aContext);
// Adds aLength bytes; a null aData is ignored.
void QC_Md5Update(QC_Md5Context* aContext, const void* aData, u64 aLength);
// Pads, appends the bit length and writes the digest.
void QC_Md5Final(QC_Md5Context* aContext, u8 (&aDigest)[QC_MD5_DIGEST_SIZE]);
// Finalises and writes the digest as text, terminated.
void QC_Md5HexDigest(QC_Md5Context* aContext, char (&aText)[QC_MD5_TEXT_SIZE]);

// The digest text of aLength bytes at aData, in one call.
void QC_Md5(const void* aData, u64 aLength, char (&aText)[QC_MD5_TEXT_SIZE]);
