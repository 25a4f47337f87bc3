// The pointer device the GUI reads (buttons, position, wheel, the tooltip at
// the pointer), and the tooltip record it carries.
//
// The in-game cursor implements QG_Device; the application owns it and hands
// it to QG_Manager::Update once per frame. Positions are screen fractions
// (0 at the left and top, 1 at the right and bottom). Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"

class QG_Widget;

// The texts a widget or a screen hands to the pointer's tooltip. The device
// decides how it shows them; the GUI only fills the record.
class QG_ToolTipInfo
{
public:
	// A record with every text empty and every flag clear; the caller owns it.
	static QG_ToolTipInfo* Create(void* anOwner);
	explicit QG_ToolTipInfo(void* anOwner) : myOwner(anOwner) {}

	// myRef = the reference, the reference set, not plain.
	void SetRef(const char* aRef);
	// Plain texts: the reference cleared, text 3 and the line pairs emptied.
	void SetTexts(const char16_t* aText1, const char16_t* aText2, const char* aRef1);
	void SetTextsWithLines(const char16_t* aText1, const char16_t* aText2, const char* aRef1,
		const char* const aLineRefs[3], const char16_t* const aLineTexts[3]);
	void SetTextsOnly(const char16_t* aText1, const char16_t* aText2, const char* aRef1);
	void SetRich(const char16_t* aText1, const char16_t* aText2, const char* aRef1, const char16_t* aText3,
		const char16_t* aText4, const char16_t* aText5, const char* aRef2);

	void* myOwner;
	bool myRefSetFlag = false;
	bool myPlainFlag = false;
	QC_Str<char> myRef;
	QC_Str<char16_t> myText1;
	QC_Str<char> myRef1;
	QC_Str<char16_t> myText2;
	QC_Str<char16_t> myText3;
	bool myRichFlag = false;
	QC_Str<char16_t> myText4;
	QC_Str<char16_t> myText5;
	QC_Str<char> myRef2;
	QC_Str<char> myLineRefs[3];
	QC_Str<char16_t> myLineTexts[3];
};

class QG_Device
{
public:
	virtual ~QG_Device() {}
	virtual void Draw() = 0;
	// The cursor reports 2: 0 the left, 1 the right button.
	virtual u32 GetNumButtons() = 0;
	// Held now.
	virtual bool IsButtonDown(u32 aButton) = 0;
	// Went down this frame.
	virtual bool WasButtonPressed(u32 aButton) = 0;
	// Went up this frame.
	virtual bool WasButtonReleased(u32 aButton) = 0;
	// -1, 0 or 1 this frame.
	virtual s32 GetWheelDirection() = 0;
	virtual f32 GetX() = 0;
	virtual f32 GetY() = 0;
	virtual void SetToolTip(const char16_t* aText) = 0;
	virtual void ClearToolTip() = 0;
	// The device's tooltip record, or null; the device owns it.
	virtual QG_ToolTipInfo* GetToolTipInfo() = 0;
	// Once per frame, before the GUI reads the device.
	virtual void Update() = 0;

	// The knob being dragged with the pointer (not owned); the application
	// clears it in the first frame in which the left button is not held.
	QG_Widget* myDragWidget = nullptr;
};
