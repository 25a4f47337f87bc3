// The two hash functions of every key type that QKH_HashTable holds, with the
// key's equality and how the table keeps its own copy of a key. Pure
// functions; any thread.
//
// All arithmetic is on 32-bit values with wrap-around; right shifts are those
// of a signed value (the sign bit is copied in), and text characters enter as
// signed 8-bit values, so a byte of 0x80 or above counts as negative.
//
// - text, hash 1: h = 5381, then h = (h * 33) XOR c for each character
//   (Bernstein's hash, XOR form);
// - text, hash 2: h = 0, then h = h * 65599 + c (sdbm);
// - integer, hash 1: Thomas Wang's 32-bit multiplicative hash;
// - integer, hash 2: Robert Jenkins' 32-bit integer hash.
//
// Text keys are C texts (const char*): the table keeps a heap copy of each
// (QC_CopyCString) and frees it when the entry goes; a null text is taken as
// the empty one.
#pragma once

#include "QC_Types.h"

struct QKH_StandardHashHelper
{
	static u32 Hash1(const char* aKey);
	static u32 Hash2(const char* aKey);
	static bool Equal(const char* aStored, const char* aKey);
	static const char* Copy(const char* aKey);
	static void Free(const char*& aStored);

	static u32 Hash1(u32 aKey);
	static u32 Hash2(u32 aKey);
	static bool Equal(u32 aStored, u32 aKey) { return aStored == aKey; }
	static u32 Copy(u32 aKey) { return aKey; }
	static void Free(u32&) {}

	// Narrower integer keys hash as their 32-bit value.
	static u32 Hash1(u16 aKey) { return Hash1(u32(aKey)); }
	static u32 Hash2(u16 aKey) { return Hash2(u32(aKey)); }
	static bool Equal(u16 aStored, u16 aKey) { return aStored == aKey; }
	static u16 Copy(u16 aKey) { return aKey; }
	static void Free(u16&) {}
};
