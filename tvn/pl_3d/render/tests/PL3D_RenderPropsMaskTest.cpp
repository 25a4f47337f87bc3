// "GeneratePropsMaskGPU" on GL (headless, llvmpipe) over the harbor with huts
// standing in its cells: the drawn mask against the one "GeneratePropsMask"
// works out on the processor for the same world (per pixel, at most 0.1 %
// off), both 1024 x 1024 and mirrored alike; and the harbor's trees drawn
// as the outlines of their circles.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "TV3D_MaskRendererGpu.h"
#include "TV3D_SpeedTree.h"
#include "TV3D_SpeedTreeForest.h"
#include "TV3D_SpeedTreeObject.h"
#include "TV3D_SpeedTreeTemplateData.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Matrix33.h"
#include "QR_Console.h"
#include "QR_MainObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

TEST_F(PL3D_RenderFrameTest, TheGpuPropsMaskDrawsTheMaskTheProcessorWorksOut)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	// Rows of huts on dry ground, each in the cell of its position.
	std::vector<PL3D_Rep*> huts;
	for (const f32 start : {300.0f, 702.0f, 1098.0f})
	{
		for (s32 k = 0; k < 6; ++k)
		{
			const f32 x = start + 25.0f * f32(k);
			const f32 z = 900.0f + 30.0f * f32(k % 3);
			const f32 position[3] = {x, myMap->GetY(myMap->GetHeightMap(), x, z, false, false), z};
			PL3D_Rep* hut = world->CreateModel(QC_Matrix33(), "models/hut.qrb", position, 0.0f);
			ASSERT_NE(hut, nullptr) << myLog.Joined();
			const s32 cell = s32(x / world->GetCellSizeX()) + s32(z / world->GetCellSizeZ()) * world->GetCellCountX();
			(void)world->GetCells()[cell].myReps.Add(hut);
			huts.push_back(hut);
		}
	}
	// The huts posed where they stand.
	myRender->UpdateCamera(false);
	myRender->Render(true, false);

	auto run = [&](const char* aCommand, const char* anArguments) {
		std::vector<const QR_ConsoleCommand*> commands;
		EXPECT_EQ(QR_Console::ourConsole->FindCommands(aCommand, commands), 1);
		char text[QR_Console::TEXT_SIZE];
		std::snprintf(text, sizeof(text), "%s", anArguments);
		const bool okFlag = !commands.empty() && commands[0]->myHandler(text);
		EXPECT_TRUE(okFlag) << text << "\n" << myLog.Joined();
		return std::string(text);
	};
	EXPECT_EQ(run("GeneratePropsMaskGPU", "gpu_mask.tga (1024,1024) (0,0,513,513)").rfind("GeneratePropsMaskGPU: Success! (", 0), 0u);
	EXPECT_EQ(run("GeneratePropsMask", "cpu_mask (1024,1024) (0,0,513,513)").rfind("GeneratePropsMask: Success! (", 0), 0u);

	QC_Image* gpu = QC_ImageFactory::LoadImage("gpu_mask.tga", 24, -1, -1);
	QC_Image* cpu = QC_ImageFactory::LoadImage("cpu_mask.tga", 24, -1, -1);
	ASSERT_NE(gpu, nullptr);
	ASSERT_NE(cpu, nullptr);
	ASSERT_EQ(gpu->myWidth, 1024);
	ASSERT_EQ(cpu->myWidth, 1024);
	s32 off = 0;
	s32 marked = 0;
	for (s32 y = 0; y < 1024; ++y)
	{
		for (s32 x = 0; x < 1024; ++x)
		{
			u8 a[4] = {};
			u8 b[4] = {};
			EXPECT_TRUE(gpu->GetPixelRGBA(x, y, a));
			EXPECT_TRUE(cpu->GetPixelRGBA(x, y, b));
			off += a[0] != b[0] ? 1 : 0;
			marked += a[0] == 255 ? 1 : 0;
		}
	}
	// Each hut marks pixels around its place (the water alone would pass
	// the comparison).
	for (const PL3D_Rep* hut : huts)
	{
		const f32* at = hut->myModel->myMatrix.m[3];
		const s32 column = 1023 - s32(at[0] / 1.5f);
		const s32 row = s32(at[2] / 1.5f);
		s32 hutMarks = 0;
		for (s32 y = row - 4; y <= row + 4; ++y)
			for (s32 x = column - 4; x <= column + 4; ++x)
			{
				u8 rgba[4] = {};
				hutMarks += gpu->GetPixelRGBA(x, y, rgba) && rgba[0] == 255 ? 1 : 0;
			}
		EXPECT_GT(hutMarks, 0) << at[0] << " " << at[2];
	}
	EXPECT_LE(off, 1024 * 1024 / 1000) << "marked " << marked;
	QC_Image::Delete(gpu);
	QC_Image::Delete(cpu);
	for (PL3D_Rep* hut : huts)
		delete hut;
}

TEST_F(PL3D_RenderFrameTest, TheGpuPropsMaskMarksTheTreesOutlines)
{
	PL3D_World* world = myRender->CreateWorld(myMap, nullptr, nullptr, nullptr, nullptr, nullptr);
	ASSERT_NE(world, nullptr) << myLog.Joined();
	ASSERT_TRUE(world->InitAndLoadSpeedTrees("maps/harbor/speedtree.ice"));
	const TV3D_SpeedTree* trees = TV3D_SpeedTree::ourInstance;
	ASSERT_NE(trees, nullptr);
	std::vector<const QR_ConsoleCommand*> commands;
	ASSERT_EQ(QR_Console::ourConsole->FindCommands("GeneratePropsMaskGPU", commands), 1);
	char text[QR_Console::TEXT_SIZE] = "gpu_trees.tga (2048,2048) (0,0,513,513) noProps noWater";
	ASSERT_TRUE(commands[0]->myHandler(text)) << text << "\n" << myLog.Joined();
	QC_Image* mask = QC_ImageFactory::LoadImage("gpu_trees.tga", 24, -1, -1);
	ASSERT_NE(mask, nullptr);
	ASSERT_EQ(mask->myWidth, 2048);
	const f32 pixel = 1536.0f / 2048.0f;
	// Each tree's circle: the pixels along its outline are marked, nothing
	// else is.
	struct Circle
	{
		f32 myX, myZ, myRadius;
	};
	std::vector<Circle> circles;
	for (s32 f = 0; f < trees->GetForestCount(); ++f)
		for (const TV3D_SpeedTreeObject* tree : trees->GetForest(f)->myTrees)
		{
			const f32* box = tree->GetTemplate()->myBoundingBox;
			// The harbor's trees are about 7 units wide: circles of about
			// two pixels across.
			const f32 radius = std::max(box[3] - box[0], box[5] - box[2]) * tree->mySizeFactor
				* TV3D_MaskRendererGpu::TREE_RADIUS_FACTOR * 0.5f;
			circles.push_back({tree->myPosition[0], tree->myPosition[2], radius});
		}
	ASSERT_EQ(circles.size(), 8u);
	auto marked = [&](s32 aColumn, s32 aRow) {
		u8 rgba[4] = {};
		return mask->GetPixelRGBA(aColumn, aRow, rgba) && rgba[0] == 255;
	};
	std::vector<s32> outline(circles.size(), 0);
	s32 stray = 0;
	for (s32 row = 0; row < 2048; ++row)
		for (s32 column = 0; column < 2048; ++column)
		{
			if (!marked(column, row))
				continue;
			// Image column j stands for x = 1536 - K - j K.
			const f32 x = 1536.0f - pixel - f32(column) * pixel;
			const f32 z = f32(row) * pixel;
			bool nearFlag = false;
			for (size_t c = 0; c < circles.size(); ++c)
			{
				const f32 off = std::hypot(x - circles[c].myX, z - circles[c].myZ) - circles[c].myRadius;
				if (std::fabs(off) <= 1.5f * pixel)
				{
					++outline[c];
					nearFlag = true;
				}
			}
			stray += nearFlag ? 0 : 1;
		}
	EXPECT_EQ(stray, 0);
	for (size_t c = 0; c < circles.size(); ++c)
	{
		// The outline's length in pixels, give or take.
		const f32 length = 2.0f * 3.14159265f * circles[c].myRadius / pixel;
		EXPECT_GE(f32(outline[c]), 0.5f * length) << circles[c].myX << " " << circles[c].myZ << " r "
												  << circles[c].myRadius;
	}
	QC_Image::Delete(mask);
}
