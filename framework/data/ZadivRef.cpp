/*
 * Stores a reference as path text and turns it into an instance only on demand, through the
 * namespace of its own root. Setting a path checks nothing; ResolveReferences later tests that the
 * target exists and has the right type. CopyFrom is the exception, as it checks the type at once
 * and derives the path from the target's place.
 */
#include "ZadivRef.h"

#include "QC_StringUtil.h"
#include "ZadivLog.h"
#include "ZadivNameSpace.h"

#include <cstring>

namespace
{
	// Length of a type name without a final '*'.
	u32 PrivBaseLength(const char* aTypeName)
	{
		// "Foo*" and "Foo" both give 3. The length test keeps an empty name from being read before
		// its start.
		u32 length = QC_StrLen(aTypeName);
		return length > 0 && aTypeName[length - 1] == '*' ? length - 1 : length;
	}
}

ZadivRef::ZadivRef()
	: myTargetPath(NULL_REFERENCE)
{
}

ZadivRef::ZadivRef(const ZadivRef& anOther)
	: ZadivType(anOther)
	, myTargetPath(anOther.myTargetPath)
{
}

ZadivType* ZadivRef::GetTarget() const
{
	if (IsNull())
		return nullptr;
	ZadivNameSpace* nameSpace = ZadivNameSpace::FindNamespaceOf(this);
	return nameSpace ? nameSpace->FindInstance(myTargetPath, false) : nullptr;
}

ZadivType* ZadivRef::GetMember(const char*)
{
	// FindInstance passes the tail of a dotted name here, so for a top-level reference "ref" the
	// name "ref.x" gives the target of "ref", not a member x.
	return GetTarget();
}

bool ZadivRef::Construct(ZadivTypeManager&, ParseTool&)
{
	return true;
}

bool ZadivRef::Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const
{
	return PrivWriteValueLine(aFile, anIndent, aWithTypeFlag, GetTarget() ? myTargetPath.GetText() : NULL_REFERENCE);
}

ZadivType* ZadivRef::Clone() const
{
	return new ZadivRef(*this);
}

bool ZadivRef::SetValue(const char* aValue)
{
	myTargetPath = aValue;
	return true;
}

bool ZadivRef::AcceptsTarget(const ZadivType* aTarget) const
{
	if (!aTarget)
		return false;
	// A reference of type "Foo*" accepts a "Foo" or another "Foo*". The lengths must agree as
	// well, since strncmp over three characters alone would also accept "Foobar".
	const u32 length = PrivBaseLength(myTypeName);
	const char* targetType = aTarget->GetTypeName();
	const bool targetIsReferenceFlag = dynamic_cast<const ZadivRef*>(aTarget) != nullptr;
	const u32 targetLength = targetIsReferenceFlag ? PrivBaseLength(targetType) : QC_StrLen(targetType);
	return length == targetLength && std::strncmp(myTypeName, targetType, length) == 0;
}

bool ZadivRef::CopyFrom(const ZadivType* anOther)
{
	if (!anOther)
	{
		myTargetPath = NULL_REFERENCE;
		return true;
	}
	if (!AcceptsTarget(anOther))
		return false;
	if (dynamic_cast<const ZadivRef*>(anOther))
	{
		// The path is copied as text and from now on looked up in the namespace of this reference,
		// not in that of the other.
		myTargetPath = anOther->GetValue();
		return true;
	}
	// Stays "NULL", still with a true result, when the target is in no namespace or no top-level
	// instance gives a path to it.
	myTargetPath = NULL_REFERENCE;
	ZadivNameSpace* nameSpace = ZadivNameSpace::FindNamespaceOf(anOther);
	if (!nameSpace)
		return true;
	QC_Str<char> path;
	for (auto* node = nameSpace->GetInstances().GetHead(); node; node = node->myNext)
	{
		if (node->myItem->GetPathTo("", anOther, path))
		{
			myTargetPath = path;
			break;
		}
	}
	return true;
}

bool ZadivRef::Init(const char* aDefault)
{
	myTargetPath = aDefault;
	return true;
}

void ZadivRef::Reset()
{
	myTargetPath = NULL_REFERENCE;
}

bool ZadivRef::ResolveReferences(ZadivTypeManager&, ZadivNameSpace&)
{
	if (IsNull())
		return true;
	ZadivNameSpace* nameSpace = ZadivNameSpace::FindNamespaceOf(this);
	if (!nameSpace)
		return false;
	ZadivType* target = nameSpace->FindInstance(myTargetPath, true);
	if (!target)
		return false;
	if (!AcceptsTarget(target))
	{
		ZadivLog::Error("Reference '%s' of type '%s' names '%s' of type '%s'", myInstanceName.GetText(), myTypeName.GetText(), myTargetPath.GetText(), target->GetTypeName());
		return false;
	}
	return true;
}

bool ZadivRef::Equals(const ZadivType* anOther) const
{
	// Paths are compared as text without a lookup. The cast comes first because it also turns away
	// a null anOther.
	return dynamic_cast<const ZadivRef*>(anOther) && myTypeName == anOther->GetTypeName() && myTargetPath == anOther->GetValue();
}
