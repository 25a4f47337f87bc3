// The widgets built on the text list and the small ones: the multi-column
// server list sorted by its titles, its columns and cells, the option list
// with check-box, combo and button rows, the combo box and the check box,
// driven through the manager against the handler's event log and the queued
// texts.
#include "QG_EditWidgetTestSupport.h"

#include "LogCapture.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_ComboBox.h"
#include "QG_MultiColumnTextList.h"
#include "QG_OptionList.h"

#include <fstream>

namespace
{
	const char* const LIST_WIDGETS_GUI =
		"				PLP_MultiColumnTextList Servers\n				{\n"
		"					myXPos 100\n					myYPos 100\n					myWidth 400\n					myHeight 120\n" QG_EDIT_LIST_LOOKS
		"					myTitleBarHeight 24\n					myTitleBarFont Title\n"
		"					myTitleBarUpPrefab Title\n					myColumns Name;50;Players;20;Map;30;\n"
		"				}\n"
		"				PLP_CheckBox Fog\n				{\n"
		"					myXPos 600\n					myYPos 100\n					myWidth 24\n					myHeight 24\n"
		"					myCheckedPrefab Checked\n					myUncheckedPrefab Unchecked\n"
		"				}\n"
		"				PLP_ComboBox Mode\n				{\n"
		"					myXPos 600\n					myYPos 200\n					myWidth 200\n					myHeight 30\n" QG_EDIT_LIST_LOOKS
		"					myButtonUpPrefab Field\n					myListHeight 0\n"
		"				}\n"
		"				QG_OptionList Options\n				{\n"
		"					myXPos 100\n					myYPos 400\n					myWidth 500\n					myHeight 200\n" QG_EDIT_LIST_LOOKS
		"					myItemWidth 150\n					myItemHeight 30\n					myItemSpacing 6\n"
		"					myCheckBoxWidth 24\n					myCheckBoxHeight 24\n"
		"					myCheckedPrefab Checked\n					myUncheckedPrefab Unchecked\n"
		"					myButtonUpPrefab Field\n					myComboPrefab Field\n					myListHeight 0\n"
		"				}\n";

	const std::vector<std::string> LIST_WIDGET_NAMES = {"Servers", "Fog", "Mode", "Options"};

	std::vector<std::string> QG_Rows(QG_TextList& aList)
	{
		std::vector<std::string> rows;
		for (const QC_Str<char16_t>& row : aList.myItems)
			rows.push_back(QG_EditWidgetTest::Narrow(row.GetText()));
		return rows;
	}

	// The screen's side of a row button.
	class QG_OptionsScreen
	{
	public:
		void OnReset(QG_Button* aButton, void* aUserPointer)
		{
			myCalls.push_back({aButton, aUserPointer});
		}
		std::vector<std::pair<QG_Button*, void*>> myCalls;
	};
}

// A server list: title clicks sort by the column (numbers as numbers), the
// same title again reverses, another title starts ascending; the selected
// server stays selected. The handler's log and the texts of the last frame
// match the golden file.
TEST_F(QG_EditWidgetTest, ServerListSortsByTitleClicks)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_MultiColumnTextList* servers = Widget<QG_MultiColumnTextList>("Servers");
	ASSERT_NE(servers, nullptr);
	ASSERT_EQ(servers->GetColumnCount(), 3);
	servers->SetColumnType(1, QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::ALIGN_RIGHT_MARGIN);
	for (const char16_t* row : {u"Harbor\\10\\coast", u"alpine\\9\\peaks", u"Bay\\100\\coast", u"Dunes\\9\\sand"})
		(void)servers->AddItem(0xFFFFFFFFu, 0, row);
	ASSERT_TRUE(servers->SetSelectedIndex(2)); // Bay

	// Titles at y 76..100; Name 100..300, Players 300..380, Map 380..500.
	struct Click
	{
		const char* myTitle;
		f32 myX;
		std::vector<std::string> myRows;
	};
	const Click clicks[] = {
		{"Players", 340, {"alpine\\9\\peaks", "Dunes\\9\\sand", "Harbor\\10\\coast", "Bay\\100\\coast"}},
		{"Players again", 340, {"Bay\\100\\coast", "Harbor\\10\\coast", "Dunes\\9\\sand", "alpine\\9\\peaks"}},
		{"Name", 150, {"Bay\\100\\coast", "Dunes\\9\\sand", "Harbor\\10\\coast", "alpine\\9\\peaks"}},
	};
	std::vector<std::string> log;
	for (const Click& click : clicks)
	{
		SCOPED_TRACE(click.myTitle);
		myLog.push_back(std::string("click ") + click.myTitle);
		Frame(click.myX, 90, true);
		Frame(click.myX, 90, false);
		EXPECT_EQ(QG_Rows(*servers), click.myRows);
		QC_Str<char16_t> selected;
		EXPECT_TRUE(servers->GetSelectedText(selected));
		EXPECT_EQ(Narrow(selected.GetText()), "Bay\\100\\coast");
		// Scrolled to the selected row as far as the rows allow.
		const s32 last = servers->GetItemCount() - servers->GetVisibleLines();
		EXPECT_EQ(servers->myScrollPos, std::min(servers->GetSelectedIndex(), last));
	}
	QC_Str<char16_t> players;
	EXPECT_TRUE(servers->GetSelectedSecondColumn(players));
	EXPECT_EQ(Narrow(players.GetText()), "100");

	// A click on a row selects it.
	myLog.push_back("click the second row");
	const f32 rowY = 100.0f + 5.0f + 1.5f * servers->GetLineHeight() * 768.0f;
	Frame(150, rowY, true);
	Frame(150, rowY, false);
	EXPECT_EQ(servers->GetSelectedIndex(), 1);

	(void)TakeTexts();
	servers->Draw();
	for (const std::string& text : TakeTexts())
		myLog.push_back("text " + text);
	const std::string golden = TVN_TEST_DIR "/data/serverlist.golden.txt";
	std::ifstream in(golden);
	std::vector<std::string> expected;
	for (std::string line; std::getline(in, line);)
		expected.push_back(line);
	if (expected != myLog)
	{
		std::ofstream out("serverlist.actual.txt");
		for (const std::string& line : myLog)
			out << line << "\n";
	}
	EXPECT_EQ(expected, myLog) << "see " << myFolder.myFolder.Path() << "/serverlist.actual.txt";

	// A context menu over the selected row's map cell names the row and the
	// map column.
	Frame(380, rowY, false);
	QG_Event event(myManager, &myDevice);
	ASSERT_TRUE(servers->OnContextMenu(event));
	EXPECT_EQ(servers->myContextMenu.myUserValueA, 1);
	EXPECT_EQ(servers->myContextMenu.myUserValueB, 2);
}

// While the animator moves a server list, its title buttons are drawn moved
// with it and stay at their authored places for the title clicks.
TEST_F(QG_EditWidgetTest, AnAnimatedServerListDrawsItsTitlesMoved)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_MultiColumnTextList* servers = Widget<QG_MultiColumnTextList>("Servers");
	ASSERT_NE(servers, nullptr);
	servers->Draw();
	(void)TakeTexts();
	const f32 dx = -40.0f / 1024.0f;
	const f32 dy = 30.0f / 768.0f;
	servers->myAnimBase = {servers->myX, servers->myY, servers->myWidth, servers->myHeight, 1.0f, 1.0f};
	servers->myAnimCurrent = {servers->myX + dx, servers->myY + dy, servers->myWidth, servers->myHeight, 1.0f, 1.0f};
	servers->myAnimatedFlag = true;
	servers->DrawAnimated();
	std::vector<f32> lefts;
	std::vector<f32> tops;
	const s32 title = myDrawer->GetPrefabIndex("Title");
	for (const QG_DrawCommand& command : myDrawer->GetQueuedCommands(false))
		if (command.myKind == QG_DrawCommand::KIND_PREFAB && command.myPrefab == title)
		{
			lefts.push_back(command.myRect[0] * 1024.0f);
			tops.push_back(command.myRect[1] * 768.0f);
		}
	myDrawer->Flush();
	// Name 100, Players 300, Map 380, the bar at 76.
	ASSERT_EQ(lefts.size(), 3u);
	const f32 expected[3] = {60.0f, 260.0f, 340.0f};
	for (size_t i = 0; i < 3; ++i)
	{
		EXPECT_NEAR(lefts[i], expected[i], 0.01f) << i;
		EXPECT_NEAR(tops[i], 106.0f, 0.01f) << i;
	}
	EXPECT_NEAR(servers->myColumns[0]->myTitleButton->myX * 1024.0f, 100.0f, 0.01f);
}

TEST_F(QG_EditWidgetTest, ColumnsCellsAndImageNames)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_MultiColumnTextList* servers = Widget<QG_MultiColumnTextList>("Servers");
	ASSERT_NE(servers, nullptr);

	// Column texts: empty cells between separators, none after a final one.
	struct Cell
	{
		const char16_t* myRow;
		s32 myColumn;
		bool myFoundFlag;
		const char* myText;
	};
	const Cell cells[] = {
		{u"a\\b\\c", 0, true, "a"}, {u"a\\b\\c", 2, true, "c"}, {u"a\\\\c", 1, true, ""},
		{u"a\\b\\", 2, false, ""}, {u"a\\b", 3, false, ""}, {u"", 0, false, ""},
	};
	for (const Cell& cell : cells)
	{
		QC_Str<char16_t> text = u"stale";
		EXPECT_EQ(servers->GetColumnText(cell.myRow, cell.myColumn, text), cell.myFoundFlag) << Narrow(cell.myRow);
		EXPECT_EQ(Narrow(text.GetText()), cell.myText) << Narrow(cell.myRow);
	}

	// "myColumns": a missing final ";" is added; a title without a percent
	// ends the list with a log line.
	struct Columns
	{
		const char16_t* myText;
		s32 myCount;
		bool myErrorFlag;
	};
	const Columns columnCases[] = {{u"A;50;B;50", 2, false}, {u"A;50;B", 1, true}, {u"", 0, false}};
	for (const Columns& columns : columnCases)
	{
		QG_MultiColumnTextList table(0, nullptr);
		table.myRectWidth = 400.0f;
		LogCapture capture;
		table.SetupInitialColumnsFromZadiv(columns.myText);
		EXPECT_EQ(table.GetColumnCount(), columns.myCount) << Narrow(columns.myText);
		EXPECT_EQ(capture.Contains("format error in multicolumn!"), columns.myErrorFlag) << Narrow(columns.myText);
		if (columns.myCount == 2)
		{
			EXPECT_FLOAT_EQ(table.GetColumn(1)->myColumnWidth, 200.0f);
		}
	}

	// Numbers sort as numbers in a number column, as text in a text column.
	for (s32 type : {QG_MultiColumnTextList::COLUMN_NUMBER, QG_MultiColumnTextList::COLUMN_TEXT})
	{
		servers->Clear();
		servers->SetColumnType(0, type, 0);
		for (const char16_t* row : {u"10\\x", u"9\\y", u"100\\z"})
			(void)servers->AddItem(0, 0, row);
		servers->SortByColumn(0, false);
		const std::vector<std::string> expected = type == QG_MultiColumnTextList::COLUMN_NUMBER
			? std::vector<std::string>({"9\\y", "10\\x", "100\\z"})
			: std::vector<std::string>({"10\\x", "100\\z", "9\\y"});
		EXPECT_EQ(QG_Rows(*servers), expected);
	}
	// A row without the sort column leaves the order alone; a disabled
	// position stays disabled.
	servers->Clear();
	servers->SetColumnType(0, QG_MultiColumnTextList::COLUMN_TEXT, 0);
	for (const char16_t* row : {u"b\\1", u"a\\2", u"c"})
		(void)servers->AddItem(0, 0, row);
	servers->DisableItem(0);
	servers->SortByColumn(1, false);
	EXPECT_EQ(QG_Rows(*servers), std::vector<std::string>({"b\\1", "a\\2", "c"}));
	servers->SortByColumn(0, false);
	EXPECT_EQ(QG_Rows(*servers), std::vector<std::string>({"a\\2", "b\\1", "c"}));
	EXPECT_FALSE(servers->IsItemEnabled(0));

	// A cell too wide for its column ends in "..." within the column.
	servers->Clear();
	(void)servers->AddItem(0xFFFFFFFFu, 0, u"An extremely long server name for a narrow column\\8\\x");
	(void)TakeTexts();
	servers->Draw();
	const std::vector<std::string> texts = TakeTexts();
	ASSERT_FALSE(texts.empty());
	const std::string first = texts[0].substr(texts[0].find(": ") + 2);
	EXPECT_EQ(first.substr(first.size() - 3), "...");
	const f32 width = myDrawer->GetTextWidth(servers->myListFont, std::u16string(first.begin(), first.end()).c_str(), -1);
	EXPECT_LE(width, servers->GetColumn(0)->myScreenWidth);

	// Image cells name files only relatively under the GUI folder.
	struct Name
	{
		const char* myName;
		bool myAcceptedFlag;
	};
	const Name names[] = {{"gui/flags/de.tga", true}, {"GUI\\flags\\fr.tga", true}, {"../secret.tga", false},
		{"gui/../../etc/passwd", false}, {"/etc/passwd", false}, {"c:/gui/x.tga", false}, {"gui:x", false},
		{"textures/x.tga", false}, {"", false}};
	for (const Name& name : names)
		EXPECT_EQ(QG_MultiColumnTextList::IsAcceptedImageName(name.myName), name.myAcceptedFlag) << name.myName;
}

// The check box: a press and release on it toggles; a press on it released
// elsewhere does not, nor a press elsewhere released on it; while pressed it
// shows the other state.
TEST_F(QG_EditWidgetTest, CheckBoxPressTable)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_CheckBox* box = Widget<QG_CheckBox>("Fog");
	ASSERT_NE(box, nullptr);
	const s32 checked = myDrawer->GetPrefabIndex("Checked");
	struct Case
	{
		const char* myName;
		f32 myPressX;
		f32 myReleaseX;
		bool myCheckedFlag;
	};
	const Case cases[] = {
		{"press and release on the box", 610, 610, true},
		{"press on it, release outside", 610, 700, false},
		{"press outside, release on it", 700, 610, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myName);
		box->SetChecked(false);
		Frame(c.myPressX, 110, false);
		Frame(c.myPressX, 110, true);
		if (c.myPressX == 610)
		{
			(void)TakeTexts();
			box->Draw();
			ASSERT_EQ(myDrawer->GetQueuedCommands(false).size(), 1u);
			EXPECT_EQ(myDrawer->GetQueuedCommands(false)[0].myPrefab, checked);
			myDrawer->Flush();
		}
		Frame(c.myReleaseX, 110, true);
		Frame(c.myReleaseX, 110, false);
		EXPECT_EQ(box->IsChecked(), c.myCheckedFlag);
	}
}

// The combo box: an empty one does not open; a press on a line chooses it at
// once, the release closes the list; a click outside closes without
// choosing; the open list belongs to the box's hit area.
TEST_F(QG_EditWidgetTest, ComboBoxOpensChoosesAndCloses)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_ComboBox* combo = Widget<QG_ComboBox>("Mode");
	ASSERT_NE(combo, nullptr);
	Frame(650, 215, true);
	Frame(650, 215, false);
	EXPECT_FALSE(combo->IsListOpen());

	for (const char16_t* entry : {u"Skirmish", u"Domination", u"Assault"})
		combo->AddItem(entry, intptr_t(entry[0]));
	// "myListHeight" 0: the list is as high as its lines.
	EXPECT_FLOAT_EQ(combo->GetList()->GetHeight(), combo->GetList()->GetContentHeight());
	Frame(650, 215, true);
	EXPECT_TRUE(combo->IsListOpen());
	Frame(650, 215, false);
	const f32 lineHeight = combo->GetList()->GetLineHeight() * 768.0f;
	const f32 secondLine = 230.0f + 5.0f + 1.5f * lineHeight;
	myDevice.myX = 650.0f;
	myDevice.myY = secondLine;
	EXPECT_TRUE(combo->IsInside(&myDevice) || combo->GetList()->IsInside(&myDevice));
	Frame(650, secondLine, true);
	EXPECT_EQ(combo->GetSelectedIndex(), 1);
	EXPECT_EQ(Narrow(combo->GetText()), "Domination");
	EXPECT_TRUE(combo->IsListOpen());
	Frame(650, secondLine, false);
	EXPECT_FALSE(combo->IsListOpen());
	EXPECT_EQ(combo->GetSelectedItemData(), intptr_t(u'D'));

	Frame(650, 215, true);
	Frame(650, 215, false);
	EXPECT_TRUE(combo->IsListOpen());
	Frame(900, 600, true);
	Frame(900, 600, false);
	EXPECT_FALSE(combo->IsListOpen());
	EXPECT_EQ(combo->GetSelectedIndex(), 1);
}

// The option list: rows of check box, combo box and button; rows are
// item height + spacing high; a row button calls the bound method once with
// itself and the user pointer and selects its row; an open drop-down is
// drawn after the rows below it; the wheel scrolls over a row control;
// Clear deletes the rows.
TEST_F(QG_EditWidgetTest, OptionListRows)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_OptionList* options = Widget<QG_OptionList>("Options");
	ASSERT_NE(options, nullptr);
	QG_OptionsScreen screen;
	s32 token = 0;
	options->AddCheckBox(u"Fog of war", true);
	options->AddComboBox(u"Quality", {u"Low", u"High"}, 1);
	QG_Button* reset = options->AddButton(u"Keys", u"Reset", &screen, &token, &QG_OptionsScreen::OnReset);
	ASSERT_NE(reset, nullptr);
	options->AddCheckBox(u"Subtitles", false);
	EXPECT_FLOAT_EQ(options->GetLineHeight() * 768.0f, 36.0f);

	(void)TakeTexts();
	options->Draw();
	const std::vector<std::string> texts = TakeTexts();
	// Labels one row apart; the combo shows its choice, the button its text.
	EXPECT_EQ(texts.size(), 6u);
	ASSERT_NE(options->GetRow(0)->myCheckBox, nullptr);
	ASSERT_NE(options->GetRow(1)->myComboBox, nullptr);
	EXPECT_TRUE(options->GetRow(0)->myCheckBox->IsChecked());
	EXPECT_EQ(Narrow(options->GetRow(1)->myComboBox->GetText()), "High");
	const f32 rowTop = 400.0f + 5.0f + 6.0f; // + 1/128 of the height
	EXPECT_NEAR(reset->myY * 768.0f, rowTop + 2.0f * 36.0f, 0.01f);
	EXPECT_NEAR(options->GetRow(3)->myCheckBox->myY * 768.0f, rowTop + 3.0f * 36.0f, 0.01f);

	// Press the row button.
	const f32 buttonX = reset->myX * 1024.0f + 10.0f;
	const f32 buttonY = reset->myY * 768.0f + 10.0f;
	Frame(buttonX, buttonY, true);
	Frame(buttonX, buttonY, false);
	ASSERT_EQ(screen.myCalls.size(), 1u);
	EXPECT_EQ(screen.myCalls[0].first, reset);
	EXPECT_EQ(screen.myCalls[0].second, &token);
	EXPECT_EQ(options->GetSelectedIndex(), 2);

	// A click on a row's check box toggles it and selects its row.
	QG_CheckBox* fog = options->GetRow(0)->myCheckBox;
	const f32 boxX = fog->myX * 1024.0f + 5.0f;
	const f32 boxY = fog->myY * 768.0f + 5.0f;
	Frame(boxX, boxY, true);
	Frame(boxX, boxY, false);
	EXPECT_FALSE(fog->IsChecked());
	EXPECT_EQ(options->GetSelectedIndex(), 0);

	// An open drop-down of the combo row is drawn after the rows below it.
	QG_ComboBox* combo = options->GetRow(1)->myComboBox;
	combo->ToggleList();
	ASSERT_TRUE(combo->IsListOpen());
	(void)TakeTexts();
	options->Draw();
	const std::vector<std::string> openTexts = TakeTexts();
	ASSERT_GE(openTexts.size(), 3u);
	EXPECT_NE(openTexts.back().find("High"), std::string::npos);
	// The pointer over the drop-down counts as over the list.
	myDevice.myX = combo->myX * 1024.0f + 5.0f;
	myDevice.myY = (combo->myY + combo->GetHeight()) * 768.0f - 5.0f;
	EXPECT_TRUE(options->IsInside(&myDevice));

	// With the pointer over a row's check box the wheel still scrolls the
	// list (without it the box keeps the pointer to itself).
	combo->ToggleList();
	for (const char16_t* label : {u"Music", u"Voices", u"Effects"})
		options->AddCheckBox(label, false);
	ASSERT_TRUE(options->myScrollableFlag);
	Frame(boxX, boxY, false);
	EXPECT_EQ(options->myScrollPos, 0);
	Frame(boxX, boxY, false, {}, 1);
	EXPECT_EQ(options->myScrollPos, 1);

	options->Clear();
	EXPECT_EQ(options->GetItemCount(), 0);
	EXPECT_EQ(options->GetRow(0), nullptr);
}

// A label longer than the room before the controls wraps: a row per line,
// every line within that room, and the next row's control below its last
// line.
TEST_F(QG_EditWidgetTest, OptionListLabelsWrapBeforeTheControls)
{
	ASSERT_NO_FATAL_FAILURE(LoadGui(LIST_WIDGETS_GUI, LIST_WIDGET_NAMES));
	QG_OptionList* options = Widget<QG_OptionList>("Options");
	ASSERT_NE(options, nullptr);
	options->AddCheckBox(u"Show the health bars of every unit on the map", true);
	options->AddCheckBox(u"Fog", false);
	const s32 lines = options->GetNumLines(0, true);
	ASSERT_GE(lines, 2);
	(void)TakeTexts();
	options->Draw();
	const std::vector<std::string> texts = TakeTexts();
	ASSERT_EQ(texts.size(), size_t(lines) + 1u);
	const f32 labelRoom = 500.0f - 20.0f - 226.0f;
	const f32 rowTop = 400.0f + 5.0f + 6.0f;
	const f32 textTop = rowTop + (36.0f - myDrawer->GetFontLineHeight(options->myListFont) * 768.0f) / 2.0f;
	for (s32 k = 0; k <= lines; ++k)
	{
		f32 x = 0.0f, y = 0.0f;
		ASSERT_EQ(std::sscanf(texts[size_t(k)].c_str(), "%f,%f", &x, &y), 2) << texts[size_t(k)];
		EXPECT_EQ(x, 110.0f) << texts[size_t(k)];
		EXPECT_NEAR(y, textTop + f32(k) * 36.0f, 0.51f) << texts[size_t(k)];
		const QC_Str<char16_t>& line = k < lines ? options->GetWrappedLines(0, true)[size_t(k)] : options->myItems[1];
		EXPECT_LE(myDrawer->GetTextWidth(options->myListFont, line.GetText(), s32(line.GetLength())) * 1024.0f,
			labelRoom)
			<< texts[size_t(k)];
	}
	EXPECT_NEAR(options->GetRow(1)->myCheckBox->myY * 768.0f, rowTop + f32(lines) * 36.0f, 0.01f);
}

// An open list lies over the widgets after its box (as the graphics page's
// detail list over the second-screen list and the brightness slider): a
// press on a line chooses it; the widget beneath does not take the press.
TEST_F(QG_EditWidgetTest, AnOpenListTakesThePointerFromTheWidgetsAfterIt)
{
	const char* const gui =
		"				PLP_ComboBox Mode\n				{\n"
		"					myXPos 600\n					myYPos 200\n					myWidth 200\n					myHeight 30\n" QG_EDIT_LIST_LOOKS
		"					myButtonUpPrefab Field\n					myListHeight 0\n"
		"				}\n"
		"				PLP_CheckBox Under\n				{\n"
		"					myXPos 600\n					myYPos 230\n					myWidth 200\n					myHeight 80\n"
		"					myCheckedPrefab Checked\n					myUncheckedPrefab Unchecked\n"
		"				}\n";
	ASSERT_NO_FATAL_FAILURE(LoadGui(gui, {"Mode", "Under"}));
	QG_ComboBox* combo = Widget<QG_ComboBox>("Mode");
	QG_CheckBox* under = Widget<QG_CheckBox>("Under");
	ASSERT_NE(combo, nullptr);
	ASSERT_NE(under, nullptr);
	for (const char16_t* entry : {u"Skirmish", u"Domination", u"Assault"})
		combo->AddItem(entry, intptr_t(entry[0]));
	Frame(650, 215, true);
	Frame(650, 215, false);
	ASSERT_TRUE(combo->IsListOpen());
	const f32 secondLine = 230.0f + 5.0f + 1.5f * combo->GetList()->GetLineHeight() * 768.0f;
	Frame(650, secondLine, true);
	EXPECT_EQ(combo->GetSelectedIndex(), 1);
	Frame(650, secondLine, false);
	EXPECT_FALSE(combo->IsListOpen());
	EXPECT_FALSE(under->IsChecked()) << "the box beneath took the press";
	// Closed, the box takes its clicks again.
	Frame(650, secondLine, true);
	Frame(650, secondLine, false);
	EXPECT_TRUE(under->IsChecked());
}
