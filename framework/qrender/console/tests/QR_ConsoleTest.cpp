// The console's registry, its variables of every type, the running of
// command lines and the output ring.
#include "QR_Console.h"
#include "QR_FontMetrics.h"

#include "LogCapture.h"
#include "QR_RecordingRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <string>
#include <vector>

// Reaches the parts of the console that only its frame step and the lock
// touch.
class QR_ConsoleTestAccess
{
public:
	// Only appends the word to the tracked list and runs nothing; its output first appears when
	// RunTrackedCommands is called.
	static void Track(QR_Console& aConsole, const char* aWord) { aConsole.myTrackedCommands.push_back(aWord); }
	// The count is 0 when nobody holds the lock, 1 inside a handler and 2 inside a handler that
	// another handler started.
	static s32 LockDepth(QR_Console& aConsole) { return aConsole.myLock.GetLockCount(); }
};

namespace
{
	// Copies the ring's lines, oldest first, into strings of their own, so a result compares by
	// text and stays valid when later prints push lines out.
	std::vector<std::string> ConsoleOutput(const QR_Console& aConsole)
	{
		std::vector<std::string> lines;
		for (s32 i = 0; i < aConsole.GetOutputLineCount(); ++i)
			lines.push_back(aConsole.GetOutputLine(i));
		return lines;
	}

	// Popping empties the queue, so a second call returns only the words queued since the first.
	// That is why the console is not const here.
	std::vector<std::string> ConsoleUnhandled(QR_Console& aConsole)
	{
		std::vector<std::string> words;
		QC_Str<char> word;
		while (aConsole.PopUnhandledCommand(word))
			words.push_back(word.GetText());
		return words;
	}

	// What the recording handlers saw, in order.
	std::vector<std::string> ourConsoleCalls;

	// A handler's argument buffer is also its reply: whatever text it holds on return is printed.
	// The arguments are therefore recorded first and the buffer emptied afterwards, which leaves
	// the output ring untouched. The prefix tells which handler ran.
	bool ConsoleRecordA(char* anArguments)
	{
		ourConsoleCalls.push_back(std::string("a:") + anArguments);
		anArguments[0] = 0;
		return true;
	}
	bool ConsoleRecordB(char* anArguments)
	{
		ourConsoleCalls.push_back(std::string("b:") + anArguments);
		anArguments[0] = 0;
		return true;
	}
	bool ConsoleRecordC(char* anArguments)
	{
		ourConsoleCalls.push_back(std::string("c:") + anArguments);
		anArguments[0] = 0;
		return true;
	}
	bool ConsoleReplyVerbatim(char* anArguments)
	{
		// The reply overwrites the arguments. Its percent sign is deliberate test data: used as a
		// printf format, "% d" would be taken for a conversion and the text would come out
		// changed.
		std::strcpy(anArguments, "100% done");
		return true;
	}
	// Failing with an empty buffer still yields a message, with nothing between its brackets.
	bool ConsoleFailEmpty(char* anArguments)
	{
		anArguments[0] = 0;
		return false;
	}
	// On failure the text left in the buffer is the reason, which the console puts between the
	// brackets of its failure message.
	bool ConsoleFailWithText(char* anArguments)
	{
		std::strcpy(anArguments, "no such thing");
		return false;
	}

	// Target of ConsoleRecordData. Its address travels as the command's user value, so the record
	// has to exist whenever that command runs.
	struct ConsoleRecord
	{
		s32 myCalls = 0;
		std::string myArguments;
	};

	bool ConsoleRecordData(char* anArguments, uintptr_t aUserValue)
	{
		ConsoleRecord* record = reinterpret_cast<ConsoleRecord*>(aUserValue);
		++record->myCalls;
		record->myArguments = anArguments;
		anArguments[0] = 0;
		return true;
	}

	// Each test gets a new fixture and so a new console, but ourConsoleCalls is shared by the
	// whole process. Without the clearing in SetUp, a test would also see the calls of the tests
	// run before it.
	class QR_ConsoleTest : public ::testing::Test
	{
	protected:
		void SetUp() override { ourConsoleCalls.clear(); }
		QR_Console myConsole;
	};
}

TEST_F(QR_ConsoleTest, RegisteringANameReplacesTheVariableOrCommandOfThatNameInAnyCase)
{
	s32 value = 1;
	myConsole.AddVariable("Speed", &value);
	// The command takes the name away from the variable, so "speed 5" reaches the handler as "5"
	// and the value stays 1.
	myConsole.AddCommand("SPEED", ConsoleRecordA);
	EXPECT_EQ(myConsole.FindVariable("speed"), nullptr);
	myConsole.ExecCommand("speed 5", false);
	EXPECT_EQ(ourConsoleCalls, std::vector<std::string>({"a:5"}));
	EXPECT_EQ(value, 1);

	myConsole.AddVariable("speed", &value);
	myConsole.ExecCommand("Speed 7", false);
	EXPECT_EQ(value, 7);
	// Still one call: the variable has displaced the command, and "Speed 7" went to the storage
	// alone. The entry also takes the spelling of the latest registration, "speed".
	EXPECT_EQ(ourConsoleCalls.size(), 1u);
	ASSERT_NE(myConsole.FindVariable("SPEED"), nullptr);
	EXPECT_STREQ(myConsole.FindVariable("SPEED")->myName, "speed");

	// Remove takes one entry; the last entry of the array takes its place.
	s32 other = 0;
	myConsole.AddVariable("Other", &other);
	myConsole.Remove("SpEeD");
	EXPECT_EQ(myConsole.FindVariable("speed"), nullptr);
	std::vector<const QR_ConsoleVariable*> variables;
	// The console registers QTab itself, so it stands first. The array QTab, speed, Other has
	// become QTab, Other.
	EXPECT_EQ(myConsole.FindVariables("*", variables), 2);
	ASSERT_EQ(variables.size(), 2u);
	EXPECT_STREQ(variables[0]->myName, "QTab");
	EXPECT_STREQ(variables[1]->myName, "Other");
}

namespace
{
	// Storage of every type, big enough for the widest.
	union ConsoleStorage
	{
		// All members begin at the same address, so &storage can be registered as any of the
		// types; the type passed along decides which member is read and written.
		s32 myInt;
		s16 myShort;
		s8 myChar;
		f32 myFloats[3];
		f64 myDouble;
		u8 myBool;
	};

	// myInput is the text given to SetVariableText and myShown the text GetVariableText must then
	// return. Narrow integers keep their low bits: 70000 - 65536 = 4464 for a short, 300 - 256 =
	// 44 for a char. In "(1 2 3)" reading stops at the missing comma, so only the first component
	// changes.
	struct ConsoleTypeCase
	{
		const char* myName;
		QR_ConsoleVarType myType;
		const char* myInput;
		const char* myShown;
	};

	// Every vector starts as 7 8 9, every other number as 0.
	const ConsoleTypeCase ourConsoleTypeCases[] = {
		{"int", QR_CONSOLE_VAR_INT, "-42", "-42"},
		{"int leading blanks and junk", QR_CONSOLE_VAR_INT, "  17abc", "17"},
		{"int not a number", QR_CONSOLE_VAR_INT, "abc", "0"},
		{"short cut to 16 bits", QR_CONSOLE_VAR_SHORT, "70000", "4464"},
		{"char cut to 8 bits", QR_CONSOLE_VAR_CHAR, "300", "44"},
		{"char negative", QR_CONSOLE_VAR_CHAR, "-5", "-5"},
		{"float", QR_CONSOLE_VAR_FLOAT, "2.5", "2.500000"},
		{"float exponent", QR_CONSOLE_VAR_FLOAT, "-1e2", "-100.000000"},
		{"double", QR_CONSOLE_VAR_DOUBLE, "0.125", "0.125000"},
		{"vector3 blanks", QR_CONSOLE_VAR_VECTOR3, "1 2 3", "1.000000 2.000000 3.000000"},
		{"vector3 two numbers keep the third", QR_CONSOLE_VAR_VECTOR3, "1 2", "1.000000 2.000000 9.000000"},
		{"vector3 brackets", QR_CONSOLE_VAR_VECTOR3, "(1,-2, 3)", "1.000000 -2.000000 3.000000"},
		{"vector3 brackets need commas", QR_CONSOLE_VAR_VECTOR3, "(1 2 3)", "1.000000 8.000000 9.000000"},
		{"vector3 not a number", QR_CONSOLE_VAR_VECTOR3, "x", "7.000000 8.000000 9.000000"},
		{"vector2", QR_CONSOLE_VAR_VECTOR2, "0.5 4", "0.500000 4.000000"},
		{"vector2 brackets", QR_CONSOLE_VAR_VECTOR2, "(3,4)", "3.000000 4.000000"},
		{"bool 0", QR_CONSOLE_VAR_BOOL, "0", "no"},
		{"bool FALSE", QR_CONSOLE_VAR_BOOL, "FALSE", "no"},
		{"bool No", QR_CONSOLE_VAR_BOOL, "No", "no"},
		{"bool off is true", QR_CONSOLE_VAR_BOOL, "off", "yes"},
		{"bool 00 is true", QR_CONSOLE_VAR_BOOL, "00", "yes"},
	};
}

TEST_F(QR_ConsoleTest, VariablesOfEveryNumberTypeReadAndWriteAsTheTableSays)
{
	for (const ConsoleTypeCase& testCase : ourConsoleTypeCases)
	{
		SCOPED_TRACE(testCase.myName);
		ConsoleStorage storage;
		std::memset(&storage, 0, sizeof(storage));
		// Distinct start values show which components the input left alone: "1 2" must leave the 9
		// in third place, which a zeroed vector could not tell from a component set to 0.
		if (testCase.myType == QR_CONSOLE_VAR_VECTOR3 || testCase.myType == QR_CONSOLE_VAR_VECTOR2)
		{
			storage.myFloats[0] = 7.0f;
			storage.myFloats[1] = 8.0f;
			storage.myFloats[2] = 9.0f;
		}
		// The storage is new in every round. Registering "Value" again replaces the entry of the
		// round before, so the variable is looked up afresh instead of keeping the earlier
		// pointer.
		myConsole.AddVariable("Value", &storage, testCase.myType);
		QR_ConsoleVariable* variable = myConsole.FindVariable("value");
		ASSERT_NE(variable, nullptr);
		// Setting succeeds even for text that is no number: "abc" makes an int 0 and "x" leaves a
		// vector as it was.
		EXPECT_TRUE(myConsole.SetVariableText(*variable, testCase.myInput));
		char text[QR_Console::TEXT_SIZE];
		ASSERT_TRUE(myConsole.GetVariableText(*variable, text));
		EXPECT_STREQ(text, testCase.myShown);
	}
}

TEST_F(QR_ConsoleTest, TypedRegistrationsTakeTheTypeFromTheStorage)
{
	s32 number = 3;
	f32 ratio = 0.5f;
	bool flag = false;
	QC_Str<char> name("first");
	myConsole.AddVariable("Number", &number);
	myConsole.AddVariable("Ratio", &ratio);
	myConsole.AddVariable("Flag", &flag);
	myConsole.AddVariable("Name", &name);

	// One line sets all four variables. "yes" counts as true because only 0, false and no, in any
	// case, are false.
	myConsole.ExecLine("Number 12; Ratio 0.25; Flag yes; Name two  words ", false);
	EXPECT_EQ(number, 12);
	EXPECT_EQ(ratio, 0.25f);
	EXPECT_TRUE(flag);
	// ExecLine trims the piece; inner blanks stay.
	EXPECT_STREQ(name, "two  words");

	myConsole.ExecLine("Number;Ratio;Flag;Name", false);
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"Number = 12", "Ratio = 0.250000", "Flag = yes", "Name = two  words"}));

	const QR_ConsoleVarType expected[] = {QR_CONSOLE_VAR_INT, QR_CONSOLE_VAR_FLOAT, QR_CONSOLE_VAR_BOOL, QR_CONSOLE_VAR_STRING};
	const char* names[] = {"Number", "Ratio", "Flag", "Name"};
	for (int i = 0; i < 4; ++i)
	{
		ASSERT_NE(myConsole.FindVariable(names[i]), nullptr);
		EXPECT_EQ(myConsole.FindVariable(names[i])->myType, expected[i]) << names[i];
		EXPECT_EQ(myConsole.FindVariable(names[i])->myFlags, u32(QR_CONSOLE_VAR_READABLE | QR_CONSOLE_VAR_WRITABLE)) << names[i];
	}
}

TEST_F(QR_ConsoleTest, ProtectedVariablesRefuseAndSayWhy)
{
	s32 value = 5;
	myConsole.AddVariable("Locked", &value);
	QR_ConsoleVariable* variable = myConsole.FindVariable("Locked");
	ASSERT_NE(variable, nullptr);

	// FindVariable returns the console's own entry, not a copy, so flags changed here govern the
	// next commands.
	variable->myFlags = QR_CONSOLE_VAR_READABLE;
	myConsole.ExecCommand("locked 9", false);
	EXPECT_EQ(value, 5);
	myConsole.ExecCommand("locked", false);

	variable->myFlags = QR_CONSOLE_VAR_WRITABLE;
	myConsole.ExecCommand("LOCKED", false);
	myConsole.ExecCommand("LOCKED 6", false);
	EXPECT_EQ(value, 6);
	// Three lines from four commands, since the accepted "LOCKED 6" prints nothing. The messages
	// use the registered spelling, however the name was typed.
	EXPECT_EQ(ConsoleOutput(myConsole),
		std::vector<std::string>({"Locked is write protected!!!", "Locked = 5", "Locked is read protected!!!"}));

	// A type outside the table can be neither read nor written.
	variable->myFlags = QR_CONSOLE_VAR_READABLE | QR_CONSOLE_VAR_WRITABLE;
	// Both flags are set again just before, so the refusals below can only come from the type.
	variable->myType = QR_ConsoleVarType(9);
	char text[QR_Console::TEXT_SIZE];
	EXPECT_FALSE(myConsole.GetVariableText(*variable, text));
	EXPECT_FALSE(myConsole.SetVariableText(*variable, "1"));
	EXPECT_EQ(value, 6);
}

TEST_F(QR_ConsoleTest, EchoOffSilencesTheQueryButNotTheSetting)
{
	f32 speed = 1.0f;
	myConsole.AddVariable("Speed", &speed);
	myConsole.ExecCommand("Speed 2.5", false);
	EXPECT_EQ(speed, 2.5f);
	// Setting a variable prints nothing even while echo is on; only a query without arguments
	// answers.
	EXPECT_EQ(myConsole.GetOutputLineCount(), 0);
	myConsole.ExecCommand("Speed", false);
	myConsole.SetEchoFlag(false);
	myConsole.ExecCommand("Speed", false);
	myConsole.ExecCommand("Speed 3", false);
	EXPECT_EQ(speed, 3.0f);
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"Speed = 2.500000"}));
}

TEST_F(QR_ConsoleTest, ListingsAppendMatchesInRegistrationOrder)
{
	s32 a = 0;
	s32 b = 0;
	myConsole.AddVariable("sound.volume", &a);
	myConsole.AddVariable("Shadow", &b);
	myConsole.AddCommand("SaveAll", ConsoleRecordA);
	myConsole.AddCommand("load", ConsoleRecordB);
	myConsole.AddCommand("Sun", ConsoleRecordC);

	std::vector<const QR_ConsoleVariable*> variables;
	// The return value counts the matches of this call alone, while the vector grows: 2 and then 1
	// give the three entries checked below.
	EXPECT_EQ(myConsole.FindVariables("S*", variables), 2);
	EXPECT_EQ(myConsole.FindVariables("q?ab", variables), 1);
	ASSERT_EQ(variables.size(), 3u);
	EXPECT_STREQ(variables[0]->myName, "sound.volume");
	EXPECT_STREQ(variables[1]->myName, "Shadow");
	EXPECT_STREQ(variables[2]->myName, "QTab");

	std::vector<const QR_ConsoleCommand*> commands;
	// The built-in commands come first, but "load" replaced the built-in
	// "Load", whose place took the array's last entry, "SaveAll".
	EXPECT_EQ(myConsole.FindCommands("s*", commands), 4);
	EXPECT_EQ(myConsole.FindCommands("nothing*", commands), 0);
	ASSERT_EQ(commands.size(), 4u);
	EXPECT_STREQ(commands[0]->myName, "SaveAll");
	EXPECT_STREQ(commands[1]->myName, "Save");
	EXPECT_STREQ(commands[2]->myName, "SaveMacros");
	EXPECT_STREQ(commands[3]->myName, "Sun");
}

TEST_F(QR_ConsoleTest, ExecLineRunsEachTrimmedPieceAndWholeLinePrefixLinesWhole)
{
	myConsole.AddCommand("a", ConsoleRecordA);
	myConsole.AddCommand("b", ConsoleRecordB);
	myConsole.AddCommand("c", ConsoleRecordC);
	myConsole.ExecLine("a;b ; c", false);
	EXPECT_EQ(ourConsoleCalls, std::vector<std::string>({"a:", "b:", "c:"}));

	ourConsoleCalls.clear();
	// The empty pieces between the semicolons are skipped, tabs are trimmed like blanks, and "B"
	// finds the command "b".
	myConsole.ExecLine(";;a 1 2;; \tB x\t;", false);
	EXPECT_EQ(ourConsoleCalls, std::vector<std::string>({"a:1 2", "b:x"}));

	// "Alias" begins a line that is run whole, semicolons included.
	ourConsoleCalls.clear();
	myConsole.AddCommand("Alias", ConsoleRecordA);
	myConsole.ExecLine("aLIAS go b;c", false);
	// Split at the semicolon, the line would have given "a:go b" followed by "c:".
	EXPECT_EQ(ourConsoleCalls, std::vector<std::string>({"a:go b;c"}));
	// An empty word handed to ExecCommand is queued as unhandled, so an empty queue also proves
	// that ExecLine never ran the empty pieces.
	EXPECT_TRUE(ConsoleUnhandled(myConsole).empty());
}

TEST_F(QR_ConsoleTest, CommandsGetTheirArgumentsUserValueAndHaveTheirRepliesPrinted)
{
	ConsoleRecord record;
	myConsole.AddCommandWithData("Data", ConsoleRecordData, reinterpret_cast<uintptr_t>(&record));
	myConsole.AddCommand("Reply", ConsoleReplyVerbatim);
	myConsole.AddCommand("FailEmpty", ConsoleFailEmpty);
	myConsole.AddCommand("FailText", ConsoleFailWithText);

	// Only blanks end the word and are skipped before the arguments.
	myConsole.ExecCommand("data    one\ttwo  three ", false);
	EXPECT_EQ(record.myCalls, 1);
	EXPECT_EQ(record.myArguments, "one\ttwo  three ");
	// A tab does not end the word, so "Data\targ" is a single unknown name: the handler is not
	// called again and the whole word is queued.
	myConsole.ExecCommand("Data\targ", false);
	EXPECT_EQ(record.myCalls, 1);

	myConsole.ExecCommand("reply", false);
	myConsole.ExecCommand("failempty", false);
	myConsole.ExecCommand("FAILTEXT x", false);
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"100% done", "FailEmpty failed ().", "FailText failed (no such thing)."}));

	// A word that names nothing is queued without its arguments, oldest first.
	myConsole.ExecCommand("Jump high", false);
	myConsole.ExecCommand("", false);
	EXPECT_EQ(ConsoleUnhandled(myConsole), std::vector<std::string>({"Data\targ", "Jump", ""}));
}

TEST_F(QR_ConsoleTest, InteractiveLinesAreLogged)
{
	LogCapture log;
	myConsole.AddCommand("a", ConsoleRecordA);
	myConsole.ExecCommand("a quiet", false);
	myConsole.ExecCommand("a loud", true);
	EXPECT_EQ(log.CountEndingWith("ExecCommand: a loud"), 1) << log.Joined();
	EXPECT_FALSE(log.Contains("a quiet")) << log.Joined();
}

namespace
{
	// Plain handlers receive no user value, so they reach the console through this pointer. A test
	// has to set it before it runs any of them.
	QR_Console* ourNestingConsole = nullptr;
	std::vector<s32> ourNestingDepths;
	s32 ourSelfRuns = 0;

	bool ConsoleOuter(char* anArguments)
	{
		ourNestingDepths.push_back(QR_ConsoleTestAccess::LockDepth(*ourNestingConsole));
		// The same thread takes the console lock a second time here; a lock that is not reentrant
		// would wait for itself forever.
		ourNestingConsole->ExecCommand("inner", false);
		anArguments[0] = 0;
		return true;
	}
	bool ConsoleInner(char* anArguments)
	{
		ourNestingDepths.push_back(QR_ConsoleTestAccess::LockDepth(*ourNestingConsole));
		anArguments[0] = 0;
		return true;
	}
	// Runs itself twice, as an alias that names itself would.
	bool ConsoleSelf(char* anArguments)
	{
		++ourSelfRuns;
		// The refusal at the limit also abandons the second "self" of every level above. With a
		// limit of 3 that makes 3 runs; if each level went on to its second piece there would be 1
		// + 2 + 4 = 7.
		ourNestingConsole->ExecLine("self;self", false);
		anArguments[0] = 0;
		return true;
	}
}

TEST_F(QR_ConsoleTest, HandlersRunUnderTheReentrantConsoleLock)
{
	ourNestingConsole = &myConsole;
	ourNestingDepths.clear();
	myConsole.AddCommand("outer", ConsoleOuter);
	myConsole.AddCommand("inner", ConsoleInner);
	myConsole.ExecCommand("outer", false);
	EXPECT_EQ(ourNestingDepths, std::vector<s32>({1, 2}));
	EXPECT_EQ(QR_ConsoleTestAccess::LockDepth(myConsole), 0);
}

namespace
{
	// Plain (not atomic) on purpose: only the console lock keeps two
	// threads' runs of the command apart.
	bool ourConsoleInside = false;
	s32 ourConsoleOverlaps = 0;
	s32 ourConsoleRuns = 0;

	bool ConsoleExclusive(char* anArguments)
	{
		// Finding the flag already set means that another thread is between the two assignments
		// below, which the lock must prevent.
		if (ourConsoleInside)
			++ourConsoleOverlaps;
		ourConsoleInside = true;
		// Gives the other thread the chance to come in.
		std::this_thread::yield();
		++ourConsoleRuns;
		ourConsoleInside = false;
		anArguments[0] = 0;
		return true;
	}
}

TEST_F(QR_ConsoleTest, CommandsRunFromTwoThreadsDoNotInterleave)
{
	myConsole.AddCommand("exclusive", ConsoleExclusive);
	ourConsoleOverlaps = 0;
	ourConsoleRuns = 0;
	auto run = [this] {
		for (int i = 0; i < 2000; ++i)
			myConsole.ExecCommand("exclusive", false);
	};
	std::thread other(run);
	run();
	// The counters are plain variables, so they may be read only after the join, when the other
	// thread's writes are complete and visible.
	other.join();
	EXPECT_EQ(ourConsoleOverlaps, 0);
	EXPECT_EQ(ourConsoleRuns, 2 * 2000);
}

TEST_F(QR_ConsoleTest, ALineThatRunsItselfStopsAtTheNestingLimit)
{
	LogCapture log;
	ourNestingConsole = &myConsole;
	ourSelfRuns = 0;
	myConsole.AddCommand("self", ConsoleSelf);
	myConsole.ExecCommand("self", false);
	// One run per level down to the limit; the refusal stops the rest.
	EXPECT_EQ(ourSelfRuns, QR_Console::MAX_NESTING);
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"Commands nested too deep: self"}));
	EXPECT_EQ(log.CountContaining("nested deeper than"), 1) << log.Joined();

	// The next line runs normally again.
	myConsole.AddCommand("a", ConsoleRecordA);
	// Shows that the refusal left nothing behind: neither the nesting depth nor the stop carries
	// over to the next command.
	myConsole.ExecCommand("a", false);
	EXPECT_EQ(ourConsoleCalls, std::vector<std::string>({"a:"}));
}

TEST_F(QR_ConsoleTest, PrintCutsAtLineFeedsAndTheRingKeepsTheNewestHundred)
{
	myConsole.Print("%s", "");
	EXPECT_EQ(myConsole.GetOutputLineCount(), 0);
	myConsole.Print("one\ntwo %d\n", 2);
	// The text after the last line feed is a line too, even when empty, so a trailing line feed
	// adds one. Entirely empty text, as above, adds none.
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"one", "two 2", ""}));

	std::string longText(3000, 'x');
	myConsole.Print("%s", longText.c_str());
	// The last byte of the print buffer holds the terminator, and the rest of the 3000 characters
	// is cut off. No font is set here, so the line is not wrapped either.
	EXPECT_EQ(std::strlen(myConsole.GetOutputLine(3)), QR_Console::PRINT_SIZE - 1);

	// Four lines are stored already, so 96 more fill the ring to exactly 100 and "one" survives.
	// The next print is the first to push a line out.
	for (int i = 0; i < 96; ++i)
		myConsole.Print("line %d", i);
	EXPECT_EQ(myConsole.GetOutputLineCount(), 100);
	EXPECT_STREQ(myConsole.GetOutputLine(0), "one");
	myConsole.Print("line 96");
	EXPECT_EQ(myConsole.GetOutputLineCount(), 100);
	EXPECT_STREQ(myConsole.GetOutputLine(0), "two 2");
	EXPECT_STREQ(myConsole.GetOutputLine(99), "line 96");
}

namespace
{
	// A font in which every byte (and so the blank, through "-") is aWidth
	// pixels wide; the console holds the only reference.
	QR_FontMetrics* ConsoleFixedFont(s32 aWidth)
	{
		QR_FontMetrics* font = new QR_FontMetrics();
		for (QR_FontGlyph& glyph : font->myGlyphs)
			glyph.myWidth = aWidth;
		return font;
	}

	// The font arrives with its creator's reference. SetFontMetrics must come before Release:
	// given up first, the last reference would take the font with it.
	void ConsoleUseFont(QR_Console& aConsole, QR_FontMetrics* aFont)
	{
		aConsole.SetFontMetrics(aFont);
		aFont->Release();
	}
}

namespace
{
	struct ConsoleWrapCase
	{
		const char* myName;
		s32 myScreenWidth;
		s32 myGlyphWidth;
		std::string myText;
		std::vector<std::string> myLines;
	};
}

TEST_F(QR_ConsoleTest, LongLinesWrapAtACharacterToTheScreenWidthKeepingTheirMarker)
{
	// The marker byte is as wide as any other in this font, so it costs one of the 100 places and
	// 99 characters remain. 299 = 99 + 99 + 99 + 2 gives the four lines of the marker case.
	const std::string x99(99, 'x');
	// A screen of 1024 pixels takes 100 glyphs of 10 pixels, not 102, so the wrap width is a
	// little less than the screen's. For the 30 pixel screen the minimum of 32 applies, which
	// holds three glyphs.
	const ConsoleWrapCase cases[] = {
		{"3000 pixels on 1024", 1024, 10, std::string(300, 'x'), {std::string(100, 'x'), std::string(100, 'x'), std::string(100, 'x')}},
		{"echo marker carried", 1024, 10, "\a" + std::string(299, 'x'), {"\a" + x99, "\a" + x99, "\a" + x99, "\axx"}},
		{"fits exactly", 1024, 10, std::string(100, 'x'), {std::string(100, 'x')}},
		{"at least 32 pixels", 30, 10, "abcdefgh", {"abc", "def", "gh"}},
		// Not one character fits: one a line, besides the marker.
		{"glyph wider than the screen", 1024, 2000, "abc", {"a", "b", "c"}},
		{"marker and a wide glyph", 1024, 2000, "\aab", {"\aa", "\ab"}},
	};
	QR_RecordingRender render;
	// The renderer pointer is global and refers to a local object, so it must be reset before the
	// test returns. The checks in the loop are EXPECTs for that reason too: a failing ASSERT would
	// leave before the reset.
	QR_Render::ourRenderer = &render;
	for (const ConsoleWrapCase& testCase : cases)
	{
		SCOPED_TRACE(testCase.myName);
		QR_Console console;
		ConsoleUseFont(console, ConsoleFixedFont(testCase.myGlyphWidth));
		render.mySettings.myWidth = testCase.myScreenWidth;
		console.AddLine(testCase.myText.c_str());
		EXPECT_EQ(ConsoleOutput(console), testCase.myLines);
	}
	QR_Render::ourRenderer = nullptr;

	// Without a renderer there is no screen to wrap to.
	ConsoleUseFont(myConsole, ConsoleFixedFont(10));
	myConsole.AddLine(std::string(300, 'x').c_str());
	// The same text and glyph width gave three lines while a renderer was set.
	EXPECT_EQ(myConsole.GetOutputLineCount(), 1);
}

TEST_F(QR_ConsoleTest, TrackedOutputIsReplacedEveryFrameAndPushedOutByOrdinaryLines)
{
	myConsole.AddCommand("Reply", ConsoleReplyVerbatim);
	QR_ConsoleTestAccess::Track(myConsole, "reply");
	myConsole.Print("before");
	for (int frame = 0; frame < 3; ++frame)
	{
		// Dropping comes first: it removes the block of the frame before, and the run then adds a
		// new one. Three frames thus leave a single copy, marked by a leading "\r".
		myConsole.DropTrackedOutput();
		myConsole.RunTrackedCommands();
	}
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"before", "\r100% done"}));
	myConsole.Print("after");
	// No drop was called in between; the ordinary print itself removed the tracked line.
	EXPECT_EQ(ConsoleOutput(myConsole), std::vector<std::string>({"before", "after"}));

	// With the ring full the run adds as many lines as it drops, and the
	// block must still go the next frame.
	for (int i = 0; i < 120; ++i)
		myConsole.Print("fill %d", i);
	for (int frame = 0; frame < 3; ++frame)
	{
		// The ring holds fill 20 to fill 119. The first frame's reply pushes out fill 20; each
		// later frame drops to 99 lines and returns to 100, so no further ordinary line is lost.
		myConsole.DropTrackedOutput();
		myConsole.RunTrackedCommands();
	}
	EXPECT_EQ(myConsole.GetOutputLineCount(), 100);
	EXPECT_STREQ(myConsole.GetOutputLine(98), "fill 119");
	EXPECT_STREQ(myConsole.GetOutputLine(99), "\r100% done");
}
