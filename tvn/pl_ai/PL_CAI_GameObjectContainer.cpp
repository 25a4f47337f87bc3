/*
 * Owns one heap record per occupied unit id and lends out plain pointers to it. A pointer from
 * GetUnit or AgentCreated stays valid only until that id is created again or removed.
 */
#include "PL_CAI_GameObjectContainer.h"

#include "PLCO_BitArray.h"

PL_CAI_GameUnit* PL_CAI_GameObjectContainer::GetUnit(u32 anId)
{
	return anId < ourNumUnitSlots ? myUnits[anId].get() : nullptr;
}

const PL_CAI_GameUnit* PL_CAI_GameObjectContainer::GetUnit(u32 anId) const
{
	return anId < ourNumUnitSlots ? myUnits[anId].get() : nullptr;
}

PL_CAI_GameUnit* PL_CAI_GameObjectContainer::AgentCreated(u32 anId)
{
	if (anId >= ourNumUnitSlots)
		return nullptr;
	// Assigning over an occupied slot destroys the old record, so a repeated id restarts from
	// default values.
	myUnits[anId] = std::make_unique<PL_CAI_GameUnit>();
	myUnits[anId]->myId = u16(anId);
	return myUnits[anId].get();
}

bool PL_CAI_GameObjectContainer::AgentRemove(u32 anId)
{
	if (anId >= ourNumUnitSlots || !myUnits[anId])
		return false;
	myUnits[anId].reset();
	return true;
}

void PL_CAI_GameObjectContainer::UpdateLOS(const PLCO_BitArray& aVisibleSet)
{
	for (u32 id = 0; id < ourNumUnitSlots; ++id)
	{
		if (myUnits[id])
			myUnits[id]->myVisibleFlag = aVisibleSet.IsBitSet(u16(id));
	}
}

s32 PL_CAI_GameObjectContainer::GetCount() const
{
	s32 count = 0;
	for (const std::unique_ptr<PL_CAI_GameUnit>& unit : myUnits)
		count += unit ? 1 : 0;
	return count;
}
