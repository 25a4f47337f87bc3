// libFuzzer target: any bytes as an XML file. Parses them (from memory and
// through the file layer) and walks the tree, reading every text and
// attribute value as numbers. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QC_Xml.h"

#include "FuzzFiles.h"

#include <cstring>
#include <string>

namespace
{
	void ReadNumbers(const QC_Xml::Text& aText)
	{
		f32 triples[3 * 4];
		s32 values[8];
		(void)aText.ReadVector3Array(triples, 4);
		(void)aText.ReadIntArray(values, 8);
		(void)aText.ReadVector4(triples);
		(void)aText.ReadInt3(values);
		(void)aText.ToInt();
		(void)aText.ToDouble();
		(void)QC_Xml::ReadInt(aText);
	}

	void Walk(const QC_Xml::Element* anElement, s32& aLeft)
	{
		if (--aLeft < 0)
			return;
		ReadNumbers(anElement->GetText());
		for (s32 i = 0; i < anElement->GetAttributeCount(); ++i)
			ReadNumbers(anElement->GetAttribute(i).myValue);
		(void)anElement->FindChild("point");
		(void)anElement->GetAttributeValue("name");
		for (s32 i = 0; i < anElement->GetChildCount(); ++i)
		{
			if (anElement->GetChild(i)->GetParent() != anElement)
				std::abort();
			Walk(anElement->GetChild(i), aLeft);
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	// A copy of exactly aSize bytes, so that a read past the end is seen.
	char* text = new char[aSize ? aSize : 1];
	if (aSize)
		std::memcpy(text, aData, aSize);
	{
		QC_Xml::Document document;
		if (document.Parse(text, u32(aSize), false) && document.GetRoot())
		{
			s32 left = 4096;
			Walk(document.GetRoot(), left);
		}
	}
	delete[] text;

	const std::string input = FuzzFolder() + "/input.xml";
	if (FuzzWriteInput(input, aData, aSize))
	{
		QC_Xml::Document document;
		(void)document.ParseFile(input.c_str());
	}
	return 0;
}
