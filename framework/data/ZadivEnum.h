// ZadivEnum: a Zadiv value restricted to the enumerators of a "TYPE"
// declaration, compared exactly (case-sensitive). A clone of a declaration
// starts with its first enumerator. Ownership and threads as ZadivType.
#pragma once

#include "ZadivFree.h"

class ZadivEnum : public ZadivFree
{
public:
	ZadivEnum() = default;
	ZadivEnum(const ZadivEnum& anOther);

	using ZadivType::Assign;
	// The value becomes aValue when it is one of the enumerators; otherwise
	// an error line and false, the value unchanged.
	[[nodiscard]] bool Assign(const char* aValue);

	s32 GetValueIndex() const override;
	// Reads "{", one enumerator per line, "}" (or the end of the file).
	[[nodiscard]] bool Construct(ZadivTypeManager& aManager, ParseTool& aTool) override;
	[[nodiscard]] ZadivType* Clone() const override;
	[[nodiscard]] bool SetValue(const char* aValue) override;
	[[nodiscard]] bool Init(const char* aDefault) override;
	void GetRange(QC_List<const char*>& aRangeOut) const override;

	// Adds an enumerator; false when it is already there.
	[[nodiscard]] bool AddEnumerator(const char* aValue);

private:
	QC_List<QC_Str<char>> myEnumerators;
};
