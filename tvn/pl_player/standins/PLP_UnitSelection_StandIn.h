// PLP_UnitSelection_StandIn: the local player's unit selection as the UI
// handler uses it, until the selection exists: the current selection and the
// ten stored selections as squad ids (at most 16 each), the formation kind,
// and the operations the keys call, which only count here. Every selected
// squad counts as one of the local player's own. Main thread only.
#pragma once

#include "QC_Types.h"

#include <utility>
#include <vector>

class PLP_UnitSelection_StandIn
{
public:
	enum : u32
	{
		MAX_SQUADS = 16,
		STORED_SELECTIONS = 10,
	};
	struct SquadSet
	{
		std::vector<s32> mySquads;
	};
	struct StoredSelection
	{
		SquadSet mySelection;
		s32 myFormation = 3;
	};

	bool IsEmpty() const { return myCurrentSelection.mySquads.empty(); }
	// False when the selection is full or holds the squad.
	bool SelectSquad(s32 aSquad)
	{
		std::vector<s32>& squads = myCurrentSelection.mySquads;
		for (s32 squad : squads)
		{
			if (squad == aSquad)
				return false;
		}
		if (squads.size() >= MAX_SQUADS)
			return false;
		squads.push_back(aSquad);
		return true;
	}
	void Clear() { myCurrentSelection.mySquads.clear(); }
	bool HasForeignUnits() const { return false; }
	// What the first living unit of a squad can do (a test sets it; none by
	// default).
	enum : u32
	{
		CAN_ATTACK = 1u << 0,
		CAN_MOVE = 1u << 1,
		CAN_REPAIR = 1u << 2,
		CAN_LAY_BRIDGES = 1u << 3,
		IS_CONTAINER = 1u << 4,
		CAN_BOARD = 1u << 5,
		CAN_ENTER_BUILDINGS = 1u << 6,
	};
	bool LeadUnitCan(s32 aSquad, u32 aCapability) const
	{
		for (const auto& [squad, capabilities] : myCapabilities)
		{
			if (squad == aSquad)
				return (capabilities & aCapability) != 0;
		}
		return false;
	}
	std::vector<std::pair<s32, u32>> myCapabilities;
	// The quick orders the order modes carry out at once.
	void UnloadSelectedContainers() { ++myUnloads; }
	void AutoLoadIntoTransports() { ++myBoardings; }
	void AutoEnterBuildings() { ++myBuildingEntries; }
	u32 myUnloads = 0;
	u32 myBoardings = 0;
	u32 myBuildingEntries = 0;
	bool UpdateObservers()
	{
		++myObserverUpdates;
		return true;
	}
	void Stop() { ++myStops; }
	void DisbandSelected() { ++myDisbands; }
	void SelectPrevious() { ++myPreviousSelections; }
	void CycleActiveUnitType(bool /*aForwardFlag*/) { ++myTypeCycles; }
	void SelectLastDeliveredSquads() { ++myDeliveredSelections; }

	SquadSet myCurrentSelection;
	StoredSelection myStoredSelections[STORED_SELECTIONS];
	s32 myFormationKind = 1;
	u32 myObserverUpdates = 0;
	u32 myStops = 0;
	u32 myDisbands = 0;
	u32 myPreviousSelections = 0;
	u32 myTypeCycles = 0;
	u32 myDeliveredSelections = 0;
};
