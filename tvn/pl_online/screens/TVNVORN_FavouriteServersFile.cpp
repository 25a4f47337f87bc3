/*
 * Turns the list of favourite server keys, with a server tracker's map cycles, into one framed
 * message on disk and back. Load opens the file and leaves the decoding to Read, which works on
 * bytes alone; Save builds the message and sends it through a file stream. Both directions must
 * keep the same order, version, keys, then map cycles last, since Read hands the rest of the
 * message to the tracker and stops.
 */
#include "TVNVORN_FavouriteServersFile.h"

#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QN_FileStream.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_ServerTracker.h"

namespace
{
	enum : u16
	{
		ITEM_FAVOURITE = 1,
		ITEM_MAP_CYCLES = 2,
	};
} // namespace

bool TVNVORN_FavouriteServersFile::GetPath(std::string& aPathOut)
{
	QC_Str<char> path;
	if (!PLCO_Directory::GetDocumentsPath(path, FILE_NAME))
		return false;
	aPathOut = path.GetText();
	return true;
}

bool TVNVORN_FavouriteServersFile::Read(const u8* aBytes, u32 aCount, std::vector<u32>& aKeysOut,
	QVH_ServerTracker* aTracker)
{
	if (!aBytes || aCount == 0)
		return false;
	QN_ReadMessage reader(PACKET_CAPACITY);
	if (reader.BuildMe(aBytes, aCount) != aCount)
	{
		QC_LOG("favourite servers: the file holds a damaged packet");
		return false;
	}
	u8 version = 0;
	if (!reader.ReadUChar(version) || version != VERSION)
	{
		QC_LOG("favourite servers: version %u, expected %u", unsigned(version), unsigned(VERSION));
		return false;
	}
	u16 item = 0;
	while (reader.ReadDelimiter(item))
	{
		if (item == ITEM_FAVOURITE)
		{
			u32 key = 0;
			// The limit also counts keys that aKeysOut held before the call. A key past it, or one
			// cut short, ends the reading but keeps what was taken, and Read still returns true.
			if (!reader.ReadUInt(key) || aKeysOut.size() >= MAX_FAVOURITES)
				break;
			aKeysOut.push_back(key);
		}
		else if (item == ITEM_MAP_CYCLES)
		{
			if (aTracker)
				aTracker->ReadMapCycles(reader);
			break;
		}
		else
			break;
	}
	return true;
}

bool TVNVORN_FavouriteServersFile::Load(const char* aPath, std::vector<u32>& aKeysOut, QVH_ServerTracker* aTracker)
{
	if (!QF_File::GetFileInfo(aPath))
		return false;
	QF_File file(aPath, QF_File::MODE_READ);
	return file.IsOpen() && Read(file.GetData(), file.GetSize(), aKeysOut, aTracker);
}

bool TVNVORN_FavouriteServersFile::Save(const char* aPath, const std::vector<u32>& aKeys,
	const QVH_ServerTracker* aTracker)
{
	if (!QF_File::CreateFolderOf(aPath))
		return false;
	QF_File file(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
	if (!file.IsOpen())
		return false;
	QN_FileStream stream(file);
	QN_WriteMessage message(PACKET_CAPACITY);
	message.WriteUChar(VERSION);
	for (u32 key : aKeys)
	{
		message.WriteDelimiter(ITEM_FAVOURITE);
		message.WriteUInt(key);
	}
	if (aTracker)
	{
		message.WriteDelimiter(ITEM_MAP_CYCLES);
		aTracker->WriteMapCycles(message);
	}
	// Close is part of the test, so a failure that shows only when the file is closed also counts
	// as not saved.
	const bool saved = message.SendMe(stream, false) == QN_CONN_OK && file.Close();
	if (!saved)
		QC_LOG("failed to save favourite servers");
	return saved;
}
