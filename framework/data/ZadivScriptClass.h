// ZadivScriptClass: a Zadiv "SCRIPTCLASS" type or instance: any number of
// members of the allowed types, in any order, names not necessarily unique.
//
// A data line inside an instance names an allowed type; the new member is
// named "%s(%d)" from the type name and a process-wide counter (the next
// number no member of the instance carries), unless the line names it.
// Ownership and threads as ZadivType; the counter may be read from any thread.
#pragma once

#include "ZadivClass.h"

class ZadivScriptClass : public ZadivClass
{
public:
	ZadivScriptClass();
	ZadivScriptClass(const ZadivScriptClass& anOther);

	// A new member of an allowed type, added to this instance; null for a
	// type that is not allowed or not declared.
	[[nodiscard]] ZadivType* CreateMember(ZadivTypeManager& aManager, const char* aTypeName) override;
	bool AllowsType(const char* aTypeName) const override;
	// Reads "{", one allowed type name per line, "}" (or the end of the file).
	[[nodiscard]] bool Construct(ZadivTypeManager& aManager, ParseTool& aTool) override;
	[[nodiscard]] ZadivType* Clone() const override;
	[[nodiscard]] bool CopyFrom(const ZadivType* anOther) override;
	// Only members of an allowed type.
	[[nodiscard]] bool AddMember(ZadivType* anInstance) override;
	// Every allowed type must be declared; then the members resolve.
	[[nodiscard]] bool ResolveReferences(ZadivTypeManager& aManager, ZadivNameSpace& aNameSpace) override;
	void GetRange(QC_List<const char*>& aRangeOut) const override;
	bool IsScriptClass() const override { return true; }
	bool WritesMemberTypes() const override { return true; }

	void AddAllowedType(const char* aTypeName) { myAllowedTypes.AddLast(QC_Str<char>(aTypeName)); }

private:
	QC_List<QC_Str<char>> myAllowedTypes;
};
