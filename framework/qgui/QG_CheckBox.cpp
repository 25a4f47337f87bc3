/*
 * Builds the box from code or from a GUI definition, then keeps a checked flag and a press state
 * between frames. The mouse handlers write both, and Draw reads them to pick the prefab and the
 * tint. A toggle takes two events: a press that names the box as the pressed widget and a later
 * release over the same box.
 */
#include "QG_CheckBox.h"

#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_GuiDrawer.h"
#include "QG_GuiSoundSet.h"
#include "QG_WidgetDefinition.h"

#include <new>

QG_CheckBox* QG_CheckBox::Create(s32 anId, const char16_t* aToolTip, const char* aToolTipRef, f32 aWidth,
	f32 aHeight, const char* aCheckedPrefab, const char* anUncheckedPrefab)
{
	QG_CheckBox* box = new (std::nothrow) QG_CheckBox(anId, nullptr);
	if (!box)
		return nullptr;
	(void)box->QG_Widget::Setup("", 0.0f, 0.0f, aWidth, aHeight, false, QC_Str<char16_t>(aToolTip ? aToolTip : u""),
		QC_Str<char>(aToolTipRef ? aToolTipRef : ""));
	box->myCheckedPrefab = PrefabNameToIndex(aCheckedPrefab);
	box->myUncheckedPrefab = PrefabNameToIndex(anUncheckedPrefab);
	return box;
}

bool QG_CheckBox::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	myCheckedPrefab = PrefabNameToIndex(aDefinition.myCheckedPrefab.GetText());
	myUncheckedPrefab = PrefabNameToIndex(aDefinition.myUncheckedPrefab.GetText());
	myFont = FontNameToIndex(aDefinition.myFont.GetText());
	// An empty definition text leaves myTexts as it was; with no lines in it Draw prints no
	// caption.
	if (!aDefinition.myText.IsEmpty())
		myTexts.assign(1, aDefinition.myText);
	myCheckedFlag = aDefinition.myCheckedFlag;
	return true;
}

void QG_CheckBox::OnMouseOver(QG_Event& anEvent)
{
	QG_Widget::OnMouseOver(anEvent);
	QG_Device* device = anEvent.myDevice;
	const bool downFlag = device && device->WasButtonPressed(0);
	// The press is tested first, so a frame that reports both a press and a release counts as a
	// press and toggles nothing.
	if (downFlag)
	{
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		myPressState = PRESS_HELD;
		if (QG_GuiSoundSet* sounds = GetSounds())
			sounds->PlayDown();
	}
	else if (device && device->WasButtonReleased(0))
	{
		myPressState = PRESS_OVER;
		// A release toggles only when the press belongs to this box; dragging in from elsewhere
		// and letting go just shows the over state.
		if (anEvent.myPressedWidget == this)
		{
			myCheckedFlag = !myCheckedFlag;
			anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		}
	}
	else if (device && device->IsButtonDown(0) && anEvent.myPressedWidget == this)
		myPressState = PRESS_HELD;
	else
		myPressState = PRESS_OVER;
	if (downFlag)
		anEvent.myNewPressedWidget = this;
}

void QG_CheckBox::OnMouseLeave(QG_Event& anEvent)
{
	QG_Widget::OnMouseLeave(anEvent);
	myPressState = PRESS_AWAY;
}

void QG_CheckBox::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	u32 colour = myColor;
	// With neither an image nor press colours the pointer does not tint the box; being disabled
	// masks its alpha, turning 0xFFFFFFFF into 0x80FFFFFF.
	if (myImage < 0 && !myPressColorsFlag)
	{
		if (GetState() == STATE_DISABLED)
			colour &= 0x80FFFFFFu;
	}
	else if (myPressState == PRESS_HELD)
		colour &= 0xFF707070u;
	else if (myPressState == PRESS_OVER)
		colour &= 0xFF999999u;
	const bool pressedFlag = myPressState == PRESS_HELD;
	// The inequality works as an exclusive or: checked and held gives the unchecked prefab,
	// unchecked and held the checked one.
	const s32 prefab = myCheckedFlag != pressedFlag ? myCheckedPrefab : myUncheckedPrefab;
	const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	drawer->DrawPrefab(rect, prefab, ColorWithAlpha(colour));
	if (myImage >= 0)
		drawer->DrawTexture(rect, myImage, ColorWithAlpha(0xFFFFFFFFu), 0.0f);
	const f32 lineHeight = drawer->GetFontLineHeight(myFont);
	const f32 count = f32(myTexts.size());
	const u32 textColour = GetState() == STATE_DISABLED ? 0xA0000000u : 0u;
	for (size_t i = 0; i < myTexts.size(); ++i)
	{
		if (myTexts[i].IsEmpty())
			continue;
		const f32 width = drawer->GetTextWidth(myFont, myTexts[i].GetText(), -1);
		const f32 x = myX + (GetWidth() - width) / 2.0f;
		// Blank lines still take up room. With a height of 0.10 and two lines of 0.02, the lines
		// start 0.03 and 0.05 below the top.
		const f32 y = myY + f32(i) * lineHeight + (GetHeight() - count * lineHeight) / 2.0f;
		const f32 textRect[4] = {x, y, x + width, y + lineHeight};
		drawer->PrintText(myFont, textRect, myTexts[i].GetText(), rect, textColour, myAlpha, true, false);
	}
}
