// The building events of the player view that act on the units going in and
// out of a building's slots, and the end of the match's initial phase. Each
// kept event is handed to the replay recorder first, then acts.
#include "PLP_Player.h"

#include "PLP_DemoEvent.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"

namespace
{
	// The in-world interface's mode once the initial phase has ended.
	constexpr s32 locPlayModeAfterInitialPhase = 7;
}

bool PLP_Player::BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit)
{
	PrivArrive(67);
	PrivRecord(PLP_DemoEvent(67).Add(aBuildingName).Add(aRealSlotId).Add(aWillOccupySlotFlag).Add(aUnit));
	// The building's slot door opens or closes on its representation once the
	// client buildings have their representations; the unit that takes the
	// slot keeps it, hidden while it stands in one.
	PLP_Unit* unit = aWillOccupySlotFlag ? GetUnitTable().GetUnit(aUnit) : nullptr;
	if (unit)
		unit->SetBuildingSlot(aRealSlotId);
	return true;
}

bool PLP_Player::OnInitialPhaseEnd(u8 aValue)
{
	PrivArrive(70);
	if (myInitialPhaseFlag)
	{
		myInitialPhaseFlag = false;
		if (aValue)
			myScreens.EnterUIMode(locPlayModeAfterInitialPhase);
	}
	return true;
}
