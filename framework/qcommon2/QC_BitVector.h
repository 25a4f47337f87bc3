// A growable set of flags indexed from 0. Bit i is bit (i mod 8), least
// significant first, of byte i / 8; the bytes are what replays store. The
// buffer may be larger than the bit count needs (Init keeps a big enough
// buffer). It comes from the calling thread's temporary arena when temporary
// memory is on and the vector lives on the stack or in temporary memory,
// otherwise from the heap; so a vector on a thread's stack is used and
// destroyed by that thread. One thread at a time per vector.
#pragma once

#include "QC_Types.h"

class QC_BitVector
{
public:
	QC_BitVector() = default;
	QC_BitVector(const QC_BitVector& aOther);
	~QC_BitVector();

	// aBits flags, all clear: needs (aBits + 7) / 8 bytes; a buffer that
	// large or larger is kept (with its byte count), a smaller one replaced.
	// The whole buffer is cleared. A negative count is an error and counts
	// as 0.
	void Init(s32 aBits);

	// Takes the other vector's flags. With a different bit count the bit
	// count, the byte count and a new buffer are taken from aOther; then as
	// many bytes are copied as the smaller buffer holds.
	QC_BitVector& operator=(const QC_BitVector& aOther);

	// Clears every byte of the buffer.
	void Clear();
	// Releases the buffer; the vector is then empty (no bits, no bytes).
	void Free();

	// Single flags. An index outside [0, bit count) is logged as an error:
	// setting and clearing do nothing, testing answers false.
	void SetBit(s32 aIndex);
	void ClearBit(s32 aIndex);
	[[nodiscard]] bool IsBitSet(s32 aIndex) const;

	// The bytes (null when there is no buffer), owned by the vector.
	const u8* GetData() const { return myData; }
	u8* GetData() { return myData; }
	s32 GetByteCount() const { return myByteCount; }
	s32 GetBitCount() const { return myBitCount; }

private:
	bool PrivIsValidIndex(s32 aIndex) const;
	void PrivAllocate(s32 aByteCount);

	u8* myData = nullptr;
	s32 myByteCount = 0;
	s32 myBitCount = 0;
};
