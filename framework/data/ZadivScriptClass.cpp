/*
 * Holds a list of allowed type names and checks new members against it. Construct fills the list
 * from the declaration without looking the types up, Clone passes it on to instances, and
 * ResolveReferences tests later that each type exists. CreateMember clones the prototype of a
 * type, gives it a generated name and adds it through AddMember.
 */
#include "ZadivScriptClass.h"

#include "ParseTool.h"
#include "ZadivLog.h"
#include "ZadivTypeManager.h"

#include <atomic>

namespace
{
	// Numbers the members that data lines do not name, across all instances.
	std::atomic<s32> ourMemberCounter{0};
}

ZadivScriptClass::ZadivScriptClass()
{
	myUniqueNamesFlag = false;
}

ZadivScriptClass::ZadivScriptClass(const ZadivScriptClass& anOther)
	: ZadivClass(anOther)
{
	// Cleared here as well, so a copy does not depend on what the base class copies.
	myUniqueNamesFlag = false;
	for (auto* node = anOther.myAllowedTypes.GetHead(); node; node = node->myNext)
		myAllowedTypes.AddLast(node->myItem);
}

ZadivType* ZadivScriptClass::CreateMember(ZadivTypeManager& aManager, const char* aTypeName)
{
	if (!AllowsType(aTypeName))
		return nullptr;
	// A declared type is preferred; a reference type is tried only when there is none of that
	// name.
	ZadivType* prototype = aManager.FindType(aTypeName);
	if (!prototype)
		prototype = aManager.FindReferenceType(aTypeName);
	if (!prototype)
		return nullptr;
	ZadivType* member = prototype->Clone();
	if (!member)
		return nullptr;
	QC_Str<char> name;
	// With the counter at 4, type "Foo" gives "Foo(5)", or "Foo(6)" if a member already has that
	// name. The atomic increment hands each number out once, even when several threads create
	// members.
	do
	{
		name.Format("%s(%d)", aTypeName, int(++ourMemberCounter));
	} while (PrivFindDirectMember(name, name.GetLength()));
	member->SetInstanceName(name);
	if (!AddMember(member))
	{
		// A refused member is still owned here, so it is deleted.
		delete member;
		return nullptr;
	}
	return member;
}

bool ZadivScriptClass::AllowsType(const char* aTypeName) const
{
	for (auto* node = myAllowedTypes.GetHead(); node; node = node->myNext)
	{
		if (node->myItem == aTypeName)
			return true;
	}
	return false;
}

bool ZadivScriptClass::Construct(ZadivTypeManager&, ParseTool& aTool)
{
	QC_Str<char> line;
	if (!aTool.ReadLine(line) || !(line == "{"))
	{
		ZadivLog::ErrorAt(aTool, "Missing block start in declaration of scriptclass type '%s'", myTypeName.GetText());
		return false;
	}
	// Each line up to "}" is taken whole as one type name. Nothing is looked up yet, so a type may
	// be declared after the script class that allows it.
	while (aTool.ReadLine(line) && !(line == "}"))
		AddAllowedType(line);
	return true;
}

ZadivType* ZadivScriptClass::Clone() const
{
	return new ZadivScriptClass(*this);
}

bool ZadivScriptClass::CopyFrom(const ZadivType* anOther)
{
	if (!anOther || !(myTypeName == anOther->GetTypeName()))
		return false;
	ClearMembers();
	ZadivType* other = const_cast<ZadivType*>(anOther);
	for (auto* node = other->GetMembers().GetHead(); node; node = node->myNext)
	{
		// Clones go straight into the list, past the check in AddMember; the equal type names
		// tested above stand in for it. PrivMembersChanged then runs once for all of them.
		ZadivType* member = node->myItem->Clone();
		member->SetParent(this);
		myMembers.AddLast(member);
	}
	PrivMembersChanged();
	return true;
}

bool ZadivScriptClass::AddMember(ZadivType* anInstance)
{
	if (!anInstance || !AllowsType(anInstance->GetTypeName()))
		return false;
	return ZadivClass::AddMember(anInstance);
}

bool ZadivScriptClass::ResolveReferences(ZadivTypeManager& aManager, ZadivNameSpace& aNameSpace)
{
	for (auto* node = myAllowedTypes.GetHead(); node; node = node->myNext)
	{
		// Checked for each allowed type, even when no member uses it.
		if (!aManager.FindType(node->myItem) && !aManager.FindReferenceType(node->myItem))
		{
			ZadivLog::Error("Undefined type '%s' in declaration of scriptclass '%s' of type '%s'", node->myItem.GetText(), myInstanceName.GetText(), myTypeName.GetText());
			return false;
		}
	}
	return ZadivClass::ResolveReferences(aManager, aNameSpace);
}

void ZadivScriptClass::GetRange(QC_List<const char*>& aRangeOut) const
{
	// The list receives pointers to the texts kept here, so they must not be used after this
	// object is gone.
	for (auto* node = myAllowedTypes.GetHead(); node; node = node->myNext)
		aRangeOut.AddLast(node->myItem.GetText());
}
