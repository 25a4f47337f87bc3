// Ground darkening on the demo harbor's map data: explosions, a nuclear
// blast and a building's wreck scorch the colour field as the independent
// writer computes it (tools/fixtures/make_landscape.py), and the vertices
// sink by the map data's crater depths; a new mark takes the grass it
// scorched.
#include "MapRenderer.h"
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"

#include "PLCO_DemoMapFixture.h"
#include "QC_Image.h"
#include "QC_Md5.h"

#include <cmath>
#include <vector>

#include "landscape_darkening.inc"

namespace
{
	QC_Image* ourDarkeningBrush = nullptr;

	const QC_Image* DarkeningBrush(s32) { return ourDarkeningBrush; }

	std::string ColorHash(const std::vector<u32>& aColors)
	{
		std::vector<u32> masked(aColors);
		for (u32& c : masked)
			c &= 0x00FFFFFFu;
		char text[QC_MD5_TEXT_SIZE];
		QC_Md5(masked.data(), masked.size() * sizeof(u32), text);
		return text;
	}

	MapCraterRequest CraterAt(f32 anX, f32 aZ, f32 aRadius)
	{
		return MapCraterRequest{{anX, 10.0f, aZ}, 0, 0, aRadius, 6};
	}
}

class MapDarkeningTest : public DemoMap
{
protected:
	void SetUp() override
	{
		DemoMap::SetUp();
		ourDarkeningBrush = QC_ImageFactory::LoadImage(TVN_LANDSCAPE_FIXTURES "/brush.tga", 32, -1, -1);
		ASSERT_NE(ourDarkeningBrush, nullptr);
		Map::ourBrushImageHook = DarkeningBrush;
		MapLandscapeDesc desc;
		desc.myMode = 0;
		myLandscape = std::make_unique<MapRenderer>();
		ASSERT_TRUE(myLandscape->Load(desc, myMap, MapRendererCaps())) << myLog.Joined();
	}
	void TearDown() override
	{
		myLandscape.reset();
		Map::ourBrushImageHook = nullptr;
		QC_Image::Delete(ourDarkeningBrush);
		ourDarkeningBrush = nullptr;
		DemoMap::TearDown();
	}

	// Every vertex of the crater's cell range carries the map's depth.
	void ExpectSunkBy(const MapCrater& aCrater)
	{
		const s32 x0 = s32((aCrater.myPosition[0] - aCrater.myRadius) / 3.0f);
		const s32 z0 = s32((aCrater.myPosition[2] - aCrater.myRadius) / 3.0f);
		s32 sunk = 0;
		for (s32 j = z0; j < z0 + aCrater.myPlacement[3]; ++j)
		{
			for (s32 i = x0; i < x0 + aCrater.myPlacement[2]; ++i)
			{
				const u32 alpha = myLandscape->myDarkening[size_t(j) * 513 + size_t(i)] >> 24;
				ASSERT_EQ(alpha, u32((myMap->GetOffset(i, j) + 127) & 0xFF)) << i << ", " << j;
				sunk += myMap->GetOffset(i, j) != 0 ? 1 : 0;
			}
		}
		EXPECT_GT(sunk, 0);
	}

	std::unique_ptr<MapRenderer> myLandscape;
};

TEST_F(MapDarkeningTest, CratersAndWrecksScorchAndSinkTheGroundAsTheReference)
{
	std::vector<std::shared_ptr<MapCrater>> craters;
	for (const LandscapeDarkeningStep& step : kLandscapeDarkening)
	{
		SCOPED_TRACE(testing::Message() << "time " << step.myTime << " kind " << step.myKind);
		QI_Time::ourCurrentTime = step.myTime;
		if (step.myKind == 0)
		{
			std::shared_ptr<MapCrater> crater = myLandscape->AddCrater(CraterAt(step.myA, step.myB, step.myC));
			EXPECT_EQ(crater != nullptr, step.myAccepted != 0);
			if (crater)
				craters.push_back(crater);
			continue;
		}
		if (step.myKind == 1)
		{
			const s32 width = s32(step.myC);
			const s32 height = step.myAccepted;
			PLCO_MapOverlay* wreck = PLCO_MapOverlay::CreateCached("landscape_test_wreck", PLCO_MapOverlay::KIND_GROUND_WRECK, width, height);
			ASSERT_NE(wreck, nullptr);
			wreck->myFirstColumn = s32(step.myA);
			wreck->myFirstRow = s32(step.myB);
			wreck->myTextureMask = new u8[size_t(width) * size_t(height)];
			for (s32 y = 0; y < height; ++y)
				for (s32 x = 0; x < width; ++x)
					wreck->myTextureMask[y * width + x] = u8((x * 13 + y * 7) % 256);
			myLandscape->AddGroundOverlay(wreck);
			wreck->Release();
			continue;
		}
		myMap->UpdateDeformations();
		myLandscape->UpdateDarkening();
		EXPECT_EQ(ColorHash(myLandscape->myDarkening), step.myColorHash);
		for (const LandscapeDarkeningSample& sample : kLandscapeDarkeningSamples)
		{
			if (sample.myTime == step.myTime)
			{
				EXPECT_EQ(myLandscape->myDarkening[size_t(sample.myRow) * 513 + size_t(sample.myColumn)] & 0xFFFFFFu, sample.myColor)
					<< sample.myColumn << ", " << sample.myRow;
			}
		}
		if (step.myTime == 0.5f)
		{
			ASSERT_NO_FATAL_FAILURE(ExpectSunkBy(*craters[0]));
		}
	}
	ASSERT_EQ(craters.size(), 3u);
	// The scorched tiles stay changed for the match and are uploaded.
	EXPECT_TRUE(myLandscape->myChangedTiles[Map::TileOf(100, 140)]);
	EXPECT_TRUE(myLandscape->myChangedTiles[Map::TileOf(300, 300)]);
	EXPECT_FALSE(myLandscape->myChangedTiles[63]);
	const s32 columns[2] = {0, 512};
	myLandscape->PrepareFrame(columns, columns);
	EXPECT_EQ(myLandscape->myVertexColors[140 * 513 + 100], myLandscape->myDarkening[140 * 513 + 100]);
	EXPECT_TRUE(myLandscape->myTilesToUpload[Map::TileOf(100, 140)]);
}

// The first application of a crater hides the roads under it, and every
// strip of 64 road texels that a cleared texel or its neighbours touch goes
// up; a crater's radius snaps to whole cells, at least one.
TEST_F(MapDarkeningTest, CratersClearTheRoadsUnderThemAndSnapTheirRadius)
{
	struct Case
	{
		f32 myRadius;
		f32 mySnapped;
	};
	for (const Case& c : {Case{2.0f, 3.0f}, Case{10.0f, 9.0f}, Case{3.0f, 3.0f}})
	{
		std::shared_ptr<MapCrater> crater = myLandscape->AddCrater(CraterAt(600.0f + 40.0f * c.myRadius, 600.0f, c.myRadius));
		ASSERT_NE(crater, nullptr);
		EXPECT_EQ(crater->myRadius, c.mySnapped);
	}
	myLandscape->UpdateRoadMask();
	ASSERT_EQ(myLandscape->myRoadMask.size(), 512u * 512u);
	// A crater whose cleared texels straddle strips 1 and 2 (texel 127/128).
	std::shared_ptr<MapCrater> crater = myLandscape->AddCrater(CraterAt(127.0f * 3.0f * 513.0f / 512.0f, 900.0f, 30.0f));
	ASSERT_NE(crater, nullptr);
	myLandscape->UpdateDarkening();
	EXPECT_NE(std::find(myLandscape->myRoadMaskQueuedStrips.begin(), myLandscape->myRoadMaskQueuedStrips.end(), 1),
		myLandscape->myRoadMaskQueuedStrips.end());
	EXPECT_NE(std::find(myLandscape->myRoadMaskQueuedStrips.begin(), myLandscape->myRoadMaskQueuedStrips.end(), 2),
		myLandscape->myRoadMaskQueuedStrips.end());
	s32 hidden = 0;
	for (u8 texel : myLandscape->myRoadMask)
		hidden += texel == 0 ? 1 : 0;
	EXPECT_GT(hidden, 0);
	// A hidden texel encodes as transparent black (index 3) in its block.
	const s32 x = s32(crater->myPosition[0] / 3.0f) * 512 / 513;
	const s32 z = s32(crater->myPosition[2] / 3.0f) * 512 / 513;
	ASSERT_EQ(myLandscape->myRoadMask[size_t(z) * 512 + size_t(x)], 0);
	const u8* block = &myLandscape->myRoadMaskBlocks[(size_t(z / 4) * 128 + size_t(x / 4)) * 8];
	EXPECT_EQ(block[0], 0xFE);
	EXPECT_EQ(block[1], 0xFF);
	const u32 indices = u32(block[4]) | (u32(block[5]) << 8) | (u32(block[6]) << 16) | (u32(block[7]) << 24);
	EXPECT_EQ((indices >> (2 * ((z % 4) * 4 + x % 4))) & 3u, 3u);
}

// A brush texel that cancels the stored push leaves no direction to
// normalise: the texel keeps what it had instead of becoming undefined.
TEST_F(MapDarkeningTest, CancellingPushesKeepTheWreckDirection)
{
	ASSERT_TRUE(myLandscape->CreateWreckDirections(true, 3));
	QC_Image* flat = QC_Image::Create(32, 4, 4);
	ASSERT_NE(flat, nullptr);
	for (s32 k = 0; k < 16; ++k)
	{
		// A, R, G, B: full alpha, the normal (0, 0, 0) up to a byte's step.
		flat->myData[k * 4] = 255;
		flat->myData[k * 4 + 1] = 128;
		flat->myData[k * 4 + 2] = 128;
		flat->myData[k * 4 + 3] = 128;
	}
	QC_Image* dome = ourDarkeningBrush;
	ourDarkeningBrush = flat;
	std::shared_ptr<MapCrater> crater = myLandscape->AddCrater(CraterAt(750.0f, 750.0f, 12.0f));
	ASSERT_NE(crater, nullptr);
	myLandscape->UpdateDarkening();
	ourDarkeningBrush = dome;
	QC_Image::Delete(flat);
	const s32 x0 = s32((crater->myPosition[0] - crater->myRadius) / 3.0f);
	const s32 z0 = s32((crater->myPosition[2] - crater->myRadius) / 3.0f);
	for (s32 j = z0; j < z0 + crater->myPlacement[3]; ++j)
	{
		for (s32 i = x0; i < x0 + crater->myPlacement[2]; ++i)
			ASSERT_EQ(myLandscape->myWreckDirections[size_t(j) * 513 + size_t(i)], 0x7f007f7fu) << i << ", " << j;
	}
	// With wreck directions on, craters leave the colour neutral.
	EXPECT_EQ(myLandscape->myDarkening[size_t(z0 + 2) * 513 + size_t(x0 + 2)] & 0xFFFFFFu, 0x7f7f7fu);
	EXPECT_TRUE(myLandscape->myChangedTiles[Map::TileOf(x0 + 2, z0 + 2)]);
}

// A wreck reaching past the map's last row and column is cut to the grid: its
// part inside scorches, nothing outside the grid is touched.
TEST_F(MapDarkeningTest, WrecksAtTheMapEdgeAreClippedToTheGrid)
{
	PLCO_MapOverlay* wreck = PLCO_MapOverlay::CreateCached("landscape_edge_wreck", PLCO_MapOverlay::KIND_GROUND_WRECK, 16, 16);
	ASSERT_NE(wreck, nullptr);
	wreck->myFirstColumn = 505;
	wreck->myFirstRow = 505;
	wreck->myTextureMask = new u8[16 * 16];
	std::fill(wreck->myTextureMask, wreck->myTextureMask + 16 * 16, u8(255));
	myLandscape->AddGroundOverlay(wreck);
	wreck->Release();
	myLandscape->UpdateDarkening();
	EXPECT_EQ(myLandscape->myDarkening[size_t(506) * 513 + 506] & 0xFFFFFFu, 0x201000u);
	EXPECT_EQ(myLandscape->myDarkening[size_t(506) * 513 + 0] & 0xFFFFFFu, 0x7f7f7fu);
	EXPECT_TRUE(myLandscape->myChangedTiles[63]);
}

// The deployment mask: a zone image whose own team's part covers all but
// one texel leaves that texel white and flags its tile alone.
TEST_F(MapDarkeningTest, DeploymentMaskFlagsTheTilesOutsideTheOwnZone)
{
	std::vector<u8> zone(256 * 256, 200);
	zone[size_t(100) * 256 + 37] = 10;
	myLandscape->myDeploymentMaskTiles[0] = true;
	myLandscape->UpdateDeploymentMask(zone.data(), 128);
	for (s32 tile = 0; tile < Map::TILES; ++tile)
		EXPECT_EQ(myLandscape->myDeploymentMaskTiles[tile], tile == (100 / 32) * 8 + 37 / 32) << tile;
	const u8* block = &myLandscape->myDeploymentMaskBlocks[(size_t(100 / 4) * 64 + 37 / 4) * 8];
	const u32 indices = u32(block[4]) | (u32(block[5]) << 8) | (u32(block[6]) << 16) | (u32(block[7]) << 24);
	EXPECT_EQ(indices, 0xFFFFFFFFu & ~(3u << (2 * ((100 % 4) * 4 + 37 % 4))));
	myLandscape->UpdateDeploymentMask(nullptr, 128);
	for (bool flag : myLandscape->myDeploymentMaskTiles)
		EXPECT_FALSE(flag);
}

// A new mark takes the grass where it scorched the ground darker than 32 of
// 255; grass away from it stays.
TEST_F(MapDarkeningTest, ANewMarkTakesTheGrassUnderItsScorch)
{
	TV3D_GrassLayer* grass = new TV3D_GrassLayer();
	const std::vector<u8> meadow(size_t(512) * 512, 255);
	grass->BuildFromWeights(meadow.data(), 512, 512, 1, 0.0f);
	auto bladesNear = [grass](f32 anX, f32 aZ, f32 aRadius) {
		s32 count = 0;
		for (const TV3D_GrassCell& cell : grass->myCells)
			for (const TV3D_GrassQuad& quad : cell.myQuads)
				count += std::hypot(f32(quad.myX) / 18.0f - anX, f32(quad.myZ) / 18.0f - aZ) < aRadius ? 1 : 0;
		return count;
	};
	const s32 centreBefore = bladesNear(600.0f, 600.0f, 3.0f);
	const s32 farBefore = bladesNear(900.0f, 900.0f, 20.0f);
	ASSERT_GT(centreBefore, 0);
	ASSERT_NE(myLandscape->AddCrater(CraterAt(600.0f, 600.0f, 10.0f)), nullptr);
	myLandscape->UpdateDarkening();
	EXPECT_EQ(bladesNear(600.0f, 600.0f, 3.0f), 0);
	EXPECT_EQ(bladesNear(900.0f, 900.0f, 20.0f), farBefore);
	TV3D_GrassManager::DestroyAll();
}
