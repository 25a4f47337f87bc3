// ZadivFree: a Zadiv value held as text; the built-in types "NUMBER",
// "DECIMAL", "TEXT", "FILE" and "LOCTEXT" are prototypes of this class.
//
// An empty value is stored as "<empty>". With the is-file flag (type "FILE")
// every '\' of an assigned value is stored as '/', and a file name that is
// absolute or climbs out with ".." is refused. Ownership and threads as
// ZadivType.
#pragma once

#include "ZadivType.h"

class ZadivFree : public ZadivType
{
public:
	explicit ZadivFree(bool anIsFileFlag = false);
	ZadivFree(const ZadivFree& anOther);

	const char* GetValue() const override { return myValue; }
	[[nodiscard]] bool Construct(ZadivTypeManager& aManager, ParseTool& aTool) override;
	[[nodiscard]] bool Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const override;
	[[nodiscard]] ZadivType* Clone() const override;
	[[nodiscard]] bool SetValue(const char* aValue) override;
	[[nodiscard]] bool CopyFrom(const ZadivType* anOther) override;
	// The value becomes the text; false for an empty text (a value type
	// needs its default).
	[[nodiscard]] bool Init(const char* aDefault) override;
	void Reset() override;
	bool Equals(const ZadivType* anOther) const override;

	bool GetIsFileFlag() const { return myIsFileFlag; }

protected:
	QC_Str<char> myValue;
	bool myIsFileFlag;
};
