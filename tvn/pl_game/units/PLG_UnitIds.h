// The unit ids 0 to 511 of a match and when each may be handed out again.
// Ids go out in rotation from a cursor, never lowest first: an id handed out
// is blocked for 1 second of game time even when no unit was made on it,
// and an id whose unit was removed is blocked for 6 seconds, so that late
// messages about the old unit never reach a new one.
//
// The unit container owns one and passes its slot table to every search; an
// id is free when its slot is empty and the current game time
// (QI_Time::ourCurrentTime) is strictly past its reuse time. The owner
// saves the cursor and the reuse times (RegisterMembers), as moments of the
// frame clock: a loaded match runs on the frame clock of the save, and its
// ids go out as they would have. Main thread only.
#pragma once

#include "QC_Types.h"

class PLCO_PersistentBase;
class PLG_Unit;

class PLG_UnitIds
{
public:
	enum : u16
	{
		NUM_IDS = 512,
		// Stands for "no unit" wherever a unit id is passed or stored.
		NO_UNIT = 512,
	};
	static constexpr f32 ourTakenBlockSeconds = 1.0f;
	static constexpr f32 ourRemovedBlockSeconds = 6.0f;
	// HasFreeIds answers true from this many free ids on.
	static constexpr s32 ourEnoughFreeIds = 10;

	typedef PLG_Unit* const Slots[NUM_IDS];

	// Every id free from now on (reuse times 1000 seconds ago), cursor at 0.
	PLG_UnitIds();

	// The first free id from the cursor on (wrapping from 511 to 0, at most
	// 512 tries); it is blocked for 1 second and the cursor moves past it.
	// False, with the cursor moved past every id tried, when none is free or
	// aNumUnits is already 512.
	[[nodiscard]] bool TakeFreeId(Slots& aSlots, u32 aNumUnits, u16& anIdOut);
	// Whether at least 10 ids are free now; the cursor stays.
	bool HasFreeIds(Slots& aSlots) const;
	// Blocks the id of a removed unit for 6 seconds from now.
	void BlockRemovedId(u16 anId);

	// Registers the cursor ("myNextIdCursor") and the reuse times
	// ("myIdReuseTimes") as members of anOwner.
	void RegisterMembers(PLCO_PersistentBase& anOwner);

	u16 GetCursor() const { return myNextIdCursor; }
	f32 GetReuseTime(u16 anId) const { return myIdReuseTimes[anId]; }

private:
	bool PrivIsFree(Slots& aSlots, u16 anId, f32 aNow) const { return !aSlots[anId] && aNow > myIdReuseTimes[anId]; }

	f32 myIdReuseTimes[NUM_IDS];
	u16 myNextIdCursor;
};
