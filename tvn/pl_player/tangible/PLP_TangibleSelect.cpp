// The in-world interface's pointer without an order mode: click and box
// selection, the cursor over units and the ground, and the right-button
// orders (a move on the ground, an attack on other players' units); the
// move mode and the force-attack mode.
#include "PLP_TangibleUI.h"

#include "PL3D_Rep.h"
#include "PL3D_RepDamage.h"
#include "PLCO_Map.h"
#include "PLCO_UnitType.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Container.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleSelection.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitParts.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "TVNO_EdgeTriangle.h"
#include "TVNO_NavMeshManager.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f64 locDoubleClickSeconds = 0.5;
	// How long the right button must be held before PrivDragPhases starts to replan the order
	// being dragged.
	constexpr f64 locDragDelay = 0.01;
	constexpr f32 locAttackRadius = 5.0f;
	// At ten orders in the longest queue, further stacked moves are refused.
	constexpr u32 locMaxQueuedOrders = 10;
	constexpr f32 locCameraLookSeconds = 1.5f;

	f64 locTangibleNow()
	{
		return f64(QI_Time::ourCurrentTime.load());
	}

	bool locTangibleAlive(const PLP_Unit& aUnit)
	{
		return aUnit.myHealth > 0;
	}

	// Units beyond MAX_UNITS are dropped silently. Duplicates are not looked for; callers that
	// care check first.
	void locTangibleAppend(std::vector<u16>& aList, u16 aUnit)
	{
		if (aList.size() < PLP_TangibleUI::MAX_UNITS)
			aList.push_back(aUnit);
	}
}

s32 PLP_TangibleUI::GetUnitAttackStatus(const PLP_Unit& aUnit) const
{
	// Selected buildings count as able to attack. The callers here read 1 and 2 as an attack, 0 as
	// out of reach and 3 as no attack possible.
	if (HasSelectedBuildings())
		return 1;
	return myLinks.mySelection ? myLinks.mySelection->GetAttackStatus(aUnit) : 3;
}

bool PLP_TangibleUI::PrivIsStationary(s32 aSquadId) const
{
	// The first member speaks for the squad; an unknown or empty squad counts as not stationary.
	const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(aSquadId) : nullptr;
	const PLP_Unit* unit = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
	return unit && unit->myUnitType && unit->myUnitType->GetRoleType() == ROLE_STATIONARY;
}

bool PLP_TangibleUI::UpdateIdlePointer()
{
	// A left press only opens the box and skips the pointer handling for this frame.
	// CommitUnitSelection takes over until the button goes up.
	if (PrivButtonPressed(0))
	{
		f32 x = 0.0f;
		f32 y = 0.0f;
		PrivStartDragAtCursor(x, y);
		myPointerBusyFlag = true;
		myBoxSelectingFlag = true;
		return true;
	}
	HandleDefaultPointer(PickUnderCursor(false, -1), false, nullptr);
	return true;
}

bool PLP_TangibleUI::CommitBuildingSelection()
{
	// Nothing is taken while the button is held; false tells the caller that no building was
	// selected yet.
	if (PrivButtonDown(0) && !PrivButtonReleased(0))
		return false;
	mySelectedBuildings.clear();
	// Keys are looked up again here, so a building that is gone by now is left out.
	for (s32 key : myBoxBuildings)
		if (PLP_Building* building = myLinks.myBuildings ? myLinks.myBuildings->FindBuilding(key) : nullptr)
			mySelectedBuildings.push_back(building);
	if (myBoxBuildings.empty() || !myLinks.mySelection)
		return myLinks.mySelection ? myLinks.mySelection->UpdateObservers() : true;
	// Buildings and squads are not selected together: taking buildings empties the squad selection
	// and the hovered units.
	myLinks.mySelection->Clear();
	(void)myLinks.mySelection->UpdateObservers();
	myMouseOverUnits.clear();
	return !mySelectedBuildings.empty();
}

PLP_Building* PLP_TangibleUI::PrivPickBuildingAt(f32 aX, f32 aY) const
{
	QC_Vector3f origin;
	QC_Vector3f direction;
	if (!myLinks.myBuildings || !myLinks.myScreenRay || !myLinks.myScreenRay(aX, aY, origin, direction))
		return nullptr;
	return myLinks.myBuildings->PickBuilding(direction, origin);
}

bool PLP_TangibleUI::PrivSelectBoxBuildings(bool aClickFlag)
{
	myBoxBuildings.clear();
	// Refuses while squads are selected, so a caller that wants buildings must clear the selection
	// first, as CommitUnitSelection does.
	if (!myLinks.myBuildings || !myLinks.mySelection || !myLinks.mySelection->GetSquads().empty())
		return false;
	if (aClickFlag)
	{
		// The garrison the unit pick passed under the pointer names its
		// building; else the building on the ray.
		const PLP_Unit* resident = myLinks.myUnits ? myLinks.myUnits->GetLastPickedBuildingUnit() : nullptr;
		const PLP_Building* building = resident && resident->myBuildingId != PLP_Unit::NO_BUILDING
			? myLinks.myBuildings->FindBuilding(resident->myBuildingId)
			: nullptr;
		// The fallback uses the point where the button went down, not where the pointer is now.
		if (!building)
			building = PrivPickBuildingAt(myDragStart[0], myDragStart[1]);
		if (building && building->IsSelectable() && building->GetOwnerTeam() == myLinks.myLocalTeam)
			myBoxBuildings.push_back(building->GetName());
	}
	else
	{
		std::vector<s32> keys;
		myLinks.myBuildings->CollectTeamBuildingsInRect(myDragRect[0], myDragRect[1], myDragRect[2], myDragRect[3], keys,
			myLinks.myLocalTeam);
		for (s32 key : keys)
			if (myBoxBuildings.size() < MAX_UNITS)
				myBoxBuildings.push_back(key);
	}
	// With no key found the commit is not run, so the selected buildings stay as the caller left
	// them.
	return !myBoxBuildings.empty() && CommitBuildingSelection();
}

void PLP_TangibleUI::PrivOrderBuildingResidents()
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myCursorKind = CURSOR_STANDARD;
	selection->Clear();
	for (const PLP_Building* building : mySelectedBuildings)
	{
		bool addedFlag = false;
		const QC_GrowingArray<s32>& squads = building->GetSquads();
		for (s32 i = squads.Count() - 1; i >= 0; --i)
		{
			const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(squads[i]) : nullptr;
			const u32 count = squad ? squad->GetMemberCount() : 0;
			const PLP_Unit* last = count > 0 ? squad->GetMemberUnit(count - 1) : nullptr;
			// The last member decides whose squad it is. Squads already selected are skipped, so
			// addedFlag means the selection really grew.
			if (last && myLinks.myLocalPlayer && last->myOwner == myLinks.myLocalPlayer && !selection->ContainsSquad(squads[i])
				&& selection->AddSquad(squads[i]))
				addedFlag = true;
		}
		// Planned again after each building that gave a squad, so the running ground order covers
		// all residents gathered so far.
		if (addedFlag)
			BeginGroundOrder();
	}
	// The residents are now selected in the buildings' place.
	mySelectedBuildings.clear();
	(void)selection->UpdateObservers();
	selection->ShowMoveTargetMarkers();
}

bool PLP_TangibleUI::CommitUnitSelection()
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myOtherTargets.clear();
	myOwnTargets.clear();
	myOrderTargets.clear();
	GetCursorPosition(myDragEnd[0], myDragEnd[1]);
	// Puts the corners in order whichever way the box was drawn: from (0.6, 0.2) to (0.3, 0.5)
	// gives 0.3, 0.2, 0.6, 0.5.
	myDragRect[0] = std::min(myDragStart[0], myDragEnd[0]);
	myDragRect[1] = std::min(myDragStart[1], myDragEnd[1]);
	myDragRect[2] = std::max(myDragStart[0], myDragEnd[0]);
	myDragRect[3] = std::max(myDragStart[1], myDragEnd[1]);
	myPointerBusyFlag = true;
	// The box follows the pointer while the left button is held; it is
	// taken when the button goes up.
	if (PrivButtonDown(0) && !PrivButtonReleased(0))
		return true;
	// The button is up, so the box ends here even if the links needed to select are absent.
	myPointerBusyFlag = false;
	myBoxSelectingFlag = false;
	if (!selection || !myLinks.myUnits)
		return true;

	// ADD may still become TOGGLE below, when the click or box comes down to a single unit.
	SelectMode mode = PrivHeld("STACK_MODIFIER") ? SelectMode::ADD : SelectMode::REPLACE;
	const bool typeSelectFlag = PrivHeld("SELECT_TYPE_MODIFIER");
	const PLCO_PlayerInfo* local = myLinks.myLocalPlayer;
	myMouseOverUnits.clear();

	// Own infantry is widened to its whole squad and goes straight to myOwnTargets. Other units
	// stay in myMouseOverUnits for the sorting further down.
	auto takeUnit = [&](const PLP_Unit& aUnit) {
		if (aUnit.myOwner == local && local && aUnit.myUnitType && aUnit.myUnitType->GetKind() == KIND_INFANTRY
			&& aUnit.mySquadId != 0)
		{
			std::vector<u16> mates;
			myLinks.myUnits->CollectSquadMates(mates, MAX_UNITS, aUnit);
			for (u16 mate : mates)
				locTangibleAppend(myOwnTargets, mate);
		}
		else
			locTangibleAppend(myMouseOverUnits, aUnit.myId);
	};

	const bool clickFlag = IsClick();
	if (clickFlag)
	{
		PLP_Unit* unit = PrivPickAt(myDragStart[0], myDragStart[1], true, -1);
		if (!unit || !unit->IsFreeToAct())
		{
			// A click on nothing usable clears the selection and then tries for a building. With
			// the add modifier held it changes nothing, so a missed click does not lose the
			// selection.
			if (mode == SelectMode::REPLACE)
			{
				selection->Clear();
				mySelectedBuildings.clear();
				if (PrivSelectBoxBuildings(true))
					return true;
				return selection->UpdateObservers();
			}
			return true;
		}
		const bool ownFlag = unit->myOwner == local && local;
		// A click on the local team's garrison takes its building.
		if (unit->myBuildingId != PLP_Unit::NO_BUILDING && unit->GetTeam() == myLinks.myLocalTeam && mode == SelectMode::REPLACE)
		{
			// The squads must go first, because PrivSelectBoxBuildings refuses while any are
			// selected. If no building is taken, the click goes on as one on the unit itself.
			selection->Clear();
			mySelectedBuildings.clear();
			if (PrivSelectBoxBuildings(true))
				return true;
		}
		// The same unit must be clicked again within half a second: after a click at 10.0 one at
		// 10.4 counts, one at 10.6 does not.
		const bool secondClickFlag = locTangibleNow() < myDoubleClickDeadline && unit->myId == myLastClickedUnit;
		if (ownFlag && (secondClickFlag || typeSelectFlag))
		{
			// The second click (or a type selection) takes the unit's
			// group: the own units of its type around it.
			ShowGroupSelectMarker(*unit);
			if (!typeSelectFlag)
			{
				// MAX_UNITS stands for no unit. Resetting both values makes a third quick click
				// start a new pair instead of selecting the group again.
				myLastClickedUnit = MAX_UNITS;
				myDoubleClickDeadline = 0.0;
			}
		}
		else
		{
			if (ownFlag)
			{
				myLastClickedUnit = unit->myId;
				myDoubleClickDeadline = locTangibleNow() + locDoubleClickSeconds;
			}
			takeUnit(*unit);
			// With the add modifier, a plain click takes a selected squad out again. The group
			// selection above stays ADD, so it only ever grows the selection.
			if (mode == SelectMode::ADD)
				mode = SelectMode::TOGGLE;
		}
	}
	else
	{
		PLP_UnitContainer::PickContext context;
		context.myLocalTeam = myLinks.myLocalTeam;
		context.myProject = myLinks.myProject;
		context.myProjectedSize = myLinks.myProjectedSize;
		const f32 w = myLinks.myScreenSize[0];
		const f32 h = myLinks.myScreenSize[1];
		// The box is kept in fractions of the screen and the collector is given it scaled by the
		// screen size: 0.25 across a width of 1920 becomes 480.
		myLinks.myUnits->CollectUnitsInRect(myDragRect[0] * w, myDragRect[1] * h, myDragRect[2] * w, myDragRect[3] * h,
			myMouseOverUnits, MAX_UNITS, nullptr, context);
		// A quick press that moved just enough to count as a box, yet caught nothing, is treated
		// as a click where it began.
		if (myMouseOverUnits.empty() && myLeftHeldTime < 0.1)
		{
			if (PLP_Unit* unit = PrivPickAt(myDragStart[0], myDragStart[1], true, -1); unit && unit->IsFreeToAct())
				locTangibleAppend(myMouseOverUnits, unit->myId);
		}
		// A box around one unit behaves like a click on it: the type modifier takes its group and
		// the add modifier toggles it.
		const PLP_Unit* single = myMouseOverUnits.size() == 1 ? myLinks.myUnits->GetUnit(myMouseOverUnits[0]) : nullptr;
		if (single && typeSelectFlag && local && single->myOwner == local)
		{
			ShowGroupSelectMarker(*single);
			myMouseOverUnits.clear();
		}
		else if (single && mode == SelectMode::ADD && !typeSelectFlag)
			mode = SelectMode::TOGGLE;
		// Own infantry comes as whole squads.
		std::vector<u16> found;
		// The ids are moved out first because takeUnit appends to myMouseOverUnits; looping over
		// that list while it grows would be invalid.
		found.swap(myMouseOverUnits);
		for (u16 id : found)
			if (const PLP_Unit* unit = myLinks.myUnits->GetUnit(id))
				takeUnit(*unit);
	}
	mySelectedBuildings.clear();

	// A click on another player's unit shows that unit's squad.
	if (clickFlag && myOwnTargets.empty() && myMouseOverUnits.size() == 1)
	{
		const PLP_Unit* unit = myLinks.myUnits->GetUnit(myMouseOverUnits[0]);
		if (unit && unit->myOwner != local && unit->IsFreeToAct() && unit->mySquadId != 0)
		{
			// Replaces the selection with the other player's squad. Such a selection is for
			// looking at: HandleDefaultPointer gives it no orders of its own.
			selection->Clear();
			(void)selection->AddSquad(unit->mySquadId);
			return selection->UpdateObservers();
		}
	}

	// Sorting.
	std::vector<u16> stationary;
	for (u16 id : myMouseOverUnits)
	{
		const PLP_Unit* unit = myLinks.myUnits->GetUnit(id);
		if (!unit)
			continue;
		// Allied units pass into myOwnTargets with the own ones; PrivApplySquads later drops
		// squads the local player does not own.
		const bool ownFlag = local && unit->myOwner == local;
		if (!ownFlag && unit->GetTeam() != myLinks.myLocalTeam)
			locTangibleAppend(myOtherTargets, id);
		else if (unit->mySquadId != 0 && PrivIsStationary(unit->mySquadId))
			locTangibleAppend(stationary, id);
		else
			locTangibleAppend(myOwnTargets, id);
	}
	// Stationary units are taken only when nothing else was caught, so a box over both kinds
	// selects the others.
	if (myOwnTargets.empty())
		myOwnTargets = stationary;

	if (myOwnTargets.empty())
	{
		// Catching only units of other teams is an attack order for the current squads. With no
		// squad selected DispatchOrder sends nothing.
		if (!myOtherTargets.empty() && !selection->HoldsOtherPlayersUnits())
			DispatchOrder(&myOtherTargets, nullptr, false, false, locAttackRadius);
		else if (mode == SelectMode::REPLACE)
		{
			// Cleared before the building search, which works only without selected squads.
			selection->Clear();
			if (PrivSelectBoxBuildings(clickFlag))
				return true;
		}
		return selection->UpdateObservers();
	}

	PrivApplySquads(mode);
	if (myLinks.myPlayerAction)
		myLinks.myPlayerAction(ACTION_UNIT_SELECTED);
	const bool observersFlag = selection->UpdateObservers();
	// Counted after the squads were applied, so the actions reflect the resulting selection, not
	// what was clicked; a toggle that empties it reports neither one nor many.
	const size_t count = selection->GetSquads().size();
	if (myLinks.myPlayerAction && count == 1)
	{
		myLinks.myPlayerAction(ACTION_AGENT_SELECTED);
		myLinks.myPlayerAction(ACTION_SINGLE_SELECT);
	}
	else if (myLinks.myPlayerAction && count > 1)
	{
		myLinks.myPlayerAction(ACTION_AGENT_SELECTED_MULTIPLE);
		myLinks.myPlayerAction(ACTION_GROUP_SELECT);
	}
	return observersFlag;
}

void PLP_TangibleUI::PrivApplySquads(SelectMode aMode)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	std::vector<s32> squads;
	for (u16 id : myOwnTargets)
	{
		const PLP_Unit* unit = myLinks.myUnits->GetUnit(id);
		// Several members of one squad give its id once. Without this a toggle would remove the
		// squad and add it straight back.
		if (unit && unit->mySquadId != 0 && std::find(squads.begin(), squads.end(), unit->mySquadId) == squads.end())
			squads.push_back(unit->mySquadId);
	}
	// The old selection is cleared only when the first acceptable squad turns up. If all of them
	// are refused, it stays as it was.
	bool clearedFlag = false;
	for (s32 squadId : squads)
	{
		// Ownership is read from the first living member; a squad with none is skipped.
		const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(squadId) : nullptr;
		const PLP_Unit* first = nullptr;
		for (u32 i = 0; squad && i < squad->GetMemberCount() && !first; ++i)
			if (const PLP_Unit* member = squad->GetMemberUnit(i); member && locTangibleAlive(*member))
				first = member;
		if (!first || !myLinks.myLocalPlayer || first->myOwner != myLinks.myLocalPlayer)
			continue;
		if (aMode == SelectMode::REPLACE)
		{
			if (!clearedFlag)
				selection->Clear();
			clearedFlag = true;
			if (!selection->ContainsSquad(squadId))
				(void)selection->AddSquad(squadId);
			continue;
		}
		// Adding never mixes stationary squads with the others.
		if (selection->HoldsOtherPlayersUnits())
			selection->Clear();
		// Read again for each squad, because one added or removed a moment ago decides which kind
		// may follow.
		const std::vector<s32> current = selection->GetSquads();
		if (!current.empty() && PrivIsStationary(current[0]) != PrivIsStationary(squadId))
			continue;
		if (aMode == SelectMode::TOGGLE && selection->ContainsSquad(squadId))
			selection->RemoveSquad(squadId);
		else if (!selection->ContainsSquad(squadId))
			(void)selection->AddSquad(squadId);
	}
}

// Works out the cursor and, on a right press, starts an order for what lies under the pointer.
// Further down PrivDragPhases carries a running order on and issues it at the release; the
// branches that return early skip that part.
void PLP_TangibleUI::HandleDefaultPointer(u32 aFlags, bool aFromMinimapFlag, const QC_Vector3f* aTarget)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myOwnTargets.clear();
	myOtherTargets.clear();
	myHoverSquad = -1;
	myRefusalNotedFlag = false;
	const bool restrictedFlag = IsOrderRestricted(aTarget);
	const bool replayFlag = PrivReplaying();
	const bool squadsFlag = PrivHasSquads();
	const bool otherPlayersFlag = selection && selection->HoldsOtherPlayersUnits();
	QC_Vector3f camera;
	QC_Vector3f direction;
	f32 x = 0.0f;
	f32 y = 0.0f;
	GetCursorPosition(x, y);
	const bool rayFlag = myLinks.myScreenRay && myLinks.myScreenRay(x, y, camera, direction);
	// Read before this frame's drag update, so it tells whether a formation was being drawn last
	// frame. While it is, units under the pointer start no new order.
	const bool formationDragFlag = myGroundOrderFlag && myFormationDragFlag;
	// A frame that does not ask for the playfield border lets it fade out.
	bool borderRaisedFlag = false;
	struct BorderFade
	{
		PLP_TangibleUI& myUI;
		const bool& myRaisedFlag;
		// Runs on every way out of the function and reads the flag through a reference, so it sees
		// its final value. The flag must therefore be declared before this object.
		~BorderFade()
		{
			if (!myRaisedFlag)
				myUI.LowerPlayfieldBorder();
		}
	} borderFade{ *this, borderRaisedFlag };

	const PLP_Unit* unit = (aFlags & PICK_UNIT) && !myMouseOverUnits.empty() && myLinks.myUnits
		? myLinks.myUnits->GetUnit(myMouseOverUnits[0])
		: nullptr;
	if (aFlags & PICK_UNIT)
	{
		// A unit hit that cannot be used still ends the step; the ground behind it is not
		// considered.
		if (!unit || !unit->IsFreeToAct())
		{
			if (!aFromMinimapFlag)
				myCursorKind = CURSOR_STANDARD;
			return;
		}
		if (unit->myUnitType && unit->myUnitType->GetKind() == KIND_INFANTRY)
			myHoverSquad = unit->mySquadId;
		if (!aFromMinimapFlag && !unit->myHighlightFlag && locTangibleAlive(*unit))
			ShowUnitTooltip(unit->myId);
		if (replayFlag)
			return;
		if (!formationDragFlag && HasSelectedBuildings())
		{
			const PLP_Building* first = mySelectedBuildings[0];
			// The first building speaks for all: if the local player owns it, a right press over
			// another team's unit sets every selected building on that unit.
			if (first->GetOwnerPlayer() && first->GetOwnerPlayer() == myLinks.myLocalPlayer && unit->myOwner
				&& unit->GetTeam() != myLinks.myLocalTeam)
			{
				locTangibleAppend(myOtherTargets, unit->myId);
				myCursorKind = CURSOR_ATTACK;
				if (PrivButtonPressed(1) && myLinks.myBuildingAttackUnits)
					for (const PLP_Building* building : mySelectedBuildings)
						myLinks.myBuildingAttackUnits(building->GetName(), myOtherTargets);
			}
		}
		else if (!formationDragFlag)
		{
			if (otherPlayersFlag)
				return;
			const bool ownTeamFlag = unit->GetTeam() == myLinks.myLocalTeam;
			// Ownerless and dead units enter neither target list, but may still be repaired or
			// boarded, so the context rules look at them.
			if (!unit->myOwner || !locTangibleAlive(*unit))
				UpdateContextCursor(aFlags);
			else if (ownTeamFlag)
			{
				locTangibleAppend(myOwnTargets, unit->myId);
				UpdateContextCursor(aFlags);
			}
			else
			{
				locTangibleAppend(myOtherTargets, unit->myId);
				if (squadsFlag && !aFromMinimapFlag)
				{
					// Status 1 or 2 shows the attack cursor. Status 0 means moving closer first,
					// so it is refused where orders are restricted. Status 3 is refused outright.
					const s32 status = GetUnitAttackStatus(*unit);
					if (status == 1 || status == 2)
						myCursorKind = CURSOR_ATTACK;
					else if (status == 0)
						myCursorKind = IsOrderRestricted(&unit->myPosition) ? s32(CURSOR_MOVE_NOT_ALLOWED) : s32(CURSOR_ATTACK_OOR);
					else
						myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
					if (PrivButtonPressed(1))
					{
						// Only noted here; the player action is raised once, after the drag
						// phases.
						if (myRestrictions.IsMaskEnabled() && myRestrictions.RefusesOrderAt(unit->myPosition))
							myRefusalNotedFlag = true;
						// A garrison is attacked through its building.
						PLP_Building* building = unit->myBuildingId != PLP_Unit::NO_BUILDING && myLinks.myBuildings
							? myLinks.myBuildings->FindBuilding(unit->myBuildingId)
							: nullptr;
						// BeginTargetOrder copies this list, and DispatchOrder prefers units to a
						// building. It must be empty for the attack to go to the building.
						if (building)
							myOtherTargets.clear();
						if (status != 3 && myCursorKind != CURSOR_MOVE_NOT_ALLOWED)
							BeginTargetOrder(building);
					}
				}
			}
		}
	}
	else if ((aFlags & PICK_GROUND) && IsInsidePlayfield() && !replayFlag)
	{
		// Restricted ground starts no order. The note is reported further down if the right button
		// was pressed.
		if (restrictedFlag)
			myRefusalNotedFlag = true;
		else
		{
			if (!formationDragFlag && squadsFlag && !aFromMinimapFlag)
				myCursorKind = selection->IsPointReachable(myGroundPoint) ? s32(CURSOR_MOVE_ALLOWED) : s32(CURSOR_MOVE_NOT_ALLOWED);
			if (otherPlayersFlag && !aFromMinimapFlag)
				return;
			if (squadsFlag && PrivButtonPressed(1))
			{
				// The cover check comes after BeginGroundOrder because it judges the move targets
				// that call has just planned.
				BeginGroundOrder();
				if (selection->IsAllInfantry() && selection->AreMoveTargetsOnMarkedCells())
					myCursorKind = CURSOR_COVER_POSITION;
			}
			else if (squadsFlag && !PrivButtonDown(1) && !formationDragFlag && selection->IsAllInfantry())
				PrivCoverRule();
			else if (!squadsFlag && HasSelectedBuildings() && !aFromMinimapFlag && PrivButtonPressed(1))
				PrivOrderBuildingResidents();
		}
	}
	else
	{
		myCursorKind = CURSOR_STANDARD;
		// Only a ray that points downwards can pass over the edge of the area; one at the sky
		// leaves the standard cursor.
		if (rayFlag && direction.y < 0.0f && !formationDragFlag && !replayFlag && !aFromMinimapFlag
			&& (squadsFlag || HasSelectedBuildings()))
		{
			// Pointing off the playable area shows where it ends.
			RaisePlayfieldBorder();
			borderRaisedFlag = true;
			myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
		}
	}

	// Another player's squads are not ordered about. The exception is when the linked check
	// reports a loaded container of the local player.
	if (otherPlayersFlag && !replayFlag && !(myLinks.myIsOwnLoadedContainer && myLinks.myIsOwnLoadedContainer()))
		return;
	if ((PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag) && !replayFlag && !restrictedFlag)
		myCursorKind = CURSOR_BACKWARDS;
	// Read before PrivDragPhases, which clears both flags on this release.
	const bool targetReleaseFlag = myTargetOrderFlag && myFormationDragFlag && PrivButtonReleased(1);
	PrivDragPhases(aFromMinimapFlag, restrictedFlag, camera);
	if (myRefusalNotedFlag && (PrivButtonPressed(1) || targetReleaseFlag) && myLinks.myPlayerAction)
		myLinks.myPlayerAction(ACTION_ORDER_OUTSIDE_RESTRICTION_MASK);
	// Infantry near a forest sees the forest's edges around its target.
	if (!restrictedFlag && (aFlags & PICK_GROUND) && selection && selection->IsAllInfantry())
	{
		// During a formation drag the line starts at the drag start, so the forest is looked for
		// there and not under the pointer.
		const QC_Vector3f& point = myFormationDragFlag ? myOrderDragStart : myGroundPoint;
		if (myLinks.myForestDistance && f32(myLinks.myForestDistance(point)) < myCoverSystemForestRadius)
			DrawForestBorder(point);
	}
}

void PLP_TangibleUI::UpdateContextCursor(u32 aFlags)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	PLP_Unit* unit = (aFlags & PICK_UNIT) && !myMouseOverUnits.empty() && myLinks.myUnits
		? myLinks.myUnits->GetUnit(myMouseOverUnits[0])
		: nullptr;
	// Without a selection or a unit the cursor is left as the caller set it.
	if (!selection || !unit)
		return;
	const std::vector<s32> squads = selection->GetSquads();
	if (squads.empty())
	{
		// Over the local player's loaded carrier a right click unloads it.
		if (!unit->myHighlightFlag && myLinks.myLocalPlayer && unit->myOwner == myLinks.myLocalPlayer && unit->myContainer
			&& unit->myContainer->HoldsAnyUnit())
		{
			myCursorKind = CURSOR_ENTER;
			if (PrivButtonPressed(1) && myLinks.myContainerUnloadAll)
				myLinks.myContainerUnloadAll(unit->myId, PrivQueuedFlag());
			return;
		}
		myCursorKind = CURSOR_POSSIBLE_TO_SELECT;
		CheckFocusDoubleClick(*unit);
		return;
	}
	// A right click on the one selected squad's own unit moves the squad
	// there.
	if (squads.size() == 1 && squads[0] == unit->mySquadId && PrivButtonPressed(1))
		BeginGroundOrder();
	// Stays standard unless a rule below claims the unit; the rules set their own cursor.
	myCursorKind = CURSOR_STANDARD;
	// Repair is tried before loading, and loading before entering, squad by squad. The first rule
	// that applies ends the search, so one click does not give several orders.
	for (s32 squadId : squads)
		if (PrivRepairRule(squadId, *unit) || PrivLoadRule(squadId, *unit) || PrivEnterRule(squadId, *unit))
			return;
	CheckFocusDoubleClick(*unit);
}

void PLP_TangibleUI::CheckFocusDoubleClick(const PLP_Unit& aUnit)
{
	// Works only on units with a lit icon. The first click turns the camera towards the unit, a
	// second within half a second focuses on it.
	if (!aUnit.myHighlightFlag || !PrivButtonPressed(0))
		return;
	const f64 now = locTangibleNow();
	if (aUnit.myId == myFocusUnit && now < myFocusDeadline)
	{
		if (myLinks.myFocusCameraOnUnit)
			myLinks.myFocusCameraOnUnit(aUnit.myId);
		myFocusUnit = MAX_UNITS;
		myFocusDeadline = 0.0;
		return;
	}
	// A garrisoned unit is looked at where its building stands, when that position is known.
	QC_Vector3f point = aUnit.myPosition;
	if (const PLP_Building* building = aUnit.myBuildingId != PLP_Unit::NO_BUILDING && myLinks.myBuildings
			? myLinks.myBuildings->FindBuilding(aUnit.myBuildingId)
			: nullptr;
		building && building->GetPosition())
		point = *building->GetPosition();
	if (myLinks.myCameraLookAt)
		myLinks.myCameraLookAt(point, locCameraLookSeconds);
	myFocusDeadline = now + locDoubleClickSeconds;
	myFocusUnit = aUnit.myId;
}

bool PLP_TangibleUI::EvacuateBuilding(PLP_Building& aBuilding)
{
	std::vector<u16> residents;
	// The residents are listed before the eviction empties the building; afterwards they could not
	// be found through it.
	aBuilding.CollectOccupants(myLinks.myLocalPlayer, residents);
	aBuilding.EvictAll();
	PLP_TangibleSelection* selection = myLinks.mySelection;
	if (!myLinks.myLocalPlayer || !selection || !myLinks.myUnits || !myLinks.mySquads)
		return false;
	const QC_Vector3f place = aBuilding.GetPosition() ? *aBuilding.GetPosition() : QC_Vector3f(0.0f, 0.0f, 0.0f);
	const TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	bool movedFlag = false;
	for (u16 id : residents)
	{
		const PLP_Unit* unit = myLinks.myUnits->GetUnit(id);
		const PLP_PredefinedSquad* squad = unit ? myLinks.mySquads->GetSquad(unit->mySquadId) : nullptr;
		// Moves single-member squads and units that are not infantry. Infantry squads of several
		// members are evicted but get no move here.
		if (!squad || !(squad->GetMemberCount() == 1 || (unit->myUnitType && unit->myUnitType->GetKind() != KIND_INFANTRY)))
			continue;
		// The walkable cell of the unit's layer nearest to the building.
		QC_Vector3f point = place;
		// Without a mesh, a layer for this unit or a nearest cell, the building's own position is
		// used.
		TVNO_Triangle_Container* cells = mesh && mesh->HasLayer(unit->myPathType) ? mesh->GetFreeMesh(unit->myPathType) : nullptr;
		if (TVNO_EdgeTriangle* cell = cells ? TVNO_EdgeTriangle::FindNearest(cells, QC_Vector2f(place.x, place.z)) : nullptr)
		{
			QC_Vector2f centre;
			(void)cell->GetCenter(centre);
			point = QC_Vector3f(centre.x, 0.0f, centre.y);
		}
		point.y = map ? map->GetGroundY(point.x, point.z, true, true) : place.y;
		myCursorKind = CURSOR_ENTER;
		// The selection serves as the means to order one squad, so it is emptied before and after.
		// The player's own selection does not survive a unit moved this way.
		selection->Clear();
		if (!selection->AddSquad(unit->mySquadId))
			continue;
		// IssueMoveOrder reads both points: it plans from the drag start, and only if the ground
		// point is set. Equal points make a move without a drag.
		myGroundPoint = point;
		myOrderDragStart = point;
		IssueMoveOrder(false, false);
		selection->Clear();
		movedFlag = true;
	}
	return movedFlag;
}

void PLP_TangibleUI::PrivLeaveStackMode()
{
	// Ends only the stacking mode, so the context rules may call it after any order without
	// disturbing another mode.
	if (PrivOrderMode() != ORDER_MODE_STACK)
		return;
	PrivSetQueuedFlag(false);
	PrivSetOrderMode(NO_ORDER_MODE);
}

bool PLP_TangibleUI::PrivRepairRule(s32 aSquadId, const PLP_Unit& aUnit)
{
	const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(aSquadId) : nullptr;
	const PLP_Unit* repairer = nullptr;
	for (u32 i = 0; squad && i < squad->GetMemberCount() && !repairer; ++i)
		if (const PLP_Unit* member = squad->GetMemberUnit(i); member && member->myRepair && locTangibleAlive(*member))
			repairer = member;
	// An ownerless unit counts as repairable too; an ally's does not.
	const bool ownFlag = !aUnit.myOwner || (myLinks.myLocalPlayer && aUnit.myOwner == myLinks.myLocalPlayer);
	// The repairer cannot pick itself, and a unit at full health falls through to the load and
	// enter rules.
	if (!repairer || repairer == &aUnit || !ownFlag || !aUnit.myUnitType || !repairer->myRepair->CanRepair(aUnit)
		|| aUnit.myHealth >= aUnit.myUnitType->GetHealth())
		return false;
	myCursorKind = CURSOR_REPAIR;
	// HandleDefaultPointer has already listed a living unit of the own team; adding it twice would
	// repeat it in the order.
	if (std::find(myOwnTargets.begin(), myOwnTargets.end(), aUnit.myId) == myOwnTargets.end())
		locTangibleAppend(myOwnTargets, aUnit.myId);
	if (PrivButtonPressed(1))
	{
		(void)myLinks.mySelection->Repair(myOwnTargets, PrivContextQueuedFlag());
		PrivLeaveStackMode();
	}
	// True claims the unit even without a press, so the cursor stays on repair and the later rules
	// are not asked.
	return true;
}

bool PLP_TangibleUI::PrivLoadRule(s32 aSquadId, const PLP_Unit& aUnit)
{
	const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(aSquadId) : nullptr;
	const PLP_Unit* transport = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
	// Only the local player's units board its carriers.
	if (!transport || !transport->myContainer || transport == &aUnit || !transport->myContainer->CanContain(aUnit)
		|| !myLinks.myLocalPlayer || aUnit.myOwner != myLinks.myLocalPlayer)
		return false;
	myCursorKind = CURSOR_ENTER;
	if (!PrivButtonPressed(1))
		return true;
	// The cursor was decided from one squad's first member, but the load goes to the first unit in
	// the whole selection that can take the passenger. Only one carrier is ordered.
	for (s32 squadId : myLinks.mySelection->GetSquads())
	{
		const PLP_PredefinedSquad* other = myLinks.mySquads->GetSquad(squadId);
		for (u32 i = 0; other && i < other->GetMemberCount(); ++i)
		{
			const PLP_Unit* carrier = other->GetMemberUnit(i);
			if (carrier && carrier != &aUnit && carrier->myContainer && carrier->myContainer->CanContain(aUnit))
			{
				(void)myLinks.mySelection->ContainerLoad(aUnit, *carrier, PrivContextQueuedFlag());
				PrivLeaveStackMode();
				return true;
			}
		}
	}
	return true;
}

bool PLP_TangibleUI::PrivEnterRule(s32 aSquadId, const PLP_Unit& aUnit)
{
	const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(aSquadId) : nullptr;
	const PLP_Unit* first = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
	// A containable type of 0 means the unit cannot be carried. The first member is tested for the
	// squad as a whole.
	if (!first || first == &aUnit || first->myContainableType == 0 || !aUnit.myContainer || !aUnit.myContainer->CanContain(*first))
		return false;
	// Allied carriers other than ground kinds; ownerless ones are not
	// entered (their containers say nothing of neutral passengers).
	if (!aUnit.myOwner || aUnit.GetTeam() != myLinks.myLocalTeam || !aUnit.myUnitType
		|| aUnit.myUnitType->GetKind() == KIND_GROUND)
		return false;
	myCursorKind = CURSOR_ENTER;
	if (PrivButtonPressed(1))
	{
		// The first member may be dead while others live, so a living one is looked up to carry
		// the order for the squad.
		const PLP_Unit* boarder = nullptr;
		for (u32 i = 0; i < squad->GetMemberCount() && !boarder; ++i)
			if (const PLP_Unit* member = squad->GetMemberUnit(i); member && locTangibleAlive(*member))
				boarder = member;
		if (boarder)
			(void)myLinks.mySelection->SquadLoadContainer(*boarder, aUnit, PrivContextQueuedFlag());
		PrivLeaveStackMode();
	}
	return true;
}

void PLP_TangibleUI::ShowGroupSelectMarker(const PLP_Unit& aUnit)
{
	if (!myLinks.myUnits || !myLinks.myLocalPlayer || aUnit.myOwner != myLinks.myLocalPlayer || !aUnit.myUnitType)
		return;
	// A unit whose icon is lit gathers its type over the whole map.
	constexpr f32 wholeMap = 10000000.0f;
	const bool litFlag = aUnit.myHighlightFlag;
	std::vector<u16> group;
	myLinks.myUnits->CollectUnitsOfTypeNear(aUnit.myUnitType, myLinks.myLocalPlayer, aUnit.myPosition.x, aUnit.myPosition.z,
		litFlag ? wholeMap : myGroupSelectRadius, group, MAX_UNITS);
	// The clicked unit belongs to its group even if the collector did not return it, so it is put
	// in front.
	if (std::find(group.begin(), group.end(), aUnit.myId) == group.end())
		group.insert(group.begin(), aUnit.myId);
	// Goes into myOwnTargets, which the caller then applies as squads. Members that are not free
	// to act are left out.
	for (u16 id : group)
		if (const PLP_Unit* member = myLinks.myUnits->GetUnit(id); member && member->IsFreeToAct())
			locTangibleAppend(myOwnTargets, id);
	// No marker for a lit unit: its group was gathered over the whole map, so a circle of the
	// select radius would mislead.
	if (!litFlag)
		PrivShowGroupSelectMarker(aUnit.myPosition);
}

void PLP_TangibleUI::PrivShowGroupSelectMarker(const QC_Vector3f& aPosition)
{
	PL3D_Rep* marker = myGroupSelectMarker;
	if (!marker)
		return;
	// On the highest of the ground, a ground object and the water.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const f32 ground = map ? map->GetGroundY(aPosition.x, aPosition.z, true, true) : aPosition.y;
	const f32 position[3] = { aPosition.x, ground + myGroupSelectMarkerHeight, aPosition.z };
	marker->SetPosition(position);
	if (myGroupSelectRadius > 0.0f)
	{
		// Scaled to the diameter: a radius of 15 gives a scale of 30. A radius of zero keeps the
		// marker's present size.
		const f32 scale[3] = { 2.0f * myGroupSelectRadius, 2.0f * myGroupSelectRadius, 2.0f * myGroupSelectRadius };
		(void)marker->SetScale(scale);
	}
	if (marker->myModel)
		marker->myModel->SetColor(0xff00ff00u, -1);
	(void)marker->FadeOut(false, myGroupSelectMarkerFadeoutTime);
	PL3D_SetAnimationState(*marker, "STND", QI_Time::ourCurrentTime);
	// The end of the last fade left it shown but transparent and inactive:
	// each group select starts it opaque again.
	marker->SetAlpha(255);
	marker->myFlags |= PL3D_Rep::FLAG_ACTIVE;
	marker->SetVisible(true);
}

u16 PLP_TangibleUI::GetRecentlyClickedUnit() const
{
	// The click is forgotten by time alone: past the deadline the answer is MAX_UNITS, even though
	// the id is still stored.
	return locTangibleNow() < myDoubleClickDeadline ? myLastClickedUnit : u16(MAX_UNITS);
}

void PLP_TangibleUI::PrivCoverRule()
{
	if (!myLinks.myForestDistance || !(f32(myLinks.myForestDistance(myGroundPoint)) < myCoverSystemForestRadius))
		return;
	PLP_TangibleSelection* selection = myLinks.mySelection;
	// Start and end are the same point, so this plans a plain move to the pointer. The preview and
	// the cover check both read that plan.
	myOrderDragStart = myGroundPoint;
	selection->PlanGroupMove(myOrderDragStart, myGroundPoint, false, true, myCoverSystemRadius + myCoverSystemDelay, myDragSpread);
	selection->ShowCoverPreview();
	if (selection->AreMoveTargetsOnMarkedCells())
		myCursorKind = CURSOR_COVER_POSITION;
}

bool PLP_TangibleUI::PrivFormationTest(f32 aFactor, const QC_Vector3f& aCamera) const
{
	// Both lengths are squared. At 100 from the camera, 10000 to the power 0.8 is about 1585, so a
	// factor of 0.01 asks for a drag of about 4 and 0.02 for about 5.6. The farther the camera,
	// the longer the drag must be.
	const f32 drag = (myGroundPoint - myOrderDragStart).Length2();
	const f32 eye = (myGroundPoint - aCamera).Length2();
	return drag > aFactor * std::pow(eye, 0.8f);
}

void PLP_TangibleUI::PrivDragPhases(bool aFromMinimapFlag, bool aRestrictedFlag, const QC_Vector3f& aCamera)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	const bool backwardsFlag = PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag;
	// A target order has precedence: while one runs, a ground order is not advanced.
	if (myTargetOrderFlag)
	{
		if (PrivButtonReleased(1))
		{
			// FinishTargetOrder reads the formation flag to choose between a plain attack and a
			// move first, so the flag is cleared only afterwards.
			FinishTargetOrder(PrivQueuedFlag(), backwardsFlag);
			myFormationDragFlag = false;
			if (PrivOrderMode() == ORDER_MODE_STACK)
			{
				PrivSetQueuedFlag(false);
				PrivSetOrderMode(NO_ORDER_MODE);
			}
		}
		else if (!PrivButtonDown(1))
		{
			// The button is up but its release was not seen in this step, so the order is dropped
			// without being issued.
			myTargetOrderFlag = false;
			myOrderDragTime = 0.0;
			if (selection)
				selection->ClearMoveMarkers();
			myFormationDragFlag = false;
		}
		else if (locTangibleNow() > myOrderDragTime)
		{
			// Needs a drag about 1.4 times as long as on the ground, where the factor is 0.01.
			myFormationDragFlag = !aFromMinimapFlag && PrivFormationTest(0.02f, aCamera);
			if (myFormationDragFlag && !aRestrictedFlag && selection)
			{
				selection->PlanGroupMove(myGroundPoint, myOrderDragStart, true, false, 10.0f, myDragSpread);
				selection->ShowMoveTargetMarkers();
			}
			else if (selection)
				selection->ClearMoveMarkers();
		}
		return;
	}
	if (!myGroundOrderFlag)
		return;
	if (PrivButtonReleased(1))
	{
		// In the stacking mode the flag is raised before it is read below, both for the patrol
		// check and for the move.
		if (PrivHasSquads() && !aFromMinimapFlag && PrivOrderMode() == ORDER_MODE_STACK)
			PrivSetQueuedFlag(true);
		std::vector<f32> patrol;
		// A queued release near the squads' own route closes it into a patrol; otherwise it is one
		// more move.
		if (PrivHasSquads() && PrivQueuedFlag() && !aFromMinimapFlag && PrivCollectPatrolPoints(patrol))
			IssuePatrolOrder(patrol, true, backwardsFlag);
		else
			IssueMoveOrder(PrivQueuedFlag(), backwardsFlag);
		myFormationDragFlag = false;
	}
	else if (!PrivButtonDown(1))
	{
		// Same as for a target order: no release was seen, so the pending move is given up.
		myGroundOrderFlag = false;
		myOrderDragTime = 0.0;
		if (selection)
			selection->ClearMoveMarkers();
		myFormationDragFlag = false;
	}
	else if (locTangibleNow() > myOrderDragTime && selection)
	{
		myFormationDragFlag = !aFromMinimapFlag && PrivFormationTest(0.01f, aCamera);
		const f32 radius = myCoverSystemForestRadius + myCoverSystemForestDelay;
		// A ground point with x or z at exactly 0 is treated as unset; the markers then keep the
		// last plan.
		if (myFormationDragFlag && myGroundPoint.x != 0.0f && myGroundPoint.z != 0.0f)
			selection->PlanGroupMove(myOrderDragStart, myGroundPoint, true, false, radius, myDragSpread);
		else if (!myFormationDragFlag)
			selection->PlanGroupMove(myOrderDragStart, myOrderDragStart, false, false, radius, myDragSpread);
		selection->ShowMoveTargetMarkers();
	}
}

void PLP_TangibleUI::BeginGroundOrder()
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	if (!selection)
		return;
	// The queue limit applies while stacking. A plain move is not held back by a full queue.
	if (PrivOrderMode() == ORDER_MODE_STACK && selection->GetLongestOrderQueue() >= locMaxQueuedOrders)
		return;
	if (!IsInsidePlayfield())
		return;
	myGroundOrderFlag = true;
	myOrderDragStart = myGroundPoint;
	// Until this moment passes the drag phases do not replan, so a short click keeps the plan made
	// here.
	myOrderDragTime = locTangibleNow() + locDragDelay;
	selection->PlanGroupMove(myOrderDragStart, myGroundPoint, myFormationDragFlag, false,
		myCoverSystemForestRadius + myCoverSystemForestDelay, myDragSpread);
	selection->ShowMoveTargetMarkers();
	myFormationDragFlag = false;
}

void PLP_TangibleUI::BeginTargetOrder(PLP_Building* aBuilding)
{
	// Copied, because HandleDefaultPointer empties myOtherTargets every time it runs, while this
	// order lasts until the button goes up.
	myOrderTargets = myOtherTargets;
	myOrderTargetBuilding = aBuilding;
	if (myOrderTargets.empty() && !aBuilding)
		return;
	myTargetOrderFlag = true;
	myOrderDragTime = locTangibleNow() + locDragDelay;
	// The drag is measured from here, to tell a plain attack from one with a formation drawn
	// first.
	myOrderDragStart = myGroundPoint;
	myFormationDragFlag = false;
}

void PLP_TangibleUI::FinishTargetOrder(bool aQueuedFlag, bool aBackwardsFlag)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myTargetOrderFlag = false;
	if (myOrderTargets.empty() && !myOrderTargetBuilding)
		return;
	if (PrivHasSquads())
	{
		if (myFormationDragFlag && !IsOrderRestricted(nullptr))
		{
			// With a formation drawn, the squads move into it and the attack is queued behind that
			// move. Unqueued, it would take the move's place.
			selection->PlanGroupMove(myGroundPoint, myOrderDragStart, true, false, 10.0f, myDragSpread);
			(void)selection->MoveTo(aQueuedFlag, aBackwardsFlag);
			DispatchOrder(&myOrderTargets, myOrderTargetBuilding, true, false, locAttackRadius);
		}
		else
			DispatchOrder(&myOrderTargets, myOrderTargetBuilding, aQueuedFlag, false, locAttackRadius);
	}
	else if (HasSelectedBuildings() && !myOrderTargets.empty() && myLinks.myBuildingAttackUnits)
	{
		for (const PLP_Building* building : mySelectedBuildings)
			myLinks.myBuildingAttackUnits(building->GetName(), myOrderTargets);
	}
	myFormationDragFlag = false;
	myOrderDragTime = 0.0;
}

void PLP_TangibleUI::IssueMoveOrder(bool aQueuedFlag, bool aBackwardsFlag)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myGroundOrderFlag = false;
	// A full queue refuses only queued moves. The drag state below is reset either way, so a
	// refused order leaves nothing running.
	if (PrivHasSquads() && !(aQueuedFlag && selection->GetLongestOrderQueue() >= locMaxQueuedOrders))
	{
		// With the ground point unset, MoveTo goes by the plan made earlier in the drag.
		if (myGroundPoint.x != 0.0f && myGroundPoint.z != 0.0f)
			selection->PlanGroupMove(myOrderDragStart, myFormationDragFlag ? myGroundPoint : myOrderDragStart, myFormationDragFlag,
				false, myCoverSystemForestRadius + myCoverSystemForestDelay, myDragSpread);
		(void)selection->MoveTo(aQueuedFlag, aBackwardsFlag);
	}
	myOrderDragTime = 0.0;
	myFormationDragFlag = false;
}

// Succeeds when the release falls within 6 of a waypoint on a selected squad's route and some
// point from there on lies more than 15 away. The points are that waypoint and the moves queued
// after it.
bool PLP_TangibleUI::PrivCollectPatrolPoints(std::vector<f32>& somePointsOut) const
{
	constexpr f32 nearWaypoint2 = 6.0f * 6.0f;
	constexpr f32 farWaypoint2 = 15.0f * 15.0f;
	// Measured without height and left squared, to match the squared limits above.
	auto horizontal2 = [this](const QC_Vector3f& aPoint) {
		const f32 dx = aPoint.x - myGroundPoint.x;
		const f32 dz = aPoint.z - myGroundPoint.z;
		return dx * dx + dz * dz;
	};
	std::vector<QC_Vector3f> points;
	for (s32 squadId : myLinks.mySelection->GetSquads())
	{
		const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(squadId) : nullptr;
		// The first unit whose route passes the release point gives it;
		// its squad mates follow the same waypoints.
		for (u32 i = 0; squad && i < squad->GetMemberCount() && points.empty(); ++i)
		{
			const PLP_Unit* unit = squad->GetMemberUnit(i);
			if (!unit)
				continue;
			// Starting at the queue's length means no match: if nothing is found, the collecting
			// loop below does not run.
			u32 first = unit->GetQueuedOrderCount();
			if (horizontal2(unit->myMoveTarget) <= nearWaypoint2)
			{
				// The release is near the current target, so the loop starts at that point and
				// takes in the whole queue.
				points.push_back(unit->myMoveTarget);
				first = 0;
			}
			else
			{
				// Type 0 entries are the ones whose position is used as a waypoint; the first of
				// them near enough starts the loop.
				for (u32 k = 0; k < unit->GetQueuedOrderCount() && first == unit->GetQueuedOrderCount(); ++k)
					if (unit->GetQueuedOrder(k).myType == 0 && horizontal2(unit->GetQueuedOrder(k).myPosition) <= nearWaypoint2)
						first = k;
			}
			for (u32 k = first; k < unit->GetQueuedOrderCount(); ++k)
				if (unit->GetQueuedOrder(k).myType == 0)
					points.push_back(unit->GetQueuedOrder(k).myPosition);
		}
		if (!points.empty())
			break;
	}
	const bool farFlag = std::any_of(points.begin(), points.end(), [&](const QC_Vector3f& aPoint) { return horizontal2(aPoint) > farWaypoint2; });
	// One point, or points all close by, make no route. Waypoints 3 and 20 from the release pass,
	// 3 and 10 do not.
	if (points.size() < 2 || !farFlag)
		return false;
	// Flattened to x, y, z in turn, so two points give six numbers.
	for (const QC_Vector3f& point : points)
		somePointsOut.insert(somePointsOut.end(), { point.x, point.y, point.z });
	return true;
}

void PLP_TangibleUI::IssuePatrolOrder(const std::vector<f32>& somePoints, bool aQueuedFlag, bool aBackwardsFlag)
{
	myGroundOrderFlag = false;
	if (PrivHasSquads())
	{
		// The route is repeated once for each member of the largest squad. Squads of 1 and 4 give
		// four equal copies.
		u32 largest = 1;
		for (s32 squadId : myLinks.mySelection->GetSquads())
			if (const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(squadId) : nullptr)
				largest = std::max(largest, squad->GetMemberCount());
		(void)myLinks.mySelection->SetPatrolRoute(std::vector<std::vector<f32>>(largest, somePoints), aQueuedFlag, aBackwardsFlag);
	}
	myOrderDragTime = 0.0;
	myFormationDragFlag = false;
	PrivSetQueuedFlag(false);
	PrivSetOrderMode(NO_ORDER_MODE);
}

void PLP_TangibleUI::DispatchOrder(const std::vector<u16>* someUnits, PLP_Building* aBuilding, bool aQueuedFlag,
	bool aFromListFlag, f32 anAttackRadius)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	if (!selection)
		return;
	// Any of the three makes the order queued: the flag, the caller or the stacking mode.
	const bool queuedFlag = PrivQueuedFlag() || aQueuedFlag || PrivOrderMode() == ORDER_MODE_STACK;
	if (someUnits && !someUnits->empty())
	{
		// The first unit stands for the list: if it is dead or gone, no attack is sent, even when
		// others in the list live.
		const PLP_Unit* first = myLinks.myUnits ? myLinks.myUnits->GetUnit((*someUnits)[0]) : nullptr;
		if (first && locTangibleAlive(*first) && PrivHasSquads())
			(void)selection->AttackUnits(*someUnits, queuedFlag, aFromListFlag);
	}
	else if (aBuilding)
	{
		// Reached with an empty or null unit list. Only a null list without a building means an
		// attack on the ground; an empty one orders nothing.
		if (PrivHasSquads())
			(void)selection->AttackBuilding(aBuilding->GetName(), queuedFlag, aFromListFlag);
	}
	else if (!someUnits && PrivHasSquads())
		(void)selection->AttackPosition(myGroundPoint, queuedFlag, anAttackRadius);
	// Stacking ends after an order, even when the branches above sent nothing.
	if (PrivOrderMode() == ORDER_MODE_STACK)
	{
		PrivSetQueuedFlag(false);
		PrivSetOrderMode(NO_ORDER_MODE);
	}
}

bool PLP_TangibleUI::UpdateMoveMode()
{
	// A step that does not point off the playfield lets its border fade out.
	bool borderRaisedFlag = false;
	const bool resultFlag = PrivMoveModeStep(borderRaisedFlag);
	if (!borderRaisedFlag)
		LowerPlayfieldBorder();
	return resultFlag;
}

bool PLP_TangibleUI::PrivMoveModeStep(bool& aBorderRaisedFlag)
{
	// Only the starting value: the checks below overwrite it, and the last that applies wins.
	myCursorKind = CURSOR_MOVE;
	if (PrivButtonPressed(1))
	{
		PrivSetOrderMode(NO_ORDER_MODE);
		PrivSetQueuedFlag(false);
		return true;
	}
	const u32 flags = PickUnderCursor(true, -1);
	const bool squadsFlag = PrivHasSquads() && !PrivOnStrategicMap();
	if (!(flags & PICK_GROUND))
	{
		// Pointing down past the map's edge shows where the playfield ends.
		f32 x = 0.0f;
		f32 y = 0.0f;
		GetCursorPosition(x, y);
		QC_Vector3f camera;
		QC_Vector3f direction;
		if (squadsFlag && myLinks.myScreenRay && myLinks.myScreenRay(x, y, camera, direction) && direction.y < 0.0f)
		{
			// The caller lowers the border unless the flag set here tells it otherwise.
			RaisePlayfieldBorder();
			aBorderRaisedFlag = true;
			myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
		}
		return true;
	}
	if (PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag)
		myCursorKind = CURSOR_BACKWARDS;
	// Comes after the backwards cursor, so an unreachable point shows as refused even with that
	// modifier held. A click still gives the order.
	if (squadsFlag && !myLinks.mySelection->IsPointReachable(myGroundPoint))
	{
		myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
		if (!IsInsidePlayfield())
		{
			RaisePlayfieldBorder();
			aBorderRaisedFlag = true;
		}
	}
	if (PrivButtonPressed(0))
	{
		// The start is set to the clicked point, because this mode has no drag of its own and
		// IssueMoveOrder plans from there.
		myOrderDragStart = myGroundPoint;
		IssueMoveOrder(false, PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag);
		PrivSetOrderMode(NO_ORDER_MODE);
		PrivSetQueuedFlag(false);
	}
	return true;
}

bool PLP_TangibleUI::UpdateStackMode()
{
	// In the stacking mode the pointer works as usual while the key is held. Only a left press
	// without the key goes on to end the mode.
	if (!PrivButtonPressed(0) || PrivHeld("STACK"))
	{
		if (myBoxSelectingFlag)
		{
			(void)CommitBuildingSelection();
			return CommitUnitSelection();
		}
		return UpdateIdlePointer();
	}
	// In a replay the queued flag is cleared but the order mode is left alone.
	PrivSetQueuedFlag(false);
	if (!PrivReplaying())
		PrivSetOrderMode(NO_ORDER_MODE);
	myCursorKind = CURSOR_STANDARD;
	return true;
}

bool PLP_TangibleUI::UpdateForceAttackMode()
{
	if (PrivOnStrategicMap())
		return true;
	myOwnTargets.clear();
	myOtherTargets.clear();
	const u32 flags = PickUnderCursor(true, -1);
	// The range rings show; they start over when they were off.
	if (!myRangeRingsLastFlag)
		myRangeRingsStart = QI_Time::ourCurrentTime;
	myRangeRingsFlag = true;
	// Holding the key keeps the mode on after an order or a right press, so several attacks can be
	// given in a row.
	const bool keepFlag = PrivHeld("ATTACK");
	bool orderedFlag = false;
	const PLP_Unit* unit = (flags & PICK_UNIT) && myLinks.myUnits ? myLinks.myUnits->GetUnit(myMouseOverUnits[0]) : nullptr;
	if (!unit)
	{
		// A ground attack needs a selected weapon in reach that may fire at
		// the ground; at a point the mask refuses, one that can fire there.
		const PLP_TangibleSelection* selection = myLinks.mySelection;
		const bool validFlag = (flags & PICK_GROUND) && IsInsidePlayfield() && selection
			&& selection->GetAttackGroundStatus(myGroundPoint) != 0
			&& !(IsOrderRestricted(nullptr) && !selection->CanFireAtPosition(myGroundPoint));
		if (!validFlag)
			SetCursorKind(CURSOR_MOVE_NOT_ALLOWED, false);
		else
		{
			// The attack area: from the spread of a ballistic selection's
			// shots, else from the height of its arc; never below 2.5.
			const QC_Vector3f centre = selection->GetCenter();
			const f32 dx = myGroundPoint.x - centre.x;
			const f32 dy = myGroundPoint.y - centre.y;
			const f32 dz = myGroundPoint.z - centre.z;
			// A ballistic selection 50 away with a range of 99.9 gives 20 * 50 / 100 = 10. The
			// added 0.1 keeps a range of zero from dividing by zero.
			const f32 radius = selection->HasBallisticShooter()
				? 20.0f * std::sqrt(dx * dx + dy * dy + dz * dz) / (selection->GetMaxWeaponRange() + 0.1f)
				: 15.0f * selection->GetBallisticArcHeight(myGroundPoint, 1.0f);
			myAttackAreaCentre = myGroundPoint;
			myAttackAreaRadius = std::max(radius, ourMinAttackAreaRadius);
			myAttackAreaFlag = true;
			myCursorKind = CURSOR_ATTACK;
			if (PrivButtonPressed(0))
			{
				// The area shrinks by 0.5 as its fade starts, so a radius of 10 goes on as 9.5.
				myAttackAreaFade = ourAttackAreaFadeSeconds;
				myAttackAreaRadius -= 0.5f;
				// Null for both the units and the building selects the attack on the ground point
				// in DispatchOrder.
				DispatchOrder(nullptr, nullptr, false, true, 0.0f);
				orderedFlag = true;
			}
		}
	}
	else if (unit->GetTeam() == myLinks.myLocalTeam)
	{
		// The own team's units cannot be force-attacked here: a left click on one orders nothing.
		myCursorKind = CURSOR_MOVE;
		locTangibleAppend(myOwnTargets, unit->myId);
	}
	else
	{
		locTangibleAppend(myOtherTargets, unit->myId);
		const s32 status = GetUnitAttackStatus(*unit);
		// The cursor tells whether the target is in reach, but the order is sent on a click either
		// way.
		myCursorKind = (status == 1 || status == 2) && IsInsidePlayfield() ? s32(CURSOR_ATTACK) : s32(CURSOR_ATTACK_OOR);
		if (PrivButtonPressed(0))
		{
			DispatchOrder(&myOtherTargets, nullptr, false, true, locAttackRadius);
			orderedFlag = true;
		}
	}
	if ((orderedFlag || PrivButtonPressed(1)) && !keepFlag)
	{
		PrivSetOrderMode(NO_ORDER_MODE);
		PrivSetQueuedFlag(false);
		// Only a cancelled mode refreshes the observers here; after an order this is skipped.
		if (!orderedFlag && myLinks.mySelection)
			(void)myLinks.mySelection->UpdateObservers();
	}
	return true;
}
