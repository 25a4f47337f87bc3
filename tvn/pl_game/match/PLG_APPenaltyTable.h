// The action-point penalties an organised match carries over for its player
// slots: per slot 0 to 15 a set flag, the penalty (action points) and a flag
// that marks the penalty as one of the rank balance. The host's match flow
// owns the table and hands the game a pointer to it (PLG_Game::
// SetPlayerPenalties); the game reads it when it gives a player its starting
// points and clears or lowers entries as players are placed. A slot index
// above 15 is ignored by every operation. Main thread only.
#pragma once

#include "QC_Types.h"

class PLG_APPenaltyTable
{
public:
	static constexpr u32 ourNumEntries = 16;

	struct Entry
	{
		u8 mySetFlag = 0;
		s32 myPenalty = 0;
		u8 myFlag = 0;
	};

	void ClearAll()
	{
		for (Entry& entry : myEntries)
			entry = Entry();
	}
	void Clear(u32 aSlot)
	{
		if (aSlot < ourNumEntries)
			myEntries[aSlot] = Entry();
	}
	void Set(u32 aSlot, s32 aPenalty, bool aFlag)
	{
		if (aSlot < ourNumEntries)
			myEntries[aSlot] = Entry{ 1, aPenalty, u8(aFlag ? 1 : 0) };
	}
	bool IsSet(u32 aSlot) const { return aSlot < ourNumEntries && myEntries[aSlot].mySetFlag != 0; }
	// False when the slot is not set.
	bool GetFlag(u32 aSlot) const { return IsSet(aSlot) && myEntries[aSlot].myFlag != 0; }
	// 0 when the slot is not set.
	s32 GetPenalty(u32 aSlot) const { return IsSet(aSlot) ? myEntries[aSlot].myPenalty : 0; }
	// A set slot whose penalty is higher takes aPenalty; its flag stays.
	void Lower(u32 aSlot, s32 aPenalty)
	{
		if (IsSet(aSlot) && myEntries[aSlot].myPenalty > aPenalty)
			myEntries[aSlot].myPenalty = aPenalty;
	}

private:
	Entry myEntries[ourNumEntries];
};
