/*
 * Stamps explosion craters into the map and remembers them. A new crater is first compared with
 * the records, then built from a brush and handed to the map and the props, and recorded last, so
 * a failed build leaves no record. SendToPlayer replays the same records to a player who joins
 * later.
 */
#include "TVNG_NukeGroundEffectManager.h"

#include "PLCO_IPlayer.h"
#include "PLCO_Map.h"
#include "PLCO_MapOverlay.h"
#include "QC_Debug.h"
#include "TVNG_PropContainer.h"

#include <cmath>

TVNG_NukeGroundEffectManager::TVNG_NukeGroundEffectManager(TVNG_PropContainer* aProps)
	: myProps(aProps)
{
	(void)myEffects.Init(2, 2);
}

TVNG_NukeGroundEffectManager::~TVNG_NukeGroundEffectManager() = default;

f32 TVNG_NukeGroundEffectManager::TemplateRadius(f32 aRadius)
{
	// The cast drops the fraction, so sizes fall into steps of 3: radius 10 gives 3 thirds and 9,
	// and radius 2 gives 0, raised to 1, and so 3.
	const s32 thirds = s32(aRadius * 0.33333334f);
	return f32(thirds > 1 ? thirds : 1) * 3.0f;
}

bool TVNG_NukeGroundEffectManager::PrivIsStamped(const Effect& anEffect) const
{
	const f32 radius = anEffect.myRadius;
	for (const Effect& effect : myEffects)
	{
		// The tolerance comes from the new crater, so the test is not symmetric: a new radius of
		// 10 matches a recorded 5, but a new 5 does not match a recorded 10, as the difference of
		// 5 exceeds 2.5.
		if (effect.myBrushIndex != anEffect.myBrushIndex || std::fabs(radius - effect.myRadius) > radius * 0.5f)
			continue;
		const QC_Vector3f offset = effect.myPosition - anEffect.myPosition;
		// Compares squared lengths to avoid a square root; height counts too, and a distance of
		// exactly the radius is a match.
		if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= radius * radius)
			return true;
	}
	return false;
}

bool TVNG_NukeGroundEffectManager::NukeExplosionOccurred(const Effect& anEffect)
{
	if (PrivIsStamped(anEffect))
		return false;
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
	if (!crater)
	{
		QC_LOG("Couldn't create wreck instance (radius: %f brushIndex: %d pos: %f,%f)", static_cast<double>(templateRadius),
			anEffect.myBrushIndex, static_cast<double>(anEffect.myPosition.x), static_cast<double>(anEffect.myPosition.z));
		// The brush reference is held from here on, so this early exit has to give it back as the
		// normal path does.
		brush->Release();
		return false;
	}
	map->AddOverlay(crater);
	if (myProps)
		myProps->AddGroundOverlay(crater);
	// Gives up the local references after the hand-over; neither pointer may be used below.
	crater->Release();
	brush->Release();
	// The crater is already in the map at this point, so a failed record is logged and the call
	// still returns true.
	if (!myEffects.Add(anEffect))
		QC_ERROR("TVNG_NukeGroundEffectManager::NukeExplosionOccurred(): no room for the crater record");
	return true;
}

bool TVNG_NukeGroundEffectManager::SendToPlayer(PLCO_IPlayer& aPlayer) const
{
	for (const Effect& effect : myEffects)
		(void)aPlayer.NukeGroundEffectBeforeJoin(effect.myPosition.x, effect.myPosition.y, effect.myPosition.z, effect.myRadius,
			effect.myOuterRadius, effect.myHitEffectIndex, effect.myBrushIndex);
	return true;
}
