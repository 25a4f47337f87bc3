// The handlers of the match, player, team, role, message and world events,
// and of the unit-building relation events. Each runs after its operation
// has counted the event and handed it to the recorder (PLP_PlayerEvents.cpp).
//
// The player table is the match's: on a host and in single player it is the
// table the game keeps, so the view writes only what the event tells.
// Texts come from the localised text data, which the view does not load yet:
// they are empty, and the events take effect all the same.
#include "TVNP_VisualConfig.h"
#include "PLCO_MissionInfo.h"
#include "PLP_Player.h"
#include "TVNP_ReinforcementHandler.h"
#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_SelectRoleHandler.h"
#include "PLP_MessageBoxHandler.h"
#include "PLP_CombatGuiHandler.h"
#include "TVNP_TacticalAidHandler.h"
#include "PLP_UIHandler.h"
#include "PLP_SoundTrack.h"
#include "PLP_VoiceChat.h"
#include "PLP_ChatManager.h"

#include "PLP_CameraManager.h"

#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "Ice.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_Profile.h"
#include "PLCO_StartingUnitSet.h"
#include "PLCO_UnitType.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_BuildingContainer.h"
#include "PLP_EffectContainer.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "QC_Debug.h"
#include "QVH_PCCCache.h"
#include "QVH_PCCProtocol.h"
#include "QC_Hash.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QG_Manager.h"
#include "QI_Time.h"
#include "TVNO_NavMeshManager.h"
#include "TVNO_RoleManager.h"
#include "TVNP_DeploymentZoneManager.h"
#include "TV3D_WarFilter.h"

#include <string>
#include <vector>

namespace
{
	// Seconds a game-event line shows.
	constexpr f32 locGameEventSeconds = 10.0f;

	// aText cut to aLength characters.
	std::u16string locCutText(const char16_t* aText, u32 aLength)
	{
		std::u16string text(aText ? aText : u"");
		if (text.size() > aLength)
			text.resize(aLength);
		return text;
	}
}

// ---------------------------------------------------------------------------
// Shared steps

void PLP_Player::PrivResetPresetTeamSlot(u8 aSlot)
{
	if (myPresetTeamsFlag && aSlot < NUM_SLOTS)
		myTeamSlots.ClearEntry(aSlot);
}

void PLP_Player::PrivRebuildDropZoneMarkers(u32 aSlot)
{
	if (myEffects)
		myEffects->RemoveDropZoneMarker(aSlot);
	PrivCreateDropZoneMarker(aSlot);
}

void PLP_Player::PrivCreateDropZoneMarker(u32 aSlot)
{
	// A player of a team with a drop zone gets its marker there (the UI
	// handler's table); an observer or a slot without one gets none.
	const PLCO_PlayerInfo* record = aSlot < NUM_SLOTS ? myPlayerTable.GetPlayer(aSlot) : nullptr;
	if (!myEffects || !myUIHandler || !record || record->mySpectatorFlag)
		return;
	const QC_Vector3f zone = myUIHandler->GetDropZone(record->myTeam, s32(aSlot));
	if (zone.x == 0.0f && zone.y == 0.0f && zone.z == 0.0f)
		return;
	if (!myEffects->GetContext().myDropZone)
		myEffects->GetContext().myDropZone = [this](u32 anIndex, QC_Vector3f& aZone) {
			const PLCO_PlayerInfo* player = anIndex < NUM_SLOTS ? myPlayerTable.GetPlayer(anIndex) : nullptr;
			if (!player || !myUIHandler)
				return false;
			aZone = myUIHandler->GetDropZone(player->myTeam, s32(anIndex));
			return aZone.x != 0.0f || aZone.y != 0.0f || aZone.z != 0.0f;
		};
	(void)myEffects->SetDropZoneMarker(aSlot, myPlayerMarkerModel.c_str());
}

void PLP_Player::PrivGameEventLine(const char16_t* aLine)
{
	// Single-player games have no game events screen.
	if (myMultiplayerFlag)
		PostGameEvent(aLine, locGameEventSeconds);
}

// ---------------------------------------------------------------------------
// Players and teams

std::u16string PLP_Player::GetDisplayName(u8 aSlot) const
{
	// The online service's own names and the administrator prefix come with
	// the online client and the text data.
	const PLCO_PlayerInfo* record = aSlot < NUM_SLOTS || aSlot == OBSERVER_SLOT ? myPlayerTable.GetPlayer(aSlot) : nullptr;
	return record ? locCutText(record->myName, PLCO_PlayerInfo::ourMaxNameLength) : std::u16string();
}

bool PLP_Player::PrivPlayerJoinedTeam(u8 aSlot, s32 aTeam, s32 aNumRemainingChanges)
{
	QC_LOG("Player %u joined team %u", u32(aSlot), u32(aTeam));
	if (!PrivIsValidSlot(aSlot, "PlayerJoinedTeam"))
		return false;
	PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
	record->myTeam = aTeam;
	record->myTeamChangesLeft = aNumRemainingChanges;
	record->mySpectatorFlag = 0;
	if (PLP_VoiceChat* voice = PrivVoiceChat())
		voice->UpdatePlayer(aSlot, aTeam);
	if (PrivIsOwnSlot(aSlot))
	{
		// The colours by relation (the strategic map's squads, the markers)
		// take the own side from here.
		TVNP_VisualConfig::GetInstance().myOwnTeam = aTeam;
		for (u32 slot = 0; slot < NUM_SLOTS && myEffects; ++slot)
			myEffects->RemoveDropZoneMarker(slot);
		PrivCreateDropZoneMarker(aSlot);
		if (myCombatScreen)
			myCombatScreen->ResetTeamFlags(myReplayFlag);
		if (myUIHandler)
			myUIHandler->SetLocalTeam(aTeam);
		if (myClientZones && !myClientZones->OnPlayerJoinsTeam(aSlot, aTeam))
		{
			QC_ERROR("myDeploymentZoneManager.OnPlayerJoinsTeam() failed");
			return false;
		}
		if (myTacticalAidScreen)
			myTacticalAidScreen->RebuildSlots(false);
		if (myReplayFlag || !myMultiplayerFlag)
		{
			if (myUIHandler)
				myUIHandler->SetTeamJoined();
		}
		else
		{
			// The side choice the host answered closes (the host's own
			// player hears the answer at once).
			QG_Handler* handler =
				myGuiManager ? myGuiManager->GetHandler(s32(QC_HashString(TVNP_ChoseTeamHandler::ourGuiName))) : nullptr;
			if (auto* team = dynamic_cast<TVNP_ChoseTeamHandler*>(handler))
				team->OnChoiceAnswered();
			// On a team now: the role choice takes the player (without the
			// mark it refuses to open in every network match).
			if (myUIHandler)
				myUIHandler->SetTeamJoined();
			if (myMatchModeFlag)
				OpenMatchModeReadyScreen();
			else if (myUIHandler)
				myUIHandler->RequestLayout(PLP_UIHandler::LAYOUT_ROLE);
		}
	}
	else if (aTeam != PrivOwnTeam())
		PrivRebuildDropZoneMarkers(aSlot);
	PrivRefreshPerimeterPoints();
	if (myReinforcementScreen)
		myReinforcementScreen->Refresh();
	QC_LOG("Player joined no role");
	PrivResetPresetTeamSlot(aSlot);
	return true;
}

bool PLP_Player::PrivSpectatorJoinedTeam(u8 aSlot, s32 aTeam, u8 aSpectatorLos)
{
	QC_LOG("Player %u joined spectator team %u", u32(aSlot), u32(aTeam));
	if (!PrivIsValidSlot(aSlot, "SpectatorJoinedTeam"))
		return false;
	PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
	record->mySpectatorFlag = 1;
	record->myTeam = aTeam;
	record->mySpectatorMode = aSpectatorLos;
	if (PLP_VoiceChat* voice = PrivVoiceChat())
		voice->UpdatePlayer(aSlot, aTeam);
	if (PrivIsOwnSlot(aSlot) && myCombatScreen)
		myCombatScreen->SetTeamFlags(2);
	PrivRebuildDropZoneMarkers(aSlot);
	PrivRefreshPerimeterPoints();
	if (myReinforcementScreen)
		myReinforcementScreen->Refresh();
	QC_LOG("Spec joined");
	for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
		PrivRebuildDropZoneMarkers(slot);
	if (myClientZones && !myClientZones->OnPlayerJoinsTeam(aSlot, aTeam))
		return false;
	PrivResetPresetTeamSlot(aSlot);
	return true;
}

bool PLP_Player::PrivPlayerEntersGame(u8 aSlot, const PLCO_PlayerInfo& aRecord)
{
	if (!PrivIsValidSlot(aSlot, "PlayerEntersGame"))
		return false;
	PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
	record->CopyFrom(aRecord);
	record->myInGameFlag = 1;
	if (PLP_VoiceChat* voice = PrivVoiceChat())
		voice->UpdatePlayer(aSlot, record->myTeam);
	if (record->myPlayerType != PLCO_PlayerInfoTable::PLAYER_SCRIPT)
	{
		const std::u16string line = PLP_ChatManager::Format(u"%s %s",
			{ GetDisplayName(aSlot), PLP_ChatManager::GetCurrentText("myPlayer.myPlayerEntersGame") });
		PrivGameEventLine(line.c_str());
	}
	// The record's administrator flag is the admin state's, which the view
	// does not keep yet.
	return true;
}

bool PLP_Player::PrivPlayerLeavesGame(u8 aSlot, f32 /*anElapsedMissionTime*/)
{
	if (!PrivIsValidSlot(aSlot, "PlayerLeavesGame"))
		return false;
	if (PLP_VoiceChat* voice = PrivVoiceChat())
		voice->PlayerLeavesGame(aSlot);
	PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
	record->myInGameFlag = 0;
	if (PrivIsOwnSlot(aSlot))
	{
		QC_LOG("self leaving game...");
		if (myExitRequest != PLAYER_ERROR)
			myExitRequest = PLAYER_EXIT;
		for (u32 slot = 0; slot < NUM_SLOTS; ++slot)
		{
			PLCO_PlayerInfo* other = myPlayerTable.GetPlayer(slot);
			other->myInGameFlag = 0;
			other->myReadyFlag = 0;
		}
		// Every GUI closes.
		if (myGuiManager)
			(void)myGuiManager->DeactivateAllGuis();
		if (myEffects)
			myEffects->RemoveDropZoneMarker(aSlot);
		return true;
	}
	const std::u16string line = PLP_ChatManager::Format(u"%s %s",
		{ GetDisplayName(aSlot), PLP_ChatManager::GetCurrentText("myPlayer.myPlayerLeavesGame") });
	PrivGameEventLine(line.c_str());
	// The leaving player's custom colour is freed.
	(void)TVNP_VisualConfig::GetInstance().SetCustomColor(myPlayerTable, *record, 0);
	if (!record->mySpectatorFlag && myFreeRolesFlag)
	{
		const u32 team = PrivTeamIndex(record->myTeam);
		if (team < 2 && myFreeRoleHolders[team] == s32(aSlot))
		{
			myFreeRoleHolders[team] = -1;
			PrivSetRoleScreenFlags(true, false);
		}
	}
	return true;
}

bool PLP_Player::PrivPlayerSetRole(u8 aSlot, s32 aRoleId)
{
	QC_Str<char> roleName;
	const TVNO_RoleManager* roles = TVNO_RoleManager::GetInstance();
	const TVNO_RoleManager::PlayerRole* role = roles ? roles->GetRole(u32(aRoleId)) : nullptr;
	if (role)
		QC_WideToUtf8(roleName, role->myUIName.GetText());
	QC_LOG("Player %u has got role %s (%u)", u32(aSlot), roleName.GetText() ? roleName.GetText() : "", u32(aRoleId));
	if (!PrivIsValidSlot(aSlot, "PlayerSetRole"))
		return false;
	PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
	if (PrivIsOwnSlot(aSlot))
	{
		if (PrivTeamIndex(record->myTeam) > 1)
		{
			QC_ERROR("Player asked to set role without player knowing team!!! Slot: %u", u32(aSlot));
			return false;
		}
		if (myUIHandler)
			myUIHandler->SetRoleChosen();
		record->myRoleId = u32(aRoleId);
		// The role choice closes when it is open.
		TVNP_SelectRoleHandler* roleScreen = PrivRoleScreen();
		const bool roleScreenFlag = roleScreen && PrivIsGuiActive(u32(roleScreen->GetGuiId()));
		if (roleScreen)
			roleScreen->Close();
		if (myTacticalAidScreen)
			myTacticalAidScreen->RebuildSlots(false);
		if (myCombatScreen)
			myCombatScreen->SetPendingMatchStart();
		if (!myReplayFlag && myReinforcementScreen)
		{
			// A new role offers its own units: the menu, shown already before
			// the role was chosen (a network match's start), takes it.
			if (myReinforcementScreen->GetRole() != u32(aRoleId))
				myReinforcementScreen->RoleChanged();
			else
				myReinforcementScreen->Refresh();
		}
		if (!myReplayFlag)
		{
			if ((myUIHandler && myUIHandler->IsPaused()) || !myMultiplayerFlag)
			{
				if (myCombatScreen)
					myCombatScreen->SetOpenReinforcements(true);
				if (myUIHandler)
					myUIHandler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
			}
			else if (myUIHandler)
			{
				myUIHandler->LeaveDropZoneChoice();
				// No drop-zone choice follows the role choice yet: the
				// combat screens come back in its place.
				if (roleScreenFlag)
					myUIHandler->RequestLayout(PLP_UIHandler::LAYOUT_PLAY);
			}
		}
	}
	else
	{
		record->myRoleId = u32(aRoleId);
		if (record->myInGameFlag && record->myPlayerType == PLCO_PlayerInfoTable::PLAYER_HUMAN)
		{
			// "<name> now plays <role>", as a chat line and a game event.
			const std::u16string format = PLP_ChatManager::GetCurrentText("myPlayer.myAlliedPlayerSwitchedRoleMessage");
			if (!format.empty())
			{
				const std::u16string line = PLP_ChatManager::Format(format,
					{ GetDisplayName(aSlot), role ? std::u16string(role->myUIName.GetText()) : std::u16string() });
				PlayerReceiveSystemMessage(line.c_str(), false);
				PrivGameEventLine(line.c_str());
			}
		}
	}
	PrivRefreshPerimeterPoints();
	PrivRebuildDropZoneMarkers(myPlayerIndex);
	return true;
}

bool PLP_Player::PrivPlayerSetESLFreeRole(u8 aSlot, bool aFreeRoleFlag)
{
	if (!PrivIsValidSlot(aSlot, "PlayerSetESLFreeRole"))
		return false;
	const u32 team = PrivTeamIndex(myPlayerTable.GetPlayer(aSlot)->myTeam);
	if (team < 2)
		myFreeRoleHolders[team] = aFreeRoleFlag ? s32(aSlot) : -1;
	if (aFreeRoleFlag)
		PrivSetRoleScreenFlags(!PrivIsOwnSlot(aSlot) || myFreeRolesFlag, true);
	else
		PrivSetRoleScreenFlags(true, false);
	return true;
}

TVNP_SelectRoleHandler* PLP_Player::PrivRoleScreen() const
{
	QG_Handler* handler =
		myGuiManager ? myGuiManager->GetHandler(s32(QC_HashString(TVNP_SelectRoleHandler::ourGuiName))) : nullptr;
	return dynamic_cast<TVNP_SelectRoleHandler*>(handler);
}

void PLP_Player::PrivSetRoleScreenFlags(bool anAllowFlag, bool aChosenFlag)
{
	if (TVNP_SelectRoleHandler* screen = PrivRoleScreen())
		screen->SetRoleFlags(anAllowFlag, aChosenFlag);
}

void PLP_Player::PrivOwnRoleChanged()
{
	if (myReinforcementScreen)
		myReinforcementScreen->RoleChanged();
}

bool PLP_Player::PrivSetPlayerReady(u8 aSlot)
{
	if (aSlot < NUM_SLOTS)
		myPlayerTable.GetPlayer(aSlot)->myReadyFlag = 1;
	return true;
}

void PLP_Player::PrivSetPresetTeams(const TVNO_PresetTeamInfo& aPresetTeams)
{
	myTeamSlots = aPresetTeams;
}

bool PLP_Player::PrivSetPlayerLANName(u8 aSlot, const char16_t* aName)
{
	if (aSlot >= NUM_SLOTS && aSlot != OBSERVER_SLOT)
		return true;
	PLCO_PlayerInfo* record = myPlayerTable.GetPlayer(aSlot);
	if (!record)
		return true;
	const std::u16string oldName = GetDisplayName(aSlot);
	record->SetName(locCutText(aName, PLCO_PlayerInfo::ourMaxNameLength).c_str());
	PrivGameEventLine((oldName + u" " + record->myName).c_str());
	return true;
}

bool PLP_Player::PrivBotModeChanged(u32 aNewMode)
{
	QC_LOG("Bot mode changed to %u", aNewMode);
	myBotMode = aNewMode;
	return true;
}

bool PLP_Player::PrivStatusCheck()
{
	return true;
}

// ---------------------------------------------------------------------------
// Action points and honours

bool PLP_Player::PrivSetMaxAP(s32 aMaxAP)
{
	myCurrentMaxAP = aMaxAP;
	(void)PLCO_IPlayer::SetMaxAP(aMaxAP);
	myTeamMaxAP[PrivTeamIndex(PrivOwnTeam())] = aMaxAP;
	return true;
}

bool PLP_Player::PrivChangeHonors(f32 aDelta)
{
	TVNP_TacticalAidHandler* aids = myTacticalAidScreen;
	const s32 offered = aids ? aids->CountAffordable() : 0;
	const bool answer = PLCO_IPlayer::ChangeHonors(aDelta);
	if (aids)
		aids->SetPoints(GetHonors());
	if (myCombatScreen && aids && aids->CountAffordable() > offered)
		myCombatScreen->BlinkTacticalAidsButton();
	return answer;
}

// ---------------------------------------------------------------------------
// The match

bool PLP_Player::PrivSendMatchReadyCheck()
{
	if (myUIHandler)
		myUIHandler->SetMatchReadyFlags(true, true);
	return true;
}

bool PLP_Player::PrivMatchStarting(f32 anElapsedTime)
{
	if (myUIHandler)
		myUIHandler->ClearMatchReadyPending();
	StartMatchCountdown(QI_Time::ourCurrentTime - anElapsedTime);
	return true;
}

bool PLP_Player::PrivRequestStartingUnits()
{
	if (IsSpectator())
		return true;
	// The profile's starting units of the faction the own team plays, as
	// the match's unit types know them.
	const u32 side = PrivTeamIndex(PrivOwnTeam());
	const PLCO_Profile* profile = GetProfile();
	if (myGame && side < 2 && profile && myUnitTypes)
	{
		QC_GrowingArray<PLCO_UnitType*> types;
		profile->GetStartingUnits().GetStartingUnits(PrivOwnFaction(), types, *myUnitTypes);
		std::vector<u32> ids;
		for (s32 i = 0; i < types.Count(); ++i)
			ids.push_back(types[i]->GetNameHash());
		(void)myGame->DeployStartingUnits(this, u32(ids.size()), ids.data());
	}
	myDropshipAwayFlag = false;
	return true;
}

bool PLP_Player::PrivTeamWins(s32 aTeam, u8 aType)
{
	QC_LOG("team %d wins", aTeam);
	myWinningTeam = aTeam;
	myWinType = aType;
	// The music goes back to the match's first track.
	if (myMultiplayerFlag)
		mySoundTrackManager->OnTeamWins();
	// The match ends: direct control ends, and the camera reports its use.
	if (myCameraManager)
	{
		if (myCameraManager->IsDirectControlActive())
			myCameraManager->ReturnToPreviousCamera();
		if (PLP_TvnCamera* camera = myCameraManager->GetCurrentCamera())
			camera->SendCameraStatistics();
	}
	return true;
}

bool PLP_Player::PrivSetPauseState(bool aPausedFlag)
{
	if (myUIHandler && aPausedFlag)
		myUIHandler->OnPauseStarted();
	else if (myUIHandler)
		myUIHandler->OnPauseEnded();
	// The pause picture is the screens' that ask for it (the objective
	// browser, the tips): the pause key acts only while it is off, so a
	// picture started here would leave the match paused for good.
	myPausedFlag = aPausedFlag;
	return true;
}

void PLP_Player::PrivStartGameFadeIn(f32 /*aFadeTime*/)
{
	// The fade of the black overlay and the sound categories belongs to the
	// screen set-up and the sound set-up, not built yet.
}

void PLP_Player::PrivFreezePresentation(bool aFrozenFlag)
{
	if (myNetworkPlayFlag)
		return;
	if (aFrozenFlag)
	{
		myEffects->DeleteAllEffects();
		if (myUIHandler)
		{
			myUIHandler->ForceOrderMode(PLP_UIHandler::ORDER_NONE);
			myUIHandler->ClearOrderMode();
		}
		myFreezeTime = QI_Time::ourCurrentTime;
		myUnitTable->SetFrozen(true);
		return;
	}
	const f32 frozen = myFreezeTime >= 0.0f ? QI_Time::ourCurrentTime - myFreezeTime : 0.0f;
	if (myFreezeTime >= 0.0f && myTacticalAidScreen)
		myTacticalAidScreen->ShiftReadyTimes(frozen);
	myFreezeTime = -1.0f;
	myUnitTable->SetFrozen(false);
}

// ---------------------------------------------------------------------------
// Host and errors

bool PLP_Player::PrivPlayerError(const char* aMessage)
{
	QC_ERROR("%s", aMessage ? aMessage : "");
	myExitRequest = PLAYER_ERROR;
	return true;
}

bool PLP_Player::PrivError()
{
	return PrivPlayerError("DUMMY: The game host has shut down the game.");
}

const char* PLP_Player::GetShutdownWarningText(u32 aNumSeconds, u32& aValue)
{
	if (aNumSeconds < 61)
	{
		aValue = aNumSeconds;
		return "myServerMessages.myShutdownWarningSecs";
	}
	aValue = (aNumSeconds + 30) / 60;
	return "myServerMessages.myShutdownWarningMins";
}

void PLP_Player::PrivShutdownImminentWarning(u32 aNumSeconds)
{
	u32 value = 0;
	const char* text = GetShutdownWarningText(aNumSeconds, value);
	QC_LOG("%s %u", text, value);
	PrivGameEventLine(u"");
}

const char* PLP_Player::GetSystemMessageText(u8 aMessageCode, s32 anArgument)
{
	switch (aMessageCode)
	{
	case 20: return "myErrors.myDisconnectedIdleMessage";
	case 21: return "myErrors.myDisconnectedFriendlyFireMessage";
	case 22: return "myErrors.myDisconnectedKickMessage";
	case 23:
		if (anArgument == 0)
			return "myErrors.myDisconnectedKickBanMessage_KickOnly";
		return anArgument > 0 ? "myErrors.myDisconnectedKickBanMessage" : "myErrors.myDisconnectedKickBanMessage_Indefinitely";
	case 24: return "myErrors.myHostShutdown";
	case 25: return "myErrors.myWarningSpamMessage";
	case 26: return "myErrors.myWarningRequestSpamMessage";
	case 27: return "myErrors.myWarningTeamBalanceMessage";
	case 28: return "myErrors.myWarningTeamBalancedMessage";
	case 29: return "myServerMessages.myRankedModeSet";
	case 30: return "myServerMessages.myRankedModeUnset";
	default: return nullptr;
	}
}

bool PLP_Player::PrivShowSystemMessage(u8 aMessageCode, s32 anArgument, bool anIsPopupFlag, const char16_t* aTextArgument)
{
	// Code 0 shows the text argument; the others a localised text, empty
	// while the view has no text data.
	const char16_t* text = aMessageCode == 0 && aTextArgument ? aTextArgument : u"";
	(void)GetSystemMessageText(aMessageCode, anArgument);
	if (anIsPopupFlag)
	{
		if (ourApplicationMessageBox)
			ourApplicationMessageBox(locCutText(text, MAX_POPUP_TEXT).c_str(), s32(aMessageCode));
	}
	else
		PlayerReceiveSystemMessage(locCutText(text, MAX_SYSTEM_LINE).c_str(), false);
	return true;
}

// ---------------------------------------------------------------------------
// Message boxes

bool PLP_Player::PrivShowMessageBox(s32 aHashedMessageBoxId, s32 aMsgId, s32 aUnitId, f32 aWorldX, f32 aWorldY, f32 aWorldZ, bool aBlinkFlag)
{
	const Ice* stats = myMission ? myMission->GetSinglePlayerMissionStats() : nullptr;
	const Ice* entry = Ice::GetMemberHashed(Ice::GetMember(stats, "myMessageBoxList", Ice::FAIL_SILENT), u32(aHashedMessageBoxId));
	if (!entry)
	{
		QC_ERROR("SINGLEPLAYER: Invalid message box id %u", u32(aHashedMessageBoxId));
		return false;
	}
	return !myMessageBox || myMessageBox->QueueMessage(entry, u32(aMsgId), u32(aUnitId), aBlinkFlag, QC_Vector3f(aWorldX, aWorldY, aWorldZ));
}

bool PLP_Player::PrivHideMessageBox(f32 aFadeTime)
{
	if (myMessageBox)
		myMessageBox->HideMessage(aFadeTime);
	return true;
}

bool PLP_Player::PrivPurgeMessageBoxQueue()
{
	if (myMessageBox)
		myMessageBox->PurgeQueue();
	return true;
}

bool PLP_Player::PrivPlayerShowTimedMessageBox2(const char* /*aTextName*/, f32 /*aTime*/, s32 /*aValue*/)
{
	return true;
}

bool PLP_Player::PrivPlayerShowAutomaticMessageBox2(const char* /*aTextName*/, s32 /*aValue*/)
{
	return true;
}

bool PLP_Player::PrivPlayerShowButtonMessageBox2(const char* /*aTextName*/, s32 /*aValue*/)
{
	return true;
}

// ---------------------------------------------------------------------------
// Interface and script services

bool PLP_Player::PrivClientPythonCommand(const char* aFunctionName, const char* anArguments)
{
	std::vector<PLP_ClientCommands::Argument> arguments;
	switch (myClientCommands.Check(aFunctionName, anArguments, arguments))
	{
	case PLP_ClientCommands::CALL_OK: return myClientScriptHost.CallHostFunction(aFunctionName, arguments);
	case PLP_ClientCommands::CALL_NOT_REGISTERED:
		QC_ERROR("PLP_Player::ClientPythonCommand(): '%s' is no function the client offers the host", aFunctionName ? aFunctionName : "");
		return false;
	case PLP_ClientCommands::CALL_BAD_ARGUMENTS:
		QC_ERROR("PLP_Player::ClientPythonCommand(): the arguments of '%s' are no tuple of plain values", aFunctionName);
		return false;
	case PLP_ClientCommands::CALL_WRONG_ARGUMENTS:
		QC_ERROR("PLP_Player::ClientPythonCommand(): the arguments of '%s' do not match its registration", aFunctionName);
		return false;
	}
	return false;
}

void PLP_Player::PrivSetCoreSystemState(u8 aSystem, s32 aState)
{
	if (myCombatScreen)
		myCombatScreen->SetCoreSystemState(aSystem, aState);
}

bool PLP_Player::PrivPropagatePCC(u32 anId, u32 aSequence, u8 aType, const char* aLocation)
{
	QC_LOG("Added PCC Info for: id: %u type: %u seqnum: %u url: %s", anId, u32(aType), aSequence, aLocation ? aLocation : "");
	// The host's record goes to the online client's picture cache, which
	// downloads the picture (nothing without a logged-in session).
	QVH_PCCProtocol::PCCInfo record;
	record.myContentId = anId;
	record.mySequenceNumber = aSequence;
	record.myContentType = aType;
	record.myAddress.Assign(aLocation ? aLocation : "");
	QVH_PCCCache::AddPCC(record);
	return true;
}

bool PLP_Player::PrivUnitSetMaxSpeedModifier(u16 aUnit, f32 aModifier)
{
	PLP_Unit* unit = myUnitTable->GetUnit(aUnit);
	if (!unit)
		return false;
	unit->mySpeedFactor = aModifier;
	return true;
}

void PLP_Player::PrivSetMinimapSelectFlag(bool aFlag)
{
	if (myUIHandler)
		myUIHandler->SetMinimapSelectFlag(aFlag);
}

void PLP_Player::PrivSetOrderPaletteSelectFlag(bool aFlag)
{
	if (myUIHandler)
		myUIHandler->SetOrderPaletteSelectFlag(aFlag);
}

void PLP_Player::PrivSetUIHandlerOption(bool aFlag)
{
	if (myUIHandler)
		myUIHandler->SetOption(aFlag);
}

void PLP_Player::PrivResetUIHandlerOption()
{
	if (myUIHandler)
		myUIHandler->ResetOption();
}

bool PLP_Player::PrivReserved262(u32 /*aValue0*/, u32 /*aValue1*/, u32 /*aValue2*/)
{
	// The effect container's query answers nothing yet.
	return true;
}

// ---------------------------------------------------------------------------
// World events

bool PLP_Player::PrivSetDestructionCell(s32 aCellIndex, f32 aDestruction)
{
	if (aCellIndex < 0 || u32(aCellIndex) >= myDestructionCells.size())
		return true;
	myDestructionGrid.SetCellDestruction(aCellIndex, aDestruction);
	myDestructionCells[u32(aCellIndex)] = aDestruction;
	myDestructionChanged[u32(aCellIndex)] = true;
	return true;
}

bool PLP_Player::PrivRemoveAllWarfilters()
{
	if (TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance())
		filter->RemoveAllAreas();
	return true;
}

bool PLP_Player::PrivAddSupportWeapons(u32 aSupportWeaponId)
{
	if (myTacticalAidScreen)
		myTacticalAidScreen->AddSupportThing(aSupportWeaponId);
	return true;
}

bool PLP_Player::PrivRemoveSupportWeapons(u32 aSupportWeaponId)
{
	if (myTacticalAidScreen)
		myTacticalAidScreen->RemoveSupportThing(aSupportWeaponId);
	return true;
}

bool PLP_Player::PrivClearSupportWeapons()
{
	if (myTacticalAidScreen)
		myTacticalAidScreen->Reset();
	return true;
}

bool PLP_Player::PrivCutPathingHull(const TVNO_Hull& aHull, s32 aPathType)
{
	if (TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance(); mesh && myOwnNavMeshFlag)
		(void)mesh->Cut(aHull, aPathType);
	return true;
}

bool PLP_Player::PrivAddPathingHull(const TVNO_Hull& aHull, s32 aPathType)
{
	if (TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::GetInstance(); mesh && myOwnNavMeshFlag)
		(void)mesh->AddHull(aHull, aPathType);
	return true;
}

bool PLP_Player::PrivBurnForest(f32 /*aX*/, f32 /*aY*/, f32 /*aZ*/, f32 /*aRadius*/)
{
	// The navigation mesh of the game data keeps no burnt forest yet.
	return true;
}

bool PLP_Player::PrivClearMapCycle()
{
	ourMapCycle.clear();
	return true;
}

bool PLP_Player::PrivAddToMapCycle(u32 aMapIdLow, u32 aMapIdHigh)
{
	ourMapCycle.push_back(MapCycleEntry{ aMapIdLow, aMapIdHigh });
	return true;
}

// ---------------------------------------------------------------------------
// Unit-building relations

bool PLP_Player::PrivIsBuilding(s32 aBuilding) const
{
	// A view that has not loaded its match's objects takes every key.
	return !myBuildings || myBuildings->FindBuilding(aBuilding) != nullptr;
}

bool PLP_Player::PrivCreateBuildingRelation(u8 aType, u16 aUnit, s32 aBuilding)
{
	if (!myUnitTable->GetUnit(aUnit))
		return false;
	if (!PrivIsBuilding(aBuilding))
	{
		QC_ERROR("Failed to create relation. Building(%d) does not exist...", aBuilding);
		return false;
	}
	return myBuildingRelations.AddBuildingRelation(aType, aBuilding, aUnit);
}

bool PLP_Player::PrivDestroyBuildingRelations(u8 aType, u16 aUnit, s32 aBuilding)
{
	const u16 unit = myUnitTable->GetUnit(aUnit) ? aUnit : PLP_BuildingRelations::NO_UNIT;
	const s32 building = aBuilding != PLP_BuildingRelations::NO_BUILDING && PrivIsBuilding(aBuilding)
		? aBuilding
		: PLP_BuildingRelations::NO_BUILDING;
	(void)myBuildingRelations.RemoveBuildingRelations(aType, building, unit);
	return true;
}

bool PLP_Player::PrivDestroyBuildingRelations_Unit(u16 aUnit)
{
	if (!myUnitTable->GetUnit(aUnit))
		return false;
	myBuildingRelations.RemoveUnitBuildingRelations(aUnit);
	return true;
}

PLP_VoiceChat* PLP_Player::PrivVoiceChat()
{
	// The network match's voice chat follows this view's table and slot.
	PLP_VoiceChat* voice = PLP_VoiceChat::GetCurrent();
	if (voice)
		voice->SetPlayers(&myPlayerTable, GetPlayerIndex());
	return voice;
}
