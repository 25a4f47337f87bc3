/*
 * Keeps the list's items in parallel vectors, works out how many wrapped lines they take and draws
 * those in view beside the scroll bar. myItems, myItemData, myItemStyles and myItemEnabled share
 * one index, so an insertion or removal has to touch all four. Line counts run from
 * GetWrappedLines through GetNumLines to CountLines, and that total against GetVisibleLines
 * decides whether the list scrolls. Turning scrolling on narrows the text, so the lines must then
 * be counted again. Scroll positions count wrapped lines, not items, and LayoutKnob has to set the
 * step before UpdateKnobPosition can turn a position into a place on the track.
 */
#include "QG_TextList.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Font.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

#include <cstring>
#include <cwctype>

namespace
{
	u32 locHashByte(u32 aHash, u8 aByte)
	{
		// The byte is sign-extended first, so values from 0x80 up also flip the upper 24 bits of
		// the hash. The product wraps modulo 2^32. From hash 0, byte 65 gives 65 * 214013 +
		// 2531011 = 16441856.
		return (aHash ^ u32(s32(s8(aByte)))) * 214013u + 2531011u;
	}

	// Key of a wrap cache entry. Whatever changes the wrapping has to be mixed in here, or
	// GetWrappedLines would go on returning lines wrapped for the old state.
	u32 locWrapHash(const QC_Str<char16_t>& aText, s32 aFont, f32 aWidth)
	{
		u32 hash = 0;
		for (const char16_t* c = aText.GetText(); c && *c; ++c)
		{
			// Both halves of the UTF-16 unit count, so characters that differ only in the high
			// byte still hash differently.
			hash = locHashByte(hash, u8(*c & 0xFF));
			hash = locHashByte(hash, u8(*c >> 8));
		}
		u8 bytes[4];
		std::memcpy(bytes, &aFont, 4);
		for (u8 byte : bytes)
			hash = locHashByte(hash, byte);
		// The width goes in bit for bit: even the smallest change, such as the scroll bar
		// appearing, leads to a new wrap.
		std::memcpy(bytes, &aWidth, 4);
		for (u8 byte : bytes)
			hash = locHashByte(hash, byte);
		return hash;
	}

	// Every backslash followed by "n" becomes a line break.
	QC_Str<char16_t> locLineBreaks(const char16_t* aText)
	{
		QC_Str<char16_t> result;
		for (const char16_t* c = aText; *c; ++c)
		{
			// c[0] is not the terminator here, so c[1] can be read. A lone backslash at the end of
			// the text meets the terminator and is kept as it is.
			if (c[0] == u'\\' && c[1] == u'n')
			{
				result.AppendChar(u'\n');
				// Skips the "n" as well: the four characters a, backslash, n, b become three.
				++c;
			}
			else
				result.AppendChar(*c);
		}
		return result;
	}

	// A scroll-bar part: no font, the list's alignment names, pointer flag
	// and tooltips; it keeps the pointer while pressed.
	QG_Button* locMakePart(s32 anId, QG_Gui* aGui, const QG_WidgetDefinition& aDefinition, const QC_Str<char>& anUp,
		const QC_Str<char>& anInside, const QC_Str<char>& aDown)
	{
		// The 1 x 1 rectangle at the origin is only a start; PrivPlaceScrollBar gives the part its
		// real place and size.
		QG_Button* button = QG_Button::Create(aGui, anId, anUp.GetText(), 0.0f, 0.0f, 1.0f, 1.0f, nullptr,
			aDefinition.myHAlign.GetText(), aDefinition.myVAlign.GetText(), anInside.GetText(), aDown.GetText(),
			aDefinition.myIgnoreEvents, aDefinition.myToolTip, aDefinition.myToolTipRef);
		if (button)
			button->myCaptureFlag = true;
		return button;
	}
}

// Shared by all lists: OnContextMenu turns down a request at exactly the position stored here.
f32 QG_TextList::ourLastMenuX = -1.0f;
f32 QG_TextList::ourLastMenuY = -1.0f;

QG_TextList::QG_TextList(s32 anId, QG_Gui* aGui) : QG_Editable(anId, aGui)
{
	myCaptureFlag = true;
}

QG_TextList::~QG_TextList()
{
	delete myUpButton;
	delete myDownButton;
	delete myKnob;
}

bool QG_TextList::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Editable::Init(aDefinition);
	myListFont = FontNameToIndex(aDefinition.myFont.GetText());
	mySelectionPrefab = PrefabNameToIndex(aDefinition.mySelectionPrefab.GetText());
	mySelectionHighlightPrefab = PrefabNameToIndex(aDefinition.mySelectionHighlightPrefab.GetText());
	// Without a highlight prefab of its own, a focused list shows its selection with the ordinary
	// one.
	if (mySelectionHighlightPrefab <= 0)
		mySelectionHighlightPrefab = mySelectionPrefab;
	myScrollBarBackgroundPrefab = PrefabNameToIndex(aDefinition.myScrollBarBackgroundPrefab.GetText());
	myMouseOverPrefab = PrefabNameToIndex(aDefinition.myMouseOverPrefab.GetText());
	myScrollBarWidth = aDefinition.myScrollBarWidth;
	QG_Gui* gui = aDefinition.myGui;
	myUpButton = locMakePart(myId, gui, aDefinition, aDefinition.myUpButtonUpPrefab, aDefinition.myUpButtonInsidePrefab,
		aDefinition.myUpButtonDownPrefab);
	myDownButton = locMakePart(myId, gui, aDefinition, aDefinition.myDownButtonUpPrefab,
		aDefinition.myDownButtonInsidePrefab, aDefinition.myDownButtonDownPrefab);
	myKnob = locMakePart(myId, gui, aDefinition, aDefinition.myScrollBarUpPrefab, aDefinition.myScrollBarInsidePrefab,
		aDefinition.myScrollBarDownPrefab);
	// Parts that were made stay in their members and are freed by the destructor, so a failed Init
	// needs no clean-up here.
	if (!myUpButton || !myDownButton || !myKnob)
		return false;
	PrivPlaceScrollBar();
	return true;
}

// Puts the buttons at the top and bottom of the right edge and stretches the knob over the whole
// track between them. That is only the knob's starting state: LayoutKnob and then
// UpdateKnobPosition must follow to give it its height and scroll place.
void QG_TextList::PrivPlaceScrollBar()
{
	if (!myUpButton || !myDownButton || !myKnob)
		return;
	const f32 barWidth = ToScreenX(myScrollBarWidth);
	// The button height follows from the bar width: with the default ratio of 9/17, a bar 17 units
	// wide gets buttons 9 units high.
	const f32 buttonHeight = ToScreenY(myButtonRatio * myScrollBarWidth);
	const f32 left = myX + GetWidth() - barWidth;
	myUpButton->SetPositionRaw(left, myY);
	myUpButton->SetSizeRaw(barWidth, buttonHeight);
	myDownButton->SetPositionRaw(left, myY + GetHeight() - buttonHeight);
	myDownButton->SetSizeRaw(barWidth, buttonHeight);
	myKnob->SetPositionRaw(left, myY + buttonHeight);
	myKnob->SetSizeRaw(barWidth, GetHeight() - 2.0f * buttonHeight);
}

bool QG_TextList::Reload(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Reload(aDefinition);
	// The parts do not follow the list by themselves, so they are placed again for the rectangle
	// just loaded.
	PrivPlaceScrollBar();
	myWrapCache.clear();
	return true;
}

f32 QG_TextList::GetLineHeight()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	return drawer ? drawer->GetFontLineHeight(myListFont) : 0.0f;
}

s32 QG_TextList::GetVisibleLines()
{
	const f32 lineHeight = GetLineHeight();
	// Written as a negated comparison so that NaN is turned away as well as zero and negative
	// heights, before the division.
	if (!(lineHeight > 0.0f))
		return 0;
	// Takes off a fixed margin and rounds to the nearest whole line. A height of 384/768 with
	// lines of 16/768 gives 371.5 / 16 + 0.5 = 23.7, so 23 lines. From half a line up, a partly
	// fitting last line counts as visible.
	const f32 lines = (GetHeight() - 12.5f / 768.0f) / lineHeight + 0.5f;
	return lines > 0.0f ? s32(lines) : 0;
}

// Width left for wrapping: the list without 20 pixels of margin, the reserved strip and, while the
// list scrolls, the bar. The flag only allows for the bar; its width is taken off only if
// myScrollableFlag is set too.
f32 QG_TextList::PrivTextWidth(bool aWithScrollBarFlag)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const f32 pixel = 1.0f / f32(drawer && drawer->GetScreenWidth() > 0 ? drawer->GetScreenWidth() : 1024);
	f32 width = GetWidth() - 20.0f * pixel - myReservedWidth;
	if (aWithScrollBarFlag && myScrollableFlag)
		width -= ToScreenX(myScrollBarWidth);
	return width;
}

// The index must be valid. The reference points into myWrapCache, so it holds only until the cache
// is resized or this entry is wrapped again.
const std::vector<QC_Str<char16_t>>& QG_TextList::GetWrappedLines(s32 anItem, bool aWithScrollBarFlag)
{
	// Entries are not moved along when items are inserted or removed. An entry that now belongs to
	// another text fails the hash check below and is wrapped again.
	if (myWrapCache.size() != myItems.size())
		myWrapCache.resize(myItems.size());
	WrapEntry& entry = myWrapCache[size_t(anItem)];
	const QC_Str<char16_t>& text = myItems[size_t(anItem)];
	const f32 width = PrivTextWidth(aWithScrollBarFlag);
	const u32 hash = locWrapHash(text, myListFont, width);
	if (text.IsEmpty() || hash != entry.myHash || entry.myLines.empty())
	{
		entry.myLines.clear();
		entry.myHash = 0;
		if (!text.IsEmpty())
		{
			QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
			if (QG_Font* font = drawer ? drawer->GetFont(myListFont) : nullptr)
				(void)font->WrapText(text.GetText(), width, entry.myLines, 0);
			entry.myHash = hash;
		}
		// An empty item still takes up one line, so it has a row to be drawn, hit and edited in.
		if (entry.myLines.empty())
			entry.myLines.emplace_back();
	}
	return entry.myLines;
}

s32 QG_TextList::GetNumLines(s32 anItem, bool aWithScrollBarFlag)
{
	return s32(GetWrappedLines(anItem, aWithScrollBarFlag).size());
}

s32 QG_TextList::CountLines()
{
	s32 total = 0;
	for (s32 i = 0; i < GetItemCount(); ++i)
		total += GetNumLines(i, true);
	return total;
}

// Refreshes the stored counts, which GetContentHeight and the key scrolling read instead of
// wrapping again. It has to run after myScrollableFlag is settled, since the flag changes the wrap
// width.
void QG_TextList::RebuildLineCounts()
{
	myItemLineCounts.resize(myItems.size());
	for (s32 i = 0; i < GetItemCount(); ++i)
		myItemLineCounts[size_t(i)] = GetNumLines(i, true);
}

void QG_TextList::LayoutKnob()
{
	if (!myUpButton || !myDownButton || !myKnob)
		return;
	const f32 track = GetHeight() - myUpButton->GetHeight() - myDownButton->GetHeight();
	const s32 visible = GetVisibleLines();
	// The knob takes the share of the track that the visible lines have in the total, at most half
	// of it. With a track of 0.4 and 10 of 40 lines visible it is 0.1 high; with 10 of 15 the
	// share of 0.267 is cut to 0.2.
	f32 knobHeight = track * f32(visible) / f32(myTotalLines > 1 ? myTotalLines : 1);
	knobHeight = knobHeight > track ? track : knobHeight;
	knobHeight = knobHeight > track / 2.0f ? track / 2.0f : knobHeight;
	myKnob->SetHeightRaw(knobHeight);
	// Spreads the free track over the lines that can be scrolled: 0.4 - 0.1 over 30 lines is a
	// step of 0.01 per line. The floor of 1 prevents a division by zero when everything fits.
	const s32 travel = myTotalLines - visible;
	myScrollStep = (track - knobHeight) / f32(travel > 1 ? travel : 1);
}

void QG_TextList::UpdateKnobPosition()
{
	if (!myUpButton || !myKnob)
		return;
	myKnob->SetPositionRaw(myKnob->myX, myUpButton->myY + myUpButton->GetHeight() + f32(myScrollPos) * myScrollStep);
}

s32 QG_TextList::AddItem(u32 aColour, intptr_t aUserData, const char16_t* aText)
{
	const s32 visible = GetVisibleLines();
	QC_Str<char16_t> text = aText ? aText : u"";
	// Typed-out breaks are converted only where the item can be edited over several lines;
	// otherwise the backslash and the "n" stay in the text.
	if (myIsEditableFlag && !myNoLineBreakFlag && visible >= 2)
		text = locLineBreaks(text.GetText());
	const bool wasScrollableFlag = myScrollableFlag;
	myItems.push_back(text);
	myItemData.push_back(aUserData);
	myItemEnabled.push_back(1);
	myItemStyles.push_back({-1, aColour});
	const s32 index = GetItemCount() - 1;
	const s32 lines = GetNumLines(index, true);
	myTotalLines += lines;
	// The new item may be the one that no longer fits. With 10 visible lines, an eleventh line
	// turns scrolling on, the bar takes its width, and items that fitted on one line may now need
	// two, so the total is counted afresh.
	if (!myScrollableFlag && visible < myTotalLines)
	{
		myScrollableFlag = true;
		myTotalLines = CountLines();
	}
	LayoutKnob();
	// As long as the width is unchanged, the older counts still hold and one more is enough;
	// otherwise all of them are taken again.
	if (myScrollableFlag == wasScrollableFlag)
		myItemLineCounts.push_back(lines);
	else
		RebuildLineCounts();
	return index;
}

s32 QG_TextList::AddItemSorted(intptr_t aUserData, const char16_t* aText)
{
	const QC_Str<char16_t> text = locLineBreaks(aText ? aText : u"");
	size_t at = myItems.size();
	// Stops at the first item that sorts after the new one, so equal texts keep their order of
	// insertion: "b" goes into a, B, c at index 2. The place is right only if the list is already
	// sorted.
	for (size_t i = 0; i < myItems.size(); ++i)
		if (CompareItems(myItems[i].GetText(), text.GetText()) > 0)
		{
			at = i;
			break;
		}
	myItems.insert(myItems.begin() + ptrdiff_t(at), text);
	myItemData.insert(myItemData.begin() + ptrdiff_t(at), aUserData);
	myItemStyles.insert(myItemStyles.begin() + ptrdiff_t(at), ItemStyle{-1, 0xFF000000u});
	myItemEnabled.insert(myItemEnabled.begin() + ptrdiff_t(at), u8(1));
	myTotalLines += GetNumLines(s32(at), true);
	if (!myScrollableFlag && GetVisibleLines() < myTotalLines)
	{
		myScrollableFlag = true;
		myTotalLines = CountLines();
	}
	RebuildLineCounts();
	LayoutKnob();
	return s32(at);
}

bool QG_TextList::RemoveItem(s32 anIndex)
{
	if (anIndex < 0 || anIndex >= GetItemCount())
		return false;
	// Keeps the selection on its item when an earlier one goes: selected 3, removed 1, gives 2. If
	// the selected item itself goes, the index stays and now means the item after it, except at
	// the end of the list, where it steps back to the new last item.
	if (mySelectedIndex >= 0 &&
		(anIndex < mySelectedIndex || (anIndex == GetItemCount() - 1 && anIndex == mySelectedIndex)))
		--mySelectedIndex;
	const ptrdiff_t at = anIndex;
	myItems.erase(myItems.begin() + at);
	if (size_t(anIndex) < myItemLineCounts.size())
		myItemLineCounts.erase(myItemLineCounts.begin() + at);
	myItemStyles.erase(myItemStyles.begin() + at);
	myItemData.erase(myItemData.begin() + at);
	myItemEnabled.erase(myItemEnabled.begin() + at);
	if (myItems.empty())
		mySelectedIndex = -1;
	// The edit text must match the item now selected, or a later write-back would put the removed
	// item's text into it.
	myText = mySelectedIndex >= 0 ? myItems[size_t(mySelectedIndex)] : QC_Str<char16_t>();
	myCursorPos = 0;
	const s32 visible = GetVisibleLines();
	if (myScrollableFlag)
	{
		// Counts lines, despite the name, as they wrap without the bar. Counting at the narrower
		// width could keep the bar on account of breaks that only the bar causes: 12 lines beside
		// it may be 10 without it.
		s32 fullWidth = 0;
		for (s32 i = 0; i < GetItemCount(); ++i)
			fullWidth += GetNumLines(i, false);
		if (visible >= fullWidth)
		{
			myScrollableFlag = false;
			myScrollPos = 0;
		}
	}
	// Counted after the flag is settled, because the flag decides the wrap width.
	myTotalLines = CountLines();
	if (myScrollableFlag)
	{
		// The step has to be renewed first; ScrollToBottom places the knob with it.
		LayoutKnob();
		if (myScrollPos >= myTotalLines - visible)
			ScrollToBottom();
	}
	return true;
}

void QG_TextList::Clear()
{
	myText.Clear();
	myCursorPos = 0;
	myItems.clear();
	myItems.shrink_to_fit();
	myItemData.clear();
	myItemStyles.clear();
	myItemLineCounts.clear();
	myItemEnabled.clear();
	myTotalLines = 0;
	mySelectedIndex = -1;
	myScrollPos = 0;
	myScrollableFlag = false;
	UpdateKnobPosition();
}

bool QG_TextList::SetItemText(s32 anIndex, const char16_t* aText)
{
	if (anIndex < 0 || anIndex >= GetItemCount())
		return false;
	// The new text may wrap to another number of lines. UpdateLayout brings the stored total, the
	// counts and the bar in line with it.
	myItems[size_t(anIndex)] = aText ? aText : u"";
	if (anIndex == mySelectedIndex)
	{
		myText = myItems[size_t(anIndex)];
		myCursorPos = 0;
	}
	return true;
}

bool QG_TextList::GetItemText(s32 anIndex, QC_Str<char16_t>& aTextOut) const
{
	// On failure the caller's string is left as it was, whereas GetSelectedText clears it.
	if (anIndex < 0 || anIndex >= GetItemCount())
		return false;
	aTextOut = myItems[size_t(anIndex)];
	return true;
}

intptr_t QG_TextList::GetItemData(s32 anIndex) const
{
	return anIndex >= 0 && anIndex < GetItemCount() ? myItemData[size_t(anIndex)] : 0;
}

void QG_TextList::SetItemColour(s32 anIndex, u32 aColour)
{
	if (anIndex >= 0 && anIndex < GetItemCount())
		myItemStyles[size_t(anIndex)].myColour = aColour;
}

void QG_TextList::SetItemIcon(s32 anIndex, s32 aPrefab)
{
	if (anIndex >= 0 && anIndex < GetItemCount())
		myItemStyles[size_t(anIndex)].myIcon = aPrefab;
}

bool QG_TextList::IsItemEnabled(s32 anIndex) const
{
	// Indices outside the list count as enabled, so a true result does not prove that the item
	// exists.
	return anIndex < 0 || size_t(anIndex) >= myItemEnabled.size() || myItemEnabled[size_t(anIndex)] != 0;
}

void QG_TextList::DisableItem(s32 anIndex)
{
	if (anIndex >= 0 && size_t(anIndex) < myItemEnabled.size())
		myItemEnabled[size_t(anIndex)] = 0;
}

bool QG_TextList::SetSelectedIndex(s32 anIndex)
{
	if (anIndex < 0)
	{
		mySelectedIndex = -1;
		return true;
	}
	if (anIndex >= GetItemCount() || !IsItemEnabled(anIndex))
		return false;
	mySelectedIndex = anIndex;
	myText = myItems[size_t(anIndex)];
	myCursorPos = 0;
	return true;
}

bool QG_TextList::GetSelectedText(QC_Str<char16_t>& aTextOut) const
{
	if (mySelectedIndex < 0 || mySelectedIndex >= GetItemCount())
	{
		aTextOut.Clear();
		return false;
	}
	aTextOut = myItems[size_t(mySelectedIndex)];
	return true;
}

void QG_TextList::SetScrollPosition(s32 aLine)
{
	// The last position that still fills the list: 25 lines with 10 visible allow 0 to 15. When
	// everything fits this is negative, and the clamp to 0 after it wins.
	const s32 last = CountLines() - GetVisibleLines();
	myScrollPos = aLine > last ? last : aLine;
	myScrollPos = myScrollPos < 0 ? 0 : myScrollPos;
	UpdateKnobPosition();
}

void QG_TextList::ScrollToBottom()
{
	const s32 last = CountLines() - GetVisibleLines();
	myScrollPos = last > 0 ? last : 0;
	UpdateKnobPosition();
}

bool QG_TextList::IsScrolledToBottom()
{
	return !myScrollableFlag || myScrollPos == myTotalLines - GetVisibleLines();
}

void QG_TextList::ScrollDown()
{
	if (myScrollPos < CountLines() - GetVisibleLines())
	{
		++myScrollPos;
		UpdateKnobPosition();
	}
}

void QG_TextList::ScrollUp()
{
	if (myScrollPos > 0)
	{
		--myScrollPos;
		UpdateKnobPosition();
	}
}

void QG_TextList::UpdateLayout()
{
	myTotalLines = CountLines();
	myScrollableFlag = GetVisibleLines() < myTotalLines;
	if (myScrollableFlag)
	{
		LayoutKnob();
		UpdateKnobPosition();
	}
	// Comes last so that the counts are taken at the width the new flag gives.
	RebuildLineCounts();
}

f32 QG_TextList::GetContentHeight()
{
	s32 lines = 0;
	for (s32 count : myItemLineCounts)
		lines += count;
	// The 10/768 is twice the top margin of 5/768 at which DrawLines starts.
	return 10.0f / 768.0f + f32(lines) * GetLineHeight();
}

bool QG_TextList::HasIcons() const
{
	for (const ItemStyle& style : myItemStyles)
		if (style.myIcon >= 0)
			return true;
	return false;
}

s32 QG_TextList::CompareItems(const char16_t* aFirst, const char16_t* aSecond)
{
	// Compares unit by unit in lower case, by code value and not by a language's sorting rules.
	// The terminator is the smallest value, so a prefix sorts first: "Ab" comes before "abc".
	for (;; ++aFirst, ++aSecond)
	{
		const wint_t a = std::towlower(wint_t(*aFirst));
		const wint_t b = std::towlower(wint_t(*aSecond));
		if (a != b)
			return a < b ? -1 : 1;
		if (!a)
			return 0;
	}
}

void QG_TextList::OnFocusUpdate(QG_Event& anEvent)
{
	// Raises the event flag once per change. Losing the selection is recorded without a flag, so
	// choosing the same item again afterwards is reported as new.
	if (mySelectedIndex == myReportedIndex)
		return;
	if (mySelectedIndex >= 0)
		anEvent.myFlags |= QG_Event::FLAG_SELECTION_CHANGED;
	myReportedIndex = mySelectedIndex;
}

void QG_TextList::OnMouseLeave(QG_Event& anEvent)
{
	QG_Editable::OnMouseLeave(anEvent);
	for (QG_Button* part : {myUpButton, myDownButton, myKnob})
		if (part && part->GetState() != STATE_HIDDEN)
			part->OnMouseLeave(anEvent);
	myHoverIndex = -1;
}

void QG_TextList::OnEscapeKey()
{
	mySelectedIndex = -1;
	myText.Clear();
	myCursorPos = 0;
}

void QG_TextList::Draw()
{
	if (GetState() == STATE_HIDDEN)
		return;
	QG_Widget::Draw();
	DrawLines(HasIcons());
	DrawScrollBar();
}

// The caller must have checked the drawer and must pass a line range that lies within the item's
// wrapped lines.
void QG_TextList::PrivDrawItemLines(s32 anItem, s32 aFirstLine, s32 aCount, f32 anX, f32 aY, f32 aLineHeight)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const std::vector<QC_Str<char16_t>>& lines = GetWrappedLines(anItem, true);
	u32 colour = myItemStyles[size_t(anItem)].myColour;
	if (GetState() == STATE_DISABLED || !IsItemEnabled(anItem))
		colour = (colour & 0x00FFFFFFu) | 0xA0000000u;
	const f32 clip[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	s32 caretLine = -1;
	s32 caretColumn = 0;
	if (myIsEditableFlag && anItem == mySelectedIndex)
		PrivCaretLine(caretLine, caretColumn);
	for (s32 k = 0; k < aCount; ++k)
	{
		const s32 line = aFirstLine + k;
		// A copy, so that the caret mark put in below never gets into the wrap cache.
		QC_Str<char16_t> text = lines[size_t(line)];
		if (line == caretLine)
		{
			const s32 column = caretColumn > s32(text.GetLength()) ? s32(text.GetLength()) : caretColumn;
			QC_Str<char16_t> withCaret = text.Left(column);
			withCaret += u"|";
			withCaret += text.Right(s32(text.GetLength()) - column).GetText();
			text = withCaret;
		}
		// An empty line draws nothing but keeps its row, as y is worked out from k.
		if (text.IsEmpty())
			continue;
		const f32 y = aY + f32(k) * aLineHeight;
		const f32 rect[4] = {anX, y, myX + GetWidth(), y + aLineHeight};
		drawer->PrintText(myListFont, rect, text.GetText(), clip, colour, myAlpha, true, false);
	}
}

void QG_TextList::DrawLines(bool anIconsFlag)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const f32 lineHeight = GetLineHeight();
	if (!drawer || !(lineHeight > 0.0f))
		return;
	const f32 pixel = 1.0f / f32(drawer->GetScreenWidth() > 0 ? drawer->GetScreenWidth() : 1024);
	const f32 x0 = myX + 10.0f * pixel;
	f32 y = myY + 5.0f / 768.0f;
	const f32 right = myX + GetWidth() - (myScrollableFlag ? ToScreenX(myScrollBarWidth) : 0.0f);
	const bool focusFlag = HasFocus();
	WalkShownLines([&](s32 item, s32 lines, s32 first, s32 drawn) {
		if ((item == mySelectedIndex || item == myHoverIndex) && IsItemEnabled(item))
		{
			const f32 band[4] = {x0 - 2.0f * pixel, y, right - 2.0f * pixel, y + f32(drawn) * lineHeight};
			// An item both hovered and selected is drawn as selected.
			const s32 prefab = item == myHoverIndex && item != mySelectedIndex
				? myMouseOverPrefab
				: (focusFlag ? mySelectionHighlightPrefab : mySelectionPrefab);
			drawer->DrawPrefab(band, prefab, ColorWithAlpha(0xFFFFFFFFu));
		}
		f32 x = x0;
		const ItemStyle& style = myItemStyles[size_t(item)];
		if (anIconsFlag && style.myIcon >= 0)
		{
			const f32 boxHeight = f32(drawn) * lineHeight;
			const f32 icon[4] = {x0, y, x0 + 0.75f * boxHeight, y + boxHeight + 1.0f / f32(drawer->GetScreenHeight())};
			drawer->DrawPrefab(icon, style.myIcon, ColorWithAlpha(style.myColour));
			// Uses all the item's lines, not just those drawn, so the text keeps its left edge
			// while the item is scrolled partly out of view.
			x += f32(lines) * lineHeight;
		}
		if (!myItems[size_t(item)].IsEmpty() || (myIsEditableFlag && item == mySelectedIndex))
			PrivDrawItemLines(item, first, drawn, x, y, lineHeight);
		y += f32(drawn) * lineHeight;
		return true;
	});
}

void QG_TextList::DrawScrollBar()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || !myUpButton || !myDownButton || !myKnob)
		return;
	// While animated, drawing runs with the animated rectangle loaded. The
	// parts keep their places at the authored rectangle (hit tests use them)
	// and the bar is drawn moved by the animation's offset.
	const QG_Keyframe drawn = {myX, myY, myWidth, myHeight, myAlpha, 0.0f};
	if (myAnimatedFlag)
	{
		myX = myAnimBase.myX;
		myY = myAnimBase.myY;
		myWidth = myAnimBase.myWidth;
		myHeight = myAnimBase.myHeight;
	}
	// Measured with the authored rectangle loaded, so an animation that changes the height does
	// not make the bar come and go.
	const bool shownFlag = GetVisibleLines() < myTotalLines;
	if (shownFlag)
	{
		// The order matters: placing resets the knob to the full track, LayoutKnob reads the
		// button heights and shrinks it, and UpdateKnobPosition moves it by the new step.
		PrivPlaceScrollBar();
		LayoutKnob();
		UpdateKnobPosition();
	}
	const f32 dx = drawn.myX - myX;
	const f32 dy = drawn.myY - myY;
	const f32 track[4] = {myX + GetWidth() - ToScreenX(myScrollBarWidth) + dx, myY + dy, myX + GetWidth() + dx,
		myY + GetHeight() + dy};
	// The animated rectangle goes back before the early return below, so the rest of the drawing
	// never sees the authored one.
	myX = drawn.myX;
	myY = drawn.myY;
	myWidth = drawn.myWidth;
	myHeight = drawn.myHeight;
	if (!shownFlag)
		return;
	drawer->DrawPrefab(track, myScrollBarBackgroundPrefab, ColorWithAlpha(0xFFFFFFFFu));
	for (QG_Button* part : {myUpButton, myDownButton, myKnob})
		DrawPartMoved(*part, dx, dy);
}

void QG_TextList::DrawPartMoved(QG_Widget& aPart, f32 aDx, f32 aDy)
{
	const f32 x = aPart.myX;
	const f32 y = aPart.myY;
	aPart.myAlpha = myAlpha;
	if (myAnimatedFlag)
		aPart.SetPositionRaw(x + aDx, y + aDy);
	aPart.Draw();
	// Puts the part back, so that the offset does not add up from frame to frame and hit tests
	// still find it.
	aPart.SetPositionRaw(x, y);
}
