// libFuzzer target: any bytes as a computer player's compiled AI file, read
// as the commander reads one: the constants file it names (seeds name the
// input itself, "input.ice"), the commander data's values and checks, the
// decision trees (every manager kind answered by a stand-in, so that every
// managing node is built), the military settings and the positioning rule
// table. Both trees are then asked to act. Built only with -DTVN_FUZZ=ON
// (make fuzz).
#include "Ice.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_Manager.h"

#include "FuzzFiles.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
	// Answers from the node's weight so that trees of different data take
	// different ways.
	class FuzzManager : public PL_CAI_Manager
	{
	public:
		FuzzManager(PL_CAI_CommanderAI_Data& aData, f32 aValue) : PL_CAI_Manager(&aData), myValue(aValue) {}
		bool Act(s32 /*aBudget*/, s32 /*aPassThrough*/) override { ++myActs; return false; }
		void Update() override {}
		bool CanAfford(s32 aBudget) override { return f32(aBudget) >= myValue; }
		f32 GetFitness(const void* /*aRequest*/, f32 aMinimumCost) override { return myValue - aMinimumCost; }
		f32 GetSpent() override { return f32(myActs) * myValue; }
		f32 GetCost() override { return myValue; }

		f32 myValue;
		s32 myActs = 0;
	};

	PL_CAI_Manager* CreateFuzzManager(PL_CAI_CommanderAI_Data& aData, const Ice* aNodeData, PL_CAI_GameWrapper* /*aWrapper*/)
	{
		const f32 value = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myWeight", aNodeData);
		return value < 0.0f ? nullptr : new FuzzManager(aData, value);
	}

	// Every branching node holds at most 39 children whose weights sum to 1
	// (or are all equal where they summed to 0).
	void CheckNode(PL_CAI_DecisionTree_Node* aNode, s32 aDepth)
	{
		if (aNode->GetChildCount() > PL_CAI_DecisionTree_Node::ourMaxChildren || aDepth > 256)
			std::abort();
		if (aNode->GetChildCount() == 0)
			return;
		f32 sum = 0.0f;
		for (s32 i = 0; i < aNode->GetChildCount(); ++i)
		{
			sum += aNode->GetChild(i)->myWeight;
			CheckNode(aNode->GetChild(i), aDepth + 1);
		}
		if (std::isfinite(sum) && dynamic_cast<PL_CAI_DecisionTree_Node_Branching*>(aNode) && std::fabs(sum - 1.0f) > 1e-3f &&
			std::fabs(sum) < 1e30f)
		{
			// Weights that overflow or cancel do not sum to 1; others must.
			bool finiteFlag = true;
			for (s32 i = 0; i < aNode->GetChildCount(); ++i)
				finiteFlag = finiteFlag && std::isfinite(aNode->GetChild(i)->myWeight) && aNode->GetChild(i)->myWeight >= 0.0f;
			if (finiteFlag)
				std::abort();
		}
	}

	void Exercise(PL_CAI_DecisionTree* aTree)
	{
		if (!aTree)
			std::abort();
		for (s32 i = 0; i < aTree->GetRootCount(); ++i)
		{
			CheckNode(aTree->GetRoot(i), 0);
			aTree->GetRoot(i)->Act(10000, nullptr, 0);
			(void)aTree->GetRoot(i)->GetFitness(nullptr, 0.0f);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	for (s32 kind = 0; kind < PL_CAI_Manager::NUM_KINDS; ++kind)
		PL_CAI_Manager::ourCreators[kind] = &CreateFuzzManager;
	FuzzWorkingFolder folder;
	if (!FuzzWriteInput(FuzzFolder() + "/input.ice", aData, aSize))
		return 0;
	{
		std::unique_ptr<PL_CAI_CommanderAI> commander(PL_CAI_CommanderAI::Create("input.ice", PL_CAI_CommanderAI_Data::Setup()));
		if (commander)
		{
			PL_CAI_CommanderAI_Data& data = *commander->GetData();
			if (data.myInfluenceMapResolution <= 0 || data.myScoutMapResolution <= 0 || data.myLZBaseValue < 150.0f)
				std::abort();
			if (data.myPositionSetup.GetRules().empty() || !data.myPositionSetup.Lookup(0, 0, 0))
				std::abort();
			Exercise(data.myMainTree.get());
			Exercise(data.mySupportWeaponTree.get());
			(void)commander->Update();
		}
	}
	return 0;
}
