// "GeneratePropsMask" over the loaded harbor with crates standing in its
// cells: the written mask against its golden image. With TVN_GOLDEN_FOLDER
// set (tools/fixtures/check_golden_images.py) the mask is also written there
// as "harbor_props_mask.bmp"; run alone, the test checks that the crates and
// the harbor's water are marked and dry open ground is not.
#include "PL3D_WorldRepsTestSupport.h"

#include "PL3D_Rep.h"

#include "PLCO_Map.h"
#include "QC_BMPSaver.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Matrix33.h"
#include "QR_MainObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
	EXPECT_TRUE(commands[0]->myHandler(text));
	EXPECT_EQ(std::string(text).rfind("GeneratePropsMask: Success! (", 0), 0u) << text;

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
