// The player view's sound: loading the match's sounds, the music and the
// map's ambience from the first frame, the scripts' single-player tracks,
// and the per-frame steps of the tracks and the ambient sources.
#include "PLP_Player.h"

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_IGame.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PlayerInfo.h"
#include "PLCO_TeamPair.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "PLCO_SupportThing.h"
#include "TVNO_SupportManager.h"
#include "PLP_EffectContainer.h"
#include "PLP_EffectType.h"
#include "PLP_ProjectileEffect.h"
#include "PLP_SoundSources.h"
#include "TVNP_GameMode.h"
#include "PLP_SoundTrack.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitFeedback.h"
#include "PLCO_SoundDescription.h"
#include "QC_CommandLine.h"
#include "QC_Debug.h"
#include "QS2_Engine.h"
#include "QS2_Utility.h"

namespace
{
	const Ice* locMapData(const PLCO_MissionInfo* aMission)
	{
		return aMission ? aMission->GetMapData() : nullptr;
	}
}

f32 PLP_Player::PrivDestructionGridSetting(const char* aName)
{
	const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
	const Ice* settings = directory ? Ice::GetMember(directory->GetDataRoot(), "myDestructionGridSettings", Ice::FAIL_SILENT) : nullptr;
	return settings ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, settings) : 0.0f;
}

void PLP_Player::PrivCollectPreloadSounds()
{
	// The unit types of team 0 and the two playing teams.
	QC_GrowingArray<PLCO_UnitType*> types;
	(void)types.Init(64, 64);
	if (myUnitTypes)
		myUnitTypes->CollectUnitTypes(types);
	for (const PLCO_UnitType* type : types)
	{
		const s32 team = type->GetTeam();
		if (team != 0 && team != myPlayingTeams.myFirstTeam && team != myPlayingTeams.mySecondTeam)
			continue;
		for (u32 sound : type->GetSounds())
			(void)QS2_Utility::ourPreloadIds.Add(s32(sound));
	}
	// The support weapons of the playing teams: their firing and animation
	// sounds.
	const TVNO_SupportManager* supports = TVNO_SupportManager::GetInstance();
	for (s32 i = 0; supports && i < supports->GetCount(); ++i)
	{
		const PLCO_SupportThing* thing = supports->GetSupportWeaponForIndex(u32(i));
		if (!thing || (thing->GetTeam() != myPlayingTeams.myFirstTeam && thing->GetTeam() != myPlayingTeams.mySecondTeam))
			continue;
		for (u32 sound : { thing->GetFiringSound().mySound, thing->GetAnimationSound().mySound })
		{
			if (sound != 0)
				(void)QS2_Utility::ourPreloadIds.Add(s32(sound));
		}
	}
	// The prop types' constant sounds: a prop takes its sound's first
	// instance as it is made, which a definition still waiting for its first
	// play does not have.
	const Ice* propTypes = myMission ? myMission->GetPropTypes() : nullptr;
	for (u32 i = 0; i < Ice::GetNumMembers(propTypes, true); ++i)
	{
		const Ice* sound = Ice::GetMember(Ice::GetMemberAtIndex(propTypes, i), "myConstantSoundSource", Ice::FAIL_SILENT);
		PLCO_SoundDescription description;
		if (sound && PLCO_SoundDescription::Read(sound, description) && description.mySound != 0)
			(void)QS2_Utility::ourPreloadIds.Add(s32(description.mySound));
	}
	// The projectile effects: each one's flight sound and the hit sounds of
	// every effect type of its hit effect set.
	for (u32 i = 0; myEffects && i < myEffects->GetProjectileEffectCount(); ++i)
	{
		const PLP_ProjectileEffect* effect = myEffects->GetProjectileEffectAt(i);
		if (!effect)
			continue;
		if (effect->GetSound().mySound != 0)
			(void)QS2_Utility::ourPreloadIds.Add(s32(effect->GetSound().mySound));
		for (s32 k = 0; k < effect->GetNumEffectTypes(); ++k)
		{
			const PLP_EffectType* type = effect->GetEffectTypeAt(k);
			if (!type)
				continue;
			for (u32 sound : type->GetHitSounds())
			{
				if (sound != 0)
					(void)QS2_Utility::ourPreloadIds.Add(s32(sound));
			}
		}
	}
}

bool PLP_Player::InitSounds()
{
	mySoundTrackManager->SetMultiplayer(myMultiplayerFlag);
	if (!QS2_Engine::ourEngine)
		return true;
	const bool delayedFlag = QS2_Utility::ourDelayedLoadFlag;
	QS2_Utility::ourDelayedLoadFlag = !QC_CommandLine::IsPresent("nosoundloadopt");
	if (QS2_Utility::ourDelayedLoadFlag)
		PrivCollectPreloadSounds();
	const char* agentSounds = myMission ? myMission->GetAgentSoundsFile() : nullptr;
	const bool registeredFlag = !agentSounds || !agentSounds[0] || QS2_Utility::AddManagedSoundsFromFile(agentSounds);
	(void)QS2_Utility::ourPreloadIds.SetSize(0);
	QS2_Utility::ourDelayedLoadFlag = delayedFlag;
	if (!registeredFlag)
		return false;
	if (myMultiplayerFlag)
	{
		const Ice* tracks = Ice::GetMember(locMapData(myMission), "myMissionStats.mySoundTrack", Ice::FAIL_SILENT);
		if (!PLP_SoundTrackManager::AddTracks(tracks, mySoundTrackManager.get()))
			QC_ERROR("SOUNDTEAM: Failed to create multiplayer sound track files");
	}
	mySoundSources.reset(PLP_SoundSourceContainer::Create(&myDestructionGrid));
	if (!mySoundSources)
		return false;
	(void)mySoundSources->LoadAmbientInstances(myMission, myMission ? myMission->GetSoundTypes() : nullptr);
	return true;
}

void PLP_Player::StartSoundsAndCamera()
{
	if (!(myGame && myGame->IsSinglePlayer()))
	{
		if (myReplayFlag)
			PlaceReplayStartCamera();
		mySoundTrackManager->Start();
	}
	const Ice* ambience = Ice::GetMember(locMapData(myMission), "myMissionStats.myAmbientSound", Ice::FAIL_SILENT);
	if (!ambience)
	{
		myMusic->Stop(2.0f);
		return;
	}
	PLP_SoundTrackDef definition;
	definition.Read(ambience);
	definition.myChannel = PLP_SoundTrackDef::CHANNEL_AMBIENT;
	(void)myMusic->SetTrack(definition);
}

void PLP_Player::UpdateSoundTrackManager()
{
	const PLCO_PlayerInfo* local = PrivLocalRecord();
	const bool firstTeamFlag = local && local->myTeam == myPlayingTeams.myFirstTeam;
	// The game mode's remaining time (its float 1) and kind; the mode keeps
	// no side setting yet, so an assault takes the even value.
	const s32 kind = myClientGameMode ? myClientGameMode->GetKind() : -1;
	mySoundTrackManager->Update(s32(PrivTimeLeft()), myGameModeData.GetBalanceFactor(), kind, 0, firstTeamFlag);
}

void PLP_Player::PrivUpdateSounds()
{
	myMusic->Update();
	mySinglePlayerTrack->Update();
	if (myOwnMusicTrack)
		myOwnMusicTrack->Update();
}

void PLP_Player::PrivKillFeedback(PLP_Unit& aVictim, u16 aKiller)
{
	PLP_Unit* killer = myUnitTable->GetUnit(aKiller);
	if (!killer)
		return;
	// The local player's armed killer reports; another's only chatters.
	if (!killer->IsLocalPlayers())
		myUnitFeedback->PlayKillChatter(*killer, aVictim, *myUnitTable);
	else if (killer->GetMultipleShooter())
		killer->PlayKillFeedback(&aVictim);
}
