// The spawn searches on the harbor's first deployment zone (tiles 0 to 39 by
// 0 to 49 for team 0, written with Pillow by make_zone_masks.py) over a
// 1536 x 1536 map whose "no mover" path type is free everywhere.
#include "PLG_IdleBotContainer.h"
#include "PL_AIPlayerContainer.h"
#include "PL_CAI_TerrainData.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QC_Random.h"
#include "TVNO_DeploymentZoneManager.h"
#include "TVNO_NavMeshManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
	constexpr s32 locNoMover = 3;

	// Drops of the own team crowd the listed points.
	class CrowdingContainer : public IdleBotContainer
	{
	public:
		bool IsNearTeamDrop(s32 aTeam, f32 aX, f32 aZ) const override
		{
			for (const auto& point : myCrowded)
			{
				if (aTeam == 0 && (myAllFlag || (std::fabs(point.first - aX) < 0.01f && std::fabs(point.second - aZ) < 0.01f)))
					return true;
			}
			return myAllFlag;
		}
		void RefreshTeamZoneValues(s32 aTeam) override { myRefreshed.push_back(aTeam); }

		std::vector<std::pair<f32, f32>> myCrowded;
		bool myAllFlag = false;
		std::vector<s32> myRefreshed;
	};

	class PL_CAI_TerrainDataSpawnTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			myPreviousFolder = std::filesystem::current_path();
			std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
			TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
			const s32 zone = zones->AddZone("maps/harbor/harbor_zone_team1.tga");
			ASSERT_GE(zone, 0) << myLog.Joined();
			zones->AddZoneToTeam(zone, 0);
			PL_CAI_TerrainSource source;
			source.myWidth = 1536.0f;
			source.myHeight = 1536.0f;
			source.myMaxX = 1536.0f;
			source.myMaxZ = 1536.0f;
			myData.reset(PL_CAI_TerrainData::Create(source, 2, 2, nullptr, nullptr));
			ASSERT_NE(myData, nullptr);
			PL_AIPlayerContainer::ourInstance = &myContainer;
		}
		void TearDown() override
		{
			PL_AIPlayerContainer::ourInstance = nullptr;
			TVNO_DeploymentZoneManager::DestroyInstance();
			QC_ImageFactory::Destroy();
			std::filesystem::current_path(myPreviousFolder);
		}
		// The sorted candidates as (column, row, distance).
		std::vector<std::tuple<s32, s32, s32>> Candidates(s32 aCount) const
		{
			std::vector<std::tuple<s32, s32, s32>> out;
			for (s32 i = 0; i < aCount && i < myData->GetSpawnCandidates().Count(); ++i)
			{
				const PL_CAI_TerrainData::SpawnCandidate& c = myData->GetSpawnCandidates()[i];
				out.emplace_back(c.myColumn, c.myRow, c.myDistance);
			}
			return out;
		}
		static QC_Vector3f TilePoint(s32 aColumn, s32 aRow) { return QC_Vector3f(f32(aColumn) * 6.0f + 3.0f, 0.0f, f32(aRow) * 6.0f + 3.0f); }

		LogCapture myLog;
		std::filesystem::path myPreviousFolder;
		CrowdingContainer myContainer;
		std::unique_ptr<PL_CAI_TerrainData> myData;
	};
}

TEST_F(PL_CAI_TerrainDataSpawnTest, TheRingSearchTakesTheNearestTilesEveryFifthAlongAnEdge)
{
	QC_Vector3f out(-7.0f, -7.0f, -7.0f);
	// Tile (20, 20).
	ASSERT_TRUE(myData->GetValidSpawnPosition(123.0f, 123.0f, out, locNoMover, 0, false, 0));
	EXPECT_EQ(myContainer.myRefreshed, std::vector<s32>({0}));
	// Ring 1: row 19 and row 21 take column 19 only (20 and 21 lie within 5
	// of it), columns 19 and 21 their one row; ring 2 the corner 18 of rows
	// 18 and 22 and row 19 of columns 18 and 22.
	const std::vector<std::tuple<s32, s32, s32>> expected = {
		{19, 20, 1}, {21, 20, 1}, {19, 19, 2}, {19, 21, 2}, {18, 19, 3}, {22, 19, 3}, {18, 18, 4}, {18, 22, 4}};
	EXPECT_EQ(Candidates(8), expected);
	EXPECT_EQ(myData->GetSpawnCandidates().Count(), PL_CAI_TerrainData::ourSpawnCandidateCount);
	EXPECT_EQ(out, TilePoint(19, 20));
	for (const PL_CAI_TerrainData::SpawnCandidate& c : myData->GetSpawnCandidates())
	{
		EXPECT_TRUE(c.myColumn < 40 && c.myRow < 50) << c.myColumn << ", " << c.myRow;
		// Along a ring's edge the first tile tried lies at 4 or more.
		EXPECT_FALSE(c.myColumn < 4 && c.myRow < 4) << c.myColumn << ", " << c.myRow;
	}
}

TEST_F(PL_CAI_TerrainDataSpawnTest, CrowdedCandidatesGiveWayAndWhenAllAreCrowdedOneIsDrawn)
{
	QC_Vector3f out;
	const QC_Vector3f first = TilePoint(19, 20);
	const QC_Vector3f second = TilePoint(21, 20);
	myContainer.myCrowded = {{first.x, first.z}, {second.x, second.z}};
	ASSERT_TRUE(myData->GetValidSpawnPosition(123.0f, 123.0f, out, locNoMover, 0, false, -1));
	EXPECT_EQ(out, TilePoint(19, 19));
	EXPECT_TRUE(myContainer.myRefreshed.empty());

	myContainer.myAllFlag = true;
	QC_Random::Seed(5);
	const f32 draw = QC_Random::GetFloat();
	QC_Random::Seed(5);
	ASSERT_TRUE(myData->GetValidSpawnPosition(123.0f, 123.0f, out, locNoMover, 0, false, -1));
	const PL_CAI_TerrainData::SpawnCandidate& drawn = myData->GetSpawnCandidates()[s32(draw * 100.0f)];
	EXPECT_EQ(out, TilePoint(drawn.myColumn, drawn.myRow));
}

TEST_F(PL_CAI_TerrainDataSpawnTest, TheDirectionalSearchSweepsFromTheChosenEdgeEveryFifthTile)
{
	struct Case
	{
		s32 mySide;
		std::tuple<s32, s32, s32> myFirst;
		std::tuple<s32, s32, s32> myLast;
	};
	// Every fifth tile of a row or a column until 100 are held; row 0 and
	// column 0 are never swept from the low edges, the high edges start on
	// row or column 255. The mask's two blocks (columns 0..39, rows 0..49,
	// and columns 54..64, rows 0..41) share the rows up to 41.
	const Case cases[] = {
		{0, {0, 1, 0}, {0, 10, 0}},
		{1, {1, 0, 0}, {10, 45, 0}},
		{2, {0, 49, 0}, {10, 38, 0}},
		{3, {64, 0, 0}, {39, 0, 0}},
	};
	for (const Case& c : cases)
	{
		QC_Random::Seed(9);
		const f32 draw = QC_Random::GetFloat();
		QC_Random::Seed(9);
		QC_Vector3f out;
		ASSERT_TRUE(myData->GetValidSpawnPositionDirectional(0, out, locNoMover, 0, c.mySide)) << c.mySide;
		ASSERT_EQ(myData->GetSpawnCandidates().Count(), 100) << c.mySide;
		EXPECT_EQ(Candidates(1)[0], c.myFirst) << c.mySide;
		EXPECT_EQ(Candidates(100)[99], c.myLast) << c.mySide;
		const PL_CAI_TerrainData::SpawnCandidate& drawn = myData->GetSpawnCandidates()[s32(draw * 100.0f)];
		EXPECT_EQ(out, TilePoint(drawn.myColumn, drawn.myRow)) << c.mySide;
	}
}

TEST_F(PL_CAI_TerrainDataSpawnTest, WithoutAUsableTileBothSearchesFailAndABadSideIsRefused)
{
	QC_Vector3f out(-7.0f, -7.0f, -7.0f);
	struct Case
	{
		const char* myName;
		s32 myPathType;
		s32 myTeam;
		s32 mySide;
	};
	// Team 1 has no zone; path type 1 is blocked everywhere without a mesh.
	const Case cases[] = {
		{"a team without zones", locNoMover, 1, 0},
		{"a blocked path type", 1, 0, 2},
		{"a team outside 0 and 1", locNoMover, 7, 1},
	};
	for (const Case& c : cases)
	{
		myLog.Clear();
		EXPECT_FALSE(myData->GetValidSpawnPosition(123.0f, 123.0f, out, c.myPathType, c.myTeam, false, -1)) << c.myName;
		EXPECT_EQ(myLog.CountContaining("MAPTEAM: (SINGLEPLAYER TEAM) You need to define valid spawnareas"), 1) << c.myName;
		// The directional search falls back to the ring search from (750, 750).
		EXPECT_FALSE(myData->GetValidSpawnPositionDirectional(-1, out, c.myPathType, c.myTeam, c.mySide)) << c.myName;
		EXPECT_EQ(myLog.CountContaining("MAPTEAM: (SINGLEPLAYER TEAM) You need to define valid spawnareas"), 2) << c.myName;
	}
	EXPECT_EQ(out, QC_Vector3f(-7.0f, -7.0f, -7.0f));
	for (s32 side : {-1, 4})
		EXPECT_FALSE(myData->GetValidSpawnPositionDirectional(-1, out, locNoMover, 0, side)) << side;
	EXPECT_TRUE(myLog.Contains("Spawn side 4 outside 0 to 3"));
}

TEST(PL_CAI_TerrainDataSpawnIdTest, AStartOnAnIdNoZoneTileSharesIsSearchedAgainWithAnyId)
{
	LogCapture log;
	ASSERT_TRUE(QC_ImageFactory::Create());
	const std::filesystem::path previous = std::filesystem::current_path();
	std::filesystem::current_path(std::string(TVN_SOURCE_DIR) + "/data");
	TVNO_DeploymentZoneManager* zones = TVNO_DeploymentZoneManager::GetInstance();
	zones->AddZoneToTeam(zones->AddZone("maps/harbor/harbor_zone_team1.tga"), 0);
	TVNO_NavMeshManager* mesh = TVNO_NavMeshManager::Create("maps/harbor/");
	ASSERT_NE(mesh, nullptr) << log.Joined();
	PL_CAI_TerrainSource source;
	source.myWidth = 1536.0f;
	source.myHeight = 1536.0f;
	source.myMaxX = 1536.0f;
	source.myMaxZ = 1536.0f;
	source.myMesh = mesh;
	std::unique_ptr<PL_CAI_TerrainData> data(PL_CAI_TerrainData::Create(source, 2, 2, nullptr, nullptr));
	TVNO_NavMeshManager::Destroy();
	ASSERT_NE(data, nullptr);
	// The lake: blocked for vehicles (id 0); the zone lies on land.
	const QC_Vector3f lake(360.0f, 0.0f, 1200.0f);
	ASSERT_EQ(data->GetTerrainValue(0, lake), 0);
	QC_Vector3f out;
	EXPECT_TRUE(data->GetValidSpawnPosition(lake.x, lake.z, out, 0, 0, false, -1)) << log.Joined();
	EXPECT_GT(data->GetTerrainValue(0, out), 0);
	// Inside one of the zone's blocks: x 0..239, z 0..299 or x 324..389,
	// z 0..251.
	const bool westFlag = out.x < 240.0f && out.z < 300.0f;
	const bool eastFlag = out.x >= 324.0f && out.x < 390.0f && out.z < 252.0f;
	EXPECT_TRUE(westFlag || eastFlag) << out.x << ", " << out.z;
	EXPECT_FALSE(log.Contains("You need to define valid spawnareas"));
	TVNO_DeploymentZoneManager::DestroyInstance();
	QC_ImageFactory::Destroy();
	std::filesystem::current_path(previous);
}
