/*
 * Keeps the list of save games found in one folder and writes, selects, deletes and loads them.
 * Init scans the folder and turns each readable file into a SaveGame entry, which the manager
 * owns. Lookups by save name see only entries of the campaign set with SetCampaignName. A file is
 * read strictly in sequence: ValidateHeader, then ReadProgress, then the stream size and the
 * persistence stream. Save writes the same sequence and fills in the stream size at the end.
 * Loading rereads the file and changes the profile only after its parts have been accepted.
 */
#include "TVNO_SaveGameManager.h"

#include "PLCO_Campaign.h"
#include "PLCO_CampaignList.h"
#include "PLCO_Directory.h"
#include "PLCO_PersistenceManager.h"
#include "PLCO_Profile.h"
#include "QC_Ascii.h"
#include "QC_BMPSaver.h"
#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_Memory.h"
#include "QF_File.h"
#include "QF_FileList.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <ctime>

// The save-game file (little-endian, never swapped). str16: u16 byte count and
// the bytes; wstr: u16 count of UTF-16 units and the units; no terminators.
//
//   offset | field                      | size / content
//   -------+----------------------------+------------------------------------
//      0   | rich header                | 8232, VistaSaveGameHeader below
//   8232   | thumbnail                  | 49206: 24-bit 128 x 128 BMP, or zeros
//  57438   | signature                  | str16 "QRWTVN"
//          | version                    | u32, 7 or 8
//          | campaign name, save name   | wstr, wstr
//          | last finished, current map | str16, str16
//          | date                       | 6 x u32: y, m, d, h, min, s
//          | campaign index             | u32, version 8 only; -1 none
//          | furthest item              | u8, version 8 only; 255 none
//          | difficulty                 | u32
//          | medal count, medals        | u32, u32 x count
//          | stream size                | u32: bytes of the stream after it
//          | persistence stream         | only with a current mission file
//
// Rich header (all other bytes zero):
//
//   offset | width       | field            | value
//   -------+-------------+------------------+-------------------------------
//      0   | 4           | magic            | "RGMH"
//      4   | u32         | header version   | 1
//      8   | u32         | header size      | 8232
//     12   | 8           | thumbnail offset | 0 (right after the header)
//     20   | u32         | thumbnail size   | BMP length, 0 without picture
//     24   | 16          | game id          | ourGameId
//     40   | 1024 UTF-16 | game name        | "Torvane - Pressvane"
//   2088   | 1024 UTF-16 | save name        | at most 1022 units
//   4136   | 1024 UTF-16 | level name       | display name of the current map
//   6184   | 1024 UTF-16 | comments         | empty

static_assert(std::endian::native == std::endian::little, "the rich header is written as it lies in memory");
// The header goes to disk as one block of memory, so a changed or reordered field would alter the
// file format. These checks turn that into a build error.
static_assert(sizeof(TVNO_SaveGameManager::VistaSaveGameHeader) == TVNO_SaveGameManager::HEADER_SIZE);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myHeaderVersion) == 4);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myHeaderSize) == 8);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myThumbnailOffset) == 12);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myThumbnailSize) == 20);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myGameId) == 24);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myGameName) == 40);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, mySaveName) == 2088);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myLevelName) == 4136);
static_assert(offsetof(TVNO_SaveGameManager::VistaSaveGameHeader, myComments) == 6184);

namespace
{
	// Torvane's own identifier for the game browser.
	const u8 ourGameId[16] = { 0x5d, 0x2e, 0x71, 0x9a, 0x3c, 0x04, 0x4b, 0x8f, 0xa6, 0x13, 0x7e, 0xc2, 0x90, 0x58, 0xd1, 0x27 };
	// Stored as a str16, so a file without the rich header begins with the bytes 6 and 0. That
	// cannot be mistaken for the "RGMH" magic, which lets ValidateHeader tell both layouts apart.
	const char ourSignature[] = "QRWTVN";
	const char16_t ourGameName[] = u"Torvane - Pressvane";

	void locReadLocalTime(s32* aDateOut)
	{
		std::time_t now = std::time(nullptr);
		std::tm parts = {};
		localtime_r(&now, &parts);
		// std::tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
		aDateOut[0] = parts.tm_year + 1900;
		aDateOut[1] = parts.tm_mon + 1;
		aDateOut[2] = parts.tm_mday;
		aDateOut[3] = parts.tm_hour;
		aDateOut[4] = parts.tm_min;
		aDateOut[5] = parts.tm_sec;
	}

	// Shared by all managers, as it is not a member. A reader must fill all six values in the
	// order year, month, day, hour, minute, second, on which IsLaterThan and MakeFilePath rely.
	TVNO_SaveGameManager::LocalTimeReader ourLocalTimeReader = &locReadLocalTime;

	// Path text as the save files use it: '/' becomes '\', "\\" becomes '\'.
	void locNormalisePath(QC_Str<char>& aPath)
	{
		QC_Str<char> out;
		const char* text = aPath.GetText();
		for (u32 i = 0; text && text[i]; ++i)
		{
			char c = text[i] == '/' ? '\\' : text[i];
			u32 length = out.GetLength();
			// Looks at the last character already written, not at the input, so a run of any
			// length or mix of both slashes shrinks to one. "saves//a/b" keeps one separator after
			// "saves" and one after "a".
			if (c == '\\' && length > 0 && out.GetText()[length - 1] == '\\')
				continue;
			out.AppendChar(c);
		}
		aPath = out;
	}

	bool locWrite(QF_File& aFile, const void* aData, u32 aCount) { return aFile.Write(aData, aCount); }
	bool locWriteU32(QF_File& aFile, u32 aValue)
	{
		u8 bytes[4];
		QC_StoreU32LE(bytes, aValue);
		return aFile.Write(bytes, 4);
	}
	bool locWriteStr16(QF_File& aFile, const char* aText)
	{
		u32 length = aText ? u32(std::strlen(aText)) : 0;
		// The count field has 16 bits. A longer text is refused, since a cut-off count would make
		// the reader take the rest of the text for the next field.
		if (length > 0xFFFF)
			return false;
		u8 count[2];
		QC_StoreU16LE(count, length);
		return aFile.Write(count, 2) && (length == 0 || aFile.Write(aText, length));
	}
	bool locWriteWide(QF_File& aFile, const QC_Str<char16_t>& aText)
	{
		u32 length = aText.GetLength();
		if (length > 0xFFFF)
			return false;
		u8 count[2];
		QC_StoreU16LE(count, length);
		if (!aFile.Write(count, 2))
			return false;
		for (u32 i = 0; i < length; ++i)
		{
			u8 bytes[2];
			QC_StoreU16LE(bytes, aText.GetText()[i]);
			if (!aFile.Write(bytes, 2))
				return false;
		}
		return true;
	}

	// Gives 0 at or past the end, so the unsigned subtraction cannot wrap to a huge number. The
	// readers check their counts against this before they reserve memory or loop.
	u32 locBytesLeft(const QF_File& aFile) { return aFile.GetSize() > aFile.GetPosition() ? aFile.GetSize() - aFile.GetPosition() : 0; }
	bool locReadU32(QF_File& aFile, u32& aOut)
	{
		u8 bytes[4];
		if (!aFile.Read(bytes, 4))
			return false;
		aOut = QC_LoadU32LE(bytes);
		return true;
	}
	bool locReadCount(QF_File& aFile, u32& aOut)
	{
		u8 bytes[2];
		if (!aFile.Read(bytes, 2))
			return false;
		aOut = QC_LoadU16LE(bytes);
		return true;
	}
	bool locReadStr16(QF_File& aFile, QC_Str<char>& aOut)
	{
		u32 count = 0;
		if (!locReadCount(aFile, count) || count > locBytesLeft(aFile))
			return false;
		QC_GrowingArray<char> bytes;
		// One more than the count, so that an empty text still asks for a capacity of 1.
		bytes.Init(s32(count) + 1, 1);
		bytes.SetSize(s32(count));
		if (count > 0 && !aFile.Read(bytes.GetData(), count))
			return false;
		aOut = QC_Str<char>::FromSpan(bytes.GetData(), s32(count));
		return true;
	}
	bool locReadWide(QF_File& aFile, QC_Str<char16_t>& aOut)
	{
		u32 count = 0;
		if (!locReadCount(aFile, count) || u64(count) * 2 > locBytesLeft(aFile))
			return false;
		aOut = u"";
		for (u32 i = 0; i < count; ++i)
		{
			u8 bytes[2];
			if (!aFile.Read(bytes, 2))
				return false;
			// A zero unit is consumed but not kept, so the text can be shorter than its count
			// while the file position still lands on the next field.
			char16_t unit = char16_t(QC_LoadU16LE(bytes));
			if (unit == 0)
				continue; // a text holds no terminator
			aOut.AppendChar(unit);
		}
		return true;
	}

	void locCopyText(char16_t* aField, const char16_t* aText, u32 aMaxUnits)
	{
		// The whole field is cleared first. The header of an entry is reused from save to save,
		// and a shorter text would otherwise leave the tail of the longer one behind. aMaxUnits
		// must stay below HEADER_TEXT_UNITS to keep a terminator.
		std::memset(aField, 0, TVNO_SaveGameManager::HEADER_TEXT_UNITS * sizeof(char16_t));
		for (u32 i = 0; aText && aText[i] && i < aMaxUnits; ++i)
			aField[i] = aText[i];
	}

	// Moves the file position by up to four bytes, so the caller has to seek afterwards. A file
	// too short for the magic counts as having no rich header.
	bool locIsRichHeader(QF_File& aFile)
	{
		u8 magic[4];
		if (!aFile.Read(magic, 4))
			return false;
		return std::memcmp(magic, "RGMH", 4) == 0;
	}

	// The 24-bit, 128 x 128, bottom-up BMP of anImage; the buffer is the caller's.
	bool locBuildThumbnail(const QC_Image* anImage, u8*& aBufferOut, u32& aLengthOut)
	{
		aBufferOut = nullptr;
		aLengthOut = 0;
		QC_Image* copy = QC_Image::Clone(anImage);
		bool builtFlag = copy && copy->ConvertTo(24)
			&& copy->Scale(TVNO_SaveGameManager::THUMBNAIL_SIDE, TVNO_SaveGameManager::THUMBNAIL_SIDE, true, true)
			&& copy->FlipVertical();
		if (builtFlag)
		{
			QC_BMPSaver saver;
			// The size must be exact because the signature is looked for at a fixed offset: 54
			// bytes of BMP headers and 128 x 128 x 3 = 49152 bytes of pixels make 49206.
			builtFlag = saver.BuildFile(copy, aBufferOut, aLengthOut) && aLengthOut == TVNO_SaveGameManager::THUMBNAIL_SIZE;
		}
		QC_Image::Delete(copy);
		if (!builtFlag)
		{
			QC_Free(aBufferOut);
			aBufferOut = nullptr;
			aLengthOut = 0;
		}
		return builtFlag;
	}
}

void TVNO_SaveGameManager::VistaSaveGameHeader::Clear()
{
	// Clears the struct as raw bytes, so it must stay plain data without constructors or virtual
	// methods. Thumbnail offset and size, texts and any unset bytes become zero.
	std::memset(this, 0, sizeof(*this));
	std::memcpy(myMagic, "RGMH", 4);
	myHeaderVersion = 1;
	myHeaderSize = HEADER_SIZE;
	std::memcpy(myGameId, ourGameId, sizeof(myGameId));
	locCopyText(myGameName, ourGameName, HEADER_TEXT_UNITS - 1);
}

bool TVNO_SaveGameManager::VistaSaveGameHeader::Write(QF_File& aFile, const QC_Image* anImage)
{
	u8* picture = nullptr;
	u32 pictureLength = 0;
	if (anImage && !locBuildThumbnail(anImage, picture, pictureLength))
	{
		QC_ERROR("QC_BmpSaver::SaveToBuffer failed");
		return false;
	}
	// Must be set before the header is written. It stays 0 without a picture, although the space
	// for one is still filled below.
	myThumbnailSize = pictureLength;
	bool writtenFlag = locWrite(aFile, this, HEADER_SIZE);
	if (writtenFlag && picture)
		writtenFlag = locWrite(aFile, picture, pictureLength);
	else if (writtenFlag)
	{
		// Zeros take the picture's place, so the data begins at 8232 + 49206 = 57438 with or
		// without an image.
		static const u8 zeros[THUMBNAIL_SIZE] = {};
		writtenFlag = locWrite(aFile, zeros, THUMBNAIL_SIZE);
	}
	QC_Free(picture);
	return writtenFlag;
}

TVNO_SaveGameManager::SaveGame::SaveGame()
	: myVersion(NEWEST_VERSION)
	, myDifficulty(0)
	, myDate{}
	, myCampaignIndex(-1)
	, myFurthestItem(PLCO_Campaign::NO_INDEX)
{
	myHeader.Clear();
	myMedals.Init(5, 5);
}

// Writes only up to the campaign index and furthest item. Difficulty, medals and the stream are
// appended by TVNO_SaveGameManager::Save, so a file that ends here is not complete.
bool TVNO_SaveGameManager::SaveGame::Write(QF_File& aFile, const QC_Image* anImage)
{
	// Copied at each write, so the rich header carries the same name as the data part, except that
	// it is cut after 1022 units.
	locCopyText(myHeader.mySaveName, mySaveName, HEADER_TEXT_UNITS - 2);
	if (!myHeader.Write(aFile, anImage))
		return false;
	bool okFlag = locWriteStr16(aFile, ourSignature) && locWriteU32(aFile, u32(myVersion))
		&& locWriteWide(aFile, myCampaignName) && locWriteWide(aFile, mySaveName)
		&& locWriteStr16(aFile, myLastFinishedMissionFile) && locWriteStr16(aFile, myCurrentMissionFile);
	for (s32 i = 0; okFlag && i < 6; ++i)
		okFlag = locWriteU32(aFile, u32(myDate[i]));
	// A version 7 file lacks these five bytes. The condition must match the one in ValidateHeader,
	// or the fields after them are read from the wrong place.
	if (okFlag && myVersion == NEWEST_VERSION)
		okFlag = locWriteU32(aFile, u32(myCampaignIndex)) && locWrite(aFile, &myFurthestItem, 1);
	return okFlag;
}

// Reads everything up to the difficulty and leaves the file there, which is where ReadProgress has
// to start. On failure aOut may be partly filled, so callers drop it.
bool TVNO_SaveGameManager::SaveGame::ValidateHeader(QF_File& aFile, SaveGame& aOut)
{
	bool richFlag = locIsRichHeader(aFile);
	if (richFlag && aFile.GetSize() < DATA_OFFSET)
	{
		QC_ERROR("file '%s' not a valid TvN Savegame! ", aFile.GetName());
		return false;
	}
	// A file without the rich header has its signature at 0, so the position must go back over the
	// four bytes just tested.
	if (!aFile.Seek(richFlag ? s32(DATA_OFFSET) : 0, 0))
		return false;
	QC_Str<char> signature;
	if (!locReadStr16(aFile, signature) || !(signature == ourSignature))
	{
		QC_ERROR("file not a TvN Savegame! ");
		return false;
	}
	u32 version = 0;
	if (!locReadU32(aFile, version))
		return false;
	if (version < OLDEST_VERSION || version > NEWEST_VERSION)
	{
		QC_ERROR("savefile not of correct version! Was %d expected between %d and %d. ", s32(version), s32(OLDEST_VERSION), s32(NEWEST_VERSION));
		return false;
	}
	aOut.myVersion = s32(version);
	if (!locReadWide(aFile, aOut.myCampaignName) || !locReadWide(aFile, aOut.mySaveName)
		|| !locReadStr16(aFile, aOut.myLastFinishedMissionFile) || !locReadStr16(aFile, aOut.myCurrentMissionFile))
		return false;
	for (s32 i = 0; i < 6; ++i)
	{
		u32 value = 0;
		if (!locReadU32(aFile, value))
			return false;
		aOut.myDate[i] = s32(value);
	}
	// A version 7 file stores no index and is taken as campaign 0 with no furthest item. This
	// replaces the -1 of a new SaveGame, which PrivApplyCampaignPart would refuse.
	aOut.myCampaignIndex = 0;
	aOut.myFurthestItem = PLCO_Campaign::NO_INDEX;
	if (version == NEWEST_VERSION)
	{
		u32 index = 0;
		if (!locReadU32(aFile, index) || !aFile.Read(&aOut.myFurthestItem, 1))
			return false;
		aOut.myCampaignIndex = s32(index);
	}
	return true;
}

// Expects the file where ValidateHeader left it and stops just before the stream size. Only
// StartLoadingGame reads on from there.
bool TVNO_SaveGameManager::SaveGame::ReadProgress(QF_File& aFile, s32& aDifficultyOut, QC_GrowingArray<u32>& aMedalsOut)
{
	u32 difficulty = 0;
	u32 count = 0;
	if (!locReadU32(aFile, difficulty) || !locReadU32(aFile, count))
		return false;
	// Checked in 64 bits before anything is reserved. In 32 bits a count of 0x40000001 times 4
	// would wrap to 4 and pass.
	if (u64(count) * 4 > locBytesLeft(aFile))
	{
		QC_ERROR("save game '%s' claims %u medals but the file is too short for them", aFile.GetName(), count);
		return false;
	}
	aDifficultyOut = s32(difficulty);
	aMedalsOut.SetSize(0);
	aMedalsOut.Reserve(s32(count));
	for (u32 i = 0; i < count; ++i)
	{
		u32 medal = 0;
		if (!locReadU32(aFile, medal))
			return false;
		aMedalsOut.Add(medal);
	}
	return true;
}

// Returns a new entry that the caller owns, or null after logging. The persistence stream is not
// looked at, so a listed save can still be refused by StartLoadingGame.
TVNO_SaveGameManager::SaveGame* TVNO_SaveGameManager::SaveGame::CreateFromFile(const char* aPath)
{
	QF_File file;
	if (!file.Open(aPath, QF_File::MODE_READ))
	{
		QC_ERROR("Failed to open savegame file '%s'! ", aPath);
		return nullptr;
	}
	if (file.GetSize() <= 34)
	{
		QC_ERROR("file '%s' not a TvN Savegame! ", aPath);
		return nullptr;
	}
	SaveGame* entry = new SaveGame();
	bool okFlag = ValidateHeader(file, *entry);
	if (!okFlag)
		QC_ERROR("file '%s' not a TvN Savegame! ", aPath);
	// Campaign 1 is listed only while the expansion is present. The check is made again in
	// StartLoadingGame.
	if (okFlag && entry->myCampaignIndex == 1 && !PLCO_Directory::HasExpansionCampaign())
	{
		QC_ERROR("Skipping save file '%s' as it's saved with an unreachable campaign (%d)", aPath, entry->myCampaignIndex);
		okFlag = false;
	}
	if (okFlag)
		okFlag = ReadProgress(file, entry->myDifficulty, entry->myMedals);
	file.Close();
	if (!okFlag)
	{
		delete entry;
		return nullptr;
	}
	entry->myFilePath = aPath;
	return entry;
}

// Uses myDate, which must be set first. Single digits are padded, so minute 5 and second 7 appear
// as "05 (07)". The name resolves to one second, and PrivCreateOrUpdateSaveGame settles clashes.
void TVNO_SaveGameManager::SaveGame::MakeFilePath(const char* aFolder)
{
	myFilePath.Format("%s/TvN Save %04d-%02d-%02d %02d.%02d (%02d).TvNSaveGame", aFolder ? aFolder : "",
		myDate[0], myDate[1], myDate[2], myDate[3], myDate[4], myDate[5]);
	locNormalisePath(myFilePath);
}

// The first part that differs decides, from the year down to the second. Equal dates give false in
// both directions.
bool TVNO_SaveGameManager::SaveGame::IsLaterThan(const SaveGame& anOther) const
{
	for (s32 i = 0; i < 6; ++i)
	{
		if (myDate[i] != anOther.myDate[i])
			return myDate[i] > anOther.myDate[i];
	}
	return false;
}

TVNO_SaveGameManager::TVNO_SaveGameManager()
{
	myEntries.Init(8, 8);
}

TVNO_SaveGameManager::~TVNO_SaveGameManager()
{
	for (s32 i = 0; i < myEntries.Count(); ++i)
		delete myEntries[i];
}

// Null brings back the system clock.
void TVNO_SaveGameManager::SetLocalTimeReader(LocalTimeReader aReader)
{
	ourLocalTimeReader = aReader ? aReader : &locReadLocalTime;
}

bool TVNO_SaveGameManager::Init(const char* aFolder, const char16_t* anAutoSaveName)
{
	myFolder = aFolder ? aFolder : "";
	myAutoSaveName = anAutoSaveName ? anAutoSaveName : u"";
	// A folder that cannot be created is only logged; the scan below then runs on whatever is
	// there, and Init still returns true.
	if (myFolder.GetLength() > 0 && !QF_File::CreatePath(myFolder))
		QC_ERROR("could not create the save folder '%s'", myFolder.GetText());
	// Deletes the entries of an earlier Init, so SaveGame pointers handed out before are dead
	// after this call.
	for (s32 i = 0; i < myEntries.Count(); ++i)
		delete myEntries[i];
	myEntries.SetSize(0);
	BuildSaveGameList();
	return true;
}

// Adds to myEntries without looking for duplicates, so the list must be empty when it starts, as
// Init arranges.
void TVNO_SaveGameManager::BuildSaveGameList()
{
	QC_LOG("Checking save game directory.");
	QF_FileList* list = nullptr;
	if (QF_File::FindFiles(myFolder, &list))
	{
		for (QF_FileList* node = list; node; node = node->myNext)
		{
			if (node->myFolderFlag)
				continue;
			QC_Str<char> path;
			path.Format("%s/%s", myFolder.GetText(), QF_File::GetFileName(node->myName));
			static const char ending[] = ".tvnsavegame";
			u32 length = path.GetLength();
			u32 endingLength = sizeof(ending) - 1;
			// The length test comes first, since the unsigned subtraction would wrap for a shorter
			// path. Case is ignored, so the ".TvNSaveGame" written by MakeFilePath matches.
			if (length < endingLength || !QC_EqualsNoCase(path.GetText() + length - endingLength, ending))
				continue;
			SaveGame* entry = SaveGame::CreateFromFile(path);
			if (entry)
			{
				myEntries.Add(entry);
				QC_LOG("Adding new save game: %s.", QF_File::GetFileName(node->myName));
			}
		}
		QF_FileList::Clear(&list);
	}
	QC_LOG("%d save games found.", myEntries.Count());
}

// Sets the filter for FindSaveGame, DeleteSaveGame and the campaign's own list in GetSaveGames. It
// is also the campaign name given to newly created entries, so set it before saving.
void TVNO_SaveGameManager::SetCampaignName(const char16_t* aName)
{
	myCampaignName = aName ? aName : u"";
}

// With a name, the first match in the current campaign. With null, the latest save of that
// campaign; on equal dates the one earlier in the list stays. The entry remains owned by the
// manager.
TVNO_SaveGameManager::SaveGame* TVNO_SaveGameManager::FindSaveGame(const char16_t* aSaveName) const
{
	SaveGame* found = nullptr;
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		SaveGame* entry = myEntries[i];
		if (!(entry->myCampaignName == myCampaignName))
			continue;
		if (aSaveName)
		{
			if (entry->mySaveName == aSaveName)
				return entry;
		}
		else if (!found || entry->IsLaterThan(*found))
			found = entry;
	}
	return found;
}

// Appends to aOut without emptying it. The pointers are borrowed and end with DeleteSaveGame or
// the next Init.
void TVNO_SaveGameManager::GetSaveGames(QC_GrowingArray<SaveGame*>& aOut, bool anAllFlag) const
{
	// A grow step of 0 marks an array not yet set up to grow, so it gets a step of 8 and room for
	// at least 8 before the Adds.
	if (aOut.GetGrowStep() == 0)
		aOut.Init(aOut.Capacity() > 8 ? aOut.Capacity() : 8, 8);
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		if (anAllFlag || myEntries[i]->myCampaignName == myCampaignName)
			aOut.Add(myEntries[i]);
	}
}

void TVNO_SaveGameManager::GetCampaignNames(QC_GrowingArray<QC_Str<char16_t>>& aOut) const
{
	if (aOut.GetGrowStep() == 0)
		aOut.Init(aOut.Capacity() > 8 ? aOut.Capacity() : 8, 8);
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		bool knownFlag = false;
		// Compares with everything already in aOut, including names the caller put there, so each
		// campaign is added once however many saves it has.
		for (s32 j = 0; j < aOut.Count() && !knownFlag; ++j)
			knownFlag = aOut[j] == myEntries[i]->myCampaignName;
		if (!knownFlag)
			aOut.Add(myEntries[i]->myCampaignName);
	}
}

// Unlike FindSaveGame, a null name matches nothing here, so the latest save is not deleted by
// accident.
bool TVNO_SaveGameManager::DeleteSaveGame(const char16_t* aSaveName)
{
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		SaveGame* entry = myEntries[i];
		if (!(entry->myCampaignName == myCampaignName) || !aSaveName || !(entry->mySaveName == aSaveName))
			continue;
		// The file goes first. If that fails the entry stays, and the list still shows what is on
		// disk.
		if (!QF_File::Delete(entry->myFilePath))
		{
			QC_ERROR("could not delete the save game '%s'", entry->myFilePath.GetText());
			return false;
		}
		delete entry;
		// The last entry fills the gap, so order is not kept: deleting B from A, B, C, D leaves A,
		// D, C.
		myEntries[i] = myEntries[myEntries.Count() - 1];
		myEntries.SetSize(myEntries.Count() - 1);
		return true;
	}
	return false;
}

// Rebuilds the campaign state of the profile from a save. The campaign must be made current first,
// as the rest works on GetCurrentCampaign, and Reset must precede the medals and progress, which
// build on the emptied campaign.
bool TVNO_SaveGameManager::PrivApplyCampaignPart(PLCO_Profile& aProfile, const SaveGame& aSave, const QC_GrowingArray<u32>& aMedals, bool aFromLoadFlag)
{
	if (aSave.myCampaignIndex < 0 || !aProfile.SetCurrentCampaign(aSave.myCampaignIndex))
	{
		QC_ERROR("save game '%s' names no campaign of the profile (%d)", aSave.myFilePath.GetText(), aSave.myCampaignIndex);
		return false;
	}
	PLCO_Campaign* campaign = aProfile.GetCurrentCampaign();
	campaign->Reset();
	for (s32 i = 0; i < aMedals.Count(); ++i)
		campaign->GetEarnedMedalIds().Add(s32(aMedals[i]));
	campaign->SetProgressByFile(aSave.myLastFinishedMissionFile);
	if (aFromLoadFlag)
	{
		// As a signed byte, 255 for "none" reads as -1, so a save without a furthest item unlocks
		// nothing. Values 0 to 127 unlock the whole campaign.
		if (s8(aSave.myFurthestItem) >= 0)
			campaign->UnlockAll();
	}
	else
		campaign->SetFurthestIndex(aSave.myFurthestItem);
	return true;
}

// Applies the campaign part from the entry in memory without opening the file. A null name selects
// the latest save.
bool TVNO_SaveGameManager::SelectSaveGame(const char16_t* aSaveName, PLCO_Profile& aProfile)
{
	SaveGame* entry = FindSaveGame(aSaveName);
	if (!entry)
		return false;
	return PrivApplyCampaignPart(aProfile, *entry, entry->myMedals, false);
}

// Finds the entry for the name or adds one to the list, then stamps it with the mission files, the
// local time and a fresh path. It writes no file; Save does that with the returned entry, which
// the manager keeps owning.
TVNO_SaveGameManager::SaveGame* TVNO_SaveGameManager::PrivCreateOrUpdateSaveGame(const char16_t* aSaveName, bool aVersion7Flag, const char* aLastFinishedMissionFile, s32 aDifficulty, s32 aCampaignIndex, const char* aCurrentMissionFile, const PLCO_Campaign* aCampaign)
{
	SaveGame* entry = FindSaveGame(aSaveName);
	if (!entry)
	{
		entry = new SaveGame();
		entry->myVersion = aVersion7Flag ? OLDEST_VERSION : NEWEST_VERSION;
		entry->myCampaignName = myCampaignName;
		entry->mySaveName = aSaveName ? aSaveName : u"";
		entry->myDifficulty = aDifficulty;
		entry->myCampaignIndex = aCampaignIndex;
		if (aCampaign)
		{
			entry->myFurthestItem = aCampaign->GetFurthestIndex();
			for (s32 i = 0; i < aCampaign->GetEarnedMedalIds().Count(); ++i)
				entry->myMedals.Add(u32(aCampaign->GetEarnedMedalIds()[i]));
		}
		myEntries.Add(entry);
	}
	entry->myLastFinishedMissionFile = aLastFinishedMissionFile ? aLastFinishedMissionFile : "";
	entry->myCurrentMissionFile = aCurrentMissionFile ? aCurrentMissionFile : "";
	ourLocalTimeReader(entry->myDate);
	// Without a current mission, or when the campaign does not know it, level is null and the
	// header's level name is cleared.
	const PLCO_Campaign::Item* level = aCampaign && aCurrentMissionFile && aCurrentMissionFile[0] ? aCampaign->FindSaveItem(aCurrentMissionFile) : nullptr;
	locCopyText(entry->myHeader.myLevelName, level ? level->myName.GetText() : nullptr, HEADER_TEXT_UNITS - 1);
	entry->MakeFilePath(myFolder);
	// Two saves in the same second must not share a file.
	for (s32 n = 2; ; ++n)
	{
		bool takenFlag = false;
		// The entry itself is left out, so saving twice under one name within a second may reuse
		// its own path.
		for (s32 i = 0; i < myEntries.Count() && !takenFlag; ++i)
			takenFlag = myEntries[i] != entry && QF_File::NamesEqual(myEntries[i]->myFilePath, entry->myFilePath);
		if (!takenFlag)
			break;
		// Starts again from the plain name each round, so numbers do not pile up. The 12
		// characters of the ending are cut off and put back after the number: "(07)" becomes "(07)
		// 2", then "(07) 3". The loop ends because the list is finite and each number gives
		// another name.
		entry->MakeFilePath(myFolder);
		u32 length = entry->myFilePath.GetLength() - u32(sizeof(".TvNSaveGame") - 1);
		QC_Str<char> numbered = QC_Str<char>::FromSpan(entry->myFilePath.GetText(), s32(length));
		QC_Str<char> suffix;
		suffix.Format(" %d.TvNSaveGame", n);
		numbered += suffix.GetText();
		entry->myFilePath = numbered;
	}
	return entry;
}

// Writes the file in the order the loader expects: the entry's part, difficulty, medals, stream
// size, then the stream. Until Close, each failed write discards the new file, and the replaced
// file is not deleted before Close has succeeded.
bool TVNO_SaveGameManager::Save(const char16_t* aSaveName, bool aVersion7Flag, const char* aLastFinishedMissionFile, s32 aDifficulty, s32 aCampaignIndex, const char* aCurrentMissionFile, const QC_Image* anImage, const PLCO_Campaign* aCampaign)
{
	// The old file of this name goes only once the new one is safely written.
	SaveGame* old = FindSaveGame(aSaveName);
	// Copied before the update, because old and the entry returned below are normally the same
	// object, and its myFilePath is about to be overwritten.
	QC_Str<char> oldPath;
	if (old)
		oldPath = old->myFilePath;

	SaveGame* entry = PrivCreateOrUpdateSaveGame(aSaveName, aVersion7Flag, aLastFinishedMissionFile, aDifficulty, aCampaignIndex, aCurrentMissionFile, aCampaign);
	if (!entry)
	{
		QC_ERROR("Failed to create save file.");
		return false;
	}
	// Confirms that a lookup by this name leads to the entry about to be written, so that a later
	// load finds the same one.
	if (FindSaveGame(aSaveName) != entry)
	{
		QC_ERROR("Error finding save.");
		return false;
	}
	QF_File file;
	if (!file.Open(entry->myFilePath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE))
		return false;
	if (!entry->Write(file, anImage))
	{
		file.Discard();
		return false;
	}
	u32 medalCount = aCampaign ? u32(aCampaign->GetEarnedMedalIds().Count()) : 0;
	bool okFlag = locWriteU32(file, u32(aDifficulty)) && locWriteU32(file, medalCount);
	for (u32 i = 0; okFlag && i < medalCount; ++i)
		okFlag = locWriteU32(file, u32(aCampaign->GetEarnedMedalIds()[s32(i)]));
	// The stream's length is known only after it is written, so its place is remembered and filled
	// with 0 for now. That 0 stays right when no mission is running.
	u32 sizePosition = file.GetPosition();
	okFlag = okFlag && locWriteU32(file, 0);
	if (okFlag && aCurrentMissionFile && aCurrentMissionFile[0])
		okFlag = PLCO_PersistenceManager::Save(entry->myFilePath, file);
	if (okFlag)
	{
		u32 end = file.GetPosition();
		// The four bytes of the size field itself do not count. With the field at 57600 and the
		// end at 58604, the stored size is 1000. The last Seek puts the position back at the end
		// of the data.
		okFlag = file.Seek(s32(sizePosition), 0) && locWriteU32(file, end - sizePosition - 4) && file.Seek(s32(end), 0);
	}
	if (!okFlag)
	{
		file.Discard();
		return false;
	}
	if (!file.Close())
	{
		QC_ERROR("could not write the save game '%s'", entry->myFilePath.GetText());
		return false;
	}
	// Runs after Close, when the new file is complete. The name comparison is essential: if both
	// saves share a path, the delete would remove the file just written.
	if (old && oldPath.GetLength() > 0 && !QF_File::NamesEqual(oldPath, entry->myFilePath) && !QF_File::Delete(oldPath))
		QC_ERROR("could not delete the replaced save game '%s'", oldPath.GetText());
	return true;
}

// Returns 0 on failure, 1 when only the campaign part was loaded, and 2 when an in-game load was
// started, which FinishLoad completes.
s32 TVNO_SaveGameManager::StartLoadingGame(PLCO_Profile& aProfile, const char16_t* aSaveName)
{
	SaveGame* entry = FindSaveGame(aSaveName);
	if (!entry)
	{
		QC_Str<char> name;
		name = aSaveName ? aSaveName : u"";
		QC_ERROR("Error finding save '%s'", name.GetText());
		return 0;
	}
	const char* path = entry->myFilePath;
	QF_File file;
	if (!file.Open(path, QF_File::MODE_READ))
	{
		QC_ERROR("Failed to open savegame '%s'!", path);
		return 0;
	}
	// The file is read again into a local, so a damaged file leaves the listed entry as it was.
	SaveGame read;
	if (!SaveGame::ValidateHeader(file, read))
	{
		QC_ERROR("Failed to validate savegame '%s'!", path);
		return 0;
	}
	if (read.myCampaignIndex == 1 && !PLCO_Directory::HasExpansionCampaign())
	{
		QC_ERROR("Skipping save file '%s' as it's saved with an unreachable campaign (%d)", path, read.myCampaignIndex);
		return 0;
	}
	read.myFilePath = path;
	s32 difficulty = 0;
	u32 streamSize = 0;
	// The three reads must run in this order, as each starts where the one before ended. A stream
	// size beyond the bytes left means a truncated file.
	if (!SaveGame::ReadProgress(file, difficulty, read.myMedals) || !locReadU32(file, streamSize) || streamSize > locBytesLeft(file))
	{
		QC_ERROR("Failed to validate savegame '%s'!", path);
		return 0;
	}
	// Checked before StartLoad, so a save for a campaign the profile lacks is refused with no load
	// begun and the profile unchanged.
	if (read.myCampaignIndex < 0 || !aProfile.GetCampaigns().GetCampaign(u32(read.myCampaignIndex)))
	{
		QC_ERROR("save game '%s' names no campaign of the profile (%d)", path, read.myCampaignIndex);
		return 0;
	}
	s32 result = 1;
	// Size 0 means the game was saved without a current mission, so there is no in-game state to
	// restore and the result stays 1.
	if (streamSize == 0)
		QC_LOG("LOADING CAMPAIGN PORTION ONLY FOR SAVE GAME '%s'!!!", path);
	else if (PLCO_PersistenceManager::StartLoad(path, file))
	{
		QC_LOG("STARTING LOAD OF INGAME SAVE DATA FOR SAVE GAME '%s'!!!", path);
		result = 2;
	}
	else
	{
		QC_ERROR("FAILED TO LOAD INGAME SAVE DATA FOR SAVE GAME '%s'!!!", path);
		return 0;
	}
	// The campaign part is applied only once the whole file has been accepted.
	aProfile.SetLastSelectedDifficulty(difficulty);
	(void)PrivApplyCampaignPart(aProfile, read, read.myMedals, true);
	return result;
}

// Uses the same separators as MakeFilePath, so the result can be compared with the paths of
// entries. A null name gives the folder with a separator at the end.
void TVNO_SaveGameManager::GetFullPath(const char* aFileName, QC_Str<char>& aOut) const
{
	aOut.Format("%s/%s", myFolder.GetText(), aFileName ? aFileName : "");
	locNormalisePath(aOut);
}

// Searches the entries of all campaigns, unlike the lookup by save name.
TVNO_SaveGameManager::SaveGame* TVNO_SaveGameManager::FindSaveGameByFileName(const char* aFileName) const
{
	QC_Str<char> full;
	GetFullPath(aFileName, full);
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		// Normalises a copy, since paths found by the folder scan were joined with '/' and not
		// converted. With case ignored as well, scanned and newly saved entries compare alike.
		QC_Str<char> entryPath = myEntries[i]->myFilePath;
		locNormalisePath(entryPath);
		if (QC_EqualsNoCase(entryPath, full))
			return myEntries[i];
	}
	return nullptr;
}

// Results are those of StartLoadingGame, with 0 also when no listed entry has this file.
s32 TVNO_SaveGameManager::LoadGameByFileName(const char* aFileName, PLCO_Profile& aProfile)
{
	SaveGame* entry = FindSaveGameByFileName(aFileName);
	if (!entry)
		return 0;
	QC_Str<char16_t> name = entry->mySaveName;
	return StartLoadingGame(aProfile, name);
}

// Second half of a load for which StartLoadingGame returned 2.
bool TVNO_SaveGameManager::FinishLoad()
{
	return PLCO_PersistenceManager::FinishLoad();
}
