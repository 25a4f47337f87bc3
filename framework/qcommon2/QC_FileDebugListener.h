// The debug log file: a listener that writes every line it receives, with the
// local time in front, to a text file. Layout (every line ends with CR LF):
//
//   line                                           content
//   "# Debugfile <file name>"                      header, line 1
//   "# Created at localtime <time> (<time> UTC)"   header, line 2; <time> is
//                                                  "Www Mmm dd hh:mm:ss"
//   "# Comment: "                                  header, line 3
//   "[<time>.<mmm>] <text>"                        one per line received:
//                                                  local time, milliseconds
//
// A line feed inside a text becomes CR LF. Each line reaches the file before
// DebugMessage returns. The name is resolved by the file layer (a folder or
// file whose name differs only in case is found, as every other file is). A
// file that does not open gives a listener that ignores every call (IsOpen
// tells; the logger's Init refuses such a listener). Any thread may write; Close and deletion happen when no
// thread writes any more (the logger's shutdown).
#pragma once

#include "QC_Debug.h"
#include "QF_Path.h"

#include <cstdio>

class QC_FileDebugListener : public QC_DebugListener
{
public:
	// Creates (replaces) the file and writes the header.
	explicit QC_FileDebugListener(const char* aFileName);
	~QC_FileDebugListener() override;

	void DebugMessage(const char* aText) override;
	void Close() override;
	// Commits the file to the disk.
	void Flush() override;

	bool IsOpen() const { return myFile != nullptr; }
	// The name the file was opened under (after resolution); empty when it
	// did not open.
	const char* GetFileName() const { return myFileName; }

	// Writes aText and a line end to a text file, every line end as CR LF.
	static void WriteLine(std::FILE* aFile, const char* aText);
	// Hands the written data of aFile to the disk (flush and sync).
	static void Commit(std::FILE* aFile);

private:
	std::FILE* myFile;
	bool myFlushEachLineFlag;
	char myFileName[QF_Path::MAX_DISK_PATH];
};
