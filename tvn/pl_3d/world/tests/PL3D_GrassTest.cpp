// Grass types read from a grass data file and the harbor's map, the options
// text, the layers the world loads from them, and the GrassLoad and
// GrassStats console commands (GrassLoad's bounded names included).
#include "PL3D_Grass.h"

#include "TV3D_GrassLayer.h"
#include "TV3D_GrassManager.h"

#include "PL3D_WorldTestSupport.h"

#include <cstring>
#include <string>

// Goes from reading to loading in one world: the types of a data file, then three loads in a row,
// each of which has to replace the grass of the one before.
TEST_F(PL3D_WorldTest, GrassLayersComeTypeByTypeWithTheirTypesTint)
{
	Ice* root = Ice::Create("maps/harbor/harbor_grass.ice");
	ASSERT_NE(root, nullptr) << myLog.Joined();
	QC_GrowingArray<TV3D_GrassLayerDesc> layers;
	PL3D_ReadGrassTypes(Ice::GetMember(root, "myGrassData", Ice::FAIL_LOG), layers);
	// The data is deleted before the layers are checked, so the names compared below must be the
	// layers' own copies.
	Ice::Delete(root);
	ASSERT_EQ(layers.Count(), 3);
	EXPECT_STREQ(layers[0].myWeightMapFile, "maps\\harbor\\grass_meadow.tga") << "as the data compiler keeps a file name";
	EXPECT_EQ(layers[0].myColorTint[0], 10);
	EXPECT_EQ(layers[1].myColorTint[2], 30);
	EXPECT_EQ(layers[2].myColorTint[0], 40);
	EXPECT_EQ(layers[2].myColorTint[1], 0);
	// Defaults of a missing member; the options text lower-cased.
	EXPECT_EQ(layers[0].myNumBladeQuadsInTexture, 4);
	// The first type shows the values a layer starts with, the second its own: a fade distance of
	// 80 against 100, a wind factor of 2 against 0.5.
	EXPECT_EQ(layers[0].myFadeDist, 100.0f);
	EXPECT_EQ(layers[0].myWindFactor, 0.5f);
	EXPECT_EQ(layers[0].myWeightThreshold, 0.0f);
	EXPECT_EQ(layers[1].myWeightThreshold, 0.25f);
	EXPECT_EQ(layers[1].myWindFactor, 2.0f);
	EXPECT_EQ(layers[1].myFadeDist, 80.0f);
	EXPECT_EQ(layers[2].myNumBladeQuadsInTexture, 1);
	EXPECT_EQ(layers[2].myWidth, 3.0f);
	EXPECT_EQ(layers[2].myHeight, 1.0f);
	EXPECT_EQ(layers[2].myHeightFadeFactor, 1.0f);
	EXPECT_EQ(layers[2].myWindFactor, 1.0f);
	EXPECT_STREQ(layers[2].myGrassTextureFile, "");

	// The file's first weight map is the harbor meadow's, the other two do
	// not exist: each of those is refused with its line, the next still
	// tried, and the load succeeds.
	PL3D_World& world = LoadWorld();
	// True although two of the three layers are refused; the count of 1 and the two log lines
	// below show what really happened.
	EXPECT_TRUE(world.LoadGrassLayers(layers));
	ASSERT_NE(TV3D_GrassManager::GetInstance(), nullptr);
	EXPECT_EQ(TV3D_GrassManager::GetInstance()->GetLayers().Count(), 1);
	EXPECT_EQ(myLog.CountContaining("LoadGrassLayers(): Error loading grass (weightmap: maps"), 2) << myLog.Joined();
	// The harbor's own grass: its meadow.
	QC_GrowingArray<TV3D_GrassLayerDesc> harbor;
	PL3D_ReadGrassTypes(Ice::GetMember(ourMission->GetMapData(), "myGrassData", Ice::FAIL_LOG), harbor);
	ASSERT_EQ(harbor.Count(), 1);
	EXPECT_EQ(harbor[0].myNumBladeQuadsInTexture, 4);
	// The count is still 1 after this load, not 2: the meadow loaded before is gone.
	EXPECT_TRUE(world.LoadGrassLayers(harbor));
	ASSERT_NE(TV3D_GrassManager::GetInstance(), nullptr) << myLog.Joined();
	ASSERT_EQ(TV3D_GrassManager::GetInstance()->GetLayers().Count(), 1);
	// A lower bound, not an exact figure, so small changes to the weight map or the placement do
	// not break the test.
	EXPECT_GT(TV3D_GrassManager::GetInstance()->GetLayers()[0]->myTotalQuads, 100000);
	QC_GrowingArray<TV3D_GrassLayerDesc> none;
	// An empty list is a successful load too, and it leaves no grass manager at all.
	EXPECT_TRUE(world.LoadGrassLayers(none));
	EXPECT_EQ(TV3D_GrassManager::GetInstance(), nullptr);
}

TEST_F(PL3D_WorldTest, GrassLoadAddsALayerOrAnswersItsUsage)
{
	MakeWorld();
	// Compared whole with the reply, so a change of the command's wording has to be made here as
	// well.
	const std::string usage = "usage: CreateGrass weightmapFilename.tga grassTexture.dds, groundColor.dds "
							  "fadeTexture.dds 4.0 2.0 100.0 (0,0,0)";
	// 300 characters, past the 255 a name may have; the case using it expects the usage text, not
	// a shortened name.
	const std::string longName(300, 'w');
	// Each case gives the arguments, the exact reply and the number of layers afterwards. The
	// replies separate two failures: a well-formed line whose files cannot be loaded, and a line
	// that cannot be parsed, such as the fourth, which lacks its tint.
	const struct
	{
		std::string myArguments;
		std::string myReply;
		s32 myLayers;
	} cases[] = {
		{"maps/harbor/grass_meadow.tga g.dds c.dds f.dds BLADES(4) SIZE(2.0,1.5) FADE(80) (10,20,30)",
			"Grass layer loaded!", 1},
		{"w.tga g.dds c.dds f.dds BLADES(4) SIZE(2.0,1.5) FADE(80) (10,20,30)", "Couldn't load grass!", 0},
		{"w.tga", usage, 0},
		{"w.tga g.dds c.dds f.dds BLADES(4) SIZE(2.0,1.5) FADE(80)", usage, 0},
		// A name longer than its 255 characters is not a grass line.
		{longName + " g.dds c.dds f.dds BLADES(4) SIZE(2.0,1.5) FADE(80) (10,20,30)", usage, 0},
	};
	for (const auto& c : cases)
	{
		// Clears the layer of the case before, so the count checked below comes from this command
		// alone.
		TV3D_GrassManager::DestroyAll();
		// The handler reads its arguments from this buffer and writes its reply over them, hence
		// the console's full text size.
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", c.myArguments.c_str());
		std::vector<const QR_ConsoleCommand*> commands;
		ASSERT_EQ(myConsole.FindCommands("GrassLoad", commands), 1);
		(void)commands[0]->myHandler(text);
		EXPECT_EQ(std::string(text), c.myReply) << c.myArguments.substr(0, 40);
		const TV3D_GrassManager* manager = TV3D_GrassManager::GetInstance();
		// No manager counts as 0 layers, which is what the refused lines must leave behind.
		EXPECT_EQ(manager ? manager->GetLayers().Count() : 0, c.myLayers) << c.myArguments.substr(0, 40);
	}
	// GrassStats over a loaded layer.
	{
		// The loop's last case leaves no grass, so the first case's line is run again to give
		// GrassStats a layer.
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", cases[0].myArguments.c_str());
		std::vector<const QR_ConsoleCommand*> commands;
		ASSERT_EQ(myConsole.FindCommands("GrassLoad", commands), 1);
		ASSERT_TRUE(commands[0]->myHandler(text));
	}
	ASSERT_NE(TV3D_GrassManager::GetInstance(), nullptr);
	std::vector<const QR_ConsoleCommand*> stats;
	ASSERT_EQ(myConsole.FindCommands("GrassStats", stats), 1);
	char line[QR_Console::TEXT_SIZE] = {};
	EXPECT_TRUE(stats[0]->myHandler(line));
	const TV3D_GrassLayer* loaded = TV3D_GrassManager::GetInstance()->GetLayers()[0];
	char expected[QR_Console::TEXT_SIZE];
	// Only the RAM figure comes from the layer, in whole kilobytes by integer division. The other
	// numbers are 0, as this test draws no grass.
	std::snprintf(expected, sizeof(expected), "Grass: RAM(%dkb (0kbGPU) Quads(0 (0cpu/0gpu)) Drawcalls(0 (0cpu/0gpu)",
		loaded->myRamBytes / 1024);
	EXPECT_STREQ(line, expected);
	// The same command is asked again with the grass gone and must answer with its own text, not
	// fail.
	TV3D_GrassManager::DestroyAll();
	EXPECT_TRUE(stats[0]->myHandler(line));
	EXPECT_STREQ(line, "GrassStats: (no grass loaded!)");
	TV3D_GrassLayerDesc layer;
	// The line that could not be loaded above parses here: parsing looks at the form alone and
	// opens no file. SIZE gives the width first, then the height.
	ASSERT_TRUE(PL3D_ParseGrassLoad("w.tga g.dds c.dds f.dds BLADES(4) SIZE(2.0,1.5) FADE(80) (10,20,30)", layer));
	EXPECT_EQ(layer.myWidth, 2.0f);
	EXPECT_EQ(layer.myHeight, 1.5f);
	EXPECT_EQ(layer.myFadeDist, 80.0f);
	EXPECT_EQ(layer.myColorTint[2], 30);
	// The line has no field for these two factors, so they must come out as 1.
	EXPECT_EQ(layer.myHeightFadeFactor, 1.0f);
	EXPECT_EQ(layer.myWindFactor, 1.0f);
	EXPECT_STREQ(layer.myGroundSpecWeightMapFile, "");
}
