/*
 * Turns a widget definition or a list of arguments into a push button, reacts to the mouse and
 * escape, and draws the result. Both Init forms resolve prefab and font names to indices once, and
 * drawing uses only those. The mouse handlers and SetState keep myHoverState, which Draw combines
 * with the selected flag and the widget state to choose a prefab, an image and a colour. DrawText
 * comes last so that the text lies on top.
 */
#include "QG_Button.h"

#include "QC_Ascii.h"
#include "QC_Hash.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_GuiSoundSet.h"
#include "QG_WidgetDefinition.h"

#include <new>

namespace
{
	QG_GuiDrawer* locDrawer()
	{
		return QG_GuiDrawer::GetInstance();
	}
}

QG_Button::QG_Button(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui), myTargetGui(QG_Event::NoGuiId()) {}

bool QG_Button::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	myUpPrefab = PrefabNameToIndex(aDefinition.myUpPrefab.GetText());
	myInsidePrefab = PrefabNameToIndex(aDefinition.myInsidePrefab.GetText());
	myDownPrefab = PrefabNameToIndex(aDefinition.myDownPrefab.GetText());
	if (!aDefinition.myFont.IsEmpty())
		myFont = FontNameToIndex(aDefinition.myFont.GetText());
	if (!aDefinition.myText.IsEmpty())
		SetText(aDefinition.myText.GetText());
	const char* hAlign = aDefinition.myHAlign.GetText();
	// Anything but CENTER or RIGHT, an empty name included, means left here, while the other Init
	// falls back to centre.
	myHAlign = QC_CompareNoCase(hAlign, "CENTER") == 0 ? 2 : (QC_CompareNoCase(hAlign, "RIGHT") == 0 ? 3 : 1);
	const char* vAlign = aDefinition.myVAlign.GetText();
	myVAlign = QC_CompareNoCase(vAlign, "CENTER") == 0 || QC_CompareNoCase(vAlign, "MIDDLE") == 0
		? 1
		: (QC_CompareNoCase(vAlign, "BOTTOM") == 0 ? 2 : 0);
	myTargetGui = aDefinition.myTargetGui.IsEmpty() ? QG_Event::NoGuiId()
													: s32(QC_HashString(aDefinition.myTargetGui.GetText()));
	SetTextOffset(aDefinition.myTextOffset);
	// Comes after SetTextOffset, which resets the vertical offset to 0.
	myTextOffsetY = aDefinition.myTextOffsetY;
	myCloseGuiOnClickFlag = aDefinition.myCloseGuiOnClickFlag;
	myHandleEscapeFlag = aDefinition.myHandleEscapeFlag;
	myHandleEnterFlag = aDefinition.myHandleEscapeFlag;
	return true;
}

QG_Button* QG_Button::Create(QG_Gui* aParent, s32 anId, const char* aPrefab, f32 anX, f32 aY, f32 aWidth,
	f32 aHeight, const char* aFont, const char* anHAlign, const char* aVAlign, const char* anInsidePrefab,
	const char* aDownPrefab, bool anIgnoreEventsFlag, const QC_Str<char16_t>& aToolTip,
	const QC_Str<char>& aToolTipRef)
{
	// The second Init has no failing path, so null comes from a failed allocation only. The button
	// starts without text.
	QG_Button* button = new (std::nothrow) QG_Button(anId, aParent);
	if (button
		&& !button->Init(aPrefab, anX, aY, aWidth, aHeight, aFont, anHAlign, aVAlign, anInsidePrefab, aDownPrefab,
			anIgnoreEventsFlag, aToolTip, aToolTipRef))
	{
		delete button;
		button = nullptr;
	}
	return button;
}

bool QG_Button::Init(const char* aPrefab, f32 anX, f32 aY, f32 aWidth, f32 aHeight, const char* aFont,
	const char* anHAlign, const char* aVAlign, const char* anInsidePrefab, const char* aDownPrefab,
	bool anIgnoreEventsFlag, const QC_Str<char16_t>& aToolTip, const QC_Str<char>& aToolTipRef)
{
	(void)QG_Widget::Setup(aPrefab, anX, aY, aWidth, aHeight, anIgnoreEventsFlag, aToolTip, aToolTipRef);
	(void)SetPrefab(aPrefab, anInsidePrefab, aDownPrefab);
	if (aFont)
		myFont = FontNameToIndex(aFont);
	const char* hAlign = anHAlign ? anHAlign : "";
	myHAlign = QC_CompareNoCase(hAlign, "LEFT") == 0 ? 1 : (QC_CompareNoCase(hAlign, "RIGHT") == 0 ? 3 : 2);
	const char* vAlign = aVAlign ? aVAlign : "";
	myVAlign = QC_CompareNoCase(vAlign, "TOP") == 0 ? 0 : (QC_CompareNoCase(vAlign, "BOTTOM") == 0 ? 2 : 1);
	return true;
}

bool QG_Button::SetPrefab(const char* anUp, const char* anInside, const char* aDown)
{
	myUpPrefab = PrefabNameToIndex(anUp);
	myInsidePrefab = PrefabNameToIndex(anInside);
	myDownPrefab = PrefabNameToIndex(aDown);
	return true;
}

// Leaves one empty line rather than none, so SetText can write to index 0 and a later ReplaceText
// succeeds.
void QG_Button::ClearText()
{
	myTexts.assign(1, QC_Str<char16_t>());
}

void QG_Button::SetText(const char16_t* aText)
{
	ClearText();
	myTexts[0] = aText ? aText : u"";
}

bool QG_Button::ReplaceText(const char16_t* aText)
{
	if (myTexts.empty())
		return false;
	myTexts[0] = aText ? aText : u"";
	return true;
}

const char16_t* QG_Button::GetText() const
{
	return myTexts.empty() ? u"" : myTexts[0].GetText();
}

// An offset of 0 stands for the default of 10. The vertical offset is reset as well, so a caller
// that wants one sets it afterwards.
void QG_Button::SetTextOffset(s32 anX)
{
	myTextOffsetX = anX == 0 ? 10 : anX;
	myTextOffsetY = 0;
}

s32 QG_Button::GetPrefab(s32 aLook) const
{
	return aLook == LOOK_SELECTED ? myDownPrefab : (aLook == LOOK_HOVER ? myInsidePrefab : myUpPrefab);
}

s32 QG_Button::GetStateImage(s32 aLook) const
{
	return aLook == LOOK_SELECTED ? mySelectedImage : (aLook == LOOK_HOVER ? myHoverImage : myNormalImage);
}

bool QG_Button::Reload(const QG_WidgetDefinition& aDefinition)
{
	const bool resultFlag = QG_Widget::Reload(aDefinition);
	myTextOffsetX = aDefinition.myTextOffset == 0 ? 10 : aDefinition.myTextOffset;
	myTextOffsetY = aDefinition.myTextOffsetY;
	return resultFlag;
}

void QG_Button::ClearImage()
{
	myImage = myNormalImage = mySelectedImage = myHoverImage = myDisabledImage = -1;
}

bool QG_Button::SetImage(const char* aFileName, bool anInsetFlag)
{
	myImageInsetFlag = anInsetFlag;
	const bool resultFlag = QG_Widget::SetImage(aFileName);
	// Copied after the base call, which works on myImage. Selected and hover images are untouched;
	// where they are -1, Draw falls back to myImage.
	myNormalImage = myImage;
	return resultFlag;
}

void QG_Button::SetState(s32 aState)
{
	QG_Widget::SetState(aState);
	// Otherwise a button disabled or hidden under the pointer would still look hovered when it
	// returns to normal.
	if (aState != STATE_NORMAL)
		myHoverState = HOVER_NONE;
}

// Closes and opens GUIs as a press does, but without sound or script callback, and only in the
// normal state. True means that a GUI was asked to close or open.
bool QG_Button::OnEscape(QG_Manager* aManager)
{
	if (GetState() != STATE_NORMAL)
		return false;
	QG_Event event(aManager, nullptr);
	bool resultFlag = false;
	if (myCloseGuiOnClickFlag)
	{
		if (QG_Gui* gui = GetGui())
			event.SetGuiId(gui->myId);
		event.DeactivateCurrentGui();
		resultFlag = true;
	}
	if (myTargetGui != QG_Event::NoGuiId())
	{
		event.ActivateGui(myTargetGui);
		return true;
	}
	return resultFlag;
}

// The press acts when the button goes down: script first, then sound, then closing the current GUI
// before opening the target. A release only tells the script, and only if the press began on this
// button and the pointer is still inside it.
void QG_Button::OnMouseOver(QG_Event& anEvent)
{
	QG_Widget::OnMouseOver(anEvent);
	if (anEvent.myFlags & QG_Event::FLAG_BUTTON_DOWN)
	{
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		if (ourScriptCallback)
			ourScriptCallback("OnButtonPressed", GetGui(), myId);
		if (mySoundFlag)
			if (QG_GuiSoundSet* sounds = GetSounds())
				sounds->PlayDown();
		if (myCloseGuiOnClickFlag)
			anEvent.DeactivateCurrentGui();
		if (myTargetGui != QG_Event::NoGuiId())
			anEvent.ActivateGui(myTargetGui);
	}
	if ((anEvent.myFlags & QG_Event::FLAG_BUTTON_UP) && anEvent.myPressedWidget == this
		&& IsInside(anEvent.myDevice) && ourScriptCallback)
		ourScriptCallback("OnButtonReleased", GetGui(), myId);
	myHoverState = HOVER_OVER;
	if (anEvent.myDevice && anEvent.myDevice->WasButtonPressed(0))
		anEvent.myNewPressedWidget = this;
}

void QG_Button::OnMouseLeave(QG_Event& anEvent)
{
	QG_Widget::OnMouseLeave(anEvent);
	myHoverState = HOVER_NONE;
}

void QG_Button::Draw()
{
	QG_GuiDrawer* drawer = locDrawer();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	const bool disabledFlag = GetState() == STATE_DISABLED && myDisabledPrefab == -1;
	u32 color = myColor;
	s32 prefab = -1;
	s32 image = -1;
	if (disabledFlag)
	{
		// The mask is ANDed, not multiplied: white 0xFFFFFFFF becomes 0xFF7F7F7F, half as bright
		// with its alpha kept.
		color = myDisabledColorMask & myColor;
		image = myDisabledImage != -1 ? myDisabledImage : myImage;
		prefab = myHoverState == HOVER_OVER ? myInsidePrefab : myUpPrefab;
	}
	else
	{
		if (myTintFlag)
			color = myColor & (myHoverState == HOVER_OVER ? 0xFF999999u : 0xFFAAAAAAu);
		// Selected wins over hover, and a look without an image of its own takes myImage.
		image = mySelectedFlag ? mySelectedImage : (myHoverState == HOVER_OVER ? myHoverImage : myNormalImage);
		if (image == -1)
			image = myImage;
		// An image replaces the prefab, unless it is inset and needs the prefab as its frame.
		if (image == -1 || myImageInsetFlag)
			prefab = mySelectedFlag ? myDownPrefab : (myHoverState == HOVER_OVER ? myInsidePrefab : myUpPrefab);
	}
	if (prefab >= 0)
		drawer->DrawPrefab(rect, prefab, ColorWithAlpha(color));
	if (image >= 0)
	{
		f32 imageRect[4] = {rect[0], rect[1], rect[2], rect[3]};
		if (myImageInsetFlag)
		{
			// The up prefab's borders in skin pixels, as screen fractions.
			const QG_Prefab* up = drawer->GetPrefab(myUpPrefab);
			const f32 w = f32(drawer->GetScreenWidth());
			const f32 h = f32(drawer->GetScreenHeight());
			// The prefab's inner borders are fractions of the skin texture: 0.03125 of a 256 pixel
			// skin is 8 pixels, which on a 1024 pixel screen moves the edge by 0.0078. Without an
			// up prefab the border is one pixel.
			imageRect[0] += (up ? up->myInnerLeft * drawer->GetSkinTextureWidth() : 1.0f) / w;
			imageRect[2] -= (up ? up->myInnerRight * drawer->GetSkinTextureWidth() : 1.0f) / w;
			imageRect[1] += (up ? up->myInnerTop * drawer->GetSkinTextureHeight() : 1.0f) / h;
			imageRect[3] -= (up ? up->myInnerBottom * drawer->GetSkinTextureHeight() : 1.0f) / h;
		}
		drawer->DrawTexture(imageRect, image, ColorWithAlpha(color), 0.0f);
	}
	DrawText();
}

void QG_Button::DrawText()
{
	QG_GuiDrawer* drawer = locDrawer();
	if (!drawer || myFont < 0 || GetState() == STATE_HIDDEN)
		return;
	const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	const f32 fontHeight = drawer->GetFontLineHeight(myFont);
	const f32 ox = f32(myTextOffsetX) / 1024.0f;
	const f32 oy = f32(myTextOffsetY) / 768.0f;
	const f32 screenHeight = f32(drawer->GetScreenHeight());
	const f32 lines = f32(myTexts.size());
	// Disabled text keeps its colour and takes an alpha of 0xA0, about 63 percent.
	const u32 textColor = GetState() == STATE_DISABLED ? ((myTextColor & 0x00FFFFFFu) | 0xA0000000u) : myTextColor;
	for (size_t k = 0; k < myTexts.size(); ++k)
	{
		const QC_Str<char16_t>& text = myTexts[k];
		// The index still counts an empty line, so it leaves a gap of one line height.
		if (text.IsEmpty())
			continue;
		const f32 width = drawer->GetTextWidth(myFont, text.GetText(), -1);
		// The offset moves text inward from the aligned side and is ignored when centred. With myX
		// 0.5, width 0.25, text width 0.1 and offset 10, left starts at 0.5137, centre at 0.575
		// and right at 0.6363.
		f32 x = myX + (GetWidth() - width) / 2.0f;
		if (myHAlign == 1)
			x = myX + 1.0f / 256.0f + ox;
		else if (myHAlign == 3)
			x = myX + GetWidth() - width - 1.0f / 256.0f - ox;
		// The lines are centred as one block: three lines of 0.02 in a height of 0.1 leave 0.02
		// above, so with no offset the second starts 0.04 below myY. A positive offset moves
		// middle and top text down but bottom text up.
		f32 y = myY + f32(k) * fontHeight + (GetHeight() - lines * fontHeight) / 2.0f + oy;
		if (myVAlign == 0)
			y = myY + f32(k) * fontHeight + 5.0f / screenHeight + oy;
		else if (myVAlign == 2)
			y = myY + f32(k) * fontHeight + (GetHeight() - lines * fontHeight) - 5.0f / screenHeight - oy;
		const f32 textRect[4] = {x, y, x + width, y + fontHeight};
		drawer->PrintText(myFont, textRect, text.GetText(), rect, textColor, myAlpha, true, false);
	}
}

void QG_Button::DrawPictureBackground(const f32 (&aRect)[4])
{
	QG_GuiDrawer* drawer = locDrawer();
	if (!drawer)
		return;
	const s32 look = mySelectedFlag ? LOOK_SELECTED : (myHoverState == HOVER_OVER ? LOOK_HOVER : LOOK_NORMAL);
	const s32 prefab = GetPrefab(look);
	if (GetState() == STATE_DISABLED)
	{
		const u32 color = ColorWithAlpha(myColor & 0xAAEEEEEE);
		if (prefab >= 0)
			drawer->DrawPrefab(aRect, prefab, color);
		if (myImage >= 0)
			drawer->DrawTexture(aRect, myImage, color, 0.0f);
	}
	else
	{
		// Indexed by look, so the order must follow LOOK_NORMAL, LOOK_SELECTED and LOOK_HOVER. The
		// masks darken the image only; the prefab is drawn without them.
		static const u32 ourLookMasks[3] = {0xFFFFFFFF, 0xFF707070, 0xFF999999};
		if (prefab >= 0)
			drawer->DrawPrefab(aRect, prefab, ColorWithAlpha(myColor));
		if (myImage >= 0)
			drawer->DrawTexture(aRect, myImage, ColorWithAlpha(myColor & ourLookMasks[look]), 0.0f);
	}
}
