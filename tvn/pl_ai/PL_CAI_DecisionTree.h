// The weighted decision trees of a computer player, read from its AI file:
// branching nodes weigh their children, managing leaves hand the question
// to a manager (PL_CAI_Manager.h). The commander data owns two trees (what
// to buy, which support weapon to use).
//
// A node owns its children; a managing node does not own its manager (the
// commander data does). Trees are built and evaluated on the main thread
// inside the AI step.
//
// Node data, each a member list of the AI file:
//   myNodeType  "BRANCHING_NODE" or "MANAGING_NODE" (exact)
//   myWeight    float, 0 when missing; normalised among the siblings
//   myNodeName  text, "NoName" when missing
//   myChilds    the children (branching nodes)
//   myManager   "AGENT_MANAGER", "OFFENSIVE_SUPPORTWEAPON_MANAGER",
//               "RADAR_SUPPORTWEAPON_MANAGER", "DROPPOD_SUPPORTWEAPON_MANAGER"
//               or "SCOUT_MANAGER" (managing nodes)
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

class Ice;
class PL_CAI_CommanderAI_Data;
class PL_CAI_GameWrapper;
class PL_CAI_Manager;

class PL_CAI_DecisionTree_Node
{
public:
	// The child table has 40 slots ended by the first empty one.
	static constexpr s32 ourMaxChildren = 39;

	PL_CAI_DecisionTree_Node() = default;
	virtual ~PL_CAI_DecisionTree_Node() = default;
	PL_CAI_DecisionTree_Node(const PL_CAI_DecisionTree_Node&) = delete;
	PL_CAI_DecisionTree_Node& operator=(const PL_CAI_DecisionTree_Node&) = delete;

	// True when the manager acted on gave an order (see PL_CAI_Manager::Act).
	virtual bool Act(s32 aBudget, const void* aRequest, s32 aPassThrough) = 0;
	virtual f32 GetSpent() = 0;
	virtual f32 GetCost() = 0;
	virtual bool CanAfford(s32 aBudget) = 0;
	virtual f32 GetFitness(const void* aRequest, f32 aMinimumCost) = 0;
	virtual void NormalizeWeights();
	// Takes the node into the first free slot. A node beyond the last slot
	// is refused (logged, deleted); false then. Null adds nothing.
	bool AddChild(std::unique_ptr<PL_CAI_DecisionTree_Node> aNode);

	s32 GetChildCount() const { return s32(myChildren.size()); }
	PL_CAI_DecisionTree_Node* GetChild(s32 anIndex) const { return myChildren[size_t(anIndex)].get(); }

	f32 myWeight = 0.0f;
	std::string myNodeName = "NoName";

protected:
	std::vector<std::unique_ptr<PL_CAI_DecisionTree_Node>> myChildren;
};

class PL_CAI_DecisionTree_Node_Branching : public PL_CAI_DecisionTree_Node
{
public:
	// Acts through the affordable child of the highest weighted fitness
	// (weight - share of the spending + 1, times fitness; ties keep the
	// earlier child); nothing when none can afford aBudget.
	bool Act(s32 aBudget, const void* aRequest, s32 aPassThrough) override;
	f32 GetSpent() override;
	// 1e8 without children.
	f32 GetCost() override;
	bool CanAfford(s32 aBudget) override;
	// -1 when no child can afford 1000000.
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;
	// Divides the own children's weights by their sum. All-zero weights
	// cannot be divided: they become equal shares (logged).
	void NormalizeWeights() override;

	f32 myMinCost = 0.0f;
};

class PL_CAI_DecisionTree_Node_Managing : public PL_CAI_DecisionTree_Node
{
public:
	explicit PL_CAI_DecisionTree_Node_Managing(PL_CAI_Manager* aManager) : myManager(aManager) {}
	bool Act(s32 aBudget, const void* aRequest, s32 aPassThrough) override;
	f32 GetSpent() override;
	f32 GetCost() override;
	bool CanAfford(s32 aBudget) override;
	f32 GetFitness(const void* aRequest, f32 aMinimumCost) override;

	PL_CAI_Manager* GetManager() const { return myManager; }

private:
	PL_CAI_Manager* myManager;
};

class PL_CAI_DecisionTree
{
public:
	// Who a tree serves: the managers get both.
	struct Context
	{
		PL_CAI_CommanderAI_Data* myData = nullptr;
		PL_CAI_GameWrapper* myWrapper = nullptr;
	};

	// One root per element of aRootList; null (logged) for a missing or
	// empty list.
	static std::unique_ptr<PL_CAI_DecisionTree> CreateTree(const Context& aContext, const Ice* aRootList);
	// Null for an unknown node type, or a managing node whose manager
	// cannot be made.
	static std::unique_ptr<PL_CAI_DecisionTree_Node> CreateNode(const Context& aContext, const Ice* aNodeData);

	// The root callers ask (null when the index is below 0 or past the
	// roots).
	PL_CAI_DecisionTree_Node* GetCurrentRoot() const;
	s32 GetRootCount() const { return s32(myRoots.size()); }
	PL_CAI_DecisionTree_Node* GetRoot(s32 anIndex) const { return myRoots[size_t(anIndex)].get(); }

	s32 myCurrentRoot = 0;

private:
	std::vector<std::unique_ptr<PL_CAI_DecisionTree_Node>> myRoots;
};
