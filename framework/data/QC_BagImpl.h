// QC_BagImpl: the implementation behind property bags (QC_Bag). One object
// serves a whole tree (a loaded file, a compiled namespace); each bag names
// one node of it in its three node words and holds one reference on the
// implementation. The implementation deletes itself when the last reference
// goes, and with it whatever it loaded.
//
// Implementations: IceBag (compiled data), ZadivBag (a compiled namespace).
// Not synchronised: a tree's bags belong to one thread at a time.
#pragma once

#include "QC_Types.h"

class QC_Bag;

class QC_BagImpl
{
public:
	QC_BagImpl() : myRefCount(0) {}
	virtual ~QC_BagImpl() {}
	QC_BagImpl(const QC_BagImpl&) = delete;
	QC_BagImpl& operator=(const QC_BagImpl&) = delete;

	// aBag takes one reference / drops one; the count going from 1 to 0
	// deletes the implementation.
	virtual void Retain(const QC_Bag& aBag);
	virtual void Release(const QC_Bag& aBag);

	// The bag designates a node.
	virtual bool IsValid(const QC_Bag& aBag) const = 0;
	// The node's name; empty where the implementation keeps hashes only.
	virtual const char* GetName(const QC_Bag& aBag) const = 0;
	// QC_HashString of the node's name.
	virtual u32 GetNameHash(const QC_Bag& aBag) const = 0;
	virtual bool HasName(const QC_Bag& aBag, const char* aName) const = 0;
	// Texts returned live as long as the implementation.
	virtual const char* GetValue(const QC_Bag& aBag) const = 0;
	virtual s32 GetValueInt(const QC_Bag& aBag) const = 0;
	virtual f32 GetValueFloat(const QC_Bag& aBag) const = 0;
	virtual bool GetValueBool(const QC_Bag& aBag) const = 0;
	virtual const char16_t* GetValueLocString(const QC_Bag& aBag) const = 0;
	// 0 for a value.
	virtual u32 GetNumMembers(const QC_Bag& aBag) const = 0;
	// Each writes the member into aOut, or makes aOut invalid when there is
	// none; a member bag takes a reference on this same implementation.
	virtual void GetMemberAtIndex(QC_Bag& aOut, const QC_Bag& aBag, u32 aIndex) = 0;
	virtual void GetMember(QC_Bag& aOut, const QC_Bag& aBag, const char* aName) = 0;
	virtual void GetMemberHashed(QC_Bag& aOut, const QC_Bag& aBag, u32 aNameHash) = 0;

protected:
	// Makes aOut a bag of this implementation over the given node words; it
	// takes a reference and drops the one it held before.
	void MakeBag(QC_Bag& aOut, void* aWord0, void* aWord1 = nullptr, void* aWord2 = nullptr);
	static void* GetWord(const QC_Bag& aBag, u32 aIndex);

private:
	s32 myRefCount;
};
