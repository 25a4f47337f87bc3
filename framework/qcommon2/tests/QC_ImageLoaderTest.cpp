/*
 * Runs real image files through the factory's loaders and savers and compares the results byte by
 * byte. A manifest drives the loading tests: each record names a fixture, the arguments to load it
 * with, and either the expected shape or the expected error code. The saving tests write into a
 * temporary folder and read the file back, so they cover header, pixel order and error code
 * together. The BMP saver is used directly, without a factory.
 */
#include "QC_BMPSaver.h"
#include "QC_ImageError.h"
#include "QC_ImageFactory.h"
#include "QC_ImageTestSupport.h"
#include "QC_Memory.h"
#include "QC_TGASaver.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	typedef std::vector<u8> Bytes;

	class QC_ImageLoaderTest : public testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(QC_ImageFactory::Create()); }
		void TearDown() override { QC_ImageFactory::Destroy(); }

		// Arguments left at -1 keep what the file itself has; raw files have no header to take
		// them from.
		static QC_Image* Load(const std::string& aPath, s32 aBits = -1, s32 aWidth = -1, s32 aHeight = -1)
		{
			return QC_ImageFactory::Load(QC_ImageFactory::GetInstance(), aPath.c_str(), aBits, aWidth, aHeight);
		}
		// Text that is not a number becomes 0, which is also a valid field value, so a misplaced
		// manifest column shows up as a wrong expectation and not as a parse error.
		static s32 Number(const std::string& aText) { return s32(std::strtol(aText.c_str(), nullptr, 10)); }
	};

	// The manifest of tools/fixtures/make_images.py: records of one kind.
	std::vector<std::vector<std::string>> ImageManifest(const std::string& aKind)
	{
		return QF_TestManifestLines(QC_TestImageFixture("manifest.txt"), aKind);
	}
}

TEST_F(QC_ImageLoaderTest, EveryFixtureDecodesToPillowsPixels)
{
	// Fields 2 to 4 are the depth, width and height asked for, 5 to 7 those expected, and 8 is the
	// tolerance for alpha.
	for (const std::vector<std::string>& record : ImageManifest("load"))
	{
		const std::string& name = record[1];
		QC_TestImageOwner image(Load(QC_TestImageFixture(name), Number(record[2]), Number(record[3]), Number(record[4])));
		ASSERT_NE(image.get(), nullptr) << name << ": code " << QC_ImageFactory::GetLastError();
		EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_OK);
		EXPECT_EQ(image->myBitsPerPixel, u32(Number(record[5]))) << name;
		EXPECT_EQ(image->myWidth, Number(record[6])) << name;
		EXPECT_EQ(image->myHeight, Number(record[7])) << name;
		s32 tolerance = Number(record[8]);
		std::string expected = QF_TestDiskFile(QC_TestImageFixture(name + ".expect"));
		// Fatal, because the loop below indexes the expected bytes by the image's size. It also
		// ends the test for the records that follow.
		ASSERT_EQ(std::size_t(image->mySize), expected.size()) << name;
		// Stops after five differences, so one wrongly decoded image does not flood the output.
		s32 mismatches = 0;
		for (s32 i = 0; i < image->mySize && mismatches < 5; ++i)
		{
			// The cast matters where char is signed: a byte of 200 would otherwise read as -56.
			s32 want = u8(expected[std::size_t(i)]);
			s32 got = image->myData[i];
			// Alpha is byte 0 of each 32-bit pixel. With a tolerance of 1, byte 4 may differ by
			// one, while byte 5, the red of the same pixel, must match exactly.
			bool alphaFlag = image->myBitsPerPixel == 32 && i % 4 == 0;
			s32 allowed = alphaFlag ? tolerance : 0;
			if (got - want > allowed || want - got > allowed)
			{
				++mismatches;
				ADD_FAILURE() << name << ": byte " << i << " (pixel " << i / image->myBytesPerPixel << ") is " << got
							  << ", Pillow gives " << want;
			}
		}
	}
}

TEST_F(QC_ImageLoaderTest, BrokenFilesAndMissingArgumentsFailWithTheirCodes)
{
	for (const std::vector<std::string>& record : ImageManifest("fail"))
	{
		const std::string& name = record[1];
		// Created anew for each record, so a message logged for an earlier file cannot satisfy
		// this one.
		LogCapture log;
		QC_TestImageOwner image(Load(QC_TestImageFixture(name), Number(record[2]), Number(record[3]), Number(record[4])));
		EXPECT_EQ(image.get(), nullptr) << name;
		s32 code = Number(record[5]);
		EXPECT_EQ(QC_ImageFactory::GetLastError(), code) << name;
		// A DDS file that cannot be found has no header to complain about, so only the other
		// failures are expected to log one of these lines.
		if (name.ends_with(".dds") && code != QC_IMAGE_FILE_NOT_FOUND)
		{
			EXPECT_TRUE(log.Contains(code == QC_IMAGE_UNSUPPORTED ? "Unsupported DDS format" : "Bad DDS header"))
				<< name << "\n" << log.Joined();
		}
	}
	QC_TestImageOwner none(Load(QC_TestImageFixture("raw_rgb.raw")));
	EXPECT_STREQ(QC_ImageFactory::GetErrorText(QC_ImageFactory::GetLastError()),
		"The load/save arguments for width, height or bpp are invalidin the image import/export. Are you trying to "
		"load a RAW or R32file without specifying width/height/bpp?");
}

TEST_F(QC_ImageLoaderTest, SavingABottomUpTgaWritesTheFilesPixelDataAndLeavesTheImage)
{
	QF_TestFolder folder;
	for (const char* name : {"tga_rgb_bottomup.tga", "tga_rgba_bottomup.tga", "tga_16.tga", "tga_grey.tga"})
	{
		std::string source = QF_TestDiskFile(QC_TestImageFixture(name));
		QC_TestImageOwner image(Load(QC_TestImageFixture(name)));
		ASSERT_NE(image.get(), nullptr) << name;
		// Images hold red first and TGA files blue first, so saving has to reorder bytes.
		// Comparing with this copy catches a saver that does so in the image and does not undo it.
		Bytes before(image->myData, image->myData + image->mySize);
		std::string target = folder.Join(std::string("new/") + name);
		ASSERT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), target.c_str(), image.get(), -1)) << name;
		EXPECT_EQ(Bytes(image->myData, image->myData + image->mySize), before) << name;
		std::string written = QF_TestDiskFile(target);
		// The file is the 18-byte TGA header and the pixels, nothing more. Comparing from byte 18
		// also requires a fixture without an image ID or colour map.
		ASSERT_EQ(written.size(), 18 + std::size_t(image->mySize)) << name;
		EXPECT_EQ(written.substr(18), source.substr(18, std::size_t(image->mySize))) << name;
		// Type 3 is uncompressed grey and 2 uncompressed colour. Byte 17 holds the number of alpha
		// bits, and its clear origin bits mean that the bottom row comes first.
		EXPECT_EQ(u8(written[2]), image->myBitsPerPixel == 8 ? 3 : 2) << name;
		EXPECT_EQ(u8(written[16]), image->myBitsPerPixel) << name;
		EXPECT_EQ(u8(written[17]), image->myBitsPerPixel == 32 ? 8 : 0) << name;
		EXPECT_EQ(written.substr(12, 4), source.substr(12, 4)) << name;
	}
}

TEST_F(QC_ImageLoaderTest, RawSavingWritesThePixelBytesAndReportsAnUncreatableFile)
{
	QF_TestFolder folder;
	QC_TestImageOwner image(QC_TestImage(16, 3, 2, {1, 2, 3, 4, 5}));
	std::string target = folder.Join("map/heights.raw");
	ASSERT_TRUE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), target.c_str(), image.get(), -1));
	// A raw file has no header: 3 x 2 pixels of two bytes make exactly 12 bytes.
	EXPECT_EQ(QF_TestDiskFile(target), std::string(reinterpret_cast<char*>(image->myData), 12));

	// A plain file takes the name the path needs for a folder, so nothing can be created beneath
	// it.
	QF_TestWriteDiskFile(folder.Join("plain"), "x");
	std::string blocked = folder.Join("plain/inside.raw");
	EXPECT_FALSE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), blocked.c_str(), image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_FILE_NOT_FOUND);
	EXPECT_FALSE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), blocked.c_str(), image.get(), -1));
	std::string tga = folder.Join("plain/inside.tga");
	EXPECT_FALSE(QC_ImageFactory::Save(QC_ImageFactory::GetInstance(), tga.c_str(), image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_FILE_NOT_FOUND);
}

TEST(QC_BMPSaver, RowsArePaddedToFourBytesAndStoredBlueFirst)
{
	QC_TestImageOwner image(QC_Image::Create(24, 5, 2));
	for (s32 i = 0; i < image->mySize; ++i)
		image->myData[i] = u8(i + 1);
	QC_BMPSaver saver;
	u8* file = nullptr;
	u32 length = 0;
	ASSERT_TRUE(saver.BuildFile(image.get(), file, length));
	// Five pixels take 15 bytes and are padded to 16, so two rows after the 54-byte header make 86
	// bytes.
	ASSERT_EQ(length, 54u + 16u * 2u);
	Bytes bytes(file, file + length);
	// BuildFile hands over a buffer that the caller must release with QC_Free, so the bytes are
	// copied out first.
	QC_Free(file);
	auto u32At = [&](std::size_t anOffset) {
		return u32(bytes[anOffset]) | (u32(bytes[anOffset + 1]) << 8) | (u32(bytes[anOffset + 2]) << 16) |
			(u32(bytes[anOffset + 3]) << 24);
	};
	EXPECT_EQ(bytes[0], 'B');
	EXPECT_EQ(bytes[1], 'M');
	EXPECT_EQ(u32At(2), length);
	EXPECT_EQ(u32At(10), 54u);
	EXPECT_EQ(u32At(14), 40u);
	EXPECT_EQ(u32At(18), 5u);
	EXPECT_EQ(u32At(22), 2u);
	EXPECT_EQ(bytes[26] | (bytes[27] << 8), 1);
	EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24);
	for (std::size_t at = 30; at < 54; ++at)
		EXPECT_EQ(bytes[at], 0) << at;
	// The image's first row first, each pixel B, G, R, one zero byte of padding.
	EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.begin() + 54 + 16),
		(Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 0}));
	// The second row starts at byte 70. Its first pixel is 16, 17, 18, so blue 18 comes first;
	// byte 85 is that row's padding.
	EXPECT_EQ(bytes[54 + 16], 18);
	EXPECT_EQ(bytes[54 + 31], 0);

	QF_TestFolder folder;
	std::string target = folder.Join("thumb.bmp");
	ASSERT_TRUE(saver.Save(target.c_str(), image.get(), nullptr));
	EXPECT_EQ(saver.GetLastError(), QC_IMAGE_OK);
	EXPECT_EQ(QF_TestDiskFile(target), std::string(bytes.begin(), bytes.end()));
}

TEST(QC_BMPSaver, OnlyTwentyFourBitImagesAreBuilt)
{
	QC_BMPSaver saver;
	for (u32 bits : {8u, 16u, 32u})
	{
		QC_TestImageOwner image(QC_TestImage(bits, 2, 2, {1}));
		// Both outputs start with values other than null and 0, to show that a refusal resets
		// them. The pointer is compared but not read through.
		u8* file = reinterpret_cast<u8*>(&saver);
		u32 length = 99;
		EXPECT_FALSE(saver.BuildFile(image.get(), file, length)) << bits;
		EXPECT_EQ(file, nullptr);
		EXPECT_EQ(length, 0u);
		EXPECT_EQ(saver.GetLastError(), QC_IMAGE_UNSUPPORTED);
		EXPECT_FALSE(saver.Save("never.bmp", image.get(), nullptr));
		EXPECT_EQ(saver.GetLastError(), QC_IMAGE_UNSUPPORTED);
	}
}
