// The building events of the player view: the state and health the game
// reports for a building (the client buildings' container applies them),
// the units going in and out of a building's slots with the slot doors, and
// the end of the match's initial phase. Each kept event is handed to the
// replay recorder first, then acts.
#include "PLP_Player.h"
#include "PLP_UIHandler.h"

#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Building.h"
#include "PLP_DemoEvent.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QI_Time.h"
#include "TVNP_PropContainer.h"

namespace
{
	// The in-world interface's mode once the initial phase has ended.
	constexpr s32 locPlayModeAfterInitialPhase = 7;
}

bool PLP_Player::PrivReportBuildingState(s32 aName, s32 aHealth, s32 aState, bool anEffectsFlag)
{
	// A view that has not loaded its match's objects (no building list, as
	// in the headless harnesses) has no building to change.
	if (!myBuildings)
		return true;
	return myBuildings->ReportState(aName, aHealth, aState, anEffectsFlag);
}

bool PLP_Player::BuildingCreate(s32 aName, s32 aTypeName, f32 aMinX, f32 aMinY, f32 aMinZ, f32 aMaxX, f32 aMaxY, f32 aMaxZ, s32 aRep,
	s32 aState, s32 aHealth, u32 aMaterial)
{
	PrivArrive(65);
	PrivRecord(PLP_DemoEvent(65).Add(aName).Add(aTypeName).Position(aMinX, aMinY, aMinZ).Position(aMaxX, aMaxY, aMaxZ).Add(aRep).Add(aState)
		.Add(aHealth).Add(aMaterial));
	// The visible kind of destruction; the other arguments are only kept.
	if (!PrivReportBuildingState(aName, aHealth, aState, true))
		return false;
	// The prop of the same key takes the state with its death effect.
	if (myProps)
		myProps->OnPropDamaged(aName, aState, true);
	return true;
}

bool PLP_Player::BuildingDamaged(s32 aName, s32 aHealth, s32 aState, bool aFlag)
{
	PrivArrive(66);
	PrivRecord(PLP_DemoEvent(66).Add(aName).Add(aHealth).Add(aState).Add(aFlag));
	return PrivReportBuildingState(aName, aHealth, aState, aFlag);
}

bool PLP_Player::BuildingSetSlotState(s32 aBuildingName, s32 aRealSlotId, bool aWillOccupySlotFlag, u16 aUnit)
{
	PrivArrive(67);
	PrivRecord(PLP_DemoEvent(67).Add(aBuildingName).Add(aRealSlotId).Add(aWillOccupySlotFlag).Add(aUnit));
	// The building's slot door opens or closes; the unit that takes the slot
	// keeps it, hidden while it stands in one.
	PLP_Building* building = myBuildings ? myBuildings->FindBuilding(aBuildingName) : nullptr;
	if (building && building->GetModel())
		PL3D_SetSlotState(*building->GetModel(), aRealSlotId, aWillOccupySlotFlag ? "OPEN" : "CLOS", QI_Time::ourCurrentTime);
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
		{
			if (myUIHandler)
				myUIHandler->ForceOrderMode(locPlayModeAfterInitialPhase);
		}
	}
	return true;
}
