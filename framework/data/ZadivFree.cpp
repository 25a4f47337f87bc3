#include "ZadivFree.h"

#include "ZadivTypeManager.h"

ZadivFree::ZadivFree(bool anIsFileFlag)
	: myIsFileFlag(anIsFileFlag)
{
}

ZadivFree::ZadivFree(const ZadivFree& anOther)
	: ZadivType(anOther)
	, myValue(anOther.myValue)
	, myIsFileFlag(anOther.myIsFileFlag)
{
}

bool ZadivFree::Construct(ZadivTypeManager&, ParseTool&)
{
	return true;
}

bool ZadivFree::Write(QF_File& aFile, const char* anIndent, bool aWithTypeFlag) const
{
	return PrivWriteValueLine(aFile, anIndent, aWithTypeFlag, myValue);
}

ZadivType* ZadivFree::Clone() const
{
	return new ZadivFree(*this);
}

bool ZadivFree::SetValue(const char* aValue)
{
	if (!aValue || !aValue[0])
	{
		myValue = EMPTY_VALUE;
		return true;
	}
	if (!myIsFileFlag)
	{
		myValue = aValue;
		return true;
	}
	// File names from data stay inside the data folder.
	QC_Str<char> name(aValue);
	name.Replace("\\", "/");
	if (!(name == EMPTY_VALUE) && !ZadivTypeManager::IsSafeFileName(name))
		return false;
	myValue = name;
	return true;
}

bool ZadivFree::CopyFrom(const ZadivType* anOther)
{
	if (!anOther || !(myTypeName == anOther->GetTypeName()))
		return false;
	return SetValue(anOther->GetValue());
}

bool ZadivFree::Init(const char* aDefault)
{
	myValue = aDefault;
	return !myValue.IsEmpty();
}

void ZadivFree::Reset()
{
	myValue = EMPTY_VALUE;
}

bool ZadivFree::Equals(const ZadivType* anOther) const
{
	return anOther && myTypeName == anOther->GetTypeName() && myValue == anOther->GetValue();
}
