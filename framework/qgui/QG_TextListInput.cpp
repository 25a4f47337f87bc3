// The text list's pointer and key input: selecting and hovering items, the
// wheel, the scroll-bar buttons with auto-repeat, the knob drag, paging on
// the track, the context-menu selection, keyboard navigation and the
// in-place editing of the selected item.
#include "QG_Button.h"
#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_GuiSoundSet.h"
#include "QG_TextList.h"
#include "QI_Time.h"

#include <cmath>

namespace
{
	// Waiting times for a held button or track, in the units of the real-time clock. After a press
	// at 10.0 the earliest repeats come at 10.25, 10.35 and 10.45.
	const double REPEAT_FIRST_DELAY = 0.25;
	const double REPEAT_DELAY = 0.1;

	bool locInside(QG_Button* aPart, QG_Device* aDevice)
	{
		return aPart && aPart->IsInside(aDevice);
	}

	void locPlaySelect(QG_Widget* aWidget)
	{
		if (QG_GuiSoundSet* sounds = aWidget->GetSounds())
			sounds->PlaySelect();
	}
}

// Walks the same layout as DrawLines, from the same top margin, so the two must change together.
// In hover mode a miss clears the hover item; in select mode a miss leaves the selection alone.
bool QG_TextList::HitTest(QG_Device* aDevice, bool aSelectFlag)
{
	if (!aSelectFlag)
		myHoverIndex = -1;
	const f32 lineHeight = GetLineHeight();
	if (!aDevice || !(lineHeight > 0.0f))
		return false;
	const f32 px = aDevice->GetX();
	const f32 py = aDevice->GetY();
	const f32 right = myX + GetWidth() - (myScrollableFlag ? ToScreenX(myScrollBarWidth) : 0.0f);
	// The bar's strip is left out, so that a press there gets through to the scroll-bar code in
	// OnMouseOver.
	if (px < myX || px > right)
		return false;
	f32 y = myY + 5.0f / 768.0f;
	bool hitFlag = false;
	WalkShownLines([&](s32 item, s32 /*aLines*/, s32 /*aFirst*/, s32 drawn) {
		const f32 bottom = y + f32(drawn) * lineHeight;
		if (py < y || py > bottom)
		{
			y = bottom;
			return true;
		}
		if (!aSelectFlag)
			myHoverIndex = item;
		else
		{
			mySelectedIndex = item;
			myText = myItems[size_t(item)];
			myCursorPos = 0;
		}
		hitFlag = true;
		return false;
	});
	return hitFlag;
}

void QG_TextList::PrivScrollButton(QG_Button* aButton, bool& aHeldFlag, bool anUpFlag, QG_Event& anEvent,
	double aNow)
{
	QG_Device* device = anEvent.myDevice;
	if (!locInside(aButton, device))
	{
		// Leaving the button ends the hold; coming back with the mouse still down does not resume
		// the repeat.
		aHeldFlag = false;
		if (aButton && aButton->GetState() != STATE_HIDDEN)
			aButton->OnMouseLeave(anEvent);
		return;
	}
	QG_Gui::HoverStep(aButton, anEvent);
	if (device->WasButtonPressed(0))
	{
		anUpFlag ? ScrollUp() : ScrollDown();
		aHeldFlag = true;
		myRepeatTime = aNow + REPEAT_FIRST_DELAY;
		// The list itself, not the button, is reported as the pressed widget; myHeldPart remembers
		// which part it was.
		anEvent.myNewPressedWidget = this;
		myHeldPart = aButton;
	}
	else if (device->IsButtonDown(0) && aHeldFlag && aNow >= myRepeatTime)
	{
		anUpFlag ? ScrollUp() : ScrollDown();
		// Counted from now, not from the time that was due, so a slow frame gives one step and no
		// burst to catch up.
		myRepeatTime = aNow + REPEAT_DELAY;
	}
	else if (!device->IsButtonDown(0))
		aHeldFlag = false;
}

void QG_TextList::PrivPage(QG_Device* aDevice)
{
	const f32 px = aDevice->GetX();
	if (px < myKnob->myX || px > myKnob->myX + myKnob->GetWidth())
		return;
	const s32 visible = GetVisibleLines();
	// A page keeps one line of the old view: 10 visible lines move by 9. It is at least one line,
	// so paging also works in a very low list.
	const s32 page = visible - 1 > 1 ? visible - 1 : 1;
	// The caller has ruled out the knob itself, so from its top edge down means below it.
	const bool downFlag = aDevice->GetY() >= myKnob->myY;
	for (s32 i = 0; i < page; ++i)
		downFlag ? ScrollDown() : ScrollUp();
}

void QG_TextList::OnMouseOver(QG_Event& anEvent)
{
	QG_Editable::OnMouseOver(anEvent);
	// An open menu of the list's own takes the pointer.
	QG_Device* device = anEvent.myDevice;
	if (!device || myContextMenu.HasEntries())
		return;
	if (device->WasButtonPressed(0))
	{
		const bool hitFlag = HitTest(device, true);
		if (hitFlag)
		{
			anEvent.myFlags |= QG_Event::FLAG_SELECTION_CHANGED;
			locPlaySelect(this);
		}
		anEvent.myNewPressedWidget = this;
		myHeldPart = nullptr;
		// The change is already flagged above; without this OnFocusUpdate would report it a second
		// time.
		myReportedIndex = mySelectedIndex;
		// A press on an item is finished here; only a press that missed the items goes on to the
		// scroll bar.
		if (hitFlag)
			return;
	}
	else
		(void)HitTest(device, false);
	if (!myScrollableFlag || !myUpButton || !myDownButton || !myKnob)
		return;
	const double now = QI_Time::ourRealCurrentTime.load();
	// A positive direction scrolls down and a negative one up, one line per count; for either sign
	// only one of the two loops runs.
	const s32 wheel = device->GetWheelDirection();
	for (s32 i = 0; i < wheel; ++i)
		ScrollDown();
	for (s32 i = 0; i < -wheel; ++i)
		ScrollUp();
	// While the knob is dragged, it follows the pointer even outside its own rectangle, and the
	// buttons and the track are not looked at.
	if (device->myDragWidget == myKnob)
	{
		const f32 trackTop = myUpButton->myY + myUpButton->GetHeight();
		// The lowest place for the knob's top edge, which is why its height is taken off.
		const f32 trackBottom = myDownButton->myY - myKnob->GetHeight();
		f32 top = device->GetY() + myKnobGrabOffset;
		top = top > trackBottom ? trackBottom : top;
		top = top < trackTop ? trackTop : top;
		myKnob->SetPositionRaw(myKnob->myX, top);
		// A knob without travel (step 0) stays at the first line.
		myScrollPos = myScrollStep > 0.0f ? s32(std::lround((top - trackTop) / myScrollStep)) : 0;
		QG_Gui::HoverStep(myKnob, anEvent);
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		return;
	}
	PrivScrollButton(myUpButton, myUpHeldFlag, true, anEvent, now);
	if (locInside(myKnob, device))
	{
		QG_Gui::HoverStep(myKnob, anEvent);
		if (device->WasButtonPressed(0))
		{
			anEvent.myNewPressedWidget = this;
			myHeldPart = myKnob;
			// Keeps the knob from jumping to the pointer: grabbed at 0.32 with its top at 0.30,
			// the offset is -0.02, and a pointer at 0.40 puts the top at 0.38.
			myKnobGrabOffset = myKnob->myY - device->GetY();
			device->myDragWidget = myKnob;
		}
	}
	else if (myKnob->GetState() != STATE_HIDDEN)
		myKnob->OnMouseLeave(anEvent);
	PrivScrollButton(myDownButton, myDownHeldFlag, false, anEvent, now);
	// This also ends paging on a held track: once the knob has come under the pointer, nothing
	// moves further.
	if (locInside(myUpButton, device) || locInside(myDownButton, device) || locInside(myKnob, device))
		return;
	if (device->WasButtonPressed(0))
	{
		myTrackHeldFlag = true;
		myRepeatTime = now + REPEAT_FIRST_DELAY;
		PrivPage(device);
	}
	else if (device->IsButtonDown(0) && myTrackHeldFlag)
	{
		if (now >= myRepeatTime)
		{
			PrivPage(device);
			myRepeatTime = now + REPEAT_DELAY;
		}
	}
	else
		myTrackHeldFlag = false;
}

bool QG_TextList::OnContextMenu(QG_Event& anEvent)
{
	QG_Device* device = anEvent.myDevice;
	if (!device)
		return false;
	// A second request at the very same position is turned down, whichever list it comes from.
	if (device->GetX() == ourLastMenuX && device->GetY() == ourLastMenuY)
		return false;
	OnMouseOver(anEvent);
	if (HitTest(device, true))
	{
		anEvent.myFlags |= QG_Event::FLAG_SELECTION_CHANGED;
		locPlaySelect(this);
		myContextMenu.myUserValueA = mySelectedIndex;
		(void)GetItemText(mySelectedIndex, myContextMenu.myUserText);
	}
	// Stored even when no item was hit, so the repeat test covers empty space as well.
	ourLastMenuX = device->GetX();
	ourLastMenuY = device->GetY();
	return true;
}

void QG_TextList::PrivCaretLine(s32& aLineOut, s32& aColumnOut)
{
	aLineOut = 0;
	aColumnOut = myCursorPos;
	if (mySelectedIndex < 0 || mySelectedIndex >= GetItemCount())
		return;
	const std::vector<QC_Str<char16_t>>& lines = GetWrappedLines(mySelectedIndex, true);
	s32 start = 0;
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const s32 length = s32(lines[i].GetLength());
		if (myCursorPos <= start + length || i + 1 == lines.size())
		{
			aLineOut = s32(i);
			aColumnOut = myCursorPos - start > length ? length : myCursorPos - start;
			return;
		}
		start += length + 1;
	}
}

s32 QG_TextList::PrivCaretFromLine(s32 aLine, s32 aColumn)
{
	const std::vector<QC_Str<char16_t>>& lines = GetWrappedLines(mySelectedIndex, true);
	s32 start = 0;
	for (s32 i = 0; i < aLine && size_t(i) < lines.size(); ++i)
		start += s32(lines[size_t(i)].GetLength()) + 1;
	const s32 length = size_t(aLine) < lines.size() ? s32(lines[size_t(aLine)].GetLength()) : 0;
	const s32 caret = start + (aColumn < length ? aColumn : length);
	return caret > s32(myText.GetLength()) ? s32(myText.GetLength()) : caret;
}

// Editing works on myText; the wrapping and drawing read myItems, so a change shows only once it
// is copied back.
void QG_TextList::PrivWriteBack()
{
	if (mySelectedIndex >= 0 && mySelectedIndex < GetItemCount())
		myItems[size_t(mySelectedIndex)] = myText;
}

void QG_TextList::PrivSelectByKey(s32 anIndex, bool aCaretAtEndFlag)
{
	mySelectedIndex = anIndex;
	if (!myIsEditableFlag)
		return;
	// Loads the new item before the caret is set, since the end position is taken from its length.
	myText = myItems[size_t(anIndex)];
	myCursorPos = aCaretAtEndFlag ? s32(myText.GetLength()) : 0;
}

void QG_TextList::AfterKey(s32 aKey)
{
	if (!myKeyNavigationFlag)
		return;
	const s32 visible = GetVisibleLines();
	const s32 page = visible - 1 > 1 ? visible - 1 : 1;
	const s32 selected = mySelectedIndex;
	if (selected >= 0 && selected < GetItemCount())
	{
		s32 line = 0;
		s32 column = 0;
		PrivCaretLine(line, column);
		const s32 lineCount = GetNumLines(selected, true);
		switch (aKey)
		{
		case KEY_ENTER:
			(void)InsertChar(u'\n', myCursorPos);
			PrivWriteBack();
			break;
		case KEY_UP:
			// Within an edited item the caret moves between wrapped lines; from its first line, or
			// in a list that cannot be edited, the key moves to the item above.
			if (myIsEditableFlag && line > 0)
				myCursorPos = PrivCaretFromLine(line - 1, column);
			else if (selected > 0)
				PrivSelectByKey(selected - 1, true);
			break;
		case KEY_DOWN:
			if (myIsEditableFlag && line + 1 < lineCount)
				myCursorPos = PrivCaretFromLine(line + 1, column);
			else if (selected + 1 < GetItemCount())
				PrivSelectByKey(selected + 1, true);
			break;
		case KEY_PAGE_UP:
			// Line by line: to the end of the line above, then a whole line
			// further up per step, so the caret ends at the end of the line
			// a page up, or at the start of the text when there is none.
			if (myIsEditableFlag && line > 0)
				myCursorPos = line - page >= 0 ? PrivCaretFromLine(line - page, s32(myText.GetLength())) : 0;
			else
				PrivSelectByKey(selected - page > 0 ? selected - page : 0, false);
			break;
		case KEY_PAGE_DOWN:
			// Down by whole lines: each step adds the length of the line the
			// caret stands on, up to the text's end.
			if (myIsEditableFlag && line + 1 < lineCount)
			{
				// The reference survives the PrivCaretLine calls in the loop: text, font and width
				// do not change there, so the cache entry is not wrapped again.
				const std::vector<QC_Str<char16_t>>& lines = GetWrappedLines(selected, true);
				const s32 end = s32(myText.GetLength());
				for (s32 step = 0; step < page && myCursorPos < end; ++step)
				{
					PrivCaretLine(line, column);
					// The column is kept where the lines are long enough. With lines of 10, 8 and
					// 6 characters, a caret at 3 goes to 14 and then 23, column 3 each time; a
					// third step would reach 30 and is cut to the end at 26.
					myCursorPos += s32(lines[size_t(line)].GetLength()) + 1;
					myCursorPos = myCursorPos < end ? myCursorPos : end;
				}
			}
			else
				PrivSelectByKey(selected + page < GetItemCount() - 1 ? selected + page : GetItemCount() - 1, true);
			break;
		// Other keys may have edited myText, so it is copied back before the lines are counted.
		default: PrivWriteBack(); break;
		}
	}
	if (myIsEditableFlag)
	{
		// An edit can add or remove wrapped lines, so the total, the flag and the counts are
		// renewed before the scroll position is fitted to them.
		myTotalLines = CountLines();
		myScrollableFlag = visible < myTotalLines;
		RebuildLineCounts();
	}
	if (!myScrollableFlag)
		return;
	if (myScrollPos > myTotalLines - visible)
		myScrollPos = myTotalLines - visible > 0 ? myTotalLines - visible : 0;
	// With nothing selected, the view is brought to the last item.
	const s32 item = mySelectedIndex >= 0 ? mySelectedIndex : GetItemCount() - 1;
	s32 caretLine = 0;
	for (s32 i = 0; i < item && size_t(i) < myItemLineCounts.size(); ++i)
		caretLine += myItemLineCounts[size_t(i)];
	if (mySelectedIndex >= 0)
	{
		s32 line = 0;
		s32 column = 0;
		PrivCaretLine(line, column);
		caretLine += line;
	}
	if (caretLine < myScrollPos)
		myScrollPos = caretLine;
	else if (caretLine + 1 > myScrollPos + visible)
	{
		myScrollPos = caretLine - visible + 1;
		if (myScrollPos > myTotalLines - visible)
			myScrollPos = myTotalLines - visible;
	}
	LayoutKnob();
	UpdateKnobPosition();
}
