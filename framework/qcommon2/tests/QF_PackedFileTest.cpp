/*
 * Checks how archives are mounted and searched and how their entries are read, both through
 * QF_PackedFile and through QF_File on top of it. Fixture archives come with manifest records and
 * unpacked copies of their entries, against which the bytes read are compared. Mounted archives
 * are shared by the whole process, so the fixture class unmounts them after each test. A path is
 * looked up in priority archives, then on the disk, then in the other archives, and several tests
 * depend on that order.
 */
#include "QF_PackedFile.h"

#include "QF_File.h"
#include "QF_FileList.h"
#include "QF_Path.h"
#include "QF_TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
	class QF_PackedFileTest : public testing::Test
	{
	protected:
		// Archive paths are relative, so every test runs in an empty folder
		// of its own where no loose file shadows an entry.
		QF_PackedFileTest() : myCurrent(myFolder.Path()) {}
		// A null name unmounts every archive. This runs before the members are destroyed, so
		// archives mounted from the test's folder are let go first, and the next test starts with
		// none.
		~QF_PackedFileTest() override { QF_PackedFile::Unmount(nullptr); }

		// Must stay declared before myCurrent, which is built from its path. Members are destroyed
		// in reverse order, so the folder outlasts its use as the current one.
		QF_TestFolder myFolder;
		QF_TestCurrentFolder myCurrent;
	};

	// Takes the entry from the archive handed in instead of searching the mounted ones, which
	// matters where many fixtures are mounted at once.
	bool OpenFrom(QF_PackedFile* aArchive, const char* aPath, QF_File& aFile, u32 aMode = QF_File::MODE_READ)
	{
		return aFile.OpenInArchive(aArchive, aPath, aMode);
	}

	// Everything from the position on, in reads of aChunk bytes.
	std::string ReadRest(QF_File& aFile, u32 aChunk)
	{
		std::string bytes;
		std::string chunk(aChunk, 0);
		u32 count = aChunk;
		// The count is overwritten with the bytes delivered, so it is set back to the chunk size
		// after each read. Otherwise one short read would shrink all the later ones.
		while (aFile.ReadAvailable(chunk.data(), count) && count)
		{
			bytes.append(chunk.data(), count);
			count = aChunk;
		}
		return bytes;
	}

	std::string Expected(const std::string& aArchive, const std::string& aPath)
	{
		return QF_TestDiskFile(QF_TestFixture("expect/" + aArchive + "/" + aPath));
	}

	// Only for files held whole in memory. GetData is null for a streamed file, and such files
	// have to go through ReadRest.
	std::string Content(const QF_File& aFile)
	{
		return std::string(reinterpret_cast<const char*>(aFile.GetData()), aFile.GetSize());
	}
}

TEST_F(QF_PackedFileTest, EveryEntryOfTheGoodArchivesReadsByteForByte)
{
	std::map<std::string, QF_PackedFile*> archives;
	// All archives are mounted before any entry is read. The fields are the name, the version and
	// "1" if the content is scrambled; such an archive has to be marked first or its entries would
	// read as scrambled bytes.
	for (const QF_TestManifestRecord& record : QF_TestManifest("archive"))
	{
		const std::string& name = record.myFields[0];
		QF_PackedFile* archive = QF_PackedFile::Mount(QF_TestFixture(name).c_str(), false);
		ASSERT_NE(archive, nullptr) << name;
		EXPECT_EQ(archive->GetVersion(), u32(std::atoi(record.myFields[1].c_str()))) << name;
		if (record.myFields[2] == "1")
		{
			EXPECT_TRUE(QF_PackedFile::MarkScrambled(QF_TestFixture(name).c_str()));
		}
		archives[name] = archive;
	}
	u32 checked = 0;
	// The fields are the archive, the path, the compression, the size and the time stamp.
	for (const QF_TestManifestRecord& record : QF_TestManifest("entry"))
	{
		const std::string& name = record.myFields[0];
		const std::string& path = record.myFields[1];
		u32 compression = u32(std::atoi(record.myFields[2].c_str()));
		SCOPED_TRACE(name + ": " + path);
		std::string expected = Expected(name, path);

		QF_File file;
		ASSERT_TRUE(OpenFrom(archives[name], path.c_str(), file));
		EXPECT_EQ(file.GetSize(), u32(std::atoi(record.myFields[3].c_str())));
		EXPECT_EQ(file.GetTimeStamp(), u32(std::strtoul(record.myFields[4].c_str(), nullptr, 10)));
		// Split entries, and no others, are opened through a window, so their content is read in
		// pieces and not taken from GetData.
		EXPECT_EQ((file.GetMode() & QF_File::MODE_WINDOW) != 0, compression == QF_PackedFile::COMPRESSION_SPLIT);
		if (compression == QF_PackedFile::COMPRESSION_SPLIT)
		{
			EXPECT_EQ(ReadRest(file, 1000), expected);
			// Backwards, from the end: every part is unpacked again.
			for (u32 at : {file.GetSize() - 1, 200u, 130u, 0u})
			{
				// Small entries do not reach all these positions. For an empty entry GetSize() - 1
				// wraps to the largest u32 and is skipped here too.
				if (at >= file.GetSize())
					continue;
				ASSERT_TRUE(file.Seek(s32(at), 0));
				EXPECT_EQ(ReadRest(file, 7777), expected.substr(at)) << "from " << at;
			}
		}
		else
			EXPECT_EQ(Content(file), expected);

		// A stored entry can be streamed straight from the archive, so there is no memory copy.
		// The scrambled archive is left out of this check.
		if (compression == QF_PackedFile::COMPRESSION_STORED && record.myFields[0] != "scrambled.sdf")
		{
			QF_File streamed;
			ASSERT_TRUE(OpenFrom(archives[name], path.c_str(), streamed, QF_File::MODE_READ | QF_File::MODE_STREAM));
			EXPECT_EQ(streamed.GetData(), nullptr);
			EXPECT_EQ(ReadRest(streamed, 33), expected);
		}
		// A zlib entry is not streamed even when asked to be: the file opens with its whole
		// content in memory, which is why Content can be used.
		if (compression == QF_PackedFile::COMPRESSION_ZLIB)
		{
			QF_File notStreamed;
			ASSERT_TRUE(OpenFrom(archives[name], path.c_str(), notStreamed, QF_File::MODE_READ | QF_File::MODE_STREAM));
			EXPECT_EQ(Content(notStreamed), expected);
		}
		++checked;
	}
	// Without this, an empty or unread manifest would let the test pass with nothing compared.
	EXPECT_GT(checked, 20u);
}

TEST_F(QF_PackedFileTest, EveryDamagedArchiveIsRefused)
{
	for (const QF_TestManifestRecord& record : QF_TestManifest("damaged"))
	{
		SCOPED_TRACE(record.myFields[0] + ": " + record.myFields[1]);
		EXPECT_EQ(QF_PackedFile::Mount(QF_TestFixture(record.myFields[0]).c_str(), true), nullptr);
		// Unmounting reports false, which proves that the refused archive was not left registered.
		EXPECT_FALSE(QF_PackedFile::Unmount(QF_TestFixture(record.myFields[0]).c_str()));
	}
	EXPECT_EQ(QF_PackedFile::Mount(myFolder.Join("missing.sdf").c_str(), true), nullptr);
	EXPECT_EQ(QF_PackedFile::Mount(myFolder.Path().c_str(), true), nullptr);
	EXPECT_EQ(QF_PackedFile::Mount("", true), nullptr);
}

TEST_F(QF_PackedFileTest, BrokenEntriesFailToOpenWhileTheRestOfTheArchiveReads)
{
	const std::string name = "broken_entries.sdf";
	QF_PackedFile* archive = QF_PackedFile::Mount(QF_TestFixture(name).c_str(), false);
	ASSERT_NE(archive, nullptr);
	for (const QF_TestManifestRecord& record : QF_TestManifest("badentry"))
	{
		SCOPED_TRACE(record.myFields[1]);
		QF_File file;
		EXPECT_FALSE(OpenFrom(archive, record.myFields[1].c_str(), file));
		// A broken entry fails alone. The archive itself stays usable, unlike one whose file can
		// no longer be read.
		EXPECT_TRUE(archive->IsUsable());
	}
	QF_File file;
	ASSERT_TRUE(OpenFrom(archive, "fine.txt", file));
	EXPECT_EQ(Content(file), Expected(name, "fine.txt"));
}

TEST_F(QF_PackedFileTest, SplitTextureUnpacksOnlyThePartsFromTheReadOn)
{
	const std::string name = "broken_entries.sdf";
	const std::string path = QF_TestManifest("badpart0").at(0).myFields[1];
	std::string expected = Expected(name, path);
	QF_PackedFile* archive = QF_PackedFile::Mount(QF_TestFixture(name).c_str(), false);
	ASSERT_NE(archive, nullptr);
	u32 part0, part1, part2;
	QF_PackedFile::SplitSizes(u32(expected.size()), part0, part1, part2);

	QF_File file;
	ASSERT_TRUE(OpenFrom(archive, path.c_str(), file));
	char header[128];
	// The first 128 bytes come before the three packed parts, so they can be read although the
	// first part is broken.
	ASSERT_TRUE(file.Read(header, sizeof(header)));
	EXPECT_EQ(std::string(header, sizeof(header)), expected.substr(0, 128));

	// The first packed part is broken: reading from the second on still works.
	ASSERT_TRUE(file.Seek(s32(128 + part0), 0));
	EXPECT_EQ(ReadRest(file, 100), expected.substr(128 + part0));
	// Byte 128 is the first one of the broken part, so this read has to unpack it and fails.
	ASSERT_TRUE(file.Seek(128, 0));
	char byte;
	EXPECT_FALSE(file.Read(&byte, 1));
	EXPECT_TRUE(archive->IsUsable());
}

TEST_F(QF_PackedFileTest, SplitSizesUseTheSinglePrecisionFactor)
{
	struct Case
	{
		u32 mySize;
		u32 myParts[3];
	};
	// Reference values from the fixture writer's exact rational arithmetic.
	const Case cases[] = {
		{1128, {649, 228, 123}},
		{128, {0, 0, 0}},
		{129, {0, 0, 1}},
		{130, {1, 0, 1}},
		{5000, {3166, 1108, 598}},
		{1000128, {649999, 227500, 122501}},
		{0xFFFFFFFFu, {2791728556u, 977105061u, 526133550u}},
	};
	for (const Case& test : cases)
	{
		u32 parts[3];
		QF_PackedFile::SplitSizes(test.mySize, parts[0], parts[1], parts[2]);
		EXPECT_EQ(parts[0], test.myParts[0]) << test.mySize;
		EXPECT_EQ(parts[1], test.myParts[1]) << test.mySize;
		EXPECT_EQ(parts[2], test.myParts[2]) << test.mySize;
	}
}

TEST_F(QF_PackedFileTest, LookupsIgnoreCaseAndSeparatorStyle)
{
	ASSERT_NE(QF_PackedFile::Mount(QF_TestFixture("v10_mixed.sdf").c_str(), false), nullptr);
	struct Case
	{
		const char* myPath;
		bool myFoundFlag;
	};
	// The table keeps only a pointer to this text, so the string must live as long as the table
	// does.
	const std::string tooLong(300, 'x');
	// Only case and separator style are forgiven. Folders, parts of a path and extra slashes at
	// either end are not matches, and a 300-character path is simply not found.
	const Case cases[] = {
		{"Data/Units/Tank.txt", true},
		{"data/units/tank.txt", true},
		{"DATA\\UNITS\\TANK.TXT", true},
		{"data\\Units/tank.TXT", true},
		{"README.TXT", true},
		{"Data/Units", false},
		{"Data/Units/Tank.tx", false},
		{"Units/Tank.txt", false},
		{"Data/Units/Tank.txt/", false},
		{"/Data/Units/Tank.txt", false},
		{"", false},
		{tooLong.c_str(), false},
	};
	const std::string expected = Expected("v10_mixed.sdf", "Data/Units/Tank.txt");
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myPath);
		QF_PackedFile::Entry entry;
		EXPECT_EQ(QF_PackedFile::FindFile(test.myPath, false, &entry) != nullptr, test.myFoundFlag);
		// The second argument chooses between priority archives and the others. This one was
		// mounted without priority, so it must not be found among the former.
		EXPECT_EQ(QF_PackedFile::FindFile(test.myPath, true, &entry), nullptr);
		QF_File file;
		EXPECT_EQ(file.Open(test.myPath, QF_File::MODE_READ), test.myFoundFlag);
		// This entry has other content than the tank file, so only its being found is checked.
		if (test.myFoundFlag && std::string(test.myPath) != "README.TXT")
		{
			EXPECT_EQ(Content(file), expected);
		}
	}
}

TEST_F(QF_PackedFileTest, MountsAreCountedByNameIgnoringCase)
{
	std::string path = myFolder.Join("Counted.sdf");
	QF_TestWriteDiskFile(path, QF_TestDiskFile(QF_TestFixture("normal.sdf")));
	QF_PackedFile* first = QF_PackedFile::Mount(path.c_str(), false);
	ASSERT_NE(first, nullptr);
	std::string other = myFolder.Join("COUNTED.SDF");
	// Another spelling of the name gives the same object and raises its count to 2. The priority
	// asked for by the second call is ignored; the first mount decides.
	EXPECT_EQ(QF_PackedFile::Mount(other.c_str(), true), first);
	EXPECT_FALSE(first->IsPriority());

	// This brings the count from 2 to 1, so entries are still found. The second Unmount, under the
	// other spelling, removes the archive, and a third has nothing left to release.
	EXPECT_TRUE(QF_PackedFile::Unmount(path.c_str()));
	EXPECT_NE(QF_PackedFile::FindFile("override/b.txt", false, nullptr), nullptr);
	EXPECT_TRUE(QF_PackedFile::Unmount(other.c_str()));
	EXPECT_EQ(QF_PackedFile::FindFile("override/b.txt", false, nullptr), nullptr);
	EXPECT_FALSE(QF_PackedFile::Unmount(path.c_str()));
}

TEST_F(QF_PackedFileTest, PriorityArchivesComeBeforeTheDiskAndOtherArchivesAfterIt)
{
	ASSERT_TRUE(QF_File::CreatePath("override/"));
	QF_TestWriteDiskFile("override/a.txt", "a from the disk");
	QF_TestWriteDiskFile("override/b.txt", "b from the disk");
	ASSERT_NE(QF_PackedFile::Mount(QF_TestFixture("priority.sdf").c_str(), true), nullptr);
	ASSERT_NE(QF_PackedFile::Mount(QF_TestFixture("normal.sdf").c_str(), false), nullptr);

	// The path a is in the priority archive and on the disk, b on the disk and in the normal
	// archive, and c comes from the normal archive. Each row thus shows one step of the search
	// order.
	const std::pair<const char*, const char*> cases[] = {
		{"override/a.txt", "a from the priority archive"},
		{"override/b.txt", "b from the disk"},
		{"override/c.txt", "c from the normal archive"},
	};
	for (const auto& [path, content] : cases)
	{
		QF_File file(path, QF_File::MODE_READ);
		ASSERT_TRUE(file.IsOpen()) << path;
		EXPECT_EQ(Content(file), content);
	}

	u32 size = 0;
	char archive[QF_Path::MAX_DISK_PATH];
	// The information follows the same order as opening. The size 25 is the length of the text
	// expected for c, and 15 below is that of b on the disk.
	EXPECT_TRUE(QF_File::GetFileInfo("OVERRIDE/C.TXT", nullptr, &size, archive, sizeof(archive)));
	EXPECT_EQ(size, 25u);
	EXPECT_EQ(std::string(archive), QF_TestFixture("normal.sdf"));
	EXPECT_TRUE(QF_File::GetFileInfo("override/b.txt", nullptr, &size, archive, sizeof(archive)));
	EXPECT_EQ(size, 15u);
	EXPECT_STREQ(archive, "");
}

TEST_F(QF_PackedFileTest, FindFilesMergesArchivesAndDiskWithoutDuplicates)
{
	ASSERT_TRUE(QF_File::CreatePath("override/local/"));
	QF_TestWriteDiskFile("override/b.txt", "b from the disk");
	QF_TestWriteDiskFile("override/mine.txt", "mine");
	ASSERT_NE(QF_PackedFile::Mount(QF_TestFixture("normal.sdf").c_str(), false), nullptr);

	QF_FileList* list = nullptr;
	ASSERT_TRUE(QF_File::FindFiles("Override", &list));
	std::map<std::string, std::pair<s32, bool>> found;
	for (QF_FileList* node = list; node; node = node->myNext)
	{
		// The path b.txt exists both in the archive and on the disk. It must be listed once, with
		// the 15 bytes of the disk file.
		EXPECT_EQ(found.count(node->myName), 0u) << node->myName;
		found[node->myName] = {node->mySize, node->myFolderFlag};
	}
	QF_FileList::Clear(&list);
	const std::map<std::string, std::pair<s32, bool>> expected = {
		{"b.txt", {15, false}},
		{"c.txt", {25, false}},
		{"mine.txt", {4, false}},
		{"local", {0, true}},
		{"sub", {0, true}},
	};
	EXPECT_EQ(found, expected);

	ASSERT_TRUE(QF_File::FindFiles("override/sub/", &list));
	ASSERT_NE(list, nullptr);
	EXPECT_STREQ(list->myName, "d.txt");
	QF_FileList::Clear(&list);
	// A folder that does not exist is not an error: the call succeeds with an empty list, so
	// callers must look at the list and not only at the result.
	EXPECT_TRUE(QF_File::FindFiles("no/such/folder", &list));
	EXPECT_EQ(list, nullptr);
}

TEST_F(QF_PackedFileTest, AnArchiveStaysAliveWhileAFileOpenedFromItIsOpen)
{
	ASSERT_NE(QF_PackedFile::Mount(QF_TestFixture("v10_mixed.sdf").c_str(), false), nullptr);
	// Both files still need the archive after opening: one unpacks its parts as they are reached,
	// the other streams. Files already held in memory would not show whether the archive lives on.
	QF_File windowed("textures/large.dds", QF_File::MODE_READ);
	QF_File streamed("readme.txt", QF_File::MODE_READ | QF_File::MODE_STREAM);
	ASSERT_TRUE(windowed.IsOpen());
	ASSERT_TRUE(streamed.IsOpen());
	char header[128];
	ASSERT_TRUE(windowed.Read(header, sizeof(header)));

	// Unmounting hides the archive from new lookups at once, while the two open files keep it in
	// use until they are done.
	EXPECT_TRUE(QF_PackedFile::Unmount(nullptr));
	EXPECT_EQ(QF_PackedFile::FindFile("textures/large.dds", false, nullptr), nullptr);
	EXPECT_FALSE(QF_File("textures/large.dds", QF_File::MODE_READ).IsOpen());

	std::string expected = Expected("v10_mixed.sdf", "textures/large.dds");
	// The header was read before the unmount, so the rest continues from byte 128 and has to be
	// unpacked afterwards.
	EXPECT_EQ(std::string(header, sizeof(header)) + ReadRest(windowed, 4096), expected);
	EXPECT_EQ(ReadRest(streamed, 64), Expected("v10_mixed.sdf", "readme.txt"));
}

TEST_F(QF_PackedFileTest, AnArchiveWhoseReadFailsIsPassedByAfterwards)
{
	std::string path = myFolder.Join("shrinking.sdf");
	// Works on a copy, because the file is cut short below.
	QF_TestWriteDiskFile(path, QF_TestDiskFile(QF_TestFixture("v9_mixed.sdf")));
	QF_PackedFile* archive = QF_PackedFile::Mount(path.c_str(), false);
	ASSERT_NE(archive, nullptr);
	ASSERT_NE(QF_PackedFile::FindFile("readme.txt", false, nullptr), nullptr);

	// The archive is cut down while mounted. Its list of entries was already read, so the lookup
	// still succeeds and the failure comes only when content is read. That marks the whole archive
	// unusable, and even other entries are no longer found.
	ASSERT_EQ(truncate(path.c_str(), 8), 0);
	EXPECT_FALSE(QF_File("Data/Units/jeep.bin", QF_File::MODE_READ).IsOpen());
	EXPECT_FALSE(archive->IsUsable());
	EXPECT_EQ(QF_PackedFile::FindFile("readme.txt", false, nullptr), nullptr);
	// An unusable archive is still mounted and has to be released like any other.
	EXPECT_TRUE(QF_PackedFile::Unmount(path.c_str()));
}

TEST_F(QF_PackedFileTest, ScrambledArchivesReadPlainOnlyOnceMarked)
{
	const std::string name = "scrambled.sdf";
	const std::string path = QF_TestFixture(name);
	ASSERT_NE(QF_PackedFile::Mount(path.c_str(), false), nullptr);
	std::string expected = Expected(name, "forest/trees.zlib");
	std::string scrambled = expected;
	// Applying the same key twice with XOR gives back the plain bytes, so this loop makes from the
	// plain copy what an unmarked archive must deliver.
	for (char& c : scrambled)
		c = char(c ^ QF_PackedFile::SCRAMBLE_KEY);

	EXPECT_EQ(Content(QF_File("forest/trees.zlib", QF_File::MODE_READ)), scrambled);
	// Marking takes effect on an archive that is already mounted; the next open reads plain bytes
	// without a new mount.
	EXPECT_TRUE(QF_PackedFile::FlagArchive(path.c_str()));
	EXPECT_EQ(Content(QF_File("forest/trees.zlib", QF_File::MODE_READ)), expected);
	EXPECT_FALSE(QF_PackedFile::MarkScrambled(myFolder.Join("not_mounted.sdf").c_str()));
}

TEST_F(QF_PackedFileTest, ThreadsReadEntriesWhileAnotherMountsAndUnmounts)
{
	ASSERT_NE(QF_PackedFile::Mount(QF_TestFixture("v10_mixed.sdf").c_str(), false), nullptr);
	const char* paths[] = {"textures/large.dds", "Data/maps/level one/map.ice", "Data/Units/infantry.lzm", "readme.txt"};
	std::vector<std::string> expected;
	for (const char* path : paths)
		expected.push_back(Expected("v10_mixed.sdf", path));

	// Each thread changes only its own element, so no lock is needed, and the counts are read only
	// after all threads have been joined.
	std::vector<int> mismatches(4, 0);
	std::vector<std::thread> readers;
	for (int t = 0; t < 4; ++t)
	{
		// The loop variable t is captured by value because it changes while the threads run. The
		// shared paths and expected texts are complete before the first thread starts and are not
		// changed afterwards.
		readers.emplace_back([&, t] {
			for (int round = 0; round < 8; ++round)
			{
				QF_File file(paths[t], QF_File::MODE_READ | (t == 3 ? u32(QF_File::MODE_STREAM) : 0u));
				if (!file.IsOpen() || ReadRest(file, 5000) != expected[t])
					++mismatches[t];
			}
		});
	}
	const std::string other = QF_TestFixture("normal.sdf");
	for (int round = 0; round < 50; ++round)
	{
		// Alternates between priority and normal, so the archive joins and leaves both groups
		// while the readers are searching.
		EXPECT_NE(QF_PackedFile::Mount(other.c_str(), round % 2 == 0), nullptr);
		EXPECT_TRUE(QF_PackedFile::Unmount(other.c_str()));
	}
	for (std::thread& reader : readers)
		reader.join();
	EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
