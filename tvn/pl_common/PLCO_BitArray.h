// A set of bits numbered from 0 (unsigned 16-bit numbers): bit n lies in byte
// n / 8 at bit n mod 8, least significant first. A new array holds 512 clear
// bits (one per unit id); setting a bit beyond the length grows the array.
// The bytes are what a line-of-sight set carries on the wire and in replays.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_BitArray
{
public:
	static constexpr u32 ourInitialBits = 512;

	PLCO_BitArray();

	void SetBit(u16 aBit);
	void ClearBit(u16 aBit);
	// Clears every bit; the length stays.
	void ClearAll();
	// False for a bit beyond the length. Inline: the sight update asks it for
	// every unit each seer finds.
	bool IsBitSet(u16 aBit) const
	{
		const s32 byteIndex = aBit / 8;
		return byteIndex < myBytes.Count() && (myBytes.GetData()[byteIndex] >> (aBit % 8u)) & 1u;
	}

	const u8* GetData() const { return myBytes.GetData(); }
	// Length in bytes.
	u32 GetLength() const { return static_cast<u32>(myBytes.Count()); }

private:
	QC_GrowingArray<u8> myBytes;
};
