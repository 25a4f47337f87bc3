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
// zone; it is never ordered at a position no evaluation chose.
// Owned by the commander data; main thread only.
#pragma once

#include "PL_CAI_Manager.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class PL_CAI_DropPodSupportWeaponManager final : public PL_CAI_Manager
{
public:
	static constexpr s32 ourPathType = 1;
	static constexpr s32 ourCircleCategory = 2;
	// The fitness when no zone qualifies.
	static constexpr f32 ourNoZoneFitness = 10000.0f;

	static PL_CAI_Manager* Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);

	PL_CAI_DropPodSupportWeaponManager(PL_CAI_CommanderAI_Data& aData, const char* aName, PL_CAI_GameWrapper* aWrapper);

	void Act(s32 aBudget, s32 aPassThrough) override;
	void Update() override;
	bool CanAfford(s32 aBudget) override;
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;
	f32 GetSpent() override { return mySpent; }
	f32 GetCost() override { return 0.0f; }

	const QC_Vector3f& GetTarget() const { return myTarget; }
	f32 GetStoredFitness() const { return myFitness; }
	bool HasTarget() const { return myHasTargetFlag; }
	const PL_CAI_SupportWeaponCooldown& GetCooldown() const { return myCooldown; }

private:
	PL_CAI_GameWrapper* myWrapper;
	f32 mySpent = 0.0f;
	s32 myCost = 0;
	std::string myName;
	PL_CAI_SupportWeaponCooldown myCooldown;
	QC_Vector3f myTarget = QC_Vector3f(0.0f, 0.0f, 0.0f);
	f32 myFitness = -10.0f;
	s32 myPathType = ourPathType;
	s32 myCircleCategory = ourCircleCategory;
	// An evaluation found a zone: the target is one the pod may land at.
	bool myHasTargetFlag = false;
};
