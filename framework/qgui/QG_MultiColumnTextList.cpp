#include "QG_MultiColumnTextList.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Font.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
	const s32 MAX_COLUMN_PIECE = 255;

	struct SortRecord
	{
		QC_Str<char16_t> myText;
		QC_Str<char16_t> myKey;
		intptr_t myData;
		QG_TextList::ItemStyle myStyle;
		bool myNumericFlag;
	};

	double locNumber(const QC_Str<char16_t>& aText)
	{
		std::string narrow;
		for (const char16_t* c = aText.GetText(); c && *c; ++c)
			narrow += *c < 128 ? char(*c) : ' ';
		return std::strtod(narrow.c_str(), nullptr);
	}

	// Case-sensitive, by 16-bit code units; both numeric: as numbers.
	bool locLess(const SortRecord& aFirst, const SortRecord& aSecond)
	{
		if (aFirst.myNumericFlag && aSecond.myNumericFlag)
			return locNumber(aFirst.myKey) < locNumber(aSecond.myKey);
		const char16_t* a = aFirst.myKey.GetText();
		const char16_t* b = aSecond.myKey.GetText();
		for (; *a && *a == *b; ++a, ++b)
		{
		}
		return u16(*a) < u16(*b);
	}

	s32 locLeadingInteger(const char16_t* aText)
	{
		std::string narrow;
		for (const char16_t* c = aText; *c && *c < 128; ++c)
			narrow += char(*c);
		return s32(std::strtol(narrow.c_str(), nullptr, 10));
	}

	const char16_t* locFromLastBackslash(const char16_t* aText)
	{
		const char16_t* last = nullptr;
		for (const char16_t* c = aText; *c; ++c)
			if (*c == u'\\')
				last = c;
		return last ? last : aText;
	}

	// "..." in place of the last three characters.
	QC_Str<char16_t> locEllipsis(const QC_Str<char16_t>& aLine)
	{
		const s32 length = s32(aLine.GetLength());
		QC_Str<char16_t> result = aLine.Left(length >= 3 ? length - 3 : 0);
		for (s32 i = 0; i < (length >= 3 ? 3 : length); ++i)
			result.AppendChar(u'.');
		return result;
	}
}

QG_MultiColumnTextList::Column::~Column()
{
	delete myTitleButton;
}

QG_MultiColumnTextList::QG_MultiColumnTextList(s32 anId, QG_Gui* aGui) : QG_TextList(anId, aGui)
{
	myNoLineBreakFlag = true;
}

QG_MultiColumnTextList::~QG_MultiColumnTextList()
{
	for (Column* column : myColumns)
		delete column;
}

void QG_MultiColumnTextList::PrivReadRect(const QG_WidgetDefinition& aDefinition)
{
	myTitleBarOffset = aDefinition.myTitleBarOffset;
	myRectX = aDefinition.myXPos;
	myRectY = aDefinition.myYPos;
	myRectWidth = aDefinition.myWidth;
	myRectHeight = aDefinition.myHeight;
}

bool QG_MultiColumnTextList::Init(const QG_WidgetDefinition& aDefinition)
{
	if (!QG_TextList::Init(aDefinition))
		return false;
	myTitleBarHeight = aDefinition.myTitleBarHeight;
	myTitleFontName = aDefinition.myTitleBarFont;
	myTitleUpPrefab = aDefinition.myTitleBarUpPrefab;
	myTitleInsidePrefab = aDefinition.myTitleBarInsidePrefab;
	myTitleDownPrefab = aDefinition.myTitleBarDownPrefab;
	const char* align = aDefinition.myTitleBarAlign.GetText();
	myTitleAlign = QC_CompareNoCase(align, "CENTER") == 0 ? 2 : (QC_CompareNoCase(align, "RIGHT") == 0 ? 3 : 1);
	PrivReadRect(aDefinition);
	SetupInitialColumnsFromZadiv(aDefinition.myColumns.GetText());
	return true;
}

bool QG_MultiColumnTextList::Reload(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_TextList::Reload(aDefinition);
	PrivReadRect(aDefinition);
	LayoutColumns();
	return true;
}

void QG_MultiColumnTextList::SetupInitialColumnsFromZadiv(const char16_t* aColumns)
{
	if (!aColumns || !aColumns[0])
		return;
	std::u16string text = aColumns;
	if (text.back() != u';')
		text += u';';
	myColumns.reserve(size_t(std::count(text.begin(), text.end(), u';')));
	size_t at = 0;
	while (at < text.size())
	{
		const size_t titleEnd = text.find(u';', at);
		const size_t percentEnd = titleEnd + 1 < text.size() ? text.find(u';', titleEnd + 1) : std::u16string::npos;
		if (percentEnd == std::u16string::npos)
		{
			QC_LOG("format error in multicolumn!");
			return;
		}
		const std::u16string title = text.substr(at, std::min<size_t>(titleEnd - at, MAX_COLUMN_PIECE));
		const QC_Str<char16_t> percent =
			text.substr(titleEnd + 1, std::min<size_t>(percentEnd - titleEnd - 1, MAX_COLUMN_PIECE)).c_str();
		(void)AddColumn(title.c_str(), f32(locNumber(percent)));
		at = percentEnd + 1;
	}
}

bool QG_MultiColumnTextList::AddColumn(const char16_t* aTitle, f32 aPercent)
{
	Column* column = new (std::nothrow) Column;
	if (!column)
		return false;
	column->myTitle = aTitle ? aTitle : u"";
	column->myShare = aPercent * 0.01f;
	column->myColumnWidth = myRectWidth * column->myShare;
	column->myScreenWidth = column->myColumnWidth / 1024.0f;
	if (myTitleBarHeight > 0.0f)
	{
		column->myTitleWidth = column->myColumnWidth;
		f32 x = myRectX;
		for (const Column* before : myColumns)
			x += before->myTitleWidth;
		QG_Button* button = QG_Button::Create(GetGui(), myId, myTitleUpPrefab.GetText(), x,
			myRectY - myTitleBarHeight, column->myColumnWidth, myTitleBarHeight, myTitleFontName.GetText(), "CENTER",
			"CENTER", myTitleInsidePrefab.GetText(), myTitleDownPrefab.GetText(), false, myToolTip, myToolTipRef);
		if (!button)
		{
			delete column;
			return false;
		}
		button->myHAlign = myTitleAlign;
		button->SetText(column->myTitle.GetText());
		button->SetTextOffset(s32(myTitleBarOffset));
		column->myTitleButton = button;
	}
	myColumns.push_back(column);
	return true;
}

void QG_MultiColumnTextList::SetColumnType(s32 aColumn, s32 aType, s32 anAlign)
{
	if (aColumn < 0 || aColumn >= GetColumnCount())
		return;
	myColumns[size_t(aColumn)]->myType = aType;
	myColumns[size_t(aColumn)]->myAlign = anAlign;
}

const QG_MultiColumnTextList::Column* QG_MultiColumnTextList::GetColumn(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < GetColumnCount() ? myColumns[size_t(anIndex)] : nullptr;
}

bool QG_MultiColumnTextList::GetColumnText(const char16_t* aRow, s32 aColumn, QC_Str<char16_t>& aTextOut) const
{
	aTextOut.Clear();
	if (!aRow || !aRow[0] || aColumn < 0)
		return false;
	const char16_t* start = aRow;
	for (s32 i = 0; i < aColumn; ++i)
	{
		while (*start && *start != mySeparator)
			++start;
		if (!*start || !start[1])
			return false;
		++start;
	}
	const char16_t* end = start;
	while (*end && *end != mySeparator)
		++end;
	aTextOut = std::u16string(start, end).c_str();
	return true;
}

bool QG_MultiColumnTextList::GetSelectedSecondColumn(QC_Str<char16_t>& aTextOut) const
{
	aTextOut.Clear();
	if (mySelectedIndex < 0 || mySelectedIndex >= GetItemCount() || GetColumnCount() < 2)
		return false;
	return GetColumnText(myItems[size_t(mySelectedIndex)].GetText(), 1, aTextOut);
}

void QG_MultiColumnTextList::SortByColumn(s32 aColumn, bool aDescendingFlag)
{
	if (GetItemCount() < 2)
		return;
	QC_Str<char16_t> selected;
	if (mySelectedIndex >= 0 && mySelectedIndex < GetItemCount())
		selected = myItems[size_t(mySelectedIndex)];
	const bool numericFlag = aColumn >= 0 && aColumn < GetColumnCount() &&
		myColumns[size_t(aColumn)]->myType == COLUMN_NUMBER;
	std::vector<SortRecord> records;
	records.reserve(myItems.size());
	for (size_t i = 0; i < myItems.size(); ++i)
	{
		SortRecord record{myItems[i], QC_Str<char16_t>(), myItemData[i], myItemStyles[i], numericFlag};
		if (!GetColumnText(myItems[i].GetText(), aColumn, record.myKey))
			return;
		records.push_back(record);
	}
	std::stable_sort(records.begin(), records.end(), &locLess);
	if (aDescendingFlag)
		std::reverse(records.begin(), records.end());
	for (size_t i = 0; i < records.size(); ++i)
	{
		myItems[i] = records[i].myText;
		myItemData[i] = records[i].myData;
		myItemStyles[i] = records[i].myStyle;
	}
	if (selected.IsEmpty())
		return;
	for (s32 i = 0; i < GetItemCount(); ++i)
		if (myItems[size_t(i)] == selected)
		{
			(void)SetSelectedIndex(i);
			SetScrollPosition(i);
			LayoutKnob();
			break;
		}
}

void QG_MultiColumnTextList::LayoutColumns()
{
	const f32 bar = myScrollableFlag ? myScrollBarWidth : 0.0f;
	f32 x = myRectX;
	for (Column* column : myColumns)
	{
		column->myColumnWidth = (myRectWidth - bar) * column->myShare;
		column->myScreenWidth = column->myColumnWidth / 1024.0f;
		if (myTitleBarHeight > 0.0f && column->myTitleButton)
		{
			column->myTitleWidth = column->myColumnWidth;
			column->myTitleButton->SetPositionRaw(ToScreenX(x), ToScreenY(myRectY - myTitleBarHeight));
			column->myTitleButton->SetSizeRaw(ToScreenX(column->myTitleWidth), ToScreenY(myTitleBarHeight));
			x += column->myTitleWidth;
		}
	}
}

bool QG_MultiColumnTextList::IsAcceptedImageName(const char* aName)
{
	if (!aName)
		return false;
	const bool underGuiFlag = QC_CompareNoCase(std::string(aName).substr(0, 4).c_str(), "gui/") == 0 ||
		QC_CompareNoCase(std::string(aName).substr(0, 4).c_str(), "gui\\") == 0;
	if (!underGuiFlag)
		return false;
	for (const char* c = aName; *c; ++c)
	{
		if (u8(*c) < 32 || *c == ':')
			return false;
		if (c[0] == '.' && c[1] == '.')
			return false;
	}
	return true;
}

bool QG_MultiColumnTextList::OnContextMenu(QG_Event& anEvent)
{
	if (!QG_TextList::OnContextMenu(anEvent))
		return false;
	s32 column = -1;
	const f32 px = anEvent.myDevice ? anEvent.myDevice->GetX() : 0.0f;
	f32 x = myX;
	for (size_t i = 0; i < myColumns.size(); ++i)
	{
		if (px >= x && px < x + myColumns[i]->myScreenWidth)
			column = s32(i);
		x += myColumns[i]->myScreenWidth;
	}
	// The column under the pointer goes with the menu.
	myContextMenu.myUserValueB = column;
	return true;
}

bool QG_MultiColumnTextList::IsInside(QG_Device* aDevice)
{
	LayoutColumns();
	if (!aDevice || GetState() == STATE_HIDDEN)
		return false;
	const f32 px = aDevice->GetX();
	const f32 py = aDevice->GetY();
	const f32 top = myY - (myTitleBarHeight > 0.0f ? ToScreenY(myTitleBarHeight) : 0.0f);
	return px >= myX && px <= myX + GetWidth() && py >= top && py <= myY + GetHeight();
}

void QG_MultiColumnTextList::OnMouseOver(QG_Event& anEvent)
{
	QG_TextList::OnMouseOver(anEvent);
	QG_Device* device = anEvent.myDevice;
	if (myTitleBarHeight < 1.0f || !device)
		return;
	for (size_t i = 0; i < myColumns.size(); ++i)
	{
		QG_Button* button = myColumns[i]->myTitleButton;
		if (!button)
			continue;
		if (!button->IsInside(device))
		{
			if (button->GetState() != STATE_HIDDEN)
				button->OnMouseLeave(anEvent);
			continue;
		}
		QG_Gui::HoverStep(button, anEvent);
		if (device->WasButtonPressed(0))
		{
			myDescendingFlag = s32(i) == mySortColumn && !myDescendingFlag;
			SortByColumn(s32(i), myDescendingFlag);
			mySortColumn = s32(i);
			anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		}
	}
}

void QG_MultiColumnTextList::OnMouseLeave(QG_Event& anEvent)
{
	QG_TextList::OnMouseLeave(anEvent);
	if (myTitleBarHeight <= 0.0f)
		return;
	for (Column* column : myColumns)
		if (column->myTitleButton && column->myTitleButton->GetState() != STATE_HIDDEN)
			column->myTitleButton->OnMouseLeave(anEvent);
}

s32 QG_MultiColumnTextList::GetNumLines(s32 /*anItem*/, bool /*aWithScrollBarFlag*/)
{
	return 1;
}

s32 QG_MultiColumnTextList::CompareItems(const char16_t* aFirst, const char16_t* aSecond)
{
	const s32 type = myColumns.empty() ? COLUMN_TEXT : myColumns[0]->myType;
	if (type == COLUMN_NUMBER)
	{
		const s32 a = locLeadingInteger(aFirst);
		const s32 b = locLeadingInteger(aSecond);
		return a > b ? 1 : (a < b ? -1 : 0);
	}
	if (type == COLUMN_TEXT)
		return QG_TextList::CompareItems(aFirst, aSecond);
	return QG_TextList::CompareItems(locFromLastBackslash(aFirst), locFromLastBackslash(aSecond));
}

void QG_MultiColumnTextList::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	LayoutColumns();
	QG_Widget::Draw();
	DrawLines(HasIcons());
	DrawScrollBar();
	if (myTitleBarHeight <= 0.0f)
		return;
	// The title buttons stand at the authored rectangle; while animated they
	// are drawn moved by the animation's offset.
	const f32 dx = myAnimatedFlag ? myX - myAnimBase.myX : 0.0f;
	const f32 dy = myAnimatedFlag ? myY - myAnimBase.myY : 0.0f;
	for (Column* column : myColumns)
		if (column->myTitleButton)
			DrawPartMoved(*column->myTitleButton, dx, dy);
	if (myScrollableFlag && !myColumns.empty() && myColumns.back()->myTitleButton && myUpButton)
	{
		const QG_Button* last = myColumns.back()->myTitleButton;
		const f32 left = last->myX + last->GetWidth() + dx;
		const f32 top = last->myY + dy;
		const f32 corner[4] = {left, top, left + myUpButton->GetWidth(), top + last->GetHeight()};
		drawer->DrawPrefab(corner, last->myUpPrefab, ColorWithAlpha(0xFFFFFFFFu));
	}
}

void QG_MultiColumnTextList::PrivDrawCell(const QC_Str<char16_t>& aCell, const Column& aColumn, f32 anX, f32 aY,
	f32 aRowHeight, u32 aColour)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const f32 w = aColumn.myScreenWidth;
	const f32 margin = 10.0f / 1024.0f;
	const f32 clip[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	if (aColumn.myType == COLUMN_TEXTURE || aColumn.myType == COLUMN_PREFAB)
	{
		const f32 s = w < aRowHeight ? w : aRowHeight;
		const f32 lefts[5] = {anX, anX + margin, anX + (w - s) / 2.0f, anX + w - s - margin, anX + w - s};
		const f32 left = aColumn.myAlign >= 0 && aColumn.myAlign <= 4 ? lefts[aColumn.myAlign] : anX;
		const f32 box[4] = {left, aY, left + 0.75f * s, aY + 1.5f * s - 0.5f * aRowHeight};
		char name[256];
		s32 length = 0;
		for (const char16_t* c = aCell.GetText(); c && *c && length < 255; ++c)
			name[length++] = char(*c & 0xFF);
		name[length] = 0;
		if (aColumn.myType == COLUMN_PREFAB)
			drawer->DrawPrefab(box, drawer->GetPrefabIndex(name), ColorWithAlpha(0xFFFFFFFFu));
		else if (IsAcceptedImageName(name))
		{
			const s32 texture = drawer->LoadTexture(name);
			if (texture >= 0)
				drawer->DrawTexture(box, texture, ColorWithAlpha(0xFFFFFFFFu), 0.0f);
		}
		return;
	}
	QC_Str<char16_t> text = aCell;
	f32 width = drawer->GetTextWidth(myListFont, text.GetText(), -1);
	if (width > w)
	{
		std::vector<QC_Str<char16_t>> lines;
		if (QG_Font* font = drawer->GetFont(myListFont))
			(void)font->WrapText(text.GetText(), w, lines, 1);
		text = locEllipsis(lines.empty() ? QC_Str<char16_t>() : lines[0]);
		width = drawer->GetTextWidth(myListFont, text.GetText(), -1);
	}
	const f32 offsets[5] = {0.0f, margin, (w - width) / 2.0f, w - width - margin, w - width};
	const f32 x = anX + (aColumn.myAlign >= 0 && aColumn.myAlign <= 4 ? offsets[aColumn.myAlign] : 0.0f);
	const f32 rect[4] = {x, aY, x + width, aY + aRowHeight};
	drawer->PrintText(myListFont, rect, text.GetText(), clip, aColour, myAlpha, true, false);
}

void QG_MultiColumnTextList::DrawLines(bool anIconsFlag)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const f32 lineHeight = GetLineHeight();
	if (!drawer || !(lineHeight > 0.0f))
		return;
	const f32 pixel = 1.0f / f32(drawer->GetScreenWidth() > 0 ? drawer->GetScreenWidth() : 1024);
	const f32 right = myX + GetWidth() - (myScrollableFlag ? ToScreenX(myScrollBarWidth) : 0.0f);
	const s32 visible = GetVisibleLines();
	const bool focusFlag = HasFocus();
	f32 y = myY + 5.0f / 768.0f;
	for (s32 row = myScrollPos; row < GetItemCount() && row < myScrollPos + visible; ++row, y += lineHeight)
	{
		if (row == mySelectedIndex || row == myHoverIndex)
		{
			const f32 band[4] = {myX + 2.0f * pixel, y, right - 2.0f * pixel, y + lineHeight};
			const s32 prefab = row == myHoverIndex && row != mySelectedIndex
				? myMouseOverPrefab
				: (focusFlag ? mySelectionHighlightPrefab : mySelectionPrefab);
			drawer->DrawPrefab(band, prefab, ColorWithAlpha(0xFFFFFFFFu));
		}
		const ItemStyle& style = myItemStyles[size_t(row)];
		f32 x = myX;
		if (anIconsFlag && style.myIcon >= 0)
		{
			const f32 icon[4] = {myX + 10.0f * pixel, y, myX + 10.0f * pixel + 0.75f * lineHeight, y + lineHeight};
			drawer->DrawPrefab(icon, style.myIcon, ColorWithAlpha(style.myColour));
			x += lineHeight;
		}
		u32 colour = style.myColour;
		if (GetState() == STATE_DISABLED)
			colour = (colour & 0x00FFFFFFu) | 0xA0000000u;
		for (s32 c = 0; c < GetColumnCount(); ++c)
		{
			const Column& column = *myColumns[size_t(c)];
			QC_Str<char16_t> cell;
			if (GetColumnText(myItems[size_t(row)].GetText(), c, cell))
				PrivDrawCell(cell, column, x, y, lineHeight, colour);
			x += column.myScreenWidth;
		}
	}
}
