// The water's prepared textures against numpy (tools/fixtures/
// water_reference.py): the depth texture's bytes from a synthetic height
// grid for the high-end and the low-end water, the normal and height map's
// correction, and the noise picture a missing map gives.
#include "TV3D_Water.h"

#include "QC_Image.h"

#include "LogCapture.h"
#include "TV3D_WaterReference.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

	// The image's pixels as words of their four bytes, byte 0 highest.
	void locWritePixels(std::ofstream& anOut, const QC_Image& anImage)
	{
		char word[16];
		for (s32 i = 0; i < anImage.myWidth * anImage.myHeight; ++i)
		{
			const u8* p = anImage.myData + std::size_t(i) * 4;
			std::snprintf(word, sizeof(word), "%02x%02x%02x%02x\n", p[0], p[1], p[2], p[3]);
			anOut << word;
		}
	}
}

TEST(TV3D_WaterTexturesTest, TheDepthTextureBytesOfBothQualitiesMatchNumpy)
{
	TestTempFolder folder;
	// Heights 0 to 15.6 in a pattern, deep and dry cells and the border rows.
	std::vector<u16> grid(513 * 513);
	for (s32 r = 0; r < 513; ++r)
		for (s32 c = 0; c < 513; ++c)
			grid[std::size_t(r) * 513 + std::size_t(c)] = u16((r * 37 + c * 11 + (r * c) % 97) % 8000);
	std::vector<u32> texels(512 * 512);
	for (bool highFlag : {true, false})
	{
		TV3D_Water::BuildDepthTexels(grid.data(), 4.0f, highFlag, texels.data());
		const std::string path = folder.Path() + (highFlag ? "/depth_high.txt" : "/depth_low.txt");
		{
			std::ofstream out(path);
			out << "4.0 " << (highFlag ? 1 : 0) << '\n';
			for (u16 sample : grid)
				out << sample << '\n';
			char word[16];
			for (u32 texel : texels)
			{
				std::snprintf(word, sizeof(word), "%08x\n", texel);
				out << word;
			}
		}
		const std::string verdict = TV3D_RunWaterReference("depth", path);
		EXPECT_EQ(verdict.rfind("OK:", 0), 0u) << verdict;
	}
	// The border carries 1100: 255, 255, 255 and the rest, 335, cut to 255.
	TV3D_Water::BuildDepthTexels(grid.data(), 4.0f, true, texels.data());
	EXPECT_EQ(texels[0], 0xFFFFFFFFu);
}

TEST(TV3D_WaterTexturesTest, TheNormalMapCorrectionAndTheNoiseOfAMissingMapMatchNumpy)
{
	TestTempFolder folder;
	LogCapture log;
	QC_Image* image = QC_Image::Create(32, 16, 8);
	ASSERT_NE(image, nullptr);
	for (s32 i = 0; i < 16 * 8 * 4; ++i)
		image->myData[i] = u8(i * 29 + 7);
	QC_Image* noise = TV3D_Water::MakeNoiseImage();
	ASSERT_NE(noise, nullptr);
	ASSERT_EQ(noise->myWidth, 256);
	u32 second = 0;
	std::memcpy(&second, noise->myData + 4, 4);
	EXPECT_EQ(second, 1234567u);
	for (QC_Image* picture : {image, noise})
	{
		const std::string path = folder.Path() + "/normal.txt";
		{
			std::ofstream out(path);
			out << picture->myWidth << ' ' << picture->myHeight << '\n';
			locWritePixels(out, *picture);
			TV3D_Water::CorrectNormalHeightImage(*picture);
			locWritePixels(out, *picture);
		}
		const std::string verdict = TV3D_RunWaterReference("normal", path);
		EXPECT_EQ(verdict.rfind("OK:", 0), 0u) << verdict;
	}
	QC_Image::Delete(image);
	QC_Image::Delete(noise);

	// A map that cannot be loaded says so (the noise picture takes its place).
	TV3D_Water water;
	water.LoadAndCorrectNormalHeightTex("effects/water/missing_normals.tga");
	EXPECT_TRUE(log.Contains("MAPTEAM: Could not load water file effects/water/missing_normals.tga")) << log.Joined();
}
