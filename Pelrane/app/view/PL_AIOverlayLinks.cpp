/*
 * Serves the overlays from two sources: line of sight and relations are copied out of the view by
 * Refresh, while the debug menu, the cheat flag and the keys are asked live at each call. Refresh
 * therefore has to run before the getters of a frame, or they return the previous frame's copies.
 * The view is held as a plain pointer between two Refresh calls, so it must outlive the queries
 * made in that time.
 */
#include "PL_AIOverlayLinks.h"

#include "PLCO_BitArray.h"
#include "PLP_BuildingRelations.h"
#include "PLP_Player.h"
#include "PLP_UnitRelations.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
	// Null when there is no input; the callers test the result, so a key then counts as not
	// pressed.
	const QI_InputDevice* locKeyboard()
	{
		const QI_Input* input = QI_Input::GetInstance();
		return input ? input->FindDevice(QI_InputDevice::KIND_KEYBOARD) : nullptr;
	}
}

PL_AIOverlayLinks::PL_AIOverlayLinks()
{
	for (auto& list : myUnitRelations)
		(void)list.Init(0, 16);
	for (auto& list : myBuildingRelations)
		(void)list.Init(0, 16);
}

void PL_AIOverlayLinks::Refresh(PLP_Player* aView)
{
	myView = aView;
	// Emptied before the null test below, so that a frame without a view keeps nothing of the last
	// one.
	std::memset(myLineOfSight, 0, sizeof(myLineOfSight));
	for (auto& list : myUnitRelations)
		list.Clear();
	for (auto& list : myBuildingRelations)
		list.Clear();
	if (!aView)
		return;
	const PLCO_BitArray& lineOfSight = aView->GetTeamLOSSet();
	// The length is used as a byte count: 40 fills the first 40 bytes and leaves 24 zero, while
	// 100 is cut to the 64 that fit.
	if (lineOfSight.GetData())
		std::memcpy(myLineOfSight, lineOfSight.GetData(), std::min<size_t>(lineOfSight.GetLength(), sizeof(myLineOfSight)));
	// Bounded by both sides' counts; a kind that the view has no list for stays empty.
	for (u32 kind = 0; kind < u32(PL_AIPlayerRenderer::NUM_UNIT_RELATION_KINDS) && kind < PLP_UnitRelations::NUM_LISTS; ++kind)
		for (const PLP_UnitRelations::Pair& pair : aView->GetUnitRelations().GetList(kind))
			(void)myUnitRelations[kind].Add({pair.first, s32(pair.second)});
	for (u32 kind = 0; kind < u32(PL_AIPlayerRenderer::NUM_BUILDING_RELATION_KINDS) && kind < PLP_BuildingRelations::NUM_TYPES; ++kind)
		for (const PLP_BuildingRelations::Pair& pair : aView->GetBuildingRelations().GetPairs(kind))
			(void)myBuildingRelations[kind].Add({pair.myUnit, pair.myBuilding});
}

bool PL_AIOverlayLinks::IsActive() const
{
	return myView && myView->GetDebugMenu().IsActive();
}

bool PL_AIOverlayLinks::IsEntryOn(s32 anEntry) const
{
	return myView && myView->GetDebugMenu().IsOn(anEntry);
}

s32 PL_AIOverlayLinks::GetMapViewChoice() const
{
	return myView ? myView->GetDebugMenu().GetMapViewMode() : 0;
}

bool PL_AIOverlayLinks::WasDeletePressed() const
{
	const QI_InputDevice* keys = locKeyboard();
	return keys && keys->WasButtonPressed(KEY_DELETE);
}

bool PL_AIOverlayLinks::WasLPressed() const
{
	const QI_InputDevice* keys = locKeyboard();
	return keys && keys->WasButtonPressed(KEY_L);
}

bool PL_AIOverlayLinks::IsShiftHeld() const
{
	const QI_InputDevice* keys = locKeyboard();
	return keys && (keys->IsButtonDown(KEY_LSHIFT) || keys->IsButtonDown(KEY_RSHIFT));
}

bool PL_AIOverlayLinks::GetUIHandlerState(s32& aStateOut) const
{
	// Without a view aStateOut is left as the caller set it.
	if (!myView)
		return false;
	aStateOut = 0;
	return true;
}

bool PL_AIOverlayLinks::IsRevealAll() const
{
	return myView && myView->IsLOSCheatOn();
}

void PL_AIOverlayLinks::SetRevealAll(bool aFlag)
{
	// The view only offers a toggle, so the states are compared first; asking twice for the same
	// state would otherwise switch it back.
	if (myView && myView->IsLOSCheatOn() != aFlag)
		myView->ToggleLOSCheat();
}

const QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy>& PL_AIOverlayLinks::GetUnitRelations(u32 aKind) const
{
	// A kind out of range gets the empty list, not a read past the array.
	return aKind < u32(PL_AIPlayerRenderer::NUM_UNIT_RELATION_KINDS) ? myUnitRelations[aKind] : myNone;
}

const QC_GrowingArray<PL_AIPlayerRenderer::RelationCopy>& PL_AIOverlayLinks::GetBuildingRelations(u32 aKind) const
{
	return aKind < u32(PL_AIPlayerRenderer::NUM_BUILDING_RELATION_KINDS) ? myBuildingRelations[aKind] : myNone;
}
