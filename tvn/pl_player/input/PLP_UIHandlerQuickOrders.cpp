// PLP_UIHandler: the quick orders that need no click (entering buildings
// and boarding transports), the camera keys, the talk key and the placing
// of a team request.
#include "PLP_UIHandler.h"

#include "PL3D_PauseMode.h"
#include "PLCO_ControllerOptions.h"
#include "PLCO_GameActions.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeEnums.h"
#include "PLP_Building.h"
#include "PLP_BuildingContainer.h"
#include "PLP_Container.h"
#include "PLP_Cursor.h"
#include "PLP_Player.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_TangibleUI.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitSelection.h"
#include "PLP_VoiceChat.h"
#include "QVoip_Client.h"
#include "TVNO_Request.h"
#include "TVNP_Request.h"

#include <algorithm>

namespace
{
	// Height is left out and no root is taken, so results must be compared with squared reaches: 3
	// across and 4 along give 25, not 5.
	f32 locGroundDistanceSquared(const QC_Vector3f& aFrom, const QC_Vector3f& aTo)
	{
		const f32 dx = aTo.x - aFrom.x;
		const f32 dz = aTo.z - aFrom.z;
		return dx * dx + dz * dz;
	}

	// The selected squads of the local player led by infantry that is in
	// no building and no transport, the larger first (the selection's order
	// among equals).
	std::vector<PLP_PredefinedSquad*> locFreeInfantry(const std::vector<PLP_PredefinedSquad*>& someSquads, bool aResidentFlag)
	{
		std::vector<PLP_PredefinedSquad*> squads;
		for (PLP_PredefinedSquad* squad : someSquads)
		{
			const PLP_Unit* lead = squad->GetFirstAliveUnit();
			// A squad that passes has a living lead with a type, which is why the callers below
			// use the lead without a null check.
			if (!lead || !lead->IsLocalPlayers() || !lead->myUnitType ||
				lead->myUnitType->GetUnitCategory() != CATEGORY_INFANTRY || lead->GetContainerOf())
				continue;
			// Only AutoEnterBuildings asks for this. AutoLoadIntoTransports passes false, so there
			// the lead's building is not looked at.
			if (aResidentFlag && (!lead->myIsResidentFlag || lead->myBuildingId != PLP_Unit::NO_BUILDING))
				continue;
			squads.push_back(squad);
		}
		// The larger squads choose first, so in AutoLoadIntoTransports a small squad does not take
		// the one transport that a larger one would have fitted.
		std::stable_sort(squads.begin(), squads.end(), [](const PLP_PredefinedSquad* a, const PLP_PredefinedSquad* b) {
			return a->GetMemberCount() > b->GetMemberCount();
		});
		return squads;
	}

	// The room a transport has left (its capacity above the units it holds).
	s32 locFreeRoom(PLP_Unit& aTransport)
	{
		// A capacity of 8 with 5 units inside leaves 3. Both numbers are made signed first, so an
		// overfull container gives a negative room, not a huge one. A unit without a container has
		// room 0.
		PLP_Container* container = aTransport.GetContainer();
		return container ? s32(container->myCapacity) - s32(container->CollectUnits().size()) : 0;
	}
}

PLP_BuildingContainer* PLP_UIHandler::PrivBuildings() const
{
	// A container set on the handler goes before the shared instance. Both may be missing, so
	// callers check the result.
	return myBuildings ? myBuildings : PLP_BuildingContainer::GetInstance();
}

const PLCO_PlayerInfoTable* PLP_UIHandler::PrivPlayers() const
{
	return myPlayers;
}

const PLCO_PlayerInfo* PLP_UIHandler::PrivLocalPlayer() const
{
	// With a player present its answer is final, even a null one; the selection's context is asked
	// only when there is no player.
	if (myPlayer)
		return myPlayer->GetPlayerInfo();
	return mySelection ? mySelection->GetContext().myLocalPlayer : nullptr;
}

// ---------------------------------------------------------------------------
// Quick orders

void PLP_UIHandler::AutoEnterBuildings()
{
	PLP_BuildingContainer* buildings = PrivBuildings();
	if (!mySelection || !buildings)
		return;
	// The squads already sent to a building in this call take its room.
	std::vector<std::pair<const PLP_Building*, s32>> sent;
	// Finds the building's count or adds one at 0. The reference points into the vector and must
	// be used at once, since the next new building may move the entries.
	auto sentTo = [&sent](const PLP_Building* aBuilding) -> s32& {
		for (auto& entry : sent)
			if (entry.first == aBuilding)
				return entry.second;
		sent.emplace_back(aBuilding, 0);
		return sent.back().second;
	};
	for (PLP_PredefinedSquad* squad : locFreeInfantry(PrivSelectedSquads(), true))
	{
		PLP_Unit* lead = squad->GetFirstAliveUnit();
		const QC_Vector3f& from = *lead->GetPosition();
		const PLP_Building* nearest = nullptr;
		// Starting at the reach makes one comparison do both jobs, the limit and the search for
		// the nearest. A building exactly at the reach still counts, and of two at equal distance
		// the later in the list wins.
		f32 nearestDistance = ourAutoOrderReachSquared;
		for (const PLP_Building* building : buildings->GetBuildings())
		{
			// Squads inside and squads sent in this call are counted together: with 3 slots and 2
			// squads inside, one more may be sent, and then 3 <= 3 closes the building to the
			// rest.
			if (!building || building->GetSlotCount() <= building->GetSquadCount() + sentTo(building))
				continue;
			const f32 distance = locGroundDistanceSquared(from, *building->GetPosition());
			if (distance <= nearestDistance)
			{
				nearest = building;
				nearestDistance = distance;
			}
		}
		if (!nearest)
			continue;
		++sentTo(nearest);
		(void)mySelection->EnterBuildingWithUnit(lead, mySelection->GetCurrentSelection(), u32(nearest->GetName()), myOrderModeQueued);
	}
}

void PLP_UIHandler::AutoLoadIntoTransports()
{
	if (!mySelection)
		return;
	const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
	const std::vector<PLP_PredefinedSquad*> selected = PrivSelectedSquads();
	// A transport gets one squad at most in a call, even when it has room for more, so the free
	// room measured for a squad is not shared with another one sent here.
	std::vector<const PLP_Unit*> chosen;
	for (PLP_PredefinedSquad* squad : locFreeInfantry(selected, false))
	{
		PLP_Unit* lead = squad->GetFirstAliveUnit();
		const QC_Vector3f& from = *lead->GetPosition();
		const s32 size = s32(squad->GetMemberCount());
		// The null test comes first because both visits below pass on whatever the lookup returns,
		// empty slots included. CanContain is asked about the lead alone, while the room must be
		// enough for the whole squad.
		auto suits = [&](PLP_Unit* aUnit) {
			// A transport of the squad's side.
			return aUnit && aUnit != lead && aUnit->GetTeam() == lead->GetTeam() && aUnit->GetContainer() && !aUnit->GetContainerOf() &&
				aUnit->GetContainer()->CanContain(*lead) && locFreeRoom(*aUnit) >= size &&
				std::find(chosen.begin(), chosen.end(), aUnit) == chosen.end() &&
				locGroundDistanceSquared(from, *aUnit->GetPosition()) <= ourAutoOrderReachSquared;
		};
		// The visitor decides which units are offered, and the choice of the nearest stays the
		// same for both searches.
		auto nearestOf = [&](auto&& aVisit) {
			PLP_Unit* nearest = nullptr;
			f32 nearestDistance = ourAutoOrderReachSquared;
			aVisit([&](PLP_Unit* aUnit) {
				if (!suits(aUnit))
					return;
				const f32 distance = locGroundDistanceSquared(from, *aUnit->GetPosition());
				if (distance <= nearestDistance)
				{
					nearest = aUnit;
					nearestDistance = distance;
				}
			});
			return nearest;
		};
		// A selected transport first, then any within reach.
		PLP_Unit* transport = nearestOf([&](auto&& aTake) {
			for (PLP_PredefinedSquad* other : selected)
				for (u32 m = 0; m < other->GetMemberCount(); ++m)
					aTake(other->GetMemberUnit(m));
		});
		// The whole table is searched only when no selected transport suits, so a selected one
		// within reach wins over a nearer one that is not selected.
		if (!transport && table)
			transport = nearestOf([&](auto&& aTake) {
				for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
					aTake(table->GetUnit(id));
			});
		if (!transport)
			continue;
		chosen.push_back(transport);
		(void)mySelection->ContainerLoad(lead, transport, myOrderModeQueued);
	}
}

// ---------------------------------------------------------------------------
// Camera and talk keys

void PLP_UIHandler::PrivCameraKeys()
{
	// Not for a spectator, and not over the strategic map.
	if (mySpectatorFlag || IsScreenShown("MegaMap"))
		return;
	// Both keys are read before either is acted on. When both are pressed, the unit group wins and
	// the landing zone's press is dropped.
	const bool landingZoneFlag = PrivPressed(PLCO_GameActions::CAMERA_TO_LZ);
	const bool unitGroupFlag = PrivPressed(PLCO_GameActions::CAMERA_SWAP_UNITGROUP);
	if (!landingZoneFlag && !unitGroupFlag)
		return;
	if (!myPlayer)
		return;
	// The next unit group (with none, the landing zone once it is set, or
	// in a replay). (The camera has no opening flight, nor the interface a
	// direct fire, that would hold it.)
	if (unitGroupFlag)
	{
		if (myPlayer->SwapGroup())
			++myCameraKeyMoves;
		return;
	}
	// The landing zone's key does nothing until a drop zone has been set, except in a replay,
	// where it works at once.
	if (!(myHasSetDZFlag || myReplayFlag))
		return;
	myPlayer->PlaceCameraAtStart(ourCameraKeySeconds, true);
	++myCameraKeyMoves;
}

void PLP_UIHandler::PrivPushToTalk(bool aHeldFlag)
{
	PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
	QVoip_Client* client = voice ? voice->GetClient() : nullptr;
	// In another transmission mode, or without a client, the key changes nothing.
	if (client && client->GetTransmissionMode() == QVoip_Client::MODE_PUSH_TO_TALK)
		client->SetPushToTalk(aHeldFlag);
}

// ---------------------------------------------------------------------------
// Team requests

bool PLP_UIHandler::PrivIsPlacingRequest() const
{
	return myRequests && myRequests->IsPlacingRequest();
}

// The requests are used without a null check, so PrivIsPlacingRequest must hold before the call.
// The result is that of the tangible UI, or true when it was not updated.
bool PLP_UIHandler::PrivUpdatePlacingRequest()
{
	// The custom request's text is typed first.
	if (myRequests->GetSelectedType() == TVNP_Request::TYPE_WRITE_TO_POSITION && myChatText.empty() && !myChatTextActiveFlag)
	{
		// This runs only while the text is empty and the input is not yet active, so the input is
		// not opened again at each step of the typing.
		myChatTextActiveFlag = true;
		myChatInputOpenFlag = true;
	}
	if (!myReplayFlag)
		myOrderMode = ORDER_REQUEST;
	bool resultFlag = true;
	if (myTangibleUI)
	{
		// Outside the play layout the tangible UI is not updated, so its busy flag is cleared by
		// hand.
		if (myPlayLayoutFlag)
			resultFlag = myTangibleUI->Update();
		else
			myTangibleUI->ClearPointerBusyFlag();
	}
	// The standard cursor shows while text is being typed, and the attack cursor once a click can
	// place the request.
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance(); cursor && !cursor->IsLocked())
		cursor->SetCursor(-1, myChatTextActiveFlag ? PLP_Cursor::KIND_STANDARD : PLP_Cursor::KIND_ATTACK, true);
	return resultFlag;
}

bool PLP_UIHandler::PrivRequestMayTarget(u32 aType, const PLCO_PlayerInfo* anOwner) const
{
	const PLCO_PlayerInfo* local = PrivLocalPlayer();
	if (!anOwner || !local)
		return false;
	const bool sameTeamFlag = anOwner->myTeam == local->myTeam;
	// One rule that fits is enough. A solo type is refused here for the local player's own units,
	// but the next rule can still allow them when the type may be placed on allies.
	if (TVNO_Request::IsSoloIfPlacedOnAlly(s32(aType)) && sameTeamFlag && anOwner != local)
		return true;
	if (TVNO_Request::CanBePlacedOnAllies(s32(aType)) && sameTeamFlag)
		return true;
	return TVNO_Request::CanBePlacedOnEnemies(s32(aType)) && !sameTeamFlag;
}

bool PLP_UIHandler::PrivPlaceRequest()
{
	const PL3D_PauseMode* pauseMode = PL3D_PauseMode::GetInstance();
	// PrivIsPlacingRequest also proves that the requests exist, which the lines below rely on.
	if (myPausedFlag || myIngameMenuFlag || (pauseMode && pauseMode->IsActive()) || !PrivIsPlacingRequest())
		return false;
	PLP_Cursor* cursor = PLP_Cursor::GetInstance();
	if (!cursor)
		return false;
	const u32 type = myRequests->GetSelectedType();
	// The right button cancels.
	if (cursor->WasButtonPressed(1))
	{
		// Cancelling returns true, since the click has been used, although no request was sent.
		myRequests->SetMenuVisible(false);
		myOrderMode = ORDER_NONE;
		if (myPlayer)
			myPlayer->CancelWorldMouseInput();
		else
			CaptureMouse();
		return true;
	}
	// This stands after the right button's test, so a request can be cancelled even while its text
	// is being typed or the mouse is captured.
	if (myMouseCapturedFlag || myReplayFlag || myChatTextActiveFlag || !cursor->WasButtonPressed(0))
		return false;
	// The custom request's text is the chat text (none: nothing is sent).
	const bool customFlag = type == TVNP_Request::TYPE_WRITE_TO_POSITION;
	// The placing stays open, and a later click can still send the request.
	if (customFlag && myChatText.empty())
		return false;
	const f32 x = cursor->GetX();
	const f32 y = cursor->GetY();
	const bool mapFlag = IsScreenShown("MegaMap");
	s32 unit = -1;
	bool sentFlag = false;
	const char16_t* text = customFlag ? myChatText.c_str() : nullptr;
	const u32 aid = myRequests->GetSelectedTacticalAid();
	// A type that takes no units skips the search for an icon and goes straight to the point on
	// the ground.
	const bool takesUnitsFlag = TVNO_Request::CanBePlacedOnAllies(s32(type)) || TVNO_Request::CanBePlacedOnEnemies(s32(type)) ||
		TVNO_Request::IsSoloIfPlacedOnAlly(s32(type));
	if (mapFlag && takesUnitsFlag && myMapSquadIconUnit)
	{
		// The 16 player slots and the observer's (255): the strategic map's
		// icon lists 0 to 15 and 16.
		const PLCO_PlayerInfoTable* players = PrivPlayers();
		for (s32 list = 0; list <= s32(PLCO_PlayerInfoTable::ourNumPlayers) && !sentFlag; ++list)
		{
			const u32 slot = list < s32(PLCO_PlayerInfoTable::ourNumPlayers) ? u32(list) : 255u;
			const PLCO_PlayerInfo* owner = players ? players->GetPlayer(slot) : nullptr;
			if (!PrivRequestMayTarget(type, owner))
				continue;
			// A negative result means that no icon of this list lies under the cursor, and the
			// next list is tried. The first hit ends the loop.
			unit = myMapSquadIconUnit(list, x, y);
			if (unit < 0)
				continue;
			if (myGame)
				(void)myGame->SendRequest(myGamePlayer, s32(type), unit, 0.0f, 0.0f, aid, text);
			// Set once an icon was hit, so the same click is not used a second time as a point on
			// the ground.
			sentFlag = true;
		}
	}
	const bool worldFlag = !sentFlag;
	if (worldFlag)
	{
		QC_Vector3f point;
		// A click that gives no world point leaves before the menus are closed, so the placing
		// goes on.
		if (!myScreenToWorld || !myScreenToWorld(x, y, point))
			return false;
		// The icon search may have left another negative value here; -1 is what is sent when there
		// is no unit.
		unit = -1;
		// Units under the pointer count only outside the strategic map, and only the first of them
		// is asked.
		if (!mapFlag && myTangibleUI && !myTangibleUI->GetMouseOverUnits().empty())
		{
			const PLP_UnitContainer* table = PLP_UnitContainer::GetCurrent();
			const PLP_Unit* target = table ? table->GetUnit(myTangibleUI->GetMouseOverUnits().front()) : nullptr;
			const PLCO_PlayerInfo* local = PrivLocalPlayer();
			// A type for team-mates takes none of the local player's own.
			const bool ownFlag = target && target->myOwner == local && TVNO_Request::IsSoloIfPlacedOnAlly(s32(type));
			// A unit that may not be targeted does not refuse the click: the request then goes to
			// the point with unit -1.
			if (target && !ownFlag && PrivRequestMayTarget(type, target->myOwner))
				unit = s32(target->myId);
		}
		// Here the point goes along even when a unit was found, while a request placed on a map
		// icon carries the unit with zeros for the point.
		if (myGame)
			(void)myGame->SendRequest(myGamePlayer, s32(type), unit, point.x, point.z, aid, text);
	}
	myRequests->SetMenuVisible(false);
	ClearModesAndCloseMenus(true);
	// A request placed on a map icon skips this step and leaves the mouse state alone.
	if (worldFlag)
	{
		if (myPlayer)
			myPlayer->CancelWorldMouseInput();
		else
			CaptureMouse();
	}
	return true;
}
