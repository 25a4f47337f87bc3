// The harbor's patches against the independent writer's reference
// (tools/fixtures/make_landscape.py): level 0, the file's level 1 and the
// levels built on the fly, hashed with the normal, tangent and specular bytes
// cleared, and sampled vertices whole (those bytes within one step).
#include "MapLandscapeTestSupport.h"

#include "QC_Md5.h"

#include "landscape_reference.inc"

#include <cstdlib>
#include <cstring>

namespace
{
	std::string PatchHash(const std::vector<MapVertex>& aVertices)
	{
		std::vector<MapVertex> masked = aVertices;
		for (MapVertex& v : masked)
		{
			v.myNormal = 0;
			v.myTangent = 0;
			v.myWeightsA &= 0x00FFFFFFu;
		}
		char text[QC_MD5_TEXT_SIZE];
		QC_Md5(masked.data(), masked.size() * sizeof(MapVertex), text);
		return text;
	}

	std::string IndexHash(const std::vector<u16>& anIndices)
	{
		char text[QC_MD5_TEXT_SIZE];
		QC_Md5(anIndices.data(), anIndices.size() * sizeof(u16), text);
		return text;
	}

	bool WithinOneStep(u32 aValue, u32 anExpected)
	{
		for (s32 shift = 0; shift < 32; shift += 8)
		{
			if (std::abs(s32((aValue >> shift) & 0xFFu) - s32((anExpected >> shift) & 0xFFu)) > 1)
				return false;
		}
		return true;
	}

	const MapPatch& PatchOf(const MapRenderer& aLandscape, s32 aTile, s32 aSub)
	{
		const MapPatch& tile = aLandscape.myPatches[aTile];
		return aSub < 0 ? tile : tile.mySubPatches[size_t(aSub)];
	}

	// The samples of one mode (2: with tangents) and level (0, or 1 built on
	// the fly) against a loaded landscape.
	void CheckSamples(const MapRenderer& aLandscape, s32 aMode, s32 aLevel)
	{
		s32 checked = 0;
		for (const LandscapeVertexSample& s : kLandscapeVertexSamples)
		{
			if (s.myMode != aMode || s.myLevel != aLevel)
				continue;
			const MapPatch& patch = PatchOf(aLandscape, s.myTile, s.mySub);
			const std::vector<MapVertex>& vertices = patch.myLevels[aLevel].myVertices;
			if (vertices.empty())
				continue;
			ASSERT_LT(size_t(s.myIndex), vertices.size());
			const MapVertex& v = vertices[size_t(s.myIndex)];
			SCOPED_TRACE(testing::Message() << "tile " << s.myTile << " sub " << s.mySub << " vertex " << s.myIndex);
			EXPECT_FLOAT_EQ(v.myPosition[0], s.myX);
			EXPECT_FLOAT_EQ(v.myPosition[1], s.myY);
			EXPECT_FLOAT_EQ(v.myPosition[2], s.myZ);
			EXPECT_FLOAT_EQ(v.myUV[0], s.myU);
			EXPECT_FLOAT_EQ(v.myUV[1], s.myV);
			EXPECT_PRED2(WithinOneStep, v.myNormal, s.myNormal);
			EXPECT_PRED2(WithinOneStep, v.myTangent, s.myTangent);
			EXPECT_PRED2(WithinOneStep, v.myWeightsA, s.myWeightsA);
			EXPECT_EQ(v.myWeightsA & 0x00FFFFFFu, s.myWeightsA & 0x00FFFFFFu);
			EXPECT_EQ(v.myWeightsB, s.myWeightsB);
			++checked;
		}
		EXPECT_GT(checked, 0);
	}
}

// Modes 1 and 2: level 0 and the file's level 1 with both index lists; the
// tiles with sub-tiles keep only their sub-patches.
TEST_F(MapLandscapeTest, PatchesFromTheFileEqualTheReference)
{
	for (s32 mode : {2, 1})
	{
		SCOPED_TRACE(mode);
		MapRenderer& landscape = LoadHarbor(HarborDesc(mode));
		ASSERT_EQ(landscape.myLandscapeMode, mode);
		s32 compared = 0;
		for (const LandscapePatchHashes& h : kLandscapePatchHashes)
		{
			if (h.myMode != 2)
				continue;
			const MapPatch& patch = PatchOf(landscape, h.myTile, h.mySub);
			SCOPED_TRACE(testing::Message() << "tile " << h.myTile << " sub " << h.mySub);
			if (patch.myHasSubTilesFlag)
			{
				EXPECT_TRUE(patch.myLevels[0].myVertices.empty());
				continue;
			}
			EXPECT_EQ(PatchHash(patch.myLevels[0].myVertices), h.myLevel0);
			EXPECT_EQ(PatchHash(patch.myLevels[1].myVertices), h.myFileLevel1);
			EXPECT_EQ(IndexHash(patch.myLevels[1].myIndices), h.myFileIndices1);
			EXPECT_EQ(IndexHash(patch.myLevels[2].myIndices), h.myFileIndices2);
			const s32 n = patch.myIsSubTileFlag ? 1089 : 4225;
			EXPECT_EQ(patch.myReducedToGrid.size(), size_t(n));
			EXPECT_LE(patch.myLevels[2].myVertexCount, patch.myLevels[1].myVertexCount);
			++compared;
		}
		EXPECT_EQ(compared, 61 + 12);
		ASSERT_NO_FATAL_FAILURE(CheckSamples(landscape, mode, 0));
		// The centre of a tile with sub-tiles is its middle vertex.
		EXPECT_FLOAT_EQ(landscape.myPatches[9].myCentre[0], 3.0f * (64 + 32));
		EXPECT_FLOAT_EQ(landscape.myPatches[9].myCentre[2], 3.0f * (64 + 32));
		// Level 0: 152,100 bytes per tile and 39,204 per sub-tile; the file's
		// levels: the inverse map, the indices and level 1's vertices.
		u64 expected = 64 * 152100ull + 12 * 39204ull;
		for (const MapPatch& tile : landscape.myPatches)
		{
			const std::vector<MapPatch> one(1, tile);
			for (const MapPatch& p : tile.myHasSubTilesFlag ? tile.mySubPatches : one)
				expected += 2 * p.myReducedToGrid.size() + 2 * (p.myLevels[1].myIndices.size() + p.myLevels[2].myIndices.size())
					+ 36 * p.myLevels[1].myVertices.size();
		}
		EXPECT_EQ(landscape.myCpuMeshBytes, expected);
	}
}

// Modes 0 and 3: every tile (those with sub-tiles too) and sub-tile builds
// its levels: every second vertex, borders dropped 1 m except at the map's
// edge, layer weights A averaged over the vertex and its four neighbours.
TEST_F(MapLandscapeTest, PatchesBuiltOnTheFlyEqualTheReference)
{
	for (s32 mode : {3, 0})
	{
		SCOPED_TRACE(mode);
		MapRenderer& landscape = LoadHarbor(HarborDesc(mode));
		ASSERT_EQ(landscape.myLandscapeMode, mode);
		for (const LandscapePatchHashes& h : kLandscapePatchHashes)
		{
			if (h.myMode != 2)
				continue;
			const MapPatch& patch = PatchOf(landscape, h.myTile, h.mySub);
			SCOPED_TRACE(testing::Message() << "tile " << h.myTile << " sub " << h.mySub);
			EXPECT_EQ(PatchHash(patch.myLevels[0].myVertices), h.myLevel0);
			EXPECT_EQ(PatchHash(patch.myLevels[1].myVertices), h.myFallback1);
			EXPECT_EQ(PatchHash(patch.myLevels[2].myVertices), h.myFallback2);
			const s32 side = patch.myIsSubTileFlag ? 33 : 65;
			EXPECT_EQ(patch.myLevels[1].mySide, side / 2 + 1);
			EXPECT_EQ(patch.myLevels[2].myIndexCount, 6 * (side / 4) * (side / 4));
		}
		// Tangents are built with the file's levels in mode 2 only.
		ASSERT_NO_FATAL_FAILURE(CheckSamples(landscape, 1, 0));
		ASSERT_NO_FATAL_FAILURE(CheckSamples(landscape, 1, 1));
		// Tile 0 lies at the map's left and top edges: its first vertex keeps
		// its height; its right border drops 1 m.
		const MapPatch& corner = landscape.myPatches[0];
		EXPECT_FLOAT_EQ(corner.myLevels[1].myVertices[0].myPosition[1], corner.myLevels[0].myVertices[0].myPosition[1]);
		EXPECT_FLOAT_EQ(corner.myLevels[1].myVertices[32].myPosition[1], corner.myLevels[0].myVertices[64].myPosition[1] - 1.0f);
		for (const MapVertex& v : corner.myLevels[0].myVertices)
			ASSERT_EQ(v.myTangent, 0u);
	}
}

// Detail weights that sum above 1 are scaled down with a base weight of 0;
// below 1 the base weight takes the rest. Missing maps log and weigh nothing
// but the base (map 1 all 255 sums above 1: the four channels share it).
TEST_F(MapLandscapeTest, MissingDetailMapsLogAndFallBackToNeutralImages)
{
	MapLandscapeDesc desc = HarborDesc(0);
	desc.myDetailMaps[0] = "nowhere/detail1.tga";
	desc.myDetailMaps[1].clear();
	desc.mySpecularWeightMap = "nowhere/spec.tga";
	MapRenderer& landscape = LoadHarbor(desc);
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Missing detail map: 'nowhere/detail1.tga'")) << myLog.Joined();
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Missing detail map 2: ''"));
	EXPECT_TRUE(myLog.Contains("MAPTEAM: Missing spec weightmap: 'nowhere/spec.tga' (generate properties in TvnEd should fix this)"));
	const MapVertex& v = landscape.myPatches[0].myLevels[0].myVertices[0];
	// Four channels of 1 sum to 4: each weighs 0.25, the base 0.
	EXPECT_EQ(v.myWeightsA, (63u << 16) | (63u << 8) | 63u);
	EXPECT_EQ(v.myWeightsB, (127u << 16) | (127u << 8) | u32((0.5f + 0.5f * 0.25f) * 255.0f));
}

// A detail map of another size than 513 x 513 is refused like a missing one.
TEST_F(MapLandscapeTest, DetailMapsOfAnotherSizeAreRefused)
{
	MapLandscapeDesc desc = HarborDesc(0);
	desc.myDetailMaps[1] = Fixture("specweight.tga");
	MapRenderer& landscape = LoadHarbor(desc);
	EXPECT_TRUE(myLog.Contains("is 512 x 512, not 513 x 513")) << myLog.Joined();
	EXPECT_EQ((landscape.myPatches[0].myLevels[0].myVertices[0].myWeightsB >> 8) & 0xFFu, 127u);
}
