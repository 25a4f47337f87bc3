// QG_Editable, the base of every widget that edits one wide text with a
// caret (the text input, the text list), and QG_TextInput ("PLP_TextInput"),
// the single-line input field.
//
// The editable turns the GUI key codes the manager hands to the focus widget
// into edits, filters what may be typed (digits only, no minus sign, a
// maximum length, upper-casing), switches the input method with the keyboard
// focus and tells the screen handler of an Enter. The text input shows the
// slice of its text that fits its width around the caret, draws the caret as
// a "|" inside the text and may mask its text as a password: a password field
// keeps the input method off and hands its text to no context menu.
#pragma once

#include "QG_Widget.h"

#include "QC_Str.h"

struct QG_WidgetDefinition;

class QG_Editable : public QG_Widget
{
public:
	// GUI key codes (QG_Manager::TranslateKey); every other code is a
	// character.
	enum : s32
	{
		KEY_BACKSPACE = -100,
		KEY_DELETE = -99,
		KEY_ENTER = -98,
		KEY_ESCAPE = -97,
		KEY_LEFT = -96,
		KEY_RIGHT = -95,
		KEY_UP = -94,
		KEY_DOWN = -93,
		KEY_HOME = -92,
		KEY_END = -91,
		KEY_TAB = -90,
		KEY_CLEAR_LEFT = -89, // control+backspace
		KEY_PAGE_UP = -88,
		KEY_PAGE_DOWN = -87,
	};
	enum : s32
	{
		INPUT_IDLE = 0,
		INPUT_EDITING = 1,
		INPUT_ENTER = 2,
		INPUT_ESCAPE = 3,
	};

	QG_Editable(s32 anId, QG_Gui* aGui);

	static bool IsSpecialKey(s32 aKey) { return aKey >= KEY_BACKSPACE && aKey <= KEY_PAGE_DOWN; }

	// The widget part, the state, the editable, numeric and positive flags,
	// the font and the maximum length (0 in the file: no limit). True.
	bool Init(const QG_WidgetDefinition& aDefinition);
	const char16_t* GetText() const { return myText.GetText(); }
	void SetMaxLength(s32 aLength) { myMaxLength = aLength; }
	// INPUT_IDLE, INPUT_EDITING, or the INPUT_ENTER or INPUT_ESCAPE of the
	// last key until the screen takes it (ResetInputState).
	s32 GetInputState() const { return myInputState; }
	void ResetInputState() { myInputState = INPUT_IDLE; }
	// Digits only, no minus sign.
	void SetNumericOnly();
	void SetNotEditable() { myIsEditableFlag = false; }
	// Puts the character at aPos and the caret behind it; false (the text
	// unchanged) when not editable or beyond the maximum length.
	bool InsertChar(char16_t aChar, s32 aPos);
	// True without a limit or within it; otherwise the GUI error sound.
	bool CheckMaxLength();
	// Clears the manager's focus when it is this widget, telling nobody.
	void DropFocus();
	bool HasFocus();
	// The first (or last) characters of aText that fit aWidth (screen
	// fraction) in the widget's font.
	QC_Str<char16_t> FitText(const QC_Str<char16_t>& aText, f32 aWidth, bool aFromStartFlag) const;
	f32 GetTextWidthOf(const char16_t* aText, s32 aLength) const;

	bool OnKey(s32 aKey) override;
	void SetKeyboardFocus(bool aFocusFlag) override;
	void OnMouseOver(QG_Event& anEvent) override;
	void OnMouseLeave(QG_Event& anEvent) override;
	// After each key OnKey handled (an inserted character or a special key).
	virtual void AfterKey(s32 aKey);
	virtual void OnEnterKey() {}
	virtual void OnEscapeKey() {}

	QC_Str<char16_t> myText;
	s32 myCursorPos = 0;
	s32 myMaxLength = -1;
	s32 myFont = -1;
	s32 myInputState = INPUT_IDLE;
	bool myIsEditableFlag = false;
	bool myKeyNavigationFlag = true;
	bool myIsNumericFlag = false;
	bool myPositiveNumbersOnlyFlag = false;
	bool myEnterPendingFlag = false;
	bool myUpperCaseFlag = false;
	// The focus widget when the left button last went down over this
	// widget (only compared, never followed).
	const QG_Widget* myFocusAtPress = nullptr;

protected:
	// The focus state and the input method (on only with anImeFlag).
	void PrivSetFocus(bool aFocusFlag, bool anImeFlag);
};

class QG_TextInput : public QG_Editable
{
public:
	QG_TextInput(s32 anId, QG_Gui* aGui) : QG_Editable(anId, aGui) {}

	// The editable's Init with the editable flag forced on. True.
	bool Init(const QG_WidgetDefinition& aDefinition);
	// The factory's entry: Init.
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	// The caret at the end, the slice rebuilt from the end.
	void SetText(const char16_t* aText);
	void Clear();
	s32 GetVisibleLength() const { return s32(myVisibleText.GetLength()); }
	// The text the field draws for a part of the slice: masked as "*" for a
	// password.
	QC_Str<char16_t> Shown(const QC_Str<char16_t>& aText) const;

	void SetKeyboardFocus(bool aFocusFlag) override;
	// The text goes into aMenuTextOut for the context menu; a password field
	// hands over nothing. True.
	bool CopyForContextMenu(QC_Str<char16_t>& aMenuTextOut) const;
	bool OnContextMenu(QG_Event& anEvent) override;
	void Draw() override;
	void AfterKey(s32 aKey) override;
	// Drops the keyboard focus.
	void OnEnterKey() override;

	QC_Str<char16_t> myVisibleText;
	s32 myVisibleCursorPos = 0;
	bool myPasswordFlag = false;

private:
	f32 PrivUsableWidth() const { return GetWidth() - 0.02f; }
	f32 PrivWidth(const QC_Str<char16_t>& aText) const { return GetTextWidthOf(aText.GetText(), -1); }
	// Appends the start of the text right of the caret that fits aWidth.
	void PrivComplete(const QC_Str<char16_t>& anAfter, f32 aWidth);
};
