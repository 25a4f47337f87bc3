// ZadivHashReport: the report of every name hash one Zadiv-to-Ice conversion
// wrote, so that data authors can see which names collide.
//
// The report file (lines end CR LF):
//   "%13d %s"      one line per distinct (hash, name) pair, in the order first
//                  met; the hash as a signed 32-bit decimal in 13 columns
//   ""             one empty line after the list (two line ends)
//   then either    "No duplicate hash entries."
//   or             "Duplicate Hash Entries:", "%13d %s" for each name that
//                  shares its hash with another (each once, in the order first
//                  met), an empty line, "%d duplicate hash entries were found!"
//
// One report belongs to one conversion (one thread).
#pragma once

#include "QC_GrowingArray.h"
#include "QC_HashMap.h"
#include "QC_Str.h"
#include "QC_Types.h"

class QF_File;

class ZadivHashReport
{
public:
	ZadivHashReport();

	// Enters a pair; a name met before is not entered again.
	void Add(u32 aHash, const char* aName);
	// Number of distinct names entered, and of names that share a hash.
	s32 GetCount() const { return myEntries.Count(); }
	s32 GetDuplicateCount() const { return myDuplicateCount; }
	[[nodiscard]] bool Write(QF_File& aFile) const;
	// The report's name: the ".ice" name up to and including its last '.',
	// then "hash" (false when the name has no '.').
	[[nodiscard]] static bool MakeReportName(const char* anIceName, QC_Str<char>& aNameOut);

private:
	struct Entry
	{
		QC_Str<char> myName;
		u32 myHash = 0;
		bool myDuplicateFlag = false;
	};

	QC_GrowingArray<Entry> myEntries;
	// Name to its entry, and hash to the entry that first carried it.
	QC_HashMap<const char*, s32> myEntryOfName;
	QC_HashMap<u32, s32> myEntryOfHash;
	s32 myDuplicateCount;
};
