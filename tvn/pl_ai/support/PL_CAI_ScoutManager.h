// The decision-tree manager of a "SCOUT_MANAGER" node. A bot has nothing to
// buy or fire for scouting (its radar sweeps are the radar manager's, and
// what its units see fills the scout map), so the node stays in its tree,
// where its weight counts among its siblings', and never acts: it can never
// pay, so neither its parent's choice nor its parent's fitness takes it; its
// fitness is 0, it spends nothing, and it costs what a branch without
// children costs, so it is never a sibling's cheapest rival. Owned by the
// commander data; main thread only.
#pragma once

#include "PL_CAI_Manager.h"

class PL_CAI_ScoutManager final : public PL_CAI_Manager
{
public:
	static constexpr f32 ourCost = 1e8f;

	// The creator of ourCreators; the node's data names nothing it needs.
	static PL_CAI_Manager* Create(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* aWrapper);

	explicit PL_CAI_ScoutManager(PL_CAI_CommanderAI_Data* aData) : PL_CAI_Manager(aData) {}

	bool Act(s32 /*aBudget*/, s32 /*aPassThrough*/) override { return false; }
	void Update() override {}
	bool CanAfford(s32 /*aBudget*/) override { return false; }
	f32 GetFitness(const void* /*aRequest*/, f32 /*aMinimumCost*/) override { return 0.0f; }
	f32 GetSpent() override { return 0.0f; }
	f32 GetCost() override { return ourCost; }
};
