// The decision-tree manager of a radar sweep ("RADAR_SUPPORTWEAPON_MANAGER"):
// it aims at the place the scout search finds near the first enemy victory
// location, ignoring the support request. Cooldown, spent value and the
// record's flags as the offensive manager keeps them
// (PL_CAI_SupportWeaponManager.h), but an order never touches the commander
// data's tactical-aid lockout.
//
// Fitness: the scout search's result when above 10000, else 10000, divided
// by D = 3 x cost + 750 (10 or fewer known enemies) or 2 x cost + 750.
// Owned by the commander data; main thread only.
#pragma once

#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class PL_CAI_RadarSupportWeaponManager final : public PL_CAI_SupportWeaponManagerBase
{
public:
	static PL_CAI_Manager* Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);

	PL_CAI_RadarSupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper);

	bool Act(s32 aBudget, s32 aPassThrough) override;
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;

	// HasTarget: a scout search has found a target (the sweep is ordered
	// only then, never at the map's corner it starts with).
};
