// The demo mission of data/ loaded as a play mode loads it: mission, data
// directory, global unit values, unit types, starting units and support
// weapons, compiled from their Zadiv sources on first load.
#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_GlobalUnitValues.h"
#include "PLCO_MissionInfo.h"
#include "PLCO_PersistenceTestSupport.h"
#include "PLCO_StartingUnitSet.h"
#include "PLCO_SupportThing.h"
#include "PLCO_UnitType.h"
#include "PLCO_UnitTypeSet.h"
#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "TVNO_GameSetup.h"
#include "TVNO_RoleManager.h"
#include "ZadivToIce.h"

#include "PLCO_DemoHarborMission.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
	const char* const locTypeNames[] = {
		"pierRifles", "dockEngineers", "tideRunner", "breakwaterTank", "gullCopter", "lighthouseBeacon",
		"duneRifles", "duneMortar", "sandCrawler", "kiteCopter",
	};

	class PLCO_DemoMissionTest : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PLCO_PersistenceTest::Fixture::SetUp();
			ASSERT_TRUE(myHarbor.Load()) << AllLines();
			myGlobals.reset(PLCO_GlobalUnitValues::Create(myMission.GetAgentTypesFile()));
			ASSERT_NE(myGlobals, nullptr) << AllLines();
			mySet = PLCO_UnitTypeSet::Create(&myMission, nullptr, myGlobals.get(), true);
			ASSERT_NE(mySet, nullptr) << AllLines();
		}
		void TearDown() override
		{
			PLCO_UnitTypeSet::Destroy(mySet);
			myMission.Clear();
			PLCO_PersistenceTest::Fixture::TearDown();
		}

		std::vector<std::string> Names(const QC_GrowingArray<PLCO_UnitType*>& aTypes) const
		{
			std::vector<std::string> names;
			for (s32 i = 0; i < aTypes.Count(); ++i)
			{
				for (const char* name : locTypeNames)
				{
					if (aTypes[i]->IsNamed(name))
						names.push_back(name);
				}
			}
			return names;
		}

		PLCO_DemoHarborMission myHarbor;
		TVNO_GameSetup& mySettings = myHarbor.mySettings;
		PLCO_MissionInfo& myMission = myHarbor.myMission;
		std::unique_ptr<PLCO_GlobalUnitValues> myGlobals;
		PLCO_UnitTypeSet* mySet = nullptr;
	};

	typedef std::vector<std::string> Names_;
}

TEST_F(PLCO_DemoMissionTest, TheHarborMissionGivesItsPlayfieldDropZonesUpkeepAndEconomy)
{
	const PLCO_MissionInfo::Bounds& playfield = myMission.GetPlayfieldBounds();
	EXPECT_EQ(playfield.myMinX, -120.0f);
	EXPECT_EQ(playfield.myMinZ, -160.0f);
	EXPECT_EQ(playfield.myMaxX, 1500.0f);
	EXPECT_EQ(playfield.myMaxZ, 1500.0f);
	EXPECT_EQ(myMission.GetCameraBounds().myMaxX, 460.0f);
	EXPECT_EQ(myMission.GetTeam1DeploymentDirection(), 3);
	EXPECT_EQ(myMission.GetNumStartingDropZones(0), 2);
	EXPECT_EQ(myMission.GetNumStartingDropZones(1), 1);
	const QC_Vector3f second = myMission.GetStartingDropZone(0, 1);
	EXPECT_EQ(second.x, 40.0f);
	EXPECT_EQ(second.z, -80.0f);
	EXPECT_EQ(myMission.GetStartingDropZone(1, 0).x, 446.0f);

	ASSERT_EQ(myMission.GetUpkeepLevels().Count(), 3);
	EXPECT_FLOAT_EQ(myMission.GetUpkeepFactor(10), 1.0f);
	EXPECT_FLOAT_EQ(myMission.GetUpkeepFactor(45), 0.5f);
	EXPECT_EQ(mySettings.myInitialAp[0], 1200);
	EXPECT_EQ(mySettings.myMaxAp[1], 4000);
	EXPECT_EQ(mySettings.myInitialTickets, 350);
	EXPECT_EQ(mySettings.myAPRegrowthRate, 3);
	EXPECT_EQ(myMission.GetExperienceLevels().GetCount(), 2u);
	EXPECT_EQ(myMission.GetFortificationBaseScoreValue(), 25);
	EXPECT_FLOAT_EQ(myMission.GetFPMSupportRechargeModifier(), 0.5f);
	EXPECT_NE(myMission.FindInstance(PLCO_MissionInfo::INSTANCES_AREA, "pierHead"), nullptr);
	EXPECT_NE(myMission.FindInstance(PLCO_MissionInfo::INSTANCES_PROP, "lighthouseCamera"), nullptr);
	// Every player gets the first role; the rank balance comes from its file.
	EXPECT_EQ(myMission.GetPlayerTable().GetPlayer(2)->myRoleId, QC_HashString("ROLE_ARMOR"));
	EXPECT_GT(myMission.GetRankBalance().GetRankValues().Count(), 0);
}

TEST_F(PLCO_DemoMissionTest, EachTeamAndRoleMayBuyItsOwnUnitsAtItsOwnPrices)
{
	EXPECT_EQ(mySet->GetCount(), 24);
	const PLCO_PlayerInfo* player = myMission.GetPlayerTable().GetPlayer(0);
	struct Case
	{
		s32 myTeam;
		const char* myRole;
		Names_ myNames;
	};
	const Case cases[] = {
		{1, "ROLE_ARMOR", {"pierRifles", "gullCopter", "tideRunner", "breakwaterTank"}},
		{1, "ROLE_INFANTRY", {"pierRifles", "tideRunner", "dockEngineers", "breakwaterTank"}},
		{3, "ROLE_ARMOR", {"duneRifles", "duneMortar", "sandCrawler"}},
		// The mortar is limited for support and has no purchases left; the
		// kite copter is disallowed in this mission.
		{3, "ROLE_SUPPORT", {"duneRifles", "sandCrawler"}},
	};
	for (const Case& c : cases)
	{
		QC_GrowingArray<PLCO_UnitType*> types;
		mySet->CollectPurchasableUnitTypes(player, c.myTeam, QC_HashString(c.myRole), true, types);
		EXPECT_EQ(Names(types), c.myNames) << c.myTeam << " " << c.myRole;
	}
	const PLCO_UnitType* tank = mySet->GetUnitTypeByName("breakwaterTank");
	ASSERT_NE(tank, nullptr);
	EXPECT_EQ(tank->GetCostForRole(QC_HashString("ROLE_ARMOR")), 800);
	EXPECT_EQ(tank->GetPriceTypeForRole(QC_HashString("ROLE_INFANTRY")), REBATE_PREMIUM);
	EXPECT_EQ(tank->GetHealth(), 900);
	EXPECT_EQ(tank->GetArmorValue(PLCO_UnitType::ARMOR_FRONT), 120);
	EXPECT_EQ(mySet->GetUnitTypeByName("duneRifles")->GetHealth(), 108);
}

TEST_F(PLCO_DemoMissionTest, OrderSlotsStartingUnitsAndSupportWeaponsOfTheDemoSet)
{
	struct Case
	{
		const char* myName;
		std::vector<s32> mySlots;
	};
	const Case cases[] = {
		{"breakwaterTank", {0, 3, 8, 7, 2, 4, 1, 19, 19, 19, 19}},
		{"dockEngineers", {0, 3, 8, 7, 2, 6, 19, 19, 19, 19, 19}},
		{"tideRunner", {0, 3, 8, 7, 2, 4, 5, 19, 19, 19, 19}},
		{"lighthouseBeacon", {19, 19, 19, 19, 19, 19, 19, 19, 19, 19, 19}},
	};
	for (const Case& c : cases)
	{
		const PLCO_UnitType* type = mySet->GetUnitTypeByName(c.myName);
		ASSERT_NE(type, nullptr) << c.myName;
		std::vector<s32> slots;
		for (s32 i = 0; i < PLCO_UnitType::NUM_ORDER_SLOTS; ++i)
			slots.push_back(type->GetOrderSlot(i));
		EXPECT_EQ(slots, c.mySlots) << c.myName;
	}

	const PLCO_StartingUnitSet starting;
	QC_GrowingArray<PLCO_UnitType*> types;
	starting.GetStartingUnits(1, types, *mySet);
	EXPECT_EQ(Names(types), (Names_{"pierRifles", "pierRifles", "tideRunner"}));
	QC_GrowingArray<PLCO_UnitType*> ussr;
	starting.GetStartingUnits(3, ussr, *mySet);
	EXPECT_EQ(Names(ussr), (Names_{"duneRifles", "sandCrawler"}));

	IceOwner database(Ice::Create("supportweapons.ice"));
	const Ice* barrageNode = Ice::GetMember(database, "SupportWeaponDatabase.artillery.harborBarrage", Ice::FAIL_LOG);
	std::unique_ptr<PLCO_SupportThing> barrage(PLCO_SupportThing::Create(barrageNode));
	ASSERT_NE(barrage, nullptr) << AllLines();
	EXPECT_EQ(barrage->GetTeam(), 1);
	EXPECT_FLOAT_EQ(barrage->GetLevelValue(2, QC_HashString("ROLE_SUPPORT")), 28.0f);
	EXPECT_FLOAT_EQ(barrage->GetLevelValue(2, QC_HashString("ROLE_ARMOR")), 35.0f);
	EXPECT_FALSE(barrage->IsRoleAllowed(QC_HashString("ROLE_AIR")));
	EXPECT_EQ(barrage->GetLineOfSightKind(), PLCO_SupportThing::LOS_CIRCLE);
	const Ice* rocketNode = Ice::GetMember(database, "SupportWeaponDatabase.air.duneRocketRun", Ice::FAIL_LOG);
	std::unique_ptr<PLCO_SupportThing> rockets(PLCO_SupportThing::Create(rocketNode));
	ASSERT_NE(rockets, nullptr) << AllLines();
	EXPECT_TRUE(rockets->HasRectangularTargetArea());
	EXPECT_EQ(rockets->GetProjectileType(), PLCO_SupportThing::PROJECTILE_STRAIGHT);
}
