// The in-world interface's pointer order modes: repair, follow, blow, lay a
// bridge, place the rally point, place a request, aim a special ability, a
// map signal and a tactical aid. Each step runs once a frame in its mode;
// the cursor says what a click does; the mode ends after its order, on a
// right press, or when what it needs is gone.
#include "PLP_TangibleUI.h"

#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLP_BridgeLayer.h"
#include "PLP_BridgePreview.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleSelection.h"
#include "PLP_TextFormat.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Debug.h"
#include "QG_Device.h"

#include "TVNP_SpecialAbility.h"

#include <cmath>

namespace
{
	// The bridge search: 5 rings of 20 candidates, the direction turned by
	// 0.33 rad from one to the next; two ends whose heights differ by this
	// much or more make no bridge.
	constexpr s32 locBridgeRings = 5;
	// Twenty turns of 0.33 rad make 6.6 rad, a little over a full circle, so one ring looks in all
	// directions and the next starts about 0.32 rad further round.
	constexpr s32 locBridgeCandidates = 20;
	constexpr f32 locBridgeTurn = 0.33f;
	constexpr f32 locBridgeHeightStep = 0.5f;
	// An end no path reaches and whose straight way is blocked.
	constexpr f32 locUnreachable = 100000.0f;
	// The longest tooltip text.
	constexpr size_t locTooltipLength = 255;

	f32 locDistance(const QC_Vector3f& a, const QC_Vector3f& b)
	{
		const f32 dx = a.x - b.x;
		const f32 dy = a.y - b.y;
		const f32 dz = a.z - b.z;
		return std::sqrt(dx * dx + dy * dy + dz * dz);
	}

	// The squad's first ability of the kind (0 offensive, 1 defensive).
	TVNP_AbstractAbility* locSquadAbility(const PLP_PredefinedSquad& aSquad, s32 aKind)
	{
		const PLP_Unit* unit = aSquad.GetMemberCount() > 0 ? aSquad.GetMemberUnit(0) : nullptr;
		const TVNP_SpecialAbility* abilities = unit ? static_cast<const TVNP_SpecialAbility*>(unit->GetSpecialAbility()) : nullptr;
		// Testing the list in the loop condition lets a squad without members or abilities fall
		// through to null. A kind other than 1 matches the offensive abilities.
		for (s32 i = 0; abilities && i < abilities->Count(); ++i)
			if (TVNP_AbstractAbility* ability = abilities->GetAt(i); ability && ability->IsDefensive() == (aKind == 1))
				return ability;
		return nullptr;
	}
}

void PLP_TangibleUI::PrivLeaveMode()
{
	// A linked callback replaces the local reset entirely: the mode and the queued flag are then
	// not touched here.
	if (myLinks.myLeaveModes)
		myLinks.myLeaveModes();
	else
	{
		PrivSetOrderMode(NO_ORDER_MODE);
		PrivSetQueuedFlag(false);
	}
}

const PLP_Unit* PLP_TangibleUI::PrivPickTarget(u32& aFlagsOut)
{
	// Emptied before the pick, so a mode can read a non-empty list as a target accepted in this
	// very frame.
	myOwnTargets.clear();
	myOtherTargets.clear();
	aFlagsOut = PickUnderCursor(true, -1);
	// Indexing the list relies on a pick that reports PICK_UNIT leaving at least one id in it. The
	// result can be null, so callers test it.
	return (aFlagsOut & PICK_UNIT) && myLinks.myUnits ? myLinks.myUnits->GetUnit(myMouseOverUnits[0]) : nullptr;
}

bool PLP_TangibleUI::UpdateRepairMode()
{
	if (PrivOnStrategicMap())
		return true;
	u32 flags = 0;
	const PLP_Unit* unit = PrivPickTarget(flags);
	if (unit)
	{
		if (!unit->myUnitType || !unit->myUnitType->IsSelectable())
			return true;
		const s32 maximum = unit->myUnitType->GetHealth();
		// A living unit of another team is refused, but one at zero health passes the team test. A
		// unit at 80 of 100 can be repaired, one at 100 of 100 cannot.
		if ((unit->GetTeam() != myLinks.myLocalTeam && unit->myHealth > 0) || unit->myHealth >= maximum)
		{
			// Nothing to repair there.
			SetCursorKind(CURSOR_REPAIR, false);
			myOtherTargets.push_back(unit->myId);
			return true;
		}
		myOwnTargets.push_back(unit->myId);
		SetCursorKind(CURSOR_REPAIR, true);
		if (myLinks.myPointer)
		{
			std::u16string text = PLP_FormatText(u"%s %d/%d", { PLP_LocText(myLinks.myTexts, "myTUIText.myHealth"), s32(unit->myHealth), maximum });
			if (text.size() > locTooltipLength)
				text.resize(locTooltipLength);
			myLinks.myPointer->SetToolTip(text.c_str());
			myTooltipShownFlag = true;
		}
		if (PrivButtonPressed(0))
		{
			// The order reads myOwnTargets, so it goes out before the mode is left. It is not
			// queued, unlike the repair that PrivRepairRule gives.
			if (myLinks.mySelection)
				(void)myLinks.mySelection->Repair(myOwnTargets, false);
			PrivLeaveMode();
		}
		else if (PrivButtonPressed(1))
			PrivLeaveMode();
		return true;
	}
	if (flags & PICK_GROUND)
	{
		SetCursorKind(CURSOR_REPAIR, false);
		if (PrivButtonPressed(1))
			PrivLeaveMode();
	}
	return true;
}

bool PLP_TangibleUI::UpdateFollowMode()
{
	if (PrivOnStrategicMap())
		return true;
	u32 flags = 0;
	const PLP_Unit* unit = PrivPickTarget(flags);
	if (unit && unit->myUnitType && unit->myUnitType->IsSelectable())
	{
		const bool followableFlag = unit->GetTeam() == myLinks.myLocalTeam && unit->GetMover();
		if (followableFlag)
			myOwnTargets.push_back(unit->myId);
		SetCursorKind(CURSOR_FOLLOW, followableFlag);
		if (PrivButtonPressed(0))
		{
			// PrivPickTarget emptied the list, so an entry here means this unit may be followed. A
			// click on another selectable unit orders nothing but still ends the mode.
			if (!myOwnTargets.empty() && myLinks.mySelection)
				myLinks.mySelection->Follow(*unit);
			PrivLeaveMode();
			return true;
		}
	}
	else if (flags & PICK_GROUND)
		SetCursorKind(CURSOR_FOLLOW, false);
	if (PrivButtonPressed(1))
		PrivLeaveMode();
	return true;
}

bool PLP_TangibleUI::BlowSelected()
{
	if (PrivOnStrategicMap() || !myLinks.mySelection || !myLinks.mySquads)
		return true;
	for (s32 id : myLinks.mySelection->GetSquads())
	{
		const PLP_PredefinedSquad* squad = myLinks.mySquads->GetSquad(id);
		// One blower per squad: the inner loop stops at the first member that has one.
		for (u32 m = 0; squad && m < squad->GetMemberCount(); ++m)
			if (const PLP_Unit* unit = squad->GetMemberUnit(m); unit && unit->myHasBlowerFlag)
			{
				if (myLinks.myBlowerBlow)
					myLinks.myBlowerBlow(squad->GetMemberId(m));
				break;
			}
	}
	// Once: a mode that stayed would blow again every frame.
	PrivLeaveMode();
	return true;
}

bool PLP_TangibleUI::FindBridgePlacement(QC_Vector3f& aStartOut, QC_Vector3f& anEndOut)
{
	PLP_Unit* unit = myLinks.mySelection ? myLinks.mySelection->GetFirstBridgeLayer() : nullptr;
	PLP_BridgeLayer* layer = unit ? unit->GetBridgeLayer() : nullptr;
	// Both terrain tests are required, since without them no candidate could be judged.
	if (!layer || !myLinks.myBridgeEndFits || !myLinks.myBridgeSpansWater)
		return false;
	const f32 length = layer->myBridgeLength;
	if (length <= 0.0f)
		return false;
	QC_Vector3f direction(1.0f, 0.0f, 0.0f);
	const f32 turnCos = std::cos(locBridgeTurn);
	const f32 turnSin = std::sin(locBridgeTurn);
	for (s32 ring = locBridgeRings; ring >= 1; --ring)
	{
		// The rings run inwards: a bridge of length 20 tries radii 10, 8, 6, 4 and 2. The start
		// lies that far from the pointer and the bridge runs back across it, so the first ring
		// puts the pointer at mid-span.
		const f32 radius = f32(ring) * length * 0.1f;
		for (s32 candidate = 0; candidate < locBridgeCandidates; ++candidate)
		{
			// Turns the horizontal unit vector in place and keeps its length. The first candidate
			// is about (0.946, 0, -0.324); the direction carries over from ring to ring.
			direction = QC_Vector3f(direction.x * turnCos + direction.z * turnSin, 0.0f, direction.z * turnCos - direction.x * turnSin);
			QC_Vector3f start(myGroundPoint.x + direction.x * radius, 0.0f, myGroundPoint.z + direction.z * radius);
			if (!myLinks.myBridgeEndFits(start, layer->myMaxAngle))
				continue;
			QC_Vector3f end(start.x - direction.x * length, 0.0f, start.z - direction.z * length);
			// Both heights begin at 0, so only heights written by the linked tests can make the
			// ends differ here.
			if (!myLinks.myBridgeEndFits(end, layer->myMaxAngle) || !myLinks.myBridgeSpansWater(start, end) ||
				std::fabs(start.y - end.y) >= locBridgeHeightStep)
				continue;
			// The first candidate that passes wins, so outer rings are preferred. The search shows
			// the preview itself and hides it when all candidates fail.
			myBridgePreview->Show(*layer, start, end);
			aStartOut = start;
			anEndOut = end;
			return true;
		}
	}
	myBridgePreview->Hide();
	return false;
}

void PLP_TangibleUI::OrderLayBridge(const QC_Vector3f& aStart, const QC_Vector3f& anEnd)
{
	if (PrivOnStrategicMap() || !myLinks.mySelection || !myLinks.mySquads)
		return;
	const std::vector<s32> squads = myLinks.mySelection->GetSquads();
	const PLP_PredefinedSquad* squad = squads.empty() ? nullptr : myLinks.mySquads->GetSquad(squads[0]);
	const PLP_Unit* unit = squad ? squad->GetFirstAliveUnit() : nullptr;
	const PLP_BridgeLayer* layer = unit ? unit->GetBridgeLayer() : nullptr;
	if (!layer)
		return;
	// Each end's way for the bridge layer: its path's length, else the
	// straight distance, or unreachable when that way is blocked.
	s32 blockedEnds = 0;
	// A path length of 0 still counts as a path; a negative one means none. The lambda also counts
	// blocked ends, so both must be measured before blockedEnds is read.
	auto reach = [&](const QC_Vector3f& anEnd) {
		const f32 path = myLinks.myPathLength ? myLinks.myPathLength(anEnd, unit->myPosition) : -1.0f;
		if (path >= 0.0f)
			return path;
		if (myLinks.myStraightWayBlocked && myLinks.myStraightWayBlocked(anEnd, unit->myPosition))
		{
			++blockedEnds;
			return locUnreachable;
		}
		return locDistance(anEnd, unit->myPosition);
	};
	const f32 startReach = reach(aStart);
	const f32 endReach = reach(anEnd);
	// One end within reach is enough, because the layer works from that side.
	if (blockedEnds == 2)
		return;
	// The nearer end is approached, and a tie goes to the start. With reaches of 30 and 45 that is
	// the start; with a blocked start at 100000 and 45 it is the end.
	const QC_Vector3f& approach = startReach <= endReach ? aStart : anEnd;
	const QC_Vector3f& far = startReach <= endReach ? anEnd : aStart;
	QC_Vector3f u(far.x - approach.x, far.y - approach.y, far.z - approach.z);
	const f32 length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
	// Guards the division. If the ends coincide, u stays zero and the layer is sent to the end
	// itself.
	if (length > 0.0f)
		u = QC_Vector3f(u.x / length, u.y / length, u.z / length);
	const f32 offset = layer->myBridgeOffset;
	// The layer stops short of the near end, on the bridge's own line: with that end at x 0, the
	// far one at x 20 and an offset of 4, it stands at x -4.
	const QC_Vector3f point(approach.x - u.x * offset, approach.y - u.y * offset, approach.z - u.z * offset);
	myLinks.mySelection->PlanGroupMove(point, far, myFormationDragFlag, false, 10.0f, myDragSpread);
	(void)myLinks.mySelection->MoveTo(false, false);
	// Laid from the point the move was just planned to, so this follows the move. The angle is 0
	// along +z and a quarter turn along +x.
	myLinks.mySelection->LayBridge(point, std::atan2(u.x, u.z));
	// Reached only once the order is out; the early returns above leave the mode on.
	PrivSetOrderMode(NO_ORDER_MODE);
}

bool PLP_TangibleUI::UpdateLayBridgeMode()
{
	if (PrivOnStrategicMap())
		return true;
	const u32 flags = PickUnderCursor(true, -1);
	// Ground above the water level skips the placement search altogether.
	const bool waterFlag = (flags & PICK_GROUND) && myGroundPoint.y < myLinks.myWaterLevel;
	QC_Vector3f start;
	QC_Vector3f end;
	if (waterFlag && FindBridgePlacement(start, end))
	{
		if (myLinks.mySelection)
			myLinks.mySelection->ClearMoveMarkers();
		if (PrivButtonReleased(0) || PrivButtonPressed(0))
		{
			OrderLayBridge(start, end);
			return true;
		}
		if (PrivButtonPressed(1))
			PrivLeaveMode();
		return true;
	}
	// On ground where no bridge fits, a left click orders nothing and the mode stays on.
	if (flags & PICK_GROUND)
	{
		if (myLinks.mySelection)
			myLinks.mySelection->ShowDeniedMarker(myGroundPoint);
		if (PrivButtonPressed(1))
			PrivLeaveMode();
	}
	return true;
}

bool PLP_TangibleUI::UpdateRallyPointMode()
{
	const u32 flags = PickUnderCursor(true, -1);
	if (flags & PICK_GROUND)
	{
		// A click does not end the mode here, so the point can be placed again until a right press
		// or the callback ends it.
		SetCursorKind(CURSOR_SET_LZ, true);
		if (PrivButtonPressed(0) && myLinks.myPlaceRallyPoint)
			myLinks.myPlaceRallyPoint(myGroundPoint);
	}
	else
		SetCursorKind(CURSOR_SET_LZ_OOZ, false);
	if (PrivButtonPressed(1))
		PrivLeaveMode();
	return true;
}

bool PLP_TangibleUI::UpdatePlaceRequestMode()
{
	(void)PickUnderCursor(true, -1);
	// The pick runs for the state it leaves behind, such as the ground point; the only button
	// handled here is the right one.
	if (PrivButtonPressed(1))
		PrivLeaveMode();
	return true;
}

bool PLP_TangibleUI::UpdateMapSignalMode()
{
	// Tested before the pick, so the frame that leaves the mode sends no signal.
	if (PrivButtonPressed(1))
	{
		PrivLeaveMode();
		myBoxSelectingFlag = false;
		return true;
	}
	SetCursorKind(CURSOR_MOVE, true);
	const u32 flags = PickUnderCursor(true, -1);
	if ((flags & PICK_GROUND) && PrivButtonPressed(0) && myLinks.mySendMapSignal)
		myLinks.mySendMapSignal(myGroundPoint);
	return true;
}

bool PLP_TangibleUI::UpdateAbilityMode(s32 aKind)
{
	if (PrivButtonPressed(1))
	{
		PrivLeaveMode();
		myBoxSelectingFlag = false;
		return true;
	}
	// The ability: the first selected squad of the active type with one
	// of this kind.
	TVNP_AbstractAbility* ability = nullptr;
	const PLCO_UnitType* activeType = myLinks.mySelection ? myLinks.mySelection->GetActiveUnitType() : nullptr;
	// The conditional yields a vector by value, which the range loop keeps alive. Without a
	// selection it is empty and no ability is found.
	for (s32 id : myLinks.mySelection ? myLinks.mySelection->GetSquads() : std::vector<s32>())
	{
		const PLP_PredefinedSquad* squad = myLinks.mySquads ? myLinks.mySquads->GetSquad(id) : nullptr;
		if (squad && squad->myUnitType == activeType)
			if ((ability = locSquadAbility(*squad, aKind)) != nullptr)
				break;
	}
	if (!ability)
	{
		PrivLeaveMode();
		return true;
	}
	// Fires on the mode's first frame, without a click. The selection needs no test from here on,
	// because the ability was found through it.
	if (ability->NeedsNoTarget())
	{
		myLinks.mySelection->UseAbility(ability->GetId());
		PrivLeaveMode();
		return true;
	}
	const u32 flags = PickUnderCursor(true, -1);
	const PLP_Unit* target = nullptr;
	bool validFlag = false;
	if (ability->CanTargetUnits() && !myMouseOverUnits.empty() && myLinks.myUnits)
	{
		const PLP_Unit* unit = myLinks.myUnits->GetUnit(myMouseOverUnits[0]);
		const bool enemyFlag = unit && unit->GetTeam() != myLinks.myLocalTeam && unit->myHealth > 0;
		// An ability that can target enemies accepts only living units of other teams; one that
		// cannot accepts whatever unit was found.
		if (unit && (enemyFlag || !ability->CanTargetEnemies()))
		{
			target = unit;
			validFlag = ability->IsInRange(unit->myPosition) && !IsOrderRestricted(&unit->myPosition);
			s32 kind = ability->GetCursor();
			if (kind == CURSOR_ATTACK)
			{
				const s32 status = GetUnitAttackStatus(*unit);
				kind = status == 1 ? s32(CURSOR_ATTACK) : status == 2 ? s32(CURSOR_ATTACK_OOLOF) : s32(CURSOR_ATTACK_OOR);
			}
			SetCursorKind(validFlag ? kind : s32(CURSOR_ATTACK_OOR), true);
		}
	}
	// A unit that was refused above leaves target null, so the ground behind it is still
	// considered.
	if (!target && (flags & PICK_GROUND) && ability->CanTargetArea(myGroundPoint) && IsInsidePlayfield())
	{
		validFlag = ability->IsInRange(myGroundPoint) && !IsOrderRestricted(&myGroundPoint);
		s32 kind = ability->GetCursor();
		if (kind == CURSOR_ATTACK && !ability->IsInRange(myGroundPoint))
			kind = CURSOR_ATTACK_OOR;
		SetCursorKind(validFlag ? kind : s32(CURSOR_MOVE_NOT_ALLOWED), true);
	}
	// Covers finding no target as well as one refused for range or restriction. A release is then
	// ignored and the mode stays.
	if (!validFlag)
	{
		SetCursorKind(CURSOR_MOVE_NOT_ALLOWED, true);
		return true;
	}
	// The order goes out on the release, where repair and follow act on the press.
	if (PrivButtonReleased(0))
	{
		if (target)
			myLinks.mySelection->UseAbilityOnUnit(ability->GetId(), *target);
		else
			myLinks.mySelection->UseAbilityAtPosition(ability->GetId(), myGroundPoint);
		PrivLeaveMode();
	}
	return true;
}

bool PLP_TangibleUI::UpdateTacticalAidMode()
{
	// Without a chosen aid this returns false, the one case where the step reports that it did
	// nothing.
	const PLCO_SupportThing* aid = myLinks.myChosenTacticalAid ? myLinks.myChosenTacticalAid() : nullptr;
	if (!aid)
		return false;
	// An aid that strikes a rectangle takes two clicks: where the strike
	// starts, then its direction.
	const bool twoClickFlag = aid->HasRectangularTargetArea();
	// With a two-click aid whose start is set, the first right press only takes that start back;
	// the next one leaves the mode.
	if (PrivButtonPressed(1))
	{
		if (!twoClickFlag || !myAimArmedFlag)
		{
			PrivLeaveMode();
			myAimArmedFlag = false;
			myBoxSelectingFlag = false;
		}
		else
			myAimClickFlag = myAimArmedFlag = false;
		return true;
	}
	const u32 flags = PickUnderCursor(true, -1);
	if (IsOutsideTacticalAidArea(myGroundPoint) && (flags & PICK_GROUND))
	{
		if (PrivButtonPressed(0) && myLinks.myPlayerAction)
			myLinks.myPlayerAction(ACTION_TA_OUTSIDE_RESTRICTED_AREA);
		SetCursorKind(CURSOR_SUPPORT_NOT_ALLOWED, true);
		return true;
	}
	// The target: the unit on the ray, else the ground.
	QC_Vector3f target = myGroundPoint;
	bool targetedFlag = false;
	if (!myMouseOverUnits.empty() && myLinks.myUnits)
		if (const PLP_Unit* unit = myLinks.myUnits->GetUnit(myMouseOverUnits[0]))
		{
			target = unit->myPosition;
			targetedFlag = true;
		}
	const bool inputBlockedFlag = myLinks.myIsInputBlocked && myLinks.myIsInputBlocked();
	// Once the start is set, the pointer may leave the ground or the playfield, since it then only
	// gives the direction.
	if (!(((flags & PICK_GROUND) && IsInsidePlayfield()) || myAimArmedFlag))
	{
		SetCursorKind(CURSOR_SUPPORT_OUTSIDE, true);
		return true;
	}
	SetCursorKind(CURSOR_SUPPORT, true);
	if (!PrivButtonPressed(0))
	{
		if (myAimClickFlag && myLinks.myCloseTacticalAids)
			myLinks.myCloseTacticalAids();
		// The strike is sent on the release that follows the deciding press. The release of a
		// two-click aid's first click is passed over, because that click left myAimClickFlag
		// false.
		if (PrivButtonReleased(0) && myAimClickFlag && !inputBlockedFlag)
		{
			if (myLinks.myUseSupportWeapon)
				myLinks.myUseSupportWeapon(myAimFirstPoint, myGroundPoint);
			myAimClickFlag = false;
		}
		return true;
	}
	// Blocked input drops the press before it can change the aim.
	if (inputBlockedFlag)
		return true;
	if (!twoClickFlag || myAimArmedFlag)
	{
		// Keeps the second click from overwriting the start. A one-click aid comes here unarmed,
		// so the same press sets its point and readies the strike.
		if (!myAimArmedFlag)
			myAimFirstPoint = targetedFlag ? target : myGroundPoint;
		myAimClickFlag = myAimArmedFlag = true;
	}
	else
	{
		// The first of two clicks: where the strike starts.
		myAimFirstPoint = myGroundPoint;
		myAimArmedFlag = true;
	}
	return true;
}
