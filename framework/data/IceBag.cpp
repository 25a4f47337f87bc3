/*
 * Presents an Ice tree through the QC_Bag interface. Each bag carries a node pointer, which
 * PrivNode reads back from word 0 and the accessors pass to the static Ice functions. Load makes
 * an IceBag that owns its root, while Wrap makes one that owns nothing.
 */
#include "IceBag.h"

#include "Ice.h"
#include "QC_Bag.h"
#include "QC_Debug.h"
#include "QC_Hash.h"

IceBag::IceBag(Ice* aRoot, bool aOwnsRootFlag)
	: myRoot(aRoot)
	, myOwnsRootFlag(aOwnsRootFlag)
{
}

IceBag::~IceBag()
{
	if (myOwnsRootFlag)
		Ice::Delete(myRoot);
}

QC_Bag IceBag::Load(const char* aFileName)
{
	QC_Bag bag;
	Ice* root = Ice::Create(aFileName);
	if (!root)
	{
		QC_LOG("Failed to load ice file '%s'", aFileName ? aFileName : "");
		return bag;
	}
	IceBag* impl = new IceBag(root, true);
	impl->MakeBag(bag, root);
	return bag;
}

// The tree stays the caller's and must outlive the bag. A null node gives an empty bag.
QC_Bag IceBag::Wrap(const Ice* aNode)
{
	QC_Bag bag;
	if (aNode)
	{
		IceBag* impl = new IceBag(nullptr, false);
		impl->PrivMakeMemberBag(bag, aNode);
	}
	return bag;
}

const Ice* IceBag::PrivNode(const QC_Bag& aBag)
{
	return static_cast<const Ice*>(GetWord(aBag, 0));
}

// A failed lookup releases aOut, so it does not keep what it held before the call.
void IceBag::PrivMakeMemberBag(QC_Bag& aOut, const Ice* aNode)
{
	if (aNode)
		MakeBag(aOut, const_cast<Ice*>(aNode));
	else
		aOut.Release();
}

bool IceBag::IsValid(const QC_Bag& aBag) const
{
	return PrivNode(aBag) != nullptr;
}

// Nodes keep name hashes and no names, so there is no text to give; use GetNameHash or HasName.
const char* IceBag::GetName(const QC_Bag&) const
{
	return "";
}

u32 IceBag::GetNameHash(const QC_Bag& aBag) const
{
	return Ice::GetName(PrivNode(aBag));
}

bool IceBag::HasName(const QC_Bag& aBag, const char* aName) const
{
	return GetNameHash(aBag) == QC_HashString(aName);
}

const char* IceBag::GetValue(const QC_Bag& aBag) const
{
	return Ice::GetValue(PrivNode(aBag));
}

s32 IceBag::GetValueInt(const QC_Bag& aBag) const
{
	return Ice::GetValueInt(PrivNode(aBag));
}

f32 IceBag::GetValueFloat(const QC_Bag& aBag) const
{
	return Ice::GetValueFloat(PrivNode(aBag));
}

bool IceBag::GetValueBool(const QC_Bag& aBag) const
{
	return Ice::GetValueBool(PrivNode(aBag));
}

const char16_t* IceBag::GetValueLocString(const QC_Bag& aBag) const
{
	return Ice::GetValueLocString(PrivNode(aBag));
}

u32 IceBag::GetNumMembers(const QC_Bag& aBag) const
{
	// References are followed so that the count matches GetMemberAtIndex, which follows them too.
	return Ice::GetNumMembers(PrivNode(aBag), true);
}

void IceBag::GetMemberAtIndex(QC_Bag& aOut, const QC_Bag& aBag, u32 aIndex)
{
	PrivMakeMemberBag(aOut, Ice::GetMemberAtIndex(PrivNode(aBag), aIndex));
}

void IceBag::GetMember(QC_Bag& aOut, const QC_Bag& aBag, const char* aName)
{
	// A miss is logged here, unlike in the lookups by index and by hash.
	PrivMakeMemberBag(aOut, Ice::GetMember(PrivNode(aBag), aName, Ice::FAIL_LOG));
}

void IceBag::GetMemberHashed(QC_Bag& aOut, const QC_Bag& aBag, u32 aNameHash)
{
	PrivMakeMemberBag(aOut, Ice::GetMemberHashed(PrivNode(aBag), aNameHash));
}

void IceBagFactory::Load(QC_Bag& aOut, const char* aFileName)
{
	aOut = IceBag::Load(aFileName);
}
