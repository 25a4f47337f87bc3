// The match's units, stepped once per frame in id order. The smallest form
// the game step needs: it holds no units yet; units, their ids and their
// per-frame update join it as those are built. Main thread only.
#pragma once

#include "PLG_Unit.h"

class PLG_UnitContainer
{
public:
	PLG_UnitContainer() = default;
	PLG_UnitContainer(const PLG_UnitContainer&) = delete;
	PLG_UnitContainer& operator=(const PLG_UnitContainer&) = delete;

	// One step of every unit; false when a unit's update failed.
	[[nodiscard]] bool Update() { return true; }
	// Loads the container's members while a save is being loaded; true.
	bool LoadMembers() { return true; }
	// A new unit with a free id; null (no units are held yet).
	PLG_Unit* CreateUnit(const PLG_Unit::CreateArgs& /*anArgs*/) { return nullptr; }
	// Gives aUnit the next squad id.
	void MoveUnitToNewSquad(PLG_Unit* aUnit) { aUnit->SetSquadId(myNextSquadId++); }

private:
	s32 myNextSquadId = 1;
};
