#include "EverythingIgnorer.h"

#include "QC_Debug.h"

int EverythingIgnorer::Sub_OkToIgnoreInstanceOfType(const char* aTypeName, const char*)
{
	QC_LOG("EverythingIgnorer::Sub_OkToIgnoreInstanceOfType(): ignoring all instances of type '%s'", aTypeName ? aTypeName : "");
	return IGNORE_ALL_OF_TYPE;
}

bool EverythingIgnorer::Sub_OkToIgnoreMember(const char* aTypeName, const char* aInstanceName, const char* aMemberName)
{
	// The text names the instance question here too; log readers
	// match on it, so it stays.
	QC_LOG("EverythingIgnorer::Sub_OkToIgnoreInstanceOfType(): ignoring member '%s' in instance '%s' of type '%s'",
		aMemberName ? aMemberName : "", aInstanceName ? aInstanceName : "", aTypeName ? aTypeName : "");
	return true;
}
