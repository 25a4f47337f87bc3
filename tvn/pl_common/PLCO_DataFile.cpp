/*
 * Three loaders built on one another: the list loader calls the named-file loader, which passes
 * the name it read to PLCO_LoadDataFile.
 */
#include "PLCO_DataFile.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QF_Path.h"

Ice* PLCO_LoadDataFile(const char* aName)
{
	// Accepting null lets PLCO_LoadNamedDataFile pass on a failed lookup without a test of its
	// own.
	if (!aName || !aName[0])
		return nullptr;
	char path[QF_Path::MAX_DISK_PATH];
	if (!QF_Path::JoinConfined("", aName, path, sizeof(path)))
		return nullptr;
	return Ice::Create(path);
}

Ice* PLCO_LoadNamedDataFile(const Ice* aNode, const char* aMember)
{
	return PLCO_LoadDataFile(Ice::GetMemberValue(aNode, aMember, Ice::FAIL_LOG));
}

const Ice* PLCO_LoadNamedDataList(const Ice* aNode, const char* aMember, const char* aList, IceOwner& aFileOut)
{
	aFileOut.Reset(PLCO_LoadNamedDataFile(aNode, aMember));
	if (!aFileOut.Get())
	{
		QC_ERROR("Failed to load the file named by '%s'", aMember);
		return nullptr;
	}
	return Ice::GetMember(aFileOut, aList, Ice::FAIL_LOG);
}
