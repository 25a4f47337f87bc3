/*
 * Turns a run's samples into one block of bytes and back, and decides where logs lie and which
 * earlier log serves as the ghost run. Write and Read share the 32-bit helpers and the two size
 * constants, so a change to the layout has to be made in both. GetFolder and MakeFileName together
 * give the path for Write, while FindGhostRun gives a bare name that the caller joins to the
 * folder for Read.
 */
#include "PL_BenchmarkLog.h"

#include "PLCO_Directory.h"
#include "QC_Debug.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QF_FileList.h"

#include <cstring>
#include <ctime>

namespace
{
	constexpr u32 locHeaderSize = 8;
	constexpr u32 locSampleSize = 16;

	// Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01,
	// and locGet32 puts it back together.
	void locPut32(std::vector<u8>& aBytes, u32 aValue)
	{
		for (u32 byte = 0; byte < 4; ++byte)
			aBytes.push_back(u8(aValue >> (8 * byte)));
	}

	u32 locGet32(const u8* aBytes)
	{
		return u32(aBytes[0]) | u32(aBytes[1]) << 8 | u32(aBytes[2]) << 16 | u32(aBytes[3]) << 24;
	}

	// Copies the bits without converting the value: 1.0f gives 0x3f800000.
	u32 locFloatBits(f32 aValue)
	{
		u32 bits;
		std::memcpy(&bits, &aValue, 4);
		return bits;
	}

	f32 locBitsFloat(u32 aBits)
	{
		f32 value;
		std::memcpy(&value, &aBits, 4);
		return value;
	}
}

bool PL_BenchmarkLog::Write(const char* aPath) const
{
	if (mySamples.empty())
		return true;
	std::vector<u8> bytes;
	bytes.reserve(locHeaderSize + locSampleSize * mySamples.size());
	locPut32(bytes, u32(s32(mySamples.size())));
	locPut32(bytes, locFloatBits(myElapsed));
	for (const Sample& sample : mySamples)
	{
		locPut32(bytes, locFloatBits(sample.myFrameTime));
		locPut32(bytes, sample.myDrawCalls);
		locPut32(bytes, sample.myParticles);
		locPut32(bytes, sample.myActiveBodies);
	}
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_WRITE | QF_File::MODE_REPLACE) || !file.Write(bytes.data(), u32(bytes.size()))
		|| !file.Close())
	{
		QC_ERROR("PL_BenchmarkLog::Write(): could not write the benchmark log '%s'", aPath ? aPath : "");
		return false;
	}
	return true;
}

bool PL_BenchmarkLog::Read(const char* aPath)
{
	// Emptied first, so a failed read leaves no samples of an earlier run behind.
	mySamples.clear();
	myElapsed = 0.0f;
	QF_File file;
	if (!aPath || !file.Open(aPath, QF_File::MODE_READ))
		return false;
	const u32 size = file.GetSize();
	std::vector<u8> bytes(size);
	if (size < locHeaderSize || !file.Read(bytes.data(), size))
	{
		QC_LOG("PL_BenchmarkLog::Read(): '%s' is too short", aPath);
		return false;
	}
	const s32 count = s32(locGet32(bytes.data()));
	// Multiplied in 64 bits: a count of 0x10000000 times 16 would wrap to 0 in 32 bits and pass.
	// The size check above keeps the subtraction from going below zero.
	if (count < 0 || u64(count) * locSampleSize > u64(size - locHeaderSize))
	{
		QC_LOG("PL_BenchmarkLog::Read(): '%s' claims %d samples, more than it holds", aPath, count);
		return false;
	}
	myElapsed = locBitsFloat(locGet32(bytes.data() + 4));
	mySamples.resize(size_t(count));
	for (s32 index = 0; index < count; ++index)
	{
		const u8* at = bytes.data() + locHeaderSize + locSampleSize * u32(index);
		mySamples[size_t(index)] = { locBitsFloat(locGet32(at)), locGet32(at + 4), locGet32(at + 8), locGet32(at + 12) };
	}
	return true;
}

std::string PL_BenchmarkLog::GetFolder()
{
	QC_Str<char> folder;
	if (!PLCO_Directory::GetDocumentsPath(folder, "Benchmark Log/"))
		return std::string();
	std::string path = folder.GetText();
	if (path.empty() || path.back() != '/')
		path += '/';
	if (!QF_File::CreateFolderOf((path + "x.log").c_str()))
		QC_LOG("PL_BenchmarkLog: cannot create '%s'", path.c_str());
	return path;
}

std::string PL_BenchmarkLog::MakeFileName()
{
	const std::time_t now = std::time(nullptr);
	std::tm local{};
	localtime_r(&now, &local);
	char name[64];
	// The buffer's content is unspecified when strftime returns 0, so the name is cut down to
	// ".log".
	if (std::strftime(name, sizeof(name), "%Y-%m-%d-%H-%M-%S", &local) == 0)
		name[0] = 0;
	return std::string(name) + ".log";
}

std::string PL_BenchmarkLog::FindGhostRun(const char* aFolder)
{
	QF_FileList* list = nullptr;
	if (!aFolder || !QF_File::FindFiles(aFolder, &list))
		return std::string();
	std::string best;
	for (QF_FileList* entry = list; entry; entry = entry->myNext)
	{
		if (entry->myFolderFlag || !entry->myName)
			continue;
		const std::string name = entry->myName;
		if (name == "ghostrun.log")
		{
			best = name;
			break;
		}
		// Among names made by MakeFileName the greatest is the latest, as the time starts with the
		// year and its fields are zero-padded.
		if (name.size() > 3 && name.compare(name.size() - 4, 4, ".log") == 0 && name > best)
			best = name;
	}
	QF_FileList::Clear(&list);
	return best;
}
