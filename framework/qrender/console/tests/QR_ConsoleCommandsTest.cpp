// The console's built-in commands: listings, Uptime, Echo, Toggle, ForEach,
// aliases, tracking, script files and the variables file.
#include "QR_Console.h"

#include "QF_File.h"
#include "QI_Time.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	std::vector<std::string> CommandsOutput(const QR_Console& aConsole)
	{
		// Copies the lines into strings, so the result can be compared as a whole and outlives the
		// next ClearOutput.
		std::vector<std::string> lines;
		for (s32 i = 0; i < aConsole.GetOutputLineCount(); ++i)
			lines.push_back(aConsole.GetOutputLine(i));
		return lines;
	}

	class QR_ConsoleCommandsTest : public ::testing::Test
	{
	protected:
		// Runs a line and returns what it printed.
		std::vector<std::string> Run(const char* aLine)
		{
			myConsole.ClearOutput();
			myConsole.ExecLine(aLine, false);
			return CommandsOutput(myConsole);
		}
		// Variables are reached through their addresses, and the tests register locals that die
		// before this console does. No command may touch them once the test body has ended.
		QR_Console myConsole;
	};
}

TEST_F(QR_ConsoleCommandsTest, ListingsMatchTheWildcardWithHashAsStar)
{
	s32 a = 0;
	s32 b = 0;
	myConsole.AddVariable("sun", &a);
	myConsole.AddVariable("Speed", &b);
	// Commands and variables together, sorted by character codes.
	EXPECT_EQ(Run("list s#"), std::vector<std::string>({"Save", "SaveMacros", "Speed", "sun"}));
	// Here the order is that of adding, so "sun" comes first; sorted by code, as "list" does it,
	// the capital S would win.
	EXPECT_EQ(Run("varlist s*"), std::vector<std::string>({"sun", "Speed"}));
	EXPECT_EQ(Run("cmdlist *macro*"),
		std::vector<std::string>({"RecordMacro", "EndMacro", "PlayMacro", "SaveMacros", "LoadMacros", "ListMacros"}));
	// Without a pattern everything is listed, including "QTab", which the console has registered
	// itself.
	EXPECT_EQ(Run("varlist"), std::vector<std::string>({"QTab", "sun", "Speed"}));
	EXPECT_EQ(Run("help").size(), 6u);
}

TEST_F(QR_ConsoleCommandsTest, UptimeEchoAndClearReply)
{
	// The clock is static and shared with other tests, so its value is put back after the check.
	const double saved = QI_Time::ourRealCurrentTime.load();
	// 90061.5 seconds are 86400 + 3600 + 60 + 1.5: one day, one hour and one minute, with the rest
	// dropped.
	QI_Time::ourRealCurrentTime = 90061.5;
	EXPECT_EQ(Run("Uptime"), std::vector<std::string>({"1 days, 1 hours, 1 minutes"}));
	QI_Time::ourRealCurrentTime = saved;

	// Without an argument Echo flips the setting, which starts as on, and the reply appears even
	// when it has just been turned off.
	EXPECT_EQ(Run("Echo"), std::vector<std::string>({"echo: off"}));
	EXPECT_FALSE(myConsole.GetEchoFlag());
	EXPECT_EQ(Run("echo ON"), std::vector<std::string>({"echo: on"}));
	EXPECT_TRUE(myConsole.GetEchoFlag());

	myConsole.Print("one");
	myConsole.ExecCommand("cls", false);
	EXPECT_EQ(myConsole.GetOutputLineCount(), 0);
}

TEST_F(QR_ConsoleCommandsTest, ToggleSwapsBetweenTwoValuesByType)
{
	s32 number = 5;
	bool flag = true;
	QC_Str<char> mode("Fast");
	f32 ratio = 1.0f;
	s32 locked = 1;
	myConsole.AddVariable("Number", &number);
	myConsole.AddVariable("Flag", &flag);
	myConsole.AddVariable("Mode", &mode);
	myConsole.AddVariable("Ratio", &ratio);
	myConsole.AddVariable("Locked", &locked);
	// Assigning the flags drops the writable bit, so SetVariableText refuses this variable.
	myConsole.FindVariable("Locked")->myFlags = QR_CONSOLE_VAR_READABLE;

	// Not A: becomes A; A: becomes B.
	EXPECT_EQ(Run("toggle number 1 2"), std::vector<std::string>({"number"}));
	EXPECT_EQ(number, 1);
	Run("toggle number 1 2");
	EXPECT_EQ(number, 2);
	Run("toggle number 1 2");
	EXPECT_EQ(number, 1);

	// Truth of A and B: A (0) is false, the flag is true, so it becomes false.
	Run("Toggle Flag 0 5");
	EXPECT_FALSE(flag);
	// The flag is now false, the same as the truth of A (0), so it takes the truth of B: 5 counts
	// as true.
	Run("Toggle Flag 0 5");
	EXPECT_TRUE(flag);

	// Strings compare with letter case.
	Run("Toggle Mode fast Slow");
	// "Fast" is not "fast", so the variable became A. A comparison without case would have gone
	// straight to "Slow".
	EXPECT_STREQ(mode, "fast");
	Run("Toggle Mode fast Slow");
	EXPECT_STREQ(mode, "Slow");

	EXPECT_EQ(Run("Toggle Ratio 1 2"), std::vector<std::string>({"Can't toggle this type of variable."}));
	EXPECT_EQ(Run("Toggle Number 1"), std::vector<std::string>({"Usage: toggle <Var> <Value A> <Value B>"}));
	EXPECT_EQ(Run("Toggle Nothing 1 2"), std::vector<std::string>({"Toggle failed (Nothing)."}));
	// A write-protected variable stays as it is.
	EXPECT_EQ(Run("Toggle Locked 1 2"), std::vector<std::string>({"Locked is write protected!!!"}));
	EXPECT_EQ(locked, 1);
}

TEST_F(QR_ConsoleCommandsTest, ForEachStepsAVariableAndWrapsAtTheEnd)
{
	s32 step = 2;
	f32 ratio = 0.5f;
	bool flag = false;
	s32 locked = 0;
	myConsole.AddVariable("Step", &step);
	myConsole.AddVariable("Ratio", &ratio);
	myConsole.AddVariable("Flag", &flag);
	myConsole.AddVariable("Locked", &locked);
	myConsole.FindVariable("Locked")->myFlags = QR_CONSOLE_VAR_READABLE;

	// 2 + 1 reaches the end value 3, which is not part of the range, so the variable goes back to
	// the start, 0.
	EXPECT_TRUE(Run("ForEach 0 3 Step").empty());
	EXPECT_EQ(step, 0);
	// The blank after the name must not become part of it.
	Run("ForEach 0 3 Step ");
	EXPECT_EQ(step, 1);
	Run("ForEach 0 3 ratio");
	EXPECT_EQ(ratio, 1.5f);
	Run("ForEach 0 3 ratio");
	EXPECT_EQ(ratio, 2.5f);
	// 2.5 + 1 is 3.5, past the end, so the result is the start value itself and not the remainder
	// 0.5.
	Run("ForEach 0 3 ratio");
	EXPECT_EQ(ratio, 0.0f);

	const std::vector<std::string> usage = {"foreach <start> <end> <variable>"};
	// In order: an empty range, no variable, an unknown one, a type that can't be stepped, and no
	// arguments.
	for (const char* line : {"ForEach 3 3 Step", "ForEach 0 3", "ForEach 0 3 Nothing", "ForEach 0 3 Flag", "ForEach"})
		EXPECT_EQ(Run(line), usage) << line;
	EXPECT_EQ(Run("ForEach 0 3 locked"), std::vector<std::string>({"locked is read-only."}));
	EXPECT_EQ(step, 1);
	EXPECT_EQ(locked, 0);
}

TEST_F(QR_ConsoleCommandsTest, AnAliasRunsItsTextFollowedByTheArguments)
{
	s32 speed = 0;
	myConsole.AddVariable("Speed", &speed);
	// With the trailing blank the argument is a word of its own.
	EXPECT_EQ(Run("Alias fast Speed "), std::vector<std::string>({"alias fast: Speed "}));
	// The argument is put straight behind the alias text: "Speed " and "7" make "Speed 7", which
	// sets the variable.
	Run("fast 7");
	EXPECT_EQ(speed, 7);
	// Without it the argument joins the word: "Speed7" names nothing.
	Run("Alias fast Speed");
	Run("fast 9");
	EXPECT_EQ(speed, 7);
	QC_Str<char> word;
	EXPECT_TRUE(myConsole.PopUnhandledCommand(word));
	EXPECT_STREQ(word, "Speed9");

	// "Alias" lines run whole, so the text may hold ";".
	Run("Alias both Speed 1;Speed 2");
	Run("both");
	// The 2 shows that the second command was kept in the alias and ran after the first.
	EXPECT_EQ(speed, 2);

	myConsole.SetEchoFlag(false);
	EXPECT_TRUE(Run("Alias quiet Speed 3").empty());
	// Echo off silences the reply of a successful alias but not the usage message.
	EXPECT_EQ(Run("Alias lonely"), std::vector<std::string>({"Usage: alias <name> <...>"}));
	EXPECT_EQ(Run("Alias lonely "), std::vector<std::string>({"Usage: alias <name> <...>"}));
}

TEST_F(QR_ConsoleCommandsTest, AnAliasThatRunsItselfStopsAtTheNestingLimit)
{
	s32 count = 0;
	myConsole.AddVariable("Count", &count);
	myConsole.SetEchoFlag(false);
	// Each level adds one to Count and then calls itself. The end value 1000 has to stay above the
	// nesting limit, or Count would wrap to 0 and no longer tell the depth.
	Run("Alias loop ForEach 0 1000 Count;loop");
	const std::vector<std::string> output = Run("loop");
	// One step per level down to the limit, then the refusal.
	EXPECT_EQ(count, QR_Console::MAX_NESTING - 1);
	EXPECT_EQ(output, std::vector<std::string>({"Commands nested too deep: ForEach 0 1000 Count"}));
}

TEST_F(QR_ConsoleCommandsTest, TrackKeepsOneEntryPerWordAndUntrackIgnoresCase)
{
	s32 value = 4;
	myConsole.AddVariable("Value", &value);
	// Commas and blanks both separate words, and the repeated name leaves a single entry, hence
	// one output line.
	myConsole.ExecCommand("Track Value,Value Value", false);
	myConsole.RunTrackedCommands();
	EXPECT_EQ(CommandsOutput(myConsole), std::vector<std::string>({"\rValue = 4"}));
	// Tracked lines stay in the output until dropped; without this the last check would still
	// count the old one.
	myConsole.DropTrackedOutput();
	myConsole.ExecCommand("Untrack VALUE", false);
	myConsole.RunTrackedCommands();
	EXPECT_EQ(myConsole.GetOutputLineCount(), 0);
}

TEST_F(QR_ConsoleCommandsTest, ExecRunsEachLineAsTypedAndLooksInTheDocumentsFolder)
{
	TestTempFolder folder;
	s32 a = 0;
	s32 b = 0;
	myConsole.AddVariable("A", &a);
	myConsole.AddVariable("B", &b);
	const std::string script = folder.Path() + "/script.cfg";
	// Mixes both kinds of line end and has an empty line, so four lines are run.
	TestTempFolder::Write(script, "A 1;B 2\r\nB 3\n\nJump\n");
	myConsole.ExecCommand(("Exec " + script).c_str(), false);
	// Lines are not split at ";": "A" gets the whole rest.
	EXPECT_EQ(a, 1);
	// B gets its value from the second line. The rest of the first, "1;B 2", went to A, whose
	// integer read stops at the ";".
	EXPECT_EQ(b, 3);
	QC_Str<char> word;
	std::vector<std::string> words;
	while (myConsole.PopUnhandledCommand(word))
		words.push_back(word.GetText());
	// The empty line is run as well: it arrives as an empty word and takes one of the four history
	// places.
	EXPECT_EQ(words, std::vector<std::string>({"", "Jump"}));
	ASSERT_EQ(myConsole.GetHistoryCount(), 4);
	EXPECT_STREQ(myConsole.GetHistoryLine(0), "A 1;B 2");

	// A name that is not found is tried in the documents folder.
	static std::string ourDocuments;
	ourDocuments = folder.Path() + "/Documents";
	ASSERT_TRUE(QF_File::CreatePath((ourDocuments + "/x").c_str()));
	TestTempFolder::Write(ourDocuments + "/keys.cfg", "A 5\n");
	// A lambda without captures can serve as a plain function pointer, which is why the folder
	// name is static. The returned text belongs to aOut, so it lasts as long as the caller's
	// string.
	QR_Console::ourDocumentsPath = [](QC_Str<char>& aOut, const char* aName) -> const char* {
		aOut = (ourDocuments + "/" + aName).c_str();
		return aOut;
	};
	myConsole.ExecCommand("Exec keys.cfg", false);
	EXPECT_EQ(a, 5);
	myConsole.ClearOutput();
	myConsole.ExecCommand("Exec missing.cfg", false);
	// A script found in neither place is passed over without a message.
	EXPECT_EQ(myConsole.GetOutputLineCount(), 0);
	// The hook is static too; left set, it would lead later tests into a folder that is gone.
	QR_Console::ourDocumentsPath = nullptr;
}

TEST_F(QR_ConsoleCommandsTest, SavedVariablesLoadBackAndLoadStopsAtTheFirstEmptyLine)
{
	TestTempFolder folder;
	s32 number = 12;
	f32 ratio = 0.25f;
	QC_Str<char> name("a=b");
	s32 unsaved = 3;
	myConsole.AddVariable("Number", &number);
	myConsole.AddVariable("Ratio", &ratio);
	myConsole.AddVariable("Name", &name);
	myConsole.AddVariable("Unsaved", &unsaved);
	// Only variables with this flag are written, so "Unsaved" must not turn up in the file.
	for (const char* saved : {"Number", "Ratio", "Name"})
		myConsole.FindVariable(saved)->myFlags |= QR_CONSOLE_VAR_SAVED;

	const std::string path = folder.Path() + "/vars.cfg";
	EXPECT_TRUE(Run(("Save " + path).c_str()).empty());
	EXPECT_EQ(TestTempFolder::Read(path), "Number=12\r\nRatio=0.250000\r\nName=a=b\r\n");

	// Cleared so that the values checked below can only come from the file. 0.25 survives the six
	// decimals exactly, and "a=b" shows that a line is split at its first "=".
	number = 0;
	ratio = 0.0f;
	name = "";
	EXPECT_TRUE(Run(("Load " + path).c_str()).empty());
	EXPECT_EQ(number, 12);
	EXPECT_EQ(ratio, 0.25f);
	EXPECT_STREQ(name, "a=b");

	// Bad lines are reported and passed over: the load goes on after the unknown name. An empty
	// value leaves the variable at 3 without a message, and "Number=5" lies behind the empty line
	// and is not reached.
	TestTempFolder::Write(path, "Number=1\nNothing=2\nUnsaved=\nReadOnly=4\n\nNumber=5\n");
	s32 readOnly = 0;
	myConsole.AddVariable("ReadOnly", &readOnly);
	myConsole.FindVariable("ReadOnly")->myFlags = QR_CONSOLE_VAR_READABLE;
	EXPECT_EQ(Run(("Load " + path).c_str()),
		std::vector<std::string>({"Can't set a variable that doesn't exist: Nothing = 2", "Failed to set ReadOnly."}));
	EXPECT_EQ(number, 1);
	EXPECT_EQ(unsaved, 3);

	EXPECT_EQ(Run("Load"), std::vector<std::string>({"No filename specified."}));
	EXPECT_EQ(Run("Save"), std::vector<std::string>({"No filename specified."}));
	const std::string missing = folder.Path() + "/missing.cfg";
	EXPECT_EQ(Run(("Load " + missing).c_str()), std::vector<std::string>({"Failed to load " + missing + "."}));
	// A file stands where the folder would be.
	TestTempFolder::Write(folder.File("file"), "");
	const std::string unwritable = folder.File("file/vars.cfg");
	EXPECT_EQ(Run(("Save " + unwritable).c_str()), std::vector<std::string>({"Failed to write to " + unwritable + "."}));
}
