/*
 * Compiles a file into a namespace and lets bags read it. The root bag carries the namespace in
 * word 0; a member bag carries its instance in word 1 and null in word 0. Methods tell the two
 * apart by these words: names and values come from instances only, while counting members and
 * finding them by name or index work on both. The bags of one file share one ZadivBag, which
 * deletes the namespace when the last of them goes.
 */
#include "ZadivBag.h"

#include "QC_Ascii.h"
#include "QC_Bag.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QC_StringUtil.h"
#include "ZadivCompiler.h"
#include "ZadivNameSpace.h"
#include "ZadivType.h"

#include <cstdlib>
#include <cstring>

namespace
{
	const char* PrivValueText(const ZadivType* anInstance)
	{
		// A null instance, as in a root bag, reads as an empty text, and so does the EMPTY_VALUE
		// marker, which callers of GetValue therefore never see.
		const char* value = anInstance ? anInstance->GetValue() : "";
		return QC_StrLen(value) && std::strcmp(value, ZadivType::EMPTY_VALUE) != 0 ? value : "";
	}
}

ZadivBag::ZadivBag(ZadivNameSpace* aNameSpace)
	: myNameSpace(aNameSpace)
{
}

ZadivBag::~ZadivBag()
{
	delete myNameSpace;
}

QC_Bag ZadivBag::Load(const char* aFileName)
{
	QC_Bag bag;
	ZadivNameSpace* nameSpace = new ZadivNameSpace();
	if (!ZadivCompiler::Compile(*nameSpace, aFileName, nullptr))
	{
		QC_LOG("Failed to load zadiv file '%s'", aFileName ? aFileName : "");
		// No ZadivBag owns the namespace yet, so it is deleted here.
		delete nameSpace;
		return bag;
	}
	ZadivBag* impl = new ZadivBag(nameSpace);
	// The new object starts with a count of 0 and gets its first reference here; from then on the
	// bags alone keep it alive.
	impl->MakeBag(bag, nameSpace);
	return bag;
}

ZadivNameSpace* ZadivBag::PrivNameSpace(const QC_Bag& aBag)
{
	return static_cast<ZadivNameSpace*>(GetWord(aBag, 0));
}

ZadivType* ZadivBag::PrivInstance(const QC_Bag& aBag)
{
	return static_cast<ZadivType*>(GetWord(aBag, 1));
}

void ZadivBag::PrivMakeMemberBag(QC_Bag& aOut, ZadivType* anInstance)
{
	// A miss releases aOut, so a bag that the caller reuses does not keep its earlier node.
	if (anInstance)
		MakeBag(aOut, nullptr, anInstance);
	else
		aOut.Release();
}

bool ZadivBag::IsValid(const QC_Bag& aBag) const
{
	return PrivNameSpace(aBag) || PrivInstance(aBag);
}

const char* ZadivBag::GetName(const QC_Bag& aBag) const
{
	ZadivType* instance = PrivInstance(aBag);
	return instance ? instance->GetInstanceName() : "";
}

u32 ZadivBag::GetNameHash(const QC_Bag& aBag) const
{
	ZadivType* instance = PrivInstance(aBag);
	return instance ? QC_HashString(instance->GetInstanceName()) : 0;
}

bool ZadivBag::HasName(const QC_Bag& aBag, const char* aName) const
{
	ZadivType* instance = PrivInstance(aBag);
	// The comparison is exact, so letter case matters, unlike in GetValueBool.
	return instance && aName && std::strcmp(instance->GetInstanceName(), aName) == 0;
}

const char* ZadivBag::GetValue(const QC_Bag& aBag) const
{
	return PrivValueText(PrivInstance(aBag));
}

s32 ZadivBag::GetValueInt(const QC_Bag& aBag) const
{
	// Reads decimal digits up to the first other character: "12abc" gives 12, "0x10" gives 0 and
	// an empty text gives 0.
	return s32(std::strtol(GetValue(aBag), nullptr, 10));
}

f32 ZadivBag::GetValueFloat(const QC_Bag& aBag) const
{
	return QC_ParseFloat(GetValue(aBag));
}

bool ZadivBag::GetValueBool(const QC_Bag& aBag) const
{
	ZadivType* instance = PrivInstance(aBag);
	if (!instance)
		return false;
	const char* value = instance->GetValue();
	// EMPTY_VALUE is listed because this method reads the raw value, not the one filtered by
	// PrivValueText. Any text outside the list is true: "no" gives false, but "00" gives true.
	static const char* const ourFalseTexts[] = {"0", "NO", "OFF", "FALSE", ZadivType::EMPTY_VALUE};
	if (!value[0])
		return false;
	for (const char* text : ourFalseTexts)
	{
		if (QC_EqualsNoCase(value, text))
			return false;
	}
	return true;
}

const char16_t* ZadivBag::GetValueLocString(const QC_Bag&) const
{
	return u"";
}

u32 ZadivBag::GetNumMembers(const QC_Bag& aBag) const
{
	if (ZadivType* instance = PrivInstance(aBag))
		return u32(instance->GetNumMembers());
	ZadivNameSpace* nameSpace = PrivNameSpace(aBag);
	return nameSpace ? u32(nameSpace->GetNumInstances()) : 0;
}

void ZadivBag::GetMemberAtIndex(QC_Bag& aOut, const QC_Bag& aBag, u32 aIndex)
{
	ZadivType* member = nullptr;
	// The lookups take a signed index, and one above 0x7FFFFFFF would turn negative in the cast.
	// An instance then yields no member, and the namespace is asked for -1.
	if (ZadivType* instance = PrivInstance(aBag))
		member = aIndex <= 0x7FFFFFFF ? instance->GetMemberAtIndex(s32(aIndex)) : nullptr;
	else if (ZadivNameSpace* nameSpace = PrivNameSpace(aBag))
		member = nameSpace->GetInstanceAtIndex(aIndex <= 0x7FFFFFFF ? s32(aIndex) : -1);
	PrivMakeMemberBag(aOut, member);
}

void ZadivBag::GetMember(QC_Bag& aOut, const QC_Bag& aBag, const char* aName)
{
	ZadivType* member = nullptr;
	if (ZadivType* instance = PrivInstance(aBag))
		member = instance->GetMember(aName);
	else if (ZadivNameSpace* nameSpace = PrivNameSpace(aBag))
		member = nameSpace->FindInstance(aName, false);
	PrivMakeMemberBag(aOut, member);
}

void ZadivBag::GetMemberHashed(QC_Bag& aOut, const QC_Bag&, u32)
{
	// Every hash gives an invalid bag, so members of this tree are reached by name or index.
	aOut.Release();
}

void ZadivBagFactory::Load(QC_Bag& aOut, const char* aFileName)
{
	// The assignment takes its reference before the temporary drops its own, so the count goes 1,
	// 2, 1 and the namespace survives. A failed load leaves aOut invalid, whatever it held before.
	aOut = ZadivBag::Load(aFileName);
}
