/*
 * Keeps flags packed eight to a byte in one owned buffer. Init and assignment replace it through
 * PrivAllocate, which releases the old one first, and the single-flag methods touch it only after
 * PrivIsValidIndex accepts the index. The bit count is what bounds their access, since the buffer
 * may hold spare bytes.
 */
#include "QC_BitVector.h"

#include "QC_Debug.h"
#include "QC_Memory.h"

#include <cstring>

QC_BitVector::QC_BitVector(const QC_BitVector& aOther)
{
	*this = aOther;
}

QC_BitVector::~QC_BitVector()
{
	Free();
}

void QC_BitVector::PrivAllocate(s32 aByteCount)
{
	Free();
	if (aByteCount > 0)
		myData = static_cast<u8*>(QC_AllocateForOwner(this, static_cast<std::size_t>(aByteCount)));
	myByteCount = aByteCount;
}

void QC_BitVector::Init(s32 aBits)
{
	if (aBits < 0)
	{
		QC_ERROR("Bit vector size %d is negative", aBits);
		aBits = 0;
	}
	// Widened to 64 bits because adding 7 to a count near the s32 maximum would overflow; 17 bits
	// give 24 / 8 = 3 bytes.
	const s32 neededBytes = static_cast<s32>((static_cast<s64>(aBits) + 7) / 8);
	if (!myData || myByteCount < neededBytes)
		PrivAllocate(neededBytes);
	myBitCount = aBits;
	Clear();
}

QC_BitVector& QC_BitVector::operator=(const QC_BitVector& aOther)
{
	if (&aOther == this)
		return *this;
	if (myBitCount != aOther.myBitCount)
	{
		PrivAllocate(aOther.myByteCount);
		// Must follow PrivAllocate, whose call to Free resets the bit count to 0.
		myBitCount = aOther.myBitCount;
	}
	const s32 copied = myByteCount < aOther.myByteCount ? myByteCount : aOther.myByteCount;
	if (copied > 0)
		std::memcpy(myData, aOther.myData, static_cast<std::size_t>(copied));
	return *this;
}

void QC_BitVector::Clear()
{
	if (myData)
		std::memset(myData, 0, static_cast<std::size_t>(myByteCount));
}

void QC_BitVector::Free()
{
	if (myData)
		QC_TempFree(myData);
	// The counts go too, so that nothing is ever written through a null buffer.
	myData = nullptr;
	myByteCount = 0;
	myBitCount = 0;
}

bool QC_BitVector::PrivIsValidIndex(s32 aIndex) const
{
	if (aIndex >= 0 && aIndex < myBitCount)
		return true;
	QC_ERROR("Bit index %d outside a bit vector of %d bits", aIndex, myBitCount);
	return false;
}

void QC_BitVector::SetBit(s32 aIndex)
{
	if (PrivIsValidIndex(aIndex))
		myData[aIndex >> 3] |= static_cast<u8>(1u << (aIndex & 7));
}

void QC_BitVector::ClearBit(s32 aIndex)
{
	if (PrivIsValidIndex(aIndex))
		myData[aIndex >> 3] &= static_cast<u8>(~(1u << (aIndex & 7)));
}

bool QC_BitVector::IsBitSet(s32 aIndex) const
{
	return PrivIsValidIndex(aIndex) && (myData[aIndex >> 3] & (1u << (aIndex & 7))) != 0;
}
