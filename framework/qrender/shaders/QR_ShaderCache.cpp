/*
 * Stores compiled shader programs on disk under a name built from the hash and length of their
 * source text. An entry is a pair of files, the source as .src and the program as .bin. Reading,
 * writing and deleting all get these names from one helper that fails while the switch is off, so
 * a disabled cache leaves the disk alone. A read compares the stored source with the given one
 * first, so two sources with the same name give a miss, not a wrong program.
 */
#include "QR_ShaderCache.h"

#include "QC_Debug.h"
#include "QC_Random.h"
#include "QC_Str.h"
#include "QF_File.h"
#include "QF_UserFolders.h"

#include <cstring>

std::atomic<bool> QR_ShaderCache::ourEnabledFlag{false};

namespace
{
	// The entry's two file names; false while the switch is off or without a
	// cache folder.
	bool locGetFileNames(const char* aSource, const char* aGroup, bool aDirect3D10Flag, QC_Str<char>& aSourceName, QC_Str<char>& aProgramName)
	{
		if (!QR_ShaderCache::ourEnabledFlag.load(std::memory_order_relaxed))
			return false;
		QC_Str<char> entry;
		if (!QR_ShaderCache::GetEntryPath(aSource, aGroup, aDirect3D10Flag, entry))
			return false;
		aSourceName.Format("%s.src", entry.GetText());
		aProgramName.Format("%s.bin", entry.GetText());
		return true;
	}

	bool locWriteWhole(const char* aName, const void* aData, u32 aSize)
	{
		QF_File file;
		if (!file.Open(aName, QF_File::MODE_WRITE))
			return false;
		if (!file.Write(aData, aSize))
		{
			file.Discard();
			return false;
		}
		// An error while closing counts as a failed write too.
		return file.Close();
	}
}

u32 QR_ShaderCache::GetSourceHash(const char* aSource, u32 aLength)
{
	u32 hash = 0;
	// The cast to s8 extends the sign whatever the platform's char is: byte 0xe9 enters as
	// 0xffffffe9. File names depend on this, so a change would orphan existing entries.
	for (u32 i = 0; i < aLength; ++i)
		hash = QC_Rand15NextSeed(hash ^ u32(s32(s8(aSource[i]))));
	return hash;
}

bool QR_ShaderCache::GetFolder(const char* aGroup, bool aDirect3D10Flag, QC_Str<char>& aOut)
{
	QC_Str<char> root;
	if (!QF_UserFolders::GetBase("XDG_CACHE_HOME", "/.cache", root))
		return false;
	aOut.Format("%s/Torvane/gl/Shadercache/%s/%s/", root.GetText(), aDirect3D10Flag ? "dx10" : "dx9", aGroup ? aGroup : "");
	return true;
}

bool QR_ShaderCache::GetEntryPath(const char* aSource, const char* aGroup, bool aDirect3D10Flag, QC_Str<char>& aOut)
{
	QC_Str<char> folder;
	if (!GetFolder(aGroup, aDirect3D10Flag, folder))
		return false;
	u32 length = u32(std::strlen(aSource));
	aOut.Format("%s%u_%u", folder.GetText(), GetSourceHash(aSource, length), length);
	return true;
}

bool QR_ShaderCache::Read(const char* aSource, u8*& anOutData, u32& anOutSize, const char* aGroup, bool aDirect3D10Flag)
{
	QC_Str<char> sourceName;
	QC_Str<char> programName;
	if (!locGetFileNames(aSource, aGroup, aDirect3D10Flag, sourceName, programName))
		return false;
	QF_File stored;
	if (!stored.Open(sourceName, QF_File::MODE_READ))
		return false;
	u32 length = u32(std::strlen(aSource));
	// Sizes are compared first, so memcmp stays within the stored data.
	if (stored.GetSize() != length || (length && std::memcmp(stored.GetData(), aSource, length) != 0))
		return false;
	stored.Close();
	QF_File program;
	if (!program.Open(programName, QF_File::MODE_READ))
		return false;
	u32 size = program.GetSize();
	// The caller owns this array and frees it with delete[]. An empty program still gets one byte.
	// On a miss the outputs are left untouched.
	u8* data = new u8[size ? size : 1];
	if (size)
		std::memcpy(data, program.GetData(), size);
	anOutData = data;
	anOutSize = size;
	return true;
}

bool QR_ShaderCache::Write(const char* aSource, const u8* aProgram, u32 aSize, const char* aGroup, bool aDirect3D10Flag)
{
	QC_Str<char> sourceName;
	QC_Str<char> programName;
	if (!locGetFileNames(aSource, aGroup, aDirect3D10Flag, sourceName, programName))
		return false;
	if (!QF_File::CreatePath(sourceName))
		return false;
	// The program is written only once its source file is complete.
	return locWriteWhole(sourceName, aSource, u32(std::strlen(aSource))) && locWriteWhole(programName, aProgram, aSize);
}

void QR_ShaderCache::DeleteEntry(const char* aSource, const char* aGroup, bool aDirect3D10Flag)
{
	QC_Str<char> names[2];
	if (!locGetFileNames(aSource, aGroup, aDirect3D10Flag, names[0], names[1]))
		return;
	for (const QC_Str<char>& name : names)
	{
		// Each file is checked by itself, so an entry with just one of them is removed too.
		if (!QC_FileExists(name))
			continue;
		QF_File::Delete(name);
		QC_LOG("Deleted shader cache entry %s", name.GetText());
	}
}
