// The text list: items, scrolling and selection, the pointer (selection,
// scroll-bar buttons with auto-repeat on an injected clock, the track, the
// knob), the keys, and the guards of a font without line height and a knob
// without travel.
#include "QG_EditWidgetTestSupport.h"

#include "QG_Button.h"
#include "QG_TextList.h"
#include "QI_Time.h"

namespace
{
	const char* const EDIT_LIST_GUI = "				PLP_TextList Chat\n				{\n"
									  "					myXPos 100\n					myYPos 100\n"
									  "					myWidth 300\n					myHeight 100\n" QG_EDIT_LIST_LOOKS
									  "				}\n";


	std::vector<std::string> QG_ListItems(QG_TextList& aList)
	{
		std::vector<std::string> items;
		for (const QC_Str<char16_t>& item : aList.myItems)
			items.push_back(QG_EditWidgetTest::Narrow(item.GetText()));
		return items;
	}
}

TEST_F(QG_EditWidgetTest, TextListItemsScrollingAndSelection)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	const s32 visible = list->GetVisibleLines();
	ASSERT_GE(visible, 2);
	EXPECT_TRUE(list->IsScrolledToBottom());

	// The scroll bar comes exactly when the lines no longer fit.
	for (s32 i = 0; i <= visible; ++i)
	{
		EXPECT_FALSE(list->IsScrollable()) << i;
		(void)list->AddItem(0xFF000000u, i, u"line");
	}
	EXPECT_TRUE(list->IsScrollable());
	EXPECT_EQ(list->myTotalLines, visible + 1);
	// The knob never takes more than half the track.
	const f32 track = list->GetHeight() - list->GetUpButton()->GetHeight() - list->GetDownButton()->GetHeight();
	EXPECT_LE(list->GetKnob()->GetHeight(), track / 2.0f + 1e-6f);
	list->ScrollToBottom();
	EXPECT_EQ(list->myScrollPos, 1);
	EXPECT_TRUE(list->IsScrolledToBottom());

	// A user-data word holds a pointer whole.
	static s32 anObject = 0;
	const intptr_t pointer = reinterpret_cast<intptr_t>(&anObject);
	EXPECT_EQ(list->GetItemData(list->AddItem(0, pointer, u"pointer")), pointer);
	EXPECT_EQ(list->GetItemData(99), 0);

	// Removal moves the selection with its item; the last one leaves none.
	list->Clear();
	EXPECT_FALSE(list->IsScrollable());
	for (const char16_t* text : {u"a", u"b", u"c"})
		(void)list->AddItem(0, 0, text);
	EXPECT_TRUE(list->SetSelectedIndex(2));
	EXPECT_TRUE(list->RemoveItem(2));
	EXPECT_EQ(list->GetSelectedIndex(), 1);
	EXPECT_TRUE(list->RemoveItem(0));
	EXPECT_EQ(list->GetSelectedIndex(), 0);
	EXPECT_EQ(Narrow(list->myText.GetText()), "b");
	EXPECT_TRUE(list->RemoveItem(0));
	EXPECT_EQ(list->GetSelectedIndex(), -1);
	EXPECT_FALSE(list->RemoveItem(0));

	// Sorted insertion is case-insensitive, ties in insertion order.
	for (const char16_t* text : {u"b", u"a", u"B"})
		(void)list->AddItemSorted(0, text);
	EXPECT_EQ(QG_ListItems(*list), std::vector<std::string>({"a", "b", "B"}));
	list->DisableItem(1);
	EXPECT_TRUE(list->SetSelectedIndex(0));
	EXPECT_FALSE(list->SetSelectedIndex(1));
	EXPECT_EQ(list->GetSelectedIndex(), 0);
	EXPECT_FALSE(list->SetSelectedIndex(3));

	// A literal backslash-n breaks the line only in an editable list of more
	// than one line.
	list->Clear();
	(void)list->AddItem(0, 0, u"one\\ntwo");
	list->myIsEditableFlag = true;
	(void)list->AddItem(0, 0, u"one\\ntwo");
	EXPECT_EQ(QG_ListItems(*list), std::vector<std::string>({"one\\ntwo", "one/two"}));
	EXPECT_EQ(list->GetNumLines(1, true), 2);
}

// A font the drawer does not have gives no line height: the list shows no
// lines and neither measuring, adding, hit-testing nor drawing divides by it.
TEST_F(QG_EditWidgetTest, TextListWithoutLineHeightDrawsNothing)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	list->myListFont = 99;
	EXPECT_EQ(list->GetLineHeight(), 0.0f);
	EXPECT_EQ(list->GetVisibleLines(), 0);
	for (s32 i = 0; i < 3; ++i)
		(void)list->AddItem(0, i, u"item");
	list->ScrollToBottom();
	(void)TakeTexts();
	list->Draw();
	Frame(150, 110, true);
	EXPECT_EQ(list->GetSelectedIndex(), -1);
	EXPECT_TRUE(TakeTexts().empty());
}

// A context menu over a line selects it and hands the menu its index and
// text; a second request at the same spot opens no menu. Over a server list
// the menu also gets the column under the pointer.
TEST_F(QG_EditWidgetTest, ContextMenusGetTheLineAndColumnUnderThePointer)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	for (s32 i = 0; i < 5; ++i)
		(void)list->AddItem(0xFF000000u, i, (u"item " + std::u16string(1, char16_t('a' + i))).c_str());
	const f32 lineHeight = list->GetLineHeight() * 768.0f;
	Frame(150, 100.0f + 5.0f + 1.5f * lineHeight, false);
	QG_Event event(myManager, &myDevice);
	ASSERT_TRUE(list->OnContextMenu(event));
	EXPECT_EQ(list->GetSelectedIndex(), 1);
	EXPECT_EQ(list->myContextMenu.myUserValueA, 1);
	EXPECT_EQ(Narrow(list->myContextMenu.myUserText.GetText()), "item b");
	QG_Event again(myManager, &myDevice);
	EXPECT_FALSE(list->OnContextMenu(again));
}

// While the animator moves and shrinks a scrollable list, its scroll bar is
// drawn at its authored place moved by the animation's offset, full height,
// with the animated alpha; the parts stay where a click finds them.
TEST_F(QG_EditWidgetTest, AnAnimatedListDrawsItsScrollBarMovedAndKeepsItsPartsInPlace)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	for (s32 i = 0; !list->IsScrollable(); ++i)
		(void)list->AddItem(0xFF000000u, i, u"line");
	list->Draw();
	(void)TakeTexts();
	const QG_Button* parts[3] = {list->GetUpButton(), list->GetDownButton(), list->GetKnob()};
	f32 rest[3][2];
	for (s32 p = 0; p < 3; ++p)
	{
		rest[p][0] = parts[p]->myX;
		rest[p][1] = parts[p]->myY;
	}
	const f32 dx = 50.0f / 1024.0f;
	const f32 dy = 20.0f / 768.0f;
	list->myAnimBase = {list->myX, list->myY, list->myWidth, list->myHeight, 1.0f, 1.0f};
	list->myAnimCurrent = {list->myX + dx, list->myY + dy, list->myWidth, 0.5f * list->myHeight, 0.5f, 1.0f};
	list->myAnimatedFlag = true;
	list->DrawAnimated();

	const s32 track = myDrawer->GetPrefabIndex("Track");
	const s32 arrow = myDrawer->GetPrefabIndex("Arrow");
	std::vector<QG_DrawCommand> tracks;
	std::vector<QG_DrawCommand> arrows;
	for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(false))
	{
		if (command.myKind == QG_DrawCommand::KIND_PREFAB && command.myPrefab == track)
			tracks.push_back(command);
		if (command.myKind == QG_DrawCommand::KIND_PREFAB && command.myPrefab == arrow)
			arrows.push_back(command);
	}
	myDrawer->Flush();
	ASSERT_EQ(tracks.size(), 1u);
	EXPECT_NEAR(tracks[0].myRect[0] * 1024.0f, 100.0f + 300.0f - 20.0f + 50.0f, 0.01f);
	EXPECT_NEAR(tracks[0].myRect[1] * 768.0f, 120.0f, 0.01f);
	EXPECT_NEAR(tracks[0].myRect[3] * 768.0f, 220.0f, 0.01f);
	EXPECT_EQ(tracks[0].myColor >> 24, 127u);
	ASSERT_EQ(arrows.size(), 2u);
	for (s32 p = 0; p < 2; ++p)
	{
		EXPECT_NEAR(arrows[size_t(p)].myRect[0], rest[p][0] + dx, 1e-5f) << p;
		EXPECT_NEAR(arrows[size_t(p)].myRect[1], rest[p][1] + dy, 1e-5f) << p;
	}
	for (s32 p = 0; p < 3; ++p)
	{
		EXPECT_EQ(parts[p]->myX, rest[p][0]) << p;
		EXPECT_EQ(parts[p]->myY, rest[p][1]) << p;
	}
	EXPECT_EQ(list->myHeight, list->myAnimBase.myHeight);
}

// While its context menu holds entries the list leaves the pointer to the
// menu: a click on a line selects nothing and the wheel scrolls nothing.
// Without entries the same frame selects the line.
TEST_F(QG_EditWidgetTest, AListWithMenuEntriesLeavesThePointerToTheMenu)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	for (s32 i = 0; i < 20; ++i)
		(void)list->AddItem(0xFF000000u, i, u"item");
	ASSERT_TRUE(list->IsScrollable());
	const f32 rowY = 100.0f + 5.0f + 1.5f * list->GetLineHeight() * 768.0f;
	(void)list->myContextMenu.AddItem(u"Copy", 1, true);
	for (bool entriesFlag : {true, false})
	{
		if (!entriesFlag)
			list->myContextMenu.Close();
		list->SetScrollPosition(0);
		myDevice.Frame(150, rowY, false, false, 1);
		QG_Event wheel(myManager, &myDevice);
		list->OnMouseOver(wheel);
		EXPECT_EQ(list->myScrollPos, entriesFlag ? 0 : 1) << entriesFlag;
		list->SetScrollPosition(0);
		myDevice.Frame(150, rowY, true, false);
		QG_Event press(myManager, &myDevice);
		list->OnMouseOver(press);
		myDevice.Frame(150, rowY, false, false);
		EXPECT_EQ(list->GetSelectedIndex(), entriesFlag ? -1 : 1) << entriesFlag;
		EXPECT_EQ((press.myFlags & QG_Event::FLAG_SELECTION_CHANGED) != 0, !entriesFlag) << entriesFlag;
	}
}

// The pointer: a click selects a line once (one select sound, the selection
// flag), the down button scrolls at the press, after 0.25 s and then every
// 0.1 s while held, the wheel scrolls a line, the track pages V - 1 lines, a
// knob without travel stays at the top.
TEST_F(QG_EditWidgetTest, TextListPointerTable)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	for (s32 i = 0; i < 20; ++i)
		(void)list->AddItem(0xFF000000u, i, (u"item " + std::u16string(1, char16_t('a' + i))).c_str());
	const s32 visible = list->GetVisibleLines();
	const f32 lineHeight = list->GetLineHeight() * 768.0f;
	const f32 rowY = 100.0f + 5.0f + 1.5f * lineHeight; // inside the second line

	Frame(150, rowY, true);
	Frame(150, rowY, false);
	EXPECT_EQ(list->GetSelectedIndex(), 1);
	EXPECT_EQ(std::count(myLog.begin(), myLog.end(), "sound select.wav"), 1);

	// The down button at (380..400, 200 - 20 * 9/17 .. 200); the clock is
	// the frame clock.
	struct Step
	{
		double myTime;
		bool myLeftFlag;
		f32 myY;
		s32 myScroll;
	};
	const f32 downY = 195.0f;
	const Step steps[] = {
		{10.0, true, downY, 1}, // the press scrolls once
		{10.2, true, downY, 1},
		{10.25, true, downY, 2}, // after 0.25 s
		{10.3, true, downY, 2},
		{10.35, true, downY, 3}, // then every 0.1 s
		{10.45, true, downY, 4},
		{10.5, false, downY, 4}, // released
		{10.7, false, downY, 4},
	};
	for (const Step& step : steps)
	{
		QI_Time::ourRealCurrentTime = step.myTime;
		Frame(390, step.myY, step.myLeftFlag);
		EXPECT_EQ(list->myScrollPos, step.myScroll) << step.myTime;
	}
	// The wheel scrolls a line a step, over the rows as over the bar, and
	// stops at either end.
	struct Wheel
	{
		const char* myName;
		f32 myX;
		s32 myStart;
		s32 myWheel;
		s32 myScroll;
	};
	const s32 bottom = list->myTotalLines - visible;
	const Wheel wheels[] = {
		{"down over the rows", 150, 4, 1, 5},
		{"up over the rows", 150, 4, -1, 3},
		{"down over the bar", 390, 4, 1, 5},
		{"up at the top", 150, 0, -1, 0},
		{"down at the bottom", 150, bottom, 1, bottom},
	};
	for (const Wheel& wheel : wheels)
	{
		list->SetScrollPosition(wheel.myStart);
		Frame(wheel.myX, rowY, false, {}, wheel.myWheel);
		EXPECT_EQ(list->myScrollPos, wheel.myScroll) << wheel.myName;
	}
	Frame(150, rowY, false);
	// The track below the knob pages down by V - 1 lines.
	list->SetScrollPosition(0);
	Frame(390, 185, true);
	Frame(390, 185, false);
	EXPECT_EQ(list->myScrollPos, visible - 1 > 1 ? visible - 1 : 1);
	QI_Time::ourRealCurrentTime = 0.0;

	// The knob dragged to the bottom of its track shows the last lines.
	list->SetScrollPosition(0);
	const f32 knobY = list->GetKnob()->myY * 768.0f + 1.0f;
	Frame(390, knobY, true);
	EXPECT_EQ(myDevice.myDragWidget, list->GetKnob());
	Frame(390, 190, true);
	EXPECT_EQ(list->myScrollPos, list->myTotalLines - visible);
	myDevice.myDragWidget = nullptr;
	Frame(390, 190, false);

	// A list so short that its knob has no travel: dragging keeps line 0.
	list->SetSizeRaw(list->GetWidth(), 20.0f / 768.0f);
	list->myScrollBarWidth = 40.0f;
	list->UpdateLayout();
	list->LayoutKnob();
	EXPECT_LE(list->myScrollStep, 0.0f);
	list->myScrollableFlag = true;
	myDevice.myDragWidget = list->GetKnob();
	Frame(390, 300, true);
	EXPECT_EQ(list->myScrollPos, 0);
	myDevice.myDragWidget = nullptr;
}

// Keys: a non-editable list moves its selection (cursor down stops at the
// last item, page down too); an editable list edits the selected item in
// place, moves over wrapped lines and raises the Enter notification; with
// key navigation off every key is ignored.
TEST_F(QG_EditWidgetTest, TextListKeysTable)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	for (const char16_t* text : {u"alpha", u"beta", u"gamma", u"delta", u"epsilon", u"zeta", u"eta"})
		(void)list->AddItem(0, 0, text);
	const s32 visible = list->GetVisibleLines();

	struct Case
	{
		const char* myName;
		bool myEditableFlag;
		bool myNavigationFlag;
		s32 myStart;
		std::vector<s32> myKeys;
		s32 mySelected;
		const char* myItem; // the selected item's text after the keys
		const char16_t* myStartText = nullptr; // given to the start item first
	};
	// Five lines; the list shows three, so a page is two lines.
	ASSERT_EQ(visible, 3);
	const char16_t* const fiveLines = u"zeta\naaaaa\nbb\nc\ndddd";
	const s32 pageDown = 0 + (visible - 1 > 1 ? visible - 1 : 1);
	const Case cases[] = {
		{"down and up", false, true, 0, {QG_Editable::KEY_DOWN, QG_Editable::KEY_DOWN, QG_Editable::KEY_UP}, 1, "beta"},
		{"down on the last item", false, true, 6, {QG_Editable::KEY_DOWN}, 6, "eta"},
		{"page down stops at the last", false, true, 5, {QG_Editable::KEY_PAGE_DOWN}, 6, "eta"},
		{"page down", false, true, 0, {QG_Editable::KEY_PAGE_DOWN}, pageDown, nullptr},
		{"typing changes nothing when not editable", false, true, 1, {'x', QG_Editable::KEY_BACKSPACE}, 1, "beta"},
		{"typing edits the item", true, true, 1, {QG_Editable::KEY_END, 's', QG_Editable::KEY_HOME, QG_Editable::KEY_DELETE}, 1, "etas"},
		{"up selects the previous with the caret at its end", true, true, 2, {QG_Editable::KEY_UP, '!'}, 1, "etas!"},
		{"enter breaks the line", true, true, 0, {QG_Editable::KEY_END, QG_Editable::KEY_ENTER, 'x'}, 0, "alpha/x"},
		{"up on the second wrapped line stays in the item", true, true, 3, {QG_Editable::KEY_END, QG_Editable::KEY_ENTER, 'y', QG_Editable::KEY_UP, 'z'},
			3, "dzelta/y"},
		{"navigation off ignores keys", false, false, 4, {QG_Editable::KEY_DOWN, QG_Editable::KEY_PAGE_UP}, 4, "epsilon"},
		{"page up goes to the end of the line a page above", true, true, 6,
			{QG_Editable::KEY_DOWN, QG_Editable::KEY_DOWN, QG_Editable::KEY_DOWN, QG_Editable::KEY_DOWN,
				QG_Editable::KEY_RIGHT, QG_Editable::KEY_PAGE_UP, '!'},
			6, "zeta/aaaaa/bb!/c/dddd", fiveLines},
		{"page up stops at the start", true, true, 6,
			{QG_Editable::KEY_DOWN, QG_Editable::KEY_RIGHT, QG_Editable::KEY_RIGHT, QG_Editable::KEY_RIGHT,
				QG_Editable::KEY_PAGE_UP, '!'},
			6, "!zeta/aaaaa/bb/c/dddd", fiveLines},
		{"page down adds whole lines", true, true, 6,
			{QG_Editable::KEY_RIGHT, QG_Editable::KEY_RIGHT, QG_Editable::KEY_RIGHT, QG_Editable::KEY_PAGE_DOWN, '!'},
			6, "zeta/aaaaa/bb/!c/dddd", fiveLines},
		{"page down stops at the end", true, true, 6,
			{QG_Editable::KEY_DOWN, QG_Editable::KEY_DOWN, QG_Editable::KEY_DOWN, QG_Editable::KEY_RIGHT,
				QG_Editable::KEY_PAGE_DOWN, '!'},
			6, "zeta/aaaaa/bb/c/dddd!", fiveLines},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		list->myIsEditableFlag = c.myEditableFlag;
		list->myKeyNavigationFlag = c.myNavigationFlag;
		if (c.myStartText)
		{
			ASSERT_TRUE(list->SetItemText(c.myStart, c.myStartText));
		}
		ASSERT_TRUE(list->SetSelectedIndex(c.myStart));
		for (s32 key : c.myKeys)
			(void)list->OnKey(key);
		EXPECT_EQ(list->GetSelectedIndex(), c.mySelected);
		if (c.myItem)
		{
			QC_Str<char16_t> text;
			EXPECT_TRUE(list->GetItemText(c.mySelected, text));
			EXPECT_EQ(Narrow(text.GetText()), c.myItem);
		}
	}
	// Enter in a focused list keeps its focus and notifies the handler.
	list->myIsEditableFlag = true;
	list->myKeyNavigationFlag = true;
	(void)myManager->SetFocusWidget(list);
	myLog.clear();
	Frame(150, 120, false, {QG_Editable::KEY_ENTER});
	EXPECT_TRUE(list->HasFocus());
	EXPECT_EQ(myLog, QG_TestLog({"event Chat flags 0x40001"}));
}

// Drawing: the rows from the scroll position, one per line height; the
// selected item of an editable list shows the caret; a disabled item draws
// at alpha 0xA0 and, selected, without the highlight; the highlight of an
// enabled selection lies behind its rows.
TEST_F(QG_EditWidgetTest, TextListDrawsItsRowsAndCaret)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(EDIT_LIST_GUI, {"Chat"}));
	QG_TextList* list = Widget<QG_TextList>("Chat");
	ASSERT_NE(list, nullptr);
	for (const char16_t* text : {u"first", u"second", u"third"})
		(void)list->AddItem(0xFF102030u, 0, text);
	list->DisableItem(2);
	const s32 selection = myDrawer->GetPrefabIndex("Selection");
	const f32 lineHeight = list->GetLineHeight() * 768.0f;
	struct Case
	{
		const char* myName;
		bool myEditableFlag;
		s32 mySelected;
		s32 myCaret;
		std::vector<std::string> myTexts;
		bool myHighlightFlag;
	};
	const std::string y1 = QG_TestFormat("%.0f", double(105.0f + lineHeight));
	const std::string y2 = QG_TestFormat("%.0f", double(105.0f + 2.0f * lineHeight));
	const Case cases[] = {
		{"plain", false, 0, 0, {"110,105: first", "110," + y1 + ": second", "110," + y2 + ": third"}, true},
		{"editable with the caret", true, 1, 3, {"110,105: first", "110," + y1 + ": sec|ond", "110," + y2 + ": third"},
			true},
		{"a disabled selection has no highlight", false, 2, 0,
			{"110,105: first", "110," + y1 + ": second", "110," + y2 + ": third"}, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		list->myIsEditableFlag = c.myEditableFlag;
		list->mySelectedIndex = c.mySelected;
		list->myText = list->myItems[size_t(c.mySelected)];
		list->myCursorPos = c.myCaret;
		(void)TakeTexts();
		list->Draw();
		bool highlightFlag = false;
		std::vector<u32> colours;
		for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(false))
		{
			highlightFlag = highlightFlag || (command.myKind == QG_DrawCommand::KIND_PREFAB && command.myPrefab == selection);
			if (command.myKind == QG_DrawCommand::KIND_TEXT)
				colours.push_back(command.myColor);
		}
		EXPECT_EQ(highlightFlag, c.myHighlightFlag);
		EXPECT_EQ(colours, std::vector<u32>({0xFF102030u, 0xFF102030u, 0xA0102030u}));
		EXPECT_EQ(TakeTexts(), c.myTexts);
	}
	// An empty selected item of an editable list draws only the caret.
	list->myIsEditableFlag = true;
	ASSERT_TRUE(list->SetItemText(0, u""));
	ASSERT_TRUE(list->SetSelectedIndex(0));
	(void)TakeTexts();
	list->Draw();
	const std::vector<std::string> texts = TakeTexts();
	ASSERT_FALSE(texts.empty());
	EXPECT_EQ(texts[0], "110,105: |");
}
