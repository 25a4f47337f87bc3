// The player view's projectile, explosion, cloud, script model and support
// weapon events: they create and end the effects of the effect container.
// Each event was recorded by its operation (PLP_PlayerEvents.cpp) before it
// arrives here.
#include "PLP_Player.h"
#include "TVNP_MiniMapHandler.h"
#include "TVNP_SupportMarkerContainer.h"

#include "TVNP_FenceContainer.h"

#include "PLP_EffectContainer.h"
#include "PLP_EffectWorld.h"
#include "PLP_EffectWorld3D.h"
#include "PLP_MultipleShooter.h"
#include "PLP_Physics.h"
#include "PLP_SupportMarkerEffects.h"
#include "PLP_SupportWeaponMarker.h"
#include "PLP_TvnCamera.h"
#include "PLP_Unit.h"
#include "PLP_UnitContainer.h"
#include "PLP_UnitFeedback.h"
#include "PLP_Mover.h"
#include "PLP_PhysRep.h"
#include "PLP_VisualRep.h"
#include "PLP_GeneralFeedback.h"
#include "PLCO_PlayerInfo.h"
#include "TVNP_ProducerCameraManager.h"

#include "Ice.h"
#include "PL3D_DeathObjects.h"
#include "PL3D_World.h"
#include "PLCO_Map.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_SoundDescription.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "QC_Debug.h"
#include "QF_Path.h"
#include "QR_MainObject.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_WarFilter.h"
#include "TVNO_SplinePath.h"
#include "TVNO_SupportManager.h"
#include "TVNP_PSL_TAStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
	// A view whose effects were never loaded (a headless view that keeps
	// only its core), or one without the map the projectiles fly over,
	// shows no projectile and takes the event as done.
	bool locShowsNoProjectiles(const PLP_EffectContainer& anEffects)
	{
		return !anEffects.IsInitialised() || !PLCO_Map::GetInstance();
	}

	const PLCO_SupportThing* locWeapon(u32 anId)
	{
		const TVNO_SupportManager* manager = TVNO_SupportManager::GetInstance();
		return manager ? manager->FindSupportThingById(anId) : nullptr;
	}
}

void PLP_Player::PrivInitEffectContext()
{
	myEffectWorld = std::make_unique<PLP_EffectWorld3D>(nullptr);
	myEffects = std::make_unique<PLP_EffectContainer>(this);
	PLP_EffectContext& context = myEffects->GetContext();
	context.myWorld = myEffectWorld.get();
	context.myUnits = myUnitTable.get();
	context.myPlayers = &GetPlayerTable();
	context.myReplayFlag = myReplayFlag;
	context.myReplayVersion = myReplayVersion;
	context.myIsPlayingFaction = [this](s32 aFaction) { return PrivIsPlayingFaction(aFaction); };
	context.myPlayBurnerSound = [this](const char* aFileName) { (void)PLP_2DAudio::PlaySound(myBurnerSoundSlot, aFileName); };
	PrivRefreshEffectContext();
	// The units' shooters and parts ask this container.
	myUnitTable->SetEffects(myEffects.get());
	PrivInitUnitPartReports();
}

void PLP_Player::PrivRefreshEffectContext()
{
	PLP_EffectContext& context = myEffects->GetContext();
	context.myLocalTeam = PrivOwnTeam();
	context.mySeesAllFlag = PLCO_IPlayer::IsSpectator();
}

bool PLP_Player::InitEffects()
{
	// The effects draw into the visual world from now on.
	myEffects->DeleteAllEffects();
	myEffectWorld = std::make_unique<PLP_EffectWorld3D>(GetVisualWorld());
	myEffects->GetContext().myWorld = myEffectWorld.get();
	// A view made without the game's unit types (nothing of the match can
	// fire) has no tables to build: it shows no projectiles.
	if (!myUnitTypes)
		return true;
	const char* hitEffectsFile = myMission ? myMission->GetMapText("myHitEffectsFile") : nullptr;
	Ice* hitEffects = hitEffectsFile && hitEffectsFile[0] ? Ice::Create(hitEffectsFile) : nullptr;
	const char* skin = Ice::GetMemberValue(myPlayerData, "myEffects.myDrawerSkinFile", Ice::FAIL_SILENT);
	const bool doneFlag = myEffects->Init(skin, myCloudTypes, myUnitTypes, hitEffects);
	Ice::Delete(hitEffects);
	return doneFlag;
}

bool PLP_Player::PrivUnitProjectile(s32 aKind, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity, u16 aShooter,
	f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget, u16 aUnit)
{
	if (locShowsNoProjectiles(*myEffects))
		return true;
	PLP_Unit* unit = aUnit < PLP_UnitContainer::NUM_SLOTS ? myUnitTable->GetUnit(aUnit) : nullptr;
	PLP_MultipleShooter* shooters = unit ? unit->GetMultipleShooter() : nullptr;
	if (!shooters || !shooters->GetShooter(aShooter))
		return false;
	unit->myPendingAnimation = 1;
	PrivRefreshEffectContext();
	// The shooter plays the shot, turns its barrel and asks the effect
	// container for the projectile.
	switch (aKind)
	{
	case PLP_EffectContainer::PROJECTILE_STRAIGHT:
		return shooters->FireStraight(aShooter, anId, aPosition, aVelocity);
	case PLP_EffectContainer::PROJECTILE_BALLISTIC:
		return shooters->FireBallistic(aShooter, anId, aPosition, aVelocity);
	case PLP_EffectContainer::PROJECTILE_HOMING_UNIT:
		return shooters->FireHomingAtUnit(aShooter, anId, aPosition, aVelocity, aTrackFactor, aTargetUnit);
	default:
		return shooters->FireHomingAtTarget(aShooter, anId, aPosition, aVelocity, aTrackFactor, aTarget);
	}
}

bool PLP_Player::PrivSupportProjectile(s32 aKind, u32 anId, s32 aSupportThing, const QC_Vector3f& aPosition, const QC_Vector3f& aVelocity,
	f32 aTrackFactor, u16 aTargetUnit, const QC_Vector3f& aTarget)
{
	if (locShowsNoProjectiles(*myEffects))
		return true;
	const PLCO_SupportThing* weapon = locWeapon(u32(aSupportThing));
	if (!weapon)
		return false;
	PrivRefreshEffectContext();
	// The events carry no name: the projectiles of events are unnamed. The
	// container plays the weapon's launch sound.
	switch (aKind)
	{
	case PLP_EffectContainer::PROJECTILE_STRAIGHT:
		return myEffects->CreateStraightSupportProjectile(anId, *weapon, aPosition, aVelocity, nullptr);
	case PLP_EffectContainer::PROJECTILE_BALLISTIC:
		return myEffects->CreateBallisticSupportProjectile(anId, *weapon, aPosition, aVelocity, nullptr);
	case PLP_EffectContainer::PROJECTILE_HOMING_UNIT:
		return myEffects->CreateHomingSupportProjectile(anId, *weapon, aPosition, aVelocity, aTrackFactor, aTargetUnit, nullptr);
	default:
		return myEffects->CreateHomingSupportProjectile(anId, *weapon, aPosition, aVelocity, aTrackFactor, aTarget);
	}
}

bool PLP_Player::PrivDestroyAllProjectiles()
{
	myEffects->DeleteAllEffects();
	return true;
}

bool PLP_Player::PrivAntiProjectile(u32 aProjectile)
{
	myEffects->AntiProjectile(aProjectile);
	return true;
}

bool PLP_Player::PrivCreateGenericModelFromScript(const char* aModelFile, const QC_Vector3f& aPosition, f32 aTimeToLive,
	const QC_Vector3f& aDirection, const char* aSoundSource, const char* aSplineFile, s32 anId)
{
	PLCO_SoundDescription sound;
	bool soundFlag = false;
	if (aSoundSource && aSoundSource[0])
	{
		// A name of the mission's script model sound list, or an Ice file.
		// The name comes from the host or a replay: it stays inside the
		// data root.
		const char* dot = std::strrchr(aSoundSource, '.');
		char confined[QF_Path::MAX_DISK_PATH];
		const bool iceFlag = dot && strcasecmp(dot + 1, "ice") == 0;
		if (!iceFlag)
		{
			const Ice* node = myMission ? myMission->GetScriptModelSound(aSoundSource) : nullptr;
			soundFlag = node && PLCO_SoundDescription::Read(node, sound);
		}
		Ice* file = iceFlag && QF_Path::JoinConfined("", aSoundSource, confined, sizeof(confined)) ? Ice::Create(confined) : nullptr;
		if (file)
		{
			soundFlag = PLCO_SoundDescription::Read(file, sound);
			Ice::Delete(file);
		}
	}
	char splineFile[QF_Path::MAX_DISK_PATH];
	TVNO_SplinePath* path = aSplineFile && aSplineFile[0] && QF_Path::JoinConfined("", aSplineFile, splineFile, sizeof(splineFile))
		? TVNO_SplinePath::Load(splineFile)
		: nullptr;
	(void)myEffects->CreateGenericModel(aModelFile, aPosition, aTimeToLive, aDirection, soundFlag ? &sound : nullptr, path, anId);
	return true;
}

bool PLP_Player::PrivDeleteGenericModel(s32 anId)
{
	myEffects->DeleteGenericModel(anId);
	return true;
}

bool PLP_Player::BindGenericModelSoundToBone(s32 anId, const char* aSoundName, const char* aBoneName)
{
	return myEffects && myEffects->BindSoundToGenericModel(anId, aBoneName, aSoundName);
}

bool PLP_Player::PrivSpawnExplosion(const QC_Vector3f& aPosition, f32 aRadius, f32 aForce, f32 aForestDestroyRadius)
{
	// 1. - 2. The fluid wind map and the explosion density grid wait for
	// their subsystems. 3. The trees and the fences within reach.
	if (TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance)
	{
		const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
		trees->ApplyExplosion(position, aForestDestroyRadius);
	}
	if (myFences)
		myFences->KnockFencesByExplosion(aPosition, aRadius, aForestDestroyRadius);
	// 4.
	// The player side's physics world hears it (merged with one close by).
	if (aRadius >= 0.5f && aForce >= 100.0f && myPhysics)
		myPhysics->AddExplosion(aPosition, aForce, aRadius);
	// 5. The units near it react through their states.
	UnitStateFeedExplosion(aPosition, aRadius);
	// 6.
	if (aRadius > 0.5f)
		myEffectWorld->AddExplosion(aPosition, aRadius, 1.0f / aRadius, aForce);
	// The war filter's blur for an explosion within twice its radius of the
	// camera.
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	const PLP_TvnCamera* camera = PrivCamera();
	if (filter && camera)
	{
		const f32 distance2 = (camera->GetPosition() - aPosition).Length2();
		const f32 reach2 = aRadius * aRadius * 4.0f;
		if (reach2 > distance2)
		{
			const f32 nearness = std::min(distance2 / reach2 * 2.0f, 1.0f);
			filter->AddBlur(nearness, 1.0f - nearness);
		}
	}
	return true;
}

bool PLP_Player::PrivSpawnExplosionWithCrater(const QC_Vector3f& aPosition, f32 aRadius, f32 aForce, f32 aForestDestroyRadius,
	u16 aHitEffectIndex)
{
	(void)myEffects->AddMapCrater(s32(aHitEffectIndex), aPosition);
	return PrivSpawnExplosion(aPosition, aRadius, aForce, aForestDestroyRadius);
}

bool PLP_Player::PrivNukeGroundEffect(const QC_Vector3f& aPosition, f32 anInnerRadius, f32 anOuterRadius, s32 aHitEffectIndex,
	s32 aBrushIndex)
{
	PL3D_Crater crater;
	crater.myPosition[0] = aPosition.x;
	crater.myPosition[1] = aPosition.y;
	crater.myPosition[2] = aPosition.z;
	crater.myRadius = anInnerRadius;
	crater.myOuterRadius = anOuterRadius;
	crater.myType = aBrushIndex;
	crater.myEffectKind = aHitEffectIndex;
	myEffectWorld->AddCrater(crater);
	// The "nuke" filter area goes over marks of the map's nuclear hit effect
	// (its kind 1) only; every crater a joining view hears of comes this way.
	const PLCO_Map* map = PLCO_Map::GetInstance();
	TV3D_WarFilter* filter = TV3D_WarFilter::GetInstance();
	if (filter && map && aHitEffectIndex >= 0 && aHitEffectIndex == map->GetNukeHitEffect())
	{
		const f32 position[3] = {aPosition.x, aPosition.y, aPosition.z};
		(void)filter->AddArea(position, "nuke");
	}
	return true;
}

bool PLP_Player::PrivCreateCloud(u32 aType, const QC_Vector3f& aPosition, f32 aTimeToLive)
{
	return myEffects->CreateCloud(aType, aPosition, aTimeToLive);
}

bool PLP_Player::PrivSupportThingSpawnedDelayed(u32 anId, const QC_Vector3f& aPosition, s32 aTeam, const QC_Vector3f& aDirection,
	f32 aTimeSinceCreation)
{
	const PLCO_SupportThing* weapon = locWeapon(anId);
	if (!weapon)
		return true;
	// The producer's camera of the aid (while the producer's camera array
	// exists) and its count of the team's tactical aids.
	TVNP_ProducerCameraManager::AddSupportEvent(*weapon, aTeam, aPosition, aDirection, std::u16string(), aTimeSinceCreation);
	TVNP_PSL_TAStats::CountSupportThingUse(aTeam, weapon);
	// The aircraft (or drop ship) of the weapon along its path, and its
	// blinking marker on the minimap.
	(void)myEffects->AddDelayedSupportMarker(weapon->GetSupportAnimation(), aPosition, weapon->GetSupportAnimationTimeToLive(), aDirection,
		&weapon->GetAnimationSound(), weapon->GetSplinePath(), aTimeSinceCreation, false, nullptr);
	if (myMiniMapScreen)
		myMiniMapScreen->AddSupportPing(anId, aPosition, aDirection);
	return true;
}

void PLP_Player::PrivSupportThingUsedVoice(u32 anId)
{
	if (const PLCO_SupportThing* weapon = locWeapon(anId))
		(void)myUnitFeedback->PlayDeployedFeedback(*weapon);
}

void PLP_Player::PrivSupportResultVoice(u32 anId, u32 aKind)
{
	// Kinds past 3 (and a weapon no one has) say nothing.
	if (const PLCO_SupportThing* weapon = locWeapon(anId))
		(void)myUnitFeedback->PlaySupportResultFeedback(*weapon, aKind > 3 ? -1 : s32(aKind));
}

void PLP_Player::PrivSupportThingFeedback(u32 anId, s32 aTeam)
{
	const PLCO_SupportThing* weapon = locWeapon(anId);
	if (!weapon)
		return;
	// The weapon's duck of the other sounds and the end-of-match camera's
	// notice wait for the sound engine's ducking and the HUD.
	const PLCO_PlayerInfo* local = PrivLocalRecord();
	if (local && aTeam == local->myTeam)
	{
		myEventLighting.StartEffect(PLP_EventLighting::EFFECT_OWN_TACTICAL_AID);
		(void)myUnitFeedback->PlayFriendlyDeployedFeedback(*weapon);
		return;
	}
	myEventLighting.StartEffect(PLP_EventLighting::EFFECT_ENEMY_TACTICAL_AID);
	// The announcer speaks of a nuke; other weapons of the enemy are named
	// by the units' voices.
	if (myGeneralFeedback && myGeneralFeedback->PlayNukeDetected(weapon->GetNameHash(), aTeam))
		return;
	(void)myUnitFeedback->PlayEnemyDeployedFeedback(*weapon);
}

bool PLP_Player::PrivSupportThingMarker(u32 anEventId, u32 anId, const QC_Vector3f& aPosition, const QC_Vector3f& aDirection, f32 /*aTime*/,
	s32 aTeam)
{
	// A marker shows once.
	if (mySupportMarkerEffects->Contains(s32(anEventId)))
		return true;
	const PLCO_SupportThing* weapon = locWeapon(anId);
	if (!weapon)
		return true;
	const f32 length = weapon->GetTargetAreaLength();
	const QC_Vector3f middle = aPosition + aDirection * (length / 2.0f);
	PLP_SupportWeaponMarker* marker = myEffects->AddDelayedSupportMarker(weapon->GetMarkerModel(), middle, weapon->GetMarkerTimeToLive(),
		-aDirection, nullptr, nullptr, 0.0f, false, nullptr);
	mySupportMarkerEffects->Add({s32(anEventId), marker ? marker->GetId() : -1});
	// The tactical-aid markers: the event names the placing team, not the
	// player; an aid of the own team shows as the local player's, another
	// team's as no player's (hidden in the world). The marker sound waits
	// for its subsystem.
	if (mySupportMarkers)
	{
		const u32 player = aTeam != 0 && aTeam == PrivOwnTeam() ? u32(myPlayerIndex) : u32(OBSERVER_SLOT);
		(void)mySupportMarkers->AddNewMarker(*weapon, player, aPosition, aDirection, weapon->GetMarkerTimeToLive(), -1.0f);
	}
	return true;
}

bool PLP_Player::PrivSupportThingMarkerStopped(u32 anEventId)
{
	mySupportMarkerEffects->Remove(s32(anEventId), myEffects.get());
	return true;
}

bool PLP_Player::PrivDeleteSupportMarkerByName(u32 aName)
{
	char name[16];
	std::snprintf(name, sizeof(name), "%u", aName);
	myEffects->DeleteSupportMarkerByName(name);
	return true;
}

bool PLP_Player::PrivSpawnUnitDeathEffect(const PLP_Unit& aUnit, const DestroyRecord& aDestroy)
{
	if (!aUnit.myUnitType)
		return false;
	// The spawn record: the unit's pose (an infantry model's animation state
	// too), its place (an amphibian's raised to the water's surface its body
	// floats at), its mover's velocity and the destroy event's record (the
	// unit and its killer as two 16-bit ids, the killer's experience, the
	// hit's direction and the explosion's force, which decides a physics
	// death).
	PL3D_RenderInstance record;
	record.myValues[0] = s32(u32(aDestroy.myUnit) | (u32(aDestroy.myKiller) << 16));
	record.myValues[1] = s32(aDestroy.myKillerExperience);
	for (s32 i = 0; i < 3; ++i)
		record.myDirection[i] = aDestroy.myHitDirection[i];
	record.myStrength = aDestroy.myExplosionForce;
	const QC_Matrix33* rotation = aUnit.GetOrientation();
	for (s32 row = 0; rotation && row < 3; ++row)
	{
		for (s32 k = 0; k < 3; ++k)
			record.myTransform[row][k] = rotation->m[row][k];
	}
	const QR_MainObject* model = aUnit.GetVisualRep() ? aUnit.GetVisualRep()->GetMainObject() : nullptr;
	if (model && aUnit.myUnitType->GetKind() == KIND_INFANTRY)
		record.myPose = model->SaveAnimationState();
	QC_Vector3f place = aUnit.myPosition;
	const PLCO_Map* map = PLCO_Map::GetInstance();
	const PLP_PhysRep* physics = aUnit.GetPhysRep();
	if (map && physics && aUnit.myUnitType->GetPathType() == PATH_AMPHIBIANS)
		place.y = std::max(place.y, map->GetYWithWaterDepth(place.x, place.z, physics->GetWaterDepthFactor() * 0.5f));
	record.myTransform[3][0] = place.x;
	record.myTransform[3][1] = place.y;
	record.myTransform[3][2] = place.z;
	if (const PLP_Mover* mover = aUnit.GetMover())
	{
		record.myVelocity[0] = mover->GetVelocity().x;
		record.myVelocity[1] = mover->GetVelocity().y;
		record.myVelocity[2] = mover->GetVelocity().z;
	}
	const bool spawnedFlag = myEffects->SpawnDeathEffect(*aUnit.myUnitType, record);
	// A pose that no death object took is still the record's.
	delete record.myPose;
	return spawnedFlag;
}
