#include "ZadivEnum.h"

#include "ParseTool.h"
#include "ZadivLog.h"

ZadivEnum::ZadivEnum(const ZadivEnum& anOther)
	: ZadivFree(anOther)
{
	for (auto* node = anOther.myEnumerators.GetHead(); node; node = node->myNext)
		myEnumerators.AddLast(node->myItem);
	if (myValue.IsEmpty() && myEnumerators.GetHead())
		myValue = myEnumerators.GetHead()->myItem;
}

bool ZadivEnum::Assign(const char* aValue)
{
	for (auto* node = myEnumerators.GetHead(); node; node = node->myNext)
	{
		if (node->myItem == aValue)
		{
			myValue = node->myItem;
			return true;
		}
	}
	ZadivLog::Error("ZadivEnum::Assign(): Invalid value '%s'", aValue ? aValue : "");
	return false;
}

s32 ZadivEnum::GetValueIndex() const
{
	s32 index = 0;
	for (auto* node = myEnumerators.GetHead(); node; node = node->myNext, ++index)
	{
		if (node->myItem == myValue)
			return index;
	}
	return -1;
}

bool ZadivEnum::Construct(ZadivTypeManager&, ParseTool& aTool)
{
	QC_Str<char> line;
	if (!aTool.ReadLine(line) || !(line == "{"))
	{
		ZadivLog::ErrorAt(aTool, "Missing block start in declaration of enumerated type '%s'", myTypeName.GetText());
		return false;
	}
	while (aTool.ReadLine(line) && !(line == "}"))
	{
		if (!AddEnumerator(line))
		{
			ZadivLog::Log("ZadivEnum::Construct(): Failed to add new value '%s' to range of type '%s', was it doubly defined?", line.GetText(), myTypeName.GetText());
			return false;
		}
	}
	return true;
}

ZadivType* ZadivEnum::Clone() const
{
	return new ZadivEnum(*this);
}

bool ZadivEnum::SetValue(const char* aValue)
{
	return Assign(aValue);
}

bool ZadivEnum::Init(const char*)
{
	return true;
}

void ZadivEnum::GetRange(QC_List<const char*>& aRangeOut) const
{
	for (auto* node = myEnumerators.GetHead(); node; node = node->myNext)
		aRangeOut.AddLast(node->myItem.GetText());
}

bool ZadivEnum::AddEnumerator(const char* aValue)
{
	for (auto* node = myEnumerators.GetHead(); node; node = node->myNext)
	{
		if (node->myItem == aValue)
			return false;
	}
	myEnumerators.AddLast(QC_Str<char>(aValue));
	return true;
}
