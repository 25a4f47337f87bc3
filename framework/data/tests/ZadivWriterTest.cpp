/*
 * Checks that a name space written to disk compiles back to the same data, and what happens when a
 * target is gone or the file cannot be written. The tests compile a small source, call Write() and
 * then look at the text, the folder or a second name space compiled from the output. Comparing the
 * compiled data rather than the text leaves the writer free in its layout, apart from the few
 * points checked directly.
 */
#include "ZadivCompiler.h"
#include "ZadivNameSpace.h"
#include "ZadivRef.h"
#include "ZadivTestSupport.h"
#include "ZadivType.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
	// mySide defaults to Blue, the second enumerator, so a member left at its default differs from
	// one that merely starts on the first.
	const char* const WRITER_TYPES =
		"TYPE Side\n{\n\tRed\n\tBlue\n}\n"
		"CLASS Vec\n{\n\tDECIMAL myX\n\tDECIMAL myY\n}\n"
		"CLASS Unit\n{\n\tTEXT myLabel\n\tSide mySide Blue\n\tVec myPos\n\tUnit* myLeader\n\tFILE myModel\n\tLOCTEXT myName\n}\n"
		"SCRIPTCLASS Orders\n{\n\tNUMBER\n\tTEXT\n\tUnit*\n\tVec\n}\n";

	// The counts are asserted before the loops because the same index is used on both sides. A
	// failed ASSERT leaves just this helper, and the calling test goes on. Instances and includes
	// must match in order as well as in content.
	void ExpectSameData(ZadivNameSpace& aFirst, ZadivNameSpace& aSecond)
	{
		ASSERT_EQ(aFirst.GetNumInstances(), aSecond.GetNumInstances());
		for (s32 i = 0; i < aFirst.GetNumInstances(); ++i)
		{
			ZadivType* first = aFirst.GetInstanceAtIndex(i);
			ZadivType* second = aSecond.GetInstanceAtIndex(i);
			EXPECT_STREQ(first->GetInstanceName(), second->GetInstanceName());
			EXPECT_TRUE(first->Equals(second)) << first->GetInstanceName();
		}
		ASSERT_EQ(aFirst.GetNumIncludedFiles(), aSecond.GetNumIncludedFiles());
		for (s32 i = 0; i < aFirst.GetNumIncludedFiles(); ++i)
			EXPECT_STREQ(aFirst.GetIncludedFile(i), aSecond.GetIncludedFile(i));
	}
}

TEST(ZadivWriter, WritesANameSpaceThatCompilesBackToTheSameData)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("types.zadiv", WRITER_TYPES);
	// The quote cases lose one closing quote, and the opening one if there is any: ""edged""
	// becomes "edged" with its quotes, "say "hi"" becomes say "hi", and abc"" becomes abc". The
	// writer has to add back what reading takes away. Doubled and trailing spaces must survive
	// too.
	ZadivTestFolder::Write("data.zadiv",
		"INCLUDE Types.zadiv\n"
		"NUMBER myCount 12\n"
		"TEXT myBlank \"two  words \"\n"
		"TEXT myQuotes \"\"edged\"\"\n"
		"TEXT myHalf \"say \"hi\"\"\n"
		"TEXT myTail abc\"\"\n"
		"TEXT myEmpty \"\"\n"
		"FILE myFile sounds\\gun.wav\n"
		"Unit myScout\n{\n\tmyLabel \"Scout car\"\n\tmyPos.myX 1.5\n\tmyName \"Forward scout\"\n}\n"
		"Unit myTank\n{\n\tmySide Red\n\tmyLeader myScout\n}\n"
		"Orders myOrders\n{\n\tNUMBER myWait 3\n\tTEXT \"go  now\"\n\tUnit* myWho myTank\n\tVec myAt\n\t{\n\t\tmyY 4\n\t}\n}\n");
	ZadivNameSpace original;
	ASSERT_TRUE(ZadivCompiler::Compile(original, "data.zadiv", nullptr)) << log.Joined();
	EXPECT_STREQ(original.FindInstance("myQuotes", true)->GetValue(), "\"edged\"");
	EXPECT_STREQ(original.FindInstance("myHalf", true)->GetValue(), "say \"hi\"");
	EXPECT_STREQ(original.FindInstance("myTail", true)->GetValue(), "abc\"");

	ASSERT_TRUE(original.Write("written.zadiv")) << log.Joined();
	const std::string text = ZadivTestFolder::Read("written.zadiv");
	// The source says Types.zadiv, but the include is written in lower case, matching the file on
	// disk.
	EXPECT_EQ(text.rfind("INCLUDE types.zadiv\r\n\r\n", 0), 0u) << text;
	// A blank line with proper endings reads LF CR LF, so two LF in a row would betray a line
	// without its CR.
	EXPECT_EQ(text.find("\n\n"), std::string::npos) << "every line ends with CR LF";

	ZadivNameSpace again;
	ASSERT_TRUE(ZadivCompiler::Compile(again, "written.zadiv", nullptr)) << log.Joined() << text;
	ExpectSameData(original, again);
	EXPECT_TRUE(log.Contains("Successfully wrote namespace to 'written.zadiv'"));
}

TEST(ZadivWriter, WritesAReferenceWhoseTargetWasDeletedAsNull)
{
	ZadivTestFolder folder;
	ZadivTestFolder::Write("types.zadiv", std::string(WRITER_TYPES) + "CLASS Holder\n{\n\tVec* myAt\n}\n");
	ZadivTestFolder::Write("data.zadiv",
		"INCLUDE types.zadiv\nUnit myScout\n{\n}\nHolder myHolder\n{\n\tmyAt myScout.myPos\n}\n");
	ZadivNameSpace space;
	ASSERT_TRUE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	ZadivType* scout = space.FindInstance("myScout", true);
	// Deletes the very member that myHolder.myAt points at, while myScout itself stays. The
	// reference must notice this and not write the old path.
	ASSERT_TRUE(scout->DeleteMember("myPos"));
	ASSERT_TRUE(space.Write("written.zadiv"));
	const std::string text = ZadivTestFolder::Read("written.zadiv");
	EXPECT_NE(text.find("\tmyAt NULL\r\n"), std::string::npos) << text;
}

TEST(ZadivWriter, ReportsAWriteThatCannotReplaceItsTargetAndLeavesNoTemporaryFile)
{
	ZadivTestFolder folder;
	ZadivTestLog log;
	ZadivTestFolder::Write("data.zadiv", "NUMBER myCount 12\n");
	// A folder in the way of the written file: the final rename fails.
	ZadivTestFolder::Write("out/keep.txt", "old\n");
	ZadivNameSpace space;
	ASSERT_TRUE(ZadivCompiler::Compile(space, "data.zadiv", nullptr));
	EXPECT_FALSE(space.Write("out"));
	EXPECT_TRUE(log.Contains("Failed to write namespace to 'out'")) << log.Joined();
	// Fails earlier than the case above: the folder does not exist, so the output cannot even be
	// opened, and Write() does not create it.
	EXPECT_FALSE(space.Write("missing/folder/written.zadiv"));
	EXPECT_TRUE(log.Contains("Failed to open output file 'missing/folder/written.zadiv'")) << log.Joined();
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator("."))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	// Lists the whole folder after both failures, so a temporary file of any name would show.
	EXPECT_EQ(names, (std::vector<std::string>{"data.zadiv", "out"}));
	EXPECT_EQ(ZadivTestFolder::Read("out/keep.txt"), "old\n");
}
