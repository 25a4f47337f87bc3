/*
 * Hands out unit ids in rotation: a cursor walks the id range, and an id is given when its slot is
 * empty and its reuse time has passed. TakeFreeId and BlockRemovedId push that time forward in one
 * shared array, which HasFreeIds reads from the same cursor without changing anything.
 */
#include "PLG_UnitIds.h"

#include "PLCO_PersistentBase.h"
#include "QI_Time.h"

namespace
{
	u16 locFollowing(u16 anId)
	{
		return anId + 1 >= PLG_UnitIds::NUM_IDS ? 0 : u16(anId + 1);
	}
}

PLG_UnitIds::PLG_UnitIds()
	: myNextIdCursor(0)
{
	const f32 longAgo = QI_Time::ourCurrentTime - 1000.0f;
	for (f32& time : myIdReuseTimes)
		time = longAgo;
}

bool PLG_UnitIds::TakeFreeId(Slots& aSlots, u32 aNumUnits, u16& anIdOut)
{
	if (aNumUnits >= NUM_IDS)
		return false;
	const f32 now = QI_Time::ourCurrentTime;
	for (u32 tries = 0; tries < NUM_IDS; ++tries)
	{
		const u16 id = myNextIdCursor;
		myNextIdCursor = locFollowing(id);
		if (PrivIsFree(aSlots, id, now))
		{
			myIdReuseTimes[id] = now + ourTakenBlockSeconds;
			anIdOut = id;
			return true;
		}
	}
	return false;
}

bool PLG_UnitIds::HasFreeIds(Slots& aSlots) const
{
	const f32 now = QI_Time::ourCurrentTime;
	s32 freeIds = 0;
	u16 id = myNextIdCursor;
	for (u32 tries = 0; tries < NUM_IDS; ++tries, id = locFollowing(id))
	{
		// Counting stops at the tenth free id, so ten free ids near the cursor end the walk early.
		if (PrivIsFree(aSlots, id, now) && ++freeIds >= ourEnoughFreeIds)
			return true;
	}
	return false;
}

void PLG_UnitIds::BlockRemovedId(u16 anId)
{
	if (anId < NUM_IDS)
		myIdReuseTimes[anId] = QI_Time::ourCurrentTime + ourRemovedBlockSeconds;
}

void PLG_UnitIds::RegisterMembers(PLCO_PersistentBase& anOwner)
{
	// The cursor indexes the reuse times and the slot table.
	anOwner.AddBoundedMemoryMember("myNextIdCursor", &myNextIdCursor, 0, NUM_IDS - 1);
	(void)anOwner.AddMemoryMember("myIdReuseTimes", &myIdReuseTimes);
}
