// QC_Bag: a property bag, the format-neutral way to read one node of a tree
// of named data: a name, and either a value (text, integer, float, flag or
// localised text) or members (by name, name hash or index).
//
// Bags are small values copied freely: a copy takes a reference on the
// implementation (QC_BagImpl) behind it, destruction drops one, and the tree
// (a loaded file) lives until the last bag taken from it goes. Bags come from
// a factory's Load (QC_BagImplFactory, IceBag::Load), from IceBag::Wrap over
// a node, or as members of other bags.
//
// A bag without implementation, or whose implementation says it is not
// valid, is invalid. Reads from an invalid bag or of a missing member give an
// invalid bag, 0, an empty text or the caller's default, and one log line
// unless the fail mode is FAIL_SILENT (2); the implementation may report its
// own miss besides. Returned texts are never null and live as long as the
// bag's tree. Not synchronised: one thread at a time per tree.
#pragma once

#include "QC_Types.h"

class QC_BagImpl;

class QC_Bag
{
public:
	enum : s32
	{
		FAIL_LOG = 1,
		FAIL_SILENT = 2,
	};

	QC_Bag();
	QC_Bag(const QC_Bag& aOther);
	QC_Bag& operator=(const QC_Bag& aOther);
	~QC_Bag();

	// Drops the reference; the bag is invalid afterwards.
	void Release();

	bool IsValid() const;
	u32 GetNumMembers() const;
	u32 GetNameHash() const;
	// Empty where the implementation keeps hashes only (compiled data).
	const char* GetName() const;
	bool HasName(const char* aName) const;

	// Invalid bag when missing; never logged.
	QC_Bag GetMemberAtIndex(u32 aIndex) const;
	QC_Bag GetMemberHashed(u32 aNameHash) const;
	// Invalid bag when missing, logged unless aFailMode is FAIL_SILENT.
	QC_Bag GetMember(const char* aName, s32 aFailMode) const;

	// A named member's value; the default (0, empty) when missing. The ones
	// without a fail mode always log a miss.
	f32 GetMemberValueFloat(const char* aName, s32 aFailMode, f32 aDefault) const;
	s32 GetMemberValueInt(const char* aName) const;
	const char* GetMemberString(const char* aName) const;
	const char16_t* GetMemberLocString(const char* aName) const;

	// The bag's own value; an invalid bag logs "Failed to find member.".
	const char* GetValue() const;
	s32 GetValueInt() const;
	f32 GetValueFloat() const;
	bool GetValueBool() const;
	const char16_t* GetValueLocString() const;

	// Logs "Failed to find member named '<name>'." or, without a name,
	// "Failed to find member.".
	static void HandleFailure(const char* aName);

private:
	friend class QC_BagImpl;

	// The member without any report of the bag layer.
	QC_Bag PrivTakeMember(const char* aName) const;

	// Node words: the implementation's own (IceBag: the node in the first).
	void* myWords[3];
	QC_BagImpl* myImpl;
};
