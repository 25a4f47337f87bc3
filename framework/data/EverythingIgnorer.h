// EverythingIgnorer: the ignorer of the Zadiv-to-Ice conversion. It skips
// every instance of an undeclared type and every undeclared member, and logs
// each type and member name the first time it is met.
#pragma once

#include "ZadivInstanceIgnorer.h"

class EverythingIgnorer : public ZadivInstanceIgnorer
{
public:
	int Sub_OkToIgnoreInstanceOfType(const char* aTypeName, const char* aInstanceName) override;
	bool Sub_OkToIgnoreMember(const char* aTypeName, const char* aInstanceName, const char* aMemberName) override;
};
