/*
 * Compiles short zadiv sources and checks the instances that end up in a ZadivNameSpace, or the
 * error texts that reach the log. Most sources are written to a test folder as data.zadiv, beside
 * a common types.zadiv that they see only if they include it. Values are then read by dotted path.
 * The tables of bad sources run each row with a folder, log and name space of its own.
 */
#include "EverythingIgnorer.h"
#include "ZadivCompiler.h"
#include "ZadivNameSpace.h"
#include "ZadivTestSupport.h"
#include "ZadivType.h"

#include <gtest/gtest.h>

namespace
{
	// The tests lean on details here: Red comes first and so is the default side, myY and myHealth
	// have defaults of their own while myX and myLabel have none, and Unit refers to its own type.
	// Orders lists the types its lines may have, not named members.
	const char* const COMPILER_TYPES =
		"TYPE Side\n"
		"{\n"
		"\tRed\n"
		"\tBlue\n"
		"}\n"
		"CLASS Vec\n"
		"{\n"
		"\tDECIMAL myX\n"
		"\tDECIMAL myY 2.5\n"
		"}\n"
		"CLASS Unit\n"
		"{\n"
		"\tTEXT myLabel\n"
		"\tNUMBER myHealth 100\n"
		"\tSide mySide\n"
		"\tVec myPos\n"
		"\tUnit* myLeader NULL\n"
		"\tFILE myModel\n"
		"}\n"
		"SCRIPTCLASS Orders\n"
		"{\n"
		"\tNUMBER\n"
		"\tTEXT\n"
		"\tUnit*\n"
		"}\n";

	// Compiles aSource as "data.zadiv" beside "types.zadiv".
	bool CompileSource(ZadivNameSpace& aNameSpace, const std::string& aSource, ZadivInstanceIgnorer* anIgnorer = nullptr)
	{
		// Both files are written on each call, but a source that lacks the INCLUDE line compiles
		// without these types.
		ZadivTestFolder::Write("types.zadiv", COMPILER_TYPES);
		ZadivTestFolder::Write("data.zadiv", aSource);
		return ZadivCompiler::Compile(aNameSpace, "data.zadiv", anIgnorer);
	}

	// Checks that each of a case's error texts (null: none) was logged.
	void ExpectLogged(const LogCapture& aLog, const char* const (&anErrors)[2], const char* aCaseName)
	{
		// The array is taken by reference with its size, so a table row must give exactly two
		// entries, with null for an unused one.
		for (const char* error : anErrors)
		{
			if (error)
			{
				EXPECT_TRUE(aLog.Contains(error)) << aCaseName << "\n" << aLog.Joined();
			}
		}
	}

	// Gives "<missing>" when the path finds no instance, which a table can tell from "<empty>",
	// the text of an instance that was given no value.
	std::string ValueOf(ZadivNameSpace& aNameSpace, const char* aPath)
	{
		ZadivType* instance = aNameSpace.FindInstance(aPath, false);
		return instance ? instance->GetValue() : "<missing>";
	}
}

TEST(ZadivCompiler, ReadsValuesOfEveryBuiltInType)
{
	ZadivTestFolder folder;
	ZadivNameSpace space;
	// Built-in types need no INCLUDE. The file value is written with backslashes and must come
	// back with forward ones, and the // inside the address must not start a comment.
	ASSERT_TRUE(CompileSource(space,
		"NUMBER myCount 5\n"
		"DECIMAL myRate 0.25\n"
		"TEXT myQuoted \"two words\"\n"
		"TEXT myText w1 w2\n"
		"FILE myFile models\\tank\\hull.lwo\n"
		"LOCTEXT myTitle \"Hold the bridge\"\n"
		"TEXT myUrl http://example.org/x\n"));
	struct Case
	{
		const char* myPath;
		const char* myValue;
	};
	const Case cases[] = {
		{"myCount", "5"},
		{"myRate", "0.25"},
		{"myQuoted", "two words"},
		// An unquoted value with blanks gives its first word to the name.
		{"w1", "w2"},
		{"myFile", "models/tank/hull.lwo"},
		{"myTitle", "Hold the bridge"},
		{"myUrl", "http://example.org/x"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ValueOf(space, c.myPath), c.myValue) << c.myPath;
	// The line "TEXT myText w1 w2" made an instance named w1, so myText names nothing. Each of the
	// seven lines still made one instance.
	EXPECT_EQ(space.FindInstance("myText", false), nullptr);
	EXPECT_EQ(space.GetNumInstances(), 7);
}

TEST(ZadivCompiler, FillsClassInstancesFromTheirBlocksAndDefaults)
{
	ZadivTestFolder folder;
	ZadivNameSpace space;
	// The two units set a member of myPos in different ways: myScout by the dotted name myPos.myX,
	// myTank by a nested block. Both leave other members out, so that defaults have to fill them.
	ASSERT_TRUE(CompileSource(space,
		"INCLUDE types.zadiv\n"
		"Unit myScout\n"
		"{\n"
		"\tmyLabel \"Scout car\"\n"
		"\tmySide Blue\n"
		"\tmyPos.myX 3.5\n"
		"}\n"
		"Unit myTank\n"
		"{\n"
		"\tmyHealth 400\n"
		"\tmyLeader myScout\n"
		"\tmyPos\n"
		"\t{\n"
		"\t\tmyY -1\n"
		"\t}\n"
		"}\n"));
	struct Case
	{
		const char* myPath;
		const char* myValue;
	};
	// Values not set in a block come from the class: myHealth 100, and myY 2.5 from Vec. An
	// enumeration falls back to its first enumerator, Red, and a text or file without a default
	// reads "<empty>".
	const Case cases[] = {
		{"myScout.myLabel", "Scout car"},
		{"myScout.myHealth", "100"},
		{"myScout.mySide", "Blue"},
		{"myScout.myPos.myX", "3.5"},
		{"myScout.myPos.myY", "2.5"},
		{"myScout.myModel", "<empty>"},
		{"myScout.myLeader", "NULL"},
		{"myTank.myLabel", "<empty>"},
		{"myTank.mySide", "Red"},
		{"myTank.myHealth", "400"},
		{"myTank.myPos.myY", "-1"},
		{"myTank.myLeader", "myScout"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ValueOf(space, c.myPath), c.myValue) << c.myPath;
	// Only files reached by INCLUDE count; data.zadiv itself does not.
	EXPECT_EQ(space.GetNumIncludedFiles(), 1);
	EXPECT_STREQ(space.GetIncludedFile(0), "types.zadiv");
	// A path through a reference reaches its target.
	EXPECT_EQ(space.FindInstance("myTank.myLeader", false)->GetMember("x"), space.FindInstance("myScout", false));
}

TEST(ZadivCompiler, NamesScriptClassMembersByTheirLineOrByTypeAndCounter)
{
	ZadivTestFolder folder;
	ZadivNameSpace space;
	// A line with three parts gives type, name and value, as in "NUMBER myWait 30". With two
	// parts, as in TEXT "go now", there is no name and the compiler makes one up.
	ASSERT_TRUE(CompileSource(space,
		"INCLUDE types.zadiv\n"
		"Unit myScout\n"
		"{\n"
		"}\n"
		"Orders myOrders\n"
		"{\n"
		"\tNUMBER myWait 30\n"
		"\tTEXT \"go now\"\n"
		"\tTEXT \"hold on\"\n"
		"\tUnit* myWho myScout\n"
		"}\n"));
	ZadivType* orders = space.FindInstance("myOrders", true);
	ASSERT_NE(orders, nullptr);
	// One member for each line of the block, in order, though the class lists three types: TEXT is
	// used twice.
	ASSERT_EQ(orders->GetNumMembers(), 4);
	EXPECT_STREQ(orders->GetMemberAtIndex(0)->GetInstanceName(), "myWait");
	EXPECT_STREQ(orders->GetMemberAtIndex(0)->GetValue(), "30");
	const std::string first = orders->GetMemberAtIndex(1)->GetInstanceName();
	const std::string second = orders->GetMemberAtIndex(2)->GetInstanceName();
	// rfind from position 0 can match only at the start, so this tests the prefix. The counter
	// after it is left open, and the two names need only differ.
	EXPECT_EQ(first.rfind("TEXT(", 0), 0u) << first;
	EXPECT_EQ(second.rfind("TEXT(", 0), 0u) << second;
	EXPECT_NE(first, second);
	EXPECT_STREQ(orders->GetMemberAtIndex(1)->GetValue(), "go now");
	EXPECT_STREQ(orders->GetMemberAtIndex(3)->GetInstanceName(), "myWho");
	EXPECT_STREQ(orders->GetMemberAtIndex(3)->GetValue(), "myScout");
}

TEST(ZadivCompiler, ReadsWordsLinedUpWithSeveralBlanksAsWithOne)
{
	ZadivTestFolder folder;
	ZadivNameSpace space;
	// Runs of tabs and spaces between words count as one separator, but the two blanks inside the
	// quotes belong to the value and must survive.
	ASSERT_TRUE(CompileSource(space,
		"INCLUDE\ttypes.zadiv\n"
		"NUMBER  myCount\t\t5\n"
		"Unit\t\tmyScout\n"
		"{\n"
		"\tmyHealth\t\t\t250\n"
		"\tmyLabel    \"Scout  car\"\n"
		"}\n"));
	EXPECT_EQ(ValueOf(space, "myCount"), "5");
	EXPECT_EQ(ValueOf(space, "myScout.myHealth"), "250");
	EXPECT_EQ(ValueOf(space, "myScout.myLabel"), "Scout  car");
}

TEST(ZadivCompiler, AcceptsATypeFileThatIncludesItselfAndABlockEndedByTheFile)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	// The class block has no closing brace, so the end of the file has to close it.
	ZadivTestFolder::Write("self.zadiv", "INCLUDE self.zadiv\nCLASS Box\n{\n\tNUMBER mySize 3\n");
	// The name differs in case from the one self.zadiv uses for itself. If case counted, the inner
	// INCLUDE would compile the file a second time and Box would be declared twice.
	ZadivTestFolder::Write("data.zadiv", "INCLUDE SELF.zadiv\nBox myBox\n{\n}\n");
	ZadivNameSpace space;
	ASSERT_TRUE(ZadivCompiler::Compile(space, "data.zadiv", nullptr)) << log.Joined();
	EXPECT_EQ(log.CountContaining("'self.zadiv' already compiled, skipping..."), 1) << log.Joined();
	EXPECT_EQ(ValueOf(space, "myBox.mySize"), "3");
}

TEST(ZadivCompiler, SkipsUndeclaredTypesAndMembersWithTheirBlocksWhenAnIgnorerAllows)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	EverythingIgnorer ignorer;
	ZadivNameSpace space;
	// Skipping myPlane has to follow nested braces: stopping at the brace that closes myEngine
	// would leave the outer one behind. In myScout the line after the skipped myCrew block must be
	// read as usual.
	ASSERT_TRUE(CompileSource(space,
		"INCLUDE types.zadiv\n"
		"Plane myPlane\n"
		"{\n"
		"\tmyWings 2\n"
		"\tmyEngine\n"
		"\t{\n"
		"\t\tmyPower 9\n"
		"\t}\n"
		"}\n"
		"Plane mySecond 3\n"
		"Unit myScout\n"
		"{\n"
		"\tmyCrew\n"
		"\t{\n"
		"\t\tmyCount 3\n"
		"\t}\n"
		"\tmyHealth 7\n"
		"\tmyCrew 4\n"
		"}\n",
		&ignorer)) << log.Joined();
	// Both Plane instances are gone and only myScout is left.
	EXPECT_EQ(space.GetNumInstances(), 1);
	EXPECT_EQ(ValueOf(space, "myScout.myHealth"), "7");
	// Plane and myCrew each occur twice in the source, once with a block and once with a value,
	// but each is reported only once.
	EXPECT_EQ(log.CountContaining("ignoring all instances of type 'Plane'"), 1) << log.Joined();
	EXPECT_EQ(log.CountContaining("ignoring member 'myCrew'"), 1) << log.Joined();
}

TEST(ZadivCompiler, ReportsBadSourcesWithTheirErrorTexts)
{
	struct Case
	{
		const char* myName;
		const char* mySource;
		// Where a failure is reported at two levels, the first text is the cause and the second
		// the step that gave up because of it.
		const char* myErrors[2];
	};
	// Some rows turn on a detail. A reference is looked up by name, so myNobody fails while
	// references are resolved. In sub/../../types.zadiv the first .. cancels sub and the second
	// climbs out of the folder. NUMBER myCount without a value is taken for an instance with a
	// block, hence the text about a missing block start.
	const Case cases[] = {
		{"undeclared type", "Plane myPlane 3\n", {"Unknown type 'Plane'", nullptr}},
		{"undeclared member", "INCLUDE types.zadiv\nUnit myScout\n{\n\tmyWings 2\n}\n",
			{"Unknown member 'myWings' referenced in instantiation of 'myScout' of class type 'Unit'", "Failed to init new instance of type 'Unit'"}},
		{"same name twice", "NUMBER myCount 1\nTEXT myCount x\n", {"Instance name 'myCount' already defined", nullptr}},
		{"missing target", "INCLUDE types.zadiv\nUnit myScout\n{\n\tmyLeader myNobody\n}\n",
			{"Failed to find instance for name 'myNobody'", "Failed to resolve references"}},
		{"target of another type", "INCLUDE types.zadiv\nVec myVec\n{\n}\nUnit myScout\n{\n\tmyLeader myVec\n}\n",
			{"Failed to resolve references", nullptr}},
		{"enumerator not declared", "INCLUDE types.zadiv\nUnit myScout\n{\n\tmySide Green\n}\n",
			{"ZadivEnum::Assign(): Invalid value 'Green'", "Invalid value 'Green' for instance 'mySide' of type 'Side'"}},
		{"class without block", "INCLUDE types.zadiv\nUnit myScout\nNUMBER myCount 1\n",
			{"Missing block start in instantiation of 'myScout' of class type 'Unit'", nullptr}},
		{"missing include", "INCLUDE nothere.zadiv\n", {"ParseTool::Open(): Failed to open 'nothere.zadiv'", "Failed to compile 'nothere.zadiv'"}},
		{"absolute include", "INCLUDE /etc/passwd\n", {"File name '/etc/passwd' leaves the data folder", "Failed to compile '/etc/passwd'"}},
		{"climbing include", "INCLUDE sub/../../types.zadiv\n", {"leaves the data folder", "Failed to compile 'sub/../../types.zadiv'"}},
		{"climbing file value", "FILE myFile ..\\secret.txt\n", {"Invalid value '..\\secret.txt' for instance 'myFile' of type 'FILE'", nullptr}},
		{"value type without value", "NUMBER myCount\n", {"Missing block start in instantiation of 'myCount' of class type 'NUMBER'", nullptr}},
	};
	for (const Case& c : cases)
	{
		// Made anew for each row, so that texts logged or names declared by one row can't make
		// another pass.
		ZadivTestFolder folder;
		ZadivTestLog log;
		ZadivNameSpace space;
		EXPECT_FALSE(CompileSource(space, c.mySource)) << c.myName;
		ExpectLogged(log, c.myErrors, c.myName);
	}
}

TEST(ZadivCompiler, ReportsBadTypeFilesWithTheirErrorTexts)
{
	struct Case
	{
		const char* myName;
		const char* myTypes;
		const char* myErrors[2];
	};
	// The text doesn't always quote the word at fault: an unknown keyword is reported with the
	// name after it, Money, and a repeated enumerator with its type, Side. Members are checked as
	// the class is declared, so no instance is needed for these errors.
	const Case cases[] = {
		{"value type keyword", "NUMBER Money\n", {"Syntax error 'Money'", nullptr}},
		{"unknown keyword", "STRUCT Money\n{\n}\n", {"Syntax error 'Money'", nullptr}},
		{"name twice", "TYPE Side\n{\nA\n}\nCLASS Side\n{\n}\n", {"Typename 'Side' already defined", nullptr}},
		{"enumeration without block", "TYPE Side\nA\n", {"Missing block start in declaration of enumerated type 'Side'", nullptr}},
		{"enumerator twice", "TYPE Side\n{\nA\nA\n}\n", {"Syntax error 'Side'", nullptr}},
		{"class without block", "CLASS Box\nNUMBER mySize\n", {"Missing block start in declaration of class type 'Box'", nullptr}},
		{"member of unknown type", "CLASS Box\n{\n\tMoney myPrice\n}\n",
			{"Undefined type 'Money' for member 'myPrice' in declaration of class type 'Box'", nullptr}},
		{"member of unknown reference type", "CLASS Box\n{\n\tMoney* myPrice\n}\n",
			{"Undefined reference type 'Money*' for member 'myPrice' in declaration of class type 'Box'", nullptr}},
		{"member twice", "CLASS Box\n{\n\tNUMBER mySize\n\tTEXT mySize\n}\n",
			{"ZadivClass::AddMember(): Already had a member named 'mySize'", "Failed to add member 'mySize' in declaration of class type 'Box'"}},
		{"script class without block", "SCRIPTCLASS Box\nNUMBER\n", {"Missing block start in declaration of scriptclass type 'Box'", nullptr}},
	};
	for (const Case& c : cases)
	{
		ZadivTestFolder folder;
		ZadivTestLog log;
		ZadivTestFolder::Write("types.zadiv", c.myTypes);
		// The data file does nothing but include the types, so a failure can come only from the
		// type file.
		ZadivTestFolder::Write("data.zadiv", "INCLUDE types.zadiv\n");
		ZadivNameSpace space;
		EXPECT_FALSE(ZadivCompiler::Compile(space, "data.zadiv", nullptr)) << c.myName;
		ExpectLogged(log, c.myErrors, c.myName);
		// The cause is followed by the name of the included file, which tells it from an error in
		// data.zadiv.
		EXPECT_TRUE(log.Contains("Failed to compile 'types.zadiv'")) << c.myName << "\n" << log.Joined();
	}
}

TEST(ZadivCompiler, RefusesAScriptClassThatAllowsAnUndeclaredType)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("types.zadiv", "SCRIPTCLASS Box\n{\n\tMoney\n}\n");
	// The instance matters here: the error names myBox, so the unknown type is reported against
	// the instance and not while the script class is declared, as it would be for a member of a
	// CLASS.
	ZadivTestFolder::Write("data.zadiv", "INCLUDE types.zadiv\nBox myBox\n{\n}\n");
	ZadivNameSpace space;
	EXPECT_FALSE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	EXPECT_TRUE(log.Contains("Undefined type 'Money' in declaration of scriptclass 'myBox' of type 'Box'")) << log.Joined();
	EXPECT_TRUE(log.Contains("Failed to resolve references")) << log.Joined();
}

TEST(ZadivCompiler, NamesTheFileAndTheZeroBasedLineOfAnError)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("data.zadiv", "// a comment\nNUMBER a 1\n\nNUMBER b 2\nNUMBER c 3\nNUMBER d 4\nPlane myPlane 3\n");
	ZadivNameSpace space;
	EXPECT_FALSE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	// The number counts from 0 and leaves out comment and blank lines: a is 0, b 1, c 2, d 3 and
	// myPlane 4, although it stands on the seventh line of the file.
	EXPECT_TRUE(log.Contains("ERROR: (data.zadiv, line 4) Unknown type 'Plane'")) << log.Joined();
}

TEST(ZadivCompiler, BoundsTheDepthOfIncludes)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	// More than the limit of 32 that the error text names.
	const int files = 40;
	// Builds a chain: t0 includes t1 and so on up to t38, which includes t39. The last file holds
	// a valid type and no include is missing, so the depth is the one reason left to fail.
	for (int i = 0; i < files; ++i)
		ZadivTestFolder::Write("t" + std::to_string(i) + ".zadiv", i + 1 < files ? "INCLUDE t" + std::to_string(i + 1) + ".zadiv\n" : "TYPE Last\n{\nA\n}\n");
	ZadivTestFolder::Write("data.zadiv", "INCLUDE t0.zadiv\n");
	ZadivNameSpace space;
	EXPECT_FALSE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	EXPECT_TRUE(log.Contains("Includes nest deeper than 32")) << log.Joined();
}
