// The AI's building list on the demo harbor mission: the enterable buildings
// of its prop instances, their reported states, and destroyed buildings
// leaving the AI terrain data; and the buildings the terrain data is
// computed with.
#include "PL_CAI_BuildingContainer.h"
#include "PL_CAI_TerrainBuildingData.h"
#include "PL_CAI_TerrainData.h"
#include "PL_CAI_TestTerrain.h"

#include "Ice.h"
#include "LogCapture.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_DemoHarborMission.h"
#include "PLCO_SlotFile.h"
#include "QC_Hash.h"
#include "TVNO_PropTypeSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
	class PL_CAI_BuildingContainerTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(myHarbor.Load()) << myLog.Joined();
			myTypes = TVNO_BuildingTypeSet::Create(&myHarbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
			ASSERT_NE(myTypes, nullptr) << myLog.Joined();
		}
		void TearDown() override { TVNO_BuildingTypeSet::Delete(myTypes); }

		// The id the game gives the building of the instance of this type.
		s32 InstanceId(const char* aType) const
		{
			for (s32 layer = 0; layer < PLCO_MissionInfo::NUM_PROP_LAYERS; ++layer)
			{
				const Ice* instances = myHarbor.myMission.GetPropInstances(layer);
				for (u32 i = 0; i < Ice::GetNumMembers(instances, true); ++i)
				{
					const Ice* instance = Ice::GetMemberAtIndex(instances, i);
					const char* type = Ice::GetMemberValue(instance, "myType", Ice::FAIL_SILENT);
					if (type && std::string(type) == aType)
						return s32(Ice::GetName(instance));
				}
			}
			return 0;
		}

		LogCapture myLog;
		PLCO_DemoHarborMission myHarbor;
		TVNO_BuildingTypeSet* myTypes = nullptr;
		const int myOwner = 0;
	};
}

TEST_F(PL_CAI_BuildingContainerTest, TheHarborsEnterableBuildingsBecomeRecords)
{
	PL_CAI_BuildingContainer container(&myHarbor.myMission);
	ASSERT_TRUE(container.Init(&myOwner, *myTypes)) << myLog.Joined();
	struct Case
	{
		const char* myType;
		QC_Vector3f myPosition;
	};
	// In instance order; types without a slot file (the road bridge, the
	// crate, the mooring post) make none.
	std::vector<Case> expected;
	if (myTypes->FindBuildingType(QC_HashString("warehouse")))
		expected.push_back({"warehouse", QC_Vector3f(400.0f, 14.0f, 960.0f)});
	expected.push_back({"harbormasterOffice", QC_Vector3f(120.0f, 16.0f, 700.0f)});
	expected.push_back({"fishMarket", QC_Vector3f(160.0f, 16.0f, 700.0f)});
	ASSERT_EQ(container.Count(), s32(expected.size()));
	for (s32 i = 0; i < container.Count(); ++i)
	{
		const PL_CAI_BuildingContainer::Building& building = container.GetBuilding(i);
		const TVNO_BuildingType* type = myTypes->FindBuildingType(QC_HashString(expected[size_t(i)].myType));
		EXPECT_EQ(building.myId, InstanceId(expected[size_t(i)].myType)) << i;
		EXPECT_EQ(building.myPosition, expected[size_t(i)].myPosition) << i;
		EXPECT_EQ(building.mySlotSet, type) << i;
		EXPECT_EQ(building.myState, type->GetHealth()) << i;
		EXPECT_EQ(building.mySlotValues[0], type->GetMaxNumSquads()) << i;
		EXPECT_TRUE(building.myIntactFlag) << i;
		EXPECT_EQ(building.myLink, -1) << i;
		EXPECT_EQ(building.myOwner, &myOwner) << i;
		EXPECT_EQ(container.FindBuilding(building.myId), &building) << i;
	}
	EXPECT_EQ(container.FindBuilding(12345), nullptr);
}

TEST_F(PL_CAI_BuildingContainerTest, ReportsKeepTheStateAndADestroyedBuildingLeavesTheTerrainDataOnce)
{
	PL_CAI_BuildingContainer container(&myHarbor.myMission);
	ASSERT_TRUE(container.Init(&myOwner, *myTypes));
	const s32 office = InstanceId("harbormasterOffice");
	// Terrain data on a map without mesh, with the office's footprint.
	const PL_CAI_TestBuilding building(u32(office), 110.0f, 690.0f, 130.0f, 710.0f, 16.0f);
	PL_CAI_TerrainSource source = PL_CAI_SquareMapSource(1536.0f);
	building.AddTo(source);
	std::unique_ptr<PL_CAI_TerrainData> terrain = PL_CAI_MakeTestTerrain(source);
	ASSERT_NE(terrain, nullptr);
	container.SetTerrainData(terrain.get());
	const s32 cell = s32(120.0f / terrain->GetCellWidth());
	const s32 row = s32(700.0f / terrain->GetCellWidth());
	ASSERT_EQ(terrain->GetBuildingAt(cell, row), office);

	struct Step
	{
		s32 myValue;
		s32 myState;
		bool myIntactFlag;
	};
	// 0 destroys; a later 5 is stored, the building stays destroyed.
	const Step steps[] = {{40, 40, true}, {0, 0, false}, {5, 5, false}, {-3, -3, false}};
	for (const Step& step : steps)
	{
		EXPECT_TRUE(container.ReportState(office, step.myValue)) << step.myValue;
		EXPECT_EQ(container.FindBuilding(office)->myState, step.myState) << step.myValue;
		EXPECT_EQ(container.FindBuilding(office)->myIntactFlag, step.myIntactFlag) << step.myValue;
	}
	EXPECT_EQ(terrain->GetBuildingAt(cell, row), -1);
	EXPECT_EQ(terrain->GetBuildings().Count(), 0);
	ASSERT_EQ(terrain->GetDestroyedBuildings().Count(), 1);
	EXPECT_EQ(terrain->GetDestroyedBuildings()[0], office);

	EXPECT_FALSE(container.ReportState(12345, 0));
	EXPECT_TRUE(myLog.Contains("Failed to find building 12345"));
}

// Without the match's buildings no building has a way in; given doors, the
// one nearest the asker is its entry (the first of two as near), until the
// building falls.
TEST_F(PL_CAI_BuildingContainerTest, TheEntryIsTheDoorNearestTheAskerAndNoneWithoutDoorsOrOnceDestroyed)
{
	PL_CAI_BuildingContainer container(&myHarbor.myMission);
	ASSERT_TRUE(container.Init(&myOwner, *myTypes));
	std::unique_ptr<PL_CAI_TerrainData> terrain = PL_CAI_MakeTestTerrain(PL_CAI_SquareMapSource(1536.0f));
	ASSERT_NE(terrain, nullptr);
	container.SetTerrainData(terrain.get());
	const QC_Vector3f none(-1.0f, -1.0f, -1.0f);
	const s32 office = InstanceId("harbormasterOffice");
	ASSERT_NE(container.FindBuilding(office), nullptr);
	EXPECT_TRUE(container.FindBuilding(office)->myEntries.empty());
	EXPECT_EQ(container.GetBuildingEntryPosition(office, QC_Vector3f(100.0f, 16.0f, 700.0f)), none);

	const QC_Vector3f doors[] = { QC_Vector3f(110.0f, 16.0f, 700.0f), QC_Vector3f(130.0f, 16.0f, 700.0f), QC_Vector3f(120.0f, 16.0f, 690.0f) };
	ASSERT_TRUE(container.SetEntries(office, doors, 3));
	EXPECT_FALSE(container.SetEntries(12345, doors, 3));
	struct Case
	{
		QC_Vector3f myFrom;
		s32 myDoor;
	};
	const Case cases[] = {
		{ QC_Vector3f(90.0f, 16.0f, 700.0f), 0 },
		{ QC_Vector3f(150.0f, 16.0f, 705.0f), 1 },
		{ QC_Vector3f(121.0f, 16.0f, 650.0f), 2 },
		// As near to the west and the east door: the first.
		{ QC_Vector3f(120.0f, 16.0f, 740.0f), 0 },
	};
	for (const Case& c : cases)
		EXPECT_EQ(container.GetBuildingEntryPosition(office, c.myFrom), doors[c.myDoor]) << c.myFrom.x << ", " << c.myFrom.z;
	EXPECT_EQ(container.GetBuildingEntryPosition(12345, doors[0]), none);

	// The building at a place: an intact listed building in the place's
	// cell (none of them is on this terrain's building map).
	EXPECT_EQ(container.FindBuildingAt(*terrain, QC_Vector3f(120.5f, 0.0f, 700.5f)), office);
	EXPECT_EQ(container.FindBuildingAt(*terrain, QC_Vector3f(140.0f, 0.0f, 700.0f)), -1);
	EXPECT_EQ(container.FindBuildingAt(*terrain, QC_Vector3f(-120.0f, 0.0f, 700.0f)), -1);
	ASSERT_TRUE(container.ReportState(office, 0));
	EXPECT_EQ(container.GetBuildingEntryPosition(office, doors[0]), none);
	EXPECT_EQ(container.FindBuildingAt(*terrain, QC_Vector3f(120.5f, 0.0f, 700.5f)), -1);
}

TEST(PL_CAI_TerrainBuildingDataTest, BuildingsWithAPhysicsModelAndSlotsGiveRecordsAndFootprints)
{
	LogCapture log;
	PLCO_DemoHarborMission harbor;
	// The copy's fish market gets its ruin's description as its physics
	// model (built data, copied beside the sources); the other harbor
	// buildings' descriptions are not copied and they are left out.
	const std::string types = harbor.myFolder.Path() + "/data/proptypes.zadiv";
	std::string text;
	{
		std::ifstream in(types);
		text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	const std::string physLine = "myPhysModel maps/harbor/fish_market.ice\n";
	const size_t at = text.find(physLine);
	ASSERT_NE(at, std::string::npos);
	text.replace(at, physLine.size(), "myPhysModel maps/harbor/fish_market_ruin.ice\n");
	std::ofstream(types, std::ios::trunc) << text;
	std::filesystem::copy_file(std::string(TVN_DEMO_MAP_FOLDER) + "/fish_market_ruin.ice",
		harbor.myFolder.Path() + "/data/maps/harbor/fish_market_ruin.ice", std::filesystem::copy_options::overwrite_existing);
	ASSERT_TRUE(harbor.Load()) << log.Joined();
	TVNO_BuildingTypeSet* buildingTypes = TVNO_BuildingTypeSet::Create(&harbor.myMission, PLCO_DataDirectory::GetInstance()->GetDataRoot());
	ASSERT_NE(buildingTypes, nullptr) << log.Joined();

	PL_CAI_TerrainBuildingData data;
	EXPECT_TRUE(data.Load(harbor.myMission, *buildingTypes)) << log.Joined();
	ASSERT_EQ(data.myRecords.size(), 1u) << log.Joined();
	EXPECT_EQ(data.myRecords[0].myPosition, QC_Vector3f(160.0f, 16.0f, 700.0f));
	const TVNO_BuildingType* market = buildingTypes->FindBuildingType(QC_HashString("fishMarket"));
	ASSERT_NE(market, nullptr);
	EXPECT_EQ(data.mySlots[0], market->GetSlots()->GetSlots()[0].myPosition);
	ASSERT_FALSE(data.myFootprints.empty());
	for (const PL_CAI_BuildingFootprint& footprint : data.myFootprints)
	{
		EXPECT_EQ(footprint.myBuildingId, s32(data.myRecords[0].myId));
		// The ruin stands around the market's place.
		for (const auto& corner : footprint.myCorners)
			EXPECT_LT(std::fabs(corner[0] - 160.0f) + std::fabs(corner[1] - 700.0f), 60.0f);
	}
	// Computed with them, the terrain data covers the market's place.
	PL_CAI_TerrainSource source = PL_CAI_SquareMapSource(1536.0f);
	data.FillSource(source);
	std::unique_ptr<PL_CAI_TerrainData> terrain = PL_CAI_MakeTestTerrain(source);
	ASSERT_NE(terrain, nullptr);
	ASSERT_EQ(terrain->GetBuildings().Count(), 1);
	EXPECT_EQ(terrain->GetBuildings()[0].myPosition, QC_Vector3f(160.0f, 26.0f, 700.0f));
	const PL_CAI_BuildingFootprint& first = data.myFootprints[0];
	const f32 x = 0.25f * (first.myCorners[0][0] + first.myCorners[1][0] + first.myCorners[2][0] + first.myCorners[3][0]);
	const f32 z = 0.25f * (first.myCorners[0][1] + first.myCorners[1][1] + first.myCorners[2][1] + first.myCorners[3][1]);
	EXPECT_EQ(terrain->GetBuildingAt(s32(x / terrain->GetCellWidth()), s32(z / terrain->GetCellWidth())), s32(data.myRecords[0].myId));
	TVNO_BuildingTypeSet::Delete(buildingTypes);
}
