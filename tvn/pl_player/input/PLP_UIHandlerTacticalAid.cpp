// PLP_UIHandler: the tactical aid the tactical-aid screen chose: its
// placement begins, and each placement the in-world interface's aim makes
// (UpdateTacticalAidMode) is paid by the screen, fired by the game and
// marked on the ground.
#include "PLP_UIHandler.h"

#include "PLCO_IGame.h"
#include "PLCO_SupportThing.h"
#include "PLP_Player.h"
#include "TVNO_SupportManager.h"
#include "TVNP_SupportMarkerContainer.h"

#include <cmath>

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
