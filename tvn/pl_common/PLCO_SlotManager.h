// The slot sets of the mission's buildings: one PLCO_Slot per distinct slot
// file that a prop type of the mission names in "mySlotFile", loaded at
// mission start. A representation (one orientation of one set) is addressed
// by a running index: set number x 4 + orientation, so that buildings can
// keep and exchange a plain number for their slots.
//
// The manager owns its slot sets; the sets and representations it hands out
// live until the next Init or Clear. Filled on the main thread at mission
// start; after that any thread may read.
//
// Failure: Init returns false (logged) when a prop names a building type the
// mission lacks; a slot file that cannot be read is logged and skipped, so
// that building has no slots.
#pragma once

#include "PLCO_Slot.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"

class PLCO_MissionInfo;

class PLCO_SlotManager
{
public:
	PLCO_SlotManager();
	~PLCO_SlotManager();
	PLCO_SlotManager(const PLCO_SlotManager&) = delete;
	PLCO_SlotManager& operator=(const PLCO_SlotManager&) = delete;

	// Deletes the sets held, then loads one set per distinct slot file of
	// the props of the mission's three prop layers, in layer and list order.
	[[nodiscard]] bool Init(const PLCO_MissionInfo& aMission);
	// The set read from aFileName (compared as file names: ignoring case and
	// the kind of slash), or null.
	const PLCO_Slot* Find(const char* aFileName) const;
	// The representation of a running index, or null outside.
	const PLCO_Slot::RotatedRep* GetRep(s32 aRunningIndex) const;
	// The running index of a representation held here, or -1 for any other.
	s32 GetRepIndex(const PLCO_Slot::RotatedRep* aRep) const;
	s32 GetCount() const { return mySlots.Count(); }
	// Deletes every set.
	void Clear();

private:
	QC_GrowingArray<PLCO_Slot*> mySlots;
};
