/*
 * Runs the map's diagnostic dump in both roles and compares the files it leaves with the live
 * height grid and crater. A scoped folder redirects the home folder and the working folder for
 * each test, and must exist before the first dump. One process plays both sides: a server dump
 * supplies ds.tga, and a client dump made later compares itself with it and writes diff.tga.
 */
#include "PLCO_Map.h"

#include "PLCO_DemoMapFixture.h"
#include "PLCO_UserFolderFixture.h"

#include "PLCO_Directory.h"
#include "PLCO_MapOverlay.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	// A fresh temporary folder holding the home folder (so the user folder is
	// "<home>/Documents/Torvane") and the working folder, which the dump must
	// leave empty.
	class ScopedUserFolder
	{
	public:
		ScopedUserFolder()
		{
			const char* root = std::getenv("TVN_TEST_TMP");
			fs::path base = root && root[0] ? root : "/tmp";
			fs::create_directories(base);
			std::string pattern = (base / "mapdumpXXXXXX").string();
			// mkdtemp replaces the X characters in place, so pattern holds the real folder name
			// only after this call.
			EXPECT_NE(mkdtemp(pattern.data()), nullptr);
			myRoot = pattern;
			fs::create_directories(myRoot + "/home");
			fs::create_directories(Work());
			myHome.Set((myRoot + "/home").c_str());
			PLCO_Directory::SetProductNames();
			char old[PATH_MAX];
			EXPECT_NE(getcwd(old, sizeof(old)), nullptr);
			myOldFolder = old;
			EXPECT_EQ(chdir(Work().c_str()), 0);
		}
		~ScopedUserFolder()
		{
			// The process leaves the temporary folder before it is deleted; otherwise the next
			// test would start in a folder that no longer exists.
			EXPECT_EQ(chdir(myOldFolder.c_str()), 0);
			std::error_code ignored;
			fs::remove_all(myRoot, ignored);
		}

		std::string File(const std::string& aName) const { return myRoot + "/home/Documents/Torvane/" + aName; }
		std::string Work() const { return myRoot + "/work"; }

	private:
		std::string myRoot;
		std::string myOldFolder;
		ScopedVariable myHome{"HOME", nullptr};
		ScopedVariable myDocuments{"XDG_DOCUMENTS_DIR", nullptr};
		ScopedVariable myConfigHome{"XDG_CONFIG_HOME", nullptr};
	};

	// A file that cannot be opened also gives an empty text.
	std::string ReadText(const std::string& aPath)
	{
		std::ifstream file(aPath, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}

	// The pixels of an 8-bit image file, row by row; empty when it does not
	// load as 513 x 513.
	std::vector<u8> ReadGrey(const std::string& aPath)
	{
		QC_Image* image = QC_ImageFactory::LoadImage(aPath.c_str(), 8, -1, -1);
		std::vector<u8> pixels;
		// The pixels are copied out because the image is deleted before the return.
		if (image && image->myWidth == 513 && image->myHeight == 513)
			pixels.assign(image->myData, image->myData + image->mySize);
		QC_Image::Delete(image);
		return pixels;
	}

	std::vector<u8> HighBytes(const u16* aGrid)
	{
		std::vector<u8> bytes(513 * 513);
		// The images keep 8 of the 16 bits, so a change within the low byte is invisible: 0x1234
		// and 0x1201 both give 0x12.
		for (size_t i = 0; i < bytes.size(); ++i)
			bytes[i] = u8(aGrid[i] >> 8);
		return bytes;
	}
}

TEST_F(DemoMap, AServerDumpWritesTheGridsHighBytesAndItsCratersIntoTheUserFolder)
{
	ScopedUserFolder folder;
	// A fatal assertion inside a helper ends only the helper; this wrapper stops the test too,
	// before myCrater is read.
	ASSERT_NO_FATAL_FAILURE(DigCrater(QC_Vector3f(900.0f, 0.0f, 600.0f)));
	const PLCO_MapOverlay* crater = myCrater;

	EXPECT_TRUE(myMap->WriteDiagnostics(false)) << myLog.Joined();
	EXPECT_EQ(ReadGrey(folder.File("ds.tga")), HighBytes(myMap->GetHeightMap()));
	// The brush template is no registered crater and is not listed.
	char line[160];
	// The text must match to the character, including the space before the line break.
	std::snprintf(line, sizeof(line), "pos %i, %i. size %i, %i. myMaxNegativeOffsetAfterDeform %i. \n", crater->myFirstColumn,
		crater->myFirstRow, crater->myWidth, crater->myHeight, s32(crater->myDeepestOffset));
	EXPECT_EQ(ReadText(folder.File("server.txt")), line);
	EXPECT_LT(crater->myDeepestOffset, -64);
	EXPECT_FALSE(fs::exists(folder.File("client.txt")));
	EXPECT_FALSE(fs::exists(folder.File("diff.tga")));
	EXPECT_TRUE(fs::is_empty(folder.Work()));
}

TEST_F(DemoMap, AClientDumpMarksOnlyThePixelsThatDifferFromTheServersImage)
{
	ScopedUserFolder folder;
	// Without the server's image the client writes its own and its craters
	// (none) and reports that it could not compare.
	EXPECT_FALSE(myMap->WriteDiagnostics(true));
	EXPECT_EQ(myLog.CountContaining("PLCO_Map::WriteDiagnostics(): no server image of 513 x 513"), 1);
	EXPECT_EQ(ReadGrey(folder.File("client.tga")), HighBytes(myMap->GetHeightMap()));
	EXPECT_EQ(ReadText(folder.File("client.txt")), "");
	EXPECT_FALSE(fs::exists(folder.File("diff.tga")));

	// The server's image of the untouched ground, then a crater on the client.
	const std::vector<u8> server = HighBytes(myMap->GetHeightMap());
	// This must come before the crater is dug; otherwise both images would show it and nothing
	// would differ.
	ASSERT_TRUE(myMap->WriteDiagnostics(false));
	ASSERT_NO_FATAL_FAILURE(DigCrater(QC_Vector3f(600.0f, 0.0f, 300.0f)));

	EXPECT_TRUE(myMap->WriteDiagnostics(true)) << myLog.Joined();
	const std::vector<u8> client = HighBytes(myMap->GetHeightMap());
	EXPECT_EQ(ReadGrey(folder.File("client.tga")), client);
	// The client dump must only read the server's image, never overwrite it.
	EXPECT_EQ(ReadGrey(folder.File("ds.tga")), server);
	const std::vector<u8> diff = ReadGrey(folder.File("diff.tga"));
	ASSERT_EQ(diff.size(), server.size());
	s32 changed = 0;
	for (size_t i = 0; i < diff.size(); ++i)
	{
		ASSERT_EQ(diff[i], server[i] != client[i] ? 255 : 0) << i % 513 << ", " << i / 513;
		changed += diff[i] ? 1 : 0;
	}
	// Without this, a crater too shallow to change a high byte would pass the loop with an
	// all-zero difference image.
	EXPECT_GT(changed, 0);
	// rfind from position 0 can match only at the very start, so this checks that the text begins
	// with a crater line.
	EXPECT_EQ(ReadText(folder.File("client.txt")).rfind("pos ", 0), 0u);
	EXPECT_TRUE(fs::is_empty(folder.Work()));
}
