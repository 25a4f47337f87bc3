// PLP_UIHandler: the tactical aid the tactical-aid screen chose, aimed with
// the pointer: the placement begins, each left press on the ground places
// the aid (the screen pays it and shows its marker, the game fires it), a
// right press stops aiming.
#include "PLP_UIHandler.h"

#include "PLCO_IGame.h"
#include "PLCO_SupportThing.h"
#include "PLP_Cursor.h"
#include "PLP_Player.h"
#include "PLP_TangibleUI.h"
#include "TVNO_SupportManager.h"
#include "TVNP_SupportMarkerContainer.h"

#include <cmath>

namespace
{
	// "TA_OUTSIDE_RESTRICTED_AREA": a placement outside the mission's area.
	constexpr u32 locOutsideAreaAction = 25;
}

void PLP_UIHandler::BeginTacticalAidPlacement(u32 aSupportThingId)
{
	myTacticalAidId = aSupportThingId;
	myTacticalAidTargetingFlag = true;
	PrivSendAction(ACTION_TACTICAL_AID_PLACEMENT_BEGUN);
}

void PLP_UIHandler::UseSupportWeapon(const QC_Vector3f& aFirstPoint, const QC_Vector3f& aPoint)
{
	QC_Vector3f direction(aPoint.x - aFirstPoint.x, 0.0f, aPoint.z - aFirstPoint.z);
	const f32 length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
	direction = length > 0.001f ? QC_Vector3f(direction.x / length, 0.0f, direction.z / length) : QC_Vector3f(0.0f, 0.0f, 1.0f);
	const u32 id = myTacticalAidId;
	// The screen first: a game that answers at once finds the placement
	// already paid (and, after the last one, the choice over).
	if (myTacticalAidPlacer)
		(void)myTacticalAidPlacer(id, aFirstPoint, direction);
	if (myGame)
		(void)myGame->UseSupportThing(myGamePlayer, id, aFirstPoint.x, aFirstPoint.y, aFirstPoint.z, direction.x, direction.y,
			direction.z);
	// The aid's own marker stands for its marker time.
	const TVNO_SupportManager* catalogue = TVNO_SupportManager::GetInstance();
	const PLCO_SupportThing* thing = catalogue ? catalogue->FindSupportThingById(id) : nullptr;
	TVNP_SupportMarkerContainer* markers = myPlayer ? myPlayer->GetSupportMarkers() : nullptr;
	if (thing && markers && myGamePlayer)
		(void)markers->AddNewMarker(*thing, myGamePlayer->GetPlayerIndex(), aFirstPoint, direction, thing->GetMarkerTimeToLive(),
			-1.0f);
}

bool PLP_UIHandler::PrivUpdateTacticalAidAim()
{
	PLP_Cursor* cursor = PLP_Cursor::GetInstance();
	if (!cursor || myReplayFlag)
		return true;
	auto setCursor = [cursor](s32 aKind) {
		if (!cursor->IsLocked())
			cursor->SetCursor(-1, aKind, true);
	};
	if (cursor->WasButtonPressed(1))
	{
		myOrderMode = ORDER_NONE;
		ClearOrderMode();
		if (myPlayer)
			myPlayer->CancelWorldMouseInput();
		else
			CaptureMouse();
		return true;
	}
	QC_Vector3f point;
	if (!myScreenToWorld || !myScreenToWorld(cursor->GetX(), cursor->GetY(), point))
	{
		setCursor(PLP_Cursor::KIND_SUPPORT_WEAPON_OOZ);
		return true;
	}
	if (myTangibleUI && myTangibleUI->IsOutsideTacticalAidArea(point))
	{
		if (cursor->WasButtonPressed(0))
			PrivSendAction(locOutsideAreaAction);
		setCursor(PLP_Cursor::KIND_SUPPORT_WEAPON_NOT_ALLOWED);
		return true;
	}
	setCursor(PLP_Cursor::KIND_SUPPORT_WEAPON);
	if (!cursor->WasButtonPressed(0))
		return true;
	UseSupportWeapon(point, point);
	// The menu closes once the last placement is made.
	if (!myTacticalAidTargetingFlag)
		(void)DeactivateScreen("TacticalAids");
	return true;
}
