#include "PLP_Player.h"
#include "PLP_SupportMarkerEffects.h"

#include "PLP_GeneralFeedback.h"
#include "PLP_UnitSelection.h"
#include "PLP_MegaMapState.h"
#include "PLP_MessageBoxHandler.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_Request.h"
#include "TVNP_RequestHandler.h"
#include "TVNP_VoteHandler.h"
#include "TVNP_PSL_ResetCounters.h"
#include "PLP_Physics.h"

#include "AutoProp.h"
#include "PL3D_Render.h"
#include "PLP_CoverMap.h"
#include "PL3D_World.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld.h"
#include "PLP_CameraManager.h"
#include "TVNP_CamPosDebugInfoHandler.h"
#include "QG_Handler.h"
#include "PLP_ChatManager.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_PlayerInfoTable.h"
#include "PLCO_TeamPair.h"
#include "PLP_DemoEvent.h"
#include "PLP_Mover.h"
#include "PLP_Shooter.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_SoundSources.h"
#include "PLP_SoundTrack.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitRelations.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QC_StrConvert.h"
#include "QI_Time.h"
#include "PLP_BuildingContainer.h"
#include "PLP_MapAreaExporter.h"
#include "TVNO_DeployableType.h"
#include "TVNO_PropTypeSet.h"
#include "TVNP_AnimationManager.h"
#include "TVNP_CNMH_Container.h"
#include "TVNP_DeploymentZoneManager.h"
#include "TVNP_SupportMarkerContainer.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_Deployable.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameMode.h"
#include "TVNP_TimedMarkers.h"
#include "TVNP_GameObjectContainer.h"
#include "TVNP_PropContainer.h"
#include "TVNP_SpecMeshContainer.h"
#include "TVNP_UnitClusters.h"
#include "TV3D_WarFilter.h"

namespace
{
	// Seconds after ArmMenuDelay at which the player leaves by itself.
	constexpr f32 locLeaveDelay = 1.25f;
	// Seconds a chat or system line stays over the 3D view.
	constexpr f32 locChatLineSeconds = 10.0f;
}

PLP_Player::PLP_Player(const Setup& aSetup)
	: PLCO_IPlayer(*aSetup.myPlayerTable, aSetup.mySlot, *aSetup.myPlayingTeams, aSetup.myMaxHonors)
	, myGame(aSetup.myGame)
	, myMission(aSetup.myMission)
	, myUnitTypes(aSetup.myUnitTypes)
	, myCloudTypes(aSetup.myCloudTypes)
	, myReplayVersion(aSetup.myReplayVersion)
	, myNetworkPlayFlag(aSetup.myNetworkPlayFlag)
	, myMultiplayerFlag(aSetup.myMultiplayerFlag)
	, myReplayFlag(aSetup.myReplayFlag)
	, myOwnNavMeshFlag(aSetup.myOwnNavMeshFlag)
	, myPresetTeamsFlag(aSetup.myPresetTeamsFlag)
	, myMatchModeFlag(aSetup.myMatchModeFlag)
	, myFreeRolesFlag(aSetup.myFreeRolesFlag)
	, myPlayerRole(aSetup.myPlayerRole)
	, myDeveloperFlag(aSetup.myDeveloperFlag)
	, myWindFlag(aSetup.myWindFlag)
	, myOnlineConnectedFlag(aSetup.myOnlineConnectedFlag)
	, myExtrapolationFlag(!QC_CommandLine::IsPresent("noextrapolation"))
	, myControllerOptions(aSetup.myControllerOptions)
	, myGameOptions(aSetup.myGameOptions)
	, myReplayMapFile(aSetup.myMapFile)
	, myReplayGameName(aSetup.myGameName)
	, myFPMModeFlag(aSetup.myFPMModeFlag)
	, myTournamentMatchFlag(aSetup.myTournamentMatchFlag)
	, myClanMatchFlag(aSetup.myClanMatchFlag)
	, myBuildingRelations(nullptr)
	, myCoverMap(std::make_unique<PLP_CoverMap>())
	, myObjectives(aSetup.myMission)
	, myObjects(std::make_unique<TVNP_GameObjectContainer>(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMin,
		  TVNP_GameObjectContainer::ourWorldMax, TVNP_GameObjectContainer::ourWorldMax))
	, myLineOfSightObjects(std::make_unique<TVNP_GameObjectContainer>(TVNP_GameObjectContainer::ourWorldMin,
		  TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax, TVNP_GameObjectContainer::ourWorldMax))
	, myFences(std::make_unique<TVNP_FenceContainer>(TVNP_GameObjectContainer::ourWorldMin, TVNP_GameObjectContainer::ourWorldMax))
{
	mySaveGames = aSetup.mySaveGames;
	myCampaign = aSetup.myCampaign;
	myCurrentSaveName = aSetup.myCurrentSaveName;
	// The wrecks' hurt states take the road of the game's prop-damaged
	// event.
	myFences->SetPropDamaged([this](s32 anId, s32 aState, bool anEffectsFlag) { (void)PropDamaged(anId, aState, anEffectsFlag); });
	(void)myDeployableTypes.Init(8, 8);
	(void)myAnimationSets.Init(1, 1);
	myGuiManager = aSetup.myGuiManager;
	if (aSetup.myGuiFlags)
		myGuiFlagsInUse = aSetup.myGuiFlags;
	myTeamSlots.Reset();
	// The saved members, loaded here when a save game is being loaded.
	(void)AddMemoryMember("mySpawnerEnabledFlag", &mySpawnerEnabledFlag);
	(void)AddMemoryMember("mySpawnerAvailableFlag", &mySpawnerAvailableFlag);
	(void)AddMemoryMember("myElapsedPlayingTimeOnMap", &myElapsedPlayingTimeOnMap);
	(void)AddMemoryMember("mySPLookAtPosition", &mySPLookAtPosition);
	(void)AddMemoryMember("myCurrentMaxAP", &myCurrentMaxAP);
	(void)LoadMembers();
	// A save game's minimap markers come back with the view.
	myMapMarkers.AdoptLoadedMarkers();
	PrivRegisterConstructionCommands();
	// The tracks: the map's ambience, the scripts' single-player track, and
	// the music the sound-track manager drives (the application's).
	myMusic = std::make_unique<PLP_SoundTrack>();
	mySinglePlayerTrack = std::make_unique<PLP_SoundTrack>();
	myMusicTrack = aSetup.myMusicTrack;
	if (!myMusicTrack)
	{
		myOwnMusicTrack = std::make_unique<PLP_SoundTrack>();
		myMusicTrack = myOwnMusicTrack.get();
	}
	mySoundTrackManager = std::make_unique<PLP_SoundTrackManager>(myMusicTrack, myMultiplayerFlag);
	// The units' voices, from the generic unit feedback data.
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	myUnitFeedback = std::make_unique<PLP_UnitFeedback>(directory ? directory->GetGenericUnitFeedback() : nullptr, &myCombatGrid);
	// The client units.
	myUnitRelations = std::make_unique<PLP_UnitRelations>();
	mySquads = std::make_unique<PLP_SquadContainer>();
	myUnitTable = std::make_unique<PLP_UnitContainer>(*myUnitRelations, *mySquads, PrivLocalRecord());
	myUnitTable->SetBuildingRelations(&myBuildingRelations);
	myUnitTable->SetUnitFeedback(myUnitFeedback.get());
	// The effects, drawn into no world until the loading makes one.
	PrivInitEffectContext();
	mySupportMarkerEffects = std::make_unique<PLP_SupportMarkerEffects>();
	// The game modes' client objects (the loading reads the mode's settings).
	PrivMakeModeObjects();
	// The announcer with its two rows, and the resupply drop animation.
	PrivReadGeneralFeedback();
	PrivReadResupplyInfo();
	PLP_Mover::ourRemoteGameFlag = myNetworkPlayFlag && myGame && myGame->IsNetworkClient();
	// One view per match: a second one takes the name over.
	if (ourCurrent)
		QC_ERROR("PLP_Player::PLP_Player(): a player view exists already");
	ourCurrent = this;
	// The producer's statistics count each match from zero.
	TVNP_PSL_ResetCounters();
	// The vote handler hears the host's vote events from the start.
	{
		const PLP_ChatManager* chat = PLP_ChatManager::GetInstance();
		const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
		myVoteHandler = std::make_unique<TVNP_VoteHandler>(
			*this, chat ? chat->GetGameText() : nullptr, directory ? directory->GetDataRoot() : nullptr);
	}
	// The shooters' line of fire: the current view's objects, ground and
	// water.
	PLP_Shooter::ourWorldSegmentTest = [](const QC_Vector3f& aStart, const QC_Vector3f& anEnd, u32 aKind) {
		return ourCurrent && ourCurrent->myObjects->IsSegmentObstructed(aStart, anEnd, aKind, nullptr);
	};
}

void PLP_Player::SetGame(PLCO_IGame* aGame)
{
	myGame = aGame;
	if (mySelection)
		mySelection->GetContext().myGame = aGame;
}

PLP_Player::~PLP_Player()
{
	// The mission screens go while the recorder and the sound they touch
	// are there.
	mySaveReplayScreen = nullptr;
	mySaveReplayHandler.reset();
	myObjectiveBrowser = nullptr;
	myObjectiveBrowserHandler.reset();
	myReplayControlHandler.reset();
	// The producer's screens read the view, its camera and its selection.
	myProducerButtonBarHandler.reset();
	myProducerHandler.reset();
	mySaveGameScreen = nullptr;
	mySaveGameHandler.reset();
	myEventLighting.TurnOff();
	// The screens that observe the selection go before it; the selection
	// first of the rest: its observers and orders reach the rest. The
	// message screens reach the view through their links.
	myCombatScreen.reset();
	myOrderPalette.reset();
	PrivDestroyMessageScreens();
	myRequests.reset();
	mySelection.reset();
	// The workers stop first.
	PrivStopThreads();
	// The strategic map's filters are saved with the view.
	PrivDestroyMegaMap();
	PrivDestroyUIHandler();
	PrivRemoveCommands();
	PrivReleaseAbilityLinks();
	// The ambience fades out; the sources and the music go.
	if (myMusic)
	{
		(void)myMusic->FadeOut(1.0f);
		myMusic->StopSound();
	}
	PrivReleaseGeigerSounds();
	mySoundSources.reset();
	mySoundTrackManager.reset();
	myUnitFeedback.reset();
	// The tactical-aid markers end their models in the effect container.
	mySupportMarkers.reset();
	mySupportMarkerEffects.reset();
	myEffects.reset();
	// The war filter outlives the view (the renderer owner's): it forgets
	// this match's presets, grade and areas.
	if (TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance())
		filter->ResetValues();
	myUnitTable.reset();
	PrivReleaseSpringManager();
	PrivDeleteWorldObjects();
	// The physics world goes after everything that held bodies in it.
	myPhysics.reset();
	if (ourCurrent == this)
	{
		ourCurrent = nullptr;
		PLP_Shooter::ourWorldSegmentTest = nullptr;
	}
	if (myRenderWorld)
	{
		if (PL3D_Render* render = PL3D_Render::GetInstance())
			render->DestroyWorld();
		myRenderWorld = nullptr;
	}
}

void PLP_Player::PrivDeleteWorldObjects()
{
	myUnitClusters.reset();
	// The command points' models are the world's props; their rings' zones
	// go first.
	myFortifications.reset();
	myZoneModels.reset();
	myClientCommandPoints.reset();
	for (TVNP_Deployable* deployable : myDeployables)
	{
		myObjects->Remove(deployable);
		delete deployable;
	}
	myDeployables.clear();
	myDeployableTypes.DeleteAll();
	myDeployableTypes.Clear();
	myAnimationSets.DeleteAll();
	// The building relations outlive the buildings.
	myBuildingRelations.SetOccupants(nullptr);
	myBuildings.reset();
	myBuildingTypes.reset();
	mySpecMeshes.reset();
	// The fences move the props' models.
	myFences.reset();
	myProps.reset();
	myPropTypes.reset();
}

void PLP_Player::ExitApp()
{
	myExitRequest = PLAYER_EXIT_APP;
	QC_LOG("Exits app.");
}

bool PLP_Player::SetSaveToLoad(const char16_t* aSaveName)
{
	if (!myCurrentSaveName || !aSaveName || !aSaveName[0])
		return false;
	*myCurrentSaveName = aSaveName;
	return true;
}

void PLP_Player::ArmMenuDelay()
{
	if (myLeaveTime == 0.0f)
		myLeaveTime = QI_Time::ourCurrentTime + locLeaveDelay;
}

bool PLP_Player::IsOwnTeamWinner() const
{
	return myWinningTeam != 0 && PrivOwnTeam() == myWinningTeam;
}

bool PLP_Player::SetStatsReported()
{
	myStatsReportedFlag = true;
	return true;
}

f32 PLP_Player::GetDestructionCell(s32 anIndex) const
{
	return anIndex >= 0 && u32(anIndex) < myDestructionCells.size() ? myDestructionCells[u32(anIndex)] : 0.0f;
}

bool PLP_Player::IsDestructionCellChanged(s32 anIndex) const
{
	return anIndex >= 0 && u32(anIndex) < myDestructionChanged.size() && myDestructionChanged[u32(anIndex)];
}

// ---------------------------------------------------------------------------
// Chat lines

bool PLP_Player::PlayerReceiveSystemMessage(const char16_t* aMessage, bool anAppendClientFlag)
{
	const std::u16string message(aMessage ? aMessage : u"");
	(void)myDemoRecorder.SystemMessage(message.c_str(), anAppendClientFlag);
	if (!anAppendClientFlag)
	{
		PrivShowChatLine(message, TVNP_GameEventsHandler::MESSAGE_SYSTEM);
		return true;
	}
	const std::u16string format = PLP_ChatManager::GetCurrentText("myPlayer.myClient");
	PrivShowChatLine(PLP_ChatManager::Format(format, { message }), TVNP_GameEventsHandler::MESSAGE_SYSTEM);
	return true;
}

void PLP_Player::PrivShowChatLine(const std::u16string& aLine, u32 aType)
{
	PLP_ChatManager::AppendToChatLog(aLine);
	QC_Str<char> line;
	QC_WideToUtf8(line, aLine.c_str());
	QC_LOG("Chat: %s", line.GetText() ? line.GetText() : "");
	// Over the 3D view for a while (the screen shows nothing in a
	// single-player match); the chat panel's history shows the log.
	if (myGameEvents)
		myGameEvents->AddMessage(aType, aLine.c_str(), locChatLineSeconds);
}

// ---------------------------------------------------------------------------
// The road of every event

void PLP_Player::PrivArrive(u32 aSlot)
{
	if (aSlot < myArrivals.size())
		++myArrivals[aSlot];
}

bool PLP_Player::PlayOverlay(u32 aKind, const void* someData, u32 aSize)
{
	if (!myMultiplayerFlag || aKind >= PLP_2DAudio::NUM_KINDS)
		return true;
	// The overlay's music takes the place of the application's track for
	// the rest of the replay.
	if (aKind == PLP_2DAudio::KIND_MUSIC && myMusicTrack)
		myMusicTrack->Stop(1.0f);
	return PLP_2DAudio::PlayOverlaySound(aKind, someData, aSize, myOverlaySlots[aKind]);
}

void PLP_Player::PrivRecord(const PLP_DemoEvent& anEvent)
{
	(void)myDemoRecorder.Record(anEvent);
}

u8 PLP_Player::PrivSlotOf(const PLCO_PlayerInfo* aRecord) const
{
	const u32 index = myPlayerTable.GetIndex(aRecord);
	return index < NUM_SLOTS ? u8(index) : u8(OBSERVER_SLOT);
}

bool PLP_Player::PrivIsValidSlot(u8 aSlot, const char* anOperation) const
{
	if ((aSlot < NUM_SLOTS || aSlot == OBSERVER_SLOT) && myPlayerTable.GetPlayer(aSlot))
		return true;
	QC_ERROR("PLP_Player::%s(): player slot %u refused", anOperation, u32(aSlot));
	return false;
}

u32 PLP_Player::PrivTeamIndex(s32 aTeam) const
{
	if (aTeam == myPlayingTeams.myFirstTeam)
		return 0;
	if (aTeam == myPlayingTeams.mySecondTeam)
		return 1;
	return 2;
}

s32 PLP_Player::PrivOwnTeam() const
{
	const PLCO_PlayerInfo* own = GetPlayerInfo();
	return own ? own->myTeam : 0;
}
