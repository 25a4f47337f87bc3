/*
 * Turns node data from the AI file into a tree of weighted nodes, then lets that tree choose which
 * manager gets to act. Building is recursive: CreateTree calls CreateNode for each root, and a
 * branching node calls it again for each child before it normalises their weights. An Act call
 * goes the other way, down one path: each branching node scores its children by asking them for
 * spending, cost, affordability and fitness, and passes the call to the winner. Those questions
 * are answered in the end by the managers behind the managing leaves, so the nodes hold no
 * spending or cost of their own.
 */
#include "PL_CAI_DecisionTree.h"

#include "Ice.h"
#include "PL_CAI_AgentManager.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_DropPodSupportWeaponManager.h"
#include "PL_CAI_Manager.h"
#include "PL_CAI_RadarSupportWeaponManager.h"
#include "PL_CAI_ScoutManager.h"
#include "PL_CAI_SupportWeaponManager.h"
#include "QC_Debug.h"

#include <cstring>

// By kind: agent, offensive support weapon, radar, drop pod, scout.
PL_CAI_Manager::Creator PL_CAI_Manager::ourCreators[PL_CAI_Manager::NUM_KINDS] = {
	&PL_CAI_AgentManager::CreateForTree,
	&PL_CAI_SupportWeaponManager::Create,
	&PL_CAI_RadarSupportWeaponManager::Create,
	&PL_CAI_DropPodSupportWeaponManager::Create,
	&PL_CAI_ScoutManager::Create,
};

namespace
{
	struct ManagerName
	{
		const char* myName;
		PL_CAI_Manager::Kind myKind;
	};
	// Links the exact text of myManager to the kind that indexes ourCreators. The order of the
	// rows here is free, because the lookup compares names.
	constexpr ManagerName locManagerNames[] = {
		{ "AGENT_MANAGER", PL_CAI_Manager::KIND_AGENT },
		{ "OFFENSIVE_SUPPORTWEAPON_MANAGER", PL_CAI_Manager::KIND_OFFENSIVE_SUPPORT_WEAPON },
		{ "RADAR_SUPPORTWEAPON_MANAGER", PL_CAI_Manager::KIND_RADAR_SUPPORT_WEAPON },
		{ "DROPPOD_SUPPORTWEAPON_MANAGER", PL_CAI_Manager::KIND_DROP_POD_SUPPORT_WEAPON },
		{ "SCOUT_MANAGER", PL_CAI_Manager::KIND_SCOUT },
	};

	void locReadWeightAndName(PL_CAI_DecisionTree_Node& aNode, const Ice* aNodeData)
	{
		aNode.myWeight = Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myWeight", aNodeData);
		// A missing name leaves the default of the node in place; a longer one is cut to 255
		// characters.
		if (const char* name = Ice::GetMemberValue(aNodeData, "myNodeName", Ice::FAIL_LOG))
			aNode.myNodeName.assign(name, strnlen(name, 255));
	}
}

// Only passes the call on. A node without children, such as a managing leaf, therefore keeps its
// weight.
void PL_CAI_DecisionTree_Node::NormalizeWeights()
{
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
		child->NormalizeWeights();
}

bool PL_CAI_DecisionTree_Node::AddChild(std::unique_ptr<PL_CAI_DecisionTree_Node> aNode)
{
	// Null counts as success, so CreateNode can pass on the result of a child that could not be
	// made without testing it.
	if (!aNode)
		return true;
	if (s32(myChildren.size()) >= ourMaxChildren)
	{
		QC_ERROR("PL_CAI_DecisionTree_Node::AddChild(): node '%s' already has %d children, '%s' is left out", myNodeName.c_str(), ourMaxChildren,
			aNode->myNodeName.c_str());
		return false;
	}
	myChildren.push_back(std::move(aNode));
	return true;
}

bool PL_CAI_DecisionTree_Node_Branching::Act(s32 aBudget, const void* aRequest, s32 aPassThrough)
{
	// The minimum covers all children, including those the budget rules out below. It is complete
	// before the scoring loop because each GetFitness call there receives it.
	myMinCost = 1e14f;
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
	{
		const f32 cost = child->GetCost();
		if (cost < myMinCost)
			myMinCost = cost;
	}
	std::vector<f32> spent(myChildren.size());
	f32 total = 0.0f;
	for (size_t i = 0; i < myChildren.size(); ++i)
	{
		spent[i] = myChildren[i]->GetSpent();
		total += spent[i];
	}
	// With nothing spent yet every share becomes 0, and the factor is simply weight + 1.
	if (total == 0.0f)
		total = 1.0f;

	f32 bestValue = -1e14f;
	PL_CAI_DecisionTree_Node* best = nullptr;
	for (size_t i = 0; i < myChildren.size(); ++i)
	{
		PL_CAI_DecisionTree_Node* child = myChildren[i].get();
		if (!child->CanAfford(aBudget))
			continue;
		// Favours children that have had less than their share. With weights 0.75 and 0.25 and
		// spending of 400 and 0, the factors are 0.75 - 1 + 1 = 0.75 and 0.25 - 0 + 1 = 1.25; with
		// spending of 300 and 100 both are 1, and fitness alone decides.
		const f32 weight = child->myWeight - spent[i] / total + 1.0f;
		const f32 value = weight * child->GetFitness(aRequest, myMinCost);
		if (value > bestValue)
		{
			bestValue = value;
			best = child;
		}
	}
	// Only the winner is asked. False means either that no child was chosen or that the winner
	// gave no order; the next best child is not tried.
	return best && best->Act(aBudget, aRequest, aPassThrough);
}

f32 PL_CAI_DecisionTree_Node_Branching::GetSpent()
{
	f32 sum = 0.0f;
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
		sum += child->GetSpent();
	return sum;
}

f32 PL_CAI_DecisionTree_Node_Branching::GetCost()
{
	// Also the upper limit of the result: children that all cost more than this still give 1e8.
	f32 cheapest = 1e8f;
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
	{
		const f32 cost = child->GetCost();
		if (cost < cheapest)
			cheapest = cost;
	}
	return cheapest;
}

bool PL_CAI_DecisionTree_Node_Branching::CanAfford(s32 aBudget)
{
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
	{
		if (child->CanAfford(aBudget))
			return true;
	}
	return false;
}

f32 PL_CAI_DecisionTree_Node_Branching::GetFitness(const void* aRequest, f32 aMinimumCost)
{
	f32 best = -1.0f;
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
	{
		// No budget reaches this method, so a fixed large one stands in. The fitness returned may
		// thus come from a child that the budget given to Act does not cover; Act filters again
		// with the real budget one level down.
		if (!child->CanAfford(1000000))
			continue;
		const f32 fitness = child->GetFitness(aRequest, aMinimumCost);
		if (fitness > best)
			best = fitness;
	}
	return best;
}

// Handles just this level, unlike the base version. Deeper levels are already done, since
// CreateNode normalises each branching node before handing it to its parent.
void PL_CAI_DecisionTree_Node_Branching::NormalizeWeights()
{
	if (myChildren.empty())
		return;
	f32 sum = 0.0f;
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
		sum += child->myWeight;
	// Written as a negation so that a NaN sum is caught along with zero and negative ones.
	if (!(sum > 0.0f))
	{
		// A sum of 0 cannot be divided by: the children get equal shares.
		QC_ERROR("PL_CAI_DecisionTree_Node_Branching::NormalizeWeights(): the weights of the children of '%s' sum to %f, each gets an equal share",
			myNodeName.c_str(), sum);
		for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
			child->myWeight = 1.0f / f32(myChildren.size());
		return;
	}
	// Weights 2 and 6 become 0.25 and 0.75.
	for (const std::unique_ptr<PL_CAI_DecisionTree_Node>& child : myChildren)
		child->myWeight /= sum;
}

// The request stops here: it influences the choice through GetFitness, but the manager acts
// without it.
bool PL_CAI_DecisionTree_Node_Managing::Act(s32 aBudget, const void* /*aRequest*/, s32 aPassThrough)
{
	return myManager->Act(aBudget, aPassThrough);
}

f32 PL_CAI_DecisionTree_Node_Managing::GetSpent()
{
	return myManager->GetSpent();
}

f32 PL_CAI_DecisionTree_Node_Managing::GetCost()
{
	return myManager->GetCost();
}

bool PL_CAI_DecisionTree_Node_Managing::CanAfford(s32 aBudget)
{
	return myManager->CanAfford(aBudget);
}

f32 PL_CAI_DecisionTree_Node_Managing::GetFitness(const void* aRequest, f32 aMinimumCost)
{
	return myManager->GetFitness(aRequest, aMinimumCost);
}

std::unique_ptr<PL_CAI_DecisionTree_Node> PL_CAI_DecisionTree::CreateNode(const Context& aContext, const Ice* aNodeData)
{
	const char* type = Ice::GetMemberValue(aNodeData, "myNodeType", Ice::FAIL_LOG);
	if (type && std::strcmp(type, "BRANCHING_NODE") == 0)
	{
		std::unique_ptr<PL_CAI_DecisionTree_Node> node = std::make_unique<PL_CAI_DecisionTree_Node_Branching>();
		locReadWeightAndName(*node, aNodeData);
		const Ice* children = Ice::GetMember(aNodeData, "myChilds", Ice::FAIL_SILENT);
		const u32 count = Ice::GetNumMembers(children, true);
		for (u32 i = 0; i < count; ++i)
		{
			const Ice* childData = Ice::GetMemberAtIndex(children, i);
			// A full table refuses the rest before their managers are made.
			if (node->GetChildCount() >= PL_CAI_DecisionTree_Node::ourMaxChildren)
			{
				const char* childName = Ice::GetMemberValue(childData, "myNodeName", Ice::FAIL_SILENT);
				// In a list of 42 children that can all be made, i is 39 here: the message names
				// the 40th and counts 2 after it.
				QC_ERROR("PL_CAI_DecisionTree::CreateNode(): node '%s' already has %d children, '%s' and the %u after it are left out",
					node->myNodeName.c_str(), PL_CAI_DecisionTree_Node::ourMaxChildren, childName ? childName : "NoName", count - i - 1);
				break;
			}
			(void)node->AddChild(CreateNode(aContext, childData));
		}
		// Must follow the loop, so that children left out do not count in the sum. If weights are
		// 1, 1 and 2 and the last child cannot be made, the other two get 0.5 each.
		node->NormalizeWeights();
		return node;
	}
	if (!type || std::strcmp(type, "MANAGING_NODE") != 0)
	{
		QC_ERROR("PL_CAI_DecisionTree::CreateNode(): unknown node type '%s' in %s, the node is left out", type ? type : "", Ice::GetFileName(aNodeData));
		return nullptr;
	}

	const char* managerName = Ice::GetMemberValue(aNodeData, "myManager", Ice::FAIL_LOG);
	const ManagerName* kind = nullptr;
	for (const ManagerName& entry : locManagerNames)
	{
		if (managerName && std::strcmp(managerName, entry.myName) == 0)
			kind = &entry;
	}
	if (!kind)
	{
		QC_ERROR("PL_CAI_DecisionTree::CreateNode(): unknown manager '%s' in %s, the node is left out", managerName ? managerName : "",
			Ice::GetFileName(aNodeData));
		return nullptr;
	}
	const PL_CAI_Manager::Creator creator = PL_CAI_Manager::ourCreators[kind->myKind];
	if (!creator || !aContext.myData)
	{
		// A kind whose creator is taken away (the tests' recording
		// managers) has nothing the node could ask.
		QC_LOG("PL_CAI_DecisionTree::CreateNode(): no manager of kind '%s' for node '%s', the node is left out", kind->myName,
			Ice::GetMemberValue(aNodeData, "myNodeName", Ice::FAIL_SILENT) ? Ice::GetMemberValue(aNodeData, "myNodeName", Ice::FAIL_SILENT) : "NoName");
		return nullptr;
	}
	PL_CAI_Manager* manager = creator(*aContext.myData, aNodeData, aContext.myWrapper);
	if (!manager)
		return nullptr;
	// The commander data takes the manager before the node exists. The node keeps a plain pointer,
	// so it must not be used after the manager is gone.
	aContext.myData->AddStepObject(manager);
	std::unique_ptr<PL_CAI_DecisionTree_Node> node = std::make_unique<PL_CAI_DecisionTree_Node_Managing>(manager);
	locReadWeightAndName(*node, aNodeData);
	return node;
}

std::unique_ptr<PL_CAI_DecisionTree> PL_CAI_DecisionTree::CreateTree(const Context& aContext, const Ice* aRootList)
{
	const u32 count = Ice::GetNumMembers(aRootList, true);
	if (count == 0)
	{
		QC_ERROR("PL_CAI_DecisionTree::CreateTree(): the root list is missing or empty");
		return nullptr;
	}
	std::unique_ptr<PL_CAI_DecisionTree> tree = std::make_unique<PL_CAI_DecisionTree>();
	for (u32 i = 0; i < count; ++i)
	{
		// A root that cannot be made is skipped and later ones move up, so an index into myRoots
		// can be lower than the position in the list. The tree is returned even if no root is
		// left.
		if (std::unique_ptr<PL_CAI_DecisionTree_Node> root = CreateNode(aContext, Ice::GetMemberAtIndex(aRootList, i)))
			tree->myRoots.push_back(std::move(root));
	}
	return tree;
}

PL_CAI_DecisionTree_Node* PL_CAI_DecisionTree::GetCurrentRoot() const
{
	// myCurrentRoot is public and can hold any value, hence both bounds; a tree without roots
	// gives null for every index.
	return myCurrentRoot >= 0 && myCurrentRoot < s32(myRoots.size()) ? myRoots[size_t(myCurrentRoot)].get() : nullptr;
}
