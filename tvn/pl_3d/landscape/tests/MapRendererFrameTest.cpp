// The landscape's frame: the level of detail of each visible tile and the
// tiles that the view pyramid leaves out.
#include "MapLandscapeTestSupport.h"

#include "QR_Light.h"
#include "QR_View.h"

namespace
{
	// A view at aPosition looking along +x, level with the ground.
	MapView FrameViewAlongX(f32 aX, f32 aY, f32 aZ)
	{
		MapView view;
		view.myPosition[0] = aX;
		view.myPosition[1] = aY;
		view.myPosition[2] = aZ;
		view.myForward[0] = 1.0f;
		view.myForward[1] = 0.0f;
		view.myForward[2] = 0.0f;
		view.myRight[0] = 0.0f;
		view.myRight[1] = 0.0f;
		view.myRight[2] = -1.0f;
		return view;
	}
}

// The distance rule on an unchanged tile and on changed tiles without wreck
// directions, from a camera 300 m (and others) from the centre of tile 27.
TEST_F(MapLandscapeTest, LevelOfDetailFollowsTheDistanceRule)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(0));
	const f32* centre = landscape.myPatches[27].myCentre;
	struct Case
	{
		f32 myDistance;
		f32 myLodScale;
		f32 myDistanceScale;
		bool myChangedFlag;
		bool myVeryLowFlag;
		s32 myDebugLevel;
		s32 myLevel;
	};
	const Case cases[] = {
		{100.0f, 1.0f, 1.0f, false, false, -1, 0},
		{300.0f, 1.0f, 1.0f, false, false, -1, 1},
		{300.0f, 2.0f, 1.0f, false, false, -1, 2},
		{300.0f, 1.0f, 2.0f, false, false, -1, 0},
		{426.25f, 1.0f, 1.0f, false, false, -1, 2},
		{852.0f, 1.0f, 2.0f, true, false, -1, 1},
		{853.0f, 1.0f, 1.0f, true, false, -1, 2},
		{745.0f, 1.0f, 1.0f, true, true, -1, 1},
		{746.5f, 1.0f, 1.0f, true, true, -1, 2},
		{100.0f, 1.0f, 1.0f, false, false, 1, 1},
		{900.0f, 1.0f, 1.0f, false, false, 0, 0},
		{100.0f, 1.0f, 1.0f, false, false, 3, 0},
	};
	for (const Case& c : cases)
	{
		MapView view = FrameViewAlongX(centre[0] - c.myDistance, centre[1], centre[2]);
		view.myLodScaleFactor = c.myLodScale;
		landscape.SetView(view);
		landscape.myLodDistanceScale = c.myDistanceScale;
		landscape.myChangedTiles[27] = c.myChangedFlag;
		landscape.myVeryLowQualityFlag = c.myVeryLowFlag;
		landscape.myDebugLodLevel = c.myDebugLevel;
		EXPECT_EQ(landscape.ChooseLevel(27), c.myLevel) << c.myDistance << " " << c.myLodScale << " " << c.myDistanceScale;
	}
	// The reflection draws level 2, and so does the overview in the file modes.
	landscape.myDebugLodLevel = -1;
	landscape.SetView(FrameViewAlongX(centre[0] - 10.0f, centre[1], centre[2]));
	landscape.myReflectionPassFlag = true;
	EXPECT_EQ(landscape.ChooseLevel(27), 2);
	landscape.myReflectionPassFlag = false;
	landscape.myMegamap3DFlag = true;
	EXPECT_EQ(landscape.ChooseLevel(27), 0);
	landscape.myLandscapeMode = 1;
	EXPECT_EQ(landscape.ChooseLevel(27), 2);
}

// A camera at the map's west edge looking east over row 3 draws the tiles in
// front of it and counts the ones of its rectangle that lie outside the
// pyramid.
TEST_F(MapLandscapeTest, TilesOutsideTheViewAreNotDrawn)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(0));
	MapView view = FrameViewAlongX(10.0f, 80.0f, 3.5f * 192.0f);
	view.myFarDistance = 700.0f;
	view.myFieldOfView = 0.6f;
	landscape.SetView(view);
	landscape.UpdateVisibleArea();
	std::vector<s32> visible;
	landscape.SelectVisiblePatches(visible);
	ASSERT_FALSE(visible.empty());
	for (s32 tile : visible)
	{
		EXPECT_LE(tile % 8, 3) << tile;
		EXPECT_GE(tile / 8, 2) << tile;
		EXPECT_LE(tile / 8, 4) << tile;
	}
	// The camera looks level: the ground of its own column lies under the
	// pyramid's lower plane.
	EXPECT_EQ(std::find(visible.begin(), visible.end(), 3 * 8 + 0), visible.end());
	EXPECT_NE(std::find(visible.begin(), visible.end(), 3 * 8 + 3), visible.end());
	EXPECT_GT(landscape.myCulledTileCount, 0);
	// The rectangle holds the camera and the far corners: 4 columns of 3 to 5
	// rows; every tile of it is either drawn or counted.
	const s32 columns = 4;
	const s32 rows = s32(std::ceil(landscape.myVisibleMaxZ / 3.0f) + 63) / 64 - s32(landscape.myVisibleMinZ / 3.0f) / 64;
	EXPECT_EQ(s32(visible.size()) + landscape.myCulledTileCount, columns * rows);

	landscape.Render(false);
	EXPECT_EQ(landscape.myDrawnPatchCount, s32(visible.size()) + (std::find(visible.begin(), visible.end(), 18) != visible.end() ? 3 : 0));
	// Mode 0 draws the base pass alone, every visible patch once.
	EXPECT_EQ(landscape.myDrawCount, landscape.myDrawnPatchCount);
	EXPECT_EQ(landscape.myMainRenderCount, 1);
}

// The whole-map mesh: the coarsest triangles of every patch, shared border
// vertices merged, the triangles wholly at or under the water (here the
// bare grid's level 0, under a flattened corner of the harbor) left out and
// counted in the log line.
TEST_F(MapLandscapeTest, WholeMapMeshLeavesOutTheTrianglesUnderWater)
{
	std::vector<u16> grid(ourHeights, ourHeights + 513 * 513);
	for (s32 j = 0; j < 200; ++j)
		std::fill(grid.begin() + j * 513, grid.begin() + j * 513 + 200, u16(0));
	for (s32 mode : {1, 0})
	{
		SCOPED_TRACE(mode);
		MapRenderer& landscape = Make();
		ASSERT_TRUE(landscape.LoadGrid(HarborDesc(mode), grid.data(), 513, 513, MapRendererCaps())) << myLog.Joined();
		myLog.Clear();
		ASSERT_TRUE(landscape.CreateBamLod());
		EXPECT_GT(landscape.myBamLodWaterTriangles, 0);
		EXPECT_FALSE(landscape.myBamLodNeedsBuildingFlag);
		// At most the 129 x 129 corners of the coarsest cells, each once.
		EXPECT_LE(landscape.myBamLodVertices.size(), 129u * 129u);
		EXPECT_GT(landscape.myBamLodVertices.size(), 100u * 100u);
		const std::string line = "Creating landscape bam lod with " + std::to_string(landscape.myBamLodVertices.size())
			+ " verts and " + std::to_string(landscape.myBamLodIndices.size() / 3)
			+ " tris (water discarded tris: " + std::to_string(landscape.myBamLodWaterTriangles) + ")";
		EXPECT_TRUE(myLog.Contains(line)) << myLog.Joined();
		for (size_t t = 0; t < landscape.myBamLodIndices.size(); t += 3)
		{
			f32 highest = -1e30f;
			for (size_t k = 0; k < 3; ++k)
				highest = std::max(highest, landscape.myBamLodVertices[landscape.myBamLodIndices[t + k]].myPosition[1]);
			ASSERT_GT(highest, 0.0f) << t;
		}
		for (const MapRenderer::BamLodVertex& v : landscape.myBamLodVertices)
		{
			ASSERT_FLOAT_EQ(v.myUV[0], v.myPosition[0] / (3.0f * 512.0f));
			ASSERT_FLOAT_EQ(v.myUV[1], v.myPosition[2] / (3.0f * 512.0f));
		}
	}
}

// A tile with 25 active craters draws its base, wreck and three crater
// passes of 10, 10 and 5 craters; no crater pass at level 2; the deployment
// pass while the highlight shows; the modes built on the fly draw the base
// pass alone.
TEST_F(MapLandscapeTest, PassesOfATileFollowItsCratersLevelAndMode)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(1));
	const s32 tile = 27;
	for (s32 k = 0; k < 25; ++k)
		landscape.myCraterCells[tile].myCraters.push_back(std::make_shared<MapCrater>());
	landscape.myWreckDirectionsFlag = true;
	landscape.myTilesToUpload[tile] = true;
	std::vector<MapPass> passes;
	landscape.PlanPasses(tile, 0, passes);
	ASSERT_EQ(passes.size(), 5u);
	EXPECT_EQ(passes[0].myKind, MapPass::BASE);
	EXPECT_EQ(passes[1].myKind, MapPass::WRECK);
	const s32 counts[3] = {10, 10, 5};
	for (s32 k = 0; k < 3; ++k)
	{
		EXPECT_EQ(passes[size_t(2 + k)].myKind, MapPass::CRATERS);
		EXPECT_EQ(passes[size_t(2 + k)].myFirstCrater, 10 * k);
		EXPECT_EQ(passes[size_t(2 + k)].myCraterCount, counts[k]);
	}
	landscape.PlanPasses(tile, 2, passes);
	EXPECT_EQ(passes.size(), 2u);
	landscape.myDeployHighlight = 0.5f;
	landscape.myDeploymentMaskTiles[tile] = true;
	landscape.myRenderWreckPassFlag = false;
	landscape.PlanPasses(tile, 1, passes);
	ASSERT_EQ(passes.size(), 5u);
	EXPECT_EQ(passes[1].myKind, MapPass::CRATERS);
	EXPECT_EQ(passes.back().myKind, MapPass::DEPLOYMENT);
	landscape.myTilesToUpload[tile] = false;
	landscape.PlanPasses(tile, 1, passes);
	EXPECT_EQ(passes.size(), 2u);
	landscape.myLandscapeMode = 0;
	landscape.myTilesToUpload[tile] = true;
	landscape.PlanPasses(tile, 0, passes);
	EXPECT_EQ(passes.size(), 1u);
}

// The registers the landscape's vertex shaders read: fog, the light, the
// planes, the texture scalars, the detail-3 rows and tilings, the fades and
// the ten crater slots, free or filled by a crater pass.
TEST_F(MapLandscapeTest, VertexConstantsCarryTheViewMapAndSettings)
{
	MapLandscapeDesc desc = HarborDesc(1);
	desc.myDetailTilings[0] = 3.0f;
	desc.myDetail3Mapping[1] = 2;
	desc.myDeploymentTiling = 128.0f;
	desc.myMegamapDeploymentTiling = 48.0f;
	MapRenderer& landscape = LoadHarbor(desc);
	MapView view = FrameViewAlongX(100.0f, 50.0f, 200.0f);
	view.myFogStart = 400.0f;
	view.myFogEnd = 1400.0f;
	view.myFogThreshold = 1.5f;
	view.myFarDistance = 2000.0f;
	view.myNearDistance = 2.0f;
	landscape.SetView(view);
	f32 c[43][4];
	landscape.BuildVertexConstants(c);
	const struct
	{
		s32 myRegister;
		f32 myValues[4];
	} cases[] = {
		{8, {-1.0f / 1000.0f, 1.4f, 1.0f, 2.0f}},
		{9, {0.0f, 1.0f, 0.0f, 8.0f}},
		{10, {100.0f, 50.0f, 200.0f, 0.0f}},
		{11, {2.0f, 1.0f / 2000.0f, -1.0f, 0.0f}},
		{12, {1.0f / 1536.0f, 1.0f / 1536.0f, 1.0f / 24.0f, 0.0f}},
		{13, {3.0f, 1.0f, 128.0f, 48.0f}},
		{15, {1.0f, 0.0f, 1.0f, 10.0f}},
		{16, {1.0f, 0.0f, 1.0f, 1.0f}},
		{18, {0.0f, 1.0f, 0.0f, 0.0f}},
		{20, {426.25f - 138.24f, 0.01f, 0.0f, 0.0f}},
		{21, {1.2f * 426.25f - 138.24f, 0.01f, 0.0f, 0.0f}},
		{23, {0.0f, 0.0f, 0.0f, 1.0f}},
		{41, {0.0f, 0.0f, 0.0f, 1.0f}},
	};
	for (const auto& r : cases)
	{
		for (s32 k = 0; k < 4; ++k)
			EXPECT_FLOAT_EQ(c[r.myRegister][k], r.myValues[k]) << "c" << r.myRegister << "." << k;
	}
	// A crater pass of 2 craters fills two slots and frees the rest.
	for (s32 k = 0; k < 3; ++k)
	{
		auto crater = std::make_shared<MapCrater>();
		crater->myU = 0.1f * f32(k + 1);
		crater->myV = 0.2f;
		crater->mySize = 0.05f;
		crater->myAtlasRect[2] = 0.25f;
		landscape.myCraterCells[5].myCraters.push_back(crater);
	}
	landscape.WriteCraterSlots(5, MapPass{MapPass::CRATERS, 1, 2}, c);
	EXPECT_FLOAT_EQ(c[23][0], 0.2f);
	EXPECT_FLOAT_EQ(c[23][2], 20.0f);
	EXPECT_FLOAT_EQ(c[24][2], 0.25f);
	EXPECT_FLOAT_EQ(c[25][0], 0.3f);
	EXPECT_FLOAT_EQ(c[27][3], 1.0f);
	EXPECT_FLOAT_EQ(c[28][2], 0.0f);
}

// The landscape takes the current view's camera and fog each draw (its fog
// constants follow the environment's fog).
TEST_F(MapLandscapeTest, TheCurrentViewsCameraAndFogReachTheLandscape)
{
	QR_View view(nullptr);
	view.myCamera.myWorldMatrix.m[3][0] = 120.0f;
	view.myCamera.myWorldMatrix.m[3][2] = 340.0f;
	view.myFogStart = 60.0f;
	view.myFogEnd = 420.0f;
	view.myFogMinimum = 0.25f;
	view.myFogExponent = 3.0f;
	MapView read;
	EXPECT_FALSE(MapView::ReadCurrentView(read));
	QR_View::ourCurrentView = &view;
	EXPECT_TRUE(MapView::ReadCurrentView(read));
	QR_View::ourCurrentView = nullptr;
	EXPECT_FLOAT_EQ(read.myPosition[0], 120.0f);
	EXPECT_FLOAT_EQ(read.myPosition[2], 340.0f);
	EXPECT_FLOAT_EQ(read.myFogStart, 60.0f);
	EXPECT_FLOAT_EQ(read.myFogEnd, 420.0f);
	EXPECT_FLOAT_EQ(read.myFogThreshold, 0.25f);
	EXPECT_FLOAT_EQ(read.myFogExponent, 3.0f);
}

// Colour uploads: a tile flagged to upload writes the colours of the grid
// vertices its level stands for (level 0 directly, levels 1 and 2 through the
// reduced-to-grid map), once per level per frame; unflagged tiles write none.
TEST_F(MapLandscapeTest, ChangedTilesUploadTheColoursOfTheirLevelOncePerFrame)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(1));
	for (size_t k = 0; k < landscape.myVertexColors.size(); ++k)
		landscape.myVertexColors[k] = u32(k * 2654435761u);
	const s32 tile = 27;
	MapPatch& patch = landscape.myPatches[tile];
	EXPECT_FALSE(landscape.UploadPatchColors(patch, tile, -1, 0));
	landscape.myTilesToUpload[tile] = true;
	ASSERT_TRUE(landscape.UploadPatchColors(patch, tile, -1, 0));
	EXPECT_FALSE(landscape.UploadPatchColors(patch, tile, -1, 0));
	ASSERT_TRUE(landscape.UploadPatchColors(patch, tile, -1, 1));
	const s32 column0 = 3 * 64;
	const s32 row0 = 3 * 64;
	for (s32 k = 0; k < 4225; k += 97)
		ASSERT_EQ(patch.myColors[size_t(k)], landscape.myVertexColors[size_t(row0 + k / 65) * 513 + size_t(column0 + k % 65)]) << k;
	for (s32 k = 0; k < patch.myLevels[1].myVertexCount; k += 31)
	{
		const s32 grid = patch.myReducedToGrid[size_t(k)];
		ASSERT_EQ(patch.myColors[size_t(4225 + k)], landscape.myVertexColors[size_t(row0 + grid / 65) * 513 + size_t(column0 + grid % 65)]) << k;
	}
	// A sub-tile takes its quarter of the tile.
	MapPatch& sub = landscape.myPatches[9].mySubPatches[3];
	landscape.myTilesToUpload[9] = true;
	ASSERT_TRUE(landscape.UploadPatchColors(sub, 9, 3, 0));
	EXPECT_EQ(sub.myColors[0], landscape.myVertexColors[size_t(64 + 32) * 513 + size_t(64 + 32)]);
	// The next frame writes again.
	landscape.myFrameNumber += 1;
	EXPECT_TRUE(landscape.UploadPatchColors(patch, tile, -1, 0));
}

// Point lights of the current view brighten the ground around them within
// the visible range: by colour x (1 - distance / range), rounded and
// saturating; a light below 5 m, a light of another kind and a light outside
// the visible columns leave the ground alone; the next frame puts the lit
// tiles back to the darkening.
TEST_F(MapLandscapeTest, DynamicLightsBrightenTheGroundAroundThem)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(0));
	const s32 column = 100;
	const s32 row = 140;
	const size_t at = size_t(row) * 513 + size_t(column);
	QR_View view(nullptr);
	QR_View::ourCurrentView = &view;
	struct Case
	{
		s32 myType;
		f32 myRange;
		f32 myRed;
		s32 myLastColumn; // of the visible range
		u32 myCentre; // the colour under the light
	};
	const Case cases[] = {
		{QR_LIGHT_POINT, 4.9f, 1.0f, 512, Map::NEUTRAL_COLOR},
		{QR_LIGHT_DIRECTIONAL, 30.0f, 1.0f, 512, Map::NEUTRAL_COLOR},
		{QR_LIGHT_POINT, 6.0f, 0.2f, 90, Map::NEUTRAL_COLOR},
		// Red 0x7f + 51, green 0x7f + 128 = 0xff, blue unchanged.
		{QR_LIGHT_POINT, 6.0f, 0.2f, 512, 0x7fb2ff7fu},
		// Red saturates.
		{QR_LIGHT_POINT, 5.0f, 1.0f, 512, 0x7fffff7fu},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "type " << c.myType << " range " << c.myRange << " last column " << c.myLastColumn);
		QR_Light light;
		light.myType = c.myType;
		light.myRange = c.myRange;
		light.myPosition[0] = 3.0f * f32(column);
		light.myPosition[1] = f32(ourHeights[at]) / 512.0f;
		light.myPosition[2] = 3.0f * f32(row);
		light.myColor[0] = c.myRed;
		light.myColor[1] = 0.5f;
		light.myColor[2] = 0.0f;
		view.myLights = {&light};
		const s32 columns[2] = {0, c.myLastColumn};
		const s32 rows[2] = {0, 512};
		landscape.PrepareFrame(columns, rows);
		EXPECT_EQ(landscape.myVertexColors[at], c.myCentre);
		EXPECT_EQ(landscape.myTilesToUpload[Map::TileOf(column, row)], c.myCentre != Map::NEUTRAL_COLOR);
		// Three vertices away (9 m) lies beyond every light here.
		EXPECT_EQ(landscape.myVertexColors[at + 3], Map::NEUTRAL_COLOR);
	}
	view.myLights.clear();
	const s32 all[2] = {0, 512};
	landscape.PrepareFrame(all, all);
	EXPECT_EQ(landscape.myVertexColors[at], Map::NEUTRAL_COLOR);
	QR_View::ourCurrentView = nullptr;
}

// "Ground.DebugChangedGroundTiles" shows the changed tiles red, the tiles
// this frame's lights, highlight or rectangles flagged green and the others
// black (alpha 247), and uploads every tile.
TEST_F(MapLandscapeTest, TheChangedTilesViewColoursEachTileByItsState)
{
	MapRenderer& landscape = LoadHarbor(HarborDesc(0));
	const s32 all[2] = {0, 512};
	landscape.PrepareFrame(all, all);
	landscape.myChangedTiles[5] = true;
	// A rectangle inside tile 6 (x 1152 to 1344, z 0 to 192).
	landscape.AddColorRect(1200.0f, 30.0f, 1260.0f, 90.0f);
	landscape.myDebugChangedTilesFlag = true;
	landscape.PrepareFrame(all, all);
	const struct
	{
		s32 myColumn;
		s32 myRow;
		u32 myColor;
	} cases[] = {
		{5 * 64 + 10, 10, 0xf7ff0000u},
		{6 * 64 + 1, 63, 0xf700ff00u},
		{7 * 64 + 10, 7 * 64 + 10, 0xf7000000u},
	};
	for (const auto& c : cases)
		EXPECT_EQ(landscape.myVertexColors[size_t(c.myRow) * 513 + size_t(c.myColumn)], c.myColor) << c.myColumn << ", " << c.myRow;
	for (bool flag : landscape.myTilesToUpload)
		EXPECT_TRUE(flag);
}
