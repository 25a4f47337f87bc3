/*
 * Stamps explosion craters into the shared map and keeps, for each one, a record and a reference
 * to the map's overlay in two lists that share an index. A new explosion must first pass a
 * duplicate test; a crater from a save skips it and enters the same stamping routine with its step
 * count and last step time. The records are replayed to a joining player, and written to a save
 * with the progress read from their overlays. The map must exist before either path runs, or
 * stamping fails.
 */
#include "TVNG_NukeGroundEffectManager.h"

#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "PLCO_PersistenceStream.h"
#include "PLCO_PersistentDynamicMember.h"
#include "QC_Debug.h"
#include "QI_Time.h"
#include "TVNG_PropContainer.h"

#include <cmath>
#include <cstring>

namespace
{
	const char* const locEffectMember = "TVNG_NukeGroundEffectManager::myEffects";
	constexpr u32 locManagerId = 1;
	// Larger saved craters are refused: no explosion of the game's data
	// comes near, and the map's brush for one would be huge.
	constexpr f32 locMaxRadius = 1000.0f;
	constexpr s32 locMaxIndex = 0xFFFF;
}

TVNG_NukeGroundEffectManager::TVNG_NukeGroundEffectManager(TVNG_PropContainer* aProps)
	: PLCO_Persistent<TVNG_NukeGroundEffectManager>(locManagerId)
	, myProps(aProps)
{
	(void)myEffects.Init(2, 2);
	(void)myOverlays.Init(2, 2);
}

TVNG_NukeGroundEffectManager::~TVNG_NukeGroundEffectManager()
{
	// Gives back the reference that PrivStamp kept for each recorded crater.
	for (PLCO_MapOverlay* overlay : myOverlays)
	{
		if (overlay)
			overlay->Release();
	}
}

f32 TVNG_NukeGroundEffectManager::TemplateRadius(f32 aRadius)
{
	// The cast cuts the fraction off: radius 10 gives 3 thirds and a template of 9, while radius 2
	// gives 0, raised to 1, and a template of 3.
	const s32 thirds = s32(aRadius * 0.33333334f);
	return f32(thirds > 1 ? thirds : 1) * 3.0f;
}

bool TVNG_NukeGroundEffectManager::PrivIsStamped(const Effect& anEffect) const
{
	const f32 radius = anEffect.myRadius;
	for (const Effect& effect : myEffects)
	{
		// The tolerance comes from the new crater, so the test is not symmetric: a new radius of
		// 20 matches a recorded 10, but a new 10 does not match a recorded 20.
		if (effect.myBrushIndex != anEffect.myBrushIndex || std::fabs(radius - effect.myRadius) > radius * 0.5f)
			continue;
		// Height counts in the distance, and a crater exactly one radius away still matches.
		const QC_Vector3f offset = effect.myPosition - anEffect.myPosition;
		if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= radius * radius)
			return true;
	}
	return false;
}

bool TVNG_NukeGroundEffectManager::NukeExplosionOccurred(const Effect& anEffect)
{
	// The test must run before stamping, which would add the very record it looks for. A fresh
	// crater starts with no steps applied.
	return !PrivIsStamped(anEffect) && PrivStamp(anEffect, 0, 0.0f);
}

bool TVNG_NukeGroundEffectManager::PrivStamp(const Effect& anEffect, s32 aStepCount, f32 aLastStepTime)
{
	PLCO_Map* map = PLCO_Map::GetInstance();
	if (!map)
	{
		QC_ERROR("PLCO_Map not initialized");
		return false;
	}
	const f32 templateRadius = TemplateRadius(anEffect.myRadius);
	PLCO_MapOverlay* brush = map->GetExplosionBrush(anEffect.myBrushIndex, templateRadius);
	if (!brush)
	{
		QC_LOG("Couldn't create wreck template (radius: %f brushIndex: %d)", static_cast<double>(templateRadius), anEffect.myBrushIndex);
		return false;
	}
	PLCO_MapOverlay* crater = map->GetCrater(templateRadius, anEffect.myBrushIndex, anEffect.myPosition, brush);
	// Released before the crater is tested, so the brush reference is dropped on failure too.
	brush->Release();
	if (!crater)
	{
		QC_LOG("Couldn't create wreck instance (radius: %f brushIndex: %d pos: %f,%f)", static_cast<double>(templateRadius),
			anEffect.myBrushIndex, static_cast<double>(anEffect.myPosition.x), static_cast<double>(anEffect.myPosition.z));
		return false;
	}
	map->RestoreOverlay(crater, aStepCount, aLastStepTime);
	if (myProps)
		myProps->AddGroundOverlay(crater);
	// Both lists must grow together because saving pairs them by index. If only the effect was
	// added, SetSize cuts it off again; the result stays true since the map already has the
	// crater.
	if (!myEffects.Add(anEffect) || !myOverlays.Add(crater))
	{
		QC_ERROR("TVNG_NukeGroundEffectManager::NukeExplosionOccurred(): no room for the crater record");
		(void)myEffects.SetSize(myOverlays.Count());
		crater->Release();
	}
	return true;
}

bool TVNG_NukeGroundEffectManager::SendToPlayer(PLCO_IPlayer& aPlayer) const
{
	// A player's result is ignored, so one failed send does not hold back the later craters.
	for (const Effect& effect : myEffects)
		(void)aPlayer.NukeGroundEffectBeforeJoin(effect.myPosition.x, effect.myPosition.y, effect.myPosition.z, effect.myRadius,
			effect.myOuterRadius, effect.myHitEffectIndex, effect.myBrushIndex);
	return true;
}

bool TVNG_NukeGroundEffectManager::PersistDynamicMembers(PLCO_PersistenceDatabaseWriteLump& aLump)
{
	const f32 now = QI_Time::ourCurrentTime;
	for (s32 i = 0; i < myEffects.Count(); ++i)
	{
		const Effect& effect = myEffects[i];
		const PLCO_MapOverlay* overlay = myOverlays[i];
		PLCO_PersistentDynamicMember* member = aLump.PersistDynamicMember(locEffectMember, u32(i + 1));
		if (!member)
			return false;
		member->AddFloatParameter("x", effect.myPosition.x);
		member->AddFloatParameter("y", effect.myPosition.y);
		member->AddFloatParameter("z", effect.myPosition.z);
		member->AddIntParameter("hitEffect", effect.myHitEffectIndex);
		member->AddIntParameter("brush", effect.myBrushIndex);
		member->AddFloatParameter("radius", effect.myRadius);
		member->AddFloatParameter("outerRadius", effect.myOuterRadius);
		member->AddIntParameter("steps", overlay ? overlay->myStepCount : 0);
		// Stored as an offset because the clock may differ after loading: a step at 95 s saved at
		// 100 s becomes -5.
		member->AddFloatParameter("lastStep", overlay ? overlay->myLastStepTime - now : 0.0f);
	}
	return true;
}

bool TVNG_NukeGroundEffectManager::CreateDynamicMember(const PLCO_PersistentDynamicMember& aMember)
{
	if (std::strcmp(aMember.GetTypeName(), locEffectMember) != 0)
		return false;
	Effect effect;
	s32 steps = 0;
	f32 lastStep = 0.0f;
	const bool readFlag = aMember.FindFloatParameter("x", effect.myPosition.x) && aMember.FindFloatParameter("y", effect.myPosition.y) &&
		aMember.FindFloatParameter("z", effect.myPosition.z) && aMember.FindIntParameter("hitEffect", effect.myHitEffectIndex) &&
		aMember.FindIntParameter("brush", effect.myBrushIndex) && aMember.FindFloatParameter("radius", effect.myRadius) &&
		aMember.FindFloatParameter("outerRadius", effect.myOuterRadius) && aMember.FindIntParameter("steps", steps) &&
		aMember.FindFloatParameter("lastStep", lastStep);
	// A value that is not a number fails these comparisons, and a positive lastStep would put the
	// step after the save.
	const bool rangeFlag = effect.myHitEffectIndex >= 0 && effect.myHitEffectIndex <= locMaxIndex && effect.myBrushIndex >= 0 &&
		effect.myBrushIndex <= locMaxIndex && effect.myRadius > 0.0f && effect.myRadius <= locMaxRadius && effect.myOuterRadius >= 0.0f &&
		effect.myOuterRadius <= locMaxRadius && steps >= 0 && steps <= PLCO_MapOverlay::ourStepCount && lastStep <= 0.0f;
	if (!readFlag || !rangeFlag)
	{
		QC_ERROR("TVNG_NukeGroundEffectManager: saved crater %u is not whole; it is dropped", aMember.GetKey());
		return true;
	}
	// Adding the current clock turns the offset back into a game time: -5 loaded at 100 s gives 95
	// s.
	if (!PrivStamp(effect, steps, lastStep + QI_Time::ourCurrentTime))
		QC_ERROR("TVNG_NukeGroundEffectManager: saved crater %u could not be stamped again", aMember.GetKey());
	return true;
}
