// IceBag: the property-bag implementation (QC_BagImpl) over compiled data, so
// that bag readers walk an Ice tree. A bag of it carries its Ice node in the
// first node word. IceBagFactory loads ".ice" files as bags.
//
// An IceBag made by Load owns the loaded file, which lives until the last bag
// taken from it goes; one made by Wrap owns nothing, and its caller keeps the
// tree alive while the bags live. Ice keeps hashes only, so GetName of an Ice
// bag is always empty while HasName compares hashes. A missing member is
// logged by Ice ("Missing in %s: %s") whatever the bag caller's fail mode.
// Threads: as QC_Bag.
#pragma once

#include "QC_BagImpl.h"
#include "QC_BagImplFactory.h"

class Ice;

class IceBag : public QC_BagImpl
{
public:
	// A bag over the root of the loaded file; an invalid bag, with the line
	// "Failed to load ice file '<name>'", when it does not load.
	static QC_Bag Load(const char* aFileName);
	// A bag over aNode that owns nothing; an invalid bag for null.
	static QC_Bag Wrap(const Ice* aNode);

	~IceBag() override;

	bool IsValid(const QC_Bag& aBag) const override;
	const char* GetName(const QC_Bag& aBag) const override;
	u32 GetNameHash(const QC_Bag& aBag) const override;
	bool HasName(const QC_Bag& aBag, const char* aName) const override;
	const char* GetValue(const QC_Bag& aBag) const override;
	s32 GetValueInt(const QC_Bag& aBag) const override;
	f32 GetValueFloat(const QC_Bag& aBag) const override;
	bool GetValueBool(const QC_Bag& aBag) const override;
	const char16_t* GetValueLocString(const QC_Bag& aBag) const override;
	u32 GetNumMembers(const QC_Bag& aBag) const override;
	void GetMemberAtIndex(QC_Bag& aOut, const QC_Bag& aBag, u32 aIndex) override;
	void GetMember(QC_Bag& aOut, const QC_Bag& aBag, const char* aName) override;
	void GetMemberHashed(QC_Bag& aOut, const QC_Bag& aBag, u32 aNameHash) override;

private:
	IceBag(Ice* aRoot, bool aOwnsRootFlag);
	static const Ice* PrivNode(const QC_Bag& aBag);
	void PrivMakeMemberBag(QC_Bag& aOut, const Ice* aNode);

	Ice* myRoot;
	bool myOwnsRootFlag;
};

// The factory of ".ice" bags; one static object enters the factory table at
// start-up.
class IceBagFactory : public QC_BagImplFactory
{
public:
	IceBagFactory() : QC_BagImplFactory(".ice") {}
	void Load(QC_Bag& aOut, const char* aFileName) override;
};
