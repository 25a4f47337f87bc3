/*
 * Checks how ParseTool cuts lines into a first word and a rest, and how it reads files line by
 * line. The reading tests write a small file into a temporary folder, open it with a tool and
 * compare the returned lines and the line number after each step. That number counts returned
 * lines from 0 and is -1 before the first read. Failed opens are checked through both ways an
 * error can go: a sink given to the tool, or the engine's error log.
 */
#include "ParseTool.h"

#include "LogCapture.h"
#include "QF_File.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

// A space wins over an earlier tab: "a\tb c" splits into "a\tb" and "c". Only the one separator is
// dropped, so "word  second" leaves " second". A line that both begins and ends with a quote stays
// whole, even with several quoted parts; "\"a b\" c" does not end with one and splits at the space
// inside the quotes.
TEST(ParseTool, SplitsALineAtItsFirstSpaceElseItsFirstTab)
{
	struct Case
	{
		const char* myLine;
		const char* myWord;
		const char* myRest;
	};
	const Case cases[] = {
		{"word", "word", ""},
		{"", "", ""},
		{"NUMBER myCount 5", "NUMBER", "myCount 5"},
		{"word  second", "word", " second"},
		{"first\tsecond", "first", "second"},
		{"a\tb c", "a\tb", "c"},
		{"\"quoted line with spaces\"", "\"quoted line with spaces\"", ""},
		{"\"a\" and \"b\"", "\"a\" and \"b\"", ""},
		{"\"a b\" c", "\"a", "b\" c"},
		{"TEXT \"x y\"", "TEXT", "\"x y\""},
		{"\"", "\"", ""},
		{"trailing ", "trailing", ""},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.myLine);
		// Both start filled, so a rest that should come back empty fails if it is left untouched.
		QC_Str<char> word("old");
		QC_Str<char> rest("old");
		ParseTool::SplitLine(c.myLine, word, rest);
		EXPECT_EQ(word, c.myWord);
		EXPECT_EQ(rest, c.myRest);

		QC_Str<char> alone;
		ParseTool::GetFirstWord(c.myLine, alone);
		EXPECT_EQ(alone, c.myWord);
		ParseTool::GetRest(c.myLine, alone);
		EXPECT_EQ(alone, c.myRest);
	}
}

TEST(ParseTool, CountsOnlyTheLinesItReturnsAndKeepsAddresses)
{
	TestTempFolder folder;
	std::string path = folder.File("data.zadiv");
	// The blank line and the line with only a comment get no number: "second word" is the file's
	// fourth line but number 1. The last line has no line break and must still be returned.
	TestTempFolder::Write(path,
		"first\r\n"
		"\r\n"
		"   // only a comment\r\n"
		"  second word  // comment\r\n"
		"TEXT myUrl http://example.org/a // note\r\n"
		"last");
	// This flag is shared by the whole process. The address must survive while it is false, and
	// the check at the end shows that reading leaves it false.
	QF_File::ourCommentUrlFlag.store(false);

	ParseTool tool;
	EXPECT_EQ(tool.GetLineNumber(), -1);
	ASSERT_TRUE(tool.Open(path.c_str()));
	EXPECT_EQ(tool.GetLineNumber(), -1);
	EXPECT_STREQ(tool.GetFileName(), path.c_str());

	const char* expected[] = {"first", "second word", "TEXT myUrl http://example.org/a", "last"};
	QC_Str<char> line;
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_FALSE(QC_FileAtEnd(tool));
		ASSERT_TRUE(tool.ReadLine(line));
		EXPECT_EQ(line, expected[i]);
		EXPECT_EQ(tool.GetLineNumber(), i);
	}
	EXPECT_TRUE(QC_FileAtEnd(tool));
	// A read past the end empties the line but keeps the number of the last line returned, 3.
	EXPECT_FALSE(tool.ReadLine(line));
	EXPECT_TRUE(line.IsEmpty());
	EXPECT_EQ(tool.GetLineNumber(), 3);
	EXPECT_FALSE(QF_File::ourCommentUrlFlag.load());
}

TEST(ParseTool, ToolsReadingOnSeveralThreadsAllKeepAddresses)
{
	TestTempFolder folder;
	std::string path = folder.File("urls.zadiv");
	std::string text;
	for (int i = 0; i < 5000; ++i)
		text += "TEXT url" + std::to_string(i) + " http://example.org/" + std::to_string(i) + "\r\n";
	TestTempFolder::Write(path, text);
	QF_File::ourCommentUrlFlag.store(false);

	// Each thread writes only its own element, so no lock is needed, and the results are read
	// after the joins. A failed open stores -1, which fails the comparison with zeros just as a
	// cut address does.
	std::vector<int> cutLines(4, 0);
	std::vector<std::thread> readers;
	for (int t = 0; t < 4; ++t)
	{
		readers.emplace_back([&path, &cutLines, t] {
			ParseTool tool;
			if (!tool.Open(path.c_str()))
			{
				cutLines[t] = -1;
				return;
			}
			QC_Str<char> line;
			while (tool.ReadLine(line))
			{
				if (!std::strstr(line.GetText(), "http://example.org/"))
					++cutLines[t];
			}
		});
	}
	for (std::thread& reader : readers)
		reader.join();
	EXPECT_EQ(cutLines, std::vector<int>(4, 0));
	EXPECT_FALSE(QF_File::ourCommentUrlFlag.load());
}

TEST(ParseTool, APeekedLineIsTheLineTheNextReadReturns)
{
	TestTempFolder folder;
	std::string path = folder.File("peek.zadiv");
	TestTempFolder::Write(path, "Tank tank1\r\nfile http://example.org/x\r\n  {  ");

	ParseTool tool;
	ASSERT_TRUE(tool.Open(path.c_str()));
	QC_Str<char> peeked;
	QC_Str<char> read;
	for (int i = 0; i < 3; ++i)
	{
		ASSERT_TRUE(tool.PeekLine(peeked));
		// Peeking twice must not move on to another line, and the number stays that of the last
		// line read: -1 before the first read, then 0 and 1.
		ASSERT_TRUE(tool.PeekLine(peeked));
		EXPECT_EQ(tool.GetLineNumber(), i - 1);
		ASSERT_TRUE(tool.ReadLine(read));
		EXPECT_EQ(read, peeked.GetText());
	}
	EXPECT_EQ(read, "{");
	EXPECT_FALSE(tool.PeekLine(peeked));
}

namespace
{
	class RecordingSink : public QC_IParseErrorSink
	{
	public:
		// The text is copied into a string, so the record does not depend on how long aMessage
		// lives.
		void OnParseError(const char* aMessage) override { myMessages.push_back(aMessage); }
		std::vector<std::string> myMessages;
	};
}

TEST(ParseTool, AMissingFileIsReportedToTheGivenSinkAndLeavesTheToolClosed)
{
	TestTempFolder folder;
	std::string path = folder.File("missing.zadiv");
	RecordingSink sink;
	// Listens to both tables, so a message logged beside the sink would be counted.
	LogCapture capture;
	ParseTool tool(&sink);
	EXPECT_FALSE(tool.Open(path.c_str()));
	EXPECT_EQ(sink.myMessages, (std::vector<std::string>{"ParseTool::Open(): Failed to open '" + path + "'"}));
	EXPECT_EQ(capture.CountEndingWith("Failed to open '" + path + "'"), 0) << "the sink decides how errors are logged";
	EXPECT_FALSE(tool.IsOpen());
	// A tool that never opened counts as at its end, so a loop that waits for the end stops at
	// once.
	EXPECT_TRUE(QC_FileAtEnd(tool));
	QC_Str<char> line("old");
	EXPECT_FALSE(tool.ReadLine(line));
	EXPECT_FALSE(tool.PeekLine(line));
	EXPECT_EQ(tool.GetLineNumber(), -1);
}

TEST(ParseTool, WithoutASinkAMissingFileIsAnEngineErrorLine)
{
	TestTempFolder folder;
	std::string path = folder.File("missing.zadiv");
	LogCapture capture(LogCapture::ERROR_TABLE);
	ParseTool tool;
	EXPECT_FALSE(tool.Open(path.c_str()));
	EXPECT_EQ(capture.CountEndingWith("ParseTool::Open(): Failed to open '" + path + "'"), 1) << capture.Joined();
}

TEST(ParseTool, OpeningAnotherFileStartsItsCountAgainAndCloseForgetsTheName)
{
	TestTempFolder folder;
	std::string first = folder.File("first.zadiv");
	std::string second = folder.File("second.zadiv");
	TestTempFolder::Write(first, "a\r\nb\r\n");
	TestTempFolder::Write(second, "c\r\n");

	ParseTool tool;
	QC_Str<char> line;
	ASSERT_TRUE(tool.Open(first.c_str()));
	ASSERT_TRUE(tool.ReadLine(line));
	ASSERT_TRUE(tool.ReadLine(line));
	// Opened without a Close in between: the count of 1 from the first file must not carry over.
	ASSERT_TRUE(tool.Open(second.c_str()));
	EXPECT_EQ(tool.GetLineNumber(), -1);
	EXPECT_STREQ(tool.GetFileName(), second.c_str());
	ASSERT_TRUE(tool.ReadLine(line));
	EXPECT_EQ(line, "c");
	EXPECT_EQ(tool.GetLineNumber(), 0);

	tool.Close();
	EXPECT_STREQ(tool.GetFileName(), "");
	EXPECT_EQ(tool.GetLineNumber(), -1);
	EXPECT_FALSE(tool.ReadLine(line));
}
