// The UI handler's drop zones and reinforcements: the drop-zone table, the
// deployment-zone test, placing the drop zone (order mode 14), and handing
// the reinforcement list to the spawner.
#include "PLP_UIHandler.h"

#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLP_Cursor.h"
#include "PLP_MegaMapState.h"
#include "PLP_Player.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNP_DeploymentZoneManager.h"

namespace
{
	// The game's player actions of this step.
	enum : u32
	{
		locDzActionSpawnerDeploy = 4,
		locDzActionEnterMode = 20,
		locDzActionPlaced = 21,
	};
	// The cursor kinds of the drop-zone test.
	constexpr s32 locDzCursorExplicit = 1;
	constexpr s32 locDzCursorSetLZ = 7;
}

u32 PLP_UIHandler::GetLocalRole() const
{
	// With no local player known the role is 0, and that 0 is then the role asked about in the
	// limited-unit check of ConfigureAndSendSpawnerToLandingZone.
	const PLCO_PlayerInfo* local = PrivLocalPlayer();
	return local ? local->myRoleId : 0;
}

QC_Vector3f PLP_UIHandler::GetDropZone(s32 aTeamId, s32 aSlot) const
{
	const QC_Vector3f none(0.0f, 0.0f, 0.0f);
	// The slot is checked before anything else because it is cast to unsigned further down. A slot
	// out of range gives the zero vector, which a caller cannot tell from a zone that lies at the
	// origin.
	if (aSlot < 0 || aSlot >= PLCO_MissionInfo::MAX_DROP_ZONES)
		return none;
	// A team id other than the second team's, an unknown one included, counts as index 0.
	s32 teamIndex = 0;
	if (myPlayer && aTeamId == myPlayer->GetPlayingTeams().mySecondTeam)
		teamIndex = 1;
	// For the local player's slot the point kept by PlaceDropZone goes ahead of the one the player
	// object reports, so a new placing is answered at once.
	const bool ownSlotFlag = myPlayer && aSlot == s32(myPlayer->GetPlayerIndex());
	if (ownSlotFlag && myOwnDropZoneFlag)
		return myOwnDropZone;
	QC_Vector3f reported;
	if (myPlayer && myPlayer->GetDropZone(u32(aSlot), reported))
		return reported;
	// The last source is the mission's starting zones. With 4 of them for the team, slots 0 to 3
	// are answered and slot 4 falls through to the zero vector.
	const PLCO_MissionInfo* mission = myPlayer ? myPlayer->GetMission() : nullptr;
	if (mission && aSlot < mission->GetNumStartingDropZones(teamIndex))
		return mission->GetStartingDropZone(teamIndex, aSlot);
	return none;
}

QC_Vector3f PLP_UIHandler::GetOwnDropZone() const
{
	// Without a player or its info there is no team or slot to look up, so only a point placed
	// through this handler can answer.
	const PLCO_PlayerInfo* local = PrivLocalPlayer();
	if (!myPlayer || !local)
		return myOwnDropZoneFlag ? myOwnDropZone : QC_Vector3f(0.0f, 0.0f, 0.0f);
	return GetDropZone(local->myTeam, s32(myPlayer->GetPlayerIndex()));
}

bool PLP_UIHandler::IsInOwnDeploymentZone(const QC_Vector3f& aPoint) const
{
	// Where there are no zones to test against, the answer is true, so that a match without
	// deployment zones still lets the player deploy.
	const PLCO_PlayerInfo* local = PrivLocalPlayer();
	const s32 teamIndex = myPlayer && local && local->myTeam == myPlayer->GetPlayingTeams().mySecondTeam ? 1 : 0;
	// The match's own zones where the match runs here (single player, a
	// host); a joined client's copy is in use once it holds the team's.
	if (const TVNO_DeploymentZoneManager* match = TVNO_DeploymentZoneManager::GetExisting())
		return !match->AreZonesEnabled() || match->IsInsideZone(aPoint, teamIndex);
	TVNP_DeploymentZoneManager* clientZones = myPlayer ? myPlayer->GetClientZones() : nullptr;
	if (!clientZones)
		return true;
	const TVNO_DeploymentZoneManager& zones = clientZones->GetZones();
	QC_GrowingArray<TVNO_DeploymentZone*> teamZones;
	// Both tests must fail before the point is waved through: a copy that is not enabled but
	// already holds zones of this team is still asked. The array is only filled for the call and
	// not read afterwards.
	if (!zones.AreZonesEnabled() && !zones.GetTeamZones(teamIndex, teamZones))
		return true;
	return zones.IsInsideZone(aPoint, teamIndex);
}

bool PLP_UIHandler::UpdateDropZoneCursor(f32 anX, f32 aZ)
{
	const bool insideFlag = IsInOwnDeploymentZone(QC_Vector3f(anX, 0.0f, aZ));
	// The kind is stored even when the cursor is locked or absent; only the SetCursor call is
	// skipped then.
	myCursorKind = insideFlag ? locDzCursorSetLZ : locDzCursorExplicit;
	if (PLP_Cursor* cursor = PLP_Cursor::GetInstance(); cursor && !cursor->IsLocked())
		cursor->SetCursor(-1, myCursorKind, true);
	return insideFlag;
}

void PLP_UIHandler::EnterDropZoneMode()
{
	if (myReplayFlag)
		return;
	// The old mode is cleared before the new one is set, so that the clearing cannot undo
	// ORDER_DROP_ZONE.
	ClearOrderMode();
	SetOrderMode(ORDER_DROP_ZONE);
	myLayoutRequest = LAYOUT_CLOSE_REINFORCEMENTS;
	if (IsScreenShown("TacticalAids"))
		(void)DeactivateScreen("TacticalAids");
	if (myAssaultRound2Flag && !IsScreenShown("MatchMode_AssaultRound2"))
		(void)ActivateScreen("MatchMode_AssaultRound2");
	if (!myMultiplayerFlag)
		PrivSendAction(locDzActionEnterMode);
}

void PLP_UIHandler::PlaceDropZone(const QC_Vector3f& aPoint)
{
	// The point is taken as it comes, without a zone test; DeployOrder makes that test before it
	// spawns anything. It is stored first, so that GetOwnDropZone already answers with it in the
	// calls below.
	myOwnDropZone = aPoint;
	myOwnDropZoneFlag = true;
	QC_LOG("Drop zone placed at (%.1f, %.1f)", double(aPoint.x), double(aPoint.z));
	if (myGame)
		(void)myGame->SpawnerSetSpawnPosition(myGamePlayer, aPoint.x, aPoint.y, aPoint.z);
	// The mode is reset before the observers are told, so they find the placing already over.
	myOrderMode = ORDER_NONE;
	myOrderModeQueued = false;
	ClearOrderMode();
	PrivSelectionObservers();
	(void)UpdateObservers();
	if (!myMultiplayerFlag)
		PrivSendAction(locDzActionPlaced);
	// The strategic map's choice ends placed (and deploys when it was
	// opened to deploy); a placing without the choice marks the drop zone
	// set itself.
	PLP_MegaMapState* map = PrivMegaMap();
	// On the map's path this method leaves myHasSetDZFlag alone; EnterPlayState sets it when it is
	// told that a zone was placed.
	if (map && map->IsChoosingDropZone())
		map->LeaveDropZoneChoice(true, false);
	else
		myHasSetDZFlag = true;
}

void PLP_UIHandler::CancelDropZonePlacement()
{
	myOrderMode = ORDER_NONE;
	myOrderModeQueued = false;
	ClearOrderMode();
	PrivSelectionObservers();
	// The flags are the reverse of those in PlaceDropZone. This method changes neither
	// myOwnDropZone nor myHasSetDZFlag, so it does not take back a zone placed earlier.
	if (PLP_MegaMapState* map = PrivMegaMap(); map && map->IsChoosingDropZone())
		map->LeaveDropZoneChoice(false, true);
	RestoreOpenMenus();
}

void PLP_UIHandler::EnterPlayState(bool aPlacedFlag, bool aDeployFlag, bool aCancelledFlag)
{
	myOrderMode = ORDER_NONE;
	myOrderModeQueued = false;
	ClearOrderMode();
	PrivSelectionObservers();
	if (myPlayer)
		myPlayer->ArmFirstTimeTips(1);
	// This has to come before DeployOrder, which opens the strategic map's choice again while the
	// flag is unset.
	if (aPlacedFlag)
		myHasSetDZFlag = true;
	if (aDeployFlag && !aCancelledFlag && IsInOwnDeploymentZone(GetOwnDropZone()))
	{
		(void)DeployOrder();
		CarryOutLayoutRequest();
	}
	// Written last, because a deploy leaves a request to close the reinforcements.
	// CarryOutLayoutRequest deals with that one before the play layout replaces it.
	myLayoutRequest = LAYOUT_PLAY;
}

bool PLP_UIHandler::DeployOrder()
{
	if (mySpectatorFlag || myReplayFlag || myReinforcementList.empty())
		return false;
	if (!myPlayer || !myPlayer->IsSpawnerAvailable() || !myPlayer->IsSpawnerEnabled())
		return false;
	// Without a drop zone in the deployment zone the strategic map chooses
	// one first, and deploys when the choice ends.
	if (!myHasSetDZFlag || !IsInOwnDeploymentZone(GetOwnDropZone()))
	{
		// The reinforcement list is kept, so the same units can be deployed when EnterPlayState
		// calls this method again.
		PLP_MegaMapChooseDropZone(PrivMegaMap(), true);
		return false;
	}
	if (!myPlayer->CanSpawn())
	{
		QC_ERROR("PLP_UIHandler::DeployOrder(): CanSpawn() returned false. This should never occur here.");
		return false;
	}
	ClearOrderMode();
	if (!ConfigureAndSendSpawnerToLandingZone())
		return false;
	if (myGame)
		(void)myGame->SpawnerStartSpawn(myGamePlayer, (myReinforcementList.size() & 0xFFu) != 0);
	myLayoutRequest = LAYOUT_CLOSE_REINFORCEMENTS;
	ClearModesAndCloseMenus(true);
	if (myOrderDeployedCallback)
		myOrderDeployedCallback();
	return true;
}

bool PLP_UIHandler::ConfigureAndSendSpawnerToLandingZone()
{
	if (myReinforcementList.empty() || !myHasSetDZFlag)
		return false;
	if (myPlayer && (!myPlayer->IsSpawnerAvailable() || !myPlayer->IsSpawnerEnabled()))
		return false;
	// Every limited type must have a unit left for each of its entries
	// before anything is sent or counted.
	const u32 role = GetLocalRole();
	myPayloadList.clear();
	std::vector<std::pair<PLCO_UnitType*, s32>> limited;
	for (PLCO_UnitType* type : myReinforcementList)
	{
		// One null entry refuses the whole list.
		if (!type)
			return false;
		if (type->IsLimitedForRole(role))
		{
			auto it = std::find_if(limited.begin(), limited.end(), [type](const auto& anEntry) { return anEntry.first == type; });
			if (it == limited.end())
				it = limited.insert(limited.end(), { type, 0 });
			// The entry is counted first and then compared: with 2 purchases left, the third entry
			// of that type makes 3 > 2 and the whole order is refused.
			if (++it->second > type->GetLimitedPurchasesLeft())
			{
				QC_LOG("Trying to purchase invalid limited unit");
				return false;
			}
		}
		myPayloadList.push_back(type);
	}
	std::vector<u32> ids;
	ids.reserve(myReinforcementList.size());
	for (const PLCO_UnitType* type : myReinforcementList)
		ids.push_back(type->GetNameHash());
	// The count travels as a byte, so it is capped; a bare cast would turn 256 entries into 0.
	const u8 count = u8(std::min<size_t>(ids.size(), 255));
	// On a refusal the reinforcement list and the limited counts are still untouched, so the order
	// can be given again.
	if (!myGame || !myGame->SpawnerSetPayload(myGamePlayer, count, ids.data()))
	{
		QC_LOG("Failed to set payload");
		return false;
	}
	// Taken: the limited counts fall by the units bought.
	for (const auto& [type, units] : limited)
		type->SetLimitedPurchasesLeft(type->GetLimitedPurchasesLeft() - units);
	myReinforcementList.clear();
	myLayoutRequest = LAYOUT_CLOSE_REINFORCEMENTS;
	PrivSendAction(locDzActionSpawnerDeploy);
	// The list is empty now, so nothing is held back any more; ResupplySelectedSquads takes this
	// amount off its budget.
	myReservedCredits = 0;
	myOrderMode = ORDER_NONE;
	if (mySelection && !mySelection->UpdateObservers())
		return false;
	return UpdateObservers();
}
