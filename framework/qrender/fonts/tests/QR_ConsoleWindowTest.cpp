#include "QR_Console.h"
#include "QR_Font.h"
#include "QR_FontTestRender.h"

#include "FakeInputSource.h"
#include "QI_Input.h"
#include "QI_Time.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A console whose font is generated from the system face at 16 pixels for
	// the printable ASCII characters.
	class QR_ConsoleWindowTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			std::string characters;
			for (char c = '!'; c <= '~'; ++c)
				characters += c;
			TestTempFolder::Write(myFolder.File("console.txt"), characters + "\n");
			ASSERT_TRUE(myConsole.SetFont(myFolder.File("console").c_str(), "16"));
			myLineHeight = myConsole.GetFont()->myGlyphHeight;
			ASSERT_GT(myLineHeight, 0);
		}

		// The colours of the object constants set since the log was cleared.
		std::vector<std::string> Colours() const
		{
			std::vector<std::string> colours;
			for (const std::string& call : myRender.CallsStartingWith("SetObjectConstants"))
				colours.push_back(call.substr(19));
			return colours;
		}
		// The vertex counts of the text draws since the log was cleared.
		std::vector<s32> TextVertexCounts() const
		{
			std::vector<s32> counts;
			for (const std::string& call : myRender.CallsStartingWith("DrawIndexedVertexBuffer dynvb dynib type=0"))
				counts.push_back(std::stoi(call.substr(call.find("vertices=") + 9)));
			return counts;
		}
		void Draw()
		{
			myRender.Calls().clear();
			myRender.myDrawOrigins.clear();
			myConsole.Draw();
		}

		TestTempFolder myFolder;
		QR_FontTestRender myRender;
		QR_Console myConsole;
		s32 myLineHeight = 0;
	};

	struct ConsoleWindowBandVertex
	{
		f32 myX, myY, myZ, myRhw;
		u32 myColor;
		f32 myU, myV;
	};
}

TEST_F(QR_ConsoleWindowTest, DrawsTheBandOutputLinesInTheirColoursAndTheInputLine)
{
	myConsole.AddLine("plain");
	myConsole.Print("%cecho", QR_Console::ECHO_MARKER);
	myConsole.AddLine("\rtracked");
	myConsole.SetPromptFormat("> %s <");
	myConsole.SetCursorEnabled(true);
	for (char c : std::string("ab"))
		myConsole.OnChar(c);

	// Hidden: nothing.
	Draw();
	EXPECT_TRUE(myRender.Calls().empty());

	myConsole.SetDisplayMode(QR_CONSOLE_HALF);
	Draw();
	// The band: four vertices across the screen, as high as the window.
	const std::vector<std::string> band = {
		"SetRenderStates -21 depth=7",
		"SetObjectConstants null 0x9f000000 -1 -1",
		"LockDynamicVertexBuffer dynvb 4",
		"DrawVertexBuffer dynvb type=2 vertices=4",
	};
	ASSERT_GE(myRender.Calls().size(), band.size());
	EXPECT_EQ(std::vector<std::string>(myRender.Calls().begin(), myRender.Calls().begin() + 4), band);
	const s32 height = 480 / 2 / myLineHeight * myLineHeight + 1;
	EXPECT_EQ(myConsole.GetWindowHeight(), height);
	ASSERT_EQ(myRender.myPlainDrawBytes.size(), 4 * sizeof(ConsoleWindowBandVertex));
	const auto* corners = reinterpret_cast<const ConsoleWindowBandVertex*>(myRender.myPlainDrawBytes.data());
	const f32 xs[4] = {0.0f, 640.0f, 640.0f, 0.0f};
	const f32 ys[4] = {0.0f, 0.0f, f32(height), f32(height)};
	for (s32 v = 0; v < 4; ++v)
	{
		EXPECT_FLOAT_EQ(corners[v].myX, xs[v]);
		EXPECT_FLOAT_EQ(corners[v].myY, ys[v]);
		EXPECT_FLOAT_EQ(corners[v].myZ, 0.5f);
		EXPECT_FLOAT_EQ(corners[v].myRhw, 1.0f);
		EXPECT_EQ(corners[v].myColor, 0xFFFFFFFFu);
		EXPECT_FLOAT_EQ(corners[v].myU, 0.0f);
		EXPECT_FLOAT_EQ(corners[v].myV, 0.0f);
	}

	// Three lines in the font's colour, the tracked and the echo colour
	// (markers not drawn), then the input line "> ab| <" in its colour.
	EXPECT_EQ(Colours(), (std::vector<std::string>{"null 0x9f000000 -1 -1", "instance 0xffffffff -1 -1",
							 "instance 0xff9f9f9f -1 -1", "instance 0xffacb4c3 -1 -1", "instance 0xffe3ca9e -1 -1"}));
	EXPECT_EQ(TextVertexCounts(), (std::vector<s32>{5 * 4, 4 * 4, 7 * 4, 5 * 4}));
	ASSERT_EQ(myRender.myDrawOrigins.size(), 4u);
	for (s32 row = 0; row < 4; ++row)
	{
		EXPECT_FLOAT_EQ(myRender.myDrawOrigins[size_t(row)].first, -0.5f);
		EXPECT_FLOAT_EQ(myRender.myDrawOrigins[size_t(row)].second, f32(row * myLineHeight) - 0.5f);
	}
	EXPECT_EQ(myConsole.GetFont()->myColor, 0xFFFFFFFFu);

	// Small: output only.
	myConsole.SetDisplayMode(QR_CONSOLE_SMALL);
	Draw();
	EXPECT_EQ(TextVertexCounts(), (std::vector<s32>{5 * 4, 4 * 4, 7 * 4}));
	EXPECT_EQ(myConsole.GetWindowHeight(), 3 * myLineHeight);

	// A cursor that is not enabled shows as a blank (which draws nothing).
	myConsole.SetDisplayMode(QR_CONSOLE_FULL);
	myConsole.SetCursorEnabled(false);
	Draw();
	EXPECT_EQ(TextVertexCounts().back(), 4 * 4);
}

TEST_F(QR_ConsoleWindowTest, DeepestScrollShowsTheLinesFromTheSecondOldest)
{
	// Line i holds i + 1 characters, so each draw tells which line it was.
	const s32 stored = 40;
	for (s32 i = 0; i < stored; ++i)
		myConsole.AddLine(std::string(size_t(i + 1), 'x').c_str());
	for (QR_ConsoleMode mode : {QR_CONSOLE_HALF, QR_CONSOLE_FULL})
	{
		SCOPED_TRACE(s32(mode));
		myConsole.SetDisplayMode(mode);
		myConsole.ScrollToEnd();
		const s32 rows = myConsole.GetWindowHeight() / myLineHeight - 1;
		ASSERT_LT(rows, stored);
		Draw();
		std::vector<s32> counts = TextVertexCounts();
		ASSERT_EQ(s32(counts.size()), rows);
		EXPECT_EQ(counts.front(), (stored - rows + 1) * 4);
		EXPECT_EQ(counts.back(), stored * 4);

		myConsole.Scroll(-1000);
		Draw();
		counts = TextVertexCounts();
		ASSERT_EQ(s32(counts.size()), rows);
		EXPECT_EQ(counts.front(), 2 * 4);
		myConsole.Scroll(3);
		Draw();
		EXPECT_EQ(TextVertexCounts().front(), 5 * 4);
	}
}

TEST_F(QR_ConsoleWindowTest, AFontThatCannotBeMadeLeavesTheConsoleWithoutFont)
{
	EXPECT_EQ(QR_Font::GetFirst()->GetRefCount(), 1);
	EXPECT_FALSE(myConsole.SetFont(myFolder.File("nolist").c_str(), "16"));
	EXPECT_EQ(myConsole.GetFont(), nullptr);
	EXPECT_EQ(QR_Font::GetFirst(), nullptr);
	myConsole.SetDisplayMode(QR_CONSOLE_HALF);
	myConsole.AddLine("text");
	Draw();
	EXPECT_TRUE(myRender.Calls().empty());
	myConsole.OnChar('a');
	EXPECT_STREQ(myConsole.GetInputLine(), "");
}

TEST_F(QR_ConsoleWindowTest, TheEnabledCursorBlinksEveryHalfSecondOfTheFrameClock)
{
	FakeInputSource source;
	source.AddKeyboard();
	QI_InputDInput::SetSource(&source);
	ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
	const double savedTime = QI_Time::ourRealCurrentTime.load();
	myConsole.SetDisplayMode(QR_CONSOLE_HALF);
	myConsole.SetCursorEnabled(true);
	myConsole.ResetCursor();
	myConsole.OnChar('a');
	// The input line "a" and the cursor "|" (phase 0) or a blank (phase 1).
	const struct
	{
		double myTime;
		s32 myQuads;
	} frames[] = {{0.2, 2}, {0.5, 1}, {0.9, 1}, {1.0, 2}, {1.2, 2}, {1.6, 1}};
	for (const auto& frame : frames)
	{
		SCOPED_TRACE(frame.myTime);
		// The input layer's update moves the frame clock on by the real time
		// it measures: the frame's time is set after it.
		QI_Input::GetInstance()->Update();
		QI_Time::ourRealCurrentTime = frame.myTime;
		myConsole.Update();
		Draw();
		ASSERT_FALSE(TextVertexCounts().empty());
		EXPECT_EQ(TextVertexCounts().back(), frame.myQuads * 4);
	}
	QI_Time::ourRealCurrentTime = savedTime;
	QI_Input::Destroy();
	QI_InputDInput::SetSource(nullptr);
}
