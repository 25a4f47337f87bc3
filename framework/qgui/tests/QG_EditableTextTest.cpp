// The editable text and the text input: the key table (typing, caret moves,
// deletions, the maximum length, the numeric filter, upper-casing), the
// visible slice around the caret, password masking with the input method kept
// off, and the focus and Enter through the manager.
#include "QG_EditWidgetTestSupport.h"

#include "QG_EditableText.h"
#include "QI_Input.h"

#include <cstring>

namespace
{
	// An input object with a composition in progress; it logs the input
	// method switches.
	class QG_EditFakeInput : public QI_Input
	{
	public:
		QG_EditFakeInput() { ourInstance = this; }
		~QG_EditFakeInput() override { ourInstance = nullptr; }
		bool SetImeEnabled(bool aEnabledFlag) override
		{
			mySwitches.push_back(aEnabledFlag);
			return true;
		}
		void SetComposition(const char16_t* aText, s32 aCursor)
		{
			myComposition = aText;
			myCompositionCursor = aCursor;
		}
		// Two candidates, the second selected.
		void SetCandidates()
		{
			const char16_t candidates[] = u"one\0two";
			std::memcpy(myCandidates, candidates, sizeof(candidates));
			myCandidateCount = 2;
			myCandidateSelection = 1;
		}
		std::vector<bool> mySwitches;
	};

	const char* const EDIT_INPUT_GUI = "				PLP_TextInput Name\n				{\n"
									   "					myXPos 100\n					myYPos 100\n"
									   "					myWidth 200\n					myHeight 30\n"
									   "					myFont List\n					myPrefab Field\n				}\n";

}

TEST_F(QG_EditWidgetTest, EditingKeysTable)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_INPUT_GUI, {"Name"}));
	QG_TextInput* input = Widget<QG_TextInput>("Name");
	ASSERT_NE(input, nullptr);
	ASSERT_TRUE(input->myIsEditableFlag);

	struct Case
	{
		const char* myName;
		s32 myMaxLength;
		bool myNumericFlag;
		bool myPositiveFlag;
		bool myUpperFlag;
		bool myEditableFlag;
		std::vector<s32> myKeys;
		const char* myText;
		s32 myCaret;
		size_t myErrorSounds;
	};
	const Case cases[] = {
		{"typing", -1, false, false, false, true, {'a', 'b', 'c'}, "abc", 3, 0},
		{"insert after cursor left", -1, false, false, false, true, {'a', 'b', 'c', QG_Editable::KEY_LEFT, QG_Editable::KEY_LEFT, 'x'},
			"axbc", 2, 0},
		{"home and end", -1, false, false, false, true, {'a', 'b', QG_Editable::KEY_HOME, 'x', QG_Editable::KEY_END, 'y'}, "xaby", 4, 0},
		{"right stops at the end", -1, false, false, false, true, {'a', QG_Editable::KEY_RIGHT, QG_Editable::KEY_RIGHT, 'b'}, "ab", 2, 0},
		{"backspace at 0 and delete at the end", -1, false, false, false, true,
			{'a', QG_Editable::KEY_HOME, QG_Editable::KEY_BACKSPACE, QG_Editable::KEY_END, QG_Editable::KEY_DELETE}, "a", 1, 0},
		{"backspace in the middle", -1, false, false, false, true, {'a', 'b', 'c', QG_Editable::KEY_LEFT, QG_Editable::KEY_BACKSPACE},
			"ac", 1, 0},
		{"delete at the start", -1, false, false, false, true, {'a', 'b', 'c', QG_Editable::KEY_HOME, QG_Editable::KEY_DELETE}, "bc", 0, 0},
		{"control+backspace keeps the right part", -1, false, false, false, true,
			{'a', 'b', 'c', 'd', QG_Editable::KEY_LEFT, QG_Editable::KEY_LEFT, QG_Editable::KEY_CLEAR_LEFT}, "cd", 0, 0},
		{"a sixth character over the maximum 5", 5, false, false, false, true, {'a', 'b', 'c', 'd', 'e', 'f'}, "abcde",
			5, 1},
		{"the maximum in the middle keeps the caret", 2, false, false, false, true, {'a', 'b', QG_Editable::KEY_LEFT, 'x'}, "ab",
			1, 1},
		{"numeric: minus only into an empty field", -1, true, false, false, true, {'-', '1', '-', 'a', '2'}, "-12", 3,
			0},
		{"numeric: minus after a digit dropped", -1, true, false, false, true, {'1', '-'}, "1", 1, 0},
		{"positive only: no minus", -1, true, true, false, true, {'-', '5'}, "5", 1, 0},
		{"control characters dropped", -1, false, false, false, true, {1, 31, 'a'}, "a", 1, 0},
		{"upper-cased", -1, false, false, true, true, {'a', 0xE9, 'b'}, "A#B", 3, 0},
		{"not editable ignores typing and editing", -1, false, false, false, false,
			{'a', QG_Editable::KEY_BACKSPACE, QG_Editable::KEY_HOME}, "", 0, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		input->Clear();
		input->myMaxLength = c.myMaxLength;
		input->myIsNumericFlag = c.myNumericFlag;
		input->myPositiveNumbersOnlyFlag = c.myPositiveFlag;
		input->myUpperCaseFlag = c.myUpperFlag;
		input->myIsEditableFlag = c.myEditableFlag;
		myLog.clear();
		for (s32 key : c.myKeys)
			EXPECT_TRUE(input->OnKey(key));
		mySounds.Listen();
		EXPECT_EQ(Narrow(input->GetText()), c.myText);
		EXPECT_EQ(input->myCursorPos, c.myCaret);
		EXPECT_EQ(size_t(std::count(myLog.begin(), myLog.end(), "sound error.wav")), c.myErrorSounds);
	}
}

// A text wider than the field keeps the caret at the slice's right end;
// cursor left past the slice's left edge shows a quarter field of earlier
// text; home and end show the two ends.
TEST_F(QG_EditWidgetTest, TextInputSliceFollowsTheCaret)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_INPUT_GUI, {"Name"}));
	QG_TextInput* input = Widget<QG_TextInput>("Name");
	ASSERT_NE(input, nullptr);
	const f32 usable = input->GetWidth() - 0.02f;
	const std::string typed = "the quick brown fox jumps over the lazy dog";
	for (char c : typed)
		(void)input->OnKey(c);
	const std::string slice = Narrow(input->myVisibleText.GetText());
	ASSERT_LT(slice.size(), typed.size());
	EXPECT_EQ(typed.substr(typed.size() - slice.size()), slice);
	EXPECT_EQ(input->myVisibleCursorPos, s32(slice.size()));
	EXPECT_LE(input->GetTextWidthOf(input->myVisibleText.GetText(), -1), usable);
	// One more character would not have fitted.
	EXPECT_GT(input->GetTextWidthOf(input->myText.GetText() + typed.size() - slice.size() - 1, -1), usable);

	for (size_t i = 0; i < slice.size(); ++i)
		(void)input->OnKey(QG_Editable::KEY_LEFT);
	EXPECT_EQ(input->myVisibleCursorPos, 0);
	(void)input->OnKey(QG_Editable::KEY_LEFT);
	const s32 revealed = input->myVisibleCursorPos;
	EXPECT_GT(revealed, 0);
	EXPECT_LE(input->GetTextWidthOf(input->myVisibleText.GetText(), revealed), usable * 0.25f);
	EXPECT_EQ(input->myCursorPos, s32(typed.size() - slice.size()) - 1);

	(void)input->OnKey(QG_Editable::KEY_HOME);
	EXPECT_EQ(input->myVisibleCursorPos, 0);
	EXPECT_EQ(typed.rfind(Narrow(input->myVisibleText.GetText()), 0), 0u);
	(void)input->OnKey(QG_Editable::KEY_END);
	EXPECT_EQ(input->myVisibleCursorPos, input->GetVisibleLength());
	EXPECT_EQ(typed.substr(typed.size() - size_t(input->GetVisibleLength())), Narrow(input->myVisibleText.GetText()));

	input->SetText(u"short");
	EXPECT_EQ(Narrow(input->myVisibleText.GetText()), "short");
	EXPECT_EQ(input->myCursorPos, 5);
}

// A password field draws "*" for every character, with the caret; it keeps
// the input method off, draws no composition, and hands no text to a
// context menu. A plain field shows the composition in red with its caret.
TEST_F(QG_EditWidgetTest, PasswordFieldsMaskAndKeepTheInputMethodOff)
{
	QG_EditFakeInput fakeInput;
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_INPUT_GUI, {"Name"}));
	QG_TextInput* input = Widget<QG_TextInput>("Name");
	ASSERT_NE(input, nullptr);
	input->myPasswordFlag = true;
	input->SetText(u"hunter2");
	(void)TakeTexts();
	input->Draw();
	EXPECT_EQ(TakeTexts(), std::vector<std::string>({"110,99: *******"}));

	(void)myManager->SetFocusWidget(input);
	EXPECT_EQ(fakeInput.mySwitches, std::vector<bool>({false}));
	fakeInput.SetComposition(u"abc", 1);
	(void)input->OnKey(QG_Editable::KEY_LEFT);
	(void)input->OnKey(QG_Editable::KEY_LEFT);
	input->Draw();
	EXPECT_EQ(TakeTexts(), std::vector<std::string>({"110,99: *****|**"}));
	QC_Str<char16_t> menuText = u"stale";
	EXPECT_TRUE(input->CopyForContextMenu(menuText));
	EXPECT_TRUE(menuText.IsEmpty());
	QG_Event menuEvent(myManager, &myDevice);
	input->myContextMenu.myUserText = u"stale";
	EXPECT_TRUE(input->OnContextMenu(menuEvent));
	EXPECT_TRUE(input->myContextMenu.myUserText.IsEmpty());

	(void)myManager->SetFocusWidget(nullptr);
	input->myPasswordFlag = false;
	(void)myManager->SetFocusWidget(input);
	EXPECT_EQ(fakeInput.mySwitches, std::vector<bool>({false, false, true}));
	input->Draw();
	const std::vector<std::string> texts = TakeTexts();
	ASSERT_EQ(texts.size(), 3u);
	EXPECT_EQ(texts[0].substr(texts[0].find(':')), ": hunte");
	EXPECT_EQ(texts[1].substr(texts[1].find(':')), ": a|bc");
	EXPECT_EQ(texts[2].substr(texts[2].find(':')), ": r2");
	EXPECT_TRUE(input->CopyForContextMenu(menuText));
	EXPECT_EQ(Narrow(menuText.GetText()), "hunter2");
	EXPECT_TRUE(input->OnContextMenu(menuEvent));
	EXPECT_EQ(Narrow(input->myContextMenu.myUserText.GetText()), "hunter2");
}

// A press alone does not give the field the keyboard focus, the release over
// it does; Enter raises one change event with the field's id and drops the
// focus, so that the GUI is offered the enter in the same update.
TEST_F(QG_EditWidgetTest, ClickFocusesAndEnterNotifiesTheHandler)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_INPUT_GUI, {"Name"}));
	QG_TextInput* input = Widget<QG_TextInput>("Name");
	ASSERT_NE(input, nullptr);
	Frame(150, 110, true);
	EXPECT_FALSE(input->HasFocus());
	Frame(150, 110, false);
	EXPECT_TRUE(input->HasFocus());
	EXPECT_EQ(input->myInputState, QG_Editable::INPUT_EDITING);
	Frame(150, 110, false, {'o', 'k', QG_Editable::KEY_ENTER});
	EXPECT_FALSE(input->HasFocus());
	EXPECT_EQ(input->myInputState, QG_Editable::INPUT_ENTER);
	EXPECT_EQ(Narrow(input->GetText()), "ok");
	// With the pointer elsewhere the Enter still reaches the handler in the
	// same frame, through the leave.
	input->myEnterPendingFlag = false;
	(void)myManager->SetFocusWidget(input);
	Frame(600, 600, false, {QG_Editable::KEY_ENTER});
	EXPECT_EQ(myLog, QG_TestLog({"event Name flags 0x43", "event Name flags 0x20801", "event none flags 0x200000",
						 "event Name flags 0x40001", "event none flags 0x200000", "event Name flags 0x40000"}));
}

// On a slow frame the release that gives the field the focus and the
// letters typed right after it come in one update: the letters reach the
// field (keys are handed out before the pointer is), and the escape of that
// update is left to the GUI.
TEST_F(QG_EditWidgetTest, LettersTypedWithTheFocusingClickReachTheField)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_INPUT_GUI, {"Name"}));
	QG_TextInput* input = Widget<QG_TextInput>("Name");
	ASSERT_NE(input, nullptr);
	Frame(150, 110, true);
	Frame(150, 110, false, {'o', QG_Editable::KEY_ESCAPE, 'k'});
	EXPECT_TRUE(input->HasFocus());
	EXPECT_EQ(Narrow(input->GetText()), "ok");
	// Keys typed with no field taking the focus stay unused.
	(void)myManager->SetFocusWidget(nullptr);
	Frame(600, 600, false, {'x'});
	EXPECT_EQ(Narrow(input->GetText()), "ok");
}

// The input method's candidate box opens under the focused field (its left
// edge and bottom) with the field's font, and closes with the focus; a
// password field never shows it.
TEST_F(QG_EditWidgetTest, TheFocusedFieldShowsTheCandidateBoxUnlessAPassword)
{
	QG_EditFakeInput fakeInput;
	fakeInput.SetCandidates();
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_INPUT_GUI, {"Name"}));
	QG_TextInput* input = Widget<QG_TextInput>("Name");
	ASSERT_NE(input, nullptr);
	// The draws of a frame in which nothing else is queued.
	auto boxDraws = [&]() {
		(void)TakeTexts();
		myRender.myDrawOrigins.clear();
		myDrawer->Flush();
		return myRender.myDrawOrigins;
	};
	struct Case
	{
		const char* myName;
		bool myPasswordFlag;
		bool myFocusFlag;
		bool myShownFlag;
	};
	const Case cases[] = {
		{"focused field", false, true, true},
		{"focus dropped", false, false, false},
		{"focused password field", true, true, false},
	};
	for (const Case& c : cases)
	{
		input->myPasswordFlag = c.myPasswordFlag;
		(void)myManager->SetFocusWidget(c.myFocusFlag ? input : nullptr);
		const std::vector<std::pair<f32, f32>> draws = boxDraws();
		if (!c.myShownFlag)
		{
			EXPECT_TRUE(draws.empty()) << c.myName;
			continue;
		}
		ASSERT_GE(draws.size(), 2u) << c.myName << ": the box and its candidates";
		EXPECT_EQ(draws[0], std::make_pair(99.5f, 129.5f)) << c.myName << ": the box under the field";
	}
}
