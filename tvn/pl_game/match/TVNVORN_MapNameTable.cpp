#include "TVNVORN_MapNameTable.h"

namespace
{
	constexpr u32 locStartBuckets = 7;
}

TVNVORN_MapNameTable::TVNVORN_MapNameTable()
	: myNames(locStartBuckets)
{
}

TVNVORN_MapNameTable& TVNVORN_MapNameTable::Get()
{
	// Never deleted: the online screens may ask up to the process's end.
	static TVNVORN_MapNameTable* ourTable = new TVNVORN_MapNameTable();
	return *ourTable;
}

bool TVNVORN_MapNameTable::FindName(u64 aMapHash, Name& aName) const
{
	return myNames.Find(aMapHash, aName);
}

void TVNVORN_MapNameTable::AddName(u64 aMapHash, const char16_t* aName)
{
	u32 slot = 0;
	if (myNames.FindSlot(aMapHash, slot))
		return;
	myNames.GetOrAdd(aMapHash).Assign(aName);
}
