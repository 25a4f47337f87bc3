#include "PLCO_BitArray.h"

#include <cstring>

PLCO_BitArray::PLCO_BitArray()
{
	// At most 8,192 bytes (16-bit bit numbers); the array grows by the initial
	// size, and new bytes are clear.
	myBytes.Init(s32(ourInitialBits / 8));
	myBytes.SetSize(s32(ourInitialBits / 8));
}

void PLCO_BitArray::SetBit(u16 aBit)
{
	const s32 byteIndex = aBit / 8;
	if (byteIndex >= myBytes.Count())
	{
		myBytes.Reserve(byteIndex + s32(ourInitialBits / 8));
		myBytes.SetSize(byteIndex + 1);
	}
	myBytes[byteIndex] = static_cast<u8>(myBytes[byteIndex] | (1u << (aBit % 8u)));
}

void PLCO_BitArray::ClearBit(u16 aBit)
{
	const s32 byteIndex = aBit / 8;
	if (byteIndex < myBytes.Count())
		myBytes[byteIndex] = static_cast<u8>(myBytes[byteIndex] & ~(1u << (aBit % 8u)));
}

void PLCO_BitArray::ClearAll()
{
	if (myBytes.Count() > 0)
		std::memset(myBytes.GetData(), 0, static_cast<std::size_t>(myBytes.Count()));
}
