// ZadivBag: the property-bag implementation (QC_BagImpl) over a compiled
// Zadiv namespace, so that bag readers read a ".zadiv" data file directly,
// without converting it to Ice. The bag of the whole file carries the
// namespace in its first node word; a bag of an instance or member carries
// the instance in its second. ZadivBagFactory loads ".zadiv" files as bags.
//
// A ZadivBag made by Load owns its namespace, which lives until the last bag
// taken from it goes. Names are kept, so GetName gives the instance name;
// localised texts exist only in compiled data (GetValueLocString is always
// empty); lookups by name hash find nothing. Threads: as QC_Bag.
#pragma once

#include "QC_BagImpl.h"
#include "QC_BagImplFactory.h"

class ZadivNameSpace;
class ZadivType;

class ZadivBag : public QC_BagImpl
{
public:
	// Compiles the file (undeclared types and members are errors) and gives
	// a bag over its namespace; an invalid bag, with the line "Failed to load
	// zadiv file '<name>'", when it does not compile.
	static QC_Bag Load(const char* aFileName);

	~ZadivBag() override;

	bool IsValid(const QC_Bag& aBag) const override;
	const char* GetName(const QC_Bag& aBag) const override;
	u32 GetNameHash(const QC_Bag& aBag) const override;
	bool HasName(const QC_Bag& aBag, const char* aName) const override;
	// "<empty>" reads as an empty text.
	const char* GetValue(const QC_Bag& aBag) const override;
	s32 GetValueInt(const QC_Bag& aBag) const override;
	f32 GetValueFloat(const QC_Bag& aBag) const override;
	// True unless the text is empty or one of "0", "NO", "OFF", "FALSE",
	// "<empty>" (in any letter case).
	bool GetValueBool(const QC_Bag& aBag) const override;
	const char16_t* GetValueLocString(const QC_Bag& aBag) const override;
	u32 GetNumMembers(const QC_Bag& aBag) const override;
	void GetMemberAtIndex(QC_Bag& aOut, const QC_Bag& aBag, u32 aIndex) override;
	// Dotted names reach into nested members.
	void GetMember(QC_Bag& aOut, const QC_Bag& aBag, const char* aName) override;
	void GetMemberHashed(QC_Bag& aOut, const QC_Bag& aBag, u32 aNameHash) override;

private:
	explicit ZadivBag(ZadivNameSpace* aNameSpace);
	static ZadivNameSpace* PrivNameSpace(const QC_Bag& aBag);
	static ZadivType* PrivInstance(const QC_Bag& aBag);
	void PrivMakeMemberBag(QC_Bag& aOut, ZadivType* anInstance);

	ZadivNameSpace* myNameSpace;
};

// The factory of ".zadiv" bags; one static object enters the factory table
// at start-up.
class ZadivBagFactory : public QC_BagImplFactory
{
public:
	ZadivBagFactory() : QC_BagImplFactory(".zadiv") {}
	void Load(QC_Bag& aOut, const char* aFileName) override;
};
