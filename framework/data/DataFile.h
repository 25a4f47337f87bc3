// DataFile: whole-file reading and safe whole-file writing for the data
// library's readers and writers (".ice", ".loc").
//
// Reading hands out the file's whole content, held in memory until the object
// goes. Writing goes to a temporary name in the same folder that is renamed
// over the old file, so a failed write never leaves a half-written data file.
// One object per thread; every failure is a false result and the open is
// noted with the logger's error context.
#pragma once

#include "QC_Types.h"

class DataFile
{
public:
	DataFile();
	~DataFile();
	DataFile(const DataFile&) = delete;
	DataFile& operator=(const DataFile&) = delete;

	// Loads the whole file. False (nothing logged) when it is missing or
	// cannot be read; the object is then empty.
	[[nodiscard]] bool Open(const char* aName);
	const u8* GetData() const { return myData; }
	u32 GetSize() const { return mySize; }

	// Writes aSize bytes as the whole new content of aName. False when the
	// folder refuses the temporary file or the write fails (logged).
	[[nodiscard]] static bool WriteWhole(const char* aName, const void* aData, u32 aSize);

private:
	u8* myData;
	u32 mySize;
};
