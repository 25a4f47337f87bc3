// "GeneratePropsMask" over the loaded harbor with crates standing in its
// cells: the written mask against its golden image, the reply's time the
// seconds the command took; and a cut-out model of a
// LightWave object standing in for a prop. With TVN_GOLDEN_FOLDER
// set (tools/fixtures/check_golden_images.py) the mask is also written there
// as "harbor_props_mask.bmp"; run alone, the test checks that the crates and
// the harbor's water are marked and dry open ground is not; and the
// harbor's trees marked where they stand, unless left out ("noTrees"), the
// trees' mask equal to the numpy reference of their discs
// (tools/fixtures/tree_mask_reference.py).
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_Rep.h"
#include "PL3D_ScriptVerdict.h"
#include "TV3D_MaskRenderer.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "PLCO_Map.h"
#include "QC_BMPSaver.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Matrix33.h"
#include "QI_Time.h"
#include "QR_MainObject.h"
#include "QR_Mesh.h"
#include "QR_TemplateObject.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST_F(PL3D_WorldRepsTest, TheHarborsPropsMaskMarksItsPropsAndWater)
{
	const bool factoryMadeFlag = !QC_ImageFactory::GetInstance() && QC_ImageFactory::Create();
	PL3D_World& world = LoadWorld();
	const PLCO_Map* map = PLCO_Map::GetInstance();
	ASSERT_NE(map, nullptr);
	// Three rows of crates on dry ground, one crate under each pixel's
	// point (every 6 units, off the crate's diagonal), each in the cell of
	// its position.
	std::vector<PL3D_Rep*> crates;
	for (const f32 start : {300.2f, 702.2f, 1098.2f})
	{
		for (s32 k = 0; k < 12; ++k)
		{
			const f32 x = start + 6.0f * f32(k);
			const f32 z = 900.1f + 6.0f * f32(k % 3);
			const f32 position[3] = {x, map->GetY(map->GetHeightMap(), x, z, false, false), z};
			PL3D_Rep* crate = world.CreateModel(QC_Matrix33(), "models/crate.qrb", position, 0.0f);
			ASSERT_NE(crate, nullptr);
			const s32 cell = s32(x / world.GetCellSizeX()) + s32(z / world.GetCellSizeZ()) * world.GetCellCountX();
			(void)world.GetCells()[cell].myReps.Add(crate);
			crates.push_back(crate);
		}
	}

	std::vector<const QR_ConsoleCommand*> commands;
	ASSERT_EQ(myConsole.FindCommands("GeneratePropsMask", commands), 1);
	char text[QR_Console::TEXT_SIZE] = "harbor_props_mask (256,256) (0,0,513,513)";
	// The frame clock on the performance counter, as in the program: the
	// reply's seconds are the time the command took, not its ticks.
	const bool timeMadeFlag = !QI_Time::GetInstance() && QI_Time::Create();
	const auto began = std::chrono::steady_clock::now();
	EXPECT_TRUE(commands[0]->myHandler(text));
	const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
	if (timeMadeFlag)
		QI_Time::Destroy();
	EXPECT_EQ(std::string(text).rfind("GeneratePropsMask: Success! (", 0), 0u) << text;
	double seconds = -1.0;
	EXPECT_EQ(std::sscanf(text, "GeneratePropsMask: Success! (%lfs)", &seconds), 1) << text;
	EXPECT_GE(seconds, 0.0) << text;
	EXPECT_LE(seconds, took + 0.1) << text;

	QC_Image* mask = QC_ImageFactory::LoadImage("harbor_props_mask.tga", 24, -1, -1);
	ASSERT_NE(mask, nullptr);
	EXPECT_EQ(mask->myWidth, 256);
	// The file is mirrored: world x of column i is (255 - i) x 6.
	auto marked = [&](f32 anX, f32 aZ) {
		u8 rgba[4] = {};
		EXPECT_TRUE(mask->GetPixelRGBA(255 - s32(anX / 6.0f), s32(aZ / 6.0f), rgba));
		return rgba[0] == 255;
	};
	for (const PL3D_Rep* crate : crates)
		EXPECT_TRUE(marked(crate->myModel->myMatrix.m[3][0], crate->myModel->myMatrix.m[3][2]))
			<< crate->myModel->myMatrix.m[3][0];
	EXPECT_FALSE(marked(500.0f, 900.0f)) << "open ground between the crates";
	EXPECT_TRUE(marked(348.0f, 1200.0f)) << "the harbor's pond lies under water";
	if (const char* folder = std::getenv("TVN_GOLDEN_FOLDER"); folder && folder[0])
	{
		const std::string path = std::string(folder) + "/harbor_props_mask.bmp";
		QC_BMPSaver saver;
		EXPECT_TRUE(saver.Save(path.c_str(), mask, "")) << path;
	}
	QC_Image::Delete(mask);
	if (factoryMadeFlag)
		QC_ImageFactory::Destroy();
}

TEST_F(PL3D_WorldRepsTest, ACutOutModelStandsInForAPropInTheMask)
{
	const std::string cube = std::string(TVN_LWO_FIXTURES) + "/cube.lwo";
	QC_Matrix44 placed;
	placed.m[3][0] = 600.0f;
	placed.m[3][1] = 10.0f;
	placed.m[3][2] = 300.0f;
	TV3D_MaskRenderer renderer;
	QR_MainObject* cutOut = renderer.CreateDummyMainObjectFromLWO(cube.c_str(), &placed.m[0][0]);
	ASSERT_NE(cutOut, nullptr) << myLog.Joined();
	// The cube's eight corners at distance sqrt(3), its six faces cut into
	// twelve triangles.
	const QR_TemplateObject& made = *cutOut->myTemplate;
	EXPECT_EQ(std::string(made.myName).rfind("cutout_", 0), 0u) << made.myName;
	EXPECT_NEAR(made.myBoundRadius, std::sqrt(3.0f), 1e-5f);
	ASSERT_EQ(made.myBoneCount, 1u);
	EXPECT_EQ(made.myBones[0].myMesh->myVertexCount, 8u);
	EXPECT_EQ(made.myBones[0].myMesh->myIndexCount, 36u);
	EXPECT_EQ(cutOut->myMatrix.m[3][0], 600.0f);
	// A second cut-out of the same file shares the template.
	QR_MainObject* again = renderer.CreateDummyMainObjectFromLWO(cube.c_str(), &placed.m[0][0]);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again->myTemplate, cutOut->myTemplate);
	delete again;
	// In the mask, the cut-out marks the ground it covers.
	renderer.AddProp(cutOut);
	QC_Image* image = renderer.RenderMaskImage(false, true, true, 1536, 1536, 190, 90, 15, 15);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->myData[300 * 1536 + 600], 255);
	EXPECT_EQ(image->myData[300 * 1536 + 603], 0);
	QC_Image::Delete(image);
	delete cutOut;
	const std::string missing = "props/none_cut.lwo";
	EXPECT_EQ(renderer.CreateDummyMainObjectFromLWO(missing.c_str(), &placed.m[0][0]), nullptr);
	EXPECT_EQ(myLog.CountContaining("Couldn't find cut alpha ground LWO: props/none_cut.lwo"), 1);
}

TEST_F(PL3D_WorldRepsTest, NoPropsWithCutLwosMasksTheCutOutsAlone)
{
	const bool factoryMadeFlag = !QC_ImageFactory::GetInstance() && QC_ImageFactory::Create();
	PL3D_World& world = LoadWorld();
	// The crate's cut-out (the fixture cube, two units wide) beside its
	// model file in the data folder.
	std::filesystem::copy_file(std::string(TVN_LWO_FIXTURES) + "/cube.lwo", "models/crate_cut.lwo",
		std::filesystem::copy_options::overwrite_existing);
	const f32 position[3] = {600.2f, 0.0f, 300.1f};
	PL3D_Rep* crate = world.CreateModel(QC_Matrix33(), "models/crate.qrb", position, 0.0f);
	ASSERT_NE(crate, nullptr);
	const s32 cell
		= s32(position[0] / world.GetCellSizeX()) + s32(position[2] / world.GetCellSizeZ()) * world.GetCellCountX();
	(void)world.GetCells()[cell].myReps.Add(crate);
	std::vector<const QR_ConsoleCommand*> commands;
	ASSERT_EQ(myConsole.FindCommands("GeneratePropsMask", commands), 1);
	const struct
	{
		const char* myOptions;
		u8 myExpected;
	} cases[] = {{"noProps noWater", 0}, {"noProps cutLWOs noWater", 255}};
	for (const auto& c : cases)
	{
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "cut_mask (256,256) (0,0,513,513) %s", c.myOptions);
		EXPECT_TRUE(commands[0]->myHandler(text)) << text;
		QC_Image* mask = QC_ImageFactory::LoadImage("cut_mask.tga", 24, -1, -1);
		ASSERT_NE(mask, nullptr);
		u8 rgba[4] = {};
		EXPECT_TRUE(mask->GetPixelRGBA(255 - 100, 50, rgba));
		EXPECT_EQ(rgba[0], c.myExpected) << c.myOptions;
		QC_Image::Delete(mask);
	}
	if (factoryMadeFlag)
		QC_ImageFactory::Destroy();
}

TEST_F(PL3D_WorldRepsTest, TheHarborsTreesAreMarkedInThePropsMaskUnlessLeftOut)
{
	const bool factoryMadeFlag = !QC_ImageFactory::GetInstance() && QC_ImageFactory::Create();
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(world.InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"));
	ASSERT_NE(TV3D_SpeedTree::ourInstance, nullptr);
	ASSERT_EQ(TV3D_SpeedTree::ourInstance->GetTreeCount(), 8) << myLog.Joined();
	std::vector<const QR_ConsoleCommand*> commands;
	ASSERT_EQ(myConsole.FindCommands("GeneratePropsMask", commands), 1);
	auto mask = [&](const char* anArguments, f32 anX, f32 aZ) {
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", anArguments);
		EXPECT_TRUE(commands[0]->myHandler(text)) << text;
		QC_Image* image = QC_ImageFactory::LoadImage("harbor_trees_mask.tga", 24, -1, -1);
		EXPECT_NE(image, nullptr);
		u8 rgba[4] = {};
		if (image)
			EXPECT_TRUE(image->GetPixelRGBA(1023 - s32(anX / 1.5f), s32(aZ / 1.5f), rgba));
		QC_Image::Delete(image);
		return rgba[0] == 255;
	};
	// 1.5 units a pixel over the two forests: the eastern forest's own pine
	// at (1000, 400) and the grove's palm at (640, 760) are marked, open
	// ground between them is not.
	const char* area = "harbor_trees_mask (1024,1024) (200,120,150,150)";
	EXPECT_TRUE(mask(area, 1000.0f, 400.0f));
	EXPECT_TRUE(mask(area, 640.0f, 760.0f));
	EXPECT_FALSE(mask(area, 820.0f, 580.0f));
	EXPECT_FALSE(mask("harbor_trees_mask (1024,1024) (200,120,150,150) noTrees", 1000.0f, 400.0f));
	if (factoryMadeFlag)
		QC_ImageFactory::Destroy();
}

TEST_F(PL3D_WorldRepsTest, TheHarborsTreeMaskEqualsTheReferenceDiscs)
{
	const bool factoryMadeFlag = !QC_ImageFactory::GetInstance() && QC_ImageFactory::Create();
	PL3D_World& world = LoadWorld();
	ASSERT_TRUE(world.InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"));
	const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	ASSERT_NE(trees, nullptr);
	// The trees as the mask reads them, for the reference.
	TestTempFolder folder;
	{
		std::ofstream out(folder.Path() + "/trees.txt");
		for (s32 f = 0; f < trees->GetForestCount(); ++f)
			for (const TV3D_SpeedTreeObject* tree : trees->GetForest(f)->myTrees)
			{
				if (!tree || !tree->GetTemplate())
					continue;
				const f32* box = tree->GetTemplate()->myBoundingBox;
				char line[256];
				std::snprintf(line, sizeof(line), "tree %.9g %.9g %.9g %.9g %.9g %.9g\n", tree->myPosition[0],
					tree->myPosition[1], tree->myPosition[2], box[3] - box[0], box[5] - box[2], tree->mySizeFactor);
				out << line;
			}
	}
	std::vector<const QR_ConsoleCommand*> commands;
	ASSERT_EQ(myConsole.FindCommands("GeneratePropsMask", commands), 1);
	char text[QR_Console::TEXT_SIZE] = "tree_discs (1024,1024) (0,0,513,513) noProps noWater";
	ASSERT_TRUE(commands[0]->myHandler(text)) << text;
	QC_Image* mask = QC_ImageFactory::LoadImage("tree_discs.tga", 24, -1, -1);
	ASSERT_NE(mask, nullptr);
	ASSERT_EQ(mask->myWidth, 1024);
	ASSERT_EQ(mask->myHeight, 1024);
	std::vector<u8> red(size_t(1024) * 1024);
	for (s32 y = 0; y < 1024; ++y)
		for (s32 x = 0; x < 1024; ++x)
		{
			u8 rgba[4] = {};
			EXPECT_TRUE(mask->GetPixelRGBA(x, y, rgba));
			red[size_t(y) * 1024 + size_t(x)] = rgba[0];
		}
	QC_Image::Delete(mask);
	std::ofstream(folder.Path() + "/mask.raw", std::ios::binary)
		.write(reinterpret_cast<const char*>(red.data()), std::streamsize(red.size()));
	const std::string verdict = PL3D_ScriptVerdict(
		std::string(TVN_SYSTEM_PYTHON) + " " + TVN_TREE_MASK_REFERENCE + " check '" + folder.Path() + "'");
	EXPECT_EQ(verdict.rfind("OK", 0), 0u) << verdict;
	if (factoryMadeFlag)
		QC_ImageFactory::Destroy();
}
