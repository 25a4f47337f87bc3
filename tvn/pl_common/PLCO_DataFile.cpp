#include "PLCO_DataFile.h"

#include "Ice.h"
#include "QF_Path.h"

Ice* PLCO_LoadDataFile(const char* aName)
{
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
