// Key bindings firing on simulated keys and mouse input, key freeing, and
// macros: recording, playing, the macros file.
#include "QR_Console.h"
#include "QR_FontMetrics.h"

#include "FakeInputSource.h"
#include "QI_Input.h"
#include "QI_InputDevice.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	// Keyboard codes of the input layer.
	constexpr s32 BINDINGS_KEY_LCTRL = 29;
	constexpr s32 BINDINGS_KEY_LSHIFT = 42;
	constexpr s32 BINDINGS_KEY_LALT = 56;
	constexpr s32 BINDINGS_KEY_F1 = 59;
	constexpr s32 BINDINGS_KEY_F2 = 60;

	// Every character but control characters has a glyph 8 pixels wide.
	void BindingsFont(QR_Console& aConsole)
	{
		// The new font's count of 1 belongs to this function. The Release below gives it up, so
		// the font then lives only as long as another reference is held on it.
		QR_FontMetrics* font = new QR_FontMetrics();
		for (s32 i = 32; i < QR_FontMetrics::GLYPH_COUNT; ++i)
			font->myGlyphs[i].myWidth = 8;
		aConsole.SetFontMetrics(font);
		font->Release();
	}

	// A console with a scripted keyboard and mouse; each Frame runs the input
	// layer's update and the console's frame step.
	class QR_ConsoleBindingsTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The order matters: Keyboard() and Mouse() find their devices by index, 0 for the
			// first one added and 1 for the second.
			mySource.AddKeyboard();
			mySource.AddMouse();
			QI_InputDInput::SetSource(&mySource);
			// A fatal failure here keeps the test body from running, so the tests can use the
			// input instance without checking it.
			ASSERT_TRUE(QI_InputDInput::Create(FakeWindow()));
			// The first update acquires.
			QI_Input::GetInstance()->Update();
			BindingsFont(myConsole);
		}
		void TearDown() override
		{
			// The input layer goes first, while its source still exists. The source pointer is
			// then cleared because mySource dies with the fixture and the next test sets its own.
			QI_Input::Destroy();
			QI_InputDInput::SetSource(nullptr);
		}

		FakeDevice& Keyboard() { return mySource.Device(0); }
		FakeDevice& Mouse() { return mySource.Device(1); }
		QI_InputDevice& KeyboardDevice() { return *QI_Input::GetInstance()->FindDevice(QI_InputDevice::KIND_KEYBOARD); }
		void Frame()
		{
			// Input before console: the console's step looks at the presses this update has just
			// taken in. A test that needs to look between the two calls them itself.
			QI_Input::GetInstance()->Update();
			myConsole.Update();
		}
		void Type(const char* aText)
		{
			// Goes through the same entry as real typing, one character at a time, so "\b" deletes
			// and "\r" runs the line.
			for (const char* at = aText; *at; ++at)
				myConsole.OnChar(*at);
		}
		// Pops every unhandled word: the bindings below run words that name
		// nothing, so they land there.
		std::vector<std::string> Fired()
		{
			std::vector<std::string> words;
			// Popping empties the queue, so each call returns just the words run since the last
			// one. A check for an empty result therefore covers every frame since then.
			QC_Str<char> word;
			while (myConsole.PopUnhandledCommand(word))
				words.push_back(word.GetText());
			return words;
		}
		std::vector<std::string> Output()
		{
			std::vector<std::string> lines;
			for (s32 i = 0; i < myConsole.GetOutputLineCount(); ++i)
				lines.push_back(myConsole.GetOutputLine(i));
			return lines;
		}
		std::string Reply(const char* aLine)
		{
			// Cleared first so that no older line can pass for the reply. Only the last line comes
			// back, and an empty string when nothing was printed.
			myConsole.ClearOutput();
			myConsole.ExecLine(aLine, false);
			return myConsole.GetOutputLineCount() > 0 ? myConsole.GetOutputLine(myConsole.GetOutputLineCount() - 1) : "";
		}

		FakeInputSource mySource;
		QR_Console myConsole;
	};
}

TEST_F(QR_ConsoleBindingsTest, TypedAliasAndCtrlShiftF1BindingFireOnSimulatedKeys)
{
	// The alias text keeps its ";", so running "greet" later gives two words, "hello" and "there".
	// Neither names anything, which is what lets Fired see them.
	Type("Alias greet hello;there\r");
	Type("bind ctrl+shift+f1 greet\r");
	EXPECT_STREQ(myConsole.GetInputLine(), "");
	ASSERT_EQ(myConsole.GetBindingCount(), 1);
	const QR_ConsoleBinding& binding = myConsole.GetBinding(0);
	EXPECT_EQ(binding.myModifiers, 3u);
	EXPECT_EQ(binding.myCode, 59);
	EXPECT_FALSE(binding.myReleaseFlag);
	// The lines typed by hand are echoed with "\a" in front; the replies have no such mark.
	EXPECT_EQ(Output(), std::vector<std::string>({"\aAlias greet hello;there", "alias greet: hello;there", "\abind ctrl+shift+f1 greet",
		"bound 'greet' to ctrl+shift+f1."}));
	EXPECT_EQ(myConsole.GetHistoryCount(), 2);

	// F1 alone, then with ctrl only: nothing.
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	Frame();
	// F1 has to come up before it can be pressed anew: a binding without "release+" fires on the
	// press, not while the key is held.
	Keyboard().PushButton(BINDINGS_KEY_F1, false);
	Keyboard().PushButton(BINDINGS_KEY_LCTRL, true);
	Frame();
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	Frame();
	// One check for both attempts: a word fired by F1 alone would still be in the queue here.
	EXPECT_TRUE(Fired().empty());

	// Ctrl and shift held: the press of F1 fires once.
	Keyboard().PushButton(BINDINGS_KEY_F1, false);
	Keyboard().PushButton(BINDINGS_KEY_LSHIFT, true);
	Frame();
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	Frame();
	EXPECT_EQ(Fired(), std::vector<std::string>({"hello", "there"}));
	// F1 is still down in this second frame, but it is no new press, so nothing more fires.
	Frame();
	EXPECT_TRUE(Fired().empty());

	// With alt held as well the modifiers no longer match.
	Keyboard().PushButton(BINDINGS_KEY_F1, false);
	// Ctrl and shift stay down from the step before. The held modifiers must equal those of the
	// binding; having them among others is not enough.
	Keyboard().PushButton(BINDINGS_KEY_LALT, true);
	Frame();
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	Frame();
	EXPECT_TRUE(Fired().empty());

	// Bindings fire only while the console is hidden or small.
	Keyboard().PushButton(BINDINGS_KEY_F1, false);
	// Letting alt go makes the modifiers match again, so the display mode is the only thing left
	// that can hold the binding back.
	Keyboard().PushButton(BINDINGS_KEY_LALT, false);
	Frame();
	myConsole.SetDisplayMode(QR_CONSOLE_HALF);
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	Frame();
	EXPECT_TRUE(Fired().empty());
}

TEST_F(QR_ConsoleBindingsTest, TypingEditsTheInputLine)
{
	// Step by step: "ab" loses its b, "c d" makes it "ac d", three deletes leave "a", and the x
	// gives "ax", which "\r" runs.
	Type("ab\bc d\b\b\bx\r");
	EXPECT_EQ(Fired(), std::vector<std::string>({"ax"}));
	// Control characters have no glyph; the line holds 120 characters.
	Type("\x01");
	EXPECT_STREQ(myConsole.GetInputLine(), "");
	// Ten more than fit: the characters past the limit are dropped and the line keeps the first
	// 120.
	Type(std::string(130, 'z').c_str());
	EXPECT_EQ(std::strlen(myConsole.GetInputLine()), QR_Console::INPUT_LINE_SIZE);
	// Blank lines are not run; without a font nothing can be typed.
	Type("\r");
	// Throws away the long word of z that the "\r" above has run, so that the next check starts
	// from an empty queue.
	Fired();
	// The delete meets an empty line and must do no harm; the three blanks after it make a line
	// that is not empty yet counts as blank.
	Type("\b   \r");
	EXPECT_TRUE(Fired().empty());
	// This console never gets SetFontMetrics, so there is no glyph width by which a character
	// could be accepted.
	QR_Console unfonted;
	unfonted.OnChar('a');
	EXPECT_STREQ(unfonted.GetInputLine(), "");
}

TEST_F(QR_ConsoleBindingsTest, MouseBindingsFireOnButtonsAndAxisDirections)
{
	// ExecLine splits at ";", so this one line makes three bindings, numbered in the order they
	// stand.
	myConsole.ExecLine("bind release+lmouse up;bind mouse_wheel_down wheeldown;bind MOUSE_WHEEL_UP never", false);
	ASSERT_EQ(myConsole.GetBindingCount(), 3);
	EXPECT_TRUE(myConsole.GetBinding(0).myMouseButtonFlag);
	EXPECT_EQ(myConsole.GetBinding(1).myDirection, -1);
	// Upper case holds neither "up" nor "down".
	EXPECT_EQ(myConsole.GetBinding(2).myDirection, 0);

	// With "release+" the press alone does nothing; the word comes in the frame where the button
	// goes up.
	Mouse().PushButton(0, true);
	Frame();
	EXPECT_TRUE(Fired().empty());
	Mouse().PushButton(0, false);
	Frame();
	EXPECT_EQ(Fired(), std::vector<std::string>({"up"}));

	// A positive move fires neither wheel binding: "wheeldown" has direction -1 and wants a
	// negative move, and the upper case one has direction 0.
	Mouse().PushAxis(2, 120);
	Frame();
	EXPECT_TRUE(Fired().empty());
	Mouse().PushAxis(2, -120);
	Frame();
	EXPECT_EQ(Fired(), std::vector<std::string>({"wheeldown"}));
}

TEST_F(QR_ConsoleBindingsTest, BindReplacesUnbindsAndRefusesUnknownKeys)
{
	EXPECT_EQ(Reply("bind f1 first"), "bound 'first' to f1.");
	// Key names match without letter case, so this replaces the binding of "f1" instead of adding
	// a second. The reply repeats the name as it was typed.
	EXPECT_EQ(Reply("bind F1 second"), "bound 'second' to F1.");
	ASSERT_EQ(myConsole.GetBindingCount(), 1);
	EXPECT_STREQ(myConsole.GetBinding(0).myCommand, "second");
	// A key without a command removes its binding.
	EXPECT_EQ(Reply("bind f1"), "unbound f1.");
	EXPECT_EQ(myConsole.GetBindingCount(), 0);
	// The modifier is split off before the key is looked up, so the message names "f13" alone, and
	// no binding is left behind.
	EXPECT_EQ(Reply("bind ctrl+f13 x"), "Bind failed (bind <key> <command>: unknown key f13).");
	EXPECT_EQ(myConsole.GetBindingCount(), 0);

	// With echo off the reply is missing but the binding is still made, as the count shows.
	myConsole.SetEchoFlag(false);
	EXPECT_EQ(Reply("bind f2 quiet"), "");
	EXPECT_EQ(myConsole.GetBindingCount(), 1);
	myConsole.SetEchoFlag(true);
	myConsole.ClearOutput();
	myConsole.ExecCommand("ListBinds", false);
	EXPECT_EQ(Output(), std::vector<std::string>({"f2 is bound to quiet", "---"}));
}

TEST_F(QR_ConsoleBindingsTest, KeyNamesGiveTheInputLayersCodes)
{
	// Names are UTF-8: the two-byte forms of the umlauts are found, the lone byte F6 is not.
	// Several names may share a code, as "numpadmul" and "*" do. The plain modifiers have codes
	// from 256 up, beyond a byte's range, and -1 means an unknown name.
	const struct
	{
		const char* myName;
		s32 myCode;
	} cases[] = {
		{"esc", 1}, {"\xC3\xB6", 39}, {"\xC3\xA4", 40}, {"tilde", 41}, {"return", 28}, {"enter", 156}, {"numpadmul", 55},
		{"*", 55}, {"numpad,", 179}, {"numpaddiv", 181}, {"printscreen", 183}, {"append", 221}, {"F10", 68},
		{"shift", 256}, {"alt", 257}, {"CTRL", 258}, {"f11", -1}, {"lshift", -1}, {"\xF6", -1},
	};
	// The name is added to the message so that a failure tells which row it came from.
	for (const auto& testCase : cases)
		EXPECT_EQ(QR_Console::FindKeyCode(testCase.myName), testCase.myCode) << testCase.myName;
}

TEST_F(QR_ConsoleBindingsTest, OnlyTheFirstBindingThatFiresRunsInAFrame)
{
	myConsole.ExecLine("bind f1 one;bind f2 two", false);
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	Keyboard().PushButton(BINDINGS_KEY_F2, true);
	Frame();
	EXPECT_EQ(Fired(), std::vector<std::string>({"one"}));
	// The second binding is not made up for later: by this frame F2 is merely held, so its press
	// is lost.
	Frame();
	EXPECT_TRUE(Fired().empty());
}

TEST_F(QR_ConsoleBindingsTest, FreedKeysAreWithheldFromTheGameButNotFromBindings)
{
	EXPECT_EQ(Reply("FreeKey 1 f1"), "f1 toggled.");
	EXPECT_EQ(Reply("FreeKey 1"), "usage: FreeKey <1/0> <keyname>");
	myConsole.ExecLine("bind f1 one", false);
	Keyboard().PushButton(BINDINGS_KEY_F1, true);
	// The two halves of Frame are run apart here, to see what the game would see after the input
	// update and before the console's step.
	QI_Input::GetInstance()->Update();
	EXPECT_FALSE(KeyboardDevice().WasButtonPressed(BINDINGS_KEY_F1));
	myConsole.Update();
	EXPECT_EQ(Fired(), std::vector<std::string>({"one"}));
	// The key stays free once its binding fired.
	EXPECT_TRUE(KeyboardDevice().IsButtonDown(BINDINGS_KEY_F1));

	EXPECT_EQ(Reply("FreeNumpad 1"), "Numpad lock: On");
	// The numpad switch covers the digits, plus and minus; the decimal key checked below stays as
	// it was.
	for (const char* name : {"numpad0", "numpad9", "numpadplus", "numpadminus"})
		EXPECT_TRUE(KeyboardDevice().GetButton(QR_Console::FindKeyCode(name))->myBlockedFlag) << name;
	EXPECT_FALSE(KeyboardDevice().GetButton(QR_Console::FindKeyCode("numpad."))->myBlockedFlag);
	EXPECT_EQ(Reply("FreeNumpad 0"), "Numpad lock: Off");
	EXPECT_FALSE(KeyboardDevice().GetButton(QR_Console::FindKeyCode("numpad5"))->myBlockedFlag);
}

TEST_F(QR_ConsoleBindingsTest, AMacroRecordsAliasesAndTheirExpansion)
{
	myConsole.ExecLine("Alias go step", false);
	EXPECT_EQ(Reply("RecordMacro m"), "*** recording macro 'm'...");
	// Gives three recorded lines: "go", the "step" it expands to, and "walk". The "endmacro" that
	// follows is not recorded, and it is found despite its lower case.
	myConsole.ExecLine("go;walk", false);
	EXPECT_EQ(Reply("endmacro"), "*** stopped recording macro.");
	ASSERT_EQ(myConsole.GetMacroCount(), 1);
	const std::vector<QC_Str<char>>& lines = myConsole.GetMacro(0).myLines;
	EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), std::vector<std::string>({"go", "step", "walk"}));

	// Recording also runs the commands, so "step" and "walk" are waiting in the queue and must go
	// before the playback is checked.
	Fired();
	EXPECT_EQ(Reply("PlayMacro m"), "*** playing 'm'");
	// "go" expands to "step" once more.
	EXPECT_EQ(Fired(), std::vector<std::string>({"step", "step", "walk"}));
	// Macro names, unlike command names, match with letter case: "M" finds nothing to run, though
	// the reply reads the same.
	EXPECT_EQ(Reply("PlayMacro M"), "*** playing 'M'");
	EXPECT_TRUE(Fired().empty());
	// A name already taken is refused, and so is a second recording while one is going on, as
	// "other" shows below.
	EXPECT_EQ(Reply("RecordMacro m"), "usage: RecordMacro <name>");
	EXPECT_EQ(Reply("RecordMacro"), "");

	EXPECT_EQ(Reply("RecordMacro n"), "*** recording macro 'n'...");
	EXPECT_EQ(Reply("RecordMacro other"), "usage: RecordMacro <name>");
	// Playing the macro being recorded would feed it its own lines.
	EXPECT_EQ(Reply("PlayMacro n"), "*** can't play 'n' while recording it");
	EXPECT_EQ(Reply("PlayMacro m"), "*** playing 'm'");
	myConsole.ExecCommand("EndMacro", false);
	EXPECT_EQ(myConsole.GetMacroCount(), 2);
	// Everything run is recorded, the played lines and expansion too.
	EXPECT_EQ(myConsole.GetMacro(1).myLines.size(), 7u);
}

TEST_F(QR_ConsoleBindingsTest, MacrosSurviveASaveAndALoadWithMarkupInTheirLines)
{
	TestTempFolder folder;
	// Set by the Python check of the file (check_macros_file.py), which
	// reads the file this test writes.
	const char* keep = std::getenv("TVN_MACROS_FILE_OUT");
	// An unset or empty variable falls back to the temporary folder, which keeps the test free of
	// outside settings.
	const std::string path = keep && keep[0] ? std::string(keep) : folder.File("macros.xml");
	myConsole.ExecLine("RecordMacro a<&\"b\"", false);
	myConsole.ExecCommand("say x < y && </c> \"q\"", false);
	myConsole.ExecCommand("Toggle Speed 1 2", false);
	myConsole.ExecCommand("EndMacro", false);
	// A macro without lines: it is neither in the file nor among the loaded macros below.
	myConsole.ExecLine("RecordMacro empty;EndMacro", false);
	EXPECT_EQ(Reply(("SaveMacros " + path).c_str()), "saved macros to " + path + ".");
	// Angle brackets, ampersands and quotes are written as entities, both in the name attribute
	// and in the lines, so "</c>" inside a command can't end its element.
	EXPECT_EQ(TestTempFolder::Read(path),
		"<macros>\r\n\t<macro name=\"a&lt;&amp;&quot;b&quot;\">\r\n\t\t<c>say x &lt; y &amp;&amp; &lt;/c&gt; &quot;q&quot;</c>\r\n"
		"\t\t<c>Toggle Speed 1 2</c>\r\n\t</macro>\r\n</macros>\r\n");

	// A fresh console, so whatever macros it has after the load can only come from the file.
	QR_Console loaded;
	EXPECT_EQ(loaded.GetMacroCount(), 0);
	loaded.ExecCommand(("LoadMacros " + path).c_str(), false);
	EXPECT_STREQ(loaded.GetOutputLine(0), ("loaded macros from " + path + ".").c_str());
	ASSERT_EQ(loaded.GetMacroCount(), 1);
	EXPECT_STREQ(loaded.GetMacro(0).myName, "a<&\"b\"");
	ASSERT_EQ(loaded.GetMacro(0).myLines.size(), 2u);
	EXPECT_STREQ(loaded.GetMacro(0).myLines[0], "say x < y && </c> \"q\"");
	EXPECT_STREQ(loaded.GetMacro(0).myLines[1], "Toggle Speed 1 2");
	// A macro of a name already there is dropped.
	loaded.ExecCommand(("LoadMacros " + path).c_str(), false);
	EXPECT_EQ(loaded.GetMacroCount(), 1);
}

TEST_F(QR_ConsoleBindingsTest, LoadMacrosTakesNamedChildrenWhateverTheirElementNames)
{
	TestTempFolder folder;
	const std::string path = folder.File("other.xml");
	// The "m" element counts because it has a name, and both of its children become lines. The
	// "macro" element has no name and is skipped.
	TestTempFolder::Write(path, "<root><m name=\"x\"><line>one</line><c>two</c></m><macro><c>unnamed</c></macro></root>");
	EXPECT_EQ(Reply(("LoadMacros " + path).c_str()), "loaded macros from " + path + ".");
	ASSERT_EQ(myConsole.GetMacroCount(), 1);
	EXPECT_EQ(myConsole.GetMacro(0).myLines.size(), 2u);

	const std::string broken = folder.File("broken.xml");
	TestTempFolder::Write(broken, "<macros><macro name=\"y\">");
	EXPECT_EQ(Reply(("LoadMacros " + broken).c_str()), broken + ": failed to load macros");
	// A file stands where the folder would be.
	TestTempFolder::Write(folder.File("file"), "");
	const std::string unwritable = folder.File("file/m.xml");
	EXPECT_EQ(Reply(("SaveMacros " + unwritable).c_str()), unwritable + ": failed to save macros");
	myConsole.ClearOutput();
	myConsole.ExecCommand("ListMacros", false);
	// Only "x" is listed: the broken file added no "y", and neither failure touched the macro
	// loaded before.
	EXPECT_EQ(Output(), std::vector<std::string>({"x"}));
}
