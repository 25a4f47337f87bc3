// The bot container as the simulation sees it: one process-wide container,
// null when the match has no computer players. The container itself comes
// with the computer players; until then ourInstance stays null and every
// caller checks it. Main thread only.
#pragma once

#include "QC_Types.h"

class PL_AIPlayerContainer
{
public:
	virtual ~PL_AIPlayerContainer() = default;
	// A slot's player is being removed from the match.
	virtual void SlotVacating(u32 aSlot) = 0;
	// A slot's record is gone; the slot is free.
	virtual void SlotFreed(u32 aSlot) = 0;
	// A unit was destroyed or removed.
	virtual void UnitGone(u16 aUnit) = 0;
	// A unit changed owner: any move order kept for it is dropped.
	virtual void UnitChangedOwner(u16 aUnit) = 0;
	// May put a bot into the freed aSlot to balance the teams; aPlayerType is
	// the leaving player's type.
	virtual void ConnectBotIfApplicable(u32 aSlot, s32 aPlayerType) = 0;

	static PL_AIPlayerContainer* ourInstance;
};
