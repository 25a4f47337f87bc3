/*
 * Holds the layer matrix as one 32-bit word per layer. Both writers change the two words of a pair
 * together, so the matrix stays symmetric and a query reads one word.
 */
#include "QP_GroupFilter.h"

QP_GroupFilter::QP_GroupFilter()
{
	for (u32& word : myCollisionLookupTable)
		word = 0xFFFFFFFFu;
}

void QP_GroupFilter::EnableCollisionsBetween(s32 aLayerA, s32 aLayerB)
{
	// Also keeps the shifts below 32, beyond which they are undefined.
	if (aLayerA < 0 || aLayerA >= ourLayerCount || aLayerB < 0 || aLayerB >= ourLayerCount)
		return;
	myCollisionLookupTable[aLayerA] |= 1u << aLayerB;
	myCollisionLookupTable[aLayerB] |= 1u << aLayerA;
}

// Masks 0x2 and 0xC clear bits 2 and 3 of word 1, and bit 1 of words 2 and 3.
void QP_GroupFilter::DisableCollisionsUsingBitfield(u32 aMaskA, u32 aMaskB)
{
	for (s32 i = 0; i < ourLayerCount; ++i)
	{
		if (aMaskA & (1u << i))
			myCollisionLookupTable[i] &= ~aMaskB;
		if (aMaskB & (1u << i))
			myCollisionLookupTable[i] &= ~aMaskA;
	}
}

bool QP_GroupFilter::IsCollisionEnabled(s32 aLayerA, s32 aLayerB) const
{
	if (aLayerA < 0 || aLayerA >= ourLayerCount || aLayerB < 0 || aLayerB >= ourLayerCount)
		return false;
	return (myCollisionLookupTable[aLayerA] >> aLayerB) & 1u;
}
