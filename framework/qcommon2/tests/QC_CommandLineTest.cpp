/*
 * Feeds command lines to the parser as one text, as an argument array, or from tvncmdline.txt
 * files, and compares the resulting switch list. The list is shared static state: Parse and
 * ParseArguments fill it, the getters query it, and Destroy removes it. Since a parse keeps a list
 * that already exists, Destroy has to come before each new one, which the fixture and
 * ParseToSwitches see to. The file tests also change the process's working folder and restore it
 * before checking the results.
 */
#include "QC_CommandLine.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	// One switch written as "-name" or "-name=value" (value in brackets so an
	// empty value shows).
	std::vector<std::string> ListSwitches()
	{
		// Walks the list by index, so repeated names and their order stay visible, which a lookup
		// by name would hide.
		std::vector<std::string> switches;
		for (u32 i = 0; i < QC_CommandLine::GetSwitchCount(); ++i)
		{
			char name[256];
			char value[256];
			// Tells a switch without a value from one with an empty value; the text in value alone
			// could not.
			bool hasValueFlag = false;
			EXPECT_TRUE(QC_CommandLine::GetSwitch(i, name, sizeof(name), value, sizeof(value), hasValueFlag));
			std::string text = std::string("-") + name;
			if (hasValueFlag)
				text += std::string("=[") + value + "]";
			switches.push_back(text);
		}
		return switches;
	}

	std::vector<std::string> ParseToSwitches(const char* aText)
	{
		// Without this, a list left by an earlier parse would be kept and the new text ignored.
		QC_CommandLine::Destroy();
		EXPECT_TRUE(QC_CommandLine::Parse(aText));
		std::vector<std::string> switches = ListSwitches();
		QC_CommandLine::Destroy();
		return switches;
	}

	// Starts and ends each test without a list. The call in TearDown also covers a test that
	// leaves early at a failed ASSERT.
	class QC_CommandLineTest : public testing::Test
	{
	protected:
		void SetUp() override { QC_CommandLine::Destroy(); }
		void TearDown() override { QC_CommandLine::Destroy(); }
	};
}

TEST_F(QC_CommandLineTest, ParsesTheTextIntoSwitchesInOrder)
{
	struct Case
	{
		const char* myText;
		std::vector<std::string> mySwitches;
	};
	// A word after a switch is its value, and a further bare word becomes a switch itself: "-a 1
	// B" gives -a=[1] and -b. A dash starts a new switch unless the word is quoted, so -5 is a
	// switch but "-5" is a value. Two spaces after a name give an empty value. Names become lower
	// case, values keep their case, and bare words before the first switch are dropped.
	const Case cases[] = {
		{"C:\\Games\\tvn.exe -Windowed -Res 800", {"-windowed", "-res=[800]"}},
		{"tvn -x -5", {"-x", "-5"}},
		{"tvn -x \"-5\"", {"-x=[-5]"}},
		{"tvn -file \"My Save.sav\"", {"-file=[My Save.sav]"}},
		{"tvn -LogFolder /tmp/MyLogs -X", {"-logfolder=[/tmp/MyLogs]", "-x"}},
		{"tvn -LogFolder \"/tmp/My-Logs/Run1\" -X", {"-logfolder=[/tmp/My-Logs/Run1]", "-x"}},
		{"tvn -a 1 B", {"-a=[1]", "-b"}},
		{"tvn -file \"a b\" -x", {"-file=[a b]", "-x"}},
		{"tvn -a  -b", {"-a=[]", "-b"}},
		{"tvn -a -b 3", {"-a", "-b=[3]"}},
		{"tvn -a 1 b", {"-a=[1]", "-b"}},
		{"tvn -name \"\"", {"-name=[]"}},
		{"tvn -a -a 2", {"-a", "-a=[2]"}},
		{"tvn no switches here", {}},
		{"tvn", {}},
		{"", {}},
		// The text in front of the first space is the program path.
		{"-debug -debugspam", {"-debugspam"}},
		{" -debug -debugspam", {"-debug", "-debugspam"}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ParseToSwitches(c.myText), c.mySwitches) << "text: " << c.myText;
}

TEST_F(QC_CommandLineTest, NamesAreAskedInLowerCase)
{
	ASSERT_TRUE(QC_CommandLine::Parse("tvn.exe -Windowed -Res 800"));
	// Parsing lowers the stored name but the query is compared as given, so an upper-case letter
	// in the query finds nothing. The whole name must match, not just its start.
	EXPECT_FALSE(QC_CommandLine::IsPresent("Windowed"));
	EXPECT_TRUE(QC_CommandLine::IsPresent("windowed"));
	EXPECT_FALSE(QC_CommandLine::IsPresent("window"));
}

// A long command line (a joining client's paths) keeps every switch: none
// is lost past the first 255 characters.
TEST_F(QC_CommandLineTest, SwitchesBeyondTheFirst255CharactersCount)
{
	// The text up to the end of the first value is 11 + 240 = 251 characters long, so the
	// 255-character mark falls inside the name "-second", and the switches after it lie wholly
	// beyond.
	std::string text = "tvn -first " + std::string(240, 'v') + " -second 1 -third " + std::string(1000, 'w') + " -fourth 4";
	ASSERT_TRUE(QC_CommandLine::Parse(text.c_str()));
	EXPECT_TRUE(QC_CommandLine::IsPresent("first"));
	s32 value = 0;
	EXPECT_TRUE(QC_CommandLine::GetIntValue("second", value));
	EXPECT_EQ(value, 1);
	EXPECT_TRUE(QC_CommandLine::GetIntValue("fourth", value));
	EXPECT_EQ(value, 4);
}

TEST_F(QC_CommandLineTest, ValuesReadAsTextIntegerAndFloat)
{
	// The two spaces after -empty give it an empty value, while -flag gets none because another
	// switch follows directly.
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -width 1280 -scale 1.5 -empty  -flag -words 12abc -big 99999999999"));

	char text[8] = "keep";
	EXPECT_TRUE(QC_CommandLine::GetStringValue("empty", text, sizeof(text)));
	EXPECT_STREQ(text, "");
	// A size of 3 leaves room for two characters and the terminator, so "1.5" is cut to "1." and
	// the call still succeeds.
	EXPECT_TRUE(QC_CommandLine::GetStringValue("scale", text, 3));
	EXPECT_STREQ(text, "1.");

	s32 number = -1;
	EXPECT_TRUE(QC_CommandLine::GetIntValue("width", number));
	EXPECT_EQ(number, 1280);
	// An empty value counts as present and reads as 0, unlike a switch without a value, for which
	// the call fails.
	EXPECT_TRUE(QC_CommandLine::GetIntValue("empty", number));
	EXPECT_EQ(number, 0);
	// Reading stops at the first character that is not a digit, so 12abc gives 12.
	EXPECT_TRUE(QC_CommandLine::GetIntValue("words", number));
	EXPECT_EQ(number, 12);
	// 99999999999 does not fit in an s32, so the result is held at the largest one, 2147483647.
	EXPECT_TRUE(QC_CommandLine::GetIntValue("big", number));
	EXPECT_EQ(number, 2147483647);

	f32 scale = 0.0f;
	EXPECT_TRUE(QC_CommandLine::GetFloatValue("scale", scale));
	EXPECT_FLOAT_EQ(scale, 1.5f);
}

TEST_F(QC_CommandLineTest, AbsentOrValuelessSwitchLeavesTheOutputUntouched)
{
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -flag"));
	// One name is present without a value and the other is absent. Both must fail the same way, so
	// a caller can set its default before the call.
	for (const char* name : {"flag", "missing"})
	{
		char text[8] = "keep";
		s32 number = 7;
		f32 scale = 2.0f;
		EXPECT_FALSE(QC_CommandLine::GetStringValue(name, text, sizeof(text))) << name;
		EXPECT_FALSE(QC_CommandLine::GetIntValue(name, number)) << name;
		EXPECT_FALSE(QC_CommandLine::GetFloatValue(name, scale)) << name;
		EXPECT_STREQ(text, "keep");
		EXPECT_EQ(number, 7);
		EXPECT_EQ(scale, 2.0f);
	}
}

TEST_F(QC_CommandLineTest, NoListMeansEverySwitchIsAbsent)
{
	EXPECT_FALSE(QC_CommandLine::IsPresent("debug"));
	// Adding a switch needs an existing list and does not create one.
	EXPECT_FALSE(QC_CommandLine::AddQuickRecharge());
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -debug"));
	QC_CommandLine::Destroy();
	EXPECT_FALSE(QC_CommandLine::IsPresent("debug"));
	EXPECT_EQ(QC_CommandLine::GetSwitchCount(), 0u);
}

TEST_F(QC_CommandLineTest, ASecondParseKeepsTheFirstList)
{
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -first"));
	// Returns true although its text is ignored, so the result does not tell whether this call's
	// text was used.
	EXPECT_TRUE(QC_CommandLine::Parse("tvn -second"));
	EXPECT_TRUE(QC_CommandLine::IsPresent("first"));
	EXPECT_FALSE(QC_CommandLine::IsPresent("second"));
	// Clear empties the list but does not remove it. The next Parse therefore still finds a list
	// and adds nothing; only Destroy makes room for a new one.
	QC_CommandLine::Clear();
	EXPECT_FALSE(QC_CommandLine::IsPresent("first"));
	EXPECT_TRUE(QC_CommandLine::Parse("tvn -second"));
	EXPECT_FALSE(QC_CommandLine::IsPresent("second"));
}

TEST_F(QC_CommandLineTest, QuickRechargeIsAddedOnceWithAnEmptyValue)
{
	ASSERT_TRUE(QC_CommandLine::Parse("tvn -debug"));
	EXPECT_TRUE(QC_CommandLine::AddQuickRecharge());
	EXPECT_FALSE(QC_CommandLine::AddQuickRecharge());
	char value[8] = "keep";
	EXPECT_TRUE(QC_CommandLine::GetStringValue("quickrecharge", value, sizeof(value)));
	EXPECT_STREQ(value, "");
	EXPECT_EQ(ListSwitches(), (std::vector<std::string>{"-debug", "-quickrecharge=[]"}));
}

TEST_F(QC_CommandLineTest, ArgumentsKeepTheirSpacesAndTheDashesInsideThem)
{
	// Each array element stays whole, so the space in "My Save.sav" and the dash in "ci-run" split
	// nothing. An element that begins with a dash is a switch, so -5 does not become the value of
	// -x.
	const char* args[] = {"/usr/games/tvn", "-Debug", "-debugspam", "-file", "My Save.sav", "-logfolder", "/work/ci-run/Logs", "-x", "-5"};
	ASSERT_TRUE(QC_CommandLine::ParseArguments(9, args, nullptr));
	EXPECT_EQ(ListSwitches(), (std::vector<std::string>{"-debug", "-debugspam", "-file=[My Save.sav]", "-logfolder=[/work/ci-run/Logs]", "-x", "-5"}));
}

TEST_F(QC_CommandLineTest, WithoutTextTheProcessArgumentsAreParsed)
{
	// GoogleTest keeps a copy of the arguments the process was started with. Parsing that copy
	// gives the list that Parse(nullptr) must reach by itself.
	std::vector<std::string> argv = testing::internal::GetArgvs();
	argv.push_back("-last");
	argv.push_back("Two Words");
	std::vector<const char*> args;
	for (const std::string& arg : argv)
		args.push_back(arg.c_str());
	ASSERT_TRUE(QC_CommandLine::ParseArguments(s32(args.size()), args.data(), nullptr));
	std::vector<std::string> fromArguments = ListSwitches();
	QC_CommandLine::Destroy();

	// The process's own arguments lack the extra switch.
	ASSERT_TRUE(QC_CommandLine::Parse(nullptr));
	std::vector<std::string> fromProcess = ListSwitches();
	// Stops here on an empty list, because back() and pop_back() below need at least one element.
	ASSERT_FALSE(fromArguments.empty());
	EXPECT_EQ(fromArguments.back(), "-last=[Two Words]");
	fromArguments.pop_back();
	EXPECT_EQ(fromProcess, fromArguments);
}

TEST_F(QC_CommandLineTest, WithoutArgumentsTheWorkingAndUserFolderFilesAreRead)
{
	TestTempFolder work;
	TestTempFolder user;
	ASSERT_FALSE(work.Path().empty());
	ASSERT_FALSE(user.Path().empty());
	// Lines that begin with ; or // and blank lines are skipped, and spaces around a switch are
	// dropped. The // also cuts a line in its middle, so the url value ends up as "http:".
	TestTempFolder::Write(work.File("tvncmdline.txt"),
		"; a remark\r\n"
		"// another\r\n"
		"\r\n"
		"   -Multi   \r\n"
		"-url http://example // and a comment\n"
		"-res 800\r\n");
	// The last line has no line end and must still be read.
	TestTempFolder::Write(user.File("tvncmdline.txt"), "-window\r\n-res 640");

	char previous[4096];
	// The working folder belongs to the whole process, so it is saved here and put back before the
	// expectations; otherwise later tests would run inside a deleted folder.
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	ASSERT_EQ(chdir(work.Path().c_str()), 0);
	const char* args[] = {"tvn"};
	bool parsedFlag = QC_CommandLine::ParseArguments(1, args, user.Path().c_str());
	std::vector<std::string> switches = ListSwitches();
	ASSERT_EQ(chdir(previous), 0);

	EXPECT_TRUE(parsedFlag);
	// The working folder's switches come first, then the user folder's. Both -res entries stay in
	// the list.
	EXPECT_EQ(switches, (std::vector<std::string>{"-multi", "-url=[http:]", "-res=[800]", "-window", "-res=[640]"}));
}

TEST_F(QC_CommandLineTest, ArgumentsMeanNoFileIsRead)
{
	TestTempFolder user;
	ASSERT_FALSE(user.Path().empty());
	TestTempFolder::Write(user.File("tvncmdline.txt"), "-window\r\n");
	// One argument after the program name is enough to leave the user folder's file unread.
	const char* args[] = {"tvn", "-debug"};
	ASSERT_TRUE(QC_CommandLine::ParseArguments(2, args, user.Path().c_str()));
	EXPECT_EQ(ListSwitches(), (std::vector<std::string>{"-debug"}));
}

TEST_F(QC_CommandLineTest, NoArgumentsAndNoFilesGiveAnEmptyList)
{
	TestTempFolder work;
	ASSERT_FALSE(work.Path().empty());
	char previous[4096];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	ASSERT_EQ(chdir(work.Path().c_str()), 0);
	const char* args[] = {"tvn"};
	// A null user folder and a missing file are no errors: the call succeeds with an empty list.
	bool parsedFlag = QC_CommandLine::ParseArguments(1, args, nullptr);
	ASSERT_EQ(chdir(previous), 0);
	EXPECT_TRUE(parsedFlag);
	EXPECT_EQ(QC_CommandLine::GetSwitchCount(), 0u);
}

TEST_F(QC_CommandLineTest, AFileThatExistsButCannotBeReadFailsTheList)
{
	// A folder in the place of the working folder's file: it opens but gives
	// a read error. The user folder's file is still read.
	TestTempFolder work;
	TestTempFolder user;
	ASSERT_FALSE(work.Path().empty());
	ASSERT_FALSE(user.Path().empty());
	std::filesystem::create_directory(work.File("tvncmdline.txt"));
	TestTempFolder::Write(user.File("tvncmdline.txt"), "-window\r\n");
	char previous[4096];
	ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
	ASSERT_EQ(chdir(work.Path().c_str()), 0);
	const char* args[] = {"tvn"};
	bool parsedFlag = QC_CommandLine::ParseArguments(1, args, user.Path().c_str());
	ASSERT_EQ(chdir(previous), 0);
	// The failure is reported although the list holds the switches from the file that could be
	// read, so false does not mean an empty list.
	EXPECT_FALSE(parsedFlag);
	EXPECT_EQ(ListSwitches(), (std::vector<std::string>{"-window"}));
}
