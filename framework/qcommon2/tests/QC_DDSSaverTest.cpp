/*
 * Saves small generated pictures through the image factory and the DDS saver, then reads the files
 * back as raw bytes and compares the header fields at their fixed offsets. The fixture creates the
 * factory before each test and destroys it afterwards, and its temporary folder receives the
 * output. Compressed files are also loaded again and compared with the source pixels. The failure
 * tests pair a returned false with the last error code and the logged text.
 */
#include "QC_DDSSaver.h"

#include "QC_ImageError.h"
#include "QC_ImageFactory.h"
#include "QC_ImageTestSupport.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
	class QC_DDSSaverTest : public testing::Test
	{
	protected:
		// A fatal failure here makes gtest skip the test body, so no test runs without the
		// factory.
		void SetUp() override { ASSERT_TRUE(QC_ImageFactory::Create()); }
		void TearDown() override { QC_ImageFactory::Destroy(); }

		// Joins four bytes, lowest first, as DDS headers are little-endian: 7C 00 00 00 gives
		// 0x7C. The cast to u8 stops a negative char from spreading its sign into the higher
		// bytes. The caller must have at least four bytes left at anOffset.
		static u32 At(const std::string& aFile, std::size_t anOffset)
		{
			return u32(u8(aFile[anOffset])) | (u32(u8(aFile[anOffset + 1])) << 8) | (u32(u8(aFile[anOffset + 2])) << 16) |
				(u32(u8(aFile[anOffset + 3])) << 24);
		}

		// A smooth picture of the depth, 16 x 8.
		static QC_Image* Picture(u32 aBits)
		{
			QC_Image* image = QC_Image::Create(32, 16, 8);
			for (s32 i = 0; i < 16 * 8; ++i)
			{
				// The picture is built with 4 bytes per pixel and converted afterwards. The values
				// depend on the column alone and stay within a byte: at column 15 they are 220,
				// 240, 140 and 90. The gentle slopes keep the loss of block compression small.
				u8* pixel = image->myData + i * 4;
				pixel[0] = u8(100 + (i % 16) * 8);
				pixel[1] = u8((i % 16) * 16);
				pixel[2] = u8(200 - (i % 16) * 4);
				pixel[3] = u8(60 + (i % 16) * 2);
			}
			EXPECT_TRUE(image->ConvertTo(aBits));
			// The caller owns the image; the tests hand it to a QC_TestImageOwner.
			return image;
		}

		QF_TestFolder myFolder;
	};
}

TEST(QC_DDSSaverOptions, EachDepthHasItsDefault)
{
	// 12 is no depth with an entry of its own; it shows the fallback.
	const std::pair<u32, const char*> cases[] = {
		{8, "-a8"}, {16, "-u555"}, {24, "-24 dxt1c"}, {32, "-32 dxt5"}, {12, "-32 dxt3"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(QC_DDSSaver::GetDefaultOptions(c.first), c.second) << c.first;
}

TEST_F(QC_DDSSaverTest, TheFactoryWritesTheFormatOfTheImagesDepth)
{
	struct Case
	{
		u32 myBits;
		u32 myPixelFlags;
		const char* myFourCC;
		u32 myBitCount;
		u32 myDataSize;
	};
	// Compressed sizes count blocks of 4 x 4 pixels: 16 x 8 makes 4 x 2 blocks, at 8 bytes each
	// for DXT1 (64) and 16 for DXT5 (128). The uncompressed formats have no FourCC but a bit
	// count; for the compressed ones it is the reverse.
	const Case cases[] = {
		{8, 0x2, "\0\0\0\0", 8, 16 * 8},
		{16, 0x40, "\0\0\0\0", 16, 16 * 8 * 2},
		{24, 0x4, "DXT1", 0, 4 * 2 * 8},
		{32, 0x4, "DXT5", 0, 4 * 2 * 16},
	};
	for (const Case& c : cases)
	{
		QC_TestImageOwner image(Picture(c.myBits));
		// Kept to show that saving leaves the caller's pixels unchanged, though the file may need
		// another format or byte order.
		std::string before(reinterpret_cast<char*>(image->myData), std::size_t(image->mySize));
		// The "out" folder does not exist at first, so the save has to create it. The capital
		// extension must still select the DDS saver.
		std::string path = myFolder.Join("out/picture" + std::to_string(c.myBits) + ".DDS");
		ASSERT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), path.c_str(), image.get(), -1)) << c.myBits;
		EXPECT_EQ(std::string(reinterpret_cast<char*>(image->myData), std::size_t(image->mySize)), before);
		std::string file = QF_TestDiskFile(path);
		// 128 is the 4-byte magic plus the 124-byte header. This must be an ASSERT, because the
		// reads below index into the file.
		ASSERT_EQ(file.size(), 128 + std::size_t(c.myDataSize)) << c.myBits;
		EXPECT_EQ(file.substr(0, 4), "DDS ");
		EXPECT_EQ(At(file, 4), 124u);
		EXPECT_EQ(At(file, 12), 8u);
		EXPECT_EQ(At(file, 16), 16u);
		EXPECT_EQ(At(file, 80), c.myPixelFlags) << c.myBits;
		// The explicit length of 4 is needed: built from the pointer alone, the string of zero
		// bytes would be empty.
		EXPECT_EQ(file.substr(84, 4), std::string(c.myFourCC, 4)) << c.myBits;
		EXPECT_EQ(At(file, 88), c.myBitCount) << c.myBits;
		EXPECT_EQ(At(file, 108), 0x1000u);
		if (c.myBits == 8)
		{
			EXPECT_EQ(At(file, 104), 0xFFu);
			EXPECT_EQ(file.substr(128), before);
		}
		else if (c.myBits == 16)
		{
			EXPECT_EQ(At(file, 92), 0x7C00u);
			// Little-endian words in the file, high byte first in the image.
			EXPECT_EQ(u8(file[128]), image->myData[1]);
			EXPECT_EQ(u8(file[129]), image->myData[0]);
		}
		else
		{
			// 0x80000 marks the field at offset 20 as the size of the whole compressed data rather
			// than the pitch of a row.
			EXPECT_EQ(At(file, 8) & 0x80000u, 0x80000u);
			EXPECT_EQ(At(file, 20), c.myDataSize);
			// Loading at the depth of the source gives both images the same layout, so they
			// compare byte by byte. The tolerance of 10 allows for lossy compression.
			QC_TestImageOwner back(QC_ImageFactory::LoadImage(path.c_str(), s32(c.myBits), -1, -1));
			ASSERT_NE(back.get(), nullptr);
			for (s32 i = 0; i < image->mySize; ++i)
				EXPECT_NEAR(back->myData[i], image->myData[i], 10) << c.myBits << " byte " << i;
		}
	}
}

TEST_F(QC_DDSSaverTest, OptionsChooseTheFormatAndConvertDefaultsToDxt3)
{
	QC_TestImageOwner image(Picture(32));
	QC_DDSSaver saver;
	std::string path = myFolder.Join("three.dds");
	ASSERT_TRUE(saver.Save(path.c_str(), image.get(), "-32 dxt3"));
	EXPECT_EQ(QF_TestDiskFile(path).substr(84, 4), "DXT3");
	// Surrounding blanks are skipped, and the format may be named without a depth.
	ASSERT_TRUE(saver.Save(path.c_str(), image.get(), "  dxt1c  "));
	EXPECT_EQ(QF_TestDiskFile(path).substr(84, 4), "DXT1");

	std::string source = myFolder.Join("source.tga");
	ASSERT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), source.c_str(), image.get(), -1));
	std::string converted = myFolder.Join("deep/converted.dds");
	// Null options give DXT3 here, whereas the factory's save of a 32-bit image gives DXT5.
	ASSERT_TRUE(QC_DDSSaver::Convert(converted.c_str(), source.c_str(), nullptr));
	EXPECT_EQ(QF_TestDiskFile(converted).substr(84, 4), "DXT3");
	ASSERT_TRUE(QC_DDSSaver::Convert(converted.c_str(), source.c_str(), "-a8"));
	EXPECT_EQ(At(QF_TestDiskFile(converted), 80), 0x2u);
	EXPECT_FALSE(QC_DDSSaver::Convert(converted.c_str(), myFolder.Join("none.tga").c_str(), nullptr));
	// Convert is called without an object, yet saver reports its failure: the last error is
	// shared, not kept per saver.
	EXPECT_EQ(saver.GetLastError(), QC_IMAGE_FILE_NOT_FOUND);

	LogCapture log;
	EXPECT_FALSE(saver.Save(path.c_str(), image.get(), "-32 dxt9"));
	EXPECT_EQ(saver.GetLastError(), QC_IMAGE_UNSUPPORTED);
	EXPECT_TRUE(log.Contains("Unknown DDS option 'dxt9'")) << log.Joined();
}

TEST_F(QC_DDSSaverTest, AFolderThatCannotBeMadeFailsWithCode1)
{
	// A regular file stands where a folder is needed, so "plain/sub" cannot be created.
	QF_TestWriteDiskFile(myFolder.Join("plain"), "x");
	QC_TestImageOwner image(Picture(24));
	std::string path = myFolder.Join("plain/sub/out.dds");
	LogCapture log;
	EXPECT_FALSE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), path.c_str(), image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_FILE_NOT_FOUND);
	EXPECT_TRUE(log.Contains("Failed to create directory for file " + path)) << log.Joined();
	EXPECT_TRUE(log.Contains("Failed to save image " + path)) << log.Joined();
}
