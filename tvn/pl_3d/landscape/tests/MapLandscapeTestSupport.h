// The landscape's tests: the demo harbor's height grid (data/maps/harbor, as
// the map data loads it) and the fixtures of tools/fixtures/make_landscape.py
// (its level-of-detail file, detail and weight maps). Every log line of a
// test is in myLog.
#pragma once

#include "MapRenderer.h"

#include "LogCapture.h"
#include "PLCO_Map.h"
#include "QC_ImageFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class MapLandscapeTest : public ::testing::Test
{
protected:
	static std::string Fixture(const char* aName) { return std::string(TVN_LANDSCAPE_FIXTURES) + "/" + aName; }

	void SetUp() override
	{
		ASSERT_TRUE(QC_ImageFactory::Create());
		if (!ourHeights)
		{
			s32 width = 0;
			s32 height = 0;
			ASSERT_TRUE(PLCO_Map::LoadMapData(TVN_DEMO_MAP_FOLDER "/height.tga", ourHeights, width, height));
			ASSERT_EQ(width, 513);
			ASSERT_EQ(height, 513);
		}
	}
	void TearDown() override
	{
		myLandscape.reset();
		QC_ImageFactory::Destroy();
	}
	static void TearDownTestSuite()
	{
		delete[] ourHeights;
		ourHeights = nullptr;
	}

	// The harbor's description: the fixtures' maps and LOD file, tiles 9,
	// 18 and 45 with four textures, the asked mode.
	static MapLandscapeDesc HarborDesc(s32 aMode)
	{
		MapLandscapeDesc desc;
		desc.myMode = aMode;
		desc.myDetailMaps[0] = Fixture("detail1.tga");
		desc.myDetailMaps[1] = Fixture("detail2.tga");
		desc.mySpecularWeightMap = Fixture("specweight.tga");
		desc.myHeightmapLodFile = Fixture("harbor_lods.bin");
		desc.myHighendWeightMaps[0] = "highend1.dds";
		desc.mySubTiledTiles = {9, 18, 45};
		return desc;
	}

	MapRenderer& Make()
	{
		myLandscape = std::make_unique<MapRenderer>();
		return *myLandscape;
	}
	// A landscape of the harbor loaded from aDesc (true expected).
	MapRenderer& LoadHarbor(const MapLandscapeDesc& aDesc, const MapRendererCaps& aCaps = MapRendererCaps())
	{
		MapRenderer& landscape = Make();
		EXPECT_TRUE(landscape.LoadGrid(aDesc, ourHeights, 513, 513, aCaps)) << myLog.Joined();
		return landscape;
	}

	static inline u16* ourHeights = nullptr;
	LogCapture myLog;
	std::unique_ptr<MapRenderer> myLandscape;
};
