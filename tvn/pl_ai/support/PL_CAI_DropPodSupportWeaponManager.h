// The decision-tree manager of a drop pod ("DROPPOD_SUPPORTWEAPON_MANAGER"):
// it aims at the enemy or neutral victory location whose scout-map value,
// weighed by the zone's share of action-point income, is lowest (neutral
// zones count 1.3 times worse), ignoring the support request. Cooldown,
// spent value and the record's flags as the radar manager keeps them.
//
// The drop position must be free for infantry (path type 1) and outside the
// restricted circles of infantry (the forbidden circles' target class 2,
// PL_CAI_Type::TARGET_INFANTRY): what a pod lands is
// infantry. The pod is ordered only from Act, after an evaluation found a
// zone, whatever the fitness the zone gave (0 for a zone the scout map
// marks as unseen, the best there is); it is never ordered at a position no
// evaluation chose.
// Owned by the commander data; main thread only.
#pragma once

#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class PL_CAI_DropPodSupportWeaponManager final : public PL_CAI_SupportWeaponManagerBase
{
public:
	static constexpr s32 ourPathType = 1;
	static constexpr s32 ourCircleCategory = 2;
	// The fitness when no zone qualifies.
	static constexpr f32 ourNoZoneFitness = 10000.0f;

	static PL_CAI_Manager* Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);

	PL_CAI_DropPodSupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper);

	bool Act(s32 aBudget, s32 aPassThrough) override;
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;

	// HasTarget: an evaluation found a zone, the target is one the pod may
	// land at.

private:
	s32 myPathType = ourPathType;
	s32 myCircleCategory = ourCircleCategory;
};
