/*
 * Turns the filter settings into bytes and back, keeping a broken file away from the caller's
 * settings. Load opens the file and hands its bytes to Read, which parses into a local Settings
 * and copies it out only after the last text. Save writes the fields in the same order. That order
 * is the one of the Combo and Text enums, so a change to either enum changes the file's layout.
 */
#include "TVNVORN_ServerFilterFile.h"

#include "QC_ByteReader.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "PLCO_Directory.h"

#include <vector>

namespace
{
	bool locReadText(QC_ByteReader& aReader, std::u16string& aTextOut)
	{
		aTextOut.clear();
		// The loop reads one character more than TEXT_LIMIT, so a text of exactly 512 characters
		// still finds its zero as the 513th; without a zero by then the text is refused.
		for (u32 count = 0; count <= TVNVORN_ServerFilterFile::TEXT_LIMIT; ++count)
		{
			const u16 character = aReader.ReadU16LE();
			if (aReader.HasFailed())
				return false;
			if (character == 0)
				return true;
			aTextOut.push_back(char16_t(character));
		}
		return false;
	}
} // namespace

bool TVNVORN_ServerFilterFile::GetPath(std::string& aPathOut)
{
	QC_Str<char> path;
	if (!PLCO_Directory::GetDocumentsPath(path, FILE_NAME))
		return false;
	aPathOut = path.GetText();
	return true;
}

TVNVORN_ServerFilterFile::Result TVNVORN_ServerFilterFile::Read(const u8* aBytes, u32 aCount,
	TVNVORN_ServerListFilter::Settings& aSettings)
{
	QC_ByteReader reader(aBytes, aCount);
	const u32 version = reader.ReadU32LE();
	if (reader.HasFailed())
		return DAMAGED;
	if (version != VERSION)
	{
		QC_LOG("trying to read server filters of old format, expected version is: %u, available: %u", VERSION,
			version);
		return OLD_VERSION;
	}
	TVNVORN_ServerListFilter::Settings read;
	for (u32 combo = 0; combo < TVNVORN_ServerListFilter::COMBO_COUNT; ++combo)
	{
		read.myCombos[combo] = reader.ReadU32LE();
		// A password combo has 3 items, so 2 is taken here and 3 makes the whole file DAMAGED.
		if (reader.HasFailed() || read.myCombos[combo] >= TVNVORN_ServerListFilter::ourComboItemCounts[combo])
			return DAMAGED;
	}
	for (std::u16string& text : read.myTexts)
		if (!locReadText(reader, text))
			return DAMAGED;
	aSettings = read;
	return LOADED;
}

TVNVORN_ServerFilterFile::Result TVNVORN_ServerFilterFile::Load(const char* aPath,
	TVNVORN_ServerListFilter::Settings& aSettings)
{
	if (!QF_File::GetFileInfo(aPath))
		return MISSING;
	QF_File file(aPath, QF_File::MODE_READ);
	if (!file.IsOpen())
		return MISSING;
	const Result result = Read(file.GetData(), file.GetSize(), aSettings);
	// OLD_VERSION needs no line here, since Read has logged it already.
	if (result == DAMAGED)
		QC_LOG("server filters in %s are damaged; the defaults stay", aPath);
	return result;
}

bool TVNVORN_ServerFilterFile::Save(const char* aPath, const TVNVORN_ServerListFilter::Settings& aSettings)
{
	std::vector<u8> bytes;
	auto put32 = [&bytes](u32 aValue) {
		u8 word[4];
		QC_StoreU32LE(word, aValue);
		bytes.insert(bytes.end(), word, word + 4);
	};
	put32(VERSION);
	for (u32 combo : aSettings.myCombos)
		put32(combo);
	for (const std::u16string& text : aSettings.myTexts)
	{
		// Longer texts are cut to what locReadText accepts; otherwise the next Read would call
		// this file DAMAGED.
		const size_t length = text.size() < TEXT_LIMIT ? text.size() : TEXT_LIMIT;
		// The extra round at length writes the closing zero, so an empty text takes two bytes.
		for (size_t at = 0; at <= length; ++at)
		{
			const u16 character = at < length ? u16(text[at]) : 0;
			bytes.push_back(u8(character & 0xFF));
			bytes.push_back(u8(character >> 8));
		}
	}
	// The file is opened only once its folder exists, and a failed Close counts as a failed save
	// too.
	const bool saved = QF_File::CreateFolderOf(aPath) && [&] {
		QF_File file(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
		return file.IsOpen() && file.Write(bytes.data(), u32(bytes.size())) && file.Close();
	}();
	if (!saved)
		QC_LOG("failed to save server filters");
	return saved;
}
