// Loading the landscape: the quality mode a request becomes, the specular
// exponent's bounds, the detail-3 mapping and its shader defines, the tile
// texture names and the grid's size.
#include "MapLandscapeTestSupport.h"

// ChooseMode gets just the description and the device's caps, so the whole decision is tested here
// without loading a landscape.
TEST_F(MapLandscapeTest, RequestedModesBecomeWhatTheMapAndDeviceAllow)
{
	struct Case
	{
		s32 myRequest;
		bool myLodFileFlag;
		bool myWeightMapFlag;
		s32 myPixelShaderMajor;
		s32 myTextures;
		s32 myMode;
	};
	// Modes 1 and 2 need the level file. Without it, request 1 becomes 0, and request 2 becomes 3
	// if a weight map is named, else 0. With the file, request 2 drops to 1 when the weight map is
	// missing, the pixel shader major is 1 or there are just 4 textures. Requests 0 and 3 stay as
	// they are, 3 even on the weakest caps in the table.
	const Case cases[] = {
		{1, true, true, 3, 16, 1},
		{2, true, true, 3, 16, 2},
		{1, false, true, 3, 16, 0},
		{2, false, true, 3, 16, 3},
		{2, true, false, 3, 16, 1},
		{2, false, false, 3, 16, 0},
		{2, true, true, 1, 16, 1},
		{2, true, true, 3, 4, 1},
		{0, true, true, 3, 16, 0},
		{3, true, false, 1, 4, 3},
	};
	for (const Case& c : cases)
	{
		MapLandscapeDesc desc;
		desc.myMode = c.myRequest;
		desc.myHeightmapLodFile = c.myLodFileFlag ? "lods.bin" : "";
		desc.myHighendWeightMaps[0] = c.myWeightMapFlag ? "w1.dds" : "";
		MapRendererCaps caps;
		caps.myPixelShaderMajor = c.myPixelShaderMajor;
		caps.mySimultaneousTextures = c.myTextures;
		EXPECT_EQ(MapRenderer::ChooseMode(desc, caps), c.myMode) << c.myRequest << " " << c.myLodFileFlag;
	}
}

TEST_F(MapLandscapeTest, LoadLogsItsModeAndClampsTheSpecularExponent)
{
	struct Case
	{
		f32 myExponent;
		f32 myExpected;
	};
	// The exponent is held within 8 to 32: 1.5 rises to 8, 40 falls to 32 and 12 passes unchanged.
	for (const Case& c : {Case{1.5f, 8.0f}, Case{40.0f, 32.0f}, Case{12.0f, 12.0f}})
	{
		MapLandscapeDesc desc = HarborDesc(1);
		// With no level file the requested mode 1 loads as mode 0, the mode whose log line is
		// expected after the loop.
		desc.myHeightmapLodFile.clear();
		desc.mySpecularExponent = c.myExponent;
		MapRenderer& landscape = LoadHarbor(desc);
		EXPECT_EQ(landscape.mySpecularExponent, c.myExpected);
		EXPECT_EQ(landscape.myLandscapeMode, 0);
	}
	EXPECT_TRUE(myLog.Contains("TVNLandscape: Lowend (editor)"));
}

// Channels G, B and A that repeat R's mapping with a tiling closer than 0.1
// skip their own samples in mode 2; a value outside 0..2 is refused.
TEST_F(MapLandscapeTest, DetailThreeMappingBuildsTheMatrixAndDefines)
{
	MapLandscapeDesc desc = HarborDesc(2);
	desc.myDetail3Mapping[0] = 1;
	desc.myDetail3Mapping[1] = 1;
	desc.myDetail3Mapping[2] = 1;
	desc.myDetail3Mapping[3] = 2;
	desc.myDetail3Tilings[0] = 1.0f;
	// G lies 0.05 from R and shares its mapping, so it skips its sample. B is 0.5 away and A maps
	// elsewhere, so both keep theirs.
	desc.myDetail3Tilings[1] = 1.05f;
	desc.myDetail3Tilings[2] = 1.5f;
	MapRenderer& landscape = LoadHarbor(desc);
	EXPECT_EQ(landscape.myShaderDefines, "OPTIMIZE_DONT_SAMPLE_DETAILS3_G,");
	// The first index is the mapping value and the second the channel: R and G map to 1, A to 2.
	EXPECT_EQ(landscape.myDetail3Mapping[1][0], 1.0f);
	EXPECT_EQ(landscape.myDetail3Mapping[1][1], 1.0f);
	EXPECT_EQ(landscape.myDetail3Mapping[2][3], 1.0f);
	EXPECT_EQ(landscape.myDetail3Mapping[0][0], 0.0f);

	desc.myDetail3Mapping[0] = 0;
	desc.myDetail3Mapping[1] = 0;
	desc.myDetail3Mapping[2] = 0;
	desc.myDetail3Mapping[3] = 0;
	// G is now the one that samples for itself, as 0.1 from R is not closer than 0.1; B at 0 and A
	// at 0.05 skip.
	desc.myDetail3Tilings[1] = 1.1f;
	desc.myDetail3Tilings[2] = 1.0f;
	desc.myDetail3Tilings[3] = 0.95f;
	EXPECT_EQ(LoadHarbor(desc).myShaderDefines, "OPTIMIZE_DONT_SAMPLE_DETAILS3_B,OPTIMIZE_DONT_SAMPLE_DETAILS3_A,");

	desc.myDetail3Mapping[2] = 7;
	desc.myDetail3Mapping[3] = -1;
	MapRenderer& refused = LoadHarbor(desc);
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Wrong detail 3 mapping 7 of channel 2")) << myLog.Joined();
	// A refused value falls back to mapping 0, for 7 as for -1.
	EXPECT_EQ(refused.myDetail3Mapping[0][2], 1.0f);
	EXPECT_EQ(refused.myDetail3Mapping[0][3], 1.0f);
}

TEST_F(MapLandscapeTest, TileTextureNamesNameTheirSlots)
{
	struct Case
	{
		const char* myName;
		bool myOkFlag;
		s32 myTile;
		s32 mySub;
	};
	// Folder and letter case don't matter. Tiles run from 0 to 63 and subs from 0 to 3; a sub of
	// -1 reports a name without one.
	const Case cases[] = {
		{"maps/harbor/ProcTex12_3.dds", true, 12, 3},
		{"maps/harbor/proctex7.dds", true, 7, -1},
		{"proctex0_0.dds", true, 0, 0},
		{"maps/harbor/other.dds", false, 0, 0},
		{"proctex64_0.dds", false, 0, 0},
		{"proctex-1_0.dds", false, 0, 0},
		{"proctex5_4.dds", false, 0, 0},
		{"proctex5_-2.dds", false, 0, 0},
	};
	for (const Case& c : cases)
	{
		s32 tile = 0;
		s32 sub = 0;
		EXPECT_EQ(MapRenderer::ParseTileTextureName(c.myName, tile, sub), c.myOkFlag) << c.myName;
		if (c.myOkFlag)
		{
			EXPECT_EQ(tile, c.myTile) << c.myName;
			EXPECT_EQ(sub, c.mySub) << c.myName;
		}
	}
	// A name with only the tile index releases the tile's four slots and
	// fills its first.
	MapRenderer& landscape = Make();
	// This fills slot 7 * 4 + 2 = 30, so the next call has something to release.
	ASSERT_TRUE(landscape.ReloadMegaTextureTile("proctex7_2.dds"));
	ASSERT_TRUE(landscape.ReloadMegaTextureTile("proctex7.dds"));
	EXPECT_EQ(landscape.myTileTextureSlots[7 * 4], "proctex7.dds");
	EXPECT_TRUE(landscape.myTileTextureSlots[7 * 4 + 2].empty());
	EXPECT_FALSE(landscape.ReloadMegaTextureTile("proctex70_1.dds"));
}

TEST_F(MapLandscapeTest, GridsOtherThan513FailTheLoad)
{
	// 513 is 8 tiles of 64 cells plus the closing vertex; 1025 would be 16 such tiles, so it is
	// refused for its size alone.
	std::vector<u16> grid(size_t(1025) * 1025, 0);
	MapRenderer& landscape = Make();
	MapLandscapeDesc desc = HarborDesc(0);
	EXPECT_FALSE(landscape.LoadGrid(desc, grid.data(), 1025, 1025, MapRendererCaps()));
}
