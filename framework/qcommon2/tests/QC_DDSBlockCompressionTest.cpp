#include "QC_DDSBlockCompression.h"

#include "QC_DDSLoader.h"
#include "QC_ImageTestSupport.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	typedef std::vector<u8> Bytes;

	// A 4 x 4 block image of A, R, G, B pixels.
	QC_Image* BlockImage(const std::vector<Bytes>& aPixels)
	{
		QC_Image* image = QC_Image::Create(32, 4, 4);
		for (s32 k = 0; k < 16; ++k)
			std::copy(aPixels[std::size_t(k) % aPixels.size()].begin(), aPixels[std::size_t(k) % aPixels.size()].end(),
				image->myData + k * 4);
		return image;
	}

	u32 AlphaIndex(const u8* aBlock, s32 aPixel)
	{
		u64 bits = 0;
		for (s32 i = 0; i < 6; ++i)
			bits |= u64(aBlock[2 + i]) << (8 * i);
		return u32(bits >> (3 * aPixel)) & 7;
	}

	u32 ColourIndex(const u8* aBlock, s32 aPixel)
	{
		u32 bits = u32(aBlock[12]) | (u32(aBlock[13]) << 8) | (u32(aBlock[14]) << 16) | (u32(aBlock[15]) << 24);
		return (bits >> (2 * aPixel)) & 3;
	}

	u32 Colour0(const u8* aBlock) { return u32(aBlock[8]) | (u32(aBlock[9]) << 8); }
	u32 Colour1(const u8* aBlock) { return u32(aBlock[10]) | (u32(aBlock[11]) << 8); }
}

TEST(QC_EncodeDXT5, AlphaEndpointsAndIndicesFollowTheBlocksValues)
{
	struct Case
	{
		const char* myName;
		std::vector<u8> myAlphas;
		u8 myA0;
		u8 myA1;
		std::vector<u32> myIndices;
	};
	const Case cases[] = {
		{"all 128", {128}, 129, 128, {1}},
		{"0, 255 and 100", {0, 255, 100}, 100, 101, {6, 7, 0}},
		{"only 0 and 255", {0, 255}, 0, 1, {6, 7}},
		// 10 .. 80: q = (alpha - 10) * 8 / 70 through 1, 7, 6, 5, 4, 3, 2, 0, 0.
		{"10 to 80", {10, 20, 45, 79, 80}, 80, 10, {1, 7, 4, 0, 0}},
		// Six-value mode between 20 and 200 beside 0 and 255: q = (alpha - 20)
		// * 6 / 180 through 0, 2, 3, 4, 5, 1, 1.
		{"20 to 200 with extremes", {0, 20, 110, 170, 200, 255}, 20, 200, {6, 0, 4, 1, 1, 7}},
	};
	for (const Case& c : cases)
	{
		std::vector<Bytes> pixels;
		for (u8 alpha : c.myAlphas)
			pixels.push_back(Bytes{alpha, 90, 90, 90});
		QC_TestImageOwner image(BlockImage(pixels));
		u8 block[16] = {};
		ASSERT_TRUE(QC_EncodeDXT5(image.get(), block));
		EXPECT_EQ(block[0], c.myA0) << c.myName;
		EXPECT_EQ(block[1], c.myA1) << c.myName;
		for (s32 k = 0; k < 16; ++k)
			EXPECT_EQ(AlphaIndex(block, k), c.myIndices[std::size_t(k) % c.myIndices.size()]) << c.myName << " pixel " << k;
	}
}

TEST(QC_EncodeDXT5, ColourEndpointsAreTheDarkestAndBrightestPixels)
{
	// Black and white endpoints: grey 85 is one third of the way (index 3),
	// 170 two thirds (index 2); 100 lies nearest 85.
	QC_TestImageOwner image(BlockImage({{255, 0, 0, 0}, {255, 255, 255, 255}, {255, 85, 85, 85}, {255, 170, 170, 170},
		{255, 100, 100, 100}}));
	u8 block[16];
	ASSERT_TRUE(QC_EncodeDXT5(image.get(), block));
	EXPECT_EQ(Colour0(block), 0xFFFFu);
	EXPECT_EQ(Colour1(block), 0u);
	const u32 expected[5] = {1, 0, 3, 2, 3};
	for (s32 k = 0; k < 16; ++k)
		EXPECT_EQ(ColourIndex(block, k), expected[k % 5]) << k;
}

TEST(QC_EncodeDXT5, AUniformBlockGetsNudgedEndpoints)
{
	struct Case
	{
		Bytes myPixel;
		u32 myC0;
		u32 myC1;
		u32 myIndex;
	};
	const Case cases[] = {
		// Grey 128: 5-6-5 16, 32, 16; the brighter endpoint steps down in blue.
		{{255, 128, 128, 128}, 0x8410, 0x840F, 0},
		// Red only: blue and green are 0, so red steps down.
		{{255, 255, 0, 0}, 0xF800, 0xF000, 0},
		// Black: the darker endpoint steps up in blue, pixels take index 1.
		{{255, 0, 0, 0}, 0x0001, 0x0000, 1},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(BlockImage({c.myPixel}));
		u8 block[16];
		ASSERT_TRUE(QC_EncodeDXT5(image.get(), block));
		EXPECT_EQ(Colour0(block), c.myC0);
		EXPECT_EQ(Colour1(block), c.myC1);
		for (s32 k = 0; k < 16; ++k)
			EXPECT_EQ(ColourIndex(block, k), c.myIndex) << k;
	}
}

TEST(QC_EncodeDXT5, OnlyWholeBlocksOf32BitImagesAreEncoded)
{
	QC_TestImageOwner image(QC_TestImage(32, 30, 30, {200, 10, 20, 30}));
	std::vector<u8> blocks(7 * 7 * 16 + 16, 0xAB);
	ASSERT_TRUE(QC_EncodeDXT5(image.get(), blocks.data()));
	EXPECT_EQ(blocks[7 * 7 * 16 - 16], 201);
	for (std::size_t i = 7 * 7 * 16; i < blocks.size(); ++i)
		EXPECT_EQ(blocks[i], 0xAB) << i;
	std::fill(blocks.begin(), blocks.end(), 0xAB);
	QC_TestImageOwner low(QC_TestImage(32, 8, 3, {1}));
	EXPECT_TRUE(QC_EncodeDXT5(low.get(), blocks.data()));
	EXPECT_EQ(blocks[0], 0xAB);
	QC_TestImageOwner rgb(QC_TestImage(24, 8, 8, {1}));
	EXPECT_FALSE(QC_EncodeDXT5(rgb.get(), blocks.data()));
	EXPECT_EQ(blocks[0], 0xAB);
	// The other name encodes the same.
	std::vector<u8> again(blocks.size(), 0xAB);
	ASSERT_TRUE(QC_DXTCompress(image.get(), again.data()));
	ASSERT_TRUE(QC_EncodeDXT5(image.get(), blocks.data()));
	EXPECT_EQ(again, blocks);
}

TEST(QC_EncodeDXT5, AnEncodedGradientDecodesCloseToTheSource)
{
	// A smooth 32 x 16 picture whose colours lie on a line in every block:
	// each channel stays within a few steps of the source once the blocks
	// are read back by the DDS loader.
	QC_TestImageOwner image(QC_Image::Create(32, 32, 16));
	for (s32 y = 0; y < 16; ++y)
	{
		for (s32 x = 0; x < 32; ++x)
		{
			u8* pixel = image->myData + (y * 32 + x) * 4;
			pixel[0] = u8(40 + x * 5 + y);
			pixel[1] = u8(x * 8);
			pixel[2] = u8(x * 4);
			pixel[3] = u8(255 - x * 6);
		}
	}
	std::string file(128, '\0');
	const char header[] = "DDS |\0\0\0\x07\x10\x08\0";
	file.replace(0, sizeof(header) - 1, header, sizeof(header) - 1);
	file[12] = 16;
	file[16] = 32;
	file[80] = 4;
	file.replace(84, 4, "DXT5");
	file[109] = 0x10;
	std::vector<u8> blocks(8 * 4 * 16);
	ASSERT_TRUE(QC_EncodeDXT5(image.get(), blocks.data()));
	file.append(reinterpret_cast<const char*>(blocks.data()), blocks.size());
	QF_TestFolder folder;
	QF_TestWriteDiskFile(folder.Join("shadow.dds"), file);

	QC_DDSLoader loader;
	QC_TestImageOwner decoded(loader.Load(folder.Join("shadow.dds").c_str(), -1, -1, -1, -1, -1, -1, -1));
	ASSERT_NE(decoded.get(), nullptr) << loader.GetLastError();
	s32 worst = 0;
	for (s32 i = 0; i < image->mySize; ++i)
		worst = std::max(worst, std::abs(s32(decoded->myData[i]) - s32(image->myData[i])));
	EXPECT_LE(worst, 12);
}
