// ZadivOutputFile: one output of the Zadiv tools, written under a temporary
// name in the folder of its final name and renamed over the final name only
// by Commit, so that a failed write never leaves a half-written file.
//
// Use: PrepareTempName, then either Open / write through GetFile / Close, or
// let another writer fill GetTempName(); then Commit. An object destroyed
// without Commit removes its temporary file. One thread at a time. Failures
// are logged (QC_ERROR) and returned as false.
#pragma once

#include "QF_File.h"
#include "QC_Str.h"

class ZadivOutputFile
{
public:
	ZadivOutputFile() = default;
	~ZadivOutputFile();
	ZadivOutputFile(const ZadivOutputFile&) = delete;
	ZadivOutputFile& operator=(const ZadivOutputFile&) = delete;

	// Chooses a free temporary name with anExtension (without '.') in the
	// folder of aFinalName. False when the folder is missing or not writable.
	[[nodiscard]] bool PrepareTempName(const char* aFinalName, const char* anExtension);
	// Opens the temporary file for writing (content reaches the disk in Close).
	[[nodiscard]] bool Open();
	QF_File& GetFile() { return myFile; }
	const char* GetTempName() const { return myTempName; }
	const char* GetFinalName() const { return myFinalName; }
	// Writes the temporary file to the disk.
	[[nodiscard]] bool Close();
	// Renames the temporary file over the final name.
	[[nodiscard]] bool Commit();

private:
	QF_File myFile;
	QC_Str<char> myTempName;
	QC_Str<char> myFinalName;
	bool myCommittedFlag = false;
};
