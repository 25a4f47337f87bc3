/*
 * Answers both skip questions from remembered names first and asks the derived class only on a
 * miss. Types ignored whole stand in one list, member names in a table of lists keyed by type
 * name. Both only grow, so a remembered yes holds for the life of the object.
 */
#include "ZadivInstanceIgnorer.h"

#include "QC_Debug.h"

#include <cstring>

namespace
{
	const char* PrivText(const char* aText)
	{
		return aText ? aText : "";
	}
}

bool ZadivInstanceIgnorer::TypeKey::operator<(const TypeKey& anOther) const
{
	return std::strcmp(myName.GetText(), anOther.myName.GetText()) < 0;
}

ZadivInstanceIgnorer::ZadivInstanceIgnorer() = default;

ZadivInstanceIgnorer::~ZadivInstanceIgnorer()
{
	myIgnoredMembers.DeleteAll();
}

bool ZadivInstanceIgnorer::PrivContains(const NameList& aList, const char* aName)
{
	for (const NameList::Node* node = aList.GetHead(); node; node = node->myNext)
	{
		if (node->myItem == aName)
			return true;
	}
	return false;
}

ZadivInstanceIgnorer::NameList* ZadivInstanceIgnorer::PrivMembersOf(const char* aTypeName)
{
	TypeKey key{QC_Str<char>(aTypeName)};
	NameList* members = nullptr;
	if (myIgnoredMembers.Find(key, members))
		return members;
	// The table holds bare pointers: a list that could not be added is deleted here, the others by
	// DeleteAll in the destructor.
	members = new NameList();
	if (!myIgnoredMembers.Add(members, key))
	{
		QC_ERROR("Ignored members of type '%s' could not be recorded", key.myName.GetText());
		delete members;
		return nullptr;
	}
	return members;
}

bool ZadivInstanceIgnorer::OkToIgnoreInstance(const char* anInstanceName, const char* aTypeName)
{
	aTypeName = PrivText(aTypeName);
	if (PrivContains(myIgnoredTypes, aTypeName))
		return true;
	int answer = Sub_OkToIgnoreInstanceOfType(aTypeName, PrivText(anInstanceName));
	if (answer == IGNORE_ALL_OF_TYPE)
	{
		myIgnoredTypes.AddLast(QC_Str<char>(aTypeName));
		return true;
	}
	// Any other answer, such as 2 or -1, gives false. Neither it nor IGNORE_THIS_INSTANCE is
	// remembered, so the next instance of the type asks again.
	return answer == IGNORE_THIS_INSTANCE;
}

bool ZadivInstanceIgnorer::OkToIgnoreMember(const char* aTypeName, const char* anInstanceName, const char* aMemberName)
{
	aTypeName = PrivText(aTypeName);
	aMemberName = PrivText(aMemberName);
	NameList* members = PrivMembersOf(aTypeName);
	if (!members)
		return false;
	// Only a yes is kept in the list; after a no the same name is put to the derived class again.
	if (PrivContains(*members, aMemberName))
		return true;
	if (!Sub_OkToIgnoreMember(aTypeName, PrivText(anInstanceName), aMemberName))
		return false;
	members->AddLast(QC_Str<char>(aMemberName));
	return true;
}
