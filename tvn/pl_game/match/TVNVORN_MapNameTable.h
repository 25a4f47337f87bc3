// The process's table of map names by map hash (the 64-bit hash of a map's
// map list entry), for the online screens: the server list's blacklist
// question and the online client's missing-map dialog name a map by it.
//
// One table per process, made by the first Get and never deleted. A name
// keeps its first 63 UTF-16 units. Main thread only.
#pragma once

#include "QC_HashMap.h"
#include "QC_StaticString.h"
#include "QC_Types.h"

class TVNVORN_MapNameTable
{
public:
	using Name = QC_StaticLocString<64>;

	// The process's table, made on the first call.
	static TVNVORN_MapNameTable& Get();

	// Copies the name stored under aMapHash into aName and answers true;
	// false, with aName left as it was, when the hash is not present.
	bool FindName(u64 aMapHash, Name& aName) const;
	// Stores aName under aMapHash unless the hash is present already (the
	// first name stays).
	void AddName(u64 aMapHash, const char16_t* aName);

	TVNVORN_MapNameTable(const TVNVORN_MapNameTable&) = delete;
	TVNVORN_MapNameTable& operator=(const TVNVORN_MapNameTable&) = delete;

private:
	TVNVORN_MapNameTable();
	~TVNVORN_MapNameTable() = default;

	QC_HashMap<u64, Name> myNames;
};
