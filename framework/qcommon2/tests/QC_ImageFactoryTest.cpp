/*
 * Checks how the factory picks a loader or saver by a path's extension, converts and scales images
 * on the way, and reports failures. Fakes play the filters: they record the arguments passed on to
 * them and return a code chosen by the test. Load and Save are static and take the factory as an
 * argument, while the outcome goes into a last error kept per thread, which tests read with
 * GetLastError. The fixture gives each of its tests a fresh factory. The factory owns what is
 * registered, so the raw pointers kept here are good only until Destroy or a failed registration.
 */
#include "QC_ImageFactory.h"

#include "QC_IImageLoader.h"
#include "QC_IImageSaver.h"
#include "QC_ImageError.h"
#include "QC_ImageTestSupport.h"
#include "QC_TGALoader.h"
#include "QC_TGASaver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace
{
	// A loader of one extension that hands out a copy of a given image, or
	// fails with a given code, and counts its deletions.
	class FakeLoader : public QC_IImageLoader
	{
	public:
		FakeLoader(const char* anExtension, s32* aDeletions = nullptr) : myExtension(anExtension), myDeletions(aDeletions) {}
		// Deletes myImage as well, so a test that assigns an image hands it over and must not
		// delete it itself.
		~FakeLoader() override
		{
			if (myDeletions)
				++*myDeletions;
			QC_Image::Delete(myImage);
		}
		const char* const* GetExtensions(s32& aCountOut) const override
		{
			aCountOut = 1;
			// The member doubles as an array of one entry, so the returned address is good for as
			// long as the loader lives.
			return &myExtension;
		}
		// The asked depth and size are recorded but not acted on, which leaves converting and
		// scaling to the factory.
		QC_Image* Load(const char* aPath, s32 aBits, s32 aWidth, s32 aHeight, s32 a0, s32 a1, s32 a2, s32 a3) override
		{
			myPath = aPath;
			myArguments = {aBits, aWidth, aHeight, a0, a1, a2, a3};
			myLastError = myImage ? QC_IMAGE_OK : myFailure;
			// The caller gets a copy, so converting or scaling it leaves myImage alone and a
			// second load starts from the same pixels.
			return QC_Image::Clone(myImage);
		}
		s32 GetLastError() const override { return myLastError; }

		const char* myExtension;
		s32* myDeletions;
		QC_Image* myImage = nullptr;
		s32 myFailure = QC_IMAGE_CORRUPT;
		s32 myLastError = QC_IMAGE_OK;
		std::string myPath;
		std::vector<s32> myArguments;
	};

	// The saving counterpart: it writes no file, keeps what it was handed for later comparison,
	// and succeeds unless a test sets myFailure to another code.
	class FakeSaver : public QC_IImageSaver
	{
	public:
		FakeSaver(const char* anExtension, s32* aDeletions = nullptr) : myExtension(anExtension), myDeletions(aDeletions) {}
		~FakeSaver() override
		{
			if (myDeletions)
				++*myDeletions;
		}
		const char* const* GetExtensions(s32& aCountOut) const override
		{
			aCountOut = 1;
			return &myExtension;
		}
		bool Save(const char* aPath, QC_Image* anImage, const char* anOptions) override
		{
			myPath = aPath;
			// Read during the call, because a converted copy need not outlive it. Afterwards
			// mySavedImage serves for comparing addresses, not for reading through.
			mySavedBits = anImage->myBitsPerPixel;
			mySavedImage = anImage;
			myOptions = anOptions;
			myLastError = myFailure;
			return myFailure == QC_IMAGE_OK;
		}
		s32 GetLastError() const override { return myLastError; }

		const char* myExtension;
		s32* myDeletions;
		s32 myFailure = QC_IMAGE_OK;
		s32 myLastError = QC_IMAGE_OK;
		std::string myPath;
		u32 mySavedBits = 0;
		const QC_Image* mySavedImage = nullptr;
		// Starts as something other than null, so a null here after a save proves that Save ran
		// and was given no options.
		const char* myOptions = "unset";
	};

	class QC_ImageFactoryTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Create keeps an existing instance and still returns true, so an instance left from
			// earlier has to go first or its registrations would show up in this test.
			QC_ImageFactory::Destroy();
			ASSERT_TRUE(QC_ImageFactory::Create());
			myFactory = QC_ImageFactory::GetInstance();
			// A fatal failure in SetUp keeps the test body from running with a null myFactory.
			ASSERT_NE(myFactory, nullptr);
		}
		void TearDown() override { QC_ImageFactory::Destroy(); }

		// The factory takes ownership of the loader. The returned pointer is borrowed, for setting
		// up the fake and reading what it recorded.
		FakeLoader* AddLoader(const char* anExtension)
		{
			FakeLoader* loader = new FakeLoader(anExtension);
			EXPECT_TRUE(myFactory->AddLoader(loader));
			return loader;
		}
		FakeSaver* AddSaver(const char* anExtension)
		{
			FakeSaver* saver = new FakeSaver(anExtension);
			EXPECT_TRUE(myFactory->AddSaver(saver));
			return saver;
		}

		QC_ImageFactory* myFactory = nullptr;
	};
}

TEST(QC_ImageFactoryErrors, EveryCodeHasItsTextAndOthersAreInvalid)
{
	// Codes are written as plain numbers to tie each to its text. 8 and -1 lie just past either
	// end of the range and must give the fallback text.
	const std::pair<s32, const char*> cases[] = {
		{0, "No errors in image importer/exporter"},
		{1, "The image file was not found/could not be created"},
		{2, "The image file was corrupted"},
		{3, "The image file contains features unsupported by the filter"},
		{4, "An internal error has occurred (Out of memory)"},
		{5, "The load/save arguments for width, height or bpp are invalidin the image import/export. Are you trying to "
			"load a RAW or R32file without specifying width/height/bpp?"},
		{6, "An internal error occurred in the image filter"},
		{7, "No filter found for the specified image type"},
		{8, "INVALID ERROR DESCRIPTION!"},
		{-1, "INVALID ERROR DESCRIPTION!"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(QC_ImageFactory::GetErrorText(c.first), c.second) << c.first;
}

TEST_F(QC_ImageFactoryTest, ExtensionsMatchIgnoringCaseAndOnlyAfterTheLastSeparator)
{
	FakeSaver* saver = AddSaver("FAK");
	// A second saver for the same extension is accepted, but lookups keep answering with the one
	// registered first.
	FakeSaver* second = AddSaver("FAK");
	FakeLoader* loader = AddLoader("FAK");
	struct Case
	{
		const char* myPath;
		bool myFoundFlag;
	};
	// Both slash kinds count as separators, so a dot in a folder name gives no extension. The
	// whole extension has to match: neither the longer "faka" nor the shorter "fa" finds "FAK".
	const Case cases[] = {
		{"a/b.FAK", true},
		{"a/b.fak", true},
		{"a\\b.Fak", true},
		{"a.fak/b", false},
		{"a.fak\\b", false},
		{"b", false},
		{"b.faka", false},
		{"b.fa", false},
		{"b.", false},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(myFactory->FindSaver(c.myPath), c.myFoundFlag ? saver : nullptr) << c.myPath;
		EXPECT_EQ(myFactory->FindLoader(c.myPath), c.myFoundFlag ? loader : nullptr) << c.myPath;
	}
	EXPECT_NE(myFactory->FindSaver("x.fak"), second);
	for (const char* path : {"shots/a.TGA", "shots/a.tga", "shots/a.Tga"})
	{
		// The cast yields null both for a missing filter and for one of another class, so one
		// check covers both.
		EXPECT_NE(dynamic_cast<QC_TGASaver*>(myFactory->FindSaver(path)), nullptr) << path;
		EXPECT_NE(dynamic_cast<QC_TGALoader*>(myFactory->FindLoader(path)), nullptr) << path;
	}
}

TEST_F(QC_ImageFactoryTest, TheBuiltInFormatsAreRegistered)
{
	const char* loaded[] = {"a.tga", "a.psd", "a.raw", "a.r32", "a.dds"};
	for (const char* path : loaded)
		EXPECT_NE(myFactory->FindLoader(path), nullptr) << path;
	const char* saved[] = {"a.tga", "a.dds", "a.raw"};
	for (const char* path : saved)
		EXPECT_NE(myFactory->FindSaver(path), nullptr) << path;
	// Loading and saving cover different formats: a .psd file can be loaded but has no saver, and
	// the BMP saver is not registered here.
	EXPECT_EQ(myFactory->FindSaver("a.bmp"), nullptr);
	EXPECT_EQ(myFactory->FindSaver("a.psd"), nullptr);
}

TEST_F(QC_ImageFactoryTest, PathsWithoutALoaderOrSaverFailWithCode7AndTheirLines)
{
	AddLoader("FAK");
	AddSaver("TGA");
	LogCapture log;
	QC_TestImageOwner image(QC_TestImage(24, 1, 1, {0}));

	// The only dot stands in the folder name, so the extension is empty even though filters for
	// TGA are registered.
	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "dir.tga/name", -1, -1, -1), nullptr);
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_NO_FILTER);
	EXPECT_TRUE(log.Contains("Unknown extension: '' in file 'dir.tga/name'")) << log.Joined();

	EXPECT_FALSE(QC_ImageFactory::Save(myFactory, "dir.tga/name", image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_NO_FILTER);
	// The type is printed without quotes, so an empty extension leaves two spaces in a row.
	EXPECT_TRUE(log.Contains("No image saver found for type  in file dir.tga/name")) << log.Joined();

	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "x.png", -1, -1, -1), nullptr);
	EXPECT_TRUE(log.Contains("Unknown extension: 'png' in file 'x.png'")) << log.Joined();

	// The cast gives both list entries one type, without which the list could not be deduced.
	// Either path is refused before the extension lookup, which would have reported
	// QC_IMAGE_NO_FILTER.
	for (const char* path : {static_cast<const char*>(nullptr), ""})
	{
		EXPECT_EQ(QC_ImageFactory::Load(myFactory, path, -1, -1, -1), nullptr);
		EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_FILE_NOT_FOUND);
	}
	EXPECT_TRUE(log.Contains("NULL or empty string passed as filename to QC_ImageFactory::Load()")) << log.Joined();
	EXPECT_FALSE(QC_ImageFactory::Save(myFactory, nullptr, image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_FILE_NOT_FOUND);
	EXPECT_TRUE(log.Contains("NULL passed as filename to QC_ImageFactory::Save()")) << log.Joined();
}

TEST_F(QC_ImageFactoryTest, LoadConvertsAndScalesToTheAskedDepthAndSize)
{
	FakeLoader* loader = AddLoader("FAK");
	loader->myImage = QC_Image::Create(24, 1024, 1024);
	for (s32 i = 0; i < loader->myImage->mySize; i += 3)
	{
		// Red holds the column and green the row, both modulo 256, so a scaled pixel tells where
		// it came from. Pixel 1324 is column 300 of row 1 and stores 44, 1, 7.
		s32 pixel = i / 3;
		loader->myImage->myData[i] = u8(pixel % 1024);
		loader->myImage->myData[i + 1] = u8(pixel / 1024);
		loader->myImage->myData[i + 2] = 7;
	}
	QC_TestImageOwner image(QC_ImageFactory::Load(myFactory, "big.fak", 32, 513, 513, 1, 2, 3, 4));
	ASSERT_NE(image.get(), nullptr);
	EXPECT_EQ(loader->myArguments, (std::vector<s32>{32, 513, 513, 1, 2, 3, 4}));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_OK);
	EXPECT_EQ(image->myBitsPerPixel, 32u);
	EXPECT_EQ(image->myWidth, 513);
	EXPECT_EQ(image->myHeight, 513);
	// Nearest pixel: step 1024/513, destination i takes trunc(step/2 + i step).
	const f32 step = 1024.0f / 513.0f;
	// Destination 0 sits at 0.998 and takes column 0, destination 1 at 2.994 takes column 2,
	// destination 2 at 4.990 takes column 4.
	f32 at = step / 2.0f;
	for (s32 i = 0; i < 513; ++i, at += step)
	{
		// A 32-bit pixel is stored alpha first, so the column mark moves to byte 1 and the row
		// mark to byte 2. Alpha is 255 because the 24-bit source has none.
		std::vector<u8> pixel = QC_TestPixel(image.get(), i, 0);
		EXPECT_EQ(pixel[0], 255);
		EXPECT_EQ(pixel[1], u8(s32(at) % 1024)) << i;
	}
	at = step / 2.0f;
	for (s32 j = 0; j < 513; ++j, at += step)
		EXPECT_EQ(QC_TestPixel(image.get(), 0, j)[2], u8(s32(at))) << j;

	// -1 keeps what the file has; one side may be kept while the other changes.
	QC_TestImageOwner kept(QC_ImageFactory::LoadImage("big.fak", -1, -1, 10));
	ASSERT_NE(kept.get(), nullptr);
	EXPECT_EQ(kept->myBitsPerPixel, 24u);
	EXPECT_EQ(kept->myWidth, 1024);
	EXPECT_EQ(kept->myHeight, 10);
}

TEST_F(QC_ImageFactoryTest, LoadFailuresCarryTheLoadersCodeAndConversionFailuresCode4)
{
	FakeLoader* loader = AddLoader("FAK");
	loader->myFailure = QC_IMAGE_UNSUPPORTED;
	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "x.fak", -1, -1, -1), nullptr);
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_UNSUPPORTED);

	// The loader now succeeds, so the failures below come from the factory's own steps: depth 12
	// cannot be converted to, and width 0 cannot be scaled to.
	loader->myImage = QC_TestImage(24, 2, 2, {1});
	LogCapture log;
	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "x.fak", 12, -1, -1), nullptr);
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_OUT_OF_MEMORY);
	EXPECT_TRUE(log.Contains("Failed to convert image x.fak at load")) << log.Joined();
	// Only -1 means "keep"; 0 is taken as a real width and fails.
	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "x.fak", -1, 0, -1), nullptr);
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_OUT_OF_MEMORY);
}

TEST_F(QC_ImageFactoryTest, SavingAtAnotherDepthSavesAConvertedCopyAndLeavesTheImage)
{
	FakeSaver* saver = AddSaver("FAK");
	QC_TestImageOwner image(QC_TestImage(24, 2, 2, {10, 20, 30}));
	ASSERT_TRUE(QC_ImageFactory::Save(myFactory, "out.fak", image.get(), 32));
	EXPECT_EQ(saver->mySavedBits, 32u);
	EXPECT_NE(saver->mySavedImage, image.get());
	EXPECT_EQ(saver->myOptions, nullptr);
	EXPECT_EQ(image->myBitsPerPixel, 24u);
	EXPECT_EQ(QC_TestPixel(image.get(), 1, 1), (std::vector<u8>{10, 20, 30}));

	// Both values ask for no change of depth, so the saver gets the caller's image itself and no
	// copy is made.
	for (s32 bits : {-1, 24})
	{
		ASSERT_TRUE(QC_ImageFactory::Save(myFactory, "out.fak", image.get(), bits));
		EXPECT_EQ(saver->mySavedImage, image.get());
	}

	LogCapture log;
	saver->myFailure = QC_IMAGE_FILE_NOT_FOUND;
	EXPECT_FALSE(QC_ImageFactory::Save(myFactory, "out.fak", image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_FILE_NOT_FOUND);
	EXPECT_TRUE(log.Contains("Failed to save image out.fak. Reason: The image file was not found/could not be created"))
		<< log.Joined();
	// The saver is still set to fail with QC_IMAGE_FILE_NOT_FOUND. Getting the other code shows
	// that the failed conversion ended the save first.
	EXPECT_FALSE(QC_ImageFactory::Save(myFactory, "out.fak", image.get(), 12));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_OUT_OF_MEMORY);
}

TEST_F(QC_ImageFactoryTest, AFailedRegistrationDeletesEverythingRegistered)
{
	s32 deletions = 0;
	ASSERT_TRUE(myFactory->AddLoader(new FakeLoader("A", &deletions)));
	ASSERT_TRUE(myFactory->AddSaver(new FakeSaver("B", &deletions)));
	// One refused loader clears the savers too, hence two deletions.
	EXPECT_FALSE(myFactory->AddLoader(nullptr));
	EXPECT_EQ(deletions, 2);
	EXPECT_EQ(myFactory->FindLoader("x.a"), nullptr);
	EXPECT_EQ(myFactory->FindSaver("x.b"), nullptr);
	// The count goes from 2 to 3, so the earlier fakes are not deleted again. This also removes
	// the last fake pointing at the local counter before TearDown runs, when that counter is gone.
	ASSERT_TRUE(myFactory->AddSaver(new FakeSaver("B", &deletions)));
	EXPECT_FALSE(myFactory->AddSaver(nullptr));
	EXPECT_EQ(deletions, 3);
}

TEST_F(QC_ImageFactoryTest, WithoutAFactoryNothingLoadsAndNoCodeIsRecorded)
{
	FakeLoader* loader = AddLoader("FAK");
	loader->myFailure = QC_IMAGE_CORRUPT;
	// Plants a known code, so the checks at the end can tell "left alone" from "reset" or
	// "overwritten".
	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "x.fak", -1, -1, -1), nullptr);
	ASSERT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_CORRUPT);
	EXPECT_TRUE(QC_ImageFactory::Create());
	EXPECT_EQ(QC_ImageFactory::GetInstance(), myFactory);
	QC_ImageFactory::Destroy();
	EXPECT_EQ(QC_ImageFactory::GetInstance(), nullptr);
	QC_TestImageOwner image(QC_TestImage(8, 1, 1, {0}));
	EXPECT_EQ(QC_ImageFactory::LoadImage("x.fak", -1, -1, -1), nullptr);
	EXPECT_FALSE(QC_ImageFactory::Save(nullptr, "x.fak", image.get(), -1));
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_CORRUPT);
}

TEST_F(QC_ImageFactoryTest, EachThreadKeepsItsOwnLastCode)
{
	AddLoader("FAK")->myFailure = QC_IMAGE_CORRUPT;
	EXPECT_EQ(QC_ImageFactory::Load(myFactory, "x.fak", -1, -1, -1), nullptr);
	s32 otherCode = -1;
	std::thread other([&] {
		QC_Image* none = QC_ImageFactory::Load(myFactory, "x.bmp", -1, -1, -1);
		EXPECT_EQ(none, nullptr);
		otherCode = QC_ImageFactory::GetLastError();
	});
	// Joining first makes the other thread's write to otherCode complete and visible before it is
	// read.
	other.join();
	EXPECT_EQ(otherCode, QC_IMAGE_NO_FILTER);
	EXPECT_EQ(QC_ImageFactory::GetLastError(), QC_IMAGE_CORRUPT);
}
