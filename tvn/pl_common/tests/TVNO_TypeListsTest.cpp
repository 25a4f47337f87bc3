/*
 * Builds the cloud and deployable type lists from the demo harbor's data and checks their order,
 * their ids and the lookups by id and by data node. The fixture loads the harbor, then the global
 * unit values, the unit types and the support weapons, and each of its tests fills the list it
 * needs from them. The expected order is computed from hashed unit names, since the lists follow
 * the keys of the unit type set. The last test does without the fixture and writes two small data
 * files to check that a cyclic shooter reference ends in an error.
 */
#include "TVNO_TypeLists.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_CloudType.h"
#include "PLCO_DataFolder.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_Hash.h"
#include "TVNO_CollisionObject.h"
#include "TVNO_DeployableType.h"
#include "TVNO_SupportManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
	// The demo harbor with its unit types and support weapons, and the two
	// lists built from them.
	class TVNO_TypeListsTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Each step feeds the next: the mission names the agent types file, that file gives
			// the global values, and the unit types take both. The ASSERTs leave at the first
			// failure, so no later step runs on a null pointer.
			ASSERT_TRUE(myHarbor.Load()) << testing::PrintToString(myLog.Lines());
			const char* file = myHarbor.myMission.GetAgentTypesFile();
			myGlobals.reset(PLCO_GlobalUnitValues::Create(file));
			ASSERT_NE(myGlobals, nullptr);
			myUnitTypes = PLCO_UnitTypeSet::Create(&myHarbor.myMission, nullptr, myGlobals.get(), true);
			ASSERT_NE(myUnitTypes, nullptr) << testing::PrintToString(myLog.Lines());
			ASSERT_TRUE(TVNO_SupportManager::Create(PLCO_DataDirectory::GetInstance()->GetDataRoot())) << testing::PrintToString(myLog.Lines());
		}
		void TearDown() override
		{
			// GoogleTest calls TearDown even after a fatal failure in SetUp, so the lists may be
			// empty here and myUnitTypes still null. The list entries go before the support
			// weapons and unit types they were built from.
			TVNO_DeleteTypeList(myClouds);
			TVNO_DeleteTypeList(myDeployables);
			TVNO_SupportManager::Destroy();
			PLCO_UnitTypeSet::Destroy(myUnitTypes);
		}

		// Names of the units given, in the order of the unit type set's keys.
		static std::vector<std::string> InKeyOrder(std::vector<std::string> someNames)
		{
			// The hashes are compared as signed values: one of 0x80000000 or more turns negative
			// and sorts before the small ones. An unsigned comparison would predict a different
			// order.
			std::sort(someNames.begin(), someNames.end(),
				[](const std::string& a, const std::string& b) { return s32(QC_HashString(a.c_str())) < s32(QC_HashString(b.c_str())); });
			return someNames;
		}

		// Declared first, so it is constructed before the harbor and destroyed after it.
		LogCapture myLog;
		PLCO_DemoHarborMission myHarbor;
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		PLCO_UnitTypeSet* myUnitTypes = nullptr;
		QC_GrowingArray<PLCO_CloudType*> myClouds;
		QC_GrowingArray<TVNO_DeployableType*> myDeployables;
	};
}

TEST_F(TVNO_TypeListsTest, CloudIdsFollowTheSupportWeaponsThenTheUnitTypesInKeyOrder)
{
	ASSERT_TRUE(TVNO_CreateCloudTypes(myClouds, *myUnitTypes, TVNO_SupportManager::GetInstance()));
	// Each unit's clouds, by the unit that carries them, in the order of its
	// parts: the breakwater tank's wreck, then its shell's burning oil (its
	// multiple shooter has only a primary shooter).
	const std::vector<std::string> units =
		InKeyOrder({"breakwaterTank", "dockEngineers", "lighthouseBeacon", "sandCrawler", "kiteCopter"});
	// Only the order within one unit matters here (8 before 6 for the tank); the loop below puts
	// the units themselves into key order.
	const std::pair<std::string, f32> unitClouds[] = {{"breakwaterTank", 8.0f}, {"breakwaterTank", 6.0f}, {"dockEngineers", 15.0f},
		{"lighthouseBeacon", 20.0f}, {"sandCrawler", 8.0f}, {"kiteCopter", 9.0f}};
	// The three support weapon clouds take ids 0 to 2 and the six unit clouds 3 to 8, nine in all.
	std::vector<f32> radii = {18.0f, 12.0f, 16.0f}; // smokeShell, gasCloud, gasResidue
	for (const std::string& unit : units)
	{
		for (const auto& cloud : unitClouds)
		{
			if (cloud.first == unit)
				radii.push_back(cloud.second);
		}
	}
	// Fatal on purpose: the loop below indexes radii by the cloud count.
	ASSERT_EQ(myClouds.Count(), s32(radii.size()));
	for (s32 i = 0; i < myClouds.Count(); ++i)
	{
		EXPECT_EQ(myClouds[i]->GetName(), u32(i));
		EXPECT_FLOAT_EQ(myClouds[i]->myRadius, radii[size_t(i)]) << i;
		EXPECT_EQ(TVNO_FindTypeById(myClouds, u32(i)), myClouds[i]);
	}
	EXPECT_EQ(Ice::GetName(myClouds[0]->myData), QC_HashString("smokeShell"));
	EXPECT_TRUE(myClouds[0]->myBlockLOSFlag);
	EXPECT_EQ(myClouds[1]->myHealthChange, -8);
	EXPECT_FALSE(myClouds[1]->myAffectsTanksFlag);
	EXPECT_FLOAT_EQ(myClouds[2]->myInitialLogicDelay, 15.0f);
	EXPECT_EQ(TVNO_FindTypeById(myClouds, u32(myClouds.Count())), nullptr);

	// Building again empties the list first: the same ids.
	ASSERT_TRUE(TVNO_CreateCloudTypes(myClouds, *myUnitTypes, TVNO_SupportManager::GetInstance()));
	EXPECT_EQ(myClouds.Count(), s32(radii.size()));
	EXPECT_EQ(myClouds[0]->GetName(), 0u);
}

TEST_F(TVNO_TypeListsTest, WithoutSupportWeaponsTheUnitCloudsStartAtZero)
{
	// A null support manager leaves out the three weapon clouds, so the six unit clouds move down
	// to ids 0 to 5.
	ASSERT_TRUE(TVNO_CreateCloudTypes(myClouds, *myUnitTypes, nullptr));
	ASSERT_EQ(myClouds.Count(), 6);
	EXPECT_EQ(myClouds[0]->GetName(), 0u);

	QC_GrowingArray<PLCO_CloudType*> empty;
	EXPECT_EQ(TVNO_FindTypeById(empty, 0), nullptr);
}

TEST_F(TVNO_TypeListsTest, DeployablesComeFromTheSupportAbilitiesInKeyOrder)
{
	ASSERT_TRUE(TVNO_CreateDeployableTypes(myDeployables, *myUnitTypes));
	const std::vector<std::string> units = InKeyOrder({"dockEngineers", "sandCrawler"});
	ASSERT_EQ(myDeployables.Count(), 2);
	for (s32 i = 0; i < 2; ++i)
	{
		const TVNO_DeployableType& type = *myDeployables[i];
		EXPECT_EQ(type.GetName(), u32(i));
		// Which of the two units comes first depends on their hashes, so the expected values are
		// chosen by the name at this place, not by the index.
		const bool mineFlag = units[size_t(i)] == "dockEngineers";
		EXPECT_FLOAT_EQ(type.GetHealth(), mineFlag ? 60.0f : 120.0f);
		EXPECT_STREQ(type.GetModelFile(), mineFlag ? "deployables/mine.qrb" : "deployables/decoy.qrb");
		ASSERT_NE(type.GetCollision().GetObject(), nullptr);
		EXPECT_FLOAT_EQ(type.GetCollision().GetObject()->GetHalfExtents().y, mineFlag ? 1.5f : 2.5f);
		EXPECT_EQ(TVNO_FindDeployableTypeByData(myDeployables, type.GetData()), &type);
	}
	EXPECT_EQ(TVNO_FindDeployableTypeByData(myDeployables, nullptr), nullptr);
}

TEST(TVNO_TypeListsWalkTest, AShooterThatRefersBackToItselfEndsTheWalkWithAnError)
{
	LogCapture log;
	PLCO_DataFolder folder;
	// Both slots of the shooter refer back to parts.shooter, so following either one never reaches
	// an end; only the depth limit stops the walk.
	PLCO_DataFolder::Write("loop.zadiv",
		"SCRIPTCLASS LoopSlot\n{\n\tMultipleShooter*\n}\n"
		"CLASS MultipleShooter\n{\n\tLoopSlot myPrimaryShooter\n\tLoopSlot mySecondaryShooter\n}\n"
		"SCRIPTCLASS LoopParts\n{\n\tMultipleShooter\n}\n");
	PLCO_DataFolder::Write("parts.zadiv",
		"INCLUDE loop.zadiv\nLoopParts parts\n{\n\tMultipleShooter shooter\n\t{\n"
		"\t\tmyPrimaryShooter\n\t\t{\n\t\t\tMultipleShooter* parts.shooter\n\t\t}\n"
		"\t\tmySecondaryShooter\n\t\t{\n\t\t\tMultipleShooter* parts.shooter\n\t\t}\n\t}\n}\n");
	IceOwner file(Ice::Create("parts.ice"));
	ASSERT_NE(file.Get(), nullptr) << testing::PrintToString(log.Lines());
	QC_GrowingArray<PLCO_CloudType*> clouds;
	// TVNO_CollectClouds is called directly here, so the test sets up the list itself.
	clouds.Init(TVNO_TYPE_LIST_CAPACITY, TVNO_TYPE_LIST_CAPACITY);
	EXPECT_FALSE(TVNO_CollectClouds(clouds, Ice::GetMember(file, "parts", Ice::FAIL_LOG)));
	EXPECT_TRUE(log.Contains("Multiple shooters nest deeper than 16 levels")) << testing::PrintToString(log.Lines());
	EXPECT_EQ(clouds.Count(), 0);
	TVNO_DeleteTypeList(clouds);
}
