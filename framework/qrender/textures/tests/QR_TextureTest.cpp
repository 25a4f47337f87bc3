// QR_Texture through the texture recording renderer: TGA fixtures resized
// with their mip levels (expected texels from numpy), DDS fixtures loaded
// directly or refused, name variants and keys, sizes against the device
// limits, reuse by alpha kind, the fallback, cube maps, updates from
// pictures and the device-loss passes.
#include "QR_TextureRecordingRender.h"

#include "LogCapture.h"
#include "QC_ImageFactory.h"
#include "QR_Error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	const std::string ourTextureFolder = TVN_TEXTURE_FIXTURES;

	// Gives the manifest lines of one kind in file order, with the kind still in front. A manifest
	// that cannot be opened gives an empty list, which is why callers check the number of records
	// before they loop where an empty loop would pass unnoticed.
	std::vector<std::string> TextureManifest(const char* aKind)
	{
		std::ifstream manifest(ourTextureFolder + "/manifest.txt");
		std::vector<std::string> records;
		for (std::string line; std::getline(manifest, line);)
		{
			// The space is part of the prefix, so a kind does not match a longer word that begins
			// with it.
			if (line.rfind(std::string(aKind) + " ", 0) == 0)
				records.push_back(line);
		}
		return records;
	}

	// The file is a plain run of texels, all levels one after another without sizes between them.
	// The shifts read each texel as little-endian on any host: bytes 01 02 03 04 give 0x04030201.
	// An incomplete group at the end makes the read fail and is left out.
	std::vector<u32> TextureLevelsFile(const std::string& aName)
	{
		std::ifstream file(ourTextureFolder + "/" + aName + ".levels", std::ios::binary);
		std::vector<u32> texels;
		for (u8 bytes[4]; file.read(reinterpret_cast<char*>(bytes), 4);)
			texels.push_back(u32(bytes[0]) | (u32(bytes[1]) << 8) | (u32(bytes[2]) << 16) | (u32(bytes[3]) << 24));
		return texels;
	}

	// The renderer as the global one; textures made by a test are released by
	// it, and the list is empty again at the end.
	class QR_TextureTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_TRUE(QC_ImageFactory::Create());
			QR_Render::ourRenderer = &myRender;
			// Fallback name and suffixes are static state of QR_Texture, so they are emptied
			// before and after each test; a suffix left over would change the names the next test
			// tries.
			QR_Texture::SetFallbackName("");
			QR_Texture::SetNameSuffix("", false);
			QR_Texture::SetNameSuffix("", true);
			QR_SET_ERROR(0);
			myCountBefore = QR_Texture::GetCount();
		}
		void TearDown() override
		{
			// Compared while the renderer is still installed. A test that forgets one release, or
			// a failed load that leaves a texture behind, shows up here.
			EXPECT_EQ(QR_Texture::GetCount(), myCountBefore);
			QR_Texture::SetFallbackName("");
			QR_Texture::SetNameSuffix("", false);
			QR_Texture::SetNameSuffix("", true);
			QR_Render::ourRenderer = nullptr;
		}

		// Returns copies, so the result stays valid after a test clears the call log.
		std::vector<std::string> CallsStartingWith(const char* aPrefix)
		{
			std::vector<std::string> calls;
			for (const std::string& call : myRender.Calls())
			{
				if (call.rfind(aPrefix, 0) == 0)
					calls.push_back(call);
			}
			return calls;
		}

		// A 32-bit picture of w x h texels, texel i = aBase + i.
		QR_TexturePicture Picture(s32 aWidth, s32 aHeight, std::vector<u32>& aTexels, u32 aBase = 0, s32 aBits = 32)
		{
			// The picture only points into aTexels. The caller's vector must outlive every use of
			// the picture and must not be resized meanwhile.
			aTexels.resize(size_t(aWidth) * size_t(aHeight));
			// Each texel carries its own index, so a test can tell from one value which texel
			// arrived.
			for (size_t i = 0; i < aTexels.size(); ++i)
				aTexels[i] = aBase + u32(i);
			QR_TexturePicture picture;
			picture.myWidth = aWidth;
			picture.myHeight = aHeight;
			picture.myBitsPerPixel = aBits;
			picture.myPixels = aTexels.data();
			return picture;
		}

		QR_TextureRecordingRender myRender;
		s32 myCountBefore = 0;
	};
}

TEST_F(QR_TextureTest, TgaFixturesComeBackResizedWithBoxFilteredMipLevels)
{
	const std::vector<std::string> records = TextureManifest("tga");
	// The fixed number keeps a missing or shortened manifest from passing as an empty loop.
	ASSERT_EQ(records.size(), 4u);
	for (const std::string& record : records)
	{
		SCOPED_TRACE(record);
		std::istringstream fields(record);
		std::string kind, name;
		u32 flags;
		s32 quality, width, height, levelCount, alpha;
		// The order of the fields is the manifest's format: flags and quality are the input, the
		// other numbers the expected result.
		fields >> kind >> name >> flags >> quality >> width >> height >> levelCount >> alpha;
		myRender.mySettings.myTextureQuality = quality;
		const std::string path = ourTextureFolder + "/" + name;
		QR_Texture* texture = QR_Texture::GetTexture((path + ".tga").c_str(), nullptr, QR_ALPHA_OPAQUE, flags, nullptr, -1);
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->myWidth, width);
		EXPECT_EQ(texture->myHeight, height);
		EXPECT_EQ(texture->myAlphaKind, alpha);
		// The renderer keeps the levels of the last PrepareTexture call only, so they are compared
		// before the next texture is made.
		ASSERT_EQ(myRender.myLevels.size(), size_t(levelCount));
		std::vector<u32> produced;
		for (const std::vector<u32>& level : myRender.myLevels)
			produced.insert(produced.end(), level.begin(), level.end());
		const std::vector<u32> expected = TextureLevelsFile(name);
		// The sizes must agree first: std::mismatch with three iterators reads as many expected
		// texels as were produced and would run past a shorter vector.
		ASSERT_EQ(produced.size(), expected.size());
		const auto mismatch = std::mismatch(produced.begin(), produced.end(), expected.begin());
		// On a failure the message gives the index in the joined levels. For an 8 x 8 texture,
		// index 64 would be the first texel of the second level.
		EXPECT_TRUE(mismatch.first == produced.end()) << "first texel that differs: " << (mismatch.first - produced.begin());
		texture->Release();
	}
}

TEST_F(QR_TextureTest, DdsFixturesLoadDirectlyOrAreRefusedWithCodeOneAndALogLine)
{
	myRender.mySupportsDXT5Flag = true;
	for (const std::string& record : TextureManifest("dds"))
	{
		SCOPED_TRACE(record);
		std::istringstream fields(record);
		std::string kind, name;
		s32 quality, width, height, first, count, format, alpha;
		fields >> kind >> name >> quality >> width >> height >> first >> count >> format >> alpha;
		myRender.mySettings.myTextureQuality = quality;
		myRender.Calls().clear();
		const std::string path = ourTextureFolder + "/" + name;
		QR_Texture* texture = QR_Texture::GetTexture((path + ".dds").c_str(), nullptr, QR_ALPHA_OPAQUE, 1, nullptr, -1);
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->myWidth, width);
		EXPECT_EQ(texture->myHeight, height);
		EXPECT_EQ(texture->myFormat, format);
		EXPECT_EQ(texture->myAlphaKind, alpha);
		const std::vector<std::string> prepared = CallsStartingWith("PrepareTexture");
		// One call means that the direct load was enough and that the image path did not prepare
		// the texture a second time.
		ASSERT_EQ(prepared.size(), 1u);
		char line[512];
		// The name in the log has no extension although the request had one, so the path goes in
		// without ".dds".
		std::snprintf(line, sizeof(line), "PrepareTexture %s %dx%d levels=%d alpha=%d face=0", path.c_str(), width,
			height, count, alpha);
		EXPECT_EQ(prepared[0], line);
		const std::vector<std::string> loaded = CallsStartingWith("LoadSpecialTexture");
		ASSERT_EQ(loaded.size(), 1u);
		// The space after the number keeps level 1 from matching a line with level 10.
		EXPECT_NE(loaded[0].find(" first=" + std::to_string(first) + " "), std::string::npos) << loaded[0];
		texture->Release();
	}
	const std::vector<std::string> refused = TextureManifest("refused");
	ASSERT_EQ(refused.size(), 6u);
	for (const std::string& record : refused)
	{
		SCOPED_TRACE(record);
		// The rest of the line is taken whole, so the name may contain spaces.
		const std::string path = ourTextureFolder + "/" + record.substr(std::string("refused ").size());
		myRender.Calls().clear();
		// Code and log start fresh for each record; otherwise the error of the previous file could
		// satisfy the checks for this one.
		QR_SET_ERROR(0);
		LogCapture log;
		EXPECT_EQ(QR_Texture::GetTexture((path + ".dds").c_str(), nullptr, QR_ALPHA_OPAQUE, 1, nullptr, -1), nullptr);
		// A refused file must not reach the device at all, not even with a size taken from its
		// header.
		EXPECT_TRUE(CallsStartingWith("PrepareTexture").empty());
		EXPECT_EQ(QR_Error::GetLastError(), 1);
		EXPECT_EQ(std::string(QR_Error::GetErrorDetails()), path);
		EXPECT_TRUE(log.Contains("DDS file " + path + " refused"));
	}
}

TEST_F(QR_TextureTest, KeysKeepTheCaseAndDropTheExtension)
{
	std::vector<u32> texels;
	QR_TexturePicture picture = Picture(4, 4, texels);
	QR_Texture* grass = QR_Texture::GetTexture("textures/grass.tga", nullptr, 0, QR_TEXTURE_FROM_PICTURE, &picture, -1);
	// Both extensions are cut off, so this request finds the first texture and adds a reference to
	// it instead of making another.
	QR_Texture* sameGrass = QR_Texture::GetTexture("textures/grass.dds", nullptr, 0, QR_TEXTURE_FROM_PICTURE, &picture, -1);
	// The backslash becomes a slash, but the capital letters stay and make this a key of its own.
	QR_Texture* otherGrass = QR_Texture::GetTexture("Textures\\Grass.dds", nullptr, 0, QR_TEXTURE_FROM_PICTURE, &picture, -1);
	QR_Texture* keyed = QR_Texture::GetTexture("textures/stone", "grass-key", 0, QR_TEXTURE_FROM_PICTURE, &picture, -1);
	// An explicit key replaces the name in the lookup: the request for another name still returns
	// the texture made as "textures/stone".
	QR_Texture* sameKey = QR_Texture::GetTexture("textures/other", "grass-key", 0, QR_TEXTURE_FROM_PICTURE, &picture, -1);
	ASSERT_NE(grass, nullptr);
	EXPECT_EQ(sameGrass, grass);
	EXPECT_EQ(grass->GetRefCount(), 2);
	ASSERT_NE(otherGrass, nullptr);
	EXPECT_NE(otherGrass, grass);
	EXPECT_STREQ(otherGrass->myName, "Textures/Grass");
	EXPECT_EQ(sameKey, keyed);
	// Every successful request gave a reference, so a texture that was returned twice is also
	// released twice.
	for (QR_Texture* texture : {grass, sameGrass, otherGrass, keyed, sameKey})
		texture->Release();
}

TEST_F(QR_TextureTest, NameVariantsAreTriedWithTheSuffixesFirst)
{
	struct Case
	{
		const char* myThreadSuffix;
		const char* myGlobalSuffix;
		std::vector<std::string> myTries;
	};
	// Each name variant is tried twice, and the name as given once more at the end. One suffix
	// gives two variants and 2 x 2 + 1 = 5 tries, both give four variants and 9 tries, none gives
	// 3. With both suffixes the order is both together, the global one alone, the thread's alone
	// and then the plain name.
	const Case cases[] = {
		{"_winter", "", {"units/tank_winter", "units/tank_winter", "units/tank", "units/tank", "units/tank"}},
		{"_winter", "_hd",
			{"units/tank_winter_hd", "units/tank_winter_hd", "units/tank_hd", "units/tank_hd", "units/tank_winter",
				"units/tank_winter", "units/tank", "units/tank", "units/tank"}},
		{"", "", {"units/tank", "units/tank", "units/tank"}},
	};
	myRender.mySupportsDXT5Flag = true;
	for (const Case& test : cases)
	{
		SCOPED_TRACE(std::string(test.myThreadSuffix) + "|" + test.myGlobalSuffix);
		QR_Texture::SetNameSuffix(test.myThreadSuffix, false);
		QR_Texture::SetNameSuffix(test.myGlobalSuffix, true);
		// It refuses every load, so GetTexture has to go through its whole list of names, and the
		// recorder sees them in order.
		class TryRecorder : public QR_TextureRecordingRender
		{
		public:
			bool LoadSpecialTexture(QR_Texture*, const char* aName) override
			{
				myTries.push_back(aName);
				return false;
			}
			std::vector<std::string> myTries;
		} recorder;
		recorder.mySupportsDXT5Flag = true;
		QR_Render::ourRenderer = &recorder;
		EXPECT_EQ(QR_Texture::GetTexture("units/tank.tga", nullptr, 0, 1, nullptr, -1), nullptr);
		// The recorder ends with this round of the loop, so the global pointer must leave it
		// before then.
		QR_Render::ourRenderer = &myRender;
		EXPECT_EQ(recorder.myTries, test.myTries);
	}
}

TEST_F(QR_TextureTest, AMissingTextureInAFolderNamesItsFileInOneErrorLine)
{
	// The variants' probes fail quietly; the last try, of the name as given,
	// logs the one error, with the file it read; a name without a folder
	// fails without a line, as it records no error either.
	QR_Texture::SetNameSuffix("_winter", false);
	LogCapture log(LogCapture::ERROR_TABLE);
	QR_SET_ERROR(0);
	EXPECT_EQ(QR_Texture::GetTexture("units/tank.tga", nullptr, 0, 1, nullptr, -1), nullptr);
	EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
	EXPECT_EQ(log.CountContaining("Texture units/tank: its picture units/tank.tga could not be loaded"), 1) << log.Joined();
	// The details hold the plain name without "_winter", which shows that the error belongs to the
	// last try and not to a variant.
	EXPECT_EQ(QR_Error::GetLastError(), 1);
	EXPECT_STREQ(QR_Error::GetErrorDetails(), "units/tank");
	log.Clear();
	// The code is set back to 0 so that the check below can show that the second request records
	// nothing.
	QR_SET_ERROR(0);
	EXPECT_EQ(QR_Texture::GetTexture("tank", nullptr, 0, 1, nullptr, -1), nullptr);
	EXPECT_TRUE(log.Lines().empty()) << log.Joined();
	EXPECT_EQ(QR_Error::GetLastError(), 0);
}

TEST_F(QR_TextureTest, SizesFollowTheQualityAndTheDeviceLimits)
{
	struct Case
	{
		s32 myWidth, myHeight;
		u32 myFlags;
		s32 myQuality, myLevelOverride, myMaxSize, myAspectRatio;
		// The expected width alone marks a refusal; the height is then not looked at.
		s32 myExpectedWidth, myExpectedHeight; // 0: refused with code 2
	};
	// Sizes round up to powers of two before anything is halved. In the second row 512 x 256 is
	// halved twice to 128 x 64, because the override of 2 stands in for quality 0. In the fourth
	// row the width becomes 4096 and the height is raised to 4096 / 8 = 512. An exact size above
	// the device limit is refused, while the row with KEEP_SIZE passes although it exceeds both
	// its size limit of 4 and its quality would halve it.
	const Case cases[] = {
		{300, 200, 1, 1, -1, 4096, 8, 256, 128}, // rounded to 512 x 256, halved once
		{300, 200, 1, 0, 2, 4096, 8, 128, 64}, // the level override instead of the quality
		{300, 200, 1 | QR_TEXTURE_NO_SKIP, 2, -1, 4096, 8, 512, 256},
		{3000, 8, 1, 0, -1, 8192, 8, 4096, 512}, // above 2048 becomes 4096; aspect at most 8
		{600, 600, 1, 0, -1, 256, 8, 256, 256},
		{300, 200, QR_TEXTURE_EXACT_SIZE, 1, -1, 4096, 8, 300, 200},
		{300, 200, QR_TEXTURE_EXACT_SIZE, 0, -1, 256, 8, 0, 0},
		{5, 3, QR_TEXTURE_KEEP_SIZE, 2, -1, 4, 2, 5, 3},
		{640, 480, QR_TEXTURE_RENDER_TARGET, 2, -1, 4096, 8, 1024, 512}, // rounded, never halved
		{640, 480, QR_TEXTURE_RENDER_TARGET | QR_TEXTURE_EXACT_SIZE, 2, -1, 4096, 8, 640, 480},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(std::to_string(test.myWidth) + "x" + std::to_string(test.myHeight) + " flags "
			+ std::to_string(test.myFlags));
		// The limits are read from the renderer, so they have to be set before the request.
		myRender.mySettings.myTextureQuality = test.myQuality;
		myRender.myMaxTextureSize = test.myMaxSize;
		myRender.myMaxTextureAspectRatio = test.myAspectRatio;
		QR_SET_ERROR(0);
		std::vector<u32> texels;
		QR_TexturePicture picture = Picture(test.myWidth, test.myHeight, texels);
		// All rows use one name. This works because each texture is released before the next
		// request, which then finds no texture to reuse and computes the size anew.
		QR_Texture* texture = QR_Texture::GetTexture("tex/sized", nullptr, 0, test.myFlags | QR_TEXTURE_FROM_PICTURE,
			&picture, test.myLevelOverride);
		if (test.myExpectedWidth == 0)
		{
			EXPECT_EQ(texture, nullptr);
			EXPECT_EQ(QR_Error::GetLastError(), 2);
			EXPECT_STREQ(QR_Error::GetErrorDetails(), "File: 'tex/sized'");
			// There is nothing to release after a refusal.
			continue;
		}
		ASSERT_NE(texture, nullptr);
		EXPECT_EQ(texture->myWidth, test.myExpectedWidth);
		EXPECT_EQ(texture->myHeight, test.myExpectedHeight);
		texture->Release();
	}
}

TEST_F(QR_TextureTest, AnOpaqueRequestReusesAnAlphaTextureButNotTheOtherWayRound)
{
	std::vector<u32> texels;
	// A 24-bit picture, so that the texture made for the opaque request is recorded as opaque.
	QR_TexturePicture opaque = Picture(4, 4, texels, 0, 24);
	QR_Texture* first = QR_Texture::GetTexture("tex/opaque", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_FROM_PICTURE, &opaque, -1);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->myAlphaKind, QR_ALPHA_OPAQUE);
	// The opaque texture cannot serve a blend request, so a second texture is made under the same
	// key while the first one stays alive.
	QR_Texture* withAlpha = QR_Texture::GetTexture("tex/opaque", nullptr, QR_ALPHA_BLEND, QR_TEXTURE_FROM_PICTURE, &opaque, -1);
	ASSERT_NE(withAlpha, nullptr);
	EXPECT_NE(withAlpha, first);
	// The newer texture holds the key now; an opaque request takes it.
	QR_Texture* again = QR_Texture::GetTexture("tex/opaque", nullptr, QR_ALPHA_OPAQUE, QR_TEXTURE_FROM_PICTURE, &opaque, -1);
	EXPECT_EQ(again, withAlpha);
	// Releasing the older one leaves the key to the newer one.
	first->Release();
	// No picture is passed here, so the request has to be met by the texture that holds the key.
	// If releasing the older texture had removed the key, this would fail.
	QR_Texture* still = QR_Texture::GetTexture("tex/opaque", nullptr, QR_ALPHA_BLEND, 0, nullptr, -1);
	EXPECT_EQ(still, withAlpha);
	// The three pointers are one texture with three references; the older texture was released
	// above.
	for (QR_Texture* texture : {withAlpha, again, still})
		texture->Release();
}

TEST_F(QR_TextureTest, AMissingTextureFallsBackUnlessAPictureOrTheFlagsForbidIt)
{
	// The fallback is an existing fixture, so a null result below comes from the request and not
	// from a fallback that failed to load.
	const std::string fallback = ourTextureFolder + "/padded";
	QR_Texture::SetFallbackName(fallback.c_str());
	// An empty record: the caller wants the picture of the named file back, and a fallback would
	// hand it another file's texels.
	QR_TexturePicture output;
	struct Case
	{
		u32 myFlags;
		QR_TexturePicture* myPicture;
		bool myFallbackFlag;
	};
	const Case cases[] = {
		{1, nullptr, true},
		{1, &output, false},
		{1 | QR_TEXTURE_NO_FALLBACK, nullptr, false},
		{1 | 0x800, nullptr, false},
		{QR_TEXTURE_CUBE, nullptr, false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myFlags);
		QR_Texture* texture = QR_Texture::GetTexture("tex/missing.tga", nullptr, 0, test.myFlags, test.myPicture, -1);
		if (!test.myFallbackFlag)
		{
			EXPECT_EQ(texture, nullptr);
			continue;
		}
		ASSERT_NE(texture, nullptr);
		// The texture carries the name of the fallback, not the name that was asked for.
		EXPECT_EQ(std::string(texture->myName.GetText()), fallback);
		texture->Release();
	}
	// The fallback name is still set here, and this request returns null all the same.
	EXPECT_EQ(QR_Texture::GetTexture("tex/target", nullptr, 0, QR_TEXTURE_RENDER_TARGET_DEPTH, nullptr, -1), nullptr);
}

TEST_F(QR_TextureTest, AFileLoadedWithAPictureRecordHandsBackItsLevelZero)
{
	QR_TexturePicture picture;
	// Without QR_TEXTURE_FROM_PICTURE the record is an output: the load fills in size and pixels.
	// KEEP_SIZE leaves the file's 5 x 3 texels as they are.
	QR_Texture* texture = QR_Texture::GetTexture((ourTextureFolder + "/padded").c_str(), nullptr, QR_ALPHA_BLEND,
		QR_TEXTURE_NO_MIPS | QR_TEXTURE_NO_DDS | QR_TEXTURE_KEEP_SIZE, &picture, -1);
	ASSERT_NE(texture, nullptr);
	ASSERT_EQ(picture.myWidth, 5);
	ASSERT_EQ(picture.myHeight, 3);
	ASSERT_NE(picture.myPixels, nullptr);
	// The padded fixture's first level holds the file's 5 x 3 texels at its top left.
	const std::vector<u32> padded = TextureLevelsFile("padded");
	const u32* texels = static_cast<const u32*>(picture.myPixels);
	for (s32 y = 0; y < 3; ++y)
	{
		for (s32 x = 0; x < 5; ++x)
			EXPECT_EQ(texels[y * 5 + x], padded[size_t(y) * 8 + size_t(x)]) << x << "," << y;
	}
	// The pixels handed back are the caller's to free, apart from the texture's own reference.
	QR_Texture::FreePicturePixels(picture);
	texture->Release();
}

TEST_F(QR_TextureTest, ACubeLoadsItsSixFacesOrFailsAtAMissingOne)
{
	const std::string sky = ourTextureFolder + "/sky";
	QR_Texture* cube = QR_Texture::GetTexture(sky.c_str(), nullptr, 0, QR_TEXTURE_CUBE | 1, nullptr, 3);
	ASSERT_NE(cube, nullptr);
	const char* faces[] = {"PX", "NX", "PY", "NY", "PZ", "NZ"};
	std::vector<std::string> expected;
	for (s32 i = 0; i < 6; ++i)
		expected.push_back("PrepareTexture " + sky + "_" + faces[i] + " 4x4 levels=1 alpha=0 face=" + std::to_string(i + 1));
	EXPECT_EQ(CallsStartingWith("PrepareTexture"), expected);
	EXPECT_EQ(std::string(cube->myName.GetText()), sky);
	// The second request finds the cube by its key and adds a reference, hence the two releases
	// below.
	EXPECT_EQ(QR_Texture::GetTexture(sky.c_str(), nullptr, 0, QR_TEXTURE_CUBE, nullptr, -1), cube);
	cube->Release();
	cube->Release();

	// The faces loaded before the missing one must be released again; TearDown would count any
	// that stayed.
	EXPECT_EQ(QR_Texture::GetTexture((ourTextureFolder + "/broken").c_str(), nullptr, 0, QR_TEXTURE_CUBE, nullptr, -1),
		nullptr);
}

TEST_F(QR_TextureTest, UpdatesUploadTheSameSizeAndRecreateAnotherOne)
{
	std::vector<u32> texels;
	QR_TexturePicture picture = Picture(4, 4, texels, 0x10);
	QR_Texture* texture = QR_Texture::GetTexture("tex/live", nullptr, 0,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS, &picture, -1);
	ASSERT_NE(texture, nullptr);
	// Only the calls made by the two updates are compared below.
	myRender.Calls().clear();
	std::vector<u32> newTexels;
	QR_TexturePicture same = Picture(4, 4, newTexels, 0x20);
	// The size is unchanged, so the texels are uploaded into the existing device texture. The
	// value in the log is the first texel, here the base 0x20.
	EXPECT_TRUE(texture->UpdateFromImage(&same));
	std::vector<u32> largerTexels;
	QR_TexturePicture larger = Picture(8, 8, largerTexels, 0x30);
	// Another size cannot go into the same device texture, so it is released first and then
	// prepared again at 8 x 8.
	EXPECT_TRUE(texture->UpdateFromImage(&larger));
	const std::vector<std::string> expected = {
		"UploadTexture tex/live 0x00000020",
		"ReleaseTexture tex/live",
		"PrepareTexture tex/live 8x8 levels=1 alpha=1 face=0",
	};
	// The whole log is compared, so an additional or reordered call fails as well.
	EXPECT_EQ(myRender.Calls(), expected);
	ASSERT_EQ(myRender.myLevels.size(), 1u);
	// Index 63 is the last texel of the 8 x 8 level, so its value shows that the level was handed
	// over in full from the new picture.
	EXPECT_EQ(myRender.myLevels[0][63], 0x30u + 63);
	texture->Release();
}

TEST_F(QR_TextureTest, DeviceLossReleasesEveryTextureAndReloadsAllButLightTextures)
{
	std::vector<u32> texels;
	QR_TexturePicture picture = Picture(2, 2, texels);
	QR_Texture* kept = QR_Texture::GetTexture("tex/kept", nullptr, 0, QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS,
		&picture, -1);
	// The light texture is made without a picture or a file.
	QR_Texture* light = QR_Texture::GetTexture("tex/light", nullptr, QR_ALPHA_LIGHT, 0, nullptr, -1);
	ASSERT_NE(kept, nullptr);
	ASSERT_NE(light, nullptr);
	myRender.Calls().clear();
	QR_Texture::ReleaseAll();
	// Every texture in the list gets one call, the light texture included.
	EXPECT_EQ(CallsStartingWith("ReleaseTexture").size(), size_t(QR_Texture::GetCount()));
	myRender.Calls().clear();
	EXPECT_TRUE(QR_Texture::ReloadAll());
	// Comparing with a list of one entry also proves that the light texture was not prepared
	// again.
	EXPECT_EQ(CallsStartingWith("PrepareTexture"), std::vector<std::string>{"PrepareTexture tex/kept 2x2 levels=1 alpha=1 face=0"});

	// A forced recreate releases the device texture and loads again.
	myRender.Calls().clear();
	// RECREATE keeps the texture object and renews only its device data, so pointers held
	// elsewhere stay valid. The request still adds a reference.
	QR_Texture* recreated = QR_Texture::GetTexture("tex/kept", nullptr, 0,
		QR_TEXTURE_FROM_PICTURE | QR_TEXTURE_NO_MIPS | QR_TEXTURE_RECREATE, &picture, -1);
	EXPECT_EQ(recreated, kept);
	const std::vector<std::string> expected = {"ReleaseTexture tex/kept", "PrepareTexture tex/kept 2x2 levels=1 alpha=1 face=0"};
	EXPECT_EQ(myRender.Calls(), expected);

	myRender.Calls().clear();
	for (QR_Texture* texture : {kept, recreated, light})
		texture->Release();
	// The first of the two releases of "tex/kept" only lowers its count, and the second frees the
	// device data. The light texture was not reloaded after the loss, so it has nothing to free
	// and adds no line.
	EXPECT_EQ(myRender.Calls(), std::vector<std::string>{"ReleaseTexture tex/kept"});
}

TEST_F(QR_TextureTest, RenameLoadsTheNewFileButNotForAStreamingMember)
{
	const std::string padded = ourTextureFolder + "/padded";
	const std::string shrunk = ourTextureFolder + "/shrunk";
	QR_Texture* texture = QR_Texture::GetTexture(padded.c_str(), nullptr, 0, 1, nullptr, -1);
	ASSERT_NE(texture, nullptr);
	myRender.Calls().clear();
	EXPECT_TRUE(texture->Rename(shrunk.c_str()));
	// The old device data go before the new file is prepared, and both lines carry the name in
	// force at that moment.
	const std::vector<std::string> expected = {"ReleaseTexture " + padded, "PrepareTexture " + shrunk + " 16x8 levels=5 alpha=1 face=0"};
	EXPECT_EQ(myRender.Calls(), expected);

	// The flag is set by hand, without an entry in the member list, because Rename is the only
	// thing tested here.
	texture->myStreamingFlag = true;
	EXPECT_FALSE(texture->Rename(padded.c_str()));
	// A refused rename must leave the old name in place.
	EXPECT_EQ(std::string(texture->myName.GetText()), shrunk);
	texture->myStreamingFlag = false;
	texture->Release();
}
