// The collision filter of the physics world: 32 collision layers and a 32 x
// 32 bit matrix of the layer pairs that collide. A body's layer is the low
// five bits of its 32-bit collision filter info (the collision group sits
// above them). Bit b of word a set means layer a collides with layer b; a new
// filter has every bit set. The world's broad-phase pair filter and its ray
// casts ask IsCollisionEnabled.
#pragma once

#include "QC_Types.h"

class QP_GroupFilter
{
public:
	static constexpr s32 ourLayerCount = 32;

	QP_GroupFilter();

	// Sets bit B of word A and bit A of word B (layers 0 to 31; others are
	// ignored).
	void EnableCollisionsBetween(s32 aLayerA, s32 aLayerB);
	// For each layer i set in aMaskA, clears the bits of aMaskB in word i; for
	// each layer i set in aMaskB, clears the bits of aMaskA in word i.
	void DisableCollisionsUsingBitfield(u32 aMaskA, u32 aMaskB);
	[[nodiscard]] bool IsCollisionEnabled(s32 aLayerA, s32 aLayerB) const;
	// By the layers of two collision filter infos.
	[[nodiscard]] bool IsCollisionEnabledByInfo(u32 aInfoA, u32 aInfoB) const
	{
		return IsCollisionEnabled(s32(aInfoA & 31), s32(aInfoB & 31));
	}

	// The layer of a collision filter info, and the info of a group and layer.
	[[nodiscard]] static s32 LayerOf(u32 aInfo) { return s32(aInfo & 31); }
	[[nodiscard]] static u32 MakeInfo(s32 aGroup, s32 aLayer) { return (u32(aGroup) << 5) | (u32(aLayer) & 31); }

private:
	u32 myCollisionLookupTable[ourLayerCount];
};
