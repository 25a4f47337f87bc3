// The console window's state and input: its height, scrolling, the frame
// step's typed text and editing keys, and Tab completion.
#include "QR_Console.h"
#include "QR_FontMetrics.h"
#include "QR_RecordingRender.h"

#include "FakeInputSource.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "QI_Time.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
	// Keyboard codes of the input layer.
	constexpr s32 WINDOW_KEY_ESCAPE = 1;
	constexpr s32 WINDOW_KEY_HOME = 199;
	constexpr s32 WINDOW_KEY_UP = 200;
	constexpr s32 WINDOW_KEY_PAGE_UP = 201;
	constexpr s32 WINDOW_KEY_RIGHT = 205;
	constexpr s32 WINDOW_KEY_DOWN = 208;
	constexpr s32 WINDOW_KEY_PAGE_DOWN = 209;

	// Every character from the blank on has a glyph 8 pixels wide; lines are
	// aLineHeight high.
	void WindowFont(QR_Console& aConsole, s32 aLineHeight)
	{
		QR_FontMetrics* font = new QR_FontMetrics();
		for (s32 i = 32; i < QR_FontMetrics::GLYPH_COUNT; ++i)
			font->myGlyphs[i].myWidth = 8;
		font->myGlyphHeight = aLineHeight;
		aConsole.SetFontMetrics(font);
		font->Release();
	}

	bool WindowAcceptAll(char*)
	{
		return true;
	}

	// A console with a font and a scripted keyboard, shown at half height;
	// each Frame runs the input layer's update and the console's frame step
	// at a frame clock time.
	class QR_ConsoleWindowInputTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			mySavedTime = QI_Time::ourRealCurrentTime.load();
			mySource.AddKeyboard();
			QI_InputDInput::SetSource(&mySource);
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			QI_Input::GetInstance()->Update();
			WindowFont(myConsole, 10);
			myConsole.SetDisplayMode(QR_CONSOLE_HALF);
		}
		void TearDown() override
		{
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
			QI_Time::ourRealCurrentTime = mySavedTime;
		}

		FakeDevice& Keyboard() { return mySource.Device(0); }
		void Frame(f64 aTime = 0.0)
		{
			// The input layer's update moves the frame clock on by the real
			// time it measures: the frame's time is set after it.
			QI_Input::GetInstance()->Update();
			QI_Time::ourRealCurrentTime = aTime;
			myConsole.Update();
		}
		// A key pressed for one frame and let go in the next.
		void Press(s32 aKey)
		{
			Keyboard().PushButton(aKey, true);
			Frame();
			Keyboard().PushButton(aKey, false);
			Frame();
		}
		void Type(const char* aText)
		{
			for (const char* at = aText; *at; ++at)
				myConsole.OnChar(*at);
		}
		std::vector<std::string> Output() const
		{
			std::vector<std::string> lines;
			for (s32 i = 0; i < myConsole.GetOutputLineCount(); ++i)
				lines.push_back(myConsole.GetOutputLine(i));
			return lines;
		}

		f64 mySavedTime = 0.0;
		FakeInputSource mySource;
		QR_Console myConsole;
	};
}

TEST(QR_ConsoleWindow, HeightFollowsTheModeTheScreenAndTheStoredLines)
{
	const struct
	{
		const char* myName;
		QR_ConsoleMode myMode;
		s32 myScreenHeight;
		s32 myLines;
		s32 myHeight;
	} cases[] = {
		{"hidden", QR_CONSOLE_HIDDEN, 500, 3, 0},
		// A fifth of 500 is ten lines: three stored lines make it 30 high.
		{"small, three lines", QR_CONSOLE_SMALL, 500, 3, 30},
		{"small, more lines than fit", QR_CONSOLE_SMALL, 500, 40, 101},
		{"small, rounded down to whole lines", QR_CONSOLE_SMALL, 523, 40, 101},
		{"small, no lines: one line high", QR_CONSOLE_SMALL, 500, 0, 11},
		{"half", QR_CONSOLE_HALF, 523, 0, 261},
		{"full", QR_CONSOLE_FULL, 523, 0, 523},
	};
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		QR_Console console;
		WindowFont(console, 10);
		for (s32 i = 0; i < testCase.myLines; ++i)
			console.AddLine("line");
		render.mySettings.myHeight = testCase.myScreenHeight;
		console.SetDisplayMode(testCase.myMode);
		EXPECT_EQ(console.GetWindowHeight(), testCase.myHeight);
	}
	QR_Render::ourRenderer = nullptr;
}

TEST_F(QR_ConsoleWindowInputTest, ScrollingStopsAtTheLinesThatDoNotFitAndCyclingModesReturnsToTheEnd)
{
	QR_RecordingRender render;
	QR_Render::ourRenderer = &render;
	render.mySettings.myHeight = 480;
	for (s32 i = 0; i < 50; ++i)
		myConsole.AddLine("line");
	// Half of 480 is 24 lines of 10: 26 lines lie beyond.
	Press(WINDOW_KEY_PAGE_UP);
	EXPECT_EQ(myConsole.GetScrollOffset(), -12);
	Press(WINDOW_KEY_PAGE_UP);
	Press(WINDOW_KEY_PAGE_UP);
	EXPECT_EQ(myConsole.GetScrollOffset(), -26);
	Press(WINDOW_KEY_PAGE_DOWN);
	EXPECT_EQ(myConsole.GetScrollOffset(), -14);
	myConsole.Scroll(100);
	EXPECT_EQ(myConsole.GetScrollOffset(), 0);

	myConsole.Scroll(-5);
	myConsole.CycleMode();
	EXPECT_EQ(myConsole.GetDisplayMode(), QR_CONSOLE_HIDDEN);
	myConsole.Scroll(-5);
	EXPECT_EQ(myConsole.GetScrollOffset(), -5);
	myConsole.CycleMode();
	EXPECT_EQ(myConsole.GetDisplayMode(), QR_CONSOLE_SMALL);
	EXPECT_EQ(myConsole.GetScrollOffset(), 0);
	myConsole.Scroll(-5);
	myConsole.ClearOutput();
	EXPECT_EQ(myConsole.GetScrollOffset(), 0);
	QR_Render::ourRenderer = nullptr;
}

TEST_F(QR_ConsoleWindowInputTest, TypedTextRunsAndArrowKeysBrowseTheHistory)
{
	// Typed through the input layer.
	for (char16_t c : std::u16string(u"Echo one\r"))
		QI_InputDInput::OnChar(c);
	Frame();
	EXPECT_EQ(myConsole.GetHistoryCount(), 1);
	Type("Echo two\r");
	Type("Echo three\r");
	Type("Echo three\r");
	ASSERT_EQ(myConsole.GetHistoryCount(), 3);

	// After a line ran, up shows the newest entry, down the second-oldest.
	Press(WINDOW_KEY_UP);
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo three");
	EXPECT_EQ(myConsole.GetInputCursor(), 10);
	Press(WINDOW_KEY_UP);
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo two");
	Press(WINDOW_KEY_DOWN);
	Press(WINDOW_KEY_DOWN);
	// Past the newest: the oldest.
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo one");
	Type("\r");
	Press(WINDOW_KEY_DOWN);
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo two");

	// Escape empties the line.
	Press(WINDOW_KEY_ESCAPE);
	EXPECT_STREQ(myConsole.GetInputLine(), "");
	EXPECT_EQ(myConsole.GetInputCursor(), 0);
}

TEST_F(QR_ConsoleWindowInputTest, HeldRightArrowMovesTheCursorAtMostEveryFifteenHundredthsOfASecond)
{
	Type("abcdef");
	Keyboard().PushButton(WINDOW_KEY_HOME, true);
	Frame(10.0);
	Keyboard().PushButton(WINDOW_KEY_HOME, false);
	EXPECT_EQ(myConsole.GetInputCursor(), 0);
	Keyboard().PushButton(WINDOW_KEY_RIGHT, true);
	const struct
	{
		f64 myTime;
		s32 myCursor;
	} frames[] = {{10.01, 1}, {10.05, 1}, {10.15, 1}, {10.17, 2}, {10.30, 2}, {10.33, 3}, {11.0, 4}, {12.0, 5}, {13.0, 6},
		{14.0, 6}};
	for (const auto& frame : frames)
	{
		SCOPED_TRACE(frame.myTime);
		Frame(frame.myTime);
		EXPECT_EQ(myConsole.GetInputCursor(), frame.myCursor);
	}
}

TEST_F(QR_ConsoleWindowInputTest, TabListsOrCyclesThroughTheNamesThatBeginWithTheWord)
{
	s32 speed = 0;
	s32 speedScale = 0;
	myConsole.AddVariable("Speed", &speed);
	myConsole.AddVariable("SpeedScale", &speedScale);

	// List mode: both listed, the word completed to what they share.
	myConsole.ExecLine("QTab 1", false);
	myConsole.ClearOutput();
	Type("Echo sp\t");
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo Speed");
	EXPECT_EQ(Output(), (std::vector<std::string>{"Speed", "SpeedScale", "---"}));
	Type("s\t");
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo SpeedScale ");
	EXPECT_EQ(myConsole.GetInputCursor(), 16);
	Type("zz\t");
	EXPECT_STREQ(myConsole.GetInputLine(), "Echo SpeedScale zz");

	// Cycle mode: every name in turn, then the first again.
	myConsole.ExecLine("QTab 0", false);
	Press(WINDOW_KEY_ESCAPE);
	Type("sp");
	const char* steps[] = {"Speed ", "SpeedScale ", "Speed "};
	for (const char* step : steps)
	{
		Type("\t");
		EXPECT_STREQ(myConsole.GetInputLine(), step);
	}
	// Backspace and typing end the cycle; the next Tab starts one on the new
	// word.
	Type("\b\b\b\b\b\b\bqt\t");
	EXPECT_STREQ(myConsole.GetInputLine(), "QTab ");
	Type("\t");
	EXPECT_STREQ(myConsole.GetInputLine(), "QTab ");
}

TEST_F(QR_ConsoleWindowInputTest, TabAfterAFileCommandCompletesFileNamesOfItsExtension)
{
	TestTempFolder folder;
	std::filesystem::create_directories(folder.File("maps/sub"));
	TestTempFolder::Write(folder.File("maps/harbor.txt"), "x");
	TestTempFolder::Write(folder.File("maps/dune.bin"), "x");
	myConsole.AddCommand("Open", WindowAcceptAll, true, "txt");
	const std::string maps = folder.File("maps");

	const struct
	{
		const char* myTyped;
		std::string myLine;
	} cases[] = {
		{"h", "open " + maps + "/harbor.txt "},
		{"s", "open " + maps + "/sub/"},
		// Filtered out by its extension.
		{"d", "open " + maps + "/d"},
	};
	for (const auto& testCase : cases)
	{
		SCOPED_TRACE(testCase.myTyped);
		Press(WINDOW_KEY_ESCAPE);
		Type(("open " + maps + "/" + testCase.myTyped + "\t").c_str());
		EXPECT_EQ(std::string(myConsole.GetInputLine()), testCase.myLine);
	}
}
