#include "QG_OptionList.h"

#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

QG_OptionList::~QG_OptionList()
{
	Clear();
	delete myLooks;
}

bool QG_OptionList::Init(const QG_WidgetDefinition& aDefinition)
{
	if (!QG_TextList::Init(aDefinition))
		return false;
	myLooks = new (std::nothrow) QG_WidgetDefinition(aDefinition);
	if (!myLooks)
		return false;
	myItemWidth = aDefinition.myItemWidth;
	myItemHeight = aDefinition.myItemHeight;
	myItemSpacing = aDefinition.myItemSpacing;
	myCheckBoxWidth = aDefinition.myCheckBoxWidth;
	myCheckBoxHeight = aDefinition.myCheckBoxHeight;
	myComboScrollBarWidth = aDefinition.myScrollBarWidth;
	return true;
}

bool QG_OptionList::Reload(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_TextList::Reload(aDefinition);
	myCheckBoxWidth = aDefinition.myCheckBoxWidth;
	myComboScrollBarWidth = aDefinition.myScrollBarWidth;
	myItemWidth = aDefinition.myItemWidth;
	return true;
}

f32 QG_OptionList::GetLineHeight()
{
	return (myItemHeight + myItemSpacing) / 768.0f;
}

s32 QG_OptionList::PrivAddRow(const char16_t* aText)
{
	const s32 index = AddItem(0xFF000000u, 0, aText);
	if (myRows.size() < size_t(index))
		myRows.resize(size_t(index));
	myRows.insert(myRows.begin() + index, Row());
	return index;
}

void QG_OptionList::AddCheckBox(const char16_t* aText, bool aCheckedFlag)
{
	const s32 index = PrivAddRow(aText);
	QG_CheckBox* box = QG_CheckBox::Create(myId, aText, "", myCheckBoxWidth, myCheckBoxHeight,
		myLooks ? myLooks->myCheckedPrefab.GetText() : "", myLooks ? myLooks->myUncheckedPrefab.GetText() : "");
	if (!box)
		return;
	box->myParent = GetGui();
	box->SetChecked(aCheckedFlag);
	box->SetState(STATE_HIDDEN);
	box->SetState(STATE_NORMAL);
	myRows[size_t(index)].myCheckBox = box;
}

void QG_OptionList::AddComboBox(const char16_t* aText, const std::vector<const char16_t*>& anEntries, s32 aSelected)
{
	const s32 index = PrivAddRow(aText);
	if (!myLooks)
		return;
	QG_WidgetDefinition definition;
	definition.myGui = GetGui();
	definition.myId = myId;
	definition.myWidth = myItemWidth;
	definition.myHeight = myItemHeight;
	definition.myListHeight = myLooks->myListHeight;
	definition.myFont = myLooks->myFont;
	definition.myPrefab = myLooks->myComboPrefab;
	definition.myButtonUpPrefab = myLooks->myButtonUpPrefab;
	definition.myButtonInsidePrefab = myLooks->myButtonInsidePrefab;
	definition.myButtonDownPrefab = myLooks->myButtonDownPrefab;
	definition.myDownButtonDownPrefab = myLooks->myDownButtonDownPrefab;
	definition.myDownButtonInsidePrefab = myLooks->myDownButtonInsidePrefab;
	definition.myDownButtonUpPrefab = myLooks->myDownButtonUpPrefab;
	definition.myUpButtonDownPrefab = myLooks->myUpButtonDownPrefab;
	definition.myUpButtonInsidePrefab = myLooks->myUpButtonInsidePrefab;
	definition.myUpButtonUpPrefab = myLooks->myUpButtonUpPrefab;
	definition.mySelectionPrefab = myLooks->mySelectionPrefab;
	definition.myScrollBarDownPrefab = myLooks->myScrollBarDownPrefab;
	definition.myScrollBarInsidePrefab = myLooks->myScrollBarInsidePrefab;
	definition.myScrollBarUpPrefab = myLooks->myScrollBarUpPrefab;
	definition.myScrollBarWidth = myComboScrollBarWidth;
	definition.myToolTip = aText ? aText : u"";
	QG_ComboBox* combo = new (std::nothrow) QG_ComboBox(myId, GetGui());
	if (!combo)
		return;
	if (!combo->Init(definition))
	{
		delete combo;
		return;
	}
	for (const char16_t* entry : anEntries)
		combo->AddItem(entry, 0);
	(void)combo->SetSelectedIndex(aSelected);
	combo->SetState(STATE_HIDDEN);
	myRows[size_t(index)].myComboBox = combo;
}

QG_Button* QG_OptionList::AddButton(const char16_t* aText, const char16_t* aButtonText, ButtonCallback* aCallback)
{
	const s32 index = PrivAddRow(aText);
	Row& row = myRows[size_t(index)];
	row.myCallback = aCallback;
	QG_Button* button = QG_Button::Create(GetGui(), myId, myLooks ? myLooks->myButtonUpPrefab.GetText() : "", 0.0f,
		0.0f, myItemWidth, myItemHeight, myLooks ? myLooks->myFont.GetText() : nullptr, "CENTER", "CENTER",
		myLooks ? myLooks->myButtonInsidePrefab.GetText() : "", myLooks ? myLooks->myButtonDownPrefab.GetText() : "",
		false, QC_Str<char16_t>(aText ? aText : u""), QC_Str<char>());
	if (!button)
		return nullptr;
	button->SetText(aButtonText);
	button->SetState(STATE_HIDDEN);
	row.myButton = button;
	return button;
}

void QG_OptionList::Clear()
{
	QG_TextList::Clear();
	for (Row& row : myRows)
	{
		delete row.myCheckBox;
		delete row.myComboBox;
		delete row.myButton;
		if (row.myCallback && row.myCallback->myOwnedFlag)
			delete row.myCallback;
	}
	myRows.clear();
}

bool QG_OptionList::IsInside(QG_Device* aDevice)
{
	if (QG_TextList::IsInside(aDevice))
		return true;
	for (const Row& row : myRows)
		if (row.myComboBox && row.myComboBox->GetState() == STATE_NORMAL && row.myComboBox->IsInside(aDevice))
			return true;
	return false;
}

void QG_OptionList::PrivLeaveControls(QG_Event& anEvent, const QG_Widget* aKeep)
{
	for (Row& row : myRows)
	{
		for (QG_Widget* control : {static_cast<QG_Widget*>(row.myCheckBox), static_cast<QG_Widget*>(row.myComboBox),
				 static_cast<QG_Widget*>(row.myButton)})
		{
			if (!control || control == aKeep)
				continue;
			if (control->GetState() != STATE_HIDDEN)
				control->OnMouseLeave(anEvent);
			row.myHoveredFlag = false;
		}
	}
}

void QG_OptionList::OnMouseOver(QG_Event& anEvent)
{
	QG_Device* device = anEvent.myDevice;
	bool takenFlag = false;
	QG_Widget* hovered = nullptr;
	for (size_t i = size_t(myScrollPos > 0 ? myScrollPos : 0); i < myRows.size() && device; ++i)
	{
		Row& row = myRows[i];
		QG_Widget* control = row.myCheckBox ? static_cast<QG_Widget*>(row.myCheckBox)
			: row.myComboBox                ? static_cast<QG_Widget*>(row.myComboBox)
											: static_cast<QG_Widget*>(row.myButton);
		if (!control || !control->IsInside(device))
			continue;
		if (control->GetState() == STATE_NORMAL && !takenFlag)
		{
			QG_Gui::HoverStep(control, anEvent);
			row.myHoveredFlag = true;
			takenFlag = true;
			hovered = control;
			if (control == row.myButton && device->WasButtonPressed(0) && row.myCallback)
				row.myCallback->OnButton(row.myButton);
		}
	}
	if (takenFlag && !anEvent.myOverListFlag && device->WasButtonPressed(0))
		(void)HitTest(device, true);
	if (myHoverSeenFlag)
		PrivLeaveControls(anEvent, hovered);
	if (!anEvent.myOverListFlag && !(takenFlag && device && device->GetWheelDirection() == 0))
		QG_TextList::OnMouseOver(anEvent);
	myHoverSeenFlag = true;
}

void QG_OptionList::OnMouseLeave(QG_Event& anEvent)
{
	if (myHoverSeenFlag)
	{
		myHoverSeenFlag = false;
		PrivLeaveControls(anEvent, nullptr);
	}
	QG_TextList::OnMouseLeave(anEvent);
}

void QG_OptionList::Draw()
{
	if (GetState() == STATE_HIDDEN)
		return;
	QG_Widget::Draw();
	DrawLines(false);
	DrawScrollBar();
}

void QG_OptionList::DrawLines(bool /*anIconsFlag*/)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	for (Row& row : myRows)
	{
		if (row.myComboBox)
			row.myComboBox->SetState(STATE_HIDDEN);
		if (row.myButton)
			row.myButton->SetState(STATE_HIDDEN);
	}
	const f32 lineHeight = GetLineHeight();
	const f32 fontHeight = drawer->GetFontLineHeight(myListFont);
	const f32 x0 = myX + 10.0f / 1024.0f;
	f32 y = myY + 5.0f / 768.0f + 1.0f / 128.0f;
	QG_ComboBox* openCombo = nullptr;
	f32 openY = 0.0f;
	// The labels wrap to the room left of the controls, a row per line, as
	// the text list walks its lines from the scroll position.
	WalkShownLines([&](s32 item, s32 /*aLines*/, s32 first, s32 drawn) {
		Row* row = size_t(item) < myRows.size() ? &myRows[size_t(item)] : nullptr;
		const f32 cx = x0 + CONTROL_OFFSET;
		if (row && row->myCheckBox)
		{
			row->myCheckBox->SetPositionRaw(cx, y);
			row->myCheckBox->myAlpha = myAlpha;
			row->myCheckBox->Draw();
		}
		else if (row && row->myComboBox)
		{
			if (row->myComboBox->IsListOpen())
			{
				openCombo = row->myComboBox;
				openY = y;
			}
			else
			{
				row->myComboBox->SetState(STATE_NORMAL);
				row->myComboBox->SetPositionRaw(cx, y);
				row->myComboBox->myAlpha = myAlpha;
				row->myComboBox->Draw();
			}
		}
		else if (row && row->myButton)
		{
			row->myButton->SetState(STATE_NORMAL);
			row->myButton->SetPositionRaw(cx, y);
			row->myButton->myAlpha = myAlpha;
			row->myButton->Draw();
		}
		if (!myItems[size_t(item)].IsEmpty())
			PrivDrawItemLines(item, first, drawn, x0, y + (lineHeight - fontHeight) / 2.0f, lineHeight);
		y += f32(drawn) * lineHeight;
		return true;
	});
	if (openCombo)
	{
		openCombo->SetState(STATE_NORMAL);
		openCombo->SetPositionRaw(x0 + CONTROL_OFFSET, openY);
		openCombo->myAlpha = myAlpha;
		openCombo->Draw();
	}
}
