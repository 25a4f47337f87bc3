// The in-world interface's object, set-up, per-frame step, pick and order
// restrictions.
#include "PLP_TangibleUI.h"

#include "PLP_BridgePreview.h"

#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_UnitType.h"
#include "PL3D_Rep.h"
#include "PLP_EffectContext.h"
#include "PLP_EffectWorld.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleSelection.h"
#include "PLP_Unit.h"
#include "PLP_TextFormat.h"
#include "PLP_UnitContainer.h"
#include "QC_Debug.h"
#include "QG_Device.h"
#include "QI_Time.h"
#include "QR_Surface.h"

#include <algorithm>
#include <cmath>

namespace
{
	// A null node reads as 0, so callers pass optional data without checking it. Init relies on
	// this, since its root node may be null.
	f32 locTangibleNumber(const Ice* aNode, const char* aName)
	{
		return aNode ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode) : 0.0f;
	}
}

std::unique_ptr<PLP_TangibleUI> PLP_TangibleUI::Create(const Links& someLinks, const Ice* aData, const Ice* aRoot,
	const char* aGroupSelectMarkerFile, const char* aBuildingSelectMarkerFile, f32 aGroupSelectRadius)
{
	// The constructor already registers the object, so GetCurrent returns it while Init runs. When
	// Init fails, leaving this scope destroys the object, and the destructor releases whatever
	// Init had made by then.
	auto tangible = std::make_unique<PLP_TangibleUI>(someLinks);
	tangible->myGroupSelectRadius = aGroupSelectRadius;
	tangible->myGroupSelectMarkerFadeoutTime = locTangibleNumber(aData, "myGroupSelectMarkerFadeoutTime");
	tangible->myGroupSelectMarkerHeight = locTangibleNumber(aData, "myGroupSelectMarkerHeight");
	if (!tangible->Init(aRoot, aGroupSelectMarkerFile, aBuildingSelectMarkerFile))
		return nullptr;
	return tangible;
}

// The links are copied by value: a later change to the caller's copy does not reach this object,
// which is why SetLocalTeam exists. The raw pointers in them are still used by the destructor, so
// the pointer device and the effects' world must outlive the interface.
PLP_TangibleUI::PLP_TangibleUI(const Links& someLinks) : myLinks(someLinks), myBridgePreview(std::make_unique<PLP_BridgePreview>())
{
	myMouseOverUnits.reserve(MAX_UNITS);
	myOwnTargets.reserve(MAX_UNITS);
	myOtherTargets.reserve(MAX_UNITS);
	myOrderTargets.reserve(MAX_UNITS);
	myBoxBuildings.reserve(MAX_UNITS);
	ourCurrent = this;
}

PLP_TangibleUI::~PLP_TangibleUI()
{
	if (myLinks.myPointer)
		myLinks.myPointer->ClearToolTip();
	// Another instance may have registered itself since. If B is made while A lives, deleting A
	// must leave B reachable.
	if (ourCurrent == this)
		ourCurrent = nullptr;
	// A marker exists only if Init found both myEffects and its world, so neither is checked again
	// here.
	if (myGroupSelectMarker)
		myLinks.myEffects->myWorld->ReleaseRep(myGroupSelectMarker, 0.0f);
	// The borders' surfaces are the interface's own.
	for (Border* border : { &myPlayfieldBorder, &myForestBorder, &myMinRangeBorder, &myMaxRangeBorder, &myLineOfFireBorder })
	{
		// Each surface must belong to one border alone. Border copies its pointer when it is
		// copied, and the same surface in two of the five would be deleted twice.
		delete border->mySurface;
		border->mySurface = nullptr;
	}
}

// Both file names are required, even where no effects' world exists to make a marker in. A false
// return can leave the object partly set up, but it can still be destroyed.
bool PLP_TangibleUI::Init(const Ice* aRoot, const char* aGroupSelectMarkerFile, const char* aBuildingSelectMarkerFile)
{
	if (!aGroupSelectMarkerFile || !*aGroupSelectMarkerFile)
	{
		QC_ERROR("DESIGNTEAM: No filename set for group select marker model, can't load");
		return false;
	}
	// Without a world the marker stays null and the set-up goes on; code that uses the marker has
	// to allow for that.
	if (myLinks.myEffects && myLinks.myEffects->myWorld)
	{
		myGroupSelectMarker = myLinks.myEffects->myWorld->CreateProjectile(aGroupSelectMarkerFile, QC_Vector3f(0.0f, 0.0f, 0.0f));
		if (!myGroupSelectMarker)
		{
			QC_ERROR("DESIGNTEAM: The group select marker model '%s' could not be made", aGroupSelectMarkerFile);
			return false;
		}
		if (myGroupSelectMarker->IsVisibleFlag())
			myGroupSelectMarker->SetVisible(false);
	}
	if (!aBuildingSelectMarkerFile || !*aBuildingSelectMarkerFile)
	{
		QC_ERROR("DESIGNTEAM: No filename set for building select marker model, can't load");
		return false;
	}
	mySelectedBuildings.reserve(16);
	myCoverSystemRadius = locTangibleNumber(aRoot, "myCoverSystemRadius");
	myCoverSystemDelay = locTangibleNumber(aRoot, "myCoverSystemDelay");
	myCoverSystemForestRadius = locTangibleNumber(aRoot, "myCoverSystemForestRadius");
	myCoverSystemForestDelay = locTangibleNumber(aRoot, "myCoverSystemForestDelay");
	const f32 speed = locTangibleNumber(aRoot, "myDeploymentPulseSpeed");
	const f32 depth = locTangibleNumber(aRoot, "myDeploymentPulseDepth");
	// A value of 0 or less, which is also what a null root gives, keeps the member's default
	// (speed 1.0, depth 0.5).
	if (speed > 0.0f)
		myDeploymentPulseSpeed = speed;
	if (depth > 0.0f)
		myDeploymentPulseDepth = depth;
	myDeploymentPulseSpeed = std::max(myDeploymentPulseSpeed, 0.0f);
	// Depth ends between 0 and 1: 1.4 in the data becomes 1.0, while -0.2 was passed over above
	// and leaves 0.5.
	myDeploymentPulseDepth = std::clamp(myDeploymentPulseDepth, 0.0f, 1.0f);
	return PrivReadBorders(aRoot);
}

bool PLP_TangibleUI::PrivHeld(const char* anAction) const
{
	// Calling an empty std::function throws, so the link is tested first, and an unset one counts
	// as not held.
	return myLinks.myIsActionHeld && myLinks.myIsActionHeld(anAction);
}

bool PLP_TangibleUI::PrivButtonDown(u32 aButton) const
{
	return myLinks.myPointer && myLinks.myPointer->IsButtonDown(aButton);
}

bool PLP_TangibleUI::PrivButtonPressed(u32 aButton) const
{
	return myLinks.myPointer && myLinks.myPointer->WasButtonPressed(aButton);
}

bool PLP_TangibleUI::PrivButtonReleased(u32 aButton) const
{
	return myLinks.myPointer && myLinks.myPointer->WasButtonReleased(aButton);
}

bool PLP_TangibleUI::PrivReplaying() const
{
	return myLinks.myIsReplaying && myLinks.myIsReplaying();
}

void PLP_TangibleUI::PrivSetOrderMode(s32 aMode)
{
	// Without the link the request is dropped, and PrivOrderMode goes on answering NO_ORDER_MODE.
	if (myLinks.myOrderMode)
		*myLinks.myOrderMode = aMode;
}

void PLP_TangibleUI::PrivSetQueuedFlag(bool aFlag)
{
	if (myLinks.myOrderModeQueuedFlag)
		*myLinks.myOrderModeQueuedFlag = aFlag;
}

bool PLP_TangibleUI::PrivHasSquads() const
{
	return myLinks.mySelection && !myLinks.mySelection->GetSquads().empty();
}

void PLP_TangibleUI::GetCursorPosition(f32& aXOut, f32& aYOut) const
{
	// Without a pointer device this gives the top left corner, which callers cannot tell from a
	// real position there.
	aXOut = myLinks.myPointer ? myLinks.myPointer->GetX() : 0.0f;
	aYOut = myLinks.myPointer ? myLinks.myPointer->GetY() : 0.0f;
}

bool PLP_TangibleUI::IsStackOrSelectTypeModifierHeld() const
{
	return PrivHeld("STACK_MODIFIER") || PrivHeld("SELECT_TYPE_MODIFIER");
}

bool PLP_TangibleUI::IsClick() const
{
	// The sides are fractions of the screen, so on 1024 x 768 the limits are about 10 and 7.7
	// pixels. The differences are signed: the rectangle must hold its smaller corner first, or a
	// large drag would pass as a click.
	return myDragRect[2] - myDragRect[0] < 0.01f && myDragRect[3] - myDragRect[1] < 0.01f;
}

void PLP_TangibleUI::SelectBuilding(PLP_Building* aBuilding)
{
	mySelectedBuildings.clear();
	if (aBuilding)
		mySelectedBuildings.push_back(aBuilding);
}

void PLP_TangibleUI::DropPendingClick()
{
	// An armed target order is not touched; without a ground order there is nothing to drop.
	if (!myGroundOrderFlag)
		return;
	myOrderDragTime = 0.0;
	if (myLinks.mySelection)
		myLinks.mySelection->ClearMoveMarkers();
	myFormationDragFlag = false;
}

bool PLP_TangibleUI::IsInsidePlayfield() const
{
	// The rectangle is min x, min z, max x, max z, hence z against entries 1 and 3. A point on the
	// edge counts as outside. So does the zero point left by a pick that missed the ground, as
	// long as the rectangle starts at 0, 0.
	const f32* p = myLinks.myPlayfield;
	return myGroundPoint.x > p[0] && myGroundPoint.x < p[2] && myGroundPoint.z > p[1] && myGroundPoint.z < p[3];
}

bool PLP_TangibleUI::IsOrderRestricted(const QC_Vector3f* aPoint)
{
	if (!myRestrictions.HasMask() || !myRestrictions.IsMaskEnabled())
		return false;
	QC_Vector3f point;
	if (aPoint)
		point = *aPoint;
	else
	{
		f32 x = 0.0f;
		f32 y = 0.0f;
		GetCursorPosition(x, y);
		// Where the pointer's ray misses the ground there is no point to judge, so nothing is
		// refused.
		if (!myLinks.myScreenToWorld || !myLinks.myScreenToWorld(x, y, point))
			return false;
	}
	if (!myRestrictions.RefusesOrderAt(point))
		return false;
	// Update puts the cursor back to standard every frame, so the refusal has to be tested again
	// each frame for this look to stay.
	myCursorKind = CURSOR_MOVE_NOT_ALLOWED;
	return true;
}

void PLP_TangibleUI::ShowUnitTooltip(u16 aUnitId)
{
	// Each lookup yields null if the one before it failed, so one test of the last result covers a
	// bad id, an empty slot, a missing squad and a squad with nobody alive.
	const PLP_Unit* unit = aUnitId < MAX_UNITS && myLinks.myUnits ? myLinks.myUnits->GetUnit(aUnitId) : nullptr;
	const PLP_PredefinedSquad* squad = unit && myLinks.mySquads ? myLinks.mySquads->GetSquad(unit->mySquadId) : nullptr;
	const PLP_Unit* first = squad ? squad->GetFirstAliveUnit() : nullptr;
	if (!first || !myLinks.myPointer)
		return;
	std::u16string text = unit->myOwner ? std::u16string(unit->myOwner->myName) : PLP_LocText(myLinks.myTexts, "myToolTips.myNeutralUnit");
	text += u"\n";
	if (squad->myUnitType && squad->myUnitType->GetUIName())
		text += squad->myUnitType->GetUIName();
	const s32 maximum = first->myUnitType ? s32(first->myUnitType->GetHealth()) : 0;
	text += u"\n" + PLP_FormatText(u"%s %d/%d", { PLP_LocText(myLinks.myTexts, "myTUIText.myHealth"), s32(first->myHealth), maximum });
	if (squad->IsMostlyInForest())
		text += u"\n" + PLP_LocText(myLinks.myTexts, "myTUIText.myInForest");
	myLinks.myPointer->SetToolTip(text.c_str());
	// Update clears the tooltip on the next frame only if this flag is set, which leaves tooltips
	// set by others alone.
	myTooltipShownFlag = true;
}

PLP_Unit* PLP_TangibleUI::PrivPickAt(f32 aX, f32 aY, bool anAnyUnitFlag, s32 aTypeFilter)
{
	QC_Vector3f origin;
	QC_Vector3f direction;
	if (!myLinks.myUnits || !myLinks.myScreenRay || !myLinks.myScreenRay(aX, aY, origin, direction))
		return nullptr;
	PLP_UnitContainer::PickContext context;
	// The context wants pixels, the unit that myProject also returns: 0.5 across a screen 1024
	// wide becomes 512.
	context.myMouse[0] = aX * myLinks.myScreenSize[0];
	context.myMouse[1] = aY * myLinks.myScreenSize[1];
	context.myLocalTeam = myLinks.myLocalTeam;
	context.myProject = myLinks.myProject;
	context.myProjectedSize = myLinks.myProjectedSize;
	if (myLinks.mySelection)
	{
		context.mySelectedSquads = myLinks.mySelection->GetSquads();
		PLP_TangibleSelection* selection = myLinks.mySelection;
		// The lambda holds the raw selection pointer. That is enough because the context is a
		// local that ends with this call.
		context.myTargeting = [selection](const PLP_Unit& aUnit) { return selection->GetAttackStatus(aUnit); };
	}
	bool screenHitFlag = false;
	// Set only while neither squads nor buildings are selected, when there is nothing that could
	// be given an order against another team's unit.
	const bool ownTeamFlag = context.mySelectedSquads.empty() && mySelectedBuildings.empty();
	return myLinks.myUnits->PickUnitAlongRay(origin, direction, ownTeamFlag, screenHitFlag, anAnyUnitFlag, aTypeFilter, context);
}

void PLP_TangibleUI::PrivStartDragAtCursor(f32& aXOut, f32& aYOut)
{
	// Start, end and rectangle all collapse onto the cursor, so IsClick holds until the drag is
	// widened.
	GetCursorPosition(aXOut, aYOut);
	myDragStart[0] = myDragEnd[0] = aXOut;
	myDragStart[1] = myDragEnd[1] = aYOut;
	myDragRect[0] = myDragRect[2] = aXOut;
	myDragRect[1] = myDragRect[3] = aYOut;
}

// The unit found is appended to myMouseOverUnits, which is not emptied here. Update empties it at
// the start of the frame; a caller that picks again in the same frame must clear it first, or the
// older hit stays in front and PICK_UNIT is reported even if the new ray finds nothing. The call
// also restarts the drag at the cursor, so it must not run in the middle of a box selection.
u32 PLP_TangibleUI::PickUnderCursor(bool anAnyUnitFlag, s32 aTypeFilter)
{
	f32 x = 0.0f;
	f32 y = 0.0f;
	PrivStartDragAtCursor(x, y);

	if (PLP_Unit* unit = PrivPickAt(x, y, anAnyUnitFlag, aTypeFilter); unit && myMouseOverUnits.size() < MAX_UNITS)
		myMouseOverUnits.push_back(unit->myId);
	myBoxBuildings.clear();

	u32 flags = myMouseOverUnits.empty() ? 0u : u32(PICK_UNIT);
	QC_Vector3f point;
	if (myLinks.myScreenToWorld && myLinks.myScreenToWorld(x, y, point))
	{
		myGroundPoint = point;
		myLastGroundPoint = point;
		const bool rightHeldFlag = PrivButtonDown(1);
		// The press point follows the cursor until the right button has been down for two frames
		// running. On the first frame of a press it is still set, from the second on it stays,
		// which makes it the place where the press began.
		if (!(rightHeldFlag && myRightHeldLastFrameFlag))
			myRightPressPoint = point;
		f32 a[2] = {};
		f32 b[2] = {};
		if (myLinks.myProject && myLinks.myProject(myRightPressPoint, a) && myLinks.myProject(myLastGroundPoint, b))
		{
			const f32 dx = (a[0] - b[0]) / myLinks.myScreenSize[0];
			const f32 dy = (a[1] - b[1]) / myLinks.myScreenSize[1];
			// The distance is in screen fractions. 0.2 gives 7.5 * 0.2 + 0.3 = 1.8; anything below
			// about 0.093 stays at 1, and from about 0.627 on the spread is held at 5.
			myDragSpread = std::clamp(7.5f * std::sqrt(dx * dx + dy * dy) + 0.3f, 1.0f, 5.0f);
		}
		else
			myDragSpread = 1.0f;
		flags |= PICK_GROUND;
	}
	else
	{
		// Only the current point is zeroed; myLastGroundPoint and myRightPressPoint keep their
		// last hit.
		myGroundPoint = QC_Vector3f(0.0f, 0.0f, 0.0f);
		myDragSpread = 1.0f;
	}
	return flags;
}

// The order of the step matters: first the state that lasts one frame is reset, then one mode runs
// and may set it again, then the hover tooltip fills in if nothing was picked, and the button
// memory is updated last.
bool PLP_TangibleUI::Update()
{
	myMouseOverUnits.clear();
	if (myLinks.myHideHelpBox)
		myLinks.myHideHelpBox();
	myMoveBackwardsFlag = false;
	SetCursorKind(CURSOR_STANDARD, true);
	const bool aimingFlag = myLinks.myIsAimingTacticalAid && myLinks.myIsAimingTacticalAid();
	if (!aimingFlag)
		myAimClickFlag = myAimArmedFlag = false;
	// Last frame's state is saved before the flag is cleared, so that ShowRangeRings can tell
	// whether the rings were already on.
	myRangeRingsLastFlag = myRangeRingsFlag;
	myRangeRingsFlag = false;
	myAttackAreaFlag = false;
	// Seconds left, stopped at 0 because IsAttackAreaShown takes anything above 0 as visible.
	myAttackAreaFade = std::max(myAttackAreaFade - QI_Time::ourElapsedTime.load(), 0.0f);
	// Last frame's unit tooltip goes; the pick below shows this frame's.
	if (myTooltipShownFlag && myLinks.myPointer)
		myLinks.myPointer->ClearToolTip();
	myTooltipShownFlag = false;

	// The fade in front of a change of direct fire; the change at its end.
	if (TickOverlayFade(myOverlayFade))
		(void)ToggleDirectFire(myOverlayFade.myRequestedState);

	// One branch runs per frame, in this priority: map signal, tactical aid, then the order mode.
	// Direct fire, box selection and the idle pointer share the case without an order mode. A
	// replay skips the order modes but can still select.
	if (myLinks.myIsPlacingMapSignal && myLinks.myIsPlacingMapSignal())
		(void)UpdateMapSignalMode();
	else if (aimingFlag)
	{
		// An aid taken away while it is aimed ends the aim; the match goes
		// on.
		if (!UpdateTacticalAidMode())
		{
			QC_LOG("PLP_TangibleUI::Update(): the tactical aid aimed is no longer the player's; the aim ends");
			myAimClickFlag = myAimArmedFlag = false;
			PrivLeaveMode();
		}
	}
	else if (PrivOrderMode() == NO_ORDER_MODE)
	{
		if (myDirectFireState == DIRECT_FIRE_ON)
			UpdateDirectFire();
		else if (myBoxSelectingFlag)
		{
			(void)CommitBuildingSelection();
			if (!CommitUnitSelection())
				QC_ERROR("PLP_TangibleUI::Update(): a selection observer failed");
		}
		else if (!PrivHeld("SWITCH_MOUSELOOK"))
			(void)UpdateIdlePointer();
	}
	else if (!PrivReplaying())
		(void)UpdateOrderMode();

	// The conditions before the pick protect its side effects: it would restart a running box drag
	// and add to a list already filled. PICK_UNIT guarantees that the list has a first entry.
	if (!myBoxSelectingFlag && myMouseOverUnits.empty() && myBoxBuildings.empty() && (PickUnderCursor(true, -1) & PICK_UNIT))
		ShowUnitTooltip(myMouseOverUnits[0]);

	// Updated after the mode steps, so on the frame of a release they still see how long the
	// button was held.
	if (PrivButtonDown(0))
		myLeftHeldTime += f64(QI_Time::ourElapsedTime.load());
	else
		myLeftHeldTime = 0.0;
	// Must stay behind every pick of the frame: PickUnderCursor compares it with the present state
	// to find the start of a right press.
	myRightHeldLastFrameFlag = PrivButtonDown(1);
	return true;
}

const char* PLP_TangibleUI::PrivHelpBoxEntry(s32 aMode) const
{
	switch (aMode)
	{
	case ORDER_MODE_FORCE_ATTACK:
		return "myHelpBoxes.myForceAttackOrder";
	case ORDER_MODE_MOVE:
		return "myHelpBoxes.myMoveOrder";
	case ORDER_MODE_MOVE_BACKWARDS:
		return "myHelpBoxes.myMoveBackwardsOrder";
	case ORDER_MODE_REPAIR:
		return "myHelpBoxes.myRepairOrder";
	case ORDER_MODE_STACK:
		// While the "STACK" key itself is held the mode shows no help box.
		return myLinks.myIsActionHeld && myLinks.myIsActionHeld("STACK") ? nullptr : "myHelpBoxes.myStackOrder";
	case ORDER_MODE_FOLLOW:
		return "myHelpBoxes.myFollowOrder";
	case ORDER_MODE_LAY_BRIDGE:
		return "myHelpBoxes.myLayBridgeOrder";
	case ORDER_MODE_DROP_ZONE:
		return "myHelpBoxes.mySetDropzoneOrder";
	case ORDER_MODE_REQUEST:
		return "myHelpBoxes.myPlaceRequestOrder";
	case ORDER_MODE_OFFENSIVE_ABILITY:
		return "myHelpBoxes.myOffensiveSpecialAbilityOrder";
	default:
		// Blow, rally point and defensive ability end here. The box then stays hidden, as Update
		// hid it at the start of the frame.
		return nullptr;
	}
}

bool PLP_TangibleUI::UpdateOrderMode()
{
	// A box selection carries on in stack mode alone, which gets the saved flag back below; any
	// other order mode ends it.
	const bool boxFlag = myBoxSelectingFlag;
	myBoxSelectingFlag = false;
	const s32 mode = PrivOrderMode();
	// A refused point ends the step here, so neither the help box nor the move code runs and no
	// order can go out.
	if ((mode == ORDER_MODE_MOVE || mode == ORDER_MODE_MOVE_BACKWARDS) && IsOrderRestricted(nullptr))
	{
		// Tests the press, not the held button, so holding it down reports the refusal once.
		if (PrivButtonPressed(0) && myLinks.myPlayerAction)
			myLinks.myPlayerAction(ACTION_ORDER_OUTSIDE_RESTRICTION_MASK);
		return true;
	}
	if (const char* entry = PrivHelpBoxEntry(mode); entry && myLinks.myShowHelpBox)
		myLinks.myShowHelpBox(entry);
	switch (mode)
	{
	case ORDER_MODE_FORCE_ATTACK:
		return UpdateForceAttackMode();
	case ORDER_MODE_MOVE:
		return UpdateMoveMode();
	case ORDER_MODE_MOVE_BACKWARDS:
		// Update clears this each frame, so it has to be set again before the step shared with the
		// plain move.
		myMoveBackwardsFlag = true;
		return UpdateMoveMode();
	case ORDER_MODE_STACK:
		myBoxSelectingFlag = boxFlag;
		return UpdateStackMode();
	case ORDER_MODE_DROP_ZONE:
		return UpdateDropZoneMode();
	case ORDER_MODE_REPAIR:
		return UpdateRepairMode();
	case ORDER_MODE_FOLLOW:
		return UpdateFollowMode();
	case ORDER_MODE_BLOW:
		return BlowSelected();
	case ORDER_MODE_LAY_BRIDGE:
		return UpdateLayBridgeMode();
	case ORDER_MODE_RALLY_POINT:
		return UpdateRallyPointMode();
	case ORDER_MODE_REQUEST:
		return UpdatePlaceRequestMode();
	case ORDER_MODE_OFFENSIVE_ABILITY:
		return UpdateAbilityMode(0);
	case ORDER_MODE_DEFENSIVE_ABILITY:
		return UpdateAbilityMode(1);
	default:
		return true;
	}
}
