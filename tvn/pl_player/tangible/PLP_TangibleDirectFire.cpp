// The in-world interface's direct fire: a commandable foreign unit aimed
// and fired by hand through the direct-control camera, entered and left
// behind a short full-screen fade.
#include "PLP_TangibleUI.h"

#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_DirectControlCamera.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TangibleSelection.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitParts.h"
#include "QC_Debug.h"
#include "QG_Device.h"
#include "QI_Time.h"

#include <cmath>

namespace
{
	// The aim rays' reach, and the share of it that stands for the sky.
	constexpr f32 locAimReach = 1000.0f;
	constexpr f32 locSkyShare = 0.95f;
}

// Changes no mode itself: it only starts the fade, and the mode is switched by ToggleDirectFire.
// Nothing happens while direct fire is off.
void PLP_TangibleUI::RequestDirectFireToggle()
{
	if (myDirectFireState == DIRECT_FIRE_ON && CanToggleDirectFire())
		StartOverlayFade(myOverlayFade);
}

// Restarts the fade from zero even if one is running. The requested state is reset to 0 as well,
// so a caller that wants another state has to set it after this call.
void PLP_TangibleUI::StartOverlayFade(OverlayFade& aFade)
{
	aFade.myDuration = ourOverlayFadeSeconds;
	aFade.myElapsed = 0.0f;
	aFade.myRequestedState = 0;
	aFade.myActiveFlag = true;
	if (myLinks.myOverlayFade)
		myLinks.myOverlayFade(true, ourOverlayFadeSeconds);
}

// True in exactly one tick per fade, the one in which the elapsed time reaches the duration.
// Clearing the active flag there makes later ticks return false, so whatever waits for the dark
// screen is done once. The same tick asks for the overlay to fade out again.
bool PLP_TangibleUI::TickOverlayFade(OverlayFade& aFade)
{
	if (!aFade.myActiveFlag)
		return false;
	aFade.myElapsed += QI_Time::ourElapsedTime.load();
	if (aFade.myElapsed < aFade.myDuration)
		return false;
	if (myLinks.myOverlayFade)
		myLinks.myOverlayFade(false, ourOverlayFadeSeconds);
	aFade.myActiveFlag = false;
	return true;
}

// While the mode is on the answer is yes without looking at the selection, so leaving never
// depends on what is selected. Otherwise the first member of the first selected squad decides.
bool PLP_TangibleUI::CanToggleDirectFire() const
{
	if (myDirectFireState == DIRECT_FIRE_ON)
		return true;
	// A foreign unit that the game handed to the local player, owned by the
	// no-player record.
	if (!myLinks.mySelection || !myLinks.mySquads || !myLinks.mySelection->IsCommandableForeignUnit())
		return false;
	const std::vector<s32> squads = myLinks.mySelection->GetSquads();
	const PLP_PredefinedSquad* squad = squads.empty() ? nullptr : myLinks.mySquads->GetSquad(squads[0]);
	const PLP_Unit* unit = squad && squad->GetMemberCount() > 0 ? squad->GetMemberUnit(0) : nullptr;
	const PLCO_PlayerInfo* nobody = myLinks.myPlayers ? myLinks.myPlayers->GetPlayer(PLCO_PlayerInfoTable::ourObserverIndex) : nullptr;
	// The owner is compared by record address. The check on nobody matters: without it a unit with
	// a null owner would match a missing record.
	return unit && nobody && unit->myOwner == nobody;
}

// Asks the game for the change and does not touch myDirectFireState. That goes on in
// OnDirectControlConfirmed and off in OnUnitLeftDirectFire, so a request the game ignores leaves
// the state as it was.
bool PLP_TangibleUI::ToggleDirectFire(u32 aRequestedState)
{
	if (myDirectFireState == DIRECT_FIRE_ON)
	{
		// Leaving: the mode stays on until the game says the unit left.
		if (aRequestedState != 0)
			return false;
		myPointerBusyFlag = false;
		if (myLinks.myRestorePreviousCamera)
			myLinks.myRestorePreviousCamera();
		// The check for a negative number keeps an unset unit from turning into a large id in the
		// cast to u16.
		if (myLinks.mySetDirectFireMode && myDirectFireUnit >= 0)
			myLinks.mySetDirectFireMode(u16(myDirectFireUnit), false);
		return true;
	}
	if (!CanToggleDirectFire())
		return false;
	// The links, the squad and its first member need no checks here, as CanToggleDirectFire has
	// just tested them along its path for the mode being off.
	const PLP_PredefinedSquad* squad = myLinks.mySquads->GetSquad(myLinks.mySelection->GetSquads()[0]);
	// Stored before the game answers, because OnDirectControlConfirmed is given only a player slot
	// and finds the unit through this field.
	myDirectFireUnit = s32(squad->GetMemberId(0));
	if (myLinks.mySetDirectFireMode)
		myLinks.mySetDirectFireMode(u16(myDirectFireUnit), true);
	return true;
}

void PLP_TangibleUI::OnDirectControlConfirmed(u8 aPlayerSlot)
{
	PLP_Unit* unit = myDirectFireUnit >= 0 && myDirectFireUnit < MAX_UNITS && myLinks.myUnits ? myLinks.myUnits->GetUnit(u16(myDirectFireUnit)) : nullptr;
	if (!unit)
		return;
	const PLCO_PlayerInfo* record = myLinks.myPlayers ? myLinks.myPlayers->GetPlayer(aPlayerSlot) : nullptr;
	// Only the local player's confirmation moves the camera, and only while the mode is off, so a
	// repeated confirmation does not switch cameras twice.
	if (record && record == myLinks.myLocalPlayer && myDirectFireState == DIRECT_FIRE_OFF)
	{
		if (myLinks.myDirectControlTaken)
			myLinks.myDirectControlTaken();
		// Set before the camera switch and the observers, so anything they ask about the mode
		// already finds it on.
		myDirectFireState = DIRECT_FIRE_ON;
		if (myLinks.mySwitchToGameCamera)
			myLinks.mySwitchToGameCamera(u16(myDirectFireUnit));
		if (myLinks.mySelection && !myLinks.mySelection->UpdateObservers())
			QC_ERROR("PLP_TangibleUI::OnDirectControlConfirmed(): a selection observer failed");
	}
	unit->myDirectControlFlag = true;
}

void PLP_TangibleUI::OnDirectFireUnitSwitched(u16 aUnitId, u8 aPlayerSlot)
{
	PLP_Unit* unit = myDirectFireUnit >= 0 && myDirectFireUnit < MAX_UNITS && myLinks.myUnits ? myLinks.myUnits->GetUnit(u16(myDirectFireUnit)) : nullptr;
	if (!unit)
		return;
	unit->myDirectControlFlag = true;
	const PLCO_PlayerInfo* record = myLinks.myPlayers ? myLinks.myPlayers->GetPlayer(aPlayerSlot) : nullptr;
	if (!record || record != myLinks.myLocalPlayer || myDirectFireState != DIRECT_FIRE_ON)
		return;
	unit->myDirectControlFlag = false;
	myDirectFireUnit = aUnitId;
	// The old unit's camera is given up before the new unit's is taken; the mode stays on
	// throughout.
	if (myLinks.myRestorePreviousCamera)
		myLinks.myRestorePreviousCamera();
	if (myLinks.mySwitchToGameCamera)
		myLinks.mySwitchToGameCamera(aUnitId);
	if (!myLinks.mySelection)
		return;
	myLinks.mySelection->Clear();
	// myUnits needs no check: the unit found at the top came from it. If the new unit is unknown,
	// the selection stays empty and the observers are still told.
	const PLP_Unit* next = aUnitId < MAX_UNITS ? myLinks.myUnits->GetUnit(aUnitId) : nullptr;
	if (next)
		(void)myLinks.mySelection->AddSquad(next->mySquadId);
	if (!myLinks.mySelection->UpdateObservers())
		QC_ERROR("PLP_TangibleUI::OnDirectFireUnitSwitched(): a selection observer failed");
}

// The end of leaving, run for any unit that leaves. The interface's own state is reset only when
// that unit is the one controlled here.
void PLP_TangibleUI::OnUnitLeftDirectFire(u16 aUnitId)
{
	PLP_Unit* unit = aUnitId < MAX_UNITS && myLinks.myUnits ? myLinks.myUnits->GetUnit(aUnitId) : nullptr;
	if (!unit)
		return;
	if (unit->myDirectFireMode)
		unit->myDirectFireMode->myControllingPlayer = -1;
	unit->myDirectControlFlag = false;
	if (s32(aUnitId) == myDirectFireUnit && myDirectFireState == DIRECT_FIRE_ON)
	{
		myDirectFireState = DIRECT_FIRE_OFF;
		myPointerBusyFlag = false;
		myDirectShootFlag = false;
	}
}

// With aClearStateFlag false the mode stays on and OnUnitLeftDirectFire ends it later.
// UpdateDirectFire passes true because its unit has gone. The game is not notified from here.
void PLP_TangibleUI::LeaveDirectFireCamera(bool aClearStateFlag)
{
	if (myDirectFireState != DIRECT_FIRE_ON)
		return;
	myPointerBusyFlag = false;
	if (myLinks.myRestorePreviousCamera)
		myLinks.myRestorePreviousCamera();
	if (aClearStateFlag)
		myDirectFireState = DIRECT_FIRE_OFF;
}

// Finds the first hit on the segment and marks the camera's target from it. anOut is written only
// on success, so callers supply their own far point on false. Without a direct-control camera
// there is no probe at all.
bool PLP_TangibleUI::ProbeAimTarget(const QC_Vector3f& aSegment, const QC_Vector3f& aStart, QC_Vector3f& anOut, u16 anIgnoredUnit)
{
	PLP_DirectControlCamera* camera = myLinks.myDirectControlCamera ? myLinks.myDirectControlCamera() : nullptr;
	if (!camera)
		return false;
	// Cleared before every probe, so the flag describes the latest one. UpdateDirectFire probes
	// from the muzzle last, which means the weapon's line decides, not the view's.
	camera->myTargetFlag = false;
	QC_Vector3f hit;
	u16 unitHit = MAX_UNITS;
	s32 buildingHit = -1;
	const QC_Vector3f end(aStart.x + aSegment.x, aStart.y + aSegment.y, aStart.z + aSegment.z);
	if (!myLinks.myProbeSegment || !myLinks.myProbeSegment(aStart, end, anIgnoredUnit, hit, unitHit, buildingHit))
		return false;
	if (unitHit < MAX_UNITS)
	{
		const PLP_Unit* unit = myLinks.myUnits ? myLinks.myUnits->GetUnit(unitHit) : nullptr;
		if (!unit || !unit->myUnitType || !unit->myUnitType->IsSelectable())
			return false;
		const s32 maximum = unit->myUnitType->GetHealth();
		// A unit with 150 of 600 health gives 0.25 and counts as a target; at 0 health it does
		// not. A maximum of 0 gives 0 instead of a division by zero.
		camera->myTargetHealthFraction = maximum > 0 ? f32(unit->myHealth) / f32(maximum) : 0.0f;
		camera->myTargetFlag = camera->myTargetHealthFraction > 0.0f;
	}
	else if (const PLP_Building* building = buildingHit >= 0 && myLinks.myBuildings ? myLinks.myBuildings->FindBuilding(buildingHit) : nullptr)
	{
		const s32 maximum = building->GetMaxHealth();
		camera->myTargetHealthFraction = maximum > 0 ? f32(building->GetHealth()) / f32(maximum) : 0.0f;
		camera->myTargetFlag = camera->myTargetHealthFraction > 0.0f;
	}
	// Under water the shot ends at the surface.
	if (hit.y < myLinks.myWaterLevel)
		hit.y = myLinks.myWaterLevel;
	anOut = hit;
	return true;
}

// Runs in two stages: the view ray finds the point the player looks at, then a ray from the muzzle
// toward it finds what the weapon would reach. After that it sends one of three things: a press, a
// release or an aim.
void PLP_TangibleUI::UpdateDirectFire()
{
	myPointerBusyFlag = true;
	PLP_Unit* unit = myDirectFireUnit >= 0 && myDirectFireUnit < MAX_UNITS && myLinks.myUnits ? myLinks.myUnits->GetUnit(u16(myDirectFireUnit)) : nullptr;
	if (!unit || !unit->myDirectFireMode)
	{
		QC_LOG("PLP_TangibleUI::UpdateDirectFire(): the directly controlled unit is gone; direct fire ends");
		LeaveDirectFireCamera(true);
		return;
	}
	const u16 id = u16(myDirectFireUnit);
	// The camera's aim: the first hit along the view ray, or far along it.
	f32 x = 0.0f;
	f32 y = 0.0f;
	GetCursorPosition(x, y);
	QC_Vector3f origin;
	QC_Vector3f direction;
	// Without a view ray both vectors are zero, so unless the probe hits something the aim becomes
	// (0, 0, 0), which the aim order further down skips.
	if (!myLinks.myScreenRay || !myLinks.myScreenRay(x, y, origin, direction))
		origin = direction = QC_Vector3f(0.0f, 0.0f, 0.0f);
	const QC_Vector3f ray(direction.x * locAimReach, direction.y * locAimReach, direction.z * locAimReach);
	QC_Vector3f cameraAim;
	if (!ProbeAimTarget(ray, origin, cameraAim, id))
		cameraAim = QC_Vector3f(origin.x + ray.x * locSkyShare, origin.y + ray.y * locSkyShare, origin.z + ray.z * locSkyShare);
	// The weapon's aim: from its muzzle toward the camera's aim point.
	const QC_Vector3f muzzle = unit->GetFirePosition();
	QC_Vector3f toward(cameraAim.x - muzzle.x, cameraAim.y - muzzle.y, cameraAim.z - muzzle.z);
	const f32 length = std::sqrt(toward.x * toward.x + toward.y * toward.y + toward.z * toward.z);
	// Stretches the direction to the full reach, so the shot can carry on past the aim point. An
	// offset of (3, 0, 4) has length 5 and scale 200, giving (600, 0, 800). With the muzzle on the
	// aim point the scale is 0 and nothing is divided by zero.
	const f32 scale = length > 0.0f ? locAimReach / length : 0.0f;
	toward = QC_Vector3f(toward.x * scale, toward.y * scale, toward.z * scale);
	QC_Vector3f weaponAim;
	if (!ProbeAimTarget(toward, muzzle, weaponAim, id))
		weaponAim = QC_Vector3f(muzzle.x + toward.x, muzzle.y + toward.y, muzzle.z + toward.z);
	const f32 record[6] = { cameraAim.x, cameraAim.y, cameraAim.z, weaponAim.x, weaponAim.y, weaponAim.z };
	for (s32 i = 0; i < 6; ++i)
		myAimRecord[i] = record[i];
	// Firing: once as the button goes down, once as it is let go.
	if (PrivButtonPressed(0))
	{
		if (myLinks.myDirectAttackShoot)
			myLinks.myDirectAttackShoot(id, true);
		// Remembers that a press was sent, so exactly one release follows it. The frame of a press
		// or a release returns early and sends no aim.
		myDirectShootFlag = true;
		return;
	}
	if (myDirectShootFlag && !PrivButtonDown(0))
	{
		if (myLinks.myDirectAttackShoot)
			myLinks.myDirectAttackShoot(id, false);
		myDirectShootFlag = false;
		return;
	}
	if ((cameraAim.x != 0.0f || cameraAim.y != 0.0f || cameraAim.z != 0.0f) && myLinks.myDirectAttackAim)
		myLinks.myDirectAttackAim(id, cameraAim);
	if (PLP_DirectControlCamera* camera = myLinks.myDirectControlCamera ? myLinks.myDirectControlCamera() : nullptr)
		camera->SetAimValues(myAimRecord);
}
