// A brain's barrages: when the tactical-aid points and the 30-second
// lockout let it consider one, and that a support-weapon tree with nothing
// to act reports no barrage. The support-weapon tree's leaf is a recording
// manager, so each barrage is one "act" line with the points as budget and
// the platoon id.
#include "PL_CAI_MilitaryBrain.h"

#include "LogCapture.h"
#include "PLCO_DataFolder.h"
#include "PL_CAI_AIFileFixture.h"
#include "PL_CAI_CommanderAI.h"
#include "PL_CAI_CommanderAI_Data.h"
#include "PL_CAI_DecisionTree.h"
#include "PL_CAI_EnemyGroup.h"
#include "PL_CAI_GameUnit.h"
#include "PL_CAI_RecordingManagers.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	// A tree of one leaf (kind aManager, managed type aName) under a
	// branching root.
	std::string Tree(const char* aManager, const char* aName)
	{
		return std::string("\t\tmyChilds\n\t\t{\n\t\t\tRoot\n\t\t\t{\n\t\t\t\tmyNodeType BRANCHING_NODE\n\t\t\t\tmyWeight 1\n\t\t\t\tmyChilds\n\t\t\t\t{\n") +
			"\t\t\t\t\tLeaf\n\t\t\t\t\t{\n\t\t\t\t\t\tmyNodeType MANAGING_NODE\n\t\t\t\t\t\tmyWeight 1\n\t\t\t\t\t\tmyManager " + aManager +
			"\n\t\t\t\t\t\tmyManagedAgentType " + aName + "\n\t\t\t\t\t}\n\t\t\t\t}\n\t\t\t}\n\t\t}\n";
	}

	class PL_CAI_MilitaryBrain_TacticalAidTest : public ::testing::Test
	{
	protected:
		void SetUp() override { QI_Time::ourCurrentTime = 100.0f; }
		void TearDown() override
		{
			myData = nullptr;
			myGroups.clear();
			myUnits.clear();
			myCommander.reset();
			PLCO_PersistenceManager::ShutdownTypes();
		}

		bool Make()
		{
			WriteAIFile("constants", { { "Constants", { {"myInfluenceMapResolution", "16"}, {"myScoutMapResolution", "8"} } } });
			const std::vector<AIFileSection> sections = { { "myBrain", { {"myLZBaseValue", "200"}, {"myEnemyLZBaseValue", "200"},
				{"myNeutralLZBaseValue", "200"}, {"myVLBaseValue", "200"}, {"myEnemyVLBaseValue", "200"}, {"myNeutralVLBaseValue", "200"} } } };
			const std::string types =
				"CLASS Leaf\n{\n\tTEXT myNodeType\n\tDECIMAL myWeight\n\tTEXT myManager\n\tTEXT myManagedAgentType\n}\n"
				"SCRIPTCLASS LeafList\n{\n\tLeaf\n}\n"
				"CLASS Root\n{\n\tTEXT myNodeType\n\tDECIMAL myWeight\n\tLeafList myChilds\n}\n"
				"SCRIPTCLASS RootList\n{\n\tRoot\n}\n"
				"CLASS Roots\n{\n\tRootList myChilds\n}\n"
				"CLASS Trees\n{\n\tRoots myTree\n\tRoots mySupportWeaponTree\n}\n";
			const std::string trees = "Trees myTrees\n{\n\tmyTree\n\t{\n" + Tree("AGENT_MANAGER", "rifles") + "\t}\n\tmySupportWeaponTree\n\t{\n" +
				Tree("OFFENSIVE_SUPPORTWEAPON_MANAGER", "barrage") + "\t}\n}\n";
			WriteAIFile("bot", sections, types, "FILE ConstantsFile constants.ice\n" + trees);
			myCommander.reset(PL_CAI_CommanderAI::Create("bot.ice", PL_CAI_CommanderAI_Data::Setup()));
			if (!myCommander)
				return false;
			myData = myCommander->GetData();
			RecordingManager::ourCalls.clear();
			return true;
		}
		// A group of two units 10 apart at (500, 500).
		void AddGroup()
		{
			for (u16 id = 1; id <= 2; ++id)
			{
				PL_CAI_BaseUnit::Identity identity;
				identity.myId = id;
				identity.myTeam = 2;
				identity.myHealth = 100;
				identity.myPosition = QC_Vector3f(500.0f + 10.0f * f32(id - 1), 0.0f, 500.0f);
				myUnits.push_back(std::make_unique<PL_CAI_GameUnit>(PL_CAI_GameUnit::GetInstanceId(7, id), identity));
			}
			auto group = std::make_unique<PL_CAI_EnemyGroup>(myUnits[0].get(), 500.0f, 500.0f, 0.0f, 50.0f, nullptr);
			group->AddUnit(myUnits[1].get(), 510.0f, 500.0f, 0.0f);
			myData->myEnemyGroups.push_back(std::move(group));
		}
		static std::vector<std::string> Acts() { return RecordingManager::Acts(); }

		LogCapture myLog;
		PLCO_DataFolder myFolder;
		RecordingManagers myManagers;
		std::unique_ptr<PL_CAI_CommanderAI> myCommander;
		PL_CAI_CommanderAI_Data* myData = nullptr;
		std::vector<std::unique_ptr<PL_CAI_GameUnit>> myUnits;
		std::vector<std::unique_ptr<PL_CAI_EnemyGroup>> myGroups;
	};
}

TEST_F(PL_CAI_MilitaryBrain_TacticalAidTest, ABarrageNeedsMoreThanTenPointsAndThirtySecondsSinceTheLastUse)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddGroup();
	struct Case
	{
		f32 myPoints;
		f32 mySinceLastUse;
		bool myFiredFlag;
		const char* myAct;
	};
	// A scripted hold mission's search over all enemy groups: the budget is
	// the points truncated, the pass-through the platoon id.
	const Case cases[] = {
		{ 10.0f, 100.0f, false, nullptr },
		{ 11.0f, 100.0f, true, "act barrage 11 3" },
		{ 13.7f, 100.0f, true, "act barrage 13 3" },
		{ 13.0f, 29.0f, false, nullptr },
		{ 13.0f, 30.0f, true, "act barrage 13 3" },
	};
	for (const Case& c : cases)
	{
		RecordingManager::ourCalls.clear();
		myData->myHonors = c.myPoints;
		myData->myLastSupportWeaponUseTime = QI_Time::ourCurrentTime - c.mySinceLastUse;
		EXPECT_EQ(myCommander->GetBrain()->ConsiderTacticalAid(3, true), c.myFiredFlag) << c.myPoints << " " << c.mySinceLastUse;
		EXPECT_EQ(Acts(), c.myAct ? std::vector<std::string>{ c.myAct } : std::vector<std::string>()) << c.myPoints << " " << c.mySinceLastUse;
	}
	// Only on request: no barrage for a scripted hold mission.
	myData->myParameters.myFireTaOnlyOnRequest = true;
	EXPECT_FALSE(myCommander->GetBrain()->ConsiderTacticalAid(3, true));
}

TEST_F(PL_CAI_MilitaryBrain_TacticalAidTest, ATreeWithNothingToActReportsNoBarrage)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddGroup();
	myData->myHonors = 50.0f;
	// The only weapon cannot be paid for and used now.
	RecordingManager::ourBehaviours["barrage"].myAffordableFlag = false;
	EXPECT_FALSE(myCommander->GetBrain()->ConsiderTacticalAid(0, true));
	// No tree at all.
	myData->mySupportWeaponTree.reset();
	EXPECT_FALSE(myCommander->GetBrain()->ConsiderTacticalAid(0, true));
	EXPECT_TRUE(Acts().empty());
	// No groups, no orders, no requests: a barrage of the bot's own choice
	// finds nothing.
	myData->myEnemyGroups.clear();
	EXPECT_FALSE(myCommander->GetBrain()->ConsiderTacticalAid(0, false));
}

TEST_F(PL_CAI_MilitaryBrain_TacticalAidTest, ABarrageCountsOnlyWhenTheWeaponTheTreeActsOnReallyFires)
{
	ASSERT_TRUE(Make()) << myLog.Joined();
	AddGroup();
	myData->myHonors = 50.0f;
	// The tree acts on a weapon that finds nothing to strike: no barrage.
	RecordingManager::ourBehaviours["barrage"].myOrderFlag = false;
	EXPECT_FALSE(myCommander->GetBrain()->ConsiderTacticalAid(0, true));
	EXPECT_EQ(Acts(), std::vector<std::string>{ "act barrage 50 0" });
	RecordingManager::ourBehaviours["barrage"].myOrderFlag = true;
	EXPECT_TRUE(myCommander->GetBrain()->ConsiderTacticalAid(0, true));
}
