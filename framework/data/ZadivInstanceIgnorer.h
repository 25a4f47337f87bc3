// ZadivInstanceIgnorer: decides, during one Zadiv compilation, whether an
// instance of an undeclared type or an undeclared member of an instance may
// be skipped instead of failing the compilation. A derived class answers
// each new question once (Sub_ operations); the answers that cover a whole
// type or member name are remembered here, so the same question is not
// asked again.
//
// Belongs to one compilation (one thread). Names are compared exactly
// (case-sensitive); null names count as empty.
#pragma once

#include "QC_KeyTree.h"
#include "QC_List.h"
#include "QC_Str.h"

class ZadivInstanceIgnorer
{
public:
	// Answers of Sub_OkToIgnoreInstanceOfType.
	enum : int
	{
		IGNORE_ALL_OF_TYPE = 0, // ignore every instance of this type from now on
		IGNORE_THIS_INSTANCE = 1, // ignore this instance only
		DO_NOT_IGNORE = 2, // any other value means the same
	};

	ZadivInstanceIgnorer();
	virtual ~ZadivInstanceIgnorer();
	ZadivInstanceIgnorer(const ZadivInstanceIgnorer&) = delete;
	ZadivInstanceIgnorer& operator=(const ZadivInstanceIgnorer&) = delete;

	// One of the answers above for an instance of an undeclared type.
	virtual int Sub_OkToIgnoreInstanceOfType(const char* aTypeName, const char* aInstanceName) = 0;
	// True: ignore this member name in every instance of this type from now on.
	virtual bool Sub_OkToIgnoreMember(const char* aTypeName, const char* aInstanceName, const char* aMemberName) = 0;

	// Note the order: the instance name comes first. True at once for a type
	// already ignored whole; otherwise asks Sub_OkToIgnoreInstanceOfType.
	bool OkToIgnoreInstance(const char* anInstanceName, const char* aTypeName);
	// True at once for a member name already ignored in this type; otherwise
	// asks Sub_OkToIgnoreMember and remembers a yes.
	bool OkToIgnoreMember(const char* aTypeName, const char* anInstanceName, const char* aMemberName);

private:
	// A type name as a key of the member table, ordered byte by byte.
	struct TypeKey
	{
		QC_Str<char> myName;
		bool operator<(const TypeKey& anOther) const;
	};
	typedef QC_List<QC_Str<char>> NameList;

	static bool PrivContains(const NameList& aList, const char* aName);
	NameList* PrivMembersOf(const char* aTypeName);

	NameList myIgnoredTypes;
	// Type name to the member names ignored in it (lists owned).
	QC_KeyTree<NameList*, TypeKey> myIgnoredMembers;
};
