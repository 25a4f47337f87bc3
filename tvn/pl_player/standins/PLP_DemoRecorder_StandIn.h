// PLP_DemoRecorder_StandIn: the replay recorder until the replay recorder
// exists. It takes every event the player view hands it, before the view
// acts, and only counts them: per operation slot, and the events whose field
// count differs from the table's (a fault of the hand-over). It writes no
// replay. Main thread only.
#pragma once

#include "PLP_DemoEvent.h"
#include "PLP_EventTable.h"
#include "QC_Types.h"

#include <array>

class PLP_DemoRecorder_StandIn
{
public:
	// Always true: a recorder that records nothing has nothing to fail.
	bool Record(const PLP_DemoEvent& anEvent)
	{
		const u32 slot = anEvent.GetOperation();
		if (slot >= PLP_EventTable::NUM_OPERATIONS)
			return true;
		++myCounts[slot];
		++myTotal;
		if (anEvent.GetFieldCount() != PLP_EventTable::CountFields(slot))
			++myFieldMismatches;
		return true;
	}

	u32 GetCount(u32 aSlot) const { return aSlot < PLP_EventTable::NUM_OPERATIONS ? myCounts[aSlot] : 0; }
	u64 GetTotal() const { return myTotal; }
	u32 GetFieldMismatches() const { return myFieldMismatches; }

private:
	std::array<u32, PLP_EventTable::NUM_OPERATIONS> myCounts{};
	u64 myTotal = 0;
	u32 myFieldMismatches = 0;
};
