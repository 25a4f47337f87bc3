#include "PLCO_BitArray.h"

PLCO_BitArray::PLCO_BitArray()
	: myBytes(ourInitialBits / 8, 0)
{
}

void PLCO_BitArray::SetBit(u16 aBit)
{
	const std::size_t byteIndex = aBit / 8u;
	if (byteIndex >= myBytes.size())
		myBytes.resize(byteIndex + 1, 0);
	myBytes[byteIndex] = static_cast<u8>(myBytes[byteIndex] | (1u << (aBit % 8u)));
}

void PLCO_BitArray::ClearBit(u16 aBit)
{
	const std::size_t byteIndex = aBit / 8u;
	if (byteIndex < myBytes.size())
		myBytes[byteIndex] = static_cast<u8>(myBytes[byteIndex] & ~(1u << (aBit % 8u)));
}

bool PLCO_BitArray::IsBitSet(u16 aBit) const
{
	const std::size_t byteIndex = aBit / 8u;
	return byteIndex < myBytes.size() && (myBytes[byteIndex] >> (aBit % 8u)) & 1u;
}
