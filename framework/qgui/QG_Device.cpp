/*
 * Fills the tooltip record, where the longer setters start with SetTexts to switch to plain texts
 * and empty old lines, then add their own fields.
 */
#include "QG_Device.h"

QG_ToolTipInfo* QG_ToolTipInfo::Create(void* anOwner)
{
	return new QG_ToolTipInfo(anOwner);
}

void QG_ToolTipInfo::SetRef(const char* aRef)
{
	// Texts from an earlier fill stay in the record; the flags tell which part counts.
	myRef = aRef;
	myRefSetFlag = true;
	myPlainFlag = false;
}

void QG_ToolTipInfo::SetTexts(const char16_t* aText1, const char16_t* aText2, const char* aRef1)
{
	// Clears the flag alone; the string in myRef stays.
	myRefSetFlag = false;
	myPlainFlag = true;
	myText1 = aText1;
	myText2 = aText2;
	myRef1 = aRef1;
	myRichFlag = false;
	myText3.Clear();
	for (s32 i = 0; i < 3; ++i)
	{
		myLineRefs[i].Clear();
		myLineTexts[i].Clear();
	}
}

void QG_ToolTipInfo::SetTextsWithLines(const char16_t* aText1, const char16_t* aText2, const char* aRef1,
	const char* const aLineRefs[3], const char16_t* const aLineTexts[3])
{
	SetTexts(aText1, aText2, aRef1);
	for (s32 i = 0; i < 3; ++i)
	{
		myLineRefs[i] = aLineRefs[i];
		myLineTexts[i] = aLineTexts[i];
	}
}

void QG_ToolTipInfo::SetTextsOnly(const char16_t* aText1, const char16_t* aText2, const char* aRef1)
{
	SetTexts(aText1, aText2, aRef1);
	myText3.Clear();
}

void QG_ToolTipInfo::SetRich(const char16_t* aText1, const char16_t* aText2, const char* aRef1,
	const char16_t* aText3, const char16_t* aText4, const char16_t* aText5, const char* aRef2)
{
	// Has to come first, since it clears myRichFlag and myText3 and sets myPlainFlag.
	SetTexts(aText1, aText2, aRef1);
	myRichFlag = true;
	myPlainFlag = false;
	myText3 = aText3;
	myText4 = aText4;
	myText5 = aText5;
	myRef2 = aRef2;
}
