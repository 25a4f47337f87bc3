/*
 * Mounts the content archives in a fixed order: downloaded maps, user maps, the server archive,
 * the numbered archives, one more named archive, and then the mod list. A downloaded archive is
 * checked while it is mounted, and unmounted again if an entry lies outside its map folder or the
 * map hash differs. Hashes that passed are kept in a text file in the download folder, which gives
 * later starts the value to compare with. SetMapHashReader has to come before the first downloaded
 * map, since such archives are refused without a reader.
 */
#include "TVNO_ContentArchives.h"

#include "PLCO_Directory.h"
#include "PLCO_ModList.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_GrowingArray.h"
#include "QC_Sort.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QF_FileList.h"
#include "QF_PackedFile.h"
#include "QF_Path.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace
{
	TVNO_ContentArchives::MapHashReader ourMapHashReader = nullptr;

	// Compared with the bare file name, so the folder an archive lies in makes no difference.
	const char* const SKIP_LIST[] = {"europe3.sdf", "usfarmland5.sdf"};
	const char* const RECORD_FILE_NAME = "maphashes.txt";

	// The part after the last separator.
	const char* PrivLastPart(const char* aPath)
	{
		// The result points into aPath and lives as long as it does; a path ending in a separator
		// gives an empty string.
		const char* last = aPath;
		for (const char* c = aPath; *c; ++c)
		{
			if (QF_Path::IsSeparator(*c))
				last = c + 1;
		}
		return last;
	}

	// The file name's part before its last dot (all of it without a dot).
	QC_Str<char> PrivStem(const char* aPath)
	{
		const char* name = PrivLastPart(aPath);
		// Searching the name alone keeps dots in folder names out of it: "v1.2/harbour" gives
		// "harbour", and "my.map.sdf" gives "my.map".
		const char* dot = std::strrchr(name, '.');
		return QC_Str<char>::FromSpan(name, dot ? s32(dot - name) : s32(std::strlen(name)));
	}

	// aFolder and aName joined with one '/'.
	QC_Str<char> PrivJoin(const char* aFolder, const char* aName)
	{
		QC_Str<char> path(aFolder);
		u32 length = path.GetLength();
		// An empty folder adds no separator, so the name stays relative instead of turning into
		// "/name".
		if (length && !QF_Path::IsSeparator(path.GetText()[length - 1]))
			path += "/";
		path += aName;
		return path;
	}

	// The names of the plain files of a folder whose extension is "sdf" (any
	// case), in byte order.
	void PrivListArchives(const char* aFolder, QC_GrowingArray<QC_Str<char>>& aNames)
	{
		QF_FileList* list = nullptr;
		if (!QF_File::FindFiles(aFolder, &list))
			return;
		for (QF_FileList* entry = list; entry; entry = entry->myNext)
		{
			if (!entry->myFolderFlag && QF_File::NamesEqual(QF_File::GetExtension(entry->myName), "sdf"))
				aNames.Add(QC_Str<char>(entry->myName));
		}
		QF_FileList::Clear(&list);
		// Sorting makes the mount order independent of the order in which the folder is listed.
		// Capitals come first: "B.sdf" precedes "a.sdf".
		QC_StableSort(aNames.GetData(), aNames.GetData() + aNames.Count(),
			[](const QC_Str<char>& aFirst, const QC_Str<char>& aSecond) { return std::strcmp(aFirst, aSecond) < 0; });
	}

	// True when every entry of the archive lies under "maps/<stem>/".
	bool PrivEntriesConfined(const QF_PackedFile* anArchive, const QC_Str<char>& aStem)
	{
		QC_Str<char> prefix;
		prefix.Format("maps/%s/", aStem.GetText());
		u32 prefixLength = prefix.GetLength();
		QF_PackedFile::Entry entry;
		for (u32 i = 0; anArchive->GetEntry(i, entry); ++i)
		{
			QC_Str<char> path(entry.myFolderPath);
			if (!path.IsEmpty())
				path += "/";
			path += entry.myName;
			// The checks below look for '/' alone, so backslashes have to be converted before
			// them.
			path.Replace("\\", "/");
			// For the stem "harbour", "Maps/Harbour/harbour.ice" passes, while "maps/other/a.ice"
			// and "maps/harbour/../a.ice" fail. The folder path alone is refused as well, since
			// something has to follow the prefix. Two dots are refused anywhere after it, even
			// inside a name such as "a..b".
			if (path.GetLength() <= prefixLength || QC_CompareNoCaseN(path, prefix, prefixLength) != 0 ||
				std::strstr(path.GetText() + prefixLength, "..") || std::strstr(path.GetText() + prefixLength, "//"))
			{
				QC_ERROR("The downloaded archive '%s' holds '%s', outside its map folder '%s'", anArchive->GetFileName(), path.GetText(),
					prefix.GetText());
				return false;
			}
		}
		return true;
	}

	// The record file of the download folder, one line per verified archive:
	//
	//   field      form                      meaning
	//   name       bytes up to the TAB       archive file name in the folder
	//   TAB        0x09
	//   map hash   16 hex digits             the map hash it was verified with
	//   line end   CR LF (LF read as well)
	//
	// Lines that do not have this form are dropped when the file is rewritten.
	struct Record
	{
		QC_Str<char> myName;
		u64 myMapHash = 0;
	};

	bool PrivDownloadFolder(QC_Str<char>& aOut)
	{
		const char* downloads = PLCO_Directory::GetContentDownloadDirectory();
		if (!downloads)
			return false;
		aOut = PrivJoin(downloads, "maps");
		return true;
	}

	// A missing or unreadable file adds no records, which the callers treat like an empty one.
	void PrivReadRecords(const char* aFolder, QC_GrowingArray<Record>& aRecords)
	{
		QC_Str<char> fileName = PrivJoin(aFolder, RECORD_FILE_NAME);
		if (!QF_File::GetFileInfo(fileName))
			return;
		QF_File file;
		if (!file.Open(fileName, QF_File::MODE_READ))
			return;
		char line[QF_Path::MAX_DISK_PATH];
		while (file.ReadLineRaw(line, sizeof(line)))
		{
			char* tab = std::strchr(line, '\t');
			if (!tab || tab == line)
				continue;
			*tab = 0;
			const char* digits = tab + 1;
			u32 length = u32(std::strlen(digits));
			// Without this a CR LF line would count 17 characters and be dropped.
			if (length && digits[length - 1] == '\r')
				--length;
			if (length != 16)
				continue;
			u64 hash = 0;
			bool goodFlag = true;
			for (u32 i = 0; i < 16 && goodFlag; ++i)
			{
				char c = digits[i];
				// 16 marks a character that is no hex digit, one above the largest digit value.
				u32 digit = c >= '0' && c <= '9' ? u32(c - '0') : c >= 'a' && c <= 'f' ? u32(c - 'a' + 10) : c >= 'A' && c <= 'F' ? u32(c - 'A' + 10) : 16;
				goodFlag = digit < 16;
				// The first digit ends up highest: "1A" gives 1, then 1 * 16 + 10 = 26. Sixteen
				// digits fill the 64 bits exactly.
				hash = (hash << 4) | (digit & 15);
			}
			if (!goodFlag)
				continue;
			Record record;
			record.myName = line;
			record.myMapHash = hash;
			aRecords.Add(record);
		}
	}

	bool PrivWriteRecords(const char* aFolder, const QC_GrowingArray<Record>& aRecords)
	{
		QC_Str<char> fileName = PrivJoin(aFolder, RECORD_FILE_NAME);
		QF_File file;
		if (!file.Open(fileName, QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
			return false;
		for (s32 i = 0; i < aRecords.Count(); ++i)
		{
			const Record& record = aRecords.GetData()[i];
			QC_Str<char> line;
			// The zero padding matters, because the reader accepts exactly 16 digits: 0x2A is
			// written as 000000000000002A.
			line.Format("%s\t%016" PRIX64 "\r\n", record.myName.GetText(), record.myMapHash);
			if (!file.Write(line.GetText(), line.GetLength()))
				return false;
		}
		// A failure while closing counts as a failed write too.
		return file.Close();
	}

	// Remembers that the archive aName of the download folder is the map of
	// aMapHash.
	void PrivRecord(const char* aName, u64 aMapHash)
	{
		QC_Str<char> folder;
		if (!PrivDownloadFolder(folder))
			return;
		QC_GrowingArray<Record> records;
		records.Init(8, 8);
		PrivReadRecords(folder, records);
		for (s32 i = 0; i < records.Count(); ++i)
		{
			Record& record = records.GetData()[i];
			if (record.myName == aName)
			{
				// The file already says this, so it is not rewritten.
				if (record.myMapHash == aMapHash)
					return;
				record.myMapHash = aMapHash;
				// Null marks the name as found, so that no second record is added below.
				aName = nullptr;
				break;
			}
		}
		if (aName)
		{
			Record record;
			record.myName = aName;
			record.myMapHash = aMapHash;
			records.Add(record);
		}
		// A failed write is only logged; the archive stays mounted and MountDownloadedMap still
		// returns true.
		if (!PrivWriteRecords(folder, records))
			QC_ERROR("Could not record the downloaded map in '%s'", folder.GetText());
	}
}

// The result speaks for the mod list alone: archives that are absent or fail to mount do not make
// it false.
bool TVNO_ContentArchives::MountContentArchives(bool aDedicatedServerFlag)
{
	MountDownloadedMaps();
	MountArchiveFolder("usermaps");
	if (aDedicatedServerFlag && QF_File::GetFileInfo("tvn_ds.sdf"))
		QF_PackedFile::Mount("tvn_ds.sdf", false);
	static const char* const NUMBERED[] = {"tvn%i.sdf", "tvnloc%i.sdf"};
	MountNumberedArchives(NUMBERED, 2, NUMBERED_MISS_LIMIT);
	if (QF_File::GetFileInfo("divizizar.sdf"))
		QF_PackedFile::Mount("divizizar.sdf", false);

	if (!PLCO_ModList::Create())
		return false;
	return PLCO_ModList::GetInstance()->Populate();
}

void TVNO_ContentArchives::MountArchiveFolder(const char* aFolder)
{
	QC_GrowingArray<QC_Str<char>> names;
	names.Init(16, 16);
	PrivListArchives(aFolder, names);
	for (s32 i = 0; i < names.Count(); ++i)
	{
		char path[QF_Path::MAX_DISK_PATH];
		if (QF_Path::JoinConfined(aFolder, names.GetData()[i], path, sizeof(path)))
			MountArchiveWithUpdates(path);
	}
}

bool TVNO_ContentArchives::MountArchiveWithUpdates(const char* aPath)
{
	if (!aPath || IsSkipListed(aPath) || !QF_File::GetFileInfo(aPath))
		return false;
	if (!QF_PackedFile::Mount(aPath, false))
		return false;
	PrivMountUpdates(aPath);
	return true;
}

void TVNO_ContentArchives::MountNumberedArchives(const char* const* aPatterns, u32 aPatternCount, u32 aMissLimit)
{
	// Counts down over consecutive numbers for which no pattern has a file, and any find resets
	// it. With a limit of 3 and files 1, 2 and 5, the gap at 3 and 4 is bridged and the search
	// ends after 8. A limit of 0 mounts nothing.
	u32 misses = aMissLimit;
	for (s32 number = 1; misses > 0; ++number)
	{
		bool foundFlag = false;
		for (u32 i = 0; i < aPatternCount; ++i)
		{
			const char* pattern = aPatterns[i];
			const char* placeholder = std::strstr(pattern, "%i");
			// The first '%' has to be the placeholder and no other may follow: "tvn%i.sdf" passes,
			// "a%_%i.sdf" does not. A refused pattern is logged again for each number tried.
			if (!placeholder || std::strchr(placeholder + 2, '%') || std::strchr(pattern, '%') != placeholder)
			{
				QC_ERROR("The archive name pattern '%s' needs exactly one %%i", pattern);
				continue;
			}
			// The name is assembled from "tvn", "7" and ".sdf", so the pattern itself is never
			// used as a format string.
			QC_Str<char> name = QC_Str<char>::FromSpan(pattern, s32(placeholder - pattern));
			QC_Str<char> digits;
			digits.Format("%d", number);
			name += digits;
			name += placeholder + 2;
			if (!QF_File::GetFileInfo(name))
				continue;
			// Existence counts here, not a successful mount, so an archive that fails to mount
			// does not bring the end of the numbering closer.
			foundFlag = true;
			QF_PackedFile::Mount(name, false);
		}
		misses = foundFlag ? aMissLimit : misses - 1;
	}
}

bool TVNO_ContentArchives::IsSkipListed(const char* aPath)
{
	const char* name = PrivLastPart(aPath ? aPath : "");
	for (const char* skipped : SKIP_LIST)
	{
		if (QF_File::NamesEqual(name, skipped))
			return true;
	}
	return false;
}

void TVNO_ContentArchives::SetMapHashReader(MapHashReader aReader)
{
	ourMapHashReader = aReader;
}

bool TVNO_ContentArchives::MountDownloadedMap(const char* aArchivePath, u64 aMapHash)
{
	if (!PrivMountVerified(aArchivePath, aMapHash))
		return false;
	// The record is what lets MountDownloadedMaps mount this archive at a later start, so it is
	// written only after the checks passed.
	PrivRecord(PrivLastPart(aArchivePath), aMapHash);
	return true;
}

void TVNO_ContentArchives::MountDownloadedMaps()
{
	QC_Str<char> folder;
	if (!PrivDownloadFolder(folder) || !QF_File::IsFolder(folder))
		return;
	QC_GrowingArray<Record> records;
	records.Init(8, 8);
	PrivReadRecords(folder, records);
	QC_GrowingArray<QC_Str<char>> names;
	names.Init(16, 16);
	PrivListArchives(folder, names);
	for (s32 i = 0; i < names.Count(); ++i)
	{
		const QC_Str<char>& name = names.GetData()[i];
		const Record* found = nullptr;
		// The first record wins if a name occurs twice; PrivRecord updates that same one.
		for (s32 j = 0; j < records.Count() && !found; ++j)
		{
			if (records.GetData()[j].myName == name)
				found = &records.GetData()[j];
		}
		if (!found)
		{
			QC_LOG("Not mounting the downloaded archive '%s': it was never verified", name.GetText());
			continue;
		}
		char path[QF_Path::MAX_DISK_PATH];
		// The record only supplies the expected hash. The map is hashed again, so an archive whose
		// map has changed since is unmounted.
		if (QF_Path::JoinConfined(folder, name, path, sizeof(path)))
			PrivMountVerified(path, found->myMapHash);
	}
}

// Checks only where the entries lie: unlike PrivMountVerified, it compares no hash and mounts no
// updates.
bool TVNO_ContentArchives::MountMapArchive(const char* anArchivePath)
{
	if (!anArchivePath)
		return false;
	QF_PackedFile* archive = QF_PackedFile::Mount(anArchivePath, false);
	if (!archive)
		return false;
	if (!PrivEntriesConfined(archive, PrivStem(anArchivePath)))
	{
		QF_PackedFile::Unmount(anArchivePath);
		return false;
	}
	return true;
}

bool TVNO_ContentArchives::PrivMountVerified(const char* aArchivePath, u64 aMapHash)
{
	if (!aArchivePath || IsSkipListed(aArchivePath))
		return false;
	if (!ourMapHashReader)
	{
		QC_ERROR("Not mounting the downloaded archive '%s': no map hash reader is installed", aArchivePath);
		return false;
	}
	// Mounting comes first because the checks need the archive's entries and its map file. From
	// here on, each refusal has to unmount it again.
	QF_PackedFile* archive = QF_PackedFile::Mount(aArchivePath, false);
	if (!archive)
		return false;
	QC_Str<char> stem = PrivStem(aArchivePath);
	QC_Str<char> mapFile;
	// The archive "harbour.sdf" has to hold "maps/harbour/harbour.ice".
	mapFile.Format("maps/%s/%s.ice", stem.GetText(), stem.GetText());
	u64 mapHash = 0;
	bool goodFlag = PrivEntriesConfined(archive, stem);
	// The hash is read only once the entries are known to be confined. A failed read is logged
	// like a mismatch, with 0 as the found hash if the reader did not set one.
	if (goodFlag && (!ourMapHashReader(mapFile, mapHash) || mapHash != aMapHash))
	{
		QC_ERROR("Not mounting the downloaded archive '%s': its map '%s' is not the one announced (%016" PRIX64 ", found %016" PRIX64 ")",
			aArchivePath, mapFile.GetText(), aMapHash, mapHash);
		goodFlag = false;
	}
	if (!goodFlag)
	{
		QF_PackedFile::Unmount(aArchivePath);
		return false;
	}
	PrivMountUpdates(aArchivePath);
	return true;
}

void TVNO_ContentArchives::PrivMountUpdates(const char* aPath)
{
	QC_Str<char> stem = PrivStem(aPath);
	const char* name = PrivLastPart(aPath);
	const char* dot = std::strrchr(name, '.');
	const char* extension = dot ? dot + 1 : "";
	// Numbering starts at 1 and ends at the first gap: with updates 1 and 3 present, only 1 is
	// mounted. For "usermaps/harbour.sdf" the first name tried is "usermapsupdate/harbour_1.sdf".
	for (s32 number = 1;; ++number)
	{
		QC_Str<char> update;
		update.Format("usermapsupdate/%s_%d.%s", stem.GetText(), number, extension);
		// A name over the limit is looked for without the folder instead, as "harbour_1.sdf" would
		// be. The choice is made anew for each number, since more digits lengthen the name.
		if (update.GetLength() > MAX_UPDATE_NAME)
			update.Format("%s_%d.%s", stem.GetText(), number, extension);
		if (!QF_File::GetFileInfo(update))
			return;
		QF_PackedFile::Mount(update, false);
	}
}
