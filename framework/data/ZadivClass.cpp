#include "ZadivClass.h"

#include "ParseTool.h"
#include "QC_StringUtil.h"
#include "ZadivLog.h"
#include "ZadivTypeManager.h"

#include <cstring>

namespace
{
	// Classes up to this many members are walked; larger ones are indexed.
	constexpr s32 INDEXED_MEMBER_COUNT = 16;
	constexpr s32 MEMBER_INDEX_STEP = 8;
	// Room of the head of a dotted name, terminator included.
	constexpr u32 HEAD_CAPACITY = 512;
}

ZadivClass::ZadivClass()
	: myMemberIndexValidFlag(false)
	, myUniqueNamesFlag(true)
{
}

ZadivClass::ZadivClass(const ZadivClass& anOther)
	: ZadivType(anOther)
	, myMemberIndexValidFlag(false)
	, myUniqueNamesFlag(true)
{
	PrivCloneMembersOf(anOther);
}

ZadivClass::~ZadivClass()
{
	ClearMembers();
}

void ZadivClass::PrivCloneMembersOf(const ZadivClass& anOther)
{
	for (auto* node = anOther.myMembers.GetHead(); node; node = node->myNext)
	{
		ZadivType* member = node->myItem->Clone();
		member->SetParent(this);
		myMembers.AddLast(member);
	}
	PrivMembersChanged();
}

ZadivType* ZadivClass::GetMemberAtIndex(s32 anIndex)
{
	const s32 count = myMembers.Count();
	if (anIndex < 0 || anIndex >= count)
		return nullptr;
	if (anIndex == 0 || count <= INDEXED_MEMBER_COUNT)
	{
		auto* node = myMembers.GetHead();
		for (s32 i = 0; i < anIndex; ++i)
			node = node->myNext;
		return node->myItem;
	}
	if (!myMemberIndexValidFlag)
	{
		(void)myMemberIndex.SetSize(0);
		if (myMemberIndex.GetGrowStep() == 0)
			(void)myMemberIndex.Init(count, MEMBER_INDEX_STEP);
		for (auto* node = myMembers.GetHead(); node; node = node->myNext)
		{
			if (!myMemberIndex.Add(node->myItem))
				return nullptr;
		}
		myMemberIndexValidFlag = true;
	}
	return myMemberIndex[anIndex];
}

ZadivType* ZadivClass::PrivFindDirectMember(const char* aName, u32 aLength) const
{
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		const char* name = node->myItem->GetInstanceName();
		// The third character tells most names apart at once.
		if (aLength >= 3 && name[0] && name[1] && name[2] != aName[2])
			continue;
		if (std::strncmp(name, aName, aLength) == 0 && name[aLength] == 0)
			return node->myItem;
	}
	return nullptr;
}

ZadivType* ZadivClass::GetMember(const char* aName)
{
	if (!aName)
		return nullptr;
	const char* dot = std::strchr(aName, '.');
	if (!dot)
		return PrivFindDirectMember(aName, QC_StrLen(aName));
	const u32 headLength = u32(dot - aName);
	if (headLength >= HEAD_CAPACITY)
		return nullptr;
	ZadivType* head = PrivFindDirectMember(aName, headLength);
	return head ? head->GetMember(dot + 1) : nullptr;
}

bool ZadivClass::ReorderMembers(const QC_List<const char*>& aNames)
{
	if (aNames.Count() != myMembers.Count())
		return false;
	QC_List<ZadivType*> ordered;
	for (auto* node = aNames.GetHead(); node; node = node->myNext)
	{
		ZadivType* member = PrivFindDirectMember(node->myItem ? node->myItem : "", QC_StrLen(node->myItem));
		if (!member)
			return false;
		ordered.AddLast(member);
	}
	// Every member must be named exactly once.
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		bool foundFlag = false;
		for (auto* other = ordered.GetHead(); other && !foundFlag; other = other->myNext)
			foundFlag = other->myItem == node->myItem;
		if (!foundFlag)
			return false;
	}
	myMembers.RemoveAll();
	for (auto* node = ordered.GetHead(); node; node = node->myNext)
		myMembers.AddLast(node->myItem);
	PrivMembersChanged();
	return true;
}

void ZadivClass::ClearMembers()
{
	myMembers.DeleteAll();
	PrivMembersChanged();
}

bool ZadivClass::PrivUnlink(ZadivType* anInstance)
{
	if (!anInstance || !myMembers.Remove(anInstance))
		return false;
	anInstance->SetParent(nullptr);
	PrivMembersChanged();
	return true;
}

bool ZadivClass::DeleteMember(ZadivType* anInstance)
{
	if (PrivUnlink(anInstance))
	{
		delete anInstance;
		return true;
	}
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (node->myItem->DeleteMember(anInstance))
			return true;
	}
	return false;
}

bool ZadivClass::DeleteMember(const char* aName)
{
	ZadivType* member = PrivFindDirectMember(aName ? aName : "", QC_StrLen(aName));
	return member && DeleteMember(member);
}

bool ZadivClass::RemoveMember(ZadivType* anInstance)
{
	return PrivUnlink(anInstance);
}

bool ZadivClass::HasMember(const ZadivType* anInstance) const
{
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (node->myItem == anInstance)
			return true;
	}
	return false;
}

bool ZadivClass::Construct(ZadivTypeManager& aManager, ParseTool& aTool)
{
	QC_Str<char> line;
	if (!aTool.ReadLine(line) || !(line == "{"))
	{
		ZadivLog::ErrorAt(aTool, "Missing block start in declaration of class type '%s'", myTypeName.GetText());
		return false;
	}
	QC_Str<char> memberType;
	QC_Str<char> rest;
	QC_Str<char> memberName;
	QC_Str<char> defaultValue;
	while (aTool.ReadLine(line) && !(line == "}"))
	{
		SplitWords(line, memberType, rest);
		SplitWords(rest, memberName, defaultValue);
		const bool referenceFlag = memberType.GetLength() > 0 && memberType[memberType.GetLength() - 1] == '*';
		ZadivType* prototype = referenceFlag ? aManager.FindReferenceType(memberType) : aManager.FindType(memberType);
		if (!prototype)
		{
			if (referenceFlag)
				ZadivLog::ErrorAt(aTool, "Undefined reference type '%s' for member '%s' in declaration of class type '%s'", memberType.GetText(), memberName.GetText(), myTypeName.GetText());
			else
				ZadivLog::ErrorAt(aTool, "Undefined type '%s' for member '%s' in declaration of class type '%s'", memberType.GetText(), memberName.GetText(), myTypeName.GetText());
			return false;
		}
		ZadivType* member = prototype->Clone();
		if (!member)
		{
			ZadivLog::ErrorAt(aTool, "Failed to clone type prototype '%s'", memberType.GetText());
			return false;
		}
		member->SetInstanceName(memberName);
		if (!defaultValue.IsEmpty())
			(void)member->SetValue(StripQuotes(defaultValue));
		if (!AddMember(member))
		{
			if (referenceFlag)
				ZadivLog::ErrorAt(aTool, "Failed to add reference member '%s' in declaration of class type '%s'", memberName.GetText(), myTypeName.GetText());
			else
				ZadivLog::ErrorAt(aTool, "Failed to add member '%s' in declaration of class type '%s'", memberName.GetText(), myTypeName.GetText());
			delete member;
			return false;
		}
	}
	return true;
}

bool ZadivClass::Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const
{
	QC_Str<char> text;
	if (aWithTypeFlag)
		text.Format("%s%s %s\n%s{\n", anIndent, myTypeName.GetText(), myInstanceName.GetText(), anIndent);
	else
		text.Format("%s%s\n%s{\n", anIndent, myInstanceName.GetText(), anIndent);
	if (!WriteText(aFile, text))
		return false;
	QC_Str<char> memberIndent(anIndent);
	memberIndent += "\t";
	const bool typesFlag = WritesMemberTypes();
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (!node->myItem->Write(aFile, memberIndent, typesFlag))
			return false;
	}
	text.Format("%s}\n\n", anIndent);
	return WriteText(aFile, text);
}

ZadivType* ZadivClass::Clone() const
{
	return new ZadivClass(*this);
}

bool ZadivClass::CopyFrom(const ZadivType* anOther)
{
	if (!anOther || !(myTypeName == anOther->GetTypeName()) || anOther->GetNumMembers() != myMembers.Count())
		return false;
	ZadivType* other = const_cast<ZadivType*>(anOther);
	auto* otherNode = other->GetMembers().GetHead();
	for (auto* node = myMembers.GetHead(); node && otherNode; node = node->myNext, otherNode = otherNode->myNext)
	{
		if (!node->myItem->CopyFrom(otherNode->myItem))
			return false;
	}
	return true;
}

bool ZadivClass::Assign(ParseTool& aTool, const char* aValue, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer)
{
	if (aValue && aValue[0])
		myInstanceName = aValue;
	return PrivAssignBlock(aTool, aManager, anIgnorer);
}

bool ZadivClass::Init(const char*)
{
	return true;
}

void ZadivClass::Reset()
{
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
		node->myItem->Reset();
}

bool ZadivClass::AddMember(ZadivType* anInstance)
{
	if (!anInstance)
		return false;
	if (myUniqueNamesFlag && PrivFindDirectMember(anInstance->GetInstanceName(), QC_StrLen(anInstance->GetInstanceName())))
	{
		ZadivLog::Error("ZadivClass::AddMember(): Already had a member named '%s'", anInstance->GetInstanceName());
		return false;
	}
	anInstance->SetParent(this);
	myMembers.AddLast(anInstance);
	PrivMembersChanged();
	return true;
}

bool ZadivClass::ResolveReferences(ZadivTypeManager& aManager, ZadivNameSpace& aNameSpace)
{
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (!node->myItem->ResolveReferences(aManager, aNameSpace))
			return false;
	}
	return true;
}

bool ZadivClass::Contains(const ZadivType* anInstance) const
{
	if (this == anInstance)
		return true;
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (node->myItem->Contains(anInstance))
			return true;
	}
	return false;
}

ZadivType* ZadivClass::FindByName(const char* aName)
{
	if (myInstanceName == aName)
		return this;
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (ZadivType* found = node->myItem->FindByName(aName))
			return found;
	}
	return nullptr;
}

bool ZadivClass::GetPathTo(const char* aPrefix, const ZadivType* anInstance, QC_Str<char>& aPathOut) const
{
	if (ZadivType::GetPathTo(aPrefix, anInstance, aPathOut))
		return true;
	QC_Str<char> prefix;
	if (aPrefix && aPrefix[0])
	{
		prefix = aPrefix;
		prefix += ".";
	}
	prefix += myInstanceName;
	for (auto* node = myMembers.GetHead(); node; node = node->myNext)
	{
		if (node->myItem->GetPathTo(prefix, anInstance, aPathOut))
			return true;
	}
	return false;
}

// Two classes are equal only with as many members, pairwise equal: a class
// with members more is different data.
bool ZadivClass::Equals(const ZadivType* anOther) const
{
	if (!anOther || !(myTypeName == anOther->GetTypeName()) || anOther->GetNumMembers() != myMembers.Count())
		return false;
	ZadivType* other = const_cast<ZadivType*>(anOther);
	auto* otherNode = other->GetMembers().GetHead();
	for (auto* node = myMembers.GetHead(); node && otherNode; node = node->myNext, otherNode = otherNode->myNext)
	{
		if (!node->myItem->Equals(otherNode->myItem))
			return false;
	}
	return true;
}

bool ZadivClass::WritesMemberTypes() const
{
	return false;
}
