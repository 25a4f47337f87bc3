/*
 * Joins three owned widgets, a text input, a button and a list, into one control that passes
 * layout, keys and pointer events on to them. The style picks which of the first two is shown, yet
 * both are given the same rectangle. Whether the list is open is held only in the list's own
 * state. The list's selection is a passing highlight, while mySelectedIndex keeps the choice after
 * the list closes. Init must succeed before the item, text and pointer methods run, because they
 * use the parts without a null check.
 */
#include "QG_ComboBox.h"

#include "QG_Button.h"
#include "QG_Device.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_TextList.h"
#include "QG_WidgetDefinition.h"

#include <new>

QG_ComboBox::QG_ComboBox(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui)
{
	myCaptureFlag = true;
}

QG_ComboBox::~QG_ComboBox()
{
	delete myTextInput;
	delete myButton;
	delete myList;
}

bool QG_ComboBox::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	QG_Gui* gui = aDefinition.myGui;
	myTextInput = new (std::nothrow) QG_TextInput(myId, gui);
	myButton = QG_Button::Create(gui, myId, aDefinition.myButtonUpPrefab.GetText(), aDefinition.myXPos,
		aDefinition.myYPos, aDefinition.myWidth, aDefinition.myHeight, aDefinition.myFont.GetText(),
		aDefinition.myHAlign.GetText(), aDefinition.myVAlign.GetText(), aDefinition.myButtonInsidePrefab.GetText(),
		aDefinition.myButtonDownPrefab.GetText(), false, aDefinition.myToolTip, aDefinition.myToolTipRef);
	myList = new (std::nothrow) QG_TextList(myId, gui);
	// On failure the parts that were made stay with the box until its destructor deletes them;
	// deleting a null one does nothing.
	if (!myTextInput || !myButton || !myList)
		return false;
	(void)myTextInput->Init(aDefinition);
	QG_WidgetDefinition listDefinition = aDefinition;
	// Puts the list directly under the field: a box at 0.20 with a height of 0.05 gets its list at
	// 0.25.
	listDefinition.myYPos = aDefinition.myYPos + aDefinition.myHeight;
	listDefinition.myHeight = aDefinition.myListHeight;
	listDefinition.myIgnoreEvents = false;
	listDefinition.myIsEditableFlag = false;
	if (!myList->Init(listDefinition))
		return false;
	myList->SetNotEditable();
	myList->SetState(STATE_HIDDEN);
	// "myListHeight" 0: the list takes the height of its lines.
	myListHeight = aDefinition.myListHeight > 0.0f ? PrivNaturalListHeight() : 0.0f;
	myStyle = aDefinition.myStyle;
	// The button shows the chosen entry.
	myButton->SetText(u"");
	return true;
}

bool QG_ComboBox::Reload(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Reload(aDefinition);
	if (!myTextInput || !myButton || !myList)
		return true;
	(void)myTextInput->Reload(aDefinition);
	(void)myButton->Reload(aDefinition);
	QG_WidgetDefinition listDefinition = aDefinition;
	listDefinition.myYPos = aDefinition.myYPos + aDefinition.myHeight;
	listDefinition.myHeight = aDefinition.myListHeight;
	(void)myList->Reload(listDefinition);
	// The list has just been reloaded with the definition's height, so the cap must be applied
	// again.
	PrivUpdateListHeight();
	return true;
}

f32 QG_ComboBox::PrivNaturalListHeight() const
{
	const f32 lineHeight = myList->GetLineHeight();
	if (!(lineHeight > 0.0f))
		return 10.0f / 768.0f;
	// Cuts the height to whole lines plus a fixed 10/768. For a list height of 0.2 and lines of
	// 0.02, 9.35 becomes 9 and the result is about 0.193.
	const s32 lines = s32((myList->GetHeight() - 10.0f / 768.0f) / lineHeight);
	return f32(lines > 0 ? lines : 0) * lineHeight + 10.0f / 768.0f;
}

void QG_ComboBox::PrivUpdateListHeight()
{
	const f32 content = myList->GetContentHeight();
	// A limit near zero means none; otherwise the smaller of limit and content wins, so a limit of
	// 0.19 with 0.05 of lines gives 0.05.
	f32 height = myListHeight < 0.0001f ? content : myListHeight;
	height = height > content ? content : height;
	myList->SetHeightRaw(height);
	myList->UpdateLayout();
}

QG_Widget* QG_ComboBox::PrivField() const
{
	return myStyle == STYLE_INPUT_LIST ? static_cast<QG_Widget*>(myTextInput) : static_cast<QG_Widget*>(myButton);
}

bool QG_ComboBox::SetSelectedIndex(s32 anIndex)
{
	if (!myList->SetSelectedIndex(anIndex))
		return false;
	QC_Str<char16_t> text;
	// If the list accepts the index but yields no text, the old choice stays although the result
	// is true.
	if (myList->GetSelectedText(text))
	{
		SetText(text.GetText());
		mySelectedIndex = anIndex;
	}
	return true;
}

s32 QG_ComboBox::GetItemCount() const
{
	return myList->GetItemCount();
}

intptr_t QG_ComboBox::GetItemData(s32 anIndex) const
{
	return myList->GetItemData(anIndex);
}

intptr_t QG_ComboBox::GetSelectedItemData() const
{
	// Uses the stored choice, since CloseList sets the list's own selection to -1.
	return myList->GetItemData(mySelectedIndex);
}

void QG_ComboBox::DisableItem(s32 anIndex)
{
	myList->DisableItem(anIndex);
}

const char16_t* QG_ComboBox::GetText() const
{
	// Reads the text input in both styles, which is why SetText fills it even when the button is
	// the visible field.
	return myTextInput->GetText();
}

void QG_ComboBox::SetText(const char16_t* aText)
{
	myTextInput->SetText(aText);
	if (!myButton->myTexts.empty())
		(void)myButton->ReplaceText(aText);
}

bool QG_ComboBox::IsListOpen() const
{
	return myList->GetState() != STATE_HIDDEN;
}

void QG_ComboBox::AddItem(const char16_t* aText, intptr_t aData)
{
	(void)myList->AddItem(0xFF000000u, aData, aText);
	PrivUpdateListHeight();
}

void QG_ComboBox::ClearText()
{
	myTextInput->Clear();
}

// Hides the list and drops its highlight, text and cursor position, but leaves mySelectedIndex and
// the field's text alone.
void QG_ComboBox::CloseList()
{
	(void)myList->SetSelectedIndex(-1);
	myList->myText.Clear();
	myList->myCursorPos = 0;
	myList->SetState(STATE_HIDDEN);
}

void QG_ComboBox::ToggleList()
{
	// A list without items never opens; for a closed one CloseList only repeats the reset.
	if (IsListOpen() || myList->GetItemCount() == 0)
	{
		CloseList();
		return;
	}
	(void)myList->SetSelectedIndex(-1);
	myList->myText.Clear();
	myList->myCursorPos = 0;
	myList->SetState(STATE_NORMAL);
}

void QG_ComboBox::DrawDeferred(const QG_DeferredDraw& aBlock)
{
	// Checked again because the list may close between the queueing of the block and its drawing.
	if (!IsListOpen())
		return;
	myList->SetPositionRaw(aBlock.myX, aBlock.myY);
	myList->SetSizeRaw(aBlock.myWidth, aBlock.myHeight);
	myList->myAlpha = aBlock.myAlpha;
	myList->Draw();
}

bool QG_ComboBox::OnKey(s32 aKey)
{
	return myTextInput->OnKey(aKey);
}

void QG_ComboBox::SetState(s32 aState)
{
	// The list is left out on purpose of its role: its state says whether it is open.
	if (myTextInput)
		myTextInput->SetState(aState);
	if (myButton)
		myButton->SetState(aState);
	QG_Widget::SetState(aState);
}

s32 QG_ComboBox::GetState() const
{
	const QG_Widget* field = PrivField();
	return field ? field->GetState() : QG_Widget::GetState();
}

f32 QG_ComboBox::GetWidth() const
{
	return myButton ? myButton->GetWidth() : QG_Widget::GetWidth();
}

f32 QG_ComboBox::GetHeight() const
{
	if (!myButton)
		return QG_Widget::GetHeight();
	// An open list makes the box count as taller: 0.05 of button and 0.19 of list give 0.24.
	return myButton->GetHeight() + (IsListOpen() ? myList->GetHeight() : 0.0f);
}

void QG_ComboBox::UpdateLayout()
{
	myList->UpdateLayout();
}

void QG_ComboBox::OnMouseOver(QG_Event& anEvent)
{
	QG_Device* device = anEvent.myDevice;
	if (!device)
		return;
	const bool downFlag = device->WasButtonPressed(0);
	const bool upFlag = device->WasButtonReleased(0);
	QG_Widget* field = PrivField();
	if (field->GetState() == STATE_NORMAL && field->IsInside(device))
	{
		QG_Gui::HoverStep(field, anEvent);
		if (downFlag)
		{
			ToggleList();
			if (anEvent.myPressedWidget == field)
				anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		}
		return;
	}
	if (myList->IsInside(device))
	{
		QG_Gui::HoverStep(myList, anEvent);
		// The press makes the choice and the release closes the list, so the entry is already in
		// the field when CloseList clears the highlight.
		if (downFlag && myList->GetSelectedIndex() >= 0)
			(void)SetSelectedIndex(myList->GetSelectedIndex());
		else if (upFlag && myList->GetSelectedIndex() >= 0)
		{
			CloseList();
			if (anEvent.myPressedWidget == myList)
				anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		}
		anEvent.myOverListFlag = true;
		return;
	}
	if (IsListOpen() && (downFlag || upFlag))
		CloseList();
}

bool QG_ComboBox::IsPointerOverOpenPart(QG_Device* aDevice)
{
	return IsListOpen() && myList->IsInside(aDevice);
}

void QG_ComboBox::OnMouseLeave(QG_Event& anEvent)
{
	QG_Device* device = anEvent.myDevice;
	if (IsListOpen() && device && (device->WasButtonPressed(0) || device->WasButtonReleased(0)))
		CloseList();
	// A list closed just above is hidden by now and so is skipped.
	for (QG_Widget* part : {static_cast<QG_Widget*>(myList), static_cast<QG_Widget*>(myButton),
			 static_cast<QG_Widget*>(myTextInput)})
		if (part && part->GetState() != STATE_HIDDEN)
			part->OnMouseLeave(anEvent);
}

void QG_ComboBox::Draw()
{
	if (!myButton || GetState() == STATE_HIDDEN)
		return;
	f32 x = myX;
	f32 y = myY;
	f32 width = myWidth;
	f32 height = myHeight;
	f32 alpha = myAlpha;
	if (myAnimatedFlag)
	{
		x = myAnimCurrent.myX;
		y = myAnimCurrent.myY;
		width = myAnimCurrent.myWidth;
		height = myAnimCurrent.myHeight;
		alpha = myAnimCurrent.myAlpha;
	}
	// Both are moved though only one is drawn, since GetWidth and GetHeight ask the button in
	// either style.
	for (QG_Widget* part : {static_cast<QG_Widget*>(myTextInput), static_cast<QG_Widget*>(myButton)})
	{
		part->SetPositionRaw(x, y);
		part->SetSizeRaw(width, height);
	}
	QG_Widget* field = PrivField();
	field->myAlpha = alpha;
	field->Draw();
	myList->SetPositionRaw(x, y + height);
	myList->SetWidthRaw(width);
	if (!IsListOpen())
		return;
	const QG_DeferredDraw block = {x, y + height, width, myList->GetHeight(), alpha, 0.0f};
	if (QG_Gui* gui = GetGui(); gui && gui->myManager)
		gui->AddDeferredDraw(this, block);
	else
		DrawDeferred(block);
}
