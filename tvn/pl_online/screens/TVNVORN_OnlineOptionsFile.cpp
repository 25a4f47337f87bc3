/*
 * Converts the online options to a message of numbered blocks and back. Save builds the whole
 * message in memory and then sends it to the file; Load fetches the file's bytes and hands them to
 * Read, which checks them and lets locReadBlock apply one block after another. Save writes no
 * length for a block, so the order and types of the values in Save and locReadBlock must change
 * together.
 */
#include "TVNVORN_OnlineOptionsFile.h"

#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QN_FileStream.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"
#include "QVH_OnlineOptions.h"

#include <cstring>

namespace
{
	// These numbers are stored in the file: renumbering one would make existing files read as
	// something else.
	enum : u16
	{
		BLOCK_DISLIKED_MAPS = 1,
		BLOCK_MATCH_PREFERENCES = 2,
		BLOCK_NETWORK = 3,
		BLOCK_LAST_SERVER = 4,
	};
	// As the favourites file: packets of the file stream's size.
	constexpr u32 PACKET_CAPACITY = 4096;

	bool locReadBlock(QN_ReadMessage& aReader, u16 aBlock, QVH_OnlineOptions& anOptions)
	{
		switch (aBlock)
		{
		case BLOCK_DISLIKED_MAPS:
		{
			u32 count = 0;
			// The limit is tested before the old list is emptied and bounds the loop below: 4096
			// entries pass, 4097 fail the block.
			if (!aReader.ReadUInt(count) || count > TVNVORN_OnlineOptionsFile::MAX_DISLIKED_MAPS)
				return false;
			anOptions.myDislikedMaps.RemoveAll();
			for (u32 index = 0; index < count; ++index)
			{
				u64 hash = 0;
				if (!aReader.ReadUInt64(hash))
					return false;
				(void)anOptions.myDislikedMaps.Add(hash);
			}
			return true;
		}
		case BLOCK_MATCH_PREFERENCES:
		{
			f32 slider = 0;
			bool any = false, domination = false, assault = false, tugOfWar = false;
			u8 balance = 0;
			// Everything is read into locals first, so a block that breaks off halfway assigns
			// none of its values.
			if (!aReader.ReadFloat(slider) || !aReader.ReadBool(any) || !aReader.ReadBool(domination)
				|| !aReader.ReadBool(assault) || !aReader.ReadBool(tugOfWar) || !aReader.ReadUChar(balance))
				return false;
			// A slider outside 0..1 is not one the screen wrote.
			anOptions.myPreferenceSlider = slider < 0 ? 0 : (slider > 1 ? 1 : slider);
			anOptions.myAnyGameModeFlag = any;
			anOptions.myDominationFlag = domination;
			anOptions.myAssaultFlag = assault;
			anOptions.myTugOfWarFlag = tugOfWar;
			// A balance above RANK_BALANCE_NOT becomes RANK_BALANCE_ONLY, which keeps the field
			// within the known choices.
			anOptions.myRankBalance = balance <= QVH_OnlineOptions::RANK_BALANCE_NOT ? balance : u8(QVH_OnlineOptions::RANK_BALANCE_ONLY);
			return true;
		}
		case BLOCK_NETWORK:
		{
			u32 download = 0, connection = 0;
			u8 network = 0;
			if (!aReader.ReadUInt(download) || !aReader.ReadUInt(connection) || !aReader.ReadUChar(network))
				return false;
			anOptions.myDownloadSetting = download;
			anOptions.myConnectionSetting = connection;
			anOptions.myNetworkFlag = network != 0;
			return true;
		}
		case BLOCK_LAST_SERVER:
		{
			QC_Str<char16_t> name;
			if (!aReader.ReadLocString(name))
				return false;
			// Clearing first keeps the tail of a longer earlier name from showing behind a shorter
			// one.
			std::memset(anOptions.myLastServerName, 0, sizeof(anOptions.myLastServerName));
			const char16_t* text = name.GetText();
			for (u32 at = 0; text && text[at] && at < QVH_OnlineOptions::SERVER_NAME_LENGTH; ++at)
				anOptions.myLastServerName[at] = text[at];
			return true;
		}
		default:
			// Another number is passed over by itself.
			return true;
		}
	}
} // namespace

std::string TVNVORN_OnlineOptionsFile::GetPath()
{
	QC_Str<char> folder;
	// Load and Save both refuse the empty path, so callers may pass the result on untested.
	if (!PLCO_Directory::GetDocumentsPath(folder, "vornhold"))
		return std::string();
	return std::string(folder.GetText()) + "/options.qvh";
}

bool TVNVORN_OnlineOptionsFile::Read(const u8* aBytes, u32 aLength, QVH_OnlineOptions& anOptions)
{
	if (!aBytes || aLength == 0)
		return false;
	QN_ReadMessage reader(PACKET_CAPACITY);
	// BuildMe must consume exactly aLength bytes; a cut packet or leftover bytes reject the file
	// before any option is touched.
	if (reader.BuildMe(aBytes, aLength) != aLength)
		return false;
	u8 version = 0;
	if (!reader.ReadUChar(version) || version != VERSION)
		return false;
	// Blocks may come in any order. One that is absent leaves its fields as the caller had them,
	// and a repeated one overwrites the earlier values.
	while (!reader.AtEnd())
	{
		u16 block = 0;
		if (!reader.ReadDelimiter(block) || !locReadBlock(reader, block, anOptions))
		{
			anOptions.ResetAll();
			break;
		}
	}
	return true;
}

bool TVNVORN_OnlineOptionsFile::Load(const char* aPath, QVH_OnlineOptions& anOptions)
{
	if (!aPath || !aPath[0])
		return false;
	u32 size = 0;
	if (!QF_File::GetFileInfo(aPath, nullptr, &size) || size == 0)
		return false;
	QF_File file(aPath, QF_File::MODE_READ);
	if (!file.IsOpen())
		return false;
	return Read(file.GetData(), file.GetSize(), anOptions);
}

bool TVNVORN_OnlineOptionsFile::Save(const char* aPath, const QVH_OnlineOptions& anOptions)
{
	if (!aPath || !aPath[0] || !QF_File::CreateFolderOf(aPath))
		return false;
	QN_WriteMessage message(PACKET_CAPACITY);
	message.WriteUChar(VERSION);
	message.WriteDelimiter(BLOCK_DISLIKED_MAPS);
	message.WriteUInt(u32(anOptions.myDislikedMaps.Count()));
	for (s32 index = 0; index < anOptions.myDislikedMaps.Count(); ++index)
		message.WriteUInt64(anOptions.myDislikedMaps[index]);
	message.WriteDelimiter(BLOCK_MATCH_PREFERENCES);
	message.WriteFloat(anOptions.myPreferenceSlider);
	message.WriteBool(anOptions.myAnyGameModeFlag);
	message.WriteBool(anOptions.myDominationFlag);
	message.WriteBool(anOptions.myAssaultFlag);
	message.WriteBool(anOptions.myTugOfWarFlag);
	message.WriteUChar(anOptions.myRankBalance);
	message.WriteDelimiter(BLOCK_NETWORK);
	message.WriteUInt(anOptions.myDownloadSetting);
	message.WriteUInt(anOptions.myConnectionSetting);
	message.WriteUChar(anOptions.myNetworkFlag ? 1 : 0);
	message.WriteDelimiter(BLOCK_LAST_SERVER);
	u16 length = 0;
	// Stops at the terminator or at the limit, whichever comes first, so a name that fills the
	// whole length is not read past it.
	while (length < QVH_OnlineOptions::SERVER_NAME_LENGTH && anOptions.myLastServerName[length])
		++length;
	// One element longer than the limit and zeroed, so the copy is terminated even at full length.
	char16_t name[QVH_OnlineOptions::SERVER_NAME_LENGTH + 1] = {};
	std::memcpy(name, anOptions.myLastServerName, length * sizeof(char16_t));
	message.WriteLocStringChars(name, length);
	QF_File file(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE);
	if (!file.IsOpen())
	{
		QC_LOG("Could not write the online options to %s", aPath);
		return false;
	}
	QN_FileStream stream(file);
	// A message that was not sent completely is discarded; otherwise success still depends on
	// Close.
	const bool sentFlag = message.SendMe(stream, false) == QN_CONN_OK;
	if (!sentFlag)
	{
		file.Discard();
		return false;
	}
	return file.Close();
}
