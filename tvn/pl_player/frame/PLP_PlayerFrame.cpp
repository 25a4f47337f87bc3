// PLP_Player: the per-frame update on the main thread, the camera
// transition, and the two worker threads (wind and fog of war).
#include "PLP_Player.h"
#include "TVNP_SaveGameHandler.h"
#include "TVNP_Request.h"
#include "PLP_UIHandler.h"
#include "PLP_PredefinedSquad.h"
#include "PLP_SquadContainer.h"
#include "PLP_TvnCamera.h"
#include "PLP_SpringManager.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "PLP_Physics.h"

#include "TVNP_CNMH_Container.h"
#include "TVNP_CommandPoint.h"
#include "TVNP_FenceContainer.h"
#include "TVNP_GameEventsHandler.h"
#include "TVNP_GameMode.h"
#include "TVNP_TimedMarkers.h"
#include "TVNP_PropContainer.h"
#include "TVNP_UnitClusters.h"
#include "TVNP_VisualConfig.h"
#include "TVNP_VoteHandler.h"
#include "TVNP_ChoseTeamHandler.h"
#include "TVNP_ProducerGui.h"
#include "TVNP_ProducerGuiHandler.h"

#include "PLP_Unit.h"
#include "PLP_UnitParts.h"
#include "PLP_UnitContainer.h"
#include "PLP_VoiceChat.h"

#include "Ice.h"
#include "PL3D_Render.h"
#include "PL3D_World.h"
#include "PLP_EffectContainer.h"
#include "PLCO_IGame.h"
#include "PLCO_Map.h"
#include "PLP_CameraManager.h"
#include "PLP_CameraMath.h"
#include "PLCO_MissionInfo.h"
#include "QS2_Engine.h"
#include "TV3D_WarFilter.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "QT_Thread.h"
#include "PLP_FowSightTester.h"
#include "PLCO_UnitType.h"
#include "TVNP_FowThread.h"
#include "TV3D_CameraHelpers.h"
#include "TV3D_MoodManager.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_WindSystem.h"
#include "PL3D_WindHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

namespace
{
	// Seconds between two connection warnings, and of silence after which
	// the match ends.
	constexpr f32 locWarningInterval = 2.0f;
	constexpr f32 locConnectionTimeout = 30.0f;
	// A camera transition moves only when its target differs this much.
	constexpr f32 locTransitionEpsilon = 0.01f;
	// The geiger counter: seconds between radiation checks, the radiation
	// above which the looped sound plays, its fades.
	constexpr f32 locGeigerTickInterval = 0.015f;
	constexpr f32 locGeigerLoopThreshold = 0.95f;
	constexpr f32 locGeigerFade = 0.1f;
	// The key of the first input device that shows the low-end overview
	// ("O" on a keyboard).
	constexpr s32 locOverviewKey = 24;
}

// ---------------------------------------------------------------------------
// The workers

bool PLP_Player::PrivStartThreads()
{
	// 31. The wind field with its thread, only with the wind option: the
	// field over the map's size from the map's "myWind" (none: a still
	// field), its calculation thread started with it.
	if (myWindFlag)
	{
		const PLCO_Map* map = PLCO_Map::GetInstance();
		const f32 sizeX = map && map->GetWorldSizeX() > 0.0f ? map->GetWorldSizeX() : 1536.0f;
		const f32 sizeZ = map && map->GetWorldSizeZ() > 0.0f ? map->GetWorldSizeZ() : 1536.0f;
		myWindSystem = TV3D_WindSystem::Create(Ice::GetMember(myMission ? myMission->GetMapData() : nullptr, "myWind", Ice::FAIL_SILENT),
			sizeX, sizeZ, QI_Time::ourCurrentTime);
		if (!myWindSystem)
			return false;
		// The world's objects (the verlet wires) read the field through its hooks.
		PL3D_WindHooks::Install(myWindSystem, sizeX, sizeZ);
		// The trees sway in it.
		if (TV3D_SpeedTree::ourInstance)
			TV3D_SpeedTree::ourInstance->SetWindSystem(myWindSystem);
		PrivRecordCall("start wind thread");
		myWindThread = TVNP_FowThread::CreateAndStart(
			[](TVNP_FowThread& aThread, void* aView) { static_cast<PLP_Player*>(aView)->PrivWindThreadMain(aThread); }, this,
			"Wind main thread");
		if (!myWindThread)
			return false;
	}
	// 32. The fog of war with its thread: the worker tests sight lines
	// against the line-of-sight objects and lifts its cells by the map.
	PrivRecordCall("start fow thread");
	TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance();
	if (!fogOfWar)
		return true;
	if (myLineOfSightObjects)
		myFowTester = std::make_unique<PLP_FowSightTester>(*myLineOfSightObjects);
	fogOfWar->SetTester(myFowTester.get());
	fogOfWar->SetMap(PLCO_Map::GetInstance());
	myFowThread = TVNP_FowThread::CreateAndStart(&TV3D_FogOfWar::ThreadStep, fogOfWar, "UpdateFOWThread");
	return myFowThread != nullptr;
}

void PLP_Player::PrivStopThreads()
{
	// The fog of war first, then the wind; a waiting worker is woken first.
	if (myFowThread)
		myFowThread->StopAndDelete();
	myFowThread = nullptr;
	if (TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance())
	{
		fogOfWar->SetTester(nullptr);
		fogOfWar->SetMap(nullptr);
	}
	myFowTester.reset();
	if (myOwnFogOfWarFlag)
		TV3D_FogOfWar::Destroy();
	myOwnFogOfWarFlag = false;
	if (myWindThread)
		myWindThread->StopAndDelete();
	myWindThread = nullptr;
	if (myWindSystem)
		PL3D_WindHooks::Uninstall();
	if (TV3D_SpeedTree::ourInstance && TV3D_SpeedTree::ourInstance->GetWindSystem() == myWindSystem)
		TV3D_SpeedTree::ourInstance->SetWindSystem(nullptr);
	delete myWindSystem;
	myWindSystem = nullptr;
}

void PLP_Player::PrivWindThreadMain(const QT_Thread& aThread)
{
	// One step of the field; the thread's stop ends its waits.
	myWindSystem->Update(&aThread);
}

void PLP_Player::FillFogOfWarUnits(TV3D_FowUnitSample* someSlots, TV3D_FowViewer& aViewer)
{
	const PLCO_PlayerInfo* own = GetPlayerInfo();
	const s32 ownTeam = own ? own->myTeam : 0;
	aViewer.myVisionModeFlag = own && own->mySpectatorFlag != 0;
	aViewer.myVisionMode = own ? own->mySpectatorMode : 0;
	for (u32 id = 0; id < PLP_UnitContainer::NUM_SLOTS && id < u32(TV3D_FogOfWar::NUM_RECORDS); ++id)
	{
		TV3D_FowUnitSample& slot = someSlots[id];
		const PLP_Unit* unit = myUnitTable ? myUnitTable->GetUnit(u16(id)) : nullptr;
		slot.myPresentFlag = unit != nullptr;
		if (!unit)
			continue;
		slot.myUnitId = unit->myId;
		slot.myTeam = unit->GetTeam();
		slot.myFriendlyFlag = slot.myTeam != 0 && slot.myTeam == ownTeam;
		// The seer's view range times the type's multiplier (1 without) and
		// the weather's.
		const PLCO_UnitType* type = unit->myUnitType;
		const Ice* seer = type ? type->FindParasiteData("Seer") : nullptr;
		const f32 range = seer ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myViewRange", seer) : 0.0f;
		const Ice* multiplier = type ? Ice::GetMember(type->GetNode(), "myViewRangeMultiplier", Ice::FAIL_SILENT) : nullptr;
		slot.mySightRadius = range * (multiplier ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myViewRangeMultiplier", type->GetNode()) : 1.0f)
			* myWeatherSightMultiplier;
		const QC_Vector3f& position = *unit->GetPosition();
		slot.myPosition[0] = position.x;
		slot.myPosition[1] = position.y;
		slot.myPosition[2] = position.z;
	}
}

void PLP_Player::PrivGatherFogOfWar()
{
	TV3D_FogOfWar* fogOfWar = TV3D_FogOfWar::GetInstance();
	if (!fogOfWar)
		return;
	myFowSlots.resize(size_t(TV3D_FogOfWar::NUM_RECORDS));
	TV3D_FowViewer viewer;
	FillFogOfWarUnits(myFowSlots.data(), viewer);
	fogOfWar->GatherUnits(myFowSlots.data(), viewer, QI_Time::ourCurrentTime);
}

// ---------------------------------------------------------------------------
// The cameras and the camera transition

PLP_TvnCamera* PLP_Player::PrivCamera() const
{
	return myCameraManager ? myCameraManager->GetCurrentCamera() : nullptr;
}

QC_Vector3f PLP_Player::PrivCameraPosition() const
{
	const PLP_TvnCamera* camera = PrivCamera();
	return camera ? camera->GetPosition() : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

void PLP_Player::FillCameraUnits(PLP_CameraUnitTable& aTable) const
{
	for (u32 id = 0; id < PLP_CameraUnitTable::NUM_UNIT_SLOTS; ++id)
	{
		PLP_CameraUnitTable::Unit& slot = aTable.Slot(id);
		const PLP_Unit* unit = myUnitTable ? myUnitTable->GetUnit(u16(id)) : nullptr;
		slot.myPresentFlag = unit != nullptr;
		if (!unit)
			continue;
		const QC_Vector3f& position = *unit->GetPosition();
		slot.myPosition[0] = position.x;
		slot.myPosition[1] = position.y;
		slot.myPosition[2] = position.z;
		// The orientation's third row is the unit's forward axis.
		const QC_Vector3f forward = unit->GetOrientation()->GetRow(2);
		slot.myPitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, forward.y)));
		slot.myHeading = std::atan2(forward.x, forward.z);
		slot.myRadius = unit->GetRadius();
		const PLP_Unit* carrier = unit->GetContainerOf();
		slot.myCarrier = carrier ? s32(carrier->myId) : -1;
		slot.myMultipleShooterFlag = unit->GetMultipleShooter() != nullptr;
		// The direct-fire-mode part's camera settings and spread.
		const TVNP_DirectFireModeParasite* part = unit->myDirectFireMode;
		slot.myDirectFireModeFlag = part != nullptr;
		slot.myWeaponReach = part ? part->myPenalty : 0.0f;
		if (part)
			slot.myDirectFireMode = part->myCameraSettings;
	}
}

void PLP_Player::UpdateCameras()
{
	if (!myCameraManager)
		return;
	FillCameraUnits(myCameraUnits);
	myCameraManager->Update();
	myCameraManager->UpdateCurrentCamera();
	// The renderer's world (with a renderer) or the view's own one.
	if (!GetVisualWorld())
		return;
	// The current camera has placed the renderer set-up's main camera; the
	// set-up hands it to the world (a match with other players asks for
	// the broadcast picture's screen). Without a set-up the world takes the
	// manager's camera itself.
	if (PL3D_Render* render = PL3D_Render::GetInstance())
		render->UpdateCamera(myGame && !myGame->IsSinglePlayer());
	else
		myVisualWorld->SetCamera(myCameraManager->GetRenderCamera());
}

bool PLP_Player::ScreenToWorld(f32 aX, f32 aY, const PLP_CameraManager* aManager, QC_Vector3f& aPointOut) const
{
	const PLP_TvnCamera* camera = aManager ? aManager->GetCurrentCamera() : nullptr;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	PL3D_World* world = GetVisualWorld();
	if (!camera || !map || !world)
		return false;
	f32 direction[3];
	world->ScreenToWorldRay(direction, aX, aY);
	const QC_Vector3f start = camera->GetPosition();
	const QC_Vector3f end = start + QC_Vector3f(direction[0], direction[1], direction[2]) * 3000.0f;
	QC_Vector3f hit;
	if (!map->IntersectSegment(start, end, 13u, hit))
		return false;
	if (!(hit.x >= 0.0f && hit.z >= 0.0f && hit.x < map->GetWorldSizeX() && hit.z < map->GetWorldSizeZ()))
		return false;
	aPointOut = hit;
	return true;
}

u32 PLP_Player::GetProgressColor(f32 aProgress)
{
	return TVNP_VisualConfig::GetInstance().GetHealthColor(aProgress);
}

void PLP_Player::StartCameraTransition(const f32 (&aTarget)[3], const f32 (&aLookAt)[3], f32 aDuration)
{
	CameraTransition& transition = myCameraTransition;
	transition.myDoneFlag = false;
	transition.myLookAtFlag = true;
	transition.myCameraFlag = true;
	const QC_Vector3f from = PrivCameraPosition();
	const f32 start[3] = { from.x, from.y, from.z };
	for (u32 i = 0; i < 3; ++i)
	{
		transition.myStart[i] = aDuration > 0.0f ? start[i] : aTarget[i];
		transition.myTarget[i] = aTarget[i];
		transition.myLookAt[i] = aLookAt[i];
	}
	transition.myDuration = aDuration > 0.0f ? aDuration : 0.001f;
	transition.myElapsed = aDuration > 0.0f ? 0.0f : 0.001f;
}

void PLP_Player::StartCameraTransitionPitchHeading(const f32 (&aTarget)[3], f32 aPitch, f32 aHeading, f32 aDuration)
{
	CameraTransition& transition = myCameraTransition;
	transition.myDoneFlag = false;
	transition.myLookAtFlag = false;
	transition.myCameraFlag = false;
	const bool timedFlag = aDuration > 0.0f;
	const QC_Vector3f from = PrivCameraPosition();
	const f32 start[3] = { from.x, from.y, from.z };
	for (u32 i = 0; i < 3; ++i)
	{
		transition.myStart[i] = timedFlag ? start[i] : aTarget[i];
		transition.myTarget[i] = aTarget[i];
	}
	transition.myStartPitch = timedFlag && PrivCamera() ? PrivCamera()->GetPitch() : aPitch;
	transition.myStartHeading = timedFlag && PrivCamera() ? PrivCamera()->GetHeading() : aHeading;
	transition.myTargetPitch = aPitch;
	transition.myTargetHeading = aHeading;
	transition.myDuration = timedFlag ? aDuration : 0.001f;
	transition.myElapsed = timedFlag ? 0.0f : 0.001f;
}

void PLP_Player::UpdateCameraTransition()
{
	CameraTransition& transition = myCameraTransition;
	if (transition.myDoneFlag)
		return;
	transition.myElapsed += QI_Time::ourElapsedTime;
	if (transition.myElapsed >= transition.myDuration)
	{
		transition.myDoneFlag = true;
		transition.myElapsed = transition.myDuration;
	}
	const f32 t = transition.myElapsed / transition.myDuration;
	if (std::fabs(transition.myTarget[0] - transition.myStart[0]) > locTransitionEpsilon
		|| std::fabs(transition.myTarget[2] - transition.myStart[2]) > locTransitionEpsilon)
	{
		f32 position[3];
		for (u32 i = 0; i < 3; ++i)
			position[i] = transition.myStart[i] + (transition.myTarget[i] - transition.myStart[i]) * t;
		if (PLP_TvnCamera* camera = PrivCamera())
		{
			camera->SetPosition(QC_Vector3f(position[0], position[1], position[2]), false, false, false);
			if (transition.myLookAtFlag)
				camera->LookAt(QC_Vector3f(transition.myLookAt[0], transition.myLookAt[1], transition.myLookAt[2]));
		}
	}
	if (transition.myLookAtFlag)
		return;
	if (std::fabs(transition.myTargetPitch - transition.myStartPitch) > locTransitionEpsilon
		|| std::fabs(transition.myTargetHeading - transition.myStartHeading) > locTransitionEpsilon)
	{
		if (PLP_TvnCamera* camera = PrivCamera())
			camera->SetPitchAndHeading(transition.myStartPitch + (transition.myTargetPitch - transition.myStartPitch) * t,
				transition.myStartHeading + (transition.myTargetHeading - transition.myStartHeading) * t);
	}
}

// ---------------------------------------------------------------------------
// Geiger counter, destruction mood, overlay sounds

void PLP_Player::UpdateGeigerCounter()
{
	QS2_SoundInstance* single = myGeigerSingleSound;
	QS2_SoundInstance* looped = myGeigerLoopedSound;
	if (!single || !looped)
		return;
	const f32 now = QI_Time::ourCurrentTime;
	const TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	if (filter && now - myGeigerTickTime > locGeigerTickInterval)
	{
		const f32 radiation = filter->mySoundLevel;
		if (radiation > 0.0f && QC_RandFloat01() < radiation + 0.1f)
		{
			if (single->IsPlaying())
				single->Stop();
			(void)single->Play(false, 0.0f, 1);
		}
		myGeigerTickTime = now;
		if (radiation > locGeigerLoopThreshold)
		{
			if (!looped->IsPlaying() && !myGeigerLoopFlag)
			{
				(void)looped->Play(true, locGeigerFade, 0);
				myGeigerLoopFlag = true;
			}
			return;
		}
	}
	// A fade-out runs while the fading flag is set with a falling fade.
	const bool fadingOutFlag = looped->myFadingFlag && looped->myFadeTime < 0.0f;
	if (looped->IsPlaying() && !fadingOutFlag)
	{
		if (myGeigerLoopFlag)
		{
			looped->FadeOut(locGeigerFade, false);
			myGeigerLoopFlag = false;
		}
		else
		{
			looped->Stop();
		}
	}
}

void PLP_Player::PrivReleaseGeigerSounds()
{
	for (QS2_SoundInstance** sound : { &myGeigerSingleSound, &myGeigerLoopedSound })
	{
		if (*sound && QS2_Engine::ourEngine)
			QS2_Engine::ourEngine->DestroyInstance(*sound);
		*sound = nullptr;
	}
}

void PLP_Player::EnableAutoMoods(bool anEnabledFlag)
{
	if (anEnabledFlag == myAutoMoodFlag)
		return;
	myAutoMoodFlag = anEnabledFlag;
	const PLCO_MissionInfo* mission = PLCO_MissionInfo::GetCurrent();
	if (mission)
		TV3D_MoodManager::Reload(anEnabledFlag ? mission->GetMoodSetupFiles() : mission->GetMoodSetupOverrides());
}

void PLP_Player::PrivUpdateDestructionMood()
{
	TV3D_MoodManager* mood = TV3D_MoodManager::GetInstance();
	if (!mood || mood->GetFrameCount() < 1)
		return;
	const s32 frames = mood->GetFrameCount();
	if (!mood->myHeldFlag)
	{
		mood->myBlendFactor = 0.0f;
		mood->myBlendLength = -1.0f;
		mood->myBlendStart = QI_Time::ourCurrentTime;
	}
	f32 sum = 0.0f;
	for (const f32 cell : myDestructionCells)
		sum += cell;
	const f32 value = sum / f32(myDestructionCells.size()) * myGlobalDestructionMultiplier * 4.0f;
	if (value < 1.0f)
	{
		const s32 frame = s32(f32(frames) * value);
		if (frame != mood->myCurrentFrame)
			(void)mood->SetMoodFrame(frame, -1.0f);
		if (!mood->myHeldFlag)
		{
			const f32 step = 1.0f / f32(frames);
			mood->myBlendFactor = std::fmod(value, step) / step;
		}
	}
	else if (!mood->myHeldFlag)
	{
		mood->myBlendFactor = 1.0f;
	}
}

void PLP_Player::PrivUpdateOverlaySoundVolumes()
{
	const f32 target = myOverlayVolume;
	for (u32 kind = 0; kind < PLP_2DAudio::NUM_KINDS; ++kind)
	{
		QS2_SoundInstance* sound = myOverlaySlots[kind].mySound;
		f32& applied = myOverlayVolumesApplied[kind];
		if (!sound || applied == target)
			continue;
		if (target <= 0.0f)
		{
			sound->Pause(true);
			applied = target;
			continue;
		}
		if (applied <= 0.0f)
			sound->Pause(false);
		applied = target;
		sound->myVolume = target;
	}
}

// ---------------------------------------------------------------------------
// The frame

bool PLP_Player::PrivWatchConnection()
{
	if (ourMapCycleFlag)
		return true;
	const f32 now = QI_Time::ourCurrentTime;
	if (myNextConnectionWarningTime > 0.0f && now > myNextConnectionWarningTime)
	{
		PrivRecordCall("connection warning");
		char line[96];
		std::snprintf(line, sizeof(line), "myErrors.myConnectionLostMessage %.0f", double(now - myLatestHostMessageTime));
		QC_LOG("%s", line);
		PrivGameEventLine(u"myErrors.myConnectionLostMessage");
		myNextConnectionWarningTime = now + locWarningInterval;
	}
	if (myLatestHostMessageTime > 0.0f && now - myLatestHostMessageTime > locConnectionTimeout)
	{
		PrivRecordCall("connection lost");
		QC_LOG("myErrors.myServerConnectionLost");
		myExitRequest = PLAYER_ERROR;
	}
	return true;
}

void PLP_Player::PrivShowVoiceServerLines()
{
	// The lines other players' voice clients sent, which the voice server
	// relays to every client; each is one chat line to all.
	PLP_VoiceChat* voice = PrivVoiceChat();
	if (!voice)
		return;
	myTempChatQueue.clear();
	voice->FetchReceivedEvents(myTempChatQueue);
	for (const PLP_VoiceChat::ReceivedEvent& event : myTempChatQueue)
		PrivShowChatLine(event.myText, TVNP_GameEventsHandler::MESSAGE_CHAT_ALL);
	myTempChatQueue.clear();
}

bool PLP_Player::PrivIsMatchRunning() const
{
	return myClientGameMode && myClientGameMode->IsGameRunning();
}

void PLP_Player::PrivStartMatchPresentation()
{
	// The match starts in the play layout; a player of a multiplayer match
	// (hosting or joined) who is on no team yet starts on the side choice
	// (the role choice follows the answer). The end layouts come when the
	// match ends (PrivEndMatchLayout).
	const bool sideChoiceFlag = myMultiplayerFlag && !myReplayFlag && myUIHandler && !myUIHandler->HasJoinedTeam();
	// A producer's run without a monitor has no pointer to answer the side
	// choice: it takes the choice's "spectate all units" at once, and the
	// play layout brings the control room.
	if (sideChoiceFlag && PL3D_Render::ourNoMonitorFlag && myChoseTeamScreen && TVNP_IsProducerSetup())
	{
		PrivRecordCall("clear modes and close menus");
		myUIHandler->ClearModesAndCloseMenus(false);
		QC_LOG("The producer watches the match: spectating all units");
		myChoseTeamScreen->Spectate(0);
		myMatchStartFlag = true;
		return;
	}
	PrivRecordCall("clear modes and close menus");
	PrivRecordCall(sideChoiceFlag ? "ui layout 7" : "ui layout 1");
	if (myUIHandler)
	{
		myUIHandler->ClearModesAndCloseMenus(false);
		myUIHandler->RequestLayout(sideChoiceFlag ? PLP_UIHandler::LAYOUT_TEAM : PLP_UIHandler::LAYOUT_PLAY);
	}
	myMatchStartFlag = true;
}

void PLP_Player::PrivEndMatchLayout()
{
	if (!myUIHandler || !myUIHandler->HasMatchEnded() || myEndLayoutAskedFlag)
		return;
	myEndLayoutAskedFlag = true;
	// The producer's statistics as the match ended.
	if (TVNP_ProducerGuiHandler* producer = TVNP_ProducerGuiHandler::GetInstance())
		producer->LogStatistics();
	PrivRecordCall("end layout");
	myUIHandler->ClearModesAndCloseMenus(true);
	myUIHandler->RequestLayout(myUIHandler->WantsSummaryAtEnd() ? PLP_UIHandler::LAYOUT_SUMMARY : PLP_UIHandler::LAYOUT_GAME_END);
}

void PLP_Player::PrivUIHandlerInput()
{
	PrivRecordCall("ui handler input");
	if (myUIHandler)
		myUIHandler->HandleInput();
}

bool PLP_Player::PrivUpdateUIHandler()
{
	PrivRecordCall("ui handler");
	return !myUIHandler || myUIHandler->Update();
}

void PLP_Player::PrivRenderUIHandler()
{
	PrivRecordCall("ui handler render");
	if (myUIHandler)
		myUIHandler->Render();
}

void PLP_Player::RenderOverGuis()
{
	if (myUIHandler)
		myUIHandler->RenderOverGuis();
}

void PLP_Player::CancelWorldMouseInput()
{
	if (myUIHandler)
		myUIHandler->CaptureMouse();
	if (PLP_Cursor* cursor = GetCursor(); cursor && !cursor->IsLocked())
		cursor->SetCursor(-1, 0, true);
}

void PLP_Player::FocusCameraOnSquad(s32 aSquad, f32 aSeconds)
{
	const PLP_PredefinedSquad* squad = mySquads ? mySquads->GetSquad(aSquad) : nullptr;
	const PLP_Unit* unit = squad ? squad->GetLeader() : nullptr;
	if (unit)
		FocusCameraOnPoint(*unit->GetPosition(), aSeconds);
}

bool PLP_Player::GetDropZone(u32 aSlot, QC_Vector3f& aZoneOut) const
{
	if (aSlot >= myDropZones.size() || !myDropZoneSetFlags[aSlot])
		return false;
	aZoneOut = myDropZones[aSlot];
	return true;
}

void PLP_Player::GetUnitGroupPositions(std::vector<QC_Vector3f>& somePositionsOut) const
{
	somePositionsOut.clear();
	if (!myUnitClusters)
		return;
	for (const TVNP_UnitCluster& cluster : myUnitClusters->GetClusterList(PrivLocalRecord()))
		somePositionsOut.emplace_back(cluster.myCentreX, cluster.myThirdAverage, cluster.myCentreZ);
}

void PLP_Player::FocusCameraOnPoint(const QC_Vector3f& aTarget, f32 aSeconds)
{
	const PLP_TvnCamera* camera = PrivCamera();
	if (!camera)
		return;
	// The camera keeps its heading, its pitch and its height above the
	// ground, and stands back from the point along its heading.
	const PLP_TvnCamera::Pose pose = camera->GetPoseLookingAt(aTarget.x, aTarget.z, 0.0f);
	const f32 position[3] = { pose.myPosition.x, pose.myPosition.y, pose.myPosition.z };
	StartCameraTransitionPitchHeading(position, pose.myPitch, pose.myHeading, aSeconds);
}

void PLP_Player::PlaceCamera(f32 anX, f32 aZ, f32 aTimeFactor)
{
	const PLP_TvnCamera* camera = PrivCamera();
	if (!camera)
		return;
	// The angles are the current ones, which the transition starts from (the
	// same heading, not one a turn apart).
	const PLP_TvnCamera::Pose pose = camera->GetPoseLookingAt(anX, aZ, 0.0f);
	const f32 target[3] = { pose.myPosition.x, pose.myPosition.y, pose.myPosition.z };
	const QC_Vector3f& from = camera->GetPosition();
	const f32 dx = target[0] - from.x;
	const f32 dz = target[2] - from.z;
	const f32 seconds = aTimeFactor * std::max(0.25f, 2.1192763e-7f * (dx * dx + dz * dz));
	StartCameraTransitionPitchHeading(target, pose.myPitch, pose.myHeading, seconds);
}

QC_Vector3f PLP_Player::PrivStartPoint() const
{
	// The own team's (the first team's for a player on neither) drop zone
	// of the own slot: the one placed, else the one the game reported, else
	// the mission's start.
	const PLCO_PlayerInfo* local = PrivLocalRecord();
	const PLCO_TeamPair& teams = GetPlayingTeams();
	const s32 team = local && (local->myTeam == teams.myFirstTeam || local->myTeam == teams.mySecondTeam) ? local->myTeam : teams.myFirstTeam;
	if (myUIHandler)
		return myUIHandler->GetDropZone(team, s32(GetPlayerIndex()));
	QC_Vector3f reported;
	if (GetDropZone(GetPlayerIndex(), reported))
		return reported;
	const s32 side = team == teams.mySecondTeam ? 1 : 0;
	return myMission ? myMission->GetStartingDropZone(side, s32(GetPlayerIndex())) : QC_Vector3f(0.0f, 0.0f, 0.0f);
}

void PLP_Player::PlaceCameraAtStart(f32 aDuration, bool aKeepAngleFlag)
{
	const PLP_TvnCamera* camera = PrivCamera();
	if (!camera)
		return;
	const QC_Vector3f start = PrivStartPoint();
	if (aKeepAngleFlag)
	{
		PlaceCamera(start.x, start.z, myCameraManager ? myCameraManager->GetLerpToLandingZoneTime() : 0.0f);
		return;
	}
	// Over the start point at the camera's chosen height (at least the
	// height a match opens with: not in the grass), turning on the way to
	// look at the single-player look-at point, the first active command
	// point of a running match, or the map's middle.
	QC_Vector3f lookAt(768.0f, 0.0f, 768.0f);
	if (myGame && myGame->IsSinglePlayer())
		lookAt = QC_Vector3f(mySPLookAtPosition[0], mySPLookAtPosition[1], mySPLookAtPosition[2]);
	else if (myClientGameMode && myClientGameMode->GetGameState() == TVNO_GameMode::STATE_RUNNING && myClientCommandPoints)
	{
		for (s32 i = 0; i < myClientCommandPoints->Count(); ++i)
		{
			const TVNP_CommandPoint* point = myClientCommandPoints->Get(i);
			if (point && point->IsActive())
			{
				lookAt = point->GetPosition();
				break;
			}
		}
	}
	const f32 height = std::max({ camera->GetHeightAboveGround(), camera->GetOpeningHeight(), camera->GetMinimumSurfaceClearance() });
	const f32 target[3] = { start.x, camera->GetGround(start.x, start.z) + height, start.z };
	const f32 point[3] = { lookAt.x, lookAt.y, lookAt.z };
	StartCameraTransition(target, point, aDuration);
}

bool PLP_Player::SwapGroup()
{
	std::vector<QC_Vector3f> groups;
	GetUnitGroupPositions(groups);
	if (groups.empty())
	{
		mySwapGroupMark = -1;
		if (!((myUIHandler && myUIHandler->HasSetDropZone()) || myReplayFlag))
			return false;
		PlaceCameraAtStart(1.5f, true);
		return true;
	}
	// The group after the marked one, wrapping; the first without a mark
	// or when the marked one is gone.
	mySwapGroupMark = mySwapGroupMark >= 0 && mySwapGroupMark + 1 < s32(groups.size()) ? mySwapGroupMark + 1 : 0;
	const QC_Vector3f& group = groups[size_t(mySwapGroupMark)];
	PlaceCamera(group.x, group.z, 1.5f);
	return true;
}

void PLP_Player::PlaceReplayStartCamera()
{
	PLP_TvnCamera* camera = PrivCamera();
	if (!camera)
		return;
	// 250 back from the drop zone, away from the map's middle, 200 above
	// the highest of the ground, its objects and the water there, looking
	// at the drop zone.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const auto groundAt = [map](f32 anX, f32 aZ) { return map ? map->GetGroundY(anX, aZ, true, true) : 0.0f; };
	QC_Vector3f zone = PrivStartPoint();
	QC_Vector3f towardsMiddle(768.0f - zone.x, 0.0f, 768.0f - zone.z);
	if (towardsMiddle.Length2() > 0.00001f)
		towardsMiddle.Normalize();
	else
		towardsMiddle = QC_Vector3f(0.0f, 0.0f, 0.0f);
	// No start (the query's origin) or one beyond the playfield (the team's
	// start may lie off the map, and a replay begins before its player has a
	// team) would leave the camera looking at nothing: the map's middle takes
	// its place, seen from the start's side.
	const bool onMapFlag = !map
		|| (zone.x >= 0.0f && zone.z >= 0.0f && zone.x <= map->GetWorldSizeX() && zone.z <= map->GetWorldSizeZ()
			&& map->IsInsidePlayableArea(zone.x, zone.z));
	if ((zone.x == 0.0f && zone.z == 0.0f) || !onMapFlag)
	{
		QC_LOG("PLP_Player::PlaceReplayStartCamera(): the drop zone (%.1f, %.1f) lies off the playfield, the camera looks at the middle",
			double(zone.x), double(zone.z));
		zone = QC_Vector3f(768.0f, 0.0f, 768.0f);
	}
	QC_Vector3f position = zone - towardsMiddle * 250.0f;
	position.y = groundAt(position.x, position.z) + 200.0f;
	zone.y = groundAt(zone.x, zone.z);
	// Above the height the keys fly at: the camera is put there unclamped.
	camera->SetPosition(position, false, false, true);
	f32 lowest = 0.0f;
	f32 highest = 0.0f;
	camera->GetPitchLimits(camera->GetHeightAboveGround(), lowest, highest);
	// Straight above the point (a start at the middle) it looks down as far
	// as it may, keeping its heading.
	f32 pitch = highest;
	f32 heading = camera->GetHeading();
	const QC_Vector3f direction = zone - camera->GetPosition();
	if (direction.x * direction.x + direction.z * direction.z > 0.00001f)
		PLP_CameraMath::LookAngles(direction, pitch, heading);
	camera->SetPitchAndHeading(std::clamp(pitch, lowest, highest), heading);
}

s32 PLP_Player::Update(bool anInputActiveFlag)
{
	const f32 frameTime = QI_Time::ourElapsedTime;
	// 1. The client script's "OnUpdate"; its fatal error (1) ends the frame.
	if (!PrivCall("client script update") || myClientScriptHost.Update() == PLP_ClientScriptHost::CALL_FATAL)
	{
		QC_ERROR("Python main update failed.");
		return PLAYER_ERROR;
	}
	// 2. The fog of war's gather and the wind field: the newest field to the
	// front (waiting for one only while the wind thread runs), the emitters'
	// next time handed over.
	PrivRecordCall("fog of war");
	PrivGatherFogOfWar();
	if (myWindFlag && !myLoadingFlag && myWindSystem)
	{
		PrivRecordCall("wind field");
		myWindSystem->SetTime(QI_Time::ourCurrentTime);
		(void)myWindSystem->SwapBuffers(myWindThread);
	}
	// 3. The exit request.
	if (myExitRequest == PLAYER_EXIT_APP)
	{
		QC_LOG("exit app flag set, exiting app...");
		return PLAYER_EXIT_APP;
	}
	if (myExitRequest != 0)
	{
		QC_LOG("exit flag set, exiting...");
		return myExitRequest;
	}
	// 4. The connection to the host.
	(void)PrivWatchConnection();
	// 5. A pending save.
	(void)PrivCall("save game screen");
	// 6. The game mode; a failure goes on with the exit request.
	if (!PrivCall("game mode") || !PrivUpdateModeObjects(frameTime))
	{
		QC_LOG("GameMode update failed");
		return myExitRequest;
	}
	// 7. The voice server's text lines; 8. a faked action press.
	PrivRecordCall("temp chat queue");
	PrivShowVoiceServerLines();
	(void)PrivCall("fake action press");
	// 9. Input.
	if (anInputActiveFlag && myInputEnabledFlag)
	{
		if (myDeveloperFlag && !(PrivCall("temp input") && TempInput()))
		{
			QC_ERROR("TempInput() failed");
			return PLAYER_ERROR;
		}
		if (!myUIHandler)
			CamPosDebugInfoInput();
		PrivUIHandlerInput();
		if (myCameraTransition.myDoneFlag && !myFirstFrameFlag && !(myUIHandler && myUIHandler->IsMouseCaptured()))
			(void)PrivCall("camera scroll");
	}
	PrivEndMatchLayout();
	// 10. The developer view: the debug menu takes the cursor's clicks (the
	// cursor as the last frame's camera update left it).
	if (myDeveloperFlag)
	{
		(void)PrivCall("debug view");
		PrivRecordCall("debug menu update");
		PLP_Cursor* cursor = GetCursor();
		myDebugMenu.Update(PrivDebugMenuMeasure(), cursor ? cursor->GetX() : 0.5f, cursor ? cursor->GetY() : 0.5f,
			cursor && cursor->WasLeftPressed(), GetProfile());
	}
	// 11. The match start, once; else the general feedback.
	if (PrivIsMatchRunning() && !myMatchStartFlag)
		PrivStartMatchPresentation();
	else
	{
		PrivRecordCall("general feedback");
		PrivUpdateGeneralFeedback();
	}
	// 12. The first frame.
	if (myFirstFrameFlag)
	{
		if (PrivCall("start sounds and camera"))
			StartSoundsAndCamera();
		myFirstFrameFlag = false;
	}
	// 13. Cameras; 14. destruction and the geiger counter; 15. the mood.
	PrivRecordCall("camera manager");
	UpdateCameras();
	PrivRecordCall("record camera");
	if (const PLP_TvnCamera* camera = myCameraManager ? myCameraManager->GetCurrentCamera() : nullptr)
	{
		const QC_Vector3f& position = camera->GetPosition();
		(void)myDemoRecorder.CameraPosition(position.x, position.y, position.z);
		(void)myDemoRecorder.CameraOrientation(camera->GetPitch(), camera->GetHeading());
	}
	if (PrivCall("destruction grid"))
		myDestructionGrid.Update();
	PrivRecordCall("geiger counter");
	UpdateGeigerCounter();
	if (myAutoMoodFlag)
	{
		PrivRecordCall("destruction mood");
		PrivUpdateDestructionMood();
	}
	// 16. Voice feedback; the sound track in a network match.
	if (PrivCall("unit voice feedback grid"))
	{
		const PLCO_PlayerInfo* local = PrivLocalRecord();
		myCombatGrid.UpdateAAThreats(*myUnitTable, local ? local->myTeam : 0, *myUnitFeedback);
	}
	if (myNetworkPlayFlag)
	{
		if (PrivCall("sound track manager"))
			UpdateSoundTrackManager();
	}
	// 17. The units and what goes with them, while not paused.
	if (!myPausedFlag)
	{
		PrivRecordCall("unit state feed");
		myUnitStateFeed.Update(myUnitTable.get());
		(void)PrivCall("unit container");
		myUnitTable->Update();
		// The minimap's markers blink and expire in the minimap screen's
		// update; a view without that screen (no GUI) runs them here.
		if (!myMiniMapScreen)
			myMapMarkers.UpdateAndDraw(false);
		if (myRequests)
			myRequests->RemoveExpiredRequests();
		PrivRecordCall("fences");
		PrivUpdateFences(frameTime);
		if (PrivCall("unit voice feedback"))
		{
			if (const PLP_TvnCamera* camera = PrivCamera())
				myUnitFeedback->SetCamera(camera->GetPosition(), camera->GetHeightAboveGround());
			myUnitFeedback->Update(*myUnitTable);
		}
		if (!PrivIsMatchRunning())
			myElapsedPlayingTimeOnMap += frameTime;
	}
	// The player side's physics: debris, wrecks and ragdolls move.
	if (myPhysics)
		myPhysics->Update();
	// The vehicles' spring suspension.
	if (PLP_SpringManager* springs = PLP_SpringManager::GetInstance())
		springs->Update(frameTime);
	// The overview displays draw this frame's unit clusters.
	if (myUnitClusters && myUnitClusteringFlag)
		myUnitClusters->BuildClusters(*myUnitTable, mySquads.get(), false);
	else if (myUnitClusters)
		myUnitClusters->ClearClusters();
	// 18. Props, buildings and command points.
	PrivRecordCall("prop container");
	if (myProps)
		myProps->ProcessBlasts();
	(void)PrivCall("building container");
	PrivRecordCall("cnmh container");
	PrivUpdateFortifications();
	if (myClientCommandPoints)
		myClientCommandPoints->UpdateAll(frameTime);
	// 19. The UI handler; the vote keys.
	(void)myVoteHandler->Update();
	if (!PrivUpdateUIHandler())
	{
		QC_ERROR("myUIHandler->Update() failed");
		return PLAYER_ERROR;
	}
	// A save the save pop-up asked for: its thumbnail, then its file.
	if (mySaveGameScreen)
		mySaveGameScreen->UpdateSave();
	// 20. The music; the low-end machines' overview; the viewport.
	if (PrivCall("music"))
		PrivUpdateSounds();
	PrivShowLowPerfOverview();
	(void)PrivCall("refresh viewport");
	// 21. Effects and flashing widgets, while not paused.
	if (!myPausedFlag)
	{
		PrivRecordCall("effect container");
		PrivRefreshEffectContext();
		myEffects->Update();
		PrivStepFlashingWidgets();
	}
	// 22. The camera transition.
	PrivRecordCall("camera transition");
	UpdateCameraTransition();
	// 23. The vote handler.
	if (!PrivCall("vote handler"))
		return PLAYER_ERROR;
	// 24. The leave timer.
	PrivRecordCall("leave timer");
	if (myLeaveTime > 0.0f && QI_Time::ourCurrentTime >= myLeaveTime)
	{
		myLeaveTime = 0.0f;
		(void)PlayerLeavesGame(myPlayerIndex, 0.0f);
	}
	// 25. The managed overlay sounds.
	PrivRecordCall("overlay sound volumes");
	PrivUpdateOverlaySoundVolumes();
	// 26. The score loss, the lighting and the online colours.
	myScoreLoss = myScoreLoss > frameTime ? myScoreLoss - frameTime : 0.0f;
	PrivRecordCall("lighting");
	myEventLighting.Update(GetAP() - (myUIHandler ? myUIHandler->GetReservedCredits() : 0));
	PrivRecordCall("online colors");
	TVNP_VisualConfig::GetInstance().UpdateOnlineColors(GetPlayerTable());
	return PLAYER_OK;
}

void PLP_Player::PrivShowLowPerfOverview()
{
	// With "lowperf", holding key 24 of the first input device shows the
	// whole map from straight above in place of the frame's camera.
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render || !QC_CommandLine::IsPresent("lowperf"))
		return;
	const QI_Input* input = QI_Input::GetInstance();
	const QI_InputDevice* device = input && input->GetDeviceCount() > 0 ? input->GetDevice(0) : nullptr;
	if (!device || !device->IsButtonDown(locOverviewKey))
		return;
	PrivRecordCall("top-down overview");
	TV3D_CameraHelpers::SetTopDownOverview(render->GetCamera());
}

void PLP_Player::PrivUpdateFences(f32 aFrameTime)
{
	if (!myFences)
		return;
	// The units that moved push the fences they touch over.
	for (u16 id = 0; id < PLP_UnitContainer::NUM_SLOTS; ++id)
	{
		const PLP_Unit* unit = myUnitTable->GetUnit(id);
		if (!unit)
			continue;
		// The unit's last step; the push comes from 100 such steps behind.
		const QC_Vector3f step = unit->myPosition - unit->myPreviousPosition;
		if (step.x != 0.0f || step.z != 0.0f)
			myFences->KnockFencesByUnit(*unit, step);
	}
	myFences->Update(aFrameTime);
}
