// The least terrain region map, built from the harbor's navigation mesh:
// ground joined around the lake is one region, the lake none but for
// amphibians.
#include "PL_CAI_TerrainData.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "TVNO_NavMeshManager.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	class PL_CAI_TerrainDataTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			const std::string harbor = std::string(TVN_SOURCE_DIR) + "/data/maps/harbor/";
			myMesh = TVNO_NavMeshManager::Create(harbor.c_str());
			ASSERT_NE(myMesh, nullptr) << myLog.Joined();
		}
		void TearDown() override
		{
			PL_CAI_TerrainData::Destroy();
			TVNO_NavMeshManager::Destroy();
			QC_ImageFactory::Destroy();
		}

		LogCapture myLog;
		TVNO_NavMeshManager* myMesh = nullptr;
	};
}

TEST_F(PL_CAI_TerrainDataTest, GroundJoinedAroundTheLakeIsOneRegionAndWaterNoneButForAmphibians)
{
	const PL_CAI_TerrainData* map = PL_CAI_TerrainData::Create(*myMesh);
	ASSERT_NE(map, nullptr);
	EXPECT_EQ(PL_CAI_TerrainData::ourInstance, map);
	const QC_Vector3f west(200.0f, 0.0f, 1200.0f);
	const QC_Vector3f east(560.0f, 0.0f, 1200.0f);
	const QC_Vector3f lake(360.0f, 0.0f, 1200.0f);
	const QC_Vector3f field(800.0f, 0.0f, 800.0f);
	for (s32 layer = 0; layer < PL_CAI_TerrainData::ourLayerCount; ++layer)
	{
		const s32 region = map->GetRegion(layer, west);
		EXPECT_GT(region, 0) << layer;
		EXPECT_EQ(map->GetRegion(layer, east), region) << layer;
		EXPECT_EQ(map->GetRegion(layer, field), region) << layer;
		// Amphibians cross the water.
		EXPECT_EQ(map->GetRegion(layer, lake), layer == 2 ? region : 0) << layer;
		EXPECT_EQ(map->GetRegion(layer, s32(west.x / 3.0f), s32(west.z / 3.0f)), region) << layer;
	}
	struct Case
	{
		const char* myName;
		s32 myLayer;
		QC_Vector3f myPosition;
	};
	const Case outside[] = {
		{"below the grid", 1, QC_Vector3f(-1.0f, 0.0f, 10.0f)},
		{"beyond the grid", 1, QC_Vector3f(10.0f, 0.0f, 3.0f * 513.0f)},
		{"no such layer", 3, field},
		{"a negative layer", -1, field},
	};
	for (const Case& c : outside)
		EXPECT_EQ(map->GetRegion(c.myLayer, c.myPosition), 0) << c.myName;
	PL_CAI_TerrainData::Destroy();
	EXPECT_EQ(PL_CAI_TerrainData::ourInstance, nullptr);
}
