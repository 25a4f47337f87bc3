// The result of a file search (QF_File::FindFiles): a singly linked list of
// names with size, time stamp and folder flag. The list owns its nodes and
// their names; the caller frees it with QF_FileList::Clear. New names are
// pushed at the head, and a name already present (compared ignoring case) is
// not added again, so the first source to report a name wins.
// A list belongs to one thread at a time.
#pragma once

#include "QC_Types.h"

struct QF_FileList
{
	char* myName;
	s32 mySize; // -1 for a disk file of 4 GB or more
	u32 myTimeStamp;
	bool myFolderFlag;
	QF_FileList* myNext;

	static void Add(const char* aName, QF_FileList** aList, s32 aSize, u32 aTimeStamp, bool aFolderFlag);
	static void Clear(QF_FileList** aList);
	// The node of that name (ignoring case), or null.
	static QF_FileList* Find(QF_FileList* aList, const char* aName);
};
