// The height-map level-of-detail file: damaged forms written by the fixture
// writer are refused with the version line or the damage line, and nothing
// of them reaches the patches.
#include "MapLandscapeTestSupport.h"

#include "MapLodFile.h"

#include "landscape_lod_cases.inc"

#include <fstream>
#include <iterator>

namespace
{
	// Reads a whole file as raw bytes. A file that fails to open gives an empty vector, so callers
	// check for that before parsing.
	std::vector<u8> LodBytes(const std::string& aPath)
	{
		std::ifstream in(aPath, std::ios::binary);
		return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
}

TEST_F(MapLandscapeTest, DamagedLodFilesFailTheLoadWithTheirReason)
{
	for (const LandscapeLodCase& c : kLandscapeLodCases)
	{
		SCOPED_TRACE(c.myFile);
		// The capture lasts for the whole test, so without this a reason logged for an earlier
		// case could satisfy the checks of a later one.
		myLog.Clear();
		MapLandscapeDesc desc = HarborDesc(1);
		desc.myHeightmapLodFile = Fixture(c.myFile);
		// Make replaces the previous landscape, so each case starts with fresh patches and no
		// reference from the last round may be kept.
		MapRenderer& landscape = Make();
		EXPECT_FALSE(landscape.LoadGrid(desc, ourHeights, 513, 513, MapRendererCaps()));
		if (std::string(c.myReason) == "version")
		{
			// The text stops after "file: v", so whatever version number the damaged file holds
			// will match.
			EXPECT_TRUE(myLog.Contains("MAPTEAM: Wrong heighemap LOD version '" + desc.myHeightmapLodFile + "' exe: v2 file: v"))
				<< myLog.Joined();
		}
		else
		{
			EXPECT_TRUE(myLog.Contains("MAPTEAM: Damaged heightmap LOD file: '" + desc.myHeightmapLodFile + "' ("))
				<< myLog.Joined();
			EXPECT_TRUE(myLog.Contains(c.myReason)) << myLog.Joined();
		}
		for (const MapPatch& patch : landscape.myPatches)
			EXPECT_TRUE(patch.myLevels[1].myVertices.empty());
	}
}

TEST_F(MapLandscapeTest, LodFileVersionLineGivesBothVersions)
{
	MapLandscapeDesc desc = HarborDesc(2);
	desc.myHeightmapLodFile = Fixture("lods_version3.bin");
	MapRenderer& landscape = Make();
	EXPECT_FALSE(landscape.LoadGrid(desc, ourHeights, 513, 513, MapRendererCaps()));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Wrong heighemap LOD version '" + desc.myHeightmapLodFile + "' exe: v2 file: v3"))
		<< myLog.Joined();
}

TEST_F(MapLandscapeTest, MissingLodFileFailsTheFileModes)
{
	MapLandscapeDesc desc = HarborDesc(1);
	desc.myHeightmapLodFile = Fixture("absent_lods.bin");
	MapRenderer& landscape = Make();
	EXPECT_FALSE(landscape.LoadGrid(desc, ourHeights, 513, 513, MapRendererCaps()));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Faild to open heightmap LOD file: " + desc.myHeightmapLodFile + ", re-export map!"))
		<< myLog.Joined();
}

// Version 1 has no sub-patch counts: one sub-patch per tile, so it serves a
// map without sub-tiled tiles and is refused for one with them.
TEST_F(MapLandscapeTest, VersionOneFilesReadOneSubPatchPerTile)
{
	// One flag per tile, set where the map sub-tiles it. Tile 9 alone is enough to make the
	// version 1 file unfit.
	bool none[64] = {};
	bool harbor[64] = {};
	harbor[9] = true;
	const std::vector<u8> bytes = LodBytes(Fixture("harbor_lods_v1.bin"));
	ASSERT_FALSE(bytes.empty());
	std::unique_ptr<MapLodFile> file(new MapLodFile());
	std::string reason;
	ASSERT_EQ(file->Parse(bytes.data(), u32(bytes.size()), none, reason), MapLodFile::OK) << reason;
	EXPECT_EQ(file->myVersion, 1u);
	for (const MapLodFile::Tile& tile : file->myTiles)
	{
		ASSERT_EQ(tile.mySubPatches.size(), 1u);
		// A tile of 64 x 64 cells has 65 x 65 = 4225 vertices. Halving the cells per side gives 33
		// x 33 = 1089 for level 1, and halving again gives 17 x 17 = 289 for level 2.
		EXPECT_EQ(tile.mySubPatches[0].myOrder.size(), 4225u);
		EXPECT_EQ(tile.mySubPatches[0].myLevel1VertexCount, 1089u);
		EXPECT_EQ(tile.mySubPatches[0].myLevel2VertexCount, 289u);
	}
	// The bytes are those that just parsed, so the refusal comes from the flags alone.
	EXPECT_EQ(file->Parse(bytes.data(), u32(bytes.size()), harbor, reason), MapLodFile::DAMAGED);
	EXPECT_NE(reason.find("sub-patch count"), std::string::npos) << reason;
	EXPECT_EQ(file->Parse(nullptr, 0, none, reason), MapLodFile::DAMAGED);

	MapLandscapeDesc desc = HarborDesc(1);
	desc.myHeightmapLodFile = Fixture("harbor_lods_v1.bin");
	// HarborDesc sub-tiles 9, 18 and 45, which would make this load fail.
	desc.mySubTiledTiles.clear();
	MapRenderer& landscape = LoadHarbor(desc);
	EXPECT_EQ(landscape.myPatches[63].myLevels[1].myVertexCount, 1089);
	EXPECT_EQ(landscape.myPatches[63].myLevels[2].myVertexCount, 289);
}
