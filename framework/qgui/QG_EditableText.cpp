/*
 * Turns key codes into edits of a text with a caret index, then calls AfterKey so that a derived
 * class can react. The text input keeps a second string, the visible slice, with a caret of its
 * own; its AfterKey works from the text already edited and the slice still as it was before the
 * key. Draw reads only the slice, so a change of the text outside OnKey has to update the slice
 * too, as SetText and Clear do. Enter reaches the screen later: OnKey sets a pending flag, which a
 * following mouse-over or mouse-leave call turns into a change event.
 */
#include "QG_EditableText.h"

#include "QG_Device.h"
#include "QG_Event.h"
#include "QG_Font.h"
#include "QG_Gui.h"
#include "QG_GuiDrawer.h"
#include "QG_GuiSoundSet.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_WidgetDefinition.h"
#include "QI_Input.h"

#include <cwctype>

namespace
{
	QG_Manager* locManager(QG_Widget* aWidget)
	{
		QG_Gui* gui = aWidget->GetGui();
		return gui ? gui->myManager : nullptr;
	}

	// "%s|%s": the caret as a character between the two parts.
	QC_Str<char16_t> locWithCaret(const QC_Str<char16_t>& aLeft, const QC_Str<char16_t>& aRight)
	{
		QC_Str<char16_t> result = aLeft;
		result += u"|";
		result += aRight.GetText();
		return result;
	}
}

QG_Editable::QG_Editable(s32 anId, QG_Gui* aGui) : QG_Widget(anId, aGui) {}

bool QG_Editable::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Widget::Setup(aDefinition);
	myIsEditableFlag = aDefinition.myIsEditableFlag;
	myFont = FontNameToIndex(aDefinition.myFont.GetText());
	// CheckMaxLength takes a negative limit as none, so a 0 from the definition is stored as -1;
	// kept as 0 it would refuse the first character.
	myMaxLength = aDefinition.myMaxLength == 0 ? -1 : aDefinition.myMaxLength;
	myIsNumericFlag = aDefinition.myIsNumericFlag;
	myPositiveNumbersOnlyFlag = aDefinition.myPositiveNumbersOnlyFlag;
	return true;
}

void QG_Editable::SetNumericOnly()
{
	myIsNumericFlag = true;
	myPositiveNumbersOnlyFlag = true;
}

bool QG_Editable::CheckMaxLength()
{
	// The limit itself is still allowed: with a limit of 5, five characters pass and the sixth is
	// refused.
	if (myMaxLength < 0 || s32(myText.GetLength()) <= myMaxLength)
		return true;
	if (QG_GuiSoundSet* sounds = GetSounds())
		sounds->PlayError();
	return false;
}

bool QG_Editable::InsertChar(char16_t aChar, s32 aPos)
{
	if (!myIsEditableFlag)
		return false;
	// The character goes in first and the length is checked on the result, so this copy is needed
	// to undo a refused insertion; the caret has not moved by then.
	const QC_Str<char16_t> copy = myText;
	const s32 length = s32(copy.GetLength());
	// A position outside the text is pulled to its nearer end: in a text of 4 characters -3
	// becomes 0 and 9 becomes 4.
	const s32 pos = aPos < 0 ? 0 : (aPos > length ? length : aPos);
	QC_Str<char16_t> text = copy.Left(pos);
	text.AppendChar(aChar);
	text += copy.Right(length - pos).GetText();
	myText = text;
	if (!CheckMaxLength())
	{
		myText = copy;
		return false;
	}
	myCursorPos = pos + 1;
	return true;
}

void QG_Editable::DropFocus()
{
	if (QG_Manager* manager = locManager(this))
		manager->DropFocus(this);
}

bool QG_Editable::HasFocus()
{
	QG_Manager* manager = locManager(this);
	return manager && manager->IsFocusWidget(this);
}

f32 QG_Editable::GetTextWidthOf(const char16_t* aText, s32 aLength) const
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	QG_Font* font = drawer ? drawer->GetFont(myFont) : nullptr;
	// The last argument follows the input state, as the markup flag in Draw does, so that text
	// being edited is measured the way it is printed. Without a drawer or font the width is 0 and
	// FitText cuts nothing for a width of zero or more.
	return font ? font->GetTextWidth(aText, aLength, myInputState != INPUT_EDITING) : 0.0f;
}

QC_Str<char16_t> QG_Editable::FitText(const QC_Str<char16_t>& aText, f32 aWidth, bool aFromStartFlag) const
{
	const s32 length = s32(aText.GetLength());
	// The piece grows by one character until it is too wide, and the piece before that is
	// returned. With characters 0.1 wide and a width of 0.25, the third brings it to 0.3, so two
	// are returned. A negative width gives an empty text, which callers in QG_TextInput rely on
	// when no room is left.
	for (s32 count = 1; count <= length; ++count)
	{
		const char16_t* start = aFromStartFlag ? aText.GetText() : aText.GetText() + length - count;
		if (GetTextWidthOf(start, count) > aWidth)
			return aFromStartFlag ? aText.Left(count - 1) : aText.Right(count - 1);
	}
	return aText;
}

bool QG_Editable::OnKey(s32 aKey)
{
	// A field that is not editable swallows its keys without reaching AfterKey, except the four
	// vertical ones, which go through for a derived class that scrolls.
	if (!myIsEditableFlag && aKey != KEY_UP && aKey != KEY_DOWN && aKey != KEY_PAGE_UP && aKey != KEY_PAGE_DOWN)
		return true;
	const s32 length = s32(myText.GetLength());
	if (!IsSpecialKey(aKey))
	{
		s32 character = aKey;
		if (myUpperCaseFlag)
			character = s32(std::towupper(wint_t(character)));
		const bool digitFlag = character >= '0' && character <= '9';
		// In a numeric field a minus is accepted only while the text is empty; moving the caret to
		// the start of existing digits does not allow one.
		const bool minusFlag = character == '-' && !myPositiveNumbersOnlyFlag && length == 0;
		// A refused character still returns true, so the key counts as handled, but AfterKey is
		// skipped: it would take the character left of the caret for a newly typed one.
		if (character < 32 || character > 0xFFFF || (myIsNumericFlag && !digitFlag && !minusFlag))
			return true;
		if (!InsertChar(char16_t(character), myCursorPos))
			return true;
	}
	else
	{
		switch (aKey)
		{
		case KEY_BACKSPACE:
			// Erase takes the count first, then the position. The caret steps back before the
			// call: in "abcd" with the caret at 3, "c" is removed and the caret ends at 2.
			if (length > 0 && myCursorPos > 0)
				myText.Erase(1, --myCursorPos);
			break;
		case KEY_DELETE:
			if (myCursorPos < length)
				myText.Erase(1, myCursorPos);
			break;
		case KEY_ENTER:
			myEnterPendingFlag = true;
			// DropFocus, which the text input calls from OnEnterKey, does not go through
			// SetKeyboardFocus, so this state is not reset to idle there and the screen can still
			// read it.
			myInputState = INPUT_ENTER;
			OnEnterKey();
			break;
		case KEY_ESCAPE:
			DropFocus();
			myInputState = INPUT_ESCAPE;
			OnEscapeKey();
			break;
		case KEY_LEFT:
			if (myCursorPos > 0)
				--myCursorPos;
			break;
		case KEY_RIGHT:
			if (myCursorPos < length)
				++myCursorPos;
			break;
		case KEY_HOME: myCursorPos = 0; break;
		case KEY_END: myCursorPos = length; break;
		case KEY_CLEAR_LEFT:
			if (length > 0)
			{
				myText.Erase(myCursorPos, 0);
				myCursorPos = 0;
			}
			break;
		default: break;
		}
	}
	// This also runs for special keys that changed nothing, such as backspace at the start of the
	// text, so an override must cope with an unchanged text.
	AfterKey(aKey);
	return true;
}

void QG_Editable::AfterKey(s32 /*aKey*/) {}

void QG_Editable::PrivSetFocus(bool aFocusFlag, bool anImeFlag)
{
	QI_Input* input = QI_Input::GetInstance();
	if (aFocusFlag)
	{
		if (myIsEditableFlag)
			myInputState = INPUT_EDITING;
		if (input)
			(void)input->SetImeEnabled(anImeFlag);
	}
	else
	{
		myInputState = INPUT_IDLE;
		if (input)
			(void)input->SetImeEnabled(false);
	}
	// The candidate box opens against the field, and only with the input method on.
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	if (aFocusFlag && anImeFlag)
	{
		const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
		drawer->ShowImeCandidates(rect, myFont);
	}
	else
		drawer->HideImeCandidates();
}

void QG_Editable::SetKeyboardFocus(bool aFocusFlag)
{
	PrivSetFocus(aFocusFlag, true);
}

void QG_Editable::OnMouseOver(QG_Event& anEvent)
{
	QG_Widget::OnMouseOver(anEvent);
	QG_Device* device = anEvent.myDevice;
	QG_Manager* manager = locManager(this);
	// The release is handled before the press, because myFocusAtPress must still be the value of
	// the press that this release ends; a press in the same frame then records a new one.
	if (device && device->WasButtonReleased(0) && anEvent.myPressedWidget == this)
	{
		// The click's end takes the keyboard focus, unless its press gave
		// the focus to another widget: a screen the press opened (a double
		// click on a list's row) keeps the focus on its own field.
		QG_Widget* focus = manager ? manager->myFocusWidget : nullptr;
		if (manager && (!focus || focus == myFocusAtPress))
			(void)manager->SetFocusWidget(this);
		anEvent.myFlags |= QG_Event::FLAG_PRESS_TAKEN;
		// A finished click discards a waiting Enter, so the change notification below is not added
		// to the event of the click.
		myEnterPendingFlag = false;
	}
	if (device && device->WasButtonPressed(0))
	{
		anEvent.myNewPressedWidget = this;
		myFocusAtPress = manager ? manager->myFocusWidget : nullptr;
	}
	if (myEnterPendingFlag)
	{
		anEvent.myFlags |= QG_Event::FLAG_CHANGE_NOTIFY;
		anEvent.myWidgetId = myId;
		myEnterPendingFlag = false;
	}
}

void QG_Editable::OnMouseLeave(QG_Event& anEvent)
{
	QG_Widget::OnMouseLeave(anEvent);
	if (!myEnterPendingFlag)
		return;
	// The flag is cleared before the checks below, so an Enter in an inactive GUI is dropped and
	// not delivered late.
	myEnterPendingFlag = false;
	QG_Gui* gui = GetGui();
	if (!gui || !gui->myActiveFlag || !gui->myHandler)
		return;
	QG_Event event(gui->myManager, nullptr);
	event.myFlags = QG_Event::FLAG_CHANGE_NOTIFY;
	event.myWidgetId = myId;
	event.SetGuiId(QG_Event::NoGuiId());
	(void)gui->myHandler->HandleEvent(event);
}

// --- QG_TextInput ---

bool QG_TextInput::Init(const QG_WidgetDefinition& aDefinition)
{
	(void)QG_Editable::Init(aDefinition);
	// This must follow the base Init, which copies the flag from the definition and would
	// overwrite it.
	myIsEditableFlag = true;
	return true;
}

void QG_TextInput::SetText(const char16_t* aText)
{
	// The text is taken as given: neither the maximum length nor the numeric filter applies here.
	// Null counts as empty.
	myText = aText ? aText : u"";
	myCursorPos = s32(myText.GetLength());
	myVisibleText = FitText(myText, PrivUsableWidth(), false);
	myVisibleCursorPos = s32(myVisibleText.GetLength());
}

void QG_TextInput::Clear()
{
	myText.Clear();
	myVisibleText.Clear();
	myCursorPos = 0;
	myVisibleCursorPos = 0;
}

QC_Str<char16_t> QG_TextInput::Shown(const QC_Str<char16_t>& aText) const
{
	if (!myPasswordFlag)
		return aText;
	QC_Str<char16_t> masked;
	// One star stands for each character, so caret positions in the slice stay valid in the masked
	// text.
	for (u32 i = 0; i < aText.GetLength(); ++i)
		masked.AppendChar(u'*');
	return masked;
}

void QG_TextInput::SetKeyboardFocus(bool aFocusFlag)
{
	// A password field never opens the input method: its composition would
	// show the secret in clear.
	PrivSetFocus(aFocusFlag, !myPasswordFlag);
}

bool QG_TextInput::CopyForContextMenu(QC_Str<char16_t>& aMenuTextOut) const
{
	if (myPasswordFlag)
		aMenuTextOut.Clear();
	else
		aMenuTextOut = myText;
	return true;
}

bool QG_TextInput::OnContextMenu(QG_Event& /*anEvent*/)
{
	// A password field hands the menu an empty text.
	return CopyForContextMenu(myContextMenu.myUserText);
}

void QG_TextInput::OnEnterKey()
{
	DropFocus();
}

void QG_TextInput::PrivComplete(const QC_Str<char16_t>& anAfter, f32 aWidth)
{
	myVisibleText += FitText(anAfter, aWidth, true).GetText();
}

// Keeps the slice a continuous run of myText, with myVisibleCursorPos marking the same place in it
// as myCursorPos does in the whole text. Where possible the slice stays still and only the caret
// moves.
void QG_TextInput::AfterKey(s32 aKey)
{
	if (!myIsEditableFlag)
		return;
	const f32 w = PrivUsableWidth();
	const s32 length = s32(myText.GetLength());
	const QC_Str<char16_t> before = myText.Left(myCursorPos);
	const QC_Str<char16_t> after = myText.Right(length - myCursorPos);
	const s32 sliceLength = s32(myVisibleText.GetLength());
	if (!IsSpecialKey(aKey))
	{
		if (myVisibleCursorPos >= sliceLength)
		{
			// With the caret at the slice's end, the new character enters on the right and old
			// ones leave on the left. If "bcd" of "abcd" is shown and "e" is typed, the candidate
			// is "bcde", cut to "cde" when three characters fit.
			myVisibleText = FitText(before.Right(sliceLength + 1), w, false);
			myVisibleCursorPos = s32(myVisibleText.GetLength());
		}
		else
		{
			// Inside the slice the left part stays where it is, and characters pushed past the
			// right edge are lost when the rest is refilled.
			QC_Str<char16_t> slice = myVisibleText.Left(myVisibleCursorPos);
			slice += before.Right(1).GetText();
			myVisibleText = slice;
			++myVisibleCursorPos;
			PrivComplete(after, w - PrivWidth(myVisibleText));
		}
		return;
	}
	switch (aKey)
	{
	case KEY_BACKSPACE:
		if (PrivWidth(before) < w)
		{
			myVisibleText = before;
			myVisibleCursorPos = s32(myVisibleText.GetLength());
			PrivComplete(after, w - PrivWidth(myVisibleText));
		}
		else
		{
			// The part right of the caret keeps its place while the left part is refilled from
			// hidden text. With room for four characters, "efgh" at the end of "abcdefgh" becomes
			// "defg" after a backspace.
			const QC_Str<char16_t> right = myVisibleText.Right(sliceLength - myVisibleCursorPos);
			myVisibleText = FitText(before.Right(sliceLength), w - PrivWidth(right), false);
			myVisibleCursorPos = s32(myVisibleText.GetLength());
			myVisibleText += right.GetText();
		}
		break;
	case KEY_DELETE:
		myVisibleText = myVisibleText.Left(myVisibleCursorPos);
		PrivComplete(after, w - PrivWidth(myVisibleText));
		break;
	case KEY_LEFT:
		if (myVisibleCursorPos == 0)
		{
			// Leaving the slice on the left scrolls by a quarter of the width instead of one
			// character. With room for eight and the caret now at 4 in "abcdefghijkl", the slice
			// becomes "cdefghij" with its caret at 2.
			myVisibleText = FitText(before, w * 0.25f, false);
			myVisibleCursorPos = s32(myVisibleText.GetLength());
			PrivComplete(after, w - PrivWidth(myVisibleText));
		}
		else
			--myVisibleCursorPos;
		break;
	case KEY_RIGHT:
		if (myVisibleCursorPos < sliceLength)
			++myVisibleCursorPos;
		else if (myCursorPos < length)
		{
			// The mirror case gives three quarters of the width to the text after the caret. That
			// part is measured first, because the left part gets what remains.
			const QC_Str<char16_t> shown = FitText(after, w * 0.75f, true);
			myVisibleText = FitText(before, w - PrivWidth(shown), false);
			myVisibleCursorPos = s32(myVisibleText.GetLength());
			myVisibleText += shown.GetText();
		}
		break;
	case KEY_HOME:
		myVisibleText = FitText(myText, w, true);
		myVisibleCursorPos = 0;
		break;
	case KEY_END:
		if (PrivWidth(myText) < w)
			myVisibleText = myText;
		else
			myVisibleText = FitText(myText, PrivWidth(myVisibleText), false);
		myVisibleCursorPos = s32(myVisibleText.GetLength());
		break;
	case KEY_CLEAR_LEFT:
		myVisibleText = after;
		myVisibleCursorPos = 0;
		break;
	default: break;
	}
}

void QG_TextInput::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	QG_Widget::Draw();
	const f32 fontHeight = drawer->GetFontLineHeight(myFont);
	const f32 pixel = 1.0f / f32(drawer->GetScreenWidth() > 0 ? drawer->GetScreenWidth() : 1024);
	const f32 clip[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	f32 rect[4] = {myX + 10.0f * pixel, myY + (GetHeight() - fontHeight) / 2.0f, myX + GetWidth(), myY + GetHeight()};
	const bool markupFlag = !(myIsEditableFlag && myInputState == INPUT_EDITING);
	const u32 color = GetState() == STATE_DISABLED ? 0xA0000000u : 0u;
	const QC_Str<char16_t> left = myVisibleText.Left(myVisibleCursorPos);
	const QC_Str<char16_t> right = myVisibleText.Right(s32(myVisibleText.GetLength()) - myVisibleCursorPos);
	if (!(myIsEditableFlag && HasFocus()))
	{
		drawer->PrintText(myFont, rect, Shown(myVisibleText).GetText(), clip, color, myAlpha, markupFlag, false);
		return;
	}
	const QI_Input* input = QI_Input::GetInstance();
	const char16_t* composition = input && !myPasswordFlag ? input->GetComposition() : u"";
	if (!composition[0])
	{
		drawer->PrintText(myFont, rect, locWithCaret(Shown(left), Shown(right)).GetText(), clip, color, myAlpha,
			markupFlag, false);
		return;
	}
	const QC_Str<char16_t> shownLeft = Shown(left);
	drawer->PrintText(myFont, rect, shownLeft.GetText(), clip, color, myAlpha, markupFlag, false);
	const QC_Str<char16_t> typed = composition;
	// The input is not null here: without it the composition is empty and the function has already
	// returned.
	const s32 caret = input->GetCompositionCursor();
	const s32 split = caret < 0 ? 0 : (caret > s32(typed.GetLength()) ? s32(typed.GetLength()) : caret);
	const QC_Str<char16_t> composed = locWithCaret(typed.Left(split), typed.Right(s32(typed.GetLength()) - split));
	// Three pieces are printed side by side: the text left of the caret, the composition with its
	// own caret, and the rest. A left part 0.1 wide starting at 0.2 puts the composition at 0.3
	// plus one pixel.
	rect[0] += GetTextWidthOf(shownLeft.GetText(), -1) + pixel;
	const f32 composedRight = rect[0] + GetTextWidthOf(composed.GetText(), -1);
	const f32 composedRect[4] = {rect[0], rect[1], composedRight + 10.0f * pixel, rect[3]};
	drawer->PrintText(myFont, composedRect, composed.GetText(), clip, 0xFFFF0000u, myAlpha, false, false);
	if (myVisibleCursorPos < s32(myVisibleText.GetLength()))
	{
		const f32 restRect[4] = {composedRight, rect[1], composedRight + 0.3f, rect[3]};
		drawer->PrintText(myFont, restRect, Shown(right).GetText(), clip, color, myAlpha, markupFlag, false);
	}
}
