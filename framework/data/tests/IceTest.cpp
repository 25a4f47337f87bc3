/*
 * Checks the reader of compiled data files from loading to deletion. Most tests create a tree from
 * a fixture file, read it through the static accessors of Ice and compare values, node pointers
 * and the captured log, since a miss shows both in the result and in a log line. A second fixture
 * installs a fake converter and works in a temporary folder, to follow the order of check, read,
 * forced conversion and second read. The last test feeds the loader shortened copies of a good
 * file. A created root belongs to the test, which deletes it or hands it to an IceOwner.
 */
#include "Ice.h"

#include "DataTestSupport.h"
#include "QC_Hash.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>

using DataTest::Lines;

namespace
{
	// Works inside the fixture folder and only reads there; tests that write files use a temporary
	// folder instead.
	class IceTest : public testing::Test
	{
	protected:
		IceTest() : myFolder(DataTest::FixtureFolder()) {}

		// Loads a fixture file; the test fails when it does not load.
		Ice* Load(const char* aName)
		{
			Ice* root = Ice::Create(aName);
			// EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand
			// in a function that returns one. A caller therefore still gets the null.
			EXPECT_NE(root, nullptr) << aName << "\n" << myLog.Joined();
			return root;
		}

		LogCapture myLog;
		DataTest::WorkingFolder myFolder;
	};

	// Building a std::string from null is undefined, so null gets a visible text that also reads
	// well in a failure message.
	std::string Text(const char* aText) { return aText ? aText : "(null)"; }
}

TEST_F(IceTest, ValuesReadBackAsTextNumberAndFlag)
{
	struct Case
	{
		const char* myPath;
		const char* myText;
		s32 myInt;
		f32 myFloat;
		bool myBool;
	};
	// Numbers skip leading spaces and stop at the first character that does not fit: "  -17
	// apples" gives -17, and "-2.5e2" gives -2 as an integer but -250 as a float. An integer too
	// large is held at INT_MAX. The flag is true for exactly "TRUE", so neither "true" nor "TRUE "
	// counts. Paths under Links pass through references and read the target's value.
	const Case cases[] = {
		{"Settings.myCount", "42", 42, 42.0f, false},
		{"Settings.myNegative", "  -17 apples", -17, -17.0f, false},
		{"Settings.myHuge", "99999999999", INT_MAX, 1e11f, false},
		{"Settings.myScale", "1.5", 1, 1.5f, false},
		{"Settings.myExponent", "-2.5e2", -2, -250.0f, false},
		{"Settings.myWord", "abc", 0, 0.0f, false},
		{"Settings.myFlag", "TRUE", 0, 0.0f, true},
		{"Settings.myLowerFlag", "true", 0, 0.0f, false},
		{"Settings.mySpacedFlag", "TRUE ", 0, 0.0f, false},
		{"Settings.myEmpty", "", 0, 0.0f, false},
		{"Settings.myZeroKind", "7", 7, 7.0f, false},
		{"Settings.myFile", "art\\units\\tank.dds", 0, 0.0f, false},
		{"Settings.myTwin", "first", 0, 0.0f, false},
		{"Units.tank.myArmor.myFront", "80", 80, 80.0f, false},
		{"Links.myTank.myName", "Tank", 0, 0.0f, false},
		{"Links.myChain.myArmor.myRear", "20", 20, 20.0f, false},
		{"Links.myArmorLink", "80", 80, 80.0f, false},
		{"Links.myForward", "5", 5, 5.0f, false},
	};
	Ice* root = Load("sample.ice");
	for (const Case& c : cases)
	{
		const Ice* node = Ice::GetMember(root, c.myPath, Ice::FAIL_LOG);
		ASSERT_NE(node, nullptr) << c.myPath;
		EXPECT_EQ(Text(Ice::GetValue(node)), c.myText) << c.myPath;
		EXPECT_EQ(Ice::GetValueInt(node), c.myInt) << c.myPath;
		EXPECT_EQ(Ice::GetValueFloat(node), c.myFloat) << c.myPath;
		EXPECT_EQ(Ice::GetValueBool(node), c.myBool) << c.myPath;
		// These nodes hold values, and a value node has no members even when it is reached through
		// a reference.
		EXPECT_EQ(Ice::GetNumMembers(node, true), 0u) << c.myPath;
	}
	const Ice* settings = Ice::GetMember(root, "Settings", Ice::FAIL_LOG);
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "myCount", settings), 42);
	EXPECT_EQ(Ice::GetMemberValueFloat(Ice::FAIL_LOG, "myScale", settings), 1.5f);
	EXPECT_EQ(Text(Ice::GetMemberValue(settings, "myWord", Ice::FAIL_LOG)), "abc");
	EXPECT_TRUE(Ice::GetMemberValueBool(settings, "myFlag"));
	// A group has no text of its own, so it reads as false without being reported as missing.
	EXPECT_FALSE(Ice::GetMemberValueBool(settings, "myPosition"));
	EXPECT_EQ(Ice::GetValue(settings), nullptr) << "a node with members has no value";
	EXPECT_EQ(myLog.Lines(), Lines()) << "nothing above is missing";
	Ice::Delete(root);
}

TEST_F(IceTest, TheRootHoldsTheTopLevelInstancesUnderTheLowerCaseFileName)
{
	// The name is lower-cased before the file is opened, so the root carries the hash of
	// "sample.ice" whatever the caller wrote.
	Ice* root = Load("SAMPLE.Ice");
	EXPECT_EQ(Ice::GetNumMembers(root, false), 4u);
	// The root's type is the hash of the file's version text.
	EXPECT_EQ(Ice::GetType(root), QC_HashString("ice0010"));
	EXPECT_EQ(Ice::GetName(root), QC_HashString("sample.ice"));
	EXPECT_EQ(std::string(Ice::GetFileName(Ice::GetMember(root, "Units.tank.myArmor", Ice::FAIL_LOG))), "sample.ice");

	const char* const topNames[] = {"Settings", "Units", "Links", "Later"};
	for (u32 i = 0; i < 4; ++i)
	{
		const Ice* top = Ice::GetMemberAtIndex(root, i);
		EXPECT_TRUE(Ice::HasName(top, topNames[i])) << i;
		EXPECT_TRUE(Ice::IsNamed(top, topNames[i])) << i;
		// Compares pointers: lookup by hash and by index must reach the same node, not an equal
		// one.
		EXPECT_EQ(Ice::GetMemberHashed(root, QC_HashString(topNames[i])), top) << i;
	}
	// Past the last member the result is null, and so it is for index 0 of a node that holds a
	// value.
	EXPECT_EQ(Ice::GetMemberAtIndex(root, 4), nullptr);
	EXPECT_EQ(Ice::GetMemberAtIndex(Ice::GetMember(root, "Later", Ice::FAIL_LOG), 0), nullptr);
	EXPECT_TRUE(Ice::IsType(Ice::GetMember(root, "Units.tank", Ice::FAIL_LOG), "UnitType"));
	// Type names are hashed as written, so letter case matters here, unlike in file names.
	EXPECT_FALSE(Ice::IsType(Ice::GetMember(root, "Units.tank", Ice::FAIL_LOG), "unittype"));
	Ice::Delete(root);
}

TEST_F(IceTest, ADottedPathFindsTheNodeThatSingleLookupsFind)
{
	Ice* root = Load("sample.ice");
	// One lookup for each part gives the pointer that the dotted forms below must reach, both from
	// the root and from a node halfway down.
	const Ice* stepwise = Ice::GetMember(Ice::GetMember(Ice::GetMember(root, "Units", 1), "tank", 1), "myArmor", 1);
	ASSERT_NE(stepwise, nullptr);
	EXPECT_EQ(Ice::GetMember(root, "Units.tank.myArmor", Ice::FAIL_LOG), stepwise);
	EXPECT_EQ(Ice::GetMember(Ice::GetMember(root, "Units", 1), "tank.myArmor", Ice::FAIL_LOG), stepwise);
	Ice::Delete(root);
}

TEST_F(IceTest, EveryAccessorButIsReferenceFollowsAReference)
{
	Ice* root = Load("sample.ice");
	const Ice* tank = Ice::GetMember(root, "Units.tank", Ice::FAIL_LOG);
	// Both links end at the same tank node, so all the expectations hold for either path.
	for (const char* path : {"Links.myTank", "Links.myChain"})
	{
		const Ice* link = Ice::GetMember(root, path, Ice::FAIL_LOG);
		ASSERT_NE(link, nullptr) << path;
		EXPECT_TRUE(Ice::IsReference(link)) << path;
		EXPECT_EQ(Ice::GetNumMembers(link, true), 2u) << path;
		// With false the link's own members are counted, and it has none; with true the count is
		// the target's.
		EXPECT_EQ(Ice::GetNumMembers(link, false), 0u) << path;
		EXPECT_EQ(Ice::GetName(link), QC_HashString("tank")) << path;
		EXPECT_TRUE(Ice::HasName(link, "tank")) << path;
		EXPECT_TRUE(Ice::IsType(link, "UnitType")) << path;
		EXPECT_EQ(Ice::GetType(link), QC_HashString("UnitType")) << path;
		// The members are the target's own nodes, not copies, so pointers compare equal.
		EXPECT_EQ(Ice::GetMemberHashed(link, QC_HashString("myName")), Ice::GetMember(tank, "myName", 1)) << path;
		EXPECT_EQ(Ice::GetMemberAtIndex(link, 0), Ice::GetMember(tank, "myArmor", 1)) << path;
	}
	EXPECT_FALSE(Ice::IsReference(tank));
	EXPECT_EQ(myLog.Lines(), Lines());
	Ice::Delete(root);
}

TEST_F(IceTest, AReferenceToNullLeadsNowhereInAnyLetterCase)
{
	Ice* root = Load("sample.ice");
	for (const char* path : {"Links.myNothing", "Links.myNOTHING"})
	{
		const Ice* link = Ice::GetMember(root, path, Ice::FAIL_LOG);
		// The link itself is found; it is its target that is missing, so the accessors below have
		// to cope with a node that leads nowhere.
		ASSERT_NE(link, nullptr) << path;
		EXPECT_TRUE(Ice::IsReference(link));
		EXPECT_EQ(Ice::GetValue(link), nullptr);
		EXPECT_EQ(Ice::GetValueInt(link), 0);
		EXPECT_EQ(Ice::GetValueFloat(link), 0.0f);
		EXPECT_FALSE(Ice::GetValueBool(link));
		EXPECT_EQ(Ice::GetValueLocString(link), nullptr);
		EXPECT_EQ(Ice::GetName(link), QC_HashString("NULL"));
		EXPECT_EQ(Ice::GetType(link), QC_HashString("NULL"));
		// GetName and GetType return the hash of "NULL", yet HasName and IsType deny that name.
		// Code that looks for a null reference must compare the hash.
		EXPECT_FALSE(Ice::HasName(link, "NULL"));
		EXPECT_FALSE(Ice::IsType(link, "NULL"));
		EXPECT_EQ(Ice::GetNumMembers(link, true), 0u);
		EXPECT_EQ(Ice::GetMemberAtIndex(link, 0), nullptr);
		EXPECT_EQ(Ice::GetMemberHashed(link, QC_HashString("x")), nullptr);
	}
	myLog.Clear();
	// A lookup below a null reference is an ordinary miss, and the message still names the file.
	EXPECT_EQ(Ice::GetMember(Ice::GetMember(root, "Links.myNothing", 1), "x", Ice::FAIL_LOG), nullptr);
	EXPECT_EQ(myLog.CountContaining("Missing in sample.ice: x"), 1) << myLog.Joined();
	Ice::Delete(root);
}

TEST_F(IceTest, AMissLogsTheFileAndNameUnlessTheFailModeIsSilent)
{
	struct Case
	{
		const char* myName;
		s32 myFailMode;
		Lines myExpected;
	};
	// Mode 2 is the silent one; 0, 1 and 3 all log. If the last part of a path is missing, only
	// that part is named, as with myGun. If an earlier part is missing, a second line gives the
	// whole path, as with "Nowhere.deeper".
	const Case cases[] = {
		{"Nowhere", 1, {"Missing in sample.ice: Nowhere"}},
		{"Nowhere", 0, {"Missing in sample.ice: Nowhere"}},
		{"Nowhere", 2, {}},
		{"Nowhere.deeper", 1, {"Missing in sample.ice: Nowhere", "Missing in sample.ice: Nowhere.deeper"}},
		{"Nowhere.deeper", 2, {}},
		{"Units.tank.myGun", 1, {"Missing in sample.ice: myGun"}},
		{"Settings.myCount.x", 1, {"Missing in sample.ice: x"}},
		{"Units.tank.myArmor.myFront.below", 3, {"Missing in sample.ice: below"}},
	};
	Ice* root = Load("sample.ice");
	for (const Case& c : cases)
	{
		myLog.Clear();
		EXPECT_EQ(Ice::GetMember(root, c.myName, c.myFailMode), nullptr) << c.myName;
		Lines tails;
		for (const std::string& line : myLog.Lines())
		{
			// The logger puts text before the message, so only the tail is compared. A line
			// without the phrase is kept whole and makes the comparison fail.
			std::size_t at = line.find("Missing in ");
			tails.push_back(at == std::string::npos ? line : line.substr(at));
		}
		EXPECT_EQ(tails, c.myExpected) << c.myName << " mode " << c.myFailMode;
	}
	myLog.Clear();
	// With the silent mode a missing member reads as null or zero, the same result as a stored
	// zero.
	EXPECT_EQ(Ice::GetMemberValue(root, "Nowhere", 2), nullptr);
	EXPECT_EQ(Ice::GetMemberValueInt(2, "Nowhere", root), 0);
	EXPECT_EQ(Ice::GetMemberValueFloat(2, "Nowhere", root), 0.0f);
	EXPECT_EQ(Ice::GetMemberValueLocString(root, "Nowhere", 2), nullptr);
	EXPECT_EQ(myLog.Lines(), Lines());
	// The flag reader takes no fail mode, so a caller cannot silence it.
	EXPECT_FALSE(Ice::GetMemberValueBool(root, "Nowhere"));
	EXPECT_EQ(myLog.CountContaining("Missing in sample.ice: Nowhere"), 1) << "the flag reader always logs";
	Ice::Delete(root);
}

TEST_F(IceTest, LocalisedTextsComeFromTheTableBesideTheFile)
{
	struct Case
	{
		const char* myName;
		const char16_t* myText;
	};
	// A blank text is found and empty, whereas an entry the table cannot supply gives null, so
	// callers must tell the two apart.
	const Case cases[] = {
		{"myTitle", u"Press \xE100 to st\xE4rt"},
		{"myHelp", u"Line one \nLine two"},
		{"myBlank", u""},
		{"mySmile", u"smile \xD83D\xDE00"},
		{"myBadLoc", nullptr},
		{"myNegativeLoc", nullptr},
	};
	Ice* root = Load("sample.ice");
	const Ice* settings = Ice::GetMember(root, "Settings", 1);
	for (const Case& c : cases)
	{
		const char16_t* text = Ice::GetMemberValueLocString(settings, c.myName, Ice::FAIL_LOG);
		if (!c.myText)
			EXPECT_EQ(text, nullptr) << c.myName;
		else
			EXPECT_EQ(std::u16string(text ? text : u"(null)"), std::u16string(c.myText)) << c.myName;
	}
	Ice::Delete(root);

	// This file loads without a table beside it, and a localised read then gives null.
	Ice* plain = Load("noloc.ice");
	EXPECT_EQ(Ice::GetMemberValueLocString(plain, "B", Ice::FAIL_LOG), nullptr) << "no table";
	Ice::Delete(plain);
}

TEST_F(IceTest, MemberGroupsReadVectorsAnglesAndColours)
{
	Ice* root = Load("sample.ice");
	const Ice* settings = Ice::GetMember(root, "Settings", 1);
	EXPECT_EQ(Ice::GetVector3(Ice::GetMember(settings, "myPosition", 1)), QC_Vector3f(1.0f, 2.0f, 3.0f));

	QC_Vector3f position;
	QC_Vector3f hpb;
	Ice::GetPositionAndHPB(settings, position, hpb);
	EXPECT_EQ(position, QC_Vector3f(1.0f, 2.0f, 3.0f));
	EXPECT_EQ(hpb, QC_Vector3f(90.0f, 10.0f, -5.0f));

	f32 angle = 0.0f;
	Ice::GetPositionAndDirection(settings, position, angle);
	// The angle is atan2(x, z) with x first: the direction (1, -1) gives about 2.356 radians, or
	// 135 degrees. The comparison allows for float rounding.
	EXPECT_FLOAT_EQ(angle, std::atan2(1.0f, -1.0f));
	QC_Vector2f direction;
	EXPECT_EQ(Ice::GetVector2XZ(Ice::GetMember(settings, "myDirection", 1), direction), QC_Vector2f(1.0f, -1.0f));

	// Alpha is the top byte. The RGB form ignores the stored 0x80 and sets it to 0xFF.
	EXPECT_EQ(Ice::GetColorARGB(Ice::GetMember(settings, "myColor", 1)), 0x80FF1001u);
	EXPECT_EQ(Ice::GetColorRGB(Ice::GetMember(settings, "myColor", 1)), 0xFFFF1001u);
	EXPECT_EQ(Ice::GetColorRGB(Ice::GetMember(settings, "myWildColor", 1)), 0xFFFF0007u) << "channels stay in their byte";
	// A null node gives 0 from both readers, so even the RGB form has no alpha then.
	EXPECT_EQ(Ice::GetColorRGB(nullptr), 0u);
	EXPECT_EQ(Ice::GetColorARGB(nullptr), 0u);

	QC_Vector3f tint;
	u8 bits = 0;
	Ice::GetAmbientTintAndRepBits(settings, tint, bits);
	EXPECT_EQ(tint, QC_Vector3f(0.25f, 0.5f, 0.75f));
	EXPECT_EQ(bits, 5);
	myLog.Clear();
	// Both outputs still hold the values read above, so the zeros below show that they are
	// overwritten even when the members are missing.
	Ice::GetAmbientTintAndRepBits(Ice::GetMember(root, "Units", 1), tint, bits);
	EXPECT_EQ(tint, QC_Vector3f());
	EXPECT_EQ(bits, 0);
	EXPECT_EQ(myLog.Lines(), Lines()) << "tint and bits are read silently";

	// A group without its members reads zeros and names each miss, z first.
	EXPECT_EQ(Ice::GetVector3(Ice::GetMember(root, "Units.jeep", 1)), QC_Vector3f());
	// Asserted rather than expected, since the lines are indexed next.
	ASSERT_EQ(myLog.Lines().size(), 3u) << myLog.Joined();
	EXPECT_NE(myLog.Lines()[0].find("Missing in sample.ice: myZ"), std::string::npos);
	EXPECT_NE(myLog.Lines()[1].find("Missing in sample.ice: myY"), std::string::npos);
	EXPECT_NE(myLog.Lines()[2].find("Missing in sample.ice: myX"), std::string::npos);
	Ice::Delete(root);
}

TEST_F(IceTest, ADamagedOrHostileFileIsRefusedWithAnErrorLine)
{
	struct Case
	{
		const char* myFile;
		const char* myError;
	};
	// Several cases sit right at a limit: 65536 members is one above the largest count, and a
	// length of 1048576 is the first one refused. The version text must match as a whole, so
	// "ice0010X" fails although it starts correctly. missing_target.ice is listed twice because
	// one load logs both lines.
	const Case cases[] = {
		{"not_there.ice", "Ice::Init(): failed to read file 'not_there.ice'"},
		{"bad_magic.ice", "Ice::Init(): invalid file version 'ice0011' should have been 'ice0010'"},
		{"bad_magic_tail.ice", "Ice::Init(): invalid file version 'ice0010X' should have been 'ice0010'"},
		{"zero_top.ice", "Ice::Init(): top level instance had no members"},
		{"negative_top.ice", "Ice::Init(): top level instance had no members"},
		{"empty.ice", "Ice::Init(): unexpected end of file 'empty.ice'"},
		{"short_header.ice", "unexpected end of file"},
		{"short_record.ice", "unexpected end of file"},
		{"short_value.ice", "unexpected end of file"},
		{"top_count_past_end.ice", "unexpected end of file"},
		{"member_count_past_end.ice", "unexpected end of file"},
		{"member_count_over_limit.ice", "Ice::Init(): member count 65536 is above 65535"},
		{"value_too_long.ice", "Ice::Init(): invalid string length 1048576 >= 1048576"},
		{"value_length_huge.ice", "Ice::Init(): invalid string length"},
		{"bad_kind.ice", "Ice::Init(): invalid member kind -3"},
		{"empty_reference.ice", "Ice::Init(): encountered reference with empty string value"},
		{"deep_nesting.ice", "Ice::Init(): members nested deeper than 256 levels"},
		{"missing_target.ice", "Missing in missing_target.ice: Nowhere.at.all"},
		{"missing_target.ice", "Ice::Init(): failed to resolve references for member 0"},
		{"circular_references.ice", "Ice::Init(): reference 'A' leads round in a circle"},
		{"self_reference.ice", "Ice::Init(): reference 'A' leads round in a circle"},
		{"through_later_reference.ice", "Ice::Init(): failed to resolve references for member 0"},
		{"loc_missing.ice", "Ice::Init(): failed to load localization decoder for 'loc_missing.ice'"},
		{"notice.txt", "When opening ice file: Not a valid .ice filename: 'notice.txt'"},
		{".ice", "When opening ice file: Not a valid .ice filename: '.ice'"},
	};
	for (const Case& c : cases)
	{
		myLog.Clear();
		Ice* root = Ice::Create(c.myFile);
		EXPECT_EQ(root, nullptr) << c.myFile;
		// Expected to receive null; the call is there to free the tree if a file loads after all.
		Ice::Delete(root);
		// Exactly one line, so an error that is repeated on the way out of the loader also fails
		// the test.
		EXPECT_EQ(myLog.CountContaining(c.myError), 1) << c.myFile << "\n" << myLog.Joined();
	}
}

TEST_F(IceTest, AValueOfTheLongestLengthLoads)
{
	Ice* root = Load("longest_value.ice");
	const char* text = Ice::GetMemberValue(root, "A", Ice::FAIL_LOG);
	ASSERT_NE(text, nullptr);
	// 0xFFFFF is 1048575 characters, one less than the length refused in the test of damaged
	// files.
	EXPECT_EQ(std::string(text), std::string(0xFFFFF, 'y'));
	Ice::Delete(root);
}

TEST_F(IceTest, AnEmptyNameIsLoggedAndGivesNothing)
{
	EXPECT_EQ(Ice::Create(""), nullptr);
	EXPECT_EQ(Ice::Create(nullptr), nullptr);
	EXPECT_EQ(myLog.CountContaining("Ice::Create(): empty filename"), 2);
}

TEST_F(IceTest, TheErrorReportNamesTheLastFileAndTheCallersMembersNotTheLoaders)
{
	Lines framed;
	// A listener with the full error frame, owned by the logger from here.
	ASSERT_TRUE(QC_Debug::AddErrorListener(new LogCapture::Listener(&framed, LogCapture::FRAMED_ERRORS)));
	Ice* root = Load("sample.ice");
	// This lookup puts "Later" into the report, so it has to come before the error that prints it.
	EXPECT_NE(Ice::GetMember(root, "Later", Ice::FAIL_LOG), nullptr);
	// The file and member names are written with an error, so one is raised just to get the
	// report.
	QC_ERROR("probe");
	std::string all;
	for (const std::string& line : framed)
		all += line + "\n";
	EXPECT_NE(all.find("Last opened Ice File: sample.ice"), std::string::npos) << all;
	EXPECT_NE(all.find("Later"), std::string::npos) << all;
	EXPECT_EQ(all.find("tank"), std::string::npos) << "reference paths resolved by the loader are not recorded\n" << all;
	Ice::Delete(root);
}

TEST_F(IceTest, IceOwnerDeletesWhatItHoldsOnlyWhenItTakesAnotherRoot)
{
	IceOwner owner(Load("sample.ice"));
	Ice* same = owner.Get();
	// Resetting to the root already held must not delete it, or the count below would read freed
	// memory.
	owner.Reset(same);
	EXPECT_EQ(Ice::GetNumMembers(owner, false), 4u) << "taking over its own root keeps it";
	owner.Reset(Load("noloc.ice"));
	EXPECT_EQ(Ice::GetNumMembers(owner, false), 2u);
	Ice* loose = Load("noloc.ice");
	// Takes the address of the pointer so that it can set it to null. A second call then finds
	// nothing to delete, and a null address is accepted too.
	Ice::DeleteOwned(&loose);
	EXPECT_EQ(loose, nullptr);
	Ice::DeleteOwned(&loose);
	Ice::DeleteOwned(nullptr);
}

namespace
{
	// A stand-in for the data library's converter that records its calls.
	struct FakeConversion
	{
		// The converter is a pair of plain function pointers with no object behind them, so the
		// calls are recorded in statics. These outlive a test and must be cleared by Reset before
		// the next one.
		static inline std::string ourChecked;
		static inline std::string ourConverted;
		static inline bool ourCheckResult = true;
		static inline std::string ourRenameTo;
		static inline std::string ourWriteFrom;

		static bool AssertFileFormat(char* aName, u32 aCapacity)
		{
			ourChecked = aName;
			// The name is changed in the caller's buffer, so the new one must fit with its
			// terminator: "units.ice" has 9 characters and needs a capacity of at least 10.
			if (!ourRenameTo.empty() && ourRenameTo.size() < aCapacity)
				std::snprintf(aName, aCapacity, "%s", ourRenameTo.c_str());
			return ourCheckResult;
		}
		static bool Convert(const char* aIceName)
		{
			ourConverted = aIceName;
			// With no source file set, the conversion reports failure and writes nothing.
			if (ourWriteFrom.empty())
				return false;
			std::filesystem::copy_file(ourWriteFrom, aIceName, std::filesystem::copy_options::overwrite_existing);
			return true;
		}
		static void Reset()
		{
			ourChecked.clear();
			ourConverted.clear();
			ourCheckResult = true;
			ourRenameTo.clear();
			ourWriteFrom.clear();
		}
	};

	// Installs the fake converter for one test. Ice holds the converter globally, so the
	// destructor takes it out again; otherwise later tests would load through the fake.
	class IceConversionTest : public testing::Test
	{
	protected:
		IceConversionTest()
		{
			FakeConversion::Reset();
			Ice::SetConverter(&ourConverter);
		}
		~IceConversionTest() override { Ice::SetConverter(nullptr); }

		// Static, so the address handed to SetConverter stays valid beyond a single test.
		static inline const Ice::Converter ourConverter = {&FakeConversion::AssertFileFormat, &FakeConversion::Convert};
		LogCapture myLog;
		DataTest::TempWorkingFolder myFolder;
	};
}

TEST_F(IceConversionTest, TheConverterSeesTheLowerCaseNameAndMayTurnItIntoTheIceName)
{
	std::filesystem::copy_file(DataTest::FixtureFolder() + "/sample.ice", "units.ice");
	// The table must be copied under the matching name as well, because sample.ice uses localised
	// texts and a load without its table is refused.
	std::filesystem::copy_file(DataTest::FixtureFolder() + "/sample.loc", "units.loc");
	FakeConversion::ourRenameTo = "units.ice";
	Ice* root = Ice::Create("Units.Zadiv");
	EXPECT_EQ(FakeConversion::ourChecked, "units.zadiv");
	ASSERT_NE(root, nullptr) << myLog.Joined();
	// The root is named after the file the check chose, not after the name passed to Create.
	EXPECT_EQ(Ice::GetName(root), QC_HashString("units.ice"));
	EXPECT_EQ(FakeConversion::ourConverted, "") << "a good file is not converted again";
	Ice::Delete(root);
}

TEST_F(IceConversionTest, ARefusedCheckEndsTheLoadWithoutReadingOrConverting)
{
	std::filesystem::copy_file(DataTest::FixtureFolder() + "/noloc.ice", "plain.ice");
	// The file itself is good, so the null result can come only from the refused check.
	FakeConversion::ourCheckResult = false;
	EXPECT_EQ(Ice::Create("plain.ice"), nullptr);
	EXPECT_EQ(FakeConversion::ourChecked, "plain.ice");
	EXPECT_EQ(FakeConversion::ourConverted, "");
	EXPECT_EQ(myLog.CountContaining("Ice::Init()"), 0) << myLog.Joined();
}

TEST_F(IceConversionTest, AnUnreadableFileIsConvertedOnceMoreAndThenLoads)
{
	// The file holds the version text and nothing after it, so the first read runs out of data and
	// the forced conversion is tried.
	TestTempFolder::Write("broken.ice", "ice0010");
	// noloc.ice needs no table, so the copied file can load on its own under the new name.
	FakeConversion::ourWriteFrom = DataTest::FixtureFolder() + "/noloc.ice";
	Ice* root = Ice::Create("broken.ice");
	EXPECT_EQ(FakeConversion::ourConverted, "broken.ice");
	ASSERT_NE(root, nullptr) << myLog.Joined();
	// The value comes from the copied fixture, which shows that the file was read again after the
	// conversion.
	EXPECT_EQ(Ice::GetMemberValueInt(Ice::FAIL_LOG, "A", root), 1);
	Ice::Delete(root);
}

TEST_F(IceConversionTest, AFailedForcedConversionGivesNothing)
{
	TestTempFolder::Write("broken.ice", "ice0010");
	// Reset left the source name empty, so the forced conversion returns false and the load ends
	// there.
	EXPECT_EQ(Ice::Create("broken.ice"), nullptr);
	EXPECT_EQ(FakeConversion::ourConverted, "broken.ice");
	EXPECT_EQ(myLog.CountContaining("unexpected end of file 'broken.ice'"), 1) << "read once, not again after the failed conversion";
}

TEST(IceDamage, EveryCutOfAGoodFileIsRefused)
{
	LogCapture log;
	DataTest::TempWorkingFolder folder;
	std::string whole = TestTempFolder::Read(DataTest::FixtureFolder() + "/sample.ice");
	// Without this check an empty or unread fixture would let the loop pass with little or nothing
	// tested.
	ASSERT_GT(whole.size(), 16u);
	// Tries every shorter length, from an empty file up to one that lacks just the last byte.
	for (std::size_t length = 0; length < whole.size(); ++length)
	{
		TestTempFolder::Write("cut.ice", whole.substr(0, length));
		Ice* root = Ice::Create("cut.ice");
		EXPECT_EQ(root, nullptr) << length;
		Ice::Delete(root);
	}
}
