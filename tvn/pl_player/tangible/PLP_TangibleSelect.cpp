// The in-world interface's pointer without an order mode: click and box
// selection, the cursor over units and the ground, and the right-button
// orders (a move on the ground, an attack on other players' units); the
// move mode and the force-attack mode.
#include "PLP_TangibleUI.h"

#include "PLCO_UnitType.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleSelection.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Debug.h"
#include "QI_Time.h"

#include <algorithm>
#include <cmath>

namespace
{
	constexpr f64 locDoubleClickSeconds = 0.5;
	constexpr f64 locDragDelay = 0.01;
	constexpr f32 locAttackRadius = 5.0f;
	constexpr u32 locMaxQueuedOrders = 10;

	f64 locTangibleNow()
	{
		return f64(QI_Time::ourCurrentTime.load());
	}

	bool locTangibleAlive(const PLP_Unit& aUnit)
	{
		return aUnit.myHealth > 0;
	}

	void locTangibleAppend(std::vector<u16>& aList, u16 aUnit)
	{
		if (aList.size() < PLP_TangibleUI::MAX_UNITS)
			aList.push_back(aUnit);
	}
}

s32 PLP_TangibleUI::GetUnitAttackStatus(const PLP_Unit& aUnit) const
{
	if (HasSelectedBuildings())
		return 1;
	return myLinks.mySelection ? myLinks.mySelection->GetAttackStatus(aUnit) : 3;
}

bool PLP_TangibleUI::PrivIsStationary(s32 aSquadId) const
{
	const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(aSquadId) : nullptr;
	const PLP_Unit* unit = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
	return unit && unit->myUnitType && unit->myUnitType->GetRoleType() == ROLE_STATIONARY;
}

bool PLP_TangibleUI::UpdateIdlePointer()
{
	if (PrivButtonPressed(0))
	{
		f32 x = 0.0f;
		f32 y = 0.0f;
		GetCursorPosition(x, y);
		myDragStart[0] = myDragEnd[0] = x;
		myDragStart[1] = myDragEnd[1] = y;
		myDragRect[0] = myDragRect[2] = x;
		myDragRect[1] = myDragRect[3] = y;
		myPointerBusyFlag = true;
		myBoxSelectingFlag = true;
		return true;
	}
	HandleDefaultPointer(PickUnderCursor(false, -1), false, nullptr);
	return true;
}

bool PLP_TangibleUI::CommitBuildingSelection()
{
	if (PrivButtonDown(0) && !PrivButtonReleased(0))
		return false;
	mySelectedBuildings.clear();
	// Buildings are taken by the building container's rectangle query,
	// which the client buildings do not answer yet: the box holds none.
	if (myBoxBuildings.empty())
		return myLinks.mySelection ? myLinks.mySelection->UpdateObservers() : true;
	return false;
}

bool PLP_TangibleUI::CommitUnitSelection()
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myOtherTargets.clear();
	myOwnTargets.clear();
	myOrderTargets.clear();
	GetCursorPosition(myDragEnd[0], myDragEnd[1]);
	myDragRect[0] = std::min(myDragStart[0], myDragEnd[0]);
	myDragRect[1] = std::min(myDragStart[1], myDragEnd[1]);
	myDragRect[2] = std::max(myDragStart[0], myDragEnd[0]);
	myDragRect[3] = std::max(myDragStart[1], myDragEnd[1]);
	myPointerBusyFlag = true;
	// The box follows the pointer while the left button is held; it is
	// taken when the button goes up.
	if (PrivButtonDown(0) && !PrivButtonReleased(0))
		return true;
	myPointerBusyFlag = false;
	myBoxSelectingFlag = false;
	if (!selection || !myLinks.myUnits)
		return true;

	SelectMode mode = PrivHeld("STACK_MODIFIER") ? SelectMode::ADD : SelectMode::REPLACE;
	const bool typeSelectFlag = PrivHeld("SELECT_TYPE_MODIFIER");
	const PLCO_PlayerInfo* local = myLinks.myLocalPlayer;
	myMouseOverUnits.clear();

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
			if (mode == SelectMode::REPLACE)
			{
				selection->Clear();
				return selection->UpdateObservers();
			}
			return true;
		}
		if (unit->myOwner == local && local)
		{
			myLastClickedUnit = unit->myId;
			myDoubleClickDeadline = locTangibleNow() + locDoubleClickSeconds;
		}
		takeUnit(*unit);
		if (mode == SelectMode::ADD)
			mode = SelectMode::TOGGLE;
	}
	else
	{
		PLP_UnitContainer::PickContext context;
		context.myLocalTeam = myLinks.myLocalTeam;
		context.myProject = myLinks.myProject;
		context.myProjectedSize = myLinks.myProjectedSize;
		const f32 w = myLinks.myScreenSize[0];
		const f32 h = myLinks.myScreenSize[1];
		myLinks.myUnits->CollectUnitsInRect(myDragRect[0] * w, myDragRect[1] * h, myDragRect[2] * w, myDragRect[3] * h,
			myMouseOverUnits, MAX_UNITS, nullptr, context);
		if (myMouseOverUnits.empty() && myLeftHeldTime < 0.1)
		{
			if (PLP_Unit* unit = PrivPickAt(myDragStart[0], myDragStart[1], true, -1); unit && unit->IsFreeToAct())
				locTangibleAppend(myMouseOverUnits, unit->myId);
		}
		if (myMouseOverUnits.size() == 1 && mode == SelectMode::ADD && !typeSelectFlag)
			mode = SelectMode::TOGGLE;
		// Own infantry comes as whole squads.
		std::vector<u16> found;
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
		const bool ownFlag = local && unit->myOwner == local;
		if (!ownFlag && unit->GetTeam() != myLinks.myLocalTeam)
			locTangibleAppend(myOtherTargets, id);
		else if (unit->mySquadId != 0 && PrivIsStationary(unit->mySquadId))
			locTangibleAppend(stationary, id);
		else
			locTangibleAppend(myOwnTargets, id);
	}
	if (myOwnTargets.empty())
		myOwnTargets = stationary;

	if (myOwnTargets.empty())
	{
		if (!myOtherTargets.empty() && !selection->HoldsOtherPlayersUnits())
			DispatchOrder(&myOtherTargets, nullptr, false, false, locAttackRadius);
		else if (mode == SelectMode::REPLACE)
			selection->Clear();
		return selection->UpdateObservers();
	}

	PrivApplySquads(mode);
	if (myLinks.myPlayerAction)
		myLinks.myPlayerAction(ACTION_UNIT_SELECTED);
	const bool observersFlag = selection->UpdateObservers();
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
		if (unit && unit->mySquadId != 0 && std::find(squads.begin(), squads.end(), unit->mySquadId) == squads.end())
			squads.push_back(unit->mySquadId);
	}
	bool clearedFlag = false;
	for (s32 squadId : squads)
	{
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
		const std::vector<s32> current = selection->GetSquads();
		if (!current.empty() && PrivIsStationary(current[0]) != PrivIsStationary(squadId))
			continue;
		if (aMode == SelectMode::TOGGLE && selection->ContainsSquad(squadId))
			selection->RemoveSquad(squadId);
		else if (!selection->ContainsSquad(squadId))
			(void)selection->AddSquad(squadId);
	}
}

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
	const bool formationDragFlag = myGroundOrderFlag && myFormationDragFlag;

	const PLP_Unit* unit = (aFlags & PICK_UNIT) && !myMouseOverUnits.empty() && myLinks.myUnits
		? myLinks.myUnits->GetUnit(myMouseOverUnits[0])
		: nullptr;
	if (aFlags & PICK_UNIT)
	{
		if (!unit || !unit->IsFreeToAct())
		{
			if (!aFromMinimapFlag)
				myCursorKind = CURSOR_STANDARD;
			return;
		}
		if (unit->myUnitType && unit->myUnitType->GetKind() == KIND_INFANTRY)
			myHoverSquad = unit->mySquadId;
		if (replayFlag)
			return;
		if (!formationDragFlag)
		{
			if (otherPlayersFlag)
				return;
			const bool ownTeamFlag = unit->GetTeam() == myLinks.myLocalTeam;
			if (!unit->myOwner || !locTangibleAlive(*unit))
			{
			}
			else if (ownTeamFlag)
			{
				locTangibleAppend(myOwnTargets, unit->myId);
				// A right click on the one selected squad's own unit moves
				// the squad there.
				const std::vector<s32> squads = selection ? selection->GetSquads() : std::vector<s32>();
				if (squads.size() == 1 && squads[0] == unit->mySquadId && PrivButtonPressed(1))
					BeginGroundOrder();
			}
			else
			{
				locTangibleAppend(myOtherTargets, unit->myId);
				if (squadsFlag && !aFromMinimapFlag)
				{
					const s32 status = GetUnitAttackStatus(*unit);
					if (status == 1 || status == 2)
						myCursorKind = CURSOR_ATTACK;
					else if (status == 0)
						myCursorKind = IsOrderRestricted(&unit->myPosition) ? s32(CURSOR_MOVE_NOT_ALLOWED) : s32(CURSOR_ATTACK_OOR);
					else
						myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
					if (PrivButtonPressed(1))
					{
						if (myRestrictions.IsMaskEnabled() && myRestrictions.RefusesOrderAt(unit->myPosition))
							myRefusalNotedFlag = true;
						if (status != 3 && myCursorKind != CURSOR_MOVE_NOT_ALLOWED)
							BeginTargetOrder(nullptr);
					}
				}
			}
		}
	}
	else if ((aFlags & PICK_GROUND) && IsInsidePlayfield() && !replayFlag)
	{
		if (restrictedFlag)
			myRefusalNotedFlag = true;
		else
		{
			if (!formationDragFlag && squadsFlag && !aFromMinimapFlag)
				myCursorKind = selection->IsPointReachable(myGroundPoint) ? s32(CURSOR_MOVE_ALLOWED) : s32(CURSOR_MOVE_NOT_ALLOWED);
			if (otherPlayersFlag && !aFromMinimapFlag)
				return;
			if (squadsFlag && PrivButtonPressed(1))
				BeginGroundOrder();
		}
	}
	else
	{
		myCursorKind = CURSOR_STANDARD;
		if (rayFlag && direction.y < 0.0f && !formationDragFlag && !replayFlag && !aFromMinimapFlag
			&& (squadsFlag || HasSelectedBuildings()))
			myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
	}

	if (otherPlayersFlag && !replayFlag)
		return;
	if ((PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag) && !replayFlag && !restrictedFlag)
		myCursorKind = CURSOR_BACKWARDS;
	const bool targetReleaseFlag = myTargetOrderFlag && myFormationDragFlag && PrivButtonReleased(1);
	PrivDragPhases(aFromMinimapFlag, restrictedFlag, camera);
	if (myRefusalNotedFlag && (PrivButtonPressed(1) || targetReleaseFlag) && myLinks.myPlayerAction)
		myLinks.myPlayerAction(ACTION_ORDER_OUTSIDE_RESTRICTION_MASK);
}

bool PLP_TangibleUI::PrivFormationTest(f32 aFactor, const QC_Vector3f& aCamera) const
{
	const f32 drag = (myGroundPoint - myOrderDragStart).Length2();
	const f32 eye = (myGroundPoint - aCamera).Length2();
	return drag > aFactor * std::pow(eye, 0.8f);
}

void PLP_TangibleUI::PrivDragPhases(bool aFromMinimapFlag, bool aRestrictedFlag, const QC_Vector3f& aCamera)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	const bool backwardsFlag = PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag;
	if (myTargetOrderFlag)
	{
		if (PrivButtonReleased(1))
		{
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
			myTargetOrderFlag = false;
			myOrderDragTime = 0.0;
			if (selection)
				selection->ClearMoveMarkers();
			myFormationDragFlag = false;
		}
		else if (locTangibleNow() > myOrderDragTime)
		{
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
		IssueMoveOrder(PrivQueuedFlag(), backwardsFlag);
		myFormationDragFlag = false;
	}
	else if (!PrivButtonDown(1))
	{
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
	if (PrivOrderMode() == ORDER_MODE_STACK && selection->GetLongestOrderQueue() >= locMaxQueuedOrders)
		return;
	if (!IsInsidePlayfield())
		return;
	myGroundOrderFlag = true;
	myOrderDragStart = myGroundPoint;
	myOrderDragTime = locTangibleNow() + locDragDelay;
	selection->PlanGroupMove(myOrderDragStart, myGroundPoint, myFormationDragFlag, false,
		myCoverSystemForestRadius + myCoverSystemForestDelay, myDragSpread);
	selection->ShowMoveTargetMarkers();
	myFormationDragFlag = false;
}

void PLP_TangibleUI::BeginTargetOrder(PLP_Building* aBuilding)
{
	myOrderTargets = myOtherTargets;
	myOrderTargetBuilding = aBuilding;
	if (myOrderTargets.empty() && !aBuilding)
		return;
	myTargetOrderFlag = true;
	myOrderDragTime = locTangibleNow() + locDragDelay;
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
			selection->PlanGroupMove(myGroundPoint, myOrderDragStart, true, false, 10.0f, myDragSpread);
			(void)selection->MoveTo(aQueuedFlag, aBackwardsFlag);
			DispatchOrder(&myOrderTargets, myOrderTargetBuilding, true, false, locAttackRadius);
		}
		else
			DispatchOrder(&myOrderTargets, myOrderTargetBuilding, aQueuedFlag, false, locAttackRadius);
	}
	myFormationDragFlag = false;
	myOrderDragTime = 0.0;
}

void PLP_TangibleUI::IssueMoveOrder(bool aQueuedFlag, bool aBackwardsFlag)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	myGroundOrderFlag = false;
	if (PrivHasSquads() && !(aQueuedFlag && selection->GetLongestOrderQueue() >= locMaxQueuedOrders))
	{
		if (myGroundPoint.x != 0.0f && myGroundPoint.z != 0.0f)
			selection->PlanGroupMove(myOrderDragStart, myFormationDragFlag ? myGroundPoint : myOrderDragStart, myFormationDragFlag,
				false, myCoverSystemForestRadius + myCoverSystemForestDelay, myDragSpread);
		(void)selection->MoveTo(aQueuedFlag, aBackwardsFlag);
	}
	myOrderDragTime = 0.0;
	myFormationDragFlag = false;
}

void PLP_TangibleUI::DispatchOrder(const std::vector<u16>* someUnits, PLP_Building* /*aBuilding*/, bool aQueuedFlag,
	bool aFromListFlag, f32 anAttackRadius)
{
	PLP_TangibleSelection* selection = myLinks.mySelection;
	if (!selection)
		return;
	const bool queuedFlag = PrivQueuedFlag() || aQueuedFlag || PrivOrderMode() == ORDER_MODE_STACK;
	if (someUnits)
	{
		// A building target needs the client buildings' attack, which they
		// do not answer yet.
		const PLP_Unit* first = !someUnits->empty() && myLinks.myUnits ? myLinks.myUnits->GetUnit((*someUnits)[0]) : nullptr;
		if (first && locTangibleAlive(*first) && PrivHasSquads())
			(void)selection->AttackUnits(*someUnits, queuedFlag, aFromListFlag);
	}
	else if (PrivHasSquads())
		(void)selection->AttackPosition(myGroundPoint, queuedFlag, anAttackRadius);
	if (PrivOrderMode() == ORDER_MODE_STACK)
	{
		PrivSetQueuedFlag(false);
		PrivSetOrderMode(NO_ORDER_MODE);
	}
}

bool PLP_TangibleUI::UpdateMoveMode()
{
	myCursorKind = CURSOR_MOVE;
	if (PrivButtonPressed(1))
	{
		PrivSetOrderMode(NO_ORDER_MODE);
		PrivSetQueuedFlag(false);
		return true;
	}
	const u32 flags = PickUnderCursor(true, -1);
	if (!(flags & PICK_GROUND))
		return true;
	if (PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag)
		myCursorKind = CURSOR_BACKWARDS;
	if (PrivHasSquads() && !myLinks.mySelection->IsPointReachable(myGroundPoint))
		myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
	if (PrivButtonPressed(0))
	{
		myOrderDragStart = myGroundPoint;
		IssueMoveOrder(false, PrivHeld("BACKWARDS_MOVE_MODIFIER") || myMoveBackwardsFlag);
		PrivSetOrderMode(NO_ORDER_MODE);
		PrivSetQueuedFlag(false);
	}
	return true;
}

bool PLP_TangibleUI::UpdateStackMode()
{
	if (!PrivButtonPressed(0) || PrivHeld("STACK"))
	{
		if (myBoxSelectingFlag)
		{
			(void)CommitBuildingSelection();
			return CommitUnitSelection();
		}
		return UpdateIdlePointer();
	}
	PrivSetQueuedFlag(false);
	if (!PrivReplaying())
		PrivSetOrderMode(NO_ORDER_MODE);
	myCursorKind = CURSOR_STANDARD;
	return true;
}

bool PLP_TangibleUI::UpdateForceAttackMode()
{
	myOwnTargets.clear();
	myOtherTargets.clear();
	const u32 flags = PickUnderCursor(true, -1);
	const bool keepFlag = PrivHeld("ATTACK");
	bool orderedFlag = false;
	const PLP_Unit* unit = (flags & PICK_UNIT) && myLinks.myUnits ? myLinks.myUnits->GetUnit(myMouseOverUnits[0]) : nullptr;
	if (!unit)
	{
		if (!(flags & PICK_GROUND) || !IsInsidePlayfield() || IsOrderRestricted(nullptr))
			myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
		else
		{
			myCursorKind = CURSOR_ATTACK;
			if (PrivButtonPressed(0))
			{
				DispatchOrder(nullptr, nullptr, false, true, 0.0f);
				orderedFlag = true;
			}
		}
	}
	else if (unit->GetTeam() == myLinks.myLocalTeam)
	{
		myCursorKind = CURSOR_MOVE;
		locTangibleAppend(myOwnTargets, unit->myId);
	}
	else
	{
		locTangibleAppend(myOtherTargets, unit->myId);
		const s32 status = GetUnitAttackStatus(*unit);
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
		if (!orderedFlag && myLinks.mySelection)
			(void)myLinks.mySelection->UpdateObservers();
	}
	return true;
}
