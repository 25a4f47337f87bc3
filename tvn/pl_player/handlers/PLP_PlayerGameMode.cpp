// The command point, game-mode data, score, request, line-of-sight and
// script view events of the player view: the command points live in the
// client objects (TVNP_CommandPointContainer, the fortification zones in
// TVNP_CNMH_Container), the view keeps the perimeter points' minimap markers
// and the round times (PLP_CommandPoints) and the game-mode data
// (PLP_GameModeData), and acts on its unit visibility and cameras.
#include "PLP_Player.h"
#include "PLP_UIHandler.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLP_TextFormat.h"
#include "PLP_TvnCamera.h"
#include "PLP_UnitContainer.h"
#include "PLP_BuildingContainer.h"
#include "PLP_CameraManager.h"
#include "PLP_Building.h"
#include "PL3D_RepDamage.h"
#include "PLP_UnitSelection.h"
#include "QC_Debug.h"
#include "TVNP_Prop.h"
#include "TVNP_PropContainer.h"
#include "QC_Hash.h"
#include "QI_Time.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_DeploymentZoneManager.h"
#include "TVNP_PerimeterPoint.h"
#include "TVNP_GameMode.h"
#include "TVNP_VisualConfig.h"

namespace
{
	// The mission whose data the points are built from: the view's, else
	// the current one (a view made without its mission).
	const PLCO_MissionInfo* locMission(const PLCO_MissionInfo* aViewMission)
	{
		return aViewMission ? aViewMission : PLCO_MissionInfo::GetCurrent();
	}

	const Ice* locDataRoot()
	{
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		return directory ? directory->GetDataRoot() : nullptr;
	}
}

// ---------------------------------------------------------------------------
// Command points

TVNP_CommandPoint* PLP_Player::FindCommandPoint(s32 aName) const
{
	return myClientCommandPoints ? myClientCommandPoints->Find(aName) : nullptr;
}

TVNP_PerimeterPoint* PLP_Player::FindPerimeterPoint(s32 aName) const
{
	return myClientCommandPoints ? myClientCommandPoints->FindPerimeterPoint(aName) : nullptr;
}

bool PLP_Player::PrivAddCommandPoint(s32 aName, const char* aDefinition, const QC_Vector3f& aPosition, s32 aTeam,
	bool anIsCapturableFlag)
{
	if (FindCommandPoint(aName))
		return true;
	if (!PLP_CommandPoints::CheckCommandPoint(locMission(myMission), aName, aDefinition))
		return false;
	// The client command point (model, sounds, texts), then its deployment
	// area among the client's zones.
	PrivClientAddCommandPoint(aName, aDefinition, aPosition, aTeam, anIsCapturableFlag);
	if (!FindCommandPoint(aName))
	{
		QC_ERROR("Failed to create command point '%d'", aName);
		return false;
	}
	if (myClientZones)
		myClientZones->OnAddCommandPoint(aName, *myClientCommandPoints);
	return true;
}

bool PLP_Player::PrivAddPerimeterPoint(s32 aName, s32 aParent, const QC_Vector3f& aPosition, f32 aRadius, s32 aTeam)
{
	if (!FindCommandPoint(aParent))
	{
		QC_LOG("Could not find parent Command Point ('%d') for new Perimeter Point! Ignoring Perimeter Point.", aParent);
		return true;
	}
	const Ice* global = Ice::GetMember(locDataRoot(), "myPlayState.myGlobalCommandPointDefinitions", Ice::FAIL_SILENT);
	PLP_CommandPoints::MarkerLook look;
	const char* icon = Ice::GetMemberValue(global, "myMinimapIconFile", Ice::FAIL_SILENT);
	look.myIconFile = icon ? icon : "";
	look.myIconRadius = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myPerimeterPointIconRadius", global);
	look.myNumFlashes = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myPPNumberOfFlashes", global);
	const TVNP_VisualConfig& colours = TVNP_VisualConfig::GetInstance();
	look.myFriendlyColor = colours.myFriendlyCommandPointColor;
	look.myEnemyColor = colours.myEnemyCommandPointColor;
	look.myNeutralColor = colours.myNeutralCommandPointColor;
	if (!PLP_CommandPoints::AddMarkers(myMapMarkers, look, aName, aPosition)
		|| !PLP_CommandPoints::CheckPerimeterPoint(locMission(myMission), aName))
		return false;
	PrivClientAddPerimeterPoint(aName, aParent, aPosition, aRadius, aTeam);
	if (const TVNP_PerimeterPoint* ring = FindPerimeterPoint(aName))
		PLP_CommandPoints::ShowOwner(myMapMarkers, aName, ring->GetOwner(), PrivOwnTeam());
	return true;
}

bool PLP_Player::PrivSetCommandPointOwner(s32 aName, s32 aTeam)
{
	const TVNP_CommandPoint* point = FindCommandPoint(aName);
	if (!point)
		return false;
	const s32 before = point->GetOwner();
	PrivClientCommandPointEvent(aName, CLIENT_POINT_OWNER, aTeam);
	if (before == aTeam)
		return true;
	const QC_Vector3f& position = point->GetPosition();
	SetLastEventPosition(position.x, position.y, position.z);
	if (aTeam != 0)
	{
		myCaptureFlashes.push_back(aTeam == PrivOwnTeam() ? 1 : 2);
		myEventLighting.StartEffect(aTeam == PrivOwnTeam() ? PLP_EventLighting::EFFECT_COMMAND_POINT_TAKEN
														  : PLP_EventLighting::EFFECT_COMMAND_POINT_LOST);
	}
	return true;
}

bool PLP_Player::PrivSetPerimeterPointOwner(s32 aName, s32 aTeam)
{
	if (!FindPerimeterPoint(aName))
	{
		QC_ERROR("Failed to find perimeter point for name(%d)", aName);
		return false;
	}
	PLP_CommandPoints::ShowOwner(myMapMarkers, aName, aTeam, PrivOwnTeam());
	PrivClientCommandPointEvent(aName, CLIENT_RING_OWNER, aTeam);
	return true;
}

bool PLP_Player::PrivSetCommandPointCapturable(s32 aName, bool aCapturableFlag)
{
	if (!FindCommandPoint(aName))
		return false;
	PrivClientCommandPointEvent(aName, CLIENT_POINT_CAPTURABLE, aCapturableFlag ? 1 : 0);
	return true;
}

bool PLP_Player::PrivSetCommandPointActive(s32 aName, bool anActiveFlag)
{
	PrivClientCommandPointEvent(aName, CLIENT_POINT_ACTIVE, anActiveFlag ? 1 : 0);
	return true;
}

bool PLP_Player::PrivAddCNMH_Zone(s32 aPerimeterPointName, s32 aZoneId, s32 aLevel)
{
	PrivClientAddFortificationZone(aPerimeterPointName, aZoneId, aLevel);
	return true;
}

bool PLP_Player::PrivDeploymentZone(const char* aName, bool anAddFlag)
{
	if (!myClientZones)
		return true;
	TVNO_DeploymentZoneManager* zones = &myClientZones->GetZones();
	if (anAddFlag)
		(void)zones->AddZone(aName ? aName : "");
	else
		(void)zones->RemoveZone(aName ? aName : "");
	return true;
}

bool PLP_Player::PrivDeploymentZoneTeam(const char* aName, s32 aTeam, bool anAddFlag)
{
	if (!myClientZones)
		return true;
	TVNO_DeploymentZoneManager* zones = &myClientZones->GetZones();
	const s32 team = s32(PrivTeamIndex(aTeam));
	const s32 zone = zones->FindZone(aName ? aName : "");
	if (zone < 0)
		return true;
	if (anAddFlag)
		zones->AddZoneToTeam(zone, team);
	else
		zones->RemoveZoneFromTeam(zone, team);
	zones->RebuildTeamImage(team);
	return true;
}

void PLP_Player::RemoveZoneMarker(const char* aZoneName)
{
	(void)myMapMarkers.RemoveMarker(QC_HashString(aZoneName ? aZoneName : ""));
}

// ---------------------------------------------------------------------------
// Game-mode data, scores, requests, line of sight

bool PLP_Player::PrivSetGameModeData_Int(u8 aType, s32 aValue)
{
	PrivClientGameModeData(aType, aValue, 0.0f, true); // the client game mode
	if (aType == 2 && (aValue == 2 || aValue == 3))
	{
		// The match ends: the in-world interface leaves its mode, a
		// temporary camera ends and the strategy camera behaves normally;
		// the frame asks the end layout.
		if (myUIHandler)
		{
			myUIHandler->ClearOrderMode();
			myUIHandler->SetMatchEnded(true);
		}
		if (myCameraManager)
		{
			if (myCameraManager->GetCurrentCamera() != myCameraManager->GetMainCamera())
				myCameraManager->ReturnToPreviousCamera();
			if (PLP_TvnCamera* camera = myCameraManager->GetMainCamera())
			{
				camera->StopScriptedMotion(false);
				camera->StopFollowing();
			}
		}
	}
	if (aType == 6 && aValue != 0)
	{
		// The mode closes the reinforcement, tactical-aid and minimap
		// screens; an order mode of the UI handler ends first.
		if (myGameModeData.GetScreenState(PLP_GameModeData::SCREEN_REINFORCEMENTS) != PLP_GameModeData::SCREEN_STATE_CLOSED_BY_MODE)
		{
			if (myUIHandler)
				myUIHandler->ClearOrderMode();
			if (mySelection)
				(void)mySelection->UpdateObservers();
		}
	}
	myGameModeData.SetInt(aType, aValue);
	// The domination plates go with the mode's screens, and come back with
	// them.
	if (aType == 6)
		UpdateDominationBar(aValue == 0);
	return true;
}

bool PLP_Player::PrivSetScore(u8 aSlot, s32 aScore)
{
	// The score data gives the warning in a multiplayer match, no more
	// than once every 5 s.
	if (myGameModeData.SetScore(aSlot, aScore, u8(GetPlayerIndex()), myMultiplayerFlag, QI_Time::ourCurrentTime))
		ShowFriendlyFireWarning();
	return true;
}

void PLP_Player::ShowFriendlyFireWarning()
{
	PostGameEvent(PLP_LocText(myPlayerData, "myFriendlyFireWarning").c_str(), 5.0f);
	const char* sound = Ice::GetMemberValue(locDataRoot(), "myPlayState.myPlayer.myGuiSounds.myFriendlyFireWarningSound",
		Ice::FAIL_SILENT);
	(void)PLP_2DAudio::PlaySound(myInterfaceSoundSlot, sound);
}

bool PLP_Player::PrivUpdateLOS(const PLCO_BitArray& aSet)
{
	if (PrivOwnTeam() > 0)
		myTeamLOSSet = aSet;
	if (myLOSCheatFlag)
	{
		PLCO_BitArray all;
		for (u16 i = 0; i < 512; ++i)
			if (myUnitTable->GetUnit(i))
				all.SetBit(i);
		myUnitTable->ApplyVisibility(all);
		return true;
	}
	myUnitTable->ApplyVisibility(aSet);
	return true;
}

bool PLP_Player::PrivRequestSent(const PLP_GameModeData::Request& aRequest)
{
	myGameModeData.AddRequest(aRequest);
	if (aRequest.myCreator != GetPlayerIndex())
	{
		++myRequestFlashes;
		myEventLighting.StartEffect(PLP_EventLighting::EFFECT_REQUEST);
	}
	return true;
}

// ---------------------------------------------------------------------------
// Script view events

bool PLP_Player::PrivSetQrbState(const char* anObjectName, const char* aStateName)
{
	if (!anObjectName || !aStateName)
		return true;
	// The world objects with names are the props (plain, then destroyable)
	// and the buildings; the first whose name hash matches takes the state.
	const u32 hash = QC_HashString(anObjectName);
	TVNP_Prop* found = nullptr;
	if (myProps)
		for (const QC_GrowingArray<TVNP_Prop*>* list : { &myProps->GetPlainProps(), &myProps->GetDestroyableProps() })
			for (s32 i = 0; !found && i < list->Count(); ++i)
				if (QC_HashString((*list)[i]->GetPropName().c_str()) == hash)
					found = (*list)[i];
	if (myBuildings)
		for (s32 i = 0; !found && i < myBuildings->GetBuildings().Count(); ++i)
			if (QC_HashString(myBuildings->GetBuildings()[i]->GetPropName().c_str()) == hash)
				found = myBuildings->GetBuildings()[i];
	if (!found)
		return true;
	PL3D_Rep* rep = found->GetModel();
	if (!rep)
		return false;
	PL3D_SetAnimationState(*rep, aStateName, QI_Time::ourCurrentTime);
	return true;
}
