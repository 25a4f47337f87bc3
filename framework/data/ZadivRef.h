// ZadivRef: a Zadiv reference: the dotted path of an instance from the top
// level of its namespace ("name.member.member"), or "NULL" for none. Its
// type name is the target type's name followed by '*'.
//
// The path is looked up each time the target is needed, in the namespace
// that holds the reference; nothing caches it. A reference outside any
// namespace has no target. Ownership and threads as ZadivType.
#pragma once

#include "ZadivType.h"

class ZadivRef : public ZadivType
{
public:
	ZadivRef();
	ZadivRef(const ZadivRef& anOther);

	const char* GetValue() const override { return myTargetPath; }
	// The target instance, whatever the name.
	ZadivType* GetMember(const char* aName) override;
	[[nodiscard]] bool Construct(ZadivTypeManager& aManager, ParseTool& aTool) override;
	// A path whose target cannot be found is written as "NULL".
	[[nodiscard]] bool Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const override;
	[[nodiscard]] ZadivType* Clone() const override;
	[[nodiscard]] bool SetValue(const char* aValue) override;
	// Points at anOther (a reference: at its path); null sets "NULL".
	[[nodiscard]] bool CopyFrom(const ZadivType* anOther) override;
	[[nodiscard]] bool Init(const char* aDefault) override;
	void Reset() override;
	// The path must name an instance of the right type (or "NULL").
	[[nodiscard]] bool ResolveReferences(ZadivTypeManager& aManager, ZadivNameSpace& aNameSpace) override;
	bool Equals(const ZadivType* anOther) const override;

	bool IsNull() const { return myTargetPath == NULL_REFERENCE; }
	// The instance the path names, or null ("NULL", outside any namespace,
	// or not found).
	ZadivType* GetTarget() const;
	// Whether this reference may point at aTarget: its type name without the
	// '*' is the target's type name (without its '*' for a reference).
	bool AcceptsTarget(const ZadivType* aTarget) const;

private:
	QC_Str<char> myTargetPath;
};
