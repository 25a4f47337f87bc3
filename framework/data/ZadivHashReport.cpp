#include "ZadivHashReport.h"

#include "QF_File.h"
#include "ZadivType.h"

#include <cstring>

namespace
{
	constexpr s32 ENTRY_STEP = 1024;
}

ZadivHashReport::ZadivHashReport()
	: myDuplicateCount(0)
{
	(void)myEntries.Init(ENTRY_STEP, ENTRY_STEP);
}

void ZadivHashReport::Add(u32 aHash, const char* aName)
{
	s32 index = 0;
	if (myEntryOfName.Find(aName, index))
		return;
	Entry entry;
	entry.myName = aName;
	entry.myHash = aHash;
	s32 first = 0;
	if (myEntryOfHash.Find(aHash, first))
	{
		entry.myDuplicateFlag = true;
		++myDuplicateCount;
		if (!myEntries[first].myDuplicateFlag)
		{
			myEntries[first].myDuplicateFlag = true;
			++myDuplicateCount;
		}
	}
	else
	{
		myEntryOfHash[aHash] = myEntries.Count();
	}
	myEntryOfName[aName] = myEntries.Count();
	(void)myEntries.Add(entry);
}

bool ZadivHashReport::Write(QF_File& aFile) const
{
	QC_Str<char> line;
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		line.Format("%13d %s\n", s32(myEntries[i].myHash), myEntries[i].myName.GetText());
		if (!ZadivType::WriteText(aFile, line))
			return false;
	}
	if (!ZadivType::WriteText(aFile, "\n\n"))
		return false;
	if (!myDuplicateCount)
		return ZadivType::WriteText(aFile, "No duplicate hash entries.\n");
	if (!ZadivType::WriteText(aFile, "Duplicate Hash Entries:\n"))
		return false;
	for (s32 i = 0; i < myEntries.Count(); ++i)
	{
		if (!myEntries[i].myDuplicateFlag)
			continue;
		line.Format("%13d %s\n", s32(myEntries[i].myHash), myEntries[i].myName.GetText());
		if (!ZadivType::WriteText(aFile, line))
			return false;
	}
	line.Format("\n%d duplicate hash entries were found!\n", myDuplicateCount);
	return ZadivType::WriteText(aFile, line);
}

bool ZadivHashReport::MakeReportName(const char* anIceName, QC_Str<char>& aNameOut)
{
	const char* dot = anIceName ? std::strrchr(anIceName, '.') : nullptr;
	if (!dot)
		return false;
	aNameOut.Clear();
	aNameOut.AppendCount(s32(dot - anIceName) + 1, anIceName);
	aNameOut += "hash";
	return true;
}
