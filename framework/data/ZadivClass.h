// ZadivClass: a Zadiv "CLASS" type or instance: a block of declared members
// with unique names, in declaration order.
//
// The class owns its members (deleted with it, by ClearMembers or
// DeleteMember). Classes of more than 16 members keep an array of member
// pointers for indexed access, rebuilt after any change of the members.
// Ownership and threads as ZadivType.
#pragma once

#include "QC_GrowingArray.h"
#include "ZadivType.h"

class ZadivClass : public ZadivType
{
public:
	ZadivClass();
	ZadivClass(const ZadivClass& anOther);
	~ZadivClass() override;

	ZadivType* GetMemberAtIndex(s32 anIndex) override;
	ZadivType* GetMember(const char* aName) override;
	QC_List<ZadivType*>& GetMembers() override { return myMembers; }
	s32 GetNumMembers() const override { return myMembers.Count(); }
	bool ReorderMembers(const QC_List<const char*>& aNames) override;
	void ClearMembers() override;
	bool DeleteMember(ZadivType* anInstance) override;
	bool DeleteMember(const char* aName) override;
	bool RemoveMember(ZadivType* anInstance) override;
	bool HasMember(const ZadivType* anInstance) const override;
	// Reads "{", one member declaration per line ("type name [default]"),
	// "}" (or the end of the file).
	[[nodiscard]] bool Construct(ZadivTypeManager& aManager, ParseTool& aTool) override;
	[[nodiscard]] bool Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const override;
	[[nodiscard]] ZadivType* Clone() const override;
	[[nodiscard]] bool CopyFrom(const ZadivType* anOther) override;
	// A value on the instance's line becomes its name; a block must follow.
	[[nodiscard]] bool Assign(ParseTool& aTool, const char* aValue, ZadivTypeManager& aManager, ZadivInstanceIgnorer* anIgnorer) override;
	[[nodiscard]] bool Init(const char* aDefault) override;
	void Reset() override;
	[[nodiscard]] bool AddMember(ZadivType* anInstance) override;
	[[nodiscard]] bool ResolveReferences(ZadivTypeManager& aManager, ZadivNameSpace& aNameSpace) override;
	bool Contains(const ZadivType* anInstance) const override;
	ZadivType* FindByName(const char* aName) override;
	bool GetPathTo(const char* aPrefix, const ZadivType* anInstance, QC_Str<char>& aPathOut) const override;
	bool Equals(const ZadivType* anOther) const override;
	// Script classes write the type name of every member.
	virtual bool WritesMemberTypes() const;

protected:
	// Copies the members of anOther as clones (the two must not share any).
	void PrivCloneMembersOf(const ZadivClass& anOther);
	// The direct member of that name (no dots), or null.
	ZadivType* PrivFindDirectMember(const char* aName, u32 aLength) const;
	void PrivMembersChanged() { myMemberIndexValidFlag = false; }
	bool PrivUnlink(ZadivType* anInstance);

	QC_List<ZadivType*> myMembers;
	QC_GrowingArray<ZadivType*> myMemberIndex;
	bool myMemberIndexValidFlag;
	bool myUniqueNamesFlag;
};
