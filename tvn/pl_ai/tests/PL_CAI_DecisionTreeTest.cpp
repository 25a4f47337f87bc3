/*
 * Writes small decision tree files, builds trees from them and checks how a branch shares out
 * weights, picks the child that acts and reports its fitness and cost. Control runs from a test's
 * list of leaves through TreeSource and Build to CreateTree, then from the root down to recording
 * managers, which note their calls as text. How a manager answers is set by leaf name in a shared
 * table before Build is called. The managers are held by myData, not by the tree.
 */
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_DecisionTree.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PL_CAI_RecordingManagers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	// A tree file of one root whose children are leaves named by the
	// arguments (each a managing node of the agent manager, weight given).
	std::string TreeSource(const std::vector<std::pair<std::string, std::string>>& someLeaves, const char* aRootType = "BRANCHING_NODE")
	{
		std::string text =
			"INCLUDE tree_types.zadiv\n"
			"RootList roots\n{\n\tRoot\n\t{\n\t\tmyNodeType ";
		// The tree's text includes this file, so it must exist before the tree is compiled. Build
		// writes the tree only after this function has returned.
		PLCO_DataFolder::Write("tree_types.zadiv",
			"CLASS Leaf\n{\n\tTEXT myNodeType\n\tTEXT myNodeName\n\tDECIMAL myWeight\n\tTEXT myManager\n\tTEXT myManagedAgentType\n}\n"
			"SCRIPTCLASS LeafList\n{\n\tLeaf\n}\n"
			"CLASS Root\n{\n\tTEXT myNodeType\n\tTEXT myNodeName\n\tDECIMAL myWeight\n\tLeafList myChilds\n}\n"
			"SCRIPTCLASS RootList\n{\n\tRoot\n}\n");
		text += aRootType;
		text += "\n\t\tmyNodeName top\n\t\tmyWeight 1\n\t\tmyChilds\n\t\t{\n";
		for (const std::pair<std::string, std::string>& leaf : someLeaves)
		{
			// The leaf's name picks its kind: "scout" gets the scout manager, "odd" a node type
			// the tree does not know, and the rest an agent manager. The name is also the agent
			// type, which is how recorded calls tell the leaves apart.
			const bool scoutFlag = leaf.first == "scout";
			text += "\t\t\tLeaf\n\t\t\t{\n\t\t\t\tmyNodeType ";
			text += leaf.first == "odd" ? "ODD_NODE" : "MANAGING_NODE";
			text += "\n\t\t\t\tmyNodeName " + leaf.first + "\n\t\t\t\tmyWeight " + leaf.second + "\n\t\t\t\tmyManager ";
			text += scoutFlag ? "SCOUT_MANAGER" : "AGENT_MANAGER";
			text += "\n\t\t\t\tmyManagedAgentType " + leaf.first + "\n\t\t\t}\n";
		}
		text += "\t\t}\n\t}\n}\n";
		return text;
	}

	class PL_CAI_DecisionTreeTest : public ::testing::Test
	{
	protected:
		// Builds the tree of TreeSource(someLeaves); the root is myRoot.
		void Build(const std::vector<std::pair<std::string, std::string>>& someLeaves, const char* aRootType = "BRANCHING_NODE")
		{
			// Fresh names: a source rewritten within the second its compiled
			// file was made would pass for compiled.
			const std::string name = "tree" + std::to_string(++myFileCount);
			PLCO_DataFolder::Write(name + ".zadiv", TreeSource(someLeaves, aRootType));
			// The old tree goes before the file it was built from is replaced.
			myTree.reset();
			myFile.Reset(Ice::Create((name + ".ice").c_str()));
			// ASSERT_NE returns from the function it stands in, which is why Build returns void.
			ASSERT_NE(myFile.Get(), nullptr) << myLog.Joined();
			myTree = PL_CAI_DecisionTree::CreateTree({ &myData, nullptr }, Ice::GetMember(myFile, "roots", Ice::FAIL_LOG));
			myRoot = myTree ? myTree->GetCurrentRoot() : nullptr;
			// Drops whatever was recorded up to here, so a test sees only the calls it makes after
			// building.
			RecordingManager::ourCalls.clear();
		}
		static std::vector<std::string> Acts() { return RecordingManager::Acts(); }

		LogCapture myLog;
		PLCO_DataFolder myFolder;
		RecordingManagers myManagers;
		PL_CAI_CommanderAI_Data myData{ PL_CAI_CommanderAI_Data::Setup() };
		IceOwner myFile;
		// Declared after the managers, the data and the file, so it is destroyed before them.
		std::unique_ptr<PL_CAI_DecisionTree> myTree;
		PL_CAI_DecisionTree_Node* myRoot = nullptr;
		s32 myFileCount = 0;
	};
}

TEST_F(PL_CAI_DecisionTreeTest, BuildingNormalisesTheWeightsAndStartsEachManagerOnce)
{
	Build({ {"tanks", "3"}, {"rifles", "1"} });
	ASSERT_NE(myRoot, nullptr);
	ASSERT_EQ(myRoot->GetChildCount(), 2);
	// Each weight is divided by the sum of its siblings: 3 / (3 + 1) = 0.75 and 1 / 4 = 0.25.
	EXPECT_FLOAT_EQ(myRoot->GetChild(0)->myWeight, 0.75f);
	EXPECT_FLOAT_EQ(myRoot->GetChild(1)->myWeight, 0.25f);
	EXPECT_EQ(myRoot->GetChild(0)->myNodeName, "tanks");
	// The managers belong to the commander data, which steps them.
	ASSERT_EQ(myData.myManagers.size(), 2u);
	myData.Update();
	// Comparing the whole list proves the order as well as the number: a manager started twice
	// would appear twice.
	EXPECT_EQ(RecordingManager::ourCalls, (std::vector<std::string>{ "update tanks", "update rifles" }));
}

TEST_F(PL_CAI_DecisionTreeTest, ActPicksTheHighestWeightedFitnessAmongTheAffordableChildren)
{
	struct Case
	{
		// Printed when a check fails, to tell which row it was.
		const char* myName;
		RecordingManagerBehaviour myFirst;
		RecordingManagerBehaviour mySecond;
		std::vector<std::string> myActs;
	};
	RecordingManagerBehaviour poor;
	poor.myAffordableFlag = false;
	RecordingManagerBehaviour zero;
	zero.myFitness = 0.0f;
	RecordingManagerBehaviour spent;
	spent.mySpent = 300.0f;
	const Case cases[] = {
		// Equal weights and fitness: the first in data order.
		{ "a tie", {}, {}, { "act a 10000 7" } },
		// Fitness 0 everywhere still beats -1e14: the first affordable.
		{ "all fitness 0", zero, zero, { "act a 10000 7" } },
		{ "the first cannot pay", poor, zero, { "act b 10000 7" } },
		{ "nobody can pay", poor, poor, {} },
		// A child that took all the spending weighs 0.5 - 1 + 1 against
		// 0.5 + 1.
		{ "the first spent it all", spent, {}, { "act b 10000 7" } },
	};
	for (const Case& test : cases)
	{
		RecordingManager::ourBehaviours["a"] = test.myFirst;
		RecordingManager::ourBehaviours["b"] = test.mySecond;
		Build({ {"a", "1"}, {"b", "1"} });
		ASSERT_NE(myRoot, nullptr) << test.myName;
		// The first and last arguments reach the chosen leaf unchanged and make up the recorded
		// "10000 7".
		myRoot->Act(10000, nullptr, 7);
		EXPECT_EQ(Acts(), test.myActs) << test.myName;
	}
	// A branching node whose children cannot pay is unfit.
	RecordingManager::ourBehaviours["a"] = poor;
	RecordingManager::ourBehaviours["b"] = poor;
	Build({ {"a", "1"}, {"b", "1"} });
	ASSERT_NE(myRoot, nullptr);
	// -1 lies below the 0 of a child that can pay but has no use for it, so a parent can tell the
	// two apart.
	EXPECT_FLOAT_EQ(myRoot->GetFitness(nullptr, 0.0f), -1.0f);
	EXPECT_FALSE(myRoot->CanAfford(10000));
}

TEST_F(PL_CAI_DecisionTreeTest, ABranchWithoutChildrenCostsTheCeilingAndDoesNothing)
{
	Build({});
	ASSERT_NE(myRoot, nullptr);
	// The cost is that of the cheapest child, searched for downwards from 1e8; with no child
	// nothing lowers it.
	EXPECT_FLOAT_EQ(myRoot->GetCost(), 1e8f);
	EXPECT_FLOAT_EQ(myRoot->GetSpent(), 0.0f);
	myRoot->Act(10000, nullptr, 0);
	EXPECT_TRUE(Acts().empty());
}

TEST_F(PL_CAI_DecisionTreeTest, NodesOfAnUnknownTypeOrWhoseManagerFailsAreLeftOut)
{
	RecordingManagerBehaviour unknownType;
	// Must be set before Build, because the managers are made while the tree is built.
	unknownType.myFailFlag = true;
	RecordingManager::ourBehaviours["ghost"] = unknownType;
	Build({ {"odd", "1"}, {"ghost", "1"}, {"rifles", "2"} });
	ASSERT_NE(myRoot, nullptr);
	ASSERT_EQ(myRoot->GetChildCount(), 1);
	EXPECT_EQ(myRoot->GetChild(0)->myNodeName, "rifles");
	// The shares are worked out after the bad nodes are dropped: 2 / 2 = 1. Counting all three
	// would give 2 / 4 = 0.5.
	EXPECT_FLOAT_EQ(myRoot->GetChild(0)->myWeight, 1.0f);
	EXPECT_TRUE(myLog.Contains("unknown node type 'ODD_NODE'")) << myLog.Joined();
}

// The scout node keeps its share of the weights but is never chosen, never
// counts in its parent's fitness and is never the cheapest sibling; alone
// under a branch it leaves the branch unfit and idle.
TEST_F(PL_CAI_DecisionTreeTest, AScoutNodeKeepsItsWeightButNeverActsNorCountsInTheFitness)
{
	RecordingManagerBehaviour rifles;
	// The lowest fitness an affordable child shows in these tests, so a scout that did take part
	// could easily win.
	rifles.myFitness = 0.0f;
	rifles.myCost = 500.0f;
	RecordingManager::ourBehaviours["rifles"] = rifles;
	Build({ {"scout", "1"}, {"rifles", "2"} });
	ASSERT_NE(myRoot, nullptr);
	ASSERT_EQ(myRoot->GetChildCount(), 2);
	EXPECT_EQ(myRoot->GetChild(0)->myNodeName, "scout");
	EXPECT_FLOAT_EQ(myRoot->GetChild(0)->myWeight, 1.0f / 3.0f);
	EXPECT_FLOAT_EQ(myRoot->GetChild(1)->myWeight, 2.0f / 3.0f);
	// The scout does get a manager of its own; it is only kept out of the choice.
	EXPECT_EQ(myData.myManagers.size(), 2u);
	// Fitness 0 for the riflemen still wins: the scout is not in the race.
	myRoot->Act(10000, nullptr, 3);
	EXPECT_EQ(Acts(), (std::vector<std::string>{ "act rifles 10000 3" }));
	EXPECT_FLOAT_EQ(myRoot->GetFitness(nullptr, 0.0f), 0.0f);
	// The riflemen's own cost, as the scout's is skipped in the search for the cheapest.
	EXPECT_FLOAT_EQ(myRoot->GetCost(), 500.0f);
	EXPECT_FLOAT_EQ(myRoot->GetSpent(), 0.0f);

	Build({ {"scout", "1"} });
	ASSERT_NE(myRoot, nullptr);
	ASSERT_EQ(myRoot->GetChildCount(), 1);
	// A large sum makes no difference: no child is left that could be paid for.
	EXPECT_FALSE(myRoot->CanAfford(1000000));
	EXPECT_FLOAT_EQ(myRoot->GetFitness(nullptr, 0.0f), -1.0f);
	EXPECT_FLOAT_EQ(myRoot->GetCost(), 1e8f);
	EXPECT_FALSE(myRoot->Act(10000, nullptr, 0));
}

TEST_F(PL_CAI_DecisionTreeTest, AllZeroWeightsBecomeEqualShares)
{
	// Dividing by the sum would be 0 / 0 here, so each of the four gets 1 / 4 instead.
	Build({ {"a", "0"}, {"b", "0"}, {"c", "0"}, {"d", "0"} });
	ASSERT_NE(myRoot, nullptr);
	ASSERT_EQ(myRoot->GetChildCount(), 4);
	for (s32 i = 0; i < 4; ++i)
		EXPECT_FLOAT_EQ(myRoot->GetChild(i)->myWeight, 0.25f);
	EXPECT_TRUE(myLog.Contains("sum to 0.000000, each gets an equal share")) << myLog.Joined();
}

TEST_F(PL_CAI_DecisionTreeTest, ANodeTakesThirtyNineChildrenAndRefusesTheFortieth)
{
	std::vector<std::pair<std::string, std::string>> leaves;
	// leaf0 to leaf40, two more than fit: leaf38 is the last one taken, leaf39 is named in the log
	// and leaf40 is "the 1 after it".
	for (s32 i = 0; i < 41; ++i)
		leaves.push_back({ "leaf" + std::to_string(i), "1" });
	Build(leaves);
	ASSERT_NE(myRoot, nullptr);
	ASSERT_EQ(myRoot->GetChildCount(), PL_CAI_DecisionTree_Node::ourMaxChildren);
	EXPECT_EQ(myRoot->GetChild(38)->myNodeName, "leaf38");
	EXPECT_TRUE(myLog.Contains("already has 39 children, 'leaf39' and the 1 after it are left out")) << myLog.Joined();
	f32 sum = 0.0f;
	for (s32 i = 0; i < myRoot->GetChildCount(); ++i)
		sum += myRoot->GetChild(i)->myWeight;
	// Only the 39 kept children share the weight; counting the refused two as well would leave the
	// sum at 39 / 41, about 0.95. The tolerance covers rounding over 39 additions.
	EXPECT_NEAR(sum, 1.0f, 1e-5f);
	// The refused nodes get no manager.
	EXPECT_EQ(myData.myManagers.size(), 39u);
}

TEST_F(PL_CAI_DecisionTreeTest, AMissingOrEmptyRootListGivesNoTree)
{
	// A null list is answered with a null tree and a log line.
	EXPECT_EQ(PL_CAI_DecisionTree::CreateTree({ &myData, nullptr }, nullptr), nullptr);
	EXPECT_TRUE(myLog.Contains("the root list is missing or empty")) << myLog.Joined();
}
