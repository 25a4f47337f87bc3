/*
 * Each node and its name are two allocations: Add makes both, and Clear frees the name before the
 * node that holds its pointer.
 */
#include "QF_FileList.h"

#include "QC_Memory.h"
#include "QF_File.h"

QF_FileList* QF_FileList::Find(QF_FileList* aList, const char* aName)
{
	for (QF_FileList* node = aList; node; node = node->myNext)
		if (QF_File::NamesEqual(node->myName, aName))
			return node;
	return nullptr;
}

void QF_FileList::Add(const char* aName, QF_FileList** aList, s32 aSize, u32 aTimeStamp, bool aFolderFlag)
{
	if (!aName || !aList || Find(*aList, aName))
		return;
	QF_FileList* node = static_cast<QF_FileList*>(QC_Malloc(sizeof(QF_FileList)));
	// QC_Malloc runs no constructor, so every field is set by hand before the node joins the list.
	node->myName = nullptr;
	QC_CopyCString(&node->myName, aName);
	node->mySize = aSize;
	node->myTimeStamp = aTimeStamp;
	node->myFolderFlag = aFolderFlag;
	node->myNext = *aList;
	*aList = node;
}

void QF_FileList::Clear(QF_FileList** aList)
{
	if (!aList)
		return;
	QF_FileList* node = *aList;
	while (node)
	{
		QF_FileList* next = node->myNext;
		QC_DeleteCString(&node->myName);
		QC_Free(node);
		node = next;
	}
	*aList = nullptr;
}
