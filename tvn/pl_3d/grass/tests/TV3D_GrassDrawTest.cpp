// The harbor's meadow grass drawn on GL (headless, llvmpipe) as the world
// loads it from the map: from 10 units above the ground (every cell within
// reach drawn), from 40 (the height fade halves the visibility and the
// reach) and from 50 (nothing drawn, no buffer locked), with "GrassStats"
// printing the frame's figures. With TVN_GOLDEN_FOLDER set the frames go
// there for check_golden_images.py.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Grass.h"
#include "PL3D_World.h"
#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"

#include "Ice.h"
#include "QI_Time.h"
#include "QR_Console.h"

#include <cstdio>
#include <vector>

namespace
{
	// The camera aHeight above the meadow at (700, z), looking north and
	// down by aPitch.
	void locOverMeadow(PL3D_Render& aRender, const PLCO_Map& aMap, f32 aZ, f32 aHeight, f32 aPitch)
	{
		const f32 ground = aMap.GetY(aMap.GetHeightMap(), 700.0f, aZ, false, false);
		PL3D_Render::PlaceCamera(aRender.GetCamera(), {700.0f, ground + aHeight, aZ}, 0.0f, aPitch);
	}
}

TEST_F(PL3D_RenderFrameTest, TheHarborsMeadowGrassIsDrawnNearAndFadesWithTheCamerasHeight)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(InitEnvironment()) << myLog.Joined();
	world->myRenderGrassFlag = true;
	QC_GrowingArray<TV3D_GrassLayerDesc> layers;
	(void)layers.Init(2, 2);
	PL3D_ReadGrassTypes(Ice::GetMember(ourMission->GetMapData(), "myGrassData", Ice::FAIL_LOG), layers);
	ASSERT_EQ(layers.Count(), 1);
	ASSERT_TRUE(world->LoadGrassLayers(layers));
	TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
	ASSERT_NE(manager, nullptr) << myLog.Joined();
	ASSERT_EQ(manager->GetLayers().Count(), 1);
	TV3D_GrassLayer* layer = manager->GetLayers()[0];
	ASSERT_NE(layer->myMaterial, nullptr) << myLog.Joined();
	EXPECT_GT(layer->myTotalQuads, 100000);
	const auto frame = [this](const char* aName) {
		// A still clock: the sway and the camera's speed stand.
		QI_Time::ourRealElapsedTime = 0.0;
		QI_Time::ourElapsedTime = 0.1f;
		QI_Time::ourCurrentTime = 12.0f;
		return DrawFrame(aName);
	};

	// 10 units: the near meadow in blades, every cell within reach drawn.
	locOverMeadow(*myRender, *myMap, 560.0f, 10.0f, 0.3f);
	(void)frame("harbor_grass_10");
	EXPECT_FLOAT_EQ(layer->myVisibility, 1.0f);
	EXPECT_GT(layer->myQuadsDrawn, 5000) << myLog.Joined();
	EXPECT_GT(layer->myDrawCalls, 0);
	const s32 nearQuads = layer->myQuadsDrawn;
	// "GrassStats" prints the frame's figures.
	std::vector<const QR_ConsoleCommand*> commands;
	ASSERT_EQ(QR_Console::ourConsole->FindCommands("GrassStats", commands), 1);
	char line[QR_Console::TEXT_SIZE] = {};
	EXPECT_TRUE(commands[0]->myHandler(line));
	char expected[QR_Console::TEXT_SIZE];
	std::snprintf(expected, sizeof(expected), "Grass: RAM(%dkb (0kbGPU) Quads(%d (%dcpu/0gpu)) Drawcalls(%d (%dcpu/0gpu)",
		layer->myRamBytes / 1024, nearQuads, nearQuads, layer->myDrawCalls, layer->myDrawCalls);
	EXPECT_STREQ(line, expected);
	RecordProperty("GrassStats", line);

	// 40 units: half visible, drawn only within 0.75 of the reach.
	locOverMeadow(*myRender, *myMap, 520.0f, 40.0f, 0.55f);
	(void)frame("harbor_grass_40");
	EXPECT_NEAR(layer->myVisibility, 0.5f, 0.02f);
	EXPECT_GT(layer->myQuadsDrawn, 0);
	const f32 reach = (layer->myCellRadius + layer->myFarDistance) * (0.5f + 0.5f * layer->myVisibility);
	s32 within = 0;
	for (s32 i = 0; i < TV3D_GrassLayer::CELL_COUNT; ++i)
		if (TV3D_GrassLayer::IsCellVisible(i) && TV3D_GrassLayer::GetCellDistance2(i) <= reach * reach)
			within += layer->myCells[i].myQuads.Count();
	EXPECT_EQ(layer->myQuadsDrawn, within);

	// 50 units: nothing drawn, no lock taken.
	locOverMeadow(*myRender, *myMap, 520.0f, 50.0f, 0.6f);
	(void)frame(nullptr);
	EXPECT_EQ(layer->myLocks, 0);
	EXPECT_EQ(layer->myQuadsDrawn, 0);
	EXPECT_EQ(layer->myDrawCalls, 0);
}
