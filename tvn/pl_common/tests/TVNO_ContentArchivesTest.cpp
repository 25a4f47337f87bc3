/*
 * Places fixture archives in a temporary layout of working and user folders, mounts them through
 * TVNO_ContentArchives and checks which files can then be found. Each archive carries a marker
 * file, so a marker that can be opened shows that its archive is mounted, without asking the mount
 * list itself. Mounts are shared state: tests that run several cases unmount everything before
 * each one. The tests of downloaded maps first work out a map's hash by mounting it briefly, then
 * set the hash reader, and only then expect a download to mount.
 */
#include "PLCO_UserFolderFixture.h"

#include "PLCO_ModList.h"
#include "QC_Hash.h"
#include "QF_File.h"
#include "TVNO_ContentArchives.h"
#include "TVNO_Mod.h"

#include <cstdio>
#include <set>
#include <sstream>

namespace
{
	class TVNO_ContentArchivesTest : public PLCO_UserFolderTest
	{
	protected:
		// Copies fixture archives into the working folder: {fixture name, target path}.
		void Place(std::initializer_list<std::pair<const char*, const char*>> aArchives)
		{
			for (const auto& [name, target] : aArchives)
				CopyFile(FixturePath(std::string("archives/") + name), Work() + "/" + target);
		}
		// Ends in a slash, so that an archive name can be appended directly.
		std::string DownloadedMaps() const { return UserFolder() + "/Downloaded/maps/"; }
		void PlaceDownload(const char* aName, const char* aTarget)
		{
			CopyFile(FixturePath(std::string("downloads/") + aName), DownloadedMaps() + aTarget);
		}
	};

	// Every fixture archive holds "marker/<its name in lower case>.txt".
	std::set<std::string> MountedMarkers()
	{
		// Only the markers listed here are looked for, so an archive added to the fixtures needs
		// its name here before a test can see it.
		static const char* const ALL[] = {"tvn1", "tvn2", "tvnloc5", "tvn31", "tvn32", "tvn40", "dune", "dune_1", "dune_3",
			"europe3", "coast", "divizizar", "tvn_ds"};
		std::set<std::string> mounted;
		for (const char* marker : ALL)
		{
			if (QF_File::GetFileInfo((std::string("marker/") + marker + ".txt").c_str()))
				mounted.insert(marker);
		}
		return mounted;
	}

	// The test's map hash: the byte hash of the map file as it reads now.
	bool TestMapHash(const char* aMapFilePath, u64& aMapHash)
	{
		QF_File file;
		if (!file.Open(aMapFilePath, QF_File::MODE_READ))
			return false;
		// Adding 2^36 changes only bits above the low 32, so code that cut the hash to 32 bits
		// anywhere on its way would no longer match.
		aMapHash = 0x1000000000ull + QC_HashBytes(file.GetData(), s32(file.GetSize()));
		return true;
	}

	std::string HexText(u64 aValue)
	{
		// Sixteen digits and the terminator. Leading zeros are kept and letters are capitals:
		// 0x10000000AB becomes 00000010000000AB, the form the record file uses.
		char text[17];
		std::snprintf(text, sizeof(text), "%016llX", static_cast<unsigned long long>(aValue));
		return text;
	}

	std::string ReadFile(const std::string& aPath)
	{
		// Binary mode keeps the \r\n of the record file as written; a file that doesn't exist
		// reads as an empty string.
		std::ifstream in(aPath, std::ios::binary);
		std::ostringstream text;
		text << in.rdbuf();
		return text.str();
	}

	u64 HashOfMap(const char* aArchive, const char* aMapFile)
	{
		QF_PackedFile::Mount(aArchive, false);
		u64 hash = 0;
		EXPECT_TRUE(TestMapHash(aMapFile, hash));
		// Unmounted again, so that the map's marker can't be found until the test itself mounts
		// the archive.
		QF_PackedFile::Unmount(aArchive);
		return hash;
	}
}

TEST_F(TVNO_ContentArchivesTest, NumberedArchivesAreTriedUntilThirtyNumbersInARowFindNone)
{
	struct Case
	{
		std::vector<const char*> myPresent;
		std::set<std::string> myMounted;
	};
	// The limit lies between 31 and 32: after tvn1, the numbers 2 to 30 are 29 misses and 31 is
	// still tried, while 2 to 31 are 30 misses and 32 is not. With tvn31 alone, 1 to 30 have
	// already used up the limit.
	const Case cases[] = {
		{{"tvn1.sdf", "tvn2.sdf", "tvnloc5.sdf"}, {"tvn1", "tvn2", "tvnloc5"}},
		{{"tvn1.sdf", "tvn40.sdf"}, {"tvn1"}},
		{{"tvn1.sdf", "tvn31.sdf"}, {"tvn1", "tvn31"}},
		{{"tvn1.sdf", "tvn32.sdf"}, {"tvn1"}},
		{{"tvnloc5.sdf"}, {"tvnloc5"}},
		{{"tvn31.sdf"}, {}},
	};
	static const char* const PATTERNS[] = {"tvn%i.sdf", "tvnloc%i.sdf"};
	for (const Case& test : cases)
	{
		// Mounts outlast a case, so they are dropped before their files are removed and the next
		// set is placed.
		QF_PackedFile::Unmount(nullptr);
		for (const fs::directory_entry& entry : fs::directory_iterator(Work()))
			fs::remove_all(entry.path());
		for (const char* name : test.myPresent)
			Place({{name, name}});
		TVNO_ContentArchives::MountNumberedArchives(PATTERNS, 2, TVNO_ContentArchives::NUMBERED_MISS_LIMIT);
		EXPECT_EQ(MountedMarkers(), test.myMounted) << test.myPresent.size() << " files, first " << test.myPresent[0];
	}
}

TEST_F(TVNO_ContentArchivesTest, UserMapsMountWithTheirUpdatePartsUpToTheFirstGap)
{
	// Update parts lie in a folder with "update" added to the name. dune_2 is absent, so dune_3
	// must stay unmounted. Europe3 is on the skip list, and tvn2 lies one folder too deep.
	Place({{"dune.sdf", "usermaps/dune.sdf"}, {"dune_1.sdf", "usermapsupdate/dune_1.sdf"}, {"dune_3.sdf", "usermapsupdate/dune_3.sdf"},
		{"Europe3.SDF", "usermaps/Europe3.SDF"}, {"coast.SDF", "usermaps/coast.SDF"}, {"tvn2.sdf", "usermaps/nested/tvn2.sdf"}});
	WriteFile(Work() + "/usermaps/readme.txt", "not an archive");
	TVNO_ContentArchives::MountArchiveFolder("usermaps");
	EXPECT_EQ(MountedMarkers(), (std::set<std::string>{"dune", "dune_1", "coast"}));
	// Only the file name counts, after either kind of slash and in any case; the .bak name below
	// shows that it has to match to its end.
	EXPECT_TRUE(TVNO_ContentArchives::IsSkipListed("some\\where/EUROPE3.sdf"));
	EXPECT_TRUE(TVNO_ContentArchives::IsSkipListed("usfarmland5.SDF"));
	EXPECT_FALSE(TVNO_ContentArchives::IsSkipListed("europe3.sdf.bak"));
	// The skip list also holds when the archive is named directly, and not just in the folder
	// walk.
	EXPECT_FALSE(TVNO_ContentArchives::MountArchiveWithUpdates("usermaps/Europe3.SDF"));
	EXPECT_FALSE(TVNO_ContentArchives::MountArchiveWithUpdates("usermaps/none.sdf"));
}

TEST_F(TVNO_ContentArchivesTest, StartUpMountsTheContentAndBuildsTheModList)
{
	Place({{"dune.sdf", "usermaps/dune.sdf"}, {"tvn1.sdf", "tvn1.sdf"}, {"tvnloc5.sdf", "tvnloc5.sdf"},
		{"divizizar.sdf", "divizizar.sdf"}, {"tvn_ds.sdf", "tvn_ds.sdf"}});
	CopyFolder(FixturePath("mods"), ModsFolder());
	ASSERT_TRUE(TVNO_ContentArchives::MountContentArchives());
	// tvn_ds.sdf lies in the working folder too, but a start without the server flag leaves it
	// out.
	EXPECT_EQ(MountedMarkers(), (std::set<std::string>{"dune", "tvn1", "tvnloc5", "divizizar"}));
	PLCO_ModList* list = PLCO_ModList::GetInstance();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->GetCount(), 3);
	EXPECT_EQ(list->GetCurrentMod()->GetId(), 0u);

	// A dedicated server adds its own archive.
	ASSERT_TRUE(TVNO_ContentArchives::MountContentArchives(true));
	EXPECT_EQ(MountedMarkers().count("tvn_ds"), 1u);
}

TEST_F(TVNO_ContentArchivesTest, ADownloadedMapMountsOnlyWhenItIsTheAnnouncedMap)
{
	PlaceDownload("dune2.sdf", "dune2.sdf");
	PlaceDownload("sneaky.sdf", "sneaky.sdf");
	std::string dune2 = DownloadedMaps() + "dune2.sdf";
	std::string sneaky = DownloadedMaps() + "sneaky.sdf";
	u64 duneHash = HashOfMap(dune2.c_str(), "maps/dune2/dune2.ice");
	u64 sneakyHash = HashOfMap(sneaky.c_str(), "maps/sneaky/sneaky.ice");
	LogCapture log;

	// Without a hash reader nothing downloaded is trusted.
	EXPECT_FALSE(TVNO_ContentArchives::MountDownloadedMap(dune2.c_str(), duneHash));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/dune2/marker.txt"));

	TVNO_ContentArchives::SetMapHashReader(TestMapHash);
	// One off the right hash is refused, and the marker check shows that the archive didn't stay
	// mounted after its map was read.
	EXPECT_FALSE(TVNO_ContentArchives::MountDownloadedMap(dune2.c_str(), duneHash + 1));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/dune2/marker.txt"));
	// A right map that brings files outside its map folder is refused whole.
	EXPECT_FALSE(TVNO_ContentArchives::MountDownloadedMap(sneaky.c_str(), sneakyHash));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/sneaky/marker.txt"));
	EXPECT_FALSE(QF_File::GetFileInfo("directory.ice"));

	ASSERT_TRUE(TVNO_ContentArchives::MountDownloadedMap(dune2.c_str(), duneHash));
	EXPECT_TRUE(QF_File::GetFileInfo("maps/dune2/marker.txt"));
	// Exactly one line, so the refused attempts before it left no record.
	EXPECT_EQ(ReadFile(DownloadedMaps() + "maphashes.txt"), "dune2.sdf\t" + HexText(duneHash) + "\r\n");
}

TEST_F(TVNO_ContentArchivesTest, AtStartUpOnlyDownloadsVerifiedWithTheirHashAreMounted)
{
	PlaceDownload("dune2.sdf", "dune2.sdf");
	// The same bytes under another name. It is never passed to MountDownloadedMap, so it gets no
	// record of its own.
	PlaceDownload("dune2.sdf", "copy.sdf");
	std::string dune2 = DownloadedMaps() + "dune2.sdf";
	u64 duneHash = HashOfMap(dune2.c_str(), "maps/dune2/dune2.ice");
	TVNO_ContentArchives::SetMapHashReader(TestMapHash);
	ASSERT_TRUE(TVNO_ContentArchives::MountDownloadedMap(dune2.c_str(), duneHash));
	// Mounting it again keeps one record.
	ASSERT_TRUE(TVNO_ContentArchives::MountDownloadedMap(dune2.c_str(), duneHash));
	std::string record = ReadFile(DownloadedMaps() + "maphashes.txt");
	EXPECT_EQ(record, "dune2.sdf\t" + HexText(duneHash) + "\r\n");

	struct Case
	{
		const char* myName;
		std::string myRecord;
		bool myMountedFlag;
	};
	const Case cases[] = {
		{"recorded", record, true},
		{"recorded among damaged lines", "junk\r\n\tABC\r\ncopy.sdf\tnothex0123456789\r\n" + record, true},
		{"recorded with another hash", "dune2.sdf\t" + HexText(duneHash + 1) + "\r\n", false},
		{"not recorded", "", false},
	};
	for (const Case& test : cases)
	{
		SCOPED_TRACE(test.myName);
		// The successful mounts above would otherwise leave the dune2 marker to be found in every
		// case.
		QF_PackedFile::Unmount(nullptr);
		WriteFile(DownloadedMaps() + "maphashes.txt", test.myRecord);
		LogCapture log;
		TVNO_ContentArchives::MountDownloadedMaps();
		EXPECT_EQ(QF_File::GetFileInfo("maps/dune2/marker.txt"), test.myMountedFlag);
		// The copy under another name was never verified.
		EXPECT_TRUE(log.Contains("copy.sdf"));
	}
}

// A map archive of the custom-maps folder is mounted without a hash, but
// only when every entry lies in its own map folder.
TEST_F(TVNO_ContentArchivesTest, AMapArchiveMountsOnlyWhenItKeepsToItsMapFolder)
{
	PlaceDownload("dune2.sdf", "dune2.sdf");
	PlaceDownload("sneaky.sdf", "sneaky.sdf");
	// Holds the map folder dune2 under the name other, to show that the archive's name decides.
	// The same bytes mount at the end as dune2.sdf.
	PlaceDownload("dune2.sdf", "other.sdf");
	LogCapture log;
	EXPECT_FALSE(TVNO_ContentArchives::MountMapArchive((DownloadedMaps() + "sneaky.sdf").c_str()));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/sneaky/marker.txt"));
	EXPECT_TRUE(log.Contains("outside its map folder")) << log.Joined();
	// The map folder is the archive's own name.
	EXPECT_FALSE(TVNO_ContentArchives::MountMapArchive((DownloadedMaps() + "other.sdf").c_str()));
	EXPECT_FALSE(QF_File::GetFileInfo("maps/dune2/marker.txt"));
	// A file that doesn't exist and a null path are both answered with false.
	EXPECT_FALSE(TVNO_ContentArchives::MountMapArchive((DownloadedMaps() + "missing.sdf").c_str()));
	EXPECT_FALSE(TVNO_ContentArchives::MountMapArchive(nullptr));

	// No hash reader is set in this test, and none is needed on this path.
	ASSERT_TRUE(TVNO_ContentArchives::MountMapArchive((DownloadedMaps() + "dune2.sdf").c_str()));
	EXPECT_TRUE(QF_File::GetFileInfo("maps/dune2/marker.txt"));
}
