// "GeneratePropsMaskGPU" on GL (headless, llvmpipe) over the harbor with huts
// standing in its cells: the drawn mask against the one "GeneratePropsMask"
// works out on the processor for the same world (per pixel, at most 0.1 %
// off), both 1024 x 1024 and mirrored alike.
#include "PL3D_RenderFrameFixture.h"

#include "PL3D_Rep.h"
#include "PL3D_World.h"

#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QC_Matrix33.h"
#include "QR_Console.h"
#include "QR_MainObject.h"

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
