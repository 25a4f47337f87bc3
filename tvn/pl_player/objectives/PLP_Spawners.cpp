/*
 * Searches outward from a start point for ground where a unit can land, and keeps the list of
 * squads whose resupply is running. The search only reads the taken positions, so a caller placing
 * several units must add each result before asking for the next. The resupply list holds squad ids
 * alone; an effect is found again through the name built from the id.
 */
#include "PLP_Spawners.h"

#include "PLCO_UnitType.h"
#include "PLP_EffectContainer.h"
#include "PLP_SupportWeaponMarker.h"

#include <algorithm>
#include <cmath>

namespace
{
	// Distances are measured in the ground plane, so height never separates two places; a point
	// exactly at the clearance from a taken one passes.
	bool locIsFree(const QC_Vector3f& aPoint, const PLCO_UnitType& aType, f32 aClearance,
		const std::vector<QC_Vector3f>& someTaken, const PLP_DropGround& aGround)
	{
		if (!aGround.IsPlayable(aPoint) || aGround.IsUnitWithin(aPoint, aClearance))
			return false;
		const f32 clearanceSquared = aClearance * aClearance;
		for (const QC_Vector3f& taken : someTaken)
		{
			const f32 dx = taken.x - aPoint.x;
			const f32 dz = taken.z - aPoint.z;
			if (dx * dx + dz * dz < clearanceSquared)
				return false;
		}
		return !aGround.IsBlocked(aType, aPoint);
	}
}

QC_Vector3f PLP_FindDropPosition(const QC_Vector3f& aStart, const PLCO_UnitType* aType,
	const std::vector<QC_Vector3f>& someTakenPositions, const PLP_DropGround& aGround, bool* aFoundFlag)
{
	// The height is sampled anew for every result, the fallback included, so the y of aStart never
	// reaches the caller.
	auto land = [&](const QC_Vector3f& aPoint, bool aFound) {
		if (aFoundFlag)
			*aFoundFlag = aFound;
		return QC_Vector3f(aPoint.x, aGround.GetGroundHeight(aPoint.x, aPoint.z), aPoint.z);
	};
	if (!aType)
		return land(aStart, true);
	const f32 clearance = aType->GetRadius() * 2.0f + 3.0f;
	if (locIsFree(aStart, *aType, clearance, someTakenPositions, aGround))
		return land(aStart, true);
	for (s32 ring = 1; ring <= PLP_DropPlacement::ourMaxRings; ++ring)
	{
		const f32 radius = 10.0f * f32(ring);
		// Ring 1 has 5 places and ring 5 has 21; ring 6 would have 25 and is capped at 24.
		const s32 places = std::min(1 + 4 * ring, PLP_DropPlacement::ourMaxRingPlaces);
		const f32 step = PLP_DropPlacement::ourFullTurn / f32(places);
		for (s32 i = 1; i <= places; ++i)
		{
			const f32 angle = step * f32(i);
			const QC_Vector3f candidate(aStart.x + std::cos(angle) * radius, aStart.y, aStart.z + std::sin(angle) * radius);
			if (locIsFree(candidate, *aType, clearance, someTakenPositions, aGround))
				return land(candidate, true);
		}
	}
	return land(aStart, false);
}

// ---------------------------------------------------------------------------
// Resupply markers

std::string PLP_ResupplyMarkers::GetEffectName(u16 aSquadId)
{
	return "resupply_" + std::to_string(aSquadId);
}

bool PLP_ResupplyMarkers::Has(u16 aSquadId) const
{
	return std::find(mySquads.begin(), mySquads.end(), aSquadId) != mySquads.end();
}

bool PLP_ResupplyMarkers::Begin(u16 aSquadId, const QC_Vector3f& aPosition, PLP_EffectContainer* anEffects)
{
	if (Has(aSquadId))
		return false;
	// The squad is recorded even when no animation can be shown, so Has and End work the same
	// without effects.
	mySquads.push_back(aSquadId);
	if (anEffects && !mySettings.myDropAnimation.empty())
		(void)anEffects->AddDelayedSupportMarker(mySettings.myDropAnimation.c_str(), aPosition, mySettings.myDropDelay,
			QC_Vector3f(0.0f, 0.0f, 1.0f), nullptr, nullptr, 0.0f, false, GetEffectName(aSquadId).c_str());
	return true;
}

void PLP_ResupplyMarkers::End(u16 aSquadId, bool aFadeFlag, PLP_EffectContainer* anEffects, f32 aNow)
{
	const auto found = std::find(mySquads.begin(), mySquads.end(), aSquadId);
	if (found == mySquads.end())
		return;
	mySquads.erase(found);
	PLP_SupportWeaponMarker* marker = anEffects ? anEffects->FindSupportMarkerByName(GetEffectName(aSquadId).c_str()) : nullptr;
	// With aFadeFlag clear the marker is left untouched.
	if (marker && aFadeFlag)
		marker->Expire(aNow + mySettings.myFadeOutTime);
}
