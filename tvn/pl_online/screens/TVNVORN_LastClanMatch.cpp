/*
 * Saves, loads and judges one record of five numbers. Save takes the bytes from ToBytes and swaps
 * them in through a temporary file and a rename; Load bounds the file's size and leaves the
 * decoding to Parse. ReadFor chains GetPath, Load and IsFor and hands out values only when all
 * three succeed. ToBytes and Parse must keep the same order of fields.
 */
#include "TVNVORN_LastClanMatch.h"

#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QN_IWriteableDataStream.h"
#include "QN_ReadMessage.h"
#include "QN_WriteMessage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
	const char* const locLastMatchFolder = "vornhold";
	const char* const locLastMatchFileName = "lastclanmatch.qvh";

	// The packet's bytes as the message sends them.
	class locLastMatchSink : public QN_IWriteableDataStream
	{
	public:
		QN_ConnectionStatus Send(const void* aData, u32 aLength) override
		{
			const u8* bytes = static_cast<const u8*>(aData);
			// Appends rather than assigns, so a message sent in several pieces is kept whole.
			myBytes.insert(myBytes.end(), bytes, bytes + aLength);
			return aLength ? QN_CONN_OK : QN_CONN_NODATA;
		}
		u32 GetRecommendedBufferSize() override { return 4096; }
		std::vector<u8> myBytes;
	};

	bool locLastMatchWriteAll(int aFile, const u8* someBytes, size_t aCount)
	{
		// write may take fewer bytes than asked, so each round goes on where the last one stopped:
		// of 40 bytes, a write of 25 leaves 15. An interrupted call is simply repeated.
		while (aCount > 0)
		{
			const ssize_t written = ::write(aFile, someBytes, aCount);
			if (written < 0 && errno == EINTR)
				continue;
			if (written <= 0)
				return false;
			someBytes += written;
			aCount -= size_t(written);
		}
		return true;
	}
} // namespace

bool TVNVORN_LastClanMatch::GetPath(QC_Str<char>& aPathOut)
{
	if (!PLCO_Directory::GetDocumentsPath(aPathOut, locLastMatchFolder))
		return false;
	aPathOut += "/";
	aPathOut += locLastMatchFileName;
	(void)QF_File::CreateFolderOf(aPathOut.GetText());
	// The folder's creation is not checked here; if it failed, opening or making the file fails
	// later in Load or Save.
	return true;
}

bool TVNVORN_LastClanMatch::Parse(const void* someBytes, u32 aCount, TVNVORN_LastClanMatch& aMatchOut)
{
	if (!someBytes || aCount == 0)
		return false;
	QN_ReadMessage message(READ_CAPACITY);
	if (message.BuildMe(someBytes, aCount) != aCount)
		return false;
	// Filled apart from aMatchOut, which keeps its old values when a later field cannot be read.
	TVNVORN_LastClanMatch match;
	if (!message.ReadUInt(match.myServerId) || !message.ReadUInt(match.myPassword) || !message.ReadUInt(match.myProfileId)
		|| !message.ReadUInt(match.myClanId) || !message.ReadUInt64(match.myTime))
		return false;
	aMatchOut = match;
	return true;
}

bool TVNVORN_LastClanMatch::Load(const char* aPath, TVNVORN_LastClanMatch& aMatchOut)
{
	std::FILE* file = aPath ? std::fopen(aPath, "rb") : nullptr;
	if (!file)
		return false;
	// One byte more than the reader takes tells a longer file.
	std::vector<u8> bytes(READ_CAPACITY + 1);
	const size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
	std::fclose(file);
	if (count > READ_CAPACITY)
	{
		QC_LOG("'%s' is longer than a last clan match", aPath);
		return false;
	}
	return Parse(bytes.data(), u32(count), aMatchOut);
}

std::vector<u8> TVNVORN_LastClanMatch::ToBytes() const
{
	QN_WriteMessage message(1364);
	message.WriteUInt(myServerId);
	message.WriteUInt(myPassword);
	message.WriteUInt(myProfileId);
	message.WriteUInt(myClanId);
	message.WriteUInt64(myTime);
	locLastMatchSink sink;
	(void)message.SendMe(sink, true);
	// A member of a local is not moved by a plain return; without std::move the bytes would be
	// copied.
	return std::move(sink.myBytes);
}

bool TVNVORN_LastClanMatch::Save(const char* aPath) const
{
	const std::vector<u8> bytes = ToBytes();
	// The temporary file lies beside the target because rename cannot cross file systems. mkstemp
	// writes the name it chose into this string, which rename and unlink then use.
	std::string temporary = std::string(aPath ? aPath : "") + ".XXXXXX";
	// mkstemp makes the file anew (never through a link), mode 0600.
	const int file = aPath ? ::mkstemp(temporary.data()) : -1;
	if (file < 0)
	{
		QC_LOG("Could not write the last clan match to '%s'", aPath ? aPath : "");
		return false;
	}
	bool goodFlag = ::fchmod(file, 0600) == 0 && locLastMatchWriteAll(file, bytes.data(), bytes.size());
	// close stands first so that it runs after a failed write too; it can itself report a write
	// error.
	goodFlag = ::close(file) == 0 && goodFlag;
	// The old file stays untouched until rename replaces it in one step.
	if (!goodFlag || ::rename(temporary.c_str(), aPath) != 0)
	{
		QC_LOG("Could not write the last clan match to '%s'", aPath);
		::unlink(temporary.c_str());
		return false;
	}
	return true;
}

bool TVNVORN_LastClanMatch::IsFor(u32 aProfileId, u32 aClanId, u64 aNow) const
{
	// The limit is inclusive: a match written at 1000 still counts at 2800, and no longer at 2801.
	return myProfileId == aProfileId && myClanId == aClanId && aNow <= myTime + KEEP_SECONDS;
}

bool TVNVORN_LastClanMatch::ReadFor(u32 aProfileId, u32 aClanId, u64 aNow, u32& aServerIdOut, u32& aPasswordOut)
{
	QC_Str<char> path;
	TVNVORN_LastClanMatch match;
	if (!GetPath(path) || !Load(path.GetText(), match) || !match.IsFor(aProfileId, aClanId, aNow))
		return false;
	aServerIdOut = match.myServerId;
	aPasswordOut = match.myPassword;
	return true;
}
